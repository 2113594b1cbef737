/*
 * Runs the program's start routine against throwaway program folders and checks what it leaves
 * behind: databases, folders, file permissions, log lines, dialogs and the exit request. A test
 * usually makes one start to create the databases, changes settings or drops files into the
 * folder, then starts again and looks at the result. The program folder, the exit flag and the
 * shared module are process-wide, so starts follow one another and must not overlap. Two
 * table-driven tests near the end skip the start and call the path and server parsing functions
 * directly.
 */
#include "core/DailyLog.h"
#include "core/ui/DataModuleCreate.h"
#include "core/ui/ModalDialogs.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/Clock.h"
#include "core/ui/ubd.h"
#include "core/udm.h"
#include "platform/sound/RecordingSound.h"
#include "tests/support/TestDatabases.h"
#include "tests/support/TestProgramFolder.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// One start of the data module in a program folder; the module stays the
// shared instance while the object lives.
class Start {
public:
    // The folder must be set before the start runs, because the start looks for its files there.
    // The exit flag is cleared as well, since a request left by an earlier start would otherwise
    // be read as this one's result.
    explicit Start(const qvtest::TestProgramFolder& folder)
    {
        ProgramFolder::set(QString::fromStdString(folder.str()));
        clearProgramExitRequest();
        SetDm(&dm);
        DataModuleCreate(dm);
    }
    // The destructor body runs before the member dm is destroyed, so the shared pointer is never
    // left on a dead module. If two of these objects overlapped, the end of one would clear the
    // pointer while the other still lived.
    ~Start() { SetDm(nullptr); }
    Tdm dm;
};

// Sets the workstation's settings before the next start.
void setPath(const qvtest::TestProgramFolder& folder, const std::function<void(PathSettings&)>& change)
{
    // A complete start comes first, because the local database and its row in path must exist
    // before they can be changed. It also leaves the default folders and shared database behind,
    // which a test may have to remove.
    Start start(folder);
    PathSettings path(start.dm.dblocal);
    change(path);
}

// The column name is pasted into the SQL text, so pass only a plain column name. A null value
// comes back as an empty text, so comparing with "" covers both null and empty.
QString sistemaText(Tdm& dm, const char* column)
{
    return dm.dbdados.SelectValue(QStringLiteral("select %1 from sistema").arg(column)).toString();
}

QString todaysLog(const qvtest::TestProgramFolder& folder)
{
    // On 31 January 2024 this gives qvd_log/log_20240131.txt.
    const fs::path file = folder / ("qvd_log/log_" + Clock::today().toString("yyyyMMdd").toStdString() + ".txt");
    // Latin-1 makes one character of each byte, so the accented texts the tests search for match
    // only if the log is written in that encoding. A missing log gives an empty text, and a search
    // in it simply finds nothing.
    return fs::exists(file) ? QString::fromLatin1(qvtest::readFile(file)) : QString();
}

int freePort()
{
    QTcpServer probe;
    // Port 0 lets the system choose a free port, which is read back before the probe closes.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort(); // closed again when probe goes: nobody listens there
}

} // namespace

