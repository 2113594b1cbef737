/*
 * Builds journal file names from a fixed prefix, for some a document number, the moment the caller
 * passes in and the extension. Two helpers write that moment, one with dashes and one as bare
 * figures, while pre formats its own. Nothing here reads the clock or looks at the disk, so two
 * names differ only if their prefix, number or moment does.
 */
#include "core/JournalNames.h"

#include "core/DateRoutines.h"

#include <utility>

namespace JournalNames {

namespace {
// "yyyy-MM-dd-HH-mm-ss-zzz", written figure by figure where the year has
// four (a sale names its journal so; Qt reads the format anew every time).
QString dashed(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime h = t.time();
    // The direct path needs a valid time and a year that fills its four places. Other moments go
    // to Qt's formatter, which gives an empty text for an invalid one.
    if (!AnoDeQuatroAlgarismos(d) || !h.isValid())
        return t.toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss-zzz"));
    // 17 figures (4 + 5 x 2 + 3) and 6 dashes make 23. The buffer starts uninitialised, so the
    // widths below must add up to exactly this.
    QString texto(23, Qt::Uninitialized);
    QChar* out = texto.data();
    const std::pair<int, int> partes[] = {{d.year(), 4},   {d.month(), 2},  {d.day(), 2}, {h.hour(), 2},
                                          {h.minute(), 2}, {h.second(), 2}, {h.msec(), 3}};
    for (const auto& [valor, largura] : partes) {
        if (out != texto.data())
            *out++ = u'-';
        out = EscreveAlgarismos(out, valor, largura);
    }
    return texto;
}
QString packed(const QDateTime& t) { return t.toString(QStringLiteral("yyyyMMddHHmmsszzz")); }
const QString txt = QStringLiteral(".txt");
} // namespace

QString cupom(qint64 numeroVenda, const QDateTime& when)
{
    return QStringLiteral("cupom_") + QString::number(numeroVenda) + QLatin1Char('_') + dashed(when) + txt;
}

QString cancCupom(qint64 numeroVenda, const QDateTime& when)
{
    // No underscore parts the prefix from the number: sale 57 gives canc_cupom57_, where cupom
    // gives cupom_57_.
    return QLatin1String(kUndoPrefix) + QString::number(numeroVenda) + QLatin1Char('_') + dashed(when) + txt;
}

QString pre(const QDateTime& when)
{
    return QStringLiteral("pre_") + when.toString(QStringLiteral("yyyyMMdd-HHmmsszzz")) + txt;
}

QString inventaAdit(qint64 lancamento, const QDateTime& when)
{
    // Number and stamp touch: entry 42 on 2024-03-05 at 07:08:09.012 gives
    // inventa_adit_4220240305070809012.txt.
    return QStringLiteral("inventa_adit_") + QString::number(lancamento) + packed(when) + txt;
}

QString nfce(const QDateTime& when) { return QStringLiteral("NFCe_") + packed(when) + txt; }

QString comanda(const QDateTime& when) { return QStringLiteral("comanda_") + dashed(when) + txt; }

QString prevenda(const QDateTime& when) { return QStringLiteral("prevenda_") + dashed(when) + txt; }

QString edicaoPre(qint64 numero, const QDateTime& when)
{
    return QStringLiteral("edicao_pre") + QString::number(numero) + QLatin1Char('_') + dashed(when) + txt;
}

QString insercaoNovaPre(qint64 numero, const QDateTime& when)
{
    return QStringLiteral("insercao_nova_pre") + QString::number(numero) + QLatin1Char('_') + dashed(when) + txt;
}

QString perda(const QDateTime& when) { return QStringLiteral("perda_") + dashed(when) + txt; }

} // namespace JournalNames
