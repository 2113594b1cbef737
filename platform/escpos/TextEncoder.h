#pragma once
// Text characters to printer bytes in a code page. The single-byte pages
// come from iconv: each page's table of 128 upper characters is read once.
#include "platform/escpos/PosPrinterTypes.h"

#include <QByteArray>
#include <QString>

namespace qvescpos {

// The bytes of `texto` in the page; a character the page lacks becomes "?".
// Nenhuma writes ASCII with accents folded (SemAcentos).
QByteArray CodificarTexto(const QString& texto, PaginaCodigo pagina);
// The text in ASCII: accents and other marks dropped, compatibility forms
// taken apart ("º" as "o"), any other character as "?".
QByteArray SemAcentos(const QString& texto);
// The same for any single-byte page iconv knows ("CP1250").
QByteArray CodificarTextoIconv(const QString& texto, const QString& nomeIconv);

} // namespace qvescpos
