// Client account checks of the sales screen, on both engines.
#include "core/AccountDueDate.h"
#include "core/Clock.h"
#include "core/LookupTables.h"
#include "core/QtModelDate.h"
#include "core/ui/ModalDialogs.h"
#include "core/udm.h"
#include "pos/ContaCliente.h"
#include "tests/support/SaleFixture.h"

#include <QDialog>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

// Adds account titles to the sale fixture. Available credit is the client's limit less the open
// titles and less what the sale in progress already puts on account, so the tests set up both
// sides: ficha() for titles, addPayment() for the sale.
class ClientAccount : public qvtest::SaleEngines {
protected:
    // The settled flag is a QVariant so that a test can store null as well as false; both mean an
    // open title. The discount is a percentage, of the debit or of the credit.
    void ficha(int cliente, double debito, double credito, double desconto, const QVariant& baixado,
               const QString& documento = QString())
    {
        // The dates are fixed because the barcode test reads them back from the title it settles.
        banco().Exec("insert into ficha (codigo,debito,credito,desconto,baixado,documento,data,vencimento) "
                     "values (?,?,?,?,?,?,?,?)",
                     {cliente, debito, credito, desconto, baixado, documento, QDate(2026, 1, 5), QDate(2026, 2, 10)});
    }
    // Open debits of 400,00, one of 100,00 with 10 %, and settled ones.
    void debts400()
    {
        ficha(SaleCatalogue::kClienteLimite, 100, 0, 10, QVariant());
        ficha(SaleCatalogue::kClienteLimite, 300, 0, 0, false);
        ficha(SaleCatalogue::kClienteLimite, 900, 0, 0, true);
        // Another client's debt, which must stay out of the balance of kClienteLimite.
        ficha(SaleCatalogue::kClienteDia20, 50, 0, 0, QVariant());
    }
    QString cliente() const { return QString::number(SaleCatalogue::kClienteLimite); }
};

TEST_P(ClientAccount, BalanceAndAvailableCredit)
{
    debts400();
    // 100 less 10 % is 90, plus 300 gives 390; the settled 900 is ignored.
    EXPECT_EQ(SaldoContaCliente(cliente()), Moeda(390));
    // The limit of 500,00 less the balance of 390,00.
    EXPECT_EQ(CreditoDisponivelCliente(cliente()), Moeda(110));
    addPayment("CONVENIO", 2, 120);
    addPayment("DINHEIRO", 0, 30);
    // Only the CONVENIO line counts against the limit, the 30,00 in cash does not. The available
    // credit so drops from 110 to -10: it may go negative and is not cut off at zero.
    EXPECT_EQ(TotalConvenioNaVenda(), Moeda(120));
    EXPECT_EQ(CreditoDisponivelCliente(cliente()), Moeda(-10));
    // A credit with its discount lowers the balance by what it is worth.
    ficha(SaleCatalogue::kClienteLimite, 0, 50, 10, QVariant());
    // The credit of 50 with its 10 % is worth 45, and 390 - 45 = 345.
    EXPECT_EQ(SaldoContaCliente(cliente()), Moeda(345));
    // No limit: 1.000.000,00; no titles: 0.
    EXPECT_EQ(SaldoContaCliente(QString::number(SaleCatalogue::kClienteSemDia)), Currency());
    // The 120,00 on account in the sale is taken off here too, although this client has no titles:
    // the sale's payments are not tied to the client asked about.
    EXPECT_EQ(CreditoDisponivelCliente(QString::number(SaleCatalogue::kClienteSemDia)), Moeda(1000000 - 120));
}

