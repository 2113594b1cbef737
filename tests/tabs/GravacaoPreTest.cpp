// Saving the sale in progress into a tab or a pre-sale, on both engines.
#include "core/Clock.h"
#include "core/LookupScreens.h"
#include "core/SqlLiteral.h"
#include "core/CodigoInterno.h"
#include "tabs/GravacaoPre.h"
#include "tabs/ui/SalvarVenda.h"
#include "tests/tabs/TabsFixture.h"

#include <QFile>

#include <gtest/gtest.h>

using qvtest::SaleCatalogue;

// Checks how the sale in progress becomes a tab or a pre-sale, starting with the thirteen-figure
// codes that identify one. Most tests put lines into the workstation's local sale with vender and
// complemento, call GravarComanda or GravarPreVenda, and then read the shared tables pre, pre1 and
// pre3. A save also passes through a journal file, so they look at what remains locally: nothing
// after a success, the journal and the whole sale after a failure. The numbers expected in the
// first tab follow from the counters set up by the fixture.
TEST(TabCodes, PrefixNumberAndCheckFigure)
{
    // The last figure is an EAN-13 check digit. For 123 the first twelve are 520000000123;
    // weighted 1 and 3 in turn they add up to 5 + 6 + 3 + 2 + 9 = 25, and 5 more reach the next
    // ten. In the long case the ten figures 3456789012 stay after 52.
    const struct {
        PrefixoCodigoInterno prefixo;
        qint64 numero;
        const char* codigo;
    } casos[] = {
        {PrefixoCodigoInterno::Comanda, 123, "5200000001235"},
        {PrefixoCodigoInterno::Comanda, 0, "5200000000009"},
        {PrefixoCodigoInterno::Comanda, 42, "5200000000429"},
        // Only the last figures of a larger number stay.
        {PrefixoCodigoInterno::Comanda, 123456789012LL, "5234567890124"},
        {PrefixoCodigoInterno::CartaoPreVenda, 7, "5710000000072"},
        {PrefixoCodigoInterno::Pedido, 31, "5720000000316"},
        {PrefixoCodigoInterno::Orcamento, 1234, "5700000012342"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(CodigoInterno(c.prefixo, c.numero), c.codigo);
    }
}

namespace {

// Adds to the base fixture the state that the saves count from: the two counters and two tables,
// one free and one not.
class TabSaving : public qvtest::TabEngines {
protected:
    void SetUp() override
    {
        TabEngines::SetUp();
        if (!dbs_)
            return;
        // The next movement is therefore 42 and the next record 10, which the first test expects
        // by value.
        banco().Exec("update sistema set movimento=41,PRE_Seq_Numero=9");
        banco().Exec("insert into locais (local_mesa,descricao,status) values (5,'MESA 5',0)");
        // Status 3 is neither free (0) nor in use (2); a save must leave it alone.
        banco().Exec("insert into locais (local_mesa,descricao,status) values (6,'MESA 6',3)");
    }
    // The items of a record in item order: item_no_movimento.
    QList<qint64> noMovimento(int numero)
    {
        QList<qint64> out;
        // Ordered by the item key, so the list follows the order in which the lines were stored.
        for (const Row& r :
             banco().Select("select item_no_movimento from pre1 where numero=? order by item", {numero}).rows)
            out << r.value(0).toLongLong();
        return out;
    }
    int numeroDe(const QString& id1)
    {
        return banco().SelectValue("select numero from pre where id1=?", {id1}).toInt();
    }
};

} // namespace

TEST_P(TabSaving, NewTabWithoutCodesTakesTheMovementNumberAsItsCode)
{
    // Holds the clock still while it is in scope, so the date and time stored can be compared
    // exactly.
    ClockOverride relogio(QDateTime(QDate(2026, 3, 5), QTime(20, 15, 42)));
    const int pao = vender(SaleCatalogue::kArroz, 2);
    // Quotes never break a journal (the item field drops them; a line can
    // still carry one).
    dblocal().Exec("update vendanfce set descricao=? where item_na_venda=?", {QString::fromUtf8("PÃO D'ÁGUA"), pao});
    const int pizza = vender(SaleCatalogue::kPizza);
    complemento(pizza, SaleCatalogue::kBorda, "BORDA", 2.5);
    // All three codes are empty, so the save has to make up the code of the tab itself.
    TComanda c = comanda(QString(), QString(), QString(), 2);
    c.obs1_venda = "SEM CEBOLA P/ D'ANA";

    GravarComanda(c);

    const RowSet pre = banco().Select("select numero,id1,id2,id3,movimento,tipo_movimento,status,terminal,data,hora,"
                                      "obs1_venda,produtos,liquido from pre");
    ASSERT_EQ(pre.rows.size(), 1u);
    const Row& p = pre.rows.front();
    // The counter stood at 9, so this record takes 10.
    EXPECT_EQ(p.value(0).toInt(), 10);
    EXPECT_EQ(p.value(1).toString(), "5200000000429");
    // The typed number was empty as well and gets the whole code, not just 42.
    EXPECT_EQ(p.value(2).toString(), "5200000000429");
    EXPECT_EQ(p.value(3).toString(), "");
    EXPECT_DOUBLE_EQ(p.value(4).toDouble(), 42);
    EXPECT_EQ(p.value(5).toInt(), 2);
    EXPECT_TRUE(p.value(6).toBool());
    EXPECT_EQ(p.value(7).toString(), "CAIXA01");
    EXPECT_EQ(p.value(8).toDate(), QDate(2026, 3, 5));
    EXPECT_EQ(p.value(9).toTime(), QTime(20, 15, 42));
    EXPECT_EQ(p.value(10).toString(), "SEM CEBOLA P/ D'ANA");
    // Two of rice at 10,00 make 20; the other 10 is the pizza's line.
    EXPECT_DOUBLE_EQ(p.value(11).toDouble(), 30);
    EXPECT_DOUBLE_EQ(p.value(12).toDouble(), 30);

    const RowSet itens = banco().Select("select item,descricao,qtde,valor_bruto_unitario,valor_liquido_unitario,"
                                        "valor_liquido_total,pedido_numero,item_no_movimento,vendedor,impresso,etapa,"
                                        "tipo_movimento,data_hora_pedido,grupo,marca from pre1 order by item");
    ASSERT_EQ(itens.rows.size(), 2u);
    const Row& arroz = itens.rows[0];
    EXPECT_EQ(arroz.value(1).toString(), QString::fromUtf8("PÃO D'ÁGUA"));
    EXPECT_DOUBLE_EQ(arroz.value(2).toDouble(), 2);
    EXPECT_DOUBLE_EQ(arroz.value(3).toDouble(), 10);
    EXPECT_DOUBLE_EQ(arroz.value(4).toDouble(), 10);
    EXPECT_DOUBLE_EQ(arroz.value(5).toDouble(), 20);
    EXPECT_EQ(arroz.value(6).toInt(), 1);
    EXPECT_EQ(arroz.value(7).toInt(), 11);
    EXPECT_EQ(arroz.value(8).toInt(), 2);
    EXPECT_FALSE(arroz.value(9).toBool());
    EXPECT_EQ(arroz.value(10).toInt(), 1);
    EXPECT_EQ(arroz.value(11).toInt(), 2);
    // The order time keeps hour and minute only, 20:15 for 20:15:42, while the record's own time
    // above keeps the seconds.
    EXPECT_EQ(arroz.value(12).toDateTime(), QDateTime(QDate(2026, 3, 5), QTime(20, 15)));
    EXPECT_EQ(arroz.value(13).toString(), "LINHA");
    EXPECT_EQ(arroz.value(14).toString(), "MARCA");
    EXPECT_EQ(itens.rows[1].value(7).toInt(), 12);
    // The add-on belongs to the pizza by the item's own key.
    const RowSet borda = banco().Select("select numero,item,codigo,descricao,valor from pre3");
    ASSERT_EQ(borda.rows.size(), 1u);
    EXPECT_EQ(borda.rows[0].value(0).toInt(), 10);
    // The shared table gives the item a key of its own, so the add-on must be stored under that
    // key and not under the line number of the local sale.
    EXPECT_EQ(borda.rows[0].value(1).toInt(), itens.rows[1].value(0).toInt());
    EXPECT_EQ(borda.rows[0].value(3).toString(), "BORDA");
    EXPECT_DOUBLE_EQ(borda.rows[0].value(4).toDouble(), 2.5);

    // A journal left after a good save would look like one that failed.
    EXPECT_TRUE(jornais("comanda_*.txt").isEmpty());
    EXPECT_EQ(lineCount(), 0); // a new sale
    EXPECT_EQ(lineCount("vendanfce2"), 0);
    EXPECT_EQ(view_.notices, QStringList{"Encerrando Movimento... @52"});
    // The default is true, so this passes only if the notice was really hidden and not merely
    // never shown.
    EXPECT_FALSE(view_.visible.value("pnaviso", true));
}

TEST_P(TabSaving, ANewTabOnAFreeTablePutsItInUse)
{
    const struct {
        const char* mesa;
        int depois;
    } casos[] = {{"5", 2}, {"6", 3}};
    // Table 5 goes from free to in use; table 6 keeps its 3, as only a free table changes.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mesa);
        vender(SaleCatalogue::kArroz);
        // Tabs 105 and 106: the tab number differs from the table number, so mixing up the two
        // would show.
        GravarComanda(comanda(CodigoInterno(PrefixoCodigoInterno::Comanda, QString(c.mesa).toInt() + 100),
                              QString::number(QString(c.mesa).toInt() + 100), c.mesa));
        EXPECT_EQ(contar("select status from locais where local_mesa=?", {QString(c.mesa).toInt()}), c.depois);
        EXPECT_EQ(contar("select count(*) from pre where id3=?", {c.mesa}), 1);
    }
}

