// The shared lookups of products, stock, NCM/CEST/ANP, clients and cities,
// open tabs and orders, on both engines.
#include "core/ClientLookups.h"
#include "core/DataSet.h"
#include "core/LookupScreens.h"
#include "core/LookupTables.h"
#include "core/OpenOrderCounts.h"
#include "core/ProductLookups.h"
#include "core/SharedLookups.h"
#include "core/TableVersion.h"
#include "core/udm.h"
#include "tests/support/ProgramSchema.h"
#include "tests/support/TestDatabases.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Fixture for the tests below. The lookups keep their results in shared tables such as tblprod(),
// tblcli() and tblcest(), so one call leaves a filter, an index and a current row that the next
// call in the same test starts from. Several tests depend on that carry-over, so the order of
// their calls matters.
class SharedLookups : public qvtest::ProgramSchemaEngines {
protected:
    // The tests install lambdas that capture their own local variables by reference. An empty
    // function takes each hook off again, so no later test can call into a finished one. The
    // notice hook is not among them: the test that installs it removes it itself.
    void TearDown() override
    {
        LookupScreens::InstalarSeletorCest({});
        LookupScreens::InstalarSeletorRomaneio({});
        LookupScreens::InstalarImpressoraLinhas({});
        LookupScreens::InstalarTelaReceita({});
        LookupScreens::InstalarTelaSefaz({});
        LookupScreens::InstalarConfirmacaoEntrega({});
        ProgramSchemaEngines::TearDown();
    }
    void exec(const QString& sql) { banco().Exec(sql); }
    double stock(int codigo)
    {
        return banco().SelectValue(QStringLiteral("select qtde from produtos where codigo=?"), {codigo}).toDouble();
    }
    QVariant column(const char* sql) { return banco().SelectValue(QString::fromUtf8(sql)); }
    QString current(DataSet& t, const char* field) { return t.FieldByName(QString::fromLatin1(field)).AsString(); }
    // Fails the statement that changes this product's stock.
    void failUpdatesOf(int codigo)
    {
        // PostgreSQL needs the trigger's body as a separate function, while SQLite takes it
        // inline. SQLite's raise(abort) undoes only the failing statement and leaves an open
        // transaction open, so undoing earlier statements is left to the code under test.
        if (isPostgres()) {
            exec("create function falha_qtde() returns trigger as $$ begin raise exception 'falha injetada'; end $$ "
                 "language plpgsql");
            exec(QStringLiteral("create trigger falha_qtde before update on produtos for each row when (new.codigo=%1) "
                                "execute function falha_qtde()")
                     .arg(codigo));
        } else {
            exec(QStringLiteral("create trigger falha_qtde before update on produtos when new.codigo=%1 "
                                "begin select raise(abort, 'falha injetada'); end")
                     .arg(codigo));
        }
    }
};

// --- products ---------------------------------------------------------------

TEST_P(SharedLookups, DeletedProductsAreFoundByNoLookupAndUnsetDeletionByAll)
{
    // The three products cover the three states of the deletion flag. In plain SQL, NULL<>true is
    // not true, so product 1 is the one that a careless condition would lose.
    exec("insert into produtos (codigo, barra, ref, codigo_balanca, apagado) values (1, '7891', 'R1', '11', null)");
    exec("insert into produtos (codigo, barra, ref, codigo_balanca, apagado) values (2, '7892', 'R2', '12', true)");
    exec("insert into produtos (codigo, barra, ref, codigo_balanca, apagado) values (3, '7893', 'R3', '13', false)");
    // LocalizaProduto gets a barcode, a reference and a scale code in turn, so each of its ways of
    // searching meets one state of the flag. index is the index name expected after the lookup as
    // well as the one the list is opened in.
    const struct {
        const char* name;
        bool (*find)(const QString&);
        const char* index;
        QString keys[3]; // products 1, 2, 3
    } cases[] = {
        {"LocalizaProduto", &LocalizaProduto, "", {"7891", "R2", "13"}},
        {"LocalizaProdutoPelaBarra", &LocalizaProdutoPelaBarra, "barra", {"7891", "7892", "7893"}},
        {"LocalizaProdutoPelaBalanca", &LocalizaProdutoPelaBalanca, "", {"11", "12", "13"}},
        {"LocalizaProdutoPorCodigo", &LocalizaProdutoPorCodigo, "", {"1", "2", "3"}},
    };
    // From a closed table (a screen's first lookup) only the product's rows
    // are read; a screen's list of the products not deleted, in the
    // lookup's index, is positioned and stays the whole list.
    for (const bool naLista : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (naLista ? " in the list" : " from closed"));
            // Every case starts from a closed table. Otherwise it would inherit the rows and the
            // index of the case before it.
            tblprod().Close();
            if (naLista)
                AbreTabela(tblprod(), QStringLiteral("apagado<>true"), QString::fromLatin1(c.index));
            // The list holds products 1 and 3, hence 2 rows; a lookup from a closed table holds
            // just the row it found. The count is checked again after the last lookup, because
            // moving to product 3 must not narrow the list.
            const int linhas = naLista ? 2 : 1;
            EXPECT_TRUE(c.find(c.keys[0]));
            EXPECT_EQ(current(tblprod(), "codigo"), "1");
            EXPECT_EQ(tblprod().RecordCount(), linhas);
            EXPECT_EQ(tblprod().IndexName(), c.index);
            // Product 2 has this key but is deleted. A miss must not move the table, so a screen
            // keeps showing the row it had.
            EXPECT_FALSE(c.find(c.keys[1]));
            EXPECT_EQ(current(tblprod(), "codigo"), "1"); // stays where it was
            EXPECT_TRUE(c.find(c.keys[2]));
            EXPECT_EQ(current(tblprod(), "codigo"), "3");
            EXPECT_EQ(tblprod().RecordCount(), linhas);
        }
    }
}

