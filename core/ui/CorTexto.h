#pragma once
// Colours kept as text in the shop's tables (the delivery stages' colours,
// the period reports): a colour name ("clRed", "clWindow"), a decimal number
// or "$" followed by eight hexadecimal figures, a zero byte then blue, green
// and red ("$000000FF" is red). Numbers whose high byte is 0xFF (or 0x80)
// name a colour of the system, taken from the application's palette.
#include <QColor>
#include <QString>
#include <QStringList>

// The colour the text names; `padrao` when it is empty, names no colour
// ("clNone", "clDefault") or cannot be read.
QColor CorDoTexto(const QString& texto, const QColor& padrao);
// The text of a colour: the standard colour's name when it is one of them,
// otherwise "$00" followed by blue, green and red in hexadecimal.
QString TextoDaCor(const QColor& cor);
// The standard colours' names in the order a palette shows them (black,
// maroon, ... white, then the four extra ones).
QStringList CoresPadrao();
// The system colours' names ("clWindow", "clBtnFace", ...).
QStringList CoresDoSistema();
