#include "platform/scale/SerialScale.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A pseudo-terminal: the scale opens the slave, the test reads the line's
// settings and writes the scale's answers on the master.
struct Pty {
    int master = -1;
    int slave = -1;
    QString nome;
    Pty()
    {
        char name[256] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) == 0)
            nome = QString::fromLocal8Bit(name);
    }
    ~Pty()
    {
        if (slave >= 0)
            ::close(slave);
        if (master >= 0)
            ::close(master);
    }
    termios linha() const
    {
        termios t{};
        tcgetattr(slave, &t);
        return t;
    }
};

// The pseudo-terminal here keeps 8 data bits without parity (it refuses the
// others), so the line carries the baud rate, stop bits and handshake; the
// other settings are checked as the serial layer takes them.
TEST(SerialScale, AppliesThePortSettings)
{
    struct Caso {
        const char* nome;
        int baud;
        speed_t velocidade;
        StopBitsBalanca stop;
        HandshakeBalanca handshake;
    };
    const Caso casos[] = {
        {"9600 1 stop", 9600, B9600, StopBitsBalanca::s1, HandshakeBalanca::hsNenhum},
        {"4800 2 stop RTS/CTS", 4800, B4800, StopBitsBalanca::s2, HandshakeBalanca::hsRTS_CTS},
        {"2400 XON/XOFF", 2400, B2400, StopBitsBalanca::s1, HandshakeBalanca::hsXON_XOFF},
        {"1200 1,5 stop DTR/DSR", 1200, B1200, StopBitsBalanca::s1eMeio, HandshakeBalanca::hsDTR_DSR},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pty pty;
        ASSERT_FALSE(pty.nome.isEmpty());
        SerialScale balanca;
        balanca.settings.Porta = pty.nome;
        balanca.settings.Modelo = ModeloBalanca::balToledo;
        balanca.settings.Baud = c.baud;
        balanca.settings.Stop = c.stop;
        balanca.settings.HandShake = c.handshake;
        ASSERT_NO_THROW(balanca.Ativar());
        EXPECT_TRUE(balanca.Ativo());
        const termios t = pty.linha();
        EXPECT_EQ(cfgetospeed(&t), c.velocidade);
        EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.stop != StopBitsBalanca::s1);
        EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.handshake == HandshakeBalanca::hsRTS_CTS);
        EXPECT_EQ((t.c_iflag & IXON) != 0, c.handshake == HandshakeBalanca::hsXON_XOFF);
        balanca.Desativar();
        EXPECT_FALSE(balanca.Ativo());
    }
}

TEST(SerialScale, DataBitsAndParityAsTheSerialLayerTakesThem)
{
    const std::pair<int, QSerialPort::DataBits> bits[] = {
        {5, QSerialPort::Data5}, {6, QSerialPort::Data6}, {7, QSerialPort::Data7}, {8, QSerialPort::Data8}};
    for (const auto& [data, esperado] : bits)
        EXPECT_EQ(SerialScale::dataBits(data), esperado) << data;
    const std::pair<ParidadeBalanca, QSerialPort::Parity> paridades[] = {
        {ParidadeBalanca::pNone, QSerialPort::NoParity},
        {ParidadeBalanca::pOdd, QSerialPort::OddParity},
        {ParidadeBalanca::pEven, QSerialPort::EvenParity},
        {ParidadeBalanca::pMark, QSerialPort::MarkParity},
        {ParidadeBalanca::pSpace, QSerialPort::SpaceParity}};
    for (const auto& [p, esperado] : paridades)
        EXPECT_EQ(SerialScale::parity(p), esperado) << static_cast<int>(p);
}

TEST(SerialScale, APortThatDoesNotOpenRaises)
{
    SerialScale balanca;
    balanca.settings.Porta = QStringLiteral("/dev/qv-no-such-port");
    EXPECT_THROW(balanca.Ativar(), ScaleError);
    EXPECT_FALSE(balanca.Ativo());
    EXPECT_THROW(balanca.LePeso(10), ScaleError);
}

TEST(SerialScale, AModelWithoutAKnownFrameReportsNoReading)
{
    Pty pty;
    ASSERT_FALSE(pty.nome.isEmpty());
    SerialScale balanca;
    balanca.settings.Porta = pty.nome;
    balanca.settings.Modelo = ModeloBalanca::balFilizola;
    balanca.settings.MonitorarBalanca = true;
    int leituras = 0;
    balanca.OnLePeso = [&leituras](double, const QByteArray&) { ++leituras; };
    balanca.Ativar();
    ASSERT_EQ(::write(pty.master,
                      "\x02"
                      "01250\x03",
                      7),
              7);
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    balanca.LePeso(50);
    EXPECT_EQ(leituras, 0);
}

} // namespace
