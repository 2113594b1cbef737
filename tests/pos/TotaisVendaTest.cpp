// Totals, service fee and quantity promotions of the sale in progress, on
// both engines.
#include "core/Clock.h"
#include "core/NumberText.h"
#include "core/ProdutoVenda.h"
#include "core/udm.h"
#include "pos/ItemVenda.h"
#include "pos/PromocoesVenda.h"
#include "pos/SaleTables.h"
#include "pos/TotaisVenda.h"
#include "tests/support/SaleFixture.h"

#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

class SaleTotals : public qvtest::SaleEngines {
protected:
    // Items worth 100,00: ten of the 10,00 rice.
    void itemsOf100() { ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 10)); }
};

TEST_P(SaleTotals, TheServiceFeeIsTenPercentOfTheSaleAndOfTheDeliveryFee)
{
    setConfignf("tipo_taxa_servico", 0);
    itemsOf100();
    state_.Terminal_Taxa_de_Servicos = true;
    state_.Terminal_Tipo_de_Movimento = 0;
    TotalVenda t = CalcularTotalVenda(0);
    EXPECT_DOUBLE_EQ(t.total.toDouble(), 110);
    EXPECT_EQ(t.taxa_servicos, "(+)Taxa de serviços -> R$ 10,00");
    EXPECT_EQ(view_.text("lbtaxa_servicos"), t.taxa_servicos);
    EXPECT_DOUBLE_EQ(TaxaServico().toDouble(), 10);

    state_.Terminal_Tipo_de_Movimento = 3;
    state_.Terminal_Vl_Frete = 5;
    t = CalcularTotalVenda(0);
    EXPECT_DOUBLE_EQ(t.total.toDouble(), 115.5);
    EXPECT_EQ(t.taxa_servicos, "(+)Taxa de serviços -> R$ 10,50");
    EXPECT_DOUBLE_EQ(TaxaServico().toDouble(), 10); // the recorded fee is of the items only

    // The touch screen's items form gets its own label.
    t = CalcularTotalVenda(1);
    EXPECT_EQ(touchView_.text("lbtaxa_servicos"), t.taxa_servicos);
    // Other destinations write no label and name none.
    view_.texts.clear();
    t = CalcularTotalVenda(2);
    EXPECT_EQ(t.taxa_servicos, "");
    EXPECT_FALSE(view_.texts.contains("lbtaxa_servicos"));
    EXPECT_DOUBLE_EQ(t.total.toDouble(), 115.5);
}

TEST_P(SaleTotals, NoFeeOutsideSalesOrWhenItIsOff)
{
    itemsOf100();
    state_.Terminal_Taxa_de_Servicos = true;
    for (int tipo = 5; tipo <= 11; ++tipo) {
        state_.Terminal_Tipo_de_Movimento = tipo;
        view_.texts["lbtaxa_servicos"] = "x";
        touchView_.texts["lbtaxa_servicos"] = "x";
        const TotalVenda t = CalcularTotalVenda(1);
        EXPECT_DOUBLE_EQ(t.total.toDouble(), 100) << tipo;
        EXPECT_EQ(t.taxa_servicos, "") << tipo;
        EXPECT_EQ(view_.text("lbtaxa_servicos"), "") << tipo;
        EXPECT_EQ(touchView_.text("lbtaxa_servicos"), "") << tipo;
    }
    state_.Terminal_Tipo_de_Movimento = 0;
    state_.Terminal_Taxa_de_Servicos = false;
    EXPECT_DOUBLE_EQ(CalcularTotalVenda(0).total.toDouble(), 100);
    state_.Terminal_Vl_Frete = 5; // not a delivery: no delivery fee
    EXPECT_DOUBLE_EQ(CalcularTotalVenda(0).total.toDouble(), 100);
}

