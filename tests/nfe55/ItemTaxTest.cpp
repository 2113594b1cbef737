// The item tax computation on named cases an accountant works out by hand
// from the public rules: one table per tax, each case with the figures the
// hand computation gives.
#include "nfe55/ItemTax.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// One row of a table: the label printed when a check fails, the input handed to calc, and the
// figures to compare. Only the figures named in a row are checked, so a wrong value in any other
// field goes unnoticed by that row.
struct Caso {
    const char* nome;
    ItemTaxInput entrada;
    // The values checked, as the form shows them.
    std::vector<std::pair<const char*, double>> esperado;
};

// Lets a table name a figure by text, so that a case is plain data. Amounts are turned from Moeda
// into double here, while the percentages are read as they stand. The flags substituicao, difal
// and destinoFCP can't be asked for this way; the tests that need them read the result directly.
double Valor(const ItemTaxResult& r, const std::string& nome)
{
    // The key is what a row must write, letter for letter. A new figure has to be added here
    // before a table can check it.
    const std::map<std::string, double> v{{"bruto", r.bruto.toDouble()},
                                          {"desconto", r.desconto.toDouble()},
                                          {"liquido", r.liquido.toDouble()},
                                          {"tributos", r.tributos.toDouble()},
                                          {"baseIpi", r.baseIpi.toDouble()},
                                          {"ipi", r.ipi.toDouble()},
                                          {"baseIcms", r.baseIcms.toDouble()},
                                          {"icms", r.icms.toDouble()},
                                          {"baseIcmsNota", r.baseIcmsNota.toDouble()},
                                          {"icmsNota", r.icmsNota.toDouble()},
                                          {"pCredSN", r.pCredSN},
                                          {"creditoSN", r.creditoSN.toDouble()},
                                          {"icmsDestino", r.icmsDestino.toDouble()},
                                          {"diferenca", r.diferenca.toDouble()},
                                          {"pRedBCST", r.pRedBCST},
                                          {"baseST", r.baseST.toDouble()},
                                          {"icmsST", r.icmsST.toDouble()},
                                          {"totalItem", r.totalItem.toDouble()},
                                          {"basePisCofins", r.basePisCofins.toDouble()},
                                          {"pis", r.pis.toDouble()},
                                          {"cofins", r.cofins.toDouble()},
                                          {"fcp", r.fcp.toDouble()},
                                          {"partilhaDestinoPerc", r.partilhaDestinoPerc},
                                          {"partilhaDestino", r.partilhaDestino.toDouble()},
                                          {"partilhaOrigemPerc", r.partilhaOrigemPerc},
                                          {"partilhaOrigem", r.partilhaOrigem.toDouble()}};
    // at() throws on a name missing from the map, so a misspelled figure fails the test instead of
    // being compared with a silent zero. The exception also ends that test, leaving its later rows
    // unchecked.
    return v.at(nome);
}

// Builds an input from quantity and price, and leaves the remaining fields to ajuste. As ajuste
// runs last, it can also replace the quantity or the price.
ItemTaxInput Entrada(double qtde, double valor, std::function<void(ItemTaxInput&)> ajuste = {})
{
    // A field that a case doesn't set keeps the default of ItemTaxInput, and many cases depend on
    // it: a box left out counts as not ticked, a rate left out as no rate.
    ItemTaxInput e;
    e.qtde = qtde;
    e.valor = valor;
    // Calling an empty std::function throws std::bad_function_call, and empty is the default
    // argument, so it is tested first.
    if (ajuste)
        ajuste(e);
    return e;
}

// Runs the cases in order. EXPECT checks don't stop the test, so one run reports the wrong figures
// of all rows, each with its case and figure name.
void Verificar(const std::vector<Caso>& casos)
{
    for (const Caso& c : casos) {
        // calc runs once per case, so the figures of a row come from the same result and have to
        // agree with each other. The comparison below allows only the last few bits of a double,
        // enough for a sum such as 249 + 11.83 but never for a cent.
        const ItemTaxResult r = calc(c.entrada);
        for (const auto& [nome, valor] : c.esperado)
            EXPECT_DOUBLE_EQ(Valor(r, nome), valor) << c.nome << ": " << nome;
    }
}

// 10 x 24,90 = 249,00 with 5 % off: 12,45 of discount, 236,55 net.
ItemTaxInput Arroz(std::function<void(ItemTaxInput&)> ajuste = {})
{
    // The outer lambda keeps its own copy of ajuste and is what Entrada calls, so the order is
    // quantity and price, then the discount, then the case's own fields.
    return Entrada(10, 24.90, [ajuste](ItemTaxInput& e) {
        // Set before ajuste runs, so a case may still change the discount.
        e.descontoPerc = 5;
        if (ajuste)
            ajuste(e);
    });
}

} // namespace

