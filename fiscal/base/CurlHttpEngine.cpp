/*
 * Carries out one HTTP or HTTPS exchange through libcurl and reports its failures in the codes and
 * texts of the chosen profile. Execute clears the last results and then calls perform for each
 * address; the Windows profiles follow redirections here, while the OpenSSL profile hands a 3xx
 * answer back. perform gathers all that a transfer needs in a Request, sets the options group by
 * group, runs the transfer and copies out status and headers. Failures end in an EQvWinReqResp,
 * which Execute lets through for the Windows profiles and turns into false for OpenSSL. Abortar
 * shares only the abort flag and the mutex-guarded multi handle with the running transfer.
 */
#include "fiscal/base/CurlHttpEngine.h"

#include "fiscal/base/CadeiaICPBrasil.h"
#include "fiscal/base/CodeTable.h"
#include "fiscal/base/HttpFailureCodes.h"
#include "fiscal/base/OpenSslRuntime.h"
#include "fiscal/base/ResolucaoDeNomes.h"
#include "fiscal/base/TextUtils.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <curl/curl.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

namespace qvfiscal {

namespace {

bool startsWithNoCase(const std::string& s, std::string_view prefix)
{
    return s.size() >= prefix.size() && IgualSemCaixa(std::string_view(s).substr(0, prefix.size()), prefix);
}

// Threads that send their first request together wait here until the single initialisation is
// done.
void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Takes each byte as a Latin-1 code point: 0xE7 becomes 0xC3 0xA7, and bytes below 0x80 stay as
// they are. Text that is already UTF-8 must not pass here, since it would be encoded twice.
std::string latin1ToUtf8(const std::string& in)
{
    std::string out;
    out.reserve(in.size());
    for (unsigned char c : in) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// "16 MB" for whole megabytes, "1500 bytes" otherwise.
std::string TamanhoEmTexto(std::size_t bytes)
{
    // The first test keeps 0, which also divides evenly, from becoming "0 MB".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0)
        return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " bytes";
}

// Empties the thread's OpenSSL error queue, oldest entry first, so a second call in a row returns
// an empty text.
std::string opensslErrors()
{
    std::string text;
    while (unsigned long e = ERR_get_error()) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        if (!text.empty())
            text += "; ";
        text += buf;
    }
    return text;
}

// The client certificate of one exchange, read from the PFX bytes.
struct ClientIdentity {
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    STACK_OF(X509) * chain = nullptr;
    // Each pointer holds a reference of its own. The free functions accept null, so an identity
    // that was only partly filled by a failed read is released here too.
    ~ClientIdentity()
    {
        X509_free(cert);
        EVP_PKEY_free(key);
        sk_X509_pop_free(chain, X509_free);
    }
};

// What the TLS callback needs to know. The identity is borrowed from the Request and is null when
// no client certificate is to be shown.
struct TlsSetup {
    const ClientIdentity* identity = nullptr;
    std::string extraCAFile;
};

// libcurl calls this while it prepares the TLS context of a connection, with the Request's
// TlsSetup as userdata. A result other than CURLE_OK ends the transfer with that code.
CURLcode sslContextCallback(CURL*, void* sslctx, void* userdata)
{
    auto* ctx = static_cast<SSL_CTX*>(sslctx);
    auto* setup = static_cast<TlsSetup*>(userdata);
    // The ICP-Brasil chain the program carries: several authorities' servers
    // chain to it, and the system's store lacks it.
    AcrescentarCadeiaICPBrasil(SSL_CTX_get_cert_store(ctx));
    // The extra file adds to the authorities already in the store; it replaces none of them.
    if (!setup->extraCAFile.empty())
        X509_STORE_load_file(SSL_CTX_get_cert_store(ctx), setup->extraCAFile.c_str());
    if (const ClientIdentity* id = setup->identity) {
        // The certificate goes in first because OpenSSL checks the private key against the one
        // already loaded. Both calls take references of their own, so the ClientIdentity still
        // frees its own afterwards.
        if (SSL_CTX_use_certificate(ctx, id->cert) != 1 || SSL_CTX_use_PrivateKey(ctx, id->key) != 1)
            return CURLE_SSL_CERTPROBLEM;
        // The intermediate certificates go along so that the server can build the path to its
        // root. A device key brings no chain, hence the null test; add1 takes its own reference.
        for (int i = 0; id->chain && i < sk_X509_num(id->chain); ++i)
            SSL_CTX_add1_chain_cert(ctx, sk_X509_value(id->chain, i));
    }
    // An error left in the queue by the loads above could be taken for a failure of the handshake
    // that follows.
    ERR_clear_error();
    return CURLE_OK;
}

// The byte counters last seen and the moment they last moved; runTransfer measures its idle
// time-out from that moment. The clock starts when the Request is made, so the connection phase
// counts as well.
struct Progress {
    std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();
    curl_off_t lastDown = 0, lastUp = 0;
};

// libcurl calls this regularly even when nothing moves, so only a changed counter counts as
// activity. A result other than 0 would abort the transfer.
int xferInfo(void* p, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow)
{
    auto* progress = static_cast<Progress*>(p);
    if (dlnow != progress->lastDown || ulnow != progress->lastUp) {
        progress->lastDown = dlnow;
        progress->lastUp = ulnow;
        progress->lastActivity = std::chrono::steady_clock::now();
    }
    return 0;
}

} // namespace

// The table is indexed by the enumerator's value, so its order must follow that of
// TlsProtocolChoice.
std::string TlsProtocolChoiceName(TlsProtocolChoice choice)
{
    static const char* names[] = {"LT_all",     "LT_SSLv2",   "LT_SSLv3",   "LT_TLSv1",
                                  "LT_TLSv1_1", "LT_TLSv1_2", "LT_TLSv1_3", "LT_SSHv2"};
    return names[static_cast<int>(choice)];
}

// What one libcurl transfer left behind.
struct CurlHttpEngine::Attempt {
    // Stays CURLE_OK when the loop itself stops the transfer, so success also needs the aborted,
    // idleTimeout and tooLarge flags to be off.
    CURLcode result = CURLE_OK;
    long verifyResult = 0;
    long status = 0;
    bool aborted = false;
    bool idleTimeout = false;
    bool tooLarge = false; // the answer passed maxBody
    // Largest body in bytes; 0 means no limit.
    std::size_t maxBody = 0;
    bool requestSent = false;
    bool headersReceived = false;
    std::string curlError;
    std::vector<std::string> headerLines;
    // Points at the caller's answer string, which is filled directly and not owned.
    std::string* body = nullptr;
};

CurlHttpEngine::CurlHttpEngine(HttpEngineProfile profile) : profile_(profile) { Clear(); }

CurlHttpEngine::~CurlHttpEngine() = default;

std::string CurlHttpEngine::UserAgent() const
{
    switch (profile_) {
    case HttpEngineProfile::WinINet: return "WinINet Qv/1.0";
    case HttpEngineProfile::WinHTTP: return "WinHTTP Qv/1.0";
    case HttpEngineProfile::OpenSSL: return "Synapse OpenSSL Qv/1.0";
    }
    return {};
}

void CurlHttpEngine::SetURL(const std::string& url)
{
    // The protocol is never empty after a first parse, so this test lets the first call through
    // even when the address is empty.
    if (url == url_ && !prot_.empty())
        return;
    url_ = url;
    std::string rest = url;
    prot_ = "http";
    if (size_t p = rest.find("://"); p != std::string::npos) {
        prot_ = LowerAscii(rest.substr(0, p));
        rest = rest.substr(p + 3);
    }
    // A query can follow the host directly: "srv?x=1" gives the host "srv" and the URI "/?x=1".
    size_t pathStart = rest.find_first_of("/?");
    std::string authority = pathStart == std::string::npos ? rest : rest.substr(0, pathStart);
    uri_ = pathStart == std::string::npos ? "/" : rest.substr(pathStart);
    if (!uri_.empty() && uri_[0] == '?')
        uri_ = "/" + uri_;
    if (size_t at = authority.rfind('@'); at != std::string::npos)
        authority = authority.substr(at + 1);
    port_.clear();
    // An IPv6 address has colons of its own, so its port is sought only after the bracket:
    // "[::1]:8443" gives "[::1]" and "8443".
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        // Without a closing bracket, close + 1 wraps to 0 and the host stays empty, which perform
        // refuses.
        host_ = authority.substr(0, close + 1);
        if (close != std::string::npos && close + 1 < authority.size() && authority[close + 1] == ':')
            port_ = authority.substr(close + 2);
    } else if (size_t colon = authority.rfind(':'); colon != std::string::npos) {
        host_ = authority.substr(0, colon);
        port_ = authority.substr(colon + 1);
    } else {
        host_ = authority;
    }
    if (port_.empty())
        port_ = prot_ == "https" ? "443" : "80";
}

