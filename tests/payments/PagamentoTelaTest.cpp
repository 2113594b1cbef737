// The payment screen: sessions with scripted keys, and the real screen
// driven end to end.
#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/ui/ModalDialogs.h"
#include "payments/GradePagamentos.h"
#include "core/Clock.h"
#include "core/QtModelDate.h"
#include "payments/ubuscaforma.h"
#include "payments/uentrada.h"
#include "payments/upgto.h"
#include "tests/payments/PaymentFixture.h"
#include "tests/support/Fotografia.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PaymentScreen : public qvtest::PaymentEngines {
protected:
    // The screen for the sale in progress (bruto = its total), activated
    // without a window.
    Tfrmpgto& tela(double bruto, double encargo = 0)
    {
        form_ = std::make_unique<Tfrmpgto>();
        form_->pagamentos.bruto = Moeda(bruto);
        form_->pagamentos.encargo = Moeda(encargo);
        form_->Ativar();
        return *form_;
    }
    // Types the amount and presses the key (Qt key and its text).
    void tecla(const QString& valor, int key, const QString& texto = {})
    {
        form_->edtpgto->setText(valor);
        form_->TeclaPgto(key, texto);
    }
    // Records every dialog (name and first text) and answers the form
    // pickers with `atalho` (none: ESC).
    void responder(QChar atalho = {})
    {
        scope_.reset();
        scope_ = std::make_unique<DialogResponderScope>([this, atalho](DialogRequest& r) {
            vistos_ << r.name + QLatin1Char(' ') + r.texts.value(0);
            if (auto* f = qobject_cast<Tfrmbuscaforma*>(r.dialog))
                QTest::keyClick(f->dbgrid, atalho.isNull() ? Qt::Key_Escape : Qt::Key(atalho.toUpper().unicode()),
                                Qt::NoModifier);
        });
    }
    std::unique_ptr<DialogResponderScope> scope_;
    std::unique_ptr<Tfrmpgto> form_;
    QStringList vistos_;
};

TEST_P(PaymentScreen, EnterOpensTheDiscountPickerWhenTheAmountCoversTheSale)
{
    dm().dbdados.Exec("update formas set percentual_desconto_forma=0");
    venda(40);
    responder(u'd');
    Tfrmpgto& f = tela(40);
    tecla("50", Qt::Key_Return);
    EXPECT_TRUE(vistos_.value(0).startsWith("Tfrmbuscaformacomdesconto"));
    EXPECT_TRUE(f.fechada());
    EXPECT_TRUE(f.pagamentos.ok);
    ASSERT_EQ(f.pagamentos.pagamentos.size(), 1);
    EXPECT_EQ(f.pagamentos.pagamentos[0].forma, "DINHEIRO");
    EXPECT_DOUBLE_EQ(f.pagamentos.pagamentos[0].liquido.toDouble(), 50);
    EXPECT_DOUBLE_EQ(f.pagamentos.troco.toDouble(), 10);
}

TEST_P(PaymentScreen, TheFormDiscountGoesToTheItems)
{
    venda(100);
    responder(u'x');
    Tfrmpgto& f = tela(100);
    tecla("90", Qt::Key_Return);
    EXPECT_TRUE(vistos_.value(0).startsWith("Tfrmbuscaformacomdesconto"));
    EXPECT_DOUBLE_EQ(f.pagamentos.desconto.toDouble(), 10);
    EXPECT_DOUBLE_EQ(f.pagamentos.saldo.toDouble(), 0);
    EXPECT_NEAR(line(1, "desconto_percentual").toDouble(), 10, 1e-9);
    EXPECT_TRUE(f.pagamentos.ok);

    // Below the lowest discounted total the plain picker opens.
    vistos_.clear();
    responder();
    tela(100);
    tecla("80", Qt::Key_Return);
    EXPECT_TRUE(vistos_.value(0).startsWith("Tfrmbuscaforma "));
}