TEST_P(SaleTotals, FeeLabelsByKind)
{
    banco().Exec(QStringLiteral("insert into produtos (codigo,ref,descricao,venda) values (90,'TX','SERVICO 10%',0)"));
    setConfignf("codigo_taxa_servico", 90);
    itemsOf100();
    state_.Terminal_Taxa_de_Servicos = true;
    const struct {
        int tipo;
        const char* label;
    } cases[] = {
        {0, "(+)Taxa de serviços -> R$ 10,00"},
        {1, "(+)TX SERVICO 10% -> R$ 10,00"},
        {2, "(+)Taxa de serviços -> R$ 10,00"},
        {3, "(+)TX SERVICO 10% -> R$ 10,00"},
        {4, ""}, // no label, the fee still applies
    };
    for (const auto& c : cases) {
        setConfignf("tipo_taxa_servico", c.tipo);
        const TotalVenda t = CalcularTotalVenda(0);
        EXPECT_EQ(t.taxa_servicos, QString::fromUtf8(c.label)) << c.tipo;
        EXPECT_DOUBLE_EQ(t.total.toDouble(), 110) << c.tipo;
    }
}

TEST_P(SaleTotals, SumsOfItemsAndPaymentLines)
{
    EXPECT_DOUBLE_EQ(TotalPagamentosNFe().toDouble(), 0);
    EXPECT_DOUBLE_EQ(TotalAcrescimosPagamentos().toDouble(), 0);
    EXPECT_FALSE(VendaComConvenio());
    state_.Venda_Produto.desconto_percentual = 10;
    ASSERT_TRUE(sellProduct(SaleCatalogue::kQueijo, 0.3333)); // 6,666 gross, 5,9994 net
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 2));
    // Each line in cents: 6,67 less 0,67 and 20,00.
    EXPECT_NEAR(TotalBrutoVenda().toDouble(), 26.67, 1e-9);
    EXPECT_NEAR(TotalDescontosVenda().toDouble(), 0.67, 1e-9);
    EXPECT_NEAR(TotalLiquidoVenda().toDouble(), 26, 1e-9);
    EXPECT_NEAR(CalcularTotalVenda(0).total.toDouble(), 26, 1e-9);
    EXPECT_NEAR(TaxaServico().toDouble(), 2.6, 1e-9); // (5,999 + 20) / 10

    addPayment("DINHEIRO", 0, 20);
    addPayment("CONVENIO", 2, 6.49);
    dm().dblocal.Exec(QStringLiteral("update vendanfce1 set acrescimo_v=0.5 where evento=2"));
    EXPECT_DOUBLE_EQ(TotalPagamentosNFe().toDouble(), 26.49);
    EXPECT_DOUBLE_EQ(TotalAcrescimosPagamentos().toDouble(), 0.5);
    EXPECT_TRUE(VendaComConvenio());

    // The current line stays where it was.
    DataSet& venda = tblvenda();
    venda.First();
    CalcularTotalVenda(0);
    TotalBrutoVenda();
    EXPECT_EQ(venda.FieldByName("item_na_venda").AsInteger(), 1);

    TPgto dinheiro, convenio;
    convenio.evento = 2;
    EXPECT_FALSE(PagamentoComConvenio({dinheiro}));
    EXPECT_TRUE(PagamentoComConvenio({dinheiro, convenio}));
    MostrarTroco(Moeda(3.5));
    EXPECT_EQ(services_.calls.last(), "ShowChange " + FormataValor(3.5));
}

// Ten lines of 0,10 come to exactly 1,00: the sums are of amounts in cents,
// never of doubles (added as doubles they come to 0,9999999999999999).
TEST_P(SaleTotals, TheLinesAddUpExactly)
{
    for (int i = 0; i < 10; ++i) {
        state_.Venda_Produto.Valor_Unit_definido = true;
        state_.Venda_Produto.valor_unitario = 0.1;
        ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 1));
    }
    EXPECT_EQ(TotalBrutoVenda(), Currency::fromInt(1));
    EXPECT_EQ(TotalDescontosVenda(), Currency());
    EXPECT_EQ(TotalLiquidoVenda(), Currency::fromInt(1));
    EXPECT_EQ(CalcularTotalVenda(0).total, Currency::fromInt(1));
}

