/*
 * Checks the validation and masking of document numbers and barcodes, and the building of title
 * document numbers. Expected check figures are literals, so the code is not tested against itself.
 * Title numbers end in a check figure of the EAN-13 kind, which ties the last two tests together:
 * a change to that arithmetic shows in both.
 */
#include "core/DocumentChecks.h"
#include "core/DocumentoTitulo.h"
#include "fiscal/base/QvException.h"

#include <gtest/gtest.h>

TEST(DocumentChecks, CpfOrCnpjByTheirFigures)
{
    struct C {
        const char* text;
        bool valid;
    };
    // For 111444777 the weights 10 down to 2 add up to 162, remainder 8 by 11, so the first check
    // figure is 11 - 8 = 3. Eleven zeros satisfy the same sums and are still refused.
    const C cases[] = {
        {"111.444.777-35", true},
        {"11144477735", true},
        {"111.444.777-36", false},
        {"11.222.333/0001-81", true},
        {"11222333000182", false},
        {"", true},
        {"7891000000014", false}, // 13 figures: not a CPF or CNPJ, even as a GTIN
        {"123", false},
        {"./-", true}, // no figures at all counts as empty
        {"CPF 111.444.777-35", true},
        {"00000000000", false},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DocumentoValido(QString::fromUtf8(c.text)), c.valid);
    }
}

TEST(DocumentChecks, MasksFiltersAndBarcodes)
{
    // Masks apply when the length fits; "1122" comes back as it was. The state registration's mask
    // depends on the state, in either case of letters.
    EXPECT_EQ(FormataCNPJ("11222333000181"), "11.222.333/0001-81");
    EXPECT_EQ(FormataCNPJ("1122"), "1122");
    EXPECT_EQ(FormataCPF("11144477735"), "111.444.777-35");
    EXPECT_EQ(FormataIE("110042490114", "SP"), "110.042.490.114");
    EXPECT_EQ(FormataIE("0623079040081", "mg"), "062.307.904/0081");
    EXPECT_EQ(FormataIE("ISENTO", "RJ"), "ISENTO");
    EXPECT_EQ(SomenteNumeros("11.222.333/0001-81"), "11222333000181");
    EXPECT_EQ(SomenteNumeros("a1b2"), "12");
    EXPECT_TRUE(SoNumericoSemEspaco("1.234,56"));
    EXPECT_FALSE(SoNumericoSemEspaco("1 234,56"));
    EXPECT_TRUE(SoNumericoSemEspaco(""));
    EXPECT_TRUE(CodigoBarrasValido("7891000000014"));
    EXPECT_FALSE(CodigoBarrasValido("7891000000015"));
    EXPECT_TRUE(CodigoBarrasValido("96385074"));
    // Empty is refused here, unlike in the two checks above that accept it.
    EXPECT_FALSE(CodigoBarrasValido(""));
}

TEST(DocumentChecks, Ean13CheckFigure)
{
    struct C {
        const char* code;
        const char* digit;
    };
    // Weights alternate 1 and 3 from the left: 7 + 24 + 9 + 3 + 3 = 46, and 4 more reach 50. A sum
    // already at a multiple of ten, 90 for 501234567890, gives 0 and not 10.
    const C cases[] = {
        {"789100000001", "4"}, {"000000000000", "0"}, {"7891000000014", "4"}, // only 12 are read
        {"501234567890", "0"}, {"200000000001", "5"},
    };
    for (const C& c : cases)
        EXPECT_EQ(DigitoEAN13(c.code).toStdString(), c.digit) << c.code;
    // A letter or too few figures raises an exception, so no digit comes back.
    EXPECT_THROW(DigitoEAN13("78910000000A"), qvfiscal::EQvException);
    EXPECT_THROW(DigitoEAN13("7891"), qvfiscal::EQvException);
}

// "51", the moment's two-figure year and day with its milliseconds unpadded
// after them (last five figures), the sequence's last five figures, and the
// check figure: worked out by hand.
TEST(DocumentChecks, TitleDocumentsFromTheMomentsFigures)
{
    struct C {
        QDateTime momento;
        qint64 sequencia;
        const char* documento;
    };
    // The moment is passed in, which keeps the results repeatable. In the first case "2415" and
    // "123" keep 15123, the sequence is padded to 00042, and the weighted sum of 44 gives 6.
    const C cases[] = {
        {QDateTime(QDate(2024, 7, 15), QTime(10, 0, 0, 123)), 42, "5115123000426"},
        // "0505" then "0": 05050; 5+3+0+15+0+15+0+0+0+0+0+3 = 41 -> 9.
        {QDateTime(QDate(2005, 1, 5), QTime(0, 0, 0, 0)), 1, "5105050000019"},
        // "2431" then "7": 24317; the sequence's 99999.
        {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 7)), 99999, "5124317999996"},
        // "3109" then "45": 310945 keeps 10945; 123456 keeps 23456.
        {QDateTime(QDate(2031, 2, 9), QTime(8, 1, 2, 45)), 123456, "5110945234561"},
    };
    for (const C& c : cases)
        EXPECT_EQ(DocumentoTitulo(c.sequencia, c.momento), c.documento) << c.momento.toString().toStdString();
}
