/*
 * Checks the utility commands as a user meets them, by running argument lists and comparing the
 * printed text and the exit code. A table drives the first test, and its cases do not depend on
 * one another. The second test builds up files in a test folder as it goes, so there the order of
 * the steps matters. It also tells exit code 2, for refused arguments, from 1, for an error of the
 * routine.
 */
#include "tests/support/TestProgramFolder.h"
#include "tests/tools/RunCommand.h"
#include "tools/qvtool/UtilityCommands.h"

#include <gtest/gtest.h>

using namespace qvtool;

namespace {

qvtest::CommandOutput run(const Args& argv) { return qvtest::RunCommand(registerUtilityCommands, argv); }

} // namespace

TEST(UtilityCommands, EveryRoutineAnswersOnOneLine)
{
    // The first argument names the command and the rest are its own. Amounts come out padded to 14
    // characters: "1.234,50" has 8, so 6 blanks precede it. TextoParaValor reads a point as a
    // thousands mark ("12.5" gives 125), while FormataValor takes the one in "1234.5" as the
    // decimal point.
    struct C {
        Args argv;
        // Expected output without its line break. It must not be null, since a std::string is
        // built from it; an empty text stands for a lone line break, as when GeraParcelas is asked
        // for 0 instalments.
        const char* line;
    };
    // Some expected values need working out. Three instalments of 100 give 33,34 first, because it
    // takes the odd cent. Parcelamento counts 30 days at a time (15/12/2026 gives 14/01/2027),
    // while ParcelamentoMensal aims at day 31 and falls back to the month's end, 29/02 and 30/04.
    // In a scale label the mask tells the digits apart: 2CCCC00TTTTTDV over 2012300015005 gives
    // code 0123 and total 01500, that is 15,00.
    const C cases[] = {
        {{"ArredondaABNT", "1.245", "2"}, "1.24"},
        {{"FormataValor", "1234.5"}, "      1.234,50"},
        {{"FormataValor", "-1234,5"}, "     -1.234,50"},
        {{"FormataQtde"}, "         0.000"},
        {{"FormataQtde", "0"}, "         0,000"},
        {{"FormataValor5", "1.5"}, "1,50000"},
        {{"FormataValor4", "1.5"}, "1,5000"},
        {{"FormataTextoValor", "1.234,5"}, "      1.234,50"},
        {{"FormataTextoQtde", "2,5"}, "         2,500"},
        {{"FormataTextoValor5", "0,123456"}, "0,12346"},
        {{"TextoParaValor", "12.5"}, "125"},
        {{"TextoParaValor", "1.234,56"}, "1234.56"},
        {{"ValorParaSQL", "1.4210854715202E-14"}, "0"},
        {{"ValorParaSQL", "-0.25"}, "-0.25"},
        {{"TextoParaBooleano", "true"}, "True"},
        {{"SeVariant", "TRUE", "a", "b"}, "a"},
        {{"SoDigitos", "12a"}, "False"},
        {{"SoNumerico", "1.234,5"}, "True"},
        {{"EhPar", "-4"}, "True"},
        {{"HexParaTexto", "414243"}, "ABC"},
        {{"RepeteCaractere", "-", "3"}, "---"},
        {{"Espacos", "2"}, "  "},
        {{"UltimosCaracteres", "ABCDEF", "2"}, "EF"},
        {{"AlinhaEsquerda", "AB", "4"}, "AB  "},
        {{"AlinhaDireita", "AB", "4"}, "  AB"},
        {{"Centraliza", "AB", "6"}, "   AB "},
        {{"ZerosAEsquerda", "42", "6"}, "000042"},
        {{"RemoveAcentos", "Pão d'Água 10%"}, "PAO D AGUA 10 "},
        {{"EhAnoBissexto", "2024"}, "True"},
        {{"DiasDoMes", "2024", "2"}, "29"},
        {{"PrimeiroDiaDoMes", "15/02/2024"}, "01/02/2024"},
        {{"UltimoDiaDoMes", "15/02/2024"}, "29/02/2024"},
        {{"DataValida", "31/02/2024"}, "False"},
        {{"HoraValida", "23:59"}, "True"},
        {{"TextoParaDataHora", "15/06/2024", "10:30"}, "15/06/2024 10:30:00"},
        {{"DiaDaSemana", "16/06/2024"}, "Domingo"},
        {{"DocumentoValido", "11144477735"}, "True"},
        {{"DocumentoValido", "7891000000014"}, "False"},
        {{"FormataCNPJ", "11222333000181"}, "11.222.333/0001-81"},
        {{"FormataCPF", "11144477735"}, "111.444.777-35"},
        {{"FormataIE", "110042490114", "SP"}, "110.042.490.114"},
        {{"CodigoBarrasValido", "7891000000014"}, "True"},
        {{"SoNumericoSemEspaco", "1 234"}, "False"},
        {{"SomenteNumeros", "11.222.333/0001-81"}, "11222333000181"},
        {{"DigitoEAN13", "789100000001"}, "4"},
        {{"ValidaDocumento", "IE", "110042490115", "SP"}, "Dígito verificador da Inscrição Estadual de SP não confere"},
        {{"ValidaDocumento", "CPF", "111.444.777-35"}, "OK"},
        {{"GeraParcelas", "3", "30", "30", "123", "BOLETO", "0", "100", "10/03/2024"},
         "001;0012301;09/04/2024;33,34;BOLETO | 002;0012302;09/05/2024;33,33;BOLETO | "
         "003;0012303;08/06/2024;33,33;BOLETO"},
        {{"GeraParcelas", "0", "30", "30", "123", "BOLETO", "0", "100"}, ""},
        {{"VencimentoCompraCliente", "31", "10", "05/02/2028"}, "'2028-02-10'"},
        {{"VencimentoCompraCliente", "31", "10", "10/02/2028"}, "'2028-03-10'"},
        {{"VencimentoCompraCliente", "20", "10", "25/01/2027"}, "'2027-02-10'"},
        {{"VencimentoCompraCliente", "0", "10", "25/01/2027"}, "null"},
        {{"Parcelamento", "300", "3", "30", "30", "3", "15/12/2026"},
         "14/01/2027;100,00;106,00 | 13/02/2027;100,00;106,00 | 15/03/2027;100,00;106,00"},
        {{"ParcelamentoMensal", "100", "4", "31", "0", "05/01/2028"},
         "31/01/2028;25,00;25,00 | 29/02/2028;25,00;25,00 | 31/03/2028;25,00;25,00 | 30/04/2028;25,00;25,00"},
        {{"NomeTipoMovimento", "3", "5"}, "ENTREGA A DOMICÍLIO  - > R$           5,00"},
        {{"NomeModeloBalanca", "17"}, "Libratek"},
        {{"DescricaoTipoPagamentoNFe", "0"}, "Dinheiro"},
        {{"AplicaDuasCasasDecimais", "150"}, "1,50"},
        {{"AplicaDuasCasasDecimais", "150", "FALSE"}, "150"},
        {{"EtiquetaBalanca", "2CCCC00TTTTTDV", "2012300015005"}, "codigo=0123 peso=0,000 total=15,00"},
        {{"EtiquetaBalanca", "2CCCCCPPPPPDV", "2001230125004"}, "codigo=00123 peso=1,250 total=0,00"},
    };
    for (const C& c : cases) {
        // The trace gives the command name but not its arguments, so where a command has several
        // cases the failing one is known by the values printed.
        SCOPED_TRACE(c.argv[0]);
        const qvtest::CommandOutput r = run(c.argv);
        EXPECT_EQ(r.codigo, 0) << r.err;
        // The whole output is compared, so leading and trailing blanks count and a second line
        // would fail the case.
        EXPECT_EQ(r.out, std::string(c.line) + "\n");
    }
}