TEST_P(PaymentScreen, AmountsFarAboveTheSaleNeedARight)
{
    venda(40);
    dm().dbdados.Exec("update formas set ordem_touch='1' where codigo=1");
    const struct {
        const char* nome;
        bool trocoAlto;
        double valor;
        bool toque;
        bool pago;
    } casos[] = {
        {"Enter needs right 633", false, 141, false, false},
        {"a letter without the setting", false, 141, false, true},
        {"a letter with the setting needs a supervisor", true, 141, false, false},
        {"a touch button up to 240", false, 141, true, true},
        {"a touch button above 240 needs a supervisor", false, 241, true, false},
    };
    services_.deniedRights = {633};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        setConfignf("Permitir_Troco_Alto", c.trocoAlto);
        vistos_.clear();
        responder(u'd');
        Tfrmpgto& f = tela(40);
        ASSERT_EQ(f.btforma[0]->text(), "D - DINHEIRO");
        f.edtpgto->setText(FormataNumero(c.valor, 2));
        if (c.toque)
            f.btformaClick(0);
        else if (QString(c.nome).startsWith("Enter"))
            f.TeclaPgto(Qt::Key_Return, "\r");
        else
            f.TeclaPgto(Qt::Key_D, "d");
        EXPECT_EQ(f.pagamentos.pagamentos.size(), c.pago ? 1 : 0);
        EXPECT_EQ(vistos_.contains("Tfrmalerta Pagamento com valor inválido !"), !c.pago);
    }
}

// Each quick button shows its form's letter and whole name, in a size that
// fits the button, and pays with that form.
TEST_P(PaymentScreen, QuickButtonsShowTheLetterAndTheWholeName)
{
    venda(40);
    dm().dbdados.Exec("update formas set atalho='D',ordem_touch='1' where codigo=?",
                      {qvtest::SaleCatalogue::kDinheiro});
    dm().dbdados.Exec("update formas set atalho='C',descricao='CARTAO DE CREDITO',ordem_touch='2' where codigo=?",
                      {qvtest::SaleCatalogue::kCartao});
    responder();
    Tfrmpgto& f = tela(40);
    ASSERT_FALSE(f.btforma[1]->isHidden());
    EXPECT_EQ(f.btforma[0]->text(), "D - DINHEIRO");
    EXPECT_EQ(f.btforma[1]->text(), "C - CARTAO DE CREDITO");
    for (const QPushButton* b : {f.btforma[0], f.btforma[1]})
        EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(b->text()), b->width() - 12) << b->text().toStdString();
    f.edtpgto->setText("40,00");
    f.btformaClick(0);
    ASSERT_EQ(f.pagamentos.pagamentos.size(), 1u);
    EXPECT_EQ(f.pagamentos.pagamentos[0].forma, "DINHEIRO");
}

// A line paid in cash reads in the operator's words: its event is "À vista"
// (the register's own word for a form settled at once is no screen text).
TEST_P(PaymentScreen, ACashLineReadsInTheOperatorsWords)
{
    venda(40);
    responder();
    Tfrmpgto& f = tela(40);
    tecla("15", Qt::Key_D, "d");
    QAbstractItemModel& m = *f.dbgridpgto->model();
    ASSERT_EQ(m.rowCount(), 1);
    QStringList linha;
    for (int c = 0; c < m.columnCount(); ++c)
        if (!f.dbgridpgto->isColumnHidden(c))
            linha << m.headerData(c, Qt::Horizontal).toString() + u'=' + m.index(0, c).data().toString().trimmed();
    EXPECT_TRUE(linha.contains("Evento=À vista")) << linha.join(u'|').toStdString();
    EXPECT_TRUE(linha.contains("Líquido R$=15,00")) << linha.join(u'|').toStdString();
}

