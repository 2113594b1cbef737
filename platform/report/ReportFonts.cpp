#include "platform/report/ReportFonts.h"

#include <cmath>

namespace qvreport {

QString mappedFamily(const QString& designFamily)
{
    const QString name = designFamily.trimmed().toLower();
    if (name == QLatin1String("times new roman") || name == QLatin1String("times"))
        return QStringLiteral("Liberation Serif");
    if (name == QLatin1String("courier new") || name == QLatin1String("courier")
        || name == QLatin1String("lucida console"))
        return QStringLiteral("Liberation Mono");
    return QStringLiteral("Liberation Sans");
}

QFont reportFont(const FontSpec& spec)
{
    QFont font(mappedFamily(spec.family));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(spec.pixelSize))));
    // "Arial Black" has no metric twin here: the sans face in bold stands in.
    font.setBold(spec.bold || spec.family.trimmed().compare(QLatin1String("arial black"), Qt::CaseInsensitive) == 0);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    // Only the mapped face: a fallback face would measure differently.
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

} // namespace qvreport
