// Recording a sale as one journal run in one transaction, on both engines.
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DocumentChecks.h"
#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "core/SchemaManager.h"
#include "core/TableVersion.h"
#include "core/ScriptJournal.h"
#include "core/ui/ModalDialogs.h"
#include "pos/FinalizacaoVenda.h"
#include "pos/GravacaoVenda.h"
#include "pos/ReinicioVenda.h"
#include "pos/SaleTables.h"
#include "tests/pos/RecordingFixture.h"

#include <QDir>
#include <QFile>
#include <QDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <optional>

namespace {

using qvtest::SaleCatalogue;
using qvtest::texts;

QStringList journals(const QString& pattern)
{
    return QDir(ProgramFolder::file(QStringLiteral("temp"))).entryList({pattern}, QDir::Files);
}

QString firstLine(const QString& name)
{
    QFile f(ProgramFolder::file(QStringLiteral("temp/") + name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readLine()).trimmed();
}

// What the disk holds of an SQLite database after a power cut: its state at
// a moment when every commit so far had reached the disk, copied then and
// put back in place of the file, so every later commit that did not wait
// for the disk is undone.
class DiskImage {
public:
    explicit DiskImage(Database& db) : db_(db), file_(dir_.filePath(QStringLiteral("imagem.db")))
    {
        db_.Exec(QStringLiteral("VACUUM INTO '%1'").arg(file_));
    }
    void restore()
    {
        const DatabaseParams params = db_.params();
        db_.Close();
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(params.file + QLatin1String(suffix));
        ASSERT_TRUE(QFile::copy(file_, params.file));
        db_.Open(params);
    }

private:
    Database& db_;
    QTemporaryDir dir_;
    QString file_;
};

class SaleRecording : public qvtest::RecordingEngines {
protected:
    // The payment screen: what it charges kept, all of it paid by card.
    static std::function<TPagamento(const TPagamento&)> pagoNoDebito(double& cobrado)
    {
        return [&cobrado](const TPagamento& e) {
            cobrado = e.bruto.toDouble();
            TPagamento r = e;
            r.ok = true;
            r.pagamentos = {pgto("DEBITO", 0, e.bruto.toDouble(), 4)};
            return r;
        };
    }
    // After a power cut: the work tables as the local database holds them.
    static void reread()
    {
        tblvenda().Refresh();
        tblvenda1().Refresh();
    }
};

TEST_P(SaleRecording, MainRoadWritesTheSaleRowsThroughOneJournal)
{
    ClockOverride clock(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 31, 42)));
    state_.Venda_cliente.codigo = SaleCatalogue::kClienteLimite;
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 2));
    ASSERT_TRUE(sellProduct(SaleCatalogue::kCaixa));
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    addPayment("DINHEIRO", 0, 100);
    addPayment("PIX", 8, 20);
    addPayment("CONVENIO", 2, 10);
    // The journal is looked at while the PIX charge waits.
    QString during;
    QStringList files;
    DialogResponderScope dialogs;
    recorded.onPix = [&] {
        files = journals(QStringLiteral("cupom_1532_*.txt"));
        if (!files.isEmpty())
            during = firstLine(files.front());
    };
    // A file of the journal's name (none is, as a rule): the journal starts
    // it anew.
    {
        QFile stale(ProgramFolder::file(QStringLiteral("temp/cupom_1532_2026-03-05-14-07-31-042.txt")));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("delete from cupom;\r\n");
    }

    ASSERT_TRUE(GravarVenda(false));

    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.front(), "cupom_1532_2026-03-05-14-07-31-042.txt");
    EXPECT_TRUE(during.startsWith(
        "insert into cupom (numero,data,hora,codigo,produtos,desconto,encargos,arredondamento,total,movimento,"
        "terminal,turno_numero,codigo_func,tipo_de_venda,endereco_entrega,vl_frete) values(1532,'2026-03-05',"
        "'14:07:31',10,130,0,0,0,130,901,'"))
        << during.toStdString();
    EXPECT_TRUE(journals(QStringLiteral("cupom_*.txt")).isEmpty());

    EXPECT_EQ(count("cupom"), 1);
    EXPECT_DOUBLE_EQ(value("select total from cupom where numero=1532"), 130);
    EXPECT_DOUBLE_EQ(value("select movimento from cupom where numero=1532"), 901);
    const RowSet itens = dm().dbdados.Select("select item,codigo,qtde from cupom1 where numero=1532 order by item");
    ASSERT_EQ(itens.rows.size(), 3u);
    EXPECT_EQ(itens.rows[0].value(0).toLongLong(), 15321);
    EXPECT_EQ(itens.rows[2].value(0).toLongLong(), 15323);
    EXPECT_EQ(itens.rows[1].value(1).toInt(), SaleCatalogue::kCaixa);
    EXPECT_EQ(count("cupom2", "numero=1532"), 3);
    EXPECT_EQ(count("cupom5", "numero=1532 and ordem_no_turno=1"), 1);
    // Three cash lines of type 0 under the sale's movement.
    EXPECT_EQ(count("pdv1", "movimento=901 and tipo_lancamento=0 and cupom_numero=1532"), 3);
    EXPECT_DOUBLE_EQ(value("select sum(valor_entrada) from pdv1 where movimento=901"), 130);
    // Client-account sale: a debit per item and a credit per other form.
    EXPECT_EQ(count("ficha", "movimento=901 and tipo_lancamento=0 and codigo=10"), 3);
    EXPECT_EQ(count("ficha", "movimento=901 and tipo_lancamento=8"), 2);
    // A Null stock becomes 0 before the decrement; the package takes its 12
    // units off the unit product.
    EXPECT_DOUBLE_EQ(value("select qtde from produtos where codigo=1"), -15);
    EXPECT_DOUBLE_EQ(value("select coalesce(qtde,0) from produtos where codigo=4"), 0);
    // The PIX approval stays on the recorded line.
    const RowSet pix = dm().dbdados.Select("select NSU,E2E,tpIntegra,dup from cupom2 where evento=8");
    ASSERT_EQ(pix.rows.size(), 1u);
    EXPECT_EQ(pix.rows[0].value(0).toString(), "TX1");
    EXPECT_EQ(pix.rows[0].value(1).toString(), "E2E1");
    EXPECT_EQ(pix.rows[0].value(2).toInt(), 1);
    const QString dup = pix.rows[0].value(3).toString();
    EXPECT_TRUE(dup.startsWith("51")) << dup.toStdString();
    EXPECT_EQ(dup.size(), 13);
    EXPECT_EQ(DigitoEAN13(dup.left(12)), dup.right(1));
    // The sale is done: an empty sale on the screen, the number kept.
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(lineCount("vendanfce1"), 0);
    EXPECT_EQ(state_.numero_da_ultima_venda, 1532);
}

