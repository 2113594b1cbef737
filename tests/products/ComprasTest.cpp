// Purchases without a window, on both engines: posting and reversal each in
// one transaction (a failure part-way and a second workstation change
// nothing), the payables they write and remove, the installments typed by
// hand, the price rules, the item editor's arithmetic and the express entry.
#include "core/Clock.h"
#include "core/DataSet.h"
#include "products/Compras.h"
#include "tests/products/CompraFixture.h"

#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using qvtest::SaleCatalogue;

using qvtest::kFornecedor;

// Adds to the purchase fixture a snapshot of the data as text and a failure injected in the
// database itself, so that the tests can compare before and after.
class Compras : public qvtest::ComprasEngines {
protected:
    // Stock, cost and price of every product, the items' entry stamps, the
    // payables and the headers: what a posting or reversal may touch.
    QString retrato()
    {
        // Two snapshots are compared as plain strings, so each query has a fixed order. The bar
        // after each value and the line break after each row keep 1 and 23 from looking like 12
        // and 3.
        QString s;
        const auto linhas = [&](const char* sql) {
            for (const Row& r : dm().dbdados.Select(QString::fromLatin1(sql)).rows) {
                for (int i = 0; i < r.size(); ++i)
                    s += r.value(i).toString() + u'|';
                s += u'\n';
            }
        };
        linhas("select codigo,qtde,custo,venda from produtos order by codigo");
        linhas("select numero,item,data_entrada,hora_entrada,estoque,compra_baixada from compra1 order by item");
        linhas("select codigo,descricao,valor,movimento from cp order by numero");
        linhas("select numero,status,data from compra order by numero");
        return s;
    }
    void falhaNoItem(int item)
    {
        // PostgreSQL wants a function for the trigger to call, while SQLite takes the body in the
        // trigger. Both fire when the given item is marked as entered, so the items before it have
        // been written by then. The item number is put into the text because the statement takes
        // no parameters.
        if (GetParam() == SqlEngine::PostgreSQL) {
            exec("create function falha_compra() returns trigger as $$ begin raise exception 'falha injetada'; end $$ "
                 "language plpgsql");
            exec(QStringLiteral("create trigger falha_compra before update on compra1 for each row when "
                                "(new.item=%1 and new.compra_baixada) execute function falha_compra()")
                     .arg(item));
        } else {
            exec(QStringLiteral("create trigger falha_compra before update on compra1 when new.item=%1 and "
                                "new.compra_baixada begin select raise(abort, 'falha injetada'); end")
                     .arg(item));
        }
    }
};

