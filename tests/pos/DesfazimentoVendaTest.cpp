// Reversing, deleting and redoing a recorded sale, and the corrections of
// the sale in progress, on both engines.
#include "core/ui/ModalDialogs.h"
#include "pos/AdiantamentoNaVenda.h"
#include "pos/DesfazimentoVenda.h"
#include "pos/FinalizacaoVenda.h"
#include "pos/GravacaoVenda.h"
#include "pos/SaleTables.h"
#include "tests/pos/RecordingFixture.h"

#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;
using qvtest::texts;

// Answers every question with OK.
void sim(DialogRequest& r)
{
    // A request may come without a dialog, and a dialog without a btok button; both are passed
    // over and so stay unanswered.
    if (r.dialog)
        if (auto* ok = r.dialog->findChild<QPushButton*>(QStringLiteral("btok")))
            ok->click();
}

// The sales to undo are made by the real GravarVenda rather than by inserted rows, so each
// reversal is checked against what a recording writes. The providers are replaced by `recorded`,
// which logs the calls and gives the answers a test sets.
class SaleUndo : public qvtest::RecordingEngines {
protected:
    // Records a sale of the given items and payments; its number.
    int record(const std::vector<std::pair<int, double>>& itens,
               const std::vector<std::tuple<const char*, int, double>>& pagamentos)
    {
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function returning
        // void. With an empty item list the sale keeps the lines the caller has already entered
        // and perhaps changed.
        for (const auto& [codigo, qtde] : itens)
            EXPECT_TRUE(sellProduct(codigo, qtde));
        for (const auto& [forma, evento, valor] : pagamentos)
            addPayment(forma, evento, valor);
        DialogResponderScope dialogs;
        EXPECT_TRUE(GravarVenda(false));
        // GravarVenda returns only success; the number of the new sale is left in the shared
        // state.
        return state_.numero_da_ultima_venda;
    }
};

TEST_P(SaleUndo, ReversalTakesEachPaymentOutOfTheShiftAndMarksTheSale)
{
    // The CONVENIO payment is booked on this client's account; those ficha rows are what the
    // reversal has to remove again.
    state_.Venda_cliente.codigo = SaleCatalogue::kClienteLimite;
    const int venda = record({{SaleCatalogue::kArroz, 3}}, {{"DINHEIRO", 0, 20}, {"CONVENIO", 2, 10}});
    ASSERT_GT(count("ficha"), 0);
    DialogResponderScope dialogs(sim);

    // The second argument chooses between reversing (false) and deleting (true). The third is left
    // at its default here, which brings up the receipt question; the tests that pass false do not
    // get it.
    DesfazerVenda(venda, false);

    // Entries of type 0 are the sale's own and are left out. Sorting by qv_id gives the order of
    // writing, so row 0 is the cash and row 1 the account.
    const RowSet caixa = dm().dbdados.Select(
        "select tipo_lancamento,valor_entrada,valor_saida,codigo_operador,codigo_func from pdv1 where "
        "tipo_lancamento<>0 order by qv_id");
    ASSERT_EQ(caixa.rows.size(), 2u);
    // Type 6 marks a reversal within the sale's own shift; a sale of another shift gets type 8, as
    // a later test shows.
    EXPECT_EQ(caixa.rows[0].value(0).toInt(), 6);
    EXPECT_DOUBLE_EQ(caixa.rows[0].value(1).toDouble(), 0);
    EXPECT_DOUBLE_EQ(caixa.rows[0].value(2).toDouble(), 20);
    EXPECT_DOUBLE_EQ(caixa.rows[1].value(2).toDouble(), 10);
    // The reversal names the logged-in user as operator, the sale the other way.
    EXPECT_EQ(caixa.rows[0].value(3).toInt(), 3);
    EXPECT_EQ(caixa.rows[0].value(4).toInt(), 4);
    EXPECT_EQ(count("cupom", "venda_estornada=true"), 1);
    EXPECT_EQ(count("ficha"), 0);
    // The stock starts at 0 and the sale took it to -3, so 0 means that all three units came back.
    EXPECT_DOUBLE_EQ(value("select qtde from produtos where codigo=1"), 0);
    EXPECT_EQ(texts(dialogs), QStringList{"Imprimir o comprovante de cancelamento ?!"});
    EXPECT_TRUE(recorded.calls.contains(QStringLiteral("ComprovanteCancelamento %1").arg(venda)));

    // A reversed sale is refused.
    DesfazerVenda(venda, false);
    // Still the two entries of the first reversal: the refused one posted nothing.
    EXPECT_EQ(count("pdv1", "tipo_lancamento=6"), 2);
    EXPECT_EQ(texts(dialogs).last(), "Esta venda já foi estornada !");
}

