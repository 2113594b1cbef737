// A waiter's terminal (movement type 7) and a cashier on the real sales
// window, on the shop its first start made: items keyed into the item field
// go to a tab with F5, the tab card brings them back to an empty sale, and
// F5 with cash pays them, closing the tab and freeing its table. On both
// engines; with QV_SCREENSHOTS=<folder> under xvfb-run it also saves the
// window with the loaded tab ("comanda_carregada.png").
#include "clients/ui/ClientScreens.h"
#include "clients/ui/ubuscaendereco.h"
#include "clients/ui/ufimteleentrega.h"
#include "core/Clock.h"
#include "core/ComputerName.h"
#include "core/DocumentChecks.h"
#include "core/LookupScreens.h"
#include "core/ProgramExit.h"
#include "core/ui/ModalDialogs.h"
#include "pos/NeighbourServices.h"
#include "pos/EtapasProducao.h"
#include "pos/ubuscafunc.h"
#include "pos/uprinc.h"
#include "core/CartoesPreVenda.h"
#include "core/CodigoInterno.h"
#include "tabs/ui/InstalarAbas.h"
#include "tabs/ui/TelasAbas.h"
#include "tabs/ui/uobs.h"
#include "tabs/ui/upainel.h"
#include "tests/pos/PagamentoEmDinheiro.h"
#include "tests/pos/StartupFixture.h"
#include "tests/support/FakeFileServer.h"
#include "tests/support/Fotografia.h"
#include "core/ui/ReportDialogs.h"
#include "pos/uid.h"
#include "pos/ubuscafunc.h"
#include "pos/utouch.h"
#include "tabs/VistasPre.h"
#include "tabs/ui/uidentificacomanda.h"
#include "tabs/ui/uidpre.h"
#include "tabs/ui/uutilcomandas.h"

#include <QFrame>
#include <QPushButton>
#include <QTableView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <tuple>

