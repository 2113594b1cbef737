// The product list on the shop fixture, both engines: the search, soft
// deletion, deactivation, the stock listing behind the supervisor, the
// images through the data folder (the shop's file server in client/server
// mode), labels and the movement history.
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/LanFiles.h"
#include "core/LanSettings.h"
#include "core/LookupTables.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/Windows1252.h"
#include "core/ui/RadioGroup.h"
#include "platform/camera/FakeCamera.h"
#include "platform/report/PrintJob.h"
#include "pos/Acesso.h"
#include "pos/ServicosImpressao.h"
#include "products/CodigosInternos.h"
#include "products/ImagensProduto.h"
#include "products/PickerFrame.h"
#include "products/ProductTables.h"
#include "products/ucadprod.h"
#include "products/ucaptura.h"
#include "products/uprod.h"
#include "tests/products/ProductFixture.h"
#include "tests/support/FakeFileServer.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using qvtest::SaleCatalogue;

// The images' parent folder as the shop's file server names it, a Windows path. Used only on the
// PostgreSQL run, where the image test turns it into a real local folder with the fake server's
// local().
const std::string kPastaServidor = "c:\\loja\\dados";

// Adds three products to the shop fixture and gives the tests a list screen over tblprod(). The
// tests drive the form by key or click, then look at the data set, the database, the day's log and
// the dialogs shown. Because each case runs on both engines, its SQL has to be valid on both.
class ListaProdutos : public qvtest::ProductEngines {
protected:
    void SetUp() override
    {
        ProductEngines::SetUp();
        // Without the data module there is no database to insert into, so the extra products are
        // skipped.
        if (!HasDm())
            return;
        // The names are chosen for the search: "CHAVEI" fits the start of one description only,
        // while "CHA VER" starts no description but matches word beginnings in 21 (CHAVEIRO,
        // VERMELHO) and 22 (CHA, VERDE), and not in 20. The negative stock of 21 is there for the
        // totals of the stock listing. Changing a name, price or quantity here changes expected
        // values in several tests.
        const struct {
            int codigo;
            const char* descricao;
            const char* barra;
            double qtde, custo, venda;
        } produtos[] = {
            {20, "CHAVE DE FENDA", "2000", 4, 5, 9},
            {21, "CHAVEIRO VERMELHO", "2100", -2, 1, 3},
            {22, "MATE CHA VERDE", "2200", 10, 2, 4.5},
        };
        // References become R20, R21 and R22, so that "R2" is a prefix shared by all three.
        for (const auto& p : produtos)
            exec("insert into produtos (codigo,ref,descricao,barra,qtde,custo,venda,apagado) values "
                 "(?,?,?,?,?,?,?,false)",
                 {p.codigo, QStringLiteral("R%1").arg(p.codigo), QString::fromUtf8(p.descricao), p.barra, p.qtde,
                  p.custo, p.venda});
    }
    // The hooks live outside the fixture, and the tests install lambdas that capture their local
    // variables by reference. They are cleared here so that a later test cannot call one whose
    // variables are gone.
    void TearDown() override
    {
        SetServiceAuthorisation({});
        qvreport::installPreview(nullptr);
        servicosImpressao().Etiquetadora = nullptr;
        telasDoCadastro() = TelasDoCadastro{};
        Tfrmcaptura::setFabricaCamera({});
        ProductEngines::TearDown();
    }
    // FormActivate is called by hand because the form is not shown here. The tests use tblprod()
    // straight after this, so build the screen before calling naLinha() or descricoes().
    std::unique_ptr<Tfrmprod> lista()
    {
        auto f = std::make_unique<Tfrmprod>();
        f->FormActivate();
        return f;
    }
    // Reads the descriptions by row number, in the order the list has at that moment. A test that
    // doesn't care about that order sorts the result first.
    static QStringList descricoes()
    {
        QStringList out;
        DataSet& t = tblprod();
        for (int r = 0; r < t.RecordCount(); ++r)
            out << t.DisplayTextAt(r, static_cast<int>(t.FieldNames().indexOf("descricao")));
        return out;
    }
    // ASSERT_TRUE needs a void function and, on failure, leaves only this helper: the failure is
    // recorded but the calling test goes on.
    static void naLinha(int codigo) { ASSERT_TRUE(tblprod().Locate("codigo", codigo)); }
    // Today's log as text. The day comes from Clock, so a test that sets the clock reads another
    // file. A log that can't be opened gives an empty string, which makes the contains() checks
    // fail rather than crash.
    QString diario()
    {
        QFile f(DailyLog::fileFor(Clock::today()));
        return f.open(QIODevice::ReadOnly) ? decodeWindows1252(f.readAll()) : QString();
    }
};

