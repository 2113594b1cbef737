// "Produtos comprados" and "Rel. p/comprar" on both engines: the
// written-off purchases of a period summed per product with the tab's
// total, and the purchase suggestion with its group list.
#include "cash/ProdutosComprados.h"
#include "cash/SugestaoCompra.h"
#include "cash/ui/AbaComprados.h"
#include "cash/ui/AbaComprar.h"
#include "cash/ui/uresumocaixa.h"
#include "core/DataSet.h"
#include "tests/cash/AnalisesFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ComprasTest : public qvtest::AnalisesEngines {
protected:
    // Of the six purchase lines only three count in March: 10 at 2.5 and 0.125 at 3.333 of product
    // 20, and 1 at 4 of product 99. Each of the others breaks one condition.
    void SetUp() override
    {
        AnalisesEngines::SetUp();
        if (!dbs_)
            return;
        produto(20, "ARROZ");
        compraCabecalho(1, "2024-03-05", "12345678000195");
        compra(20, "2024-03-05", "08:00:00", 10, 2.5, 1);
        compra(99, "2024-03-06", "08:00:00", 1, 4, 1); // a product no longer registered
        compra(20, "2024-03-07", "08:00:00", 50, 1, 1, false); // not written off
        compraCabecalho(2, "2024-03-20", "12345678000195");
        // The cost of this line is 0.416625, with more decimals than money shows, so rounding at
        // any step would be noticed.
        compra(20, "2024-03-20", "08:00:00", 0.125, 3.333, 2);
        compraCabecalho(3, "2024-03-21", "12345678000195");
        // Replaces the status that compraCabecalho wrote. The line below is itself marked written
        // off, so only the header keeps it out.
        exec("update compra set status='A' where numero=3"); // still open
        compra(20, "2024-03-21", "08:00:00", 7, 1, 3);
        // Belongs to purchase 2, whose header is dated in March; the line's own date is what
        // leaves it out.
        compra(20, "2024-04-01", "08:00:00", 7, 1, 2); // another month
    }
};

