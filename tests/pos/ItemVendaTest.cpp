// The item line of the sale in progress, on the shop fixture, on both engines.
#include "core/AliquotaIBPT.h"
#include "core/DataSet.h"
#include "core/NumberText.h"
#include "core/ProdutoVenda.h"
#include "core/TableVersion.h"
#include "core/ui/ModalDialogs.h"
#include "core/udm.h"
#include "pos/ItemVenda.h"
#include "pos/SaleTables.h"
#include "pos/TotaisVenda.h"
#include "tests/support/SaleFixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

// Drives the entry of one sale line from product lookup to stored row, checking both the entry in
// memory and the tables written. A test fills fields of state_.Venda_Produto first, because
// CarregarProdutoItem reads quantity, discount or amount from there while it loads product, price
// and tax data. IncluirItemVenda then turns that entry into a numbered row of the sale, which
// line() reads back. LimparItem resets the shared entry between items, so values set before it do
// not carry over. sellProduct stands for the whole sequence where the steps in between do not
// matter.
class ItemLine : public qvtest::SaleEngines {};

TEST_P(ItemLine, AnAmountTypedBeforeTheProductSellsWhatItBuys)
{
    // The amount has to be in the entry before the product is loaded, since the load derives the
    // quantity from it: 5.00 at a price of 20 gives 0.25 KG. The typed discount of 10 is discarded
    // on this path, so net and gross both stay 5.00.
    state_.Venda_Produto.total_liquido = 5;
    state_.Venda_Produto.desconto_percentual = 10;
    ASSERT_TRUE(CarregarProdutoItem(QString::number(SaleCatalogue::kQueijo), 0));
    ASSERT_TRUE(IncluirItemVenda());
    EXPECT_DOUBLE_EQ(line(1, "qtde").toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(line(1, "total_liquido").toDouble(), 5.00);
    EXPECT_DOUBLE_EQ(line(1, "total_bruto").toDouble(), 5.00);
    EXPECT_DOUBLE_EQ(line(1, "desconto_percentual").toDouble(), 0);
    EXPECT_EQ(line(1, "un").toString(), "KG");
    EXPECT_EQ(line(1, "descricao").toString(), "QUEIJO MUCARELA"); // without accents

    // A product without a price cannot be sold by amount: one unit of 0,00.
    LimparItem();
    // With a price of zero there is nothing to divide the amount by, so the load falls back to
    // quantity 1 and replaces the typed 5 with 0.
    state_.Venda_Produto.total_liquido = 5;
    ASSERT_TRUE(CarregarProdutoItem(QString::number(SaleCatalogue::kSemPreco), 0));
    EXPECT_DOUBLE_EQ(state_.Venda_Produto.qtde, 1);
    EXPECT_DOUBLE_EQ(state_.Venda_Produto.total_liquido, 0);
}

TEST_P(ItemLine, PricesDiscountsAndFiscalDataOfTheLine)
{
    setConfignf("NFCe_CSOSN_Sem_ST", "102");
    setConfignf("NFCe_CFOP_Sem_ST", "5102");
    state_.Venda_Produto.qtde = 3;
    state_.Venda_Produto.desconto_percentual = 10;
    // A second argument of 0 means the caller gives no price, so the catalogue price of 10
    // applies. Ten per cent off gives 1 of discount and 9 net per unit; three units make 27 net
    // and 30 gross.
    ASSERT_TRUE(CarregarProdutoItem(QString::number(SaleCatalogue::kArroz), 0));
    // A reference to the live entry, not a copy: the checks through it belong before the next
    // LimparItem, which resets the same object.
    const TItem_Venda_NFCe& v = state_.Venda_Produto;
    EXPECT_EQ(v.descricao, "ARROZ D'AGUA 5KG");
    EXPECT_EQ(v.barra, SaleCatalogue::barra(SaleCatalogue::kArroz));
    EXPECT_DOUBLE_EQ(v.deconto_valor, 1);
    EXPECT_DOUBLE_EQ(v.valor_liq_unitario, 9);
    EXPECT_DOUBLE_EQ(v.total_liquido, 27);
    EXPECT_DOUBLE_EQ(v.total_bruto, 30);
    EXPECT_EQ(v.ncm, "10063021");
    const double aliquota =
        SaleCatalogue::kAliquotaFederal + SaleCatalogue::kAliquotaEstadual + SaleCatalogue::kAliquotaMunicipal;
    EXPECT_DOUBLE_EQ(v.tributo_percentual, aliquota);
    // The tax is taken on the net total, after discount: 17 % of 27 is 4.59, not 17 % of the gross
    // 30.
    EXPECT_DOUBLE_EQ(v.tributo_valor, aliquota / 100 * 27);
    EXPECT_EQ(v.CSOSN_CST, "102");
    EXPECT_EQ(v.CFOP, "5102");
    ASSERT_TRUE(IncluirItemVenda());
    // The entry keeps the apostrophe, as checked above; it is the stored row that carries a space
    // in its place.
    EXPECT_EQ(line(1, "descricao").toString(), "ARROZ D AGUA 5KG"); // quote characters dropped, nothing broken
    EXPECT_DOUBLE_EQ(line(1, "deconto_valor").toDouble(), 1);
    EXPECT_DOUBLE_EQ(line(1, "valor_original").toDouble(), 10);
    EXPECT_DOUBLE_EQ(line(1, "preco_cadastro").toDouble(), 10);
    EXPECT_EQ(line(1, "codigo_da_unidade").toInt(), SaleCatalogue::kArroz);
    EXPECT_DOUBLE_EQ(line(1, "qtde_de_unidades_vendidas").toDouble(), 3);

    // A price given by the caller is used; one defined by the operator wins.
    LimparItem();
    ASSERT_TRUE(CarregarProdutoItem(QString::number(SaleCatalogue::kArroz), 12));
    EXPECT_DOUBLE_EQ(state_.Venda_Produto.valor_unitario, 12);
    LimparItem();
    state_.Venda_Produto.Valor_Unit_definido = true;
    // The flag decides, not the value alone: with Valor_Unit_definido set, the 7 already in the
    // entry beats the 12 passed in.
    state_.Venda_Produto.valor_unitario = 7;
    ASSERT_TRUE(CarregarProdutoItem(QString::number(SaleCatalogue::kArroz), 12));
    EXPECT_DOUBLE_EQ(state_.Venda_Produto.valor_unitario, 7);

    // A product without NCM takes the default and keeps the default rate;
    // a code that is no product changes nothing.
    LimparItem();
    setConfignf("NCM_Padrao", "21069090");
    // One code is numeric but unknown, the other is not a number at all. Both return false, and
    // the pizza is then loaded without a LimparItem in between, so a failed load must leave the
    // entry usable.
    EXPECT_FALSE(CarregarProdutoItem("999", 0));
    EXPECT_FALSE(CarregarProdutoItem("abc", 0));
    ASSERT_TRUE(CarregarProdutoItem(QString::number(SaleCatalogue::kPizza), 0));
    EXPECT_EQ(state_.Venda_Produto.ncm, "21069090");
    EXPECT_EQ(state_.Venda_Produto.CSOSN_CST, "102");
}

// A scan costs one select: the line takes the product, its tax row, its
// package, its kit and its NCM's IBPT rates from the row the sale's cursor
// read, and the same values as from the database. A write to those tables
// sends it back there.
TEST_P(ItemLine, TheLineTakesWhatTheSaleCursorReadUntilTheProductTablesAreWritten)
{
    int leituras = 0;
    struct SemObservador {
        // Removes the observer on every way out, including the early return of a failed ASSERT.
        // The observer holds leituras by reference; this guard is declared after the counter and
        // so is destroyed before it.
        ~SemObservador() { SetStatementObserver({}); }
    } semObservador;
    // The word boundaries matter: without them cf would also match inside cfop. A statement counts
    // once however many of these tables it names, so one joined select adds 1.
    static const QRegularExpression tabelas(QStringLiteral("\\b(produtos|prod1|prod2|prod6|cf)\\b"));
    SetStatementObserver([&](const Database&, const QString& sql) { leituras += sql.contains(tabelas) ? 1 : 0; });
    // The values compared between the two ways of loading. Equality is exact, doubles included,
    // because both ways must give the same result and not merely a close one.
    struct Linha {
        QString cst, cfop;
        int unidade = 0;
        double unidades = 0;
        bool kit = false;
        double tributos = 0;
        bool operator==(const Linha&) const = default;
    };
    // Loads two units of a product, either after placing the sale's cursor on it or with that
    // cursor closed, which forces a read from the database.
    const auto carrega = [&](int codigo, bool peloCursor) {
        LimparItem();
        state_.Venda_Produto.qtde = 2;
        if (peloCursor)
            EXPECT_TRUE(LocalizaProdutoVendaPorCodigo(QString::number(codigo)));
        else
            tblprodvenda().Close();
        // Reset only after the cursor is placed, so the select made by the lookup itself is not
        // charged to CarregarProdutoItem.
        leituras = 0;
        EXPECT_TRUE(CarregarProdutoItem(QString::number(codigo), 0));
        const TItem_Venda_NFCe& v = state_.Venda_Produto;
        return Linha{
            v.CSOSN_CST,         v.CFOP, v.codigo_da_unidade_embalada, v.qtde_de_unidades_vendidas, v.produto_e_KIT,
            v.tributo_percentual};
    };
    for (const int codigo : {SaleCatalogue::kCaixa, SaleCatalogue::kCesta, SaleCatalogue::kArroz}) {
        const Linha doBanco = carrega(codigo, false);
        // Has to be checked before the next call to carrega, which sets the counter back to zero.
        EXPECT_EQ(leituras, 1) << codigo;
        EXPECT_EQ(carrega(codigo, true), doBanco) << codigo;
        EXPECT_EQ(leituras, 0) << codigo;
    }
    const double aliquota =
        SaleCatalogue::kAliquotaFederal + SaleCatalogue::kAliquotaEstadual + SaleCatalogue::kAliquotaMunicipal;
    // Two boxes of 12 move 24 units of rice. The box has its own tax codes, while the unit code
    // points to the product inside it.
    EXPECT_EQ(carrega(SaleCatalogue::kCaixa, true), (Linha{"400", "102", SaleCatalogue::kArroz, 24, false, aliquota}));
    // The kit is its own unit, so two kits count as 2, and it has a tax burden of 0.
    EXPECT_EQ(carrega(SaleCatalogue::kCesta, true), (Linha{"500", "405", SaleCatalogue::kCesta, 2, true, 0}));

    // The cursor still stands on the kit; its tax row changes.
    dm().dbdados.Exec("update prod6 set cfop='404' where codigo=?", {SaleCatalogue::kCesta});
    ASSERT_TRUE(CarregarProdutoItem(QString::number(SaleCatalogue::kCesta), 0));
    EXPECT_EQ(state_.Venda_Produto.CFOP, "404");
    // Another product than the one the cursor stands on is read.
    ASSERT_TRUE(LocalizaProdutoVendaPorCodigo(QString::number(SaleCatalogue::kCesta)));
    leituras = 0;
    ASSERT_TRUE(CarregarProdutoItem(QString::number(SaleCatalogue::kQueijo), 0));
    EXPECT_EQ(state_.Venda_Produto.descricao, "QUEIJO MUÇARELA");
    EXPECT_EQ(leituras, 1);
}

TEST_P(ItemLine, APackageMovesItsUnits)
{
    // The line keeps the code of the box that was sold; only the unit fields speak of its
    // contents, 2 boxes x 12 = 24.
    ASSERT_TRUE(sellProduct(SaleCatalogue::kCaixa, 2));
    EXPECT_EQ(line(1, "codigo").toInt(), SaleCatalogue::kCaixa);
    EXPECT_EQ(line(1, "codigo_da_unidade").toInt(), SaleCatalogue::kArroz);
    EXPECT_DOUBLE_EQ(line(1, "qtde_de_unidades_vendidas").toDouble(), 24);
}

TEST_P(ItemLine, AKitIsOneLineWithItsComponentsOrALineForEachComponent)
{
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    ASSERT_TRUE(sellProduct(SaleCatalogue::kCesta, 3));
    EXPECT_EQ(lineCount(), 2);
    EXPECT_EQ(line(2, "codigo").toInt(), SaleCatalogue::kCesta);
    const RowSet kit = dm().dblocal.Select(QStringLiteral(
        "select item_na_venda,codigo,codigo_da_composicao,qtde_vendida from vendanfce3 order by codigo_da_composicao"));
    ASSERT_EQ(kit.rows.size(), 2u);
    EXPECT_EQ(kit.rows[0].value(0).toInt(), 2);
    EXPECT_EQ(kit.rows[0].value(1).toInt(), SaleCatalogue::kCesta);
    EXPECT_EQ(kit.rows[0].value(2).toInt(), SaleCatalogue::kArroz);
    EXPECT_DOUBLE_EQ(kit.rows[0].value(3).toDouble(), 6); // 3 kits x 2
    EXPECT_EQ(kit.rows[1].value(2).toInt(), SaleCatalogue::kQueijo);
    EXPECT_DOUBLE_EQ(kit.rows[1].value(3).toDouble(), 3); // no quantity counts as 1

    // Components mode: a line per component, none for the kit, and off again.
    state_.Terminal_Vender_itens_do_KIT = true;
    // Two kits with 2 of rice each give 4 units. They sell at 9, the price inside the kit, not at
    // the catalogue's 10, hence 36.
    ASSERT_TRUE(sellProduct(SaleCatalogue::kCesta, 2));
    EXPECT_FALSE(state_.Terminal_Vender_itens_do_KIT);
    EXPECT_EQ(view_.glyphs.value("btkit"), "Imagem_item");
    EXPECT_EQ(lineCount(), 4);
    // Still the two rows of the earlier kit: components sold as lines of their own add nothing to
    // vendanfce3.
    EXPECT_EQ(lineCount("vendanfce3"), 2);
    EXPECT_EQ(line(3, "codigo").toInt(), SaleCatalogue::kArroz);
    EXPECT_DOUBLE_EQ(line(3, "qtde").toDouble(), 4);
    EXPECT_DOUBLE_EQ(line(3, "valor_unitario").toDouble(), 9);
    EXPECT_DOUBLE_EQ(line(3, "total_liquido").toDouble(), 36);
    EXPECT_EQ(line(3, "CSOSN_CST").toString(), "500"); // the kit's tax data
    EXPECT_EQ(line(3, "CFOP").toString(), "405");
    EXPECT_EQ(line(3, "CST_PIS_COFINS").toString(), "07");
    const double aliquota =
        SaleCatalogue::kAliquotaFederal + SaleCatalogue::kAliquotaEstadual + SaleCatalogue::kAliquotaMunicipal;
    // Tax codes come from the kit, but the rate comes from the component: the kit's own rate is 0,
    // the rice has 17.
    EXPECT_DOUBLE_EQ(line(3, "tributo_percentual").toDouble(), aliquota);
    EXPECT_DOUBLE_EQ(line(3, "tributo_valor").toDouble(), 6.12); // 36 x 17 % = 6,12
    EXPECT_EQ(line(4, "codigo").toInt(), SaleCatalogue::kQueijo);
    EXPECT_DOUBLE_EQ(line(4, "qtde").toDouble(), 2);
    // Two units at 18 each inside the kit, where the cheese alone costs 20.
    EXPECT_DOUBLE_EQ(line(4, "total_bruto").toDouble(), 36);
}

TEST_P(ItemLine, ANetValueBelowTheMinimumAddsNoLine)
{
    DialogResponderScope dialogs;
    state_.Venda_Produto.desconto_percentual = 20;
    // The load accepts the excessive discount; the minimum is enforced only by IncluirItemVenda,
    // which returns false, shows one dialog, beeps and writes no row.
    ASSERT_TRUE(CarregarProdutoItem(QString::number(SaleCatalogue::kMinimo), 0));
    EXPECT_FALSE(IncluirItemVenda());
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].texts.value(0), "Valor definido para venda do produto abaixo do mínimo !!");
    EXPECT_EQ(sound_.played(), std::vector<std::string>{"beep"});
    EXPECT_EQ(lineCount(), 0);
    // At the minimum it sells.
    LimparItem();
    state_.Venda_Produto.desconto_percentual = 10;
    ASSERT_TRUE(CarregarProdutoItem(QString::number(SaleCatalogue::kMinimo), 0));
    EXPECT_TRUE(IncluirItemVenda());
}