// Text that is not a number, or is too large for an int, counts as 0 and gives the protocol's
// default port.
int CurlHttpEngine::PortNumber() const
{
    int n = 0;
    try {
        n = std::stoi(port_);
    } catch (...) {
        n = 0;
    }
    if (n == 0)
        n = prot_ == "https" ? 443 : 80;
    return n;
}

// The port is added as it was written, and only when it reads as a number other than 0; otherwise
// the host stands alone and libcurl applies its own default proxy port.
std::string CurlHttpEngine::ProxyHostAndPort() const
{
    std::string s = ProxyHost;
    int port = 0;
    try {
        port = std::stoi(ProxyPort);
    } catch (...) {
        port = 0;
    }
    if (port != 0)
        s += ":" + ProxyPort;
    return s;
}

// Returns the request fields, the client certificate and the last results to their defaults. The
// address, the proxy, the size and speed limits, the server check and the log file keep their
// values, so an engine can be reused for the same service.
void CurlHttpEngine::Clear()
{
    Method = "GET";
    MimeType = "text/html";
    Charsets = "utf-8";
    SOAPAction.clear();
    Data.clear();
    EncodeDataToUTF8 = false;
    HeaderReq.clear();
    HeaderResp.clear();
    ClientPFX.clear();
    ClientPFXPassword.clear();
    ClientKey.reset();
    SSLType = TlsProtocolChoice::All;
    // In milliseconds.
    TimeOut = 10000;
    httpResultCode_ = 0;
    internalErrorCode_ = 0;
    lastErrorText_.clear();
}

