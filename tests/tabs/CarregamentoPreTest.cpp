// Loading tabs, pre-sales and orders into the sale, and recording what was
// loaded, on both engines.
#include "core/Clock.h"
#include "core/NumberText.h"
#include "core/QtModelDate.h"
#include "pos/GravacaoVenda.h"
#include "pos/PosVenda.h"
#include "pos/SaleTables.h"
#include "pos/TotaisVenda.h"
#include "tabs/CarregamentoPre.h"
#include "tabs/ConsultasPre.h"
#include "tabs/GravacaoPre.h"
#include "tabs/ui/CarregarVenda.h"
#include "tests/tabs/TabsFixture.h"

#include <gtest/gtest.h>

using qvtest::SaleCatalogue;

namespace {

// Fixture shared by the loading tests: one helper maps loaded lines back to their source items,
// the other pays and records whatever the sale holds at that moment.
class TabLoading : public qvtest::TabEngines {
protected:
    // Item number -> item_na_venda of the line loaded from it.
    QMap<int, int> linhasPorItem()
    {
        // QMap sorts by key, so keys() gives the item numbers in ascending order; the tests
        // compare it with lists written in that order. An item loaded into two lines would show up
        // once, so tests that care about duplicates also check lineCount().
        QMap<int, int> out;
        for (const Row& r : dblocal().Select("select PRE_Item,item_na_venda from vendanfce where PRE_Item<>null").rows)
            out.insert(r.value(0).toInt(), r.value(1).toInt());
        return out;
    }
    // Records the sale in progress, paid in cash.
    bool gravarEmDinheiro()
    {
        // Pays exactly gross less discounts, so the totals must be final before this call.
        addPayment("DINHEIRO", 0, (TotalBrutoVenda() - TotalDescontosVenda()).toDouble());
        return GravarVenda(false);
    }
};

} // namespace

TEST_P(TabLoading, ATabLoadsItsActiveItemsWithTheirDiscountsAndBackLinks)
{
    ClockOverride relogio(QDateTime(QDate(2026, 3, 5), QTime(21, 0)));
    banco().Exec("update cliente set cnpj='123.456.789-09' where codigo=?", {SaleCatalogue::kClienteLimite});
    registro(40, 2, "5200000000405", true, "5");
    banco().Exec("update pre set codigo=?,obs1_venda='SEM GELO',liquido=9 where numero=40",
                 {SaleCatalogue::kClienteLimite});
    // Two units at 5 with 10 percent off: 0,50 discount and 4,50 net per unit, 10,00 gross and
    // 9,00 net for the line.
    const int cinco = itemPre(40, SaleCatalogue::kArroz, 2, 5, 0, 10);
    complementoPre(40, cinco, "GELO", 0);
    itemPre(40, SaleCatalogue::kArroz, 1, 7, 1); // deleted
    itemPre(40, SaleCatalogue::kArroz, 1, 7, 2); // paid
    itemPre(40, SaleCatalogue::kArroz, 1, 7, 4); // transferred
    itemPre(40, SaleCatalogue::kArroz, 1, 7, QVariant()); // empty is active
    banco().Exec("update pre1 set Obs='EXCLUSÃO' where Status_item=1");

    abas_.CarregarComanda("40");

    // Of the five items only the discounted one and the one with an empty status arrive; statuses
    // 1, 2 and 4 stay out.
    ASSERT_EQ(lineCount(), 2);
    // value() gives 0 for an item that was not loaded, which the next assertion catches before the
    // line is read.
    const int linha = linhasPorItem().value(cinco);
    ASSERT_GT(linha, 0);
    EXPECT_EQ(FormataValor(line(linha, "deconto_valor").toDouble()).trimmed(), "0,50");
    EXPECT_EQ(FormataValor(line(linha, "valor_liq_unitario").toDouble()).trimmed(), "4,50");
    EXPECT_EQ(FormataValor(line(linha, "total_liquido").toDouble()).trimmed(), "9,00");
    EXPECT_EQ(FormataValor(line(linha, "total_bruto").toDouble()).trimmed(), "10,00");
    EXPECT_DOUBLE_EQ(line(linha, "qtde_de_unidades_vendidas").toDouble(), 2);
    EXPECT_EQ(line(linha, "vendedor").toInt(), 5);
    EXPECT_EQ(line(linha, "PRE_Numero").toInt(), 40);
    EXPECT_EQ(line(linha, "PRE_ID1").toString(), "5200000000405");
    EXPECT_EQ(line(linha, "PRE_ID3").toString(), "5");
    EXPECT_TRUE(line(linha, "impressora").isNull()); // a tab's lines do not carry it
    EXPECT_EQ(contarLocal("select count(*) from vendanfce2 where item=? and descricao='GELO'", {linha}), 1);

    const TComanda& c = state_.comanda_geral_sistema;
    EXPECT_TRUE(c.carregada);
    EXPECT_EQ(c.numero, 40);
    EXPECT_EQ(c.id3, "5");
    EXPECT_EQ(state_.obs_linha_1, "SEM GELO");
    EXPECT_EQ(state_.Venda_cliente.codigo, SaleCatalogue::kClienteLimite);
    EXPECT_EQ(view_.text("status_cliente"), "Cliente : 123.456.789-09 - CLIENTE COM LIMITE");
    EXPECT_TRUE(view_.visible.value("pncomanda"));
    EXPECT_EQ(view_.text("edtnro_comanda"), "40");
    EXPECT_EQ(view_.text("edtmesa_comanda"), "5");
    // Agrees with the liquido of 9 stored in the record above; the two loaded lines would add up
    // to 9 + 7 = 16.
    EXPECT_EQ(view_.text("edtconsumo_comanda"), "9,00");
    EXPECT_EQ(view_.text("edtbarra_comanda"), "5200000000405");

    // Deleted items count as cancelled; paid and transferred ones nowhere.
    RecalcularTotaisPre(40);
    // Active items are 2 x 5 and 1 x 7: 17 in products, 1 in discounts, 16 net. The deleted 7 goes
    // to the cancelled total.
    EXPECT_DOUBLE_EQ(valor("select produtos_cancelados from pre where numero=40"), 7);
    EXPECT_DOUBLE_EQ(valor("select liquido from pre where numero=40"), 16);
    EXPECT_DOUBLE_EQ(valor("select produtos from pre where numero=40"), 17);
    EXPECT_DOUBLE_EQ(valor("select descontos from pre where numero=40"), 1);

    abas_.LimparComandaCarregada();
    EXPECT_FALSE(state_.comanda_geral_sistema.carregada);
    // The default of true makes the check fail if the panel's visibility was never set, so
    // clearing has to hide it explicitly.
    EXPECT_FALSE(view_.visible.value("pncomanda", true));
    EXPECT_EQ(view_.text("edtbarra_comanda"), "");
}

