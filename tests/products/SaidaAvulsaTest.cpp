// Loose stock exits of the items on the sales screen, both engines: packages
// take out the product they pack, kits their components, one `perdas` row
// per product taken out, all in one journal transaction; the screen's checks
// and a refused journal that keeps everything as it was.
#include "core/Clock.h"
#include "core/ProgramFolder.h"
#include "pos/TerminalState.h"
#include "products/uperdas.h"
#include "tests/products/ProductFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

class SaidaAvulsa : public qvtest::ProductEngines {
protected:
    void SetUp() override
    {
        // The base class prepares the data module; without one there is no database to run the
        // statements below on, hence the early return.
        ProductEngines::SetUp();
        if (!HasDm())
            return;
        // The package product is left out on purpose of this update: its quantity stays null,
        // which a later check uses to show that it did not move.
        exec("update produtos set qtde=100 where codigo in (?,?,?)",
             {SaleCatalogue::kArroz, SaleCatalogue::kQueijo, SaleCatalogue::kMinimo});
        // The basket becomes a kit of three.
        exec("insert into prod2 (codigo,codigo_da_composicao,qtde,preco_venda) values (?,?,3,1)",
             {SaleCatalogue::kCesta, SaleCatalogue::kMinimo});
    }
    // A null quantity reads as 0 here, so a test that must tell null from zero queries the column
    // itself.
    double estoque(int codigo) { return valor("select qtde from produtos where codigo=?", {codigo}).toDouble(); }
    QStringList jornais() const
    {
        // Gives an empty list when the folder does not exist as well as when no journal is left in
        // it.
        return QDir(ProgramFolder::file(QStringLiteral("temp"))).entryList({QStringLiteral("perda_*")}, QDir::Files);
    }
    // The date and time as typed by the operator, set a day before the clock of the test that uses
    // them so the two can be told apart.
    static LancamentoPerda lancamento()
    {
        return {QStringLiteral("VENCIDOS"), QStringLiteral("QUEBRA"), QDate(2026, 3, 3), QTime(10, 15, 0)};
    }
};

TEST_P(SaidaAvulsa, PackagesAndKitsLeaveThroughWhatTheyHold)
{
    // Seller 0 means none and must be stored as null, while the shift number is stored as it is.
    state_.Terminal_Codigo_vendedor = 0;
    state_.Terminal_numero_do_turno = 7;
    sellProduct(SaleCatalogue::kCaixa, 2); // 12 x kArroz each
    sellProduct(SaleCatalogue::kCesta, 1); // 2 x kArroz, kQueijo (no quantity), 3 x kMinimo
    // The milliseconds matter: the row's id ends with this moment as 20260304, 093005 and 123 run
    // together.
    const ClockOverride relogio(QDateTime(QDate(2026, 3, 4), QTime(9, 30, 5, 123)));
    LancarPerdas(lancamento());

    // Two packages of 12 take 24 and the kit takes 2 more, leaving 74. The cheese has no quantity
    // in the kit and counts as one.
    EXPECT_DOUBLE_EQ(estoque(SaleCatalogue::kArroz), 100.0 - 24.0 - 2.0);
    EXPECT_DOUBLE_EQ(estoque(SaleCatalogue::kQueijo), 99.0);
    EXPECT_DOUBLE_EQ(estoque(SaleCatalogue::kMinimo), 97.0);
    EXPECT_TRUE(valor("select qtde from produtos where codigo=?", {SaleCatalogue::kCaixa}).isNull())
        << "neither the package nor the kit moves";
    // Sorting by quantity within a product puts the kit's 2 before the packages' 24; the expected
    // list depends on that order.
    const RowSet rows = dm().dbdados.Select(
        "select codigo,qtde,descricao,grupo,funcion,turno,data,hora,dt_lcto,id from perdas order by codigo,qtde");
    // Rice appears twice because the exits of the package and the kit are not added together. The
    // size is asserted since the loop indexes the expected list by row.
    ASSERT_EQ(rows.rows.size(), 4u) << "one row for the package's content, three for the kit";
    const QList<std::pair<int, double>> esperado{{SaleCatalogue::kArroz, 2},
                                                 {SaleCatalogue::kArroz, 24},
                                                 {SaleCatalogue::kQueijo, 1},
                                                 {SaleCatalogue::kMinimo, 3}};
    for (size_t i = 0; i < rows.rows.size(); ++i) {
        const Row& r = rows.rows.at(i);
        EXPECT_EQ(r.value(0).toInt(), esperado.at(static_cast<int>(i)).first) << i;
        EXPECT_DOUBLE_EQ(r.value(1).toDouble(), esperado.at(static_cast<int>(i)).second) << i;
    }
    const Row& r = rows.rows.front();
    EXPECT_EQ(r.value(2).toString(), "VENCIDOS");
    EXPECT_EQ(r.value(3).toString(), "QUEBRA");
    EXPECT_TRUE(r.value(4).isNull()) << "no seller";
    EXPECT_EQ(r.value(5).toInt(), 7);
    EXPECT_EQ(r.value(6).toDate(), QDate(2026, 3, 3)) << "the date typed";
    EXPECT_EQ(r.value(7).toTime(), QTime(10, 15, 0));
    EXPECT_EQ(r.value(8).toDate(), QDate(2026, 3, 4)) << "the moment of recording";
    EXPECT_TRUE(r.value(9).toString().endsWith("20260304093005123")) << r.value(9).toString().toStdString();
    EXPECT_TRUE(jornais().isEmpty()) << "the journal goes after its commit";
    EXPECT_EQ(lineCount(), 2) << "the write-off alone leaves the sale to its caller";
}

