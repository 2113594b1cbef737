// The purchase screens on both engines (client/server with the shop's file
// server on PostgreSQL), offscreen: the purchases screen posting, reversing
// and deleting with its refusals, the price panel, the posted tab's period,
// the DANFE and the XML of the archive, the guide; the installments, the
// item editor, the margins, the packaging list, the purchase search and the
// express entry; and the screenshots of each.
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/LanFiles.h"
#include "core/LanSettings.h"
#include "core/ProgramFolder.h"
#include "nfe55/ImpressaoDANFe.h"
#include "payments/udmfiscal.h"
#include "platform/report/PageModel.h"
#include "pos/ServicosImpressao.h"
#include "products/Compras.h"
#include "products/GanchosDosProdutos.h"
#include "products/ubuscacompras.h"
#include "products/ucompraex.h"
#include "products/ucompras.h"
#include "products/udupcompra.h"
#include "products/uedtitemcompra.h"
#include "products/uembalagens.h"
#include "products/umargem.h"
#include "tests/nfe55/DANFeGravador.h"
#include "tests/products/CompraFixture.h"
#include "tests/support/FakeFileServer.h"
#include "tests/support/Fotografia.h"
#include "tests/support/SampleNoteXml.h"

#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using qvtest::kFornecedor;
using qvtest::SaleCatalogue;

// One constant feeds both the fake server's local folder and the "Caminho_Servidor_de_Arquivos"
// setting, so a path the program asks for resolves to the folder SetUp created. The two uses must
// stay equal or the XML test would look in another place.
const std::string kPastaServidorCompras = "c:\\loja\\dados";
// The archive test uses this key plus ".xml" as both the Arquivo_XML column and the name of the
// file written. The two must match for the purchase to find its XML.
const QString kChave = QStringLiteral("35250311222333000181550010000012341000012345");

// Adds to the purchase engines fixture what these screens reach for outside the database: a file
// store for the XML, the fiscal data module, a DANFE that records instead of printing, and a label
// hook that only writes down its arguments.
class TelasCompras : public qvtest::ComprasEngines {
protected:
    void SetUp() override
    {
        ComprasEngines::SetUp();
        // The base fixture can end without databases. Nothing below is built then, which is why
        // TearDown checks `dmfiscal_` before it touches the module.
        if (!dbs_)
            return;
        // The PostgreSQL run goes through a file server, so it needs a host, the port the fake one
        // listens on, and the shared folder. The other run keeps its XML under the local data
        // folder and needs only that directory.
        if (GetParam() == SqlEngine::PostgreSQL) {
            servidor_ = std::make_unique<qvtest::FakeFileServer>(databases().folder() / "servidor");
            std::filesystem::create_directories(servidor_->local(kPastaServidorCompras, "xml"));
            setPath("hostserver", "127.0.0.1");
            setPath("LAN_Porta_Servidor_Arquivos", servidor_->port());
            setPath("Caminho_Servidor_de_Arquivos", QString::fromStdString(kPastaServidorCompras));
        } else {
            QDir().mkpath(PastaDados() + QStringLiteral("/xml/compras"));
        }
        dmfiscal_ = std::make_unique<Tdmfiscal>();
        // The module must be registered before the lines below, because `dmfiscal()` is how they
        // reach it.
        SetDmfiscal(dmfiscal_.get());
        danfe_ = std::make_unique<qvtest::DANFeGravador>();
        dmfiscal().nfe().SetDANFE(danfe_.get());
        // The DANFE the program's start installs (the NF-e screens' room).
        InstalarImpressaoDANFeCompra([] { ImprimirDANFENFe(false); });
        // Records each label request as product/origin/quantity, so one label of product 1 with
        // origin 0 reads "1/0/1". The lambda holds `this`, so TearDown has to clear the hook
        // before the fixture goes away.
        servicosImpressao().Etiquetadora = [this](int produto, int origem, int qtde) {
            etiquetas << QStringLiteral("%1/%2/%3").arg(produto).arg(origem).arg(qtde);
        };
    }
    // Undoes SetUp from the outside in: first the global hooks, then the pointers handed to the
    // fiscal module, then the objects themselves. Freeing the objects first would leave the hooks
    // and the module pointing at destroyed memory.
    void TearDown() override
    {
        servicosImpressao().Etiquetadora = nullptr;
        InstalarImpressaoDANFeCompra(nullptr);
        if (dmfiscal_) {
            // The module was given a raw pointer to the recorder that `danfe_` owns, so it is
            // detached before `danfe_.reset()`.
            dmfiscal().nfe().SetDANFE(nullptr);
            SetDmfiscal(nullptr);
        }
        danfe_.reset();
        dmfiscal_.reset();
        servidor_.reset();
        ComprasEngines::TearDown();
    }
    // Leaves `tblcompra` on the purchase `numero` of the list it shows.
    static void naCompra(int numero) { ASSERT_TRUE(tblcompra().Locate(QStringLiteral("numero"), numero)); }
    // Finds a cell by its column heading, so the tests do not depend on column order. With no
    // current cell the row is -1 and becomes 0, the first row. A heading that does not exist gives
    // an invalid index.
    static QModelIndex celula(QTableView* g, const QString& titulo)
    {
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (g->model()->headerData(c, Qt::Horizontal).toString() == titulo)
                return g->model()->index(qMax(0, g->currentIndex().row()), c);
        return {};
    }
    std::unique_ptr<qvtest::FakeFileServer> servidor_;
    std::unique_ptr<Tdmfiscal> dmfiscal_;
    std::unique_ptr<qvtest::DANFeGravador> danfe_;
    // Filled by the label hook in the order the requests arrive, and compared as a whole list, so
    // an extra label fails the test too.
    QStringList etiquetas;
};

