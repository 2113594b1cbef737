#pragma once

#include <QString>

// The sources are UTF-8: S("…") is the QString of a literal, for texts and
// statements built at run time.
inline QString S(const char* texto) { return QString::fromUtf8(texto); }