TEST_P(ComprasTest, WrittenOffPurchasesSumPerProduct)
{
    // Returns the cost of the whole period and leaves one row per product in movprod1, which is
    // read next.
    const double custo = ProcessarProdutosComprados(banco(), dblocal(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_DOUBLE_EQ(custo, 25 + 4 + 0.125 * 3.333);
    const RowSet r = dblocal().Select("select codigo,qtde,custo,descricao from movprod1 order by codigo");
    // Stops here on a wrong count, because the checks below index both rows.
    ASSERT_EQ(r.rows.size(), 2u);
    // 10 + 0.125. The cost column in the next check is the sum of quantity × unit cost, not a unit
    // price.
    EXPECT_DOUBLE_EQ(r.rows[0].at(1).toDouble(), 10.125);
    EXPECT_DOUBLE_EQ(r.rows[0].at(2).toDouble(), 25 + 0.125 * 3.333); // full precision
    EXPECT_EQ(r.rows[0].at(3).toString(), "ARROZ");
    EXPECT_EQ(r.rows[1].at(3).toString(), "* * * >> CADASTRO EXCLUIDO << * * *");
}

TEST_P(ComprasTest, TheTabShowsTheTotalAndHidesItsResultsWhenShownAgain)
{
    Tfrmresumocaixa f;
    f.FormActivate();
    AbaComprados& a = *f.comprados;
    f.pgc->setCurrentWidget(&a);
    a.edtdticompras->setText("01/03/2024");
    a.edtdtfcompras->setText("31/03/2024");
    // Enter in the end date runs the search, so no button is clicked.
    QTest::keyClick(a.edtdtfcompras, Qt::Key_Return);
    ASSERT_TRUE(a.pncompras->isVisibleTo(&f));
    EXPECT_EQ(a.tblmovprod1().RecordCount(), 2);
    // 25 + 4 + 0.416625 is 29.416625; only the displayed text is rounded to cents.
    EXPECT_EQ(a.edtcustocompra->text(), "29,42");
    // Leaving the tab and coming back hides the earlier results until the search runs again.
    f.pgc->setCurrentIndex(0);
    f.pgc->setCurrentWidget(&a);
    EXPECT_FALSE(a.pncompras->isVisibleTo(&f));

    // A period without purchases has to clear the rows and the total of the previous run.
    a.edtdticompras->setText("01/02/2024");
    a.edtdtfcompras->setText("29/02/2024");
    a.processar();
    EXPECT_EQ(a.tblmovprod1().RecordCount(), 0);
    EXPECT_EQ(a.edtcustocompra->text(), "0,00");
}

QV_INSTANTIATE_BOTH_ENGINES(ComprasTest);

// May 2024: soap (group "A") sold, a sponge (group "A") only transferred,
// a detergent (group "a") only bought, the last time from a supplier no
// longer registered.
class SugestaoTest : public qvtest::AnalisesEngines {
protected:
    void SetUp() override
    {
        AnalisesEngines::SetUp();
        if (!dbs_)
            return;
        produto(50, "SABAO");
        produto(51, "DETERGENTE");
        produto(52, "ESPONJA");
        // The two groups differ only in case and are kept apart by the checks on the group list.
        exec("update produtos set linha='A' where codigo in (50,52)");
        exec("update produtos set linha='a' where codigo=51");
        vendaDe(7001, "2024-05-02", 50, 3, 10);
        vendaDe(7002, "2024-05-02", 50, 100, 10, 0, false, true); // reversed
        vendaDe(7003, "2024-05-02", 99, 1, 10); // a product no longer registered
        exec("insert into transf (numero, data) values (1, '2024-05-03')");
        exec("insert into transf1 (numero, codigo, qtde, linha) values (1, 52, 5, 'A')");
        exec("insert into cliente (codigo, nome) values (30, 'DISTRIBUIDORA X')");
        compraCabecalho(1, "2024-05-04", "");
        compraCabecalho(2, "2024-05-06", "");
        exec("update compra set CODIGO_FORNECEDOR=30 where numero=1");
        // No client 31 is registered, so the most recent purchase of product 51 has a supplier
        // without a name.
        exec("update compra set CODIGO_FORNECEDOR=31 where numero=2");
        // Together 15 units for 10 × 2 + 5 × 4 = 40, an average of 2.67 each. The second line is
        // the later one, so 5 at 4 is what the last-purchase columns show.
        compra(51, "2024-05-04", "08:00:00", 10, 2, 1);
        compra(51, "2024-05-06", "08:00:00", 5, 4, 2);
    }
    // Runs the suggestion over days of May 2024, both ends included, and returns the number of
    // products listed. An empty `grupos` takes every group. The other dates stay fixed, so the
    // result does not depend on the day the test runs.
    int sugestao(int dia, int ultimoDia, int dias, QStringList grupos = {})
    {
        return ProcessarSugestaoCompra(
            banco(), dblocal(), {QDate(2024, 5, dia), QDate(2024, 5, ultimoDia), grupos, dias, QDate(2024, 7, 15)});
    }
    // Joins the columns of a product's row with spaces and writes null as "-", which keeps an
    // empty column distinct from 0.
    QString linha(int codigo, const char* colunas)
    {
        const RowSet r = dblocal().Select(
            QStringLiteral("select %1 from comprar where codigo=?").arg(QLatin1String(colunas)), {codigo});
        // Anything but exactly one row becomes text such as "0 rows", so a missing or repeated
        // product shows in the failed comparison.
        if (r.rows.size() != 1)
            return QStringLiteral("%1 rows").arg(r.rows.size());
        QStringList t;
        for (const QVariant& v : r.rows.front())
            t << (v.isNull() ? QStringLiteral("-") : v.toString());
        return t.join(u' ');
    }
};

TEST_P(SugestaoTest, SalesTransfersAndPurchasesMakeTheSuggestion)
{
    // Products 50, 51 and 52; the sale of the unregistered 99 adds no row.
    EXPECT_EQ(sugestao(1, 10, 30), 3);
    // For product 50: 3 sold in 10 days is 0.3 a day, and 30 days × 0.3 suggests 9. The reversed
    // sale of 100 would have changed each of these figures.
    const char* vendas = "qtde_dias_do_periodo,qtde_vendas,media_venda_diaria,compras_para_qtde_dias,"
                         "sugestao_de_qtde_comprar,qtde_movimentos_de_compras,qtde_compras,qtde_transferencias";
    // Sold, never bought: the days × the daily sale.
    EXPECT_EQ(linha(50, vendas), "10 3 0.3 30 9 0 - -");
    // Only transferred: listed, the sales columns empty.
    EXPECT_EQ(linha(52, vendas), "10 - - - - 0 - 5");
    // Only bought: averages and the last line read.
    EXPECT_EQ(linha(51, "qtde_compras,vl_total_compras,custo_medio,media_compra_diaria,sugestao_de_qtde_comprar,"
                        "fornecedor,qtde_comprada,custo_unit_compra"),
              "15 40 2.67 1.5 0 - 5 4");
    EXPECT_EQ(dblocal().SelectValue("select dt_ultima_compra from comprar where codigo=51").toDate(),
              QDate(2024, 5, 6));

    // Days empty; a one-day period.
    sugestao(1, 10, 0);
    // Zero days × 0.3 gives 0, not an empty column.
    EXPECT_EQ(linha(50, "sugestao_de_qtde_comprar"), "0");
    // A period that starts and ends on the same day counts as one day: 3 ÷ 1 = 3 a day, × 30 = 90.
    // The row is read alone again, so each run replaces the previous one.
    sugestao(2, 2, 30);
    EXPECT_EQ(linha(50, "qtde_dias_do_periodo,media_venda_diaria,sugestao_de_qtde_comprar"), "1 3 90");
    // The group list.
    EXPECT_EQ(sugestao(1, 10, 30, {"A"}), 2);
    // "A" matches products 50 and 52; the lower-case group adds 51, so the comparison is
    // case-sensitive.
    EXPECT_EQ(sugestao(1, 10, 30, {"A", "a"}), 3);
}

TEST_P(SugestaoTest, TheTabAddsEachGroupOnce)
{
    Tfrmresumocaixa f;
    f.FormActivate();
    AbaComprar& a = *f.comprar;
    f.pgc->setCurrentWidget(&a);
    EXPECT_EQ(a.edtqtde_dias->text(), "30");
    DialogResponderScope dialogs;
    // The second entry equals the first once its spaces are trimmed, so it is refused with the one
    // message expected below; "a" counts as another group.
    for (const char* grupo : {"A", " A ", "a"}) {
        a.edtlinha->setText(grupo);
        QTest::keyClick(a.edtlinha, Qt::Key_Return);
    }
    EXPECT_EQ(a.edtgrupos->toPlainText(), "A\na");
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen().front().texts.value(0), QString::fromUtf8("O grupo digitado já foi adicionado !"));
    // The days take figures only.
    a.edtqtde_dias->clear();
    // The "x" is dropped and the field is full after three figures, so "45" is dropped as well.
    QTest::keyClicks(a.edtqtde_dias, "1x2345");
    EXPECT_EQ(a.edtqtde_dias->text(), "123");

    a.edtlinha->clear();
    a.edtdti_comprar->setText("01/05/2024");
    a.edtdtf_comprar->setText("10/05/2024");
    // The group field is empty, but "A" and "a" are still in the list, and between them they cover
    // the three products.
    a.processar();
    EXPECT_EQ(a.tblcomprar().RecordCount(), 3);
    EXPECT_TRUE(a.DBGridcomprar->isVisibleTo(&f));
}

QV_INSTANTIATE_BOTH_ENGINES(SugestaoTest);

} // namespace
