// Saving the sale in progress as an order or a quote, editing an order and
// loading a quote back, on both engines.
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/FileRoutines.h"
#include "core/ui/ModalDialogs.h"
#include "pos/uid.h"
#include "core/CodigoInterno.h"
#include "tabs/GravacaoPedido.h"
#include "tabs/ui/CarregarVenda.h"
#include "tabs/ui/SalvarOrcamento.h"
#include "tabs/ui/SalvarPedido.h"
#include "tabs/ui/SalvarVenda.h"
#include "tests/tabs/TabsFixture.h"

#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

using qvtest::SaleCatalogue;

namespace {

// Fixture for saving orders. The delivery identification screen is replaced by a callback that
// fills in the order from the fields below, so a test steers it by setting those fields before it
// calls GravarPedido(). The identifier dialog is still the real one and is answered through
// identificadores().
class OrderSaving : public qvtest::TabEngines {
protected:
    void SetUp() override
    {
        TabEngines::SetUp();
        // The base set-up can end without databases; everything after this point works on them, so
        // it is left out in that case.
        if (!dbs_)
            return;
        // A known starting value makes the codes predictable: counter 1 gives 5720000000019, which
        // is the prefix 572, the number padded to nine digits and the EAN-13 check digit 9.
        banco().Exec("update sistema set contadorpedidos=1");
        // The callback holds this and reads the fields when it is called, not when it is
        // installed, so values a test sets after SetUp() still count. Its return value decides
        // whether the save goes on.
        TelasAbas::InstalarIdentificacaoPedido([this](TPedido& p) {
            ++identificacoes_;
            p.data_entrega = qvfiscal::EncodeDate(2026, 3, 7);
            p.hora_entrega = qvfiscal::EncodeTime(18, 30, 0);
            p.obs1_venda = "ENTREGAR NA PORTARIA";
            p.entrega_taxa_entrega = Currency::fromDouble(taxa_);
            p.entrega_complemento = complemento_;
            return salvo_;
        });
    }

    // Answers the identifier dialogs with these texts in turn (Enter), and
    // confirms or declines nothing else (notices are closed).
    std::unique_ptr<DialogResponderScope> identificadores(QStringList textos)
    {
        // The lambda is mutable because it uses up its own copy of the list, one text for each
        // Tfrmid. Dialogs with another name get no input from it, yet they are still recorded in
        // names() and seen().
        return std::make_unique<DialogResponderScope>([textos](DialogRequest& r) mutable {
            if (r.name != "Tfrmid")
                return;
            auto* f = qobject_cast<Tfrmid*>(r.dialog.data());
            // takeFirst() must not be called on an empty list, so once the texts run out the
            // identifier is entered blank.
            f->edtid->setText(textos.isEmpty() ? QString() : textos.takeFirst());
            f->tecla(Qt::Key_Return);
        });
    }

    // Ten rice at 10,00 with 10% off: gross 100,00, discount 10,00.
    void vendaComDesconto()
    {
        // The discount is written straight into the local sale table. It is 1,00 a unit, so the
        // net unit price is 9 and the line total 10 x 9 = 90. The update has no where clause and
        // would hit every line, so call this on an empty sale.
        vender(SaleCatalogue::kArroz, 10);
        dblocal().Exec("update vendanfce set desconto_percentual=10,deconto_valor=1,valor_liq_unitario=9,"
                       "total_liquido=90");
    }

    // The file is chosen by Clock::today(), so a test that overrides the clock must keep the
    // override alive until it has read the log.
    static QString log() { return LeArquivoTexto(DailyLog::fileFor(Clock::today())); }

    // Counts the calls of the identification callback, which lets a test tell a refusal made
    // before that step from one made by it.
    int identificacoes_ = 0;
    // What the callback returns: false stands for an operator who leaves the identification
    // without confirming.
    bool salvo_ = true;
    double taxa_ = 0;
    QString complemento_;
};

} // namespace

