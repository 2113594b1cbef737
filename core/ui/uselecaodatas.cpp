/*
 * Lets the operator choose a span of days on a calendar that highlights it. A click selects one
 * day and a Shift+click stretches the span; RangeCalendar then emits rangeClicked, and the dialog
 * copies both ends into the two date edits. The edits repair an invalid date when they lose focus,
 * but they never feed the calendar. On OK they are filled from the calendar once more, so its span
 * is the result, and definido tells OK from cancel.
 */
#include "core/ui/uselecaodatas.h"

#include "core/Clock.h"
#include "core/DateRoutines.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCharFormat>

RangeCalendar::RangeCalendar(QWidget* parent) : QCalendarWidget(parent)
{
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    connect(this, &QCalendarWidget::clicked, this, &RangeCalendar::dayClicked);
}

void RangeCalendar::setSelection(const QDate& first, const QDate& last)
{
    // The old span must be unpainted while start_ and end_ still hold it. On the first call start_
    // is invalid and there is nothing to clear.
    if (start_.isValid())
        paintRange(start_, end_, false);
    start_ = std::min(first, last);
    end_ = std::max(first, last);
    // The limit counts both end days. With a limit of 7, 1 to 8 March is 7 days apart and is cut
    // to 1 to 7 March.
    if (start_.daysTo(end_) >= kMaxRangeDays)
        end_ = start_.addDays(kMaxRangeDays - 1);
    paintRange(start_, end_, true);
    setSelectedDate(end_);
}

void RangeCalendar::dayClicked(const QDate& day)
{
    // The span grows from its earlier end, not from the last click: 10, then Shift+5, gives 5 to
    // 10, and Shift+12 after that gives 5 to 12.
    if ((QApplication::keyboardModifiers() & Qt::ShiftModifier) && start_.isValid())
        setSelection(start_, day);
    else
        setSelection(day, day);
    emit rangeClicked();
}

void RangeCalendar::paintRange(const QDate& first, const QDate& last, bool on)
{
    // Left empty, the format removes the highlight, so the same loop both paints and clears.
    QTextCharFormat format;
    if (on)
        format.setBackground(palette().highlight().color().lighter(160));
    // Only the months around the range are painted: a range can span decades.
    const QDate from = std::max(first, last.addDays(-400));
    // At most 401 days are visited, counted back from the last one. Clearing gets the same bounds
    // as painting did, so it reaches exactly the days that were painted.
    for (QDate d = from; d <= last; d = d.addDays(1))
        setDateTextFormat(d, format);
}

Tfrmselecaodatas::Tfrmselecaodatas(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmselecaodatas"));
    setWindowTitle(QStringLiteral("Seleção de datas"));
    setFixedSize(420, 380);

    calendario = new RangeCalendar(this);
    calendario->setObjectName(QStringLiteral("calendario"));
    calendario->setGeometry(20, 15, 380, 220);

    ui::label(this, QStringLiteral("Data início"))->setGeometry(20, 245, 150, 20);
    edtdti = ui::dateField(this, "edtdti", ui::Access::Typed, 150);
    edtdti->setGeometry(20, 267, 150, 30);
    ui::label(this, QStringLiteral("Data fim"))->setGeometry(190, 245, 150, 20);
    edtdtf = ui::dateField(this, "edtdtf", ui::Access::Typed, 150);
    edtdtf->setGeometry(190, 267, 150, 30);

    btok = ui::keyButton(this, "btok", QStringLiteral("ENTER"), QStringLiteral("Ok"), ui::Focus::Taken);
    btok->setGeometry(100, 320, 145, 42);
    btcancela = ui::keyButton(this, "btcancela", QStringLiteral("ESC"), QStringLiteral("Voltar"), ui::Focus::Taken);
    btcancela->setGeometry(255, 320, 145, 42);

    for (QLineEdit* e : {edtdti, edtdtf}) {
        EditKeys::install(e, btcancela);
        e->installEventFilter(this);
    }
    connect(calendario, &RangeCalendar::rangeClicked, this, &Tfrmselecaodatas::calendarioClick);
    connect(btok, &QPushButton::clicked, this, &Tfrmselecaodatas::btokClick);
    connect(btcancela, &QPushButton::clicked, this, &Tfrmselecaodatas::btcancelaClick);
}

void Tfrmselecaodatas::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    FormActivate();
    QDialog::showEvent(event);
}

void Tfrmselecaodatas::FormActivate()
{
    const QDate today = Clock::today();
    // Each show starts again from today. setSelection() does not emit rangeClicked, so the date
    // edits are left as they are.
    calendario->setSelection(today, today);
}

bool Tfrmselecaodatas::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed and then passed on, so the edit still does its own focus
    // handling.
    if (event->type() == QEvent::FocusOut) {
        if (watched == edtdti)
            edtdtiExit();
        else if (watched == edtdtf)
            edtdtfExit();
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrmselecaodatas::calendarioClick()
{
    edtdti->setText(FormataDataCurta(calendario->selectionStart()));
    edtdtf->setText(FormataDataCurta(calendario->selectionEnd()));
}

void Tfrmselecaodatas::edtdtiExit()
{
    // An empty edit goes through the same test as a mistyped date.
    if (!DataValida(edtdti->text()))
        edtdti->setText(PrimeiroDiaDoMes());
}

void Tfrmselecaodatas::edtdtfExit()
{
    if (!DataValida(edtdtf->text()))
        edtdtf->setText(UltimoDiaDoMes());
}

void Tfrmselecaodatas::btokClick()
{
    definido = true;
    calendarioClick(); // the calendar, not a typed date, decides
    accept();
}

void Tfrmselecaodatas::btcancelaClick()
{
    definido = false;
    edtdti->clear();
    edtdtf->clear();
    reject();
}