TEST_P(TelasCompras, TheOpenTabPostsAndRefusesAPurchaseWithAnItemWithoutProduct)
{
    // Purchase 1 can be posted. Purchase 2 mixes a good item with one whose product code is 0, and
    // purchase 3 is already posted ("B"), so the open tab must list two of the three.
    compra(1);
    item(1, 1, SaleCatalogue::kArroz, 10, 6, 12);
    compra(2);
    item(2, 2, SaleCatalogue::kArroz, 1, 6, 12);
    item(2, 3, 0, 1, 1, 2);
    compra(3, "B");
    Tfrmcompras f;
    f.MostrarEdicao();
    ASSERT_EQ(tblcompra().RecordCount(), 2);
    EXPECT_EQ(tblcompra().FieldByName("numero").AsInteger(), 2); // the last one
    // Not an express purchase: navy on sky blue; the item without product in red.
    const QModelIndex linha = f.dbgridcompras->model()->index(0, 0);
    EXPECT_EQ(linha.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::darkBlue));
    // The item table follows the selected purchase: these are the two items of purchase 2, not the
    // single item of purchase 1.
    ASSERT_EQ(tblcompra1().RecordCount(), 2);
    const QModelIndex semProduto = f.dbgridprodcompras->model()->index(1, 0);
    EXPECT_EQ(semProduto.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_TRUE(semProduto.data(Qt::FontRole).value<QFont>().bold());

    const QString pergunta = QString::fromUtf8("A compra selecionada será lançada no sistema ?!");
    {
        DialogResponderScope dialogs(respostas({pergunta}));
        QTest::keyClick(f.dbgridcompras, Qt::Key_F6);
        // The refusal comes after the confirmation, so both texts are expected, in that order.
        EXPECT_EQ(alertas(dialogs), (QStringList{pergunta, QString::fromUtf8("Falta definir ítes da compra para o "
                                                                             "cadastro de produtos !")}));
    }
    // One item without a product holds back the whole purchase. The status stays "A", and the
    // valid rice item of the same purchase adds nothing to the stock either.
    EXPECT_EQ(valor("select status from compra where numero=2").toString(), "A");
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "qtde"), 0);

    // The list stood on purchase 2, so the record has to be moved before the button acts on the
    // current one.
    naCompra(1);
    {
        DialogResponderScope dialogs(respostas({pergunta}));
        f.btlancarClick();
        EXPECT_EQ(alertas(dialogs), QStringList{pergunta});
    }
    EXPECT_EQ(valor("select status from compra where numero=1").toString(), "B");
    // The stock was 0 and the item has 10 units, so posting leaves 10.
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "qtde"), 10);
    EXPECT_EQ(tblcompra().RecordCount(), 1); // the posted one left the list

    // Deleted with its items.
    {
        DialogResponderScope dialogs(respostas({QString::fromUtf8("A compra selecionada será excluída ?!")}));
        // No Locate is needed here: with purchase 1 gone from the list, purchase 2 is the only
        // record left and therefore the current one.
        QTest::keyClick(f.dbgridcompras, Qt::Key_Delete);
    }
    EXPECT_EQ(valor("select count(*) from compra where numero=2").toInt(), 0);
    EXPECT_EQ(valor("select count(*) from compra1 where numero=2").toInt(), 0);
    EXPECT_TRUE(tblcompra().IsEmpty());
    {
        // The list is now empty, so the installments button has no purchase to work on and must
        // answer with a message instead of opening its screen.
        DialogResponderScope dialogs(respostas());
        f.btparcelamentoClick();
        EXPECT_EQ(alertas(dialogs),
                  QStringList{QString::fromUtf8("Não foi selecionada compra para trabalhar o parcelamento !")});
    }
}

