#pragma once
// A transport for tests: keeps every message it is given, or fails with a
// scripted error.
#include "platform/mail/MailTransport.h"

#include <optional>
#include <vector>

namespace qvmail {

class RecordingMailTransport : public MailTransport {
public:
    struct Sent {
        MailServer server;
        MailMessage message;
    };
    void send(const MailServer& server, const MailMessage& message) override;

    std::vector<Sent> sent;
    // While set, send() throws MailError with this text (after checking the message).
    std::optional<std::string> failure;
};

} // namespace qvmail
