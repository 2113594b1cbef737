// The sales screen's small dialogs, driven without an operator, on both engines.
#include "core/Clock.h"
#include "core/ComputerName.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/NumberText.h"
#include "core/TextRoutines.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "pos/ItemVenda.h"
#include "pos/NeighbourServices.h"
#include "pos/SaleTables.h"
#include "pos/ServicosImpressao.h"
#include "pos/uconsultapreco.h"
#include "pos/uedtitemvenda.h"
#include "pos/uid.h"
#include "pos/uitens.h"
#include "pos/utipomov.h"
#include "pos/utroco.h"
#include "tests/support/SaleFixture.h"

#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

// Fixture for driving the dialogs directly: a test builds a form, sets its fields, calls its click
// or key handlers, then reads the sale tables, state_, the recorded service calls and the dialogs
// seen.
class Dialogos : public qvtest::SaleEngines {
protected:
    void SetUp() override
    {
        // The base set-up can come back without databases, and a return there ends only the base's
        // part, so dbs_ is tested again before the two tables are opened.
        SaleEngines::SetUp();
        if (!dbs_)
            return;
        tblvenda().Open();
        tblvenda2().Open();
    }
    // Keeps the first text of each dialog, in the order they were seen; a dialog with no texts
    // gives an empty string, because value(0) does not fail on an empty list.
    static QStringList mensagens(const DialogResponderScope& d)
    {
        QStringList t;
        for (const auto& s : d.seen())
            t << s.texts.value(0);
        return t;
    }
};

TEST_P(Dialogos, ItemEdit)
{
    sellProduct(SaleCatalogue::kArroz);
    DialogResponderScope dialogs;
    Tfrmedtitemvenda form;
    EXPECT_EQ(form.edtqtde->text(), "1");
    EXPECT_EQ(form.edtcusto->text(), "10");
    EXPECT_EQ(form.descricao->text(), "ARROZ D AGUA 5KG");
    // A zero quantity counts as missing data and gives false with one message; the same form can
    // then be corrected and saved.
    form.edtqtde->setText("0");
    EXPECT_FALSE(form.btsalvarClick());
    EXPECT_EQ(mensagens(dialogs), QStringList{"Falta dados para salvar o registro !"});
    form.edtqtde->setText("3");
    form.edtcusto->setText("9,99");
    form.edtdesconto->setText("10");
    EXPECT_TRUE(form.btsalvarClick());
    // The discount is a percentage of the typed price: 10% of 9.99 is 0.999, which leaves 8.991 a
    // unit. Three units make 26.973 net and 29.97 gross, so nothing is rounded to cents before
    // multiplying.
    EXPECT_DOUBLE_EQ(line(1, "deconto_valor").toDouble(), 0.999);
    EXPECT_DOUBLE_EQ(line(1, "valor_liq_unitario").toDouble(), 8.991);
    EXPECT_DOUBLE_EQ(line(1, "total_liquido").toDouble(), 26.973);
    EXPECT_DOUBLE_EQ(line(1, "total_bruto").toDouble(), 29.97);
    EXPECT_DOUBLE_EQ(line(1, "qtde_de_unidades_vendidas").toDouble(), 3);

    // What can be typed into looks so, wherever the cursor is; what cannot
    // is greyed.
    const auto fundo = [](const QLineEdit* e) { return e->palette().color(QPalette::Base); };
    EXPECT_EQ(fundo(form.edtdesconto), QColor(Qt::white));
    EXPECT_EQ(fundo(form.edtcusto), QColor(Qt::white));

    // The right takes effect when the form is built, so it is denied before a second form is made.
    // Without right 7 the price and the discount lock, but the quantity stays open.
    services_.deniedRights = {7};
    Tfrmedtitemvenda semDireito;
    EXPECT_TRUE(semDireito.edtcusto->isReadOnly());
    EXPECT_TRUE(semDireito.edtdesconto->isReadOnly());
    EXPECT_FALSE(semDireito.edtqtde->isReadOnly());
    EXPECT_NE(fundo(semDireito.edtdesconto), fundo(semDireito.edtqtde));
    EXPECT_EQ(fundo(semDireito.edtqtde), QColor(Qt::white));
}

