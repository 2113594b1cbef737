// The titles settlement and the account payment screens, offscreen on both
// engines: the keys of the amount field, the supervisor above the net, the
// routing by `evento`, the re-installment into the titles' client, the
// questions and refusals, the card program, a refused write; and both
// screens reached from the real sales window of a new shop.
#include "clients/QuitacaoTitulos.h"
#include "clients/RecebimentoConta.h"
#include "clients/ui/ClientScreens.h"
#include "clients/ui/uconvenio.h"
#include "clients/ui/ufimcr.h"
#include "clients/ui/upgtoconvenio.h"
#include "core/DailyLog.h"
#include "core/LookupScreens.h"
#include "core/NumberText.h"
#include "core/ProgramExit.h"
#include "core/Windows1252.h"
#include "core/SettingsRow.h"
#include "core/ui/ModalDialogs.h"
#include "payments/CardProgramWait.h"
#include "payments/TrocaArquivosTEF.h"
#include "payments/ubuscaforma.h"
#include "payments/udmfiscal.h"
#include "pos/PrimeiraExecucao.h"
#include "pos/uprinc.h"
#include "pos/usenha.h"
#include "tests/clients/RecebimentoFixture.h"
#include "tests/pos/StartupFixture.h"
#include "tests/printing/PrintingFixture.h"
#include "tests/support/FakeFileServer.h"
#include "tests/support/Fotografia.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace qvtest;

// These numbers repeat the codes typed as literals in the inserts of SetUp below and must change
// together with them.
constexpr int kCrediario = 6; // "CREDIARIO", shortcut C, evento 1
constexpr int kPlano3x30 = 1; // days 30/60/90
constexpr int kPlanoJuros = 2; // one installment at 30 days, 3 % a month

// Drives the settlement form by calling its handlers, with every dialog answered by a responder
// and the outcome read from the tables, the print jobs and the log.
class ReceivingScreens : public ReceivingEngines {
protected:
    void SetUp() override
    {
        ReceivingEngines::SetUp();
        if (!dbs_)
            return;
        // The payment data module is created and registered before any form exists, since the
        // forms reach it through the global pointer.
        dmfiscal_ = std::make_unique<Tdmfiscal>();
        SetDmfiscal(dmfiscal_.get());
        setPath("Considerar_duas_Casas_decimais", false);
        Database& b = dm().dbdados;
        // The letter is what the amount field reacts to, and ordem_touch places a form among the
        // quick buttons.
        b.Exec("update formas set atalho='D',ordem_touch='1' where codigo=1");
        b.Exec("update formas set atalho='V',ordem_touch='2' where codigo=2");
        b.Exec("update formas set atalho='K',ordem_touch='3' where codigo=3");
        b.Exec("insert into formas (codigo,atalho,descricao,evento,forma_nfce,ordem_touch) values "
               "(6,'C','CREDIARIO',1,5,'4')");
        b.Exec("insert into formas (codigo,atalho,descricao,evento,forma_nfce) values (9,'T','CARTAO TEF',4,3)");
        // Plan 1 has its first installment after 30 days and the others 30 days apart; plan 2 is
        // one installment with interest of 3 %. Both belong to form 6.
        b.Exec("insert into desdobra (codigo,descricao,parcelas,partida,periodo,forma,tipo,juro) values "
               "(1,'30/60/90',3,30,30,6,0,0),(2,'30 DIAS JUROS',1,30,30,6,0,3)");
        impressora_.abrir(dbs_);
    }
    void TearDown() override
    {
        impressora_.fechar();
        // The global pointer is cleared before the module it points to is freed.
        SetDmfiscal(nullptr);
        dmfiscal_.reset();
        ReceivingEngines::TearDown();
    }
    // The settlement screen on the titles, activated without a window.
    Tfrmfimcr& fimcr(const QList<double>& valores)
    {
        // Each call replaces the form of the call before, so a reference from an earlier call ends
        // here.
        fimcr_ = std::make_unique<Tfrmfimcr>();
        fimcr_->cliente = kTitular;
        for (double v : valores)
            fimcr_->tblcr << titulo(v);
        // The client and the titles must be in place first, because activation shows their sum in
        // the gross and amount fields.
        fimcr_->Ativar();
        return *fimcr_;
    }
    void tecla(const QString& valor, int key, const QString& texto = {})
    {
        // Replaces whatever amount the form had put in the field, then hands it the key directly,
        // without focus or a shown window.
        fimcr_->edtpgto->setText(valor);
        fimcr_->TeclaPgto(key, texto);
    }
    // Records every dialog; answers questions with `sim`, the supervisor
    // with `supervisor`, and leaves the card program's wait to its timer.
    void responder(bool sim = false, bool supervisor = false)
    {
        // The old responder goes first; otherwise the new one would be installed while the old was
        // still in place.
        scope_.reset();
        vistos.clear();
        scope_ = std::make_unique<DialogResponderScope>([this, sim, supervisor](DialogRequest& r) {
            // Gives entries like "Tfrmsenha …": the window's name, a blank and its first text. The
            // tests match them whole or by part.
            vistos << r.name + u' ' + r.texts.value(0);
            if (auto* s = qobject_cast<Tfrmsenha*>(r.dialog.data())) {
                // The password window is accepted in both cases, so a refusal comes from the login
                // it carries and not from a cancelled dialog.
                s->login.Usuario_secundario_logado = supervisor;
                s->login.Usuario_secundario_codigo = supervisor ? 9 : 0;
                s->accept();
            } else if (auto* formas = qobject_cast<Tfrmbuscaforma*>(r.dialog.data())) {
                QTest::keyClick(formas->dbgrid, Qt::Key_Escape);
            } else if (auto* espera = qobject_cast<CardProgramWait*>(r.dialog.data())) {
                // Runs the event loop until the wait window closes by itself. The limit of 60
                // seconds keeps a wait that never ends from hanging the test.
                QElapsedTimer limite;
                limite.start();
                while (espera->isVisible() && limite.elapsed() < 60000)
                    QTest::qWait(20);
            } else if (r.dialog && r.texts.value(0).endsWith("?!")) {
                // A question is known by its ending "?!". Its answer comes from the list while
                // that lasts and then from the default; yes is a click on the button, no is
                // leaving it alone.
                const bool s = respostas.isEmpty() ? sim : respostas.takeFirst();
                if (auto* ok = r.dialog->findChild<QPushButton*>("btok"); ok && s)
                    ok->click();
            }
        });
    }
    // Reads the file of the overridden day. It must be decoded as Windows-1252, or accented words
    // such as NÃO would not match; a file that cannot be opened gives an empty text.
    QString logText()
    {
        QFile f(DailyLog::fileFor(Clock::today()));
        return f.open(QIODevice::ReadOnly) ? decodeWindows1252(f.readAll()) : QString();
    }
    QStringList vistos;
    QList<bool> respostas; // the questions' answers in order, before `sim`
    PrintingDatabases impressora_;
    std::unique_ptr<DialogResponderScope> scope_;
    std::unique_ptr<Tfrmfimcr> fimcr_;
    std::unique_ptr<Tdmfiscal> dmfiscal_;
};

