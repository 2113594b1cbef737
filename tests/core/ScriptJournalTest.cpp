#include "core/DailyLog.h"
#include "core/EInOutError.h"
#include "core/JournalNames.h"
#include "core/ProgramFolder.h"
#include "core/ScriptJournal.h"
#include "core/SqlLiteral.h"
#include "core/Transaction.h"
#include "tests/support/TestDatabases.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class Journals : public qvtest::BothEngines {
protected:
    void SetUp() override
    {
        BothEngines::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ProgramFolder::set(QString::fromStdString(databases().folder().str()));
        fs::create_directories(databases().folder() / "temp");
        qvtest::CreateTable(banco(), "jt", {{"id", ColumnType::Integer}, {"nome", ColumnType::String, 40}}, "id");
    }
    fs::path temp(const QString& name) { return databases().folder() / "temp" / name.toStdString(); }
    int rows() { return banco().SelectValue("select count(*) from jt").toInt(); }
};

} // namespace

TEST_P(Journals, AJournalRunsAsOneTransactionAndIsDeleted)
{
    const QString name = JournalNames::cupom(12, QDateTime::currentDateTime());
    GravaLinhaTemp("insert into jt (id, nome) values (1, " + SqlLiteral::text("D'AGUA") + ");", name);
    GravaLinhaTemp("insert into jt (id, nome) values (2, " + SqlLiteral::text("x'); delete from jt; --") + ");", name);
    GravaLinhaTemp("update jt set nome=" + SqlLiteral::text("Ação") + " where id=1;", name);
    EXPECT_TRUE(ExecutaScriptTransacao(name));
    EXPECT_FALSE(fs::exists(temp(name)));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(banco().SelectValue("select nome from jt where id=1").toString(), "Ação");
    EXPECT_EQ(banco().SelectValue("select nome from jt where id=2").toString(), "x'); delete from jt; --");
    EXPECT_FALSE(ExecutaScriptTransacao(name)); // gone: nothing to run
}

TEST_P(Journals, AFailingStatementLeavesNoTraceAndKeepsTheFile)
{
    const QString name = JournalNames::pre(QDateTime::currentDateTime());
    GravaLinhaTemp("insert into jt (id, nome) values (1, 'primeiro');", name);
    GravaLinhaTemp("insert into jt (id, nome) values (1, 'chave repetida');", name);
    GravaLinhaTemp("insert into jt (id, nome) values (3, 'terceiro');", name);
    const std::string before = qvtest::readFile(temp(name));
    EXPECT_ANY_THROW(ExecutaScriptTransacao(name));
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(banco().InTransaction());
    EXPECT_EQ(qvtest::readFile(temp(name)), before);
    EXPECT_EQ(ScriptJournal::pendentes(), QStringList{name});
}

// Run inside a caller's transaction, the journal joins it: its file goes
// only when that transaction commits, and stays when it rolls back.
TEST_P(Journals, InsideATransactionTheFileFollowsItsEnd)
{
    for (const bool confirma : {false, true}) {
        SCOPED_TRACE(confirma);
        const QString name = JournalNames::comanda(QDateTime::currentDateTime().addDays(confirma ? 1 : 0));
        GravaLinhaTemp("insert into jt (id, nome) values (1, 'um');", name);
        {
            Transaction tx(banco());
            EXPECT_TRUE(ExecutaScriptTransacao(name));
            EXPECT_TRUE(fs::exists(temp(name)));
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
        const QString name = JournalNames::cancCupom(keep ? 12 : 13, QDateTime::currentDateTime());
        GravaLinhaTemp(QStringLiteral("insert into jt (id, nome) values (%1, 'estorno');").arg(keep ? 1 : 2), name);
        EXPECT_TRUE(ExecutaScriptTransacao(name, keep));
        EXPECT_TRUE(fs::exists(temp(name)));
    }
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(ScriptJournal::pendentes().isEmpty()); // kept on purpose: not reported
}

QV_INSTANTIATE_BOTH_ENGINES(Journals);
