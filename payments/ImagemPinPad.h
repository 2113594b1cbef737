#pragma once
// A picture as the pin pad takes it: no larger than its graphic display
// (scaled down, proportions kept) and in a media type it shows — PNG, or JPG
// for a pin pad that declares JPG and not PNG.
#include "platform/pinpad/PinPad.h"

#include <QImage>

struct MidiaPinPad {
    QByteArray dados;
    qvpinpad::TipoMidia tipo = qvpinpad::TipoMidia::PNG;
};

MidiaPinPad ImagemParaPinPad(const QImage& imagem, const qvpinpad::PinPadCapacidades& cap);
