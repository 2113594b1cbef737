// What the tab screens change in open tabs: marks of two workstations,
// deleting tabs and items, batches, tables, and moving consumption from
// one tab to another, on both engines.
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/ProgramFolder.h"
#include "core/CodigoInterno.h"
#include "tabs/OperacoesComanda.h"
#include "tabs/TransferenciaConsumo.h"
#include "tests/tabs/TabsFixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Builds tabs, tables and items by direct SQL, runs one operation and then reads the rows back. In
// locais a status of 0 is a free table and 2 one in use. In pre1 a Status_item of 0 or null is
// active, 1 deleted, 2 paid and 4 moved to another tab.
class TabOperations : public qvtest::TabEngines {
protected:
    void SetUp() override
    {
        TabEngines::SetUp();
        if (dbs_) // the tabs of the tests are numbered below the counter
            banco().Exec("update sistema set PRE_Seq_Numero=100");
    }
    // Tab `numero` with number `id2` (its code as id1), at `mesa`.
    void aba(int numero, const QString& id2, const QString& mesa = QString())
    {
        registro(numero, 2, CodigoInterno(PrefixoCodigoInterno::Comanda, id2.toLongLong()), true, mesa);
        // registro receives only the code, so the number that people type is set afterwards.
        // Searches by tab number and the log texts depend on it.
        banco().Exec("update pre set id2=? where numero=?", {id2, numero});
    }
    void mesa(int numero, int status)
    {
        banco().Exec("insert into locais (local_mesa,descricao,status) values (?,?,?)",
                     {numero, QStringLiteral("MESA %1").arg(numero), status});
    }
    int statusMesa(int numero) { return contar("select status from locais where local_mesa=?", {numero}); }
    int status(int item) { return contar("select coalesce(Status_item,0) from pre1 where item=?", {item}); }
    void marcar(const char* terminal, int item)
    {
        // Marks belong to a computer name, and the override lasts until this helper returns.
        // Marking is a toggle, so calling the helper twice for the same terminal and item would
        // unmark it and fail the check below.
        const ComputerNameOverride em{QString::fromLatin1(terminal)};
        EXPECT_EQ(MarcarItemComanda(item), Marcacao::Marcado);
    }
    // Rows of the tables a move changes, to compare before and after.
    QStringList fotografia()
    {
        // Each row becomes one text line and each query has a fixed order, so comparing two lists
        // compares the four tables. A null item state reads as 0, and a null text looks the same
        // as an empty one.
        QStringList out;
        for (const char* sql : {"select numero,id2,status,liquido,produtos from pre order by numero",
                                "select item,numero,coalesce(Status_item,0),Obs from pre1 order by item",
                                "select item,terminal from pre11 order by item,terminal",
                                "select local_mesa,status from locais order by local_mesa"}) {
            for (const Row& r : banco().Select(QString::fromLatin1(sql)).rows) {
                QStringList c;
                for (const QVariant& v : r)
                    c << v.toString();
                out << c.join('|');
            }
        }
        return out;
    }
    static QString logDeHoje()
    {
        QFile f(DailyLog::fileFor(Clock::today()));
        // An absent log gives an empty text, so a contains() check fails plainly.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

} // namespace

TEST_P(TabOperations, EachWorkstationKeepsItsOwnMarks)
{
    aba(1, "10");
    // itemPre takes the tab, product, quantity and price, then optionally the state; the seventh
    // argument is the batch.
    const int a = itemPre(1, 1, 1, 10);
    const int b = itemPre(1, 2, 1, 25);
    const int pago = itemPre(1, 3, 1, 7, 2);
    const int vazio = itemPre(1, 4, 1, 3, QVariant());

    marcar("CAIXA01", a);
    marcar("CAIXA01", vazio); // an empty state is active
    marcar("CAIXA02", a);
    marcar("CAIXA02", b);
    EXPECT_EQ(MarcarItemComanda(pago), Marcacao::NaoAtivo);
    // 10 + 3. The 25 is marked only at CAIXA02 and the paid item was refused. Calls outside
    // marcar() count as CAIXA01.
    EXPECT_DOUBLE_EQ(TotalSelecionadoComanda(1).toDouble(), 13);
    EXPECT_EQ(QtdeItensMarcadosTerminal(1), 2);

    // Unmarking here leaves the other workstation's mark of the same item.
    EXPECT_EQ(MarcarItemComanda(a), Marcacao::Desmarcado);
    EXPECT_DOUBLE_EQ(TotalSelecionadoComanda(1).toDouble(), 3);
    {
        const ComputerNameOverride caixa2{QStringLiteral("CAIXA02")};
        // The same tab seen from CAIXA02: 10 + 25, with the 10 still marked here after CAIXA01
        // dropped its own mark.
        EXPECT_DOUBLE_EQ(TotalSelecionadoComanda(1).toDouble(), 35);
    }
    // Reopening the utility here forgets only this workstation's marks.
    LimparMarcasDoTerminal();
    EXPECT_EQ(QtdeItensMarcadosTerminal(1), 0);
    EXPECT_EQ(contar("select count(*) from pre11 where terminal='CAIXA02'"), 2);
}

TEST_P(TabOperations, DeletingATabFreesItsTableOnlyWhenNoOtherOpenTabSitsThere)
{
    mesa(4, 2);
    aba(1, "10", "4");
    aba(2, "11", "4");
    const int item = itemPre(1, 1, 1, 10);
    // With the complement in pre3 and the mark in pre11, the tab has rows in every table that the
    // deletion has to empty.
    complementoPre(1, item, "BACON", 2);
    marcar("CAIXA01", item);

    ApagarComanda(1);
    EXPECT_EQ(contar("select count(*) from pre where numero=1"), 0);
    EXPECT_EQ(contar("select count(*) from pre1 where numero=1"), 0);
    EXPECT_EQ(contar("select count(*) from pre3 where numero=1"), 0);
    EXPECT_EQ(contar("select count(*) from pre11"), 0);
    // Tab 2 still sits at table 4, so the table stays in use until that tab is deleted as well.
    EXPECT_EQ(statusMesa(4), 2);

    ApagarComanda(2);
    EXPECT_EQ(statusMesa(4), 0);
}

TEST_P(TabOperations, DeactivatingAnItemTogglesOnlyActiveAndDeletedItems)
{
    aba(1, "10");
    // State before, expected answer, state after. A refused change must leave the state as it was.
    const struct {
        QVariant antes;
        AlteracaoItem resultado;
        int depois;
    } casos[] = {
        {0, AlteracaoItem::Desativado, 1},   {QVariant(), AlteracaoItem::Desativado, 1},
        {1, AlteracaoItem::Reativado, 0},    {2, AlteracaoItem::NaoPermitido, 2},
        {4, AlteracaoItem::NaoPermitido, 4},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.antes.toString().toStdString());
        const int item = itemPre(1, 1, 2, 10, c.antes);
        banco().Exec("insert into pre11 (numero,item,terminal) values (1,?,'CAIXA02')", {item});
        EXPECT_EQ(AlternarItemComanda(item), c.resultado);
        EXPECT_EQ(status(item), c.depois);
        // Each round starts with one item and one mark; leftovers would blur the next case.
        banco().Exec("delete from pre1 where item=?", {item});
        banco().Exec("delete from pre11");
    }
    const int item = itemPre(1, 1, 2, 10);
    // A second active item, so the totals below show what remains: 2 x 10 + 5 = 25 at first, 5
    // with the first item off and 20 moved to the cancelled sum, then 25 again.
    itemPre(1, 2, 1, 5);
    banco().Exec("insert into pre11 (numero,item,terminal) values (1,?,'CAIXA02')", {item});
    ASSERT_EQ(AlternarItemComanda(item), AlteracaoItem::Desativado);
    EXPECT_EQ(banco().SelectValue("select Obs from pre1 where item=?", {item}).toString(), "EXCLUSÃO");
    EXPECT_EQ(contar("select count(*) from pre11"), 0); // every mark of it goes
    EXPECT_DOUBLE_EQ(valor("select liquido from pre where numero=1"), 5);
    EXPECT_DOUBLE_EQ(valor("select produtos_cancelados from pre where numero=1"), 20);
    ASSERT_EQ(AlternarItemComanda(item), AlteracaoItem::Reativado);
    // Reactivating sets the note back to null, so no trace of EXCLUSÃO stays on an active item.
    EXPECT_TRUE(banco().SelectValue("select Obs from pre1 where item=?", {item}).isNull());
    EXPECT_DOUBLE_EQ(valor("select liquido from pre where numero=1"), 25);
    EXPECT_EQ(contar("select count(*) from pre where numero=1 and status=true"), 1);
}

