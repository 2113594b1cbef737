/*
 * Builds and sends the shop's mail. EnviaEmail gathers the server account, the sender, the
 * recipients and the attachments, frames the caller's lines in HTML and hands the whole message to
 * the transport in use. The account, the sender and the signature come from the settings tables
 * through the data module dm(), so its databases must be there before a mail is built. The
 * transport is state shared by the whole program: one installed pointer, with the SMTP transport
 * behind it when that pointer is null.
 */
#include "core/EnviaEmail.h"

#include "core/DailyLog.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "platform/mail/CurlMailTransport.h"

#include <QFile>
#include <QFileInfo>

namespace {

qvmail::MailTransport*& transporteInstalado()
{
    // The static inside the function is null until something is installed. It is returned by
    // reference so that InstalaTransporteEmail can assign it. Nothing here deletes the object, so
    // whoever installs a transport must keep it alive until it is replaced.
    static qvmail::MailTransport* instalado = nullptr;
    return instalado;
}

QString h1(const QString& texto) { return QStringLiteral("<h1>") + texto + QStringLiteral("</h1>"); }

// The shop's signature: its name, then its contacts when it has them.
QStringList assinatura()
{
    SistemaSettings sistema(dm().dbdados);
    sistema.reload();
    // Values are escaped because they land inside the HTML: a trade name such as "A & B" would
    // otherwise be read as markup.
    QStringList linhas{sistema.get(SistemaField::fantasia).trimmed().toHtmlEscaped()};
    const QString email = sistema.get(SistemaField::email).trimmed();
    const QString telefone = sistema.get(SistemaField::telefone).trimmed();
    if (!email.isEmpty())
        linhas << QStringLiteral("Email: ") + email.toHtmlEscaped();
    if (!telefone.isEmpty())
        linhas << QStringLiteral("Telefone: ") + telefone.toHtmlEscaped();
    return linhas;
}

} // namespace

QString CorpoEmailHtml(const QStringList& linhas)
{
    QString html = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                  "charset=UTF-8\"></head>")
                   + QStringLiteral("<body text=\"#000000\" bgcolor=\"#FFFFFF\">")
                   + h1(QStringLiteral("******* >>        A T E N Ç Ã O       << *******"))
                   + h1(QStringLiteral("******* >> Não responder a este email << *******")) + QStringLiteral("<br>")
                   + h1(QStringLiteral("Esta é uma mensagem automática enviada pelo sistema de email do Quorvel."))
                   + h1(QStringLiteral("Atenciosamente.:"));
    for (const QString& linha : assinatura())
        html += h1(linha);
    html += h1(QStringLiteral("**************************************************")) + QStringLiteral("<br>");
    return html + QStringLiteral("<p>") + linhas.join(QStringLiteral("<br>")) + QStringLiteral("</p>")
           + QStringLiteral("</body></html>");
}

qvmail::MailServer ServidorSmtpConfigurado()
{
    ConfignfSettings confignf(dm().dbdados);
    confignf.reload();
    PathSettings path(dm().dblocal);
    path.reload();
    qvmail::MailServer s;
    s.host = confignf.get(ConfignfField::smtp_host).trimmed().toStdString();
    bool ok = false;
    const int porta = confignf.get(ConfignfField::smtp_porta).trimmed().toInt(&ok);
    // An empty, non-numeric, zero or negative port falls back to 25; "587" gives 587.
    s.port = ok && porta > 0 ? porta : 25;
    // The order decides when both flags are on: implicit TLS wins over STARTTLS. With neither,
    // encryption is used only if the server offers it.
    if (confignf.get(ConfignfField::smtp_ssl))
        s.security = qvmail::MailSecurity::ImplicitTls;
    else if (confignf.get(ConfignfField::smtp_tls))
        s.security = qvmail::MailSecurity::StartTlsRequired;
    else
        s.security = qvmail::MailSecurity::StartTlsIfOffered;
    s.user = confignf.get(ConfignfField::smtp_user).trimmed().toStdString();
    // Not trimmed, unlike host and user, because a space can be part of a password.
    s.password = SecretStore::reveal(confignf.get(ConfignfField::smtp_senha)).toStdString();
    s.caFile = QFile::encodeName(path.get(PathField::SMTP_Arquivo_CA).trimmed()).toStdString();
    s.verifyPeer = !path.get(PathField::SMTP_Nao_Verificar_Certificado);
    s.allowPlainPassword = path.get(PathField::SMTP_Permitir_Senha_Sem_Criptografia);
    s.attempts = 3;
    if (!s.verifyPeer)
        GravaLogDiario(QStringLiteral("EMAIL: CERTIFICADO DO SERVIDOR SMTP NAO VERIFICADO (")
                       + QString::fromStdString(s.host) + QStringLiteral(")"));
    return s;
}

void RemetenteConfigurado(qvmail::MailMessage& mensagem)
{
    ConfignfSettings confignf(dm().dbdados);
    SistemaSettings sistema(dm().dbdados);
    mensagem.fromAddress = confignf.get(ConfignfField::smtp_user).trimmed().toStdString();
    mensagem.fromName = sistema.get(SistemaField::fantasia).trimmed().toStdString();
}

qvmail::MailTransport& TransporteEmail()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static qvmail::CurlMailTransport smtp;
    return transporteInstalado() ? *transporteInstalado() : smtp;
}

void InstalaTransporteEmail(qvmail::MailTransport* transporte) { transporteInstalado() = transporte; }

qvmail::MailAttachment AnexoDoArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw qvmail::MailError(
            QStringLiteral("Não foi possível ler o anexo %1: %2").arg(arquivo, f.errorString()).toStdString());
    // Only the file's name goes into the mail, not its folder. The string keeps the length of the
    // bytes, so binary content with zero bytes is not cut.
    return {QFileInfo(arquivo).fileName().toStdString(), f.readAll().toStdString()};
}

bool EnviaEmail(const QString& assunto, const QString& destinatario, const QStringList& anexos, QStringList& corpo)
{
    const qvmail::MailServer servidor = ServidorSmtpConfigurado();
    qvmail::MailMessage mensagem;
    RemetenteConfigurado(mensagem);
    mensagem.to = qvmail::splitAddressList(destinatario.toStdString());
    mensagem.subject = assunto.toStdString();
    // An unreadable file throws here, before `corpo` is changed and before anything is sent.
    for (const QString& anexo : anexos)
        mensagem.attachments.push_back(AnexoDoArquivo(anexo));
    const QString html = CorpoEmailHtml(corpo);
    // Replaced before sending, so after a failed send the list already holds the whole HTML. A
    // caller that tries again must pass its original lines, or they are framed twice.
    corpo = QStringList{html};
    mensagem.html = html.toStdString();
    TransporteEmail().send(servidor, mensagem);
    return true;
}
