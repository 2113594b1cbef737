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

// Short form for frames written as text: '[' becomes STX and ']' becomes ETX, so B("[01250]") is a
// complete answer.
QByteArray B(const char* texto) { return StandInScale::bytes(texto); }

// The pseudo-terminal here keeps 8 data bits without parity (it refuses the
// others), so the line carries the baud rate, stop bits and handshake; the
// other settings are checked as the serial layer takes them.
TEST(SerialScale, AppliesThePortSettings)
{
    // baud is the plain number given to the settings, velocidade the termios constant expected
    // back from the line.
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
        // A new terminal for each case, so that no setting of the case before can make a check
        // pass.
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
        // termios knows one flag for stop bits, set for anything above one, so the case with one
        // and a half is expected to read like two.
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.stop != StopBitsBalanca::s1);
        EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.handshake == HandshakeBalanca::hsRTS_CTS);
        // The DTR/DSR case expects both handshake flags to be off, since neither RTS/CTS nor
        // XON/XOFF is in use there.
        EXPECT_EQ((t.c_iflag & IXON) != 0, c.handshake == HandshakeBalanca::hsXON_XOFF);
        balanca.Desativar();
        EXPECT_FALSE(balanca.Ativo());
    }
}

// The conversions are static, so they can be checked without opening a port.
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
    // A failed opening must leave the scale inactive, and a reading on an inactive scale raises
    // the same error type instead of waiting for an answer.
    EXPECT_FALSE(balanca.Ativo());
    EXPECT_THROW(balanca.LePeso(10), ScaleError);
}

// --- The codecs, frame by frame -----------------------------------------------

// What arrived, the readings taken out of it in order, and what stays for the
// next read.
struct Quadros {
    const char* nome;
    QByteArray chegou;
    QList<double> leituras;
    // Empty unless a case says otherwise, so every case without a fourth value also requires the
    // codec to have dropped all it was given, noise and broken frames included.
    QByteArray fica = {};
};

// Takes readings out of the buffer until the codec has none left. One codec serves all the cases
// of a table, so state kept from one case would disturb the next.
void ConferirQuadros(ModeloBalanca modelo, const QList<Quadros>& casos)
{
    const std::unique_ptr<ScaleFrameCodec> codec = CodecDaBalanca(modelo);
    ASSERT_TRUE(codec);
    for (const Quadros& c : casos) {
        SCOPED_TRACE(c.nome);
        QByteArray buffer = c.chegou;
        QList<double> lidas;
        // extrair removes what it has used from the buffer, and without that the loop would not
        // end. The loop stops at the first empty result, so a codec must step over a broken frame
        // and find the good one behind it within a single call.
        while (const std::optional<LeituraBalanca> l = codec->extrair(buffer))
            lidas << l->peso;
        EXPECT_EQ(lidas, c.leituras);
        EXPECT_EQ(buffer, c.fica);
    }
}

// The control characters are separate constants because a hex escape in a literal swallows the hex
// digits after it: "\x0201250" would not be STX followed by figures. As QByteArray they also join
// with + instead of being added as numbers.
const QByteArray stx(1, '\x02');
const QByteArray etx(1, '\x03');
const QByteArray cr(1, '\x0D');

TEST(ScaleFrames, TheCommonProtocolReadsWeightsAndStatusesAndNothingElse)
{
    // The figures are grams: "01250" is 1250 / 1000 = 1.25 kg and "012500" is 12.5 kg. Five or six
    // figures are accepted, while four or seven give no reading. A new STX starts the frame
    // afresh, so after "01" is cut short the "00200" behind the next STX is read as 0.2. An
    // unfinished frame at the end stays in the buffer for the bytes still to come.
    ConferirQuadros(
        ModeloBalanca::balFilizola,
        {
            {"stable weight", stx + "01250" + etx, {1.25}},
            {"empty platter", stx + "00000" + etx, {0}},
            {"full five figures", stx + "99999" + etx, {99.999}},
            {"six figures", stx + "012500" + etx, {12.5}},
            {"CR in place of ETX", stx + "00805" + cr, {0.805}},
            {"unstable", stx + "IIIII" + etx, {PesoBalanca::Instavel}},
            {"negative", stx + "NNNNN" + etx, {PesoBalanca::Negativo}},
            {"overload", stx + "SSSSS" + etx, {PesoBalanca::Sobrecarga}},
            {"the first letter tells the status", stx + "INNNN" + etx, {PesoBalanca::Instavel}},
            {"Toledo's errors are no Filizola status", stx + "CCCCC" + etx, {}},
            {"garbage before STX", QByteArray("\xFF\x00z", 3) + stx + "00350" + etx, {0.35}},
            {"two answers", stx + "00100" + etx + stx + "IIIII" + etx, {0.1, PesoBalanca::Instavel}},
            {"half an answer waits", stx + "012", {}, stx + "012"},
            {"an answer and the start of the next", stx + "00100" + etx + stx + "0", {0.1}, stx + "0"},
            {"cut short, then a whole one", stx + "01" + stx + "00200" + etx, {0.2}},
            {"four figures", stx + "1250" + etx, {}},
            {"seven figures, no end where it belongs, then a whole one", stx + "0125000" + stx + "00300" + etx, {0.3}},
            {"a letter among figures", stx + "01A50" + etx, {}},
            {"a figure among letters", stx + "II1II" + etx, {}},
            {"only noise", "abc\x06", {}},
        });
    EXPECT_EQ(CodecDaBalanca(ModeloBalanca::balFilizola)->pedido(), QByteArray(1, '\x05'));
}

