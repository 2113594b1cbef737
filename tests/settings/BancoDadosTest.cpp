// "Banco de dados": reconnecting by the typed settings, the manual backup,
// the repair of the database files, the grid layout reset and the server scan.
#include "core/DatabaseLocation.h"
#include "core/DatabaseSnapshot.h"
#include "core/ProgramFolder.h"
#include "core/ServerScan.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/ui/ProcuraServidor.h"
#include "settings/PaginaBancoDados.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/FakeFileServer.h"
#include "tests/support/PostgresTestServer.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>

#include <QTest>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace qvtest;

// Runs the database tab against real SQLite files and a PostgreSQL server, checking both what the
// page reports and what is left on disk and in the connection. The fixture first writes the test
// database's location into the workstation's path row and then loads the page, so each test starts
// from fields that match the open connection. Tests type into those fields or replace a hook, call
// the page's method, and read the path row, the files or the dialogs caught by a
// DialogResponderScope. Tests that need the local files skip themselves on PostgreSQL.
class DatabaseTab : public SettingsEngines {
protected:
    void SetUp() override
    {
        SettingsEngines::SetUp();
        // The early return leaves pagina_ null, so a test body must not run without a data module.
        if (!HasDm())
            return;
        // `path` says where the test's database is, as on a real workstation.
        const DatabaseParams p = dm().dbdados.params();
        // The `local` flag reads the other way round from its name: false means the SQLite folder
        // in `dados`, true means the server named in `hostserver`.
        if (p.engine == SqlEngine::SQLite) {
            // The column holds the folder, not the path of the database file.
            setPath("dados", QFileInfo(p.file).absolutePath());
            setPath("local", false);
        } else {
            setPath("local", true);
            // Host and port share one column, joined by a colon, which is also how the server test
            // types them.
            setPath("hostserver", p.host + QLatin1Char(':') + QString::number(p.port));
            setPath("banco", p.database);
            setPath("user", p.user);
            setPath("pw", SecretStore::protect(p.password));
        }
        pagina_ = static_cast<PaginaBancoDados*>(janela().Pagina(QStringLiteral("tsbancodados")));
        pagina_->Carregar();
    }
    // Returns a folder under the fixture's database folder, creating it and its parents when
    // missing. A test that needs a missing folder must add a further part to the path, as the
    // "/nada" case does.
    QString pasta(const QString& nome) const
    {
        const QString p = QString::fromStdString(
            (const_cast<DatabaseTab*>(this)->databases().folder() / nome.toStdString()).string());
        QDir().mkpath(p);
        return p;
    }

    // Belongs to the current window. After novaJanela() the page has to be asked for again, as the
    // first test does with `outra`.
    PaginaBancoDados* pagina_ = nullptr;
};

