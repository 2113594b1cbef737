// The product screens reached as a shop reaches them: from the sales window
// of a program folder made by the program's first start (the real
// activation seeds the shop), both engines (client/server with the shop's
// file server on PostgreSQL). The add-on key prices the line through the
// chooser, the utilities menu opens the product list, the manufacturing
// button turns the sale's items into a product, the express purchase button
// posts an item and the menu's purchases list it.
#include "core/DataSet.h"
#include "core/ProgramExit.h"
#include "core/ui/ModalDialogs.h"
#include "payments/udmfiscal.h"
#include "pos/NeighbourServices.h"
#include "pos/SaleTables.h"
#include "pos/uprinc.h"
#include "pos/uutil.h"
#include "core/LanFiles.h"
#include "core/ProgramFolder.h"
#include "fiscal/services/AutoriaNFe.h"
#include "products/ImportacaoCompra.h"
#include "products/Compras.h"
#include "products/InstalarProdutos.h"
#include "products/ucompraex.h"
#include "products/ucompras.h"
#include "products/ucomplementos.h"
#include "products/umanufatura.h"
#include "products/uperdas.h"
#include "products/upromocao.h"
#include "products/upromocoes.h"
#include "products/uprod.h"
#include "tests/pos/StartupFixture.h"
#include "tests/products/NotaFornecedor.h"
#include "tests/support/FakeFileServer.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The ICP-Brasil roots the program trusts while it lives: the suppliers'
// test authority, in a file of the program folder.
struct RaizesDosFornecedores {
    // The file has to be written before its path is handed over, and it lands in the program
    // folder, so an object of this type can only be made once the fixture's set-up has given the
    // test such a folder.
    RaizesDosFornecedores()
    {
        const QString raizes = ProgramFolder::file("raizes-icp-brasil.pem");
        qvtest::writeFile(raizes.toStdString(), qvtest::autoridadeDosFornecedores().certificate().certificatePem());
        qvfiscal::DefinirArquivoRaizesICPBrasil(raizes.toStdString());
    }
    // The setting belongs to the program and not to this object. Handing over an empty path keeps
    // a later test from being left with a file of this test's folder.
    ~RaizesDosFornecedores() { qvfiscal::DefinirArquivoRaizesICPBrasil({}); }
};

// Written as a Windows path because that is the form the program is configured with; the fake
// server's local() turns it into a real directory of the test machine.
const std::string kPastaServidorPartida = "c:\\loja\\dados";

