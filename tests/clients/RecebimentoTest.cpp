// Money received on account without a window, on both engines: the account
// payment and settlement, the titles settlement with its discount, change
// and re-installment, what a refused statement leaves, two workstations on
// two connections, a month of settlements that reconciles, and the receipts.
#include "clients/FichaFinanceira.h"
#include "clients/QuitacaoTitulos.h"
#include "clients/RecebimentoConta.h"
#include "core/AbntRounding.h"
#include "core/Clock.h"
#include "core/ComputerName.h"
#include "core/Database.h"
#include "core/QtModelDate.h"
#include "core/udm.h"
#include "pos/ContaCliente.h"
#include "tests/clients/RecebimentoFixture.h"
#include "tests/support/GoldenFile.h"

#include <gtest/gtest.h>

namespace {

using namespace qvtest;

// Adds nothing to ReceivingEngines; its name groups the tests below, and the instantiation at the
// end runs every one of them against both engines.
class Receiving : public ReceivingEngines {};

// Each case is settled on emptied tables and checked three times: the totals computed in memory,
// the rows of ficha, and the cash lines in pdv1.
TEST_P(Receiving, TitlesSettleWithDiscountChangeAndCentsThatAddUp)
{
    // p_desconto and p_encargo are percentages of the titles' sum, the rest are amounts. creditos
    // runs parallel to titulos, so the two lists of a case must have the same length.
    struct Caso {
        const char* nome;
        QList<double> titulos;
        double p_desconto;
        double p_encargo;
        double pago;
        double liquido;
        QList<double> creditos;
        QStringList caixa;
    };
    // In the cents case each title alone would round to 30.00, and three of them would credit
    // 90.00 against a net of 89.99. The first title is expected to give up the cent. In the
    // interest case the credits still add up to 72 while the drawer takes 76, since interest is
    // never credited to a title.
    const QList<Caso> casos{
        {"desconto de 10 %, pago exato", {50, 30}, 10, 0, 72, 72, {45, 27}, {"2 DINHEIRO 72 0 null"}},
        {"troco", {50, 30}, 10, 0, 100, 72, {45, 27}, {"2 DINHEIRO 100 0 null", "4 DINHEIRO 0 28 null"}},
        // F2 10,00 on 99,99: 10,001 % (5 decimals); 29,9966667 each.
        {"centavos", {33.33, 33.33, 33.33}, 10.001, 0, 89.99, 89.99, {29.99, 30, 30}, {"2 DINHEIRO 89.99 0 null"}},
        // 80,00 less 8,00 of discount plus 4,00 of interest: 76,00, no change.
        {"juros de 5 %", {50, 30}, 10, 5, 76, 76, {45, 27}, {"2 DINHEIRO 76 0 null"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The sum at the end of the loop reads pdv1 without a filter, so lines of the previous
        // case would be added to this one. The tables are emptied before titulo() is called,
        // because its rows must still be in ficha when the settlement looks for them.
        dm().dbdados.Exec("delete from ficha");
        dm().dbdados.Exec("delete from pdv1");
        QuitacaoTitulos q;
        q.cliente = kTitular;
        for (double v : c.titulos)
            q.titulos << titulo(v);
        q.p_desconto = c.p_desconto;
        q.p_encargo = c.p_encargo;
        q.pagamentos << pagamento("DINHEIRO", 0, c.pago);
        // The same lists and percentages go to the totals and then to the settlement, so a
        // difference between what is announced and what is written shows up here.
        const TotaisQuitacao t = TotaisDaQuitacao(q.titulos, q.pagamentos, q.p_desconto, q.p_encargo);
        EXPECT_DOUBLE_EQ(t.liquido.toDouble(), c.liquido);
        EXPECT_DOUBLE_EQ(t.troco.toDouble(), ValorMostrado(c.pago - c.liquido));
        // Money paid beyond the net goes to troco and never makes saldo negative: 100 paid on 72
        // gives a change of 28 and a balance of 0.
        EXPECT_TRUE(t.saldo.isZero());
        const QuitacaoFeita r = QuitarTitulos(dm().dbdados, state_, q);
        // An ASSERT because the checks below use r.movimento, which means something only for a
        // settlement that was made. A failure here also ends the remaining cases.
        ASSERT_EQ(r.resultado, ResultadoQuitacao::Feita);
        for (int i = 0; i < q.titulos.size(); ++i) {
            EXPECT_DOUBLE_EQ(ficha(q.titulos[i].nro, "credito").toDouble(), c.creditos[i]) << i;
            // The column desconto keeps the percentage and not the amount: 10 for the title of 50,
            // although 5.00 was taken off.
            EXPECT_DOUBLE_EQ(ficha(q.titulos[i].nro, "desconto").toDouble(), c.p_desconto);
            EXPECT_DOUBLE_EQ(ficha(q.titulos[i].nro, "movimentocaixa").toDouble(), r.movimento);
            EXPECT_TRUE(ficha(q.titulos[i].nro, "baixado").toBool());
            EXPECT_EQ(ficha(q.titulos[i].nro, "dt_quitacao").toDate(), QDate(2024, 3, 1));
        }
        // Change is a line of its own and is not netted from the payment: 100 enters, 28 leaves.
        EXPECT_EQ(caixa(), c.caixa);
        EXPECT_EQ(count("pdv1", QStringLiteral("movimento=%1 and numero=7").arg(r.movimento)), c.caixa.size());
        // What the drawer keeps of it is the net.
        EXPECT_DOUBLE_EQ(value("select sum(valor_entrada)-sum(valor_saida) from pdv1"), c.liquido);
    }
}

// The client who owes and the client of the sale in progress are different here, so a settlement
// that took its client from state_ would put the new titles on the wrong account.
TEST_P(Receiving, AReinstallmentBecomesTitlesOfTheTitlesClientAndLeavesTheSaleAlone)
{
    QuitacaoTitulos q;
    q.cliente = kTitular;
    q.titulos << titulo(100);
    // The first amount is what the instalment settles and the second what the new title will owe:
    // 33.34 + 33.33 + 33.33 covers the 100, while 103.00 becomes new debt. The last one carries no
    // due date.
    q.pagamentos << pagamento("CREDIARIO", 1, 33.34, 34.34, QDate(2024, 3, 31))
                 << pagamento("CREDIARIO", 1, 33.33, 34.33, QDate(2024, 4, 30))
                 << pagamento("CREDIARIO", 1, 33.33, 34.33);
    // A sale is left open with a product in it, so that the checks at the end can tell whether the
    // settlement touched it.
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 2));
    const int vendaAntes = lineCount();
    const QuitacaoFeita r = QuitarTitulos(dm().dbdados, state_, q);
    ASSERT_EQ(r.resultado, ResultadoQuitacao::Feita);
    ASSERT_EQ(r.documentos.size(), 3);
    // A set drops repeats, so a size of 3 means that no two instalments share a document number.
    EXPECT_EQ(QSet<QString>(r.documentos.begin(), r.documentos.end()).size(), 3);
    // Ordered by nro, the rows come in the order they were written, which lets the loop match them
    // by index with the payments and with r.documentos.
    const RowSet novos = dm().dbdados.Select(
        "select codigo,documento,debito,vencimento,baixado,tipo_lancamento,descricao,movimento from ficha where "
        "descricao='REPARCELAMENTO DE DEBITO' order by nro");
    ASSERT_EQ(novos.rows.size(), 3u);
    // The instalment given without a date is expected to fall due on 1 March, the day of the
    // settlement.
    const QList<QDate> vencimentos{QDate(2024, 3, 31), QDate(2024, 4, 30), QDate(2024, 3, 1)};
    const QList<double> debitos{34.34, 34.33, 34.33};
    for (int i = 0; i < 3; ++i) {
        const Row& n = novos.rows[static_cast<std::size_t>(i)];
        EXPECT_EQ(n[0].toInt(), kTitular);
        EXPECT_EQ(n[1].toString(), r.documentos[i]);
        EXPECT_TRUE(n[1].toString().startsWith("51"));
        EXPECT_DOUBLE_EQ(n[2].toDouble(), debitos[i]);
        EXPECT_EQ(n[3].toDate(), vencimentos[i]);
        EXPECT_FALSE(n[4].toBool());
        EXPECT_EQ(n[5].toInt(), 6);
        EXPECT_DOUBLE_EQ(n[7].toDouble(), r.movimento);
    }
    // The old title is credited with its own 100, not with the 103.00 of the new ones.
    EXPECT_DOUBLE_EQ(ficha(q.titulos[0].nro, "credito").toDouble(), 100);
    EXPECT_EQ(state_.Venda_cliente.codigo, kDaVenda);
    EXPECT_EQ(lineCount(), vendaAntes);
    EXPECT_EQ(count("ficha", QStringLiteral("codigo=%1").arg(kDaVenda)), 0);
}

// A settlement is empty only when it has neither titles nor payments; payments alone are still
// recorded.
TEST_P(Receiving, NothingToSettleRunsNothing)
{
    EXPECT_EQ(QuitarTitulos(dm().dbdados, state_, {}).resultado, ResultadoQuitacao::Vazia);
    // The counter in sistema stays at 100: an empty settlement must not use up a movement number.
    EXPECT_EQ(dm().dbdados.SelectValue("select movimento from sistema").toInt(), 100);
    EXPECT_FALSE(dm().dbdados.InTransaction());
    // Every title taken off after 50,00 was paid: the money is still in
    // the drawer, all of it change.
    QuitacaoTitulos q;
    q.pagamentos << pagamento("DINHEIRO", 0, 50);
    ASSERT_EQ(QuitarTitulos(dm().dbdados, state_, q).resultado, ResultadoQuitacao::Feita);
    // With no titles the net is zero, so the 50 goes in and comes out again and the drawer nets
    // nothing.
    EXPECT_EQ(caixa(), (QStringList{"2 DINHEIRO 50 0 null", "4 DINHEIRO 0 50 null"}));
}

TEST_P(Receiving, AccountPaymentsAndSettlements)
{
    // quitar chooses between closing the account and a payment on it. saldo reaches only
    // QuitarConta, so its value in the last case has no effect.
    struct Caso {
        const char* nome;
        bool quitar;
        double valor;
        SaldoQuitacao saldo;
        // "descricao debito credito baixado" of the rows written.
        QStringList escritos;
        bool fechadas; // the selection's rows closed with the batch
        double aberto; // what the account nets afterwards
        QStringList caixa;
    };
    // Every case starts from 100 owed. With 60 paid, Lancar writes the missing 40 as a new open
    // debit, while Perdoar writes it as a closed credit and leaves nothing owed. A part payment
    // stays open beside the debits: 70 + 30 - 30 = 70.
    const QList<Caso> casos{
        {"pago 100",
         true,
         100,
         SaldoQuitacao::Lancar,
         {"QUITAÇÃO DO CONVÊNIO 0 100 1"},
         true,
         0,
         {"2 DINHEIRO 100 0 null"}},
        {"troco",
         true,
         120,
         SaldoQuitacao::Lancar,
         {"QUITAÇÃO DO CONVÊNIO 0 100 1"},
         true,
         0,
         {"2 DINHEIRO 120 0 null", "4 DINHEIRO 0 20 null"}},
        {"60 e saldo lançado",
         true,
         60,
         SaldoQuitacao::Lancar,
         {"SALDO PENDENTE DA QUITACAO DO CONVENIO 40 0 0", "QUITAÇÃO DO CONVÊNIO 0 60 1"},
         true,
         40,
         {"2 DINHEIRO 60 0 null"}},
        {"60 e saldo perdoado",
         true,
         60,
         SaldoQuitacao::Perdoar,
         {"DESCONTO NA QUITACAO DO CONVENIO 0 40 1", "QUITAÇÃO DO CONVÊNIO 0 60 1"},
         true,
         0,
         {"2 DINHEIRO 60 0 null"}},
        {"abatimento de 30",
         false,
         30,
         SaldoQuitacao::Lancar,
         {"PAGAMENTO PARCIAL 0 30 0"},
         false,
         70,
         {"2 DINHEIRO 30 0 null"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Database& b = dm().dbdados;
        b.Exec("delete from ficha");
        b.Exec("delete from pdv1");
        const int a = conta(70);
        const int d = conta(30);
        // Taken after the two debits are in, so that nro above this mark selects just the rows the
        // call writes.
        const int maxAntes = b.SelectValue("select max(nro) from ficha").toInt();
        // devido is handed in by the caller and has to match the two debits above, 70 + 30. Change
        // and balance are measured from it.
        PagamentoConta p{
            .codigo = kTitular, .forma = "DINHEIRO", .valor = c.valor, .devido = 100, .vencimento = QDate(2024, 3, 20)};
        const RecebimentoConta r =
            c.quitar ? QuitarConta(b, state_, p, selecaoAberta(), c.saldo) : AbaterConta(b, state_, p);
        ASSERT_TRUE(r.feito);
        QStringList escritos;
        // Sorting by nro makes the order of writing part of the check: the balance row comes
        // before the payment row.
        for (const Row& l : b.Select("select descricao,debito,credito,baixado,documento,movimento,lote_nr,vencimento "
                                     "from ficha where nro>? order by nro",
                                     {maxAntes})
                                .rows) {
            // A double given to arg() prints without trailing zeros, so a credit of 100 reads
            // "100" as in the table.
            escritos << QStringLiteral("%1 %2 %3 %4")
                            .arg(l[0].toString())
                            .arg(l[1].toDouble())
                            .arg(l[2].toDouble())
                            .arg(l[3].toBool() ? 1 : 0);
            EXPECT_EQ(l[4].toString(), QStringLiteral("PGTO-%1").arg(r.movimento));
            EXPECT_DOUBLE_EQ(l[5].toDouble(), r.movimento);
            if (c.quitar) {
                EXPECT_EQ(l[6].toInt(), r.lote);
            }
            if (l[0].toString().startsWith("SALDO")) {
                // Due when a purchase made today would be.
                QString venc;
                VencimentoCompraCliente(QString::number(kTitular), venc);
                // Two single quotes in a Qt date format print one. VencimentoCompraCliente hands
                // the date back already quoted, so 2024-03-20 has to be compared as '2024-03-20',
                // quotes included.
                EXPECT_EQ(l[7].toDate().toString("''yyyy-MM-dd''"), venc);
            } else if (!l[7].isNull()) {
                // A row may have no due date; one that has it must carry the date of the payment.
                EXPECT_EQ(l[7].toDate(), QDate(2024, 3, 20));
            }
        }
        EXPECT_EQ(escritos, c.escritos);
        for (int nro : {a, d}) {
            // Closing marks both debits with the batch and the day, even when only 60 was paid; a
            // part payment closes neither.
            EXPECT_EQ(ficha(nro, "baixado").toBool(), c.fechadas);
            if (c.fechadas) {
                EXPECT_EQ(ficha(nro, "lote_nr").toInt(), r.lote);
                EXPECT_EQ(ficha(nro, "dt_quitacao").toDate(), QDate(2024, 3, 1));
            }
        }
        EXPECT_DOUBLE_EQ(DevidoNaSelecao(b, kTitular, selecaoAberta()).toDouble(), c.aberto);
        EXPECT_EQ(caixa(), c.caixa);
    }
}

TEST_P(Receiving, AClosedRowIsNotClosedAgain)
{
    conta(100);
    const int velha =
        LancaFicha(dm().dbdados, {.codigo = kTitular, .data = QDate(2024, 2, 1), .debito = 50.0, .baixado = true});
    // Lot and date are set to values that differ from those of a settlement made on 1 March, so a
    // closing that also caught rows already closed would overwrite them visibly.
    dm().dbdados.Exec("update ficha set lote_nr=3,dt_quitacao='2024-02-10' where nro=?", {velha});
    const RecebimentoConta r = QuitarConta(
        dm().dbdados, state_, {.codigo = kTitular, .forma = "DINHEIRO", .valor = 100, .devido = 100, .vencimento = {}},
        selecaoAberta(), SaldoQuitacao::Lancar);
    ASSERT_TRUE(r.feito);
    EXPECT_EQ(ficha(velha, "lote_nr").toInt(), 3);
    EXPECT_EQ(ficha(velha, "dt_quitacao").toDate(), QDate(2024, 2, 10));
}

TEST_P(Receiving, ARefusedCashLineLeavesEverythingAsItWas)
{
    QuitacaoTitulos q;
    q.cliente = kTitular;
    q.titulos << titulo(50) << titulo(30);
    // The payments come to 110 against titles of 80, so a change line is due as well and the
    // refusal falls on a settlement with several rows to write.
    q.pagamentos << pagamento("DINHEIRO", 0, 100) << pagamento("CREDIARIO", 1, 10, 10, QDate(2024, 4, 1));
    conta(100);
    const PagamentoConta p{.codigo = kTitular, .forma = "DINHEIRO", .valor = 60, .devido = 100, .vencimento = {}};
    // Taken after the titles and the account row exist, so the comparison below covers only what
    // the three refused calls might leave.
    const QString antes = fotografia();
    falhaNoCaixa(true);
    EXPECT_ANY_THROW(QuitarTitulos(dm().dbdados, state_, q));
    // Checked after each refusal, because the next call uses the same connection and would
    // otherwise run inside the transaction left behind.
    EXPECT_FALSE(dm().dbdados.InTransaction());
    EXPECT_ANY_THROW(QuitarConta(dm().dbdados, state_, p, selecaoAberta(), SaldoQuitacao::Lancar));
    EXPECT_FALSE(dm().dbdados.InTransaction());
    EXPECT_ANY_THROW(AbaterConta(dm().dbdados, state_, p));
    EXPECT_FALSE(dm().dbdados.InTransaction());
    EXPECT_EQ(fotografia(), antes);
    // The same inputs must go through once cash lines are accepted again, which shows that the
    // refusals left neither a closed title nor a blocked connection.
    falhaNoCaixa(false);
    EXPECT_EQ(QuitarTitulos(dm().dbdados, state_, q).resultado, ResultadoQuitacao::Feita);
    EXPECT_TRUE(QuitarConta(dm().dbdados, state_, p, selecaoAberta(), SaldoQuitacao::Lancar).feito);
    EXPECT_EQ(count("pdv1"), 4); // two payments and the change; the account's
}

TEST_P(Receiving, TwoWorkstationsSettleOnceAndTheSecondWritesNothing)
{
    // A second connection under its own name, opened on the same database, so what one commits the
    // other can see.
    Database outra(QStringLiteral("outra"));
    outra.Open(databases().sharedParams());
    QuitacaoTitulos q;
    q.cliente = kTitular;
    q.titulos << titulo(50) << titulo(30);
    q.pagamentos << pagamento("DINHEIRO", 0, 80);
    conta(100);
    const PagamentoConta p{.codigo = kTitular, .forma = "DINHEIRO", .valor = 100, .devido = 100, .vencimento = {}};

    // Both screens opened on the same titles and account; this one settles.
    ASSERT_EQ(QuitarTitulos(dm().dbdados, state_, q).resultado, ResultadoQuitacao::Feita);
    ASSERT_TRUE(QuitarConta(dm().dbdados, state_, p, selecaoAberta(), SaldoQuitacao::Lancar).feito);
    // Taken between the two workstations: whatever the second one wrote would change it.
    const QString depois = fotografia();
    // The other one, on its own connection, finds them settled.
    EXPECT_EQ(QuitarTitulos(outra, state_, q).resultado, ResultadoQuitacao::JaQuitados);
    // A settlement that comes second is reported by its result and not by an exception, and it
    // leaves no transaction open.
    EXPECT_FALSE(QuitarConta(outra, state_, p, selecaoAberta(), SaldoQuitacao::Lancar).feito);
    EXPECT_FALSE(outra.InTransaction());
    EXPECT_EQ(fotografia(), depois);
    // A title settled elsewhere in the middle of a list keeps the rest open.
    dm().dbdados.Exec("delete from ficha");
    dm().dbdados.Exec("delete from pdv1");
    QuitacaoTitulos r;
    r.titulos << titulo(10) << titulo(20);
    r.pagamentos << pagamento("DINHEIRO", 0, 30);
    // The other connection closes the second title after the list was built. Settling is all or
    // nothing, so the first title must stay open and no cash line may be written.
    outra.Exec("update ficha set baixado=true where nro=?", {r.titulos[1].nro});
    EXPECT_EQ(QuitarTitulos(dm().dbdados, state_, r).resultado, ResultadoQuitacao::JaQuitados);
    EXPECT_FALSE(ficha(r.titulos[0].nro, "baixado").toBool());
    EXPECT_EQ(count("pdv1"), 0);
    outra.Close();
}

// Each day computes its expected amounts by hand and adds them up; the totals in the database are
// compared with those sums only after the last day.
TEST_P(Receiving, AMonthOfSettlementsReconcilesToTheCent)
{
    // Cents as the shop rounds them (ABNT NBR 5891: a half goes to the even
    // cent, 1,605 -> 1,60).
    const auto centavos = [](double v) { return ArredondaABNT(v, 2); };
    double liquidoMostrado = 0;
    double creditosEEncargos = 0;
    double reparcelado = 0;
    int movimentos = 0;
    for (int dia = 1; dia <= 28; ++dia) {
        // Lives for one turn of the loop, so each settlement is made on its own day of February.
        ClockOverride relogio(QDateTime(QDate(2024, 2, dia), QTime(9, dia)));
        QuitacaoTitulos q;
        q.cliente = kTitular;
        // Amounts and percentages vary with the day. Day 1 has 11.37 + 33.33 + 14.02 = 58.72 with
        // 3.3333 % off, a net of 56.76. Days divisible by 3 have no discount, days divisible by 5
        // carry interest.
        q.titulos << titulo(10 + dia * 1.37) << titulo(33.33) << titulo(7.01 * (dia % 4 + 1));
        q.p_desconto = dia % 3 == 0 ? 0 : 10.0 / (dia + 2);
        q.p_encargo = dia % 5 == 0 ? 2.5 : 0;
        // The net by hand: the titles less the discount plus the interest,
        // in cents; the interest alone likewise.
        double bruto = 0;
        for (const TituloReceber& t : q.titulos)
            bruto += t.valor;
        // Discount and interest are both taken on the gross and rounded once, on the sum; applying
        // one on top of the other would give a different net.
        const double liquido = centavos(bruto * (100 - q.p_desconto + q.p_encargo) / 100);
        const double encargos = centavos(bruto * q.p_encargo / 100);
        // Half in cash, rounded up to the next 5 (change), the rest either
        // on a second form or re-installed.
        const double metade = centavos(liquido / 2);
        // Taken as the difference and not as a second half, so an odd cent is not lost and the two
        // parts add up to the net.
        const double resto = centavos(liquido - metade);
        // On day 1 half of 56.76 is 28.38, paid with 30, which leaves 1.62 of change.
        q.pagamentos << pagamento("DINHEIRO", 0, std::ceil(metade / 5) * 5);
        // Odd days pay the rest by card, even days re-install it with 3 % more. Only the amount
        // before the 3 % counts towards the net.
        if (dia % 2)
            q.pagamentos << pagamento("CARTAO", 0, resto);
        else
            q.pagamentos << pagamento("CREDIARIO", 1, resto, centavos(resto * 1.03), QDate(2024, 3, dia));
        const TotaisQuitacao t = TotaisDaQuitacao(q.titulos, q.pagamentos, q.p_desconto, q.p_encargo);
        EXPECT_DOUBLE_EQ(t.liquido.toDouble(), liquido) << dia;
        EXPECT_DOUBLE_EQ(t.encargos.toDouble(), encargos) << dia;
        ASSERT_EQ(QuitarTitulos(dm().dbdados, state_, q).resultado, ResultadoQuitacao::Feita);
        ++movimentos;
        liquidoMostrado += liquido;
        creditosEEncargos += encargos;
        if (dia % 2 == 0)
            reparcelado += centavos(resto * 1.03);
    }
    // baixado=true keeps the settled titles and leaves out the new instalments, which are of type
    // 6 too but still open. Interest is added separately because the credits do not contain it.
    creditosEEncargos += value("select sum(credito) from ficha where tipo_lancamento=6 and baixado=true");
    const double caixa = value("select sum(valor_entrada)-sum(valor_saida) from pdv1");
    // The tolerance is a tenth of a cent: wide enough for the noise of adding doubles, too narrow
    // to hide a missing cent. Re-installed amounts count in the drawer lines as well, without
    // their 3 %.
    EXPECT_NEAR(caixa, liquidoMostrado, 0.001);
    EXPECT_NEAR(creditosEEncargos, liquidoMostrado, 0.001);
    EXPECT_NEAR(value("select sum(debito) from ficha where descricao='REPARCELAMENTO DE DEBITO'"), reparcelado, 0.001);
    EXPECT_EQ(count("pdv1", "cupom_numero is not null"), 0);
    EXPECT_EQ(movimentos, 28);
}

TEST_P(Receiving, ReceiptsEqualTheirGoldenTexts)
{
    // The time is passed in, so the texts do not depend on the day the test runs.
    const QDateTime quando(QDate(2024, 3, 1), QTime(10, 0, 5));
    const QString nome = QStringLiteral("MARIA D'AJUDA");
    // Joins the lines with line feeds and ends the last one too, since the golden file is compared
    // as a single text.
    auto golden = [](const char* arquivo, const QStringList& linhas) {
        qvtest::ExpectGolden(std::string("tests/clients/golden/") + arquivo,
                             (linhas.join(u'\n') + u'\n').toStdString());
    };
    golden("abatimento_convenio.txt", LinhasComprovanteAbatimento(kTitular, nome, "DINHEIRO", 30, quando));
    // The two account receipts cover both sides of the 100 owed: 120 paid gives 20 of change, 60
    // paid leaves a balance of 40.
    golden("quitacao_convenio_troco.txt", LinhasComprovanteQuitacaoConta(kTitular, nome, "DINHEIRO", 120, 100, quando));
    golden("quitacao_convenio_saldo.txt", LinhasComprovanteQuitacaoConta(kTitular, nome, "PIX", 60, 100, quando));
    QuitacaoTitulos q;
    q.cliente = kTitular;
    q.nome = nome;
    // The second title has a null date, so the receipt is also printed for a title without one.
    // The titles less 10 % come to 72 and the payments to 80, which leaves 8 of change.
    q.titulos << titulo(50, QDate(2024, 3, 10)) << titulo(30, QDate());
    q.p_desconto = 10;
    q.pagamentos << pagamento("DINHEIRO", 0, 50) << pagamento("CARTAO DE CREDITO VISA", 0, 30);
    golden("quitacao_titulos.txt",
           LinhasComprovanteQuitacaoTitulos(
               q, quando, {.largura = 48, .expandida = 24, .ativaExpandido = "<e>", .desativaExpandido = "</e>"}));
}

// Tests written with TEST_P run only for an instantiated suite, so without this line none of the
// above would be executed.
QV_INSTANTIATE_BOTH_ENGINES(Receiving);

} // namespace