// Follows the two stages of the search. While the typed text starts some description, barcode or
// reference, only the current row moves and the count stays; once it starts none, the list is
// filtered by word beginnings. F12 empties the search box between the stages, otherwise the next
// keys would be added to the old text.
TEST_P(ListaProdutos, TheSearchMovesThenNarrowsAndF12ShowsAllAgain)
{
    auto f = lista();
    EXPECT_EQ(tblprod().Filter(), "apagado<>true");
    EXPECT_EQ(tblprod().IndexName(), "descricao");
    // The baseline for the later counts: the three products of SetUp and eight from the shop
    // fixture.
    const int todos = tblprod().RecordCount();
    EXPECT_EQ(todos, 11);
    QTest::keyClicks(f->dbgridprod, "chavei");
    // Typed in lower case, kept in capitals.
    EXPECT_EQ(f->edtbusca->text(), "CHAVEI");
    EXPECT_EQ(tblprod().FieldByName("descricao").AsString(), "CHAVEIRO VERMELHO");
    EXPECT_EQ(tblprod().RecordCount(), todos) << "the start of a description only moves";
    // A barcode's or a reference's start is found too.
    QTest::keyClick(f->dbgridprod, Qt::Key_F12);
    QTest::keyClicks(f->dbgridprod, "R2");
    // All three references R20, R21 and R22 start with "R2". Product 20 is expected because the
    // list is in description order and CHAVE DE FENDA comes before CHAVEIRO VERMELHO and MATE CHA
    // VERDE.
    EXPECT_EQ(tblprod().FieldByName("codigo").AsInteger(), 20);
    EXPECT_EQ(f->edtbusca->text(), "R2");
    // Words that start no description: those with words beginning so.
    QTest::keyClick(f->dbgridprod, Qt::Key_F12);
    QTest::keyClicks(f->dbgridprod, "cha ver");
    // Sorted because the test is about which rows remain, not their order.
    QStringList vistas = descricoes();
    std::sort(vistas.begin(), vistas.end());
    EXPECT_EQ(vistas, (QStringList{"CHAVEIRO VERMELHO", "MATE CHA VERDE"}));
    // Backspace and another order keep searching; F12 shows everything.
    QTest::keyClick(f->dbgridprod, Qt::Key_Backspace);
    QTest::keyClick(f->dbgridprod, Qt::Key_F8);
    EXPECT_EQ(f->rgordem->itemIndex(), 0);
    EXPECT_EQ(tblprod().IndexName(), "ref");
    // Backspace leaves "CHA VE", which the same two products still match, VERMELHO and VERDE both
    // beginning with VE. The change of order to ref must keep that filter, so the count stays at
    // 2.
    EXPECT_EQ(tblprod().RecordCount(), 2);
    QTest::keyClick(f->dbgridprod, Qt::Key_F12);
    EXPECT_TRUE(f->edtbusca->text().isEmpty());
    EXPECT_EQ(tblprod().RecordCount(), todos);
}