TEST_P(TelasCompras, ThePricePanelRefusesAPriceNotAboveTheItemsCost)
{
    compra(1);
    item(1, 1, SaleCatalogue::kArroz, 10, 6, 12);
    Tfrmcompras f;
    // `isVisible()` is true only when the parent window is shown as well, so this test shows the
    // form. Tests that never show it use `isHidden()`, which looks at the widget's own state.
    f.show();
    f.MostrarEdicao();
    f.dbgridprodcompras->setFocus();
    f.dbgridprodcompras->setCurrentIndex(celula(f.dbgridprodcompras, "Venda R$"));
    // A digit typed on the price column both opens the panel and becomes its first character, so
    // the edit already holds "6".
    QTest::keyClick(f.dbgridprodcompras, Qt::Key_6);
    ASSERT_TRUE(f.pnpreco->isVisible());
    EXPECT_EQ(f.edtpreco->text(), "6");
    {
        DialogResponderScope dialogs(respostas());
        // The item costs 6, so a price of 6 is equal to the cost rather than below it, and it is
        // still refused. The panel must be left usable for the next attempt.
        QTest::keyClick(f.edtpreco, Qt::Key_Return);
        EXPECT_EQ(alertas(dialogs),
                  QStringList{QString::fromUtf8("O preço digitado está abaixo do custo. Operação não permitida !")});
    }
    // The refused price must not reach the product, which keeps its catalogue price of 10.
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "venda"), 10);
    f.edtpreco->setText("6,50");
    QTest::keyClick(f.edtpreco, Qt::Key_Return);
    // The panel writes the price to the product at once, while the purchase is still open. 6,50
    // passes because it is above the cost of 6.
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "venda"), 6.5);
    EXPECT_FALSE(f.pnpreco->isVisible());
    // Another column opens nothing.
    f.dbgridprodcompras->setCurrentIndex(celula(f.dbgridprodcompras, "Custo R$"));
    QTest::keyClick(f.dbgridprodcompras, Qt::Key_7);
    EXPECT_FALSE(f.pnpreco->isVisible());
}

TEST_P(TelasCompras, ThePackagePanelsFollowTheItem)
{
    compra(1);
    item(1, 1, SaleCatalogue::kCaixa, 1, 60, 120);
    item(1, 2, SaleCatalogue::kArroz, 1, 6, 12);
    item(1, 3, SaleCatalogue::kQueijo, 1, 8, 25);
    Tfrmcompras f;
    f.MostrarEdicao();
    // Moving the item table and refreshing the panels are separate steps here, so the lambda does
    // both. A failed Locate leaves only the lambda, not the test, but it is still reported.
    const auto no = [&f](int item) {
        ASSERT_TRUE(tblcompra1().Locate(QStringLiteral("item"), item));
        f.atualizarEmbalagens();
    };
    no(1); // a box of 12 rice
    EXPECT_FALSE(f.pnembalado->isHidden());
    // The quantity is shown with three decimals, followed by the reference of the contained
    // product.
    EXPECT_TRUE(f.lbcontido->text().startsWith("12,000 x REF1"));
    EXPECT_TRUE(f.pncontido->isHidden());
    no(2); // rice is packed in the box
    EXPECT_TRUE(f.pnembalado->isHidden());
    EXPECT_FALSE(f.pncontido->isHidden());
    // The cheese neither contains another product nor is packed in one, so both panels must go
    // away, including the one the rice item had just opened.
    no(3);
    EXPECT_TRUE(f.pnembalado->isHidden());
    EXPECT_TRUE(f.pncontido->isHidden());
    // The contained product deleted: its registration cannot be opened.
    exec("update produtos set apagado=true where codigo=?", {SaleCatalogue::kArroz});
    // Returns to the box so that the panel points at the rice, whose registration has just been
    // marked as deleted.
    no(1);
    DialogResponderScope dialogs(respostas());
    f.btalterarcontidoClick();
    EXPECT_EQ(alertas(dialogs),
              QStringList{QString::fromUtf8("Cadastro com problemas. Operação não pode ser realizada !")});
}

TEST_P(TelasCompras, ThePostedTabListsThePeriodAndReverses)
{
    // The emission dates 1850 and 2090 lie near the ends of the default period, 1800 to 2099.
    // Purchase 7 is an express one, for the refusal below; purchase 8 starts open and is turned to
    // "B" after purchase 1 is posted.
    exec("insert into compra (numero,emissao,documento,status,CODIGO_FORNECEDOR,MOVIMENTO,Compra_expressa,Arquivo_XML) "
         "values (7,'1850-01-01','77','B',15,70,true,null),(8,'2090-12-31','88','A',15,80,false,null)");
    compra(1);
    item(1, 1, SaleCatalogue::kArroz, 10, 6, 12);
    // The installment carries movement 77, the value used below to find its account in `cp` and
    // mark it as settled.
    parcela(1, "001", QDate(2025, 4, 1), 60, 77, 78);
    ASSERT_EQ(LancarCompra(1, false), ResultadoCompra::Feito);
    exec("update compra set status='B' where numero=8");

    Tfrmcompras f;
    f.pgcompras->setCurrentWidget(f.tslancadas);
    EXPECT_EQ(f.edtdti->text(), "01/01/1800");
    EXPECT_EQ(f.edtdtf->text(), "31/12/2099");
    // The result panel stays hidden until a period has been processed, so opening the tab alone
    // lists nothing to act on.
    EXPECT_TRUE(f.pnresultado->isHidden());
    f.btprocessarClick();
    // Purchases 1, 7 and 8 are all posted and inside the period.
    EXPECT_EQ(tblcompra().RecordCount(), 3);
    EXPECT_FALSE(f.pnresultado->isHidden());

    naCompra(7);
    {
        // The question is answered even for an express purchase: the refusal is decided after the
        // user confirms.
        DialogResponderScope dialogs(respostas({QString::fromUtf8("O documento selecionado será estornado ?!")}));
        QTest::keyClick(f.dbgridcomprasb, Qt::Key_F6);
        EXPECT_EQ(alertas(dialogs),
                  QStringList{QString::fromUtf8("A compra selecionada é expressa e não pode ser estornada !")});
    }
    naCompra(1);
    // Settles the account behind the installment. Reversing would have to remove an account
    // already paid, so the screen must stop with a second message after the question.
    exec("update cp set baixado=true where movimento=77");
    {
        DialogResponderScope dialogs(respostas({QString::fromUtf8("O documento selecionado será estornado ?!")}));
        f.btestornarClick();
        ASSERT_EQ(alertas(dialogs).size(), 2);
        EXPECT_TRUE(alertas(dialogs).back().startsWith("Existem parcelas desta compra quitadas."));
    }
    // With the account open again the same command must succeed, which shows that the settled
    // account alone blocked it.
    exec("update cp set baixado=false where movimento=77");
    naCompra(1);
    {
        DialogResponderScope dialogs(respostas({QString::fromUtf8("O documento selecionado será estornado ?!")}));
        f.btestornarClick();
    }
    // A complete reversal undoes each effect of the posting: the status goes back to "A", the 10
    // units leave the stock (10 - 10 = 0), the account is removed, and the posted list drops from
    // three purchases to two.
    EXPECT_EQ(valor("select status from compra where numero=1").toString(), "A");
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "qtde"), 0);
    EXPECT_EQ(valor("select count(*) from cp").toInt(), 0);
    EXPECT_EQ(tblcompra().RecordCount(), 2);
}

