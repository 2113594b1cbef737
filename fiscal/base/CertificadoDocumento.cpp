/*
 * Checks CNPJ and CPF numbers given as bare digits. Length and digit tests come first, because the
 * check-digit arithmetic relies on both.
 */
#include "fiscal/base/CertificadoDocumento.h"

#include <cctype>

namespace qvfiscal {

namespace {

bool allSame(std::string_view d)
{
    for (char c : d)
        if (c != d[0])
            return false;
    return true;
}

// Modulo 11 with weights 2..max from the right; 0 for a remainder below 2.
int mod11Digit(std::string_view digits, int maxWeight)
{
    int sum = 0, weight = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        // For CNPJ the weight returns to 2 after 9; for CPF ten digits reach 11 without wrapping.
        weight = weight == maxWeight ? 2 : weight + 1;
    }
    int r = sum % 11;
    // For "123" the sum is 3*2 + 2*3 + 1*4 = 16, the remainder 5 and the digit 6.
    return r < 2 ? 0 : 11 - r;
}

bool onlyDigits(std::string_view d)
{
    for (char c : d)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

std::string SomenteDigitos(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)))
            out += c;
    return out;
}

bool CNPJDigitosValidos(std::string_view d)
{
    return ErroCNPJ(d).empty();
}

std::string ErroCNPJ(std::string_view d)
{
    if (d.size() != 14 || !onlyDigits(d))
        return "CNPJ deve ter 14 dígitos";
    if (allSame(d) || mod11Digit(d.substr(0, 12), 9) != d[12] - '0' || mod11Digit(d.substr(0, 13), 9) != d[13] - '0')
        return "CNPJ " + std::string(d) + " inválido";
    return {};
}

bool CPFDigitosValidos(std::string_view d)
{
    // Repeated digits need their own test: nine ones sum to 54, remainder 10, digit 1, so the
    // arithmetic alone would accept them.
    if (d.size() != 11 || !onlyDigits(d) || allSame(d))
        return false;
    return mod11Digit(d.substr(0, 9), 11) == d[9] - '0' && mod11Digit(d.substr(0, 10), 11) == d[10] - '0';
}

} // namespace qvfiscal
