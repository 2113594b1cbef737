// The schema manifest. Column types follow the old engine; where a table's
// description names a column only through the statements that write it, the
// type was chosen from the values those statements write, and the choice is
// noted on the line ("untyped; ...").
//
// Decisions that differ from the old tables:
// - cupom1.item is the sale number followed by the line position as decimal
//   digits; it is not unique across sales (sale 57 line 12 and sale 571 line 2
//   both give 5712), so it is a plain indexed 64-bit column and the table has
//   the surrogate key. Its dependants (cupom3.item, cupom4.item_na_venda,
//   cupom10.item) are 64-bit too, and every join uses the sale number as well.
// - nfe.hora_cancelamento holds the time of day of the cancellation.
// - usuarios.senha holds a salted password hash, so it is wide.
// - Booleans have no default anywhere: NULL is "not set".
//
// The tables themselves are listed per part of the shop in Schema*Tables.cpp.
#include "core/SchemaManifest.h"

#include "core/SchemaTableGroups.h"

#include <QHash>

#include <functional>
#include <iterator>
#include <mutex>

namespace {

using enum ColumnType;

std::vector<SchemaTable> buildTables()
{
    std::vector<SchemaTable> all;
    for (auto group : {salesTables, fiscalTables, productTables, partyTables, settingsAndLocalTables}) {
        std::vector<SchemaTable> tables = group();
        all.insert(all.end(), std::make_move_iterator(tables.begin()), std::make_move_iterator(tables.end()));
    }
    return all;
}

} // namespace

const std::vector<SchemaTable>& SchemaManifest::tables()
{
    static const std::vector<SchemaTable> all = buildTables();
    return all;
}

namespace {

QString folded(QAnyStringView name) { return name.toString().toLower(); }

// The manifest's tables and columns by folded name: settings rows look
// their columns up on every read, among hundreds. The first of two equal
// names wins, as a scan in order would find it. A table's columns are
// indexed on its first lookup: the start looks up a handful of tables, and
// indexing every column of the manifest cost it more than all its lookups.
class NameIndex {
public:
    QHash<QString, const SchemaTable*> tables;

    NameIndex() : made_(SchemaManifest::tables().size()), columns_(SchemaManifest::tables().size())
    {
        for (const SchemaTable& t : SchemaManifest::tables())
            if (const QString name = folded(QLatin1StringView(t.name)); !tables.contains(name))
                tables.insert(name, &t);
    }

    // The columns of a table of the manifest; null for any other table.
    const QHash<QString, const SchemaColumn*>* columnsOf(const SchemaTable* t) const
    {
        const std::vector<SchemaTable>& all = SchemaManifest::tables();
        const std::less<const SchemaTable*> before;
        if (all.empty() || before(t, all.data()) || !before(t, all.data() + all.size()))
            return nullptr;
        const auto i = static_cast<size_t>(t - all.data());
        std::call_once(made_[i], [&] {
            for (const SchemaColumn& c : t->columns)
                if (const QString column = folded(QLatin1StringView(c.name)); !columns_[i].contains(column))
                    columns_[i].insert(column, &c);
        });
        return &columns_[i];
    }

private:
    mutable std::vector<std::once_flag> made_;
    mutable std::vector<QHash<QString, const SchemaColumn*>> columns_;
};

const NameIndex& nameIndex()
{
    static const NameIndex index;
    return index;
}

} // namespace

const SchemaTable* SchemaManifest::table(QAnyStringView name) { return nameIndex().tables.value(folded(name)); }

std::vector<const SchemaTable*> SchemaManifest::tables(SchemaDatabase database)
{
    std::vector<const SchemaTable*> result;
    for (const SchemaTable& t : tables())
        if (t.database == database)
            result.push_back(&t);
    return result;
}

const SchemaColumn* SchemaTable::column(QAnyStringView name) const
{
    if (const auto* manifest = nameIndex().columnsOf(this))
        return manifest->value(folded(name));
    for (const SchemaColumn& c : columns)
        if (QAnyStringView::compare(name, QLatin1StringView(c.name), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const SchemaIndex* SchemaTable::index(QAnyStringView name) const
{
    for (const SchemaIndex& i : indexes)
        if (QAnyStringView::compare(name, QLatin1StringView(i.name), Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

QStringList SchemaTable::indexColumns(QAnyStringView name) const
{
    QStringList result;
    if (const SchemaIndex* i = index(name)) {
        for (const char* c : i->columns)
            result << QString::fromLatin1(c);
    } else if (key && QAnyStringView::compare(name, QLatin1StringView(key), Qt::CaseInsensitive) == 0) {
        result << QString::fromLatin1(key);
    }
    return result;
}

bool SchemaTable::isSingleRow() const
{
    static const char* const singleRow[] = {"path", "sistema", "confignf", "composic"};
    for (const char* n : singleRow)
        if (qstrcmp(n, name) == 0)
            return true;
    return false;
}

const char* columnTypeName(ColumnType type)
{
    switch (type) {
    case AutoInc: return "AutoInc";
    case Integer: return "Integer";
    case LargeInt: return "LargeInt";
    case Float: return "Float";
    case String: return "String";
    case Memo: return "Memo";
    case Boolean: return "Boolean";
    case Date: return "Date";
    case Time: return "Time";
    case TimeStamp: return "TimeStamp";
    }
    return "?";
}

QString CabeNaColuna(const char* tabela, const char* coluna, const QString& texto)
{
    const SchemaTable* t = SchemaManifest::table(QLatin1StringView(tabela));
    const SchemaColumn* c = t ? t->column(QLatin1StringView(coluna)) : nullptr;
    return c && c->type == ColumnType::String && c->length > 0 ? texto.left(c->length) : texto;
}