// A reversed sale whose NFC-e stands authorized: the operator is told and
// offered the cancellation; a note not cancelled then is left to the
// pending-note sweep. A note already cancelled, or of another sale, asks
// nothing.
TEST_P(SaleUndo, AReversedSalesAuthorizedNoteIsOfferedForCancellationOrLeftToTheSweep)
{
    // nfceDaVenda says whether the note's row names this sale, and autoridadeCancela is what the
    // provider answers. marcada is the mark expected on the note at the end; it is set whenever
    // the offer is made, even if the note is then cancelled at once.
    const struct {
        const char* nome;
        bool nfceDaVenda, cancelada, aceita, autoridadeCancela;
        const char* pergunta; // the offer, when made
        bool marcada, canceladaNoFim;
        const char* aviso; // after the offer
    } casos[] = {
        {"cancelled at once", true, false, true, true, "A NFCe Nro.41 desta venda está autorizada !", true, true,
         nullptr},
        {"declined", true, false, false, false, "A NFCe Nro.41 desta venda está autorizada !", true, false,
         "A NFCe Nro.41 será cancelada na próxima verificação de pendências de NFC-e !"},
        {"the authority refuses", true, false, true, false, "A NFCe Nro.41 desta venda está autorizada !", true, false,
         "A NFCe Nro.41 será cancelada na próxima verificação de pendências de NFC-e !"},
        {"already cancelled", true, true, true, true, nullptr, false, true, nullptr},
        {"the note of another sale", false, false, true, true, nullptr, false, false, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const int venda = record({{SaleCatalogue::kArroz, 2}}, {{"DINHEIRO", 0, 20}});
        // Leaves a single note in the table, since the checks at the end read nfce without a
        // condition.
        dm().dbdados.Exec("delete from nfce");
        dm().dbdados.Exec("update cupom set tem_nfce=true,nfce_numero=41 where numero=?", {venda});
        // Number 41 is used in all cases; only NFCE_Numero_da_Venda tells whose note it is. In the
        // last case it names venda + 100, so matching on the note's number alone would wrongly
        // make the offer.
        dm().dbdados.Exec("insert into nfce (numero,nfce_numero,NFCe_Transmitida,nfce_cancelada,"
                          "NFCE_Numero_Inutilizado,NFCE_Numero_da_Venda,NFCe_Nota_Para_Estornar) values "
                          "(7,41,true,?,false,?,false)",
                          {c.cancelada, c.nfceDaVenda ? venda : venda + 100});
        recorded.nfceCancelled = c.autoridadeCancela;
        // Forgets the calls made while recording, so that only those of the reversal are looked
        // at.
        recorded.calls.clear();
        QStringList vistos;
        DialogResponderScope dialogs([&](DialogRequest& r) {
            vistos << r.texts.value(0);
            // The offer is recognised by its second text. Other dialogs are confirmed in each
            // case, so `aceita` decides about the offer alone.
            const bool oferta = r.texts.value(1) == QStringLiteral("Cancelar a NFCe agora ?!");
            if (r.dialog && (!oferta || c.aceita))
                if (auto* ok = r.dialog->findChild<QPushButton*>(QStringLiteral("btok")))
                    ok->click();
        });

        DesfazerVenda(venda, false, false);

        // Counted by number, because the reversed sales of the earlier cases are still in the
        // table.
        EXPECT_EQ(count("cupom", QStringLiteral("numero=%1 and venda_estornada=true").arg(venda)), 1);
        QStringList esperados;
        if (c.pergunta)
            esperados << QString::fromUtf8(c.pergunta);
        if (c.aviso)
            esperados << QString::fromUtf8(c.aviso);
        EXPECT_EQ(vistos, esperados);
        // The cancellation is requested only after an accepted offer, whether or not the authority
        // then agrees.
        EXPECT_EQ(recorded.calls.contains(QStringLiteral("CancelarNFCeDaVenda venda=%1 nfce=41").arg(venda)),
                  c.pergunta && c.aceita);
        EXPECT_EQ(dm().dbdados.SelectValue("select NFCe_Nota_Para_Estornar from nfce").toBool(), c.marcada);
        EXPECT_EQ(dm().dbdados.SelectValue("select nfce_cancelada from nfce").toBool(), c.canceladaNoFim);
    }
}

TEST_P(SaleUndo, ASaleOfAnotherShiftIsReversedIntoThisOneAndPackagesComeBackAsUnits)
{
    const int venda = record({{SaleCatalogue::kCaixa, 2}}, {{"DINHEIRO", 0, 200}});
    // Two boxes take 24 units from product 1, twelve each: the stock is kept on the single unit,
    // not on the box.
    EXPECT_DOUBLE_EQ(value("select qtde from produtos where codigo=1"), -24);
    // Changing the shift after the recording makes this a sale of an earlier shift.
    state_.Terminal_numero_do_turno = 8;
    DialogResponderScope dialogs;

    DesfazerVenda(venda, false);

    // The two eights are unrelated: one is the entry type for a sale of another shift, the other
    // the shift now open, which pays the 200,00 back.
    EXPECT_EQ(count("pdv1", "tipo_lancamento=8 and numero=8 and valor_saida=200"), 1);
    EXPECT_DOUBLE_EQ(value("select qtde from produtos where codigo=1"), 0);
}

TEST_P(SaleUndo, ACancellationNotConfirmedStopsTheReversal)
{
    // evento selects the provider that is asked to take the payment back, refuse makes that
    // provider say no, and call is the exact request it should have received, with the identifiers
    // given at the recording.
    struct Case {
        const char* name;
        int evento;
        std::function<void(qvtest::RecordingServices&)> refuse;
        QString call;
    };
    const std::vector<Case> cases = {
        {"PayGo", 7, [](qvtest::RecordingServices& s) { s.payGoAnswer = [](const QString&) { return false; }; },
         "CancelPayGo nsu=PG1 cAut=AUT1 valor=30 rede="},
        {"PIX", 8, [](qvtest::RecordingServices& s) { s.pixAnswer = [](const QString&) { return false; }; },
         "CancelPix e2e=E2E1 valor=30"},
        {"Payer", 5, [](qvtest::RecordingServices& s) { s.payerCancelled = false; }, "CancelPayer PY1  PAYER 30"},
    };
    for (const Case& c : cases) {
        // The identifiers are numbered by these counters; starting again from zero makes them PG1
        // and E2E1, as the expected calls say.
        recorded.payGoCount = recorded.pixCount = 0;
        const int venda = record({{SaleCatalogue::kArroz, 3}}, {{c.evento == 5 ? "PAYER" : "CARTAO", c.evento, 30}});
        // Set only after the sale is recorded, so the payment itself goes through and just its
        // cancellation fails.
        c.refuse(recorded);
        recorded.calls.clear();
        DialogResponderScope dialogs(sim);

        DesfazerVenda(venda, false);

        EXPECT_TRUE(recorded.calls.contains(c.call)) << c.name << " " << recorded.calls.join("|").toStdString();
        // This is the only dialog: after a refusal the receipt is not offered.
        EXPECT_EQ(texts(dialogs), QStringList{"Problema no estorno financeiro, Estorno/cancelamento não realizado!"})
            << c.name;
        EXPECT_EQ(count("cupom", QStringLiteral("numero=%1 and venda_estornada=true").arg(venda)), 0) << c.name;
        // Counted over all sales on purpose: none of the cases so far may have left a reversal
        // entry.
        EXPECT_EQ(count("pdv1", "tipo_lancamento=6"), 0) << c.name;
        // Back to accepting, or the next case could not be told apart from this one. The checks
        // above do not end the test on failure, so these lines are always reached.
        recorded.payGoAnswer = [](const QString&) { return true; };
        recorded.pixAnswer = [](const QString&) { return true; };
        recorded.payerCancelled = true;
    }
}

TEST_P(SaleUndo, TheCancellationButtonFindsTheSaleByItsNumber)
{
    const int venda = record({{SaleCatalogue::kArroz, 1}}, {{"DINHEIRO", 0, 10}});
    struct Case {
        QString campo;
        QStringList texts;
    };
    // The order matters: the third case reverses the sale, and the fourth depends on that. The
    // confirmation is asked here and not again by the reversal itself, so two texts are expected
    // and not three.
    const std::vector<Case> cases = {
        {"12a", {"A solicitação para cancelamento não pode ser processada !!"}},
        {"999", {"O numero do cupom de venda solicitado não foi encontrado !!"}},
        {QString::number(venda),
         {"O movimento selecionado será estornado ?!", "Imprimir o comprovante de cancelamento ?!"}}, // asked once
        // Reversed now, the number is no longer found.
        {QString::number(venda), {"O numero do cupom de venda solicitado não foi encontrado !!"}},
    };
    for (const Case& c : cases) {
        DialogResponderScope dialogs(sim);
        CancelarVendaGravada(c.campo);
        EXPECT_EQ(texts(dialogs), c.texts) << c.campo.toStdString();
    }
    EXPECT_EQ(count("cupom", "venda_estornada=true"), 1);

    // The sale is already reversed, yet the message is about the right: it is checked before the
    // number is looked up.
    recorded.deniedRights = {510};
    DialogResponderScope dialogs(sim);
    CancelarVendaGravada(QString::number(venda));
    EXPECT_EQ(texts(dialogs), QStringList{"Usuário não autorizado a efetuar a operação (510) !"});
}

TEST_P(SaleUndo, RedoBringsBackTheItemsAndOnlyTheIntegratedPayments)
{
    // Rice 2 x 10,00 is paid in cash and the basket of 36,00 by an integrated card, so each
    // payment can be told by its amount.
    const int venda =
        record({{SaleCatalogue::kArroz, 2}, {SaleCatalogue::kCesta, 1}}, {{"DINHEIRO", 0, 20}, {"CARTAO", 7, 36}});
    // Recording empties the sale in progress, so the lines found after RefazerVenda come from the
    // recorded sale.
    ASSERT_EQ(lineCount(), 0);

    RefazerVenda(venda);
    EXPECT_EQ(lineCount(), 2);
    // RefazerVenda brings back the items alone; payments need the separate call below.
    EXPECT_EQ(lineCount("vendanfce1"), 0);
    EXPECT_DOUBLE_EQ(line(1, "qtde").toDouble(), 2);
    EXPECT_DOUBLE_EQ(line(2, "total_liquido").toDouble(), 36);
    // Each line gets its own tax code back, not one shared by the whole sale.
    EXPECT_EQ(line(2, "CSOSN_CST").toString(), "500");
    EXPECT_EQ(line(1, "CSOSN_CST").toString(), "400");
    // Both rows belong to the basket; plain rice has none, as the test that deletes an item shows.
    EXPECT_EQ(lineCount("vendanfce3"), 2);

    // The card payment returns with its NSU because its provider has already taken it. The 20,00
    // in cash does not return and has to be entered again.
    RecarregarPagamentosIntegrados(venda);
    const RowSet pagamentos = dm().dblocal.Select("select forma,NSU,valor_pgto_nfe from vendanfce1");
    ASSERT_EQ(pagamentos.rows.size(), 1u);
    EXPECT_EQ(pagamentos.rows[0].value(1).toString(), "PG1");
    EXPECT_DOUBLE_EQ(pagamentos.rows[0].value(2).toDouble(), 36);
}

TEST_P(SaleUndo, DeletingTheSaleReopensTheTabItemsItTook)
{
    dm().dbdados.Exec("insert into pre (numero,status,tipo_movimento) values (30,true,2)");
    // Item 301 starts with Status_item 0, which is open; the last check expects it back in that
    // state.
    dm().dbdados.Exec("insert into pre1 (item,numero,codigo,Status_item) values (301,30,1,0)");
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 1));
    // Ties the sale's line to item 301 of tab 30. These two columns tell the recording which tab
    // item was paid, and the undo which one to open again.
    dm().dblocal.Exec("update vendanfce set PRE_Numero=30,PRE_Item=301");
    state_.obs_linha_1 = "OBS";
    state_.Numero_de_Romaneio = "5";
    dm().dblocal.Exec("update vendanfce set impressora=2");
    addPayment("DINHEIRO", 0, 10);
    setPath("NFCE_Fiscal_NaoFiscal", 0);
    recorded.nfceAnswer = 6;
    DialogResponderScope dialogs;

    // The test does not call DesfazerVenda: the recording itself deletes the sale, following the
    // NFC-e answer set above, and still returns true.
    EXPECT_TRUE(GravarVenda(false));

    for (const char* t : {"cupom", "cupom1", "cupom5", "cupom6", "cupom9", "cupom10", "pdv1"})
        EXPECT_EQ(count(t), 0) << t;
    EXPECT_EQ(count("pre1", "item=301 and Status_item=0"), 1);
}