TEST_P(Compras, PostingMovesStockCostsAndPricesAndWritesThePayables)
{
    // A fixed clock lets the entry date and time be compared exactly.
    ClockOverride relogio(QDateTime(QDate(2025, 3, 10), QTime(9, 30, 15)));
    compra(1);
    item(1, 1, SaleCatalogue::kArroz, 10, 0, 0); // no cost, no price
    item(1, 2, SaleCatalogue::kQueijo, 3, 8, 25);
    item(1, 3, SaleCatalogue::kCaixa, 2, 60, 120); // a package of 12 rice
    // 77 is also the movement that compra() gives the header by default.
    parcela(1, "001", QDate(2025, 4, 1), 100, 77, 78);

    // The second argument chooses the direction: false posts the purchase, true reverses it.
    ASSERT_EQ(LancarCompra(1, false), ResultadoCompra::Feito);
    EXPECT_EQ(valor("select status from compra where numero=1").toString(), "B");
    // The header was written with 2 March; posting replaces that with the current day.
    EXPECT_EQ(valor("select data from compra where numero=1").toDate(), QDate(2025, 3, 10));
    // The package moves its contents; its own stock stays.
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "qtde"), 10 + 2 * 12);
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kCaixa, "qtde"), 0);
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kQueijo, "qtde"), 3);
    // Cost 0 and price 0 leave the product and the packages made of it alone.
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "custo"), 5);
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "venda"), 10);
    // These are the package's own figures from the third item, not twelve times those of the rice.
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kCaixa, "custo"), 60);
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kCaixa, "venda"), 120);
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kQueijo, "custo"), 8);
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kQueijo, "venda"), 25);
    const RowSet itens =
        dm().dbdados.Select("select item,data_entrada,hora_entrada,estoque,compra_baixada from compra1 order by item");
    ASSERT_EQ(itens.rows.size(), 3u);
    for (const Row& r : itens.rows) {
        EXPECT_EQ(r.value(1).toDate(), QDate(2025, 3, 10));
        EXPECT_EQ(r.value(2).toTime(), QTime(9, 30, 15));
        EXPECT_TRUE(r.value(4).toBool());
    }
    // This records the stock at the moment of entry. The package adds 24 units of rice afterwards,
    // yet the first item keeps 10.
    EXPECT_DOUBLE_EQ(itens.rows[0].value(3).toDouble(), 10); // stock after the first entry
    EXPECT_DOUBLE_EQ(itens.rows[1].value(3).toDouble(), 3);
    EXPECT_DOUBLE_EQ(itens.rows[2].value(3).toDouble(), 0); // the package's own stock

    const RowSet cp = dm().dbdados.Select("select codigo,nome,data,descricao,documento,vencimento,valor,movimento,"
                                          "movimentocaixa,baixado,tipo,grupo from cp");
    ASSERT_EQ(cp.rows.size(), 1u);
    const Row& t = cp.rows.front();
    EXPECT_EQ(t.value(0).toInt(), kFornecedor);
    EXPECT_EQ(t.value(1).toString(), "FORNECEDOR X");
    // The payable takes the purchase's date of issue, not the day of posting.
    EXPECT_EQ(t.value(2).toDate(), QDate(2025, 3, 1));
    EXPECT_EQ(t.value(3).toString(), "PARCELA DE COMPRA NF NR. 1234");
    EXPECT_EQ(t.value(4).toString(), "001");
    EXPECT_EQ(t.value(5).toDate(), QDate(2025, 4, 1));
    EXPECT_DOUBLE_EQ(t.value(6).toDouble(), 100);
    // The movement numbers come from the installment. The reversal later needs them to find this
    // row.
    EXPECT_DOUBLE_EQ(t.value(7).toDouble(), 77);
    EXPECT_DOUBLE_EQ(t.value(8).toDouble(), 78);
    EXPECT_FALSE(t.value(9).toBool());
    EXPECT_EQ(t.value(10).toInt(), 0);
    EXPECT_EQ(t.value(11).toString(), "COMPRAS");

    // A cost above 0 is rolled into the packages; no installments, no payables.
    compra(2);
    item(2, 4, SaleCatalogue::kArroz, 1, 6, 0);
    ASSERT_EQ(LancarCompra(2, false), ResultadoCompra::Feito);
    // Twelve units at the new cost of 6 make 72, in place of the 60 posted before. The sale price
    // of 0 leaves the prices as they are.
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kCaixa, "custo"), 72);
    // The one payable is still that of the first purchase.
    EXPECT_EQ(valor("select count(*) from cp").toInt(), 1);

    // An open purchase one of whose items is in stock already (4 cheese
    // entered at the counter): posting it moves only the 2 not yet in,
    // 3 + 2 = 5.
    compra(3);
    item(3, 5, SaleCatalogue::kQueijo, 4, 8, 0);
    item(3, 6, SaleCatalogue::kQueijo, 2, 8, 0);
    exec("update compra1 set compra_baixada=true where item=5");
    ASSERT_EQ(LancarCompra(3, false), ResultadoCompra::Feito);
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kQueijo, "qtde"), 5);
}

