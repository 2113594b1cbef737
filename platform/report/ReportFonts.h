#pragma once
// Fonts of the report layouts. The layouts name the Windows faces they were
// designed with; each is mapped explicitly to a metric-compatible face that
// is installed here, so texts measure and print alike on every machine.
#include <QFont>
#include <QString>

namespace qvreport {

struct FontSpec {
    QString family = QStringLiteral("Arial");
    qreal pixelSize = 13; // font height in report pixels
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// Arial → Liberation Sans, Times New Roman → Liberation Serif, Courier New
// and Lucida Console → Liberation Mono; any other name → Liberation Sans.
QString mappedFamily(const QString& designFamily);

// The font to measure and draw with.
QFont reportFont(const FontSpec& spec);

} // namespace qvreport
