/*
 * Writes SQL lines to journal files, runs them against both engines and checks the rows stored and
 * what becomes of the file. A name from JournalNames ties the steps together: GravaLinhaTemp or
 * GravaTextoTemp writes the file under temp, and ExecutaScriptTransacao runs it by that name, from
 * the file or from a JournalLines still in memory. The later tests run the same statements a
 * second time as plain SQL and compare the results.
 */
#include "core/DailyLog.h"
#include "core/EInOutError.h"
#include "core/JournalLines.h"
#include "core/JournalNames.h"
#include "core/ProgramFolder.h"
#include "core/ScriptJournal.h"
#include "core/SqlLiteral.h"
#include "core/TableVersion.h"
#include "core/Transaction.h"
#include "tests/support/TestDatabases.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Gives each test an empty table jt and a program folder of its own, so journals and rows from one
// test don't reach another.
class Journals : public qvtest::BothEngines {
protected:
    void SetUp() override
    {
        BothEngines::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // checked here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The journal functions take names without a path; pointing the program folder at the
        // test's folder makes their files turn up where temp() looks.
        ProgramFolder::set(QString::fromStdString(databases().folder().str()));
        fs::create_directories(databases().folder() / "temp");
        // The key on id is what lets later tests provoke a failure by inserting the same id twice.
        qvtest::CreateTable(banco(), "jt", {{"id", ColumnType::Integer}, {"nome", ColumnType::String, 40}}, "id");
    }
    fs::path temp(const QString& name) { return databases().folder() / "temp" / name.toStdString(); }
    int rows() { return banco().SelectValue("select count(*) from jt").toInt(); }
};

} // namespace

// The lines must run in the order written, since the update needs the row of the first insert, and
// texts with quotes or accents must come back unchanged.
TEST_P(Journals, AJournalRunsAsOneTransactionAndIsDeleted)
{
    const QString name = JournalNames::cupom(12, QDateTime::currentDateTime());
    GravaLinhaTemp("insert into jt (id, nome) values (1, " + SqlLiteral::text("D'AGUA") + ");", name);
    // This text closes a quote and carries a delete of its own. Were its quote not doubled, the
    // delete could run and the count of 2 below would fail.
    GravaLinhaTemp("insert into jt (id, nome) values (2, " + SqlLiteral::text("x'); delete from jt; --") + ");", name);
    GravaLinhaTemp("update jt set nome=" + SqlLiteral::text("Ação") + " where id=1;", name);
    EXPECT_TRUE(ExecutaScriptTransacao(name));
    EXPECT_FALSE(fs::exists(temp(name)));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(banco().SelectValue("select nome from jt where id=1").toString(), "Ação");
    EXPECT_EQ(banco().SelectValue("select nome from jt where id=2").toString(), "x'); delete from jt; --");
    EXPECT_FALSE(ExecutaScriptTransacao(name)); // gone: nothing to run
}

// The second line repeats key 1 after the first has succeeded, so a count of 0 shows that the
// finished insert was undone as well, not merely that the run stopped.
TEST_P(Journals, AFailingStatementLeavesNoTraceAndKeepsTheFile)
{
    const QString name = JournalNames::pre(QDateTime::currentDateTime());
    GravaLinhaTemp("insert into jt (id, nome) values (1, 'primeiro');", name);
    GravaLinhaTemp("insert into jt (id, nome) values (1, 'chave repetida');", name);
    GravaLinhaTemp("insert into jt (id, nome) values (3, 'terceiro');", name);
    // Taken before the run, to prove the file is kept byte for byte and not just kept.
    const std::string before = qvtest::readFile(temp(name));
    EXPECT_ANY_THROW(ExecutaScriptTransacao(name));
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(banco().InTransaction());
    EXPECT_EQ(qvtest::readFile(temp(name)), before);
    // A journal that failed is reported as pending under the same name it was written with.
    EXPECT_EQ(ScriptJournal::pendentes(), QStringList{name});
}

