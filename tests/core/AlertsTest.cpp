/*
 * Drives the alert dialogs and checks what closes them, what they return and how they lay
 * themselves out. Tests of the modal calls install a DialogResponderScope: its callback gets the
 * dialog while the call is still running, acts on it and copies what it sees into locals, which
 * are compared after the call returns. Layout and countdown tests build a form directly and run
 * its handlers by hand. Widgets are looked up by object name, so btok, btcancela, alerta2 and obs
 * must keep those names.
 */
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/ualerta.h"
#include "core/ui/ualerta2.h"
#include "core/ui/ualertatef.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

enum class Act { Enter, Esc, ClickOk, ClickCancel };

// Keys go to the dialog itself, so its own key handling decides; clicks go straight to a button,
// which must exist on the form under test.
void act(QDialog* d, Act a)
{
    switch (a) {
    case Act::Enter: QTest::keyClick(d, Qt::Key_Return); break;
    case Act::Esc: QTest::keyClick(d, Qt::Key_Escape); break;
    case Act::ClickOk: QTest::mouseClick(d->findChild<QPushButton*>("btok"), Qt::LeftButton); break;
    case Act::ClickCancel: QTest::mouseClick(d->findChild<QPushButton*>("btcancela"), Qt::LeftButton); break;
    }
}

// `closes` tells whether the action alone ends the dialog and `result` what the call returns. They
// are separate because a notice that swallows ENTER stays open and returns false only after a
// later ESC.
struct KeyCase {
    const char* name;
    int tipo;
    Act action;
    bool closes;
    bool result;
};

} // namespace