// The limit is reached to the cent: an open title of 136,80 less 15 %
// (20,52) owes 116,28, and 383,72 on the account in this sale makes exactly
// the limit of 500,00, which needs no release; one cent more does.
TEST_P(ClientAccount, TheLimitIsComparedToTheCent)
{
    ficha(SaleCatalogue::kClienteLimite, 136.80, 0, 15, QVariant());
    const struct {
        double naConta;
        double disponivel;
        bool pergunta; // the limit question
    } cases[] = {
        {383.72, 0.00, false},
        {383.73, -0.01, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.naConta);
        // Without this the payments would pile up, and the second case would be measured against
        // 767,45 instead of 383,73.
        dm().dblocal.Exec("delete from vendanfce1");
        addPayment("CONVENIO", 2, c.naConta);
        EXPECT_EQ(CreditoDisponivelCliente(cliente()), Moeda(c.disponivel));
        // A new scope for each case, so seen() counts only the dialogs of this call.
        DialogResponderScope dialogs;
        AutorizarVendaConvenio(CreditoDisponivelCliente(cliente()));
        // Exactly zero left passes without a question; only a negative amount brings it up.
        EXPECT_EQ(dialogs.seen().size(), c.pergunta ? 1u : 0u);
    }
}

TEST_P(ClientAccount, DueDateOfAPurchaseOnAccount)
{
    // The first client moves to the next month when buying on the 10th, the due day itself. The
    // second buys on the 9th for the 10th of the same month, but on the 25th for the following
    // one. A client without a day and an unknown code both give null.
    const struct {
        int cliente;
        QDate hoje;
        const char* vencimento;
    } cases[] = {
        {SaleCatalogue::kClienteLimite, QDate(2028, 2, 5), "'2028-02-10'"},
        {SaleCatalogue::kClienteLimite, QDate(2028, 2, 10), "'2028-03-10'"},
        {SaleCatalogue::kClienteLimite, QDate(2028, 2, 29), "'2028-03-10'"},
        {SaleCatalogue::kClienteDia20, QDate(2027, 1, 25), "'2027-02-10'"},
        {SaleCatalogue::kClienteDia20, QDate(2027, 1, 9), "'2027-01-10'"},
        {SaleCatalogue::kClienteSemDia, QDate(2027, 1, 9), "null"},
        {999, QDate(2027, 1, 9), "null"},
    };
    for (const auto& c : cases) {
        ClockOverride clock(c.hoje);
        // A value no case expects, so a call that left the output untouched would fail.
        QString vencimento = "x";
        VencimentoCompraCliente(QString::number(c.cliente), vencimento);
        // The result is text in SQL form: a date comes with its quotes, a missing one is the bare
        // word null.
        EXPECT_EQ(vencimento, c.vencimento) << c.cliente << " " << c.hoje.toString().toStdString();
    }
    // A limit day of 0 counts as not set, so a client who had a due date above now gets null.
    banco().Exec("update cliente set dia_limite_compra=0 where codigo=?", {SaleCatalogue::kClienteDia20});
    QString vencimento;
    VencimentoCompraCliente(QString::number(SaleCatalogue::kClienteDia20), vencimento);
    EXPECT_EQ(vencimento, "null");
}

TEST(AccountDueDate, MonthsAndTheirEnds)
{
    // Thirteen places let the month number be the index, January being 1.
    std::array<int, 13> dias{};
    PreencherDiasDosMeses(dias, 2028);
    EXPECT_EQ(dias[1], 31);
    EXPECT_EQ(dias[2], 29);
    EXPECT_EQ(dias[4], 30);
    EXPECT_EQ(dias[12], 31);
    // The same array is filled again, so February has to go back from 29 to 28.
    PreencherDiasDosMeses(dias, 2027);
    EXPECT_EQ(dias[2], 28);
    // Closing 31 in a leap February closes on the 29th.
    EXPECT_EQ(VencimentoPelosDias(31, 10, QDate(2028, 2, 29)), "'2028-03-10'");
    // A due day past the next month's end is its last day.
    EXPECT_EQ(VencimentoPelosDias(31, 31, QDate(2027, 1, 31)), "'2027-02-28'");
    // 2100 is divisible by 4 but has no February 29.
    EXPECT_EQ(VencimentoPelosDias(31, 31, QDate(2100, 2, 3)), "'2100-02-28'");
    // A due day of 0 means no due date, whatever the closing day is.
    EXPECT_EQ(VencimentoPelosDias(20, 0, QDate(2027, 1, 3)), "null");
}

