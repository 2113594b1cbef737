// A journal built as shapes and literals: its file's text is the lines as
// written out by hand, and what runs is what reading that file back would
// run (split, each statement's literals bound).
#include "core/BoundLiterals.h"
#include "core/JournalLines.h"
#include "core/NumberText.h"
#include "core/SqlLexer.h"
#include "core/SqlLiteral.h"
#include "core/Windows1252.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

struct Line {
    QString shape; // empty: `text` is added as it is
    std::vector<QString> literals;
    QString text; // the line as the journal's file holds it
};

void add(JournalLines& j, const Line& l)
{
    if (l.shape.isEmpty()) {
        j.add(l.text);
        return;
    }
    // The literal lists below have at most six entries.
    const auto& v = l.literals;
    switch (v.size()) {
    case 1: j.add(l.shape, {v[0]}); break;
    case 2: j.add(l.shape, {v[0], v[1]}); break;
    case 3: j.add(l.shape, {v[0], v[1], v[2]}); break;
    case 4: j.add(l.shape, {v[0], v[1], v[2], v[3]}); break;
    case 5: j.add(l.shape, {v[0], v[1], v[2], v[3], v[4]}); break;
    case 6: j.add(l.shape, {v[0], v[1], v[2], v[3], v[4], v[5]}); break;
    default: FAIL() << "literals: " << v.size();
    }
}

// What running the file's text statement by statement binds.
std::vector<JournalLines::Bound> asTheFileReads(const QString& text)
{
    std::vector<JournalLines::Bound> out;
    for (const QString& statement : SplitSqlScript(decodeWindows1252(encodeWindows1252(text)))) {
        const BoundStatement b = BindLiterals(statement);
        out.push_back({b.sql, b.values, statement});
    }
    return out;
}

void expectSameStatements(const std::vector<JournalLines::Bound>& got, const std::vector<JournalLines::Bound>& expected,
                          const char* name)
{
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].sql, expected[i].sql) << name << " #" << i;
        EXPECT_EQ(got[i].statement, expected[i].statement) << name << " #" << i;
        ASSERT_EQ(got[i].values.size(), expected[i].values.size()) << name << " #" << i;
        for (qsizetype k = 0; k < got[i].values.size(); ++k) {
            // The same value of the same type: an integer is never bound as
            // a double, nor the other way round.
            EXPECT_EQ(got[i].values[k].typeId(), expected[i].values[k].typeId()) << name << " #" << i << "/" << k;
            EXPECT_EQ(got[i].values[k], expected[i].values[k]) << name << " #" << i << "/" << k;
        }
    }
}

const QString kItem = QStringLiteral("insert into cupom1 (item,numero,codigo,barra,qtde,custo) values(?,?,?,?,?,?);");
const QString kEstoque = QStringLiteral("update produtos set qtde=qtde-? where codigo=?;");
const QString kPre =
    QStringLiteral("update pre1 set Status_item=2,Obs=? where numero=? and item=? and coalesce(Status_item,0)=0;");
const QString kFicha = QStringLiteral("insert into ficha (codigo,data,descricao,documento,hora) values(?,?,?,?,?);");

