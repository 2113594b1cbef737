/*
 * Carries the transmission settings between their file and the fiscal components. On the file side
 * a ConfNf becomes field texts, then a one-row data packet, and comes back the same way; the
 * kInteiros table drives both directions, so they cannot disagree on a name. On the other side
 * ConfigurarTransmissao and ConfigurarCertificado copy values into a TConfiguracoes, adjusting
 * what the components could not use as stored.
 */
#include "core/ConfNf.h"

#include "fiscal/base/Pkcs11Token.h"

#include "core/DataPacket.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "fiscal/base/Configuracoes.h"

#include <QFile>
#include <algorithm>
#include <QFileInfo>

using namespace qvfiscal;

namespace {

// Pairs a field's name in the file with a pointer to its member, so that one loop can read or
// write the integers. A new integer setting needs a row in kInteiros to be stored at all.
struct Campo {
    const char* nome;
    int ConfNf::*inteiro;
};

// The integer fields in the file's order; the Boolean is the second field.
constexpr Campo kInteiros[] = {
    {"AguardarConsultaRet", &ConfNf::AguardarConsultaRet},
    {"IntervaloTentativas", &ConfNf::IntervaloTentativas},
    {"Tentativas", &ConfNf::Tentativas},
    {"TimeOut", &ConfNf::TimeOut},
    {"SSLCryptLib", &ConfNf::SSLCryptLib},
    {"SSLHttpLib", &ConfNf::SSLHttpLib},
    {"SSLLib", &ConfNf::SSLLib},
    {"SSLXmlSignLib", &ConfNf::SSLXmlSignLib},
    {"retentativas", &ConfNf::retentativas},
};
const QString kBooleano = QStringLiteral("AjustaAguardaConsultaRet");

} // namespace

QStringList ConfNf::campos()
{
    QStringList nomes;
    for (const Campo& c : kInteiros)
        nomes << QString::fromLatin1(c.nome);
    // Index 1 puts the Boolean between AguardarConsultaRet and IntervaloTentativas, its place in
    // the file.
    nomes.insert(1, kBooleano);
    return nomes;
}

bool ConfNf::campoBooleano(const QString& campo) { return campo == kBooleano; }

