/*
 * Decides whether a state registration number carries the right check digits for its federative
 * unit, and writes it with that unit's mask. Everything hangs on the Rules table, where a unit's
 * row holds a check function, the texts for its error messages and its masks.
 * checkStateRegistration finds the row, lets the exemption word through, refuses empty or
 * non-numeric input, calls the row's function and turns the returned Fault into a message. That
 * digit filter has to run first, because some check functions hand the text to std::stol. The
 * masking functions read the same table but do not verify check digits.
 */
#include "platform/validator/StateRegistration.h"

#include "platform/validator/CheckDigits.h"
#include "platform/validator/DocumentValidator.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace qvvalidator {

namespace {

// Where a check function tests several of these, it goes by length, then prefix, then check
// digits, so the message names the first thing that is wrong.
enum class Fault { None, Length, Prefix, Digit };

// Does no bounds check: the caller must have settled the length of d before using an index.
int digitAt(std::string_view d, std::size_t i) { return charValue(d[i]); }

bool startsWithAny(std::string_view d, std::initializer_list<std::string_view> prefixes)
{
    // substr clips at the end of d, so a number shorter than the prefix simply compares unequal.
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](std::string_view p) { return d.substr(0, p.size()) == p; });
}

// Nine digits, weights 9..2 on the first eight, the common modulo-11 digit.
Fault nineDigitsModulo11(std::string_view d)
{
    // Serves as the whole rule for some units in the table and as the last step for others that
    // test a prefix first.
    if (d.size() != 9)
        return Fault::Length;
    return modulo11Digit(descendingSum(d.substr(0, 8), 9)) == digitAt(d, 8) ? Fault::None : Fault::Digit;
}