TEST_P(Compras, PostingIsRefusedWithAnItemWithoutProductAndChangesNothing)
{
    // An item can lack its product in two ways, with code 0 or with null, and both must be
    // refused.
    for (const QVariant& codigo : {QVariant(0), QVariant()}) {
        // The second round uses the number 1 again, so the rows of the first have to go.
        exec("delete from compra");
        exec("delete from compra1");
        compra(1);
        // The first item is valid on purpose: the snapshot shows that it was not posted before the
        // second was found wanting.
        item(1, 1, SaleCatalogue::kArroz, 10, 6, 12);
        item(1, 2, codigo, 1, 1, 2);
        const QString antes = retrato();
        EXPECT_FALSE(CompraAssociada(1));
        EXPECT_EQ(LancarCompra(1, false), ResultadoCompra::FaltaAssociar);
        EXPECT_EQ(MensagemCompra(ResultadoCompra::FaltaAssociar),
                  "Falta definir ítes da compra para o cadastro de produtos !");
        EXPECT_EQ(retrato(), antes);
    }
}

TEST_P(Compras, AFailureAtTheThirdItemLeavesEverythingAsItWas)
{
    compra(1);
    item(1, 1, SaleCatalogue::kArroz, 10, 6, 12);
    item(1, 2, SaleCatalogue::kQueijo, 3, 8, 25);
    item(1, 3, SaleCatalogue::kCaixa, 2, 60, 120);
    parcela(1, "001", QDate(2025, 4, 1), 100, 77, 78);
    // The trigger watches updates, so the rows above could be inserted freely. Items 1 and 2 are
    // posted before the third fails, which gives the rollback something to undo.
    falhaNoItem(3);
    const QString antes = retrato();
    EXPECT_ANY_THROW(LancarCompra(1, false));
    // The error reaches the caller with the transaction already closed; left open, it would
    // swallow the work that follows on this connection.
    EXPECT_FALSE(dm().dbdados.InTransaction());
    EXPECT_EQ(retrato(), antes);

    // The reversal as well: posted cleanly, then failing on its way back.
    exec("drop trigger falha_compra" + QString(GetParam() == SqlEngine::PostgreSQL ? " on compra1" : ""));
    // The reversal needs a posted purchase, and this works now that the first trigger is gone.
    ASSERT_EQ(LancarCompra(1, false), ResultadoCompra::Feito);
    // Dropping the trigger left the PostgreSQL function in place, so it is used again here. This
    // trigger fires when the reversal deletes the payable.
    if (GetParam() == SqlEngine::PostgreSQL)
        exec("create trigger falha_estorno before delete on cp for each row execute function falha_compra()");
    else
        exec("create trigger falha_estorno before delete on cp begin select raise(abort, 'falha injetada'); end");
    // Now the posted state is the one to return to, so a second snapshot is taken.
    const QString lancada = retrato();
    EXPECT_ANY_THROW(LancarCompra(1, true));
    EXPECT_EQ(retrato(), lancada);
}

