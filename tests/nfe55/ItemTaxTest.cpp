// The item tax computation on named cases an accountant can check by hand.
#include "nfe55/ItemTax.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

struct Caso {
    const char* nome;
    ItemTaxInput entrada;
    // The values checked, as the form shows them.
    std::vector<std::pair<const char*, double>> esperado;
};

double Valor(const ItemTaxResult& r, const std::string& nome)
{
    const std::map<std::string, double> v{{"bruto", r.bruto},
                                          {"desconto", r.desconto},
                                          {"liquido", r.liquido},
                                          {"tributos", r.tributos},
                                          {"ipi", r.ipi},
                                          {"baseIcms", r.baseIcms},
                                          {"icms", r.icms},
                                          {"icmsDestino", r.icmsDestino},
                                          {"diferenca", r.diferenca},
                                          {"baseST", r.baseST},
                                          {"icmsST", r.icmsST},
                                          {"totalItem", r.totalItem},
                                          {"pis", r.pis},
                                          {"cofins", r.cofins},
                                          {"fcp", r.fcp},
                                          {"partilhaDestino", r.partilhaDestino},
                                          {"partilhaOrigemPerc", r.partilhaOrigemPerc},
                                          {"partilhaOrigem", r.partilhaOrigem}};
    return v.at(nome);
}

ItemTaxInput Entrada(double qtde, double valor, std::function<void(ItemTaxInput&)> ajuste = {})
{
    ItemTaxInput e;
    e.qtde = qtde;
    e.valor = valor;
    if (ajuste)
        ajuste(e);
    return e;
}

} // namespace

TEST(ItemTax, NamedCases)
{
    const std::vector<Caso> casos{
        {"the base is the gross value, not the net",
         Entrada(3, 3.333,
                 [](ItemTaxInput& e) {
                     e.descontoPerc = 10;
                     e.icmsPerc = 18;
                 }),
         {{"bruto", 10}, {"desconto", 1}, {"liquido", 9}, {"baseIcms", 10}, {"icms", 1.8}}},
        {"the difference goes to the destination by its share",
         Entrada(1, 100,
                 [](ItemTaxInput& e) {
                     e.icmsPerc = 18;
                     e.destinoPerc = 20;
                     e.partilhaDestinoPerc = 100;
                 }),
         {{"baseIcms", 100},
          {"icms", 18},
          {"icmsDestino", 20},
          {"diferenca", 2},
          {"partilhaDestino", 2},
          {"partilhaOrigemPerc", 0},
          {"partilhaOrigem", 0}}},
        {"a substitution item with IPI in the reduced base",
         Entrada(2, 50,
                 [](ItemTaxInput& e) {
                     e.ipiPerc = 10;
                     e.incluirIpi = true;
                     e.reducaoPerc = 10;
                     e.icmsPerc = 18;
                     e.destinoPerc = 12;
                     e.cst = "10";
                     e.mvaPerc = 40;
                     e.pisPerc = 1.65;
                     e.cofinsPerc = 7.6;
                     e.fcpPerc = 2;
                     e.tributosPerc = 10;
                 }),
         {{"bruto", 100},
          {"ipi", 10},
          {"baseIcms", 99},
          {"icms", 17.82},
          {"icmsDestino", 11.88},
          {"diferenca", 0},
          {"baseST", 138.6},
          {"icmsST", 16.63},
          {"totalItem", 126.63},
          {"pis", 1.65},
          {"cofins", 7.6},
          {"fcp", 2},
          {"tributos", 10}}},
        {"an exact half rounds to the even figure", Entrada(1, 0.125), {{"bruto", 0.12}, {"totalItem", 0.12}}},
        {"the typed quantity and price are cut to their decimals first", Entrada(1.0004, 10.000004), {{"bruto", 10}}},
        {"without ICMS the base is empty and ST is the freight alone",
         Entrada(1, 100,
                 [](ItemTaxInput& e) {
                     e.cst = "10";
                     e.mvaPerc = 40;
                     e.destinoPerc = 12;
                     e.freteBaseIcms = 5;
                     e.freteBaseST = 5;
                 }),
         {{"baseIcms", 0}, {"icms", 0}, {"baseST", 5}, {"icmsST", 0.6}}},
        {"the freight terms enter each base as given",
         Entrada(1, 100,
                 [](ItemTaxInput& e) {
                     e.icmsPerc = 10;
                     e.cst = "10";
                     e.destinoPerc = 10;
                     e.freteBaseIcms = 5;
                 }),
         {{"baseIcms", 105}, {"icms", 10.5}, {"baseST", 105}, {"icmsST", 10.5}}},
    };
    for (const Caso& c : casos) {
        const ItemTaxResult r = calc(c.entrada);
        for (const auto& [nome, valor] : c.esperado)
            EXPECT_DOUBLE_EQ(Valor(r, nome), valor) << c.nome << ": " << nome;
    }
}

TEST(ItemTax, OnlyTheSubstitutionCodesCarryST)
{
    for (const char* cst : {"10", "010", "30", "70", "201", "202", "203"}) {
        ItemTaxInput e = Entrada(1, 100, [cst](ItemTaxInput& x) {
            x.cst = cst;
            x.icmsPerc = 18;
            x.destinoPerc = 18;
            x.mvaPerc = 50;
        });
        const ItemTaxResult r = calc(e);
        EXPECT_TRUE(r.substituicao) << cst;
        EXPECT_DOUBLE_EQ(r.baseST, 150) << cst;
        EXPECT_DOUBLE_EQ(r.icmsST, 27) << cst;
    }
    for (const char* cst : {"60", "20", "500", "", "0201", "ABC"}) {
        const ItemTaxResult r = calc(Entrada(1, 100, [cst](ItemTaxInput& x) {
            x.cst = cst;
            x.icmsPerc = 18;
            x.destinoPerc = 18;
            x.mvaPerc = 50;
        }));
        EXPECT_FALSE(r.substituicao) << cst;
        EXPECT_DOUBLE_EQ(r.baseST, 0) << cst;
        EXPECT_DOUBLE_EQ(r.icmsST, 0) << cst;
        EXPECT_DOUBLE_EQ(r.totalItem, 100) << cst;
    }
}