TEST_P(SharedLookups, ReferenceIsLookedUpAfterTheTableWasLeftOnAKey)
{
    exec("insert into produtos (codigo, barra, ref) values (1, '7891', 'R1')");
    exec("insert into produtos (codigo, barra, ref) values (2, '7892', 'R2')");
    exec("insert into produtos (codigo, barra, ref, apagado) values (3, '7893', 'R3', true)");
    // As a lookup or the product picker leaves it: on one key's rows, the
    // key's value bound.
    ASSERT_TRUE(AbreTabelaNaChave(tblprod(), QStringLiteral("apagado<>true"), QString(), QStringLiteral("codigo"), 1));
    // The table still shows product 1 alone. R2 is found only if the lookup replaces that
    // condition together with its bound value, rather than searching within the rows at hand.
    EXPECT_EQ(CodigoPelaReferencia("R2"), 2);
    EXPECT_EQ(CodigoPelaReferencia("R3"), 0); // deleted
    EXPECT_EQ(CodigoPelaReferencia("R9"), 0);
    // The same check from the other starting point: here a barcode lookup, not AbreTabelaNaChave,
    // leaves the table on product 1.
    ASSERT_TRUE(LocalizaProdutoPelaBarra("7891"));
    EXPECT_EQ(CodigoPelaReferencia("R2"), 2);
}

TEST_P(SharedLookups, ProductLookupsSeeTheDatabaseAsItIsNow)
{
    exec("insert into produtos (codigo, barra) values (1, '7891')");
    // This leaves the table open on product 1. The changes that follow go straight to the
    // database, so the lookups after them succeed only by reading again.
    ASSERT_TRUE(LocalizaProdutoPelaBarra("7891"));
    // Another workstation adds one product and deletes the other.
    exec("insert into produtos (codigo, barra, descricao) values (2, '7892', 'NOVO')");
    exec("update produtos set apagado=true where codigo=1");
    EXPECT_TRUE(LocalizaProdutoPelaBarra("7892"));
    EXPECT_EQ(current(tblprod(), "descricao"), "NOVO");
    EXPECT_FALSE(LocalizaProdutoPelaBarra("7891"));
    // The quote must travel as part of a value. Pasted into the statement's text it would end the
    // string early and raise a database error instead of giving false.
    EXPECT_FALSE(LocalizaProdutoPelaBarra("it's not there"));
}

