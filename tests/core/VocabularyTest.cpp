// Code texts and status texts of the display vocabulary.
#include "core/Vocabulary.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// An invalid QVariant stands for a null column. It is kept apart from 0 and false, because several
// texts below differ between them.
const QVariant N; // empty field
const QVariant T(true); // Boolean true
const QVariant F(false); // Boolean false

// Walks the whole vocabulary table and looks up each entry by id, by name and by the columns it is
// shown in.
TEST(Vocabulary, EveryIdAndNameResolves)
{
    QSet<int> ids;
    for (const Vocabulary& v : Vocabularies()) {
        // Two entries with the same id would make the lookup by id ambiguous.
        EXPECT_FALSE(ids.contains(int(v.id))) << v.name;
        ids.insert(int(v.id));
        // Addresses are compared: a lookup must return the table's own entry, not a copy with the
        // same content.
        EXPECT_EQ(&VocabularyById(v.id), &v);
        EXPECT_EQ(FindVocabulary(QString::fromLatin1(v.name)), &v) << v.name;
        // One vocabulary may serve several display columns, listed with semicolons between them.
        // Each is tried in capitals as well, since column names are matched without regard to
        // case.
        for (const QString& shown : QString::fromUtf8(v.shownAs).split(';', Qt::SkipEmptyParts)) {
            EXPECT_EQ(FindVocabulary(shown.toUpper()), &v) << shown.toStdString();
            EXPECT_EQ(VocabularyShownAs(shown.toUpper()), &v) << shown.toStdString();
            EXPECT_EQ(VocabularyShownAs(shown), &v) << shown.toStdString();
        }
    }
    // With no id repeated, this count shows that no id lacks an entry. It relies on the ids
    // running from 0 without gaps and on ConfignfTipoTaxaServico being the last one, so an id
    // added after it has to be named here.
    EXPECT_EQ(ids.size(), int(VocabularyId::ConfignfTipoTaxaServico) + 1);
    EXPECT_EQ(VocabularyShownAs(""), nullptr); // settings choices have no display column
    // The stored column is no display column, nor is a part of a shown name.
    EXPECT_EQ(VocabularyShownAs("cupom.tipo_de_venda"), nullptr);
    // The two names are joined as they might stand in a list, but a lookup takes one column at a
    // time.
    EXPECT_EQ(VocabularyShownAs("qrpdv1.des_tipo_lcto;qrresumoformaoperacao.desc_operacao"), nullptr);
    EXPECT_EQ(VocabularyShownAs("desc_tipo"), nullptr);
    // An unknown name gives a null pointer, which callers have to check for.
    EXPECT_EQ(FindVocabulary("cupom.nada"), nullptr);
}

// The code is a QVariant because the same code may arrive as an integer, a floating number, a text
// or null.
struct CodeCase {
    VocabularyId id;
    QVariant code;
    const char* expected;
};

