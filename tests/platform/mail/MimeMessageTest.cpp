/*
 * Builds messages with buildMimeMessage and reads them back with the test parser, so the checks
 * are on what a receiver would see and not on the exact wire text. Line lengths are the exception
 * and are measured on the raw bytes. Fields that could smuggle in extra headers or recipients must
 * be refused, both by the builder and by the recording transport that other tests send to. The
 * last test takes encodedWords() alone.
 */
#include "platform/mail/MimeMessage.h"
#include "platform/mail/RecordingMailTransport.h"
#include "tests/support/FakeSmtpServer.h"

#include <gtest/gtest.h>

using namespace qvmail;

namespace {

// Sender name, subject and body all hold letters outside ASCII, so every test built on this sample
// goes through the encoding. It has neither attachments nor a plain text part; tests add those.
MailMessage sample()
{
    MailMessage m;
    m.fromAddress = "loja@exemplo.com.br";
    m.fromName = "Padaria São João";
    m.to = {"cliente@exemplo.com.br"};
    m.subject = "Relatório – São João";
    m.html = "<p>Olá</p>";
    return m;
}

} // namespace

TEST(MimeMessage, HeadersAndPartsReadBackIntact)
{
    MailMessage m = sample();
    m.subject = "Relatório – São João " + std::string(60, 'x') + " ção"; // long enough to take several words
    // The explicit 7 keeps the zero byte and what follows it in the attachment. The second file
    // name has accents and a space, so it needs encoding as well.
    m.attachments = {{"nota.xml", "<NFe/>"}, {"relatório ção.pdf", std::string("%PDF\0\x01\xff", 7)}};
    const std::string wire = buildMimeMessage(m, {1700000000, "fixo"});

    // Walks the message line by line: end is the CR, and end + 2 skips the CR LF. With a
    // 20-character line, start goes from 0 to 22. A last line without CR LF would make find() fail
    // the assertion. The limit of 78 leaves out the line ending.
    for (size_t start = 0, end; start < wire.size(); start = end + 2) {
        end = wire.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - start, 78u) << wire.substr(start, end - start);
    }
    const qvtest::ParsedMail mail = qvtest::parseMail(wire);
    EXPECT_EQ(mail.subject, m.subject);
    EXPECT_EQ(mail.from, "Padaria São João <loja@exemplo.com.br>");
    EXPECT_EQ(mail.to, "cliente@exemplo.com.br");
    EXPECT_EQ(mail.header("MIME-Version"), "1.0");
    // The HTML body comes first and the attachments follow in the order they were given.
    ASSERT_EQ(mail.parts.size(), 3u);
    EXPECT_EQ(mail.parts[0].contentType, "text/html; charset=UTF-8");
    EXPECT_EQ(mail.parts[0].body, "<p>Olá</p>");
    EXPECT_EQ(mail.parts[1].fileName, "nota.xml");
    EXPECT_EQ(mail.parts[1].body, "<NFe/>");
    EXPECT_EQ(mail.parts[2].fileName, "relatório ção.pdf");
    EXPECT_EQ(mail.parts[2].body, std::string("%PDF\0\x01\xff", 7));
}

TEST(MimeMessage, WithoutAttachmentsTheMessageIsOnePart)
{
    const qvtest::ParsedMail mail = qvtest::parseMail(buildMimeMessage(sample()));
    EXPECT_EQ(mail.contentType, "text/html; charset=UTF-8");
    ASSERT_EQ(mail.parts.size(), 1u);
    EXPECT_EQ(mail.parts[0].body, "<p>Olá</p>");
}

TEST(MimeMessage, APlainAlternativeMakesTwoTextParts)
{
    MailMessage m = sample();
    m.text = "Olá";
    const qvtest::ParsedMail mail = qvtest::parseMail(buildMimeMessage(m));
    // Calling rfind with position 0 tests only the start of the string, since the boundary
    // parameter follows the type.
    EXPECT_EQ(mail.contentType.rfind("multipart/alternative", 0), 0u);
    ASSERT_EQ(mail.parts.size(), 2u);
    // The plain text has to come before the HTML: mail readers take the last alternative they can
    // show.
    EXPECT_EQ(mail.parts[0].body, "Olá");
    EXPECT_EQ(mail.parts[1].body, "<p>Olá</p>");
}

TEST(MimeMessage, LineBreaksInAddressesOrSubjectAreRefused)
{
    struct Case {
        const char* name;
        void (*spoil)(MailMessage&);
    };
    // Each case spoils one field of a valid message, so the throw has a single cause. CR and LF
    // are tried alone as well as together, and the angle brackets would close the address and open
    // a second one.
    const Case cases[] = {
        {"subject", [](MailMessage& m) { m.subject = "Oi\r\nBcc: x@y"; }},
        {"subject LF", [](MailMessage& m) { m.subject = "Oi\nBcc: x@y"; }},
        {"recipient", [](MailMessage& m) { m.to = {"a@b\r\nRCPT TO:<c@d>"}; }},
        {"copy", [](MailMessage& m) { m.cc = {"a@b\n"}; }},
        {"sender", [](MailMessage& m) { m.fromAddress = "a@b\r"; }},
        {"sender name", [](MailMessage& m) { m.fromName = "Loja\r\nX: y"; }},
        {"angle brackets", [](MailMessage& m) { m.to = {"a@b> <c@d"}; }},
        {"no recipient", [](MailMessage& m) { m.to.clear(); }},
        {"no sender", [](MailMessage& m) { m.fromAddress.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MailMessage m = sample();
        c.spoil(m);
        EXPECT_THROW(buildMimeMessage(m), MailError);
        RecordingMailTransport recorder;
        // The recorder must make the same checks as a real send and make them before it stores
        // anything; otherwise a test using it could pass with a message that could never go out.
        EXPECT_THROW(recorder.send({}, m), MailError);
        EXPECT_TRUE(recorder.sent.empty());
    }
}

TEST(MimeMessage, EncodedWordsNeverSplitACharacter)
{
    // Plain ASCII comes back as it is, even at 100 characters, which is longer than one encoded
    // word may be.
    const std::string text(100, 'a');
    EXPECT_EQ(encodedWords(text), text);
    // Forty letters of two bytes each make 80 bytes, too many for one encoded word. A cut at an
    // odd byte offset would fall inside a letter.
    std::string accented;
    for (int i = 0; i < 40; ++i)
        accented += "ç";
    const std::string words = encodedWords(accented);
    EXPECT_EQ(qvtest::decodeEncodedWords(words), accented);
    // Words are joined by CR LF and a space, three characters, hence end + 3. The last word has no
    // separator, so end becomes the size and the next start lies past it, which ends the loop. 75
    // is the longest an encoded word may be.
    for (size_t start = 0, end; start < words.size(); start = end + 3) {
        end = words.find("\r\n ", start);
        if (end == std::string::npos)
            end = words.size();
        EXPECT_LE(end - start, 75u);
    }
}
