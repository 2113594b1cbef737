// A sale keyed into the real sales window, finished by F5 through the real
// payment screen and recorded, on both engines.
#include "core/Clock.h"
#include "core/NumberText.h"
#include "payments/upgto.h"
#include "tests/payments/JanelaDeVenda.h"
#include "tests/payments/PaymentFixture.h"
#include "core/ui/kit/Colours.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

// Each test drives one sales window, built in SetUp after the fixture's databases and destroyed in
// TearDown before them. A test keys items in, installs a responder that answers the payment
// screen, presses F5 and then reads the recorded rows back.
class SaleEndToEnd : public qvtest::PaymentEngines {
protected:
    void SetUp() override
    {
        PaymentEngines::SetUp();
        // Without databases no window is built, so janela_ stays null; TearDown copes because
        // resetting a null pointer does nothing.
        if (!dbs_)
            return;
        // Both settings are written before the window is created, so it already finds them in
        // place during its construction.
        setConfignf("vl_max_venda", 100000);
        setPath("NFCE_Fiscal_NaoFiscal", 1);
        janela_ = std::make_unique<qvtest::JanelaDeVenda>(state_.login);
    }
    void TearDown() override
    {
        // The window goes first, while the fixture it was built on is still standing.
        janela_.reset();
        PaymentEngines::TearDown();
    }

    std::unique_ptr<qvtest::JanelaDeVenda> janela_;
};

TEST_P(SaleEndToEnd, F5ThroughThePaymentScreenRecordsTheSaleAndShowsTheChange)
{
    Tfrmprinc& form = janela_->janela();
    // Four separate scans make four lines of one unit, not one line of four, which is why four
    // cupom1 rows are expected below.
    for (int i = 0; i < 4; ++i)
        janela_->digitar(SaleCatalogue::barra(SaleCatalogue::kArroz));
    ASSERT_EQ(form.edttotal->text().trimmed(), "40,00");
    QStringList vistos;
    // The responder has to exist before F5 is pressed, because the payment screen opens and is
    // answered inside that key handler. Every dialog's name is noted, but only the payment screen
    // gets keys.
    DialogResponderScope dialogs([&vistos](DialogRequest& r) {
        vistos << r.name;
        if (auto* pgto = qobject_cast<Tfrmpgto*>(r.dialog)) {
            pgto->edtpgto->setText("50");
            pgto->TeclaPgto(Qt::Key_D, "D");
        }
    });

    form.edtrefKeyDown(Qt::Key_F5);

    EXPECT_EQ(vistos.value(0), "Tfrmpgto");
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from cupom").toInt(), 1);
    EXPECT_DOUBLE_EQ(dm().dbdados.SelectValue("select total from cupom").toDouble(), 40);
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from cupom1").toInt(), 4);
    // The two amounts differ on purpose: valor is the 40,00 owed and vl_pgto the 50,00 handed
    // over, which leaves the 10,00 of change shown in the status.
    const RowSet pagamento = dm().dbdados.Select("select forma,valor,vl_pgto from cupom2");
    ASSERT_EQ(pagamento.rows.size(), 1u);
    EXPECT_EQ(pagamento.rows[0].value(0).toString(), "DINHEIRO");
    EXPECT_DOUBLE_EQ(pagamento.rows[0].value(1).toDouble(), 40);
    EXPECT_DOUBLE_EQ(pagamento.rows[0].value(2).toDouble(), 50);
    // The entry is the sale's 40,00, not the 50,00 tendered, since the change goes back to the
    // customer.
    EXPECT_DOUBLE_EQ(dm().dbdados.SelectValue("select valor_entrada from pdv1").toDouble(), 40);
    EXPECT_EQ(form.status->text(), "Troco R$ " + FormataValor(10));
    // Qt applies styles lazily, so the label is polished first; otherwise the palette read next
    // might not yet hold the styled colour.
    form.status->ensurePolished();
    EXPECT_EQ(form.status->palette().color(QPalette::WindowText), ui::colour::alert);
    // Once recorded, the sale must leave no working lines behind, or they would run into the next
    // one.
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(lineCount("vendanfce1"), 0);
    EXPECT_FALSE(form.sistema_executando);
    EXPECT_TRUE(form.edtref->isEnabled());
}

