#include "platform/scale/ScaleFrames.h"
#include "platform/scale/SerialScale.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/StandInScale.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <termios.h>

namespace {

using qvtest::PseudoTerminal;
using qvtest::StandInScale;

QByteArray B(const char* texto) { return StandInScale::bytes(texto); }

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
        PseudoTerminal pty;
        ASSERT_TRUE(pty.aberto());
        SerialScale balanca;
        balanca.settings.Porta = pty.nome();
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

// --- The enquiry protocol's codec, byte by byte ---------------------------------

// What arrived, the readings taken out of it in order, and what stays for the
// next read.
TEST(ScaleFrames, TheEnquiryCodecReadsWeightsAndStatusesAndNothingElse)
{
    struct Caso {
        const char* nome;
        QByteArray chegou;
        QList<double> leituras;
        QByteArray fica;
    };
    const QByteArray stx(1, '\x02');
    const QByteArray etx(1, '\x03');
    const Caso casos[] = {
        {"stable weight", stx + "01250" + etx, {1.25}, ""},
        {"empty platter", stx + "00000" + etx, {0}, ""},
        {"full five figures", stx + "99999" + etx, {99.999}, ""},
        {"unstable", stx + "IIIII" + etx, {PesoBalanca::Instavel}, ""},
        {"negative", stx + "NNNNN" + etx, {PesoBalanca::Negativo}, ""},
        {"overload", stx + "SSSSS" + etx, {PesoBalanca::Sobrecarga}, ""},
        {"garbage before STX", QByteArray("\xFF\x00z", 3) + stx + "00350" + etx, {0.35}, ""},
        {"two answers", stx + "00100" + etx + stx + "IIIII" + etx, {0.1, PesoBalanca::Instavel}, ""},
        {"half an answer waits", stx + "012", {}, stx + "012"},
        {"an answer and the start of the next", stx + "00100" + etx + stx + "0", {0.1}, stx + "0"},
        {"cut short, then a whole one", stx + "01" + stx + "00200" + etx, {0.2}, ""},
        {"four figures", stx + "1250" + etx, {}, ""},
        {"six figures", stx + "012500" + etx, {}, ""},
        {"a letter among figures", stx + "01A50" + etx, {}, ""},
        {"mixed status letters", stx + "IINII" + etx, {}, ""},
        {"no ETX where it belongs, then a whole one", stx + "0125000" + stx + "00300" + etx, {0.3}, ""},
        {"only noise", "abc\x06", {}, ""},
    };
    const std::unique_ptr<ScaleFrameCodec> codec = CodecDaBalanca(ModeloBalanca::balToledo);
    ASSERT_TRUE(codec);
    EXPECT_EQ(codec->pedido(), QByteArray(1, '\x05'));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QByteArray buffer = c.chegou;
        QList<double> lidas;
        while (const std::optional<LeituraBalanca> l = codec->extrair(buffer))
            lidas << l->peso;
        EXPECT_EQ(lidas, c.leituras);
        EXPECT_EQ(buffer, c.fica);
    }
}

TEST(ScaleFrames, ModelsWithAndWithoutAKnownProtocol)
{
    for (int m = 0; m < kModelosBalanca; ++m) {
        const auto modelo = static_cast<ModeloBalanca>(m);
        const bool conhecido = modelo == ModeloBalanca::balFilizola || modelo == ModeloBalanca::balToledo
                               || modelo == ModeloBalanca::balGenerica;
        EXPECT_EQ(CodecDaBalanca(modelo) != nullptr, conhecido) << m;
    }
}

// --- A scale on the line ------------------------------------------------------------

// The scale switched on against the stand-in, each reading recorded.
struct Leituras {
    SerialScale balanca;
    QList<double> pesos;
    QList<QByteArray> respostas;
    explicit Leituras(const StandInScale& standIn, ModeloBalanca modelo = ModeloBalanca::balFilizola)
    {
        balanca.settings.Porta = standIn.porta();
        balanca.settings.Modelo = modelo;
        balanca.OnLePeso = [this](double peso, const QByteArray& resposta) {
            pesos << peso;
            respostas << resposta;
        };
        balanca.Ativar();
    }
};

TEST(SerialScale, LePesoGivesTheWeightOrTheStatusNeverAWrongWeight)
{
    struct Caso {
        const char* nome;
        QList<QByteArray> pedacos;
        QList<double> pesos; // empty: the reading times out
    };
    const Caso casos[] = {
        {"stable", {StandInScale::peso(1.25)}, {1.25}},
        {"unstable", {StandInScale::estado('I')}, {PesoBalanca::Instavel}},
        {"overload", {StandInScale::estado('S')}, {PesoBalanca::Sobrecarga}},
        {"negative", {StandInScale::estado('N')}, {PesoBalanca::Negativo}},
        {"split across reads", {B("["), "01", B("250]")}, {1.25}},
        {"garbage before STX", {"\x7F\x15??" + StandInScale::peso(0.805)}, {0.805}},
        {"a broken answer", {B("[01x50]")}, {}},
        {"an answer that never ends", {B("[012")}, {}},
        {"silence", {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        StandInScale standIn;
        standIn.respostas = {c.pedacos};
        Leituras l(standIn);
        if (c.pesos.isEmpty())
            EXPECT_THROW(l.balanca.LePeso(400), ScaleTimeout);
        else
            EXPECT_NO_THROW(l.balanca.LePeso(5000));
        EXPECT_EQ(l.pesos, c.pesos);
        EXPECT_EQ(standIn.enquiries, 1);
        if (!c.pesos.isEmpty()) {
            EXPECT_TRUE(l.respostas.front().startsWith('\x02') && l.respostas.front().endsWith('\x03'));
        }
    }
}

TEST(SerialScale, EachReadingAsksAgainAndLeftoversOfAnEarlierAnswerDoNotCount)
{
    StandInScale standIn;
    // The first answer is cut short and its rest comes too late: the second
    // reading must read its own answer, not the tail of the first.
    standIn.respostas = {{B("[01")}, {StandInScale::peso(2)}, {StandInScale::peso(2.5)}};
    Leituras l(standIn, ModeloBalanca::balGenerica);
    EXPECT_THROW(l.balanca.LePeso(300), ScaleTimeout);
    standIn.enviar(B("250]"));
    l.balanca.LePeso(5000);
    l.balanca.LePeso(5000);
    EXPECT_EQ(l.pesos, (QList<double>{2, 2.5}));
    EXPECT_EQ(standIn.recebido, QByteArray(3, '\x05'));
}

TEST(SerialScale, WhileMonitoringAnswersSentByTheScaleAreReported)
{
    StandInScale standIn;
    Leituras l(standIn, ModeloBalanca::balToledo);
    l.balanca.settings.MonitorarBalanca = true;
    standIn.enviar(StandInScale::peso(0.5) + StandInScale::estado('I'));
    QElapsedTimer relogio;
    relogio.start();
    while (l.pesos.size() < 2 && relogio.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(l.pesos, (QList<double>{0.5, PesoBalanca::Instavel}));
}

TEST(SerialScale, AModelWithoutAKnownProtocolIsNeverAsked)
{
    StandInScale standIn;
    standIn.respostas = {{StandInScale::peso(1.25)}};
    Leituras l(standIn, ModeloBalanca::balUrano);
    l.balanca.settings.MonitorarBalanca = true;
    standIn.enviar(StandInScale::peso(1.25));
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_NO_THROW(l.balanca.LePeso(50));
    EXPECT_TRUE(l.pesos.isEmpty());
    EXPECT_TRUE(standIn.recebido.isEmpty());
}

} // namespace
