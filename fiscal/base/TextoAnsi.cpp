/*
 * Converts UTF-8 text to single-byte text, one code point at a time. Both public functions hand a
 * callback to the shared decoder, which checks the whole input before the first call, so a text is
 * either converted completely or returned as it came, never half converted. The callbacks append
 * to a buffer local to each call, and nothing is kept between calls.
 */
#include "fiscal/base/TextoAnsi.h"

#include "fiscal/base/TextUtils.h"

#include <cstdint>

namespace qvfiscal {

namespace {

// The characters of Windows-1252 at 0x80..0x9F (0 where the code page has none).
constexpr std::uint16_t kCp1252Alto[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Calls f(codePoint) for each character of a UTF-8 text; false when the text
// is not UTF-8.
template <class F> bool PorCaractere(std::string_view s, F f)
{
    // Checking first lets the loop trust each lead byte: the continuation bytes read through s[i +
    // k] are then certain to exist.
    if (!IsValidUtf8(s))
        return false;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp;
        std::size_t n;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if (c < 0xE0) {
            cp = c & 0x1F;
            n = 2;
        } else if (c < 0xF0) {
            cp = c & 0x0F;
            n = 3;
        } else {
            cp = c & 0x07;
            n = 4;
        }
        // Each continuation byte adds six bits. The euro sign E2 82 AC starts as 2, becomes 130,
        // then 8364 (U+20AC).
        for (std::size_t k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        f(cp);
        i += n;
    }
    return true;
}

} // namespace

std::string Utf8ParaCp1252(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    const bool ok = PorCaractere(s, [&](std::uint32_t cp) {
        // U+0080 to U+009F are kept out of this direct copy because the code page puts other
        // characters at those bytes; they match no table entry and end as '?'.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            return;
        }
        for (int k = 0; k < 32; ++k) {
            if (kCp1252Alto[k] != 0 && kCp1252Alto[k] == cp) {
                // The table index is the distance from 0x80: U+2013 is found at index 22 and is
                // written as byte 0x96.
                out += static_cast<char>(0x80 + k);
                return;
            }
        }
        out += '?';
    });
    return ok ? out : std::string(s);
}

std::string Utf8ParaLatin1(std::string_view s, bool referenciasXml)
{
    std::string out;
    out.reserve(s.size());
    const bool ok = PorCaractere(s, [&](std::uint32_t cp) {
        if (cp <= 0xFF)
            out += static_cast<char>(cp);
        else if (referenciasXml)
            out += "&#" + std::to_string(cp) + ";";
        else
            out += '?';
    });
    return ok ? out : std::string(s);
}

} // namespace qvfiscal