TEST(DataModuleCreate, FirstStartCreatesBothDatabasesAndTheFolders)
{
    qvtest::TestProgramFolder folder;
    {
        DialogResponderScope scope;
        Start start(folder);
        EXPECT_FALSE(programExitRequested());
        EXPECT_TRUE(scope.names().isEmpty());
        EXPECT_EQ(start.dm.dbdados.engine(), SqlEngine::SQLite);
        EXPECT_EQ(start.dm.dbdados.SelectValue("select count(*) from sistema").toInt(), 1);
        EXPECT_EQ(start.dm.dblocal.SelectValue("select count(*) from path").toInt(), 1);
        // `path` stays open on its row for the screens that read it.
        EXPECT_TRUE(start.dm.tblpath.Active());
        EXPECT_EQ(start.dm.tblpath.RecordCount(), 1);
    }
    // The document folders are in the data folder, beside the database, where
    // the writers and readers of the documents look (PastaDados).
    for (const char* f : {"dblocal.db", "dados/banco.db", "temp", "qvd_log", "dados/xml/nfce", "dados/xml/nfe",
                          "dados/xml/compras", "dados/documentos", "dados/comprovantes_tef"})
        EXPECT_TRUE(fs::exists(folder / f)) << f;
    EXPECT_FALSE(fs::exists(folder / "xml"));

    // Other accounts of the machine read none of it: databases (and the
    // journals SQLite keeps beside them), the log and the SQL journals are
    // the owner's only, and so are the folders the start made.
    GravaLogDiario(QStringLiteral("ENTRA NO SISTEMA"));
    // Both writers are called after the first start has ended, so they work here with no shared
    // module set. They make sure there is a log and a journal whose permissions can be checked.
    GravaLinhaTemp(QStringLiteral("select 1"), QStringLiteral("cupom_1.txt"));
    // Keeps only the nine permission bits, so the file type does not disturb the comparison. The
    // -1 for a file that cannot be examined matches no expected mode, so a missing file fails the
    // check.
    auto mode = [&](const std::string& f) {
        struct stat st {};
        return ::stat((folder / f).c_str(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    const std::string log = "qvd_log/log_" + Clock::today().toString("yyyyMMdd").toStdString() + ".txt";
    for (const std::string& f :
         {std::string("dblocal.db"), std::string("dados/banco.db"), std::string("temp/cupom_1.txt"), log})
        EXPECT_EQ(mode(f), 0600) << f;
    // SQLite may have removed its journal when the connection closed, so absence passes too; a
    // journal that is there must be private.
    for (const char* f : {"dblocal.db-wal", "dados/banco.db-wal"})
        EXPECT_TRUE(!fs::exists(folder / f) || mode(f) == 0600) << f;
    // Folders need 0700 rather than 0600, because without the execute bit even the owner could not
    // enter them.
    for (const char* f : {"dados", "temp", "qvd_log", "dados/xml", "dados/xml/nfce", "dados/documentos"})
        EXPECT_EQ(mode(f), 0700) << f;

    // A second start finds everything in place.
    Start again(folder);
    EXPECT_FALSE(programExitRequested());
}

TEST(DataModuleCreate, UpdateScriptsRunOnceAndAreDeleted)
{
    qvtest::TestProgramFolder folder;
    {
        Start first(folder);
    }
    // script.txt runs on the local database and script_bd.txt on the shared one. Two statements in
    // each let the test see that more than the first line is handled. The server name alone does
    // not switch to a server: `local` stays as it was.
    qvtest::writeFile(folder / "script.txt", "update path set hostserver='LOCAL1';\r\nupdate path set banco='B';\r\n");
    qvtest::writeFile(folder / "script_bd.txt",
                      "update sistema set fantasia='LOJA';\r\nupdate sistema set razao='LOJA LTDA';\r\n");
    {
        DialogResponderScope scope;
        Start start(folder);
        EXPECT_FALSE(programExitRequested());
        EXPECT_EQ(sistemaText(start.dm, "razao"), "LOJA LTDA");
        PathSettings path(start.dm.dblocal);
        EXPECT_EQ(path.get(PathField::hostserver), "LOCAL1");
        // Changed again by hand: a rerun of the scripts would undo it.
        start.dm.dbdados.Exec("update sistema set fantasia='OUTRA'");
    }
    EXPECT_FALSE(fs::exists(folder / "script.txt"));
    EXPECT_FALSE(fs::exists(folder / "script_bd.txt"));
    Start again(folder);
    EXPECT_EQ(sistemaText(again.dm, "fantasia"), "OUTRA");
}

TEST(DataModuleCreate, FailingSharedScriptChangesNothingKeepsTheFileAndEndsTheProgram)
{
    qvtest::TestProgramFolder folder;
    {
        Start first(folder);
    }
    // The first statement is valid and the second fails. An empty fantasia afterwards therefore
    // shows that the shared script takes effect as a whole or not at all.
    const std::string script =
        "update sistema set fantasia='MUDOU';\r\ninsert into tabela_que_nao_existe values (1);\r\n";
    qvtest::writeFile(folder / "script_bd.txt", script);
    RecordingSound sound;
    {
        // The alert is modal and opens inside the constructor of Start, so something must close it
        // or the test would wait there.
        DialogResponderScope scope([](DialogRequest& r) { QTest::keyClick(r.dialog.data(), Qt::Key_Escape); });
        Start start(folder);
        EXPECT_TRUE(programExitRequested());
        // Must be an ASSERT: the lines below read the first dialog seen, which would not exist if
        // the list were empty.
        ASSERT_EQ(scope.names(), QStringList{"Tfrmalerta2"});
        EXPECT_EQ(scope.seen()[0].texts.value(0), "Erro na execução do SCRIPT do BD.");
        EXPECT_EQ(scope.seen()[0].texts.value(1), "* * *");
        EXPECT_TRUE(scope.seen()[0].texts.value(2).contains("tabela_que_nao_existe"));
        EXPECT_EQ(sistemaText(start.dm, "fantasia"), "");
    }
    EXPECT_EQ(sound.played(), std::vector<std::string>{"beep"});
    // Compared with the full original text, so a script cut down to its unexecuted part would fail
    // too.
    EXPECT_EQ(qvtest::readFile(folder / "script_bd.txt"), script);
    EXPECT_TRUE(todaysLog(folder).contains("ERRO NA EXECU"));
}

TEST(DataModuleCreate, LocalScriptRunsBeforeTheSharedDatabaseIsOpened)
{
    qvtest::TestProgramFolder folder;
    {
        Start first(folder);
    }
    // The local script moves the data folder: the shared database and its
    // script must already be found at the new place.
    fs::create_directories(folder / "loja/dados/xml"); // xml without nfce: only what is missing is made
    qvtest::writeFile(folder / "loja/dados/xml/manter.txt", "x");
    const std::string loja = (folder / "loja").string();
    // The last part of this path is not "dados", so the data folder becomes loja/dados, and the
    // shared database is expected at loja/dados/banco.db.
    qvtest::writeFile(folder / "script.txt", "update path set dados='" + loja + "';");
    qvtest::writeFile(folder / "script_bd.txt", "update sistema set fantasia='NOVA PASTA';");
    DialogResponderScope scope;
    Start start(folder);
    EXPECT_FALSE(programExitRequested());
    EXPECT_TRUE(fs::exists(folder / "loja/dados/banco.db"));
    EXPECT_EQ(sistemaText(start.dm, "fantasia"), "NOVA PASTA");
    // tblpath must show the value the script wrote, so it cannot keep a row read before the script
    // ran.
    EXPECT_EQ(start.dm.tblpath.FieldByName("dados").AsString(), QString::fromStdString(loja));
    EXPECT_TRUE(fs::exists(folder / "loja/dados/xml/nfce"));
    EXPECT_EQ(qvtest::readFile(folder / "loja/dados/xml/manter.txt"), "x");
}

TEST(DataModuleCreate, LocalScriptErrorsGoToTheDailyLogAndTheFileStays)
{
    qvtest::TestProgramFolder folder;
    {
        Start first(folder);
    }
    // The column does not exist, so the statement fails. Unlike a failing shared script, this one
    // neither opens a dialog nor ends the program.
    qvtest::writeFile(folder / "script.txt", "update path set nao_existe=1;");
    {
        DialogResponderScope scope;
        Start start(folder);
        EXPECT_FALSE(programExitRequested()); // the local script does not stop the start
        EXPECT_TRUE(scope.names().isEmpty());
    }
    EXPECT_TRUE(fs::exists(folder / "script.txt"));
    EXPECT_TRUE(todaysLog(folder).contains(QStringLiteral(":ERRO NA EXECUÇÃO DO SCRIPT LOCAL: ")));
}

// Sale 8's journal committed (the sale is in the database) and the program
// stopped before it deleted the file: it is removed, not reported.
TEST(DataModuleCreate, JournalsLeftInTempAreReportedNotReplayed)
{
    // The number in the journal's name is matched against cupom. Sale 8 has a row, so cupom_8 is
    // deleted and logged as already executed; sale 7 has none, so cupom_7 is logged as pending and
    // kept.
    qvtest::TestProgramFolder folder;
    {
        Start first(folder);
        first.dm.dbdados.Exec("insert into cupom (numero,total) values (8,10)");
    }
    qvtest::writeFile(folder / "temp/cupom_7_2024-01-31-10-00-00-000.txt", "update sistema set fantasia='X';\r\n");
    qvtest::writeFile(folder / "temp/canc_cupom7_2024-01-31-10-05-00-000.txt", "delete from cupom;\r\n");
    qvtest::writeFile(folder / "temp/cupom_8_2024-01-31-10-01-00-000.txt", "update sistema set fantasia='Y';\r\n");
    Start start(folder);
    // Either journal would have set fantasia to X or Y, so an empty value shows that neither was
    // run.
    EXPECT_EQ(sistemaText(start.dm, "fantasia"), "");
    const QString log = todaysLog(folder);
    EXPECT_TRUE(log.contains(":SCRIPT PENDENTE NA PASTA TEMP: cupom_7_2024-01-31-10-00-00-000.txt:"));
    EXPECT_FALSE(log.contains("canc_cupom7"));
    EXPECT_TRUE(fs::exists(folder / "temp/cupom_7_2024-01-31-10-00-00-000.txt"));
    EXPECT_TRUE(log.contains(":SCRIPT JÁ EXECUTADO REMOVIDO DA PASTA TEMP: cupom_8_2024-01-31-10-01-00-000.txt:"));
    EXPECT_FALSE(log.contains("PENDENTE NA PASTA TEMP: cupom_8"));
    EXPECT_FALSE(fs::exists(folder / "temp/cupom_8_2024-01-31-10-01-00-000.txt"));
}

TEST(DataModuleCreate, UnreachableServerShowsTheLocationDialogAndSavesTheAnswer)
{
    qvtest::TestProgramFolder folder;
    // Despite its name, `local` set to true makes the start connect to hostserver. When it is
    // false, the database file in the data folder is used.
    setPath(folder, [&](PathSettings& path) {
        path.set(PathField::local, true);
        path.set(PathField::hostserver, QStringLiteral("127.0.0.1:%1").arg(freePort()));
        path.set(PathField::banco, QStringLiteral("nfce"));
        path.set(PathField::user, QStringLiteral("caixa"));
        path.set(PathField::pw, QStringLiteral("antiga")); // left plain by an older version
    });
    const QString novaPasta = QString::fromStdString((folder / "loja").string());
    {
        QString shownPassword;
        // Runs while the constructor of Start is still waiting for the dialog. shownPassword is
        // captured by reference and so is declared before the scope.
        DialogResponderScope scope([&](DialogRequest& r) {
            auto* f = qobject_cast<Tfrmbd*>(r.dialog);
            ASSERT_NE(f, nullptr);
            EXPECT_TRUE(f->cblocal->isChecked());
            EXPECT_EQ(f->edtusuarioserver->text(), "caixa");
            EXPECT_EQ(f->edtpwserver->echoMode(), QLineEdit::Password);
            shownPassword = f->edtpwserver->text();
            f->edtdados->setText(novaPasta);
            f->cblocal->setChecked(false);
            f->edtpwserver->setText("n0va");
            QTest::mouseClick(f->btsalvabd, Qt::LeftButton);
        });
        Start start(folder);
        // Saving does not continue with the new settings: this start still ends the program, and
        // the next one uses them.
        EXPECT_TRUE(programExitRequested());
        EXPECT_EQ(scope.names(), QStringList{"Tfrmbd"});
        EXPECT_EQ(shownPassword, "antiga");
        PathSettings path(start.dm.dblocal);
        path.reload();
        EXPECT_EQ(path.get(PathField::dados), novaPasta);
        EXPECT_FALSE(path.get(PathField::local));
        // The old password was stored plain; the new one must be stored protected and still be
        // readable through reveal.
        const QString stored = path.get(PathField::pw);
        EXPECT_TRUE(SecretStore::isProtected(stored));
        EXPECT_EQ(SecretStore::reveal(stored), "n0va");
    }
    // The next start uses the new place (a folder named "loja": its sub-folder dados).
    fs::create_directories(folder / "loja/dados");
    DialogResponderScope none;
    // loja/dados had to be made beforehand, since a configured data folder that is missing brings
    // the dialog up again, as the next test shows.
    Start next(folder);
    EXPECT_FALSE(programExitRequested());
    EXPECT_TRUE(fs::exists(folder / "loja/dados/banco.db"));
    EXPECT_TRUE(fs::exists(folder / "loja/dados/xml/nfce"));
}

TEST(DataModuleCreate, MissingConfiguredDataFolderAsksForTheLocation)
{
    qvtest::TestProgramFolder folder;
    setPath(folder, [&](PathSettings& path) {
        // The last part is "Dados", which counts as the data folder itself whatever its case, so
        // no further dados is added.
        path.set(PathField::dados, QString::fromStdString((folder / "montagem/Dados").string()));
    });
    DialogResponderScope scope([](DialogRequest& r) { r.dialog->close(); }); // the window's close box
    Start start(folder);
    EXPECT_EQ(scope.names(), QStringList{"Tfrmbd"});
    EXPECT_TRUE(programExitRequested());
    // The start must ask and not create the folder, or it would go on with a new, empty database
    // there.
    EXPECT_FALSE(fs::exists(folder / "montagem"));
}

TEST(DataModuleCreate, ClientServerModeOpensThePostgresDatabase)
{
    QV_REQUIRE_POSTGRES(server);
    // Declared before every Start, so the connections made by them are closed before the scratch
    // database goes.
    qvtest::ScratchPostgresDatabase pg(server);
    qvtest::TestProgramFolder folder;
    const DatabaseParams p = pg.params();
    setPath(folder, [&](PathSettings& path) {
        path.set(PathField::local, true);
        path.set(PathField::hostserver, QStringLiteral("%1:%2").arg(p.host).arg(p.port));
        path.set(PathField::banco, p.database);
        path.set(PathField::user, p.user);
        path.set(PathField::pw, SecretStore::protect(p.password));
    });
    // Without this removal, what setPath's own start created would fail the checks at the end,
    // which are about the server start alone.
    fs::remove_all(folder / "xml"); // made by the first start, in local mode
    fs::remove_all(folder / "dados");
    DialogResponderScope scope;
    qvtest::writeFile(folder / "script_bd.txt", "update sistema set fantasia='NO SERVIDOR';");
    {
        Start start(folder);
        EXPECT_FALSE(programExitRequested());
        EXPECT_TRUE(scope.names().isEmpty());
        EXPECT_EQ(start.dm.dbdados.engine(), SqlEngine::PostgreSQL);
        EXPECT_EQ(sistemaText(start.dm, "fantasia"), "NO SERVIDOR");
    }
    // The document folders live on the file server in this mode.
    EXPECT_FALSE(fs::exists(folder / "xml"));
    EXPECT_FALSE(fs::exists(folder / "dados"));
}

TEST(DataModuleCreate, DataFolderRule)
{
    // The folder need not exist: the expected results follow from the text of the paths alone.
    ProgramFolder::set("/prog");
    struct Case {
        const char* dados;
        const char* expected;
    };
    // Backslashes become slashes, then the last part is compared with "dados" ignoring case:
    // \srv\loja turns into /srv/loja and gains /dados, while /srv/loja/DADOS stays as written.
    const Case cases[] = {
        {"/srv/loja/Dados", "/srv/loja/Dados"},
        {"/srv/loja/DADOS", "/srv/loja/DADOS"},
        {"/srv/loja", "/srv/loja/dados"},
        {"\\srv\\loja\\dados", "/srv/loja/dados"},
        {"\\srv\\loja", "/srv/loja/dados"},
        {"loja", "/prog/loja/dados"}, // no separator at all: always a sub-folder
        {"dados", "/prog/dados/dados"},
        {"", "/prog/dados"}, // not set yet: below the program folder
    };
    for (const Case& c : cases)
        EXPECT_EQ(PastaDeDados(c.dados), c.expected) << c.dados;
}

TEST(DataModuleCreate, ServerSettingIsANameOrAnAddressWithAnOptionalPort)
{
    struct Case {
        const char* hostserver;
        const char* host;
        int port;
    };
    const Case cases[] = {
        {"SERVIDOR", "SERVIDOR", 12005},
        {"servidor.loja.local", "servidor.loja.local", 12005}, // dots: still a name to resolve
        {"192.168.0.10", "192.168.0.10", 12005},
        {"192.168.0.10:5432", "192.168.0.10", 5432},
        {"servidor:abc", "servidor:abc", 12005},
        {"", "127.0.0.1", 12005},
    };
    for (const Case& c : cases) {
        const ServidorBanco s = LerServidor(c.hostserver);
        EXPECT_EQ(s.host, c.host) << c.hostserver;
        EXPECT_EQ(s.port, c.port) << c.hostserver;
    }
}

TEST(DataModuleCreate, DamagedFileInTheProgramFolderDoesNotStopTheStart)
{
    qvtest::TestProgramFolder folder;
    // Plain text under a database extension, placed in the program folder where dblocal.db is
    // made, so the start meets a file that cannot be opened as a database.
    qvtest::writeFile(folder / "lixo.db", "isto nao e um banco de dados");
    EXPECT_FALSE(VerificarTabela(QString::fromStdString((folder / "nao_existe.db").string()))
                 && VerificarTabela(QString::fromStdString((folder / "lixo.db").string())));
    DialogResponderScope scope;
    Start start(folder);
    EXPECT_FALSE(programExitRequested());
}
