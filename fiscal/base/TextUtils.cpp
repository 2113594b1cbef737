/*
 * Text and number helpers for UTF-8 strings: trimming, padding, accent removal, XML escaping,
 * parsing, decimal formatting and the reading of text files in several encodings. Functions that
 * count or cut by character walk the text through nextCodePoint, which moves at least one byte at
 * each call, so bad input cannot stall them. Decimal formatting rounds on decimal digits, not on
 * binary fractions. File loading converts the raw bytes to UTF-8 first and only then splits lines.
 * No function here keeps state between calls.
 */
#include "fiscal/base/TextUtils.h"

#include "fiscal/base/QvException.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace qvfiscal {

namespace {

// Control characters count as blank, not only the space. Without the cast, bytes of accented
// letters could be negative and pass as blank.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Length in bytes of the UTF-8 sequence that starts with lead, 0 when lead
// cannot start one.
int seqLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out: they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Decodes one code point at s[i]; advances i. Invalid bytes give U+FFFD.
std::uint32_t nextCodePoint(std::string_view s, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    const int n = seqLength(lead);
    // Only one byte is skipped, so a sequence cut off by the end of the text gives one U+FFFD for
    // each byte left.
    if (n == 0 || i + static_cast<std::size_t>(n) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    if (n == 1) {
        ++i;
        return lead;
    }
    // The mask keeps the payload bits of the lead. For C3 A9: 0xC3 & 0x1F is 3, then (3 << 6) |
    // 0x29 is 0xE9, the letter é.
    std::uint32_t cp = lead & (0xFF >> (n + 1));
    for (int k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        // Only the lead is skipped, so the byte that broke the sequence is read again as a
        // possible start of its own.
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<std::size_t>(n);
    return cp;
}

// Plain letter of a Latin-1 letter with a diacritic (0 when none).
char plainLetter(std::uint32_t cp)
{
    static const char* const upper = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTs"; // U+00C0..U+00DF
    static const char* const lower = "aaaaaaaceeeeiiiidnooooo/ouuuuyty"; // U+00E0..U+00FF
    if (cp >= 0xC0 && cp <= 0xDF) {
        const char c = upper[cp - 0xC0];
        // At these positions x, T and s merely hold the place of the multiplication sign, thorn
        // and sharp s, which have no single plain letter.
        return (c == 'x' || c == 'T' || c == 's') ? 0 : c;
    }
    if (cp >= 0xE0 && cp <= 0xFF) {
        const char c = lower[cp - 0xE0];
        return (c == '/' || c == 't') ? 0 : c;
    }
    switch (cp) {
    case 0xAA: return 'a'; // ordinal indicators
    case 0xBA: return 'o';
    case 0x152: return 'O';
    case 0x153: return 'o';
    case 0x160: return 'S';
    case 0x161: return 's';
    case 0x178: return 'Y';
    case 0x17D: return 'Z';
    case 0x17E: return 'z';
    default: return 0;
    }
}

struct NamedEntity {
    const char* name;
    std::uint32_t cp;
};

// Searched by exact case, as "Agrave" and "agrave" are different letters.
const NamedEntity kEntities[] = {
    {"amp", '&'},     {"lt", '<'},      {"gt", '>'},      {"quot", '"'},    {"apos", '\''},   {"nbsp", 0xA0},
    {"ordf", 0xAA},   {"ordm", 0xBA},   {"deg", 0xB0},    {"Agrave", 0xC0}, {"Aacute", 0xC1}, {"Acirc", 0xC2},
    {"Atilde", 0xC3}, {"Auml", 0xC4},   {"Ccedil", 0xC7}, {"Egrave", 0xC8}, {"Eacute", 0xC9}, {"Ecirc", 0xCA},
    {"Euml", 0xCB},   {"Igrave", 0xCC}, {"Iacute", 0xCD}, {"Icirc", 0xCE},  {"Iuml", 0xCF},   {"Ntilde", 0xD1},
    {"Ograve", 0xD2}, {"Oacute", 0xD3}, {"Ocirc", 0xD4},  {"Otilde", 0xD5}, {"Ouml", 0xD6},   {"Ugrave", 0xD9},
    {"Uacute", 0xDA}, {"Ucirc", 0xDB},  {"Uuml", 0xDC},   {"agrave", 0xE0}, {"aacute", 0xE1}, {"acirc", 0xE2},
    {"atilde", 0xE3}, {"auml", 0xE4},   {"ccedil", 0xE7}, {"egrave", 0xE8}, {"eacute", 0xE9}, {"ecirc", 0xEA},
    {"euml", 0xEB},   {"igrave", 0xEC}, {"iacute", 0xED}, {"icirc", 0xEE},  {"iuml", 0xEF},   {"ntilde", 0xF1},
    {"ograve", 0xF2}, {"oacute", 0xF3}, {"ocirc", 0xF4},  {"otilde", 0xF5}, {"ouml", 0xF6},   {"ugrave", 0xF9},
    {"uacute", 0xFA}, {"ucirc", 0xFB},  {"uuml", 0xFC},
};

// Rounds a plain decimal text ("-123.4567", no exponent) to casas places,
// half away from zero, and writes it with the separator.
std::string roundDecimalText(std::string_view text, int casas, char separador)
{
    bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.remove_prefix(1);
    std::string ip(text.substr(0, text.find('.')));
    std::string fp;
    if (auto dot = text.find('.'); dot != std::string_view::npos)
        fp = std::string(text.substr(dot + 1));
    if (ip.empty())
        ip = "0";
    std::string digits = ip + fp;
    // Integer and decimal digits are rounded as one string, so a carry crosses the point by
    // itself. "1.995" to 2 places: "1995" is cut to "199", the dropped 5 raises it to "200", and
    // the text is "2.00".
    const std::size_t keep = ip.size() + static_cast<std::size_t>(casas);
    if (digits.size() > keep) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            std::size_t k = digits.size();
            while (k > 0) {
                if (digits[k - 1] == '9') {
                    digits[k - 1] = '0';
                    --k;
                } else {
                    ++digits[k - 1];
                    break;
                }
            }
            // The kept digits were all nines: "9.995" has become "000" and needs a leading 1 to
            // give "10.00".
            if (k == 0) {
                digits.insert(digits.begin(), '1');
                ip.insert(ip.begin(), '0'); // the integer part grew by one digit
            }
        }
    } else {
        digits.append(keep - digits.size(), '0');
    }
    std::string intPart = digits.substr(0, digits.size() - static_cast<std::size_t>(casas));
    std::string fracPart = digits.substr(digits.size() - static_cast<std::size_t>(casas));
    std::size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    // A negative value that rounds to nothing loses its sign: "-0.004" to 2 places is "0.00".
    const bool zero = intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos;
    std::string out = (negative && !zero) ? "-" : "";
    out += intPart;
    if (casas > 0) {
        out += separador;
        out += fracPart;
    }
    return out;
}

} // namespace

