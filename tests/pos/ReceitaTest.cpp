// The sale viewer and the sale search on recorded sales, on both engines.
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/LookupScreens.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "pos/NeighbourServices.h"
#include "pos/SaleTables.h"
#include "pos/ServicosImpressao.h"
#include "pos/ubuscareceita.h"
#include "pos/ureceita.h"
#include "pos/usangria.h"
#include "pos/uutil.h"
#include "tests/pos/CashScreensFixture.h"
#include "tests/support/Fotografia.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using qvtest::texts;

using qvtest::SaleCatalogue;

// Installs itself as the NFC-e services for as long as the object lives and keeps the numbers it
// is asked to e-mail. Whatever else the screens ask of those services gets the answers of
// NeutralNFCeServices.
class Emails : public NeutralNFCeServices {
public:
    Emails() { InstalarServicosDaNFCe(this); }
    // Uninstalling here matters because the installed pointer is to a local of the test; a later
    // call would otherwise reach a destroyed object.
    ~Emails() override { InstalarServicosDaNFCe(nullptr); }
    bool EnviarEmailNFCe(const QString& numero) override
    {
        sent << numero;
        return true;
    }
    QStringList sent;
};

// Sales are written straight into the recorded tables, so each test chooses the exact client,
// kind, shift, address and note number it needs without going through the sale screen.
class Receitas : public qvtest::CashScreensEngines {
protected:
    // A recorded sale of shift `turno`: one line of ARROZ and one payment.
    void venda(int numero, int cliente, int tipo, const QVariant& estornada, int turno = 7,
               const QVariant& endereco = 0, const QVariant& nfce = QVariant())
    {
        // The amounts are fixed at 20 to agree with the item (2 x 10) and the payment written
        // below. `estornada` and `nfce` are variants so that a test can store a null: a sale never
        // marked as reversed, or one without a note.
        banco().Exec(
            "insert into cupom (numero,data,hora,codigo,produtos,total,turno_numero,tipo_de_venda,"
            "venda_estornada,endereco_entrega,nfce_numero,terminal) values (?,?,?,?,20,20,?,?,?,?,?,'CAIXA01')",
            {numero, QDate(2026, 6, 1), QTime(9, 30), cliente, turno, tipo, estornada, endereco, nfce});
        // The item key is derived from the sale number, so sales with different numbers never
        // collide: sale 12 gets item 121.
        banco().Exec("insert into cupom1 (item,numero,codigo,barra,qtde,valor_bruto_unitario,desconto_percentual,custo)"
                     " values (?,?,?,?,2,10,0,5)",
                     {numero * 10 + 1, numero, SaleCatalogue::kArroz, SaleCatalogue::barra(SaleCatalogue::kArroz)});
        banco().Exec("insert into cupom2 (numero,forma,valor,evento,tpIntegra,NSU) values (?,'PIX',20,8,1,'E2E-1')",
                     {numero});
    }
    // The texts of the grid's column with that caption.
    static QStringList column(QTableView* grid, const QString& caption)
    {
        // Columns are found by caption, so the tests don't depend on their order. With an unknown
        // caption `col` ends equal to columnCount(), the row loop never runs and the list comes
        // back empty, just as for a grid without rows.
        QAbstractItemModel* m = grid->model();
        int col = 0;
        while (col < m->columnCount() && m->headerData(col, Qt::Horizontal).toString() != caption)
            ++col;
        QStringList v;
        for (int r = 0; col < m->columnCount() && r < m->rowCount(); ++r)
            v << m->index(r, col).data().toString().trimmed();
        return v;
    }
};

TEST_P(Receitas, LastSaleButtonBeforeAnySale)
{
    // With -1 the terminal has no last sale: the button must give the message and the beep instead
    // of opening the viewer.
    state_.numero_da_ultima_venda = -1;
    DialogResponderScope dialogs;
    AbrirUltimaReceita();
    EXPECT_EQ(texts(dialogs), QStringList{"Não foi feito venda ainda depois que o sistema foi iniciado !"});
    EXPECT_EQ(sound_.played(), std::vector<std::string>{"beep"});

    venda(31, 1, 0, false);
    state_.numero_da_ultima_venda = 31;
    // A second scope starts with an empty record, so the names checked below are those of this
    // call alone and not the earlier warning.
    DialogResponderScope shown;
    AbrirUltimaReceita();
    ASSERT_EQ(shown.names(), QStringList{"Tfrmreceita"});
    EXPECT_EQ(shown.seen()[0].texts, (QStringList{"Receita", "31"}));
}