std::string CurlHttpEngine::GetWinInetError(int errorCode) { return WinHttpErrorMessage(errorCode); }

std::string CurlHttpEngine::SocketErrorText(int errorCode) { return SocketErrorMessage(errorCode); }

// Opens and closes the file for each line. A log that can't be opened is skipped silently, so it
// never stops an exchange.
void CurlHttpEngine::gravarLog(const std::string& line) const
{
    if (LogFile.empty())
        return;
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm tm{};
    localtime_r(&tv.tv_sec, &tm);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d:%03d", tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(tv.tv_usec / 1000));
    // The trace names the shop's addresses and exchanges: its owner's only.
    const int fd = ::open(LogFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // The line is built whole so that it goes out in a single write; with O_APPEND, lines from
    // several writers are added at the end rather than over one another.
    const std::string text = std::string(stamp) + " - " + line + "\r\n";
    [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
    ::close(fd);
}

// Stores the code before throwing, so the caller can still read it after catching the exception.
// The text travels only in the exception; lastErrorText_ is not set here.
void CurlHttpEngine::fail(const std::string& stepMessage, int code)
{
    internalErrorCode_ = code;
    gravarLog("Erro: " + stepMessage);
    throw EQvWinReqResp(stepMessage);
}

// Meant to be called while another thread is inside Execute. The flag is set first and the wake-up
// then cuts the poll short, so the loop finds the flag at once. The lock keeps runTransfer from
// destroying the handle during the wake-up.
void CurlHttpEngine::Abortar()
{
    abortRequested_ = true;
    std::lock_guard<std::mutex> lock(multiMutex_);
    if (multi_)
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// Data and Method keep these values after the call.
bool CurlHttpEngine::Execute(const std::string& dataToPost, std::string& resp)
{
    Data = dataToPost;
    Method = "POST";
    return Execute(resp);
}

// Success means that an answer arrived whole, whatever its HTTP status: a 500 returns true, and
// the caller must look at the result code.
bool CurlHttpEngine::Execute(std::string& resp)
{
    const bool windows = profile_ != HttpEngineProfile::OpenSSL;
    // The later comparisons with "GET", "HEAD" and "POST" are exact, so the case is settled here.
    Method = UpperAscii(Method);
    HeaderResp.clear();
    redirections_ = 0;
    httpResultCode_ = 0;
    internalErrorCode_ = 0;
    lastErrorText_.clear();
    falha_ = {};
    resp.clear();
    gravarLog("Execute: URL=" + url_ + ", Proxy=" + ProxyHostAndPort());

    // The abort request is consumed by the exchange it stopped.
    struct AbortReset {
        std::atomic<bool>& flag;
        // Done in a destructor so that the flag also falls when an exception leaves Execute.
        ~AbortReset() { flag = false; }
    } abortReset{abortRequested_};

    try {
        while (true) {
            Attempt attempt;
            perform(attempt, resp);
            if (!windows || !followRedirection())
                break;
            // The body is appended to resp as it arrives, so the redirection's own page must go
            // before the next answer comes in.
            resp.clear();
        }
    } catch (const EQvWinReqResp&) {
        if (windows)
            throw;
        return false;
    }
    return true;
}

// Returns true once the engine is set up for the next address. On false nothing of the request has
// changed, and the 3xx answer becomes the final one.
bool CurlHttpEngine::followRedirection()
{
    const int status = httpResultCode_;
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)
        return false;
    // Ten redirections are followed; an eleventh is returned to the caller as the answer.
    if (redirections_ >= 10)
        return false;
    std::string location;
    // There is no early exit, so the last Location line wins; 9 is the length of "Location:".
    for (const auto& line : HeaderResp)
        if (startsWithNoCase(line, "Location:"))
            location = line.substr(9);
    // Anything from a semicolon on is dropped: "/a;b=1" becomes "/a".
    location = Trim(location.substr(0, location.find(';')));
    if (location.empty())
        return false;

    std::string target;
    if (location.rfind("//", 0) == 0)
        target = prot_ + ":" + location; // same protocol as now
    else if (location.find("://") != std::string::npos)
        target = location;
    else if (startsWithNoCase(location, "www."))
        target = location; // taken as http by the parser
    else if (location[0] == '/')
        target = prot_ + "://" + host_ + (port_ == (prot_ == "https" ? "443" : "80") ? "" : ":" + port_) + location;
    else
        target = url_.substr(0, url_.rfind('/') + 1) + location;

    // Never from a protected channel to an open one: the body and the
    // certificate exchange would leave in clear.
    const std::string oldProt = prot_;
    CurlHttpEngine probe(profile_);
    probe.SetURL(target);
    if (oldProt == "https" && probe.Prot() != "https") {
        gravarLog("Redirecionamento recusado (https -> http): " + target);
        return false;
    }

    redirections_++;
    gravarLog("Redirecionamento " + std::to_string(redirections_) + ": " + target);
    SetURL(target);
    // The caller's extra headers go only to the first address, not to the ones it redirects to.
    HeaderReq.clear();
    HeaderResp.clear();
    // 303 always asks for a GET; 301/302 keep a POST (with its body) and turn
    // other methods into GET; 307/308 repeat the request as it was.
    const bool toGet = Method != "GET" && (status == 303 || (Method != "POST" && (status == 301 || status == 302)));
    // A PUT answered with 302 becomes a GET, while a POST answered with 302 stays a POST. A
    // request that already was a GET passes here too, so no body or content type is carried along.
    if (toGet || Method == "GET") {
        Method = "GET";
        Data.clear();
        MimeType = "text/html";
    }
    return true;
}

// The easy handle of one transfer and everything its options point at; it
// lives as long as the transfer runs.
struct CurlHttpEngine::Request {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy{nullptr, curl_easy_cleanup};
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers{nullptr, curl_slist_free_all};
    std::unique_ptr<ClientIdentity> identity;
    TlsSetup tls;
    Progress progress;
    // libcurl keeps only a pointer to this text, so it must not change or move while the transfer
    // runs.
    std::string body;
    // Starts zeroed, so an empty first byte later shows that libcurl wrote no message.
    char errorBuffer[CURL_ERROR_SIZE] = {0};
};

// Ends an exchange that fails before its transfer starts; it never returns. For the Windows
// profiles fail throws, so the lines after it serve OpenSSL alone. That profile needs
// lastErrorText_ because Execute swallows the exception.
void CurlHttpEngine::failSetup(const std::string& windowsMessage, int winCode, int sockCode,
                               const std::string& sockText)
{
    if (profile_ != HttpEngineProfile::OpenSSL)
        fail(windowsMessage, winCode);
    internalErrorCode_ = sockCode;
    lastErrorText_ = sockText;
    throw EQvWinReqResp(lastErrorText_);
}

// Goes on only when the option was accepted; otherwise it throws through failSetup. The step's
// name appears in the Windows text, and libcurl's own explanation in the OpenSSL one.
void CurlHttpEngine::setupStep(int curlCode, const char* step)
{
    const auto rc = static_cast<CURLcode>(curlCode);
    if (rc == CURLE_OK)
        return;
    failSetup(std::string(step) + " " + GetWinInetError(kWinInternal), kWinInternal, kSockReset,
              std::string("Falha ao configurar a conexão: ") + curl_easy_strerror(rc));
}

// Builds the value of CURLOPT_SSLVERSION: the lower 16 bits hold the least version and the upper
// ones the highest. Joining both for one version pins it: TLS 1.2 is 6 | (6 << 16) = 393222.
long CurlHttpEngine::tlsVersionOption()
{
    // The WinINet profile ignores SSLType and negotiates as "all".
    TlsProtocolChoice choice = profile_ == HttpEngineProfile::WinINet ? TlsProtocolChoice::All : SSLType;
    switch (choice) {
    case TlsProtocolChoice::SSLv2:
    case TlsProtocolChoice::SSLv3: {
        std::string msg =
            std::string(OpenSSL_version(OPENSSL_VERSION)) + ", não suporta " + TlsProtocolChoiceName(choice);
        falha_ = {NaturezaDaFalha::Configuracao, "o protocolo escolhido não é suportado: " + msg};
        // Always throws, so this case does not run into the next one.
        failSetup("Falha ajustando SSL. " + msg, kWinSecureChannel, kSockReset, msg);
    }
    case TlsProtocolChoice::TLSv1:
        return static_cast<long>(CURL_SSLVERSION_TLSv1_0) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_0);
    case TlsProtocolChoice::TLSv1_1:
        return static_cast<long>(CURL_SSLVERSION_TLSv1_1) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_1);
    case TlsProtocolChoice::TLSv1_2:
        return static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2);
    case TlsProtocolChoice::TLSv1_3:
        return static_cast<long>(CURL_SSLVERSION_TLSv1_3) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_3);
    default: return CURL_SSLVERSION_TLSv1_2; // "all" means TLS 1.2 and newer
    }
}

