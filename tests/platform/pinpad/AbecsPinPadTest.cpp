// The ABECS pin pad layer against the published standard: its packets and
// answers byte for byte against the reference vectors, and its exchanges
// with a stand-in pin pad written from the same text (retries, corrupted
// answers, stuffed answers, error statuses, silence, media); the pin pad on
// its own thread against the stand-in paced to the line's 19,200 bit/s.
#include "platform/pinpad/AbecsPinPad.h"
#include "platform/pinpad/PinPadWorker.h"
#include "tests/support/StandInPinPad.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

namespace abecs = qvpinpad::abecs;
using qvpinpad::AbecsPinPad;
using qvpinpad::PinPadError;
using qvpinpad::PinPadInterrompido;
using qvpinpad::PinPadRecusa;
using qvpinpad::PinPadTimeout;
using qvpinpad::PinPadWorker;
using qvpinpad::TipoMidia;
using qvtest::StandInPinPad;

// Test bytes are written as spaced hex pairs, so that H("16 4F") is two bytes and the tables can
// be compared with printed vectors digit by digit.
QByteArray H(const char* texto) { return StandInPinPad::hex(texto); }

// The 69-byte PNG of the reference (a 1x1 white picture).
const QByteArray kPng69 =
    H("89 50 4E 47 0D 0A 1A 0A 00 00 00 0D 49 48 44 52 00 00 00 01 00 00 00 01 08 02 00 00 00 90 77 53 DE 00 00 00 "
      "0C 49 44 41 54 78 DA 63 F8 FF FF 3F 00 05 FE 02 FE 33 12 95 14 00 00 00 00 49 45 4E 44 AE 42 60 82");

// The reference's vectors: application bytes and their wire form.
struct Vetor {
    // Starts with the row number and a space, which is the key VetorDaLinha looks for; the rest is
    // only read by people, in failure traces.
    const char* nome;
    // The bytes before framing, with no stuffing: command, then three-digit block lengths (or the
    // status, in an answer) and binary parameters.
    QByteArray app;
    // A whole frame: 16h, the application bytes, 17h and two check bytes. Inside the data 13h, 16h
    // and 17h travel as 13h and the byte plus 20h (13 33, 13 36, 13 37), while the check bytes
    // stay plain: row 5 ends in 52 13.
    QByteArray wire;
};
const QList<Vetor>& Vetores()
{
    // Built once, on first use, and never changed, so the references and iterators handed out stay
    // valid for the whole run.
    static const QList<Vetor> v = [] {
        // Frames without stuffing, so it suits only rows whose data hold no 13h, 16h or 17h. Row
        // 16 does hold them and therefore has its wire bytes written out in full.
        const auto q = [](const char* app, const char* crc) { return H("16") + H(app) + H("17") + H(crc); };
        // The display text is one byte a character, with C7h and C3h for the accented letters, and
        // is padded with spaces to exactly 32 bytes, the "032" of the block.
        const QByteArray dsp032 = H("44 53 50 30 33 32 20 20 20 20 4F 50 45 52 41 C7 C3 4F 20 20 20 20 20 20 20 46 "
                                    "49 4E 41 4C 49 5A 41 44 41 20 20 20");
        const QByteArray clo032 = H("43 4C 4F 30 33 32 50 4F 53 54 4F 20 46 4F 52 C7 41 20 31 30 20 20 4F 42 52 49 "
                                    "47 41 44 4F 21 21 21 20 20 20 20 20");
        // The lengths are nested: "073" counts the four bytes of parameter header plus the 69 of
        // the file, and 00 45 is the same 69 in binary.
        const QByteArray mlr69 = H("4D 4C 52 30 37 33 00 0F 00 45") + kPng69;
        return QList<Vetor>{
            {"1 OPN", H("4F 50 4E"), H("16 4F 50 4E 17 A8 A9")},
            {"3 OPN000", H("4F 50 4E 30 30 30"), H("16 4F 50 4E 30 30 30 17 77 5E")},
            {"4 DSP000", H("44 53 50 30 30 30"), H("16 44 53 50 30 30 30 17 39 63")},
            {"5 DSP032", dsp032, H("16") + dsp032 + H("17 52 13")},
            {"6 CLO032", clo032, H("16") + clo032 + H("17 1B 79")},
            {"7 CLO000", H("43 4C 4F 30 30 30"), q("43 4C 4F 30 30 30", "9E 03")},
            {"8 GIX five ids", H("47 49 58 30 31 34 00 01 00 0A 80 01 80 04 80 34 91 01 91 0E"),
             q("47 49 58 30 31 34 00 01 00 0A 80 01 80 04 80 34 91 01 91 0E", "D0 F3")},
            {"9 GIX size and media", H("47 49 58 30 30 38 00 01 00 04 80 21 80 22"),
             q("47 49 58 30 30 38 00 01 00 04 80 21 80 22", "F4 22")},
            {"10 GIX answer", H("47 49 58 30 30 30 30 31 39 80 21 00 08 30 32 34 30 30 33 32 30 80 22 00 03 31 31 30"),
             q("47 49 58 30 30 30 30 31 39 80 21 00 08 30 32 34 30 30 33 32 30 80 22 00 03 31 31 30", "F4 0A")},
            {"11 LMF", H("4C 4D 46"), H("16 4C 4D 46 17 BB EE")},
            {"12 LMF five files",
             H("4C 4D 46 30 30 30 30 36 30 80 5E 00 08 53 49 47 4E 41 4C 53 20 80 5E 00 08 50 52 45 53 54 4F 20 20 80 "
               "5E 00 08 51 52 43 4F 44 45 30 31 80 5E 00 08 46 45 45 44 42 41 43 4B 80 5E 00 08 4D 4F 56 4E 50 49 43 "
               "54"),
             q("4C 4D 46 30 30 30 30 36 30 80 5E 00 08 53 49 47 4E 41 4C 53 20 80 5E 00 08 50 52 45 53 54 4F 20 20 80 "
               "5E 00 08 51 52 43 4F 44 45 30 31 80 5E 00 08 46 45 45 44 42 41 43 4B 80 5E 00 08 4D 4F 56 4E 50 49 43 "
               "54",
               "47 CC")},
            {"13 LMF no file", H("4C 4D 46 30 30 30"), H("16 4C 4D 46 30 30 30 17 F9 36")},
            {"14 MLI QRCODE01",
             H("4D 4C 49 30 32 36 00 1E 00 08 51 52 43 4F 44 45 30 31 00 1F 00 0A 00 00 0D 06 F2 11 01 00 00 00"),
             q("4D 4C 49 30 32 36 00 1E 00 08 51 52 43 4F 44 45 30 31 00 1F 00 0A 00 00 0D 06 F2 11 01 00 00 00",
               "4D C0")},
            {"14b MLI LOGO0001",
             H("4D 4C 49 30 32 36 00 1E 00 08 4C 4F 47 4F 30 30 30 31 00 1F 00 0A 00 00 00 45 95 3C 01 00 00 00"),
             q("4D 4C 49 30 32 36 00 1E 00 08 4C 4F 47 4F 30 30 30 31 00 1F 00 0A 00 00 00 45 95 3C 01 00 00 00",
               "5E 6A")},
            {"14c MLR 69 bytes", mlr69, H("16") + mlr69 + H("17 F9 DE")},
            {"15 MLI000", H("4D 4C 49 30 30 30"), H("16 4D 4C 49 30 30 30 17 61 0E")},
            {"16 MLR stuffed",
             H("4D 4C 52 30 32 36 00 0F 00 16 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F 20 21 22 23 24 25"),
             H("16 4D 4C 52 30 32 36 00 0F 00 13 36 10 11 12 13 33 14 15 13 36 13 37 18 19 1A 1B 1C 1D 1E 1F 20 21 22 "
               "23 24 25 17 90 C1")},
            {"17 MLE", H("4D 4C 45"), H("16 4D 4C 45 17 AF 39")},
            {"18 MLE102", H("4D 4C 45 31 30 32"), H("16 4D 4C 45 31 30 32 17 FA F3")},
            {"19 DSI QRCODE01", H("44 53 49 30 31 32 00 1E 00 08 51 52 43 4F 44 45 30 31"),
             q("44 53 49 30 31 32 00 1E 00 08 51 52 43 4F 44 45 30 31", "65 5F")},
            {"20 DSI000", H("44 53 49 30 30 30"), H("16 44 53 49 30 30 30 17 95 45")},
            {"21 DSI100", H("44 53 49 31 30 30"), H("16 44 53 49 31 30 30 17 E3 F1")},
            {"22 DMF two names",
             H("44 4D 46 30 32 34 00 1E 00 08 4D 4F 56 4E 50 49 43 54 00 1E 00 08 54 45 53 54 45 43 48 4F"),
             q("44 4D 46 30 32 34 00 1E 00 08 4D 4F 56 4E 50 49 43 54 00 1E 00 08 54 45 53 54 45 43 48 4F", "5F B9")},
            {"23 DMF000", H("44 4D 46 30 30 30"), H("16 44 4D 46 30 30 30 17 6A 9B")},
            {"24 ERR010", H("45 52 52 30 31 30"), H("16 45 52 52 30 31 30 17 B7 11")},
        };
    }();
    return v;
}
// A vector by its row number ("14b").
const Vetor& VetorDaLinha(const char* nome)
{
    // The space added to the number makes the match exact: without it "1" would find row 10 if
    // that came first, and "14" could stand for "14b".
    for (const Vetor& v : Vetores())
        if (QByteArray(v.nome).startsWith(QByteArray(nome) + ' '))
            return v;
    // A wrong row number marks the test as failed but lets it go on with an empty vector, since a
    // function that returns a value cannot use the ASSERT macros.
    ADD_FAILURE() << "no vector " << nome;
    static const Vetor nenhum{"", {}, {}};
    return nenhum;
}
QByteArray App(const char* nome) { return VetorDaLinha(nome).app; }
// A vector's wire bytes as the reference prints them.
QByteArray W(const char* nome) { return VetorDaLinha(nome).wire; }

