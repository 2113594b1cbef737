#pragma once
// The one way values are written into SQL text (journals, scripts): the same
// text runs on both engines. Statements that carry outside input and run at
// once bind parameters instead.
#include "fiscal/base/DateTime.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

class SqlLiteral {
public:
    // 'text' with ' doubled; line breaks leave the quotes as chr(13)/chr(10)
    // so that a statement always stays on one line of a journal, and a
    // backslash as chr(92) so that no server setting reads it as an escape.
    static QString text(const QString& value);
    // "name" with " doubled: a table, column or index name as a quoted
    // identifier (both engines read it the same way).
    static QString identifier(const QString& name);
    // Typed text inside a LIKE pattern whose statement says escape '!': its
    // '%', '_' and '!' match themselves (bind the result, wildcards added).
    static QString likeText(const QString& typed);
    // Fixed notation with '.', never an exponent.
    static QString number(double value);
    static QString integer(qint64 value);
    static QString boolean(bool value);
    // 'yyyy-mm-dd'; an invalid date is null.
    static QString date(const QDate& value);
    // 'hh:mm:ss'; an invalid time is null.
    static QString time(const QTime& value);
    // 'yyyy-mm-dd hh:mm:ss'; an invalid moment is null.
    static QString dateTime(const QDateTime& value);
    // Model dates (days since 1899-12-30); 0 (not set) is null.
    static QString date(qvfiscal::TDateTime value);
    static QString time(qvfiscal::TDateTime value);
    static QString dateTime(qvfiscal::TDateTime value);
    // Any value by its type: null, bool, integers, floating point, QDate,
    // QTime, QDateTime, text.
    static QString value(const QVariant& value);
};
