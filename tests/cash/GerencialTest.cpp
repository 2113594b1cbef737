// "Relatório Gerencial" on both engines: the fiscal exits, the sales
// without a fiscal document and the purchases addressed to the shop, per
// product and in five totals that start from nothing at every run.
#include "cash/Gerencial.h"
#include "cash/ui/AbaGerencial.h"
#include "cash/ui/uresumocaixa.h"
#include "core/DataSet.h"
#include "tests/cash/AnalisesFixture.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class GerencialTest : public qvtest::AnalisesEngines {
protected:
    void SetUp() override
    {
        AnalisesEngines::SetUp();
        if (!dbs_)
            return;
        produto(20, "ARROZ");
        produto(21, "FEIJAO");
        // NFC-e: one counted, one never transmitted, one cancelled.
        nfce(1, "2024-03-10", "10:00:00", 10);
        nfceItem(1, 20, 2, 5);
        nfce(2, "2024-03-10", "10:00:00", 45, false);
        nfceItem(2, 20, 9, 5);
        nfce(3, "2024-03-10", "10:00:00", 45, true, true);
        nfceItem(3, 20, 9, 5);
        // NF-e: an exit with 10 % off counted; an entry and a cancelled exit not.
        nfe(1, "2024-03-11", "09:00:00", 0);
        banco().Exec("insert into nfe1 (numero, item, codigo, qtde, valor, desconto) values (1,1,20,1,10,10)");
        nfe(2, "2024-03-11", "09:00:00", 1);
        nfeItem(2, 20, 5, 10);
        nfe(3, "2024-03-11", "09:00:00", 0, true);
        nfeItem(3, 20, 5, 10);
        // Purchases to the shop's CNPJ count, to another one not.
        compraCabecalho(1, "2024-03-05", "12345678000195");
        compra(20, "2024-03-05", "08:00:00", 10, 2, 1);
        compra(21, "2024-03-05", "08:00:00", 4, 3, 1);
        compraCabecalho(2, "2024-03-05", "99999999000199");
        compra(20, "2024-03-05", "08:00:00", 50, 2, 2);
        // Sales: one without a fiscal document counts; one with an NFC-e
        // and a reversed one do not.
        vendaDe(6001, "2024-03-12", 20, 1, 7);
        vendaDe(6002, "2024-03-12", 20, 3, 7);
        exec("update cupom set nfce_numero=1 where numero=6002");
        vendaDe(6003, "2024-03-12", 20, 5, 7, 0, false, true);
    }
    QString linha(int codigo)
    {
        const RowSet r = dblocal().Select(
            QStringLiteral("select qtde_nfe,vl_nfe,qtde_nfce,vl_nfce,qtde_compra,vl_compra,qtde_nf,vl_nf,qtde_saida,"
                           "vl_saida,qtde_saida_fiscal,vl_saida_fiscal,diferenca_qtde,diferenca_valor from gerencial "
                           "where codigo=?"),
            {codigo});
        if (r.rows.size() != 1)
            return QStringLiteral("%1 rows").arg(r.rows.size());
        QStringList t;
        for (const QVariant& v : r.rows.front())
            t << QString::number(v.toDouble());
        return t.join(u' ');
    }
};

TEST_P(GerencialTest, FiscalExitsAgainstPurchasesAddressedToTheShop)
{
    const TotaisGerencial t = ProcessarGerencial(banco(), dblocal(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(t.produtos, 2);
    EXPECT_EQ(linha(20), "1 9 2 10 10 20 1 7 4 26 3 19 -7 -1");
    // Only bought: the difference is minus the purchase.
    EXPECT_EQ(linha(21), "0 0 0 0 4 12 0 0 0 0 0 0 -4 -12");
    EXPECT_EQ(t.nfce, Moeda(10));
    EXPECT_EQ(t.nfe, Moeda(9));
    EXPECT_EQ(t.nf, Moeda(7));
    EXPECT_EQ(t.compras, Moeda(32));
    EXPECT_EQ(t.diferenca, Moeda(-13));
}

TEST_P(GerencialTest, TheTabsTotalsStartFromNothingAtEveryRun)
{
    Tfrmresumocaixa f;
    f.FormActivate();
    AbaGerencial& a = *f.gerencial;
    f.pgc->setCurrentWidget(&a);
    a.edtdti_gerencial->setText("01/03/2024");
    a.edtdtf_gerencial->setText("31/03/2024");
    QTest::keyClick(a.edtdtf_gerencial, Qt::Key_Return);
    ASSERT_TRUE(a.pngerencial->isVisibleTo(&f));
    EXPECT_EQ(a.tblgerencial().RecordCount(), 2);
    EXPECT_EQ(a.edttotal_compras->text(), "32,00");
    EXPECT_EQ(a.edttotal_diferenca->text(), "-13,00");

    a.edtdti_gerencial->setText("01/02/2024");
    a.edtdtf_gerencial->setText("29/02/2024");
    a.processar();
    EXPECT_EQ(a.tblgerencial().RecordCount(), 0);
    for (QLineEdit* e :
         {a.edttotal_venda_nfce, a.edttotal_venda_nfe, a.edttotal_venda_nf, a.edttotal_compras, a.edttotal_diferenca})
        EXPECT_EQ(e->text(), "0,00") << e->objectName().toStdString();
}

QV_INSTANTIATE_BOTH_ENGINES(GerencialTest);

} // namespace