TEST_P(ReceivingScreens, ADiscountAndACashLetterSettleAtOnce)
{
    responder();
    Tfrmfimcr& f = fimcr({50, 30});
    EXPECT_EQ(f.edtbruto->text(), "80,00");
    EXPECT_EQ(f.edtpgto->text(), "80,00");
    EXPECT_EQ(f.btforma[0]->text(), "D - DINHEIRO");
    EXPECT_EQ(f.btforma[2]->text(), "C - CREDIARIO"); // CONVENIO (evento 2) is no quick button
    EXPECT_TRUE(f.btforma[4]->isHidden());
    // The minus key reads the field as a percentage: 10 % of 80 is 8, which leaves 72 as the net
    // and as the next amount offered.
    tecla("10", Qt::Key_Minus, "-");
    EXPECT_EQ(f.edtdesconto->text(), "8,00");
    EXPECT_EQ(f.edtliquido->text(), "72,00");
    EXPECT_EQ(f.edtpgto->text(), "72,00");
    tecla("72,00", Qt::Key_D, "d");
    EXPECT_TRUE(f.quitado);
    // The receipt question is the one dialog seen, and it is answered no, which is why no print
    // job exists below.
    EXPECT_EQ(vistos, QStringList{"Tfrmalerta Imprimir comprovante de quitação ?!"});
    // The discount is spread over the titles in proportion: 50 becomes 45 and 30 becomes 27,
    // together the 72 received.
    EXPECT_DOUBLE_EQ(ficha(f.tblcr[0].nro, "credito").toDouble(), 45);
    EXPECT_DOUBLE_EQ(ficha(f.tblcr[1].nro, "credito").toDouble(), 27);
    EXPECT_EQ(caixa(), QStringList{"2 DINHEIRO 72 0 null"});
    EXPECT_TRUE(impressora_.trabalhos().empty());
    // The payments kept in the shared module are emptied once they are settled, so the next
    // receipt does not start with them.
    EXPECT_TRUE(dmfiscal().tblpgto.IsEmpty());
}

// The quick buttons share their row: each caption is fitted to the width
// its button has once the window is laid out, so the long letters-and-name
// captions keep the screen's font unless they truly do not fit.
TEST_P(ReceivingScreens, QuickButtonsFitTheirCaptionToTheirShownWidth)
{
    // Built here and not through the helper, because this test needs a real window with a laid-out
    // width.
    fimcr_ = std::make_unique<Tfrmfimcr>();
    fimcr_->cliente = kTitular;
    fimcr_->tblcr << titulo(80);
    const int base = fimcr_->btforma[0]->font().pointSize();
    fimcr_->resize(1000, 660);
    fimcr_->show();
    // Before the window is exposed the buttons do not yet have their final widths.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fimcr_.get()));
    QStringList legendas;
    for (const QPushButton* b : fimcr_->btforma) {
        if (b->isHidden())
            continue;
        legendas << b->text();
        const int largura = QFontMetrics(b->font()).horizontalAdvance(b->text());
        EXPECT_LE(largura, b->width() - 12) << b->text().toStdString();
        QFont maior = b->font();
        maior.setPointSize(b->font().pointSize() + 1);
        // The size must be the largest that fits: either the screen's own, or one where a single
        // point more would be too wide. The 16 here against the 12 above leaves a few pixels of
        // play between fitting and not fitting.
        EXPECT_TRUE(b->font().pointSize() == base || QFontMetrics(maior).horizontalAdvance(b->text()) > b->width() - 16)
            << b->text().toStdString() << " at " << b->font().pointSize() << " in " << b->width();
    }
    EXPECT_TRUE(legendas.contains("C - CREDIARIO")) << legendas.join(u'|').toStdString();
    // A narrower window shrinks the captions, a wider one gives them back.
    const int antes = fimcr_->btforma[3]->font().pointSize();
    fimcr_->resize(700, 660);
    QCoreApplication::processEvents();
    EXPECT_LE(QFontMetrics(fimcr_->btforma[3]->font()).horizontalAdvance(fimcr_->btforma[3]->text()),
              fimcr_->btforma[3]->width() - 12);
    fimcr_->resize(1000, 660);
    QCoreApplication::processEvents();
    EXPECT_EQ(fimcr_->btforma[3]->font().pointSize(), antes);
}

