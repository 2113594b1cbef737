// Installment plans and the store-credit schedule.
#include "core/Clock.h"
#include "core/NumberText.h"
#include "core/QtModelDate.h"
#include "core/ui/ModalDialogs.h"
#include "payments/Parcelamento.h"
#include "payments/ubuscaforma.h"
#include "payments/ucadpgto.h"
#include "payments/uentrada.h"
#include "tests/payments/PaymentFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// Plan selection tests, run on both database engines. SetUp puts a known client on the sale
// because a sale under client code 1 opens the client search before any plan line is written, as
// ConsumerMustChooseAClientFirst shows.
class Plans : public qvtest::PaymentEngines {
protected:
    void SetUp() override
    {
        PaymentEngines::SetUp();
        state_.Venda_cliente.codigo = qvtest::SaleCatalogue::kClienteLimite;
    }
};

QDate D(int y, int m, int d) { return QDate(y, m, d); }

TEST(PlanSchedules, EqualSplitsDueDatesAndInterest)
{
    const QDate hoje = D(2026, 12, 15);
    // The reference date is a parameter, so this test needs no clock override. Counting 30, 60 and
    // 90 days from 15 December also takes the due dates across the year end.
    const QList<ParcelaPlano> dias = ParcelasPorDias(Moeda(100), 3, 30, 30, hoje);
    ASSERT_EQ(dias.size(), 3);
    // 100,00 / 3 rounds to 33,33 and three of those make 99,99, so the missing cent goes to the
    // first installment. Until interest is applied, liquido equals valor.
    EXPECT_EQ(dias[0].valor, Moeda(33.34));
    EXPECT_EQ(dias[1].valor, Moeda(33.33));
    EXPECT_EQ(dias[2].liquido, Moeda(33.33));
    EXPECT_EQ(dias[0].venc, hoje.addDays(30));
    EXPECT_EQ(dias[2].venc, hoje.addDays(90));

    // Equal parts in cents, the first taking what they miss or pass, so that
    // the installments add up to the amount to the cent.
    const struct {
        const char* nome;
        double valor;
        int parcelas;
        QList<double> esperado;
    } divisoes[] = {
        {"100,00 in 3", 100, 3, {33.34, 33.33, 33.33}},
        {"200,00 in 3: parts of 66,67 pass it", 200, 3, {66.66, 66.67, 66.67}},
        {"0,10 in 3", 0.10, 3, {0.04, 0.03, 0.03}},
        {"1.000,01 in 7: parts of 142,86", 1000.01, 7, {142.85, 142.86, 142.86, 142.86, 142.86, 142.86, 142.86}},
        {"0,05 in 2: the half cent to the even", 0.05, 2, {0.03, 0.02}},
    };
    // 200,00 / 3 rounds up to 66,67, three parts make 200,01 and the first gives a cent back:
    // 66,66. 0,05 / 2 is 0,025, which rounds to the even 0,02; two parts make 0,04, so the first
    // becomes 0,03.
    for (const auto& c : divisoes) {
        SCOPED_TRACE(c.nome);
        QList<double> valores;
        Currency soma;
        for (const ParcelaPlano& p : ParcelasPorDias(Moeda(c.valor), c.parcelas, 30, 30, hoje)) {
            valores << p.valor.toDouble();
            // The sum is taken from liquido while the list above takes valor, so both fields are
            // held to the same split. Adding in Currency keeps the total exact to the cent.
            soma += p.liquido;
        }
        EXPECT_EQ(valores, c.esperado);
        EXPECT_EQ(soma, Moeda(c.valor));
    }

    const struct {
        const char* nome;
        int dia;
        QDate hoje;
        QList<QDate> esperado;
    } mensais[] = {
        {"day 10 from 15 December", 10, D(2026, 12, 15), {D(2027, 1, 10), D(2027, 2, 10), D(2027, 3, 10)}},
        {"day 10 on the 10th", 10, D(2026, 12, 10), {D(2026, 12, 10), D(2027, 1, 10), D(2027, 2, 10)}},
        {"day 31 from January, leap year",
         31,
         D(2028, 1, 1),
         {D(2028, 1, 31), D(2028, 2, 29), D(2028, 3, 31), D(2028, 4, 30)}},
        {"day 31 from January", 31, D(2027, 1, 5), {D(2027, 1, 31), D(2027, 2, 28), D(2027, 3, 31), D(2027, 4, 30)}},
    };
    // The first due date is the chosen day on or after today, and today itself counts: day 10 on
    // 10 December starts that same day. Day 31 falls back to the last day of a short month but
    // returns to 31 afterwards, so each date must come from the plan's day and not from the
    // previous due date.
    for (const auto& c : mensais) {
        SCOPED_TRACE(c.nome);
        QList<QDate> r;
        // The number of expected dates is also the number of installments asked for, so a new case
        // needs no separate count.
        for (const ParcelaPlano& p : ParcelasMensais(Moeda(90), static_cast<int>(c.esperado.size()), c.dia,
                                                     PrimeiroVencimentoMensal(c.dia, c.hoje)))
            r << p.venc;
        EXPECT_EQ(r, c.esperado);
    }

    // 3 % a month on 300,00 at 30/60/90 days: 18,00 spread over three.
    QList<ParcelaPlano> juros = ParcelasPorDias(Moeda(300), 3, 30, 30, hoje);
    // Interest is simple and grows with the time from hoje to each due date: 3,00 + 6,00 + 9,00 on
    // parts of 100,00. The sum is then spread evenly, which gives 106,00 three times and not
    // 103,00, 106,00 and 109,00.
    AplicarJuros(juros, 3, hoje);
    for (const ParcelaPlano& p : juros) {
        EXPECT_EQ(p.liquido, Moeda(106));
        EXPECT_EQ(p.acrescimo_v, Moeda(6));
    }

    // 2 % a month on 100,00 (33,34 + 33,33 + 33,33) at 30/60/90 days:
    // 33,34 × 2 % + 33,33 × 4 % + 33,33 × 6 % = 0,6668 + 1,3332 + 1,9998 =
    // 3,9998, so 104,00 in all; parts of 34,67 pass it by a cent, the first
    // is 34,66.
    QList<ParcelaPlano> centavo = ParcelasPorDias(Moeda(100), 3, 30, 30, hoje);
    AplicarJuros(centavo, 2, hoje);
    QList<double> liquidos, acrescimos;
    Currency total;
    for (const ParcelaPlano& p : centavo) {
        liquidos << p.liquido.toDouble();
        acrescimos << p.acrescimo_v.toDouble();
        total += p.liquido;
    }
    EXPECT_EQ(liquidos, (QList<double>{34.66, 34.67, 34.67}));
    // Each surcharge is the new net amount less the original part: 34,66 - 33,34 = 1,32 and 34,67
    // - 33,33 = 1,34. Together they make the 4,00 of interest.
    EXPECT_EQ(acrescimos, (QList<double>{1.32, 1.34, 1.34}));
    EXPECT_EQ(total, Moeda(104));
}

