// The certificate on "Identificação do emitente", on the data of a new
// shop's first start: what is typed is saved only when it opens with the
// password typed, a certificate out of ICP-Brasil's authorities is saved
// only when the operator confirms, the picker says where it looks, and a
// cancelled pick keeps what was typed.
#include "core/CertificateChecks.h"
#include "core/ProgramFolder.h"
#include "core/ui/CertificatePicker.h"
#include "fiscal/base/CadeiaICPBrasil.h"
#include "fiscal/base/DFeSSL.h"
#include "fiscal/services/AutoriaNFe.h"
#include "pos/PrimeiraExecucao.h"
#include "settings/PaginaEmitente.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestProgramFolder.h"

#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace qvtest;

namespace {

// ENTER (OK) or ESC on the form asking; a system dialog is cancelled.
DialogResponder responde(bool ok)
{
    return [ok](DialogRequest& r) {
        if (r.dialog)
            QTest::keyClick(r.dialog.data(), ok ? Qt::Key_Return : Qt::Key_Escape);
    };
}

constexpr const char* kSenha = "s3nh'a";

const TestCertificateAuthority& acDaLoja()
{
    static const TestCertificateAuthority ac("AC TESTE DA LOJA v5");
    return ac;
}

// The shop's e-CNPJ, issued by the authority the roots file holds.
const TestCertificate& daLoja()
{
    static const TestCertificate c = acDaLoja().issue(icpBrasilCompany("PADARIA DOURADA LTDA", "12345678000195"));
    return c;
}

// A certificate nobody vouches for.
const TestCertificate& feitoEmCasa()
{
    static const TestCertificate c = selfSignedCertificate(icpBrasilCompany("PADARIA DOURADA LTDA", "12345678000195"));
    return c;
}

} // namespace

