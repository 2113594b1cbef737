// The note's totals and change, the reform's item groups and its gate.
#include "core/Clock.h"
#include "nfce/ReformaTributaria.h"
#include "tests/nfce/RecordedSaleFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qvfiscal;

namespace {

// Currency values compare exactly with EXPECT_EQ, so expected amounts go through the same
// conversion as the note's own.
Currency D(double v) { return Currency::fromDouble(v); }

// A note of one item of vProd, with vOutro, paid by the payments given.
TNFe Nota(double vProd, double vOutro, std::initializer_list<double> pagamentos)
{
    TNFe n;
    TDetCollectionItem& d = n.Det.New();
    d.Prod.vProd = D(vProd);
    d.Prod.vOutro = D(vOutro);
    // Payments keep the order given, which matters because a shortfall is put on the first. An
    // empty list leaves the note without payments.
    for (double p : pagamentos)
        n.pag.New().vPag = D(p);
    return n;
}

TEST(TotalizarNFCe, ChangeRaisedPaymentsReformAndThirdDecimal)
{
    const struct {
        const char* nome;
        double vProd, vOutro;
        // The array behind each list lives as long as casos, because the rows are
        // brace-initialized in place.
        std::initializer_list<double> pagamentos;
        bool reforma;
        std::function<void(const TNFe&)> confere;
    } casos[] = {
        {"change",
         47.30,
         0,
         {50.00},
         false,
         [](const TNFe& n) {
             // 50.00 - 47.30 = 2.70; the payment itself keeps the amount handed over.
             EXPECT_EQ(n.pag.vTroco, D(2.70));
             EXPECT_EQ(n.pag[0].vPag, D(50));
         }},
        {"short payment raises the first",
         47.30,
         0,
         {45.00, 0},
         false,
         [](const TNFe& n) {
             // 45.00 is 2.30 short of 47.30, and the first payment takes the whole difference.
             EXPECT_EQ(n.pag[0].vPag, D(47.30));
             EXPECT_TRUE(n.pag[1].vPag.isZero());
             EXPECT_TRUE(n.pag.vTroco.isZero());
         }},
        {"exact payment",
         47.30,
         0,
         {47.30},
         false,
         [](const TNFe& n) {
             EXPECT_EQ(n.pag[0].vPag, D(47.30));
             EXPECT_TRUE(n.pag.vTroco.isZero());
         }},
        {"reform on: CBS 0.9 % and state IBS 0.1 % by default",
         100,
         0,
         {101},
         true,
         [](const TNFe& n) {
             const TgIBSCBS& g = n.Det[0].Imposto.IBSCBS.gIBSCBS;
             // One unit at 100 with no discount, PIS, COFINS or selective tax to adjust it.
             EXPECT_DOUBLE_EQ(g.vBC, 100);
             EXPECT_DOUBLE_EQ(g.gCBS.vCBS, 0.90);
             EXPECT_DOUBLE_EQ(g.gIBSUF.vIBSUF, 0.10);
             EXPECT_DOUBLE_EQ(g.gIBSMun.vIBSMun, 0);
             EXPECT_EQ(n.Det[0].Imposto.IBSCBS.CST, cst000);
             EXPECT_EQ(n.Det[0].Imposto.IBSCBS.cClassTrib, "000001");
             const TTotal& t = n.Total;
             EXPECT_DOUBLE_EQ(t.IBSCBSTot.gCBS.vCBS, 0.90);
             EXPECT_DOUBLE_EQ(t.IBSCBSTot.gIBS.gIBSUFTot.vIBSUF, 0.10);
             EXPECT_DOUBLE_EQ(t.IBSCBSTot.vBCIBSCBS, 100);
             // The 1.00 is 0.90 of CBS plus 0.10 of state IBS, added on top of vNF.
             EXPECT_DOUBLE_EQ(t.vNFTot, t.ICMSTot.vNF.toDouble() + 1.00);
             // The note's value leaves the taxes out: the payment is above it.
             EXPECT_EQ(n.pag.vTroco, D(1));
         }},
        {"reform off: its totals untouched",
         100,
         0,
         {100},
         false,
         [](const TNFe& n) {
             EXPECT_DOUBLE_EQ(n.Total.vNFTot, 0);
             EXPECT_EQ(n.Total.IBSCBSTot, TIBSCBSTot{});
             EXPECT_EQ(n.Total.ISTot, TISTot{});
         }},
        {"other charges at three decimals",
         10,
         0.125,
         {10.125},
         false,
         [](const TNFe& n) {
             // Two decimals could not hold 0.125, and the payment of 10.125 would no longer match
             // the note exactly.
             EXPECT_EQ(n.Total.ICMSTot.vOutro, D(0.125));
             EXPECT_EQ(n.Total.ICMSTot.vNF, D(10.125));
             EXPECT_TRUE(n.pag.vTroco.isZero());
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe n = Nota(c.vProd, c.vOutro, c.pagamentos);
        // The item's groups must be filled before the totals, which sum them. The default
        // TributacaoReforma supplies the rates and codes this row expects.
        if (c.reforma)
            GruposReforma(n.Det[0], TributacaoReforma{}, {1, c.vProd, 0, 0});
        TotalizarNFCe(n, c.reforma);
        c.confere(n);
    }
}

TEST(TotalizarNFCe, ItemSumsRoundEachValueAsTheyAreAdded)
{
    TNFe n = Nota(10.005, 0.0015, {});
    TDetCollectionItem& d = n.Det.New();
    d.Prod.vProd = D(10.005);
    d.Prod.vDesc = D(0.0015);
    d.Imposto.ICMS.vBC = D(10.005);
    d.Imposto.vTotTrib = D(1.115);
    TotalizarNFCe(n, false);
    const TICMSTot& t = n.Total.ICMSTot;
    // Adding first would give 20.010, hence 20.01, so this tells the two orders of rounding apart.
    EXPECT_EQ(t.vProd, D(20.00)); // 10.005 to 10.00 twice (the kept 0 is even)
    // Other charges and discounts round at three decimals, not two: 0.0015 becomes 0.002.
    EXPECT_EQ(t.vOutro, D(0.002));
    EXPECT_EQ(t.vDesc, D(0.002));
    EXPECT_EQ(t.vBC, D(10.00));
    // Halves go to the even digit: the kept 1 in 1.115 is odd, so it goes up.
    EXPECT_EQ(t.vTotTrib, D(1.12));
    EXPECT_EQ(t.vNF, D(20.00));
}

TEST(ReformaNFCe, SelectiveTaxAndConfiguredRates)
{
    TDetCollectionItem d;
    // Both are set before the call because GruposReforma takes them out of the CBS and IBS base.
    d.Imposto.PIS.vPIS = D(1);
    d.Imposto.COFINS.vCOFINS = D(2);
    TributacaoReforma p;
    p.cstis = "000";
    p.cclasstribis = "000001";
    p.aliqis = 10;
    p.cstcbs = "200";
    p.cclasstribcbs = "200001";
    p.aliqcbs = 8.8;
    p.aliqibsuf = 0.2;
    p.aliqibsmun = 0.05;
    p.aliqdifcbs = 50;
    GruposReforma(d, p, {2, 50, 3, 12});
    EXPECT_EQ(d.Imposto.ISel.CSTIS, cstis000);
    // 2 x 50, with the discount of 3 not taken out; 10 % of it is the tax of 10.
    EXPECT_DOUBLE_EQ(d.Imposto.ISel.vBCIS, 100);
    // 2 units x 12, the last argument.
    EXPECT_DOUBLE_EQ(d.Imposto.ISel.qTrib, 24);
    EXPECT_EQ(d.Imposto.ISel.uTrib, "UNIDAD");
    EXPECT_DOUBLE_EQ(d.Imposto.ISel.vIS, 10);
    const TgIBSCBS& g = d.Imposto.IBSCBS.gIBSCBS;
    EXPECT_DOUBLE_EQ(g.vBC, 104); // 100 - 3 - 1 - 2 + 10
    EXPECT_DOUBLE_EQ(g.gCBS.vCBS, 9.15); // 9.152
    EXPECT_DOUBLE_EQ(g.gCBS.gDif.vDif, 52);
    EXPECT_DOUBLE_EQ(g.gIBSUF.vIBSUF, 0.21); // 0.208
    EXPECT_DOUBLE_EQ(g.gIBSMun.vIBSMun, 0.052); // not rounded
    // The rounded 0.21 plus the unrounded 0.052; from 0.208 it would be 0.26.
    EXPECT_DOUBLE_EQ(g.vIBS, 0.262);
    EXPECT_EQ(d.Imposto.IBSCBS.CST, cst200);
}

class ReformGate : public qvtest::RecordedSales {};

TEST_P(ReformGate, YearAfter2025AndTheSetting)
{
    // The first row fails on the year alone and the last on the setting alone, so both conditions
    // are needed.
    const struct {
        int ano;
        bool ligada, ativa;
    } casos[] = {{2025, true, false}, {2026, true, true}, {2026, false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ano);
        // It needs a name: a temporary would be destroyed at the end of this line, before the gate
        // reads the date.
        const ClockOverride relogio(QDate(c.ano, 12, 31));
        setConfignf("aliqfixasreformatrib2026", c.ligada);
        EXPECT_EQ(ReformaTributariaAtiva(), c.ativa);
    }
}

// The TEST_P above has no engine to run on without this.
QV_INSTANTIATE_BOTH_ENGINES(ReformGate);

} // namespace