std::string TrimLeft(std::string_view s)
{
    std::size_t b = 0;
    while (b < s.size() && isBlank(s[b]))
        ++b;
    return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s)
{
    std::size_t e = s.size();
    while (e > 0 && isBlank(s[e - 1]))
        --e;
    return std::string(s.substr(0, e));
}

// The result points into the caller's text and must not outlive it; Trim makes an owned copy. The
// end is trimmed first and bounds the second loop, so a text of blanks only gives an empty view.
std::string_view TrimView(std::string_view s)
{
    std::size_t e = s.size();
    while (e > 0 && isBlank(s[e - 1]))
        --e;
    std::size_t b = 0;
    while (b < e && isBlank(s[b]))
        ++b;
    return s.substr(b, e - b);
}

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

std::string OnlyNumber(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (c >= '0' && c <= '9')
            out += c;
    return out;
}

// An empty text gives false; signs and blanks fail too.
bool SoDigitos(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The width counts characters, not bytes, so accented names line up. A longer text comes back
// whole; PadLeftCut shortens it instead.
std::string PadLeft(std::string_view s, std::size_t n, char c)
{
    const std::size_t len = Utf8Length(s);
    std::string out;
    if (len < n)
        out.assign(n - len, c);
    out += s;
    return out;
}

std::string PadLeftCut(std::string_view s, std::size_t n, char c)
{
    const std::size_t len = Utf8Length(s);
    if (len < n)
        return std::string(n - len, c) + std::string(s);
    // Keep the first n characters.
    std::size_t i = 0, count = 0;
    // Walking by code points keeps the cut from falling inside a multi-byte character.
    while (i < s.size() && count < n) {
        nextCodePoint(s, i);
        ++count;
    }
    return std::string(s.substr(0, i));
}

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to)
{
    // An empty pattern is found at every position, so the loop would not end.
    if (from.empty())
        return s;
    std::size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        // Going on after the inserted text keeps it from being matched again: replacing "a" by
        // "aa" ends.
        pos += to.size();
    }
    return s;
}

