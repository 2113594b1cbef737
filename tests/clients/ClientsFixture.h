/*
 * Prepares a database test of the client code: the base class builds the schema, then SetUp points
 * the program at the test's folder and writes the settings. A derived fixture calls this SetUp
 * first, checks dbs_, and only then adds its rows. Tests work on the database through the SQL
 * helpers and read the written files back as text. Making client writes fail comes last in the
 * preparation, since rows of cliente can no longer be inserted or updated afterwards.
 */
#pragma once
// The program's schema on both engines, a company CNPJ, the client counter
// and, in client/server mode, the shop's file server holding the data folder.
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/Windows1252.h"
#include "tests/support/FakeFileServer.h"
#include "tests/support/ProgramSchema.h"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <memory>

namespace qvtest {

class ClientsEngines : public ProgramSchemaEngines {
protected:
    void SetUp() override
    {
        ProgramSchemaEngines::SetUp();
        // A return in the base SetUp ends only that call, so dbs_ is tested again here before the
        // connection is used.
        if (!dbs_)
            return;
        // The daily log and the grid layouts go to the test's own folder.
        const QString pasta = QString::fromStdString(databases().folder().str());
        ProgramFolder::set(pasta);
        QDir(pasta).mkpath(QStringLiteral("qvd_log"));
        SistemaSettings sistema(banco());
        sistema.setValue(QStringLiteral("cnpj"), QStringLiteral("12.345.678/0001-95"));
        sistema.setValue(QStringLiteral("CLIENTES_Seq_Codigo"), 24);
        if (isPostgres()) {
            // The server is created before the settings because its port is known only from the
            // running object.
            fileServer_ = std::make_unique<FakeFileServer>(databases().folder() / "servidor");
            std::filesystem::create_directories(fileServer_->local(kPastaServidor + "\\documentos"));
            PathSettings path(dblocal());
            path.setValue(QStringLiteral("hostserver"), QStringLiteral("127.0.0.1"));
            path.setValue(QStringLiteral("LAN_Porta_Servidor_Arquivos"), fileServer_->port());
            path.setValue(QStringLiteral("Caminho_Servidor_de_Arquivos"), QString::fromStdString(kPastaServidor));
        }
    }
    void exec(const QString& sql) { banco().Exec(sql); }
    QVariant value(const QString& sql) { return banco().SelectValue(sql); }
    int count(const char* sql) { return value(QString::fromLatin1(sql)).toInt(); }
    static QString readFile(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<none>");
    }
    // The day's log (written in Windows-1252).
    QString dailyLog()
    {
        QFile f(DailyLog::fileFor(Clock::today()));
        return f.open(QIODevice::ReadOnly) ? decodeWindows1252(f.readAll()) : QString();
    }
    // A trigger that makes every insert into or update of `cliente` fail.
    void failClientWrites()
    {
        // PostgreSQL needs a function for the trigger to call, while SQLite takes the raise in the
        // trigger body. Both fail with the same text.
        if (isPostgres()) {
            exec("create function falha_cli() returns trigger as $$ begin raise exception 'falha injetada'; end $$ "
                 "language plpgsql");
            exec("create trigger falha_cli_i before insert on cliente for each row execute function falha_cli()");
            exec("create trigger falha_cli_u before update on cliente for each row execute function falha_cli()");
        } else {
            exec(
                "create trigger falha_cli_i before insert on cliente begin select raise(abort, 'falha injetada'); end");
            exec(
                "create trigger falha_cli_u before update on cliente begin select raise(abort, 'falha injetada'); end");
        }
    }

    static inline const std::string kPastaServidor = "c:\\loja\\dados";
    // Stays null on the engine without a file server.
    std::unique_ptr<FakeFileServer> fileServer_;
};

} // namespace qvtest
