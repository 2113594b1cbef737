/*
 * Measures and wraps text against a one-pixel image that carries the report's resolution, so
 * results don't depend on the screen. Width, line height and wrapping all build their font metrics
 * on that one shared image, which keeps their figures consistent with each other.
 */
#include "platform/report/TextMeasure.h"

#include "platform/report/PageModel.h"

#include <QFontMetricsF>
#include <QImage>

#include <cmath>

namespace qvreport {

namespace {

const QImage& measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // QImage takes its resolution in dots per metre, and an inch is 0.0254 m: 96 dpi gives
        // 3779.5, rounded to 3780.
        const int dotsPerMeter = static_cast<int>(std::lround(kReportDpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

QFontMetricsF metrics(const QFont& font)
{
    // QFontMetricsF takes a non-const device; the image is never painted.
    return QFontMetricsF(font, const_cast<QImage*>(&measureDevice()));
}

} // namespace

qreal textWidth(const QFont& font, const QString& text) { return metrics(font).horizontalAdvance(text); }

// Rounded up to a whole unit, so stacked lines never sit closer than the font's height.
qreal lineHeight(const QFont& font) { return std::ceil(metrics(font).height()); }

QStringList wrapText(const QFont& font, const QString& text, qreal width)
{
    const QFontMetricsF fm = metrics(font);
    QString normalized = text;
    // CR LF must go first; replacing lone CRs before it would turn each pair into two breaks.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList out;
    // The split keeps empty parts, so blank lines survive and an empty text still yields one empty
    // line.
    for (const QString& paragraph : normalized.split(QLatin1Char('\n'))) {
        QString rest = paragraph;
        if (rest.isEmpty() || width <= 0) {
            out << rest;
            continue;
        }
        while (!rest.isEmpty()) {
            if (fm.horizontalAdvance(rest) <= width) {
                out << rest;
                break;
            }
            // The longest prefix that fits, then back to its last blank.
            int fit = 0;
            while (fit < rest.size() && fm.horizontalAdvance(rest.left(fit + 1)) <= width)
                ++fit;
            int cut = fit;
            // With room for six equal-width characters, "aaa bbb ccc" gives fit 6, inside "bbb";
            // the blank at 3 becomes the cut, leaving "aaa" and then "bbb ccc".
            if (fit < rest.size() && rest.at(fit) != QLatin1Char(' ')) {
                const int blank = rest.lastIndexOf(QLatin1Char(' '), fit - 1);
                if (blank > 0)
                    cut = blank;
            }
            if (cut < 1)
                cut = 1; // a single character wider than the box still advances
            QString line = rest.left(cut);
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            out << line;
            rest = rest.mid(cut);
            int skip = 0;
            while (skip < rest.size() && rest.at(skip) == QLatin1Char(' '))
                ++skip;
            rest = rest.mid(skip);
        }
    }
    return out;
}

} // namespace qvreport