TEST_P(ItemLine, APendingAddOnPricesTheLineAndIsRecordedBesideIt)
{
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    // Must be pending before the product is loaded, because the add-on becomes part of the unit
    // price: 10 + 2.5 = 12.5. The 10 % discount then covers both, 1.25, leaving 11.25 net; three
    // units give 33.75 net and 37.5 gross.
    state_.complemento_item = TComplemento{true, SaleCatalogue::kBorda, QStringLiteral("BORDA"), 2.5};
    state_.Venda_Produto.qtde = 3;
    state_.Venda_Produto.desconto_percentual = 10;
    ASSERT_TRUE(CarregarProdutoItem(QString::number(SaleCatalogue::kPizza), 0));
    ASSERT_TRUE(IncluirItemVenda());
    EXPECT_DOUBLE_EQ(line(2, "valor_unitario").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(line(2, "deconto_valor").toDouble(), 1.25);
    EXPECT_DOUBLE_EQ(line(2, "valor_liq_unitario").toDouble(), 11.25);
    EXPECT_DOUBLE_EQ(line(2, "total_liquido").toDouble(), 33.75);
    EXPECT_DOUBLE_EQ(line(2, "total_bruto").toDouble(), 37.5);
    const RowSet addOns = dm().dblocal.Select(QStringLiteral("select item,codigo,descricao,valor from vendanfce2"));
    ASSERT_EQ(addOns.rows.size(), 1u);
    EXPECT_EQ(addOns.rows[0].value(0).toInt(), 2); // the line's own number
    EXPECT_EQ(addOns.rows[0].value(1).toInt(), SaleCatalogue::kBorda);
    EXPECT_EQ(addOns.rows[0].value(2).toString(), "BORDA");
    EXPECT_DOUBLE_EQ(addOns.rows[0].value(3).toDouble(), 2.5);
    // The product takes add-ons: their form opened for it first.
    EXPECT_EQ(services_.calls, QStringList{"ShowAddOns 7"});
    // Clearing the item forgets the add-on and hides its panel.
    LimparItem();
    EXPECT_FALSE(state_.complemento_item.tem_complemento);
    // The default of true makes the check fail when the panel was never touched, so it proves that
    // LimparItem hid it.
    EXPECT_FALSE(view_.visible.value("pncomplemento", true));
}

TEST_P(ItemLine, AfterAnyItemTheEntryIsResetAndTheScreenShowsTheSale)
{
    // Both defaults are set before the sales because the reset after an item copies them into the
    // fresh entry.
    setConfignf("tributos_nacionais", 13.45);
    setConfignf("NCM_Padrao", "21069090");
    ASSERT_TRUE(sellProduct(SaleCatalogue::kQueijo, 1.5));
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 2));
    const TItem_Venda_NFCe& v = state_.Venda_Produto;
    EXPECT_EQ(v.un, "UN");
    EXPECT_DOUBLE_EQ(v.qtde, 1);
    EXPECT_EQ(v.CST_PIS_COFINS, "07");
    EXPECT_EQ(v.codigo, 0);
    EXPECT_EQ(v.descricao, "");
    EXPECT_DOUBLE_EQ(v.valor_unitario, 0);
    EXPECT_EQ(v.ncm, "21069090");
    EXPECT_DOUBLE_EQ(v.tributo_percentual, 13.45);
    EXPECT_FALSE(v.produto_e_KIT);
    EXPECT_EQ(v.marca, "MARCA"); // kept
    // 1.5 x 20 for the cheese plus 2 x 10 for the rice is 50; the quantities add up to 3.5 across
    // different units.
    EXPECT_EQ(view_.text("edttotal"), FormataValor(50));
    EXPECT_EQ(view_.text("lbtotalqtde"), "3,5");
    EXPECT_EQ(TotalQuantidadeTexto(), FormataValor(3.5));
    EXPECT_EQ(view_.text("aviso"), "* * *");
    EXPECT_EQ(view_.text("lbqtde"), "Qtde.");
    EXPECT_GT(view_.scaleStops, 0);

    // Prepares the input fields for the next product: reference emptied, quantity back to one,
    // subtotal to zero and the prompt to Produto.
    PrepararProximoItem();
    EXPECT_EQ(view_.text("edtref"), "");
    EXPECT_EQ(view_.text("edtqtde"), FormataQtde(1.0));
    EXPECT_EQ(view_.text("edtsubtotal"), FormataValor(0));
    EXPECT_EQ(view_.text("status"), "Produto");
    EXPECT_EQ(view_.colors.value("status"), TextColor::Navy);

    // A continuous scale keeps polling.
    setPath("NFCE_Balanca_Checkout_Continuo", true);
    state_.balanca_ativa = true;
    LimparItem();
    EXPECT_TRUE(state_.balanca_ativa);
}