TEST_P(ReceivingScreens, ChangeAndTwoFormsPrintTheReceipt)
{
    // Yes to every question, so the receipt is printed.
    responder(true);
    Tfrmfimcr& f = fimcr({50, 30});
    tecla("10", Qt::Key_Minus, "-");
    tecla("30", Qt::Key_K, "k");
    // 80 less 10 % is 72, and the 30 by card leave 42 to pay.
    EXPECT_EQ(f.edtsaldo->text(), "42,00");
    EXPECT_FALSE(f.quitado);
    ASSERT_EQ(f.dbgridpgto->model()->rowCount(), 1);
    EXPECT_EQ(f.dbgridpgto->model()->index(0, 1).data().toString(), "30,00");
    f.edtpgto->setText("100");
    f.btformaClick(0);
    EXPECT_TRUE(f.quitado);
    // 100 in cash against the 42 left gives 58 of change. The cash received is booked in full as
    // type 2, and the change goes out as a line of its own, type 4.
    EXPECT_EQ(caixa(), (QStringList{"2 CARTAO 30 0 null", "2 DINHEIRO 100 0 null", "4 DINHEIRO 0 58 null"}));
    ASSERT_EQ(impressora_.trabalhos().size(), 1u);
    EXPECT_TRUE(impressora_.ultimo().contains("          Troco R$         58,00"));
    EXPECT_TRUE(impressora_.ultimo().contains("    CARTAO                        30,00"));
    // Who paid: the titles' client.
    EXPECT_TRUE(impressora_.ultimo().contains(" Cliente: 10 CLIENTE COM LIMITE"));
}

TEST_P(ReceivingScreens, F2TakesTheTypedAmountAsDiscount)
{
    responder();
    Tfrmfimcr& f = fimcr({33.33, 33.33, 33.33});
    tecla("10,00", Qt::Key_F2);
    // F2 reads the field as an amount and turns it into a percentage: 10,00 of 99,99 is kept as
    // 10,001 %.
    EXPECT_DOUBLE_EQ(f.p_desconto, 10.001);
    EXPECT_EQ(f.edtliquido->text(), "89,99");
    tecla("89,99", Qt::Key_D, "d");
    ASSERT_TRUE(f.quitado);
    // Each title on its own would come to 30,00, 90,00 in all. The net is 89,99, so the first
    // title takes the missing cent.
    EXPECT_DOUBLE_EQ(ficha(f.tblcr[0].nro, "credito").toDouble(), 29.99);
    EXPECT_DOUBLE_EQ(ficha(f.tblcr[1].nro, "credito").toDouble(), 30);
    EXPECT_DOUBLE_EQ(ficha(f.tblcr[2].nro, "credito").toDouble(), 30);
}

// The net is 72 in each case. A letter asks for the supervisor when the setting is on, while a
// button asks once the amount passes net + 200: 272,00 goes through and 272,01 does not.
TEST_P(ReceivingScreens, AmountsFarAboveTheNetNeedTheSupervisor)
{
    const struct {
        const char* nome;
        bool trocoAlto;
        double valor;
        bool botao;
        bool supervisor;
        bool perguntou;
        bool pago;
    } casos[] = {
        {"a letter with the setting, refused", true, 300, false, false, true, false},
        {"a letter with the setting, granted", true, 300, false, true, true, true},
        {"a letter without the setting", false, 300, false, false, false, true},
        {"a button up to net + 200", false, 272, true, false, false, true},
        {"a button above it", false, 272.01, true, false, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        setConfignf("Permitir_Troco_Alto", c.trocoAlto);
        responder(false, c.supervisor);
        Tfrmfimcr& f = fimcr({50, 30});
        tecla("10", Qt::Key_Minus, "-");
        f.edtpgto->setText(FormataNumero(c.valor, 2));
        if (c.botao)
            f.btformaClick(0);
        else
            f.TeclaPgto(Qt::Key_D, "d");
        // The supervisor's window must open exactly when expected, and not just be harmless: a
        // granted case and an unasked case both end paid.
        EXPECT_EQ(vistos.filter("Tfrmsenha").size(), c.perguntou ? 1 : 0);
        EXPECT_EQ(f.quitado, c.pago);
        // A refusal by the supervisor is told with the same text as an invalid amount.
        EXPECT_EQ(vistos.contains("Tfrmalerta Pagamento com valor inválido !"), !c.pago);
    }
}

TEST_P(ReceivingScreens, TheAccountFormIsRefusedWithTheTextOfItsPath)
{
    responder();
    Tfrmfimcr& f = fimcr({80});
    tecla("10", Qt::Key_V, "v");
    f.edtpgto->setText("10");
    f.btformaClick(1); // no quick button: CONVENIO comes only by letter here
    dm().dbdados.Exec("update formas set ordem_touch='0' where codigo=2");
    Tfrmfimcr& g = fimcr({80});
    EXPECT_EQ(g.btforma[0]->text(), "D - DINHEIRO");
    EXPECT_TRUE(vistos.contains("Tfrmalerta Esta operação não permite lançamento de valor para convênio !"));
    EXPECT_TRUE(g.Pagamentos().isEmpty());
    EXPECT_TRUE(f.Pagamentos().isEmpty());
}

TEST_P(ReceivingScreens, ARefusedRightOnEnterAddsNothing)
{
    // Enter adds the payment after a check of rights. With the password setting on and right 633
    // denied, the amount must not be added although it is exactly what is owed.
    services_.deniedRights = {633};
    dm().dbdados.Exec("update sistema set PEDIR_SENHA=true");
    responder();
    Tfrmfimcr& f = fimcr({80});
    tecla("80", Qt::Key_Return);
    EXPECT_TRUE(vistos.contains("Tfrmalerta Pagamento com valor inválido !"));
    EXPECT_FALSE(f.quitado);
}

TEST_P(ReceivingScreens, AReinstallmentGoesToTheTitlesClient)
{
    // A sale for another client is open during the settlement. Its client and its one line must be
    // as before at the end, although the new titles belong to someone else.
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 2));
    responder();
    Tfrmfimcr& f = fimcr({100});
    TPgto p = pagamento("CREDIARIO", 1, 100);
    f.Reparcelar(QString::number(kPlano3x30), p);
    ASSERT_TRUE(f.quitado);
    const RowSet novos = dm().dbdados.Select("select codigo,debito,vencimento from ficha where "
                                             "descricao='REPARCELAMENTO DE DEBITO' order by vencimento");
    ASSERT_EQ(novos.rows.size(), 3u);
    const QList<QDate> venc{QDate(2024, 3, 31), QDate(2024, 4, 30), QDate(2024, 5, 30)};
    // 100 in three parts is 33,33 each, and the cent left over goes to the first. The dates are
    // 30, 60 and 90 days after 1 March.
    const QList<double> valor{33.34, 33.33, 33.33};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(novos.rows[i][0].toInt(), kTitular);
        EXPECT_DOUBLE_EQ(novos.rows[i][1].toDouble(), valor[i]);
        EXPECT_EQ(novos.rows[i][2].toDate(), venc[i]);
    }
    EXPECT_EQ(state_.Venda_cliente.codigo, kDaVenda);
    EXPECT_EQ(lineCount(), 1);
    EXPECT_TRUE(ficha(f.tblcr[0].nro, "baixado").toBool());

    // With interest the new title carries it; what counts as paid does not.
    Tfrmfimcr& g = fimcr({100});
    g.Reparcelar(QString::number(kPlanoJuros), pagamento("CREDIARIO", 1, 100));
    ASSERT_TRUE(g.quitado);
    // 3 % for one month on 100 makes a new title of 103. The filter above 100 leaves out the three
    // installments of the first settlement, which have the same description.
    EXPECT_DOUBLE_EQ(value("select debito from ficha where descricao='REPARCELAMENTO DE DEBITO' and debito>100"), 103);
}

