// Clearing and restarting the sale in progress, on both engines.
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/NumberText.h"
#include "core/ui/ModalDialogs.h"
#include "core/udm.h"
#include "pos/ItemVenda.h"
#include "pos/ReinicioVenda.h"
#include "pos/SaleTables.h"
#include "tests/support/SaleFixture.h"

#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

// The tests tell apart two ways of emptying the sale: ReiniciarVenda gives charged payments back
// first and can be refused, while LimparVendaAtual clears a sale already recorded and reverses
// nothing.
class SaleRestart : public qvtest::SaleEngines {
protected:
    // A sale in progress with everything a restart must forget.
    void fillSale()
    {
        ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 2));
        ASSERT_TRUE(sellProduct(SaleCatalogue::kCesta));
        // The values set from here on differ from what a cleared sale holds, for instance seller
        // 99 against the 3 expected later, so a field the restart misses shows up in the checks.
        state_.obs_linha_1 = "ENTREGAR NA PORTA";
        state_.obs_linha_4 = "X";
        state_.Terminal_Vl_Frete = 5;
        state_.Venda_Endereco_entrega = 3;
        state_.Venda_cliente.codigo = SaleCatalogue::kClienteLimite;
        state_.Terminal_Tipo_de_Movimento = 3;
        state_.Terminal_Codigo_vendedor = 99;
        state_.encargos_da_venda = Moeda(2);
        state_.preco_digitado = 4;
        state_.Terminal_Consultar_item = true;
    }
};

// A card charged 20,00 of the sale and 5 % on it was asked 21,00: the
// reversal gives back the 21,00.
TEST_P(SaleRestart, ACardIsReversedForWhatItWasCharged)
{
    fillSale();
    // Written directly so that the sale's share and the charged amount differ: 20 plus the 5 %
    // surcharge of 1 gives 21. A reversal that used `valor` would ask for 20 and fail the check.
    dm().dblocal.Exec("insert into vendanfce1 (forma,evento,valor,valor_pgto_nfe,liquido,acrescimo_p,acrescimo_v,NSU,"
                      "cAut) values ('CARTAO',7,20,21,21,5,1,'NSU1','A1')");
    services_.payGoAnswer = [](const QString&) { return true; };
    DialogResponderScope dialogs;
    EXPECT_TRUE(ReiniciarVenda());
    EXPECT_EQ(services_.calls, QStringList{"CancelPayGo nsu=NSU1 cAut=A1 valor=21 rede="});
}

TEST_P(SaleRestart, ApprovedCardLinesAreReversedOneByOneUntilOneIsRefused)
{
    fillSale();
    // The order of these lines matters, since they are reversed in the order they were added. Cash
    // needs no provider, NSU1 is accepted, NSU2 is refused, and the PIX behind it must not be
    // tried.
    addPayment("DINHEIRO", 0, 5);
    addPayment("CARTAO", 7, 10, "NSU1");
    addPayment("CARTAO", 7, 20, "NSU2");
    addPayment("PIX", 8, 7, "TX1", "E2E1");
    services_.payGoAnswer = [](const QString& nsu) { return nsu != "NSU2"; };
    DialogResponderScope dialogs;

    EXPECT_FALSE(ReiniciarVenda());
    EXPECT_EQ(services_.calls, (QStringList{"CancelPayGo nsu=NSU1 cAut=A1 valor=10 rede=",
                                            "CancelPayGo nsu=NSU2 cAut=A1 valor=20 rede="}));
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].texts.value(0),
              "Necessário fazer o cancelamento do Pagamento via TEF para Reiniciar venda!");
    EXPECT_EQ(sound_.played(), std::vector<std::string>{"beep"});
    // The reversed line is gone, the others and the items stay.
    const RowSet left = dm().dblocal.Select(QStringLiteral("select NSU from vendanfce1 order by qv_id"));
    ASSERT_EQ(left.rows.size(), 3u);
    EXPECT_TRUE(left.rows[0].value(0).isNull());
    EXPECT_EQ(left.rows[1].value(0).toString(), "NSU2");
    EXPECT_EQ(left.rows[2].value(0).toString(), "TX1");
    EXPECT_EQ(lineCount(), 2);
    EXPECT_EQ(lineCount("vendanfce3"), 2);
    EXPECT_EQ(state_.obs_linha_1, "ENTREGAR NA PORTA");
    EXPECT_DOUBLE_EQ(state_.Terminal_Vl_Frete, 5);

    // The retry does not reverse the first card again; each PIX refund is of
    // its own line's amount.
    services_.calls.clear();
    services_.payGoAnswer = [](const QString&) { return true; };
    EXPECT_TRUE(ReiniciarVenda());
    // PIX is refunded by its E2E identifier and not by the TX1 stored as NSU, and for the 7 of its
    // own line and not the sale's total.
    EXPECT_EQ(services_.calls,
              (QStringList{"CancelPayGo nsu=NSU2 cAut=A1 valor=20 rede=", "CancelPix e2e=E2E1 valor=7"}));
    for (const char* table : {"vendanfce", "vendanfce1", "vendanfce2", "vendanfce3", "vendanfce5"})
        EXPECT_EQ(lineCount(table), 0) << table;
}

