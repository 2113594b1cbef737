#pragma once
// Checks and masks of CPF, CNPJ, state registration (IE) and barcodes, on the
// document validator of platform/validator.
#include <QString>

// Empty, a valid CPF (11 figures) or a valid CNPJ (14 figures); the text is
// first reduced to its figures. Any other count of figures is not valid.
bool DocumentoValido(const QString& documento);
// 99.999.999/9999-99 and 999.999.999-99; a text that does not fit the mask
// comes back as given.
QString FormataCNPJ(const QString& cnpj);
QString FormataCPF(const QString& cpf);
// The IE with the mask of its state (UF).
QString FormataIE(const QString& ie, const QString& uf);
// A valid GTIN-8, -12, -13 or -14 (length and check figure).
bool CodigoBarrasValido(const QString& codigo);
// Every character is 0-9, "," or "." (an empty text is true).
bool SoNumericoSemEspaco(const QString& texto);
// Only the figures 0-9 of the text.
QString SomenteNumeros(const QString& texto);
// EAN-13 check figure of the first 12 characters (which must be figures;
// EQvException otherwise). "789100000001" -> "4".
QString DigitoEAN13(const QString& codigo);
