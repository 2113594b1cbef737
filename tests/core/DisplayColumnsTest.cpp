// What grids and print-outs show: number formats, computed display columns
// and code texts, cell by cell.
#include "core/DisplayColumns.h"
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

// A default QVariant, so the key is in the row but holds no value. That differs from leaving the
// key out, and from a stored 0 as well: descaicms below gives one text for this and another for
// 0.0.
const QVariant Nulo; // empty field

// Expected money texts go through the same formatter the columns use, padding included. The cases
// that write their text out in full, such as "      1.234,50", are what pins the padded width of
// 14 and the separators.
QString M(double v) // money text
{
    return FormataValor(v);
}

// One cell to check. The row holds just the values that the column needs, keyed by field name. A
// key that starts with a colon, such as ":recno" or ":valor_pago", stands for something the row
// does not store and the caller has to supply.
struct CellCase {
    const char* source;
    const char* column;
    QVariantMap row;
    // Compared character by character, so leading spaces count.
    QString expected;
};

// Builds a separate row for each case, so no value leaks from one case to the next. EXPECT_EQ lets
// the remaining cases run after a mismatch. The failure is reported from this helper's line, which
// makes the source.column label the way to find the case. Cases on the same column share that
// label and are told apart by the expected text.
void expectCells(const std::vector<CellCase>& cases)
{
    for (const CellCase& c : cases)
        EXPECT_EQ(TextoExibicao(c.source, c.column, LinhaDeValores(c.row)), c.expected) << c.source << "." << c.column;
}

// The format hangs on the source and column together, not on the column name: qtde has three
// decimals in produtos, the FormataValor5 style in vendanfce and the money style in tblretorno.
TEST(DisplayColumns, NumberFormatsOfStoredColumns)
{
    // An empty value is not treated alike everywhere: produtos.custo turns it into "0,00" while
    // historico.custo stays blank. A number stored as text is read with its decimal comma, so
    // "10,5" becomes 10.5. For desconto_percentual the first rounding matters, since 0.0014999 cut
    // straight to three decimals would give 0.001 and not 0.002.
    expectCells({
        {"cupom", "total", {{"total", Nulo}}, "          0,00"}, // ten spaces then 0,00
        {"cupom", "total", {{"total", 1234.5}}, "      1.234,50"},
        {"produtos", "qtde", {{"qtde", Nulo}}, "         0,000"}, // zero, in the style of every figure
        {"produtos", "qtde", {{"qtde", 2.5}}, FormataQtde(2.5)},
        // A price in two decimals, three for a price by the litre.
        {"produtos", "venda", {{"venda", 22.0}}, "22,00"},
        {"produtos", "venda", {{"venda", 5.899}}, "5,899"},
        {"produtos", "custo", {{"custo", Nulo}}, "0,00"},
        {"vendanfce", "qtde", {{"qtde", 1.5}}, FormataValor5(1.5)},
        {"vendanfce", "qtde", {{"qtde", Nulo}}, FormataValor5(0)},
        // rounded to 5 decimals before the quantity text: 0.0014999 -> 0.0015 -> 0.002
        {"vendanfce", "desconto_percentual", {{"desconto_percentual", 0.0014999}}, FormataQtde(0.002)},
        {"historico", "custo", {{"custo", Nulo}}, ""},
        {"historico", "custo", {{"custo", 2.0}}, M(2)},
        {"qranalisecupom", "desconto", {{"desconto", 3.0}}, M(3)},
        {"dep", "venda", {{"venda", 7.0}}, M(7)},
        {"cupom1", "estoque_atual", {{"estoque_atual", 4.0}}, FormataQtde(4.0)},
        {"prod2", "preco_venda", {{"preco_venda", 2.0}}, FormataValor5(2)},
        {"nfe", "Total_ICMSTot_vNF", {{"Total_ICMSTot_vNF", "10,5"}}, M(10.5)},
        {"cupom", "terminal", {{"terminal", "CX1"}}, "CX1"},
        // the fiscal data module's work tables take an empty value as 0
        {"tblpgto", "valor_bruto", {{"valor_bruto", Nulo}}, M(0)},
        {"tblretorno", "qtde", {{"qtde", 3.0}}, M(3)},
        {"tblresumoformas", "total", {{"total", Nulo}}, "         0,000"}, // with a comma
        {"tblcomplementos", "valor", {{"valor", 1.25}}, FormataQtde(1.25)},
        {"tblpgto", "descevento", {{"evento", 5}}, "Payer"},
        {"tblpgto", "descevento", {{"evento", 6}}, "Nenhum"},
        {"tblpgto", "descevento", {{"evento", Nulo}}, ""},
    });
    // Source and column names match whatever their case.
    EXPECT_EQ(FormatoDaColuna("CUPOM1", "Estoque_Atual"), DisplayFormat::Quantity);
    // A computed column has a format of its own, just as a stored one has.
    EXPECT_EQ(FormatoDaColuna("cupom1", "valor_liquido_total"), DisplayFormat::Money);
    EXPECT_EQ(FormatoDaColuna("sistema", "endereco_completo"), DisplayFormat::Text);
    // Plain leaves the value as it is, which is why terminal shows "CX1" in the cases above.
    EXPECT_EQ(FormatoDaColuna("cupom", "terminal"), DisplayFormat::Plain);
}