TEST_P(PaymentScreen, OnScreenKeyboardTypesAndPays)
{
    venda(40);
    responder(u'd');
    Tfrmpgto& f = tela(40);
    f.TecladoClick("C");
    for (const char* t : {"5", "00", "<-", ",", "5"})
        f.TecladoClick(t);
    EXPECT_EQ(f.edtpgto->text(), "50,5");
    f.TecladoClick("Enter");
    ASSERT_EQ(f.pagamentos.pagamentos.size(), 1);
    EXPECT_DOUBLE_EQ(f.pagamentos.troco.toDouble(), 10.5);
}

TEST_P(PaymentScreen, SurchargeGoesOnTheNextLine)
{
    venda(40);
    responder();
    Tfrmpgto& f = tela(40);
    tecla("10", Qt::Key_Plus, "+");
    EXPECT_TRUE(f.placa_encargo->isVisibleTo(&f));
    EXPECT_EQ(f.lbencargo->text(), "Encargos 10%");
    EXPECT_EQ(f.lbvalor->text(), "R$ 44,00"); // 40,00 + 10 % of it
    tecla("15", Qt::Key_D, "d");
    ASSERT_EQ(f.pagamentos.pagamentos.size(), 1);
    EXPECT_DOUBLE_EQ(f.pagamentos.pagamentos[0].acrescimo_p, 10);
    EXPECT_FALSE(f.placa_encargo->isVisibleTo(&f));
    EXPECT_DOUBLE_EQ(f.acrescimo_percentual, 0);
    // 15,00 of the sale and its 1,50 paid; the next line has none: 25,00.
    EXPECT_EQ(f.edtliquido->text(), "41,50");
    EXPECT_EQ(f.edtpgto->text(), "25,00");
    tecla("25", Qt::Key_D, "d");
    EXPECT_DOUBLE_EQ(f.pagamentos.pagamentos[1].acrescimo_v.toDouble(), 0);
    EXPECT_TRUE(f.fechada());
}