TEST(Vocabulary, CodeTexts)
{
    using enum VocabularyId;
    // Each vocabulary has its own answer for a code it does not know: OUTRAS, INDEFINIDO, Livre or
    // an empty text. Null is a case of its own and must not be turned into 0 or into an unknown
    // code beforehand. For CpTipo, 0 gives "NORMAL - Título" but null gives "NORMAL"; for
    // Pre1StatusItem, null gives "Ativo" but 9 gives nothing.
    const CodeCase cases[] = {
        {CupomTipoDeVenda, 3, "Entrega a Domicilio"},
        {CupomTipoDeVenda, 4, "Venda externa"},
        {CupomTipoDeVenda, 7, "OUTRAS"},
        {CupomTipoDeVenda, N, "OUTRAS"},
        {Pdv1TipoLancamento, 99, "ANTECIPAÇÃO"},
        {Pdv1TipoLancamento, 6, "Estorno/Cancelamento"},
        {Pdv1TipoLancamento, 9, "INDEFINIDO"},
        {Pdv1TipoLancamento, N, "INDEFINIDO"},
        {FichaTipoLancamento, 7, "Título em Crédito (A pagar)"},
        {FichaTipoLancamento, 9, "INDEFINIDO"},
        {FormasEvento, 8, "PIX Integrado"},
        {FormasEvento, 9, ""},
        {FormasEvento, N, ""},
        {Vendanfce1Evento, 0, "À vista"},
        {TblpgtoEvento, 0, "À vista"},
        {Vendanfce1Evento, 6, ""},
        {PreTipoMovimento, 2, "COMANDA"},
        {PreTipoMovimento, 3, ""}, // an order has no text
        {PreTipoMovimento, N, ""},
        {Pre1StatusItem, 4, "Transferido"},
        {Pre1StatusItem, N, "Ativo"},
        {Pre1StatusItem, 9, ""},
        {Pre1StatusItemPedido, 4, ""},
        {Pre1StatusItemPedido, N, "Ativo"},
        {LocaisStatus, 3, "Fechando"},
        {LocaisStatus, 8, "Livre"},
        {LocaisTipo, N, "Normal"},
        {LocaisTipo, 2, "Especial"},
        {Prod7Tipo, 3, "Pague X leve Y"},
        {Prod7Tipo, 4, ""},
        {ProdutosTipoOperacao, 3, "Materia Prima"},
        {ProdutosTipoOperacao, N, ""},
        {VendanfceTipoProduto, 2, "Não Complementável"},
        {VendanfceTipoProduto, N, "Opcional"},
        {DesdobraTipo, 1, "Periódico mensal"},
        {DesdobraTipo, 0, "Parcelar em dias"},
        {DesdobraTipo, N, "Parcelar em dias"},
        {DesdobraInicioParcelamento, 1, "Mes subsequente"},
        {DesdobraInicioParcelamento, 0, "Mês corrente"},
        {OperacaoEfeito, 1, "ENTRADA"},
        {OperacaoEfeito, 0, "SAÍDA"},
        {OperacaoEfeito, N, "SAÍDA"},
        {OperacaoFinalidade, 1, "DEVOLUCAO"},
        {OperacaoFinalidade, 5, "NORMAL"},
        {Romaneio2Tipo, 1, "RETORNO"},
        {Romaneio2Tipo, N, ""},
        {CpTipo, 0, "NORMAL - Título"},
        {CpTipo, N, "NORMAL"},
        {CpTipo, 4, "NORMAL"},
        {Etiq1Operacao, 4, "QRCode"},
        {Etiq1DadoFonte, 3, "Dados da empresa"},
        {ImpressoesTipoImpressora, 10, "GPrinter"},
        {ImpressoesTipoImpressora, 11, "Não definida"},
        {ImpressoesTipoImpressora, N, "Não definida"},
        {HistoricoTipoCompra, 1, "Compra Expressa"},
        {HistoricoTipoCompra, 0, "Compra Normal"},
        {HistoricoTipoCompra, N, ""},
        {HistoricoTipoInventario, 2, "Inventário Fiscal"},
        {TblpgtoEvento, 5, "Payer"},
        {TblpgtoEvento, 7, ""},
        // settings choices
        {PathFiscalNaoFiscal, 1, "Pré Venda"},
        {PathModoOperacao, 1, "PDV Touch"},
        {PathTipoMovimentoPadrao, 11, "Pedido"},
        {PathTipoMovimentoPadrao, -1, ""}, // none
        {PathTipoMovimentoPadrao, 8, ""},
        {PathDanfceModelo, 0, "Gráfica 80 mm WINDOWS"},
        {PathModeloImpressoraEscPos, QVariant("10"), "GPrinter"}, // a text column
        {PathPaginaDeCodigo, 6, "1252"},
        {PathTicketTipoEmissao, 1, "Setorizado"},
        {PathImpressaoDoCarne, 2, "Não imprimir"},
        {PathNFeDanfeModelo, 2, "Simplificado"},
        {ConfignfOperacao, 0, "Homologação"},
        {ConfignfModalidade, 1, "Geral"},
        {ConfignfTipoTaxaServico, 3, "Acrescentar um ítem automáticamente"},
        {ConfignfTipoTaxaServico, -1, ""},
        // codes as they come from the engines or as text
        {CupomTipoDeVenda, QVariant(qlonglong(1)), "Internet"},
        {CupomTipoDeVenda, QVariant(2.0), "Tele Atendimento"},
        {CupomTipoDeVenda, QVariant("0"), "Local"},
        {CupomTipoDeVenda, QVariant(""), "OUTRAS"},
        {CupomTipoDeVenda, QVariant(1.5), "OUTRAS"},
        {CupomTipoDeVenda, QVariant("x"), "OUTRAS"},
    };
    for (const CodeCase& c : cases) {
        // Looked up only to name the vocabulary when a row fails; TextoCodigo takes the id itself.
        const Vocabulary& v = VocabularyById(c.id);
        // The code is read as a whole number first: 2.0 and "0" count as 2 and 0, while 1.5, "x"
        // and "" are no code at all and get the vocabulary's fallback, OUTRAS in the rows above.
        EXPECT_EQ(TextoCodigo(c.id, c.code), QString::fromUtf8(c.expected))
            << v.name << " code " << c.code.toString().toStdString();
    }
}

// Three outcomes are possible: true, false, or no value when the field is empty.
struct FlagCase {
    QVariant value;
    std::optional<bool> expected;
};

