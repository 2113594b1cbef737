/*
 * Checks the fixed texts for numeric codes and the helper that puts a decimal comma into typed
 * figures. The name tables are walked by index, so the order of each list is part of what is
 * checked: moving one entry would rename codes already in use. Codes outside a table are tried as
 * well, since the functions differ there: two hand back the caller's text and the payment one
 * gives an empty text.
 */
#include "core/DisplayNames.h"
#include "core/NumberText.h"

#include <gtest/gtest.h>

TEST(DisplayNames, MovementTypes)
{
    const char* names[] = {"LOCAL",
                           "INTERNET",
                           "TELE ATENDIMENTO",
                           "ENTREGA A DOMICÍLIO",
                           "FORA DO ESTABELECIMENTO",
                           "ORÇAMENTO DE VENDA",
                           "PRÉ-VENDA",
                           "COMANDA DE CONSUMO",
                           "TRANSFERÊNCIA",
                           "SAÍDA AVULSA DE ESTOQUE",
                           "OUTRAS",
                           "PEDIDO"};
    // Freight is 0 here, so code 3 gives its bare name with no amount after it.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(NomeTipoMovimento(i, 0).toStdString(), names[i]) << i;
    EXPECT_EQ(NomeTipoMovimento(3, 5), QString::fromUtf8("ENTREGA A DOMICÍLIO") + "  - > R$ " + FormataValor(5));
    // 19 characters of name, 9 of separator and 14 of padded money. The size counts QString
    // characters, so the accented letter is one, not its two UTF-8 bytes.
    EXPECT_EQ(NomeTipoMovimento(3, 5).size(), 19 + 9 + 14);
    EXPECT_EQ(NomeTipoMovimento(1, 5), "INTERNET"); // freight only for deliveries
    // The third argument comes back unchanged for a code just past either end, 12 or -1.
    EXPECT_EQ(NomeTipoMovimento(12, 0, "antes"), "antes");
    EXPECT_EQ(NomeTipoMovimento(-1, 0, "antes"), "antes");
}

TEST(DisplayNames, ScaleModels)
{
    const char* names[] = {"Nenhum",   "Filizola", "Toledo",   "Toledo2090", "Toledo2180", "Urano",
                           "LucasTec", "Magna",    "Digitron", "Magellan",   "UranoPOP",   "Lider",
                           "Rinnert",  "Muller",   "Saturno",  "AFTS",       "Generica",   "Libratek"};
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(NomeModeloBalanca(i).toStdString(), names[i]) << i;
    // 18 is the first code past the table, whose last entry is 17.
    EXPECT_EQ(NomeModeloBalanca(18, "x"), "x");
}

TEST(DisplayNames, ImpliedDecimals)
{
    struct C {
        const char* typed;
        bool on;
        const char* expected;
    };
    // The last two figures become the decimals, with zeros in front when there are too few: "5"
    // gives "0,05" and "1234" gives "12,34". A longer text that already has a comma, such as
    // "1,5", is kept, and so is everything when the switch is off.
    const C cases[] = {
        {"150", true, "1,50"}, {"1,5", true, "1,5"},    {"12", true, "0,12"}, {"5", true, "0,05"},
        {"", true, ""},        {"1234", true, "12,34"}, {",5", true, "0,,5"}, // short texts always change
        {"150", false, "150"}, {"5", false, "5"},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " " << c.on);
        EXPECT_EQ(AplicaDuasCasasDecimais(QString::fromUtf8(c.typed), c.on).toStdString(), c.expected);
    }
}

TEST(DisplayNames, NfePaymentKinds)
{
    struct C {
        int tipo;
        const char* expected;
    };
    // Samples both ends of the table, 0 and 21, and the codes next to them, which give an empty
    // text.
    const C cases[] = {{0, "Dinheiro"},
                       {1, "Cheque"},
                       {2, "Cartão de Crédito"},
                       {12, "PIX - Dinâmico"},
                       {17, "Outro"},
                       {21, "Pagamento Posterior"},
                       {22, ""},
                       {-1, ""}};
    for (const C& c : cases)
        EXPECT_EQ(DescricaoTipoPagamentoNFe(c.tipo).toStdString(), c.expected) << c.tipo;
}