// Each computed column is worked out from the other fields of its row and then formatted. The
// inputs are small round numbers, so every expected figure can be checked by hand.
TEST(DisplayColumns, SaleFormulas)
{
    // Per unit, 5% of 10 is 0.5, which leaves 9.5; times 3 these become 1.5 and 28.5. The rounding
    // of 0.2 is kept out of both net values and has its own total, 0.2 x 3 = 0.6. It does enter
    // the general percentage: (0.5 + 0.2) / 10 = 7%.
    const QVariantMap item{{"valor_bruto_unitario", 10.0},
                           {"desconto_percentual", 5.0},
                           {"qtde", 3.0},
                           {"valor_arredondamento_unitario", 0.2}};
    // The gross price is the divisor of descontos_geral_percentual, so a price of 0 must give 0
    // there.
    const QVariantMap freeItem{{"valor_bruto_unitario", 0.0}, {"desconto_percentual", 5.0}};
    // Both reductions add up, 4 + 1 = 5, and 5 over the 50 of produtos is 10%.
    const QVariantMap sale{{"produtos", 50.0}, {"desconto", 4.0}, {"arredondamento", 1.0}};
    // Keeps the discounts above zero, so that the divisor alone is what makes the percentage 0.
    const QVariantMap emptySale{{"produtos", 0.0}, {"desconto", 4.0}, {"arredondamento", 1.0}};
    // With taxa_servico set, the vendanfce values rise by 10%: 10 becomes 11, and 2.5 x 4 = 10
    // becomes 11 too. A missing flag acts as false and a 1 acts as true. In ficha the discount is
    // a percentage of what is still owed: 10% of 100 - 20 is 8, which leaves 72.
    expectCells({
        {"cupom", "descontos", sale, M(5)},
        {"qranalisecupom", "descontos", sale, M(5)},
        {"cupom", "percentual_descontos_arredonda", sale, M(10)},
        {"cupom", "percentual_descontos_arredonda", emptySale, "          0,00"}, // never a division by zero
        {"cupom1", "desconto_valor_unitario", item, M(0.5)},
        {"cupom1", "desconto_valor_total", item, M(1.5)},
        {"cupom1", "valor_liquido_unitario", item, M(9.5)},
        {"cupom1", "valor_liquido_total", item, M(28.5)},
        {"cupom1", "valor_arredondamento_total", item, M(0.6)},
        {"cupom1", "descontos_geral_percentual", item, M(7)},
        {"cupom1", "descontos_geral_percentual", freeItem, M(0)},
        {"vendanfce", "item", {{":recno", 3}}, "3"},
        {"vendanfce", "valor_liq_unitario", {{"valor_liq_unitario", 10.0}, {"taxa_servico", true}}, FormataQtde(11.0)},
        {"vendanfce", "valor_liq_unitario", {{"valor_liq_unitario", 10.0}, {"taxa_servico", false}}, FormataQtde(10.0)},
        {"vendanfce", "valor_liq_unitario", {{"valor_liq_unitario", 10.0}}, FormataQtde(10.0)},
        {"vendanfce",
         "total_liquido",
         {{"valor_liq_unitario", 2.5}, {"qtde", 4.0}, {"taxa_servico", 1}},
         FormataQtde(11.0)},
        {"vendanfce", "total_liquido", {{"valor_liq_unitario", 2.5}, {"qtde", 4.0}}, FormataQtde(10.0)},
        {"formas", "valor_com_desconto_forma", {{":valor_pago", 100.0}, {"percentual_desconto_forma", 5.0}}, M(95)},
        {"formas", "valor_com_desconto_forma", {{":valor_pago", 100.0}, {"percentual_desconto_forma", 0.0}}, M(100)},
        {"pre", "produtos_liquido", {{"produtos", 12.0}}, M(12)},
        {"pre", "adiantamentos_total", {{":adiantamentos", 30.0}}, M(30)},
        {"pdv2", "diferenca", {{"valor_lancado", 100.0}, {"valor_contado", 90.0}}, M(10)},
        {"ficha", "vldesconto", {{"desconto", 10.0}, {"debito", 100.0}, {"credito", 20.0}}, M(8)},
        {"ficha", "vldebito", {{"desconto", 10.0}, {"debito", 100.0}, {"credito", 20.0}}, M(72)},
    });
}