// Every packet the receiver completes from a wire, byte by byte.
QList<abecs::Receptor::Recebido> Receber(const QByteArray& wire)
{
    // One receiver takes the whole wire, so what it remembers of an unfinished packet carries over
    // from byte to byte. A packet still open when the wire ends yields nothing.
    abecs::Receptor r;
    QList<abecs::Receptor::Recebido> lidos;
    for (char b : wire)
        if (const auto x = r.receber(b))
            lidos << *x;
    return lidos;
}

TEST(AbecsProtocol, PacketsAreFramedAndReadAsTheReferenceVectorsShow)
{
    // 31C3h is the well-known check value of the CRC-16 with polynomial 1021h that starts from
    // zero. Starting from zero is also what ArquivoComCrc builds on.
    EXPECT_EQ(abecs::Crc16("123456789"), 0x31C3);
    EXPECT_EQ(StandInPinPad::crc16("123456789"), 0x31C3);
    for (const Vetor& v : Vetores()) {
        SCOPED_TRACE(v.nome);
        // Compared as hex text, so that a failure prints bytes that can be read against the
        // reference.
        EXPECT_EQ(abecs::Pacote(v.app).toHex(' '), v.wire.toHex(' '));
        EXPECT_EQ(StandInPinPad::quadro(v.app).toHex(' '), v.wire.toHex(' ')) << "the stand-in's own framing";
        const auto lidos = Receber(v.wire);
        // An ASSERT, because front() on an empty list is undefined and would take the whole test
        // program down.
        ASSERT_EQ(lidos.size(), 1);
        EXPECT_EQ(lidos.front().tipo, abecs::Receptor::Recebido::Tipo::Pacote);
        EXPECT_EQ(lidos.front().dados, v.app);
    }
    // A wrong check code, a packet cut by a new SYN, control bytes between
    // packets.
    using Tipo = abecs::Receptor::Recebido::Tipo;
    // Row 4 with its check code 39 63 replaced: the packet is reported as invalid rather than
    // dropped in silence, which lets the caller refuse it.
    const auto ruim = Receber(H("16 44 53 50 30 30 30 17 FF FF"));
    ASSERT_EQ(ruim.size(), 1);
    EXPECT_EQ(ruim.front().tipo, Tipo::PacoteInvalido);
    // A 16h always opens a packet, as data never carry it unstuffed. The cut packet is reported
    // first, and the 16h that cut it is not lost: row 20 still reads whole.
    const auto cortado = Receber(H("16 44 53") + W("20"));
    ASSERT_EQ(cortado.size(), 2);
    EXPECT_EQ(cortado.at(0).tipo, Tipo::PacoteInvalido);
    EXPECT_EQ(cortado.at(1).dados, App("20"));
    // Each control byte outside a packet is an event of its own, here ACK, NAK and EOT in the
    // order they came.
    const auto controles = Receber(H("06 15 04"));
    ASSERT_EQ(controles.size(), 3);
    EXPECT_EQ(controles.at(1).byte, abecs::NAK);
    // More data than a packet may carry.
    const auto longo = Receber(abecs::Pacote(QByteArray(abecs::kMaxDados + 1, 'A')));
    // The frame itself is well formed with a right check code, so the length alone gets it
    // refused, and as a single event: the tail does not turn into further ones.
    ASSERT_EQ(longo.size(), 1);
    EXPECT_EQ(longo.front().tipo, Tipo::PacoteInvalido);
}