TEST(UtilityCommands, FilesVersionAndBadArguments)
{
    qvtest::TestProgramFolder folder;
    const std::string file = (folder / "a.txt").string();
    EXPECT_EQ(run({"GravaArquivoTexto", "x\r\ny", file}).out, "True\n");
    // Line breaks are shown as escapes, which keeps the answer on one line. The text comes back
    // with a closing \r\n that the argument did not have.
    EXPECT_EQ(run({"LeArquivoTexto", file}).out, "x\\r\\ny\\r\\n\n");
    qvtest::writeFile(folder / "B.TXT", "");
    // The pattern also matches the upper-case extension, and "a" comes before "B", which a plain
    // byte order would reverse. The weighing file must be written after this step, or it would be
    // listed too.
    EXPECT_EQ(run({"ListaArquivos", folder.str() + "/*.txt"}).out, "a.txt | B.TXT\n");
    // The version text is not compared, so a new version does not break the test.
    EXPECT_EQ(run({"VersaoDoPrograma"}).codigo, 0);
    qvtest::writeFile(folder / "pesagem.txt", "QTDE=1,250|CODIGO=15|");
    EXPECT_EQ(run({"ArquivoPesagem", (folder / "pesagem.txt").string()}).out, "qtde=1,250 codigo=15\n");
    EXPECT_EQ(run({"ArquivoPesagem", (folder / "nenhum.txt").string()}).codigo, 2);

    // Refused arguments of four sorts: text that is no number, a missing argument, a day the month
    // does not have, and an unknown kind of document.
    EXPECT_EQ(run({"FormataValor", "abc"}).codigo, 2);
    EXPECT_EQ(run({"FormataValor"}).codigo, 2);
    EXPECT_EQ(run({"PrimeiroDiaDoMes", "31/02/2024"}).codigo, 2);
    EXPECT_EQ(run({"ValidaDocumento", "RG", "1"}).codigo, 2);
    EXPECT_EQ(run({"DigitoEAN13", "12"}).codigo, 1); // the routine's own error
}
