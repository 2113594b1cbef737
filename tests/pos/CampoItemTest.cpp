// The item field's keyboard language on the real sales window (no activation:
// the shop fixture's database, the window's own state), on both engines.
#include "core/DataSet.h"
#include "core/DocumentChecks.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "pos/ItemVenda.h"
#include "pos/NeighbourServices.h"
#include "pos/SaleTables.h"
#include "pos/TotaisVenda.h"
#include "pos/ubuscacomplementos.h"
#include "pos/upesagem.h"
#include "pos/uprinc.h"
#include "tests/support/SaleFixture.h"
#include "tests/support/StandInScale.h"
#include "tests/support/TcpRelay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <functional>
#include <stdexcept>
#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

// The tab, pre-sale, order and quote services, recorded.
class FakeTabs : public NeutralTabServices {
public:
    // One entry per call, the method name followed by its arguments, in call order. Tests search
    // it for an exact entry, filter it by a word or look at the last one, so the wording here is
    // part of what they check.
    QStringList calls;
    // Empty means that no tab is open under the identifier; a test that needs one sets its number
    // here.
    QString comanda; // BuscarComandaPorId's answer
    QString orcamento; // NumeroPrePorId1's answer
    // A copy of the last tab saved, so that a test can look at its fields after the call has
    // returned.
    TComanda gravada;
    QString BuscarComandaPorId(const QString& id) override
    {
        calls << "BuscarComandaPorId " + id;
        return comanda;
    }
    QString NumeroPrePorId1(const QString& id1) override
    {
        calls << "NumeroPrePorId1 " + id1;
        return orcamento;
    }
    void CarregarComanda(const QString& numero) override { calls << "CarregarComanda " + numero; }
    void GravarComanda(TComanda& c) override
    {
        calls << "GravarComanda " + c.id1 + " " + c.id2;
        gravada = c;
    }
    void LimparComandaCarregada() override { calls << "LimparComandaCarregada"; }
    void CarregarPreVenda(const QString& numero) override { calls << "CarregarPreVenda " + numero; }
    void CarregarPedido(const QString& numero, bool edicao) override
    {
        // The flag is written as 0 or 1, so "CarregarPedido 22 0" is order 22 loaded without
        // editing.
        calls << QStringLiteral("CarregarPedido %1 %2").arg(numero).arg(edicao);
    }
    void CarregarOrcamento(const QString& numero) override { calls << "CarregarOrcamento " + numero; }
    // A finder that fails, as a lost connection makes it.
    bool falhar = false;
    CampoItemApos FindTabs(const QString& campo) override
    {
        // Stands for a fault in the middle of a handler; AFailingHandlerIsShownAndTheSaleStays
        // switches it on and off. Otherwise the neutral service answers.
        if (falhar)
            throw std::runtime_error("falha injetada na busca de comandas");
        return NeutralTabServices::FindTabs(campo);
    }
};

// Makes a valid 13-digit code from twelve digits. For 200000001234 the weighted sum is 2 + 1 + 2*3
// + 3 + 4*3 = 24, so the check digit is 6 and the code 2000000012346.
QString gtin(const QString& doze) { return doze + DigitoEAN13(doze); }

class CampoItem : public qvtest::SaleEngines {
protected:
    void SetUp() override
    {
        SaleEngines::SetUp();
        // When the fixture has no databases there is no window to build either. TearDown still
        // runs, and works with an empty form_.
        if (!dbs_)
            return;
        form_ = std::make_unique<Tfrmprinc>();
        // The sales code finds the window through this global pointer and dialogs take it as their
        // main window, so both are set before anything below uses them. Neither owns the window;
        // form_ does.
        setFrmprinc(form_.get());
        ModalDialogs::setMainWindow(form_.get());
        // A fixed size makes the layout repeatable; the add-on panel's position is compared with
        // an exact number later on.
        form_->Relayout({1366, 768});
        form_->login = state_.login;
        // Installed before any key is handled, so that tab, order and quote codes reach the
        // recorder.
        InstalarServicosDasAbas(&tabs_);
        tblvenda().Open();
        tblvenda2().Open();
        form_->mostrarGradeVenda();
        // Automatic registration is off so that an unknown code ends in a message. The two limits
        // are far above the amounts sold here, and a test that wants the sale limit lowers it
        // itself.
        setConfignf("Desativar_AutoCadastro", true);
        setConfignf("vl_max_prod", 100000);
        setConfignf("vl_max_venda", 100000);
        // Leaves the item fields as they are before a first item. The sounds are cleared last, so
        // a test hears only what it caused.
        LimparItem();
        PrepararProximoItem();
        sound_.clear();
    }
    void TearDown() override
    {
        // The services and both window pointers are withdrawn before the window is destroyed, so
        // that nothing is left pointing to it while the base fixture closes down.
        InstalarServicosDasAbas(nullptr);
        ModalDialogs::setMainWindow(nullptr);
        setFrmprinc(nullptr);
        form_.reset();
        SaleEngines::TearDown();
    }

    // What the field does with typed characters: a key it does not take is typed.
    void digitar(const QString& texto)
    {
        for (QChar c : texto) {
            // The key handler returns the character to be typed, or a null one when it has used
            // the key itself. In "3*" the 3 is inserted, while the * takes the 3 as the quantity
            // and never appears in the field.
            const QChar r = form_->edtrefKeyPress(c);
            if (!r.isNull())
                form_->edtref->insert(QString(r));
        }
    }
    // Character 13 is the carriage return that ENTER produces; nothing is typed for it, so the
    // returned character is dropped.
    void enter() { form_->edtrefKeyPress(QChar(13)); }
    void vender(const QString& codigo)
    {
        digitar(codigo);
        enter();
    }
    static QStringList mensagens(const DialogResponderScope& d)
    {
        QStringList t;
        // A dialog without texts gives an empty string, so the list keeps one entry per dialog and
        // a count of messages is a count of dialogs.
        for (const auto& s : d.seen())
            t << s.texts.value(0);
        return t;
    }
    // Counts plain beeps only; the longer alarm is recorded as "tone" entries, which do not match.
    int beeps() const { return static_cast<int>(std::count(sound_.played().begin(), sound_.played().end(), "beep")); }
    double total() { return CalcularTotalVenda(0).total.toDouble(); }
    void setSistema(const char* coluna, const QVariant& v)
    {
        SistemaSettings(dm().dbdados).setValue(QString::fromLatin1(coluna), v);
    }

    std::unique_ptr<Tfrmprinc> form_;
    FakeTabs tabs_;
};

