// The reports screen from the real sales window of a shop its first start
// made, on both engines: a sale keyed and paid in cash, then F11, key 4 of
// the utilities menu, the shift chosen in "Relação de turnos", its sale
// listed in "Relação de movimentos" and reversed with F6; sales, an expense
// and the period reports of this month. With QV_SCREENSHOTS=<folder> under
// xvfb-run it also saves every tab.
#include "cash/ui/AbaEntregas.h"
#include "cash/ui/AbaFormasPeriodo.h"
#include "cash/ui/AbaMovimentosPeriodo.h"
#include "cash/ui/AbaMovimentosTurno.h"
#include "cash/ui/AbaProdutosPeriodo.h"
#include "cash/ui/AbasDespesas.h"
#include "cash/ui/udespesa.h"
#include "cash/ui/AbaResumoProdutos.h"
#include "cash/ui/AbasTurno.h"
#include "cash/ui/InstalarCaixa.h"
#include "cash/ui/uresumocaixa.h"
#include "core/DataSet.h"
#include "core/DocumentChecks.h"
#include "core/ProgramExit.h"
#include "core/ui/ModalDialogs.h"
#include "pos/NeighbourServices.h"
#include "pos/uprinc.h"
#include "pos/uutil.h"
#include "tests/pos/PagamentoEmDinheiro.h"
#include "tests/pos/StartupFixture.h"
#include "tests/support/FakeFileServer.h"
#include "tests/support/Fotografia.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the sales window through its key handlers, so that sales, a reversal and the period
// reports run on the path an operator takes. SetUp builds the window, registers it and its
// services in process-wide pointers and enters one product; vender keys a sale and pays it. Each
// test then installs a dialog responder and presses F11, and the checks on the reports screen run
// inside that responder. A responder that never met the screen would check nothing, so each test
// carries a flag out of it. TearDown withdraws the pointers before the objects behind them go.
class RelatoriosNaJanela : public qvtest::StartupEngines {
protected:
    void SetUp() override
    {
        StartupEngines::SetUp();
        // Without the data module nothing below can run. TearDown is still called then, with form_
        // and servidor_ empty.
        if (!HasDm())
            return;
        // Both are reached through free functions and outlive a single test, so they are cleared
        // before the window is built.
        clearProgramExitRequest();
        SetTerminalState(nullptr);
        setPath("NFCE_Fiscal_NaoFiscal", 1);
        if (isPostgres()) {
            // Client/server mode: the shop's file server answers.
            const std::string pastaServidor = "c:\\loja\\dados";
            // Made before the settings are written, because the port comes from the running
            // server.
            servidor_ = std::make_unique<qvtest::FakeFileServer>(databases().folder() / "servidor");
            std::filesystem::create_directories(servidor_->local(pastaServidor));
            setPath("hostserver", "127.0.0.1");
            setPath("LAN_Porta_Servidor_Arquivos", servidor_->port());
            setPath("Caminho_Servidor_de_Arquivos", QString::fromStdString(pastaServidor));
        }
        // form_ keeps ownership; the two registrations below hold plain pointers, and they are set
        // before the window is laid out and activated.
        form_ = std::make_unique<Tfrmprinc>();
        setFrmprinc(form_.get());
        ModalDialogs::setMainWindow(form_.get());
        form_->Relayout({Tfrmprinc::kDesignWidth, Tfrmprinc::kDesignHeight});
        InstalarServicosDePagamento(&pagamento_);
        InstalarCaixa();
        {
            // Takes the dialogs of the first activation and ends with the block, so it does not
            // stay beneath the responders the tests install.
            DialogResponderScope primeiraVez;
            form_->FormActivate();
        }
        // Twelve digits and their check digit. By the EAN-13 rule the weights 1 and 3 alternate:
        // 16 + 3 x 10 = 46, which needs 4 to reach 50, so the barcode is 7890000001014.
        const QString doze = QStringLiteral("789000000101");
        barra_ = doze + DigitoEAN13(doze);
        // The later checks rest on the price of 25 and the stock of 50 given here.
        dm().dbdados.Exec("insert into produtos (codigo,ref,descricao,un,barra,custo,venda,qtde,linha,apagado) "
                          "values (101,'R101','X-BURGUER','UN',?,10,25,50,'LANCHES',false)",
                          {barra_});
    }
    void TearDown() override
    {
        // Services and window pointers are withdrawn first, so none is left pointing at a
        // destroyed window. The base class goes last, which lets the window be destroyed while the
        // base's set-up still stands.
        InstalarServicosDoCaixa(nullptr);
        InstalarServicosDePagamento(nullptr);
        ModalDialogs::setMainWindow(nullptr);
        setFrmprinc(nullptr);
        form_.reset();
        servidor_.reset();
        clearProgramExitRequest();
        StartupEngines::TearDown();
    }
    // Keys the barcode `vezes` times into one sale and then pays it: vender(2) makes a sale of 2 x
    // 25 = 50,00.
    void vender(int vezes)
    {
        for (int i = 0; i < vezes; ++i) {
            for (QChar c : barra_) {
                // The handler answers the character to insert, or a null one when nothing is to be
                // typed, so only non-null answers reach the edit.
                const QChar r = form_->edtrefKeyPress(c);
                if (!r.isNull())
                    form_->edtref->insert(QString(r));
            }
            form_->edtrefKeyPress(QChar(13));
        }
        // F5 takes the sale to payment, which the installed pagamento_ answers.
        form_->edtrefKeyDown(Qt::Key_F5);
    }

