#include "platform/scale/SerialScale.h"

#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <utility>

SerialScale::SerialScale()
{
    connect(&porta_, &QSerialPort::readyRead, this, [this] {
        if (sondando_ || (!settings.MonitorarBalanca && !espera_))
            return;
        if (lerResposta() && espera_) {
            *respondido_ = true;
            espera_->quit();
        }
    });
}

SerialScale::~SerialScale() { Desativar(); }

QSerialPort::DataBits SerialScale::dataBits(int data)
{
    switch (data) {
    case 5: return QSerialPort::Data5;
    case 6: return QSerialPort::Data6;
    case 7: return QSerialPort::Data7;
    default: return QSerialPort::Data8;
    }
}

QSerialPort::Parity SerialScale::parity(ParidadeBalanca p)
{
    switch (p) {
    case ParidadeBalanca::pOdd: return QSerialPort::OddParity;
    case ParidadeBalanca::pEven: return QSerialPort::EvenParity;
    case ParidadeBalanca::pMark: return QSerialPort::MarkParity;
    case ParidadeBalanca::pSpace: return QSerialPort::SpaceParity;
    case ParidadeBalanca::pNone: break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits SerialScale::stopBits(StopBitsBalanca s)
{
    // A serial line on Linux has no 1.5 stop bits of its own: the second stop
    // bit setting is what gives 1.5 with 5 data bits.
    return s == StopBitsBalanca::s1 ? QSerialPort::OneStop : QSerialPort::TwoStop;
}

QSerialPort::FlowControl SerialScale::flowControl(HandshakeBalanca h)
{
    switch (h) {
    case HandshakeBalanca::hsXON_XOFF: return QSerialPort::SoftwareControl;
    case HandshakeBalanca::hsRTS_CTS: return QSerialPort::HardwareControl;
    // DTR/DSR: the line is held ready (Ativar) and nothing is throttled.
    case HandshakeBalanca::hsDTR_DSR:
    case HandshakeBalanca::hsNenhum: break;
    }
    return QSerialPort::NoFlowControl;
}

bool SerialScale::Ativo() const { return porta_.isOpen(); }

void SerialScale::Ativar()
{
    Desativar();
    codec_ = CodecDaBalanca(settings.Modelo);
    porta_.setPortName(settings.Porta);
    // Each step named, so that the failure says which setting the port refused.
    const std::pair<const char*, std::function<bool()>> passos[] = {
        {"open", [this] { return porta_.open(QIODevice::ReadWrite); }},
        {"baud", [this] { return porta_.setBaudRate(settings.Baud); }},
        {"data bits", [this] { return porta_.setDataBits(dataBits(settings.Data)); }},
        {"parity", [this] { return porta_.setParity(parity(settings.Parity)); }},
        {"stop bits", [this] { return porta_.setStopBits(stopBits(settings.Stop)); }},
        {"handshake", [this] { return porta_.setFlowControl(flowControl(settings.HandShake)); }},
    };
    for (const auto& [passo, executar] : passos)
        if (!executar()) {
            const QString erro = porta_.errorString();
            porta_.close();
            throw ScaleError(
                QStringLiteral("%1 (%2): %3").arg(settings.Porta, QLatin1String(passo), erro).toStdString());
        }
    if (settings.HandShake == HandshakeBalanca::hsDTR_DSR)
        porta_.setDataTerminalReady(true);
    if (codec_)
        sondar();
}

void SerialScale::sondar()
{
    const QByteArray sonda = codec_->sonda();
    if (sonda.isEmpty())
        return;
    sondando_ = true;
    porta_.write(sonda);
    QEventLoop espera;
    QTimer limite;
    limite.setSingleShot(true);
    connect(&limite, &QTimer::timeout, &espera, &QEventLoop::quit);
    connect(&porta_, &QSerialPort::readyRead, &espera, &QEventLoop::quit);
    limite.start(ScaleFrameCodec::kSondaMs);
    if (porta_.bytesAvailable() == 0)
        espera.exec();
    sondando_ = false;
    // What answered the probe is no reading.
    if (!porta_.readAll().isEmpty())
        codec_->sondaRespondida();
}

void SerialScale::Desativar()
{
    if (porta_.isOpen())
        porta_.close();
    recebido_.clear();
}

bool SerialScale::lerResposta()
{
    recebido_ += porta_.readAll();
    if (!codec_) {
        recebido_.clear();
        return false;
    }
    bool leu = false;
    while (const std::optional<LeituraBalanca> leitura = codec_->extrair(recebido_)) {
        leu = true;
        if (OnLePeso)
            OnLePeso(leitura->peso, leitura->resposta);
    }
    return leu;
}

void SerialScale::LePeso(int timeoutMs)
{
    if (!porta_.isOpen())
        throw ScaleError("scale not active");
    // A timer that ticks while a reading waits (the wait keeps the event
    // loop running) must not start a second one over it.
    if (espera_)
        throw ScaleError("a reading is already waiting for its answer");
    // Ativar's probe is waiting (a timer that ticks in its wait): a request
    // now would be answered into the probe.
    if (sondando_)
        throw ScaleError("the scale is being probed");
    if (!codec_) {
        // A model whose protocol is not known: nothing to ask, nothing to read.
        porta_.readAll();
        return;
    }
    // What is left of an earlier answer belongs to no request of this one.
    porta_.readAll();
    recebido_.clear();
    porta_.write(codec_->pedido());
    QEventLoop espera;
    QTimer limite;
    limite.setSingleShot(true);
    bool respondeu = false;
    connect(&limite, &QTimer::timeout, &espera, &QEventLoop::quit);
    espera_ = &espera;
    respondido_ = &respondeu;
    limite.start(timeoutMs);
    espera.exec();
    espera_ = nullptr;
    respondido_ = nullptr;
    if (!respondeu)
        throw ScaleTimeout(QStringLiteral("%1: no answer in %2 ms").arg(settings.Porta).arg(timeoutMs).toStdString());
}

namespace {
ScaleFactory& fabrica()
{
    static ScaleFactory f;
    return f;
}
} // namespace

std::unique_ptr<Scale> CreateScale()
{
    if (fabrica())
        return fabrica()();
    return std::make_unique<SerialScale>();
}

void SetScaleFactory(ScaleFactory factory) { fabrica() = std::move(factory); }
