// qvtool Lookup on the databases of a program folder.
#include "tests/support/PastaComBancos.h"
#include "tests/support/TestProgramFolder.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/LookupCommands.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace qvtool;

// Each table row is a routine name and its arguments; the loop puts "Lookup" and the folder in
// front, so the databases are found through the folder path alone.
TEST(LookupCommands, LookupsAnswerFromTheProgramFoldersDatabases)
{
    qvtest::TestProgramFolder folder;
    qvtest::PastaComBancos(QString::fromStdString(folder.str()), [](Tdm& dm) {
        // The null marca is deliberate input: MarcaDoProduto prints it as 0.
        dm.dbdados.Exec(QStringLiteral("insert into produtos (codigo, barra, ref, descricao, venda, marca) "
                                       "values (5, '7891', 'R5', 'CAFE', 9.9, null)"));
        dm.dbdados.Exec(QStringLiteral("insert into cidades (id, uf, cidade) values ('3550308', 'SP', 'SAO PAULO')"));
        // This single row yields both the count of 1 and the total of 12.5 below.
        dm.dbdados.Exec(QStringLiteral("insert into pre (tipo_movimento, status, produtos) values (2, true, 12.5)"));
    });
    CommandRegistry registry;
    registerLookupCommands(registry);
    // A product that is not there prints false with code 0, so callers must read the text. "são
    // paulo" finds SAO PAULO, which shows that case and accents are ignored. The sale price prints
    // with a comma, 9,9, but the total with a point, 12.5. Code 2 covers a missing argument or
    // unknown routine, and code 1 a routine that fails on its input.
    const struct {
        Args argv;
        int code;
        std::string line;
    } cases[] = {
        {{"LocalizaProdutoPelaBarra", "7891"}, 0, "true codigo=5 barra=7891 ref=R5 descricao=CAFE venda=9,9\n"},
        {{"LocalizaProduto", "R5"}, 0, "true codigo=5 barra=7891 ref=R5 descricao=CAFE venda=9,9\n"},
        {{"LocalizaProdutoPorCodigo", "6"}, 0, "false\n"},
        {{"MarcaDoProduto", "5"}, 0, "0\n"},
        {{"CodigoDaCidade", "são paulo", "SP"}, 0, "3550308\n"},
        {{"QtdeComandasAbertas"}, 0, "1\n"},
        {{"TotalComandasAbertas", "2"}, 0, "12.5\n"},
        {{"DescricaoANP", "1"}, 0, "GENERICO\n"},
        {{"LocalizaProdutoPelaBalanca", "x"}, 1, ""},
        {{"CodigoDaCidade", "SAO PAULO"}, 2, ""},
        {{"Inexistente"}, 2, ""},
    };
    for (const auto& c : cases) {
        Args argv{"Lookup", folder.str()};
        argv.insert(argv.end(), c.argv.begin(), c.argv.end());
        std::ostringstream out, err;
        EXPECT_EQ(registry.dispatch(argv, out, err), c.code) << c.argv[0] << ": " << err.str();
        EXPECT_EQ(out.str(), c.line) << c.argv[0];
    }
    std::ostringstream out, err;
    // A folder that does not exist is refused with 2, even though the routine name is valid.
    EXPECT_EQ(registry.dispatch({"Lookup", folder.str() + "/nada", "QtdeComandasAbertas"}, out, err), 2);
}
