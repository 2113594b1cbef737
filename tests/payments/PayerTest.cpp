// Payments and cancellations through the Payer Checkout agent: the bodies
// on the wire, the reading of its answers and the forms driven against a
// fake agent on 127.0.0.1.
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/ui/ModalDialogs.h"
#include "payments/InstalarPagamentos.h"
#include "payments/PagamentoPayer.h"
#include "payments/ProtocoloPayer.h"
#include "payments/ucancelatef.h"
#include "payments/utef.h"
#include "pos/NeighbourServices.h"
#include "pos/ServicosImpressao.h"
#include "tests/payments/PaymentFixture.h"
#include "tests/support/FakePayerAgent.h"
#include "tests/support/Fotografia.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Builds a request from bare codes, without a payment form name. A zero code or an empty document
// stands for a member that must not appear in the body.
TTEF_PAYER_Req pedido(double valor, int metodo, int tipo, int subtipo, const QString& documento)
{
    TTEF_PAYER_Req r;
    r.Requisicao_valor = valor;
    r.Requisicao_paymentMethod = metodo;
    r.Requisicao_paymentType = tipo;
    r.Requisicao_paymentMethodSubType = subtipo;
    r.Requisicao_documentNumber = documento;
    return r;
}

TEST(PayerBodies, KeepTheAgentsSpacing)
{
    struct Caso {
        const char* nome;
        TTEF_PAYER_Req req;
        const char* corpo;
    };
    const Caso casos[] = {
        {"codes and document", pedido(12.5, 1, 2, 1, "NFCe-123"),
         R"({ "command": "payment", "value": 12.5,"paymentMethod": "CARD","paymentType": "CREDIT",)"
         R"("paymentMethodSubType": "FULL_PAYMENT","documentNumber": "NFCe-123" })"},
        {"nothing but the amount", pedido(10, 0, 0, 0, ""), R"({ "command": "payment", "value": 10 })"},
        {"last codes of each table", pedido(0.1, 9, 4, 6, ""),
         R"({ "command": "payment", "value": 0.1,"paymentMethod": "CREDIARY","paymentType": "VOUCHER",)"
         R"("paymentMethodSubType": "RECURRENT" })"},
        {"codes outside the tables add nothing", pedido(1234.56, 10, 5, 7, ""),
         R"({ "command": "payment", "value": 1234.56 })"},
        {"a document with a quote stays one string", pedido(5, 0, 0, 0, "A\"B"),
         R"({ "command": "payment", "value": 5,"documentNumber": "A\"B" })"},
    };
    // The bodies are compared byte for byte, uneven spacing included, so building them with a
    // general JSON writer would break these cases. Codes 1/2/1 become CARD, CREDIT and
    // FULL_PAYMENT, while 10/5/7 lie past the tables and leave just the amount. Whole amounts
    // carry no decimals: 10, not 10.00.
    for (const Caso& c : casos)
        EXPECT_EQ(CorpoPagamentoPayer(c.req).toStdString(), c.corpo) << c.nome;
    EXPECT_EQ(CorpoLoginPayer("a@b.c", "pw").toStdString(), R"({"email": "a@b.c","password": "pw"})");
    EXPECT_EQ(CorpoLoginPayer("a@b.c", "p\"w\\").toStdString(), R"({"email": "a@b.c","password": "p\"w\\"})");
    // The command is spelled "cancellment" on the wire. The spelling belongs to the expected text
    // and must not be corrected on one side alone.
    EXPECT_EQ(CorpoCancelamentoPayer("PAY-7", "AUT9").toStdString(),
              R"({ "command": "cancellment", "idPayer": "PAY-7", "authorizerId": "AUT9", )"
              R"("operationType": "CANCELLATION" })");
}

