#include "core/SchemaManager.h"

#include "core/SchemaCatalogue.h"
#include "core/SchemaDdl.h"
#include "core/SqlLiteral.h"
#include "core/TableVersion.h"
#include "core/Transaction.h"
#include "fiscal/base/QvException.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <charconv>
#include <iterator>
#include <map>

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
        QSqlQuery q = query(sql);
        return q.next() ? q.value(0) : QVariant();
    }

    QSqlQuery query(const QString& sql)
    {
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        if (!q.exec(sql))
            throw qvfiscal::EQvException(QStringLiteral("Erro ao ler a estrutura do banco de dados:\n%1\n%2")
                                             .arg(q.lastError().text(), sql)
                                             .toStdString());
        return q;
    }

private:
    QSqlDatabase db_;
    QStringList& log_;
};

// Columns whose type changed after databases were made with the old one, under
// the version that changed it. Their values are converted in place.
struct ColumnRetype {
    int version;
    const char* table;
    const char* column;
    bool widened = false; // a text column made longer: its values stay as they are
};

// Version 2: moments that were created as times of day, so PostgreSQL dropped
// their date. A stored value that still holds its date (SQLite keeps the text
// written) keeps it; a time alone tells no date and becomes NULL.
const ColumnRetype kRetypes[] = {
    {2, "produtos", "data_hora_ultima_alteracao"},
    {2, "prod7", "dti"},
    {2, "prod7", "dtf"},
    {2, "pre1", "data_hora_pedido"},
    {2, "pre1", "data_hora_processo"},
    {2, "pre1", "data_hora_entrega"},
    {2, "tef", "dh"},
    {2, "dfe", "dhResp"},
    {2, "dfe", "dhEmi"},
    {2, "dfe", "dhRecbto"},
    // Version 5: the access-right catalogue's descriptions are longer than 40.
    {5, "acessos", "descricao", true},
    // Version 6: the CSC is kept encrypted, which makes it longer.
    {6, "confignf", "nfce_token", true},
    // Version 13: the cancellation's file name holds the whole key.
    {13, "nfce", "arquivo_XML_Cancelamento", true},
    // Version 16: the delivery complement the order identification takes,
    // and the marking workstation's whole name.
    {16, "pre8", "entrega_complemento", true},
    {16, "pre11", "terminal", true},
    // Version 19: a stage's id holds the shop's CNPJ and the moment whole.
    {19, "statuspd", "id", true},
    // Version 25: settings as long as their fields take.
    {25, "path", "PINPAD_Porta", true},
    {25, "path", "IMPRESSORA_Geral", true},
    {25, "path", "TEF_Disc_Dial_Pasta", true},
    {25, "path", "CAMERA_IP_Host", true},
    {25, "sistema", "balanca_mascara_leitura", true},
    {25, "sistema", "complemento", true},
};

// The change listed for a column (null when none).
const ColumnRetype* retypeOf(const SchemaTable& table, const SchemaColumn& column)
{
    for (const ColumnRetype& r : kRetypes)
        if (qstrcmp(r.table, table.name) == 0 && qstrcmp(r.column, column.name) == 0)
            return &r;
    return nullptr;
}

// SQLite value of a retyped moment: the text when it starts with a date.
QString sqliteMomentOrNull(const QString& column)
{
    return QStringLiteral("CASE WHEN %1 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*' THEN %1 END").arg(column);
}

// The statement that made a SQLite table, and those that made its indexes.
QString sqliteTableSql(Runner& run, const QString& nameLiteral)
{
    return run
        .scalar(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND lower(name) = %1").arg(nameLiteral))
        .toString();
}

QStringList sqliteIndexSql(Runner& run, const QString& nameLiteral)
{
    QStringList indexes;
    QSqlQuery q = run.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND "
                                           "lower(tbl_name) = %1 AND sql IS NOT NULL")
                                .arg(nameLiteral));
    while (q.next())
        indexes << q.value(0).toString();
    return indexes;
}