// Bytes from 0x80 up are untouched, so UTF-8 stays intact and accented letters keep their case;
// LowerAscii works the same way.
std::string UpperAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string LowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool IsValidUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        // Runs of ASCII (most of a note) eight bytes at a time.
        for (std::uint64_t oito = 0; i + 8 <= s.size(); i += 8) {
            std::memcpy(&oito, s.data() + i, 8);
            // A set top bit means a byte outside ASCII somewhere in the block; the code below then
            // takes one character and the blocks are tried again from there.
            if (oito & 0x8080808080808080ULL)
                break;
        }
        // The block loop may have used up the text, and s[i] would then be past its end.
        if (i == s.size())
            break;
        const auto lead = static_cast<unsigned char>(s[i]);
        const int n = seqLength(lead);
        if (n == 0 || i + static_cast<std::size_t>(n) > s.size())
            return false;
        for (int k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return false;
        // Overlong three- and four-byte forms and surrogates.
        const auto second = n > 1 ? static_cast<unsigned char>(s[i + 1]) : 0;
        // After 0xF4 the second byte may be at most 0x8F, or the value passes U+10FFFF. Two-byte
        // overlong forms need no test, since seqLength refuses their leads.
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90)
            || (lead == 0xF4 && second > 0x8F))
            return false;
        i += static_cast<std::size_t>(n);
    }
    return true;
}

std::size_t Utf8Length(std::string_view s)
{
    // Plain ASCII (codes, numbers, most names): one character a byte.
    if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return s.size();
    std::size_t i = 0, n = 0;
    while (i < s.size()) {
        nextCodePoint(s, i);
        ++n;
    }
    return n;
}

// Surrogates and values past U+10FFFF become U+FFFD, so the output is valid UTF-8 for any number.
// For 0xE9 the bytes are 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
std::string CodePointToUtf8(std::uint32_t cp)
{
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = 0xFFFD;
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out = CodePointToUtf8(0xFFFD);
    }
    return out;
}

// Gives one byte for each decoded character: "Ação" becomes "Acao". Printable ASCII, backspace and
// the line break codes stay; a tab, an invalid byte or a character with no plain letter becomes a
// space, so the number of characters is kept.
std::string RemoveAcentos(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const std::uint32_t cp = nextCodePoint(s, i);
        if ((cp >= 0x20 && cp < 0x7F) || cp == 8 || cp == 10 || cp == 13) {
            out += static_cast<char>(cp);
        } else if (char plain = plainLetter(cp)) {
            out += plain;
        } else {
            out += ' ';
        }
    }
    return out;
}

// Going byte by byte is enough because no byte of a multi-byte UTF-8 character equals one of these
// five. Text already escaped is escaped again: "&lt;" becomes "&amp;lt;".
std::string EscapeXmlTexto(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// Makes a single pass and does not read its output again: "&amp;lt;" gives "&lt;", not "<".
std::string DecodeXmlEntidades(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '&') {
            const std::size_t semi = s.find(';', i + 1);
            // The limit keeps a stray '&' from being paired with a distant semicolon; a name may
            // have up to 11 characters.
            if (semi != std::string_view::npos && semi - i <= 12) {
                std::string_view name = s.substr(i + 1, semi - i - 1);
                bool done = false;
                if (name.size() > 1 && name[0] == '#') {
                    const bool hex = name[1] == 'x' || name[1] == 'X';
                    std::string_view num = name.substr(hex ? 2 : 1);
                    std::uint32_t cp = 0;
                    auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), cp, hex ? 16 : 10);
                    // The number must be used up whole: "&#xE9;" gives é, while "&#12a;" or a
                    // value beyond 32 bits is left as written.
                    if (ec == std::errc() && p == num.data() + num.size() && !num.empty()) {
                        out += CodePointToUtf8(cp);
                        done = true;
                    }
                } else {
                    for (const auto& e : kEntities) {
                        if (name == e.name) {
                            out += CodePointToUtf8(e.cp);
                            done = true;
                            break;
                        }
                    }
                }
                if (done) {
                    i = semi + 1;
                    continue;
                }
            }
        }
        // What is not a known entity is copied one byte at a time, so in "a & b &lt;" the lone '&'
        // stays and the later entity is still decoded.
        out += s[i++];
    }
    return out;
}