namespace {

class TabTerminal : public qvtest::StartupEngines {
protected:
    // The order matters: the terminal settings and the file server come before the window, the
    // window is registered globally before it is activated, and the hooks that replace the
    // program's own come after InstalarAbas. Without a data module it stops early and form_ stays
    // null.
    void SetUp() override
    {
        StartupEngines::SetUp();
        if (!HasDm())
            return;
        clearProgramExitRequest();
        SetTerminalState(nullptr);
        computador_.emplace(QStringLiteral("GARCOM01"));
        // Written before the window exists, because the window takes its movement type from this
        // setting when it starts; the first test asserts that it did.
        setPath("Tipo_de_Movimento_Padrao", 7);
        setPath("NFCE_Fiscal_NaoFiscal", 1);
        // Counted from the program's clock, so the date stays ten days ahead whatever day the test
        // runs.
        setSistema("ibpt_vigencia", Clock::today().addDays(10));
        if (isPostgres()) {
            // Client/server mode: the shop's file server answers.
            const std::string pastaServidor = "c:\\loja\\dados";
            // Built before the settings below, which need its port; its files live under the
            // test's own database folder.
            servidor_ = std::make_unique<qvtest::FakeFileServer>(databases().folder() / "servidor");
            std::filesystem::create_directories(servidor_->local(pastaServidor));
            setPath("hostserver", "127.0.0.1");
            setPath("LAN_Porta_Servidor_Arquivos", servidor_->port());
            setPath("Caminho_Servidor_de_Arquivos", QString::fromStdString(pastaServidor));
        }
        form_ = std::make_unique<Tfrmprinc>();
        // A raw pointer: form_ keeps ownership, and TearDown clears this global and the main
        // window before destroying the form.
        setFrmprinc(form_.get());
        ModalDialogs::setMainWindow(form_.get());
        form_->Relayout({Tfrmprinc::kDesignWidth, Tfrmprinc::kDesignHeight});
        InstalarServicosDePagamento(&pagamento_);
        // Installs the program's own tab screens, including its tab identification. The
        // replacement further down must therefore come later, or this call would overwrite it.
        InstalarAbas();
        {
            // Answers the dialogs the first activation may raise, so that none of them waits for a
            // user.
            DialogResponderScope primeiraVez;
            form_->FormActivate();
        }
        // The shop's own data: its menu, its tables, the waiter and this
        // workstation's production printers.
        auto produto = [this](int codigo, const char* descricao, double venda, int impressora) {
            // One number feeds the code, the reference and the barcode: 101 gives R101 and
            // barra(101). impressora is the code of a row in impressoras's local counterpart,
            // impressoes, inserted below.
            dm().dbdados.Exec("insert into produtos (codigo,ref,descricao,un,barra,custo,venda,impressora,apagado) "
                              "values (?,?,?,'UN',?,0,?,?,false)",
                              {codigo, QString("R%1").arg(codigo), descricao, barra(codigo), venda, impressora});
        };
        // The prices are what the totals below rest on: 25 + 12 + 18 = 55,00 for the three items
        // and 25 + 12 = 37,00 for the first two. Products 101 and 103 share printer 1, and 102
        // goes to printer 2.
        produto(101, "X-BURGUER", 25, 1);
        produto(102, "CHOPP", 12, 2);
        produto(103, "BATATA FRITA", 18, 1);
        // Status 0 is the free table; the tests expect 2 while a tab holds it and 0 again once the
        // tab is paid.
        dm().dbdados.Exec("insert into locais (local_mesa,descricao,status) values (5,'MESA 5',0)");
        dm().dbdados.Exec("insert into usuarios (codigo,nome) values (2,'JOAO')");
        for (const auto& [codigo, nome] : {std::pair{1, "cozinha"}, std::pair{2, "bar"}})
            dm().dblocal.Exec("insert into impressoes (codigo,descricao,nome_da_impressora_local,tiipo_de_impressora) "
                              "values (?,?,?,4)",
                              {codigo, QString(nome).toUpper(), nome});
        // Replaces the line printer: the port and the lines of each slip are kept for the
        // assertions, and true reports the print as done. The lambda holds this, so it must be
        // removed before the fixture dies.
        LookupScreens::InstalarImpressoraLinhas(
            [this](const QStringList& linhas, const QString& porta, const QString&) {
                guias_.append({porta, linhas});
                return true;
            });
        // Answers the identification without a form: it keeps what the sale passed in and fills in
        // tab 123, table 5 and waiter 2. CodigoInterno turns 123 into 5200000001235, the code the
        // cashier later reads.
        TelasAbas::InstalarIdentificacaoComanda([](const TComanda& dada) {
            TComanda c = dada;
            c.id1 = CodigoInterno(PrefixoCodigoInterno::Comanda, 123);
            c.id2 = QStringLiteral("123");
            c.id3 = QStringLiteral("5");
            c.garcom = 2;
            c.status = true;
            c.terminal = NomeDoComputador();
            c.data = Clock::todayModel();
            return c;
        });
    }
    // Undoes SetUp: first the hooks and services that point into the fixture, then the globals
    // that point at the window, then the window itself, and last the base class. Resetting null
    // pointers is harmless, so this also works after SetUp stopped early.
    void TearDown() override
    {
        TelasAbas::InstalarIdentificacaoComanda({});
        TelasAbas::InstalarUtilitario({});
        LookupScreens::InstalarImpressoraLinhas({});
        InstalarServicosDasAbas(nullptr);
        InstalarServicosDePagamento(nullptr);
        ModalDialogs::setMainWindow(nullptr);
        setFrmprinc(nullptr);
        form_.reset();
        servidor_.reset();
        computador_.reset();
        clearProgramExitRequest();
        StartupEngines::TearDown();
    }

    // Builds a 13-digit barcode from 789, the code padded to nine digits and the check digit: 101
    // gives 789000000101, whose weighted sum is 46, so the digit is 4 and the result
    // 7890000001014. The padding is a minimum width, so a code longer than nine digits would make
    // the barcode too long.
    static QString barra(int codigo)
    {
        const QString doze = QStringLiteral("789%1").arg(codigo, 9, 10, QLatin1Char('0'));
        return doze + DigitoEAN13(doze);
    }
    // What the operator types into the item field, then Enter.
    void digitar(const QString& texto)
    {
        // The handler is called directly, so the line edit does not receive the key by itself. The
        // handler returns the character to accept, possibly changed, or a null one when it has
        // consumed the key; what it lets through is inserted by hand.
        for (QChar c : texto) {
            const QChar r = form_->edtrefKeyPress(c);
            if (!r.isNull())
                form_->edtref->insert(QString(r));
        }
        // Enter makes the handler act on the text gathered so far, so its return value is of no
        // use here.
        form_->edtrefKeyPress(QChar(13));
    }

