#pragma once
// A bare sqlite3 connection to the shop's database file, the raw side the
// data layer is measured beside: opened with a busy time-out, statements run
// as text, closed with the object.
#include <QString>
#include <sqlite3.h>
#include <stdexcept>

namespace qvbench {

class SqliteBruto {
public:
    explicit SqliteBruto(const QString& arquivo)
    {
        if (sqlite3_open(arquivo.toUtf8().constData(), &db_) != SQLITE_OK)
            throw std::runtime_error("sqlite3_open");
        sqlite3_busy_timeout(db_, 5000);
    }
    ~SqliteBruto() { sqlite3_close_v2(db_); }
    SqliteBruto(const SqliteBruto&) = delete;
    SqliteBruto& operator=(const SqliteBruto&) = delete;

    void exec(const char* sql)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
    }
    sqlite3* db() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

} // namespace qvbench
