#pragma once
// The shop of the point-of-sale benchmarks: a program folder in a temporary
// directory with the data module open on it and both schemas in place. The
// shop's database is SQLite under dados/ or, when asked, a database of its
// own on the PostgreSQL server that QV_PG_HOST/PORT/USER name, dropped once
// the shop has closed its connections. It may start as a copy of a model
// database made before (bench/LojaGrande.h keeps one between runs).
#include "core/ProgramFolder.h"
#include "core/SchemaManager.h"
#include "core/udm.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

namespace qvbench {

class LojaDeBancada {
public:
    // `prefixo` names the PostgreSQL database (with the process id after it).
    // `modelo`, when given, is what the shop's database starts as: on SQLite
    // a database file copied in, on PostgreSQL a database of the same server
    // taken as the template (no one may be connected to it).
    LojaDeBancada(bool naPostgres, const QString& prefixo, const QString& modelo = QString()) : postgres(naPostgres)
    {
        SetDm(&dm);
        ProgramFolder::set(dir.path());
        dm.OpenLocal(dir.path());
        for (const char* pasta : {"dados", "qvd_log", "temp"})
            QDir(dir.path()).mkpath(QString::fromLatin1(pasta));
        if (postgres) {
            admin =
                DatabaseParams::postgres(qEnvironmentVariable("QV_PG_HOST"), qEnvironmentVariableIntValue("QV_PG_PORT"),
                                         qEnvironmentVariable("QV_PG_USER", QStringLiteral("postgres")),
                                         qEnvironmentVariable("QV_PG_PASSWORD"), QStringLiteral("postgres"));
            pg = admin;
            pg.database = QStringLiteral("%1_%2").arg(prefixo).arg(::getpid());
            Database a(QStringLiteral("postgres"));
            a.Open(admin);
            a.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(pg.database));
            a.Exec(modelo.isEmpty() ? QStringLiteral("CREATE DATABASE %1").arg(pg.database)
                                    : QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(pg.database, modelo));
            dm.OpenShared(pg);
        } else {
            if (!modelo.isEmpty())
                QFile::copy(modelo, sharedFile());
            dm.OpenSharedLocalMode(QDir(dir.path()).filePath(QStringLiteral("dados")));
        }
        SchemaManager::createOrUpgrade(dm.dbdados, SchemaDatabase::Banco);
        SchemaManager::createOrUpgrade(dm.dblocal, SchemaDatabase::Local);
    }
    // What the shop builds on it (a window, the terminal) is gone by now; no
    // connection may be left to the database being dropped.
    ~LojaDeBancada()
    {
        SetDm(nullptr);
        dm.CloseAll();
        if (postgres) {
            Database a(QStringLiteral("postgres"));
            a.Open(admin);
            a.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(pg.database));
        }
    }
    LojaDeBancada(const LojaDeBancada&) = delete;
    LojaDeBancada& operator=(const LojaDeBancada&) = delete;

    QString sharedFile() const { return Tdm::SharedDatabaseFile(QDir(dir.path()).filePath(QStringLiteral("dados"))); }
    QString localFile() const { return Tdm::LocalDatabaseFile(dir.path()); }

    QTemporaryDir dir;
    Tdm dm;
    bool postgres; // the shop's database on PostgreSQL (else SQLite)
    DatabaseParams admin;
    DatabaseParams pg;
};

} // namespace qvbench
