/*
 * Runs the small startup routines in a table: the data folder, the server address, the daily log
 * line and the journal file name. Dates are arguments, which keeps the expected text fixed. A good
 * call prints one line and exits with 0; a refused one exits with 2 and prints nothing on standard
 * output.
 */
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/StartupCommands.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace qvtool;

TEST(StartupCommands, EveryRoutineAnswersOnOneLine)
{
    CommandRegistry registry;
    registerStartupCommands(registry);
    struct C {
        Args argv;
        int code;
        const char* line;
    };
    // Backslashes become slashes, and "dados" is appended unless the path already ends in it in
    // any letter case: /srv/Dados stays as given. A journal name with a number uses the dashed
    // time, one without it the compact time.
    const C cases[] = {
        {{"PastaDeDados", "\\srv\\loja", "/prog"}, 0, "/srv/loja/dados\n"},
        {{"PastaDeDados", "/srv/Dados", "/prog"}, 0, "/srv/Dados\n"},
        {{"LerServidor", "servidor.loja.local:5432"}, 0, "servidor.loja.local 5432\n"},
        {{"LinhaLogDiario", "2024-01-31T08:05:09", "CAIXA01", "ENTRA NO SISTEMA"},
         0,
         "31-01-2024 08:05:09:CAIXA01:ENTRA NO SISTEMA:\n"},
        {{"NomeJournal", "cupom", "12", "2024-01-31T08:05:09.007"}, 0, "cupom_12_2024-01-31-08-05-09-007.txt\n"},
        {{"NomeJournal", "NFCe", "2024-01-31T08:05:09.007"}, 0, "NFCe_20240131080509007.txt\n"},
        {{"NomeJournal", "venda", "2024-01-31T08:05:09"}, 2, ""},
        {{"LinhaLogDiario", "ontem", "PC", "X"}, 2, ""},
    };
    for (const C& c : cases) {
        // New streams for each case, since the printed text is compared whole.
        std::ostringstream out, err;
        EXPECT_EQ(registry.dispatch(c.argv, out, err), c.code) << c.argv[0];
        EXPECT_EQ(out.str(), c.line) << c.argv[0];
    }
}
