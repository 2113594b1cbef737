// Layout of bands into the page model: growth, repeats, page counts, rolls.
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TextMeasure.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace qvreport;

namespace {

// Text is optional because the reports that fill it in a callback need only the name, by which the
// callback and the checks find the item again.
ReportItem label(const QString& name, QRectF rect, const QString& text = {})
{
    ReportItem i;
    i.name = name;
    i.rect = rect;
    i.text = text;
    return i;
}

// Used where a name must occur once on the page. The count is an EXPECT because gtest's ASSERT
// macros return without a value and so cannot stand in a function that returns a reference. The
// callers keep the page alive as long as they use the result.
const PageItem& only(const Page& page, const QString& name)
{
    const auto found = page.find(name);
    EXPECT_EQ(found.size(), 1u) << name.toStdString();
    return *found.at(0);
}

// A report of `records` detail rows of 100 px under a 50 px header and
// above a 30 px footer; the header writes "fl. n/m".
Report listReport(int records)
{
    Report r;
    // The header prints the total on the first page already, before the later pages have been laid
    // out, so the report has to ask for the count in advance.
    r.needsPageCount = true;
    Band& header = r.addBand(BandKind::PageHeader, 50, QStringLiteral("cabecalho"));
    header.add(label(QStringLiteral("folha"), {0, 0, 200, 20}));
    header.beforePrint = [&r](Band& b, bool&) {
        b.item(QStringLiteral("folha")).text = QStringLiteral("fl. %1/%2").arg(r.pageNumber()).arg(r.pageCount());
    };
    r.addBand(BandKind::PageFooter, 30).add(label(QStringLiteral("rodape"), {0, 0, 200, 20}, QStringLiteral("fim")));
    Band& detail = r.addBand(BandKind::Detail, 100, QStringLiteral("linha"));
    detail.add(label(QStringLiteral("texto"), {0, 0, 200, 20}));
    // Records count from 0 and the printed rows from 1, so record 10 prints "linha 11". Returning
    // false at i == records ends the detail; with 0 records no row would print.
    r.onDataRecord = [records, &detail](int i) {
        if (i >= records)
            return false;
        detail.item(QStringLiteral("texto")).text = QStringLiteral("linha %1").arg(i + 1);
        return true;
    };
    return r;
}

} // namespace