TEST(AbecsProtocol, CommandsAreBuiltAsTheStandardLaysThemOut)
{
    using abecs::Comando;
    using abecs::Parametro;
    // A command without parameters is the bare three letters, with no "000" block after them.
    EXPECT_EQ(Comando("OPN"), App("1"));
    // The text has 27 characters, so five spaces are added to reach 32, and the accented letter
    // becomes the single byte C7h.
    EXPECT_EQ(Comando("CLO", {abecs::TextoDoVisor(QString::fromUtf8("POSTO FORÇA 10  OBRIGADO!!!"), 32)}), App("6"));
    EXPECT_EQ(Comando("GIX",
                      {Parametro(abecs::SPE_IDLIST, abecs::Identificadores({0x8001, 0x8004, 0x8034, 0x9101, 0x910E}))}),
              App("8"));
    // Both parameters share one block: 4 + 8 for the name and 4 + 10 for the descriptor make the
    // "026". The descriptor holds the size (00 00 00 45), the file's CRC (95 3C), the type 01 and
    // three zero bytes.
    EXPECT_EQ(Comando("MLI", {Parametro(abecs::SPE_MFNAME, "LOGO0001")
                              + Parametro(abecs::SPE_MFINFO, abecs::DescritorDeMidia(kPng69, abecs::kMidiaPNG))}),
              App("14b"));
    EXPECT_EQ(Comando("DSI", {Parametro(abecs::SPE_MFNAME, abecs::NomeDeMidia("QRCODE01"))}), App("19"));
    // Several files are named by repeating the same parameter inside one block, here twice 12
    // bytes, hence "024".
    EXPECT_EQ(Comando("DMF", {Parametro(abecs::SPE_MFNAME, "MOVNPICT") + Parametro(abecs::SPE_MFNAME, "TESTECHO")}),
              App("22"));
    // The tab and the euro sign, which has no Latin-1 byte, each become a space instead of
    // vanishing, so the columns after them keep their place. The last space is padding up to six.
    EXPECT_EQ(abecs::TextoDoVisor(QString::fromUtf8("A\tB\u20ACé"), 6), QByteArray("A B \xE9 ", 6));

    // The program's names on the pin pad: letters and figures, upper case, 8.
    const std::pair<const char*, QByteArray> nomes[] = {
        {"logo_cabecalho.bmp", "LOGOCABE"}, {"qrcode", "QRCODE  "}, {"ImgAlt01", "IMGALT01"},
        {"Img-Alt_01.png", "IMGALT01"},     {"pão 1", "PO1     "},  {"_.!", ""},
    };
    // Names are cut at eight and padded with spaces up to eight, while characters outside A-Z and
    // 0-9 are dropped, accented letters included ("pão 1" keeps P, O and 1). A name with nothing
    // left gives an empty result, not eight spaces, so that callers can tell it is unusable.
    for (const auto& [programa, pinpad] : nomes)
        EXPECT_EQ(abecs::NomeDeMidia(QString::fromUtf8(programa)), pinpad) << programa;
}

TEST(AbecsProtocol, EveryAllowedAnswerLengthReads)
{
    // What an answer splits into. The status is the number read from three decimal digits, and the
    // data are the block after it without its length digits.
    struct Caso {
        const char* vetor;
        QByteArray comando;
        int status;
        QByteArray dados;
    };
    // An answer may end right after its status, or go on with a length and a block: in row 10
    // "000" is the status and "019" announces the 19 bytes that follow.
    const Caso casos[] = {
        {"3", "OPN", 0, ""},    {"10", "GIX", 0, H("80 21 00 08 30 32 34 30 30 33 32 30 80 22 00 03 31 31 30")},
        {"13", "LMF", 0, ""},   {"18", "MLE", 102, ""},
        {"21", "DSI", 100, ""}, {"24", "ERR", 10, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.vetor);
        const std::optional<abecs::Resposta> r = abecs::LerResposta(App(c.vetor));
        // The optional is dereferenced below, so an answer that does not read has to end the test
        // here.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->comando, c.comando);
        EXPECT_EQ(r->status, c.status);
        EXPECT_EQ(r->dados, c.dados);
    }
    EXPECT_EQ(abecs::NomeDoStatus(102), "ST_MFERR");
    EXPECT_EQ(abecs::NomeDoStatus(10), "ST_INVCALL");
    // A status without a name gives an empty string; the refusal message then shows just the
    // number, as the "077" case further down expects.
    EXPECT_EQ(abecs::NomeDoStatus(77), "");

    const std::optional<abecs::Resposta> lmf = abecs::LerResposta(App("12"));
    ASSERT_TRUE(lmf);
    const std::optional<QList<abecs::Dado>> nomes = abecs::LerDados(lmf->dados);
    ASSERT_TRUE(nomes);
    // The same identifier comes five times, and every value must be returned in the order sent.
    // The padding is still there at this level; LMF() hands out the names without it.
    EXPECT_EQ(abecs::Valores(*nomes, abecs::PP_MFNAME),
              (QList<QByteArray>{"SIGNALS ", "PRESTO  ", "QRCODE01", "FEEDBACK", "MOVNPICT"}));

    // In turn: a status of two digits, a status with a letter, a block that announces ten bytes
    // and brings two, and a block length of two digits. None may be read as a shorter valid
    // answer.
    for (const QByteArray& ruim :
         {QByteArray("OPN00"), QByteArray("OPN0A0"), QByteArray("GIX000010ab"), QByteArray("GIX00000")})
        EXPECT_FALSE(abecs::LerResposta(ruim)) << ruim.constData();
    // The parameter announces eight bytes and only two follow, so the whole list is refused
    // instead of returning a truncated value.
    EXPECT_FALSE(abecs::LerDados(H("80 21 00 08 30 32")));
}

// --- The stand-in itself, spoken to with the reference's raw bytes -----------