TEST_P(SaleRestart, ARefusedPixRefundStopsTheRestart)
{
    fillSale();
    addPayment("PIX", 8, 7, "TX1", "E2E1");
    addPayment("PIX", 8, 3, "TX2", "E2E2");
    // Both refunds would be refused, yet only the first is asked for: the restart stops at the
    // first refusal and keeps both lines and the items.
    services_.pixAnswer = [](const QString&) { return false; };
    DialogResponderScope dialogs;
    EXPECT_FALSE(ReiniciarVenda());
    EXPECT_EQ(services_.calls, QStringList{"CancelPix e2e=E2E1 valor=7"});
    EXPECT_EQ(lineCount("vendanfce1"), 2);
    EXPECT_EQ(lineCount(), 2);
}

// Whatever the provider: an approved Payer line is reversed as the cards and
// PIX are, and one the agent does not cancel keeps the sale.
TEST_P(SaleRestart, AnApprovedPayerLineIsReversedBeforeTheSaleGoes)
{
    // The cancellation carries a date and a time, so the clock is fixed to let the call be
    // compared as exact text.
    ClockOverride clock(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 31)));
    fillSale();
    addPayment("PAYER", 5, 5, "PY1");
    // Without an NSU there is nothing to cancel, so no call is expected for this line in either
    // attempt.
    addPayment("PAYER", 5, 8); // refused by the agent: never charged
    services_.payerAnswer = [](const QString&) { return false; };
    {
        DialogResponderScope dialogs;
        EXPECT_FALSE(ReiniciarVenda());
        ASSERT_EQ(dialogs.seen().size(), 1u);
        EXPECT_EQ(dialogs.seen()[0].texts.value(0),
                  "Necessário fazer o cancelamento do Pagamento via TEF para Reiniciar venda!");
    }
    EXPECT_EQ(services_.calls, QStringList{"CancelPayer PY1 A1 PAYER 5 05/03/2026 14:07:31"});
    EXPECT_EQ(lineCount("vendanfce1"), 2);
    EXPECT_EQ(lineCount(), 2);

    services_.calls.clear();
    services_.payerAnswer = [](const QString&) { return true; };
    DialogResponderScope dialogs;
    EXPECT_TRUE(ReiniciarVenda());
    // The refused attempt kept the line, so the same cancellation is asked for again. The
    // uncharged line of 8 then goes with the rest of the table.
    EXPECT_EQ(services_.calls, QStringList{"CancelPayer PY1 A1 PAYER 5 05/03/2026 14:07:31"});
    EXPECT_EQ(lineCount("vendanfce1"), 0);
    EXPECT_EQ(lineCount(), 0);
}

TEST_P(SaleRestart, ACashOnlySaleRestartsWithoutAnyProviderAndForgetsEverything)
{
    // The default kind 7 differs from the delivery kind 3 that fillSale sets, so the check below
    // proves the kind is read from the settings again and not left as it was.
    setPath("Tipo_de_Movimento_Padrao", 7);
    setConfignf("tipo_taxa_servico", 2);
    fillSale();
    addPayment("DINHEIRO", 0, 30);
    // A card line counts as charged only when it has an NSU; this one must not reach the provider
    // or hold up the restart.
    addPayment("CARTAO", 7, 10); // not approved: no NSU
    EXPECT_TRUE(ReiniciarVenda());
    EXPECT_TRUE(services_.calls.isEmpty());
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(lineCount("vendanfce1"), 0);
    EXPECT_EQ(state_.Terminal_Tipo_de_Movimento, 7); // a tab
    EXPECT_TRUE(state_.Terminal_Taxa_de_Servicos);
    EXPECT_EQ(state_.Terminal_Codigo_vendedor, 3);
    EXPECT_EQ(view_.text("lbvendedor"), "Vendedor : 3 MARIA");
    EXPECT_EQ(view_.text("lbtipo_de_venda"), "COMANDA DE CONSUMO");
    // Client 1 is the unnamed consumer, the client a sale has until another is chosen.
    EXPECT_EQ(state_.Venda_cliente.codigo, 1);
    EXPECT_EQ(view_.text("status_cliente"), "Cliente :  - CONSUMIDOR");
    EXPECT_EQ(state_.obs_linha_1, "");
    EXPECT_EQ(state_.obs_linha_4, "");
    EXPECT_DOUBLE_EQ(state_.Terminal_Vl_Frete, 0);
    EXPECT_EQ(state_.Venda_Endereco_entrega, 0);
    EXPECT_FALSE(state_.Terminal_Consultar_item);
    EXPECT_EQ(state_.encargos_da_venda, Currency());
    EXPECT_DOUBLE_EQ(state_.preco_digitado, 0);
    EXPECT_EQ(view_.text("status"), "Produto");
    EXPECT_EQ(view_.text("edttotal"), FormataValor(0));
}

