// The touch sales screen, the weighing dialog and the checkout scale, driven
// without a visible window on the shop fixture (both engines); the scale is
// scripted and every dialog is answered through the responder.
#include "core/ArquivoPesagem.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/DocumentChecks.h"
#include "core/NumberText.h"
#include "core/ProgramExit.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "platform/scale/ScriptedScale.h"
#include "pos/ArquivoPesagem.h"
#include "pos/BalancaCheckout.h"
#include "pos/LayoutTouch.h"
#include "pos/SaleTables.h"
#include "pos/uitens.h"
#include "pos/upesagem.h"
#include "pos/uprinc.h"
#include "pos/utouch.h"
#include "tests/pos/RecordingFixture.h"
#include "tests/support/StandInScale.h"
#include "tests/support/Fotografia.h"

#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using qvtest::SaleCatalogue;
using qvtest::texts;

// Twelve digits go in and the check digit is appended, so the tests write only the meaningful part
// of a barcode. "540000000001" weighs 5 + 4x3 + 1x3 = 20, which gives check digit 0 and the code
// 5400000000010.
QString gtinDe(const QString& doze) { return doze + DigitoEAN13(doze); }

// --- Layout: pure functions ------------------------------------------------

TEST(LayoutTouch, GridButtonsAndCaptions)
{
    // The expected counts agree with a 5 pixel margin and cells 167 wide by 60 high. 5 + 6x167 =
    // 1007 fits in 1012 and 5 + 8x167 = 1341 fits in 1346. In height 5 + 5x60 = 305 fits in 316,
    // while a sixth row would need 365.
    EXPECT_EQ(GradeDoPainelProdutos({1012, 316}).porLinha, 6);
    const GradeProdutosTouch g = GradeDoPainelProdutos({1346, 316});
    EXPECT_EQ(g.porLinha, 8);
    EXPECT_EQ(g.porColuna, 5);
    EXPECT_EQ(g.porPagina, 40);

    // Button numbers start at 1 and the second argument is the buttons per row. With six in a row
    // the seventh wraps to x = 5, y = 5 + 60, and its name carries the number padded to two
    // digits. A button 163 wide in a 167 cell leaves a gap of 4.
    const BotaoProdutoTouch b7 = BotaoProduto(7, 6);
    EXPECT_EQ(b7.nome, "btprod07");
    EXPECT_EQ(b7.geometria, QRect(5, 65, 163, 57));
    EXPECT_EQ(BotaoProduto(6, 6).geometria.topLeft(), QPoint(5 + 167 * 5, 5));
    EXPECT_EQ(BotaoProduto(12, 6).nome, "btprod12");

    // The break is a lone carriage return. The last row has it after 19 characters and comes back
    // as it was, so breaking a description a second time must not add another.
    const struct {
        QString descricao;
        QString quebrada;
    } descricoes[] = {
        {"PAO FRANCES KG ESPECIAL1", "PAO FRANCES KG ESPE\rCIAL1"}, // 25: 19, the break, the rest
        {"PAO DE QUEIJO 20 CHR", "PAO DE QUEIJO 20 CHR"}, // 20: unchanged
        {"PAO DE QUEIJO 20 CH\rX", "PAO DE QUEIJO 20 CH\rX"}, // already broken there
    };
    for (const auto& d : descricoes)
        EXPECT_EQ(QuebraDescricaoTouch(d.descricao), d.quebrada) << d.descricao.toStdString();
    // The stored carriage return has to become a line feed on the button, and the price takes a
    // line of its own below the description.
    EXPECT_EQ(LegendaBotaoProduto("PAO FRANCES KG ESPE\rCIAL1", 1234.5), "PAO FRANCES KG ESPE\nCIAL1\nR$ 1.234,50");

    TPreVendaTXT p;
    p.qtde = 1.25;
    p.valor = 20;
    p.total = 25;
    p.descricao = "QUEIJO PRATO";
    // Both lines are padded to 37 characters, and here they are joined by CR LF. The screen's
    // button shows the same two lines joined by a plain line feed, as the pending weighings test
    // expects.
    EXPECT_EQ(LegendaPesagem(p),
              AlinhaEsquerda("1,250 x R$ 20,00 = R$ 25,00", 37) + "\r\n" + AlinhaEsquerda("QUEIJO PRATO", 37));
    EXPECT_EQ(LegendaPesagem(p).split("\r\n").value(0).size(), 37);

    // From the keyboard outwards on the design screen.
    const LayoutTouch l = LayoutDaTelaTouch({1366, 768});
    // The keyboard ends at 951 + 405 = 1356, ten pixels short of the 1366 wide screen, the same
    // right edge as the product panel (10 + 1346). The panel ends at 326, so 8 pixels separate it
    // from the keyboard at 334.
    EXPECT_EQ(l.teclado, QRect(951, 334, 405, 397));
    EXPECT_EQ(l.pnformas.topLeft(), QPoint(818, 410));
    EXPECT_EQ(l.pnedicao.bottom(), l.pnformas.bottom());
    EXPECT_EQ(l.pnutil.topLeft(), QPoint(l.pnedicao.left() - 128, l.pnedicao.top()));
    EXPECT_EQ(l.pnprodutos, QRect(10, 10, 1346, 316));
    EXPECT_EQ(l.pnnavega.topLeft(), QPoint(90, 334));
    EXPECT_EQ(l.btpesagem.size(), 6);
    // The six weighing buttons stand 46 pixels apart, and the last one must still end inside the
    // utilities panel.
    EXPECT_EQ(l.btpesagem[1].top() - l.btpesagem[0].top(), 46);
    EXPECT_LE(l.btpesagem[5].bottom(), l.pnutil.bottom());
}

TEST(ArquivoPesagem, QuantityAndCode)
{
    // The quantity part comes first and is taken out before the code is
    // read; a text without its keys or separators, or with a quantity that
    // is no weighing, reads as nothing.
    const struct {
        // A refused quantity empties the code as well, so a caller never gets a code without its
        // weight. Zero, a negative and 123456789 are all refused while 99999,999 still passes,
        // which puts the upper limit between the two.
        const char* texto;
        double qtde;
        const char* codigo;
    } casos[] = {
        {"QTDE=1,250|CODIGO=15|", 1.25, "15"},
        {"QTDE=0,850|CODIGO=123|\r\n", 0.85, "123"},
        {"CODIGO=77|QTDE=2,5|", 2.5, "77"},
        {"QTDE=1,250CODIGO=15", 0, ""},
        {"", 0, ""},
        {"QTDE=-1,250|CODIGO=15|", 0, ""},
        {"QTDE=0|CODIGO=15|", 0, ""},
        {"QTDE=123456789|CODIGO=15|", 0, ""},
        {"QTDE=99999,999|CODIGO=15|", 99999.999, "15"},
    };
    for (const auto& c : casos) {
        const LeituraPesagem l = LerTextoPesagem(QString::fromLatin1(c.texto));
        EXPECT_DOUBLE_EQ(l.qtde, c.qtde) << c.texto;
        // Qt compares a null and an empty QString as equal, so the reader may return either for
        // "no code".
        EXPECT_EQ(l.codigo, QString::fromLatin1(c.codigo)) << c.texto;
    }
}

// --- The screen on the shop --------------------------------------------------

constexpr int kPao = 100; // PADARIA, 4,00
// The minimum of 5 sits between the prices tried later: a typed 4 is refused, and 6 less 10 %
// gives 5,40 and is accepted.
constexpr int kBolo = 101; // PADARIA, 10,00, minimum 5
constexpr int kPesado = 102; // PADARIA, sold by weight, 30,00
// Its touch_ordem is null, so tests reach it through the weighing files that carry CODIGO=15.
constexpr int kQueijoPrato = 15; // not on a button, 20,00 the kg