// A pending surcharge falls on the part of the balance the line pays, never
// on the change; what is handed over beyond the balance and its surcharge is
// change. Figures worked by hand from the sale and the note handed over.
TEST_P(PaymentScreen, TheSurchargeFallsOnThePartOfTheSaleTheLinePays)
{
    dm().dbdados.Exec("update formas set percentual_desconto_forma=0 where codigo<>?", {kDesconto10});
    struct Caso {
        const char* nome;
        double venda; // the sale's total
        double encargoVenda; // charges typed on the sales screen
        const char* desconto; // a percent given with "%" before the line
        const char* percentual; // typed before "+"
        const char* valor; // typed before the key
        QChar tecla; // a form's shortcut; Enter answers the picker with X
        // The line and the record afterwards.
        double acrescimo, liquido, encargo, devido, saldo, troco;
    };
    const Caso casos[] = {
        // 10 % of 27,90 = 2,79; due 30,69; 50,00 − 30,69 = 19,31 back.
        {"cash with change", 27.90, 0, "", "10", "50", u'd', 2.79, 50, 2.79, 30.69, 0, 19.31},
        // 10 % of 40,00 = 4,00; due 44,00; 100,00 − 44,00 = 56,00 back.
        {"a note far above the sale", 40, 0, "", "10", "100", u'd', 4, 100, 4, 44, 0, 56},
        // 10 % of the 10,00 paid: 1,00; 27,90 − 10,00 = 17,90 still due.
        {"part of the balance", 27.90, 0, "", "10", "10", u'd', 1, 11, 1, 28.90, 17.90, 0},
        {"the balance itself", 27.90, 0, "", "10", "27,90", u'd', 2.79, 30.69, 2.79, 30.69, 0, 0},
        // More than the balance but less than it with its surcharge: the
        // line settles the balance and its 2,79, no change.
        {"between the balance and its surcharge", 27.90, 0, "", "10", "30", u'd', 2.79, 30.69, 2.79, 30.69, 0, 0},
        // 5 % of 20,00 = 1,00: the card pays 21,00; 27,90 − 20,00 = 7,90 due.
        {"a card line", 27.90, 0, "", "5", "20", u'k', 1, 21, 1, 28.90, 7.90, 0},
        {"an account line", 27.90, 0, "", "10", "27,90", u'v', 2.79, 30.69, 2.79, 30.69, 0, 0},
        // 7 % off 30,00 = 2,10, due 27,90; its 10 % 2,79; 50,00 − 30,69.
        {"a discount given first", 30, 0, "7", "10", "50", u'd', 2.79, 50, 2.79, 30.69, 0, 19.31},
        // The form takes 10 % off 100,00: 90,00 due, 5 % of it 4,50.
        {"a form's discount", 100, 0, "", "5", "90", u'\r', 4.5, 94.5, 4.5, 94.5, 0, 0},
        // 5,00 typed on the sales screen: due 32,90, 50,00 − 32,90 back;
        // the line takes the 5,00 as its surcharge when the screen closes.
        {"the sale's own charge", 27.90, 5, "", "0", "50", u'd', 5, 50, 5, 32.90, 0, 17.10},
        // The charge and 10 % of the 32,90 due: 3,29; due 36,19.
        {"the sale's charge and a surcharge", 27.90, 5, "", "10", "50", u'd', 8.29, 50, 8.29, 36.19, 0, 13.81},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dm().dblocal.Exec("delete from vendanfce");
        venda(c.venda);
        responder(u'x');
        Tfrmpgto& f = tela(c.venda, c.encargoVenda);
        if (*c.desconto)
            tecla(c.desconto, Qt::Key_Percent, "%");
        tecla(c.percentual, Qt::Key_Plus, "+");
        if (c.tecla == u'\r')
            tecla(c.valor, Qt::Key_Return, "\r");
        else
            tecla(c.valor, Qt::Key(c.tecla.toUpper().unicode()), c.tecla);
        const TPagamento& r = f.pagamentos;
        ASSERT_EQ(r.pagamentos.size(), 1);
        const TPgto& p = r.pagamentos[0];
        EXPECT_EQ(p.acrescimo_v, Moeda(c.acrescimo));
        EXPECT_EQ(p.liquido, Moeda(c.liquido));
        EXPECT_EQ(p.valor, Moeda(c.liquido - c.acrescimo));
        EXPECT_EQ(r.encargo, Moeda(c.encargo));
        EXPECT_EQ(r.liquido, Moeda(c.devido));
        EXPECT_EQ(r.saldo, Moeda(c.saldo));
        EXPECT_EQ(r.troco, Moeda(c.troco));
        EXPECT_EQ(f.fechada(), c.saldo == 0);
    }
}

// While a surcharge is pending the panel shows what the amount typed
// settles: the part of the balance it pays and that part's surcharge.
TEST_P(PaymentScreen, ThePanelShowsWhatTheLineSettles)
{
    venda(27.90);
    responder();
    Tfrmpgto& f = tela(27.90);
    tecla("10", Qt::Key_Plus, "+");
    EXPECT_EQ(f.lbvalor->text(), "R$ 30,69");
    for (const auto& [valor, texto] : {std::pair{"10", "R$ 11,00"}, {"50", "R$ 30,69"}}) {
        f.edtpgto->setText(valor);
        QTest::keyRelease(f.edtpgto, Qt::Key_0);
        EXPECT_EQ(f.lbvalor->text(), texto) << valor;
    }
}