TEST_P(ReceivingScreens, MonthlyAndInterestPlansReinstall)
{
    Database& b = dm().dbdados;
    // Plans of type 1 fall due on a day of the month instead of after a number of days. Day 31
    // must shorten in a short month, and day 99 is no day at all.
    b.Exec("insert into desdobra (codigo,descricao,parcelas,forma,tipo,vencimento_dia,juro) values "
           "(11,'MENSAL 31',3,6,1,31,0),(12,'MENSAL 10',1,6,1,10,0),(13,'MENSAL 15',1,6,1,15,0),"
           "(14,'MENSAL 99',1,6,1,99,0)");
    b.Exec("insert into desdobra (codigo,descricao,parcelas,partida,periodo,forma,tipo,juro) values "
           "(15,'30/60/90 1%',3,30,30,6,0,1)");
    // Seen from 15 January 2024: day 31 becomes 29 in February, day 10 has passed and moves to the
    // next month, and day 15 is today and stays. Day 99 opens the date window, which is left as it
    // stands, with today's date.
    const struct {
        const char* nome;
        int plano;
        double valor;
        QList<QDate> vencimentos;
        QList<double> debitos; // empty: whole cents adding up to amount + interest
    } casos[] = {
        {"day 31", 11, 90, {QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2024, 3, 31)}, {30, 30, 30}},
        {"day 10", 12, 50, {QDate(2024, 2, 10)}, {50}},
        {"day 15", 13, 50, {QDate(2024, 1, 15)}, {50}},
        {"day 99 asks", 14, 50, {QDate(2024, 1, 15)}, {50}},
        {"1 % at 30/60/90", 15, 3, {QDate(2024, 2, 14), QDate(2024, 3, 15), QDate(2024, 4, 14)}, {}},
    };
    // Covers the fixture's clock until the end of this test, so the month lengths and the passed
    // day are the ones the table expects.
    ClockOverride relogio(QDateTime(QDate(2024, 1, 15), QTime(9, 0)));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Without the rows of the case before, the query below finds this case's installments
        // alone.
        b.Exec("delete from ficha");
        responder();
        Tfrmfimcr& f = fimcr({c.valor});
        f.Reparcelar(QString::number(c.plano), pagamento("CREDIARIO", 1, c.valor));
        ASSERT_TRUE(f.quitado);
        QList<QDate> vencimentos;
        QList<double> debitos;
        // The title just settled is also of type 6, but it is closed, so the open ones are the new
        // installments, in the order they were written.
        for (const Row& r :
             b.Select("select vencimento,debito from ficha where tipo_lancamento=6 and baixado<>true order by nro")
                 .rows) {
            vencimentos << r[0].toDate();
            debitos << r[1].toDouble();
        }
        EXPECT_EQ(vencimentos, c.vencimentos);
        EXPECT_EQ(vistos.filter("Tfrmselecionadata").size(), c.plano == 14 ? 1 : 0) << vistos.join('\n').toStdString();
        if (!c.debitos.isEmpty()) {
            EXPECT_EQ(debitos, c.debitos);
            continue;
        }
        // Interest of 1 % a month over 30, 60 and 90 days on 1,00 each.
        double soma = 0;
        for (double d : debitos) {
            // Each installment must be a whole number of cents, however the interest was rounded.
            EXPECT_DOUBLE_EQ(d * 100, std::round(d * 100));
            soma += d;
        }
        // 1 % for one, two and three months on 1,00 each is 0,01 + 0,02 + 0,03, so the three come
        // to 3,06.
        EXPECT_NEAR(soma, 3 + 0.06, 1e-9);
    }
}

