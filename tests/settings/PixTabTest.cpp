// The settings window's PIX tab: what each sub-tab shows, that a save writes
// only the shown sub-tab's columns (typed values bound, secrets encrypted),
// the key type following the key, and the provider set up again at once.
#include "core/SecretStore.h"
#include "payments/pixapi/ProvedorPixApi.h"
#include "payments/udmfiscal.h"
#include "settings/PaginaPix.h"
#include "tests/support/Fotografia.h"
#include "tests/settings/SettingsFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sub-tabs by position.
constexpr int kGeral = 0, kBB = 2, kItau = 3, kBanrisul = 17;

// Fixture for the PIX page. Tests put values straight into the path table, act on the page and
// compare the columns afterwards, so loading and saving are checked apart from each other.
class PixTab : public qvtest::SettingsFiscalEngines {
protected:
    // The page is looked up on each call and not kept, so a test holds no pointer to it.
    PaginaPix& pix() { return static_cast<PaginaPix&>(pagina("tspix")); }
    // The text in sets becomes part of the SQL as it stands, and valores fills its ? marks in
    // order. There is no condition, so every row of path is changed.
    void gravarPath(const QString& sets, const QVariantList& valores = {})
    {
        dm().dblocal.Exec(QStringLiteral("update path set ") + sets, SqlParams(valores));
    }
    bool salvar(int subAba)
    {
        pix().MostrarSubAba(subAba);
        return pix().Salvar();
    }
};

TEST_P(PixTab, GeneralDefaultsShownAndSaved)
{
    // None of these values can be used as they are, and the page shows a default for each: 0 and
    // -5 seconds become 3600, the empty state becomes RS and the missing provider becomes
    // "Nenhum".
    gravarPath("pix_TimeOut=0,pix_timeout_cobranca=-5,pix_uf='',pix_psp_atual=NULL");
    pix().MostrarSubAba(kGeral);
    EXPECT_EQ(pix().sedtimeout->value(), 3600);
    EXPECT_EQ(pix().sedexpiracao->value(), 3600);
    EXPECT_EQ(pix().edtuf->text(), "RS");
    EXPECT_EQ(pix().cbpspatual->currentText(), "Nenhum");
    EXPECT_EQ(pix().edtproxysenha->echoMode(), QLineEdit::Password);

    pix().edtproxysenha->setText("pro'xy");
    pix().cbqrcode->setCurrentIndex(2);
    pix().cbtela2pix->setChecked(true);
    int configurados = 0;
    // The provider setup is replaced by a counter, so the test can tell whether the save called it
    // without setting up a real provider.
    dmfiscal().SelecionarProvedorPix = [&](int) { ++configurados; };
    ASSERT_TRUE(pix().Salvar());
    // The defaults are not only shown: saving writes them, so the 0 in the row becomes 3600 and
    // the NULL provider becomes -1.
    EXPECT_EQ(guardado("path", "pix_TimeOut").toInt(), 3600);
    EXPECT_EQ(guardado("path", "pix_timeout_cobranca").toInt(), 3600);
    EXPECT_EQ(guardado("path", "pix_uf").toString(), "RS");
    EXPECT_EQ(guardado("path", "pix_psp_atual").toInt(), -1); // "Nenhum"
    EXPECT_EQ(guardado("path", "pix_QRCode").toInt(), 2);
    EXPECT_TRUE(guardado("path", "tela2_pix").toBool());
    // The column must be marked as protected and still give back the text with its quote.
    const QString senha = guardado("path", "pix_proxy_senha").toString();
    EXPECT_TRUE(SecretStore::isProtected(senha));
    EXPECT_EQ(SecretStore::reveal(senha), "pro'xy");
    EXPECT_EQ(configurados, 0); // no provider: nothing set up
}