    // Filled on PostgreSQL only; on the other engine it stays null and resetting it does nothing.
    std::unique_ptr<qvtest::FakeFileServer> servidor_;
    std::unique_ptr<Tfrmprinc> form_;
    qvtest::PagamentoEmDinheiro pagamento_;
    QString barra_;
};

} // namespace

// The reversal is checked twice: on the screen while it is open, and in the tables after it has
// closed.
TEST_P(RelatoriosNaJanela, TheMenusKey4OpensTheScreenWhereF6ReversesTheShiftsSale)
{
    const int turno = form_->Terminal_numero_do_turno;
    // A terminal without an open shift stands at 0, and the comparisons by shift below would then
    // mean nothing.
    ASSERT_GT(turno, 0);
    {
        DialogResponderScope dialogos;
        vender(2);
    }
    // The sale just keyed has the highest number; the count after it shows that it is the shift's
    // only one.
    const int venda = count("select max(numero) from cupom");
    ASSERT_EQ(count("select count(*) from cupom where turno_numero=" + QString::number(turno)), 1);

    if (qEnvironmentVariableIsSet("QV_SCREENSHOTS")) {
        // For the pictures: a write-off of the shift (the stock screens
        // write them) and a counted amount.
        dm().dbdados.Exec("insert into perdas (codigo,qtde,grupo,descricao,turno,data,hora) values "
                          "(101,1,'QUEBRA','CAIU NO CHAO',?,?,'10:00:00')",
                          {turno, QDate::currentDate()});
        dm().dbdados.Exec("insert into pdv2 (numero,forma,valor_contado) values (?,'DINHEIRO',50)", {turno});
    }
    bool listou = false;
    QStringList lidos;
    // One handler serves both dialogs: its call for the menu presses 4, which leads to the reports
    // screen and to another call with that screen.
    DialogResponderScope dialogos([&](DialogRequest& r) {
        if (auto* menu = qobject_cast<Tfrmutil*>(r.dialog.data())) {
            menu->tecla(Qt::Key_4, QStringLiteral("4"));
            return;
        }
        if (auto* f = qobject_cast<Tfrmresumocaixa*>(r.dialog.data())) {
            f->pgccaixa->setCurrentWidget(f->turnos);
            // The shift is selected before the sales tab is shown, because that tab lists the
            // selected shift.
            EXPECT_TRUE(tblpdvRelatorios().Locate(QStringLiteral("numero"), turno));
            f->pgccaixa->setCurrentWidget(f->movimentos);
            // Kept in a flag and checked at the end, so the test also fails when the screen never
            // appears.
            listou = f->movimentos->edtqtdevendas->text() == QStringLiteral("1")
                     && tblcupomRelatorios().FieldByName(QStringLiteral("numero")).AsInteger() == venda;
            if (qEnvironmentVariableIsSet("QV_SCREENSHOTS")) {
                for (const auto& [aba, arquivo] : std::initializer_list<std::pair<QWidget*, const char*>>{
                         {f->movimentos, "relatorios-movimentos.png"},
                         {f->vendedores, "relatorios-vendedores.png"},
                         {f->perdas, "relatorios-saida-avulsa.png"},
                         {f->tiposVenda, "relatorios-tipos-venda.png"},
                         {f->resumoProdutos, "relatorios-resumo-produtos.png"}}) {
                    f->pgccaixa->setCurrentWidget(aba);
                    qvtest::Fotografar(*f, arquivo);
                }
                f->pgccaixa->setCurrentWidget(f->turnos);
                f->turnos->pgcdetalhesturno->setCurrentIndex(1);
                qvtest::Fotografar(*f, "relatorios-turnos-contagem.png");
                // The pictures moved the screen to other tabs; F6 is sent to the grid of this one.
                f->pgccaixa->setCurrentWidget(f->movimentos);
            }
            // Takes the questions F6 raises. Each text is kept, but only the cancellation question
            // is confirmed, so an unexpected one shows up in lidos.
            DialogResponderScope confirma([&](DialogRequest& q) {
                lidos << q.texts.value(0);
                if (q.name == QLatin1String("Tfrmalerta")
                    && q.texts.value(0) == QStringLiteral("A receita selecionada será cancelada ?!"))
                    q.dialog->findChild<QPushButton*>(QStringLiteral("btok"))->click();
            });
            f->movimentos->tecla(f->movimentos->DBGridcupom, Qt::Key_F6);
            // The list and its count without the reversed sale, at once.
            EXPECT_EQ(tblcupomRelatorios().RecordCount(), 0);
            EXPECT_EQ(f->movimentos->edtqtdevendas->text(), "0");
            // The screen has to close for the F11 key press to return.
            f->Fechar();
        }
    });
    // Returns after the screens have closed, so the flag and the texts are complete below.
    form_->edtrefKeyDown(Qt::Key_F11);

    EXPECT_TRUE(listou);
    // Exactly one question: F6 in the list does not offer a voucher.
    EXPECT_EQ(lidos, QStringList{"A receita selecionada será cancelada ?!"});
    EXPECT_EQ(count("select count(*) from cupom where venda_estornada=true and numero=" + QString::number(venda)), 1);
    // The sale belongs to the shift still open, hence a reversal line of type 6.
    EXPECT_EQ(count("select count(*) from pdv1 where tipo_lancamento=6 and cupom_numero=" + QString::number(venda)), 1);
    // 50 less the 2 sold, plus the 2 that came back.
    EXPECT_EQ(count("select qtde from produtos where codigo=101"), 50);
    EXPECT_TRUE(dialogos.names().contains("Tfrmresumocaixa"));
}

