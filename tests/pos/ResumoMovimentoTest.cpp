// The period's movement summary in HTML, on both engines, against a golden
// file (QV_UPDATE_GOLDEN=1 rewrites it).
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/udm.h"
#include "pos/ResumoMovimento.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/SaleFixture.h"

#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

// Records sales, expenses, titles and stock in the test database, asks for the movement summary of
// a period and checks the HTML that comes back. Each test first pins the clock, since the report
// prints the current time and cuts the period at today. The helper venda() then writes the sales
// and resumo() builds the report from whatever the database holds, so all data must be in place
// before that call. The first test also reads the work table that the report leaves behind.
class MovementSummary : public qvtest::SaleEngines {
protected:
    // Number of the last sale recorded. GoogleTest builds a new fixture for each test, so the
    // first sale of a test is 1.
    int venda_ = 0;
    // A recorded sale of the day with its lines (codigo, qtde, custo, price,
    // discount %, rounding per unit).
    struct Linha {
        int codigo;
        double qtde, custo, preco, desconto, arredondamento;
    };
    void venda(const QDate& dia, bool estornada, std::initializer_list<Linha> linhas)
    {
        ++venda_;
        // The client code is fixed at 1 and the time at 10:00; the tests vary only the day, the
        // reversal and the lines.
        banco().Exec("insert into cupom (numero,data,hora,codigo,venda_estornada) values (?,?,?,1,?)",
                     {venda_, dia, QTime(10, 0), estornada});
        int item = 0;
        // Item numbers carry the sale's number, so lines of different sales never collide while a
        // sale has under 1000 of them: sale 1 gives 1001, 1002 and so on, sale 2 starts at 2001.
        for (const Linha& l : linhas)
            banco().Exec(
                "insert into cupom1 (item,numero,codigo,qtde,custo,valor_bruto_unitario,desconto_percentual,"
                "valor_arredondamento_unitario) values (?,?,?,?,?,?,?,?)",
                {venda_ * 1000 + ++item, venda_, l.codigo, l.qtde, l.custo, l.preco, l.desconto, l.arredondamento});
    }
    QString resumo(const QDate& d1, const QDate& d2)
    {
        // Starts with text in the string, so a report that appended instead of replacing would
        // fail the whole-string comparison of the empty period.
        QString html = QStringLiteral("old text");
        ResumoProdutosVendidosHTML(html, d1, d2);
        return html;
    }
    // The day is 20/05/2026, the last day a period may reach in these tests; the seconds show in
    // the report's heading.
    const QDateTime agora_{QDate(2026, 5, 20), QTime(15, 4, 3)};
};

