/*
 * Checks the counters that number sales, documents and codes, each kept in a column of the
 * `sistema` table, on both database engines. The tests put a column into a known state, take
 * numbers through the program's functions and compare both the numbers returned and the value left
 * in the table. They cover single calls, several counters taken together, a missing row or table,
 * and two processes competing for one counter. The last test looks up a user's name by its code.
 */
#include "core/Counters.h"
#include "core/SchemaManager.h"
#include "core/ui/SelectionDialogs.h"
#include "tests/support/TestDatabases.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <set>

namespace {

class SequenceCounters : public qvtest::BothEngines {
protected:
    void SetUp() override
    {
        BothEngines::SetUp();
        // A skip or a fatal failure inside the base SetUp returns only from that function, so it
        // has to be tested here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        SchemaManager::createOrUpgrade(banco(), SchemaDatabase::Banco);
    }
    QVariant stored(const char* column)
    {
        // A column name cannot be bound as a parameter, so it is put into the text; the callers
        // pass names written in this file.
        return banco().SelectValue(QStringLiteral("select %1 from sistema").arg(column));
    }
};

struct CounterFn {
    const char* column;
    double (*next)();
};

// ProximoMovimento returns a double and the others an int. With the function as a template
// argument, each wrapper is a plain function that fits the table's one pointer type.
template <int (*F)()> double asDouble() { return F(); }

const CounterFn kCounters[] = {
    {"movimento", &ProximoMovimento},
    {"CUPOM_Seq_Numero", &asDouble<ProximoCupom>},
    {"TICKET_Seq_Numero", &asDouble<ProximoTicket>},
    {"CAIXA_Seq_Numero", &asDouble<ProximoCaixa>},
    {"CP_Seq_Numero", &asDouble<ProximoContaPagar>},
    {"PRODUTOS_Seq_Codigo_Barras", &asDouble<ProximoCodigoBarras>},
    {"COMPRA_Seq_Numero", &asDouble<ProximaCompra>},
    {"TURNO_Seq_Numero", &asDouble<ProximoTurno>},
    {"CLIENTES_Seq_Codigo", &asDouble<ProximoCodigoCliente>},
    {"LOTE_FICHA_Seq_Numero", &asDouble<ProximoLoteFicha>},
    {"PRE_Seq_Numero", &asDouble<ProximaPre>},
};

} // namespace

TEST_P(SequenceCounters, EveryCounterStartsAtOneAndAdvancesItsOwnColumn)
{
    for (const CounterFn& c : kCounters) {
        SCOPED_TRACE(c.column);
        // Clears this column alone. The earlier ones stay at 2, so a function that moved somebody
        // else's column would show in the last loop.
        banco().Exec(QStringLiteral("update sistema set %1=null").arg(c.column));
        EXPECT_EQ(c.next(), 1); // never set: started at 1
        EXPECT_EQ(stored(c.column).toInt(), 1);
        EXPECT_EQ(c.next(), 2);
    }
    // Each function moved its own column only: every one stands at 2.
    for (const CounterFn& c : kCounters)
        EXPECT_EQ(stored(c.column).toInt(), 2) << c.column;
}