// The frames of Toledo's shapes; the P03 rows are the worked frames of the
// reference and variations of their status bits and decimal codes.
TEST(ScaleFrames, ToledoReadsEachShapeOfFrame)
{
    // Builds an 18-byte P03 frame, with the checksum left to the caller. The checksum brings the
    // sum of the frame to a multiple of 128: the bytes of the first worked frame below add up to
    // 716 without it, and 716 + 0x34 (52) = 768 = 6 * 128. For "000500" the sum is 713, so the row
    // written by hand passes 0x37 (55).
    const auto p03 = [](const char* swaSwb, const char* liquido, char soma) {
        return stx + QByteArray(swaSwb) + ' ' + liquido + "000000" + cr + soma;
    };
    // The reference's worked frames, as it prints them.
    const QByteArray p03Estavel = QByteArray::fromHex("02 25 30 20 30 30 31 32 35 30 30 30 30 30 30 30 0D 34");
    // Differs from the stable frame in the second status byte, 0x32 for 0x30, which sets the bit
    // 0x02. The sum rises by 2, so the checksum falls by 2, from 0x34 to 0x32.
    const QByteArray p03Negativo = QByteArray::fromHex("02 25 32 20 30 30 31 32 35 30 30 30 30 30 30 30 0D 32");
    EXPECT_EQ(StandInScale::p03("001250"), p03Estavel) << "the stand-in's frame";
    // Protocol A: STX, a character, six figures, the status at 8, … CR at 21.
    const auto a = [](const char* figuras, char status) {
        return stx + "0" + figuras + status + QByteArray(12, '0') + cr;
    };
    // The weight starts at index 6, after STX, the two characters "02" and three others: 1 + 2 + 3
    // + 6 + 48 + 1 = 61 bytes. The length is asserted so that a slip in these pieces cannot turn
    // the row into a test of something else.
    const QByteArray eth = stx + "02" + "abc" + "001250" + QByteArray(48, 'x') + etx;
    ASSERT_EQ(eth.size(), 61);
    // In P03 the low three bits of the first status byte place the decimal point: for 001250, code
    // 5 gives 1.25, code 4 gives 12.5 and code 3 gives 125. In the second byte 0x08 means motion,
    // 0x04 overload and 0x02 negative; 0x01, net mode, still gives a weight. Without 0x10 the
    // weight is in pounds and is reported as invalid, not converted. A frame that lacks only its
    // checksum waits for it, unless the next STX shows that none is coming.
    ConferirQuadros(ModeloBalanca::balToledo,
                    {
                        {"B: weight", stx + "01250" + etx, {1.25}},
                        {"B: six figures", stx + "001250" + etx, {1.25}},
                        {"B: unstable", stx + "IIIII" + etx, {PesoBalanca::Instavel}},
                        {"B: negative", stx + "NNNNN" + etx, {PesoBalanca::Negativo}},
                        {"B: overload", stx + "SSSSS" + etx, {PesoBalanca::Sobrecarga}},
                        {"B: zero capture error", stx + "CCCCC" + etx, {PesoBalanca::Invalido}},
                        {"B: calibration error", stx + "EEEEE" + etx, {PesoBalanca::Invalido}},
                        {"P03: 1,250 kg", p03Estavel, {1.25}},
                        {"P03: the negative bit", p03Negativo, {PesoBalanca::Negativo}},
                        {"P03: wrong checksum", p03Estavel.left(17) + '\x35', {}},
                        {"P03: without checksum, then the next frame", p03Estavel.left(17) + p03Estavel, {1.25, 1.25}},
                        {"P03: the checksum still to come", p03Estavel.left(17), {}, p03Estavel.left(17)},
                        {"P03: in motion", StandInScale::p03("001250", 0x38), {PesoBalanca::Instavel}},
                        {"P03: overload", StandInScale::p03("999999", 0x34), {PesoBalanca::Sobrecarga}},
                        {"P03: pounds", StandInScale::p03("001250", 0x20), {PesoBalanca::Invalido}},
                        {"P03: decimal code 4", StandInScale::p03("001250", 0x30, 0x24), {12.5}},
                        {"P03: decimal code 3, increment 2", StandInScale::p03("001250", 0x30, 0x2B), {125}},
                        {"P03: decimal code 5, increment 5", StandInScale::p03("001255", 0x30, 0x35), {1.255}},
                        {"P03: net mode", StandInScale::p03("000750", 0x31), {0.75}},
                        {"P03 by hand", p03("\x25\x30", "000500", '\x37'), {0.5}},
                        {"A: three decimals", a("001250", '0'), {1.25}},
                        {"A: two decimals (bit 3)", a("001250", '\x28'), {12.5}},
                        {"C: weight after S+", stx + "S+00001250" + cr, {1.25}},
                        {"C: a weight with its point", stx + "S+  1.250 " + cr, {1.25}},
                        {"C: unstable", stx + "D+00001250" + cr, {PesoBalanca::Instavel}},
                        {"C: negative", stx + "S-00001250" + cr, {PesoBalanca::Negativo}},
                        {"C: nothing it knows", stx + "X+00001250" + cr, {}},
                        {"62-byte frame", eth, {1.25}},
                        {"62 bytes without \"02\"", stx + "99" + eth.mid(3), {}},
                        {"garbage, a frame, half the next", "\x7Fzz" + p03Estavel + stx + "012", {1.25}, stx + "012"},
                    });
    // Both models take the same shapes as balToledo, even mixed in one buffer: a P03 frame
    // followed by a short STX/ETX one.
    for (const ModeloBalanca m : {ModeloBalanca::balToledo2090, ModeloBalanca::balToledo2180}) {
        QByteArray b = p03Estavel + stx + "00500" + etx;
        QList<double> lidas;
        // A new codec is made on every turn, so all that is needed to go on must be in the buffer
        // itself.
        while (const auto l = CodecDaBalanca(m)->extrair(b))
            lidas << l->peso;
        EXPECT_EQ(lidas, (QList<double>{1.25, 0.5})) << static_cast<int>(m);
    }
}