TEST(PayerAnswers, StringsParsedValueAndRejectionRaw)
{
    // Two kinds of reading meet in one answer. Most members are parsed: escapes resolved, null
    // turned into an empty text, the number 3 into "3". value and rejectionInfo keep the raw text
    // after the colon, with its leading space and the trailing zero of 12.50.
    const TTEF_PAYER_Resp r = LerRespostaPayer(
        R"({"idPayer": "PAY-1", "statusTransaction": "APPROVED", "value": 12.50, "rejectionInfo": null,)"
        R"( "flag": "VISA \"GOLD\"", "acquirer": null, "installments": 3,)"
        R"( "reducedShopPaymentReceipt": "LOJA\nLINHA 2"})");
    EXPECT_EQ(r.idPayer, "PAY-1");
    EXPECT_EQ(r.statusTransaction, "APPROVED");
    EXPECT_EQ(r.value, " 12.50");
    EXPECT_EQ(r.valor_numerico, 12.5);
    EXPECT_EQ(r.rejectionInfo, " null");
    EXPECT_EQ(r.flag, "VISA \"GOLD\"");
    EXPECT_EQ(r.acquirer, "");
    EXPECT_EQ(r.installments, "3");
    EXPECT_EQ(r.reducedShopPaymentReceipt, "LOJA\nLINHA 2");
    // Without a space after the colon the raw text has none either, so code that looks for null
    // has to accept both " null" and "null". A null value gives no amount at all, which is
    // different from zero.
    const TTEF_PAYER_Resp nulo = LerRespostaPayer(R"({"rejectionInfo":null,"value":null})");
    EXPECT_EQ(nulo.rejectionInfo, "null");
    EXPECT_EQ(nulo.valor_numerico, std::nullopt);
    // A comma text: the raw reading stops at the comma, the amount does not.
    const TTEF_PAYER_Resp texto = LerRespostaPayer(R"({"value": "1.234,50"})");
    EXPECT_EQ(texto.value, " \"1.234");
    EXPECT_EQ(texto.valor_numerico, 1234.5);
    // Not JSON (a "\N" escape): read member by member, the escape kept as text.
    const TTEF_PAYER_Resp torto = LerRespostaPayer(R"({"statusTransaction": "APPROVED", "x": "A\NB")");
    EXPECT_EQ(torto.statusTransaction, "APPROVED");
}

TEST(PayerAnswers, ValueAsANumber)
{
    // With a comma present, the comma is the decimal mark and dots separate thousands: "1.234,50"
    // is 1234.5. Without one, the dot is the decimal mark. Outer spaces and quotes are ignored,
    // and null, empty or other text gives no value.
    const std::pair<const char*, std::optional<double>> casos[] = {
        {" 12.50", 12.5}, {"12.5", 12.5}, {" \"12,50\"", 12.5}, {"\"1.234,50\"", 1234.5}, {"10", 10},
        {" null", {}},    {"", {}},       {"\"abc\"", {}},
    };
    for (const auto& [texto, valor] : casos)
        EXPECT_EQ(ValorRespostaPayer(texto), valor) << texto;
}

TEST(PayerReceipts, EscapesAndBreaksEndLines)
{
    // The doubled backslashes put the two characters \n or \N into the text, next to real line
    // breaks. Each form ends a line, \r\n counts as one break, and a break at the very end adds no
    // empty line.
    EXPECT_EQ(LinhasComprovantePayer("A\\nB\\NC\nD\r\nE\\n"), (QStringList{"A", "B", "C", "D", "E"}));
    // An empty receipt gives no lines, not one empty line, so there is nothing to print.
    EXPECT_EQ(LinhasComprovantePayer(""), QStringList());
    EXPECT_EQ(LinhasComprovantePayer("SO UMA"), QStringList{"SO UMA"});
}

