#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DisplayNames.h"
#include "core/FileRoutines.h"
#include "core/MakerSettings.h"
#include "core/ui/kit/Colours.h"
#include "core/PasswordHash.h"
#include "core/ProgramExit.h"
#include "core/udm.h"
#include "core/ui/GridLayoutFile.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/uajuda.h"
#include "platform/process/RecordingLauncher.h"
#include "core/NumberText.h"
#include "pos/BotoesVenda.h"
#include "pos/NeighbourServices.h"
#include "pos/ReinicioVenda.h"
#include "pos/TotaisVenda.h"
#include "pos/PrimeiraExecucao.h"
#include "pos/ServicosConfiguracao.h"
#include "core/Field.h"
#include "pos/SaleTables.h"
#include "pos/uprinc.h"
#include "pos/usenha.h"
#include "pos/uutil.h"
#include "tests/pos/StartupFixture.h"
#include "tests/support/FakeFileServer.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QFile>
#include <QPlainTextEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace qvtest;

namespace {

// The later screens and services the sales window calls, recorded.
class RecordingNeighbours : public SaleScreens,
                            public NeutralNFCeServices,
                            public NeutralPaymentServices,
                            public NeutralTabServices {
public:
    // One object stands for all four groups of services, so the calls from every group land in a
    // single list in the order they were made.
    RecordingNeighbours()
    {
        InstalarTelasDeVenda(this);
        InstalarServicosDaNFCe(this);
        InstalarServicosDePagamento(this);
        InstalarServicosDasAbas(this);
    }
    // The installed pointers refer to this object, so they are cleared before it goes away. The
    // fixture has already destroyed the window in TearDown by then.
    ~RecordingNeighbours() override
    {
        InstalarTelasDeVenda(nullptr);
        InstalarServicosDaNFCe(nullptr);
        InstalarServicosDePagamento(nullptr);
        InstalarServicosDasAbas(nullptr);
    }
    // Access checks get the answer of SaleScreens and are not added to the list, so the tests here
    // do not see them among the calls.
    bool CheckAccess(int codigo) override { return SaleScreens::CheckAccess(codigo); }
    void UpdateTaxTable() override { calls << "UpdateTaxTable"; }
    void ReloadLabelFields() override { calls << "ReloadLabelFields"; }
    void ShowTouchScreen() override { calls << "ShowTouchScreen"; }
    void ChooseMovementType() override { calls << "ChooseMovementType"; }
    void EditSaleItem() override { calls << "EditSaleItem"; }
    void RefreshDeliveryPanel() override { calls << "RefreshDeliveryPanel"; }
    void ResolvePending() override
    {
        calls << "ResolvePending";
        // The transaction stays open on return and holds client 900, which gives the window
        // something to detect and undo after the sweep.
        if (pendingLeavesTransaction) { // a sweep that fails half way and forgets its transaction
            dm().dbdados.StartTransaction();
            dm().dbdados.Exec("insert into cliente (codigo,nome) values(900,'MEIO FEITO')");
        }
    }
    bool LoginPayer() override
    {
        calls << "LoginPayer";
        return true;
    }
    void ShowDeliveryControl() override { calls << "ShowDeliveryControl"; }

    QStringList calls;
    // Off by default, so a sweep in the other tests is recorded and does nothing else.
    bool pendingLeavesTransaction = false;
};

// Answers the alerts by their text (ENTER for the listed questions, ESC
// otherwise) and the login dialog with a user and password.
struct Answers {
    // A question is confirmed only if its first text matches an entry here exactly; one changed
    // word in the program turns the answer into ESC.
    QStringList confirm;
    QString usuario;
    QString senha;

    // The function keeps a pointer to this object and reads the fields when a dialog opens. The
    // object must therefore outlive the scope that uses the function, and answers set just before
    // an activation still count.
    DialogResponder responder() const
    {
        return [this](DialogRequest& r) {
            // The login dialog is recognised by its class, not by its text, and is sent with
            // Return from the password field. A request without a dialog gets no key at all.
            if (auto* form = qobject_cast<Tfrmsenha*>(r.dialog.data())) {
                form->edtuser->setText(usuario);
                form->edtsenha->setText(senha);
                QTest::keyClick(form->edtsenha, Qt::Key_Return);
            } else if (r.dialog) {
                QTest::keyClick(r.dialog, confirm.contains(r.texts.value(0)) ? Qt::Key_Return : Qt::Key_Escape);
            }
        };
    }
};

// A file that cannot be opened reads as empty. A check that the log contains something then fails,
// but a check that it does not contain something passes without a log.
QString lerArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

} // namespace

// Compares the design screen, 1366 x 768, with one 86 narrower and 256 taller. The controls around
// the items grid move by that difference, and the grid itself takes it up in its size.
TEST(SalesWindowLayout, ControlsFollowTheScreenSize)
{
    const LayoutPrinc desenho = Tfrmprinc::LayoutParaTela({1366, 768});
    const LayoutPrinc menor = Tfrmprinc::LayoutParaTela({1280, 1024});
    EXPECT_EQ(desenho.fonteTitulo, 34);
    EXPECT_EQ(menor.fonteTitulo, 24);
    const QStringList movidos = {"status",      "lbqtde",  "lbtotalqtde",   "lbsubtotal",  "edtref",
                                 "btbuscaprod", "edtqtde", "btbalanca",     "edtsubtotal", "lbtotal_venda",
                                 "edttotal",    "btfim",   "btcancelavenda"};
    for (const QString& nome : movidos) {
        const QRect a = desenho.geometria.at(nome);
        const QRect b = menor.geometria.at(nome);
        // The shift is 1280 - 1366 = -86 across and 1024 - 768 = 256 down, so these controls keep
        // their distance from the right and bottom edges, with their size unchanged.
        EXPECT_EQ(b.topLeft() - a.topLeft(), QPoint(-86, 256)) << nome.toStdString();
        EXPECT_EQ(b.size(), a.size()) << nome.toStdString();
    }
    // For these four the test asks for the vertical shift alone; they are not tied to the right
    // edge as the controls above are.
    for (const char* nome : {"painel_operador", "painel_cliente", "usuario_logado_nome", "status_cliente"})
        EXPECT_EQ(menor.geometria.at(nome).top() - desenho.geometria.at(nome).top(), 256) << nome;
    // The grid loses the 86 in width and gains the 256 in height, and the plate with the type of
    // sale has to stay as wide as the grid.
    EXPECT_EQ(menor.geometria.at("dbgridprod").width(), desenho.geometria.at("dbgridprod").width() - 86);
    EXPECT_EQ(menor.geometria.at("dbgridprod").height(), desenho.geometria.at("dbgridprod").height() + 256);
    EXPECT_EQ(menor.geometria.at("placa_tipo_de_venda").width(), menor.geometria.at("dbgridprod").width());
    EXPECT_EQ(menor.geometria.at("lbtipo_de_venda").width(), 480);
    const QRect titulo = desenho.geometria.at("painel_titulo");
    EXPECT_EQ(desenho.geometria.at("bthelp").topLeft(), QPoint(titulo.left() + titulo.width() + 6, titulo.top()));
    // Everything fits the design screen.
    for (const auto& [nome, r] : desenho.geometria)
        EXPECT_LE(r.right(), 1366) << nome.toStdString();
}

