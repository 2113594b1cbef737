/*
 * Holds one absolute folder path for the whole process and joins names to it; path() adopts the
 * current directory when nothing is stored yet.
 */
#include "core/ProgramFolder.h"

#include <QDir>

namespace {
QString& stored()
{
    static QString folder;
    return folder;
}
} // namespace

QString ProgramFolder::path()
{
    if (stored().isEmpty())
        set(QDir::currentPath());
    return stored();
}

void ProgramFolder::set(const QString& folder)
{
    QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    stored() = clean;
}

QString ProgramFolder::file(const QString& relative)
{
    QString name = relative;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Leading slashes go, so "\temp\a.txt" lands in the folder as "temp/a.txt".
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    return name.isEmpty() ? path() : path() + QLatin1Char('/') + name;
}
