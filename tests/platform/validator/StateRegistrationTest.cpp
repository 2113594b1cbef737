// Valid samples are the states' own published examples where they exist and
// numbers completed by hand with the state's rule otherwise; the invalid ones
// change a check digit, the length, the prefix or the category.
#include "platform/validator/DocumentValidator.h"
#include "platform/validator/StateRegistration.h"

#include <gtest/gtest.h>
#include <set>

using namespace qvvalidator;

namespace {

// One valid number. The typed form may have any of the usual punctuation or none, and format must
// bring both to the text in masked.
struct Sample {
    const char* uf;
    const char* ie; // as typed
    const char* masked; // the state's mask
};

// The rows cover each branch of a state's rule, so a state with several lengths or ranges has
// several rows. In Bahia the last digit is found first: 123456 with weights 7 to 2 gives 77, so 3
// is missing to 80; then 1234563 with weights 8 to 2 gives 104, so 6 is missing to 110, and the
// number ends in 63. In Amapá 03017007 gives 79, plus the constant 9 is 88, remainder 0 by 11, and
// the resulting 11 is written as 1.
const Sample Valid[] = {
    {"AC", "01.004.823/001-12", "01.004.823/001-12"},
    {"AC", "0123456789001", "01.234.567/890-01"},
    {"AL", "240000048", "240000048"},
    {"AL", "243098766", "243098766"},
    {"AM", "043414842", "04.341.484-2"},
    {"AM", "123456789", "12.345.678-9"},
    {"AP", "030123459", "030123459"},
    {"AP", "030000020", "030000020"}, // first range, constant 5
    {"AP", "030000080", "030000080"}, // first range, 10 written as 0
    {"AP", "030170011", "030170011"}, // second range, constant 9
    {"AP", "030170071", "030170071"}, // second range, 11 written as 1
    {"AP", "030190231", "030190231"}, // third range
    {"BA", "123456-63", "123456-63"}, // 8 digits, modulo 10
    {"BA", "61234557", "612345-57"}, // 8 digits, modulo 11
    {"BA", "91234518", "912345-18"},
    {"BA", "71234500", "712345-00"},
    {"BA", "1000003-06", "1000003-06"}, // 9 digits, modulo 10
    {"BA", "061234557", "0612345-57"}, // 9 digits, modulo 11
    {"BA", "761234506", "7612345-06"},
    {"CE", "06000001-5", "06000001-5"},
    {"CE", "123456789", "12345678-9"},
    {"DF", "07300001001-09", "07300001001-09"},
    {"DF", "0734567890103", "07345678901-03"},
    {"ES", "99999999-0", "99999999-0"},
    {"ES", "082345678", "08234567-8"},
    {"GO", "10.987.654-7", "10.987.654-7"},
    {"GO", "101031051", "10.103.105-1"}, // remainder 1 inside the old range
    {"GO", "100000070", "10.000.007-0"}, // remainder 1 outside it
    {"GO", "110000080", "11.000.008-0"},
    {"GO", "110944020", "11.094.402-0"}, // the number that takes 0 or 1
    {"GO", "110944021", "11.094.402-1"},
    {"GO", "150000014", "15.000.001-4"},
    {"MA", "120000385", "12000038-5"},
    {"MA", "121043762", "12104376-2"},
    {"MG", "062.307.904/0081", "062.307.904/0081"},
    {"MG", "3135001230071", "313.500.123/0071"},
    {"MS", "283456787", "28345678-7"},
    {"MS", "501234560", "50123456-0"},
    {"MT", "0013000001-9", "0013000001-9"},
    {"MT", "1300008", "0000130000-8"}, // short numbers read with leading zeros
    {"PA", "15-999999-5", "15-999999-5"},
    {"PA", "150123450", "15-012345-0"},
    {"PB", "06000001-5", "06000001-5"},
    {"PB", "161480306", "16148030-6"},
    {"PE", "0321418-40", "0321418-40"},
    {"PE", "043214134", "0432141-34"},
    {"PE", "18.1.001.0000004-9", "18.1.001.0000004-9"},
    {"PE", "18100100000014", "18.1.001.0000001-4"},
    {"PI", "012345679", "012345679"},
    {"PI", "193016567", "193016567"},
    {"PR", "123.45678-50", "123.45678-50"},
    {"PR", "9012345663", "901.23456-63"},
    {"RJ", "99.999.99-3", "99.999.99-3"},
    {"RJ", "81234566", "81.234.56-6"},
    {"RN", "20.040.040-1", "20.040.040-1"},
    {"RN", "20.0.040.040-0", "20.0.040.040-0"},
    {"RN", "201234564", "20.123.456-4"},
    {"RN", "2012345670", "20.1.234.567-0"},
    {"RO", "101.62521-3", "101.62521-3"},
    {"RO", "0000000062521-3", "0000000062521-3"},
    {"RO", "12345678901231", "1234567890123-1"},
    {"RR", "24006628-1", "24006628-1"},
    {"RR", "241234568", "24123456-8"},
    {"RS", "224/3658792", "224/3658792"},
    {"RS", "0961234563", "096/1234563"},
    {"SC", "251.040.852", "251.040.852"},
    {"SE", "27123456-3", "27123456-3"},
    {"SE", "123456789", "12345678-9"},
    {"SP", "110.042.490.114", "110.042.490.114"},
    {"SP", "123456785004", "123.456.785.004"},
    {"SP", "P-01100424.3/002", "P-01100424.3/002"},
    {"SP", "p012345675000", "P-01234567.5/000"},
    {"TO", "29.01.022783-6", "29.01.022783-6"},
    {"TO", "29020227836", "29.02.022783-6"},
    {"TO", "123456789", "12.345.678-9"},
};

// One refused number. The reason is only a part of the message, so the wording around it can
// change without touching the table.
struct Bad {
    const char* uf;
    const char* ie;
    const char* why; // part of the message
};

// Many rows are a valid sample with one thing changed. States with two check digits have a row for
// each: in Minas Gerais 0623079040081 becomes ...82 and ...91. The Maranhão number starting with
// 13 has a wrong check digit as well, yet the message must name the prefix. 110944022 shows that
// the Goiás number which takes 0 or 1 does not take 2. The São Paulo row ending in A has the right
// twelve characters, so the letter is what fails. The unknown and empty state codes come with a
// good number, which leaves the code as the only fault.
const Bad Invalid[] = {
    {"AC", "0100482300113", "Dígito verificador"},
    {"AC", "0200482300112", "começar com 01"},
    {"AC", "010048230011", "13 dígitos"},
    {"AL", "240000049", "Dígito verificador"},
    {"AL", "250000048", "começar com 24"},
    {"AM", "043414843", "Dígito verificador"},
    {"AM", "000000000", "Dígito verificador"},
    {"AP", "030123458", "Dígito verificador"},
    {"AP", "030170010", "Dígito verificador"},
    {"AP", "040123459", "começar com 03"},
    {"BA", "12345673", "Dígito verificador"},
    {"BA", "61234558", "Dígito verificador"},
    {"BA", "100000316", "Dígito verificador"},
    {"BA", "1234566", "8 ou 9 dígitos"},
    {"CE", "060000016", "Dígito verificador"},
    {"CE", "06000001", "9 dígitos"},
    {"DF", "0730000100108", "Dígito verificador"},
    {"DF", "0830000100109", "começar com 07"},
    {"ES", "999999991", "Dígito verificador"},
    {"GO", "109876548", "Dígito verificador"},
    {"GO", "101031050", "Dígito verificador"},
    {"GO", "110944022", "Dígito verificador"},
    {"GO", "129876547", "começar com 10, 11 ou 15"},
    {"MA", "120000386", "Dígito verificador"},
    {"MA", "130000385", "começar com 12"},
    {"MG", "0623079040082", "Dígito verificador"},
    {"MG", "0623079040091", "Dígito verificador"},
    {"MG", "062307904008", "13 dígitos"},
    {"MS", "283456788", "Dígito verificador"},
    {"MS", "293456787", "começar com 28 ou 50"},
    {"MT", "00130000018", "Dígito verificador"},
    {"MT", "001300000190", "até 11 dígitos"},
    {"PA", "159999996", "Dígito verificador"},
    {"PA", "169999995", "começar com 15"},
    {"PB", "060000016", "Dígito verificador"},
    {"PE", "032141841", "Dígito verificador"},
    {"PE", "032141850", "Dígito verificador"},
    {"PE", "18100100000048", "Dígito verificador"},
    {"PE", "0321418400", "9 ou 14 dígitos"},
    {"PI", "012345678", "Dígito verificador"},
    {"PR", "1234567851", "Dígito verificador"},
    {"PR", "1234567840", "Dígito verificador"},
    {"RJ", "99999994", "Dígito verificador"},
    {"RJ", "999999930", "8 dígitos"},
    {"RN", "200400402", "Dígito verificador"},
    {"RN", "210400401", "começar com 20"},
    {"RO", "101625214", "Dígito verificador"},
    {"RO", "00000000625214", "Dígito verificador"},
    {"RR", "240066282", "Dígito verificador"},
    {"RR", "250066281", "começar com 24"},
    {"RS", "2243658793", "Dígito verificador"},
    {"SC", "251040853", "Dígito verificador"},
    {"SE", "271234564", "Dígito verificador"},
    {"SP", "110042490115", "Dígito verificador"},
    {"SP", "110042491114", "Dígito verificador"},
    {"SP", "P011004244002", "Dígito verificador"},
    {"SP", "11004249011", "12 dígitos"},
    {"TO", "29010227837", "Dígito verificador"},
    {"TO", "29050227836", "categoria"},
    {"TO", "123456788", "Dígito verificador"},
    {"SP", "11004249011A", "apenas números"},
    {"SP", "", "não informada"},
    {"XX", "110042490114", "UF inválida"},
    {"", "110042490114", "UF inválida"},
};

} // namespace

