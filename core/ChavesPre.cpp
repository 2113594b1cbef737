/*
 * Builds the lock keys of the `pre` records and takes several record keys in one fixed order.
 */
#include "core/ChavesPre.h"

#include "core/Database.h"

#include <algorithm>

QString ChaveRegistroPre(qint64 numero) { return QStringLiteral("pre.numero:") + QString::number(numero); }

QString ChaveCodigoPre(int tipo_movimento, const QString& coluna, const QString& codigo)
{
    return QStringLiteral("pre.%1.%2:").arg(tipo_movimento).arg(coluna) + codigo;
}

void TravaRegistrosPre(Database& db, QList<qint64> numeros)
{
    // Ascending order keeps two writers with overlapping lists from deadlocking; unique needs it
    // too.
    std::sort(numeros.begin(), numeros.end());
    numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
    for (const qint64 n : numeros)
        db.LockKey(ChaveRegistroPre(n));
}
