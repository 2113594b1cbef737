#pragma once
// The program's own reader of one member of a flat JSON text, as the maker's
// JSON services and the card agent answer. It is a text search, not a
// parser: the member is found as `"campo":` anywhere in the text.
#include <QString>

// modo 0 (string): the characters between the first two double quotes after
//   the colon (no escapes: an escaped quote ends the value early);
// modo 1 (raw): the characters from just after the colon up to the first
//   "," or "}" (blanks included, so a JSON null reads "null").
// Empty when the member is absent; reading also stops at the end of the text.
QString LerCampoJSON(const QString& campo, const QString& json, int modo = 0);