TEST_P(PixTab, SavingBancoDoBrasilWritesOnlyItsColumns)
{
    // These columns belong to other sub-tabs. They are filled so that the end of the test can show
    // that this save left them alone.
    gravarPath("pix_TimeOut=50,pix_nomerecebedor='LOJA',Pix_PSPItau_chave='itau@x.com',Pix_TipoChave=4");
    pix().MostrarSubAba(kBB);
    auto* tipo = pix().TipoChave(kBB);
    ASSERT_NE(tipo, nullptr);
    EXPECT_EQ(tipo->currentIndex(), 4); // the stored type after the (empty) key
    // Changing the key detects its type at once, so the list leaves the stored type 4 and shows
    // e-mail without being touched.
    controle<QLineEdit>("edtbbchave")->setText("loja@exemplo.com.br");
    EXPECT_EQ(tipo->currentText(), "tchEmail");
    controle<QLineEdit>("edtbbclientid")->setText("id-bb");
    controle<QLineEdit>("edtbbclientsecret")->setText("se'gredo");
    controle<QLineEdit>("edtbbsenha")->setText("pf'x");
    controle<QLineEdit>("edtbburl")->setText("https://127.0.0.1:1/v2");
    EXPECT_EQ(controle<QLineEdit>("edtbbclientsecret")->echoMode(), QLineEdit::Password);
    ASSERT_TRUE(pix().Salvar());

    EXPECT_EQ(guardado("path", "Pix_PSPBB_Chave").toString(), "loja@exemplo.com.br");
    EXPECT_EQ(guardado("path", "pix_PSPBB_ClienteID").toString(), "id-bb");
    EXPECT_EQ(SecretStore::reveal(guardado("path", "pix_PSPBB_ClientSecret").toString()), "se'gredo");
    EXPECT_EQ(SecretStore::reveal(guardado("path", "pix_PSPBB_Senha").toString()), "pf'x");
    // Revealing the password does not by itself show that it was encrypted, so the raw column is
    // compared with the typed text as well.
    EXPECT_NE(guardado("path", "pix_PSPBB_Senha").toString(), "pf'x");
    EXPECT_EQ(guardado("path", "Pix_PSPBB_URL").toString(), "https://127.0.0.1:1/v2");
    // The type is stored as its position in the list. The detected e-mail type is position 1 and
    // replaces the 4 set at the start.
    EXPECT_EQ(guardado("path", "Pix_TipoChave").toInt(), 1);
    // The general settings and the other providers stay as stored.
    EXPECT_EQ(guardado("path", "pix_TimeOut").toInt(), 50);
    EXPECT_EQ(guardado("path", "pix_nomerecebedor").toString(), "LOJA");
    EXPECT_EQ(guardado("path", "Pix_PSPItau_chave").toString(), "itau@x.com");
}

TEST_P(PixTab, KeyTypeFollowsTheKey)
{
    // Both providers get the same eleven digits, together with a stored type that disagrees with
    // them. Detection says CPF while the stored 3 is CNPJ, so each page shows which of the two it
    // follows.
    gravarPath("Pix_PSPBB_Chave='12345678909',Pix_PSPItau_chave='12345678909',Pix_TipoChave=3");
    // Banco do Brasil shows the stored type; Itaú keeps the detected one.
    pix().MostrarSubAba(kBB);
    EXPECT_EQ(pix().TipoChave(kBB)->currentText(), "tchCNPJ");
    pix().MostrarSubAba(kItau);
    EXPECT_EQ(pix().TipoChave(kItau)->currentText(), "tchCPF");
    // One key for each detected type: an address with @, a CNPJ with its punctuation, a phone
    // number starting with +, a random key in UUID form, and a text that fits none of them.
    const std::pair<const char*, const char*> casos[] = {{"loja@exemplo.com.br", "tchEmail"},
                                                         {"11.222.333/0001-81", "tchCNPJ"},
                                                         {"+5551999998888", "tchCelular"},
                                                         {"123e4567-e12b-12d1-a456-426655440000", "tchAleatoria"},
                                                         {"x", "tchNenhuma"}};
    for (const auto& [chave, tipo] : casos) {
        pix().Chave(kItau)->setText(chave);
        EXPECT_EQ(pix().TipoChave(kItau)->currentText(), tipo) << chave;
    }
}

TEST_P(PixTab, BanrisulChosenOnGeneralIsSetUpAtOnce)
{
    // The two secrets are encrypted before they are bound, because the columns hold protected
    // text. Their order must follow the ? marks: the client secret first, then the PFX password.
    gravarPath("Pix_PSPBanri_Chave='banri@x.com',Pix_PSPBanri_ClientID='id-b',Pix_PSPBanri_ClientSecret=?,"
               "Pix_PSPBanri_ArqPFX='/c/b.pfx',Pix_PSPBanri_SenhaPFX=?,Pix_PSPBanri_URL='https://b/v2'",
               {SecretStore::protect("sb"), SecretStore::protect("pb")});
    // Only the general sub-tab is shown and saved. The Banrisul settings checked below must
    // therefore come from the stored row, not from fields on the screen.
    pix().MostrarSubAba(kGeral);
    pix().cbpspatual->setCurrentText("Banrisul");
    pix().btsalvar->click();
    // The provider's number is not its sub-tab position: Banrisul is stored as 16, while its
    // sub-tab is 17.
    EXPECT_EQ(guardado("path", "pix_psp_atual").toInt(), 16);
    // The cast gives null when no provider is set or it is of another kind, and the ASSERT then
    // stops the test before psp is used.
    auto* psp = dynamic_cast<ProvedorPixApi*>(dmfiscal().QvPixCD1_PSP());
    ASSERT_NE(psp, nullptr);
    const ConfiguracaoPixApi& c = psp->Configuracao();
    EXPECT_EQ(c.nome, "Banrisul");
    EXPECT_EQ(dmfiscal().pixChave, "banri@x.com");
    EXPECT_EQ(c.clientId, "id-b");
    // Both secrets must reach the provider decrypted: "sb" here and "pb" for the PFX file,
    // although the row holds protected text.
    EXPECT_EQ(c.clientSecret, "sb");
    EXPECT_EQ(c.arquivoPfx, "/c/b.pfx");
    EXPECT_EQ(c.senhaPfx, "pb");
    EXPECT_EQ(c.urlBase, "https://b/v2");
    EXPECT_EQ(dmfiscal().pixExpiracaoCobranca, 3600); // saved as shown
    // The save moves on to "Diversas".
    EXPECT_EQ(janela().AbaAtual(), "tsdiversas");
}