// Each line takes the cost its product has in the catalogue (none once the
// product was deleted) and the components of its own kit line; the stock
// goes down by every line and by every kit's components.
TEST_P(SaleRecording, EachLineTakesItsProductsCostAndItsOwnKitComponents)
{
    for (const auto& [codigo, estoque] :
         {std::pair{SaleCatalogue::kArroz, 50}, {SaleCatalogue::kQueijo, 10}, {SaleCatalogue::kCesta, 5}})
        dm().dbdados.Exec("update produtos set qtde=? where codigo=?", {estoque, codigo});
    ASSERT_TRUE(sellProduct(SaleCatalogue::kCesta));
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    ASSERT_TRUE(sellProduct(SaleCatalogue::kCesta, 2));
    ASSERT_TRUE(sellProduct(SaleCatalogue::kQueijo));
    dm().dbdados.Exec("update produtos set apagado=true where codigo=?", {SaleCatalogue::kQueijo});
    addPayment("DINHEIRO", 0, 138);
    DialogResponderScope dialogs;

    ASSERT_TRUE(GravarVenda(false));

    const int venda = state_.numero_da_ultima_venda;
    const RowSet itens = dm().dbdados.Select("select codigo,custo from cupom1 where numero=? order by item", {venda});
    ASSERT_EQ(itens.rows.size(), 4u);
    const double custos[] = {18, 5, 18, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(itens.rows[i].value(1).toDouble(), custos[i]) << i;
    const RowSet componentes =
        dm().dbdados.Select("select item_na_venda,codigo_da_composicao,qtde_vendida from cupom4 where numero=? "
                            "order by item_na_venda,codigo_da_composicao",
                            {venda});
    QStringList vistos;
    for (const Row& r : componentes.rows)
        vistos << QStringLiteral("%1:%2x%3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
    const QString um = QString::number(ChaveItemVenda(venda, 1));
    const QString tres = QString::number(ChaveItemVenda(venda, 3));
    EXPECT_EQ(vistos, (QStringList{um + ":1x2", um + ":3x1", tres + ":1x4", tres + ":3x2"}));
    // Rice: 2 + 4 in the baskets and 1 alone; cheese: 1 + 2 in the baskets
    // and 1 alone; 3 baskets.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select qtde from produtos where codigo=%1").arg(SaleCatalogue::kArroz)), 43);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select qtde from produtos where codigo=%1").arg(SaleCatalogue::kQueijo)), 6);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select qtde from produtos where codigo=%1").arg(SaleCatalogue::kCesta)), 2);
}

// The sale's numbers are taken together: each payment line still gets the
// next receivable document, in the lines' order. The commits that need not
// wait for the disk (the numbers, the local mark, the clearing) leave both
// connections waiting again for the next one, the journal's, sale after
// sale.
TEST_P(SaleRecording, EachPaymentLineGetsTheNextDocumentAndTheJournalWaitsForTheDisk)
{
    ClockOverride clock(QDateTime(QDate(2026, 3, 5), QTime(9, 0, 0, 5)));
    dm().dbdados.Exec("update sistema set CAIXA_Seq_Numero=99998");
    QStringList niveis;
    DefinirObservadorEtapasGravacao([this, &niveis](const char* etapa) {
        if (qstrcmp(etapa, "marcada") != 0 && qstrcmp(etapa, "confirmada") != 0)
            return;
        QString nivel = dm().dblocal.SelectValue("PRAGMA synchronous").toString();
        if (!isPostgres())
            nivel += u'/' + dm().dbdados.SelectValue("PRAGMA synchronous").toString();
        niveis << QString::fromLatin1(etapa) + u' ' + nivel;
    });
    struct Fim {
        ~Fim() { DefinirObservadorEtapasGravacao({}); }
    } fim;
    DialogResponderScope dialogs;
    for (int venda = 0; venda < 2; ++venda) {
        ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
        addPayment("DINHEIRO", 0, 4);
        addPayment("DINHEIRO", 0, 3);
        addPayment("DINHEIRO", 0, 3);
        ASSERT_TRUE(GravarVenda(false));
    }

    const RowSet dup = dm().dbdados.Select("select numero,dup from cupom2 order by qv_id");
    QStringList vistos;
    for (const Row& r : dup.rows)
        vistos << r.value(0).toString() + u':' + r.value(1).toString().mid(7, 5);
    // The counter goes on past 99999: the document keeps its last five digits.
    EXPECT_EQ(vistos,
              (QStringList{"1532:99999", "1532:00000", "1532:00001", "1533:00002", "1533:00003", "1533:00004"}));
    EXPECT_EQ(count("cupom", "numero=1532 and movimento=901") + count("cupom", "numero=1533 and movimento=902"), 2);
    const QString full = isPostgres() ? "2" : "2/2";
    EXPECT_EQ(niveis, (QStringList{"marcada " + full, "confirmada " + full, "marcada " + full, "confirmada " + full}));
    EXPECT_EQ(dm().dblocal.SelectValue("PRAGMA synchronous").toInt(), 2);
}

// An order's advance paying part of the sale is looked at again under the
// journal's transaction: reversed, or used by a sale recorded at another
// workstation, while a charge waited, it stops the recording with nothing
// written; the next attempt, with the advance back in force, records it
// without moving money again.
TEST_P(SaleRecording, AnAdvanceReversedOrUsedWhileAChargeWaitsStopsTheRecording)
{
    ClockOverride clock(QDateTime(QDate(2026, 3, 5), QTime(9, 0, 0)));
    dm().dbdados.Exec("insert into pre2 (numero,movimento,valor_entrada,estornado) values (60,777,5,false)");
    const struct {
        const char* nome;
        const char* meanwhile;
        const char* back;
    } casos[] = {
        {"reversed", "update pre2 set estornado=true where numero=60", "update pre2 set estornado=false"},
        {"used by another workstation's sale",
         "insert into cupom (numero,total) values (9000,5);insert into cupom2 (numero,dup,valor) values "
         "(9000,'ADT-777',5)",
         "delete from cupom where numero=9000;delete from cupom2 where numero=9000"},
    };
    auto executar = [this](const char* sql) {
        for (const QString& comando : QString::fromLatin1(sql).split(u';'))
            dm().dbdados.Exec(comando);
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        state_.pedido_geral_sistema.numero = 60;
        state_.pedido_geral_sistema.carregada = true;
        ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
        addPayment("DINHEIRO", 0, 5);
        dm().dblocal.Exec("update vendanfce1 set dup='ADT-777'");
        addPayment("PIX", 8, 5);
        DialogResponderScope dialogs;
        recorded.onPix = [&] { executar(c.meanwhile); };

        EXPECT_FALSE(GravarVenda(false));
        EXPECT_EQ(count("cupom", "numero<>9000"), 0);
        EXPECT_EQ(count("cupom2", "numero<>9000"), 0);
        EXPECT_EQ(count("pdv1"), 0);
        EXPECT_EQ(lineCount("vendanfce1"), 2);

        recorded.onPix = {};
        executar(c.back);
        ASSERT_TRUE(GravarVenda(false));
        EXPECT_EQ(count("cupom", "numero<>9000"), 1);
        EXPECT_EQ(count("cupom2", "dup='ADT-777'"), 1);
        // Only the PIX line enters the drawer: the advance did when it was taken.
        EXPECT_DOUBLE_EQ(value("select sum(valor_entrada) from pdv1"), 5);
        // The next case starts with the advance free again.
        dm().dbdados.Exec("delete from cupom");
        dm().dbdados.Exec("delete from cupom2");
        dm().dbdados.Exec("delete from pdv1");
    }
}

// The payment lines are read once per recording: the checks of an order's
// advance, before the journal and under its transaction, take them from the
// read the journal's payment rows come from.
TEST_P(SaleRecording, ThePaymentLinesAreReadOncePerRecording)
{
    dm().dbdados.Exec("insert into pre2 (numero,movimento,valor_entrada,estornado) values (60,777,5,false)");
    struct SemObservador {
        ~SemObservador() { SetStatementObserver({}); }
    } semObservador;
    static const QRegularExpression leitura(QStringLiteral("^select .*\\bfrom vendanfce1\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const bool adiantamento : {false, true}) {
        SCOPED_TRACE(adiantamento ? "an order's advance" : "cash");
        state_.pedido_geral_sistema.numero = 60;
        state_.pedido_geral_sistema.carregada = adiantamento;
        ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
        addPayment("DINHEIRO", 0, 5);
        if (adiantamento)
            dm().dblocal.Exec("update vendanfce1 set dup='ADT-777'");
        addPayment("DINHEIRO", 0, 5);
        QStringList leituras;
        SetStatementObserver([&](const Database&, const QString& sql) {
            if (sql.contains(leitura) && sql.contains(QLatin1String("dup")))
                leituras << sql;
        });
        DialogResponderScope dialogs;
        ASSERT_TRUE(GravarVenda(false));
        SetStatementObserver({});
        EXPECT_EQ(leituras.size(), 1) << leituras.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(count("cupom2", "dup='ADT-777'"), adiantamento ? 1 : 0);
    }
}

TEST_P(SaleRecording, AFailingStatementRollsEverythingBackAndKeepsTheJournal)
{
    // Statements: cupom, cupom6, cupom5, cupom1, then the item's ticket row
    // in cupom10, the fifth, which fails.
    state_.obs_linha_1 = "SEM CEBOLA";
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    dm().dblocal.Exec("update vendanfce set impressora=2");
    addPayment("DINHEIRO", 0, 10);
    dm().dbdados.Exec("drop table cupom10");
    dm().dbdados.SchemaChanged();
    DialogResponderScope dialogs;

    EXPECT_FALSE(GravarVenda(false));

    for (const char* t : {"cupom", "cupom1", "cupom2", "cupom5", "cupom6", "pdv1"})
        EXPECT_EQ(count(t), 0) << t;
    EXPECT_EQ(journals("cupom_*.txt").size(), 1);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].name, "Tfrmalerta2");
    // The sale stays on the screen with its payment line.
    EXPECT_EQ(lineCount(), 1);
    EXPECT_EQ(lineCount("vendanfce1"), 1);
    EXPECT_DOUBLE_EQ(value("select qtde from produtos where codigo=1"), 0);
}

// The stock goes down by the line's units whatever their sign: a returned
// (negative) amount after the journal's minus must not read as a comment.
TEST_P(SaleRecording, TheStockTakesTheLinesUnitsOffWhateverTheirSign)
{
    struct Case {
        double unidades;
        double estoque;
    };
    const Case cases[] = {{-1.5, 11.5}, {0, 10}, {2, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unidades);
        dm().dbdados.Exec("update produtos set qtde=10 where codigo=?", {SaleCatalogue::kArroz});
        ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
        dm().dblocal.Exec("update vendanfce set qtde=?,qtde_de_unidades_vendidas=?", {c.unidades, c.unidades});
        addPayment("DINHEIRO", 0, 10);
        DialogResponderScope dialogs;

        ASSERT_TRUE(GravarVenda(false));

        EXPECT_TRUE(dialogs.seen().empty());
        EXPECT_DOUBLE_EQ(value("select qtde from produtos where codigo=1"), c.estoque);
        EXPECT_EQ(lineCount(), 0);
    }
}

TEST_P(SaleRecording, AReadThatFailsWhileTheJournalIsWrittenRecordsNothing)
{
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    addPayment("DINHEIRO", 0, 10);
    dm().dbdados.Exec("drop table cupom5");
    dm().dbdados.SchemaChanged();
    DialogResponderScope dialogs;

    EXPECT_FALSE(GravarVenda(false));

    EXPECT_EQ(texts(dialogs), QStringList{"A venda não foi gravada !"});
    EXPECT_EQ(count("cupom"), 0);
    EXPECT_EQ(lineCount(), 1);
    EXPECT_EQ(lineCount("vendanfce1"), 1);
}

// The payment screen's answer as the finishing writes it, and the cash lines
// the recording draws from it; the items total 70,00.
TEST_P(SaleRecording, ChangeIsTakenFromTheFirstCashLineOrLeavesTheDrawer)
{
    struct Case {
        const char* name;
        QList<TPgto> linhas;
        double troco;
        std::vector<std::pair<double, double>> vendanfce1; // valor, valor_pgto_nfe
        std::vector<std::pair<int, double>> pdv1; // tipo, amount
    };
    // An order's cash advance of 50,00 taken before, then 50,00 handed now.
    dm().dbdados.Exec("insert into pre2 (numero,movimento,valor_entrada,estornado) values (60,777,50,false)");
    TPgto adiantamento = pgto("DINHEIRO", 0, 50);
    adiantamento.documento = QStringLiteral("ADT-777");
    const std::vector<Case> cases = {
        {"cash and card",
         {pgto("DINHEIRO", 0, 50), pgto("DEBITO", 0, 30, 4)},
         10,
         {{50, 40}, {30, 30}},
         {{0, 40}, {0, 30}}},
        {"second cash line takes the change",
         {pgto("DINHEIRO", 0, 20), pgto("DINHEIRO", 0, 30), pgto("DEBITO", 0, 40, 4)},
         20,
         {{20, 20}, {30, 10}, {40, 40}},
         {{0, 20}, {0, 10}, {0, 40}}},
        {"card above the total", {pgto("DEBITO", 0, 80, 4)}, 10, {{80, 80}}, {{0, 80}, {4, 10}}},
        {"only the first cash line gives change",
         {pgto("DINHEIRO", 0, 50), pgto("DINHEIRO", 0, 30)},
         10,
         {{50, 40}, {30, 30}},
         {{0, 40}, {0, 30}}},
        // The change comes from the cash handed now: the advance's line
        // keeps its 50,00 and the drawer gets 20,00 of the 50,00 handed.
        {"an order's advance, then cash", {adiantamento, pgto("DINHEIRO", 0, 50)}, 30, {{50, 50}, {50, 20}}, {{0, 20}}},
    };
    for (const Case& c : cases) {
        state_.pedido_geral_sistema.numero = 60;
        state_.pedido_geral_sistema.carregada = c.linhas.front().documento == QLatin1String("ADT-777");
        ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 7));
        recorded.paymentScreen = [&c](const TPagamento& e) {
            TPagamento r = e;
            r.ok = true;
            r.troco = Moeda(c.troco);
            r.pagamentos = c.linhas;
            return r;
        };
        DialogResponderScope dialogs;
        recorded.onRecord = [&c, this] {
            const RowSet rs = dm().dblocal.Select("select valor,valor_pgto_nfe from vendanfce1 order by qv_id");
            ASSERT_EQ(rs.rows.size(), c.vendanfce1.size()) << c.name;
            for (size_t i = 0; i < rs.rows.size(); ++i) {
                EXPECT_DOUBLE_EQ(rs.rows[i].value(0).toDouble(), c.vendanfce1[i].first) << c.name;
                EXPECT_DOUBLE_EQ(rs.rows[i].value(1).toDouble(), c.vendanfce1[i].second) << c.name;
            }
        };
        ASSERT_TRUE(FinalizarVenda(false)) << c.name;
        const RowSet caixa = dm().dbdados.Select(QStringLiteral("select tipo_lancamento,valor_entrada+valor_saida from "
                                                                "pdv1 where cupom_numero=%1 order by qv_id")
                                                     .arg(state_.numero_da_ultima_venda));
        ASSERT_EQ(caixa.rows.size(), c.pdv1.size()) << c.name;
        for (size_t i = 0; i < caixa.rows.size(); ++i) {
            EXPECT_EQ(caixa.rows[i].value(0).toInt(), c.pdv1[i].first) << c.name;
            EXPECT_DOUBLE_EQ(caixa.rows[i].value(1).toDouble(), c.pdv1[i].second) << c.name;
        }
        EXPECT_EQ(view_.text("status"), "Troco R$ " + FormataValor(c.troco)) << c.name;
        EXPECT_EQ(view_.colors.value("status"), TextColor::Red) << c.name;
        // Seven rice at 10,00, paid whole: nothing left as rounding.
        const RowSet venda = dm().dbdados.Select("select total,arredondamento from cupom where numero=?",
                                                 {state_.numero_da_ultima_venda});
        ASSERT_EQ(venda.rows.size(), 1u) << c.name;
        EXPECT_DOUBLE_EQ(venda.rows[0].value(0).toDouble(), 70) << c.name;
        EXPECT_DOUBLE_EQ(venda.rows[0].value(1).toDouble(), 0) << c.name;
    }
}

