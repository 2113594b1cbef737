#pragma once
// Text helpers of the fiscal engine. Texts are UTF-8 std::string; lengths that
// the layouts count (sizes of fields, padding) are counted in characters
// (code points), positions in bytes.
#include <cstdint>
#include <string>
#include <string_view>

namespace qvfiscal {

// Removes blanks and control characters (anything up to ' ') at the ends.
std::string Trim(std::string_view s);
// Trim without a copy: the view of s between its blanks.
std::string_view TrimView(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// Keeps the decimal digits only.
std::string OnlyNumber(std::string_view s);
// True when the text is not empty and every character is a digit 0-9.
bool SoDigitos(std::string_view s);

// Pads on the left with c up to n characters; a longer text stays as it is.
std::string PadLeft(std::string_view s, std::size_t n, char c = '0');
// Pads on the left with c to exactly n characters; a longer text keeps its
// first n characters.
std::string PadLeftCut(std::string_view s, std::size_t n, char c = '0');

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to);
// ASCII-only case changes: byte positions stay the same, so a search made in
// the upper-cased copy points into the original.
std::string UpperAscii(std::string_view s);
std::string LowerAscii(std::string_view s);

// UTF-8.
bool IsValidUtf8(std::string_view s);
std::size_t Utf8Length(std::string_view s);
std::string CodePointToUtf8(std::uint32_t cp);

// Accented letters become their plain letters; every other character outside
// printable ASCII becomes a blank, except backspace, line feed and carriage
// return.
std::string RemoveAcentos(std::string_view s);

// Markup characters as entities: & < > " and ' (as &#39;).
std::string EscapeXmlTexto(std::string_view s);
// Decimal and hexadecimal character references and the named entities
// (the XML ones and the usual Latin-1 letters) replaced by their characters.
std::string DecodeXmlEntidades(std::string_view s);

// Whole numbers: optional blanks, an optional sign, then digits only.
bool TryStrToInt64(std::string_view s, std::int64_t& out);
bool TryStrToInt(std::string_view s, int& out);
// The same, raising EQvConvertError "'x' não é um valor inteiro válido".
int StrToInt(std::string_view s);
std::int64_t StrToInt64(std::string_view s);
// Decimal numbers with "." or "," as separator (no thousands separator).
bool TryStrToFloat(std::string_view s, double& out);
double StrToFloat(std::string_view s);

// A number with a fixed count of decimals, rounded half away from zero on its
// shortest decimal form (so 2.675 gives 2.68), with the given separator.
std::string FormatDecimal(double v, int casas, char separador = '.');
// The same for an exact decimal given as digits and a scale (Currency).
std::string FormatDecimalScaled(std::int64_t raw, int scale, int casas, char separador = '.');
// The shortest text that reads back as the same double, "." as separator.
std::string FloatToStr(double v);

} // namespace qvfiscal

namespace qvfiscal {

// Windows-1252 bytes as UTF-8.
std::string Cp1252ParaUtf8(std::string_view s);
// Bytes read from outside as UTF-8 text: a UTF-8 byte-order mark is dropped,
// UTF-16 with its mark is converted, and bytes that are not valid UTF-8 are
// taken as Windows-1252 so that no character is lost.
std::string TextoUtf8DeBytes(std::string_view bytes);
// A text file as the old string lists read it: decoded as above, lines joined
// with CR LF and one CR LF after the last line. Raises EQvException when the
// file cannot be read.
std::string CarregaArquivoTexto(const std::string& caminho);

} // namespace qvfiscal