    std::optional<ComputerNameOverride> computador_;
    std::unique_ptr<qvtest::FakeFileServer> servidor_;
    std::unique_ptr<Tfrmprinc> form_;
    // Passed by address to the payment services, which is why TearDown installs nullptr there
    // before the fixture is destroyed.
    qvtest::PagamentoEmDinheiro pagamento_;
    // One entry per printed slip, in printing order: the port it went to and its lines.
    QList<std::pair<QString, QStringList>> guias_;
};

} // namespace

namespace {

// The captions the items grid shows, in the order shown.
QStringList cabecalhosDaVenda(const Tfrmprinc& f)
{
    // Walks the visual positions and maps each to its logical column, so a column moved by the
    // user or by a saved layout is listed where it is seen. Hidden columns are left out, and a
    // grid without a model gives an empty list.
    QStringList out;
    const QHeaderView* h = f.dbgridprod->horizontalHeader();
    for (int v = 0; f.dbgridprod->model() && v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (!f.dbgridprod->isColumnHidden(c))
            out << f.dbgridprod->model()->headerData(c, Qt::Horizontal).toString();
    }
    return out;
}

} // namespace

// Follows one tab through its whole life on the same window, which plays the waiter's terminal
// first and the cashier's after that. The second half depends on the first: the code typed at the
// cashier is the one the fixture's identification gave the tab.
TEST_P(TabTerminal, AWaiterSendsItemsToATabAndTheCashierChargesThem)
{
    ASSERT_EQ(form_->Terminal_Tipo_de_Movimento, 7);
    DialogResponderScope dialogos; // every question answered ESC
    for (int codigo : {101, 102, 103})
        digitar(barra(codigo));
    // The sale being typed lives in the local database, one row per item. Fewer than three rows
    // here would make the later checks meaningless, hence the ASSERT.
    ASSERT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 3);

    // On movement type 7 the key stores the sale as a tab instead of charging it: the
    // identification hook is asked, the items are saved, the slips are printed and the sale is
    // emptied.
    form_->edtrefKeyDown(Qt::Key_F5);

    EXPECT_EQ(count("select count(*) from pre where id1='5200000001235' and id2='123' and id3='5' and status=true"), 1);
    // The waiter from the identification, number 2, must reach the item rows and not just the
    // tab's header.
    EXPECT_EQ(count("select count(*) from pre1 where vendedor=2 and pedido_numero=1"), 3);
    EXPECT_EQ(count("select status from locais where local_mesa=5"), 2);
    // Three items make two slips because they are grouped by printer: the burger and the fries go
    // to the kitchen together, the draught beer to the bar. The size is asserted first since the
    // lines below index the list.
    ASSERT_EQ(guias_.size(), 2);
    EXPECT_EQ(guias_[0].first, "cozinha");
    EXPECT_EQ(guias_[1].first, "bar");
    EXPECT_TRUE(guias_[0].second.join('\n').contains("X-BURGUER"));
    EXPECT_TRUE(guias_[0].second.join('\n').contains("BATATA FRITA"));
    EXPECT_TRUE(guias_[1].second.join('\n').contains("CHOPP"));
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 0);
    // isHidden is asked instead of isVisible because the window is not shown here, and a child of
    // an unshown window is not visible whatever its own state.
    EXPECT_TRUE(form_->pnaviso->isHidden());

    // The cashier: an empty sale and the tab card.
    setPath("Tipo_de_Movimento_Padrao", 0);
    // The running window keeps its own copy of the movement type, so changing the stored setting
    // alone would leave it a waiter's terminal.
    form_->Terminal_Tipo_de_Movimento = 0;
    digitar(QStringLiteral("5200000001235"));
    // PRE_Numero other than zero marks a sale row that came from a stored record; typed items
    // alone would not satisfy this count.
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce where PRE_Numero<>0").toInt(), 3);
    EXPECT_FALSE(form_->pncomanda->isHidden());
    EXPECT_EQ(form_->edtbarra_comanda->text(), "5200000001235");
    EXPECT_EQ(form_->edtmesa_comanda->text(), "5");
    // 25 + 12 + 18 with no service fee, so the tab panel and the sale total show the same amount.
    EXPECT_EQ(form_->edtconsumo_comanda->text(), "55,00");
    EXPECT_EQ(form_->edttotal->text().trimmed(), "55,00");
    EXPECT_EQ(cabecalhosDaVenda(*form_).mid(0, 3), (QStringList{"Ítem", "Código", "Descrição"}));
    if (qEnvironmentVariableIsSet("QV_SCREENSHOTS"))
        qvtest::Fotografar(*form_, "comanda_carregada.png");

    // The same key on movement type 0 charges the sale, here through the cash payment the fixture
    // installed.
    form_->edtrefKeyDown(Qt::Key_F5);

    EXPECT_EQ(count("select count(*) from cupom"), 1);
    // Charging touches four places: a receipt is written, the tab's items get status 2, the tab is
    // closed and its table returns to 0. The window must also forget the tab, or the next sale
    // would still carry it.
    EXPECT_EQ(count("select count(*) from pre1 where Status_item=2"), 3);
    EXPECT_EQ(count("select count(*) from pre where status=false"), 1);
    EXPECT_EQ(count("select status from locais where local_mesa=5"), 0);
    EXPECT_TRUE(form_->pncomanda->isHidden());
    EXPECT_FALSE(form_->comanda_geral_sistema.carregada);
}