// F2 on the payment screen: 1,00 off three rice of 10,00 is the sale's
// discount, spread over its items, and nothing is left as rounding.
TEST_P(SaleEndToEnd, TheWholeSalesDiscountIsRecordedAsADiscount)
{
    Tfrmprinc& form = janela_->janela();
    for (int i = 0; i < 3; ++i)
        janela_->digitar(SaleCatalogue::barra(SaleCatalogue::kArroz));
    ASSERT_EQ(form.edttotal->text().trimmed(), "30,00");
    DialogResponderScope dialogs([](DialogRequest& r) {
        if (auto* pgto = qobject_cast<Tfrmpgto*>(r.dialog)) {
            pgto->edtpgto->setText("1");
            // F2 takes the typed 1 as an amount and puts the remaining 29,00 in the field, so the
            // D that follows pays exactly that with no change.
            pgto->TeclaPgto(Qt::Key_F2, QString());
            EXPECT_EQ(pgto->edtpgto->text(), "29,00");
            pgto->TeclaPgto(Qt::Key_D, "D");
        }
    });

    form.edtrefKeyDown(Qt::Key_F5);

    const RowSet venda = dm().dbdados.Select("select produtos,desconto,arredondamento,total from cupom");
    ASSERT_EQ(venda.rows.size(), 1u);
    // produtos stays gross: 30,00 less 1,00 of discount and no rounding gives the total of 29,00.
    EXPECT_DOUBLE_EQ(venda.rows[0].value(0).toDouble(), 30);
    EXPECT_DOUBLE_EQ(venda.rows[0].value(1).toDouble(), 1);
    EXPECT_DOUBLE_EQ(venda.rows[0].value(2).toDouble(), 0);
    EXPECT_DOUBLE_EQ(venda.rows[0].value(3).toDouble(), 29);
    // Each item carries its third of the discount in cents, the cent left
    // over on the last; none any rounding.
    const RowSet itens = dm().dbdados.Select("select valor_bruto_unitario*desconto_percentual/100*qtde,"
                                             "valor_arredondamento_unitario from cupom1 order by item");
    ASSERT_EQ(itens.rows.size(), 3u);
    const double terco[] = {0.33, 0.33, 0.34};
    for (size_t i = 0; i < 3; ++i) {
        // The row stores a percentage, so the amount is recomputed in floating point and needs a
        // tolerance.
        EXPECT_NEAR(itens.rows[i].value(0).toDouble(), terco[i], 1e-6) << i;
        EXPECT_DOUBLE_EQ(itens.rows[i].value(1).toDouble(), 0) << i;
    }
    EXPECT_DOUBLE_EQ(dm().dbdados.SelectValue("select valor from cupom2").toDouble(), 29);
    EXPECT_DOUBLE_EQ(dm().dbdados.SelectValue("select valor_entrada from pdv1").toDouble(), 29);
}

