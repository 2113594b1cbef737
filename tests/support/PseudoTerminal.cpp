/*
 * Opens a pseudo-terminal pair, keeps both ends until destruction and plays the device on the
 * master side. Line settings are read and changed through the slave, while ler() and escrever()
 * move bytes through the non-blocking master.
 */
#include "tests/support/PseudoTerminal.h"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace qvtest {

PseudoTerminal::PseudoTerminal()
{
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        // With both at -1, aberto() answers false and the destructor closes nothing.
        master_ = slave_ = -1;
        return;
    }
    // Raw from the start: what the stand-in writes before the program opens
    // the port is neither echoed nor translated.
    termios t{};
    tcgetattr(slave_, &t);
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    nome_ = QString::fromLocal8Bit(name);
}

PseudoTerminal::~PseudoTerminal()
{
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

termios PseudoTerminal::linha() const
{
    termios t{};
    tcgetattr(slave_, &t);
    return t;
}

void PseudoTerminal::comoTerminalDoSistema()
{
    termios t{};
    tcgetattr(slave_, &t);
    // Raw mode cleared OPOST, and ONLCR has no effect without it, so both are set.
    t.c_oflag |= OPOST | ONLCR;
    cfsetospeed(&t, B9600);
    tcsetattr(slave_, TCSANOW, &t);
}

QByteArray PseudoTerminal::ler()
{
    QByteArray lido;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        // An empty line makes the non-blocking read fail at once, so this returns what is there
        // without waiting for more.
        if (n <= 0)
            break;
        lido.append(buf, n);
    }
    return lido;
}

void PseudoTerminal::escrever(const QByteArray& bytes)
{
    qsizetype feito = 0;
    // Only writes that make no progress count: after 1000 waits of 1 ms, about a second in all,
    // the remaining bytes are dropped.
    for (int espera = 0; feito < bytes.size() && espera < 1000;) {
        const ssize_t n = ::write(master_, bytes.constData() + feito, static_cast<size_t>(bytes.size() - feito));
        if (n > 0) {
            feito += n;
        } else {
            ::usleep(1000); // the line's buffer is full until the program reads
            ++espera;
        }
    }
}

} // namespace qvtest