// Each test starts from a sales window already past its first start, with three products in stock,
// and drives it through form_. Handlers are called directly or buttons clicked; modal dialogs are
// answered by a DialogResponderScope that must exist before the action that opens them, since the
// action returns only when they are closed.
class PrimeiraPartida : public qvtest::StartupEngines {
protected:
    void SetUp() override
    {
        StartupEngines::SetUp();
        // Without a data module there is nothing to build on. form_ and servidor_ stay null, and
        // TearDown copes with that because it passes only null pointers and resets an empty form_.
        if (!HasDm())
            return;
        // The exit request and the terminal state are global, so what an earlier test in the same
        // process left there is dropped before the window is built.
        clearProgramExitRequest();
        SetTerminalState(nullptr);
        // Only the client/server engine has a file server. The directory is created and the three
        // paths are set before the window exists, so its start already finds them.
        if (isPostgres()) {
            servidor_ = std::make_unique<qvtest::FakeFileServer>(databases().folder() / "servidor");
            std::filesystem::create_directories(servidor_->local(kPastaServidorPartida));
            setPath("hostserver", "127.0.0.1");
            setPath("LAN_Porta_Servidor_Arquivos", servidor_->port());
            setPath("Caminho_Servidor_de_Arquivos", QString::fromStdString(kPastaServidorPartida));
        }
        // The window is made known to the program and to the modal dialogs before its activation,
        // which may itself open dialogs. TearDown withdraws both pointers before it destroys the
        // window.
        form_ = std::make_unique<Tfrmprinc>();
        setFrmprinc(form_.get());
        ModalDialogs::setMainWindow(form_.get());
        InstalarProdutos();
        // Escape closes whatever the first start asks, otherwise a modal dialog would hold the
        // test up. A request can come without a widget, hence the check on r.dialog.
        DialogResponderScope dialogs([](DialogRequest& r) {
            if (r.dialog)
                QTest::keyClick(r.dialog, Qt::Key_Escape);
        });
        form_->FormActivate(); // the first start: defaults, shift, client 1
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body. The products
        // are inserted only afterwards, into a shop the first start has already seeded.
        ASSERT_TRUE(form_->entrou);
        // The stock and price figures below are the base of the sums in the tests: pizza 101 has 5
        // at 10, sauce 102 has 20 at 3 and lasagne 103 has 0 at 30.
        dm().dbdados.Exec("insert into produtos (codigo,ref,descricao,un,barra,venda,qtde,apagado) values "
                          "(101,'PZ','PIZZA MUSSARELA','UN','7890000000017',10,5,false),"
                          "(102,'MOLHO','MOLHO DE TOMATE','UN','7890000000024',3,20,false),"
                          "(103,'LASANHA','LASANHA','UN','7890000000031',30,0,false)");
    }
    // Undoes SetUp in reverse: first the services and the global pointers to the window, then the
    // window itself, and the base class last, because the window works on the data the base class
    // set up.
    void TearDown() override
    {
        InstalarServicosDeProdutos(nullptr);
        ModalDialogs::setMainWindow(nullptr);
        setFrmprinc(nullptr);
        form_.reset();
        clearProgramExitRequest();
        StartupEngines::TearDown();
    }
    // Enters a product code in the sale as a cashier or scanner would, one character at a time and
    // then Enter. It is called once for each unit to be sold.
    void vende(const QString& codigo)
    {
        for (QChar c : codigo) {
            // The handler is called directly, so no Qt key event puts the character in the field.
            // It returns the character to insert, possibly changed, or a null one when the key was
            // consumed, and the insertion is done here.
            const QChar r = form_->edtrefKeyPress(c);
            if (!r.isNull())
                form_->edtref->insert(QString(r));
        }
        form_->edtrefKeyPress(QChar(13));
    }
    // Reads one column of the sale's line. There is no where clause, so the answer is definite
    // only while the sale holds a single row; the column name goes into the SQL text as it is and
    // must be a plain identifier.
    QVariant linha(const char* coluna)
    {
        return dm().dblocal.SelectValue(QStringLiteral("select %1 from vendanfce").arg(QLatin1String(coluna)));
    }
    // Null on the engine without a file server. It outlives TearDown, so the server's object is
    // still there while the window is closed.
    std::unique_ptr<qvtest::FakeFileServer> servidor_;
    std::unique_ptr<Tfrmprinc> form_;
};