// The waiter names the tab on the identification form the program installs:
// its number typed, table 5 picked on the map, waiter 2 in the picker, F2.
// The touch screen's "Comandas" opens the tab utility with that tab listed.
TEST_P(TabTerminal, TheWaiterIdentifiesTheTabOnTheFormAndTheTouchScreenListsIt)
{
    InstalarAbas(); // the program's own identification, not the fixture's
    digitar(barra(101));
    digitar(barra(102));
    QStringList formularios;
    {
        // Clicking the table and waiter buttons opens further dialogs, and those come back into
        // this same lambda before click() returns. The name is noted on entry, so the list shows
        // the outer form first and then the two it opened.
        DialogResponderScope dialogos([&](DialogRequest& r) {
            formularios << r.name;
            if (auto* id = qobject_cast<Tfrmidentificacomanda*>(r.dialog.data())) {
                // 25 + 12, the two items typed above.
                EXPECT_EQ(id->edtvalor_lancar->text(), "37,00");
                QTest::keyClicks(id->edtcomanda, "88");
                id->btmesa->click();
                id->btgarcom->click();
                // Confirms last, when both nested dialogs have closed and left their table and
                // waiter on the form.
                QTest::keyClick(id->edtgarcom, Qt::Key_F2);
            } else if (r.name == "Tfrmmesas") {
                r.dialog->findChild<QPushButton*>("btmesa5")->click();
            } else if (auto* f = qobject_cast<Tfrmbuscafunc*>(r.dialog.data())) {
                // The picker takes the employee from the current record of the shared users table,
                // so the record is positioned before OK is pressed.
                tblusuarios().Locate("codigo", 2);
                f->btokClick();
            }
        });
        form_->edtrefKeyDown(Qt::Key_F5);
    }
    // Compares the first three names only, so a dialog raised later in the save does not break the
    // check.
    EXPECT_EQ(formularios.mid(0, 3), (QStringList{"Tfrmidentificacomanda", "Tfrmmesas", "Tfrmbuscafunc"}));
    EXPECT_EQ(count("select count(*) from pre where id1=? and id2='88' and id3='5' and status=true",
                    {CodigoInterno(PrefixoCodigoInterno::Comanda, 88)}),
              1);
    EXPECT_EQ(count("select count(*) from pre1 where vendedor=2 and pedido_numero=1"), 2);
    EXPECT_EQ(count("select status from locais where local_mesa=5"), 2);

    Tfrmtouch touch;
    // Starts at -1 so that a utility form that did not open can be told from one that opened with
    // an empty list.
    int listadas = -1;
    {
        DialogResponderScope dialogos([&](DialogRequest& r) {
            // Counted while the form is open, since its views belong to the dialog.
            if (auto* u = qobject_cast<Tfrmutilcomandas*>(r.dialog.data()))
                listadas = u->vistas().tblpre.RecordCount();
        });
        touch.btcomandas->click();
    }
    EXPECT_EQ(listadas, 1);
}

