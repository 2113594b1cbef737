/*
 * Runs one HTTP request at a time, blocking the caller in a local event loop until it ends. The
 * get, post and getQuery calls all lead to send(), which creates a network manager per request, so
 * only the headers, time-outs, limits and redirect setting carry over between calls. In send() a
 * watchdog timer covers silence, while an HttpAnswerWatch covers total time, size and speed. Both
 * end the exchange by aborting the reply, whose finished signal quits the loop. Failures come back
 * in the response's error text.
 */
#include "core/HttpClient.h"

#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>

HttpClient::HttpClient()
{
    headers_ = {{"Accept", kAccept}, {"Content-Type", kContentType}, {"User-Agent", kUserAgent}};
}

HttpClient::~HttpClient() = default;

void HttpClient::setTimeouts(int connectMs, int readMs)
{
    connectMs_ = connectMs;
    readMs_ = readMs;
}

void HttpClient::setAnswerLimits(qint64 maxBytes, int minBytesPerSecond)
{
    maxBytes_ = maxBytes;
    minBytesPerSecond_ = minBytesPerSecond;
}

HttpAnswerWatch::Limits HttpClient::answerLimits() const
{
    // With time-outs of 500 ms to connect and 2000 ms to read, the whole exchange gets 6000 ms and
    // the speed is measured over windows of 2000 ms.
    return {3 * std::max(connectMs_, readMs_), readMs_, minBytesPerSecond_, maxBytes_};
}

void HttpClient::setHeader(const QByteArray& name, const QString& value)
{
    // Names are compared without letter case, so setting "content-type" replaces the constructor's
    // "Content-Type" instead of sending the header twice.
    for (auto& h : headers_)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = value;
            return;
        }
    headers_.append({name, value});
}

QString HttpClient::header(const QByteArray& name) const
{
    for (const auto& h : headers_)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

QByteArray HttpClient::formEncode(const QByteArray& bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        // Unsigned, because a negative char shifted right would index outside the hex table. The
        // UTF-8 bytes C3 A9 come out as "%C3%A9".
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '*' || c == '-'
            || c == '.' || c == '_') {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 0xF];
        }
    }
    return out;
}

QByteArray HttpClient::formBody(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    const qsizetype eq = bytes.indexOf('=');
    if (eq < 0)
        return bytes;
    // Only the first "=" stays bare: "a=b=c d" becomes "a=b%3Dc+d". The name before it is sent as
    // it is.
    return bytes.left(eq + 1) + formEncode(bytes.mid(eq + 1));
}

namespace {

QUrl withQuery(const QString& url, const QString& line)
{
    QUrl u(url);
    // The line is encoded as a whole, "=" and "&" included, so "a=b" travels as "a%3Db". Any query
    // already in the URL is replaced.
    u.setQuery(QString::fromLatin1(QUrl::toPercentEncoding(line)), QUrl::StrictMode);
    return u;
}

} // namespace

HttpResponse HttpClient::get(const QString& url) { return send("GET", url, {}, nullptr); }

HttpResponse HttpClient::get(const QString& url, QIODevice& sink) { return send("GET", url, {}, &sink); }

HttpResponse HttpClient::post(const QString& url, const QByteArray& body) { return send("POST", url, body, nullptr); }

HttpResponse HttpClient::getQuery(const QString& url, const QString& line)
{
    return send("GET", withQuery(url, line).toString(QUrl::FullyEncoded), {}, nullptr);
}

HttpResponse HttpClient::getQuery(const QString& url, const QString& line, QIODevice& sink)
{
    return send("GET", withQuery(url, line).toString(QUrl::FullyEncoded), {}, &sink);
}

HttpResponse HttpClient::send(const QByteArray& verb, const QString& url, const QByteArray& body, QIODevice* sink)
{
    HttpResponse response;
    const QUrl target(url, QUrl::StrictMode);
    // A malformed URL or one without a host is answered here with status 0, before any connection
    // is tried.
    if (!target.isValid() || target.host().isEmpty()) {
        response.error = QStringLiteral("endereço inválido: ") + url;
        return response;
    }

    QNetworkAccessManager manager;
    // Like the old client: straight to the peer, whatever the environment says.
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(target);
    for (const auto& [name, value] : headers_)
        request.setRawHeader(name, value.toUtf8());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, followRedirects_
                                                                       ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                                       : QNetworkRequest::ManualRedirectPolicy);

    QNetworkReply* reply = manager.sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool timedOut = false;
    bool sinkFailed = false;
    // Until the request is out the connect time-out runs; from then on every
    // sign of life restarts the read time-out.
    const auto alive = [&] { watchdog.start(readMs_); };
    QObject::connect(reply, &QNetworkReply::requestSent, &loop, alive);
    QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, alive);
    HttpAnswerWatch watch(answerLimits(), [reply] { reply->abort(); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, alive);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, alive);
    // The answer is taken as it arrives, counted against its limits: what
    // comes past them is dropped with the exchange.
    qint64 received = 0;
    const auto take = [&] {
        // An aborted reply may be closed already, and once a limit or the sink has failed nothing
        // more may be delivered.
        if (!reply->isOpen() || !watch.failure().isEmpty() || sinkFailed)
            return;
        const QByteArray chunk = reply->readAll();
        // Counted before it is stored, so the chunk that crosses the cap reaches neither the body
        // nor the sink.
        watch.received(received += chunk.size());
        if (!watch.failure().isEmpty())
            return;
        if (!sink) {
            response.body += chunk;
        } else if (sink->write(chunk) != chunk.size()) {
            sinkFailed = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QIODevice::readyRead, &loop, take);
    QObject::connect(&watchdog, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    watchdog.start(connectMs_);
    watch.start();
    // A reply that has already finished would never quit the loop, so the loop is entered only
    // while one is pending.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    watchdog.stop();

    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Collects bytes still unread when the reply finished. It can itself trip the cap or fail the
    // sink, so it has to run before the error is chosen.
    take();
    // Our own causes are tested first, because aborting also sets an error on the reply that would
    // hide the real reason.
    if (timedOut)
        response.error = QStringLiteral("tempo esgotado");
    else if (!watch.failure().isEmpty())
        response.error = watch.failure();
    else if (sinkFailed)
        response.error = QStringLiteral("erro ao gravar: ") + sink->errorString();
    else if (reply->error() != QNetworkReply::NoError)
        response.error = reply->errorString();
    // Status 0 means no answer came and is never ok. With redirects switched off, a 302 counts as
    // ok and is left to the caller.
    response.ok = response.error.isEmpty() && response.status > 0 && response.status < 400;
    if (!response.ok && response.error.isEmpty())
        response.error = QStringLiteral("HTTP %1").arg(response.status);
    delete reply;
    return response;
}

std::unique_ptr<HttpClient> CriaHTTP() { return std::make_unique<HttpClient>(); }