TEST_P(TelasCompras, TheStoredXmlIsExportedAndItsDanfePreviewed)
{
    // Purchase 1 names an XML file and purchase 2 has null, so the same buttons are tried with and
    // without an archive.
    exec("insert into compra (numero,emissao,documento,status,CODIGO_FORNECEDOR,Arquivo_XML) values "
         "(1,'2025-03-01','1234','B',15,?),(2,'2025-03-01','99','B',15,null)",
         {kChave + ".xml"});
    const QString xml = QString::fromStdString(qvtest::sampleAuthorizedNoteXml());
    // The file is stored through the program's own routine, so the same line serves the local
    // folder and the file server.
    ASSERT_TRUE(GravaTextoServidor(xml, PastaDados() + "\\xml\\compras", kChave + ".xml"));
    Tfrmcompras f;
    f.pgcompras->setCurrentWidget(f.tslancadas);
    f.btprocessarClick();

    naCompra(2);
    {
        DialogResponderScope dialogs(respostas());
        f.btexportarxmlClick();
        EXPECT_EQ(alertas(dialogs), QStringList{QString::fromUtf8("O registro não possui um XML arquivado !")});
        // Asking for the DANFE of a purchase without XML must not reach the printer. The empty
        // recorder here also makes the count of one below meaningful.
        f.btdanfeClick(true);
        EXPECT_TRUE(danfe_->impressoes.empty());
    }
    naCompra(1);
    const QString destino = QString::fromStdString(databases().folder().str()) + "/exportada.xml";
    {
        // Only the save dialog, known by its name, receives the path; other requests are left as
        // they are.
        DialogResponderScope dialogs([&destino](DialogRequest& r) {
            if (r.name == "SalvaArquivo")
                r.answer = destino;
        });
        f.btexportarxmlClick();
    }
    QFile f2(destino);
    ASSERT_TRUE(f2.open(QIODevice::ReadOnly));
    // The exported text must equal the stored one exactly, since a changed character could break
    // the signature of the note.
    EXPECT_EQ(QString::fromUtf8(f2.readAll()), xml);

    // The shortcut takes the preview choice from this setting, so it is set before the key is
    // sent.
    setPath("NFe_DANFE_Mostrar_preview", true);
    QTest::keyClick(f.dbgridcomprasb, Qt::Key_P, Qt::ControlModifier);
    // Asserted rather than expected, because the next lines index the first entry.
    ASSERT_EQ(danfe_->impressoes.size(), 1u);
    EXPECT_TRUE(danfe_->impressoes[0].preview);
    EXPECT_NE(danfe_->impressoes[0].nNF, 0);
}

TEST_P(TelasCompras, TheGuideListsTheItemsUnderTheSupplier)
{
    compra(1);
    item(1, 1, SaleCatalogue::kArroz, 10, 6, 12);
    Tfrmcompras f;
    f.MostrarEdicao();
    qvreport::PageDocument doc;
    {
        // Closes the preview so that the call can return. A plain message has no dialog object,
        // hence the null check.
        DialogResponderScope dialogs([](DialogRequest& r) {
            if (r.dialog)
                r.dialog->reject();
        });
        // The button hands back the document it built even though the preview was dismissed, so
        // the text can be checked without a printer.
        doc = f.btguiaClick();
    }
    ASSERT_FALSE(doc.pages.empty());
    // Joins the text of all pages, so the checks do not depend on where a line falls. The margin
    // found below is (12 - 6) / 6 = 100%.
    QString texto;
    for (const auto& p : doc.pages)
        for (const auto& i : p.items)
            texto += i.text() + u'\n';
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Doc. Número: 1234")));
    EXPECT_TRUE(texto.contains("Cliente: 15 - FORNECEDOR X"));
    EXPECT_TRUE(texto.contains("ARROZ D'AGUA 5KG"));
    EXPECT_TRUE(texto.contains("100,00")); // the margin
    // The rows are deleted behind the screen's back, so the list is loaded again before the button
    // can see that it is empty.
    exec("delete from compra");
    f.MostrarEdicao();
    DialogResponderScope dialogs(respostas());
    f.btguiaClick();
    EXPECT_EQ(alertas(dialogs), QStringList{QString::fromUtf8("Não existe documento para imprimir a guia !")});
}

