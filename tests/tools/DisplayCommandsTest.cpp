/*
 * Runs the qvtool routines that show how codes, columns and table definitions are presented,
 * without any database being set up. Each case passes plain arguments through RunCommand. Good
 * ones must give exit 0 and exactly one line, and bad ones exit 2 with nothing on standard output.
 */
#include "tests/tools/RunCommand.h"
#include "tools/qvtool/DisplayCommands.h"

#include <gtest/gtest.h>

using namespace qvtool;

namespace {

qvtest::CommandOutput run(const Args& argv) { return qvtest::RunCommand(registerDisplayCommands, argv); }

} // namespace

TEST(DisplayCommands, EveryRoutineAnswersOnOneLine)
{
    // The expected text is kept without its line end, which the loop adds.
    struct C {
        Args argv;
        const char* line;
    };
    // Cancelled wins over transmitted when both are true, and an empty argument is not the same as
    // false: it changes "Transmitida" into the "(Cont.)" form. Numbers keep their leading blanks.
    // A zero product total gives 0,00 for the percentage instead of a division by zero, and an
    // empty quantity shows as zero. The net total is 10 less 5 percent, times 3: 28,50.
    const C cases[] = {
        {{"StatusNFCe", "", "true", "true", "true", ""}, "Cancelada"},
        {{"StatusNFCe", "", "true", "false", "true", ""}, "Transmitida"},
        {{"StatusNFCe", "", "true", "", "true", ""}, "Transmitida (Cont.)"},
        {{"StatusNFCe", "", "", "", "", ""}, "Não enviada"},
        {{"StatusNFe", "true", "true", ""}, "Cancelada"},
        {{"StatusDFe", "false", "true", "true"}, "Download efetuado"},
        {{"TextoCodigo", "cupom.tipo_de_venda", "3"}, "Entrega a Domicilio"},
        {{"TextoCodigo", "formas.desc_evento", "8"}, "PIX Integrado"},
        {{"TextoCodigo", "pre1.Status_item"}, "Ativo"},
        {{"TextoCodigo", "impressoes.tiipo_de_impressora", "11"}, "Não definida"},
        {{"TextoExibicao", "cupom", "percentual_descontos_arredonda", "produtos=0", "desconto=4"}, "          0,00"},
        {{"TextoExibicao", "cupom1", "valor_liquido_total", "valor_bruto_unitario=10", "desconto_percentual=5",
          "qtde=3"},
         "         28,50"},
        {{"TextoExibicao", "produtos", "qtde", "qtde="}, "         0,000"},
        {{"TextoExibicao", "sistema", "endereco_completo", "endereco=Rua A", "nro=10", "complemento="}, "Rua A, 10"},
        {{"TextoExibicao", "pre", "desc_tipo_mov", "tipo_movimento=3"}, ""},
        {{"FormatoColuna", "vendanfce", "qtde"}, "FiveDecimals"},
        {{"FormatoColuna", "cupom", "terminal"}, "Plain"},
        {{"SchemaDDL", "sqlite", "cupom9"},
         "CREATE TABLE cupom9 (numero INTEGER, romaneio INTEGER, qv_id INTEGER PRIMARY KEY); "
         "CREATE INDEX ix_cupom9_numero ON cupom9 (numero)"},
    };
    for (const C& c : cases) {
        const qvtest::CommandOutput o = run(c.argv);
        EXPECT_EQ(o.codigo, 0) << c.argv[0] << ": " << o.err;
        EXPECT_EQ(o.out, std::string(c.line) + "\n") << c.argv[0];
    }
}

TEST(DisplayCommands, BadArgumentsExitWithTwo)
{
    // The cases are a word that is not a truth value, too few arguments, an unknown column, a
    // value without its equals sign, an unknown engine and an unknown table.
    const Args cases[] = {
        {"StatusNFCe", "sim", "", "", "", ""}, {"StatusNFe", "true"},
        {"TextoCodigo", "cupom.nada", "1"},    {"TextoExibicao", "cupom", "total", "total"},
        {"SchemaDDL", "oracle", "cupom"},      {"SchemaDDL", "sqlite", "nada"},
    };
    for (const Args& a : cases) {
        const qvtest::CommandOutput o = run(a);
        EXPECT_EQ(o.codigo, 2) << a[0];
        EXPECT_TRUE(o.out.empty()) << a[0];
    }
}