TEST_P(Dialogos, MovementTypeKeys)
{
    // Keys 1 to 8 give the type one below the digit, but 9 gives 11 and 0 gives 9, so the type
    // cannot be computed from the key.
    const std::pair<char, int> teclas[] = {{'1', 0}, {'2', 1}, {'3', 2}, {'4', 3},  {'5', 4},
                                           {'6', 5}, {'7', 6}, {'8', 7}, {'9', 11}, {'0', 9}};
    for (const auto& [tecla, tipo] : teclas) {
        // -1 is none of the expected types, so a key that sets nothing cannot pass on the value
        // left by the previous round.
        state_.Terminal_Tipo_de_Movimento = -1;
        Tfrmtipomovimento form;
        EXPECT_TRUE(form.tecla(0, QLatin1Char(tecla)));
        EXPECT_EQ(state_.Terminal_Tipo_de_Movimento, tipo) << tecla;
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    state_.Terminal_Tipo_de_Movimento = 2;
    Tfrmtipomovimento form;
    EXPECT_FALSE(form.tecla(0, QLatin1Char('x')));
    EXPECT_TRUE(form.tecla(Qt::Key_Escape, QChar()));
    EXPECT_EQ(state_.Terminal_Tipo_de_Movimento, 2);
}

TEST_P(Dialogos, IdentifierEscEmptiesTheProposal)
{
    Tfrmid form;
    form.edtid->setText("MESA 4");
    form.tecla(Qt::Key_Escape);
    EXPECT_EQ(form.edtid->text(), "");
    Tfrmid outro;
    outro.edtid->setText("MESA 4");
    outro.tecla(Qt::Key_Return);
    EXPECT_EQ(outro.edtid->text(), "MESA 4");
    EXPECT_EQ(outro.result(), QDialog::Accepted);
}

TEST_P(Dialogos, PriceCheck)
{
    CarregarProdutoItem(QString::number(SaleCatalogue::kArroz), 0);
    DialogResponderScope dialogs;
    services_.deniedRights = {40};
    Tfrmconsultapreco form;
    form.Venda_Produto = state_.Venda_Produto;
    form.FormActivate();
    EXPECT_EQ(form.edtdescricao->text(), "ARROZ D'AGUA 5KG");
    EXPECT_EQ(form.edtpreco->text(), "10,00");
    // Right 40 is checked at the key press and not when the form is built, so the same form is
    // refused first and let through once the right is granted.
    form.tecla(Qt::Key_F2);
    EXPECT_EQ(mensagens(dialogs), QStringList{"Usuário não autorizado a efetuar a operação (40) !"});
    services_.deniedRights.clear();
    form.tecla(Qt::Key_F2);
    EXPECT_TRUE(services_.calls.contains(QStringLiteral("EditProduct %1").arg(SaleCatalogue::kArroz)));
    EXPECT_EQ(lineCount(), 0);
    form.tecla(Qt::Key_Return);
    EXPECT_EQ(lineCount(), 1) << "Enter sells";
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_P(Dialogos, ItemsDialogDeletesOnlyWithRightFive)
{
    services_.deniedRights = {5};
    sellProduct(SaleCatalogue::kArroz);
    sellProduct(SaleCatalogue::kQueijo);
    // A row tied by item=2 to the second line of the sale, so deleting the cheese must take it
    // along.
    dm().dblocal.Exec("insert into vendanfce2 (item,codigo,descricao,valor) values (2,1,'BORDA',0)");
    // Presses btok wherever a dialog has one, which answers the deletion question with yes.
    DialogResponderScope dialogs([](DialogRequest& r) {
        if (r.dialog)
            if (auto* ok = r.dialog->findChild<QPushButton*>("btok"))
                ok->click();
    });
    Tfrmitens form;
    form.FormActivate();
    EXPECT_EQ(form.edttotal->text(), FormataValor(30));
    tblvenda().Last();
    form.btapagarClick();
    EXPECT_EQ(lineCount(), 2) << "an operator without right 5 deletes nothing";
    EXPECT_EQ(lineCount("vendanfce2"), 1);
    EXPECT_TRUE(services_.calls.contains("CheckAccess 5"));
    EXPECT_EQ(mensagens(dialogs), QStringList{"Usuário não autorizado a executar a operação !"});
    services_.deniedRights.clear();
    form.btapagarClick();
    EXPECT_EQ(lineCount(), 1);
    EXPECT_EQ(lineCount("vendanfce2"), 0);
    EXPECT_EQ(form.edttotal->text(), FormataValor(10));
    EXPECT_EQ(mensagens(dialogs).last(), "O ítem selecionado será excluído da lista de venda ?!");
    // The fee is a tenth of what is left, 10 plus 1, and the button's caption turns to removing
    // it.
    form.bt10pClick();
    EXPECT_EQ(form.bt10p->text(), "Retirar Taxa 10%");
    EXPECT_EQ(form.edttotal->text(), FormataValor(11));
    // The first press removes the remaining product, so the second finds nothing to delete and
    // only says so.
    form.btapagarClick();
    form.btapagarClick();
    EXPECT_EQ(mensagens(dialogs).last(), "Não existe ítens para apagar !");
}

// Adds a recorded coupon, number 1234 with a customer, movement 77 and the date of now_, and
// replaces the printing hooks so that a voucher ends up in impresso. Tests add the payment forms
// they need with formas().
class Troco : public Dialogos {
protected:
    void SetUp() override
    {
        Dialogos::SetUp();
        if (!dbs_)
            return;
        state_.Terminal_numero_do_turno = 12;
        dm().dbdados.Exec("insert into cupom (numero,data,codigo,movimento,total) values (1234,?,?,77,45)",
                          {now_.date(), SaleCatalogue::kClienteLimite});
        servicosImpressao().ImprimirTextoComCabecalho = [this](const QStringList& l, bool cabecalho) {
            impresso = l;
            EXPECT_TRUE(cabecalho);
        };
        servicosImpressao().LarguraImpressora = [](const QString&, const QString&) { return 40; };
        servicosImpressao().TagCodigoBarras = [](const QString& c, const QString&, const QString&) {
            return "<BARRA>" + c;
        };
        DailyLog::setUserNameSource([] { return QStringLiteral("GERENTE"); });
    }
    void TearDown() override
    {
        // The user name source and the printing hooks are global, and one of them captures this
        // fixture, so they are put back before it is destroyed.
        DailyLog::setUserNameSource({});
        servicosImpressao() = ServicosImpressao{};
        Dialogos::TearDown();
    }
    void formas(std::initializer_list<const char*> lista)
    {
        for (const char* f : lista)
            dm().dbdados.Exec("insert into cupom2 (numero,forma) values (1234,?)", {QString::fromLatin1(f)});
    }
    // Reads the log of now_'s day, so a test must set ClockOverride to now_ before anything is
    // logged; a file that cannot be opened gives an empty list.
    QStringList log()
    {
        QFile f(DailyLog::fileFor(now_.date()));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList linhas = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        // section keeps the colons between the fields it returns, so the one inside CUPOM :1234
        // stays part of the text.
        for (QString& l : linhas)
            l = l.section(':', 4, -2); // the text between the computer's name and the user
        return linhas;
    }
    const QDateTime now_{QDate(2026, 5, 4), QTime(9, 8, 7)};
    QStringList impresso;
};

TEST_P(Troco, VoucherDocument)
{
    // The parts are 534, two zeros, the number in seven figures and one closing figure: 1234 gives
    // 534 00 0001234 0. The longer number loses its leading 12, and left(12) leaves the closing
    // figure out of that comparison.
    EXPECT_EQ(DocumentoContravale(1234), "5340000012340");
    EXPECT_EQ(DocumentoContravale(123456789).left(12), "534003456789") << "the last 7 figures";
}

TEST_P(Troco, CashOnlyNeedsNoChoice)
{
    ClockOverride clock(now_);
    formas({"DINHEIRO"});
    Tfrmtroco form(1234);
    // The change is filled in before FormActivate because the entry line of the log already quotes
    // it.
    form.edttroco->setText(FormataValor(5));
    form.FormActivate();
    // isVisibleTo asks whether the panel would show if the form did; isVisible would be false for
    // a form that was not shown, whatever it had decided.
    EXPECT_FALSE(form.pnformas->isVisibleTo(&form));
    EXPECT_EQ(form.height(), 400);
    EXPECT_EQ(form.forma_para_vale(), "DINHEIRO");
    form.btfimClick();
    EXPECT_EQ(log(), (QStringList{"ENTRADA NA TELA SOBREPOSTA DE TROCO - CUPOM :1234 TROCO R$ 5,00",
                                  "ENCERRADO TELA DE TROCO SEM EMISSÂO DE CONTRAVALE - CUPOM :1234 TROCO R$ 5,00"}));
}

TEST_P(Troco, VoucherUnderTheChosenForm)
{
    ClockOverride clock(now_);
    // Cash is left out and the repeated CARTAO appears once, which leaves two forms and so a
    // choice to make.
    formas({"CARTAO", "CHEQUE", "DINHEIRO", "CARTAO"});
    EXPECT_EQ(FormasParaVale(1234), (QStringList{"CARTAO", "CHEQUE"}));
    DialogResponderScope dialogs;
    Tfrmtroco form(1234);
    form.edttroco->setText(FormataValor(5));
    form.FormActivate();
    EXPECT_TRUE(form.pnformas->isVisibleTo(&form));
    EXPECT_EQ(form.height(), 600);
    form.tecla(Qt::Key_F2, false);
    EXPECT_EQ(mensagens(dialogs), QStringList{"Não foi selecionado a forma de pagamento para contravale !"});
    EXPECT_EQ(banco().SelectValue("select count(*) from cp").toInt(), 0);

    // Index 1 counts from zero: CHEQUE, the second of the two forms, which then shows up in the
    // payable, the cash line and the log.
    form.dbgridformasCellClick(1);
    form.tecla(Qt::Key_F2, true);
    const RowSet cp = banco().Select("select codigo,nome,data,descricao,documento,vencimento,valor,movimento,baixado,"
                                     "tipo,grupo from cp");
    ASSERT_EQ(cp.rows.size(), 1u);
    const Row& r = cp.rows[0];
    EXPECT_EQ(r[0].toInt(), SaleCatalogue::kClienteLimite);
    EXPECT_EQ(r[1].toString(), "CLIENTE COM LIMITE");
    EXPECT_EQ(r[2].toDate(), now_.date());
    EXPECT_EQ(r[3].toString(), "CONTRAVALE DE CHEQUE");
    EXPECT_EQ(r[4].toString(), "5340000012340");
    EXPECT_EQ(r[5].toDate(), now_.date());
    EXPECT_DOUBLE_EQ(r[6].toDouble(), 5);
    EXPECT_DOUBLE_EQ(r[7].toDouble(), 77);
    EXPECT_FALSE(r[8].toBool());
    EXPECT_EQ(r[9].toInt(), 2);
    EXPECT_EQ(r[10].toString(), "CONTRAVALE");
    const RowSet pdv1 = banco().Select("select tipo_lancamento,forma_pagamernto,valor_entrada,cupom_numero,movimento "
                                       "from pdv1");
    ASSERT_EQ(pdv1.rows.size(), 1u);
    EXPECT_EQ(pdv1.rows[0][0].toInt(), 99);
    EXPECT_EQ(pdv1.rows[0][1].toString(), "CHEQUE");
    EXPECT_DOUBLE_EQ(pdv1.rows[0][2].toDouble(), 5);
    EXPECT_EQ(pdv1.rows[0][3].toInt(), 1234);
    // The ruler and the centring follow the width of 40 given by the hook, and the last line is
    // what the bar code hook returned.
    EXPECT_EQ(impresso, (QStringList{Centraliza("C O N T R A V A L E", 40), QString(40, '='), "Data..:04/05/2026",
                                     "Docum.:5340000012340", "Valor.:5,00", "<BARRA>5340000012340"}));
    EXPECT_TRUE(form.contravale_emitido());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(log(),
              (QStringList{"ENTRADA NA TELA SOBREPOSTA DE TROCO - CUPOM :1234 TROCO R$ 5,00",
                           "LANÇAMENTO DO VALOR EM TURNO DE CAIXA - VENDA NR.1234 R$ " + FormataValor(5) + " CHEQUE",
                           "EMITIDO CONTRAVALE - CUPOM :1234 TROCO R$ 5,00",
                           "ENCERRADO TELA DE TROCO COM EMISSÂO DE CONTRAVALE - CUPOM :1234 TROCO R$ 5,00"}));
}

TEST_P(Troco, AFailedCashLineLeavesNoPayable)
{
    ClockOverride clock(now_);
    formas({"DINHEIRO"});
    // Without its table the cash line cannot be stored. The exception reaches the caller, no
    // payable remains, nothing is printed and the voucher does not count as issued.
    banco().Exec("drop table pdv1");
    Tfrmtroco form(1234);
    form.edttroco->setText(FormataValor(5));
    form.FormActivate();
    EXPECT_ANY_THROW(form.btcontravaleClick());
    EXPECT_EQ(banco().SelectValue("select count(*) from cp").toInt(), 0);
    EXPECT_TRUE(impresso.isEmpty());
    EXPECT_FALSE(form.contravale_emitido());
}

QV_INSTANTIATE_BOTH_ENGINES(Dialogos);
QV_INSTANTIATE_BOTH_ENGINES(Troco);

} // namespace
