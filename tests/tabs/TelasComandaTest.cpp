// The tab screens driven as an operator would, without showing them: the
// table map, the tab identification, the tab utility at two workstations,
// the utilities menu with its transfer and change-table forms, and the
// payer identification; on both engines. With QV_SCREENSHOTS=<folder>
// under xvfb-run the screens' pictures are saved too.
#include "core/ComputerName.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/TecladoAlfanumerico.h"
#include "platform/rawspool/RawSpooler.h"
#include "pos/ReinicioVenda.h"
#include "pos/SaleTables.h"
#include "pos/TerminalState.h"
#include "pos/ubuscafunc.h"
#include "printing/TextPrinting.h"
#include "core/CodigoInterno.h"
#include "tabs/GravacaoPre.h"
#include "tabs/MapaMesas.h"
#include "tabs/OperacoesComanda.h"
#include "tabs/VistasPre.h"
#include "tabs/ui/CarregarVenda.h"
#include "tabs/ui/uidentificacomanda.h"
#include "tabs/ui/uidpgtoparcialcomanda.h"
#include "tabs/ui/umesas.h"
#include "tabs/ui/utransfconsumocomanda.h"
#include "tabs/ui/utrocamesacomanda.h"
#include "tabs/ui/uutilcomandas.h"
#include "tabs/ui/uutilitarioscomanda.h"
#include "tests/support/Fotografia.h"
#include "tests/tabs/TabsFixture.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The columns step by 107 pixels and the rows by 60. In 1360 pixels the twelfth button starts at 5
// + 11 * 107 = 1182 and ends within the panel; a thirteenth would start at 1289 and pass the edge,
// so it opens the second row. The list holds one rectangle more than the tables asked for.
TEST(TableMap, ButtonsFillRowsAndTheReturnButtonTakesTheNextSlot)
{
    const QList<QRect> p = PosicoesMapaMesas(13, 1360);
    ASSERT_EQ(p.size(), 14);
    EXPECT_EQ(p[0], QRect(5, 5, 103, 57));
    EXPECT_EQ(p[11].left(), 1182);
    EXPECT_EQ(p[11].top(), 5);
    EXPECT_EQ(p[12], QRect(5, 65, 103, 57));
    EXPECT_EQ(p[13], QRect(112, 65, 103, 57)); // "ESC - Voltar"
    // With no tables the return button is still placed, in the first slot.
    EXPECT_EQ(PosicoesMapaMesas(0, 1360), QList<QRect>{QRect(5, 5, 103, 57)});
    // A narrow panel: one button a row.
    EXPECT_EQ(PosicoesMapaMesas(2, 150).value(2), QRect(5, 125, 103, 57));
}

namespace {

// The receipt printer's jobs, and how many of the shop's items were
// cancelled when each job reached it.
class SpoolerDoCaixa : public qvrawspool::CaptureSpooler {
public:
    // One entry per job, in the order the jobs were submitted, so entry n belongs to job n of the
    // captured list.
    std::vector<int> cancelados;
    qvrawspool::ResultadoEnvio submit(const QString& impressora, const QString& trabalho, const QByteArray& dados,
                                      const qvrawspool::LinhaSerial& linha = {}) override
    {
        // The count is read before the job is handed on, so it shows the database as it was when
        // the printing code called. It covers the whole of pre1, not just the tab being printed.
        cancelados.push_back(dm().dbdados.SelectValue("select count(*) from pre1 where Status_item=1").toInt());
        return CaptureSpooler::submit(impressora, trabalho, dados, linha);
    }
};

// Adds to the tab fixture a second user, a captured receipt printer and helpers that write tabs
// and tables, find rows in the utility and answer its dialogs. The forms are mostly driven by
// calling their handlers directly.
class TabScreens : public qvtest::TabEngines {
protected:
    void SetUp() override
    {
        // The base leaves early when there are no databases, but its return does not end this
        // method, so the same test is repeated before the first query.
        TabEngines::SetUp();
        if (!dbs_)
            return;
        banco().Exec("update sistema set PRE_Seq_Numero=100");
        // Items written by itemPre carry seller 5, so a change to user 2 can be told from the
        // starting state.
        banco().Exec("insert into usuarios (codigo,nome,usuario) values (2,'JOAO','JOAO')");
        spooler_ = std::make_shared<SpoolerDoCaixa>();
        // The name must match the one set as nfce_porta_40 below; the captured jobs are the ones
        // sent to this printer.
        spooler_->conhecidas = {QStringLiteral("recibos")};
        escopo_ = std::make_unique<qvrawspool::SpoolerScope>(spooler_);
        setPath("nfce_porta_40", "recibos");
        setPath("NFCE_modelo_impressora_ESC_POS", "4");
        setPath("Nao_Fiscal_Qtde_Colunas", 48);
        ImpressoraTexto().setModelo(qvescpos::Modelo::EscPosEpson);
    }
    void TearDown() override
    {
        // The spooler queries the shop's database on each job, so it is taken out of use before
        // the base tears the shop down. After a SetUp that left early the pointer is empty and the
        // reset does nothing.
        escopo_.reset();
        TabEngines::TearDown();
    }