// A pre-sale terminal (movement type 6): F5 shows the program's own
// identification, where card 1 and employee 2 are typed; the pre-sale is
// stored with the card's code and the card is in use until the cashier,
// reading that code, charges the pre-sale.
TEST_P(TabTerminal, APreSaleIsIdentifiedByItsCardAndTheChargeFreesTheCard)
{
    InstalarAbas();
    // The card has to exist before its number can be typed on the form; the assertion pins that
    // number to 1.
    ASSERT_EQ(NovoCartaoPreVenda(), 1);
    form_->Terminal_Tipo_de_Movimento = 6;
    digitar(barra(101));
    digitar(barra(102));
    QStringList formularios;
    {
        DialogResponderScope dialogos([&](DialogRequest& r) {
            formularios << r.name;
            if (auto* id = qobject_cast<Tfrmidpre*>(r.dialog.data())) {
                EXPECT_EQ(id->edtvalor_lancar->text(), "37,00");
                // Return after each field lets the form take up the typed card and employee before
                // F2 confirms them.
                QTest::keyClicks(id->edtidpre, "1");
                QTest::keyClick(id->edtidpre, Qt::Key_Return);
                QTest::keyClicks(id->edtcodigo, "2");
                QTest::keyClick(id->edtcodigo, Qt::Key_Return);
                QTest::keyClick(id->edtcodigo, Qt::Key_F2);
            }
        });
        form_->edtrefKeyDown(Qt::Key_F5);
    }
    EXPECT_EQ(formularios.value(0), "Tfrmidpre");
    // Card 1 gives the code 5710000000010, and id_pre keeps the card number behind a Ç. That text
    // is passed as a parameter built from UTF-8 rather than written into the SQL.
    EXPECT_EQ(count("select count(*) from pre where tipo_movimento=1 and status=true and id1='5710000000010' and "
                    "id_pre=? and atendente=2",
                    {QString::fromUtf8("Ç1")}),
              1);
    EXPECT_EQ(count("select count(*) from pre1"), 2);
    // aberto is true while a pre-sale holds the card and must be false again after the charge at
    // the end of the test.
    EXPECT_EQ(count("select count(*) from cartao_prevenda where numero=1 and aberto=true"), 1);
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 0);

    setPath("Tipo_de_Movimento_Padrao", 0);
    form_->Terminal_Tipo_de_Movimento = 0;
    {
        DialogResponderScope dialogos;
        // The card's code, read on an empty sale at the cashier, brings back the two stored items
        // with their record number.
        digitar(QStringLiteral("5710000000010"));
    }
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce where PRE_Numero<>0").toInt(), 2);
    {
        DialogResponderScope dialogos; // no receipt
        form_->edtrefKeyDown(Qt::Key_F5);
    }
    EXPECT_EQ(count("select count(*) from pre where tipo_movimento=1 and status=false"), 1);
    EXPECT_EQ(count("select count(*) from cartao_prevenda where numero=1 and aberto=false"), 1);
}

