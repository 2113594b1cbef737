// HttpClient::getVerbatim: a GET written by hand on a socket, because Qt's
// network access percent-encodes every brace and quote of a query.
#include "core/HttpClient.h"

#include <QEventLoop>
#include <QNetworkProxy>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// The query goes onto the request line as it is: a space or line break would end the target or the
// line early, and '#' would begin a fragment. Bytes from 0x7F up must come already
// percent-encoded; an empty query passes.
bool consultaAceita(const QByteArray& query)
{
    for (const char c : query) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || c == '#')
            return false;
    }
    return true;
}

// Reads an answer as far as it has come. True when it is complete (or the
// peer closed the connection after the headers); fills status and body.
class RespostaHttp {
public:
    // Each call parses again from all the bytes kept so far, so a header or chunk split between
    // two reads needs no special care.
    bool acrescenta(const QByteArray& bytes)
    {
        bruto_ += bytes;
        return completa(false);
    }

    // The peer closed: whatever came is the answer when the headers did.
    bool encerra() { return completa(true); }

    int status() const { return status_; }
    const QByteArray& corpo() const { return corpo_; }
    bool cabecalhoLido() const { return fimCabecalho_ >= 0; }

private:
    // The order of the cases matters: chunked framing wins over a Content-Length, and an answer
    // with neither ends only when the peer closes. With `fechou` set, a body cut short still
    // counts, with what came of it in corpo_.
    bool completa(bool fechou)
    {
        if (fimCabecalho_ < 0 && !leCabecalho())
            return false;
        const QByteArray resto = bruto_.mid(fimCabecalho_);
        if (chunked_)
            return leChunks(resto) || fechou;
        if (tamanho_ >= 0) {
            corpo_ = resto.left(tamanho_);
            return resto.size() >= tamanho_ || fechou;
        }
        corpo_ = resto;
        return fechou;
    }

    bool leCabecalho()
    {
        const qsizetype fim = bruto_.indexOf("\r\n\r\n");
        if (fim < 0)
            return false;
        const QList<QByteArray> linhas = bruto_.left(fim).split('\n');
        const QList<QByteArray> inicio = linhas.value(0).trimmed().split(' ');
        // "HTTP/1.1 200 OK" gives 200; a first line of another form gives 0, which getVerbatim
        // does not take as ok.
        status_ = inicio.size() >= 2 && inicio[0].startsWith("HTTP/") ? inicio[1].toInt() : 0;
        for (qsizetype i = 1; i < linhas.size(); ++i) {
            const QByteArray linha = linhas[i].trimmed();
            const qsizetype doisPontos = linha.indexOf(':');
            if (doisPontos < 0)
                continue;
            const QByteArray nome = linha.left(doisPontos).trimmed().toLower();
            const QByteArray valor = linha.mid(doisPontos + 1).trimmed();
            if (nome == "content-length")
                tamanho_ = valor.toLongLong();
            else if (nome == "transfer-encoding" && valor.toLower().contains("chunked"))
                chunked_ = true;
        }
        // Skips the four bytes of the blank line, giving the offset of the body's first byte; a
        // value from 0 up also marks the headers as read.
        fimCabecalho_ = fim + 4;
        return true;
    }

    // The body of a chunked answer; true once the last (empty) chunk came.
    bool leChunks(const QByteArray& dados)
    {
        corpo_.clear();
        qsizetype pos = 0;
        for (;;) {
            const qsizetype fimLinha = dados.indexOf("\r\n", pos);
            if (fimLinha < 0)
                return false;
            bool ok = false;
            // The size is hexadecimal and may carry an extension after ';': "1a;x" is 26 bytes.
            const qsizetype n = dados.mid(pos, fimLinha - pos).split(';').value(0).trimmed().toLongLong(&ok, 16);
            if (!ok)
                return true; // a broken answer ends here
            if (n == 0)
                return true;
            // The data and its closing line end must both be there. For "4\r\nWiki\r\n" fimLinha
            // is 1, so 9 bytes are needed and the next size line starts at 9.
            if (dados.size() < fimLinha + 2 + n + 2)
                return false;
            corpo_ += dados.mid(fimLinha + 2, n);
            pos = fimLinha + 2 + n + 2;
        }
    }

    QByteArray bruto_;
    qsizetype fimCabecalho_ = -1;
    qint64 tamanho_ = -1;
    bool chunked_ = false;
    int status_ = 0;
    QByteArray corpo_;
};

} // namespace