TEST_P(TabSaving, EachSaveIsTheNextBatchOfTheTab)
{
    registro(20, 2, "5200000000207");
    itemPre(20, SaleCatalogue::kArroz, 1, 10, 0, 0, 1);
    // Already paid (status 2), yet it still counts for the numbering, and the next batch is 3.
    itemPre(20, SaleCatalogue::kArroz, 1, 10, 2, 0, 2);
    // Ten lines, so that the line number reaches two figures.
    for (int i = 0; i < 10; ++i)
        vender(SaleCatalogue::kArroz);

    GravarComanda(comanda("5200000000207"));

    // The first two entries belong to the items already there. The line number is written after
    // the batch and not added to it, so 39 is followed by 310.
    EXPECT_EQ(noMovimento(20).mid(2), (QList<qint64>{31, 32, 33, 34, 35, 36, 37, 38, 39, 310}));
    EXPECT_EQ(contar("select count(*) from pre1 where numero=20 and pedido_numero=3"), 10);
    EXPECT_EQ(contar("select count(*) from pre"), 1);
    // The paid item of batch 2 counts in no total.
    EXPECT_DOUBLE_EQ(valor("select liquido from pre where numero=20"), 110);
}

TEST_P(TabSaving, AnUnknownCodeWithAKnownTabNumberGoesToThatTab)
{
    registro(30, 2, "5200000000306");
    banco().Exec("update pre set id2='15' where numero=30");
    vender(SaleCatalogue::kArroz, 3);

    // The code matches no record, so the tab is found by its typed number, 15; otherwise a second
    // record would appear.
    GravarComanda(comanda("5200000009990", "15"));

    EXPECT_EQ(contar("select count(*) from pre"), 1);
    EXPECT_EQ(noMovimento(30), QList<qint64>{11});
    EXPECT_DOUBLE_EQ(valor("select produtos from pre where numero=30"), 30);
    // A closed tab with the same codes is never saved into.
    banco().Exec("update pre set status=false where numero=30");
    vender(SaleCatalogue::kArroz);
    GravarComanda(comanda("5200000000306", "15"));
    // Code and number both match the closed tab, and still a new record is made beside it.
    EXPECT_EQ(contar("select count(*) from pre where id1='5200000000306'"), 2);
}