TEST_P(MovementSummary, AFixturePeriod)
{
    ClockOverride clock(agora_);
    const QDate maio10(2026, 5, 10);
    // An accent, an ampersand and a tag in one description: the name must come out escaped, not as
    // markup.
    banco().Exec("update produtos set descricao=? where codigo=?",
                 {QString::fromUtf8("Pão & Cia <b>"), SaleCatalogue::kPromocao});
    banco().Exec("update produtos set linha='FRIOS' where codigo=?", {SaleCatalogue::kQueijo});
    // The order of these lines matters: the work table is expected to list the products in this
    // order at the end of the test.
    venda(maio10, false,
          {{SaleCatalogue::kArroz, 2, 5, 10, 10, 0.01},
           {SaleCatalogue::kQueijo, 1.5, 0, 20, 0, 0},
           {SaleCatalogue::kPizza, 1, 4, 10, 0, 0},
           {SaleCatalogue::kCaixa, 1, 50, 100, 5, 0}});
    // Inside the period but reversed. No other sale has this product, so its name in the report
    // could only come from here.
    venda(QDate(2026, 5, 12), true, {{SaleCatalogue::kMinimo, 3, 5, 10, 0, 0}});
    // Sold on the clock's day, the last one of the cut period. The rice was already met in the
    // first sale, so only the promotion product adds a new code.
    venda(agora_.date(), false, {{SaleCatalogue::kArroz, 1, 5, 10, 0, 0}, {SaleCatalogue::kPromocao, 2, 3, 10, 0, 0}});
    // The large quantity makes a leak from outside the period plain in the totals.
    venda(QDate(2026, 4, 30), false, {{SaleCatalogue::kArroz, 100, 5, 10, 0, 0}}); // before the period
    // Must come after the sale was recorded: the product keeps its row in the work table but its
    // name may not show in the HTML.
    banco().Exec("update produtos set apagado=true where codigo=?", {SaleCatalogue::kPizza});

    banco().Exec("insert into despesas (data,grupo,valor) values (?,?,?)", {maio10, QString("ALUGUEL"), 1500});
    // Two rows of one group on one day, 120,50 + 9,50 = 130,00, while the 99 dated 1 June falls
    // after the period.
    banco().Exec("insert into despesas (data,grupo,valor) values (?,?,?)", {maio10, QString("LUZ"), 120.5});
    banco().Exec("insert into despesas (data,grupo,valor) values (?,?,?)", {maio10, QString("LUZ"), 9.5});
    banco().Exec("insert into despesas (data,grupo,valor) values (?,?,?)", {QDate(2026, 6, 1), QString("LUZ"), 99});
    banco().Exec("insert into cp (vencimento,valor,baixado) values (?,?,?)", {QDate(2026, 6, 10), 100, false});
    // A null baixado next to a false one, and below it a null valor: the report has to cope with
    // columns never filled in.
    banco().Exec("insert into cp (vencimento,valor,baixado) values (?,?,?)", {QDate(2026, 6, 10), 50, QVariant()});
    banco().Exec("insert into cp (vencimento,valor,baixado) values (?,?,?)", {QDate(2026, 6, 15), QVariant(), false});
    banco().Exec("insert into cp (vencimento,valor,baixado) values (?,?,?)", {QDate(2026, 6, 20), 70, true});
    banco().Exec("insert into ficha (codigo,debito,credito,desconto,tipo_lancamento,baixado) values (?,?,?,?,?,?)",
                 {SaleCatalogue::kClienteLimite, 100, 30, 10, 1, false});
    banco().Exec("insert into ficha (codigo,debito,credito,desconto,tipo_lancamento,baixado) values (?,?,?,?,?,?)",
                 {SaleCatalogue::kClienteLimite, 500, 0, 0, 6, false});
    banco().Exec("insert into ficha (codigo,debito,credito,desconto,tipo_lancamento,baixado) values (?,?,?,?,?,?)",
                 {SaleCatalogue::kClienteDia20, 40, 0, 0, 1, QVariant()});
    // A whole, a fractional and a negative stock, so the golden file covers all three.
    banco().Exec("update produtos set qtde=10 where codigo=?", {SaleCatalogue::kArroz});
    banco().Exec("update produtos set qtde=2.5 where codigo=?", {SaleCatalogue::kQueijo});
    banco().Exec("update produtos set qtde=-3 where codigo=?", {SaleCatalogue::kMinimo});
    banco().Exec("insert into pdv1 (data,forma_pagamernto,valor_entrada,tipo_lancamento) values (?,?,?,0)",
                 {maio10, QString("DINHEIRO"), 50});
    banco().Exec("insert into pdv1 (data,forma_pagamernto,valor_entrada,tipo_lancamento) values (?,?,?,0)",
                 {agora_.date(), QString("CARTAO"), 30.25});
    // Same day and payment form as the 50 above, with only tipo_lancamento different, so the pair
    // shows whether the type is regarded.
    banco().Exec("insert into pdv1 (data,forma_pagamernto,valor_entrada,tipo_lancamento) values (?,?,?,3)",
                 {maio10, QString("DINHEIRO"), 10});

    // The end lies in the future: the period ends today.
    const QString html = resumo(QDate(2026, 5, 1), QDate(2026, 5, 31));
    qvtest::ExpectGolden("tests/pos/golden/resumo_movimento.html", html.toStdString());
    // The checks from here on do not depend on the golden file, so they still hold a report to
    // account after that file is rewritten.
    EXPECT_TRUE(html.contains("Do per&iacute;odo de 01/05/2026 a 20/05/2026"));
    // The bytes are the UTF-8 of the accented letter. The hex escape ends at the "o"; a letter
    // from a to f there would be read as part of it.
    EXPECT_TRUE(html.contains("P\xC3\xA3o &amp; Cia &lt;b&gt;"));
    EXPECT_FALSE(html.contains("PRODUTO COM MINIMO")) << "sold only in a reversed sale";
    EXPECT_FALSE(html.contains("PIZZA")) << "deleted since the sale";

    // The work table holds the products in the order they were met.
    DataSet& t = tblbalanco();
    QList<int> codigos;
    for (t.First(); !t.Eof(); t.Next())
        codigos << t.FieldByName("codigo").AsInteger();
    // Five codes: the rice appears once though sold twice, the deleted pizza is still there, and
    // the product of the reversed sale is not.
    EXPECT_EQ(codigos, (QList<int>{SaleCatalogue::kArroz, SaleCatalogue::kQueijo, SaleCatalogue::kPizza,
                                   SaleCatalogue::kCaixa, SaleCatalogue::kPromocao}));
}