TEST_P(TelasCompras, InstallmentsAreTypedAndRefusedWithoutValue)
{
    compra(1);
    item(1, 1, SaleCatalogue::kArroz, 10, 6, 12);
    // The installments form is not told which purchase it serves. This screen is opened first so
    // that the shared purchase table stands on purchase 1.
    Tfrmcompras c;
    c.MostrarEdicao();
    Tfrmdupcompra f;
    f.FormActivate();
    f.btnovaClick();
    EXPECT_EQ(f.edtvalor->text(), "0,00");
    EXPECT_EQ(f.edtvenc->text(), FormataDataCurta(Clock::today()));
    f.edtdup->setText("001");
    // The number and due date are filled in, so the value is what causes the refusal. Zero and a
    // negative amount are both rejected.
    for (const char* ruim : {"0,00", "-5,00"}) {
        f.edtvalor->setText(QString::fromLatin1(ruim));
        DialogResponderScope dialogs(respostas());
        EXPECT_FALSE(f.btsalvarClick());
        EXPECT_EQ(alertas(dialogs), QStringList{"Falta dados para salvar o registro !"});
    }
    f.edtvalor->setText("150,00");
    // Typed as day, month and year: the row must hold 10 April, not 4 October.
    f.edtvenc->setText("10/04/2025");
    ASSERT_TRUE(f.btsalvarClick());
    EXPECT_EQ(f.pgparcelas->currentWidget(), f.tsparcelas);
    const RowSet p = dm().dbdados.Select("select dup,venc,valor,movimento from compra2 where numero=1");
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.rows[0].value(1).toDate(), QDate(2025, 4, 10));
    EXPECT_DOUBLE_EQ(p.rows[0].value(2).toDouble(), 150);
    // Nothing typed on the screen supplied this movement number, so the form itself has to fill it
    // in when it saves.
    EXPECT_DOUBLE_EQ(p.rows[0].value(3).toDouble(), 77);
    {
        DialogResponderScope dialogs(respostas({QString::fromUtf8("O título selecionado será excluído ?!")}));
        QTest::keyClick(f.dbgridparcelas, Qt::Key_Delete);
    }
    EXPECT_EQ(valor("select count(*) from compra2").toInt(), 0);
}

TEST_P(TelasCompras, TheItemEditorConvertsTheCommercialQuantity)
{
    compra(1);
    item(1, 1, SaleCatalogue::kArroz, 2, 10, 0);
    // The note's line is 2 commercial units at 10 each, 20 in total. The editor spreads that total
    // over however many stock units the user types.
    exec("update compra1 set qCom=2,vUnCom=10,refnfe='CX-ARROZ' where item=1");
    Tfrmcompras c;
    c.MostrarEdicao();
    {
        Tfrmedtitemcompra f;
        f.FormActivate();
        EXPECT_EQ(f.edtcustofinal->text(), "10,00");
        EXPECT_EQ(f.edtrefnfe->text(), "CX-ARROZ");
        // 20 over 24 stock units is 0.8333, shown as 0,833. A margin of 50% then gives 0.8333 x
        // 1.5 = 1.25.
        f.edtqtde->setText("24");
        f.recalcularPeloPreco();
        EXPECT_EQ(f.edtcusto->text(), "0,833");
        f.edtmargem->setText("50");
        f.recalcularPelaMargem();
        EXPECT_EQ(f.edtvenda->text(), "1,250");
        // Labels at the product's own price write nothing.
        f.edtvenda->setText("10");
        f.btetiquetaClick();
        EXPECT_EQ(etiquetas, QStringList{"1/0/1"});
        EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "custo"), 5);
        // The 24 typed above is still only on the screen: asking for labels did not save the item.
        EXPECT_DOUBLE_EQ(valor("select qtde from compra1 where item=1").toDouble(), 2);
        // This price differs from the product's 10. Saving keeps it on the item only, and the
        // product's price stays at 10.
        f.edtvenda->setText("1,5");
        ASSERT_TRUE(f.btsalvarClick());
    }
    const RowSet i = dm().dbdados.Select("select qtde,custo,vl_venda from compra1 where item=1");
    EXPECT_DOUBLE_EQ(i.rows[0].value(0).toDouble(), 24);
    // The stored cost is the full quotient, not the three decimals shown: 24 x 0.833 would give
    // 19.992 instead of 20.
    EXPECT_NEAR(i.rows[0].value(1).toDouble(), 20.0 / 24, 1e-9);
    EXPECT_DOUBLE_EQ(i.rows[0].value(2).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "venda"), 10); // until posted

    // Charges of the whole item spread over the stock units.
    exec("update compra1 set vFrete=4,vIPI=2 where item=1");
    // Loads the items again so that the new editor reads the charges just written to the database.
    c.MostrarEdicao();
    Tfrmedtitemcompra g;
    g.FormActivate();
    // Freight 4 and IPI 2 bring the total from 20 to 26. That is 26 / 2 = 13 per commercial unit
    // and 26 / 24 = 1.083 per stock unit.
    EXPECT_EQ(g.edtcustofinal->text(), "13,00");
    EXPECT_EQ(g.edtcusto->text(), "1,083");

    // The screen refuses items it cannot edit.
    exec("update compra1 set qCom=0 where item=1");
    // With a commercial quantity of 0 there is no unit cost to work out, so the editor must be
    // refused before it opens.
    c.MostrarEdicao();
    DialogResponderScope dialogs(respostas());
    c.bteditarClick();
    EXPECT_EQ(alertas(dialogs),
              QStringList{QString::fromUtf8("Compra inconsistente. Operação impossível. Recarregue o XML da NFe !")});
}

