/*
 * Describes database tables from the engine's own catalogue and keeps each description in memory.
 * The first request for a name goes to readSQLite or readPostgres, depending on the engine; later
 * ones are answered from the map, including the answer that the table does not exist. Both readers
 * fill the same structure: columns in table order, the primary key in key order, and indexes under
 * full and short names through addIndex. Nothing here notices a schema change, so invalidate() has
 * to follow one.
 */
#include "core/ColumnCatalogue.h"

#include "core/SqlLiteral.h"
#include "core/SqliteStatement.h"

#include <QSqlQuery>
#include <QVariant>
#include <atomic>

namespace {

quint64 nextCatalogueGeneration()
{
    // One atomic count serves the whole process, so catalogues made on different threads still get
    // different numbers. The first one given is 1; 0 never marks a constructed catalogue.
    static std::atomic<quint64> generations{0};
    return ++generations;
}

} // namespace

ColumnCatalogue::ColumnCatalogue(SqlEngine engine, QString connectionName)
    : engine_(engine), connectionName_(std::move(connectionName)), generation_(nextCatalogueGeneration())
{}

// The false argument keeps Qt from opening a closed connection as a side effect of looking it up.
QSqlDatabase ColumnCatalogue::db() const { return QSqlDatabase::database(connectionName_, false); }

void ColumnCatalogue::invalidate()
{
    // Destroys the TableInfo objects, so pointers handed out by table() dangle from here on. A
    // holder has to compare generation() before using one again.
    tables_.clear();
    generation_ = nextCatalogueGeneration();
}

const TableInfo* ColumnCatalogue::table(const QString& name)
{
    const std::string key = name.trimmed().toLower().toStdString();
    if (auto it = tables_.find(key); it != tables_.end())
        return it->second.get();
    auto info = engine_ == SqlEngine::SQLite ? readSQLite(name.trimmed()) : readPostgres(name.trimmed());
    const TableInfo* raw = info.get();
    // A null is stored as well: a table found missing stays missing until invalidate(), even if it
    // is created meanwhile. The map holds only the owning pointer, so the address returned
    // survives later insertions.
    tables_[key] = std::move(info);
    return raw;
}