QMap<QString, QString> ConfNf::textos() const
{
    QMap<QString, QString> t;
    for (const Campo& c : kInteiros)
        t.insert(QString::fromLatin1(c.nome), QString::number(this->*c.inteiro));
    t.insert(kBooleano, AjustaAguardaConsultaRet ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    return t;
}

void ConfNf::deTextos(const QMap<QString, QString>& textos)
{
    for (const Campo& c : kInteiros) {
        bool ok = false;
        const int v = textos.value(QString::fromLatin1(c.nome)).trimmed().toInt(&ok);
        // A missing, empty or non-numeric text fails toInt and leaves the member as it was, which
        // in ConfNfDoPacote means its default.
        if (ok)
            this->*c.inteiro = v;
    }
    // When present, any text but TRUE, in whatever case, reads as false.
    if (textos.contains(kBooleano))
        AjustaAguardaConsultaRet = textos.value(kBooleano).compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0;
}

QString ArquivoConfNf() { return ProgramFolder::file(QStringLiteral("confnf.xml")); }

DataPacket PacoteConfNf(const ConfNf& conf)
{
    DataPacket pacote;
    for (const QString& campo : ConfNf::campos())
        pacote.campos.append(
            {campo, ConfNf::campoBooleano(campo) ? QStringLiteral("boolean") : QStringLiteral("i4"), 0});
    pacote.linhas.append(conf.textos());
    return pacote;
}

ConfNf ConfNfDoPacote(const DataPacket& pacote)
{
    ConfNf conf;
    if (!pacote.linhas.isEmpty())
        conf.deTextos(pacote.linhas.first());
    return conf;
}

ConfNf LerConfNf(const QString& arquivo)
{
    const std::optional<DataPacket> pacote = LerDataPacket(arquivo);
    return pacote ? ConfNfDoPacote(*pacote) : ConfNf();
}

void GravarConfNf(const ConfNf& conf, const QString& arquivo) { GravarDataPacket(PacoteConfNf(conf), arquivo); }

ConfNf CarregarConfNf(const QString& arquivo)
{
    return ConfNfDoPacote(CarregarDataPacket(arquivo, PacoteConfNf(ConfNf())));
}

QStringList ItensProtocoloTLS()
{
    // The position in this list is the stored setting: ConfigurarTransmissao tests for 7, the last
    // item, so reordering or inserting items would change what saved choices mean.
    return {QStringLiteral("LT_all"),   QStringLiteral("LT_SSLv2"),   QStringLiteral("LT_SSLv3"),
            QStringLiteral("LT_TLSv1"), QStringLiteral("LT_TLSv1_1"), QStringLiteral("LT_TLSv1_2"),
            QStringLiteral("LT_SSHv2"), QStringLiteral("LT_TLSv1_3")};
}

void ConfigurarTransmissao(TConfiguracoes& cfg, const ConfNf& conf, int tls)
{
    TWebServicesConf& ws = cfg.WebServices();
    // The target is unsigned: without the floor at 0, a stored -1 would turn into a wait of
    // 4294967295.
    ws.AguardarConsultaRet = static_cast<unsigned>(std::max(0, conf.AguardarConsultaRet));
    ws.AjustaAguardaConsultaRet = conf.AjustaAguardaConsultaRet;
    ws.SetIntervaloTentativas(static_cast<unsigned>(std::max(0, conf.IntervaloTentativas)));
    ws.SetTentativas(conf.Tentativas);
    ws.SetTimeOut(conf.TimeOut);
    // The only libraries this system has; the stored choices are kept for
    // the settings window alone.
    TGeralConf& geral = cfg.Geral();
    geral.SetSSLLib(TSSLLib::libOpenSSL);
    geral.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    geral.SetSSLHttpLib(TSSLHttpLib::httpOpenSSL);
    geral.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    // "LT_all" lets the engine settle on TLS 1.2 or newer; a chosen TLS 1.3
    // is kept; anything older (or "LT_SSHv2", which is no TLS) asks for 1.2.
    TSSLType tipo = TSSLType::LT_TLSv1_2;
    // Item 0 and negative values give LT_all, and 7 gives TLS 1.3. Items 1 to 6 keep the initial
    // TLS 1.2; so does a number above 7.
    if (tls <= 0)
        tipo = TSSLType::LT_all;
    else if (tls == 7)
        tipo = TSSLType::LT_TLSv1_3;
    ws.SetSSLType(tipo);
}

void ConfigurarCertificado(TConfiguracoes& cfg, const QString& serie, const QString& senhaGuardada)
{
    TCertificadosConf& cert = cfg.Certificados();
    const QString senha = SecretStore::reveal(senhaGuardada);
    cert.SetSenha(senha.toStdString());
    // Each branch sets one certificate source and empties the other two, so a configuration used
    // before does not keep its earlier source. The token address is tested first, before the text
    // is tried as a file path.
    if (EhURIPKCS11(serie.trimmed().toStdString())) {
        // An A3 token: the stored password is its PIN.
        cert.SetArquivoPFX(std::string());
        cert.SetNumeroSerie(std::string());
        cert.SetURIPKCS11(serie.trimmed().toStdString());
    } else if (!serie.trimmed().isEmpty() && QFileInfo(serie).isFile()) {
        cert.SetURIPKCS11(std::string());
        cert.SetArquivoPFX(QFile::encodeName(serie).toStdString());
        cert.SetNumeroSerie(std::string());
    } else {
        cert.SetURIPKCS11(std::string());
        cert.SetArquivoPFX(std::string());
        cert.SetNumeroSerie(serie.trimmed().toStdString());
    }
}
