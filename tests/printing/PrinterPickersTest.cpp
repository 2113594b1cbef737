// The printer pickers driven offscreen, their settings launchers, and the
// receipt printer on the private CUPS scheduler.
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/Database.h"
#include "core/LookupScreens.h"
#include "core/ReceiptPrinterHooks.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/SelectionDialogs.h"
#include "pos/ServicosImpressao.h"
#include "pos/TerminalState.h"
#include "printing/TerminalImpressao.h"
#include "printing/ui/PrinterPickerForms.h"
#include "printing/ui/PrinterPickers.h"
#include "printing/ui/PrintingServices.h"
#include "tests/printing/PrintingFixture.h"
#include "tests/support/CupsTestServer.h"
#include "tests/support/Fotografia.h"
#include "printing/DocumentosVenda.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Opens the real picker dialogs and operates them through DialogResponderScope, whose callback
// gets each dialog while the call under test waits for it. A scope must therefore exist before the
// call that opens a dialog. Results are checked twice where it matters: in the returned value and
// in the stored settings. Production printers are listed in dbdados, while their local mapping and
// the command sets are in dblocal.
class PrinterPickers : public ::testing::Test, protected qvtest::PrintingDatabases {
protected:
    void SetUp() override
    {
        dbs_ = std::make_unique<qvtest::TestDatabases>(SqlEngine::SQLite);
        qvtest::CreateProgramSchema(dbs_->dm());
        abrir(dbs_);
        // A fixed list, so that the picker's rows don't depend on the printers of the machine
        // running the test.
        setImpressorasInstaladas([] { return std::vector<QString>{"recibos", "cozinha", "etiquetas"}; });
        // The two command sets have codes 3 and 5 but appear as rows 0 and 1, which lets a test
        // tell a stored code from a row number.
        dm().dblocal.Exec("insert into iescpos (codigo, descricao, gaveta, guilhotina, barras) values "
                          "(3, 'ELGIN I9', '27#112#0', '29#86#0', '29#107#67#13')");
        dm().dblocal.Exec("insert into iescpos (codigo, descricao, gaveta, guilhotina, barras) values "
                          "(5, 'TANCA TP-650', '27#112#1', '27#105', '')");
        dm().dbdados.Exec("insert into impressoras (codigo, descricao) values (1, 'COZINHA')");
        dm().dbdados.Exec("insert into impressoras (codigo, descricao) values (2, 'BAR')");
        // Type 7 with command set 3 is the starting point the launcher tests compare against.
        dm().dblocal.Exec("insert into impressoes (codigo, descricao, nome_da_impressora_local, tiipo_de_impressora, "
                          "modelo_custom) values (1, 'COZINHA', 'cozinha', 7, 3)");
    }
    void TearDown() override
    {
        setImpressorasInstaladas({});
        // The databases were handed to abrir, so they are closed there before they are destroyed.
        fechar();
        dbs_.reset();
    }
    // Reads the mapping of production printer 1 from the database each time, so it shows what a
    // launcher really stored.
    QVariant impressao(const char* coluna)
    {
        return dm().dblocal.SelectValue(QStringLiteral("select %1 from impressoes where codigo=1").arg(coluna));
    }
    std::unique_ptr<qvtest::TestDatabases> dbs_;
};

