// The photo capture screen on a camera of scripted frames and on a network
// camera that does not answer, and a picture file in its place: only a
// picture of this showing becomes "foto.jpg", in JPEG at the configured
// quality.
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "platform/camera/FakeCamera.h"
#include "products/QuadroImagem.h"
#include "products/ucaptura.h"
#include "tests/products/ProductFixture.h"
#include "tests/support/LoopbackListener.h"

#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <sys/socket.h>

namespace {

// The network camera test expects this notice twice, once for the capture and once for OK.
const QString kSemImagem =
    QStringLiteral("Não foi possível adquirir a imagem do dispositivo. Verifique a conexão ou configurações!");

// A small image of a single colour, so that one pixel is enough to tell which frame is on screen.
QImage quadro(QColor cor)
{
    QImage i(64, 48, QImage::Format_RGB32);
    i.fill(cor);
    return i;
}

// The camera factory is static and outlives a form. TearDown puts it back to empty, because the
// factories set here hold references to local variables of their test, and because the network
// test relies on no fake being installed.
class Captura : public qvtest::ProductEngines {
protected:
    void TearDown() override
    {
        Tfrmcaptura::setFabricaCamera({});
        ProductEngines::TearDown();
    }
    static QString foto() { return ProgramFolder::file(QStringLiteral("foto.jpg")); }
    // The bytes the screen is expected to write. They are compared whole, so this must encode as
    // the screen does: the same RGB888 conversion and the same quality.
    static QByteArray jpeg(const QImage& imagem, int qualidade)
    {
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        imagem.convertToFormat(QImage::Format_RGB888).save(&b, "JPEG", qualidade);
        return bytes;
    }
    // Empty when the file is missing, so a picture that was not saved shows up as a difference.
    static QByteArray conteudo(const QString& arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_P(Captura, ACameraPictureIsSavedAsJpegAtTheQuality)
{
    setPath("CAMERA_Compressao", 35);
    // The form lets its camera go once it stopped it: the stops are counted here.
    struct CameraContada : FakeCamera {
        int& paradas;
        CameraContada(QList<QImage> quadros, int& p) : FakeCamera(std::move(quadros)), paradas(p) {}
        void stop() override
        {
            FakeCamera::stop();
            ++paradas;
        }
    };
    int paradas = 0;
    Tfrmcaptura::setFabricaCamera([&paradas] {
        return std::make_unique<CameraContada>(QList<QImage>{quadro(Qt::red), quadro(Qt::blue)}, paradas);
    });
    // A picture left from an earlier showing. Opening the form must remove it, or it could be
    // taken for a new one.
    QFile velha(foto());
    ASSERT_TRUE(velha.open(QIODevice::WriteOnly));
    velha.write("de outra vez");
    velha.close();

    Tfrmcaptura f;
    f.FormActivate();
    EXPECT_FALSE(QFile::exists(foto())) << "only a picture of this showing is found";
    EXPECT_TRUE(f.Timer->isActive());
    EXPECT_EQ(f.Timer->interval(), 400);
    // Calling the handler directly takes each frame at a known moment, without waiting out the 400
    // ms.
    f.TimerTimer();
    EXPECT_TRUE(f.camera_ativa);
    // Holds the red frame. The next refresh brings blue to the live view, yet the file must
    // contain the red one.
    f.btcapturarClick();
    f.TimerTimer(); // the camera moves on; the still stays
    EXPECT_EQ(f.foto_camera->imagem().pixelColor(0, 0), QColor(Qt::blue));
    f.btokClick();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(conteudo(foto()), jpeg(quadro(Qt::red), 35));
    EXPECT_FALSE(f.Timer->isActive());
    EXPECT_EQ(paradas, 1);
}

TEST_P(Captura, ARefreshNeverOverlapsAnother)
{
    // A camera that takes a second to answer, waiting as a download does.
    int dentro = 0, maximo = 0;
    // dentro counts the calls now inside latestFrame and maximo the most there were at once.
    // relogioParado stays true only if the timer was found stopped on each entry.
    bool relogioParado = true;
    struct Lenta : FakeCamera {
        std::function<void()> espera;
        QImage latestFrame() override
        {
            espera();
            return FakeCamera::latestFrame();
        }
    };
    Tfrmcaptura f;
    Tfrmcaptura::setFabricaCamera([&] {
        auto c = std::make_unique<Lenta>();
        c->espera = [&] {
            maximo = std::max(maximo, ++dentro);
            relogioParado = relogioParado && !f.Timer->isActive();
            // This inner loop keeps handling events for a second. A timer of 400 ms left running
            // would fire during it and enter latestFrame again.
            QEventLoop loop;
            QTimer::singleShot(1000, &loop, &QEventLoop::quit);
            loop.exec();
            --dentro;
        };
        return c;
    });
    f.FormActivate();
    QEventLoop loop;
    // Long enough for a second refresh to begin: 400 ms, 1000 ms of waiting and another 400 ms
    // make 1800.
    QTimer::singleShot(2500, &loop, &QEventLoop::quit);
    loop.exec();
    // Exactly 1 also proves that the camera was asked at all.
    EXPECT_EQ(maximo, 1);
    EXPECT_TRUE(relogioParado);
    f.reject();
}

TEST_P(Captura, ANetworkCameraThatRefusesOrStallsGivesTheNoticeAndNoFile)
{
    // Listening briefly obtains a free port; once closed, a connection to it is refused.
    QTcpServer fechado;
    ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost));
    const quint16 porta = fechado.serverPort();
    fechado.close(); // nothing answers there
    std::atomic<int> conexoes{0};
    // Accepts the connection and reads the request but sends nothing back, so the download has to
    // be given up by the form. recv stops returning data when the other side closes, which ends
    // the loop.
    qvtest::LoopbackListener parada([&conexoes](int fd) {
        ++conexoes;
        char buf[512];
        while (::recv(fd, buf, sizeof buf, 0) > 0) {}
    });
    for (const QString& endereco : {QStringLiteral("http://127.0.0.1:%1/snapshot.jpg").arg(porta),
                                    QStringLiteral("http://127.0.0.1:%1/snapshot.jpg").arg(parada.port())}) {
        setPath("CAMERA_IP_Host", endereco);
        DialogResponderScope dialogs(respostas());
        Tfrmcaptura f;
        f.FormActivate();
        // Stopped so that the one refresh comes from the direct call below.
        f.Timer->stop();
        // Stays -1 if the shot did not run. With the stalled camera it fires after a second,
        // inside the wait of TimerTimer, and must find the timer stopped.
        int durante = -1;
        QTimer::singleShot(1000, [&] { durante = f.Timer->isActive() ? 1 : 0; });
        f.TimerTimer();
        EXPECT_FALSE(f.camera_ativa) << endereco.toStdString();
        f.btcapturarClick();
        f.btokClick();
        EXPECT_EQ(alertas(dialogs), (QStringList{kSemImagem, kSemImagem})) << endereco.toStdString();
        EXPECT_FALSE(QFile::exists(foto()));
        if (endereco.endsWith(QStringLiteral("%1/snapshot.jpg").arg(parada.port()))) {
            EXPECT_EQ(durante, 0) << "no refresh starts while one waits";
            // A single connection: neither the capture nor OK went back to the camera.
            EXPECT_EQ(conexoes.load(), 1);
        }
        f.reject();
    }
}

TEST_P(Captura, APictureFileStandsInForTheCamera)
{
    setPath("CAMERA_Compressao", 80);
    Tfrmcaptura::setFabricaCamera([] { return std::make_unique<FakeCamera>(); });
    // The extension is in capitals, which must not keep the file from being accepted.
    const QString png = ProgramFolder::file(QStringLiteral("produto.PNG"));
    ASSERT_TRUE(quadro(Qt::green).save(png, "PNG"));
    const QString estragado = ProgramFolder::file(QStringLiteral("estragado.png"));
    QFile e(estragado);
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    // Named as a picture but holding plain text, so it can be chosen but not decoded.
    e.write("nao e uma figura");
    e.close();

    Tfrmcaptura f;
    f.FormActivate();
    QString escolha = estragado;
    // escolha is captured by reference, so changing it changes the answer to the next file dialog.
    // Other dialogs go to the usual responder.
    DialogResponderScope dialogs([&](DialogRequest& r) {
        if (r.name == QLatin1String("AbreImagem"))
            r.answer = escolha;
        else
            respostas()(r);
    });
    // The unreadable file gives an alert and leaves capturou false, and the form can still take
    // the good file afterwards.
    f.btarquivoClick();
    EXPECT_FALSE(f.capturou);
    escolha = png;
    f.btarquivoClick();
    EXPECT_TRUE(f.capturou);
    EXPECT_TRUE(f.Timer->isActive()) << "the refresh goes on after the file";
    f.btokClick();
    EXPECT_EQ(alertas(dialogs), QStringList{QString::fromUtf8("A imagem não pode ser carregada !")});
    QImageReader leitor(foto());
    EXPECT_EQ(leitor.format(), "jpeg");
    // The PNG is encoded again as JPEG at quality 80, not copied under the new name.
    EXPECT_EQ(conteudo(foto()), jpeg(quadro(Qt::green), 80));
}

QV_INSTANTIATE_BOTH_ENGINES(Captura);

} // namespace
