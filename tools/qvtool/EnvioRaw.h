#pragma once
// Sending printer bytes from the shell: a name with a folder in it is a file,
// "/dev/..." a device, anything else a CUPS queue, through the raw spooler.
#include "platform/rawspool/RawSpooler.h"

#include <QByteArray>
#include <QString>

#include <ostream>
#include <string>

namespace qvtool {

// The bytes as one raw job; prints their count (0) or the failure (1).
inline int EnviarRaw(const std::string& destino, const QString& trabalho, const QByteArray& dados, std::ostream& out,
                     std::ostream& err)
{
    const QString d = QString::fromStdString(destino);
    const QString impressora =
        d.contains(u'/') && !d.startsWith(QStringLiteral("/dev/")) && !d.startsWith(QStringLiteral("file:"))
            ? QStringLiteral("file:") + d
            : d;
    const qvrawspool::ResultadoEnvio r = qvrawspool::spooler().submit(impressora, trabalho, dados);
    if (!r.ok()) {
        err << (r.estado == qvrawspool::EstadoEnvio::ImpressoraNaoEncontrada ? "Impressora não encontrada: "
                                                                             : "Falha ao imprimir: ")
            << r.mensagem.toStdString() << '\n';
        return 1;
    }
    out << dados.size() << " bytes\n";
    return 0;
}

} // namespace qvtool