// On the checkout's screen, on a 15" terminal's 1024 x 768 (whole or less
// the desktop's bars) and on a taller one, no component of the window
// covers another (the operator's panel once covered "F5 - Finalizar"), each
// lies on the screen, and the button bar shows every button without a
// scroll bar.
TEST(SalesWindowLayout, NothingOverlapsAndEveryButtonIsInSightOnEveryScreen)
{
    // A component added to the window has to be listed here to be covered by the check.
    // pncomplemento is left out and has its own check below, against the sides of the grid.
    const char* const componentes[] = {"painel_titulo",   "bthelp",          "placa_tipo_de_venda",
                                       "dbgridprod",      "lbtaxa_servicos", "painel_operador",
                                       "painel_cliente",  "dbgridagenda",    "status",
                                       "lbqtde",          "lbtotalqtde",     "lbsubtotal",
                                       "edtqtde",         "btbalanca",       "edtsubtotal",
                                       "edtref",          "btbuscaprod",     "lbtotal_venda",
                                       "edttotal",        "btfim",           "btcancelavenda",
                                       "barra_progresso", "pnrodape"};
    // The layout itself is computed without a window; a real one is needed to measure the button
    // bar after Relayout.
    Tfrmprinc janela;
    for (const QSize tela : {QSize(1366, 768), QSize(1024, 768), QSize(1024, 700), QSize(1280, 1024)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(tela.width()).arg(tela.height()).toStdString());
        const LayoutPrinc l = Tfrmprinc::LayoutParaTela(tela);
        for (size_t i = 0; i < std::size(componentes); ++i) {
            const QRect a = l.geometria.at(QLatin1String(componentes[i]));
            EXPECT_TRUE(QRect(QPoint(0, 0), tela).contains(a)) << componentes[i];
            // Starting at i + 1 compares each pair once and keeps a component from being compared
            // with itself.
            for (size_t j = i + 1; j < std::size(componentes); ++j)
                EXPECT_FALSE(a.intersects(l.geometria.at(QLatin1String(componentes[j]))))
                    << componentes[i] << " covers " << componentes[j];
        }
        const QRect grade = l.geometria.at("dbgridprod");
        const QRect nota = l.geometria.at("pncomplemento");
        EXPECT_TRUE(nota.left() >= grade.left() && nota.right() <= grade.right());
        janela.Relayout(tela);
        // The least size the bar's contents ask for must fit in the scroll box; a larger one in
        // either direction would bring a scroll bar.
        const QSize barra = janela.ScrollBox1->widget()->minimumSizeHint();
        EXPECT_LE(barra.width(), janela.ScrollBox1->width());
        EXPECT_LE(barra.height(), janela.ScrollBox1->height());
    }
    // The buttons in a row are fixed by the screen width: 17 at 1366 and 11 at 1024, which is why
    // the narrower screen needs another row.
    EXPECT_EQ(Tfrmprinc::LayoutParaTela({1366, 768}).botoesPorLinha, 17); // two rows on the design screen
    EXPECT_EQ(Tfrmprinc::LayoutParaTela({1024, 768}).botoesPorLinha, 11); // three on the terminal's

    // A notice is a plate in the middle: the sale stays in sight around it
    // (behind the payment screen and the DANFCe too), and it goes back to
    // its place.
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    // The place is read before the notice so that the last check can compare it with the place
    // after HideNotice.
    const QRect antes = janela.pnaviso->geometry();
    janela.ShowNotice(QStringLiteral("Gravando a venda"), 20);
    const QRect placa = janela.pnaviso->geometry();
    const QWidget* area = janela.pnaviso->parentWidget();
    // The plate must take less than a quarter of the area it lies on, with its centre on the
    // centre of that area.
    EXPECT_LT(placa.width() * placa.height(), area->width() * area->height() / 4);
    EXPECT_EQ(placa.center(), area->rect().center());
    janela.HideNotice();
    EXPECT_EQ(janela.pnaviso->geometry(), antes);
}

// Fixture for a whole sales window on either engine, with the neighbouring services, the outside
// programs and the backup replaced by recorders. Each test starts with a window that has been
// built but not activated, so it can change settings first and then call activate().
class SalesWindow : public StartupEngines {
protected:
    void SetUp() override
    {
        StartupEngines::SetUp();
        if (!HasDm())
            return;
        // The request to end the program is global state, so one left by an earlier test would be
        // read as this test's own result.
        clearProgramExitRequest();
        SetTerminalState(nullptr);
        if (isPostgres()) {
            // Client/server mode: the shop's file server answers, with the data folder.
            fileServer_ = std::make_unique<FakeFileServer>(databases().folder() / "servidor");
            // The folder must exist on the fake server, or the activation would stop at its check
            // of the data folder, as TheFileServerMustAnswer shows.
            std::filesystem::create_directories(fileServer_->local(kPastaServidor));
            setPath("hostserver", "127.0.0.1");
            setPath("LAN_Porta_Servidor_Arquivos", fileServer_->port());
            setPath("Caminho_Servidor_de_Arquivos", QString::fromStdString(kPastaServidor));
        }
        novaJanela();
        answers_.senha.clear();
    }
    // A sales window of its own, as at a new start of the program.
    void novaJanela()
    {
        // Both global references are dropped before the old window is destroyed, and the old
        // window is gone before the next is built. No routine can then reach a destroyed window,
        // and the two do not live side by side.
        ModalDialogs::setMainWindow(nullptr);
        setFrmprinc(nullptr);
        form_.reset();
        form_ = std::make_unique<Tfrmprinc>();
        // The backup is replaced by a counter, so the tests can tell whether it ran and how many
        // times without making one.
        form_->copiaSeguranca = [this] { ++backups_; };
        setFrmprinc(form_.get());
        ModalDialogs::setMainWindow(form_.get());
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down, and the references to it go before
        // the window. The source of the user name in the log is emptied too, since it could
        // outlive the window.
        ModalDialogs::setMainWindow(nullptr);
        setFrmprinc(nullptr);
        form_.reset();
        DailyLog::setUserNameSource({});
        clearProgramExitRequest();
        StartupEngines::TearDown();
    }
    // The first activation, answering the dialogs; their first texts.
    QStringList activate()
    {
        // The scope lasts for this one activation. A test that calls FormActivate directly has to
        // open a scope of its own to answer or count the dialogs.
        DialogResponderScope dialogs(answers_.responder());
        form_->FormActivate();
        return messages(dialogs);
    }
    // The file is read anew on each call, so a test can compare the log before and after a step.
    QString dailyLog() { return lerArquivo(DailyLog::fileFor(Clock::today())); }

