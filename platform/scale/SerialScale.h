#pragma once
// The checkout scale over QSerialPort. Ativar opens the port with the
// settings; LePeso sends the model's request and reads its answer while the
// event loop keeps running, an answer split over several reads included;
// with MonitorarBalanca, answers the scale sends on its own are reported too.
// A model whose codec has a probe is probed once by Ativar.
#include "platform/scale/Scale.h"
#include "platform/scale/ScaleFrames.h"

#include <QEventLoop>
#include <QObject>
#include <QSerialPort>

#include <memory>

class SerialScale final : public QObject, public Scale {
    Q_OBJECT
public:
    SerialScale();
    ~SerialScale() override;

    bool Ativo() const override;
    void Ativar() override;
    void Desativar() override;
    void LePeso(int timeoutMs) override;

    // The port's settings as the serial layer takes them (what Ativar applies).
    static QSerialPort::DataBits dataBits(int data);
    static QSerialPort::Parity parity(ParidadeBalanca p);
    static QSerialPort::StopBits stopBits(StopBitsBalanca s);
    static QSerialPort::FlowControl flowControl(HandshakeBalanca h);

private:
    // Decodes what arrived; true when a reading was reported.
    bool lerResposta();
    // The codec's probe, when it has one: sent, and its answer awaited.
    void sondar();

    QSerialPort porta_;
    std::unique_ptr<ScaleFrameCodec> codec_;
    QByteArray recebido_;
    QEventLoop* espera_ = nullptr; // LePeso waiting for its answer
    bool* respondido_ = nullptr; // set when that answer came
    bool sondando_ = false; // Ativar waiting for the probe's answer
};
