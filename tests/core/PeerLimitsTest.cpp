// Peers that never finish: a trickling, endless or flooding server on
// 127.0.0.1 against the plain HTTP client (in memory, to a device, and the
// request written by hand) and the maker's line client. Each exchange ends
// by the client's own limits, reported as a time-out, however long the
// peer would go on.
#include "core/HttpClient.h"
#include "core/MakerLineService.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Once the client has spoken, writes `inicio`, then `pedaco` every
// `intervaloMs`, and closes after `duracaoMs` (long past any limit).
class PeerSemFim {
public:
    PeerSemFim(QByteArray inicio, QByteArray pedaco, int intervaloMs, int duracaoMs = 8000)
    {
        servidor_.listen(QHostAddress::LocalHost);
        QObject::connect(&servidor_, &QTcpServer::newConnection, [=, this] {
            QTcpSocket* s = servidor_.nextPendingConnection();
            auto* relogio = new QTimer(s);
            auto* decorrido = new QElapsedTimer;
            QObject::connect(s, &QObject::destroyed, [decorrido] { delete decorrido; });
            QObject::connect(relogio, &QTimer::timeout, s, [=] {
                if (decorrido->elapsed() > duracaoMs) {
                    relogio->stop();
                    s->disconnectFromHost();
                    return;
                }
                if (s->bytesToWrite() < (4 << 20))
                    s->write(pedaco);
            });
            QObject::connect(s, &QTcpSocket::readyRead, s, [=] {
                s->readAll();
                if (relogio->isActive())
                    return;
                decorrido->start();
                s->write(inicio);
                relogio->start(intervaloMs);
            });
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/x").arg(servidor_.serverPort()); }
    quint16 porta() const { return servidor_.serverPort(); }

private:
    QTcpServer servidor_;
};

const QByteArray kCabecalho = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100000000\r\n\r\n";

TEST(PeerLimits, TheHttpClientEndsEveryWayThePeerDragsOn)
{
    struct Caso {
        const char* nome;
        QByteArray pedaco;
        int intervaloMs;
        qint64 maxBytes;
        const char* motivo;
    };
    const Caso casos[] = {
        // 5 bytes a second: the read time-out never fires, the least speed does.
        {"trickle", "x", 200, HttpClient::kMaxAnswerBytes, "menos de 16 bytes por segundo"},
        // Fast enough and silent never, but endless.
        {"endless", QByteArray(40, 'x'), 200, HttpClient::kMaxAnswerBytes, "prazo total"},
        // Far more than the cap, quickly.
        {"flood", QByteArray(256 << 10, 'x'), 5, 1 << 20, "resposta maior que 1048576 bytes"},
    };
    for (const Caso& c : casos) {
        for (const char* via : {"memory", "device", "verbatim"}) {
            SCOPED_TRACE(std::string(c.nome) + " via " + via);
            PeerSemFim peer(kCabecalho, c.pedaco, c.intervaloMs);
            auto http = CriaHTTP();
            http->setTimeouts(500);
            http->setAnswerLimits(c.maxBytes, HttpClient::kMinBytesPerSecond);
            QBuffer destino;
            destino.open(QIODevice::WriteOnly);
            const std::string v = via;
            const HttpResponse r = v == "memory"   ? http->get(peer.url())
                                   : v == "device" ? http->get(peer.url(), destino)
                                                   : http->getVerbatim(peer.url(), "{}");
            EXPECT_FALSE(r.ok);
            // Under a heavy load the silence time-out may come first: a
            // time-out either way, never the peer's end nor an answer.
            EXPECT_TRUE(r.error.startsWith(QStringLiteral("tempo esgotado"))) << r.error.toStdString();
            if (r.error != QStringLiteral("tempo esgotado")) {
                EXPECT_TRUE(r.error.contains(QLatin1String(c.motivo))) << r.error.toStdString();
            }
            EXPECT_LE(destino.size(), c.maxBytes + (256 << 10));
        }
    }
}

TEST(PeerLimits, TheLineClientGivesUpAnEndlessOrOversizedReply)
{
    const TemposServicoTCP salvos = TemposTCP();
    TemposTCP().pausaInicialMs = 10;
    TemposTCP().linhaMs = 200;
    TemposTCP().entreLeiturasMs = 5;
    TemposTCP().totalMs = 1500;
    TemposTCP().maxBytes = 1 << 20;
    struct Caso {
        const char* nome;
        QByteArray pedaco;
        int intervaloMs;
        const char* resposta;
    };
    const Caso casos[] = {
        {"a line every 20 ms, for ever", "<x>1</x>\r", 20, ""},
        {"lines far past the cap", QByteArray(64 << 10, 'x') + '\r', 1, ""},
        // The whole lines before it are the reply; the endless one stays
        // within the socket's buffer.
        {"one line that never ends", QByteArray(256 << 10, 'x'), 1, "<status>OK</status>"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        PeerSemFim peer("<status>OK</status>\r", c.pedaco, c.intervaloMs);
        Tfrmtcp tcp;
        ASSERT_TRUE(tcp.Conecta(QStringLiteral("127.0.0.1"), peer.porta()));
        tcp.EnviaLinha(QStringLiteral("<icmsret>1</icmsret>"));
        EXPECT_EQ(tcp.LerRespostaTCP(3), QString::fromLatin1(c.resposta));
        EXPECT_LE(tcp.IdTCPClient.bytesAvailable(), TemposTCP().maxBytes);
        tcp.Desconecta();
    }
    TemposTCP() = salvos;
}

} // namespace