// A raw serial line to the stand-in.
struct Linha {
    // Declared before the port: it has to exist to give the port its name, and as members are
    // destroyed in reverse order the port closes first.
    StandInPinPad standIn;
    QSerialPort porta;
    Linha()
    {
        porta.setPortName(standIn.porta());
        EXPECT_TRUE(porta.open(QIODevice::ReadWrite));
    }
    // Writes and collects what comes back until `bytes` arrived (or a while
    // passed: then the comparison fails).
    QByteArray trocar(const QByteArray& enviar, qsizetype bytes)
    {
        // The count is that of the whole reply. An ACK and a six-byte answer make 11: one for the
        // ACK, one for 16h, six of data, one for 17h and two of CRC. Asking for fewer would leave
        // the rest to spoil the next exchange.
        porta.write(enviar);
        porta.flush();
        QByteArray lido;
        const QDeadlineTimer limite(5000);
        while (lido.size() < bytes && !limite.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            porta.waitForReadyRead(10);
            lido += porta.readAll();
        }
        return lido;
    }
};

TEST(StandInPinPad, AnswersTheReferencesRawExchanges)
{
    Linha l;
    // Rows 2, 1 and 3: a corrupted OPN gets NAK, the good one ACK and OPN000.
    EXPECT_EQ(l.trocar(H("16 4F 50 4E 17 00 00"), 1), H("15"));
    // The corrupted packet left nothing behind: the good one that follows is taken as the first.
    EXPECT_EQ(l.trocar(H("16 4F 50 4E 17 A8 A9"), 11), H("06") + H("16 4F 50 4E 30 30 30 17 77 5E"));
    // NAK: the last answer again; row 25: CAN gets EOT.
    EXPECT_EQ(l.trocar(H("15"), 10), H("16 4F 50 4E 30 30 30 17 77 5E"));
    // The repeated answer above came without an ACK, 10 bytes and not 11, because a NAK is no
    // command to be acknowledged.
    EXPECT_EQ(l.trocar(H("18"), 1), H("04"));
    // Rows 9 and 10 (a 240 x 320 display, PNG and JPG), 11 and 13.
    EXPECT_EQ(l.trocar(W("9"), 1 + 32), H("06") + W("10"));
    EXPECT_EQ(l.trocar(H("16 4C 4D 46 17 BB EE"), 1 + 10), H("06") + W("13"));
    // Rows 14b, 14c, 17: the 69-byte file loads; row 19 then 21: unknown.
    EXPECT_EQ(l.trocar(W("14b"), 11), H("06") + W("15"));
    EXPECT_EQ(l.trocar(W("14c"), 11), H("06") + StandInPinPad::quadro("MLR000"));
    EXPECT_EQ(l.trocar(W("17"), 11), H("06") + StandInPinPad::quadro("MLE000"));
    // Asked after MLE, the step that closes the load and compares the file with the size and CRC
    // announced in MLI.
    EXPECT_EQ(l.standIn.midia("LOGO0001"), kPng69);
    EXPECT_EQ(l.trocar(W("19"), 11), H("06") + W("21"));
    // The same load with a wrong CRC in MLI ends in MLE102 (row 18).
    QByteArray mli = App("14b");
    // Byte 26 is the high byte of the file's CRC: 6 for "MLI026", 4 + 8 for the name, 4 for the
    // next header and 4 for the size come before it. 953Ch thus becomes 003Ch.
    mli[26] = '\x00';
    // Framed anew, so the packet's own check code is right and only the file's CRC is wrong. The
    // replies are not compared but must be waited for, or they would mix with the next ones.
    l.trocar(StandInPinPad::quadro(mli), 11);
    l.trocar(W("14c"), 11);
    EXPECT_EQ(l.trocar(W("17"), 11), H("06") + W("18"));
    // MLR without MLI, an unknown command (row 24).
    EXPECT_EQ(l.trocar(W("14c"), 11), H("06") + StandInPinPad::quadro("MLR010"));
    EXPECT_EQ(l.trocar(W("5"), 11), H("06") + W("24"));
    // Counts the commands taken: OPN, GIX, LMF, two loads of three, DSI, the stray MLR and DSP.
    // The corrupted OPN, the NAK and the CAN are not among them.
    EXPECT_EQ(l.standIn.comandos.size(), 12);
}

// --- The program's pin pad on the stand-in -----------------------------------

// The pin pad on the stand-in; silent stand-ins get shorter time-outs.
struct Ligado {
    StandInPinPad standIn;
    QList<std::pair<QByteArray, int>> statuses;
    AbecsPinPad pinpad;
    Ligado()
    {
        pinpad.Configuracao.Port = standIn.porta();
        // The callback keeps this object's address, so a Ligado has to stay where it was built.
        pinpad.OnResposta = [this](const QByteArray& c, int s) { statuses.append({c, s}); };
    }
    void curto() { pinpad.tempos() = {300, 600, 300, 50, 3}; }
    // Lets the stand-in read what the program sent last.
    static void entregar()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    void ligar()
    {
        pinpad.SetEnabled(true);
        standIn.pacotes.clear();
        standIn.comandos.clear();
        standIn.respostas.clear();
        standIn.avulsos.clear();
        statuses.clear();
    }
};

