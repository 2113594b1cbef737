// The delivery panel on deliveries recorded by the sale itself: stages
// executed one by one (the courier asked where the stage wants one), steps
// reverted, deliveries closed and cancelled, the colours of late, due and
// undated rows, two terminals working from stale lists, and the print-outs;
// on both engines. With QV_SCREENSHOTS=<folder> under xvfb-run the panel
// with a late, a due and an undated delivery is saved ("painel_entregas.png").
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/FileRoutines.h"
#include "core/QtModelDate.h"
#include "core/ui/CorTexto.h"
#include "pos/EtapasProducao.h"
#include "pos/GravacaoVenda.h"
#include "pos/ServicosImpressao.h"
#include "pos/ubuscafunc.h"
#include "tabs/EtapasEntrega.h"
#include "tabs/ui/uobs.h"
#include "tabs/ui/upainel.h"
#include "tests/support/Fotografia.h"
#include "tests/tabs/TabsFixture.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

#include <gtest/gtest.h>

using qvtest::SaleCatalogue;

namespace {

// Every expected time is this moment plus an offset: 600 seconds later is 12:10.
const QDateTime kVenda(QDate(2026, 3, 5), QTime(12, 0));

// Records deliveries through the real sale and works the panel as an operator would, by clicks,
// keys and answered dialogs. cupom8 has the delivery with its current stage, courier and finish;
// cupom7 has one row per step with its stamp. The panel reads its list on FormActivate, so a test
// that changes rows by SQL has to activate it again to see them.
class DeliveryPanel : public qvtest::TabEngines {
protected:
    void SetUp() override
    {
        TabEngines::SetUp();
        if (!dbs_)
            return;
        // Moving the clock later also goes through emplace, which destroys the old override before
        // it makes the new one, so there is never more than one at a time.
        relogio_.emplace(kVenda);
        // Preparing and leaving on the panel, the courier asked on leaving.
        etapa(1, "01", "PREPARO", true, false);
        etapa(2, "02", "SAIU PARA ENTREGA", true, true);
        etapa(3, "03", "ENTREGUE", true, false);
        banco().Exec("insert into usuarios (codigo,nome,usuario) values (5,'MOTOBOY JOAO','JOAO')");
    }
    void TearDown() override
    {
        // The override is dropped before the base class takes down the rest, so it does not last
        // into the next test.
        relogio_.reset();
        TabEngines::TearDown();
    }

    void etapa(int codigo, const char* ordem, const char* descricao, bool painel, bool responsavel)
    {
        // Every stage has the same colours: yellow on red when late, otherwise black on $0000FF00,
        // which is green because the bytes run blue, green, red.
        banco().Exec("insert into statuspd (codigo,ordem,descricao,usar_no_painel,informar_responsavel,tempo_fixo,"
                     "tempo_proporcional,cor_etapa_letra,cor_etapa_fundo,cor_atraso_letra,cor_atraso_fundo) "
                     "values (?,?,?,?,?,10,0,'clBlack','$0000FF00','clYellow','clRed')",
                     {codigo, ordem, descricao, painel, responsavel});
    }

    // A delivery sale recorded at the clock's moment, promised 90 minutes
    // later; its number.
    int entrega()
    {
        state_.Venda_cliente.codigo = SaleCatalogue::kClienteLimite;
        state_.Terminal_Tipo_de_Movimento = 3;
        // 90 x 60 = 5400 seconds, so a sale at noon is promised for half past one.
        state_.Terminal_DtHr_Entrega = ToModelDate(Clock::now().addSecs(qint64{90} * 60));
        EXPECT_TRUE(sellProduct(SaleCatalogue::kArroz));
        addPayment("DINHEIRO", 0, 10);
        // Takes whatever dialogs the recording raises, so they do not reach the scopes of the
        // tests.
        DialogResponderScope nada;
        EXPECT_TRUE(GravarVenda(false));
        // The sale just recorded has the highest number, since the tests record their sales one
        // after another.
        return contar("select max(numero) from cupom");
    }