TEST_P(ItemLine, LineNumbersFollowTheLastLineAndTheGridShowsPositions)
{
    EXPECT_EQ(TotalQuantidadeTexto(), "0.00");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    // The row is deleted directly in the database, so the open data set needs the Refresh below to
    // see it.
    dm().dblocal.Exec(QStringLiteral("delete from vendanfce where item_na_venda=2"));
    tblvenda().Refresh();
    // The new number is the last one plus one, 3 + 1 = 4. Counting the two remaining rows would
    // give 3 again and collide with an existing line.
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    DataSet& venda = tblvenda();
    venda.First();
    QStringList seen;
    for (; !venda.Eof(); venda.Next())
        seen << venda.FieldByName("item_na_venda").AsString() + "@" + venda.FieldByName("item").AsString();
    EXPECT_EQ(seen, (QStringList{"1@1", "3@2", "4@3"}));
}

TEST_P(ItemLine, ProductsAreFoundByBarcodeReferenceAndCode)
{
    // Deletion here is a mark on the row, so the product can still be found by a search that does
    // not filter on it.
    banco().Exec(QStringLiteral("update produtos set apagado=true where codigo=?"), {SaleCatalogue::kQueijo});
    struct Case {
        QString codigo;
        bool barraRef;
        bool found;
        int produto;
    };
    // The text with an apostrophe must simply find nothing rather than break the statement, and 55
    // must not match product 5 by its first digit.
    const Case cases[] = {
        {SaleCatalogue::barra(SaleCatalogue::kCaixa), true, true, SaleCatalogue::kCaixa},
        {QStringLiteral("REF6"), true, true, SaleCatalogue::kMinimo},
        {QStringLiteral("REF3"), true, true, SaleCatalogue::kQueijo}, // filter cleared: deleted ones too
        {QStringLiteral("D'AGUA"), true, false, 0},
        {QStringLiteral("5"), false, true, SaleCatalogue::kCesta},
        {QStringLiteral("55"), false, false, 0},
    };
    for (const Case& c : cases) {
        const bool found = c.barraRef ? LocalizarProdutoBarraRef(c.codigo) : LocalizarProdutoCodigo(c.codigo);
        EXPECT_EQ(found, c.found) << c.codigo.toStdString();
        if (found) {
            // A successful search also leaves tblprodutos on the row it found, which is how
            // callers get at the product. The position is not checked after a miss.
            EXPECT_EQ(dm().Tabela("tblprodutos").FieldByName("codigo").AsInteger(), c.produto)
                << c.codigo.toStdString();
        }
    }
}

