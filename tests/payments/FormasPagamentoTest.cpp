// Resolving a payment line's form, form discounts and the pickers.
#include "core/DataSet.h"
#include "core/ui/ModalDialogs.h"
#include "payments/FormasPagamento.h"
#include "payments/ubuscaforma.h"
#include "tests/payments/PaymentFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Exercises how a payment's form is found from a description, a shortcut or a picker, and how a
// form's discount reaches the sale's items. No one sits at the dialogs: a DialogResponderScope has
// to be alive before a call opens one, and its callback presses the keys. The pickers leave their
// answer in shared state, so the tests read the current row of TabelaFormas or the flag in state_
// after the call returns. The item prices are read back from the local sale table through line().
class PaymentForms : public qvtest::PaymentEngines {};

// Answers the form pickers by typing a character in their grid.
DialogResponder teclaNaGrade(QChar tecla, QStringList* vistos = nullptr)
{
    // The callback keeps the pointer and not a copy, so the list must outlive the responder scope.
    // Other dialogs, such as a notice, are recorded too but get no key, because the cast below
    // fails for them.
    return [tecla, vistos](DialogRequest& r) {
        if (vistos)
            *vistos << r.name + QLatin1Char(' ') + r.texts.join(QLatin1Char('|'));
        if (auto* f = qobject_cast<Tfrmbuscaforma*>(r.dialog))
            QTest::keyClick(f->dbgrid, tecla.toLatin1());
    };
}

TEST_P(PaymentForms, ResolvedByDescriptionShortcutOrPicker)
{
    // Integrated forms are integrated only when named by their description.
    const struct {
        const char* nome;
        QString forma;
        QString atalho;
        // The same cash or card form can give either value: CARTAO expects 1 by description but 0
        // by shortcut K. Failed lookups expect 0 as well.
        int tpIntegra;
        bool ok;
    } casos[] = {
        {"PayGo by description", "CARTAO", "", 1, true},
        {"PIX by description", "PIX", "", 1, true},
        {"cash by description", "DINHEIRO", "", 0, true},
        {"PayGo by shortcut", "", "K", 0, true},
        {"unknown description", "CHEQUE", "", 0, false},
        {"unknown shortcut", "", "Q", 0, false},
        {"lower-case shortcut is not the form", "", "k", 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TPgto e;
        e.forma = c.forma;
        e.atalho = c.atalho;
        e.valor = e.liquido = Moeda(10);
        // A filled shortcut picks the function under test, so a row fills either forma or atalho,
        // not both.
        const TPgto s = c.atalho.isEmpty() ? ResolverFormaPagamento(e, false) : FormaPagamentoPorAtalho(e);
        EXPECT_EQ(s.ok, c.ok);
        EXPECT_EQ(s.tpIntegra, c.tpIntegra);
        if (!c.atalho.isEmpty() && !c.ok) {
            // An unknown shortcut is also marked by band 9, which is checked here only for the
            // shortcut route.
            EXPECT_EQ(s.tBand, 9);
        }
    }
    // By the plain picker the PayGo form is not integrated either.
    DialogResponderScope scope(teclaNaGrade(u'k'));
    // With neither description nor shortcut in the payment, the picker opens and the typed k
    // chooses CARTAO.
    const TPgto s = ResolverFormaPagamento(TPgto{}, false);
    EXPECT_TRUE(s.ok);
    EXPECT_EQ(s.forma, "CARTAO");
    EXPECT_EQ(s.evento, 7);
    EXPECT_EQ(s.tpIntegra, 0);
}

TEST_P(PaymentForms, FormDiscountCombinesWithTheItemsOwn)
{
    venda(10);
    // The item already at 20 % (10,00 -> 8,00).
    dm().dblocal.Exec(
        "update vendanfce set desconto_percentual=20,deconto_valor=2,valor_liq_unitario=8,total_liquido=8");
    TPgto e;
    e.forma = "DESC10";
    e.valor = e.saida = Moeda(7.2);
    e.liquido = Moeda(99); // the amount typed replaces it
    e.valor_bruto = Moeda(8);
    // The discounts multiply and do not add: 0.80 x 0.90 = 0.72, so the item ends at 28 % and
    // 7,20, with 2,80 off the original 10,00. The payment's own discount is only the form's share,
    // 8,00 - 7,20 = 0,80.
    const TPgto s = ResolverFormaPagamento(e, true);
    ASSERT_TRUE(s.ok);
    EXPECT_NEAR(line(1, "desconto_percentual").toDouble(), 28, 1e-9);
    EXPECT_NEAR(line(1, "valor_liq_unitario").toDouble(), 7.2, 1e-9);
    EXPECT_NEAR(line(1, "deconto_valor").toDouble(), 2.8, 1e-9);
    EXPECT_NEAR(s.desconto.toDouble(), 0.8, 1e-9);
    EXPECT_DOUBLE_EQ(s.liquido.toDouble(), 7.2);

    // A form without a discount leaves the items and the line's amount.
    e.forma = "DINHEIRO";
    // The same payment is used again, still with 99 as its net amount, so 99 coming back shows
    // that nothing replaced it.
    const TPgto semDesconto = ResolverFormaPagamento(e, true);
    EXPECT_DOUBLE_EQ(semDesconto.liquido.toDouble(), 99);
    EXPECT_NEAR(line(1, "desconto_percentual").toDouble(), 28, 1e-9);
}

TEST_P(PaymentForms, ItemPricesPutBackUndoTheFormDiscount)
{
    venda(100);
    // The prices must be saved before the discount is applied, since applying it overwrites the
    // item rows: 100 becomes 90 and only this copy brings back 100.
    const PrecosItens antes = GuardarPrecosItens();
    EXPECT_EQ(AplicarDescontoForma(10, Moeda(100)), Moeda(10));
    EXPECT_NEAR(line(1, "total_liquido").toDouble(), 90, 1e-9);
    RestaurarPrecosItens(antes);
    EXPECT_NEAR(line(1, "total_liquido").toDouble(), 100, 1e-9);
    EXPECT_NEAR(line(1, "desconto_percentual").toDouble(), 0, 1e-9);
}

TEST_P(PaymentForms, FormPickerByShortcutEscOrUnknownCharacter)
{
    {
        QStringList vistos;
        DialogResponderScope scope(teclaNaGrade(u'd', &vistos));
        EXPECT_TRUE(EscolherForma(QString()));
        EXPECT_EQ(TabelaFormas().FieldByName("descricao").AsString(), "DINHEIRO");
        EXPECT_EQ(vistos, QStringList{"Tfrmbuscaforma Formas de Pagamento"});
    }
    {
        DialogResponderScope scope([](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmbuscaforma*>(r.dialog))
                QTest::keyClick(f->dbgrid, Qt::Key_Escape);
        });
        EXPECT_FALSE(EscolherForma(QString()));
        // After ESC the table offers no chosen form: its code reads empty, the description passed
        // in is cleared from X, and no filter stays on.
        EXPECT_EQ(TabelaFormas().FieldByName("codigo").AsString(), "");
        QString descricao = "X";
        BuscarFormaPagamento(descricao);
        EXPECT_EQ(descricao, "");
        EXPECT_FALSE(TabelaFormas().Filtered());
    }
    {
        // "?" is no shortcut: a notice, the row kept, the picker open.
        QStringList vistos;
        bool aberta = false;
        // This callback runs again for the notice that the unknown key opens while the picker is
        // still up, so the picker is entry 0 and the notice entry 1.
        DialogResponderScope scope([&](DialogRequest& r) {
            vistos << r.name + QLatin1Char(' ') + r.texts.value(0);
            if (auto* f = qobject_cast<Tfrmbuscaforma*>(r.dialog)) {
                QTest::keyClick(f->dbgrid, '?');
                // Read before Return is pressed, because Return accepts the row and closes the
                // picker.
                aberta = f->isVisible();
                QTest::keyClick(f->dbgrid, Qt::Key_Return);
            }
        });
        EXPECT_TRUE(EscolherForma(QString()));
        EXPECT_TRUE(aberta);
        EXPECT_EQ(vistos.value(1), "Tfrmalerta Sem associação para este atalho !");
        EXPECT_EQ(sound_.played().size(), 1u);
    }
}