void CurlHttpEngine::readClientIdentity(Request& request)
{
    auto identity = std::make_unique<ClientIdentity>();
    if (ClientKey) {
        // The device's key: the handshake asks the device to sign.
        X509_up_ref(ClientKey->cert);
        // ClientIdentity frees what it holds, so it needs references beside those of ClientKey;
        // without them the device's key would be gone after the first exchange.
        EVP_PKEY_up_ref(ClientKey->key);
        identity->cert = ClientKey->cert;
        identity->key = ClientKey->key;
        request.identity = std::move(identity);
        return;
    }
    // A file protected the old way (RC2, 3DES) needs the legacy provider.
    CarregarProvedoresOpenSSL();
    // d2i_PKCS12 moves the pointer it is given, so it gets a copy.
    const auto* p = reinterpret_cast<const unsigned char*>(ClientPFX.data());
    PKCS12* p12 = d2i_PKCS12(nullptr, &p, static_cast<long>(ClientPFX.size()));
    bool ok = p12 && PKCS12_parse(p12, ClientPFXPassword.data(), &identity->key, &identity->cert, &identity->chain) == 1
              && identity->key && identity->cert;
    // Key, certificate and chain now belong to the identity, so the container can go before the
    // result is looked at; null is accepted here.
    PKCS12_free(p12);
    if (!ok) {
        // A file that opens but lacks the key or the certificate also ends here, and the detail
        // may then be empty.
        std::string detail = opensslErrors();
        falha_ = {NaturezaDaFalha::Configuracao,
                  "o certificado digital da loja não pôde ser lido (arquivo ou senha): " + detail};
        failSetup("Falha ajustando certificado na Conexão. " + GetWinInetError(kWinNoPrivateKey), kWinNoPrivateKey,
                  kSockReset, "Falha ao ler o certificado PFX: " + detail);
    }
    request.identity = std::move(identity);
}

