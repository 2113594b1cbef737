/*
 * Checks how a total is split into dated installments, with the clock pinned to a fixed day so
 * that due dates can be compared exactly. Each case runs GeraParcelas once and compares both of
 * its results, the returned list and the rows written through the pointer, which must agree entry
 * by entry. A second test covers the nominal value and counts that yield no installments.
 */
#include "core/Clock.h"
#include "core/InstallmentPlan.h"

#include <gtest/gtest.h>

namespace {

const QDate Today(2024, 3, 10);

double due(int days) { return ToModelDate(Today.addDays(days)); }

} // namespace

TEST(InstallmentPlan, SplitsTheTotalWithTheCentsOnTheFirst)
{
    ClockOverride clock(Today);
    struct Row {
        // A three-digit sequence number, whereas dupBanco is the last five digits of the document,
        // zero-padded, plus a two-digit sequence: 1234567 gives "3456701".
        const char* dup;
        const char* dupBanco;
        int days;
        double valor;
    };
    struct C {
        const char* name;
        int quantidade, primeiro, intervalo, documento;
        double juros, total;
        std::vector<Row> rows;
    };
    // With 100 in three, 33.33 x 3 leaves 0.01, so the first is 33.34. At 3%, 50 earns 1.50 and
    // 3.00, averaging 2.25, hence 52.25 each.
    const C cases[] = {
        {"three without interest",
         3,
         30,
         30,
         123,
         0,
         100,
         {{"001", "0012301", 30, 33.34}, {"002", "0012302", 60, 33.33}, {"003", "0012303", 90, 33.33}}},
        {"one installment", 1, 0, 30, 5, 0, 250.75, {{"001", "0000501", 0, 250.75}}},
        {"3% a month", 2, 30, 30, 9, 3, 100, {{"001", "0000901", 30, 52.25}, {"002", "0000902", 60, 52.25}}},
        {"seven-figure document", 2, 10, 15, 1234567, 0, 10, {{"001", "3456701", 10, 5}, {"002", "3456702", 25, 5}}},
        {"remainder with interest",
         3,
         30,
         30,
         1,
         2,
         100,
         // p 33.33; interest 0.6666 + 1.3332 + 1.9998 = 3.9996 -> average 1.33, total 104.00
         {{"001", "0000101", 30, 34.68}, {"002", "0000102", 60, 34.66}, {"003", "0000103", 90, 34.66}}},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.name);
        QList<TLinhaParcela> rows;
        const TListaParcelas list =
            GeraParcelas(c.quantidade, c.primeiro, c.intervalo, c.documento, "BOLETO", c.juros, c.total, &rows);
        // Fatal checks, because the loop indexes both lists and the expected rows.
        ASSERT_EQ(list.size(), static_cast<qsizetype>(c.rows.size()));
        ASSERT_EQ(rows.size(), list.size());
        for (int i = 0; i < list.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(list[i].numero_duplicata.toStdString(), c.rows[i].dup);
            EXPECT_EQ(list[i].numero_nosso.toStdString(), c.rows[i].dupBanco);
            EXPECT_DOUBLE_EQ(list[i].vencimento_parcela, due(c.rows[i].days));
            EXPECT_DOUBLE_EQ(list[i].valor_parcela, c.rows[i].valor);
            EXPECT_EQ(list[i].forma_pgto, "BOLETO");
            EXPECT_EQ(rows[i].dup, list[i].numero_duplicata);
            EXPECT_DOUBLE_EQ(rows[i].valor, list[i].valor_parcela);
        }
    }
}

TEST(InstallmentPlan, NominalValueAndNoInstallmentsForZeroOrLess)
{
    ClockOverride clock(Today);
    QList<TLinhaParcela> rows;
    GeraParcelas(2, 30, 30, 9, "BOLETO", 3, 100, &rows);
    ASSERT_EQ(rows.size(), 2);
    // Nominal is the share before interest, 100 / 2, though each installment charges 52.25.
    EXPECT_DOUBLE_EQ(rows[0].vlnominal, 50);
    EXPECT_DOUBLE_EQ(rows[1].vlnominal, 50);

    // The rows still hold two entries here, so the call with 0 must clear them.
    for (int quantidade : {0, -1}) {
        EXPECT_TRUE(GeraParcelas(quantidade, 30, 30, 1, "BOLETO", 0, 100, &rows).isEmpty());
        EXPECT_TRUE(rows.isEmpty());
    }
}