TEST(Vocabulary, BooleanFieldReading)
{
    // An empty text counts as an empty field, but any other text that is not "true" is false, so
    // even "sim" gives false.
    const FlagCase cases[] = {
        {N, std::nullopt},
        {T, true},
        {F, false},
        {QVariant(1), true},
        {QVariant(0), false},
        {QVariant(qlonglong(1)), true},
        {QVariant("True"), true},
        {QVariant("TRUE"), true},
        {QVariant("False"), false},
        {QVariant("sim"), false},
        {QVariant(""), std::nullopt},
    };
    for (const FlagCase& c : cases)
        EXPECT_EQ(FlagDoCampo(c.value), c.expected) << c.value.toString().toStdString();
}

// The flags stand in the order of StatusTransmissaoNFCe's parameters. All five are QVariants, so a
// swapped pair would compile without a warning.
struct NfceCase {
    QVariant inutilizado, transmitida, cancelada, contingencia, erro;
    const char* expected;
};

TEST(Vocabulary, NfceTransmissionStatus)
{
    // The error flag is asked first and hides even a cancelled document. After that, null and
    // false are not the same. With transmitida false and contingencia true the document waits to
    // be sent, but with transmitida null it is simply not sent. For a transmitted one, "(Cont.)"
    // appears only while cancelada is null; a cancelada of false, or of 0 as in the SQLite row,
    // gives plain "Transmitida".
    const NfceCase cases[] = {
        {N, N, N, N, N, "Não enviada"},
        {T, N, N, N, N, "Número inutilizado"},
        {T, F, N, F, N, "Número inutilizado"},
        {N, T, N, N, N, "Transmitida"},
        {N, T, N, T, N, "Transmitida (Cont.)"},
        {N, T, T, T, N, "Cancelada"}, // transmitted in contingency, later cancelled
        {N, T, F, T, N, "Transmitida"}, // cancelada false (not empty) hides the contingency
        {N, T, T, N, N, "Cancelada"},
        {N, F, N, T, N, "Contingência p/Transmitir"},
        {N, F, N, F, N, "Não enviada"},
        {N, N, N, T, N, "Não enviada"},
        {N, T, T, N, T, "Indisponível"},
        {N, N, N, N, T, "Indisponível"},
        {N, N, N, N, F, "Não enviada"},
        {0, 1, 0, 1, 0, "Transmitida"}, // integers as SQLite hands them back
        {N, "True", "False", "True", N, "Transmitida"},
    };
    for (const NfceCase& c : cases)
        EXPECT_EQ(StatusTransmissaoNFCe(c.inutilizado, c.transmitida, c.cancelada, c.contingencia, c.erro),
                  QString::fromUtf8(c.expected))
            << c.expected;
}

// The flags have neutral names because two tests share the type with different meanings. The
// comment in each test gives their order.
struct ThreeFlagCase {
    QVariant a, b, c;
    const char* expected;
};

// Null and false count the same here, unlike in the NFC-e status above: three nulls and three
// falses both give "Não enviada".
TEST(Vocabulary, NfeStatus)
{
    // enviada, cancelada, inutilizada: the last true one wins
    const ThreeFlagCase cases[] = {
        {N, N, N, "Não enviada"}, {F, F, F, "Não enviada"}, {T, N, N, "Enviada"},     {T, T, N, "Cancelada"},
        {N, T, N, "Cancelada"},   {T, T, T, "Inutilizada"}, {N, N, T, "Inutilizada"}, {T, F, F, "Enviada"},
    };
    for (const ThreeFlagCase& c : cases)
        EXPECT_EQ(StatusNFe(c.a, c.b, c.c), QString::fromUtf8(c.expected)) << c.expected;
}

// An arquivada of null gives "Pendente" whatever the other flags say, so {N, T, T} is still
// pending, and a true one gives "Ignorada". Only when it is false do the others count, and then
// baixada needs manifestada as well: {F, F, T} stays "Pendente", while {F, T, T} is "Download
// efetuado".
TEST(Vocabulary, DfeManifestStatus)
{
    // arquivada, manifestada, baixada
    const ThreeFlagCase cases[] = {
        {N, T, T, "Pendente"}, {T, T, T, "Ignorada"}, {F, T, N, "Manifestada"}, {F, T, T, "Download efetuado"},
        {F, F, T, "Pendente"}, {F, N, N, "Pendente"}, {T, N, N, "Ignorada"},
    };
    for (const ThreeFlagCase& c : cases)
        EXPECT_EQ(StatusManifestacaoDFe(c.a, c.b, c.c), QString::fromUtf8(c.expected)) << c.expected;
}

} // namespace