    // Every question answered yes; the operator picker leaves on `courier`
    // (0: ESC).
    static DialogResponder sim(int courier = 0)
    {
        // The courier is captured by value because the responder runs long after sim() has
        // returned. A courier that cannot be located leaves the picker as ESC does, and dialogs
        // with other names are not answered here.
        return [courier](DialogRequest& r) {
            if (r.name == "Tfrmalerta")
                r.dialog->findChild<QPushButton*>(QStringLiteral("btok"))->click();
            if (r.name == "Tfrmbuscafunc") {
                auto* f = static_cast<Tfrmbuscafunc*>(r.dialog.data());
                if (courier != 0 && tblusuarios().Locate(QStringLiteral("codigo"), courier))
                    f->btokClick();
                else
                    f->btvoltaClick();
            }
        };
    }
    QVariant etapaAtual(int numero) { return banco().SelectValue("select etapa from cupom8 where numero=?", {numero}); }
    QVariant passo(int numero, int status, const char* coluna)
    {
        // A column name cannot be bound as a parameter, so it is put into the text; the tests pass
        // only literals.
        return banco().SelectValue(
            QStringLiteral("select %1 from cupom7 where numero=? and codigo_status=?").arg(QLatin1String(coluna)),
            {numero, status});
    }
    static QList<int> listados(Tfrmpainel& p)
    {
        QList<int> n;
        QAbstractItemModel* m = p.dbgridentregas->model();
        for (int r = 0; r < m->rowCount(); ++r)
            n << m->index(r, 0).data().toInt();
        // The delivery's number is the first column of the grid.
        return n;
    }
    static void noPasso(Tfrmpainel& p, int status)
    {
        // Puts the panel's step table on one row, the one that the revert button acts on. A failed
        // assertion inside a helper only leaves the helper, so the test itself would go on.
        ASSERT_TRUE(p.tblcupom7().Locate(QStringLiteral("codigo_status"), status));
    }