TEST_P(ReceivingScreens, TheLetterOfAReinstallmentAsksThePlanAndNoClient)
{
    int buscas = 0;
    // The client search is replaced by one that counts its calls and returns no client, which is
    // the answer of a user who leaves it.
    LookupScreens::InstalarBuscaCliente([&](const PedidoCliente&) {
        ++buscas;
        return ClienteEscolhido{};
    });
    scope_ = std::make_unique<DialogResponderScope>([this](DialogRequest& r) {
        vistos << r.name;
        // Steps back out of the plan window, so no plan is chosen and the payment is not made.
        if (auto* planos = qobject_cast<Tfrmbuscapgto*>(r.dialog.data()))
            planos->btvoltaClick();
    });
    Tfrmfimcr& f = fimcr({100});
    tecla("100", Qt::Key_C, "c");
    // The titles already say who the client is, so nobody is asked.
    EXPECT_EQ(buscas, 0);
    EXPECT_EQ(vistos.value(0), "Tfrmbuscapgto");
    EXPECT_FALSE(f.quitado);
    // Without titles the client is asked; none chosen, nothing happens.
    f.btlimpa->click();
    Tfrmfimcr& g = fimcr({});
    // With no titles and no client number there is nobody to write the new titles to, so this time
    // the search must open once.
    g.cliente = 0;
    g.Reparcelar(QString::number(kPlano3x30), pagamento("CREDIARIO", 1, 100));
    EXPECT_EQ(buscas, 1);
    EXPECT_EQ(vistos.last(), "Tfrmalerta");
    // The search captured a local counter by reference and must be taken out before the test
    // returns.
    LookupScreens::InstalarBuscaCliente({});
}

TEST_P(ReceivingScreens, TitlesTakenOffTheList)
{
    // The first question confirms the removal; after that the default no answers the receipt.
    respostas = {true};
    responder(false);
    Tfrmfimcr& f = fimcr({50, 30});
    tecla("50", Qt::Key_D, "d");
    // Row 1 is the title of 30. With 50 already paid on 80, taking it off leaves nothing owing and
    // the settlement runs without another key.
    f.dbgridcr->setCurrentIndex(f.dbgridcr->model()->index(1, 0));
    f.btapagaClick();
    EXPECT_EQ(f.tblcr.size(), 1);
    EXPECT_TRUE(f.quitado); // 50,00 paid on 50,00 left
    EXPECT_EQ(caixa(), QStringList{"2 DINHEIRO 50 0 null"});
    // The two titles were inserted one after the other, so the removed one has the next nro. It
    // must still be open.
    EXPECT_FALSE(ficha(f.tblcr.isEmpty() ? 0 : f.tblcr[0].nro + 1, "baixado").toBool());

    // Every title off before any payment: nothing runs, no receipt.
    dm().dbdados.Exec("delete from pdv1");
    // Yes to the removal and, through the default, to whatever follows. The single entry in the
    // list below shows that no receipt was offered.
    respostas = {true};
    responder(true);
    Tfrmfimcr& g = fimcr({20});
    g.btlimpaClick();
    EXPECT_EQ(vistos, QStringList{"Tfrmalerta Remover todos os títulos selecionados da lista de pagamento ?!"});
    EXPECT_EQ(count("pdv1"), 0);
    EXPECT_TRUE(impressora_.trabalhos().empty());
}

TEST_P(ReceivingScreens, ARefusedWriteShowsTheErrorAndTheNextTrySettles)
{
    responder();
    // The cash insert fails inside the settlement, so what the same transaction did to the title
    // must be undone with it.
    falhaNoCaixa(true);
    Tfrmfimcr& f = fimcr({50});
    tecla("50", Qt::Key_D, "d");
    EXPECT_FALSE(f.quitado);
    EXPECT_FALSE(dm().dbdados.InTransaction());
    EXPECT_FALSE(ficha(f.tblcr[0].nro, "baixado").toBool());
    EXPECT_TRUE(vistos.filter("falha injetada").size() == 1) << vistos.join('\n').toStdString();
    falhaNoCaixa(false);
    // The payment typed before the failure is still on the form, so confirming is enough and no
    // amount is entered again.
    f.btokClick();
    EXPECT_TRUE(f.quitado);
    EXPECT_EQ(caixa(), QStringList{"2 DINHEIRO 50 0 null"});

    // A title another workstation settled while this screen showed it.
    responder();
    Tfrmfimcr& g = fimcr({20});
    // The form still shows the title as open when it is closed underneath. The settlement must
    // notice it at the write, refuse, and add no second cash line.
    dm().dbdados.Exec("update ficha set baixado=true where nro=?", {g.tblcr[0].nro});
    tecla("20", Qt::Key_D, "d");
    EXPECT_FALSE(g.quitado);
    EXPECT_EQ(vistos.filter("já foi quitado em outro terminal").size(), 1);
    EXPECT_EQ(caixa(), QStringList{"2 DINHEIRO 50 0 null"});
}

// Adds the account payment form to the settlement fixture, with the same responder, printer and
// payment forms. Here btfechar settles the account and btsuprimento takes a partial payment.
class AccountPaymentScreen : public ReceivingScreens {
protected:
    // The form gets its figures as texts, and the selection lets it work on the same rows the
    // account screen showed. The total is 100,00 whatever the test wrote, so entries should add up
    // to that where the total matters.
    Tfrmpgtoconvenio& tela(const QString& forma = "DINHEIRO")
    {
        form_ = std::make_unique<Tfrmpgtoconvenio>();
        PagamentoConvenio p;
        p.codigo = QString::number(kTitular);
        p.nome = "CLIENTE COM LIMITE";
        p.valor = "100,00";
        p.vencimento = "20/03/2024";
        p.selecao = selecaoAberta();
        form_->Preencher(p);
        form_->Ativar();
        form_->edtforma->setText(forma);
        return *form_;
    }
    std::unique_ptr<Tfrmpgtoconvenio> form_;
};

