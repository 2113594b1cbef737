// The utilities menu and the sales screen's buttons, on both engines.
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/FileRoutines.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "pos/BotoesVenda.h"
#include "pos/NeighbourServices.h"
#include "pos/SaleTables.h"
#include "pos/ServicosConfiguracao.h"
#include "pos/ServicosImpressao.h"
#include "pos/ubuscafunc.h"
#include "pos/uutil.h"
#include "tests/pos/CashScreensFixture.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QTableView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using qvtest::texts;

using qvtest::SaleCatalogue;

// Every screen the menu and the buttons open, recorded by name.
class Screens : public qvtest::FakeSaleServices,
                public NeutralCashServices,
                public NeutralNFCeServices,
                public NeutralNFeServices,
                public NeutralTabServices {
public:
    // One object stands in for all four service groups, so a screen opened through any of them
    // lands in the same calls list, in the order it was asked for.
    Screens()
    {
        InstalarServicosDoCaixa(this);
        InstalarServicosDaNFCe(this);
        InstalarServicosDaNFe(this);
        InstalarServicosDasAbas(this);
    }
    ~Screens() override
    {
        // The installed pointer refers to a member of the test fixture, so it is taken back before
        // the object goes away. Otherwise the next test could call into a destroyed object.
        InstalarServicosDoCaixa(nullptr);
        InstalarServicosDaNFCe(nullptr);
        InstalarServicosDaNFe(nullptr);
        InstalarServicosDasAbas(nullptr);
    }
    void ShowProductList() override { calls << "ShowProductList"; }
    void ShowPurchases() override { calls << "ShowPurchases"; }
    void ShowPayables() override { calls << "ShowPayables"; }
    void ShowExpressPurchase() override { calls << "ShowExpressPurchase"; }
    void ShowPromotions() override { calls << "ShowPromotions"; }
    void EditSalePromotion() override { calls << "EditSalePromotion"; }
    void ShowManufacturing() override { calls << "ShowManufacturing"; }
    void ShowClientRegistry() override { calls << "ShowClientRegistry"; }
    void PayGoAdministrative() override { calls << "PayGoAdministrative"; }
    void ShowShiftSummary() override { calls << "ShowShiftSummary"; }
    void ShowCashCount() override { calls << "ShowCashCount"; }
    bool ShowReports() override
    {
        // The return value tells the menu whether to close itself after the reports, so a test
        // picks the outcome through redoFromReports.
        calls << "ShowReports";
        return redoFromReports;
    }
    void ShowNFCeManager() override { calls << "ShowNFCeManager"; }
    void ShowAccountantExport() override { calls << "ShowAccountantExport"; }
    void ShowNFeManager() override { calls << "ShowNFeManager"; }
    void ChooseMovementType() override { calls << "ChooseMovementType"; }
    // False by default, which is why key 4 in the rights test expects voltar_automatico to stay
    // false.
    bool redoFromReports = false;
};

class Utilitarios : public qvtest::CashScreensEngines {
protected:
    // GoogleTest builds a new fixture for every test, so the recorded calls, denied rights and
    // installed services start afresh each time. As a member of the derived class it is destroyed
    // before the base fixture.
    Screens screens_;
};