QStringList ColumnCatalogue::tableNames()
{
    QStringList names;
    QSqlQuery q(db());
    if (engine_ == SqlEngine::SQLite)
        q.exec(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    else
        q.exec(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema=current_schema() "
                              "AND table_type='BASE TABLE' ORDER BY table_name"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

namespace {

// "cupom1_numero" or "idx_cupom1_numero" is the index "numero" of cupom1.
void addIndex(TableInfo& t, const QString& indexName, const QStringList& columns)
{
    const QString lower = indexName.toLower();
    // An index's full name wins over a short name in either order: insert() replaces a short name
    // already there, and the check below never puts a short name over an existing entry.
    t.indexes.insert(lower, columns);
    const QString table = t.name.toLower() + u'_';
    for (const QString& prefix : {QString(), QStringLiteral("idx_"), QStringLiteral("ix_")}) {
        if (lower.startsWith(prefix + table)) {
            // For table cupom1, "idx_cupom1_numero" loses 4 + 7 characters and leaves "numero".
            // The underscore belongs to the prefix, so an index of cupom10 does not match.
            const QString shortName = lower.mid(prefix.size() + table.size());
            if (!shortName.isEmpty() && !t.indexes.contains(shortName))
                t.indexes.insert(shortName, columns);
        }
    }
}

} // namespace

namespace {

// Runs one statement on the engine's own handle (SqliteStatement), `texto`
// bound to its one parameter when given, and hands each row over: a table's
// description is read whenever a data set first opens it, and the driver's
// rows cost several times the engine's work.
template <class PorLinha> void linhasDoMotor(sqlite3* db, const QString& sql, const QString* texto, PorLinha porLinha)
{
    SqliteStatement st;
    // A statement that does not compile yields no rows, which the callers cannot tell from an
    // empty result.
    if (st.prepare(db, sql, false) != SqliteStatement::Compiled::Ok)
        return;
    st.run(
        texto ? 1 : 0, [&st, texto](int p) { return st.bindText(p, *texto); }, [&st, &porLinha] { porLinha(st); });
}

} // namespace

std::unique_ptr<TableInfo> ColumnCatalogue::readSQLite(const QString& name)
{
    sqlite3* d = sqliteHandle(db());
    if (!d)
        return nullptr;
    std::unique_ptr<TableInfo> t;
    linhasDoMotor(d, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND lower(name)=lower(?)"),
                  &name, [&t](const SqliteStatement& st) {
                      t = std::make_unique<TableInfo>();
                      t->name = st.value(0).toString();
                  });
    if (!t)
        return nullptr;
    const QString quoted = SqlLiteral::identifier(t->name);

    // Keyed by the column's position within the primary key, which starts at 1 and is 0 outside
    // the key. The map sorts by it, so a key declared (b, a) comes out as b, a even when the table
    // lists a first.
    QMap<int, QString> pk;
    linhasDoMotor(d, QStringLiteral("PRAGMA table_info(%1)").arg(quoted), nullptr,
                  [&t, &pk](const SqliteStatement& st) {
                      ColumnInfo c;
                      c.name = st.value(1).toString();
                      c.type = FieldTypeFromDeclared(st.value(2).toString(), &c.size);
                      c.notNull = st.value(3).toLongLong() != 0;
                      const int pkPos = st.value(5).toInt();
                      c.primaryKey = pkPos > 0;
                      if (pkPos > 0)
                          pk.insert(pkPos, c.name);
                      c.hidden = c.name.compare(QLatin1String(HiddenKeyColumn), Qt::CaseInsensitive) == 0;
                      t->columns << c;
                  });
    t->primaryKey = pk.values();
    // The single INTEGER PRIMARY KEY is the row id: the engine numbers it.
    if (t->primaryKey.size() == 1) {
        for (ColumnInfo& c : t->columns) {
            if (c.primaryKey && c.type == FieldType::Integer)
                c.type = FieldType::AutoInc;
        }
    }
    QStringList indexNames;
    linhasDoMotor(d, QStringLiteral("PRAGMA index_list(%1)").arg(quoted), nullptr,
                  [&indexNames](const SqliteStatement& st) { indexNames << st.value(1).toString(); });
    for (const QString& idx : indexNames) {
        QStringList cols;
        linhasDoMotor(d, QStringLiteral("PRAGMA index_info(%1)").arg(SqlLiteral::identifier(idx)), nullptr,
                      [&cols](const SqliteStatement& st) { cols << st.value(2).toString(); });
        addIndex(*t, idx, cols);
    }
    return t;
}

std::unique_ptr<TableInfo> ColumnCatalogue::readPostgres(const QString& name)
{
    QSqlDatabase d = db();
    QSqlQuery q(d);
    q.prepare(
        QStringLiteral("SELECT column_name, data_type, character_maximum_length, numeric_scale, is_nullable, "
                       "column_default, is_identity, table_name FROM information_schema.columns "
                       "WHERE table_schema=current_schema() AND lower(table_name)=lower(?) ORDER BY ordinal_position"));
    q.addBindValue(name);
    // This next() already stands on the first column's row, hence the do-while below; another
    // next() before reading would drop that column.
    if (!q.exec() || !q.next())
        return nullptr;
    auto t = std::make_unique<TableInfo>();
    t->name = q.value(7).toString();
    do {
        ColumnInfo c;
        c.name = q.value(0).toString();
        QString declared = q.value(1).toString();
        // The length comes in a column of its own and is put back into the type text: "character
        // varying" with 40 becomes "character varying(40)", the form FieldTypeFromDeclared is
        // given for either engine. A null scale goes in as -1, to keep it apart from a real scale
        // of 0.
        const int len = q.value(2).isNull() ? 0 : q.value(2).toInt();
        if (len > 0)
            declared += QStringLiteral("(%1)").arg(len);
        c.type = FieldTypeFromDeclared(declared, &c.size, q.value(3).isNull() ? -1 : q.value(3).toInt());
        c.notNull = q.value(4).toString() == QStringLiteral("NO");
        const QString def = q.value(5).toString();
        if ((def.startsWith(QStringLiteral("nextval(")) || q.value(6).toString() == QStringLiteral("YES"))
            && IsIntegerType(c.type))
            c.type = FieldType::AutoInc;
        c.hidden = c.name.compare(QLatin1String(HiddenKeyColumn), Qt::CaseInsensitive) == 0;
        t->columns << c;
    } while (q.next());

    // quote_ident keeps capitals in the table name, which to_regclass would otherwise fold to
    // lower case. An unknown name gives null, so the query returns no rows instead of failing.
    const QString regclass = QStringLiteral("to_regclass(quote_ident(?))");
    // One row per index column, in the order of the index and not of the table. Parts that are
    // expressions have no matching attribute and are left out.
    q.prepare(QStringLiteral("SELECT ic.relname, a.attname, i.indisprimary FROM pg_index i "
                             "JOIN pg_class ic ON ic.oid=i.indexrelid "
                             "JOIN pg_attribute a ON a.attrelid=i.indrelid AND a.attnum=ANY(i.indkey) "
                             "WHERE i.indrelid=%1 "
                             "ORDER BY ic.relname, array_position(i.indkey::int2[], a.attnum)")
                  .arg(regclass));
    q.addBindValue(t->name);
    QMap<QString, QStringList> indexes;
    if (q.exec()) {
        while (q.next()) {
            indexes[q.value(0).toString()] << q.value(1).toString();
            if (q.value(2).toBool())
                t->primaryKey << q.value(1).toString();
        }
    }
    for (auto it = indexes.cbegin(); it != indexes.cend(); ++it)
        addIndex(*t, it.key(), it.value());
    // The key is known only after the index query, so the flags are set in a second pass over the
    // columns.
    for (ColumnInfo& c : t->columns)
        c.primaryKey = t->primaryKey.contains(c.name);

    // Columns that own a sequence are numbered by the engine (AutoInc).
    q.prepare(QStringLiteral("SELECT a.attname FROM pg_depend d "
                             "JOIN pg_class s ON s.oid=d.objid AND s.relkind='S' "
                             "JOIN pg_attribute a ON a.attrelid=d.refobjid AND a.attnum=d.refobjsubid "
                             "WHERE d.refobjid=%1 AND d.classid='pg_class'::regclass")
                  .arg(regclass));
    q.addBindValue(t->name);
    if (q.exec()) {
        while (q.next()) {
            for (ColumnInfo& c : t->columns)
                if (c.name == q.value(0).toString() && IsIntegerType(c.type))
                    c.type = FieldType::AutoInc;
        }
    }
    return t;
}