TEST_P(Compras, TwoWorkstationsPostingTheSamePurchaseMoveTheStockOnce)
{
    compra(1);
    item(1, 1, SaleCatalogue::kArroz, 10, 6, 12);
    parcela(1, "001", QDate(2025, 4, 1), 100, 77, 78);

    // The other workstation claims the purchase and holds its transaction
    // open while this one posts: this one waits for it, then finds it posted.
    std::promise<void> reivindicada;
    // Two signals fix the order: reivindicada says that the other side holds the purchase, liberar
    // lets it commit.
    std::promise<void> liberar;
    // Copied before the thread starts, so the thread does not have to touch the shared data
    // module.
    const DatabaseParams params = dm().dbdados.params();
    std::thread outra([&] {
        // A transaction belongs to a connection, so the second workstation needs one of its own,
        // under another name.
        Database db(QStringLiteral("outra_estacao"));
        db.Open(params);
        db.StartTransaction();
        // The condition on the status makes this a claim: of two such updates, just one finds the
        // row still open.
        db.Exec("update compra set status='B' where numero=1 and status='A'");
        // Signalled after the update and before the commit, so the claim is pending when the main
        // thread goes on.
        reivindicada.set_value();
        liberar.get_future().wait();
        db.Commit();
        db.Close();
    });
    reivindicada.get_future().wait();
    // The main thread will be blocked inside LancarCompra, so a third thread has to release the
    // other one. The 200 ms give the posting time to run into the claim.
    std::thread soltar([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        liberar.set_value();
    });
    const ResultadoCompra r = LancarCompra(1, false);
    // Both threads use local variables of this test and must end before it does; a std::thread
    // destroyed without a join ends the program.
    soltar.join();
    outra.join();
    EXPECT_EQ(r, ResultadoCompra::JaLancada);
    // The other side changed the status and nothing else. Stock still at 0 and no payable
    // therefore show that this side wrote nothing either.
    EXPECT_EQ(prod(SaleCatalogue::kArroz, "qtde"), 0);
    EXPECT_EQ(valor("select count(*) from cp").toInt(), 0);

    // Posted here, a second posting is refused the same way.
    exec("update compra set status='A' where numero=1");
    // With the status set back to open by hand, the same call goes through: the refusal depended
    // on the status.
    ASSERT_EQ(LancarCompra(1, false), ResultadoCompra::Feito);
    EXPECT_EQ(LancarCompra(1, false), ResultadoCompra::JaLancada);
    EXPECT_EQ(MensagemCompra(ResultadoCompra::JaLancada), "A compra selecionada já foi lançada !");
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "qtde"), 10);
    EXPECT_EQ(valor("select count(*) from cp").toInt(), 1);
}

TEST_P(Compras, ReversalTakesTheStockBackAndRemovesThePayables)
{
    compra(1);
    item(1, 1, SaleCatalogue::kArroz, 10, 6, 12);
    // The package brings 12 units of rice, so the posting adds 10 + 12 = 22.
    item(1, 2, SaleCatalogue::kCaixa, 1, 60, 120);
    parcela(1, "001", QDate(2025, 4, 1), 60, 77, 78);
    parcela(1, "002", QDate(2025, 5, 1), 40, 77, 79);
    // A payable of another posting, and one of no posting at all.
    exec("insert into cp (codigo,nome,valor,movimento,baixado) values (1,'OUTRO',5,90,false),(1,'SEM',6,0,false)");
    ASSERT_EQ(LancarCompra(1, false), ResultadoCompra::Feito);
    // Two installments of this purchase and the two foreign payables.
    ASSERT_EQ(valor("select count(*) from cp").toInt(), 4);

    ASSERT_EQ(LancarCompra(1, true), ResultadoCompra::Feito);
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "qtde"), 0);
    EXPECT_EQ(valor("select status from compra where numero=1").toString(), "A");
    // Reversal empties the date rather than restoring the one the header had before the posting.
    EXPECT_TRUE(valor("select data from compra where numero=1").isNull());
    EXPECT_EQ(valor("select count(*) from compra1 where data_entrada is not null or compra_baixada=true").toInt(), 0);
    // The two foreign payables are left. The one with movement 0 shows that a row without a
    // posting is not swept away with the rest.
    EXPECT_EQ(valor("select count(*) from cp").toInt(), 2);
    // Costs and prices written by the posting stay.
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "custo"), 6);
    // A second reversal stops at the status, so the stock cannot be taken back twice.
    EXPECT_EQ(LancarCompra(1, true), ResultadoCompra::JaEstornada);

    // Posted again: nothing doubles.
    ASSERT_EQ(LancarCompra(1, false), ResultadoCompra::Feito);
    // 22 and not 44, and below two payables and not four: the reversal cleared the marks that
    // decide whether an item still has to enter.
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "qtde"), 22);
    EXPECT_EQ(valor("select count(*) from cp where movimento=77").toInt(), 2);
}

