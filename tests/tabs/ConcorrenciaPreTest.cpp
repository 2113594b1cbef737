// Two workstations on the same tabs at the same moment (worker processes of
// their own, qv_tabs_worker), on both engines: batches, new tabs, order codes
// and payments are never shared or repeated.
#include "core/CodigoInterno.h"
#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "tabs/ExtratoComanda.h"
#include "tests/support/ProgramSchema.h"
#include "tests/support/SaleFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Races two or more worker processes against one shared database and then checks the tables for
// lost, doubled or repeated records. A test prepares rows through the test's own connection,
// builds a step as a list of words, and runs it with rodar, alone and to its end, or with juntos,
// which holds the workers at a start line and releases them together. The workers report in lines
// of text, and the tests compare those lines and then the rows left behind. Each workstation has
// its own folder under the test's folder, so a sale loaded in one step is still there for the next
// process of that name.
class TabWorkstations : public qvtest::ProgramSchemaEngines {
protected:
    void SetUp() override
    {
        ProgramSchemaEngines::SetUp();
        // Without a database set there is no folder to point at and no shop to fill, and pasta
        // would dereference a null pointer.
        if (!dbs_)
            return;
        // An empty name makes pasta give the test's folder itself; the workers get subfolders of
        // it named after their workstation.
        ProgramFolder::set(pasta(QString()));
        qvtest::SaleCatalogue::create();
    }

    QString pasta(const QString& nome) const
    {
        return QDir(QString::fromStdString(dbs_->folder().str())).filePath(nome);
    }

    // The worker's arguments up to the step: its folder, name and the shop.
    QStringList terminal(const QString& nome) const
    {
        // The workers open the same shop as the test, so the rows it inserts are visible to them
        // and their results to it.
        const DatabaseParams p = dbs_->sharedParams();
        // The order is fixed because the worker's arguments go by position: folder, name, engine
        // word, connection values, and only then the step that the callers append.
        QStringList a{pasta(nome), nome};
        // PostgreSQL needs five connection values, SQLite only the path of its file.
        if (p.engine == SqlEngine::PostgreSQL)
            a << "postgres" << p.host << QString::number(p.port) << p.user << p.password << p.database;
        else
            a << "sqlite" << p.file;
        return a;
    }

