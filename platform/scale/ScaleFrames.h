#pragma once
// What each scale model is asked and how its answer reads. A model whose
// frames are not known here has no decoder: its scale is opened and
// configured, but it reports no reading.
#include "platform/scale/Scale.h"

#include <QByteArray>

#include <optional>

struct ScaleFrame {
    QByteArray pedido; // bytes that ask for a weight
    // The weight in an answer (negative: unstable); nothing while the answer
    // is incomplete or not understood.
    std::function<std::optional<double>(const QByteArray& resposta)> decodificar;
};

// The frame of a model; nothing when the model's frames are not known.
std::optional<ScaleFrame> FrameDaBalanca(ModeloBalanca modelo);
