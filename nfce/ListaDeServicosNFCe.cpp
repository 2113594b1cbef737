/*
 * Keeps track of which list of SEFAZ service addresses the NFC-e component works with, lets a
 * newer one be put in the program folder, and tells a faulty set-up from a mere outage. The list's
 * path comes from the NFC-e component's configuration, and an installation ends by making both
 * fiscal components load that file again. The start-up check goes from the cheap to the costly:
 * the set-up, then what can be judged locally, then the Internet, and last one status query.
 * Configuration faults end in one routine that logs, beeps and alerts, while outages are only
 * logged.
 */
#include "nfce/ListaDeServicosNFCe.h"

#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/NetworkProbes.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "fiscal/base/DateTime.h"
#include "fiscal/base/FalhaDeConexao.h"
#include "fiscal/base/QvException.h"
#include "fiscal/services/ListaDeServicos.h"
#include "fiscal/services/NFeStatusServico.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/WebServices.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "nfce/EsperaEmSegundoPlano.h"
#include "payments/udmfiscal.h"
#include "platform/sound/Sound.h"

#include <QDate>
#include <QFile>
#include <QSaveFile>

using namespace qvfiscal;

namespace {

// The file the components read in place of the program's own list (the
// program folder's QvNFeServicos.ini).
QString ArquivoDaLista() { return QString::fromStdString(dmfiscal().nfce().Configuracoes().Arquivos().IniServicos()); }

// Empty when the settings hold no state; the callers test for that before they look anything up by
// it.
QString UFDaLoja() { return SistemaSettings(dm().dbdados).get(SistemaField::uf).trimmed().toUpper(); }

// The components read the list again (the file of the program folder, else
// the program's own).
void RelerLista()
{
    // Both components keep a configuration of their own, so each is reloaded; the NF-e one is
    // given the NFC-e one's path. The path has to be set before the parameters are read.
    for (TQvNFe* c : {&dmfiscal().nfce(), &dmfiscal().nfe()}) {
        c->Configuracoes().Arquivos().SetIniServicos(ArquivoDaLista().toStdString());
        c->Configuracoes().WebServices().LerParams();
        c->CarregaParamsServicos(false);
    }
}

// The web service's name as the authorities publish it for layout 4.00
// ("NfeAutorizacao" -> "NFeAutorizacao4"), as the transport's faults name it.
QString NomeDoServico(TLayOut servico)
{
    QString nome = QString::fromStdString(LayOutParaServico(servico));
    // A name without this exact prefix is returned as it is, with no "4" added.
    if (nome.startsWith(QStringLiteral("Nfe")))
        nome = QStringLiteral("NFe") + nome.mid(3) + u'4';
    return nome;
}

// The date a list carries as dd/MM/yyyy; empty when it carries none.
QString DataDaLista(const std::string& texto)
{
    // The text is parsed as an ISO date, so "2026-12-16" becomes "16/12/2026"; one that does not
    // parse counts as no date.
    const QDate data = QDate::fromString(QString::fromStdString(DataDaListaDeServicos(texto)), Qt::ISODate);
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString MostrarFalhaDeConfiguracao(const QString& falha)
{
    // The daily log takes the text on one line, so line breaks are folded into spaces; the alert
    // and the returned value keep it as it came.
    GravaLogDiario(QStringLiteral("STATUS DA SEFAZ: ") + falha.simplified());
    currentSound().beep();
    MostraAlerta2(QStringLiteral("A NFCe não pode ser transmitida !"), QStringLiteral("* * *"), QStringList{falha}, 0);
    return falha;
}

} // namespace

QString DescricaoDaListaDeServicos()
{
    if (!HasDmfiscal())
        return {};
    TWebServicesConf& ws = dmfiscal().nfce().Configuracoes().WebServices();
    // An empty text means the folder's list is not in use, even if a file is there; that is why
    // the file itself is opened further down.
    const bool instalada = !ws.LerParamsDoArquivo().empty();
    const std::string texto = instalada ? ws.LerParamsDoArquivo() : ws.LerParamsDoRecurso();
    QString situacao =
        instalada ? QStringLiteral(" (instalada na pasta do programa)") : QStringLiteral(" (a do programa");
    if (!instalada) {
        // A list left in the program folder that the program's newer one replaces.
        QFile arquivo(ArquivoDaLista());
        const QString antiga =
            arquivo.open(QIODevice::ReadOnly) ? DataDaLista(arquivo.readAll().toStdString()) : QString();
        // With no file, or one without a readable date, the remark is left out and only the
        // parenthesis is closed.
        if (!antiga.isEmpty())
            situacao += QStringLiteral("; a da pasta do programa, de %1, é mais antiga e não é usada").arg(antiga);
        situacao += u')';
    }
    const QString data = DataDaLista(texto);
    return QStringLiteral("Lista de serviços da SEFAZ ")
           + (data.isEmpty() ? QStringLiteral("sem data") : QStringLiteral("de ") + data) + situacao;
}

// Every check comes before the write, so a refusal leaves the list in force untouched. The text
// returned is meant for the operator.
QString InstalarListaDeServicos(const QString& arquivo)
{
    if (!HasDmfiscal())
        return QStringLiteral("O módulo fiscal não está disponível !");
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("O arquivo %1 não pôde ser lido !").arg(arquivo);
    const QByteArray texto = f.readAll();
    const QString uf = UFDaLoja();
    if (uf.isEmpty())
        return QStringLiteral("Informe a UF do emitente antes de instalar a lista de serviços !");
    const std::string problema = ProblemaDaListaDeServicos(texto.toStdString(), uf.toStdString());
    if (!problema.empty())
        return QStringLiteral("O arquivo não é uma lista de serviços que atenda %1: %2")
            .arg(uf, QString::fromStdString(problema));
    // An older list than the program's would be read in its place no more.
    const std::string doPrograma = dmfiscal().nfce().Configuracoes().WebServices().LerParamsDoRecurso();
    if (ListaSuperadaPelaDoPrograma(texto.toStdString(), doPrograma))
        return QStringLiteral("A lista de serviços do arquivo, de %1, é mais antiga que a do programa, de %2: a do "
                              "programa continua em uso.")
            .arg(DataDaLista(texto.toStdString()), DataDaLista(doPrograma));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a full disk
    // or a short write leaves the earlier list whole.
    QSaveFile destino(ArquivoDaLista());
    if (!destino.open(QIODevice::WriteOnly) || destino.write(texto) != texto.size() || !destino.commit())
        return QStringLiteral("Não foi possível gravar a lista de serviços em %1 !").arg(ArquivoDaLista());
    // Only after the commit: before it the components would load the old file again.
    RelerLista();
    return {};
}

QString EnderecoDeConsultaNFCe(int versao, bool producao)
{
    const QString uf = UFDaLoja();
    if (uf.isEmpty() || !HasDmfiscal())
        return {};
    const TQvTipoAmbiente ambiente = producao ? taProducao : taHomologacao;
    try {
        // A state or version the list does not serve raises here, and the caller gets the same
        // empty answer as for no address.
        return QString::fromStdString(
            dmfiscal().nfce().LerURLDeParams("NFCe", uf.toStdString(), ambiente, "URL-ConsultaNFCe", versao));
    } catch (const std::exception&) {
        return {};
    }
}

QString ConfiguracaoImpedeEnvio(TLayOut servico)
{
    // The component is judged as it is currently set up, so VerificarServicosDaSefaz runs
    // ConfigurarNFCe before calling this.
    TQvNFe& c = dmfiscal().nfce();
    std::string url;
    try {
        double versao = 0;
        std::string nome, acao;
        c.LerServicoDeParams(servico, versao, url, nome, acao);
    } catch (const std::exception& e) {
        return QStringLiteral("Falha de configuração: a lista de serviços da SEFAZ não tem o serviço %1 da NFC-e "
                              "deste estado (%2).")
            .arg(NomeDoServico(servico), QString::fromUtf8(e.what()));
    }
    // A placeholder is found like a real address and raises nothing above, so it needs its own
    // test.
    if (EnderecoNaoInstalado(url))
        return QStringLiteral("Falha de configuração no serviço %1 da SEFAZ: a lista de serviços da SEFAZ não está "
                              "instalada (o endereço %2 é um marcador): instale a lista nas configurações da NFC-e.")
            .arg(NomeDoServico(servico), QString::fromStdString(url));
    if (c.Configuracoes().Certificados().VerificarValidade) {
        const TDateTime vencimento = c.SSL().CertDataVenc();
        // A date of zero or less is taken as unknown and does not block; the certificate still
        // counts as valid at the very moment it expires.
        if (vencimento > 0 && Clock::nowModel() > vencimento) {
            const DateTimeParts p = DecodeDateTime(vencimento);
            return QStringLiteral("Falha de configuração: o certificado digital da loja venceu em %1.")
                .arg(QDate(p.year, p.month, p.day).toString(QStringLiteral("dd/MM/yyyy")));
        }
    }
    return {};
}

QString VerificarServicosDaSefaz()
{
    if (ConfignfSettings(dm().dbdados).get(ConfignfField::serie).trimmed().isEmpty())
        return {};
    QString falha;
    try {
        ConfigurarNFCe();
        falha = ConfiguracaoImpedeEnvio(LayNfeStatusServico);
        // Without the Internet a name that does not resolve says nothing of
        // the list: only what was found without the network is told.
        if (falha.isEmpty() && !TemInternet()) {
            GravaLogDiario(QStringLiteral("STATUS DA SEFAZ: sem acesso à internet"));
            return {};
        }
    } catch (const std::exception& e) {
        falha = QString::fromUtf8(e.what()); // the set-up itself failed (the certificate cannot be read)
    }
    // A fault found locally ends the check here, and no status query is sent.
    if (!falha.isEmpty())
        return MostrarFalhaDeConfiguracao(falha);
    try {
        TQvNFe& nfce = dmfiscal().nfce();
        TNFeStatusServico& status = nfce.WebServices().StatusServico();
        // The status object is captured by reference and read just below, so the wait must not
        // return before the query has ended.
        EsperarEmSegundoPlano([&status] { status.Executar(); });
        GravaLogDiario(
            QStringLiteral("STATUS DA SEFAZ: %1 %2").arg(status.cStat).arg(QString::fromStdString(status.xMotivo)));
        return {};
    } catch (const EQvDFeExceptionConfiguracao& e) {
        // This handler must stay ahead of the EQvDFeException one, which only logs: a
        // configuration fault caught there would never reach the operator.
        falha = QString::fromUtf8(e.what());
    } catch (const EQvDFeException& e) {
        // An outage is no fault of the shop's: the notes go offline meanwhile.
        GravaLogDiario(QStringLiteral("STATUS DA SEFAZ: ") + QString::fromUtf8(e.what()).simplified());
        return {};
    } catch (const std::exception& e) {
        // Anything that is not a fiscal exception is shown as a configuration fault too, rather
        // than passed over as an outage.
        falha = QString::fromUtf8(e.what());
    }
    return MostrarFalhaDeConfiguracao(falha);
}
