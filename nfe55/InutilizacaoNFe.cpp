#include "nfe55/InutilizacaoNFe.h"

#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DailyLog.h"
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
#include "nfce/EsperaEmSegundoPlano.h"
#include "nfce/TelaNFCe.h"
#include "nfe55/TabelasNFe.h"
#include "payments/udmfiscal.h"

#include <exception>

namespace {

constexpr int kModeloNFe = 55;

QString ArquivoInutilizacao(int numero) { return QStringLiteral("inut-nfe-%1.xml").arg(numero); }

QTime Agora()
{
    const QTime t = Clock::now().time();
    return {t.hour(), t.minute(), t.second()};
}

// The voided row, and a row of the same number and series that was never
// sent turned into a voided one, and the counter moved past the number, in
// one transaction.
void RegistraInutilizacao(int serie, int numero, const QString& arquivo)
{
    Database& banco = dm().dbdados;
    Transaction tx(banco);
    InserirLinhaNFe("nfe", {{QStringLiteral("nNF"), numero},
                            {QStringLiteral("dEmi"), Clock::today()},
                            {QStringLiteral("hEmi"), Agora()},
                            {QStringLiteral("dSaiEnt"), Clock::today()},
                            {QStringLiteral("hSaiEnt"), Agora()},
                            {QStringLiteral("enviada"), false},
                            {QStringLiteral("cancelada"), false},
                            {QStringLiteral("inutilizada"), true},
                            {QStringLiteral("Arquivo_XML_Inutilizacao"), arquivo},
                            {QStringLiteral("serie"), serie}});
    banco.Exec(QStringLiteral("update nfe set inutilizada=?,Arquivo_XML_Inutilizacao=? where nNF=? and serie=? and "
                              "enviada<>true and inutilizada<>true"),
               {true, arquivo, numero, serie});
    // A number voided ahead of the counter of its series is never handed
    // out: the counter moves on to it.
    const ConfignfSettings confignf(banco);
    if (serie == (confignf.isEmpty(ConfignfField::NFE_Serie) ? 1 : confignf.get(ConfignfField::NFE_Serie)))
        Counters::atLeast(banco, "numero_nfe", numero);
    tx.commit();
}

} // namespace

bool InutilizarNumeroNFe(int serie, int numero, const QString& justificativa)
{
    ConfigurarNFe();
    AvisoNFCe aviso(QStringLiteral("A  T  E  N  Ç  Ã  O"), QStringLiteral("Aguarde !!!"));
    qvfiscal::TWebServices& ws = dmfiscal().nfe().WebServices();
    const qvfiscal::TNFeInutilizacao& servico = ws.Inutilizacao();
    // The authority's refusal, told with its reason.
    const auto recusada = [&servico] {
        MostraAlerta(QString::number(servico.cStat) + QStringLiteral(" - ") + QString::fromStdString(servico.xMotivo),
                     0);
        return false;
    };
    // An answer to an earlier number must not be taken for this one's.
    ws.Inutilizacao().Clear();
    try {
        const std::string cnpj = SomenteNumeros(SistemaSettings(dm().dbdados).get(SistemaField::cnpj)).toStdString();
        const std::string texto = justificativa.toStdString();
        const int ano = Clock::today().year();
        EsperarEmSegundoPlano([&ws, &cnpj, &texto, ano, serie, numero] {
            ws.Inutiliza(cnpj, texto, ano, kModeloNFe, serie, numero, numero);
        });
    } catch (const std::exception& e) {
        aviso.fechar();
        // The authority answered, refusing: its reason, nothing written.
        if (servico.cStat != 0 && servico.cStat != 102)
            return recusada();
        MostraAlerta2(QStringLiteral("Não foi possível executar a inutilização !"), QStringLiteral("* * *"),
                      QString::fromUtf8(e.what()).split(u'\n'), 0);
        return false;
    }
    aviso.fechar();
    if (servico.cStat != 102)
        return recusada();
    // The authority's record is kept before the row, so a row never names a
    // file that was not written.
    const QString arquivo = ArquivoInutilizacao(numero);
    const bool arquivado = GravaTextoServidor(QString::fromStdString(servico.XML_ProcInutNFe), PastaXMLNFe(), arquivo);
    if (!arquivado) {
        GravaLogDiario(
            QStringLiteral("ARQUIVO DA INUTILIZACAO DA NFe NAO GRAVADO NR.%1 SERIE %2").arg(numero).arg(serie));
        MostraAlerta(QStringLiteral("Não foi possível gravar o arquivo %1 !").arg(arquivo), 0);
    }
    try {
        RegistraInutilizacao(serie, numero, arquivado ? arquivo : QString());
    } catch (const std::exception& e) {
        const QString erro = QString::fromUtf8(e.what());
        GravaLogDiario(
            QStringLiteral("NFe INUTILIZADA E NAO REGISTRADA NR.%1 SERIE %2 %3").arg(numero).arg(serie).arg(erro));
        MostraAlerta2(QStringLiteral("O número %1 foi inutilizado, mas não foi registrado !").arg(numero),
                      QStringLiteral("* * *"), erro.split(u'\n'), 0);
        return false;
    }
    AtualizarTabelasNFe(0);
    return true;
}