// A quote terminal (movement type 5) and an order terminal (type 11) on the
// same window with the page layout: F5 stores the quote and the order and
// previews their vouchers; the quote's code read at a cashier loads it.
// With QV_SCREENSHOTS the two previews are saved ("orcamento_a4.png",
// "pedido_a4.png").
TEST_P(TabTerminal, QuoteAndOrderTerminalsPreviewTheirVouchers)
{
    setPath("NFCE_danfce_modelo", 1);
    setConfignf("orcamento_linha1", "ORCAMENTO VALIDO POR 10 DIAS");
    // The first entry names the pair type, and the remaining braces are converted to it; without
    // it the compiler could not deduce the type of the list. The stages in the delivery test use
    // the same form.
    for (const auto& [coluna, valor] : {std::pair{"fantasia", "LANCHONETE BOA MESA"},
                                        {"razao", "BOA MESA ALIMENTOS LTDA"},
                                        {"endereco", "AV. SETE DE SETEMBRO"},
                                        {"nro", "1500"},
                                        {"bairro", "CENTRO"},
                                        {"cidade", "CURITIBA"},
                                        {"uf", "PR"},
                                        {"telefone", "(41) 3333-4444"},
                                        {"email", "contato@boamesa.com.br"}})
        setSistema(coluna, valor);
    // With the report dialogs installed, a voucher reaches the responder below as a
    // ReportPreviewDialog.
    InstalarDialogosDeRelatorio();
    // Stands in for the order form: it fills in delivery for the next day at 19:00, with an
    // address and a fee of 7, and returns true to accept the order.
    TelasAbas::InstalarIdentificacaoPedido([](TPedido& p) {
        p.data_entrega = Clock::todayModel() + 1;
        p.hora_entrega = qvfiscal::EncodeTime(19, 0, 0);
        p.entrega_endereco = QStringLiteral("RUA DAS FLORES");
        p.entrega_nro = QStringLiteral("120");
        p.entrega_bairro = QStringLiteral("CENTRO");
        p.entrega_cidade = QStringLiteral("CURITIBA");
        p.entrega_uf = QStringLiteral("PR");
        p.entrega_taxa_entrega = Currency::fromInt(7);
        p.obs1_venda = QStringLiteral("SEM CEBOLA");
        return true;
    });
    QStringList previas;
    DialogResponderScope dialogos([&previas](DialogRequest& r) {
        // The quote and the order ask for a name on the same form. They are told apart by
        // progress: the quote's preview has been recorded by the time the order asks, so an empty
        // list means the quote.
        if (auto* id = qobject_cast<Tfrmid*>(r.dialog.data())) {
            id->edtid->setText(previas.isEmpty() ? QStringLiteral("OBRA CENTRO") : QStringLiteral("MARIA"));
            id->tecla(Qt::Key_Return);
        }
        if (r.name == QLatin1String("ReportPreviewDialog")) {
            // The first text of the request is the document's title, compared further down.
            previas << r.texts.value(0);
            if (qEnvironmentVariableIsSet("QV_SCREENSHOTS"))
                qvtest::Fotografar(*r.dialog, previas.size() == 1 ? "orcamento_a4.png" : "pedido_a4.png");
        }
    });

    form_->Terminal_Tipo_de_Movimento = 5;
    digitar(barra(101));
    digitar(barra(102));
    form_->edtrefKeyDown(Qt::Key_F5);
    form_->Terminal_Tipo_de_Movimento = 11;
    digitar(barra(103));
    form_->edtrefKeyDown(Qt::Key_F5);

    // The quote and the order take the next two record numbers.
    const int orcamento = count("select numero from pre where tipo_movimento=0");
    const QString id1 = CodigoInterno(PrefixoCodigoInterno::Orcamento, orcamento);
    EXPECT_EQ(previas, (QStringList{QStringLiteral("ORCAMENTO Nr.: %1").arg(orcamento),
                                    QStringLiteral("PEDIDO Nr.: %1").arg(orcamento + 1)}));
    EXPECT_EQ(count("select count(*) from pre where id1=? and id2='OBRA CENTRO' and status=true", {id1}), 1);
    // The net amount of 25 is the item at 18 plus the delivery fee of 7.
    EXPECT_EQ(count("select count(*) from pre where numero=? and tipo_movimento=3 and id_pre='MARIA' and liquido=25",
                    {orcamento + 1}),
              1);
    EXPECT_EQ(count("select count(*) from pre8 where numero=? and entrega_endereco='RUA DAS FLORES'", {orcamento + 1}),
              1);
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 0);

    form_->Terminal_Tipo_de_Movimento = 0;
    // The quote's own code, typed on an empty sale, loads its two items at 37,00; the order's item
    // and fee must stay out.
    digitar(id1);
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 2);
    EXPECT_EQ(form_->edttotal->text().trimmed(), "37,00");
    // The items grid kept its layout through the saves and the load.
    EXPECT_EQ(cabecalhosDaVenda(*form_).mid(0, 3), (QStringList{"Ítem", "Código", "Descrição"}));
    EXPECT_TRUE(form_->edtref->text().isEmpty());
    // TearDown does not clear the order identification, so the test that installs it has to.
    TelasAbas::InstalarIdentificacaoPedido({});
}

