/*
 * Drives the single-date and period pickers the way an operator would, with the clock held at 15
 * March 2024. Where a picker runs modally, a DialogResponderScope must exist before the call: its
 * lambda receives the dialog, types, clicks or presses keys in it, and the picking function then
 * returns to the test, which checks the result. Other tests build a form directly and call its
 * handlers without a modal loop. The scope also records which dialogs appeared, in order, so an
 * unexpected alert fails the test.
 */
#include "core/Clock.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/SelectionDialogs.h"
#include "core/ui/uselecaodatas.h"
#include "core/ui/uselecionadata.h"
#include "platform/sound/RecordingSound.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
const QDate kToday(2024, 3, 15);
} // namespace

// Each case runs SelecionaData once. The limit is the fixed today: 15/03/2024 and 20/03/2024 pass,
// 14/03/2024 raises the alert. Cancelling returns 01/01/1800 in place of an invalid date, so
// callers have to compare with that value.
TEST(DatePickers, SingleDateRefusesThePastAndCancelsTo1800)
{
    ClockOverride clock(kToday);
    RecordingSound sound;
    struct Case {
        const char* name;
        QString typed; // empty: leave the initial date
        bool cancel;
        QDate expected;
        bool refused;
    };
    const Case cases[] = {
        {"today is accepted", "", false, kToday, false},
        {"a later day is accepted", "20/03/2024", false, QDate(2024, 3, 20), false},
        {"yesterday is refused, then cancelled", "14/03/2024", false, QDate(1800, 1, 1), true},
        {"cancelled", "", true, QDate(1800, 1, 1), false},
        {"31 February is no date: today", "31/02/2025", false, QDate(2024, 3, 15), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sound.clear();
        QString footer;
        // The alert opens while the click on btok is still being handled, so this lambda is
        // entered a second time from inside its own first call. The alert must be told apart by
        // name before the cast to the picker's type.
        DialogResponderScope scope([&](DialogRequest& r) {
            if (r.name == "Tfrmalerta") {
                QTest::keyClick(r.dialog, Qt::Key_Return);
                return;
            }
            auto* f = qobject_cast<Tfrmselecionadata*>(r.dialog);
            footer = f->rodape->text();
            if (c.cancel) {
                QTest::keyClick(f->edtdata, Qt::Key_Escape);
                return;
            }
            if (!c.typed.isEmpty()) {
                f->edtdata->setText(c.typed);
                if (c.typed == "31/02/2025") { // what the caller receives when the edit holds no date
                    // Hiding the form goes through neither button, so the impossible date is still
                    // in the edit when the modal call ends.
                    f->hide();
                    return;
                }
            }
            QTest::mouseClick(f->btok, Qt::LeftButton);
            // The click returns after the alert has been answered. A form that is still visible
            // was therefore refused, and without this cancel the modal call would not end.
            if (f->isVisible()) // refused: the operator gives up
                QTest::mouseClick(f->btcancela, Qt::LeftButton);
        });
        EXPECT_EQ(SelecionaData("Data de entrega", kToday), c.expected);
        EXPECT_EQ(footer, "Data de entrega");
        if (c.refused) {
            // An assertion that stops the test, because the next line indexes the second dialog
            // seen.
            ASSERT_EQ(scope.names(), (QStringList{"Tfrmselecionadata", "Tfrmalerta"}));
            EXPECT_EQ(scope.seen()[1].texts.first(), "Data inválida para a operação !");
            EXPECT_EQ(sound.played(), std::vector<std::string>{"beep"});
        } else {
            EXPECT_EQ(scope.names(), QStringList{"Tfrmselecionadata"});
        }
    }
}

TEST(DatePickers, SingleDateCalendarFillsTheEdit)
{
    ClockOverride clock(kToday);
    Tfrmselecionadata form;
    form.edtdata->setText("99/99/9999");
    form.show();
    EXPECT_EQ(form.edtdata->text(), "15/03/2024"); // no date: today
    form.calendario->setSelectedDate(QDate(2024, 4, 2));
    // Selecting a date from code doesn't emit the calendar's clicked signal, so the handler is
    // called by hand.
    form.calendarioClick();
    EXPECT_EQ(form.edtdata->text(), "02/04/2024");
    form.btokClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(DatePickers, PeriodComesFromTheCalendarOrIsUndefined)
{
    ClockOverride clock(kToday);
    struct Case {
        const char* name;
        bool cancel;
        bool definido;
        QDate first;
        QDate last;
    };
    const Case cases[] = {
        {"range chosen with shift-click", false, true, QDate(2024, 3, 4), QDate(2024, 3, 20)},
        {"cancelled", true, false, QDate(), QDate()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString dti;
        QString dtf;
        DialogResponderScope scope([&](DialogRequest& r) {
            auto* f = qobject_cast<Tfrmselecaodatas*>(r.dialog);
            EXPECT_EQ(f->calendario->selectionStart(), kToday);
            EXPECT_EQ(f->calendario->selectionEnd(), kToday);
            // The range is given backwards, 20 March before 4 March, as a shift-click on an
            // earlier day would; the edits must still show the earlier date first.
            f->calendario->setSelection(QDate(2024, 3, 20), QDate(2024, 3, 4));
            f->calendarioClick();
            EXPECT_EQ(f->edtdti->text(), "04/03/2024");
            EXPECT_EQ(f->edtdtf->text(), "20/03/2024");
            // The accepted period must still start on 04/03/2024, the calendar's date, and not in
            // 2020.
            f->edtdti->setText("01/01/2020"); // a typed date does not decide
            if (c.cancel)
                QTest::keyClick(f->edtdtf, Qt::Key_Escape);
            else
                QTest::mouseClick(f->btok, Qt::LeftButton);
            dti = f->edtdti->text();
            dtf = f->edtdtf->text();
        });
        TSelecaoPeriodo periodo;
        SelecionarPeriodo(periodo);
        EXPECT_EQ(periodo.definido, c.definido);
        EXPECT_EQ(periodo.inicial, c.first);
        EXPECT_EQ(periodo.final, c.last);
        if (c.cancel) {
            // After a cancel the edits may still hold the blanks and slashes of their input mask,
            // so these are stripped before testing for empty.
            EXPECT_EQ(dti.remove(' ').remove('/'), "");
            EXPECT_EQ(dtf.remove(' ').remove('/'), "");
        }
    }
}

TEST(DatePickers, PeriodEditsLeftInvalidTakeTheMonthsBounds)
{
    ClockOverride clock(kToday);
    Tfrmselecaodatas form;
    form.show();
    // Focus moves between the edits need an active window, and the correction happens as an edit
    // loses focus.
    QApplication::setActiveWindow(&form);
    form.edtdti->setFocus();
    // The initial edit falls back to the first day of the current month, 01/03/2024, not to the
    // end of February; the final edit falls back to the last day, 31/03/2024.
    form.edtdti->setText("31/02/2024");
    form.edtdtf->setFocus();
    EXPECT_EQ(form.edtdti->text(), "01/03/2024");
    form.edtdtf->setText("");
    form.edtdti->setFocus();
    EXPECT_EQ(form.edtdtf->text(), "31/03/2024");

    // Ranges are capped at 20000 days.
    form.calendario->setSelection(QDate(1950, 1, 1), QDate(2024, 1, 1));
    // The requested range spans 27028 days. A cap of 20000 days counts both ends, so start and end
    // lie 19999 days apart.
    EXPECT_EQ(form.calendario->selectionStart().daysTo(form.calendario->selectionEnd()), 19999);
}

TEST(DatePickers, PickersOfLaterScreensAreScriptedToo)
{
    // These dialogs are answered through r.answer alone, without touching r.dialog. The answer's
    // type has to suit the caller: a text for the line, a bool for the printer.
    DialogResponderScope scope([](DialogRequest& r) {
        if (r.name == "Tfrmbuscalinhas")
            r.answer = QStringLiteral("BEBIDAS");
        else if (r.name == "Tfrmimpressoras")
            r.answer = true;
    });
    QString linha;
    BuscarLinha(linha);
    EXPECT_EQ(linha, "BEBIDAS");
    EXPECT_TRUE(SelecionaImpressora());
}