TEST_P(SharedLookups, ProductIsFoundByBarcodeThenReferenceThenScaleCode)
{
    exec("insert into produtos (codigo, barra, ref, codigo_balanca) values (1, '111', '555', '777')");
    exec("insert into produtos (codigo, barra, ref, codigo_balanca) values (2, '555', '777', '111')");
    exec("insert into produtos (codigo, barra, ref, codigo_balanca) values (3, '999', '888', '555')");
    // Each text but 888 fits more than one product. 555 is the barcode of 2, the reference of 1
    // and the scale code of 3, so the barcode wins. 777 is the reference of 2 and the scale code
    // of 1, so the reference wins. 111 is the barcode of 1 and the scale code of 2.
    const struct {
        const char* text;
        const char* codigo;
    } cases[] = {{"555", "2"}, {"777", "2"}, {"888", "3"}, {"111", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(LocalizaProduto(c.text));
        EXPECT_EQ(current(tblprod(), "codigo"), c.codigo);
    }
    EXPECT_FALSE(LocalizaProduto("000"));
}

TEST_P(SharedLookups, ScaleCodeIsReadAsAWholeNumber)
{
    exec("insert into produtos (codigo, codigo_balanca) values (5, '123')");
    // Leading zeros are dropped by the conversion: 00123 becomes 123 and meets the stored '123'. A
    // comparison of texts would miss it.
    EXPECT_TRUE(LocalizaProdutoPelaBalanca("00123"));
    EXPECT_EQ(current(tblprod(), "codigo"), "5");
    EXPECT_FALSE(LocalizaProdutoPelaBalanca("124"));
    // Text that is no number raises here, unlike in LocalizaProdutoPorCodigo, so a caller passing
    // typed text has to expect the exception.
    EXPECT_THROW(LocalizaProdutoPelaBalanca("12a"), qvfiscal::EQvException);
    // A code that is not a number counts as 0.
    EXPECT_FALSE(LocalizaProdutoPorCodigo("5 or 1=1"));
}

TEST_P(SharedLookups, BarcodeLookupReadsTheProductsTaxRow)
{
    exec("insert into produtos (codigo, barra) values (1, '7891')");
    exec("insert into produtos (codigo, barra) values (2, '7892')");
    exec("insert into prod6 (codigo, cfop) values (2, '405')");
    ASSERT_TRUE(LocalizaProdutoPelaBarra("7892"));
    // The barcode lookup opens tblprod6 as a side effect; nothing in this test opens it directly.
    ASSERT_TRUE(tblprod6().Active());
    EXPECT_EQ(current(tblprod6(), "cfop"), "405");
    // Product 1 has no tax row yet, so the table must come out empty. Keeping the earlier row
    // would show product 2's cfop of 405 for product 1.
    ASSERT_TRUE(LocalizaProdutoPelaBarra("7891"));
    EXPECT_TRUE(tblprod6().IsEmpty());
    // The same product again: its tax row is read as it is now.
    exec("insert into prod6 (codigo, cfop) values (1, '102')");
    ASSERT_TRUE(LocalizaProdutoPelaBarra("7891"));
    EXPECT_EQ(current(tblprod6(), "cfop"), "102");
}

TEST_P(SharedLookups, ProductValuesHaveTheirDefaults)
{
    exec("insert into produtos (codigo, ref, marca, linha, qtde) values (1, 'A1', 'ACME', 'BEBIDAS', 4.5)");
    exec("insert into produtos (codigo, ref) values (2, 'A2')");
    EXPECT_EQ(MarcaDoProduto("1"), "ACME");
    EXPECT_EQ(LinhaDoProduto("1"), "BEBIDAS");
    EXPECT_DOUBLE_EQ(EstoqueDoProduto("1"), 4.5);
    // An unset brand or line gives the text "0", not an empty string, so callers cannot test for
    // emptiness to find a missing value.
    EXPECT_EQ(MarcaDoProduto("2"), "0");
    EXPECT_EQ(LinhaDoProduto("2"), "0");
    EXPECT_DOUBLE_EQ(EstoqueDoProduto("2"), 0);
    // A code that is no number finds no product and ends in the same default, without an
    // exception.
    EXPECT_EQ(MarcaDoProduto("x"), "0");
    EXPECT_EQ(CodigoPelaReferencia("A2"), 2);
    // The reference lookup leaves the shared table in the ref index, and code that uses tblprod()
    // afterwards sees that order.
    EXPECT_EQ(tblprod().IndexName(), "ref");
    EXPECT_EQ(CodigoPelaReferencia("A9"), 0);
    exec("insert into anp (codigo, descricao) values ('210203001', 'GLP')");
    EXPECT_EQ(DescricaoANP("210203001"), "GLP");
    // An unknown ANP code gives a usable description instead of an empty one.
    EXPECT_EQ(DescricaoANP("999"), "GENERICO");
}

// --- stock and cost -----------------------------------------------------------

TEST_P(SharedLookups, KitSaleLowersEachComponentByItsShare)
{
    exec("insert into produtos (codigo, qtde) values (10, null)");
    exec("insert into produtos (codigo, qtde) values (11, 100)");
    exec("insert into produtos (codigo, qtde) values (12, 10)");
    exec("insert into prod2 (codigo, codigo_da_composicao, qtde) values (10, 11, 2)");
    exec("insert into prod2 (codigo, codigo_da_composicao, qtde) values (10, 12, 0.5)");
    // A composition row without a component must be passed over and must not stop the other
    // components from moving.
    exec("insert into prod2 (codigo, codigo_da_composicao, qtde) values (10, null, 7)");
    // false lowers the stock. The kit falls by 3, product 11 by 3*2 to 94, and product 12 by 3*0.5
    // to 8.5. The kit's own stock moves along with its components.
    MovimentaEstoque(10, false, 3);
    EXPECT_DOUBLE_EQ(stock(10), -3); // NULL started at 0
    EXPECT_DOUBLE_EQ(stock(11), 94);
    EXPECT_DOUBLE_EQ(stock(12), 8.5);
    // The opposite movement uses the same shares, so a sale and its return bring every stock back
    // to where it began.
    MovimentaEstoque(10, true, 3);
    EXPECT_DOUBLE_EQ(stock(10), 0);
    EXPECT_DOUBLE_EQ(stock(11), 100);
    EXPECT_DOUBLE_EQ(stock(12), 10);
    // Any other mode sets the stock to the amount.
    MovimentaComposicao("10", 2, 4);
    // Setting also goes by the share: 4*2 gives 8 and 4*0.5 gives 2, whatever the stocks were
    // before.
    EXPECT_DOUBLE_EQ(stock(11), 8);
    EXPECT_DOUBLE_EQ(stock(12), 2);
}

TEST_P(SharedLookups, PackageMovesItsBaseProductByItsUnits)
{
    exec("insert into produtos (codigo, qtde) values (20, 5)");
    exec("insert into produtos (codigo, qtde) values (21, null)");
    exec("insert into produtos (codigo, qtde) values (22, 1)");
    // prod1 ties a package to its base product: one unit of 20 holds 12 of 21. Kits use prod2
    // instead, and there the kit's own stock moves too.
    exec("insert into prod1 (codigo, codigo_da_composicao, qtde) values (20, 21, 12)");
    exec("insert into produtos (codigo, qtde) values (23, 1)");
    exec("insert into prod1 (codigo, codigo_da_composicao, qtde) values (23, 22, null)");
    // Two packages of 12 add 24 to the base product, whose unset stock counts as 0.
    MovimentaEstoque(20, true, 2);
    EXPECT_DOUBLE_EQ(stock(21), 24);
    EXPECT_DOUBLE_EQ(stock(20), 5); // the package itself keeps no stock of its own
    MovimentaEstoque(23, false, 2); // units not set: the quantity as it is
    EXPECT_DOUBLE_EQ(stock(22), -1);
}

TEST_P(SharedLookups, KitMovesAllComponentsOrNone)
{
    exec("insert into produtos (codigo, qtde) values (10, 0)");
    exec("insert into produtos (codigo, qtde) values (11, 100)");
    exec("insert into produtos (codigo, qtde) values (12, 10)");
    exec("insert into prod2 (codigo, codigo_da_composicao, qtde) values (10, 11, 2)");
    exec("insert into prod2 (codigo, codigo_da_composicao, qtde) values (10, 12, 0.5)");
    // The failure is placed on one component alone. If product 11 is moved first, it already
    // stands at 100-3*2=94 when 12 fails, and the 100 expected below holds only if both updates
    // share one transaction.
    failUpdatesOf(12);
    // The error must reach the caller after the rollback; swallowing it would make a movement that
    // never happened look done.
    EXPECT_THROW(MovimentaComposicao("10", 0, 3), EDatabaseError);
    EXPECT_DOUBLE_EQ(stock(11), 100);
    EXPECT_DOUBLE_EQ(stock(12), 10);
    // Nothing was left open: the next statement runs on its own.
    exec("update produtos set qtde=1 where codigo=11");
    // The trigger answers to product 12 only, so this update goes through. A transaction still in
    // its failed state would refuse it on PostgreSQL.
    EXPECT_DOUBLE_EQ(stock(11), 1);
}

TEST_P(SharedLookups, PackagesCostTheUnitCostTimesTheirUnits)
{
    exec("insert into produtos (codigo, custo) values (30, 0)");
    exec("insert into produtos (codigo, custo) values (31, 0)");
    exec("insert into produtos (codigo, custo) values (32, 0)");
    exec("insert into produtos (codigo, custo) values (33, 1)");
    exec("insert into produtos (codigo, custo) values (34, 9)");
    exec("insert into prod1 (codigo, codigo_da_composicao, qtde) values (30, 33, 6)");
    exec("insert into prod1 (codigo, codigo_da_composicao, qtde) values (31, 33, null)");
    exec("insert into prod1 (codigo, codigo_da_composicao, qtde) values (32, 33, 0)");
    // The question is whether a product is the base of some package: 33 stands in
    // codigo_da_composicao of three rows, 34 in none.
    EXPECT_TRUE(TemComposicoes("33"));
    EXPECT_FALSE(TemComposicoes("34"));
    // Only the packages are written. Product 30 costs 2.5*6=15; 31 with unset units and 32 with 0
    // units count as one unit and cost 2.5. The base product 33 keeps its own cost of 1, since the
    // caller's new cost is not stored there.
    AtualizaCustoComposicoes("33", 2.5);
    const struct {
        int codigo;
        double custo;
    } cases[] = {{30, 15}, {31, 2.5}, {32, 2.5}, {33, 1}, {34, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codigo);
        EXPECT_DOUBLE_EQ(
            banco().SelectValue(QStringLiteral("select custo from produtos where codigo=?"), {c.codigo}).toDouble(),
            c.custo);
    }
}

// --- NCM and CEST -------------------------------------------------------------

TEST_P(SharedLookups, CestIsSoughtWithTheNcmShortenedDownToFourFigures)
{
    // The search drops one figure at a time from the right: 87081000, 8708100, 870810, 87081,
    // 8708. It stops at four, so a row stored as 870 is never reached although it is a prefix of
    // the NCM.
    const struct {
        const char* stored; // the ncm of the one CEST row
        const char* cest; // expected for "87081000"
    } cases[] = {
        {"87081000", "0100100"},
        {"8708100", "0100100"},
        {"870810", "0100100"},
        {"87081", "0100100"},
        {"8708", "0100100"},
        {"870", ""},
        {"9999", ""},
    };
    // Counts calls of the picker. A single match has to be taken without asking, and no match must
    // not ask either, so it stays at 0 through all cases.
    int picked = 0;
    LookupScreens::InstalarSeletorCest([&](DataSet&) {
        ++picked;
        return std::optional<QString>();
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Leaves one CEST row per case; a longer key from an earlier case would otherwise answer
        // first.
        exec("delete from cest");
        banco().Exec(QStringLiteral("insert into cest (cest, ncm, conteudo) values ('0100100', ?, 'X')"),
                     {QString::fromLatin1(c.stored)});
        EXPECT_EQ(BuscaCESTPorNCM("87081000"), c.cest);
    }
    EXPECT_EQ(picked, 0);
    EXPECT_EQ(BuscaCESTPorNCM(""), "");
}

TEST_P(SharedLookups, SeveralCestRowsAreLeftToThePicker)
{
    exec("insert into cest (cest, ncm, conteudo) values ('0100100', '8708', 'PARA-CHOQUES')");
    exec("insert into cest (cest, ncm, conteudo) values ('0100200', '8708', 'FREIOS')");
    exec("insert into cest (cest, ncm, conteudo) values ('0200100', '2201', 'AGUA')");
    int rows = -1;
    std::optional<QString> answer = QStringLiteral("0100200");
    // The picker receives the table already narrowed to the matches: two rows for 8708, without
    // the one for 2201. It returns the chosen code, or no value when nothing was chosen.
    LookupScreens::InstalarSeletorCest([&](DataSet& t) {
        rows = t.RecordCount();
        return answer;
    });
    EXPECT_EQ(BuscaCESTPorNCM("87081000"), "0100200");
    EXPECT_EQ(rows, 2);
    // The table is left on the chosen row, so the caller can read its other fields.
    EXPECT_EQ(current(tblcest(), "CEST"), "0100200");
    answer.reset();
    EXPECT_EQ(BuscaCESTPorNCM("87081000"), "");
    // The picker would still answer with nothing here, so this code can only come from the single
    // match for 2201, taken without asking.
    EXPECT_EQ(BuscaCESTPorNCM("22011000"), "0200100");
    // A quote in the NCM stays a character of the key.
    EXPECT_EQ(BuscaCESTPorNCM("8708'1"), "");
}

TEST_P(SharedLookups, CestTableIsImportedFromTheDownloadedFile)
{
    exec("insert into cest (cest, ncm, conteudo) values ('9999999', '9999', 'VELHO')");
    const auto file = databases().folder() / "tabela_cest.txt";
    // The import must not empty the table before it knows that there is a file to read.
    ImportaTabelaCEST(QString::fromStdString(file.string())); // missing: nothing changes
    EXPECT_EQ(column("select count(*) from cest").toInt(), 1);
    // The file is Latin-1 with CRLF ends: \xe1 is the letter á. The escape stops there because g
    // is no hexadecimal digit; a following letter from a to f would be drawn into it. The blank
    // line must yield no row.
    qvtest::writeFile(file, "01.001.00;8708.10.00;para-choques\r\n"
                            "01.002.00;8708.29.99;\xe1gua de radiador\r\n"
                            "\r\n");
    ImportaTabelaCEST(QString::fromStdString(file.string()));
    const RowSet rows = banco().Select(QStringLiteral("select cest, ncm, conteudo from cest order by cest"));
    // The old row 9999999 is gone, so the import replaces the table instead of adding to it. Codes
    // lose their dots and texts are put in upper case, accented letters included.
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0], (Row{"0100100", "87081000", "PARA-CHOQUES"}));
    EXPECT_EQ(rows.rows[1], (Row{"0100200", "87082999", QString::fromUtf8("ÁGUA DE RADIADOR")}));
}

