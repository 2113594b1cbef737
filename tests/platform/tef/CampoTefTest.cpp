// The card client's field prompt rules: masks, the display while typing,
// the key filter and the answer.
#include "platform/tef/CampoTef.h"
#include "platform/tef/TefClient.h"

#include <gtest/gtest.h>

using namespace qvtef;

namespace {

// Types the keys one by one as the prompt does: filter, then reformat.
struct Digitado {
    // The text shown after the last key, mask included, and the answer taken from that same text.
    QString mostra;
    QString resposta;
};
// AoMostrar has to come first, as it gives the starting text to which the keys are added. Each
// accepted key goes at the end and AoMudar lays the whole text out again; a refused key leaves it
// alone. AceitaTecla may change the key it is given, so the changed one is appended.
Digitado Digitar(CampoTef& c, const QString& teclas)
{
    QString texto = c.AoMostrar();
    for (QChar t : teclas)
        if (c.AceitaTecla(t))
            texto = c.AoMudar(texto + t);
    return {texto, c.RespostaDe(texto)};
}

TEST(CampoTef, MasksLayAndStripTypedCharacters)
{
    // Currency keys fill in from the cents: 1234 shows as 12,34, and the answer has a point for
    // decimals and no thousands separator. With the other masks the answer is the bare digits, and
    // a half-filled date shows no slash yet.
    const struct {
        const char* mascara;
        const char* tipo;
        TefTipoEntrada entrada;
        const char* teclas;
        const char* mostra;
        const char* resposta;
    } casos[] = {
        {"R$@.@@@.@@@,@@", "currency", TefTipoEntrada::tedNumerico, "1234", "R$ 12,34", "12.34"},
        {"R$@.@@@.@@@,@@", "currency", TefTipoEntrada::tedNumerico, "123456", "R$ 1.234,56", "1234.56"},
        {"@@/@@", "numeric", TefTipoEntrada::tedNumerico, "1225", "12/25", "1225"},
        {"@@/@@", "numeric", TefTipoEntrada::tedNumerico, "12", "12", "12"},
        {"@@@.@@@.@@@-@@", "numeric", TefTipoEntrada::tedNumerico, "12345678901", "123.456.789-01", "12345678901"},
        {"", "string", TefTipoEntrada::tedTodos, "abc", "abc", "abc"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mascara);
        CampoTef campo;
        campo.fMascara = QString::fromUtf8(c.mascara);
        // The mask must be set before this call, because the kind is worked out from the mask
        // together with the entry.
        campo.TipoCampo = CampoTef::TipoDoCampo(campo.fMascara, static_cast<int>(c.entrada));
        const Digitado d = Digitar(campo, QString::fromLatin1(c.teclas));
        EXPECT_EQ(d.mostra, QString::fromUtf8(c.mostra));
        EXPECT_EQ(d.resposta, QString::fromUtf8(c.resposta));
    }
    // The star is a placeholder just like @, and blanks around the text are dropped before the
    // mask is laid.
    EXPECT_EQ(RemoverMascara("12/25", "**/**"), "1225");
    EXPECT_EQ(AplicarMascara(" 1225 ", "**/**"), "12/25");
}

TEST(CampoTef, KindsOfAnswerFromTheMaskAndTheEntry)
{
    // A mask with decimals decides between currency and decimal; with no mask the entry type alone
    // gives the kind.
    EXPECT_EQ(CampoTef::TipoDoCampo("@.@@@,@@", 0), TTipoCampo::tcoCurrency);
    EXPECT_EQ(CampoTef::TipoDoCampo("@@@@@@,@@", 2), TTipoCampo::tcoCurrency);
    EXPECT_EQ(CampoTef::TipoDoCampo("@@,@@", static_cast<int>(TefTipoEntrada::tedNumerico)), TTipoCampo::tcoDecimal);
    EXPECT_EQ(CampoTef::TipoDoCampo("", static_cast<int>(TefTipoEntrada::tedNumerico)), TTipoCampo::tcoNumeric);
    EXPECT_EQ(CampoTef::TipoDoCampo("", static_cast<int>(TefTipoEntrada::tedAlfabetico)), TTipoCampo::tcoAlfa);
    EXPECT_EQ(CampoTef::TipoDoCampo("", static_cast<int>(TefTipoEntrada::tedAlfaNum)), TTipoCampo::tcoAlfaNum);
    EXPECT_EQ(CampoTef::TipoDoCampo("", static_cast<int>(TefTipoEntrada::tedApenasLeitura)), TTipoCampo::tcoString);
}

TEST(CampoTef, KeyFilterByDisplayKindAndTheMaximum)
{
    CampoTef c;
    QChar k = 'a';
    c.fTipoCampo = TTipoCampo::tcoAlfa;
    EXPECT_TRUE(c.AceitaTecla(k));
    // The key is passed by reference and comes back as a capital.
    EXPECT_EQ(k, QChar('A'));
    k = '1';
    EXPECT_FALSE(c.AceitaTecla(k));
    c.fTipoCampo = TTipoCampo::tcoAlfaNum;
    EXPECT_TRUE(c.AceitaTecla(k));
    c.fTipoCampo = TTipoCampo::tcoNumeric;
    k = 'x';
    EXPECT_FALSE(c.AceitaTecla(k));
    // Backspace is no digit but has to pass, or a numeric field could not be corrected.
    k = QChar(8);
    EXPECT_TRUE(c.AceitaTecla(k));
    c.fTipoCampo = TTipoCampo::tcoString;
    c.TamanhoMaximo = 2;
    // The answer already has the maximum length, so one more key is refused even in a field that
    // takes free text.
    c.Resposta = "12";
    k = '3';
    EXPECT_FALSE(c.AceitaTecla(k));
}

TEST(CampoTef, LimitsAndTheCurrencyMaximum)
{
    CampoTef c;
    c.TamanhoMinimo = 4;
    c.TamanhoMaximo = 6;
    EXPECT_EQ(c.ErroDeTamanho("12"), "O Tamanho Mínimo para este campo é: 4");
    EXPECT_EQ(c.ErroDeTamanho("1234567"), "O Tamanho Maximo para este campo é: 6");
    // The limits are inclusive: four characters are enough when the minimum is 4.
    EXPECT_EQ(c.ErroDeTamanho("1234"), "");

    CampoTef moeda;
    moeda.fMascara = "R$@.@@@.@@@,@@";
    moeda.TamanhoMaximo = 6;
    EXPECT_EQ(moeda.AoMostrar(), "R$ 0,00");
    // Showing a currency field raises its maximum by one, from 6 to 7.
    EXPECT_EQ(moeda.TamanhoMaximo, 7);

    // A one-character mask is dropped with the maximum.
    CampoTef um;
    um.fMascara = "*";
    um.AoMostrar();
    EXPECT_TRUE(um.fMascara.isEmpty());
    EXPECT_EQ(um.TamanhoMaximo, 0);
    EXPECT_EQ(um.TamanhoMinimo, 1);
}

} // namespace
