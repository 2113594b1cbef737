/*
 * Asks for one identifier in upper case and leaves the answer in edtid for the caller. Keys come
 * in through eventFilter while the edit has the focus and through keyPressEvent otherwise, and
 * both hand them to tecla, which accepts or cancels. Since cancelling clears the edit, an empty
 * text afterwards means that nothing was given.
 */
#include "pos/uid.h"

#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/kit/Widgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrmid::Tfrmid(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmid"));
    setWindowTitle(QStringLiteral("Identificação"));
    QFont f = font();
    f.setPointSize(14);
    setFont(f);
    auto* titulo = ui::titleBar(this, QStringLiteral("IDENTIFICAÇÃO"), ui::TitleSize::Normal, "lbtitulo");
    titulo->setAlignment(Qt::AlignCenter);
    lbidentificador = new QLabel(QStringLiteral("Identificador"), this);
    lbidentificador->setObjectName(QStringLiteral("lbidentificador"));
    edtid = new QLineEdit(this);
    edtid->setObjectName(QStringLiteral("edtid"));
    edtid->setMaxLength(40);
    // textEdited fires for the user's typing only, so the setText inside does not call this again,
    // and a text set by the caller keeps its case. setText moves the cursor to the end, hence the
    // saved position: a letter typed in the middle leaves the cursor there.
    connect(edtid, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int cursor = edtid->cursorPosition();
        edtid->setText(t.toUpper());
        edtid->setCursorPosition(cursor);
    });
    btavancar = new QPushButton(QStringLiteral("ENTER - Avançar"), this);
    btavancar->setObjectName(QStringLiteral("btavancar"));
    btavancar->setAutoDefault(false);
    btavancar->setFocusPolicy(Qt::NoFocus);
    connect(btavancar, &QPushButton::clicked, this, &Tfrmid::btavancarClick);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(lbidentificador);
    layout->addWidget(edtid);
    layout->addWidget(btavancar, 0, Qt::AlignRight);
    EditKeys::install(edtid, nullptr); // the focus colours
    edtid->installEventFilter(this); // after EditKeys: Enter and ESC are the form's
    resize(460, 200);
    ModalDialogs::centreOnMainWindow(*this);
}

void Tfrmid::Limitar(int caracteres)
{
    edtid->setMaxLength(caracteres);
    lbidentificador->setText(QStringLiteral("Identificador (até %1 caracteres)").arg(caracteres));
}

void Tfrmid::FormActivate() { edtid->setFocus(); }

void Tfrmid::btavancarClick() { accept(); }

// The edit is cleared before the dialog closes, so a caller that looks only at the text sees no
// leftover proposal.
void Tfrmid::cancelar()
{
    edtid->clear();
    reject();
}

void Tfrmid::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

bool Tfrmid::tecla(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        btavancarClick();
    else if (key == Qt::Key_Escape)
        cancelar();
    else
        return false;
    return true;
}

void Tfrmid::keyPressEvent(QKeyEvent* event)
{
    if (!tecla(event->key()))
        QDialog::keyPressEvent(event);
}

bool Tfrmid::eventFilter(QObject* watched, QEvent* event)
{
    // A key that tecla handled stops here. Passed on, it could reach keyPressEvent of the dialog
    // and be handled a second time.
    if (watched == edtid && event->type() == QEvent::KeyPress && tecla(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}