// A wholesale price the sale reached that its lines do not show yet is
// applied before they are recorded: the lines and the total recorded carry it.
TEST_P(SaleRecording, AWholesalePriceTheSaleReachedIsRecordedOnItsLines)
{
    DialogResponderScope dialogs;
    const QDateTime agora = Clock::now();
    SaleCatalogue::addPromotion(SaleCatalogue::kPromocao, 1, 8, 0, 6, agora.addDays(-1), agora.addDays(1));
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(sellProduct(SaleCatalogue::kPromocao));
    dm().dblocal.Exec("update vendanfce set desconto_percentual=0,deconto_valor=0,valor_liq_unitario=10,"
                      "total_liquido=10 where codigo=?",
                      {SaleCatalogue::kPromocao}); // as before the sixth reached the price
    addPayment("DINHEIRO", 0, 48);
    ASSERT_TRUE(GravarVenda(false));
    EXPECT_DOUBLE_EQ(value("select total from cupom where numero=1532"), 48);
    EXPECT_DOUBLE_EQ(value("select arredondamento from cupom where numero=1532"), 0);
    EXPECT_EQ(count("cupom1", "numero=1532 and desconto_percentual=20"), 6);
}

// Lines whose net totals carry more than three decimals (a weighed item, a
// line discount): the total recorded is the one the payment screen charged,
// so a card paying it exactly leaves no change out of the drawer.
TEST_P(SaleRecording, TheTotalRecordedIsWhatThePaymentScreenCharged)
{
    dm().dbdados.Exec("insert into produtos (codigo,descricao,un,venda,apagado) values "
                      "(90,'QUEIJO KG','KG',49.9,false),(91,'CAFE','UN',18.9,false)");
    ASSERT_TRUE(sellProduct(90, 0.797)); // 39,7703
    state_.Venda_Produto.desconto_percentual = 5;
    ASSERT_TRUE(sellProduct(91, 1)); // 17,955
    double cobrado = 0;
    recorded.paymentScreen = pagoNoDebito(cobrado);
    DialogResponderScope dialogs;
    ASSERT_TRUE(FinalizarVenda(false));
    EXPECT_DOUBLE_EQ(cobrado, 57.73);
    const int venda = state_.numero_da_ultima_venda;
    EXPECT_DOUBLE_EQ(dm().dbdados.SelectValue("select total from cupom where numero=?", {venda}).toDouble(), 57.73);
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from pdv1 where tipo_lancamento=4").toInt(), 0);
}

