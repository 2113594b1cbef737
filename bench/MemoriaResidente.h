#pragma once
// The program's resident memory as Linux counts it: now, and the most it
// has held since the peak was last put back to the present (so that a
// report's own peak is measured whatever ran before it).
#include <QFile>
#include <QString>
#include <unistd.h>

namespace qvbench {

// Resident memory now, in MB.
inline double residenteMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> campos = f.readAll().split(' ');
    return campos.size() > 1 ? campos[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
                             : 0;
}

// The peak starts again from the resident memory of now.
inline void zeraPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The most resident memory held since zeraPico, in MB.
inline double picoMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

} // namespace qvbench
