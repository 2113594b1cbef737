#pragma once
// The one-shot HTTP server through which the file server pulls the file of
// an upload from this workstation. It listens only while the upload waits
// for its answer (that wait is a local event loop, so the server is served
// on the GUI thread) and serves exactly one thing: the file registered by
// the upload, to the file server's address, once, within the upload's
// time. The request is a GET whose query is a DOWNLOAD request line naming
// that file in `arquivo` ("/" and "\" both separate). Anything else gets an
// empty answer.
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTimer>

class QTcpSocket;

class OneShotFileServer : public QObject {
    Q_OBJECT
public:
    explicit OneShotFileServer(QObject* parent = nullptr);
    ~OneShotFileServer() override;

    // Listens on `port` of every IPv4 interface for one GET of `origem` from
    // `peer`, for at most lifetimeMs; false (errorString()) when it cannot.
    bool activate(const QString& origem, const QHostAddress& peer, quint16 port, int lifetimeMs);
    // Stops listening and drops the connections that were not served.
    void stop();

    bool isListening() const { return server_.isListening(); }
    bool served() const { return served_; }
    quint16 port() const { return server_.serverPort(); }
    QString errorString() const { return server_.errorString(); }

    // One complete request of a connection: serves the registered file or
    // answers empty. Steps: the decoded query must hold "<qvd>", "</qvd>",
    // "<req>", "</req>"; `tpreq` DOWNLOAD; `arquivo` the registered file,
    // still there; the peer the registered address; nothing served yet.
    void IdHTTPServerCommandGet(QTcpSocket* connection, const QByteArray& head);

    // The query of a request target as text: percent-decoded, "+" a blank.
    static QString decodedQuery(const QByteArray& target);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* connection);
    void answerEmpty(QTcpSocket* connection);
    bool isRegistered(const QString& arquivo) const;

    QTcpServer server_;
    QTimer lifetime_;
    QString origem_;
    QHostAddress peer_;
    bool served_ = false;
    QHash<QTcpSocket*, QByteArray> pending_; // bytes of requests not yet complete
};