// Margins are taken over cost, and both a loss and a cost of zero show 0: a sale at 8 against a
// cost of 10 does not appear as -20.
TEST(DisplayColumns, ProductAndPurchaseFormulas)
{
    // The two prices differ on purpose of telling the formulas apart. Profit uses venda, 12 - 10 =
    // 2 and 6 for three units, while margem and total_venda use vl_venda: (15 - 10) / 10 = 50% and
    // 15 x 3 = 45. Swapping the fields would give 20% and 36.
    const QVariantMap purchase{{"venda", 12.0}, {"custo", 10.0}, {"qtde", 3.0}, {"vl_venda", 15.0}};
    // Here desconto is a percentage: 4 x 2.5 = 10 gross, 15% of it is 1.5, net 8.5. The tax share
    // is taken on the gross, 12% of 10 = 1.2; on the net it would be 1.02.
    const QVariantMap nfeItem{{"qtde", 4.0}, {"valor", 2.5}, {"desconto", 15.0}, {"ibpt_aliq_tributos", 12.0}};
    // In descaicms the rates 97, 98, 99 and 0 are codes with a text, and 18 is shown as a number.
    // An empty rate is shown as zero money, not as the text that 0.0 gets. In ICMS_PIS_COFINS a
    // filled cest puts the figure in "(-" and ")", with the padding inside the brackets, but an
    // empty figure stays blank even then.
    expectCells({
        {"prod2", "total", {{"qtde", 2.0}, {"preco_venda", 3.5}}, M(7)},
        {"produtos", "margem", {{"venda", 15.0}, {"custo", 10.0}}, M(50)},
        {"produtos", "margem", {{"venda", 8.0}, {"custo", 10.0}}, M(0)},
        {"produtos", "margem", {{"venda", 8.0}, {"custo", 0.0}}, M(0)},
        {"produtos", "total_custo", {{"custo", 2.0}, {"qtde", 5.0}}, M(10)},
        {"compra1", "lucro_unitario", purchase, M(2)},
        {"compra1", "lucro_total", purchase, M(6)},
        {"compra1", "margem", purchase, M(50)},
        {"compra1", "margem", {{"vl_venda", 15.0}, {"custo", 0.0}}, M(0)},
        {"compra1", "total_custo", purchase, M(30)},
        {"compra1", "total_venda", purchase, M(45)},
        {"nfe1", "valor_bruto_total", nfeItem, M(10)},
        {"nfe1", "valor_desconto_total", nfeItem, M(1.5)},
        {"nfe1", "vl_liquido_total", nfeItem, M(8.5)},
        {"nfe1", "IBPT_Total_Tributos", nfeItem, M(1.2)},
        // The whole CFOP: the note's figure before the three typed, or as
        // the note wrote it.
        {"nfe1", "cfop", {{"cfop", "102"}, {":prefixo_cfop", "6"}}, "6102"},
        {"nfe1", "cfop", {{"cfop", "102"}, {"cfop_completa", "5405"}, {":prefixo_cfop", "6"}}, "5405"},
        {"movprod", "lucro", {{"valor", 10.0}, {"custo", 4.0}}, M(6)},
        {"movprod1", "lucro", {{"valor", 0.0}, {"custo", 4.0}}, M(0)},
        {"movprod1", "lucro", {{"valor", 10.0}, {"custo", 4.0}}, M(6)},
        {"rmovprod", "margem", {{"liquido", 12.0}, {"custo", 10.0}}, M(20)},
        {"rmovprod", "margem", {{"liquido", 9.0}, {"custo", 10.0}}, M(0)},
        {"rmovprod", "descaicms", {{"aicms", 97.0}}, "ICMS ST"},
        {"rmovprod", "descaicms", {{"aicms", 98.0}}, "ISENÇÃO"},
        {"rmovprod", "descaicms", {{"aicms", 0.0}}, "ISENÇÃO"},
        {"rmovprod", "descaicms", {{"aicms", 99.0}}, "NI"},
        {"rmovprod", "descaicms", {{"aicms", 18.0}}, M(18)},
        {"rmovprod", "descaicms", {{"aicms", Nulo}}, M(0)},
        {"prodabc", "ICMS_PIS_COFINS", {{"ICMS_PIS_COFINS", 3.5}, {"cest", "1234567"}}, "(-" + M(3.5) + ")"},
        {"prodabc", "ICMS_PIS_COFINS", {{"ICMS_PIS_COFINS", 3.5}, {"cest", ""}}, M(3.5)},
        {"prodabc", "ICMS_PIS_COFINS", {{"ICMS_PIS_COFINS", Nulo}, {"cest", "1234567"}}, ""},
    });
}

