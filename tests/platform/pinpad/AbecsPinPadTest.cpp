#include "platform/pinpad/AbecsPinPad.h"
#include "tests/support/StandInPinPad.h"

#include <QBuffer>
#include <QImage>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using qvpinpad::AbecsPinPad;
using qvpinpad::PinPadError;
using qvpinpad::PinPadTimeout;
using qvpinpad::TipoMidia;
using qvtest::StandInPinPad;

// The pin pad on the stand-in; silent stand-ins get shorter time-outs.
struct Ligado {
    StandInPinPad standIn;
    AbecsPinPad pinpad;
    Ligado() { pinpad.Configuracao.Port = standIn.porta(); }
    void curto() { pinpad.tempos() = {200, 400, 3}; }
    // Lets the stand-in read what the program sent last (a CAN after an
    // error: the program waits for nothing more).
    static void entregar() { QCoreApplication::processEvents(); }
    void ligar()
    {
        pinpad.SetEnabled(true);
        standIn.pacotes.clear();
        standIn.comandos.clear();
    }
};

// A picture of noise, so that it does not compress to nothing.
QByteArray Png(int lado)
{
    QImage imagem(lado, lado, QImage::Format_RGB32);
    quint32 semente = 12345;
    for (int y = 0; y < lado; ++y)
        for (int x = 0; x < lado; ++x) {
            semente = semente * 1103515245 + 12345;
            imagem.setPixel(x, y, semente >> 8);
        }
    QByteArray dados;
    QBuffer b(&dados);
    b.open(QIODevice::WriteOnly);
    imagem.save(&b, "PNG");
    return dados;
}

TEST(AbecsPinPad, TheCheckCodeIsTheCcittCrcOverTheDataAndEtb)
{
    // The standard check value of CRC-16 with polynomial 1021h and initial
    // value 0000h, computed by the stand-in's own table.
    EXPECT_EQ(StandInPinPad::crc16("123456789"), 0x31C3);
    EXPECT_EQ(qvpinpad::abecs::Crc16("123456789"), 0x31C3);
    const QByteArray dados = "GIX0110001004"
                             "8021";
    EXPECT_EQ(qvpinpad::abecs::Pacote(dados), StandInPinPad::pacote(dados));
    const QByteArray opn = qvpinpad::abecs::Pacote("OPN000");
    EXPECT_TRUE(opn.startsWith("\x16OPN000\x17"));
    EXPECT_EQ(opn.size(), 10);
}