TEST_P(CampoItem, AmountsTypedBeforeACode)
{
    DialogResponderScope dialogs;
    const QString arroz = SaleCatalogue::barra(SaleCatalogue::kArroz);
    // The quantity is taken from the field at the * and waits for the next code, so the code that
    // follows is typed into an empty field.
    digitar("3*");
    EXPECT_EQ(form_->edtref->text(), "") << "the operator is never typed";
    vender(arroz);
    ASSERT_EQ(lineCount(), 1);
    EXPECT_DOUBLE_EQ(line(1, "qtde").toDouble(), 3);

    digitar("2,5*");
    EXPECT_EQ(form_->edtqtde->text(), "2,5000");
    digitar("2.5*");
    EXPECT_EQ(form_->edtqtde->text(), "2,5000") << "'.' is the decimal comma";
    // Text that is not a number stays in the field; only the operator is lost.
    digitar("abc*");
    EXPECT_EQ(form_->edtref->text(), "abc") << "not an amount: nothing changes";
    EXPECT_TRUE(dialogs.seen().empty());

    // At 4,00: an amount with quantity 1 is the line's total, after a
    // quantity it is the unit price.
    dm().dbdados.Exec("update produtos set venda=4 where codigo=?", {SaleCatalogue::kPromocao});
    // Clears the "abc" left above and the pending quantity of 2,5, which would otherwise turn the
    // next amount into a unit price.
    form_->edtref->clear();
    LimparItem();
    // With no quantity given, 10 is the total to pay: at 4,00 each it buys 10 / 4 = 2.5.
    digitar("10/");
    vender(SaleCatalogue::barra(SaleCatalogue::kPromocao));
    EXPECT_DOUBLE_EQ(line(2, "total_liquido").toDouble(), 10);
    EXPECT_DOUBLE_EQ(line(2, "qtde").toDouble(), 2.5);
    digitar("2*");
    // After "2*" the same 10 is the unit price instead, and the total stays at 0 until an item is
    // sold.
    digitar("10/");
    EXPECT_DOUBLE_EQ(form_->Venda_Produto.valor_unitario, 10);
    EXPECT_DOUBLE_EQ(form_->Venda_Produto.total_liquido, 0);
    EXPECT_EQ(form_->edtsubtotal->text(), "10,0000");
}

TEST_P(CampoItem, AmountsInCents)
{
    // With this setting digits are read as hundredths, as on a till without a comma key, so 3
    // becomes 0.03.
    setPath("Considerar_duas_Casas_decimais", true);
    DialogResponderScope dialogs;
    digitar("3*");
    vender(SaleCatalogue::barra(SaleCatalogue::kArroz));
    ASSERT_EQ(lineCount(), 1);
    EXPECT_DOUBLE_EQ(line(1, "qtde").toDouble(), 0.03);
}