TEST_P(TabOperations, CancellingABatchTouchesOnlyItsActiveItems)
{
    aba(1, "10");
    // Batch 2 holds one item in each of the states active, paid and moved; the fourth item is
    // active but in batch 1.
    const int ativo = itemPre(1, 1, 1, 10, 0, 0, 2);
    const int pago = itemPre(1, 2, 1, 20, 2, 0, 2);
    const int movido = itemPre(1, 3, 1, 30, 4, 0, 2);
    const int outro = itemPre(1, 4, 1, 40, 0, 0, 1);
    marcar("CAIXA01", ativo);

    // The answer is the number of items cancelled, not the size of the batch, which is three.
    EXPECT_EQ(CancelarPedidoComanda(1, 2), 1);
    EXPECT_EQ(status(ativo), 1);
    EXPECT_EQ(status(pago), 2);
    EXPECT_EQ(status(movido), 4);
    EXPECT_EQ(status(outro), 0);
    EXPECT_DOUBLE_EQ(valor("select produtos_cancelados from pre where numero=1"), 10);
    // Only the 40 of batch 1 is still active. The paid 20 and the moved 30 do not count towards
    // liquido.
    EXPECT_DOUBLE_EQ(valor("select liquido from pre where numero=1"), 40);
    EXPECT_EQ(contar("select count(*) from pre11"), 0);

    TrocarGarcomPedido(1, 2, 9);
    // Unlike the cancellation, the change of waiter takes the whole batch whatever the item's
    // state: three rows. The item of batch 1 keeps seller 5.
    EXPECT_EQ(contar("select count(*) from pre1 where numero=1 and vendedor=9"), 3);
    EXPECT_EQ(contar("select vendedor from pre1 where item=?", {outro}), 5);
}

