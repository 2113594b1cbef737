#pragma once
// The delivery manifests (`romaneio`, its product lines `romaneio1` and its
// notes `romaneio2`) and what the manifest picker does to them: the list by
// situation, the NF-e and NFC-e attached to a manifest through the marks a
// workstation leaves under its computer name (`nfe6`, `nfce4`), the sales
// made under it, and its lines cloned into the sale being entered (the
// balance and the close are RomaneioNFe.h). Every statement binds its
// values.
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

// "Situação do romaneio": 0 "Abertos", 1 "Encerrados", 2 "Todos"; the
// list's filter (empty: no filter).
QString FiltroSituacaoRomaneio(int situacao);

// The two kinds of notes a manifest takes, with their tables and columns.
enum class NotaRomaneio { NFe, NFCe };
struct TabelasNotaRomaneio {
    const char* notas; // "nfe" / "nfce"
    const char* marcas; // "nfe6" / "nfce4"
    const char* coluna; // the note's link to the manifest
};
const TabelasNotaRomaneio& TabelasDe(NotaRomaneio tipo);

// The notes a manifest of that date may take: authorized, not cancelled,
// issued on that date or later, attached to no manifest (a condition of
// the notes' table with its bound values).
struct CondicaoNotas {
    QString condicao;
    QVariantList valores;
};
CondicaoNotas NotasOferecidas(NotaRomaneio tipo, const QDate& dataDoRomaneio);

// This workstation's marks (`NomeDoComputador`): cleared, toggled on one
// note (each in a transaction of its own), and read.
void LimparMarcas(NotaRomaneio tipo);
void AlternarMarca(NotaRomaneio tipo, int numero);
QSet<int> MarcasDestaEstacao(NotaRomaneio tipo);

// Attaches the notes of `oferecidas` marked at this workstation to the
// manifest, each in a transaction of its own and only while it is still
// unattached, then clears this workstation's marks. The notes another
// workstation attached meanwhile are returned (they keep their manifest).
QList<int> AnexarMarcadas(NotaRomaneio tipo, int romaneio, const QList<int>& oferecidas);
// The note leaves its manifest.
void RetirarDoRomaneio(NotaRomaneio tipo, int numero);

// The products sold under the manifest in recorded sales (`cupom9`): one
// row per product with its summed quantity and its catalogue texts.
QString ConsultaVendasRomaneio();

// The manifest's lines whose product still exists appended to the sale
// being entered (`vendanfce`), in the lines' order (a product marked
// deleted is skipped too); the number appended.
int ClonarRomaneio(int numero);