TEST(JournalLines, TheFileHoldsTheLinesAndRunsAsReadingItBackWould)
{
    const QString today = SqlLiteral::date(QDate(2026, 3, 10));
    const QString now = SqlLiteral::time(QTime(10, 11, 12));
    struct Case {
        const char* name;
        std::vector<Line> lines;
    };
    const std::vector<Case> cases = {
        {"every kind of value, one shape with several kinds",
         {
             {kItem,
              {"15321", "1532", "7", SqlLiteral::text("D'AGUA"), "2.5", "0.333"},
              "insert into cupom1 (item,numero,codigo,barra,qtde,custo) values(15321,1532,7,'D''AGUA',2.5,0.333);"},
             {kItem,
              {"15322", "1532", "null", SqlLiteral::text(""), "-1.25", "-3"},
              "insert into cupom1 (item,numero,codigo,barra,qtde,custo) values(15322,1532,null,'',-1.25,-3);"},
             {kItem,
              {"15323", "1532", "12345678901234567890", SqlLiteral::text("AÇÚCAR € ½"), "1000000", "0"},
              "insert into cupom1 (item,numero,codigo,barra,qtde,custo) values(15323,1532,12345678901234567890,"
              "'AÇÚCAR € ½',1000000,0);"},
             {kItem,
              {"15324", "1532", "8", SqlLiteral::text("漢字 ok?"), "3", SqlLiteral::text("12:30 ALMOCO")},
              "insert into cupom1 (item,numero,codigo,barra,qtde,custo) values(15324,1532,8,'漢字 ok?',3,"
              "'12:30 ALMOCO');"},
             {kFicha,
              {"1", today, SqlLiteral::text("LINHA 1\r\nLINHA 2"), SqlLiteral::text("V-1532"), now},
              "insert into ficha (codigo,data,descricao,documento,hora) values(1,'2026-03-10','LINHA 1'||chr(13)||"
              "chr(10)||'LINHA 2','V-1532','10:11:12');"},
             {kFicha,
              {"1", "null", SqlLiteral::text("A -- B /* C $1 \"x"), SqlLiteral::text("?:nome"), now},
              "insert into ficha (codigo,data,descricao,documento,hora) values(1,null,'A -- B /* C $1 \"x','?:nome',"
              "'10:11:12');"},
             {kPre,
              {SqlLiteral::text("SEM SAL"), "41", "null"},
              "update pre1 set Status_item=2,Obs='SEM SAL' where numero=41 and item=null and "
              "coalesce(Status_item,0)=0;"},
             {kEstoque, {"2", "7"}, "update produtos set qtde=qtde-2 where codigo=7;"},
             {kEstoque, {"(-1.5)", "9"}, "update produtos set qtde=qtde-(-1.5) where codigo=9;"},
             {{}, {}, "insert into pdv1 (numero,valor_entrada,forma) values(1,20.5,'DINHEIRO');"},
         }},
        // A negative quantity after the minus opens a comment: the file's
        // reading runs the next line into that statement.
        {"a literal that opens a comment",
         {
             {kEstoque, {"-1", "7"}, "update produtos set qtde=qtde--1 where codigo=7;"},
             {kEstoque, {"2", "8"}, "update produtos set qtde=qtde-2 where codigo=8;"},
         }},
        // Dates, times and empty texts stay in the statement: one reading
        // serves lines whose kept texts differ, each running its own.
        {"texts kept in the statement",
         {
             {kFicha,
              {"1", today, SqlLiteral::text(""), SqlLiteral::text("V-1"), now},
              "insert into ficha (codigo,data,descricao,documento,hora) values(1,'2026-03-10','','V-1','10:11:12');"},
             {kFicha,
              {"2", SqlLiteral::date(QDate(2027, 1, 2)), SqlLiteral::text("X"), SqlLiteral::text(""),
               SqlLiteral::text("23:59 ÇÃO 'Q'")},
              "insert into ficha (codigo,data,descricao,documento,hora) values(2,'2027-01-02','X','',"
              "'23:59 ÇÃO ''Q''');"},
             {QStringLiteral("insert into cupom5 (numero,data) values(?,?||?);"),
              {"3", today, now},
              "insert into cupom5 (numero,data) values(3,'2026-03-10'||'10:11:12');"},
             {QStringLiteral("update cupom5 set data=? where data=? and numero=?;"),
              {today, SqlLiteral::date(QDate(2026, 3, 9)), "4"},
              "update cupom5 set data='2026-03-10' where data='2026-03-09' and numero=4;"},
         }},
        {"a line built elsewhere without its semicolon",
         {
             {{}, {}, "insert into cupom5 (numero,data) values(1532,'2026-03-10')"},
             {kEstoque, {"2", "8"}, "update produtos set qtde=qtde-2 where codigo=8;"},
         }},
    };
    for (const Case& c : cases) {
        JournalLines j;
        QString expected;
        for (const Line& l : c.lines) {
            add(j, l);
            expected += l.text + QStringLiteral("\r\n");
        }
        EXPECT_EQ(j.text(), expected) << c.name;
        expectSameStatements(j.bound(), asTheFileReads(expected), c.name);
    }
}

// An unquoted literal kept in the text that changes at every sale makes a
// new reading of the shape each time: past the few a shape keeps for every
// journal, a journal works out its own, and its lines still run as the
// file reads, as do the times that change with them.
TEST(JournalLines, LinesWhoseKeptLiteralChangesAtEverySaleStillRunAsTheFileReads)
{
    for (int sale = 0; sale < 50; ++sale) {
        JournalLines j;
        const QString now = SqlLiteral::time(QTime(10, 0, 0).addSecs(sale));
        const QString descricao = QStringLiteral("upper('PARCELA ") + QString::number(sale) + QStringLiteral("')");
        for (int item = 1; item <= 3; ++item)
            j.add(kFicha,
                  {QString::number(sale), SqlLiteral::date(QDate(2026, 3, 10)), descricao, QString::number(item), now});
        expectSameStatements(j.bound(), asTheFileReads(j.text()), qPrintable(now));
    }
}