TEST_P(TabSaving, APreSaleWithoutClientIsTheConsumersAndGrowsByIdentifier)
{
    vender(SaleCatalogue::kArroz);
    vender(SaleCatalogue::kQueijo, 0.5);
    const int pizza = vender(SaleCatalogue::kPizza);
    complemento(pizza, SaleCatalogue::kBorda, "BORDA", 2.5);
    TPre p;
    p.id1 = CodigoInterno(PrefixoCodigoInterno::CartaoPreVenda, 7);
    // The identifier has a letter outside ASCII, which must come back unchanged from both engines.
    p.id_pre = QString::fromUtf8("Ç7");
    p.status = true;
    p.atendente = 4;
    p.nome_atendente = "GERENTE";
    p.data = Clock::todayModel();
    ASSERT_TRUE(GravarPreVenda(p));

    const RowSet pre =
        banco().Select("select numero,codigo,nome,tipo_movimento,id_pre,atendente,nome_atendente from pre");
    ASSERT_EQ(pre.rows.size(), 1u);
    // No client was given in p, so the save fills in client 1 with its name.
    EXPECT_EQ(pre.rows[0].value(1).toInt(), 1);
    EXPECT_EQ(pre.rows[0].value(2).toString(), "CONSUMIDOR");
    EXPECT_EQ(pre.rows[0].value(3).toInt(), 1);
    EXPECT_EQ(pre.rows[0].value(4).toString(), QString::fromUtf8("Ç7"));
    EXPECT_EQ(pre.rows[0].value(5).toInt(), 4);
    const int numero = pre.rows[0].value(0).toInt();
    EXPECT_EQ(noMovimento(numero), (QList<qint64>{11, 12, 13}));
    EXPECT_EQ(contar("select count(*) from pre1 where tipo_movimento=1 and vendedor is null"), 3);
    // The add-on hangs on the third line, the pizza, through the key of the stored item.
    EXPECT_EQ(contar("select count(*) from pre3 p3 join pre1 p1 on p1.item=p3.item where p1.item_no_movimento=13"), 1);
    EXPECT_DOUBLE_EQ(valor("select liquido from pre"), 30);

    // Another card read with the same typed identifier adds a batch.
    vender(SaleCatalogue::kArroz);
    // Only the card's code changes. The identifier typed before still leads to the same record,
    // which gets batch 2, and its first line is 21.
    p.id1 = CodigoInterno(PrefixoCodigoInterno::CartaoPreVenda, 8);
    ASSERT_TRUE(GravarPreVenda(p));
    EXPECT_EQ(contar("select count(*) from pre"), 1);
    EXPECT_EQ(noMovimento(numero).last(), 21);
}