TEST_P(SaidaAvulsa, ARefusedJournalStaysWithNothingWrittenAndTheScreenKeepsTheSale)
{
    sellProduct(SaleCatalogue::kArroz, 2);
    sellProduct(SaleCatalogue::kQueijo, 1);
    // Makes the insert into `perdas` fail while the stock updates in the same journal are valid,
    // so unchanged stock proves they share one transaction.
    exec("drop table perdas");
    DialogResponderScope dialogs(respostas());
    Tfrmperdas f;
    f.edtdesclcto->setText("D'AGUA");
    f.edtgrupo->setText("QUEBRA");
    EXPECT_FALSE(f.btsalvarClick());
    ASSERT_EQ(alertas(dialogs).size(), 1);
    EXPECT_DOUBLE_EQ(estoque(SaleCatalogue::kArroz), 100.0) << "the stock statements rolled back";
    EXPECT_EQ(lineCount(), 2);
    EXPECT_NE(f.result(), QDialog::Accepted);
    const QStringList kept = jornais();
    ASSERT_EQ(kept.size(), 1);
    QFile jornal(ProgramFolder::file("temp/" + kept.front()));
    ASSERT_TRUE(jornal.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = jornal.readAll().split('\n');
    // Two products give four lines, and splitting after the last line end adds an empty fifth
    // piece. Each of the four still carries its CR.
    ASSERT_EQ(linhas.size(), 5) << "two lines per product, each ended by CR LF";
    // The first statement turns a null stock into 0, because subtracting from null would leave it
    // null.
    EXPECT_TRUE(linhas.at(0).startsWith("update produtos set qtde=0 where qtde is null and codigo=1;update produtos "
                                        "set qtde=qtde-2 where codigo=1;"));
    // The apostrophe is doubled inside the SQL literal, so D'AGUA stays one value.
    EXPECT_TRUE(linhas.at(1).contains("'D''AGUA'")) << "typed text only as a literal";
}

TEST_P(SaidaAvulsa, TheScreenWantsADescriptionAndATypeThenRestartsTheSale)
{
    sellProduct(SaleCatalogue::kArroz, 3);
    // Given a value so that its clearing after a successful save can be seen.
    terminal().Numero_de_Romaneio = "12";
    DialogResponderScope dialogs(respostas());
    Tfrmperdas f;
    // Both fields are still empty, so the save must stop at the message before touching the stock
    // or the sale.
    EXPECT_FALSE(f.btsalvarClick());
    EXPECT_EQ(alertas(dialogs), QStringList{QString::fromUtf8("Falta informação para realizar o lançamento !")});
    EXPECT_DOUBLE_EQ(estoque(SaleCatalogue::kArroz), 100.0);
    EXPECT_EQ(lineCount(), 1);

    // Sent as key strokes, since it is the filtering and capitals during typing that are checked.
    QTest::keyClicks(f.edtdesclcto, "uso \"interno\"");
    EXPECT_EQ(f.edtdesclcto->text(), "USO INTERNO") << "quotes are dropped as typed";
    f.edtgrupo->setText("CONSUMO");
    // February has no 31st, so this text yields no valid date and the save goes on with the
    // current day.
    f.edtdata->setText("31/02/2026");
    EXPECT_TRUE(f.btsalvarClick());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(estoque(SaleCatalogue::kArroz), 97.0);
    EXPECT_EQ(valor("select data from perdas").toDate(), Clock::today()) << "a date that is none becomes today";
    // Unlike `LancarPerdas` called alone, the screen's save also empties the sale and the number
    // set above.
    EXPECT_EQ(lineCount(), 0);
    EXPECT_TRUE(terminal().Numero_de_Romaneio.isEmpty());
}

QV_INSTANTIATE_BOTH_ENGINES(SaidaAvulsa);

} // namespace
