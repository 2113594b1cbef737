// The steps around the recording of a sale, the finishing routes and the
// production schedule, on both engines.
#include "core/Clock.h"
#include "core/TextRoutines.h"
#include "core/ui/ModalDialogs.h"
#include "pos/EtapasProducao.h"
#include "pos/FinalizacaoVenda.h"
#include "pos/GravacaoVenda.h"
#include "pos/PosVenda.h"
#include "pos/SaleTables.h"
#include "tests/pos/RecordingFixture.h"

#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;
using qvtest::texts;

// Runs on both database engines through the instantiation at the end, and adds printing stubs
// whose effect can be read in plain text. Expanded print comes out between an opening and a
// closing e mark, so a test tells it from normal print by comparing strings.
class AfterSale : public qvtest::RecordingEngines {
protected:
    void SetUp() override
    {
        RecordingEngines::SetUp();
        // With no databases from the base fixture there is nothing left to prepare, so the
        // printing stubs are left out as well.
        if (!dbs_)
            return;
        servicosImpressao().TagAtivaExpandido = [](const QString&, const QString&) { return QStringLiteral("<e>"); };
        servicosImpressao().TagDesativaExpandido = [](const QString&, const QString&) {
            return QStringLiteral("</e>");
        };
        // The expected headings are built with Centraliza(..., 20), so this width and the 20 in
        // the tests have to change together.
        servicosImpressao().LarguraImpressoraExpandida = [](const QString&, const QString&) { return 20; };
    }
};

// Sells three products, gives two of them one printer and the third another, then records the
// sale. There must be a cupom10 row for each line but a ticket for each printer, so three rows
// share two ticket numbers and two tickets print.
TEST_P(AfterSale, EachProductionPrinterGetsItsTicketAndItsTicketPrints)
{
    // The counter starts from a known value, but the checks compare ticket numbers only with one
    // another, so they do not depend on how it advances from 40.
    dm().dbdados.Exec("update sistema set TICKET_Seq_Numero=40");
    dm().dbdados.Exec("insert into impressoras (codigo,descricao) values (2,'COZINHA')");
    dm().dbdados.Exec("insert into impressoras (codigo,descricao) values (5,'BAR')");
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    ASSERT_TRUE(sellProduct(SaleCatalogue::kPizza));
    ASSERT_TRUE(sellProduct(SaleCatalogue::kQueijo));
    // The two conditions exclude each other, so neither update undoes the other: product 3 goes to
    // printer 5 (BAR) and the other two lines to printer 2 (COZINHA).
    dm().dblocal.Exec("update vendanfce set impressora=2 where codigo<>3");
    dm().dblocal.Exec("update vendanfce set impressora=5 where codigo=3");
    addPayment("DINHEIRO", 0, 40);
    setPath("Imprimir_Ticket_Retirada", true);
    setPath("TICKET_Tipo_Emissao", 1);
    setPath("NFCE_Fiscal_NaoFiscal", 0);
    DialogResponderScope dialogs;

    ASSERT_TRUE(GravarVenda(false));

    // The rows are compared by position, so the order by item is needed: rows 0 and 1 belong to
    // the kitchen and must share a number, and row 2 belongs to the bar and must have its own.
    const RowSet tickets =
        dm().dbdados.Select("select impressora,numero_ticket,item from cupom10 where numero=1532 order by item");
    ASSERT_EQ(tickets.rows.size(), 3u);
    EXPECT_EQ(tickets.rows[0].value(1), tickets.rows[1].value(1));
    EXPECT_NE(tickets.rows[0].value(1), tickets.rows[2].value(1));
    // The item key is the sale number followed by the line: 1532 and 3 give 15323.
    EXPECT_EQ(tickets.rows[2].value(2).toLongLong(), 15323);
    ASSERT_EQ(printed.size(), 2);
    QStringList setores;
    for (const QStringList& t : printed) {
        EXPECT_EQ(t.value(0), "<e>" + Centraliza("TICKET RETIRADA", 20) + "</e>") << t.join("|").toStdString();
        setores << t.value(1).trimmed();
    }
    // Sorting makes the check independent of which printer's ticket came out first; BAR sorts
    // before COZINHA.
    setores.sort();
    EXPECT_EQ(setores,
              (QStringList{"<e>" + Centraliza("BAR", 20) + "</e>", "<e>" + Centraliza("COZINHA", 20) + "</e>"}));
}

