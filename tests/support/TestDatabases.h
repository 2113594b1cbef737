#pragma once
// Databases for tests of anything that reads or writes: a Tdm whose local
// database is SQLite in a fresh temporary program folder and whose shared
// database is either SQLite (local mode) or a fresh PostgreSQL database of
// the test server (unique name, dropped afterwards).
//
// A suite that must hold on both engines:
//   class MyTest : public qvtest::BothEngines {};
//   TEST_P(MyTest, Something) { dm().qru.SetSQL(...); ... }
//   QV_INSTANTIATE_BOTH_ENGINES(MyTest);
#include "core/SchemaManifest.h"
#include "core/SqlDialect.h"
#include "core/udm.h"
#include "tests/support/PostgresTestServer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace qvtest {

// A PostgreSQL database of its own on the test server, dropped on
// destruction. Throws when the server cannot be reached. Made empty, or as a
// copy of `copyOf` (a database nobody is connected to).
class ScratchPostgresDatabase {
public:
    explicit ScratchPostgresDatabase(const PostgresParams& server, const QString& copyOf = {});
    ~ScratchPostgresDatabase();
    ScratchPostgresDatabase(const ScratchPostgresDatabase&) = delete;
    ScratchPostgresDatabase& operator=(const ScratchPostgresDatabase&) = delete;

    const QString& name() const { return name_; }
    // Parameters for Database::Open (one more connection, another process...).
    DatabaseParams params() const;

private:
    PostgresParams server_;
    QString name_;
};

// How a PostgreSQL shared database starts: empty, or as a copy of one that
// already holds the program's schema (made once per process: copying its
// files costs a small part of creating some hundred tables, triggers and
// sequences for every case). The copy is what creating the schema makes.
enum class SharedStart { Empty, ProgramSchemaCopy };

// A Tdm on fresh databases; becomes the shared instance dm() while alive.
class TestDatabases {
public:
    // Shared database on `engine`; for PostgreSQL the server must be given.
    explicit TestDatabases(SqlEngine engine, const std::optional<PostgresParams>& server = std::nullopt,
                           SharedStart start = SharedStart::Empty);
    ~TestDatabases();

    Tdm& dm() { return *dm_; }
    SqlEngine engine() const { return engine_; }
    const TestProgramFolder& folder() const { return folder_; }
    // Where the shared database lives, to open it again from elsewhere.
    DatabaseParams sharedParams() const;

private:
    SqlEngine engine_;
    TestProgramFolder folder_;
    std::unique_ptr<ScratchPostgresDatabase> pg_;
    std::unique_ptr<Tdm> dm_;
    Tdm* previous_ = nullptr;
};

// The fixture of suites that run on both engines (see the top of the file).
// On PostgreSQL it skips when there is no test server, unless
// QV_PG_REQUIRED=1 makes that a failure.
class BothEngines : public ::testing::TestWithParam<SqlEngine> {
protected:
    void SetUp() override;
    void TearDown() override;

    Tdm& dm() { return dbs_->dm(); }
    Database& banco() { return dbs_->dm().dbdados; }
    Database& dblocal() { return dbs_->dm().dblocal; }
    SqlEngine engine() const { return GetParam(); }
    bool isPostgres() const { return GetParam() == SqlEngine::PostgreSQL; }
    TestDatabases& databases() { return *dbs_; }

    std::unique_ptr<TestDatabases> dbs_;
    SharedStart start_ = SharedStart::Empty;
};

std::string EngineName(const ::testing::TestParamInfo<SqlEngine>& info);

// A table of a test's own, made with the schema's DDL for the database's
// engine. Without a key the table gets the hidden surrogate key. indexes:
// name -> columns.
struct ColumnSpec {
    QString name;
    ColumnType type;
    int size = 0;
};
void CreateTable(Database& db, const QString& table, const QVector<ColumnSpec>& columns, const QString& key = {},
                 const QMap<QString, QStringList>& indexes = {});

} // namespace qvtest

inline void PrintTo(SqlEngine e, std::ostream* os) { *os << SqlDialect(e).name().toStdString(); }

#define QV_INSTANTIATE_BOTH_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(SqlEngine::SQLite, SqlEngine::PostgreSQL), \
                             ::qvtest::EngineName)
