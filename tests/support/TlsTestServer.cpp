/*
 * Runs a small HTTP/1.1 server, over TLS or plain TCP, that records requests and gives prepared
 * replies. The constructor sets up TLS, binds the socket and starts the accept loop, which gives
 * each connection its own thread. That thread does the handshake, reads one request, records it,
 * answers and closes. One mutex guards the script, handler, records, open descriptors and worker
 * list; its condition variable wakes waiting tests and delayed replies. stop() must end the accept
 * loop before it joins the workers.
 */
#include "tests/support/TlsTestServer.h"

#include "tests/support/TlsTestCertificates.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace qvtest {

namespace {

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Strips spaces and tabs at the front, and at the end also CR and LF.
std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Empties the calling thread's OpenSSL error queue and joins the entries, oldest first. An empty
// result means that no error was pending.
std::string opensslErrors()
{
    std::string text;
    while (unsigned long e = ERR_get_error()) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        if (!text.empty())
            text += "; ";
        text += buf;
    }
    return text;
}

// One connection, TLS or plain, with blocking reads bounded by a receive time-out.
class Connection {
public:
    // Takes over ssl, which is null for plain TCP, but not fd: serve() closes the descriptor
    // itself.
    Connection(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}
    ~Connection()
    {
        if (ssl_) {
            SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
    }
    int read(char* buf, int len)
    {
        // Both calls give 0 or less at the end of the stream, on an error and on a time-out, so
        // callers need a single test.
        return ssl_ ? SSL_read(ssl_, buf, len) : static_cast<int>(::recv(fd_, buf, len, 0));
    }
    bool writeAll(const std::string& data)
    {
        size_t done = 0;
        while (done < data.size()) {
            // A plain send may take only part of the data, so each round goes on from done.
            // MSG_NOSIGNAL makes a closed peer an error return instead of a signal.
            int n = ssl_ ? SSL_write(ssl_, data.data() + done, static_cast<int>(data.size() - done))
                         : static_cast<int>(::send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL));
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

private:
    int fd_;
    SSL* ssl_;
};

// Fills req from one request. Returns false when the connection ends or times out before the
// request is whole, or when the request line lacks its two spaces. The body's length comes from
// Content-Length, and without that header the body is empty.
bool readRequest(Connection& conn, TlsRecordedRequest& req)
{
    std::string data;
    char buf[8192];
    size_t headerEnd;
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        int n = conn.read(buf, sizeof buf);
        if (n <= 0)
            return false;
        data.append(buf, static_cast<size_t>(n));
        // Stops a client that never sends the blank line once more than 16 MiB (1 << 24 = 16777216
        // bytes) have piled up.
        if (data.size() > (1u << 24))
            return false;
    }
    std::string head = data.substr(0, headerEnd);
    // The last read may have gone past the blank line, so whatever follows its four bytes already
    // belongs to the body.
    std::string rest = data.substr(headerEnd + 4);
    size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    size_t sp1 = requestLine.find(' ');
    size_t sp2 = requestLine.find(' ', sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos)
        return false;
    // In "POST /a HTTP/1.1" the spaces are at 4 and 7, so the method is the first 4 characters and
    // the target the 2 from position 5.
    req.method = requestLine.substr(0, sp1);
    req.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    // With no header lines there is no line break in head, and starting at its end skips the loop.
    size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        size_t e = head.find("\r\n", pos);
        if (e == std::string::npos)
            e = head.size();
        std::string line = head.substr(pos, e - pos);
        size_t colon = line.find(':');
        if (colon != std::string::npos)
            req.headers.emplace_back(line.substr(0, colon), trim(line.substr(colon + 1)));
        pos = e + 2;
    }
    size_t length = 0;
    if (std::string cl = req.header("Content-Length"); !cl.empty())
        length = static_cast<size_t>(std::stoul(cl));
    while (rest.size() < length) {
        int n = conn.read(buf, sizeof buf);
        if (n <= 0)
            return false;
        rest.append(buf, static_cast<size_t>(n));
    }
    // Bytes beyond the announced length are dropped, as a connection serves a single request.
    req.body = rest.substr(0, length);
    return true;
}

} // namespace

