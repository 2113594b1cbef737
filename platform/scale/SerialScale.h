#pragma once
// The checkout scale over QSerialPort. Ativar opens the port with the
// settings; LePeso sends the model's request and reads its answer while the
// event loop keeps running; with MonitorarBalanca, answers the scale sends on
// its own are reported too.
#include "platform/scale/Scale.h"
#include "platform/scale/ScaleFrames.h"

#include <QEventLoop>
#include <QObject>
#include <QSerialPort>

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

    QSerialPort porta_;
    std::optional<ScaleFrame> frame_;
    QByteArray recebido_;
    QEventLoop* espera_ = nullptr; // LePeso waiting for its answer
};
