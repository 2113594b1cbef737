#include "nfce/InutilizacaoNFCe.h"

#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/DocumentChecks.h"
#include "core/LanFiles.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "fiscal/services/NFeInutilizacao.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/WebServices.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "nfce/TabelaNFCe.h"
#include "nfce/TelaNFCe.h"
#include "payments/udmfiscal.h"
#include "platform/sound/Sound.h"
#include "pos/TerminalState.h"

#include <QStringList>

#include <exception>
#include <optional>

namespace {

const QString kJustificativaPendente = QStringLiteral("FALHA NO GERENCIAMENTO DA SEQUENCIA");
constexpr int kModeloNFCe = 65;

QString ArquivoInutilizacao(int numero) { return QStringLiteral("inut-nfce-%1.xml").arg(numero); }

// The answers that say the number is voided already.
bool JaInutilizada(const QString& erro, bool faixa)
{
    return erro.contains(QStringLiteral("inutilizada na Base")) || erro.contains(QStringLiteral("a existe pedido"))
           || (faixa && erro.contains(QStringLiteral("faixa já está inutilizada")));
}

// The voiding request of one number; raises when the authority does not
// homologate it.
void PedeInutilizacao(int serie, int numero, const QString& justificativa)
{
    qvfiscal::TWebServices& ws = dmfiscal().nfce().WebServices();
    // An answer of an earlier number must not be archived as this one's.
    ws.Inutilizacao().Clear();
    const QString cnpj = SomenteNumeros(SistemaSettings(dm().dbdados).get(SistemaField::cnpj));
    ws.Inutiliza(cnpj.toStdString(), justificativa.toStdString(), Clock::today().year(), kModeloNFCe, serie, numero,
                 numero);
}

// The processed voiding the service holds, archived under the number.
void GravaArquivoInutilizacao(int numero)
{
    const std::string& xml = dmfiscal().nfce().WebServices().Inutilizacao().XML_ProcInutNFe;
    if (!xml.empty() && !GravaTextoServidor(QString::fromStdString(xml), PastaXMLNFCe(), ArquivoInutilizacao(numero)))
        GravaLogDiario(QStringLiteral("ARQUIVO DA INUTILIZAÇÃO DA NFCE NRo.%1 NÃO GRAVADO: %2\\%3")
                           .arg(numero)
                           .arg(PastaXMLNFCe(), ArquivoInutilizacao(numero)));
}

// The manifest of the sale being assembled: null when there is none.
QVariant RomaneioInutilizacao()
{
    if (!HasTerminalState() || terminal().Numero_de_Romaneio.isEmpty())
        return {};
    return terminal().Numero_de_Romaneio.trimmed().toInt();
}

// The key of the row of that number and series among the rows `tblnfce`
// shows (the whole table when it is closed). The series always counts: a
// note of another series with the same number is another note.
std::optional<int> LinhaDoNumero(int numero, int serie)
{
    DataSet& t = TabelaNFCe();
    if (t.Active()) {
        if (t.Locate(QStringLiteral("nfce_numero;serie"), {numero, serie}))
            return NumeroNFCeAtual();
        return std::nullopt;
    }
    const RowSet r = dm().dbdados.Select(
        QStringLiteral("select numero from nfce where nfce_numero=? and serie=? order by numero"), {numero, serie});
    if (r.rows.empty())
        return std::nullopt;
    return r.rows.front().value(0).toInt();
}

QVariant Hoje() { return Clock::today(); }
QVariant Agora()
{
    const QTime t = Clock::now().time();
    return QTime(t.hour(), t.minute(), t.second());
}

// The series of the silent voiding and of the counter: confignf.NFCE_Serie,
// 1 when empty.
int SeriePendente()
{
    const ConfignfSettings confignf(dm().dbdados);
    return confignf.isEmpty(ConfignfField::NFCE_Serie) ? 1 : confignf.get(ConfignfField::NFCE_Serie);
}

// A number voided ahead of the counter of its series is never handed out:
// the counter moves on to it.
void ContadorAlemDoInutilizado(int numero, int serie)
{
    if (serie == SeriePendente())
        Counters::atLeast(dm().dbdados, "numero_nfce", numero);
}

// A new voided-number row; the fourteen totals are written when asked.
void InsereLinhaInutilizada(qint64 numeroLinha, int numero, int serie, bool totais)
{
    QStringList colunas{QStringLiteral("numero"),
                        QStringLiteral("nfce_numero"),
                        QStringLiteral("serie"),
                        QStringLiteral("nfce_data_emissao"),
                        QStringLiteral("nfce_hora_emissao"),
                        QStringLiteral("destinatario_codigo"),
                        QStringLiteral("total_vl_prod"),
                        QStringLiteral("arquivo_XML_Inutilizacao"),
                        QStringLiteral("NFCE_Numero_Inutilizado"),
                        QStringLiteral("NFCe_Transmitida"),
                        QStringLiteral("nfce_cancelada"),
                        QStringLiteral("numero_romaneio_manifesto"),
                        QStringLiteral("NFCE_Emitida_em_Contingencia")};
    QVariantList valores{numeroLinha, numero, serie, Hoje(),
                         Agora(),     1,      0.0,   ArquivoInutilizacao(numero),
                         true,        false,  false, RomaneioInutilizacao(),
                         false};
    if (totais) {
        for (const char* total :
             {"total_vl_desconto", "total_vl_arradondamento", "total_vl_descontos", "total_base_icms", "total_vl_icms",
              "total_base_st", "total_vl_st", "total_vl_seguro", "total_vl_despesas", "total_base_pis", "total_vl_pis",
              "total_base_cofins", "total_vl_cofins"}) {
            colunas << QString::fromLatin1(total);
            valores << 0.0;
        }
    }
    Database& banco = dm().dbdados;
    {
        Transaction tx(banco);
        banco.Exec(QStringLiteral("insert into nfce (") + colunas.join(u',') + QStringLiteral(") values (")
                       + QStringList(colunas.size(), QStringLiteral("?")).join(u',') + u')',
                   SqlParams(valores));
        ContadorAlemDoInutilizado(numero, serie);
        tx.commit();
    }
    DataSet& t = TabelaNFCe();
    if (t.Active()) {
        t.Close();
        t.Open();
        t.Locate(QStringLiteral("numero"), numeroLinha);
    }
}

// The silent voiding's record: the row found turned into the voided row,
// else a new one.
void RegistraInutilizacao(int numero, int serie)
{
    const std::optional<int> linha = LinhaDoNumero(numero, serie);
    if (linha) {
        AtualizarNFCe(*linha, {{QStringLiteral("nfce_numero"), numero},
                               {QStringLiteral("serie"), serie},
                               {QStringLiteral("nfce_data_emissao"), Hoje()},
                               {QStringLiteral("nfce_hora_emissao"), Agora()},
                               {QStringLiteral("destinatario_codigo"), 1},
                               {QStringLiteral("total_vl_prod"), 0.0},
                               {QStringLiteral("NFCE_Numero_Inutilizado"), true},
                               {QStringLiteral("NFCe_Transmitida"), false},
                               {QStringLiteral("nfce_cancelada"), false},
                               {QStringLiteral("arquivo_XML_Inutilizacao"), ArquivoInutilizacao(numero)},
                               {QStringLiteral("NFCE_Emitida_em_Contingencia"), false}});
        ContadorAlemDoInutilizado(numero, serie);
    } else {
        InsereLinhaInutilizada(static_cast<qint64>(ProximoMovimento()), numero, serie, false);
    }
    GravaArquivoInutilizacao(numero);
}

} // namespace