TEST(ScaleFrames, UranoReadsTheWeightAfterItsLabel)
{
    const QList<Quadros> casos = {
        {"US", StandInScale::urano("PESO: 1,250 kg"), {1.25}},
        {"POP", StandInScale::urano("PESO L: 0,505 kg"), {0.505}},
        {"spaces around the number, no space before kg", StandInScale::urano("PESO:   12,345kg"), {12.345}},
        {"ended by CR LF", "PESO: 2,000 kg\r\n", {2.0}},
        {"no decimals", StandInScale::urano("PESO: 3 kg"), {3.0}},
        {"unstable", StandInScale::urano("PESO: 1,250 kg I"), {PesoBalanca::Instavel}},
        {"negative", StandInScale::urano("PESO: 0,150 kg N"), {PesoBalanca::Negativo}},
        {"a minus sign", StandInScale::urano("PESO: -0,150 kg"), {PesoBalanca::Negativo}},
        {"the tare on display", StandInScale::urano("TARA: 0,100 kg") + StandInScale::urano("PESO: 0,400 kg"), {0.4}},
        {"no label", StandInScale::urano("1,250 kg"), {}},
        {"not a number", StandInScale::urano("PESO: 1,2,5 kg"), {}},
        {"split", StandInScale::bytes("[PESO: 1,2"), {}, StandInScale::bytes("[PESO: 1,2")},
        {"noise without end", QByteArray(200, 'x'), {}},
    };
    // The two models differ in how they are asked, not in what they read, so both go through the
    // same cases.
    ConferirQuadros(ModeloBalanca::balUrano, casos);
    ConferirQuadros(ModeloBalanca::balUranoPOP, casos);
    // The US and POP scales are asked with ENQ; the Urano model probes with
    // EOT, and a scale that answers it (a UDC) is then asked with EOT.
    const std::unique_ptr<ScaleFrameCodec> urano = CodecDaBalanca(ModeloBalanca::balUrano);
    EXPECT_EQ(urano->sonda(), QByteArray(1, '\x04'));
    EXPECT_EQ(urano->pedido(), QByteArray(1, '\x05'));
    // Tells the codec that its probe was answered. From here on pedido gives EOT in place of ENQ,
    // so the codec keeps state and must not be shared between scales.
    urano->sondaRespondida();
    EXPECT_EQ(urano->pedido(), QByteArray(1, '\x04'));
    // An empty probe means the model is not probed.
    EXPECT_TRUE(CodecDaBalanca(ModeloBalanca::balUranoPOP)->sonda().isEmpty());
    EXPECT_EQ(CodecDaBalanca(ModeloBalanca::balUranoPOP)->pedido(), QByteArray(1, '\x05'));
}