// Lists the headers in the form and order of the profile. The lines replace libcurl's own headers
// of the same name, Host included.
std::vector<std::string> CurlHttpEngine::requestHeaderLines(const std::string& body) const
{
    const bool https = prot_ == "https";
    std::vector<std::string> lines;
    if (profile_ != HttpEngineProfile::OpenSSL) {
        // The port appears in Host only when it is not the protocol's usual one: "srv" for https
        // on 443, "srv:8443" otherwise.
        const bool defaultPort = (prot_ == "http" && port_ == "80") || (https && port_ == "443");
        lines.push_back("Host: " + host_ + (defaultPort ? "" : ":" + port_));
        std::vector<std::string> extra = HeaderReq;
        if (!MimeType.empty()) {
            std::string ct = "Content-Type: " + MimeType + (Charsets.empty() ? "" : "; charset=" + Charsets);
            // MimeType wins over a Content-Type among the caller's headers and takes its place in
            // the list. The change is made on a copy, so HeaderReq stays as given.
            auto it = std::find_if(extra.begin(), extra.end(),
                                   [](const std::string& l) { return startsWithNoCase(l, "Content-Type:"); });
            if (it != extra.end())
                *it = ct;
            else
                extra.push_back(ct);
        }
        lines.insert(lines.end(), extra.begin(), extra.end());
        if (!Charsets.empty())
            lines.push_back("Accept-Charset: " + Charsets);
        if (!SOAPAction.empty()) {
            std::string quoted;
            // A quote inside the action is doubled: a"b is sent as "a""b".
            for (char c : SOAPAction)
                quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            lines.push_back("SOAPAction: \"" + quoted + "\"");
        }
    } else {
        lines.push_back("Host: " + host_);
        // This profile declares a type only when there is a body, and leaves Charsets out.
        if (!MimeType.empty() && !body.empty())
            lines.push_back("Content-Type: " + MimeType);
        if (!SOAPAction.empty())
            lines.push_back("SOAPAction: \"" + SOAPAction + "\"");
        lines.insert(lines.end(), HeaderReq.begin(), HeaderReq.end());
    }
    // No header of curl's own beyond those the engines send.
    if (Method != "GET" && Method != "HEAD" && std::none_of(lines.begin(), lines.end(), [](const std::string& l) {
            return startsWithNoCase(l, "Content-Type:");
        }))
        lines.push_back("Content-Type:");
    // A name with nothing after the colon makes libcurl leave out the header it would add itself.
    // The empty Content-Type above does the same for the form type it gives a POST.
    lines.push_back("Accept:");
    // Without this libcurl may send "Expect: 100-continue" with a larger body and hold the body
    // back while waiting for the server's reply.
    lines.push_back("Expect:");
    return lines;
}

