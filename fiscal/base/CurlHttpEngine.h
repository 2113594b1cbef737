#pragma once
// One HTTP(S) exchange over libcurl with the client certificate given as PFX
// bytes. It plays the request engines the HTTP strategies expect:
//  - WinINet / WinHTTP profiles: the Windows request engine's behaviour
//    (header set, user agents, redirections, per-phase time-outs, Windows error
//    codes and step messages, raising EQvWinReqResp);
//  - OpenSSL profile: the socket HTTP client's behaviour (no redirections,
//    host without port, socket error codes, a false result instead of raising).
// The server certificate and host name are always checked unless
// VerificarServidor is switched off (then every exchange writes a log line),
// against the system's store, the ICP-Brasil chain the program carries
// (CadeiaICPBrasil.h) and the shop's own CA file.
#include "fiscal/base/FalhaDeConexao.h"
#include "fiscal/base/Pkcs11Token.h"
#include "fiscal/base/SecureString.h"
#include "fiscal/base/QvException.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qvfiscal {

// Failure of one step of the request engine.
class EQvWinReqResp : public EQvException {
public:
    using EQvException::EQvException;
};

enum class HttpEngineProfile { WinINet, WinHTTP, OpenSSL };

// TLS protocol choice; the order matches TSSLType so values convert by ordinal.
enum class TlsProtocolChoice { All, SSLv2, SSLv3, TLSv1, TLSv1_1, TLSv1_2, TLSv1_3, SSHv2 };
std::string TlsProtocolChoiceName(TlsProtocolChoice choice); // "LT_TLSv1_2"

class CurlHttpEngine {
public:
    explicit CurlHttpEngine(HttpEngineProfile profile);
    ~CurlHttpEngine();
    CurlHttpEngine(const CurlHttpEngine&) = delete;
    CurlHttpEngine& operator=(const CurlHttpEngine&) = delete;

    HttpEngineProfile Profile() const { return profile_; }
    std::string UserAgent() const;

    // Address; setting it splits protocol, host, port and path with query.
    void SetURL(const std::string& url);
    const std::string& URL() const { return url_; }
    const std::string& Prot() const { return prot_; }
    const std::string& Host() const { return host_; }
    const std::string& Port() const { return port_; }
    const std::string& URI() const { return uri_; }
    int PortNumber() const;

    // Request (values after Clear in comments).
    std::string Method = "GET";
    std::string MimeType = "text/html";
    std::string Charsets = "utf-8";
    std::string SOAPAction;
    std::string Data; // body bytes
    bool EncodeDataToUTF8 = false; // body taken as Latin-1 and sent as UTF-8
    std::vector<std::string> HeaderReq; // extra "Name: value" lines
    std::vector<std::string> HeaderResp; // raw response header lines of the last answer
    SecureString ClientPFX; // client certificate (PKCS#12 bytes); empty = none
    // Or a client key that stays on its device, with its certificate.
    std::shared_ptr<const ChaveClienteEmDispositivo> ClientKey;
    SecureString ClientPFXPassword; // both wiped when replaced or released
    TlsProtocolChoice SSLType = TlsProtocolChoice::All;
    // Time-outs (ms): TimeOut for each phase and for any silence; the whole
    // exchange (connect, send, receive) ends at three times TimeOut however
    // the server trickles its bytes. Answers slower than MinBytesPerSecond
    // for a whole TimeOut (0 = no such limit) and answers larger than
    // MaxResponseBytes (0 = no cap) end the same way: as a time-out, so that
    // retries and contingency treat them as a silent server.
    static constexpr long kVelocidadeMinimaPadrao = 16;
    static constexpr std::size_t kTamanhoMaximoRespostaPadrao = 16u << 20;
    int TimeOut = 10000;
    long MinBytesPerSecond = kVelocidadeMinimaPadrao;
    std::size_t MaxResponseBytes = kTamanhoMaximoRespostaPadrao;
    std::string ProxyHost, ProxyPort, ProxyUser, ProxyPass;
    std::string LogFile; // trace file; empty = no trace

    // Server certificate checks: system bundle, the ICP-Brasil chain, plus
    // ExtraCAFile (when it exists).
    bool VerificarServidor = true;
    std::string ExtraCAFile;
    std::function<void(const std::string&)> OnLog; // receives warnings (verification off)

    std::string ProxyHostAndPort() const;

    int HttpResultCode() const { return httpResultCode_; }
    int InternalErrorCode() const { return internalErrorCode_; }
    // OpenSSL profile: the socket's error text of the last failure.
    const std::string& LastErrorText() const { return lastErrorText_; }
    int Redirections() const { return redirections_; }
    // The cause of the last exchange's failure: a fault of the configuration
    // or the server out of reach (Nenhuma after a good exchange, which may
    // still carry an HTTP error status).
    const FalhaDeConexao& Falha() const { return falha_; }

    void Clear();

    // One exchange; the response body is written to resp.
    // WinINet/WinHTTP: raises EQvWinReqResp with the failing step's message.
    // OpenSSL: returns false when the exchange failed below HTTP.
    // An HTTP error status is no failure: HttpResultCode tells it.
    bool Execute(std::string& resp);
    bool Execute(const std::string& dataToPost, std::string& resp);

    // Stops a running exchange from another thread (or the next one to start).
    void Abortar();

    // "Erro: <code> - <text>" for a Windows HTTP error code; empty for 0.
    static std::string GetWinInetError(int errorCode);
    // Text of a socket error code of the OpenSSL profile.
    static std::string SocketErrorText(int errorCode);

private:
    struct Attempt; // what one libcurl transfer left behind
    struct Request; // the easy handle and what its options point at
    void perform(Attempt& attempt, std::string& resp);
    long tlsVersionOption();
    void readClientIdentity(Request& request);
    std::vector<std::string> requestHeaderLines(const std::string& body) const;
    void setRequestOptions(Request& request); // address, method, body, headers
    void setProxyOptions(Request& request);
    void setTlsOptions(Request& request, long sslVersion);
    void setResponseOptions(Request& request, Attempt& attempt);
    void runTransfer(Request& request, Attempt& attempt);
    // A step that cannot be set up, in the profile's vocabulary.
    [[noreturn]] void failSetup(const std::string& windowsMessage, int winCode, int sockCode,
                                const std::string& sockText);
    void setupStep(int curlCode, const char* step); // fails unless curlCode is CURLE_OK
    [[noreturn]] void failTransfer(const Attempt& attempt); // codes from the failure table
    bool followRedirection();
    void gravarLog(const std::string& line) const;
    [[noreturn]] void fail(const std::string& stepMessage, int code);

    HttpEngineProfile profile_;
    std::string url_, prot_, host_, port_, uri_;
    int httpResultCode_ = 0;
    int internalErrorCode_ = 0;
    std::string lastErrorText_;
    FalhaDeConexao falha_;
    int redirections_ = 0;

    std::atomic<bool> abortRequested_{false};
    std::mutex multiMutex_;
    void* multi_ = nullptr; // CURLM* of the running exchange
};

} // namespace qvfiscal
