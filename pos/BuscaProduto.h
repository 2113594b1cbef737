#pragma once
#include <QString>

// The catalogue search of a text typed in the item field: every word, and
// the last, as the start of a word ("arroz agua" -> 'arroz* agua*') in the
// description, the reference or the barcode. The text is one quoted SQL
// literal, so nothing typed or pasted changes the condition itself.
QString FiltroBuscaProduto(const QString& texto);