void CurlHttpEngine::setRequestOptions(Request& request)
{
    CURL* easy = request.easy.get();
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request.errorBuffer);
    setupStep(curl_easy_setopt(easy, CURLOPT_URL, url_.c_str()), "Falha abrindo Requisição HTTP.");
    // Keeps libcurl from using signals for its time-outs, which would disturb a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    // Redirections are left to followRedirection, which applies its own limit and the rule against
    // leaving https.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // The temporary string is enough because libcurl copies string options; the POST body is the
    // exception.
    curl_easy_setopt(easy, CURLOPT_USERAGENT, UserAgent().c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A TimeOut of 10000 gives 10 s to connect and 30 s for the whole exchange, besides the idle
    // limit in runTransfer. With 0 or less none of these is set, nor is the least speed.
    if (TimeOut > 0) {
        setupStep(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(TimeOut)),
                  "Falha ajustando Timeout da Conexão.");
        // A server that sends a byte now and then is never silent: only a
        // deadline for the whole exchange and a least speed end its wait.
        setupStep(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 3L * TimeOut), "Falha ajustando Timeout da Conexão.");
        if (MinBytesPerSecond > 0) {
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, MinBytesPerSecond);
            // The option counts whole seconds and 0 would switch the check off, so a TimeOut of
            // 500 is raised to 1 s.
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(TimeOut) / 1000));
        }
    }
    // Stops an answer whose announced length is too large; the write callback covers those that
    // announce none.
    if (MaxResponseBytes > 0)
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxResponseBytes));

    // Method and body.
    request.body = EncodeDataToUTF8 ? latin1ToUtf8(Data) : Data;
    if (Method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (Method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // With the size given, the body may hold zero bytes; libcurl would otherwise stop at the
        // first one.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        // Any other method travels as a POST with only its verb replaced.
        if (Method != "POST")
            setupStep(curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, Method.c_str()), "Falha abrindo Requisição HTTP.");
    }

    // Headers.
    struct curl_slist* headers = nullptr;
    for (const auto& l : requestHeaderLines(request.body))
        headers = curl_slist_append(headers, l.c_str());
    // libcurl does not copy the list, so the Request owns it until the transfer is over.
    request.headers.reset(headers);
    if (!headers)
        setupStep(CURLE_OUT_OF_MEMORY, "Falha ajustando o Cabeçalho da Requisição.");
    setupStep(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers), "Falha ajustando o Cabeçalho da Requisição.");
    // Only the size of the body is logged, never its content.
    gravarLog("SendData: Method=" + Method + ", URI=" + uri_ + ", UseSSL=" + (prot_ == "https" ? "True" : "False")
              + ", Data=" + std::to_string(request.body.size()));
}

void CurlHttpEngine::setProxyOptions(Request& request)
{
    // The Windows profiles take the user's proxy setting (the environment)
    // when none is given; local addresses never go through it.
    CURL* easy = request.easy.get();
    const bool windows = profile_ != HttpEngineProfile::OpenSSL;
    if (!ProxyHost.empty()) {
        setupStep(curl_easy_setopt(easy, CURLOPT_PROXY, ProxyHostAndPort().c_str()), "Falha abrindo Sessão HTTP.");
        // A blank user means a proxy without authentication, and the password is then left out as
        // well.
        if (!Trim(ProxyUser).empty()) {
            setupStep(curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, ProxyUser.c_str()),
                      "Falha ajustando Usuário no Proxy.");
            if (!Trim(ProxyPass).empty())
                setupStep(curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, ProxyPass.c_str()),
                          "Falha ajustando Usuário no Proxy.");
        }
        if (windows)
            curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost");
    } else if (windows) {
        // With no CURLOPT_PROXY set, libcurl looks for a proxy in the environment. The list given
        // here takes the place of the environment's own no_proxy.
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    } else {
        // An empty name switches proxies off, even one named in the environment.
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
    }
}

void CurlHttpEngine::setTlsOptions(Request& request, long sslVersion)
{
    CURL* easy = request.easy.get();
    setupStep(curl_easy_setopt(easy, CURLOPT_SSLVERSION, sslVersion), "Falha ajustando SSL.");
    if (VerificarServidor) {
        // This option checks the certificate's chain; VERIFYHOST with 2 checks that it was issued
        // for the host being called. Each leaves out what the other covers.
        setupStep(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L),
                  "Falha ajustando parâmetros de segurança na Conexão.");
        setupStep(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L),
                  "Falha ajustando parâmetros de segurança na Conexão.");
        // With the error code the file test does not throw; an extra file that is missing is
        // simply left out.
        std::error_code ec;
        if (!ExtraCAFile.empty() && std::filesystem::is_regular_file(ExtraCAFile, ec))
            request.tls.extraCAFile = ExtraCAFile;
    } else {
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
        if (OnLog)
            OnLog("AVISO: certificado do servidor não verificado (verificação desligada) em " + url_);
    }
    // Needs readClientIdentity to have run before. The pointer is null when there is no client
    // certificate, and the callback then presents none.
    request.tls.identity = request.identity.get();
    setupStep(curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, sslContextCallback),
              "Falha ajustando certificado na Conexão.");
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &request.tls);
}

