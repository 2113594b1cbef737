/*
 * Checks the message first, then throws the scripted failure or stores server and message.
 */
#include "platform/mail/RecordingMailTransport.h"

namespace qvmail {

void RecordingMailTransport::send(const MailServer& server, const MailMessage& message)
{
    checkMessage(message);
    if (failure)
        throw MailError(*failure);
    sent.push_back({server, message});
}

} // namespace qvmail