// What the drawer gives back is what the sale took. Two rice (20,00):
//  - paid 5,00 by an order's card advance and 15,00 in cash: the advance's
//    money entered the drawer when it was taken and its card payment stays
//    with the order: only the 15,00 leave, no provider is asked;
//  - paid 25,00 on a debit card with 5,00 change from the drawer: the card's
//    25,00 leave as the card goes back, and the 5,00 change comes back in.
TEST_P(SaleUndo, TheDrawerGivesBackOnlyWhatTheSaleTook)
{
    // The advance as the order took it: movement 777 of order 60, paid by an integrated card with
    // NSU ADV1.
    dm().dbdados.Exec("insert into pre2 (numero,movimento,valor_entrada,forma_pagamento,evento,tpIntegra,NSU) values "
                      "(60,777,5,'CARTAO',7,1,'ADV1')");
    struct Caso {
        const char* nome;
        std::function<int()> vender;
        // Per form: what the reversal writes in and out.
        std::vector<std::tuple<QString, double, double>> estorno;
    };
    const std::vector<Caso> casos = {
        {"an order's card advance and cash",
         [this] {
             state_.pedido_geral_sistema.numero = 60;
             state_.pedido_geral_sistema.carregada = true;
             EXPECT_TRUE(sellProduct(SaleCatalogue::kArroz, 2));
             addPayment("CARTAO", 7, 5, "ADV1");
             // Links the payment to advance 777. The update has no condition, so it must run
             // before the cash is added, or the 15,00 would count as an advance too.
             dm().dblocal.Exec("update vendanfce1 set dup='ADT-777',tpIntegra=1");
             addPayment("DINHEIRO", 0, 15);
             DialogResponderScope dialogs;
             EXPECT_TRUE(GravarVenda(false));
             // Unloads the order, so the next case is not sold as part of it.
             state_.pedido_geral_sistema = {};
             return state_.numero_da_ultima_venda;
         },
         {{"DINHEIRO", 0, 15}}},
        {"a card above the total",
         [this] {
             EXPECT_TRUE(sellProduct(SaleCatalogue::kArroz, 2));
             // Stands in for the payment screen: it returns the request it was given, confirmed,
             // with one debit payment of 25,00 on a total of 20,00 and 5,00 change.
             recorded.paymentScreen = [](const TPagamento& e) {
                 TPagamento r = e;
                 r.ok = true;
                 r.troco = Moeda(5);
                 r.pagamentos = {pgto("DEBITO", 0, 25, 4)};
                 return r;
             };
             DialogResponderScope dialogs;
             // FinalizarVenda is used here because it goes through the payment screen, where the
             // change comes from; GravarVenda alone takes the payments already entered.
             EXPECT_TRUE(FinalizarVenda(false));
             return state_.numero_da_ultima_venda;
         },
         {{"DEBITO", 0, 25}, {"DINHEIRO", 5, 0}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int venda = c.vender();
        // Taken before the reversal and used only in the failure message below.
        const RowSet antes = dm().dbdados.Select(
            "select coalesce(sum(valor_entrada),0)-coalesce(sum(valor_saida),0) from pdv1 where cupom_numero=?",
            {venda});
        recorded.calls.clear();
        DialogResponderScope dialogs;

        DesfazerVenda(venda, false, false);

        // For the second case this finds 25,00 out on DEBITO and 5,00 in on DINHEIRO. Together
        // they take 20,00, just what the sale had brought in (25,00 less 5,00).
        const RowSet estorno = dm().dbdados.Select("select forma_pagamernto,valor_entrada,valor_saida from pdv1 where "
                                                   "cupom_numero=? and tipo_lancamento=6 order by qv_id",
                                                   {venda});
        // Fatal on purpose: the loop below indexes the rows by the expected count.
        ASSERT_EQ(estorno.rows.size(), c.estorno.size());
        for (size_t i = 0; i < c.estorno.size(); ++i) {
            EXPECT_EQ(estorno.rows[i].value(0).toString(), std::get<0>(c.estorno[i]));
            EXPECT_DOUBLE_EQ(estorno.rows[i].value(1).toDouble(), std::get<1>(c.estorno[i]));
            EXPECT_DOUBLE_EQ(estorno.rows[i].value(2).toDouble(), std::get<2>(c.estorno[i]));
        }
        // The sale's lines and its reversal's leave the drawer as it was.
        EXPECT_DOUBLE_EQ(value(QStringLiteral("select coalesce(sum(valor_entrada),0)-coalesce(sum(valor_saida),0) "
                                              "from pdv1 where cupom_numero=%1")
                                   .arg(venda)),
                         0)
            << "before: " << antes.rows.front().value(0).toDouble();
        // No request with Cancel in its name may go out, neither for the advance's card nor for
        // the debit card, which was not an integrated payment.
        EXPECT_FALSE(recorded.calls.join(u'|').contains(QStringLiteral("Cancel")))
            << recorded.calls.join(u'|').toStdString();
    }
    // The advance is the order's again: neither reversed nor used.
    EXPECT_TRUE(AdiantamentoDisponivel(dm().dbdados, 60, 777));
}

// A sale that paid an item of tab 30 (10,00 in cash and 5,00 by card) is
// not undone, either way, when that item cannot be opened again: nothing
// changes, no payment is cancelled, and the operator is told why.
TEST_P(SaleUndo, AnUndoIsRefusedWhenAnItemItPaidCannotOpenAgain)
{
    // mudanca is run between the sale and its undo; motivo is the reason expected in the message.
    // In the last case the tab itself is untouched, but opening it again would put code 5700088 on
    // two open tabs.
    const struct {
        const char* nome;
        const char* mudanca; // made after the sale, at another workstation
        const char* motivo;
    } casos[] = {
        {"the item cancelled meanwhile", "update pre1 set Status_item=1,Obs='EXCLUSÃO' where item=301",
         "Registro 30: o ítem 301 foi cancelado"},
        {"the item transferred meanwhile", "update pre1 set Status_item=4 where item=301",
         "Registro 30: o ítem 301 foi transferido"},
        {"the tab deleted", "delete from pre where numero=30", "Registro 30: foi apagado"},
        {"its code in a new tab", "insert into pre (numero,status,tipo_movimento,id1) values (31,true,2,'5700088')",
         "Registro 30: o código 5700088 está em outro registro aberto"},
    };
    for (const auto& c : casos) {
        // Reversing and deleting have to pass the same check, so each change is tried both ways.
        for (const bool apagar : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (apagar ? ", deleting" : ", reversing"));
            // Undoes the change of the previous round and the closing of the tab by its sale, so
            // each round starts from an open tab 30 with an open item 301.
            dm().dbdados.Exec("delete from pre where numero in (30,31)");
            dm().dbdados.Exec("delete from pre1 where numero=30");
            dm().dbdados.Exec("insert into pre (numero,status,tipo_movimento,id1) values (30,true,2,'5700088')");
            dm().dbdados.Exec("insert into pre1 (item,numero,codigo,Status_item) values (301,30,1,0)");
            // The line is sold and tied to the tab first; record() then gets no items and adds
            // only the payments, 5,00 in cash and 5,00 by card.
            ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 1));
            dm().dblocal.Exec("update vendanfce set PRE_Numero=30,PRE_Item=301");
            const int venda = record({}, {{"DINHEIRO", 0, 5}, {"CARTAO", 7, 5}});
            // Proves that the sale closed the tab; only then does an undo have to open it again.
            ASSERT_EQ(count("pre", "numero=30 and status=false"), 1);
            dm().dbdados.Exec(QString::fromUtf8(c.mudanca));
            // Read after the sale rather than written as a number, because each refused undo
            // leaves its unit sold and the stock drops from round to round.
            const double estoque = value("select qtde from produtos where codigo=1");
            recorded.calls.clear();
            QStringList vistos;
            DialogResponderScope dialogs([&](DialogRequest& r) {
                // All texts are joined, as the reason may stand in a later one than the refusal.
                // Everything is then confirmed, so the undo cannot have stopped for want of an
                // answer.
                vistos << r.texts.join(QStringLiteral(" | "));
                sim(r);
            });

            DesfazerVenda(venda, apagar, false);

            // Only the refusal appears, with no question before or after it; fatal because the
            // next checks read the first entry.
            ASSERT_EQ(vistos.size(), 1) << vistos.join(u'\n').toStdString();
            EXPECT_TRUE(vistos[0].startsWith(QStringLiteral("A venda não pode ser desfeita !")))
                << vistos[0].toStdString();
            EXPECT_TRUE(vistos[0].contains(QString::fromUtf8(c.motivo))) << vistos[0].toStdString();
            EXPECT_EQ(count("cupom", QStringLiteral("numero=%1 and coalesce(venda_estornada,false)=false").arg(venda)),
                      1);
            // Just the two payments of the sale, so no reversal entry was added to them.
            EXPECT_EQ(count("pdv1", QStringLiteral("cupom_numero=%1").arg(venda)), 2);
            EXPECT_DOUBLE_EQ(value("select qtde from produtos where codigo=1"), estoque);
            EXPECT_FALSE(recorded.calls.join(u'|').contains(QStringLiteral("Cancel")));
        }
    }

    // The item cancelled at another workstation while the card went back:
    // the journal's transaction finds it and runs nothing of the reversal
    // (the card stays cancelled at its provider).
    dm().dbdados.Exec("delete from pre where numero=31");
    dm().dbdados.Exec("update pre1 set Status_item=0 where item=301");
    dm().dbdados.Exec("update pre set status=true where numero=30");
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 1));
    dm().dblocal.Exec("update vendanfce set PRE_Numero=30,PRE_Item=301");
    const int venda = record({}, {{"DINHEIRO", 0, 5}, {"CARTAO", 7, 5}});
    // Runs in the middle of the undo: the first check has passed with the item still open, and the
    // item changes while the provider is being asked. Returning true means the card is refunded
    // all the same.
    recorded.payGoAnswer = [this](const QString&) {
        dm().dbdados.Exec("update pre1 set Status_item=1 where item=301");
        return true;
    };
    QStringList vistos;
    DialogResponderScope dialogs([&](DialogRequest& r) {
        vistos << r.texts.join(QStringLiteral(" | "));
        sim(r);
    });

    DesfazerVenda(venda, false, false);

    ASSERT_EQ(vistos.size(), 1);
    // A different opening from the refusals above, which tells the stop inside the transaction
    // from the check made at the start.
    EXPECT_TRUE(vistos[0].startsWith(QStringLiteral("Estorno/cancelamento não realizado !")))
        << vistos[0].toStdString();
    EXPECT_TRUE(vistos[0].contains(QStringLiteral("Registro 30: o ítem 301 foi cancelado"))) << vistos[0].toStdString();
    EXPECT_EQ(count("cupom", QStringLiteral("numero=%1 and coalesce(venda_estornada,false)=false").arg(venda)), 1);
    EXPECT_EQ(count("pdv1", QStringLiteral("cupom_numero=%1").arg(venda)), 2);
    // The tab stays closed, as the sale left it: nothing of the reversal was written, not even in
    // part.
    EXPECT_EQ(count("pre", "numero=30 and status=false"), 1);
    // Unlike in the rounds above, the provider was reached here, so the failure really came after
    // the card's cancellation.
    EXPECT_TRUE(recorded.calls.join(u'|').contains(QStringLiteral("CancelPayGo")));
}

