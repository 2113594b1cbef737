#pragma once
// A checkout scale on a serial port. The sales screens set the port and the
// model, switch it on (Ativar), ask for readings (LePeso) and receive each
// weight through OnLePeso: the weight in kg, negative when the scale reports
// an unstable or invalid weight, and the raw answer.
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

// The models, in the order of their settings code (0 = none).
enum class ModeloBalanca {
    balNenhum,
    balFilizola,
    balToledo,
    balToledo2090,
    balToledo2180,
    balUrano,
    balLucasTec,
    balMagna,
    balDigitron,
    balMagellan,
    balUranoPOP,
    balLider,
    balRinnert,
    balMuller,
    balSaturno,
    balAFTS,
    balGenerica,
    balLibratek,
};
constexpr int kModelosBalanca = 18;

enum class ParidadeBalanca { pNone, pOdd, pEven, pMark, pSpace };
enum class StopBitsBalanca { s1, s1eMeio, s2 };
enum class HandshakeBalanca { hsNenhum, hsXON_XOFF, hsRTS_CTS, hsDTR_DSR };

// The port could not be opened (Ativar), or the scale is not active.
class ScaleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The scale gave no answer that reads within LePeso's time-out.
class ScaleTimeout : public ScaleError {
public:
    using ScaleError::ScaleError;
};

struct ScaleSettings {
    QString Porta = QStringLiteral("COM1");
    ModeloBalanca Modelo = ModeloBalanca::balNenhum;
    int Intervalo = 800; // ms between readings while monitoring
    bool MonitorarBalanca = false;
    int Baud = 9600;
    int Data = 8; // data bits, 5 to 8
    ParidadeBalanca Parity = ParidadeBalanca::pNone;
    StopBitsBalanca Stop = StopBitsBalanca::s1;
    HandshakeBalanca HandShake = HandshakeBalanca::hsNenhum;
};

class Scale {
public:
    virtual ~Scale() = default;

    ScaleSettings settings;
    // Each reading: weight (negative: unstable or invalid) and raw answer.
    std::function<void(double peso, const QByteArray& resposta)> OnLePeso;

    virtual bool Ativo() const = 0;
    // Opens the port with the settings; throws ScaleError when it cannot.
    virtual void Ativar() = 0;
    virtual void Desativar() = 0;
    // Asks for one reading and waits at most `timeoutMs` for the answer,
    // which comes through OnLePeso. Throws ScaleError when inactive and
    // ScaleTimeout when no answer that reads came in time (a model whose
    // protocol is not known is never asked and reports nothing).
    virtual void LePeso(int timeoutMs) = 0;
};

// The scale the program creates (the serial one unless a test installed a
// factory).
std::unique_ptr<Scale> CreateScale();
using ScaleFactory = std::function<std::unique_ptr<Scale>()>;
// Null restores the serial scale.
void SetScaleFactory(ScaleFactory factory);