    // Writes an open tab of movement type 2 with a fixed date and time. The number in `id2` must
    // be all digits, because id1 is the internal code built from its numeric value; the table goes
    // into id3.
    void aba(int numero, const QString& id2, const QString& mesa = QString())
    {
        registro(numero, 2, CodigoInterno(PrefixoCodigoInterno::Comanda, id2.toLongLong()), true, mesa);
        // registro stores id1 in id2 as well, so the plain tab number has to be put there
        // afterwards.
        banco().Exec("update pre set id2=?,data=?,hora=? where numero=?",
                     {id2, QDate(2026, 12, 15), QTime(19, 30), numero});
    }
    // The status is stored as given: the map test uses 0 for free, 1 reserved, 2 busy and 3
    // unavailable. Without a description the table is called "MESA n".
    void mesa(int numero, int status, const QString& descricao = QString())
    {
        banco().Exec("insert into locais (local_mesa,descricao,status) values (?,?,?)",
                     {numero, descricao.isEmpty() ? QStringLiteral("MESA %1").arg(numero) : descricao, status});
    }
    // A null Status_item counts as 0, the same as an active item.
    int status(int item) { return contar("select coalesce(Status_item,0) from pre1 where item=?", {item}); }
    static void sim(DialogRequest& r)
    {
        // Only the alert form is confirmed. Other dialogs pass through untouched, which lets a
        // test chain this with escolheGarcom in one responder.
        if (r.name == "Tfrmalerta")
            r.dialog->findChild<QPushButton*>(QStringLiteral("btok"))->click();
    }
    // The texts of the notices and questions seen.
    static QStringList textos(const DialogResponderScope& d)
    {
        // Takes the first text of each dialog, in the order they appeared. The list grows for the
        // whole life of the scope, so two actions under one scope are reported together.
        QStringList out;
        for (const auto& s : d.seen())
            out << s.texts.value(0);
        return out;
    }
    // The utility on the tab `numero`, its item `item` current.
    static void naComanda(Tfrmutilcomandas& u, int numero, int item = 0)
    {
        // A failed ASSERT leaves only this helper: the test that called it is marked as failed but
        // carries on. The tab is located before its item.
        ASSERT_TRUE(u.vistas().tblpre.Locate("numero", numero));
        if (item) {
            ASSERT_TRUE(u.vistas().tblpre1.Locate("item", item));
        }
    }
    // Picks the user `codigo` in the operator picker (0: leaves it with ESC).
    static void escolheGarcom(DialogRequest& r, int codigo)
    {
        // The cast is null for any form but the picker, so alerts raised in the same flow are
        // ignored here.
        if (auto* f = qobject_cast<Tfrmbuscafunc*>(r.dialog.data())) {
            if (codigo == 0) {
                f->btvoltaClick();
                return;
            }
            // The choice is made by placing the cursor of the shared users table and then
            // confirming, as selecting a row in the picker would.
            tblusuarios().Locate("codigo", codigo);
            f->btokClick();
        }
    }

    // Shared with the scope below, so a test can read the captured jobs while the spooler is
    // installed.
    std::shared_ptr<SpoolerDoCaixa> spooler_;
    std::unique_ptr<qvrawspool::SpoolerScope> escopo_;
};

} // namespace