TEST_P(SharedLookups, NcmCleanUpTouchesOnlyProductsWithAnUnknownNcm)
{
    exec("insert into cf (cf) values ('11111111')");
    exec("insert into produtos (codigo, ncm, cest) values (1, '11111111', '0100100')");
    exec("insert into produtos (codigo, ncm, cest) values (2, '22222222', '0100200')");
    exec("insert into produtos (codigo, ncm, cest) values (3, null, '0100300')");
    EXPECT_TRUE(NCMCadastrado("11111111"));
    EXPECT_FALSE(NCMCadastrado("22222222"));
    // Bound as one value this matches no NCM. Read as SQL, its or-condition would be true for the
    // row in cf.
    EXPECT_FALSE(NCMCadastrado("1' or '1'='1"));
    LimpaNCMInexistentes();
    const RowSet rows = banco().Select(QStringLiteral("select codigo, ncm, cest from produtos order by codigo"));
    ASSERT_EQ(rows.rows.size(), 3u);
    // An unknown NCM takes the product's CEST with it, because the CEST was chosen for that NCM.
    // Product 3 never had an NCM, so it is not unknown and its CEST stays.
    EXPECT_EQ(rows.rows[0], (Row{qlonglong(1), "11111111", "0100100"}));
    EXPECT_EQ(rows.rows[1], (Row{qlonglong(2), QVariant(), QVariant()}));
    EXPECT_EQ(rows.rows[2], (Row{qlonglong(3), QVariant(), "0100300"}));
}

