/*
 * Plays an SMTP server on loopback for tests of mail sending, and parses the mail it received. The
 * listener passes each connection to serve, which runs a command loop over an SmtpConnection,
 * plain or TLS, and stores a session record once the connection is done. Readers of the results go
 * through sessions(), which waits for running connections before it copies the list under the
 * mutex. parseMail works apart from the server: it takes a message text and breaks it into headers
 * and decoded parts.
 */
#include "tests/support/FakeSmtpServer.h"

#include "fiscal/base/SslEncoding.h"

#include "tests/support/TlsTestCertificates.h"
#include "tests/support/TlsServerContext.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/pem.h>
#include <openssl/ssl.h>

namespace qvtest {

namespace {

std::string upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string unbase64(const std::string& text) { return qvfiscal::Base64Decode(text); }

// One client connection, plain until startTls().
class SmtpConnection {
public:
    SmtpConnection(int fd) : fd_(fd) {}
    ~SmtpConnection()
    {
        if (ssl_) {
            SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
    }
    bool startTls(SSL_CTX* ctx)
    {
        ssl_ = SSL_new(ctx);
        SSL_set_fd(ssl_, fd_);
        // Drops plain bytes that came in the same read as the STARTTLS line, so they cannot be
        // taken for commands sent under TLS.
        buffer_.clear();
        return SSL_accept(ssl_) == 1;
    }
    bool tls() const { return ssl_ != nullptr; }
    bool send(const std::string& line)
    {
        const std::string data = line + "\r\n";
        size_t done = 0;
        // A send may take only part of the data, so the loop goes on from done. MSG_NOSIGNAL turns
        // a closed peer into an error return instead of a SIGPIPE.
        while (done < data.size()) {
            const int n = ssl_ ? SSL_write(ssl_, data.data() + done, static_cast<int>(data.size() - done))
                               : static_cast<int>(::send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL));
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    // Bytes after the first CR LF stay in buffer_ for the next call, so several commands or
    // message lines arriving in one read are handed out one at a time. A lone LF does not end a
    // line.
    bool readLine(std::string& line)
    {
        for (;;) {
            const size_t end = buffer_.find("\r\n");
            if (end != std::string::npos) {
                line = buffer_.substr(0, end);
                buffer_.erase(0, end + 2);
                return true;
            }
            char buf[8192];
            const int n = ssl_ ? SSL_read(ssl_, buf, sizeof buf) : static_cast<int>(::recv(fd_, buf, sizeof buf, 0));
            // Covers a closed connection, an error and the receive timeout set in serve. The size
            // limit, 67,108,864 bytes, ends a connection that keeps sending without a CR LF.
            if (n <= 0 || buffer_.size() > (1u << 26))
                return false;
            buffer_.append(buf, static_cast<size_t>(n));
        }
    }

private:
    int fd_;
    SSL* ssl_ = nullptr;
    std::string buffer_;
};

std::string between(const std::string& s, char open, char close)
{
    const size_t a = s.find(open);
    // The closing character is looked for only after the opening one: "MAIL FROM:<a@b>" gives
    // "a@b", and a line lacking either gives an empty string.
    const size_t b = s.find(close, a == std::string::npos ? 0 : a + 1);
    if (a == std::string::npos || b == std::string::npos)
        return {};
    return s.substr(a + 1, b - a - 1);
}

} // namespace

FakeSmtpOptions FakeSmtpOptions::withUnknownCa(SmtpLink link)
{
    FakeSmtpOptions o(link);
    o.certPem = TlsTestCertificates::shared().serverOtherCa.certPem;
    o.keyPem = TlsTestCertificates::shared().serverOtherCa.keyPem;
    return o;
}

FakeSmtpServer::FakeSmtpServer(FakeSmtpOptions options) : options_(std::move(options))
{
    if (options_.link != SmtpLink::Plain) {
        const auto& certs = TlsTestCertificates::shared();
        if (options_.certPem.empty()) {
            options_.certPem = certs.server.certPem;
            options_.keyPem = certs.server.keyPem;
        }
        ctx_ = newTlsServerContext(options_.certPem, options_.keyPem);
    }
    // Comes last because from here on serve may run, and it reads options_ and ctx_.
    listener_ = std::make_unique<LoopbackListener>([this](int fd) { serve(fd); });
}

FakeSmtpServer::~FakeSmtpServer()
{
    // The listener stops first, since a connection served after the free would call SSL_new on a
    // dead context.
    stop();
    if (ctx_)
        SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

void FakeSmtpServer::stop()
{
    if (listener_)
        listener_->stop();
}

std::vector<SmtpSession> FakeSmtpServer::sessions() const
{
    // A client that has returned has closed its connections; the sessions
    // are recorded as the server side of each one ends.
    listener_->waitIdle(10000);
    // Locked only after the wait: serve needs this mutex to store its session, so waiting with it
    // held would block the very connections waited for.
    std::lock_guard<std::mutex> lock(mutex_);
    return sessions_;
}

std::vector<std::string> FakeSmtpServer::messages() const
{
    std::vector<std::string> out;
    for (const SmtpSession& s : sessions())
        if (!s.message.empty())
            out.push_back(s.message);
    return out;
}

bool FakeSmtpServer::anyAuth() const
{
    // Attempts count, not successes: an AUTH refused for coming before STARTTLS is enough.
    for (const SmtpSession& s : sessions())
        if (s.authAttempts > 0)
            return true;
    return false;
}

void FakeSmtpServer::serve(int fd)
{
    // A client silent for 15 seconds makes the read fail, which ends the loop instead of holding
    // it forever.
    timeval tv{15, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    SmtpSession session;
    {
        SmtpConnection conn(fd);
        auto* ctx = static_cast<SSL_CTX*>(ctx_);
        // With implicit TLS the handshake precedes the greeting; the other links skip it here. A
        // failed handshake still leaves a session in the list, with no commands.
        bool ok = options_.link != SmtpLink::ImplicitTls || conn.startTls(ctx);
        if (ok)
            ok = conn.send("220 fake.smtp.test ESMTP servidor de teste");
        bool helo = false;
        std::string line;
        while (ok && conn.readLine(line)) {
            const std::string verb = upper(line.substr(0, line.find(' ')));
            // Credentials on the AUTH line are cut off: "AUTH PLAIN AGEAYg==" is kept as "AUTH
            // PLAIN", the search starting at 5, just past the first space. Lines read inside the
            // AUTH and DATA branches are not recorded as commands.
            session.commands.push_back(verb == "AUTH" ? line.substr(0, line.find(' ', 5)) : line);
            const bool tlsDone = conn.tls();
            const bool needsTls = options_.link == SmtpLink::StartTls && !tlsDone;
            if (verb == "EHLO" || verb == "HELO") {
                helo = true;
                conn.send("250-fake.smtp.test");
                if (options_.link == SmtpLink::StartTls && !tlsDone)
                    conn.send("250-STARTTLS");
                // Listed even while STARTTLS is still due, although AUTH is then refused, so a
                // client that logs in too early shows up in authAttempts.
                conn.send("250-AUTH " + options_.mechanisms);
                ok = conn.send("250 SIZE 52428800");
            } else if (verb == "STARTTLS" && options_.link == SmtpLink::StartTls && !tlsDone) {
                ok = conn.send("220 2.0.0 Pronto para TLS") && conn.startTls(ctx);
                // After the switch to TLS the client must greet again before MAIL is accepted.
                helo = false;
            } else if (verb == "AUTH") {
                session.authAttempts++;
                if (needsTls) {
                    ok = conn.send("530 5.7.0 Emita STARTTLS primeiro");
                    continue;
                }
                // "AUTH PLAIN AGEAYg==" gives mech "PLAIN" and initial "AGEAYg==". The length
                // check keeps substr from throwing on a bare "AUTH", which ends in the 504 reply.
                const std::string rest = line.size() > 5 ? line.substr(5) : "";
                const std::string mech = upper(rest.substr(0, rest.find(' ')));
                const std::string initial = rest.find(' ') == std::string::npos ? "" : rest.substr(rest.find(' ') + 1);
                std::string user, password;
                if (mech == "PLAIN") {
                    std::string data = initial;
                    if (data.empty() && !(conn.send("334 ") && conn.readLine(data)))
                        break;
                    const std::string plain = unbase64(data);
                    // The user lies between the two NULs and the password after the second:
                    // "AGEAYg==" decodes to NUL, a, NUL, b, so the NULs are at 0 and 2, the user
                    // is "a" and the password "b". With fewer than two NULs both stay empty.
                    const size_t a = plain.find('\0');
                    const size_t b = plain.find('\0', a + 1);
                    if (a != std::string::npos && b != std::string::npos) {
                        user = plain.substr(a + 1, b - a - 1);
                        password = plain.substr(b + 1);
                    }
                } else if (mech == "LOGIN") {
                    // An initial response takes the place of the user name line, leaving only the
                    // password to prompt for.
                    std::string u = initial, p;
                    if (u.empty() && !(conn.send("334 VXNlcm5hbWU6") && conn.readLine(u)))
                        break;
                    if (!(conn.send("334 UGFzc3dvcmQ6") && conn.readLine(p)))
                        break;
                    user = unbase64(u);
                    password = unbase64(p);
                } else {
                    ok = conn.send("504 5.5.4 Mecanismo nao suportado");
                    continue;
                }
                // The latest attempt decides: a wrong login after a good one takes the
                // authentication away.
                session.authenticated = user == options_.user && password == options_.password;
                ok = conn.send(session.authenticated ? "235 2.7.0 Autenticado" : kAuthRefusal);
            } else if (verb == "MAIL") {
                session.tls = tlsDone;
                if (!helo || needsTls)
                    ok = conn.send("530 5.7.0 Emita STARTTLS primeiro");
                else if (!session.authenticated)
                    ok = conn.send("530 5.7.0 Autenticacao necessaria");
                else {
                    session.mailFrom = between(line, '<', '>');
                    ok = conn.send("250 2.1.0 Ok");
                }
            } else if (verb == "RCPT") {
                const std::string to = between(line, '<', '>');
                // The address is lowered for the lookup, so refusedRecipients must hold lower-case
                // entries; the recorded recipients keep the client's spelling.
                if (options_.refusedRecipients.count(lower(to)))
                    ok = conn.send(kRecipientRefusal);
                else {
                    session.recipients.push_back(to);
                    ok = conn.send("250 2.1.5 Ok");
                }
            } else if (verb == "DATA") {
                if (session.mailFrom.empty() || session.recipients.empty()) {
                    ok = conn.send("503 5.5.1 Sequencia invalida");
                    continue;
                }
                if (!conn.send("354 Termine com <CR><LF>.<CR><LF>"))
                    break;
                std::string message, l;
                bool complete = false;
                while (conn.readLine(l)) {
                    if (l == ".") {
                        complete = true;
                        break;
                    }
                    // Undoes dot stuffing, so "..x" is stored as ".x", and puts back the CR LF
                    // that readLine removed.
                    message += (l.rfind("..", 0) == 0 ? l.substr(1) : l) + "\r\n";
                }
                // With dropInData the connection ends after the whole message was read, without a
                // reply; the session is stored, but not this message.
                if (!complete || options_.dropInData)
                    break;
                session.message = message;
                ok = conn.send("250 2.0.0 Ok: mensagem aceita");
            } else if (verb == "RSET") {
                // Only the sender and recipients are forgotten; greeting, login and an already
                // accepted message remain.
                session.mailFrom.clear();
                session.recipients.clear();
                ok = conn.send("250 2.0.0 Ok");
            } else if (verb == "NOOP") {
                ok = conn.send("250 2.0.0 Ok");
            } else if (verb == "QUIT") {
                conn.send("221 2.0.0 Tchau");
                break;
            } else {
                // STARTTLS also lands here when the link does not offer it or TLS is already on.
                ok = conn.send("502 5.5.2 Comando nao reconhecido");
            }
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    sessions_.push_back(std::move(session));
}

// ------------------------------------------------------------ reading back

std::string decodeEncodedWords(const std::string& text)
{
    // The charset is ignored, and only encoding B is decoded; other data is copied unchanged.
    // "=?UTF-8?B?QQ==?= =?UTF-8?B?Qg==?=" gives "AB", as the blank between the words is dropped.
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = text.find("=?", i);
        if (start == std::string::npos) {
            out += text.substr(i);
            break;
        }
        const size_t q1 = text.find('?', start + 2);
        const size_t q2 = q1 == std::string::npos ? q1 : text.find('?', q1 + 1);
        const size_t end = q2 == std::string::npos ? q2 : text.find("?=", q2 + 1);
        if (end == std::string::npos) {
            out += text.substr(i);
            break;
        }
        std::string between = text.substr(i, start - i);
        // Whitespace between two encoded words is not part of the text.
        if (between.find_first_not_of(" \t\r\n") != std::string::npos || i == 0)
            out += between;
        const std::string encoding = upper(text.substr(q1 + 1, q2 - q1 - 1));
        const std::string data = text.substr(q2 + 1, end - q2 - 1);
        out += encoding == "B" ? unbase64(data) : data;
        i = end + 2;
    }
    return out;
}

namespace {

std::string percentDecoded(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Needs two characters after the percent sign, so one nearer the end is copied as it is.
        // "a%20b" becomes "a b"; stoi throws when no hex digit follows.
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            out += s[i];
    }
    return out;
}

// Splits headers (unfolded) from the body.
void splitEntity(const std::string& entity, std::vector<std::pair<std::string, std::string>>& headers,
                 std::string& body)
{
    // Without a blank line the whole entity is taken as headers and the body is empty.
    size_t end = entity.find("\r\n\r\n");
    const std::string head = entity.substr(0, end);
    body = end == std::string::npos ? std::string() : entity.substr(end + 4);
    size_t pos = 0;
    while (pos < head.size()) {
        size_t e = head.find("\r\n", pos);
        if (e == std::string::npos)
            e = head.size();
        // A line starting with a blank or tab continues the previous header and keeps that blank:
        // "Subject: a" followed by " b" gives "a b". One space after the colon is removed, and
        // other lines without a colon are dropped.
        const std::string line = head.substr(pos, e - pos);
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !headers.empty())
            headers.back().second += line;
        else if (const size_t colon = line.find(':'); colon != std::string::npos)
            headers.emplace_back(line.substr(0, colon),
                                 line.substr(colon + 1 + (line.size() > colon + 1 && line[colon + 1] == ' ')));
        pos = e + 2;
    }
}

std::string headerOf(const std::vector<std::pair<std::string, std::string>>& headers, const std::string& name)
{
    for (const auto& [k, v] : headers)
        if (lower(k) == lower(name))
            return v;
    return {};
}

std::string parameter(const std::string& value, const std::string& name)
{
    const std::string l = lower(value);
    // Lowering keeps the length, so p is valid in value too and the result keeps its case. Only
    // the value is lowered, so callers must pass name in lower case.
    size_t p = l.find(name + "=");
    if (p == std::string::npos)
        return {};
    p += name.size() + 1;
    if (p < value.size() && value[p] == '"') {
        std::string out;
        for (size_t i = p + 1; i < value.size() && value[i] != '"'; ++i) {
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            out += value[i];
        }
        return out;
    }
    const size_t e = value.find(';', p);
    std::string v = value.substr(p, e == std::string::npos ? std::string::npos : e - p);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back())))
        v.pop_back();
    return v;
}

// Calls itself for each part of a multipart entity, so nested ones are flattened and only the
// leaves are added, in message order. A mail that is not multipart yields a single part.
void collectParts(const std::string& entity, std::vector<MailPart>& parts)
{
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    splitEntity(entity, headers, body);
    const std::string type = headerOf(headers, "Content-Type");
    if (lower(type).rfind("multipart/", 0) == 0) {
        const std::string boundary = "--" + parameter(type, "boundary");
        size_t pos = body.find(boundary);
        while (pos != std::string::npos) {
            size_t start = pos + boundary.size();
            if (body.compare(start, 2, "--") == 0)
                break;
            start += 2; // CR LF
            // The CR LF before a delimiter belongs to the delimiter, not to the part, so it is
            // left out of the part and skipped when pos moves on. A last part without a closing
            // delimiter is not collected.
            const size_t next = body.find("\r\n" + boundary, start);
            if (next == std::string::npos)
                break;
            collectParts(body.substr(start, next - start), parts);
            pos = next + 2;
        }
        return;
    }
    MailPart part;
    part.contentType = type;
    const std::string disposition = headerOf(headers, "Content-Disposition");
    // The extended form wins over the plain filename. Its value has the charset, two quotes and
    // the percent-encoded name, so "UTF-8''a%20b.xml" gives "a b.xml".
    if (std::string star = parameter(disposition, "filename*"); !star.empty())
        part.fileName = percentDecoded(star.substr(star.find("''") + 2));
    else
        part.fileName = decodeEncodedWords(parameter(disposition, "filename"));
    part.body = lower(headerOf(headers, "Content-Transfer-Encoding")) == "base64" ? unbase64(body) : body;
    parts.push_back(std::move(part));
}

} // namespace

std::string ParsedMail::header(const std::string& name) const { return headerOf(headers, name); }

ParsedMail parseMail(const std::string& message)
{
    ParsedMail mail;
    std::string body;
    splitEntity(message, mail.headers, body);
    mail.from = decodeEncodedWords(mail.header("From"));
    mail.to = mail.header("To");
    mail.subject = decodeEncodedWords(mail.header("Subject"));
    mail.contentType = mail.header("Content-Type");
    // Gets the whole message, not just body, because collectParts needs the top headers to find
    // the type and boundary.
    collectParts(message, mail.parts);
    return mail;
}

} // namespace qvtest