// Thirteen tables cover the four known states, one unknown state (9) and enough free tables to
// spill into a second row. The choices are tried first by direct calls, then through the modal
// map.
TEST_P(TabScreens, TheMapPicksFreeTablesAndAsksOrRefusesTheOthers)
{
    const int estados[] = {0, 1, 2, 3, 9, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 13; ++i)
        mesa(i + 1, estados[i]);
    Tfrmmesas mapa;
    // The form's width leaves the table panel at 1360 pixels, so the positions match those of the
    // geometry test above.
    mapa.resize(1366, 768);
    // The form is not shown here, so its activation is called by hand; the buttons checked next
    // are there after it.
    mapa.FormActivate();
    ASSERT_EQ(mapa.lista_botoes_mesas.size(), 14);
    EXPECT_EQ(mapa.pnmesas->width(), 1360);
    EXPECT_EQ(mapa.lista_botoes_mesas[0]->geometry(), QRect(5, 5, 103, 57));
    EXPECT_EQ(mapa.lista_botoes_mesas[0]->text(), "1\nLivre\nMESA 1");
    EXPECT_EQ(mapa.lista_botoes_mesas[11]->geometry().left(), 1182);
    EXPECT_EQ(mapa.lista_botoes_mesas[12]->geometry(), QRect(5, 65, 103, 57));
    QPushButton* voltar = mapa.lista_botoes_mesas[13];
    EXPECT_EQ(voltar->text(), "ESC - Voltar");
    EXPECT_EQ(voltar->geometry().topLeft(), QPoint(112, 65));
    // Each state in its colours as the operator sees them (the button's
    // face and its text): free green on navy, reserved blue on the fields'
    // white, busy pale blue on navy, unavailable yellow on red, any other
    // state the inactive selection's on navy; the return button red on yellow.
    const QColor navy(0, 0, 128);
    // Two of the colours are read from the application's palette, because they follow the desktop
    // style and have no fixed value.
    const struct {
        QPushButton* botao;
        QColor fundo, texto;
    } cores[] = {
        {mapa.lista_botoes_mesas[0], QColor(0, 255, 0), navy},
        {mapa.lista_botoes_mesas[1], QColor(0, 0, 255), QApplication::palette().color(QPalette::Base)},
        {mapa.lista_botoes_mesas[2], QColor(166, 202, 240), navy},
        {mapa.lista_botoes_mesas[3], QColor(255, 255, 0), QColor(255, 0, 0)},
        {mapa.lista_botoes_mesas[4], QApplication::palette().color(QPalette::Inactive, QPalette::Highlight), navy},
        {voltar, QColor(255, 0, 0), QColor(255, 255, 0)},
    };
    for (const auto& c : cores) {
        SCOPED_TRACE(c.botao->text().toStdString());
        // Grabbing renders the button without showing it, so the face is checked as painted. The
        // pixel lies near the corner, clear of the centred text.
        EXPECT_EQ(c.botao->grab().toImage().pixelColor(4, 4), c.fundo);
        EXPECT_EQ(c.botao->palette().color(QPalette::ButtonText), c.texto);
    }

    {
        DialogResponderScope d; // every question answered ESC
        mapa.EscolherMesa(4);
        mapa.EscolherMesa(2);
        mapa.EscolherMesa(3);
        EXPECT_EQ(textos(d), (QStringList{"A mesa está sendo indisponível !", "A mesa está reservada. Continuar ?!",
                                          "A mesa está ocupada. Adicionar comanda a esta mesa ?!"}));
        // Zero means no table chosen: the unavailable table gives only a notice, and the other two
        // give a question that was not confirmed.
        EXPECT_EQ(mapa.mesa_selecionada, 0);
        EXPECT_EQ(mapa.result(), 0);
    }
    {
        // The same busy table is accepted once the question is answered with OK.
        DialogResponderScope d(sim);
        mapa.EscolherMesa(3);
        EXPECT_EQ(mapa.mesa_selecionada, 3);
    }
    // The modal map: ESC and "ESC - Voltar" give 0, a free table its number.
    for (const char* botao : {"", "btvoltar", "btmesa6"}) {
        SCOPED_TRACE(botao);
        // The responder runs while SelecionarMesa is waiting on its modal form. An empty name
        // stands for the ESC key, any other for the button to click.
        DialogResponderScope d([botao](DialogRequest& r) {
            if (r.name != "Tfrmmesas")
                return;
            if (*botao)
                r.dialog->findChild<QPushButton*>(botao)->click();
            else
                QTest::keyClick(r.dialog, Qt::Key_Escape);
        });
        // Table 6 has state 0, so its click ends the map with no question in between.
        EXPECT_EQ(SelecionarMesa(), QString(botao) == "btmesa6" ? 6 : 0);
    }
}

