// The fiscal data module's start-up (settings files, PayGo, PIX provider,
// pin pad) and the pin pad's images, on a recording pin pad and on a
// stand-in ABECS pin pad.
#include "core/ConfNf.h"
#include "core/DataPacket.h"
#include "core/DailyLog.h"
#include "core/ProgramFolder.h"
#include "payments/udmfiscal.h"
#include "tests/payments/PaymentFixture.h"
#include "tests/support/RecordingPinPad.h"
#include "tests/support/ScriptedTefClient.h"
#include "tests/support/StandInPinPad.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using qvtest::RecordingPinPad;
using qvtest::ScriptedTefClient;

namespace {

class FiscalSetup : public qvtest::PaymentEngines {
protected:
    void SetUp() override
    {
        PaymentEngines::SetUp();
        if (!dbs_)
            return;
        pasta_ = ProgramFolder::path();
        QDir(pasta_ + "/qvd_log").removeRecursively();
        novoModulo();
    }
    // A fresh module with a scripted client and a recording pin pad, as a
    // new start of the program.
    void novoModulo()
    {
        SetDmfiscal(nullptr);
        dmfiscal_ = std::make_unique<Tdmfiscal>();
        SetDmfiscal(dmfiscal_.get());
        auto cliente = std::make_unique<ScriptedTefClient>();
        cliente->inicializado = false;
        tef_ = cliente.get();
        dmfiscal().DefinirClienteTEF(std::move(cliente));
        auto pinpad = std::make_unique<RecordingPinPad>();
        pinpad_ = pinpad.get();
        dmfiscal().DefinirPinPad(std::move(pinpad));
        dmfiscal().SelecionarProvedorPix = [this](int psp) { provedores_ << psp; };
        dmfiscal().LogoCabecalho = [] {
            QImage logo(40, 20, QImage::Format_RGB32);
            logo.fill(Qt::blue);
            return logo;
        };
    }
    QString arquivo(const char* nome) const { return pasta_ + "/" + nome; }
    // The first row's field texts, in the order of the settings file.
    QStringList linha(DataSet& t)
    {
        static const QStringList etiquetadora{"etq_impressora_porta", "etq_impressora_modelo", "etq_etiqueta_modelo"};
        QStringList r;
        t.First();
        for (const QString& campo : &t == &dmfiscal().tblconf_nf ? ConfNf::campos() : etiquetadora)
            r << t.FieldByName(campo).AsString();
        return r;
    }

