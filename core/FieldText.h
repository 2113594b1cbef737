#pragma once
// The text of a field value as the program has always read it: Booleans
// "True"/"False", NULL "", numbers with a decimal comma and up to 15
// significant digits, dates "dd/mm/yyyy", times "hh:mm:ss". And the
// reverse, for assignments of text to a field.
#include "core/FieldType.h"

#include <QString>
#include <QVariant>

// The general float text with the decimal comma: 1.5 -> "1,5", 100 ->
// "100", 1e20 -> "1E20", 0.000001 -> "1E-6".
QString FloatToStrBR(double value);

// Normalised value (see SqlDialect::fromEngine) to its text.
QString FieldValueToText(const QVariant& value, FieldType type);

// Text to a normalised value of the type; an empty text is NULL. Throws
// EDatabaseError when the text is not a value of the type.
QVariant FieldTextToValue(const QString& text, FieldType type);
