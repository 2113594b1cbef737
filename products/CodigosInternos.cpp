/*
 * Builds product codes by cutting or padding numbers to fixed widths, so that a barcode has twelve
 * figures before its check figure is added.
 */
#include "products/CodigosInternos.h"

#include "core/DocumentChecks.h"

namespace {

// The number in exactly `n` figures: zeros in front, only the last n kept.
QString UltimosAlgarismos(qint64 numero, int n)
{
    // The sign is dropped before padding: 42 in five figures gives "00042", 123456 gives "23456".
    const QString s = QString::number(numero < 0 ? -numero : numero).rightJustified(n, u'0');
    return s.right(n);
}

} // namespace

QString CarimboYYDDZ(const QDateTime& momento)
{
    const QString yydd = momento.toString(QStringLiteral("yydd"));
    // On day 15 of 2024, 7 ms gives "24157", while 123 ms gives "2415123", cut to "15123".
    const QString texto = yydd + QString::number(momento.time().msec());
    return UltimosAlgarismos(texto.toLongLong(), 5);
}

QString CodigoBarrasInterno(const QDateTime& momento, qint64 contador)
{
    // 2 + 5 + 5 figures make the twelve.
    const QString doze = QStringLiteral("50") + CarimboYYDDZ(momento) + UltimosAlgarismos(contador, 5);
    return doze + DigitoEAN13(doze);
}

QString CodigoBarrasUnidade(qint64 codigo)
{
    const QString doze = QStringLiteral("5") + UltimosAlgarismos(codigo, 11);
    return doze + DigitoEAN13(doze);
}

QString ReferenciaUnidade(qint64 codigo) { return QStringLiteral("M_") + QString::number(codigo); }

QString ReferenciaPadrao(qint64 numero) { return QStringLiteral("M_") + UltimosAlgarismos(numero, 6); }

qint64 CodigoBalancaNormalizado(const QString& texto)
{
    bool ok = false;
    // "00042" gives 42; "0", "-5" and "12a" give 0.
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}
