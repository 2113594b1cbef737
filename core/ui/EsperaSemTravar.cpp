/*
 * Runs the work on a second thread while a local event loop spins on the caller's, then rethrows
 * there whatever the work threw.
 */
#include "core/ui/EsperaSemTravar.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMetaObject>

#include <exception>
#include <thread>

void EsperaSemTravar(const std::function<void()>& trabalho)
{
    std::exception_ptr erro;
    QEventLoop espera;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    std::thread t([&] {
        try {
            trabalho();
        } catch (...) {
            erro = std::current_exception();
        }
        // Queued: reaches the loop even when it has not started yet.
        QMetaObject::invokeMethod(&espera, &QEventLoop::quit, Qt::QueuedConnection);
    });
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    // After the join the worker is done with `erro` and `espera`, both locals it uses by
    // reference.
    t.join();
    QGuiApplication::restoreOverrideCursor();
    if (erro)
        std::rethrow_exception(erro);
}
