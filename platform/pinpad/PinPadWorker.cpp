/*
 * Runs device commands one at a time on a worker thread. Enfileirar puts a request in the queue
 * and posts processar to the thread, which runs it and sends the outcome back through avisarFim.
 * Executar builds a blocking call on top of that, and the device methods are thin wrappers around
 * it. The mutex guards the queue, the current request and the discard marks.
 */
#include "platform/pinpad/PinPadWorker.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>

namespace qvpinpad {

PinPadWorker::PinPadWorker(std::unique_ptr<PinPad> aparelho) : aparelho_(std::move(aparelho)), contexto_(new QObject)
{
    ativo_ = aparelho_->IsEnabled();
    Configuracao = aparelho_->Configuracao;
    // The context object has no parent, as moveToThread requires; calls posted to it run on the
    // worker's thread.
    contexto_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, contexto_, &QObject::deleteLater);
    thread_.setObjectName(QStringLiteral("pinpad"));
    thread_.start();
}

PinPadWorker::~PinPadWorker()
{
    // Interrupting first keeps the wait short: interruptible requests still queued are discarded,
    // and the closing task follows them.
    InterromperCargas();
    const Tarefa encerrar = [this](PinPad&) { aparelho_.reset(); };
    if (QCoreApplication::instance()) {
        try {
            Executar(encerrar);
        } catch (const std::exception&) {
            // The device is gone either way.
        }
    } else {
        // Without an application object Executar's event loop cannot be used, so the caller blocks
        // until the device is destroyed.
        QMetaObject::invokeMethod(
            contexto_, [this] { aparelho_.reset(); }, Qt::BlockingQueuedConnection);
    }
    // The thread must have ended before its QThread member is destroyed, hence quit and then wait.
    thread_.quit();
    thread_.wait();
}

void PinPadWorker::Enfileirar(Tarefa tarefa, Fim fim, bool interrompivel)
{
    auto pedido = std::make_shared<Pedido>();
    pedido->tarefa = std::move(tarefa);
    pedido->fim = std::move(fim);
    pedido->interrompivel = interrompivel;
    // The settings are copied now, so changing Configuracao later does not affect requests already
    // queued.
    pedido->configuracao = Configuracao;
    {
        const std::lock_guard trava(mutex_);
        fila_.push_back(std::move(pedido));
    }
    QMetaObject::invokeMethod(
        contexto_, [this] { processar(); }, Qt::QueuedConnection);
}

void PinPadWorker::processar()
{
    std::shared_ptr<Pedido> pedido;
    bool descartado = false;
    {
        const std::lock_guard trava(mutex_);
        // A task waiting on the device runs this thread's event loop: the
        // next one starts when it ends.
        if (corrente_ || fila_.empty())
            return;
        pedido = fila_.front();
        fila_.pop_front();
        corrente_ = pedido;
        descartado = pedido->descartado;
        // Cleared under the same lock that makes the request current: a stop meant for the
        // previous task is forgotten, while one arriving after this point is kept.
        if (aparelho_)
            aparelho_->InterromperCarga = false;
    }
    std::exception_ptr erro;
    if (descartado) {
        erro = std::make_exception_ptr(PinPadInterrompido("Tarefa do pin pad interrompida"));
    } else if (!aparelho_) {
        erro = std::make_exception_ptr(PinPadError("Pin pad encerrado"));
    } else {
        try {
            aparelho_->Configuracao = pedido->configuracao;
            pedido->tarefa(*aparelho_);
        } catch (...) {
            erro = std::current_exception();
        }
    }
    // Updated before the end is reported, so a caller released by Executar already sees the new
    // state.
    if (aparelho_)
        ativo_ = aparelho_->IsEnabled();
    bool mais = false;
    {
        const std::lock_guard trava(mutex_);
        corrente_.reset();
        mais = !fila_.empty();
    }
    avisarFim(pedido->fim, erro);
    // A call that arrived during the task returned without taking anything. If B was queued while
    // A ran, B's call is already spent, and only this new one starts it.
    if (mais)
        QMetaObject::invokeMethod(
            contexto_, [this] { processar(); }, Qt::QueuedConnection);
}

void PinPadWorker::avisarFim(const Fim& fim, std::exception_ptr erro)
{
    // retorno_ is the receiver, so the callback runs in the event loop of the thread that built
    // the worker.
    if (fim)
        QMetaObject::invokeMethod(
            &retorno_, [fim, erro] { fim(erro); }, Qt::QueuedConnection);
}

void PinPadWorker::Executar(const Tarefa& tarefa)
{
    struct Espera {
        bool feita = false;
        std::exception_ptr erro;
        QPointer<QEventLoop> laco;
    };
    // Shared with the callback, which marks the end here; the QPointer turns null if the loop is
    // destroyed first.
    const auto espera = std::make_shared<Espera>();
    QEventLoop laco;
    espera->laco = &laco;
    Enfileirar(tarefa, [espera](std::exception_ptr erro) {
        espera->feita = true;
        espera->erro = std::move(erro);
        if (espera->laco)
            espera->laco->quit();
    });
    if (!espera->feita)
        laco.exec();
    // A loop ended by the program's exit returns at once: the task is still
    // awaited.
    while (!espera->feita)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (espera->erro)
        std::rethrow_exception(espera->erro);
}

void PinPadWorker::InterromperCargas()
{
    const std::lock_guard trava(mutex_);
    // Requests are only marked, not removed, so each still reaches processar in its turn and has
    // its end reported.
    for (const std::shared_ptr<Pedido>& p : fila_)
        if (p->interrompivel)
            p->descartado = true;
    if (corrente_ && corrente_->interrompivel && aparelho_)
        aparelho_->InterromperCarga = true;
}

void PinPadWorker::Aguardar()
{
    // An empty task goes last in the queue, so its end means the earlier ones have ended.
    Executar([](PinPad&) {});
}

void PinPadWorker::SetEnabled(bool ativo)
{
    Executar([ativo](PinPad& p) { p.SetEnabled(ativo); });
}

PinPadCapacidades PinPadWorker::GetPinPadCapabilities()
{
    PinPadCapacidades c;
    Executar([&c](PinPad& p) { c = p.GetPinPadCapabilities(); });
    return c;
}

QStringList PinPadWorker::LMF()
{
    QStringList nomes;
    Executar([&nomes](PinPad& p) { nomes = p.LMF(); });
    return nomes;
}

void PinPadWorker::LoadMedia(const QString& nome, const QByteArray& dados, TipoMidia tipo)
{
    // Capturing by reference is sound because Executar does not return before the task has ended.
    Executar([&](PinPad& p) { p.LoadMedia(nome, dados, tipo); });
}

void PinPadWorker::DMF(const QStringList& nomes)
{
    Executar([&nomes](PinPad& p) { p.DMF(nomes); });
}

void PinPadWorker::DSI(const QString& nome)
{
    Executar([&nome](PinPad& p) { p.DSI(nome); });
}

} // namespace qvpinpad