TEST_P(Utilitarios, MenuKeysBehindTheirRights)
{
    // Each row holds the key, the right it needs, the call recorded when it is granted and the
    // message shown when it is refused. Texts are compared exactly: the space at the end of
    // "ShowClientAccount " counts, and the refusal for right 750 carries no number. A and B work
    // in both cases, and keys 4 and B share right 500.
    const struct Case {
        const char* key;
        int acesso;
        const char* call;
        const char* refusal;
    } cases[] = {
        {"1", 100, "ShowProductList", "Usuário não autorizado a efetuar a operação (100) !"},
        {"2", 200, "ShowClientRegistry", "Usuário não autorizado a efetuar a operação (200) !"},
        {"3", 400, "ShowPurchases", "Usuário não autorizado a efetuar a operação (400) !"},
        {"4", 500, "ShowReports", "Usuário não autorizado a efetuar a operação (500) !"},
        {"5", 600, "ShowClientAccount ", "Usuário não autorizado a efetuar a operação (600) !"},
        {"6", 700, "ShowNFCeManager", "Usuário não autorizado a efetuar a operação (700) !"},
        {"7", 900, "ShowNFeManager", "Usuário não autorizado a efetuar a operação (900) !"},
        {"0", 999, "ShowAccountantExport", "Usuário não autorizado a efetuar a operação (999) !"},
        {"A", 750, "ShowPayables", "Usuário não autorizado a efetuar a operação !"},
        {"a", 750, "ShowPayables", "Usuário não autorizado a efetuar a operação !"},
        {"B", 500, "ShowShiftSummary", "Usuário não autorizado a efetuar a operação (500) !"},
        {"b", 500, "ShowShiftSummary", "Usuário não autorizado a efetuar a operação (500) !"},
    };
    for (const Case& c : cases) {
        // Every key is pressed twice, granted and refused. Key 6 granted must record "CheckAccess
        // 700" then "ShowNFCeManager" with no message; refused, it records only "CheckAccess 700"
        // and shows one message.
        for (const bool permitido : {true, false}) {
            screens_.calls.clear();
            screens_.deniedRights = permitido ? QList<int>{} : QList<int>{c.acesso};
            // Opened inside the loop so that the texts checked below belong to this pass alone.
            DialogResponderScope dialogs;
            Tfrmutil menu;
            QTest::keyClicks(menu.btvolta, c.key);
            // The check itself is recorded even when it is refused, so this entry is expected in
            // both passes and the screen's call is added only when the right is granted.
            const QStringList esperado{QStringLiteral("CheckAccess %1").arg(c.acesso)};
            EXPECT_EQ(screens_.calls, permitido ? esperado + QStringList{c.call} : esperado) << c.key;
            EXPECT_EQ(texts(dialogs), permitido ? QStringList() : QStringList{c.refusal}) << c.key;
            EXPECT_FALSE(menu.voltar_automatico);
        }
    }
    // Other letters and keys do nothing; ESC closes.
    screens_.calls.clear();
    DialogResponderScope dialogs;
    Tfrmutil menu;
    menu.FormActivate();
    // The 9 belongs here because this test never turns paygotef on; with that setting the same key
    // opens a screen, as the next test shows.
    QTest::keyClicks(menu.btvolta, "cZ9");
    EXPECT_TRUE(screens_.calls.isEmpty());
    EXPECT_TRUE(dialogs.seen().empty());
    QTest::keyClick(menu.btvolta, Qt::Key_Escape);
    EXPECT_EQ(menu.result(), QDialog::Rejected);
}

TEST_P(Utilitarios, PayGoAdministrativeOnlyWithPayGo)
{
    for (const bool paygo : {false, true}) {
        screens_.calls.clear();
        // Set before the menu is built and activated, so the key finds the new value whichever
        // step reads it. The expected list has no CheckAccess entry: this key asks for no right.
        setPath("paygotef", paygo);
        Tfrmutil menu;
        menu.FormActivate();
        QTest::keyClicks(menu.btvolta, "9");
        EXPECT_EQ(screens_.calls, paygo ? QStringList{"PayGoAdministrative"} : QStringList()) << paygo;
    }
}

TEST_P(Utilitarios, RedoFromTheReportsClosesTheMenu)
{
    // Makes ShowReports return true. The menu must then raise voltar_automatico and close as
    // rejected, after the usual check of right 500.
    screens_.redoFromReports = true;
    Tfrmutil menu;
    menu.FormActivate();
    QTest::keyClicks(menu.btvolta, "4");
    EXPECT_EQ(screens_.calls, (QStringList{"CheckAccess 500", "ShowReports"}));
    EXPECT_TRUE(menu.voltar_automatico);
    EXPECT_EQ(menu.result(), QDialog::Rejected);
}

TEST_P(Utilitarios, SettingsThenTheCaption)
{
    int abertas = 0;
    // The settings window is reached through an installed callback, not through the recorded
    // services, so a counter replaces it here.
    InstalarJanelaConfiguracoes([&abertas] { ++abertas; });
    Tfrmutil menu;
    QTest::keyClicks(menu.btvolta, "8");
    // The callback holds a reference to the local counter, so it is removed before that variable
    // goes out of scope.
    InstalarJanelaConfiguracoes({});
    EXPECT_EQ(abertas, 1);
    // The caption is asked for again after each change without building a new menu, so it has to
    // follow the current setting: 0 gives the NFCe title, 1 the VENDAS title.
    setPath("NFCE_Fiscal_NaoFiscal", 0);
    EXPECT_EQ(Tfrmutil::TituloPrincipal(), "NFCe v." + VersaoDoPrograma());
    setPath("NFCE_Fiscal_NaoFiscal", 1);
    EXPECT_EQ(Tfrmutil::TituloPrincipal(), "VENDAS v." + VersaoDoPrograma());
}

