#pragma once
// The message as it goes over the wire: RFC 5322 headers with UTF-8 encoded
// words, the HTML (and its plain alternative) in UTF-8, attachments in
// base64 with their names (RFC 2231 when not ASCII). Lines end in CR LF.
#include "platform/mail/MailTransport.h"

#include <ctime>
#include <string>

namespace qvmail {

struct MimeOptions {
    std::time_t date = 0; // 0: now
    std::string boundarySeed; // empty: random (tests fix it)
};

std::string buildMimeMessage(const MailMessage& message, const MimeOptions& options = {});

// Pieces, exposed for tests of the encoding.
std::string base64(const std::string& bytes, size_t lineLength = 0); // 0: one line
// "=?UTF-8?B?...?=" words (folded with CR LF SP) for a text that is not plain
// printable ASCII; the text itself when it is.
std::string encodedWords(const std::string& text);

} // namespace qvmail
