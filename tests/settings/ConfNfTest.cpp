// The transmission settings file "confnf.xml", its dialog, and what the
// fiscal set-up makes of them.
#include "core/ConfNf.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "fiscal/base/Configuracoes.h"
#include "settings/uconfignf.h"
#include "tests/settings/SettingsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include <QTest>

#include <gtest/gtest.h>

using namespace qvtest;
using namespace qvfiscal;

// These settings live in a file beside the database, so each test that depends on their starting
// values removes or writes that file itself.
class TransmissionSettings : public SettingsEngines {};

TEST_P(TransmissionSettings, MissingFileIsMadeWithTheDefaults)
{
    QFile::remove(ArquivoConfNf());
    // Loading is what creates the missing file. c holds the values returned by that call and lido
    // those read back from disk; the loop holds both to the same defaults.
    const ConfNf c = CarregarConfNf();
    EXPECT_TRUE(QFile::exists(ArquivoConfNf()));
    const ConfNf lido = LerConfNf();
    for (const ConfNf& x : {c, lido}) {
        EXPECT_EQ(x.AguardarConsultaRet, 0);
        EXPECT_FALSE(x.AjustaAguardaConsultaRet);
        EXPECT_EQ(x.IntervaloTentativas, 1000);
        EXPECT_EQ(x.Tentativas, 5);
        EXPECT_EQ(x.TimeOut, 10000);
        EXPECT_EQ(x.SSLCryptLib, 2);
        EXPECT_EQ(x.SSLHttpLib, 4);
        EXPECT_EQ(x.SSLLib, 3);
        EXPECT_EQ(x.SSLXmlSignLib, 3);
        EXPECT_EQ(x.retentativas, 3);
    }
    // The data packet layout, one record.
    QFile f(ArquivoConfNf());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    EXPECT_TRUE(xml.contains("<DATAPACKET"));
    EXPECT_TRUE(xml.contains("attrname=\"AjustaAguardaConsultaRet\" fieldtype=\"boolean\""));
    // The space after ROW keeps longer tag names that begin with the same letters out of the
    // count.
    EXPECT_EQ(xml.count("<ROW "), 1);
}

TEST_P(TransmissionSettings, DialogSavesTheFileAndTheTlsItem)
{
    QFile::remove(ArquivoConfNf());
    // The TLS item is kept in the path table, not in the file, so it has to be set separately.
    setPath("NFCE_NFE_TLS_Protocolo", -1);
    Tfrmconfignf d;
    EXPECT_EQ(d.cbtls->currentIndex(), 0); // stored -1
    EXPECT_EQ(d.edttimeout->text(), QStringLiteral("10000"));
    // For the library lists the position is the stored number itself: 3 in the file selects item
    // 3, and item 3 chosen below is saved as 3.
    EXPECT_EQ(d.cbSSLLib->currentIndex(), 3);
    d.edttimeout->clear(); // empty TimeOut stores 0
    d.edttentativas->setText(QStringLiteral("7"));
    d.cbajustaaguardaconsultaret->setChecked(true);
    d.cbSSLHttpLib->setCurrentIndex(3);
    d.cbtls->setCurrentIndex(7);
    // One save writes to two places, the file and the path table; both are read back below.
    ASSERT_TRUE(d.Salvar());
    const ConfNf c = LerConfNf();
    EXPECT_EQ(c.TimeOut, 0);
    EXPECT_EQ(c.Tentativas, 7);
    EXPECT_TRUE(c.AjustaAguardaConsultaRet);
    EXPECT_EQ(c.SSLHttpLib, 3);
    EXPECT_EQ(guardado("path", "NFCE_NFE_TLS_Protocolo").toInt(), 7);

    // Not a whole number: the message, and neither the file nor the TLS item changes.
    Tfrmconfignf outro;
    outro.edtintervalotentativas->setText(QStringLiteral("1,5"));
    // A valid choice on its own, yet it must not be stored: a bad number in any checked field
    // stops the save before either place is written.
    outro.cbtls->setCurrentIndex(2);
    DialogResponderScope dialogos;
    EXPECT_FALSE(outro.Salvar());
    EXPECT_EQ(dialogos.names(), QStringList{QStringLiteral("Tfrmalerta")});
    EXPECT_EQ(LerConfNf(), c);
    EXPECT_EQ(guardado("path", "NFCE_NFE_TLS_Protocolo").toInt(), 7);
}