// Instantiation covers the whole suite in this source file, so the delivery test defined below
// also runs on both engines.
QV_INSTANTIATE_BOTH_ENGINES(TabTerminal);

// A delivery terminal (movement type 3) on the real window: F5 opens the
// address picker of a client with addresses, then the confirmation (15
// minutes); cash records the sale. The delivery is on the agenda as soon as
// the sale is recorded (a click on the agenda leaves the keys on the item
// field) and on the panel, opened by a double click on the agenda, where
// F2 through every stage (the courier picked on leaving) finishes it. With QV_SCREENSHOTS the picker, the
// confirmation and the observation lines of the recorded sale are saved
// ("entrega_enderecos.png", "entrega_confirmacao.png",
// "observacoes_venda.png").
TEST_P(TabTerminal, ADeliveryIsConfirmedRecordedAndFollowedToTheDoor)
{
    // Clears the client services and the delivery confirmation when the test's scope ends,
    // including when an ASSERT returns early. As a local object it goes before TearDown, while the
    // window still exists.
    struct Clientes {
        Clientes() { InstalarClientes(); }
        ~Clientes()
        {
            InstalarServicosDeClientes(nullptr);
            LookupScreens::InstalarConfirmacaoEntrega({});
        }
    } clientes;
    const bool fotos = qEnvironmentVariableIsSet("QV_SCREENSHOTS");
    Database& b = dm().dbdados;
    int codigo = 0;
    // Three stages numbered 1 to 3 by the pre-increment in the loop. The second one asks for a
    // responsible person, which is what brings up the employee picker on the panel.
    for (const auto& [ordem, descricao, responsavel] :
         {std::tuple{"01", "EM PREPARO", false}, {"02", "SAIU PARA ENTREGA", true}, {"03", "ENTREGUE", false}})
        b.Exec("insert into statuspd (codigo,ordem,descricao,usar_no_painel,informar_responsavel,tempo_fixo,"
               "tempo_proporcional,cor_etapa_letra,cor_etapa_fundo,cor_atraso_letra,cor_atraso_fundo) "
               "values (?,?,?,true,?,5,0,'clNavy','clWindow','clYellow','clRed')",
               {++codigo, ordem, descricao, responsavel});
    b.Exec("insert into cliente (codigo,nome,fantasia,endereco,numero,bairro,cidade,uf,fone,vl_frete) values "
           "(20,'MARIA DA SILVA','MARIA','RUA DAS FLORES','120','CENTRO','CURITIBA','PR','(41) 99999-0000',6)");
    // The second address costs 8 and the client's own 6. The two fees differ so that the one on
    // the recorded sale tells which address was used.
    b.Exec("insert into cli2 (codigo,endereco,numero,bairro,cidade,uf,referencia,taxa) values "
           "(20,'AV. SETE DE SETEMBRO','1500','REBOUCAS','CURITIBA','PR','LOJA DE ESQUINA',8)");
    setPath("Entrega_Mostrar_Painel", true);
    form_->Terminal_Tipo_de_Movimento = 3;
    // The client is placed on the sale directly, without going through a client search.
    form_->Venda_cliente.codigo = 20;
    form_->Venda_cliente.nome = QStringLiteral("MARIA DA SILVA");
    {
        DialogResponderScope dialogos([fotos](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmbuscaendereco*>(r.dialog.data())) {
                if (fotos)
                    qvtest::Fotografar(*f, "entrega_enderecos.png");
                // Return on the grid accepts its current line; the fee of 8 checked below shows
                // that this is the extra address.
                QTest::keyClick(f->DBGridendereco, Qt::Key_Return);
            } else if (auto* c = qobject_cast<Tfrmfimteleentrega*>(r.dialog.data())) {
                c->edttempo->setText(QStringLiteral("15"));
                c->edtobs1->setText(QStringLiteral("TROCO PARA 100"));
                if (fotos)
                    qvtest::Fotografar(*c, "entrega_confirmacao.png");
                c->Confirmar();
            }
        });
        digitar(barra(101));
        form_->edtrefKeyDown(Qt::Key_F5);
        EXPECT_EQ(dialogos.names().mid(0, 2), (QStringList{"Tfrmbuscaendereco", "Tfrmfimteleentrega"}));
    }
    ASSERT_EQ(count("select count(*) from cupom"), 1);
    const int n = count("select numero from cupom");
    EXPECT_EQ(count("select count(*) from cupom where numero=? and vl_frete=8", {n}), 1);
    // The new delivery stands at stage 1 and has one cupom7 row per configured stage, three in
    // total.
    EXPECT_EQ(count("select count(*) from cupom8 where numero=? and etapa=1", {n}), 1);
    EXPECT_EQ(count("select count(*) from cupom7 where numero=?", {n}), 3);

    EXPECT_FALSE(form_->dbgridagenda->isHidden());
    ASSERT_NE(form_->dbgridagenda->model(), nullptr);
    EXPECT_EQ(form_->dbgridagenda->model()->rowCount(), 1);
    // Unlike the other tests this one needs a window on screen: keyboard focus and real mouse
    // events are what it checks.
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    form_->edtref->setFocus();
    QWidget* agenda = form_->dbgridagenda->viewport();
    // Four pixels above the bottom of the grid's viewport, well under its single line, so the
    // click lands on empty space.
    QTest::mouseClick(agenda, Qt::LeftButton, {}, QPoint(agenda->width() / 2, agenda->height() - 4));
    // Sent to whichever widget has the focus, not to edtref by name; otherwise the check would
    // pass even if the agenda had kept the keyboard.
    QTest::keyClicks(form_->focusWidget(), "789");
    EXPECT_EQ(form_->edtref->text(), "789");
    // Leftover digits would stay in the item field during the steps that follow.
    form_->edtref->clear();
    {
        DialogResponderScope dialogos([fotos](DialogRequest& r) {
            // Handles dialogs that nest: F2 on the panel can raise an alert or the employee
            // picker, and both are answered here before tecla() returns to the loop.
            if (r.name == "Tfrmalerta")
                r.dialog->findChild<QPushButton*>(QStringLiteral("btok"))->click();
            else if (auto* f = qobject_cast<Tfrmbuscafunc*>(r.dialog.data())) {
                tblusuarios().Locate(QStringLiteral("codigo"), 2);
                f->btokClick();
            } else if (auto* p = qobject_cast<Tfrmpainel*>(r.dialog.data())) {
                if (fotos) {
                    Tfrmobs o(p);
                    o.arquivo = 1;
                    // The sale's number is read from the panel while the delivery is still listed;
                    // after the three stages numeroAtual gives 0.
                    o.numero = p->numeroAtual();
                    o.FormActivate();
                    qvtest::Fotografar(o, "observacoes_venda.png");
                }
                // One key press per stage. With the last one done the panel has no current
                // delivery, hence the 0 expected after the loop.
                for (int i = 0; i < 3; ++i)
                    p->tecla(Qt::Key_F2);
                EXPECT_EQ(p->numeroAtual(), 0);
            }
        });
        // Below the agenda's only line: no line there, the deliveries open all the same.
        QTest::mouseDClick(agenda, Qt::LeftButton, {}, QPoint(agenda->width() / 2, agenda->height() - 4));
        EXPECT_TRUE(dialogos.names().contains("Tfrmpainel"));
    }
    EXPECT_EQ(count("select count(*) from cupom7 where numero=? and executado=true", {n}), 3);
    // Employee 2, chosen in the picker, must be stored as the courier of the finished delivery.
    EXPECT_EQ(count("select count(*) from cupom8 where numero=? and entrega_realizada=true and entregador=2", {n}), 1);
}