TEST_P(Utilitarios, ModeButtons)
{
    // Each call flips the mode, so two calls lead back to the start. The state flag, the status
    // text and its colour must change together.
    AlternarConsultaItem();
    EXPECT_TRUE(state_.Terminal_Consultar_item);
    EXPECT_EQ(view_.text("status"), "Consultar ítem");
    EXPECT_EQ(view_.colors["status"], TextColor::Red);
    AlternarConsultaItem();
    EXPECT_FALSE(state_.Terminal_Consultar_item);
    EXPECT_EQ(view_.text("status"), "Digitar...");
    EXPECT_EQ(view_.colors["status"], TextColor::Navy);

    AlternarVendaItensKit();
    EXPECT_TRUE(state_.Terminal_Vender_itens_do_KIT);
    EXPECT_EQ(view_.glyphs["btkit"], "Imagem_cesta");
    AlternarVendaItensKit();
    EXPECT_EQ(view_.glyphs["btkit"], "Imagem_item");

    // A line of two units gives the service charge a sale to work on and the total something to
    // show.
    sellProduct(SaleCatalogue::kArroz, 2);
    // Only the change is checked, so the test holds whatever the initial value is.
    const bool antes = state_.Terminal_Taxa_de_Servicos;
    AlternarTaxaServicos();
    EXPECT_NE(state_.Terminal_Taxa_de_Servicos, antes);
    EXPECT_FALSE(view_.text("edttotal").isEmpty());
}

TEST_P(Utilitarios, SellerChosenFromTheUsers)
{
    // The stored password value starts with pbkdf2, the marker searched for later in everything
    // the grid displays.
    banco().Exec("insert into usuarios (codigo,nome,usuario,cpf,senha) values (5,'CARLOS','CARLOS','123.456.789-09',"
                 "'pbkdf2-sha256$1$c2FsdA$aGFzaA')");
    QStringList colunas;
    QString linha;
    {
        // Runs while the search window is open, which is the only time its grid can be read. The
        // cast gives null for any other dialog, and those are left alone. Headers and cells are
        // copied out first, because confirming ends the window.
        DialogResponderScope dialogs([&](DialogRequest& r) {
            if (auto* form = qobject_cast<Tfrmbuscafunc*>(r.dialog.data())) {
                const QAbstractItemModel* m = form->dbgriduser->model();
                for (int c = 0; c < m->columnCount(); ++c)
                    colunas << m->headerData(c, Qt::Horizontal).toString();
                for (int r2 = 0; r2 < m->rowCount(); ++r2)
                    for (int c = 0; c < m->columnCount(); ++c)
                        linha += m->index(r2, c).data().toString() + u'|';
                // The choice is made by moving the users table to code 5 before confirming, not by
                // clicking a row in the grid.
                tblusuarios().Locate("codigo", 5);
                form->btokClick();
            }
        });
        SelecionarVendedor();
    }
    // The operator's captions; never a password or its hash.
    EXPECT_EQ(colunas, (QStringList{"Código", "Nome", "Usuário", "CPF", "Comissão %"}));
    EXPECT_FALSE(linha.contains("pbkdf2"));
    EXPECT_TRUE(linha.contains("CARLOS"));
    EXPECT_EQ(view_.text("lbvendedor"), "Vendedor : 123.456.789-09 CARLOS");
    EXPECT_EQ(state_.Terminal_Codigo_vendedor, 5);
    // ESC chooses nobody: the seller stays.
    DialogResponderScope dialogs([](DialogRequest& r) {
        // Leaves through the back button's handler, so the code 5 chosen above must survive a
        // cancelled search.
        if (auto* form = qobject_cast<Tfrmbuscafunc*>(r.dialog.data()))
            form->btvoltaClick();
    });
    SelecionarVendedor();
    EXPECT_EQ(state_.Terminal_Codigo_vendedor, 5);
}