TEST_P(ClientAccount, SaleOnAccountRecordsTheWholeSaleThroughTheConvenioForm)
{
    // The payment's venc is checked against this day: the payment line carries the date of the
    // sale, not the client's due day.
    ClockOverride clock(QDate(2026, 3, 2));
    // This number comes back in the payment's dup as NFCe-41.
    banco().Exec("update sistema set numero_nfce=41");
    state_.Venda_cliente.codigo = SaleCatalogue::kClienteLimite;
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 3));
    addPayment("DINHEIRO", 0, 99); // replaced
    EXPECT_TRUE(VenderNoConvenio());
    // The sale of 30,00 is well within the limit, so right 630, which releases an exceeded limit,
    // is not asked for.
    EXPECT_EQ(services_.calls, (QStringList{"CheckAccess 625", "RecordSale imprimir=1"}));
    const RowSet rs = dm().dblocal.Select("select forma,dup,venc,valor,liquido,valor_pgto_nfe,evento from vendanfce1");
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.rows[0].value(0).toString(), "CONVENIO");
    EXPECT_EQ(rs.rows[0].value(1).toString(), "NFCe-41");
    EXPECT_EQ(rs.rows[0].value(2).toDate(), QDate(2026, 3, 2));
    // Columns 3 to 5 are valor, liquido and valor_pgto_nfe; each holds the whole sale, 3 x 10,00,
    // and nothing of the 99,00 in cash.
    for (int i = 3; i <= 5; ++i)
        EXPECT_DOUBLE_EQ(rs.rows[0].value(i).toDouble(), 30);
    EXPECT_EQ(rs.rows[0].value(6).toInt(), 2);
    // When the recording fails, its answer becomes the result of the whole call.
    services_.recordAnswer = false;
    EXPECT_FALSE(VenderNoConvenio());
}

TEST_P(ClientAccount, SaleOnAccountFollowsTheFinishingRules)
{
    // A balance of 390,00 leaves 110,00 of the limit, so the 120,00 sold below forces the limit
    // question.
    debts400();
    state_.Venda_cliente.codigo = SaleCatalogue::kClienteLimite;
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 12)); // 120,00: 10,00 over the limit
    // A marker: as long as a refusal changes nothing, this cash line is still the payment found
    // after it.
    addPayment("DINHEIRO", 0, 99);
    struct Case {
        const char* name;
        QList<int> denied;
        bool release; // the answer to the limit question
        bool recorded;
        QStringList calls;
        QStringList texts;
    };
    // Each case gets one step further: right 625, the limit question, right 630, the recording.
    // The released case has to come last, because it replaces the cash line that the refusals are
    // checked against.
    const Case cases[] = {
        {"no right 625",
         {625},
         true,
         false,
         {"CheckAccess 625"},
         {"Usuário não autorizado a realizar venda para convênio !", "A venda não pode ser finalizada !"}},
        {"limit not released",
         {},
         false,
         false,
         {"CheckAccess 625"},
         {"O limite de credito do cliente será excedido. Deseja liberar ?!", "A venda não pode ser finalizada !"}},
        {"no right 630",
         {630},
         true,
         false,
         {"CheckAccess 625", "CheckAccess 630"},
         {"O limite de credito do cliente será excedido. Deseja liberar ?!", "A venda não pode ser finalizada !"}},
        {"released",
         {},
         true,
         true,
         {"CheckAccess 625", "CheckAccess 630", "RecordSale imprimir=1"},
         {"O limite de credito do cliente será excedido. Deseja liberar ?!"}},
    };
    for (const Case& c : cases) {
        services_.calls.clear();
        services_.deniedRights = c.denied;
        // Without a click the question is left unanswered, and that counts as a no.
        DialogResponderScope dialogs([&c](DialogRequest& r) {
            if (c.release && r.dialog)
                r.dialog->findChild<QPushButton*>("btok")->click();
        });
        EXPECT_EQ(VenderNoConvenio(), c.recorded) << c.name;
        EXPECT_EQ(services_.calls, c.calls) << c.name;
        QStringList texts;
        for (const auto& seen : dialogs.seen())
            texts << seen.texts.value(0);
        EXPECT_EQ(texts, c.texts) << c.name;
        if (!c.recorded) { // a refusal records nothing
            EXPECT_EQ(dm().dblocal.SelectValue("select forma from vendanfce1").toString(), "DINHEIRO") << c.name;
        }
    }
}