// Run inside a caller's transaction, the journal joins it: its file goes
// only when that transaction commits, and stays when it rolls back.
TEST_P(Journals, InsideATransactionTheFileFollowsItsEnd)
{
    // The rollback round comes first: it leaves jt empty, so the commit round can insert id 1
    // again without a repeated key.
    for (const bool confirma : {false, true}) {
        SCOPED_TRACE(confirma);
        // The second round is dated a day later to get another name. The first round's file is
        // still there, and GravaLinhaTemp adds to a file that exists.
        const QString name = JournalNames::comanda(QDateTime::currentDateTime().addDays(confirma ? 1 : 0));
        GravaLinhaTemp("insert into jt (id, nome) values (1, 'um');", name);
        {
            Transaction tx(banco());
            EXPECT_TRUE(ExecutaScriptTransacao(name));
            // The lines have run, but the caller's transaction is still open, so the file must not
            // be gone yet.
            EXPECT_TRUE(fs::exists(temp(name)));
            // Without the commit, leaving the block destroys tx and rolls the insert back.
            if (confirma)
                tx.commit();
        }
        EXPECT_EQ(fs::exists(temp(name)), !confirma);
        EXPECT_EQ(rows(), confirma ? 1 : 0);
    }
}

TEST_P(Journals, UndoneSaleJournalsStayAfterTheyRan)
{
    // Kept whether or not the caller asks for it.
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept by the caller" : "kept by its name");
        // Each round has its own number and inserts its own id, so neither the files nor the keys
        // collide although both files stay.
        const QString name = JournalNames::cancCupom(keep ? 12 : 13, QDateTime::currentDateTime());
        GravaLinhaTemp(QStringLiteral("insert into jt (id, nome) values (%1, 'estorno');").arg(keep ? 1 : 2), name);
        EXPECT_TRUE(ExecutaScriptTransacao(name, keep));
        EXPECT_TRUE(fs::exists(temp(name)));
    }
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(ScriptJournal::pendentes().isEmpty()); // kept on purpose: not reported
}

// A journal built in memory runs its lines from memory, each shape's lines
// on one statement: what it stores is what its file's text stores, and a
// line failing half-way (here the fourth of one shape) undoes every line,
// keeps the file and names the line as the file holds it.
TEST_P(Journals, AJournalBuiltInMemoryRunsAsItsFileAndFailsByItsLine)
{
    // Two shapes take turns in the journal, and each update needs the insert just before it: id 1
    // is stored as N1 and then becomes "N1 +".
    const QString inserir = QStringLiteral("insert into jt (id, nome) values (?,?);");
    const QString renomear = QStringLiteral("update jt set nome=nome||? where id=?;");
    for (const bool falha : {false, true}) {
        SCOPED_TRACE(falha ? "a repeated key" : "every line in");
        // The round that succeeds leaves its four rows behind, which would clash with the keys of
        // the next one.
        banco().Exec(QStringLiteral("delete from jt"));
        JournalLines linhas;
        QStringList texto;
        // In the failing round the ids are 1, 2, 3, 2, so the fourth insert hits the key of the
        // second after six lines have run.
        for (const int id : {1, 2, 3, falha ? 2 : 4}) {
            const QString nome = SqlLiteral::text(id == 2 ? QStringLiteral("D'ÁGUA") : QStringLiteral("N%1").arg(id));
            linhas.add(inserir, {QString::number(id), nome});
            linhas.add(renomear, {SqlLiteral::text(QStringLiteral(" +")), QString::number(id)});
            // The same lines with their values written out, as the reference the run from memory
            // is compared with.
            texto << QStringLiteral("insert into jt (id, nome) values (%1,%2);").arg(id).arg(nome)
                  << QStringLiteral("update jt set nome=nome||' +' where id=%1;").arg(id);
        }
        const QString name = JournalNames::cupom(falha ? 15 : 14, QDateTime::currentDateTime());
        GravaTextoTemp(linhas.takePending(), name);
        const std::string file = qvtest::readFile(temp(name));
        if (falha) {
            try {
                ExecutaScriptTransacao(name, linhas);
                ADD_FAILURE() << "no failure";
            } catch (const EDatabaseError& e) {
                // The error must show the values in place of the question marks, with the quote
                // doubled and no closing semicolon.
                EXPECT_EQ(e.sql(), "insert into jt (id, nome) values (2,'D''ÁGUA')");
            }
            EXPECT_EQ(rows(), 0);
            EXPECT_FALSE(banco().InTransaction());
            EXPECT_EQ(qvtest::readFile(temp(name)), file);
            continue;
        }
        ASSERT_TRUE(ExecutaScriptTransacao(name, linhas));
        EXPECT_FALSE(fs::exists(temp(name)));
        // Read before the table is emptied, since the reference lines are then run into the same
        // table.
        const RowSet rs = banco().Select(QStringLiteral("select id,nome from jt order by id"));
        banco().Exec(QStringLiteral("delete from jt"));
        banco().ExecScript(texto.join(u'\n'));
        EXPECT_EQ(rows(), 4);
        const RowSet esperadas = banco().Select(QStringLiteral("select id,nome from jt order by id"));
        ASSERT_EQ(rs.rows.size(), esperadas.rows.size());
        for (size_t r = 0; r < rs.rows.size(); ++r)
            EXPECT_EQ(rs.rows[r], esperadas.rows[r]) << r;
    }
}