TEST_P(ItemLine, ThePriceCheckGetsTheItemBeingEntered)
{
    ASSERT_TRUE(CarregarProdutoItem(QString::number(SaleCatalogue::kQueijo), 0));
    // Nothing has been added to the sale yet: the price check receives the entry as loaded, with
    // the catalogue price of 20.
    ConsultarPrecoItem();
    ASSERT_EQ(services_.priceChecks.size(), 1u);
    EXPECT_EQ(services_.priceChecks[0].codigo, SaleCatalogue::kQueijo);
    EXPECT_DOUBLE_EQ(services_.priceChecks[0].valor_unitario, 20);
}

TEST_P(ItemLine, TaxBurdenRatesOfAnNcm)
{
    // The municipal rate is left out on purpose, to show that a missing part does not spoil the
    // sum: 5.5 + 18 + 0 = 23.5.
    banco().Exec(QStringLiteral("insert into cf (cf,ibpt_aliq_fed,ibpt_aliq_est) values ('22021000',5.5,18)"));
    const struct {
        const char* ncm;
        double total, federal, estadual, municipal;
    } cases[] = {
        {"10063021", 17, 4.2, 12.5, 0.3},
        {"22021000", 23.5, 5.5, 18, 0}, // an empty part counts as 0
        {"99999999", 0, 0, 0, 0},
        {"1006' or '1'='1", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const QString ncm = QString::fromLatin1(c.ncm);
        // The total is a sum of doubles and gets a tolerance; the parts are single stored values
        // and are compared more strictly.
        EXPECT_NEAR(AliquotaIBPT(ncm), c.total, 1e-9) << c.ncm;
        EXPECT_DOUBLE_EQ(AliquotaIBPTFederal(ncm), c.federal) << c.ncm;
        EXPECT_DOUBLE_EQ(AliquotaIBPTEstadual(ncm), c.estadual) << c.ncm;
        EXPECT_DOUBLE_EQ(AliquotaIBPTMunicipal(ncm), c.municipal) << c.ncm;
    }
}

// Foreign goods (origins 1, 2, 6, 7) bear the federal rate of imported
// goods; goods made in the country (0, 3, 4, 5, 8) the national one,
// whatever their imported content. A table loaded before the imported rate
// was kept gives the national one.
TEST_P(ItemLine, ImportedGoodsBearTheImportedFederalRate)
{
    banco().Exec(QStringLiteral("update cf set ibpt_aliq_imp=9.8 where cf='10063021'"));
    // Only the federal part changes with the origin: 17 in total for national goods, 22.6 for
    // imported ones. State and municipal rates are the same in both.
    const double nacional = 4.2 + 12.5 + 0.3, importado = 9.8 + 12.5 + 0.3;
    for (int origem = 0; origem <= 8; ++origem) {
        const bool imp = origem == 1 || origem == 2 || origem == 6 || origem == 7;
        EXPECT_EQ(OrigemImportada(origem), imp) << origem;
        EXPECT_NEAR(AliquotaIBPT(QStringLiteral("10063021"), origem), imp ? importado : nacional, 1e-9) << origem;
        EXPECT_DOUBLE_EQ(AliquotaIBPTFederal(QStringLiteral("10063021"), origem), imp ? 9.8 : 4.2) << origem;
    }
    // The line of a product bought abroad.
    banco().Exec(QStringLiteral("update produtos set origem=2 where codigo=?"), {SaleCatalogue::kArroz});
    // Shows that the load passes the product's own origin on to the rate lookup: with origin 2 the
    // line bears 12.5 + 0.3 + 9.8 = 22.6.
    ASSERT_TRUE(CarregarProdutoItem(QString::number(SaleCatalogue::kArroz), 0));
    EXPECT_NEAR(state_.Venda_Produto.tributo_percentual,
                SaleCatalogue::kAliquotaEstadual + SaleCatalogue::kAliquotaMunicipal + 9.8, 1e-9);
    // Null stands for a table without the imported rate. Origin 1 then falls back to the national
    // 4.2, giving 17 rather than the 12.8 that a rate of zero would produce.
    banco().Exec(QStringLiteral("update cf set ibpt_aliq_imp=null where cf='10063021'"));
    EXPECT_NEAR(AliquotaIBPT(QStringLiteral("10063021"), 1), nacional, 1e-9);
}

// The TEST_P bodies above are only patterns; they run once the suite is instantiated with its
// parameters, here one run per engine.
QV_INSTANTIATE_BOTH_ENGINES(ItemLine);

} // namespace