// The table made again from `create`: its rows copied over (each target
// column from its source expression) and its indexes made again.
void replaceSqliteTable(Runner& run, const QString& name, const QString& create, const QStringList& targets,
                        const QStringList& sources, const QStringList& indexes)
{
    const QString old = QStringLiteral("qv_old_") + name.toLower();
    run.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(SqlLiteral::identifier(name), old));
    run.exec(create);
    run.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                 .arg(SqlLiteral::identifier(name), targets.join(QStringLiteral(", ")),
                      sources.join(QStringLiteral(", ")), old));
    run.exec(QStringLiteral("DROP TABLE %1").arg(old));
    for (const QString& sql : indexes)
        run.exec(sql);
}

// SQLite cannot change a column's type: the table is made again from its own
// definition with the new types (columns the manifest does not know stay), the
// rows copied over and its indexes made again.
void rebuildSqliteTable(Runner& run, const SchemaCatalogue& cat, const SchemaTable& table,
                        const std::vector<const SchemaColumn*>& retyped)
{
    const QString name = QString::fromLatin1(table.name);
    const QString nameLiteral = SqlLiteral::text(name.toLower());
    QString create = sqliteTableSql(run, nameLiteral);
    const QStringList indexes = sqliteIndexSql(run, nameLiteral);
    QStringList targets, sources;
    for (const CatalogueColumn& c : cat.columns(name)) {
        const QString column = SqlLiteral::identifier(c.name);
        targets << column;
        sources << column;
        for (const SchemaColumn* r : retyped) {
            if (c.name.compare(QLatin1StringView(r->name), Qt::CaseInsensitive) != 0)
                continue;
            const ColumnRetype* change = retypeOf(table, *r);
            if (!change || !change->widened)
                sources.last() = sqliteMomentOrNull(column);
            const QRegularExpression declared(QStringLiteral("([\"`\\[]?\\b%1\\b[\"`\\]]?\\s+)\\w+(\\s*\\([^)]*\\))?")
                                                  .arg(QRegularExpression::escape(c.name)),
                                              QRegularExpression::CaseInsensitiveOption);
            create.replace(declared, QStringLiteral("\\1") + SchemaDdl::columnType(*r, SqlEngine::SQLite));
        }
    }
    replaceSqliteTable(run, name, create, targets, sources, indexes);
}

// Converts the columns retyped after `fromVersion` in tables that existed
// before this run (tables made now already have the new types).
void retypeColumns(Runner& run, const SchemaCatalogue& cat, SqlEngine engine, SchemaDatabase which, int fromVersion)
{
    std::map<const SchemaTable*, std::vector<const SchemaColumn*>> byTable;
    for (const ColumnRetype& r : kRetypes) {
        const SchemaTable* table = SchemaManifest::table(QLatin1StringView(r.table));
        if (r.version <= fromVersion || !table || table->database != which)
            continue;
        const CatalogueColumn* existing = cat.column(QString::fromLatin1(r.table), QString::fromLatin1(r.column));
        const SchemaColumn* column = table->column(QLatin1StringView(r.column));
        // A time of day becoming a timestamp, or a text column made longer.
        const bool pending =
            r.widened ? existing && column && existing->length > 0 && existing->length < column->length
                      : existing && column
                            && !existing->declaredType.contains(QLatin1StringView("timestamp"), Qt::CaseInsensitive);
        if (pending)
            byTable[table].push_back(column);
    }
    for (const auto& [table, columns] : byTable) {
        if (engine == SqlEngine::SQLite) {
            rebuildSqliteTable(run, cat, *table, columns);
            continue;
        }
        for (const SchemaColumn* c : columns) {
            const ColumnRetype* change = retypeOf(*table, *c);
            run.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3%4")
                         .arg(SchemaDdl::identifier(table->name, engine), SchemaDdl::identifier(c->name, engine),
                              SchemaDdl::columnType(*c, engine),
                              change && change->widened ? QString() : QStringLiteral(" USING NULL")));
        }
    }
}