// Weighed lines: 0,612 kg of bread at 16,90 is 10,3428 and 0,455 kg of
// cheese at 49,90 is 22,7045; with a 5,00 item the unrounded sum would round
// to 38,05, but the note states 10,34 + 22,70 + 5,00. The customer pays the
// lines in cents, 38,04, and the sale books it whole.
TEST_P(SaleRecording, WeighedLinesAreChargedAsTheirValuesInCents)
{
    dm().dbdados.Exec("insert into produtos (codigo,descricao,un,venda,apagado) values "
                      "(90,'PAO KG','KG',16.9,false),(91,'QUEIJO KG','KG',49.9,false),(92,'BOLO','UN',5,false)");
    ASSERT_TRUE(sellProduct(90, 0.612));
    ASSERT_TRUE(sellProduct(91, 0.455));
    ASSERT_TRUE(sellProduct(92, 1));
    double cobrado = 0;
    recorded.paymentScreen = pagoNoDebito(cobrado);
    DialogResponderScope dialogs;
    ASSERT_TRUE(FinalizarVenda(false));
    EXPECT_DOUBLE_EQ(cobrado, 38.04);
    const RowSet venda = dm().dbdados.Select("select produtos,desconto,arredondamento,total from cupom where numero=?",
                                             {state_.numero_da_ultima_venda});
    ASSERT_EQ(venda.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(venda.rows[0].value(0).toDouble(), 38.04);
    EXPECT_DOUBLE_EQ(venda.rows[0].value(1).toDouble(), 0);
    EXPECT_DOUBLE_EQ(venda.rows[0].value(2).toDouble(), 0);
    EXPECT_DOUBLE_EQ(venda.rows[0].value(3).toDouble(), 38.04);
    EXPECT_DOUBLE_EQ(value("select sum(valor) from cupom2"), 38.04);
}

TEST_P(SaleRecording, ARefusedChargeRecordsNothingAndApprovedLinesAreNeverChargedTwice)
{
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 5));
    addPayment("PIX", 8, 20);
    addPayment("CARTAO", 7, 30);
    tblvenda1().Refresh(); // as the payment screen shows them
    recorded.payGoStatus = {"REJECTED"};
    DialogResponderScope dialogs;

    EXPECT_FALSE(GravarVenda(false));
    EXPECT_EQ(texts(dialogs), QStringList{"Transação (TEF ou PIX)  não aprovada, operação cancelada."});
    EXPECT_EQ(count("cupom"), 0);
    const RowSet pix = dm().dblocal.Select("select NSU,E2E,tpIntegra from vendanfce1 where evento=8");
    ASSERT_EQ(pix.rows.size(), 1u);
    EXPECT_EQ(pix.rows[0].value(0).toString(), "TX1");
    EXPECT_EQ(pix.rows[0].value(1).toString(), "E2E1");
    EXPECT_EQ(pix.rows[0].value(2).toInt(), 1);
    // The screen shows the approval written.
    ASSERT_TRUE(tblvenda1().Locate(QStringLiteral("evento"), 8));
    EXPECT_EQ(tblvenda1().FieldByName(QStringLiteral("NSU")).AsString(), "TX1");

    EXPECT_TRUE(GravarVenda(false));
    EXPECT_EQ(recorded.pixCount, 1);
    EXPECT_EQ(recorded.payGoCount, 2);
    EXPECT_EQ(count("cupom"), 1);
    EXPECT_EQ(count("cupom2", "NSU='TX1'"), 1);
}

