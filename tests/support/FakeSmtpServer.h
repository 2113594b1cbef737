#pragma once
// A fake SMTP server for tests: 127.0.0.1 on a free port, speaking plain
// SMTP, SMTP with STARTTLS or SMTP inside TLS from the first byte, with a
// certificate of the test CA. It takes AUTH PLAIN and LOGIN against one test
// account, records every session (commands, envelope, message) and refuses
// on demand (authentication, a recipient, a connection dropped in DATA).
#include "tests/support/LoopbackListener.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace qvtest {

enum class SmtpLink {
    Plain, // no TLS at all (STARTTLS not offered)
    StartTls, // STARTTLS offered; AUTH and MAIL only after it
    ImplicitTls, // TLS from the first byte
};

struct FakeSmtpOptions {
    FakeSmtpOptions(SmtpLink l = SmtpLink::StartTls) : link(l) {}
    // A server whose certificate (for 127.0.0.1) comes from a CA nobody trusts.
    static FakeSmtpOptions withUnknownCa(SmtpLink link);
    SmtpLink link;
    std::string certPem; // default: the shared test server certificate
    std::string keyPem;
    std::string user = "loja@exemplo.com.br";
    std::string password = "senha-de-teste-123";
    std::string mechanisms = "PLAIN LOGIN"; // advertised AUTH mechanisms
    std::set<std::string> refusedRecipients; // answered with 550
    bool dropInData = false; // closes the connection after the message, before answering
};

struct SmtpSession {
    bool tls = false; // the link was encrypted when MAIL FROM arrived
    std::vector<std::string> commands; // as received; AUTH data never recorded
    int authAttempts = 0;
    bool authenticated = false;
    std::string mailFrom; // address inside <>
    std::vector<std::string> recipients;
    std::string message; // the DATA, dot-stuffing undone; empty when none was accepted
};

class FakeSmtpServer {
public:
    explicit FakeSmtpServer(FakeSmtpOptions options = {});
    ~FakeSmtpServer();
    FakeSmtpServer(const FakeSmtpServer&) = delete;
    FakeSmtpServer& operator=(const FakeSmtpServer&) = delete;

    int port() const { return listener_->port(); }
    const FakeSmtpOptions& options() const { return options_; }
    // The sessions so far, once every open connection has ended.
    std::vector<SmtpSession> sessions() const;
    // The messages accepted, in order.
    std::vector<std::string> messages() const;
    // Whether any session received an AUTH command.
    bool anyAuth() const;
    // Text of the refusals it sends, so tests can look for them in errors.
    static constexpr const char* kAuthRefusal = "535 5.7.8 Usuario ou senha invalidos no servidor de teste";
    static constexpr const char* kRecipientRefusal = "550 5.1.1 Caixa postal inexistente no servidor de teste";

    void stop();

private:
    void serve(int fd);

    FakeSmtpOptions options_;
    void* ctx_ = nullptr; // SSL_CTX*
    mutable std::mutex mutex_;
    std::vector<SmtpSession> sessions_;
    std::unique_ptr<LoopbackListener> listener_; // last: stops before the rest goes
};

// A message read back: headers (encoded words decoded), and its parts with
// their bodies decoded from base64.
struct MailPart {
    std::string contentType; // full header value
    std::string fileName; // of an attachment (RFC 2231 or plain), decoded
    std::string body; // decoded bytes
};
struct ParsedMail {
    std::string from, to, subject; // decoded
    std::string contentType;
    std::vector<MailPart> parts; // leaf parts in order (one for a single-part message)
    std::string header(const std::string& name) const;
    std::vector<std::pair<std::string, std::string>> headers; // raw, unfolded
};
ParsedMail parseMail(const std::string& message);
// "=?UTF-8?B?...?=" words decoded; other text as it is.
std::string decodeEncodedWords(const std::string& text);

} // namespace qvtest