TEST_P(OrderSaving, NewOrderTakesItsCodeTotalsAndDelivery)
{
    // The sale date is pinned to 5 March while the callback sets delivery for 7 March, so mixing
    // up the two date columns would show.
    ClockOverride relogio(QDateTime(QDate(2026, 3, 5), QTime(14, 20, 31)));
    taxa_ = 5;
    vendaComDesconto();
    state_.Venda_cliente.codigo = SaleCatalogue::kClienteLimite;
    // A blank identifier is a case of its own: id_pre then takes the same code as id1, as checked
    // below.
    auto dialogos = identificadores({QString()});

    EXPECT_TRUE(GravarPedido());

    const RowSet pre = banco().Select("select numero,id1,id_pre,produtos,descontos,liquido,tipo_movimento,status,"
                                      "terminal,codigo,data_entrega,hora_entrega,obs1_venda,data from pre");
    // Must be fatal, because front() on an empty result is undefined. The select has no filter, so
    // this also shows that exactly one order was written.
    ASSERT_EQ(pre.rows.size(), 1u);
    const Row& p = pre.rows.front();
    const int numero = p.value(0).toInt();
    EXPECT_EQ(p.value(1).toString(), "5720000000019");
    EXPECT_EQ(p.value(2).toString(), "5720000000019");
    EXPECT_DOUBLE_EQ(p.value(3).toDouble(), 100);
    EXPECT_DOUBLE_EQ(p.value(4).toDouble(), 10);
    // The net total takes in the delivery fee: 100 gross - 10 discount + 5 fee = 95. The item's
    // own net total further down stays at 90.
    EXPECT_DOUBLE_EQ(p.value(5).toDouble(), 95);
    EXPECT_EQ(p.value(6).toInt(), 3);
    EXPECT_TRUE(p.value(7).toBool());
    EXPECT_EQ(p.value(8).toString(), "CAIXA01");
    EXPECT_EQ(p.value(9).toInt(), SaleCatalogue::kClienteLimite);
    EXPECT_EQ(p.value(10).toDate(), QDate(2026, 3, 7));
    EXPECT_EQ(p.value(11).toTime(), QTime(18, 30));
    EXPECT_EQ(p.value(12).toString(), "ENTREGAR NA PORTARIA");
    EXPECT_EQ(p.value(13).toDate(), QDate(2026, 3, 5));
    // A fee alone makes an address row of empty fields.
    const RowSet entrega = banco().Select("select entrega_endereco,entrega_cep,entrega_taxa_entrega from pre8");
    ASSERT_EQ(entrega.rows.size(), 1u);
    EXPECT_EQ(entrega.rows[0].value(0).toString(), "");
    EXPECT_EQ(entrega.rows[0].value(1).toString(), "");
    EXPECT_DOUBLE_EQ(entrega.rows[0].value(2).toDouble(), 5);
    const RowSet item = banco().Select("select qtde,valor_bruto_unitario,desconto_valor,valor_liquido_unitario,"
                                       "valor_desconto_total,valor_liquido_total,item_no_movimento,impressora,marca,"
                                       "grupo,pedido_numero from pre1 where numero=?",
                                       {numero});
    ASSERT_EQ(item.rows.size(), 1u);
    const Row& i = item.rows.front();
    EXPECT_DOUBLE_EQ(i.value(0).toDouble(), 10);
    EXPECT_DOUBLE_EQ(i.value(1).toDouble(), 10);
    // The discount is stored twice, per unit here (1) and for the whole line two checks below (10
    // units x 1 = 10).
    EXPECT_DOUBLE_EQ(i.value(2).toDouble(), 1);
    EXPECT_DOUBLE_EQ(i.value(3).toDouble(), 9);
    EXPECT_DOUBLE_EQ(i.value(4).toDouble(), 10);
    EXPECT_DOUBLE_EQ(i.value(5).toDouble(), 90);
    EXPECT_EQ(i.value(6).toInt(), 1);
    EXPECT_TRUE(i.value(7).isNull());
    EXPECT_EQ(i.value(8).toString(), "MARCA");
    EXPECT_EQ(i.value(9).toString(), "LINHA");
    EXPECT_TRUE(i.value(10).isNull());
    // The counter holds the next number to use: it was 1, the order took 1, and it is left at 2.
    EXPECT_EQ(contar("select contadorpedidos from sistema"), 2);
    EXPECT_TRUE(log().contains(
        QString::fromUtf8("GERAÇÃO DE PEDIDO %1 R$ 95,00 CLIENTE %2 ").arg(numero).arg(SaleCatalogue::kClienteLimite)));
    // A new sale, no order loaded, no journal left.
    EXPECT_EQ(lineCount(), 0);
    EXPECT_FALSE(state_.pedido_geral_sistema.carregada);
    // The journal file belongs to a save in progress. A successful save has to remove it, whereas
    // AFailedSaveKeepsTheJournalAndTheSale expects it to remain.
    EXPECT_TRUE(jornais("insercao_nova_pre*").isEmpty());
}