// Three forms are used in turn: one finds an existing tab by its table and takes a picked waiter,
// one takes a typed waiter for a tab number not on record, and one is abandoned.
TEST_P(TabScreens, TheIdentificationFindsTheTabAndNeedsAWaiterTypedOrPicked)
{
    mesa(8, 2);
    aba(10, "45", "8");
    banco().Exec("update pre set liquido=42.5 where numero=10");
    Tfrmidentificacomanda f;
    // The 30,00 is the value about to be posted. It differs from the tab's own 42,50 so that the
    // two can be told apart after the confirmation.
    f.comanda.liquido = f.comanda.produtos = Currency::fromInt(30);
    // A non-zero code is planted to show that confirming the form resets it.
    f.comanda.codigo = 7;
    f.FormActivate();
    EXPECT_EQ(f.edtvalor_lancar->text(), "30,00");
    // The code is 52, the number in ten digits and an EAN-13 check digit. With no number typed the
    // weighted sum is 5 + 2 * 3 = 11, which gives 9.
    EXPECT_EQ(f.edtbarra->text(), "5200000000009");

    f.edtcomanda->setText("123");
    // For 123 the weighted sum is 5 + 6 + 3 + 2 + 9 = 25, so the check digit is 5.
    EXPECT_EQ(f.edtbarra->text(), "5200000001235");
    // No tab 123 exists, so the panel of the found tab stays hidden while the barcode is drawn all
    // the same.
    EXPECT_TRUE(f.pncomanda->isHidden());
    EXPECT_FALSE(f.imgbarra->pixmap().isNull());

    // A table typed with no tab number: its first open tab.
    f.edtcomanda->clear();
    f.edtmesa->setText("8");
    EXPECT_EQ(f.edtcomanda->text(), "45");
    EXPECT_EQ(f.edtbarra->text(), CodigoInterno(PrefixoCodigoInterno::Comanda, 45));
    EXPECT_FALSE(f.pncomanda->isHidden());
    EXPECT_EQ(f.edtconsumo->text(), "42,50");
    EXPECT_FALSE(f.pnmesa->isHidden());
    // Table 8 was written with status 2, which the form words as being in use.
    EXPECT_EQ(f.lbstatusmesa->text(), "Em consumo");
    EXPECT_FALSE(f.DBGridcomadas->isHidden());

    {
        DialogResponderScope d;
        QTest::keyClicks(f.edtgarcom, "99"); // no user has that code
        QTest::keyClick(f.edtgarcom, Qt::Key_Return);
        EXPECT_EQ(textos(d), QStringList{"Código de usuário digitado inválido!"});
        // An unknown code neither closes the form nor stays in the field, so the operator can type
        // another at once.
        EXPECT_EQ(f.result(), 0);
        EXPECT_TRUE(f.edtgarcom->text().isEmpty());
    }
    {
        DialogResponderScope d([](DialogRequest& r) { escolheGarcom(r, 2); });
        f.btgarcomClick();
    }
    EXPECT_TRUE(f.achou_garcom);
    EXPECT_EQ(f.edtnomegarcom->text(), "JOAO");
    // Confirming copies the fields into `comanda`, which the caller reads afterwards.
    f.btlancarClick();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.comanda.id1, CodigoInterno(PrefixoCodigoInterno::Comanda, 45));
    EXPECT_EQ(f.comanda.id2, "45");
    EXPECT_EQ(f.comanda.id3, "8");
    EXPECT_EQ(f.comanda.codigo, 0);
    EXPECT_EQ(f.comanda.garcom, 2);
    // The found tab's total replaces the 30,00 that was set before activation.
    EXPECT_DOUBLE_EQ(f.comanda.liquido.toDouble(), 42.5);
    EXPECT_EQ(f.comanda.terminal, "CAIXA01");

    // The waiter typed by his code, as the pre-sale's employee is.
    Tfrmidentificacomanda h;
    h.FormActivate();
    // Tab 46 has no record: an unknown number is accepted too.
    h.edtcomanda->setText("46");
    QTest::keyClicks(h.edtgarcom, "2");
    // Return on a valid code both finds the waiter and confirms the form, with no click on the
    // post button.
    QTest::keyClick(h.edtgarcom, Qt::Key_Return);
    EXPECT_EQ(h.result(), QDialog::Accepted);
    EXPECT_EQ(h.comanda.garcom, 2);
    EXPECT_EQ(h.comanda.nome_garcom, "JOAO");

    // A picker left with ESC chooses nobody; ESC on the form gives no tab.
    Tfrmidentificacomanda g;
    // The code is planted again, this time to show that ESC clears it along with the tab typed.
    g.comanda.codigo = 7;
    g.FormActivate();
    {
        DialogResponderScope d([](DialogRequest& r) { escolheGarcom(r, 0); });
        g.btgarcomClick();
    }
    EXPECT_FALSE(g.achou_garcom);
    g.edtcomanda->setText("123");
    QTest::keyClick(g.edtcomanda, Qt::Key_Escape);
    EXPECT_EQ(g.result(), QDialog::Rejected);
    EXPECT_TRUE(g.comanda.id1.isEmpty());
    EXPECT_EQ(g.comanda.codigo, 0);
}

// Marks are kept per workstation in pre11. Each form shows the total of its own marks, but loading
// gathers the marks of both.
TEST_P(TabScreens, TwoWorkstationsMarkAndLoadTheirOwnItems)
{
    aba(10, "10");
    const int a = itemPre(10, 1, 1, 10);
    const int b = itemPre(10, 2, 1, 25);
    itemPre(10, 3, 1, 5);

    // This form works under the fixture's name, CAIXA01.
    Tfrmutilcomandas caixa1;
    caixa1.FormActivate();
    EXPECT_EQ(caixa1.edtcomandas->text(), "1");
    naComanda(caixa1, 10, a);
    caixa1.btmarcarClick();
    EXPECT_EQ(caixa1.edttotal_marcado->text(), "10,00");
    EXPECT_TRUE(caixa1.marcados().contains(a));
    {
        // The other name lasts until the end of the block, so the second form must be created and
        // used entirely inside it. After the block the calls are made as CAIXA01 again.
        const ComputerNameOverride outro{QStringLiteral("CAIXA02")};
        Tfrmutilcomandas caixa2;
        caixa2.FormActivate();
        naComanda(caixa2, 10, b);
        caixa2.btmarcarClick();
        EXPECT_EQ(caixa2.edttotal_marcado->text(), "25,00");
        EXPECT_FALSE(caixa2.marcados().contains(a));
        // Loading with marks here: the marked items (another workstation's
        // marks count too); the tab stays open with the rest.
        caixa2.btcarregarClick();
        EXPECT_EQ(caixa2.result(), QDialog::Accepted);
        // Of the three items, the one marked here and the one marked at CAIXA01 are loaded; the
        // unmarked third is left on the tab.
        EXPECT_EQ(contarLocal("select count(*) from vendanfce"), 2);
        EXPECT_EQ(contarLocal("select count(*) from vendanfce where PRE_Item in (?,?)", {a, b}), 2);
    }
    // Loading at CAIXA02 leaves the other workstation's mark in place.
    EXPECT_EQ(contar("select count(*) from pre11 where terminal='CAIXA01'"), 1);
    // Opening the utility again here forgets this workstation's marks only.
    caixa1.FormActivate();
    EXPECT_EQ(caixa1.edttotal_marcado->text(), "0,00");
    EXPECT_EQ(contar("select count(*) from pre11 where terminal='CAIXA01'"), 0);
    EXPECT_EQ(contar("select count(*) from pre11 where terminal='CAIXA02'"), 1);
    EXPECT_EQ(contar("select count(*) from pre where numero=10 and status=true"), 1);
}