TEST(StateRegistration, PublishedAndComputedSamplesOfEveryStateAreValid)
{
    // Gathers the states that had a row, for the check after the loop.
    std::set<std::string> statesSeen;
    for (const Sample& s : Valid) {
        SCOPED_TRACE(std::string(s.uf) + " " + s.ie);
        // The number is passed as typed, with its punctuation, and the state code goes in as the
        // complement.
        const Verdict v = validate(DocumentKind::StateRegistration, s.ie, s.uf);
        EXPECT_TRUE(v.valid) << v.message;
        // format is given the same typed text, so a number already masked must come out unchanged
        // and a bare one must gain the mask. Short numbers from Mato Grosso gain their leading
        // zeros here: 1300008 becomes 0000130000-8.
        EXPECT_EQ(format(DocumentKind::StateRegistration, s.ie, s.uf), s.masked);
        statesSeen.insert(s.uf);
    }
    // Compares the table with the library's own list of states, so a state added there without a
    // sample fails here by name.
    for (std::string_view uf : federativeUnits())
        EXPECT_TRUE(statesSeen.count(std::string(uf))) << uf << " has no valid sample";
}

// Runs the refused numbers through the same validate call and asks for the right reason, since a
// number refused for another reason would hide a broken rule.
TEST(StateRegistration, WrongDigitLengthOrPrefixIsRefusedWithItsReason)
{
    std::set<std::string> statesSeen;
    for (const Bad& b : Invalid) {
        SCOPED_TRACE(std::string(b.uf) + " " + b.ie);
        const Verdict v = validate(DocumentKind::StateRegistration, b.ie, b.uf);
        EXPECT_FALSE(v.valid);
        // Searches inside the message and prints all of it on failure, so the reason actually
        // given can be seen.
        EXPECT_NE(v.message.find(b.why), std::string::npos) << v.message;
        // The unknown and empty codes land in the set too. They do no harm, because the loop below
        // only looks up real states.
        statesSeen.insert(b.uf);
    }
    for (std::string_view uf : federativeUnits())
        EXPECT_TRUE(statesSeen.count(std::string(uf))) << uf << " has no invalid sample";
}

