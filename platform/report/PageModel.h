#pragma once
// The page model: what a laid-out report puts on each page, in report pixels
// (1/96 inch) from the page's top-left corner. Layout produces it, the
// renderers draw it, and tests read it.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace qvreport {

enum class PageItemKind { Text, Image, Line, Frame, Fill };

struct PageItem {
    PageItemKind kind = PageItemKind::Text;
    QString name; // the design item's name (empty for band backgrounds)
    QRectF rect;
    // Text: the lines as laid out (a memo's wrapped lines), drawn one per
    // lineHeight from the top of rect.
    QStringList lines;
    qreal lineHeight = 0;
    QFont font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    int angle = 0; // text turned counter-clockwise by 90 degrees when 90
    QImage image;
    bool smooth = true; // false: pixels scaled as blocks (bar and QR codes)
    bool vectors = false; // a code image drawn as filled rectangles, one per run of dark modules
    QLineF line;
    qreal penWidth = 1;
    Qt::PenStyle penStyle = Qt::SolidLine;
    Qt::Edges edges = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge; // frames

    QString text() const { return lines.join(QLatin1Char('\n')); }
};

struct Page {
    QSizeF sizePx; // the page in report pixels
    int number = 1; // from 1 within its report
    int reportIndex = 0; // position of the report in a chained job
    std::vector<PageItem> items;

    // Items whose name is `name`, in drawing order.
    std::vector<const PageItem*> find(const QString& name) const;
    // Every text of the page, in drawing order.
    QStringList texts() const;
};

// A laid-out report (or a chain of reports printed as one job).
struct PageDocument {
    QString title;
    QString keywords;
    QString previewCaption; // the preview window's caption
    std::vector<Page> pages;

    void append(const PageDocument& next);
};

// Report pixels per inch and the conversions to and from millimetres.
inline constexpr qreal kReportDpi = 96.0;
inline qreal mmToPx(qreal mm) { return mm * kReportDpi / 25.4; }
inline qreal pxToMm(qreal px) { return px * 25.4 / kReportDpi; }

} // namespace qvreport