TEST_P(PaymentScreen, TotalDiscountRefusals)
{
    venda(40);
    const struct {
        const char* nome;
        QString valor;
        int key;
        QString texto;
        QString mensagem;
        QString pago{}; // paid in cash first
    } casos[] = {
        {"percent of 100", "100", Qt::Key_Percent, "%", "Desconto não permitido !"},
        {"the whole net total", "40", Qt::Key_F2, "", "Desconto não permitido !"},
        {"without right 1600", "5", Qt::Key_F2, "", "Usuário não autorizado a realizar a operação !"},
        // 15,00 paid leaves 25,00: a cent more is refused.
        {"a cent over the balance", "25,01", Qt::Key_F2, "", "Desconto não permitido !", "15"},
    };
    services_.deniedRights = {1600};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        vistos_.clear();
        responder();
        Tfrmpgto& f = tela(40);
        if (!c.pago.isEmpty())
            tecla(c.pago, Qt::Key_D, "d");
        tecla(c.valor, c.key, c.texto);
        EXPECT_EQ(vistos_, QStringList{"Tfrmalerta " + c.mensagem});
        EXPECT_DOUBLE_EQ(f.pagamentos.desconto.toDouble(), 0);
    }
    services_.deniedRights.clear();
    responder();
    Tfrmpgto& f = tela(40);
    tecla("10", Qt::Key_Minus, "-");
    EXPECT_DOUBLE_EQ(f.pagamentos.desconto.toDouble(), 4);
    EXPECT_DOUBLE_EQ(f.pagamentos.saldo.toDouble(), 36);
    EXPECT_EQ(f.edtpgto->text(), "36,00");

    // The whole balance left after 15,00 paid is a discount allowed, and it
    // settles the sale.
    vistos_.clear();
    responder();
    Tfrmpgto& g = tela(40);
    tecla("15", Qt::Key_D, "d");
    tecla("25,00", Qt::Key_F2);
    EXPECT_TRUE(vistos_.isEmpty());
    EXPECT_EQ(g.pagamentos.desconto, Moeda(25));
    EXPECT_EQ(g.pagamentos.saldo, Currency());
    EXPECT_TRUE(g.fechada());
}

TEST_P(PaymentScreen, NoTotalDiscountWithAnAccountLine)
{
    venda(40);
    vistos_.clear();
    responder();
    Tfrmpgto& f = tela(40);
    tecla("10", Qt::Key_V, "v");
    ASSERT_EQ(f.pagamentos.pagamentos.size(), 1);
    tecla("5", Qt::Key_F2);
    EXPECT_EQ(vistos_.last(),
              "Tfrmalerta Não é possível dar desconto no total em venda com forma de Pagamento do Convênio!");
    EXPECT_DOUBLE_EQ(f.pagamentos.desconto.toDouble(), 0);
}

TEST_P(PaymentScreen, OkWithABalanceSaysWhatIsMissing)
{
    venda(40);
    responder();
    Tfrmpgto& f = tela(40);
    tecla("15", Qt::Key_D, "d");
    f.btokClick();
    EXPECT_EQ(scope_->seen().back().texts, (QStringList{"Falta pagamento para completar a operação !", "R$ 25,00"}));
    EXPECT_FALSE(f.fechada());
    EXPECT_TRUE(f.btok->isEnabled());
    EXPECT_EQ(f.edtpgto->text(), "25,00");
}

TEST_P(PaymentScreen, ChangeIsExactAtTheFourthDecimal)
{
    // Below a ten-thousandth the amount is the total itself; one
    // ten-thousandth above it is change.
    TPagamento r;
    r.bruto = Moeda(40);
    TPgto p;
    p.forma = "DINHEIRO";
    p.valor = p.liquido = Moeda(40.000001);
    r.pagamentos = {p};
    r = MontarPagamentosDaGrade(CarregarPagamentosNaGrade(r));
    EXPECT_EQ(r.saldo.toDouble(), 0);
    EXPECT_EQ(r.troco.toDouble(), 0);
    p.valor = p.liquido = Moeda(40.0001);
    r.pagamentos = {p};
    r = MontarPagamentosDaGrade(CarregarPagamentosNaGrade(r));
    EXPECT_EQ(r.saldo.toDouble(), 0);
    EXPECT_EQ(r.troco, Currency::fromRaw(1));
}

