/*
 * Reads note XML files through LerNFe, which prints them in the text form, and through a fuzzing
 * routine that mutates golden notes. The reader's output is fed back to ModeloNFe, so both command
 * libraries are registered in the same registry. A successful read may still leave a warning on
 * the error stream, which is why exit code and streams are checked separately.
 */
#include "tests/support/SampleNoteXml.h"
#include "tests/support/TestProgramFolder.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/NFeCommands.h"
#include "tools/qvtool/NFeReaderCommands.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace qvtool;

namespace {

struct Saida {
    int codigo;
    std::string out, err;
};

// Registers both libraries anew for each call, so no state passes from one routine to the next
// except through files.
Saida Roda(Args argv)
{
    CommandRegistry r;
    registerNFeCommands(r);
    registerNFeReaderCommands(r);
    std::ostringstream out, err;
    const int codigo = r.dispatch(argv, out, err);
    return {codigo, out.str(), err.str()};
}

} // namespace

TEST(NFeReaderCommands, NoteIsPrintedInTheTextFormThatModeloNFeReads)
{
    qvtest::TestProgramFolder pasta;
    std::string nota = qvtest::sampleNoteXml(1);
    // Puts an unknown payment code in the note. The 8 characters replaced are "<tPag>01", and the
    // new text has the same length, so the rest of the note stays as it was.
    nota.replace(nota.find("<tPag>01"), 8, "<tPag>77");
    qvtest::writeFile(pasta / "nota.xml", nota);
    const Saida s = Roda({"LerNFe", (pasta / "nota.xml").string()});
    EXPECT_EQ(s.codigo, 0);
    EXPECT_NE(s.out.find("infNFe.ID=NFe35250111222333000181550010000001231000001230\n"), std::string::npos);
    EXPECT_NE(s.out.find("Det[0].Prod.xProd=PRODUTO DE TESTE Nº 1 & ACESSÓRIOS\n"), std::string::npos);
    // An unknown code does not stop the reading: the exit code above is 0, the payment falls back
    // to fpDinheiro and the warning names the code that was found.
    EXPECT_EQ(s.err, "Aviso: tPag: código \"77\" desconhecido, lido como fpDinheiro\n");

    // The printed text reads back as the same note.
    qvtest::writeFile(pasta / "nota.txt", s.out);
    // The output must be a fixed point: parsing it and printing it again gives the same text,
    // character for character.
    EXPECT_EQ(Roda({"ModeloNFe", (pasta / "nota.txt").string()}).out, s.out);

    // Well-formed XML that is not a note is refused with exit 1, the same code as for a missing
    // file; a missing argument gives 2.
    qvtest::writeFile(pasta / "ruim.xml", "<NFe><outro/></NFe>");
    const Saida e = Roda({"LerNFe", (pasta / "ruim.xml").string()});
    EXPECT_EQ(e.codigo, 1);
    EXPECT_EQ(e.err, "qvtool: LerNFe: Arquivo xml incorreto.\n");
    EXPECT_EQ(Roda({"LerNFe", (pasta / "falta.xml").string()}).codigo, 1);
    EXPECT_EQ(Roda({"LerNFe"}).codigo, 2);
}

// The fuzzing harness: mutated copies of the golden notes are read or
// refused, never crash (the sanitizer run makes any memory fault fatal).
TEST(NFeReaderCommands, MutatedGoldenNotesAreReadOrRefused)
{
    const auto golden = qvtest::sourceDir() / "tests" / "fiscal" / "nfe" / "golden";
    for (const char* nota : {"nfce_varejo.xml", "nfe55_distribuidora.xml"}) {
        // The first number is how many mutated copies are tried, and the summary line must begin
        // with that same count.
        const Saida s = Roda({"FuzzLerNFe", (golden / nota).string(), "400", "23"});
        EXPECT_EQ(s.codigo, 0) << nota << ": " << s.err;
        EXPECT_EQ(s.out.rfind("400 notas mutadas: ", 0), 0u) << s.out;
    }
}