// The grid is laid out and measured once: typing that narrows the list and
// F12 read the rows again without moving, hiding or resizing a column the
// user (or a saved layout) arranged.
TEST_P(ListaProdutos, TheSearchLeavesTheColumnsAsTheUserArrangedThem)
{
    auto f = lista();
    QTableView& g = *f->dbgridprod;
    QHeaderView& h = *g.horizontalHeader();
    // Finds a column by its title and returns the logical index, or -1 when no title fits. Moving
    // a section changes its visual position but not this index, so the width can be asked for by
    // title after the move.
    const auto coluna = [&g](const char* titulo) {
        for (int c = 0; c < g.model()->columnCount(); ++c)
            if (g.model()->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(titulo))
                return c;
        return -1;
    };
    const int descricao = coluna("Descrição"), referencia = coluna("Referência");
    // These stop the test before an index of -1 reaches the header calls below.
    ASSERT_GE(descricao, 0);
    ASSERT_GE(referencia, 0);
    // A width that can be recognised again after the rows are re-read.
    g.setColumnWidth(descricao, 333);
    // moveSection works with visual positions, not logical ones, hence the visualIndex() call. The
    // target is the last position.
    h.moveSection(h.visualIndex(referencia), h.count() - 1);
    // The titles of the visible columns from left to right. Hidden ones are left out, so comparing
    // two of these lists reveals a moved, a hidden and a newly shown column alike.
    const auto arranjo = [&] {
        QStringList a;
        for (int v = 0; v < h.count(); ++v) {
            const int c = h.logicalIndex(v);
            if (!h.isSectionHidden(c))
                a << g.model()->headerData(c, Qt::Horizontal).toString();
        }
        return a;
    };
    const QStringList antes = arranjo();
    ASSERT_EQ(antes.last(), "Referência");

    QTest::keyClicks(f->dbgridprod, "cha ver");
    // An assertion and not an expectation: had the list not narrowed, the layout checks after it
    // would prove nothing.
    ASSERT_EQ(tblprod().RecordCount(), 2) << "the words narrowed the list";
    EXPECT_EQ(g.columnWidth(coluna("Descrição")), 333);
    EXPECT_EQ(arranjo(), antes);
    QTest::keyClick(f->dbgridprod, Qt::Key_F12);
    EXPECT_EQ(tblprod().RecordCount(), 11);
    EXPECT_EQ(g.columnWidth(coluna("Descrição")), 333);
    // F12 reads the rows again a second time, now back to all eleven, and the arrangement has to
    // outlast that too.
    EXPECT_EQ(arranjo(), antes);
}

// Starts from a state that differs from the default in three ways, order by ref, a word filter and
// a chosen row, so that a list merely reopened with its defaults would fail.
TEST_P(ListaProdutos, AfterAnEditTheListComesBackToItsOrderFilterAndRow)
{
    auto f = lista();
    f->rgordem->setItemIndex(0);
    QTest::keyClicks(f->dbgridprod, "cha ver");
    naLinha(22);
    // The filter is compared with its own earlier text, so the test does not depend on how the
    // search words it.
    const QString filtro = tblprod().Filter();
    // Cancels the editor as soon as it opens. Nothing is saved, yet the list must still be put
    // back as it was.
    DialogResponderScope dialogs([](DialogRequest& r) {
        if (auto* editor = qobject_cast<Tfrmcadprod*>(r.dialog.data()))
            editor->reject();
    });
    f->btalterarClick();
    EXPECT_EQ(dialogs.names(), QStringList{"Tfrmcadprod"});
    EXPECT_EQ(tblprod().IndexName(), "ref");
    EXPECT_EQ(tblprod().Filter(), filtro);
    EXPECT_EQ(tblprod().FieldByName("codigo").AsInteger(), 22);
}