// Undoes form encoding: "a+b%2Fc" becomes "a b/c". A percent sign without two hexadecimal digits
// after it is kept as it stands.
std::string formDecode(const std::string& value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '+')
            out += ' ';
        else if (value[i] == '%' && i + 2 < value.size() && std::isxdigit(static_cast<unsigned char>(value[i + 1]))
                 && std::isxdigit(static_cast<unsigned char>(value[i + 2]))) {
            out += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            out += value[i];
    }
    return out;
}

// Names are compared without regard to case and the first match wins. A missing header and an
// empty one both give an empty text; headerCount() tells them apart.
std::string TlsRecordedRequest::header(const std::string& name) const
{
    const std::string n = lower(name);
    for (const auto& [k, v] : headers)
        if (lower(k) == n)
            return v;
    return {};
}

int TlsRecordedRequest::headerCount(const std::string& name) const
{
    const std::string n = lower(name);
    return static_cast<int>(
        std::count_if(headers.begin(), headers.end(), [&](const auto& h) { return lower(h.first) == n; }));
}

TlsTestServer::TlsTestServer(TlsTestServerOptions options) : options_(std::move(options))
{
    // A client that drops the connection must not kill the test program.
    std::signal(SIGPIPE, SIG_IGN);
    if (options_.tls) {
        const auto& certs = TlsTestCertificates::shared();
        // The pair is replaced as a whole, so a key given without a certificate is ignored.
        if (options_.certPem.empty()) {
            options_.certPem = certs.server.certPem;
            options_.keyPem = certs.server.keyPem;
        }
        if (options_.clientCaPem.empty())
            options_.clientCaPem = certs.caPem;
        SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_set_min_proto_version(ctx, options_.minProtocol ? options_.minProtocol : TLS1_2_VERSION);
        if (options_.maxProtocol)
            SSL_CTX_set_max_proto_version(ctx, options_.maxProtocol);
        auto loadCert = [](const std::string& pem) {
            BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
            X509* x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
            BIO_free(bio);
            return x;
        };
        X509* cert = loadCert(options_.certPem);
        BIO* kbio = BIO_new_mem_buf(options_.keyPem.data(), static_cast<int>(options_.keyPem.size()));
        EVP_PKEY* key = PEM_read_bio_PrivateKey(kbio, nullptr, nullptr, nullptr);
        BIO_free(kbio);
        if (!cert || !key || SSL_CTX_use_certificate(ctx, cert) != 1 || SSL_CTX_use_PrivateKey(ctx, key) != 1)
            throw std::runtime_error("test server: bad certificate or key");
        X509_free(cert);
        EVP_PKEY_free(key);
        X509* ca = loadCert(options_.clientCaPem);
        // The store decides which client certificates verify, while the client CA list only tells
        // the client which issuers are accepted. Neither call takes over ca, hence the free below.
        X509_STORE_add_cert(SSL_CTX_get_cert_store(ctx), ca);
        SSL_CTX_add_client_CA(ctx, ca);
        X509_free(ca);
        // SSL_VERIFY_PEER alone would let a client without a certificate through; the second flag
        // makes that a failed handshake. With SSL_VERIFY_NONE no certificate is asked for.
        SSL_CTX_set_verify(ctx,
                           options_.requireClientCertificate ? SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT
                                                             : SSL_VERIFY_NONE,
                           nullptr);
        ctx_ = ctx;
    }

    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    if (::inet_pton(AF_INET, options_.bindAddress.c_str(), &addr.sin_addr) != 1)
        throw std::runtime_error("test server: bad address " + options_.bindAddress);
    addr.sin_port = htons(static_cast<uint16_t>(options_.port)); // 0: the system picks a free port
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(listenFd_, 16) != 0)
        throw std::runtime_error(std::string("test server: cannot listen: ") + std::strerror(errno));
    // The port is read back from the socket because port 0 in the options leaves the choice to the
    // system.
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, when the context, the socket and the port are ready for the threads to use
    // without a lock.
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