TEST_P(PaymentForms, DiscountPickerShowsEachFormsDiscountedValue)
{
    QMap<QString, QString> mostrado;
    DialogResponderScope scope([&](DialogRequest& r) {
        auto* f = qobject_cast<Tfrmbuscaformacomdesconto*>(r.dialog);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->lbvalororiginal->text(), "Valor Original: 100");
        DataSet& t = TabelaFormas();
        // The values are collected while the picker is open, as the discounted value is worked out
        // for the 100 passed to it: 10 % off gives 90,00 for DESC10.
        for (t.First(); !t.Eof(); t.Next())
            mostrado[t.FieldByName("descricao").AsString()] =
                t.FieldByName("valor_com_desconto_forma").DisplayText().trimmed();
        QTest::keyClick(f->dbgrid, 'x');
    });
    EXPECT_TRUE(EscolherFormaComDesconto(QString(), 100));
    EXPECT_EQ(mostrado.value("DESC10"), "90,00");
    EXPECT_EQ(mostrado.value("DINHEIRO"), "100,00");
}

TEST_P(PaymentForms, PlanPickerListsDayPlansAndSetsTheInterestFlag)
{
    for (const bool f2 : {true, false}) {
        SCOPED_TRACE(f2);
        QStringList planos;
        DialogResponderScope scope([&](DialogRequest& r) {
            auto* f = qobject_cast<Tfrmbuscapgto*>(r.dialog);
            ASSERT_TRUE(f);
            DataSet& t = TabelaParcelamentos();
            for (t.First(); !t.Eof(); t.Next())
                planos << t.FieldByName("descricao").AsString();
            // The loop leaves the table past its last row, so it goes back to the first plan
            // before Return accepts the current one.
            t.First();
            if (f2)
                QTest::keyClick(f->dbgrid, Qt::Key_F2);
            QTest::keyClick(f->dbgrid, Qt::Key_Return);
        });
        // The flag starts at the opposite of the expected result, so both passes prove that the
        // picker writes it: F2 turns it on, and Return alone turns it off.
        state_.Desativar_Juros_no_Parcelamento = !f2;
        EXPECT_TRUE(EscolherParcelamento());
        EXPECT_EQ(planos, (QStringList{"30/60/90", "JUROS 3%"}));
        EXPECT_EQ(state_.Desativar_Juros_no_Parcelamento, f2);
    }
    DialogResponderScope esc([](DialogRequest& r) {
        if (auto* f = qobject_cast<Tfrmbuscapgto*>(r.dialog))
            QTest::keyClick(f->dbgrid, Qt::Key_Escape);
    });
    EXPECT_FALSE(EscolherParcelamento());
}

// The TEST_P bodies run only through this instantiation, which repeats them for each database
// engine.
QV_INSTANTIATE_BOTH_ENGINES(PaymentForms);

} // namespace
