// The payables screen and the settlement, on both engines: filters and
// totals, the editor, the group pick, the one posting of a payment and its
// reversal, the refusals and the two page reports.
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/LookupScreens.h"
#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "core/ui/GridLayoutFile.h"
#include "payments/FormasPagamento.h"
#include "payments/ubuscaforma.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PrintJob.h"
#include "platform/report/TextMeasure.h"
#include "products/ContasPagar.h"
#include "products/ubaixar.h"
#include "products/ubuscagrupocp.h"
#include "products/ucp.h"
#include "tests/products/ProductFixture.h"
#include "tests/support/Fotografia.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

// A title as the tests write it straight into `cp`.
struct Titulo {
    int numero;
    const char* descricao;
    const char* documento;
    QDate data;
    QDate vencimento;
    double valor;
    // A variant, so that a test can also store a null kind.
    QVariant tipo = 0;
    const char* grupo = "";
    // The creditor's name is made from this code, so titles that differ only in creditor need no
    // further field.
    int codigo = SaleCatalogue::kClienteLimite;
};

// The fixture writes titles straight into the table, answers the dialogs the screen opens and
// turns the rows a payment leaves behind into short texts. A test can then compare a whole posting
// with one string, and an empty string means that nothing was posted.
class Payables : public qvtest::ProductEngines {
protected:
    void SetUp() override
    {
        ProductEngines::SetUp();
        if (!dbs_)
            return;
        // Shift 7 is the number expected in the cash line, the expense and the paid title.
        state_.Terminal_numero_do_turno = 7;
    }
    void TearDown() override
    {
        // Both hooks outlive a test, and the tests install lambdas that hold references to their
        // local variables, so they are removed before another test could call them.
        qvreport::installPreview(nullptr);
        LookupScreens::InstalarBuscaCliente({});
        ProductEngines::TearDown();
    }

    // Inserts an open title without passing through the editor. Creditor 10 is named "CREDOR 10",
    // title 1 gets movement 1001, and the payment columns are left out, so a test sees later
    // whether a settlement filled them.
    void titulo(const Titulo& t)
    {
        exec("insert into cp (numero,codigo,nome,data,descricao,documento,vencimento,valor,juro,multa,movimento,"
             "baixado,tipo,grupo) values (?,?,?,?,?,?,?,?,0,0,?,false,?,?)",
             {t.numero, t.codigo, "CREDOR " + QString::number(t.codigo), t.data, QString::fromUtf8(t.descricao),
              QString::fromUtf8(t.documento), t.vencimento, t.valor, 1000 + t.numero, t.tipo,
              QString::fromUtf8(t.grupo)});
    }
    // ALUGUEL, document A1, 150,00 due 10/06/2026, group DESPESAS FIXAS.
    void aluguel() { titulo({1, "ALUGUEL", "A1", {2026, 6, 1}, {2026, 6, 10}, 150, 0, "DESPESAS FIXAS"}); }

