/*
 * Makes a data set produce its display columns and formatted texts itself. Fields taken from other
 * tables are added first, then the computed columns and code texts, and last the text hooks, so
 * that the hooks also cover the fields just added. The calculated fields and hooks read the
 * current row through one shared DisplayRow. Rows read from other tables sit in a cache that the
 * lookup fields share and that is emptied on rowsReset.
 */
#include "core/DisplayDataSet.h"

#include "core/DataSet.h"
#include "core/Field.h"
#include "core/LookupColumns.h"
#include "core/SchemaManifest.h"
#include "core/Vocabulary.h"
#include "core/udm.h"

#include <QHash>
#include <QStringList>

#include <memory>

namespace {

// The switch has no default; a value outside the enumerators falls through to String.
FieldType fieldTypeOf(ColumnType type)
{
    switch (type) {
    case ColumnType::AutoInc:
    case ColumnType::Integer: return FieldType::Integer;
    case ColumnType::LargeInt: return FieldType::LargeInt;
    case ColumnType::Float: return FieldType::Float;
    case ColumnType::String: return FieldType::String;
    case ColumnType::Memo: return FieldType::Memo;
    case ColumnType::Boolean: return FieldType::Boolean;
    case ColumnType::Date: return FieldType::Date;
    case ColumnType::Time: return FieldType::Time;
    case ColumnType::TimeStamp: return FieldType::DateTime;
    }
    return FieldType::String;
}

// The rows of the other table a lookup has read, by key; forgotten whenever
// the data set reads its own rows again, so a grid sees fresh values after
// a refresh and asks once per key in between.
struct LookupRows {
    // The outer key is the group's address, so the columns of one group share a single query per
    // key. The inner list holds the values in the order of the group's columns.
    QHash<const LookupGroup*, QHash<QString, QVariantList>> byGroup;
};

// Reads all the group's columns in one query on the first request for a key, then picks the one at
// position `column`. An empty list, from a missing row, a closed database or an exception, makes
// value() return an invalid QVariant.
QVariant lookedUp(const LookupGroup& g, int column, const QVariant& key, LookupRows& cache)
{
    // A null or empty key is answered without a query; a key of 0 is still looked up.
    if (key.isNull() || !key.isValid() || key.toString().isEmpty())
        return {};
    const QString text = key.toString();
    QHash<QString, QVariantList>& byKey = cache.byGroup[&g];
    auto it = byKey.constFind(text);
    if (it == byKey.constEnd()) {
        QVariantList values;
        const SchemaTable* table = SchemaManifest::table(g.table);
        try {
            if (table && HasDm()) {
                Database& db = table->database == SchemaDatabase::Local ? dm().dblocal : dm().dbdados;
                if (db.Connected()) {
                    QStringList columns;
                    for (const LookupColumn& c : g.columns)
                        columns << QString::fromLatin1(c.result);
                    // Table and column names come from the lookup definition and are joined into
                    // the statement, while the key is bound as a parameter. If several rows match,
                    // the first one is used.
                    const RowSet rs = db.Select(
                        QStringLiteral("select %1 from %2 where %3=?")
                            .arg(columns.join(QLatin1Char(',')), QLatin1String(g.table), QLatin1String(g.lookupKey)),
                        {key});
                    if (!rs.rows.empty())
                        values = QVariantList(rs.rows.front().cbegin(), rs.rows.front().cend());
                }
            }
        } catch (const std::exception&) {
            // A display column never stops a grid: the cell stays empty.
        }
        // Empty results are stored too, so a missing row or a failed read is not tried again for
        // each repaint, only after the next rowsReset.
        it = byKey.insert(text, values);
    }
    return it->value(column);
}

void addLookups(DataSet& ds, const QString& source)
{
    std::shared_ptr<LookupRows> cache;
    for (const LookupGroup* g : LookupGroupsOf(source)) {
        const SchemaTable* table = SchemaManifest::table(g->table);
        for (int i = 0; i < static_cast<int>(g->columns.size()); ++i) {
            const LookupColumn& c = g->columns[static_cast<std::size_t>(i)];
            const QString name = QString::fromLatin1(c.name);
            if (ds.FindField(name))
                continue; // a stored column of the same name is shown as it is
            // The cache and its signal connection are created once, with the first field that is
            // really added. The closures keep the cache alive through the shared pointer.
            if (!cache) {
                cache = std::make_shared<LookupRows>();
                QObject::connect(&ds, &DataSet::rowsReset, &ds, [cache] { cache->byGroup.clear(); });
            }
            const SchemaColumn* result = table ? table->column(c.result) : nullptr;
            const FieldType type = result ? fieldTypeOf(result->type) : FieldType::String;
            const QString key = QString::fromLatin1(g->key);
            ds.AddCalcField(name, type, [g, i, key, cache](DataSet& d) -> QVariant {
                const Field* k = d.FindField(key);
                return k ? lookedUp(*g, i, k->Value(), *cache) : QVariant();
            });
        }
    }
}

} // namespace

// The row position is answered first, then the data set's own fields, then `extra`, so a field
// hides an `extra` value of the same name. The data set is held by reference and must outlive the
// returned function.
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
    addLookups(ds, source);
    auto row = std::make_shared<DisplayRow>(LinhaDoDataSet(ds, extra));
    for (const QString& column : ColunasExibidas(source)) {
        // Skipping existing fields keeps stored columns as they are and lets a second call add
        // nothing twice.
        if (ds.FindField(column))
            continue;
        const DisplayFormat format = FormatoDaColuna(source, column);
        // Code texts and Text columns become String, computed columns without a number format
        // become Integer, and the remaining computed ones, such as Money, become Float.
        const FieldType type = !ColunaCalculada(source, column) || format == DisplayFormat::Text ? FieldType::String
                               : format == DisplayFormat::Plain                                  ? FieldType::Integer
                                                                                                 : FieldType::Float;
        // A computed column yields its raw value; when ValorCalculado gives an invalid one, as for
        // a code text, the shown text is used instead.
        ds.AddCalcField(column, type, [source, column, row](DataSet&) {
            const QVariant v = ValorCalculado(source, column, *row);
            return v.isValid() ? v : TextoExibicao(source, column, *row);
        });
    }
    for (int i = 0; i < ds.FieldCount(); ++i) {
        Field& f = ds.Fields(i);
        const QString column = f.FieldName();
        // Fields that are plain, not computed and without a vocabulary entry get no hook and keep
        // their own text.
        if (FormatoDaColuna(source, column) == DisplayFormat::Plain && !ColunaCalculada(source, column)
            && !VocabularyShownAs(source + QLatin1Char('.') + column))
            continue;
        f.OnGetText = [source, column, row](const Field&) { return TextoExibicao(source, column, *row); };
    }
}
