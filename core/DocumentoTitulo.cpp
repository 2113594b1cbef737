#include "core/DocumentoTitulo.h"

#include "core/DateRoutines.h"
#include "core/DocumentChecks.h"

namespace {

// The year's last two figures and the day ("yydd") followed by the
// milliseconds' figures, read as one number; worked out from the figures
// where the year has four (every payment line of a sale takes one).
qint64 carimboDe(const QDateTime& momento)
{
    const QDate dia = momento.date();
    const int msec = momento.time().msec();
    if (!AnoDeQuatroAlgarismos(dia) || msec < 0)
        return (momento.toString(QStringLiteral("yydd")) + QString::number(msec)).toLongLong();
    const qint64 yydd = (dia.year() % 100) * 100 + dia.day();
    const int escala = msec < 10 ? 10 : msec < 100 ? 100 : 1000;
    return yydd * escala + msec;
}

} // namespace

QString DocumentoTitulo(qint64 sequencia, const QDateTime& momento)
{
    const qint64 carimbo = carimboDe(momento);
    const QString doze = QStringLiteral("51") + QString::number(carimbo % 100000).rightJustified(5, u'0')
                         + QString::number(sequencia % 100000).rightJustified(5, u'0');
    return doze + DigitoEAN13(doze);
}
