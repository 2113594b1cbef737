#pragma once
// A journal statement (an INSERT, UPDATE or DELETE written with its values
// as literals) as the same statement with those values bound: statements
// that differ only in their values share one text, so the data layer
// rewrites and prepares each shape once and binds the values in.
//
//   insert into cupom1 (numero,item,qtde) values (12,'121',2.5)
//   -> insert into cupom1 (numero,item,qtde) values (?,?,?)   [12, "121", 2.5]
//
// Only values whose meaning cannot change by binding them leave the text: a
// number (a whole one as a 64-bit integer, else a double; a leading minus
// that is a sign goes with it) and a non-empty text that is not a date or a
// time. They must stand as a whole operand: after "(", ",", a comparison or
// an assignment, or as the right side of "+", "-", "*", "/"; next to "||"
// or as a function's argument they stay as written (the server could not
// tell their type). Anything else (a SELECT, DDL, text with '?' or ':name'
// already) comes back as it was, with no values.
#include <QString>
#include <QVariantList>

struct BoundStatement {
    QString sql;
    QVariantList values;
};

BoundStatement BindLiterals(const QString& statement);

namespace BoundLiterals {
// A text whose meaning a bound value could change (a date or time the data
// layer would convert for its column, or the empty text): it stays literal.
bool keptText(const QString& value);
// The bound value of a number token's text (a whole one as a 64-bit
// integer, else a double); invalid when it is none.
QVariant numberValue(const QString& text, bool negative);
} // namespace BoundLiterals