// Two sales are written straight into cupom, one with more than three figures and one with fewer,
// so 1532 is cut to 532 and 7 is padded to 007. Only sale 7 has a cupom5 row, which is what adds
// the line with the order of the day.
TEST_P(AfterSale, TheSaleTicketPrintsTheLastThreeFiguresOfTheNumber)
{
    dm().dbdados.Exec("insert into cupom (numero,data,hora,tipo_de_venda) values (1532,'2026-03-05','14:07:31',0)");
    dm().dbdados.Exec("insert into cupom (numero,data,hora,tipo_de_venda) values (7,'2026-03-05','14:07:31',0)");
    dm().dbdados.Exec("insert into cupom5 (numero,ordem_no_turno,data) values (7,12,'2026-03-05')");
    setPath("Imprimir_Ticket_Retirada", true);
    ImprimirTicketsVenda(1532);
    ImprimirTicketsVenda(7);
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0].value(2), "Nro..........: <e>532</e>");
    EXPECT_EQ(printed[0].value(3), "Emitido em...: 05/03/2026        Hora.:14:07:31");
    EXPECT_EQ(printed[0].value(4), "Operador.....:3 MARIA");
    EXPECT_EQ(printed[0].size(), 5);
    EXPECT_EQ(printed[1].value(2), "Nro..........: <e>007</e>");
    EXPECT_EQ(printed[1].value(5), "Ordem do dia.: <e>012</e>");

    // Movement types above 4 print no ticket.
    dm().dbdados.Exec("update cupom set tipo_de_venda=5 where numero=7");
    // The count must stay at the two tickets printed above, so this call has to return without
    // printing.
    ImprimirTicketsVenda(7);
    EXPECT_EQ(printed.size(), 2);
}

// Three tabs are paid in one sale. Tab 30 has its single item in the sale, so it closes and frees
// table 12. Tab 31 still has an item outside the sale, so it and table 13 stay as they were. Tab
// 32 has no table but a card, which must be closed with it.
TEST_P(AfterSale, PaidTabsCloseAndFreeTheirTables)
{
    Database& b = dm().dbdados;
    b.Exec("insert into locais (local_mesa,status) values (12,1)");
    b.Exec("insert into locais (local_mesa,status) values (13,1)");
    b.Exec("insert into pre (numero,status,tipo_movimento,id1,id3) values (30,true,2,'30','12')");
    b.Exec("insert into pre (numero,status,tipo_movimento,id1,id3) values (31,true,2,'31','13')");
    // No table is given here; X8 in id_pre is the value that leads to card 8, which the last check
    // expects to be closed.
    b.Exec("insert into pre (numero,status,tipo_movimento,id1,id_pre) values (32,true,1,'5710000000012','X8')");
    b.Exec("insert into cartao_prevenda (numero,aberto) values (8,true)");
    b.Exec("insert into pre1 (item,numero,codigo,Status_item) values (301,30,1,2)");
    b.Exec("insert into pre1 (item,numero,codigo,Status_item) values (311,31,1,2)");
    // Tab 31 has this second item with Status_item 0 beside the paid one with 2; it is the
    // difference from tab 30 that must keep the tab open.
    b.Exec("insert into pre1 (item,numero,codigo,Status_item) values (312,31,1,0)");
    b.Exec("insert into pre1 (item,numero,codigo,Status_item) values (321,32,1,2)");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    // FecharComandasPagas takes no argument, so the paid tabs have to be found from these columns
    // of the current sale lines. Each of the three lines is tied to a different tab.
    dm().dblocal.Exec("update vendanfce set PRE_Numero=30,PRE_ID1='30',PRE_ID3='12' where item_na_venda=1");
    dm().dblocal.Exec("update vendanfce set PRE_Numero=31,PRE_ID1='31',PRE_ID3='13' where item_na_venda=2");
    dm().dblocal.Exec("update vendanfce set PRE_Numero=32,PRE_ID1='5710000000012' where item_na_venda=3");

    FecharComandasPagas();

    EXPECT_EQ(count("pre", "numero=30 and status=false"), 1);
    EXPECT_EQ(count("locais", "local_mesa=12 and status=0"), 1);
    EXPECT_EQ(count("pre", "numero=31 and status=true"), 1);
    EXPECT_EQ(count("locais", "local_mesa=13 and status=1"), 1);
    EXPECT_EQ(count("pre", "numero=32 and status=false"), 1);
    EXPECT_EQ(count("cartao_prevenda", "numero=8 and aberto=false"), 1);
}