TEST(ScaleFrames, MagellanReadsS11FramesAndPassesOverScans)
{
    // The number of figures decides the decimals: four are hundredths, so "0201" is 2.01, and five
    // are thousandths, so "01250" is 1.25. Other counts give nothing. Frames end with CR, so a
    // scanned code such as the S08 line can be passed over whole, and "S1102" without its CR waits
    // for the rest.
    ConferirQuadros(ModeloBalanca::balMagellan,
                    {
                        {"hundredths", StandInScale::magellan("0201"), {2.01}},
                        {"hundredths, small", StandInScale::magellan("0045"), {0.45}},
                        {"thousandths", StandInScale::magellan("01250"), {1.25}},
                        {"a scan between", "S087891000100103\r" + StandInScale::magellan("0100"), {1.0}},
                        {"after a line feed", "\n" + StandInScale::magellan("0100"), {1.0}},
                        {"a status frame", "S140\r", {}},
                        {"three figures", StandInScale::magellan("123"), {}},
                        {"letters", StandInScale::magellan("12A4"), {}},
                        {"half a frame waits", "S1102", {}, "S1102"},
                    });
    EXPECT_EQ(CodecDaBalanca(ModeloBalanca::balMagellan)->pedido(), "S11\r");
}

// Runs through the models by number, so a model added to the enumeration has to be listed here
// once it gets a codec. A model without a protocol must give a null codec, which callers have to
// check before use.
TEST(ScaleFrames, ModelsWithAndWithoutAPublishedProtocol)
{
    const QList<ModeloBalanca> conhecidos = {ModeloBalanca::balFilizola,   ModeloBalanca::balToledo,
                                             ModeloBalanca::balToledo2090, ModeloBalanca::balToledo2180,
                                             ModeloBalanca::balUrano,      ModeloBalanca::balMagellan,
                                             ModeloBalanca::balUranoPOP,   ModeloBalanca::balGenerica};
    for (int m = 0; m < kModelosBalanca; ++m) {
        const auto modelo = static_cast<ModeloBalanca>(m);
        EXPECT_EQ(CodecDaBalanca(modelo) != nullptr, conhecidos.contains(modelo)) << m;
    }
}

// --- A scale on the line ------------------------------------------------------------

// The scale switched on against the stand-in, each reading recorded.
struct Leituras {
    SerialScale balanca;
    QList<double> pesos;
    // The raw frame of each reading, at the same index as its weight in pesos.
    QList<QByteArray> respostas;
    explicit Leituras(const StandInScale& standIn, ModeloBalanca modelo = ModeloBalanca::balFilizola)
    {
        balanca.settings.Porta = standIn.porta();
        balanca.settings.Modelo = modelo;
        // The callback holds this pointer, so the object must stay where it was built; copying or
        // moving it would leave the callback filling the old lists.
        balanca.OnLePeso = [this](double peso, const QByteArray& resposta) {
            pesos << peso;
            respostas << resposta;
        };
        // Comes last because the settings and the callback have to be in place before the port
        // opens.
        balanca.Ativar();
    }
};