void CurlHttpEngine::setResponseOptions(Request& request, Attempt& attempt)
{
    CURL* easy = request.easy.get();
    // The plus sign turns the lambda into a plain function pointer, which a variadic function such
    // as curl_easy_setopt needs.
    curl_easy_setopt(
        easy, CURLOPT_WRITEFUNCTION, +[](char* ptr, size_t size, size_t n, void* ud) -> size_t {
            auto* a = static_cast<Attempt*>(ud);
            // An answer without a length (or lying about it) is cut here.
            if (a->maxBody > 0 && a->body->size() + size * n > a->maxBody) {
                // Returning less than was offered makes libcurl end with a write error; the flag
                // keeps the real reason. With a limit of 1000 and 900 bytes held, a block of 100
                // still fits and one of 101 does not.
                a->tooLarge = true;
                return 0;
            }
            a->body->append(ptr, size * n);
            return size * n;
        });
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &attempt);
    curl_easy_setopt(
        easy, CURLOPT_HEADERFUNCTION, +[](char* ptr, size_t size, size_t n, void* ud) -> size_t {
            // Called once for each header line, the status line and the closing blank one
            // included. The text has no terminating zero, hence the explicit length.
            auto* a = static_cast<Attempt*>(ud);
            std::string line(ptr, size * n);
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            if (line.rfind("HTTP/", 0) == 0)
                a->headerLines.clear(); // a new answer (after 100 Continue or a proxy's CONNECT)
            if (!line.empty())
                a->headerLines.push_back(line);
            a->headersReceived = true;
            return size * n;
        });
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &attempt);
    // The progress callback is called only while this option is 0; without it the idle time-out
    // would end long transfers that are still moving.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, xferInfo);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &request.progress);
}

void CurlHttpEngine::runTransfer(Request& request, Attempt& attempt)
{
    // Runs, watching the abort request and the time-out of each phase.
    CURL* easy = request.easy.get();
    // The multi interface returns between steps, which leaves room to look at the abort request
    // and the idle time; curl_easy_perform would block until the end.
    CURLM* multi = curl_multi_init();
    curl_multi_add_handle(multi, easy);
    {
        std::lock_guard<std::mutex> lock(multiMutex_);
        multi_ = multi;
    }
    int running = 1;
    while (true) {
        curl_multi_perform(multi, &running);
        // Tested before the abort and the time-out, so a transfer that has just finished keeps its
        // result.
        if (!running)
            break;
        if (abortRequested_) {
            attempt.aborted = true;
            break;
        }
        if (TimeOut > 0
            && std::chrono::steady_clock::now() - request.progress.lastActivity > std::chrono::milliseconds(TimeOut)) {
            attempt.idleTimeout = true;
            break;
        }
        // Waits for network activity for at most 50 ms, which bounds how late an idle time-out is
        // noticed; Abortar's wake-up ends the wait sooner.
        curl_multi_poll(multi, nullptr, 0, 50, nullptr);
    }
    if (!attempt.aborted && !attempt.idleTimeout) {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left))
            if (msg->msg == CURLMSG_DONE)
                attempt.result = msg->data.result;
    }
    {
        // The handle is withdrawn under the lock before it is destroyed, so Abortar can't wake one
        // that no longer exists.
        std::lock_guard<std::mutex> lock(multiMutex_);
        multi_ = nullptr;
    }
    curl_multi_remove_handle(multi, easy);
    curl_multi_cleanup(multi);

    // These figures belong to the easy handle and outlive the multi handle. libcurl writes them as
    // long, so the variables must have that type.
    long requestSize = 0, verify = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &attempt.status);
    curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &requestSize);
    curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verify);
    attempt.requestSent = requestSize > 0;
    attempt.verifyResult = verify;
    attempt.curlError = request.errorBuffer[0] ? request.errorBuffer : curl_easy_strerror(attempt.result);
}