// The clock is fixed at 10 March 2026 so that the ages of the notes do not depend on the day of
// the run. The label is checked with no note waiting, with two, and with one.
TEST_P(AfterSale, TheContingencyLabelCountsEveryWaitingNoteSinceTheOldest)
{
    ClockOverride clock(QDate(2026, 3, 10));
    VerificarContingenciasPendentes();
    // The check is that the label has no entry at all, which is stricter than being hidden: with
    // nothing waiting the routine leaves it alone.
    EXPECT_FALSE(view_.visible.contains("lb_contingencias"));
    // Waiting notes of 40 days and of yesterday; a sent one and a voided one
    // are not counted.
    dm().dbdados.Exec("insert into nfce (numero,nfce_data_emissao,NFCE_Emitida_em_Contingencia) values "
                      "(1,'2026-01-29',true)");
    dm().dbdados.Exec("insert into nfce (numero,nfce_data_emissao,NFCE_Emitida_em_Contingencia) values "
                      "(2,'2026-03-09',true)");
    // This note and the voided one are dated 2 and 3 January, before the waiting ones, so counting
    // either would spoil both the number and the oldest date, 29/01/2026, in the label.
    dm().dbdados.Exec("insert into nfce (numero,nfce_data_emissao,NFCE_Emitida_em_Contingencia,NFCe_Transmitida) "
                      "values (3,'2026-01-02',true,true)");
    dm().dbdados.Exec("insert into nfce (numero,nfce_data_emissao,NFCE_Emitida_em_Contingencia,"
                      "NFCE_Numero_Inutilizado) values (4,'2026-01-03',true,true)");
    VerificarContingenciasPendentes();
    EXPECT_TRUE(view_.visible.value("lb_contingencias"));
    EXPECT_EQ(view_.text("lb_contingencias"),
              QString::fromUtf8("2 NFC-es em contingência desde 29/01/2026 - Clique aqui para resolver"));
    // Removing the newer note keeps the date and brings the count to 1, where the text must change
    // from the plural to the singular.
    dm().dbdados.Exec("delete from nfce where numero=2");
    VerificarContingenciasPendentes();
    EXPECT_EQ(view_.text("lb_contingencias"),
              QString::fromUtf8("1 NFC-e em contingência desde 29/01/2026 - Clique aqui para resolver"));
}

// Finishes the same sale once for each movement type and compares the whole list of recorded
// calls, order included. None of these routes records a sale: each returns false and leaves the
// line in place, which also lets the next case use it.
TEST_P(AfterSale, FinishingRoutesByMovementType)
{
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    struct Case {
        int tipo;
        QStringList calls;
    };
    // An empty list means that the type reaches no recorded service, as with 8 and 10. Type 9
    // stops after asking for access 50.
    const std::vector<Case> cases = {
        {5, {"GerarOrcamento"}},
        {7, {"IdentificarComanda", "GravarComanda 12", "LimparComandaCarregada"}},
        {8, {}},
        {10, {}},
        {11, {"GravarPedido"}},
        {9, {"CheckAccess 50"}},
    };
    for (const Case& c : cases) {
        // The list is compared whole, so calls left from the previous type would make this one
        // fail.
        recorded.calls.clear();
        state_.Terminal_Tipo_de_Movimento = c.tipo;
        DialogResponderScope dialogs;
        EXPECT_FALSE(FinalizarVenda(true)) << c.tipo;
        EXPECT_EQ(recorded.calls, c.calls) << c.tipo;
        EXPECT_EQ(lineCount(), 1) << c.tipo;
    }
}