// Thirteen digits with two modulo-11 check digits (Acre, Distrito Federal).
Fault thirteenDigitsTwoChecks(std::string_view d)
{
    if (d.size() != 13)
        return Fault::Length;
    const int d1 = modulo11Digit(weightedSum(d, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    // One weight more than for d1, because the second digit also covers the first one at index 11.
    // The digit as written can be used here, since d1 is compared with it as well. For
    // 0100482300112 the two sums are 120 and 141.
    const int d2 = modulo11Digit(weightedSum(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return d1 == digitAt(d, 11) && d2 == digitAt(d, 12) ? Fault::None : Fault::Digit;
}

Fault checkAC(std::string_view d)
{
    // thirteenDigitsTwoChecks tests the length too, but testing it here first makes a short number
    // a length fault instead of a prefix fault. The other units with a fixed prefix keep the same
    // order.
    if (d.size() != 13)
        return Fault::Length;
    if (!startsWithAny(d, {"01"}))
        return Fault::Prefix;
    return thirteenDigitsTwoChecks(d);
}

// Sum x 10 modulo 11, 10 written as 0 (Alagoas, Rio Grande do Norte).
int timesTenModulo11(int sum) { return sum * 10 % 11 % 10; }

Fault checkAL(std::string_view d)
{
    if (d.size() != 9)
        return Fault::Length;
    if (!startsWithAny(d, {"24"}))
        return Fault::Prefix;
    // For 240000048 the sum is 58, and 580 % 11 leaves 8, the last digit.
    return timesTenModulo11(descendingSum(d.substr(0, 8), 9)) == digitAt(d, 8) ? Fault::None : Fault::Digit;
}

// Amapá adds a constant to the sum, and maps a result of 11 to a second
// constant, both chosen by the number's range.
Fault checkAP(std::string_view d)
{
    if (d.size() != 9)
        return Fault::Length;
    if (!startsWithAny(d, {"03"}))
        return Fault::Prefix;
    // std::stol reads base 10 by default, so the leading 0 does not mean octal, and eight digits
    // fit a 32-bit long.
    const long number = std::stol(std::string(d.substr(0, 8)));
    // Numbers outside both ranges keep 0 for both constants.
    int p = 0, whenEleven = 0;
    if (number >= 3000001 && number <= 3017000) {
        p = 5;
        whenEleven = 0;
    } else if (number >= 3017001 && number <= 3019022) {
        p = 9;
        whenEleven = 1;
    }
    // For 030123459 the first range applies: 5 + 74 is 79, remainder 2, digit 9. Remainder 0 gives
    // 11 and takes whenEleven.
    int dv = 11 - (p + descendingSum(d.substr(0, 8), 9)) % 11;
    if (dv == 10)
        dv = 0;
    else if (dv == 11)
        dv = whenEleven;
    return dv == digitAt(d, 8) ? Fault::None : Fault::Digit;
}

// Amazonas: a sum below 11 gives 11 - sum (so an all-zero number is never valid).
Fault checkAM(std::string_view d)
{
    if (d.size() != 9)
        return Fault::Length;
    const int sum = descendingSum(d.substr(0, 8), 9);
    // For 000000019 the sum is 2, so the digit is 11 - 2 = 9. All zeros give 11, which no single
    // digit can equal.
    const int dv = sum < 11 ? 11 - sum : modulo11Digit(sum);
    return dv == digitAt(d, 8) ? Fault::None : Fault::Digit;
}

// Bahia: 8 or 9 digits, the last two are check digits and the second one is
// computed first. The first digit (8 digits) or the second (9 digits) picks
// modulo 10 (0-5, 8) or modulo 11 (6, 7, 9).
Fault checkBA(std::string_view d)
{
    if (d.size() != 8 && d.size() != 9)
        return Fault::Length;
    const std::size_t base = d.size() - 2;
    const char selector = d.size() == 8 ? d[0] : d[1];
    const bool byTen = selector != '6' && selector != '7' && selector != '9';
    auto digit = [&](std::string_view digits) {
        // The first weight follows the length so that the last digit always weighs 2: six digits
        // start at 7, seven at 8.
        const int sum = descendingSum(digits, static_cast<int>(digits.size()) + 1);
        return byTen ? modulo10Digit(sum) : modulo11Digit(sum);
    };
    // The second digit stands last but depends only on the base, while the first one also covers
    // the second, so the order of these steps cannot be swapped. For 12345663 the second comes
    // from 123456 (sum 77) and the first from 1234563 (sum 104).
    const int second = digit(d.substr(0, base));
    std::string withSecond(d.substr(0, base));
    withSecond += static_cast<char>('0' + second);
    const int first = digit(withSecond);
    return first == digitAt(d, base) && second == digitAt(d, base + 1) ? Fault::None : Fault::Digit;
}

Fault checkDF(std::string_view d)
{
    if (d.size() != 13)
        return Fault::Length;
    if (!startsWithAny(d, {"07"}))
        return Fault::Prefix;
    return thirteenDigitsTwoChecks(d);
}

// Goiás: remainder 1 gives 1 inside one old range and 0 elsewhere; the number
// 11094402 takes 0 or 1.
Fault checkGO(std::string_view d)
{
    if (d.size() != 9)
        return Fault::Length;
    if (!startsWithAny(d, {"10", "11", "15"}))
        return Fault::Prefix;
    const long number = std::stol(std::string(d.substr(0, 8)));
    const int last = digitAt(d, 8);
    // Tested before the sum, so either ending is accepted whatever the remainder would say.
    if (number == 11094402)
        return last == 0 || last == 1 ? Fault::None : Fault::Digit;
    const int r = descendingSum(d.substr(0, 8), 9) % 11;
    // Holds for remainders 2 to 10; 0 and 1 would give 11 and 10, which are not single digits, and
    // are replaced below. For 109876547 the sum is 202, remainder 4, digit 7.
    int dv = 11 - r;
    if (r == 0)
        dv = 0;
    else if (r == 1)
        dv = number >= 10103105 && number <= 10119997 ? 1 : 0;
    return dv == last ? Fault::None : Fault::Digit;
}

Fault checkMA(std::string_view d)
{
    if (d.size() != 9)
        return Fault::Length;
    if (!startsWithAny(d, {"12"}))
        return Fault::Prefix;
    return nineDigitsModulo11(d);
}

// Mato Grosso: up to 11 digits, shorter numbers are read with leading zeros.
Fault checkMT(std::string_view d)
{
    if (d.empty() || d.size() > 11)
        return Fault::Length;
    // The weights belong to fixed positions, so a short number must be padded on the left to line
    // up with them: 130000019 becomes 00130000019, with sum 35.
    const std::string n = std::string(11 - d.size(), '0') + std::string(d);
    const int dv = modulo11Digit(weightedSum(n, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return dv == digitAt(n, 10) ? Fault::None : Fault::Digit;
}

// Mato Grosso do Sul: the older range starts with 28, the newer with 50.
Fault checkMS(std::string_view d)
{
    if (d.size() != 9)
        return Fault::Length;
    if (!startsWithAny(d, {"28", "50"}))
        return Fault::Prefix;
    return nineDigitsModulo11(d);
}

// Minas Gerais: the first check digit works on the first 11 digits with a 0
// put after the municipality (3 digits), weights 1,2,1,2..., adding the
// figures of each product; the second is modulo 11 on the 12 digits.
Fault checkMG(std::string_view d)
{
    if (d.size() != 13)
        return Fault::Length;
    // The inserted 0 shifts the digits after the municipality by one place and so changes which of
    // them are doubled. For 0623079040081 the spread text is 062030790400.
    std::string spread(d.substr(0, 3));
    spread += '0';
    spread += d.substr(3, 8);
    int sum = 0;
    for (std::size_t i = 0; i < spread.size(); ++i) {
        const int product = digitAt(spread, i) * (i % 2 == 0 ? 1 : 2);
        // A product is at most 18, so tens plus units covers it: 9 x 2 = 18 adds 9. The spread
        // text 062030790400 sums to 32.
        sum += product / 10 + product % 10;
    }
    const int first = modulo10Digit(sum);
    std::string twelve(d.substr(0, 11));
    // Continues with the computed digit, not the written one; a wrong written digit still fails
    // the comparison below.
    twelve += static_cast<char>('0' + first);
    const int second = modulo11Digit(weightedSum(twelve, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return first == digitAt(d, 11) && second == digitAt(d, 12) ? Fault::None : Fault::Digit;
}

Fault checkPA(std::string_view d)
{
    if (d.size() != 9)
        return Fault::Length;
    if (!startsWithAny(d, {"15"}))
        return Fault::Prefix;
    return nineDigitsModulo11(d);
}

Fault checkPR(std::string_view d)
{
    if (d.size() != 10)
        return Fault::Length;
    // Eight weights cover the digits before the first check digit, and the nine of the next line
    // take that digit in as well. For 1234567850 the sums are 138 and 166.
    const int first = modulo11Digit(weightedSum(d, {3, 2, 7, 6, 5, 4, 3, 2}));
    const int second = modulo11Digit(weightedSum(d, {4, 3, 2, 7, 6, 5, 4, 3, 2}));
    return first == digitAt(d, 8) && second == digitAt(d, 9) ? Fault::None : Fault::Digit;
}

// 11 - remainder, with 10 and 11 written as 0 and 1 (Rondônia, older
// Pernambuco numbers).
int elevenMinusRemainder(int sum)
{
    // Remainder 0 gives 11 and becomes 1, remainder 1 gives 10 and becomes 0; the rest are single
    // digits already.
    const int dv = 11 - sum % 11;
    return dv >= 10 ? dv - 10 : dv;
}

// Pernambuco: the current 9-digit numbers have two check digits; the older
// 14-digit numbers one.
Fault checkPE(std::string_view d)
{
    if (d.size() == 9) {
        const int first = modulo11Digit(descendingSum(d.substr(0, 7), 8));
        const int second = modulo11Digit(descendingSum(d.substr(0, 8), 9));
        return first == digitAt(d, 7) && second == digitAt(d, 8) ? Fault::None : Fault::Digit;
    }
    if (d.size() == 14) {
        // Thirteen weights for the digits before the check digit. They fall from 5 to 1 and start
        // again at 9, so descendingSum cannot express them.
        const int dv = elevenMinusRemainder(weightedSum(d, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}));
        return dv == digitAt(d, 13) ? Fault::None : Fault::Digit;
    }
    return Fault::Length;
}

Fault checkRJ(std::string_view d)
{
    if (d.size() != 8)
        return Fault::Length;
    // The weights start with 2 and then fall from 7, so they are listed one by one; the eighth
    // digit is the check digit.
    return modulo11Digit(weightedSum(d, {2, 7, 6, 5, 4, 3, 2})) == digitAt(d, 7) ? Fault::None : Fault::Digit;
}

Fault checkRN(std::string_view d)
{
    if (d.size() != 9 && d.size() != 10)
        return Fault::Length;
    if (!startsWithAny(d, {"20"}))
        return Fault::Prefix;
    const std::size_t base = d.size() - 1;
    // The first weight is 9 for 9-digit numbers and 10 for 10-digit ones. For 200400401 the sum is
    // 54 and 540 % 11 is 1; for 2000400400 the sum is 56 and the remainder 10 is written as 0.
    const int dv = timesTenModulo11(descendingSum(d.substr(0, base), static_cast<int>(base) + 1));
    return dv == digitAt(d, base) ? Fault::None : Fault::Digit;
}

Fault checkRS(std::string_view d)
{
    if (d.size() != 10)
        return Fault::Length;
    return modulo11Digit(weightedSum(d, {2, 9, 8, 7, 6, 5, 4, 3, 2})) == digitAt(d, 9) ? Fault::None : Fault::Digit;
}

// Rondônia: 14 digits since 2000; the older 9-digit numbers check only the
// five digits after the municipality.
Fault checkRO(std::string_view d)
{
    int dv = -1;
    if (d.size() == 14)
        dv = elevenMinusRemainder(weightedSum(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    else if (d.size() == 9)
        dv = elevenMinusRemainder(weightedSum(d.substr(3), {6, 5, 4, 3, 2}));
    else
        return Fault::Length;
    // The check digit is last in both lengths. For the older 101625213 the digits 62521 with
    // weights 6 to 2 give 74, remainder 8, digit 3.
    return dv == digitAt(d, d.size() - 1) ? Fault::None : Fault::Digit;
}

// Roraima: weights 1..8, modulo 9.
Fault checkRR(std::string_view d)
{
    if (d.size() != 9)
        return Fault::Length;
    if (!startsWithAny(d, {"24"}))
        return Fault::Prefix;
    // The remainder is used as it is, so the check digit is never 9. For 240066281 the sum is 154
    // and 154 % 9 is 1.
    return weightedSum(d, {1, 2, 3, 4, 5, 6, 7, 8}) % 9 == digitAt(d, 8) ? Fault::None : Fault::Digit;
}

// São Paulo: the 9th and 12th digits check; rural producers ("P" + 12 digits)
// have only the 9th-position digit (10th character).
Fault checkSP(std::string_view d)
{
    // Only a capital P counts here; checkStateRegistration has already raised a lower-case one.
    const bool rural = !d.empty() && d[0] == 'P';
    std::string_view n = rural ? d.substr(1) : d;
    if (n.size() != 12 || !allDigits(n))
        return Fault::Length;
    // The remainder itself is the digit, with 10 written as 0. For 110042490114 the sum is 164,
    // remainder 10, so the ninth digit is 0.
    const int first = weightedSum(n, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10;
    if (first != digitAt(n, 8))
        return Fault::Digit;
    // The last three digits of a rural number are not checked.
    if (rural)
        return Fault::None;
    // Covers the eleven digits before the last, the first check digit among them. For 110042490114
    // the sum is 125, remainder 4.
    const int second = weightedSum(n, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11 % 10;
    return second == digitAt(n, 11) ? Fault::None : Fault::Digit;
}

// Tocantins: 9 digits, or the older 11 with a category (01, 02, 03, 99) in
// the 3rd and 4th positions that the check skips.
Fault checkTO(std::string_view d)
{
    if (d.size() == 9)
        return nineDigitsModulo11(d);
    if (d.size() != 11)
        return Fault::Length;
    const std::string_view category = d.substr(2, 2);
    if (category != "01" && category != "02" && category != "03" && category != "99")
        return Fault::Prefix;
    // Joins the digits on both sides of the category so that the 9-digit weights apply.
    // 29010227836 has category 01 and becomes 29022783, with sum 170.
    std::string eight(d.substr(0, 2));
    eight += d.substr(4, 6);
    return modulo11Digit(descendingSum(eight, 9)) == digitAt(d, 10) ? Fault::None : Fault::Digit;
}

// One row of the table. The check function holds its own lengths and prefixes and never reads the
// texts here, so a changed rule has to be changed in both places.
struct StateRule {
    std::string_view uf;
    Fault (*check)(std::string_view);
    std::string_view lengths; // for the message
    std::string_view prefixes; // for the message
    // Masks by number of digits: "length:mask" pairs separated by '|'.
    std::string_view masks;
};

// The codes must be in upper case, since input is raised before it is compared. A mask needs as
// many 9s as the length before its colon, or applyMask returns an empty text. federativeUnits
// returns the units in this row order.
constexpr StateRule Rules[] = {
    {"AC", checkAC, "13", "01", "13:99.999.999/999-99"},
    {"AL", checkAL, "9", "24", "9:999999999"},
    {"AM", checkAM, "9", "", "9:99.999.999-9"},
    {"AP", checkAP, "9", "03", "9:999999999"},
    {"BA", checkBA, "8 ou 9", "", "8:999999-99|9:9999999-99"},
    {"CE", nineDigitsModulo11, "9", "", "9:99999999-9"},
    {"DF", checkDF, "13", "07", "13:99999999999-99"},
    {"ES", nineDigitsModulo11, "9", "", "9:99999999-9"},
    {"GO", checkGO, "9", "10, 11 ou 15", "9:99.999.999-9"},
    {"MA", checkMA, "9", "12", "9:99999999-9"},
    {"MG", checkMG, "13", "", "13:999.999.999/9999"},
    {"MS", checkMS, "9", "28 ou 50", "9:99999999-9"},
    {"MT", checkMT, "até 11", "", "11:9999999999-9"},
    {"PA", checkPA, "9", "15", "9:99-999999-9"},
    {"PB", nineDigitsModulo11, "9", "", "9:99999999-9"},
    {"PE", checkPE, "9 ou 14", "", "9:9999999-99|14:99.9.999.9999999-9"},
    {"PI", nineDigitsModulo11, "9", "", "9:999999999"},
    {"PR", checkPR, "10", "", "10:999.99999-99"},
    {"RJ", checkRJ, "8", "", "8:99.999.99-9"},
    {"RN", checkRN, "9 ou 10", "20", "9:99.999.999-9|10:99.9.999.999-9"},
    {"RO", checkRO, "9 ou 14", "", "9:999.99999-9|14:9999999999999-9"},
    {"RR", checkRR, "9", "24", "9:99999999-9"},
    {"RS", checkRS, "10", "", "10:999/9999999"},
    {"SC", nineDigitsModulo11, "9", "", "9:999.999.999"},
    {"SE", nineDigitsModulo11, "9", "", "9:99999999-9"},
    {"SP", checkSP, "12", "", "12:999.999.999.999"},
    {"TO", checkTO, "9 ou 11", "", "9:99.999.999-9|11:99.99.999999-9"},
};

const StateRule* ruleFor(std::string_view uf)
{
    // An unknown unit comes back empty, which matches no row, so the result is null.
    const std::string u = normalizeUf(uf);
    for (const StateRule& r : Rules)
        if (r.uf == u)
            return &r;
    return nullptr;
}

std::string upper(std::string_view text)
{
    std::string s(text);
    // The cast is needed because std::toupper is undefined for negative values, which bytes of
    // UTF-8 letters have where char is signed.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

const std::vector<std::string_view>& federativeUnits()
{
    // Built once, on the first call. The views point at the string literals of the table and stay
    // valid for the whole run.
    static const std::vector<std::string_view> units = [] {
        std::vector<std::string_view> v;
        for (const StateRule& r : Rules)
            v.push_back(r.uf);
        return v;
    }();
    return units;
}

std::string normalizeUf(std::string_view uf)
{
    // Spaces are not trimmed, so " SP" counts as unknown.
    std::string u = upper(uf);
    for (const StateRule& r : Rules)
        if (r.uf == u)
            return u;
    return {};
}

Verdict checkStateRegistration(std::string_view ie, std::string_view uf)
{
    const StateRule* rule = ruleFor(uf);
    if (!rule)
        return Verdict::fail("UF inválida: \"" + std::string(uf) + "\"");
    const std::string u(rule->uf);
    if (ie.empty())
        return Verdict::fail("Inscrição Estadual não informada");
    // Has to come before the digit test, which would refuse the word. Any mix of upper and lower
    // case is accepted.
    if (upper(ie) == Isento)
        return Verdict::ok();
    // ie[0] exists because the empty text has already returned. Only São Paulo accepts the letter.
    const bool rural = u == "SP" && (ie[0] == 'P' || ie[0] == 'p');
    std::string digits(ie);
    if (rural)
        digits[0] = 'P';
    // Leaves out the rural P but tests everything after it, so the check functions meet nothing
    // but digits there.
    if (!allDigits(rural ? std::string_view(digits).substr(1) : std::string_view(digits)))
        return Verdict::fail("Inscrição Estadual deve conter apenas números");
    switch (rule->check(digits)) {
    case Fault::None: return Verdict::ok();
    case Fault::Length:
        return Verdict::fail("Inscrição Estadual de " + u + " deve ter " + std::string(rule->lengths) + " dígitos");
    case Fault::Prefix:
        // Tocantins reports a wrong category as a prefix fault, and its row has no prefix text to
        // show.
        if (u == "TO")
            return Verdict::fail("Inscrição Estadual de TO com categoria inválida");
        return Verdict::fail("Inscrição Estadual de " + u + " deve começar com " + std::string(rule->prefixes));
    case Fault::Digit: break;
    }
    return Verdict::fail("Dígito verificador da Inscrição Estadual de " + u + " não confere");
}

std::string stateRegistrationMask(std::string_view uf, std::size_t length)
{
    const StateRule* rule = ruleFor(uf);
    if (!rule)
        return {};
    std::string_view rest = rule->masks;
    while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        // Without a bar, find gives npos and substr takes all that is left, which is the last
        // pair.
        const std::string_view entry = rest.substr(0, bar);
        const std::size_t colon = entry.find(':');
        // The length is compared as text. For Pernambuco and 14, the pair starting with 9 is
        // passed over and the one starting with 14 matches.
        if (std::to_string(length) == entry.substr(0, colon))
            return std::string(entry.substr(colon + 1));
        rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
    }
    return {};
}

std::string maskStateRegistration(std::string_view ie, std::string_view uf)
{
    const std::string u = normalizeUf(uf);
    if (u.empty() || ie.empty())
        return {};
    if (upper(ie) == Isento)
        return std::string(Isento);
    if (u == "SP" && (ie[0] == 'P' || ie[0] == 'p')) {
        const std::string_view n = ie.substr(1);
        if (n.size() != 12 || !allDigits(n))
            return {};
        // The P is part of the mask, so only the twelve digits are handed over: P011004243002
        // becomes P-01100424.3/002.
        return applyMask("P-99999999.9/999", n);
    }
    if (!allDigits(ie))
        return {};
    std::string digits(ie);
    // Pads as checkMT does, because the only mask has eleven places: 130000019 is written
    // 0013000001-9.
    if (u == "MT" && digits.size() < 11)
        digits.insert(0, 11 - digits.size(), '0');
    // A length without a mask gives an empty mask, and applyMask then returns empty because the
    // counts differ.
    return applyMask(stateRegistrationMask(u, digits.size()), digits);
}

} // namespace qvvalidator
