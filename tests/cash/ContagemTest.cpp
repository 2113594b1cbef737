// The shift's close by a cash count: typing the amounts, the form buttons,
// the stored count and the close, on both engines.
#include "cash/ui/InstalarCaixa.h"
#include "cash/ui/ucontagem.h"
#include "cash/ui/udespesa.h"
#include "core/DisplayColumns.h"
#include "core/NumberText.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "core/ui/TecladoNumerico.h"
#include "payments/ubuscaforma.h"
#include "pos/BotoesVenda.h"
#include "pos/ServicosImpressao.h"
#include "tests/pos/CashScreensFixture.h"
#include "tests/support/Fotografia.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using qvtest::texts;

// Each test runs once per engine against an open shift 7 in pdv, total 359.5 and codigo_func 3.
// Tests drive the dialog through its widgets or its public handlers, then compare three places
// that must agree: the rows on screen (naTela), the stored rows (pdv2) and the shift's closed flag
// (fechado). The program's exit request is a fourth result, set only by a close that succeeds.
class CashCount : public qvtest::CashScreensEngines {
protected:
    void SetUp() override
    {
        CashScreensEngines::SetUp();
        // Returning from the base SetUp does not stop this one, so a null dbs_ has to end it here,
        // before the first use of banco().
        if (!dbs_)
            return;
        // D and P are the shortcuts the tests rely on. The picker's answer and the letter keys
        // typed into the amount both go by this column.
        banco().Exec("update formas set atalho='D' where descricao='DINHEIRO'");
        banco().Exec("update formas set atalho='P' where descricao='PIX'");
        banco().Exec("insert into pdv (numero,data_abertura,hora_abertura,total,codigo_func,turno_fechado) values "
                     "(7,'2026-06-02','08:00:00',359.5,3,false)");
        // The exit request outlives a form and a test. Without clearing it here and in TearDown,
        // the successful close of one test would make programExitRequested() true in the next.
        clearProgramExitRequest();
    }
    void TearDown() override
    {
        clearProgramExitRequest();
        CashScreensEngines::TearDown();
    }
    // The count on screen, as "forma valor" rows.
    static QStringList naTela(Tfrmcontagem& form)
    {
        QStringList linhas;
        for (int r = 0; r < form.tblpgto.RecordCount(); ++r)
            linhas << form.tblpgto.DisplayTextAt(r, 0) + u' ' + form.tblpgto.DisplayTextAt(r, 1);
        return linhas;
    }
    // The stored count of shift 7, as "forma valor_contado diferença" rows.
    QStringList pdv2()
    {
        QStringList linhas;
        // The difference is not read from the table: the display rule of the "diferenca" column
        // works it out from the two values handed to it. A row holding 99 counted and nothing
        // posted reads "PIX 99 -99,00". Ordering by qv_id keeps the rows in the order they were
        // inserted.
        for (const Row& r :
             banco().Select("select forma,valor_contado,valor_lancado from pdv2 where numero=7 order by qv_id").rows)
            linhas << r.value(0).toString() + u' ' + ValorParaSQL(r.value(1).toDouble()) + u' '
                          + TextoExibicao(
                                "pdv2", "diferenca",
                                LinhaDeValores({{"valor_contado", r.value(1)}, {"valor_lancado", r.value(2)}}))
                                .trimmed();
        return linhas;
    }
    bool fechado() { return banco().SelectValue("select turno_fechado from pdv where numero=7").toBool(); }
    // Answers the payment-form picker with the shortcut (none: ESC) and
    // every other dialog with OK.
    static DialogResponder picker(QChar atalho)
    {
        // The shortcut is captured by value, since the responder runs long after picker() has
        // returned.
        return [atalho](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmbuscaforma*>(r.dialog.data()))
                QTest::keyClick(f->dbgrid, atalho.isNull() ? Qt::Key_Escape : Qt::Key(atalho.unicode()));
        };
    }
};