TEST_P(AccountPaymentScreen, ARefusedWriteLeavesTheAccountAndTheNextTryPays)
{
    conta(100);
    const QString antes = fotografia();
    // Yes to the settlement, then no to the receipt.
    respostas = {true, false};
    responder();
    falhaNoCaixa(true);
    Tfrmpgtoconvenio& f = tela();
    f.edtvalor->setText("100");
    f.btfecharClick();
    EXPECT_FALSE(f.gravado);
    EXPECT_FALSE(dm().dbdados.InTransaction());
    EXPECT_TRUE(vistos.last().contains("falha injetada"));
    // The button must be usable again after the failure, or the second try could not start.
    EXPECT_TRUE(f.btfechar->isEnabled());
    EXPECT_EQ(fotografia(), antes);
    falhaNoCaixa(false);
    // The answers are filled in again so that the second try begins with a yes, whatever the first
    // took from the list.
    respostas = {true, false};
    f.btfecharClick();
    EXPECT_TRUE(f.gravado);
    EXPECT_EQ(caixa(), QStringList{"2 DINHEIRO 100 0 null"});
}

TEST_P(AccountPaymentScreen, AWriteRefusedAfterTheCardApprovedTellsItsNsu)
{
    conta(1234.5);
    QTemporaryDir pasta;
    // The exchange with the card program runs through files, kept here in a temporary folder that
    // goes away with the test.
    setPath("TEF_Disc_Dial_Pasta", pasta.path());
    setPath("TEF_Disc_Dial_Espera", 60);
    // The stand-in approves 1234,50 under NSU 000123.
    setPath("TEF_Disc_Dial_Comando",
            "sh " + QString::fromStdString((sourceDir() / "tests/support/card-program-answers.sh").string()));
    responder();
    // The card is approved before the cash line is written, so this failure comes when the money
    // has already been taken.
    falhaNoCaixa(true);
    Tfrmpgtoconvenio& f = tela("CARTAO TEF");
    f.edtvalor->setText("1234,50");
    f.btsuprimentoClick();
    EXPECT_FALSE(f.gravado);
    // The approval number must reach the user and the log, since the tables hold no trace of the
    // payment to look it up by.
    EXPECT_TRUE(vistos.last().contains("NSU 000123")) << vistos.join('\n').toStdString();
    EXPECT_TRUE(logText().contains("APROVADO NO CARTÃO E NÃO GRAVADO - NSU 000123"));
    // The account entry written by the test is the one row left; the refused payment added none.
    EXPECT_EQ(count("ficha"), 1);
    falhaNoCaixa(false);
    f.btsuprimentoClick();
    EXPECT_TRUE(f.gravado);
    EXPECT_EQ(caixa(), QStringList{"2 CARTAO TEF 1234.5 0 null"});
}

TEST_P(AccountPaymentScreen, SettlementsAndAPartialPayment)
{
    const struct {
        const char* nome;
        const char* valor;
        QList<bool> respostas;
        bool parcial;
        QStringList escritos;
        double aberto;
    } casos[] = {
        {"pago 100", "100", {true, false}, false, {"QUITAÇÃO DO CONVÊNIO"}, 0},
        {"60 e saldo",
         "60",
         {true, true, false},
         false,
         {"SALDO PENDENTE DA QUITACAO DO CONVENIO", "QUITAÇÃO DO CONVÊNIO"},
         40},
        {"60 perdoado",
         "60",
         {true, false, false},
         false,
         {"DESCONTO NA QUITACAO DO CONVENIO", "QUITAÇÃO DO CONVÊNIO"},
         0},
        {"abatimento", "30", {false}, true, {"PAGAMENTO PARCIAL"}, 70},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dm().dbdados.Exec("delete from ficha");
        dm().dbdados.Exec("delete from pdv1");
        // The number of the first entry. The second gets the next one, so what the screen writes
        // lies above antes + 1.
        const int antes = conta(60);
        conta(40);
        respostas = c.respostas;
        responder();
        Tfrmpgtoconvenio& f = tela();
        f.edtvalor->setText(c.valor);
        if (c.parcial)
            f.btsuprimentoClick();
        else
            f.btfecharClick();
        EXPECT_TRUE(f.gravado);
        QStringList escritos;
        for (const Row& r :
             dm().dbdados.Select("select descricao from ficha where nro>? order by nro", {antes + 1}).rows)
            escritos << r[0].toString();
        // The row for the balance or the discount is written before the one that settles the
        // account.
        EXPECT_EQ(escritos, c.escritos);
        EXPECT_DOUBLE_EQ(DevidoNaSelecao(dm().dbdados, kTitular, selecaoAberta()).toDouble(), c.aberto);
        EXPECT_EQ(caixa(), QStringList{QStringLiteral("2 DINHEIRO %1 0 null").arg(c.valor)});
        EXPECT_TRUE(logText().contains(c.parcial ? "ABATIMENTO DE CONTA 10 CLIENTE COM LIMITE DINHEIRO R$"
                                                 : "QUITAÇÃO DE CONTA 10 CLIENTE COM LIMITE DINHEIRO R$"));
    }
}

