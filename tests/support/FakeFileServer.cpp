/*
 * Plays a file server that keeps its files under one local folder and takes its orders as tagged
 * text over plain HTTP. handle() decodes and records a request, then answer() acts on it by its
 * tpreq. An UPLOAD reverses the roles: the server connects back to the machine that asked,
 * downloads the file from it and only then replies.
 */
#include "tests/support/FakeFileServer.h"

#include "tests/support/TestProgramFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qvtest {

namespace fs = std::filesystem;

namespace {

TlsTestServerOptions plainHttp(const std::string& address, int port)
{
    TlsTestServerOptions o = plainHttpOptions();
    o.bindAddress = address;
    o.port = port;
    return o;
}

std::string firstTag(const std::string& text, const std::string& name)
{
    const std::string open = "<" + name + ">", close = "</" + name + ">";
    const auto b = text.find(open);
    const auto e = text.find(close);
    // Both searches start at the beginning of the text, so a closing tag that comes before the
    // opening one gives an empty result instead of a negative length.
    if (b == std::string::npos || e == std::string::npos || e < b + open.size())
        return {};
    return text.substr(b + open.size(), e - b - open.size());
}

const std::string kOk = "<status>OK</status>";
const std::string kFalha = "<status>FALHA</status>";

} // namespace

std::string FakeFileRequest::tag(const std::string& name) const { return firstTag(text, name); }

// server_ is built from address_, not from the parameter, which has been moved from by then;
// address_ must therefore stay declared before server_. The handler keeps this, so the object must
// stay where it was built.
FakeFileServer::FakeFileServer(fs::path folder, std::string address, int port)
    : folder_(std::move(folder)), address_(std::move(address)), server_(plainHttp(address_, port))
{
    server_.setHandler([this](const TlsRecordedRequest& r) { return handle(r); });
}

std::string FakeFileServer::url() const { return "http://" + address_ + ":" + std::to_string(port()); }

// Maps a Windows folder to one under folder_: "C:\QV\XML" with "a.txt" becomes
// folder_/QV/XML/a.txt. An empty pasta means folder_ itself.
fs::path FakeFileServer::local(const std::string& pasta, const std::string& arquivo) const
{
    std::string p = pasta;
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.size() >= 2 && p[1] == ':')
        p.erase(0, 2);
    // Joining a path that starts with "/" would replace folder_ altogether, so leading slashes are
    // removed.
    while (!p.empty() && p.front() == '/')
        p.erase(0, 1);
    fs::path out = folder_ / p;
    return arquivo.empty() ? out : out / arquivo;
}

TlsScriptedReply FakeFileServer::reply(const std::string& inner, int delayMs)
{
    TlsScriptedReply r = scriptedReply(200, "<qvd><resp>" + inner + "</resp></qvd>", delayMs);
    r.contentType = "text/html; charset=utf-8";
    return r;
}

std::vector<FakeFileRequest> FakeFileServer::requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::string FakeFileServer::encode(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Bytes above 0x7F may be negative as char, which isalnum does not accept and which would
        // index hex wrongly. As unsigned, "ã" in UTF-8 becomes "%C3%A3".
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 0xF];
        }
    }
    return out;
}

std::string FakeFileServer::downloadTarget(const std::string& arquivo)
{
    return "/?"
           + encode("<qvd><req><tpreq>DOWNLOAD</tpreq><pasta></pasta><arquivo>" + arquivo + "</arquivo></req></qvd>");
}