// The fixture seeds the products, puts a scripted scale behind the factory and drives the screen
// by calling its handlers. The helpers and members are public because the case tables reach them
// through a TouchScreen reference, which protected access would not allow from a test's derived
// class.
class TouchScreen : public qvtest::RecordingEngines {
protected:
    void SetUp() override
    {
        RecordingEngines::SetUp();
        // A failure or a skip inside the base set-up returns only from that function, so this one
        // has to stop by itself before it touches the databases.
        if (!dbs_)
            return;
        Database& b = dm().dbdados;
        // The unit is 'UN' for every product created here, the one sold by weight included: the
        // balanca flag set below is what makes it a weighed one. The group and the order are
        // variants so that a null order can be given.
        auto produto = [&b](int codigo, const char* descricao, double venda, const QVariant& linha,
                            const QVariant& ordem) {
            b.Exec("insert into produtos (codigo,ref,descricao,un,barra,venda,linha,touch_ordem,apagado) "
                   "values (?,?,?,'UN',?,?,?,?,false)",
                   {codigo, QString("R%1").arg(codigo), QString::fromUtf8(descricao), SaleCatalogue::barra(codigo),
                    venda, linha, ordem});
        };
        produto(kPao, "PAO FRANCES", 4, "PADARIA", "001");
        produto(kBolo, "BOLO DE CENOURA FATIA GRANDE", 10, "PADARIA", "002");
        produto(kPesado, "TORTA DOCE KG", 30, "PADARIA", "003");
        produto(kQueijoPrato, "QUEIJO PRATO", 20, "FRIOS", QVariant());
        // BEBIDAS comes first in alphabetical order, so these three are the buttons a newly opened
        // screen shows.
        for (int i = 0; i < 3; ++i)
            produto(200 + i, "REFRIGERANTE", 6, "BEBIDAS", QString("00%1").arg(i));
        b.Exec("update produtos set valor_minimo_de_venda=5 where codigo=?", {kBolo});
        b.Exec("update produtos set balanca=true where codigo=?", {kPesado});
        // The factory must be in place before a screen or dialog is created. Ownership of the
        // scale goes to the caller, while scale_ keeps a plain pointer to the newest one so that a
        // test can change its readings or ask whether it is active.
        SetScaleFactory([this] {
            auto s = std::make_unique<ScriptedScale>();
            s->leituras = leituras_;
            scale_ = s.get();
            return s;
        });
        tblvenda().Open();
        tblvenda1().Open();
        tblvenda2().Open();
        sound_.clear();
    }
    void TearDown() override
    {
        // The screen goes first, while the databases and the fixture it works with still exist.
        // The factory captured this fixture, so it is emptied before the fixture dies, and the
        // exit request is cleared so that it does not reach the next test.
        form_.reset();
        SetScaleFactory({});
        clearProgramExitRequest();
        RecordingEngines::TearDown();
    }

public:
    // A screen after its first activation.
    Tfrmtouch& tela()
    {
        // The new screen is built before the assignment destroys the previous one, so two exist
        // for a moment. A test that stands for a restart calls form_.reset() first. References
        // returned by an earlier call are no longer valid after this one.
        form_ = std::make_unique<Tfrmtouch>();
        // Called by hand because the window is not shown here. Activation does real work, such as
        // dropping payment lines that nothing paid, so data a test wants found at opening must be
        // written before tela().
        form_->FormActivate();
        return *form_;
    }
    // Typed on the number pad: the operators are the pad's, the rest goes
    // into the edit.
    void digitar(const QString& texto)
    {
        // edtrefKeyPress returns the character to insert, or a null one when it has consumed it as
        // an operator. With "2*3" the 2 goes into the edit, the '*' takes it as the quantity, and
        // the 3 is left in the edit.
        for (QChar c : texto) {
            const QChar r = form_->edtrefKeyPress(c);
            if (!r.isNull())
                form_->edtref->insert(QString(r));
        }
    }
    // Gives null when no button has that name; the tests use the result directly, so the name must
    // exist.
    QToolButton* botao(const QString& nome) { return form_->findChild<QToolButton*>(nome); }
    int botoesVisiveis()
    {
        // Entries of the list may be null, hence the first test. isHidden() is asked instead of
        // isVisible() because the screen itself is usually not shown, and then isVisible() is
        // false for every child.
        int n = 0;
        for (QToolButton* b : form_->lista_botoes_produtos)
            n += b && !b->isHidden();
        return n;
    }
    // The index counts from 0 among the cells in use. A product that is not in the current list
    // gives -1, and the callers pass the result straight on to btprodClick, so the right group has
    // to be chosen first.
    int celulaDe(int codigo)
    {
        for (int i = 0; i < form_->lista_de_produtos.size(); ++i)
            if (form_->lista_de_produtos[i].ativo && form_->lista_de_produtos[i].codigo == codigo)
                return i;
        return -1;
    }
    // The group dialog opens inside the click, so its answer must be arranged beforehand. The
    // responder ends with this function and does not touch later dialogs.
    void escolherGrupo(const QString& grupo)
    {
        DialogResponderScope picker([grupo](DialogRequest& r) {
            if (r.name == "Tfrmbuscalinhas")
                r.answer = grupo;
        });
        form_->btgrupo_nome->click();
    }

    std::unique_ptr<Tfrmtouch> form_;
    // Copied into a scale when the factory creates it. Set it before the screen or dialog is
    // built; for a scale that already exists, change scale_->leituras instead.
    QList<double> leituras_;
    // Not owned, and valid only as long as the screen or dialog holding the scale.
    ScriptedScale* scale_ = nullptr;
};

TEST_P(TouchScreen, GroupsAndPagesOfProductButtons)
{
    Tfrmtouch& f = tela();
    // FRIOS is listed although its only product added here has no touch order: the list of groups
    // does not depend on there being buttons to show. The screen opens on the first group.
    EXPECT_EQ(f.lista_de_grupos, (QStringList{"BEBIDAS", "FRIOS", "LINHA", "PADARIA"}));
    EXPECT_EQ(f.Produtos_Qtde_de_Botoes_por_Pagina, 40);
    EXPECT_EQ(f.btgrupo_nome->text(), "BEBIDAS");
    EXPECT_EQ(botoesVisiveis(), 3);
    EXPECT_EQ(botao("btprod01")->text(), "REFRIGERANTE\nR$ 6,00");

    escolherGrupo("PADARIA");
    EXPECT_EQ(f.btgrupo_nome->text(), "PADARIA");
    EXPECT_EQ(botoesVisiveis(), 3);
    EXPECT_EQ(botao("btprod02")->text(), "BOLO DE CENOURA FAT\nIA GRANDE\nR$ 10,00");
    // The tool tip keeps the carriage return of the broken description, while the caption above
    // has it turned into a line feed.
    EXPECT_EQ(botao("btprod02")->toolTip(), "BOLO DE CENOURA FAT\rIA GRANDE");

    // A group whose products have no button order: the buttons stay.
    escolherGrupo("FRIOS");
    EXPECT_EQ(f.btgrupo_nome->text(), "FRIOS");
    EXPECT_EQ(botao("btprod01")->text(), "PAO FRANCES\nR$ 4,00");
    EXPECT_EQ(botoesVisiveis(), 3);

    // Pages: 45 products in a group give a second page of 5.
    Database& b = dm().dbdados;
    // The order is text padded to three digits, so that sorting it as text gives the numeric order
    // ("002" before "010"). 45 products fill one page of 40 and leave 5.
    for (int i = 0; i < 45; ++i)
        b.Exec("insert into produtos (codigo,descricao,venda,linha,touch_ordem) values (?,?,1,'DOCES',?)",
               {300 + i, QString("DOCE %1").arg(i), QString("%1").arg(i, 3, 10, QChar('0'))});
    // The screen read its groups when it was activated, before DOCES existed, so the name is added
    // to the list by hand.
    f.lista_de_grupos << "DOCES";
    escolherGrupo("DOCES");
    EXPECT_EQ(botoesVisiveis(), 40);
    f.btprafrente->click();
    EXPECT_EQ(f.Produtos_Pagina_Atual, 1);
    EXPECT_EQ(botoesVisiveis(), 5);
    // A second step forward from the last page must leave the page number at 1.
    f.btprafrente->click();
    EXPECT_EQ(f.Produtos_Pagina_Atual, 1);
    // Switching group keeps the page; a page beyond the group's end leaves
    // the buttons as they were.
    escolherGrupo("PADARIA");
    // PADARIA has 3 products and page 1 would begin at the 41st, so the five DOCES buttons are
    // still on view.
    EXPECT_EQ(f.Produtos_Pagina_Atual, 1);
    EXPECT_EQ(botoesVisiveis(), 5);
    // The first click goes back to page 0 and the second proves that the number does not fall
    // below it.
    f.bttratras->click();
    f.bttratras->click();
    EXPECT_EQ(f.Produtos_Pagina_Atual, 0);
    EXPECT_EQ(botoesVisiveis(), 3);
}

