// The fiscal data module's pin pad: handing the device between the card
// client and the program, and the images the program shows on it.
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "payments/ImagemPinPad.h"
#include "payments/udmfiscal.h"
#include "pos/uprinc.h"

#include <QImage>
#include <QLabel>

#include <algorithm>

using namespace qvpinpad;

bool Tdmfiscal::PinPadConfigurado() const
{
    const PathSettings path(dm().dblocal);
    return !path.get(PathField::PINPAD_Porta).isEmpty() && path.get(PathField::pix_QRCode) == 1;
}

void Tdmfiscal::Ativar_Desativar_pinpad()
{
    if (QvTEFAPI1().Inicializado())
        QvTEFAPI1().DesInicializar();
    PinPad& pinpad = QvAbecsPinPad1();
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
    if (pinpad.GetPinPadCapabilities().DisplayGraphicRows > 0)
        LoadMediaNames();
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
    const PinPadCapacidades cap = QvAbecsPinPad1().GetPinPadCapabilities();
    // A shop without a logo gets a blank display, so that a QR code shown
    // before does not stay on it.
    if (logo.isNull()) {
        logo = QImage(std::max(cap.DisplayGraphicCols, 1), std::max(cap.DisplayGraphicRows, 1), QImage::Format_RGB32);
        logo.fill(Qt::white);
    }
    // The pin pad shows no BMP: the logo goes converted.
    const MidiaPinPad midia = ImagemParaPinPad(logo, cap);
    QvAbecsPinPad1().LoadMedia(QStringLiteral("logo_cabecalho.bmp"), midia.dados, midia.tipo);
    QvAbecsPinPad1().DSI(QStringLiteral("logo_cabecalho.bmp"));
}

void Tdmfiscal::Envia_qrcode_pin_pad(const QImage& qrcode)
{
    const PinPadCapacidades cap = QvAbecsPinPad1().GetPinPadCapabilities();
    const int lado = std::min(cap.DisplayGraphicRows, cap.DisplayGraphicCols) - 20;
    const QImage png =
        qrcode.convertToFormat(QImage::Format_RGB32).scaled(lado, lado, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    png.save(ProgramFolder::file(QStringLiteral("qrcode.png")), "PNG");
    const MidiaPinPad midia = ImagemParaPinPad(png, cap);
    QvAbecsPinPad1().LoadMedia(QStringLiteral("qrcode"), midia.dados, midia.tipo);
    LoadMediaNames();
    QvAbecsPinPad1().DSI(QStringLiteral("qrcode"));
}
