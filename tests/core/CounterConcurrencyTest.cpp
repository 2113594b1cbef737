// Two processes taking numbers from one counter row at the same time never
// get the same number, on either engine.
#include "tests/support/TestDatabases.h"

#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

namespace {

class Counters : public qvtest::BothEngines {};

// The order and number of arguments are what the worker parses: with the program's name it expects
// 4 for SQLite and 8 for PostgreSQL, and ends with exit code 2 otherwise.
QStringList workerArguments(const DatabaseParams& p, int times)
{
    if (p.engine == SqlEngine::SQLite)
        return {QStringLiteral("sqlite"), p.file, QString::number(times)};
    return {QStringLiteral("postgres"), p.host, QString::number(p.port), p.user, p.password, p.database,
            QString::number(times)};
}

TEST_P(Counters, TwoProcessesGetDistinctNumbers)
{
    constexpr int times = 500;
    qvtest::CreateTable(banco(), QStringLiteral("contador"), {{QStringLiteral("n"), ColumnType::Integer}});
    banco().Exec(QStringLiteral("insert into contador (n) values (0)"));
    QProcess a, b;
    // Both are started before either is waited for, so that their transactions overlap.
    for (QProcess* p : {&a, &b}) {
        p->setProgram(QStringLiteral(QV_COUNTER_WORKER));
        p->setArguments(workerArguments(databases().sharedParams(), times));
        p->start();
    }
    QSet<qlonglong> seen;
    int total = 0;
    for (QProcess* p : {&a, &b}) {
        ASSERT_TRUE(p->waitForFinished(240000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            // The output ends in a line break, which leaves an empty piece after the split.
            if (line.trimmed().isEmpty())
                continue;
            seen.insert(line.trimmed().toLongLong());
            ++total;
        }
    }
    EXPECT_EQ(total, 2 * times);
    // A number given twice counts in `total` but not in the set: one repetition would leave 999
    // here. A lost update would likewise leave the stored value below 1000.
    EXPECT_EQ(seen.size(), 2 * times);
    EXPECT_EQ(banco().SelectValue(QStringLiteral("select n from contador")).toInt(), 2 * times);
}

QV_INSTANTIATE_BOTH_ENGINES(Counters);

} // namespace
