#pragma once
// The two error vocabularies of the HTTP engine and the table that maps a
// failed libcurl transfer onto them: the Windows HTTP stack's codes (WinINet
// and WinHTTP profiles) and the socket codes (OpenSSL profile).
#include "fiscal/base/FalhaDeConexao.h"

#include <curl/curl.h>

#include <string>

namespace qvfiscal {

// Windows HTTP error codes the engine reports (the stack's own names in comments).
enum WinHttpCode : int {
    kWinTimeout = 12002, // ERROR_*_TIMEOUT
    kWinInternal = 12004, // ERROR_*_INTERNAL_ERROR
    kWinInvalidUrl = 12005, // ERROR_*_INVALID_URL
    kWinNameNotResolved = 12007,
    kWinCancelled = 12017,
    kWinCertDateInvalid = 12037,
    kWinCertNameInvalid = 12038,
    kWinCannotConnect = 12029,
    kWinConnectionReset = 12030,
    kWinUntrustedRoot = 12045,
    kWinSecureChannel = 12157,
    kWinSecureFailure = 12175,
    kWinNoPrivateKey = 12186,
};

// Socket error codes of the OpenSSL profile.
enum SocketCode : int {
    kSockAborted = 10053,
    kSockReset = 10054,
    kSockTimedOut = 10060,
    kSockRefused = 10061,
    kSockHostNotFound = 11001,
};

// How a transfer ended, as far as the mapping needs it.
struct TransferEnd {
    bool aborted = false;
    bool idleTimeout = false; // no byte moved for a whole time-out
    bool tooLarge = false; // the answer passed the size cap
    CURLcode result = CURLE_OK;
    long verifyResult = 0; // the server certificate check's X509_V_* result
};

struct TransferFailureCodes {
    int winCode;
    int sockCode;
    bool sockTlsText; // socket text: "Falha na conexão SSL/TLS: " and curl's own text
};

// The codes of a failed transfer; the first row of the table that matches wins.
TransferFailureCodes MapTransferFailure(const TransferEnd& end);

// Whether a failed transfer is a fault of the configuration or the server
// out of reach, and its cause for the operator; `erro` is curl's text of the
// failure (it carries the TLS alert a server sent), `host` the server's name.
FalhaDeConexao ClassificarFalha(const TransferEnd& end, const std::string& erro, const std::string& host);

// "Erro: <code> - <text>" for a Windows HTTP error code; empty for 0.
std::string WinHttpErrorMessage(int errorCode);
// Text of a socket error code of the OpenSSL profile.
std::string SocketErrorMessage(int errorCode);

} // namespace qvfiscal