// A file of `tamanho` bytes whose CRC-16 is `crc`: the last two bytes are
// chosen so (the CRC is linear).
QByteArray ArquivoComCrc(qsizetype tamanho, quint16 crc)
{
    // Room for the two closing bytes is kept apart, so the size has to be at least 2.
    QByteArray a(tamanho - 2, '\0');
    // The filler steps by 7 (03, 0A, 11, 18...). As 7 is odd, 256 bytes in a row hold every value,
    // so a longer file also carries 13h, 16h and 17h and exercises the stuffing.
    for (qsizetype i = 0; i < a.size(); ++i)
        a[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    // With a CRC of 16 bits that starts from zero, adding two bytes to a file of CRC r gives the
    // same as the CRC of those two bytes XORed with r alone.
    const quint16 r = abecs::Crc16(a);
    // Looks for the pair of bytes whose own CRC is the one wanted. Two bytes map one to one onto
    // the 65,536 CRC values, so there is exactly one.
    for (int y = 0; y < 0x10000; ++y) {
        const QByteArray dois = QByteArray(1, static_cast<char>(y >> 8)) + static_cast<char>(y & 0xFF);
        if (abecs::Crc16(dois) == crc) {
            // Undoes the XOR with the filler's CRC: the bytes x, read after the filler, leave the
            // register as y would from zero.
            const int x = y ^ r;
            return a + static_cast<char>(x >> 8) + static_cast<char>(x & 0xFF);
        }
    }
    return {};
}

TEST(AbecsPinPad, TheProgramsPacketsAreTheReferenceVectors)
{
    Ligado l;
    // Enabled directly and not through ligar(), which would erase the CAN and the OPN checked
    // next.
    l.pinpad.SetEnabled(true);
    // CAN before anything, then the classic OPN (row 1) answered by row 3.
    EXPECT_EQ(l.standIn.avulsos, H("18"));
    EXPECT_EQ(l.standIn.pacotes, QList<QByteArray>{W("1")});
    EXPECT_EQ(l.standIn.respostas, QList<QByteArray>{App("3")});
    EXPECT_TRUE(l.standIn.sessaoAberta);

    // Each step's packets, and the stand-in's answer to the last of them.
    const auto passo = [&l](const std::function<void()>& f) {
        // Packets and commands start afresh at each step, while answers, stray bytes and statuses
        // go on growing: the last answer is read with back(), and the closing checks cover the
        // whole session.
        l.standIn.pacotes.clear();
        l.standIn.comandos.clear();
        f();
        return l.standIn.pacotes;
    };
    qvpinpad::PinPadCapacidades cap;
    EXPECT_EQ(passo([&] { cap = l.pinpad.GetPinPadCapabilities(); }), QList<QByteArray>{W("9")});
    EXPECT_EQ(l.standIn.respostas.back(), App("10"));
    // Row 10 brings "02400320", rows first and columns after, and "110", one flag each for PNG,
    // JPG and GIF.
    EXPECT_EQ(cap.DisplayGraphicRows, 240);
    EXPECT_EQ(cap.DisplayGraphicCols, 320);
    EXPECT_TRUE(cap.MidiaPNG && cap.MidiaJPG && !cap.MidiaGIF);
    EXPECT_EQ(passo([&] { EXPECT_TRUE(l.pinpad.LMF().isEmpty()); }), QList<QByteArray>{W("11")});
    EXPECT_EQ(l.standIn.respostas.back(), App("13"));
    // A load is three steps in a fixed order: MLI announces name, size, CRC and type, MLR brings
    // the bytes and MLE closes it.
    EXPECT_EQ(passo([&] { l.pinpad.LoadMedia("LOGO0001", kPng69, TipoMidia::PNG); }),
              (QList<QByteArray>{W("14b"), W("14c"), W("17")}));
    EXPECT_EQ(l.standIn.midia("LOGO0001"), kPng69);
    // The refusal is caught inside the step, so the packets sent can still be compared.
    EXPECT_EQ(passo([&] { EXPECT_THROW(l.pinpad.DSI("QRCODE01"), PinPadRecusa); }), QList<QByteArray>{W("19")});
    EXPECT_EQ(l.standIn.respostas.back(), App("21"));
    passo([&] { l.pinpad.DSI("LOGO0001"); });
    EXPECT_EQ(l.standIn.respostas.back(), App("20"));

    // The standard's own load: "QRCODE01", 3,334 bytes of CRC F211h (row 14),
    // in three MLR of 881 bytes and a last one of blocks 436 and 314.
    const QByteArray arquivo = ArquivoComCrc(3334, 0xF211);
    const QList<QByteArray> carga = passo([&] { l.pinpad.LoadMedia("qrcode_01", arquivo, TipoMidia::PNG); });
    // One MLI, four MLR and one MLE; the indexes used below depend on this count.
    ASSERT_EQ(carga.size(), 6);
    EXPECT_EQ(carga.front(), W("14"));
    QList<qsizetype> tamanhos;
    for (const QByteArray& c : l.standIn.comandos.mid(1, 4))
        tamanhos << c.size();
    // A full MLR is 3 letters and two blocks of 439: 3 digits, 4 of parameter header and 432 of
    // file. Three of them carry 2,592 bytes, and the 742 left split into 432 and 310, whose blocks
    // measure 436 and 314.
    EXPECT_EQ(tamanhos, (QList<qsizetype>{881, 881, 881, 3 + 439 + 317}));
    EXPECT_TRUE(l.standIn.comandos.at(4).startsWith("MLR436"));
    // Skips "MLR436" and the 436 bytes of the first block to land on the length digits of the
    // second.
    EXPECT_EQ(l.standIn.comandos.at(4).mid(6 + 436, 3), "314");
    EXPECT_EQ(carga.back(), W("17"));
    EXPECT_EQ(l.standIn.midia("QRCODE01"), arquivo);

    // Row 16: the length 16h and the data 13h, 16h, 17h stuffed.
    QByteArray dezAVinteECinco;
    // Both ends are included, which gives 22 bytes (16h), so the length byte itself needs stuffing
    // as well as the data.
    for (char c = 0x10; c <= 0x25; ++c)
        dezAVinteECinco += c;
    // Packet 1 is the MLR, after the MLI. value() gives an empty array if the load stopped short,
    // so the comparison fails instead of reading past the end.
    EXPECT_EQ(passo([&] { l.pinpad.LoadMedia("x", dezAVinteECinco, TipoMidia::PNG); }).value(1), W("16"));
    EXPECT_EQ(l.standIn.midia("X"), dezAVinteECinco);

    EXPECT_EQ(passo([&] { l.pinpad.DMF({"MOVNPICT", "TestEcho"}); }), QList<QByteArray>{W("22")});
    EXPECT_EQ(l.standIn.respostas.back(), App("23"));
    // Disabling closes the session with a display text of 32 spaces, so CLO always goes with its
    // block.
    EXPECT_EQ(passo([&] { l.pinpad.SetEnabled(false); }),
              QList<QByteArray>{StandInPinPad::quadro("CLO032" + QByteArray(32, ' '))});
    EXPECT_EQ(l.standIn.respostas.back(), App("7"));
    EXPECT_FALSE(l.pinpad.IsEnabled());
    EXPECT_FALSE(l.standIn.sessaoAberta);

    // Nothing went outside a packet but the first CAN: no answer is answered.
    EXPECT_EQ(l.standIn.avulsos, H("18"));
    // The callback runs once for each answer, refusals included: the DSI answered with 100 is
    // counted too.
    EXPECT_EQ(l.statuses.size(), l.standIn.respostas.size());
    // The opening OPN is number 0, followed by GIX, LMF, MLI and MLR, so number 5 is the MLE of
    // the first load.
    EXPECT_EQ(l.statuses.value(5), std::make_pair(QByteArray("MLE"), 0));
}

TEST(AbecsPinPad, APacketRefusedWithNakIsSentAgainUpToThreeTimes)
{
    for (const int naks : {1, 2, 3}) {
        SCOPED_TRACE(naks);
        Ligado l;
        l.ligar();
        // Set after ligar(), so that the refusals fall on the GIX and not on the opening OPN.
        l.standIn.nakProximos = naks;
        if (naks < 3) {
            EXPECT_EQ(l.pinpad.GetPinPadCapabilities().DisplayGraphicRows, 240);
        } else {
            try {
                l.pinpad.GetPinPadCapabilities();
                ADD_FAILURE() << "no error";
            } catch (const PinPadTimeout&) {
                // The two failures are kept apart for the caller: three NAKs mean a pin pad that
                // is there and refuses, so they may not end in the error kept for silence.
                ADD_FAILURE() << "a refusing pin pad is no silent one";
            } catch (const PinPadError& e) {
                EXPECT_STREQ(e.what(), "Falha de comunicação com o pin pad (GIX)");
            }
        }
        // Three sendings is the ceiling: one NAK gives two packets, two give three, and three also
        // give three because the last refusal ends the attempt.
        ASSERT_EQ(l.standIn.pacotes.size(), std::min(naks + 1, 3));
        for (const QByteArray& p : l.standIn.pacotes)
            EXPECT_EQ(p, H("16 47 49 58 30 30 38 00 01 00 04 80 21 80 22 17 F4 22"));
    }
}

TEST(AbecsPinPad, AnAnswerWithAWrongCrcIsRefusedWithNakAndSentAgain)
{
    Ligado l;
    l.curto();
    l.ligar();
    l.standIn.midias.insert("LOGOCABE", {1, kPng69});
    l.standIn.corromperRespostas = 1; // CRC FF FF, as the standard's own example
    EXPECT_EQ(l.pinpad.LMF(), QStringList{"LOGOCABE"});
    EXPECT_EQ(l.standIn.avulsos, H("15")) << "one NAK, and nothing once the answer was good";

    // Every time: given up after the third; the next command cancels first.
    l.standIn.corromperRespostas = 3;
    try {
        l.pinpad.LMF();
        ADD_FAILURE() << "a corrupted answer was taken";
    } catch (const PinPadError& e) {
        EXPECT_STREQ(e.what(), "Resposta corrompida do pin pad (LMF)");
    }
    // Counted since the start of the test: one NAK from the recovered answer and two from this
    // one. The third bad answer is given up without another NAK.
    EXPECT_EQ(l.standIn.naksRecebidos, 3);
    EXPECT_EQ(l.pinpad.LMF(), QStringList{"LOGOCABE"});
    // The same three NAKs followed by a single CAN, sent by the next command to bring the link
    // back in step before it asks anything.
    EXPECT_EQ(l.standIn.avulsos, H("15 15 15 18"));
}

TEST(AbecsPinPad, AStuffedByteInsideABinaryAnswerIsUnstuffedBeforeReading)
{
    Ligado l;
    l.ligar();
    // PP_MFSUP of 19 characters: its binary length 00 13 travels as 13 33.
    l.standIn.tiposDeMidia = "0110000000000000000";
    const qvpinpad::PinPadCapacidades cap = l.pinpad.GetPinPadCapabilities();
    // The record holds the answer without stuffing, so it is framed again here to prove that a 13h
    // really did travel as 13 33.
    EXPECT_TRUE(StandInPinPad::quadro(l.standIn.respostas.back()).contains(H("80 22 00 13 33")));
    // The flags are read by position, PNG, JPG and GIF; the sixteen characters after them are
    // accepted and change nothing.
    EXPECT_FALSE(cap.MidiaPNG);
    EXPECT_TRUE(cap.MidiaJPG);
    EXPECT_TRUE(cap.MidiaGIF);
    EXPECT_EQ(cap.DisplayGraphicCols, 320);
    // The reference's PP_MODEL of 22 characters, length 00 16.
    const QByteArray app = "GIX000038" + H("80 03 00 16") + "PINPAD-MODELO-X;2048KB" + H("80 21 00 08") + "00640128";
    const QByteArray wire = StandInPinPad::quadro(app);
    // Makes sure that the example does contain a stuffed length; otherwise the reading below would
    // prove nothing.
    ASSERT_TRUE(wire.contains(H("80 03 00 13 36")));
    const auto lidos = Receber(wire);
    ASSERT_EQ(lidos.size(), 1);
    const std::optional<QList<abecs::Dado>> dados = abecs::LerDados(abecs::LerResposta(lidos.front().dados)->dados);
    ASSERT_TRUE(dados);
    EXPECT_EQ(abecs::Valores(*dados, abecs::PP_MODEL), QList<QByteArray>{"PINPAD-MODELO-X;2048KB"});
    EXPECT_EQ(abecs::Valores(*dados, abecs::PP_DSPGRSZ), QList<QByteArray>{"00640128"});
}

TEST(AbecsPinPad, AnErrorStatusIsAnAnswerReportedByName)
{
    struct Caso {
        const char* nome;
        std::function<void(Ligado&)> preparar;
        std::function<void(AbecsPinPad&)> executar;
        const char* mensagem;
        QByteArray comando;
        int status;
    };
    const Caso casos[] = {
        {"file not found", [](Ligado&) {}, [](AbecsPinPad& p) { p.DSI("qrcode"); },
         "Pin pad recusou o comando DSI: ST_MFNFOUND (100)", "DSI", 100},
        {"image larger than the display",
         [](Ligado& l) {
             l.standIn.midias.insert("GRANDE  ", {1, [] {
                                                      QImage i(400, 300, QImage::Format_RGB32);
                                                      i.fill(Qt::white);
                                                      QByteArray b;
                                                      QBuffer buf(&b);
                                                      buf.open(QIODevice::WriteOnly);
                                                      i.save(&buf, "PNG");
                                                      return b;
                                                  }()});
         },
         [](AbecsPinPad& p) { p.DSI("grande"); }, "Pin pad recusou o comando DSI: ST_MFERRFMT (101)", "DSI", 101},
        {"size or CRC differ", [](Ligado& l) { l.standIn.recusar.insert("MLE", 102); },
         [](AbecsPinPad& p) { p.LoadMedia("logo", kPng69, TipoMidia::PNG); },
         "Pin pad recusou o comando MLE: ST_MFERR (102)", "MLE", 102},
        {"a status without a name", [](Ligado& l) { l.standIn.recusar.insert("OPN", 77); },
         [](AbecsPinPad& p) {
             // The link is already open by now, so it is closed first: only a fresh opening sends
             // the OPN that is to be refused.
             p.SetEnabled(false);
             p.SetEnabled(true);
         },
         "Pin pad recusou o comando OPN: 077", "OPN", 77},
        {"no multimedia", [](Ligado& l) { l.standIn.tiposDeMidia.clear(); }, [](AbecsPinPad& p) { p.LMF(); },
         "Pin pad não conhece o comando LMF: ST_INVCALL (010)", "LMF", 10},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Ligado l;
        l.ligar();
        c.preparar(l);
        try {
            c.executar(l.pinpad);
            ADD_FAILURE() << "no error";
        } catch (const PinPadRecusa& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.mensagem));
            EXPECT_EQ(e.comando, c.comando);
            EXPECT_EQ(e.status, c.status);
        }
        ASSERT_FALSE(l.statuses.isEmpty());
        // The callback has been told of the status even though the call ended in an exception. For
        // the ERR answer it is given the command that was sent, LMF, not ERR.
        EXPECT_EQ(l.statuses.back(), std::make_pair(c.comando, c.status));
        // A refusal is a whole answer: the next command needs no CAN.
        if (c.comando != "OPN") {
            // Takes away what the case prepared, including the emptied list of media types, so
            // that the GIX below is answered normally. The refused OPN is left out, as it leaves
            // no open link to go on with.
            l.standIn.recusar.clear();
            l.standIn.tiposDeMidia = "110";
            EXPECT_NO_THROW(l.pinpad.GetPinPadCapabilities());
            EXPECT_FALSE(l.standIn.avulsos.contains(abecs::CAN));
        }
    }
}