    std::optional<ClockOverride> relogio_;
};

TEST_P(DeliveryPanel, EveryStageIsStampedOnceAndTheLastFinishesTheDelivery)
{
    const int n = entrega();
    // As the sale writes them: no flag set yet.
    EXPECT_TRUE(banco().SelectValue("select entrega_realizada from cupom8 where numero=?", {n}).isNull());
    EXPECT_TRUE(passo(n, 1, "executado").isNull());
    Tfrmpainel p;
    p.FormActivate();
    ASSERT_EQ(listados(p), QList<int>{n});
    EXPECT_EQ(p.tblcupom7().RecordCount(), 3);

    {
        // Leaving the courier picker changes nothing.
        DialogResponderScope d(sim());
        p.btexecutarClick();
        // PREPARO itself wants no courier. The picker appears because executing it moves the
        // delivery to SAIU PARA ENTREGA, which does.
        EXPECT_EQ(d.names(), (QStringList{"Tfrmalerta", "Tfrmbuscafunc"}));
        EXPECT_EQ(d.seen()[0].texts.value(0), "A etapa PREPARO foi executada ?!");
    }
    EXPECT_EQ(etapaAtual(n).toInt(), 1);
    EXPECT_FALSE(passo(n, 1, "executado").toBool());

    relogio_.emplace(kVenda.addSecs(600));
    {
        DialogResponderScope d(sim(5));
        p.btexecutarClick();
    }
    // The step is stamped with the clock's 12:10, the delivery moves to stage 2 with its courier,
    // and the panel stays on the same delivery.
    EXPECT_EQ(etapaAtual(n).toInt(), 2);
    EXPECT_EQ(banco().SelectValue("select entregador from cupom8 where numero=?", {n}).toInt(), 5);
    EXPECT_EQ(passo(n, 1, "hora_execucao").toTime(), QTime(12, 10));
    EXPECT_EQ(p.numeroAtual(), n);

    relogio_.emplace(kVenda.addSecs(1200));
    {
        DialogResponderScope d(sim());
        p.tecla(Qt::Key_F2);
        // F2 does what the execute button does. ENTREGUE asks for no courier, so the question is
        // the only dialog.
        EXPECT_EQ(d.names(), QStringList{"Tfrmalerta"});
    }
    EXPECT_EQ(etapaAtual(n).toInt(), 3);
    relogio_.emplace(kVenda.addSecs(1800));
    {
        DialogResponderScope d(sim());
        p.tecla(Qt::Key_F2);
    }
    EXPECT_EQ(contar("select count(*) from cupom7 where numero=? and executado=true", {n}), 3);
    EXPECT_EQ(passo(n, 1, "hora_execucao").toTime(), QTime(12, 10)) << "a step is stamped once";
    const RowSet c8 =
        banco().Select("select data_da_entrega,hora_da_entrega,entrega_realizada from cupom8 where numero=?", {n});
    // Executing the last step also finishes the delivery, with the date and time of that step:
    // noon plus 1800 seconds.
    EXPECT_EQ(c8.rows[0].value(0).toDate(), kVenda.date());
    EXPECT_EQ(c8.rows[0].value(1).toTime(), QTime(12, 30));
    EXPECT_TRUE(c8.rows[0].value(2).toBool());
    EXPECT_TRUE(listados(p).isEmpty());
}

TEST_P(DeliveryPanel, RevertingTakesTheDeliveryBackToItsFirstPendingPanelStep)
{
    // A last stage the panel does not show.
    etapa(4, "04", "CONFERIDO", false, false);
    // Recorded after the fourth stage is added, because the sale writes the steps from the stages
    // that exist at that moment.
    const int n = entrega();
    Tfrmpainel p;
    p.FormActivate();

    noPasso(p, 2);
    {
        DialogResponderScope d(sim());
        p.btreverterClick();
        // A pending step is refused with one message and no question comes first.
        EXPECT_EQ(d.seen().size(), 1u);
        EXPECT_EQ(d.seen()[0].texts.value(0), "Etapa ainda pendente. Não passiva de reversão !");
    }
    {
        DialogResponderScope d(sim(5));
        p.btexecutarClick();
        p.btexecutarClick();
    }
    EXPECT_EQ(etapaAtual(n).toInt(), 3);
    noPasso(p, 1);
    {
        DialogResponderScope d(sim());
        p.btreverterClick();
        EXPECT_EQ(d.seen()[0].texts.value(0), "A etapa PREPARO está equivocada ?!");
    }
    // Only the chosen step loses its stamp. Step 2 stays executed, and the delivery still returns
    // to 1, the first panel step now pending.
    EXPECT_EQ(etapaAtual(n).toInt(), 1);
    EXPECT_TRUE(passo(n, 1, "hora_execucao").isNull());
    EXPECT_FALSE(passo(n, 1, "executado").toBool());
    EXPECT_TRUE(passo(n, 2, "executado").toBool());

    // Every panel step executed, only the hidden one pending: reverting
    // that one leaves the delivery without a stage, off the list.
    banco().Exec("update cupom7 set executado=true where numero=?", {n});
    // The rows were changed by SQL behind the panel's back, so it has to load them again before
    // step 4 can be reverted.
    p.FormActivate();
    noPasso(p, 4);
    {
        DialogResponderScope d(sim());
        p.btreverterClick();
    }
    EXPECT_TRUE(etapaAtual(n).isNull());
    EXPECT_TRUE(banco().SelectValue("select ordem from cupom8 where numero=?", {n}).isNull());
    EXPECT_TRUE(listados(p).isEmpty());
}

TEST_P(DeliveryPanel, ClosingFinishesTheDelivery)
{
    Tfrmpainel p;
    p.FormActivate();
    {
        DialogResponderScope d(sim());
        // Nothing has been recorded yet, so the button only reports the empty list.
        p.btencerrarClick();
        EXPECT_EQ(d.seen()[0].texts.value(0), "Não é possível encerrar pedido. Repositório vazio !");
    }
    // Only panel stages: all stamped, and the delivery finished all the same.
    const int n = entrega();
    // The delivery is newer than the first activation and would not be in the list without this.
    p.FormActivate();
    {
        DialogResponderScope d(sim());
        p.tecla(Qt::Key_F8);
        EXPECT_EQ(d.seen()[0].texts.value(0), "O pedido será encerrado ?!");
    }
    EXPECT_EQ(contar("select count(*) from cupom7 where numero=? and executado=true", {n}), 3);
    EXPECT_EQ(contar("select count(*) from cupom8 where numero=? and entrega_realizada=true", {n}), 1);
    EXPECT_TRUE(listados(p).isEmpty());

    // A pending stage off the panel becomes the stage it closes at.
    etapa(4, "04", "CONFERIDO", false, false);
    const int m = entrega();
    p.FormActivate();
    {
        DialogResponderScope d(sim());
        p.btencerrarClick();
    }
    // Closing stamps the panel's steps but not step 4. The delivery stops there and is finished
    // even so.
    EXPECT_EQ(etapaAtual(m).toInt(), 4);
    EXPECT_FALSE(passo(m, 4, "executado").toBool());
    EXPECT_EQ(contar("select count(*) from cupom8 where numero=? and entrega_realizada=true", {m}), 1);
}

TEST_P(DeliveryPanel, StaleListsNeverStampTwiceNorMoveADeliveryBack)
{
    const int n = entrega();
    Tfrmpainel p;
    p.FormActivate(); // the list shows the delivery at its first stage
    // Meanwhile another terminal executes the first two stages.
    const QList<PassoEntrega> passos = PassosDaEntrega(n);
    // The other terminal is played by calling the stage functions directly, which leaves this
    // panel's list untouched. The steps were read once beforehand and serve both calls.
    ExecutarEtapa(n, 1, PassoSeguinte(passos, 1), QStringLiteral("5"));
    relogio_.emplace(kVenda.addSecs(300));
    ExecutarEtapa(n, 2, PassoSeguinte(passos, 2), QString());
    ASSERT_EQ(etapaAtual(n).toInt(), 3);

    relogio_.emplace(kVenda.addSecs(900));
    // Makes sure the click below really starts from old data. Activating the panel again would
    // reload the list and defeat the test.
    ASSERT_EQ(qrentregas().FieldByName(QStringLiteral("etapa")).AsInteger(), 1) << "the list is stale";
    {
        DialogResponderScope d(sim(5));
        p.btexecutarClick();
    }
    // The click asks to execute stage 1, already done elsewhere. Going by the stale list would set
    // the delivery back to 2.
    EXPECT_EQ(etapaAtual(n).toInt(), 3);
    // A second stamp would show 12:15, the time of the click.
    EXPECT_EQ(passo(n, 1, "hora_execucao").toTime(), QTime(12, 0));
    EXPECT_EQ(passo(n, 2, "hora_execucao").toTime(), QTime(12, 5));
    EXPECT_FALSE(passo(n, 3, "executado").toBool());
    EXPECT_EQ(contar("select count(*) from cupom8 where numero=? and entrega_realizada=true", {n}), 0);
}

TEST_P(DeliveryPanel, LateDueAndUndatedDeliveriesTakeTheirColours)
{
    const int atrasada = entrega();
    relogio_.emplace(kVenda.addSecs(3600));
    const int emDia = entrega();
    const int semData = entrega();
    banco().Exec("update cupom7 set data_programada=null where numero=?", {semData});
    // Half past one: the first delivery's preparing was due at noon.
    relogio_.emplace(kVenda.addSecs(5400));
    Tfrmpainel p;
    p.FormActivate();
    QAbstractItemModel* m = p.dbgridentregas->model();
    // Keyed by delivery number, so the checks do not depend on the order of the rows. Reading the
    // grid again overwrites the entries.
    QHash<int, std::pair<QColor, QColor>> cores;
    for (int r = 0; r < m->rowCount(); ++r)
        cores[m->index(r, 0).data().toInt()] = {m->index(r, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
                                                m->index(r, 0).data(Qt::ForegroundRole).value<QBrush>().color()};
    ASSERT_EQ(cores.size(), 3);
    // The money columns as money text ("Tx.Entrega R$", "Total R$").
    for (const int coluna : {7, 8}) {
        // The whole text has to be an amount with a decimal comma and two places, such as 10,00;
        // padding is trimmed first.
        const QString valor = m->index(0, coluna).data().toString().trimmed();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9.]+,[0-9]{2}$")).match(valor).hasMatch())
            << valor.toStdString();
    }
    EXPECT_EQ(cores[atrasada].first, QColor(Qt::red));
    EXPECT_EQ(cores[atrasada].second, QColor(Qt::yellow));
    // Back to ten to one. The second delivery was recorded an hour after the first, so its
    // preparing is due at one o'clock: late at half past one but not yet at this time. The first
    // is late at both.
    relogio_.emplace(kVenda.addSecs(3000));
    p.FormActivate();
    for (int r = 0; r < m->rowCount(); ++r)
        cores[m->index(r, 0).data().toInt()] = {m->index(r, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
                                                m->index(r, 0).data(Qt::ForegroundRole).value<QBrush>().color()};
    EXPECT_EQ(cores[emDia].first, QColor(0, 255, 0));
    EXPECT_EQ(cores[emDia].second, QColor(Qt::black));
    // With no planned date there is nothing to compare with the clock, so the row takes a neutral
    // colour and not that of its stage.
    EXPECT_EQ(cores[semData].first, CorDoTexto("clInactiveCaption", Qt::transparent));
    EXPECT_EQ(cores[atrasada].first, QColor(Qt::red)) << "still late";
    if (qEnvironmentVariableIsSet("QV_SCREENSHOTS"))
        qvtest::Fotografar(p, "painel_entregas.png");

    // Steps: executed in green on cream, pending in their stage's colours.
    banco().Exec("update cupom7 set executado=true where numero=? and codigo_status=1", {emDia});
    p.FormActivate();
    // The step grid shows the steps of the current delivery, so the list has to stand on this one
    // first.
    ASSERT_TRUE(qrentregas().Locate(QStringLiteral("numero"), emDia));
    QAbstractItemModel* passos = p.DBGridetapas->model();
    EXPECT_EQ(passos->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::darkGreen));
    EXPECT_EQ(passos->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 255, 0));
}

