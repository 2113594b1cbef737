// "Sintético de Produtos" on both engines: each line's share of its sale's
// rounding, the line discounts and net values as the grid reads them, the
// period's totals, the same figures in the other reports of sold products,
// and the tab's orders.
#include "cash/CurvaABC.h"
#include "cash/ProdutosPeriodo.h"
#include "cash/SinteticoProdutos.h"
#include "cash/ui/AbaSintetico.h"
#include "cash/ui/uresumocaixa.h"
#include "core/DataSet.h"
#include "core/ui/RadioGroup.h"
#include "tests/cash/AnalisesFixture.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

class SinteticoTest : public qvtest::AnalisesEngines {
protected:
    void SetUp() override
    {
        AnalisesEngines::SetUp();
        if (!dbs_)
            return;
        produto(20, "ARROZ");
        produto(21, "FEIJAO");
        produto(22, "SAL");
        // Sale 8001: 20,00 and 10,00 of products and 0,10 of rounding, of a
        // client no longer registered.
        vendaDe(8001, "2024-03-02", 20, 2, 10, 6);
        linha(8001, 21, 1, 10, 4);
        exec("update cupom set produtos=30, arredondamento=0.1, codigo=77 where numero=8001");
        vendaDe(8002, "2024-03-03", 21, 3, 10, 4, false, false, 10); // 10 % off, no rounding
        vendaDe(8003, "2024-03-03", 22, 0.0004, 10, 1); // shows as 0,000: skipped
        vendaDe(8004, "2024-03-04", 20, 50, 10, 6, false, true); // reversed
    }
    QString linhaDe(int codigo)
    {
        const RowSet r =
            dblocal().Select("select qtde,venda,desconto,liquido,custo,lucro from rmovprod where codigo=?", {codigo});
        if (r.rows.size() != 1)
            return QStringLiteral("%1 rows").arg(r.rows.size());
        QStringList t;
        for (const QVariant& v : r.rows.front())
            t << QString::number(v.toDouble());
        return t.join(u' ');
    }
};

