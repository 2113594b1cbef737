// Options shared by every print-out: clamps, copies, number formats and the
// PDF folder and name rules.
#include "fiscal/base/ApplicationFolder.h"
#include "fiscal/services/QvDFeReport.h"

#include <gtest/gtest.h>

using namespace qvfiscal;

TEST(QvDFeReport, CasasDecimaisSaoLimitadasECopiasNegativasIgnoradas)
{
    TQvDFeReport r;
    // Out-of-range values are pulled to the nearest limit instead of being refused: 7 becomes 4,
    // 12 becomes 10 and -1 becomes 0.
    r.CasasDecimais().SetqCom(7);
    r.CasasDecimais().SetvUnCom(12);
    r.CasasDecimais().SetAliquota(-1);
    EXPECT_EQ(r.CasasDecimais().qCom(), 4);
    EXPECT_EQ(r.CasasDecimais().vUnCom(), 10);
    EXPECT_EQ(r.CasasDecimais().Aliquota(), 0);
    r.SetNumCopias(3);
    // A negative count is ignored, not clamped, so the earlier 3 stays.
    r.SetNumCopias(-2);
    EXPECT_EQ(r.NumCopias(), 3);
    EXPECT_EQ(r.Sistema, kCreditoPadraoImpressos);
}

TEST(QvDFeReport, FormatosDeQuantidadeValorEAliquota)
{
    TQvDFeReport r;
    // With false, decimals are dropped only from whole numbers; 1.5 still prints as "1,50".
    EXPECT_EQ(r.FormatarQuantidade(2, false), "2");
    EXPECT_EQ(r.FormatarQuantidade(2, true), "2,00");
    EXPECT_EQ(r.FormatarQuantidade(1.5, false), "1,50");
    EXPECT_EQ(r.FormatarQuantidade(1234.5), "1.234,50");
    r.CasasDecimais().Formato = tdetMascara;
    // The mask uses a point for decimals, yet the output has a comma.
    r.CasasDecimais().MaskqCom = ",0.000";
    EXPECT_EQ(r.FormatarQuantidade(1.5, false), "1,500");
    r.CasasDecimais().Formato = tdetInteger;
    r.CasasDecimais().SetvUnCom(5);
    EXPECT_EQ(r.FormatarValorUnitario(3.14159265), "3,14159");
    r.CasasDecimais().SetAliquota(0);
    EXPECT_EQ(r.FormatarAliquota(17.5), "18");
}

TEST(QvDFeReport, PastaENomeDoPdf)
{
    DefinirPastaAplicacao("/programa/");
    TQvDFeReport r;
    EXPECT_EQ(r.PathPDF(), "/programa/pdf/");
    // A path ending in a PDF name is split, setting both folder and document name.
    r.SetPathPDF("/notas/danfe.pdf");
    EXPECT_EQ(r.PathPDF(), "/notas/");
    EXPECT_EQ(r.NomeDocumento(), "danfe.pdf");
    r.SetNomeDocumento("nota");
    EXPECT_EQ(r.NomeDocumento(), "nota.pdf");
    // Empty values leave the earlier name and folder unchanged.
    r.SetNomeDocumento("");
    r.SetPathPDF("");
    EXPECT_EQ(r.NomeDocumento(), "nota.pdf");
    EXPECT_EQ(r.PathPDF(), "/notas/");
    // Surrounding spaces are trimmed, and a folder inside the name replaces the current one.
    r.SetNomeDocumento(" /outra/pasta/x.pdf ");
    EXPECT_EQ(r.PathPDF(), "/outra/pasta/");
    EXPECT_EQ(r.NomeDocumento(), "x.pdf");
    r.SetPathPDF("/sem/barra");
    EXPECT_EQ(r.PathPDF(), "/sem/barra/");
    // The application folder is shared by the whole program, so it is reset for later tests.
    DefinirPastaAplicacao("");
}
