// What a new shop makes on these tabs reaches the rest of the program: on the
// data of the program's first start, a PIX form and a monthly plan made here
// are offered by the payment screen, and a user made here logs in when
// passwords are asked.
#include "core/DataSet.h"
#include "payments/ucadpgto.h"
#include "payments/udmfiscal.h"
#include "payments/upgto.h"
#include "pos/Acesso.h"
#include "pos/PrimeiraExecucao.h"
#include "settings/PaginaFormas.h"
#include "settings/PaginaParcelamentos.h"
#include "settings/PaginaUsuarios.h"
#include "core/ui/RadioGroup.h"
#include "tests/settings/SettingsFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace qvtest;

// Creates a payment plan, a payment form and a user through the settings pages, then opens the
// payment screen and tries the login to see that the saved rows are picked up. The stages share
// one database, so their order counts: plan and form are saved before Ativar(), and the user is
// saved and given an access before a password is tried.
class NewShop : public SettingsFiscalEngines {};

TEST_P(NewShop, FormsPlansAndUsersMadeHereAreUsed)
{
    PrepararDadosPrimeiraExecucao();

    auto& planos = static_cast<PaginaParcelamentos&>(pagina("tsparcelamentos"));
    planos.Carregar();
    {
        // The click below opens the form, so the handler that fills and saves it has to be in
        // place first.
        DialogResponderScope dialogos([](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmcadpgto*>(r.dialog.data())) {
                f->edtdescricao->setText(QStringLiteral("MENSAL 3X"));
                f->edtqtde->setText(QStringLiteral("3"));
                f->paginas->setCurrentIndex(1);
                f->btsalvarClick();
            }
        });
        planos.btnovo_parcelamento->click();
        EXPECT_EQ(dialogos.names(), QStringList{QStringLiteral("Tfrmcadpgto")});
    }

    auto& formas = static_cast<PaginaFormas&>(pagina("tsformas"));
    formas.Carregar();
    formas.Novo();
    formas.edtforma_forma->setText(QStringLiteral("PIX LOJA"));
    formas.edtatalho_forma->setText(QStringLiteral("X"));
    // Goes with the check of btforma[0] below, which expects this form on the first payment
    // button.
    formas.edtordemtouch->setText(QStringLiteral("0"));
    formas.rgevento->setItemIndex(8);
    formas.cbformanfce->setCurrentIndex(12);
    ASSERT_TRUE(formas.SalvarForma());

    Tfrmpgto pagamento;
    pagamento.pagamentos.bruto = Moeda(30);
    pagamento.Ativar();
    EXPECT_EQ(pagamento.btforma[0]->text(), QStringLiteral("X - PIX LOJA"));
    EXPECT_EQ(pagamento.btdesdobra[0]->text(), QStringLiteral("MENSAL 3X"));
    EXPECT_FALSE(pagamento.btdesdobra[0]->isHidden());

    auto& usuarios = static_cast<PaginaUsuarios&>(pagina("tsusuarios"));
    usuarios.Carregar();
    usuarios.Novo();
    usuarios.edtnome_user->setText(QStringLiteral("CAIXA UM"));
    usuarios.edtuser_user->setText(QStringLiteral("caixa1"));
    usuarios.edtsenha_user->setText(QStringLiteral("s3nha"));
    ASSERT_TRUE(usuarios.SalvarUsuario());
    const int codigo = usuarios.edtcodigo_user->text().toInt();
    // Alterar() and ConcederAcesso() take no arguments, so the user and the access they act on
    // come from the rows located just before each call.
    ASSERT_TRUE(PaginaUsuarios::usuarios().Locate(QStringLiteral("codigo"), codigo));
    usuarios.Alterar();
    ASSERT_TRUE(PaginaUsuarios::acessos().Locate(QStringLiteral("codigo"), 1));
    usuarios.ConcederAcesso();
    setSistema("PEDIR_SENHA", true);
    TLogin login;
    // The name was saved as caixa1 and is given as CAIXA1, so its case must not matter. The wrong
    // password goes first to show that the name alone does not log in.
    EXPECT_FALSE(EntrarComSenha(1, QStringLiteral("CAIXA1"), QStringLiteral("errada"), login));
    EXPECT_TRUE(EntrarComSenha(1, QStringLiteral("CAIXA1"), QStringLiteral("s3nha"), login));
    EXPECT_EQ(login.Usuario_principal_codigo, codigo);
}

QV_INSTANTIATE_BOTH_ENGINES(NewShop);