TEST_P(OrderSaving, IdentifierOfAnOpenOrderIsAskedAgain)
{
    // Code 77 is far from the counter, so this order can clash only by its identifier, which is
    // set to MARIA next.
    registro(40, 3, CodigoInterno(PrefixoCodigoInterno::Pedido, 77));
    banco().Exec("update pre set id_pre='MARIA' where numero=40");
    // The counter's code is held by an open order: the next one is taken.
    registro(41, 3, CodigoInterno(PrefixoCodigoInterno::Pedido, 1));
    vender(SaleCatalogue::kArroz);
    auto dialogos = identificadores({"MARIA", "JOAO"});

    GravarPedido();

    // The order of the dialogs is the point here: the first identifier is refused with a notice
    // and the same dialog comes back, without the save being given up.
    EXPECT_EQ(dialogos->names(), (QStringList{"Tfrmid", "Tfrmalerta", "Tfrmid"}));
    EXPECT_EQ(dialogos->seen()[1].texts.value(0),
              "Pedido encontrado em aberto com o mesmo identificador, para editar acesse pedidos e clique em Editar!");
    const RowSet novo = banco().Select("select id1,id_pre from pre where numero not in (40,41)");
    ASSERT_EQ(novo.rows.size(), 1u);
    // Counter value 1 belongs to order 41, so the new order gets number 2. Its check digit is 6,
    // hence 5720000000026.
    EXPECT_EQ(novo.rows[0].value(0).toString(), "5720000000026");
    EXPECT_EQ(novo.rows[0].value(1).toString(), "JOAO");
}

TEST_P(OrderSaving, DeclinedIdentificationWritesNothing)
{
    salvo_ = false;
    vender(SaleCatalogue::kArroz);
    auto dialogos = identificadores({QString()});

    EXPECT_FALSE(GravarPedido());

    // One call proves that the save got as far as the identification and was stopped there, not by
    // an earlier check.
    EXPECT_EQ(identificacoes_, 1);
    for (const char* t : {"pre", "pre1", "pre8", "pre10"})
        EXPECT_EQ(contar(QString("select count(*) from %1").arg(t)), 0) << t;
    EXPECT_EQ(lineCount(), 1);
}

// The address row only when there is an address or a fee; a line with a
// production printer leaves its ticket.
TEST_P(OrderSaving, AddressRowAndTickets)
{
    // The literal has to be the code of kPizza: the checks below expect printer 4 and the single
    // ticket on item 2, the pizza, and nothing for the rice.
    banco().Exec("update produtos set impressora=4 where codigo=7");
    banco().Exec("update sistema set TICKET_Seq_Numero=30");
    // The case with only a fee is covered by NewOrderTakesItsCodeTotalsAndDelivery. The
    // 30-character text is compared in full afterwards, so a truncated complement would fail.
    const struct {
        const char* caso;
        double taxa;
        QString complemento;
        int linhas8;
    } casos[] = {
        {"nothing", 0, QString(), 0},
        {"30-character complement", 0, QString("APTO 1203 BLOCO B FUNDOS CASA2"), 1},
    };
    // Both passes share one database and orders pile up, so each pass finds its own by the highest
    // numero. The sale itself starts empty again because a successful save clears it.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        taxa_ = c.taxa;
        complemento_ = c.complemento;
        vender(SaleCatalogue::kArroz);
        vender(SaleCatalogue::kPizza);
        auto dialogos = identificadores({QString()});
        ASSERT_TRUE(GravarPedido());
        const int numero = contar("select max(numero) from pre");
        EXPECT_EQ(contar("select count(*) from pre8 where numero=?", {numero}), c.linhas8);
        if (c.linhas8 == 1) {
            EXPECT_EQ(banco().SelectValue("select entrega_complemento from pre8 where numero=?", {numero}).toString(),
                      c.complemento);
        }
        const RowSet tickets =
            banco().Select("select item,impressora,numero_ticket from pre10 where numero=?", {numero});
        ASSERT_EQ(tickets.rows.size(), 1u);
        EXPECT_EQ(tickets.rows[0].value(0).toInt(), 2);
        EXPECT_EQ(tickets.rows[0].value(1).toInt(), 4);
        // Only a lower bound is checked, since the second pass goes on from the ticket counter the
        // first one left behind.
        EXPECT_GT(tickets.rows[0].value(2).toInt(), 30);
        EXPECT_EQ(contar("select impressora from pre1 where numero=? and item_no_movimento=2", {numero}), 4);
    }
}

