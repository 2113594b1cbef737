// The account screen, the entry editor and the debtors list, offscreen on
// both engines: what they show, the marks, the writes and their refusals,
// the hand-offs to the payment and the settlement, the prints, and a month
// of sales on account recorded by the real recording whose money reconciles
// on every screen.
#include "clients/FichaFinanceira.h"
#include "clients/ui/ClientScreens.h"
#include "clients/ui/ModelosFicha.h"
#include "clients/ui/ubuscacli.h"
#include "clients/ui/uconvenio.h"
#include "clients/ui/udev.h"
#include "clients/ui/uedtitem.h"
#include "core/Clock.h"
#include "core/ComputerName.h"
#include "core/DailyLog.h"
#include "core/DocumentoTitulo.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/QtModelDate.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/PrintJob.h"
#include "pos/GravacaoVenda.h"
#include "pos/PrimeiraExecucao.h"
#include "pos/SaleTables.h"
#include "pos/uutil.h"
#include "tests/clients/FichaFixture.h"
#include "tests/pos/RecordingFixture.h"
#include "tests/pos/StartupFixture.h"
#include "tests/printing/PrintingFixture.h"
#include "tests/support/Fotografia.h"
#include "tests/support/PdfTools.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using qvtest::LancaFicha;
using qvtest::LinhaFicha;
using qvtest::SaleCatalogue;
using qvtest::texts;

constexpr int kMaria = SaleCatalogue::kClienteLimite; // limit 500,00
constexpr int kJoao = SaleCatalogue::kClienteDia20; // no limit

// Answers every question with ENTER; notices are left.
void confirma(DialogRequest& r)
{
    // The name prefix limits the clicks to the message dialogs, so an editor or list that opens by
    // surprise is not accepted by accident. A message without a btok button is recorded but not
    // clicked.
    if (r.dialog && r.name.startsWith(QStringLiteral("Tfrmalerta")))
        if (auto* ok = r.dialog->findChild<QPushButton*>(QStringLiteral("btok")))
            ok->click();
}

// The text a grid shows at a row and column.
QString celula(QTableView* grade, int linha, int coluna)
{
    return grade->model()->index(linha, coluna).data().toString();
}

// Translates a field name into the grid's column number, so the tests keep working when columns
// are reordered. The bound of 13 is fixed here: a field placed past it would not be found. An
// unknown field gives -1, which is no valid column, so the cell read with it cannot show the
// expected text.
int coluna(const char* campo)
{
    for (int c = 0; c < 13; ++c)
        if (ModeloLancamentos::campo(c) == QLatin1String(campo))
            return c;
    return -1;
}

class AccountScreens : public qvtest::RecordingEngines {
protected:
    // Runs after the base fixture, which opens the databases this update writes to. The two
    // counters have known starting values because tests depend on them: a new entry made in the
    // editor must take movimento 101, and the first two generated documents must carry 00041 and
    // 00042.
    void SetUp() override
    {
        RecordingEngines::SetUp();
        if (!dbs_)
            return;
        dm().dbdados.Exec("update sistema set movimento=100,CAIXA_Seq_Numero=40");
    }
    // Inserts one ledger row and returns its number. The argument is taken by value, so the
    // defaults filled in here (client kMaria, date 01/03/2024) do not touch the caller's object. A
    // test that names neither therefore gets rows of one client on one day.
    int lanca(LinhaFicha l)
    {
        if (l.codigo == 0)
            l.codigo = kMaria;
        if (!l.data.isValid())
            l.data = QDate(2024, 3, 1);
        return LancaFicha(dm().dbdados, l);
    }
    // The account screen on a client, with the kind and status given.
    std::unique_ptr<Tfrmconvenio> abre(int cliente, TipoConta tipo = TipoConta::Tudo,
                                       StatusConta status = StatusConta::EmAberto)
    {
        // The client and both filters are set before FormActivate, so the first reading already
        // uses them. Setting them afterwards would need another refresh, and a refresh clears the
        // marks.
        auto f = std::make_unique<Tfrmconvenio>();
        f->cliente = QString::number(cliente);
        f->SetTipoIndex(static_cast<int>(tipo));
        f->SetStatusIndex(static_cast<int>(status));
        f->FormActivate();
        return f;
    }
    // Reads the cell as displayed, already formatted, so the tests compare the text the user sees
    // and not the number behind it.
    QString coluna_(Tfrmconvenio& f, int linha, const char* campo)
    {
        return celula(f.dbgridficha, linha, coluna(campo));
    }
    int count(const char* sql) { return dm().dbdados.SelectValue(QString::fromLatin1(sql)).toInt(); }