// Two pairs of figures run through these cases: baseIcms and icms are the operation as computed,
// baseIcmsNota and icmsNota what the note shows. They are equal for a plainly taxed code and part
// for deferral and for codes without ICMS of their own.
TEST(ItemTax, IcmsOfTheOperation)
{
    Verificar({
        {"the base is the net value: 3 x 3,333 = 10,00 less 10 % = 9,00 at 18 %",
         Entrada(3, 3.333,
                 [](ItemTaxInput& e) {
                     // The gross value is rounded to cents: 3 x 3,333 is 9,999 and becomes 10,00.
                     // The discount of 1,00 leaves 9,00, and 18 % of that is 1,62.
                     e.descontoPerc = 10;
                     e.icmsPerc = 18;
                     e.cst = "00";
                 }),
         {{"bruto", 10}, {"desconto", 1}, {"liquido", 9}, {"baseIcms", 9}, {"icms", 1.62}, {"icmsNota", 1.62}}},
        {"no discount: 249,00 at 18 % = 44,82",
         Entrada(10, 24.90,
                 [](ItemTaxInput& e) {
                     e.icmsPerc = 18;
                     e.cst = "00";
                 }),
         {{"baseIcms", 249}, {"icms", 44.82}, {"baseIcmsNota", 249}}},
        {"the unconditional discount leaves the base: 249,00 - 12,45 = 236,55, 42,58",
         Arroz([](ItemTaxInput& e) {
             // 236,55 x 18 % = 42,579, rounded to 42,58. On the gross value it would be 44,82, the
             // figure of the case before.
             e.icmsPerc = 18;
             e.cst = "00";
         }),
         {{"desconto", 12.45}, {"liquido", 236.55}, {"baseIcms", 236.55}, {"icms", 42.58}}},
        {"the freight and expense share enters when the document says so: 246,55, 44,38",
         Arroz([](ItemTaxInput& e) {
             e.icmsPerc = 18;
             e.cst = "00";
             // The amount alone doesn't reach the ICMS base; the flag on the next line lets it in.
             // 236,55 + 10,00 = 246,55, and 18 % of it is 44,379, or 44,38.
             e.rateio = 10;
             e.rateioNaBaseIcms = true;
         }),
         {{"baseIcms", 246.55}, {"icms", 44.38}}},
        {"without the box the share stays out of the ICMS base (not of PIS/COFINS)",
         Arroz([](ItemTaxInput& e) {
             e.icmsPerc = 18;
             e.cst = "00";
             // Same input as above but for rateioNaBaseIcms, so the two cases together show that
             // the flag alone moves the base by 10,00.
             e.rateio = 10;
         }),
         {{"baseIcms", 236.55}}},
        // IPI on the net value (RIPI art. 190: less the unconditional
        // discount): 236,55 x 5 % = 11,8275.
        {"the IPI in the base when the item says so: 236,55 + 11,83 = 248,38, 44,71",
         Arroz([](ItemTaxInput& e) {
             e.icmsPerc = 18;
             e.cst = "00";
             // The IPI is rounded to 11,83 and the base shows 236,55 + 11,83 = 248,38; 18 % of
             // that is 44,708, or 44,71. The item's total starts from the gross 249,00 and not
             // from the net 236,55: the discount is not taken off in totalItem.
             e.ipiPerc = 5;
             e.cstIpi = "50";
             e.incluirIpi = true;
         }),
         {{"baseIpi", 236.55}, {"ipi", 11.83}, {"baseIcms", 248.38}, {"icms", 44.71}, {"totalItem", 249 + 11.83}}},
        // Out of the base only between contributors buying to resell or
        // to manufacture (LC 87/96 art. 13 §2): a final consumer's sale
        // carries it whatever the box.
        {"the IPI in the base of a final consumer's sale: 248,38, 44,71",
         Arroz([](ItemTaxInput& e) {
             e.icmsPerc = 18;
             e.cst = "00";
             e.ipiPerc = 5;
             e.cstIpi = "50";
             // incluirIpi is not set here, so this flag alone brings the 11,83 in and gives the
             // same base as the case above.
             e.consumidorFinal = true;
         }),
         {{"ipi", 11.83}, {"baseIcms", 248.38}, {"icms", 44.71}}},
        {"and in the base of the difference to a consumer of another state: 248,38 x (20 - 12) % = 19,87, fund "
         "4,97",
         Arroz([](ItemTaxInput& e) {
             e.icmsPerc = 12;
             e.cst = "00";
             e.ipiPerc = 5;
             e.cstIpi = "50";
             // The destination's tax is worked out on the same base as the own tax: 248,38 x 20 %
             // = 49,68 and 248,38 x 12 % = 29,81, which leaves 19,87. The fund is 2 % of that
             // base, 4,97, and is kept apart from the difference.
             e.destinoPerc = 20;
             e.fcpPerc = 2;
             e.consumidorFinal = true;
             e.consumidorOutraUF = true;
         }),
         {{"baseIcms", 248.38}, {"icms", 29.81}, {"icmsDestino", 49.68}, {"diferenca", 19.87}, {"fcp", 4.97}}},
        // RIPI art. 190 §1: the freight and other expenses the buyer pays
        // are part of the IPI base, whether or not the ICMS base takes them.
        {"the IPI base takes the freight the buyer pays: 236,55 + 10,00 = 246,55 x 5 % = 12,33",
         Arroz([](ItemTaxInput& e) {
             e.ipiPerc = 5;
             e.cstIpi = "50";
             // No flag is needed for the IPI base, unlike the ICMS one. The total grows by the
             // 12,33 of IPI only; the share of 10,00 itself is not part of totalItem.
             e.rateio = 10;
         }),
         {{"baseIpi", 246.55}, {"ipi", 12.33}, {"totalItem", 249 + 12.33}}},
        {"an IPI code that is not taxed charges no IPI",
         Arroz([](ItemTaxInput& e) {
             // The rate is typed and still has no effect: cstIpi decides whether IPI is due, the
             // rate only how much.
             e.ipiPerc = 10;
             e.cstIpi = "53";
         }),
         {{"ipi", 0}, {"totalItem", 249}}},
        {"CST 20: 40 % off the base of 100,00 leaves 60,00, 10,80 at 18 %",
         Entrada(1, 100,
                 [](ItemTaxInput& e) {
                     e.cst = "20";
                     e.icmsPerc = 18;
                     // The percentage is the part taken off, not the part kept: 100,00 - 40,00 =
                     // 60,00. Read the other way the base would be 40,00.
                     e.reducaoPerc = 40;
                 }),
         {{"baseIcms", 60}, {"icms", 10.80}, {"baseIcmsNota", 60}, {"icmsNota", 10.80}}},
        {"CST 51: 18,00 of the operation, 33,33 % deferred (6,00), 12,00 due",
         Entrada(1, 100,
                 [](ItemTaxInput& e) {
                     e.cst = "51";
                     e.icmsPerc = 18;
                     // The deferral touches only what is written: icms keeps the whole 18,00, and
                     // icmsNota is 18,00 less 5,9994 rounded to 6,00.
                     e.diferimentoPerc = 33.33;
                 }),
         {{"icms", 18}, {"icmsNota", 12}}},
        {"a code without ICMS of its own writes no base nor value",
         Entrada(1, 100,
                 [](ItemTaxInput& e) {
                     // The operation's pair is still filled with 100,00 and 18,00; only the pair
                     // for the note goes to zero. Code that writes the note must therefore use
                     // baseIcmsNota and icmsNota, as icms doesn't tell whether the code is taxed.
                     e.cst = "40";
                     e.icmsPerc = 18;
                 }),
         {{"baseIcms", 100}, {"icms", 18}, {"baseIcmsNota", 0}, {"icmsNota", 0}}},
        {"an exact half rounds to the even figure", Entrada(1, 0.125), {{"bruto", 0.12}, {"totalItem", 0.12}}},
        {"the typed quantity and price are cut to their decimals first", Entrada(1.0004, 10.000004), {{"bruto", 10}}},
    });
}