TEST_P(Utilitarios, GuardedButtons)
{
    int gavetas = 0;
    // The drawer is a replaceable hook, so the test counts openings without a printer. It captures
    // a local variable and is therefore reset further down, before the test ends.
    servicosImpressao().AbrirGavetaDinheiro = [&gavetas] { ++gavetas; };
    screens_.deniedRights = {30, 6, 40};
    DialogResponderScope recusas;
    AbrirGaveta();
    TrocarTipoMovimento();
    // Nothing has been sold in this test, yet the answer is the refusal for right 40: the right is
    // checked before the sale line matters.
    EditarProdutoDaLinha();
    EXPECT_EQ(texts(recusas), (QStringList{"Usuário não autorizado a efetuar a operação (30) !",
                                           "Usuário não autorizado a efetuar a operação (6) !",
                                           "Usuário não autorizado a efetuar a operação (40) !"}));
    EXPECT_EQ(gavetas, 0);
    screens_.deniedRights.clear();
    // The refused attempts recorded their checks too; clearing leaves only the granted calls for
    // the comparison below.
    screens_.calls.clear();
    AbrirGaveta();
    TrocarTipoMovimento();
    servicosImpressao().AbrirGavetaDinheiro = nullptr;
    // One opening in total, since the refused attempt must not reach the hook.
    EXPECT_EQ(gavetas, 1);
    EXPECT_EQ(screens_.calls, (QStringList{"CheckAccess 30", "CheckAccess 6", "ChooseMovementType"}));
    EXPECT_TRUE(logText().contains("ABERTURA MANUAL DA GAVETA"));
    EXPECT_TRUE(logText().contains("TROCA DE TIPO DE OPERACAO PARA A VENDA"));
}

TEST_P(Utilitarios, PromotionsAndManufacturingByTheSalesLines)
{
    DialogResponderScope dialogs;
    // With no sale lines this button opens the general promotions screen, while manufacturing only
    // shows a message. After one product is sold, the same two buttons open the sale's promotion
    // editor and the manufacturing screen.
    PromocoesDaVenda();
    ManufaturaDaVenda();
    EXPECT_EQ(screens_.calls, QStringList{"ShowPromotions"});
    EXPECT_EQ(texts(dialogs), QStringList{"Não é possível fazer manufatura. Não tem produtos para transformar !"});
    sellProduct(SaleCatalogue::kArroz);
    screens_.calls.clear();
    PromocoesDaVenda();
    ManufaturaDaVenda();
    EXPECT_EQ(screens_.calls, (QStringList{"EditSalePromotion", "ShowManufacturing"}));
}

TEST_P(Utilitarios, ProductEditRewritesTheLineKeepingItsDiscount)
{
    sellProduct(SaleCatalogue::kArroz, 3);
    // Puts a 10 percent discount on the line just sold, the value that has to outlive the product
    // edit.
    tblvenda().Edit();
    tblvenda().FieldByName("desconto_percentual").SetAsFloat(10);
    tblvenda().Post();
    // The editor changes the price and the description.
    banco().Exec("update produtos set venda=12, descricao='ARROZ NOVO' where codigo=?", {SaleCatalogue::kArroz});
    EditarProdutoDaLinha();
    EXPECT_EQ(line(1, "descricao").toString(), "ARROZ NOVO");
    EXPECT_DOUBLE_EQ(line(1, "valor_unitario").toDouble(), 12);
    EXPECT_DOUBLE_EQ(line(1, "desconto_percentual").toDouble(), 10);
    // The new price of 12 less the kept 10 percent gives 10.80 a unit. For the three units sold,
    // the gross total is 3 x 12 = 36 and the net total 3 x 10.80 = 32.40.
    EXPECT_DOUBLE_EQ(line(1, "valor_liq_unitario").toDouble(), 10.8);
    EXPECT_DOUBLE_EQ(line(1, "total_bruto").toDouble(), 36);
    EXPECT_DOUBLE_EQ(line(1, "total_liquido").toDouble(), 32.4);
    EXPECT_TRUE(screens_.calls.contains(QStringLiteral("EditProduct %1").arg(SaleCatalogue::kArroz)));
}

