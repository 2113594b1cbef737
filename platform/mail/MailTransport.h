#pragma once
// What the program asks of a mail transport: one message to one SMTP server.
// The caller gives every setting (this layer reads none).
#include <stdexcept>
#include <string>
#include <vector>

namespace qvmail {

// A failure to send; the text carries the server's reply when there was one
// and never a password.
class MailError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MailAttachment {
    std::string name; // file name shown to the reader (UTF-8)
    std::string bytes;
};

struct MailMessage {
    std::string fromAddress;
    std::string fromName; // UTF-8; may be empty
    std::vector<std::string> to, cc, bcc, replyTo;
    std::string subject; // UTF-8
    std::string html; // UTF-8
    std::string text; // optional plain alternative of the HTML (UTF-8)
    std::vector<MailAttachment> attachments; // in this order
};

enum class MailSecurity {
    StartTlsIfOffered, // plain link upgraded with STARTTLS when the server offers it
    StartTlsRequired, // STARTTLS or nothing
    ImplicitTls, // TLS from the first byte (smtps)
};

struct MailServer {
    std::string host;
    int port = 25;
    MailSecurity security = MailSecurity::StartTlsIfOffered;
    std::string user; // empty: no AUTH
    std::string password;
    // The server certificate is checked against the system's bundle plus
    // this file of CA certificates (PEM), unless verifyPeer is off.
    std::string caFile;
    bool verifyPeer = true;
    // A password may go over a link that stayed plain only when this is on.
    bool allowPlainPassword = false;
    int attempts = 3;
    long timeoutSeconds = 120;
};

class MailTransport {
public:
    virtual ~MailTransport() = default;
    // Sends or throws MailError.
    virtual void send(const MailServer& server, const MailMessage& message) = 0;
};

// Refuses what would let a text change the message's headers or envelope: a
// CR or LF in an address or the subject, an empty recipient list or sender.
// Throws MailError.
void checkMessage(const MailMessage& message);

// The addresses of a recipient text as typed ("a@x.com; b@y.com, c@z.com"):
// split at commas and semicolons, trimmed, empty pieces dropped, so each one
// is its own recipient of the envelope.
std::vector<std::string> splitAddressList(const std::string& text);

} // namespace qvmail