// The chain under test is the value with IPI, raised by the MVA, cut by the ST reduction, taxed at
// destinoPerc, less the own ICMS where the code allows it, and never below zero.
TEST(ItemTax, SubstitutionTakesOffTheOwnIcms)
{
    Verificar({
        {"24 x 8,99 with IPI 10 %, MVA 40 %: 332,28 x 18 % = 59,81 - 42,72 = 17,09",
         Entrada(24, 8.99,
                 [](ItemTaxInput& e) {
                     e.cst = "10";
                     e.ipiPerc = 10;
                     e.cstIpi = "50";
                     // The IPI is in both bases: 215,76 + 21,58 = 237,34. With the MVA of 40 %
                     // that gives 332,28, taxed at 59,81; the own 42,72 comes off and 17,09 is
                     // left. The total adds IPI and ST to the gross value: 215,76 + 21,58 + 17,09
                     // = 254,43.
                     e.incluirIpi = true;
                     e.icmsPerc = 18;
                     e.destinoPerc = 18;
                     e.mvaPerc = 40;
                 }),
         {{"bruto", 215.76},
          {"ipi", 21.58},
          {"baseIcms", 237.34},
          {"icms", 42.72},
          {"baseST", 332.28},
          {"icmsST", 17.09},
          {"totalItem", 254.43}}},
        {"the IPI always enters the ST base, also when kept out of the own base",
         Entrada(24, 8.99,
                 [](ItemTaxInput& e) {
                     e.cst = "10";
                     e.ipiPerc = 10;
                     e.cstIpi = "50";
                     // incluirIpi is left out, so the own ICMS falls from 42,72 to 38,84 while the
                     // ST base stays at 332,28. The smaller deduction raises the ST from 17,09 to
                     // 20,97.
                     e.icmsPerc = 18;
                     e.destinoPerc = 18;
                     e.mvaPerc = 40;
                 }),
         // Own 215,76 x 18 % = 38,84; ST 332,28 x 18 % = 59,81 - 38,84.
         {{"baseIcms", 215.76}, {"icms", 38.84}, {"baseST", 332.28}, {"icmsST", 20.97}}},
        {"each base reduced by its own rate: 110,00 less 10 % = 99,00; ST 154,00 less 10 % = 138,60 x 12 % = 16,63 < "
         "17,82",
         Entrada(2, 50,
                 [](ItemTaxInput& e) {
                     e.ipiPerc = 10;
                     e.cstIpi = "50";
                     e.incluirIpi = true;
                     e.reducaoPerc = 10;
                     e.reducaoSTPerc = 10;
                     e.icmsPerc = 18;
                     // With 12 % at the destination against 18 % of its own, the ST would be 16,63
                     // - 17,82, below zero. It is held at 0,00, so the total is 100,00 plus the
                     // IPI of 10,00 and not less.
                     e.destinoPerc = 12;
                     e.cst = "70";
                     e.mvaPerc = 40;
                     // PIS and COFINS take the 100,00 without the IPI, and without the ICMS
                     // reduction of this case: 1,65 and 7,60.
                     e.cstPisCofins = "01";
                     e.pisPerc = 1.65;
                     e.cofinsPerc = 7.6;
                     e.tributosPerc = 10;
                 }),
         {{"bruto", 100},
          {"ipi", 10},
          {"baseIcms", 99},
          {"icms", 17.82},
          {"icmsDestino", 11.88},
          {"diferenca", 0},
          {"baseST", 138.6},
          {"icmsST", 0},
          {"totalItem", 110},
          {"pis", 1.65},
          {"cofins", 7.6},
          {"fcp", 0},
          {"tributos", 10}}},
        // MOC pRedBCST: the ST base's reduction is its own figure.
        {"CST 70 with 10 % off its own base and 20 % off the ST base: 90,00 at 18 % = 16,20; 140,00 less 20 % = "
         "112,00 x 18 % = 20,16 - 16,20 = 3,96",
         Entrada(2, 50,
                 [](ItemTaxInput& e) {
                     e.cst = "70";
                     e.icmsPerc = 18;
                     e.reducaoPerc = 10;
                     // The ST base starts from the value before the own reduction: 100,00 x 1,4 =
                     // 140,00, less 20 % = 112,00. Started from the reduced 90,00 it would come to
                     // 100,80.
                     e.reducaoSTPerc = 20;
                     e.destinoPerc = 18;
                     e.mvaPerc = 40;
                 }),
         {{"baseIcms", 90},
          {"icms", 16.20},
          {"pRedBCST", 20},
          {"baseST", 112},
          {"icmsST", 3.96},
          {"totalItem", 103.96}}},
        {"an own reduction alone leaves the ST base whole: 140,00 x 18 % = 25,20 - 16,20 = 9,00",
         Entrada(2, 50,
                 [](ItemTaxInput& e) {
                     e.cst = "70";
                     e.icmsPerc = 18;
                     // reducaoSTPerc is not set, and the own reduction does not stand in for it.
                     // It still counts indirectly: the own ICMS taken off is 16,20 and not 18,00.
                     e.reducaoPerc = 10;
                     e.destinoPerc = 18;
                     e.mvaPerc = 40;
                 }),
         {{"baseIcms", 90}, {"pRedBCST", 0}, {"baseST", 140}, {"icmsST", 9}}},
        // LC 87/96 art. 8 §5: the ST is the tax of the ST base less the tax
        // of the substitute's own operation; an exempt or untaxed one owes
        // none, whatever own rate was typed.
        {"CST 30 takes nothing off: 140,00 x 18 % = 25,20 whole",
         Entrada(1, 100,
                 [](ItemTaxInput& e) {
                     e.cst = "30";
                     // The typed rate must have no effect under this code. If it were deducted,
                     // the ST would be 25,20 - 12,00 = 13,20.
                     e.icmsPerc = 12;
                     e.mvaPerc = 40;
                     e.destinoPerc = 18;
                 }),
         {{"baseIcmsNota", 0}, {"icmsNota", 0}, {"baseST", 140}, {"icmsST", 25.20}, {"totalItem", 125.20}}},
        {"without an own rate the ST is the whole ST base at its rate: 140,00 x 12 % = 16,80",
         Entrada(1, 100,
                 [](ItemTaxInput& e) {
                     // With no icmsPerc both the own base and the own ICMS are zero, so there is
                     // nothing to deduct from the ST.
                     e.cst = "10";
                     e.mvaPerc = 40;
                     e.destinoPerc = 12;
                     // Neither box is ticked, so the share reaches neither base: the ST base is
                     // 100,00 x 1,4 and not 105,00 x 1,4.
                     e.rateio = 5;
                 }),
         {{"baseIcms", 0}, {"icms", 0}, {"baseST", 140}, {"icmsST", 16.80}}},
        {"each box puts the share in its own base once: own 105,00, ST 105,00 x 10 % - 10,50 = 0",
         Entrada(1, 100,
                 [](ItemTaxInput& e) {
                     e.icmsPerc = 10;
                     e.cst = "10";
                     e.destinoPerc = 10;
                     // No MVA is set, which makes a double count easy to see: with the share taken
                     // twice the ST base would be 110,00 and the ST 0,50 instead of zero.
                     e.rateio = 5;
                     e.rateioNaBaseIcms = true;
                     e.rateioNaBaseST = true;
                 }),
         {{"baseIcms", 105}, {"icms", 10.5}, {"baseST", 105}, {"icmsST", 0}}},
        {"CSOSN 202: the Simples deducts the ICMS at the rate typed: 140,00 x 18 % = 25,20 - 12,00",
         Entrada(1, 100,
                 [](ItemTaxInput& e) {
                     e.simples = true;
                     e.cst = "202";
                     // The 12,00 is deducted although the note shows no own ICMS, the opposite of
                     // CST 30 above. A zero icmsNota therefore doesn't mean that nothing comes off
                     // the ST.
                     e.icmsPerc = 12;
                     e.mvaPerc = 40;
                     e.destinoPerc = 18;
                 }),
         {{"baseIcmsNota", 0}, {"icmsNota", 0}, {"baseST", 140}, {"icmsST", 13.20}, {"totalItem", 113.20}}},
    });
}