// The typed add-on of 2,50 goes on top of the pizza's 10, giving a unit price of 12,50. The codes
// are typed in small letters and expected in capitals, so the fields' conversion is checked too.
TEST_P(PrimeiraPartida, TheAddOnKeyPricesTheLineThroughTheChooser)
{
    vende("7890000000017");
    ASSERT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 1);
    const QString soEste = QString::fromUtf8("O complemento digitado é somente para este ítem ?!");
    // One responder serves both dialogs of the click: the chooser gets the whole typing sequence,
    // and the question that follows falls to the second branch.
    DialogResponderScope dialogs([&](DialogRequest& r) {
        if (auto* f = qobject_cast<Tfrmcomplementos*>(r.dialog.data())) {
            // A new add-on typed on the fly, registered for the product.
            QTest::keyClicks(f->edtref, "cb");
            QTest::keyClick(f->edtref, Qt::Key_Return);
            QTest::keyClicks(f->edtdescricao, "catupiry");
            QTest::keyClick(f->edtdescricao, Qt::Key_Return);
            // The value is set as one text with a decimal comma, not typed key by key; the Return
            // after it makes the field take it.
            f->edtvalor->setText("2,50");
            QTest::keyClick(f->edtvalor, Qt::Key_Return);
            QTest::keyClick(f->edtref, Qt::Key_F2);
        } else if (r.dialog) {
            QTest::keyClick(r.dialog, Qt::Key_Escape); // not for this item alone
        }
    });
    form_->findChild<QAbstractButton*>("btedtcomplementos")->click();
    // The names are compared in order and in full, so a missing dialog, an extra warning or a
    // question asked before the chooser would fail here.
    EXPECT_EQ(dialogs.names(), (QStringList{"Tfrmcomplementos", "Tfrmalerta"}));
    EXPECT_DOUBLE_EQ(linha("valor_unitario").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(linha("valor_complementos").toDouble(), 2.5);
    // The sale's add-ons lie in a second table, tied to the line by its item number and not by the
    // product code.
    const int item = linha("item_na_venda").toInt();
    EXPECT_EQ(dm().dblocal.SelectValue("select descricao from vendanfce2 where item=?", {item}).toString(), "CATUPIRY");
    // The add-on must also be registered for product 101, beyond this sale; that follows from
    // answering the question with Escape.
    EXPECT_EQ(dm().dbdados
                  .SelectValue("select count(*) from prod3 p join complementos c on c.codigo="
                               "p.codigo_complemento where p.codigo_produto=101 and c.atalho='CB'")
                  .toInt(),
              1);
    EXPECT_EQ(form_->edttotal->text().trimmed(), "12,50");
}

TEST_P(PrimeiraPartida, TheMenuOpensTheListAndTheButtonManufactures)
{
    // Counts the openings of the list. The expectations inside a responder run only if the dialog
    // appears, so without this count a menu that opened nothing would pass.
    int listas = 0;
    {
        // The block ends this responder before the manufacturing part installs its own, which
        // answers other dialogs in another way.
        DialogResponderScope dialogs([&listas](DialogRequest& r) {
            if (auto* menu = qobject_cast<Tfrmutil*>(r.dialog.data())) {
                QTest::keyClicks(menu->btvolta, "1");
            } else if (auto* lista = qobject_cast<Tfrmprod*>(r.dialog.data())) {
                ++listas;
                // The keys go to the grid, not to the search field; the grid passes them on, and
                // they arrive there in capitals.
                QTest::keyClicks(lista->dbgridprod, "las");
                EXPECT_EQ(lista->edtbusca->text(), "LAS");
                QTest::keyClick(lista->dbgridprod, Qt::Key_Escape);
            }
        });
        form_->findChild<QAbstractButton*>("btutil")->click();
    }
    EXPECT_EQ(listas, 1);

    // Two units of sauce are the ingredients. Making one lasagne must take them from stock, 20 - 2
    // = 18, and raise the lasagne from 0 to 1.
    vende("7890000000024");
    vende("7890000000024");
    DialogResponderScope dialogs([](DialogRequest& r) {
        if (auto* f = qobject_cast<Tfrmmanufatura*>(r.dialog.data())) {
            QTest::keyClicks(f->edtref, "lasanha");
            QTest::keyClick(f->edtref, Qt::Key_Return);
            f->edtqtde->setText("1,00");
            QTest::keyClick(f->edtqtde, Qt::Key_Return);
        } else if (r.dialog) {
            QTest::keyClick(r.dialog, Qt::Key_Return); // the question
        }
    });
    form_->findChild<QAbstractButton*>("btmanufatura")->click();
    EXPECT_EQ(dialogs.names(), (QStringList{"Tfrmmanufatura", "Tfrmalerta"}));
    EXPECT_DOUBLE_EQ(dm().dbdados.SelectValue("select qtde from produtos where codigo=103").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(dm().dbdados.SelectValue("select qtde from produtos where codigo=102").toDouble(), 18.0);
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 0);
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from manufatura1").toInt(), 2);
}

