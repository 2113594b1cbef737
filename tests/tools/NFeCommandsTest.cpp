/*
 * Runs the routines that work on a note's text form, one "path=value" line per property: reading
 * it back, listing the known properties and generating the XML. Each call goes through Roda, which
 * dispatches on a registry of its own and returns the exit code with both streams. The tests share
 * an exit code convention: 0 for success, 1 when the input file is missing or wrong, 2 when the
 * arguments are. XML generation is compared with a golden file kept beside its text model.
 */
#include "tests/support/TestProgramFolder.h"
#include "tests/tools/RunCommand.h"
#include "tools/qvtool/NFeCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace qvtool;

namespace {

qvtest::CommandOutput Roda(const Args& argv) { return qvtest::RunCommand(registerNFeCommands, argv); }

} // namespace

TEST(NFeCommands, ModelTextFileIsPrintedBack)
{
    qvtest::TestProgramFolder pasta;
    // The input is out of order and has a comment line. The output comes in the model's own order,
    // drops the comment, adds the Det.Count line that the input never gave, and leaves out
    // Emit.CRT although it was set.
    qvtest::writeFile(pasta / "nota.txt", "# venda\nDet[0].Prod.cProd=7\nIde.natOp=VENDA\nEmit.CRT=crtRegimeNormal\n");
    const auto s = Roda({"ModeloNFe", (pasta / "nota.txt").string()});
    EXPECT_EQ(s.codigo, 0);
    EXPECT_EQ(s.out, "Ide.natOp=VENDA\nDet.Count=1\nDet[0].Prod.cProd=7\n");

    // The unknown property sits on the second line, so the message must count lines from 1.
    qvtest::writeFile(pasta / "erro.txt", "Ide.natOp=VENDA\nIde.cXX=1\n");
    const auto e = Roda({"ModeloNFe", (pasta / "erro.txt").string()});
    EXPECT_EQ(e.codigo, 1);
    EXPECT_NE(e.err.find("Linha 2: Propriedade desconhecida: Ide.cXX"), std::string::npos);
    EXPECT_EQ(Roda({"ModeloNFe", (pasta / "falta.txt").string()}).codigo, 1);
    EXPECT_EQ(Roda({"ModeloNFe"}).codigo, 2);
}

TEST(NFeCommands, PropertyList)
{
    const auto s = Roda({"CamposNFe"});
    EXPECT_EQ(s.codigo, 0);
    // List members appear with a literal [i] in place of an index, and each line ends in the
    // property's type. The leading names also show that lists nest, as in DI[i].adi[i].
    for (const char* linha :
         {"infNFe.Versao double\n", "Emit.CRT TCRT\n", "Det.Count integer\n",
          "Det[i].Prod.DI[i].adi[i].nAdicao integer\n", "pag.vTroco currency\n", "pag[i].dPag date-time\n",
          "signature.X509Certificate text\n", "procNFe.dhRecbto date-time\n"})
        EXPECT_NE(s.out.find(linha), std::string::npos) << linha;
}

TEST(NFeCommands, NoteIsWrittenFromItsTextForm)
{
    qvtest::TestProgramFolder pasta;
    const auto modelo = qvtest::sourceDir() / "tests" / "fiscal" / "nfe" / "golden" / "nfce_varejo.txt";
    ::setenv("QV_CSRT", "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", 1);
    // The CSRT value reaches the routine through the environment and just its identifier is an
    // argument. The variable is removed right after the call so that later tests in this process
    // do not inherit it.
    const auto s = Roda({"GerarXmlNFe", modelo.string(), "Fuso=-03:00", "IdCSRT=1"});
    ::unsetenv("QV_CSRT");
    EXPECT_EQ(s.codigo, 0) << s.err;
    EXPECT_EQ(s.out, qvtest::readFile(modelo.parent_path() / "nfce_varejo.xml"));

    // Findings come after the document, one line each.
    qvtest::writeFile(pasta / "nota.txt", "infNFe.Versao=4\nIde.modelo=65\nIde.cUF=35\n");
    const auto a = Roda({"GerarXmlNFe", (pasta / "nota.txt").string(), "Fuso=-03:00"});
    EXPECT_EQ(a.codigo, 0);
    // The document itself begins the output, so more than one line end means that findings were
    // printed after it.
    const auto linhas = std::count(a.out.begin(), a.out.end(), '\n');
    EXPECT_EQ(0u, a.out.find("<NFe xmlns="));
    EXPECT_GT(linhas, 1);
    // The leading line end in the searched text pins the finding to the start of a line.
    // %TAGNIVEL% is expected literally, not replaced.
    EXPECT_NE(a.out.find("\nTAG:%TAGNIVEL% ID:C03/xNome(Razão social ou Nome) - Nenhum valor informado.\n"),
              std::string::npos);

    // An unknown option name, an option without "=" and a missing file name are all argument
    // errors.
    EXPECT_EQ(Roda({"GerarXmlNFe", (pasta / "nota.txt").string(), "Desconhecida=1"}).codigo, 2);
    EXPECT_EQ(Roda({"GerarXmlNFe", (pasta / "nota.txt").string(), "CSRT"}).codigo, 2);
    EXPECT_EQ(Roda({"GerarXmlNFe"}).codigo, 2);
}