TEST_P(DeliveryPanel, CancellingDeletesACashSaleWithItsDelivery)
{
    const int n = entrega();
    Tfrmpainel p;
    p.FormActivate();
    services_.deniedRights = {510};
    {
        DialogResponderScope d(sim());
        p.tecla(Qt::Key_F6);
        // The missing right stops the key before any question is asked, so the refusal is the only
        // dialog.
        ASSERT_EQ(d.seen().size(), 1u);
        EXPECT_EQ(d.seen()[0].texts.value(0), "Usuário não autorizado a efetuar a operação (510) !");
    }
    services_.deniedRights.clear();

    // Paid through an integrated PIX: the provider holds it.
    banco().Exec("update cupom2 set tpIntegra=1 where numero=?", {n});
    {
        DialogResponderScope d(sim());
        p.btcancelarClick();
        ASSERT_EQ(d.seen().size(), 1u);
        EXPECT_EQ(d.seen()[0].texts.value(0),
                  "Venda com pagamento eletrônico ou NFC-e emitida: estorne pela tela de venda !");
    }
    // The refusal comes before anything is deleted.
    EXPECT_EQ(contar("select count(*) from cupom where numero=?", {n}), 1);

    // Without the integration mark it is a plain cash payment again, which the panel may cancel by
    // itself.
    banco().Exec("update cupom2 set tpIntegra=null where numero=?", {n});
    {
        DialogResponderScope d([](DialogRequest& r) {
            // Yes to the cancellation, no to its voucher.
            if (r.name == "Tfrmalerta" && r.texts.value(0) == "A receita selecionada será cancelada ?!")
                r.dialog->findChild<QPushButton*>(QStringLiteral("btok"))->click();
        });
        p.btcancelarClick();
        EXPECT_EQ(d.seen()[0].texts.value(0), "A receita selecionada será cancelada ?!");
    }
    // No table may keep rows of the sale: header, items, payments, steps and delivery all go.
    for (const char* t : {"cupom", "cupom1", "cupom2", "cupom7", "cupom8"})
        EXPECT_EQ(contar(QStringLiteral("select count(*) from %1 where numero=?").arg(QLatin1String(t)), {n}), 0) << t;
    EXPECT_TRUE(
        LeArquivoTexto(DailyLog::fileFor(Clock::today()))
            .contains(QStringLiteral("ESTORNO DA VENDA NRo.%1 R$ 10,00 POR PAINEL DE CONTROLE DE PROCESSOS").arg(n)));
    EXPECT_TRUE(listados(p).isEmpty());
}

