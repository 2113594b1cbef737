/*
 * Checks and formats Brazilian document numbers, GTINs and postal codes. Both validate and format
 * first strip the ignored characters and, for a CNPJ, raise letters to upper case, then branch on
 * the kind; state registrations go to their own module with the complement. Validation stops at
 * the first failed rule and returns its message, while formatting checks only shape, never check
 * digits, and falls back to the text it was given.
 */
#include "platform/validator/DocumentValidator.h"

#include "platform/validator/CheckDigits.h"
#include "platform/validator/StateRegistration.h"

#include <algorithm>

namespace qvvalidator {

namespace {

bool allSame(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [&](char c) { return c == s[0]; });
}

bool isCnpjBaseChar(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }

// Changes only 'a' to 'z', independent of the locale; other bytes pass through as they are.
std::string upperAscii(std::string_view text)
{
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

Verdict checkCpf(const std::string& n)
{
    if (!allDigits(n))
        return Verdict::fail("CPF deve conter apenas números");
    // Must precede the substr calls below, which rely on 11 characters being there.
    if (n.size() != 11)
        return Verdict::fail("CPF deve ter 11 dígitos");
    // A repeated figure passes the arithmetic but is never issued.
    if (allSame(n) || cpfCheckDigits(n.substr(0, 9)) != n.substr(9))
        return Verdict::fail("CPF inválido");
    return Verdict::ok();
}

// The CNPJ may carry letters in its first 12 positions (the alphanumeric
// form); the two check digits are always figures.
Verdict checkCnpj(const std::string& n)
{
    // The length is tested first because begin() + 12 is valid only on a long enough text. With
    // any other length letters are not accepted, so "AB1" is reported for its characters and "123"
    // for its length.
    const bool charsOk = n.size() != 14 ? allDigits(n)
                                        : std::all_of(n.begin(), n.begin() + 12, isCnpjBaseChar)
                                              && allDigits(std::string_view(n).substr(12));
    if (!charsOk)
        return Verdict::fail("CNPJ deve conter apenas números");
    if (n.size() != 14)
        return Verdict::fail("CNPJ deve ter 14 dígitos");
    // The last two characters are known to be figures here, so they compare directly with the two
    // computed digits.
    if (allSame(n) || cnpjCheckDigits(n.substr(0, 12)) != n.substr(12))
        return Verdict::fail("CNPJ inválido");
    return Verdict::ok();
}

Verdict checkGtin(const std::string& n)
{
    if (!allDigits(n))
        return Verdict::fail("GTIN deve conter apenas números");
    // Also rejects an empty text, which allDigits lets through, so the size() - 1 and back() below
    // are valid.
    if (n.size() != 8 && n.size() != 12 && n.size() != 13 && n.size() != 14)
        return Verdict::fail("GTIN deve ter 8, 12, 13 ou 14 dígitos");
    const std::string_view body = std::string_view(n).substr(0, n.size() - 1);
    // For "12345670" the body "1234567" gives 0, which matches the last figure.
    if (gtinCheckDigit(body) != charValue(n.back()))
        return Verdict::fail("Dígito verificador do GTIN não confere");
    return Verdict::ok();
}

Verdict checkPostalCode(const std::string& n)
{
    if (!allDigits(n) || n.size() != 8)
        return Verdict::fail("CEP deve ter 8 dígitos");
    return Verdict::ok();
}

// The number as checked: without the ignored characters, letters of a CNPJ
// in upper case.
std::string prepared(DocumentKind kind, std::string_view text, std::string_view ignored)
{
    std::string n = removeChars(text, ignored);
    if (kind == DocumentKind::Cnpj)
        n = upperAscii(n);
    return n;
}

} // namespace

std::string_view kindName(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Cpf: return "CPF";
    case DocumentKind::Cnpj: return "CNPJ";
    case DocumentKind::StateRegistration: return "Inscrição Estadual";
    case DocumentKind::Gtin: return "GTIN";
    case DocumentKind::PostalCode: return "CEP";
    }
    return {};
}

// Each character of `ignored` counts on its own, not as a sequence: ".-" removes every point and
// every hyphen.
std::string removeChars(std::string_view text, std::string_view ignored)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (ignored.find(c) == std::string_view::npos)
            out += c;
    return out;
}

std::string onlyDigits(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c >= '0' && c <= '9')
            out += c;
    return out;
}

Verdict validate(DocumentKind kind, std::string_view text, std::string_view complement, std::string_view ignored)
{
    const std::string n = prepared(kind, text, ignored);
    // Handed over before the empty test, so an empty registration is judged by
    // checkStateRegistration together with its complement.
    if (kind == DocumentKind::StateRegistration)
        return checkStateRegistration(n, complement);
    if (n.empty())
        return Verdict::fail(std::string(kindName(kind)) + " não informado");
    switch (kind) {
    case DocumentKind::Cpf: return checkCpf(n);
    case DocumentKind::Cnpj: return checkCnpj(n);
    case DocumentKind::Gtin: return checkGtin(n);
    case DocumentKind::PostalCode: return checkPostalCode(n);
    // Already answered above; listed so that the switch names every kind.
    case DocumentKind::StateRegistration: break;
    }
    return Verdict::fail("Tipo de documento desconhecido");
}

std::string format(DocumentKind kind, std::string_view text, std::string_view complement, std::string_view ignored)
{
    const std::string n = prepared(kind, text, ignored);
    std::string masked;
    switch (kind) {
    case DocumentKind::Cpf:
        // Length is not tested here: applyMask gives an empty text unless there are exactly 11
        // figures, and the fallback at the end then applies.
        if (allDigits(n))
            masked = applyMask("999.999.999-99", n);
        break;
    case DocumentKind::Cnpj:
        // Letters are accepted in all 14 positions, since this only lays out the number and does
        // not judge it.
        if (n.size() == 14 && std::all_of(n.begin(), n.end(), isCnpjBaseChar))
            masked = applyMask("99.999.999/9999-99", n);
        break;
    case DocumentKind::StateRegistration: masked = maskStateRegistration(n, complement); break;
    case DocumentKind::Gtin:
        if (allDigits(n) && !n.empty())
            masked = n;
        break;
    case DocumentKind::PostalCode:
        if (allDigits(n))
            masked = applyMask("99999-999", n);
        break;
    }
    // An empty result means the number did not fit its mask. The caller then gets the original
    // text back, ignored characters included.
    return masked.empty() ? std::string(text) : masked;
}

// Each '9' takes the next character, whatever it is, and other mask characters are copied:
// "99999-999" with "12345678" gives "12345-678".
std::string applyMask(std::string_view mask, std::string_view text)
{
    // The counts must be equal, which also keeps text[i++] below within bounds.
    if (static_cast<std::size_t>(std::count(mask.begin(), mask.end(), '9')) != text.size())
        return {};
    std::string out;
    out.reserve(mask.size());
    std::size_t i = 0;
    for (char m : mask)
        out += m == '9' ? text[i++] : m;
    return out;
}

} // namespace qvvalidator