// Here icmsPerc has more than one use: the credit rate under 101 when no creditoSNPerc is given,
// the deduction from the ST under 201, and the ICMS written on the note under 900.
TEST(ItemTax, SimplesNacional)
{
    Verificar({
        {"CSOSN 101: the credit rate over the operation's value, 236,55 x 2,56 % = 6,06",
         Arroz([](ItemTaxInput& e) {
             e.simples = true;
             e.cst = "101";
             // creditoSNPerc is not set, so this rate serves as the credit rate and comes back in
             // pCredSN. 236,55 x 2,56 % = 6,0557, or 6,06.
             e.icmsPerc = 2.56;
         }),
         {{"pCredSN", 2.56}, {"creditoSN", 6.06}, {"baseIcmsNota", 0}, {"icmsNota", 0}, {"totalItem", 249}}},
        {"CSOSN 102: no ICMS written whatever rate was typed",
         Arroz([](ItemTaxInput& e) {
             e.simples = true;
             e.cst = "102";
             e.icmsPerc = 18;
         }),
         {{"baseIcmsNota", 0}, {"icmsNota", 0}, {"creditoSN", 0}}},
        {"CSOSN 201: the ST (140,00 x 18 % = 25,20 - 12,00) without an own ICMS written",
         Entrada(1, 100,
                 [](ItemTaxInput& e) {
                     e.simples = true;
                     e.cst = "201";
                     // Unlike under 101, this rate does not become a credit rate when
                     // creditoSNPerc is missing: the credit stays zero and the rate serves the ST
                     // alone.
                     e.icmsPerc = 12;
                     e.mvaPerc = 40;
                     e.destinoPerc = 18;
                 }),
         {{"baseIcmsNota", 0}, {"icmsST", 13.20}, {"creditoSN", 0}}},
        // LC 123/2006 art. 23: the credit rate over the operation's value,
        // the own rate apart for the ST deduction.
        {"CSOSN 201 with its credit: 236,55 x 2,56 % = 6,06; ST 331,17 x 18 % = 59,61 - 28,39 = 31,22",
         Arroz([](ItemTaxInput& e) {
             e.simples = true;
             e.cst = "201";
             e.icmsPerc = 12;
             // The two rates work side by side on 236,55: 12 % gives the 28,39 taken off the ST,
             // 2,56 % the credit of 6,06. The credit doesn't lower the ST: 59,61 - 28,39 = 31,22.
             e.creditoSNPerc = 2.56;
             e.mvaPerc = 40;
             e.destinoPerc = 18;
         }),
         {{"pCredSN", 2.56},
          {"creditoSN", 6.06},
          {"icms", 28.39},
          {"baseIcmsNota", 0},
          {"baseST", 331.17},
          {"icmsST", 31.22}}},
        {"CSOSN 101 with a credit rate of its own leaves the ICMS rate aside: 236,55 x 3,10 % = 7,33",
         Arroz([](ItemTaxInput& e) {
             e.simples = true;
             e.cst = "101";
             e.icmsPerc = 18;
             // Once given, this rate wins over icmsPerc. 236,55 x 3,10 % = 7,33, where the 18 %
             // typed above would give 42,58.
             e.creditoSNPerc = 3.10;
         }),
         {{"pCredSN", 3.10}, {"creditoSN", 7.33}, {"icmsNota", 0}}},
        {"a code without credit writes none, the typed rate kept",
         Arroz([](ItemTaxInput& e) {
             e.simples = true;
             e.cst = "102";
             // The rate is passed on in pCredSN even where the code grants no credit, so creditoSN
             // is the figure that tells whether there is one.
             e.creditoSNPerc = 2.56;
         }),
         {{"pCredSN", 2.56}, {"creditoSN", 0}}},
        {"CSOSN 500: ICMS charged before, nothing computed",
         Entrada(1, 100,
                 [](ItemTaxInput& e) {
                     e.simples = true;
                     e.cst = "500";
                     e.icmsPerc = 18;
                     // MVA and both rates are typed, so the zeros come from the code alone.
                     e.mvaPerc = 40;
                     e.destinoPerc = 18;
                 }),
         {{"baseIcmsNota", 0}, {"icmsNota", 0}, {"baseST", 0}, {"icmsST", 0}, {"totalItem", 100}}},
        {"CSOSN 900: the ICMS written as computed, 100,00 x 18 % = 18,00",
         Entrada(1, 100,
                 [](ItemTaxInput& e) {
                     e.simples = true;
                     // The one CSOSN in this table whose note shows the own ICMS.
                     e.cst = "900";
                     e.icmsPerc = 18;
                 }),
         {{"baseIcmsNota", 100}, {"icmsNota", 18}}},
    });
}

