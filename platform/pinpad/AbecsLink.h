#pragma once
// One command at a time to the ABECS pin pad on a serial port, and its
// answer. The pin pad only ever answers:
// - a packet is sent and the pin pad acknowledges it (ACK) or asks for it
//   again (NAK: sent again, three times in all);
// - its answer follows; one whose check code fails is refused with NAK once
//   the line has been silent a moment (three bad answers in all), a good one
//   is taken and nothing is sent back;
// - CAN aborts what the pin pad is doing and it confirms with EOT (CAN again,
//   three times in all). The dialogue starts with CAN, and so does the next
//   command after an exchange that broke off.
// Waits keep the event loop running. The port is made when it is opened:
// the link may be made on one thread and used on another (the one that
// opens it, and only it).
#include "platform/pinpad/AbecsProtocol.h"
#include "platform/pinpad/PinPad.h"

#include <QSerialPort>

#include <functional>
#include <memory>

namespace qvpinpad {

// The time limits and retries of the link.
struct AbecsTempos {
    int ackMs = 2000; // for ACK or NAK after a packet, and for EOT after CAN
    int respostaMs = 10000; // for the answer's SYN after ACK
    int byteMs = 2000; // between two bytes of an answer
    int silencioMs = 500; // of silence before NAK for a bad answer
    int tentativas = 3; // packets sent, bad answers, CANs before giving up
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
    bool aberto() const { return porta_ && porta_->isOpen(); }

    // Sends a command's data and returns the answer's data. Throws
    // PinPadTimeout when the pin pad did not answer in time, PinPadError when
    // the exchange failed otherwise.
    QByteArray executar(const QByteArray& dados);
    // CAN until the pin pad confirms with EOT; throws as executar.
    void cancelar();

private:
    // The next byte from the line, waiting at most `ms`.
    std::optional<char> proximoByte(int ms);
    // Drops what arrives until the line has been silent for silencioMs.
    void esperarSilencio();
    void enviar(const QByteArray& bytes);
    QByteArray receberResposta(const QByteArray& nome);

    std::unique_ptr<QSerialPort> porta_;
    QByteArray buffer_;
    abecs::Receptor receptor_;
    bool cancelarAntes_ = true;
};

} // namespace qvpinpad