TEST_P(AccountPaymentScreen, ChangeShowsAndTheReceiptIsAskedUntilDeclined)
{
    conta(100);
    // Yes to the settlement, yes to the receipt twice, then no. The receipt is offered again after
    // each print, hence two jobs.
    respostas = {true, true, true, false};
    responder();
    Tfrmpgtoconvenio& f = tela();
    f.edtvalor->setText("120");
    EXPECT_FALSE(f.pntroco->isHidden());
    EXPECT_TRUE(f.pndesconto->isHidden());
    EXPECT_EQ(f.edttroco->text(), "20,00");
    f.edtvalor->setText("60");
    EXPECT_TRUE(f.pntroco->isHidden());
    // Less than the total shows the missing 40 as discount and hides the change, the reverse of an
    // amount above it.
    EXPECT_EQ(f.edtdesconto->text(), "40,00");
    f.edtvalor->setText("120");
    f.btfecharClick();
    EXPECT_EQ(impressora_.trabalhos().size(), 2u);
    EXPECT_EQ(caixa(), (QStringList{"2 DINHEIRO 120 0 null", "4 DINHEIRO 0 20 null"}));
    // The ledger is credited with the 100 owed and not with the 120 handed over; the 20 of change
    // stay in the cash lines.
    EXPECT_DOUBLE_EQ(value("select credito from ficha where descricao='QUITAÇÃO DO CONVÊNIO'"), 100);
}

TEST_P(AccountPaymentScreen, RefusalsWriteNothing)
{
    conta(100);
    const QString antes = fotografia();
    responder(true);
    Tfrmpgtoconvenio& f = tela();
    f.edtvalor->clear();
    f.btfecharClick();
    EXPECT_EQ(vistos.last(), "Tfrmalerta Não foi especificado valor para o pagamento !");
    EXPECT_FALSE(f.executando);
    // An early refusal must give the button back and clear the running flag, or the form would
    // stay locked.
    EXPECT_TRUE(f.btfechar->isEnabled());

    // A card form paid through the card program, which answers without an NSU.
    QTemporaryDir pasta;
    setPath("TEF_Disc_Dial_Pasta", pasta.path());
    setPath("TEF_Disc_Dial_Espera", 1);
    // With the argument "-" the script answers without an approval number, which must count as not
    // paid.
    setPath("TEF_Disc_Dial_Comando",
            "sh " + QString::fromStdString((sourceDir() / "tests/support/card-program-answers.sh").string()) + " -");
    Tfrmpgtoconvenio& g = tela("CARTAO TEF");
    g.edtvalor->setText("100");
    g.btsuprimentoClick();
    EXPECT_EQ(vistos.last(), "Tfrmalerta O pagamento não foi efetuado !");
    EXPECT_FALSE(g.gravado);
    EXPECT_EQ(fotografia(), antes);

    // The account settled elsewhere meanwhile.
    Tfrmpgtoconvenio& h = tela();
    // Settled after the form was filled, so the 100 on screen is no longer owed and the write must
    // see that for itself.
    dm().dbdados.Exec("update ficha set baixado=true");
    h.edtvalor->setText("100");
    h.btfecharClick();
    EXPECT_FALSE(h.gravado);
    EXPECT_EQ(count("pdv1"), 0);
}

TEST_P(AccountPaymentScreen, TheFormByLetterOrPicker)
{
    responder();
    Tfrmpgtoconvenio& f = tela("");
    // The letter of a form puts its description into the field, with no window opened.
    f.TeclaForma(Qt::Key_D, "d");
    EXPECT_EQ(f.edtforma->text(), "DINHEIRO");
    // "K" is a card of PayGo (evento 7): not offered here, the picker opens.
    f.edtforma->clear();
    f.TeclaForma(Qt::Key_K, "k");
    EXPECT_TRUE(f.edtforma->text().isEmpty());
    EXPECT_TRUE(vistos.last().startsWith("Tfrmbuscaforma")) << vistos.join('\n').toStdString();
}

TEST_P(AccountPaymentScreen, Screenshots)
{
    // Skipped unless the variable is set, since the test is there to make pictures.
    if (qEnvironmentVariableIsEmpty("QV_SCREENSHOTS"))
        GTEST_SKIP() << "QV_SCREENSHOTS names the folder of the pictures";
    // The titles settlement: three titles, 10 % off, a card payment, then
    // the cash that leaves change (the picture taken as the receipt is asked).
    const char* documentos[] = {"5115123000426", "5115123000433", "5115124000411"};
    Tfrmfimcr f;
    f.cliente = kTitular;
    // 45,90, 55,90 and 65,90, due in March, April and May. The sum is 167,70, less 10 % is 150,93;
    // after 50 by card, 110 in cash leaves 9,07 of change.
    for (int i = 0; i < 3; ++i) {
        TituloReceber t = titulo(45.9 + 10 * i, QDate(2024, 3, 10).addMonths(i));
        t.documento = QString::fromLatin1(documentos[i]);
        f.tblcr << t;
    }
    fimcr_.reset();
    scope_ = std::make_unique<DialogResponderScope>([&f](DialogRequest& r) {
        if (r.texts.value(0) == QStringLiteral("Imprimir comprovante de quitação ?!")) {
            // The receipt question comes up while the form still shows the change, so the question
            // is hidden and the form pictured from inside the responder.
            r.dialog->hide();
            SalvarTela(f, "recebimento_titulos_troco.png");
        }
    });
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.edtpgto->setText("10");
    f.TeclaPgto(Qt::Key_Minus, "-");
    f.edtpgto->setText("50");
    f.TeclaPgto(Qt::Key_K, "k");
    SalvarTela(f, "recebimento_titulos.png");
    f.edtpgto->setText("110");
    f.TeclaPgto(Qt::Key_D, "d");
    EXPECT_TRUE(f.quitado);

    // This responder refers to the settlement form above and is not wanted for the next picture.
    scope_.reset();
    Tfrmpgtoconvenio& g = tela();
    g.edtvalor->setText("120,00");
    Fotografar(g, "pagamento_convenio.png");
}

// Each fixture class needs its own line, even though one derives from the other; the line of the
// base does not run the tests of the derived one.
QV_INSTANTIATE_BOTH_ENGINES(ReceivingScreens);
QV_INSTANTIATE_BOTH_ENGINES(AccountPaymentScreen);