TEST_P(SequenceCounters, EdgeValues)
{
    struct Case {
        const char* name;
        QVariant before;
        int result;
    };
    // The restart looks at the value after the increment: 0 + 1 is 1 and is used as it is, while
    // -1 + 1 is 0, which is replaced by 1.
    const Case cases[] = {
        {"a counter holding 41 gives 42", 41, 42},
        {"a counter holding 0 becomes 1 by the increment", 0, 1},
        {"a damaged -1 goes through 0 and restarts at 1", -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        banco().Exec("update sistema set CUPOM_Seq_Numero=?", {c.before});
        EXPECT_EQ(ProximoCupom(), c.result);
        EXPECT_EQ(stored("CUPOM_Seq_Numero").toInt(), c.result);
    }
}

// Counters taken together hand out what as many calls of next() in a row
// would (a NULL counter starts at 1, one that reaches 0 restarts at 1), and
// leave every column where those calls would, whatever each held.
TEST_P(SequenceCounters, TakenTogetherTheyGiveWhatOneAtATimeGives)
{
    struct Case {
        const char* name;
        QVariant movimento, cupom, caixa;
        int caixas;
        std::vector<qint64> numbers; // movement, sale, then each document
        std::vector<qint64> ends; // the three columns afterwards
    };
    // In the damaged case movement goes from -1 to 0 and so to 1, the sale from -2 to -1, which is
    // handed out unchanged, and the document from -3 through -2 and -1, then 0 becomes 1, then 2.
    const Case cases[] = {
        {"counters in use", 41.0, 7, 100, 3, {42, 8, 101, 102, 103}, {42, 8, 103}},
        {"never set", QVariant(), QVariant(), QVariant(), 2, {1, 1, 1, 2}, {1, 1, 2}},
        {"damaged ones cross 0", -1.0, -2, -3, 4, {1, -1, -2, -1, 1, 2}, {1, -1, 2}},
        {"no line to number", 5.0, 6, 8, 0, {6, 7}, {6, 7, 8}},
    };
    const char* columns[] = {"movimento", "CUPOM_Seq_Numero", "CAIXA_Seq_Numero"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the three columns back to the same start, so that both ways of counting begin from
        // equal values.
        const auto set = [&] {
            banco().Exec("update sistema set movimento=?,CUPOM_Seq_Numero=?,CAIXA_Seq_Numero=?",
                         {c.movimento, c.cupom, c.caixa});
        };
        const auto ends = [&] {
            std::vector<qint64> v;
            for (const char* column : columns)
                v.push_back(stored(column).toLongLong());
            return v;
        };
        set();
        std::vector<qint64> oneAtATime{static_cast<qint64>(ProximoMovimento()), ProximoCupom()};
        for (int i = 0; i < c.caixas; ++i)
            oneAtATime.push_back(ProximoCaixa());
        EXPECT_EQ(oneAtATime, c.numbers);
        EXPECT_EQ(ends(), c.ends);

        set();
        // Each entry names a column and how many numbers to take; take() fills in the list. A
        // count of 0 gives no numbers and leaves its column alone, as in the case where 8 stays 8.
        std::vector<Counters::Take> takes{
            {"movimento", 1, {}}, {"CUPOM_Seq_Numero", 1, {}}, {"CAIXA_Seq_Numero", c.caixas, {}}};
        Counters::take(banco(), takes);
        std::vector<qint64> together;
        // Joined in the order of the entries, which is the order of the single calls above.
        for (const Counters::Take& t : takes)
            together.insert(together.end(), t.numbers.begin(), t.numbers.end());
        EXPECT_EQ(together, c.numbers);
        EXPECT_EQ(ends(), c.ends);
    }
    banco().Exec("delete from sistema");
    std::vector<Counters::Take> takes{{"CUPOM_Seq_Numero", 2, {}}};
    Counters::take(banco(), takes);
    EXPECT_EQ(takes[0].numbers, (std::vector<qint64>{1, 1})); // as next(): no row to store them in
    EXPECT_FALSE(banco().InTransaction());
}

TEST_P(SequenceCounters, WithoutTheRowTheCounterFailsNothingAndLeavesNoTransaction)
{
    banco().Exec("delete from sistema");
    EXPECT_EQ(ProximoCupom(), 1); // as before: read as 0, restarted (no row to store it in)
    EXPECT_FALSE(banco().InTransaction());

    // Without the table the statement itself fails. The error must reach the caller, but not with
    // a transaction left open that later work would fall into.
    banco().Exec("drop table sistema");
    EXPECT_ANY_THROW(ProximoCupom());
    EXPECT_FALSE(banco().InTransaction()); // rolled back before the error came up
}

TEST_P(SequenceCounters, TwoProcessesNeverReceiveTheSameSaleNumber)
{
    const DatabaseParams p = databases().sharedParams();
    QStringList args;
    if (p.engine == SqlEngine::SQLite)
        args << "sqlite" << p.file;
    else
        args << "postgres" << p.host << QString::number(p.port) << p.user << p.password << p.database;
    // The last word makes the worker take its numbers through ProximoCupom instead of updating a
    // test row itself.
    args << "500"
         << "ProximoCupom";

    QProcess a;
    QProcess b;
    // Neither is waited for until both have been started, so they compete for the same row.
    a.start(QV_COUNTER_WORKER, args);
    b.start(QV_COUNTER_WORKER, args);
    ASSERT_TRUE(a.waitForFinished(240000));
    ASSERT_TRUE(b.waitForFinished(240000));
    ASSERT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    ASSERT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();

    std::set<int> seen;
    int total = 0;
    for (QProcess* proc : {&a, &b}) {
        const QList<QByteArray> lines = proc->readAllStandardOutput().split('\n');
        int previous = 0;
        for (const QByteArray& line : lines) {
            if (line.trimmed().isEmpty())
                continue;
            const int n = line.toInt();
            EXPECT_GT(n, previous); // each process sees its numbers rise
            previous = n;
            seen.insert(n);
            ++total;
        }
    }
    EXPECT_EQ(total, 1000);
    // 1000 different numbers with 1 as the lowest and 1000 as the highest leave no room for a gap,
    // so none was skipped either.
    EXPECT_EQ(seen.size(), 1000u);
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 1000);
    EXPECT_EQ(stored("CUPOM_Seq_Numero").toInt(), 1000);
}

TEST_P(SequenceCounters, UserNameByCode)
{
    banco().Exec("insert into usuarios (codigo, nome) values (7, 'MARIA')");
    struct Case {
        const char* codigo;
        const char* nome;
    };
    // Blanks around the code are ignored. "7 or 1=1" finds nobody, where pasting it into the
    // condition as SQL would have matched MARIA.
    const Case cases[] = {{"7", "MARIA"}, {" 7 ", "MARIA"}, {"8", ""}, {"", ""}, {"7 or 1=1", ""}};
    for (const Case& c : cases) {
        // Starts with a text of its own, to show that an unknown code empties the name instead of
        // leaving the old one.
        QString nome = "antes";
        NomeUsuario(c.codigo, nome);
        EXPECT_EQ(nome, c.nome) << c.codigo;
    }
}

QV_INSTANTIATE_BOTH_ENGINES(SequenceCounters);