// The payment screen answers with an account payment (CONVENIO) while no client was chosen for the
// sale. The finishing must stop after the payment screen and before the recording.
TEST_P(AfterSale, AnAccountLineNeedsAClient)
{
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    recorded.paymentScreen = [](const TPagamento& e) {
        TPagamento r = e;
        r.ok = true;
        r.pagamentos = {pgto("CONVENIO", 2, 10)};
        return r;
    };
    DialogResponderScope dialogs;
    EXPECT_FALSE(FinalizarVenda(true));
    EXPECT_EQ(texts(dialogs).last(), "A venda não pode ser finalizada !");
    EXPECT_FALSE(recorded.calls.contains("RecordSale imprimir=1"));
    // The payment line is still in the local table although the sale was refused, while cupom has
    // received nothing.
    EXPECT_EQ(lineCount("vendanfce1"), 1);
    EXPECT_EQ(count("cupom"), 0);
}

// The flag sistema_executando guards the button. With it set, the call shows a message and does
// nothing else; with it clear, the whole finishing runs and the flag is clear again at the end.
TEST_P(AfterSale, TheButtonRefusesASecondFinishingWhileOneRuns)
{
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    state_.sistema_executando = true;
    DialogResponderScope dialogs;
    FinalizarPeloBotao();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].texts.value(0), "Tenha paciência. O sistema já está executando sua requisição !");
    EXPECT_TRUE(recorded.calls.isEmpty());
    // The refused call must leave the flag set, because it belongs to the finishing still running;
    // clearing it here would let a third press through.
    EXPECT_TRUE(state_.sistema_executando);

    state_.sistema_executando = false;
    setConfignf("vl_max_venda", 1000);
    recorded.paymentScreen = [](const TPagamento& e) {
        TPagamento r = e;
        r.ok = true;
        r.pagamentos = {pgto("DINHEIRO", 0, 10)};
        return r;
    };
    FinalizarPeloBotao();
    // The order counts: payment comes before recording, and the loaded tab, pre-sale and order are
    // let go only after the sale is recorded. The check for pending contingencies comes last.
    EXPECT_EQ(recorded.calls, (QStringList{"FinishSale imprimir=1", "ShowPaymentScreen", "RecordSale imprimir=1",
                                           "LimparComandaCarregada", "LimparPreVendaCarregada", "LimparPedidoCarregado",
                                           "CheckPendingContingencies"}));
    EXPECT_FALSE(state_.sistema_executando);
    EXPECT_EQ(count("cupom"), 1);
}