TEST_P(TelasCompras, TheMarginDialogRefusesANegativeMargin)
{
    compra(1);
    // Both items start with a sale price of 0, so a price found later can only come from the
    // dialog. The first product has a catalogue price and the second has none.
    item(1, 1, SaleCatalogue::kArroz, 1, 4, 0);
    item(1, 2, SaleCatalogue::kSemPreco, 1, 4, 0);
    Tfrmmargem f(1);
    // The button ids are the values of RegraMargem, so reordering the enum also changes which
    // button each rule selects.
    f.rgforma->button(static_cast<int>(RegraMargem::CadastroSoComPreco))->click();
    // Under this rule there is no margin to type, so the edit is hidden; the fixed margin rule
    // brings it back.
    EXPECT_TRUE(f.edtmargem->isHidden());
    f.rgforma->button(static_cast<int>(RegraMargem::FixaSoSemPreco))->click();
    EXPECT_FALSE(f.edtmargem->isHidden());
    f.edtmargem->setText("-1");
    {
        DialogResponderScope dialogs(respostas());
        EXPECT_FALSE(f.btexecutarClick());
        EXPECT_EQ(alertas(dialogs), QStringList{QString::fromUtf8("Margem a ser aplicada inválida !")});
    }
    f.edtmargem->setText("25");
    // A margin of 25% on a cost of 4 gives 4 x 1.25 = 5 for the product without a price.
    EXPECT_TRUE(f.btexecutarClick());
    EXPECT_DOUBLE_EQ(valor("select vl_venda from compra1 where item=1").toDouble(), 0); // priced product left alone
    EXPECT_DOUBLE_EQ(valor("select vl_venda from compra1 where item=2").toDouble(), 5);
}

TEST_P(TelasCompras, PackagingListAndPurchaseSearch)
{
    exec("insert into produtos (codigo,ref,descricao,un,custo,venda,apagado) values "
         "(40,'FARDO','FARDO ARROZ C/6','FD',30,60,false)");
    // Makes product 40 a second package of product 1, next to the catalogue's box, hence the two
    // rows expected below.
    exec("insert into prod1 (codigo,codigo_da_composicao,qtde) values (40,1,6)");
    {
        Tfrmembalagens f;
        f.codigo_produto = "1";
        f.FormActivate();
        ASSERT_EQ(f.qrembalagens.RecordCount(), 2);
        ASSERT_TRUE(f.qrembalagens.Locate(QStringLiteral("codigo"), 40));
        // The product is deleted after the list was loaded, so its row is still selected and the
        // check has to happen when Edit is pressed.
        exec("update produtos set apagado=true where codigo=40");
        DialogResponderScope dialogs(respostas());
        EXPECT_FALSE(f.bteditarClick());
        EXPECT_EQ(alertas(dialogs), QStringList{QString::fromUtf8("Não é possível editar este cadastro !")});
    }

    exec("insert into cliente (codigo,nome,fantasia) values (16,'BETA DISTRIBUIDORA','ZETA')");
    // All three are express purchases but the third is still open, so only two may be listed.
    // Purchases 1 and 2 have different suppliers, so the letters typed below tell them apart.
    exec("insert into compra (numero,emissao,documento,status,CODIGO_FORNECEDOR,Compra_expressa) values "
         "(1,'2025-01-01','1','B',15,true),(2,'2025-01-02','2','B',16,true),(3,'2025-01-03','3','A',16,true)");
    Tfrmbuscacompras f;
    f.filtro = {QStringLiteral("compra_expressa=true"), {}};
    f.FormActivate();
    EXPECT_EQ(tblcompra().RecordCount(), 2);
    f.teclaDigitada(Qt::Key_Z, "z"); // the trade name
    EXPECT_EQ(tblcompra().FieldByName("numero").AsInteger(), 2);
    // F12 starts the search afresh. Without it the F would be added to the Z and no supplier would
    // match "ZF".
    f.teclaDigitada(Qt::Key_F12, QString());
    f.teclaDigitada(Qt::Key_F, "f");
    EXPECT_EQ(tblcompra().FieldByName("numero").AsInteger(), 1);
    {
        DialogResponderScope dialogs(respostas());
        // "FQ" matches nobody, so the message appears and the last letter is dropped: the edit
        // goes back to "F" and the search can go on.
        f.teclaDigitada(Qt::Key_Q, "q");
        EXPECT_EQ(alertas(dialogs), QStringList{QString::fromUtf8("Nome ou fantasia não encontrado !!")});
    }
    EXPECT_EQ(f.edtprocura->text(), "F");
    // Leaving the search empties the shared purchase table, so the next screen does not start on
    // its filtered rows.
    f.btvoltarClick();
    EXPECT_TRUE(tblcompra().IsEmpty());
}

