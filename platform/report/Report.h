#pragma once
// A report as the layouts design it: bands by kind holding positioned items,
// in report pixels (1/96 inch), margins in millimetres. Layout
// (ReportLayout.h) turns it into pages. Items are found by name so that the
// layouts fill them in their BeforePrint hooks.
#include "platform/report/ReportFonts.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <list>
#include <vector>

namespace qvreport {

enum class ItemKind {
    Label, // one line, cut at the box
    Memo, // wraps at the box width; grows with its text when autoGrow
    Image,
    Line, // from line.p1() to line.p2(), relative to the band
    Frame, // a rectangle's edges
    Fill, // a filled rectangle (shading)
};

enum class ImageFit {
    Scale, // as large as the box allows, keeping its proportions
    Stretch, // the whole box
    None, // its own size
};

struct ReportItem {
    QString name;
    ItemKind kind = ItemKind::Label;
    QRectF rect; // relative to the band
    bool visible = true;
    QString text;
    FontSpec font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    int angle = 0; // 90: text read from bottom to top
    bool autoGrow = false; // memos: the box grows to hold every line
    QImage image;
    ImageFit fit = ImageFit::Scale;
    bool center = false; // images: centred in the box
    bool smooth = true; // images: false for bar and QR codes
    // Images of a code (one pixel per module): drawn as filled rectangles,
    // so the PDF holds vectors that scan at any resolution.
    bool vectors = false;
    QLineF line;
    qreal penWidth = 1;
    Qt::PenStyle penStyle = Qt::SolidLine; // lines: dotted for cut lines
    Qt::Edges edges = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
    int tag = 0; // what the item is to the layout's own rules (font groups)
};

enum class BandKind {
    PageHeader, // top of every page
    Title, // once, after the first page header
    ColumnHeader, // every page, before the details
    Detail, // once per data record (once when there is no data callback)
    Summary, // once, after the details
    PageFooter, // bottom of every page
    BottomFooter, // once, at the bottom of the last page
};

class Band;
// Called before a band prints; clearing `print` leaves the band out (it then
// takes no room).
using BeforePrint = std::function<void(Band& band, bool& print)>;
using AfterPrint = std::function<void(Band& band)>;
// Moves a data source to record `index` (from 0); false when there is none.
using DataRecord = std::function<bool(int index)>;

class Band {
public:
    Band(BandKind kind, qreal height, QString name = {}) : kind(kind), height(height), name(std::move(name)) {}

    BandKind kind;
    qreal height; // design height in pixels
    QString name;
    bool visible = true; // a hidden band takes no room
    bool autoGrow = true; // grows with its growing memos
    bool pageBreakBefore = false; // starts on a new page
    QColor background; // invalid: none (row shading sets it per record)
    std::vector<ReportItem> items;
    BeforePrint beforePrint;
    AfterPrint afterPrint;

    ReportItem& add(ReportItem item);
    // The item of that name; throws std::out_of_range when absent.
    ReportItem& item(const QString& itemName);
};

// Bands that repeat over their own data inside the report (items of a note,
// payments): its ColumnHeader bands, one set of Detail bands per record, its
// Summary bands.
class SubDetail {
public:
    explicit SubDetail(QString name = {}) : name(std::move(name)) {}
    QString name;
    bool visible = true;
    DataRecord onDataRecord;
    std::list<Band> bands;
    Band& addBand(BandKind kind, qreal height, const QString& bandName = {});
};

class Report {
public:
    Report();

    QString title;
    QString keywords;
    QString previewCaption;
    QSizeF paperMm{210, 297}; // a height of 0 is a roll: the page is as tall as its content
    qreal marginTopMm = 0, marginBottomMm = 0, marginLeftMm = 0, marginRightMm = 0;
    FontSpec defaultFont;
    // The form's content (band heights, item boxes, lines and fonts) scaled
    // by this factor as each band prints; the paper and margins keep their
    // size. Applied after BeforePrint, so items a band fills then scale too.
    qreal scale = 1;
    // Lay out twice, so that the page headers and footers know the page
    // count ("fl. 2/3").
    bool needsPageCount = false;
    DataRecord onDataRecord;

    std::list<Band> bands;
    std::list<SubDetail> subDetails; // printed after the main details, in order

    Band& addBand(BandKind kind, qreal height, const QString& name = {});
    SubDetail& addSubDetail(const QString& name = {});
    Band& band(const QString& name);

    // During layout: the page being filled (from 1) and the page count of
    // the first pass (0 while it is not known).
    int pageNumber() const { return pageNumber_; }
    int pageCount() const { return pageCount_; }

    QSizeF paperPx() const;

private:
    friend class ReportLayout;
    int pageNumber_ = 0;
    int pageCount_ = 0;
};

} // namespace qvreport