// A value handed over as what it is writes the literal the program's
// literal writers give it and runs as that literal would, wherever it stands
// (as a whole operand, after a minus, next to "||").
TEST(JournalLines, ValuesWriteAndRunAsTheirLiterals)
{
    struct Case {
        JournalValue value;
        QString literal;
    };
    std::vector<Case> cases;
    for (const qint64 i :
         {qint64(0), qint64(7), qint64(-5), qint64(123456789012345678), qint64(1234567890123456789),
          qint64(-1234567890123456789), std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()})
        cases.push_back({JournalValue::integer(i), QString::number(i)});
    for (const double d : {0.0, -0.0, 2.5, -1.25, 1e6, 0.1 + 0.2, 99.98 * 3, 123456.789, 0.333, 1e-11, -1e-11, 1e15,
                           -1e15 - 2, 1e20, -1e20, 1.7976931348623157e308, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()})
        cases.push_back({JournalValue::amount(d), ValorParaSQL(d)});
    for (const QString& t :
         {QString(), QStringLiteral("D'AGUA"), QStringLiteral("A\\B"), QStringLiteral("LINHA 1\r\nLINHA 2"),
          QStringLiteral("2026-03-10"), QStringLiteral("12:30 ALMOCO"), QStringLiteral("AÇÚCAR € ½"),
          QStringLiteral("漢字 ok?"), QStringLiteral("?:nome"), QStringLiteral("A -- B /* C $1 \"x"),
          QStringLiteral("-1"), QStringLiteral("x\ty"), QStringLiteral("BOLO")})
        cases.push_back({JournalValue::text(t), SqlLiteral::text(t)});
    cases.push_back({JournalValue::null(), QStringLiteral("null")});
    cases.push_back({JournalValue::literal(QStringLiteral("upper('x')")), QStringLiteral("upper('x')")});
    const QString shapes[] = {kEstoque, QStringLiteral("insert into cupom1 (item,barra) values(?,?);"),
                              QStringLiteral("insert into cupom5 (numero,data) values(?,'X'||?);"),
                              QStringLiteral("insert into ficha (codigo,descricao,documento,debito) values(?,"
                                             "'TAXA DE ENTREGA',?,0);")};
    for (const Case& c : cases)
        for (const QString& shape : shapes) {
            JournalLines typed;
            JournalLines asText;
            // Twice: the second line of a shape finds its reading made.
            for (int k = 0; k < 2; ++k) {
                typed.add(shape, {c.value, JournalValue::integer(17)});
                asText.add(shape, {c.literal, QStringLiteral("17")});
            }
            const std::string name = (c.literal + QStringLiteral(" in ") + shape).toStdString();
            EXPECT_EQ(typed.text(), asText.text()) << name;
            const QString line =
                JournalLines::line(shape, std::vector<JournalValue>{c.value, JournalValue::integer(17)});
            EXPECT_EQ(typed.text(), line + QStringLiteral("\r\n") + line + QStringLiteral("\r\n")) << name;
            expectSameStatements(typed.bound(), asText.bound(), name.c_str());
            expectSameStatements(typed.bound(), asTheFileReads(typed.text()), name.c_str());
        }
}

TEST(JournalLines, PendingTextIsEachLineOnce)
{
    JournalLines j;
    j.add(kEstoque, {"1", "7"});
    const QString first = j.takePending();
    j.add(kEstoque, {"2", "8"});
    j.add(QStringLiteral("delete from cupom6 where numero=1;"));
    EXPECT_EQ(first, "update produtos set qtde=qtde-1 where codigo=7;\r\n");
    EXPECT_EQ(j.takePending(),
              "update produtos set qtde=qtde-2 where codigo=8;\r\ndelete from cupom6 where numero=1;\r\n");
    EXPECT_EQ(j.takePending(), "");
    EXPECT_EQ(j.text(),
              first + "update produtos set qtde=qtde-2 where codigo=8;\r\ndelete from cupom6 where numero=1;\r\n");
}

} // namespace
