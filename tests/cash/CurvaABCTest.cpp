// "Estatística de venda" on both engines: the ABC curve of a period's
// products, the Simples estimate of the fiscal option, and the tab with its
// orders, product editor and report.
#include "cash/CurvaABC.h"
#include "cash/ui/AbaEstatistica.h"
#include "cash/ui/uresumocaixa.h"
#include "clients/ui/RelatorioLista.h"
#include "core/DataSet.h"
#include "core/DisplayDataSet.h"
#include "core/NumberText.h"
#include "core/ui/RadioGroup.h"
#include "platform/report/PdfOutput.h"
#include "tests/cash/AnalisesFixture.h"
#include "tests/support/PdfTools.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Both ends belong to the period: the sale of 31/03 counts and the one of 01/04 does not.
const QDate kInicio(2024, 3, 1);
const QDate kFim(2024, 3, 31);

// The fixture is also the product service: it installs itself, so a request to edit a product
// lands in editados instead of opening an editor. The curve reads sales from banco() and writes
// its rows to prodabc in dblocal(), where linhas() and coluna() look them up.
class CurvaABCTest : public qvtest::AnalisesEngines, public NeutralProductServices {
protected:
    void SetUp() override
    {
        AnalisesEngines::SetUp();
        if (!dbs_)
            return;
        // The pointer registered here is this test object, so TearDown has to withdraw it before
        // the object is destroyed.
        InstalarServicosDeProdutos(this);
        // 500, 300, 150 and 50 of net sales; a reversed sale and one of
        // April count in nothing.
        produto(20, "ARROZ");
        produto(21, "PAO D'AGUA");
        produto(22, "LEITE");
        produto(23, "OVOS");
        // After the product come quantity, unit price and unit cost: 10 × 50 = 500 sold at a cost
        // of 10 × 30 = 300. The two flags that some calls add mark a sale with an NFC-e and a
        // reversed sale.
        vendaDe(5001, "2024-03-02", 20, 10, 50, 30);
        vendaDe(5002, "2024-03-10", 21, 3, 100, 40);
        vendaDe(5003, "2024-03-31", 22, 15, 10, 8);
        vendaDe(5004, "2024-03-05", 23, 5, 10, 6);
        // At 100 units this sale would outweigh all the others of the month, so counting it by
        // mistake would change every share.
        vendaDe(5005, "2024-03-06", 23, 100, 10, 6, false, true);
        vendaDe(5006, "2024-04-01", 20, 100, 10, 6);
    }
    void TearDown() override
    {
        InstalarServicosDeProdutos(nullptr);
        AnalisesEngines::TearDown();
    }
    void EditProduct(int codigo) override { editados << codigo; }

    CurvaABC curva(bool fiscal = false)
    {
        // The last date is the reference day for the twelve-month revenue. It matters only when
        // fiscal is true.
        return ProcessarCurvaABC(banco(), dblocal(), {kInicio, kFim, fiscal, QDate(2024, 7, 15)});
    }
    // codigo share accumulated class, down the curve.
    QStringList linhas()
    {
        QStringList l;
        // Read in the curve's own order, without which the accumulated column would not rise from
        // row to row.
        for (const Row& r : dblocal()
                                .Select(QStringLiteral("select codigo,percentual_venda,percentual_acumulado,curva "
                                                       "from prodabc order by ")
                                        + QString::fromLatin1(kOrdemCurvaABC))
                                .rows)
            l << QStringLiteral("%1 %2 %3 %4")
                     .arg(r.at(0).toInt())
                     .arg(r.at(1).toDouble())
                     .arg(r.at(2).toDouble())
                     .arg(r.at(3).toString());
        return l;
    }
    double coluna(const char* nome, int codigo)
    {
        // A column name cannot be bound as a parameter, so it is joined into the text, while the
        // code is bound.
        return local(QStringLiteral("select %1 from prodabc where codigo=?").arg(QLatin1String(nome)), {codigo})
            .toDouble();
    }

    QList<int> editados;
};