TEST_P(Compras, ReversalRefusals)
{
    // A header with no items is enough, since an express purchase is refused whatever it holds.
    compra(1, "B", 77, true);
    EXPECT_EQ(LancarCompra(1, true), ResultadoCompra::Expressa);
    EXPECT_EQ(MensagemCompra(ResultadoCompra::Expressa), "A compra selecionada é expressa e não pode ser estornada !");

    compra(2);
    item(2, 1, SaleCatalogue::kArroz, 10, 6, 12);
    // The installment carries 88 while the header has 77. The payable gets 88, and the reversal
    // still has to find it, so looking by the header's number alone would miss it.
    parcela(2, "001", QDate(2025, 4, 1), 60, 88, 89);
    ASSERT_EQ(LancarCompra(2, false), ResultadoCompra::Feito);
    // Stands in for a payment made in the payables screen: the row is marked as settled and gets
    // another cash movement.
    exec("update cp set baixado=true,movimentocaixa=95 where movimento=88");
    const QString antes = retrato();
    EXPECT_EQ(LancarCompra(2, true), ResultadoCompra::ParcelasQuitadas);
    EXPECT_EQ(MensagemCompra(ResultadoCompra::ParcelasQuitadas),
              "Existem parcelas desta compra quitadas. Estorne a quitação no Contas a Pagar antes de estornar a "
              "compra !");
    EXPECT_EQ(retrato(), antes);
}

TEST_P(Compras, HandTypedInstallmentsAreStampedAndLeaveWithTheReversal)
{
    compra(1);
    item(1, 1, SaleCatalogue::kArroz, 10, 6, 12);
    // The cash movements of new installments are drawn from this counter, so the next ones are 501
    // and 502.
    setSistema("movimento", 500);
    // The header was written by SQL, so the table is closed and opened again to read it, filtered
    // to purchase 1.
    DataSet& cursor = tblcompra();
    cursor.SetFilter(QStringLiteral("numero=1"));
    cursor.SetFiltered(true);
    cursor.Close();
    cursor.Open();
    DataSet& d = tblcompra2();
    d.Close();
    d.Open();

    // Each of these breaks one rule: value zero, value below zero, no document, no due date.
    for (const ParcelaCompra& ruim : {ParcelaCompra{"001", QDate(2025, 4, 1), Currency()},
                                      ParcelaCompra{"001", QDate(2025, 4, 1), Currency::fromInt(-5)},
                                      ParcelaCompra{"", QDate(2025, 4, 1), Currency::fromInt(10)},
                                      ParcelaCompra{"001", QDate(), Currency::fromInt(10)}})
        EXPECT_FALSE(GravarParcelaCompra(d, 1, true, ruim));
    // A refusal leaves no half-written row behind.
    EXPECT_EQ(valor("select count(*) from compra2").toInt(), 0);

    // true adds a new installment; false, further down, changes the current one.
    ASSERT_TRUE(GravarParcelaCompra(d, 1, true, {"001", QDate(2025, 4, 1), Currency::fromInt(30)}));
    ASSERT_TRUE(GravarParcelaCompra(d, 1, true, {"002", QDate(2025, 5, 1), Currency::fromInt(70)}));
    const RowSet p = dm().dbdados.Select("select dup,movimento,movimentocaixa from compra2 order by dup");
    ASSERT_EQ(p.rows.size(), 2u);
    // The movement is taken from the header and shared by its installments, while the cash
    // movement differs for each.
    EXPECT_DOUBLE_EQ(p.rows[0].value(1).toDouble(), 77);
    EXPECT_DOUBLE_EQ(p.rows[0].value(2).toDouble(), 501);
    EXPECT_DOUBLE_EQ(p.rows[1].value(2).toDouble(), 502);
    // Changed: the numbers stay.
    ASSERT_TRUE(d.Locate(QStringLiteral("dup"), QStringLiteral("001")));
    // Changing acts on the record the table stands on, hence the search before it. The document,
    // the date and the value change here.
    ASSERT_TRUE(GravarParcelaCompra(d, 1, false, {"001A", QDate(2025, 4, 2), Currency::fromInt(35)}));
    EXPECT_DOUBLE_EQ(valor("select movimentocaixa from compra2 where dup='001A'").toDouble(), 501);

    ASSERT_EQ(LancarCompra(1, false), ResultadoCompra::Feito);
    // Hand-typed installments give payables under the header's movement, which is how the reversal
    // below finds and removes them.
    EXPECT_EQ(valor("select count(*) from cp where movimento=77").toInt(), 2);
    ASSERT_EQ(LancarCompra(1, true), ResultadoCompra::Feito);
    EXPECT_EQ(valor("select count(*) from cp").toInt(), 0);

    // Every installment deleted: the posting writes no payable.
    exec("delete from compra2");
    // Without installments the posting still succeeds; they are not required.
    ASSERT_EQ(LancarCompra(1, false), ResultadoCompra::Feito);
    EXPECT_EQ(valor("select count(*) from cp").toInt(), 0);
}