TEST_P(SaleUndo, DeletingAnItemOfTheSaleInProgress)
{
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 1));
    ASSERT_TRUE(sellProduct(SaleCatalogue::kCesta, 1));
    // ApagarItemVenda works on the current record of the table, so this puts the cursor on the
    // basket, the second line.
    tblvenda().Last();
    {
        // With right 5 denied the question is not even asked, and both lines stay.
        recorded.deniedRights = {5};
        DialogResponderScope dialogs(sim);
        ApagarItemVenda();
        EXPECT_EQ(texts(dialogs), QStringList{"Usuário não autorizado a executar a operação !"});
        EXPECT_EQ(lineCount(), 2);
    }
    recorded.deniedRights = {};
    DialogResponderScope dialogs(sim);
    ApagarItemVenda();
    EXPECT_EQ(texts(dialogs), QStringList{"Deseja excluir o ítem da venda ?!"});
    EXPECT_EQ(lineCount(), 1);
    // The basket's rows in vendanfce3 go along with its line.
    EXPECT_EQ(lineCount("vendanfce3"), 0);
    // The total is worked out again: of 46,00 only the rice is left.
    EXPECT_EQ(view_.text("edttotal").trimmed(), "10,00");
    EXPECT_EQ(view_.text("lbtotalqtde").trimmed(), "1") << "the count of items follows the delete";
}

