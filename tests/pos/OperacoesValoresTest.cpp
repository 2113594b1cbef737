// Withdrawal, supply and expense from the drawer, their receipts and the
// cash-limit warning, on both engines.
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/NumberText.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/PrintJob.h"
#include "pos/MovimentoCaixa.h"
#include "pos/NeighbourServices.h"
#include "pos/ServicosImpressao.h"
#include "pos/usangria.h"
#include "pos/usenha.h"
#include "tests/support/PdfTools.h"
#include "core/SettingsRow.h"
#include "tests/pos/CashScreensFixture.h"
#include "tests/support/FusoDaMaquina.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using qvtest::texts;

// The expense entry and the payment-form picker, scripted.
class Caixa : public NeutralCashServices {
public:
    // Installing in the constructor and removing in the destructor ties the global pointer to this
    // object's life, so it must be declared before the keys or clicks that reach it.
    Caixa() { InstalarServicosDoCaixa(this); }
    ~Caixa() override { InstalarServicosDoCaixa(nullptr); }
    bool ShowExpense(double valor, const QString& forma) override
    {
        // The call is recorded before the scripted answer, so a refused entry is still counted;
        // ValorParaSQL writes the amount with a point, as in 10.5.
        calls << QStringLiteral("ShowExpense %1 %2").arg(ValorParaSQL(valor), forma);
        return saved;
    }
    QStringList calls;
    bool saved = true;
};

class Picker : public qvtest::FakeSaleServices {
public:
    QString FindPaymentForm() override
    {
        // Counted even when the choice is empty, which lets a test tell a picker closed without a
        // choice from one that never opened.
        ++picks;
        return choice;
    }
    QString choice = QStringLiteral("DINHEIRO");
    int picks = 0;
};

class CashOperations : public qvtest::CashScreensEngines {
protected:
    // Cash lines of the shift, as "tipo forma entrada saida".
    QStringList cashLines()
    {
        QStringList linhas;
        // Only shift 7 is read, in the order of writing, so the expected lists can be compared as
        // a whole.
        for (const Row& r : banco()
                                .Select("select tipo_lancamento,forma_pagamernto,valor_entrada,valor_saida from pdv1 "
                                        "where numero=7 order by qv_id")
                                .rows)
            linhas << QStringLiteral("%1 %2 %3 %4")
                          .arg(r.value(0).toInt())
                          .arg(r.value(1).toString(), ValorParaSQL(r.value(2).toDouble()),
                               ValorParaSQL(r.value(3).toDouble()));
        return linhas;
    }
    const QDateTime now_{QDate(2026, 6, 1), QTime(10, 20, 30)};
};

// The balance is 80 in less 30.01 out, or 49.99. The limit is inclusive: 49,99 passes and 50,00 is
// refused. The accepted case has to stay last, because it takes the DINHEIRO balance down to zero
// for whatever would follow.
TEST_P(CashOperations, WithdrawalUpToTheFormsBalance)
{
    ClockOverride clock(now_);
    LancarMovimentoCaixa("DINHEIRO", 0, 1, Moeda(80), 1);
    LancarMovimentoCaixa("DINHEIRO", 3, 0, Moeda(30.01), 2);
    LancarMovimentoCaixa("PIX", 0, 2, Moeda(500), 3); // another form's money does not count
    const struct Case {
        const char* name;
        QList<int> denied;
        const char* forma;
        const char* valor;
        const char* notice;
    } cases[] = {
        {"without right 20", {20}, "DINHEIRO", "49,99", "Usuário não autorizado a efetuar a operação (20) !"},
        {"no form", {}, "", "10,00", "Não foi especificado valor para a sangria !"},
        {"no amount", {}, "DINHEIRO", "0,00", "Não foi especificado valor para a sangria !"},
        {"one cent more",
         {},
         "DINHEIRO",
         "50,00",
         "O valor especificado para a sangria é maior que o saldo em caixa !"},
        {"exactly the balance", {}, "DINHEIRO", "49,99", nullptr},
    };
    for (const Case& c : cases) {
        services_.deniedRights = c.denied;
        DialogResponderScope dialogs; // "Imprimir comprovante ?" answered no
        Tfrmsangria form;
        form.edtforma->setText(c.forma);
        form.edtvalor->setText(c.valor);
        // The result tells whether the withdrawal was made, not whether a receipt was printed: the
        // last case declines the receipt and still returns true.
        EXPECT_EQ(form.btsangriaClick(), c.notice == nullptr) << c.name;
        if (c.notice)
            EXPECT_EQ(texts(dialogs), QStringList{c.notice}) << c.name;
        else
            EXPECT_EQ(texts(dialogs), QStringList{"Imprimir comprovante de sangria ?!"}) << c.name;
        // Both buttons must be usable after a refusal as well as after a success, otherwise the
        // operator could neither correct the values nor leave.
        EXPECT_TRUE(form.btsangria->isEnabled() && form.btvolta->isEnabled()) << c.name;
    }
    // The four refused cases add nothing; the only new line is the type 3 one of 49.99.
    EXPECT_EQ(cashLines(), (QStringList{"0 DINHEIRO 80 0", "3 DINHEIRO 0 30.01", "0 PIX 500 0", "3 DINHEIRO 0 49.99"}));
    // The line carries the movement number that sistema holds after the withdrawal.
    EXPECT_EQ(banco().SelectValue("select movimento from pdv1 where valor_saida=49.99").toDouble(),
              banco().SelectValue("select movimento from sistema").toDouble());
    EXPECT_TRUE(logText().contains("SANGRIA - DINHEIRO R$ 49,99:"));
    EXPECT_EQ(logText().count("SANGRIA - "), 1);
}