TEST_P(SaleRestart, ANewSaleAfterARecordedOneKeepsTheDeliveryData)
{
    fillSale();
    // The NSU would make ReiniciarVenda ask for a reversal. Here the payment belongs to a sale
    // that was completed, so reversing it would give the customer the money back.
    addPayment("CARTAO", 7, 10, "NSU1"); // recorded already: nothing to reverse
    // With -1 as the default kind the sale falls back to 0, the counter sale.
    setPath("Tipo_de_Movimento_Padrao", -1);
    LimparVendaAtual();
    EXPECT_TRUE(services_.calls.isEmpty());
    for (const char* table : {"vendanfce", "vendanfce1", "vendanfce3"})
        EXPECT_EQ(lineCount(table), 0) << table;
    EXPECT_EQ(state_.Terminal_Tipo_de_Movimento, 0);
    EXPECT_EQ(state_.Venda_cliente.codigo, 1);
    EXPECT_EQ(state_.obs_linha_1, "");
    // Freight and delivery address outlive this clearing, unlike in ReiniciarVenda, where both go
    // back to zero; the observations are dropped by both.
    EXPECT_DOUBLE_EQ(state_.Terminal_Vl_Frete, 5);
    EXPECT_EQ(state_.Venda_Endereco_entrega, 3);
    EXPECT_EQ(tblvenda().RecordCount(), 0);
}

// The totals shown once the sale is cleared are those the emptied tables
// give when read.
TEST_P(SaleRestart, TheTotalsShownAfterClearingAreThoseOfTheEmptiedTables)
{
    // fillSale leaves a freight of 5 that clearing keeps. It counts in the total for the delivery
    // kind only: 0 for the counter, 5 for the delivery. A service fee over no items adds nothing.
    const struct {
        const char* name;
        int tipo; // the terminal's default kind of sale
        int taxa; // confignf.tipo_taxa_servico
        double total;
    } cases[] = {{"counter", 0, 0, 0}, {"delivery: the freight stays", 3, 0, 5}, {"service fee", 0, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fillSale();
        setPath("Tipo_de_Movimento_Padrao", c.tipo);
        setConfignf("tipo_taxa_servico", c.taxa);
        LimparVendaAtual();
        // Both texts are taken before LimparItem runs, because it writes the totals again from the
        // tables. Equal texts before and after show that clearing had already displayed the right
        // values.
        const QString total = view_.text("edttotal");
        const QString quantidade = view_.text("lbtotalqtde");
        EXPECT_EQ(total, FormataValor(c.total));
        EXPECT_DOUBLE_EQ(LimparItem().toDouble(), c.total); // read from the tables
        EXPECT_EQ(view_.text("edttotal"), total);
        EXPECT_EQ(view_.text("lbtotalqtde"), quantidade);
    }
}

// Whichever of the work tables hold rows, all five end empty, and so do the
// screen's data sets of them.
TEST_P(SaleRestart, EveryWorkTableEndsEmptyWhicheverHeldRows)
{
    const char* const tabelas[] = {"vendanfce", "vendanfce1", "vendanfce2", "vendanfce3", "vendanfce5"};
    for (const char* cheia : tabelas) {
        SCOPED_TRACE(cheia);
        // A single row of defaults in one table per round, so a clearing that looked at just one
        // table to decide whether there is work to do would leave rows behind in some round.
        dm().dblocal.Exec(QStringLiteral("insert into %1 default values").arg(QLatin1String(cheia)));
        // The data sets must load the new row before the clearing; if they were still empty, the
        // last check would pass without proving that they were refreshed.
        for (DataSet* t : {&tblvenda(), &tblvenda1(), &tblvenda2()})
            t->Refresh();
        EsvaziaTabelasVenda();
        for (const char* t : tabelas)
            EXPECT_EQ(lineCount(t), 0) << t;
        EXPECT_EQ(tblvenda().RecordCount() + tblvenda1().RecordCount() + tblvenda2().RecordCount(), 0);
    }
}

TEST_P(SaleRestart, CashOperationsOpenWithTheTypedAmount)
{
    const struct {
        bool centavos;
        const char* typed;
        double shown;
    } cases[] = {
        {false, "50", 50}, {false, "12,5", 12.5}, {true, "150", 1.5}, {true, "abc", 0}, {false, "", 0},
    };
    for (const auto& c : cases) {
        setPath("Considerar_duas_Casas_decimais", c.centavos);
        // The services outlast the loop's rounds, so earlier calls are dropped to leave exactly
        // one to compare.
        services_.calls.clear();
        AbrirOperacoesValores(c.typed);
        EXPECT_EQ(services_.calls, QStringList{"ShowCashOperations " + FormataValor(c.shown)}) << c.typed;
    }
}

QV_INSTANTIATE_BOTH_ENGINES(SaleRestart);

} // namespace
