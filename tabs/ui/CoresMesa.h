#pragma once
// The colours of a table's state (`locais.status`), as the table map paints
// its buttons and the tab identification its table panel: background and
// text. Nothing for a state outside the list (each screen keeps its own).
#include <QColor>

#include <optional>
#include <utility>

std::optional<std::pair<QColor, QColor>> CoresMesa(int status);