// Each command as the stand-in received it, byte for byte.
TEST(AbecsPinPad, TheBytesOfEachCommand)
{
    Ligado l;
    l.pinpad.SetEnabled(true);
    ASSERT_EQ(l.standIn.pacotes.size(), 1);
    EXPECT_EQ(l.standIn.pacotes.front(), StandInPinPad::pacote("OPN000"));
    EXPECT_TRUE(l.standIn.sessaoAberta);

    const QByteArray png = Png(8);
    const QByteArray crc = QByteArray::number(StandInPinPad::crc16(png), 16).rightJustified(4, '0').toUpper();
    const QByteArray tamanho = QByteArray::number(png.size()).rightJustified(9, '0');
    const QByteArray hex = png.toHex().toUpper();
    const struct {
        const char* nome;
        std::function<void(AbecsPinPad&)> executar;
        QList<QByteArray> dados;
    } casos[] = {
        {"GIX",
         [](AbecsPinPad& p) { p.GetPinPadCapabilities(); },
         {"GIX011"
          "0001004"
          "8021"}},
        {"MLI MLR MLE",
         [&png](AbecsPinPad& p) { p.LoadMedia("qr", png, TipoMidia::PNG); },
         {"MLI031"
          "0011002qr"
          "0012015"
          "01" + tamanho
              + crc,
          "MLR" + QByteArray::number(hex.size() + 7).rightJustified(3, '0') + "0013"
              + QByteArray::number(hex.size()).rightJustified(3, '0') + hex,
          "MLE000"}},
        {"LMF", [](AbecsPinPad& p) { p.LMF(); }, {"LMF000"}},
        {"DSI",
         [](AbecsPinPad& p) { p.DSI("qr"); },
         {"DSI009"
          "0011002qr"}},
        {"DMF",
         [](AbecsPinPad& p) { p.DMF({"qr"}); },
         {"DMF009"
          "0011002qr"}},
        {"CLO", [](AbecsPinPad& p) { p.SetEnabled(false); }, {"CLO000"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        l.standIn.pacotes.clear();
        ASSERT_NO_THROW(c.executar(l.pinpad));
        QList<QByteArray> esperado;
        for (const QByteArray& d : c.dados)
            esperado << StandInPinPad::pacote(d);
        EXPECT_EQ(l.standIn.pacotes, esperado);
    }
    EXPECT_FALSE(l.pinpad.IsEnabled());
    EXPECT_FALSE(l.standIn.sessaoAberta);
}

TEST(AbecsPinPad, APacketRefusedWithNakIsSentAgain)
{
    struct Caso {
        const char* nome;
        int naks;
        bool passa;
    };
    for (const Caso& c : {Caso{"one NAK", 1, true}, Caso{"two NAKs", 2, true}, Caso{"three NAKs", 3, false}}) {
        SCOPED_TRACE(c.nome);
        Ligado l;
        l.ligar();
        l.standIn.linhas = 128;
        l.standIn.colunas = 64;
        l.standIn.nakProximos = c.naks;
        if (c.passa) {
            const qvpinpad::PinPadCapacidades cap = l.pinpad.GetPinPadCapabilities();
            EXPECT_EQ(cap.DisplayGraphicRows, 128);
            EXPECT_EQ(cap.DisplayGraphicCols, 64);
            EXPECT_EQ(l.standIn.pacotes.size(), c.naks + 1);
        } else {
            try {
                l.pinpad.GetPinPadCapabilities();
                ADD_FAILURE() << "no error";
            } catch (const PinPadTimeout&) {
                ADD_FAILURE() << "a refusing pin pad is no silent one";
            } catch (const PinPadError& e) {
                EXPECT_STREQ(e.what(), "Falha de comunicação com o pin pad (GIX)");
            }
            EXPECT_EQ(l.standIn.pacotes.size(), 3);
        }
        // Every time the same packet.
        for (const QByteArray& p : l.standIn.pacotes)
            EXPECT_EQ(p, StandInPinPad::pacote("GIX011"
                                               "0001004"
                                               "8021"));
    }
}

TEST(AbecsPinPad, ACorruptedAnswerIsRefusedAndNeverRead)
{
    Ligado l;
    l.ligar();
    l.standIn.midias.insert("logo", {2, "x"});
    // Once: refused with NAK, the pin pad sends it again, the answer reads.
    l.standIn.corromperRespostas = 1;
    EXPECT_EQ(l.pinpad.LMF(), QStringList{"logo"});
    EXPECT_EQ(l.standIn.naksRecebidos, 1);
    // Every time: given up, the command cancelled.
    l.standIn.corromperRespostas = 3;
    try {
        l.pinpad.LMF();
        ADD_FAILURE() << "a corrupted answer was taken";
    } catch (const PinPadError& e) {
        EXPECT_STREQ(e.what(), "Resposta corrompida do pin pad (LMF)");
    }
    Ligado::entregar();
    EXPECT_EQ(l.standIn.naksRecebidos, 3);
    EXPECT_EQ(l.standIn.cancelamentos, 1);
    // The link is still good for the next command.
    EXPECT_EQ(l.pinpad.LMF(), QStringList{"logo"});
}

TEST(AbecsPinPad, SilenceIsReportedAsTheLinksTimeOut)
{
    // No pin pad on the port: nothing answers the opening.
    {
        Ligado l;
        l.curto();
        l.standIn.mudo = true;
        try {
            l.pinpad.SetEnabled(true);
            ADD_FAILURE() << "enabled without a pin pad";
        } catch (const PinPadError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), "Nenhum pin pad encontrado na porta " + l.standIn.porta());
        }
        EXPECT_FALSE(l.pinpad.IsEnabled());
        EXPECT_EQ(l.standIn.pacotes.size(), 3); // sent three times
    }
    // A pin pad that stops answering, before or after the acknowledgement.
    for (const bool ack : {false, true}) {
        SCOPED_TRACE(ack ? "acknowledged" : "not even acknowledged");
        Ligado l;
        l.curto();
        l.ligar();
        l.standIn.mudo = !ack;
        l.standIn.semResposta = ack;
        EXPECT_THROW(l.pinpad.LMF(), PinPadTimeout);
        Ligado::entregar();
        EXPECT_EQ(l.standIn.cancelamentos, ack ? 1 : 0);
        EXPECT_TRUE(l.pinpad.IsEnabled());
    }
    // A port that does not open, a pin pad not enabled.
    AbecsPinPad sem;
    sem.Configuracao.Port = "/dev/qv-no-such-port";
    try {
        sem.SetEnabled(true);
        ADD_FAILURE() << "enabled on no port";
    } catch (const PinPadError& e) {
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

TEST(AbecsPinPad, MediaAreLoadedInRecordsListedShownAndDeleted)
{
    Ligado l;
    l.ligar();
    const QByteArray png = Png(40);
    ASSERT_GT(png.size(), 2 * AbecsPinPad::kBytesPorRegistro);
    l.pinpad.LoadMedia("qrcode", png, TipoMidia::PNG);
    const qsizetype registros = (png.size() + AbecsPinPad::kBytesPorRegistro - 1) / AbecsPinPad::kBytesPorRegistro;
    QStringList esperado{"MLI"};
    for (qsizetype i = 0; i < registros; ++i)
        esperado << "MLR";
    esperado << "MLE";
    EXPECT_EQ(l.standIn.nomesDosComandos(), esperado);
    for (const QByteArray& p : l.standIn.pacotes)
        EXPECT_LE(p.size(), qvpinpad::abecs::kMaxDados + 4);
    ASSERT_TRUE(l.standIn.midias.contains("qrcode"));
    EXPECT_EQ(l.standIn.midias["qrcode"].dados, png);
    EXPECT_EQ(l.standIn.midias["qrcode"].tipo, 1);
    EXPECT_EQ(QImage::fromData(l.standIn.midias["qrcode"].dados).size(), QSize(40, 40));

    // Bytes that are control bytes of the line travel inside the records.
    const QByteArray jpeg("\xFF\xD8\xFF\x00\x17\x16\x06\x15 jpeg", 13);
    l.pinpad.LoadMedia("logo_cabecalho.bmp", jpeg, TipoMidia::JPG);
    EXPECT_EQ(l.standIn.midias["logo_cabecalho.bmp"].dados, jpeg);
    EXPECT_EQ(l.standIn.midias["logo_cabecalho.bmp"].tipo, 2);
    EXPECT_EQ(l.pinpad.LMF(), (QStringList{"logo_cabecalho.bmp", "qrcode"}));

    l.pinpad.DSI("qrcode");
    EXPECT_EQ(l.standIn.exibida, "qrcode");
    l.pinpad.DMF({"qrcode"});
    EXPECT_EQ(l.pinpad.LMF(), QStringList{"logo_cabecalho.bmp"});
    try {
        l.pinpad.DSI("qrcode");
        ADD_FAILURE() << "a deleted file was shown";
    } catch (const PinPadError& e) {
        EXPECT_STREQ(e.what(), "Pin pad recusou o comando DSI (041)");
    }
    EXPECT_THROW(l.pinpad.LoadMedia("vazio", {}, TipoMidia::PNG), PinPadError);
}

TEST(AbecsPinPad, ATextOnlyDisplayHasNoGraphicSize)
{
    Ligado l;
    l.ligar();
    l.standIn.linhas = 0;
    l.standIn.colunas = 0;
    const qvpinpad::PinPadCapacidades cap = l.pinpad.GetPinPadCapabilities();
    EXPECT_EQ(cap.DisplayGraphicRows, 0);
    EXPECT_EQ(cap.DisplayGraphicCols, 0);
}

} // namespace
