/*
 * Prepares the pieces of a remote approval: the FTP account, the two file names, the request bytes
 * and the reading of the answer. No transfer happens here. The nonce from NovoNonce has to be
 * given both to Requisicao and later to LerResposta, since it is what links an answer to its
 * request.
 */
#include "pos/AprovacaoRemota.h"

#include "core/LanFileProtocol.h"
#include "core/MakerWebServices.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/Windows1252.h"
#include "core/udm.h"

#include <QRandomGenerator>

namespace AprovacaoRemota {

namespace {

// Drops punctuation so that a formatted and a bare number name the same file: "12.3/4" gives
// "1234".
QString digitos(const QString& cnpj)
{
    QString out;
    for (QChar c : cnpj)
        if (c.isDigit())
            out += c;
    return out;
}

} // namespace

std::optional<qvftp::FtpAccount> Conta()
{
    PathSettings path(dm().dblocal);
    const QString host = path.get(PathField::APROVACAO_FTP_Host).trimmed();
    if (host.isEmpty())
        return std::nullopt;
    qvftp::FtpAccount a;
    a.host = host.toStdString();
    const int porta = path.get(PathField::APROVACAO_FTP_Porta);
    // An unset or negative port falls back to 21, the standard FTP control port.
    a.port = porta > 0 ? porta : 21;
    a.user = path.get(PathField::APROVACAO_FTP_Usuario).toStdString();
    a.password = SecretStore::reveal(path.get(PathField::APROVACAO_FTP_Senha)).toStdString();
    return a;
}

QString ArquivoRequisicao(const QString& cnpj) { return digitos(cnpj) + QStringLiteral(".xml"); }

QString ArquivoResposta(const QString& cnpj)
{
    return QStringLiteral("resp_") + digitos(cnpj) + QStringLiteral(".xml");
}

QString NovoNonce()
{
    quint32 bytes[4];
    QRandomGenerator::system()->fillRange(bytes);
    QString out;
    // Each 32-bit value is padded to 8 hex digits, 255 becoming "000000ff", so the nonce is always
    // 32 characters long.
    for (quint32 b : bytes)
        out += QStringLiteral("%1").arg(b, 8, 16, QLatin1Char('0'));
    return out;
}

QByteArray Requisicao(const QString& operacao, const QString& justificativa, const QString& nonce)
{
    const QString crlf = QStringLiteral("\r\n");
    // The two free texts are escaped because a typed & or < would otherwise break the XML. The
    // nonce goes in as it is, being plain hex when it comes from NovoNonce.
    const QString texto = QStringLiteral("<requisicao nonce=\"") + nonce + QStringLiteral("\">") + crlf
                          + QStringLiteral("<operacao>") + EscapaValorXML(operacao) + QStringLiteral("</operacao>")
                          + crlf + QStringLiteral("<justificativa>") + EscapaValorXML(justificativa)
                          + QStringLiteral("</justificativa>") + crlf + QStringLiteral("</requisicao>") + crlf;
    return encodeWindows1252(texto).toBase64();
}

Resposta LerResposta(const QByteArray& arquivo, const QString& nonce)
{
    const QByteArray xml = QByteArray::fromBase64(arquivo.trimmed());
    const QString texto = QString::fromUtf8(xml);
    // The nonce is compared before the verdict is looked at, so an answer left over from an
    // earlier request counts as no answer. An empty nonce is refused because it could not tell
    // requests apart.
    if (nonce.isEmpty() || LerTag(QStringLiteral("nonce"), texto) != nonce)
        return Resposta::Nenhuma;
    const QString resposta = LerTag(QStringLiteral("resposta"), texto);
    if (resposta == QLatin1String("CONFIRMADO"))
        return Resposta::Confirmada;
    if (resposta == QLatin1String("NEGADO"))
        return Resposta::Negada;
    // An unknown verdict is neither approval nor denial. The comparison is exact, so case and
    // spacing matter.
    return Resposta::Nenhuma;
}

} // namespace AprovacaoRemota