TEST_P(TabOperations, TransferringMarkedItemsMakesTheNewTab)
{
    // The transfer below names no table, which would be refused with MesaExigida if the shop
    // required one.
    setPath("COMANDA_Exigir_Mesa", false);
    aba(1, "10");
    const int marcado = itemPre(1, 1, 2, 10);
    complementoPre(1, marcado, "BACON", 2);
    const int livre = itemPre(1, 2, 1, 5);
    const int pago = itemPre(1, 3, 1, 7, 2);
    const int outroCaixa = itemPre(1, 4, 1, 9);
    marcar("CAIXA01", marcado);
    marcar("CAIXA02", outroCaixa);
    // Written by SQL because MarcarItemComanda refuses a paid item. The transfer has to check the
    // state again and not trust the mark, so movidos stays 1.
    banco().Exec("insert into pre11 (numero,item,terminal) values (1,?,'CAIXA01')", {pago}); // a stale mark

    TransferenciaConsumo t;
    t.origem = 1;
    t.comanda = "200";
    // The amount as text, 2 x 10, which the log line quotes.
    t.consumo = "20,00";
    const TransferenciaFeita r = TransferirConsumo(t);

    // An assertion, because the queries that follow need r.destino.
    ASSERT_EQ(r.resultado, ResultadoTransferencia::Feita);
    EXPECT_EQ(r.movidos, 1);
    EXPECT_FALSE(r.origemFechada);
    const RowSet novo =
        banco().Select("select id1,id2,codigo,nome,status,tipo_movimento,id3 from pre where numero=?", {r.destino});
    ASSERT_EQ(novo.rows.size(), 1u);
    const Row& n = novo.rows.front();
    // 52, the number 200 in ten digits, and the check digit: 5 + 3*(2+2) = 17, so 3.
    EXPECT_EQ(n.value(0).toString(), "5200000002003");
    EXPECT_EQ(n.value(1).toString(), "200");
    EXPECT_EQ(n.value(2).toInt(), 1);
    EXPECT_EQ(n.value(3).toString(), "CONSUMIDOR");
    EXPECT_TRUE(n.value(4).toBool());
    EXPECT_EQ(n.value(5).toInt(), 2);
    EXPECT_EQ(n.value(6).toString(), "");
    const RowSet copia = banco().Select(
        "select item,pedido_numero,item_no_movimento,coalesce(Status_item,0),qtde,valor_liquido_total,vendedor,"
        "impressora,tipo_movimento from pre1 where numero=?",
        {r.destino});
    ASSERT_EQ(copia.rows.size(), 1u);
    const Row& c = copia.rows.front();
    // The first batch and first line of the new tab. The copy is active again, while the row it
    // came from goes to state 4.
    EXPECT_EQ(c.value(1).toInt(), 1);
    EXPECT_EQ(c.value(2).toInt(), 1);
    EXPECT_EQ(c.value(3).toInt(), 0);
    EXPECT_DOUBLE_EQ(c.value(4).toDouble(), 2);
    EXPECT_DOUBLE_EQ(c.value(5).toDouble(), 20);
    EXPECT_EQ(c.value(6).toInt(), 5);
    EXPECT_EQ(c.value(7).toInt(), 3);
    // The complement travels with its item, under the item number of the copy.
    EXPECT_EQ(contar("select count(*) from pre3 where item=?", {c.value(0)}), 1);
    // The source row is kept and not deleted: state 4 and a note naming the target tell where the
    // consumption went.
    EXPECT_EQ(status(marcado), 4);
    EXPECT_EQ(banco().SelectValue("select Obs from pre1 where item=?", {marcado}).toString(),
              "TRANSFERIDO PARA COMANDA 200");
    EXPECT_EQ(contar("select count(*) from pre11 where item=?", {marcado}), 0);
    EXPECT_EQ(status(livre), 0);
    EXPECT_EQ(status(pago), 2);
    EXPECT_EQ(status(outroCaixa), 0); // another workstation's mark is its own
    // 5 + 9. The 20 has moved and the paid 7 is not part of liquido.
    EXPECT_DOUBLE_EQ(valor("select liquido from pre where numero=1"), 14);
    EXPECT_DOUBLE_EQ(valor("select liquido from pre where numero=?", {r.destino}), 20);
    EXPECT_TRUE(logDeHoje().contains("TRANSFERENCIA DE CONSUMO (JUNTAR COMANDAS) - COMANDA ORIGINAL Nr.10 R$ 20,00 - "
                                     "MESA Nr.: PARA COMANDA Nr.200"));

    // Into the tab that now exists: one more batch per save, the items
    // numbered after the target's.
    marcar("CAIXA01", livre);
    {
        // Under this name the transfer takes the 9 that CAIXA02 marked, which becomes batch 2. The
        // item just marked at CAIXA01 has to wait for the next call.
        const ComputerNameOverride caixa2{QStringLiteral("CAIXA02")};
        t.destino = ProcurarComandaDestino("200", 1);
        EXPECT_EQ(t.destino, r.destino);
        TransferirConsumo(t);
    }
    t.consumo = "5,00";
    const TransferenciaFeita r2 = TransferirConsumo(t);
    EXPECT_EQ(r2.movidos, 1);
    EXPECT_EQ(contar("select count(*) from pre1 where numero=? and pedido_numero=2", {r.destino}), 1);
    EXPECT_EQ(contar("select count(*) from pre1 where numero=? and pedido_numero=3", {r.destino}), 1);
    EXPECT_EQ(contar("select item_no_movimento from pre1 where numero=? and pedido_numero=3", {r.destino}), 3);
    EXPECT_TRUE(logDeHoje().contains("TRANSFERENCIA DE CONSUMO - COMANDA ORIGINAL Nr.10 R$ 5,00"));
    // The later transfers joined the existing tab; no second one was created under the same
    // number.
    EXPECT_EQ(contar("select count(*) from pre where id2='200'"), 1);
}

