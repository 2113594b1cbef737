// "Internet", "Câmera/TEF" and "Pin Pad": the stored values and their
// conversions, the passwords kept encrypted with the shop key, the remote
// approval's FTP host as the approval reads it, the camera test without its
// window, and the pin pad found by opening and closing it on each port.
#include "core/SecretStore.h"
#include "payments/udmfiscal.h"
#include "pos/AprovacaoRemota.h"
#include "settings/PaginaCameraTef.h"
#include "settings/PaginaInternet.h"
#include "settings/PaginaPinPad.h"
#include "settings/SettingsPickers.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/RecordingPinPad.h"

#include <QCheckBox>
#include <QPushButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qvtest;

namespace {

// A pin pad that answers only on one port.
class PinPadNaPorta : public RecordingPinPad {
public:
    explicit PinPadNaPorta(QString porta) : porta_(std::move(porta)) {}
    // An attempt on any port but porta_ throws before the base class runs, so a refused port
    // leaves no entry in comandos. Switching off passes on every port.
    void SetEnabled(bool ativo) override
    {
        if (ativo && Configuracao.Port != porta_)
            throw qvpinpad::PinPadError("sem pin pad na porta");
        RecordingPinPad::SetEnabled(ativo);
        // The base call has just added its own entry to comandos, and this appends the port to it,
        // giving for example "Enabled 1 /tmp/pp.../ttyS1". It has to come after that call, because
        // last() needs an entry to change.
        comandos.last() += QLatin1Char(' ') + Configuracao.Port;
    }

private:
    QString porta_;
};

} // namespace

// Fixture for the three settings pages. It adds one thing to the shared fiscal fixture: the camera
// capture a test installs is taken away again afterwards.
class Integrations : public SettingsFiscalEngines {
protected:
    void TearDown() override
    {
        // The capture is installed through a static call and outlives the window. The camera
        // test's lambda refers to a local variable of that test, so it must be gone before another
        // test can trigger it.
        SettingsPickers::InstalarCapturaCamera({});
        SettingsFiscalEngines::TearDown();
    }
};

