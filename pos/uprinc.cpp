#include "pos/uprinc.h"

#include "core/ui/BackupAoEncerrar.h"
#include "core/FileRoutines.h"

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

Tfrmprinc* frmprinc() { return instance.data(); }

void setFrmprinc(Tfrmprinc* form) { instance = form; }