TlsTestServer::~TlsTestServer()
{
    // The workers use ctx_, so they must have ended before it is freed.
    stop();
    if (ctx_)
        SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

void TlsTestServer::stop()
{
    // Only the first call does the work, so the destructor may call this again after a test has
    // stopped the server.
    if (stopping_.exchange(true))
        return;
    {
        // Shutting the sockets down wakes workers blocked in a read, which could otherwise sit out
        // their receive time-out. The descriptors are not closed here, since each worker closes
        // its own.
        std::lock_guard<std::mutex> lock(mutex_);
        for (int fd : openFds_)
            ::shutdown(fd, SHUT_RDWR);
    }
    // The flag was set before the mutex was taken above, so a waiting thread either sees it in its
    // predicate or is already asleep and gets this wake-up.
    changed_.notify_all();
    // Once the accept loop has ended, workers_ can no longer grow.
    if (acceptThread_.joinable())
        acceptThread_.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapped out so that the joins run without the mutex: workers need it to finish, and
        // joining under it would deadlock.
        workers.swap(workers_);
    }
    for (auto& t : workers)
        t.join();
    // Closed only now, because the accept loop polls this descriptor until it ends.
    if (listenFd_ >= 0)
        ::close(listenFd_);
    listenFd_ = -1;
}

std::string TlsTestServer::url(const std::string& path) const { return urlWithHost(options_.bindAddress, path); }

// The host is only text in the URL and does not change where the server listens, so a test can use
// a name that the certificate does not carry.
std::string TlsTestServer::urlWithHost(const std::string& host, const std::string& path) const
{
    return std::string(options_.tls ? "https://" : "http://") + host + ":" + std::to_string(port_) + path;
}

void TlsTestServer::enqueue(TlsScriptedReply reply)
{
    std::lock_guard<std::mutex> lock(mutex_);
    script_.push_back(std::move(reply));
}

void TlsTestServer::setHandler(Handler handler)
{
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
}

// Returns a copy, because workers may add to the list while the caller looks at it.
std::vector<TlsRecordedRequest> TlsTestServer::requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

// Counts all requests recorded so far, not those since the call: with 2 already there, waiting for
// 2 returns at once. Returns false when the time runs out first.
bool TlsTestServer::waitForRequests(size_t n, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return requests_.size() >= n; });
}

std::string TlsTestServer::lastHandshakeError() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return lastHandshakeError_;
}

std::string TlsTestServer::lastProtocol() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return lastProtocol_;
}

void TlsTestServer::acceptLoop()
{
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        // stop() does not wake this poll, so the 50 ms limit bounds how long the loop takes to
        // notice the flag.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        sockaddr_in peer{};
        socklen_t peerLen = sizeof peer;
        int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &peerLen, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        char peerText[INET_ADDRSTRLEN] = "";
        ::inet_ntop(AF_INET, &peer.sin_addr, peerText, sizeof peerText);
        std::lock_guard<std::mutex> lock(mutex_);
        // Tested again under the mutex: stop() may have gone through openFds_ since the loop's own
        // test, and a socket added after that would not be shut down.
        if (stopping_) {
            ::close(fd);
            break;
        }
        openFds_.push_back(fd);
        workers_.emplace_back([this, fd, p = std::string(peerText)] { serve(fd, p); });
    }
}

// Queued replies go first, in order. When none is left the handler answers, and without a handler
// a default reply is sent.
TlsScriptedReply TlsTestServer::nextReply(const TlsRecordedRequest& request)
{
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!script_.empty()) {
            TlsScriptedReply r = std::move(script_.front());
            script_.pop_front();
            return r;
        }
        // Copied so that it runs without the mutex; a handler may then call the server's locking
        // methods, and a slow one does not hold up other connections.
        handler = handler_;
    }
    return handler ? handler(request) : TlsScriptedReply{};
}

