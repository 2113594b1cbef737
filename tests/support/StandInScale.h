#pragma once
// A checkout scale on a pseudo-terminal, answering as the published texts
// say each model answers: every request the program sends (ENQ by default;
// EOT for a Urano UDC, "S11" CR for a Magellan) is answered with the next
// scripted answer, written in the pieces the script gives, a few
// milliseconds apart (so the program reads them apart); an empty answer is
// silence, and with the script used up `respostaPadrao` answers (when set).
// An indicator in continuous output sends a frame on its own every few
// milliseconds (`transmitir`).
//   StandInScale balanca;
//   balanca.respostas = {{StandInScale::peso(1.25)}, {StandInScale::bytes("[01"), "250]"}, {}};
//   scale.settings.Porta = balanca.porta();
#include "tests/support/PseudoTerminal.h"

#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>

namespace qvtest {

class StandInScale : public QObject {
public:
    StandInScale();

    QString porta() const { return pty_.nome(); }

    // The common protocol (Filizola, Toledo "B", generic): STX, the weight
    // in grams in five figures, ETX.
    static QByteArray peso(double kg);
    // STX, the status letter five times ('I' unstable, 'N' negative,
    // 'S' overload; Toledo: 'C' zero capture, 'E' calibration), ETX.
    static QByteArray estado(char letra);
    // Toledo P03: STX, SWA, SWB, SWC, net and tare in six figures, CR and the
    // checksum (the 7 low bits of every byte summed, negated, 7 bits).
    // SWA 25h: three decimals; SWB 30h: kg, stable; bit 1 negative, bit 2
    // overload, bit 3 in motion.
    static QByteArray p03(const char* liquido, char swb = 0x30, char swa = 0x25, bool comChecksum = true);
    // Urano: the text between STX and ETX ("PESO: 1,250 kg").
    static QByteArray urano(const char* texto);
    // Magellan: "S11", the figures, CR.
    static QByteArray magellan(const char* figuras);
    // Text with '[' for STX and ']' for ETX, for answers written by hand.
    static QByteArray bytes(const char* texto);

    // The request this scale answers.
    QByteArray pedido = QByteArray(1, '\x05');
    // One entry per request, in order; each the pieces of one answer.
    QList<QList<QByteArray>> respostas;
    QByteArray respostaPadrao;
    int pedidos = 0; // requests received
    QByteArray recebido; // everything the program sent

    // Bytes the scale sends on its own.
    void enviar(const QByteArray& bytes) { pty_.escrever(bytes); }
    // Sends `quadro` every `ms` milliseconds until stopped (empty frame).
    void transmitir(const QByteArray& quadro, int ms = 50);

private:
    void ler();
    void responder(QList<QByteArray> pedacos);

    PseudoTerminal pty_;
    std::unique_ptr<QSocketNotifier> notificador_;
    QByteArray pendente_; // what came since the last request
    QTimer continuo_;
    QByteArray quadroContinuo_;
};

} // namespace qvtest