TEST_P(DatabaseTab, TableOnSQLiteAndTheNewFolderSticks)
{
    if (isPostgres())
        GTEST_SKIP() << "the workstation row is SQLite on both; the folder switch is the local architecture's";
    // Another shop database, in <loja>/dados.
    const QString loja = pasta(QStringLiteral("loja"));
    // The operator types the shop's folder, while the database is looked for in its dados
    // subfolder. The copy must exist before Salvar(), which reconnects to it.
    QDir().mkpath(loja + QStringLiteral("/dados"));
    DatabaseSnapshot::copySqlite(dm().dbdados.params().file, loja + QStringLiteral("/dados/banco.db"));
    PaginaBancoDados& p = *pagina_;
    // Each row gives what is typed, what the path row then holds and what a new window shows. The
    // apostrophes in two values check that the text survives being written to the database. The
    // file server path is typed empty and comes back as a default, both stored and shown. The
    // server fields are filled too, but with `local` false the connection still goes by the
    // folder.
    const struct {
        QWidget* controle;
        QVariant digitado;
        const char* coluna;
        QString guardado; // "segredo:" + text: kept encrypted
        QString recarregado;
    } linhas[] = {
        {p.edtdados, loja, "dados", loja, loja},
        {p.edtpastabackup, "/bk/d'ia", "BACKUP_Pasta", "/bk/d'ia", "/bk/d'ia"},
        {p.cbbackup, true, "BACKUP_Automatico", "true", "true"},
        {p.cbincluirxmlbackup, true, "BACKUP_Copiar_XML", "true", "true"},
        {p.cblocal, false, "local", "false", "false"},
        {p.edtipserver, "servidor", "hostserver", "servidor", "servidor"},
        {p.edtbancoserver, "loja", "banco", "loja", "loja"},
        {p.edtusuarioserver, "caixa", "user", "caixa", "caixa"},
        {p.edtpwserver, "pw'1", "pw", "segredo:pw'1", "pw'1"},
        {p.edtcaminho_servidor_de_arquivos, "", "Caminho_Servidor_de_Arquivos", "c:\\qvd\\lorvex\\dados",
         "c:\\qvd\\lorvex\\dados"},
    };
    for (const auto& l : linhas)
        preencher(l.controle, l.digitado);
    ASSERT_TRUE(p.Salvar());
    PathSettings path(dm().dblocal);
    // The password is checked for being protected and then revealed, since its stored text differs
    // from the typed one; mid(8) drops the eight characters of "segredo:". Booleans are compared
    // as values, because their stored text need not be the word true or false.
    for (const auto& l : linhas) {
        SCOPED_TRACE(l.coluna);
        const QString v = path.text(QString::fromLatin1(l.coluna));
        if (l.guardado.startsWith(QStringLiteral("segredo:"))) {
            EXPECT_TRUE(SecretStore::isProtected(v));
            EXPECT_EQ(SecretStore::reveal(v), l.guardado.mid(8));
        } else if (l.guardado == QStringLiteral("true") || l.guardado == QStringLiteral("false"))
            EXPECT_EQ(TextoParaBooleano(v), l.guardado == QStringLiteral("true"));
        else
            EXPECT_EQ(v, l.guardado);
    }
    // Canonical paths let two spellings of the same file, for instance through a symbolic link,
    // compare equal.
    EXPECT_EQ(QFileInfo(dm().dbdados.params().file).canonicalFilePath(),
              QFileInfo(loja + QStringLiteral("/dados/banco.db")).canonicalFilePath());
    EXPECT_EQ(qobject_cast<QLineEdit*>(p.edtpwserver)->echoMode(), QLineEdit::Password);
    // A new window proves that the values come from the stored row and not from controls still
    // holding the typed text.
    novaJanela();
    auto* outra = static_cast<PaginaBancoDados*>(janela().Pagina(QStringLiteral("tsbancodados")));
    outra->Carregar();
    // Paired with `linhas` by index, so a row added or moved there must be added or moved here
    // too.
    const QWidget* novos[] = {outra->edtdados,       outra->edtpastabackup,
                              outra->cbbackup,       outra->cbincluirxmlbackup,
                              outra->cblocal,        outra->edtipserver,
                              outra->edtbancoserver, outra->edtusuarioserver,
                              outra->edtpwserver,    outra->edtcaminho_servidor_de_arquivos};
    for (size_t i = 0; i < std::size(linhas); ++i)
        EXPECT_EQ(mostrado(const_cast<QWidget*>(novos[i])), linhas[i].recarregado) << linhas[i].coluna;
}

TEST_P(DatabaseTab, SwitchingToTheServerSticks)
{
    if (isPostgres())
        GTEST_SKIP() << "starts from the local architecture";
    QV_REQUIRE_POSTGRES(server);
    ScratchPostgresDatabase alvo(server);
    PaginaBancoDados& p = *pagina_;
    p.cblocal->setChecked(true);
    p.edtipserver->setText(QString::fromStdString(server.host) + QLatin1Char(':') + QString::number(server.port));
    p.edtbancoserver->setText(alvo.name());
    p.edtusuarioserver->setText(QString::fromStdString(server.user));
    p.edtpwserver->setText(QString::fromStdString(server.password));
    ASSERT_TRUE(p.Salvar());
    EXPECT_EQ(dm().dbdados.engine(), SqlEngine::PostgreSQL);
    EXPECT_EQ(dm().dbdados.params().database, alvo.name());
    // The location is read back with the password in plain text, ready for connecting, although
    // the column keeps it protected.
    const LocalizacaoBanco l = LerLocalizacao(dm());
    EXPECT_TRUE(l.local);
    EXPECT_EQ(l.banco, alvo.name());
    EXPECT_EQ(l.pw, QString::fromStdString(server.password));
    dm().dbdados.Close(); // before the scratch database is dropped
}