// One note number per sale, so that the terminal never skips one: every card
// line of the sale sends the same number; a refused charge hands it to the
// next attempt (paid in cash here) and a sale given up to the next sale; a
// number voided meanwhile is not reused.
TEST_P(SaleRecording, TheNoteNumberReservedForACardIsTheSalesAndNeverSkipped)
{
    setPath("NFCE_Fiscal_NaoFiscal", 0);
    dm().dbdados.Exec("insert into adquirentes (descricao,rede_2,cnpj) values ('OUTRA','REDE','60701190000104')");
    recorded.brand = "ELO";
    auto emitida = [this](int numero) {
        return !recorded.calls.filter(QStringLiteral("EmitirNFCe numero=%1 ").arg(numero)).isEmpty();
    };
    auto contador = [this] { return dm().dbdados.SelectValue("select numero_nfce from sistema").toInt(); };
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 5));
    addPayment("CARTAO", 7, 20);
    addPayment("CARTAO", 7, 30);
    DialogResponderScope dialogs;

    ASSERT_TRUE(GravarVenda(false));
    EXPECT_EQ(recorded.documentNumbers, (QStringList{"NFCe-41", "NFCe-41"}));
    EXPECT_EQ(contador(), 41);
    EXPECT_TRUE(recorded.calls.contains("EmitirNFCe numero=41 venda=1532"));
    const RowSet cartao = dm().dbdados.Select("select tBand,CNPJ,NSU,cAut from cupom2 order by qv_id");
    ASSERT_EQ(cartao.rows.size(), 2u);
    EXPECT_EQ(cartao.rows[0].value(0).toInt(), 5);
    EXPECT_EQ(cartao.rows[0].value(1).toString(), "60701190000104");
    EXPECT_EQ(cartao.rows[1].value(2).toString(), "PG2");
    EXPECT_EQ(CodigoBandeira("XYZ"), 9);
    EXPECT_EQ(CodigoBandeira("VISA"), 0);
    EXPECT_EQ(CodigoBandeira("CABAL"), 8);

    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 5));
    addPayment("CARTAO", 7, 50);
    recorded.payGoStatus = {"REJECTED"};
    EXPECT_FALSE(GravarVenda(false));
    dm().dblocal.Exec("delete from vendanfce1");
    addPayment("DINHEIRO", 0, 50);
    ASSERT_TRUE(GravarVenda(false));
    EXPECT_EQ(recorded.documentNumbers.last(), "NFCe-42");
    EXPECT_TRUE(emitida(42));
    EXPECT_EQ(contador(), 42);

    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 5));
    addPayment("CARTAO", 7, 50);
    recorded.payGoStatus = {"REJECTED"};
    EXPECT_FALSE(GravarVenda(false));
    LimparVendaAtual();
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 2));
    addPayment("CARTAO", 7, 20);
    ASSERT_TRUE(GravarVenda(false));
    EXPECT_EQ(recorded.documentNumbers.mid(3), (QStringList{"NFCe-43", "NFCe-43"}));
    EXPECT_TRUE(emitida(43));
    EXPECT_EQ(contador(), 43);

    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 2));
    addPayment("CARTAO", 7, 20);
    recorded.payGoStatus = {"REJECTED"};
    EXPECT_FALSE(GravarVenda(false));
    dm().dbdados.Exec("insert into nfce (nfce_numero,NFCE_Numero_Inutilizado) values (44,true)");
    ASSERT_TRUE(GravarVenda(false));
    EXPECT_EQ(recorded.documentNumbers.mid(5), (QStringList{"NFCe-44", "NFCe-45"}));
    EXPECT_TRUE(emitida(45));
    EXPECT_EQ(contador(), 45);
}