TEST_P(TouchScreen, SellingFromTheItemPanelAndTheEdit)
{
    setConfignf("vl_max_prod", 100000);
    struct Caso {
        const char* nome;
        // The fixture is passed in when the case runs, because the table is built before the
        // screen exists.
        std::function<void(TouchScreen&)> entrada;
        double qtde; // -1: no line
        double total;
        QStringList mensagens;
    };
    // The cell is looked up when the returned function runs, not when the table is built: form_ is
    // still empty at that point and PADARIA has not been chosen yet.
    auto clicar = [](int codigo) { return [codigo](TouchScreen& t) { t.form_->btprodClick(t.celulaDe(codigo)); }; };
    const std::vector<Caso> casos = {
        {"3 then a button",
         [clicar](TouchScreen& t) {
             t.digitar("3");
             clicar(kPao)(t);
         },
         3,
         12,
         {}},
        {"2 * then 3 then a button",
         [clicar](TouchScreen& t) {
             // The '*' has already fixed the quantity at 2, so the 3 left in the edit is ignored
             // by the button and cleared: 2 x 4,00 = 8,00.
             t.digitar("2*3");
             clicar(kPao)(t);
         },
         2,
         8,
         {}},
        {"10 / on a product at 4,00",
         [clicar](TouchScreen& t) {
             // The '/' takes the typed figure as the total wanted, shown at once, and the quantity
             // follows from the product chosen: 10,00 / 4,00 = 2,5.
             t.digitar("10/");
             EXPECT_EQ(t.form_->lb_total_Bruto->text(), "10,00");
             clicar(kPao)(t);
         },
         2.5,
         10,
         {}},
        {"unit 4 below the minimum 5",
         [clicar](TouchScreen& t) {
             t.digitar("4=");
             clicar(kBolo)(t);
         },
         -1,
         0,
         {"O valor definido para venda é abaixo do mínimo permitido !!"}},
        {"unit 6 above the minimum, 10 % off",
         [clicar](TouchScreen& t) {
             // '=' sets the unit price and '-' the discount in percent: 6,00 less 0,60 is 5,40,
             // still above the minimum of 5. The labels are read before the button is clicked,
             // since a sold item resets the panel.
             t.digitar("6=10-");
             EXPECT_EQ(t.form_->lb_vl_liquido_unit->text(), "5,40"); // 6,00 less 10 %
             EXPECT_EQ(t.form_->lb_desconto_valor->text(), "0,60");
             clicar(kBolo)(t);
         },
         1,
         5.4,
         {}},
        {"a client badge", [](TouchScreen& t) { t.digitar(gtinDe("540000000001") + "\r"); }, -1, 0, {}},
        {"a tab's barcode",
         [](TouchScreen& t) { t.digitar(gtinDe("520000000001") + "\r"); },
         -1,
         0,
         {"Código de barras inválido para o sistema : Range 50... a 56... !"}},
        {"a product's barcode",
         [](TouchScreen& t) { t.digitar("2*" + SaleCatalogue::barra(SaleCatalogue::kArroz) + "\r"); },
         2,
         20,
         {}},
        {"a scale label with its total",
         [](TouchScreen& t) {
             // The mask splits the twelve digits into 2, 0123, 00 and 03000, followed by the check
             // digit. Code 0123 finds the product whose codigo_balanca is '123', and 03000 is a
             // total of 30,00, so the quantity is 30 / 20 = 1,5.
             SistemaSettings(::dm().dbdados).setValue("balanca_mascara_leitura", "2CCCC00TTTTTDV");
             ::dm().dbdados.Exec("update produtos set codigo_balanca='123' where codigo=?", {SaleCatalogue::kQueijo});
             t.digitar(gtinDe("201230003000") + "\r"); // 30,00 of cheese at 20,00 the kg
         },
         1.5,
         30,
         {}},
        {"a product without price",
         [](TouchScreen& t) { t.digitar(SaleCatalogue::barra(SaleCatalogue::kSemPreco) + "\r"); },
         -1,
         0,
         {"Produto sem preço ! Editar cadastro ?!"}},
        {"nothing found", [](TouchScreen& t) { t.digitar("XYZ\r"); }, -1, 0, {"Produto não encontrado !"}},
    };
    Tfrmtouch& f = tela();
    escolherGrupo("PADARIA");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The delete goes straight to the database, so the open data set has to be refreshed or it
        // would go on showing the line of the previous case.
        dm().dblocal.Exec("delete from vendanfce");
        tblvenda().Refresh();
        DialogResponderScope dialogs;
        c.entrada(*this);
        EXPECT_EQ(texts(dialogs), c.mensagens);
        // The edit must be empty after every entry, refused ones included, or the next figures
        // typed would be appended to the old ones.
        EXPECT_TRUE(f.edtref->text().isEmpty());
        // For a refused entry the absence of a line is all that is checked; the panel and total
        // checks below hold only after a sale.
        if (c.qtde < 0) {
            EXPECT_EQ(lineCount(), 0);
            continue;
        }
        ASSERT_EQ(lineCount(), 1);
        EXPECT_DOUBLE_EQ(line(1, "qtde").toDouble(), c.qtde);
        EXPECT_DOUBLE_EQ(line(1, "total_liquido").toDouble(), c.total);
        EXPECT_EQ(f.lb_qtde->text(), "0,000"); // the panel is ready for the next item
        EXPECT_EQ(f.lbitens->text(), QString::fromUtf8("001 Ítens"));
        EXPECT_EQ(f.lb_total_liquido->text(), FormataValor(c.total).trimmed());
    }
}

TEST_P(TouchScreen, UnitPriceAndDiscountNeedTheirRight)
{
    Tfrmtouch& f = tela();
    // The right is withdrawn after the screen has opened, so the check has to happen on each use
    // and not once at activation.
    recorded.deniedRights << 7;
    for (const QString& teclas : {QString("6="), QString("10-")}) {
        DialogResponderScope dialogs;
        digitar(teclas);
        EXPECT_EQ(texts(dialogs), QStringList{"Usuário não autorizado para esta operação (7) !"});
        EXPECT_TRUE(f.edtref->text().isEmpty());
    }
    DialogResponderScope dialogs;
    digitar("6");
    // The button must go through the same check as the typed '=': one message, and the unit price
    // stays at 0,00.
    f.btigual->click();
    EXPECT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(f.lb_vlbruto_unit->text(), "0,00"); // money in two decimals
    EXPECT_EQ(f.lb_desconto_percentual->text(), "0,00");
}

// Each dialog answered OK.
DialogResponder ok()
{
    // Presses the button named btok in any dialog that has one. A request without a dialog or
    // without that button is left unanswered.
    return [](DialogRequest& r) {
        if (r.dialog)
            if (auto* b = r.dialog->findChild<QPushButton*>(QStringLiteral("btok")))
                b->click();
    };
}

