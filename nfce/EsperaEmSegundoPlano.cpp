/*
 * Starts a thread for the work and spins a local event loop until it has finished, with an
 * application-wide filter discarding input meanwhile. The exception, if one was raised, crosses
 * back through a shared pointer.
 */
#include "nfce/EsperaEmSegundoPlano.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>

#include <exception>
#include <memory>

namespace {

// Drops the operator's input while installed on the application.
class EntradaDescartada : public QObject {
protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        switch (evento->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: return true;
        default: return QObject::eventFilter(objeto, evento);
        }
    }
};

} // namespace

void EsperarEmSegundoPlano(const std::function<void()>& trabalho)
{
    // Written by the worker and read here only after wait(), so it needs no lock.
    std::exception_ptr falha;
    std::unique_ptr<QThread> linha(QThread::create([&trabalho, &falha] {
        try {
            trabalho();
        } catch (...) {
            falha = std::current_exception();
        }
    }));
    QEventLoop espera;
    // Queued, so that quit() runs in the waiting thread. If the work ends just before exec(), the
    // call is still pending and ends the loop at once.
    QObject::connect(linha.get(), &QThread::finished, &espera, &QEventLoop::quit, Qt::QueuedConnection);
    EntradaDescartada descarte;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(&descarte);
    linha->start();
    if (!linha->isFinished())
        espera.exec();
    // finished is emitted while the thread is still winding down; destroying a running QThread
    // would abort the program.
    linha->wait();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(&descarte);
    if (falha)
        std::rethrow_exception(falha);
}
