// The sales screen's finder buttons for tabs, pre-sales, orders and quotes,
// on both engines.
#include "core/SettingsRow.h"
#include "core/ui/ModalDialogs.h"
#include "core/CodigoInterno.h"
#include "tabs/ui/Localizadores.h"
#include "tests/tabs/TabsFixture.h"

#include <gtest/gtest.h>

namespace {

// Drives the finder functions directly against seeded tabs, pre-sales and quotes, with two hooks
// replaced by recorders. A screen that a finder opens lands in telas_ as its enum number, and a
// quote search lands in buscas_ with the text it was given. A test can then tell a finder that
// answered from the database from one that opened something.
class Finders : public qvtest::TabEngines {
protected:
    void SetUp() override
    {
        TabEngines::SetUp();
        if (!dbs_)
            return;
        TelasAbas::InstalarUtilitario([this](TelasAbas::Utilitario u) { telas_ << static_cast<int>(u); });
        TelasAbas::InstalarBuscaOrcamento([this](const QString& id) {
            buscas_ << id;
            return escolhido_;
        });
    }

    QList<int> telas_;
    QStringList buscas_;
    // The fake quote search's answer. It stays null, meaning nothing chosen, until a test sets it.
    QString escolhido_;
};

} // namespace

// Right 1500 guards the tab, pre-sale and order buttons, not the quotes.
TEST_P(Finders, RightToManageTabs)
{
    SistemaSettings(banco()).setValue("PEDIR_SENHA", true);
    state_.login.Usuario_principal_codigo = 99;
    const QString recusa = QString::fromUtf8("Usuário não autorizado a executar a operação ! (1500)");
    const struct {
        const char* botao;
        CampoItemApos (*busca)(const QString&);
    } botoes[] = {{"comandas", &BuscarComandas}, {"pre-vendas", &BuscarPreVendas}, {"pedidos", &BuscarPedidos}};
    for (const auto& b : botoes) {
        SCOPED_TRACE(b.botao);
        // A new scope for each button, so names() holds only the dialogs of that button.
        DialogResponderScope dialogos;
        const CampoItemApos depois = b.busca(QString());
        EXPECT_EQ(dialogos.names(), (QStringList{"Tfrmsenha", "Tfrmalerta"}));
        EXPECT_EQ(dialogos.seen().back().texts.value(0), recusa);
        EXPECT_EQ(sound_.played(), std::vector<std::string>{"beep"});
        // The recorder outlives the loop round, so a beep left in it would be counted for the next
        // button.
        sound_.clear();
        EXPECT_FALSE(depois.enter);
    }
    EXPECT_TRUE(telas_.isEmpty());
    DialogResponderScope dialogos;
    // The right is still denied here, yet the quote search is reached without a password.
    BuscarOrcamentos(QString());
    EXPECT_EQ(buscas_, QStringList{QString()});
    EXPECT_FALSE(dialogos.names().contains("Tfrmsenha"));

    SistemaSettings(banco()).setValue("PEDIR_SENHA", false);
    EXPECT_TRUE(BuscarPreVendas("12").texto.isEmpty());
    EXPECT_TRUE(BuscarPedidos(QString()).texto.isEmpty());
    // Exactly two entries: the refused calls above opened nothing, and "12" did not keep the
    // pre-sales finder from opening its screen.
    EXPECT_EQ(telas_, (QList<int>{static_cast<int>(TelasAbas::Utilitario::PreVendas),
                                  static_cast<int>(TelasAbas::Utilitario::Pedidos)}));
}

TEST_P(Finders, TabFinderHandsTheCardToTheItemField)
{
    // The code is 52, the number in ten digits and an EAN-13 check digit. For 12 the sum is 5+1
    // plus 3*(2+2) = 18, so the digit is 2 and the code 5200000000122.
    registro(5, 2, CodigoInterno(PrefixoCodigoInterno::Comanda, 12));
    banco().Exec("update pre set id2='12' where numero=5");
    registro(6, 2, CodigoInterno(PrefixoCodigoInterno::Comanda, 13), false);
    banco().Exec("update pre set id2='13' where numero=6");

    const CampoItemApos achada = BuscarComandas("12");
    EXPECT_EQ(achada.texto, "5200000000122");
    EXPECT_TRUE(achada.enter);
    for (const char* texto : {"99", "13"}) {
        SCOPED_TRACE(texto);
        const CampoItemApos nenhuma = BuscarComandas(texto);
        // An unknown tab (99) and a closed one (13) are treated alike: the typed text comes back
        // unchanged and is not entered.
        EXPECT_EQ(nenhuma.texto, texto);
        EXPECT_FALSE(nenhuma.enter);
    }
    EXPECT_TRUE(telas_.isEmpty());
    EXPECT_TRUE(BuscarComandas(QString()).texto.isEmpty());
    EXPECT_EQ(telas_, QList<int>{static_cast<int>(TelasAbas::Utilitario::Comandas)});
}

