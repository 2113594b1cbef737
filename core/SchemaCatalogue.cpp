/*
 * Takes a snapshot of a database's structure through one of two paths, chosen by the Qt driver
 * name. SQLite lists its objects first and then describes each table; PostgreSQL is asked for
 * columns, keys, indexes, triggers and functions in turn, within the current schema. Names used
 * for lookup are stored in lower case, and the lookups fold their argument the same way. The
 * snapshot does not follow later DDL, so a caller that changes the structure has to call read()
 * again to see it.
 */
#include "core/SchemaCatalogue.h"

#include "fiscal/base/QvException.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

QSqlQuery run(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    // Rows are walked once with next(), so the driver need not cache them.
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw qvfiscal::EQvException(
            QStringLiteral("Erro ao ler o catálogo do banco de dados: %1").arg(q.lastError().text()).toStdString());
    return q;
}

int declaredLength(const QString& type)
{
    // Only a single number in parentheses counts: "VARCHAR(20)" gives 20, while "INTEGER" and
    // "DECIMAL(10,2)" give 0.
    static const QRegularExpression re(QStringLiteral("\\((\\d+)\\)"));
    const auto m = re.match(type);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

SqlEngine SchemaCatalogue::engineOf(const QSqlDatabase& db)
{
    if (db.driverName() == QLatin1String("QSQLITE"))
        return SqlEngine::SQLite;
    if (db.driverName() == QLatin1String("QPSQL"))
        return SqlEngine::PostgreSQL;
    throw qvfiscal::EQvException(
        QStringLiteral("Tipo de banco de dados não suportado: %1").arg(db.driverName()).toStdString());
}

// The pointer leads into this catalogue's own list, so it is valid only while the catalogue lives
// unchanged. An unknown table and an unknown column both give null.
const CatalogueColumn* SchemaCatalogue::column(const QString& table, const QString& column) const
{
    auto it = tables_.constFind(table.toLower());
    if (it == tables_.constEnd())
        return nullptr;
    for (const CatalogueColumn& c : *it)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QStringList SchemaCatalogue::triggersStartingWith(const QString& prefix) const
{
    QStringList names;
    // The stored names are already lower case, so only the prefix is folded. They come from a hash
    // set, in no particular order.
    for (const QString& t : triggers_)
        if (t.startsWith(prefix.toLower()))
            names << t;
    return names;
}

SchemaCatalogue SchemaCatalogue::read(QSqlDatabase db)
{
    SchemaCatalogue cat;
    cat.engine_ = engineOf(db);
    if (cat.engine_ == SqlEngine::SQLite) {
        QStringList names;
        QSqlQuery objects = run(db, QStringLiteral("SELECT type, name FROM sqlite_master"));
        while (objects.next()) {
            const QString type = objects.value(0).toString();
            const QString name = objects.value(1).toString();
            // SQLite's internal tables are left out. The test covers tables alone, so automatic
            // indexes (sqlite_autoindex_...) do enter indexes_.
            if (type == QLatin1String("table") && !name.startsWith(QLatin1String("sqlite_")))
                names << name;
            else if (type == QLatin1String("index"))
                cat.indexes_.insert(name.toLower());
            else if (type == QLatin1String("trigger"))
                cat.triggers_.insert(name.toLower());
        }
        for (const QString& table : names) {
            // Creates the entry even before a column is read; hasTable() looks only for the key.
            QList<CatalogueColumn>& cols = cat.tables_[table.toLower()];
            QSqlQuery info = run(db, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
            while (info.next()) {
                CatalogueColumn c;
                c.name = info.value(1).toString();
                c.declaredType = info.value(2).toString();
                c.length = declaredLength(c.declaredType);
                c.defaultValue = info.value(4).isNull() ? QString() : info.value(4).toString();
                c.primaryKey = info.value(5).toInt() > 0;
                cols << c;
            }
        }
        // On this path functions_ stays empty and identity stays false.
        return cat;
    }

    // The order by ordinal_position is what keeps each table's list in column order, as rows are
    // simply appended.
    QSqlQuery columns =
        run(db, QStringLiteral(
                    "SELECT table_name, column_name, data_type, character_maximum_length, column_default, is_identity "
                    "FROM information_schema.columns WHERE table_schema = current_schema() "
                    "ORDER BY table_name, ordinal_position"));
    while (columns.next()) {
        CatalogueColumn c;
        c.name = columns.value(1).toString();
        c.declaredType = columns.value(2).toString();
        // data_type says "character varying" without its length, so the length comes from its own
        // column, null for types such as integer.
        c.length = columns.value(3).isNull() ? 0 : columns.value(3).toInt();
        c.defaultValue = columns.value(4).isNull() ? QString() : columns.value(4).toString();
        c.identity = columns.value(5).toString() == QLatin1String("YES");
        cat.tables_[columns.value(0).toString().toLower()] << c;
    }
    // One row per key column, so a composite key marks several columns.
    QSqlQuery keys = run(db, QStringLiteral("SELECT c.relname, a.attname FROM pg_index i "
                                            "JOIN pg_class c ON c.oid = i.indrelid "
                                            "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                            "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = ANY(i.indkey) "
                                            "WHERE i.indisprimary AND n.nspname = current_schema()"));
    while (keys.next()) {
        // find() rather than [], which would add an empty entry for a table the columns query did
        // not list and make hasTable() true for it.
        auto it = cat.tables_.find(keys.value(0).toString().toLower());
        if (it == cat.tables_.end())
            continue;
        for (CatalogueColumn& c : *it)
            if (c.name == keys.value(1).toString())
                c.primaryKey = true;
    }
    QSqlQuery indexes = run(db, QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()"));
    while (indexes.next())
        cat.indexes_.insert(indexes.value(0).toString().toLower());
    // Internal triggers, such as those PostgreSQL makes for foreign keys, are left out.
    QSqlQuery triggers =
        run(db, QStringLiteral("SELECT t.tgname FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                               "JOIN pg_namespace n ON n.oid = c.relnamespace "
                               "WHERE NOT t.tgisinternal AND n.nspname = current_schema()"));
    while (triggers.next())
        cat.triggers_.insert(triggers.value(0).toString().toLower());
    QSqlQuery functions =
        run(db, QStringLiteral("SELECT p.proname FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                               "WHERE n.nspname = current_schema()"));
    // Overloads share a name and become one entry, so hasFunction() tells nothing about
    // parameters.
    while (functions.next())
        cat.functions_.insert(functions.value(0).toString().toLower());
    return cat;
}
