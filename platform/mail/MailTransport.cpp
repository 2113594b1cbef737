/*
 * Checks a message before it is sent and splits typed recipient text into addresses. checkMessage
 * throws at the first problem it finds, running each address through checkAddress.
 */
#include "platform/mail/MailTransport.h"

#include <algorithm>

namespace qvmail {

namespace {

bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

void checkAddress(const std::string& address)
{
    if (address.empty())
        throw MailError("Endereço de email vazio");
    // Angle brackets are refused too, because the envelope and the From header wrap addresses in
    // them.
    if (hasLineBreak(address) || address.find_first_of("<>") != std::string::npos)
        throw MailError("Endereço de email inválido: " + address);
}

} // namespace

void checkMessage(const MailMessage& message)
{
    checkAddress(message.fromAddress);
    if (message.to.empty() && message.cc.empty() && message.bcc.empty())
        throw MailError("Nenhum destinatário informado");
    // Reply-To may be empty and does not count as a recipient, but its addresses reach a header
    // and get the same check.
    for (const auto* list : {&message.to, &message.cc, &message.bcc, &message.replyTo})
        for (const std::string& a : *list)
            checkAddress(a);
    if (hasLineBreak(message.subject))
        throw MailError("O assunto do email não pode ter quebra de linha");
    if (hasLineBreak(message.fromName))
        throw MailError("O nome do remetente não pode ter quebra de linha");
}

std::vector<std::string> splitAddressList(const std::string& text)
{
    std::vector<std::string> addresses;
    size_t start = 0;
    while (start <= text.size()) {
        // Without a further separator npos becomes the text's size. For "a;" the pieces are "a"
        // and an empty one at start 2, which is dropped; start then becomes 3 and the loop ends.
        const size_t end = std::min(text.find_first_of(",;", start), text.size());
        const std::string piece = text.substr(start, end - start);
        const size_t first = piece.find_first_not_of(" \t");
        if (first != std::string::npos)
            addresses.push_back(piece.substr(first, piece.find_last_not_of(" \t") - first + 1));
        start = end + 1;
    }
    return addresses;
}

} // namespace qvmail
