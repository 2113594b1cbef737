// A shop's start with its pin pad on the standard's 19,200 bit/s line (the
// stand-in ABECS pin pad of the tests, paced to that speed) and a photo-like
// logo (320 x 240, as noisy as a photograph) in the program folder. The
// first start makes the program folder; the second one, with the pin pad
// set, puts the logo on the pin pad; the next ones start with the logo
// already there. Printed per start: the time until the sales window is made
// (the start-up block has run), the time until the pin pad shows the logo,
// and the bytes and commands the program sent the pin pad by then.
//   bench_inicio_pinpad [starts with the logo already there, default 3]
#include "app/ProgramStartup.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "tests/support/StandInPinPad.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <random>

namespace {

// A picture with a photograph's detail: a gradient under grain, so its PNG
// hardly compresses.
QImage LogoFotografico()
{
    QImage logo(320, 240, QImage::Format_RGB32);
    std::mt19937 acaso(2024);
    std::uniform_int_distribution<int> grao(-40, 40);
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x) {
            const auto canal = [&](int base) { return std::clamp(base + grao(acaso), 0, 255); };
            logo.setPixel(x, y, qRgb(canal(x * 255 / 320), canal(y * 255 / 240), canal(128)));
        }
    return logo;
}

// Runs the event loop until `pronto` holds or `limiteMs` passed.
bool Esperar(const std::function<bool()>& pronto, int limiteMs)
{
    QElapsedTimer t;
    t.start();
    while (!pronto() && t.elapsed() < limiteMs) {
        QEventLoop espera;
        QTimer::singleShot(1, &espera, &QEventLoop::quit);
        espera.exec();
    }
    return pronto();
}

struct Partida {
    qint64 janelaMs = 0; // the sales window made
    qint64 logoMs = -1; // the logo on the pin pad's display
    qint64 bytes = 0; // sent to the pin pad by then
    QStringList comandos;
};

Partida Iniciar(qvtest::StandInPinPad& pinpad)
{
    const qsizetype pacotes = pinpad.pacotes.size();
    const qsizetype exibicoes = pinpad.exibicoes.size();
    const qsizetype comandos = pinpad.comandos.size();
    Partida p;
    ProgramStartup inicio;
    QElapsedTimer t;
    t.start();
    if (!inicio.createForms())
        return p;
    p.janelaMs = t.elapsed();
    if (Esperar([&] { return pinpad.exibicoes.size() > exibicoes; }, 600'000))
        p.logoMs = t.elapsed();
    for (qsizetype i = pacotes; i < pinpad.pacotes.size(); ++i)
        p.bytes += pinpad.pacotes.at(i).size();
    for (qsizetype i = comandos; i < pinpad.comandos.size(); ++i)
        p.comandos << QString::fromLatin1(pinpad.comandos.at(i).left(3));
    return p;
}

void Imprimir(const char* qual, const Partida& p)
{
    QStringList resumo;
    for (qsizetype i = 0; i < p.comandos.size();) {
        qsizetype n = 1;
        while (i + n < p.comandos.size() && p.comandos.at(i + n) == p.comandos.at(i))
            ++n;
        resumo << (n > 1 ? QStringLiteral("%1 x%2").arg(p.comandos.at(i)).arg(n) : p.comandos.at(i));
        i += n;
    }
    std::printf("%-28s sales window %7lld ms   logo shown %7lld ms   %7lld bytes to the pin pad: %s\n", qual,
                static_cast<long long>(p.janelaMs), static_cast<long long>(p.logoMs), static_cast<long long>(p.bytes),
                qPrintable(resumo.join(QStringLiteral(", "))));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int vezes = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 3;
    QTemporaryDir pasta;
    ProgramFolder::set(pasta.path());
    clearProgramExitRequest();
    const DialogResponderScope dialogos;
    qvtest::StandInPinPad pinpad;
    pinpad.bitsPorSegundo = 19200;
    {
        ProgramStartup primeira;
        if (!primeira.createForms())
            return 1;
        PathSettings path(dm().dblocal);
        path.setValue(QStringLiteral("PINPAD_Porta"), pinpad.porta());
        path.setValue(QStringLiteral("pix_QRCode"), 1);
    }
    if (!LogoFotografico().save(ProgramFolder::file(QStringLiteral("logo_cabecalho.bmp")), "BMP"))
        return 1;
    std::printf("pin pad at %d bit/s, display %dx%d, logo 320x240 photo-like\n", pinpad.bitsPorSegundo, pinpad.colunas,
                pinpad.linhas);
    Imprimir("logo not on the pin pad", Iniciar(pinpad));
    for (const auto& [nome, midia] : pinpad.midias.asKeyValueRange())
        std::printf("  the pin pad holds %s: %lld bytes\n", nome.constData(),
                    static_cast<long long>(midia.dados.size()));
    for (int i = 0; i < vezes; ++i)
        Imprimir("logo already on the pin pad", Iniciar(pinpad));
    return 0;
}