TEST_P(PrimeiraPartida, TheExpressPurchaseButtonPostsAnItemThatThePurchasesList)
{
    int entradas = 0;
    {
        DialogResponderScope dialogs([&entradas](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmcompraex*>(r.dialog.data())) {
                ++entradas;
                QTest::keyClicks(f->edtcodigo, "1");
                QTest::keyClick(f->edtcodigo, Qt::Key_Return);
                QTest::keyClicks(f->edtdocumento, "NF10");
                QTest::keyClick(f->edtdocumento, Qt::Key_Return);
                QTest::keyClicks(f->edtproduto, "7890000000017");
                QTest::keyClick(f->edtproduto, Qt::Key_Return);
                // Quantity, cost and price are filled in first and only the price field gets the
                // Return, so the item is posted once with all three values.
                f->edtqtde->setText("4,00");
                f->edtcusto->setText("6,00");
                f->edtpreco->setText("12,00");
                QTest::keyClick(f->edtpreco, Qt::Key_Return); // posts the item
                QTest::keyClick(f->edtproduto, Qt::Key_Escape);
            } else if (r.dialog) {
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
        form_->findChild<QAbstractButton*>("btcompra")->click();
    }
    EXPECT_EQ(entradas, 1);
    // The purchase adds to the stock, 5 + 4 = 9, and the typed cost and price replace those of the
    // product: the price goes from 10 to 12.
    const RowSet p = dm().dbdados.Select("select qtde,custo,venda from produtos where codigo=101");
    EXPECT_DOUBLE_EQ(p.rows[0].value(0).toDouble(), 9);
    EXPECT_DOUBLE_EQ(p.rows[0].value(1).toDouble(), 6);
    EXPECT_DOUBLE_EQ(p.rows[0].value(2).toDouble(), 12);

    // Starts at -1 so that a purchases window that never opened can be told from one with an empty
    // list, which would give 0.
    int listadas = -1;
    DialogResponderScope dialogs([&listadas](DialogRequest& r) {
        if (auto* menu = qobject_cast<Tfrmutil*>(r.dialog.data())) {
            QTest::keyClicks(menu->btvolta, "3");
        } else if (auto* f = qobject_cast<Tfrmcompras*>(r.dialog.data())) {
            f->pgcompras->setCurrentWidget(f->tslancadas);
            // Return in this date field refreshes the list of posted purchases. The rows must be
            // counted after it and before Escape closes the window.
            QTest::keyClick(f->edtdtf, Qt::Key_Return);
            listadas = f->dbgridcomprasb->model()->rowCount();
            QTest::keyClick(f->dbgridcomprasb, Qt::Key_Escape);
        }
    });
    form_->findChild<QAbstractButton*>("btutil")->click();
    EXPECT_EQ(listadas, 1);
}

// The menu's purchases import a supplier's note with INS: a first start's
// shop has no CNPJ yet, so the recipient question comes first.
TEST_P(PrimeiraPartida, TheMenusPurchasesImportASuppliersNote)
{
    // The module is a local object reached through a global pointer, so the pointer is set back to
    // null once the import is over, before the object goes out of scope.
    Tdmfiscal fiscal;
    SetDmfiscal(&fiscal);
    fiscal.DataModuleCreate();
    const RaizesDosFornecedores raizes;
    // Signed with the supplier's default certificate, whose authority is the root made known just
    // above; the roots must stay in place until the import has checked the note.
    const qvtest::NotaDoFornecedor nota = qvtest::assinaNotaDoFornecedor();
    const std::string proc = nota.proc();
    const QString arquivo = ProgramFolder::file("nota_fornecedor.xml");
    // Opened without text mode, so the bytes on disk are exactly those of proc; the last
    // expectation compares the stored copy with them.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(proc.data(), static_cast<qint64>(proc.size()));
    f.close();
    int itens = -1;
    QStringList alertas;
    {
        // Insert starts the import while the purchases window is still open, so the file request
        // and the alert come back to this same responder from inside its own key click.
        DialogResponderScope dialogs([&](DialogRequest& r) {
            if (auto* menu = qobject_cast<Tfrmutil*>(r.dialog.data())) {
                QTest::keyClicks(menu->btvolta, "3");
            } else if (auto* c = qobject_cast<Tfrmcompras*>(r.dialog.data())) {
                QTest::keyClick(c->dbgridcompras, Qt::Key_Insert);
                // Read after the Insert click has returned, when the nested dialogs are answered
                // and the import has finished.
                itens = c->dbgridprodcompras->model()->rowCount();
                QTest::keyClick(c->dbgridcompras, Qt::Key_Escape);
            } else if (r.name == QLatin1String("AbreArquivos")) {
                // The file request is answered with a list of paths instead of keys.
                r.answer = QStringList{arquivo};
            } else if (r.name == QLatin1String("Tfrmalerta")) {
                // The text is kept before Return accepts the question and closes the dialog.
                alertas << r.texts.value(0);
                QTest::keyClick(r.dialog, Qt::Key_Return);
            } else if (r.dialog) {
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
        form_->findChild<QAbstractButton*>("btutil")->click();
    }
    SetDmfiscal(nullptr);
    EXPECT_EQ(alertas,
              QStringList{QString::fromUtf8("Esta NF-e não é destinada a esta empresa. Importar mesmo assim ?!")});
    EXPECT_EQ(itens, 3);
    // Status A is a purchase imported but still open: its items are recorded and no stock has
    // moved yet.
    EXPECT_EQ(dm().dbdados
                  .SelectValue("select count(*) from compra where chave=? and status='A'",
                               {QString::fromStdString(nota.chave)})
                  .toInt(),
              1);
    EXPECT_EQ(LeTextoServidor(PastaXmlCompras(), QString::fromStdString(nota.chave) + ".xml").toStdString(), proc);
}

// The supplier's note imported (open) and an express entry typed with the
// same supplier and number: each purchase moves its own stock, once, when
// it is posted; the note's value stays the note's.
TEST_P(PrimeiraPartida, AnExpressEntryBesideAnImportedNoteMovesStockOnce)
{
    Tdmfiscal fiscal;
    SetDmfiscal(&fiscal);
    fiscal.DataModuleCreate();
    const RaizesDosFornecedores raizes;
    const qvtest::NotaDoFornecedor nota = qvtest::assinaNotaDoFornecedor();
    const std::string proc = nota.proc();
    const QString arquivo = ProgramFolder::file("nota_fornecedor.xml");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(proc.data(), static_cast<qint64>(proc.size()));
    f.close();
    ImportacaoCompra importada;
    {
        DialogResponderScope dialogs([](DialogRequest& r) {
            if (r.dialog)
                QTest::keyClick(r.dialog, Qt::Key_Return); // not addressed to a shop without CNPJ: import
        });
        importada = ImportarCompraNFe(arquivo);
    }
    SetDmfiscal(nullptr);
    ASSERT_EQ(importada.resultado, ResultadoImportacao::Importada);
    const int nfe = importada.numero;
    // The import itself found or registered the supplier, so its code is read from the purchase
    // and typed later in the express entry.
    const int fornecedor =
        dm().dbdados.SelectValue("select CODIGO_FORNECEDOR from compra where numero=?", {nfe}).toInt();
    ASSERT_GT(fornecedor, 0);
    // The note's items: 3 rice for pizza 101, 10 screws for sauce 102, 2 coffee for lasagne 103.
    for (const auto& [item, produto] : {std::pair{1, 101}, {2, 102}, {3, 103}})
        ASSERT_TRUE(AssociarItemCompra(nfe, item, produto));

    DialogResponderScope dialogs([fornecedor](DialogRequest& r) {
        if (auto* f = qobject_cast<Tfrmcompraex*>(r.dialog.data())) {
            QTest::keyClicks(f->edtcodigo, QString::number(fornecedor));
            QTest::keyClick(f->edtcodigo, Qt::Key_Return);
            QTest::keyClicks(f->edtdocumento, "4567"); // the note's number
            QTest::keyClick(f->edtdocumento, Qt::Key_Return);
            // Asking visibility relative to the form tells whether the panel itself was hidden,
            // whatever the state of the window around it.
            EXPECT_FALSE(f->pnitens->isVisibleTo(f)) << "the imported purchase is not the express one";
            QTest::keyClicks(f->edtproduto, "7890000000017");
            QTest::keyClick(f->edtproduto, Qt::Key_Return);
            f->edtqtde->setText("1,00");
            f->edtcusto->setText("6,00");
            f->edtpreco->setText("12,00");
            QTest::keyClick(f->edtpreco, Qt::Key_Return); // posts the item
            EXPECT_EQ(f->dbgriditens->model()->rowCount(), 1);
            QTest::keyClick(f->edtproduto, Qt::Key_Escape);
        } else if (r.dialog) {
            QTest::keyClick(r.dialog, Qt::Key_Escape);
        }
    });
    form_->findChild<QAbstractButton*>("btcompra")->click();
    // Queries the database at each call, so the same helper shows the stock before and after each
    // posting.
    const auto estoque = [this](int codigo) {
        return dm().dbdados.SelectValue("select qtde from produtos where codigo=?", {codigo}).toDouble();
    };
    // Only the express unit counts so far, 5 + 1 = 6. The sauce stays at 20 although the open note
    // holds 10 units tied to it.
    EXPECT_DOUBLE_EQ(estoque(101), 5 + 1);
    EXPECT_DOUBLE_EQ(estoque(102), 20);
    const RowSet expressa = dm().dbdados.Select(
        "select numero,status,ICMS_VlNF from compra where Compra_expressa=true and documento='4567'");
    ASSERT_EQ(expressa.rows.size(), 1u);
    const int express = expressa.rows[0].value(0).toInt();
    // Same supplier and same number, yet two purchases: the express one is already posted (B) and
    // worth 1 x 6 = 6, while the note stays open (A).
    EXPECT_NE(express, nfe);
    EXPECT_EQ(expressa.rows[0].value(1).toString(), "B");
    EXPECT_DOUBLE_EQ(expressa.rows[0].value(2).toDouble(), 6);
    const RowSet aberta = dm().dbdados.Select("select status,ICMS_VlNF from compra where numero=?", {nfe});
    EXPECT_EQ(aberta.rows[0].value(0).toString(), "A");
    // The note's own total: items 100 + 20 + 30 = 150, plus freight 10 and IPI 5, less discount
    // 15, gives 150 again. The express 6 must not be added to it.
    EXPECT_DOUBLE_EQ(aberta.rows[0].value(1).toDouble(), 150);
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from compra1 where numero=?", {nfe}).toInt(), 3);

    // The express entry's delete key reaches no item of the open note.
    EXPECT_FALSE(ApagarItemExpresso(nfe, 3));
    EXPECT_DOUBLE_EQ(estoque(103), 0);
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from compra1 where numero=?", {nfe}).toInt(), 3);

    // Posting the note moves its own quantities, once.
    EXPECT_EQ(LancarCompra(nfe, false), ResultadoCompra::Feito);
    // The note's 3 units come on top of the express one: 6 + 3 = 9. Had the express entry moved
    // them already, the sum would be higher.
    EXPECT_DOUBLE_EQ(estoque(101), 6 + 3);
    EXPECT_DOUBLE_EQ(estoque(102), 20 + 10);
    EXPECT_DOUBLE_EQ(estoque(103), 0 + 2);
    // Undoing the express item takes back its unit only.
    const int item = dm().dbdados.SelectValue("select item from compra1 where numero=?", {express}).toInt();
    EXPECT_TRUE(ApagarItemExpresso(express, item));
    // 9 - 1 = 8, which is the starting 5 plus the note's 3.
    EXPECT_DOUBLE_EQ(estoque(101), 8);
}

TEST_P(PrimeiraPartida, FinishingAStockExitOpensTheWriteOff)
{
    // Movement type 9 makes the sale a stock exit, so finishing it with F5 leads to the write-off
    // window. It is set before the item is entered.
    terminal().Terminal_Tipo_de_Movimento = 9;
    vende("7890000000024");
    DialogResponderScope dialogs([](DialogRequest& r) {
        if (auto* f = qobject_cast<Tfrmperdas*>(r.dialog.data())) {
            QTest::keyClicks(f->edtdesclcto, "molho vencido");
            QTest::keyClick(f->edtdesclcto, Qt::Key_Return);
            QTest::keyClicks(f->edtgrupo, "validade");
            QTest::keyClick(f->edtgrupo, Qt::Key_Return);
            // Date and time are accepted as the window offers them; only the description and the
            // group are typed.
            QTest::keyClick(f->edtdata, Qt::Key_Return);
            QTest::keyClick(f->edthora, Qt::Key_Return); // saves
        } else if (r.dialog) {
            QTest::keyClick(r.dialog, Qt::Key_Escape);
        }
    });
    form_->edtrefKeyDown(Qt::Key_F5);
    // The write-off must be the only dialog: no payment window and no further question. One sauce
    // then leaves the stock, 20 - 1 = 19, and the sale is emptied.
    EXPECT_EQ(dialogs.names(), QStringList{"Tfrmperdas"});
    EXPECT_DOUBLE_EQ(dm().dbdados.SelectValue("select qtde from produtos where codigo=102").toDouble(), 19.0);
    EXPECT_EQ(dm().dbdados.SelectValue("select grupo from perdas where codigo=102").toString(), "VALIDADE");
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 0);
}

// One button, two outcomes by the state of the sale: with no items it opens the list of
// promotions, with items it opens the form that promotes them.
TEST_P(PrimeiraPartida, ThePromotionKeyListsOrPromotesTheSalesItems)
{
    {
        DialogResponderScope dialogs([](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmpromocoes*>(r.dialog.data()))
                QTest::keyClick(f->dbgridpromocoes, Qt::Key_Escape);
        });
        form_->findChild<QAbstractButton*>("btpromocao")->click();
        EXPECT_EQ(dialogs.names(), QStringList{"Tfrmpromocoes"}) << "an empty sale: the list";
    }
    vende("7890000000024");
    DialogResponderScope dialogs([](DialogRequest& r) {
        if (auto* f = qobject_cast<Tfrmpromocao*>(r.dialog.data()))
            f->btsalvar->click();
        else if (r.dialog)
            QTest::keyClick(r.dialog, Qt::Key_Return); // the confirmation
    });
    form_->findChild<QAbstractButton*>("btpromocao")->click();
    EXPECT_EQ(dialogs.names(), (QStringList{"Tfrmpromocao", "Tfrmalerta"}));
    // The form was saved without touching the price, so the promotion carries the sauce's own 3.
    // The sale is cleared afterwards, since its items were promoted and not sold.
    EXPECT_DOUBLE_EQ(dm().dbdados.SelectValue("select preco from prod7 where codigo=102").toDouble(), 3.0);
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 0);
}

// Parameterised tests run only when instantiated; this line gives every test above one run for
// each engine.
QV_INSTANTIATE_BOTH_ENGINES(PrimeiraPartida);

} // namespace