// False for empty text, trailing characters and values beyond 64 bits. out may change even then:
// "12x" stores 12 before the rest is refused.
bool TryStrToInt64(std::string_view s, std::int64_t& out)
{
    std::string t = Trim(s);
    std::string_view v(t);
    if (!v.empty() && v[0] == '+')
        v.remove_prefix(1);
    if (v.empty() || v[0] == '+')
        return false;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return ec == std::errc() && p == v.data() + v.size();
}

bool TryStrToInt(std::string_view s, int& out)
{
    // A local takes the value, so out stays as it was when false is returned.
    std::int64_t v = 0;
    if (!TryStrToInt64(s, v) || v < INT32_MIN || v > INT32_MAX)
        return false;
    out = static_cast<int>(v);
    return true;
}

int StrToInt(std::string_view s)
{
    int v = 0;
    if (!TryStrToInt(s, v))
        throw EQvConvertError("'" + std::string(s) + "' não é um valor inteiro válido");
    return v;
}

std::int64_t StrToInt64(std::string_view s)
{
    std::int64_t v = 0;
    if (!TryStrToInt64(s, v))
        throw EQvConvertError("'" + std::string(s) + "' não é um valor inteiro válido");
    return v;
}

// Comma and point both serve as the decimal mark, and there is no thousands separator: "1.234,56"
// turns into "1.234.56" and is refused. An exponent is accepted; "inf" and "nan" parse but are
// turned down by isfinite.
bool TryStrToFloat(std::string_view s, double& out)
{
    std::string t = Trim(s);
    for (char& c : t)
        if (c == ',')
            c = '.';
    std::string_view v(t);
    if (!v.empty() && v[0] == '+')
        v.remove_prefix(1);
    if (v.empty())
        return false;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return ec == std::errc() && p == v.data() + v.size() && std::isfinite(out);
}

double StrToFloat(std::string_view s)
{
    double v = 0;
    if (!TryStrToFloat(s, v))
        throw EQvConvertError("'" + std::string(s) + "' não é um valor de ponto flutuante válido");
    return v;
}

std::string FloatToStr(double v)
{
    if (!std::isfinite(v))
        return std::isnan(v) ? "NAN" : (v > 0 ? "INF" : "-INF");
    // Room for the fixed form of any double: the largest has 309 digits and the tiniest need under
    // 330 characters.
    char buf[400];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    std::string out = ec == std::errc() ? std::string(buf, p) : std::string("0");
    if (out == "-0")
        out = "0";
    return out;
}

// Rounding works on the shortest text that reads back as v, not on its binary value: 1.005, stored
// slightly below that, still gives "1.01" for 2 places. Infinity and NaN are written as zero.
std::string FormatDecimal(double v, int casas, char separador)
{
    if (!std::isfinite(v))
        v = 0;
    return roundDecimalText(FloatToStr(v), casas, separador);
}