TEST_P(ListaProdutos, DeletingIsSoftLoggedAndNeedsItsRight)
{
    // A sale line of product 20, to show later that deleting the product leaves its sales alone.
    exec("insert into cupom1 (item,numero,codigo,qtde,valor_bruto_unitario) values (11,1,20,1,9)");
    auto f = lista();
    naLinha(20);
    const QString pergunta = QString::fromUtf8("O cadastro selecionado será excluído ?!");
    {
        // With right 110 denied, the refusal is the only message expected: the question is not
        // even asked, though an answer for it stands ready.
        services_.deniedRights << 110;
        DialogResponderScope dialogs(respostas({pergunta}));
        f->btapagarClick();
        EXPECT_EQ(alertas(dialogs),
                  QStringList{QString::fromUtf8("Usuário não autorizado a efetuar a operação (110) !")});
        services_.deniedRights.clear();
    }
    // Opened after the inner scope has closed, so its list of messages starts empty and holds only
    // the second attempt.
    DialogResponderScope dialogs(respostas({pergunta}));
    QTest::keyClick(f->dbgridprod, Qt::Key_Delete);
    EXPECT_EQ(alertas(dialogs), QStringList{pergunta});
    // The entry carries code, description, barcode and sale price, enough to tell which product it
    // was once it has left the list.
    EXPECT_TRUE(diario().contains(QString::fromUtf8(":EXCLUSÃO DE CADASTRO DE PRODUTO - 20 CHAVE DE FENDA 2000 R$ 9")))
        << diario().toStdString();
    EXPECT_TRUE(valor("select apagado from produtos where codigo=20").toBool()) << "the row stays";
    EXPECT_EQ(valor("select count(*) from cupom1 where codigo=20").toInt(), 1) << "with its sales";
    // The row is still in the table with apagado set, so the list's filter apagado<>true hides it.
    EXPECT_FALSE(tblprod().Locate("codigo", 20));
}