TEST(Alerts, EveryKindReactsToKeysAndClicksAsItsTableSays)
{
    // Kind 1 is the one that shows OK and can return true. Kind 0 closes on either key, 2 and 5
    // ignore ENTER, and 3 is tried through its button.
    const KeyCase cases[] = {
        {"notice ENTER closes", 0, Act::Enter, true, false},
        {"notice ESC closes", 0, Act::Esc, true, false},
        {"notice click Voltar", 0, Act::ClickCancel, true, false},
        {"question ENTER confirms", 1, Act::Enter, true, true},
        {"question click OK confirms", 1, Act::ClickOk, true, true},
        {"question ESC goes back", 1, Act::Esc, true, false},
        {"question click Voltar goes back", 1, Act::ClickCancel, true, false},
        {"ESC-only notice swallows ENTER", 2, Act::Enter, false, false},
        {"ESC-only notice closes on ESC", 2, Act::Esc, true, false},
        {"ESC-only notice, kind 5", 5, Act::Enter, false, false},
        {"ESC-only notice click Voltar", 3, Act::ClickCancel, true, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool stillOpen = false;
        bool okShown = false;
        DialogResponderScope scope([&](DialogRequest& r) {
            // Read before the action: once the dialog is hidden its children report themselves as
            // not visible, and a question would seem to have no OK button.
            okShown = r.dialog->findChild<QPushButton*>("btok")->isVisible();
            act(r.dialog, c.action);
            stillOpen = r.dialog->isVisible();
            // The modal call has to end for the test to go on. For kind 2 with ENTER, stillOpen is
            // true, this ESC closes the dialog, and the result is false.
            if (stillOpen)
                QTest::keyClick(r.dialog, Qt::Key_Escape);
        });
        const bool result = MostraAlerta(QStringLiteral("Confirma a operação ?!"), c.tipo);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(!stillOpen, c.closes);
        EXPECT_EQ(okShown, c.tipo == 1);
        // An ASSERT, because the next line indexes the first dialog seen.
        ASSERT_EQ(scope.names(), QStringList{"Tfrmalerta"});
        // The call passes one text only, and the second line then shows the three stars.
        EXPECT_EQ(scope.seen()[0].texts, (QStringList{"Confirma a operação ?!", "* * *"}));
    }
}

TEST(Alerts, TwoLineVariantWithAndWithoutDetails)
{
    struct Case {
        const char* name;
        // No list and an empty list are different cases: nullopt opens Tfrmalerta, while an empty
        // QStringList still opens Tfrmalerta2 with nothing in its memo.
        std::optional<QStringList> detalhes;
        int tipo;
        Act action;
        const char* form;
        bool result;
    };
    const Case cases[] = {
        {"no list: the one-line form with two lines", std::nullopt, 1, Act::Enter, "Tfrmalerta", true},
        {"empty list: the list form", QStringList{}, 0, Act::Enter, "Tfrmalerta2", false},
        {"list, question, ENTER", QStringList{"erro 1", "erro 2"}, 1, Act::Enter, "Tfrmalerta2", true},
        {"list, question, click OK", QStringList{"x"}, 1, Act::ClickOk, "Tfrmalerta2", true},
        {"list, question, ESC", QStringList{"x"}, 1, Act::Esc, "Tfrmalerta2", false},
        {"list, notice, ENTER goes back", QStringList{"x"}, 0, Act::Enter, "Tfrmalerta2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString memo;
        QString second;
        bool okShown = false;
        bool closed = false;
        bool memoReadable = false;
        DialogResponderScope scope([&](DialogRequest& r) {
            second = r.dialog->findChild<QLabel*>("alerta2")->text();
            // Only the list form has this memo. Without it memo and memoReadable keep their
            // initial values, which is why they are checked only when a list was given.
            if (auto* obs = r.dialog->findChild<QPlainTextEdit*>("obs")) {
                memo = obs->toPlainText();
                // read-only, not disabled: the text keeps its normal colour
                memoReadable = obs->isEnabled() && obs->isReadOnly();
            }
            okShown = r.dialog->findChild<QPushButton*>("btok")->isVisible();
            act(r.dialog, c.action);
            // No fallback ESC here, unlike the test above: each action in this table must close
            // the dialog by itself.
            closed = !r.dialog->isVisible();
        });
        EXPECT_EQ(MostraAlerta2("Erro na gravação.", "Examine a relação abaixo...", c.detalhes, c.tipo), c.result);
        EXPECT_TRUE(closed);
        EXPECT_EQ(scope.names(), QStringList{c.form});
        EXPECT_EQ(second, "Examine a relação abaixo...");
        EXPECT_EQ(okShown, c.tipo != 0);
        // Tests whether a list was given, not whether it has items: the empty list enters here
        // too, and its join is an empty text that the memo must equal.
        if (c.detalhes) {
            EXPECT_EQ(memo, c.detalhes->join('\n'));
            EXPECT_TRUE(memoReadable);
        }
    }
}

TEST(Alerts, SmallScreensGetTheNarrowLayout)
{
    // The second argument stands in for the screen's width, so the result does not depend on the
    // machine. The label, the panel and the button's position each lose 263 (1195 becomes 932),
    // but the form goes from 1247 to 990, which is 257.
    Tfrmalerta narrow(nullptr, 1280);
    EXPECT_EQ(narrow.width(), 990);
    EXPECT_EQ(narrow.alerta1->font().pointSize(), 12);
    EXPECT_EQ(narrow.alerta1->width(), 1195 - 263);
    EXPECT_EQ(narrow.painel->width(), 1209 - 263);
    EXPECT_EQ(narrow.btcancela->x(), Tfrmalerta(nullptr, 1920).btcancela->x() - 263);

    // 1365 and 1366 pin both sides of the limit: the first still gets the narrow layout, the
    // second the wide one.
    Tfrmalerta edge(nullptr, 1365);
    EXPECT_EQ(edge.width(), 990);

    Tfrmalerta wide(nullptr, 1366);
    EXPECT_EQ(wide.width(), 1247);
    EXPECT_EQ(wide.height(), 204);
    // The wide font is set in pixels and the narrow one in points; Qt answers -1 when asked for
    // the unit that was not used.
    EXPECT_EQ(wide.alerta1->font().pixelSize(), 20);
    EXPECT_EQ(wide.alerta1->width(), 1195);
    EXPECT_GT(wide.btcancela->x(), wide.btok->x());
}

// A rejection as the authority words it is wider than the box: it wraps at
// its words, every line inside the box, and the box grows to hold it (the
// panel, the second line and the buttons below it) on either screen; the
// list form gives the list the room. A short text keeps the design size.
TEST(Alerts, ALongLineWrapsInsideItsBox)
{
    const QString rejeicao =
        QStringLiteral("539 Rejeicao: Duplicidade de NF-e com diferenca na Chave de Acesso "
                       "[chNFe: 35260312345678000195550010000000421000000425][nRec:351000000000001]");
    // Lays the text out at the label's width with practically unlimited height, then compares. The
    // width check also catches a single word too long to break, which would stick out at the side.
    auto inteira = [](const QLabel* l) {
        const QRect texto = QFontMetrics(l->font()).boundingRect(QRect(0, 0, l->width(), 100000),
                                                                 Qt::TextWordWrap | Qt::AlignHCenter, l->text());
        return texto.width() <= l->width() && texto.height() <= l->height();
    };
    for (const int tela : {1024, 1366}) {
        SCOPED_TRACE(tela);
        Tfrmalerta alerta(nullptr, tela);
        alerta.alerta1->setText(rejeicao);
        alerta.alerta2->setText(QStringLiteral("Corrija a nota e transmita de novo."));
        // The layout is worked out here from the texts as they stand, so they must be set first.
        // The form is not shown, hence the direct call.
        alerta.FormActivate();
        EXPECT_TRUE(alerta.alerta1->wordWrap());
        EXPECT_TRUE(inteira(alerta.alerta1));
        EXPECT_GE(alerta.alerta2->y(), alerta.alerta1->geometry().bottom());
        EXPECT_TRUE(alerta.painel->geometry().contains(alerta.alerta2->geometry()));
        EXPECT_GT(alerta.btcancela->y(), alerta.painel->geometry().bottom());
        EXPECT_TRUE(alerta.rect().contains(alerta.btcancela->geometry()));
        // The form grows by exactly what the first line gained over one line's height: a label 30
        // px taller than kLineHeight makes a form 30 px taller.
        EXPECT_EQ(alerta.height(), Tfrmalerta::kDesignHeight + alerta.alerta1->height() - Tfrmalerta::kLineHeight);
        // The wide layout's 20 px lines need two of them: the box grows.
        if (tela > Tfrmalerta::kSmallScreenWidth) {
            EXPECT_GT(alerta.height(), Tfrmalerta::kDesignHeight);
        }
        // Shown again with a short text, it is back to its design.
        alerta.alerta1->setText(QStringLiteral("Confirma ?"));
        // The same form again, so whatever the long text changed (wrapping, height, the second
        // line's position) has to be undone and not just left at its last value.
        alerta.FormActivate();
        EXPECT_FALSE(alerta.alerta1->wordWrap());
        EXPECT_EQ(alerta.height(), Tfrmalerta::kDesignHeight);
        EXPECT_EQ(alerta.alerta2->y(), 20 + Tfrmalerta::kLineSpacing);
    }
    QRect linha, lista;
    bool cabe = false;
    DialogResponderScope scope([&](DialogRequest& r) {
        auto* l = r.dialog->findChild<QLabel*>("alerta2");
        cabe = inteira(l);
        linha = l->geometry();
        lista = r.dialog->findChild<QPlainTextEdit*>("obs")->geometry();
        QTest::keyClick(r.dialog, Qt::Key_Escape);
    });
    // Here the long text is the second line, and its geometry is taken inside the callback, while
    // the dialog exists.
    MostraAlerta2(QStringLiteral("A NFe não foi transmitida !"), rejeicao, QStringList{"detalhe"}, 0);
    EXPECT_TRUE(cabe);
    EXPECT_GT(lista.top(), linha.bottom());
}

TEST(Alerts, TimedAlertCountsDownOnItsOkButton)
{
    Tfrmalertatef form;
    form.setTexto("Pagamento Realizado");
    form.tipo = 1;
    form.fTempoEspera = 5000;
    // Showing the form starts the timer and writes the first caption, so the kind and the wait are
    // set before: 5000 ms reads as 5.
    form.show();
    EXPECT_EQ(form.btok->text(), "OK (5)");
    EXPECT_TRUE(form.tEspera->isActive());

    // Moves the deadline instead of waiting two real seconds. If the remaining time has slipped to
    // 2999 ms when the handler looks, the caption must still read 3, which truncation would make
    // 2.
    form.fFinalEspera = QDeadlineTimer(3000);
    form.tEsperaTimer();
    EXPECT_EQ(form.btok->text(), "OK (3)");
    EXPECT_TRUE(form.isVisible());

    // A deadline already past: this one tick writes the zero, hides the form and accepts it.
    form.fFinalEspera = QDeadlineTimer(0);
    form.tEsperaTimer();
    EXPECT_EQ(form.btok->text(), "OK (0)");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(Alerts, TimedAlertClosesByItselfOrWaitsForAKey)
{
    // With a wait: nobody touches it, it counts the time down on its button
    // and closes by itself (the bound only keeps a broken countdown from
    // hanging the run: ten times the wait).
    {
        QString countdown;
        DialogResponderScope scope([&](DialogRequest& r) {
            countdown = r.dialog->findChild<QPushButton*>("btok")->text();
            // Polling runs the event loop, so the dialog's own timer can tick while the callback
            // is still waiting.
            QTRY_VERIFY_WITH_TIMEOUT(!r.dialog->isVisible(), 10000);
        });
        MostraAlertaTEF("COBRANÇA EXPIRADA!, Reinicie o pagamento!", 1, 1000);
        EXPECT_EQ(countdown, "OK (1)") << "shown with its time, not closed at once";
        EXPECT_EQ(scope.names(), QStringList{"Tfrmalertatef"});
    }
    // Without one it is still open after a while, and ENTER closes it.
    {
        bool openAfterWait = false;
        QString okCaption;
        DialogResponderScope scope([&](DialogRequest& r) {
            // Runs events for 300 ms, giving a countdown started by mistake the chance to show
            // itself or close the dialog.
            QTest::qWait(300);
            openAfterWait = r.dialog->isVisible();
            okCaption = r.dialog->findChild<QPushButton*>("btok")->text();
            QTest::keyClick(r.dialog, Qt::Key_Return);
        });
        MostraAlertaTEF("Nenhum TxID para ser consultado", 1, 0);
        EXPECT_TRUE(openAfterWait);
        EXPECT_EQ(okCaption, "ENTER - OK");
    }
}

TEST(Alerts, TimedAlertGrowsOneLinePerCarriageReturn)
{
    Tfrmalertatef one;
    one.setTexto("uma linha");
    Tfrmalertatef three;
    three.setTexto("linha 1\rlinha 2\rlinha 3");
    // Three lines hold two carriage returns, so with an H box of 15 px both label and form must be
    // 30 px taller than with one line.
    const int line = QFontMetrics(three.alerta1->font()).boundingRect("H").height();
    EXPECT_EQ(three.alerta1->height(), one.alerta1->height() + 2 * line);
    EXPECT_EQ(three.height(), one.height() + 2 * line);
    EXPECT_EQ(three.alerta1->text(), "linha 1\nlinha 2\nlinha 3");
}

TEST(Alerts, ModalDialogWithoutResponderRefusesToHangAHeadlessRun)
{
    // No responder scope is alive, so nobody could ever close this dialog; the call has to throw
    // instead of waiting.
    EXPECT_THROW(MostraAlerta("x !", 0), std::logic_error);
}

// A question asked from a form shown over the main window (the touch
// screen's full-screen list) stands over that form, never behind it; with
// no form open it belongs to the main window.
TEST(Alerts, AQuestionStandsOverTheFormThatAsksIt)
{
    QDialog principal;
    principal.show();
    ModalDialogs::setMainWindow(&principal);
    QDialog lista;
    QWindow* dono = nullptr;
    QWindow* donoDoAviso = nullptr;
    // Entered twice, one call inside the other: first for `lista`, whose branch asks the question,
    // then for that question, whose owner is noted before it is rejected.
    DialogResponderScope scope([&](DialogRequest& r) {
        if (r.dialog == &lista) {
            MostraAlerta(QStringLiteral("Apagar o item ?"), 1);
        } else if (r.dialog) {
            dono = r.dialog->windowHandle() ? r.dialog->windowHandle()->transientParent() : nullptr;
            r.dialog->reject();
        }
    });
    ModalDialogs::exec(lista, {});
    // Without this, two null handles would compare equal on the next line and the test would pass
    // without proving anything.
    ASSERT_NE(lista.windowHandle(), nullptr);
    EXPECT_EQ(dono, lista.windowHandle());
    EXPECT_EQ(ModalDialogs::owner(), &principal);
    {
        // A responder of its own for the notice, now that `lista` is done and the main window is
        // the owner again.
        DialogResponderScope direto([&](DialogRequest& r) {
            donoDoAviso = r.dialog->windowHandle() ? r.dialog->windowHandle()->transientParent() : nullptr;
        });
        MostraAlerta(QStringLiteral("Venda gravada"), 0);
    }
    EXPECT_EQ(donoDoAviso, principal.windowHandle());
    // `principal` is a local of this test, so the pointer held by ModalDialogs must be cleared
    // before it is destroyed.
    ModalDialogs::setMainWindow(nullptr);
}