class Promotions : public qvtest::SaleEngines {
protected:
    const QDateTime now_{QDate(2026, 3, 10), QTime(14, 30, 0)};
};

TEST_P(Promotions, WholesalePriceFollowsTheQuantityReached)
{
    ClockOverride clock(now_);
    SaleCatalogue::addPromotion(SaleCatalogue::kPromocao, 1, 8, 0, 6, now_.addDays(-1), now_.addDays(1));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(sellProduct(SaleCatalogue::kPromocao));
    EXPECT_DOUBLE_EQ(CalcularTotalVenda(0).total.toDouble(), 50);
    EXPECT_DOUBLE_EQ(line(1, "desconto_percentual").toDouble(), 0);

    ASSERT_TRUE(sellProduct(SaleCatalogue::kPromocao));
    EXPECT_DOUBLE_EQ(CalcularTotalVenda(0).total.toDouble(), 48);
    for (int item = 1; item <= 6; ++item) {
        EXPECT_DOUBLE_EQ(line(item, "valor_liq_unitario").toDouble(), 8) << item;
        EXPECT_DOUBLE_EQ(line(item, "desconto_percentual").toDouble(), 20) << item;
        EXPECT_DOUBLE_EQ(line(item, "deconto_valor").toDouble(), 2) << item;
        EXPECT_DOUBLE_EQ(line(item, "total_liquido").toDouble(), 8) << item;
    }
    EXPECT_EQ(dm().Tabela("tblvenda").FieldByName("deconto_valor").AsFloat(), 2); // read again

    dm().dblocal.Exec(QStringLiteral("delete from vendanfce where item_na_venda=6"));
    EXPECT_DOUBLE_EQ(CalcularTotalVenda(0).total.toDouble(), 50);
    EXPECT_DOUBLE_EQ(line(1, "valor_liq_unitario").toDouble(), 10);
    EXPECT_DOUBLE_EQ(line(1, "deconto_valor").toDouble(), 0);
}

// The wholesale price never raises a line and leaving its quantity takes
// off only the wholesale discount: a line's own discount and the whole
// sale's discount on top of the wholesale price stay.
TEST_P(Promotions, TheWholesalePriceKeepsTheLinesOtherDiscounts)
{
    ClockOverride clock(now_);
    SaleCatalogue::addPromotion(SaleCatalogue::kPromocao, 1, 8, 0, 6, now_.addDays(-1), now_.addDays(1));
    state_.Venda_Produto.desconto_percentual = 5;
    ASSERT_TRUE(sellProduct(SaleCatalogue::kPromocao, 2)); // 2 x 9,50, below the quantity
    EXPECT_DOUBLE_EQ(CalcularTotalVenda(0).total.toDouble(), 19);
    EXPECT_DOUBLE_EQ(line(1, "valor_liq_unitario").toDouble(), 9.5);

    ASSERT_TRUE(sellProduct(SaleCatalogue::kPromocao, 5)); // 7 reach 8,00
    EXPECT_DOUBLE_EQ(CalcularTotalVenda(0).total.toDouble(), 56);
    // 10 % off the sale on top: 7 x 7,20.
    dm().dblocal.Exec("update vendanfce set desconto_percentual=28,deconto_valor=2.8,valor_liq_unitario=7.2,"
                      "total_liquido=qtde*7.2");
    EXPECT_DOUBLE_EQ(CalcularTotalVenda(0).total.toDouble(), 50.4);
    EXPECT_DOUBLE_EQ(line(2, "valor_liq_unitario").toDouble(), 7.2);

    // Back to the wholesale price, then below the quantity: full price.
    dm().dblocal.Exec("update vendanfce set desconto_percentual=20,deconto_valor=2,valor_liq_unitario=8,"
                      "total_liquido=qtde*8");
    dm().dblocal.Exec("delete from vendanfce where item_na_venda=2");
    EXPECT_DOUBLE_EQ(CalcularTotalVenda(0).total.toDouble(), 20);
}