TEST_P(DeliveryPanel, TheReprintsReachTheirPrintOuts)
{
    const int n = entrega();
    ServicosImpressao& s = servicosImpressao();
    // The print services are one shared object. The lambdas below hold references to this test's
    // locals, so the originals have to be put back before it ends.
    const ServicosImpressao antes = s;
    QStringList impressos;
    s.ImprimirComprovanteVenda = [&](int v) { impressos << QStringLiteral("comprovante %1").arg(v); };
    s.ImprimeCupomPedido = [&](int v, const QString&) { impressos << QStringLiteral("pagina %1").arg(v); };
    s.ImprimirRomaneioEntrega = [&](int v) { impressos << QStringLiteral("romaneio %1").arg(v); };
    s.ImprimirGuiaProducaoVenda = [&](const QString& v) {
        impressos << "guias " + v;
        // The caller expects a list of guides, and an empty one is enough here.
        return TLista_Guia_Producao{};
    };
    s.ImprimirTextoComCabecalho = [&](const QStringList& linhas, bool) {
        // The ticket is known by the title in its first line. Any other text would be recorded as
        // its own first line and fail the comparison.
        impressos << (linhas.value(0).contains(QStringLiteral("TICKET RETIRADA")) ? QStringLiteral("ticket")
                                                                                  : linhas.value(0));
    };
    Tfrmpainel p;
    p.FormActivate();
    {
        DialogResponderScope d;
        // The same key is pressed twice with a different NFCE_danfce_modelo: first it prints the
        // sale's voucher, then, with model 1, the page.
        p.tecla(Qt::Key_F5);
        setPath("NFCE_danfce_modelo", 1);
        p.tecla(Qt::Key_F5);
        p.tecla(Qt::Key_F7);
        p.tecla(Qt::Key_F9);
        p.btromaneioClick();
        p.tecla(Qt::Key_Return);
        // Return opens the sale's own window; none of the print-outs asks anything.
        EXPECT_EQ(d.names(), QStringList{"Tfrmreceita"});
    }
    s = antes;
    const QString u = QString::number(n);
    EXPECT_EQ(impressos, (QStringList{"comprovante " + u, "pagina " + u, "guias " + u, "ticket", "romaneio " + u}));
    const QString log = LeArquivoTexto(DailyLog::fileFor(Clock::today()));
    // Both F5 reprints are logged, whichever form was printed.
    EXPECT_EQ(
        log.count(
            QStringLiteral("REIMPRESSÃO DE COMPROVANTE NR.%1 R$ 10,00 POR PAINEL DE CONTROLE DE PROCESSOS").arg(n)),
        2);
    EXPECT_TRUE(log.contains(
        QStringLiteral("REIMPRESSÃO DE ROMANEIO PEDIDO NR.%1 R$ 10,00 POR PAINEL DE CONTROLE DE PROCESSOS").arg(n)));
}

