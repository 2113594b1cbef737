// Every text search of the shop takes whatever the operator types or pastes:
// a backslash, a line break, a quote or a wildcard is one more character of
// the words (a separator, as a blank is), on both engines.
#include "clients/ClientSearch.h"
#include "core/DataSet.h"
#include "core/LookupScreens.h"
#include "core/LookupTables.h"
#include "core/ProductLookups.h"
#include "pos/BuscaProduto.h"
#include "pos/ClienteVenda.h"
#include "tests/support/ProgramSchema.h"

#include <gtest/gtest.h>

namespace {

// Stores products, clients, phones and CEST rows whose text has a special character in the middle,
// then searches for them with the same character typed. The search functions give filter text,
// which found() runs on a real table, so a badly escaped character shows as a failed opening or a
// missing code. The CEST search is called directly and returns its code.
class SearchCharacters : public qvtest::ProgramSchemaEngines {
protected:
    void TearDown() override
    {
        // An empty selector goes back in, so none outlives the test.
        LookupScreens::InstalarSeletorCest({});
        ProgramSchemaEngines::TearDown();
    }

    // Opens the table under a name made from its own, such as tbl_busca_produtos, and returns the
    // codes the filter lets through; no match gives an empty list.
    QList<int> found(const char* table, const QString& filtro)
    {
        DataSet& t = dm().Tabela(QStringLiteral("tbl_busca_") + QLatin1String(table), banco(), QLatin1String(table));
        AbreTabela(t, filtro, QString(), true);
        QList<int> out;
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName(QStringLiteral("codigo")).AsInteger();
        return out;
    }
};

TEST_P(SearchCharacters, ProductClientPhoneAndCestSearchesTakeEveryCharacter)
{
    // Twelve entries, some of them sequences: a carriage return with its line feed, and two
    // backslashes before a quote. They take codes 1 to 12, clear of the 999 of the joined words.
    const QStringList especiais = {QStringLiteral("\\"),   QStringLiteral("\r"), QStringLiteral("\n"),
                                   QStringLiteral("\r\n"), QStringLiteral("'"),  QStringLiteral("\""),
                                   QStringLiteral("%"),    QStringLiteral("_"),  QStringLiteral(";"),
                                   QStringLiteral("|"),    QStringLiteral("\t"), QStringLiteral("\\\\'")};
    // Words run together are one word: never found through a separator.
    banco().Exec(QStringLiteral("insert into produtos (codigo,descricao,ref,barra) values (999,'ARROZINHO','X','')"));
    banco().Exec(
        QStringLiteral("insert into cliente (codigo,nome,dados,cliente) values (999,'JOAOSILVA','99998888',true)"));
    int codigo = 0;
    for (const QString& c : especiais) {
        ++codigo;
        // Percent encoding keeps the trace readable: a line break shows as %0D%0A.
        SCOPED_TRACE(QString(c).toUtf8().toPercentEncoding().toStdString());
        // The character travels as a bound value, so it is stored as it is and only the search has
        // to escape it. Rows of earlier turns stay in the table and may match too, which is why
        // the checks ask for the turn's code and not for an exact list.
        banco().Exec(QStringLiteral("insert into produtos (codigo,descricao,ref,barra) values (?,?,?,'')"),
                     {codigo, QStringLiteral("ARR") + c + QStringLiteral("OZINHO"), QStringLiteral("R%1").arg(codigo)});
        banco().Exec(QStringLiteral("insert into cliente (codigo,nome,dados,cliente) values (?,?,?,true)"),
                     {codigo, QStringLiteral("JOAO") + c + QStringLiteral("SILVA"),
                      QStringLiteral("FONE 9999") + c + QStringLiteral("8888")});
        // Leaves a single CEST row each turn, so the answer can come only from the NCM holding the
        // current character.
        banco().Exec(QStringLiteral("delete from cest"));
        banco().Exec(QStringLiteral("insert into cest (cest,ncm,conteudo) values ('0100100',?,'X')"),
                     {QStringLiteral("8708") + c + QStringLiteral("10")});

        // The last word of a product search is the start of a word.
        const QList<int> produtos =
            found("produtos", FiltroBuscaProduto(QStringLiteral("ARR") + c + QStringLiteral("OZ")));
        EXPECT_TRUE(produtos.contains(codigo));
        EXPECT_FALSE(produtos.contains(999));
        const QList<int> clientes =
            found("cliente",
                  FiltroListaClientes(QString(), false, false, QStringLiteral("JOAO") + c + QStringLiteral("SIL")));
        // The typed words end in the middle of the stored ones, "SIL" for SILVA here and "888" for
        // 8888 in the phone search, so a beginning is enough to match.
        EXPECT_TRUE(clientes.contains(codigo));
        EXPECT_FALSE(clientes.contains(999));
        const QList<int> telefones =
            found("cliente", FiltroBuscaTelefone(QStringLiteral("9999") + c + QStringLiteral("888")));
        EXPECT_TRUE(telefones.contains(codigo));
        EXPECT_FALSE(telefones.contains(999));
        EXPECT_EQ(BuscaCESTPorNCM(QStringLiteral("8708") + c + QStringLiteral("10")), QStringLiteral("0100100"));
    }
}

QV_INSTANTIATE_BOTH_ENGINES(SearchCharacters);

} // namespace