    // The path is in Windows form because it is what the settings hold for the server; the fake
    // server translates it to a local folder.
    static inline const std::string kPastaServidor = "c:\\loja\\dados";
    std::unique_ptr<FakeFileServer> fileServer_;
    std::unique_ptr<Tfrmprinc> form_;
    // Built with the fixture, so the services are already installed when SetUp creates the first
    // window.
    RecordingNeighbours neighbours_;
    RecordingLauncher launcher_;
    Answers answers_;
    int backups_ = 0;
};

// Starts on an empty database with no login and follows the activation through to the open shift.
// It then checks the data that was created, the captions, the log and the timer. ESC is the answer
// to the tax question, and the start must go on all the same.
TEST_P(SalesWindow, FirstStartOnAnEmptyDatabase)
{
    const QStringList seen = activate();
    // The tax table was never loaded: it is missing, not expired.
    EXPECT_EQ(seen, (QStringList{QString::fromUtf8("Tabela IBPT ainda não carregada. Deseja carregar agora ?!"),
                                 QString::fromUtf8("Um turno foi aberto para operação !")}));
    EXPECT_TRUE(form_->entrou);
    EXPECT_FALSE(form_->encerrado());
    EXPECT_EQ(count("select count(*) from cliente where codigo=1 and nome='CONSUMIDOR'"), 1);
    EXPECT_EQ(count("select count(*) from acessos"), 50);
    EXPECT_EQ(count("select count(*) from modetq where descricao='MANUAL' and qtde_colunas=2"), 1);
    // The two spaces are expected: in the fiscal mode the caption is the word NFCe with a space of
    // its own, followed by the version text, which starts with another.
    EXPECT_EQ(form_->windowTitle(), "NFCe  v." + VersaoDoPrograma());
    EXPECT_EQ(form_->status_cliente->text(), "Cliente :  - CONSUMIDOR");
    EXPECT_EQ(form_->NFCe_Titulo->text(), QString::fromUtf8("PDV NFC-e - Vendas - Homologação"));
    // A style is applied to a widget when it is polished, which may not have happened in a window
    // that was not shown; the palette would then still have the default colour.
    form_->NFCe_Titulo->ensurePolished();
    EXPECT_EQ(form_->NFCe_Titulo->palette().color(QPalette::WindowText), ui::colour::alert) << "the test server in red";
    EXPECT_EQ(form_->usuario_logado_nome->text(), "* * *") << "nobody logs in with PEDIR_SENHA off";
    EXPECT_GT(form_->Terminal_numero_do_turno, 0);
    EXPECT_TRUE(dailyLog().contains(":ENTRA NO SISTEMA:"));
    EXPECT_EQ(form_->host_qvd_ws, Tfrmprinc::kHostServicosPadrao) << "no services list configured";
    EXPECT_EQ(host_qvd_ws(), Tfrmprinc::kHostServicosPadrao);
    EXPECT_TRUE(form_->timer->isActive());
    // The interval is in milliseconds, so the timer fires every 15 seconds.
    EXPECT_EQ(form_->timer->interval(), 15000);
    EXPECT_TRUE(neighbours_.calls.contains("ReloadLabelFields"));
    EXPECT_FALSE(neighbours_.calls.contains("UpdateTaxTable")) << "the question was answered ESC";
    EXPECT_TRUE(launcher_.started.isEmpty());

    // Activated again (a modal form closed): the once-per-run part does not repeat.
    EXPECT_TRUE(activate().isEmpty());
    // A second row in pdv would mean that the repeated activation had opened another shift.
    EXPECT_EQ(count("select count(*) from pdv"), 1);
}

// The program's start waits for this signal (its start-up benchmark ends
// there): showing the window queues the activation, and the first time the
// window says an activation ended, the once-per-run part has run.
TEST_P(SalesWindow, ShowingTheWindowActivatesItThenSaysSo)
{
    DialogResponderScope dialogs(answers_.responder());
    // Stores the value of entrou at the moment of each signal. Reading it after the wait would not
    // show whether it was already true when the signal came.
    std::vector<bool> entrouAoConcluir;
    QObject::connect(form_.get(), &Tfrmprinc::ativacaoConcluida,
                     [this, &entrouAoConcluir] { entrouAoConcluir.push_back(form_->entrou); });
    form_->show();
    EXPECT_TRUE(entrouAoConcluir.empty()) << "queued, not run inside show()";
    // The wait runs the event loop, which is what lets the queued activation start; it gives up
    // after ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&entrouAoConcluir] { return !entrouAoConcluir.empty(); }, 10000));
    EXPECT_TRUE(entrouAoConcluir.front());
    form_->hide();
}

// Covers the default movement type with the caption. A default of -1, 0 or none gives type 0, and
// 5 gives type 5. The caption follows the fiscal setting instead: rows three and four differ in
// type and share the same words.
TEST_P(SalesWindow, ActivationSettings)
{
    struct Case {
        const char* name;
        QVariant tipoPadrao;
        int naoFiscal;
        int tipo;
        QString caption;
    };
    const QString versao = " v." + VersaoDoPrograma();
    const Case cases[] = {
        {"-1 is the sale", -1, 0, 0, "NFCe " + versao},
        {"0 is the sale", 0, 0, 0, "NFCe " + versao},
        {"5 starts in quote mode", 5, 1, 5, "TERMINAL DE ATENDIMENTO " + versao},
        {"none", QVariant(), 1, 0, "TERMINAL DE ATENDIMENTO " + versao},
    };
    // A table still valid for ten days keeps the tax question out of the activations below.
    setSistema("ibpt_vigencia", Clock::today().addDays(10));
    for (const Case& c : cases) {
        setPath("Tipo_de_Movimento_Padrao", c.tipoPadrao);
        setPath("NFCE_Fiscal_NaoFiscal", c.naoFiscal);
        novaJanela(); // the default type is the first activation's
        activate();
        EXPECT_EQ(form_->Terminal_Tipo_de_Movimento, c.tipo) << c.name;
        EXPECT_EQ(form_->lbtipo_de_venda->text(), NomeTipoMovimento(c.tipo, 0)) << c.name;
        EXPECT_EQ(form_->windowTitle(), c.caption) << c.name;
    }
}