// The comma follows the street as soon as the number or the complement is filled. A missing number
// still leaves its place, hence the two spaces before "fundos", while a missing complement leaves
// no trailing space.
TEST(DisplayColumns, AddressJoin)
{
    const struct {
        const char *nro, *complemento, *expected;
    } cases[] = {
        {"10", "sala 2", "Rua A, 10 sala 2"},
        {"", "", "Rua A"},
        {"5", "", "Rua A, 5"},
        {"", "fundos", "Rua A,  fundos"},
    };
    // Blank parts reach the row as empty strings, not as null values.
    for (const auto& c : cases)
        EXPECT_EQ(
            TextoExibicao("sistema", "endereco_completo",
                          LinhaDeValores({{"endereco", "Rua A"}, {"nro", c.nro}, {"complemento", c.complemento}})),
            QString(c.expected));
}

// The sale's rounding is shared among its lines by their weight in produtos. The share s lowers
// the net total, 2 x 9 - 0.18 = 17.82, and raises the discount, 2 x 1 + 0.18 = 2.18. Returned
// units leave the cost: 6 x (2 - 0.5) = 9.
TEST(DisplayColumns, ReportFormulas)
{
    // d = 1, n = 9, s = 2 x 9 / 40 x 0.4 = 0.18
    const QVariantMap line{{"valor", 10.0},         {"desconto", 10.0}, {"qtde", 2.0},          {"produtos", 40.0},
                           {"arredondamento", 0.4}, {"custo", 6.0},     {"qtde_devolvida", 0.5}};
    // With produtos at 0 there is nothing to share the rounding by, so the share is 0 and the net
    // total stays at 2 x 9 = 18.
    QVariantMap lineWithoutTotal = line;
    lineWithoutTotal["produtos"] = 0.0;
    // The same profit of 10 over two divisors: margem divides by the cost, 10 / 20 = 50%, and
    // lucratividade by the sale, 10 / 30 = 33.33%. Each has a case where its own divisor is 0.
    const QVariantMap embalagem{{"venda", 30.0}, {"custo", 20.0}};
    // The available balance is the limit less what is owed, 200 - 63 = 137, but a limit of 0 gives
    // 0 and not -100. The weekday accepts a date or its ISO text, and an empty date stays blank.
    expectCells({
        {"qrlistavenda", "saldo_venda", line, M(2)},
        {"qrlistavenda", "total_custo", line, M(9)},
        {"qrlistavenda", "valor_liquido_total", line, M(17.82)},
        {"qrlistavenda", "vl_desconto_geral", line, M(2.18)},
        {"qrlistavenda", "lucro", line, M(5.64)},
        {"qrlistavenda", "valor_liquido_total", lineWithoutTotal, M(18)},
        // The debtors' discount is an amount.
        {"qrdevedores", "liquido", {{"debito", 100.0}, {"credito", 30.0}, {"desconto", 7.0}}, M(63)},
        {"qrdevedores",
         "saldo_disponivel",
         {{"debito", 100.0}, {"credito", 30.0}, {"desconto", 7.0}, {"limite", 200.0}},
         M(137)},
        {"qrdevedores", "saldo_disponivel", {{"debito", 100.0}, {"limite", 0.0}}, M(0)},
        {"qrresumofichavenc", "total", {{"debito", 100.0}, {"credito", 30.0}, {"desconto", 5.0}}, M(65)},
        {"qrformasgeral", "saldo", {{"entrada", 50.0}, {"saida", 20.0}}, M(30)},
        {"qrresumoformaoperacao", "saldo", {{"entrada", 50.0}, {"saida", 20.0}}, M(30)},
        {"qrresumo_operacao_pdv", "valor", {{"entrada", 50.0}, {"saida", 20.0}}, M(30)},
        {"qrresumovendedor", "vl_comissao", {{"comissao", 5.0}, {"valor", 200.0}}, M(10)},
        {"qrresumovendasvendedor", "lucro", embalagem, M(10)},
        {"qrresumovendaporembalagens", "lucro", embalagem, M(10)},
        {"qrresumovendaporembalagens", "margem", embalagem, M(50)},
        {"qrresumovendaporembalagens", "margem", {{"venda", 30.0}, {"custo", 0.0}}, M(0)},
        {"qrresumovendaporembalagens", "lucratividade", embalagem, M(100.0 / 3)},
        {"qrresumovendaporembalagens", "lucratividade", {{"venda", 0.0}, {"custo", 5.0}}, M(0)},
        {"qrresumodespdia", "dia_da_semana", {{"data", QDate(2024, 1, 1)}}, "Segunda-feira"},
        {"qrresumodespdia", "dia_da_semana", {{"data", "2024-01-07"}}, "Domingo"},
        {"qrresumodespdia", "dia_da_semana", {{"data", Nulo}}, ""},
    });
}