TEST_P(Compras, DeletingAnOpenPurchaseTakesItsItemsAndInstallments)
{
    compra(1);
    item(1, 1, SaleCatalogue::kArroz, 10, 6, 12);
    parcela(1, "001", QDate(2025, 4, 1), 60, 77, 78);
    compra(2, "B");
    item(2, 2, SaleCatalogue::kArroz, 1, 6, 12);
    // A posted purchase has to be reversed before it can be deleted, otherwise its stock would
    // stay without a source.
    EXPECT_EQ(ApagarCompra(2), ResultadoCompra::JaLancada);
    ASSERT_EQ(ApagarCompra(1), ResultadoCompra::Feito);
    EXPECT_EQ(valor("select count(*) from compra").toInt(), 1);
    // What remains is the item of purchase 2, so the deletion went by the purchase number.
    EXPECT_EQ(valor("select count(*) from compra1").toInt(), 1);
    EXPECT_EQ(valor("select count(*) from compra2").toInt(), 0);
}

TEST_P(Compras, PriceRulesOfTheMarginDialog)
{
    // Items: a priced product with cost 5 (margin 100 %), one without price,
    // one priced with no registered cost, and an item without product.
    exec("update produtos set custo=0 where codigo=?", {SaleCatalogue::kQueijo});
    // One expected price for each kind of product under a rule; -1 stands for the 99 that the item
    // was written with.
    struct Caso {
        RegraMargem regra;
        double arroz, semPreco, queijo; // expected vl_venda (-1: untouched)
    };
    // The fixed margin is 50 %. It turns the costs 4, 4/3 and 2 into 6, 2 and 3. The rice is
    // registered at cost 5 and price 10, a margin of 100 %, so its cost of 4 becomes 8. The cheese
    // has no registered cost to take a margin from and falls back to the fixed one, or is left
    // alone when the rule has no fallback.
    const Caso casos[] = {
        {RegraMargem::FixaParaTodos, 6.0, 2.0, 3.0},
        {RegraMargem::CadastroSoComPreco, 8.0, -1, -1},
        {RegraMargem::CadastroOuFixa, 8.0, 2.0, 3.0},
        {RegraMargem::FixaSoSemPreco, -1, 2.0, -1},
    };
    for (const Caso& c : casos) {
        exec("delete from compra1");
        // The number follows the rule, so each round has a purchase of its own although the
        // headers are not deleted.
        compra(static_cast<int>(c.regra) + 1);
        const int n = static_cast<int>(c.regra) + 1;
        item(n, 1, SaleCatalogue::kArroz, 1, 4, 99);
        item(n, 2, SaleCatalogue::kSemPreco, 1, 4.0 / 3, 99);
        item(n, 3, SaleCatalogue::kQueijo, 1, 2, 99);
        // Without a product there is nothing to apply a margin to, and this item keeps 99 under
        // each of the four rules.
        item(n, 4, 0, 1, 1, 99);
        AjustarPrecosCompra(n, c.regra, 50);
        const auto venda = [&](int i) { return valor("select vl_venda from compra1 where item=?", {i}).toDouble(); };
        const auto esperado = [](double v) { return v < 0 ? 99.0 : v; };
        SCOPED_TRACE(static_cast<int>(c.regra));
        EXPECT_DOUBLE_EQ(venda(1), esperado(c.arroz));
        // 4/3 has no exact binary value, so this one is compared with a tolerance.
        EXPECT_NEAR(venda(2), esperado(c.semPreco), 1e-9);
        EXPECT_DOUBLE_EQ(venda(3), esperado(c.queijo));
        EXPECT_DOUBLE_EQ(venda(4), 99);
    }
}

