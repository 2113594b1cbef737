#pragma once
// What each scale model is asked and how its answer reads: one small codec
// per protocol family. A model whose protocol is not known here has no
// codec: its scale is opened and configured, but it reports no reading.
#include "platform/scale/Scale.h"

#include <QByteArray>

#include <memory>
#include <optional>

// What a scale reports in place of a weight (all negative, as OnLePeso
// expects for an unstable or invalid weight).
namespace PesoBalanca {
constexpr double Instavel = -1; // still moving
constexpr double Negativo = -2; // below zero (tare taken off, empty platter)
constexpr double Sobrecarga = -3; // above the scale's capacity
constexpr double Invalido = -4; // an error of the scale, or a weight not in kg
} // namespace PesoBalanca

// One answer taken out of what arrived: the weight in kg (or one of the
// negative codes above) and the answer's bytes.
struct LeituraBalanca {
    double peso = 0;
    QByteArray resposta;
};

class ScaleFrameCodec {
public:
    virtual ~ScaleFrameCodec() = default;
    // The bytes that ask the scale for one reading.
    virtual QByteArray pedido() const = 0;
    // Takes the first complete answer out of the front of `recebido`: bytes
    // that cannot belong to an answer and answers that do not read are
    // dropped; an answer still arriving stays in `recebido` for the next
    // read. Nothing when no complete answer is there yet.
    virtual std::optional<LeituraBalanca> extrair(QByteArray& recebido) const = 0;
    // Bytes sent once when the scale is switched on, to tell apart two
    // scales of one model by whether they answer (empty: none);
    // sondaRespondida is called when something answered within kSondaMs.
    virtual QByteArray sonda() const { return {}; }
    virtual void sondaRespondida() {}
    static constexpr int kSondaMs = 500;
};

// The codec of a model; null when the model's protocol is not known.
std::unique_ptr<ScaleFrameCodec> CodecDaBalanca(ModeloBalanca modelo);