// --- clients and cities -------------------------------------------------------

TEST_P(SharedLookups, CitiesAreFoundByNameWithoutAccentsInUpperCase)
{
    exec("insert into cidades (id, uf, cidade) values ('3550308', 'SP', 'SAO PAULO')");
    exec("insert into cidades (id, uf, cidade) values ('2506103', 'PB', 'OLHO D''AGUA')");
    exec("insert into cidades (id, uf, cidade) values ('2205904', 'PI', 'OLHO D''AGUA')");
    // These two rows keep the accent and small letters on purpose, unlike the upper-case rows
    // above, so that the test for repeated names has a pair in each spelling.
    banco().Exec(QStringLiteral("insert into cidades (id, uf, cidade) values ('2700000', 'AL', ?)"),
                 {QString::fromUtf8("Olho d'Água")});
    banco().Exec(QStringLiteral("insert into cidades (id, uf, cidade) values ('2800000', 'SE', ?)"),
                 {QString::fromUtf8("Olho d'Água")});
    // The typed name is turned into SAO PAULO before the search, and the state must match as well:
    // the same city under RJ gives -1.
    EXPECT_EQ(CodigoDaCidade(QString::fromUtf8("são paulo"), "SP"), 3550308);
    EXPECT_EQ(CodigoDaCidade(QString::fromUtf8("São Paulo"), "RJ"), -1);
    // Quotes become spaces, as in the names the city table is kept with.
    exec("insert into cidades (id, uf, cidade) values ('2205999', 'PI', 'OLHO D AGUA')");
    // PI now has both OLHO D'AGUA and OLHO D AGUA. The code returned is that of the second, which
    // shows that the quote was replaced before the search.
    EXPECT_EQ(CodigoDaCidade(QString::fromUtf8("olho d'água"), "PI"), 2205999);
    EXPECT_EQ(CodigoDaCidade("Atlantida", "SP"), -1);
    // A name is repeated when more than one row carries it. The accented spelling is stored for AL
    // and SE, the plain one for PB and PI, while SAO PAULO has a single row.
    EXPECT_TRUE(CidadeRepetida(QString::fromUtf8("Olho d'Água")));
    EXPECT_EQ(tblcidades().IndexName(), "cidade");
    EXPECT_TRUE(CidadeRepetida("OLHO D'AGUA"));
    EXPECT_FALSE(CidadeRepetida("SAO PAULO"));
}