// Version 15: SQLite tables made before it number their engine-assigned keys
// without AUTOINCREMENT, so the key of the last row deleted came back. They are
// made again with it; the copied rows leave the sequence at the largest key.
void autoincrementSqliteKeys(Runner& run, const SchemaCatalogue& cat, SchemaDatabase which, int fromVersion)
{
    if (fromVersion >= 15)
        return;
    for (const SchemaTable* t : SchemaManifest::tables(which)) {
        const SchemaColumn* key = t->key ? t->column(QLatin1StringView(t->key)) : nullptr;
        const QString name = QString::fromLatin1(t->name);
        if (!key || key->type != ColumnType::AutoInc || !cat.hasTable(name))
            continue;
        const QString nameLiteral = SqlLiteral::text(name.toLower());
        QString create = sqliteTableSql(run, nameLiteral);
        if (create.contains(QLatin1StringView("AUTOINCREMENT"), Qt::CaseInsensitive))
            continue;
        const QRegularExpression declared(QStringLiteral("(\\b%1\\b[\"`\\]]?\\s+INTEGER\\s+PRIMARY\\s+KEY)")
                                              .arg(QRegularExpression::escape(QString::fromLatin1(key->name))),
                                          QRegularExpression::CaseInsensitiveOption);
        if (!create.contains(declared))
            continue;
        create.replace(declared, QStringLiteral("\\1 AUTOINCREMENT"));
        QStringList columns;
        for (const CatalogueColumn& c : cat.columns(name))
            columns << SqlLiteral::identifier(c.name);
        replaceSqliteTable(run, name, create, columns, columns, sqliteIndexSql(run, nameLiteral));
    }
}

// Indexes a later one took the place of, under the version that replaced
// them: the new one is made by the upgrade (missing), then the old one goes.
struct ReplacedIndex {
    int version;
    const char* table;
    const char* index; // the old one's name in the manifest
};

// Version 30: a product's first package and tax rows and an NCM's first
// rate row are found by (key, qv_id) alone, with no sort of the key's rows
// (PostgreSQL otherwise sorts them, or walks the whole table in qv_id order).
const ReplacedIndex kReplacedIndexes[] = {
    {30, "prod1", "codigo"},
    {30, "prod6", "codigo"},
    {30, "cf", "cf"},
};

void dropReplacedIndexes(Runner& run, const SchemaCatalogue& cat, SchemaDatabase which, int fromVersion)
{
    for (const ReplacedIndex& r : kReplacedIndexes) {
        const SchemaTable* t = SchemaManifest::table(QLatin1StringView(r.table));
        if (r.version <= fromVersion || !t || t->database != which)
            continue;
        const QString name = SchemaDdl::indexName(*t, SchemaIndex{r.index, {}});
        if (cat.hasIndex(name))
            run.exec(QStringLiteral("DROP INDEX %1").arg(name));
    }
}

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

bool isSistemaCounter(const SchemaTable& table, const SchemaColumn& column)
{
    if (qstrcmp(table.name, "sistema") != 0)
        return false;
    for (const char* c : kSistemaCounters)
        if (qstricmp(c, column.name) == 0)
            return true;
    return false;
}

