#pragma once
// The key filters of the product screens' edits: which characters typing
// may enter (control keys always pass), with the point typed as a comma in
// amount fields.
#include <QString>

class QLineEdit;

namespace FiltroTeclas {
// Money and quantity fields: figures, comma and minus; "." becomes ",".
void numero(QLineEdit* edit);
// Amounts without a sign: figures and comma; "." becomes ",".
void valor(QLineEdit* edit);
// Figures only.
void algarismos(QLineEdit* edit);
// Everything but the characters given.
void semCaracteres(QLineEdit* edit, const QString& recusados);
// What is typed shows in upper case (the cursor stays where it was).
void maiusculas(QLineEdit* edit);
} // namespace FiltroTeclas