TEST_P(SinteticoTest, TheSalesRoundingSpreadsOverItsLinesByValue)
{
    // By hand: 20 / 30 × 0,10 = 0,0667 and 10 / 30 × 0,10 = 0,0333.
    const TotaisSintetico t = ProcessarSintetico(banco(), dblocal(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(t.produtos, 2);
    // 20,00 − 0,0667 → 19,93; the discount 0,0667 → 0,07.
    EXPECT_EQ(linhaDe(20), "2 20 0.07 19.93 12 7.93");
    // 10,00 − 0,0333 → 9,97 and 3 × 10 less 10 % → 27,00.
    EXPECT_EQ(linhaDe(21), "4 40 3.03 36.97 16 20.97");
    EXPECT_EQ(t.bruto, Moeda(60));
    EXPECT_EQ(t.descontos, Moeda(3.1));
    EXPECT_EQ(t.liquido, Moeda(56.9));
    EXPECT_EQ(t.custo, Moeda(28));
    EXPECT_EQ(t.lucro, Moeda(28.9));
}

// Weighed rice at 27,90 the kilo (0,355 and 1,205 kg) and two beans of
// 4,99 at 10 % off in a sale with 0,03 of rounding, spread over its lines
// by their value after discount: "Sintético de Produtos" and "Estatística
// de venda" give the same net sales, each total the sum of its rows.
TEST_P(SinteticoTest, WeighedQuantitiesAndTheNetSalesAgreeWithTheStatistics)
{
    exec("delete from cupom1");
    exec("delete from cupom");
    vendaDe(9001, "2024-03-05", 20, 0.355, 27.9, 15);
    vendaDe(9002, "2024-03-06", 20, 1.205, 27.9, 15);
    linha(9002, 21, 2, 4.99, 2, 10);
    exec("update cupom set arredondamento=0.03 where numero=9002");
    const TotaisSintetico t = ProcessarSintetico(banco(), dblocal(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    // Rice: 9,9045 + 33,6195 less 0,03 × 33,6195 / 42,6015 = 43,5003;
    // beans: 8,982 less 0,03 × 8,982 / 42,6015 = 8,9757.
    EXPECT_EQ(linhaDe(20), "1.56 43.52 0.02 43.5 23.4 20.1");
    EXPECT_EQ(linhaDe(21), "2 9.98 1 8.98 4 4.98");
    EXPECT_EQ(t.bruto, Moeda(53.5));
    EXPECT_EQ(t.descontos, Moeda(1.02));
    EXPECT_EQ(t.liquido, Moeda(52.48));
    EXPECT_EQ(t.custo, Moeda(27.4));
    EXPECT_EQ(t.lucro, Moeda(25.08));

    const CurvaABC abc = ProcessarCurvaABC(banco(), dblocal(), {QDate(2024, 3, 1), QDate(2024, 3, 31), false, {}});
    EXPECT_EQ(abc.venda, t.liquido);
    EXPECT_EQ(abc.custo, t.custo);
    EXPECT_EQ(abc.lucro, t.lucro);
    EXPECT_DOUBLE_EQ(local("select qtde from prodabc where codigo=20").toDouble(), 1.56);
    EXPECT_NEAR(local("select sum(lucro) from prodabc").toDouble(), abc.lucro.toDouble(), 1e-9);
    EXPECT_DOUBLE_EQ(local("select venda from prodabc where codigo=20").toDouble(), 43.5);
}

// Three products, each 0,5 at 3,35 = 1,675 sold by one seller: each row
// shows 1,68 (ABNT: the 7 kept is odd, so the 5 after it rounds up), and
// every report's total is the 5,04 of its rows, not the 5,025 of the lines
// rounded once: the products report, the seller's sales, "Sintético" and the
// ABC curve give the same figure.
TEST_P(SinteticoTest, TheSameSalesGiveTheSameFigureInEveryReport)
{
    exec("delete from cupom1");
    exec("delete from cupom");
    vendaDe(9101, "2024-03-05", 20, 0.5, 3.35, 1);
    vendaDe(9102, "2024-03-05", 21, 0.5, 3.35, 1);
    vendaDe(9103, "2024-03-06", 22, 0.5, 3.35, 1);
    const QDate inicio(2024, 3, 1), fim(2024, 3, 31);

    FiltroProdutos f;
    f.inicio = inicio;
    f.fim = fim;
    const ProdutosPeriodo p = ProcessarProdutos(banco(), dblocal(), f);
    EXPECT_EQ(local("select count(*) from movprod1 where valor=1.68").toInt(), 3);
    EXPECT_EQ(p.valor, Moeda(5.04));
    EXPECT_EQ(p.custo, Moeda(1.5)); // 3 × 0,5 × 1,00
    ASSERT_EQ(p.vendedores.size(), 1);
    EXPECT_EQ(p.vendedores[0].vendas, Moeda(5.04));
    Currency grupos;
    for (const GrupoProdutos& g : p.grupos)
        grupos += g.valor;
    EXPECT_EQ(grupos, Moeda(5.04));

    EXPECT_EQ(ProcessarSintetico(banco(), dblocal(), inicio, fim).liquido, Moeda(5.04));
    EXPECT_EQ(ProcessarCurvaABC(banco(), dblocal(), {inicio, fim, false, {}}).venda, Moeda(5.04));
}

TEST_P(SinteticoTest, TheTabShowsTheTotalsAndOrdersByTheCaptions)
{
    Tfrmresumocaixa f;
    f.FormActivate();
    AbaSintetico& a = *f.sintetico;
    f.pgc->setCurrentWidget(&a);
    a.edtdtisint->setText("01/03/2024");
    a.edtdtfsint->setText("31/03/2024");
    a.aplicar();
    EXPECT_EQ(a.edttotal_liq->text(), "60,00");
    EXPECT_EQ(a.edtdesconto_liq->text(), "3,10");
    EXPECT_EQ(a.edtliquido_liq->text(), "56,90");
    EXPECT_EQ(a.edtcusto_liq->text(), "28,00");
    EXPECT_EQ(a.edtlucro_liq->text(), "28,90");
    DataSet& r = a.tblrmovprod();
    const auto primeiro = [&r] {
        r.First();
        return r.FieldByName(QStringLiteral("codigo")).AsInteger();
    };
    for (const auto& [item, codigo] : std::vector<std::pair<int, int>>{
             {0, 21}, {1, 21}, {2, 21}, {3, 21}, {4, 20}, {5, 20}, {6, 20}, {7, 20}, {8, 20}, {9, 20}}) {
        a.rgordem->setItemIndex(item);
        EXPECT_EQ(primeiro(), codigo) << item;
    }
}

QV_INSTANTIATE_BOTH_ENGINES(SinteticoTest);

} // namespace