TEST_P(TabOperations, MergingMovesTheActiveItemsAndClosesTheSource)
{
    // Table 4 has only tab 1, while table 6 is shared by tabs 2 and 3. That gives a source whose
    // table can be freed and one whose table cannot.
    mesa(4, 2);
    mesa(6, 2);
    aba(1, "10", "4");
    aba(2, "20", "6");
    aba(3, "30", "6");
    const int a = itemPre(1, 1, 1, 10);
    const int pago = itemPre(1, 2, 1, 20, 2);
    const int cancelado = itemPre(1, 3, 1, 30, 1);
    itemPre(2, 1, 1, 10);

    TransferenciaConsumo t;
    t.origem = 1;
    t.comanda = "20";
    t.destino = ProcurarComandaDestino("20", 1);
    // No item is marked in this test: a merge takes every active item of the source.
    t.juntar = true;
    const TransferenciaFeita r = TransferirConsumo(t);

    ASSERT_EQ(r.resultado, ResultadoTransferencia::Feita);
    EXPECT_EQ(r.movidos, 1);
    EXPECT_TRUE(r.origemFechada);
    EXPECT_EQ(status(a), 4);
    EXPECT_EQ(status(pago), 2);
    EXPECT_EQ(status(cancelado), 1);
    // The item that tab 2 already had plus the copy of the one active item.
    EXPECT_EQ(contar("select count(*) from pre1 where numero=2"), 2);
    // The source closes even though its paid and cancelled rows stay on it.
    EXPECT_EQ(contar("select count(*) from pre where numero=1 and status=false"), 1);
    EXPECT_EQ(statusMesa(4), 0);
    EXPECT_DOUBLE_EQ(valor("select liquido from pre where numero=2"), 20);

    // A source whose table holds another open tab leaves it in use.
    itemPre(3, 1, 1, 10);
    // t keeps juntar set from the first merge, so tab 3 is closed too. Table 6 stays in use
    // because tab 2 is open there.
    t.origem = 3;
    t.destino = 2;
    EXPECT_EQ(TransferirConsumo(t).resultado, ResultadoTransferencia::Feita);
    EXPECT_EQ(statusMesa(6), 2);
}