TEST(ReportFonts, DesignFacesMapToLiberationFaces)
{
    const struct {
        const char* design;
        const char* mapped;
    } rows[] = {
        {"Arial", "Liberation Sans"},       {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"}, {"Lucida Console", "Liberation Mono"},
        {"Tahoma", "Liberation Sans"},      {"Arial Black", "Liberation Sans"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(mappedFamily(QString::fromLatin1(row.design)), QString::fromLatin1(row.mapped)) << row.design;
        FontSpec spec;
        spec.family = QString::fromLatin1(row.design);
        // mappedFamily only gives a name. QFontInfo tells which font Qt really resolved, so this
        // check fails on a machine where the Liberation faces are not installed.
        EXPECT_EQ(QFontInfo(reportFont(spec)).family(), QString::fromLatin1(row.mapped)) << "installed " << row.design;
        // The std::string makes this a comparison of characters; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(reportFont(spec).bold(), row.design == std::string("Arial Black")) << "only the black face is bold";
    }
}

// The growth of the memo is measured from the result and then expected as the shift of everything
// below it. If a line were 16 px high and the text took 5 lines, the memo would be 80 px instead
// of 15, a growth of 65, putting "abaixo" at 85 and the summary at 105.
TEST(ReportLayout, GrowingMemoPushesLaterItemsAndBandsDown)
{
    Report r;
    Band& first = r.addBand(BandKind::Title, 40);
    ReportItem memo = label(QStringLiteral("memo"), {0, 0, 120, 15});
    memo.kind = ItemKind::Memo;
    memo.autoGrow = true;
    memo.text = QStringLiteral("uma frase bem longa que certamente ocupa varias linhas nesta caixa estreita");
    first.add(memo);
    first.add(label(QStringLiteral("abaixo"), {0, 20, 100, 15}, QStringLiteral("abaixo")));
    r.addBand(BandKind::Summary, 20).add(label(QStringLiteral("total"), {0, 0, 100, 15}, QStringLiteral("total")));

    const PageDocument doc = ReportLayout::run(r);
    ASSERT_EQ(doc.pages.size(), 1u);
    const Page& page = doc.pages[0];
    const PageItem& m = only(page, QStringLiteral("memo"));
    const qreal lh = lineHeight(reportFont(FontSpec{}));
    // With two lines or fewer the test would say little about growth, so the wrapping itself is
    // required first.
    ASSERT_GT(m.lines.size(), 2);
    EXPECT_DOUBLE_EQ(m.rect.height(), m.lines.size() * lh);
    const qreal growth = m.rect.height() - 15;
    EXPECT_DOUBLE_EQ(only(page, QStringLiteral("abaixo")).rect.top(), 20 + growth);
    EXPECT_DOUBLE_EQ(only(page, QStringLiteral("total")).rect.top(), 40 + growth);
    for (const QString& line : m.lines)
        EXPECT_LE(textWidth(m.font, line), 120) << line.toStdString();
}

TEST(ReportLayout, FixedMemoShowsOnlyWholeLines)
{
    Report r;
    ReportItem memo = label(QStringLiteral("memo"), {0, 0, 60, 0});
    memo.kind = ItemKind::Memo;
    const qreal lh = lineHeight(reportFont(FontSpec{}));
    // The height is set from the measured line height, not in fixed pixels, so that the box holds
    // two and a half lines whatever the font metrics are. The half line must be left out: a height
    // of 2.5 lines shows 2. The text has to wrap to more than two lines in 60 px, or the count
    // would prove nothing.
    memo.rect.setHeight(2.5 * lh);
    memo.text = QStringLiteral("um dois tres quatro cinco seis sete oito nove dez");
    r.addBand(BandKind::Title, 80).add(memo);
    const PageDocument doc = ReportLayout::run(r);
    EXPECT_EQ(only(doc.pages[0], QStringLiteral("memo")).lines.size(), 2);
}

TEST(ReportLayout, HeadersRepeatAndPagesKnowTheirCount)
{
    // The 1043 px left take ten rows of 100 px and leave 43 px unused, so 25 rows fall into pages
    // of 10, 10 and 5.
    Report r = listReport(25); // 1123 - 50 - 30 leaves room for 10 rows a page
    const PageDocument doc = ReportLayout::run(r);
    ASSERT_EQ(doc.pages.size(), 3u);
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        const Page& page = doc.pages[p];
        EXPECT_EQ(page.number, static_cast<int>(p + 1));
        EXPECT_EQ(only(page, QStringLiteral("folha")).text(), QStringLiteral("fl. %1/3").arg(p + 1));
        // This also holds on the last page, where five rows leave a gap: the page footer stays at
        // the foot of a sheet and does not follow the last row.
        EXPECT_DOUBLE_EQ(only(page, QStringLiteral("rodape")).rect.top(), page.sizePx.height() - 30);
        // The label sits at y 0 of its band, so its top is the top of the row, and adding the
        // band's 100 px gives the row's bottom, which must not run into the footer.
        for (const PageItem* row : page.find(QStringLiteral("texto")))
            EXPECT_LE(row->rect.top() + 100, page.sizePx.height() - 30);
    }
    // Page two has to start with the row after the tenth, which shows that the page break neither
    // loses nor repeats a record.
    EXPECT_EQ(doc.pages[1].find(QStringLiteral("texto")).front()->text(), QStringLiteral("linha 11"));
    EXPECT_EQ(doc.pages[2].find(QStringLiteral("texto")).size(), 5u);
}

// The two ways of leaving a band out are the visible flag and a beforePrint that clears its print
// argument. Their heights differ so that a failure tells which one took room: the summary would
// land at 230 for the hidden band, 330 for the skipped one and 530 for both, instead of 30.
TEST(ReportLayout, HiddenOrSkippedBandsTakeNoRoom)
{
    Report r;
    r.addBand(BandKind::Title, 30).add(label(QStringLiteral("a"), {0, 0, 10, 10}, QStringLiteral("a")));
    Band& hidden = r.addBand(BandKind::Detail, 200);
    hidden.visible = false;
    hidden.add(label(QStringLiteral("oculto"), {0, 0, 10, 10}, QStringLiteral("x")));
    Band& skipped = r.addBand(BandKind::Detail, 300);
    skipped.add(label(QStringLiteral("pulado"), {0, 0, 10, 10}, QStringLiteral("x")));
    skipped.beforePrint = [](Band&, bool& print) { print = false; };
    r.addBand(BandKind::Summary, 20).add(label(QStringLiteral("b"), {0, 0, 10, 10}, QStringLiteral("b")));
    const PageDocument doc = ReportLayout::run(r);
    const Page& page = doc.pages[0];
    EXPECT_TRUE(page.find(QStringLiteral("oculto")).empty());
    EXPECT_TRUE(page.find(QStringLiteral("pulado")).empty());
    EXPECT_DOUBLE_EQ(only(page, QStringLiteral("b")).rect.top(), 30);
}

TEST(ReportLayout, RollIsAsTallAsItsContentAndMarginsMoveItems)
{
    Report r;
    r.paperMm = QSizeF(80, 0);
    r.marginLeftMm = 2;
    // With the top and bottom margins at 0 the page height is the sum of the bands alone.
    r.marginTopMm = 0;
    r.marginBottomMm = 0;
    Band& detail = r.addBand(BandKind::Detail, 25);
    detail.add(label(QStringLiteral("item"), {0, 0, 200, 20}, QStringLiteral("item")));
    r.onDataRecord = [](int i) { return i < 7; };
    // A band without items still takes its height, so the roll is 7 * 25 + 40 = 215 px long.
    r.addBand(BandKind::Summary, 40);
    const PageDocument doc = ReportLayout::run(r);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_DOUBLE_EQ(doc.pages[0].sizePx.height(), 7 * 25 + 40);
    // 80 mm * 96 / 25.4 is 302.36 px, hence the tolerance.
    EXPECT_NEAR(doc.pages[0].sizePx.width(), 302.4, 0.1);
    EXPECT_NEAR(doc.pages[0].find(QStringLiteral("item")).front()->rect.left(), mmToPx(2), 1e-9);
}

TEST(ReportLayout, SubDetailsRepeatPerRecordAndBottomFooterSitsAtTheFoot)
{
    Report r;
    SubDetail& sub = r.addSubDetail(QStringLiteral("pagamentos"));
    sub.addBand(BandKind::ColumnHeader, 20).add(label(QStringLiteral("titulo"), {0, 0, 50, 15}, QStringLiteral("t")));
    Band& row = sub.addBand(BandKind::Detail, 15);
    row.add(label(QStringLiteral("pagamento"), {0, 0, 50, 15}));
    const QStringList forms{QStringLiteral("Dinheiro"), QStringLiteral("Cheque")};
    // The same band object prints for both records, so the callback sets the text and the
    // background each time; a value it left alone would carry over from the record before. An
    // invalid QColor means no fill.
    sub.onDataRecord = [&](int i) {
        if (i >= forms.size())
            return false;
        row.item(QStringLiteral("pagamento")).text = forms.at(i);
        row.background = i % 2 ? QColor(0xE5, 0xE5, 0xE5) : QColor();
        return true;
    };
    r.addBand(BandKind::BottomFooter, 50).add(label(QStringLiteral("pe"), {0, 0, 50, 15}, QStringLiteral("pe")));
    const PageDocument doc = ReportLayout::run(r);
    const Page& page = doc.pages[0];
    const auto rows = page.find(QStringLiteral("pagamento"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->text(), QStringLiteral("Dinheiro"));
    // The 20 px column header prints once and the first row takes 15 px, so the second row starts
    // at 20 + 15 = 35.
    EXPECT_DOUBLE_EQ(rows[1]->rect.top(), 35);
    int fills = 0;
    for (const PageItem& i : page.items)
        fills += i.kind == PageItemKind::Fill;
    EXPECT_EQ(fills, 1); // only the second row is shaded
    EXPECT_DOUBLE_EQ(only(page, QStringLiteral("pe")).rect.top(), page.sizePx.height() - 50);
}

TEST(ReportLayout, ImagesScaleStretchAndCentreInTheirBox)
{
    QImage img(100, 50, QImage::Format_RGB32);
    img.fill(Qt::red);
    // The image is 100 by 50 in a box of 200 by 200. Scale takes the smaller of the factors 2 and
    // 4 and gives 200 by 100, centred at (200 - 100) / 2 = 50 from the top. Stretch fills the box
    // and gives up the proportions. None keeps 100 by 50, centred at 50 and 75.
    const struct {
        ImageFit fit;
        bool center;
        QRectF expected;
    } rows[] = {
        {ImageFit::Scale, false, {0, 0, 200, 100}},
        {ImageFit::Scale, true, {0, 50, 200, 100}},
        {ImageFit::Stretch, false, {0, 0, 200, 200}},
        {ImageFit::None, true, {50, 75, 100, 50}},
    };
    for (const auto& row : rows) {
        Report r;
        ReportItem i;
        i.name = QStringLiteral("logo");
        i.kind = ItemKind::Image;
        i.rect = QRectF(0, 0, 200, 200);
        i.image = img;
        i.fit = row.fit;
        i.center = row.center;
        r.addBand(BandKind::Title, 200).add(i);
        const PageDocument doc = ReportLayout::run(r);
        // The page item carries the rectangle the picture is drawn in, not the box of the report
        // item.
        EXPECT_EQ(only(doc.pages[0], QStringLiteral("logo")).rect, row.expected) << static_cast<int>(row.fit);
    }
}

// A scaled report: every band's height, boxes, lines and fonts (the default
// one too) grow by the factor, also what BeforePrint adds; paper and margins
// stay, and a scale of 0 counts as none.
TEST(ReportLayout, ScaleAppliesToBandsAsTheyPrint)
{
    // Lays the same small roll out at a given scale and returns its page by value, since the
    // document is a temporary that ends with the statement.
    auto run = [](qreal scale) {
        Report r;
        r.paperMm = QSizeF(80, 0);
        r.marginLeftMm = 2;
        r.scale = scale;
        r.defaultFont.pixelSize = 10;
        Band& detail = r.addBand(BandKind::Detail, 40);
        ReportItem corte;
        corte.name = QStringLiteral("corte");
        corte.kind = ItemKind::Line;
        corte.line = QLineF(0, 30, 100, 30);
        detail.add(corte);
        // This item does not exist until the band prints, so a layout that scaled the bands before
        // calling beforePrint would leave it at its design size.
        detail.beforePrint = [](Band& b, bool&) {
            ReportItem posta = label(QStringLiteral("posta"), {10, 8, 80, 12}, QStringLiteral("x"));
            posta.font.family.clear(); // the report's default font
            b.add(posta);
        };
        r.addBand(BandKind::PageFooter, 20).add(label(QStringLiteral("rodape"), {0, 0, 50, 20}, QStringLiteral("f")));
        return ReportLayout::run(r).pages.at(0);
    };
    const Page normal = run(1);
    for (const qreal escala : {1.5, 0.0}) {
        SCOPED_TRACE(escala);
        // For a scale of 0 the factor becomes 1, so that round expects the design sizes unchanged.
        const qreal f = escala > 0 ? escala : 1;
        const Page p = run(escala);
        EXPECT_DOUBLE_EQ(p.sizePx.width(), normal.sizePx.width());
        // The detail of 40 px and the footer of 20 px make the roll 60 px, or 90 at a scale of
        // 1.5.
        EXPECT_DOUBLE_EQ(p.sizePx.height(), 60 * f);
        const PageItem& posta = only(p, QStringLiteral("posta"));
        // The margin is added unscaled: at 1.5 the item starts at 7.56 + 15 = 22.56 px. Scaling
        // the margin too would give 26.34.
        EXPECT_DOUBLE_EQ(posta.rect.left(), mmToPx(2) + 10 * f);
        EXPECT_DOUBLE_EQ(posta.rect.width(), 80 * f);
        EXPECT_EQ(posta.font.pixelSize(), qRound(10 * f));
        EXPECT_DOUBLE_EQ(only(p, QStringLiteral("corte")).line.y1(), 30 * f);
        // On a roll the page footer comes right after the content, at 40 px, or 60 when scaled.
        EXPECT_DOUBLE_EQ(only(p, QStringLiteral("rodape")).rect.top(), 40 * f);
    }
}