// Difference and fund need a buyer in another state and a code with ICMS of its own. Under a
// substitution code the difference gives way to the ST, and the fund is worked out on the ST base
// instead.
TEST(ItemTax, ConsumerOfAnotherState)
{
    Verificar({
        {"CST 00 at 12 %, 18 % and 2 % fund at the destination: 180,00 - 120,00 = 60,00, fund 20,00",
         Entrada(1, 1000,
                 [](ItemTaxInput& e) {
                     e.cst = "00";
                     e.icmsPerc = 12;
                     e.destinoPerc = 18;
                     e.fcpPerc = 2;
                     // No share is set for the destination, and the result gives it the whole
                     // difference, 100 %. Neither the 60,00 nor the fund of 20,00 enters
                     // totalItem, which stays at 1.000,00.
                     e.consumidorOutraUF = true;
                 }),
         {{"icms", 120},
          {"icmsDestino", 180},
          {"diferenca", 60},
          {"partilhaDestinoPerc", 100},
          {"partilhaDestino", 60},
          {"partilhaOrigem", 0},
          {"fcp", 20},
          {"totalItem", 1000}}},
        {"the fund follows the base, not the gross value: 950,00 x 2 % = 19,00",
         Entrada(1, 1000,
                 [](ItemTaxInput& e) {
                     e.cst = "00";
                     e.descontoPerc = 5;
                     e.icmsPerc = 12;
                     e.destinoPerc = 18;
                     e.fcpPerc = 2;
                     // Stating 100 % gives the split that the case above gets without setting it.
                     // The base is 950,00, so the difference is 950,00 x 6 % = 57,00.
                     e.partilhaDestinoPerc = 100;
                     e.consumidorOutraUF = true;
                 }),
         {{"baseIcms", 950}, {"diferenca", 57}, {"fcp", 19}}},
        {"CST 30: no difference; the fund on the ST base, 140,00 x 2 % = 2,80, in the total",
         Entrada(1, 100,
                 [](ItemTaxInput& e) {
                     e.cst = "30";
                     e.mvaPerc = 40;
                     e.destinoPerc = 18;
                     // Here the fund does enter the total, as it is charged with the ST: 100,00 +
                     // 25,20 + 2,80 = 128,00.
                     e.fcpPerc = 2;
                     e.consumidorOutraUF = true;
                 }),
         {{"diferenca", 0}, {"partilhaDestino", 0}, {"icmsST", 25.20}, {"fcp", 2.80}, {"totalItem", 128}}},
        {"CST 10 to a consumer of another state: the fund goes with the ST, not with the difference",
         Entrada(1, 100,
                 [](ItemTaxInput& e) {
                     e.cst = "10";
                     e.icmsPerc = 12;
                     e.mvaPerc = 40;
                     e.destinoPerc = 18;
                     e.fcpPerc = 2;
                     // The flag changes nothing in these figures: the ST is 25,20 - 12,00 = 13,20,
                     // the fund 140,00 x 2 % = 2,80, and the total 116,00.
                     e.consumidorOutraUF = true;
                 }),
         {{"icmsST", 13.20}, {"fcp", 2.80}, {"totalItem", 116}}},
        {"CST 60: ICMS charged before, no difference nor fund",
         Entrada(1, 100,
                 [](ItemTaxInput& e) {
                     e.cst = "60";
                     e.icmsPerc = 12;
                     e.destinoPerc = 18;
                     e.fcpPerc = 2;
                     e.consumidorOutraUF = true;
                 }),
         {{"diferenca", 0}, {"fcp", 0}, {"totalItem", 100}}},
        {"a Simples issuer shares no difference",
         Entrada(1, 100,
                 [](ItemTaxInput& e) {
                     e.simples = true;
                     e.cst = "102";
                     e.destinoPerc = 18;
                     e.fcpPerc = 2;
                     // Buyer, rate and fund would all call for a difference; simples alone rules
                     // it out.
                     e.consumidorOutraUF = true;
                 }),
         {{"diferenca", 0}, {"fcp", 0}, {"partilhaDestino", 0}}},
        {"inside the state no difference nor fund is charged",
         Entrada(1, 100,
                 [](ItemTaxInput& e) {
                     e.cst = "00";
                     e.icmsPerc = 12;
                     e.destinoPerc = 18;
                     // consumidorOutraUF is not set. icmsDestino is still worked out as 18,00, so
                     // it can't be used to tell whether a difference is due.
                     e.fcpPerc = 2;
                 }),
         {{"icmsDestino", 18}, {"diferenca", 0}, {"partilhaDestino", 0}, {"fcp", 0}}},
    });
}

