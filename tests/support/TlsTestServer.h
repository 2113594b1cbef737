#pragma once
// A small HTTPS (or plain HTTP) server for tests: listens on 127.0.0.1 on a
// free port, asks for a client certificate of the test CA, records every
// request and answers from a script (status, headers, body, delay) or from a
// handler. Fake peers such as the tax authority build on it.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qvtest {

struct TlsRecordedRequest {
    std::string method;
    std::string target; // path and query
    std::vector<std::pair<std::string, std::string>> headers; // in arrival order
    std::string body;
    std::string clientSubject; // one-line subject of the client certificate
    std::string peerAddress; // dotted IPv4 address the request came from

    // First value of a header (name compared without case); empty when absent.
    std::string header(const std::string& name) const;
    int headerCount(const std::string& name) const;
};

struct TlsScriptedReply {
    int status = 200;
    std::string reason = "OK";
    std::string body;
    std::string contentType = "application/soap+xml; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;
    int delayMs = 0; // wait before answering
    bool dropConnection = false; // close without answering
    int trickleMs = 0; // send the body one byte at a time, this far apart
};

// A reply with a status and body (and an optional delay).
inline TlsScriptedReply scriptedReply(int status, std::string body, int delayMs = 0)
{
    TlsScriptedReply r;
    r.status = status;
    r.body = std::move(body);
    r.delayMs = delayMs;
    return r;
}

// Percent-decoding of a query or form value ("+" is a blank).
std::string formDecode(const std::string& value);

struct TlsTestServerOptions {
    bool tls = true;
    std::string certPem; // default: the shared test server certificate
    std::string keyPem;
    std::string clientCaPem; // default: the shared test CA
    bool requireClientCertificate = true;
    int minProtocol = 0; // OpenSSL version constants; 0 = TLS 1.2
    int maxProtocol = 0; // 0 = newest
    std::string bindAddress = "127.0.0.1"; // any loopback address (127.0.0.0/8)
    int port = 0; // 0: a free port
};

// Options of a plain-HTTP server: no TLS, no client certificate.
inline TlsTestServerOptions plainHttpOptions()
{
    TlsTestServerOptions o;
    o.tls = false;
    o.requireClientCertificate = false;
    return o;
}

class TlsTestServer {
public:
    using Handler = std::function<TlsScriptedReply(const TlsRecordedRequest&)>;

    explicit TlsTestServer(TlsTestServerOptions options = {});
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    int port() const { return port_; }
    // "https://<bind address>:<port><path>" ("http://..." for a plain server).
    std::string url(const std::string& path = "/") const;
    std::string urlWithHost(const std::string& host, const std::string& path = "/") const;

    // Replies are used in order; when none is queued the handler answers, or
    // a plain 200 with an empty body.
    void enqueue(TlsScriptedReply reply);
    void setHandler(Handler handler);
    // While set, every connection is closed before the TLS handshake.
    void setRefuseHandshakes(bool refuse) { refuseHandshakes_ = refuse; }

    std::vector<TlsRecordedRequest> requests() const;
    // Waits until at least n requests arrived; false after timeoutMs.
    bool waitForRequests(size_t n, int timeoutMs = 20000) const;
    int handshakeFailures() const { return handshakeFailures_.load(); }
    std::string lastHandshakeError() const;
    // Negotiated protocol of the last request ("TLSv1.2", "TLSv1.3").
    std::string lastProtocol() const;

    void stop();

private:
    void acceptLoop();
    void serve(int fd, std::string peerAddress);
    TlsScriptedReply nextReply(const TlsRecordedRequest& request);

    TlsTestServerOptions options_;
    void* ctx_ = nullptr; // SSL_CTX*
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::thread> workers_;
    std::vector<int> openFds_;
    std::deque<TlsScriptedReply> script_;
    Handler handler_;
    std::vector<TlsRecordedRequest> requests_;
    std::atomic<int> handshakeFailures_{0};
    std::atomic<bool> refuseHandshakes_{false};
    std::string lastHandshakeError_;
    std::string lastProtocol_;
};

} // namespace qvtest
