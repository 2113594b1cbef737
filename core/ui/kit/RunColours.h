#pragma once
// Colours known only while the program runs (a table's state, read from the
// database): the one look the application style sheet cannot hold. The
// widget keeps every other part of its look from the sheet (its font, its
// border), written there by window class and objectName as usual.
#include <QColor>

class QWidget;

namespace ui {

// Paints `w` in `background` with its text in `text`, over the sheet's rules.
void setColours(QWidget& w, const QColor& background, const QColor& text);

} // namespace ui
