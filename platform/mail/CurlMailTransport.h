#pragma once
// SMTP on libcurl: implicit TLS (smtps), STARTTLS required, or STARTTLS when
// the server offers it; AUTH with the given user and password; the server
// certificate checked; the whole exchange tried up to `attempts` times.
#include "platform/mail/MailTransport.h"
#include "platform/mail/MimeMessage.h"

namespace qvmail {

class CurlMailTransport : public MailTransport {
public:
    void send(const MailServer& server, const MailMessage& message) override;

    // Message options for tests (a fixed date and boundary).
    MimeOptions mimeOptions;

private:
    // One exchange; empty on success, else the error text.
    std::string attempt(const MailServer& server, const MailMessage& message, const std::string& data);
};

} // namespace qvmail