TEST_P(TabOperations, ANewTargetsTableFollowsTheShopsRules)
{
    mesa(5, 0);
    mesa(7, 2);
    aba(1, "10");
    aba(2, "11", "7");
    const int item = itemPre(1, 1, 1, 10);
    // An empty table is refused where one is required. A table in use is refused unless the shop
    // allows several tabs at one table, which is the last case.
    const struct {
        bool exigir;
        bool porMesa;
        const char* mesa;
        ResultadoTransferencia resultado;
    } casos[] = {
        {true, true, "", ResultadoTransferencia::MesaExigida},
        {false, false, "7", ResultadoTransferencia::MesaEmUso},
        {false, true, "7", ResultadoTransferencia::Feita},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mesa);
        setPath("COMANDA_Exigir_Mesa", c.exigir);
        setPath("COMANDA_Comandas_por_Mesa", c.porMesa);
        // Taken before the item is marked, so the mark has to be gone again before the lists are
        // compared.
        const QStringList antes = fotografia();
        marcar("CAIXA01", item);
        TransferenciaConsumo t;
        t.origem = 1;
        t.comanda = "300";
        t.mesa = c.mesa;
        EXPECT_EQ(TransferirConsumo(t).resultado, c.resultado);
        if (c.resultado != ResultadoTransferencia::Feita) {
            // Getting Desmarcado proves that the refused transfer left the mark in place. The call
            // also removes it, which brings pre11 back to the snapshot and lets the next round
            // mark the item again.
            EXPECT_EQ(MarcarItemComanda(item), Marcacao::Desmarcado);
            EXPECT_EQ(fotografia(), antes);
        }
    }
    // Tab 2 and the new tab 300.
    EXPECT_EQ(contar("select count(*) from pre where id3='7' and status=true"), 2);

    // A free table becomes in use with the new tab.
    aba(4, "40");
    // Tab 1's item left with the last case, so another source is needed. The settings of that
    // case, table optional and several tabs allowed, still hold.
    marcar("CAIXA01", itemPre(4, 1, 1, 10));
    TransferenciaConsumo t;
    t.origem = 4;
    t.comanda = "400";
    t.mesa = "5";
    ASSERT_EQ(TransferirConsumo(t).resultado, ResultadoTransferencia::Feita);
    EXPECT_EQ(statusMesa(5), 2);
    EXPECT_EQ(contar("select count(*) from pre where id2='400' and id3='5'"), 1);
}