// An activation follows every dialog: the movement type and the service fee
// the operator chose hold through it, so the total the screen shows is the
// one the finishing asks for; clearing the sale brings the defaults back.
TEST_P(SalesWindow, TheChosenTypeAndFeeOutliveTheDialogsAfterThem)
{
    setSistema("ibpt_vigencia", Clock::today().addDays(10));
    setPath("Tipo_de_Movimento_Padrao", 0);
    setConfignf("tipo_taxa_servico", 0);
    activate();
    ASSERT_EQ(form_->Terminal_Tipo_de_Movimento, 0);
    ASSERT_FALSE(form_->Terminal_Taxa_de_Servicos);
    // The line is written straight into the local table. At 8.50 with the service fee of 10% the
    // total is 9.35, the amount expected on the screen.
    dm().dblocal.Exec("insert into vendanfce (item_na_venda,codigo,qtde,valor_unitario,total_bruto,total_liquido) "
                      "values (1,1,1,8.5,8.5,8.5)");
    form_->Terminal_Tipo_de_Movimento = 3; // CTRL+Q: delivery
    AlternarTaxaServicos(); // CTRL+D
    // The text is kept as the operator saw it, so that it can be compared with a total calculated
    // again after the activation.
    const QString naTela = form_->edttotal->text();
    // Both sides are trimmed because the check is about the amount, not the padding; the later
    // comparison uses the text as it stands.
    ASSERT_EQ(naTela.trimmed(), FormataValor(9.35).trimmed());

    activate(); // a dialog closed
    EXPECT_EQ(form_->Terminal_Tipo_de_Movimento, 3);
    EXPECT_EQ(form_->lbtipo_de_venda->text(), NomeTipoMovimento(3, 0));
    EXPECT_TRUE(form_->Terminal_Taxa_de_Servicos);
    EXPECT_EQ(FormataValor(CalcularTotalVenda(0).total), naTela) << "the finishing asks what the screen shows";

    // Clearing the sale is the step that returns to the settings: type 0 and no fee, the state
    // asserted at the start of the test.
    LimparVendaAtual();
    EXPECT_EQ(form_->Terminal_Tipo_de_Movimento, 0);
    EXPECT_FALSE(form_->Terminal_Taxa_de_Servicos);
}

// The utilities button opens the menu; its key 8 opens the settings window,
// after which the caption follows the terminal's type.
TEST_P(SalesWindow, UtilitiesMenuOpensTheSettingsAndRetitles)
{
    const QString versao = " v." + VersaoDoPrograma();
    int aberturas = 0;
    // Stands in for the settings window: it counts the openings and changes the mode, as an
    // operator would, so the caption has something to follow.
    InstalarJanelaConfiguracoes([&] {
        ++aberturas;
        setPath("NFCE_Fiscal_NaoFiscal", 1); // changed in the window
    });
    setPath("NFCE_Fiscal_NaoFiscal", 0);
    // The window has not been activated in this test, so the caption is set by hand to have a
    // known starting point.
    form_->AtualizarTitulo();
    EXPECT_EQ(form_->windowTitle(), "NFCe " + versao);
    DialogResponderScope dialogs([](DialogRequest& r) {
        if (auto* menu = qobject_cast<Tfrmutil*>(r.dialog.data()))
            QTest::keyClicks(menu->btvolta, "8");
    });
    form_->findChild<QAbstractButton*>("btutil")->click();
    EXPECT_EQ(dialogs.names(), QStringList{"Tfrmutil"});
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(form_->windowTitle(), "VENDAS" + versao);
    // The installed function refers to a local counter and to this fixture, so it has to be
    // removed before the test ends.
    InstalarJanelaConfiguracoes({});
}

// CTRL+T with the view hidden and no count: the shift closes and the window
// ends with its closing steps; the updater ends the program at once.
TEST_P(SalesWindow, ShiftCloseAndUpdaterEndTheProgram)
{
    form_->Terminal_numero_do_turno = 7;
    dm().dbdados.Exec("insert into pdv (numero,data_abertura,hora_abertura,total) values (7,?,'08:00:00',10)",
                      {Clock::today()});
    setPath("Ocultar_Visualizacao_Turno", true);
    int perguntas = 0;
    {
        // Counts the dialogs as they come and presses btok on the second alone; the first is left
        // unconfirmed, which declines the view.
        DialogResponderScope dialogs([&perguntas](DialogRequest& r) {
            if (r.dialog && ++perguntas == 2) // "no" to the view, "yes" to the close
                r.dialog->findChild<QAbstractButton*>("btok")->click();
        });
        form_->findChild<QAbstractButton*>("btcaixa")->click();
    }
    EXPECT_EQ(perguntas, 2);
    EXPECT_TRUE(count("select count(*) from pdv where turno_fechado=true") == 1);
    EXPECT_TRUE(form_->encerrado());
    EXPECT_TRUE(dailyLog().contains(":ENCERRAMENTO DE TURNO - ABERTO EM "));
    EXPECT_TRUE(dailyLog().contains(":ENCERRAMENTO DO PROGRAMA:"));

    // The first half has already asked for the program to end, so the request is cleared;
    // otherwise the checks on the updater would pass without it.
    clearProgramExitRequest();
    setFrmprinc(nullptr);
    form_ = std::make_unique<Tfrmprinc>();
    setFrmprinc(form_.get());
    // The log already holds the closing of the first window, so the check at the end compares
    // counts rather than looking for the text.
    const int fechamentos = dailyLog().count(":ENCERRAMENTO DO PROGRAMA:");
    // An empty command still ends the program but starts nothing, so after both rounds the
    // launcher holds a single entry.
    for (const QString& comando : {QString(), QStringLiteral("atualizador --silencioso")}) {
        setPath("ATUALIZADOR_Comando", comando);
        form_->imagem_cabecalhoDblClick();
        EXPECT_TRUE(form_->encerrado());
        EXPECT_TRUE(programExitRequested());
    }
    EXPECT_EQ(launcher_.started.size(), 1);
    EXPECT_EQ(dailyLog().count(":ENCERRAMENTO DO PROGRAMA:"), fechamentos) << "no closing steps";
}

// User 7 logs in with the right password. His name must reach the operator's panel, the seller and
// the log, and his code must be on the shift that is opened.
TEST_P(SalesWindow, LoginAtStart)
{
    // The basic data goes in before PEDIR_SENHA is turned on. With users already in the table, a
    // later preparation keeps that setting, while on an empty one it is stored as off.
    PrepararDadosPrimeiraExecucao();
    dm().dbdados.Exec("insert into usuarios (codigo,nome,usuario,senha) values(7,'JOAO','JOAO',?)", {HashSenha("123")});
    dm().dbdados.Exec("insert into acesso (codigo_usuario,codigo_acesso) values(7,1)");
    setSistema("PEDIR_SENHA", true);
    setSistema("ibpt_vigencia", Clock::today().addDays(10));
    answers_.usuario = "JOAO";
    answers_.senha = "123";
    const QStringList seen = activate();
    EXPECT_EQ(seen.value(0), QString::fromUtf8("Segurança"));
    EXPECT_FALSE(form_->encerrado());
    EXPECT_EQ(form_->usuario_logado_nome->text(), "Operador: JOAO");
    EXPECT_EQ(form_->lbvendedor->text(), "Vendedor : 7 JOAO");
    EXPECT_EQ(form_->Terminal_Codigo_vendedor, 7);
    EXPECT_EQ(dm().dbdados.SelectValue("select codigo_func from pdv").toInt(), 7);
    EXPECT_TRUE(dailyLog().contains(":ENTRA NO SISTEMA:JOAO"));
}

