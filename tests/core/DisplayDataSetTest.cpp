// The display vocabulary hooked into a data set, read as a grid reads it.
#include "core/DataSet.h"
#include "core/DisplayDataSet.h"
#include "core/NumberText.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayDataSet, GridTextsOfARecordedSaleItem)
{
    // The rounding field is left unset in both rows, so the formulas also meet an empty input.
    DataSet items("tblcupom1");
    items.AddFieldDef("item", FieldType::LargeInt);
    items.AddFieldDef("numero", FieldType::Integer);
    items.AddFieldDef("qtde", FieldType::Float);
    items.AddFieldDef("valor_bruto_unitario", FieldType::Float);
    items.AddFieldDef("desconto_percentual", FieldType::Float);
    items.AddFieldDef("valor_arredondamento_unitario", FieldType::Float);
    items.CreateTable();
    const struct {
        double qtde, bruto, desconto;
    } rows[] = {{3, 10, 5}, {2, 4, 0}};
    // Two rows with different results, 3 x 9.5 = 28.5 and 2 x 4 = 8, so a read that ignored the
    // row number would show up.
    for (const auto& r : rows) {
        items.Append();
        items.FieldByName("qtde").SetAsFloat(r.qtde);
        items.FieldByName("valor_bruto_unitario").SetAsFloat(r.bruto);
        items.FieldByName("desconto_percentual").SetAsFloat(r.desconto);
        items.Post();
    }
    LigaExibicao(items, "cupom1");
    // Counted after the first call, because that call adds the computed columns; the second must
    // find them there and add none.
    const int fields = items.FieldCount();
    LigaExibicao(items, "cupom1"); // twice changes nothing
    EXPECT_EQ(items.FieldCount(), fields);
    ASSERT_NE(items.FindField("valor_liquido_total"), nullptr);
    EXPECT_EQ(items.FieldByName("valor_liquido_total").Kind(), FieldKind::Calculated);
    int column = -1;
    // DisplayTextAt takes a column index, so the added field has to be found by its name first.
    for (int i = 0; i < items.FieldCount(); ++i)
        if (items.Fields(i).FieldName() == "valor_liquido_total")
            column = i;
    ASSERT_GE(column, 0);
    // Read at any row without moving, as the item model does.
    EXPECT_EQ(items.DisplayTextAt(0, column), FormataValor(28.5));
    EXPECT_EQ(items.DisplayTextAt(1, column), FormataValor(8));
    // FieldByName reads the current record, and the cursor must be on the first row for the values
    // below.
    items.First();
    EXPECT_EQ(items.FieldByName("valor_bruto_unitario").DisplayText(), FormataValor(10));
    EXPECT_EQ(items.FieldByName("valor_arredondamento_unitario").DisplayText(), "         0,000"); // empty quantity
    // Behind the display text the computed field still holds a plain number: 5% of 10, times 3.
    EXPECT_DOUBLE_EQ(items.FieldByName("desconto_valor_total").AsFloat(), 1.5);
}

TEST(DisplayDataSet, CodeTextsPositionsAndValuesFromTheCaller)
{
    DataSet forms("tblformas");
    forms.AddFieldDef("codigo", FieldType::Integer);
    forms.AddFieldDef("evento", FieldType::Integer);
    forms.AddFieldDef("percentual_desconto_forma", FieldType::Float);
    forms.CreateTable();
    // One form with a 10% discount and one with none, to show that the amount is worked out again
    // for each record.
    for (int evento : {4, 8}) {
        forms.Append();
        forms.FieldByName("evento").SetAsInteger(evento);
        forms.FieldByName("percentual_desconto_forma").SetAsFloat(evento == 4 ? 10 : 0);
        forms.Post();
    }
    // The amount being paid is not a field of the table, so the formula asks this callback for it
    // by name. An invalid QVariant answers any other name. With 50 the rows give 50 - 10% = 45 and
    // 50.
    LigaExibicao(forms, "formas",
                 [](const QString& name) { return name == kDisplayAmountBeingPaid ? QVariant(50.0) : QVariant(); });
    forms.First();
    EXPECT_EQ(forms.FieldByName("desc_evento").DisplayText(), "TEF");
    EXPECT_EQ(forms.FieldByName("valor_com_desconto_forma").DisplayText(), FormataValor(45));
    forms.Next();
    EXPECT_EQ(forms.FieldByName("desc_evento").AsString(), "PIX Integrado");
    EXPECT_EQ(forms.FieldByName("valor_com_desconto_forma").DisplayText(), FormataValor(50));
    EXPECT_EQ(forms.FieldByName("evento").DisplayText(), "8"); // the code itself stays a number

    DataSet sale("tblvenda");
    sale.AddFieldDef("item_na_venda", FieldType::Integer);
    sale.AddFieldDef("qtde", FieldType::Float);
    sale.CreateTable();
    for (int i = 0; i < 3; ++i) {
        sale.Append();
        sale.FieldByName("qtde").SetAsFloat(1);
        sale.Post();
    }
    // No field named item was defined here. It is added by the call and numbered from the record's
    // position, so the last of three rows reads 3 although item_na_venda was never filled.
    LigaExibicao(sale, "vendanfce");
    sale.Last();
    EXPECT_EQ(sale.FieldByName("item").AsInteger(), 3);
    EXPECT_EQ(sale.FieldByName("qtde").DisplayText(), FormataValor5(1));
}

} // namespace