TEST_P(TabOperations, AMoveThatFailsPartWayLeavesBothTabsAsTheyWere)
{
    mesa(4, 2);
    aba(1, "10", "4");
    aba(2, "20");
    itemPre(1, 1, 1, 10);
    itemPre(1, 2, 1, 20);
    itemPre(1, 3, 1, 30);
    itemPre(2, 1, 1, 5);
    // Taken after the seeding and before the failure is set up, so it is the exact state that both
    // rounds must return to.
    const QStringList antes = fotografia();
    falharItens(3);

    // 2 is a tab that exists. With 0 the transfer has to create tab 500 first, and that new row
    // must vanish as well.
    for (const qint64 destino : {qint64(2), qint64(0)}) {
        TransferenciaConsumo t;
        t.origem = 1;
        t.comanda = destino ? "20" : "500";
        t.destino = destino;
        // A merge also closes the source and frees table 4, so the snapshot covers those changes
        // too.
        t.juntar = true;
        EXPECT_ANY_THROW(TransferirConsumo(t));
        EXPECT_EQ(fotografia(), antes);
    }
}

TEST_P(TabOperations, ChangingTheTableFreesTheOldOneAndTakesTheNew)
{
    mesa(4, 2);
    mesa(5, 0);
    mesa(6, 2);
    aba(1, "10", "4");
    aba(2, "20", "6");

    setPath("COMANDA_Comandas_por_Mesa", false);
    // The last argument tells whether the operator has already agreed to share the table. With one
    // tab per table the answer is a plain refusal; otherwise it is a question for the caller to
    // ask.
    EXPECT_EQ(TrocarMesaComanda(1, "6", false), TrocaMesa::MesaOcupada);
    setPath("COMANDA_Comandas_por_Mesa", true);
    EXPECT_EQ(TrocarMesaComanda(1, "6", false), TrocaMesa::MesaOcupadaPergunta);
    // Neither the refusal nor the pending question has moved the tab.
    EXPECT_EQ(contar("select id3 from pre where numero=1"), 4);

    EXPECT_EQ(TrocarMesaComanda(1, "5", false), TrocaMesa::Feita);
    EXPECT_EQ(statusMesa(4), 0);
    EXPECT_EQ(statusMesa(5), 2);
    // The same call with the agreement given. Table 5, taken a moment ago, is free again because
    // no other tab sits there.
    EXPECT_EQ(TrocarMesaComanda(1, "6", true), TrocaMesa::Feita);
    EXPECT_EQ(statusMesa(5), 0);
    EXPECT_EQ(statusMesa(6), 2);

    setPath("COMANDA_Exigir_Mesa", true);
    EXPECT_EQ(TrocarMesaComanda(1, "", false), TrocaMesa::MesaExigida);
    setPath("COMANDA_Exigir_Mesa", false);
    EXPECT_EQ(TrocarMesaComanda(1, "", false), TrocaMesa::Feita);
    // Leaving the table is stored as null and not as an empty text.
    EXPECT_TRUE(banco().SelectValue("select id3 from pre where numero=1").isNull());
    EXPECT_EQ(statusMesa(6), 2); // tab 20 is still there
}

QV_INSTANTIATE_BOTH_ENGINES(TabOperations);