TEST_P(SaleRecording, RoundingChargesAndTheFeeLine)
{
    DialogResponderScope dialogs;
    // Payments of 99,98 on 100,00: the 0,02 left uncovered is rounding.
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 10));
    addPayment("DINHEIRO", 0, 99.98);
    ASSERT_TRUE(GravarVenda(false));
    EXPECT_DOUBLE_EQ(value("select arredondamento from cupom where numero=1532"), 0.02);
    EXPECT_DOUBLE_EQ(value("select total from cupom where numero=1532"), 99.98);
    EXPECT_DOUBLE_EQ(value("select valor_arredondamento_unitario from cupom1 where numero=1532"), 0.002);

    // A surcharge of 2,00 and a service fee of 5,00 are the sale's charges.
    setConfignf("tipo_taxa_servico", 0);
    state_.Terminal_Taxa_de_Servicos = true;
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 5));
    dm().dblocal.Exec("insert into vendanfce1 (forma,evento,valor,valor_pgto_nfe,liquido,acrescimo_v) "
                      "values ('DINHEIRO',0,57,57,57,2)");
    ASSERT_TRUE(GravarVenda(false));
    EXPECT_DOUBLE_EQ(value("select encargos from cupom where numero=1533"), 7);
    EXPECT_DOUBLE_EQ(value("select total from cupom where numero=1533"), 57);

    // The fee sold as an item: one 8,00 line on 80,00 of items, also after
    // a refused attempt.
    setConfignf("tipo_taxa_servico", 1);
    setConfignf("codigo_taxa_servico", SaleCatalogue::kPromocao);
    state_.Terminal_Taxa_de_Servicos = true;
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 8));
    addPayment("CARTAO", 7, 88);
    recorded.payGoStatus = {"REJECTED"};
    EXPECT_FALSE(GravarVenda(false));
    EXPECT_EQ(lineCount(), 1);
    ASSERT_TRUE(GravarVenda(false));
    const RowSet taxa =
        dm().dbdados.Select(QStringLiteral("select valor_bruto_unitario from cupom1 where numero=1535 and codigo=%1")
                                .arg(SaleCatalogue::kPromocao));
    ASSERT_EQ(taxa.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(taxa.rows[0].value(0).toDouble(), 8);
    EXPECT_EQ(count("cupom1", "numero=1535"), 2);
}

// An attempt stopped midway leaves its fee line among the sale's lines: the
// next recording takes it out first, and only the sale's own lines are
// recorded.
TEST_P(SaleRecording, AFeeLineAStoppedAttemptLeftIsNotRecorded)
{
    DialogResponderScope dialogs;
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    dm().dblocal.Exec("insert into vendanfce (codigo,qtde,valor_unitario,valor_liq_unitario,total_liquido,total_bruto,"
                      "taxa_servico) values (?,1,8,8,8,8,?)",
                      {SaleCatalogue::kPromocao, true});
    addPayment("DINHEIRO", 0, 10);
    ASSERT_TRUE(GravarVenda(false));
    EXPECT_EQ(count("cupom1", "numero=1532"), 1);
    EXPECT_DOUBLE_EQ(value("select total from cupom where numero=1532"), 10);
}

TEST_P(SaleRecording, ANoteNotIssuedDeletesTheSaleAndTheRetryChargesNothingTwice)
{
    setPath("NFCE_Fiscal_NaoFiscal", 0);
    state_.Venda_cliente.codigo = SaleCatalogue::kClienteLimite;
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 5));
    // 30,00 of the 50,00 by card with 10 % on it (3,00): the card pays
    // 33,00; the account the other 20,00.
    dm().dblocal.Exec("insert into vendanfce1 (forma,evento,valor,valor_pgto_nfe,liquido,acrescimo_p,acrescimo_v) "
                      "values ('CARTAO',7,30,33,33,10,3)");
    addPayment("CONVENIO", 2, 20);
    recorded.nfceAnswer = 4;
    DialogResponderScope dialogs([](DialogRequest& r) {
        if (r.dialog)
            r.dialog->reject();
    });
    view_.ShowText("status", "Troco R$ 4,00", TextColor::Red); // the payment screen's change

    EXPECT_TRUE(GravarVenda(false));
    EXPECT_EQ(view_.text("status"), "Produto") << "the deleted sale's change does not stay";
    for (const char* t : {"cupom", "cupom1", "cupom2", "cupom5", "pdv1", "ficha"})
        EXPECT_EQ(count(t), 0) << t;
    EXPECT_DOUBLE_EQ(value("select qtde from produtos where codigo=1"), 0);
    EXPECT_EQ(lineCount(), 1);
    // The card comes back as it was charged, its surcharge with it.
    const RowSet cartao =
        dm().dblocal.Select("select NSU,tpIntegra,valor_pgto_nfe,valor,acrescimo_v,liquido from vendanfce1");
    ASSERT_EQ(cartao.rows.size(), 1u);
    EXPECT_EQ(cartao.rows[0].value(0).toString(), "PG1");
    EXPECT_DOUBLE_EQ(cartao.rows[0].value(2).toDouble(), 33);
    EXPECT_DOUBLE_EQ(cartao.rows[0].value(3).toDouble(), 30);
    EXPECT_DOUBLE_EQ(cartao.rows[0].value(4).toDouble(), 3);
    EXPECT_DOUBLE_EQ(cartao.rows[0].value(5).toDouble(), 33);
    EXPECT_EQ(journals("canc_cupom1532_*.txt").size(), 1);

    recorded.nfceAnswer = 0;
    addPayment("CONVENIO", 2, 20);
    EXPECT_TRUE(GravarVenda(false));
    EXPECT_EQ(recorded.payGoCount, 1);
    EXPECT_EQ(count("cupom2", "numero=1533 and NSU='PG1' and valor=33 and acrescimo_v=3"), 1);
    // 50,00 of rice and the card's 3,00: 53,00, as the lines paid.
    EXPECT_DOUBLE_EQ(value("select encargos from cupom where numero=1533"), 3);
    EXPECT_DOUBLE_EQ(value("select total from cupom where numero=1533"), 53);
}