TEST(CompraItem, TheEditorSpreadsTheItemOverTheStockQuantity)
{
    ValoresItemCompra v;
    // Two commercial units at 10 each, for example two boxes that hold 24 stock units between
    // them.
    v.qCom = 2;
    v.vUnCom = 10;
    EXPECT_DOUBLE_EQ(v.custoComercialFinal(), 10);
    EXPECT_NEAR(v.custoUnitario(24), 20.0 / 24, 1e-12);
    // Charges are for the whole item: spread over the stock units.
    v.vFrete = 4;
    v.vIPI = 3;
    v.vICMSST = 2;
    v.vDesc = 1;
    // Freight 4, IPI 3 and ICMS-ST 2 less the discount of 1 add 8 to the 20. The 28 are then
    // divided by 2 commercial units, or by 24 stock units.
    EXPECT_DOUBLE_EQ(v.custoComercialFinal(), 14);
    EXPECT_DOUBLE_EQ(v.custoUnitario(24), 28.0 / 24);
    // A cost of zero or less gives a margin of 0 instead of a division by zero or a meaningless
    // sign.
    EXPECT_DOUBLE_EQ(MargemSobreCusto(0, 10), 0);
    EXPECT_DOUBLE_EQ(MargemSobreCusto(-1, 10), 0);
    // The margin is measured on the cost, (10 - 8) / 8 = 25 %, and not on the price, which would
    // give 20 %.
    EXPECT_DOUBLE_EQ(MargemSobreCusto(8, 10), 25);
}

TEST_P(Compras, ThePricePanelRefusesAPriceNotAboveTheCost)
{
    // The price comes before the cost in the arguments. A price equal to the cost is refused as
    // well, so one cent above it is the first that passes.
    EXPECT_FALSE(GravarPrecoProduto(SaleCatalogue::kArroz, 6, 6));
    EXPECT_FALSE(GravarPrecoProduto(SaleCatalogue::kArroz, 5, 6));
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "venda"), 10);
    EXPECT_TRUE(GravarPrecoProduto(SaleCatalogue::kArroz, 6.01, 6));
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "venda"), 6.01);
}