// The shop with a "PAYER" form (codes 1/2/1), the agent's account, a fake
// agent and a recording receipt printer.
class Payer : public qvtest::PaymentEngines {
protected:
    void SetUp() override
    {
        PaymentEngines::SetUp();
        // Without a database the rest of the set-up has nothing to write to. TearDown tests the
        // same condition, so the two must change together.
        if (!dbs_)
            return;
        // The three payment codes live in this row. The tests name just the form, and the codes in
        // the posted body are looked up from here.
        dm().dbdados.Exec("insert into formas (codigo,descricao,evento,forma_nfce,TEF_PAYER_paymentMethod,"
                          "TEF_PAYER_paymentType,TEF_PAYER_paymentMethodSubType) values (7,'PAYER',5,3,1,2,1)");
        setConfignf("PAYER_login", "a@b.c");
        // The password is stored protected, while the agent must receive it in plain form; the
        // login body checked below holds "pw".
        setConfignf("PAYER_Senha", SecretStore::protect("pw"));
        setPath("PAYER_Endereco", QString::fromStdString(agente_.base()));
        agente_.membros = {{"acquirer", "REDE"},
                           {"flag", "VISA"},
                           {"paymentType", "CREDIT"},
                           {"authorizerId", "AUT42"},
                           {"acquirerCNPJ", "01425787000104"},
                           {"reducedShopPaymentReceipt", "VIA LOJA\\nAPROVADO"},
                           {"reducedCustomerPaymentReceipt", "VIA CLIENTE\\nAPROVADO"}};
        // A copy of the print services is kept for TearDown. The replacement captures this
        // fixture, so leaving it installed would have later tests call into a destroyed object.
        impressao_ = servicosImpressao();
        servicosImpressao().ImprimirLinhas = [this](const QStringList& l, const QString&, const QString&) {
            impressos_.push_back(l);
        };
        // A visible cut mark lets the tests see that each printed copy ends with its own cut.
        servicosImpressao().TagGuilhotina = [](const QString&, const QString&) { return QString("<corte>"); };
    }
    void TearDown() override
    {
        // Restored only if SetUp got far enough to save the services; otherwise an empty set would
        // overwrite the real one.
        if (dbs_)
            servicosImpressao() = impressao_;
        PaymentEngines::TearDown();
    }

    // Answers the dialogs: the payment and cancellation forms are ticked
    // until they close (at most `ticks`), questions confirmed when listed.
    DialogResponder respostas(int ticks = 10)
    {
        // The responder outlives this call, so ticks is captured by value. The fixture is captured
        // by pointer and must live as long as the scope that uses the responder.
        return [this, ticks](DialogRequest& r) {
            if (auto* tef = qobject_cast<Tfrmtef*>(r.dialog.data())) {
                // Calling TimerTimer directly polls the agent without waiting for the real timer.
                // The loop ends when the form closes or stops its timer, and the limit covers
                // agents that never give a final state.
                for (int i = 0; i < ticks && tef->isVisible() && tef->Timer->isActive(); ++i)
                    tef->TimerTimer();
                // The form's own counter and the state of its retry button are read here, while
                // the form still exists, for checks made after the payment returns.
                ticados_ = tef->tempo;
                retentar_ = tef->bttentar->isVisible();
            } else if (auto* canc = qobject_cast<Tfrmcancelatef*>(r.dialog.data())) {
                // F2 starts the cancellation; the ticks that follow ask for its outcome.
                QTest::keyClick(canc, Qt::Key_F2);
                for (int i = 0; i < ticks && canc->isVisible() && canc->Timer->isActive(); ++i)
                    canc->TimerTimer();
            } else if (r.dialog) {
                avisos_ << r.texts.value(0);
                // Return accepts a question whose text is listed in confirmar_ and Escape turns
                // down the others, so a test that lists nothing declines the second copy.
                QTest::keyClick(r.dialog, confirmar_.contains(r.texts.value(0)) ? Qt::Key_Return : Qt::Key_Escape);
            }
        };
    }

    // Runs a whole payment and returns the filled output request. The responder is installed for
    // this call alone, so a test that wants to drive the form itself has to call
    // EfetuarPagamentoPayer directly.
    TTEF_PAYER_Req pagar(double valor, const QString& documento = "NFCe-123")
    {
        TTEF_PAYER_Req entrada;
        entrada.Forma_Pagamento = "PAYER";
        entrada.Requisicao_valor = valor;
        entrada.Requisicao_documentNumber = documento;
        TTEF_PAYER_Req saida;
        DialogResponderScope scope(respostas());
        EfetuarPagamentoPayer(entrada, saida);
        return saida;
    }

