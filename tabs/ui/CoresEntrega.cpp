/*
 * Colours delivery rows by comparing each row's due moment with the clock. PintarPorEtapa gives
 * the grid one function for the background and one for the font; both make the same three-way
 * choice on their own, so a condition changed in one has to change in the other, or a row would
 * mix the colours of two states.
 */
#include "tabs/ui/CoresEntrega.h"

#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/ui/CorTexto.h"
#include "core/ui/GradeColunas.h"

#include <QDateTime>

#include <optional>

namespace {

// The current step's due moment, when its date and time are both there.
std::optional<QDateTime> previsto(DataSet& d, int linha)
{
    // Both halves are needed: a date without a time gives no moment, and the row counts as
    // unprogrammed.
    const QDate data = ValorDaLinha(d, linha, "data_programada").toDate();
    const QVariant hora = ValorDaLinha(d, linha, "hora_programada");
    if (!data.isValid() || hora.isNull() || !hora.toTime().isValid())
        return std::nullopt;
    return QDateTime(data, hora.toTime());
}

} // namespace

QVariant ValorDaLinha(DataSet& d, int linha, const char* campo)
{
    // The first column with the name wins. A missing column gives a null value, which previsto
    // takes as no moment and CorDaLinha as an empty colour text.
    const QStringList nomes = d.FieldNames();
    for (int c = 0; c < nomes.size(); ++c)
        if (nomes[c].compare(QLatin1String(campo), Qt::CaseInsensitive) == 0)
            return d.ValueAt(linha, c);
    return {};
}

QColor CorDaLinha(DataSet& d, int linha, const char* campo, const QColor& padrao)
{
    return CorDoTexto(ValorDaLinha(d, linha, campo).toString(), padrao);
}

void PintarPorEtapa(GradeColunas& grade)
{
    grade.corDeFundo = [](DataSet& d, int linha) -> std::optional<QColor> {
        const std::optional<QDateTime> quando = previsto(d, linha);
        if (!quando)
            return CorDoTexto(QStringLiteral("clInactiveCaption"), Qt::lightGray);
        // The due minute itself is already late: a step set for 14:00 changes at 14:00:00. The
        // clock is read on each call, so a repaint is enough, without reloading the rows.
        if (Clock::now() >= *quando)
            return CorDaLinha(d, linha, "cor_atraso_fundo", Qt::red);
        return CorDaLinha(d, linha, "cor_etapa_fundo", CorDoTexto(QStringLiteral("clWindow"), Qt::white));
    };
    grade.corDaFonte = [](DataSet& d, int linha) -> std::optional<QColor> {
        const std::optional<QDateTime> quando = previsto(d, linha);
        if (!quando)
            return CorDoTexto(QStringLiteral("clInactiveCaptionText"), Qt::black);
        if (Clock::now() >= *quando)
            return CorDaLinha(d, linha, "cor_atraso_letra", Qt::yellow);
        return CorDaLinha(d, linha, "cor_etapa_letra", Qt::black);
    };
}