// At a tab workstation the quotes button loads the one open tab whose code
// ends with the text.
TEST_P(Finders, QuotesButtonAtATabWorkstation)
{
    state_.Terminal_Tipo_de_Movimento = 7;
    registro(5, 2, CodigoInterno(PrefixoCodigoInterno::Comanda, 12));
    registro(6, 2, CodigoInterno(PrefixoCodigoInterno::Comanda, 22));
    registro(7, 2, CodigoInterno(PrefixoCodigoInterno::Comanda, 31), false);
    itemPre(5, qvtest::SaleCatalogue::kArroz, 1, 10);

    // The empty text ends both open codes, 5200000000122 and 5200000000221, so neither tab is
    // picked. 0000000313 ends only the code of the closed tab 31.
    for (const char* texto : {"", "0000000313", "999"}) { // several, closed only, none
        SCOPED_TRACE(texto);
        EXPECT_EQ(BuscarOrcamentos(texto).texto, texto);
        EXPECT_EQ(lineCount(), 0);
    }
    // Of the two open codes only the one ending in 0122 fits; the other ends in 0221.
    EXPECT_TRUE(BuscarOrcamentos("122").texto.isEmpty());
    EXPECT_EQ(state_.comanda_geral_sistema.numero, 5);
    EXPECT_EQ(lineCount(), 1);
    EXPECT_TRUE(buscas_.isEmpty());
}

// Elsewhere only an open quote is loaded straight away; anything else goes
// through the quote search.
TEST_P(Finders, QuotesButtonElsewhere)
{
    registro(1, 0, CodigoInterno(PrefixoCodigoInterno::Orcamento, 1));
    banco().Exec("update pre set id2='OBRA AZUL' where numero=1");
    itemPre(1, qvtest::SaleCatalogue::kArroz, 3, 10);
    registro(2, 0, CodigoInterno(PrefixoCodigoInterno::Orcamento, 2), false);
    banco().Exec("update pre set id2='OBRA VERDE' where numero=2");
    // Same kind of name as the quotes but movement type 2, so only the type keeps it from being
    // loaded as a quote.
    registro(3, 2, CodigoInterno(PrefixoCodigoInterno::Comanda, 77));
    banco().Exec("update pre set id2='OBRA TAB' where numero=3");
    itemPre(3, qvtest::SaleCatalogue::kPizza, 1, 10);

    DialogResponderScope dialogos;
    EXPECT_TRUE(BuscarOrcamentos("OBRA A").texto.isEmpty());
    EXPECT_EQ(lineCount(), 1);
    EXPECT_DOUBLE_EQ(line(1, "qtde").toDouble(), 3);
    EXPECT_TRUE(buscas_.isEmpty());

    // A closed quote, a tab and a wildcard are never taken straight away.
    for (const char* texto : {"OBRA V", "OBRA T", "%"}) {
        SCOPED_TRACE(texto);
        buscas_.clear();
        EXPECT_TRUE(BuscarOrcamentos(texto).texto.isEmpty());
        // Quote 1 is the only open quote here. If "%" worked as a wildcard it would match that one
        // alone and load it without the search.
        EXPECT_EQ(buscas_, QStringList{texto});
        // The pizza is only on tab 3, so a count of zero shows that the tab's items never entered
        // the sale.
        EXPECT_EQ(contarLocal("select count(*) from vendanfce where codigo=?", {qvtest::SaleCatalogue::kPizza}), 0);
    }
    // Several: the search's choice is loaded into a new sale.
    registro(4, 0, CodigoInterno(PrefixoCodigoInterno::Orcamento, 4));
    banco().Exec("update pre set id2='OBRA ROXA' where numero=4");
    escolhido_ = "1";
    BuscarOrcamentos("OBRA");
    EXPECT_EQ(buscas_.last(), "OBRA");
    // Quote 1 was already loaded above. One line and not two shows that the second load began a
    // new sale and did not add to the old one.
    EXPECT_EQ(lineCount(), 1);
}

QV_INSTANTIATE_BOTH_ENGINES(Finders);