// Compares the whole document: with nothing sold, the product table keeps its headings and has no
// rows, and no other section follows. The end, 19/05, is before the clock's day and so is printed
// as asked.
TEST_P(MovementSummary, AnEmptyPeriod)
{
    ClockOverride clock(agora_);
    EXPECT_EQ(resumo(QDate(2026, 5, 1), QDate(2026, 5, 19)),
              "<html><head><style>table { border: 1px dashed cyan; padding: 5px; }th { background-color: Silver; "
              "color: black; padding: 5; }tr { border: 1px solid red; padding: 5px; }td { border: 1px solid black; "
              "padding: 5px; color: blue; }</style></head><body text=blue><font color=black size=6>RESUMO DE "
              "MOVIMENTO</font><hr><font color=blue size=5>Relat&oacute;rio Gerado em 20/05/2026 15:04:03</font><br>"
              "<font color=blue size=5>Do per&iacute;odo de 01/05/2026 a 19/05/2026</font><br><hr><table border><tr>"
              "<th colspan=7><font color=black size=6>RESUMO DE PRODUTOS VENDIDOS</font></th></tr><tr><th "
              "align=\"center\">Descri&atilde;o do produto</th><th>UN</th><th>Qtde.</th><th>Custo R$</th><th>Venda "
              "R$</th><th>Lucro R$</th><th>Qtde.Dia</th></tr></table></body></html>");
}

// Three groups, each sold 0,5 at 3,35 = 1,675: each row shows 1,68 (ABNT:
// the 7 kept is odd, so the 5 after it rounds up) and the totals are the
// 5,04 of the rows, not the 5,025 of the groups summed first (5,02).
TEST_P(MovementSummary, TheGroupsTotalsAreTheSumsOfTheRowsAsTheyShow)
{
    ClockOverride clock(agora_);
    int i = 0;
    for (int codigo : {SaleCatalogue::kArroz, SaleCatalogue::kQueijo, SaleCatalogue::kPizza})
        banco().Exec("update produtos set linha=? where codigo=?", {QStringLiteral("G%1").arg(++i), codigo});
    // With no cost, discount or rounding, net, gross and profit are the same 0,5 x 3,35 = 1,675 in
    // each group, so all three totals must read 5,04.
    venda(QDate(2026, 5, 10), false,
          {{SaleCatalogue::kArroz, 0.5, 0, 3.35, 0, 0},
           {SaleCatalogue::kQueijo, 0.5, 0, 3.35, 0, 0},
           {SaleCatalogue::kPizza, 0.5, 0, 3.35, 0, 0}});
    const QString html = resumo(QDate(2026, 5, 1), QDate(2026, 5, 31));
    // The figure of a total line: the cell after its caption.
    const auto total = [&html](const char* rotulo) {
        // The alignment is part of the search because the column headings hold "Custo R$" and
        // "Lucro R$" too, in plain cells that come earlier. A missing caption gives an empty
        // string, which fails the comparison.
        const qsizetype p = html.indexOf(QStringLiteral("align=\"left\">") + QLatin1String(rotulo));
        if (p < 0)
            return QString();
        // The search starts inside the caption's own tag, so the next "<th" opens the figure's
        // cell; the text runs from the end of that tag to the next "<".
        const qsizetype abre = html.indexOf(QLatin1Char('>'), html.indexOf(QStringLiteral("<th"), p)) + 1;
        return html.mid(abre, html.indexOf(QLatin1Char('<'), abre) - abre).trimmed();
    };
    EXPECT_EQ(total("Venda l&iacute;quida R$"), "5,04");
    EXPECT_EQ(total("Venda bruta R$"), "5,04");
    EXPECT_EQ(total("Lucro R$"), "5,04");
    EXPECT_EQ(total("Custo R$"), "0,00");
}

QV_INSTANTIATE_BOTH_ENGINES(MovementSummary);

} // namespace
