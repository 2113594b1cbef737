/*
 * Turns a MailMessage into the text sent over SMTP. buildMimeMessage writes the headers, then
 * nests the parts from the inside out: the HTML alone or with its plain alternative, wrapped in a
 * mixed multipart when there are attachments. Text bodies and attachments go through base64, and
 * names and subject through encodedWords when they are not printable ASCII. One seed supplies both
 * boundaries and the Message-ID.
 */
#include "platform/mail/MimeMessage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>

namespace qvmail {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Tabs and line breaks count as not printable; an empty string passes.
bool printableAscii(const std::string& s)
{
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7e)
            return false;
    return true;
}

// Length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
size_t utf8Length(unsigned char lead)
{
    if (lead >= 0xf0)
        return 4;
    if (lead >= 0xe0)
        return 3;
    if (lead >= 0xc0)
        return 2;
    return 1;
}

std::string addressList(const std::vector<std::string>& addresses)
{
    std::string out;
    for (const std::string& a : addresses)
        out += (out.empty() ? "" : ",\r\n ") + a;
    return out;
}

// An encoded word must stand outside quotes, so a name is either encoded or quoted, not both.
std::string quotedOrEncoded(const std::string& name)
{
    if (!printableAscii(name))
        return encodedWords(name);
    std::string q = "\"";
    for (char c : name) {
        if (c == '"' || c == '\\')
            q += '\\';
        q += c;
    }
    return q + "\"";
}

// Control characters and path separators never reach a header.
std::string cleanFileName(const std::string& name)
{
    std::string out;
    for (unsigned char c : name)
        out += (c < 0x20 || c == 0x7f || c == '/' || c == '\\') ? '_' : static_cast<char>(c);
    return out.empty() ? "anexo" : out;
}

// Works byte by byte on the UTF-8: "é" (C3 A9) becomes "%C3%A9". The four bytes of buf hold one
// "%XX" and its terminator.
std::string percentEncoded(const std::string& s)
{
    std::string out;
    char buf[4];
    for (unsigned char c : s) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-'
            || c == '_')
            out += static_cast<char>(c);
        else {
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

// The extension is compared in lower case, so "NOTA.XML" gives application/xml; a name without a
// dot falls to octet-stream.
std::string contentTypeOf(const std::string& name)
{
    const size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "xml")
        return "application/xml";
    if (ext == "pdf")
        return "application/pdf";
    if (ext == "zip")
        return "application/zip";
    if (ext == "csv")
        return "text/csv";
    if (ext == "txt")
        return "text/plain";
    return "application/octet-stream";
}

std::string textPart(const std::string& type, const std::string& body)
{
    return "Content-Type: " + type + "; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" + base64(body, 76);
}

std::string attachmentPart(const MailAttachment& a)
{
    const std::string name = cleanFileName(a.name);
    std::string part = "Content-Type: " + contentTypeOf(name) + ";\r\n name=" + quotedOrEncoded(name) + "\r\n";
    part += "Content-Transfer-Encoding: base64\r\n";
    // The same test as in quotedOrEncoded: a plain name is quoted, another one takes the filename*
    // form with its charset.
    if (printableAscii(name))
        part += "Content-Disposition: attachment; filename=" + quotedOrEncoded(name) + "\r\n";
    else
        part += "Content-Disposition: attachment;\r\n filename*=UTF-8''" + percentEncoded(name) + "\r\n";
    return part + "\r\n" + base64(a.bytes, 76);
}

// Each part must end in CR LF, since a delimiter has to start a line. base64 with a line length
// ensures it, and an empty body still leaves the blank line after its headers. The '-' of the
// delimiters is not in the base64 alphabet, so encoded data cannot imitate one.
std::string multipart(const std::string& subtype, const std::string& boundary, const std::vector<std::string>& parts)
{
    std::string out = "Content-Type: multipart/" + subtype + "; boundary=\"" + boundary + "\"\r\n\r\n";
    for (const std::string& p : parts)
        out += "--" + boundary + "\r\n" + p;
    return out + "--" + boundary + "--\r\n";
}