class CertificadoEmitente : public SettingsEngines {
protected:
    void SetUp() override
    {
        SettingsEngines::SetUp();
        if (!HasDm())
            return;
        PrepararDadosPrimeiraExecucao();
        pasta_ = ProgramFolder::file(QStringLiteral("certificados"));
        writeFile(arquivo("loja.pfx"), daLoja().pkcs12(kSenha));
        writeFile(arquivo("caseiro.pfx"), feitoEmCasa().pkcs12(kSenha));
        writeFile(arquivo("ac.pem"), acDaLoja().certificate().certificatePem());
        // The store of the user: a folder of PFX files under the data home.
        antes_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", pasta_.toUtf8());
        writeFile(arquivo("quorvel/certificados/My/loja.pfx"), daLoja().pkcs12(kSenha));
        qvfiscal::DefinirArquivoRaizesICPBrasil(arquivo("ac.pem"));
        emitente().CarregarEmitente();
    }
    void TearDown() override
    {
        qvfiscal::DefinirArquivoRaizesICPBrasil({});
        if (antes_.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", antes_);
        SettingsEngines::TearDown();
    }

    std::string arquivo(const char* nome) const { return (pasta_ + u'/' + QLatin1String(nome)).toStdString(); }
    PaginaEmitente& emitente() { return static_cast<PaginaEmitente&>(pagina("tsemitente")); }
    QString serieGuardada() { return guardado("confignf", "serie").toString(); }

    QString pasta_;
    QByteArray antes_;
};

// Each row: what is typed, the answer to a question (true: ENTER), the
// messages shown, and what confignf.serie holds afterwards.
TEST_P(CertificadoEmitente, TheCertificateIsSavedOnlyWhenItOpensAndIsOfIcpBrasilOrConfirmed)
{
    const QString loja = QString::fromStdString(arquivo("loja.pfx"));
    const QString caseiro = QString::fromStdString(arquivo("caseiro.pfx"));
    const QString aviso = QStringLiteral("O certificado PADARIA DOURADA LTDA - 12345678000195 não é de uma autoridade "
                                         "certificadora da ICP-Brasil (self-signed certificate): a SEFAZ recusa as "
                                         "notas assinadas com ele. Gravar assim mesmo ?!");
    const struct {
        const char* caso;
        QString digitado, senha;
        bool confirma;
        QStringList mensagens;
        QString guardado;
    } casos[] = {
        {"a file of the shop's authority", loja, kSenha, false, {}, loja},
        {"a serial of the store",
         QString::fromStdString(daLoja().serialHex()),
         kSenha,
         false,
         {},
         QString::fromStdString(daLoja().serialHex())},
        {"self-signed, not confirmed", caseiro, kSenha, false, {aviso}, QString()},
        {"self-signed, confirmed", caseiro, kSenha, true, {aviso}, caseiro},
        {"the wrong password",
         loja,
         QStringLiteral("outra"),
         true,
         {QStringLiteral("A senha informada não abre o certificado %1 !").arg(loja)},
         QString()},
        {"no such file",
         pasta_ + QStringLiteral("/sumiu.pfx"),
         kSenha,
         true,
         {QStringLiteral("O arquivo do certificado não foi encontrado: %1/sumiu.pfx !").arg(pasta_)},
         QString()},
        {"no such serial",
         QStringLiteral("0A0B0C0D"),
         kSenha,
         true,
         {QStringLiteral("O certificado de número de série 0A0B0C0D não foi encontrado na pasta de certificados "
                         "%1/quorvel/certificados/My (que abra com a senha informada) !")
              .arg(pasta_)},
         QString()},
        {"a token is not opened here",
         QStringLiteral("pkcs11:token=LOJA;object=cert"),
         QStringLiteral("1234"),
         true,
         {},
         QStringLiteral("pkcs11:token=LOJA;object=cert")},
        {"none", QString(), QString(), true, {}, QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        setConfignf("serie", QString());
        PaginaEmitente& p = emitente();
        p.edtserie_certificado_nfe->setText(c.digitado);
        p.edtsenha->setText(c.senha);
        DialogResponderScope dialogos(responde(c.confirma));
        const bool salvo = p.Salvar();
        EXPECT_EQ(messages(dialogos), c.mensagens);
        EXPECT_EQ(salvo, c.guardado == c.digitado);
        EXPECT_EQ(serieGuardada(), c.guardado);
    }
    // What the tab says of the certificate saved.
    EXPECT_FALSE(emitente().lbcertificado->isVisible() && emitente().lbcertificado->text().isEmpty());
    emitente().edtserie_certificado_nfe->setText(loja);
    emitente().edtsenha->setText(kSenha);
    EXPECT_EQ(emitente().ConferirCertificadoDigitado().titular,
              QStringLiteral("PADARIA DOURADA LTDA - 12345678000195"));
    EXPECT_FALSE(emitente().ConferirCertificadoDigitado().foraDaIcpBrasil());
}

// Judged by the program's own chain of ICP-Brasil (no file named): a
// self-signed certificate is warned about whenever the program carries the
// chain; without it nothing can be judged and nothing is asked.
TEST_P(CertificadoEmitente, TheProgramsChainJudgesTheCertificate)
{
    qvfiscal::DefinirArquivoRaizesICPBrasil({});
    PaginaEmitente& p = emitente();
    p.edtserie_certificado_nfe->setText(QString::fromStdString(arquivo("caseiro.pfx")));
    p.edtsenha->setText(kSenha);
    const CertificadoConferido c = p.ConferirCertificadoDigitado();
    ASSERT_TRUE(c.lido());
    EXPECT_EQ(c.foraDaIcpBrasil(), qvfiscal::CertificadosDaCadeiaICPBrasil() > 0);
    DialogResponderScope dialogos(responde(true));
    EXPECT_TRUE(p.Salvar());
    EXPECT_EQ(dialogos.seen().size(), qvfiscal::CertificadosDaCadeiaICPBrasil() > 0 ? 1u : 0u);
}

// The picker lists the store and says where it looks and how to add a
// certificate; closing it, or the file dialog, without a choice keeps the
// field as it was; a choice replaces it.
TEST_P(CertificadoEmitente, PickersSayWhereTheyLookAndKeepTheFieldWhenCancelled)
{
    InstalarSeletorCertificado();
    PaginaEmitente& p = emitente();
    const QString digitado = QString::fromStdString(arquivo("loja.pfx"));
    p.edtserie_certificado_nfe->setText(digitado);
    p.edtsenha->setText(kSenha);
    QString dica;
    int linhas = -1;
    {
        DialogResponderScope fecha([&](DialogRequest& r) {
            if (auto* picker = qobject_cast<CertificatePicker*>(r.dialog.data())) {
                dica = picker->lbpasta->text();
                linhas = picker->gridcertificados->topLevelItemCount();
                picker->btcancelarClick();
            }
        });
        p.btcertificadoClick();
        p.btarquivocertificadoClick();
        EXPECT_EQ(fecha.names(), (QStringList{QStringLiteral("CertificatePicker"), QStringLiteral("AbreArquivo")}));
    }
    EXPECT_EQ(p.edtserie_certificado_nfe->text(), digitado);
    EXPECT_EQ(linhas, 1);
    EXPECT_TRUE(dica.contains(pasta_ + QStringLiteral("/quorvel/certificados/My"))) << dica.toStdString();
    EXPECT_TRUE(dica.contains(QStringLiteral("Para acrescentar um certificado, copie o arquivo para essa pasta")))
        << dica.toStdString();
    {
        DialogResponderScope escolhe([](DialogRequest& r) {
            if (auto* picker = qobject_cast<CertificatePicker*>(r.dialog.data()))
                picker->btokClick();
        });
        p.btcertificadoClick();
    }
    EXPECT_EQ(p.edtserie_certificado_nfe->text().toStdString(), daLoja().serialHex());
    EXPECT_TRUE(
        p.lbcertificado->text().startsWith(QStringLiteral("Certificado de PADARIA DOURADA LTDA - 12345678000195, "
                                                          "válido até ")))
        << p.lbcertificado->text().toStdString();
    qvfiscal::TDFeSSL::DefinirSeletorCertificadoPadrao(nullptr);
}

QV_INSTANTIATE_BOTH_ENGINES(CertificadoEmitente);
