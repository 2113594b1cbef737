/*
 * Counts processes by walking the numeric folders of /proc anew on each call and comparing
 * upper-cased names; the yes/no question compares that count with a threshold.
 */
#include "platform/process/ProcessList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

int ProcessosComNome(const QString& nome)
{
    const QString procurado = nome.toUpper();
    int encontrados = 0;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool numero = false;
        pid.toLongLong(&numero);
        if (!numero)
            continue;
        const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        if (!exe.isEmpty() && QFileInfo(exe).fileName().toUpper() == procurado) {
            ++encontrados;
            continue;
        }
        // Reached when the link cannot be read or names another file.
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        QByteArray texto = cmdline.readAll();
        // Each argument ends in a NUL, so "a\0-x\0" becomes "a -x" once trimmed.
        texto.replace('\0', ' ');
        if (QString::fromLocal8Bit(texto).trimmed().toUpper() == procurado)
            ++encontrados;
    }
    return encontrados;
}

bool ProcessoEmExecucao(const QString& nome, bool outra_instancia)
{
    return ProcessosComNome(nome) >= (outra_instancia ? 2 : 1);
}