// The total and quantity read together are those read apart, with the
// wholesale price applied first once the sale reaches it.
TEST_P(Promotions, TotalAndQuantityReadTogether)
{
    ClockOverride clock(now_);
    setConfignf("tipo_taxa_servico", 0);
    state_.Terminal_Taxa_de_Servicos = true;
    state_.Terminal_Tipo_de_Movimento = 3;
    state_.Terminal_Vl_Frete = 5;
    TotalEQuantidade vazia = CalcularTotalEQuantidade(0);
    EXPECT_DOUBLE_EQ(vazia.total.total.toDouble(), 5.5);
    EXPECT_EQ(vazia.quantidade, "0.00");

    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 2.5)); // no promotion: one statement
    TotalEQuantidade t = CalcularTotalEQuantidade(0);
    EXPECT_DOUBLE_EQ(t.total.total.toDouble(), 33); // (5 + 25) and 10 % of it
    EXPECT_EQ(t.total.taxa_servicos, "(+)Taxa de serviços -> R$ 3,00");
    EXPECT_EQ(view_.text("lbtaxa_servicos"), t.total.taxa_servicos);
    EXPECT_EQ(t.quantidade, FormataValor(2.5));

    SaleCatalogue::addPromotion(SaleCatalogue::kPromocao, 1, 8, 0, 6, now_.addDays(-1), now_.addDays(1));
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(sellProduct(SaleCatalogue::kPromocao));
    dm().dblocal.Exec(QStringLiteral("update vendanfce set valor_liq_unitario=10,total_liquido=10 where codigo=?"),
                      {SaleCatalogue::kPromocao}); // as before the sixth reached the price
    t = CalcularTotalEQuantidade(0);
    EXPECT_DOUBLE_EQ(line(7, "total_liquido").toDouble(), 8);
    EXPECT_DOUBLE_EQ(t.total.total.toDouble(), 85.8); // (5 + 25 + 6 x 8) and 10 % of it
    EXPECT_EQ(t.quantidade, FormataValor(8.5));
}

TEST_P(Promotions, ATypedPriceNeitherCountsNorGetsTheWholesalePrice)
{
    ClockOverride clock(now_);
    SaleCatalogue::addPromotion(SaleCatalogue::kPromocao, 1, 8, 0, 6, now_.addDays(-1), now_.addDays(1));
    ASSERT_TRUE(sellProduct(SaleCatalogue::kPromocao, 5));
    state_.Venda_Produto.Valor_Unit_definido = true;
    state_.Venda_Produto.valor_unitario = 9;
    ASSERT_TRUE(sellProduct(SaleCatalogue::kPromocao, 2));
    EXPECT_EQ(lineCount("vendanfce5"), 1); // the typed line recorded no promotion
    EXPECT_DOUBLE_EQ(CalcularTotalVenda(0).total.toDouble(), 5 * 10 + 2 * 9);
    EXPECT_DOUBLE_EQ(line(2, "valor_liq_unitario").toDouble(), 9);
}