TEST_P(TouchScreen, FinishingWithAndWithoutTheNote)
{
    recorded.paymentScreen = [](const TPagamento& e) {
        TPagamento r = e;
        r.ok = true;
        // 10,00 in cash is exactly the price of the one rice sold in each round.
        r.pagamentos = {pgto("DINHEIRO", 0, 10)};
        return r;
    };
    Tfrmtouch& f = tela();
    // NFC-e only: both buttons finish as the first one does (the recording
    // issues the note itself).
    setPath("NFCE_Fiscal_NaoFiscal", 0);
    for (QToolButton* b : {f.btforma1, f.btforma2}) {
        SCOPED_TRACE(b->objectName().toStdString());
        recorded.calls.clear();
        ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
        DialogResponderScope dialogs;
        b->click();
        EXPECT_TRUE(recorded.calls.contains("RecordSale imprimir=1"));
        // The count is compared, not mere presence, so a button that issued the note twice would
        // fail here.
        EXPECT_EQ(recorded.calls.filter("EmitirNFCe").size(), 1);
        EXPECT_EQ(lineCount(), 0);
        EXPECT_TRUE(f.edtref->isEnabled());
    }
    EXPECT_EQ(count("cupom"), 2);

    // The note on demand, authorised: recorded, issued, a new sale.
    setPath("NFCE_Fiscal_NaoFiscal", 1);
    recorded.calls.clear();
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    {
        DialogResponderScope dialogs;
        // Ctrl+C reaches the key press handler as the control character with code 3, and here it
        // takes the path of recording the sale and then issuing the note.
        f.edtrefKeyPress(QChar(3)); // Ctrl+C
    }
    // Compare imprimir=1 above: when the note is issued as a step of its own, the sale is recorded
    // without printing.
    EXPECT_TRUE(recorded.calls.contains("RecordSale imprimir=0"));
    EXPECT_TRUE(recorded.calls.contains("EmitirNFCe numero=0 venda=1534"));
    // The two sales of the loop took numbers 1532 and 1533, so the third is 1534. A sale added
    // earlier in this test would shift it.
    EXPECT_EQ(count("cupom", "numero=1534"), 1);
    EXPECT_EQ(lineCount(), 0);

    // The note button is offered for sales only.
    state_.Terminal_Tipo_de_Movimento = 5;
    // The type was changed directly in the shared state, so the screen has to be told to bring its
    // label and buttons into line.
    f.MostrarTipoMovimentoTouch();
    EXPECT_TRUE(f.btforma2->isHidden());
    EXPECT_FALSE(f.btforma1->isHidden());
    EXPECT_EQ(f.lbtipo_de_venda->text(), QString::fromUtf8("ORÇAMENTO DE VENDA"));
}

TEST_P(TouchScreen, ANoteNotIssuedDeletesTheSaleAndKeepsTheCardPaid)
{
    setPath("NFCE_Fiscal_NaoFiscal", 1);
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 2));
    recorded.paymentScreen = [](const TPagamento& e) {
        TPagamento r = e;
        r.ok = true;
        // 15,00 by card and 5,00 in cash settle the two rices at 10,00. The split shows that the
        // two kinds of payment are treated differently when the note fails.
        r.pagamentos = {pgto("CARTAO", 7, 15), pgto("DINHEIRO", 0, 5)};
        return r;
    };
    recorded.nfceAnswer = 4;
    Tfrmtouch& f = tela();
    DialogResponderScope dialogs;
    f.btforma2->click();
    EXPECT_TRUE(recorded.calls.contains("EmitirNFCe numero=0 venda=1532"));
    EXPECT_FALSE(recorded.calls.join(";").contains("CancelPayGo")); // deleted, never reversed
    // The recorded sale disappears from both tables, yet the items stay on the screen to be
    // finished again.
    EXPECT_EQ(count("cupom"), 0);
    EXPECT_EQ(count("pdv1"), 0);
    EXPECT_EQ(lineCount(), 1);
    // The card line is back in the sale with its NSU, because that money has already been taken.
    // The cash line is not, since it can simply be entered again.
    const RowSet pagos = dm().dblocal.Select("select forma,NSU from vendanfce1");
    ASSERT_EQ(pagos.rows.size(), 1u);
    EXPECT_EQ(pagos.rows[0].value(0).toString(), "CARTAO");
    EXPECT_EQ(pagos.rows[0].value(1).toString(), "PG1");
    EXPECT_TRUE(f.edtref->isEnabled());
}

TEST_P(TouchScreen, AnApprovedPixLineSurvivesARefusedFinishingAndARestart)
{
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    // The payment lines are written before the screen opens, so the activation below meets them as
    // a previous run would have left them.
    addPayment("PIX", 8, 10, "PX1", "E2E1");
    addPayment("DINHEIRO", 0, 5); // left by the unfinished attempt
    recorded.paymentScreen = [](const TPagamento& e) {
        TPagamento r = e;
        r.ok = false;
        return r;
    };
    Tfrmtouch& f = tela();
    EXPECT_EQ(lineCount("vendanfce1"), 1); // the activation drops only what nothing paid
    {
        DialogResponderScope dialogs;
        f.btforma1->click();
    }
    EXPECT_EQ(count("cupom"), 0);
    // The refused finishing must leave both the item and the approved payment alone, and nothing
    // may reach cupom.
    EXPECT_EQ(lineCount(), 1);
    EXPECT_EQ(lineCount("vendanfce1"), 1);

    // The program starts again: the paid line is still there.
    form_.reset();
    tela();
    // The paid line lives in the local database and not in the screen object, which is why it
    // outlasts the screen destroyed above.
    const RowSet pagos = dm().dblocal.Select("select forma,NSU from vendanfce1");
    ASSERT_EQ(pagos.rows.size(), 1u);
    EXPECT_EQ(pagos.rows[0].value(1).toString(), "PX1");
    EXPECT_EQ(lineCount(), 1);
}

TEST_P(TouchScreen, ClearingTheSaleReversesThePaidLinesFirst)
{
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    addPayment("PIX", 8, 10, "PX1", "E2E1");
    Tfrmtouch& f = tela();
    // The PIX reversal is made to fail first. The operator confirms clearing the sale and is then
    // told that the payment must be cancelled, and neither the item nor the payment may be
    // removed.
    recorded.pixAnswer = [](const QString&) { return false; };
    {
        DialogResponderScope dialogs(ok());
        f.edtrefKeyDown(Qt::Key_F12);
        EXPECT_EQ(texts(dialogs), (QStringList{"A venda em andamento será cancelada (Reiniciar venda) ?!",
                                               "Necessário fazer o cancelamento do Pagamento via TEF para "
                                               "Reiniciar venda!"}));
    }
    EXPECT_TRUE(recorded.calls.join(";").contains("CancelPix"));
    EXPECT_EQ(lineCount(), 1);
    EXPECT_EQ(lineCount("vendanfce1"), 1);

    // Once the reversal succeeds both tables are emptied. This round uses the button where the
    // first used F12, so both ways in are covered.
    recorded.pixAnswer = [](const QString&) { return true; };
    {
        DialogResponderScope dialogs(ok());
        f.btlimpavenda->click();
    }
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(lineCount("vendanfce1"), 0);
    EXPECT_EQ(f.lbitens->text(), QString::fromUtf8("000 Ítens"));
}

TEST_P(TouchScreen, ButtonsBehindRights)
{
    Tfrmtouch& f = tela();
    // One right for each of the four buttons below; the number appears in the message, so a button
    // that asked for the wrong right would show a different text.
    recorded.deniedRights << 1500 << 520 << 6 << 30;
    const std::pair<QToolButton*, const char*> casos[] = {
        {f.btcomandas, "Usuário não autorizado a executar a operação ! (1500)"},
        {f.btturno, "Usuário não autorizado a efetuar a operação (520) !"},
        {f.bttipomov, "Usuário não autorizado a efetuar a operação (6) !"},
        {f.btgaveta, "Usuário não autorizado a efetuar a operação (30) !"},
    };
    for (const auto& [b, texto] : casos) {
        DialogResponderScope dialogs;
        b->click();
        EXPECT_EQ(texts(dialogs), QStringList{QString::fromUtf8(texto)});
    }
    // With the rights given back the same buttons act. The drawer service is replaced by a
    // counter, so no printer is needed and exactly one opening can be asserted.
    recorded.deniedRights.clear();
    int gaveta = 0;
    servicosImpressao().AbrirGavetaDinheiro = [&gaveta] { ++gaveta; };
    DialogResponderScope dialogs;
    f.btgaveta->click();
    EXPECT_EQ(gaveta, 1);
    f.bttipomov->click();
    EXPECT_TRUE(dialogs.names().contains("Tfrmtipomovimento"));
}