// An order of three lines edited down to two: items 1 and 2 with their own
// add-ons, the advance kept, the tickets kept.
TEST_P(OrderSaving, EditingReplacesItemsAndKeepsAdvances)
{
    // The two pizzas share a product code and differ only in their add-ons, so an add-on attached
    // to the wrong line after the edit can be noticed.
    const int pizza1 = vender(SaleCatalogue::kPizza);
    complemento(pizza1, SaleCatalogue::kBorda, "BORDA RECHEADA", 2.5);
    vender(SaleCatalogue::kArroz);
    const int pizza2 = vender(SaleCatalogue::kPizza);
    complemento(pizza2, SaleCatalogue::kBorda, "CATUPIRY", 3);
    {
        auto dialogos = identificadores({QString()});
        ASSERT_TRUE(GravarPedido());
    }
    const int numero = contar("select numero from pre");
    banco().Exec("insert into pre2 (numero,valor_entrada,estornado) values (?,20,false)", {numero});

    // Passing true opens the order for editing, which the edicao flag confirms. GravarPedido()
    // then updates this order instead of creating another.
    CarregarPedido(QString::number(numero), true);
    ASSERT_EQ(lineCount(), 3);
    ASSERT_TRUE(state_.pedido_geral_sistema.edicao);
    // The operator drops the rice.
    dblocal().Exec("delete from vendanfce where codigo=?", {SaleCatalogue::kArroz});
    {
        auto dialogos = identificadores({});
        ASSERT_TRUE(GravarPedido());
        // An edited order keeps its identifier, so no Tfrmid may appear, and no notice either.
        EXPECT_EQ(dialogos->names(), QStringList{});
    }

    const RowSet itens = banco().Select(
        "select item,codigo,item_no_movimento,impressora from pre1 where numero=? order by item", {numero});
    ASSERT_EQ(itens.rows.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(itens.rows[k].value(1).toInt(), SaleCatalogue::kPizza);
        EXPECT_EQ(itens.rows[k].value(2).toInt(), static_cast<int>(k + 1));
        EXPECT_EQ(itens.rows[k].value(3).toInt(), 0);
    }
    const RowSet adicionais = banco().Select("select item,descricao from pre3 where numero=? order by item", {numero});
    ASSERT_EQ(adicionais.rows.size(), 2u);
    // Add-ons point to their line through item. Both lists are sorted by it, so row k of one has
    // to match row k of the other.
    EXPECT_EQ(adicionais.rows[0].value(0), itens.rows[0].value(0));
    EXPECT_EQ(adicionais.rows[0].value(1).toString(), "BORDA RECHEADA");
    EXPECT_EQ(adicionais.rows[1].value(0), itens.rows[1].value(0));
    EXPECT_EQ(adicionais.rows[1].value(1).toString(), "CATUPIRY");
    EXPECT_EQ(contar("select count(*) from pre2 where numero=?", {numero}), 1);
    // With no fee and no discount on the sale, the order's net total must equal the sum of its
    // items. A total left over from the three-line order would still include the rice.
    EXPECT_DOUBLE_EQ(valor("select liquido from pre where numero=?", {numero}),
                     valor("select sum(valor_liquido_total) from pre1 where numero=?", {numero}));
    EXPECT_EQ(contar("select count(*) from pre where tipo_movimento=3"), 1);
    EXPECT_TRUE(log().contains(QString::fromUtf8("ALTERAÇÃO DE PEDIDO %1 R$ ").arg(numero)));
    EXPECT_FALSE(state_.pedido_geral_sistema.edicao);
}