// One item of each kind is used: status 0 active, 2 paid and 4 moved to another tab. Only the
// first can switch between 0 and 1.
TEST_P(TabScreens, DelTogglesTheItemAndShowsWhatItWillDo)
{
    aba(10, "10");
    const int ativo = itemPre(10, 1, 1, 10);
    const int pago = itemPre(10, 2, 1, 25, 2);
    const int movido = itemPre(10, 3, 1, 5, 4);
    Tfrmutilcomandas u;
    u.FormActivate();
    naComanda(u, 10, ativo);
    // The cursor was moved from code, so the caption is refreshed explicitly before it is read.
    u.AtualizarBotaoItem();
    EXPECT_EQ(u.btapagaritem->text(), "DEL - Desativar");
    {
        DialogResponderScope d(sim);
        u.btapagaritemClick();
        EXPECT_EQ(textos(d), QStringList{"O ítem selecionado será desativado ?!"});
    }
    EXPECT_EQ(status(ativo), 1);
    EXPECT_EQ(u.btapagaritem->text(), "DEL - Reativar");
    EXPECT_EQ(u.edtcancelamentos->text(), "10,00");
    {
        DialogResponderScope d(sim);
        // The row is located again, so the second DEL does not depend on where the first one left
        // the cursor.
        naComanda(u, 10, ativo);
        u.btapagaritemClick();
        EXPECT_EQ(textos(d), QStringList{"O ítem selecionado será reativado ?!"});
    }
    EXPECT_EQ(status(ativo), 0);
    // For these two the only dialog is a refusal; even with OK as the answer their status must not
    // change.
    for (const int item : {pago, movido}) {
        DialogResponderScope d(sim);
        naComanda(u, 10, item);
        u.btapagaritemClick();
        EXPECT_EQ(textos(d), QStringList{"Este ítem não pode ser desativado !"});
    }
    EXPECT_EQ(status(pago), 2);
    EXPECT_EQ(status(movido), 4);
    // Marking a paid item is refused; DEL without the right 1570 is silent.
    {
        DialogResponderScope d(sim);
        naComanda(u, 10, pago);
        u.btmarcarClick();
        EXPECT_EQ(textos(d), QStringList{"Este item não pode ser selecionado. Já houve pagamento ou exclusão !"});
        services_.deniedRights = {1570};
        naComanda(u, 10, ativo);
        u.btapagaritemClick();
        // The one text is the earlier marking refusal: the denied DEL added neither a question nor
        // a notice.
        EXPECT_EQ(textos(d).size(), 1);
    }
    EXPECT_EQ(status(ativo), 0);
}

TEST_P(TabScreens, LoadingFollowsTheTerminalsModeAndTheJoinSetting)
{
    aba(10, "10");
    aba(20, "20");
    itemPre(10, 1, 1, 10);
    itemPre(20, 2, 1, 25);
    // Under movement type 7 loading is refused before any line reaches the local sale.
    state_.Terminal_Tipo_de_Movimento = 7;
    {
        Tfrmutilcomandas u;
        u.FormActivate();
        DialogResponderScope d;
        u.btcarregarClick();
        EXPECT_EQ(textos(d), QStringList{"Operação não permitida para a o modo atual do sistema !"});
        EXPECT_EQ(contarLocal("select count(*) from vendanfce"), 0);
    }
    state_.Terminal_Tipo_de_Movimento = 0;
    // Both passes load tabs 10 and 20 one after the other. Without joining, the second load
    // replaces the first and one line is left; with joining, the lines add up to two.
    for (const bool juntar : {false, true}) {
        SCOPED_TRACE(juntar);
        setPath("Juntar_Comandas_ao_Carregar", juntar);
        for (const int numero : {10, 20}) {
            Tfrmutilcomandas u;
            u.FormActivate();
            naComanda(u, numero);
            DialogResponderScope d;
            u.btcarregarClick();
        }
        EXPECT_EQ(contarLocal("select count(*) from vendanfce"), juntar ? 2 : 1);
        EXPECT_EQ(contarLocal("select count(*) from vendanfce where PRE_Numero=20"), 1);
        // The last tab loaded is the current one in both modes.
        EXPECT_EQ(state_.comanda_geral_sistema.numero, 20);
        // When joining, two loads leave one entry in the list, not two.
        EXPECT_EQ(state_.lista_de_comandas.size(), juntar ? 1 : 0);
        // The sale, the loaded tab and the list are cleared separately; anything left over would
        // spoil the counts of the second pass.
        ReiniciarVenda();
        LimparComandaCarregada();
        state_.lista_de_comandas.clear();
    }
}