TEST_P(Integrations, InternetPasswordsEncryptedAndTheApprovalHost)
{
    // Pages are fetched by tab name and the cast is unchecked, so the name and the page class must
    // belong together.
    auto& p = static_cast<PaginaInternet&>(pagina("tsinternet"));
    p.Carregar();
    EXPECT_EQ(p.edtSmtpPass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(p.edtpayersenha->echoMode(), QLineEdit::Password);
    p.edtSmtpHost->setText(QStringLiteral("smtp.loja.com.br"));
    p.edtSmtpPort->setText(QStringLiteral("587"));
    p.edtSmtpUser->setText(QStringLiteral("loja@loja.com.br"));
    // This value holds both kinds of quote, and the payer and FTP passwords hold a single one. A
    // save that pasted the text into its SQL would fail or store something else.
    p.edtSmtpPass->setText(QStringLiteral("s'enha\"1"));
    p.cbEmailSSL->setChecked(true);
    p.edtpayerlogin->setText(QStringLiteral("payer'login"));
    p.edtpayersenha->setText(QStringLiteral("payer'senha"));
    p.edtaprovacaohost->setText(QStringLiteral("ftp.aprovacao.local"));
    p.edtaprovacaoporta->setText(QStringLiteral("2121"));
    p.edtaprovacaousuario->setText(QStringLiteral("gerente"));
    p.edtaprovacaosenha->setText(QStringLiteral("ftp'senha"));
    // The button is clicked instead of calling Salvar(), because moving on to the next tab is
    // checked too.
    p.btsalvar->click();
    EXPECT_EQ(janela().AbaAtual(), QStringLiteral("tscameratef"));

    EXPECT_EQ(guardado("confignf", "smtp_host").toString(), QStringLiteral("smtp.loja.com.br"));
    EXPECT_TRUE(guardado("confignf", "smtp_ssl").toBool());
    // Each password is checked three ways: the column starts with the shop marker, does not
    // contain the typed text, and reveals to exactly that text. std::pair turns the literals into
    // const char*, so both entries have one type despite their different lengths.
    for (const auto& [coluna, senha] :
         {std::pair{"smtp_senha", "s'enha\"1"}, std::pair{"PAYER_Senha", "payer'senha"}}) {
        const QString armazenada = guardado("confignf", coluna).toString();
        EXPECT_TRUE(armazenada.startsWith(SecretStore::kShopMarker)) << coluna;
        EXPECT_FALSE(armazenada.contains(QString::fromUtf8(senha))) << coluna;
        EXPECT_EQ(SecretStore::reveal(armazenada), QString::fromUtf8(senha)) << coluna;
    }
    // The account is read through the remote approval's own static function, not from the page, so
    // both must agree on the columns. The port typed as "2121" must arrive as the number 2121. The
    // ASSERT guards the dereferences that follow.
    const std::optional<qvftp::FtpAccount> conta = AprovacaoRemota::Conta();
    ASSERT_TRUE(conta.has_value());
    EXPECT_EQ(conta->host, "ftp.aprovacao.local");
    EXPECT_EQ(conta->port, 2121);
    EXPECT_EQ(conta->user, "gerente");
    EXPECT_EQ(conta->password, "ftp'senha");

    // A new window has none of the typed text in its fields, so what q shows after Carregar()
    // comes from the stored row, with the passwords decrypted again.
    novaJanela();
    auto& q = static_cast<PaginaInternet&>(pagina("tsinternet"));
    q.Carregar();
    EXPECT_EQ(q.edtSmtpPass->text(), QStringLiteral("s'enha\"1"));
    EXPECT_EQ(q.edtpayersenha->text(), QStringLiteral("payer'senha"));
}

TEST_P(Integrations, CameraAndTefConversions)
{
    auto& p = static_cast<PaginaCameraTef&>(pagina("tscameratef"));
    // Typed quality against the stored one. A blank and a too low 5 both become the default 60 and
    // are not raised to a minimum, while 150 is cut to 100. The values 10 and 85 are kept as
    // typed.
    const struct {
        const char* digitada;
        int guardada;
    } qualidades[] = {{"5", 60}, {"", 60}, {"150", 100}, {"10", 10}, {"85", 85}};
    for (const auto& q : qualidades) {
        p.Carregar();
        p.edtcompressao->setText(QString::fromLatin1(q.digitada));
        ASSERT_TRUE(p.Salvar());
        EXPECT_EQ(guardado("path", "CAMERA_Compressao").toInt(), q.guardada) << q.digitada;
        // Salvar() also puts the corrected value back in the field: after typing 150, both the row
        // and the screen say 100.
        EXPECT_EQ(p.edtcompressao->text(), QString::number(q.guardada)) << q.digitada;
    }
    // Written straight to the row, past the correction in Salvar(). Loading has to apply the same
    // rule, so a stored 3 is shown as 60.
    setPath("CAMERA_Compressao", 3);
    p.Carregar();
    EXPECT_EQ(p.edtcompressao->text(), QStringLiteral("60"));

    p.cb_qrcode->setCurrentIndex(2); // "Exibir na tela"
    // The port is stored in capitals here, "com3" as "COM3". The pin pad page differs: it keeps a
    // path such as /dev/ttyUSB0 as typed.
    p.edtportapinpad->setText(QStringLiteral("com3"));
    p.edttefespera->setText(QStringLiteral("90"));
    p.edtpayerendereco->setText(QStringLiteral("http://127.0.0.1:6060"));
    ASSERT_TRUE(p.Salvar());
    // The list position and the stored number differ by one: position 2 is saved as 3, and loading
    // turns 3 back into position 2.
    EXPECT_EQ(guardado("path", "paygoqrcode").toInt(), 3);
    EXPECT_EQ(guardado("path", "paygo_portaPinPad").toString(), QStringLiteral("COM3"));
    EXPECT_EQ(guardado("path", "TEF_Disc_Dial_Espera").toInt(), 90);
    EXPECT_EQ(guardado("path", "PAYER_Endereco").toString(), QStringLiteral("http://127.0.0.1:6060"));
    // Moves the list off the saved entry, so that position 2 after Carregar() can only come from
    // the row.
    p.cb_qrcode->setCurrentIndex(0);
    p.Carregar();
    EXPECT_EQ(p.cb_qrcode->currentIndex(), 2);

    {
        DialogResponderScope dialogos;
        p.bttestar->click();
        EXPECT_EQ(messages(dialogos), QStringList{}); // no capture installed: nothing shown
    }
    QString foto;
    // The installed function receives the path the photo should be written to. Here it only notes
    // it, so no camera is needed to check that the page asks for foto.jpg in the program folder.
    SettingsPickers::InstalarCapturaCamera([&](const QString& arquivo) { foto = arquivo; });
    p.TestarCamera();
    EXPECT_EQ(foto, ProgramFolder::file(QStringLiteral("foto.jpg")));
}

TEST_P(Integrations, PinPadLineSettings)
{
    auto& p = static_cast<PaginaPinPad&>(pagina("tspinpad"));
    // The speed is stored as the rate itself and found in the list by its text, while the parity
    // is stored as a list position.
    setPath("PINPAD_Baud", 57600);
    setPath("PINPAD_Paridade", 2);
    p.Carregar();
    EXPECT_EQ(p.cmbBaudRate->currentText(), QStringLiteral("57600"));
    EXPECT_EQ(p.cmbParity->currentIndex(), 2);
    // A rate the list does not offer leaves it where it was.
    setPath("PINPAD_Baud", 12345);
    p.Carregar();
    EXPECT_EQ(p.cmbBaudRate->currentText(), QStringLiteral("57600"));
    p.cmbStopBits->setCurrentIndex(1);
    p.chHardFlow->setChecked(true);
    ASSERT_TRUE(p.Salvar());
    // The save writes what the list shows, so the 12345 in the row is replaced by 57600 although
    // nobody picked a speed.
    EXPECT_EQ(guardado("path", "PINPAD_Baud").toInt(), 57600);
    EXPECT_EQ(guardado("path", "PINPAD_Stop_bits").toInt(), 1);
    EXPECT_TRUE(guardado("path", "PINPAD_HardFlow").toBool());
}

// The first save of a new workstation: the port as typed, and nothing
// written for the lists nobody chose (the pin pad keeps its own defaults).
TEST_P(Integrations, PinPadFirstSaveWritesOnlyWhatWasChosen)
{
    auto& p = static_cast<PaginaPinPad&>(pagina("tspinpad"));
    p.Carregar();
    // Position -1 means that nothing is selected. That keeps "not chosen" apart from position 0,
    // which is a real choice.
    for (QComboBox* c : {p.cmbBaudRate, p.cmbDataBits, p.cmbParity, p.cmbStopBits, p.cmbHandShaking})
        EXPECT_EQ(c->currentIndex(), -1) << c->objectName().toStdString();
    p.edt_porta_pinpad->setText(QStringLiteral("/dev/ttyUSB0"));
    p.cmbParity->setCurrentIndex(0);
    ASSERT_TRUE(p.Salvar());
    EXPECT_EQ(guardado("path", "PINPAD_Porta").toString(), QStringLiteral("/dev/ttyUSB0"));
    // NULL is asked for explicitly, because toInt() would turn a NULL into 0 and hide the
    // difference from a stored 0.
    for (const char* coluna : {"PINPAD_Baud", "PINPAD_DataBits", "PINPAD_Stop_bits", "PINPAD_HandShake"})
        EXPECT_TRUE(guardado("path", coluna).isNull()) << coluna;
    EXPECT_EQ(guardado("path", "PINPAD_Paridade").toInt(), 0);
}

TEST_P(Integrations, PinPadDetection)
{
    // A short folder: the port field holds 20 characters.
    QTemporaryDir pasta(QStringLiteral("/tmp/pp"));
    ASSERT_TRUE(pasta.isValid());
    const QString dev = pasta.path();
    // Empty ordinary files stand in for the devices. Only the ttyS, ttyUSB and ttyACM names count
    // as serial ports; tty0 and null must be left out. The result holds full paths sorted by name,
    // so ttyACM0 comes before ttyS0.
    for (const char* n : {"ttyS0", "ttyS1", "ttyUSB0", "ttyACM0", "tty0", "null"}) {
        QFile f(dev + QLatin1Char('/') + QLatin1String(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(PaginaPinPad::PortasSeriais(dev),
              (QStringList{dev + "/ttyACM0", dev + "/ttyS0", dev + "/ttyS1", dev + "/ttyUSB0"}));

    auto& p = static_cast<PaginaPinPad&>(pagina("tspinpad"));
    p.Carregar();
    // A port is already in the field, so that the test can tell a replaced value from one left
    // alone.
    p.edt_porta_pinpad->setText(QStringLiteral("COM1"));
    p.pastaDispositivos = dev;
    auto pinpad = std::make_unique<PinPadNaPorta>(dev + QStringLiteral("/ttyS1"));
    // Ownership moves to dmfiscal() on the next line, so this plain pointer is taken first to look
    // at the pin pad later. It is not used once another pin pad is set below.
    PinPadNaPorta* visto = pinpad.get();
    dmfiscal().DefinirPinPad(std::move(pinpad));
    {
        DialogResponderScope dialogos;
        // A refused port shows up as a thrown PinPadError. The detection must treat that as "not
        // here" and go on, not let it reach the caller.
        EXPECT_TRUE(p.DetectarPinPad());
        EXPECT_EQ(messages(dialogos), QStringList{QStringLiteral("PinPad Encontrado na porta ") + dev + "/ttyS1"});
    }
    EXPECT_EQ(p.edt_porta_pinpad->text(), dev + QStringLiteral("/ttyS1"));
    // The detection opens the pin pad only to find it, and must close it again so that the port is
    // free. The single "Enabled 1" entry shows that it was opened once, on the port reported.
    EXPECT_FALSE(visto->IsEnabled());
    EXPECT_EQ(visto->comandos.filter(QStringLiteral("Enabled 1")), QStringList{"Enabled 1 " + dev + "/ttyS1"});
    EXPECT_TRUE(guardado("path", "PINPAD_Porta").toString().isEmpty()) << "not saved";

    // The pin pad layer of this system, with no device on any port.
    dmfiscal().DefinirPinPad(qvpinpad::CriarPinPadAbecs());
    // COM1 is put back so that the last check means something: a search that finds nothing must
    // leave the operator's port in place.
    p.edt_porta_pinpad->setText(QStringLiteral("COM1"));
    {
        DialogResponderScope dialogos;
        EXPECT_FALSE(p.DetectarPinPad());
        EXPECT_EQ(messages(dialogos), QStringList{QString::fromUtf8("PinPad não encontrado")});
    }
    EXPECT_EQ(p.edt_porta_pinpad->text(), QStringLiteral("COM1"));
}

QV_INSTANTIATE_BOTH_ENGINES(Integrations);