// Sorts a failed transfer into a cause for the user and a pair of profile codes, then always
// throws. The check for a working name service waits for TimeOut held between 1 and 5 s, so a
// TimeOut of 0 still gives it 1 s.
void CurlHttpEngine::failTransfer(const Attempt& attempt)
{
    falha_ =
        ClassificarFalha({attempt.aborted, attempt.idleTimeout, attempt.tooLarge, attempt.result, attempt.verifyResult},
                         attempt.curlError, host_);
    // A name that does not resolve is a wrong address only where other
    // names do: a machine that resolves none has no name service at all.
    if (attempt.result == CURLE_COULDNT_RESOLVE_HOST
        && !AlgumNomeResolve(std::chrono::milliseconds(std::clamp(TimeOut, 1000, 5000))))
        falha_ = {NaturezaDaFalha::Indisponibilidade,
                  "nenhum nome de servidor pôde ser resolvido neste computador (sem DNS ou sem acesso à internet): "
                  "o endereço "
                      + host_ + " não foi encontrado"};
    const TransferFailureCodes codes = MapTransferFailure(
        {attempt.aborted, attempt.idleTimeout, attempt.tooLarge, attempt.result, attempt.verifyResult});
    // The time-out words stay as they are; what ran out is added after them.
    const std::string excesso = attempt.tooLarge || attempt.result == CURLE_FILESIZE_EXCEEDED
                                    ? " (resposta maior que " + TamanhoEmTexto(MaxResponseBytes) + ")"
                                    : std::string();
    if (profile_ != HttpEngineProfile::OpenSSL) {
        if (attempt.aborted)
            fail("Conexão foi abortada", codes.winCode);
        if (attempt.result == CURLE_URL_MALFORMAT)
            fail("Falha abrindo Conexão HTTP. " + GetWinInetError(codes.winCode), codes.winCode);
        gravarLog("Falha: " + attempt.curlError);
        // The step the exchange had reached.
        const std::string err = GetWinInetError(codes.winCode) + excesso;
        // Tested from the latest stage back: once headers have come the request has been sent too,
        // so the reverse order would hide failures while reading.
        if (attempt.headersReceived)
            fail("Falha ao Ler Dados da Resposta. " + err, codes.winCode);
        if (attempt.requestSent)
            fail("Falha ao Receber Resposta. " + err, codes.winCode);
        fail("Falha Enviando a Requisição. " + err, codes.winCode);
    }
    internalErrorCode_ = codes.sockCode;
    // A TLS failure shows libcurl's own message; other failures show the text of the socket code,
    // with the exceeded size when that was the reason.
    lastErrorText_ = codes.sockTlsText ? "Falha na conexão SSL/TLS: " + attempt.curlError
                                       : SocketErrorText(codes.sockCode) + excesso;
    gravarLog("Falha: " + attempt.curlError);
    throw EQvWinReqResp(lastErrorText_);
}

// Makes a single transfer to the current address and returns only if it completed; every failure
// leaves as an exception.
void CurlHttpEngine::perform(Attempt& attempt, std::string& resp)
{
    const bool https = prot_ == "https";

    // An address without a host names no server to connect to.
    if (host_.empty()) {
        falha_ = {NaturezaDaFalha::Configuracao, "o endereço do serviço não tem servidor: " + url_};
        failSetup("Falha abrindo Conexão HTTP. " + GetWinInetError(kWinInvalidUrl), kWinInvalidUrl, kSockHostNotFound,
                  SocketErrorText(kSockHostNotFound));
    }
    // Worked out for plain http as well, so a protocol choice that is not supported fails there
    // too.
    const long sslVersion = tlsVersionOption();

    Request request;
    // A client certificate is read only for https, and a device key is preferred to the PFX bytes.
    if (https && (ClientKey || !ClientPFX.empty()))
        readClientIdentity(request);
    // The library is opened and set up by the first request, not by the
    // engines the program makes at start: a till that never sends pays nothing.
    globalInit();
    request.easy.reset(curl_easy_init());
    if (!request.easy)
        setupStep(CURLE_OUT_OF_MEMORY, "Falha abrindo Sessão HTTP.");
    setRequestOptions(request);
    setProxyOptions(request);
    if (https)
        setTlsOptions(request, sslVersion);
    attempt.body = &resp;
    attempt.maxBody = MaxResponseBytes;
    setResponseOptions(request, attempt);

    runTransfer(request, attempt);
    // Copied before the failure check, so the headers and status that did arrive, and the part of
    // the body in resp, remain available after an error.
    HeaderResp = attempt.headerLines;
    httpResultCode_ = static_cast<int>(attempt.status);
    gravarLog("ReceiveResponse: Status=" + std::to_string(attempt.status)
              + ", Headers=" + std::to_string(HeaderResp.size()) + ", Bytes=" + std::to_string(resp.size()));

    if (attempt.aborted || attempt.idleTimeout || attempt.tooLarge || attempt.result != CURLE_OK)
        failTransfer(attempt);
    internalErrorCode_ = 0;
}

} // namespace qvfiscal