TEST_P(ClientAccount, SaleOnAccountNeedsTheConvenioForm)
{
    state_.Venda_cliente.codigo = SaleCatalogue::kClienteLimite;
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    // The updates add up. The first leaves the description alone, so the second still finds the
    // row and renames it, after which the form can no longer be found by name.
    const struct {
        const char* update;
        const char* text;
    } cases[] = {
        {"update formas set evento=0 where descricao='CONVENIO'",
         "O evento da forma de pagamento CONVENIO está incorreto !"},
        {"update formas set descricao='CONVENIOS' where descricao='CONVENIO'",
         "Não foi encontrada a forma de pagamento CONVENIO !"},
    };
    for (const auto& c : cases) {
        banco().Exec(QString::fromLatin1(c.update));
        DialogResponderScope dialogs;
        EXPECT_FALSE(VenderNoConvenio());
        ASSERT_EQ(dialogs.seen().size(), 1u);
        EXPECT_EQ(dialogs.seen()[0].texts.value(0), QString::fromUtf8(c.text));
    }
    // The form is looked up before any right is asked or payment written, so a bad setup leaves no
    // trace in the sale.
    EXPECT_TRUE(services_.calls.isEmpty());
    EXPECT_EQ(lineCount("vendanfce1"), 0);
}

TEST_P(ClientAccount, ATitleIsSettledByItsDocumentBarcode)
{
    // Same client and same amounts as the next title; only the settled flag and the barcode
    // differ, so settling the wrong one would show in the document.
    ficha(SaleCatalogue::kClienteLimite, 200, 20, 10, true, "5100000000017");
    ficha(SaleCatalogue::kClienteLimite, 200, 20, 10, QVariant(), "5100000000024");
    ReceberTituloPorDocumento("5100000000024");
    ASSERT_EQ(services_.settled.size(), 1u);
    ASSERT_EQ(services_.settled[0].size(), 1);
    const TituloReceber& t = services_.settled[0][0];
    // 200 less 10 % (20) less the 20 already credited leaves 160 to receive.
    EXPECT_DOUBLE_EQ(t.valor, 200 - 20 - 20);
    EXPECT_EQ(t.documento, "5100000000024");
    EXPECT_EQ(FromModelDate(t.data).date(), QDate(2026, 1, 5));
    EXPECT_EQ(FromModelDate(t.vencimento).date(), QDate(2026, 2, 10));
    EXPECT_GT(t.nro, 0);

    // Opened only now, so the two messages counted below come from the two failing calls alone.
    DialogResponderScope dialogs;
    ReceberTituloPorDocumento("5100000000017"); // settled already
    // The quotes must stay part of the text searched for: it matches no title and gives the same
    // message as a settled one.
    ReceberTituloPorDocumento("51' or '1'='1");
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[0].texts.value(0), "O título a receber não foi encontrado !");
    EXPECT_EQ(services_.settled.size(), 1u);
}

TEST_P(ClientAccount, PaymentFormDescriptionByCode)
{
    // Another screen left the forms filtered: the filter is cleared first.
    AbreTabela(tblforma(), "evento=0", QString());
    QString descricao = "x";
    // CONVENIO has an evento other than 0, so the filter left on the table would have hidden it.
    DescricaoFormaPagamento(QString::number(SaleCatalogue::kConvenio), descricao);
    EXPECT_EQ(descricao, "CONVENIO");
    // An unknown code and one that is not a number both empty the output, so the caller does not
    // go on with the name found before.
    DescricaoFormaPagamento("77", descricao);
    EXPECT_EQ(descricao, "");
    DescricaoFormaPagamento("abc", descricao);
    EXPECT_EQ(descricao, "");
}

QV_INSTANTIATE_BOTH_ENGINES(ClientAccount);

} // namespace
