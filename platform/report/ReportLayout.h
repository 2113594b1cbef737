#pragma once
// Lays a report out into pages: page header, the title on the first page and
// the column headers on every page; the details once per data record with
// their sub-details; the summary; the page footers at the bottom of every
// page and the bottom footer at the foot of the last. A band that does not
// fit in what is left of the page starts the next one; a hidden band, or one
// its BeforePrint leaves out, takes no room; bands grow with their memos. A
// roll (paper height 0) is one page as tall as its content.
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

namespace qvreport {

class ReportLayout {
public:
    static PageDocument run(Report& report);

    // A band's items as they print (memos wrapped and grown, the items below
    // a growing memo moved down) and the band's height then.
    struct PreparedBand {
        std::vector<PageItem> items; // relative to the band's top-left corner
        qreal height = 0;
    };
    static PreparedBand prepare(const Band& band, const FontSpec& defaultFont, qreal width);
    // The band with its height, item boxes, lines and fonts (the default
    // font for items without one) multiplied by `factor`.
    static Band scaled(const Band& band, const FontSpec& defaultFont, qreal factor);

private:
    explicit ReportLayout(Report& report);
    PageDocument pass();
    void startPage(bool first);
    void finishPage();
    void place(Band& band);
    void placeAt(const PreparedBand& prepared, qreal top);
    void placeBands(std::list<Band>& bands, BandKind kind);
    void placeBottomFooters();
    // prepare() with the report's scale applied.
    PreparedBand prepareScaled(const Band& band) const;
    qreal factor() const { return r_.scale > 0 ? r_.scale : 1; }
    qreal footerReserve() const;
    qreal limit() const;

    Report& r_;
    PageDocument doc_;
    Page page_;
    bool pageOpen_ = false;
    bool unlimited_ = false;
    bool bodyOnPage_ = false;
    qreal y_ = 0;
    qreal top_ = 0, left_ = 0, width_ = 0, bottomMargin_ = 0;
};

} // namespace qvreport
