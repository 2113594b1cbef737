// The views of the `pre` family with their display rules, on both engines.
#include "core/DataSet.h"
#include "tabs/VistasPre.h"
#include "tests/tabs/TabsFixture.h"

#include <gtest/gtest.h>

namespace {

// A value-parameterised fixture, so the body below runs once for each engine handed over by the
// instantiation at the end.
class TabViews : public qvtest::TabEngines {};

// Reads the text the column shows rather than the stored value, so the display rules themselves
// are compared. Padding is trimmed off.
QString texto(DataSet& ds, const char* coluna) { return ds.FieldByName(coluna).DisplayText().trimmed(); }

} // namespace

TEST_P(TabViews, MastersDetailsAndWhatTheyShow)
{
    banco().Exec("insert into usuarios (codigo,nome) values (5,'JOAO')");
    banco().Exec("insert into locais (local_mesa,descricao,status) values (4,'MESA 4',0)");
    banco().Exec("insert into locais (local_mesa,descricao,status) values (5,'MESA 5',2)");
    registro(40, 2, "5200000000405", true, "5");
    // Set directly so that the total needs a thousands separator: 1234.5 has to show as 1.234,50.
    banco().Exec("update pre set liquido=1234.5 where numero=40");
    const int item = itemPre(40, qvtest::SaleCatalogue::kArroz, 1, 10);
    complementoPre(40, item, "GELO", 0);
    // The terminal shown on the item row comes from this pre11 row, matched by number and item.
    banco().Exec("insert into pre11 (numero,item,terminal) values (40,?,'CAIXA02')", {item});
    registro(41, 3, "5720000000316");
    banco().Exec("insert into pre2 (numero,valor_entrada) values (41,20)");
    banco().Exec("insert into pre2 (numero,valor_entrada,estornado) values (41,5,true)");

    VistasPre v;
    v.Abrir();
    ASSERT_TRUE(v.tblpre.Locate("numero", 40));
    EXPECT_EQ(texto(v.tblpre, "liquido"), "1.234,50");
    EXPECT_EQ(texto(v.tblpre, "desc_tipo_mov"), "COMANDA");
    ASSERT_EQ(v.tblpre1.RecordCount(), 1);
    EXPECT_EQ(texto(v.tblpre1, "desc_status_item"), "Ativo");
    EXPECT_EQ(texto(v.tblpre1, "nome_vendedor"), "JOAO");
    EXPECT_EQ(texto(v.tblpre1, "terminal"), "CAIXA02");
    ASSERT_EQ(v.tblpre3.RecordCount(), 1);
    EXPECT_EQ(texto(v.tblpre3, "descricao"), "GELO");

    ASSERT_TRUE(v.tblpre.Locate("numero", 41));
    // No view is reopened after the second Locate, so the details must follow the master's current
    // row.
    EXPECT_EQ(v.tblpre1.RecordCount(), 0);
    EXPECT_EQ(v.tblpre2.RecordCount(), 2);
    // The reversed entry counts too: 20 + 5 = 25,00, just as both rows are listed in tblpre2.
    EXPECT_EQ(texto(v.tblpre, "adiantamentos_total"), "25,00");

    ASSERT_TRUE(v.tblmesas.Locate("local_mesa", 5));
    EXPECT_EQ(texto(v.tblmesas, "desc_status"), "Em consumo");
    ASSERT_EQ(v.tblcomandas.RecordCount(), 1);
    EXPECT_EQ(v.tblcomandas.FieldByName("numero").AsInteger(), 40);
    ASSERT_TRUE(v.tblmesas.Locate("local_mesa", 4));
    EXPECT_EQ(v.tblcomandas.RecordCount(), 0);
}

QV_INSTANTIATE_BOTH_ENGINES(TabViews);