TEST(AbecsPinPad, SilenceIsReportedAsTheLinksTimeOut)
{
    // No pin pad on the port: CAN three times, never a command.
    {
        Ligado l;
        l.curto();
        // Silent from before the opening, so that not even the first CAN gets its EOT.
        l.standIn.mudo = true;
        try {
            l.pinpad.SetEnabled(true);
            ADD_FAILURE() << "enabled without a pin pad";
        } catch (const PinPadError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), "Nenhum pin pad encontrado na porta " + l.standIn.porta());
        }
        EXPECT_FALSE(l.pinpad.IsEnabled());
        EXPECT_EQ(l.standIn.avulsos, H("18 18 18"));
        // No OPN is sent until a CAN has been answered, so an unknown device on the port never
        // receives a command.
        EXPECT_TRUE(l.standIn.pacotes.isEmpty());
    }
    // A pin pad that stops answering, before or after its ACK; once it
    // answers again, the next command starts with CAN.
    for (const bool ack : {false, true}) {
        SCOPED_TRACE(ack ? "acknowledged" : "not even acknowledged");
        Ligado l;
        l.curto();
        l.ligar();
        l.standIn.mudo = !ack;
        l.standIn.semResposta = ack;
        EXPECT_THROW(l.pinpad.LMF(), PinPadTimeout);
        // A time-out does not disable the pin pad: the caller may simply try again, and the
        // following command restores the link by itself.
        EXPECT_TRUE(l.pinpad.IsEnabled());
        l.standIn.mudo = l.standIn.semResposta = false;
        // What was sent during the time-out is not under test, so it is cleared to leave just the
        // CAN of the recovery.
        l.standIn.avulsos.clear();
        EXPECT_NO_THROW(l.pinpad.LMF());
        EXPECT_EQ(l.standIn.avulsos, H("18"));
    }
    // A port that does not open, a pin pad not enabled.
    AbecsPinPad sem;
    sem.Configuracao.Port = "/dev/qv-no-such-port";
    try {
        sem.SetEnabled(true);
        ADD_FAILURE() << "enabled on no port";
    } catch (const PinPadError& e) {
        // A port that cannot be opened gives the same message as one where nobody answers, so the
        // user reads one text for both.
        EXPECT_STREQ(e.what(), "Nenhum pin pad encontrado na porta /dev/qv-no-such-port");
    }
    for (const std::function<void()>& f : std::initializer_list<std::function<void()>>{
             [&sem] { sem.GetPinPadCapabilities(); }, [&sem] { sem.LMF(); }, [&sem] { sem.DSI("logo"); },
             [&sem] { sem.LoadMedia("logo", "x", TipoMidia::JPG); }}) {
        try {
            f();
            ADD_FAILURE() << "a command without the pin pad";
        } catch (const PinPadError& e) {
            EXPECT_STREQ(e.what(), "Pin pad não ativado");
        }
    }
}