TEST_P(SaleUndo, AddOnsStayWithTheirLineWhenAnEarlierLineIsDeleted)
{
    // Lines 1-4, the 2nd and 4th with an add-on chosen before the product.
    auto pizza = [this](const char* complemento) {
        // The add-on waits in the shared state and is taken by the next product sold, so it is set
        // anew before each pizza.
        state_.complemento_item = TComplemento{true, SaleCatalogue::kBorda, QString::fromLatin1(complemento), 0};
        ASSERT_TRUE(sellProduct(SaleCatalogue::kPizza));
    };
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    pizza("BORDA DOIS");
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    pizza("BORDA QUATRO");
    DialogResponderScope dialogs(sim);
    // Deletes by place in the table and not by a line's number, since after a deletion the two no
    // longer agree; the trace below depends on that.
    auto apagar = [](int posicao) {
        tblvenda().First();
        for (int i = 1; i < posicao; ++i)
            tblvenda().Next();
        ApagarItemVenda();
    };
    // Rice, DOIS, rice, QUATRO becomes rice, rice, QUATRO. CINCO then joins in fourth place, and
    // deleting the third place removes QUATRO, so only CINCO may remain. An add-on found by place
    // instead of by its own line would go wrong here.
    apagar(2);
    // A fifth line comes in fourth place; then the one in third place (the
    // fourth line sold) goes, with its own add-on only.
    pizza("BORDA CINCO");
    apagar(3);
    const RowSet restantes = dm().dblocal.Select("select descricao from vendanfce2 order by qv_id");
    ASSERT_EQ(restantes.rows.size(), 1u);
    EXPECT_EQ(restantes.rows[0].value(0).toString(), "BORDA CINCO");

    addPayment("DINHEIRO", 0, 30);
    // The link between add-on and line has to survive the recording too, although the lines in the
    // sale no longer run without gaps.
    ASSERT_TRUE(GravarVenda(false));
    // Every recorded add-on hangs on its own recorded line.
    const RowSet ligados = dm().dbdados.Select(
        "select cupom3.item,cupom1.codigo,cupom3.descricao from cupom3 join cupom1 on cupom1.numero=cupom3.numero "
        "and cupom1.item=cupom3.item");
    ASSERT_EQ(ligados.rows.size(), 1u);
    // The join drops an add-on whose item matches no line, so the plain count is needed as well:
    // one row in both means that none is left hanging.
    EXPECT_EQ(count("cupom3"), 1);
    EXPECT_EQ(ligados.rows[0].value(0).toLongLong(), 15323);
    EXPECT_EQ(ligados.rows[0].value(1).toInt(), SaleCatalogue::kPizza);
    EXPECT_EQ(ligados.rows[0].value(2).toString(), "BORDA CINCO");
}

QV_INSTANTIATE_BOTH_ENGINES(SaleUndo);

} // namespace