TEST_P(CurvaABCTest, SharesAccumulateDownTheCurveAndClassFromWhatCameBefore)
{
    const CurvaABC r = curva();
    // A row's class looks at the share accumulated before it, not at its own total. Product 22
    // ends at 95 but starts from 80, so it is still "A"; product 23 starts from 95 and is "B".
    EXPECT_EQ(linhas(), (QStringList{"20 50 50 A", "21 30 80 A", "22 15 95 A", "23 5 100 B"}));
    EXPECT_EQ(r.produtos, 4);
    EXPECT_EQ(r.venda, Moeda(1000));
    EXPECT_EQ(r.custo, Moeda(300 + 120 + 120 + 30));
    // The margin is taken on sales: (1000 − 570) / 1000 = 43%. For product 21 it is (300 − 120) /
    // 300 = 60%.
    EXPECT_DOUBLE_EQ(r.lucratividade, 43);
    // The apostrophe of "PAO D'AGUA" went in as it is.
    EXPECT_EQ(local("select descricao from prodabc where codigo=21").toString(), "PAO D'AGUA");
    EXPECT_DOUBLE_EQ(coluna("lucratividade", 21), 60);
    // The 100 units of the reversed sale stay out of the quantity as well as out of the value.
    EXPECT_DOUBLE_EQ(coluna("qtde", 23), 5);
    // No estimate without the fiscal option.
    EXPECT_DOUBLE_EQ(coluna("SIMPLES", 20), 0);

    // The class boundaries: the product crossing 80 is "A", the one crossing
    // 95 is "B"; products of no value share 0 and end the curve.
    for (const auto& [acumulado, classe] :
         std::vector<std::pair<double, const char*>>{{0, "A"}, {80, "A"}, {80.00001, "B"}, {95, "B"}, {95.00001, "C"}})
        EXPECT_EQ(ClasseABC(acumulado), classe) << acumulado;
}

// The profit of a row is what its net sales leave over its cost, so the
// rows' profits add up to the gross profit.
TEST_P(CurvaABCTest, DiscountAndRoundingLowerTheSalesValueAndTheProfit)
{
    // The seeded sales are removed so that the two below make up the whole curve. The products
    // stay.
    exec("delete from cupom1");
    exec("delete from cupom");
    vendaDe(5101, "2024-03-02", 20, 2, 10, 4, false, false, 10, 0.5); // 2 × (10 − 0,5 − 1) = 17
    vendaDe(5102, "2024-03-03", 21, 1, 0, 0); // nothing sold for money
    const CurvaABC r = curva();
    EXPECT_DOUBLE_EQ(coluna("venda", 20), 17);
    EXPECT_DOUBLE_EQ(coluna("lucro", 20), 17 - 8);
    // 9 / 17 is 52.941…, kept with two decimals. Product 21 sold for zero, where the division has
    // no result, and its margin is 0.
    EXPECT_DOUBLE_EQ(coluna("lucratividade", 20), 52.94);
    EXPECT_DOUBLE_EQ(coluna("lucratividade", 21), 0);
    // Product 21 starts from 100 accumulated, past 95, so it is "C" although its own share is 0.
    EXPECT_EQ(linhas(), (QStringList{"20 100 100 A", "21 0 100 C"}));
    EXPECT_EQ(r.lucro, Moeda(17 - 8));
}