// The change counts of the tables TableVersion.h names that live in this
// database: their table with a row each, and on each of them the triggers
// that move its row, named after the columns they watch (a column added to
// the table later makes them again under the new name).
void changeCounts(Runner& run, const SchemaCatalogue& cat, SqlEngine engine, SchemaDatabase which)
{
    const bool pg = engine == SqlEngine::PostgreSQL;
    const QString counts = QString::fromLatin1(kTableChangeCounts);
    std::vector<const SchemaTable*> tables;
    for (const char* name : kTablesWithChangeCounts)
        if (const SchemaTable* t = SchemaManifest::table(QLatin1StringView(name)); t && t->database == which)
            tables.push_back(t);
    if (tables.empty())
        return;
    if (!cat.hasTable(counts))
        run.exec(
            QStringLiteral("CREATE TABLE %1 (tabela VARCHAR(30) PRIMARY KEY, versao BIGINT NOT NULL)").arg(counts));
    if (pg && !cat.hasFunction(QStringLiteral("qv_mudanca")))
        run.exec(QStringLiteral("CREATE OR REPLACE FUNCTION qv_mudanca() RETURNS trigger LANGUAGE plpgsql AS $qv$\n"
                                "BEGIN\n"
                                "  UPDATE %1 SET versao=versao+1 WHERE tabela=TG_ARGV[0];\n"
                                "  RETURN NULL;\n"
                                "END\n"
                                "$qv$")
                     .arg(counts));
    for (const SchemaTable* t : tables) {
        const QString name = QString::fromLatin1(t->name).toLower();
        const QString literal = SqlLiteral::text(name);
        if (run.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE tabela=%2").arg(counts, literal)).toInt() == 0)
            run.exec(QStringLiteral("INSERT INTO %1 (tabela,versao) VALUES (%2,0)").arg(counts, literal));
        QStringList columns;
        for (const SchemaColumn& c : t->columns)
            if (!isSistemaCounter(*t, c))
                columns << SchemaDdl::identifier(c.name, engine);
        const QString watched = columns.join(u',');
        const QString prefix = QStringLiteral("qv_mudanca_%1_").arg(name);
        const QString trigger =
            prefix
            + QString::fromLatin1(
                QCryptographicHash::hash(watched.toLower().toUtf8(), QCryptographicHash::Md5).toHex().left(8));
        if (cat.hasTrigger(pg ? trigger : trigger + QStringLiteral("_u")))
            continue;
        for (const QString& old : cat.triggersStartingWith(prefix))
            run.exec(pg ? QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(old, name)
                        : QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(old));
        if (pg) {
            run.exec(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT OR DELETE OR UPDATE OF %2 ON %3 FOR EACH STATEMENT "
                                    "EXECUTE FUNCTION qv_mudanca(%4)")
                         .arg(trigger, watched, name, literal));
            continue;
        }
        const QString move =
            QStringLiteral("BEGIN UPDATE %1 SET versao=versao+1 WHERE tabela=%2; END").arg(counts, literal);
        run.exec(QStringLiteral("CREATE TRIGGER %1_i AFTER INSERT ON %2 %3").arg(trigger, name, move));
        run.exec(QStringLiteral("CREATE TRIGGER %1_u AFTER UPDATE OF %2 ON %3 %4").arg(trigger, watched, name, move));
        run.exec(QStringLiteral("CREATE TRIGGER %1_d AFTER DELETE ON %2 %3").arg(trigger, name, move));
    }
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
                if (!cat.hasIndex(SchemaDdl::indexName(*t, i))) {
                    if (i.fit)
                        run.exec(QString::fromLatin1(i.fit));
                    run.exec(SchemaDdl::createIndex(*t, i, engine));
                }
        }
        if (t->isSingleRow()) {
            const QVariant rows = run.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(name.toLower()));
            if (rows.toLongLong() == 0)
                run.exec(seedRow(*t, engine));
        }
    }
}

// What the manifest asks of one database, as a short text: its version, its
// tables with their columns and indexes, and the change counts kept. A
// database that recorded the same one is up to date.
const QString& manifestFingerprint(SchemaDatabase which)
{
    // The pieces, each followed by '|', go into one text hashed once (hashing
    // piece by piece gives the same fingerprint at several times the cost).
    const auto make = [](SchemaDatabase w) {
        QByteArray texto;
        texto.reserve(1 << 17);
        const auto add = [&texto](QByteArrayView b) { texto.append(b).append('|'); };
        const auto numero = [&texto](long long n) {
            char algarismos[24];
            const auto fim = std::to_chars(std::begin(algarismos), std::end(algarismos), n).ptr;
            texto.append(algarismos, fim - algarismos);
        };
        numero(SchemaManifest::kVersion);
        texto.append('|');
        for (const SchemaTable* t : SchemaManifest::tables(w)) {
            add(t->name);
            add(t->key ? t->key : "");
            for (const SchemaColumn& c : t->columns) {
                texto.append(c.name).append(' ');
                numero(int(c.type));
                texto.append(' ');
                numero(c.length);
                texto.append('|');
            }
            for (const SchemaIndex& i : t->indexes) {
                add(i.name);
                for (const char* c : i.columns)
                    add(c);
                numero(i.unique);
                add(i.where ? i.where : "");
            }
        }
        for (const char* t : kTablesWithChangeCounts)
            add(t);
        for (const char* c : kSistemaCounters)
            add(c);
        return QString::fromLatin1(QCryptographicHash::hash(texto, QCryptographicHash::Sha1).toHex().left(16));
    };
    static const QString banco = make(SchemaDatabase::Banco);
    static const QString local = make(SchemaDatabase::Local);
    return which == SchemaDatabase::Banco ? banco : local;
}