// Makes one blocking GET from the local address given. Both addresses must be numeric IPv4, as
// inet_pton resolves no names. The connected flag separates a failed connection from an answer
// that could not be read, where status keeps its default.
FakeFetch FakeFileServer::fetch(const std::string& host, int port, const std::string& target, const std::string& from)
{
    FakeFetch got;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return got;
    // The limit of five seconds applies to each send or receive, not to the whole exchange.
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    // The local port stays 0, so the system picks a free one while the peer still sees the chosen
    // source address.
    sockaddr_in local{}, peer{};
    local.sin_family = peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<uint16_t>(port));
    if (::inet_pton(AF_INET, from.c_str(), &local.sin_addr) != 1
        || ::inet_pton(AF_INET, host.c_str(), &peer.sin_addr) != 1
        || ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0
        || ::connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
        ::close(fd);
        return got;
    }
    got.connected = true;
    const std::string request =
        "GET " + target + " HTTP/1.1\r\nHost: " + host + ":" + std::to_string(port) + "\r\nConnection: close\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string data;
    char buf[8192];
    for (;;) {
        // With "Connection: close" the end of the stream ends the answer. An error or a timeout
        // ends the loop too, and what has arrived by then is still parsed.
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    const auto headEnd = data.find("\r\n\r\n");
    if (data.rfind("HTTP/1.", 0) != 0 || headEnd == std::string::npos)
        return got;
    // Reads the number after the first space: "HTTP/1.1 200 OK" gives 200.
    got.status = static_cast<int>(std::strtol(data.c_str() + data.find(' ') + 1, nullptr, 10));
    got.body = data.substr(headEnd + 4);
    return got;
}

TlsScriptedReply FakeFileServer::handle(const TlsRecordedRequest& raw)
{
    FakeFileRequest r;
    r.method = raw.method;
    r.target = raw.target;
    r.peerAddress = raw.peerAddress;
    r.body = raw.body;
    for (const auto& [k, v] : raw.headers) {
        std::string name = k;
        // Names are stored in lower case so that lookups need not know how the client wrote them;
        // of two that differ only in case, the later value stays.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        r.headers[name] = v;
    }
    if (r.method == "GET") {
        const auto q = r.target.find('?');
        r.text = q == std::string::npos ? std::string() : formDecode(r.target.substr(q + 1));
    } else {
        // The form rule of the client: what follows the first "=" is encoded.
        const auto eq = r.body.find('=');
        r.text = eq == std::string::npos ? r.body : r.body.substr(0, eq + 1) + formDecode(r.body.substr(eq + 1));
    }
    {
        // The lock ends before answer() runs, because an UPLOAD may wait on the network and its
        // hooks may call requests(). The request is already listed by then.
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(r);
    }
    return answer(r);
}

TlsScriptedReply FakeFileServer::answer(const FakeFileRequest& r)
{
    const std::string tipo = r.tag("tpreq");
    const fs::path file = local(r.tag("pasta"), r.tag("arquivo"));
    // With an error code, the file checks report a missing or unreadable path as false instead of
    // throwing.
    std::error_code ec;
    if (r.method == "GET") {
        if (tipo != "DOWNLOAD" || !fs::is_regular_file(file, ec))
            return scriptedReply(404, "");
        TlsScriptedReply out = scriptedReply(200, readFile(file));
        out.contentType = "application/octet-stream";
        return out;
    }
    if (tipo == "ATIVO")
        return reply(kOk);
    if (tipo == "PATH")
        return reply(fs::is_directory(local(r.tag("pasta")), ec) ? kOk : kFalha);
    if (tipo == "RECTXT")
        return fs::is_regular_file(file, ec) ? reply(kOk + "<texto>" + readFile(file) + "</texto>") : reply(kFalha);
    if (tipo == "ENVIO") {
        writeFile(file, r.tag("texto"));
        return reply(kOk);
    }
    if (tipo == "UPLOAD") {
        if (beforeFetch)
            beforeFetch(r);
        // The file is asked of the address the request came from, at workstationPort, with origem
        // as its name. Binding to address_ makes the call come from this server's own address.
        const FakeFetch got = fetch(r.peerAddress, workstationPort, downloadTarget(r.tag("origem")), address_);
        if (afterFetch)
            afterFetch(r, got);
        // An empty body counts as a failure, so a file of zero bytes is answered with FALHA and
        // nothing is written. afterFetch has already run, whatever the result.
        if (got.status != 200 || got.body.empty())
            return reply(kFalha);
        writeFile(file, got.body);
        return reply(kOk);
    }
    // An unknown or missing tpreq ends here.
    return reply(kFalha);
}

} // namespace qvtest