TEST(ItemTax, PisAndCofinsOnTheStatedBase)
{
    Verificar({
        {"net value with the freight share: 236,55 + 10,00 = 246,55 at 1,65 % and 7,6 %",
         Arroz([](ItemTaxInput& e) {
             e.cstPisCofins = "01";
             e.pisPerc = 1.65;
             e.cofinsPerc = 7.6;
             e.rateio = 10;
             // The IPI rate is there to show that IPI stays out: with it the base would be above
             // 246,55. The freight share enters without any flag.
             e.ipiPerc = 10;
             e.cstIpi = "50";
         }),
         {{"basePisCofins", 246.55}, {"pis", 4.07}, {"cofins", 18.74}}},
        {"a code that does not charge them gives none",
         Arroz([](ItemTaxInput& e) {
             // The base goes to zero together with the two taxes, so no base is left standing
             // without a tax.
             e.cstPisCofins = "07";
             e.pisPerc = 1.65;
             e.cofinsPerc = 7.6;
         }),
         {{"basePisCofins", 0}, {"pis", 0}, {"cofins", 0}}},
    });
}

TEST(ItemTax, OnlyTheSubstitutionCodesCarryST)
{
    // The code alone decides: simples is not set, yet the three-digit 201, 202 and 203 carry ST as
    // well, and 010 gives the same as 10.
    for (const char* cst : {"10", "010", "30", "70", "201", "202", "203"}) {
        ItemTaxInput e = Entrada(1, 100, [cst](ItemTaxInput& x) {
            x.cst = cst;
            // No icmsPerc is set, so nothing is deducted whatever the code: 100,00 x 1,5 = 150,00,
            // and 18 % of it is 27,00.
            x.destinoPerc = 18;
            x.mvaPerc = 50;
        });
        const ItemTaxResult r = calc(e);
        EXPECT_TRUE(r.substituicao) << cst;
        EXPECT_EQ(r.baseST, Moeda(150)) << cst;
        EXPECT_EQ(r.icmsST, Moeda(27)) << cst;
    }
    // Beside real codes without ST the list has text that is no code at all. Such text must give
    // no ST and no error; 0201 in particular is not read as 201.
    for (const char* cst : {"60", "20", "500", "", "0201", "ABC"}) {
        const ItemTaxResult r = calc(Entrada(1, 100, [cst](ItemTaxInput& x) {
            x.cst = cst;
            x.icmsPerc = 18;
            x.destinoPerc = 18;
            // MVA and both rates would yield an ST if the code let them, so the zeros below depend
            // on the code only.
            x.mvaPerc = 50;
        }));
        EXPECT_FALSE(r.substituicao) << cst;
        EXPECT_EQ(r.baseST, Moeda(0)) << cst;
        EXPECT_EQ(r.icmsST, Moeda(0)) << cst;
        EXPECT_EQ(r.totalItem, Moeda(100)) << cst;
    }
}

