/*
 * Maps a table's state number to its background and text colours; state 1 reads its text colour
 * from the application palette on each call, so it follows the theme.
 */
#include "tabs/ui/CoresMesa.h"

#include <QApplication>
#include <QPalette>

std::optional<std::pair<QColor, QColor>> CoresMesa(int status)
{
    switch (status) {
    case 0: return std::pair{QColor(Qt::green), QColor(0, 0, 128)};
    case 1: return std::pair{QColor(Qt::blue), QApplication::palette().color(QPalette::Base)};
    case 2: return std::pair{QColor(166, 202, 240), QColor(0, 0, 128)};
    case 3: return std::pair{QColor(Qt::yellow), QColor(Qt::red)};
    default: return std::nullopt;
    }
}