TEST_P(TelasCompras, TheExpressEntryPostsItemsAsTheyAreTyped)
{
    Tfrmcompraex f;
    f.FormActivate();
    {
        DialogResponderScope dialogs(respostas());
        f.edtcodigo->setText("77");
        f.edtcodigoEnter();
        EXPECT_EQ(alertas(dialogs), QStringList{QString::fromUtf8("O cadastro solicitado não foi encontrado !")});
        // An unknown supplier code is cleared, not left in the field, so the entry that follows is
        // refused for missing data.
        EXPECT_TRUE(f.edtcodigo->text().isEmpty());
        EXPECT_FALSE(f.btlancarClick());
        EXPECT_EQ(alertas(dialogs).back(), QString::fromUtf8("Lançamento não pode ser efetivado, falta dados !"));
    }
    f.edtcodigo->setText(QString::number(kFornecedor));
    f.edtcodigoEnter();
    EXPECT_EQ(f.edtnome->text(), "FORNECEDOR X");
    // The apostrophe is deliberate input: it has to survive the search and the insert and be read
    // back unchanged below.
    f.edtdocumento->setText("NF'9");
    f.edtdocumentoEnter();
    // No purchase has this supplier and document yet, so there are no items to show. The panel
    // appears once the first item is posted.
    EXPECT_TRUE(f.pnitens->isHidden());
    f.edtproduto->setText(SaleCatalogue::barra(SaleCatalogue::kArroz));
    f.edtprodutoEnter();
    EXPECT_EQ(f.codigo_produto, "1");
    // The product costs 5 and sells at 10, a margin of 100%.
    EXPECT_EQ(f.edtmargem->text(), "100,00");
    EXPECT_FALSE(f.pncontido->isHidden()); // rice is packed in boxes
    f.edtqtde->setText("3");
    f.edtcusto->setText("6");
    // Leaving the cost recalculates the margin at the current price: (10 - 6) / 6 = 66.67%.
    f.sairCusto();
    EXPECT_EQ(f.edtmargem->text(), "66,67");
    f.edtmargem->setText("50");
    // Leaving the margin works the other way and sets the price: 6 x 1.5 = 9.
    f.sairMargem();
    EXPECT_EQ(f.edtpreco->text(), "9,00");
    ASSERT_TRUE(f.btlancarClick());
    // Posting clears the product, ready for the next item, while supplier and document stay for
    // the same purchase.
    EXPECT_TRUE(f.codigo_produto.isEmpty());
    EXPECT_FALSE(f.pnitens->isHidden());
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "qtde"), 3);
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "venda"), 9);
    EXPECT_EQ(valor("select documento from compra").toString(), "NF'9");

    // A dearer cost than the last purchase is pointed out.
    f.preencherProduto(SaleCatalogue::kArroz);
    EXPECT_EQ(f.edtultima->text(), "6,00");
    f.edtcusto->setText("7");
    {
        // A cost of 7 against the last 6 only raises a warning; the item is still posted below.
        DialogResponderScope dialogs(respostas());
        f.sairCusto();
        EXPECT_EQ(alertas(dialogs),
                  QStringList{QString::fromUtf8("O custo atual está mais alto comparado à última aquisição !")});
    }
    ASSERT_TRUE(f.btlancarClick());
    EXPECT_EQ(tblcompra1().RecordCount(), 2);
    EXPECT_EQ(f.edtcustototal->text(), "25,00"); // 3 x 6,00 and 1 x 7,00

    // Deleted: the stock goes back, cost and price stay.
    f.dbgriditens->setFocus();
    {
        DialogResponderScope dialogs(respostas({QString::fromUtf8("O ítem da compra será desfeito ?!")}));
        // The item undone is the second, of 1 unit, so the stock goes from 4 back to 3. The
        // product keeps the cost of 7 that this item had brought.
        f.btapagaritemClick();
    }
    EXPECT_EQ(tblcompra1().RecordCount(), 1);
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "qtde"), 3);
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kArroz, "custo"), 7);

    // Labels: away from the items grid the product typed is posted first,
    // then the label screen opens on it.
    f.preencherProduto(SaleCatalogue::kQueijo);
    f.edtqtde->setText("2");
    f.btetiquetaClick();
    EXPECT_EQ(etiquetas, QStringList{QStringLiteral("%1/0/1").arg(SaleCatalogue::kQueijo)});
    EXPECT_DOUBLE_EQ(prod(SaleCatalogue::kQueijo, "qtde"), 2);

    // The same supplier and document found again on a new screen.
    Tfrmcompraex g;
    g.FormActivate();
    g.edtcodigo->setText(QString::number(kFornecedor));
    g.edtdocumento->setText("NF'9");
    // Leaving the document field is what finds the existing purchase and loads its items, with no
    // new item posted.
    g.edtdocumentoEnter();
    EXPECT_FALSE(g.pnitens->isHidden());
    EXPECT_EQ(g.edtcustototal->text(), "38,00"); // 3 x 6,00 and 2 x 10,00
}