// The real sales window of a program folder made by the program's first
// start (client/server with the shop's file server on PostgreSQL).
class ReceivingOnANewShop : public StartupEngines {
protected:
    void SetUp() override
    {
        StartupEngines::SetUp();
        if (!HasDm())
            return;
        // The exit request and the terminal state are global, so each test starts by clearing
        // both.
        clearProgramExitRequest();
        SetTerminalState(nullptr);
        if (isPostgres()) {
            const std::string pastaServidor = "c:\\loja\\dados";
            servidor_ = std::make_unique<FakeFileServer>(databases().folder() / "servidor");
            // The folder must exist on the server's side before the window starts and looks for
            // it.
            std::filesystem::create_directories(servidor_->local(pastaServidor));
            setPath("hostserver", "127.0.0.1");
            setPath("LAN_Porta_Servidor_Arquivos", servidor_->port());
            setPath("Caminho_Servidor_de_Arquivos", QString::fromStdString(pastaServidor));
        }
        dmfiscal_ = std::make_unique<Tdmfiscal>();
        SetDmfiscal(dmfiscal_.get());
        form_ = std::make_unique<Tfrmprinc>();
        setFrmprinc(form_.get());
        ModalDialogs::setMainWindow(form_.get());
        InstalarClientes();
        // Closes with Escape whatever the first start opens. The scope ends with this method, so a
        // test can install its own answers.
        DialogResponderScope dialogs([](DialogRequest& r) {
            if (r.dialog)
                QTest::keyClick(r.dialog, Qt::Key_Escape);
        });
        form_->FormActivate(); // the first start: defaults, shift, client 1
        // If the window did not get past its start, nothing after this could be trusted, so the
        // set-up fails here.
        ASSERT_TRUE(form_->entrou);
    }
    void TearDown() override
    {
        // The installed services and the global pointers to the window are taken back before the
        // window is destroyed, and the data module goes after it.
        InstalarServicosDeClientes(nullptr);
        ModalDialogs::setMainWindow(nullptr);
        setFrmprinc(nullptr);
        form_.reset();
        SetDmfiscal(nullptr);
        dmfiscal_.reset();
        clearProgramExitRequest();
        StartupEngines::TearDown();
    }
    void le(const QString& codigo)
    {
        for (QChar c : codigo) {
            // Types as a scanner does. The handler returns the character to insert, or a null one
            // when it has dealt with the key itself; the final Enter makes the window act on the
            // code.
            const QChar r = form_->edtrefKeyPress(c);
            if (!r.isNull())
                form_->edtref->insert(QString(r));
        }
        form_->edtrefKeyPress(QChar(13));
    }
    std::unique_ptr<FakeFileServer> servidor_;
    std::unique_ptr<Tdmfiscal> dmfiscal_;
    std::unique_ptr<Tfrmprinc> form_;
};

TEST_P(ReceivingOnANewShop, AScannedTitleIsPaidAndTheAccountScreenPays)
{
    dm().dbdados.Exec("insert into cliente (codigo,nome) values (7,'ANA')");
    // The title of 40 and the account entry of 30 belong to the same client, so each screen must
    // pick its own amount.
    const int nro = LancaFicha(dm().dbdados, {.codigo = 7,
                                              .data = QDate(2024, 3, 1),
                                              .tipo = 6,
                                              .debito = 40.0,
                                              .vencimento = QDate(2024, 4, 1),
                                              .descricao = QStringLiteral("PARCELAMENTO DA VENDA"),
                                              .documento = QStringLiteral("5115123000426")});
    LancaFicha(dm().dbdados, {.codigo = 7, .data = QDate(2024, 3, 1), .tipo = 0, .debito = 30.0});
    QStringList vistos;
    {
        DialogResponderScope dialogs([&](DialogRequest& r) {
            vistos << r.name;
            if (auto* f = qobject_cast<Tfrmfimcr*>(r.dialog.data())) {
                EXPECT_EQ(f->edtliquido->text(), "40,00");
                EXPECT_EQ(f->btforma[0]->text(), "D - DINHEIRO");
                QTest::keyClick(f->edtpgto, Qt::Key_D);
            }
        });
        le("5115123000426");
    }
    // The settlement screen opened straight from the scanned code, followed by the receipt
    // question, which is left unanswered.
    EXPECT_EQ(vistos, (QStringList{"Tfrmfimcr", "Tfrmalerta"}));
    EXPECT_TRUE(dm().dbdados.SelectValue("select baixado from ficha where nro=?", {nro}).toBool());
    EXPECT_EQ(count("select count(*) from pdv1 where tipo_lancamento=2 and valor_entrada=40 and "
                    "forma_pagamernto='DINHEIRO' and cupom_numero is null"),
              1);

    Tfrmconvenio conta;
    conta.cliente = "7";
    // All types are asked for, so the single row below shows that the title is gone because it was
    // settled and not because it was filtered out.
    conta.SetTipoIndex(static_cast<int>(TipoConta::Tudo));
    conta.FormActivate();
    ASSERT_EQ(conta.lancamentos().size(), 1u);
    EXPECT_EQ(conta.lancamentos()[0].tipo(), 0);
    vistos.clear();
    DialogResponderScope dialogs([&](DialogRequest& r) {
        vistos << r.name;
        if (auto* f = qobject_cast<Tfrmpgtoconvenio*>(r.dialog.data())) {
            EXPECT_EQ(f->edttotal->text(), "30,00");
            EXPECT_EQ(f->edtnome->text(), "ANA");
        }
    });
    // Nothing is paid here: the responder checks that the amount and the name reached the payment
    // screen and leaves it.
    conta.btpagamento->click();
    EXPECT_EQ(vistos.value(0), "Tfrmpgtoconvenio");
}

QV_INSTANTIATE_BOTH_ENGINES(ReceivingOnANewShop);

} // namespace