TEST(SerialScale, LePesoGivesTheWeightOrTheStatusNeverAWrongWeight)
{
    struct Caso {
        const char* nome;
        // The pieces of one answer, sent separately; an empty list is a scale that says nothing.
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
        // Cases that must time out wait 400, to keep the test short. The others get 5000, a limit
        // a slow machine should not reach, since a reading returns when its answer is complete.
        if (c.pesos.isEmpty())
            EXPECT_THROW(l.balanca.LePeso(400), ScaleTimeout);
        else
            EXPECT_NO_THROW(l.balanca.LePeso(5000));
        // For the cases that time out this also requires that nothing was reported: a broken
        // answer leads to an exception, not to a guessed weight or a zero.
        EXPECT_EQ(l.pesos, c.pesos);
        // A broken answer is not followed by a second request within the same reading.
        EXPECT_EQ(standIn.pedidos, 1);
        // The callback gets the bare frame: the garbage in front of STX is gone and an answer that
        // came in pieces is joined.
        if (!c.pesos.isEmpty()) {
            EXPECT_TRUE(l.respostas.front().startsWith('\x02') && l.respostas.front().endsWith('\x03'));
        }
    }
}

// Each model with a published protocol against the stand-in answering as
// that model: a stable weight, its statuses, a frame split across reads,
// silence.
TEST(SerialScale, EachPublishedModelOnTheLine)
{
    struct Caso {
        const char* nome;
        ModeloBalanca modelo;
        QByteArray pedido; // what the stand-in answers
        QByteArray estavel; // 1,250 kg
        // Further answers with the status each must be reported as.
        QList<std::pair<QByteArray, double>> estados;
    };
    const QByteArray enq(1, '\x05');
    const Caso casos[] = {
        {"Filizola, CR",
         ModeloBalanca::balFilizola,
         enq,
         B("[01250") + '\x0D',
         {{StandInScale::estado('I'), PesoBalanca::Instavel},
          {StandInScale::estado('S'), PesoBalanca::Sobrecarga},
          {StandInScale::estado('N'), PesoBalanca::Negativo}}},
        {"Toledo",
         ModeloBalanca::balToledo,
         enq,
         StandInScale::peso(1.25),
         {{StandInScale::estado('I'), PesoBalanca::Instavel},
          {StandInScale::estado('S'), PesoBalanca::Sobrecarga},
          {StandInScale::estado('N'), PesoBalanca::Negativo},
          {StandInScale::estado('E'), PesoBalanca::Invalido}}},
        {"Toledo 2090, P03",
         ModeloBalanca::balToledo2090,
         enq,
         StandInScale::p03("001250"),
         {{StandInScale::p03("001250", 0x38), PesoBalanca::Instavel},
          {StandInScale::p03("001250", 0x34), PesoBalanca::Sobrecarga},
          {StandInScale::p03("001250", 0x32), PesoBalanca::Negativo}}},
        {"Urano",
         ModeloBalanca::balUrano,
         enq,
         StandInScale::urano("PESO: 1,250 kg"),
         {{StandInScale::urano("PESO: 1,250 kg I"), PesoBalanca::Instavel},
          {StandInScale::urano("PESO: 0,150 kg N"), PesoBalanca::Negativo}}},
        {"Urano UDC",
         ModeloBalanca::balUrano,
         QByteArray(1, '\x04'),
         StandInScale::urano("PESO: 1,250 kg"),
         {{StandInScale::urano("PESO: 1,250 kg I"), PesoBalanca::Instavel}}},
        {"Urano POP",
         ModeloBalanca::balUranoPOP,
         enq,
         StandInScale::urano("PESO L: 1,250 kg"),
         {{StandInScale::urano("PESO L: 1,250 kg I"), PesoBalanca::Instavel},
          {StandInScale::urano("PESO L: 0,150 kg N"), PesoBalanca::Negativo}}},
        {"Magellan", ModeloBalanca::balMagellan, "S11\r", StandInScale::magellan("01250"), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        StandInScale standIn;
        standIn.pedido = c.pedido;
        // A UDC answers the probe of the Urano model (a US scale does not).
        const bool udc = c.pedido == QByteArray(1, '\x04');
        // The probe takes the first reply of the queue. That reply holds a weight but is not added
        // to esperado, so the probe's answer must not be reported as a reading.
        if (udc)
            standIn.respostas << QList<QByteArray>{c.estavel};
        QList<double> esperado{1.25};
        standIn.respostas << QList<QByteArray>{c.estavel};
        for (const auto& [quadro, peso] : c.estados) {
            standIn.respostas << QList<QByteArray>{quadro};
            esperado << peso;
        }
        // The last two replies are the stable frame cut in half, which must still give 1.25, and
        // an empty one that makes the final reading time out.
        const qsizetype meio = c.estavel.size() / 2;
        standIn.respostas << QList<QByteArray>{c.estavel.left(meio), c.estavel.mid(meio)} << QList<QByteArray>{};
        esperado << 1.25;
        Leituras l(standIn, c.modelo);
        for (qsizetype i = 0; i < esperado.size(); ++i)
            EXPECT_NO_THROW(l.balanca.LePeso(5000)) << i;
        EXPECT_THROW(l.balanca.LePeso(300), ScaleTimeout) << "silence";
        EXPECT_EQ(l.pesos, esperado);
        // One request for each reading, one for the silent one and one more for an answered probe.
        // Filizola has 1 + 3 + 1 = 5 readings and so 6 requests; the UDC has 3 readings and 3 + 1
        // + 1 = 5.
        EXPECT_EQ(standIn.pedidos, esperado.size() + 1 + (udc ? 1 : 0));
        // A reply left in the queue would mean that some answer was not asked for.
        EXPECT_TRUE(standIn.respostas.isEmpty());
    }
}

// An indicator in continuous output needs no asking: its frames are read
// while the scale is monitored, and a reading takes the next one.
TEST(SerialScale, AContinuousIndicatorIsReadWithoutAsking)
{
    StandInScale standIn;
    // A text no codec sends, so a weight cannot come from an answer to a request, only from the
    // repeated frames.
    standIn.pedido = "never asked";
    Leituras l(standIn, ModeloBalanca::balToledo2180);
    l.balanca.settings.MonitorarBalanca = true;
    standIn.transmitir(StandInScale::p03("000875"), 20);
    QElapsedTimer relogio;
    relogio.start();
    // Monitoring works through the Qt event loop, so the test has to run it. The limit of 5000 ms
    // turns a lost frame into a failure instead of a hang.
    while (l.pesos.size() < 3 && relogio.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // At least three, not exactly three: the frames keep coming, and one pass of the event loop
    // may deliver several.
    ASSERT_GE(l.pesos.size(), 3);
    for (const double p : l.pesos)
        EXPECT_DOUBLE_EQ(p, 0.875);
    // Drops the monitored readings and then switches monitoring off, so whatever is in the list
    // afterwards was brought by LePeso.
    l.pesos.clear();
    l.balanca.settings.MonitorarBalanca = false;
    EXPECT_NO_THROW(l.balanca.LePeso(5000));
    ASSERT_FALSE(l.pesos.isEmpty());
    EXPECT_DOUBLE_EQ(l.pesos.back(), 0.875);
    standIn.transmitir({});
}

TEST(SerialScale, EachReadingAsksAgainAndLeftoversOfAnEarlierAnswerDoNotCount)
{
    StandInScale standIn;
    // The first answer is cut short and its rest comes too late: the second
    // reading must read its own answer, not the tail of the first.
    standIn.respostas = {{B("[01")}, {StandInScale::peso(2)}, {StandInScale::peso(2.5)}};
    Leituras l(standIn, ModeloBalanca::balGenerica);
    EXPECT_THROW(l.balanca.LePeso(300), ScaleTimeout);
    // Joined to the "[01" left from the first answer, this tail would make "01250" and be read as
    // 1.25, a weight from the wrong request. The reading that follows must give 2.
    standIn.enviar(B("250]"));
    l.balanca.LePeso(5000);
    l.balanca.LePeso(5000);
    EXPECT_EQ(l.pesos, (QList<double>{2, 2.5}));
    // Three readings, three ENQ bytes and nothing else on the line, the one that timed out
    // included.
    EXPECT_EQ(standIn.recebido, QByteArray(3, '\x05'));
}

TEST(SerialScale, WhileMonitoringAnswersSentByTheScaleAreReported)
{
    StandInScale standIn;
    Leituras l(standIn, ModeloBalanca::balToledo);
    l.balanca.settings.MonitorarBalanca = true;
    // Both frames arrive in one block, so a single read has to report each of them, in order.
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
    Leituras l(standIn, ModeloBalanca::balLucasTec);
    l.balanca.settings.MonitorarBalanca = true;
    // A valid weight arrives unasked while monitoring is on, and it must still be ignored, because
    // nothing tells how this model writes its frames.
    standIn.enviar(StandInScale::peso(1.25));
    QElapsedTimer relogio;
    relogio.start();
    // There is no event to wait for when nothing should happen, so the loop runs its full 200 ms
    // to give a wrong reading the time to show up.
    while (relogio.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Unlike a silent scale, which ends in ScaleTimeout, a model without a codec makes LePeso
    // return quietly, with no reading reported and no byte sent.
    EXPECT_NO_THROW(l.balanca.LePeso(50));
    EXPECT_TRUE(l.pesos.isEmpty());
    EXPECT_TRUE(standIn.recebido.isEmpty());
}

} // namespace