// One wrong password is enough to end the program. The tax table was not given a validity here,
// yet its question does not appear among the messages, so the login comes first and a refusal
// stops everything after it.
TEST_P(SalesWindow, ARefusedLoginEndsTheProgram)
{
    PrepararDadosPrimeiraExecucao();
    dm().dbdados.Exec("insert into usuarios (codigo,nome,usuario,senha) values(7,'JOAO','JOAO',?)", {HashSenha("123")});
    dm().dbdados.Exec("insert into acesso (codigo_usuario,codigo_acesso) values(7,1)");
    setSistema("PEDIR_SENHA", true);
    answers_.usuario = "JOAO";
    // The quotes would change the meaning of a query built by joining strings; here the text has
    // to be treated as a password that does not match.
    answers_.senha = "' or '1'='1";
    const QStringList seen = activate();
    EXPECT_EQ(seen, (QStringList{QString::fromUtf8("Segurança"),
                                 QString::fromUtf8("Usuário não autorizado a efetuar a operação !")}));
    EXPECT_TRUE(form_->encerrado());
    EXPECT_TRUE(programExitRequested());
    EXPECT_EQ(count("select count(*) from pdv"), 0) << "no shift for nobody";
}

// The test holds the instance lock itself, as a running program would. The activation must stop
// with one message, without asking for anything else and with entrou still false.
TEST_P(SalesWindow, ASecondInstanceIsRefused)
{
    QLockFile outra(Tfrmprinc::ArquivoInstancia());
    // A timeout of 0 means not waiting: if the lock is taken, the test stops here instead of
    // blaming the window.
    ASSERT_TRUE(outra.tryLock(0));
    setPath("BACKUP_Automatico", true);
    const QStringList seen = activate();
    EXPECT_EQ(seen, QStringList{QString::fromUtf8(
                        "O aplicativo já está aberto. Não é possível abrir uma segunda instância do mesmo !")});
    EXPECT_TRUE(form_->encerrado());
    EXPECT_TRUE(programExitRequested());
    EXPECT_FALSE(form_->entrou);
    EXPECT_TRUE(dailyLog().contains(":ENCERRAMENTO DO PROGRAMA:")) << "its closing steps run";
    // The refused window goes through its closing steps, and with BACKUP_Automatico on they
    // include the backup.
    EXPECT_EQ(backups_, 1);
}

// Two failures at the start are told apart by their messages: a server that answers but lacks the
// data folder, and a server that does not answer. This applies to Postgres, since local mode has
// no file server.
TEST_P(SalesWindow, TheFileServerMustAnswer)
{
    if (!isPostgres())
        GTEST_SKIP() << "local mode has no file server";
    // The server is running, but this folder was not created on it, unlike the one prepared in
    // SetUp.
    setPath("Caminho_Servidor_de_Arquivos", "c:\\outra\\pasta");
    EXPECT_EQ(activate(), QStringList{QString::fromUtf8("A pasta do banco de dados no servidor não existe !")});
    EXPECT_TRUE(form_->encerrado());
    EXPECT_TRUE(programExitRequested());
    EXPECT_FALSE(form_->entrou);
    EXPECT_FALSE(dailyLog().contains("ENCERRAMENTO")) << "the program ends without its closing steps";

    fileServer_.reset(); // a new start with the server down
    setFrmprinc(nullptr);
    // The refused window has already ended, so a new one stands for the next start of the program.
    form_ = std::make_unique<Tfrmprinc>();
    setFrmprinc(form_.get());
    EXPECT_EQ(activate(), QStringList{QString::fromUtf8("O servidor de arquivos não está ativo !")});
    EXPECT_TRUE(form_->encerrado());
}

TEST_P(SalesWindow, ATransactionLeftByThePendingSweepIsUndone)
{
    // The sweep is reached here with a serie in place and the automatic setting on; the recorded
    // call below confirms that it ran.
    setConfignf("serie", "ABC123");
    setPath("NFCe_Resolver_pendencias_automatico", true);
    neighbours_.pendingLeavesTransaction = true;
    const QStringList seen = activate();
    EXPECT_TRUE(neighbours_.calls.contains("ResolvePending"));
    EXPECT_EQ(seen.last(), QString::fromUtf8("Houve um problema ao processar pendências. Por favor contacte o suporte "
                                             "informando esta mensagem !"));
    // Undoing matters beyond the one row: an open transaction would take in whatever the window
    // wrote next. Client 900 must be gone with it.
    EXPECT_FALSE(dm().dbdados.InTransaction());
    EXPECT_EQ(count("select count(*) from cliente where codigo=900"), 0);
    EXPECT_EQ(sound_.played().back(), "beep");
}

TEST_P(SalesWindow, AnExpiredTaxTableIsOffered)
{
    answers_.confirm << QString::fromUtf8("Vigência IBPT expirada. Deseja atualizar agora ?!");
    // A validity that ends today already counts as expired. The question differs from the one for
    // a table that was never loaded, so the confirmed text has to be this one.
    setSistema("ibpt_vigencia", Clock::today());
    activate();
    EXPECT_TRUE(neighbours_.calls.contains("UpdateTaxTable"));
}

// Both commands are started from the program folder, which follows the @ in each recorded entry,
// with the Payer agent first and the purchase program second.
TEST_P(SalesWindow, OutsidePrograms)
{
    setSistema("ibpt_vigencia", Clock::today().addDays(10));
    setPath("COMPRA_Gerenciar_XML_automatico", true);
    // The quotes keep a program name with a space together; they are gone in the recorded entry,
    // where the argument follows the name.
    setPath("COMPRA_Comando_XML", "\"baixa xml\" --automatico");
    setConfignf("PAYER_login", "loja");
    setPath("PAYER_Comando", "payer-agent --porta 6060");
    activate();
    const QString pasta = ProgramFolder::path();
    EXPECT_EQ(launcher_.started,
              (QStringList{"payer-agent --porta 6060 @" + pasta, "baixa xml --automatico @" + pasta}));
    EXPECT_EQ(lerArquivo(ProgramFolder::file("confxmlc.txt")), "true");

    // Empty commands start nothing.
    launcher_.started.clear();
    setPath("COMPRA_Comando_XML", "");
    setPath("PAYER_Comando", QVariant());
    activate();
    EXPECT_TRUE(launcher_.started.isEmpty());
}