std::string rfc5322Date(std::time_t t)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S %z", &tm);
    return buf;
}

std::string randomToken()
{
    std::random_device rd;
    std::mt19937_64 gen(rd());
    char buf[40];
    // 32 hex digits and the terminator fit in the 40 bytes.
    std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(gen()),
                  static_cast<unsigned long long>(gen()));
    return buf;
}

} // namespace

std::string base64(const std::string& bytes, size_t lineLength)
{
    std::string out;
    size_t column = 0;
    auto put = [&](char c) {
        out += c;
        // A line length of 0 turns folding off. 57 bytes make exactly 76 characters and one break;
        // column is then 0, so the end adds no second one.
        if (lineLength && ++column == lineLength) {
            out += "\r\n";
            column = 0;
        }
    };
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16)
                           | (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put(kAlphabet[(v >> 6) & 63]);
        put(kAlphabet[v & 63]);
    }
    // One or two bytes are left: "M" gives "TQ==" and "Ma" gives "TWE=".
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put(i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=');
        put('=');
    }
    if (lineLength && column)
        out += "\r\n";
    return out;
}

std::string encodedWords(const std::string& text)
{
    if (printableAscii(text))
        return text;
    // At most 39 bytes a word keeps each word (and the first one after a
    // header name) within a 78-character line; a
    // character is never split between two words.
    std::string out;
    size_t i = 0;
    // 39 bytes make 52 base64 characters, 64 with the markers and 73 after "Subject: ". Twenty "é"
    // are 40 bytes, so the first word takes 19 of them and the second the last one.
    while (i < text.size()) {
        size_t end = i;
        while (end < text.size()) {
            const size_t n = utf8Length(static_cast<unsigned char>(text[end]));
            if (end + n - i > 39)
                break;
            end += n;
        }
        if (end == i)
            end = std::min(text.size(), i + utf8Length(static_cast<unsigned char>(text[i])));
        if (!out.empty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + base64(text.substr(i, end - i)) + "?=";
        // A sequence cut short at the end of the text can leave end past its size; substr stops at
        // the last byte and the loop ends.
        i = end;
    }
    return out;
}

std::string buildMimeMessage(const MailMessage& m, const MimeOptions& options)
{
    // Checked here as well, because this function can be called without a transport.
    checkMessage(m);
    const std::string seed = options.boundarySeed.empty() ? randomToken() : options.boundarySeed;
    std::string head;
    head += "Date: " + rfc5322Date(options.date ? options.date : std::time(nullptr)) + "\r\n";
    head += "From: " + (m.fromName.empty() ? "" : quotedOrEncoded(m.fromName) + " ") + "<" + m.fromAddress + ">\r\n";
    if (!m.to.empty())
        head += "To: " + addressList(m.to) + "\r\n";
    if (!m.cc.empty())
        head += "Cc: " + addressList(m.cc) + "\r\n";
    if (!m.replyTo.empty())
        head += "Reply-To: " + addressList(m.replyTo) + "\r\n";
    head += "Subject: " + encodedWords(m.subject) + "\r\n";
    // The Message-ID takes the sender's domain, after the last '@'.
    const size_t at = m.fromAddress.rfind('@');
    head +=
        "Message-ID: <" + seed + "@" + (at == std::string::npos ? "localhost" : m.fromAddress.substr(at + 1)) + ">\r\n";
    head += "MIME-Version: 1.0\r\n";

    // The plain text goes first: readers show the last alternative they can handle.
    std::string body = m.text.empty() ? textPart("text/html", m.html)
                                      : multipart("alternative", "alt-" + seed,
                                                  {textPart("text/plain", m.text), textPart("text/html", m.html)});
    if (m.attachments.empty())
        return head + body;
    // The body starts with its own Content-Type line, so it can either continue the message's
    // headers directly or, here, become the first part of the mixed one.
    std::vector<std::string> parts{body};
    for (const MailAttachment& a : m.attachments)
        parts.push_back(attachmentPart(a));
    return head + multipart("mixed", "mix-" + seed, parts);
}

} // namespace qvmail