// One mark of this workstation on the tab restricts loading to marked items, whichever terminal
// marked them: with a marked here and c elsewhere, both load and b stays out. If only other
// workstations have marks, or nobody has, all active items load.
TEST_P(TabLoading, MarksOfThisWorkstationChooseTheItems)
{
    registro(50, 2, "5200000000504");
    const int a = itemPre(50, SaleCatalogue::kArroz, 1, 10);
    const int b = itemPre(50, SaleCatalogue::kArroz, 1, 10);
    const int c = itemPre(50, SaleCatalogue::kArroz, 1, 10);
    const struct {
        const char* caso;
        QList<std::pair<int, const char*>> marcas;
        QList<int> carregados;
    } casos[] = {
        {"marked here", {{a, "CAIXA01"}, {c, "CAIXA02"}}, {a, c}},
        {"only elsewhere", {{b, "CAIXA02"}}, {a, b, c}},
        {"none", {}, {a, b, c}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Marks and sale lines are cleared for each case; a mark left by the first case would
        // otherwise change the result of the next ones.
        banco().Exec("delete from pre11");
        for (const auto& [item, terminal] : caso.marcas)
            banco().Exec("insert into pre11 (numero,item,terminal) values (50,?,?)", {item, terminal});
        EsvaziaTabelasVenda();
        abas_.CarregarComanda("50");
        EXPECT_EQ(linhasPorItem().keys(), caso.carregados);
    }
    EXPECT_EQ(QtdeItensPre(50), 3);
    EXPECT_EQ(UltimoPedidoNumero(50), 1);
    // No record 51 is registered in this test, so its last order number is 0.
    EXPECT_EQ(UltimoPedidoNumero(51), 0);
}

// Loading again updates the lines in place and replaces their add-ons; the
// lines keep numbers of their own after those already in the sale.
TEST_P(TabLoading, LoadedTwiceIsLoadedOnce)
{
    vender(SaleCatalogue::kArroz);
    registro(60, 2, "5200000000603");
    const int pizza = itemPre(60, SaleCatalogue::kPizza, 1, 10);
    complementoPre(60, pizza, "BORDA", 2.5);
    complementoPre(60, pizza, "OREGANO", 0);
    itemPre(60, SaleCatalogue::kArroz, 1, 10);

    abas_.CarregarComanda("60");
    // A change between the two loads shows that the second one refreshes the existing line instead
    // of skipping it.
    banco().Exec("update pre1 set qtde=2 where item=?", {pizza});
    abas_.CarregarComanda("60");

    // The earlier sale line plus two tab items; a reload that appended would give 5 lines.
    EXPECT_EQ(lineCount(), 3);
    EXPECT_EQ(contarLocal("select count(distinct item_na_venda) from vendanfce"), 3);
    const int linha = linhasPorItem().value(pizza);
    EXPECT_EQ(linha, 2);
    EXPECT_DOUBLE_EQ(line(linha, "qtde").toDouble(), 2);
    // Both add-ons once; without replacement the second load would leave 4.
    EXPECT_EQ(contarLocal("select count(*) from vendanfce2"), 2);
    EXPECT_EQ(contarLocal("select count(*) from vendanfce2 where item=?", {linha}), 2);
}

// Follows one order through loading by mark, loading for editing and clearing, then loads a
// pre-sale while open and again once closed. The sale tables are emptied between the stages, so
// each check sees only the lines of its own load.
TEST_P(TabLoading, OrdersAndPreSales)
{
    registro(70, 3, "5720000000316");
    const int bolo = itemPre(70, SaleCatalogue::kArroz, 1, 50);
    const int vela = itemPre(70, SaleCatalogue::kArroz, 1, 5);
    banco().Exec("insert into pre11 (numero,item,terminal) values (70,?,'CAIXA01')", {vela});
    banco().Exec("insert into pre8 (numero,entrega_endereco,entrega_complemento,entrega_taxa_entrega) values "
                 "(70,'RUA A','BLOCO C APTO 1204 FUNDOS',8)");
    banco().Exec("insert into pre2 (numero,valor_entrada,estornado) values (70,20,true)");

    abas_.CarregarPedido("70", false);
    EXPECT_EQ(linhasPorItem().keys(), QList<int>{vela}); // the mark chooses
    // A reference into the state, not a copy: the checks after LimparPedidoCarregado read the
    // cleared values through it.
    const TPedido& p = state_.pedido_geral_sistema;
    EXPECT_TRUE(p.carregada);
    EXPECT_FALSE(p.edicao);
    EXPECT_FALSE(p.tem_adiantamento); // its only advance was reversed
    EXPECT_EQ(p.entrega_complemento, "BLOCO C APTO 1204 FUNDOS");
    EXPECT_DOUBLE_EQ(p.entrega_taxa_entrega.toDouble(), 8);
    EXPECT_EQ(line(linhasPorItem().value(vela), "impressora").toInt(), 3);

    // Editing loads every active item, whatever is marked.
    EsvaziaTabelasVenda();
    // This advance is not reversed, so the order now counts as having one, although the reversed
    // 20 is still stored.
    banco().Exec("insert into pre2 (numero,valor_entrada) values (70,10)");
    abas_.CarregarPedido("70", true);
    EXPECT_EQ(linhasPorItem().keys(), (QList<int>{bolo, vela}));
    EXPECT_TRUE(state_.pedido_geral_sistema.edicao);
    EXPECT_TRUE(state_.pedido_geral_sistema.tem_adiantamento);

    // Clearing sets the delivery date to the day before the current one: with the clock at 5 March
    // it becomes 4 March. The override lasts to the end of the test.
    ClockOverride relogio(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
    abas_.LimparPedidoCarregado();
    EXPECT_FALSE(p.carregada);
    EXPECT_EQ(FromModelDate(p.data_entrega).date(), QDate(2026, 3, 4));
    EXPECT_EQ(p.entrega_complemento, "");

    // A pre-sale's lines carry the unit price and the product's cost.
    EsvaziaTabelasVenda();
    registro(71, 1, "5710000000072");
    const int item = itemPre(71, SaleCatalogue::kArroz, 3, 10);
    abas_.CarregarPreVenda("71");
    const int linha = linhasPorItem().value(item);
    // The price of one unit, not the 30 of the three sold.
    EXPECT_DOUBLE_EQ(line(linha, "valor_original").toDouble(), 10);
    EXPECT_DOUBLE_EQ(line(linha, "custo").toDouble(), 5);
    EXPECT_TRUE(state_.prevenda_geral_sistema.carregada);

    // A closed record loads nothing.
    EsvaziaTabelasVenda();
    banco().Exec("update pre set status=false where numero=71");
    // The earlier load left carregada true; it is reset first so that the last check can tell
    // whether the closed record was loaded.
    abas_.LimparPreVendaCarregada();
    abas_.CarregarPreVenda("71");
    EXPECT_EQ(lineCount(), 0);
    EXPECT_FALSE(state_.prevenda_geral_sistema.carregada);
}

// Redoing a closed order: a new sale with its items not deleted and their
// add-ons, and no link back to the order.
TEST_P(TabLoading, RedoingAClosedOrder)
{
    registro(80, 3, "5720000000316", false);
    // Status 2 is paid. Plain loading skips such an item, but redoing takes it; the item with
    // status 1 below stays out here too.
    const int pago = itemPre(80, SaleCatalogue::kPizza, 1, 30, 2);
    complementoPre(80, pago, "BORDA", 2.5);
    itemPre(80, SaleCatalogue::kArroz, 1, 7, 1);
    banco().Exec("insert into pre8 (numero,entrega_endereco,entrega_taxa_entrega) values (80,'RUA B',6)");
    banco().Exec("insert into pre2 (numero,valor_entrada) values (80,10)");

    RefazerPedido("80");

    EXPECT_EQ(lineCount(), 1);
    EXPECT_EQ(
        contarLocal("select count(*) from vendanfce where PRE_Numero is null and codigo=?", {SaleCatalogue::kPizza}),
        1);
    EXPECT_EQ(contarLocal("select count(*) from vendanfce2 where descricao='BORDA'"), 1);
    const TPedido& p = state_.pedido_geral_sistema;
    // The delivery address is carried over, yet the order does not count as loaded and its advance
    // of 10 is not taken along.
    EXPECT_FALSE(p.carregada);
    EXPECT_EQ(p.entrega_endereco, "RUA B");
    EXPECT_FALSE(p.tem_adiantamento);
}

// The recording marks the loaded items paid and closes the tab and its
// table; an item changed elsewhere after loading refuses the whole recording
// before anything is charged or written.
TEST_P(TabLoading, RecordingPaysWhatIsStillActive)
{
    // The table starts with status 2, so the 0 expected at the end can only come from the
    // recording.
    banco().Exec("insert into locais (local_mesa,status) values (5,2)");
    registro(90, 2, "5200000000900", true, "5");
    const int a = itemPre(90, SaleCatalogue::kArroz, 1, 10);
    const int b = itemPre(90, SaleCatalogue::kArroz, 1, 10);
    abas_.CarregarComanda("90");
    // Another workstation deletes one of them meanwhile.
    banco().Exec("update pre1 set Status_item=1 where item=?", {b});
    // Has to exist before the recording starts, because it answers the refusal message and keeps
    // its text for the checks below.
    DialogResponderScope dialogos;

    EXPECT_FALSE(gravarEmDinheiro());

    ASSERT_FALSE(dialogos.seen().empty());
    EXPECT_EQ(dialogos.seen().front().texts.value(0),
              QString::fromUtf8("Ítens da comanda/pré venda carregada foram pagos, "
                                "cancelados ou transferidos em outro terminal. "
                                "Carregue novamente !"));
    EXPECT_EQ(contar("select count(*) from cupom"), 0);
    // The receipt sequence has not moved either, so the refused attempt used up no number.
    EXPECT_EQ(contar("select CUPOM_Seq_Numero from sistema"), 0);
    // Item a was still active, but it is not marked paid: one inactive item stops the recording
    // for all of them.
    EXPECT_EQ(contar("select count(*) from pre1 where Status_item=2"), 0);
    EXPECT_EQ(ItensCarregadosInativos(), QStringList{QString("90/%1").arg(b)});

    // Loaded again, the active item alone is paid, and the tab closes.
    EsvaziaTabelasVenda();
    // The refused attempt had already called addPayment for 2 x 10 = 20. vendanfce1 is emptied
    // before gravarEmDinheiro adds a payment again, this time 10 for the remaining item.
    dblocal().Exec("delete from vendanfce1");
    abas_.CarregarComanda("90");
    ASSERT_TRUE(gravarEmDinheiro());
    EXPECT_EQ(contar("select Status_item from pre1 where item=?", {a}), 2);
    EXPECT_EQ(contar("select Status_item from pre1 where item=?", {b}), 1);
    // The deleted item keeps status 1 and does not hold the tab open; paying the last active item
    // is enough to close it.
    EXPECT_EQ(contar("select count(*) from pre where numero=90 and status=false"), 1);
    EXPECT_EQ(contar("select status from locais where local_mesa=5"), 0);
}

// TEST_P bodies run only through an instantiation; this one covers each test of the fixture,
// including ones added later.
QV_INSTANTIATE_BOTH_ENGINES(TabLoading);
