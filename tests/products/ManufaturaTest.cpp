// Manufacturing and dismantling the items of the sale in progress, both
// engines: stock moved in one transaction, packages opened, the run kept,
// the sale cleared; nothing moves without the stock right.
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "pos/SaleTables.h"
#include "products/umanufatura.h"
#include "tests/products/ProductFixture.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

constexpr int kPao = 50; // the resulting product, without stock yet

// Uses the sale in progress as the recipe: its lines are the ingredients, and kPao is what is made
// from them or taken apart. The tests start with 10 of each ingredient and an unset stock for
// kPao.
class Manufatura : public qvtest::ProductEngines {
protected:
    void SetUp() override
    {
        ProductEngines::SetUp();
        if (!HasDm())
            return;
        // qtde is left out on purpose, so the stock of kPao starts as null and not as zero.
        exec("insert into produtos (codigo,ref,descricao,un,barra,apagado) values (?,'PAO','PAO "
             "CASEIRO','UN','5000',false)",
             {kPao});
        exec("update produtos set qtde=10 where codigo in (?,?)", {SaleCatalogue::kArroz, SaleCatalogue::kQueijo});
    }
    QVariant estoque(int codigo) { return valor("select qtde from produtos where codigo=?", {codigo}); }
    // Sells 3 of the one and 0.5 of the other. A successful run clears the sale, so this must be
    // called again before each further run.
    void ingredientes()
    {
        sellProduct(SaleCatalogue::kArroz, 3);
        sellProduct(SaleCatalogue::kQueijo, 0.5);
    }
};