TEST_P(Plans, PlanLinesInTheGridWithOrWithoutInterest)
{
    // SelecionarParcelamento takes no date, so today has to be fixed through the clock for the due
    // dates below to hold.
    ClockOverride relogio(D(2026, 12, 15));
    for (const bool semJuros : {false, true}) {
        SCOPED_TRACE(semJuros);
        dmfiscal().tblpgto.First();
        // Both passes share one table. Without emptying it, the second pass would read the first
        // pass's three lines along with its own.
        while (!dmfiscal().tblpgto.IsEmpty())
            dmfiscal().tblpgto.Delete();
        state_.Desativar_Juros_no_Parcelamento = semJuros;
        TPgto p;
        p.forma = "CREDIARIO";
        p.valor = Moeda(300);
        ASSERT_TRUE(SelecionarParcelamento(QString::number(kPlanoJuros), p));
        // With interest switched off the net amounts stay at 100,00, yet the lines still carry the
        // plan's 3 % in acrescimo_p, as the next check shows.
        EXPECT_EQ(grade("liquido"),
                  semJuros ? (QVariantList{100.0, 100.0, 100.0}) : (QVariantList{106.0, 106.0, 106.0}));
        EXPECT_EQ(grade("acrescimo_p"), (QVariantList{3.0, 3.0, 3.0}));
        EXPECT_EQ(grade("evento"), (QVariantList{1, 1, 1}));
        EXPECT_EQ(grade("forma_nfe"), (QVariantList{5, 5, 5}));
        EXPECT_EQ(vencimentos(), (QList<QDate>{D(2027, 1, 14), D(2027, 2, 13), D(2027, 3, 15)}));
        // Due in 30, 60 and 90 days: paid later (a prazo) on the note.
        EXPECT_EQ(grade("indPag"), (QVariantList{1, 1, 1}));
    }
}

