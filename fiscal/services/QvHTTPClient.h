#pragma once
// A small HTTP(S) client for components that fetch a document or ask a
// public JSON service: a GET of a URL into a response buffer, with proxy
// settings and a time-out. Secrets that travel in the URL ("token=") are
// masked in every log line and message it writes.
#include "fiscal/base/QvException.h"

#include <functional>
#include <string>
#include <string_view>

namespace qvfiscal {

// Failures of the exchange itself (no connection, time-out, TLS).
class EQvHTTPClient : public EQvException {
public:
    using EQvException::EQvException;
};

class TQvHTTPClient {
public:
    TQvHTTPClient() = default;
    virtual ~TQvHTTPClient() = default;
    TQvHTTPClient(const TQvHTTPClient&) = delete;
    TQvHTTPClient& operator=(const TQvHTTPClient&) = delete;

    std::string ProxyHost, ProxyPort, ProxyUser, ProxyPass;
    int TimeOut = 30000; // ms, for each phase of the exchange
    // HTTPS servers are checked against the system's bundle plus this file.
    std::string ArquivoCAServidor;

    // Receives one line per exchange ("HTTPGet: <url>", token masked).
    std::function<void(const std::string&)> OnLog;

    // Fetches the URL: the body lands in RespHTTP, the status in
    // ResultCode and the answer's content type in ContentType. An HTTP error
    // status is no failure here; a failed exchange raises EQvHTTPClient.
    void HTTPGet(const std::string& AURL);

    std::string RespHTTP;
    int ResultCode = 0;
    std::string ContentType;

    // The answer body as UTF-8 text: a UTF-8 mark or a UTF-8 charset is
    // taken as UTF-8; anything else that is not valid UTF-8 as Windows-1252.
    std::string RespostaComoTexto() const;

protected:
    void RegistrarLog(const std::string& linha) const;
};

// Every byte outside the unreserved set (letters, digits, "-._~") as %XX.
std::string CodificarURL(std::string_view valor);

} // namespace qvfiscal
