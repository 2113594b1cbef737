#pragma once
// E-mail through the shop's SMTP account (`confignf.smtp_*`), sent as the
// shop's trade name (`sistema.fantasia`).
#include "platform/mail/MailTransport.h"

#include <QString>
#include <QStringList>

// Sends `corpo` framed in the program's HTML (the heading lines, the notice
// that the message is automatic and the shop's signature) to `destinatario`
// with the files of `anexos` attached in order. `corpo` is replaced by the
// whole HTML. True when sent; a failure raises qvmail::MailError with the
// transport's text (connection, authentication, refused recipient).
bool EnviaEmail(const QString& assunto, const QString& destinatario, const QStringList& anexos, QStringList& corpo);

// The HTML the caller's lines are framed in.
QString CorpoEmailHtml(const QStringList& linhas);

// The SMTP account as the settings give it now (`confignf` read again; the
// password revealed from its protected form; the certificate and plain-link
// settings of this workstation's `path`). Writes a daily-log line when the
// server certificate is not checked.
qvmail::MailServer ServidorSmtpConfigurado();
// Sender address (`confignf.smtp_user`) and name (`sistema.fantasia`).
void RemetenteConfigurado(qvmail::MailMessage& mensagem);

// The transport every mail of the program goes through: SMTP on libcurl,
// unless another was installed (tests); null restores the SMTP one.
qvmail::MailTransport& TransporteEmail();
void InstalaTransporteEmail(qvmail::MailTransport* transporte);

// A file's bytes for an attachment; MailError when it cannot be read.
qvmail::MailAttachment AnexoDoArquivo(const QString& arquivo);