// Batch 1 holds one active item; batch 2 holds an active and a paid one. Work on batch 2 must
// leave batch 1 alone, and cancelling must also spare the paid item.
TEST_P(TabScreens, ABatchIsCancelledAfterItsNoticeIsPrintedAndGivenToAnotherWaiter)
{
    aba(10, "10");
    const int a = itemPre(10, 1, 1, 10, 0, 0, 1);
    const int b = itemPre(10, 2, 1, 25, 0, 0, 2);
    const int pago = itemPre(10, 3, 1, 5, 2, 0, 2);
    // itemPre leaves the order time empty, and the cancellation notice prints it.
    banco().Exec("update pre1 set data_hora_pedido=? where numero=10", {QDateTime(QDate(2026, 12, 15), QTime(20, 5))});
    Tfrmutilcomandas u;
    u.FormActivate();
    naComanda(u, 10);
    u.pgitens->setCurrentIndex(1);
    ASSERT_EQ(u.qrpedidos().RecordCount(), 2);
    ASSERT_TRUE(u.qrpedidos().Locate("pedido_numero", 2));
    // The item list follows the batch under the cursor: batch 2 has two items, the paid one
    // included.
    EXPECT_EQ(u.vistas().tblprodped.RecordCount(), 2);
    EXPECT_EQ(u.qrpedidos().FieldByName("pedidos").AsInteger(), 2);

    // F9, the picker left with ESC: nothing changes.
    {
        // The action may raise a question and then the picker; each helper answers its own form
        // and ignores the other.
        DialogResponderScope d([](DialogRequest& r) {
            sim(r);
            escolheGarcom(r, 0);
        });
        u.bttrocargarcomClick();
    }
    EXPECT_EQ(contar("select count(*) from pre1 where vendedor=5"), 3);
    {
        DialogResponderScope d([](DialogRequest& r) {
            sim(r);
            escolheGarcom(r, 2);
        });
        ASSERT_TRUE(u.qrpedidos().Locate("pedido_numero", 2));
        u.bttrocargarcomClick();
    }
    // The waiter changes for the whole batch, paid item included, while the item of batch 1 keeps
    // seller 5.
    EXPECT_EQ(contar("select count(*) from pre1 where numero=10 and pedido_numero=2 and vendedor=2"), 2);
    EXPECT_EQ(contar("select vendedor from pre1 where item=?", {a}), 5);

    {
        DialogResponderScope d(sim);
        ASSERT_TRUE(u.qrpedidos().Locate("pedido_numero", 2));
        u.btcancelarpedidoClick();
        EXPECT_EQ(textos(d), QStringList{"O pedido da comanda selecionada será cancelado ?!"});
    }
    ASSERT_EQ(spooler_->trabalhos.size(), 1u);
    // Had the items been changed first, the count would be 1, because item b ends with status 1.
    EXPECT_EQ(spooler_->cancelados, std::vector<int>{0}); // printed before the items changed
    const QString aviso = QString::fromLatin1(spooler_->trabalhos[0].dados);
    // The cancellation time is checked by its label alone, while the order time is the fixed one
    // set above.
    for (const char* linha : {"  * CANCELAMENTO *", "Ordem geral:10", "Pedido.....:2", "Comanda....:10",
                              "Dt.Pedido.:15/12/2026 20:05:00", "Dt.Cance..:"})
        EXPECT_TRUE(aviso.contains(QLatin1String(linha))) << linha;
    EXPECT_EQ(status(b), 1);
    EXPECT_EQ(status(pago), 2);
    EXPECT_EQ(status(a), 0);

    // "DEL - Apagar ítem" of the batch's list acts on that list's item.
    ASSERT_TRUE(u.qrpedidos().Locate("pedido_numero", 1));
    {
        DialogResponderScope d(sim);
        // The argument selects the batch's item list in place of the tab's; batch 1 has only item
        // a.
        u.btapagaritemClick(true);
    }
    EXPECT_EQ(status(a), 1);
}

