// The data module's progress texts: update scripts and the product recoding
// on the wait notice, the table check and repair on the settings form's
// maintenance status.
#include "core/ui/DataModuleCreate.h"
#include "core/ui/uaviso.h"
#include "tests/support/TestDatabases.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

TEST(ProgressEvents, UpdateScriptsAndRecodingShowTheirProgressOnTheWaitNotice)
{
    qvtest::TestDatabases dbs(SqlEngine::SQLite);
    dbs.dm().dbdados.Exec(QStringLiteral("create table t (a integer)"));
    QPointer<Tfrmaviso> aviso = new Tfrmaviso;
    aviso->mostrar();

    AlterProgress(40);
    EXPECT_EQ(aviso->avisar->text(), "Alterando tabelas : 40 %");

    // qrajustabanco reports through the data module's own handler.
    dbs.dm().qrajustabanco.SetSQL(QStringLiteral("update t set a=1; update t set a=2;"));
    dbs.dm().qrajustabanco.ExecSQL();
    EXPECT_EQ(aviso->avisar->text(), QStringLiteral("Processando ") + "        100,00" + "%...");

    aviso->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(aviso.isNull());
    AlterProgress(50); // no notice: nothing to show, nothing breaks
    dbs.dm().qrajustabanco.ExecSQL();
}

TEST(ProgressEvents, TableMaintenanceWritesIntoTheSettingsStatusLabel)
{
    qvtest::TestProgramFolder folder;
    const QString sound = QString::fromStdString((folder / "dblocal.db").string());
    {
        Database db(QStringLiteral("dblocal"));
        db.Open(DatabaseParams::sqlite(sound));
        db.Exec(QStringLiteral("create table t (a integer)"));
    }
    qvtest::writeFile(folder / "lixo.db", std::string(8192, 'x'));
    const QString damaged = QString::fromStdString((folder / "lixo.db").string());

    QLabel status;
    DefineStatusManutencao(&status);
    struct Case {
        const char* name;
        QString file;
        bool ok;
        QString last; // what the label shows at the end
    };
    const Case cases[] = {
        {"sound file: only the check", sound, true,
         QStringLiteral("Verificando integridade da tabela dblocal - ") + "        100,00" + " %"},
        {"not a database: the repair follows and fails", damaged, false,
         QStringLiteral("Reparando a tabela lixo - ") + "        100,00" + " %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        status.clear();
        EXPECT_TRUE(VerificarTabela(sound)); // the start-up check shows nothing
        EXPECT_EQ(status.text(), "");
        EXPECT_EQ(VerificarTabelaComProgresso(c.file), c.ok);
        EXPECT_EQ(status.text(), c.last);
    }
    DefineStatusManutencao(nullptr);
    tbl_manutencaoVerifyProgress(QStringLiteral("banco"), 10); // no label installed: nothing happens
}