TEST_P(CampoItem, PriceDiscountAndSurcharge)
{
    DialogResponderScope dialogs;
    // The three operators build up the next item: = sets its unit price, + a surcharge and - a
    // discount in percent. The notice repeats the price and adds the surcharge, so each step must
    // keep what was set before.
    digitar("7,5=");
    EXPECT_TRUE(form_->Venda_Produto.Valor_Unit_definido);
    EXPECT_EQ(form_->aviso->text(), "Valor unitário definido para R$" + FormataValor(7.5));
    digitar("2+");
    EXPECT_EQ(form_->aviso->text(),
              "Valor unitário definido para R$" + FormataValor(7.5) + "  Encargos -> R$ " + FormataValor(2));
    digitar("10-");
    EXPECT_EQ(form_->lbsubtotal->text(), "(Subtotal R$)");
    vender(SaleCatalogue::barra(SaleCatalogue::kArroz));
    EXPECT_DOUBLE_EQ(line(1, "valor_unitario").toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(line(1, "desconto_percentual").toDouble(), 10);
    // The notice goes back to its resting text once the item is sold, which shows that the price
    // and surcharge do not pass on to the next one.
    EXPECT_EQ(form_->aviso->text(), "* * *") << "each value is for the next item only";
    EXPECT_TRUE(dialogs.seen().empty());

    // Without rights 7 and 8 neither a price nor a discount.
    services_.deniedRights = {7, 8};
    digitar("5=");
    digitar("5-");
    EXPECT_EQ(mensagens(dialogs), (QStringList{"Usuário não autorizado para esta operação (7) !",
                                               "Usuário não autorizado para esta operação (7) !"}));
    // A refused price must leave no trace, or the next item would be sold at it.
    EXPECT_FALSE(form_->Venda_Produto.Valor_Unit_definido);
}

TEST_P(CampoItem, DefinedPriceWithRight8SellsProductOne)
{
    // With right 7 denied and right 8 still held, the = key does not wait for a code: it sells
    // product 1 at once at the typed price.
    services_.deniedRights = {7};
    DialogResponderScope dialogs;
    digitar("3,33=");
    ASSERT_EQ(lineCount(), 1);
    EXPECT_EQ(line(1, "codigo").toInt(), 1);
    EXPECT_DOUBLE_EQ(line(1, "valor_unitario").toDouble(), 3.33);
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_P(CampoItem, EnterAndF5OnTheFinishing)
{
    {
        DialogResponderScope dialogs;
        // ENTER on an empty sale has nothing to finish and says so, while F5 goes straight to the
        // finishing.
        enter();
        EXPECT_EQ(mensagens(dialogs), QStringList{"Sem operações para executar com a tecla ENTER !!"});
        EXPECT_FALSE(services_.calls.contains("FinishSale imprimir=1"));
        form_->edtrefKeyDown(Qt::Key_F5);
        EXPECT_EQ(services_.calls.count("FinishSale imprimir=1"), 1) << "F5 has no total check";
    }
    {
        // A line at 0,00 stops both, without a beep.
        dm().dblocal.Exec("insert into vendanfce (item_na_venda,codigo,qtde,total_liquido) values (1,1,1,0)");
        tblvenda().Refresh();
        sound_.clear();
        DialogResponderScope dialogs;
        enter();
        form_->edtrefKeyDown(Qt::Key_F5);
        EXPECT_EQ(mensagens(dialogs),
                  (QStringList{"Valor total de algum item está zerado.", "Valor total de algum item está zerado."}));
        EXPECT_EQ(beeps(), 0);
        dm().dblocal.Exec("delete from vendanfce");
        tblvenda().Refresh();
    }
    sellProduct(SaleCatalogue::kArroz);
    {
        DialogResponderScope dialogs;
        enter();
        // The second call in the list: the first came from F5 on the empty sale, and the line at
        // 0,00 added none.
        EXPECT_EQ(services_.calls.count("FinishSale imprimir=1"), 2);
        // The busy flag and the disabled field must both be undone after finishing, or the
        // operator could not start the next sale.
        EXPECT_FALSE(form_->sistema_executando);
        EXPECT_TRUE(form_->edtref->isEnabled());
        // Set by hand to act as a finishing still in progress; a second ENTER is then refused
        // instead of finishing the sale twice.
        form_->sistema_executando = true;
        enter();
        form_->sistema_executando = false;
        EXPECT_EQ(mensagens(dialogs), QStringList{"Tenha paciência. O sistema já está executando sua requisição !"});
    }
    {
        // The sale limit of F5, and a delivery without a client.
        setConfignf("vl_max_venda", 5);
        services_.deniedRights = {632};
        DialogResponderScope dialogs;
        form_->edtrefKeyDown(Qt::Key_F5);
        form_->Terminal_Tipo_de_Movimento = 3;
        enter();
        EXPECT_EQ(mensagens(dialogs),
                  (QStringList{"Operador não autorizado a ecerrar movimento com valor acima do padrão !",
                               "O tipo de venda selecionado requer a identificação do CLIENTE !!"}));
        // Still two, so neither refusal reached the finishing.
        EXPECT_EQ(services_.calls.count("FinishSale imprimir=1"), 2);
    }
}

TEST_P(CampoItem, ProductNotFound)
{
    setPath("beep_maior", true);
    DialogResponderScope dialogs;
    // The check digit is right, so the refusal comes from the catalogue lookup and not from a
    // malformed code.
    vender(gtin("789999999999"));
    EXPECT_EQ(mensagens(dialogs), QStringList{"Produto não cadastrado !"});
    // One beep and then five tones; the setting beep_maior adds the tones.
    const std::vector<std::string> esperado{"beep",          "tone 1000 500", "tone 1000 500",
                                            "tone 1000 500", "tone 1000 500", "tone 1000 500"};
    EXPECT_EQ(sound_.played(), esperado);
    EXPECT_EQ(form_->edtref->text(), "");
    EXPECT_EQ(lineCount(), 0);
}

TEST_P(CampoItem, InternalBarcodes)
{
    // A product whose barcode begins "54" and a client badge.
    const QString cartao = gtin("540000000077");
    dm().dbdados.Exec("insert into produtos (codigo,descricao,un,barra,venda,apagado) values (30,'CARTAO',"
                      "'UN',?,5,false)",
                      {cartao});
    struct Caso {
        const char* nome;
        // Runs after the loop has put the state back, so a row can change the movement type or a
        // setting for itself.
        std::function<void()> antes;
        QString codigo;
        QStringList mensagens;
        int linhas;
    };
    const Caso casos[] = {
        {"client card off: a product", [] {}, cartao, {}, 1},
        {"unknown quote", [] {}, gtin("570000000001"), {"O orçamento solicitado não foi encontrado !"}, 0},
        {"pre-sale in type 6",
         [this] { form_->Terminal_Tipo_de_Movimento = 6; },
         gtin("571000000001"),
         {"Operação nao permitida no modo de operação atual do sistema!"},
         0},
        {"order in type 11",
         [this] { form_->Terminal_Tipo_de_Movimento = 11; },
         gtin("572000000001"),
         {"Operação nao permitida no modo de operação atual do sistema!"},
         0},
        {"pre-sale not found", [] {}, gtin("571000000001"), {}, 0},
        {"voucher",
         [] {},
         gtin("530000000001"),
         {"Recurso de recebimento do vale compras ainda não foi implementado !"},
         0},
        {"client card on, unknown",
         [this] { setPath("Usar_Cartao_Fidelidade", true); },
         cartao,
         {"Cliente solicitado não encontrado !"},
         0},
    };
    // The first digits decide what a code is: 570 a quote, 571 a pre-sale, 572 an order, 53 a
    // voucher. The client card row stays last because the loop never switches that setting off
    // again, and a later row would see it.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dm().dblocal.Exec("delete from vendanfce");
        tblvenda().Refresh();
        form_->Terminal_Tipo_de_Movimento = 0;
        form_->edtref->clear(); // refusals and cards not found leave the code in the field
        // Applied once the sale, the movement type and the field are clean, so the row's own
        // change is not overwritten.
        c.antes();
        DialogResponderScope dialogs;
        vender(c.codigo);
        EXPECT_EQ(mensagens(dialogs), c.mensagens);
        EXPECT_EQ(lineCount(), c.linhas);
    }
    // The lookup receives all 13 digits, check digit included.
    EXPECT_TRUE(tabs_.calls.contains("NumeroPrePorId1 " + gtin("570000000001")));
}

TEST_P(CampoItem, KnownQuotePreSaleAndOrder)
{
    tabs_.orcamento = "15";
    DialogResponderScope dialogs;
    vender(gtin("570000000015"));
    // The pre-sale can be read by its barcode or by its own identifier, so both texts must load
    // number 21. The order is found by barcode, or by its identifier X22 behind the word PEDIDO.
    dm().dbdados.Exec("insert into pre (numero,id1,id_pre,tipo_movimento,status) values (21,?,?,1,true)",
                      {gtin("571000000021"), QStringLiteral("ÇP21")});
    dm().dbdados.Exec("insert into pre (numero,id1,id_pre,tipo_movimento,status) values (22,?,'X22',3,true)",
                      {gtin("572000000022")});
    vender(gtin("571000000021"));
    vender(QStringLiteral("ÇP21"));
    // The recorder loads nothing, so the address is filled in by hand; it is what turns the order
    // into a delivery, movement type 3.
    form_->pedido_geral_sistema.entrega_cep = "01001000"; // what the order loading fills
    vender(gtin("572000000022"));
    vender("PEDIDOX22");
    // Keeps the loads and drops the lookups from the list, so their order can be compared alone.
    EXPECT_EQ(tabs_.calls.filter("Carregar"),
              (QStringList{"CarregarOrcamento 15", "CarregarPreVenda 21", "CarregarPreVenda 21", "CarregarPedido 22 0",
                           "CarregarPedido 22 0"}));
    EXPECT_EQ(form_->Terminal_Tipo_de_Movimento, 3) << "an order with an address is a delivery";
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_P(CampoItem, TabCards)
{
    const QString cartao = gtin("520000001234");
    DialogResponderScope dialogs;
    // No tab open and nothing sold.
    vender(cartao);
    EXPECT_EQ(mensagens(dialogs), QStringList{"Não existe comanda aberta com esse identificador !"});
    // Items and no tab loaded: the items go into the tab.
    sellProduct(SaleCatalogue::kArroz);
    vender(cartao);
    // The second identifier is the number inside the card: 520000001234 without its 52 prefix and
    // leading zeros is 1234.
    EXPECT_TRUE(tabs_.calls.contains("GravarComanda " + cartao + " 1234")) << tabs_.calls.join('|').toStdString();
    EXPECT_TRUE(tabs_.gravada.status);
    // Read again while that tab is loaded: the sale restarts.
    form_->comanda_geral_sistema.carregada = true;
    form_->comanda_geral_sistema.id1 = cartao;
    vender(cartao);
    EXPECT_EQ(lineCount(), 0);
    EXPECT_TRUE(tabs_.calls.contains("LimparComandaCarregada"));
    // Another tab loaded: refused unless tabs are merged.
    sellProduct(SaleCatalogue::kArroz);
    form_->comanda_geral_sistema.carregada = true;
    form_->comanda_geral_sistema.id1 = gtin("520000009999");
    // The card now leads to tab 40 while the items belong to the card ending in 9999. Mixing the
    // two is refused until the merge setting is on, and then tab 40 is loaded and noted in the
    // list of tabs.
    tabs_.comanda = "40";
    vender(cartao);
    EXPECT_EQ(mensagens(dialogs).last(), "Os produtos da venda estão vinculados a outra comanda !");
    setPath("Juntar_Comandas_ao_Carregar", true);
    vender(cartao);
    EXPECT_EQ(tabs_.calls.last(), "CarregarComanda 40");
    EXPECT_EQ(form_->lista_de_comandas.size(), 1);
}

TEST_P(CampoItem, ScaleLabels)
{
    // The mask splits the label into a leading 2, four code digits, 00, five total digits in cents
    // and the check digit. In 2 0000 00 01234 the code is 0 and the total 12,34; in 2 0123 00
    // 03000 the code is 123 and the total 30,00.
    setSistema("balanca_mascara_leitura", "2CCCC00TTTTTDV");
    // Labels with code 0 are sold as this product, with quantity 1 and the label's total.
    setConfignf("codigo_diversos_na_balanca", SaleCatalogue::kQueijo);
    dm().dbdados.Exec("update produtos set codigo_balanca='123' where codigo=?", {SaleCatalogue::kQueijo});
    DialogResponderScope dialogs;
    // Code 0: the generic product at the label's total.
    vender(gtin("200000001234"));
    ASSERT_EQ(lineCount(), 1);
    EXPECT_EQ(line(1, "codigo").toInt(), SaleCatalogue::kQueijo);
    EXPECT_DOUBLE_EQ(line(1, "qtde").toDouble(), 1);
    EXPECT_DOUBLE_EQ(line(1, "total_liquido").toDouble(), 12.34);
    // Code 123 at a total of 30,00: 1,5 kg at 20,00.
    vender(gtin("201230003000"));
    ASSERT_EQ(lineCount(), 2);
    // The label carries no weight: the quantity is the total divided by the price per kg, 30 / 20
    // = 1.5.
    EXPECT_DOUBLE_EQ(line(2, "qtde").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(line(2, "total_liquido").toDouble(), 30);
    EXPECT_TRUE(dialogs.seen().empty());
}

// The window's own serial scale against a stand-in scale on a
// pseudo-terminal speaking the common protocol: F8's readings and the
// weighing dialog's become the quantity of the line sold.
TEST_P(CampoItem, TheScalesWeightGoesOnTheSaleLine)
{
    using qvtest::StandInScale;
    StandInScale balanca;
    setPath("NFCE_Balanca_Checkout_modelo", 1);
    setPath("NFCE_Balanca_Checkout_porta", balanca.porta());
    setPath("NFCE_Balanca_Checkout_porta_Baud", 9600);
    // An hour between the window's own readings, so a reading happens only when the test calls the
    // timer handler, and the count of requests is exact.
    setPath("NFCE_Balanca_Checkout_intervalo", 3600000); // the test's ticks only
    dm().dbdados.Exec("update produtos set balanca=true where codigo=?", {SaleCatalogue::kQueijo});
    DialogResponderScope dialogs;

    // F8: unstable, then 0,875 kg in two pieces; the cheese is sold with it.
    balanca.respostas = {{StandInScale::estado('I')}, {StandInScale::bytes("[00"), StandInScale::bytes("875]")}};
    form_->edtrefKeyDown(Qt::Key_F8);
    ASSERT_TRUE(form_->balanca->Ativo());
    form_->TimerbalancaTimer();
    // An unstable reading shows zero and the notice that the scale is being read, so a moving
    // platter never leaves a weight in the field.
    EXPECT_EQ(form_->edtqtde->text(), "0,00000");
    EXPECT_EQ(form_->aviso->text(), QString::fromUtf8("Fazendo a leitura da balança..."));
    form_->TimerbalancaTimer();
    EXPECT_EQ(form_->edtqtde->text(), "0,87500");
    vender(QStringLiteral("REF%1").arg(SaleCatalogue::kQueijo));
    ASSERT_EQ(lineCount(), 1);
    EXPECT_DOUBLE_EQ(line(1, "qtde").toDouble(), 0.875);
    // 0,875 kg at 20,00 is 17,50.
    EXPECT_DOUBLE_EQ(line(1, "total_liquido").toDouble(), 17.5);
    EXPECT_FALSE(form_->balanca->Ativo()); // the next item starts without it
    EXPECT_EQ(balanca.pedidos, 2);

    // The weighing dialog of a weighed product typed by reference once the
    // scale is off: a garbled answer and an overload are not counted, then
    // two equal readings.
    setPath("Balanca_checkout_pesar_automatico", true);
    balanca.respostas = {{StandInScale::bytes("\x7F[1A250]")},
                         {StandInScale::estado('S')},
                         {StandInScale::peso(1.25)},
                         {StandInScale::bytes("[012"), StandInScale::bytes("50]")}};
    int ticks = 0;
    DialogResponderScope pesagem([&ticks](DialogRequest& r) {
        auto* d = qobject_cast<Tfrmpesagem*>(r.dialog.data());
        ASSERT_NE(d, nullptr);
        // The dialog closes by itself once it accepts a weight. The cap of 10 ticks and the ESC
        // below end the modal dialog even if it never does, so a failure shows up in the checks
        // and not as a hang.
        for (; ticks < 10 && d->isVisible(); ++ticks)
            d->TimerbalancaTimer();
        if (d->isVisible())
            QTest::keyClick(d, Qt::Key_Escape);
    });
    // A local object, so the fixture's own screens are put back right after the sale, before it
    // goes out of scope.
    SaleScreens telas; // the real weighing dialog, not the fixture's recording
    InstalarTelasDeVenda(&telas);
    vender(QStringLiteral("REF%1").arg(SaleCatalogue::kQueijo));
    InstalarTelasDeVenda(&services_);
    // The garbled and the overloaded answers take one tick each, and the two equal weights the
    // other two. With the two requests made by F8 above, the scale has then been asked 6 times.
    EXPECT_EQ(ticks, 4);
    ASSERT_EQ(lineCount(), 2);
    EXPECT_DOUBLE_EQ(line(2, "qtde").toDouble(), 1.25);
    EXPECT_DOUBLE_EQ(line(2, "total_liquido").toDouble(), 25);
    EXPECT_EQ(balanca.pedidos, 6);

    // F8 again, and the cheese's barcode read while the scale shows 0,640
    // kg: the barcode waited for the weight and sells it.
    balanca.respostas = {{StandInScale::peso(0.64)}};
    form_->edtrefKeyDown(Qt::Key_F8);
    form_->TimerbalancaTimer();
    vender(SaleCatalogue::barra(SaleCatalogue::kQueijo));
    ASSERT_EQ(lineCount(), 3);
    EXPECT_DOUBLE_EQ(line(3, "qtde").toDouble(), 0.64);
    EXPECT_DOUBLE_EQ(line(3, "total_liquido").toDouble(), 12.8);
}

// F8 with each model whose protocol is published, against the stand-in
// answering as that model: its weight is the quantity of the line sold.
TEST_P(CampoItem, F8ReadsEachPublishedScaleModel)
{
    using qvtest::StandInScale;
    setPath("NFCE_Balanca_Checkout_porta_Baud", 9600);
    setPath("NFCE_Balanca_Checkout_intervalo", 3600000); // the test's ticks only
    dm().dbdados.Exec("update produtos set balanca=true where codigo=?", {SaleCatalogue::kQueijo});
    DialogResponderScope dialogs;
    const QByteArray enq(1, '\x05');
    // Each row gives the request byte or text the model sends and the frame it answers with. Model
    // 5 appears twice because a Urano UDC is asked with EOT and the other with ENQ, and both have
    // to be recognised from the same setting.
    const struct {
        const char* nome;
        int modelo;
        QByteArray pedido;
        QByteArray quadro;
        double kg;
        double total; // at 20,00 the kg
    } casos[] = {
        {"Toledo, P03", 2, enq, StandInScale::p03("000875"), 0.875, 17.5},
        {"Toledo 2090, common protocol", 3, enq, StandInScale::peso(0.5), 0.5, 10},
        {"Urano", 5, enq, StandInScale::urano("PESO: 0,875 kg"), 0.875, 17.5},
        {"Urano UDC", 5, QByteArray(1, '\x04'), StandInScale::urano("PESO: 1,250 kg"), 1.25, 25},
        {"Magellan", 9, "S11\r", StandInScale::magellan("0150"), 1.5, 30},
        {"Urano POP", 10, enq, StandInScale::urano("PESO L: 0,625 kg"), 0.625, 12.5},
    };
    int linhas = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        StandInScale balanca;
        balanca.pedido = c.pedido;
        // The answer to every request that has no answer of its own queued, so the number of
        // requests a model needs does not matter here.
        balanca.respostaPadrao = c.quadro;
        setPath("NFCE_Balanca_Checkout_modelo", c.modelo);
        setPath("NFCE_Balanca_Checkout_porta", balanca.porta());
        form_->edtrefKeyDown(Qt::Key_F8);
        ASSERT_TRUE(form_->balanca->Ativo());
        form_->TimerbalancaTimer();
        vender(QStringLiteral("REF%1").arg(SaleCatalogue::kQueijo));
        ASSERT_EQ(lineCount(), ++linhas);
        EXPECT_DOUBLE_EQ(line(linhas, "qtde").toDouble(), c.kg);
        EXPECT_DOUBLE_EQ(line(linhas, "total_liquido").toDouble(), c.total);
        // The scale is off again after each line; F8 is a switch, and on a scale still running it
        // would turn off the one the next row needs.
        EXPECT_FALSE(form_->balanca->Ativo());
    }
    EXPECT_TRUE(dialogs.seen().empty());
}

// A weighed item goes on the sale only with a weight the scale sent for it
// since the last line (or since F8): silence, a moving platter, an overload,
// a negative weight, an error, an empty platter or no reading at all are
// said under "Aguarde a pesagem" and add nothing; the next weight the scale
// sends sells. A unit item keeps its own quantity while the scale runs.
TEST_P(CampoItem, AWeighedItemSellsOnlyWithAWeightTheScaleSentForIt)
{
    using qvtest::StandInScale;
    StandInScale balanca;
    setPath("NFCE_Balanca_Checkout_modelo", 2); // Toledo: the common frame and its error letters
    setPath("NFCE_Balanca_Checkout_porta", balanca.porta());
    setPath("NFCE_Balanca_Checkout_porta_Baud", 9600);
    setPath("NFCE_Balanca_Checkout_intervalo", 3600000); // the test's ticks only
    const QString queijo = SaleCatalogue::barra(SaleCatalogue::kQueijo); // KG at 20,00
    const QString arroz = SaleCatalogue::barra(SaleCatalogue::kArroz); // UN at 10,00
    // An empty list is one reading without an answer, whereas an empty list of readings means that
    // the scale is not asked at all. The two lead to different messages.
    const QList<QByteArray> silencio; // a request left unanswered
    // In each row the cheese is read when no usable weight exists, and the cause shown to the
    // operator must match what the scale last did. In the row with a weight followed by silence,
    // the earlier 1 kg must not be used.
    const struct {
        const char* nome;
        bool continuo;
        QList<QList<QByteArray>> antes; // the scale's answers to the ticks before the cheese is read
        const char* causa;
    } casos[] = {
        {"continuous, the scale went quiet", true, {silencio}, "A balança não está respondendo."},
        {"continuous, nothing read since the last line", true, {}, "A balança ainda não enviou o peso deste item."},
        {"a moving platter", true, {{StandInScale::estado('I')}}, "Peso instável: aguarde o prato parar."},
        {"an overload", true, {{StandInScale::estado('S')}}, "Peso acima da capacidade da balança."},
        {"a negative weight", true, {{StandInScale::estado('N')}}, "Peso negativo: confira a tara da balança."},
        {"a calibration error", false, {{StandInScale::estado('E')}}, "A balança informou um erro."},
        {"an empty platter", false, {{StandInScale::peso(0)}}, "Coloque o produto sobre a balança."},
        {"a weight, then silence", false, {{StandInScale::peso(1)}, silencio}, "A balança não está respondendo."},
        {"normal mode after a unit item", false, {}, "A balança ainda não enviou o peso deste item."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        setPath("NFCE_Balanca_Checkout_Continuo", c.continuo);
        DialogResponderScope dialogs;
        // A unit item sold first, with the scale off: its "1,000" stays in
        // the quantity field.
        vender(arroz);
        int linhas = lineCount();
        EXPECT_EQ(form_->edtqtde->text(), FormataQtde(1.0));
        form_->edtrefKeyDown(Qt::Key_F8);
        ASSERT_TRUE(form_->balanca->Ativo());
        // In continuous mode the scale keeps running after a line, so a first weighing shows that
        // its 0,750 kg is used up and does not serve for a second cheese.
        if (c.continuo) {
            // A first cheese weighed: 0,750 kg at 20,00 is 15,00; the scale
            // stays on for the next item.
            balanca.respostas = {{StandInScale::peso(0.75)}};
            form_->TimerbalancaTimer();
            vender(queijo);
            ASSERT_EQ(lineCount(), ++linhas);
            EXPECT_DOUBLE_EQ(line(linhas, "qtde").toDouble(), 0.75);
            EXPECT_DOUBLE_EQ(line(linhas, "total_liquido").toDouble(), 15);
            ASSERT_TRUE(form_->balanca->Ativo());
        }
        balanca.respostas = c.antes;
        // One tick for each prepared answer, so the queue is empty when the cheese is read.
        for (qsizetype i = 0; i < c.antes.size(); ++i)
            form_->TimerbalancaTimer();
        // The dialogs so far are counted, so that the refusal can be shown to add exactly one.
        const std::size_t vistos = dialogs.seen().size();
        vender(queijo);
        EXPECT_EQ(lineCount(), linhas) << "nothing added";
        ASSERT_EQ(dialogs.seen().size(), vistos + 1);
        EXPECT_EQ(dialogs.seen().back().texts,
                  (QStringList{"Aguarde a pesagem da balanca !!", QString::fromUtf8(c.causa)}));
        // The code stays in the field for when the weight comes; a unit item
        // typed instead sells one of itself while the scale runs.
        EXPECT_EQ(form_->edtref->text(), queijo);
        // The refused code is still in the field, and the rice's code would otherwise be typed
        // after it.
        form_->edtref->clear();
        vender(arroz);
        ASSERT_EQ(lineCount(), ++linhas);
        EXPECT_DOUBLE_EQ(line(linhas, "qtde").toDouble(), 1);
        // In normal mode selling the rice switched the scale off, so it is started again; in
        // continuous mode another F8 would stop it.
        if (!c.continuo)
            form_->edtrefKeyDown(Qt::Key_F8); // the line switched it off
        // The scale's next weight sells the cheese: 1,250 kg at 20,00 is 25,00.
        balanca.respostas = {{StandInScale::peso(1.25)}};
        form_->TimerbalancaTimer();
        form_->edtref->setText(queijo);
        enter();
        ASSERT_EQ(lineCount(), ++linhas);
        EXPECT_DOUBLE_EQ(line(linhas, "qtde").toDouble(), 1.25);
        EXPECT_DOUBLE_EQ(line(linhas, "total_liquido").toDouble(), 25);
        // Leaves the scale off in both modes, since the next row begins with a sale made without
        // it.
        if (form_->balanca->Ativo())
            form_->edtrefKeyDown(Qt::Key_F8);
        EXPECT_FALSE(form_->balanca->Ativo());
    }
}

// A Urano scale polled at a short interval, or with the interval left empty
// (stored 0), on the window's own timer: the probe for a UDC ends before the
// first enquiry, so a US scale that does not answer EOT is polled with ENQ
// and its weight reaches the quantity field.
TEST_P(CampoItem, AUranoScaleIsReadAtAShortOrEmptyInterval)
{
    using qvtest::StandInScale;
    setPath("NFCE_Balanca_Checkout_modelo", 5);
    setPath("NFCE_Balanca_Checkout_porta_Baud", 9600);
    // The stored interval and the one in use: an empty setting, stored as 0, becomes 800, while
    // 500 and 50 are kept as they are.
    const struct {
        int guardado;
        int intervalo;
    } casos[] = {{0, 800}, {500, 500}, {50, 50}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado);
        StandInScale balanca; // asked with ENQ; EOT goes unanswered
        balanca.respostaPadrao = StandInScale::urano("PESO: 0,875 kg");
        setPath("NFCE_Balanca_Checkout_porta", balanca.porta());
        setPath("NFCE_Balanca_Checkout_intervalo", c.guardado);
        DialogResponderScope dialogs;
        form_->edtrefKeyDown(Qt::Key_F8);
        ASSERT_TRUE(form_->balanca->Ativo());
        // The timer and the scale's own settings must agree on the interval.
        EXPECT_EQ(form_->Timerbalanca->interval(), c.intervalo);
        EXPECT_EQ(form_->balanca->settings.Intervalo, c.intervalo);
        QElapsedTimer limite;
        limite.start();
        // The window's real timer drives this test, so events have to be processed while waiting.
        // The loop ends at the second enquiry or after 20 seconds, so a scale that is never asked
        // fails the checks below instead of hanging.
        while (balanca.pedidos < 2 && limite.elapsed() < 20000)
            QTest::qWait(10);
        EXPECT_EQ(form_->edtqtde->text(), "0,87500");
        // The probe's EOT, then enquiries only.
        ASSERT_FALSE(balanca.recebido.isEmpty());
        // The probe sends a single EOT and goes unanswered; every byte after it must be an ENQ, or
        // the probe would have run into the polling.
        EXPECT_EQ(balanca.recebido.front(), '\x04');
        EXPECT_EQ(balanca.recebido.mid(1), QByteArray(balanca.recebido.size() - 1, '\x05'));
        form_->edtrefKeyDown(Qt::Key_F8);
        EXPECT_FALSE(form_->balanca->Ativo());
        EXPECT_TRUE(dialogs.seen().empty());
    }
}

TEST_P(CampoItem, LetterShortcuts)
{
    dm().dbdados.Exec("insert into dep (atalho,codigo) values ('A',?)", {SaleCatalogue::kArroz});
    DialogResponderScope dialogs;
    // The shortcut is stored as a capital A and found by a small one. It sells at once, without
    // ENTER.
    digitar("a");
    ASSERT_EQ(lineCount(), 1);
    EXPECT_EQ(line(1, "codigo").toInt(), SaleCatalogue::kArroz);
    // With something already in the field a letter is plain text, so codes and descriptions
    // containing A can still be typed.
    digitar("1a");
    EXPECT_EQ(form_->edtref->text(), "1a");
    EXPECT_EQ(lineCount(), 1);
    form_->edtref->clear();
    digitar("b");
    EXPECT_EQ(form_->edtref->text(), "b") << "a letter without a shortcut is typed";
}

TEST_P(CampoItem, QuotesNeverReachAFilter)
{
    DialogResponderScope dialogs;
    digitar("ARROZ D'AGUA");
    EXPECT_EQ(form_->edtref->text(), "ARROZ DAGUA") << "typed quotes are dropped";
    // A pasted one stays in the field and stays text.
    form_->edtref->setText("x' or 'a'='a");
    enter();
    EXPECT_EQ(mensagens(dialogs), QStringList{"Produto não encontrado !"});
    EXPECT_EQ(lineCount(), 0);
}

TEST_P(CampoItem, CatalogueTextSearch)
{
    DialogResponderScope dialogs;
    // One product by its description.
    vender("PIZZA");
    ASSERT_EQ(lineCount(), 1);
    // Two words: the search form with both as word starts.
    services_.searchChoice = SaleCatalogue::kArroz;
    vender("arr 5k");
    ASSERT_EQ(services_.searchFilters.size(), 1);
    // Each typed word becomes the start of a word, and the same pair is looked for in the
    // description, the reference and the barcode.
    EXPECT_EQ(services_.searchFilters[0], "((TEXTSEARCH ('arr* 5k*' in descricao)) or (TEXTSEARCH ('arr* 5k*' in ref)) "
                                          "or (TEXTSEARCH ('arr* 5k*' in barra)))");
    EXPECT_EQ(lineCount(), 2) << "the product chosen there is sold";
    // A price-0 product without right 7: nothing, silently.
    services_.searchChoice = SaleCatalogue::kSemPreco;
    services_.deniedRights = {7};
    form_->btbuscaprodClick();
    EXPECT_EQ(lineCount(), 2);
    // Leaving the search with nothing chosen sells nothing.
    services_.searchChoice = 0;
    // On an empty field + opens the search, where after a number it would be a surcharge. It is
    // the third search, after the two words and the button.
    digitar("+");
    EXPECT_EQ(lineCount(), 2);
    EXPECT_EQ(services_.searchFilters.size(), 3);
    EXPECT_TRUE(dialogs.seen().empty());
    // Nothing matches.
    vender("inexistente");
    EXPECT_EQ(mensagens(dialogs), QStringList{"Produto não encontrado !"});
}

TEST_P(CampoItem, KeysClickTheirButtons)
{
    DialogResponderScope dialogs;
    struct Caso {
        const char* botao;
        std::function<void()> tecla;
    };
    // The characters below 32 are what Ctrl and a letter produce: 2 is Ctrl+B, 14 is Ctrl+N and 20
    // is Ctrl+T. F4 and Ctrl+N lead to the same button.
    const Caso casos[] = {
        {"btapagaitem", [this] { form_->edtrefKeyDown(Qt::Key_Delete); }},
        {"btgaveta", [this] { form_->edtrefKeyDown(Qt::Key_F3); }},
        {"btfimnfce", [this] { form_->edtrefKeyDown(Qt::Key_F4); }},
        {"btsangria_suprimento", [this] { form_->edtrefKeyDown(Qt::Key_F7); }},
        {"btutil", [this] { form_->edtrefKeyDown(Qt::Key_F11); }},
        {"btcancelavenda", [this] { form_->edtrefKeyDown(Qt::Key_F12); }},
        {"btcompra", [this] { form_->edtrefKeyPress(QChar(2)); }},
        {"bttaxa", [this] { form_->edtrefKeyPress(QChar(4)); }},
        {"btorcamentos", [this] { form_->edtrefKeyPress(QChar(5)); }},
        {"btfimnfce", [this] { form_->edtrefKeyPress(QChar(14)); }},
        {"btkit", [this] { form_->edtrefKeyPress(QChar(15)); }},
        {"btncm", [this] { form_->edtrefKeyPress(QChar(16)); }},
        {"bttipovenda", [this] { form_->edtrefKeyPress(QChar(17)); }},
        {"btcaixa", [this] { form_->edtrefKeyPress(QChar(20)); }},
    };
    for (const Caso& c : casos) {
        auto* botao = form_->findChild<QAbstractButton*>(c.botao);
        ASSERT_TRUE(botao) << c.botao;
        // Watches the button's own signal, so a key that ran the action without clicking its
        // button would fail.
        QSignalSpy cliques(botao, &QAbstractButton::clicked);
        c.tecla();
        EXPECT_EQ(cliques.count(), 1) << c.botao;
        EXPECT_TRUE(form_->edtref->isEnabled()) << c.botao;
    }
    // The buttons' own handlers may ask or warn; the keys below show nothing.
    const size_t vistos = dialogs.seen().size();
    // DEL in a field with text is the field's own.
    form_->edtref->setText("12");
    // False means that the key was not used, so the field deletes its own text instead of the line
    // being removed from the sale.
    EXPECT_FALSE(form_->edtrefKeyDown(Qt::Key_Delete));
    // F10 switches price-check mode.
    form_->edtrefKeyDown(Qt::Key_F10);
    EXPECT_TRUE(form_->Terminal_Consultar_item);
    EXPECT_EQ(form_->status->text(), "Consultar ítem");
    form_->edtrefKeyDown(Qt::Key_F10);
    EXPECT_EQ(form_->status->text(), "Produto");
    EXPECT_EQ(dialogs.seen().size(), vistos);
}

TEST_P(CampoItem, PriceCheckModeShowsInsteadOfSelling)
{
    DialogResponderScope dialogs;
    form_->edtrefKeyDown(Qt::Key_F10);
    vender(SaleCatalogue::barra(SaleCatalogue::kArroz));
    EXPECT_EQ(lineCount(), 0);
    // The price goes to the recorded price screen, and no line is added to the sale.
    ASSERT_EQ(services_.priceChecks.size(), 1u);
    EXPECT_EQ(services_.priceChecks[0].codigo, SaleCatalogue::kArroz);
    EXPECT_FALSE(form_->Terminal_Consultar_item) << "each check needs F10 again";
}

TEST_P(CampoItem, AddOnsForTheSelectedLineOrTheNext)
{
    dm().dbdados.Exec("insert into complementos (codigo,descricao,valor) values (2,'SEM SAL',0)");
    // A 10 % discount and a quantity of 3 on the line, so that the add-on has to recalculate every
    // amount.
    digitar("10-");
    digitar("3*");
    vender(SaleCatalogue::barra(SaleCatalogue::kArroz));
    ASSERT_EQ(lineCount(), 1);
    // Captured by reference, so the test can change which add-on the responder picks between
    // clicks.
    int escolha = SaleCatalogue::kBorda;
    DialogResponderScope dialogs([&escolha](DialogRequest& r) {
        if (auto* picker = qobject_cast<Tfrmbuscacomplementos*>(r.dialog.data())) {
            tblcomplementos().Locate("codigo", escolha);
            picker->btok->click();
        }
    });
    // The focus decides where the add-on goes: in the grid it belongs to the selected line, in the
    // item field to the next item.
    form_->dbgridprod->setFocus();
    QApplication::processEvents();
    form_->btcomplementosClick();
    // The 2,50 add-on raises 10,00 to 12,50. Ten percent off is 1,25, which leaves 11,25 each:
    // 33,75 net and 37,50 gross for three.
    EXPECT_DOUBLE_EQ(line(1, "valor_unitario").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(line(1, "deconto_valor").toDouble(), 1.25);
    EXPECT_DOUBLE_EQ(line(1, "valor_liq_unitario").toDouble(), 11.25);
    EXPECT_DOUBLE_EQ(line(1, "total_liquido").toDouble(), 33.75);
    EXPECT_DOUBLE_EQ(line(1, "total_bruto").toDouble(), 37.5);
    EXPECT_EQ(form_->edttotal->text(), FormataValor(33.75));
    escolha = 2;
    form_->btcomplementosClick();
    EXPECT_EQ(lineCount("vendanfce2"), 2);
    EXPECT_DOUBLE_EQ(line(1, "total_liquido").toDouble(), 33.75) << "a 0,00 add-on adds its row only";

    // Pending for the next item.
    form_->edtref->setFocus();
    QApplication::processEvents();
    escolha = SaleCatalogue::kBorda;
    // Character 3 is Ctrl+C, which switches a pending add-on on and, pressed again, off.
    digitar(QString(QChar(3)));
    EXPECT_TRUE(form_->complemento_item.tem_complemento);
    EXPECT_FALSE(form_->pncomplemento->isHidden());
    EXPECT_EQ(form_->pncomplemento->y(), 518);
    EXPECT_EQ(form_->lbcomplemento->text(), "BORDA\n\rR$ 2,5");
    const size_t vistos = dialogs.seen().size();
    digitar(QString(QChar(3)));
    EXPECT_FALSE(form_->complemento_item.tem_complemento);
    EXPECT_TRUE(form_->pncomplemento->isHidden());
    EXPECT_EQ(dialogs.seen().size(), vistos) << "the second press opens nothing";
}

TEST_P(CampoItem, AddOnEditorOfTheSelectedLine)
{
    DialogResponderScope dialogs;
    // The button is pressed three times: with no line, with a pizza and with a line whose product
    // type is 2. Only the second opens the editor; the other two each give their own message.
    form_->btedtcomplementosClick();
    sellProduct(SaleCatalogue::kPizza);
    form_->btedtcomplementosClick();
    // Changed straight in the table, so the dataset is refreshed before the button reads the line.
    dm().dblocal.Exec("update vendanfce set Tipo_Produto=2");
    tblvenda().Refresh();
    form_->btedtcomplementosClick();
    EXPECT_EQ(mensagens(dialogs), (QStringList{"Não foi selecionado ítem da venda para complementar !",
                                               "O produto não pode ser complementado !!"}));
    EXPECT_EQ(services_.calls.filter("ShowAddOns"),
              (QStringList{"ShowAddOns 7", "ShowAddOns 7"})); // the sale's own and the editor's
}

TEST_P(CampoItem, TypedKeysEndToEnd)
{
    DialogResponderScope dialogs;
    for (int codigo : {SaleCatalogue::kArroz, SaleCatalogue::kQueijo, SaleCatalogue::kPizza}) {
        // Real key events to the field, not calls to its handlers, so the connection between the
        // widget and the handlers is covered too.
        QTest::keyClicks(form_->edtref, SaleCatalogue::barra(codigo));
        QTest::keyClick(form_->edtref, Qt::Key_Return);
    }
    QTest::keyClicks(form_->edtref, "2*");
    EXPECT_EQ(form_->edtqtde->text(), "2,0000");
    EXPECT_EQ(lineCount(), 3);
    EXPECT_EQ(form_->dbgridprod->model()->rowCount(), 3);
    EXPECT_EQ(form_->edttotal->text(), FormataValor(40));
    QStringList legendas;
    for (int c = 0; c < form_->dbgridprod->model()->columnCount(); ++c)
        legendas << form_->dbgridprod->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_TRUE(legendas.contains("Descrição")) << legendas.join('|').toStdString();
    EXPECT_FALSE(legendas.contains("item_na_venda")) << "only the operator's columns without a layout file";
    EXPECT_TRUE(dialogs.seen().empty()) << mensagens(dialogs).join('|').toStdString();
}

// A handler that fails ends nothing: the error is shown, the sale stays on
// the screen and the next key works once the fault is gone (SQLite: the
// catalogue out of reach; PostgreSQL: the server down and back).
TEST_P(CampoItem, AFailingHandlerIsShownAndTheSaleStays)
{
    DialogResponderScope dialogs;
    std::unique_ptr<qvtest::TcpRelay> servidor;
    if (isPostgres()) {
        DatabaseParams p = databases().sharedParams();
        // On PostgreSQL the connection goes through a relay that the test can take down, and the
        // database is opened again on the relay's address.
        servidor = std::make_unique<qvtest::TcpRelay>(p.host.toStdString(), p.port);
        p.host = QString::fromStdString(servidor->host());
        p.port = servidor->port();
        dm().dbdados.Open(p);
    }
    // Switches the fault on or off: the relay goes down or up, or on SQLite the products table is
    // renamed away and back, so that the next lookup fails in the real query.
    auto falha = [&](bool ligada) {
        if (servidor)
            ligada ? servidor->down() : servidor->up();
        else
            banco().Exec(ligada ? QStringLiteral("alter table produtos rename to produtos_fora")
                                : QStringLiteral("alter table produtos_fora rename to produtos"));
    };
    auto escanear = [&](int codigo) {
        // A scan that failed may have left its code in the field, and the next one has to start
        // clean.
        form_->edtref->clear();
        QTest::keyClicks(form_->edtref, SaleCatalogue::barra(codigo));
        QTest::keyClick(form_->edtref, Qt::Key_Return);
    };
    const QString erro = QStringLiteral("Não foi possível concluir a operação !");
    escanear(SaleCatalogue::kArroz);
    ASSERT_EQ(lineCount(), 1);

    falha(true);
    escanear(SaleCatalogue::kQueijo);
    EXPECT_EQ(mensagens(dialogs), QStringList{erro});
    // A second fault of another kind, thrown by the tab finder behind a button, must end in the
    // same message with the exception's text in the dialog.
    tabs_.falhar = true;
    QTest::mouseClick(form_->findChild<QAbstractButton*>(QStringLiteral("btbuscacomanda")), Qt::LeftButton);
    EXPECT_EQ(mensagens(dialogs), (QStringList{erro, erro}));
    EXPECT_TRUE(dialogs.seen().back().texts.join(u'|').contains(QStringLiteral("falha injetada")));
    EXPECT_EQ(lineCount(), 1) << "the sale in progress stays";

    falha(false);
    tabs_.falhar = false;
    escanear(SaleCatalogue::kQueijo);
    EXPECT_EQ(lineCount(), 2);
    // No new dialog after the faults are gone, so the scan that failed before now sells.
    EXPECT_EQ(dialogs.seen().size(), 2u);
    if (servidor)
        dm().dbdados.Open(databases().sharedParams());
}

TEST_P(CampoItem, Screenshots)
{
    const QString pasta = qEnvironmentVariable("QV_SCREENSHOTS");
    if (pasta.isEmpty() || GetParam() != SqlEngine::SQLite)
        GTEST_SKIP() << "QV_SCREENSHOTS not set";
    setSistema("balanca_mascara_leitura", "2CCCC00TTTTTDV");
    setSistema("PEDIR_SENHA", false);
    dm().dbdados.Exec("update produtos set codigo_balanca='123' where codigo=?", {SaleCatalogue::kQueijo});
    form_->Relayout({1366, 768});
    form_->move(0, 0);
    form_->usuario_logado_nome->setText("Operador: JOAO DA SILVA");
    form_->lbtipo_de_venda->setText("VENDA - LOCAL");
    form_->status_cliente->setText("Cliente :  - CONSUMIDOR");
    {
        // The window's activation runs on its first show: its questions are
        // answered no.
        DialogResponderScope dialogs([](DialogRequest& r) {
            // Also picks the edge add-on when the pizza asks for one further down.
            if (auto* picker = qobject_cast<Tfrmbuscacomplementos*>(r.dialog.data())) {
                tblcomplementos().Locate("codigo", SaleCatalogue::kBorda);
                picker->btok->click();
            }
        });
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        QTest::qWait(300);
        vender(SaleCatalogue::barra(SaleCatalogue::kArroz));
        vender(gtin("201230003000")); // 1,5 kg of cheese from a scale label
        digitar("2*");
        vender(SaleCatalogue::barra(SaleCatalogue::kCaixa));
        digitar("10-");
        vender(SaleCatalogue::barra(SaleCatalogue::kMinimo)); // 10 % off
        vender(SaleCatalogue::barra(SaleCatalogue::kPizza));
        form_->dbgridprod->setFocus();
        QApplication::processEvents();
        form_->btcomplementosClick(); // the pizza takes an edge
        form_->edtref->setFocus();
        // Leaves a quantity pending, so that the picture shows it beside the five lines.
        digitar("3*");
    }
    ASSERT_EQ(lineCount(), 5);
    QTest::qWait(300);
    EXPECT_TRUE(form_->grab().save(pasta + "/vendas_itens.png"));
    {
        DialogResponderScope dialogs([&pasta](DialogRequest& r) {
            if (!r.dialog)
                return;
            r.dialog->activateWindow();
            QTest::qWait(300);
            // The two dialogs are told apart by name: the item editor has its own file and the
            // other is the change dialog.
            r.dialog->grab().save(pasta + (r.name == "Tfrmedtitemvenda" ? "/edicao_item.png" : "/troco.png"));
        });
        tblvenda().First();
        InstalarTelasDeVenda(nullptr); // the real dialogs
        form_->dbgridprodDblClick();
        // The change dialog is about the last sale, so a receipt with that number and three
        // payment forms is written before it is opened.
        dm().dbdados.Exec("insert into cupom (numero,data,codigo,movimento,total) values (1234,?,1,77,45)",
                          {QDate::currentDate()});
        for (const char* f : {"CARTAO", "CHEQUE", "DINHEIRO"})
            dm().dbdados.Exec("insert into cupom2 (numero,forma) values (1234,?)", {QString::fromLatin1(f)});
        form_->numero_da_ultima_venda = 1234;
        MostrarTroco(Moeda(5));
        InstalarTelasDeVenda(&services_);
        EXPECT_EQ(dialogs.names(), (QStringList{"Tfrmedtitemvenda", "Tfrmtroco"}));
    }
}

QV_INSTANTIATE_BOTH_ENGINES(CampoItem);

} // namespace