TEST_P(ListaProdutos, ADeactivatedProductIsGreyAndRefusesEditAndLabels)
{
    // Each call of the label hook adds three numbers: product, origin and quantity. The size
    // divided by three is therefore the number of calls.
    QList<int> etiquetas;
    servicosImpressao().Etiquetadora = [&etiquetas](int produto, int origem, int qtde) {
        etiquetas << produto << origem << qtde;
    };
    auto f = lista();
    naLinha(21);
    DialogResponderScope dialogs(respostas({QString::fromUtf8("O produto selecionado será desativado ?!")}));
    // Pressed while the product is still active, so the label screen opens and etiquetas gets its
    // only three values.
    QTest::keyClick(f->dbgridprod, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(etiquetas, (QList<int>{21, 0, 1})) << "the label screen on the product, from the catalogue";
    f->btativarClick();
    // Mind the sense of this column: true marks a product as deactivated. Answering the
    // deactivation question stores true, and the grey text and the refusals below go with that
    // value.
    EXPECT_TRUE(valor("select ativo from produtos where codigo=21").toBool());
    EXPECT_EQ(tblprod().FieldByName("codigo").AsInteger(), 21) << "still listed";
    // RecNo() counts from 1 and the model's rows from 0, hence the minus one.
    const QModelIndex celula = f->dbgridprod->model()->index(tblprod().RecNo() - 1, 0);
    EXPECT_EQ(f->dbgridprod->model()->data(celula, Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    f->btalterarClick();
    f->btetiquetasClick();
    const QString desativado = QString::fromUtf8("Este cadastro está desativado !");
    // mid(1) drops the deactivation question, leaving one refusal for the edit and one for the
    // labels.
    EXPECT_EQ(alertas(dialogs).mid(1), (QStringList{desativado, desativado}));
    EXPECT_EQ(dialogs.names().count("Tfrmcadprod"), 0);
    // Still the three values of the first call: the refused click did not reach the label hook.
    EXPECT_EQ(etiquetas.size(), 3);
}

TEST_P(ListaProdutos, TheStockListingHonoursTheListAndNeedsTheSupervisor)
{
    // The refusal quotes this contact, so the setting must be there before the listing is asked
    // for.
    setPath("SUPORTE_Contato", "(41) 3333-0000");
    auto f = lista();
    QTest::keyClicks(f->dbgridprod, "cha ver");
    {
        DialogResponderScope dialogs(respostas());
        // With no authorisation function installed there is nobody to approve, and F5 ends in the
        // message.
        SetServiceAuthorisation({});
        QTest::keyClick(f->dbgridprod, Qt::Key_F5);
        EXPECT_EQ(alertas(dialogs), QStringList{QString::fromUtf8(
                                        "Função bloqueada, contate o suporte (41) 3333-0000, para utilização do "
                                        "Superusuário !")});
    }
    // Approves only this access number with this operation name, so a listing that asked for
    // anything else would be refused and no preview would arrive.
    SetServiceAuthorisation([](int acesso, const QString& operacao, TLogin&) {
        return acesso == 2200 && operacao == QStringLiteral("Listagem de produtos");
    });
    std::vector<qvreport::PageDocument> previstas;
    // Catches the finished document instead of showing it, so that its texts can be read below.
    qvreport::installPreview(
        [&previstas](const qvreport::PageDocument& doc, const qvreport::PrintOptions&) { previstas.push_back(doc); });
    f->btlistagemClick();
    ASSERT_EQ(previstas.size(), 1u);
    // The totals are looked up on the last page, the product lines on the first.
    const qvreport::Page& pagina = previstas.front().pages.back();
    // The text of the last item with this name on the page, its lines joined by spaces, or an
    // empty string if there is none.
    const auto texto = [&pagina](const char* nome) {
        const auto itens = pagina.find(QLatin1String(nome));
        return itens.empty() ? QString() : itens.back()->lines.join(u' ');
    };
    // Of the two listed, only the one with stock counts: 10 x 2,00 and 10 x 4,50.
    EXPECT_EQ(texto("total_custo"), "20,00");
    // Had product 21 counted with its -2, the totals would be 20 - 2 = 18,00 and 45 - 6 = 39,00.
    // Gross profit is the difference, 45 - 20 = 25.
    EXPECT_EQ(texto("total_venda"), "45,00");
    EXPECT_EQ(texto("total_lucro_bruto"), "25,00");
    const QStringList textos = previstas.front().pages.front().texts();
    // Product 21 is printed although it adds nothing to the totals; product 20 was filtered out by
    // the search and must not appear.
    EXPECT_TRUE(textos.contains("CHAVEIRO VERMELHO"));
    EXPECT_FALSE(textos.contains("CHAVE DE FENDA"));
    EXPECT_TRUE(diario().contains(":LISTAGEM DO CADASTRO DE PRODUTOS :"));
}

TEST_P(ListaProdutos, ImagesGoToTheDataFolderAndComeBack)
{
    // Declared outside the if so that the server lives to the end of the test; the viewer and the
    // deletion need it as well.
    std::unique_ptr<qvtest::FakeFileServer> servidor;
    QString pastaImagens;
    if (isPostgres()) {
        // Client/server mode: the pictures travel through the shop's file server.
        servidor = std::make_unique<qvtest::FakeFileServer>(databases().folder() / "servidor");
        // Borrows a free port: the system picks one, the number is noted and the listener closed
        // so that the port can be used again.
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
        const int envio = livre.serverPort();
        livre.close();
        // The fake server and the LAN_Porta_Envio_Arquivos setting must hold the same number.
        servidor->workstationPort = envio;
        setPath("hostserver", "127.0.0.1");
        setPath("LAN_Porta_Servidor_Arquivos", servidor->port());
        setPath("LAN_Porta_Envio_Arquivos", envio);
        setPath("Caminho_Servidor_de_Arquivos", QString::fromStdString(kPastaServidor));
        // Where the fake server keeps the images on disk, so that the checks below are the same
        // for both engines.
        pastaImagens = QString::fromStdString(servidor->local(kPastaServidor + "\\imagens").string());
    } else {
        pastaImagens = LanFiles::caminhoLocal(PastaImagens());
    }
    // The file name contains the time, so the clock is fixed: 2026-03-05 09:30:15.007 becomes
    // 20260305093015007 in the name.
    Clock::set(QDateTime(QDate(2026, 3, 5), QTime(9, 30, 15, 7)));
    exec("update produtos set barra='../7891' where codigo=22"); // no barcode leads out of the folder
    // A camera that delivers one plain green picture, so no device is needed.
    Tfrmcaptura::setFabricaCamera([] {
        QImage i(32, 24, QImage::Format_RGB32);
        i.fill(Qt::darkGreen);
        return std::make_unique<FakeCamera>(QList<QImage>{i});
    });
    auto f = lista();
    naLinha(22);
    {
        // Fires the capture timer by hand and then accepts, which keeps the test independent of
        // real time.
        DialogResponderScope dialogs([](DialogRequest& r) {
            if (auto* captura = qobject_cast<Tfrmcaptura*>(r.dialog.data())) {
                captura->TimerTimer();
                captura->btokClick();
            }
        });
        f->btnovaimagemClick();
        EXPECT_EQ(dialogs.names(), QStringList{"Tfrmcaptura"});
    }
    // The barcode '../7891' contributes only 7891, then come the stamp and the date and time.
    // Computed before Clock::reset(), since both parts depend on the fixed clock.
    const QString nome = QStringLiteral("7891") + CarimboYYDDZ(Clock::now()) + "20260305093015007.jpg";
    // The table holds the bare file name, without a folder.
    EXPECT_EQ(valor("select arquivo from prod4 where codigo=22").toString(), nome);
    EXPECT_TRUE(QFile::exists(pastaImagens + "/" + nome)) << pastaImagens.toStdString();
    EXPECT_FALSE(QFile::exists(ProgramFolder::file(nome))) << "the local copy is gone";
    EXPECT_EQ(tblprod4().FieldByName("arquivo").AsString(), nome);
    Clock::reset();

    // Seen in the viewer, from a copy in temp that goes afterwards.
    {
        // Given no answers, since here the scope only has to record which dialog opened.
        DialogResponderScope dialogs;
        QTest::keyClick(f->DBGridimagem, Qt::Key_Return);
        ASSERT_EQ(dialogs.seen().size(), 1u);
        EXPECT_EQ(dialogs.seen().front().name, "Tfrmimagem");
        EXPECT_FALSE(QFile::exists(ProgramFolder::file("temp/" + nome)));
    }
    // A missing file and one that is no picture.
    exec("insert into prod4 (codigo,arquivo) values (22,'sumiu.jpg'),(22,'estragado.jpg')");
    // Of the two rows just inserted, only this one gets a file, and its bytes are plain text. That
    // separates the message for a missing file from the one for an unreadable picture.
    QFile estragado(pastaImagens + "/estragado.jpg");
    ASSERT_TRUE(estragado.open(QIODevice::WriteOnly));
    estragado.write("JFIF? nao");
    estragado.close();
    DialogResponderScope dialogs(respostas({QString::fromUtf8("A imagem selecionada será excluída ?!")}));
    VerImagem("sumiu.jpg");
    VerImagem("estragado.jpg");
    VerImagem(QString());
    // Deleting the row keeps the file.
    Reabre(tblprod4());
    // prod4 now has three images for product 22, so the row must be chosen by name before
    // deleting.
    ASSERT_TRUE(tblprod4().Locate("arquivo", nome));
    f->btapagaimagemClick();
    // The messages in the order of the calls: missing, unreadable, no name given, then the
    // question before deleting.
    EXPECT_EQ(alertas(dialogs), (QStringList{QString::fromUtf8("A imagem sumiu.jpg não foi encontrada !"),
                                             QString::fromUtf8("Foto inexistente ou corrompida !"),
                                             QString::fromUtf8("Não existe imagem para visualizar !"),
                                             QString::fromUtf8("A imagem selecionada será excluída ?!")}));
    EXPECT_EQ(valor("select count(*) from prod4 where arquivo=?", {nome}).toInt(), 0);
    EXPECT_TRUE(QFile::exists(pastaImagens + "/" + nome));
}

// Puts one movement of each kind on its own day, so that sorting by date gives one predictable
// line for each.
TEST_P(ListaProdutos, TheHistoryGathersTheProductsMovements)
{
    exec("insert into cliente (codigo,nome,cnpj) values (50,'DISTRIBUIDORA','12345678000195')");
    exec("insert into compra (numero,documento,CODIGO_FORNECEDOR,Compra_expressa) values (1,'NF123',50,false)");
    // Two purchase lines of the same product. The second, with 99 units, has compra_baixada false
    // and must not show up in the history.
    exec("insert into compra1 (numero,codigo,qtde,custo,vl_venda,data_compra,hora_entrada,compra_baixada,"
         "Compra_expressa) values (1,20,12,5,9,'2026-01-10','08:00:00',true,true),"
         "(1,20,99,5,9,'2026-01-11','08:00:00',false,false)");
    exec("insert into cupom (numero,data,hora,codigo,nfce_numero) values (7,'2026-01-12','10:00:00',?,321)",
         {SaleCatalogue::kClienteLimite});
    // The expected value of 8.5 is 10 less 10 percent, which is 9, less the 0.5 of rounding.
    exec("insert into cupom1 (item,numero,codigo,qtde,custo,valor_bruto_unitario,valor_arredondamento_unitario,"
         "desconto_percentual) values (71,7,20,2,5,10,0.5,10)");
    exec("insert into inventario (data,hora,codigo,qtde_atual,venda,custo,tipo) values "
         "('2026-01-13','11:00:00',20,30,9,5,1)");
    exec("insert into perdas (codigo,data,hora,qtde,grupo) values (20,'2026-01-14','12:00:00',1,'QUEBRA')");
    int telas = 0;
    // Stands in for the history screen and only counts how often it is opened.
    telasDoCadastro().HistoricoProduto = [&telas] { ++telas; };
    auto f = lista();
    naLinha(20);
    f->bthistoricoClick();
    EXPECT_EQ(telas, 1);
    // The history is gathered in the local database, not in the shop's, and is read back from
    // there.
    const RowSet h = dm().dblocal.Select(
        "select data,qtde_compra,qtde_venda,qtde_inventario,qtde_perdas,valor,documento,nome,tipo_de_compra "
        "from historico order by data");
    // Flattens each row into one string for comparison. Dates are shortened to day and month, and
    // a null becomes an empty field between two bars.
    QStringList linhas;
    for (const Row& r : h.rows) {
        QStringList l;
        for (const QVariant& v : r)
            l << (v.metaType().id() == QMetaType::QDate ? v.toDate().toString("dd/MM") : v.toString());
        linhas << l.join(u'|');
    }
    EXPECT_EQ(linhas, (QStringList{"10/01|12||||9|NF123|DISTRIBUIDORA|1", "12/01||2|||8.5|321|CLIENTE COM LIMITE|",
                                   "13/01|||30||9|||", "14/01||||1|||QUEBRA|"}));
    // A product without movements: an empty history.
    naLinha(21);
    f->bthistoricoClick();
    // The four rows of product 20 must be gone as well, so each run has to start from an empty
    // table.
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from historico").toInt(), 0);
    // Without the history screen installed, nothing opens.
    telasDoCadastro().HistoricoProduto = nullptr;
    DialogResponderScope dialogs(respostas());
    f->bthistoricoClick();
    // No message either: a missing hook is passed over in silence.
    EXPECT_EQ(alertas(dialogs), QStringList{});
}

QV_INSTANTIATE_BOTH_ENGINES(ListaProdutos);

} // namespace
