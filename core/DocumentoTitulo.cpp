#include "core/DocumentoTitulo.h"

#include "core/DocumentChecks.h"

QString DocumentoTitulo(qint64 sequencia, const QDateTime& momento)
{
    const qint64 carimbo =
        (momento.toString(QStringLiteral("yydd")) + QString::number(momento.time().msec())).toLongLong();
    const QString doze = QStringLiteral("51") + QString::number(carimbo % 100000).rightJustified(5, u'0')
                         + QString::number(sequencia % 100000).rightJustified(5, u'0');
    return doze + DigitoEAN13(doze);
}