    // Counts the logged transactions. Refused, failed and stale payments must leave this number
    // unchanged.
    int linhasTef() { return dm().dbdados.Select("select count(*) from tef").rows.front().value(0).toInt(); }

    qvtest::FakePayerAgent agente_;
    ServicosImpressao impressao_;
    // One entry per printed copy, each holding its lines and the cut mark.
    std::vector<QStringList> impressos_;
    // Texts of the notices and questions in the order shown. They add up over several payments, so
    // tests clear the list between steps.
    QStringList avisos_;
    QStringList confirmar_;
    int ticados_ = 0;
    bool retentar_ = false;
};

TEST_P(Payer, PendingThenApprovedIsLoggedAndPrinted)
{
    setPath("perguntar_segunda_via_payer", true);
    confirmar_ << kPayerSegundaVia;
    // One state is answered per poll, so three PENDING and one APPROVED make the four ticks
    // checked below.
    agente_.estados = {"PENDING", "PENDING", "PENDING", "APPROVED"};
    const TTEF_PAYER_Req r = pagar(12.5);

    EXPECT_EQ(r.Retorno_TEF.statusTransaction, "APPROVED");
    EXPECT_TRUE(r.executado);
    EXPECT_EQ(r.Retorno_TEF.idPayer.toStdString(), agente_.idPayer());
    EXPECT_EQ(ticados_, 4);
    // A single body for four polls: the payment is posted once, and waiting for it must not post
    // it again, which would ask for a second charge.
    EXPECT_EQ(agente_.corpos("/Client/request"),
              std::vector<std::string>{
                  R"({ "command": "payment", "value": 12.5,"paymentMethod": "CARD","paymentType": "CREDIT",)"
                  R"("paymentMethodSubType": "FULL_PAYMENT","documentNumber": "NFCe-123" })"});
    EXPECT_EQ(agente_.corpos("/Client/login"), std::vector<std::string>{R"({"email": "a@b.c","password": "pw"})"});
    EXPECT_TRUE(state_.TEF_Payer_Login);
    for (const auto& req : agente_.requests()) {
        if (req.method == "POST") {
            EXPECT_EQ(req.header("Content-Type"), "application/json");
        }
    }

    const RowSet tef = dm().dbdados.Select(
        "select NSU,valor,Rede_Adquirente,Pagamento_Tipo,Pagamento_Cartao,Codigo_de_Autorizacao,Documento_numero,"
        "operacao,cnpj_adquirente,dh from tef");
    ASSERT_EQ(tef.rows.size(), 1u);
    const Row& t = tef.rows.front();
    // The agent's idPayer is stored as the NSU. The row also keeps the authorization code, and a
    // later cancellation needs both.
    EXPECT_EQ(t.value(0).toString(), r.Retorno_TEF.idPayer);
    EXPECT_DOUBLE_EQ(t.value(1).toDouble(), 12.5);
    EXPECT_EQ(t.value(2).toString(), "REDE");
    EXPECT_EQ(t.value(3).toString(), "CREDIT");
    EXPECT_EQ(t.value(4).toString(), "VISA");
    EXPECT_EQ(t.value(5).toString(), "AUT42");
    EXPECT_EQ(t.value(6).toString(), "NFCe-123");
    EXPECT_EQ(t.value(7).toInt(), 8);
    EXPECT_EQ(t.value(8).toString(), "01425787000104");
    EXPECT_EQ(t.value(9).toDateTime(), QDateTime(QDate(2026, 12, 14), QTime(10, 30)));

    EXPECT_EQ(avisos_, QStringList{kPayerSegundaVia});
    ASSERT_EQ(impressos_.size(), 2u);
    // The shop copy is printed first and needs no answer; the customer copy follows once the
    // question is confirmed.
    EXPECT_EQ(impressos_[0], (QStringList{"VIA LOJA", "APROVADO", "<corte>"}));
    EXPECT_EQ(impressos_[1], (QStringList{"VIA CLIENTE", "APROVADO", "<corte>"}));
}