TEST_P(TransmissionSettings, DefaultsAreWrittenAtOnceAfterTheQuestion)
{
    // 9 differs from the default of 5, so the number of attempts tells whether the defaults were
    // written.
    ConfNf mudado;
    mudado.Tentativas = 9;
    // Written before the dialog is built, because the dialog fills its fields from the file when
    // it is constructed.
    GravarConfNf(mudado);
    setPath("NFCE_NFE_TLS_Protocolo", 5);
    Tfrmconfignf d;
    // ESC first, while the file still holds 9; the ENTER round then replaces it with 5, in the
    // file and in the field alike.
    for (bool confirma : {false, true}) {
        SCOPED_TRACE(confirma);
        DialogResponderScope dialogos([confirma](DialogRequest& r) {
            if (r.dialog)
                QTest::keyClick(r.dialog, confirma ? Qt::Key_Return : Qt::Key_Escape);
        });
        d.DefinirDefault();
        ASSERT_EQ(dialogos.seen().size(), 1u);
        EXPECT_EQ(dialogos.seen()[0].texts.value(0), QString::fromUtf8("Carregar o padrão de transmissão da NFe ?!"));
        EXPECT_EQ(LerConfNf().Tentativas, confirma ? 5 : 9);
        EXPECT_EQ(d.edttentativas->text(), confirma ? QStringLiteral("5") : QStringLiteral("9"));
    }
    d.reject(); // cancelling afterwards keeps the defaults written
    // A ConfNf built without arguments carries the defaults, so it serves as the expected content.
    EXPECT_EQ(LerConfNf(), ConfNf());
    // The TLS item is not part of the defaults: 5 survives both in the dialog and in the table.
    EXPECT_EQ(d.cbtls->currentIndex(), 5);
    EXPECT_EQ(guardado("path", "NFCE_NFE_TLS_Protocolo").toInt(), 5);
}

// The fiscal set-up never asks the HTTPS engine for less than TLS 1.2, and
// always uses this system's libraries.
TEST(TransmissionSetup, TlsAndLibraries)
{
    // -1, the value the dialog shows as its first item, gives the same result as 0. Items 1 to 6
    // all come to TLS 1.2 and only 7 asks for 1.3.
    const struct {
        int item;
        TSSLType tipo;
    } casos[] = {
        {-1, TSSLType::LT_all},    {0, TSSLType::LT_all},     {1, TSSLType::LT_TLSv1_2},
        {2, TSSLType::LT_TLSv1_2}, {3, TSSLType::LT_TLSv1_2}, {4, TSSLType::LT_TLSv1_2},
        {5, TSSLType::LT_TLSv1_2}, {6, TSSLType::LT_TLSv1_2}, {7, TSSLType::LT_TLSv1_3},
    };
    // The three values set here differ from the defaults (5, 10000 and 0), so finding them in the
    // component proves they were copied.
    ConfNf conf;
    conf.Tentativas = 8;
    conf.TimeOut = 25000;
    conf.AguardarConsultaRet = 3000;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item);
        // A fresh configuration for each item, so that no result is left over from the one before.
        TConfiguracoes cfg;
        cfg.Criar();
        ConfigurarTransmissao(cfg, conf, c.item);
        EXPECT_EQ(cfg.WebServices().SSLType(), c.tipo);
        EXPECT_EQ(cfg.WebServices().Tentativas(), 8);
        EXPECT_EQ(cfg.WebServices().TimeOut(), 25000);
        EXPECT_EQ(cfg.WebServices().AguardarConsultaRet, 3000u);
        EXPECT_EQ(cfg.Geral().SSLHttpLib(), TSSLHttpLib::httpOpenSSL);
        EXPECT_EQ(cfg.Geral().SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);
        EXPECT_EQ(cfg.Geral().SSLCryptLib(), TSSLCryptLib::cryOpenSSL);
    }
}

// The certificate password the identity tab stores encrypted is what the
// fiscal set-up gives the component.
TEST_P(TransmissionSettings, CertificatePasswordReachesTheFiscalSetup)
{
    const QString pfx = ProgramFolder::file(QStringLiteral("loja.pfx"));
    QFile f(pfx);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The content does not matter here: the test follows where the path and the password go, and a
    // single byte makes the file exist.
    f.write("x");
    f.close();
    setConfignf("serie", pfx);
    // The apostrophe in the password must survive encryption, the database and decryption
    // unchanged.
    setConfignf("senha", SecretStore::protect(QStringLiteral("s3nh'a"), SecretKey::Shop));
    ConfignfSettings confignf(dm().dbdados);
    // The same setting can hold a file path, a serial number or a token URI. Each must land in its
    // own property and leave the other two empty. The blanks around the token URI are there to be
    // trimmed.
    const struct {
        QString serie;
        std::string arquivo;
        std::string numeroSerie;
        std::string token; // an A3 token's URI; the password is its PIN
    } casos[] = {
        {pfx, QFile::encodeName(pfx).toStdString(), "", ""},
        {QStringLiteral("4A3F"), "", "4A3F", ""},
        {QStringLiteral(" pkcs11:token=LOJA;object=nfe "), "", "", "pkcs11:token=LOJA;object=nfe"},
    };
    for (const auto& c : casos) {
        TConfiguracoes cfg;
        cfg.Criar();
        ConfigurarCertificado(cfg, c.serie, confignf.get(ConfignfField::senha));
        EXPECT_EQ(cfg.Certificados().Senha(), "s3nh'a");
        EXPECT_EQ(cfg.Certificados().ArquivoPFX(), c.arquivo);
        EXPECT_EQ(cfg.Certificados().NumeroSerie(), c.numeroSerie);
        EXPECT_EQ(cfg.Certificados().URIPKCS11(), c.token);
    }
}

QV_INSTANTIATE_BOTH_ENGINES(TransmissionSettings);