// The menu is tried without a tab and without marks, then a marked item moves from tab 10 to tab
// 20, and last tab 10 changes from table 4 to the table tab 20 already uses.
TEST_P(TabScreens, TheMenuAndItsFormsMoveConsumptionAndTables)
{
    setPath("COMANDA_Exigir_Mesa", false);
    mesa(4, 2);
    mesa(6, 2);
    aba(10, "10", "4");
    aba(20, "20", "6");
    const int item = itemPre(10, 1, 2, 10);
    itemPre(10, 2, 1, 5);
    {
        // Number 0 means no tab: each of the four buttons gives the same notice and opens nothing.
        Tfrmutilitarioscomanda vazio(0);
        DialogResponderScope d;
        for (QPushButton* b : {vazio.bt1, vazio.bt2, vazio.bt3, vazio.bt4})
            b->click();
        EXPECT_EQ(textos(d), QStringList(4, "Não existe comanda para operar !"));
    }
    Tfrmutilitarioscomanda menu(10);
    {
        DialogResponderScope d;
        // The key goes to the return button, not to the third option, so the digit must work
        // wherever the focus is.
        QTest::keyClick(menu.btvoltar, Qt::Key_3);
        EXPECT_EQ(textos(d), QStringList{"Não foi selecionado consumo para realizar a transferência !"});
    }

    // The mark has to exist before the transfer form is built, as the form shows the marked total
    // from the start: 2 units at 10 give 20,00.
    ASSERT_EQ(MarcarItemComanda(item), Marcacao::Marcado);
    Tfrmtransfconsumocomanda t(10, false);
    EXPECT_EQ(t.edtconsumotransferir->text(), "20,00");
    EXPECT_EQ(t.edtcomandaorigem->text(), "10");
    {
        DialogResponderScope d;
        t.edtcomanda->setText("10");
        t.CarregarComandaDestino();
        EXPECT_EQ(textos(d),
                  QStringList{"A comanda solicitada é a mesma selecionada para destino do consumo a transferir !"});
        // After the refusal the field is emptied, ready for another tab number.
        EXPECT_TRUE(t.edtcomanda->text().isEmpty());
    }
    t.edtcomanda->setText("20");
    t.CarregarComandaDestino();
    EXPECT_EQ(t.edtnumero->text(), "20");
    EXPECT_EQ(t.edtmesa->text(), "6");
    // Tab 20 already has a table, so the form shows it and does not let it be changed.
    EXPECT_TRUE(t.edtmesa->isReadOnly());
    {
        DialogResponderScope d; // the question answered ESC: nothing moves
        EXPECT_FALSE(t.btsalvarClick());
        EXPECT_EQ(textos(d), QStringList{"O consumo selecionado será transferido de comanda ?!"});
        // A declined question leaves the save button usable, and the same form is saved just
        // below.
        EXPECT_TRUE(t.btsalvar->isEnabled());
    }
    {
        DialogResponderScope d(sim);
        EXPECT_TRUE(t.btsalvarClick());
    }
    // The item is not removed from its first tab: it stays there with status 4, and a new row
    // appears in tab 20.
    EXPECT_EQ(status(item), 4);
    EXPECT_EQ(contar("select count(*) from pre1 where numero=20"), 1);

    // The change of table: a used table asks when tables hold several tabs, else is refused.
    setPath("COMANDA_Comandas_por_Mesa", false);
    Tfrmtrocamesacomanda troca(10);
    EXPECT_EQ(troca.edtmesaatual->text(), "4");
    troca.edtmesa->setText("6");
    {
        DialogResponderScope d(sim);
        EXPECT_FALSE(troca.btsalvarClick());
        EXPECT_EQ(textos(d), QStringList{"A mesa já está ocupada por outra comanda !"});
    }
    // The setting is changed while the form is open and the next save follows it, so it is read at
    // each save.
    setPath("COMANDA_Comandas_por_Mesa", true);
    {
        DialogResponderScope d(sim);
        EXPECT_TRUE(troca.btsalvarClick());
        EXPECT_EQ(textos(d), QStringList{"Já existem comandas na mesa selecionada. Continuar ?"});
    }
    EXPECT_EQ(contar("select id3 from pre where numero=10"), 6);
    // Tab 10 was the only one at table 4, so leaving it frees the table.
    EXPECT_EQ(contar("select status from locais where local_mesa=4"), 0);
}

