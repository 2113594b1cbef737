/*
 * Checks a note, given in its text form, against the business rules through ValidarRegrasNFe. The
 * same sample is run twice, first with the defaults and then with arguments that contradict it, so
 * the rejections come from the arguments and not from the file. Exit 1 covers both a rejected note
 * and a missing file; 2 is for bad arguments.
 */
#include "tests/support/SampleNoteModel.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/tools/RunCommand.h"
#include "tools/qvtool/RegrasCommands.h"

#include <gtest/gtest.h>

#include <string>

using namespace qvtool;

namespace {

qvtest::CommandOutput Roda(const Args& argv) { return qvtest::RunCommand(registerRegrasCommands, argv); }

} // namespace

TEST(RegrasCommands, ChecksANoteFromItsTextForm)
{
    qvtest::TestProgramFolder pasta;
    const std::string nota = (pasta / "nota.txt").string();
    qvtest::writeFile(nota, qvtest::kNFCeSemRejeicao);
    // The moment is passed in, so the result does not depend on the day the test runs.
    const auto ok = Roda({"ValidarRegrasNFe", nota, "2025-03-10T10:00:00"});
    EXPECT_EQ(ok.codigo, 0) << ok.out;
    EXPECT_EQ(ok.out, "True\n");

    // 33 is the authorising state, which differs from the issuer's and gives 226; 3 selects the
    // contingency that the note's own emission type does not match and gives 571. Both findings
    // are reported, so the check does not stop at the first.
    const auto rejeitada = Roda({"ValidarRegrasNFe", nota, "2025-03-10T10:00:00", "3", "33"});
    EXPECT_EQ(rejeitada.codigo, 1);
    EXPECT_EQ(rejeitada.out, "Erro(s) nas Regras de negócios da NF-e: 1001\n"
                             "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora\n"
                             "571-Rejeição: Tipo de Emissão informado diferente de 3 para contingência SCAN\n");

    // The date must be in ISO order; day/month/year is refused as an argument.
    EXPECT_EQ(Roda({"ValidarRegrasNFe", nota, "10/03/2025"}).codigo, 2);
    EXPECT_EQ(Roda({"ValidarRegrasNFe", nota, "2025-03-10", "x"}).codigo, 2);
    EXPECT_EQ(Roda({"ValidarRegrasNFe", (pasta / "falta.txt").string()}).codigo, 1);
    EXPECT_EQ(Roda({"ValidarRegrasNFe"}).codigo, 2);
}
