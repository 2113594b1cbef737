/*
 * Turns a report design into pages by running a cursor, y_, down the current page. Each band goes
 * through its BeforePrint hook, is prepared into page items relative to the band, and is then
 * shifted to its place. A body band that no longer fits closes the page, which adds the page
 * footers, and opens the next with its headers. Data callbacks drive the repeated detail bands,
 * and hooks fill the items just before they are measured, so the order of these calls matters.
 */
#include "platform/report/ReportLayout.h"

#include "platform/report/TextMeasure.h"

#include <algorithm>
#include <cmath>

namespace qvreport {

namespace {

// Only these bands count as page content. Headers do not, so a page holding nothing but headers is
// never broken, which would repeat without end.
bool isBody(BandKind kind)
{
    return kind == BandKind::Title || kind == BandKind::Detail || kind == BandKind::Summary
           || kind == BandKind::BottomFooter;
}

QRectF imageRect(const ReportItem& item)
{
    const QRectF box = item.rect;
    if (item.image.isNull() || item.fit == ImageFit::Stretch)
        return box;
    // An image of 200 x 100 scaled into a 100 x 100 box becomes 100 x 50, and centring moves it
    // down by 25. With ImageFit::None the image's own size stands, even beyond the box.
    QSizeF size = item.image.size();
    if (item.fit == ImageFit::Scale)
        size.scale(box.size(), Qt::KeepAspectRatio);
    QRectF r(box.topLeft(), size);
    if (item.center)
        r.moveCenter(box.center());
    return r;
}

// A line item is positioned by its `line`, not by its `rect`.
qreal itemTop(const ReportItem& i)
{
    return i.kind == ItemKind::Line ? std::min(i.line.y1(), i.line.y2()) : i.rect.top();
}

qreal itemBottom(const ReportItem& i)
{
    return i.kind == ItemKind::Line ? std::max(i.line.y1(), i.line.y2()) : i.rect.bottom();
}

} // namespace

ReportLayout::ReportLayout(Report& report) : r_(report) {}

PageDocument ReportLayout::run(Report& report)
{
    report.pageCount_ = 0;
    if (report.needsPageCount) {
        // This pass serves only to count pages, with pageCount() still 0. It runs every hook and
        // data callback once more, so these must give the same result when repeated from record 0.
        const PageDocument first = ReportLayout(report).pass();
        report.pageCount_ = static_cast<int>(first.pages.size());
    }
    PageDocument doc = ReportLayout(report).pass();
    report.pageNumber_ = 0;
    return doc;
}

PageDocument ReportLayout::pass()
{
    doc_.title = r_.title;
    doc_.keywords = r_.keywords;
    doc_.previewCaption = r_.previewCaption;
    const QSizeF paper = r_.paperPx();
    // On a roll nothing breaks for lack of room; finishPage sets the height once the content is
    // known.
    unlimited_ = r_.paperMm.height() <= 0;
    top_ = mmToPx(r_.marginTopMm);
    left_ = mmToPx(r_.marginLeftMm);
    bottomMargin_ = mmToPx(r_.marginBottomMm);
    width_ = paper.width() - left_ - mmToPx(r_.marginRightMm);
    r_.pageNumber_ = 0;

    startPage(true);
    if (r_.onDataRecord) {
        // The callback moves the data source before the bands' hooks read it. If it refuses record
        // 0, no detail prints.
        for (int i = 0; r_.onDataRecord(i); ++i)
            placeBands(r_.bands, BandKind::Detail);
    } else {
        placeBands(r_.bands, BandKind::Detail);
    }
    for (SubDetail& sub : r_.subDetails) {
        if (!sub.visible)
            continue;
        placeBands(sub.bands, BandKind::ColumnHeader);
        if (sub.onDataRecord) {
            for (int i = 0; sub.onDataRecord(i); ++i)
                placeBands(sub.bands, BandKind::Detail);
        } else {
            placeBands(sub.bands, BandKind::Detail);
        }
        placeBands(sub.bands, BandKind::Summary);
    }
    placeBands(r_.bands, BandKind::Summary);
    placeBottomFooters();
    finishPage();
    return std::move(doc_);
}

qreal ReportLayout::footerReserve() const
{
    // Uses design heights and counts every visible footer, even one whose hook later declines to
    // print, because the room must be known before those hooks run.
    qreal h = 0;
    for (const Band& b : r_.bands)
        if (b.kind == BandKind::PageFooter && b.visible)
            h += b.height * factor();
    return h;
}

// An A4 page of 1122.5 px with a bottom margin of 10 mm (37.8 px) and a footer of 30 px leaves the
// body down to about 1054.7. On a roll the value has no meaning until the height is set, so
// callers test unlimited_ first.
qreal ReportLayout::limit() const { return page_.sizePx.height() - bottomMargin_ - footerReserve(); }

void ReportLayout::startPage(bool first)
{
    page_ = Page{};
    page_.sizePx = r_.paperPx();
    // Counted up before the headers are placed, as their hooks may ask for pageNumber().
    page_.number = ++r_.pageNumber_;
    pageOpen_ = true;
    bodyOnPage_ = false;
    y_ = top_;
    placeBands(r_.bands, BandKind::PageHeader);
    if (first)
        placeBands(r_.bands, BandKind::Title);
    placeBands(r_.bands, BandKind::ColumnHeader);
}

void ReportLayout::finishPage()
{
    if (!pageOpen_)
        return;
    // Rounded up so that a fraction of a pixel at the end is not cut off.
    if (unlimited_)
        page_.sizePx.setHeight(std::ceil(y_ + footerReserve() + bottomMargin_));
    // Footers start where the body's limit lies and each moves on by its design height, matching
    // footerReserve.
    qreal y = page_.sizePx.height() - bottomMargin_ - footerReserve();
    for (Band& b : r_.bands) {
        if (b.kind != BandKind::PageFooter || !b.visible)
            continue;
        bool print = true;
        if (b.beforePrint)
            b.beforePrint(b, print);
        if (!print)
            continue;
        const PreparedBand prepared = prepareScaled(b);
        placeAt(prepared, y);
        y += b.height * factor();
        if (b.afterPrint)
            b.afterPrint(b);
    }
    doc_.pages.push_back(std::move(page_));
    pageOpen_ = false;
}

void ReportLayout::placeBands(std::list<Band>& bands, BandKind kind)
{
    for (Band& b : bands)
        if (b.kind == kind)
            place(b);
}

void ReportLayout::place(Band& band)
{
    if (!band.visible)
        return;
    bool print = true;
    // The hook runs before preparing because it fills the texts that are measured. It may also
    // hide the band, hence the second test of `visible`.
    if (band.beforePrint)
        band.beforePrint(band, print);
    if (!print || !band.visible)
        return;
    PreparedBand prepared = prepareScaled(band);
    const bool body = isBody(band.kind);
    // A band breaks only when the page already has content. One taller than a whole page is thus
    // placed on a fresh page and runs over, and pageBreakBefore on the first body band yields no
    // blank page. The hook is not called again after the break.
    if (body && bodyOnPage_ && (band.pageBreakBefore || (!unlimited_ && y_ + prepared.height > limit()))) {
        finishPage();
        startPage(false);
        // Laid out again as the new page's header left the report (a layout
        // may widen its columns from page 2 on).
        prepared = prepareScaled(band);
    }
    placeAt(prepared, y_);
    y_ += prepared.height;
    if (body)
        bodyOnPage_ = true;
    if (band.afterPrint)
        band.afterPrint(band);
}

void ReportLayout::placeBottomFooters()
{
    for (Band& b : r_.bands) {
        if (b.kind != BandKind::BottomFooter || !b.visible)
            continue;
        bool print = true;
        if (b.beforePrint)
            b.beforePrint(b, print);
        if (!print || !b.visible)
            continue;
        const PreparedBand prepared = prepareScaled(b);
        if (!unlimited_) {
            if (y_ + prepared.height > limit() && bodyOnPage_) {
                finishPage();
                startPage(false);
            }
            // Pushes the band down to end at the limit: with a limit of 1050 and a height of 100
            // it starts at 950. If the content already reaches lower, it follows that instead.
            y_ = std::max(y_, limit() - prepared.height);
        }
        placeAt(prepared, y_);
        y_ += prepared.height;
        bodyOnPage_ = true;
        if (b.afterPrint)
            b.afterPrint(b);
    }
}

void ReportLayout::placeAt(const PreparedBand& prepared, qreal top)
{
    for (PageItem item : prepared.items) {
        // Band coordinates become page coordinates. Both geometries are shifted, as Line items are
        // drawn from `line` and the others from `rect`.
        item.rect.translate(left_, top);
        item.line.translate(left_, top);
        page_.items.push_back(std::move(item));
    }
}

Band ReportLayout::scaled(const Band& band, const FontSpec& defaultFont, qreal factor)
{
    // Works on a copy: a band prints once per record, and scaling the design itself would shrink
    // it further each time.
    Band out = band;
    out.height *= factor;
    for (ReportItem& i : out.items) {
        i.rect = QRectF(i.rect.topLeft() * factor, i.rect.size() * factor);
        i.line = QLineF(i.line.p1() * factor, i.line.p2() * factor);
        // The default font is put in before scaling; left to prepare, it would be used at its
        // unscaled size.
        if (i.font.family.isEmpty())
            i.font = defaultFont;
        i.font.pixelSize *= factor;
    }
    return out;
}

ReportLayout::PreparedBand ReportLayout::prepareScaled(const Band& band) const
{
    if (qFuzzyCompare(factor(), 1.0))
        return prepare(band, r_.defaultFont, width_);
    // The width is passed unscaled, so a band's background still spans the whole printable width.
    return prepare(scaled(band, r_.defaultFont, factor()), r_.defaultFont, width_);
}

ReportLayout::PreparedBand ReportLayout::prepare(const Band& band, const FontSpec& defaultFont, qreal width)
{
    PreparedBand out;
    std::vector<ReportItem> items;
    // Hidden items are dropped first, so they neither take room nor get pushed. From here on the
    // indexes refer to `items`, not to band.items.
    for (const ReportItem& i : band.items)
        if (i.visible)
            items.push_back(i);

    // Growing memos push down what lies below them, top to bottom.
    std::vector<QStringList> lines(items.size());
    std::vector<qreal> lineHeights(items.size(), 0);
    std::vector<size_t> order(items.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    // The order comes from the design positions, before anything moves; items with equal tops keep
    // the order they were added in.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return itemTop(items[a]) < itemTop(items[b]); });
    qreal maxBottomBefore = 0;
    for (const ReportItem& i : items)
        maxBottomBefore = std::max(maxBottomBefore, itemBottom(i));
    for (size_t k : order) {
        ReportItem& i = items[k];
        if (i.kind != ItemKind::Label && i.kind != ItemKind::Memo)
            continue;
        const QFont font = reportFont(i.font.family.isEmpty() ? defaultFont : i.font);
        const qreal lh = lineHeight(font);
        lineHeights[k] = lh;
        // Labels and turned text are never wrapped or grown.
        if (i.kind == ItemKind::Label || i.angle == 90) {
            lines[k] = QStringList{i.text};
            continue;
        }
        QStringList wrapped = wrapText(font, i.text, i.rect.width());
        const qreal needed = wrapped.size() * lh;
        if (i.autoGrow && needed > i.rect.height()) {
            // A memo at top 10, 20 high, with three lines of 15 needs 45 and grows by 25. Items
            // whose top is at its old bottom of 30, or up to half a pixel above, move down by 25;
            // those beside it stay.
            const qreal delta = needed - i.rect.height();
            const qreal oldBottom = i.rect.bottom();
            i.rect.setHeight(needed);
            for (ReportItem& other : items) {
                if (&other == &i || itemTop(other) < oldBottom - 0.5)
                    continue;
                other.rect.translate(0, delta);
                other.line.translate(0, delta);
            }
        } else if (!i.autoGrow) {
            // Only whole lines show in a fixed box.
            const int fits = std::max(1, static_cast<int>(std::floor((i.rect.height() + 0.5) / lh)));
            // A fixed box 40 high shows two lines of 15. The half pixel added above lets a height
            // of 29.6 still hold two, and at least one line is kept however low the box is.
            if (wrapped.size() > fits)
                wrapped = wrapped.mid(0, fits);
        }
        lines[k] = wrapped;
    }
    qreal maxBottomAfter = 0;
    for (const ReportItem& i : items)
        maxBottomAfter = std::max(maxBottomAfter, itemBottom(i));
    out.height = band.height;
    // Adds only the growth, so the blank space designed below the items survives: bottoms going
    // from 80 to 105 turn a height of 100 into 125.
    if (band.autoGrow && maxBottomAfter > maxBottomBefore)
        out.height = band.height + (maxBottomAfter - maxBottomBefore);

    // Added first so that the items are drawn over it, and sized with the grown height.
    if (band.background.isValid()) {
        PageItem fill;
        fill.kind = PageItemKind::Fill;
        fill.rect = QRectF(0, 0, width, out.height);
        fill.color = band.background;
        out.items.push_back(fill);
    }
    // Emitted in design order, not in the sorted one, since this is the drawing order.
    for (size_t k = 0; k < items.size(); ++k) {
        const ReportItem& i = items[k];
        PageItem p;
        p.name = i.name;
        p.rect = i.rect;
        p.color = i.color;
        p.penWidth = i.penWidth;
        p.penStyle = i.penStyle;
        switch (i.kind) {
        case ItemKind::Label:
        case ItemKind::Memo:
            p.kind = PageItemKind::Text;
            // Built as it was for measuring, so the wrapped lines fit when drawn.
            p.font = reportFont(i.font.family.isEmpty() ? defaultFont : i.font);
            p.lines = lines[k];
            p.lineHeight = lineHeights[k];
            p.alignment = i.alignment;
            p.angle = i.angle;
            break;
        case ItemKind::Image:
            p.kind = PageItemKind::Image;
            p.rect = imageRect(i);
            p.image = i.image;
            p.smooth = i.smooth;
            p.vectors = i.vectors;
            break;
        case ItemKind::Line:
            p.kind = PageItemKind::Line;
            p.line = i.line;
            p.rect = QRectF(i.line.p1(), i.line.p2()).normalized();
            break;
        case ItemKind::Frame:
            p.kind = PageItemKind::Frame;
            p.edges = i.edges;
            break;
        case ItemKind::Fill: p.kind = PageItemKind::Fill; break;
        }
        out.items.push_back(std::move(p));
    }
    return out;
}

} // namespace qvreport