// A small local server gives the list of services. The window must take the first host of a good
// list, and return to the default host when the entry is not a plain name or the server is gone.
TEST_P(SalesWindow, TheServicesListNamesTheMakersHost)
{
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    QByteArray pedido;
    // The answers are used in order, one for each request. The second has a scheme, a port and a
    // path, so it must not be accepted as a host.
    QList<QByteArray> respostas = {"<servicos><host>ws.loja.test</host><host>outro</host></servicos>",
                                   "<servicos><host>http://desvio.test:80/x</host></servicos>"};
    QObject::connect(&servidor, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = servidor.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, [s, &pedido, &respostas] {
            pedido += s->readAll();
            // A request may come in pieces, so nothing is answered until the blank line that ends
            // the HTTP headers has been read.
            if (!pedido.contains("\r\n\r\n"))
                return;
            const QByteArray corpo = respostas.isEmpty() ? QByteArray() : respostas.takeFirst();
            s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(corpo.size())
                     + "\r\nConnection: close\r\n\r\n" + corpo);
            s->disconnectFromHost();
        });
    });
    setPath("SERVICOS_Lista_URL", QString("http://127.0.0.1:%1/servicos.xml").arg(servidor.serverPort()));
    activate();
    // The list is fetched while the event loop runs, so the result is awaited instead of being
    // checked right after the activation.
    ASSERT_TRUE(QTest::qWaitFor([] { return host_qvd_ws() == "ws.loja.test"; }, 30000));
    EXPECT_TRUE(pedido.startsWith("GET /servicos.xml "));
    EXPECT_EQ(form_->host_qvd_ws, "ws.loja.test");

    // A host that is not a bare name, or nobody answers: the fallback, silently.
    DialogResponderScope dialogs;
    // Called directly so that the scope above sees the dialogs of both attempts; the last check
    // needs it to have seen none. It also shows that the list is fetched on later activations, not
    // just the first.
    form_->FormActivate();
    ASSERT_TRUE(QTest::qWaitFor([] { return host_qvd_ws() == Tfrmprinc::kHostServicosPadrao; }, 30000));
    // The host is already the default after the bad answer. Setting the other name again is what
    // makes the next return to the default visible.
    DefineHost_qvd_ws("ws.loja.test");
    servidor.close();
    form_->FormActivate();
    ASSERT_TRUE(QTest::qWaitFor([] { return host_qvd_ws() == Tfrmprinc::kHostServicosPadrao; }, 30000));
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_P(SalesWindow, ClosingWritesTheLogTheBackupAndTheLayouts)
{
    // The layout is written before the activation, because that is when the grid picks it up: the
    // description in first place, 333 wide.
    GridLayoutFile::write(ProgramFolder::file("prodnfcepdv.cnf"), {{"descricao", 333, 0}});
    activate();
    // Looks the column up by its key, since its index in the model need not be its place on the
    // screen, which is checked separately as visualIndex.
    const int coluna = [&] {
        for (int i = 0; i < form_->dbgridprod->model()->columnCount(); ++i)
            if (GridLayoutFile::columnKey(*form_->dbgridprod, i) == "descricao")
                return i;
        return -1;
    }();
    ASSERT_GE(coluna, 0);
    EXPECT_EQ(form_->dbgridprod->horizontalHeader()->sectionSize(coluna), 333);
    EXPECT_EQ(form_->dbgridprod->horizontalHeader()->visualIndex(coluna), 0);
    // The width is changed from 333 to 250 so that the file read after the closing proves it was
    // written again and not just left there.
    form_->dbgridprod->horizontalHeader()->resizeSection(coluna, 250);

    setPath("BACKUP_Automatico", false);
    form_->close();
    EXPECT_TRUE(dailyLog().contains(":ENCERRAMENTO DO PROGRAMA:"));
    EXPECT_EQ(backups_, 0);
    const QList<GridColumnLayout> salvo = GridLayoutFile::read(ProgramFolder::file("prodnfcepdv.cnf"));
    ASSERT_FALSE(salvo.isEmpty());
    EXPECT_EQ(salvo.first().coluna, "descricao");
    EXPECT_EQ(salvo.first().largura, 250);

    // With the automatic backup on, the backup runs (once, however the window closes).
    Tfrmprinc outra;
    outra.copiaSeguranca = [this] { ++backups_; };
    setPath("BACKUP_Automatico", true);
    // FormClose is followed by close, two ways into the same closing steps; the count must still
    // be 1, and the first window added nothing because the setting was off.
    outra.FormClose();
    outra.close();
    EXPECT_EQ(backups_, 1);
}

TEST_P(SalesWindow, TimersAndTheItemsGrid)
{
    activate();
    setPath("Entrega_Mostrar_Painel", true);
    // The handler is called directly to avoid waiting 15 seconds, and the timer must be running
    // again when it returns.
    form_->timerTimer();
    EXPECT_TRUE(neighbours_.calls.contains("RefreshDeliveryPanel"));
    EXPECT_TRUE(form_->timer->isActive());
    form_->Timerbalanca->start(100);
    // The handler runs with its timer active, and StopScale must then leave that timer stopped.
    form_->TimerbalancaTimer();
    form_->StopScale();
    EXPECT_FALSE(form_->Timerbalanca->isActive());

    form_->edtref->clear();
    // Characters typed on the grid go to the item field and the result true says the key was used;
    // + is not taken, so the field ends with 7a and the cursor after it.
    EXPECT_TRUE(form_->dbgridprodKey(Qt::Key_7, "7"));
    EXPECT_TRUE(form_->dbgridprodKey(Qt::Key_A, "a"));
    EXPECT_FALSE(form_->dbgridprodKey(Qt::Key_Plus, "+"));
    EXPECT_EQ(form_->edtref->text(), "7a");
    EXPECT_EQ(form_->edtref->cursorPosition(), 2);
    // After the item's dialog the keys are the item field's again, and a
    // function key on the grid is the item field's too.
    form_->show();
    // Focus can be checked only in a window that is on the screen, hence the wait after show.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    form_->dbgridprod->setFocus();
    EXPECT_TRUE(form_->dbgridprodKey(Qt::Key_Return, "\r"));
    EXPECT_TRUE(neighbours_.calls.contains("EditSaleItem"));
    EXPECT_EQ(form_->focusWidget(), form_->edtref);
    form_->dbgridprod->setFocus();
    // F10 switches the state, so the earlier value is kept and compared; the test does not depend
    // on which one it was.
    const bool consultando = form_->Terminal_Consultar_item;
    EXPECT_TRUE(form_->dbgridprodKey(Qt::Key_F10, QString()));
    EXPECT_NE(form_->Terminal_Consultar_item, consultando);
    EXPECT_EQ(form_->focusWidget(), form_->edtref);
    form_->dbgridagendaDblClick();
    EXPECT_TRUE(neighbours_.calls.contains("ShowDeliveryControl"));
    EXPECT_TRUE(form_->timer->isActive());
}

