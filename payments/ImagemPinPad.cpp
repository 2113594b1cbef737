#include "payments/ImagemPinPad.h"

#include <QBuffer>

MidiaPinPad ImagemParaPinPad(const QImage& imagem, const qvpinpad::PinPadCapacidades& cap)
{
    QImage i = imagem.convertToFormat(QImage::Format_RGB32);
    // A picture larger than the display is refused by the pin pad.
    if (cap.DisplayGraphicRows > 0 && cap.DisplayGraphicCols > 0
        && (i.width() > cap.DisplayGraphicCols || i.height() > cap.DisplayGraphicRows))
        i = i.scaled(cap.DisplayGraphicCols, cap.DisplayGraphicRows, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    MidiaPinPad m;
    if (cap.MidiaJPG && !cap.MidiaPNG)
        m.tipo = qvpinpad::TipoMidia::JPG;
    QBuffer buffer(&m.dados);
    buffer.open(QIODevice::WriteOnly);
    i.save(&buffer, m.tipo == qvpinpad::TipoMidia::JPG ? "JPG" : "PNG");
    return m;
}
