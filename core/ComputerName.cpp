#include "core/ComputerName.h"

#include <QSysInfo>

QString NomeDoComputador()
{
    QString name = QSysInfo::machineHostName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name.left(15).toUpper();
}