TEST_F(PrinterPickers, InstalledPrinterChosenOrCancelled)
{
    // The expected result and the preselected row are separate, since ESC gives an empty name
    // although a printer was selected. A name that is no longer installed selects nothing, and
    // ENTER then returns an empty name too.
    const struct {
        const char* nome;
        QString atual;
        Qt::Key tecla;
        QString esperado;
        QString preselecionada;
    } casos[] = {
        {"ENTER keeps the current printer", "cozinha", Qt::Key_Return, "cozinha", "cozinha"},
        {"ESC gives an empty name", "cozinha", Qt::Key_Escape, "", "cozinha"},
        {"an uninstalled printer is not preselected", "sumiu", Qt::Key_Return, "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QString preselecionada;
        // Runs while the picker is open. The key press closes the picker, so everything to be read
        // from it has to come first.
        DialogResponderScope scope([&](DialogRequest& r) {
            auto* f = qobject_cast<Tfrmbuscaimpressoras*>(r.dialog);
            ASSERT_TRUE(f);
            EXPECT_EQ(f->windowTitle(), "Impressoras");
            EXPECT_EQ(f->portas->count(), 3);
            // A list can have a current item that isn't selected, so both are checked.
            if (f->portas->currentItem() && f->portas->currentItem()->isSelected())
                preselecionada = f->portas->currentItem()->text();
            QTest::keyClick(f->portas, c.tecla);
        });
        EXPECT_EQ(BuscarImpressora(c.atual), c.esperado);
        EXPECT_EQ(preselecionada, c.preselecionada);
        EXPECT_EQ(scope.names(), QStringList{"Tfrmbuscaimpressoras"});
    }
    // A double click also accepts: index 2 is the third printer, etiquetas, although none was
    // current.
    DialogResponderScope escolhe([&](DialogRequest& r) {
        auto* f = qobject_cast<Tfrmbuscaimpressoras*>(r.dialog);
        emit f->portas->itemDoubleClicked(f->portas->item(2));
    });
    EXPECT_EQ(BuscarImpressora(""), "etiquetas");
}

TEST_F(PrinterPickers, ModelIndexAndWhatTheF3LauncherStores)
{
    // Makes a responder that picks a row and presses a key; a negative row would leave the
    // picker's own selection.
    const auto escolher = [](int linha, Qt::Key tecla) {
        return [=](DialogRequest& r) {
            auto* f = qobject_cast<Tfrmbuscamodelos*>(r.dialog);
            ASSERT_TRUE(f);
            EXPECT_EQ(f->impressoras->count(), 11);
            EXPECT_EQ(f->impressoras->item(7)->text(), "Custom Pos");
            if (linha >= 0)
                f->impressoras->setCurrentRow(linha);
            QTest::keyClick(f->impressoras, tecla);
        };
    };
    {
        // One scope serves both calls. After ESC neither may deliver a model, and the stored type
        // stays 7.
        DialogResponderScope scope(escolher(5, Qt::Key_Escape));
        EXPECT_EQ(BuscarModeloImpressora(), std::nullopt);
        EXPECT_FALSE(EscolherModeloImpressao(1));
    }
    EXPECT_EQ(impressao("tiipo_de_impressora").toInt(), 7);
    {
        // Row 7 is Custom Pos, the type already stored, so choosing it again must not clear
        // command set 3.
        DialogResponderScope scope(escolher(7, Qt::Key_Return));
        EXPECT_TRUE(EscolherModeloImpressao(1));
    }
    EXPECT_EQ(impressao("modelo_custom").toInt(), 3); // Custom Pos keeps its command set
    {
        DialogResponderScope scope(escolher(4, Qt::Key_Return));
        // BuscarModeloImpressora just returns the row, while the launcher below also stores it.
        EXPECT_EQ(BuscarModeloImpressora(), 4);
        EXPECT_TRUE(EscolherModeloImpressao(1));
    }
    EXPECT_EQ(impressao("tiipo_de_impressora").toInt(), 4);
    // Type 4 doesn't use a command set, so the launcher clears the old one together with the
    // change of type.
    EXPECT_TRUE(impressao("modelo_custom").isNull());
}

TEST_F(PrinterPickers, CustomCommandSetsForTheWorkstationAndAProductionPrinter)
{
    // Makes a responder that selects a row and then either confirms with the OK button or leaves
    // with ESC.
    const auto escolher = [](int linha, bool ok) {
        return [=](DialogRequest& r) {
            auto* f = qobject_cast<Tfrmmodelos*>(r.dialog);
            ASSERT_TRUE(f);
            EXPECT_EQ(f->windowTitle(), "Seleção de modelos de impressoras");
            EXPECT_EQ(f->grade->objectName(), "dbgridmodelos");
            EXPECT_EQ(f->grade->rowCount(), 2);
            EXPECT_EQ(f->grade->item(1, 0)->text(), "TANCA TP-650");
            EXPECT_EQ(f->grade->horizontalHeaderItem(3)->text(), "Cod. Barras");
            f->grade->selectRow(linha);
            if (ok)
                QTest::mouseClick(f->btok, Qt::LeftButton);
            else
                QTest::keyClick(f->grade, Qt::Key_Escape);
        };
    };
    {
        DialogResponderScope scope(escolher(1, false));
        EXPECT_FALSE(EscolherPadraoCustomEscPos());
    }
    // After ESC the workstation's default is still 0, meaning that nothing was stored.
    EXPECT_EQ(PathSettings(dm().dblocal).get(PathField::nfce_impressora_padrao), 0);
    {
        DialogResponderScope scope(escolher(1, true));
        EXPECT_TRUE(EscolherPadraoCustomEscPos());
        EXPECT_TRUE(EscolherModeloCustomPos(1));
    }
    // Both launchers store 5, the code of the command set in row 1, and not the row number.
    EXPECT_EQ(PathSettings(dm().dblocal).get(PathField::nfce_impressora_padrao), 5);
    EXPECT_EQ(impressao("modelo_custom").toInt(), 5);

    // Only the Custom Pos type accepts a command set, so with type 4 the launcher has to refuse.
    dm().dblocal.Exec("update impressoes set tiipo_de_impressora=4 where codigo=1");
    DialogResponderScope recusa([](DialogRequest& r) {
        if (r.dialog)
            QTest::keyClick(r.dialog, Qt::Key_Return);
    });
    EXPECT_FALSE(EscolherModeloCustomPos(1));
    // One dialog in total: the alert came up instead of the picker, and the command set stays as
    // it was.
    ASSERT_EQ(recusa.seen().size(), 1u);
    EXPECT_EQ(recusa.seen()[0].name, "Tfrmalerta");
    EXPECT_TRUE(recusa.seen()[0].texts.contains("O modelo de impressora não pode ser customizada !"));
    EXPECT_EQ(impressao("modelo_custom").toInt(), 5);
}

TEST_F(PrinterPickers, ProductionPrinterChosenOrCancelled)
{
    DialogResponderScope enter([](DialogRequest& r) {
        auto* f = qobject_cast<Tfrmimpressoras*>(r.dialog);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->grade->objectName(), "dbgridimpressoras");
        EXPECT_EQ(f->grade->item(0, 1)->text(), "COZINHA");
        // Row 1 is BAR with code 2, so code and row number differ here as well.
        f->grade->selectRow(1);
        QTest::keyClick(f->grade, Qt::Key_Return);
    });
    const auto escolhida = SelecionaImpressoraProducao();
    ASSERT_TRUE(escolhida);
    EXPECT_EQ(escolhida->codigo, 2);
    EXPECT_EQ(escolhida->descricao, "BAR");
    // This newer scope answers in place of the one above, which is still alive and would choose a
    // printer.
    DialogResponderScope esc([](DialogRequest& r) { QTest::keyClick(r.dialog, Qt::Key_Escape); });
    EXPECT_EQ(SelecionaImpressoraProducao().has_value(), false);
}

