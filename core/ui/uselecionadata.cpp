/*
 * Asks for one date, with edtdata as the single holder of the answer. Each showing runs
 * FormActivate, which fills the edit if needed and moves the calendar to it; after that a click on
 * the calendar writes to the edit. btokClick checks the edit and closes only for today or later,
 * while btcancelaClick overwrites it with a fixed date.
 */
#include "core/ui/uselecionadata.h"

#include "core/ui/AlertStyle.h"
#include "core/ui/Alerts.h"
#include "core/Clock.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "core/DateRoutines.h"
#include "platform/sound/Sound.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Tfrmselecionadata::Tfrmselecionadata(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmselecionadata"));
    setWindowTitle(QStringLiteral("Seleção de data"));
    setFixedSize(420, 390);

    fundo = AlertStyle::background(this);

    calendario = new QCalendarWidget(this);
    calendario->setObjectName(QStringLiteral("calendario"));
    calendario->setGeometry(20, 20, 380, 220);
    calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);

    edtdata = ui::dateField(this, "edtdata", ui::Access::Typed, 140);
    edtdata->setGeometry(20, 252, 140, 30);

    rodape = ui::label(this, QString(), "rodape");
    rodape->setGeometry(20, 290, 380, 30);
    rodape->setWordWrap(true);

    btok = ui::keyButton(this, "btok", QStringLiteral("ENTER"), QStringLiteral("Ok"), ui::Focus::Taken);
    btok->setGeometry(100, 335, 145, 40);
    btcancela = ui::keyButton(this, "btcancela", QStringLiteral("ESC"), QStringLiteral("Voltar"), ui::Focus::Taken);
    btcancela->setGeometry(255, 335, 145, 40);

    EditKeys::install(edtdata, btcancela);
    connect(calendario, &QCalendarWidget::clicked, this, &Tfrmselecionadata::calendarioClick);
    connect(calendario, &QCalendarWidget::activated, this, &Tfrmselecionadata::btokClick); // Enter, double click
    connect(btok, &QPushButton::clicked, this, &Tfrmselecionadata::btokClick);
    connect(btcancela, &QPushButton::clicked, this, &Tfrmselecionadata::btcancelaClick);
}

void Tfrmselecionadata::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    FormActivate();
    QDialog::showEvent(event);
}

// Runs at each showing: a valid date already in the edit is kept, and anything else becomes today.
// The calendar is set last because it reads the edit.
void Tfrmselecionadata::FormActivate()
{
    fundo->setGeometry(rect());
    if (!DataValida(edtdata->text()))
        edtdata->setText(FormataDataCurta(Clock::today()));
    calendario->setSelectedDate(TextoParaData(edtdata->text()));
}

void Tfrmselecionadata::calendarioClick() { edtdata->setText(FormataDataCurta(calendario->selectedDate())); }

// A valid typed date wins over the day marked on the calendar, which serves only when the text is
// not a date.
void Tfrmselecionadata::btokClick()
{
    if (!DataValida(edtdata->text()))
        edtdata->setText(FormataDataCurta(calendario->selectedDate()));
    // Today itself passes, as only earlier days are refused. The return keeps the dialog open for
    // another try.
    if (TextoParaData(edtdata->text()) < Clock::today()) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Data inválida para a operação !"), 0);
        return;
    }
    accept();
}

void Tfrmselecionadata::btcancelaClick()
{
    // Written before the dialog closes, so the caller never reads the abandoned date as a choice.
    edtdata->setText(QStringLiteral("01/01/1800"));
    reject();
}
