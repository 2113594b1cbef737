#pragma once
// Small text routines: Boolean settings, character tests, print columns and
// accent removal. Lengths count characters.
#include <QString>
#include <QVariant>

// True only when the text, upper-cased, is "TRUE" (an empty text is false):
// how every Boolean setting and Boolean field text is read.
bool TextoParaBooleano(const QString& texto);
// a when the flag is true, else b.
QVariant SeVariant(bool condicao, const QVariant& a, const QVariant& b);
// Every character is 0-9 (an empty text is true).
bool SoDigitos(const QString& texto);
// Every character is a digit, a space, "," or "." (an empty text is true).
bool SoNumerico(const QString& texto);
bool EhPar(int numero);
// Pairs of hexadecimal figures to the characters of those codes; an odd last
// figure is ignored; a pair that is not hexadecimal raises EQvException.
QString HexParaTexto(const QString& texto);

QString RepeteCaractere(QChar caractere, int n);
QString Espacos(int n);
// The last n characters (the whole text when it is shorter).
QString UltimosCaracteres(const QString& texto, int n);
// Left-aligned column: the text padded with spaces or cut to exactly n.
QString AlinhaEsquerda(const QString& texto, int n);
// Right-aligned column: the trimmed text, spaces in front, the last n kept.
QString AlinhaDireita(const QString& texto, int n);
// Centred in n: "AB", 6 -> "   AB "; "ABC", 6 -> "   ABC".
QString Centraliza(const QString& texto, int n);
// n zeros and the number, the last n kept: 42, 6 -> "000042".
QString ZerosAEsquerda(qint64 numero, int n);
// One field of a ";"-separated file as RFC 4180 writes it: a text holding
// ";", a double quote or a line break is enclosed in double quotes, its
// quotes doubled; any other text as it is. "a;b" -> "\"a;b\"".
QString CampoCSV(const QString& texto);
// The same for a cell a spreadsheet opens: a text starting with "=", "+",
// "-", "@" (or a tab or carriage return) would be taken for a formula, so it
// gets a leading apostrophe. "=1+1" -> "'=1+1".
QString CampoCSVSeguro(const QString& texto);
// What an operator typed into a search field, without its control
// characters (a NUL or an escape pasted in is no text to look for, and the
// database engines refuse a NUL); a line break or a tab separates words as
// a blank does. "AR\0ROZ" -> "ARROZ", "AR\nROZ" -> "AR ROZ".
QString TextoDigitadoNaBusca(const QString& texto);
// Plain upper-case text for fiscal XML, SQL text and searches: Portuguese
// accented letters to their base letter, "%", "+", quotes and accent marks to
// spaces, a-z upper-cased. "Pão d'Água 10%" -> "PAO D AGUA 10 ".
QString RemoveAcentos(const QString& texto);
// The name in small letters as QString::toLower makes it, without Unicode's
// tables while the name is ASCII: column and table names are, and a data set
// or a settings row folds hundreds of them when it reads its columns.
QString NomeEmMinusculas(const QString& nome);