TEST_P(Payer, SecondCopyDeclinedOrNotAsked)
{
    setPath("perguntar_segunda_via_payer", true);
    // confirmar_ is empty here, so the question is answered with Escape and just the shop copy
    // comes out.
    pagar(10);
    EXPECT_EQ(avisos_, QStringList{kPayerSegundaVia});
    EXPECT_EQ(impressos_.size(), 1u);

    // Switching the question off does not switch the second copy off: both copies are printed
    // unasked.
    setPath("perguntar_segunda_via_payer", false);
    avisos_.clear();
    impressos_.clear();
    pagar(10);
    EXPECT_TRUE(avisos_.isEmpty());
    EXPECT_EQ(impressos_.size(), 2u);
}

TEST_P(Payer, RefusalShowsItsReasonUnlessNull)
{
    // The reason is raw JSON placed in the agent's answer, and the notice shows it raw, quotes
    // included. That is why an empty string still raises a notice with two quotes, while null
    // raises none.
    const std::pair<std::string, QStringList> casos[] = {
        {"\"Saldo insuficiente\"", {"\"Saldo insuficiente\""}},
        {"null", {}},
        {"\"\"", {"\"\""}},
    };
    for (const auto& [motivo, avisos] : casos) {
        agente_.estados = {"PENDING", "DECLINED"};
        agente_.rejectionInfo = motivo;
        avisos_.clear();
        const TTEF_PAYER_Req r = pagar(10);
        EXPECT_EQ(r.Retorno_TEF.statusTransaction, "DECLINED") << motivo;
        EXPECT_EQ(avisos_, avisos) << motivo;
        // After a refusal the form offers the retry button, so the operator can try again from the
        // same form.
        EXPECT_TRUE(retentar_) << motivo;
    }
    EXPECT_EQ(linhasTef(), 0);
    EXPECT_TRUE(impressos_.empty());
}

TEST_P(Payer, CancelledDuringAPaymentIsARefusal)
{
    // The same state means success in a cancellation, as the Cancellation test shows; in a payment
    // it ends the attempt with nothing logged.
    agente_.estados = {"CANCELLED"};
    EXPECT_EQ(pagar(10).Retorno_TEF.statusTransaction, "CANCELLED");
    EXPECT_EQ(linhasTef(), 0);
}

TEST_P(Payer, StaleApprovalKeepsPolling)
{
    // The agent still holds the approval of an earlier sale, for the same amount, when the new
    // payment starts. Taking it would close the sale without a charge, so the form has to tell it
    // from the new answer.
    agente_.inicial = R"({"idPayer": "PAY-OLD", "statusTransaction": "APPROVED", "value": 10})";
    agente_.estados = {"STALE", "STALE", "APPROVED"};
    const TTEF_PAYER_Req r = pagar(10);
    EXPECT_EQ(r.Retorno_TEF.statusTransaction, "APPROVED");
    EXPECT_EQ(r.Retorno_TEF.idPayer.toStdString(), agente_.idPayer());
    // Two stale answers are skipped and the third is taken. The amount alone could not decide
    // this, since it is 10 in both.
    EXPECT_EQ(ticados_, 3);
    EXPECT_EQ(linhasTef(), 1);

    // Only stale answers: never approved, nothing logged or printed.
    impressos_.clear();
    // Now the old approval carries the idPayer the fake agent reports for its own payments, and it
    // is still not taken. The responder gives up after its ten ticks.
    agente_.inicial = R"({"idPayer": ")" + agente_.idPayer() + R"(", "statusTransaction": "APPROVED", "value": 10})";
    agente_.estados = {"STALE"};
    const TTEF_PAYER_Req velho = pagar(10);
    EXPECT_NE(velho.Retorno_TEF.statusTransaction, "APPROVED");
    // The one row comes from the first half of the test; the stale payment adds none.
    EXPECT_EQ(linhasTef(), 1);
    EXPECT_TRUE(impressos_.empty());
}