// Four production stages are fitted between the sale at 12:00 and the promise at 13:30. Stages 1
// and 4 take a fixed 10 and 20 minutes, and stages 2 and 3 share what is left in halves.
TEST_P(AfterSale, StagesAreSpreadFromTheSaleToThePromise)
{
    Database& b = dm().dbdados;
    b.Exec(
        "insert into statuspd (codigo,ordem,usar_no_painel,tempo_fixo,tempo_proporcional) values (1,'01',true,10,0)");
    b.Exec(
        "insert into statuspd (codigo,ordem,usar_no_painel,tempo_fixo,tempo_proporcional) values (2,'02',false,0,50)");
    b.Exec(
        "insert into statuspd (codigo,ordem,usar_no_painel,tempo_fixo,tempo_proporcional) values (3,'03',false,0,50)");
    b.Exec(
        "insert into statuspd (codigo,ordem,usar_no_painel,tempo_fixo,tempo_proporcional) values (4,'04',false,20,0)");
    // Both ends of the schedule must be known to the minute, so the clock is fixed before the sale
    // is made.
    ClockOverride clock(QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
    state_.Venda_cliente.codigo = SaleCatalogue::kClienteLimite;
    state_.Terminal_Tipo_de_Movimento = 3;
    state_.Terminal_DtHr_Entrega = ToModelDate(QDateTime(QDate(2026, 3, 5), QTime(13, 30)));
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    addPayment("DINHEIRO", 0, 10);
    DialogResponderScope dialogs;

    ASSERT_TRUE(GravarVenda(false));

    // Besides the schedule, the recording must enter the sale in its first stage.
    EXPECT_EQ(count("cupom8", "numero=1532 and etapa=1"), 1);
    // 90 minutes, 30 of them fixed: each proportional stage gets 30.
    const RowSet etapas =
        b.Select("select codigo_status,hora_programada from cupom7 where numero=1532 order by codigo_status");
    ASSERT_EQ(etapas.rows.size(), 4u);
    // These are the starting times: 12:00 plus 10 is 12:10, plus 30 is 12:40, plus 30 is 13:10,
    // and the last 20 minutes end at the promised 13:30.
    const QStringList esperado{"12:00:00", "12:10:00", "12:40:00", "13:10:00"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(etapas.rows[i].value(1).toTime().toString("hh:mm:ss"), esperado[i]) << i;
}

// The first attempt records sale 1532, fails to issue the note and has to undo the recording, yet
// keep the card payment, which was really charged. The second attempt must succeed without
// charging the card again.
TEST_P(AfterSale, CtrlNIssuesTheNoteAtOnceOrPutsTheSaleBack)
{
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 2));
    ASSERT_TRUE(sellProduct(SaleCatalogue::kCesta));
    recorded.paymentScreen = [](const TPagamento& e) {
        TPagamento r = e;
        r.ok = true;
        r.pagamentos = {pgto("CARTAO", 7, 30), pgto("DINHEIRO", 0, 26)};
        return r;
    };
    // Any answer other than the 0 used below would do as a failure only if the code treats it so;
    // the checks show that 4 makes the sale be put back.
    recorded.nfceAnswer = 4;
    DialogResponderScope dialogs;

    FinalizarEEmitirNFCe();

    EXPECT_TRUE(recorded.calls.contains("EmitirNFCe numero=0 venda=1532"));
    EXPECT_EQ(count("cupom"), 0);
    EXPECT_EQ(lineCount(), 2);
    EXPECT_EQ(lineCount("vendanfce3"), 2);
    // The cash line is gone and the card line stays with its NSU, PG1, so one row is left of the
    // two payments.
    const RowSet pagos = dm().dblocal.Select("select forma,NSU from vendanfce1");
    ASSERT_EQ(pagos.rows.size(), 1u);
    EXPECT_EQ(pagos.rows[0].value(1).toString(), "PG1");

    // The next attempt charges only the cash and clears the sale.
    recorded.nfceAnswer = 0;
    recorded.paymentScreen = [](const TPagamento& e) {
        TPagamento r = e;
        r.ok = true;
        r.pagamentos = e.pagamentos; // the card comes back paid
        r.pagamentos.append(pgto("DINHEIRO", 0, 26));
        return r;
    };
    FinalizarEEmitirNFCe();
    // The card was charged once over both attempts. The new sale is 1533, not 1532, and carries
    // the NSU obtained in the first attempt.
    EXPECT_EQ(recorded.payGoCount, 1);
    EXPECT_EQ(count("cupom", "numero=1533"), 1);
    EXPECT_EQ(count("cupom2", "numero=1533 and NSU='PG1'"), 1);
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(lineCount("vendanfce1"), 0);
}

