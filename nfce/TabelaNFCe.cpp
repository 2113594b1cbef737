/*
 * Finds, updates and classifies the issued notes through one shared table, and reads their XML
 * from the archive. The state tests, the number and the issue time come from that table's current
 * row, so a caller must place it first. An update goes to the database by SQL and then reloads the
 * table if it is open, which keeps those tests in step with what was written. Loading a note
 * replaces what the shared fiscal component held.
 */
#include "nfce/TabelaNFCe.h"

#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/LanFiles.h"
#include "core/LanSettings.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "payments/udmfiscal.h"

#include <QStringList>

#include <algorithm>
#include <exception>

DataSet& TabelaNFCe()
{
    Tdm& d = dm();
    DataSet& t = d.Tabela(QStringLiteral("tblnfce"), d.dbdados, QStringLiteral("nfce"));
    for (const char* detalhe : {"nfce1", "nfce2"}) {
        const QString nome = QStringLiteral("tbl") + QLatin1String(detalhe);
        // A detail is linked to its master only when it is first made, so repeated calls don't
        // link it again.
        if (!d.HasTabela(nome))
            d.Tabela(nome, d.dbdados, QString::fromLatin1(detalhe)).SetMaster(&t, QStringLiteral("numero"));
    }
    return t;
}

void AtualizarNFCe(int numero, const ValoresNFCe& valores)
{
    if (valores.isEmpty())
        return;
    QStringList colunas;
    SqlParams params;
    // Columns and values are gathered in the same order, so `a` and `b` give "a=?,b=?"; the number
    // follows last, for the where clause.
    for (const auto& [coluna, valor] : valores) {
        colunas << coluna + QStringLiteral("=?");
        params.add(valor);
    }
    params.add(numero);
    Database& banco = dm().dbdados;
    {
        Transaction tx(banco);
        banco.Exec(QStringLiteral("update nfce set ") + colunas.join(u',') + QStringLiteral(" where numero=?"), params);
        tx.commit();
    }
    DataSet& t = TabelaNFCe();
    if (!t.Active())
        return;
    // Reopened after the commit, so it reads the new values; Locate then picks the updated row,
    // which may not be the one that was current before.
    t.Close();
    t.Open();
    t.Locate(QStringLiteral("numero"), numero);
}

void AtualizarNFCeAtual(const ValoresNFCe& valores) { AtualizarNFCe(NumeroNFCeAtual(), valores); }

bool CampoNFCe(const char* campo)
{
    return TabelaNFCe()
               .FieldByName(QString::fromLatin1(campo))
               .AsString()
               .trimmed()
               .compare(QStringLiteral("TRUE"), Qt::CaseInsensitive)
           == 0;
}

int NumeroNFCeAtual() { return TabelaNFCe().FieldByName(QStringLiteral("numero")).AsInteger(); }

bool NFCePendente()
{
    return !CampoNFCe("NFCe_Transmitida") && !CampoNFCe("nfce_cancelada") && !CampoNFCe("NFCE_Numero_Inutilizado")
           && !CampoNFCe("NFCE_Com_Erro");
}

bool NFCeACancelar()
{
    return CampoNFCe("NFCE_A_Cancelar") && CampoNFCe("NFCe_Transmitida") && !CampoNFCe("nfce_cancelada")
           && !CampoNFCe("NFCE_Cancelamento_Recusado");
}

QDateTime EmissaoNFCeAtual()
{
    DataSet& t = TabelaNFCe();
    const QDate dia = t.FieldByName(QStringLiteral("nfce_data_emissao")).Value().toDate();
    if (!dia.isValid())
        return {};
    const QTime hora = t.FieldByName(QStringLiteral("nfce_hora_emissao")).Value().toTime();
    // A row with a date but no valid time counts from midnight, the earliest moment of that day.
    return QDateTime(dia, hora.isValid() ? hora : QTime(0, 0));
}

bool NFCeAntiga(const QDateTime& emissao)
{
    // A note issued at 12:00 is old from 12:10 on; one dated after the clock's now gives a
    // negative difference and isn't old.
    return !emissao.isValid() || emissao.secsTo(Clock::now()) >= kIdadeMinimaNFCeSegundos;
}

QString PastaXMLNFCe() { return PastaDados() + QStringLiteral("\\xml\\nfce"); }

bool ChaveNFCeValida(const std::string& chave)
{
    return chave.size() == 44 && std::all_of(chave.begin(), chave.end(), [](char c) { return c >= '0' && c <= '9'; });
}

QString ArquivoDaChave(const std::string& chave, const QString& prefixo)
{
    if (ChaveNFCeValida(chave))
        return prefixo + QString::fromStdString(chave) + QStringLiteral(".xml");
    GravaLogDiario(QStringLiteral("CHAVE DE NFCE INVALIDA RECUSADA: ") + QString::fromStdString(chave).left(60));
    return {};
}

QString ArquivoDaNotaNormal(const std::string& chave) { return ArquivoDaChave(chave, QStringLiteral("n-")); }

bool CarregarNotaDaLinha(const char* campoArquivo)
{
    const QString arquivo = TabelaNFCe().FieldByName(QString::fromLatin1(campoArquivo)).AsString().trimmed();
    qvfiscal::TNotasFiscais& notas = dmfiscal().nfce().NotasFiscais();
    // Emptied before the first return, so a false doesn't leave the previous row's note in the
    // component.
    notas.Clear();
    if (arquivo.isEmpty())
        return false;
    const QString texto = LeTextoServidor(PastaXMLNFCe(), arquivo);
    if (texto.isEmpty())
        return false;
    try {
        notas.LoadFromString(texto.toStdString());
    } catch (const std::exception&) {
        // A load that throws may have added something already; emptying again makes the count
        // below answer false.
        notas.Clear();
    }
    return notas.Count() > 0;
}
