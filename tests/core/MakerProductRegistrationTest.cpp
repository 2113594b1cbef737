// A scanned product registered from the maker's product service, on both
// engines, against the fake JSON service.
#include "core/LookupTables.h"
#include "core/DataSet.h"
#include "core/MakerProductRegistration.h"
#include "core/MakerWebServices.h"
#include "core/ProductLookups.h"
#include "core/ProdutoVenda.h"
#include "tests/support/FakeMakerServices.h"
#include "tests/support/ProgramSchema.h"

#include <gtest/gtest.h>

namespace {

using qvtest::FakeMakerServices;
using Service = qvtest::FakeMakerServices::Service;

// Each test starts with its own fake and no products, and runs once per engine through the
// instantiation at the end. Tests reach the database through banco() and the service only through
// services(), so both sides can be checked independently.
class MakerProductRegistration : public qvtest::ProgramSchemaEngines {
protected:
    MakerWebServices services() const
    {
        // Only the host and the JSON port are set. The key keeps its default, which the fake has
        // to recognise for an OK reply.
        MakerSettings s;
        s.host = QString::fromStdString(fake.host());
        s.portaJSON = fake.jsonPort();
        return MakerWebServices(s);
    }
    qlonglong products() { return banco().SelectValue("select count(*) from produtos").toLongLong(); }
    QVariant column(const char* col, const char* barra)
    {
        // A column name cannot be a bound parameter, so it is pasted into the text and must be a
        // literal of the test. The barcode is bound.
        return banco().SelectValue(QStringLiteral("select %1 from produtos where barra=?").arg(col), {barra});
    }

    FakeMakerServices fake;
};

TEST_P(MakerProductRegistration, AnOkReplyInsertsAProductTheLookupsFind)
{
    fake.produtos["7891000100103"] = {{"desc", "Café Torrado Açúcar"},
                                      {"un", "un"},
                                      {"barra", "7891000100103"},
                                      {"marca", "Bom Dia"},
                                      {"ref", "CF-500"},
                                      {"ncm", "09012100"},
                                      {"cest", "1709600"}};
    ASSERT_TRUE(CadastraProdutoPelaBarra("7891000100103", services()));
    EXPECT_EQ(products(), 1);
    EXPECT_EQ(column("descricao", "7891000100103").toString(), "CAFE TORRADO ACUCAR");
    EXPECT_EQ(column("un", "7891000100103").toString(), "UN");
    EXPECT_EQ(column("marca", "7891000100103").toString(), "BOM DIA");
    EXPECT_EQ(column("ref", "7891000100103").toString(), "CF-500");
    EXPECT_EQ(column("ncm", "7891000100103").toString(), "09012100");
    EXPECT_EQ(column("cest", "7891000100103").toString(), "1709600");
    EXPECT_EQ(column("origem", "7891000100103").toInt(), 0);
    EXPECT_EQ(column("Tipo_Produto", "7891000100103").toInt(), 0);
    EXPECT_TRUE(column("apagado", "7891000100103").isNull());
    // Checked before LocalizaProduto runs, so the position seen is the one the registration left
    // and not one made by the lookup.
    EXPECT_EQ(tblprodvenda().FieldByName("barra").AsString(), "7891000100103");
    EXPECT_TRUE(LocalizaProduto("7891000100103"));
}

TEST_P(MakerProductRegistration, RepliedValuesAreBoundCheckedAndCut)
{
    // The quote in the description becomes a blank, which gives three blanks in a row, and the cut
    // at 60 characters falls after SESS. Codes are not cut but dropped whole: 17096001 has eight
    // figures where a CEST has seven, so the column stays empty instead of holding 1709600.
    fake.produtos["7891000100103"] = {
        {"desc", "PRODUTO ' DE NOME MUITO LONGO QUE NAO CABE NA COLUNA DE SESSENTA LETRAS"},
        {"un", "UNID"},
        {"barra", "7891000100103"},
        {"ncm", "1234'; drop table produtos"},
        {"cest", "17096001"}};
    ASSERT_TRUE(CadastraProdutoPelaBarra("7891000100103", services()));
    EXPECT_EQ(products(), 1); // the table is intact
    EXPECT_EQ(column("ncm", "7891000100103").toString(), "");
    EXPECT_EQ(column("cest", "7891000100103").toString(), "");
    EXPECT_EQ(column("descricao", "7891000100103").toString(),
              "PRODUTO   DE NOME MUITO LONGO QUE NAO CABE NA COLUNA DE SESS");
    EXPECT_EQ(column("un", "7891000100103").toString(), "UN");
}

TEST_P(MakerProductRegistration, NothingIsInsertedWithoutAnOkReplyForTheBarcodeAsked)
{
    fake.produtos["7891000100110"] = {{"desc", "OUTRO"}, {"barra", "7891000100103"}}; // names another barcode
    fake.produtos["7891000100127"] = {{"desc", ""}, {"barra", "7891000100127"}};
    const struct {
        const char* name;
        const char* barra;
        // Whether a request may go out. For 789100010010 the weights 1 and 3 give 47, so the check
        // figure is 3: the ending 3 is valid, and the ending 4 is refused before the service is
        // asked.
        bool asks;
    } cases[] = {
        {"FALHA", "7891000100134", true},          {"another barcode in the reply", "7891000100110", true},
        {"no description", "7891000100127", true}, {"invalid check figure", "7891000100104", false},
        {"not figures", "789100010010A", false},   {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The request log grows over the whole loop, so each case compares with the count just
        // before its call.
        const size_t before = fake.requests(Service::Json).size();
        EXPECT_FALSE(CadastraProdutoPelaBarra(c.barra, services()));
        EXPECT_EQ(fake.requests(Service::Json).size(), before + (c.asks ? 1 : 0));
        EXPECT_EQ(products(), 0);
    }
}

QV_INSTANTIATE_BOTH_ENGINES(MakerProductRegistration);

} // namespace
