#pragma once
// A picture as the pin pad takes it: no larger than its graphic display
// (scaled down, proportions kept) and in a media type it declares — PNG, or
// JPG for a pin pad that declares JPG and not PNG. The program writes no GIF:
// a pin pad that takes GIF alone gets no picture.
#include "platform/pinpad/PinPad.h"

#include <QImage>

struct MidiaPinPad {
    QByteArray dados; // empty when the pin pad takes no type the program writes
    qvpinpad::TipoMidia tipo = qvpinpad::TipoMidia::PNG;
};

MidiaPinPad ImagemParaPinPad(const QImage& imagem, const qvpinpad::PinPadCapacidades& cap);

// Why the program shows no picture on this pin pad ("Pin pad sem visor
// gráfico"); empty when it can show one.
QString PinPadSemImagem(const qvpinpad::PinPadCapacidades& cap);