TEST_P(Plans, MonthlyPlanTakesItsOwnForm)
{
    ClockOverride relogio(D(2026, 12, 15));
    // No forma is set on the payment, so the CREDIARIO on the lines has to come from the plan
    // itself.
    TPgto p;
    p.valor = Moeda(100);
    ASSERT_TRUE(SelecionarParcelamento(QString::number(kPlanoMensal10), p));
    EXPECT_EQ(grade("forma"), (QVariantList{"CREDIARIO", "CREDIARIO", "CREDIARIO"}));
    EXPECT_EQ(grade("valor"), (QVariantList{33.34, 33.33, 33.33}));
    EXPECT_EQ(vencimentos(), (QList<QDate>{D(2027, 1, 10), D(2027, 2, 10), D(2027, 3, 10)}));
}

TEST_P(Plans, ConsumerMustChooseAClientFirst)
{
    state_.Venda_cliente.codigo = 1;
    int buscas = 0;
    LookupScreens::InstalarBuscaCliente([&](const PedidoCliente&) {
        ++buscas;
        // An empty ClienteEscolhido stands for an operator who leaves the search without choosing.
        // The selection must then return false, show one notice and add no line to the grid.
        return ClienteEscolhido{};
    });
    QStringList vistos;
    DialogResponderScope scope([&](DialogRequest& r) { vistos << r.texts.value(0); });
    TPgto p;
    p.valor = Moeda(100);
    EXPECT_FALSE(SelecionarParcelamento(QString::number(kPlano306090), p));
    EXPECT_EQ(buscas, 1);
    EXPECT_EQ(vistos, QStringList{"Seleção cancelada pelo operador !"});
    EXPECT_TRUE(grade("valor").isEmpty());
}

// Drives the down payment screen without an operator: tela opens it for a plan and an amount, and
// cronograma reads back the rows it wrote to tblvenda1.
class StoreCredit : public qvtest::PaymentEngines {
protected:
    // The store-credit screen of plan `plano` for `valor`, activated.
    std::unique_ptr<Tfrmentrada> tela(int plano, double valor)
    {
        auto f = std::make_unique<Tfrmentrada>();
        // Amount and plan have to be set before Ativar, which builds the schedule from them; the
        // tests read the rows straight after this call.
        f->vl_parcelar = Moeda(valor);
        f->codigo_parcelamento = QString::number(plano);
        f->Ativar();
        return f;
    }
    struct Linha {
        QDate venc;
        double valor;
        QString forma;
        // Lets whole schedules be compared as vectors. The amounts are compared exactly, with no
        // tolerance.
        bool operator==(const Linha&) const = default;
    };
    // Walks the shared table from the first row and leaves its cursor at the end, so code that
    // depends on the current row must position it again.
    std::vector<Linha> cronograma()
    {
        std::vector<Linha> r;
        DataSet& t = dmfiscal().tblvenda1;
        for (t.First(); !t.Eof(); t.Next())
            r.push_back({FromModelDate(t.FieldByName("venc").AsDateTime()).date(), t.FieldByName("valor").AsFloat(),
                         t.FieldByName("forma").AsString()});
        return r;
    }
};