    // One step run to its end; its output lines.
    QStringList rodar(const QString& nome, const QStringList& passo)
    {
        QProcess w;
        // The arguments go as a list and not through a shell, so a folder with spaces or an empty
        // password still arrives as one argument.
        w.start(QStringLiteral(QV_TABS_WORKER), terminal(nome) + passo);
        // Two minutes at most. These are EXPECT and not ASSERT because GoogleTest's ASSERT macros
        // return without a value and this method returns one.
        EXPECT_TRUE(w.waitForFinished(120000)) << nome.toStdString();
        EXPECT_EQ(w.exitCode(), 0) << w.readAllStandardError().toStdString();
        // Skipping empty parts drops the piece after the last line break, so "3\n" gives the list
        // {"3"} and the size of the list is the number of lines printed.
        return QString::fromUtf8(w.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    // Steps started together: each worker waits at the start line until all
    // are ready. Their output lines after "pronto", in the order given.
    std::vector<QStringList> juntos(const std::vector<std::pair<QString, QStringList>>& passos)
    {
        // Each call takes a new file name, largada-1, largada-2 and so on. The file of an earlier
        // round is still on disk, and reusing its name would let the workers through before the
        // others were ready.
        const QString largada = pasta(QStringLiteral("largada-%1").arg(++rodada_));
        // A QProcess can be neither copied nor moved, so the vector holds pointers; they also end
        // the processes' lifetimes when the method returns.
        std::vector<std::unique_ptr<QProcess>> ws;
        for (const auto& [nome, passo] : passos) {
            ws.push_back(std::make_unique<QProcess>());
            ws.back()->start(QStringLiteral(QV_TABS_WORKER),
                             terminal(nome) + QStringList{"aguardar=" + largada} + passo);
        }
        for (auto& w : ws) {
            // Waits for one whole line. The state check ends the loop for a worker that stopped
            // before printing it, which would otherwise be waited for without end. Taking the
            // workers one after the other is fine, as a ready one just stays at the start line.
            while (!w->canReadLine() && w->state() != QProcess::NotRunning)
                w->waitForReadyRead(1000);
            // Reading the line also takes it out of the buffer, so the output collected further
            // down holds only what the step itself printed.
            EXPECT_EQ(w->readLine().trimmed(), "pronto") << w->readAllStandardError().toStdString();
        }
        // Opening for writing creates the empty file, which is the start signal. It must come
        // after the loop above: created earlier, it would let the first worker finish before the
        // second had started, and nothing would be tested at the same moment.
        QFile(largada).open(QIODevice::WriteOnly);
        std::vector<QStringList> saidas;
        // The waiting is in turn but the workers run side by side. The outputs are collected in
        // the order of passos, so saidas[0] belongs to the first step whichever worker ended
        // first.
        for (auto& w : ws) {
            EXPECT_TRUE(w->waitForFinished(120000));
            EXPECT_EQ(w->exitCode(), 0) << w->readAllStandardError().toStdString();
            saidas.push_back(QString::fromUtf8(w->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts));
        }
        return saidas;
    }

    // A null value reads as 0 through toInt, so an expected 0 does not tell a null from a stored
    // zero.
    int contar(const QString& sql, const SqlParams& p = {}) { return banco().SelectValue(sql, p).toInt(); }

    // Counts the calls of juntos within one test. GoogleTest builds a new fixture object for each
    // test, so it starts from 0 again with each new folder.
    int rodada_ = 0;
};

} // namespace

TEST_P(TabWorkstations, TwentySavesEachIntoOneTab)
{
    // The tab exists before the race, so both workstations add to number 5 and neither has to
    // create it.
    banco().Exec("insert into pre (numero,id1,id2,tipo_movimento,status) values (5,'5200000000122','12',2,true)");
    // Three lines per batch and twenty saves per workstation: 2 x 20 = 40 batches and 40 x 3 = 120
    // lines.
    const QStringList passo{"gravar-comanda", "5200000000122", "12", "3", "20"};

    const std::vector<QStringList> saidas = juntos({{"CAIXA01", passo}, {"CAIXA02", passo}});

    // Equal lines fall together in the set, so one batch number given to both workstations would
    // leave fewer than 40 entries.
    QSet<QString> lotes;
    for (const QStringList& s : saidas) {
        EXPECT_EQ(s.size(), 20);
        for (const QString& l : s)
            lotes.insert(l);
    }
    EXPECT_EQ(lotes.size(), 40); // "5 <batch>", no batch twice
    EXPECT_EQ(contar("select count(distinct pedido_numero) from pre1 where numero=5"), 40);
    // With 40 different numbers, a highest number of 40 also shows that the batches run from 1
    // without a gap.
    EXPECT_EQ(contar("select max(pedido_numero) from pre1 where numero=5"), 40);
    EXPECT_EQ(contar("select count(*) from pre1 where numero=5"), 120);
    // Every line once: three per batch, numbered 1 to 3 after the batch.
    EXPECT_EQ(contar("select count(*) from (select pedido_numero from pre1 where numero=5 group by pedido_numero "
                     "having count(*)=3 and count(distinct item_no_movimento)=3) t"),
              40);
    EXPECT_EQ(contar("select count(*) from pre"), 1);
    // 120 lines at 10,00 each. If one workstation wrote a total worked out before the other's
    // lines were in, the sum would stay below 1200.
    EXPECT_DOUBLE_EQ(banco().SelectValue("select liquido from pre where numero=5").toDouble(), 1200);
    EXPECT_DOUBLE_EQ(banco().SelectValue("select produtos from pre where numero=5").toDouble(), 1200);
}

TEST_P(TabWorkstations, TwoOpeningTheSameNewTabMakeOne)
{
    // Three numbers give three tries, since a tab can be new only once and a single round might
    // not make the two openings meet.
    for (const char* mesa : {"77", "78", "79"}) {
        SCOPED_TRACE(mesa);
        const QString numero = QString::fromLatin1(mesa);
        const QStringList passo{"gravar-comanda", CodigoInterno(PrefixoCodigoInterno::Comanda, numero.toInt()), numero,
                                "2", "1"};
        juntos({{"CAIXA01", passo}, {"CAIXA02", passo}});
        EXPECT_EQ(contar("select count(*) from pre where id2=?", {numero}), 1);
        // Two workstations with two lines each make four, so the workstation that found the tab
        // already created still has its lines in it.
        EXPECT_EQ(contar("select count(*) from pre1 p1 join pre on pre.numero=p1.numero where pre.id2=?", {numero}), 4);
    }
}

TEST_P(TabWorkstations, OneTabPaidOnce)
{
    banco().Exec("insert into pre (numero,id1,id2,tipo_movimento,status) values (9,'5200000000092','9',2,true)");
    for (int i = 0; i < 3; ++i)
        banco().Exec("insert into pre1 (numero,codigo,descricao,qtde,valor_bruto_unitario,valor_liquido_unitario,"
                     "valor_bruto_total,valor_liquido_total,Status_item) values (9,1,'ARROZ',1,10,10,10,10,0)");
    // Both load the three open items before either pays, so both hold a sale of the same items
    // when the race starts.
    EXPECT_EQ(rodar("CAIXA01", {"carregar-comanda", "9"}), QStringList{"3"});
    EXPECT_EQ(rodar("CAIXA02", {"carregar-comanda", "9"}), QStringList{"3"});

    const std::vector<QStringList> saidas = juntos({{"CAIXA01", {"gravar-venda"}}, {"CAIXA02", {"gravar-venda"}}});

    // value(0) gives an empty string for a worker that printed nothing, so the comparison fails
    // instead of reading past the end. Either workstation may win, hence the sort.
    QStringList resultados{saidas[0].value(0), saidas[1].value(0)};
    resultados.sort();
    EXPECT_EQ(resultados, (QStringList{"gravada", "recusada"}));
    EXPECT_EQ(contar("select count(*) from cupom"), 1);
    // The refused sale must leave no lines either: 3 and not 6.
    EXPECT_EQ(contar("select count(*) from cupom1"), 3);
    EXPECT_EQ(contar("select count(*) from pre1 where numero=9 and Status_item=2"), 3);
    EXPECT_EQ(contar("select count(*) from pre where numero=9 and status=false"), 1);

    // An item deleted at the counter after it was loaded is never paid.
    banco().Exec("insert into pre (numero,id1,id2,tipo_movimento,status) values (10,'5200000000108','10',2,true)");
    banco().Exec("insert into pre1 (numero,codigo,descricao,qtde,valor_bruto_unitario,valor_liquido_unitario,"
                 "valor_bruto_total,valor_liquido_total,Status_item) values (10,1,'ARROZ',1,10,10,10,10,0)");
    EXPECT_EQ(rodar("CAIXA03", {"carregar-comanda", "10"}), QStringList{"1"});
    // Changes the item behind the back of CAIXA03, whose loaded sale still shows it as open.
    banco().Exec("update pre1 set Status_item=1,Obs='EXCLUSÃO' where numero=10");
    EXPECT_EQ(rodar("CAIXA03", {"gravar-venda"}).value(0), "recusada");
    // The refused sale must not overwrite the deletion: the item stays at 1 and does not become 2,
    // the state of a paid item.
    EXPECT_EQ(contar("select Status_item from pre1 where numero=10"), 1);
    // Still the one sale from the first half of the test.
    EXPECT_EQ(contar("select count(*) from cupom"), 1);
}

// A tab of three items at 10,00: CAIXA01 marks one and pays it; the tab then
// owes 20,00 (its extract says so) and no mark is left, so the tab read
// again at CAIXA01 brings the two items left, as at CAIXA02, which pays
// them; CAIXA01's stale sale of them is refused. The two sales add up to the
// tab.
TEST_P(TabWorkstations, ATabPaidInTwoPartsAtTwoWorkstations)
{
    // The totals start at 30, three items at 10,00, so the fall to 20 after the first payment
    // comes from that payment.
    banco().Exec("insert into pre (numero,id1,id2,tipo_movimento,status,produtos,liquido) values "
                 "(11,?,'11',2,true,30,30)",
                 {CodigoInterno(PrefixoCodigoInterno::Comanda, 11)});
    for (int i = 0; i < 3; ++i)
        banco().Exec("insert into pre1 (numero,codigo,descricao,qtde,valor_bruto_unitario,valor_liquido_unitario,"
                     "valor_bruto_total,valor_liquido_total,Status_item) values (11,1,'ARROZ',1,10,10,10,10,0)");
    // The engine numbers the items, so the key of the first one is looked up and not assumed.
    const int primeiro = contar("select min(item) from pre1 where numero=11");
    EXPECT_EQ(rodar("CAIXA01", {"marcar", QString::number(primeiro)}), QStringList{"0"});
    // With one item marked the load brings that item alone; the same step brings two later on,
    // when no mark is left.
    EXPECT_EQ(rodar("CAIXA01", {"carregar-comanda", "11"}), QStringList{"1"});
    EXPECT_EQ(rodar("CAIXA01", {"gravar-venda"}).value(0), "gravada");

    EXPECT_DOUBLE_EQ(banco().SelectValue("select produtos from pre where numero=11").toDouble(), 20);
    EXPECT_DOUBLE_EQ(banco().SelectValue("select liquido from pre where numero=11").toDouble(), 20);
    // A mark left in pre11 would narrow the next load of this tab again.
    EXPECT_EQ(contar("select count(*) from pre11"), 0);
    EXPECT_TRUE(LinhasExtratoComanda(11, 48).join(u'\n').contains(QStringLiteral("Consumo         R$ - > ")
                                                                  + FormataValor(20)));

    // Both now hold the same two items. CAIXA02 pays first, one step after the other and with no
    // race, so the refusal of CAIXA01 rests only on its sale being out of date.
    EXPECT_EQ(rodar("CAIXA01", {"carregar-comanda", "11"}), QStringList{"2"});
    EXPECT_EQ(rodar("CAIXA02", {"carregar-comanda", "11"}), QStringList{"2"});
    EXPECT_EQ(rodar("CAIXA02", {"gravar-venda"}).value(0), "gravada");
    EXPECT_EQ(rodar("CAIXA01", {"gravar-venda"}).value(0), "recusada");

    EXPECT_EQ(contar("select count(*) from pre1 where numero=11 and Status_item=2"), 3);
    EXPECT_EQ(contar("select count(*) from pre where numero=11 and status=false"), 1);
    EXPECT_EQ(contar("select count(*) from cupom"), 2);
    // 10,00 from the first sale and 20,00 from the second; an item paid twice would bring the sum
    // above 30.
    EXPECT_DOUBLE_EQ(banco().SelectValue("select sum(total) from cupom").toDouble(), 30);
    // The cash entries must agree with the sales, so the refused one may not have left money
    // behind.
    EXPECT_DOUBLE_EQ(banco().SelectValue("select sum(valor_entrada) from pdv1").toDouble(), 30);
}

// Two workstations taking orders at once never draw the same order code.
TEST_P(TabWorkstations, OrderCodesAreNeverShared)
{
    // Fifty orders at each workstation, each reported as one line with its code.
    const QStringList passo{"gravar-pedido", "50"};

    const std::vector<QStringList> saidas = juntos({{"CAIXA01", passo}, {"CAIXA02", passo}});

    QSet<QString> codigos;
    for (const QStringList& s : saidas) {
        EXPECT_EQ(s.size(), 50);
        for (const QString& c : s)
            codigos.insert(c);
    }
    EXPECT_EQ(codigos.size(), 100);
    // The codes stored must be as distinct as those printed, so the count is taken again from the
    // table.
    EXPECT_EQ(contar("select count(distinct id1) from pre where tipo_movimento=3"), 100);
    // One item per order; a lost or doubled line would show here.
    EXPECT_EQ(contar("select count(*) from pre1"), 100);
}

// Cards added at two workstations at once each get the number the engine
// gave them, and their codes carry it.
TEST_P(TabWorkstations, CardsAddedTogetherCarryTheirOwnNumbers)
{
    const QStringList passo{"novos-cartoes", "10"};

    const std::vector<QStringList> saidas = juntos({{"CAIXA01", passo}, {"CAIXA02", passo}});

    QSet<qint64> numeros;
    for (const QStringList& s : saidas) {
        EXPECT_EQ(s.size(), 10);
        for (const QString& l : s) {
            // A line is the number, a space and the code; the code is worked out again from the
            // number, so a card that took its neighbour's number would not match.
            const qint64 n = l.section(' ', 0, 0).toLongLong();
            EXPECT_EQ(l.section(' ', 1), CodigoInterno(PrefixoCodigoInterno::CartaoPreVenda, n));
            numeros.insert(n);
        }
    }
    EXPECT_EQ(numeros.size(), 20);
    EXPECT_EQ(contar("select count(distinct codbarra) from cartao_prevenda"), 20);
    // The same rule checked on the stored rows, as the lines above show only what the workers
    // printed.
    for (const Row& r : banco().Select("select numero,codbarra from cartao_prevenda").rows)
        EXPECT_EQ(r.value(1).toString(), CodigoInterno(PrefixoCodigoInterno::CartaoPreVenda, r.value(0).toLongLong()));
}

// One workstation moves a tab's consumption while another records a sale
// that loaded the same tab, at varied moments: every item is either paid or
// moved, never both; the losing recording is refused whole; the totals are
// those of the active items; the source closes and frees its table only
// when nothing is left on it.
TEST_P(TabWorkstations, AMoveAndAPaymentOfOneTabNeverBothTakeAnItem)
{
    // Each round has its own tab (20 to 23), table (40 to 43) and target (900 to 903), so what one
    // round leaves cannot touch the next.
    for (int rodada = 0; rodada < 4; ++rodada) {
        SCOPED_TRACE(rodada);
        // Even rounds move the whole tab, odd ones only the item marked at CAIXA01.
        const bool juntar = rodada % 2 == 0;
        const int origem = 20 + rodada;
        const int mesa = 40 + rodada;
        const QString destino = QString::number(900 + rodada);
        // Status 2 is a table in use; it has to fall to 0 once its tab has nothing left.
        banco().Exec("insert into locais (local_mesa,status) values (?,2)", {mesa});
        banco().Exec("insert into pre (numero,id1,id2,id3,tipo_movimento,status) values (?,?,?,?,2,true)",
                     {origem, CodigoInterno(PrefixoCodigoInterno::Comanda, origem), QString::number(origem),
                      QString::number(mesa)});
        for (int i = 0; i < 3; ++i)
            banco().Exec("insert into pre1 (numero,codigo,descricao,qtde,valor_bruto_unitario,valor_liquido_unitario,"
                         "valor_bruto_total,valor_liquido_total,Status_item) values (?,1,'ARROZ',1,10,10,10,10,0)",
                         {origem});
        const int primeiro = contar("select min(item) from pre1 where numero=?", {origem});
        const QString caixa = QStringLiteral("CAIXB%1").arg(rodada); // a refused sale stays on its workstation
        if (!juntar) {
            EXPECT_EQ(rodar("CAIXA01", {"marcar", QString::number(primeiro)}), QStringList{"0"});
        }
        // Three also in the odd rounds: the mark made at CAIXA01 does not narrow what another
        // workstation loads.
        EXPECT_EQ(rodar(caixa, {"carregar-comanda", QString::number(origem)}), QStringList{"3"});
        // Sales of earlier rounds stay in cupom, so this round is measured against the count
        // before it.
        const int vendas = contar("select count(*) from cupom");

        // The delays of move and payment by round are 0 and 0, 0 and 40, 40 and 0, 40 and 0, so
        // the two start level once and each gets a head start at least once.
        const QString atrasoA = QStringLiteral("atraso=%1").arg(rodada < 2 ? 0 : 40);
        const QString atrasoB = QStringLiteral("atraso=%1").arg(rodada < 2 ? 40 * rodada : 0);
        const std::vector<QStringList> saidas =
            juntos({{"CAIXA01", {atrasoA, "transferir", QString::number(origem), destino, juntar ? "1" : "0"}},
                    {caixa, {atrasoB, "gravar-venda"}}});

        const bool moveu = saidas[0].value(0).startsWith("feita");
        const bool pagou = saidas[1].value(0) == "gravada";
        // Exactly one of the two may succeed. Both would take an item twice, and neither would
        // mean that they blocked each other.
        EXPECT_NE(moveu, pagou) << saidas[0].join(' ').toStdString() << " / " << saidas[1].join(' ').toStdString();
        const int pagos = contar("select count(*) from pre1 where numero=? and Status_item=2", {origem});
        const int movidos = contar("select count(*) from pre1 where numero=? and Status_item=4", {origem});
        // The target is found by its typed number, since the worker creates its record; each item
        // moved away must have its copy there.
        const int copias =
            contar("select count(*) from pre1 p join pre on pre.numero=p.numero where pre.id2=?", {destino});
        EXPECT_EQ(movidos, copias);
        EXPECT_EQ(pagos, pagou ? 3 : 0);
        // A partial move takes one item, yet the sale that had loaded all three is still refused
        // and pays none of the other two.
        EXPECT_EQ(movidos, moveu ? (juntar ? 3 : 1) : 0);
        EXPECT_EQ(contar("select count(*) from cupom"), vendas + (pagou ? 1 : 0));
        EXPECT_EQ(contar("select count(*) from pre where id2=?", {destino}), moveu ? 1 : 0);
        // In round 1 a move that wins leaves 3 - 0 - 1 = 2 items: the tab owes 20, stays open and
        // keeps its table. A payment that wins leaves 0: nothing owed, tab closed, table free.
        const int ativos = 3 - pagos - movidos;
        EXPECT_DOUBLE_EQ(banco().SelectValue("select liquido from pre where numero=?", {origem}).toDouble(),
                         10.0 * (pagou ? 0 : ativos));
        EXPECT_EQ(contar("select count(*) from pre where numero=? and status=true", {origem}), ativos > 0 ? 1 : 0);
        EXPECT_EQ(contar("select status from locais where local_mesa=?", {mesa}), ativos > 0 ? 2 : 0);
    }
}

// Two workstations moving consumption into one new tab number make one tab.
TEST_P(TabWorkstations, TwoMovesIntoOneNewNumberMakeOneTab)
{
    for (int origem : {31, 32}) {
        banco().Exec("insert into pre (numero,id1,id2,tipo_movimento,status) values (?,?,?,2,true)",
                     {origem, CodigoInterno(PrefixoCodigoInterno::Comanda, origem), QString::number(origem)});
        banco().Exec("insert into pre1 (numero,codigo,descricao,qtde,valor_bruto_unitario,valor_liquido_unitario,"
                     "valor_bruto_total,valor_liquido_total,Status_item) values (?,1,'ARROZ',1,10,10,10,10,0)",
                     {origem});
    }
    juntos({{"CAIXA01", {"transferir", "31", "777", "1"}}, {"CAIXA02", {"transferir", "32", "777", "1"}}});
    EXPECT_EQ(contar("select count(*) from pre where id2='777'"), 1);
    const int copias = contar("select count(*) from pre1 p join pre on pre.numero=p.numero where pre.id2='777'");
    // Holds whether both moves went through (2 and 2) or only one did (1 and 1): no original is
    // marked as moved without its copy.
    EXPECT_EQ(copias, contar("select count(*) from pre1 where Status_item=4"));
    EXPECT_GE(copias, 1);
}

// Two workstations taking 30,00 each on an order of 50,00 at the same
// moment: the advances never exceed the order, the later one is refused.
TEST_P(TabWorkstations, TwoAdvancesOnOneOrderNeverExceedIt)
{
    for (int rodada = 0; rodada < 3; ++rodada) {
        // A new order for each round, as the first advance uses up most of the 50,00.
        const int numero = 40 + rodada;
        banco().Exec("insert into pre (numero,id1,tipo_movimento,status,codigo,liquido) values (?,?,3,true,1,50)",
                     {numero, CodigoInterno(PrefixoCodigoInterno::Pedido, numero)});
        const auto saidas = juntos({{"CAIXA01", {"adiantar", QString::number(numero), "DINHEIRO", "30"}},
                                    {"CAIXA02", {"adiantar", QString::number(numero), "DINHEIRO", "30"}}});
        int gravados = 0;
        for (const QStringList& s : saidas) {
            // 30 + 30 = 60 is more than 50, so one must be refused, and for that reason: another
            // failure, such as a lock error, does not pass.
            if (s.value(0) == "gravado")
                ++gravados;
            else
                EXPECT_TRUE(s.value(1).startsWith("aviso: O Adiantamento é de valor superior ao valor do pedido!"))
                    << s.join(' ').toStdString();
        }
        EXPECT_EQ(gravados, 1);
        EXPECT_EQ(contar("select count(*) from pre2 where numero=?", {numero}), 1);
        // Cash entries of all rounds stay in pdv1, so the count grows by one each round: 1, 2, 3.
        EXPECT_EQ(contar("select count(*) from pdv1 where tipo_lancamento=99"), rodada + 1);
    }
}

// Two workstations reversing one advance of 20,00 at the same moment: one
// reversal, one withdrawal; the other writes nothing.
TEST_P(TabWorkstations, AnAdvanceIsReversedOnce)
{
    banco().Exec("insert into pre (numero,id1,tipo_movimento,status,codigo,liquido) values (60,?,3,true,1,50)",
                 {CodigoInterno(PrefixoCodigoInterno::Pedido, 60)});
    EXPECT_EQ(rodar("CAIXA01", {"adiantar", "60", "DINHEIRO", "20"}).value(0), "gravado");
    // The reversal names its advance by this value, which the program chose when recording it, so
    // it is read back from the table.
    const QString movimento = banco().SelectValue("select movimento from pre2 where numero=60").toString();

    const auto saidas =
        juntos({{"CAIXA01", {"estornar", "60", movimento}}, {"CAIXA02", {"estornar", "60", movimento}}});

    QStringList resultados{saidas[0].value(0), saidas[1].value(0)};
    // "estornado" sorts before "recusado", so the winner comes first whichever workstation it was.
    // The refusal carries more text after that word, hence startsWith.
    resultados.sort();
    EXPECT_EQ(resultados.value(0), "estornado") << resultados.join(u'/').toStdString();
    EXPECT_TRUE(resultados.value(1).startsWith("recusado")) << resultados.join(u'/').toStdString();
    EXPECT_EQ(contar("select count(*) from pre2 where numero=60 and estornado=true"), 1);
    EXPECT_EQ(contar("select count(*) from pdv1 where tipo_lancamento=6"), 1);
    // 20,00 in and 20,00 out leave 0; a second withdrawal would leave -20.
    EXPECT_DOUBLE_EQ(banco().SelectValue("select sum(valor_entrada)-sum(valor_saida) from pdv1").toDouble(), 0);
}

// The TEST_P bodies run only through this instantiation, once for each engine.
QV_INSTANTIATE_BOTH_ENGINES(TabWorkstations);