TEST(StateRegistration, ExemptAndStateCodesInAnyCase)
{
    // The word for an exempt taxpayer stands in place of a number and is accepted in any case, as
    // is the state code. It has no digits, so no length or check digit rule may be applied to it.
    EXPECT_TRUE(isValid(DocumentKind::StateRegistration, "ISENTO", "sp"));
    EXPECT_TRUE(isValid(DocumentKind::StateRegistration, "isento", "RJ"));
    // The exempt word is written back in capitals, whichever way it was typed.
    EXPECT_EQ(format(DocumentKind::StateRegistration, "Isento", "RJ"), "ISENTO");
    EXPECT_TRUE(isValid(DocumentKind::StateRegistration, "110042490114", "sp"));
    EXPECT_EQ(normalizeUf("mg"), "MG");
    // A code of two letters that is no state gives an empty string, the sign for unknown.
    EXPECT_EQ(normalizeUf("EX"), "");
    // The 26 states and the Federal District. The two coverage loops above depend on this list
    // being complete.
    EXPECT_EQ(federativeUnits().size(), 27u);
    // A number that does not fit its state's mask comes back as typed.
    EXPECT_EQ(format(DocumentKind::StateRegistration, "1234", "SP"), "1234");
    // Bahia's mask depends on the number of digits, so the length has to be passed along: nine
    // digits split into seven and two. A length the state does not use has no mask and gives an
    // empty string.
    EXPECT_EQ(stateRegistrationMask("BA", 9), "9999999-99");
    EXPECT_EQ(stateRegistrationMask("BA", 10), "");
}