    // Marks are stored per workstation name, so the name has to be fixed for the counts in ficha1
    // to be predictable.
    ComputerNameOverride computador_{QStringLiteral("CAIXA01")};
    // Fixes today at 15/03/2024, which decides what is overdue: a title due on 10/03 or 01/03 is
    // late, one due on 01/04 is not. It also supplies the date used where an entry has no due
    // date.
    ClockOverride hoje_{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
};

// Covers three kinds of row at once: a title (6), a plain entry (0) and a type without a
// description (9). For the title, 10 % is taken from the debit of 100,00, and 100 - 20 - 10 gives
// 70,00; taking it from the balance of 80,00 would give 72,00.
TEST_P(AccountScreens, EachRowShowsItsFiguresAndTheScreenItsTotals)
{
    // Net 70,00 + 40,00 + 8,00 = 118,00 on a limit of 500,00: the title's
    // 10 % off its debit, as "Títulos a receber" shows it.
    lanca({.tipo = 6, .debito = 100.0, .credito = 20.0, .desconto = 10.0, .vencimento = QDate(2024, 3, 10)});
    lanca({.tipo = 0, .debito = 40.0, .credito = 0.0, .desconto = QVariant(), .baixado = QVariant()});
    lanca({.tipo = 9, .debito = 8.0});
    std::unique_ptr<Tfrmconvenio> f = abre(kMaria);
    QAbstractItemModelTester tester(f->dbgridficha->model());
    EXPECT_FALSE(f->pndevedores->isHidden());
    EXPECT_EQ(f->edtnome->text(), "CLIENTE COM LIMITE");
    ASSERT_EQ(f->lancamentos().size(), 3u);
    EXPECT_EQ(coluna_(*f, 0, "vldesconto"), "10,00");
    EXPECT_EQ(coluna_(*f, 0, "vldebito"), "70,00");
    EXPECT_EQ(coluna_(*f, 0, "desc_tipo"), "Título a Receber");
    EXPECT_EQ(coluna_(*f, 1, "vldesconto"), "0,00");
    EXPECT_EQ(coluna_(*f, 1, "vldebito"), "40,00"); // a NULL `baixado` is open
    // Type 9 has no description of its own, so the row must say so rather than show a blank or
    // borrow another type's text.
    EXPECT_EQ(coluna_(*f, 2, "desc_tipo"), "INDEFINIDO");
    // The title's net goes to edtcr and the type 0 net to edttotal. The 8,00 of type 9 is in
    // neither, yet it counts in the overall net, so the two partial totals do not add up to
    // edtliquido: 70 + 40 = 110 against 118. The credit left is 500 - 118 = 382.
    EXPECT_EQ(f->edtcr->text(), "70,00");
    EXPECT_EQ(f->edttotal->text(), "40,00");
    EXPECT_EQ(f->edtdesconto->text(), "10,00");
    EXPECT_EQ(f->edtliquido->text(), "118,00");
    EXPECT_FALSE(f->pncredito->isHidden());
    EXPECT_EQ(f->edtlimite->text(), "500,00");
    EXPECT_EQ(f->edtcredito->text(), "382,00");
    // The overdue title in red with yellow text; the summary likewise.
    const QModelIndex atrasado = f->dbgridficha->model()->index(0, 0);
    EXPECT_EQ(atrasado.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(atrasado.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    EXPECT_FALSE(f->dbgridficha->model()->index(1, 0).data(Qt::BackgroundRole).isValid());
    // The summary groups by due date. The two entries without one share the first row, and the
    // title's date comes second. The order has to be the same on both engines.
    ASSERT_EQ(f->DBGridvencficha->model()->rowCount(), 2);
    EXPECT_EQ(celula(f->DBGridvencficha, 1, 0), "10/03/2024");
    EXPECT_EQ(celula(f->DBGridvencficha, 1, 4), "70,00");

    // No limit: no credit panel.
    std::unique_ptr<Tfrmconvenio> g = abre(kJoao);
    EXPECT_TRUE(g->pncredito->isHidden());
    // A client that does not exist: an empty screen.
    std::unique_ptr<Tfrmconvenio> h = abre(999);
    EXPECT_TRUE(h->edtcodigo->text().isEmpty());
    EXPECT_TRUE(h->pndevedores->isHidden());
    // The filters stay under the title, not in the middle of the window.
    h->show();
    // Layout geometry is only meaningful once the window has been shown, so the positions are
    // compared after the exposure wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(h.get()));
    const QWidget* filtro = h->findChild<QWidget*>(QStringLiteral("gblancamento"));
    ASSERT_NE(filtro, nullptr);
    EXPECT_LT(filtro->geometry().top(), h->titulo->geometry().bottom() + 20);
}

// "Ficha financeira" shown on a client with entries: the whole window, its
// frame included, fits a 1366 x 768 screen.
TEST_P(AccountScreens, TheWholeWindowFitsTheScreen)
{
    lanca({.data = QDate(2024, 2, 1), .tipo = 0, .debito = 12.9, .descricao = QStringLiteral("ARROZ")});
    std::unique_ptr<Tfrmconvenio> f = abre(kMaria);
    f->show();
    // The frame's size is only known for a window that is on screen, hence the wait before
    // measuring.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    EXPECT_TRUE(qvtest::MolduraCabeNaTela(*f));
}

// Walks the marks through single marking, mark all, unmark all and refresh, checking the total on
// screen and, at two points, the rows stored in ficha1.
TEST_P(AccountScreens, MarksCountOnlyOnThisWorkstationAndEveryRefreshClearsThem)
{
    const int a = lanca({.tipo = 6, .debito = 30.0, .vencimento = QDate(2024, 4, 1)});
    lanca({.tipo = 6, .debito = 20.0, .vencimento = QDate(2024, 3, 1)});
    // Another workstation has already marked the same title. Its row must neither add to this
    // screen's total nor be deleted by the clearing further down.
    dm().dbdados.Exec("insert into ficha1 (nro,nome_terminal) values (?,'CAIXA02')", {a});
    std::unique_ptr<Tfrmconvenio> f = abre(kMaria, TipoConta::Titulos);
    EXPECT_EQ(f->edtmarcado->text(), "0,00");
    QTest::keyClick(f->dbgridficha, Qt::Key_Space);
    EXPECT_EQ(f->edtmarcado->text(), "30,00");
    // Marked and not overdue: sky blue, bold; marked and overdue: yellow.
    const QAbstractItemModel* m = f->dbgridficha->model();
    EXPECT_EQ(m->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xA6, 0xCA, 0xF0));
    EXPECT_TRUE(m->index(0, 0).data(Qt::FontRole).value<QFont>().bold());
    // Ctrl+A runs while the first title is already marked. The total must become 30 + 20 = 50 and
    // the table must hold two rows for this workstation, so the earlier mark is not stored or
    // counted twice.
    QTest::keyClick(f->dbgridficha, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(f->edtmarcado->text(), "50,00");
    EXPECT_EQ(m->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    EXPECT_EQ(count("select count(*) from ficha1 where nome_terminal='CAIXA01'"), 2);
    QTest::keyClick(f->dbgridficha, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(f->edtmarcado->text(), "0,00");
    // Marks one title again so that the refresh has something to clear; after Ctrl+U alone the
    // zero total would prove nothing.
    QTest::keyClick(f->dbgridficha, Qt::Key_Space);
    f->btokClick();
    EXPECT_EQ(f->edtmarcado->text(), "0,00");
    EXPECT_EQ(count("select count(*) from ficha1"), 1); // the other workstation's
}

// Checks two separate gates in front of the operations: the status filter, which must be the open
// one, and the user's rights. The entries must survive both refusals, and the deletion that
// finally succeeds must be logged.
TEST_P(AccountScreens, ChangesNeedTheirRightsAndTheOpenStatus)
{
    lanca({.tipo = 0, .debito = 10.0, .descricao = QStringLiteral("CAFE D'ORO")});
    lanca({.tipo = 0, .debito = 5.0, .baixado = true});
    // Rights are not denied in this loop, so the refusal comes from the status filter alone. The
    // same message is expected from change, reversal and payment, in the order they are called.
    for (const StatusConta status : {StatusConta::Quitado, StatusConta::Tudo}) {
        std::unique_ptr<Tfrmconvenio> f = abre(kMaria, TipoConta::Tudo, status);
        DialogResponderScope dialogs(confirma);
        f->btalteraClick();
        f->btestornaClick();
        f->btpagamentoClick();
        const QString recusa = QStringLiteral("Não é possível efetuar essa operação nessa forma de seleção !");
        EXPECT_EQ(texts(dialogs), (QStringList{recusa, recusa, recusa}));
    }
    EXPECT_EQ(count("select count(*) from ficha"), 2);

    // Right 610 guards the change and 620 the reversal. With both denied, the refusal must be the
    // only message, with no confirmation question before it.
    recorded.deniedRights = {610, 620};
    std::unique_ptr<Tfrmconvenio> f = abre(kMaria);
    {
        DialogResponderScope dialogs(confirma);
        f->btalteraClick();
        f->btestornaClick();
        EXPECT_EQ(texts(dialogs), (QStringList{QStringLiteral("Usuário não autorizado a efetuar a operação (610) !"),
                                               QStringLiteral("Usuário não autorizado a efetuar a operação (620) !")}));
    }
    recorded.deniedRights.clear();
    DialogResponderScope dialogs(confirma);
    // The responder accepts the question, so the row is deleted. The table still holds the settled
    // entry, while the screen becomes empty because it lists only open ones.
    f->btestornaClick();
    EXPECT_EQ(texts(dialogs), QStringList{QStringLiteral("O lançamento selecionado será excluído ?!")});
    EXPECT_EQ(count("select count(*) from ficha"), 1);
    EXPECT_TRUE(f->lancamentos().empty());
    // The log file is chosen by the overridden date and read as Latin-1, which the accented
    // letters in the expected line depend on. The apostrophe in the description must reach the log
    // unchanged.
    QFile log(DailyLog::fileFor(Clock::today()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_NE(QString::fromLatin1(log.readAll())
                  .indexOf(QStringLiteral("EXCLUSÃO DE ÍTEM DE CONVÊNIO 10 CLIENTE COM LIMITE CAFE D'ORO 01/03/2024")),
              -1);
}

// One responder serves both uses of the editor: for a new entry it fills the fields, for a change
// it only looks at the due date. Both branches end in btsalva, which closes the modal dialog and
// lets the click that opened it return.
TEST_P(AccountScreens, TheEditorWritesNewAndChangedEntries)
{
    const int semMovimento = lanca({.tipo = 0, .debito = 10.0});
    std::unique_ptr<Tfrmconvenio> f = abre(kMaria);
    QString desconto;
    DialogResponderScope dialogs([&](DialogRequest& r) {
        auto* e = qobject_cast<Tfrmedtitem*>(r.dialog.data());
        if (!e)
            return;
        if (e->novo) {
            EXPECT_EQ(e->ItemIndex(), 5);
            e->edtdata->setText(QStringLiteral("02/03/2024"));
            e->edtdescricao->setText(QStringLiteral("DEVOLUÇÃO D'ÁGUA"));
            e->edtvalor->setText(QStringLiteral("100,00"));
            e->edtdesconto->clear();
            // The discount is typed with a point, unlike the other values. Leaving the field must
            // turn 12.5 into 12,50. The focus event is sent by hand and handled at once, so the
            // rewritten text can be read right after it.
            QTest::keyClicks(e->edtdesconto, QStringLiteral("12.5"));
            QFocusEvent saida(QEvent::FocusOut);
            QCoreApplication::sendEvent(e->edtdesconto, &saida);
            desconto = e->edtdesconto->text();
            // F9 is pressed while the description field is the target, so the shortcut must work
            // from inside a text field and move the choice from 5 to 6.
            QTest::keyClick(e->edtdescricao, Qt::Key_F9);
            EXPECT_EQ(e->ItemIndex(), 6);
            EXPECT_EQ(e->rgtipo->findChildren<QRadioButton*>().at(6)->text(), "F9 - 6 - Título a Receber");
        } else {
            EXPECT_EQ(e->edtvencimento->text(), "//");
        }
        e->btsalva->click();
    });
    f->btnovoClick();
    EXPECT_EQ(desconto, "12,50");
    // Only two entries exist, so excluding the first one leaves exactly the row just saved. The
    // empty due date must be stored as NULL, not as some default date, and movimento must be the
    // counter's 100 plus one.
    const RowSet novo = dm().dbdados.Select(
        "select descricao,desconto,vencimento,baixado,tipo_lancamento,movimento from ficha where nro<>?",
        {semMovimento});
    ASSERT_EQ(novo.rows.size(), 1u);
    EXPECT_EQ(novo.rows[0][0].toString(), "DEVOLUÇÃO D'ÁGUA");
    EXPECT_DOUBLE_EQ(novo.rows[0][1].toDouble(), 12.5);
    EXPECT_TRUE(novo.rows[0][2].isNull());
    EXPECT_TRUE(novo.rows[0][3].isNull());
    EXPECT_EQ(novo.rows[0][4].toInt(), 6);
    EXPECT_DOUBLE_EQ(novo.rows[0][5].toDouble(), 101);
    // Listed as open, and the list stands on it.
    ASSERT_NE(f->LancamentoAtual(), nullptr);
    EXPECT_EQ(f->LancamentoAtual()->descricao, "DEVOLUÇÃO D'ÁGUA");

    f->IrParaLinha(0);
    ASSERT_EQ(f->LancamentoAtual()->nro, semMovimento);
    f->btalteraClick();
    // The entry was added without a movimento. Saving a change to it writes -1 and does not
    // consume a new counter value. Its due date, shown as // in the editor, must still be NULL
    // after the round trip.
    EXPECT_DOUBLE_EQ(dm().dbdados.SelectValue("select movimento from ficha where nro=?", {semMovimento}).toDouble(),
                     -1);
    EXPECT_TRUE(dm().dbdados.SelectValue("select vencimento from ficha where nro=?", {semMovimento}).isNull());
    EXPECT_EQ(f->LancamentoAtual()->nro, semMovimento);
}

// Covers both hand-offs. The payment takes the whole selection with its net total and filter,
// while the settlement takes a list of titles, either the marked ones or, without marks, the
// current row.
TEST_P(AccountScreens, PaymentAndTitlesGoToTheirScreens)
{
    const int titulo1 = lanca({.tipo = 6,
                               .debito = 50.0,
                               .desconto = 10.0,
                               .vencimento = QDate(2024, 4, 1),
                               .documento = QStringLiteral("5100000000011")});
    lanca({.tipo = 0, .debito = 30.0});
    const int titulo2 = lanca({.tipo = 6, .debito = 30.0, .credito = 5.0});
    std::unique_ptr<Tfrmconvenio> f = abre(kMaria);

    {
        DialogResponderScope dialogs;
        f->btpagamentoClick();
        EXPECT_EQ(texts(dialogs), QStringList{}); // no payment installed: nothing opens
    }
    std::vector<PagamentoConvenio> pagamentos;
    // The handler is held by the class, not by this form, and captures a local vector by
    // reference. It is therefore removed right after the click; left installed, it would outlive
    // the vector and be called by other tests.
    Tfrmconvenio::InstalarPagamentoConvenio([&](const PagamentoConvenio& p) { pagamentos.push_back(p); });
    f->btpagamentoClick();
    Tfrmconvenio::InstalarPagamentoConvenio({});
    ASSERT_EQ(pagamentos.size(), 1u);
    EXPECT_EQ(pagamentos[0].codigo, "10");
    // The amount travels as the text shown on the screen, so the payment starts from the same
    // rounded figure the user saw. The due date is the overridden today, and the filter text keeps
    // its placeholders for the two dates.
    EXPECT_EQ(pagamentos[0].valor, f->edtliquido->text());
    EXPECT_EQ(pagamentos[0].vencimento, "15/03/2024");
    EXPECT_EQ(pagamentos[0].selecao.texto, "data>=? and data<=? and baixado<>true");

    // The current row is not a title.
    f->IrParaLinha(1);
    {
        DialogResponderScope dialogs;
        f->btbaixacrClick();
        EXPECT_EQ(texts(dialogs), QStringList{QStringLiteral("O item selecionado não é título a receber !")});
    }
    // Marks on no title: nothing.
    QTest::keyClick(f->dbgridficha, Qt::Key_Space);
    f->btbaixacrClick();
    EXPECT_TRUE(recorded.settled.empty());
    // Both titles marked: both handed over at their value, the list read
    // again on the same row.
    QTest::keyClick(f->dbgridficha, Qt::Key_Space);
    f->IrParaLinha(0);
    QTest::keyClick(f->dbgridficha, Qt::Key_Space);
    f->IrParaLinha(2);
    QTest::keyClick(f->dbgridficha, Qt::Key_Space);
    f->btbaixacrClick();
    ASSERT_EQ(recorded.settled.size(), 1u);
    const QList<TituloReceber>& t = recorded.settled[0];
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].nro, titulo1);
    // The value handed over is the net: 50 less 10 % of 50 is 45 for the first title, and 30 - 5 =
    // 25 for the second.
    EXPECT_DOUBLE_EQ(t[0].valor, 45);
    EXPECT_EQ(t[0].documento, "5100000000011");
    EXPECT_EQ(FromModelDate(t[0].vencimento).date(), QDate(2024, 4, 1));
    EXPECT_EQ(t[1].nro, titulo2);
    EXPECT_DOUBLE_EQ(t[1].valor, 25);
    EXPECT_EQ(FromModelDate(t[1].vencimento).date(), QDate(2024, 3, 15)); // none: today
    EXPECT_EQ(f->dbgridficha->currentIndex().row(), 2);
    EXPECT_EQ(f->edtmarcado->text(), "0,00");
}

TEST_P(AccountScreens, TitleDocumentsDifferInTheirCounterPart)
{
    // The 42 is padded to 00042 and stands just before the last digit, with the time's 123
    // milliseconds ahead of it. The closing 6 agrees with an EAN-13 check over the first twelve
    // digits: 14 + 3 * 10 = 44, and 6 completes 50.
    EXPECT_EQ(DocumentoTitulo(42, QDateTime(QDate(2024, 7, 15), QTime(10, 0, 0, 123))), "5115123000426");
    const QString a = DocumentoContaReceber(), b = DocumentoContaReceber();
    // The clock stands still, so the part taken from the time is equal in both documents. Only the
    // counter can tell them apart: it starts at 40 and advances on each call, and the declarators
    // run left to right, so a gets 41 and b gets 42.
    EXPECT_EQ(a.left(7), b.left(7));
    EXPECT_EQ(a.mid(7, 5), "00041");
    EXPECT_EQ(b.mid(7, 5), "00042");
}

// For a type 0 entry the discount applies to what is left after the credit: 300 - 100 = 200, less
// 10 % is 180,00. A title takes its discount from the debit instead. The credit left is 500 - 180
// = 320, and the list totals 180 + 40 = 220.
TEST_P(AccountScreens, TheDebtorsListHandsItsChoiceToTheAccount)
{
    lanca({.codigo = kMaria, .tipo = 0, .debito = 300.0, .credito = 100.0, .desconto = 10.0});
    lanca({.codigo = kJoao, .tipo = 0, .debito = 40.0, .vencimento = QDate(2024, 3, 1)});
    std::unique_ptr<Tfrmconvenio> f = abre(kMaria);
    // Sets a due date filter on purpose. Choosing another client from the debtors list must clear
    // it, otherwise the new account would open narrowed by the previous client's filter.
    f->edtdtivenc->setText(QStringLiteral("01/03/2024"));
    QString total;
    DialogResponderScope dialogs([&](DialogRequest& r) {
        if (auto* d = qobject_cast<Tfrmdev*>(r.dialog.data())) {
            total = d->edttotal->text();
            EXPECT_EQ(celula(d->dbgrid, 0, 5), "180,00");
            EXPECT_EQ(celula(d->dbgrid, 0, 7), "320,00");
            QTest::keyClick(d->dbgrid, Qt::Key_Down);
            QTest::keyClick(d->dbgrid, Qt::Key_Return);
        }
    });
    f->btbuscadevedoresClick();
    EXPECT_EQ(total, "220,00");
    EXPECT_EQ(f->edtcodigo->text(), QString::number(kJoao));
    EXPECT_EQ(f->edtnome->text(), "CLIENTE DIA 20");
    EXPECT_EQ(f->edtdtivenc->text(), "//");
    EXPECT_EQ(f->edtliquido->text(), "40,00");
    // ESC: no client.
    DialogResponderScope esc([](DialogRequest& r) {
        if (auto* d = qobject_cast<Tfrmdev*>(r.dialog.data()))
            QTest::keyClick(d->dbgrid, Qt::Key_Escape);
    });
    // Leaving the list without a choice must keep the client already on the screen.
    f->btbuscadevedoresClick();
    EXPECT_EQ(f->edtcodigo->text(), QString::number(kJoao));
}

// Both forms are created once and reused for all four models, so the printer model has to be read
// at each print, not when the form opens. A null text in the table means that the button must send
// no job.
TEST_P(AccountScreens, RollPrintsFollowTheWorkstationsModel)
{
    qvtest::PrintingDatabases impressora;
    impressora.abrir(dbs_);
    lanca({.tipo = 0, .debito = 300.0, .credito = 100.0, .desconto = 10.0});
    Tfrmdev d;
    d.FormActivate();
    std::unique_ptr<Tfrmconvenio> f = abre(kMaria);
    const struct {
        int modelo;
        const char* devedores; // what the debtors list prints
        const char* conta; // what the account prints
    } casos[] = {
        {0, "Codigo    Nome do cliente devedor        Valor", "            Liquido devedor R$ -> 180,00"},
        {2, "Codigo    Nome do cliente devedor        Valor", "Resumo de CONVENIO - De 01/01/2000 a  31/12/2099"},
        {1, "Codigo       Nome do cliente devedor", nullptr},
        {3, nullptr, nullptr},
    };
    for (const auto& c : casos) {
        impressora.path("NFCE_danfce_modelo", c.modelo);
        const size_t antes = impressora.trabalhos().size();
        d.btlistaClick();
        if (c.devedores) {
            ASSERT_EQ(impressora.trabalhos().size(), antes + 1) << c.modelo;
            EXPECT_TRUE(impressora.ultimo().contains(c.devedores)) << c.modelo;
        } else {
            EXPECT_EQ(impressora.trabalhos().size(), antes) << c.modelo;
        }
        // Model 1 sends the account to the A4 report instead of the roll, so its null entry in the
        // table is not an expectation and is never checked.
        if (c.modelo == 1)
            continue; // the account's A4 print: below
        const size_t antesConta = impressora.trabalhos().size();
        f->btlistaClick();
        EXPECT_EQ(impressora.trabalhos().size(), antesConta + (c.conta ? 1 : 0)) << c.modelo;
        if (c.conta) {
            EXPECT_TRUE(impressora.ultimo().contains(c.conta)) << c.modelo;
        }
    }
    impressora.fechar();
}

// Each case prints one supported pair of kind and status, then looks for its title, period or
// client, and figures in the text extracted from the PDF.
TEST_P(AccountScreens, TheA4ReportsOfTheKindAndStatusListed)
{
    QV_REQUIRE_PDF_TOOLS();
    lanca({.tipo = 0, .debito = 100.0, .credito = 0.0, .desconto = 10.0, .descricao = QStringLiteral("ARROZ")});
    lanca({.tipo = 6,
           .debito = 80.0,
           .credito = 20.0,
           .vencimento = QDate(2024, 4, 1),
           .documento = QStringLiteral("5112345000017")});
    lanca({.tipo = 6,
           .debito = 50.0,
           .credito = 55.0,
           .baixado = true,
           .vencimento = QDate(2024, 2, 1),
           .descricao = QStringLiteral("PARCELA PAGA")});
    const QString pdf = ProgramFolder::file(QStringLiteral("relatorio.pdf"));
    int previas = 0;
    // Stands in for the preview window: it counts the calls and writes the document to one fixed
    // file, so each report replaces the one before it. It captures locals by reference and has to
    // be uninstalled before the test returns.
    qvreport::installPreview([&](const qvreport::PageDocument& doc, const qvreport::PrintOptions& o) {
        EXPECT_TRUE(o.preview);
        ++previas;
        qvreport::writePdf(doc, pdf);
    });
    const struct {
        TipoConta tipo;
        StatusConta status;
        QStringList esperado;
    } casos[] = {
        {TipoConta::Convenio,
         StatusConta::EmAberto,
         {"Listagem de venda por CONVÊNIO", "Data de Inicial: 01/01/2000", "Cliente: 10 CLIENTE COM LIMITE", "ARROZ",
          "Valor total a pagar R$", "90,00"}},
        {TipoConta::Titulos,
         StatusConta::EmAberto,
         {"Contas a receber", "Do período de 01/01/2000 a 31/12/2099", "Cliente: 10 CLIENTE COM LIMITE",
          "5112345000017", "Total nominal R$", "Total corrigido R$", "60,00"}},
        {TipoConta::Titulos,
         StatusConta::Quitado,
         {"Títulos recebidos", "Do período de 01/01/2000 a 31/12/2099", "Cliente: 10 CLIENTE COM LIMITE",
          "PARCELA PAGA", "Total recebido R$", "55,00", "Encargos R$", "5,00"}},
    };
    for (const auto& c : casos) {
        std::unique_ptr<Tfrmconvenio> f = abre(kMaria, c.tipo, c.status);
        f->btimpressao_wClick();
        const QString texto = qvtest::pdfText(pdf);
        for (const QString& e : c.esperado)
            EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();
        // Catches a balance computed the wrong way round, 20 - 80 instead of 80 - 20.
        EXPECT_FALSE(texto.contains("-60,00"));
    }
    EXPECT_EQ(previas, 3);
    // The mixed kind, and titles of every status, have no A4 report. The preview count must stay
    // at three.
    abre(kMaria, TipoConta::Tudo)->btimpressao_wClick();
    abre(kMaria, TipoConta::Titulos, StatusConta::Tudo)->btimpressao_wClick();
    EXPECT_EQ(previas, 3);
    // The debtors list on A4.
    Tfrmdev d;
    d.FormActivate();
    d.btgraficoClick();
    const QString texto = qvtest::pdfText(pdf);
    EXPECT_TRUE(texto.contains("Listagem dos clientes devedores")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Total R$"));
    qvreport::installPreview(nullptr);
}

// An entry and its sale are linked by the movimento number, here 555. The second entry has none,
// so F3, which does the same as the button, must end in the notice.
TEST_P(AccountScreens, ViewingTheSaleAndDetailingADueDate)
{
    lanca({.tipo = 0, .debito = 10.0, .vencimento = QDate(2024, 4, 10), .movimento = 555.0});
    lanca({.tipo = 0, .debito = 5.0});
    dm().dbdados.Exec("insert into cupom (numero,data,hora,codigo,total,movimento) values "
                      "(70,'2024-03-01','10:00:00',10,10,555)");
    std::unique_ptr<Tfrmconvenio> f = abre(kMaria);
    DialogResponderScope dialogs;
    f->IrParaLinha(0);
    f->btvendaClick();
    f->IrParaLinha(1);
    QTest::keyClick(f->dbgridficha, Qt::Key_F3);
    EXPECT_EQ(dialogs.names(), (QStringList{"Tfrmreceita", "Tfrmalerta"}));
    EXPECT_EQ(texts(dialogs).last(), "Não existe movimento vinculado a este lançamento !");

    // The summary: the entries without a due date cannot be detailed.
    ASSERT_EQ(f->DBGridvencficha->model()->rowCount(), 2);
    f->DBGridvencficha->setCurrentIndex(f->DBGridvencficha->model()->index(0, 0));
    f->DetalharVencimento();
    EXPECT_EQ(texts(dialogs).last(), "O fechamento selecionado não pode ser detalhado !");
    f->DBGridvencficha->setCurrentIndex(f->DBGridvencficha->model()->index(1, 0));
    f->DetalharVencimento();
    // Detailing a group puts its date in both ends of the due date filter, which leaves only the
    // entries of that day.
    EXPECT_EQ(f->edtdtivenc->text(), "10/04/2024");
    EXPECT_EQ(f->edtdtfvenc->text(), "10/04/2024");
    EXPECT_EQ(f->lancamentos().size(), 1u);
}

// A month of sales on account through the real recording (sub-cent item
// discounts, partial payments at the sale, titles of installment sales),
// with manual entries: per client the sum of the rows' "Líquido", the
// screen's "Líquido R$", the roll summary's net line and the debtors list
// agree to the cent.
TEST_P(AccountScreens, MoneyReconcilesOverAMonthOfSalesOnAccount)
{
    dm().dbdados.Exec("insert into formas (codigo,descricao,evento) values (5,'CREDIARIO',1)");
    DialogResponderScope dialogs;
    // Records one sale under its own clock, restored when the lambda returns. Whatever cash and
    // installments do not cover goes on account, measured against the gross total before the
    // percentage discount. A failed ASSERT leaves only the lambda, not the test.
    auto venda = [&](int cliente, int dia, std::initializer_list<std::pair<int, double>> itens, double desconto,
                     double dinheiro, double crediario) {
        ClockOverride clock(QDateTime(QDate(2024, 2, dia), QTime(11, 30)));
        state_.Venda_cliente.codigo = cliente;
        double bruto = 0;
        for (const auto& [produto, qtde] : itens) {
            ASSERT_TRUE(sellProduct(produto, qtde));
            bruto += line(lineCount(), "total_bruto").toDouble();
        }
        dm().dblocal.Exec("update vendanfce set desconto_percentual=?", {desconto});
        if (dinheiro > 0)
            addPayment("DINHEIRO", 0, dinheiro);
        if (crediario > 0)
            addPayment("CREDIARIO", 1, crediario);
        addPayment("CONVENIO", 2, bruto - dinheiro - crediario);
        ASSERT_TRUE(GravarVenda(false));
    };
    // Ten sale days, 1 to 28 in steps of three. Cash of 5,55 falls on days 1, 13 and 25 and
    // installments of 12,34 on the even days, so the two never meet. The weight moves from 0,354
    // to 0,381, giving a different fraction of a cent each time.
    for (int dia = 1; dia <= 28; dia += 3) {
        venda(kMaria, dia, {{SaleCatalogue::kQueijo, 0.353 + dia / 1000.0}, {SaleCatalogue::kArroz, 3}}, 3.333,
              dia % 4 == 1 ? 5.55 : 0, dia % 2 ? 0 : 12.34);
        venda(kJoao, dia, {{SaleCatalogue::kQueijo, 1.117}}, 7.77, 1.01, 0);
    }
    EdicaoLancamento e;
    e.data = QDate(2024, 2, 20);
    // Amounts with three decimals, debits and credits alike, so that rounding per row and rounding
    // the sum could differ.
    for (const auto& [tipo, debito, credito, desconto] : std::initializer_list<std::tuple<int, double, double, double>>{
             {1, 12.345, 0, 0}, {2, 0, 9.99, 2.5}, {3, 0, 1.111, 0}, {4, 0, 20, 0}, {5, 3.333, 0, 33.33}}) {
        e.tipo = tipo;
        e.debito = debito;
        e.credito = credito;
        e.desconto = desconto;
        IncluirLancamento(kMaria, e);
    }
    // The manual entries stop at type 5, so types 8 and 6 can only come from the recorded sales.
    // Without these checks the comparison could pass while covering neither partial payments nor
    // titles.
    ASSERT_GT(count("select count(*) from ficha where tipo_lancamento=8"), 0);
    ASSERT_GT(count("select count(*) from ficha where tipo_lancamento=6"), 0);

    const std::vector<Devedor> devedores = ClientesDevedores();
    ASSERT_EQ(devedores.size(), 2u);
    double somaDevedores = 0;
    for (const Devedor& d : devedores) {
        SCOPED_TRACE(d.codigo);
        for (const StatusConta status : {StatusConta::EmAberto, StatusConta::Tudo}) {
            std::unique_ptr<Tfrmconvenio> f = abre(d.codigo, TipoConta::Tudo, status);
            double linhas = 0;
            // Adds the cells as displayed, each already rounded to the cent. The screen's net must
            // equal that sum, not the rounded sum of unrounded values.
            for (int l = 0; l < static_cast<int>(f->lancamentos().size()); ++l)
                linhas += TextoParaValor(coluna_(*f, l, "vldebito"));
            EXPECT_EQ(FormataValor(linhas).trimmed(), f->edtliquido->text());
            EXPECT_TRUE(f->LinhasResumo().contains(QStringLiteral("            Liquido devedor R$ -> ")
                                                   + f->edtliquido->text()));
            EXPECT_EQ(FormataValor(d.liquido).trimmed(), f->edtliquido->text());
        }
        // Sums the rounded text of each client for the same reason: the list's total must match
        // what someone adding up the printed column would get.
        somaDevedores += TextoParaValor(FormataValor(d.liquido));
    }
    Tfrmdev lista;
    lista.FormActivate();
    EXPECT_EQ(FormataValor(somaDevedores).trimmed(), lista.edttotal->text());
    // The narrow list's lines add up to its total.
    double impresso = 0;
    // A client's line is recognised by its full width of 48 and a leading digit, its code;
    // headings and the total fail one of the two. The amount is in the last ten characters.
    for (const QString& l : LinhasDevedoresCupom(lista.devedores(), Clock::now(), 48))
        if (l.size() == 48 && l.at(0).isDigit())
            impresso += TextoParaValor(l.right(10));
    EXPECT_EQ(FormataValor(impresso).trimmed(), lista.edttotal->text());
}

TEST_P(AccountScreens, TheInquiryRedoesASaleIntoTheSaleInProgress)
{
    InstalarClientes();
    state_.Venda_cliente.codigo = kMaria;
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 2));
    addPayment("DINHEIRO", 0, 20);
    DialogResponderScope dialogs(confirma);
    ASSERT_TRUE(GravarVenda(false));
    // Recording must have emptied the sale in progress, so the line found at the end can only come
    // from redoing the sale.
    ASSERT_EQ(lineCount(), 0);
    dm().dbdados.Exec("update cliente set cliente=true where codigo=?", {kMaria});
    Tfrmconscli f;
    f.codigo = kMaria;
    f.FormShow();
    ASSERT_EQ(tblcli().FieldByName("codigo").AsInteger(), kMaria);
    f.AbreVendas();
    ASSERT_EQ(f.qrvendas().RecordCount(), 1);
    f.btrefazerClick();
    ASSERT_EQ(lineCount(), 1);
    EXPECT_EQ(line(1, "codigo").toInt(), SaleCatalogue::kArroz);
    EXPECT_DOUBLE_EQ(line(1, "qtde").toDouble(), 2);
    // InstalarClientes left a handler at class level. Clearing it keeps it from reaching tests
    // that expect none.
    Tfrmconscli::InstalarRefazerVenda({});
}

// Runs only on request and compares nothing: it fills an account with varied rows and saves three
// pictures.
TEST_P(AccountScreens, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("QV_SCREENSHOTS"))
        GTEST_SKIP() << "QV_SCREENSHOTS names the folder of the pictures";
    SistemaSettings(dm().dbdados).setValue(QStringLiteral("fantasia"), QStringLiteral("MERCADO BOA VISTA"));
    const char* descricoes[] = {"ARROZ TIPO 1 5KG",  "FEIJAO CARIOCA 1KG", "OLEO DE SOJA 900ML",
                                "CAFE TORRADO 500G", "ACUCAR CRISTAL 5KG", "LEITE INTEGRAL 1L"};
    for (int i = 0; i < 6; ++i)
        lanca({.data = QDate(2024, 2, 1 + 4 * i),
               .tipo = 0,
               .debito = 12.9 + 7 * i,
               .desconto = i % 2 ? QVariant(5.0) : QVariant(),
               .vencimento = QDate(2024, 3, 10),
               .descricao = QString::fromLatin1(descricoes[i]),
               .documento = QStringLiteral("V-%1").arg(1530 + i)});
    lanca({.data = QDate(2024, 2, 20),
           .tipo = 8,
           .credito = 15.0,
           .descricao = QStringLiteral("PAGAMENTO PARCIAL DA VENDA")});
    for (int p = 1; p <= 3; ++p)
        lanca({.data = QDate(2024, 2, 25),
               .tipo = 6,
               .debito = 60.0,
               .vencimento = QDate(2024, 2 + p, 10),
               .descricao = QStringLiteral("PARCELAMENTO DA VENDA"),
               .documento = DocumentoTitulo(p, Clock::now())});
    std::unique_ptr<Tfrmconvenio> f = abre(kMaria);
    // Row 1 was due on 10/03 and row 8 is due on 10/04, so the picture shows both colours of a
    // marked row. The cursor then moves to row 9 so that it covers neither.
    f->IrParaLinha(1);
    QTest::keyClick(f->dbgridficha, Qt::Key_Space);
    f->IrParaLinha(8);
    QTest::keyClick(f->dbgridficha, Qt::Key_Space);
    f->IrParaLinha(9);
    qvtest::Fotografar(*f, "ficha_financeira.png");

    Tfrmedtitem e;
    e.novo = false;
    e.lancamento = f->lancamentos()[1];
    e.FormActivate();
    qvtest::Fotografar(e, "edicao_item_convenio.png");

    lanca({.codigo = kJoao, .tipo = 0, .debito = 87.4});
    Tfrmdev d;
    d.FormActivate();
    qvtest::Fotografar(d, "clientes_devedores.png");
}

QV_INSTANTIATE_BOTH_ENGINES(AccountScreens);

// The program's own start: a new installation's folder, the registry's
// screens installed, the utilities menu's key 5.
class AccountOnANewShop : public qvtest::StartupEngines {};

// Keeps the lists it is asked to settle, and leaves every other service to the neutral base.
class TitulosRecebidos : public NeutralClientServices {
public:
    void SettleTitles(const QList<TituloReceber>& tblcr) override { recebidos.push_back(tblcr); }
    std::vector<QList<TituloReceber>> recebidos;
};

TEST_P(AccountOnANewShop, TheMenuOpensTheAccountAndItsMarkedTitlesGoToTheSettlement)
{
    PrepararDadosPrimeiraExecucao();
    InstalarClientes();
    dm().dbdados.Exec("insert into cliente (codigo,nome,limite_de_credito) values (7,'ANA',300)");
    // Two titles of 25,00 and 50,00, so the marked total must be 75,00 and each value tells which
    // title arrived.
    for (int p = 1; p <= 2; ++p)
        LancaFicha(dm().dbdados, {.codigo = 7,
                                  .data = QDate(2024, 3, 1),
                                  .tipo = 6,
                                  .debito = 25.0 * p,
                                  .descricao = QStringLiteral("PARCELAMENTO DA VENDA")});
    TitulosRecebidos settlement;
    QStringList vistos;
    DialogResponderScope dialogs([&](DialogRequest& r) {
        vistos << r.name;
        if (auto* f = qobject_cast<Tfrmconvenio*>(r.dialog.data())) {
            EXPECT_TRUE(f->edtcodigo->text().isEmpty());
            f->edtcodigo->setText(QStringLiteral("7"));
            QTest::keyClick(f->edtcodigo, Qt::Key_Return);
            EXPECT_EQ(f->edtnome->text(), "ANA");
            f->SetTipoIndex(static_cast<int>(TipoConta::Titulos));
            // The kind is applied by btok before marking, because the refresh would wipe marks
            // made earlier.
            f->btokClick();
            QTest::keyClick(f->dbgridficha, Qt::Key_Space);
            QTest::keyClick(f->dbgridficha, Qt::Key_Down);
            QTest::keyClick(f->dbgridficha, Qt::Key_Space);
            EXPECT_EQ(f->edtmarcado->text(), "75,00");
            // The recording service replaces the registry's one only around the click, so
            // everything before it runs with the program's own installation.
            InstalarServicosDeClientes(&settlement);
            f->btbaixacr->click();
            InstalarClientes();
        }
    });
    Tfrmutil menu;
    // The click returns only after the modal screen has closed, so the checks below see the
    // finished result. A single name in the list also proves that no notice appeared on the way.
    menu.btconvenio->click();
    EXPECT_EQ(vistos, QStringList{"Tfrmconvenio"});
    ASSERT_EQ(settlement.recebidos.size(), 1u);
    ASSERT_EQ(settlement.recebidos[0].size(), 2);
    EXPECT_DOUBLE_EQ(settlement.recebidos[0][0].valor, 25);
    EXPECT_DOUBLE_EQ(settlement.recebidos[0][1].valor, 50);
    // The settlement object is local, so no pointer to it may stay installed after the test.
    InstalarServicosDeClientes(nullptr);
}

QV_INSTANTIATE_BOTH_ENGINES(AccountOnANewShop);

} // namespace
