/*
 * Computes check digits from weighted sums of character values. The functions do not check their
 * input: callers make sure of length and characters first, since a stray character simply adds its
 * code minus 48.
 */
#include "platform/validator/CheckDigits.h"

#include <algorithm>

namespace qvvalidator {

// '7' gives 7 and 'A' (65) gives 17.
int charValue(char c) { return static_cast<unsigned char>(c) - '0'; }

int weightedSum(std::string_view text, std::initializer_list<int> weights)
{
    int sum = 0;
    std::size_t i = 0;
    for (int w : weights) {
        if (i >= text.size())
            break;
        sum += charValue(text[i++]) * w;
    }
    return sum;
}

int descendingSum(std::string_view text, int first)
{
    int sum = 0;
    int w = first;
    for (char c : text)
        sum += charValue(c) * w--;
    return sum;
}

int modulo11Digit(int sum)
{
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

int modulo10Digit(int sum) { return (10 - sum % 10) % 10; }

// The second digit is computed over the base plus the first. For "111444777" the sum 162 leaves 8
// and gives 3, then 204 leaves 6 and gives 5, so the result is "35".
std::string cpfCheckDigits(std::string_view base9)
{
    std::string s(base9);
    s += static_cast<char>('0' + modulo11Digit(descendingSum(s, 10)));
    s += static_cast<char>('0' + modulo11Digit(descendingSum(s, 11)));
    return s.substr(9);
}

std::string cnpjCheckDigits(std::string_view base12)
{
    std::string s(base12);
    s += static_cast<char>('0' + modulo11Digit(weightedSum(s, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
    s += static_cast<char>('0' + modulo11Digit(weightedSum(s, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
    return s.substr(12);
}

int gtinCheckDigit(std::string_view digitsWithoutCheck)
{
    int sum = 0;
    int weight = 3;
    for (auto it = digitsWithoutCheck.rbegin(); it != digitsWithoutCheck.rend(); ++it) {
        sum += charValue(*it) * weight;
        // Switches between 3 and 1. For "1234567" the sum is 60, so the digit is 0.
        weight = 4 - weight;
    }
    return modulo10Digit(sum);
}

// True for an empty text, so callers must test for emptiness themselves.
bool allDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace qvvalidator
