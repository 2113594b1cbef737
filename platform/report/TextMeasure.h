#pragma once
// Text measured as the printed page will show it: on a 96-dpi device of our
// own, never on the screen (whose resolution differs from machine to machine).
#include <QFont>
#include <QString>
#include <QStringList>

namespace qvreport {

qreal textWidth(const QFont& font, const QString& text);
// Distance between the tops of two lines.
qreal lineHeight(const QFont& font);
// Wraps a text to a width: CR LF and LF break lines; a line too wide breaks
// at its last blank that fits (or inside the word when none does); blanks at
// the start of a continued line are dropped.
QStringList wrapText(const QFont& font, const QString& text, qreal width);

} // namespace qvreport
