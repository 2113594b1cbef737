// qvtool CodigoComanda, CodigoPedido, CodigoCartaoPreVenda and RecalcularTotaisPre.
#include "tests/support/PastaComBancos.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/tools/RunCommand.h"
#include "tools/qvtool/TabCommands.h"

#include <gtest/gtest.h>

using qvtest::RunCommand;
using qvtool::registerTabCommands;

// Covers the printed codes and the recalculated totals of a pre-sale in one test; the codes need
// no database, the totals need a program folder.
TEST(TabCommands, TabCodeAndTotals)
{
    // The number is padded with zeros after the prefix 52 and closed by an EAN-13 check digit. For
    // 520000000123 the odd places add up to 7 and the even ones to 6, so 7 + 3 x 6 = 25 and the
    // digit is 5. Orders use the prefix 572 and pre-sale cards 571.
    EXPECT_EQ(RunCommand(registerTabCommands, {"CodigoComanda", "123"}).out, "5200000001235\n");
    EXPECT_EQ(RunCommand(registerTabCommands, {"CodigoComanda", "doze"}).codigo, 2);
    EXPECT_EQ(RunCommand(registerTabCommands, {"CodigoPedido", "1"}).out, "5720000000019\n");
    EXPECT_EQ(RunCommand(registerTabCommands, {"CodigoCartaoPreVenda", "26"}).out, "5710000000263\n");

    qvtest::TestProgramFolder folder;
    const QString program = QString::fromStdString(folder.str());
    qvtest::PastaComBancos(program, [](Tdm& dm) {
        // The stored net total of 999 is wrong on purpose: the result must come from the items.
        dm.dbdados.Exec("insert into pre (numero,tipo_movimento,status,liquido) values (12,2,true,999)");
        // Status 0 and null count as sold: 20 + 10 = 30 gross and 20 + 8 = 28 net. Status 1 goes
        // to the cancelled total, 5. Status 2 enters no total, and the last row belongs to
        // pre-sale 13.
        for (const char* item : {"(12,20,20,0)", "(12,10,8,null)", "(12,5,5,1)", "(12,7,7,2)", "(13,3,3,0)"})
            dm.dbdados.Exec(QString("insert into pre1 (numero,valor_bruto_total,valor_liquido_total,Status_item) "
                                    "values %1")
                                .arg(item));
    });
    const qvtest::CommandOutput r =
        RunCommand(registerTabCommands, {"RecalcularTotaisPre", program.toStdString(), "12"});
    EXPECT_EQ(r.codigo, 0) << r.err;
    EXPECT_EQ(r.out, "produtos=30 descontos=0 encargos=0 liquido=28 produtos_cancelados=5\n");
    // No pre-sale 14 exists, which must be an error and not a line of zeros.
    EXPECT_NE(RunCommand(registerTabCommands, {"RecalcularTotaisPre", program.toStdString(), "14"}).codigo, 0);
}
