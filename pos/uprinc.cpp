#include "pos/uprinc.h"

#include "core/FileRoutines.h"
#include "core/ui/BackupAoEncerrar.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>

namespace {
QPointer<Tfrmprinc> instance;
} // namespace

Tfrmprinc::Tfrmprinc(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmprinc"));
    setWindowTitle(QStringLiteral("Quorvel"));
    resize(kDesignWidth, kDesignHeight);
    tela = this;
    // The sales screen proper comes later; until then the window shows who it is.
    statusBar()->addWidget(new QLabel(QStringLiteral("Quorvel ") + VersaoDoPrograma(), this));
    status_cliente = new QLabel(this);
    status_cliente->setObjectName(QStringLiteral("status_cliente"));
    edttotal = new QLineEdit(this);
    edttotal->setObjectName(QStringLiteral("edttotal"));
    edttotal->setReadOnly(true);
    edttotal->setAlignment(Qt::AlignRight);
}

void Tfrmprinc::FormClose() { BackupAoEncerrar(); }

void Tfrmprinc::closeEvent(QCloseEvent* event)
{
    FormClose();
    QMainWindow::closeEvent(event);
}

void Tfrmprinc::ShowText(const QString& component, const QString& text, TextColor color)
{
    QWidget* w = findChild<QWidget*>(component);
    if (!w)
        return;
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    if (color != TextColor::Unchanged)
        w->setStyleSheet(color == TextColor::Navy ? QStringLiteral("color: navy") : QStringLiteral("color: red"));
}

void Tfrmprinc::ShowComponent(const QString& component, bool visible)
{
    if (QWidget* w = findChild<QWidget*>(component))
        w->setVisible(visible);
}

void Tfrmprinc::ShowGlyph(const QString& button, const QString& image)
{
    // The pictures come with the buttons of the sales screen; until then the
    // button's name of the picture is all there is to keep.
    if (QWidget* w = findChild<QWidget*>(button))
        w->setProperty("glyph", image);
}

Tfrmprinc* frmprinc() { return instance.data(); }

void setFrmprinc(Tfrmprinc* form)
{
    instance = form;
    SetTerminalState(form);
}