    QString pasta_;
    ScriptedTefClient* tef_ = nullptr;
    RecordingPinPad* pinpad_ = nullptr;
    QList<int> provedores_;
};

TEST_P(FiscalSetup, FirstStartCreatesTheSettingsFilesSecondReadsThem)
{
    setPath("pix_psp_atual", -1);
    dmfiscal().DataModuleCreate();
    EXPECT_TRUE(QDir(pasta_ + "/qvd_log").exists());
    EXPECT_EQ(linha(dmfiscal().tblconf_nf), (QStringList{"0", "False", "1000", "5", "10000", "2", "4", "3", "3", "3"}));
    EXPECT_EQ(linha(dmfiscal().tbletiquetadora), (QStringList{"Generica", "0", "0"}));
    for (const char* nome : {"confnf.xml", "configetq.xml"}) {
        const std::optional<DataPacket> p = LerDataPacket(arquivo(nome));
        ASSERT_TRUE(p) << nome;
        EXPECT_EQ(p->linhas.size(), 1);
    }
    EXPECT_EQ(LerDataPacket(arquivo("configetq.xml"))->campos.value(0).largura, 100);

    DataPacket etq = *LerDataPacket(arquivo("configetq.xml"));
    etq.linhas[0]["etq_impressora_porta"] = "ARGOX";
    etq.linhas[0]["etq_etiqueta_modelo"] = "2";
    GravarDataPacket(etq, arquivo("configetq.xml"));
    DataPacket nf = *LerDataPacket(arquivo("confnf.xml"));
    nf.linhas[0]["TimeOut"] = "30000";
    nf.linhas[0]["AjustaAguardaConsultaRet"] = "TRUE";
    GravarDataPacket(nf, arquivo("confnf.xml"));
    novoModulo();
    dmfiscal().DataModuleCreate();
    EXPECT_EQ(linha(dmfiscal().tbletiquetadora), (QStringList{"ARGOX", "0", "2"}));
    EXPECT_EQ(linha(dmfiscal().tblconf_nf), (QStringList{"0", "True", "1000", "5", "30000", "2", "4", "3", "3", "3"}));
    EXPECT_TRUE(provedores_.isEmpty());
    EXPECT_TRUE(tef_->chamadas.isEmpty());
}

TEST_P(FiscalSetup, AFileThatIsNoPacketIsLeftAloneAndLogged)
{
    QFile f(arquivo("confnf.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<config><TimeOut>1</TimeOut></config>");
    f.close();
    dmfiscal().DataModuleCreate();
    EXPECT_EQ(dmfiscal().tblconf_nf.FieldByName("TimeOut").AsInteger(), 10000);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "<config><TimeOut>1</TimeOut></config>");
    QFile log(DailyLog::fileFor(QDate::currentDate()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("ARQUIVO CONFNF.XML INVALIDO, USADOS OS VALORES PADRAO"));
}

TEST_P(FiscalSetup, PayGoConfiguredFromTheWorkstationAndInitialised)
{
    dm().dbdados.Exec("update sistema set razao='LOJA TESTE LTDA', cnpj='11222333000181'");
    setPath("paygotef", true);
    setPath("paygoqrcode", 3);
    setPath("paygo_codEmpresa", "E1");
    setPath("paygo_codTerminal", "T9");
    setPath("paygo_enderecoServidor", "127.0.0.1:17500");
    setPath("paygo_comprovante_reduzido", true);
    setPath("pix_psp_atual", 4);
    dmfiscal().DataModuleCreate();
    const qvtef::TefConfiguracao& c = dmfiscal().QvTEFAPI1().Configuracao;
    EXPECT_EQ(c.ArqLOG, pasta_ + "/TEF/tef.txt");
    EXPECT_EQ(c.SoftwareHouse, "Varnolt");
    EXPECT_EQ(c.RazaoSocial, "LOJA TESTE LTDA");
    EXPECT_EQ(c.CNPJ, "11222333000181");
    EXPECT_EQ(c.ExibicaoQRCode, qvtef::TefQRCode::qrapiExibirAplicacao);
    EXPECT_EQ(c.CodEmpresa, "E1");
    EXPECT_EQ(c.CodTerminal, "T9");
    EXPECT_EQ(c.EnderecoServidor, "127.0.0.1:17500");
    EXPECT_TRUE(c.ImprimeViaClienteReduzida);
    EXPECT_TRUE(c.ConfirmacaoAutomatica);
    EXPECT_EQ(tef_->chamadas, QStringList{"Inicializar"});
    EXPECT_EQ(provedores_, QList<int>{4});
    EXPECT_TRUE(pinpad_->comandos.isEmpty());

    novoModulo();
    setPath("paygotef", false);
    setPath("paygo_softwarehouse", "OUTRA");
    dmfiscal().DataModuleCreate();
    EXPECT_EQ(dmfiscal().QvTEFAPI1().Configuracao.SoftwareHouse, "");
    EXPECT_TRUE(tef_->chamadas.isEmpty());
}

// The logo's name on the pin pad by the rule of the program's names: "L",
// the file's CRC-16 (the standard's, computed by the stand-in's own code)
// and its size's last 12 bits, in hexadecimal.
QString NomeDoLogo(const QByteArray& arquivo)
{
    return QStringLiteral("L%1%2")
        .arg(qvtest::StandInPinPad::crc16(arquivo), 4, 16, QLatin1Char('0'))
        .arg(arquivo.size() % 4096, 3, 16, QLatin1Char('0'))
        .toUpper();
}

// The daily log is written in the Windows code page (Latin-1 for these texts).
bool NoLogDoDia(const QString& linha)
{
    QFile log(DailyLog::fileFor(QDate::currentDate()));
    return log.open(QIODevice::ReadOnly) && QString::fromLatin1(log.readAll()).contains(linha);
}

TEST_P(FiscalSetup, PinPadTakesTheDeviceAndShowsTheLogoInsteadOfTef)
{
    setPath("paygotef", true);
    setPath("PINPAD_Porta", "ttyS0");
    setPath("pix_QRCode", 1);
    dmfiscal().DataModuleCreate();
    dmfiscal().AguardarPinPad();
    EXPECT_TRUE(tef_->chamadas.isEmpty());
    EXPECT_EQ(pinpad_->Configuracao.Port, "ttyS0");
    EXPECT_EQ(pinpad_->Configuracao.LogLevel, 4);
    ASSERT_EQ(pinpad_->midias.size(), 1);
    const QString logo = pinpad_->midias.firstKey();
    EXPECT_EQ(logo, NomeDoLogo(pinpad_->midias.first()));
    EXPECT_EQ(pinpad_->comandos, (QStringList{"Enabled 1", "LMF", "LoadMedia " + logo + " PNG", "DSI " + logo}));
    EXPECT_EQ(pinpad_->imagem(logo).size(), QSize(40, 20));

    // Shown again (a PIX charge ended): the pin pad holds it, nothing goes.
    pinpad_->comandos.clear();
    dmfiscal().Envia_logo_pin_pad();
    dmfiscal().AguardarPinPad();
    EXPECT_EQ(pinpad_->comandos, (QStringList{"LMF", "DSI " + logo}));
    // Another logo: the program's older ones (under either kind of name)
    // deleted first, a file of someone else's kept.
    pinpad_->midias.insert("LOGOCABE", "BM");
    pinpad_->midias.insert("QRCODE", "PNG");
    dmfiscal().LogoCabecalho = [] {
        QImage outro(40, 20, QImage::Format_RGB32);
        outro.fill(Qt::red);
        return outro;
    };
    pinpad_->comandos.clear();
    dmfiscal().Envia_logo_pin_pad();
    dmfiscal().AguardarPinPad();
    ASSERT_EQ(pinpad_->comandos.size(), 4);
    const QString novo = pinpad_->comandos.last().mid(4);
    EXPECT_NE(novo, logo);
    EXPECT_EQ(novo, NomeDoLogo(pinpad_->midias.value(novo)));
    EXPECT_EQ(pinpad_->comandos,
              (QStringList{"LMF", "DMF " + logo + " LOGOCABE", "LoadMedia " + novo + " PNG", "DSI " + novo}));
    EXPECT_EQ(pinpad_->midias.keys(), (QStringList{novo, "QRCODE"}));

    // The second toggle hands the device back; with the card client holding
    // it, the client lets go first.
    pinpad_->comandos.clear();
    dmfiscal().Ativar_Desativar_pinpad();
    EXPECT_EQ(pinpad_->comandos, QStringList{"Enabled 0"});
    tef_->inicializado = true;
    pinpad_->capacidades = {0, 0, false, false, false};
    dmfiscal().Ativar_Desativar_pinpad();
    dmfiscal().AguardarPinPad();
    EXPECT_EQ(tef_->chamadas, QStringList{"DesInicializar"});
    // No graphic display: no media command, and the log says why.
    EXPECT_EQ(pinpad_->comandos, (QStringList{"Enabled 0", "Enabled 1"}));
    EXPECT_TRUE(NoLogDoDia(QString::fromUtf8("PIN PAD: Pin pad sem visor gráfico: logo não enviado")));
}

// The QR code goes to the pin pad only at a whole number of pixels per
// module, its quiet zone included, as large as the display less 20 pixels
// holds it; otherwise, or on a pin pad that shows no picture of the
// program's, it is not sent and the caller is told why.
TEST_P(FiscalSetup, TheQrCodeAtAWholeNumberOfPixelsPerModuleOrNotAtAll)
{
    using qvpinpad::PinPadCapacidades;
    const struct {
        const char* nome;
        PinPadCapacidades cap;
        int modulos;
        int lado; // of the picture sent; 0: none
        const char* tipo;
        const char* motivo;
    } casos[] = {
        {"240 x 320, 29 modules: 220 / 29 = 7 pixels each", {240, 320, true, true, false}, 29, 203, "PNG", nullptr},
        {"JPG only", {240, 320, false, true, false}, 29, 203, "JPG", nullptr},
        {"64 x 128, 25 modules: 44 / 25 = 1 pixel each", {64, 128, true, false, false}, 25, 25, "PNG", nullptr},
        {"64 x 128, 49 modules: under a pixel each",
         {64, 128, true, true, false},
         49,
         0,
         nullptr,
         "O visor do pin pad (64 x 128 pixels) não comporta o QR code (49 x 49 módulos com a margem) a um pixel por "
         "módulo"},
        {"no graphic display", {0, 0, false, false, false}, 29, 0, nullptr, "Pin pad sem visor gráfico"},
        {"GIF only",
         {240, 320, false, false, true},
         29,
         0,
         nullptr,
         "Pin pad aceita só imagens GIF, que o programa não gera"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(arquivo("qrcode.png"));
        pinpad_->comandos.clear();
        pinpad_->midias.clear();
        pinpad_->capacidades = c.cap;
        // Modules in a checkerboard, so that every module's edge shows.
        QImage qr(c.modulos, c.modulos, QImage::Format_RGB32);
        for (int y = 0; y < c.modulos; ++y)
            for (int x = 0; x < c.modulos; ++x)
                qr.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        const std::optional<QString> motivo = dmfiscal().Envia_qrcode_pin_pad(qr);
        if (!c.lado) {
            ASSERT_TRUE(motivo);
            EXPECT_EQ(*motivo, QString::fromUtf8(c.motivo));
            EXPECT_TRUE(pinpad_->comandos.isEmpty());
            continue;
        }
        EXPECT_FALSE(motivo) << motivo.value_or(QString()).toStdString();
        EXPECT_EQ(pinpad_->comandos, (QStringList{QStringLiteral("LoadMedia qrcode ") + c.tipo, "LMF", "DSI qrcode"}));
        const QImage enviada = pinpad_->imagem("qrcode");
        ASSERT_EQ(enviada.size(), QSize(c.lado, c.lado));
        EXPECT_EQ(QImage(arquivo("qrcode.png")).size(), QSize(c.lado, c.lado));
        if (QLatin1String(c.tipo) == QLatin1String("PNG")) {
            // Each module a square of whole pixels.
            const int porModulo = c.lado / c.modulos;
            int diferentes = 0;
            for (int y = 0; y < c.lado; ++y)
                for (int x = 0; x < c.lado; ++x)
                    diferentes +=
                        (enviada.pixel(x, y) & 0xFFFFFF) != (qr.pixel(x / porModulo, y / porModulo) & 0xFFFFFF);
            EXPECT_EQ(diferentes, 0);
        }
    }
}

// What the pin pad declares in its GIX answer decides the media it gets,
// on a stand-in pin pad written from the standard: no graphic display, no
// media type, or only one the program does not write, gets no media command
// and no start-up error, and the log says why; a type it declares is the
// type it gets.
TEST_P(FiscalSetup, WhatThePinPadDeclaresDecidesTheMediaItGets)
{
    const struct {
        const char* nome;
        int linhas;
        QByteArray tipos; // PP_MFSUP: PNG, JPG, GIF
        char tipo; // of the logo stored; 0: none sent
        const char* log;
    } casos[] = {
        {"no graphic display", 0, "110", 0, "Pin pad sem visor gráfico"},
        {"no media type", 240, "", 0, "Pin pad não exibe imagens (não declara nenhum tipo de mídia)"},
        {"GIF only", 240, "001", 0, "Pin pad aceita só imagens GIF, que o programa não gera"},
        {"JPG only", 240, "010", 2, nullptr},
        {"PNG and GIF", 240, "101", 1, nullptr},
    };
    setPath("pix_QRCode", 1);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        qvtest::StandInPinPad standIn;
        standIn.linhas = c.linhas;
        standIn.tiposDeMidia = c.tipos;
        setPath("PINPAD_Porta", standIn.porta());
        novoModulo();
        dmfiscal().DefinirPinPad(qvpinpad::CriarPinPadAbecs());
        EXPECT_NO_THROW(dmfiscal().DataModuleCreate());
        dmfiscal().AguardarPinPad();
        EXPECT_TRUE(dmfiscal().QvAbecsPinPad1().IsEnabled());
        if (!c.tipo) {
            EXPECT_EQ(standIn.nomesDosComandos(), (QStringList{"OPN", "GIX"}));
            EXPECT_TRUE(NoLogDoDia("PIN PAD: " + QString::fromUtf8(c.log) + QString::fromUtf8(": logo não enviado")));
        } else if (standIn.midias.size() == 1) {
            const QByteArray nome = standIn.midias.firstKey();
            EXPECT_EQ(standIn.midias.first().tipo, c.tipo);
            EXPECT_EQ(nome, NomeDoLogo(standIn.midias.first().dados).toLatin1());
            EXPECT_EQ(standIn.exibida, nome);
            EXPECT_EQ(standIn.respostas.last(), "DSI000");
        } else {
            ADD_FAILURE() << "media held: " << standIn.midias.size();
        }
        novoModulo(); // the module lets the stand-in go while it is there
    }
}

QV_INSTANTIATE_BOTH_ENGINES(FiscalSetup);

} // namespace
