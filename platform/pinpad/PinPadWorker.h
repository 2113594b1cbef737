#pragma once
// The pin pad on a thread of its own, so that loading a picture (a minute
// and more for a photograph at the standard's 19,200 bit/s) never holds the
// window: every command runs on that thread, one after the other. The
// PinPad calls wait for their command with the event loop running, as any
// wait on a device does; a task queued with Enfileirar does not wait, and
// its end is reported on the thread that queued it. The device is made by
// the caller and then used, and destroyed, on the worker's thread only.
#include "platform/pinpad/PinPad.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace qvpinpad {

class PinPadWorker final : public PinPad {
public:
    explicit PinPadWorker(std::unique_ptr<PinPad> aparelho);
    // Stops a load under way, lets the tasks queued end and destroys the
    // device on its thread (which closes its session).
    ~PinPadWorker() override;
    PinPadWorker(const PinPadWorker&) = delete;
    PinPadWorker& operator=(const PinPadWorker&) = delete;

    // A command or a series of them, given the device set to this object's
    // Configuracao as it was when the task was queued.
    using Tarefa = std::function<void(PinPad&)>;
    // Told, on the thread that queued the task, how it ended: its error, or
    // null.
    using Fim = std::function<void(std::exception_ptr erro)>;

    // Queues a task after those queued before. One that may be interrupted
    // gives way to InterromperCargas.
    void Enfileirar(Tarefa tarefa, Fim fim = {}, bool interrompivel = false);
    // Queues a task and waits for its end, the event loop running; rethrows
    // its error.
    void Executar(const Tarefa& tarefa);
    // The tasks that may be interrupted give way: those still queued end
    // with PinPadInterrompido without running, and the one running stops
    // before the next piece of its media load.
    void InterromperCargas();
    // Waits, the event loop running, for the end of every task queued so far.
    void Aguardar();

    // The device's state after the last task.
    bool IsEnabled() const override { return ativo_; }
    void SetEnabled(bool ativo) override;
    PinPadCapacidades GetPinPadCapabilities() override;
    QStringList LMF() override;
    void LoadMedia(const QString& nome, const QByteArray& dados, TipoMidia tipo) override;
    void DMF(const QStringList& nomes) override;
    void DSI(const QString& nome) override;

private:
    struct Pedido {
        Tarefa tarefa;
        Fim fim;
        bool interrompivel = false;
        PinPadConfiguracao configuracao;
        bool descartado = false;
    };
    // On the worker's thread: the first task of the queue, unless one is
    // running (a command's wait runs that thread's event loop).
    void processar();
    void avisarFim(const Fim& fim, std::exception_ptr erro);

    std::unique_ptr<PinPad> aparelho_;
    QThread thread_;
    QObject* contexto_; // lives on thread_ (deleted there when it ends)
    QObject retorno_; // lives on the thread that made this object
    std::mutex mutex_;
    std::deque<std::shared_ptr<Pedido>> fila_;
    std::shared_ptr<Pedido> corrente_;
    std::atomic<bool> ativo_{false};
};

} // namespace qvpinpad
