#pragma once
// The data module's table of issued notes and what the routines that settle
// notes share: `tblnfce` (table `nfce`) with its items `tblnfce1` and
// payments `tblnfce2` as details by `numero`; the one-statement update of its
// current row; the NFC-e archive of the data folder and the notes read from
// it into the fiscal data module's NFC-e component.
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <string>

class DataSet;

// `tblnfce`, made on first use with its two detail tables (which follow it
// once opened).
DataSet& TabelaNFCe();

// The columns of one update of an `nfce` row, with their values.
using ValoresNFCe = QList<QPair<QString, QVariant>>;

// "update nfce set <columns> where numero=?" with every value bound, in a
// transaction of its own; then `tblnfce` is closed, reopened and placed on
// that row again (an open table only: a closed one stays closed).
void AtualizarNFCe(int numero, const ValoresNFCe& valores);
// The same on the current row of `tblnfce`.
void AtualizarNFCeAtual(const ValoresNFCe& valores);

// A Boolean of the current row read as field text ("TRUE" in any case).
bool CampoNFCe(const char* campo);
// The current row's key `numero`.
int NumeroNFCeAtual();

// A row is pending when it is neither transmitted, cancelled, voided nor
// marked with a voiding error.
bool NFCePendente();
// An authorized note found without a standing sale is marked to be
// cancelled (`NFCE_A_Cancelar`) before its cancellation is asked for; it
// stays so while it is transmitted and not cancelled, whatever the
// authority answered, until the authority refuses its cancellation for good
// (`NFCE_Cancelamento_Recusado`): no pass asks again then.
bool NFCeACancelar();

// Rows issued less than this long ago may be another terminal's note still
// in flight: the automatic passes leave them alone.
inline constexpr int kIdadeMinimaNFCeSegundos = 10 * 60;
// When the current row was issued (its date and time); invalid when it has
// no date.
QDateTime EmissaoNFCeAtual();
// Issued at least kIdadeMinimaNFCeSegundos before the clock's now (a row
// without a date counts as old).
bool NFCeAntiga(const QDateTime& emissao);

// The archive of the NFC-e files: PastaDados() + "\xml\nfce".
QString PastaXMLNFCe();
// An access key names a file only when it is 44 figures.
bool ChaveNFCeValida(const std::string& chave);
// The file name "<prefixo><key>.xml" of a valid key; empty (and the refusal
// written to the daily log) for anything else.
QString ArquivoDaChave(const std::string& chave, const QString& prefixo = {});
// The signed normal note kept when its send's answer was lost and an
// offline note took the sale ("n-<key>.xml": the row's file columns hold
// 50 characters); empty for a bad key.
QString ArquivoDaNotaNormal(const std::string& chave);
// The authority's answer to a note whose number stands authorized under
// another key (the answer's reason names that key).
inline constexpr int kDuplicidadeOutraChave = 539;

// Loads the archive's file named by the current row's column into the NFC-e
// component's collection (emptied first); false when the column is empty or
// no note was read.
bool CarregarNotaDaLinha(const char* campoArquivo);