TEST_P(Promotions, AFixedPriceChangesTheItemAtOnce)
{
    ClockOverride clock(now_);
    // Two valid promotions: the lowest number is the one.
    SaleCatalogue::addPromotion(SaleCatalogue::kPromocao, 0, 7, 10, 0, now_.addDays(-1), now_.addDays(1));
    SaleCatalogue::addPromotion(SaleCatalogue::kPromocao, 0, 5, 0, 0, now_.addDays(-2), now_.addDays(2));
    ASSERT_TRUE(sellProduct(SaleCatalogue::kPromocao, 2));
    EXPECT_DOUBLE_EQ(line(1, "valor_unitario").toDouble(), 7);
    EXPECT_DOUBLE_EQ(line(1, "deconto_valor").toDouble(), 0.7);
    EXPECT_DOUBLE_EQ(line(1, "valor_liq_unitario").toDouble(), 6.3);
    EXPECT_DOUBLE_EQ(line(1, "total_liquido").toDouble(), 12.6);
    EXPECT_DOUBLE_EQ(line(1, "total_bruto").toDouble(), 14);
    EXPECT_DOUBLE_EQ(line(1, "valor_original").toDouble(), 10);
    const RowSet p = dm().dblocal.Select(QStringLiteral(
        "select item_na_venda,numero_promocao,tipo,codigo,preco,desconto_percentual,dti from vendanfce5"));
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.rows[0].value(0).toInt(), 1);
    EXPECT_EQ(p.rows[0].value(1).toInt(), 1);
    EXPECT_EQ(p.rows[0].value(3).toInt(), SaleCatalogue::kPromocao);
    EXPECT_DOUBLE_EQ(p.rows[0].value(4).toDouble(), 7);
    EXPECT_EQ(p.rows[0].value(6).toDateTime(), now_.addDays(-1));
    // Recording it again for the same line changes nothing more: the price
    // is no longer the registered one.
    RegistrarPromocaoItem(1);
    RegistrarPromocaoItem(0);
    EXPECT_EQ(lineCount("vendanfce5"), 1);
}

TEST_P(Promotions, AWindowThatEndedOrHasNotBegunRecordsNothing)
{
    ClockOverride clock(now_);
    SaleCatalogue::addPromotion(SaleCatalogue::kPromocao, 0, 7, 0, 0, now_.addDays(-1), now_.addSecs(-1));
    SaleCatalogue::addPromotion(SaleCatalogue::kPromocao, 0, 6, 0, 0, now_.addSecs(1), now_.addDays(1));
    ASSERT_TRUE(sellProduct(SaleCatalogue::kPromocao, 2));
    EXPECT_EQ(lineCount("vendanfce5"), 0);
    EXPECT_DOUBLE_EQ(line(1, "valor_unitario").toDouble(), 10);
    RegistrarPromocaoItem(99); // no such line
    EXPECT_EQ(lineCount("vendanfce5"), 0);
}

// A line added from the sale's cursor takes whether the product has any
// promotion from the cursor's read, unless a promotion was written through
// this connection since.
TEST_P(Promotions, ALineFromTheSaleCursorFindsThePromotionsOfItsProduct)
{
    ClockOverride clock(now_);
    struct Case {
        const char* name;
        bool before; // a promotion before the product is looked up
        bool after; // one saved between the look-up and the line
        double unitario;
        int promocoes;
    };
    const Case cases[] = {
        {"none", false, false, 10, 0},
        {"read with the product", true, false, 7, 1},
        {"saved after the look-up", false, true, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dm().dbdados.Exec(QStringLiteral("delete from prod7"));
        dm().dblocal.Exec(QStringLiteral("delete from vendanfce5"));
        dm().dblocal.Exec(QStringLiteral("delete from vendanfce"));
        tblvenda().Refresh();
        if (c.before)
            SaleCatalogue::addPromotion(SaleCatalogue::kPromocao, 0, 7, 0, 0, now_.addDays(-1), now_.addDays(1));
        const QString codigo = QString::number(SaleCatalogue::kPromocao);
        ASSERT_TRUE(LocalizaProdutoVendaPorCodigo(codigo));
        if (c.after)
            SaleCatalogue::addPromotion(SaleCatalogue::kPromocao, 0, 7, 0, 0, now_.addDays(-1), now_.addDays(1));
        state_.Venda_Produto.qtde = 1;
        ASSERT_TRUE(CarregarProdutoItem(codigo, 0));
        ASSERT_TRUE(IncluirItemVenda());
        LimparItem();
        EXPECT_EQ(lineCount("vendanfce5"), c.promocoes);
        EXPECT_DOUBLE_EQ(line(1, "valor_unitario").toDouble(), c.unitario);
    }
}

QV_INSTANTIATE_BOTH_ENGINES(SaleTotals);
QV_INSTANTIATE_BOTH_ENGINES(Promotions);

} // namespace