TEST_P(Compras, ExpressItemsPostOneByOne)
{
    ClockOverride relogio(QDateTime(QDate(2025, 6, 2), QTime(8, 0)));
    // The apostrophe would end a quoted SQL text early, so this document number shows that it is
    // stored and found again unharmed.
    const QString documento = QStringLiteral("12'34");
    // An unknown supplier code is registered to be completed.
    ItemExpresso i{99, documento, SaleCatalogue::kArroz, 2, 7, 14, 3};
    const int n = LancarItemExpresso(i);
    // 0 is the answer for nothing written; otherwise it is the number of the purchase.
    ASSERT_NE(n, 0);
    EXPECT_EQ(valor("select nome from cliente where codigo=99").toString(), "NAO DEFINIDO - ALTERAR");
    const RowSet c = dm().dbdados.Select(
        "select status,emissao,data,documento,CODIGO_OPERADOR,codigo_func,Compra_expressa from compra where numero=?",
        {n});
    ASSERT_EQ(c.rows.size(), 1u);
    // There is no open stage: the purchase is posted as soon as its first item is in.
    EXPECT_EQ(c.rows[0].value(0).toString(), "B");
    EXPECT_EQ(c.rows[0].value(1).toDate(), QDate(2025, 6, 2));
    EXPECT_EQ(c.rows[0].value(3).toString(), documento);
    EXPECT_EQ(c.rows[0].value(4).toInt(), 3);
    EXPECT_TRUE(c.rows[0].value(6).toBool());
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "qtde"), 2);
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "custo"), 7);
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "venda"), 14);
    // The package made of rice takes the new unit cost.
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kCaixa, "custo"), 84);

    // The same supplier and document: the same purchase. A package raises
    // its contents and takes the cost and price itself.
    ItemExpresso caixa{99, documento, SaleCatalogue::kCaixa, 2, 80, 150, 3};
    EXPECT_EQ(LancarItemExpresso(caixa), n);
    // The 2 units from before and two packages of 12.
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "qtde"), 2 + 24);
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kCaixa, "qtde"), 0);
    // The cost typed for the package wins over the 84 worked out from its contents.
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kCaixa, "custo"), 80);
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kCaixa, "venda"), 150);
    // A kit raises its own stock.
    ItemExpresso cesta{99, documento, SaleCatalogue::kCesta, 1, 20, 36, 3};
    EXPECT_EQ(LancarItemExpresso(cesta), n);
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kCesta, "qtde"), 1);
    // The rice stays at 26, so the kit's components do not move, unlike the contents of a package.
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "qtde"), 26);
    EXPECT_EQ(valor("select count(*) from compra1 where numero=? and compra_baixada=true and Compra_expressa=true", {n})
                  .toInt(),
              3);

    // 2 * 7 + 2 * 80 + 1 * 20 = 194, kept up to date as the items enter.
    EXPECT_DOUBLE_EQ(valor("select ICMS_VlNF from compra where numero=?", {n}).toDouble(), 194);
    // The stored total is wiped so that the check further down proves it was written anew by the
    // totalling.
    exec("update compra set ICMS_VlNF=0");
    const TotaisCompraExpressa t = TotalizarCompraExpressa(n);
    EXPECT_DOUBLE_EQ(t.custo.toDouble(), 14 + 160 + 20);
    EXPECT_DOUBLE_EQ(t.venda.toDouble(), 28 + 300 + 36);
    EXPECT_DOUBLE_EQ(valor("select ICMS_VlNF from compra where numero=?", {n}).toDouble(), 194);

    // Deleting the rice item returns its stock; cost and price stay.
    const int itemArroz = valor("select item from compra1 where numero=? and codigo=?", {n, 1}).toInt();
    EXPECT_TRUE(ApagarItemExpresso(n, itemArroz));
    // The second call finds no such item and takes no stock back again.
    EXPECT_FALSE(ApagarItemExpresso(n, itemArroz));
    // 26 less the 2 units of the deleted item; the 24 from the packages remain.
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "qtde"), 24);
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "custo"), 7);
    // The purchase total follows the deletion: 194 - 14.
    EXPECT_DOUBLE_EQ(valor("select ICMS_VlNF from compra where numero=?", {n}).toDouble(), 180);
    EXPECT_EQ(UltimaCompraDoProduto(SaleCatalogue::kCaixa).custo, 80);
    // A product never bought is reported through existe, so a cost of 0 need not be read as a
    // missing purchase.
    EXPECT_FALSE(UltimaCompraDoProduto(SaleCatalogue::kQueijo).existe);

    // A deleted product writes nothing.
    exec("update produtos set apagado=true where codigo=?", {SaleCatalogue::kQueijo});
    EXPECT_EQ(LancarItemExpresso({99, documento, SaleCatalogue::kQueijo, 1, 1, 2, 3}), 0);
    // The package and the kit are left, and the refused item added no row.
    EXPECT_EQ(valor("select count(*) from compra1").toInt(), 2);
}

QV_INSTANTIATE_BOTH_ENGINES(Compras);

} // namespace