// A journal statement that fails: nothing of the save stays, the journal
// does, the sale stays on the screen for another try.
TEST_P(TabSaving, AFailedStatementLeavesNothingButTheJournal)
{
    falharItens(3);
    // The tab, its table, the rice and then the cheese: the fourth statement.
    vender(SaleCatalogue::kArroz);
    vender(SaleCatalogue::kQueijo);
    const int pizza = vender(SaleCatalogue::kPizza);
    complemento(pizza, SaleCatalogue::kBorda, "BORDA", 2.5);
    // Records the dialogs the save opens, so that the message can be checked below.
    DialogResponderScope dialogos;

    EXPECT_FALSE(GravarComanda(comanda(QString(), QString(), "5")));

    // The statements before the failing one had already run, so empty tables show that they were
    // undone together with it.
    for (const char* t : {"pre", "pre1", "pre3"})
        EXPECT_EQ(contar(QString("select count(*) from %1").arg(t)), 0) << t;
    // The table had been put in use by the second statement, and that is taken back too.
    EXPECT_EQ(contar("select status from locais where local_mesa=5"), 0);
    // The number drawn for the tab returns as well, so the next try gets 10 and no number is lost.
    EXPECT_EQ(contar("select PRE_Seq_Numero from sistema"), 9);
    const QStringList ficou = jornais("comanda_*.txt");
    ASSERT_EQ(ficou.size(), 1);
    QFile f(ProgramFolder::file("temp/" + ficou.front()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    // Must stop the test here, as the next checks read the fourth line by its index.
    ASSERT_GE(linhas.size(), 4);
    // One statement per line, in the order they ran: index 3 is the cheese, where the failure was
    // set.
    EXPECT_TRUE(linhas[3].startsWith("insert into pre1 ")) << linhas[3].toStdString();
    EXPECT_TRUE(linhas[3].contains("'QUEIJO MUCARELA'"));
    // All three lines and the add-on are still in the local sale, so the same save can be tried
    // again.
    EXPECT_EQ(lineCount(), 3);
    EXPECT_EQ(lineCount("vendanfce2"), 1);
    ASSERT_EQ(dialogos.seen().size(), 1u);
    EXPECT_EQ(dialogos.seen()[0].texts.value(0), QString::fromUtf8("A comanda não foi gravada !"));
    EXPECT_TRUE(dialogos.seen()[0].texts.join('\n').contains("falha injetada"));
    EXPECT_FALSE(view_.visible.value("pnaviso", true));
}

// The batch's production guide: one per mapped printer, each line with its
// own add-ons; the extract is offered when the workstation asks for it.
TEST_P(TabSaving, GuidesOfTheBatchAndTheExtractOffer)
{
    dblocal().Exec("insert into impressoes (codigo,descricao,nome_da_impressora_local,tiipo_de_impressora) "
                   "values (1,'COZINHA','cozinha',4)");
    // Sends both products to printer 1, so their lines share one guide.
    banco().Exec("update produtos set impressora=1 where codigo in (1,7)");
    QStringList impresso;
    // Takes the place of the printer: each job adds its port in brackets and then its lines, and
    // true reports it as printed.
    LookupScreens::InstalarImpressoraLinhas(
        [&impresso](const QStringList& linhas, const QString& porta, const QString&) {
            impresso << "[" + porta + "]" << linhas;
            return true;
        });
    setPath("perguntar_impressao_comanda", true);
    DialogResponderScope perguntas;
    const int pizza = vender(SaleCatalogue::kPizza);
    complemento(pizza, SaleCatalogue::kBorda, "BORDA", 2.5);
    vender(SaleCatalogue::kArroz);
    vender(SaleCatalogue::kPizza);

    GravarComanda(comanda(CodigoInterno(PrefixoCodigoInterno::Comanda, 123), "123", QString(), 2));
    // The function installed above holds a reference to impresso, so it is taken out before that
    // list goes out of scope.
    LookupScreens::InstalarImpressoraLinhas({});

    EXPECT_EQ(perguntas.names(), QStringList{"Tfrmalerta"});
    EXPECT_EQ(perguntas.seen()[0].texts.value(0), "Deseja imprimir o extrato da comanda ?!");
    // The port marker is added once per job, so one marker means one guide for the kitchen, not
    // one per line.
    ASSERT_EQ(impresso.count(QStringLiteral("[cozinha]")), 1);
    const QString guia = impresso.join('\n');
    EXPECT_EQ(guia.count("x PIZZA"), 2);
    EXPECT_EQ(guia.count("* - BORDA"), 1);
    // The add-on follows the first pizza, not the second.
    const int primeira = guia.indexOf("x PIZZA");
    // The order must be first pizza, add-on, second pizza; an add-on printed after the second
    // would be made for the wrong one.
    EXPECT_LT(primeira, guia.indexOf("* - BORDA"));
    EXPECT_GT(guia.indexOf("x PIZZA", primeira + 1), guia.indexOf("* - BORDA"));
}

TEST_P(TabSaving, NoIdentificationFormNoTab)
{
    // First round with no identification form installed: the code stays empty and no dialog opens,
    // which a caller can tell from the empty id1.
    TComanda c;
    state_.Venda_cliente.codigo = SaleCatalogue::kClienteLimite;
    vender(SaleCatalogue::kArroz);
    {
        DialogResponderScope avisos;
        abas_.IdentificarComanda(c);
        EXPECT_TRUE(avisos.seen().empty());
    }
    EXPECT_TRUE(c.id1.isEmpty());
    // The form gets the tab as prepared and returns a copy; the code it sets must reach the
    // caller's c.
    TelasAbas::InstalarIdentificacaoComanda([](const TComanda& dada) {
        TComanda c = dada;
        c.id1 = CodigoInterno(PrefixoCodigoInterno::Comanda, 9);
        return c;
    });
    abas_.IdentificarComanda(c);
    EXPECT_EQ(c.id1, "5200000000092");
    // The total of the one rice line and the client of the sale are in the tab as well, though the
    // form sets neither.
    EXPECT_DOUBLE_EQ(c.produtos.toDouble(), 10);
    EXPECT_EQ(c.codigo, SaleCatalogue::kClienteLimite);
}

// Runs the tests of this fixture once per engine; the code table at the top is a plain TEST and
// runs once, without a database.
QV_INSTANTIATE_BOTH_ENGINES(TabSaving);