// Also covers this fixture's tests further down: GoogleTest expands parameterised suites at
// start-up, wherever their TEST_P stands.
QV_INSTANTIATE_BOTH_ENGINES(Journals);

// The journal's values are bound into shared statements as it runs: every
// kind of column stores what the same lines run as written store.
TEST_P(Journals, BoundValuesStoreWhatTheLiteralLinesStore)
{
    const QVector<qvtest::ColumnSpec> colunas = {
        {"id", ColumnType::Integer},     {"grande", ColumnType::LargeInt},  {"valor", ColumnType::Float},
        {"nome", ColumnType::String, 6}, {"memo", ColumnType::Memo},        {"dia", ColumnType::Date},
        {"hora", ColumnType::Time},      {"quando", ColumnType::TimeStamp}, {"sim", ColumnType::Boolean}};
    qvtest::CreateTable(banco(), "jlit", colunas, "id");
    qvtest::CreateTable(banco(), "jbind", colunas, "id");
    const QString inserir = QStringLiteral("insert into %1 (id,grande,valor,nome,memo,dia,hora,quando,sim) values ");
    // The first line's 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour
    // through floating point would show as a difference. The others mix nulls, an empty text,
    // columns left out, arithmetic on stored values and an "in" list.
    const QStringList linhas = {
        inserir
            + "(1,9007199254740993,-0.1,'CAFE COM LEITE','a'||chr(13)||chr(10)||'b','2026-03-10','10:11:12',"
              "'2026-03-10 10:11:12',true)",
        inserir + "(2,-3,12.3456,'12','',null,null,null,false)",
        "insert into %1 (id,valor,nome) values (3,7,'D''AGUA')",
        "update %1 set valor=valor-2.25,grande=grande+1 where id=2",
        "update %1 set nome='X' where id in (1,3) and valor>-1",
        "delete from %1 where id=3",
    };
    const QString name = JournalNames::cupom(13, QDateTime::currentDateTime());
    // Each line goes straight into jlit and, with a semicolon, into the journal for jbind, so the
    // two tables differ only in the way they were filled.
    for (const QString& l : linhas) {
        banco().Exec(l.arg("jlit"));
        GravaLinhaTemp(l.arg("jbind") + u';', name);
    }
    ASSERT_TRUE(ExecutaScriptTransacao(name));
    const QString todas = QStringLiteral("select id,grande,valor,nome,memo,dia,hora,quando,sim from %1 order by id");
    const RowSet esperadas = banco().Select(todas.arg("jlit"));
    const RowSet gravadas = banco().Select(todas.arg("jbind"));
    // Row 3 is inserted and deleted again. Row 1 ends with nome X, as -0.1 is above -1, and row 2
    // with valor 12.3456 - 2.25 = 10.0956 and grande -3 + 1 = -2.
    ASSERT_EQ(gravadas.rows.size(), 2u);
    ASSERT_EQ(gravadas.rows.size(), esperadas.rows.size());
    for (size_t r = 0; r < esperadas.rows.size(); ++r)
        for (int c = 0; c < esperadas.fields.size(); ++c)
            EXPECT_EQ(gravadas.rows[r][c], esperadas.rows[r][c]) << r << "," << esperadas.fields[c].name.toStdString();
}

