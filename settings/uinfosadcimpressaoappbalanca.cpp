/*
 * Lets the operator edit one text file in a modest dialog. Each showing loads the file into the
 * memo, typing is turned to upper case on the spot, and the button writes the whole memo back.
 * Loading and saving go through the same folder and file name, so what was saved is what the next
 * showing reads. The dialog is accepted only after a successful write.
 */
#include "settings/uinfosadcimpressaoappbalanca.h"

#include "core/LanFiles.h"
#include "core/LanSettings.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/kit/Widgets.h"
#include "platform/sound/Sound.h"
#include "settings/SettingsPage.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrminfosadcimpressaoappbalanca::Tfrminfosadcimpressaoappbalanca(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frminfosadcimpressaoappbalanca"));
    setWindowTitle(QString::fromUtf8("Infos Adicionais impressão "));
    resize(560, 360);
    auto* v = new QVBoxLayout(this);
    memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Upper case as typed.
    connect(memo, &QPlainTextEdit::textChanged, this, [this] {
        // Text that is already upper case returns here, so the memo is rewritten only when a lower
        // case letter came in.
        const QString t = memo->toPlainText();
        if (t == t.toUpper())
            return;
        QTextCursor c = memo->textCursor();
        const int pos = c.position();
        // setPlainText emits textChanged and puts the cursor at the start. The blocker keeps this
        // handler from being entered again, and the saved position puts the cursor back where the
        // operator was typing.
        QSignalBlocker bloqueio(memo);
        memo->setPlainText(t.toUpper());
        c = memo->textCursor();
        c.setPosition(pos);
        memo->setTextCursor(c);
    });
    v->addWidget(memo, 1);
    // The editor's one button, in the focus chain: ENTER on it saves (the
    // memo itself takes ENTER as a new line).
    btsalvar = ui::button(this, "btsalvar", QStringLiteral("Salvar"), ui::Focus::Taken, 34);
    btsalvar->setAutoDefault(true);
    v->addWidget(btsalvar, 0, Qt::AlignRight);
    connect(btsalvar, &QPushButton::clicked, this, [this] {
        if (Salvar())
            accept();
    });
}

QString Tfrminfosadcimpressaoappbalanca::Pasta() { return PastaDados(); }

void Tfrminfosadcimpressaoappbalanca::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Carregar();
}

void Tfrminfosadcimpressaoappbalanca::Carregar() { memo->setPlainText(LeTextoServidor(Pasta(), kArquivo)); }

bool Tfrminfosadcimpressaoappbalanca::Salvar()
{
    bool gravado = false;
    // Two results count: ExecutarGravacao returning false ends the save without the message below,
    // while gravado carries the outcome of the write itself.
    if (!ExecutarGravacao([&] { gravado = GravaTextoServidor(memo->toPlainText(), Pasta(), kArquivo); }))
        return false;
    // A file that could not be written is told; the editor stays open with the text.
    if (!gravado) {
        currentSound().beep();
        MostraAlerta(QString::fromUtf8("Não foi possível gravar o arquivo ") + kArquivo + QStringLiteral(" !"), 0);
    }
    return gravado;
}