// Checks how the kind of sale, the client and the stored address decide the text blocks, first
// through DadosAdicionaisVenda alone and then in the viewer.
TEST_P(Receitas, AddressAndObservationBlocks)
{
    const QString igual(80, '=');
    const QString traco(80, '-');
    banco().Exec("update cliente set endereco='RUA A',numero='10',complemento='AP 2',bairro='CENTRO',cidade='ITU' "
                 "where codigo=?",
                 {SaleCatalogue::kClienteLimite});
    // Index 5 is the value sale 4 carries in endereco_entrega; the other sales carry 0. The null
    // complement must leave no text of its own, only the space after "Numero 20 ".
    banco().Exec("insert into cli2 (codigo,indice,endereco,numero,complemento,bairro,cidade,uf,referencia) values "
                 "(?,5,'RUA B','20',NULL,'VILA','SALTO','SP','PORTAO AZUL')",
                 {SaleCatalogue::kClienteLimite});
    venda(1, 1, 0, false); // client 1, LOCAL
    venda(2, SaleCatalogue::kClienteLimite, 3, false); // delivery to the client's own address
    venda(3, SaleCatalogue::kClienteLimite, 0, false); // a counter sale to a registered client
    venda(4, SaleCatalogue::kClienteLimite, 3, false, 7, 5); // delivery to a stored address
    // The empty second line and the null fourth one must both be skipped, so sale 1 shows two
    // observation lines between its rules.
    banco().Exec("insert into cupom6 (numero,obs1_venda,obs2_venda,obs3_venda,obs4_venda) values "
                 "(1,'SEM CEBOLA','','TROCO P/ 50',NULL)");
    // Sales 2 and 3 share a client and differ in kind: the delivery (3) gets the "ENDERECO DE
    // ENTREGA" heading, the counter sale (0) the bare address. Sale 4 takes its address from cli2
    // instead of the client's record. Sale 1, of client 1, has no address block at all.
    const struct Case {
        int numero;
        QStringList linhas;
    } cases[] = {
        {1, {traco, "INFORMAÇÕES COMPLEMENTARES", traco, "SEM CEBOLA", "TROCO P/ 50", traco}},
        {2, {"ENDERECO DE ENTREGA", igual, "RUA A, 10 AP 2", "CENTRO", "ITU", traco}},
        {3, {"RUA A, 10 AP 2", "CENTRO", "ITU", traco}},
        {4,
         {"ENDERECO DE ENTREGA", igual, "RUA B", "Numero 20 ", "Bairro :VILA", "Cidade :SALTO SP",
          "Referencia :PORTAO AZUL", traco}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DadosAdicionaisVenda(c.numero), c.linhas) << c.numero;

    // The viewer shows them with the sale's header and its grids.
    ASSERT_TRUE(PosicionarVendaGravada(4));
    // The form is given no sale number; it shows the recorded sale positioned just before, so
    // PosicionarVendaGravada has to come first.
    Tfrmreceita form;
    form.FormActivate();
    EXPECT_EQ(form.dados_adicionais->toPlainText(), cases[3].linhas.join('\n'));
    EXPECT_EQ(form.data->text(), "01/06/2026");
    EXPECT_EQ(form.codigo->text(), QString::number(SaleCatalogue::kClienteLimite));
    EXPECT_EQ(form.nome->text(), "CLIENTE COM LIMITE");
    EXPECT_EQ(column(form.DBGridprodcupom, "Descrição do Produto"), QStringList{"ARROZ D'AGUA 5KG"});
    EXPECT_EQ(column(form.DBGridprodcupom, "Total R$"), QStringList{"20,00"});
    EXPECT_EQ(column(form.dbgridpgto, "Forma"), QStringList{"PIX"});
}

TEST_P(Receitas, ViewerKeys)
{
    // Sale 8 has no note number and sale 9 has 345. That is the difference between F8 being
    // refused and F8 sending the e-mail.
    venda(8, 1, 0, false);
    venda(9, 1, 0, false, 7, 0, 345);
    ASSERT_TRUE(PosicionarVendaGravada(8));
    Emails emails;
    QStringList impressos;
    ServicosImpressao& s = servicosImpressao();
    s.ImprimirComprovanteVenda = [&](int n) { impressos << QString("comprovante %1").arg(n); };
    s.ImprimeCupomPedido = [&](int n, const QString& arquivo) {
        // Only the file name is kept, so the check doesn't depend on the folder. An empty path
        // leaves "pedido 8 " with its trailing space, which tells a print without a file from one
        // with ped-8.pdf.
        impressos << QString("pedido %1 %2").arg(n).arg(arquivo.section('/', -1));
    };
    s.ImprimirCarne = [&](int n) { impressos << QString("carne %1").arg(n); };
    DialogResponderScope dialogs;
    Tfrmreceita form;
    form.FormActivate();
    for (int key : {Qt::Key_F2, Qt::Key_F5, Qt::Key_F7, Qt::Key_F8})
        QTest::keyClick(form.DBGridprodcupom, Qt::Key(key));
    setPath("NFCE_danfce_modelo", 1);
    // The key goes to the text box this time: the shortcuts must work wherever the focus is, not
    // just in the grid. With the model setting at 1, F5 prints the order form instead of the
    // receipt.
    QTest::keyClick(form.dados_adicionais, Qt::Key_F5);
    // The entries follow the order of the keys: F2, F5 and F7 from the loop, then the second F5.
    // F8 prints nothing and accounts for the single message checked next.
    EXPECT_EQ(impressos, (QStringList{"pedido 8 ped-8.pdf", "comprovante 8", "carne 8", "pedido 8 "}));
    EXPECT_EQ(texts(dialogs), QStringList{"O movimento atual não é NFCe. Não é possível enviar documento !"});
    // Both F5 presses are logged as reprints, although the changed setting sent them to different
    // print-outs.
    EXPECT_EQ(logText().count("REIMPRESSÃO DE COMPROVANTE VENDA NR.8 R$          20,00"), 2);
    EXPECT_TRUE(emails.sent.isEmpty());
    QTest::keyClick(form.DBGridprodcupom, Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);

    ASSERT_TRUE(PosicionarVendaGravada(9));
    Tfrmreceita nfce;
    QTest::keyClick(nfce.DBGridprodcupom, Qt::Key_F8);
    EXPECT_EQ(emails.sent, QStringList{"345"});
    // `s` refers to the shared services, so this resets them for the tests that follow. The
    // lambdas hold `impressos` by reference and must not outlive it.
    s = ServicosImpressao();
}

// F9 redoes the sale into an empty one: its items and its client come back,
// its payments stay with the recorded sale; a second redo with that sale on
// the screen is refused and merges nothing.
TEST_P(Receitas, RedoLoadsTheItemsAndClientIntoAnEmptySaleOnly)
{
    venda(12, SaleCatalogue::kClienteLimite, 0, false);
    ASSERT_TRUE(PosicionarVendaGravada(12));
    {
        Tfrmreceita form;
        QTest::keyClick(form.DBGridprodcupom, Qt::Key_F9);
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // The one ARROZ line with its quantity of 2 is now in the sale in progress, which is also what
    // makes the second redo below find a sale on the screen.
    EXPECT_EQ(lineCount(), 1);
    EXPECT_DOUBLE_EQ(line(1, "qtde").toDouble(), 2);
    EXPECT_EQ(state_.Venda_cliente.codigo, SaleCatalogue::kClienteLimite);
    EXPECT_EQ(state_.Venda_cliente.nome, "CLIENTE COM LIMITE");
    // The recorded sale keeps its PIX payment: nothing of it comes back.
    EXPECT_EQ(lineCount("vendanfce1"), 0);
    EXPECT_EQ(banco().SelectValue("select count(*) from cupom2 where numero=12").toInt(), 1);

    DialogResponderScope dialogs;
    Tfrmreceita outra;
    // The button must obey the same rule as F9. Sale 12 is still the positioned one, so accepting
    // it would double the ARROZ line.
    outra.btrefazer->click();
    EXPECT_NE(outra.result(), QDialog::Accepted);
    EXPECT_EQ(texts(dialogs),
              QStringList{"Há uma venda em andamento na tela. Encerre-a ou cancele-a antes de refazer outra !"});
    EXPECT_EQ(lineCount(), 1);
}

TEST_P(Receitas, SearchListsTheShiftsSalesNotReversed)
{
    // Each sale differs from sale 1 in what a filter looks at: kind, client, reversal mark or
    // shift. Sales 4 and 5 are of kind 0 like sale 1, so they would show up in the first two cases
    // if the reversal or the shift were ignored.
    venda(1, 1, 0, false);
    venda(2, 1, 1, QVariant()); // never marked: not reversed
    venda(3, SaleCatalogue::kClienteLimite, 2, false);
    venda(4, 1, 0, true); // reversed
    venda(5, 1, 0, false, 6); // another shift
    // As a filter, kind 3 means all kinds: it returns sales of kinds 0, 1 and 2. An empty client
    // text sets no client filter, while "10" leaves just sale 3, the one of kClienteLimite.
    const struct Case {
        int tipo;
        const char* cliente;
        QList<int> numeros;
    } cases[] = {
        {3, "", {1, 2, 3}}, {0, "", {1}}, {1, "", {2}}, {2, "", {3}}, {3, "10", {3}},
    };
    for (const Case& c : cases) {
        Tfrmbuscareceitas form;
        form.FormActivate();
        // The sales are dated 2026, outside this range, so a search that used the dates would come
        // back empty.
        form.edtdtivendas->setText("01/01/2000");
        form.edtdtfvendas->setText("02/01/2000"); // the dates take no part
        form.setTipoVenda(c.tipo);
        form.edtcodigoclireceitas->setText(c.cliente);
        form.btfiltrarClick();
        QList<int> achados;
        for (const QString& n : column(form.dbgridvendas, "Número"))
            achados << n.toInt();
        EXPECT_EQ(achados, c.numeros) << c.tipo << " " << c.cliente;
        // The form is never shown here, so isVisible() would be false for its children;
        // isVisibleTo() tells whether they would appear along with the form.
        EXPECT_TRUE(form.btok->isVisibleTo(&form));
        EXPECT_TRUE(form.pnvendas->isVisibleTo(&form));
    }
}

TEST_P(Receitas, SearchChoiceAndCancel)
{
    venda(1, 1, 0, false);
    venda(2, 1, 0, false);
    {
        Tfrmbuscareceitas form;
        form.FormActivate();
        EXPECT_EQ(form.edtdtivendas->text(), "01/01/1800");
        EXPECT_EQ(form.tipoVenda(), 3);
        // Moving off the first row proves that Enter takes the current row: sale 2 and not sale 1.
        form.vendas().Last();
        QTest::keyClick(form.dbgridvendas, Qt::Key_Return);
        EXPECT_EQ(form.numero(), 2);
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    {
        Tfrmbuscareceitas form;
        form.FormActivate();
        form.btcancelar->click();
        // Zero is the "no sale chosen" answer, which callers must tell from a real sale number.
        EXPECT_EQ(form.numero(), 0);
    }
    // The cancellation button takes no sale from a cancelled search.
    DialogResponderScope dialogs;
    // The qualified name skips virtual dispatch, so the real SearchSales runs and opens its
    // dialog, whatever the installed screens override.
    EXPECT_EQ(saleScreens().SaleScreens::SearchSales(), 0);
    EXPECT_EQ(dialogs.names(), QStringList{"Tfrmbuscareceitas"});
}

TEST_P(Receitas, SearchClientByCode)
{
    Tfrmbuscareceitas form;
    DialogResponderScope dialogs;
    form.edtcodigoclireceitas->setText("99");
    QTest::keyClick(form.edtcodigoclireceitas, Qt::Key_Return);
    EXPECT_EQ(texts(dialogs), QStringList{"Cliente não encontrado !!"});
    EXPECT_EQ(form.edtcodigoclireceitas->text(), "");
    // The whole text must be taken as a code that matches nobody. If its quotes reached the SQL,
    // the condition would be true for every client and one would be found. The message count goes
    // from 1 to 2 instead.
    form.edtcodigoclireceitas->setText("1' or '1'='1");
    QTest::keyClick(form.edtcodigoclireceitas, Qt::Key_Return);
    EXPECT_EQ(texts(dialogs).size(), 2);
    form.edtcodigoclireceitas->setText(QString::number(SaleCatalogue::kClienteLimite));
    QTest::keyClick(form.edtcodigoclireceitas, Qt::Key_Return);
    EXPECT_EQ(form.edtnomeclireceitas->text(), "CLIENTE COM LIMITE");
    // An empty code opens the client search in pick mode.
    PedidoCliente pedido;
    LookupScreens::InstalarBuscaCliente([&pedido](const PedidoCliente& p) {
        pedido = p;
        ClienteEscolhido escolhido;
        // Only the code is filled in, so the name checked at the end has to come from the form's
        // own lookup of that code.
        escolhido.codigo = SaleCatalogue::kClienteDia20;
        return escolhido;
    });
    form.edtcodigoclireceitas->clear();
    QTest::keyClick(form.edtcodigoclireceitas, Qt::Key_Return);
    // The callback holds `pedido` by reference, so it is removed before that local goes away.
    LookupScreens::InstalarBuscaCliente({});
    EXPECT_TRUE(pedido.consulta);
    EXPECT_EQ(form.edtcodigoclireceitas->text(), QString::number(SaleCatalogue::kClienteDia20));
    EXPECT_EQ(form.edtnomeclireceitas->text(), "CLIENTE DIA 20");
}

// With QV_SCREENSHOTS=<folder> under xvfb-run: the cash operations, the
// viewer with an address block and observations, the search with results
// and the utilities menu.
TEST_P(Receitas, Screenshots)
{
    // One engine is enough for pictures, and running on both would produce each file twice.
    if (qEnvironmentVariable("QV_SCREENSHOTS").isEmpty() || GetParam() != SqlEngine::SQLite)
        GTEST_SKIP() << "QV_SCREENSHOTS not set";
    banco().Exec("insert into cli2 (codigo,indice,endereco,numero,complemento,bairro,cidade,uf,referencia) values "
                 "(?,5,'RUA DAS FLORES','120','CASA 2','JARDIM AMERICA','SOROCABA','SP','AO LADO DA PADARIA')",
                 {SaleCatalogue::kClienteLimite});
    // Delivery to the stored address 5 with a note number, so the viewer's picture has the address
    // block; the cupom6 row below adds the observations.
    venda(41, SaleCatalogue::kClienteLimite, 3, false, 7, 5, 1021);
    venda(42, 1, 0, false);
    venda(43, SaleCatalogue::kClienteDia20, 1, false);
    banco().Exec("insert into cupom6 (numero,obs1_venda,obs2_venda) values (41,'ENTREGAR APOS AS 18H',"
                 "'TROCO PARA R$ 50,00')");
    {
        Tfrmsangria form;
        form.edtforma->setText("DINHEIRO");
        form.edtvalor->setText("         150,00");
        qvtest::Fotografar(form, "sangria.png");
    }
    {
        ASSERT_TRUE(PosicionarVendaGravada(41));
        Tfrmreceita form;
        qvtest::Fotografar(form, "receita.png");
    }
    {
        Tfrmbuscareceitas form;
        qvtest::Fotografar(form, "procurar_receita.png");
    }
    {
        Tfrmutil form;
        qvtest::Fotografar(form, "utilitarios.png");
    }
}

// TEST_P only defines the tests; this line makes them run, once per engine.
QV_INSTANTIATE_BOTH_ENGINES(Receitas);

} // namespace
