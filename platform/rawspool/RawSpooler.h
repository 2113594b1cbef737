#pragma once
// Sending a document's bytes, unchanged, to a printer as one job.
//
// A printer name is a CUPS queue, except:
//   - a name beginning "/dev/" is a device written directly (a USB or serial
//     printer with no queue; the user needs write access to it); a serial
//     port (a terminal device) is first set raw at the job's line settings,
//     so no line end is translated;
//   - "socket://host[:port]" or "host:port" is a network printer's raw port
//     (9100 when none is given), reached directly;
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

// Speed and framing of a serial port (8 data bits, no parity, 1 stop bit
// unless said otherwise); other printers ignore them.
struct LinhaSerial {
    int velocidade = 9600; // bit/s
    int bitsDeDados = 8; // 5 to 8
    char paridade = 'N'; // 'N' none, 'E' even, 'O' odd
    int bitsDeParada = 1; // 1 or 2
};

struct ResultadoEnvio {
    EstadoEnvio estado = EstadoEnvio::Enviado;
    QString mensagem; // why, when not sent
    bool ok() const { return estado == EstadoEnvio::Enviado; }
};

class RawSpooler {
public:
    virtual ~RawSpooler() = default;
    // One job named `trabalho` holding `dados` to `impressora`; a serial
    // port is set to `linha` first.
    virtual ResultadoEnvio submit(const QString& impressora, const QString& trabalho, const QByteArray& dados,
                                  const LinhaSerial& linha = {}) = 0;
    // The printers a job can go to (CUPS queues).
    virtual std::vector<QString> impressoras() = 0;
};

// CUPS (the server of CUPS_SERVER or the system's), devices, network
// printers and files.
class CupsRawSpooler : public RawSpooler {
public:
    ResultadoEnvio submit(const QString& impressora, const QString& trabalho, const QByteArray& dados,
                          const LinhaSerial& linha = {}) override;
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
        LinhaSerial linha;
    };
    std::vector<Trabalho> trabalhos;
    std::vector<QString> conhecidas;

    ResultadoEnvio submit(const QString& impressora, const QString& trabalho, const QByteArray& dados,
                          const LinhaSerial& linha = {}) override;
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