TEST_P(CashCount, TypedAmountsTakeTheirForm)
{
    // With two decimals on, bare digits count as cents: "1234" gives 12,34 and "50" gives 0,50.
    // With it off they are whole units. A cancelled picker leaves "12,34" in the field, which
    // shows that the conversion comes before the picker. A zero amount or an unknown letter leaves
    // the text as typed and opens no picker.
    const struct Case {
        const char* name;
        bool duasCasas;
        const char* digitado;
        Qt::Key tecla; // Enter: the picker; a letter: the shortcut
        char escolha; // the picker's answer (0: cancelled)
        QStringList contado;
        const char* depois; // edtpgto afterwards
        bool picker; // the picker was shown
    } cases[] = {
        {"ENTER, two decimals", true, "1234", Qt::Key_Return, 'P', {"PIX 12,34"}, "0,00", true},
        {"ENTER, whole amount", false, "1234", Qt::Key_Return, 'P', {"PIX 1.234,00"}, "0,00", true},
        {"a point typed", false, "12.5", Qt::Key_Return, 'D', {"DINHEIRO 12,50"}, "0,00", true},
        {"picker cancelled", true, "1234", Qt::Key_Return, 0, {}, "12,34", true},
        {"no amount", false, "0", Qt::Key_Return, 'P', {}, "0", false},
        {"shortcut", false, "50", Qt::Key_D, 0, {"DINHEIRO 50,00"}, "0,00", false},
        {"shortcut, two decimals", true, "50", Qt::Key_P, 0, {"PIX 0,50"}, "0,00", false},
        {"no such shortcut", false, "50", Qt::Key_Z, 0, {}, "50", false},
    };
    for (const Case& c : cases) {
        setPath("Considerar_duas_Casas_decimais", c.duasCasas);
        // Declared before the form, so it is destroyed after it and still answers whatever dialog
        // the form raises. A fresh form per case also starts with no rows from the case before.
        DialogResponderScope dialogs(picker(c.escolha ? QChar(c.escolha) : QChar()));
        Tfrmcontagem form;
        // Emptied first, so that the typed digits are the whole text and do not join what the form
        // starts with.
        form.edtpgto->clear();
        QTest::keyClicks(form.edtpgto, c.digitado);
        // FormActivate was not called here, so the shortcuts must work without the form buttons
        // having been loaded.
        QTest::keyClick(form.edtpgto, c.tecla); // letters in lower case
        EXPECT_EQ(naTela(form), c.contado) << c.name;
        EXPECT_EQ(form.edtpgto->text(), c.depois) << c.name;
        EXPECT_EQ(dialogs.seen().size(), c.picker ? 1u : 0u) << c.name;
    }
    // Letters and other characters never reach the amount.
    Tfrmcontagem form;
    form.edtpgto->clear();
    // No Enter follows, so the digits stay as typed and are not yet turned into an amount.
    QTest::keyClicks(form.edtpgto, "1x2 3;4");
    EXPECT_EQ(form.edtpgto->text(), "1234");
}

TEST_P(CashCount, FormButtons)
{
    // Nine forms in touch order: the ninth gets no button but counts by
    // its shortcut.
    banco().Exec("update formas set ordem_touch=cast(10-codigo as varchar(2))");
    for (int codigo = 5; codigo <= 9; ++codigo)
        banco().Exec("insert into formas (codigo,descricao,evento,ordem_touch,atalho) values (?,?,0,?,?)",
                     {codigo, QStringLiteral("FORMA %1").arg(codigo), QString::number(10 - codigo),
                      QString(QChar(u'E' + codigo))});
    const QString figura = ProgramFolder::file("pix.bmp");
    // The picture has to be on disk before FormActivate, after which the PIX button is expected to
    // carry it as its icon.
    QImage(16, 16, QImage::Format_RGB32).save(figura, "BMP");
    banco().Exec("update formas set arquivo_imagem=? where descricao='PIX'", {figura});
    setPath("NFCE_Modo_operacao", 1);
    DialogResponderScope dialogs;
    Tfrmcontagem form;
    // Called by hand because the dialog is not executed here. The captions and icons checked below
    // are read after it.
    form.FormActivate();
    QStringList legendas;
    // isHidden() reports a widget's own hidden state even when its window is not on screen, where
    // isVisible() would be false for all of them.
    for (QPushButton* b : form.btforma)
        legendas << (b->isHidden() ? "hidden" : b->text());
    EXPECT_EQ(legendas,
              (QStringList{"FORMA 9", "FORMA 8", "FORMA 7", "FORMA 6", "FORMA 5", "PIX", "CARTAO", "CONVENIO"}));
    // Index 5 is PIX, the one form given a picture, and index 4 is FORMA 5, which has none.
    EXPECT_FALSE(form.btforma[5]->icon().isNull());
    EXPECT_TRUE(form.btforma[4]->icon().isNull());
    EXPECT_FALSE(form.teclado->isHidden());

    // A button takes the amount as typed (no two-decimals rule), twice
    // makes two rows.
    setPath("Considerar_duas_Casas_decimais", true);
    // The same "1234" that Enter would read as 12,34 becomes 1.234,00 through a button, while the
    // shortcut further down still applies the rule and turns "2" into 0,02.
    form.edtpgto->setText("1234");
    form.btforma[5]->click();
    form.edtpgto->setText("10,5");
    form.btforma[5]->click();
    form.edtpgto->setText("0,00");
    form.btforma[0]->click();
    EXPECT_EQ(texts(dialogs), QStringList{"Não foi informado o valor para a contagem !"});
    form.edtpgto->setText("2");
    QTest::keyClick(form.edtpgto, Qt::Key_D); // DINHEIRO, the ninth
    EXPECT_EQ(naTela(form), (QStringList{"PIX 1.234,00", "PIX 10,50", "DINHEIRO 0,02"}));
    EXPECT_EQ(form.edttotal->text(), "1.244,52");
    // 1234 + 10.50 + 0.02 = 1244.52, compared as money, so no floating-point tolerance is
    // involved. The refused zero amount added nothing.
    EXPECT_EQ(form.TotalContado(), Moeda(1244.52));
}