TEST_P(CashOperations, TheBalanceQueryTakesTheFormAsAValue)
{
    LancarMovimentoCaixa("CARTAO D'OURO", 0, 1, Moeda(10), 1);
    EXPECT_DOUBLE_EQ(SaldoFormaTurno("CARTAO D'OURO"), 10);
    // Pasted into the SQL text, this form would make the condition true for the line of 10 above;
    // passed as a value it is merely a form without lines, so the balance is 0.
    EXPECT_DOUBLE_EQ(SaldoFormaTurno("X' or '1'='1"), 0);
}

// The limit is exclusive: 1.000,00 goes straight to the receipt question, 1.000,01 is first
// confirmed and then needs right 10. Saying no and failing the password both leave a CANCELADO
// line in the log and no cash line, while missing values are refused without a log entry.
TEST_P(CashOperations, SupplyAboveOneThousandAsksAndNeedsASupervisor)
{
    ClockOverride clock(now_);
    const struct Case {
        const char* name;
        const char* forma;
        const char* valor;
        bool sim; // the answer to every question
        QStringList asked;
        const char* line; // the cash line written, or none
        const char* log;
    } cases[] = {
        {"1.000,00 needs no confirmation",
         "DINHEIRO",
         "1000,00",
         false,
         {"Imprimir comprovante de suprimento ?!"},
         "1 DINHEIRO 1000 0",
         "SUPRIMENTO - DINHEIRO R$       1.000,00:"},
        {"1.000,01 answered no",
         "DINHEIRO",
         "1000,01",
         false,
         {"O suprimento é de valor superior a R$ 1.000,00. Deseja continuar ?!"},
         nullptr,
         "CANCELADO SUPRIMENTO MAIOR QUE R$ 1,000.00 - DINHEIRO R$       1.000,01:"},
        {"1.000,01 and the password refused",
         "PIX",
         "1000,01",
         true,
         {"O suprimento é de valor superior a R$ 1.000,00. Deseja continuar ?!", "Tfrmsenha 10",
          "Usuário não autorizado a realizar a operação (10)."},
         nullptr,
         "CANCELADO SUPRIMENTO MAIOR QUE R$ 1,000.00 - PIX R$       1.000,01:"},
        {"no amount", "DINHEIRO", "", false, {"Não foi especificado valor para o suprimento !"}, nullptr, nullptr},
        {"no form",
         "",
         "10,00",
         false,
         {"Não foi especificado valor ou forma de pagamento para a sangria !"},
         nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        // The log keeps growing from case to case, so its length is noted here and only the text
        // added after it is examined; pdv1 is simply emptied.
        const QString antes = logText();
        banco().Exec("delete from pdv1");
        DialogResponderScope dialogs([&c](DialogRequest& r) {
            if (qobject_cast<Tfrmsenha*>(r.dialog.data()))
                return; // nobody types a password: the form is cancelled
            answering(c.sim)(r);
        });
        Tfrmsangria form;
        form.edtforma->setText(c.forma);
        form.edtvalor->setText(c.valor);
        // True goes together with a written cash line; the first case returns it although the
        // receipt is declined.
        EXPECT_EQ(form.btsuprimentoClick(), c.line != nullptr) << c.name;
        QStringList asked;
        // For the password form the second text is kept, which shows the right being asked for, as
        // in "Tfrmsenha 10"; for other dialogs the first text is the message.
        for (const auto& seen : dialogs.seen())
            asked << (seen.name == "Tfrmsenha" ? "Tfrmsenha " + seen.texts.value(1) : seen.texts.value(0));
        EXPECT_EQ(asked, c.asked) << c.name;
        EXPECT_EQ(cashLines(), c.line ? QStringList{c.line} : QStringList()) << c.name;
        const QString novo = logText().mid(antes.size());
        if (c.log)
            EXPECT_TRUE(novo.contains(QString::fromUtf8(c.log))) << c.name << "\n" << novo.toStdString();
        else
            EXPECT_FALSE(novo.contains("SUPRIMENTO")) << c.name;
    }
}

TEST_P(CashOperations, KeysOfTheTwoEdits)
{
    Picker picker;
    Caixa caixa;
    DialogResponderScope dialogs;
    Tfrmsangria form;
    // A point becomes a comma; letters never reach the amount.
    QTest::keyClicks(form.edtvalor, "1x0.5");
    EXPECT_EQ(form.edtvalor->text(), "10,5");
    // Called directly in place of leaving the edit. It completes 10,5 to two decimals, and the
    // comparison trims the blanks that may pad the result.
    form.edtSair();
    EXPECT_EQ(form.edtvalor->text().trimmed(), "10,50");
    // A letter in the form's edit opens the picker, whose choice is all
    // that reaches the field; ENTER on an empty field opens it again.
    picker.choice.clear();
    // With an empty choice the field stays empty, so ENTER and then the letter each open the
    // picker, giving two picks; the typed d itself must not show up in the field.
    QTest::keyClick(form.edtforma, Qt::Key_Return);
    QTest::keyClicks(form.edtforma, "d");
    EXPECT_EQ(picker.picks, 2);
    EXPECT_EQ(form.edtforma->text(), "");
    picker.choice = "DINHEIRO";
    QTest::keyClick(form.edtforma, Qt::Key_Space);
    EXPECT_EQ(form.edtforma->text(), "DINHEIRO");
    // F5 from either edit opens the expense entry with both values.
    caixa.saved = false;
    // The entry answers false, so the form is not accepted after the first F5 and the second one
    // can be sent from the other edit.
    QTest::keyClick(form.edtforma, Qt::Key_F5);
    QTest::keyClick(form.edtvalor, Qt::Key_F5);
    // The field shows 10,50 but the entry receives the number, recorded as 10.5.
    EXPECT_EQ(caixa.calls, (QStringList{"ShowExpense 10.5 DINHEIRO", "ShowExpense 10.5 DINHEIRO"}));
    EXPECT_NE(form.result(), QDialog::Accepted);
    // F2 and F3 act as their buttons from both edits, ESC closes.
    picker.deniedRights = {10, 20};
    // With both rights denied nothing is written, and the number in each notice proves which
    // button the key reached: 20 for the withdrawal on F2, 10 for the supply on F3.
    QTest::keyClick(form.edtvalor, Qt::Key_F2);
    QTest::keyClick(form.edtforma, Qt::Key_F3);
    EXPECT_EQ(texts(dialogs), (QStringList{"Usuário não autorizado a efetuar a operação (20) !",
                                           "Usuário não autorizado a efetuar a operação (10) !"}));
    caixa.saved = true;
    // A saved expense finishes the form as accepted, which is why ESC is tried on a new one.
    QTest::keyClick(form.edtvalor, Qt::Key_F5);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    Tfrmsangria outro;
    QTest::keyClick(outro.edtforma, Qt::Key_Escape);
    EXPECT_EQ(outro.result(), QDialog::Rejected);
    EXPECT_FALSE(outro.isVisible());
}

TEST_P(CashOperations, ExpenseNeedsItsRightAndBothValues)
{
    Caixa caixa;
    const struct Case {
        const char* name;
        QList<int> denied;
        const char* forma;
        const char* valor;
        QStringList texts;
    } cases[] = {
        {"without right 60", {60}, "DINHEIRO", "5", {"Usuário não autorizado a efetuar a operação (60) !"}},
        {"no form", {}, "", "5", {"Falta informar dados para continuar !"}},
        {"no amount", {}, "DINHEIRO", "", {"Falta informar dados para continuar !"}},
    };
    for (const Case& c : cases) {
        services_.deniedRights = c.denied;
        DialogResponderScope dialogs;
        Tfrmsangria form;
        form.edtforma->setText(c.forma);
        form.edtvalor->setText(c.valor);
        // The scripted entry would answer true, so false can only come from the checks made before
        // it is opened.
        EXPECT_FALSE(form.btdespesaClick()) << c.name;
        EXPECT_EQ(texts(dialogs), c.texts) << c.name;
    }
    // The list gathers calls over all three cases; empty means that no refusal opened the expense
    // entry.
    EXPECT_TRUE(caixa.calls.isEmpty());
}

TEST_P(CashOperations, RollReceiptsLineByLine)
{
    // The first argument selects withdrawal or supply, and the last is the roll's width in
    // columns, here giving rules of 40 dashes. Date, form and value stand at indexes 6 to 8, which
    // the checks on printed receipts rely on.
    const QStringList sangria =
        Tfrmsangria::LinhasComprovante(true, "01/06/2026", "10:20:30", "DINHEIRO", "         49,99", 40);
    EXPECT_EQ(sangria,
              (QStringList{"       S A N G R I A    ", QString(40, '-'), "               U S U A R I O            ",
                           "Operador :4 GERENTE", "Logado   :3 MARIA", QString(40, '-'), "Data   : 01/06/2026 10:20:30",
                           "Forma  : DINHEIRO", "Valor  :          49,99", "", "",
                           "         ______________________________", ""}));
    const QStringList suprimento = Tfrmsangria::LinhasComprovante(false, "01/06/2026", "10:20:30", "PIX", "10,00", 40);
    ASSERT_EQ(suprimento.size(), 13);
    EXPECT_EQ(suprimento[0], "    S U P R I M E N T O ");
    // The supply's labels are one column narrower than the withdrawal's, "Data  :" against "Data
    // :".
    EXPECT_EQ(suprimento.mid(6, 3), (QStringList{"Data  : 01/06/2026 10:20:30", "Forma : PIX", "Valor : 10,00"}));
    // From index 9 on, the blank lines and the signature rule are the same for both receipts.
    EXPECT_EQ(suprimento.mid(9), sangria.mid(9));

    // Printed through the text layer with the company header when asked.
    ClockOverride clock(now_);
    std::vector<QStringList> impressos;
    // The handler is global and holds a reference to the local list, so it has to be removed
    // before the test ends.
    servicosImpressao().ImprimirTextoComCabecalho = [&](const QStringList& l, bool cabecalho) {
        EXPECT_TRUE(cabecalho);
        impressos.push_back(l);
    };
    // Puts 50 in the drawer, just enough for the withdrawal of 50,00 below.
    LancarMovimentoCaixa("DINHEIRO", 0, 1, Moeda(50), 1);
    DialogResponderScope dialogs(answering(true));
    Tfrmsangria form;
    form.edtforma->setText("DINHEIRO");
    form.edtvalor->setText("50,00");
    EXPECT_TRUE(form.btsangriaClick());
    servicosImpressao().ImprimirTextoComCabecalho = nullptr;
    ASSERT_EQ(impressos.size(), 1u);
    EXPECT_EQ(impressos[0][6], "Data   : 01/06/2026 10:20:30");
    // The amount is printed as it stands in the edit, without the padding passed in the direct
    // call above.
    EXPECT_EQ(impressos[0][8], "Valor  : 50,00");
}

// The voucher prints the shop's legal time whatever zone the machine keeps:
// the books' 02:56:28 of 18/12/2026 on a machine in UTC is 23:56:28 of the
// 17th in São Paulo (UTC-3) and 22:56:28 in Manaus (UTC-4); on a machine
// kept in the shop's own zone it is what the books say.
TEST_P(CashOperations, TheVoucherPrintsTheShopsLegalTime)
{
    // These zone strings count hours behind UTC, so "<-04>4" is UTC-4. In the last row 02:56:28 on
    // such a machine is 06:56:28 UTC, which is 03:56:28 in São Paulo.
    const struct {
        const char* maquina;
        const char* uf;
        const char* cidade;
        const char* impresso;
    } casos[] = {
        {"UTC0", "SP", "SAO PAULO", "Data   : 17/12/2026 23:56:28"},
        {"UTC0", "AM", "MANAUS", "Data   : 17/12/2026 22:56:28"},
        {"<-03>3", "SP", "SAO PAULO", "Data   : 18/12/2026 02:56:28"},
        {"<-04>4", "SP", "SAO PAULO", "Data   : 18/12/2026 03:56:28"},
    };
    std::vector<QStringList> impressos;
    servicosImpressao().ImprimirTextoComCabecalho = [&](const QStringList& l, bool) { impressos.push_back(l); };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.maquina) + " " + c.uf);
        // The zone must be set before the clock below, because QDateTime built from a date and a
        // time is read in the machine's local zone.
        qvtest::FusoDaMaquina fuso(c.maquina);
        // State and city decide the shop's legal time: the first two rows differ only in them and
        // print one hour apart.
        SistemaSettings(banco()).setValues(
            {{"uf", QString::fromLatin1(c.uf)}, {"cidade", QString::fromLatin1(c.cidade)}});
        ClockOverride clock(QDateTime(QDate(2026, 12, 18), QTime(2, 56, 28)));
        // Each pass adds 50 and withdraws 10, so the balance covers the withdrawal in every row.
        LancarMovimentoCaixa("DINHEIRO", 0, 1, Moeda(50), 1);
        DialogResponderScope dialogs(answering(true));
        Tfrmsangria form;
        form.edtforma->setText("DINHEIRO");
        form.edtvalor->setText("10,00");
        // Drops the previous row's receipt, so that the count of one and index 0 refer to this
        // pass.
        impressos.clear();
        EXPECT_TRUE(form.btsangriaClick());
        ASSERT_EQ(impressos.size(), 1u);
        EXPECT_EQ(impressos[0][6], c.impresso);
    }
    servicosImpressao().ImprimirTextoComCabecalho = nullptr;
}