TEST_P(DatabaseTab, WrongTargetRestoresTheConnectionAndWritesNothing)
{
    // Kept as copies, because each failed Salvar() has to bring the connection back to these
    // values.
    const DatabaseParams antes = dm().dbdados.params();
    const QString pathAntes = PathSettings(dm().dblocal).text(QStringLiteral("dados"));
    // Three ways to fail: a folder that exists but is empty, a path that does not exist, and a
    // loopback port where no server is expected to listen.
    const struct {
        const char* nome;
        bool servidor;
        QString alvo;
    } casos[] = {
        {"folder without the shop's database", false, pasta(QStringLiteral("vazia"))},
        {"missing folder", false, pasta(QStringLiteral("x")) + QStringLiteral("/nada")},
        {"no server there", true, QStringLiteral("127.0.0.1:1")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Reloading drops what the previous case typed, so each case has one wrong field only.
        pagina_->Carregar();
        pagina_->cblocal->setChecked(c.servidor);
        (c.servidor ? pagina_->edtipserver : pagina_->edtdados)->setText(c.alvo);
        DialogResponderScope dialogos;
        EXPECT_FALSE(pagina_->Salvar());
        EXPECT_EQ(messages(dialogos),
                  QStringList{QString::fromUtf8(
                      "Caminho ou banco de dados com problemas de conexão. Verifique a configuração !!")});
        EXPECT_EQ(PathSettings(dm().dblocal).text(QStringLiteral("dados")), pathAntes);
        EXPECT_EQ(dm().dbdados.engine(), antes.engine);
        EXPECT_EQ(QFileInfo(dm().dbdados.params().file).canonicalFilePath(), QFileInfo(antes.file).canonicalFilePath());
        EXPECT_EQ(dm().dbdados.params().database, antes.database);
        // Matching parameters alone would not show that the old connection was opened again; a
        // query does.
        EXPECT_NO_THROW(dm().dbdados.Select(QStringLiteral("select * from sistema")));
        // SQLite can create a missing file when it opens one, so a failed attempt must not leave
        // an empty database in the folder.
        EXPECT_FALSE(QFile::exists(c.alvo + QStringLiteral("/dados/banco.db")));
    }
}

namespace {

// Lists the entries one per line with unzip's -Z1 and sorts them, so the order inside the archive
// does not matter. If unzip cannot be started the list is empty.
QStringList nomesNoZip(const QString& zip)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
    unzip.waitForFinished();
    QStringList nomes = QString::fromUtf8(unzip.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    nomes.sort();
    return nomes;
}

} // namespace

TEST_P(DatabaseTab, ManualBackupNamesAndContent)
{
    if (isPostgres() && DatabaseSnapshot::pgDumpProgram().isEmpty())
        GTEST_SKIP() << "no pg_dump on this machine";
    // Marks the shop's row so that the database taken out of the zip can be recognised at the end.
    dm().dbdados.Exec("update sistema set fantasia=?", {QStringLiteral("COPIADA")});
    const QString dados = PastaDeDados(PathSettings(dm().dblocal).get(PathField::dados));
    QDir().mkpath(dados + QStringLiteral("/xml/nfe"));
    QDir().mkpath(dados + QStringLiteral("/xml/nfce"));
    QFile nota(dados + QStringLiteral("/xml/nfce/nota.xml"));
    ASSERT_TRUE(nota.open(QIODevice::WriteOnly));
    nota.write("<nfeProc/>");
    nota.close();
    const QString destino = pasta(QStringLiteral("destino"));
    // The suffixes go after the whole chosen name, even when it already ends in .zip: "copia.zip"
    // gives copia.zip_dados.zip, and the message names copia.zip.zip. The XML archive is expected
    // only in the case that turns its option on.
    const struct {
        const char* nome;
        bool xml;
        QStringList zips;
        QString mensagem;
    } casos[] = {
        {"copia", false, {"copia_dados.zip"}, "Backup realizado:" + destino + "/copia.zip"},
        {"copia.zip",
         true,
         {"copia.zip_dados.zip", "copia.zip_xml_nfce.zip"},
         "Backup realizado:" + destino + "/copia.zip.zip"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        setPath("BACKUP_Copiar_XML", c.xml);
        // Only the file dialog gets an answer here. Other dialogs are merely recorded, which is
        // why the result is read from the last message.
        DialogResponderScope dialogos([&](DialogRequest& r) {
            if (r.name == QLatin1String("SalvaArquivo"))
                r.answer = destino + QLatin1Char('/') + QString::fromLatin1(c.nome);
        });
        EXPECT_TRUE(pagina_->Backup());
        for (const QString& z : c.zips)
            EXPECT_TRUE(QFile::exists(destino + QLatin1Char('/') + z)) << z.toStdString();
        EXPECT_EQ(messages(dialogos).last(), c.mensagem);
        EXPECT_EQ(janela().lbtitulo->text(), QString::fromUtf8("CONFIGURAÇÕES")); // the title is back
    }
    EXPECT_EQ(nomesNoZip(destino + QStringLiteral("/copia.zip_xml_nfce.zip")), QStringList{"nota.xml"});
    // The empty NF-e folder makes no zip.
    EXPECT_FALSE(QFile::exists(destino + QStringLiteral("/copia.zip_xml_nfe.zip")));
    if (isPostgres())
        return;
    // The zipped database opens and holds the shop's rows.
    const QString aberta = pasta(QStringLiteral("aberta"));
    QProcess unzip;
    // The -o option overwrites without asking; a question from unzip would leave the test waiting.
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-o"), destino + QStringLiteral("/copia_dados.zip"), QStringLiteral("-d"), aberta});
    ASSERT_TRUE(unzip.waitForFinished());
    {
        // The inner block ends the life of `db` and `q` before removeDatabase(), since Qt requires
        // that no object still uses a connection when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copia"));
        db.setDatabaseName(aberta + QStringLiteral("/banco.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(QStringLiteral("select fantasia from sistema"), db);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("COPIADA"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("copia"));
}

TEST_P(DatabaseTab, CancelledBackupWritesNothing)
{
    DialogResponderScope dialogos;
    EXPECT_FALSE(pagina_->Backup());
    // With no handler the file dialog returns no name. Its being the only dialog shows that no
    // success message followed.
    EXPECT_EQ(dialogos.names(), QStringList{QStringLiteral("SalvaArquivo")});
}

TEST_P(DatabaseTab, RepairListsTheDamagedFileOnly)
{
    if (isPostgres())
        GTEST_SKIP() << "the server's tables are kept by the server";
    const QString dados = PastaDeDados(PathSettings(dm().dblocal).get(PathField::dados));
    const QString sadio = dados + QStringLiteral("/sadio.db");
    // A sound copy beside the damaged file shows that the repair tells them apart: it must be
    // neither listed nor rebuilt.
    DatabaseSnapshot::copySqlite(dm().dbdados.params().file, sadio);
    QFile estragado(dados + QStringLiteral("/estragado.db"));
    ASSERT_TRUE(estragado.open(QIODevice::WriteOnly));
    // 4096 bytes of the letter x have the size of a database page but not the header that SQLite
    // requires.
    estragado.write(QByteArray(4096, 'x'));
    estragado.close();
    // A rebuilt file is a new file put in place: its inode changes.
    auto inode = [](const QString& f) {
        struct stat st {};
        return ::stat(QFile::encodeName(f).constData(), &st) == 0 ? st.st_ino : ino_t{};
    };
    const ino_t antes = inode(sadio);
    DialogResponderScope dialogos;
    const QStringList falhas = pagina_->Reparar();
    EXPECT_EQ(falhas, QStringList{dados + QStringLiteral("/estragado.db")});
    ASSERT_EQ(dialogos.seen().size(), 1u);
    EXPECT_TRUE(dialogos.seen()[0].texts.join(u'|').contains(QStringLiteral("As tabelas que falharam foram :")));
    EXPECT_EQ(inode(sadio), antes);
    EXPECT_FALSE(QFile::exists(sadio + QStringLiteral(".danificado")));
    // The repair must leave the shop's connection usable, so a query follows the plain connected
    // check.
    EXPECT_TRUE(dm().dbdados.Connected());
    EXPECT_NO_THROW(dm().dbdados.Select(QStringLiteral("select * from sistema")));
    EXPECT_TRUE(pagina_->status->text().startsWith(QStringLiteral("Verificando integridade da tabela ")));

    // Nothing damaged: the plain notice.
    QFile::remove(dados + QStringLiteral("/estragado.db"));
    // A second scope collects the dialogs of this run alone, although the first one is still
    // alive.
    DialogResponderScope outra;
    EXPECT_TRUE(pagina_->Reparar().isEmpty());
    EXPECT_EQ(messages(outra), QStringList{QStringLiteral("Tabelas verificadas e reparadas !!")});
}

TEST_P(DatabaseTab, GridLayoutReset)
{
    const QDir programa(ProgramFolder::path());
    // Two layout files and one other file, all empty. Each QFile closes at the end of its turn,
    // and the counts below need a program folder with no other .cnf file.
    for (const char* nome : {"prodnfcepdv.cnf", "gridentrega.cnf", "manter.txt"}) {
        QFile f(programa.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Refusing comes first because it must leave both files in place for the accepting round,
    // which removes them: the count goes from 2 to 0.
    for (bool confirma : {false, true}) {
        DialogResponderScope dialogos([confirma](DialogRequest& r) {
            if (r.dialog)
                QTest::keyClick(r.dialog, confirma ? Qt::Key_Return : Qt::Key_Escape);
        });
        pagina_->ResetarGrades();
        EXPECT_EQ(messages(dialogos),
                  QStringList{QString::fromUtf8("As configuração das apresentações de dados serão restauradas para "
                                                "original ?!")});
        EXPECT_EQ(programa.entryList({QStringLiteral("*.cnf")}, QDir::Files).size(), confirma ? 0 : 2);
    }
    EXPECT_TRUE(programa.exists(QStringLiteral("manter.txt")));
}

// The scan over 127.0.0.x finds the LAN file server that also has the
// database port open; filled fields are kept, empty ones get the
// installation's defaults.
TEST_P(DatabaseTab, FindServerKeepsFilledFields)
{
    FakeFileServer arquivos(databases().folder() / "lan", "127.0.0.7");
    QTcpServer banco;
    // Port 0 lets the system choose a free port, which is read back with serverPort() for the scan
    // options.
    ASSERT_TRUE(banco.listen(QHostAddress(QStringLiteral("127.0.0.7")), 0));
    ServerScanOptions opcoes;
    opcoes.enderecoProprio = [] { return QStringLiteral("127.0.0.50"); };
    // Only this address resolves to a name, and the name, not the number, is what ends up in the
    // server field.
    opcoes.nomeDoEndereco = [](const QString& ip) {
        return ip == QLatin1String("127.0.0.7") ? QStringLiteral("SERVIDOR") : QString();
    };
    opcoes.portaArquivos = arquivos.port();
    opcoes.portaBanco = banco.serverPort();
    // The options are captured by value, so the hook stored in the page keeps its own copy.
    pagina_->procuraServidor = [opcoes] { return ProcuraServidor(true, opcoes); };
    setPath("SERVIDOR_Senha_Padrao", SecretStore::protect(QStringLiteral("abc")));
    // Starts unticked so that the later check shows the search itself switching the page to the
    // server.
    pagina_->cblocal->setChecked(false);
    pagina_->edtbancoserver->setText(QStringLiteral("minha"));
    pagina_->edtusuarioserver->clear();
    pagina_->edtpwserver->clear();
    pagina_->ProcurarServidor();
    EXPECT_EQ(pagina_->edtipserver->text(), QStringLiteral("SERVIDOR"));
    EXPECT_TRUE(pagina_->cblocal->isChecked());
    EXPECT_EQ(pagina_->edtbancoserver->text(), QStringLiteral("minha"));
    EXPECT_EQ(pagina_->edtusuarioserver->text(), QStringLiteral("bhvfg0"));
    EXPECT_EQ(pagina_->edtpwserver->text(), QStringLiteral("abc"));

    // Nothing found: nothing changes.
    pagina_->procuraServidor = [] { return QString(); };
    // An empty result from the hook means no server was found, and the text typed here must
    // survive it.
    pagina_->edtipserver->setText(QStringLiteral("ANTIGO"));
    pagina_->ProcurarServidor();
    EXPECT_EQ(pagina_->edtipserver->text(), QStringLiteral("ANTIGO"));
}

QV_INSTANTIATE_BOTH_ENGINES(DatabaseTab);
