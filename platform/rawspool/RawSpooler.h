#pragma once
// Sending a document's bytes, unchanged, to a printer as one job.
//
// A printer name is a CUPS queue, except:
//   - a name beginning "/dev/" is a device written directly (a USB or serial
//     printer with no queue; the user needs write access to it);
//   - a name beginning "file:" is a file written directly ("file:/tmp/x.prn"),
//     replaced by each job.
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace qvrawspool {

enum class EstadoEnvio {
    Enviado,
    ImpressoraNaoEncontrada, // no such queue, device or folder
    Falhou, // the printer exists but the job could not be sent
};

struct ResultadoEnvio {
    EstadoEnvio estado = EstadoEnvio::Enviado;
    QString mensagem; // why, when not sent
    bool ok() const { return estado == EstadoEnvio::Enviado; }
};

class RawSpooler {
public:
    virtual ~RawSpooler() = default;
    // One job named `trabalho` holding `dados` to `impressora`.
    virtual ResultadoEnvio submit(const QString& impressora, const QString& trabalho, const QByteArray& dados) = 0;
    // The printers a job can go to (CUPS queues).
    virtual std::vector<QString> impressoras() = 0;
};

// CUPS (the server of CUPS_SERVER or the system's), devices and files.
class CupsRawSpooler : public RawSpooler {
public:
    ResultadoEnvio submit(const QString& impressora, const QString& trabalho, const QByteArray& dados) override;
    std::vector<QString> impressoras() override;
};

// Records every job in order; the printers it knows (all when the list is
// empty) accept, others are not found.
class CaptureSpooler : public RawSpooler {
public:
    struct Trabalho {
        QString impressora;
        QString trabalho;
        QByteArray dados;
    };
    std::vector<Trabalho> trabalhos;
    std::vector<QString> conhecidas;

    ResultadoEnvio submit(const QString& impressora, const QString& trabalho, const QByteArray& dados) override;
    std::vector<QString> impressoras() override { return conhecidas; }
};

// The program's spooler (CUPS unless replaced).
RawSpooler& spooler();
// Replaces it (tests); null restores CUPS. Returns the previous one.
std::shared_ptr<RawSpooler> setSpooler(std::shared_ptr<RawSpooler> s);

// Installs a spooler for a scope.
class SpoolerScope {
public:
    explicit SpoolerScope(std::shared_ptr<RawSpooler> s) : previous_(setSpooler(std::move(s))) {}
    ~SpoolerScope() { setSpooler(previous_); }
    SpoolerScope(const SpoolerScope&) = delete;
    SpoolerScope& operator=(const SpoolerScope&) = delete;

private:
    std::shared_ptr<RawSpooler> previous_;
};

} // namespace qvrawspool