TEST_P(Payer, ApprovalOfAnotherDocumentOrAmountIsNotTaken)
{
    // The agent answers an approval that does not echo this request.
    agente_.ecoarDocumentoEValor = false;
    agente_.membros.push_back({"documentNumber", "NFCe-999"});
    agente_.estados = {"APPROVED"};
    EXPECT_NE(pagar(10).Retorno_TEF.statusTransaction, "APPROVED");
    // The foreign document number is removed before the amount is added, so the second refusal
    // rests on 99,00 against the 10 requested and not on the document.
    agente_.membros.pop_back();
    agente_.membros.push_back({"value", "99,00"});
    EXPECT_NE(pagar(10).Retorno_TEF.statusTransaction, "APPROVED");
    EXPECT_EQ(linhasTef(), 0);
}

TEST_P(Payer, AgentDownOnPosting)
{
    // The agent answers the post with HTTP 500 here and drops the connection further down. Both
    // must end alike: not executed, one notice and no logged row.
    agente_.falhar("POST /Client/request", qvtest::FakePayerAgent::erro500());
    TTEF_PAYER_Req r = pagar(10);
    EXPECT_FALSE(r.executado);
    EXPECT_EQ(r.Resposta, kPayerSemConexao);
    EXPECT_EQ(avisos_, QStringList{kPayerSemConexao});

    avisos_.clear();
    agente_.derrubar("POST /Client/request");
    r = pagar(10);
    EXPECT_FALSE(r.executado);
    EXPECT_EQ(avisos_, QStringList{kPayerSemConexao});
    EXPECT_EQ(linhasTef(), 0);
}

TEST_P(Payer, FailedStateQueriesAreRetried)
{
    agente_.estados = {"PENDING", "APPROVED"};
    // The query before the post is too slow, the first poll gets HTTP 500,
    // the second a dropped connection: both ignored, the form keeps polling.
    agente_.falhar("GET /Client/response", qvtest::FakePayerAgent::lenta(9000));
    agente_.falhar("GET /Client/response", qvtest::FakePayerAgent::erro500());
    TTEF_PAYER_Req entrada;
    entrada.Forma_Pagamento = "PAYER";
    entrada.Requisicao_valor = 10;
    // This test needs its own responder because the connection has to go down and come back
    // between two particular ticks.
    DialogResponderScope scope([this](DialogRequest& r) {
        auto* tef = qobject_cast<Tfrmtef*>(r.dialog.data());
        ASSERT_NE(tef, nullptr);
        tef->TimerTimer();
        agente_.derrubar("GET /Client/response");
        tef->TimerTimer();
        agente_.derrubar("GET /Client/response", false);
        // After two failed polls the timer still runs and no state has been stored. A lost query
        // says nothing about the payment, which may still be approved at the agent.
        EXPECT_TRUE(tef->Timer->isActive());
        EXPECT_TRUE(tef->pagamento_TEF.Retorno_TEF.statusTransaction.isEmpty());
        // The agent's states start only now, since the failed polls used none of them: the third
        // tick reads PENDING and the fourth reads APPROVED, which closes the form.
        tef->TimerTimer();
        EXPECT_EQ(tef->pagamento_TEF.Retorno_TEF.statusTransaction, "PENDING");
        tef->TimerTimer();
        EXPECT_FALSE(tef->isVisible());
    });
    TTEF_PAYER_Req saida;
    EfetuarPagamentoPayer(entrada, saida);
    EXPECT_EQ(saida.Retorno_TEF.statusTransaction, "APPROVED");
}