TEST_P(CashCount, ClosingStoresTheCountAndEndsTheProgram)
{
    // A fixed clock lets the closing date and time be compared to the second.
    ClockOverride clock(QDateTime(QDate(2026, 6, 2), QTime(22, 15, 5)));
    // A count left by an earlier attempt is replaced.
    banco().Exec("insert into pdv2 (numero,forma,valor_contado) values (7,'PIX',99)");
    int gavetas = 0;
    // The hook captures a local counter by reference, so it is taken out again right after the
    // close. Left in place, it would dangle once the test ends.
    servicosImpressao().AbrirGavetaDinheiro = [&gavetas] { ++gavetas; };
    // Taken before the form exists, so a log line written at any point of the count or the close
    // would show up in the comparison at the end.
    const QString logAntes = logText();
    DialogResponderScope dialogs(picker(u'P'));
    Tfrmcontagem form;
    form.FormActivate();
    setPath("Considerar_duas_Casas_decimais", true);
    form.edtpgto->clear();
    QTest::keyClicks(form.edtpgto, "1234");
    QTest::keyClick(form.edtpgto, Qt::Key_Return);
    form.edtpgto->setText("50");
    form.btforma[0]->click(); // DINHEIRO
    form.edtpgto->setText("12,345");
    form.btforma[0]->click(); // shown and stored as 12,34
    EXPECT_TRUE(form.btokClick());
    servicosImpressao().AbrirGavetaDinheiro = nullptr;
    // The old PIX 99 is gone, and the two DINHEIRO amounts remain two rows: they are not merged by
    // form. The third decimal of 12,345 reaches neither the stored value nor the difference.
    EXPECT_EQ(pdv2(), (QStringList{"PIX 12.34 -12,34", "DINHEIRO 50 -50,00", "DINHEIRO 12.34 -12,34"}));
    const RowSet pdv = banco().Select(
        "select turno_fechado,data_fechamento,hora_fechamento,codigo_func,total from pdv where numero=7");
    EXPECT_TRUE(pdv.rows[0].value(0).toBool());
    EXPECT_EQ(pdv.rows[0].value(1).toDate(), QDate(2026, 6, 2));
    EXPECT_EQ(pdv.rows[0].value(2).toTime(), QTime(22, 15, 5));
    // The employee and the total keep the values inserted in SetUp: the close touches only the
    // flag, the date and the time among these columns.
    EXPECT_EQ(pdv.rows[0].value(3).toInt(), 3);
    EXPECT_DOUBLE_EQ(pdv.rows[0].value(4).toDouble(), 359.5);
    EXPECT_TRUE(programExitRequested());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // No log line, no print, no drawer.
    EXPECT_EQ(logText(), logAntes);
    EXPECT_EQ(gavetas, 0);
}