// Two sales, 2 x 25 and 1 x 25, give 75,00; reversing the larger one must leave 25,00 sold and
// 50,00 cancelled.
TEST_P(RelatoriosNaJanela, ThisMonthsSalesProductsFormsAndExpenses)
{
    {
        DialogResponderScope dialogos;
        vender(2);
        vender(1);
        // Dated now, so the expense falls both in the open shift and in this month's report.
        LancarDespesa({QDate::currentDate(), QTime::currentTime(), QStringLiteral("DINHEIRO"), 7.5,
                       QStringLiteral("DETERGENTE"), QString(), QStringLiteral("LIMPEZA")});
    }
    const bool fotos = qEnvironmentVariableIsSet("QV_SCREENSHOTS");
    if (fotos) {
        // For the picture of the deliveries: a stage and the last sale's order.
        dm().dbdados.Exec("insert into statuspd (codigo,ordem,descricao,usar_no_painel,cor_etapa_letra,"
                          "cor_etapa_fundo) values (1,'01','PREPARO',true,'clBlack','clYellow')");
        const int venda = count("select max(numero) from cupom");
        dm().dbdados.Exec("insert into cupom8 (numero,etapa,ordem,entrega_realizada) values (?,1,'01',false)", {venda});
        dm().dbdados.Exec("insert into cupom7 (numero,codigo_status,data_programada,hora_programada,executado) "
                          "values (?,1,?,'23:59:00',false)",
                          {venda, QDate::currentDate()});
    }
    bool viu = false;
    DialogResponderScope dialogos([&](DialogRequest& r) {
        if (auto* menu = qobject_cast<Tfrmutil*>(r.dialog.data())) {
            menu->tecla(Qt::Key_4, QStringLiteral("4"));
            return;
        }
        auto* f = qobject_cast<Tfrmresumocaixa*>(r.dialog.data());
        if (!f)
            return;
        f->pgc->setCurrentWidget(f->movimentosPeriodo);
        EXPECT_TRUE(f->movimentosPeriodo->processar());
        EXPECT_EQ(f->movimentosPeriodo->edtliquido->text(), "75,00");
        EXPECT_EQ(tblcupomRelatorios().RecordCount(), 2);
        if (fotos)
            qvtest::Fotografar(*f, "relatorios-periodo-movimentos.png");
        f->pgc->setCurrentWidget(f->produtosPeriodo);
        f->produtosPeriodo->processar();
        EXPECT_EQ(f->produtosPeriodo->edtvendageral->text(), "75,00");
        // The units of both sales are added in one product row: 2 + 1.
        EXPECT_DOUBLE_EQ(f->produtosPeriodo->tblmovprod1().FieldByName("qtde").AsFloat(), 3);
        f->produtosPeriodo->pgcresumoprod->setCurrentIndex(1);
        if (fotos)
            qvtest::Fotografar(*f, "relatorios-periodo-produtos.png");
        f->pgc->setCurrentWidget(f->formasPeriodo);
        // No figure is checked on this tab; the step shows that it runs with the box ticked.
        f->formasPeriodo->cbmarcarformas->setChecked(true);
        f->formasPeriodo->processar();
        if (fotos)
            qvtest::Fotografar(*f, "relatorios-periodo-formas.png");
        f->pgc->setCurrentWidget(f->despesasPeriodo);
        f->despesasPeriodo->processar();
        EXPECT_EQ(f->despesasPeriodo->edttotaldespgeral->text(), "7,50");
        if (fotos)
            qvtest::Fotografar(*f, "relatorios-periodo-despesas.png");
        // The shift tabs sit on the first outer page. The expense tab fills on being shown,
        // without a call of processar.
        f->pgc->setCurrentIndex(0);
        f->pgccaixa->setCurrentWidget(f->despesasTurno);
        EXPECT_EQ(f->despesasTurno->edttotaldesp->text(), "7,50");
        if (fotos) {
            qvtest::Fotografar(*f, "relatorios-despesas-turno.png");
            f->pgccaixa->setCurrentWidget(f->entregas);
            qvtest::Fotografar(*f, "relatorios-entregas.png");
        }
        // F6 on the period's list: its list and totals made again at once.
        f->pgc->setCurrentWidget(f->movimentosPeriodo);
        // The total tells the two sales apart. A failed ASSERT leaves only this handler, and viu
        // then stays false.
        ASSERT_TRUE(tblcupomRelatorios().Locate(QStringLiteral("total"), 50.0));
        {
            DialogResponderScope confirma([](DialogRequest& q) {
                if (q.texts.value(0) == QStringLiteral("A receita selecionada será cancelada ?!"))
                    q.dialog->findChild<QPushButton*>(QStringLiteral("btok"))->click();
            });
            f->movimentosPeriodo->tecla(Qt::Key_F6);
        }
        // processar is not called again, so these figures hold only if F6 itself rebuilt the list
        // and the totals.
        EXPECT_EQ(tblcupomRelatorios().RecordCount(), 1);
        EXPECT_EQ(f->movimentosPeriodo->edtliquido->text(), "25,00");
        EXPECT_EQ(f->movimentosPeriodo->edtprod->text(), "25,00");
        EXPECT_EQ(f->movimentosPeriodo->edtvlcancelamento->text(), "50,00");
        EXPECT_EQ(f->movimentosPeriodo->edtqtde_cancelamento->text(), "1");
        // Set after the last check, so an early return cannot pass for a full run.
        viu = true;
        f->Fechar();
    });
    form_->edtrefKeyDown(Qt::Key_F11);
    EXPECT_TRUE(viu);
}

QV_INSTANTIATE_BOTH_ENGINES(RelatoriosNaJanela);