// 5 % off a sale whose product reached its wholesale price (seven at 8,00
// instead of 10,00) and a rice of 10,00: 5 % of 66,00 is 3,30, 2,80 of it on
// the wholesale line (56/66) and 0,50 on the rice. The line keeps its
// wholesale price under the discount, so the sale books what was charged.
TEST_P(SaleEndToEnd, AWholeSalesPercentOnAWholesaleLineIsBookedAsCharged)
{
    // The promotion runs from yesterday to tomorrow, so it is in force now, and it is added before
    // the product is keyed.
    SaleCatalogue::addPromotion(SaleCatalogue::kPromocao, 1, 8, 0, 6, Clock::now().addDays(-1),
                                Clock::now().addDays(1));
    Tfrmprinc& form = janela_->janela();
    // The 7* prefix keys seven units on one line: 7 x 8,00 plus the rice at 10,00 gives 66,00.
    janela_->digitar("7*" + SaleCatalogue::barra(SaleCatalogue::kPromocao));
    janela_->digitar(SaleCatalogue::barra(SaleCatalogue::kArroz));
    ASSERT_EQ(form.edttotal->text().trimmed(), "66,00");
    QString cobrado;
    DialogResponderScope dialogs([&cobrado](DialogRequest& r) {
        if (auto* pgto = qobject_cast<Tfrmpgto*>(r.dialog)) {
            pgto->edtpgto->setText("5");
            // Minus reads the typed 5 as a percentage, where F2 reads an amount.
            pgto->TeclaPgto(Qt::Key_Minus, "-");
            // The amount due is copied before D completes the payment, and checked once the
            // handler has returned.
            cobrado = pgto->edtpgto->text();
            pgto->TeclaPgto(Qt::Key_D, "D");
        }
    });

    form.edtrefKeyDown(Qt::Key_F5);

    EXPECT_EQ(cobrado, "62,70");
    const RowSet venda = dm().dbdados.Select("select produtos,desconto,arredondamento,total from cupom");
    ASSERT_EQ(venda.rows.size(), 1u);
    // Products are booked at full price, 7 x 10,00 + 10,00 = 80,00, so the wholesale reduction
    // counts as discount: 80,00 - 17,30 = 62,70.
    EXPECT_DOUBLE_EQ(venda.rows[0].value(0).toDouble(), 80);
    EXPECT_DOUBLE_EQ(venda.rows[0].value(1).toDouble(), 17.3); // 14,00 wholesale + 3,30
    EXPECT_DOUBLE_EQ(venda.rows[0].value(2).toDouble(), 0);
    EXPECT_DOUBLE_EQ(venda.rows[0].value(3).toDouble(), 62.7);
    const RowSet itens = dm().dbdados.Select(
        "select codigo,valor_bruto_unitario*desconto_percentual/100*qtde from cupom1 order by item");
    ASSERT_EQ(itens.rows.size(), 2u);
    // On the line's gross 70,00 this is a single discount of 24 %, holding both the wholesale
    // reduction and the share of the 5 %.
    EXPECT_NEAR(itens.rows[0].value(1).toDouble(), 16.8, 1e-6); // 14,00 + 2,80
    EXPECT_NEAR(itens.rows[1].value(1).toDouble(), 0.5, 1e-6);
    EXPECT_DOUBLE_EQ(dm().dbdados.SelectValue("select valor from cupom2").toDouble(), 62.7);
    EXPECT_DOUBLE_EQ(dm().dbdados.SelectValue("select valor_entrada from pdv1").toDouble(), 62.7);
}

// A total discount given and the screen cancelled: the items keep their
// own prices for the next attempt.
TEST_P(SaleEndToEnd, CancellingThePaymentScreenTakesTheDiscountBack)
{
    Tfrmprinc& form = janela_->janela();
    janela_->digitar(SaleCatalogue::barra(SaleCatalogue::kArroz));
    DialogResponderScope dialogs([](DialogRequest& r) {
        if (auto* pgto = qobject_cast<Tfrmpgto*>(r.dialog)) {
            pgto->edtpgto->setText("2");
            pgto->TeclaPgto(Qt::Key_F2, QString());
            // Cancelling comes after F2, so there is a discount of 2,00 to undo.
            pgto->btcancelaClick();
        }
    });
    form.edtrefKeyDown(Qt::Key_F5);
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from cupom").toInt(), 0);
    // A discount left behind would show here as 8,00 instead of 10,00.
    EXPECT_DOUBLE_EQ(line(1, "total_liquido").toDouble(), 10);
    EXPECT_DOUBLE_EQ(line(1, "desconto_percentual").toDouble(), 0);
}

// GoogleTest runs TEST_P bodies only for instantiated parameters, so this line is what makes the
// tests above run.
QV_INSTANTIATE_BOTH_ENGINES(SaleEndToEnd);

} // namespace