TEST_P(DeliveryPanel, ObservationsOfTheRecordedSaleAreStoredWithoutAccents)
{
    const int n = entrega();
    banco().Exec("insert into cupom6 (numero,obs1_venda) values (?,'TOCAR A CAMPAINHA')", {n});
    // The returned responder holds its own copy of the four lines, because it runs after this call
    // has ended. It fills the fields, confirms, and ignores dialogs with other names.
    auto escrever = [](const QStringList& linhas) {
        return [linhas](DialogRequest& r) {
            if (r.name != "Tfrmobs")
                return;
            auto* f = static_cast<Tfrmobs*>(r.dialog.data());
            const QList<QLineEdit*> campos{f->edtobs1, f->edtobs2, f->edtobs3, f->edtobs4};
            for (int i = 0; i < 4; ++i)
                campos[i]->setText(linhas[i]);
            f->btokClick();
        };
    };
    {
        DialogResponderScope d([](DialogRequest& r) {
            if (r.name == "Tfrmobs") {
                auto* f = static_cast<Tfrmobs*>(r.dialog.data());
                EXPECT_EQ(f->edtobs1->text(), "TOCAR A CAMPAINHA");
                EXPECT_EQ(f->edtobs1->maxLength(), 50);
                f->edtobs1->setText("OUTRA");
                f->btcancela->click(); // ESC changes nothing
            }
        });
        Tfrmpainel p;
        p.FormActivate();
        p.btobsClick();
        EXPECT_EQ(d.names(), (QStringList{"Tfrmobs", "Tfrmalerta"}));
    }
    // OUTRA was typed but the window was left by its cancel button, so the stored line is the old
    // one.
    EXPECT_EQ(banco().SelectValue("select obs1_venda from cupom6 where numero=?", {n}).toString(), "TOCAR A CAMPAINHA");
    {
        DialogResponderScope d(escrever({"AÇÃO NA PORTARIA", "", "", ""}));
        EditarObservacoesVendaGravada(n);
    }
    // Ç and à are stored as plain C and A, since a recorded sale keeps its observations without
    // accents.
    EXPECT_EQ(banco().SelectValue("select obs1_venda from cupom6 where numero=?", {n}).toString(), "ACAO NA PORTARIA");
    {
        DialogResponderScope d(escrever({"", "", "", ""}));
        EditarObservacoesVendaGravada(n);
    }
    // Four empty lines delete the row; no blank one is kept.
    EXPECT_EQ(contar("select count(*) from cupom6 where numero=?", {n}), 0);

    // The sale being entered keeps what was typed.
    {
        DialogResponderScope d(escrever({"AÇÃO", "", "", "FIM"}));
        EditarObservacoesVenda();
    }
    EXPECT_EQ(state_.obs_linha_1, "AÇÃO");
    EXPECT_EQ(state_.obs_linha_4, "FIM");
}

QV_INSTANTIATE_BOTH_ENGINES(DeliveryPanel);

} // namespace