// ADCT art. 82 and NT 2016.002: the fund goes with the substitution wherever
// an item carries ST and a fund rate applies, to any buyer (here a reseller
// inside the state), on the ST base, into the item's total.
TEST(ItemTax, FundGoesWithTheSubstitutionToAnyBuyer)
{
    Verificar({
        {"CST 10: own 18,00, ST 140,00 x 18 % = 25,20 - 18,00 = 7,20, fund 140,00 x 2 % = 2,80",
         Entrada(1, 100,
                 [](ItemTaxInput& e) {
                     e.cst = "10";
                     e.icmsPerc = 18;
                     e.mvaPerc = 40;
                     e.destinoPerc = 18;
                     // consumidorOutraUF is not set, and the fund is charged all the same. The
                     // total is 100,00 + 7,20 + 2,80 = 110,00.
                     e.fcpPerc = 2;
                 }),
         {{"icms", 18}, {"baseST", 140}, {"icmsST", 7.20}, {"fcp", 2.80}, {"totalItem", 110}}},
        {"CST 70: fund on the reduced ST base, 112,00 x 2 % = 2,24",
         Entrada(2, 50,
                 [](ItemTaxInput& e) {
                     e.cst = "70";
                     e.icmsPerc = 18;
                     e.reducaoPerc = 10;
                     // The fund follows the ST base after its reduction: on 140,00 it would be
                     // 2,80. The total is 100,00 + 3,96 + 2,24 = 106,20.
                     e.reducaoSTPerc = 20;
                     e.mvaPerc = 40;
                     e.destinoPerc = 18;
                     e.fcpPerc = 2;
                 }),
         {{"baseST", 112}, {"icmsST", 3.96}, {"fcp", 2.24}, {"totalItem", 106.20}}},
        {"CSOSN 202: ST 13,20 and fund 2,80",
         Entrada(1, 100,
                 [](ItemTaxInput& e) {
                     e.simples = true;
                     e.cst = "202";
                     e.icmsPerc = 12;
                     e.mvaPerc = 40;
                     e.destinoPerc = 18;
                     e.fcpPerc = 2;
                 }),
         {{"icmsST", 13.20}, {"fcp", 2.80}, {"totalItem", 116}}},
        {"no fund rate, no fund",
         Entrada(1, 100,
                 [](ItemTaxInput& e) {
                     e.cst = "10";
                     e.icmsPerc = 18;
                     e.mvaPerc = 40;
                     e.destinoPerc = 18;
                 }),
         {{"fcp", 0}, {"totalItem", 107.20}}},
        {"an item without ST inside the state carries no fund",
         Entrada(1, 100,
                 [](ItemTaxInput& e) {
                     e.cst = "00";
                     e.icmsPerc = 18;
                     // A fund rate alone charges nothing: it takes either a code with ST or a
                     // consumer of another state.
                     e.fcpPerc = 2;
                 }),
         {{"fcp", 0}, {"totalItem", 100}}},
    });
}