TEST_P(Payer, Login)
{
    // With the flag set, LoginPayer returns true without contacting the agent, as the empty list
    // of login bodies proves.
    state_.TEF_Payer_Login = true;
    EXPECT_TRUE(LoginPayer());
    EXPECT_TRUE(agente_.corpos("/Client/login").empty()) << "already logged in";
    state_.TEF_Payer_Login = false;

    // LoginPayer does not set the flag itself. If it did, the next call would return true at once
    // and the mismatch below would go unnoticed; a payment is what leaves the flag set.
    EXPECT_TRUE(LoginPayer());
    // An answer that names another e-mail than the configured account counts as a failed login,
    // even though the request itself succeeded.
    agente_.emailResposta = "outro@b.c";
    EXPECT_FALSE(LoginPayer());
    agente_.emailResposta.clear();

    // A password with a quote still logs in.
    agente_.senha = "p\"w";
    setConfignf("PAYER_Senha", SecretStore::protect("p\"w"));
    EXPECT_TRUE(LoginPayer());

    DialogResponderScope scope(respostas());
    agente_.derrubar("POST /Client/login");
    EXPECT_FALSE(LoginPayer());
    EXPECT_EQ(avisos_, QStringList{kPayerSemLogin});
    // Goes through the login bodies recorded in this test and checks that none contains the marker
    // of the protected password.
    for (const std::string& corpo : agente_.corpos("/Client/login"))
        EXPECT_EQ(corpo.find("qvenc"), std::string::npos) << "the stored form never travels";
}

TEST_P(Payer, LoginWithTheAgentDownDoesNotStopThePayment)
{
    agente_.falhar("POST /Client/login", qvtest::FakePayerAgent::erro500());
    const TTEF_PAYER_Req r = pagar(10);
    // A failed login gives one notice and leaves the flag unset, but the payment is still posted
    // and can be approved.
    EXPECT_EQ(avisos_, QStringList{kPayerSemLogin});
    EXPECT_FALSE(state_.TEF_Payer_Login);
    EXPECT_EQ(r.Retorno_TEF.statusTransaction, "APPROVED");
}

TEST_P(Payer, Cancellation)
{
    agente_.estados = {"PENDING", "CANCELLED"};
    {
        DialogResponderScope scope(respostas());
        EXPECT_TRUE(CancelarPagamentoPayer("PAY-7", "AUT9", "PAYER", "10,00", "14/12/2026", "10:30:00"));
    }
    // The last request is checked, and it must carry both the idPayer and the authorization code
    // of the payment being cancelled.
    EXPECT_EQ(agente_.corpos("/Client/request").back(),
              R"({ "command": "cancellment", "idPayer": "PAY-7", "authorizerId": "AUT9", )"
              R"("operationType": "CANCELLATION" })");
    ASSERT_EQ(impressos_.size(), 2u);
    EXPECT_EQ(impressos_[0].first(), "VIA LOJA");
    EXPECT_EQ(impressos_[1].first(), "VIA CLIENTE");

    impressos_.clear();
    // CANCELLED is the one state tried here that makes a cancellation succeed. APPROVED ends it as
    // a failure, although the same word means success in a payment, and no receipt is printed.
    for (const char* estado : {"APPROVED", "DECLINED", "null"}) {
        agente_.estados = {"PENDING", estado};
        DialogResponderScope scope(respostas());
        EXPECT_FALSE(CancelarPagamentoPayer("PAY-7", "AUT9", "PAYER", "10,00", "14/12/2026", "10:30:00")) << estado;
    }
    EXPECT_TRUE(impressos_.empty());

    agente_.falhar("POST /Client/request", qvtest::FakePayerAgent::erro500());
    avisos_.clear();
    DialogResponderScope scope(respostas());
    EXPECT_FALSE(CancelarPagamentoPayer("PAY-7", "AUT9", "PAYER", "10,00", "14/12/2026", "10:30:00"));
    EXPECT_EQ(avisos_, QStringList{kPayerSemConexao});
}