// A fiscal terminal without the shop's certificate says what is missing and
// where it is set before the payment screen, so no sale is recorded only to
// be undone; a card form whose agent the terminal lacks (the first start's
// "OUTRAS" goes through the Payer Checkout) fails with one message before
// any charge.
TEST_P(AfterSale, NothingIsPaidOrRecordedWithoutTheCertificateOrTheCardAgent)
{
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 2));
    int telas = 0;
    // The counter is what proves whether the payment screen was opened, since the function
    // installed here replaces the recorded answer.
    recorded.paymentScreen = [&telas](const TPagamento& e) {
        ++telas;
        TPagamento r = e;
        r.ok = true;
        r.pagamentos = {pgto("OUTRAS", 5, 20)};
        return r;
    };
    // Emptying serie is how the test takes the certificate away; it is put back below, before the
    // card agent is tested.
    dm().dbdados.Exec("update confignf set serie=null");
    const QStringList certificado = {
        QString::fromUtf8("Certificado digital não informado. A NFCe não pode ser emitida !"),
        QString::fromUtf8("Informe o certificado em Configurações (F11 - 8), aba "
                          "Identificação do emitente.")};
    for (int modo : {0, 1}) { // every sale a note (F5), or the note asked for (CTRL+N)
        setPath("NFCE_Fiscal_NaoFiscal", modo);
        DialogResponderScope dialogs;
        if (modo == 0)
            EXPECT_FALSE(FinalizarVenda(true));
        else
            FinalizarEEmitirNFCe();
        ASSERT_EQ(dialogs.seen().size(), 1u) << modo;
        EXPECT_EQ(dialogs.seen()[0].texts.mid(0, 2), certificado) << modo;
    }
    EXPECT_EQ(telas, 0);

    // Now the certificate is there and the Payer login is not, so the finishing gets as far as the
    // payment screen and must stop at the chosen form.
    dm().dbdados.Exec("update confignf set serie='4A3F9C21',PAYER_login=null");
    setPath("NFCE_Fiscal_NaoFiscal", 1);
    DialogResponderScope dialogs;
    EXPECT_FALSE(FinalizarVenda(true));
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].texts.value(0),
              QString::fromUtf8("A forma de pagamento OUTRAS usa o PAYER CHECKOUT, que não está configurado !"));
    // The screen opens this once, because the form is known only after the operator picks it; the
    // charge and the payment line must not follow.
    EXPECT_EQ(telas, 1);
    // The recorded calls carry arguments, so the list is joined and searched for the name alone.
    EXPECT_FALSE(recorded.calls.join(u'|').contains("ChargePayer"));
    EXPECT_FALSE(recorded.calls.join(u'|').contains("EmitirNFCe"));
    EXPECT_EQ(count("cupom"), 0);
    EXPECT_EQ(lineCount(), 1);
    EXPECT_EQ(lineCount("vendanfce1"), 0);
}

// Goes through the answers to a request for the note of the last sale. Four cases end in a
// message: no sale yet (-1), a number missing from cupom (99), exclusive mode, and a note already
// issued. The fifth asks first and issues after the confirmation.
TEST_P(AfterSale, TheNoteOfTheLastSale)
{
    dm().dbdados.Exec("insert into cupom (numero,tem_nfce) values (1532,false)");
    dm().dbdados.Exec("insert into cupom (numero,tem_nfce) values (1533,true)");
    struct Case {
        int ultima;
        int modo;
        QStringList texts;
        bool emitida;
    };
    const std::vector<Case> cases = {
        {-1, 1, {"Não foi feito venda ainda depois que o sistema foi iniciado !"}, false},
        {99, 1, {"Problemas na busca dos dados da venda !!"}, false},
        {1532, 0, {"Sistema em modo exclusivo NFCE. Operação não disponível !"}, false},
        {1533, 1, {"Esta venda já tem NFCe emitida !"}, false},
        {1532, 1, {"Emitir a NFCe desta receita ?!"}, true},
    };
    for (const Case& c : cases) {
        recorded.calls.clear();
        state_.numero_da_ultima_venda = c.ultima;
        setPath("NFCE_Fiscal_NaoFiscal", c.modo);
        // The responder presses btok wherever a dialog has one, so the question of the last case
        // is answered yes.
        DialogResponderScope dialogs([](DialogRequest& r) {
            if (r.dialog)
                if (auto* ok = r.dialog->findChild<QPushButton*>(QStringLiteral("btok")))
                    ok->click();
        });
        EmitirNFCeUltimaVenda();
        EXPECT_EQ(texts(dialogs), c.texts) << c.ultima;
        EXPECT_EQ(recorded.calls.contains("EmitirNFCe numero=0 venda=1532"), c.emitida) << c.ultima;
    }
}

QV_INSTANTIATE_BOTH_ENGINES(AfterSale);

} // namespace