TEST_P(StoreCredit, DownPaymentThenMonthlyInstallments)
{
    const struct {
        const char* nome;
        QDate hoje;
        int inicio;
        QList<QDate> parcelas;
    } casos[] = {
        {"current month, before the day", D(2027, 3, 5), 0, {D(2027, 3, 10), D(2027, 4, 10)}},
        {"current month, after the day", D(2027, 3, 15), 0, {D(2027, 4, 10), D(2027, 5, 10)}},
        {"next month", D(2027, 3, 5), 1, {D(2027, 4, 10), D(2027, 5, 10)}},
        {"past December", D(2027, 12, 15), 0, {D(2028, 1, 10), D(2028, 2, 10)}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ClockOverride relogio(c.hoje);
        // There is no where clause, so the setting changes for every plan. It has to be written
        // before tela opens the screen. With 0 the current month is used if the day is still
        // ahead, with 1 the installments start in the next month.
        dm().dbdados.Exec("update desdobra set inicio_parcelamento_mes_atual=?", {c.inicio});
        auto f = tela(kCrediario3, 300);
        EXPECT_EQ(f->edtvalor->text(), "100,00");
        // The down payment is one of the three parts: 100,00 today in DINHEIRO, then two
        // installments on day 10 in the plan's form.
        const std::vector<Linha> esperado{
            {c.hoje, 100, "DINHEIRO"}, {c.parcelas[0], 100, "CREDIARIO"}, {c.parcelas[1], 100, "CREDIARIO"}};
        EXPECT_EQ(cronograma(), esperado);
        EXPECT_EQ(f->edttotal->text(), "300,00");
    }
}

TEST_P(StoreCredit, TheRestGoesToTheLastRowAndTheDownPaymentIsCapped)
{
    ClockOverride relogio(D(2027, 3, 5));
    auto f = tela(kCrediario4, 300);
    f->edtvalor->setText("100");
    // Setting the text does not leave the field, so the exit handler is called by hand to
    // recalculate the rows.
    f->SaiuDoCampo(f->edtvalor);
    std::vector<double> valores;
    for (const Linha& l : cronograma())
        valores.push_back(l.valor);
    // 300,00 less 100,00 leaves 200,00 for three rows: 66,67 twice and 66,66 last. Here the last
    // row takes the difference, unlike ParcelasPorDias, where the first one does.
    EXPECT_EQ(valores, (std::vector<double>{100, 66.67, 66.67, 66.66}));

    // More than the sale: refused, the previous down payment kept.
    f->edtvalor->setText("400");
    f->SaiuDoCampo(f->edtvalor);
    // One sound in the whole test: the refused 400 plays it and the accepted 100 stays silent.
    EXPECT_EQ(sound_.played().size(), 1u);
    EXPECT_EQ(f->edtvalor->text(), "100,00");
    EXPECT_EQ(cronograma().back().valor, 66.66);

    auto um = tela(kCrediario1, 300);
    // Opening another plan replaces the earlier rows. With a single part the down payment is the
    // whole sale.
    ASSERT_EQ(cronograma().size(), 1u);
    EXPECT_EQ(cronograma()[0].valor, 300);
}

TEST_P(StoreCredit, ShortcutChoosesTheDownPaymentFormAndOkAddsTheLines)
{
    ClockOverride relogio(D(2027, 3, 5));
    auto f = tela(kCrediario3, 300);
    EXPECT_TRUE(f->Tecla(f->edtvalor, Qt::Key_X, "x"));
    EXPECT_EQ(cronograma()[0].forma, "DESC10");
    // Leaving the field recalculates the schedule, which must not put the down payment back to
    // DINHEIRO.
    f->SaiuDoCampo(f->edtvalor);
    EXPECT_EQ(cronograma()[0].forma, "DESC10");
    f->btokClick();
    EXPECT_EQ(grade("forma"), (QVariantList{"DESC10", "CREDIARIO", "CREDIARIO"}));
    EXPECT_EQ(grade("evento"), (QVariantList{0, 1, 1}));
    EXPECT_EQ(grade("liquido"), (QVariantList{100.0, 100.0, 100.0}));
    // The down payment is paid today (à vista), the installments later.
    EXPECT_EQ(grade("indPag"), (QVariantList{0, 1, 1}));
}

TEST_P(Plans, PlanEditorSavesNewAndEditedPlans)
{
    Tfrmcadpgto novo;
    novo.Abrir();
    EXPECT_EQ(novo.edtqtde->text(), "1");
    EXPECT_EQ(novo.edtvencimento->text(), "99");
    novo.edtdescricao->setText("D'AGUA 3X");
    // An emptied quantity is saved as 1, as the first column read back below shows.
    novo.edtqtde->clear();
    // This 45 is not what gets stored: the monthly page is selected further down, and the row
    // comes back with 99 in vencimento_dia.
    novo.edtvencimento->setText("45");
    novo.edtjuros->setText("2,5");
    // The selected page decides the plan type: index 1 is stored as tipo 1, and editing a monthly
    // plan opens on the same page.
    novo.paginas->setCurrentIndex(1);
    novo.cbformas->setCurrentText("CREDIARIO");
    novo.cbentrada->setChecked(true);
    novo.rbmessubsequente->setChecked(true);
    novo.btsalvarClick();
    // The description is bound as a parameter, so its apostrophe needs no escaping here, and the
    // row is found only if it was saved unchanged.
    const RowSet rs = dm().dbdados.Select(
        "select parcelas,periodo,partida,tipo,forma,vencimento_dia,com_entrada,inicio_parcelamento_mes_atual,juro "
        "from desdobra where descricao=?",
        {"D'AGUA 3X"});
    ASSERT_EQ(rs.rows.size(), 1u);
    const Row& r = rs.rows[0];
    EXPECT_EQ(r.value(0).toInt(), 1);
    EXPECT_EQ(r.value(3).toInt(), 1);
    EXPECT_EQ(r.value(4).toInt(), kCrediario);
    EXPECT_EQ(r.value(5).toInt(), 99);
    EXPECT_TRUE(r.value(6).toBool());
    EXPECT_EQ(r.value(7).toInt(), 1);
    EXPECT_DOUBLE_EQ(r.value(8).toDouble(), 2.5);

    // Editing the plan the table stands on.
    DataSet& t = TabelaParcelamentos();
    t.Close();
    // The table is reopened unfiltered so that Locate can reach the plan and the new row is read.
    // The editor loads whatever record the table stands on, hence the ASSERT on Locate.
    t.SetFiltered(false);
    t.Open();
    ASSERT_TRUE(t.Locate("codigo", kPlanoMensal10));
    Tfrmcadpgto edicao;
    edicao.novo = false;
    edicao.Abrir();
    EXPECT_EQ(edicao.edtdescricao->text(), "MENSAL 10");
    EXPECT_EQ(edicao.paginas->currentIndex(), 1);
    EXPECT_EQ(edicao.cbformas->currentText(), "CREDIARIO");
    edicao.edtqtde->setText("6");
    edicao.btsalvarClick();
    EXPECT_EQ(dm().dbdados.SelectValue("select parcelas from desdobra where codigo=?", {kPlanoMensal10}).toInt(), 6);
    // Eight rows after one insert and one edit: saving with novo false updates the plan and adds
    // no second copy.
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from desdobra").toInt(), 8);
}

// TEST_P bodies run only through an instantiation, so a new fixture in this file needs its own
// line here.
QV_INSTANTIATE_BOTH_ENGINES(Plans);
QV_INSTANTIATE_BOTH_ENGINES(StoreCredit);

} // namespace
