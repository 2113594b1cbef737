// "Cartões de Pré-Venda": cards numbered by the engine with their own codes,
// ten at a time, the printed flag turned by hand and never by printing, the
// cards handed to the card report, deletions; on both engines.
#include "settings/PaginaCartoes.h"
#include "settings/SettingsPickers.h"
#include "core/CartoesPreVenda.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/Fotografia.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace qvtest;

namespace {

class PreSaleCards : public SettingsEngines {
protected:
    void TearDown() override
    {
        SettingsPickers::InstalarRelatorioCartoes({});
        SettingsEngines::TearDown();
    }
    PaginaCartoes& cartoes() { return static_cast<PaginaCartoes&>(pagina("tscartoes")); }
    QString codigo(int numero)
    {
        return dm().dbdados.SelectValue("select codbarra from cartao_prevenda where numero=?", {numero}).toString();
    }
    int contar(const char* onde)
    {
        return dm()
            .dbdados.SelectValue(QStringLiteral("select count(*) from cartao_prevenda where %1").arg(onde))
            .toInt();
    }
};

TEST_P(PreSaleCards, CardsCarryTheirNumbersAndThePrintedFlagIsSetByHand)
{
    PaginaCartoes& p = cartoes();
    p.Carregar();
    QTest::keyClick(p.dbgridcartoes, Qt::Key_Insert);
    EXPECT_EQ(codigo(1), "5710000000010");
    EXPECT_EQ(p.CartaoAtual(), 1);
    NovosCartoesPreVenda(24);
    p.Carregar();
    p.btadd10->click();
    EXPECT_EQ(contar("true"), 35);
    EXPECT_EQ(codigo(26), "5710000000263");
    EXPECT_EQ(codigo(35), "5710000000355");
    EXPECT_EQ(p.CartaoAtual(), 35);
    EXPECT_EQ(contar("status_impresso=true"), 0);

    ASSERT_TRUE(p.cartoes().Locate("numero", 26));
    p.btstatus_cartao->click();
    EXPECT_EQ(contar("numero=26 and status_impresso=true"), 1);
    EXPECT_EQ(p.CartaoAtual(), 26);
    p.btstatus_cartao->click();
    EXPECT_EQ(contar("status_impresso=true"), 0);

    // Printing hands the cards over and sets no flag.
    QList<QList<QPair<int, QString>>> impressos;
    SettingsPickers::InstalarRelatorioCartoes([&](const QList<QPair<int, QString>>& c) { impressos << c; });
    p.btimprimir_cartao->click();
    p.btimprimirtodos->click();
    ASSERT_EQ(impressos.size(), 2);
    EXPECT_EQ(impressos[0], (QList<QPair<int, QString>>{{26, "5710000000263"}}));
    EXPECT_EQ(impressos[1].size(), 35);
    EXPECT_EQ(impressos[1].front(), (QPair<int, QString>{1, "5710000000010"}));
    EXPECT_EQ(contar("status_impresso=true"), 0);

    dm().dbdados.Exec("update cartao_prevenda set status_impresso=true where numero<5");
    p.btstatusfalso->click();
    EXPECT_EQ(contar("status_impresso=true"), 0);

    if (qEnvironmentVariableIsSet("QV_SCREENSHOTS")) {
        janela().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela()));
        janela().MostrarAba(QStringLiteral("tscartoes"));
        p.Carregar();
        dm().dbdados.Exec("update cartao_prevenda set status_impresso=true where numero in (1,2,3)");
        p.Carregar();
        QTest::qWait(50);
        SalvarTela(janela(), "cartoes_prevenda_configuracoes.png");
        janela().hide();
    }

    // DEL deletes the current card without asking; "Apagar todas" every one.
    ASSERT_TRUE(p.cartoes().Locate("numero", 3));
    QTest::keyClick(p.dbgridcartoes, Qt::Key_Delete);
    EXPECT_EQ(contar("numero=3"), 0);
    EXPECT_EQ(contar("true"), 34);
    p.btapagatodos->click();
    EXPECT_EQ(contar("true"), 0);
    // The numbers go on from the last one given.
    p.btnovo_cartao->click();
    EXPECT_EQ(p.CartaoAtual(), 36);
    EXPECT_EQ(codigo(36), "5710000000362");
}

QV_INSTANTIATE_BOTH_ENGINES(PreSaleCards);

} // namespace