TEST_P(CashCount, NothingWrittenWithoutACountOrOnCancel)
{
    // This row acts as a marker. Closing replaces earlier rows of the shift, so finding it intact
    // at the end proves that neither attempt got as far as deleting them.
    banco().Exec("insert into pdv2 (numero,forma,valor_contado) values (7,'PIX',99)");
    {
        DialogResponderScope dialogs;
        Tfrmcontagem form;
        form.FormActivate();
        // An empty count is refused with a notice. The field then shows "0,00", ready for an
        // amount.
        EXPECT_FALSE(form.btokClick());
        EXPECT_EQ(texts(dialogs), QStringList{"Não foi lançado nenhum valor na contagem !"});
        EXPECT_EQ(form.edtpgto->text(), "0,00");
    }
    {
        DialogResponderScope dialogs;
        Tfrmcontagem form;
        form.FormActivate();
        form.edtpgto->setText("10");
        form.btforma[0]->click();
        // A row is already on screen when ESC is pressed, so this also shows that amounts live in
        // the form alone until the close.
        QTest::keyClick(form.edtpgto, Qt::Key_Escape);
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    EXPECT_EQ(pdv2(), QStringList{"PIX 99 -99,00"});
    EXPECT_FALSE(fechado());
    EXPECT_FALSE(programExitRequested());
}

TEST_P(CashCount, AShiftClosedMeanwhileIsClosedOnce)
{
    // F6 in another window closed it first: the count writes nothing and
    // the program goes on.
    banco().Exec("insert into pdv2 (numero,forma,valor_contado) values (7,'PIX',99)");
    {
        DialogResponderScope f6;
        // The shift is closed before the form opens, yet the only dialog seen later is the one
        // from btokClick: opening and counting raise no notice, and the state is judged at the
        // close.
        EXPECT_TRUE(EncerrarTurno(7));
    }
    DialogResponderScope dialogs;
    Tfrmcontagem form;
    form.FormActivate();
    form.edtpgto->setText("10");
    form.btforma[0]->click();
    EXPECT_FALSE(form.btokClick());
    EXPECT_EQ(texts(dialogs), QStringList{"Este turno já foi encerrado !"});
    EXPECT_EQ(pdv2(), QStringList{"PIX 99 -99,00"});
    EXPECT_FALSE(programExitRequested());
}

TEST_P(CashCount, ADatabaseFailureLeavesTheShiftOpen)
{
    // With the table out of the way, storing the count must fail. SchemaChanged() follows each
    // rename, because the tables known to the connection have changed.
    banco().Exec("alter table pdv2 rename to pdv2_fora");
    banco().SchemaChanged();
    DialogResponderScope dialogs;
    Tfrmcontagem form;
    form.FormActivate();
    form.edtpgto->setText("10");
    form.btforma[0]->click();
    EXPECT_FALSE(form.btokClick());
    EXPECT_EQ(dialogs.seen().size(), 1u);
    // A failed store must leave the shift open, with no exit requested and the counted row still
    // on screen, so the operator can try again without retyping.
    EXPECT_FALSE(fechado());
    EXPECT_FALSE(programExitRequested());
    EXPECT_EQ(naTela(form), QStringList{"DINHEIRO 10,00"});
    banco().Exec("alter table pdv2_fora rename to pdv2");
    banco().SchemaChanged();
}

TEST_P(CashCount, TheSalesScreenOpensTheCountAndTheExpense)
{
    // The services are a local object registered by pointer, so they must be unregistered before
    // this function returns.
    ServicosCaixa servicos;
    InstalarServicosDoCaixa(&servicos);
    QStringList abertos;
    // The responder only notes each dialog's name and touches no field, so nothing is counted and
    // no expense is saved.
    DialogResponderScope dialogs([&abertos](DialogRequest& r) { abertos << r.name; });
    cashServices().ShowCashCount();
    EXPECT_FALSE(cashServices().ShowExpense(10, "DINHEIRO")); // left without saving
    InstalarServicosDoCaixa(nullptr);
    EXPECT_EQ(abertos, (QStringList{"Tfrmcontagem", "Tfrmdespesa"}));
    EXPECT_FALSE(fechado());
}

// With QV_SCREENSHOTS=<folder> under xvfb-run: the count with three amounts
// and the expense dialog filled in.
TEST_P(CashCount, Screenshots)
{
    // Limited to one engine, since both runs would write the same two file names.
    if (qEnvironmentVariable("QV_SCREENSHOTS").isEmpty() || GetParam() != SqlEngine::SQLite)
        GTEST_SKIP() << "QV_SCREENSHOTS not set";
    {
        Tfrmcontagem form;
        form.FormActivate();
        // Each pair is an amount and the index of the button that takes it. The 12,34 set
        // afterwards stays in the field as an amount not yet counted.
        for (const auto& [valor, botao] : {std::pair{"145,00", 0}, std::pair{"150,00", 3}, std::pair{"64,50", 2}}) {
            form.edtpgto->setText(valor);
            form.btforma[static_cast<size_t>(botao)]->click();
        }
        form.edtpgto->setText("12,34");
        qvtest::Fotografar(form, "contagem.png");
    }
    {
        Tfrmdespesa form;
        form.novo_lancamento = true;
        form.edtvalor->setText("12,50");
        form.edtforma->setText("DINHEIRO");
        form.edtdata->setText("02/06/2026");
        form.edthora->setText("09:30:00");
        form.edtdescricao->setText("CAFE D AGUA");
        form.edtdocumento->setText("NF 77");
        form.edtgrupo->setText("COPA");
        qvtest::Fotografar(form, "despesa.png");
    }
}

QV_INSTANTIATE_BOTH_ENGINES(CashCount);

} // namespace