    // The `numero` of the titles the cursor lists, in its order.
    static QList<int> listados()
    {
        // The open and the paid page share this cursor, so the result belongs to the page shown
        // last.
        DataSet& cp = tblcp();
        QList<int> n;
        const int coluna = cp.FieldNames().indexOf("numero");
        for (int r = 0; r < cp.RecordCount(); ++r)
            n << cp.ValueAt(r, coluna).toInt();
        return n;
    }
    // Reads the log of the day the clock shows, so a test that overrides the clock must still hold
    // the override here. Latin-1 decoding keeps the accents comparable; a file that cannot be
    // opened gives an empty text.
    static QString logText()
    {
        QFile f(DailyLog::fileFor(Clock::today()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    int conta(const char* sql) { return valor(QString::fromLatin1(sql)).toInt(); }

    // The settlement dialog answered: the form picked through ENTER in its
    // field (none: left empty), the amount typed (none: kept), then ENTER in
    // the amount `enters` times. Alerts are closed.
    static DialogResponder quitacao(const char* forma, const char* valorPago = nullptr, int enters = 1)
    {
        // The arguments are captured by copy because the responder runs long after quitacao has
        // returned. Only the pointers are copied, so the texts must be literals or outlive the
        // dialogs.
        return [=](DialogRequest& r) {
            if (auto* b = qobject_cast<Tfrmbaixar*>(r.dialog.data())) {
                // This ENTER opens the form picker, which is answered by the second branch of the
                // same responder before keyClick returns.
                if (forma)
                    QTest::keyClick(b->edtforma, Qt::Key_Return);
                if (valorPago)
                    b->edtpgto->setText(QString::fromLatin1(valorPago));
                // With two ENTERs the second one reaches a dialog whose payment has already been
                // made.
                for (int i = 0; i < enters; ++i)
                    QTest::keyClick(b->edtpgto, Qt::Key_Return);
            } else if (auto* f = qobject_cast<Tfrmbuscaforma*>(r.dialog.data())) {
                // Moves the shared payment form table to the wanted row, which OK then takes.
                TabelaFormas().Locate("descricao", QString::fromLatin1(forma));
                f->btokClick();
            } else if (r.name == "Tfrmalerta") {
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        };
    }
    // The payment's rows: "pdv1: tipo forma saida cupom turno", the expense
    // "descricao|documento|valor|grupo|forma|turno|operador", the title
    // "baixado vlpgto forma turno dtbaixa".
    QString caixa()
    {
        // The whole table is read, so an unexpected second line shows up after a semicolon. A
        // payment of 150,00 in shift 7 reads "7 DINHEIRO 150 0 7": kind 7, the form, the amount
        // out, coupon 0, the shift.
        const RowSet r = banco().Select("select tipo_lancamento,forma_pagamernto,valor_saida,cupom_numero,numero "
                                        "from pdv1");
        QStringList l;
        for (const Row& x : r.rows)
            l << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(x.value(0).toInt())
                     .arg(x.value(1).toString(), ValorParaSQL(x.value(2).toDouble()))
                     .arg(x.value(3).toInt())
                     .arg(x.value(4).toInt());
        return l.join(';');
    }
    QString despesas()
    {
        // Null columns become empty fields but keep their bars, as in "CAFE||5||||" for an expense
        // with only a description and an amount.
        QStringList l;
        for (const Row& x : banco()
                                .Select("select descricao,documento,valor,grupo,forma_pagamento,turno_numero,"
                                        "codigo_operador from despesas")
                                .rows)
            l << QStringList{x.value(0).toString(), x.value(1).toString(), ValorParaSQL(x.value(2).toDouble()),
                             x.value(3).toString(), x.value(4).toString(), x.value(5).toString(),
                             x.value(6).toString()}
                     .join('|');
        return l.join(';');
    }
    QString pago(int numero)
    {
        const RowSet r = banco().Select(
            "select baixado,vlpgto,forma,turno_numero,dtbaixa,movimentocaixa from cp where numero=?", {numero});
        // The title must exist, since the first row is taken without a check. A paid title reads
        // "pago 150 DINHEIRO 7 2026-06-10"; a reversed one keeps the rest and starts with
        // "aberto".
        const Row& x = r.rows.at(0);
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(x.value(0).toBool() ? "pago" : "aberto", ValorParaSQL(x.value(1).toDouble()), x.value(2).toString())
            .arg(x.value(3).toInt())
            .arg(x.value(4).toDate().toString(Qt::ISODate));
    }

    // It is also the due date of aluguel(), which puts that title right on the border between
    // overdue and to fall due.
    const QDate hoje_{2026, 6, 10};
};

TEST_P(Payables, FiltersAdmitTheirRangesPrefixesAndKinds)
{
    // The titles sit on the edges the cases probe: dates in 1800 and 2099 at the far ends of the
    // default ranges, a null kind, and documents with a quote, a percent sign and an underscore
    // beside near matches such as OB1 and XY1.
    titulo({1, "ALUGUEL", "A1", {2026, 6, 1}, {2026, 6, 10}, 150, 0, "ALUGUEL", SaleCatalogue::kClienteLimite});
    titulo({2, "AGUA", "O'BRIEN%", {2026, 6, 5}, {2026, 6, 20}, 40, 1, "AGUA", SaleCatalogue::kClienteDia20});
    titulo({3, "ALUGUEL DEPOSITO", "OB1", {2099, 12, 31}, {2099, 12, 31}, 300, 3, "ALUGUEIS"});
    titulo({4, "ANTIGA", "X_1", {1800, 1, 1}, {1800, 1, 1}, 5, QVariant(), "", SaleCatalogue::kClienteDia20});
    titulo({5, "VELHA", "XY1", {2026, 5, 1}, {2026, 5, 2}, 7, 2, "AGUA", SaleCatalogue::kClienteDia20});
    titulo({6, "PAGA", "A1", {2026, 6, 1}, {2026, 6, 10}, 9});
    // Title 6 shares document, dates and creditor with title 1, but it is paid and so must be
    // missing from each result.
    exec("update cp set baixado=true where numero=6");

    // Each case changes a freshly opened form and names the open titles it must list, in the
    // cursor's order.
    const struct Case {
        const char* name;
        std::function<void(Tfrmcp&)> preenche;
        QList<int> abertos;
    } cases[] = {
        {"the default ranges admit every open title", [](Tfrmcp&) {}, {1, 2, 3, 4, 5}},
        {"entry dates, end day included",
         [](Tfrmcp& f) {
             // Titles 2 and 3 were entered exactly on the first and on the last day of this range.
             f.edtdti->setText("05/06/2026");
             f.edtdtf->setText("31/12/2099");
         },
         {2, 3}},
        {"due dates, both days included",
         [](Tfrmcp& f) {
             // Title 5 falls due on the first day and title 1 on the last; title 2, due on 20/06,
             // is just outside.
             f.edtdtivenc->setText("02/05/2026");
             f.edtdtfvenc->setText("10/06/2026");
         },
         {1, 5}},
        {"group prefix", [](Tfrmcp& f) { f.edtgrupo->setText("ALUG"); }, {1, 3}},
        {"document prefix with a quote", [](Tfrmcp& f) { f.edtdoc->setText("O'"); }, {2}},
        {"a percent sign is a character", [](Tfrmcp& f) { f.edtdoc->setText("O%"); }, {}},
        {"an underscore is a character", [](Tfrmcp& f) { f.edtdoc->setText("X_"); }, {4}},
        {"the group's case counts", [](Tfrmcp& f) { f.edtgrupo->setText("alug"); }, {}},
        {"description prefix", [](Tfrmcp& f) { f.edtdescricao->setText("ALUGUEL "); }, {3}},
        {"kind", [](Tfrmcp& f) { f.cbtipo->setCurrentIndex(3); }, {3}},
        {"creditor", [](Tfrmcp& f) { f.edtcodigo->setText("11"); }, {2, 4, 5}},
        {"a creditor code that is no number finds nothing", [](Tfrmcp& f) { f.edtcodigo->setText("1 or 1=1"); }, {}},
        {"invalid dates become this month",
         [](Tfrmcp& f) {
             // The impossible start becomes 01/06/2026, which drops titles 4 and 5, and the blank
             // due end becomes 30/06/2026, which drops title 3. Title 1, entered on 01/06, is
             // still admitted.
             f.edtdti->setText("31/02/2026");
             f.edtdtfvenc->setText("  /  /    ");
         },
         {1, 2}},
    };
    // The month that replaces invalid dates is taken from this clock.
    ClockOverride clock(hoje_);
    for (const Case& c : cases) {
        // A new form for each case keeps one filter from leaking into the next.
        Tfrmcp form;
        form.FormActivate();
        c.preenche(form);
        form.btfiltrarClick();
        EXPECT_EQ(listados(), c.abertos) << c.name;
        // The SQL totals run over the same values as the list.
        double soma = 0;
        // The expected total is added up title by title from the table, independent of the filter.
        // For the default ranges it is 150 + 40 + 300 + 5 + 7 = 502.
        for (int n : c.abertos)
            soma += valor("select valor from cp where numero=?", {n}).toDouble();
        EXPECT_EQ(form.edttotal->text(), FormataValor(soma)) << c.name;
        // Recomputes the same field through SQL; the check before it saw the sum taken from the
        // listed rows.
        form.CalcularTotais();
        EXPECT_EQ(form.edttotal->text(), FormataValor(soma)) << c.name;
        // The pages stay in place even when a filter finds nothing.
        EXPECT_FALSE(form.pgcontas->isHidden()) << c.name;
    }
}

TEST_P(Payables, ATitleDueTodayIsToFallDueAndOverdueFromTheNextDay)
{
    {
        ClockOverride clock(hoje_);
        // With no titles there is nothing to add up, and the fields must read 0,00 rather than
        // stay blank.
        Tfrmcp vazio;
        vazio.FormActivate();
        for (QLineEdit* e : {vazio.edttotal, vazio.edtvencido, vazio.edtvencer})
            EXPECT_EQ(e->text(), FormataValor(0));
        // Changing the page fills the other three totals, which belong to the paid titles.
        vazio.pgcontas->setCurrentWidget(vazio.tspagas);
        for (QLineEdit* e : {vazio.edtnominal, vazio.edtencargos, vazio.edttotalpago})
            EXPECT_EQ(e->text(), FormataValor(0));
    }
    aluguel();
    titulo({2, "LUZ", "L1", {2026, 6, 1}, {2026, 6, 30}, 80.5});
    const struct Case {
        QDate hoje;
        double vencido, aVencer;
    } cases[] = {{hoje_, 0, 230.5}, {hoje_.addDays(1), 150, 80.5}};
    // On 10/06 the title of 150 still counts as to fall due, so that total is 150 + 80,50 =
    // 230,50. A day later 150 moves to overdue and 80,50 remains; the overall total does not
    // change.
    for (const Case& c : cases) {
        ClockOverride clock(c.hoje);
        Tfrmcp form;
        form.FormActivate();
        const QStringList esperado{FormataValor(c.vencido), FormataValor(c.aVencer), FormataValor(230.5)};
        // Walking the listed rows (the page shown) and by SQL (after a write) agree.
        EXPECT_EQ((QStringList{form.edtvencido->text(), form.edtvencer->text(), form.edttotal->text()}), esperado);
        form.CalcularTotais();
        EXPECT_EQ((QStringList{form.edtvencido->text(), form.edtvencer->text(), form.edttotal->text()}), esperado);
    }
}

TEST_P(Payables, OpenTotalsAreTheExactSumOfTheTitles)
{
    // 0,10 + 0,20 overdue (0,30000000000000004 added as doubles) and 0,70
    // to fall due: the totals are 0,30 and 0,70 to the last figure, whether
    // summed by SQL or over the listed rows.
    titulo({1, "A", "A1", {2026, 6, 1}, {2026, 6, 1}, 0.1});
    titulo({2, "B", "B1", {2026, 6, 1}, {2026, 6, 2}, 0.2});
    // Due on the very day of the clock, so it belongs to the amounts still to fall due.
    titulo({3, "C", "C1", {2026, 6, 1}, hoje_, 0.7});
    ClockOverride clock(hoje_);
    Tfrmcp form;
    form.FormActivate();
    // Raw values count ten-thousandths: 3000 is 0,30 and 7000 is 0,70. Comparing them avoids
    // doubles, in which 0,1 + 0,2 would not equal 0,3.
    const Currency vencido = Currency::fromRaw(3000), aVencer = Currency::fromRaw(7000);
    // The summing functions are called directly, because the text in the form is rounded and would
    // hide a difference in the last figures. The range holds all three titles.
    FiltroCP todos;
    todos.dti = todos.dtivenc = QDate(2026, 1, 1);
    todos.dtf = todos.dtfvenc = QDate(2026, 12, 31);
    const TotaisAbertos sql = TotaisAbertosCP(MontarFiltroCP(todos, false), hoje_);
    EXPECT_EQ(sql.vencido, vencido);
    EXPECT_EQ(sql.aVencer, aVencer);
    // Adds up the rows the form loaded into the shared cursor, so it depends on FormActivate
    // having run.
    const TotaisAbertos linhas = TotaisAbertosDasLinhas(tblcp(), hoje_);
    EXPECT_EQ(linhas.vencido, vencido);
    EXPECT_EQ(linhas.aVencer, aVencer);
    EXPECT_EQ(form.edttotal->text(), FormataValor(1.0));
}

TEST_P(Payables, SettlingWritesTheCashLineTheExpenseAndThePaidTitleUnderOneMovement)
{
    ClockOverride clock(QDateTime(hoje_, QTime(15, 20, 0)));
    aluguel();
    // The second title must stay open, which shows that only the selected one is settled.
    titulo({2, "LUZ", "L1", {2026, 6, 1}, {2026, 6, 30}, 80});
    Tfrmcp form;
    form.FormActivate();
    // F6 settles the row the shared cursor stands on. Without this step the test could pay the
    // other title, hence the ASSERT.
    ASSERT_TRUE(tblcp().Locate("numero", 1));
    {
        DialogResponderScope dialogs(quitacao("DINHEIRO"));
        QTest::keyClick(form.dbgridcp, Qt::Key_F6);
        // The list holds no alert, so the payment went through without a message.
        EXPECT_EQ(dialogs.names(), (QStringList{"Tfrmbaixar", "Tfrmbuscaforma"}));
    }
    // After the payment the system row holds the number just issued, and the cash line, the
    // expense and the title must all carry it.
    const double m = valor("select movimento from sistema").toDouble();
    EXPECT_EQ(caixa(), "7 DINHEIRO 150 0 7");
    EXPECT_EQ(despesas(), "PGTO ALUGUEL|A1|150|DESPESAS FIXAS|DINHEIRO|7|3");
    EXPECT_EQ(pago(1), "pago 150 DINHEIRO 7 2026-06-10");
    for (const char* tabela : {"pdv1", "despesas"})
        EXPECT_EQ(valor(QStringLiteral("select movimento from %1").arg(tabela)).toDouble(), m) << tabela;
    EXPECT_EQ(valor("select movimentocaixa from cp where numero=1").toDouble(), m);
    // The expense takes its time from the overridden clock, which is why this test sets an hour as
    // well as a day.
    EXPECT_EQ(valor("select hora from despesas").toTime(), QTime(15, 20, 0));
    // The log writes the title's value plainly as 150 and the paid amount formatted as 150,00.
    EXPECT_TRUE(logText().contains(QString::fromUtf8(
        ":QUITAÇÃO DE CP - ALUGUEL Doc.A1 Dt.Venc. 10/06/2026 R$ 150 FORMA.:DINHEIRO Pgto. R$ 150,00:")))
        << logText().toStdString();
    // The open list and its totals follow; the paid page shows the payment.
    EXPECT_EQ(listados(), QList<int>{2});
    EXPECT_EQ(form.edttotal->text(), FormataValor(80));
    // The page change reloads the shared cursor, so the same listados() now returns the paid
    // titles.
    form.pgcontas->setCurrentWidget(form.tspagas);
    EXPECT_EQ(listados(), QList<int>{1});
    EXPECT_EQ(form.edtencargos->text(), FormataValor(0));
}

TEST_P(Payables, PayingLessShowsNegativeChargesAndADoubleEnterPaysOnce)
{
    ClockOverride clock(hoje_);
    aluguel();
    Tfrmcp form;
    form.FormActivate();
    {
        // The amount is overtyped with 120,00 and ENTER is pressed twice in it.
        DialogResponderScope dialogs(quitacao("DINHEIRO", "120,00", 2));
        form.btbaixarClick();
    }
    // A second posting caused by the extra ENTER would make these counts 2.
    EXPECT_EQ(conta("select count(*) from pdv1"), 1);
    EXPECT_EQ(conta("select count(*) from despesas"), 1);
    form.pgcontas->setCurrentWidget(form.tspagas);
    EXPECT_EQ(form.edtnominal->text(), FormataValor(150));
    EXPECT_EQ(form.edttotalpago->text(), FormataValor(120));
    // Charges are the amount paid minus the nominal value: 120 - 150 = -30.
    EXPECT_EQ(form.edtencargos->text(), FormataValor(-30));
}

TEST_P(Payables, AFailedExpenseRowLeavesNoCashLineAndTheTitleOpen)
{
    ClockOverride clock(hoje_);
    aluguel();
    Tfrmcp form;
    form.FormActivate();
    // With the table out of the way the insert of the expense fails in the middle of the
    // settlement, while the cash and title tables still work.
    banco().Exec("alter table despesas rename to despesas_fora");
    // The connection is told about the rename, here and after the table returns, so that it does
    // not work from the earlier schema.
    banco().SchemaChanged();
    bool aberto = false;
    QStringList avisos;
    {
        DialogResponderScope dialogs([&](DialogRequest& r) {
            if (auto* b = qobject_cast<Tfrmbaixar*>(r.dialog.data())) {
                b->edtforma->setText("DINHEIRO");
                b->btquitar->click();
                // Read inside the responder, because the dialog no longer exists once
                // btbaixarClick has returned.
                aberto = b->isVisible();
            } else if (r.name == "Tfrmalerta") {
                avisos << r.texts.value(0);
            }
        });
        form.btbaixarClick();
    }
    // The table gets its name back before the checks, so that a failing ASSERT cannot leave the
    // test with it missing.
    banco().Exec("alter table despesas_fora rename to despesas");
    banco().SchemaChanged();
    EXPECT_TRUE(aberto) << "the dialog stays after the error";
    ASSERT_EQ(avisos.size(), 1);
    // The cash line and the mark on the title must have been undone together with the failed
    // expense.
    EXPECT_EQ(caixa(), "");
    EXPECT_EQ(pago(1).left(6), "aberto");
    // The title holds no number either, so it does not point to a cash line that was never kept.
    EXPECT_TRUE(valor("select movimentocaixa from cp where numero=1").isNull());
    EXPECT_EQ(listados(), QList<int>{1});
}

TEST_P(Payables, ATitlePaidAtAnotherWorkstationIsNotPaidAgain)
{
    ClockOverride clock(hoje_);
    aluguel();
    Tfrmcp form;
    form.FormActivate();
    ASSERT_EQ(listados(), QList<int>{1});
    {
        // The other workstation's settlement commits while this screen
        // still lists the title as open.
        Database outra("outra_estacao");
        outra.Open(banco().params());
        outra.StartTransaction();
        // The coalesce lets a title whose baixado is null count as open.
        outra.Exec("update cp set movimentocaixa=999,baixado=true,vlpgto=150,forma='PIX' "
                   "where numero=1 and coalesce(baixado,false)=false");
        outra.Commit();
        outra.Close();
    }
    QStringList avisos;
    {
        DialogResponderScope dialogs([&](DialogRequest& r) {
            if (auto* b = qobject_cast<Tfrmbaixar*>(r.dialog.data())) {
                b->edtforma->setText("DINHEIRO");
                QTest::keyClick(b->edtpgto, Qt::Key_Return);
            } else if (r.name == "Tfrmalerta") {
                avisos << r.texts.value(0);
            }
        });
        // The form has not reloaded, so its list still offers the title. The refusal must come
        // from the state in the database.
        form.btbaixarClick();
    }
    EXPECT_EQ(avisos, QStringList{QString::fromUtf8("Este título já foi quitado !")});
    EXPECT_EQ(caixa(), "");
    EXPECT_EQ(despesas(), "");
    // The first payment keeps its form; DINHEIRO was not written over it.
    EXPECT_EQ(valor("select forma from cp where numero=1").toString(), "PIX");
}

TEST_P(Payables, AReversalRemovesTheCashLineAndTheExpense)
{
    ClockOverride clock(hoje_);
    aluguel();
    // A drawer expense of the shift stays.
    exec("insert into despesas (descricao,valor,movimento) values ('CAFE',5,77)");
    Tfrmcp form;
    form.FormActivate();
    {
        DialogResponderScope dialogs(quitacao("DINHEIRO"));
        form.btbaixarClick();
    }
    ASSERT_EQ(conta("select count(*) from despesas"), 2);
    form.pgcontas->setCurrentWidget(form.tspagas);
    ASSERT_EQ(listados(), QList<int>{1});
    // Kept from before the reversal, to show later that the number stays on the title and that the
    // next payment gets a different one.
    const double m = valor("select movimentocaixa from cp where numero=1").toDouble();
    {
        // The responder says yes to the questions listed here; a question that is not listed is
        // declined.
        DialogResponderScope dialogs(respostas({QString::fromUtf8("Deseja estornar o título selecionado ?!")}));
        QTest::keyClick(form.DBGridcpb, Qt::Key_F6);
        EXPECT_EQ(alertas(dialogs), QStringList{QString::fromUtf8("Deseja estornar o título selecionado ?!")});
    }
    EXPECT_EQ(caixa(), "");
    // Only the unrelated expense is left: the PGTO row went away with its cash line.
    EXPECT_EQ(despesas(), "CAFE||5||||");
    EXPECT_EQ(pago(1), "aberto 150 DINHEIRO 7 2026-06-10") << "the payment's columns stay";
    // The old number remains on the reopened title, so a number in this column does not by itself
    // mean paid; baixado decides.
    EXPECT_EQ(valor("select movimentocaixa from cp where numero=1").toDouble(), m);
    EXPECT_TRUE(listados().isEmpty());
    EXPECT_EQ(form.edtnominal->text(), FormataValor(0));
    EXPECT_TRUE(logText().contains(
        QString::fromUtf8(":ESTORNO DE CP - ALUGUEL Doc.A1 Dt.Venc. 10/06/2026 R$ 150 Pgto.R$150 em 10/06/2026:")))
        << logText().toStdString();
    form.pgcontas->setCurrentWidget(form.tsabertas);
    EXPECT_EQ(listados(), QList<int>{1});

    // Paid again, then reversed and paid again elsewhere while this screen
    // still lists the first payment: nothing is reversed here.
    {
        DialogResponderScope dialogs(quitacao("DINHEIRO"));
        form.btbaixarClick();
    }
    form.pgcontas->setCurrentWidget(form.tspagas);
    const double m2 = valor("select movimentocaixa from cp where numero=1").toDouble();
    // Each payment takes a new movement number, which is what lets the screen tell the listed
    // payment from a later one.
    ASSERT_NE(m2, m);
    // The stored number is changed behind the form, as a newer payment elsewhere would do. The
    // list is deliberately not reloaded, so the form still holds m2.
    exec("update cp set movimentocaixa=? where numero=1", {m2 + 100});
    {
        DialogResponderScope dialogs(respostas({QString::fromUtf8("Deseja estornar o título selecionado ?!")}));
        form.btestornarClick();
        // The mismatch is found only after the user has confirmed, so the question comes first and
        // the refusal second.
        EXPECT_EQ(alertas(dialogs), (QStringList{QString::fromUtf8("Deseja estornar o título selecionado ?!"),
                                                 QString::fromUtf8("Este título já foi estornado !")}));
    }
    // The cash line of the second payment is still there; the refused reversal deleted nothing.
    EXPECT_EQ(conta("select count(*) from pdv1"), 1);
    EXPECT_TRUE(valor("select baixado from cp where numero=1").toBool());
    // Null and 0 both mean that the paid title has no cash line to take back.
    for (const QVariant& semNumero : {QVariant(), QVariant(0)}) {
        exec("update cp set movimentocaixa=? where numero=1", {semNumero});
        // Reloads the page so that the form sees the number just written, unlike the case above,
        // where the list had to be out of date.
        form.MostrarPagas();
        DialogResponderScope dialogs(respostas({QString::fromUtf8("Deseja estornar o título selecionado ?!")}));
        form.btestornarClick();
        // The question is missing here: this refusal comes before the user is asked.
        EXPECT_EQ(alertas(dialogs),
                  QStringList{QString::fromUtf8("Título sem lançamento de caixa, não é possível estornar !")});
        EXPECT_EQ(conta("select count(*) from pdv1"), 1);
        EXPECT_TRUE(valor("select baixado from cp where numero=1").toBool());
    }
}

TEST_P(Payables, RefusalsAndRights)
{
    ClockOverride clock(hoje_);
    const QString naoAutorizado = QString::fromUtf8("Usuário não autorizado a efetuar a operação !");
    const QString naoRealiza = QString::fromUtf8("Usuário não autorizado a realizar a operação !");
    // Without titles.
    {
        // On empty pages payment, deletion and reversal each give their own message, and no
        // settlement dialog opens.
        Tfrmcp form;
        form.FormActivate();
        DialogResponderScope dialogs(respostas());
        QTest::keyClick(form.dbgridcp, Qt::Key_F6);
        QTest::keyClick(form.dbgridcp, Qt::Key_Delete);
        form.pgcontas->setCurrentWidget(form.tspagas);
        QTest::keyClick(form.DBGridcpb, Qt::Key_F6);
        EXPECT_EQ(alertas(dialogs), (QStringList{QString::fromUtf8("Nãp foi selecionado documento para quitar !"),
                                                 QString::fromUtf8("Não foi selecionado título para apagar !"),
                                                 QString::fromUtf8("Sem documento selecionado para estornar !")}));
    }
    aluguel();
    titulo({2, "PAGO", "P1", {2026, 6, 1}, {2026, 6, 10}, 10});
    // A paid title with a cash number lets the reversal case get as far as its rights check
    // instead of stopping at an empty page.
    exec("update cp set baixado=true,movimentocaixa=50 where numero=2");
    // Each case denies one right, starts the action it guards and names the expected refusal. The
    // reversal has a wording of its own.
    const struct Case {
        int acesso;
        std::function<void(Tfrmcp&)> acao;
        QString recusa;
    } cases[] = {
        {751, [](Tfrmcp& f) { QTest::keyClick(f.dbgridcp, Qt::Key_Insert); }, naoAutorizado},
        {752, [](Tfrmcp& f) { QTest::keyClick(f.dbgridcp, Qt::Key_Return); }, naoAutorizado},
        {753, [](Tfrmcp& f) { f.btbaixar->click(); }, naoAutorizado},
        {754,
         [](Tfrmcp& f) {
             f.pgcontas->setCurrentWidget(f.tspagas);
             f.btestornar->click();
         },
         naoRealiza},
        {755, [](Tfrmcp& f) { f.btapagar->click(); }, naoAutorizado},
    };
    for (const Case& c : cases) {
        // Only this right is denied, so the refusal can come from no other check.
        services_.deniedRights = {c.acesso};
        // Emptied so that the CheckAccess entry looked up below was made by this case.
        services_.calls.clear();
        Tfrmcp form;
        form.FormActivate();
        DialogResponderScope dialogs(respostas());
        c.acao(form);
        EXPECT_EQ(alertas(dialogs), QStringList{c.recusa}) << c.acesso;
        // The alert is the only dialog: a denied payment does not even open the settlement.
        EXPECT_EQ(dialogs.names(), QStringList{"Tfrmalerta"}) << c.acesso;
        EXPECT_TRUE(services_.calls.contains(QStringLiteral("CheckAccess %1").arg(c.acesso))) << c.acesso;
        // A denied insert or edit must leave the list in view and not enter the editor.
        EXPECT_EQ(form.pgtitulos->currentWidget(), form.tsrelacao) << c.acesso;
    }
    services_.deniedRights.clear();
    EXPECT_EQ(conta("select count(*) from cp"), 2);
    EXPECT_EQ(caixa(), "");

    // The settlement needs an amount above 0 and a form.
    Tfrmcp form;
    form.FormActivate();
    // The three rows are a zero amount, an empty amount and a missing form. The first pair is
    // typed out so that the braces after it take the same type.
    for (const auto& [forma, pgto] : {std::pair{"DINHEIRO", "0,00"}, {"DINHEIRO", ""}, {"", "150,00"}}) {
        QStringList avisos;
        bool aberto = false;
        // The names are captured as copies because C++17 does not let a lambda capture structured
        // bindings directly.
        DialogResponderScope dialogs([&, forma = forma, pgto = pgto](DialogRequest& r) {
            if (auto* b = qobject_cast<Tfrmbaixar*>(r.dialog.data())) {
                b->edtforma->setText(QString::fromLatin1(forma));
                b->edtpgto->setText(QString::fromLatin1(pgto));
                // Called directly rather than by a click, since the return value shows the refusal
                // to the caller.
                EXPECT_FALSE(b->btquitarClick());
                aberto = b->isVisible();
            } else if (r.name == "Tfrmalerta") {
                avisos << r.texts.value(0);
            }
        });
        form.btbaixarClick();
        EXPECT_EQ(avisos, QStringList{"Falta dados para quitar o título !"}) << forma << pgto;
        EXPECT_TRUE(aberto);
    }
    EXPECT_EQ(caixa(), "");
    EXPECT_FALSE(valor("select baixado from cp where numero=1").toBool());
}

TEST_P(Payables, TheEditorsDefaultsAndWhatASaveKeeps)
{
    ClockOverride clock(hoje_);
    // The sequence holds the last number used, so the first title saved below becomes 42.
    setSistema("CP_Seq_Numero", 41);
    Tfrmcp form;
    form.FormActivate();
    QTest::keyClick(form.dbgridcp, Qt::Key_Insert);
    EXPECT_TRUE(form.novo);
    EXPECT_EQ(form.pgtitulos->currentWidget(), form.tsedicao);
    // A new title is entered today and due tomorrow, with amount zero, the first kind, and no
    // creditor or document.
    EXPECT_EQ((QStringList{form.edtdatacp->text(), form.edtvenccp->text(), form.edtvlcp->text(),
                           form.cbtipocp->currentText(), form.edtcodigocp->text(), form.edtdoccp->text()}),
              (QStringList{"10/06/2026", "11/06/2026", "0,00", QString::fromUtf8("NORMAL - Título"), "", ""}));

    // Without an amount or a creditor nothing is saved.
    {
        DialogResponderScope dialogs(respostas());
        // The three attempts lack both amount and creditor, then only the creditor, then only the
        // amount, since 0 does not count as one. Each gives the same alert and leaves the editor
        // open.
        EXPECT_FALSE(form.btsalvarClick());
        form.edtvlcp->setText("150,00");
        EXPECT_FALSE(form.btsalvarClick());
        form.edtvlcp->setText("0");
        form.edtcodigocp->setText("10");
        EXPECT_FALSE(form.btsalvarClick());
        EXPECT_EQ(alertas(dialogs), QStringList(3, "Falta dados para salvar o registro !"));
        EXPECT_EQ(form.pgtitulos->currentWidget(), form.tsedicao);
    }
    // The code was set without ENTER, so no lookup ran and the name is typed in by the test.
    form.edtnomecp->setText("CLIENTE COM LIMITE");
    form.edtvlcp->setText("150,00");
    form.edtdescricaocp->setText("ALUGUEL");
    form.edtdoccp->setText("A1");
    form.edtgrupocp->setText("FIXAS");
    form.cbtipocp->setCurrentIndex(1);
    ASSERT_TRUE(form.btsalvarClick());
    EXPECT_EQ(form.pgtitulos->currentWidget(), form.tsrelacao);
    // Saving draws a movement number as well; the system row holds the latest one, which the new
    // title must carry.
    const QVariant movimento = valor("select movimento from sistema");
    const RowSet novo = banco().Select("select numero,codigo,nome,data,vencimento,valor,juro,multa,movimento,"
                                       "movimentocaixa,baixado,tipo,grupo from cp");
    ASSERT_EQ(novo.rows.size(), 1u);
    const Row& n = novo.rows[0];
    EXPECT_EQ(n.value(0).toInt(), 42);
    EXPECT_EQ(n.value(1).toInt(), 10);
    EXPECT_EQ(n.value(2).toString(), "CLIENTE COM LIMITE");
    EXPECT_EQ(n.value(3).toDate(), hoje_);
    EXPECT_EQ(n.value(4).toDate(), hoje_.addDays(1));
    EXPECT_EQ(n.value(5).toDouble(), 150);
    EXPECT_EQ(n.value(8).toDouble(), movimento.toDouble());
    // The cash number stays null until the title is paid.
    EXPECT_TRUE(n.value(9).isNull());
    EXPECT_FALSE(n.value(10).toBool());
    EXPECT_EQ(n.value(11).toInt(), 1);
    EXPECT_TRUE(logText().contains(QString::fromUtf8(":SALVAMENTO DE CP - ALUGUEL Doc.A1 Dt.Venc. 11/06/2026 R$ 150:")))
        << logText().toStdString();
    EXPECT_EQ(listados(), QList<int>{42});
    EXPECT_EQ(form.edttotal->text(), FormataValor(150));

    // An edit keeps the number and the posting; a title without a posting
    // gets one; a settlement's leftovers are cleared.
    exec("update cp set movimentocaixa=5 where numero=42");
    tblcp().Refresh();
    QTest::keyClick(form.dbgridcp, Qt::Key_Return);
    EXPECT_FALSE(form.novo);
    EXPECT_EQ(form.edtvlcp->text(), "150,00");
    EXPECT_EQ(form.cbtipocp->currentIndex(), 1);
    // A single decimal is accepted: 175,5 is stored as 175.5.
    form.edtvlcp->setText("175,5");
    ASSERT_TRUE(form.btsalvarClick());
    EXPECT_EQ(conta("select count(*) from cp"), 1);
    EXPECT_EQ(valor("select movimento from cp where numero=42"), movimento);
    EXPECT_EQ(valor("select valor from cp where numero=42").toDouble(), 175.5);
    EXPECT_TRUE(valor("select movimentocaixa from cp where numero=42").isNull());
    // Imitates a title with neither a posting nor a kind, to see what an edit fills in.
    exec("update cp set movimento=null,tipo=null where numero=42");
    tblcp().Refresh();
    form.btalterarClick();
    // A null kind is shown as the first entry, and the save then stores it as 0.
    EXPECT_EQ(form.cbtipocp->currentText(), QString::fromUtf8("NORMAL - Título"));
    ASSERT_TRUE(form.btsalvarClick());
    // A larger number than before proves that a new one was drawn and the old one was not
    // restored.
    EXPECT_GT(valor("select movimento from cp where numero=42").toDouble(), movimento.toDouble());
    EXPECT_EQ(valor("select tipo from cp where numero=42").toInt(), 0);
    // ESC - Cancelar returns without saving.
    form.btalterarClick();
    form.edtvlcp->setText("1,00");
    form.btcancelarClick();
    EXPECT_EQ(form.pgtitulos->currentWidget(), form.tsrelacao);
    EXPECT_EQ(valor("select valor from cp where numero=42").toDouble(), 175.5);
    // Deleting asks first.
    for (const bool sim : {false, true}) {
        DialogResponderScope dialogs(
            respostas(sim ? QStringList{QString::fromUtf8("O título selecionado será excluído ?!")} : QStringList{}));
        QTest::keyClick(form.dbgridcp, Qt::Key_Delete);
        EXPECT_EQ(conta("select count(*) from cp"), sim ? 0 : 1);
    }
    EXPECT_TRUE(listados().isEmpty());
    EXPECT_TRUE(logText().contains(QString::fromUtf8(":EXCLUSÃO DE CP - ALUGUEL Doc.A1 Dt.Venc. 11/06/2026 R$ 175,5:")))
        << logText().toStdString();
}

TEST_P(Payables, CreditorLookup)
{
    std::optional<int> escolha;
    // Replaces the client picker for the test. An empty code in the answer stands for a cancelled
    // choice, and the reference lets each case set its own answer.
    LookupScreens::InstalarBuscaCliente([&escolha](const PedidoCliente& p) {
        EXPECT_TRUE(p.consulta);
        ClienteEscolhido c;
        c.codigo = escolha;
        return c;
    });
    const struct Case {
        const char* digitado;
        std::optional<int> escolha; // the picker's answer for an empty field
        const char* codigo;
        const char* nome;
        bool aviso;
    } cases[] = {
        {"10", {}, "10", "CLIENTE COM LIMITE", false},
        {"011", {}, "11", "CLIENTE DIA 20", false},
        {"abc", {}, "", "", true},
        {"999", {}, "", "", true},
        {"", 12, "12", "CLIENTE SEM DIA", false},
        {"", {}, "", "", true},
    };
    Tfrmcp form;
    form.FormActivate();
    // The filter and the editor have separate code and name fields that must behave alike, so the
    // same cases run on both pairs.
    for (QLineEdit* codigo : {form.edtcodigo, form.edtcodigocp}) {
        QLineEdit* nome = codigo == form.edtcodigo ? form.edtnome : form.edtnomecp;
        for (const Case& c : cases) {
            escolha = c.escolha;
            // The old name is removed first, or a result left by the previous case could pass for
            // this one.
            nome->clear();
            codigo->setText(QString::fromLatin1(c.digitado));
            DialogResponderScope dialogs(respostas());
            QTest::keyClick(codigo, Qt::Key_Return);
            EXPECT_EQ(codigo->text(), c.codigo) << c.digitado;
            EXPECT_EQ(nome->text(), c.nome) << c.digitado;
            EXPECT_EQ(alertas(dialogs), c.aviso ? QStringList{"Cliente não encontrado !!"} : QStringList())
                << c.digitado;
        }
    }
    // "..." fills both only when a client was chosen.
    form.btnovaClick();
    escolha.reset();
    form.btcodigocp->click();
    EXPECT_EQ(form.edtcodigocp->text(), "");
    escolha = 10;
    form.btcodigocp->click();
    EXPECT_EQ(form.edtnomecp->text(), "CLIENTE COM LIMITE");
}

TEST_P(Payables, TheGroupPick)
{
    Tfrmcp form;
    form.FormActivate();
    // No title, and then titles without a group: nothing to pick.
    for (int rodada = 0; rodada < 2; ++rodada) {
        form.edtgrupo->setText("TYPED");
        DialogResponderScope dialogs(respostas());
        form.btgrupo->click();
        // The typed text is dropped even though there was nothing to choose from.
        EXPECT_EQ(form.edtgrupo->text(), "");
        EXPECT_EQ(alertas(dialogs),
                  QStringList{QString::fromUtf8("Não foi definido nenhum grupo para contas a pagar !")});
        titulo({rodada + 1, "SEM GRUPO", "", {2026, 6, 1}, {2026, 6, 1}, 1});
    }
    exec("delete from cp");
    titulo({1, "A", "", {2026, 6, 1}, {2026, 6, 1}, 1, 0, "FIXAS"});
    // Two titles with the same group still make a single choice, which is filled in without
    // asking.
    titulo({2, "B", "", {2026, 6, 1}, {2026, 6, 1}, 1, 0, "FIXAS"});
    form.btnovaClick();
    {
        DialogResponderScope dialogs;
        form.btgrupocp->click();
        EXPECT_EQ(form.edtgrupocp->text(), "FIXAS");
        EXPECT_TRUE(dialogs.seen().empty()) << "one group: no dialog";
    }
    titulo({3, "C", "", {2026, 6, 1}, {2026, 6, 1}, 1, 0, "COMPRAS"});
    QStringList vistos;
    // Builds a responder that notes each group offered with its number of titles, goes to the last
    // one and presses the given key. The key is copied because it must survive until the dialog
    // opens.
    const auto escolhe = [&vistos](Qt::Key tecla) {
        return [&vistos, tecla](DialogRequest& r) {
            auto* f = qobject_cast<Tfrmbuscagrupocp*>(r.dialog.data());
            ASSERT_TRUE(f);
            vistos.clear();
            DataSet& g = tblgrupocp();
            for (g.First(); !g.Eof(); g.Next())
                vistos << g.FieldByName("descricao").AsString() + " " + g.FieldByName("qtde").AsString();
            // Reading the groups has run past the end, so the cursor is put on the last row,
            // FIXAS, which ENTER then picks.
            g.Last();
            QTest::keyClick(f->dbgrid, tecla);
        };
    };
    // ESC leaves the field empty instead of restoring TYPED; ENTER fills in the group the cursor
    // stands on.
    for (const auto& [tecla, esperado] : {std::pair{Qt::Key_Escape, ""}, {Qt::Key_Return, "FIXAS"}}) {
        form.edtgrupo->setText("TYPED");
        DialogResponderScope dialogs(escolhe(tecla));
        form.btgrupo->click();
        EXPECT_EQ(dialogs.names(), QStringList{"Tfrmbuscagrupocp"});
        EXPECT_EQ(vistos, (QStringList{"COMPRAS 1", "FIXAS 2"})) << "every group, also after a cancel";
        EXPECT_EQ(form.edtgrupo->text(), esperado);
    }
}

TEST_P(Payables, ReportsCarryTheListedRowsThePeriodAndThePagesTotals)
{
    ClockOverride clock(hoje_);
    setSistema("fantasia", "LOJA DO TESTE");
    aluguel();
    titulo({2, "LUZ", "L1", {2026, 6, 2}, {2026, 6, 9}, 80, 2, "CONTAS", SaleCatalogue::kClienteDia20});
    // Entered in July, so the June period set below must keep it out of both the rows and the
    // totals.
    titulo({3, "FORA", "F1", {2026, 7, 2}, {2026, 7, 9}, 1000});
    titulo({4, "AGUA", "W1", {2026, 6, 3}, {2026, 6, 9}, 50});
    // Paid with 45 out of 50, which gives the second report charges of -5,00.
    exec("update cp set baixado=true,vlpgto=45,dtbaixa='2026-06-09' where numero=4");
    // A purchase's instalment: its note number ends a description wider
    // than the column.
    titulo({5, "PARCELA DE COMPRA NF NR. 4567", "001", {2026, 6, 4}, {2026, 7, 4}, 19466.3, 0, "COMPRAS"});
    std::vector<qvreport::PageDocument> vistos;
    // The hook receives the finished documents in place of a preview, in the order in which the
    // two pages are printed.
    qvreport::installPreview(
        [&vistos](const qvreport::PageDocument& doc, const qvreport::PrintOptions&) { vistos.push_back(doc); });
    Tfrmcp form;
    form.FormActivate();
    form.edtdti->setText("01/06/2026");
    form.edtdtf->setText("30/06/2026");
    form.btfiltrarClick();
    QTest::keyClick(form.dbgridcp, Qt::Key_F5);
    form.pgcontas->setCurrentWidget(form.tspagas);
    QTest::keyClick(form.DBGridcpb, Qt::Key_F5);
    ASSERT_EQ(vistos.size(), 2u);

    // Collects the texts of the items with a given name over all pages, in page order, so that a
    // column can be compared as one list.
    const auto textos = [](const qvreport::PageDocument& d, const char* nome) {
        QStringList t;
        for (const auto& p : d.pages)
            for (const qvreport::PageItem* i : p.find(QString::fromLatin1(nome)))
                t << i->text();
        return t;
    };
    const qvreport::PageDocument& abertas = vistos[0];
    EXPECT_EQ(abertas.title, "Contas a Pagar");
    EXPECT_EQ(textos(abertas, "periodo"), QStringList{QString::fromUtf8("Do período de 01/06/2026 a 30/06/2026")});
    EXPECT_EQ(textos(abertas, "documento"), (QStringList{"A1", "L1", "001"}));
    EXPECT_EQ(textos(abertas, "tipo"), (QStringList{QString::fromUtf8("0 NORMAL - Título"), "2 CONTRA VALE",
                                                    QString::fromUtf8("0 NORMAL - Título")}));
    EXPECT_EQ(textos(abertas, "fornecedor"), (QStringList{"10 - CREDOR 10", "11 - CREDOR 11", "10 - CREDOR 10"}));
    EXPECT_EQ(textos(abertas, "valor"), (QStringList{"150,00", "80,00", "19.466,30"}));
    // The long description may be broken over several lines; simplified() turns the breaks into
    // single spaces before comparing.
    EXPECT_EQ(textos(abertas, "descricao").value(2).simplified(), "PARCELA DE COMPRA NF NR. 4567");
    // Every text of a line is whole within its column.
    for (const auto& pagina : abertas.pages)
        for (const qvreport::PageItem& i : pagina.items)
            for (const QString& linha : i.lines)
                if (i.kind == qvreport::PageItemKind::Text && i.angle == 0) {
                    EXPECT_LE(qvreport::textWidth(i.font, linha), i.rect.width() + 0.5) << linha.toStdString();
                }
    // The total is 150,00 + 80,00 + 19.466,30 = 19.696,30. Only the 80,00, due on 09/06, is
    // overdue on 10/06; the other two make 19.616,30.
    EXPECT_EQ((QStringList{textos(abertas, "total").value(0), textos(abertas, "vencido").value(0),
                           textos(abertas, "avencer").value(0)}),
              (QStringList{"19.696,30", "80,00", "19.616,30"}));
    EXPECT_TRUE(abertas.pages.front().texts().contains("LOJA DO TESTE"));
    EXPECT_TRUE(abertas.pages.front().texts().contains("Emitido em 10/06/2026"));
    EXPECT_TRUE(abertas.pages.front().texts().contains(QString::fromUtf8("Página: 1")));

    const qvreport::PageDocument& pagas = vistos[1];
    EXPECT_EQ(pagas.title, "Contas a Pagar Baixadas");
    EXPECT_EQ(textos(pagas, "periodo"), QStringList{QString::fromUtf8("Do período de 01/06/2026 a 30/06/2026")});
    EXPECT_EQ(textos(pagas, "documento"), QStringList{"W1"});
    EXPECT_EQ(textos(pagas, "vlpgto"), QStringList{"45,00"});
    EXPECT_EQ(textos(pagas, "encargos"), QStringList{"-5,00"});
    EXPECT_EQ(textos(pagas, "dtbaixa"), QStringList{"09/06/2026"});
    // The totals repeat the single paid row: 50,00 nominal, 45,00 paid, and the difference of
    // -5,00 as charges.
    EXPECT_EQ((QStringList{textos(pagas, "totalnominal").value(0), textos(pagas, "totaldespesas").value(0),
                           textos(pagas, "totalcorrigido").value(0)}),
              (QStringList{"50,00", "-5,00", "45,00"}));
}

TEST_P(Payables, ExportsLogAndWriteThePagesRows)
{
    aluguel();
    // The name is given without an extension; the export adds .xls itself.
    const QString base = QString::fromStdString(databases().folder().str()) + "/exportado";
    Tfrmcp form;
    form.FormActivate();
    // The file dialog is answered with this path; another dialog the export may show is closed
    // with ESC.
    DialogResponderScope dialogs([&base](DialogRequest& r) {
        if (r.name == "SalvaArquivo")
            r.answer = base;
        else if (r.dialog)
            QTest::keyClick(r.dialog, Qt::Key_Escape);
    });
    QTest::keyClick(form.dbgridcp, Qt::Key_F2);
    QFile f(base + ".xls");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is searched as raw bytes for one value and one column title, so the check does not
    // depend on its layout.
    const QByteArray planilha = f.readAll();
    EXPECT_TRUE(planilha.contains("ALUGUEL"));
    EXPECT_TRUE(planilha.contains("Nome do Credor"));
    EXPECT_TRUE(logText().contains(QString::fromUtf8(":EXPORTAÇÃO DO CONTAS A PAGAR PARA CSV:")));
    form.pgcontas->setCurrentWidget(form.tspagas);
    QTest::keyClick(form.DBGridcpb, Qt::Key_F2);
    EXPECT_TRUE(logText().contains(QString::fromUtf8(":EXPORTAÇÃO DO CONTAS PAGAS PARA CSV:")));
}

TEST_P(Payables, GridLayoutsAreKeptAndEscCloses)
{
    aluguel();
    {
        Tfrmcp form;
        form.FormActivate();
        // The column is taken by its place on the screen, since the first one shown need not be
        // column 0 of the model.
        form.dbgridcp->setColumnWidth(form.dbgridcp->horizontalHeader()->logicalIndex(0), 177);
        QTest::keyClick(form.edtdoc, Qt::Key_Escape);
        EXPECT_EQ(form.result(), QDialog::Rejected);
        // Closing writes the layout files of both grids and closes the cursor they share.
        form.FormClose();
        EXPECT_FALSE(tblcp().Active());
    }
    // Stays 0 if the file has no Data column, which fails the check below.
    int largura = 0;
    for (const GridColumnLayout& c : GridLayoutFile::read(ProgramFolder::file("gridcp.cnf")))
        if (c.coluna == "Data")
            largura = c.largura;
    EXPECT_EQ(largura, 177);
    EXPECT_TRUE(QFile::exists(ProgramFolder::file("gridcpb.cnf")));
    // A second form must pick up the saved width from the file when it is activated.
    Tfrmcp outra;
    outra.FormActivate();
    EXPECT_EQ(outra.dbgridcp->columnWidth(outra.dbgridcp->horizontalHeader()->logicalIndex(0)), 177);
}

// A larger screen font and a layout saved with a narrow column: the
// money columns of both pages still show 19.466,30 whole.
TEST_P(Payables, MoneyColumnsShowTheirWholeFigures)
{
    ClockOverride clock(hoje_);
    titulo({1, "PARCELA DE COMPRA NF NR. 4567", "001", {2026, 6, 1}, {2026, 6, 10}, 19466.3});
    titulo({2, "PARCELA DE COMPRA NF NR. 4568", "002", {2026, 6, 1}, {2026, 6, 9}, 19466.3});
    exec("update cp set baixado=true,vlpgto=19466.3,dtbaixa='2026-06-09' where numero=2");
    // Width 40 is far too narrow for the amount at this font size, so the form has to widen the
    // saved column.
    GridLayoutFile::write(ProgramFolder::file("gridcpb.cnf"), {{"Valor R$", 40, 2}});
    const QFont antes = QApplication::font();
    QFont grande = antes;
    grande.setPointSize(14);
    QApplication::setFont(grande);
    // Puts the application font back even when the test ends early. It is declared before the form
    // and is therefore destroyed after it, so the form keeps the large font for its whole life.
    struct Volta {
        QFont f;
        ~Volta() { QApplication::setFont(f); }
    } volta{antes};
    Tfrmcp form;
    form.FormActivate();
    form.pgcontas->setCurrentWidget(form.tspagas);
    // Looks the column up by its title and compares each text, measured in the grid's own font,
    // with the column width less a margin of 4 pixels. A missing column or an empty grid fails, so
    // the check cannot pass without having measured anything.
    const auto inteira = [](QTableView* g, const char* titulo) {
        QAbstractItemModel* m = g->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            if (m->headerData(c, Qt::Horizontal).toString() != QString::fromUtf8(titulo))
                continue;
            EXPECT_GT(m->rowCount(), 0) << titulo;
            for (int r = 0; r < m->rowCount(); ++r) {
                const QString texto = m->data(m->index(r, c)).toString();
                EXPECT_LT(g->fontMetrics().horizontalAdvance(texto), g->columnWidth(c) - 4)
                    << titulo << " " << texto.toStdString();
            }
            return;
        }
        ADD_FAILURE() << "no column " << titulo;
    };
    inteira(form.DBGridcpb, "Valor R$");
    inteira(form.DBGridcpb, "Vl.Pgto. R$");
    // Going back to the open page reloads the shared cursor, so its rows must be in place before
    // the other grid is measured.
    form.pgcontas->setCurrentWidget(form.tsabertas);
    inteira(form.dbgridcp, "Valor R$");
}

// GoogleTest applies an instantiation to tests defined before and after it, so the one below is
// covered as well.
QV_INSTANTIATE_BOTH_ENGINES(Payables);

// Not a check: with QV_SCREENSHOTS naming a folder (and a real display, as
// under xvfb-run), saves the screen's open and paid pages, the editor, the
// group picker, the settlement dialog and a page of the open list.
TEST_P(Payables, Screenshots)
{
    const QString pasta = qEnvironmentVariable("QV_SCREENSHOTS");
    // One engine is enough: both would write pictures under the same names.
    if (pasta.isEmpty() || GetParam() != SqlEngine::SQLite)
        GTEST_SKIP() << "QV_SCREENSHOTS not set";
    ClockOverride clock(hoje_);
    setSistema("fantasia", "MERCADINHO BOA VISTA");
    setSistema("razao", "BOA VISTA COMERCIO DE ALIMENTOS LTDA");
    setSistema("endereco", "RUA DAS PALMEIRAS, 120");
    setSistema("bairro", "CENTRO");
    setSistema("cidade", "UBERLANDIA");
    setSistema("uf", "MG");
    setSistema("telefone", "(34) 3222-1000");
    setSistema("email", "contato@boavista.com.br");
    aluguel();
    titulo({2,
            "ENERGIA ELETRICA",
            "CEMIG-0526",
            {2026, 5, 28},
            {2026, 6, 5},
            412.37,
            0,
            "CONTAS DE CONSUMO",
            SaleCatalogue::kClienteDia20});
    titulo({3, "FORNECEDOR DE BEBIDAS", "NF 8812", {2026, 6, 2}, {2026, 6, 17}, 1280.9, 1, "COMPRAS"});
    titulo({4, "VALE DO CLIENTE", "7891000055512", {2026, 6, 8}, {2026, 7, 8}, 25, 2, "CONTRAVALE"});
    titulo({5, "INTERNET", "NET-06", {2026, 6, 1}, {2026, 6, 8}, 99.9, 0, "CONTAS DE CONSUMO"});
    // Paid with 101,50 for a nominal 99,90, so the paid page has charges of 1,60 to show.
    exec("update cp set baixado=true,vlpgto=101.5,dtbaixa='2026-06-09',forma='PIX',movimentocaixa=12 "
         "where numero=5");
    qvreport::installPreview([](const qvreport::PageDocument&, const qvreport::PrintOptions&) {});
    Tfrmcp form;
    form.resize(1340, 700);
    form.FormActivate();
    qvtest::Fotografar(form, "contas_pagar.png");
    form.pgcontas->setCurrentWidget(form.tspagas);
    qvtest::Fotografar(form, "contas_pagas.png");
    form.pgcontas->setCurrentWidget(form.tsabertas);
    // The editor opens the row the cursor stands on, and returning to the open page has just
    // reloaded it.
    ASSERT_TRUE(tblcp().Locate("numero", 1));
    form.btalterarClick();
    qvtest::Fotografar(form, "contas_pagar_edicao.png");
    form.btcancelarClick();
    {
        DialogResponderScope dialogs([](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmbuscagrupocp*>(r.dialog.data()))
                qvtest::Fotografar(*f, "grupo_contas_pagar.png");
        });
        form.btgrupo->click();
    }
    {
        DialogResponderScope dialogs([](DialogRequest& r) {
            if (auto* b = qobject_cast<Tfrmbaixar*>(r.dialog.data())) {
                // Filled in directly, so no form picker covers the dialog in the picture.
                b->edtforma->setText("DINHEIRO");
                qvtest::Fotografar(*b, "quitacao_conta.png");
            }
        });
        form.btbaixarClick();
    }
    // The listing also returns its document, from which the page is drawn without the preview.
    const qvreport::PageDocument doc = form.btlistagemClick(false);
    ASSERT_FALSE(doc.pages.empty());
    QImage pagina(doc.pages.front().sizePx.toSize(), QImage::Format_RGB32);
    // A new QImage has undefined contents, so the paper is painted white before the page is drawn
    // on it.
    pagina.fill(Qt::white);
    QPainter pintor(&pagina);
    qvreport::drawPage(pintor, doc.pages.front());
    // Drawing is finished before the image is written to disk.
    pintor.end();
    EXPECT_TRUE(pagina.save(pasta + "/relatorio_contas_pagar.png"));
}

} // namespace
