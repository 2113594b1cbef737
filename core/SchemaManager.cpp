#include "core/SchemaManager.h"

#include "core/SchemaCatalogue.h"
#include "core/SchemaDdl.h"
#include "core/Transaction.h"
#include "fiscal/base/QvException.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Any fixed number: the key of the PostgreSQL lock that serialises upgrades.
constexpr qint64 kUpgradeLock = 0x51564D4E; // "QVMN"

// Counters of `sistema` start at 0 rather than NULL: "col=col+1" on a NULL
// stays NULL and would hand out no number at all.
const char* const kSistemaCounters[] = {
    "movimento",           "numero_nfce",           "numero_nfe",      "CAIXA_Seq_Numero",
    "CLIENTES_Seq_Codigo", "COMPRA_Seq_Numero",     "contadorpedidos", "CP_Seq_Numero",
    "CUPOM_Seq_Numero",    "LOTE_FICHA_Seq_Numero", "PRE_Seq_Numero",  "PRODUTOS_Seq_Codigo_Barras",
    "TICKET_Seq_Numero",   "TURNO_Seq_Numero",
};

class Runner {
public:
    Runner(QSqlDatabase db, QStringList& log) : db_(db), log_(log) {}

    void exec(const QString& sql, bool logged = true)
    {
        QSqlQuery q(db_);
        if (!q.exec(sql))
            throw qvfiscal::EQvException(QStringLiteral("Erro ao atualizar a estrutura do banco de dados:\n%1\n%2")
                                             .arg(q.lastError().text(), sql)
                                             .toStdString());
        if (logged)
            log_ << sql;
    }

    QVariant scalar(const QString& sql)
    {
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        if (!q.exec(sql))
            throw qvfiscal::EQvException(QStringLiteral("Erro ao ler a estrutura do banco de dados:\n%1\n%2")
                                             .arg(q.lastError().text(), sql)
                                             .toStdString());
        return q.next() ? q.value(0) : QVariant();
    }

private:
    QSqlDatabase db_;
    QStringList& log_;
};

QString seedRow(const SchemaTable& table, SqlEngine engine)
{
    if (qstrcmp(table.name, "sistema") != 0)
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QString::fromLatin1(table.name).toLower());
    QStringList cols, zeros;
    for (const char* c : kSistemaCounters) {
        cols << SchemaDdl::identifier(c, engine);
        zeros << QStringLiteral("0");
    }
    return QStringLiteral("INSERT INTO sistema (%1) VALUES (%2)")
        .arg(cols.join(QLatin1Char(',')), zeros.join(QLatin1Char(',')));
}

void upgrade(Runner& run, const SchemaCatalogue& cat, SqlEngine engine, SchemaDatabase which)
{
    const bool pg = engine == SqlEngine::PostgreSQL;
    bool needsAutoInc = false;
    for (const SchemaTable* t : SchemaManifest::tables(which))
        for (const SchemaColumn& c : t->columns)
            needsAutoInc |= c.type == ColumnType::AutoInc;
    if (pg && needsAutoInc && !cat.hasFunction(QStringLiteral("qv_autoinc")))
        run.exec(SchemaDdl::autoIncFunction());

    for (const SchemaTable* t : SchemaManifest::tables(which)) {
        const QString name = QString::fromLatin1(t->name);
        if (!cat.hasTable(name)) {
            for (const QString& sql : SchemaDdl::createTable(*t, engine))
                run.exec(sql);
        } else {
            for (const SchemaColumn& c : t->columns) {
                if (!cat.column(name, QString::fromLatin1(c.name)))
                    for (const QString& sql : SchemaDdl::addColumn(*t, c, engine))
                        run.exec(sql);
                if (pg && c.type == ColumnType::AutoInc && !cat.hasTrigger(SchemaDdl::autoIncTriggerName(*t)))
                    for (const QString& sql : SchemaDdl::autoIncSupport(*t, c))
                        run.exec(sql);
            }
            for (const SchemaIndex& i : t->indexes)
                if (!cat.hasIndex(SchemaDdl::indexName(*t, i)))
                    run.exec(SchemaDdl::createIndex(*t, i, engine));
        }
        if (t->isSingleRow()) {
            const QVariant rows = run.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(name.toLower()));
            if (rows.toLongLong() == 0)
                run.exec(seedRow(*t, engine));
        }
    }
}

// Brings the database up to the manifest inside the transaction the caller opened.
SchemaUpgradeResult upgradeWithinTransaction(QSqlDatabase db, SqlEngine engine, SchemaDatabase which)
{
    SchemaUpgradeResult result;
    Runner run(db, result.statements);
    QStringList ignored;
    Runner control(db, ignored);
    // Workstations starting together take turns; the catalogue is read only
    // once this one holds the lock (SQLite: BEGIN IMMEDIATE did it).
    if (engine == SqlEngine::PostgreSQL)
        control.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kUpgradeLock));
    SchemaCatalogue cat = SchemaCatalogue::read(db);
    const QString versionTable = QString::fromLatin1(SchemaManager::kVersionTable);
    if (!cat.hasTable(versionTable)) {
        run.exec(
            QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, version INTEGER NOT NULL)").arg(versionTable));
    } else {
        result.fromVersion =
            run.scalar(QStringLiteral("SELECT version FROM %1 WHERE id = 1").arg(versionTable)).toInt();
    }
    if (result.fromVersion > SchemaManifest::kVersion)
        throw qvfiscal::EQvException(
            QStringLiteral("O banco de dados foi atualizado por uma versão mais nova do programa "
                           "(estrutura %1; este programa conhece até a %2). Atualize o programa.")
                .arg(result.fromVersion)
                .arg(SchemaManifest::kVersion)
                .toStdString());

    upgrade(run, cat, engine, which);

    // Changes that adding what is missing cannot express (a changed type,
    // moved data) go here, each under the version that introduced it:
    //   if (result.fromVersion < 2) { ... }

    result.toVersion = SchemaManifest::kVersion;
    if (result.fromVersion == 0)
        run.exec(QStringLiteral("INSERT INTO %1 (id, version) VALUES (1, %2)").arg(versionTable).arg(result.toVersion));
    else if (result.fromVersion != result.toVersion)
        run.exec(QStringLiteral("UPDATE %1 SET version = %2 WHERE id = 1").arg(versionTable).arg(result.toVersion));
    return result;
}

void checkLocalIsSQLite(SqlEngine engine, SchemaDatabase which)
{
    if (which == SchemaDatabase::Local && engine != SqlEngine::SQLite)
        throw qvfiscal::EQvException("O banco de dados local deve ser SQLite.");
}

} // namespace

SchemaUpgradeResult SchemaManager::createOrUpgrade(QSqlDatabase db, SchemaDatabase which)
{
    const SqlEngine engine = SchemaCatalogue::engineOf(db);
    checkLocalIsSQLite(engine, which);
    QStringList ignored;
    Runner control(db, ignored);
    control.exec(engine == SqlEngine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    try {
        SchemaUpgradeResult result = upgradeWithinTransaction(db, engine, which);
        control.exec(QStringLiteral("COMMIT"));
        return result;
    } catch (...) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

SchemaUpgradeResult SchemaManager::createOrUpgrade(Database& db, SchemaDatabase which)
{
    checkLocalIsSQLite(db.engine(), which);
    SchemaUpgradeResult result;
    {
        Transaction tx(db);
        result = upgradeWithinTransaction(db.connection(), db.engine(), which);
        tx.commit();
    }
    // The data layer re-reads the tables it had described.
    db.SchemaChanged();
    return result;
}
