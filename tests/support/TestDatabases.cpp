#include "tests/support/TestDatabases.h"

#include "core/SchemaDdl.h"

#include <QAtomicInteger>
#include <QDir>
#include <QRandomGenerator>
#include <deque>
#include <unistd.h>

namespace qvtest {

namespace {

DatabaseParams serverParams(const PostgresParams& s, const QString& database)
{
    return DatabaseParams::postgres(QString::fromStdString(s.host), s.port, QString::fromStdString(s.user),
                                    QString::fromStdString(s.password), database);
}

} // namespace

ScratchPostgresDatabase::ScratchPostgresDatabase(const PostgresParams& server) : server_(server)
{
    static QAtomicInteger<quint32> counter;
    name_ = QStringLiteral("qvt_%1_%2_%3")
                .arg(::getpid())
                .arg(++counter)
                .arg(QRandomGenerator::global()->generate() % 1000000);
    Database admin(QStringLiteral("postgres"));
    admin.Open(serverParams(server_, QStringLiteral("postgres")));
    admin.Exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name_));
}

ScratchPostgresDatabase::~ScratchPostgresDatabase()
{
    try {
        Database admin(QStringLiteral("postgres"));
        admin.Open(serverParams(server_, QStringLiteral("postgres")));
        admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
    } catch (...) {
        // The throwaway cluster goes away with the test run anyway.
    }
}

DatabaseParams ScratchPostgresDatabase::params() const { return serverParams(server_, name_); }

TestDatabases::TestDatabases(SqlEngine engine, const std::optional<PostgresParams>& server) : engine_(engine)
{
    QDir(QString::fromStdString(folder_.str())).mkpath(QStringLiteral("temp"));
    QDir(QString::fromStdString(folder_.str())).mkpath(QStringLiteral("dados"));
    dm_ = std::make_unique<Tdm>();
    dm_->OpenLocal(QString::fromStdString(folder_.str()));
    if (engine == SqlEngine::PostgreSQL) {
        if (!server)
            throw EDatabaseError(QStringLiteral("Servidor PostgreSQL de teste não informado"));
        pg_ = std::make_unique<ScratchPostgresDatabase>(*server);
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
        dbs_ = std::make_unique<TestDatabases>(SqlEngine::PostgreSQL, server);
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