// The items grid shows the operator's columns by their captions, in the
// order and widths the shop left them, on the first start and on the next
// (when the layout file is there), and after every reading of the lines.
TEST_P(SalesWindow, TheItemsGridKeepsTheOperatorsColumnsAcrossStartsAndReadings)
{
    const QStringList operador = {"Ítem", "Código", "Descrição", "Qtde", "UN", "Unitário R$", "Desc. %", "Total R$"};
    // Lists the captions as they appear from left to right, turning each visual position into its
    // column in the model. Without a model the list is empty.
    auto cabecalhos = [this] {
        QStringList out;
        const QHeaderView* h = form_->dbgridprod->horizontalHeader();
        for (int v = 0; form_->dbgridprod->model() && v < h->count(); ++v)
            out << form_->dbgridprod->model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
        return out;
    };
    activate();
    EXPECT_EQ(cabecalhos(), operador);
    // Both numbers are positions on the screen: the column in the fourth place goes to the third.
    form_->dbgridprod->horizontalHeader()->moveSection(3, 2); // the operator puts "Qtde" before "Descrição"
    form_->FormClose(); // the layout file is written
    // The next start reads the table into fields of its own: shown, by
    // their names.
    for (const QString& nome : tblvenda().FieldNames()) {
        // Showing every field under its raw name undoes what the first window set up. If the next
        // window did not apply the operator's columns again, the comparison would show extra
        // columns and wrong captions.
        tblvenda().FieldByName(nome).Visible = true;
        tblvenda().FieldByName(nome).DisplayLabel = nome;
    }
    novaJanela();
    activate();
    QStringList trocado = operador;
    // Positions 2 and 3 are swapped to match the column the operator moved.
    trocado.swapItemsAt(2, 3);
    EXPECT_EQ(cabecalhos(), trocado);
    form_->FormActivate(); // after a dialog: the lines read again
    EXPECT_EQ(cabecalhos(), trocado);
}

// With no layout file of the shop's, the items grid on a 15" terminal's
// 1024 x 768 shows every caption whole ("Unitário R$" and "Desc. %" were cut
// when every column narrowed alike) and every column without a scroll bar.
TEST_P(SalesWindow, TheItemsCaptionsAreWholeOnATerminalsScreen)
{
    activate();
    for (const QSize tela : {QSize(1366, 768), QSize(1024, 768)}) {
        SCOPED_TRACE(tela.width());
        form_->Relayout(tela);
        const QHeaderView* h = form_->dbgridprod->horizontalHeader();
        int soma = 0;
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c))
                continue;
            const QString legenda = form_->dbgridprod->model()->headerData(c, Qt::Horizontal).toString();
            // The extra 8 pixels leave a margin around the text, so a caption that fits exactly is
            // still too tight.
            EXPECT_GE(h->sectionSize(c), h->fontMetrics().horizontalAdvance(legenda) + 8) << legenda.toStdString();
            soma += h->sectionSize(c);
        }
        const QTableView* grade = form_->dbgridprod;
        // The room for the columns is the grid without its two frame sides and without a vertical
        // scroll bar, counted even if no bar is showing, so that a long sale does not push a
        // column out.
        EXPECT_LE(soma, grade->width() - 2 * grade->frameWidth() - grade->verticalScrollBar()->sizeHint().width());
    }
}

TEST_P(SalesWindow, EveryComponentByName)
{
    // Components are looked up by object name here and in other tests, so a renamed or removed one
    // must fail. The name is printed with the failure.
    for (const char* nome : {"edtref",
                             "edtqtde",
                             "edtsubtotal",
                             "edttotal",
                             "dbgridprod",
                             "dbgridagenda",
                             "NFCe_Titulo",
                             "painel_titulo",
                             "lb_contingencias",
                             "usuario_logado_nome",
                             "painel_operador",
                             "status_cliente",
                             "painel_cliente",
                             "placa_tipo_de_venda",
                             "lbtipo_de_venda",
                             "lbdesc_tipo",
                             "lbtaxa_servicos",
                             "pncomplemento",
                             "titulo_complemento",
                             "lbcomplemento",
                             "pnrodape",
                             "aviso",
                             "lbvendedor",
                             "ScrollBox1",
                             "pncomanda",
                             "edtnro_comanda",
                             "edtmesa_comanda",
                             "edtconsumo_comanda",
                             "edtbarra_comanda",
                             "pnaviso",
                             "barra_progresso",
                             "fundo",
                             "Imagem_cesta",
                             "Imagem_item",
                             "imagem_cabecalho",
                             "status",
                             "lbqtde",
                             "lbsubtotal",
                             "lbtotal_venda",
                             "lbtotalqtde",
                             "bthelp",
                             "btgaveta",
                             "btsangria_suprimento",
                             "bttaxa",
                             "bttipovenda",
                             "bttouch",
                             "btutil",
                             "btvendedor",
                             "btcliente",
                             "btconsulta",
                             "btetiquetas",
                             "btcadastro",
                             "btcaixa",
                             "btncm",
                             "btkit",
                             "btobs",
                             "btpromocao",
                             "btmanufatura",
                             "btinventario",
                             "btinventario_aditivo",
                             "btcompra"})
        EXPECT_NE(form_->findChild<QWidget*>(nome), nullptr) << nome;
    // These three show results, so typing must not change them; edtref, checked below, is where
    // the operator types.
    for (const char* nome : {"edtqtde", "edtsubtotal", "edttotal"})
        EXPECT_TRUE(form_->findChild<QLineEdit*>(nome)->isReadOnly()) << nome;
    EXPECT_EQ(form_->findChild<QWidget*>("btgaveta")->toolTip(), "F3 -  Abrir gaveta");
    EXPECT_EQ(form_->findChild<QWidget*>("bthelp")->toolTip(),
              QString::fromUtf8("F1 - Acionar a tela de auxílio operacional"));
    EXPECT_FALSE(form_->edtref->isReadOnly());
    // Tab from the item field must lead straight to the grid.
    EXPECT_EQ(form_->edtref->nextInFocusChain(), form_->dbgridprod);
}

// F1 on a shop that has written no help yet shows the sales screen's keys
// (never an empty box); a help the shop wrote is shown as it is.
TEST_P(SalesWindow, HelpShowsTheKeysUntilTheShopWritesItsOwn)
{
    QFile::remove(Tfrmajuda::arquivo());
    QString mostrado;
    {
        DialogResponderScope dialogs([&](DialogRequest& r) {
            // The text is copied while the dialog is open, because the click returns only after it
            // has closed.
            if (auto* a = qobject_cast<Tfrmajuda*>(r.dialog.data()))
                mostrado = a->obs->toPlainText();
        });
        form_->findChild<QAbstractButton*>("bthelp")->click();
    }
    EXPECT_TRUE(mostrado.startsWith(QString::fromUtf8("TECLAS E BOTÕES DA TELA DE VENDA")));
    EXPECT_TRUE(mostrado.contains(QString::fromUtf8("F1 - Acionar a tela de auxílio operacional")));
    EXPECT_TRUE(mostrado.contains(QStringLiteral("F3 -  Abrir gaveta")));
    // Once the file exists its text replaces the list of keys entirely, as the equality at the end
    // requires.
    QFile f(Tfrmajuda::arquivo());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("LIGAR PARA O GERENTE");
    f.close();
    DialogResponderScope dialogs([&](DialogRequest& r) {
        if (auto* a = qobject_cast<Tfrmajuda*>(r.dialog.data()))
            mostrado = a->obs->toPlainText();
    });
    form_->findChild<QAbstractButton*>("bthelp")->click();
    EXPECT_EQ(mostrado, QStringLiteral("LIGAR PARA O GERENTE"));
}

