/*
 * The constructor opens one of two connections, and from then on a non-null pg_ sends each
 * linhas() call to the libpq path, a null one to the sqlite3 path. Each path keeps a map from the
 * SQL text to its prepared statement, so a text is prepared on its first run and reused later. The
 * statements live as long as the object, and no lock guards the maps, so an object belongs to one
 * thread at a time.
 */
#pragma once
// The bare side of a report or lookup on either engine: a connection of its
// own to the bench shop's database through the raw library (sqlite3 or
// libpq), statements prepared once by their text, every row stepped and
// every column read as a grid would read it.
#include "bench/LojaDeBancada.h"

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace qvbench {

class ConsultaCrua {
public:
    explicit ConsultaCrua(const LojaDeBancada& loja)
    {
        if (loja.postgres) {
            QString conninfo = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                   .arg(loja.pg.host)
                                   .arg(loja.pg.port)
                                   .arg(loja.pg.user, loja.pg.database);
            if (!loja.pg.password.isEmpty())
                conninfo += QStringLiteral(" password=") + loja.pg.password;
            pg_ = PQconnectdb(conninfo.toUtf8().constData());
            if (PQstatus(pg_) != CONNECTION_OK)
                throw std::runtime_error(PQerrorMessage(pg_));
            return;
        }
        // Without the create flag, a missing file is an error instead of a new empty database.
        if (sqlite3_open_v2(loja.sharedFile().toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("sqlite3_open");
        // Waits up to five seconds for a lock held by another connection to the file instead of
        // failing at once.
        sqlite3_busy_timeout(db_, 5000);
    }
    ~ConsultaCrua()
    {
        // Statements are finalized before their connection closes. On PostgreSQL the map is empty
        // and db_ is null, which sqlite3_close_v2 accepts.
        for (auto& [sql, st] : sqlite_)
            sqlite3_finalize(st);
        sqlite3_close_v2(db_);
        if (pg_)
            PQfinish(pg_);
    }
    // A copy would release the same handles twice.
    ConsultaCrua(const ConsultaCrua&) = delete;
    ConsultaCrua& operator=(const ConsultaCrua&) = delete;

    // Runs `sql` ('?' for each value, bound as text) and reads every column
    // of every row; the number of rows.
    int linhas(const std::string& sql, const std::vector<QByteArray>& valores = {})
    {
        return pg_ ? linhasPg(sql, valores) : linhasSqlite(sql, valores);
    }

private:
    int linhasSqlite(const std::string& sql, const std::vector<QByteArray>& valores)
    {
        // A reference into the map: a new text starts as null and the prepare call writes the
        // handle straight into its entry.
        sqlite3_stmt*& st = sqlite_[sql];
        if (!st && sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        // SQLite numbers parameters from 1. A reset keeps old bindings, so a repeated text must be
        // given all its values again.
        for (size_t i = 0; i < valores.size(); ++i)
            sqlite3_bind_text(st, static_cast<int>(i + 1), valores[i].constData(), static_cast<int>(valores[i].size()),
                              SQLITE_TRANSIENT);
        int n = 0;
        const int colunas = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < colunas; ++c)
                benchmark::DoNotOptimize(sqlite3_column_type(st, c) == SQLITE_TEXT
                                             ? static_cast<const void*>(sqlite3_column_text(st, c))
                                             : static_cast<const void*>(nullptr));
            ++n;
        }
        // Makes the statement ready for new bindings and ends its read on the database.
        sqlite3_reset(st);
        return n;
    }

    int linhasPg(const std::string& sql, const std::vector<QByteArray>& valores)
    {
        // The name comes from the map's size before the insertion: q0 for the first text, q1 for
        // the second. A known text keeps its name.
        auto [nome, novo] = pgNomes_.try_emplace(sql, "q" + std::to_string(pgNomes_.size()));
        if (novo) {
            std::string texto;
            int p = 0;
            // Numbers the marks as libpq wants them: "a=? and b=?" becomes "a=$1 and b=$2", with p
            // ending at 2. Marks inside quoted text would be numbered too, so the SQL must not
            // hold any.
            for (const char c : sql)
                texto += c == '?' ? "$" + std::to_string(++p) : std::string(1, c);
            PGresult* r = PQprepare(pg_, nome->second.c_str(), texto.c_str(), p, nullptr);
            // The status is read before PQclear frees the result; the error text belongs to the
            // connection and survives it.
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
            if (!ok)
                throw std::runtime_error(PQerrorMessage(pg_));
        }
        // Only pointers are kept; the byte arrays outlive the call and end in a zero byte, as text
        // parameters need.
        std::vector<const char*> v;
        for (const QByteArray& b : valores)
            v.push_back(b.constData());
        PGresult* r =
            PQexecPrepared(pg_, nome->second.c_str(), static_cast<int>(v.size()), v.data(), nullptr, nullptr, 0);
        const int n = PQntuples(r);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < PQnfields(r); ++c)
                benchmark::DoNotOptimize(PQgetvalue(r, i, c));
        PQclear(r);
        return n;
    }

    sqlite3* db_ = nullptr;
    PGconn* pg_ = nullptr;
    std::map<std::string, sqlite3_stmt*> sqlite_;
    std::map<std::string, std::string> pgNomes_;
};

} // namespace qvbench
