#pragma once
// Check-digit arithmetic shared by the document rules: weighted sums and the
// usual modulo-11 and modulo-10 digits.
#include <initializer_list>
#include <string>
#include <string_view>

namespace qvvalidator {

// Value of one position: '0'..'9' are 0..9; the letters 'A'..'Z' of the
// alphanumeric CNPJ count as their character code minus 48.
int charValue(char c);

// Sum of value(text[i]) * weights[i] over the shorter of the two.
int weightedSum(std::string_view text, std::initializer_list<int> weights);
// Weights counting down from `first` to 2, one per position (9,8,...,2).
int descendingSum(std::string_view text, int first);

// The common modulo-11 digit: remainder 0 or 1 gives 0, otherwise 11 - remainder.
int modulo11Digit(int sum);
// Distance from the sum up to the next multiple of 10 (0 when it is one).
int modulo10Digit(int sum);

// Check digits of a 9-digit CPF base and of a 12-character CNPJ base (digits,
// or upper-case letters and digits for the alphanumeric CNPJ): two digits.
std::string cpfCheckDigits(std::string_view base9);
std::string cnpjCheckDigits(std::string_view base12);
// GS1 check digit of a GTIN without its last figure (weights 3,1,3... from
// the right).
int gtinCheckDigit(std::string_view digitsWithoutCheck);

bool allDigits(std::string_view text);

} // namespace qvvalidator
