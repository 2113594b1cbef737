/*
 * Each object owns one uniquely named Qt connection, and db_ is the handle that exec, scalar and
 * connectAgain rely on. The factories open it without reporting a failure, so a test asks isOpen()
 * and error() before going on. An empty pgName_ means SQLite; a filled one sends connectAgain to
 * the QPSQL driver and makes the destructor drop the database.
 */
#pragma once
// A fresh, empty database of either engine for the schema tests: a SQLite
// file in the test's program folder, or a uniquely named PostgreSQL database
// on the test server that is dropped again at the end.
#include "tests/support/PostgresTestServer.h"
#include "tests/support/TestProgramFolder.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <memory>

class SchemaTestDatabase {
public:
    static std::unique_ptr<SchemaTestDatabase> sqlite(const qvtest::TestProgramFolder& folder, const QString& file)
    {
        auto t = std::unique_ptr<SchemaTestDatabase>(new SchemaTestDatabase);
        t->db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), t->connection_);
        t->db_.setDatabaseName(QString::fromStdString((folder / file.toStdString()).string()));
        t->db_.open();
        return t;
    }

    static std::unique_ptr<SchemaTestDatabase> postgres(const qvtest::PostgresParams& p)
    {
        auto t = std::unique_ptr<SchemaTestDatabase>(new SchemaTestDatabase);
        t->params_ = p;
        // Lower-case hex digits and underscores only, so the name can stand unquoted in CREATE
        // DATABASE and DROP DATABASE.
        t->pgName_ = QStringLiteral("qv_schema_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        {
            // A database is created from a session on another one, here "postgres". The block ends
            // the handle's life before removeDatabase, which Qt wants called with no handle left.
            QSqlDatabase admin = t->pgConnection(t->connection_ + QStringLiteral("_admin"), QStringLiteral("postgres"));
            if (admin.open())
                QSqlQuery(admin).exec(QStringLiteral("CREATE DATABASE ") + t->pgName_);
            admin.close();
        }
        QSqlDatabase::removeDatabase(t->connection_ + QStringLiteral("_admin"));
        t->db_ = t->pgConnection(t->connection_, t->pgName_);
        t->db_.open();
        return t;
    }

    ~SchemaTestDatabase()
    {
        // Closed before the drop below, because PostgreSQL refuses to drop a database that still
        // has sessions; connections from connectAgain must be closed by then too.
        db_.close();
        // Lets go of the member's own reference, so that removeDatabase finds the connection
        // unused.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
        if (!pgName_.isEmpty()) {
            {
                QSqlDatabase admin = pgConnection(connection_ + QStringLiteral("_drop"), QStringLiteral("postgres"));
                if (admin.open())
                    QSqlQuery(admin).exec(QStringLiteral("DROP DATABASE IF EXISTS ") + pgName_);
                admin.close();
            }
            QSqlDatabase::removeDatabase(connection_ + QStringLiteral("_drop"));
        }
    }

    // Another connection to the same database (another workstation), made in
    // the calling thread; the caller closes it and removes `name`.
    QSqlDatabase connectAgain(const QString& name) const
    {
        QSqlDatabase other;
        if (pgName_.isEmpty()) {
            other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            other.setDatabaseName(db_.databaseName());
            // Waits up to 20 seconds (20000 ms) for another connection's lock before giving up.
            // Connection options count only if set before open().
            other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=20000"));
        } else {
            other = pgConnection(name, pgName_);
        }
        other.open();
        return other;
    }

    QSqlDatabase& db() { return db_; }
    bool isOpen() const { return db_.isOpen(); }
    // Tells why the connection failed; a failed statement keeps its error on its own QSqlQuery,
    // which is why exec returns that text itself.
    QString error() const { return db_.lastError().text(); }

    // Runs one statement; returns its error text (empty on success).
    QString exec(const QString& sql)
    {
        QSqlQuery q(db_);
        return q.exec(sql) ? QString() : q.lastError().text();
    }
    // First column of the first row. A failed statement and an empty result both give an invalid
    // QVariant, so use exec where the difference matters.
    QVariant scalar(const QString& sql)
    {
        QSqlQuery q(db_);
        if (!q.exec(sql) || !q.next())
            return {};
        return q.value(0);
    }

private:
    SchemaTestDatabase() : connection_(QStringLiteral("schema_") + QUuid::createUuid().toString(QUuid::Id128)) {}

    QSqlDatabase pgConnection(const QString& name, const QString& database) const
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(QString::fromStdString(params_.host));
        db.setPort(params_.port);
        db.setUserName(QString::fromStdString(params_.user));
        db.setPassword(QString::fromStdString(params_.password));
        db.setDatabaseName(database);
        return db;
    }

    QString connection_;
    QSqlDatabase db_;
    qvtest::PostgresParams params_;
    QString pgName_;
};