// Another workstation charged an item after the order was loaded: the edit
// is refused and the order and the sale stay as they were.
TEST_P(OrderSaving, AnOrderWithAPaidItemIsNotEdited)
{
    vender(SaleCatalogue::kArroz);
    vender(SaleCatalogue::kPizza);
    {
        auto dialogos = identificadores({QString()});
        ASSERT_TRUE(GravarPedido());
    }
    const int numero = contar("select numero from pre");
    CarregarPedido(QString::number(numero), true);
    // Done after the order was loaded, so the copy held by the sale knows nothing of the payment
    // and only a fresh look at the database can reveal it.
    banco().Exec("update pre1 set Status_item=2 where numero=? and codigo=?", {numero, SaleCatalogue::kPizza});
    // The sale now has one line and the stored order two. A save that wrongly went through would
    // therefore change the item count checked below.
    dblocal().Exec("delete from vendanfce where codigo=?", {SaleCatalogue::kArroz});
    // The first save has already raised the counter; it is cleared so that the check below speaks
    // for the edit alone.
    identificacoes_ = 0;

    auto dialogos = identificadores({});
    EXPECT_FALSE(GravarPedido());

    ASSERT_EQ(dialogos->seen().size(), 1u);
    EXPECT_EQ(dialogos->seen()[0].texts.value(0),
              QString::fromUtf8("Pedido com ítens já pagos não pode ser editado !"));
    EXPECT_EQ(identificacoes_, 0);
    EXPECT_EQ(contar("select count(*) from pre1 where numero=?", {numero}), 2);
    EXPECT_EQ(lineCount(), 1);
    EXPECT_TRUE(state_.pedido_geral_sistema.carregada);

    // Paid between the identification and the save: refused all the same.
    banco().Exec("update pre1 set Status_item=0 where numero=?", {numero});
    // This replaces the fixture's callback. The item becomes paid while the identification is
    // running, after the first check has passed, so only a second check at the time of writing can
    // refuse the edit.
    TelasAbas::InstalarIdentificacaoPedido([this, numero](TPedido&) {
        banco().Exec("update pre1 set Status_item=2 where numero=? and codigo=?", {numero, SaleCatalogue::kPizza});
        return true;
    });
    EXPECT_FALSE(GravarPedido());
    EXPECT_EQ(contar("select count(*) from pre1 where numero=?", {numero}), 2);
    EXPECT_TRUE(jornais("edicao_pre*").isEmpty());
}

TEST_P(OrderSaving, AFailedSaveKeepsTheJournalAndTheSale)
{
    // The failure is tied to one product code, and the rice is sold along with it, so the empty
    // tables below show that no part of the order outlives the failure.
    falharItens(7);
    vender(SaleCatalogue::kArroz);
    vender(SaleCatalogue::kPizza);
    auto dialogos = identificadores({QString()});

    EXPECT_FALSE(GravarPedido());

    for (const char* t : {"pre", "pre1", "pre8"})
        EXPECT_EQ(contar(QString("select count(*) from %1").arg(t)), 0) << t;
    // The journal stays behind after a failure, together with both sale lines, so the order's data
    // is not lost.
    EXPECT_EQ(jornais("insercao_nova_pre*").size(), 1);
    EXPECT_EQ(lineCount(), 2);
    // Looks at the last dialog because the identifier dialog, at least, comes before it.
    EXPECT_EQ(dialogos->seen().back().texts.value(0), QString::fromUtf8("O pedido não foi gravado !"));
}

namespace {

// Fixture for saving quotes. It installs no delivery identification, and its responder gives the
// same text to every Tfrmid, so no list has to be used up.
class QuoteSaving : public qvtest::TabEngines {
protected:
    std::unique_ptr<DialogResponderScope> identificador(const QString& texto)
    {
        return std::make_unique<DialogResponderScope>([texto](DialogRequest& r) {
            if (r.name != "Tfrmid")
                return;
            auto* f = qobject_cast<Tfrmid*>(r.dialog.data());
            f->edtid->setText(texto);
            f->tecla(Qt::Key_Return);
        });
    }
};

} // namespace