// A picture of noise, so that it does not compress to nothing.
QByteArray Png(int lado)
{
    QImage imagem(lado, lado, QImage::Format_RGB32);
    // A fixed seed gives the same picture on every run, so the size and the number of packets do
    // not vary between runs.
    quint32 semente = 12345;
    for (int y = 0; y < lado; ++y)
        for (int x = 0; x < lado; ++x) {
            // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on
            // any machine.
            semente = semente * 1103515245 + 12345;
            // The shift drops the low byte, the least random one of such a generator, and leaves
            // 24 bits for red, green and blue.
            imagem.setPixel(x, y, semente >> 8);
        }
    QByteArray dados;
    QBuffer b(&dados);
    b.open(QIODevice::WriteOnly);
    imagem.save(&b, "PNG");
    return dados;
}

TEST(AbecsPinPad, MediaAreLoadedListedShownAndDeletedUnderTheirPinPadNames)
{
    Ligado l;
    l.ligar();
    const QByteArray png = Png(60);
    // Makes sure that the load takes more than three MLR, so that files spanning several packets
    // are really covered.
    ASSERT_GT(png.size(), 3 * AbecsPinPad::kBytesPorPedaco * AbecsPinPad::kPedacosPorMLR);
    l.pinpad.LoadMedia("qrcode", png, TipoMidia::PNG);
    for (const QByteArray& c : l.standIn.comandos)
        EXPECT_LE(c.size(), 2044) << "an Abecs command's largest data";
    EXPECT_EQ(l.standIn.midia("QRCODE"), png);
    // The type comes from the argument of LoadMedia, not from the name; the load below sends a
    // ".bmp" as PNG.
    EXPECT_EQ(l.standIn.midias.value("QRCODE  ").tipo, abecs::kMidiaPNG);
    l.pinpad.LoadMedia("logo_cabecalho.bmp", kPng69, TipoMidia::PNG);
    EXPECT_EQ(l.pinpad.LMF(), (QStringList{"LOGOCABE", "QRCODE"}));
    l.pinpad.DSI("qrcode");
    l.pinpad.DSI("logo_cabecalho.bmp");
    // On the wire the same names are padded to eight; the pin pad would not find them otherwise.
    EXPECT_EQ(l.standIn.exibicoes, (QList<QByteArray>{"QRCODE  ", "LOGOCABE"}));
    l.pinpad.DMF({"qrcode"});
    EXPECT_EQ(l.pinpad.LMF(), QStringList{"LOGOCABE"});
    // An empty file is refused with an error instead of being announced with size zero.
    EXPECT_THROW(l.pinpad.LoadMedia("vazio", {}, TipoMidia::PNG), PinPadError);
    try {
        l.pinpad.DSI("_._");
        ADD_FAILURE() << "a name with nothing to send";
    } catch (const PinPadError& e) {
        EXPECT_STREQ(e.what(), "Nome de mídia inválido: _._");
    }
}

