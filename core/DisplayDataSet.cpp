#include "core/DisplayDataSet.h"

#include "core/DataSet.h"
#include "core/Field.h"
#include "core/Vocabulary.h"

#include <memory>

DisplayRow LinhaDoDataSet(DataSet& ds, DisplayRow extra)
{
    return [&ds, extra](const QString& column) -> QVariant {
        if (column == kDisplayRecNo)
            return ds.RecNo();
        if (Field* f = ds.FindField(column))
            return f->Value();
        return extra ? extra(column) : QVariant();
    };
}

void LigaExibicao(DataSet& ds, const QString& source, DisplayRow extra)
{
    auto row = std::make_shared<DisplayRow>(LinhaDoDataSet(ds, extra));
    for (const QString& column : ColunasExibidas(source)) {
        if (ds.FindField(column))
            continue;
        const DisplayFormat format = FormatoDaColuna(source, column);
        const FieldType type = !ColunaCalculada(source, column) || format == DisplayFormat::Text ? FieldType::String
                               : format == DisplayFormat::Plain                                  ? FieldType::Integer
                                                                                                 : FieldType::Float;
        ds.AddCalcField(column, type, [source, column, row](DataSet&) {
            const QVariant v = ValorCalculado(source, column, *row);
            return v.isValid() ? v : TextoExibicao(source, column, *row);
        });
    }
    for (int i = 0; i < ds.FieldCount(); ++i) {
        Field& f = ds.Fields(i);
        const QString column = f.FieldName();
        if (FormatoDaColuna(source, column) == DisplayFormat::Plain && !ColunaCalculada(source, column)
            && !VocabularyShownAs(source + QLatin1Char('.') + column))
            continue;
        f.OnGetText = [source, column, row](const Field&) { return TextoExibicao(source, column, *row); };
    }
}