// Lines in tenths of a real, whose sums a double misses by a trifle: the
// balance and the change are the cents worked out by hand.
TEST_P(PaymentScreen, BalanceAndChangeAreExactCents)
{
    struct Case {
        const char* name;
        double total;
        std::vector<double> linhas;
        Currency saldo;
        Currency troco;
    };
    const std::vector<Case> cases = {
        {"paid to the cent", 0.30, {0.10, 0.20}, Currency(), Currency()},
        {"five cents over", 0.30, {0.10, 0.20, 0.05}, Currency(), Currency::fromRaw(500)},
        {"ten cents short", 0.70, {0.10, 0.10, 0.10, 0.10, 0.10, 0.10}, Currency::fromRaw(1000), Currency()},
    };
    for (const Case& c : cases) {
        TPagamento r;
        r.bruto = Moeda(c.total);
        for (double v : c.linhas) {
            TPgto p;
            p.forma = "DINHEIRO";
            p.valor = p.liquido = Moeda(v);
            r.pagamentos << p;
        }
        r = MontarPagamentosDaGrade(CarregarPagamentosNaGrade(r));
        EXPECT_EQ(r.saldo, c.saldo) << c.name;
        EXPECT_EQ(r.troco, c.troco) << c.name;
    }
}

TEST_P(PaymentScreen, AnOrderAdvanceCoveringTheSaleClosesAtOnce)
{
    venda(40);
    dm().dbdados.Exec("insert into pre2 (numero,forma_pagamento,valor_entrada,evento,estornado) values "
                      "(77,'DINHEIRO',40,0,null)");
    dm().dbdados.Exec("insert into pre2 (numero,forma_pagamento,valor_entrada,evento,estornado) values "
                      "(77,'DINHEIRO',40,0,true)");
    state_.pedido_geral_sistema.numero = 77;
    state_.pedido_geral_sistema.tem_adiantamento = true;
    responder();
    Tfrmpgto& f = tela(40);
    EXPECT_TRUE(f.fechada());
    EXPECT_TRUE(f.pagamentos.ok);
    EXPECT_EQ(f.pagamentos.pagamentos.size(), 1);
    // The caller's lines only show: the screen stays open.
    state_.pedido_geral_sistema.tem_adiantamento = false;
    form_ = std::make_unique<Tfrmpgto>();
    TPgto p;
    p.forma = "CARTAO";
    p.valor = p.liquido = Moeda(40);
    p.nsu = "123";
    form_->pagamentos.bruto = Moeda(40);
    form_->pagamentos.pagamentos = {p};
    form_->Ativar();
    EXPECT_FALSE(form_->fechada());
    EXPECT_EQ(grade("NSU"), (QVariantList{"123"}));
    EXPECT_EQ(form_->edtsaldo->text(), "0,00");
}

TEST_P(PaymentScreen, ReceivableByKeyboardGoesToAPlan)
{
    venda(90);
    state_.Venda_cliente.codigo = qvtest::SaleCatalogue::kClienteLimite;
    scope_.reset();
    scope_ = std::make_unique<DialogResponderScope>([this](DialogRequest& r) {
        vistos_ << r.name;
        if (auto* p = qobject_cast<Tfrmbuscapgto*>(r.dialog))
            QTest::keyClick(p->dbgrid, Qt::Key_Return);
    });
    Tfrmpgto& f = tela(90);
    tecla("90", Qt::Key_C, "c");
    EXPECT_EQ(vistos_, QStringList{"Tfrmbuscapgto"});
    EXPECT_EQ(f.pagamentos.pagamentos.size(), 3);
    EXPECT_TRUE(f.pagamentos.ok);
}

