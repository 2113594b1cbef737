#pragma once
// Two processes taking numbers from the shop's counters at once: the running
// test program is started twice to run one of its disabled tests, which
// opens the test's database (named in an environment variable) and prints
// one number a line.
#include "core/Database.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace qvtest {

// The parent side: every number both processes printed (a process that
// failed or did not end in three minutes is a test failure).
inline std::vector<int> NumerosDaCorrida(const DatabaseParams& d, const char* variavel, const QString& teste)
{
    const QString banco =
        d.engine == SqlEngine::SQLite
            ? QStringList{"sqlite", d.file, "", "", "", ""}.join(u'\n')
            : QStringList{"pg", d.host, QString::number(d.port), d.user, d.password, d.database}.join(u'\n');
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(variavel), banco);
    QProcess processos[2];
    for (QProcess& p : processos) {
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + teste});
    }
    std::vector<int> numeros;
    for (QProcess& p : processos) {
        if (!p.waitForFinished(180000)) {
            ADD_FAILURE() << "a process of the race did not end";
            continue;
        }
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        for (const QByteArray& linha : p.readAllStandardOutput().split('\n')) {
            bool ok = false;
            const int n = linha.trimmed().toInt(&ok);
            if (ok)
                numeros.push_back(n);
        }
    }
    return numeros;
}

// The child side: the database the parent named.
inline DatabaseParams BancoDaCorrida(const char* variavel)
{
    const QStringList p = QString::fromUtf8(qgetenv(variavel)).split(u'\n');
    if (p.size() != 6)
        return {};
    return p[0] == "sqlite" ? DatabaseParams::sqlite(p[1], false)
                            : DatabaseParams::postgres(p[1], p[2].toInt(), p[3], p[4], p[5]);
}

} // namespace qvtest
