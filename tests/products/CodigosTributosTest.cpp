// The product codes, the tax defaults, the tax forecast and the pickers'
// search pattern (no database).
#include "core/ProductTaxDefaults.h"
#include "products/CodigosInternos.h"
#include "products/PickerFrame.h"
#include "products/PrevisaoTributos.h"

#include <gtest/gtest.h>

namespace {

// The day and the millisecond are the parameters because the stamp inside an internal barcode is
// made of the two-digit year, the day and the millisecond. The rest of the moment is fixed.
QDateTime momento(int dia, int milissegundo) { return QDateTime(QDate(2026, 3, dia), QTime(10, 20, 30, milissegundo)); }

TEST(ProductCodes, InternalBarcodesAndReferences)
{
    // Read it as 50, the stamp 26057 (year 26, day 05, millisecond 7), the counter 00042 and an
    // EAN-13 check digit. The weights 1 and 3 give 18 + 3 * 13 = 57, so 3 completes the ten.
    EXPECT_EQ(CodigoBarrasInterno(momento(5, 7), 42), "5026057000423");
    EXPECT_EQ(CarimboYYDDZ(momento(5, 123)), "05123"); // the last five of 2605123
    EXPECT_EQ(CodigoBarrasInterno(momento(5, 123), 42), "5005123000420");
    EXPECT_EQ(CodigoBarrasInterno(momento(5, 7), 1234567), "5026057345678"); // the counter's last five
    // The number is padded to six figures and a longer one keeps its last six, so two numbers a
    // million apart share a reference.
    EXPECT_EQ(ReferenciaPadrao(42), "M_000042");
    EXPECT_EQ(ReferenciaPadrao(12345678), "M_345678");
    // Zeros stand where the dated code has its stamp, so the result depends on the number alone: 9
    // + 3 * 2 = 15 gives the check digit 5.
    EXPECT_EQ(CodigoBarrasUnidade(42), "5000000000425");
}

TEST(ProductCodes, ScaleCodesAreWholeNumbers)
{
    // Blanks around the number and zeros before it are dropped. Text that is not wholly a number,
    // zero itself and a negative come back as 0.
    const std::pair<const char*, qint64> casos[] = {{"00123", 123}, {"123", 123}, {" 7 ", 7}, {"", 0},
                                                    {"12A", 0},     {"0", 0},     {"-5", 0}};
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(CodigoBalancaNormalizado(QString::fromLatin1(texto)), esperado) << texto;
}

PadroesTributarios padroes()
{
    // NCM_Padrao and PIS_COFINS_CST stay unset so that the tests can reach the fallbacks 00000000
    // and 07. The set is returned by value, so a test may change its own copy.
    PadroesTributarios p;
    p.NFCe_CSOSN_Com_ST = "500";
    p.NFCe_CSOSN_Sem_ST = "102";
    p.NFCe_CSOSN_Produtos_Com_ANP = "900";
    p.NFCe_CFOP_Com_ST = "405";
    p.NFCe_CFOP_Sem_ST = "102";
    p.NFCe_CFOP_Produtos_Com_ANP = "656";
    return p;
}

TEST(TaxDefaults, TheFourRules)
{
    struct Caso {
        const char* nome;
        TributosDoProduto produto;
        const char* ncmPadrao;
        TributosResolvidos esperado;
    };
    // The product's columns are NCM, CEST, ANP, ICMS, CFOP and PIS/COFINS. A CEST selects 500 and
    // 405. An ANP code turns the CFOP into 656 when a CEST is there too, while ANP alone stays at
    // 102 and 102.
    const Caso casos[] = {
        {"nothing of its own, no default NCM", {}, "", {"00000000", "102", "102", "07"}},
        {"the default NCM", {}, "22021000", {"22021000", "102", "102", "07"}},
        {"blanks count as empty", {" ", "", "", " ", " ", " "}, "", {"00000000", "102", "102", "07"}},
        {"CEST and ANP without CFOP",
         {"27101259", "0600100", "210203001", "", "", ""},
         "",
         {"27101259", "500", "656", "07"}},
        {"ANP without CEST", {"27101259", "", "210203001", "", "", ""}, "", {"27101259", "102", "102", "07"}},
        {"CEST without ANP", {"", "0300100", "", "", "", ""}, "", {"00000000", "500", "405", "07"}},
        {"its own codes win", {"10063021", "0300100", "", "060", "5405", "01"}, "", {"10063021", "060", "5405", "01"}},
    };
    for (const Caso& c : casos) {
        PadroesTributarios p = padroes();
        p.NCM_Padrao = QString::fromLatin1(c.ncmPadrao);
        // The third argument is left out here. With true, as in the last check of this test, an
        // ANP product without CEST gets the ICMS code 900 instead of 102.
        const TributosResolvidos r = ResolveTributos(c.produto, p);
        EXPECT_EQ(r.ncm, c.esperado.ncm) << c.nome;
        EXPECT_EQ(r.icms, c.esperado.icms) << c.nome;
        EXPECT_EQ(r.cfop, c.esperado.cfop) << c.nome;
        EXPECT_EQ(r.pis_cofins, c.esperado.pis_cofins) << c.nome;
    }
    // The shop's PIS/COFINS default comes before "07".
    PadroesTributarios p = padroes();
    p.PIS_COFINS_CST = "49";
    EXPECT_EQ(ResolveTributos({}, p).pis_cofins, "49");
    // The forecast's ICMS rule: without a CEST, an ANP product takes the ANP CSOSN.
    EXPECT_EQ(ResolveTributos({"", "", "210203001", "", "", ""}, padroes(), true).icms, "900");
}

TEST(TaxForecast, IcmsPisAndCofinsOfOneUnit)
{
    // margem is the price less both costs and the taxes, so the first case leaves 21.75. The ICMS
    // rate is 18 in all the cases; CST 60 and Simples Nacional bring the amount to 0.
    struct Caso {
        const char* nome;
        bool simples;
        const char* cst;
        const char* pisCofins;
        double icms, pis, cofins, margem;
    };
    // 100,00 at ICMS 18 %, PIS 1,65 %, COFINS 7,6 %, cost 50, additional cost 1.
    const Caso casos[] = {
        {"normal regime, CST 00", false, "00", "01", 18, 1.65, 7.6, 100 - 50 - 1 - 18 - 1.65 - 7.6},
        {"normal regime, CST 60", false, "60", "01", 0, 1.65, 7.6, 100 - 50 - 1 - 1.65 - 7.6},
        {"three figures read as the CST", false, "000", "99", 18, 1.65, 7.6, 100 - 50 - 1 - 18 - 1.65 - 7.6},
        {"PIS/COFINS exempt", false, "00", "07", 18, 0, 0, 100 - 50 - 1 - 18},
        {"Simples Nacional", true, "102", "01", 0, 1.65, 7.6, 100 - 50 - 1 - 1.65 - 7.6},
    };
    for (const Caso& c : casos) {
        DadosPrevisao d;
        d.venda = 100;
        d.custo = 50;
        d.custo_add = 1;
        d.codigos.cst_icms = QString::fromLatin1(c.cst);
        d.codigos.cst_pis_cofins = QString::fromLatin1(c.pisCofins);
        d.icms = 18;
        d.pis = 1.65;
        d.cofins = 7.6;
        d.simplesNacional = c.simples;
        const std::optional<PrevisaoTributos> p = CalculaPrevisaoTributos(d, padroes());
        // An empty result ends the test here, because the lines below dereference it.
        ASSERT_TRUE(p) << c.nome;
        EXPECT_NEAR(p->icms, c.icms, 1e-9) << c.nome;
        EXPECT_NEAR(p->pis, c.pis, 1e-9) << c.nome;
        EXPECT_NEAR(p->cofins, c.cofins, 1e-9) << c.nome;
        // The total holds the additional cost and the taxes but not the cost of 50: 1 + 18 + 1.65
        // + 7.6 = 28.25 in the first case.
        EXPECT_NEAR(p->total, 1 + c.icms + c.pis + c.cofins, 1e-9) << c.nome;
        EXPECT_NEAR(p->margem, c.margem, 1e-9) << c.nome;
    }
    // CST 60 keeps its ICMS when the workstation does not omit it; a base
    // reduction lowers the base.
    DadosPrevisao d;
    d.venda = 100;
    d.codigos.cst_icms = "60";
    d.icms = 18;
    d.simplesNacional = false;
    // The table above leaves this flag unset and CST 60 gives 0 there; with it set the full 18 is
    // expected.
    d.omitirIcmsEfetivo = true;
    EXPECT_NEAR(CalculaPrevisaoTributos(d, padroes())->icms, 18, 1e-9);
    // Half of the base of 100 is taken away, and 18 % of the remaining 50 is 9.
    d.red_bc = 50;
    EXPECT_NEAR(CalculaPrevisaoTributos(d, padroes())->icms, 9, 1e-9);
    // Without a sale price there is no forecast at all, rather than one full of zeros.
    d.venda = 0;
    EXPECT_FALSE(CalculaPrevisaoTributos(d, padroes()));
}

TEST(PickerSearch, PatternsAndFilters)
{
    // Each word gets one star after it. Stars already typed do not add up, and one inside a word
    // disappears. Two blanks in a row enclose an empty word, which becomes a star of its own, but
    // a single blank at the end adds nothing.
    const std::pair<const char*, const char*> casos[] = {
        {"COCA COLA", "COCA* COLA*"}, {"a  b", "a* * b*"}, {"AGUA*", "AGUA*"}, {"*X*Y", "XY*"}, {"  ", "* *"}, {"", ""},
        {"LEITE ", "LEITE*"}};
    for (const auto& [texto, padrao] : casos)
        EXPECT_EQ(PadraoPesquisa(QString::fromLatin1(texto)), QString::fromLatin1(padrao)) << texto;
    // The words are searched in each column and the parts joined with "or". The quote is doubled
    // so that it stays inside the SQL text, and the star is kept.
    EXPECT_EQ(FiltroPalavras("O'HARA*", {"descricao", "ref"}),
              "((textsearch('O''HARA*' in descricao)) or (textsearch('O''HARA*' in ref)))");
}

} // namespace