// The note is refused while the database is gone: the recorded sale cannot
// be deleted again. Nothing raises: the operator is told, the sale stays on
// the screen with its mark, and the next finishing (the database back) takes
// it up with a new note, without the payment screen and without recording
// it a second time.
TEST_P(SaleRecording, ANoteRefusedWithTheDatabaseGoneLeavesTheSaleForTheNextFinishing)
{
    setPath("NFCE_Fiscal_NaoFiscal", 0);
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 5));
    addPayment("DINHEIRO", 0, 50);
    recorded.nfceAnswer = 4;
    recorded.onNfce = [this] { dm().dbdados.Exec("alter table cupom rename to cupom_fora"); };
    DialogResponderScope dialogs([](DialogRequest& r) {
        if (r.dialog)
            r.dialog->reject();
    });

    EXPECT_NO_THROW(EXPECT_TRUE(GravarVenda(false)));
    EXPECT_TRUE(texts(dialogs).contains("A venda NRo 1532 foi gravada, mas não foi concluída !"))
        << texts(dialogs).join(u'|').toStdString();
    EXPECT_EQ(lineCount(), 1);
    EXPECT_EQ(dm().dblocal.SelectValue("select numero from vendagravada").toInt(), 1532);

    recorded.onNfce = {};
    recorded.nfceAnswer = 0;
    recorded.calls.clear();
    dm().dbdados.Exec("alter table cupom_fora rename to cupom");
    EXPECT_FALSE(FinalizarVenda(false));
    EXPECT_EQ(recorded.calls, QStringList{"EmitirNFCe numero=0 venda=1532"});
    EXPECT_EQ(count("cupom"), 1);
    EXPECT_EQ(count("pdv1"), 1);
    EXPECT_DOUBLE_EQ(value("select qtde from produtos where codigo=1"), -5);
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(lineCount("vendagravada"), 0);
    EXPECT_EQ(state_.numero_da_ultima_venda, 1532);
}

// A power cut keeps of a database what its last commit that waited for the
// disk held. A recording waits once, at the commit of the sale: the local
// mark and all the local database got after it may be lost, and the sale is
// back on the screen with no mark. The next start finds the mark's copy in
// the shared database and concludes that sale, never recording it again;
// once concluded, the next sale is recorded as usual. The copy is read once
// per opening of the databases, so the cut may also come after a later sale
// of the same run, recorded without reading it.
TEST_P(SaleRecording, APowerCutThatUndoesTheLocalMarkNeverRecordsTheSaleTwice)
{
    DialogResponderScope dialogs;
    for (const int anteriores : {0, 2}) {
        SCOPED_TRACE(anteriores);
        for (int i = 0; i < anteriores; ++i) {
            ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
            addPayment("DINHEIRO", 0, 10);
            ASSERT_TRUE(GravarVenda(false));
        }
        const int vendas = count("cupom");
        const int caixa = count("pdv1");
        const double estoque = value("select qtde from produtos where codigo=1");
        ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 2));
        addPayment("DINHEIRO", 0, 20);
        // A cash sale: nothing local waits for the disk from here to the mark.
        DiskImage local(dm().dblocal);
        ASSERT_TRUE(GravarVenda(false));
        local.restore();
        reread();
        ASSERT_EQ(lineCount(), 1);
        ASSERT_EQ(lineCount("vendagravada"), 0);

        EXPECT_EQ(RetomarVendaGravada(), RetomadaVenda::Concluida);
        EXPECT_EQ(count("cupom"), vendas + 1);
        EXPECT_EQ(count("pdv1"), caixa + 1);
        EXPECT_DOUBLE_EQ(value("select qtde from produtos where codigo=1"), estoque - 2);
        EXPECT_EQ(lineCount(), 0);
        EXPECT_EQ(lineCount("vendanfce1"), 0);
        EXPECT_EQ(lineCount("vendagravada"), 0);

        ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
        addPayment("DINHEIRO", 0, 10);
        EXPECT_EQ(RetomarVendaGravada(), RetomadaVenda::Nenhuma);
        EXPECT_EQ(lineCount(), 1);
        ASSERT_TRUE(GravarVenda(false));
        EXPECT_EQ(count("cupom"), vendas + 2);
        EXPECT_DOUBLE_EQ(value("select qtde from produtos where codigo=1"), estoque - 3);
    }
}

// A cash sale that prints nothing has nothing between its journal's commit
// and its conclusion: its payment lines go with the conclusion, and the
// daily log gets the recording's and the closing's lines together. Stopped
// at any step on the way, the mark and the work tables are there at the
// next start, which concludes the sale once.
TEST_P(SaleRecording, ACashSaleStoppedAfterItsCommitIsConcludedOnceByTheNextStart)
{
    ClockOverride clock(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 31)));
    DialogResponderScope dialogs;
    for (const char* parada : {"gravada", "pagamentos", "nota"}) {
        SCOPED_TRACE(parada);
        ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 2));
        addPayment("DINHEIRO", 0, 20);
        std::optional<DiskImage> local;
        DefinirObservadorEtapasGravacao([&](const char* etapa) {
            if (qstrcmp(etapa, parada) == 0)
                local.emplace(dm().dblocal);
        });
        ASSERT_TRUE(GravarVenda(false));
        DefinirObservadorEtapasGravacao({});
        const QString numero = QString::number(state_.numero_da_ultima_venda);
        ASSERT_TRUE(local);
        local->restore();
        reread();
        ASSERT_EQ(lineCount("vendagravada"), 1);

        EXPECT_EQ(RetomarVendaGravada(), RetomadaVenda::Concluida);
        EXPECT_EQ(RetomarVendaGravada(), RetomadaVenda::Nenhuma);
        EXPECT_EQ(count("cupom", "numero=" + numero), 1);
        EXPECT_EQ(count("pdv1", "cupom_numero=" + numero), 1);
        for (const char* t : {"vendanfce", "vendanfce1", "vendagravada"})
            EXPECT_EQ(lineCount(t), 0) << t;
        EXPECT_EQ(tblvenda().RecordCount() + tblvenda1().RecordCount(), 0);
    }
    EXPECT_TRUE(texts(dialogs).isEmpty()) << texts(dialogs).join(u'|').toStdString();

    QFile log(DailyLog::fileFor(QDate(2026, 3, 5)));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    QStringList daVenda;
    for (const QString& linha : QString::fromLatin1(log.readAll()).split(QStringLiteral("\r\n")))
        if (linha.contains(QLatin1String("VENDA NRo")) && linha.contains(QLatin1String("1532")))
            daVenda << linha.section(u':', 4, -2);
    EXPECT_EQ(daVenda, (QStringList{"FINALIZADA A VENDA NRo 1532 R$ 20", "FECHAMENTO DE VENDA NRo1532 R$ 20",
                                    "RETOMADA DA VENDA NRo 1532", "FECHAMENTO DE VENDA NRo1532 R$ 20"}));
}