// Texts that stand for a code or a set of flags, including codes that count only when another
// field of the row allows it.
TEST(DisplayColumns, CodeTextsOfTheRow)
{
    // An empty code can still have a text, as "OUTRAS" and "Ativo" show. In etiq1 the meaning of
    // dado_fonte depends on operacao, and an empty operacao is not taken as 0. The historico texts
    // need a quantity of their own kind that is neither empty nor 0. When several flags are set
    // the later stage wins: cancelled over transmitted, downloaded over manifested.
    expectCells({
        {"formas", "desc_evento", {{"evento", 4}}, "TEF"},
        {"pre", "desc_tipo_mov", {{"tipo_movimento", 3}}, ""}, // an order shows nothing
        {"pre", "desc_tipo_mov", {{"tipo_movimento", 2}}, "COMANDA"},
        {"impressoes", "modelo", {{"tiipo_de_impressora", 11}}, "Não definida"},
        {"qrpdv1", "des_tipo_lcto", {{"tipo_lancamento", 3}}, "SANGRIA"},
        {"qrresumotipovenda", "desc_tipo", {{"tipo_de_venda", Nulo}}, "OUTRAS"},
        {"tblprodped", "desc_status_item", {{"Status_item", Nulo}}, "Ativo"},
        {"etiq1", "desc_fonte", {{"operacao", 0}, {"dado_fonte", 2}}, "Cadastro de Clientes"},
        {"etiq1", "desc_fonte", {{"operacao", 4}, {"dado_fonte", 1}}, "Cadastro de produtos"},
        {"etiq1", "desc_fonte", {{"operacao", 2}, {"dado_fonte", 2}}, ""},
        {"etiq1", "desc_fonte", {{"operacao", Nulo}, {"dado_fonte", 2}}, ""},
        {"historico", "desc_tipo_compra", {{"qtde_compra", 5.0}, {"tipo_de_compra", 1}}, "Compra Expressa"},
        {"historico", "desc_tipo_compra", {{"qtde_compra", 5.0}, {"tipo_de_compra", 0}}, "Compra Normal"},
        {"historico", "desc_tipo_compra", {{"qtde_compra", Nulo}, {"tipo_de_compra", 1}}, ""},
        {"historico", "desc_tipo_inventario", {{"qtde_inventario", 3.0}, {"tipo", 2}}, "Inventário Fiscal"},
        {"historico", "desc_tipo_inventario", {{"qtde_inventario", 0.0}, {"tipo", 2}}, ""},
        {"nfce",
         "desc_status_transmissao",
         {{"NFCe_Transmitida", true}, {"nfce_cancelada", true}, {"NFCE_Emitida_em_Contingencia", true}},
         "Cancelada"},
        {"nfe", "status", {{"enviada", true}, {"cancelada", true}}, "Cancelada"},
        {"dfe",
         "desc_manifestada",
         {{"arquivada", false}, {"manifestada", true}, {"baixada", true}},
         "Download efetuado"},
    });
    // The stored code column itself keeps its number.
    EXPECT_EQ(TextoExibicao("formas", "evento", LinhaDeValores({{"evento", 4}})), "4");
}

} // namespace