TEST_P(PixTab, FilePickersAndTheInertInnerTabs)
{
    pix().MostrarSubAba(kBB);
    // One answer for each click, used up in order; the empty second one plays a cancelled dialog.
    // A third file request would find the list empty, so add an answer when adding a click.
    QStringList respostas{"/certificados/bb.pfx", ""};
    DialogResponderScope scope([&](DialogRequest& r) {
        // Other dialogs may pass through the same responder and must not use up a file answer.
        if (r.name == "AbreArquivo")
            r.answer = respostas.takeFirst();
    });
    auto* campo = controle<QLineEdit>("edtbbpfx");
    controle<QPushButton>("btedtbbpfx")->click();
    EXPECT_EQ(campo->text(), "/certificados/bb.pfx");
    controle<QPushButton>("btedtbbpfx")->click();
    EXPECT_EQ(campo->text(), ""); // cancelled: emptied
    // On these four providers the first inner tab can be used and the second stays disabled.
    for (const char* internas :
         {"tspixitau_internas", "tspixsantander_internas", "tspixsicredi_internas", "tspixsicoob_internas"}) {
        auto* t = controle<QTabWidget>(internas);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->isTabEnabled(0)) << internas;
        EXPECT_FALSE(t->isTabEnabled(1)) << internas;
    }
    // Its controls' names are its own in the whole window (tests and the
    // operator's keys find controls by name).
    static const QRegularExpression nomeDeControle(QStringLiteral("^(edt|sed|cb|bt|ts|pg)"));
    for (QWidget* w : pix().findChildren<QWidget*>()) {
        // Only names with the page's own prefixes are checked, which leaves out unnamed widgets
        // and Qt's internal ones. The save and back buttons are exempt from the rule.
        const QString nome = w->objectName();
        if (!nomeDeControle.match(nome).hasMatch() || nome == "btsalvar" || nome == "btvolta")
            continue;
        // The search covers the whole window, so the control finds itself, and a count above 1
        // means that another control has taken its name.
        EXPECT_EQ(janela().findChildren<QWidget*>(nome).size(), 1) << nome.toStdString();
    }
    // With 18 sub-tabs the last position is 17, which is kBanrisul. Adding or moving a sub-tab
    // means updating the position constants as well.
    EXPECT_EQ(pix().pgconfigspix->count(), 18);
    EXPECT_EQ(pix().pgconfigspix->tabText(kBanrisul), "Banrisul");
}

// Not a check: with QV_SCREENSHOTS naming a folder (taken under Xvfb), the
// PIX tab's "Geral".
TEST_P(PixTab, Screenshots)
{
    // The test runs once for each engine, and the second condition keeps a single run, so the
    // picture is not written twice.
    if (qEnvironmentVariableIsEmpty("QV_SCREENSHOTS") || GetParam() != SqlEngine::SQLite)
        GTEST_SKIP() << "QV_SCREENSHOTS not set";
    // Sample values that fill the general sub-tab, so the picture shows a configured shop and not
    // the defaults.
    gravarPath("pix_psp_atual=1,pix_nomerecebedor='PADARIA BOM PAO',pix_cep='90010-000',pix_cidade='PORTO ALEGRE',"
               "pix_timeout_cobranca=600,pix_TimeOut=30000,pix_QRCode=0");
    janela().show();
    ASSERT_TRUE(janela().MostrarAba("tspix"));
    pix().MostrarSubAba(kGeral);
    qvtest::SalvarTela(janela(), "configuracoes-pix.png");
}

QV_INSTANTIATE_BOTH_ENGINES(PixTab);

} // namespace
