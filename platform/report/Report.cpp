/*
 * Builds and searches the report design that ReportLayout later reads. Bands and sub-details live
 * in std::list, so references returned by the add functions stay valid as more are added.
 */
#include "platform/report/Report.h"

#include "platform/report/PageModel.h"

#include <stdexcept>

namespace qvreport {

ReportItem& Band::add(ReportItem item)
{
    items.push_back(std::move(item));
    // Items live in a vector: a later add may move them, so this reference must not be kept across
    // one.
    return items.back();
}

ReportItem& Band::item(const QString& itemName)
{
    for (ReportItem& i : items)
        if (i.name == itemName)
            return i;
    throw std::out_of_range("report item not found: " + itemName.toStdString());
}

Band& SubDetail::addBand(BandKind kind, qreal height, const QString& bandName)
{
    return bands.emplace_back(kind, height, bandName);
}

Report::Report() = default;

Band& Report::addBand(BandKind kind, qreal height, const QString& name)
{
    return bands.emplace_back(kind, height, name);
}

SubDetail& Report::addSubDetail(const QString& name) { return subDetails.emplace_back(name); }

Band& Report::band(const QString& name)
{
    // The report's own bands win over those of sub-details, and the first of equal names is
    // returned.
    for (Band& b : bands)
        if (b.name == name)
            return b;
    for (SubDetail& s : subDetails)
        for (Band& b : s.bands)
            if (b.name == name)
                return b;
    throw std::out_of_range("report band not found: " + name.toStdString());
}

QSizeF Report::paperPx() const { return {mmToPx(paperMm.width()), mmToPx(paperMm.height())}; }

} // namespace qvreport
