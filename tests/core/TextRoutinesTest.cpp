/*
 * Checks text helpers that read true/false words and hexadecimal pairs, fit texts into columns of
 * fixed width and strip accents. The helpers are called directly and these tests keep no state
 * between calls, so the tests can run in any order. Most pair an input with its exact result, and
 * the failure message names the input. Accented texts enter through fromUtf8, so this source has
 * to stay in UTF-8.
 */
#include "core/TextRoutines.h"
#include "fiscal/base/QvException.h"

#include <gtest/gtest.h>

TEST(TextRoutines, BooleanSettingTexts)
{
    for (const char* t : {"True", "TRUE", "true", "tRuE"})
        EXPECT_TRUE(TextoParaBooleano(QString::fromUtf8(t))) << t;
    // Only the word "true" counts, in any letter case. Blanks around it are not trimmed, and "1"
    // is false.
    for (const char* t : {"1", "yes", "", "FALSE", " true", "truE ", "verdadeiro"})
        EXPECT_FALSE(TextoParaBooleano(QString::fromUtf8(t))) << t;
}

TEST(TextRoutines, CharacterTests)
{
    struct C {
        const char* text;
        bool soDigitos, soNumerico;
    };
    // An empty text passes both tests, since no character breaks the rule. SoNumerico also lets
    // dots, commas and blanks through, but not a minus.
    const C cases[] = {
        {"", true, true},       {"0123", true, true},  {"1.234,5", false, true},
        {"1 234", false, true}, {"12a", false, false}, {"-1", false, false},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SoDigitos(QString::fromUtf8(c.text)), c.soDigitos);
        EXPECT_EQ(SoNumerico(QString::fromUtf8(c.text)), c.soNumerico);
    }
    EXPECT_TRUE(EhPar(0));
    EXPECT_TRUE(EhPar(-4));
    // In C++ -3 % 2 is -1, so a check for a remainder of 1 would miss negative odd numbers.
    EXPECT_FALSE(EhPar(-3));
    EXPECT_FALSE(EhPar(7));
    EXPECT_EQ(SeVariant(true, 1, 0).toInt(), 1);
    EXPECT_EQ(SeVariant(false, 1, 0).toInt(), 0);
}

TEST(TextRoutines, HexPairsToCharacters)
{
    EXPECT_EQ(HexParaTexto("414243"), "ABC");
    EXPECT_EQ(HexParaTexto("4a6b7"), "Jk"); // odd last figure ignored
    // A pair is one character code, not a byte of UTF-8: E3 alone gives ã.
    EXPECT_EQ(HexParaTexto("E3"), QString::fromUtf8("ã"));
    EXPECT_EQ(HexParaTexto(""), "");
    EXPECT_THROW(HexParaTexto("41ZZ"), qvfiscal::EQvException);
}

TEST(TextRoutines, ColumnLayout)
{
    struct C {
        const char* routine;
        const char* text;
        int n;
        const char* expected;
    };
    // When the text is too long, AlinhaEsquerda keeps its beginning and AlinhaDireita its end.
    const C cases[] = {
        {"Centraliza", "AB", 6, "   AB "},        {"Centraliza", "ABC", 6, "   ABC"},
        {"Centraliza", "ABCDEFGHIJ", 4, "CDEF"},  {"Centraliza", "", 3, "   "},
        {"AlinhaEsquerda", "AB", 5, "AB   "},     {"AlinhaEsquerda", " ABCDEF", 4, " ABC"},
        {"AlinhaDireita", " AB ", 5, "   AB"},    {"AlinhaDireita", "ABCDEF", 4, "CDEF"},
        {"UltimosCaracteres", "ABCDEF", 2, "EF"}, {"UltimosCaracteres", "AB", 5, "AB"},
        {"UltimosCaracteres", "AB", 0, ""},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(testing::Message() << c.routine << " \"" << c.text << "\" " << c.n);
        const QString text = QString::fromUtf8(c.text);
        // The first letter is enough for Centraliza, as no other routine here starts with C. A
        // name that is not compared falls through to UltimosCaracteres.
        const QString r = c.routine[0] == 'C'                                           ? Centraliza(text, c.n)
                          : QLatin1String(c.routine) == QLatin1String("AlinhaEsquerda") ? AlinhaEsquerda(text, c.n)
                          : QLatin1String(c.routine) == QLatin1String("AlinhaDireita")  ? AlinhaDireita(text, c.n)
                                                                                        : UltimosCaracteres(text, c.n);
        EXPECT_EQ(r.toStdString(), c.expected);
    }
    EXPECT_EQ(ZerosAEsquerda(42, 6), "000042");
    // A number wider than the field loses its leading digits, so the width holds.
    EXPECT_EQ(ZerosAEsquerda(1234567, 6), "234567");
    EXPECT_EQ(ZerosAEsquerda(0, 3), "000");
    EXPECT_EQ(RepeteCaractere(QLatin1Char('-'), 3), "---");
    EXPECT_EQ(Espacos(2), "  ");
    EXPECT_EQ(Espacos(-1), "");
}

TEST(TextRoutines, RemoveAcentos)
{
    struct C {
        const char* text;
        const char* expected;
    };
    // Each character gives exactly one: letters become capitals, and signs such as % or an
    // apostrophe become a blank, so the length stays.
    const C cases[] = {
        {"Pão d'Água 10%", "PAO D AGUA 10 "},
        {"ação, você, Ünico, çÇ", "ACAO, VOCE, UNICO, CC"},
        {"a+b\"c´d`e", "A B C D E"},
        {"è ä ñ", "è ä ñ"}, // letters outside the list pass unchanged
        {"7891000100103 X-1/2", "7891000100103 X-1/2"}, // nothing to change
        // One character to change, last.
        {"ABC`", "ABC "},
        {"ABCz", "ABCZ"},
        {"ABCÃ", "ABCA"},
        {"", ""},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RemoveAcentos(QString::fromUtf8(c.text)).toStdString(), c.expected);
    }
}

TEST(TextRoutines, NamesInSmallLettersAsToLowerMakesThem)
{
    // ASCII names, a name with letters beyond ASCII before or after a
    // capital, and the symbols next to the capitals' range.
    for (const char* nome : {"", "abc", "ABC", "Vl_Prod", "NFCE_Fiscal_NaoFiscal", "qv_id", "ÇÃO", "AÇÃO", "ação",
                             "aB@[`{Z", "Émile_X", "x_Émile"}) {
        const QString texto = QString::fromUtf8(nome);
        // Qt's own toLower is the reference, so the expected texts need no second list.
        EXPECT_EQ(NomeEmMinusculas(texto), texto.toLower()) << nome;
    }
}
