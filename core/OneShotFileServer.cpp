/*
 * Hands one registered file to one peer over plain HTTP, then stops listening. activate()
 * normalises the path and peer, listens and starts the timer; bytes of accepted connections gather
 * in pending_ until a request head is complete, and IdHTTPServerCommandGet then sends the file or
 * an empty reply. Everything after activate() is driven by Qt signals, so the owning thread must
 * run an event loop. The timer, a new activate() and the destructor all end in stop().
 */
#include "core/OneShotFileServer.h"

#include "core/LanFileProtocol.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>

namespace {

// Requests are small; a head that grows past this is not one of ours.
constexpr qsizetype kMaxHead = qsizetype{64} * 1024;

QString normalised(QString path)
{
    // With backslashes turned first, cleanPath can resolve ".." the same way on each platform:
    // "C:\a\..\b.txt" and "C:/b.txt" both become "C:/b.txt". Letter case is kept, so it counts in
    // the comparison.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(path);
}

QHostAddress ipv4(const QHostAddress& a)
{
    bool ok = false;
    const quint32 v4 = a.toIPv4Address(&ok);
    return ok ? QHostAddress(v4) : a;
}

} // namespace

OneShotFileServer::OneShotFileServer(QObject* parent) : QObject(parent)
{
    lifetime_.setSingleShot(true);
    connect(&lifetime_, &QTimer::timeout, this, &OneShotFileServer::stop);
    connect(&server_, &QTcpServer::newConnection, this, &OneShotFileServer::onNewConnection);
}

OneShotFileServer::~OneShotFileServer() { stop(); }

bool OneShotFileServer::activate(const QString& origem, const QHostAddress& peer, quint16 port, int lifetimeMs)
{
    // A listening QTcpServer refuses a second listen(), and connections left from an earlier
    // upload must not be judged against the new file.
    stop();
    origem_ = normalised(origem);
    peer_ = ipv4(peer);
    served_ = false;
    if (!server_.listen(QHostAddress::AnyIPv4, port))
        return false;
    lifetime_.start(lifetimeMs);
    return true;
}

void OneShotFileServer::stop()
{
    lifetime_.stop();
    server_.close();
    // The map is emptied before the aborts because abort() can emit disconnected at once, and that
    // handler changes pending_. A connection already being answered is not in the map and is left
    // to finish.
    const auto connections = pending_.keys();
    pending_.clear();
    for (QTcpSocket* c : connections) {
        c->abort();
        c->deleteLater();
    }
}

void OneShotFileServer::onNewConnection()
{
    while (QTcpSocket* c = server_.nextPendingConnection()) {
        c->setParent(this);
        pending_.insert(c, {});
        connect(c, &QTcpSocket::readyRead, this, [this, c] { onReadyRead(c); });
        connect(c, &QTcpSocket::disconnected, this, [this, c] {
            pending_.remove(c);
            c->deleteLater();
        });
    }
}

void OneShotFileServer::onReadyRead(QTcpSocket* connection)
{
    auto it = pending_.find(connection);
    if (it == pending_.end()) {
        connection->readAll();
        return;
    }
    it->append(connection->readAll());
    // The whole buffer is searched, since the blank line may arrive split between two reads.
    const qsizetype end = it->indexOf("\r\n\r\n");
    if (end < 0) {
        if (it->size() > kMaxHead) {
            pending_.erase(it);
            connection->abort();
        }
        return;
    }
    const QByteArray head = it->left(end);
    // Erased before answering, so later bytes are discarded and a stop() does not cut the reply
    // off.
    pending_.erase(it);
    IdHTTPServerCommandGet(connection, head);
}

QString OneShotFileServer::decodedQuery(const QByteArray& target)
{
    const qsizetype q = target.indexOf('?');
    if (q < 0)
        return {};
    QByteArray query = target.mid(q + 1);
    // "+" is replaced before decoding, so an encoded plus survives: "a+b%2Bc" gives "a b+c".
    query.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(query));
}

bool OneShotFileServer::isRegistered(const QString& arquivo) const
{
    // Without the empty test, a missing name would match a server that has no file registered.
    return !origem_.isEmpty() && normalised(arquivo) == origem_;
}

void OneShotFileServer::IdHTTPServerCommandGet(QTcpSocket* connection, const QByteArray& head)
{
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const bool isGet = requestLine.size() == 3 && requestLine[0] == "GET";
    const QString pedido = isGet ? decodedQuery(requestLine[1]) : QString();
    const bool bemFormado = pedido.contains(QLatin1String("<qvd>")) && pedido.contains(QLatin1String("</qvd>"))
                            && pedido.contains(QLatin1String("<req>")) && pedido.contains(QLatin1String("</req>"));
    const QString arquivo = LerTag(QStringLiteral("arquivo"), pedido);
    const bool download = bemFormado && LerTag(QStringLiteral("tpreq"), pedido) == QLatin1String("DOWNLOAD");
    // served_ still matters after the listener closes, because connections accepted earlier may
    // yet send a request. A refusal leaves served_ and the listener as they were.
    if (!download || served_ || ipv4(connection->peerAddress()) != peer_ || !isRegistered(arquivo)) {
        answerEmpty(connection);
        return;
    }
    QFile file(origem_);
    if (!file.open(QIODevice::ReadOnly)) {
        answerEmpty(connection);
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    served_ = true;
    connection->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                      + QByteArray::number(bytes.size()) + "\r\nConnection: close\r\n\r\n");
    connection->write(bytes);
    // The connection finishes writing on its own; the listener stops now,
    // without waiting for it.
    connection->disconnectFromHost();
    lifetime_.stop();
    server_.close();
}

void OneShotFileServer::answerEmpty(QTcpSocket* connection)
{
    connection->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    connection->disconnectFromHost();
}

// Its meta-object code is built here rather than with the rest of the
// library's, so that a program using another of the library's objects does
// not link this network class, and Qt Network with it.
#include "moc_OneShotFileServer.cpp" // NOLINT(bugprone-suspicious-include): Qt's generated code
