// The fiscal data module's start-up (settings files, PayGo, PIX provider,
// pin pad) and the pin pad's images.
#include "core/ConfNf.h"
#include "core/DataPacket.h"
#include "core/DailyLog.h"
#include "core/ProgramFolder.h"
#include "payments/udmfiscal.h"
#include "tests/payments/PaymentFixture.h"
#include "tests/support/RecordingPinPad.h"
#include "tests/support/ScriptedTefClient.h"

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

TEST_P(FiscalSetup, PinPadTakesTheDeviceAndShowsTheLogoInsteadOfTef)
{
    setPath("paygotef", true);
    setPath("PINPAD_Porta", "ttyS0");
    setPath("pix_QRCode", 1);
    dmfiscal().DataModuleCreate();
    EXPECT_TRUE(tef_->chamadas.isEmpty());
    EXPECT_EQ(pinpad_->Configuracao.Port, "ttyS0");
    EXPECT_EQ(pinpad_->Configuracao.LogLevel, 4);
    EXPECT_EQ(pinpad_->comandos,
              (QStringList{"Enabled 1", "LMF", "LoadMedia logo_cabecalho.bmp PNG", "DSI logo_cabecalho.bmp"}));
    EXPECT_EQ(pinpad_->imagem("logo_cabecalho.bmp").size(), QSize(40, 20));

    // The second toggle hands the device back; with the card client holding
    // it, the client lets go first.
    pinpad_->comandos.clear();
    dmfiscal().Ativar_Desativar_pinpad();
    EXPECT_EQ(pinpad_->comandos, QStringList{"Enabled 0"});
    tef_->inicializado = true;
    pinpad_->capacidades = {0, 0};
    dmfiscal().Ativar_Desativar_pinpad();
    EXPECT_EQ(tef_->chamadas, QStringList{"DesInicializar"});
    // No graphic rows: the logo without the media listing.
    EXPECT_EQ(pinpad_->comandos,
              (QStringList{"Enabled 0", "Enabled 1", "LoadMedia logo_cabecalho.bmp PNG", "DSI logo_cabecalho.bmp"}));
}

TEST_P(FiscalSetup, QrCodeFillsTheDisplayLessTwentyPixels)
{
    pinpad_->capacidades = {240, 320};
    QImage qr(29, 29, QImage::Format_Mono);
    qr.fill(0);
    dmfiscal().Envia_qrcode_pin_pad(qr);
    EXPECT_EQ(pinpad_->comandos, (QStringList{"LoadMedia qrcode PNG", "LMF", "DSI qrcode"}));
    EXPECT_EQ(pinpad_->imagem("qrcode").size(), QSize(220, 220));
    EXPECT_EQ(QImage(arquivo("qrcode.png")).size(), QSize(220, 220));
}

QV_INSTANTIATE_BOTH_ENGINES(FiscalSetup);

} // namespace
