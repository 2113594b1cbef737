// The fiscal data module's pin pad: handing the device between the card
// client and the program, and the images the program shows on it.
#include "core/DailyLog.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "payments/ImagemPinPad.h"
#include "payments/udmfiscal.h"
#include "pos/uprinc.h"

#include <QImage>
#include <QLabel>
#include <QRegularExpression>

#include <algorithm>

using namespace qvpinpad;

namespace {

// The logo's name on the pin pad says what it holds (NomeDeMidiaPeloConteudo).
constexpr char kLetraLogo = 'L';
// Pixels of the display left around a QR code.
constexpr int kMargemQRCode = 20;

// A logo this program put on the pin pad: a name of its logo's kind, or the
// name its file name gave it before ("logo_cabecalho.bmp").
bool EhLogoDoPrograma(const QString& nome)
{
    static const QRegularExpression peloConteudo(QStringLiteral("^L[0-9A-F]{7}$"));
    return peloConteudo.match(nome.toUpper()).hasMatch()
           || nome.compare(QLatin1String("LOGOCABE"), Qt::CaseInsensitive) == 0;
}

// On the pin pad's thread: the logo loaded unless the pin pad holds it
// already, older logos of the program deleted first (a pin pad's memory is
// small), then shown. What the daily log should say when it is not shown.
QString MostrarLogo(PinPad& pinpad, QImage logo)
{
    const PinPadCapacidades cap = pinpad.GetPinPadCapabilities();
    if (const QString sem = PinPadSemImagem(cap); !sem.isEmpty())
        return sem + QStringLiteral(": logo não enviado");
    // A shop without a logo gets a blank display, so that a QR code shown
    // before does not stay on it.
    if (logo.isNull()) {
        logo = QImage(cap.DisplayGraphicCols, cap.DisplayGraphicRows, QImage::Format_RGB32);
        logo.fill(Qt::white);
    }
    // The pin pad shows no BMP: the logo goes converted.
    const MidiaPinPad midia = ImagemParaPinPad(logo, cap);
    const QString nome = NomeDeMidiaPeloConteudo(kLetraLogo, midia.dados);
    const QStringList guardadas = pinpad.LMF();
    if (!guardadas.contains(nome, Qt::CaseInsensitive)) {
        QStringList velhas;
        for (const QString& g : guardadas)
            if (EhLogoDoPrograma(g))
                velhas << g;
        if (!velhas.isEmpty())
            pinpad.DMF(velhas);
        pinpad.LoadMedia(nome, midia.dados, midia.tipo);
    }
    pinpad.DSI(nome);
    return {};
}

// On the pin pad's thread: the QR code at a whole number of pixels per
// module (a fraction of one makes modules of unequal sizes, which a reader
// may not take), or why the display cannot hold it so.
std::optional<QString> MostrarQRCode(PinPad& pinpad, const QImage& qrcode, const QString& arquivo)
{
    const PinPadCapacidades cap = pinpad.GetPinPadCapabilities();
    if (const QString sem = PinPadSemImagem(cap); !sem.isEmpty())
        return sem;
    const int lado = std::min(cap.DisplayGraphicRows, cap.DisplayGraphicCols) - kMargemQRCode;
    const int modulos = std::max(qrcode.width(), qrcode.height());
    const int porModulo = modulos > 0 && lado > 0 ? lado / modulos : 0;
    if (porModulo < 1)
        return QStringLiteral("O visor do pin pad (%1 x %2 pixels) não comporta o QR code (%3 x %3 módulos com a "
                              "margem) a um pixel por módulo")
            .arg(cap.DisplayGraphicRows)
            .arg(cap.DisplayGraphicCols)
            .arg(modulos);
    const QImage png = qrcode.convertToFormat(QImage::Format_RGB32)
                           .scaled(qrcode.width() * porModulo, qrcode.height() * porModulo, Qt::IgnoreAspectRatio,
                                   Qt::FastTransformation);
    png.save(arquivo, "PNG");
    const MidiaPinPad midia = ImagemParaPinPad(png, cap);
    pinpad.LoadMedia(QStringLiteral("qrcode"), midia.dados, midia.tipo);
    (void)pinpad.LMF();
    pinpad.DSI(QStringLiteral("qrcode"));
    return std::nullopt;
}

} // namespace

void Tdmfiscal::DefinirPinPad(std::unique_ptr<PinPad> pinpad)
{
    pinpad_.reset(); // the old one lets its port go first
    pinpad_ = std::make_unique<PinPadWorker>(std::move(pinpad));
}

bool Tdmfiscal::PinPadConfigurado() const
{
    const PathSettings path(dm().dblocal);
    return !path.get(PathField::PINPAD_Porta).isEmpty() && path.get(PathField::pix_QRCode) == 1;
}

void Tdmfiscal::Ativar_Desativar_pinpad()
{
    if (QvTEFAPI1().Inicializado())
        QvTEFAPI1().DesInicializar();
    // The device changes hands now: a logo still loading gives way.
    pinpad_->InterromperCargas();
    PinPad& pinpad = *pinpad_;
    if (!pinpad.IsEnabled()) {
        PinPadConfiguracao& c = pinpad.Configuracao;
        c.LogFile = ProgramFolder::file(QStringLiteral("tef/logPinPad.Text"));
        c.LogLevel = 4;
        c.Port = PathSettings(dm().dblocal).get(PathField::PINPAD_Porta);
        c.MsgAlignCenter = true;
        c.MsgWordWrap = true;
    }
    pinpad.SetEnabled(!pinpad.IsEnabled());
    if (!pinpad.IsEnabled())
        return;
    // The capabilities, the media list and the logo follow on the pin pad's
    // thread.
    Envia_logo_pin_pad();
}

void Tdmfiscal::LoadMediaNames()
{
    // Nothing is done with the names: the listing only refreshes the device.
    (void)QvAbecsPinPad1().LMF();
}

void Tdmfiscal::Envia_logo_pin_pad()
{
    QImage logo;
    if (LogoCabecalho)
        logo = LogoCabecalho();
    else if (Tfrmprinc* principal = frmprinc())
        logo = principal->imagem_cabecalho->pixmap().toImage();
    // At start-up the sales window has not loaded its header yet: the file
    // it loads it from.
    if (logo.isNull())
        logo = QImage(ProgramFolder::file(QStringLiteral("logo_cabecalho.bmp")));
    auto aviso = std::make_shared<QString>();
    pinpad_->Enfileirar([logo, aviso](PinPad& p) { *aviso = MostrarLogo(p, logo); },
                        [aviso](const std::exception_ptr& erro) {
                            QString texto = *aviso;
                            if (erro) {
                                try {
                                    std::rethrow_exception(erro);
                                } catch (const PinPadInterrompido&) {
                                    return; // gave way to a QR code or to the card client
                                } catch (const std::exception& e) {
                                    texto = QString::fromUtf8(e.what());
                                }
                            }
                            if (!texto.isEmpty())
                                GravaLogDiario(QStringLiteral("PIN PAD: ") + texto);
                        },
                        true);
}

std::optional<QString> Tdmfiscal::Envia_qrcode_pin_pad(const QImage& qrcode)
{
    // The charge is waiting: a logo still loading gives way.
    pinpad_->InterromperCargas();
    const QString arquivo = ProgramFolder::file(QStringLiteral("qrcode.png"));
    std::optional<QString> motivo;
    pinpad_->Executar([&](PinPad& p) { motivo = MostrarQRCode(p, qrcode, arquivo); });
    return motivo;
}
