/*
 * Assembles a client's id from zero-padded parts: the prefix and two five-figure blocks form the
 * twelve digits DigitoEAN13 completes.
 */
#include "clients/ClientId.h"

#include "core/DocumentChecks.h"
#include "core/TextRoutines.h"

QString IdCliente(int codigo, const QDateTime& momento)
{
    const QString carimbo = momento.toString(QStringLiteral("yydd")) + QString::number(momento.time().msec());
    const QString doze = QStringLiteral("54") + ZerosAEsquerda(carimbo.toInt(), 5) + ZerosAEsquerda(codigo, 5);
    return doze + DigitoEAN13(doze);
}