TEST_P(QuoteSaving, QuoteTakesTheRecordCounterAndLoadsBackAsOftenAsWanted)
{
    state_.obs_linha_2 = "VALIDO POR 10 DIAS";
    vender(SaleCatalogue::kArroz, 2);
    vender(SaleCatalogue::kPizza);
    {
        auto dialogos = identificador(QString());
        EXPECT_TRUE(GerarOrcamento());
    }
    const RowSet pre = banco().Select("select numero,id1,id2,id3,tipo_movimento,status,produtos,liquido,obs2_venda,"
                                      "terminal from pre");
    ASSERT_EQ(pre.rows.size(), 1u);
    const Row& p = pre.rows.front();
    // The record number and the number inside the code are the same here: record 1 gives 570, the
    // padded 1 and check digit 1, that is 5700000000011.
    EXPECT_EQ(p.value(0).toInt(), 1);
    EXPECT_EQ(p.value(1).toString(), "5700000000011");
    // A blank identifier stays blank in a quote, unlike in an order, where the code takes its
    // place.
    EXPECT_EQ(p.value(2).toString(), "");
    EXPECT_EQ(p.value(3).toString(), "");
    EXPECT_EQ(p.value(4).toInt(), 0);
    EXPECT_TRUE(p.value(5).toBool());
    // Two rice at 10,00 make 20, and the pizza brings the total to 30.
    EXPECT_DOUBLE_EQ(p.value(6).toDouble(), 30);
    EXPECT_DOUBLE_EQ(p.value(7).toDouble(), 30);
    EXPECT_EQ(p.value(8).toString(), "VALIDO POR 10 DIAS");
    EXPECT_EQ(contar("select count(*) from pre1 where numero=1"), 2);
    EXPECT_EQ(lineCount(), 0);
    EXPECT_TRUE(LeArquivoTexto(DailyLog::fileFor(Clock::today()))
                    .contains(QString::fromUtf8("GERAÇÃO DE ORÇAMENTO 1 R$ 30,00 CLIENTE ")));

    // A tab saved next takes the next number.
    vender(SaleCatalogue::kArroz);
    GravarComanda(comanda(QString()));
    // Quotes and tabs draw on one record counter: the quote took 1, so the tab gets 2.
    EXPECT_EQ(contar("select numero from pre where tipo_movimento=2"), 2);

    // Loaded twice: the deleted item comes too, nothing links back, the
    // quote stays open.
    banco().Exec("update pre1 set Status_item=1 where numero=1 and codigo=?", {SaleCatalogue::kPizza});
    // The second pass starts with the lines of the first still in the sale. Finding 2 lines again,
    // not 4, shows that loading replaces the sale's contents.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        CarregarOrcamento("1");
        EXPECT_EQ(lineCount(), 2);
        // With PRE_Numero left null, the lines carry no reference to the quote, and it can be
        // loaded any number of times.
        EXPECT_EQ(contarLocal("select count(*) from vendanfce where PRE_Numero is not null"), 0);
        EXPECT_EQ(state_.obs_linha_2, "VALIDO POR 10 DIAS");
    }
    EXPECT_TRUE(banco().SelectValue("select status from pre where numero=1").toBool());
}

TEST_P(QuoteSaving, TheIdentifierBecomesId2)
{
    vender(SaleCatalogue::kArroz);
    auto dialogos = identificador("OBRA RUA 7");
    GerarOrcamento();
    EXPECT_EQ(banco().SelectValue("select id2 from pre").toString(), "OBRA RUA 7");
}

TEST_P(QuoteSaving, AFailedInsertLeavesNoRow)
{
    falharItens();
    vender(SaleCatalogue::kArroz);
    auto dialogos = identificador(QString());

    EXPECT_FALSE(GerarOrcamento());

    EXPECT_EQ(contar("select count(*) from pre"), 0);
    // The counter is back at 0, so the number taken for the failed quote is given back and leaves
    // no gap in the sequence.
    EXPECT_EQ(contar("select PRE_Seq_Numero from sistema"), 0);
    EXPECT_EQ(lineCount(), 1);
    // The texts are joined because the cause of the failure may stand in any part of the notice,
    // not only in the first.
    EXPECT_TRUE(dialogos->seen().back().texts.join('\n').contains("falha injetada"));
}

// TEST_P only defines the tests; they run once their fixture is instantiated, so a new fixture in
// this file needs a line of its own here.
QV_INSTANTIATE_BOTH_ENGINES(OrderSaving);
QV_INSTANTIATE_BOTH_ENGINES(QuoteSaving);