// A date, a time, a moment or an empty text stays a quoted literal in the
// journal's file; run from memory it stores, and compares, as that literal
// does, and the lines of one shape share one statement whatever the day and
// the time they hold (on SQLite: bound as their own text, no statement
// text names one).
TEST_P(Journals, DatedLinesFromMemoryStoreWhatTheirFileStores)
{
    const bool sqlite = engine() == SqlEngine::SQLite;
    const QVector<qvtest::ColumnSpec> colunas = {{"id", ColumnType::Integer},      {"dia", ColumnType::Date},
                                                 {"hora", ColumnType::Time},       {"quando", ColumnType::TimeStamp},
                                                 {"nome", ColumnType::String, 20}, {"n", ColumnType::Integer}};
    qvtest::CreateTable(banco(), "jmem", colunas, "id");
    qvtest::CreateTable(banco(), "jfile", colunas, "id");
    using V = JournalValue;
    // 09:05:07 needs a leading zero in each part, which matters where times are compared as text.
    const QDateTime manha(QDate(2026, 3, 10), QTime(9, 5, 7));
    const QDateTime virada(QDate(2026, 12, 31), QTime(23, 59, 59));
    struct Linha {
        int id;
        QDateTime quando;
        QString dia; // as written
        V nome;
        V n;
    };
    // Texts that begin like a time or a date must stay plain texts, and the integer column n is
    // given a number, an empty text and a null.
    std::vector<Linha> linhas = {
        {1, manha, SqlLiteral::date(manha.date()), V::text(QStringLiteral("12:30 ENTREGA")), V::integer(5)},
        {2, virada, SqlLiteral::date(virada.date()), V::text(QString()), V::text(QString())},
        {3, manha.addSecs(1), SqlLiteral::date(manha.date()), V::text(QStringLiteral("2026-03-10 D'AGUA")), V::null()}};
    if (sqlite) // a day no calendar has: PostgreSQL refuses the literal itself
        linhas.push_back(
            {4, virada, QStringLiteral("'2026-02-30'"), V::text(QStringLiteral("2026-02-30")), V::integer(1)});
    // Builds identical lines for either table, so a difference between jmem and jfile can only
    // come from how they were run.
    const auto journal = [&](JournalLines& j, const char* tabela) {
        const QString inserir =
            QStringLiteral("insert into %1 (id,dia,hora,quando,nome,n) values (?,?,?,?,?,?);").arg(tabela);
        const QString marcar = QStringLiteral("update %1 set n=? where dia=? and hora<=?;").arg(tabela);
        for (const Linha& l : linhas) {
            j.add(inserir, {V::integer(l.id), V::literal(l.dia), V::literal(SqlLiteral::time(l.quando.time())),
                            V::literal(SqlLiteral::dateTime(l.quando)), l.nome, l.n});
            j.add(marcar,
                  {V::integer(qint64{10} * l.id), V::literal(l.dia), V::literal(SqlLiteral::time(l.quando.time()))});
        }
    };
    JournalLines memoria;
    journal(memoria, "jmem");
    JournalLines arquivo;
    journal(arquivo, "jfile");
    const QString name = JournalNames::cupom(16, QDateTime::currentDateTime());
    GravaTextoTemp(memoria.takePending(), name);
    QStringList textos;
    // Collects the statement texts of the run from memory only. It is taken off before ExecScript,
    // whose literal lines do contain the dates, and before textos goes out of scope.
    SetStatementObserver([&textos](const Database&, const QString& sql) { textos << sql; });
    const bool rodou = ExecutaScriptTransacao(name, memoria);
    SetStatementObserver({});
    ASSERT_TRUE(rodou);
    banco().ExecScript(arquivo.text());
    // SQLite's quote() shows the stored type as well as the value: a text comes out in quotes, a
    // number bare and a null as NULL. On PostgreSQL the column fixes the type, so a cast to text
    // is enough.
    const QString todas = sqlite ? QStringLiteral("select id,quote(dia),quote(hora),quote(quando),quote(nome),quote(n) "
                                                  "from %1 order by id")
                                 : QStringLiteral("select id,cast(dia as text),cast(hora as text),cast(quando as text),"
                                                  "nome,cast(n as text) from %1 order by id");
    const RowSet esperadas = banco().Select(todas.arg("jfile"));
    const RowSet gravadas = banco().Select(todas.arg("jmem"));
    // Guards against two equally empty results passing as equal: three rows, or four on SQLite.
    ASSERT_EQ(esperadas.rows.size(), linhas.size());
    ASSERT_EQ(gravadas.rows.size(), esperadas.rows.size());
    for (size_t r = 0; r < esperadas.rows.size(); ++r)
        EXPECT_EQ(gravadas.rows[r], esperadas.rows[r]) << r;
    // Each date in linhas, and two of the names, contain 2026, so a value written into a statement
    // instead of bound would be found here.
    if (sqlite) {
        for (const QString& t : textos)
            EXPECT_FALSE(t.contains(QStringLiteral("2026"))) << t.toStdString();
    }
}
