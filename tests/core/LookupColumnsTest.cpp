// Columns shown beside a table through another table, on both engines.
#include "core/DataSet.h"
#include "core/DisplayDataSet.h"
#include "core/Field.h"
#include "core/LookupColumns.h"
#include "core/NumberText.h"
#include "core/SchemaManifest.h"
#include "tests/support/ProgramSchema.h"
#include "tests/support/TestDatabases.h"

#include <gtest/gtest.h>

namespace {

// Checks the columns a table shows although their values are stored in another table. The first
// test compares the lookup definitions with the schema manifest. The second runs on both engines:
// it inserts rows, opens a DataSet, attaches the display columns with LigaExibicao and reads them
// as the cursor moves, so the values follow the keys of the current row.
TEST(LookupColumns, EveryLookupNamesColumnsOfTheSchema)
{
    for (const LookupGroup& g : LookupGroups()) {
        SCOPED_TRACE(std::string(g.source) + " <- " + g.table);
        const SchemaTable* source = SchemaManifest::table(g.source);
        const SchemaTable* other = SchemaManifest::table(g.table);
        // Both pointers are dereferenced below, so a missing table has to end the test here rather
        // than crash it.
        ASSERT_NE(source, nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_NE(source->column(g.key), nullptr) << g.key;
        EXPECT_NE(other->column(g.lookupKey), nullptr) << g.lookupKey;
        ASSERT_FALSE(g.columns.empty());
        for (const LookupColumn& c : g.columns)
            EXPECT_NE(other->column(c.result), nullptr) << c.name << " <- " << c.result;
    }
    // Three groups match the three tables that the next test fills for cupom1: produtos, prod6 and
    // usuarios.
    EXPECT_EQ(LookupGroupsOf("CUPOM1").size(), 3u);
    EXPECT_TRUE(LookupGroupsOf("vendanfce").empty());
}

class Lookups : public qvtest::ProgramSchemaEngines {};

TEST_P(Lookups, GridsShowColumnsOfTheOtherTable)
{
    banco().Exec("insert into produtos (codigo, ref, descricao, qtde) values (7, 'R7', 'CAFE', 12.5)");
    banco().Exec("insert into prod6 (codigo, cst_icms, cfop) values (7, '060', '405')");
    banco().Exec("insert into usuarios (codigo, nome, user_senha) values (3, 'ANA', '0003')");
    banco().Exec("insert into cupom1 (numero, item, codigo, codigo_func) values (1, 11, 7, 3)");
    // The second row covers both ways of finding nothing: product 99 has no row in produtos, and
    // the user key is null.
    banco().Exec("insert into cupom1 (numero, item, codigo, codigo_func) values (1, 12, 99, null)");

    DataSet& items = dm().Tabela("tblcupom1", banco(), "cupom1");
    // Ordering by item puts 11 before 12, which the First and Next calls below depend on.
    items.SetIndexName("item");
    items.Open();
    LigaExibicao(items, "cupom1");
    const struct {
        const char* column;
        QString first; // product 7, user 3
        // Without a match the text is empty, except for estoque_atual, which shows a formatted
        // zero.
        QString second; // a product and a user that do not exist
    } cases[] = {
        {"descricao", "CAFE", ""},
        {"ref", "R7", ""},
        {"estoque_atual", FormataQtde(12.5), "         0,000"}, // shown as quantity text
        {"cst", "060", ""}, // from the product's tax data
        {"cfop", "405", ""},
        {"id_func", "0003", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        ASSERT_NE(items.FindField(c.column), nullptr);
        // The previous case left the cursor on item 12, so each case has to go back to item 11.
        items.First();
        EXPECT_EQ(items.FieldByName(c.column).DisplayText(), c.first);
        items.Next();
        EXPECT_EQ(items.FieldByName(c.column).DisplayText(), c.second);
    }

    // What was read is kept until the grid reads its rows again.
    banco().Exec("update produtos set descricao='CAFE MOIDO' where codigo=7");
    items.First();
    EXPECT_EQ(items.FieldByName("descricao").AsString(), "CAFE");
    items.Refresh();
    items.First();
    EXPECT_EQ(items.FieldByName("descricao").AsString(), "CAFE MOIDO");

    // The workstation's row looks into the workstation's database.
    dblocal().Exec("insert into iescpos (codigo, descricao) values (2, 'BEMA CUSTOM')");
    // The value 2 is the codigo inserted just above, which is what lets the lookup find 'BEMA
    // CUSTOM'.
    dblocal().Exec("update path set nfce_impressora_padrao=2");
    dm().tblpath.Open();
    LigaExibicao(dm().tblpath, "path");
    EXPECT_EQ(dm().tblpath.FieldByName("descricao_impressora_custom").AsString(), "BEMA CUSTOM");
}

QV_INSTANTIATE_BOTH_ENGINES(Lookups);

} // namespace