// The tests written below this line are included too: GoogleTest combines the suite's tests with
// its parameters when the program starts.
QV_INSTANTIATE_BOTH_ENGINES(SalesWindow);

// Maximized on a 1366 x 768 screen the window gets less than the screen:
// the desktop's bar and the window's title take their share. The window
// lays itself out again for the room it gets, its bottom row in sight.
TEST_P(SalesWindow, TheWholeWindowStaysInTheRoomItGets)
{
    form_->Relayout({1366, 768});
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    // The height left is 768 - 40 - 30 = 698, with the full width of 1366.
    const QSize sala(1366, 768 - 40 - 30); // a taskbar and a title bar
    form_->resize(sala);
    // A short turn of the event loop lets the window react to its new size before the positions
    // are read.
    QTest::qWait(20);
    const QRect area(QPoint(0, 0), sala);
    int vistos = 0;
    // Direct children are enough, and their geometry is in the same coordinates as the area.
    // Hidden ones take no room, and fundo is the background behind the rest.
    for (const QWidget* w : form_->centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isHidden() || w->objectName() == "fundo")
            continue;
        ++vistos;
        EXPECT_TRUE(area.contains(w->geometry())) << w->objectName().toStdString();
    }
    // Guards against a loop that skipped nearly everything and so proved nothing.
    EXPECT_GT(vistos, 10);
    for (const char* nome : {"btfim", "btcancelavenda", "edttotal", "pnrodape"})
        EXPECT_LE(form_->findChild<QWidget*>(nome)->mapTo(form_.get(), QPoint(0, 0)).y()
                      + form_->findChild<QWidget*>(nome)->height(),
                  sala.height())
            << nome;
}

// Shown maximized, as the program shows it, the window paints the parts
// that its first activation leaves as they are (the buttons and the fixed
// captions) once: the background and the button bar follow the window's
// size before its first painting, where the activation's sizing them
// afterwards painted the whole window again.
TEST_P(SalesWindow, TheFirstActivationPaintsTheStillPartsOnce)
{
    struct Pinturas : QObject {
        std::map<QObject*, int> vezes;
        // Counts the paint events of each watched widget and returns false, so that the widget
        // still gets the event and paints as usual.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++vezes[watched];
            return false;
        }
    } pinturas;
    QList<QWidget*> paradas;
    for (QToolButton* b : form_->findChildren<QToolButton*>())
        paradas << b;
    paradas << form_->lbdesc_tipo << form_->lbsubtotal << form_->lbtotal_venda;
    // The counting starts before the window is shown; later, the first painting would be missed.
    for (QWidget* w : paradas)
        w->installEventFilter(&pinturas);
    DialogResponderScope dialogs(answers_.responder());
    bool ativada = false;
    QObject::connect(form_.get(), &Tfrmprinc::ativacaoConcluida, [&ativada] { ativada = true; });
    form_->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&ativada] { return ativada; }, 10000));
    // Runs what is still queued after the activation, so that a second painting caused by it is
    // counted too.
    QCoreApplication::processEvents();
    int vistas = 0;
    for (QWidget* w : paradas) {
        if (w->visibleRegion().isEmpty())
            continue; // a button the bar scrolls out of sight is not painted
        ++vistas;
        // Exactly one is required: 2 means the activation repainted the widget, and 0 that a
        // visible widget was not painted.
        EXPECT_EQ(pinturas.vezes[w], 1) << w->objectName().toStdString();
    }
    EXPECT_GT(vistas, 20);
    form_->hide();
}

// Not a check: with QV_SCREENSHOTS naming a folder (and a real display, as
// under xvfb-run), saves the login dialog and the sales window after login
// as an operator sees them: `login.png` and `vendas.png`, and the window on
// a 1024 x 768 screen, `vendas_1024x768.png`.
TEST_P(SalesWindow, Screenshots)
{
    const QString pasta = qEnvironmentVariable("QV_SCREENSHOTS");
    // One engine is enough, as the pictures go to fixed names and a second run would write over
    // them.
    if (pasta.isEmpty() || GetParam() != SqlEngine::SQLite)
        GTEST_SKIP() << "QV_SCREENSHOTS not set";
    PrepararDadosPrimeiraExecucao();
    dm().dbdados.Exec("insert into usuarios (codigo,nome,usuario,senha) values(7,'JOAO DA SILVA','JOAO',?)",
                      {HashSenha("123")});
    dm().dbdados.Exec("insert into acesso (codigo_usuario,codigo_acesso) values(7,1)");
    setSistema("PEDIR_SENHA", true);
    setSistema("ibpt_vigencia", Clock::today().addDays(90));
    setConfignf("operacao", 1);
    form_->Relayout({1366, 768});
    form_->move(0, 0);
    {
        DialogResponderScope dialogs([&](DialogRequest& r) {
            auto* senha = qobject_cast<Tfrmsenha*>(r.dialog.data());
            // Any other dialog is dismissed with ESC and gets no picture.
            if (!senha) {
                QTest::keyClick(r.dialog, Qt::Key_Escape);
                return;
            }
            senha->edtuser->setText("JOAO");
            senha->edtsenha->setText("123");
            senha->edtsenha->setFocus();
            // Gives the dialog time to paint the filled fields. Return comes after the picture
            // because it closes the dialog.
            QTest::qWait(200);
            senha->grab().save(pasta + "/login.png");
            QTest::keyClick(senha->edtsenha, Qt::Key_Return);
        });
        // Activated before it is shown, so the login is over when the window appears and is
        // photographed.
        form_->FormActivate();
        form_->show();
        QTest::qWait(500);
        form_->edtref->setFocus();
        QTest::qWait(200);
        EXPECT_TRUE(form_->grab().save(pasta + "/vendas.png"));
        // The same window on a 15" terminal's 1024 x 768 screen.
        form_->resize(1024, 768);
        // The window lays itself out again after the change of size, so the second picture waits
        // for that.
        QTest::qWait(300);
        EXPECT_TRUE(form_->grab().save(pasta + "/vendas_1024x768.png"));
    }
}
