/*
 * Turns the way a transfer ended into what the rest of the program reports. One path walks an
 * ordered table of predicates to a pair of numeric codes, which two further functions turn into
 * text. The other path decides whether the configuration or an unreachable server is to blame and
 * builds a sentence for the operator, drawing also on curl's error text. Both paths test for an
 * abort first and share the same time-out test, so those two cases agree between them. Nothing
 * here changes state; the message maps are built once, on first use.
 */
#include "fiscal/base/HttpFailureCodes.h"

#include "fiscal/base/TextUtils.h"

#include <algorithm>
#include <iterator>
#include <initializer_list>
#include <map>

#include <openssl/x509_vfy.h>

namespace qvfiscal {

namespace {

// Takes long so that both curl result codes and OpenSSL verify results can be passed.
bool isOneOf(long value, std::initializer_list<long> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Silent, past the deadline, slower than the least speed or larger than the
// cap: the server is treated as one that did not answer.
bool timedOut(const TransferEnd& e)
{
    return e.idleTimeout || e.tooLarge || e.result == CURLE_OPERATION_TIMEDOUT || e.result == CURLE_FILESIZE_EXCEEDED;
}

// True for whatever reason the certificate was refused; the table rows combine it with
// verifyResult to tell the reasons apart, and use it alone as the fallback.
bool serverCertRejected(const TransferEnd& e) { return e.result == CURLE_PEER_FAILED_VERIFICATION; }

// One rule of the table: a test and the codes it yields. Rows are tried from the top, so a narrow
// test must stand above a broader one that would also match.
struct FailureRow {
    // A plain function pointer, so a lambda used here cannot capture anything.
    bool (*matches)(const TransferEnd&);
    TransferFailureCodes codes;
};

// clang-format off
const FailureRow kFailureTable[] = {
    {[](const TransferEnd& e) { return e.aborted; },
     {kWinCancelled, kSockAborted, false}},
    {timedOut,
     {kWinTimeout, kSockTimedOut, false}},
    {[](const TransferEnd& e) { return e.result == CURLE_URL_MALFORMAT; },
     {kWinInvalidUrl, kSockHostNotFound, false}},
    {[](const TransferEnd& e) { return isOneOf(e.result, {CURLE_COULDNT_RESOLVE_HOST, CURLE_COULDNT_RESOLVE_PROXY}); },
     {kWinNameNotResolved, kSockHostNotFound, false}},
    {[](const TransferEnd& e) { return e.result == CURLE_COULDNT_CONNECT; },
     {kWinCannotConnect, kSockRefused, false}},
    // curl checks the name itself and then reports "unspecified"
    {[](const TransferEnd& e) {
         // X509_V_OK counts as a name failure here because the chain itself passed and curl still
         // refused the peer. The row has to precede the bare serverCertRejected row, which would
         // otherwise answer with kWinSecureFailure.
         return serverCertRejected(e) && isOneOf(e.verifyResult, {X509_V_OK, X509_V_ERR_UNSPECIFIED,
                                                                  X509_V_ERR_HOSTNAME_MISMATCH,
                                                                  X509_V_ERR_IP_ADDRESS_MISMATCH});
     },
     {kWinCertNameInvalid, kSockReset, true}},
    {[](const TransferEnd& e) {
         // An expired certificate and one not yet valid share a code here; motivoDaVerificacao
         // words them differently.
         return serverCertRejected(e)
                && isOneOf(e.verifyResult, {X509_V_ERR_CERT_HAS_EXPIRED, X509_V_ERR_CERT_NOT_YET_VALID});
     },
     {kWinCertDateInvalid, kSockReset, true}},
    {[](const TransferEnd& e) {
         // These are the ways a chain can fail to reach a trusted root. motivoDaVerificacao groups
         // the same five values, so a value added here belongs there too if the code and the
         // sentence are to agree.
         return serverCertRejected(e)
                && isOneOf(e.verifyResult, {X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY,
                                            X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT,
                                            X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT,
                                            X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN,
                                            X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE});
     },
     {kWinUntrustedRoot, kSockReset, true}},
    {serverCertRejected,
     {kWinSecureFailure, kSockReset, true}},
    {[](const TransferEnd& e) { return e.result == CURLE_SSL_CERTPROBLEM; },
     {kWinNoPrivateKey, kSockReset, true}},
    {[](const TransferEnd& e) {
         // Failures of the TLS set-up itself, as opposed to a refused server certificate or an
         // unusable client certificate, which have matched in the rows above.
         return isOneOf(e.result, {CURLE_SSL_CONNECT_ERROR, CURLE_SSL_CIPHER, CURLE_SSL_ENGINE_INITFAILED});
     },
     {kWinSecureChannel, kSockReset, true}},
};
// clang-format on

// Texts the Windows message table would give for codes that the built-in
// table does not hold but our engine reports.
const std::map<int, std::string>& systemTexts()
{
    static const std::map<int, std::string> t = {
        {kWinInternal, "Ocorreu um erro interno"},
        {kWinInvalidUrl, "A URL é inválida"},
        {kWinCancelled, "A operação foi cancelada"},
        {kWinCertDateInvalid, "O certificado do servidor está fora da validade"},
        {kWinCertNameInvalid, "O nome no certificado do servidor não confere com o endereço"},
    };
    // The map is a function-local static, so the reference stays valid for later calls.
    return t;
}

// Shares no key with systemTexts(), so the order in which WinHttpErrorMessage searches the two
// maps does not affect the text. A key added to both would take its text from systemTexts().
const std::map<int, std::string>& builtInTexts()
{
    static const std::map<int, std::string> t = {
        {12002, "TimeOut de Requisição"},
        {12007, "O nome do servidor não pode ser resolvido"},
        {12029, "Conexão com o Servidor falhou"},
        {12030,
         "A conexão com o servidor foi redefinida ou encerrada, ou um protocolo SSL incompatível foi encontrado"},
        {12031, "A conexão com o servidor foi redefinida"},
        {12045, "Certificado raiz não é confiável pelo provedor de confiança"},
        {12057, "Revogação do Certificado não pode ser verificada porque o servidor de revogação está offline"},
        {12157, "Erro relacionado ao Canal Seguro"},
        {12175, "Um ou mais erros foram encontrados no certificado Secure Sockets Layer (SSL) enviado pelo servidor"},
        {12185, "O contexto para o certificado de cliente SSL não tem uma chave privada associada a ele. O certificado "
                "de cliente pode ter sido importado para o computador sem a chave privada"},
        {12186, "Falha ao obter a Chave Privada do Certificado para comunicação segura"},
    };
    return t;
}

} // namespace

// Meant for a transfer that failed: an end with CURLE_OK and no flag set matches no row and would
// come back as a connection reset. An end that is both aborted and idle gives kWinCancelled, as
// the abort row stands first.
TransferFailureCodes MapTransferFailure(const TransferEnd& end)
{
    for (const FailureRow& row : kFailureTable)
        if (row.matches(end))
            return row.codes;
    // Send and receive errors, an empty reply and other results without a row end here.
    return {kWinConnectionReset, kSockReset, false};
}

namespace {

// The TLS alerts by which a server refuses the client's certificate (the
// text OpenSSL gives them, as curl reports it).
const char* const kAlertasDeCertificado[] = {
    "alert bad certificate",         "alert unknown ca",          "alert certificate required",
    "alert certificate unknown",     "alert certificate expired", "alert certificate revoked",
    "alert unsupported certificate", "alert access denied",       "alert decrypt error",
};
// The alerts by which it refuses the connection's terms (protocol, ciphers).
const char* const kAlertasDeNegociacao[] = {"alert handshake failure", "alert protocol version",
                                            "alert insufficient security", "alert illegal parameter"};

// Returns the table's own wording of the first alert found in the error text, or an empty string
// if there is none. Table order decides when several would match. For a text containing "TLSV1
// ALERT UNKNOWN CA" the result is "alert unknown ca".
std::string alertaEm(const std::string& erro, const char* const* alertas, size_t quantos)
{
    // The table entries are in lower case, so the text must be lowered before the search; a new
    // entry has to be in lower case too.
    const std::string minusculo = LowerAscii(erro);
    for (size_t i = 0; i < quantos; ++i)
        if (minusculo.find(alertas[i]) != std::string::npos)
            return alertas[i];
    return {};
}

// Gives the end of a sentence whose start, "o certificado do servidor <host>", comes from
// ClassificarFalha; each text must therefore begin with a verb phrase that fits it.
std::string motivoDaVerificacao(long verifyResult)
{
    switch (verifyResult) {
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        return "não é de uma autoridade certificadora confiável para este computador ("
               + std::string(X509_verify_cert_error_string(verifyResult)) + ")";
    case X509_V_ERR_CERT_HAS_EXPIRED: return "está vencido";
    case X509_V_ERR_CERT_NOT_YET_VALID: return "ainda não vale (confira a data deste computador)";
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH: return "não confere com o endereço";
    // With these two results OpenSSL names no cause, so the sentence leaves both possibilities
    // open.
    case X509_V_OK:
    case X509_V_ERR_UNSPECIFIED: return "não confere com o endereço ou não pôde ser verificado";
    default: return "foi recusado (" + std::string(X509_verify_cert_error_string(verifyResult)) + ")";
    }
}

} // namespace

// Goes from the most certain evidence to the least: flags, then curl results that settle the
// matter alone, then TLS alerts found in the text, then a general connection failure. Like
// MapTransferFailure it expects a failed transfer, since CURLE_OK would reach the last return.
FalhaDeConexao ClassificarFalha(const TransferEnd& e, const std::string& erro, const std::string& host)
{
    using N = NaturezaDaFalha;
    if (e.aborted)
        return {N::Indisponibilidade, "a comunicação com " + host + " foi interrompida"};
    if (timedOut(e))
        return {N::Indisponibilidade, "o servidor " + host + " não respondeu a tempo"};
    // CURLE_SSL_CONNECT_ERROR is left out of the cases on purpose of the flow below: it reaches
    // the alert search, where the text tells a refused client certificate from refused protocol
    // terms.
    switch (e.result) {
    case CURLE_URL_MALFORMAT: return {N::Configuracao, "o endereço do serviço é inválido"};
    case CURLE_COULDNT_RESOLVE_HOST:
        return {N::Configuracao, "o endereço " + host + " não foi encontrado (nome desconhecido)"};
    case CURLE_COULDNT_RESOLVE_PROXY: return {N::Configuracao, "o endereço do proxy não foi encontrado"};
    case CURLE_PEER_FAILED_VERIFICATION:
        return {N::Configuracao, "o certificado do servidor " + host + " " + motivoDaVerificacao(e.verifyResult)};
    case CURLE_SSL_CERTPROBLEM:
        return {N::Configuracao, "o certificado digital da loja não pôde ser usado na conexão com " + host};
    // These return before the alert search, so the raw curl text goes into the message instead.
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
        return {N::Configuracao, "a conexão segura com " + host + " não pôde ser estabelecida (" + erro + ")"};
    default: break;
    }
    // A refusal the server sends as a TLS alert, during the handshake or
    // (TLS 1.3) on the first read after it.
    if (const std::string a = alertaEm(erro, kAlertasDeCertificado, std::size(kAlertasDeCertificado)); !a.empty())
        return {N::Configuracao, "o servidor " + host + " recusou o certificado digital da loja (" + a + ")"};
    // Searched after the certificate alerts, so a text that held one of each would be blamed on
    // the store's certificate.
    if (const std::string a = alertaEm(erro, kAlertasDeNegociacao, std::size(kAlertasDeNegociacao)); !a.empty())
        return {N::Configuracao, "o servidor " + host + " recusou a conexão segura (" + a + ")"};
    if (e.result == CURLE_COULDNT_CONNECT)
        return {N::Indisponibilidade, "sem conexão com o servidor " + host + " (sem rota ou conexão recusada)"};
    // Reached also by a TLS connect error whose text holds no listed alert; it then counts as
    // unavailability, not as a configuration fault.
    return {N::Indisponibilidade, "a conexão com o servidor " + host + " falhou (" + erro + ")"};
}

// The code is shown even when neither map knows it: 12002 gives "Erro: 12002 - TimeOut de
// Requisição", while an unlisted code ends after the dash.
std::string WinHttpErrorMessage(int errorCode)
{
    if (errorCode == 0)
        return {};
    std::string text;
    if (auto it = systemTexts().find(errorCode); it != systemTexts().end())
        text = it->second;
    else if (auto b = builtInTexts().find(errorCode); b != builtInTexts().end())
        text = b->second;
    return "Erro: " + std::to_string(errorCode) + " - " + text;
}

// Zero means no error and gives an empty text; a code outside the enumeration is still reported by
// its number.
std::string SocketErrorMessage(int errorCode)
{
    switch (errorCode) {
    case 0: return {};
    case kSockAborted: return "Conexão abortada";
    case kSockReset: return "Conexão redefinida pelo servidor";
    case kSockTimedOut: return "TimeOut de conexão";
    case kSockRefused: return "Conexão recusada";
    case kSockHostNotFound: return "Host não encontrado";
    default: return "Erro de socket " + std::to_string(errorCode);
    }
}

} // namespace qvfiscal