// The conclusion of a cash sale fails: the sale is left pending without its
// payment lines, as when they went first, and the next finishing concludes
// it.
TEST_P(SaleRecording, ACashSaleWhoseConclusionFailsIsLeftPendingWithoutItsPaymentLines)
{
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 2));
    addPayment("DINHEIRO", 0, 20);
    DefinirObservadorEtapasGravacao([this](const char* etapa) {
        if (qstrcmp(etapa, "gravada") == 0) {
            dm().dblocal.Exec("alter table vendaconcluida rename to vendaconcluida_fora");
            dm().dblocal.SchemaChanged();
        }
    });
    DialogResponderScope dialogs;
    EXPECT_TRUE(GravarVenda(false));
    DefinirObservadorEtapasGravacao({});
    EXPECT_TRUE(texts(dialogs).contains("A venda NRo 1532 foi gravada, mas não foi concluída !"))
        << texts(dialogs).join(u'|').toStdString();
    EXPECT_EQ(lineCount(), 1);
    EXPECT_EQ(lineCount("vendanfce1"), 0);
    EXPECT_EQ(tblvenda1().RecordCount(), 0);
    EXPECT_EQ(lineCount("vendagravada"), 1);

    dm().dblocal.Exec("alter table vendaconcluida_fora rename to vendaconcluida");
    dm().dblocal.SchemaChanged();
    EXPECT_EQ(RetomarVendaGravada(), RetomadaVenda::Concluida);
    EXPECT_EQ(count("cupom"), 1);
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(lineCount("vendagravada"), 0);
}

// With no local mark and the shared copy out of reach, nothing claims a
// recorded sale: the finishing goes on, and the recording itself reports the
// database.
TEST_P(SaleRecording, WithNoMarkASharedCopyOutOfReachClaimsNoRecordedSale)
{
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    dm().dbdados.Exec("drop table vendagravadaterminal");
    dm().dbdados.SchemaChanged();
    DialogResponderScope dialogs;

    EXPECT_EQ(RetomarVendaGravada(), RetomadaVenda::Nenhuma);

    EXPECT_TRUE(texts(dialogs).isEmpty()) << texts(dialogs).join(u'|').toStdString();
    EXPECT_EQ(lineCount(), 1);
}

// The numbers' commit does not wait for the disk: a power cut after a
// journal failed may undo it while the journal's file or the mark, both
// naming the sale's number, outlives it. The next start keeps that number
// from being handed out again, so the kept journal never passes for a later
// sale's (which would remove it as executed).
TEST_P(SaleRecording, APowerCutAfterAFailedJournalNeverHandsItsNumberOutAgain)
{
    if (isPostgres())
        GTEST_SKIP() << "the server's commits all wait for its disk";
    struct Case {
        const char* name;
        const char* tabela; // dropped: the read or the statement of it fails
        bool markOutlives; // else the local database is as before the recording
        bool fileOutlives;
    };
    const Case cases[] = {
        {"failed while written: the journal's file outlives", "cupom5", false, true},
        {"failed while run: the mark outlives, not the file", "cupom6", true, false},
    };
    DialogResponderScope dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state_.obs_linha_1 = "SEM CEBOLA";
        ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
        addPayment("DINHEIRO", 0, 10);
        dm().dbdados.Exec(QStringLiteral("drop table %1").arg(QLatin1String(c.tabela)));
        dm().dbdados.SchemaChanged();
        const int numero = static_cast<int>(value("select CUPOM_Seq_Numero from sistema")) + 1;
        // A cash sale: nothing waits for the disk from here to the mark.
        DiskImage banco(dm().dbdados);
        std::optional<DiskImage> local;
        if (!c.markOutlives)
            local.emplace(dm().dblocal);
        DefinirObservadorEtapasGravacao([&](const char* etapa) {
            if (c.markOutlives && qstrcmp(etapa, "marcada") == 0)
                local.emplace(dm().dblocal);
        });
        EXPECT_FALSE(GravarVenda(false));
        DefinirObservadorEtapasGravacao({});
        const QString pattern = QStringLiteral("cupom_%1_*.txt").arg(numero);
        ASSERT_EQ(journals(pattern).size(), 1);
        ASSERT_TRUE(local);

        banco.restore();
        local->restore();
        reread();
        if (!c.fileOutlives)
            QFile::remove(ProgramFolder::file(QStringLiteral("temp/") + journals(pattern).front()));
        ASSERT_EQ(static_cast<int>(value("select CUPOM_Seq_Numero from sistema")), numero - 1);
        ASSERT_EQ(lineCount("vendagravada"), c.markOutlives ? 1 : 0);

        // The next start, the table back.
        SchemaManager::createOrUpgrade(dm().dbdados, SchemaDatabase::Banco);
        dm().dbdados.SchemaChanged();
        ScriptJournal::removerJaExecutados();
        ScriptJournal::reservarNumerosPendentes();
        EXPECT_EQ(RetomarVendaGravada(), RetomadaVenda::Nenhuma);
        ASSERT_EQ(lineCount(), 1);
        ASSERT_TRUE(GravarVenda(false));
        EXPECT_EQ(state_.numero_da_ultima_venda, numero + 1);
        ScriptJournal::removerJaExecutados();
        EXPECT_EQ(journals(pattern).size(), c.fileOutlives ? 1 : 0);
    }
}

QV_INSTANTIATE_BOTH_ENGINES(SaleRecording);

} // namespace