TEST_P(PaymentScreen, AFormDiscountNeverCompounds)
{
    // An account line and a form discount: OK is refused, ESC is left.
    venda(100);
    responder(u'x');
    Tfrmpgto& f = tela(100);
    tecla("5", Qt::Key_V, "v");
    tecla("90", Qt::Key_Return);
    EXPECT_NEAR(line(1, "desconto_percentual").toDouble(), 10, 1e-9);
    EXPECT_FALSE(f.fechada());
    EXPECT_FALSE(f.btok->isEnabled());
    f.btcancelaClick();
    EXPECT_FALSE(f.pagamentos.ok);
    EXPECT_NEAR(line(1, "total_liquido").toDouble(), 100, 1e-9);

    Tfrmpgto& g = tela(100);
    tecla("95", Qt::Key_Return);
    EXPECT_NEAR(line(1, "desconto_percentual").toDouble(), 10, 1e-9);
    EXPECT_DOUBLE_EQ(g.pagamentos.desconto.toDouble(), 10);
}

TEST_P(PaymentScreen, TheRealScreenPaysWithAShortcut)
{
    venda(40);
    QStringList vistos;
    DialogResponderScope scope([&](DialogRequest& r) {
        vistos << r.name;
        if (auto* f = qobject_cast<Tfrmpgto*>(r.dialog)) {
            EXPECT_EQ(f->edtpgto->text(), "40,00");
            EXPECT_TRUE(f->edtpgto->hasFocus());
            QTest::keyClick(f->edtpgto, Qt::Key_D);
        }
    });
    TPagamento entrada;
    entrada.bruto = Moeda(40);
    const TPagamento saida = paymentServices().ShowPaymentScreen(entrada); // not installed: nothing paid
    EXPECT_FALSE(saida.ok);
    const TPagamento paga = TelaFinalizacaoVenda(entrada);
    EXPECT_TRUE(paga.ok);
    ASSERT_EQ(paga.pagamentos.size(), 1);
    EXPECT_EQ(paga.pagamentos[0].forma, "DINHEIRO");
    EXPECT_EQ(vistos, QStringList{"Tfrmpgto"});
}

// Not a check: with QV_SCREENSHOTS naming a folder (taken under Xvfb),
// the payment screen with cash, card and installment lines and change, the
// store-credit screen and the discount picker.
TEST_P(PaymentScreen, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("QV_SCREENSHOTS") || GetParam() != SqlEngine::SQLite)
        GTEST_SKIP() << "QV_SCREENSHOTS=<folder> writes the pictures";
    ClockOverride relogio(QDate(2027, 3, 5));
    venda(300);
    dm().dbdados.Exec("update formas set ordem_touch=cast(codigo as varchar(2)) where codigo in (1,3,4,5)");
    state_.Venda_cliente.codigo = qvtest::SaleCatalogue::kClienteLimite;
    state_.Venda_cliente.nome = "CLIENTE COM LIMITE";
    auto grava = [](QWidget& w, const char* arquivo) { qvtest::Fotografar(w, arquivo); };
    {
        Tfrmpgto f;
        f.pagamentos.bruto = Moeda(300);
        TPgto dinheiro, cartao, parcela;
        dinheiro.forma = "DINHEIRO";
        dinheiro.valor = dinheiro.liquido = Moeda(120);
        cartao.forma = "CARTAO";
        cartao.evento = 7;
        cartao.valor = cartao.liquido = Moeda(80);
        cartao.nsu = "000123456";
        cartao.documento = "000123456";
        parcela.forma = "CREDIARIO";
        parcela.evento = 1;
        f.pagamentos.pagamentos = {dinheiro, cartao};
        for (int i = 1; i <= 3; ++i) {
            parcela.vencimento = ToModelDate(QDate(2027, 3, 5).addDays(30LL * i));
            parcela.valor = parcela.liquido = Moeda(40);
            f.pagamentos.pagamentos << parcela;
        }
        responder();
        grava(f, "pagamento.png");
    }
    {
        Tfrmentrada e;
        e.vl_parcelar = Moeda(300);
        e.codigo_parcelamento = QString::number(kCrediario4);
        grava(e, "crediario.png");
    }
    {
        Tfrmbuscaformacomdesconto d;
        d.valororiginal = 300;
        grava(d, "pagamento-formas-desconto.png");
    }
}

QV_INSTANTIATE_BOTH_ENGINES(PaymentScreen);

} // namespace
