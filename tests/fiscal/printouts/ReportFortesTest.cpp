// Options of a print-out applied to reports: dialogs and printer, PDF file
// checks, logo, fonts that must fit and texts spread over a width.
#include "fiscal/base/ApplicationFolder.h"
#include "fiscal/printouts/QvDFeReportFortes.h"
#include "platform/report/Barcodes.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/TextMeasure.h"
#include "tests/support/TestProgramFolder.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace qvfiscal;

TEST(TDFeReportFortes, DialogosImpressoraECopias)
{
    TQvDFeReport r;
    r.Impressora = "fila";
    r.SetNumCopias(3);
    r.MostraSetup = true;
    // MostraPreview has not been touched yet, so this first half also pins its default, which is
    // on.
    auto o = TDFeReportFortes::AjustarReport(r);
    EXPECT_TRUE(o.preview);
    EXPECT_FALSE(o.setup); // the dialog only without preview
    EXPECT_EQ(o.printer, QStringLiteral("fila"));
    EXPECT_EQ(o.copies, 3);
    r.MostraPreview = false;
    // Zero copies must still print one, as the last check shows.
    r.SetNumCopias(0);
    o = TDFeReportFortes::AjustarReport(r);
    EXPECT_TRUE(o.setup);
    // The report still names "fila", but the options carry no printer in this case, with the
    // preview off and the dialog on.
    EXPECT_EQ(o.printer, QString());
    EXPECT_EQ(o.copies, 1);
}

TEST(TDFeReportFortes, ArquivoDoPdf)
{
    qvtest::TestProgramFolder pasta;
    // This folder is state of the whole program, so the test sets it back to empty at its end.
    DefinirPastaAplicacao(pasta.str() + "/");
    TQvDFeReport r;
    // A bare name is trimmed and placed in the application folder; a name with a path keeps its
    // path, and the missing folders a/b are created.
    EXPECT_EQ(TDFeReportFortes::AjustarFiltroPDF(r, " nota.pdf "), pasta.str() + "/nota.pdf");
    EXPECT_EQ(TDFeReportFortes::AjustarFiltroPDF(r, pasta.str() + "/a/b/nota.pdf"), pasta.str() + "/a/b/nota.pdf");
    EXPECT_TRUE(std::filesystem::is_directory(pasta / "a/b"));
    try {
        TDFeReportFortes::AjustarFiltroPDF(r, "  ");
        // Reached only when the blank name raised nothing, which would otherwise pass unnoticed.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Erro ao gerar PDF. Arquivo não informado");
    }
    DefinirPastaAplicacao("");
}

TEST(TDFeReportFortes, LogoFonteEEspacamento)
{
    qvreport::ReportItem logo;
    logo.kind = qvreport::ItemKind::Image;
    EXPECT_FALSE(TDFeReportFortes::CarregarLogo(logo, "  "));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Any picture would do as a logo; a QR code drawn in memory spares the test an image file. The
    // loader gets the PNG's bytes, not a path.
    qvreport::qrCode(QStringLiteral("logo")).save(&buffer, "PNG");
    EXPECT_TRUE(TDFeReportFortes::CarregarLogo(logo, png.toStdString()));
    EXPECT_FALSE(logo.image.isNull());
    TExpandeLogoMarcaConfig c;
    // A default configuration stretches the logo; only with Dimensionar set do Largura and Altura
    // replace the item's size.
    TDFeReportFortes::AjustarLogo(logo, c);
    EXPECT_EQ(logo.fit, qvreport::ImageFit::Stretch);
    c.Dimensionar = true;
    c.Largura = 100;
    c.Altura = 50;
    TDFeReportFortes::AjustarLogo(logo, c);
    EXPECT_EQ(logo.fit, qvreport::ImageFit::Scale);
    EXPECT_EQ(logo.rect, QRectF(0, 0, 100, 50));

    qvreport::ReportItem memo;
    memo.text = QStringLiteral("RAZÃO SOCIAL MUITO COMPRIDA DO EMITENTE");
    memo.rect = QRectF(0, 0, 150, 20);
    memo.font.pixelSize = 20;
    // The last argument is the smallest size allowed: with 6 the text shrinks until it fits 150,
    // with 18 it stops at 18.
    TDFeReportFortes::DiminuirFonteSeNecessario(memo, 6);
    EXPECT_LT(memo.font.pixelSize, 20);
    EXPECT_LE(qvreport::textWidth(qvreport::reportFont(memo.font), memo.text), 150);
    memo.font.pixelSize = 20;
    TDFeReportFortes::DiminuirFonteSeNecessario(memo, 18);
    EXPECT_EQ(memo.font.pixelSize, 18);

    qvreport::FontSpec mono;
    mono.family = QStringLiteral("Courier New");
    // The width is built from one digit of a fixed-pitch font, so the expected spaces can be
    // counted: 8 characters, 7 spaces and 4 characters make 19.
    const qreal coluna = qvreport::textWidth(qvreport::reportFont(mono), QStringLiteral("0"));
    const std::string linha =
        TDFeReportFortes::EspacejarTextoGrafico("Troco R$|5,00", static_cast<int>(coluna * 20), mono);
    EXPECT_EQ(linha, "Troco R$       5,00"); // 19 columns: one less than reaches the width
    // With no width to fill, one space stays and the text after the bar is left out.
    EXPECT_EQ(TDFeReportFortes::EspacejarTextoGrafico("A|B", 0, mono), "A ");
}
