#pragma once
// The blocking HTTP client of the LAN file protocol, the maker's services
// and the card agent: one request at a time, waited for in a local event
// loop so the window keeps painting (user input waits until the answer is
// in). Every request carries the fixed headers below; the time-outs are per
// client and may be changed per call.
//
//   auto http = CriaHTTP();
//   http->setTimeouts(500);
//   const HttpResponse r = http->postForm(url, requestLine);
//   if (r.ok) ... r.body ...
#include "core/HttpAnswerWatch.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class QIODevice;

struct HttpResponse {
    bool ok = false; // connected, answered within the time-outs, HTTP status below 400
    int status = 0; // HTTP status code; 0 when there was no answer
    QByteArray body; // empty when the body went to a device
    QString error; // what went wrong, for logs (empty when ok)
};

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    static constexpr int kDefaultTimeoutMs = 5000;
    static inline const QString kAccept = QStringLiteral("text/html, */*");
    static inline const QString kContentType = QStringLiteral("application/x-www-form-urlencoded");
    static inline const QString kUserAgent =
        QStringLiteral("Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0");

    // Connecting must finish within connectMs; after that the answer may be
    // silent for at most readMs at a time.
    void setTimeouts(int connectMs, int readMs);
    void setTimeouts(int ms) { setTimeouts(ms, ms); }
    int connectTimeout() const { return connectMs_; }
    int readTimeout() const { return readMs_; }

    // Besides the time-outs, as the fiscal engine's TLS client: the whole
    // exchange ends at three times the longer time-out however the peer
    // trickles its bytes; an answer slower than minBytesPerSecond over a
    // whole read time-out (0: no such limit) or larger than maxBytes (0: no
    // cap) ends too; each as a time-out ("tempo esgotado ..."), downloads to
    // a device included.
    static constexpr int kMinBytesPerSecond = 16;
    static constexpr qint64 kMaxAnswerBytes = qint64(16) << 20;
    void setAnswerLimits(qint64 maxBytes, int minBytesPerSecond);
    qint64 maxAnswerBytes() const { return maxBytes_; }

    // Replaces (or adds) a header sent with every request of this client.
    void setHeader(const QByteArray& name, const QString& value);
    QString header(const QByteArray& name) const;
    // Redirects are followed unless switched off (never from HTTPS to HTTP).
    void setFollowRedirects(bool follow) { followRedirects_ = follow; }

    HttpResponse get(const QString& url);
    // GET whose body is written to `sink` as it arrives.
    HttpResponse get(const QString& url, QIODevice& sink);
    HttpResponse post(const QString& url, const QByteArray& body);

    // A request line as a form body: unchanged when it holds no "=",
    // otherwise the part after the first "=" is form-encoded (UTF-8 bytes).
    static QByteArray formBody(const QString& line);
    static QByteArray formEncode(const QByteArray& bytes);
    HttpResponse postForm(const QString& url, const QString& line) { return post(url, formBody(line)); }
    // GET of url + "?" + line (the line travels as the query).
    HttpResponse getQuery(const QString& url, const QString& line);
    HttpResponse getQuery(const QString& url, const QString& line, QIODevice& sink);
    // GET of url + "?" + query with the query's bytes on the wire as given,
    // not percent-encoded (the maker's JSON services take a JSON object
    // there, braces and quotes included). A query holding a blank, a control
    // character, "#" or a byte above 126 cannot travel in a request line and
    // is refused without connecting. http and https; redirects not followed.
    HttpResponse getVerbatim(const QString& url, const QByteArray& query);

    const QList<QPair<QByteArray, QString>>& headers() const { return headers_; }

private:
    HttpResponse send(const QByteArray& verb, const QString& url, const QByteArray& body, QIODevice* sink);

    // The limits of one exchange, from the time-outs and answer limits.
    HttpAnswerWatch::Limits answerLimits() const;

    int connectMs_ = kDefaultTimeoutMs;
    int readMs_ = kDefaultTimeoutMs;
    qint64 maxBytes_ = kMaxAnswerBytes;
    int minBytesPerSecond_ = kMinBytesPerSecond;
    bool followRedirects_ = true;
    QList<QPair<QByteArray, QString>> headers_;
};

// A new client with the fixed headers and 5000 ms time-outs.
std::unique_ptr<HttpClient> CriaHTTP();