// LC 123/2006 art. 13 §1 XIII "h" and EC 87/2015: a Simples Nacional issuer
// pays the difference through its own regime, so its note carries no
// destination's share, whatever code an item was typed with (a CST of the
// normal regime included).
TEST(ItemTax, SimplesIssuerNeverCarriesTheDifference)
{
    for (const char* cst : {"00", "10", "20", "51", "70", "90", "101", "102", "201", "900"}) {
        const ItemTaxResult r = calc(Entrada(1, 1000, [cst](ItemTaxInput& e) {
            // The only field that turns the difference off here. Both consumer flags and a higher
            // destination rate are set, and the codes include those that carry it in the second
            // loop.
            e.simples = true;
            e.cst = cst;
            e.icmsPerc = 12;
            e.destinoPerc = 18;
            e.fcpPerc = 2;
            e.consumidorOutraUF = true;
            e.consumidorFinal = true;
        }));
        EXPECT_FALSE(r.difal) << cst;
        EXPECT_EQ(r.diferenca, Moeda(0)) << cst;
        EXPECT_EQ(r.partilhaDestino, Moeda(0)) << cst;
        EXPECT_EQ(r.partilhaOrigem, Moeda(0)) << cst;
        // Checked as "not the destination's fund" and not as "no fund", because codes with ST in
        // the list may still carry a fund along with the substitution.
        EXPECT_NE(r.destinoFCP, DestinoFCP::UFDestino) << cst;
        // ItemComDifal is asked on its own as well, so that this rule and the result of calc can't
        // drift apart.
        EXPECT_FALSE(ItemComDifal(CodigoIcmsDoItem(cst), true, true)) << cst;
    }
    // The same items of a shop in the normal regime: those with ICMS of
    // their own carry it (1.000,00 x (18 - 12) % = 60,00).
    for (const char* cst : {"00", "20", "51", "90"}) {
        // simples stays unset. Reduction and deferral are unset too, so 20 and 51 keep the whole
        // base and all four codes give 180,00 - 120,00 = 60,00.
        const ItemTaxResult r = calc(Entrada(1, 1000, [cst](ItemTaxInput& e) {
            e.cst = cst;
            e.icmsPerc = 12;
            e.destinoPerc = 18;
            e.consumidorOutraUF = true;
        }));
        EXPECT_TRUE(r.difal) << cst;
        EXPECT_EQ(r.diferenca, Moeda(60)) << cst;
    }
}