TEST_P(CashOperations, PageReceiptWhenTheDanfceLayoutIsThePage)
{
    QV_REQUIRE_PDF_TOOLS();
    // These two settings send the receipt to the page preview instead of the text roll.
    setPath("NFCE_danfce_modelo", 1);
    setPath("nfce_preview", true);
    const QString pdf = QString::fromStdString(databases().folder().str()) + "/suprimento.pdf";
    // The installed preview writes the document to a PDF whose text can be read back. It refers to
    // the local path, so it is removed once the click has returned.
    qvreport::installPreview(
        [&pdf](const qvreport::PageDocument& doc, const qvreport::PrintOptions&) { qvreport::writePdf(doc, pdf); });
    DialogResponderScope dialogs(answering(true));
    Tfrmsangria form;
    form.edtforma->setText("PIX");
    // Far below 1.000,00, so the only question is the receipt; typed as 25, it must be printed as
    // 25,00.
    form.edtvalor->setText("25");
    EXPECT_TRUE(form.btsuprimentoClick());
    qvreport::installPreview(nullptr);
    const QString texto = qvtest::pdfText(pdf);
    EXPECT_TRUE(texto.contains("COMPROVANTE DE SUPRIMENTO DE CAIXA")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("PIX"));
    EXPECT_TRUE(texto.contains("25,00"));
}