TEST_F(PrinterPickers, ServicesInstalledForTheSalesScreenAndTheFiscalPrinting)
{
    // Connects the receipt hooks, the lookup screens, the sales screen services and the terminal
    // source to the real printing. Everything below depends on this call.
    InstalarImpressao();
    ReceiptPrinterHooks::AbrirGavetaDinheiro();
    // The ESC/POS drawer pulse. The cut below is the full cut command, GS V 0.
    EXPECT_EQ(ultimo(), QByteArray::fromHex("1b700019fa"));
    ReceiptPrinterHooks::CortarPapelImpressora();
    EXPECT_EQ(ultimo(), QByteArray::fromHex("1d5600"));
    LookupScreens::printLines({"GUIA"}, "cozinha", "5");
    EXPECT_EQ(trabalhos().back().impressora, "cozinha");
    {
        // The copy questions and the guides' notice are the program's alerts.
        dm().dbdados.Exec("insert into pre (numero, id1, codigo, produtos, liquido, tipo_movimento) values "
                          "(5, '5700000000052', 1, 0, 0, 0)");
        // The first alert gets ENTER and later ones ESC: yes to the quote, no to the second copy,
        // and the notice is just closed.
        int respostas = 0;
        DialogResponderScope alertas([&](DialogRequest& r) {
            if (r.dialog)
                QTest::keyClick(r.dialog, respostas++ == 0 ? Qt::Key_Return : Qt::Key_Escape);
        });
        const size_t antes = trabalhos().size();
        ImprimirOrcamento(5);
        EXPECT_EQ(trabalhos().size(), antes + 1);
        LookupScreens::notice("Guias de produção não impressas em: bar");
        // Two copy questions and one notice.
        ASSERT_EQ(alertas.seen().size(), 3u);
        EXPECT_EQ(alertas.names(), (QStringList{"Tfrmalerta", "Tfrmalerta", "Tfrmalerta"}));
        EXPECT_TRUE(alertas.seen()[1].texts.contains("Imprimir a 2ª via do orçamento ?!"));
        EXPECT_TRUE(alertas.seen()[2].texts.contains("Guias de produção não impressas em: bar"));
    }
    // Empty printer and model names fall back to the workstation's own settings.
    servicosImpressao().ImprimirLinhas({"A"}, "", "");
    EXPECT_EQ(ultimo(), QByteArray("A\r\n"));
    EXPECT_EQ(servicosImpressao().LarguraImpressora("", ""), 48);
    EXPECT_EQ(servicosImpressao().TagGuilhotina("", ""), "</corte_total>");
    EXPECT_TRUE(servicosImpressao().ImprimirGuiaProducaoVenda("999").isEmpty()); // no such sale
    const size_t jobs = trabalhos().size();
    servicosImpressao().ImprimirCarne(999); // no such sale: nothing
    EXPECT_EQ(trabalhos().size(), jobs);
    // Does nothing itself, but records the message box so that its name and text can be checked.
    DialogResponderScope caixa([](DialogRequest&) {});
    EXPECT_FALSE(ReceiptPrinterHooks::ImprimirArquivoRaw(ArquivoCupom(), "sumiu"));
    ASSERT_EQ(caixa.seen().size(), 1u);
    EXPECT_EQ(caixa.seen()[0].name, "MessageBox");
    EXPECT_EQ(caixa.seen()[0].texts, QStringList{"Impressora não encontrada"});

    // the documents' economy mode and operator come from the sales screen's terminal
    EXPECT_FALSE(TerminalImpressao::atual().Terminal_Impressora_economico);
    TerminalState estado;
    estado.Terminal_Impressora_economico = true;
    estado.login.Usuario_principal_codigo = 9;
    estado.login.Usuario_principal_Nome = "BIA";
    // Takes a pointer to a local variable, so it has to be reset before estado goes out of scope.
    // The values are copied into e in between and can be checked afterwards.
    SetTerminalState(&estado);
    const EstadoTerminalImpressao e = TerminalImpressao::atual();
    SetTerminalState(nullptr);
    EXPECT_TRUE(e.Terminal_Impressora_economico);
    EXPECT_EQ(e.operador_codigo, 9);
    EXPECT_EQ(e.operador_nome, "BIA");
    // Removes the source that InstalarImpressao put in, so it doesn't outlive this test.
    TerminalImpressao::InstalarFonte({});
}

