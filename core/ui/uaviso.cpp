/*
 * Builds and drives a frameless notice that reports long work. mostrar() shows and paints it
 * before returning, so the caller can start blocking work at once. Showing passes through
 * FormActivate(), which starts a 100 ms timer only for tipo_execucao 2; its tick runs
 * executarScriptBD if the script file exists and then closes the notice either way. Closing
 * deletes the object, so its pointer must not be used after that.
 */
#include "core/ui/uaviso.h"

#include "core/ui/AlertStyle.h"
#include "core/ui/ModalDialogs.h"
#include "core/ProgramFolder.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QTimer>

namespace {
// A QPointer turns null when its notice is deleted, so nothing has to reset it; a newer notice
// takes the place of an older one.
QPointer<Tfrmaviso> current;
} // namespace

Tfrmaviso::Tfrmaviso(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmaviso"));
    setWindowTitle(QStringLiteral("A  T  E  N  Ç  Ã  O"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(760, 210);

    fundo = AlertStyle::background(this);
    AlertStyle::panel(this, QStringLiteral("painel"), QRect(15, 12, 730, 186));
    Aviso = AlertStyle::line(this, QStringLiteral("Aviso"), QRect(25, 30, 710, 40));
    avisar = AlertStyle::line(this, QStringLiteral("avisar"), QRect(25, 90, 710, 38));
    avisar1 = AlertStyle::line(this, QStringLiteral("avisar1"), QRect(25, 140, 710, 38));
    Aviso->setText(QString());

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setSingleShot(false);
    connect(Timer, &QTimer::timeout, this, &Tfrmaviso::TimerTimer);

    current = this;
}

Tfrmaviso::~Tfrmaviso() = default;

Tfrmaviso* Tfrmaviso::instancia() { return current.data(); }

void Tfrmaviso::mostrar()
{
    show();
    repaint();
    QCoreApplication::processEvents();
}

void Tfrmaviso::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    FormActivate();
    QDialog::showEvent(event);
}

void Tfrmaviso::FormActivate()
{
    fundo->setGeometry(rect());
    repaint();
    if (tipo_execucao == 2) {
        Timer->setInterval(100);
        Timer->start();
    } else {
        Timer->stop();
    }
}

void Tfrmaviso::TimerTimer()
{
    // The timer repeats, so it is stopped before processEvents() and the script can let another
    // tick in.
    Timer->stop();
    if (tipo_execucao == 2 && QFile::exists(ProgramFolder::file(QStringLiteral("script_bd.txt")))) {
        Aviso->setText(QStringLiteral("Executando o SCRIPT do BD..."));
        avisar->setText(QStringLiteral("Carregando o arquivo."));
        avisar1->setText(QStringLiteral("AGUARDE..."));
        repaint();
        QCoreApplication::processEvents();
        if (executarScriptBD)
            executarScriptBD();
    }
    close();
}
