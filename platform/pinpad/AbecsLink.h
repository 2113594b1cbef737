#pragma once
// One command at a time to the pin pad on a serial port, and its answer:
// the packet is sent until the pin pad acknowledges it (NAK or silence: sent
// again, three times in all), then the answer is awaited, acknowledged, or
// refused with NAK when its check code fails (the pin pad sends it again,
// three times in all). A pin pad that does not answer in time gets CAN.
// Waits keep the event loop running.
#include "platform/pinpad/AbecsProtocol.h"
#include "platform/pinpad/PinPad.h"

#include <QSerialPort>

#include <functional>

namespace qvpinpad {

// The time-outs and retries of the link.
struct AbecsTempos {
    int ackMs = 2000; // for ACK or NAK after a packet
    int respostaMs = 10000; // for the answer after ACK
    int tentativas = 3; // packets sent, or answers refused, before giving up
};

class AbecsLink {
public:
    AbecsTempos tempos;
    // Each packet's data as it goes (">") and comes ("<"), for the log.
    std::function<void(char sentido, const QByteArray& dados)> registrar;

    // Opens the port (19200 bit/s, 8 data bits, no parity, 1 stop bit, no
    // flow control); false when it cannot.
    bool abrir(const QString& porta);
    void fechar();
    bool aberto() const { return porta_.isOpen(); }
    QString erroDaPorta() const { return porta_.errorString(); }

    // Sends a command's data and returns the answer's data. Throws
    // PinPadTimeout when the pin pad never acknowledged the packet or gave
    // no answer in time, PinPadError when the line kept corrupting packets.
    QByteArray executar(const QByteArray& dados);

private:
    // The next control byte or packet, waiting at most `ms`.
    std::optional<abecs::Recebido> proximo(int ms);
    void enviarPacote(const QByteArray& dados);
    void enviarByte(char b);

    QSerialPort porta_;
    QByteArray buffer_;
};

} // namespace qvpinpad
