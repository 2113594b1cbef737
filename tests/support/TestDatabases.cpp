#include "tests/support/TestDatabases.h"

#include "core/SchemaDdl.h"
#include "core/SchemaManager.h"

#include <QAtomicInteger>
#include <QDir>
#include <QRandomGenerator>
#include <deque>
#include <map>
#include <unistd.h>

namespace qvtest {

namespace {

DatabaseParams serverParams(const PostgresParams& s, const QString& database)
{
    return DatabaseParams::postgres(QString::fromStdString(s.host), s.port, QString::fromStdString(s.user),
                                    QString::fromStdString(s.password), database);
}

std::string serverKey(const PostgresParams& s) { return s.host + ':' + std::to_string(s.port); }

// What a test process keeps on each server to the end of the run: the
// connection that creates and drops the scratch databases (one connection
// less to open and close for each), and the database holding the program's
// schema that copies are taken from. Closed and dropped once every test has
// run, not by static destructors: the database driver is gone by then.
struct ServerKept {
    std::unique_ptr<Database> admin;
    std::unique_ptr<ScratchPostgresDatabase> programSchema;
};

std::map<std::string, ServerKept>& kept()
{
    static std::map<std::string, ServerKept> all;
    return all;
}

Database& admin(const PostgresParams& server)
{
    std::unique_ptr<Database>& db = kept()[serverKey(server)].admin;
    if (!db || !db->Connected()) {
        db = std::make_unique<Database>(QStringLiteral("postgres"));
        db->Open(serverParams(server, QStringLiteral("postgres")));
    }
    return *db;
}

const QString& programSchemaSource(const PostgresParams& server)
{
    std::unique_ptr<ScratchPostgresDatabase>& source = kept()[serverKey(server)].programSchema;
    if (!source) {
        auto made = std::make_unique<ScratchPostgresDatabase>(server);
        Database db(QStringLiteral("banco"));
        db.Open(made->params());
        SchemaManager::createOrUpgrade(db, SchemaDatabase::Banco);
        db.Close();
        source = std::move(made);
    }
    return source->name();
}

class ReleaseKeptDatabases : public ::testing::Environment {
public:
    void TearDown() override
    {
        for (auto& [server, k] : kept())
            k.programSchema.reset(); // dropped through the admin connection
        kept().clear();
    }
};

[[maybe_unused]] ::testing::Environment* const releasesKept =
    ::testing::AddGlobalTestEnvironment(new ReleaseKeptDatabases);

} // namespace

ScratchPostgresDatabase::ScratchPostgresDatabase(const PostgresParams& server, const QString& copyOf) : server_(server)
{
    static QAtomicInteger<quint32> counter;
    name_ = QStringLiteral("qvt_%1_%2_%3")
                .arg(::getpid())
                .arg(++counter)
                .arg(QRandomGenerator::global()->generate() % 1000000);
    Database& db = admin(server_);
    if (copyOf.isEmpty()) {
        db.Exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name_));
        return;
    }
    // Copying the files (the only way before version 15) skips logging every
    // page of a small database.
    const bool strategy = db.SelectValue(QStringLiteral("SHOW server_version_num")).toInt() >= 150000;
    db.Exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2%3")
                .arg(name_, copyOf, strategy ? QStringLiteral(" STRATEGY FILE_COPY") : QString()));
}

ScratchPostgresDatabase::~ScratchPostgresDatabase()
{
    try {
        admin(server_).Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
    } catch (...) {
        // The throwaway cluster goes away with the test run anyway.
    }
}

DatabaseParams ScratchPostgresDatabase::params() const { return serverParams(server_, name_); }

TestDatabases::TestDatabases(SqlEngine engine, const std::optional<PostgresParams>& server, SharedStart start)
    : engine_(engine)
{
    QDir(QString::fromStdString(folder_.str())).mkpath(QStringLiteral("temp"));
    QDir(QString::fromStdString(folder_.str())).mkpath(QStringLiteral("dados"));
    dm_ = std::make_unique<Tdm>();
    dm_->OpenLocal(QString::fromStdString(folder_.str()));
    if (engine == SqlEngine::PostgreSQL) {
        if (!server)
            throw EDatabaseError(QStringLiteral("Servidor PostgreSQL de teste não informado"));
        pg_ = std::make_unique<ScratchPostgresDatabase>(
            *server, start == SharedStart::ProgramSchemaCopy ? programSchemaSource(*server) : QString());
        dm_->OpenShared(pg_->params());
    } else {
        dm_->OpenSharedLocalMode(QString::fromStdString((folder_ / "dados").string()));
    }
    previous_ = HasDm() ? &::dm() : nullptr;
    SetDm(dm_.get());
}

TestDatabases::~TestDatabases()
{
    if (HasDm() && &::dm() == dm_.get())
        SetDm(previous_);
    dm_.reset(); // closes the connections before the database is dropped
    pg_.reset();
}

DatabaseParams TestDatabases::sharedParams() const
{
    if (pg_)
        return pg_->params();
    return DatabaseParams::sqlite(Tdm::SharedDatabaseFile(QString::fromStdString((folder_ / "dados").string())));
}

void BothEngines::SetUp()
{
    if (GetParam() == SqlEngine::PostgreSQL) {
        QV_REQUIRE_POSTGRES(server);
        dbs_ = std::make_unique<TestDatabases>(SqlEngine::PostgreSQL, server, start_);
    } else {
        dbs_ = std::make_unique<TestDatabases>(SqlEngine::SQLite);
    }
}

void BothEngines::TearDown() { dbs_.reset(); }

std::string EngineName(const ::testing::TestParamInfo<SqlEngine>& info)
{
    return SqlDialect(info.param).name().toStdString();
}

void CreateTable(Database& db, const QString& table, const QVector<ColumnSpec>& columns, const QString& key,
                 const QMap<QString, QStringList>& indexes)
{
    // The schema's own DDL, so that test tables are made as the program's are.
    static std::deque<QByteArray> names; // SchemaTable holds plain C strings
    auto keep = [](const QString& s) { return names.emplace_back(s.toUtf8()).constData(); };
    SchemaTable t{keep(table), SchemaDatabase::Banco, key.isEmpty() ? nullptr : keep(key), {}, {}};
    for (const ColumnSpec& c : columns)
        t.columns.push_back({keep(c.name), c.type, c.size});
    for (auto it = indexes.cbegin(); it != indexes.cend(); ++it) {
        SchemaIndex i{keep(it.key()), {}};
        for (const QString& col : it.value())
            i.columns.push_back(keep(col));
        t.indexes.push_back(i);
    }
    if (db.engine() == SqlEngine::PostgreSQL)
        db.Exec(SchemaDdl::autoIncFunction());
    for (const QString& sql : SchemaDdl::createTable(t, db.engine()))
        db.Exec(sql);
}

} // namespace qvtest