// Blocks the caller in a local event loop until the answer is complete, the peer closes, an error
// comes or a limit passes. Only scheme, host, port and path are taken from `url`; a query written
// in it gives way to `query`.
HttpResponse HttpClient::getVerbatim(const QString& url, const QByteArray& query)
{
    HttpResponse response;
    const QUrl target(url, QUrl::StrictMode);
    const QString esquema = target.scheme().toLower();
    const bool https = esquema == u"https";
    if (!target.isValid() || target.host().isEmpty() || (!https && esquema != u"http")) {
        response.error = QStringLiteral("endereço inválido");
        return response;
    }
    if (!consultaAceita(query)) {
        response.error = QStringLiteral("consulta inválida");
        return response;
    }

    const int porta = target.port(https ? 443 : 80);
    QByteArray caminho = target.path(QUrl::FullyEncoded).toLatin1();
    if (caminho.isEmpty())
        caminho = "/";
    QByteArray hostCabecalho = target.host(QUrl::FullyEncoded).toLatin1();
    if (target.port() > 0)
        hostCabecalho += ':' + QByteArray::number(porta);
    QByteArray pedido = "GET " + caminho + '?' + query + " HTTP/1.1\r\nHost: " + hostCabecalho + "\r\n";
    for (const auto& [nome, valor] : headers())
        if (nome.compare("Content-Type", Qt::CaseInsensitive) != 0)
            pedido += nome + ": " + valor.toUtf8() + "\r\n";
    // Asks the peer to close, which is what ends an answer without a length.
    pedido += "Connection: close\r\n\r\n";

    std::unique_ptr<QTcpSocket> socket;
    if (https)
        socket = std::make_unique<QSslSocket>();
    else
        socket = std::make_unique<QTcpSocket>();
    socket->setProxy(QNetworkProxy::NoProxy);

    QEventLoop loop;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool timedOut = false;
    bool completa = false;
    RespostaHttp resposta;
    // Over TLS this runs on `encrypted`, not `connected`, so the request leaves only after the
    // handshake. The watchdog then changes from the connect limit to the read limit, and later
    // writes and reads restart it: it measures silence, not the whole exchange.
    const auto enviar = [&] {
        watchdog.start(readTimeout());
        socket->write(pedido);
    };
    if (https)
        QObject::connect(static_cast<QSslSocket*>(socket.get()), &QSslSocket::encrypted, &loop, enviar);
    else
        QObject::connect(socket.get(), &QTcpSocket::connected, &loop, enviar);
    QObject::connect(socket.get(), &QTcpSocket::bytesWritten, &loop, [&] { watchdog.start(readTimeout()); });
    HttpAnswerWatch watch(answerLimits(), [&loop] { loop.quit(); });
    qint64 recebidos = 0;
    QObject::connect(socket.get(), &QTcpSocket::readyRead, &loop, [&] {
        watchdog.start(readTimeout());
        const QByteArray bytes = socket->readAll();
        watch.received(recebidos += bytes.size());
        if (!watch.failure().isEmpty())
            return;
        if (resposta.acrescenta(bytes)) {
            completa = true;
            loop.quit();
        }
    });
    QObject::connect(socket.get(), &QTcpSocket::disconnected, &loop, [&] {
        resposta.acrescenta(socket->readAll());
        completa = resposta.encerra();
        loop.quit();
    });
    QObject::connect(socket.get(), &QTcpSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError e) {
        // A close by the peer is a normal end here; for other errors the first message is kept.
        if (e == QAbstractSocket::RemoteHostClosedError) {
            resposta.acrescenta(socket->readAll());
            completa = resposta.encerra();
        } else if (response.error.isEmpty()) {
            response.error = socket->errorString();
        }
        loop.quit();
    });
    QObject::connect(&watchdog, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });

    watchdog.start(connectTimeout());
    watch.start();
    if (https)
        static_cast<QSslSocket*>(socket.get())->connectToHostEncrypted(target.host(), static_cast<quint16>(porta));
    else
        socket->connectToHost(target.host(), static_cast<quint16>(porta));
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    watchdog.stop();
    // abort() may emit `disconnected`, whose handler would run encerra() and change `completa`
    // after the outcome is settled, so the handlers are cut off first.
    socket->disconnect(&loop);
    socket->abort();

    response.status = resposta.status();
    response.body = resposta.corpo();
    // The watch's failure outranks the rest, and a complete answer clears a socket error noted on
    // the way.
    if (!watch.failure().isEmpty())
        response.error = watch.failure();
    else if (completa && resposta.cabecalhoLido())
        response.error.clear();
    else if (timedOut)
        response.error = QStringLiteral("tempo esgotado");
    else if (response.error.isEmpty())
        response.error = QStringLiteral("resposta incompleta");
    // A redirect (3xx) counts as ok and is not followed; a 404 keeps its body and gets the error
    // "HTTP 404".
    response.ok = response.error.isEmpty() && response.status > 0 && response.status < 400;
    if (!response.ok && response.error.isEmpty())
        response.error = QStringLiteral("HTTP %1").arg(response.status);
    return response;
}