// Carries one connection from handshake to close on its own thread. Failures are recorded for the
// tests to query rather than thrown.
void TlsTestServer::serve(int fd, std::string peerAddress)
{
    // Limits each receive, those of the handshake included, to 15 seconds, so that a silent client
    // cannot hold the thread for ever.
    timeval tv{15, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    SSL* ssl = nullptr;
    bool ok = true;
    std::string subject, protocol;
    // Decided before TLS begins: ssl stays null, so the connection closes without any alert.
    if (refuseHandshakes_) {
        ok = false;
        handshakeFailures_++;
        std::lock_guard<std::mutex> lock(mutex_);
        lastHandshakeError_ = "handshake refused by the test";
        changed_.notify_all();
    } else if (ctx_) {
        ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) != 1) {
            ok = false;
            handshakeFailures_++;
            std::lock_guard<std::mutex> lock(mutex_);
            lastHandshakeError_ = opensslErrors();
            changed_.notify_all();
        } else {
            protocol = SSL_get_version(ssl);
            // Null when the client sent no certificate, which leaves the subject empty. The call
            // returns a reference of its own, hence the free.
            if (X509* peer = SSL_get1_peer_certificate(ssl)) {
                char buf[512];
                X509_NAME_oneline(X509_get_subject_name(peer), buf, sizeof buf);
                subject = buf;
                X509_free(peer);
            }
        }
    }
    bool refused = !ok && ssl; // the handshake failed: OpenSSL sent its alert
    {
        // After a failed handshake the SSL object is withheld, because the destructor would call
        // SSL_shutdown on it; it is freed at the end of this block instead.
        Connection conn(fd, ok ? ssl : nullptr);
        TlsRecordedRequest req;
        // With TLS 1.3 a refused client certificate shows only at the first read.
        if (ok && readRequest(conn, req)) {
            req.clientSubject = subject;
            req.peerAddress = std::move(peerAddress);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Recorded before the reply is chosen, so waitForRequests() sees the request even
                // when its reply is delayed or dropped.
                requests_.push_back(req);
                lastProtocol_ = protocol;
            }
            changed_.notify_all();
            TlsScriptedReply reply = nextReply(req);
            if (reply.delayMs > 0) {
                std::unique_lock<std::mutex> lock(mutex_);
                // Waiting on the condition instead of sleeping lets stop() cut the delay short.
                // Wake-ups for other reasons only test the flag again.
                changed_.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [this] { return stopping_.load(); });
            }
            if (!reply.dropConnection && !stopping_) {
                std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
                if (!reply.contentType.empty())
                    out += "Content-Type: " + reply.contentType + "\r\n";
                for (const auto& [k, v] : reply.headers)
                    out += k + ": " + v + "\r\n";
                out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
                if (reply.trickleMs <= 0) {
                    conn.writeAll(out + reply.body);
                } else if (conn.writeAll(out)) {
                    // The body a byte at a time: never silent long enough for
                    // an inactivity time-out, never done either.
                    for (char c : reply.body) {
                        if (!conn.writeAll(std::string(1, c)))
                            break;
                        // Taken after the write and released during the wait, so a slow trickle
                        // does not block the other connections.
                        std::unique_lock<std::mutex> lock(mutex_);
                        if (changed_.wait_for(lock, std::chrono::milliseconds(reply.trickleMs),
                                              [this] { return stopping_.load(); }))
                            break;
                    }
                }
            }
        } else if (ok && ssl) {
            std::lock_guard<std::mutex> lock(mutex_);
            // The queue belongs to this thread, so it speaks of this connection alone. Only a
            // pending error counts as a handshake failure; a malformed request line, for one,
            // leaves none.
            std::string err = opensslErrors();
            if (!err.empty()) {
                handshakeFailures_++;
                lastHandshakeError_ = err;
                refused = true;
            }
        }
        if (!ok && ssl)
            SSL_free(ssl);
    }
    // A refusal closes as a server does that means it: the alert, then the
    // end of its side, and what the client still sends is read and dropped,
    // so that no reset overtakes the alert on its way to the client.
    if (refused) {
        ::shutdown(fd, SHUT_WR);
        // Each wait for leftover data lasts two seconds at most, and stop() ends it sooner by
        // shutting the socket down.
        timeval espera{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &espera, sizeof espera);
        char resto[4096];
        while (!stopping_ && ::recv(fd, resto, sizeof resto, 0) > 0) {}
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Unlisted and closed under one lock, so stop() can never shut down a number that the system
    // has already given to another descriptor.
    openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
    ::close(fd);
}

} // namespace qvtest