TEST_P(SharedLookups, ClientsAreFoundByCodeAndByAnyFormOfTheirCnpj)
{
    exec("insert into cliente (codigo, nome, cnpj) values (7, 'FORMATADO', '12.345.678/0001-95')");
    exec("insert into cliente (codigo, nome, cnpj) values (8, 'SO NUMEROS', '98765432000110')");
    exec("insert into cliente (codigo, nome, cnpj) values (9, 'SEM CNPJ', '')");
    // Either typed form, with or without punctuation, must find either stored form. Client 9 has
    // an empty CNPJ, so an empty text must be refused rather than matched with it.
    const struct {
        const char* typed;
        const char* codigo; // "" = not found
    } cases[] = {
        {"12345678000195", "7"}, {"12.345.678/0001-95", "7"}, {"98.765.432/0001-10", "8"},
        {"98765432000110", "8"}, {"11111111000111", ""},      {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // *c.codigo is the first character of the expected code, which is 0 for "", the mark for
        // not found.
        EXPECT_EQ(LocalizaClientePorCNPJ(c.typed), *c.codigo != 0);
        if (*c.codigo) {
            EXPECT_EQ(current(tblcli(), "codigo"), c.codigo);
        }
    }
    EXPECT_TRUE(LocalizaCliente(8));
    EXPECT_EQ(current(tblcli(), "nome"), "SO NUMEROS");
    EXPECT_FALSE(LocalizaCliente(99));
}

// A registry may hold hundreds of thousands of clients: each lookup reads
// the client's row alone, and a row sought on the table it left stays
// within what it shows.
TEST_P(SharedLookups, ClientLookupsReadByTheKeyOnly)
{
    // The CNPJ is the code padded with zeros to 14 figures, so client 23 has 00000000000023.
    for (int codigo = 1; codigo <= 30; ++codigo)
        banco().Exec(
            QStringLiteral("insert into cliente (codigo,nome,cnpj) values (?,?,?)"),
            {codigo, QStringLiteral("CLIENTE %1").arg(codigo), QString::number(codigo).rightJustified(14, u'0')});
    QStringList lidas;
    // Set after the inserts, so the list holds the statements of the lookups alone.
    SetStatementObserver([&](const Database&, const QString& sql) {
        if (sql.contains(QStringLiteral("cliente"), Qt::CaseInsensitive))
            lidas << sql;
    });
    // Takes the observer off even when an ASSERT leaves the test early. It is declared after lidas
    // and so destroyed before it, which means the observer never writes to a list that is gone.
    struct SemObservador {
        ~SemObservador() { SetStatementObserver({}); }
    } semObservador;
    ASSERT_TRUE(LocalizaCliente(17));
    EXPECT_EQ(tblcli().RecordCount(), 1);
    EXPECT_EQ(current(tblcli(), "nome"), "CLIENTE 17");
    // LocalizaNaTabela searches the rows the table already shows. Client 18 exists in the database
    // but is not found, because the table holds client 17 only.
    EXPECT_TRUE(LocalizaNaTabela(tblcli(), QStringLiteral("codigo"), 17));
    EXPECT_FALSE(LocalizaNaTabela(tblcli(), QStringLiteral("codigo"), 18));
    ASSERT_TRUE(LocalizaClientePorCNPJ(QStringLiteral("00000000000023")));
    EXPECT_EQ(tblcli().RecordCount(), 1);
    EXPECT_EQ(current(tblcli(), "codigo"), "23");
    // Without this, the loop below would pass with no statement seen at all.
    ASSERT_FALSE(lidas.isEmpty());
    // Accepts a statement only if it compares codigo or cnpj with a bound parameter; reading the
    // whole table and searching it in memory would not match.
    static const QRegularExpression chave(QStringLiteral("\\b(codigo|cnpj)\\s*=\\s*\\?"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (const QString& sql : lidas)
        EXPECT_TRUE(sql.contains(chave)) << sql.toStdString();
}

TEST_P(SharedLookups, RegistryFormsFillTheClientRecord)
{
    QString given;
    LookupScreens::InstalarTelaReceita([&](const QString& cnpj) {
        given = cnpj;
        TCadastro_cliente f;
        f.cnpj = cnpj;
        f.nome = "EMPRESA LTDA";
        f.fantasia = "EMPRESA";
        f.cidade = "CURITIBA";
        f.uf = "PR";
        f.fone = "4133334444";
        f.email = "a@b.com";
        f.ie = "ignored";
        return f;
    });
    TCadastro_cliente c = ConsultaCNPJReceita("12345678000195");
    // The 14 figures are punctuated before the form sees them, so a form never has to format the
    // number itself.
    EXPECT_EQ(given, "12.345.678/0001-95");
    EXPECT_TRUE(c.consultou);
    EXPECT_EQ(c.cnpj, "12.345.678/0001-95");
    EXPECT_EQ(c.nome, "EMPRESA LTDA");
    EXPECT_EQ(c.fantasia, "EMPRESA");
    EXPECT_EQ(c.cidade, "CURITIBA");
    EXPECT_EQ(c.fone, "4133334444");
    EXPECT_EQ(c.email, "a@b.com");
    EXPECT_EQ(c.ie, "");

    // Here the name alone depends on the state. For SC it comes back empty while cnpj and ie are
    // filled, so the name decides whether the query counts as done.
    LookupScreens::InstalarTelaSefaz([](const QString& cnpj, const QString& uf) {
        TCadastro_cliente f;
        f.cnpj = cnpj;
        f.ie = "9012345678";
        f.nome = uf == "PR" ? "EMPRESA LTDA" : "";
        f.fone = "not copied";
        return f;
    });
    c = ConsultaCNPJSefaz("12345678000195", "PR");
    EXPECT_TRUE(c.consultou);
    EXPECT_EQ(c.ie, "9012345678");
    EXPECT_EQ(c.fone, "");
    EXPECT_FALSE(ConsultaCNPJSefaz("12345678000195", "SC").consultou);
    LookupScreens::InstalarTelaReceita({});
    // With no form installed the query returns a record marked as not consulted instead of
    // failing.
    EXPECT_FALSE(ConsultaCNPJReceita("12345678000195").consultou);

    QStringList shown;
    LookupScreens::InstalarConfirmacaoEntrega(
        [&](const QString& cliente, const QString& endereco) { shown << cliente << endereco; });
    ConfirmaTeleEntrega("15", "3");
    EXPECT_EQ(shown, (QStringList{"15", "3"}));
}

// --- open tabs, pre-sales and orders ------------------------------------------

TEST_P(SharedLookups, NothingOpenCountsAndTotalsZero)
{
    // The single row is closed, so each sum runs over no rows. SQL gives NULL for that, and the
    // totals must still come out as 0.
    exec("insert into pre (tipo_movimento, status, produtos) values (2, false, 10)");
    EXPECT_EQ(QtdeComandasAbertas(), 0);
    EXPECT_EQ(QtdeMesasOcupadas(), 0);
    for (int tipo : {0, 1, 2, 3, -1}) {
        SCOPED_TRACE(tipo);
        EXPECT_DOUBLE_EQ(TotalComandasAbertas(tipo).toDouble(), 0);
        EXPECT_DOUBLE_EQ(TotalPreVendasAbertas(tipo).toDouble(), 0);
        EXPECT_DOUBLE_EQ(TotalPedidosAbertos(tipo).toDouble(), 0);
    }
}

TEST_P(SharedLookups, OpenTabsPreSalesAndOrdersAreCountedAndSummed)
{
    exec("insert into pre (id1, id3, tipo_movimento, status, produtos, produtos_cancelados) values "
         "('A1', '5', 2, true, 10, 2)");
    // An unset cancelled amount counts as 0. A plain subtraction would give NULL and lose the 20
    // of this tab from the sum.
    exec("insert into pre (id1, id3, tipo_movimento, status, produtos, produtos_cancelados) values "
         "('A2', '5', 2, true, 20, null)");
    exec("insert into pre (id1, id3, tipo_movimento, status, produtos, produtos_cancelados) values "
         "('B1', '7', 2, true, 5, 1)");
    exec("insert into pre (id1, id3, tipo_movimento, status, produtos) values ('C1', '8', 2, false, 100)");
    exec("insert into pre (id1, tipo_movimento, status, produtos) values ('P1', 1, true, 50)");
    exec("insert into pre (id1, tipo_movimento, status, produtos, produtos_cancelados) values ('D1', 3, true, 70, 10)");
    EXPECT_EQ(QtdeComandasAbertas(), 3);
    // Tables are counted once each: A1 and A2 share table 5, and table 8 has only the closed tab
    // C1.
    EXPECT_EQ(QtdeMesasOcupadas(), 2); // tables 5 and 7
    EXPECT_EQ(QtdePreVendasAbertas(), 1);
    EXPECT_EQ(QtdePedidosAbertos(), 1);
    EXPECT_EQ(dm().qru.RecordCount(), 1); // the query stays open
    // 0 asks for the amount less cancellations: (10-2)+(20-0)+(5-1)=32 for the tabs. 1 asks for
    // the cancelled part, 2+1=3, and 2 for the gross sum, 10+20+5=35. Any other number gives 0.
    // The closed tab's 100 appears nowhere.
    const struct {
        int tipo;
        double comandas, prevendas, pedidos;
    } cases[] = {{0, 32, 50, 60}, {1, 3, 0, 10}, {2, 35, 50, 70}, {9, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tipo);
        EXPECT_DOUBLE_EQ(TotalComandasAbertas(c.tipo).toDouble(), c.comandas);
        EXPECT_DOUBLE_EQ(TotalPreVendasAbertas(c.tipo).toDouble(), c.prevendas);
        EXPECT_DOUBLE_EQ(TotalPedidosAbertos(c.tipo).toDouble(), c.pedidos);
    }

    DataSet& pre = tblpre();
    pre.Open();
    EXPECT_EQ(QtdePreFiltradas(), 6); // unfiltered: every row
    // The star stands for any ending, so A1 and A2 pass and B1 does not. The net total of these
    // two is (10-2)+(20-0)=28.
    pre.SetFilter("tipo_movimento=2 and status=true and id1='A*'");
    pre.SetFiltered(true);
    EXPECT_EQ(QtdePreFiltradas(), pre.RecordCount());
    EXPECT_EQ(QtdePreFiltradas(), 2);
    EXPECT_DOUBLE_EQ(TotalPreFiltradas(0).toDouble(), 28);
    // The filter is replaced while it is switched on, and count and total must follow without the
    // table being reopened. What remains is D1, with a gross amount of 70.
    pre.SetFilter("tipo_movimento=3");
    EXPECT_EQ(QtdePreFiltradas(), 1);
    EXPECT_DOUBLE_EQ(TotalPreFiltradas(2).toDouble(), 70);
}

// --- forms, manifests, printers ---------------------------------------------

TEST_P(SharedLookups, PaymentFormEventAndWorkstationPrinter)
{
    exec("insert into formas (descricao, evento) values ('DINHEIRO', 1)");
    exec("insert into formas (descricao, evento) values ('CARTAO', 4)");
    EXPECT_EQ(EventoDaForma("CARTAO"), 4);
    EXPECT_EQ(current(tblforma(), "descricao"), "CARTAO");
    // -1 marks an unknown form, so callers must test for it before using the number as an event.
    EXPECT_EQ(EventoDaForma("PIX"), -1);
    // Printers are kept in the workstation's own database, not in the one exec() writes to.
    dblocal().Exec("insert into impressoes (codigo, descricao) values (2, 'COZINHA')");
    EXPECT_TRUE(LocalizaImpressao("2"));
    EXPECT_EQ(current(tblimpressoes(), "descricao"), "COZINHA");
    EXPECT_FALSE(LocalizaImpressao("3"));
    EXPECT_FALSE(LocalizaImpressao("x"));
}

TEST_P(SharedLookups, OneOpenManifestIsTakenOnlyWhenConsulting)
{
    exec("insert into romaneio (numero, finalizado) values (4, true)");
    // An unset finalizado counts as open, so 5 is the one open manifest and 4 is left out.
    exec("insert into romaneio (numero, finalizado) values (5, null)");
    std::vector<bool> asked;
    std::optional<int> answer = 9;
    LookupScreens::InstalarSeletorRomaneio([&](bool consulta) {
        asked.push_back(consulta);
        return answer;
    });
    // When consulting, a single open manifest is returned without asking.
    EXPECT_EQ(SelecionaRomaneio(true), "5");
    EXPECT_TRUE(asked.empty());
    // Otherwise the picker is asked even though just one manifest is open, and its answer of 9 is
    // returned as it is.
    EXPECT_EQ(SelecionaRomaneio(false), "9");
    EXPECT_EQ(asked, std::vector<bool>{false});
    // A second open manifest makes the choice ambiguous, so consulting now asks too. No answer
    // gives an empty text.
    exec("insert into romaneio (numero, finalizado) values (6, false)");
    answer.reset();
    EXPECT_EQ(SelecionaRomaneio(true), "");
    EXPECT_EQ(asked, (std::vector<bool>{false, true}));
}

TEST_P(SharedLookups, ProductionGuidesWithLinesPrintInOrderOnTheirPrinters)
{
    QStringList printed;
    QStringList notices;
    LookupScreens::InstalarAviso([&](const QString& text) { notices << text; });
    // The return value tells whether the lines were sent. COPA is made to fail, and it comes last
    // so that the notice can be seen to follow all attempts.
    LookupScreens::InstalarImpressoraLinhas([&](const QStringList& lines, const QString& port, const QString& model) {
        printed << port + u'|' + model + u'|' + lines.join(u'/');
        return port != "COPA";
    });
    TLista_Guia_Producao guides(3);
    guides[0].impressora = "COZINHA";
    guides[0].modelo_impressora = "4";
    guides[0].linhas = QStringList{"GUIA DE PRODUCAO", "1 X-SALADA"};
    // This guide has no lines, so it must neither reach the printer nor be named in the notice.
    guides[1].impressora = "BAR";
    guides[2].impressora = "COPA";
    guides[2].modelo_impressora = "7";
    guides[2].linhas = QStringList{"1 SUCO"};
    ImprimeGuiasProducao(guides);
    EXPECT_EQ(printed, (QStringList{"COZINHA|4|GUIA DE PRODUCAO/1 X-SALADA", "COPA|7|1 SUCO"}));
    // The guide that could not be sent is named once, after all were tried.
    EXPECT_EQ(notices, QStringList{"Guias de produção não impressas em: COPA"});
    // The lambda refers to the local list notices, and TearDown does not remove this hook, so it
    // has to go before the test ends.
    LookupScreens::InstalarAviso({});
}

// Tests written with TEST_P run only once their suite is instantiated; a new test above is picked
// up here without further registration.
QV_INSTANTIATE_BOTH_ENGINES(SharedLookups);

} // namespace