bool InutilizarNumeroPendenteNFCe(int numero)
{
    const int serie = SeriePendente();
    ConfigurarNFCe();
    try {
        PedeInutilizacao(serie, numero, kJustificativaPendente);
    } catch (const std::exception& e) {
        const QString erro = QString::fromUtf8(e.what());
        if (JaInutilizada(erro, true)) {
            RegistraInutilizacao(numero, serie);
            return true;
        }
        if (erro.contains(QStringLiteral("Um numero da faixa ja foi"))) {
            if (const std::optional<int> linha = LinhaDoNumero(numero, serie))
                AtualizarNFCe(*linha, {{QStringLiteral("NFCE_Com_Erro"), true}});
        }
        return false;
    }
    RegistraInutilizacao(numero, serie);
    return true;
}

bool InutilizarNumeroNFCe(int serie, int numero, const QString& justificativa)
{
    ConfigurarNFCe();
    AvisoNFCe aviso(QStringLiteral("Inutilizando numeração de NFC-e..."), QStringLiteral("Aguarde !!!"));
    // The row's key is taken first: it is used up even when the request fails.
    const auto linha = static_cast<qint64>(ProximoMovimento());
    const qvfiscal::TNFeInutilizacao& servico = dmfiscal().nfce().WebServices().Inutilizacao();
    try {
        PedeInutilizacao(serie, numero, justificativa);
    } catch (const std::exception& e) {
        aviso.fechar();
        const QString erro = QString::fromUtf8(e.what());
        if (JaInutilizada(erro, false)) {
            InsereLinhaInutilizada(linha, numero, serie, true);
            GravaArquivoInutilizacao(numero);
            return true;
        }
        currentSound().tone(500, 500);
        MostraAlerta2(QStringLiteral("Problemas na execução da inutilizacao !"), QStringLiteral("* * *"),
                      erro.split(u'\n'), 0);
        return false;
    }
    aviso.fechar();
    if (servico.cStat != 102) {
        MostraAlerta(QString::number(servico.cStat) + QStringLiteral(" - ") + QString::fromStdString(servico.xMotivo),
                     0);
        return false;
    }
    InsereLinhaInutilizada(linha, numero, serie, true);
    GravaArquivoInutilizacao(numero);
    return true;
}

void InutilizarVacanciasNFCe()
{
    DataSet& t = TabelaNFCe();
    if (!t.Active() || t.IsEmpty())
        return;
    TituloNFCeGuardado titulo;
    titulo.legenda(QStringLiteral("PROCESSANDO VACÂNCIAS..."));
    t.SetIndexFieldNames(QStringLiteral("nfce_numero"));
    t.First();
    const int primeiro = t.FieldByName(QStringLiteral("nfce_numero")).AsInteger();
    // The last number whose row is old enough: a younger one, and the
    // numbers under it that have no row yet, may belong to a note in flight.
    std::optional<int> ultimo;
    for (int linha = t.RecordCount(); linha >= 1 && !ultimo; --linha) {
        t.SetRecNo(linha);
        if (NFCeAntiga(EmissaoNFCeAtual()))
            ultimo = t.FieldByName(QStringLiteral("nfce_numero")).AsInteger();
    }
    if (!ultimo)
        return;
    Database& banco = dm().dbdados;
    for (int i = primeiro; i <= *ultimo; ++i) {
        if (!banco.Select(QStringLiteral("select numero from nfce where nfce_numero=?"), {i}).rows.empty())
            continue;
        titulo.legenda(QStringLiteral("Inutilizando NFCe ") + QString::number(i));
        InutilizarNumeroPendenteNFCe(i);
    }
}
