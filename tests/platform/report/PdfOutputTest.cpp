// The PDF writer: paper sizes, embedded faces, texts and codes that other
// programs read back from the file.
#include "platform/report/Barcodes.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/ReportLayout.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TestProgramFolder.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

#include <sstream>

using namespace qvreport;

namespace {

// The key has 44 digits, an even count, so code128 can pack it two digits to a symbol. It is
// defined before kQr because namespace-scope constants in one file are initialised in the order
// they are written, and kQr reads it.
const QString kKey = QStringLiteral("43201212345678000195650010000000011000000019");
const QString kContingencyKey = QStringLiteral("435012345678000195000000000001234567");
const QString kQr = QStringLiteral("https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?p=%1|2|2|1|ABCDEF").arg(kKey);

ReportItem text(const QString& name, QRectF rect, const QString& value, const QString& family = QStringLiteral("Arial"))
{
    ReportItem i;
    i.name = name;
    i.rect = rect;
    i.text = value;
    i.font.family = family;
    return i;
}

// The barcode images hold one pixel per module, so smooth is switched off for the enlargement. The
// 44-digit key is 277 modules wide and is stretched to a 420 px box, about 1.5 px a module; the
// readers at the end of the test have to tell those bars apart.
ReportItem codeImage(const QString& name, QRectF rect, const QImage& image, ImageFit fit)
{
    ReportItem i;
    i.name = name;
    i.kind = ItemKind::Image;
    i.rect = rect;
    i.image = image;
    i.fit = fit;
    i.smooth = false;
    return i;
}

// An A4 page with the three mapped faces, a turned text, a frame, the
// access key as CODE-128 and a QR code.
Report demoA4()
{
    Report r;
    r.title = QStringLiteral("DANFE - Nota fiscal nº 000.001.001");
    r.keywords = QStringLiteral("Número:000.001.001; Valor total: 1.234,56");
    // The whole demo sits in one 600 px band, which fits on an A4 page of about 1123 px, so the
    // read-back deals with a single page. The frame, the lowest item, ends at 5 + 590 = 595 px.
    Band& b = r.addBand(BandKind::Title, 600);
    b.add(text(QStringLiteral("sans"), {10, 10, 400, 20}, QStringLiteral("DOCUMENTO AUXILIAR DA NOTA FISCAL")));
    b.add(text(QStringLiteral("serif"), {10, 40, 400, 20}, QStringLiteral("Razão Social Ação"),
               QStringLiteral("Times New Roman")));
    b.add(text(QStringLiteral("mono"), {10, 70, 400, 20}, QStringLiteral("Valor 1.234,56"),
               QStringLiteral("Courier New")));
    // The box is 20 px wide and 200 px tall because the text turned by 90 degrees runs along the
    // tall side.
    ReportItem turned = text(QStringLiteral("virado"), {700, 100, 20, 200}, QStringLiteral("RECEBEMOS"));
    turned.angle = 90;
    b.add(turned);
    ReportItem frame;
    frame.kind = ItemKind::Frame;
    frame.rect = QRectF(5, 5, 700, 590);
    b.add(frame);
    b.add(codeImage(QStringLiteral("chave"), {10, 120, 420, 50}, code128(kKey), ImageFit::Stretch));
    b.add(codeImage(QStringLiteral("contingencia"), {10, 190, 420, 50}, code128(kContingencyKey), ImageFit::Stretch));
    b.add(codeImage(QStringLiteral("qr"), {10, 260, 150, 150}, qrCode(kQr), ImageFit::Scale));
    return r;
}

} // namespace

TEST(PdfOutput, A4DemoReadsBackWithItsSizeFacesTextsAndCodes)
{
    QV_REQUIRE_PDF_TOOLS();
    qvtest::TestProgramFolder folder;
    Report r = demoA4();
    const QString file = QString::fromStdString(folder.str() + "/demo.pdf");
    writePdf(ReportLayout::run(r), file);

    // These are the A4 measures in whole points: 210 mm * 72 / 25.4 is 595.28 and 297 mm gives
    // 841.89.
    EXPECT_EQ(qvtest::pdfPageSizePt(file), QSizeF(595, 842));
    EXPECT_EQ(qvtest::pdfInfo(file, QStringLiteral("Title")), r.title);
    const QStringList fonts = qvtest::pdfFonts(file);
    // An empty list would let the loop below pass without checking a single face, so the test
    // stops here.
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& f : fonts)
        EXPECT_TRUE(f.startsWith(QLatin1String("Liberation"))) << f.toStdString();
    EXPECT_TRUE(fonts.join(' ').contains(QLatin1String("LiberationSerif")));
    EXPECT_TRUE(fonts.join(' ').contains(QLatin1String("LiberationMono")));
    const QString texts = qvtest::pdfText(file);
    for (const char* t : {"DOCUMENTO AUXILIAR DA NOTA FISCAL", "Razão Social Ação", "Valor 1.234,56"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    const QStringList codes = qvtest::pdfBarcodes(file);
    // The expected strings carry the symbology and the complete data, so a code that scans with a
    // wrong digit still fails. Their order on the page does not matter.
    EXPECT_TRUE(codes.contains("CODE-128:" + kKey)) << codes.join('\n').toStdString();
    EXPECT_TRUE(codes.contains("CODE-128:" + kContingencyKey)) << codes.join('\n').toStdString();
    EXPECT_TRUE(codes.contains("QR-Code:" + kQr)) << codes.join('\n').toStdString();
}

TEST(PdfOutput, RollPageIsEightyMillimetresWideAndAsTallAsItsContent)
{
    QV_REQUIRE_PDF_TOOLS();
    qvtest::TestProgramFolder folder;
    Report r;
    // A paper height of 0 asks for a roll, whose page takes its height from the bands.
    r.paperMm = QSizeF(80, 0);
    Band& d = r.addBand(BandKind::Detail, 20);
    d.add(text(QStringLiteral("linha"), {0, 0, 280, 18}, QStringLiteral("ITEM")));
    r.onDataRecord = [](int i) { return i < 30; };
    const QString file = QString::fromStdString(folder.str() + "/bobina.pdf");
    writePdf(ReportLayout::run(r), file);
    const QSizeF size = qvtest::pdfPageSizePt(file);
    EXPECT_NEAR(size.width(), 226.8, 0.5);
    // The callback accepts records 0 to 29, so 30 bands of 20 px make 600 px, and at 96 px and 72
    // pt to the inch that is 450 pt. The width is 80 mm * 72 / 25.4 = 226.8 pt.
    EXPECT_NEAR(size.height(), 600 * 72.0 / 96.0, 0.5);
}

TEST(PdfOutput, StreamGetsTheSameDocumentAndAnUnwritableFileFailsClearly)
{
    Report r = demoA4();
    const PageDocument doc = ReportLayout::run(r);
    std::ostringstream out;
    writePdf(doc, out);
    // rfind with position 0 can match only at the very start, so this means "begins with".
    EXPECT_EQ(out.str().rfind("%PDF-", 0), 0u);
    try {
        writePdf(doc, QStringLiteral("/nonexistent-folder/x.pdf"));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The message must name the file that failed. What follows the colon is left open, since
        // only the prefix is compared.
        EXPECT_EQ(std::string(e.what()).rfind("Erro de E/S ao gravar o arquivo /nonexistent-folder/x.pdf: ", 0), 0u)
            << e.what();
    }
}