// The only scheduler of this program: CUPS reads its address once.
TEST_F(PrinterPickers, PrivateCupsQueues)
{
    qvtest::CupsTestServer cups;
    QV_REQUIRE_CUPS(cups);
    ASSERT_TRUE(cups.addPrinter("caixa-1")) << cups.failure().toStdString();
    ASSERT_TRUE(cups.addPrinter("etiquetas-1")) << cups.failure().toStdString();
    setImpressorasInstaladas({}); // the real list: QPrinterInfo over the scheduler
    // Real CUPS printing replaces the capture spooler while this object lives, so jobs are read
    // from the server and not from trabalhos().
    qvrawspool::SpoolerScope cupsSpooler(std::make_shared<qvrawspool::CupsRawSpooler>());
    InstalarImpressao();
    {
        QStringList lista;
        DialogResponderScope scope([&](DialogRequest& r) {
            auto* f = qobject_cast<Tfrmbuscaimpressoras*>(r.dialog);
            for (int i = 0; i < f->portas->count(); ++i)
                lista << f->portas->item(i)->text();
            QTest::keyClick(f->portas, Qt::Key_Return);
        });
        // The current queue is preselected, so ENTER alone returns it.
        EXPECT_EQ(BuscarImpressora("caixa-1"), "caixa-1");
        EXPECT_TRUE(lista.contains("caixa-1"));
        EXPECT_TRUE(lista.contains("etiquetas-1"));
    }
    path("nfce_porta_40", "caixa-1");
    path("NFCE_modelo_impressora_ESC_POS", "4");
    // Also leaves the receipt file in place, which the label call below sends again to the other
    // queue.
    EXPECT_TRUE(ImprimirTextoComCabecalho({QStringLiteral("AÇÃO é")}, false).ok());
    InstalarPortaEtiquetadora([] { return QStringLiteral("etiquetas-1"); });
    EXPECT_TRUE(ImprimirArquivoRawEtiqueta(ArquivoCupom(), true).ok());
    InstalarPortaEtiquetadora({});
    // CUPS takes jobs in the background, so the test waits for the job before it looks at the
    // bytes.
    const auto jobs = cups.waitForJobs("caixa-1", 1);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].bytes, cupom());
    EXPECT_EQ(jobs[0].title, "TA - NFC-e - Doc.");
    const auto etiquetas = cups.waitForJobs("etiquetas-1", 1);
    ASSERT_EQ(etiquetas.size(), 1u);
    EXPECT_EQ(etiquetas[0].title, "TA40-e - Documento");

    path("nfce_porta_40", "nao-existe");
    // Must exist before the next call, which opens the message box for the unknown queue.
    DialogResponderScope caixa([](DialogRequest&) {});
    EXPECT_EQ(ImprimirLinhas({"x"}).estado, qvrawspool::EstadoEnvio::ImpressoraNaoEncontrada);
    EXPECT_EQ(caixa.names(), QStringList{"MessageBox"});
    EXPECT_EQ(caixa.seen()[0].texts, QStringList{"Impressora não encontrada"});
    QFile log(DailyLog::fileFor(Clock::today()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // As raw Latin-1, the accented letter in the log is a single byte.
    EXPECT_TRUE(log.readAll().contains("Impressora n\xe3o encontrada: nao-existe"));
    // Waits for a second job that must not come. Getting one back after the time limit shows that
    // the failed print didn't end up in this queue.
    EXPECT_EQ(cups.waitForJobs("caixa-1", 2, 1000).size(), 1u);
}

TEST_F(PrinterPickers, Screenshots)
{
    // Written only when asked (taken under Xvfb).
    const bool fotografar = !qEnvironmentVariableIsEmpty("QV_SCREENSHOTS");
    Tfrmbuscaimpressoras impressoras;
    // Has to be set before the window is shown; the check at the end reads it back as the list's
    // current item.
    impressoras.porta_impressora = "cozinha";
    Tfrmbuscamodelos modelos;
    Tfrmmodelos custom;
    Tfrmimpressoras producao;
    // Points to the local dialogs above, so nothing here is owned or deleted through the table.
    const std::pair<QDialog*, const char*> telas[] = {{&impressoras, "printer-picker-installed.png"},
                                                      {&modelos, "printer-picker-models.png"},
                                                      {&custom, "printer-picker-custom-pos.png"},
                                                      {&producao, "printer-picker-production.png"}};
    modelos.impressoras->setCurrentRow(4);
    for (const auto& [tela, arquivo] : telas) {
        // Without the variable the windows are still shown and hidden, so each dialog is opened in
        // an ordinary run too.
        if (fotografar) {
            qvtest::Fotografar(*tela, arquivo);
        } else {
            tela->show();
            // Lets the event loop run for a moment, so that the window is really laid out and
            // painted before it is hidden.
            QTest::qWait(50);
            tela->hide();
        }
    }
    EXPECT_EQ(impressoras.portas->currentItem()->text(), "cozinha");
    // The two command sets from SetUp were loaded by the dialog itself, with no launcher involved.
    EXPECT_EQ(custom.grade->rowCount(), 2);
}

} // namespace
