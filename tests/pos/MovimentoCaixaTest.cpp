// Cash lines of the shift, on both engines.
#include "core/Clock.h"
#include "core/ComputerName.h"
#include "core/DailyLog.h"
#include "core/DatabaseError.h"
#include "core/NumberText.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "pos/MovimentoCaixa.h"
#include "tests/support/SaleFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Checks how one cash movement becomes a row of pdv1 and a line of the daily log. The fixture
// fixes shift 12 and the moment now_, and each test that compares times pins the clock to it with
// ClockOverride before calling the code. LinhaMovimentoCaixa is checked by the SQL it hands back,
// LancarMovimentoCaixa by the row it has written, and the last test by whether that row follows
// the caller's transaction.
class CashLines : public qvtest::SaleEngines {
protected:
    void SetUp() override
    {
        SaleEngines::SetUp();
        state_.Terminal_numero_do_turno = 12;
    }
    QString logText()
    {
        // The file is looked up by the date of now_, so only lines logged under the pinned clock
        // are found; a file that cannot be opened reads as empty text.
        QFile f(DailyLog::fileFor(now_.date()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    const QDateTime now_{QDate(2026, 5, 4), QTime(9, 8, 7)};
};

TEST_P(CashLines, TheStatementForTheJournalAndTheLogLine)
{
    ClockOverride clock(now_);
    DailyLog::setUserNameSource([] { return QStringLiteral("GERENTE"); });
    QString sql;
    LinhaMovimentoCaixa("CARTAO D'OURO", 0, 57, Moeda(1234.5), 88, sql);
    // The name source is a global, so it is emptied again to keep GERENTE out of later tests.
    DailyLog::setUserNameSource({});
    // The apostrophe is doubled and 1234.5 keeps a decimal point here, while the log line shows
    // the same amount as 1.234,50.
    EXPECT_EQ(sql, "insert into pdv1 (numero,data,hora,forma_pagamernto,valor_entrada,valor_saida,movimento,"
                   "cupom_numero,tipo_lancamento,codigo_operador,codigo_func) values(12,'2026-05-04','09:08:07',"
                   "'CARTAO D''OURO',1234.5,0,88,57,0,4,3);");
    EXPECT_EQ(logText(), "04-05-2026 09:08:07:" + NomeDoComputador()
                             + ":LANÇAMENTO DO VALOR EM TURNO DE CAIXA - VENDA NR.57 R$       1.234,50 CARTAO D'OURO:"
                               "GERENTE\r\n");
    // Nothing ran.
    EXPECT_EQ(banco().SelectValue("select count(*) from pdv1").toInt(), 0);
}

TEST_P(CashLines, LinesAreWrittenAtOnceAsMoneyInOrOut)
{
    ClockOverride clock(now_);
    // Types 3 to 8 are money out; the others, even the unknown 99, are money in.
    const struct {
        int tipo;
        double entrada;
        double saida;
    } cases[] = {
        {0, 50, 0}, {1, 50, 0}, {2, 50, 0}, {3, 0, 50}, {4, 0, 50},
        {5, 0, 50}, {6, 0, 50}, {7, 0, 50}, {8, 0, 50}, {99, 50, 0},
    };
    for (const auto& c : cases) {
        // Receipt and movement numbers derive from the type, so type 3 must come back with 103 and
        // 7003.
        LancarMovimentoCaixa("DINHEIRO", c.tipo, 100 + c.tipo, Moeda(50), 7000 + c.tipo);
        const RowSet rs =
            banco().Select("select numero,data,hora,forma_pagamernto,valor_entrada,valor_saida,movimento,cupom_numero,"
                           "tipo_lancamento,codigo_operador,codigo_func from pdv1 where tipo_lancamento=?",
                           {c.tipo});
        ASSERT_EQ(rs.rows.size(), 1u) << c.tipo;
        const Row& r = rs.rows[0];
        EXPECT_EQ(r.value(0).toInt(), 12);
        EXPECT_EQ(r.value(1).toDate(), now_.date());
        EXPECT_EQ(r.value(2).toTime(), now_.time());
        EXPECT_EQ(r.value(3).toString(), "DINHEIRO");
        EXPECT_DOUBLE_EQ(r.value(4).toDouble(), c.entrada) << c.tipo;
        EXPECT_DOUBLE_EQ(r.value(5).toDouble(), c.saida) << c.tipo;
        EXPECT_DOUBLE_EQ(r.value(6).toDouble(), 7000 + c.tipo);
        EXPECT_EQ(r.value(7).toInt(), 100 + c.tipo);
        EXPECT_EQ(r.value(9).toInt(), 4); // the user of the last authorization
        EXPECT_EQ(r.value(10).toInt(), 3); // the logged-in user
    }
    EXPECT_TRUE(logText().contains("VENDA NR.103 R$          50,00 DINHEIRO"));
}

TEST_P(CashLines, ALineWrittenInsideTheCallersTransactionGoesWithIt)
{
    {
        // Leaving the block without commit rolls back, so a row left behind would mean the line
        // had been committed on its own.
        Transaction tx(banco());
        LancarMovimentoCaixa("DINHEIRO", 1, 1, Moeda(10), 1);
        // not committed
    }
    EXPECT_EQ(banco().SelectValue("select count(*) from pdv1").toInt(), 0);
    {
        Transaction tx(banco());
        LancarMovimentoCaixa("DINHEIRO", 1, 1, Moeda(10), 1);
        tx.commit();
    }
    EXPECT_EQ(banco().SelectValue("select count(*) from pdv1").toInt(), 1);
    // A database error reaches the caller.
    banco().Exec("drop table pdv1");
    EXPECT_THROW(LancarMovimentoCaixa("DINHEIRO", 1, 1, Moeda(10), 1), EDatabaseError);
}

QV_INSTANTIATE_BOTH_ENGINES(CashLines);

} // namespace
