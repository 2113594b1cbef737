#include "core/ui/kit/RunColours.h"

#include <QWidget>

void ui::setColours(QWidget& w, const QColor& background, const QColor& text)
{
    // A sheet of the widget's own: it wins over the application sheet for
    // these two properties and merges with the rest of its rules.
    w.setStyleSheet(QStringLiteral("background: %1; color: %2;").arg(background.name(), text.name()));
}
