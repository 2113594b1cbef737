/*
 * Shows the help text in an editor and writes it back when the dialog is left. Each showing runs
 * FormActivate, which loads the file and clears salvo_. The button, and ESC typed in the editor,
 * go through btvoltarClick, which saves and accepts; closeEvent saves only while salvo_ is still
 * false.
 */
#include "core/ui/uajuda.h"

#include "core/EInOutError.h"
#include "core/ui/ModalDialogs.h"
#include "core/ProgramFolder.h"
#include "core/RtfText.h"
#include "core/ui/kit/Widgets.h"

#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>

Tfrmajuda::Tfrmajuda(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmajuda"));
    setWindowTitle(QStringLiteral("Ajuda"));
    resize(900, 640);

    QLabel* titulo = ui::label(this, QStringLiteral("AJUDA OPERACIONAL"));
    titulo->setFont(ui::pixelFont(20, true));
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setGeometry(10, 10, 880, 30);

    obs = new QPlainTextEdit(this);
    obs->setObjectName(QStringLiteral("obs"));
    obs->setGeometry(10, 50, 880, 520);
    // The editor holds the focus and sees the keys first, so ESC has to be caught on its way
    // there.
    obs->installEventFilter(this);

    btvoltar = ui::keyButton(this, "btvoltar", QStringLiteral("ESC"), QStringLiteral("Voltar"), ui::Focus::Taken);
    btvoltar->setGeometry(740, 585, 150, 42);
    connect(btvoltar, &QPushButton::clicked, this, &Tfrmajuda::btvoltarClick);
}

QString Tfrmajuda::arquivo() { return ProgramFolder::file(QStringLiteral("ajuda.rtf")); }

void Tfrmajuda::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    FormActivate();
    QDialog::showEvent(event);
}

void Tfrmajuda::FormActivate()
{
    salvo_ = false;
    QFile file(arquivo());
    // With no file yet the editor simply starts empty, and the first save creates it.
    if (file.open(QIODevice::ReadOnly))
        obs->setPlainText(RtfText::toPlain(file.readAll()));
    obs->setFocus();
}

bool Tfrmajuda::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == obs && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Pressing the button, not closing directly, gives ESC the same save and accept as a
        // click.
        btvoltar->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrmajuda::salvar()
{
    // QSaveFile writes to a temporary file and replaces the real one on commit(), so a write that
    // fails midway leaves the previous text whole. salvo_ turns true only after the commit.
    QSaveFile file(arquivo());
    if (!file.open(QIODevice::WriteOnly) || file.write(RtfText::fromPlain(obs->toPlainText())) < 0 || !file.commit())
        throw EInOutError::writing(arquivo(), file.errorString());
    salvo_ = true;
}

void Tfrmajuda::btvoltarClick()
{
    salvar();
    accept();
}

void Tfrmajuda::closeEvent(QCloseEvent* event)
{
    // Closed by the window's box: keep what was typed all the same.
    if (!salvo_)
        salvar();
    QDialog::closeEvent(event);
}