// The warning appears when the cash balance reaches the limit, so 500 warns and 499,99 does not. A
// limit of 0 turns it off, even with 10000 in the drawer.
TEST_P(CashOperations, CashLimitWarning)
{
    const struct Case {
        double limite;
        double dinheiro;
        bool aviso;
    } cases[] = {{500, 499.99, false}, {500, 500, true}, {500, 650, true}, {0, 10000, false}};
    // With these values DINHEIRO counts as cash and PIX does not; were PIX counted, its 900 would
    // trigger the warning in the 499,99 case.
    banco().Exec("update formas set forma_nfce=0 where descricao='DINHEIRO'");
    banco().Exec("update formas set forma_nfce=17 where descricao='PIX'");
    for (const Case& c : cases) {
        banco().Exec("delete from pdv1");
        setConfignf("Limite_Sangria", c.limite);
        // The extra 100 is taken out again by the next line, so the balance is c.dinheiro only if
        // withdrawals are subtracted: for 499,99, 599,99 goes in and 100 comes out.
        LancarMovimentoCaixa("DINHEIRO", 0, 1, Moeda(c.dinheiro + 100), 1);
        LancarMovimentoCaixa("DINHEIRO", 3, 0, Moeda(100), 2);
        LancarMovimentoCaixa("PIX", 0, 2, Moeda(900), 3); // not cash
        DialogResponderScope dialogs;
        // The qualified name bypasses virtual dispatch, so SaleScreens' own implementation runs
        // even if the object's class overrides it.
        saleScreens().SaleScreens::WarnCashLimit();
        EXPECT_EQ(texts(dialogs),
                  c.aviso ? QStringList{"O valor em dinheiro em caixa atingiu o limite para fazer sangria !"}
                          : QStringList())
            << c.limite << " " << c.dinheiro;
    }
}

// The TEST_P bodies above run only through this instantiation, once for each engine.
QV_INSTANTIATE_BOTH_ENGINES(CashOperations);

} // namespace
