#pragma once
// A checkout scale on a pseudo-terminal speaking the common enquiry protocol:
// each ENQ the program sends is answered with the next scripted answer,
// written in the pieces the script gives, a few milliseconds apart (so the
// program reads them apart); an empty answer is silence.
//   StandInScale balanca;
//   balanca.respostas = {{StandInScale::peso(1.25)}, {StandInScale::bytes("[01"), "250]"}, {}};
//   scale.settings.Porta = balanca.porta();
#include "tests/support/PseudoTerminal.h"

#include <QList>
#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace qvtest {

class StandInScale : public QObject {
public:
    StandInScale();

    QString porta() const { return pty_.nome(); }
    // STX, the weight in grams in five figures, ETX.
    static QByteArray peso(double kg);
    // STX, the status letter five times ('I' unstable, 'N' negative,
    // 'S' overload), ETX.
    static QByteArray estado(char letra);
    // Text with '[' for STX and ']' for ETX, for answers written by hand.
    static QByteArray bytes(const char* texto);

    // One entry per enquiry, in order; each the pieces of one answer.
    QList<QList<QByteArray>> respostas;
    int enquiries = 0; // ENQ bytes received
    QByteArray recebido; // everything the program sent

    // Bytes the scale sends on its own (a continuously sending scale).
    void enviar(const QByteArray& bytes) { pty_.escrever(bytes); }

private:
    void ler();
    void responder(QList<QByteArray> pedacos);

    PseudoTerminal pty_;
    std::unique_ptr<QSocketNotifier> notificador_;
};

} // namespace qvtest
