#pragma once
// Remote approval of a protected operation over FTP: the workstation uploads
// a justified request and polls for the approver's answer. The request
// "<cnpj digits>.xml" is the Base64 of four CR LF lines
//   <requisicao nonce="<random>">
//   <operacao>...</operacao>
//   <justificativa>...</justificativa>
//   </requisicao>
// with the texts XML-escaped (& < >); the answer "resp_<cnpj digits>.xml" is the
// Base64 of an XML text whose first "resposta" is CONFIRMADO or NEGADO and
// whose "nonce" echoes the request's (an answer without it is not ours).
#include "platform/ftp/FtpClient.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace AprovacaoRemota {

// The FTP account of path (APROVACAO_FTP_*; the password through
// SecretStore); nothing when no host is set.
std::optional<qvftp::FtpAccount> Conta();

QString ArquivoRequisicao(const QString& cnpj);
QString ArquivoResposta(const QString& cnpj);
// A fresh random nonce (hex).
QString NovoNonce();
// The request file's bytes (Base64 of the Windows-1252 text).
QByteArray Requisicao(const QString& operacao, const QString& justificativa, const QString& nonce);

enum class Resposta { Nenhuma, Confirmada, Negada };
// An answer file's bytes read for the request of `nonce`.
Resposta LerResposta(const QByteArray& arquivo, const QString& nonce);

} // namespace AprovacaoRemota
