/*
 * Turns bytes into Base64 or upper-case hexadecimal text, and Base64 back into bytes. The decoding
 * table is computed at compile time from the same alphabet the encoder indexes, so the two
 * directions cannot disagree.
 */
#include "fiscal/base/SslEncoding.h"

#include <array>

namespace qvfiscal {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each byte's six bits, or -1 for a byte that is not in the alphabet.
constexpr std::array<short, 256> decodeTable()
{
    std::array<short, 256> t{};
    for (auto& v : t)
        v = -1;
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<short>(i);
    return t;
}
constexpr auto kDecode = decodeTable();
} // namespace

std::string Base64Encode(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The bytes go through unsigned char because a negative char would spread its sign over
        // the neighbouring bits.
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8)
                     | static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes are left: a lone 'M' (77) gives the indices 19 and 16, hence "TQ==", and
    // two bytes give three letters and one '='.
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Base64Decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size() / 4 * 3);
    unsigned acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int v = kDecode[static_cast<unsigned char>(c)];
        // A letter after '=' is refused like a byte outside the alphabet, and what was decoded so
        // far is dropped.
        if (v < 0 || padding)
            return {};
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        // "TQ==" gathers 12 bits worth 1232; shifted right by 4 they give 77, and the four bits
        // left over are not written.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    return out;
}

std::string HexaMaiusculo(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

} // namespace qvfiscal
