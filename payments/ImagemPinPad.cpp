/*
 * Converts a picture to bytes the pin pad accepts, and words the reason when it can show none.
 */
#include "payments/ImagemPinPad.h"

#include <QBuffer>

// A 400 x 200 picture on a 320 x 240 display becomes 320 x 160; a display size of zero skips the
// scaling.
MidiaPinPad ImagemParaPinPad(const QImage& imagem, const qvpinpad::PinPadCapacidades& cap)
{
    MidiaPinPad m;
    if (!cap.MidiaPNG && !cap.MidiaJPG)
        return m;
    // This format has no transparency, which JPG could not store either.
    QImage i = imagem.convertToFormat(QImage::Format_RGB32);
    // A picture larger than the display is refused by the pin pad.
    if (cap.DisplayGraphicRows > 0 && cap.DisplayGraphicCols > 0
        && (i.width() > cap.DisplayGraphicCols || i.height() > cap.DisplayGraphicRows))
        i = i.scaled(cap.DisplayGraphicCols, cap.DisplayGraphicRows, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // PNG is the default type, so it wins when both are declared.
    if (!cap.MidiaPNG)
        m.tipo = qvpinpad::TipoMidia::JPG;
    QBuffer buffer(&m.dados);
    buffer.open(QIODevice::WriteOnly);
    i.save(&buffer, m.tipo == qvpinpad::TipoMidia::JPG ? "JPG" : "PNG");
    return m;
}

QString PinPadSemImagem(const qvpinpad::PinPadCapacidades& cap)
{
    if (cap.DisplayGraphicRows <= 0 || cap.DisplayGraphicCols <= 0)
        return QString::fromUtf8("Pin pad sem visor gráfico");
    if (!cap.MidiaPNG && !cap.MidiaJPG && !cap.MidiaGIF)
        return QString::fromUtf8("Pin pad não exibe imagens (não declara nenhum tipo de mídia)");
    // GIF must be declared here, as the test before has returned otherwise.
    if (!cap.MidiaPNG && !cap.MidiaJPG)
        return QString::fromUtf8("Pin pad aceita só imagens GIF, que o programa não gera");
    return {};
}