TEST_P(TabScreens, ThePayersNameGoesOnTheLinesThatCameFromATab)
{
    dblocal().Exec("insert into vendanfce (item_na_venda,codigo,descricao,PRE_Numero) values (1,1,'A',10)");
    dblocal().Exec("insert into vendanfce (item_na_venda,codigo,descricao) values (2,2,'B')");
    dblocal().Exec("insert into vendanfce (item_na_venda,codigo,descricao,PRE_Numero) values (3,3,'C',10)");
    // The rows were inserted by SQL, unseen by a dataset already open, so it is refreshed or, if
    // closed, opened.
    tblvenda().Active() ? tblvenda().Refresh() : tblvenda().Open();
    tblvenda().SetRecNo(3);
    Tfrmidpgtoparcialcomanda f;
    f.edtnomepagante->setFocus();
    QTest::keyClick(f.edtnomepagante, Qt::Key_Return); // empty: nothing
    EXPECT_NE(f.result(), QDialog::Accepted);
    // The field turns the text to capitals and drops the slash but keeps the plus. The on-screen
    // keyboard then adds its X to the same text.
    QTest::keyClicks(f.edtnomepagante, "maria 2/+");
    f.teclado->tecla("X")->click();
    EXPECT_EQ(f.edtnomepagante->text(), "MARIA 2+X");
    QTest::keyClick(f.edtnomepagante, Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(dblocal().SelectValue("select PRE_Obs from vendanfce where item_na_venda=1").toString(), "MARIA 2+X");
    EXPECT_TRUE(dblocal().SelectValue("select PRE_Obs from vendanfce where item_na_venda=2").isNull());
    // The sales screen's cursor stays on its row and shows the new text.
    EXPECT_EQ(tblvenda().RecNo(), 3);
    EXPECT_EQ(tblvenda().FieldByName("PRE_Obs").AsString(), "MARIA 2+X");
}

// The screens' pictures for docs/screenshots (QV_SCREENSHOTS=<folder>, under
// xvfb-run on a 1366x768 screen): the utility with items in every state and
// marks, its "Pedidos" page, the payer identification, the identification
// with a tab found, the utilities menu, the transfer and change-table forms
// and the map with 30 tables in every state.
TEST_P(TabScreens, Pictures)
{
    // Leaving out PostgreSQL makes the pictures once, although the suite runs on both engines.
    if (!qEnvironmentVariableIsSet("QV_SCREENSHOTS") || isPostgres())
        GTEST_SKIP() << "pictures only with QV_SCREENSHOTS, once";
    // Every fifth table from 4 on gets the unknown state 9, the others their number modulo 4:
    // table 4 gets 9, table 6 gets 2 and table 8 gets 0. Multiples of 3 carry a longer name.
    for (int m = 1; m <= 30; ++m)
        mesa(m, m % 5 == 4 ? 9 : m % 4, m % 3 ? QString() : QStringLiteral("VARANDA %1").arg(m));
    aba(10, "12", "4");
    aba(11, "15", "4");
    aba(12, "31", "9");
    // User 5 is the seller itemPre writes, so the items shown belong to a user with a name.
    banco().Exec("insert into usuarios (codigo,nome,usuario) values (5,'MARIA','MARIA')");
    const char* pratos[] = {"X-BURGUER",        "CHOPP 500ML",  "BATATA FRITA", "REFRIGERANTE LATA",
                            "PICANHA NA CHAPA", "AGUA MINERAL", "PUDIM",        "CAIPIRINHA"};
    QList<int> itens;
    // The first four items are active and the last four take statuses 1 to 4, in batches of three.
    // Item i = 5, for example, is 2 units at 23.50, paid, in batch 2.
    for (int i = 0; i < 8; ++i)
        itens << itemPre(10, i + 1, 1 + i % 2, 8.5 + 3 * i, i < 4 ? 0 : i - 3, 0, 1 + i / 3);
    banco().Exec("update pre1 set descricao=? where item=?", {QString("X-BURGUER"), itens[0]});
    for (int i = 0; i < 8; ++i)
        banco().Exec("update pre1 set descricao=?,data_hora_pedido=? where item=?",
                     {QString::fromLatin1(pratos[i]), QDateTime(QDate(2026, 12, 15), QTime(19, 40 + i)), itens[i]});
    banco().Exec("update pre1 set Obs='TRANSFERIDO PARA COMANDA 15' where Status_item=4");
    banco().Exec("update pre1 set Obs='EXCLUSÃO' where Status_item=1");
    // The items were written straight into the table, so the record's totals are brought up to
    // date before any form shows them.
    RecalcularTotaisPre(10);
    itemPre(11, 1, 2, 12);
    RecalcularTotaisPre(11);

    Tfrmutilcomandas u;
    u.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&u));
    // The two items marked are active ones, since paid or cancelled items would be refused.
    naComanda(u, 10, itens[1]);
    u.btmarcarClick();
    naComanda(u, 10, itens[2]);
    u.btmarcarClick();
    u.DBGridprodcomanda->setFocus();
    u.MostrarBotoesDe(u.DBGridprodcomanda);
    qvtest::SalvarTela(u, "utilitario_comandas.png");
    u.pgitens->setCurrentIndex(1);
    qvtest::SalvarTela(u, "utilitario_comandas_pedidos.png");
    u.hide();

    Tfrmidpgtoparcialcomanda pagante;
    pagante.edtnomepagante->setText("MARIA DA MESA 4");
    qvtest::Fotografar(pagante, "pagamento_parcial_comanda.png");

    Tfrmidentificacomanda id;
    id.comanda.liquido = Currency::fromInt(37);
    id.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&id));
    id.edtcomanda->setText("12");
    qvtest::SalvarTela(id, "identificacao_comanda.png");
    id.hide();

    Tfrmutilitarioscomanda menu(10);
    qvtest::Fotografar(menu, "utilitarios_comanda.png");
    // The marks made in the utility above are what this form offers to transfer: 2 * 11.50 + 14.50
    // = 37.50.
    Tfrmtransfconsumocomanda transf(10, false);
    transf.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&transf));
    // The tab is looked up by the number the operator types: 15 is record 11.
    transf.edtcomanda->setText("15");
    transf.CarregarComandaDestino();
    qvtest::SalvarTela(transf, "transferencia_consumo.png");
    transf.hide();
    Tfrmtrocamesacomanda troca(10);
    troca.edtmesa->setText("7");
    qvtest::Fotografar(troca, "troca_mesa_comanda.png");

    Tfrmmesas mapa;
    qvtest::Fotografar(mapa, "mapa_mesas.png");
}

// Parameterised tests run only once they are instantiated; this line creates each TabScreens test
// for both engines.
QV_INSTANTIATE_BOTH_ENGINES(TabScreens);