// A media file's name by its content: the standard's MLI example (3,334
// bytes, CRC-16 F211h) is "L" F211 D06 (3,334 = D06h); one byte more or a
// byte changed is another name.
TEST(AbecsPinPad, AMediaNameSaysWhatTheFileHolds)
{
    const QByteArray exemplo = ArquivoComCrc(3334, 0xF211);
    ASSERT_EQ(StandInPinPad::crc16(exemplo), 0xF211);
    // One letter, four hex digits of CRC and three of size fill the eight characters exactly, so
    // the name passes through NomeDeMidia uncut.
    EXPECT_EQ(qvpinpad::NomeDeMidiaPeloConteudo('L', exemplo), "LF211D06");
    EXPECT_EQ(qvpinpad::NomeDeMidiaPeloConteudo('L', kPng69), "L953C045") << "CRC 953Ch, 69 bytes";
    QByteArray outro = exemplo;
    // Flipping one bit keeps the size, so only the CRC part can tell the two files apart.
    outro[0] = static_cast<char>(outro[0] ^ 1);
    EXPECT_NE(qvpinpad::NomeDeMidiaPeloConteudo('L', outro), "LF211D06");
    EXPECT_NE(qvpinpad::NomeDeMidiaPeloConteudo('L', exemplo + '\0'), "LF211D06");
}

// The pin pad on its own thread, on the stand-in paced to 19,200 bit/s: a
// load queued returns at once (the stand-in, on this thread, has not even
// read a byte), runs while this thread goes on, stops between two pieces
// when asked, and the next command finds the link in step.
TEST(AbecsPinPad, ALoadOnItsThreadNeverHoldsTheCallerAndStopsWhenAsked)
{
    // Declared before the worker, so that it outlives the thread that talks to it.
    StandInPinPad standIn;
    standIn.bitsPorSegundo = 19200;
    PinPadWorker pinpad(qvpinpad::CriarPinPadAbecs());
    // The port has to be set before enabling, which is when it is opened.
    pinpad.Configuracao.Port = standIn.porta();
    pinpad.SetEnabled(true);
    ASSERT_TRUE(pinpad.IsEnabled());
    const QByteArray png = Png(60); // some 10 KB: over five seconds on the line
    // Over eight MLR are needed so that stopping after the second falls well before the end. At
    // ten bits a byte the line carries 1,920 bytes a second, and a full MLR of 881 takes almost
    // half a second.
    ASSERT_GT(png.size(), 8 * AbecsPinPad::kBytesPorPedaco * AbecsPinPad::kPedacosPorMLR);
    bool fim = false;
    std::exception_ptr erro;
    // The task and its callback keep references to locals of this test, so the queue must be
    // drained with Aguardar() before they go out of scope.
    pinpad.Enfileirar([&png](qvpinpad::PinPad& p) { p.LoadMedia("foto", png, TipoMidia::PNG); },
                      [&](std::exception_ptr e) {
                          fim = true;
                          erro = std::move(e);
                      },
                      true);
    EXPECT_FALSE(standIn.nomesDosComandos().contains("MLI"));
    QElapsedTimer limite;
    limite.start();
    while (standIn.nomesDosComandos().count("MLR") < 2 && limite.elapsed() < 30000) {
        QEventLoop espera;
        QTimer::singleShot(5, &espera, &QEventLoop::quit);
        espera.exec();
    }
    // Looking every 5 ms leaves no time for a third MLR to arrive between two looks, so the count
    // is exactly two.
    ASSERT_EQ(standIn.nomesDosComandos().count("MLR"), 2);
    EXPECT_FALSE(fim);
    pinpad.InterromperCargas();
    // Waits until the queue is empty and the callback has run; before that neither fim nor erro
    // has its final value.
    pinpad.Aguardar();
    ASSERT_TRUE(fim);
    // An exception_ptr does not show its type, so it is thrown again to check it; fim was asserted
    // first, as rethrowing a null one is undefined.
    EXPECT_THROW(std::rethrow_exception(erro), PinPadInterrompido);
    // The piece under way may still finish, since the load stops between pieces and not in the
    // middle of a packet; hence a margin and not an exact count.
    EXPECT_LT(standIn.nomesDosComandos().count("MLR"), 5);
    EXPECT_FALSE(standIn.nomesDosComandos().contains("MLE"));
    // Without an MLE nothing was stored, and the list being answered at all shows that the next
    // command gets through.
    EXPECT_TRUE(pinpad.LMF().isEmpty());
    // The link is in step: a whole load of the reference's small file.
    pinpad.LoadMedia("logo_cabecalho.bmp", kPng69, TipoMidia::PNG);
    EXPECT_EQ(standIn.midia("LOGOCABE"), kPng69);
    // A task still queued when the loads give way does not run.
    bool segundaRodou = false;
    std::exception_ptr segunda;
    // Queued without a callback: the interruption of this load is reported to nobody and must not
    // disturb the queue.
    pinpad.Enfileirar([&png](qvpinpad::PinPad& p) { p.LoadMedia("foto", png, TipoMidia::PNG); }, {}, true);
    pinpad.Enfileirar([&](qvpinpad::PinPad&) { segundaRodou = true; }, [&](std::exception_ptr e) { segunda = e; },
                      true);
    pinpad.InterromperCargas();
    pinpad.Aguardar();
    EXPECT_FALSE(segundaRodou);
    // A task that never ran still has its callback called with the interruption, so whoever queued
    // it is not left waiting.
    EXPECT_THROW(std::rethrow_exception(segunda), PinPadInterrompido);
    pinpad.SetEnabled(false);
    EXPECT_FALSE(standIn.sessaoAberta);
}

TEST(AbecsPinPad, ATextOnlyDisplayHasNoGraphicSizeNorMedia)
{
    Ligado l;
    l.ligar();
    // Changed after the opening, so the size has to come from the answer to this GIX. The media
    // types are left alone: with a display of size zero they must come out false all the same.
    l.standIn.linhas = 0;
    l.standIn.colunas = 0;
    const qvpinpad::PinPadCapacidades cap = l.pinpad.GetPinPadCapabilities();
    EXPECT_EQ(cap.DisplayGraphicRows, 0);
    EXPECT_EQ(cap.DisplayGraphicCols, 0);
    EXPECT_FALSE(cap.MidiaPNG || cap.MidiaJPG || cap.MidiaGIF);
}

} // namespace