TEST_P(TouchScreen, KeysAndTheButtonsThatOpenOtherScreens)
{
    Tfrmtouch& f = tela();
    escolherGrupo("PADARIA");
    // Typed on the real edit: figures, '*' and Enter.
    QTest::keyClicks(f.edtref, "2*");
    EXPECT_EQ(f.lb_qtde->text(), "2,000");
    QTest::keyClicks(f.edtref, SaleCatalogue::barra(SaleCatalogue::kPizza));
    QTest::keyClick(f.edtref, Qt::Key_Return);
    ASSERT_EQ(lineCount(), 1);
    EXPECT_DOUBLE_EQ(line(1, "qtde").toDouble(), 2);

    struct Caso {
        const char* nome;
        std::function<void()> acao;
        QString chamada; // the neighbour reached, "" none
        QStringList dialogos; // first lines of the dialogs seen
    };
    // The cases share one sale and depend on their order: the first needs the pizza line, the
    // second turns it into a type without add-ons, and the third deletes it.
    const std::vector<Caso> casos = {
        {"F6 on a line that takes add-ons",
         [&f] { QTest::keyClick(f.edtref, Qt::Key_F6); },
         QString("ShowAddOns %1").arg(SaleCatalogue::kPizza),
         {}},
        {"add-ons of a line that takes none",
         [this, &f] {
             dm().dblocal.Exec("update vendanfce set Tipo_Produto=2");
             tblvenda().Refresh();
             f.btdados->click();
         },
         "",
         {"O produto não pode ser complementado !!"}},
        {"add-ons without a line",
         [this, &f] {
             dm().dblocal.Exec("delete from vendanfce");
             tblvenda().Refresh();
             f.btdados->click();
         },
         "",
         {"Não foi selecionado ítem da venda para complementar !"}},
        {"cash values with the typed amount",
         [&f] {
             QTest::keyClicks(f.edtref, "1250");
             f.btsangria->click();
             EXPECT_TRUE(f.edtref->text().isEmpty());
         },
         "ShowCashOperations " + FormataValor(1250),
         {}},
        {"F5 shows the items", [&f] { QTest::keyClick(f.edtref, Qt::Key_F5); }, "", {"Ver ítens"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        recorded.calls.clear();
        DialogResponderScope dialogs;
        c.acao();
        // An empty chamada asserts nothing about the recorded calls; such a case is judged by its
        // dialog texts alone.
        if (!c.chamada.isEmpty()) {
            EXPECT_TRUE(recorded.calls.contains(c.chamada)) << recorded.calls.join(" | ").toStdString();
        }
        EXPECT_EQ(texts(dialogs), c.dialogos);
    }
}

TEST_P(TouchScreen, LeavingTheScreen)
{
    // On demand (the "Touch" button): ESC closes it, nothing asked.
    {
        Tfrmtouch& f = tela();
        DialogResponderScope dialogs;
        // Shown for real here, because otherwise isVisible() would be false before ESC and the
        // check below would prove nothing.
        f.show();
        QTest::keyClick(f.edtref, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(dialogs.seen().empty());
        EXPECT_EQ(state_.fonte_complementos, 0);
        EXPECT_FALSE(programExitRequested());
    }
    // The touch terminal: leaving asks whether the program ends.
    setPath("NFCE_Modo_operacao", 1);
    // The refusal has to come first: an exit request stays set until it is cleared in TearDown, so
    // the other order would find it already true.
    for (const bool encerrar : {false, true}) {
        Tfrmtouch& f = tela();
        // The empty responder records the question without confirming it, which counts as staying
        // in the program.
        DialogResponderScope dialogs(encerrar ? ok() : DialogResponder{});
        f.btfim->click();
        EXPECT_EQ(texts(dialogs), QStringList{"O sistema será encerrado ?!"});
        EXPECT_EQ(programExitRequested(), encerrar);
    }
}

// --- The checkout scale ------------------------------------------------------------

// The weighing dialog with the scripted readings; the timer's ticks are the
// test's, until the dialog closes or the readings run out (then ESC).
// `depois` sees the dialog closed, before it goes.
double pesar(int ticks, QStringList& rotulos, const std::function<void(Tfrmpesagem&)>& depois = {})
{
    // PesarBalancaCheckout returns only when its dialog is closed, so the ticks and the final ESC
    // are given from the responder while the dialog is open.
    DialogResponderScope dialogs([&](DialogRequest& r) {
        // Other dialogs, such as a message about the scale, also pass through here and are left
        // alone.
        auto* d = qobject_cast<Tfrmpesagem*>(r.dialog.data());
        if (!d)
            return;
        // The dialog closes itself once a weight is accepted, so the loop may end before all its
        // ticks and rotulos then holds fewer entries.
        for (int i = 0; i < ticks && d->isVisible(); ++i) {
            d->TimerbalancaTimer();
            rotulos << d->lbpeso->text() + "|" + d->lbpeso1->text() + "|" + d->lbpeso2->text();
        }
        if (d->isVisible())
            QTest::keyClick(d, Qt::Key_Escape);
        if (depois)
            depois(*d);
    });
    // The accepted weight, or 0 when the dialog was cancelled.
    return PesarBalancaCheckout();
}

TEST_P(TouchScreen, TheWeighingDialogTakesTwoEqualReadings)
{
    setPath("NFCE_Balanca_Checkout_modelo", 2);
    setPath("NFCE_Balanca_Checkout_porta", "/dev/ttyS0");
    setPath("NFCE_Balanca_Checkout_intervalo", 500);
    struct Caso {
        const char* nome;
        QList<double> leituras;
        double peso;
        QStringList rotulos;
    };
    // Each label entry is the current weight, the first slot and the second slot. When two
    // readings differ both slots are reset and neither is kept: after 1,250 and 1,300 the count
    // starts afresh, so the third and fourth readings are the pair that counts.
    const std::vector<Caso> casos = {
        {"two equal", {1.25, 1.25}, 1.25, {"1,250|1,250|2º Peso", "1,250|1,250|1,250"}},
        {"a pair that differs, then two equal",
         {1.25, 1.3, 1.3, 1.3},
         1.3,
         {"1,250|1,250|2º Peso", "1,300|0,00000|0,00000", "1,300|1,300|0,00000", "1,300|1,300|1,300"}},
        {"a scale that stops answering confirms nothing", {1.25}, 0, {"1,250|1,250|2º Peso", "1,250|1,250|2º Peso"}},
        {"unstable and zero are not counted, then ESC",
         {-1, 0, 2},
         0,
         {"Estabilizando|1º Peso|2º Peso", "0,000|1º Peso|2º Peso", "2,000|2,000|2º Peso", "2,000|2,000|2º Peso"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        leituras_ = c.leituras;
        QStringList rotulos;
        // One tick more than there are readings, so a tick without an answer is tested too: the
        // current weight stays displayed but must not be counted as a second equal reading.
        const double peso = pesar(static_cast<int>(c.leituras.size()) + 1, rotulos, [](Tfrmpesagem& d) {
            // Checked from inside the callback because the dialog and its scale no longer exist
            // once pesar() returns.
            const ScaleSettings& s = d.balanca->settings;
            EXPECT_EQ(s.Modelo, ModeloBalanca::balToledo);
            EXPECT_EQ(s.Porta, "/dev/ttyS0");
            EXPECT_EQ(s.Intervalo, 500);
            EXPECT_TRUE(s.MonitorarBalanca);
            EXPECT_EQ(d.Timerbalanca->interval(), 500);
            EXPECT_FALSE(d.balanca->Ativo()); // switched off when the dialog closed
            EXPECT_EQ(d.aviso->text(), QString::fromUtf8("Aguardando pesagem da balança de checkout...Toledo"));
        });
        EXPECT_DOUBLE_EQ(peso, c.peso);
        EXPECT_EQ(rotulos, c.rotulos);
    }
}

TEST_P(TouchScreen, TheWeighingDialogWithoutAScaleOrAPort)
{
    // No model: the status line stays, only cancelling is left.
    leituras_ = {1, 1};
    QStringList rotulos;
    EXPECT_EQ(pesar(2, rotulos,
                    [](Tfrmpesagem& d) {
                        EXPECT_EQ(d.aviso->text(), "* * *");
                        // The cast relies on the factory from SetUp, which creates only scripted
                        // scales.
                        EXPECT_FALSE(static_cast<ScriptedScale&>(*d.balanca).chamadas.contains("Ativar"));
                    }),
              0);
    EXPECT_EQ(rotulos, (QStringList{"0,000|1º Peso|2º Peso", "0,000|1º Peso|2º Peso"}));

    // A port that does not open: told, and the dialog stays for cancelling.
    setPath("NFCE_Balanca_Checkout_modelo", 1);
    SetScaleFactory([] {
        auto s = std::make_unique<ScriptedScale>();
        s->falharAoAtivar = true;
        return s;
    });
    DialogResponderScope dialogs;
    EXPECT_EQ(PesarBalancaCheckout(), 0);
    EXPECT_TRUE(texts(dialogs).contains("A balança de checkout não está respondendo !"));
}

TEST_P(TouchScreen, F8OnTheKeyboardScreenReadsIntoTheQuantity)
{
    setPath("NFCE_Balanca_Checkout_modelo", 3);
    setPath("NFCE_Balanca_Checkout_intervalo", 800); // the test's ticks only
    // Set before the window is created, since the scale copies its readings at creation.
    leituras_ = {-1, 0, 1.23456};
    Tfrmprinc princ;
    princ.edtrefKeyDown(Qt::Key_F8);
    EXPECT_EQ(princ.aviso->text(), QString::fromUtf8("Aguardando pesagem da balança de checkout...Toledo2090"));
    EXPECT_EQ(princ.findChild<QLabel*>("lbqtde")->text(), QString::fromUtf8("Balança"));
    // One entry for each reading: negative means still weighing, zero asks for the product, and a
    // positive weight goes into the quantity with five decimals. Here a single reading is enough,
    // unlike the weighing dialog and the touch screen.
    const QStringList esperado[] = {{"0,00000", "Fazendo a leitura da balança..."},
                                    {"0,00000", QString::fromUtf8("Coloque o produto sobre a balança.")},
                                    {"1,23456", "Leitura realizada - Peso definido."}};
    for (const QStringList& e : esperado) {
        princ.TimerbalancaTimer();
        EXPECT_EQ(princ.edtqtde->text(), e[0]);
        EXPECT_EQ(princ.aviso->text(), e[1]);
    }
    // The same key switches the scale off again and restores the idle status text.
    princ.edtrefKeyDown(Qt::Key_F8);
    EXPECT_FALSE(scale_->Ativo());
    EXPECT_EQ(princ.aviso->text(), "* * *");
}

TEST_P(TouchScreen, TheTouchScaleTakesFiveEqualReadings)
{
    setPath("NFCE_Balanca_Checkout_modelo", 2);
    setPath("NFCE_Balanca_Checkout_intervalo", 800); // the test's ticks only
    Tfrmtouch& f = tela();
    escolherGrupo("PADARIA");
    // A weighed product's button waits for the scale.
    scale_->leituras = {0.5, 0.5, 0, 0.5, 0.5, 0.5};
    // The product is only remembered here. The line is added when the weight is accepted, so no
    // sale line exists during the ticks that follow.
    f.btprodClick(celulaDe(kPesado));
    ASSERT_FALSE(f.pnbalanca->isHidden());
    EXPECT_TRUE(f.Produto_pesado.esperando);
    EXPECT_EQ(f.lbpesagem->text(), "Pesando");
    // The zero in third place fills no slot and does not clear the others, so after five ticks
    // only four slots hold 0,5 and the panel must stay open.
    for (int i = 0; i < 5; ++i) {
        f.TimerbalancaTimer();
        EXPECT_FALSE(f.pnbalanca->isHidden()) << i;
    }
    EXPECT_EQ(lineCount(), 0);
    f.TimerbalancaTimer(); // the sixth: five equal slots
    EXPECT_TRUE(f.pnbalanca->isHidden());
    EXPECT_FALSE(f.Produto_pesado.esperando);
    ASSERT_EQ(lineCount(), 1);
    EXPECT_DOUBLE_EQ(line(1, "qtde").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(line(1, "total_liquido").toDouble(), 15);
    EXPECT_FALSE(scale_->Ativo());

    // F8 without a product: a negative reading starts the count again; a
    // slot that differs keeps the weight from being taken.
    scale_->leituras = {0.8, 0.8, -1, 0.8, 0.8, 0.8, 0.9, 0.8};
    f.edtrefKeyDown(Qt::Key_F8);
    // The two readings before the -1 are thrown away. The next five fill the slots with 0,8 0,8
    // 0,8 0,9 0,8, so all are full but not equal, and the weight is not accepted.
    for (int i = 0; i < 8; ++i)
        f.TimerbalancaTimer();
    EXPECT_FALSE(f.pnbalanca->isHidden());
    EXPECT_EQ(f.lbpesos[3]->text(), "0,900");
    EXPECT_EQ(f.lbpesos[4]->text(), "0,800");
    f.btcancelapesagem->click();
    EXPECT_TRUE(f.pnbalanca->isHidden());
    EXPECT_FALSE(scale_->Ativo());

    scale_->leituras = {0.8, 0.8, -1, 0.8, 0.8, 0.8, 0.8, 0.8};
    f.btbalanca->click();
    for (int i = 0; i < 8; ++i)
        f.TimerbalancaTimer();
    EXPECT_TRUE(f.pnbalanca->isHidden());
    // With no product waiting the weight goes into the quantity of the panel for the next item,
    // and the number of lines stays at one.
    EXPECT_EQ(f.lb_qtde->text(), "0,800");
    EXPECT_EQ(lineCount(), 1);
}

// The touch screen's own serial scale against a stand-in scale on a
// pseudo-terminal: an unstable reading, then five equal weights sell the
// waiting product.
TEST_P(TouchScreen, TheTouchScaleReadsAScaleOnTheLine)
{
    using qvtest::StandInScale;
    StandInScale standIn;
    // An empty factory removes the scripted one, so the screen creates its real serial scale. This
    // must come before tela().
    SetScaleFactory({});
    setPath("NFCE_Balanca_Checkout_modelo", 16);
    setPath("NFCE_Balanca_Checkout_porta", standIn.porta());
    setPath("NFCE_Balanca_Checkout_porta_Baud", 4800);
    // The interval is one hour, so that no tick of the real timer can consume a reply between the
    // test's own.
    setPath("NFCE_Balanca_Checkout_intervalo", 3600000); // the test's ticks only
    // One entry answers one request. The third arrives in two pieces, "[005" and "00]", and must
    // be joined into one 0,5 reading, or the five equal weights would not be reached by the sixth
    // tick.
    standIn.respostas = {{StandInScale::estado('I')},
                         {StandInScale::peso(0.5)},
                         {StandInScale::bytes("[005"), StandInScale::bytes("00]")},
                         {StandInScale::peso(0.5)},
                         {StandInScale::peso(0.5)},
                         {StandInScale::peso(0.5)}};
    Tfrmtouch& f = tela();
    escolherGrupo("PADARIA");
    f.btprodClick(celulaDe(kPesado));
    ASSERT_FALSE(f.pnbalanca->isHidden());
    for (int i = 0; i < 6 && !f.pnbalanca->isHidden(); ++i)
        f.TimerbalancaTimer();
    EXPECT_TRUE(f.pnbalanca->isHidden());
    ASSERT_EQ(lineCount(), 1);
    EXPECT_DOUBLE_EQ(line(1, "qtde").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(line(1, "total_liquido").toDouble(), 15);
    // Exactly one request per tick: the unstable answer and the five weights.
    EXPECT_EQ(standIn.pedidos, 6);
}

TEST_P(TouchScreen, TheTouchScaleNotConfiguredOrNotAnswering)
{
    Tfrmtouch& f = tela();
    {
        DialogResponderScope dialogs;
        f.btbalanca->click();
        // Said once: a scale not configured is not also "not reachable".
        EXPECT_EQ(texts(dialogs), QStringList{"A balança de checkout não foi configurada !"});
    }
    setPath("NFCE_Balanca_Checkout_modelo", 4);
    // This factory replaces the one from SetUp, and its scale fails when it is activated, as a
    // port that cannot be opened would.
    SetScaleFactory([this] {
        auto s = std::make_unique<ScriptedScale>();
        s->falharAoAtivar = true;
        scale_ = s.get();
        return s;
    });
    // The screen is closed and built again so that it takes up the new model and factory; f must
    // not be used after this.
    form_.reset();
    Tfrmtouch& g = tela();
    DialogResponderScope dialogs;
    g.btbalanca->click();
    EXPECT_EQ(texts(dialogs), QStringList{"A balança de chheckout não está acessível !"});
    EXPECT_TRUE(g.pnbalanca->isHidden());
    // After the failure nothing may be left running: the timer is stopped and the panel hidden, so
    // the operator can carry on selling.
    EXPECT_FALSE(g.Timerbalanca->isActive());
}

// --- Pending weighings ---------------------------------------------------------------

// The reader of the weighing folder: every file whatever its name, priced
// only from a product that is not deleted; an empty or missing folder gives
// nothing.
TEST_P(TouchScreen, WeighingFolderEntries)
{
    const std::filesystem::path pasta = std::filesystem::path(databases().folder().str()) / "leituras";
    const QString nome = QString::fromStdString(pasta.string());
    // The folder does not exist yet at this point; the second call below meets it existing but
    // empty.
    EXPECT_TRUE(LerArquivosPesagem(nome).isEmpty());
    std::filesystem::create_directories(pasta);
    EXPECT_TRUE(LerArquivosPesagem(nome).isEmpty());
    dm().dbdados.Exec("insert into produtos (codigo,descricao,un,venda,apagado) values (77,'PICANHA','KG',10,false)");
    dm().dbdados.Exec("insert into produtos (codigo,descricao,un,venda,apagado) values (78,'ALCATRA','KG',30,true)");
    const struct {
        const char* arquivo;
        const char* conteudo;
        double qtde;
        const char* descricao;
        double valor, total;
    } casos[] = {
        {"1.txt", "QTDE=1,250|CODIGO=77|", 1.25, "PICANHA", 10, 12.5},
        {"2.PES", "QTDE=0,500|CODIGO=404|", 0.5, "", 0, 0}, // no such product
        {"3", "QTDE=2,000|CODIGO=78|", 2, "", 0, 0}, // deleted
    };
    for (const auto& c : casos) {
        QFile f(QString::fromStdString((pasta / c.arquivo).string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.conteudo);
    }

    // The three file names sort as 1.txt, 2.PES, 3, the same order as the cases, and the loop
    // pairs them by index.
    const TListaPrevenda_TXT lista = LerArquivosPesagem(nome);

    ASSERT_EQ(lista.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto& c = casos[i];
        SCOPED_TRACE(c.arquivo);
        // True even for code 404 and for the deleted product, so this flag does not say that the
        // product was found. The empty description and the zero price do.
        EXPECT_TRUE(lista[i].tem_produto);
        EXPECT_DOUBLE_EQ(lista[i].qtde, c.qtde);
        EXPECT_EQ(lista[i].descricao, QString::fromLatin1(c.descricao));
        EXPECT_DOUBLE_EQ(lista[i].valor, c.valor);
        EXPECT_DOUBLE_EQ(lista[i].total, c.total);
        EXPECT_EQ(lista[i].arquivo, QString::fromStdString((pasta / c.arquivo).string()));
    }
}

TEST_P(TouchScreen, PendingWeighingsAreSoldFromSixButtons)
{
    const std::filesystem::path pasta = std::filesystem::path(databases().folder().str()) / "pesagens";
    std::filesystem::create_directories(pasta);
    setPath("PESAGEM_Pasta_Carregar_TXT", QString::fromStdString(pasta.string()));
    // These tax settings are copied onto the line sold from a weighing and are checked there
    // further down.
    setConfignf("tributos_nacionais", 13.45);
    setConfignf("NFCe_CSOSN_Sem_ST", "102");
    setConfignf("NFCe_CFOP_Sem_ST", "5102");
    setConfignf("PIS_COFINS_CST", "49");
    auto arquivo = [&pasta](const char* nome, const char* conteudo) {
        QFile f(QString::fromStdString((pasta / nome).string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    };
    arquivo("a1.txt", "QTDE=1,250|CODIGO=15|");
    arquivo("a2", "QTDE=9,999|CODIGO=999|"); // no such product
    // Five more files bring the total to seven, one more than there are buttons.
    for (int i = 3; i <= 7; ++i)
        arquivo(QString("a%1.pes").arg(i).toLatin1().constData(), "QTDE=0,500|CODIGO=100|");

    Tfrmtouch& f = tela();
    EXPECT_TRUE(f.Timerprevenda->isActive());
    // The tick is given by hand: it reads the folder and fills the buttons in the order of the
    // file names.
    f.TimerprevendaTimer();
    int visiveis = 0;
    for (QToolButton* b : f.btpesagens)
        visiveis += !b->isHidden();
    EXPECT_EQ(visiveis, 6);
    EXPECT_EQ(f.lista_de_pre_venda.size(), 7);
    EXPECT_EQ(f.btpesagens[0]->text(),
              AlinhaEsquerda("1,250 x R$ 20,00 = R$ 25,00", 37) + "\n" + AlinhaEsquerda("QUEIJO PRATO", 37));

    f.btpesagens[0]->click();
    ASSERT_EQ(lineCount(), 1);
    EXPECT_DOUBLE_EQ(line(1, "qtde").toDouble(), 1.25);
    EXPECT_DOUBLE_EQ(line(1, "valor_unitario").toDouble(), 20);
    EXPECT_DOUBLE_EQ(line(1, "total_liquido").toDouble(), 25);
    EXPECT_EQ(line(1, "codigo").toInt(), kQueijoPrato);
    EXPECT_EQ(line(1, "CSOSN_CST").toString(), "102");
    EXPECT_EQ(line(1, "CFOP").toString(), "5102");
    EXPECT_EQ(line(1, "CST_PIS_COFINS").toString(), "49");
    EXPECT_DOUBLE_EQ(line(1, "tributo_percentual").toDouble(), 13.45);
    // 13,45 % of the 25,00 total.
    EXPECT_NEAR(line(1, "tributo_valor").toDouble(), 3.3625, 1e-9);
    // The file is removed once its weighing is sold; otherwise the next reading of the folder
    // would offer it again.
    EXPECT_FALSE(std::filesystem::exists(pasta / "a1.txt"));
    EXPECT_EQ(f.lb_total_liquido->text(), "25,00");
    // The seventh weighing comes onto the sixth button.
    EXPECT_EQ(f.lista_de_pre_venda.size(), 6);
    EXPECT_FALSE(f.btpesagens[5]->isHidden());
    EXPECT_TRUE(f.Timerprevenda->isActive());

    // A weighing whose product is missing stays on its button and in the folder.
    f.btpesagens[0]->click();
    EXPECT_EQ(lineCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(pasta / "a2"));
    EXPECT_EQ(f.lista_de_pre_venda.size(), 6);
}

TEST_P(TouchScreen, TheSalesWindowOpensTheTouchScreen)
{
    Tfrmprinc princ;
    QToolButton* bttouch = princ.findChild<QToolButton*>("bttouch");
    // The focus is put on the button deliberately, so the last check proves that it moved to the
    // item field and was not there all along.
    bttouch->setFocus();
    DialogResponderScope dialogs([&princ](DialogRequest& r) {
        if (auto* t = qobject_cast<Tfrmtouch*>(r.dialog.data())) {
            EXPECT_TRUE(t->entrou); // activated when shown
            // The click below does not return until the touch screen closes, so it is closed from
            // here.
            t->reject();
        }
    });
    bttouch->click();
    EXPECT_TRUE(dialogs.names().contains("Tfrmtouch"));
    // Back on the sales window the item field takes the keyboard, not the
    // button that opened the touch screen.
    EXPECT_TRUE(princ.edtref->isEnabled());
    EXPECT_EQ(princ.focusWidget(), princ.edtref);
}

// QV_SCREENSHOTS=<folder>: the touch screen with its buttons, an item being
// prepared and two pending weighings; the weighing dialog after one reading.
// The captions of a grid in the order the operator sees them.
QStringList legendas(const QTableView& g)
{
    QStringList out;
    const QHeaderView* h = g.horizontalHeader();
    // The loop runs over visual positions and translates each to its logical column, so columns
    // that were moved are listed as displayed and hidden ones are skipped.
    for (int v = 0; v < h->count(); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v)))
            out << g.model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
    return out;
}

// The lines sold are in sight while selling, beside the utilities, and
// "Ver produtos" opens the items over the whole screen with the grid, its
// buttons and the total where the dialog lays them out, every column named
// for the operator.
TEST_P(TouchScreen, TheSoldLinesAreInSightAndTheItemsDialogFillsTheScreen)
{
    Tfrmtouch& f = tela();
    // isVisibleTo tells whether the label would show if the screen were shown, which it is not in
    // this test.
    EXPECT_FALSE(f.lbsemprodutos->isVisibleTo(&f)); // there are products with a touch order
    escolherGrupo("PADARIA");
    f.btprodClick(celulaDe(kPao));
    f.btprodClick(celulaDe(kBolo));
    const QAbstractItemModel* linhas = f.dbgridvenda->model();
    ASSERT_NE(linhas, nullptr);
    ASSERT_EQ(linhas->rowCount(), 2);
    EXPECT_EQ(legendas(*f.dbgridvenda), (QStringList{"Descrição", "Qtde", "Total R$"}));
    // The grid shows the whole description, without the break made for the button caption.
    EXPECT_EQ(linhas->index(1, 0).data().toString(), "BOLO DE CENOURA FATIA GRANDE");
    EXPECT_EQ(linhas->index(1, 2).data().toString(), "10,00");
    const QRect itens = f.dbgridvenda->geometry();
    EXPECT_LT(itens.right(), f.pnutil->geometry().left());
    EXPECT_GT(itens.top(), f.placa_tipo_de_venda->geometry().bottom());
    EXPECT_LE(itens.bottom(), f.pnutil->geometry().bottom());
    EXPECT_GE(itens.height(), 150);

    // Measured while the dialog is open, since its widgets are gone by the time the click returns.
    // The values are compared afterwards.
    QRect janela, grade;
    QList<QRect> botoes;
    QStringList colunas;
    int mostradas = 0;
    DialogResponderScope dialogs([&](DialogRequest& r) {
        auto* d = qobject_cast<Tfrmitens*>(r.dialog.data());
        if (!d)
            return;
        janela = d->geometry();
        grade = d->dbgridprod->geometry();
        for (const QWidget* b : {d->btapagar, d->bt10p, d->btcomplementos, d->btvoltar})
            botoes << b->geometry();
        colunas = legendas(*d->dbgridprod);
        mostradas = d->dbgridprod->model()->rowCount();
    });
    f.btveritens->click();
    ASSERT_EQ(dialogs.names(), QStringList{"Tfrmitens"});
    EXPECT_EQ(janela.size(), QGuiApplication::primaryScreen()->availableGeometry().size());
    EXPECT_EQ(grade, QRect(5, 5, janela.width() - 270, janela.height() - 67));
    // QRect::right() is the last pixel inside the rectangle, so adding 11 leaves a gap of ten
    // pixels between the grid and the buttons.
    EXPECT_EQ(botoes[0].topLeft(), QPoint(grade.right() + 11, grade.top())); // APAGAR at the grid's top
    EXPECT_EQ(botoes[3].bottom(), grade.bottom()); // VOLTAR level with its foot
    for (const QRect& b : botoes)
        EXPECT_TRUE(QRect(QPoint(0, 0), janela.size()).contains(b)) << b.x() << "," << b.y();
    EXPECT_EQ(colunas,
              (QStringList{"Ítem", "Código", "Descrição", "Qtde", "UN", "Unitário R$", "Desc. %", "Total R$"}));
    EXPECT_EQ(mostradas, 2);
}

TEST_P(TouchScreen, Screenshots)
{
    const QString pasta = qEnvironmentVariable("QV_SCREENSHOTS");
    // One engine is enough, as both would write the same file names into the folder.
    if (pasta.isEmpty() || GetParam() != SqlEngine::SQLite)
        GTEST_SKIP() << "QV_SCREENSHOTS=<folder> writes the pictures";
    const char* const padaria[] = {"PAO DE QUEIJO", "SONHO DE CREME",        "CROISSANT PRESUNTO E QUEIJO",
                                   "BAGUETE",       "PAO DE FORMA INTEGRAL", "BROA DE MILHO",
                                   "ROSCA DOCE",    "CUCA DE BANANA",        "ESFIHA DE CARNE",
                                   "COXINHA",       "PASTEL DE FORNO",       "CAFE EXPRESSO",
                                   "CAPUCCINO",     "SUCO DE LARANJA 300ML", "AGUA MINERAL 500ML"};
    int codigo = 400;
    for (const char* d : padaria) {
        // The prices vary with the code: 400 % 7 is 1, so the first product costs 3,50. Its order
        // "1400" sorts as text after "003", which keeps the fixture's three products in front.
        dm().dbdados.Exec("insert into produtos (codigo,descricao,un,venda,linha,touch_ordem) "
                          "values (?,?,'UN',?,'PADARIA',?)",
                          {codigo, QString::fromLatin1(d), 2.5 + (codigo % 7), QString("1%1").arg(codigo)});
        ++codigo;
    }
    const std::filesystem::path pesagens = std::filesystem::path(databases().folder().str()) / "pesagens";
    std::filesystem::create_directories(pesagens);
    for (const auto& [nome, conteudo] :
         {std::pair{"b1.txt", "QTDE=1,250|CODIGO=15|"}, std::pair{"b2.txt", "QTDE=0,735|CODIGO=102|"}}) {
        QFile f(QString::fromStdString((pesagens / nome).string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    setPath("PESAGEM_Pasta_Carregar_TXT", QString::fromStdString(pesagens.string()));
    setPath("NFCE_Balanca_Checkout_modelo", 2);
    setPath("NFCE_Balanca_Checkout_intervalo", 800);

    Tfrmtouch& f = tela();
    f.move(0, 0);
    f.show();
    // The picture may be taken only once the window is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    escolherGrupo("PADARIA");
    {
        DialogResponderScope dialogs;
        digitar("3");
        f.btprodClick(celulaDe(kPao));
        f.btprodClick(celulaDe(kBolo));
        f.TimerprevendaTimer();
        // Leaves an item half prepared for the picture: quantity 2, unit price 6,50, 10 % off, and
        // a 2 still in the edit.
        digitar("2*");
        digitar("6,5=");
        digitar("10-");
        digitar("2");
    }
    qvtest::SalvarTela(f, "touch.png");
    {
        DialogResponderScope itens([&pasta](DialogRequest& r) {
            auto* d = qobject_cast<Tfrmitens*>(r.dialog.data());
            if (!d)
                return;
            d->resize(1366, 768);
            QTest::qWait(300);
            d->grab().save(pasta + "/touch_itens.png");
        });
        f.btveritens->click();
    }

    // The screen's own scale was created with no readings; this one is for the scale the weighing
    // dialog creates. A single reading fills the first slot only, so the dialog stays open for its
    // picture.
    leituras_ = {1.25};
    DialogResponderScope dialogs([&pasta](DialogRequest& r) {
        auto* d = qobject_cast<Tfrmpesagem*>(r.dialog.data());
        if (!d)
            return;
        d->TimerbalancaTimer();
        QTest::qWait(300);
        d->grab().save(pasta + "/touch_pesagem.png");
    });
    PesarBalancaCheckout();
    EXPECT_EQ(dialogs.names(), QStringList{"Tfrmpesagem"});
}

QV_INSTANTIATE_BOTH_ENGINES(TouchScreen);

} // namespace
