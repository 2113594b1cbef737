#pragma once
// A value that stands where a quoted literal of the same text stood in a
// statement (a date, a time or an empty text a journal keeps quoted). On
// SQLite the data layer binds it as that very text, never converted for its
// column, so that it is stored, and compared, as the literal would be.
// SQLite only: PostgreSQL gets such a literal in the statement's text.
#include <QMetaType>
#include <QString>

struct TextoComoEscrito {
    QString texto;
};
Q_DECLARE_METATYPE(TextoComoEscrito)
