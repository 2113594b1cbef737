#pragma once
// The two ways a job reaches a printer without a queue besides a plain
// device file: a serial port opened raw at its speed and framing, and a
// network printer's raw port (host:9100) reached directly.
#include "platform/rawspool/RawSpooler.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace qvrawspool {

// True when `caminho` names a terminal device (a serial port or an USB
// serial adapter; a pseudo-terminal too).
bool EhPortaSerial(const QString& caminho);

// The bytes to the serial port, opened raw (no translation of line ends,
// no echo) at the line's speed and framing; the wait keeps the event loop
// running and ends when the printer takes no byte for `semProgressoMs`.
ResultadoEnvio EnviarPorPortaSerial(const QString& caminho, const QByteArray& dados, const LinhaSerial& linha,
                                    int semProgressoMs = 10000);

struct EnderecoRede {
    QString host;
    quint16 porta = 9100;
};

// "socket://host[:port]" (port 9100 when none) or "host:port"; nothing for
// any other name (a queue, a device or a file).
std::optional<EnderecoRede> EnderecoDeRede(const QString& impressora);

// The bytes over one TCP connection to the printer's raw port (each address
// of the name tried in turn), closed when all were sent; the waits keep the
// event loop running.
ResultadoEnvio EnviarPelaRede(const EnderecoRede& destino, const QByteArray& dados, int semProgressoMs = 10000);

} // namespace qvrawspool
