/*
 * Turns one XML file into a small JSON body, posts it and reduces the whole exchange to a single
 * yes or no. The entry for the maker's service only decides from the settings whether to send,
 * then hands address and key to the general one.
 */
#include "nfce/EnvioXMLAutorizado.h"

#include "core/HttpClient.h"
#include "core/LanFiles.h"
#include "core/MakerSettings.h"
#include "core/MakerWebServices.h"

namespace {

constexpr int kTimeoutEnvio = 5000;

// The folder and the name of a full file name ("\" or "/").
std::pair<QString, QString> Separa(const QString& arquivo)
{
    // The last separator of either kind wins: "xml\nfce/a.xml" splits into "xml\nfce" and "a.xml".
    // With neither, both searches give -1 and the folder stays empty.
    const qsizetype barra = std::max(arquivo.lastIndexOf(u'\\'), arquivo.lastIndexOf(u'/'));
    if (barra < 0)
        return {QString(), arquivo};
    return {arquivo.left(barra), arquivo.mid(barra + 1)};
}

} // namespace

QByteArray CorpoEnvioXMLAutorizado(const QString& chave, const QByteArray& dados)
{
    // The file's bytes need no JSON escaping, as Base64 has no quotes or backslashes.
    return QByteArrayLiteral("{\"chave\":\"") + ChaveFixa(chave).toLatin1() + QByteArrayLiteral("\",\"dados\":\"")
           + dados.toBase64() + QByteArrayLiteral("\"}");
}

bool EnviarXMLAutorizado(const QString& url, const QString& chave, const QString& arquivo)
{
    if (url.isEmpty() || chave.isEmpty() || arquivo.isEmpty())
        return false;
    const auto [pasta, nome] = Separa(arquivo);
    const QByteArray dados = LeTextoServidor(pasta, nome).toUtf8();
    if (dados.isEmpty())
        return false;
    auto http = CriaHTTP();
    http->setTimeouts(kTimeoutEnvio);
    http->setHeader(QByteArrayLiteral("Content-Type"), QStringLiteral("application/octet-stream"));
    return http->post(url + QStringLiteral("/upload"), CorpoEnvioXMLAutorizado(chave, dados)).status == 200;
}

bool EnviarXMLAutorizadoAoFabricante(const QString& arquivo)
{
    const MakerSettings s = MakerSettings::doPrograma();
    if (s.host.isEmpty() || !s.enviarXMLNFCe)
        return false;
    return EnviarXMLAutorizado(s.urlJSON(), s.chaveJSON, arquivo);
}
