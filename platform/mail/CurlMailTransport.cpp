/*
 * Sends one message to one SMTP server through libcurl, in one or more attempts. send() checks the
 * message and the host, builds the MIME text once and passes it to attempt(), which sets up a
 * fresh curl handle, runs the exchange and gives back an error text, empty on success. The
 * callbacks work on data owned by attempt() or the caller: readUpload feeds the message,
 * debugTrace keeps the server's refusal and addCaFile extends the trusted certificates.
 */
#include "platform/mail/CurlMailTransport.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

namespace qvmail {

namespace {

// curl_global_init must come before the first handle; the constructor lets a function-local static
// run it once.
struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// Reading position in the MIME text, which is borrowed and must outlive the transfer.
struct Upload {
    const std::string* data;
    size_t offset = 0;
};

size_t readUpload(char* buffer, size_t size, size_t count, void* userdata)
{
    auto* up = static_cast<Upload*>(userdata);
    // The last piece is cut to what remains: with 20 bytes left and room for 65536, n is 20; the
    // next call gives 0, which tells curl the upload is over.
    const size_t n = std::min(size * count, up->data->size() - up->offset);
    // Bytes into curl's buffer, not a C string.
    std::memcpy(buffer, up->data->data() + up->offset, n); // NOLINT(bugprone-not-null-terminated-result)
    up->offset += n;
    return n;
}

// Only what the server says is looked at (never what we send: it holds the
// AUTH), and of that the last refusal (4xx/5xx): the QUIT that follows a
// failure is answered with a 221 that says nothing.
int debugTrace(CURL*, curl_infotype type, char* data, size_t size, void* userdata)
{
    if (type != CURLINFO_HEADER_IN)
        return 0;
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (!line.empty() && (line[0] == '4' || line[0] == '5'))
        *static_cast<std::string*>(userdata) = line;
    return 0;
}

// Runs once curl has set up its own trust settings, so the file adds to them instead of replacing
// them. The OpenSSL error queue belongs to the thread and is emptied on both paths, or a stale
// entry could be taken for a failure of a later TLS call.
CURLcode addCaFile(CURL*, void* sslctx, void* userdata)
{
    const auto* caFile = static_cast<const std::string*>(userdata);
    if (!caFile->empty()
        && X509_STORE_load_file(SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslctx)), caFile->c_str()) != 1) {
        ERR_clear_error();
        return CURLE_SSL_CACERT_BADFILE;
    }
    ERR_clear_error();
    return CURLE_OK;
}

// The host is pasted into a URL, where a '/', '@' or '?' would change what curl connects to.
// Brackets and colons pass for IPv6 literals.
bool hostIsSafe(const std::string& host)
{
    if (host.empty())
        return false;
    for (unsigned char c : host)
        if (!(std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == ':' || c == '[' || c == ']'))
            return false;
    return true;
}

// True when STARTTLS is optional but a password would be sent and may not go in the clear;
// attempt() then makes TLS mandatory.
bool passwordMustWaitForTls(const MailServer& s)
{
    return s.security == MailSecurity::StartTlsIfOffered && !s.user.empty() && !s.allowPlainPassword;
}

struct EasyCloser {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListCloser {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

} // namespace

void CurlMailTransport::send(const MailServer& server, const MailMessage& message)
{
    static CurlGlobal global;
    checkMessage(message);
    if (!hostIsSafe(server.host))
        throw MailError("Servidor SMTP inválido: " + server.host);
    // Built before the loop, so each retry carries the same Message-ID and date.
    const std::string data = buildMimeMessage(message, mimeOptions);
    std::string error;
    // Zero or negative attempts still give one try; when all fail, the last error is thrown.
    for (int i = 0; i < std::max(1, server.attempts); ++i) {
        error = attempt(server, message, data);
        if (error.empty())
            return;
    }
    throw MailError(error);
}

std::string CurlMailTransport::attempt(const MailServer& server, const MailMessage& message, const std::string& data)
{
    std::unique_ptr<CURL, EasyCloser> easy(curl_easy_init());
    if (!easy)
        return "Erro ao enviar o email: falha ao iniciar a conexão";
    CURL* c = easy.get();
    const bool implicit = server.security == MailSecurity::ImplicitTls;
    const std::string url =
        std::string(implicit ? "smtps://" : "smtp://") + server.host + ":" + std::to_string(server.port);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Connecting gets at most 30 seconds of the total: 120 gives 30, 10 gives 10.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, std::min(30L, server.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, server.timeoutSeconds);
    // TRY goes on in plain text when STARTTLS is not offered; ALL ends with CURLE_USE_SSL_FAILED
    // before any login.
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     server.security == MailSecurity::StartTlsIfOffered && !passwordMustWaitForTls(server)
                         ? CURLUSESSL_TRY
                         : CURLUSESSL_ALL);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, server.verifyPeer ? 1L : 0L);
    // 2 asks for the certificate's name to match the host.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, server.verifyPeer ? 2L : 0L);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, addCaFile);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &server.caFile);
    if (!server.user.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, server.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, server.password.c_str());
    }
    const std::string from = "<" + message.fromAddress + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    // Bcc addresses go into the envelope here and nowhere else: buildMimeMessage writes no header
    // for them.
    curl_slist* rcpt = nullptr;
    for (const auto* list : {&message.to, &message.cc, &message.bcc})
        for (const std::string& a : *list)
            rcpt = curl_slist_append(rcpt, ("<" + a + ">").c_str());
    // curl keeps the pointer to this list without copying it, so the list must live past
    // curl_easy_perform.
    std::unique_ptr<curl_slist, ListCloser> recipients(rcpt);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    Upload upload{&data};
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(data.size()));
    std::string reply;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, debugTrace);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &reply);
    // curl calls the debug function only while verbose is on.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);

    const CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK)
        return {};
    std::string text = "Erro ao enviar o email: ";
    // With TLS forced by the password rule, curl's own text would not explain why, so this case
    // gets its own.
    if (rc == CURLE_USE_SSL_FAILED && passwordMustWaitForTls(server))
        text += "o servidor SMTP não oferece STARTTLS e a senha não é enviada por uma conexão sem criptografia"
                " (a estação não permite)";
    else
        text += errbuf[0] ? errbuf : curl_easy_strerror(rc);
    if (!reply.empty())
        text += " - resposta do servidor: " + reply;
    return text;
}

} // namespace qvmail
