#pragma once
// CNPJ and CPF check digits as the certificate data and the certificate's
// CNPJ check need them (digits only; the program-wide validators format and
// report for the screens).
#include <string>
#include <string_view>

namespace qvfiscal {

std::string SomenteDigitos(std::string_view text);
bool CNPJDigitosValidos(std::string_view digits);
bool CPFDigitosValidos(std::string_view digits);
// Empty when the digits form a valid CNPJ, otherwise why not.
std::string ErroCNPJ(std::string_view digits);

} // namespace qvfiscal