TEST_P(Payer, CancellationLeftWhilePending)
{
    // The agent stays on PENDING, so the cancellation can end only by the operator leaving the
    // form. The status text counts the polls, 1 after one tick, and Escape makes the call return
    // false.
    agente_.estados = {"PENDING"};
    DialogResponderScope scope([](DialogRequest& r) {
        auto* canc = qobject_cast<Tfrmcancelatef*>(r.dialog.data());
        ASSERT_NE(canc, nullptr);
        EXPECT_EQ(canc->edtvalor->text(), "10,00");
        QTest::keyClick(canc, Qt::Key_F2);
        canc->TimerTimer();
        EXPECT_EQ(canc->pnstatus->text(), "Processando - Aguarde... -> 1");
        QTest::keyClick(canc, Qt::Key_Escape);
    });
    EXPECT_FALSE(CancelarPagamentoPayer("PAY-7", "AUT9", "PAYER", "10,00", "14/12/2026", "10:30:00"));
}

TEST_P(Payer, InstalledServicesChargeAndCancelThroughTheAgent)
{
    // Replaces the fixture's payment services with the real ones, so the calls below go through
    // the same entry points as the sale. The last line of the test puts the fixture's services
    // back.
    InstalarPagamentos();
    TTEF_PAYER_Req req;
    req.Forma_Pagamento = "PAYER";
    req.Requisicao_valor = 25;
    {
        DialogResponderScope scope(respostas());
        const TTEF_PAYER_Req r = paymentServices().ChargePayer(req);
        EXPECT_EQ(r.Retorno_TEF.statusTransaction, "APPROVED");
        EXPECT_EQ(r.Retorno_TEF.valor_numerico, 25);
    }
    agente_.estados = {"CANCELLED"};
    // Stays empty if the cancellation form never opens, so the check below fails instead of
    // comparing with a blank text.
    std::optional<QString> valorMostrado;
    DialogResponderScope scope([&](DialogRequest& r) {
        if (auto* canc = qobject_cast<Tfrmcancelatef*>(r.dialog.data())) {
            valorMostrado = canc->edtvalor->text();
            // Return starts the cancellation just as F2 does. The agent answers CANCELLED at once,
            // so one tick is enough.
            QTest::keyClick(canc, Qt::Key_Return);
            canc->TimerTimer();
        }
    });
    // This entry point takes the amount as a number and the form shows it as 1.234,50, whereas
    // CancelarPagamentoPayer is given the text already formatted.
    EXPECT_TRUE(paymentServices().CancelPayer("PAY-9", "AUT9", "PAYER", 1234.5, "14/12/2026", "10:30:00"));
    EXPECT_EQ(valorMostrado, "1.234,50");
    InstalarServicosDePagamento(&services_);
}

// QV_SCREENSHOTS=<folder>: the payment form waiting for the agent.
TEST_P(Payer, Screenshot)
{
    // Runs on request and on SQLite alone, so the second engine does not write the same picture
    // again.
    if (qEnvironmentVariableIsEmpty("QV_SCREENSHOTS") || GetParam() != SqlEngine::SQLite)
        GTEST_SKIP() << "QV_SCREENSHOTS=<folder> writes the picture";
    agente_.estados = {"PENDING"};
    TTEF_PAYER_Req entrada;
    entrada.Forma_Pagamento = "PAYER";
    entrada.Requisicao_valor = 1234.5;
    DialogResponderScope scope([](DialogRequest& r) {
        auto* tef = qobject_cast<Tfrmtef*>(r.dialog.data());
        if (!tef)
            return;
        // The agent stays on PENDING, so seven ticks bring the form to a steady waiting state
        // without closing it.
        for (int i = 0; i < 7; ++i)
            tef->TimerTimer();
        tef->resize(1366, 768);
        // The window must be exposed before it is saved, or the picture could be taken before the
        // form has been painted at its new size.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tef));
        EXPECT_EQ(tef->pnmensagem->text(), kPayerAguardando);
        qvtest::SalvarTela(*tef, "payer-aguardando.png");
    });
    TTEF_PAYER_Req saida;
    EfetuarPagamentoPayer(entrada, saida);
}

QV_INSTANTIATE_BOTH_ENGINES(Payer);

} // namespace
