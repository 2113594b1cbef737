/*
 * Checks and formats Brazilian document numbers through tables of samples. Each row goes through
 * validate, which gives a verdict and, for a refused number, a message that must contain the
 * reason named in the row. The format cases show that text which does not fit its mask comes back
 * unchanged instead of failing. The last tests call the check digit and mask helpers directly, so
 * a wrong digit can be told apart from a wrong rule about length or characters.
 */
#include "platform/validator/CheckDigits.h"
#include "platform/validator/DocumentValidator.h"

#include <gtest/gtest.h>

using namespace qvvalidator;

namespace {

// One number and its verdict. A valid row leaves message empty, and the test then asks for an
// empty message from validate too.
struct Case {
    DocumentKind kind;
    const char* text;
    bool valid;
    const char* message; // part of the message when invalid
};

// Some rows are refused although their arithmetic is right: eleven ones do end in the check digits
// 11, yet a CPF of one repeated digit is not accepted. A CNPJ may have letters in either case in
// its first twelve places but not in the two check digits, so 112223330001AB fails.
const Case Cases[] = {
    {DocumentKind::Cpf, "111.444.777-35", true, ""},
    {DocumentKind::Cpf, "52998224725", true, ""},
    {DocumentKind::Cpf, "111.444.777-36", false, "CPF inválido"},
    {DocumentKind::Cpf, "11111111111", false, "CPF inválido"},
    {DocumentKind::Cpf, "1114447773", false, "11 dígitos"},
    {DocumentKind::Cpf, "111 444 777 35", false, "apenas números"},
    {DocumentKind::Cpf, "", false, "não informado"},
    {DocumentKind::Cnpj, "11.222.333/0001-81", true, ""},
    {DocumentKind::Cnpj, "11222333000181", true, ""},
    {DocumentKind::Cnpj, "12.ABC.345/01DE-35", true, ""},
    {DocumentKind::Cnpj, "12.abc.345/01de-35", true, ""},
    {DocumentKind::Cnpj, "12.ABC.345/01DE-36", false, "CNPJ inválido"},
    {DocumentKind::Cnpj, "11.222.333/0001-82", false, "CNPJ inválido"},
    {DocumentKind::Cnpj, "00000000000000", false, "CNPJ inválido"},
    {DocumentKind::Cnpj, "1122233300018", false, "14 dígitos"},
    {DocumentKind::Cnpj, "11222333000181X", false, "apenas números"},
    {DocumentKind::Cnpj, "112223330001AB", false, "apenas números"},
    {DocumentKind::Gtin, "96385074", true, ""},
    {DocumentKind::Gtin, "036000291452", true, ""},
    {DocumentKind::Gtin, "7891000000014", true, ""},
    {DocumentKind::Gtin, "17891000000011", true, ""},
    {DocumentKind::Gtin, "7891000000015", false, "Dígito verificador"},
    {DocumentKind::Gtin, "78910000000", false, "8, 12, 13 ou 14"},
    {DocumentKind::Gtin, "78910000O0014", false, "apenas números"},
    {DocumentKind::PostalCode, "80010-000", true, ""},
    {DocumentKind::PostalCode, "80010000", true, ""},
    {DocumentKind::PostalCode, "8001000", false, "8 dígitos"},
    {DocumentKind::PostalCode, "80010-0001", false, "8 dígitos"},
    {DocumentKind::PostalCode, "80O10-000", false, "8 dígitos"},
    {DocumentKind::PostalCode, "", false, "CEP não informado"},
};

} // namespace

TEST(DocumentValidator, ChecksCpfCnpjAndGtin)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(std::string(kindName(c.kind)) + " " + c.text);
        const Verdict v = validate(c.kind, c.text);
        EXPECT_EQ(v.valid, c.valid);
        if (c.valid)
            EXPECT_TRUE(v.message.empty());
        else
            EXPECT_NE(v.message.find(c.message), std::string::npos) << v.message;
    }
}

TEST(DocumentValidator, FormatsWithTheKindsMaskOrGivesTheTextBack)
{
    // The complement is the state code, which only the state registrations need to find their
    // mask.
    struct F {
        DocumentKind kind;
        const char* text;
        const char* complement;
        const char* formatted;
    };
    const F cases[] = {
        {DocumentKind::Cpf, "11144477735", "", "111.444.777-35"},
        {DocumentKind::Cpf, "111.444.777-35", "", "111.444.777-35"},
        {DocumentKind::Cpf, "1114447773", "", "1114447773"},
        {DocumentKind::Cnpj, "11222333000181", "", "11.222.333/0001-81"},
        {DocumentKind::Cnpj, "12abc34501de35", "", "12.ABC.345/01DE-35"},
        {DocumentKind::Cnpj, "abc", "", "abc"},
        {DocumentKind::StateRegistration, "110042490114", "SP", "110.042.490.114"},
        {DocumentKind::StateRegistration, "110042490114", "XX", "110042490114"},
        {DocumentKind::Gtin, "7891000000014", "", "7891000000014"},
        {DocumentKind::PostalCode, "80010000", "", "80010-000"},
        {DocumentKind::PostalCode, "8001000", "", "8001000"},
    };
    for (const F& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(format(c.kind, c.text, c.complement), c.formatted);
    }
}

TEST(DocumentValidator, IgnoredCharactersCanBeChosen)
{
    EXPECT_FALSE(isValid(DocumentKind::Cpf, "111 444 777 35"));
    // The last argument replaces the default set of ignored characters. Given a blank, the spaces
    // pass; given an empty set, even the usual points and dash are refused.
    EXPECT_TRUE(isValid(DocumentKind::Cpf, "111 444 777 35", {}, " "));
    EXPECT_FALSE(isValid(DocumentKind::Cpf, "111.444.777-35", {}, ""));
    EXPECT_EQ(onlyDigits("11.222.333/0001-81 x"), "11222333000181");
}

TEST(CheckDigits, ComputeTheDigitsOfEachKind)
{
    // Weights 10 down to 2 give 162, remainder 8 by 11, so the first digit is 11 - 8 = 3. With
    // that 3 appended, weights 11 down to 2 give 204, remainder 6, and the second is 5.
    EXPECT_EQ(cpfCheckDigits("111444777"), "35");
    EXPECT_EQ(cnpjCheckDigits("112223330001"), "81");
    EXPECT_EQ(cnpjCheckDigits("12ABC34501DE"), "35");
    // From the right the weights are 3 and 1 in turn: 3 + 3 + 9 + 24 + 7 = 46, and 4 more reach
    // 50.
    EXPECT_EQ(gtinCheckDigit("789100000001"), 4);
    // A sum already on a multiple of ten gives 0, not 10.
    EXPECT_EQ(gtinCheckDigit("000000000000"), 0);
    EXPECT_EQ(applyMask("99.9", "123"), "12.3");
    // Too few characters for the mask give an empty string, not a half-filled one.
    EXPECT_EQ(applyMask("99.9", "12"), "");
}
