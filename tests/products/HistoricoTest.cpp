// The product history screen over a period, both engines: both ends of the
// period included, the sale's net unit price, unposted purchases left out, a
// start after the end giving nothing, and invalid dates put back.
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "products/uhistprod.h"
#include "tests/products/ProductFixture.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class Historico : public qvtest::ProductEngines {};

TEST_P(Historico, ThePeriodIncludesBothEndsAndShowsTheNetPrice)
{
    // Fixes today at 28/02/2026. The default start is 180 days before it, 01/09/2025, and the
    // default end is today.
    const ClockOverride relogio(QDate(2026, 2, 28));
    exec("insert into produtos (codigo,ref,descricao,un,venda,apagado) values (20,'CAF','CAFE','UN',20,false)");
    exec("insert into compra (numero,documento) values (1,'NF1')");
    // Two purchases a day apart; only the posted one may appear, though both dates lie inside the
    // period.
    exec("insert into compra1 (numero,codigo,qtde,custo,vl_venda,data_compra,hora_entrada,compra_baixada) values "
         "(1,20,12,5,9,'2026-02-01','08:00:00',true),(1,20,99,5,9,'2026-02-02','08:00:00',false)");
    exec("insert into cupom (numero,data,hora,codigo,nfce_numero) values (7,'2026-02-10','10:00:00',999,321)");
    // The net price takes off the discount and the rounding: 20 less 10% is 18, less 0,10 is
    // 17,90.
    exec("insert into cupom1 (item,numero,codigo,qtde,custo,valor_bruto_unitario,valor_arredondamento_unitario,"
         "desconto_percentual) values (71,7,20,1,5,20,0.10,10)");
    // One count on the last day of the period at 11:00 and one the day after. The first has to be
    // included in spite of its hour, the second left out.
    exec("insert into inventario (data,hora,codigo,qtde_atual,venda,custo,tipo) values "
         "('2026-02-20','11:00:00',20,30,9,5,2),('2026-02-21','11:00:00',20,31,9,5,2)");
    // Closed and opened again so that the table sees the product just inserted; the screen works
    // on its current row.
    DataSet& p = tblprod();
    p.Close();
    p.SetFilter("apagado<>true");
    p.SetFiltered(true);
    p.Open();
    ASSERT_TRUE(p.Locate("codigo", 20));

    Tfrmhistprod f;
    f.FormActivate();
    EXPECT_EQ(f.edtdtivendas->text(), "01/09/2025") << "180 days back";
    EXPECT_EQ(f.edtdescricao->text(), "CAFE");
    f.edtdtivendas->setText("01/02/2026");
    f.edtdtfvendas->setText("20/02/2026");
    f.btprocessarClick();
    DataSet& h = tblhistorico();
    QStringList linhas;
    for (h.First(); !h.Eof(); h.Next())
        linhas << h.FieldByName("data").DisplayText() + "|" + h.FieldByName("valor").DisplayText().trimmed() + "|"
                      + h.FieldByName("cnpj").DisplayText() + "|" + h.FieldByName("desc_tipo_inventario").DisplayText();
    EXPECT_EQ(linhas, (QStringList{"01/02/2026|9,00||", "10/02/2026|17,90||",
                                   QString::fromUtf8("20/02/2026|9,00||Inventário Fiscal")}))
        << linhas.join('\n').toStdString();

    f.edtdtivendas->setText("21/02/2026");
    f.edtdtfvendas->setText("20/02/2026");
    f.btprocessarClick();
    EXPECT_EQ(tblhistorico().RecordCount(), 0) << "a start after the end";

    // A day that doesn't exist and an empty mask are treated alike: each field goes back to its
    // own default before the search runs.
    f.edtdtivendas->setText("31/02/2026");
    f.edtdtfvendas->setText("  /  /    ");
    f.btprocessarClick();
    EXPECT_EQ(f.edtdtivendas->text(), "01/09/2025");
    EXPECT_EQ(f.edtdtfvendas->text(), "28/02/2026");
    // The default period holds the posted purchase, the sale and both counts. The unposted
    // purchase is still missing.
    EXPECT_EQ(tblhistorico().RecordCount(), 4);
}

QV_INSTANTIATE_BOTH_ENGINES(Historico);

} // namespace
