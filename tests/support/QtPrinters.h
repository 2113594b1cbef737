/*
 * Writes strings quoted, lists bracketed and variants with their type; GoogleTest finds these
 * overloads by argument-dependent lookup, so they stay in the Qt types' global namespace.
 */
#pragma once
// Readable Qt values in GoogleTest failure messages.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}

inline void PrintTo(const QVariant& v, std::ostream* os)
{
    *os << "QVariant(" << v.typeName() << ", " << v.toString().toStdString() << ')';
}
