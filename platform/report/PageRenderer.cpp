/*
 * Replays the page model on a QPainter. drawPage walks a page's items in order, so later items
 * cover earlier ones, and every item is drawn in report pixels. renderDocument puts the scale to
 * the device's resolution around each drawPage call and gives each page its own page layout. The
 * helpers that change painter state save and restore it, so no item's pen, font, clip or rotation
 * reaches the next.
 */
#include "platform/report/PageRenderer.h"

#include "platform/report/Progress.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>
#include <stdexcept>

namespace qvreport {

namespace {

void drawText(QPainter& painter, const PageItem& item)
{
    painter.save();
    painter.setFont(item.font);
    painter.setPen(item.color);
    QRectF box = item.rect;
    if (item.angle == 90) {
        // Turned: the box's height is the line's length.
        painter.translate(box.left(), box.bottom());
        // With the origin at the box's bottom-left corner, x now runs up the page and y to the
        // right. A box 20 wide and 100 high is therefore handled as 100 x 20.
        painter.rotate(-90);
        box = QRectF(0, 0, item.rect.height(), item.rect.width());
    }
    // Text wider than its box is cut here. The extra pixel on each side keeps glyph edges that
    // slightly overhang the box.
    painter.setClipRect(box.adjusted(-1, -1, 1, 1));
    const qreal lh = item.lineHeight > 0 ? item.lineHeight : box.height();
    qreal y = box.top();
    const Qt::Alignment vertical = item.alignment & Qt::AlignVertical_Mask;
    // Vertical centring or bottom alignment is honoured for a single line only. Several lines are
    // stacked from the top, lineHeight apart.
    if (item.lines.size() == 1 && vertical != Qt::AlignTop && vertical != 0) {
        painter.drawText(box, static_cast<int>(item.alignment | Qt::TextSingleLine), item.lines.front());
    } else {
        const Qt::Alignment horizontal = item.alignment & Qt::AlignHorizontal_Mask;
        for (const QString& line : item.lines) {
            painter.drawText(QRectF(box.left(), y, box.width(), lh),
                             static_cast<int>(horizontal | Qt::AlignTop | Qt::TextSingleLine), line);
            y += lh;
        }
    }
    painter.restore();
}

void drawFrame(QPainter& painter, const PageItem& item)
{
    painter.save();
    QPen pen(item.color, item.penWidth);
    // Square caps run half a pen width past each end, so two edges that meet fill their corner.
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    const QRectF r = item.rect;
    if (item.edges.testFlag(Qt::TopEdge))
        painter.drawLine(r.topLeft(), r.topRight());
    if (item.edges.testFlag(Qt::BottomEdge))
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    if (item.edges.testFlag(Qt::LeftEdge))
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (item.edges.testFlag(Qt::RightEdge))
        painter.drawLine(r.topRight(), r.bottomRight());
    painter.restore();
}

// A code image as rectangles: each run of dark pixels of a row becomes one
// filled rectangle of the item's box.
void drawModules(QPainter& painter, const PageItem& item)
{
    const QImage& image = item.image;
    if (image.isNull())
        return;
    // Size of one image pixel on the page: an image 29 pixels wide in a box of 87 gives w = 3.
    const qreal w = item.rect.width() / image.width();
    const qreal h = item.rect.height() / image.height();
    const auto escuro = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width();) {
            if (!escuro(x, y)) {
                ++x;
                continue;
            }
            int fim = x;
            // `fim` stops one past the last dark pixel. With w = 3, a run over x = 4 to 6 ends at
            // 7 and becomes one rectangle 9 wide, starting 12 from the left, without seams between
            // its modules.
            while (fim < image.width() && escuro(fim, y))
                ++fim;
            painter.fillRect(QRectF(item.rect.left() + x * w, item.rect.top() + y * h, (fim - x) * w, h), Qt::black);
            x = fim;
        }
}

} // namespace

void drawPage(QPainter& painter, const Page& page)
{
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case PageItemKind::Text: drawText(painter, item); break;
        case PageItemKind::Image:
            if (item.vectors) {
                drawModules(painter, item);
                break;
            }
            painter.save();
            // Without smoothing each source pixel stays a sharp block when enlarged, which bar and
            // QR codes need.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, item.smooth);
            painter.drawImage(item.rect, item.image);
            painter.restore();
            break;
        case PageItemKind::Line:
            painter.save();
            painter.setPen(QPen(QBrush(item.color), item.penWidth, item.penStyle));
            painter.drawLine(item.line);
            painter.restore();
            break;
        case PageItemKind::Frame: drawFrame(painter, item); break;
        case PageItemKind::Fill: painter.fillRect(item.rect, item.color); break;
        }
    }
}

static QPageLayout pageLayoutOf(const Page& page)
{
    // 794 x 1123 pixels come out as about 210.08 x 297.13 mm, so the half millimetre of tolerance
    // below absorbs the rounding to whole pixels.
    const QSizeF mm(pxToMm(page.sizePx.width()), pxToMm(page.sizePx.height()));
    const QMarginsF none(0, 0, 0, 0);
    // A4 designed as 794 x 1123 pixels (or turned) is A4 exactly.
    if (std::abs(mm.width() - 210) < 0.5 && std::abs(mm.height() - 297) < 0.5)
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, none);
    if (std::abs(mm.width() - 297) < 0.5 && std::abs(mm.height() - 210) < 0.5)
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, none);
    // An exact match keeps a free size, such as a roll's, from being snapped to a nearby standard
    // one. Portrait leaves width and height as given, even when the page is wider than high.
    return QPageLayout(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                       none);
}

void renderDocument(const PageDocument& doc, QPagedPaintDevice& device, bool progress)
{
    if (doc.pages.empty())
        return;
    // Held until the function ends, so the window also closes when an exception leaves it.
    const std::unique_ptr<ProgressWindow> window = progress ? openProgress(doc.title) : nullptr;
    const int count = static_cast<int>(doc.pages.size());
    int number = 0;
    auto setUp = [&](const Page& page) { device.setPageLayout(pageLayoutOf(page)); };
    // The first page's layout must be in place before the painter begins, because beginning opens
    // that page.
    setUp(doc.pages.front());
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("Não foi possível iniciar a impressão");
    bool first = true;
    for (const Page& page : doc.pages) {
        if (window)
            window->page(++number, count);
        if (!first) {
            // The layout applies to the page opened next, so it is set before newPage.
            setUp(page);
            device.newPage();
        }
        first = false;
        painter.save();
        // A device at 600 dpi gives 6.25 device pixels per report pixel, one at 96 dpi gives 1.
        // The save and restore around it keep the factor from multiplying from page to page.
        const qreal scale = device.logicalDpiX() / kReportDpi;
        painter.scale(scale, device.logicalDpiY() / kReportDpi);
        drawPage(painter, page);
        painter.restore();
    }
    painter.end();
}

} // namespace qvreport
