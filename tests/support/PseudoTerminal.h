#pragma once
// A pseudo-terminal pair for the devices of the tests: the program opens the
// slave by its name (`nome`) as it would a serial port; the stand-in device
// reads and writes the master. The master does not block.
#include <QByteArray>
#include <QString>

#include <termios.h>

namespace qvtest {

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool aberto() const { return master_ >= 0; }
    int master() const { return master_; }
    QString nome() const { return nome_; }
    // The line's settings as the program left them.
    termios linha() const;
    // The line as the system leaves a serial port nobody set: output
    // processing on (LF sent as CR LF), 9600 bit/s.
    void comoTerminalDoSistema();
    // What the program wrote and has not been read yet.
    QByteArray ler();
    void escrever(const QByteArray& bytes);

private:
    int master_ = -1;
    int slave_ = -1; // held open, so the line stays up between the program's opens
    QString nome_;
};

} // namespace qvtest