// Manufactures and then dismantles the same quantity with the same ingredients, so the second run
// must bring the ingredients back to where they began.
TEST_P(Manufatura, ManufacturingAndDismantlingMoveTheStockBothWays)
{
    ingredientes();
    // Type 0 takes the ingredients out and puts the product in: 10 - 3 = 7, 10 - 0.5 = 9.5, and
    // null plus 2 gives 2.
    const int numero = ExecutaManufatura(0, kPao, 2);
    EXPECT_DOUBLE_EQ(estoque(SaleCatalogue::kArroz).toDouble(), 7.0);
    EXPECT_DOUBLE_EQ(estoque(SaleCatalogue::kQueijo).toDouble(), 9.5);
    EXPECT_DOUBLE_EQ(estoque(kPao).toDouble(), 2.0) << "a stock never set ends at the quantity moved";
    EXPECT_EQ(lineCount(), 0) << "the sale is cleared";
    // Read without a condition, so that the row count also proves that one call stores one run.
    const RowSet run = dm().dbdados.Select("select numero,codigo,qtde,tipo,data from manufatura");
    ASSERT_EQ(run.rows.size(), 1u);
    EXPECT_EQ(run.rows.front().value(0).toInt(), numero);
    EXPECT_EQ(run.rows.front().value(1).toInt(), kPao);
    EXPECT_DOUBLE_EQ(run.rows.front().value(2).toDouble(), 2.0);
    EXPECT_EQ(run.rows.front().value(3).toInt(), 0);
    EXPECT_TRUE(run.rows.front().value(4).toDate().isValid());
    // Ordered by code because the checks below go by position: the first row is kArroz, the second
    // the 0.5 of kQueijo.
    const RowSet itens =
        dm().dbdados.Select("select codigo,qtde from manufatura1 where numero=? order by codigo", {numero});
    ASSERT_EQ(itens.rows.size(), 2u);
    EXPECT_EQ(itens.rows.at(0).value(0).toInt(), SaleCatalogue::kArroz);
    EXPECT_DOUBLE_EQ(itens.rows.at(1).value(1).toDouble(), 0.5);

    ingredientes();
    // Type 1 turns the movement round: 7 + 3 = 10, 9.5 + 0.5 = 10, and 2 - 2 = 0 for kPao.
    const int desmonte = ExecutaManufatura(1, kPao, 2);
    EXPECT_GT(desmonte, numero);
    EXPECT_DOUBLE_EQ(estoque(SaleCatalogue::kArroz).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(estoque(SaleCatalogue::kQueijo).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(estoque(kPao).toDouble(), 0.0);
    EXPECT_EQ(valor("select tipo from manufatura where numero=?", {desmonte}).toInt(), 1);
}

// The two kinds of composed product behave differently: a package is replaced by its content when
// stock moves, a kit moves as itself.
TEST_P(Manufatura, APackageMovesItsContentAndKitsStayClosed)
{
    sellProduct(SaleCatalogue::kCaixa, 2); // 12 x kArroz each
    sellProduct(SaleCatalogue::kCesta, 1); // a kit: only itself moves
    const int numero = ExecutaManufatura(0, kPao, 1);
    // Two packages of 12 take 24 from a stock of 10, which leaves -14. The run is not refused for
    // lack of stock.
    EXPECT_DOUBLE_EQ(estoque(SaleCatalogue::kArroz).toDouble(), 10.0 - 24.0);
    EXPECT_TRUE(estoque(SaleCatalogue::kCaixa).isNull()) << "the package itself does not move";
    EXPECT_DOUBLE_EQ(estoque(SaleCatalogue::kCesta).toDouble(), -1.0);
    EXPECT_DOUBLE_EQ(estoque(SaleCatalogue::kQueijo).toDouble(), 10.0);
    // Only the stock movement is opened up; manufatura1 still records 2 packages and not 24 units.
    EXPECT_EQ(
        valor("select qtde from manufatura1 where numero=? and codigo=?", {numero, SaleCatalogue::kCaixa}).toInt(), 2)
        << "the run keeps the item as entered";
}

TEST_P(Manufatura, AFailingStatementMovesNoStockAndKeepsTheSale)
{
    ingredientes();
    // Without the table of run items the run fails partway, which shows whether what it did before
    // that is undone.
    exec("drop table manufatura1");
    EXPECT_ANY_THROW(ExecutaManufatura(0, kPao, 2));
    EXPECT_DOUBLE_EQ(estoque(SaleCatalogue::kArroz).toDouble(), 10.0);
    EXPECT_TRUE(estoque(kPao).isNull());
    // The run's own row is rolled back together with the stock, and the two sale lines stay so
    // that the operator can try again.
    EXPECT_EQ(valor("select count(*) from manufatura").toInt(), 0);
    EXPECT_EQ(lineCount(), 2);
    // The number outlives the rollback, so a failed run leaves a gap in the numbering and its
    // number is not handed out again.
    EXPECT_GT(valor("select movimento from sistema").toInt(), 0) << "the movement number stays taken";
}

// Takes one form through its refusals in turn and then to success, without entering the product
// again.
TEST_P(Manufatura, TheScreenAsksChecksTheRightAndRuns)
{
    ingredientes();
    const QString manufaturar =
        QString::fromUtf8("Os produtos selecionados serão manufaturados para a unidade selecionada ?!");
    DialogResponderScope dialogs(respostas({manufaturar}));
    Tfrmmanufatura f;
    // A reference that finds nothing leaves the form without a product, which the first click on
    // OK then runs into.
    f.edtref->setText("NAO EXISTE");
    f.edtrefEnter();
    f.btokClick(); // no product chosen
    f.edtref->setText("PAO");
    f.edtrefEnter();
    EXPECT_EQ(f.codigo_produto, QString::number(kPao));
    // Choosing the product fills in a quantity of 1, and that is what the run at the end uses.
    EXPECT_EQ(f.edtqtde->text(), "1,00");
    services_.deniedRights << 50;
    f.btokClick();
    // Each click first asks the question and only then checks, so manufaturar comes before both
    // refusals: once for the missing product, once for right 50.
    EXPECT_EQ(alertas(dialogs),
              (QStringList{QString::fromUtf8("O cadastro solicitado não foi encontrado !"), manufaturar,
                           QString::fromUtf8("Não é possível finalizar esta operação. Falta dados !"), manufaturar,
                           QString::fromUtf8("Operador não autorizado para efetuar a operação !")}));
    // Neither refusal may have touched the stock or the sale.
    EXPECT_TRUE(estoque(kPao).isNull());
    EXPECT_EQ(lineCount(), 2);

    services_.deniedRights.clear();
    f.btokClick();
    // The form closes as accepted only now. The stock of 1 shows that the earlier clicks moved
    // nothing.
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(estoque(kPao).toDouble(), 1.0);
    EXPECT_EQ(lineCount(), 0);
}

QV_INSTANTIATE_BOTH_ENGINES(Manufatura);

} // namespace