TEST_P(CurvaABCTest, TheFiscalOptionEstimatesTheSimplesFromTheRevenueOfTwelveMonths)
{
    // Revenue from 01/07/2023 (01/07/2024 − 366 days) to 30/06/2024:
    // 180000,00; the NFC-e outside the window, untransmitted, cancelled or
    // voided count in nothing.
    nfce(1, "2023-07-01", "10:00:00", 100000);
    nfce(2, "2024-06-30", "23:00:00", 80000);
    nfce(3, "2023-06-30", "10:00:00", 50000);
    nfce(4, "2024-07-01", "10:00:00", 50000);
    nfce(5, "2024-01-10", "10:00:00", 50000, false);
    nfce(6, "2024-01-10", "10:00:00", 50000, true, true);
    nfce(7, "2024-01-10", "10:00:00", 50000, true, false, true);
    EXPECT_EQ(FaturamentoNFCe(banco(), QDate(2024, 7, 15)), std::optional<Currency>(Moeda(180000)));
    // A window with no revenue gives no value at all rather than zero, so callers can tell the two
    // apart.
    EXPECT_EQ(FaturamentoNFCe(banco(), QDate(2022, 7, 15)), std::nullopt);

    exec("delete from cupom1");
    exec("delete from cupom");
    // This product alone gets the extra code, and it is the one whose ICMS, PIS and COFINS part is
    // deducted in the expectations below.
    produto(30, "CERVEJA", "0302100");
    vendaDe(5201, "2024-03-02", 30, 10, 100, 50, true);
    vendaDe(5202, "2024-03-02", 20, 10, 100, 50, true);
    vendaDe(5203, "2024-03-02", 21, 10, 100, 50, false); // no NFC-e: left out of the estimate

    struct Caso {
        const char* nome;
        int modalidade;
        int produtos;
        double simples, icms, tributosComCest, tributosSemCest;
        const char* exibido;
    };
    // Revenue of 180000,00 gives a rate of 4%, so 1000 of sales owes 40. The ICMS, PIS and COFINS
    // part is 49.5% of that, 19.80, which leaves 20.20 for CERVEJA, while ARROZ owes the full 40.
    // Under the normal regime every estimate is zero, and the product sold without an NFC-e is
    // listed too, making three.
    const Caso casos[] = {
        {"Simples", 0, 2, 40, 19.8, 20.2, 40, "(-19,80)"},
        {"regime normal", 3, 3, 0, 0, 0, 0, "(-0,00)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        banco().Exec(QStringLiteral("update confignf set modalidade=?"), {c.modalidade});
        const CurvaABC r = curva(true);
        EXPECT_EQ(r.produtos, c.produtos);
        EXPECT_DOUBLE_EQ(r.aliquotas.simples, c.modalidade == 0 ? 4.0 : 0.0);
        EXPECT_DOUBLE_EQ(coluna("SIMPLES", 30), c.simples);
        EXPECT_DOUBLE_EQ(coluna("ICMS_PIS_COFINS", 30), c.icms);
        EXPECT_DOUBLE_EQ(coluna("tributos", 30), c.tributosComCest);
        EXPECT_DOUBLE_EQ(coluna("tributos", 20), c.tributosSemCest);
        // SIMPLES is the tax before any deduction, hence equal for both products. Only "tributos"
        // tells them apart.
        EXPECT_DOUBLE_EQ(coluna("SIMPLES", 20), c.simples);

        DataSet abc(QStringLiteral("abc"));
        abc.SetDatabase(&dblocal());
        abc.SetSQL(QStringLiteral("select * from prodabc order by codigo"));
        abc.Open();
        LigaExibicao(abc, QStringLiteral("prodabc"));
        // Closed and opened again after the display rules are attached, so the texts below come
        // from a dataset opened with them in place.
        abc.Close();
        abc.Open();
        ASSERT_TRUE(abc.Locate(QStringLiteral("codigo"), 30));
        EXPECT_EQ(abc.FieldByName(QStringLiteral("ICMS_PIS_COFINS")).DisplayText().remove(u' '), c.exibido);
        ASSERT_TRUE(abc.Locate(QStringLiteral("codigo"), 20));
        // For a product without the deduction the amount appears bare. Dropping the first two
        // characters and the last of "(-19,80)" leaves "19,80".
        EXPECT_EQ(abc.FieldByName(QStringLiteral("ICMS_PIS_COFINS")).DisplayText().trimmed(),
                  QString::fromLatin1(c.exibido).mid(2).chopped(1));
    }

    // The rate brackets, each upper bound inclusive.
    for (const auto& [faturamento, simples, parte] :
         std::vector<std::tuple<double, double, double>>{{180000.00, 4.0, 49.5},
                                                         {180000.01, 7.3, 49.5},
                                                         {720000, 9.5, 49.0},
                                                         {3600000, 14.3, 49.0},
                                                         {3600000.01, 19.0, 34.4}}) {
        // One cent decides the bracket: 180000,00 pays 4%, and 180000,01 already pays 7.3%.
        const AliquotasSimples a = AliquotasDoFaturamento(Moeda(faturamento));
        EXPECT_DOUBLE_EQ(a.simples, simples) << faturamento;
        EXPECT_DOUBLE_EQ(a.icms_pis_cofins, parte) << faturamento;
    }
}

TEST_P(CurvaABCTest, TheTabOrdersEditsAndPrintsTheCurve)
{
    Tfrmresumocaixa f;
    f.FormActivate();
    AbaEstatistica& a = *f.estatistica;
    f.pgc->setCurrentWidget(&a);
    // The window is not shown, so visibility is asked relative to it. The panel stays hidden until
    // a period has been processed.
    EXPECT_FALSE(a.pnestatistico->isVisibleTo(&f));
    a.edtdti_estatistica->setText("01/03/2024");
    a.edtdtf_estatistica->setText("31/03/2024");
    // Enter on the end date processes the period. The totals panel must be there before its fields
    // are read, hence the assertion that stops the test.
    QTest::keyClick(a.edtdtf_estatistica, Qt::Key_Return);
    ASSERT_TRUE(a.pnestatistico->isVisibleTo(&f));
    EXPECT_EQ(a.edtcusto_estatistico->text(), "570,00");
    EXPECT_EQ(a.edtvenda_estatistico->text(), "1.000,00");
    EXPECT_EQ(a.edtlucro_estatistico->text(), "430,00");
    EXPECT_EQ(a.edtlucratividade_estatistico->text(), "43,00");

    DataSet& abc = a.tblprodabc();
    // Walks the grid's own dataset, so it moves the grid's current row, and goes back to the first
    // one when done.
    const auto ordem = [&abc] {
        QStringList c;
        for (abc.First(); !abc.Eof(); abc.Next())
            c << abc.FieldByName(QStringLiteral("codigo")).AsString();
        abc.First();
        return c;
    };
    EXPECT_EQ(ordem(), (QStringList{"20", "21", "22", "23"}));
    a.rgordemabc->setItemIndex(0); // "Quantidade"
    // Quantities are 15, 10, 5 and 3 for products 22, 20, 23 and 21, an order unlike that of the
    // sales value.
    EXPECT_EQ(ordem(), (QStringList{"22", "20", "23", "21"}));
    a.rgordemabc->setItemIndex(5); // "Descrição"
    EXPECT_EQ(ordem(), (QStringList{"20", "22", "23", "21"}));

    // The report in the grid's order, its period and totals; the last row of
    // the curve accumulates 100,00.
    a.rgordemabc->setItemIndex(1);
    const RelatorioLista r = a.relatorio();
    ASSERT_EQ(r.linhas.size(), 4u);
    EXPECT_EQ(r.linhas.front().value(0), "20");
    EXPECT_EQ(r.linhas.back().value(11), "B");
    abc.Last();
    EXPECT_EQ(abc.FieldByName(QStringLiteral("percentual_acumulado")).DisplayText().trimmed(), "100,00");
    // Whatever needs no PDF tool is checked above this line, so it still counts on a machine
    // without them.
    QV_REQUIRE_PDF_TOOLS();
    static QTemporaryDir dir;
    qvreport::writePdf(PaginasRelatorioLista(r), dir.filePath("abc.pdf"));
    const QString texto = qvtest::pdfText(dir.filePath("abc.pdf"));
    for (const char* t : {"Relatório estatístico de vendas", "Do período de 01/03/2024 a 31/03/2024", "PAO D'AGUA",
                          "Curva", "570,00", "1.000,00", "430,00", "43,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    EXPECT_LT(texto.indexOf("ARROZ"), texto.indexOf("PAO D'AGUA"));
    EXPECT_LT(texto.indexOf("LEITE"), texto.indexOf("OVOS"));

    // ENTER on a row opens the product editor on it; a product no longer
    // there gets the notice.
    DialogResponderScope dialogs;
    a.DBGridabc->setFocus();
    // Enter acts on the dataset's current row, here the second of the curve, product 21.
    abc.First();
    abc.Next();
    QTest::keyClick(a.DBGridabc, Qt::Key_Return);
    EXPECT_EQ(editados, QList<int>{21});
    exec("delete from produtos where codigo=21");
    // Closed so that the next search reads the table afresh and does not find the deleted product
    // among rows already loaded. The curve keeps its own copy in prodabc, so the grid still stands
    // on 21.
    tblprod().Close();
    QTest::keyClick(a.DBGridabc, Qt::Key_Return);
    // Still a single entry: the second Enter ended in the notice and never reached EditProduct.
    EXPECT_EQ(editados, QList<int>{21});
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen().front().texts.value(0), "Não foi possível localizar o cadastro solicitado !");
}

QV_INSTANTIATE_BOTH_ENGINES(CurvaABCTest);

} // namespace