TEST_P(TelasCompras, TheExpressEntryNeedsThePurchasesRight)
{
    services_.deniedRights = {400};
    // Closes whatever dialog the refusal opens, so the call cannot wait for a user.
    DialogResponderScope dialogs([](DialogRequest& r) {
        if (r.dialog)
            QTest::keyClick(r.dialog, Qt::Key_Escape);
    });
    MostrarCompraExpressa();
    // The form's name must be missing from the recorded dialogs: the right is checked before the
    // screen opens, not after.
    EXPECT_FALSE(dialogs.names().contains("Tfrmcompraex"));
}

TEST_P(TelasCompras, Screenshots)
{
    if (qgetenv("QV_SCREENSHOTS").isEmpty())
        GTEST_SKIP() << "QV_SCREENSHOTS not set";
    exec("update cliente set fantasia='DISTRIBUIDORA X',cidade='CAMPINAS',uf='SP',cnpj='11.222.333/0001-81' "
         "where codigo=15");
    exec("insert into compra (numero,emissao,documento,chave,ICMS_VlNF,status,data,CODIGO_FORNECEDOR,MOVIMENTO) "
         "values (1,'2025-03-01','1234',?,254.4,'A','2025-03-02',15,77)",
         {kChave});
    // The three items show different states: one split into 24 stock units (2 x 10 / 24 = 0.8333),
    // one bought by the stock unit, and one with product code 0, not yet tied to a product.
    exec("insert into compra1 (numero,item,codigo,qtde,custo,vl_venda,refnfe,descricaonfe,unnfe,qCom,vUnCom,"
         "vFrete,vIPI,barranfe,ncmnfe) values "
         "(1,1,1,24,0.8333,1.5,'CX-ARROZ','ARROZ AGULHINHA CX C/12','CX',2,10,4,2,'7890000000017','10063021'),"
         "(1,2,3,5,20,32,'QJ','QUEIJO MUSSARELA KG','KG',5,20,0,0,'SEM GTIN','04061010'),"
         "(1,3,0,10,15,0,'AZT','AZEITE EXTRA VIRGEM 500ML','UN',10,15,0,0,'7891234567895','15091000')");
    // The two installments of 127.20 add up to the note's total of 254.40, so the pictures agree
    // with each other.
    exec("insert into compra2 (numero,dup,venc,valor,movimento,movimentocaixa) values "
         "(1,'001','2025-04-01',127.2,77,78),(1,'002','2025-05-01',127.2,77,79)");
    Tfrmcompras f;
    f.show();
    f.MostrarEdicao();
    f.dbgridprodcompras->setFocus();
    f.dbgridprodcompras->selectRow(0);
    qvtest::Fotografar(f, "compras.png");
    EXPECT_TRUE(qvtest::CabeNaTela(f));

    // The item editor opens on the current item, so the table is put on the first one, which has
    // freight and IPI to show.
    tblcompra1().First();
    Tfrmedtitemcompra e;
    e.show();
    qvtest::Fotografar(e, "compras_item.png");
    e.close();
    Tfrmmargem m(1);
    m.show();
    qvtest::Fotografar(m, "compras_margem.png");
    m.close();
    Tfrmdupcompra d;
    d.show();
    qvtest::Fotografar(d, "compras_parcelas.png");
    d.close();
    Tfrmembalagens l;
    l.codigo_produto = "1";
    l.edtref->setText("REF1");
    l.edtdescricao->setText("ARROZ D'AGUA 5KG");
    l.edtun->setText("UN");
    l.edtcusto->setText("5,00");
    l.show();
    qvtest::Fotografar(l, "compras_embalagens.png");
    l.close();
    f.close();

    // Purchase 1 was inserted by hand, without using the sequence, so the sequence is moved to 10
    // before the express entries take their numbers.
    setSistema("COMPRA_Seq_Numero", 10);
    LancarItemExpresso({kFornecedor, "5678", SaleCatalogue::kArroz, 12, 5.2, 10, 0});
    LancarItemExpresso({kFornecedor, "5678", SaleCatalogue::kQueijo, 3, 21, 34, 0});
    Tfrmbuscacompras b;
    b.filtro = {QStringLiteral("compra_expressa=true"), {}};
    b.show();
    qvtest::Fotografar(b, "compras_busca.png");
    b.close();
    Tfrmcompraex x;
    x.show();
    // The same supplier and document as the two express items above, so the screen opens with them
    // listed.
    x.edtcodigo->setText("15");
    x.edtcodigoEnter();
    x.edtdocumento->setText("5678");
    x.edtdocumentoEnter();
    x.preencherProduto(SaleCatalogue::kCaixa);
    qvtest::Fotografar(x, "compra_expressa.png");
    EXPECT_TRUE(qvtest::CabeNaTela(x));
}

QV_INSTANTIATE_BOTH_ENGINES(TelasCompras);

} // namespace
