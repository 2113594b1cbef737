#pragma once

#include <QString>
#include <QVariant>

// A nullable column's value read as text or as a number: empty or zero when
// the column is null. Sources bring these in with using-declarations, so the
// files of one batch share one definition.
namespace colunas {

inline QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

inline double numero(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

} // namespace colunas