// Whether the database recorded this program's manifest (and each of its
// tables and settings rows is there): then nothing more is read of its
// catalogue (columns, indexes), which is most of a start's schema work.
// Checked once per start, before any lock is taken; a database that is not
// up to date goes the whole way, under the lock.
bool recordedUpToDate(QSqlDatabase db, SqlEngine engine, SchemaDatabase which)
{
    QStringList ignored;
    Runner run(db, ignored);
    const QString versionTable = QString::fromLatin1(SchemaManager::kVersionTable);
    // The names of its tables (a short list, not the catalogue's columns):
    // a table lost behind the program's back is made again at this start.
    QSet<QString> tables;
    QSqlQuery names = run.query(engine == SqlEngine::SQLite
                                    ? QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type='table'")
                                    : QStringLiteral("SELECT lower(tablename) FROM pg_tables WHERE "
                                                     "schemaname=current_schema()"));
    while (names.next())
        tables.insert(names.value(0).toString());
    if (!tables.contains(versionTable))
        return false;
    for (const SchemaTable* t : SchemaManifest::tables(which))
        if (!tables.contains(QString::fromLatin1(t->name).toLower()))
            return false;
    QSqlQuery q = run.query(QStringLiteral("SELECT * FROM %1 WHERE id = 1").arg(versionTable));
    if (!q.next() || q.value(QStringLiteral("version")).toInt() != SchemaManifest::kVersion
        || q.record().indexOf(QStringLiteral("manifesto")) < 0
        || q.value(QStringLiteral("manifesto")).toString() != manifestFingerprint(which))
        return false;
    for (const SchemaTable* t : SchemaManifest::tables(which))
        if (t->isSingleRow()
            && !run.query(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(QString::fromLatin1(t->name).toLower()))
                    .next())
            return false;
    return true;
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
        run.exec(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, version INTEGER NOT NULL, manifesto "
                                "VARCHAR(40))")
                     .arg(versionTable));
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
    // Changes that adding what is missing cannot express, each under the
    // version that introduced it.
    retypeColumns(run, cat, engine, which, result.fromVersion);
    if (engine == SqlEngine::SQLite)
        autoincrementSqliteKeys(run, SchemaCatalogue::read(db), which, result.fromVersion);
    if (result.fromVersion > 0)
        dropReplacedIndexes(run, cat, which, result.fromVersion);
    // After the tables made again above, which took their triggers along.
    changeCounts(run, result.changed() ? SchemaCatalogue::read(db) : cat, engine, which);

    result.toVersion = SchemaManifest::kVersion;
    if (result.fromVersion == 0)
        run.exec(QStringLiteral("INSERT INTO %1 (id, version) VALUES (1, %2)").arg(versionTable).arg(result.toVersion));
    else if (result.fromVersion != result.toVersion)
        run.exec(QStringLiteral("UPDATE %1 SET version = %2 WHERE id = 1").arg(versionTable).arg(result.toVersion));
    // The manifest it now matches, which lets the next starts skip all this.
    if (cat.hasTable(versionTable) && !cat.column(versionTable, QStringLiteral("manifesto")))
        run.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN manifesto VARCHAR(40)").arg(versionTable));
    const QString fingerprint = manifestFingerprint(which);
    if (run.scalar(QStringLiteral("SELECT manifesto FROM %1 WHERE id = 1").arg(versionTable)).toString() != fingerprint)
        run.exec(QStringLiteral("UPDATE %1 SET manifesto = %2 WHERE id = 1")
                     .arg(versionTable, SqlLiteral::text(fingerprint)));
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
    if (recordedUpToDate(db, engine, which))
        return {SchemaManifest::kVersion, SchemaManifest::kVersion, {}};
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
    if (recordedUpToDate(db.connection(), db.engine(), which))
        return {SchemaManifest::kVersion, SchemaManifest::kVersion, {}};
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