// raw is the value times ten to the power scale: 12345 with scale 3 is 12.345, and for 2 places
// the division by 10 leaves 5, which rounds 1234 up and gives "12.35". The text path at the end
// serves wider scales and products that would overflow.
std::string FormatDecimalScaled(std::int64_t raw, int scale, int casas, char separador)
{
    // In whole numbers where they fit (every money field of a note): the
    // same text as the digit-by-digit rounding below, without its copies.
    static constexpr std::uint64_t potencias[] = {
        1ULL,        10ULL,        100ULL,        1000ULL,        10000ULL,        100000ULL,       1000000ULL,
        10000000ULL, 100000000ULL, 1000000000ULL, 10000000000ULL, 100000000000ULL, 1000000000000ULL};
    constexpr int maiorPotencia = static_cast<int>(std::size(potencias)) - 1;
    if (scale >= 0 && casas >= 0 && scale <= maiorPotencia && casas <= maiorPotencia) {
        // Negating in unsigned arithmetic also handles the lowest 64-bit value, whose magnitude a
        // signed one cannot hold.
        std::uint64_t mag = raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
        bool cabe = true;
        if (casas < scale) {
            const std::uint64_t divisor = potencias[scale - casas];
            const std::uint64_t resto = mag % divisor;
            mag /= divisor;
            if (resto >= divisor - resto) // the first place dropped is 5 or more
                ++mag;
        } else if (casas > scale) {
            const std::uint64_t fator = potencias[casas - scale];
            cabe = mag <= UINT64_MAX / fator;
            mag *= cabe ? fator : 1;
        }
        if (cabe) {
            std::string digitos = std::to_string(mag);
            // Zeros are added until one digit stands before the separator: raw 5 with scale 2 and
            // 2 places becomes "005", then "0.05".
            if (digitos.size() <= static_cast<std::size_t>(casas))
                digitos.insert(0, static_cast<std::size_t>(casas) + 1 - digitos.size(), '0');
            if (casas > 0)
                digitos.insert(digitos.size() - static_cast<std::size_t>(casas), 1, separador);
            if (raw < 0 && mag != 0)
                digitos.insert(0, 1, '-');
            return digitos;
        }
    }
    const bool negative = raw < 0;
    const std::uint64_t mag = negative ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    // Padded to one more than scale so that the cut below leaves at least one digit before the
    // point.
    std::string digits = PadLeft(std::to_string(mag), static_cast<std::size_t>(scale) + 1);
    std::string text = (negative ? "-" : "") + digits.substr(0, digits.size() - static_cast<std::size_t>(scale));
    if (scale > 0)
        text += "." + digits.substr(digits.size() - static_cast<std::size_t>(scale));
    return roundDecimalText(text, casas, separador);
}

} // namespace qvfiscal

namespace qvfiscal {

std::string Cp1252ParaUtf8(std::string_view s)
{
    // Bytes 0x80 to 0x9F, where this code page departs from Unicode: 0x80 is the euro sign,
    // U+20AC. The five unassigned bytes stand for themselves. From 0xA0 up, byte and code point
    // are equal.
    static const std::uint16_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                           0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0xA0)
            out += CodePointToUtf8(high[c - 0x80]);
        else
            out += CodePointToUtf8(c);
    }
    return out;
}

// A byte order mark decides first; without one, valid UTF-8 is taken as such and all else as code
// page 1252. The order matters, since any bytes can be read as 1252 while accented 1252 text is
// seldom valid UTF-8.
std::string TextoUtf8DeBytes(std::string_view b)
{
    if (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF")
        return std::string(b.substr(3));
    const bool le = b.size() >= 2 && b.substr(0, 2) == "\xFF\xFE";
    const bool be = b.size() >= 2 && b.substr(0, 2) == "\xFE\xFF";
    if (le || be) {
        std::string out;
        for (std::size_t i = 2; i + 1 < b.size(); i += 2) {
            auto lo = static_cast<unsigned char>(b[i + (le ? 0 : 1)]);
            auto hi = static_cast<unsigned char>(b[i + (le ? 1 : 0)]);
            std::uint32_t cp = static_cast<std::uint32_t>(hi << 8 | lo);
            if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < b.size()) {
                auto lo2 = static_cast<unsigned char>(b[i + 2 + (le ? 0 : 1)]);
                auto hi2 = static_cast<unsigned char>(b[i + 2 + (le ? 1 : 0)]);
                const std::uint32_t low = static_cast<std::uint32_t>(hi2 << 8 | lo2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step
                    // passes over the second unit; an unpaired surrogate is left for
                    // CodePointToUtf8 to replace.
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            out += CodePointToUtf8(cp);
        }
        return out;
    }
    return IsValidUtf8(b) ? std::string(b) : Cp1252ParaUtf8(b);
}

// Lines end in CR LF whatever the file used, and the last one gains a break even if it had none:
// "a\nb" becomes "a\r\nb\r\n". An empty file gives an empty text.
std::string CarregaArquivoTexto(const std::string& caminho)
{
    std::FILE* f = std::fopen(caminho.c_str(), "rb");
    if (!f)
        throw EQvException("Não foi possível abrir o arquivo " + caminho);
    std::string bytes;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    std::fclose(f);
    // Decoded before the lines are split, because in UTF-16 the bytes 0D and 0A can be halves of
    // other characters.
    const std::string text = TextoUtf8DeBytes(bytes);
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t e = text.find_first_of("\r\n", i);
        if (e == std::string::npos)
            e = text.size();
        out += text.substr(i, e - i);
        out += "\r\n";
        // CR LF counts as one break, as does a lone CR or LF.
        if (e < text.size() && text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n')
            ++e;
        i = e + 1;
    }
    return out;
}

} // namespace qvfiscal