TEST_P(Utilitarios, ShiftButton)
{
    // Fixes the current time, so the closing date and time written to the shift can be compared
    // exactly at the end.
    ClockOverride clock(QDateTime(QDate(2026, 6, 2), QTime(22, 15, 5)));
    banco().Exec("insert into pdv (numero,data_abertura,hora_abertura,total,turno_fechado) values "
                 "(7,'2026-06-02','08:00:00',359.5,false)");
    // Reads the flag from the database at every call, so it shows what was really stored and not a
    // cached value.
    const auto fechado = [this] {
        return banco().SelectValue("select turno_fechado from pdv where numero=7").toBool();
    };
    // ocultar and contagem are the two settings, sim is the answer given to every question, and
    // closes is the expected return value. With the view shown, right 520 leads straight to the
    // summary. With it hidden, a yes to seeing it first does the same, while the count needs right
    // 530. The last row answers no throughout and records no check at all, so right 530 is asked
    // for only after the closing is confirmed.
    const struct Case {
        const char* name;
        bool ocultar;
        bool contagem;
        bool sim;
        QList<int> denied;
        QStringList calls;
        bool closes;
    } cases[] = {
        {"shown", false, false, false, {}, {"CheckAccess 520", "ShowShiftSummary"}, false},
        {"shown, refused", false, false, false, {520}, {"CheckAccess 520"}, false},
        {"hidden, seen first", true, false, true, {}, {"CheckAccess 520", "ShowShiftSummary"}, false},
        {"hidden, the count", true, true, false, {}, {"CheckAccess 530", "ShowCashCount"}, false},
        {"hidden, the count refused", true, true, false, {530}, {"CheckAccess 530"}, false},
        {"hidden, no to the confirmation", true, false, false, {}, {}, false},
    };
    for (const Case& c : cases) {
        setPath("Ocultar_Visualizacao_Turno", c.ocultar);
        setPath("Turno_Habilitar_Contagem", c.contagem);
        screens_.deniedRights = c.denied;
        screens_.calls.clear();
        DialogResponderScope dialogs(answering(c.sim));
        EXPECT_EQ(ResumoOuFechamentoTurno(), c.closes) << c.name;
        EXPECT_EQ(screens_.calls, c.calls) << c.name;
        // None of these six paths may close the shift, so all of them can share the same open row.
        EXPECT_FALSE(fechado()) << c.name;
    }
    // Not seen first, no count: "no" to the view, "yes" to the closing.
    setPath("Ocultar_Visualizacao_Turno", true);
    setPath("Turno_Habilitar_Contagem", false);
    screens_.deniedRights.clear();
    screens_.calls.clear();
    int perguntas = 0;
    DialogResponderScope dialogs([&perguntas](DialogRequest& r) {
        // Only the second question gets a click on its confirm button. The first gets none, which
        // counts as a no to viewing the shift and moves on to the closing question.
        if (r.dialog && ++perguntas == 2)
            r.dialog->findChild<QPushButton*>("btok")->click();
    });
    EXPECT_TRUE(ResumoOuFechamentoTurno());
    EXPECT_EQ(texts(dialogs),
              (QStringList{"Deseja ver o turno antes de fazer o encerramento ", "O turno de caixa será encerrado ?!"}));
    EXPECT_EQ(screens_.calls, QStringList{"CheckAccess 530"});
    const RowSet pdv = banco().Select("select turno_fechado,data_fechamento,hora_fechamento from pdv where numero=7");
    EXPECT_TRUE(pdv.rows[0].value(0).toBool());
    EXPECT_EQ(pdv.rows[0].value(1).toDate(), QDate(2026, 6, 2));
    EXPECT_EQ(pdv.rows[0].value(2).toTime(), QTime(22, 15, 5));
    // The log writes the date day first and the total with a decimal comma, so the stored 359.5
    // appears as 359,5.
    EXPECT_TRUE(logText().contains("ENCERRAMENTO DE TURNO - ABERTO EM 02/06/2026 08:00:00 TOTAL R$359,5"));
    // A second close of the same shift changes nothing.
    DialogResponderScope segundo;
    // Called directly with the shift number, past the questions and settings above. The shift
    // closed a moment ago must give false and a message.
    EXPECT_FALSE(EncerrarTurno(7));
    EXPECT_EQ(texts(segundo), QStringList{"Este turno já foi encerrado !"});
}

// A TEST_P body runs only through an instantiation, so this line is what makes every test above
// run, once per engine. A new test on this fixture is picked up without further registration.
QV_INSTANTIATE_BOTH_ENGINES(Utilitarios);

} // namespace
