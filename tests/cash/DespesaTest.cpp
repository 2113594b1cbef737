// Drawer expenses: the row and its cash line in one transaction, the edit of
// the three texts, the group picker and the two receipts, on both engines.
#include "cash/ui/udespesa.h"
#include "cash/ui/uqrdespesa.h"
#include "core/DataSet.h"
#include "core/NumberText.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/PrintJob.h"
#include "pos/ServicosImpressao.h"
#include "products/ugruposdesp.h"
#include "tests/pos/CashScreensFixture.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/PdfTools.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using qvtest::texts;

// Saving an expense writes a row to despesas and, for a new one, a line to pdv1 for the open shift
// 7. The helpers turn both tables into short texts, so a test can compare whole rows, and
// preenche() plays the operator inside the modal dialog that LancarDespesaDoCaixa and
// EditarDespesa open.
class Expenses : public qvtest::CashScreensEngines {
protected:
    // The expense rows, "descricao|documento|grupo|valor|forma|turno|operador".
    QStringList despesas()
    {
        QStringList linhas;
        for (const Row& r : banco()
                                .Select("select descricao,documento,grupo,valor,forma_pagamento,turno_numero,"
                                        "codigo_operador from despesas order by numero")
                                .rows) {
            QStringList campos;
            // Column 3 is the amount. It goes through ValorParaSQL so that 12.50 reads "12.5"
            // whatever text the engine would give it. A null column, such as a missing payment
            // form, comes out as an empty field.
            for (int i = 0; i < 7; ++i)
                campos << (i == 3 ? ValorParaSQL(r.value(i).toDouble()) : r.value(i).toString());
            linhas << campos.join(u'|');
        }
        return linhas;
    }
    // The cash lines of shift 7, "tipo forma entrada saida cupom".
    QStringList linhasCaixa()
    {
        QStringList linhas;
        for (const Row& r :
             banco()
                 .Select("select tipo_lancamento,forma_pagamernto,valor_entrada,valor_saida,cupom_numero "
                         "from pdv1 where numero=7 order by qv_id")
                 .rows)
            linhas << QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(r.value(0).toInt())
                          .arg(r.value(1).toString(), ValorParaSQL(r.value(2).toDouble()),
                               ValorParaSQL(r.value(3).toDouble()))
                          .arg(r.value(4).toInt());
        return linhas;
    }
    // Fills the dialog as the operator would and saves; "no" to the receipt.
    static DialogResponder preenche(const char* descricao, const char* documento, const char* grupo)
    {
        // The texts are captured as pointers, so callers must pass strings that outlive the
        // responder; literals do. Dialogs other than the expense form, such as the receipt
        // question, are left to the default answer.
        return [=](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmdespesa*>(r.dialog.data())) {
                f->edtdescricao->clear();
                // Typed key by key (accented letters too), as the keyboard does.
                for (const QChar c : QString::fromUtf8(descricao)) {
                    // The character travels as the event's text, with no key code, which lets
                    // accented letters pass through the field's own key handling. setText would
                    // skip that handling.
                    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                    QCoreApplication::sendEvent(f->edtdescricao, &tecla);
                }
                f->edtdocumento->setText(QString::fromUtf8(documento));
                f->edtgrupo->setText(QString::fromUtf8(grupo));
                // Enter on the last field is what saves; the save button is not clicked here.
                QTest::keyClick(f->edtgrupo, Qt::Key_Return);
            }
        };
    }
    const QDateTime quando_{QDate(2026, 6, 2), QTime(9, 30, 0)};
};

TEST_P(Expenses, ANewExpenseAndItsCashLineShareOneMovement)
{
    // The new expense takes its date and time from this clock, as checked against quando_ below.
    ClockOverride clock(quando_);
    DialogResponderScope dialogs(preenche("café d'água", "NF 77", "COPA"));
    EXPECT_TRUE(LancarDespesaDoCaixa(12.5, "DINHEIRO"));
    // The stored description is in capitals, its accents dropped and the apostrophe turned into a
    // space, whereas the log line checked further down keeps "CAFÉ D'ÁGUA". The last two fields
    // are the shift and the operator of the session.
    EXPECT_EQ(despesas(), QStringList{"CAFE D AGUA|NF 77|COPA|12.5|DINHEIRO|7|4"});
    // Nothing comes in and 12.5 goes out, with coupon 0, as the line belongs to no sale.
    EXPECT_EQ(linhasCaixa(), QStringList{"5 DINHEIRO 0 12.5 0"});
    const QVariant movimento = banco().SelectValue("select movimento from sistema");
    // Both rows carry the number that sistema holds after the save, which is what ties an expense
    // to its cash line. The values are compared as doubles, so differing column types do not
    // matter.
    EXPECT_EQ(banco().SelectValue("select movimento from despesas").toDouble(), movimento.toDouble());
    EXPECT_EQ(banco().SelectValue("select movimento from pdv1").toDouble(), movimento.toDouble());
    const RowSet quando = banco().Select("select data,hora from despesas");
    EXPECT_EQ(quando.rows[0].value(0).toDate(), quando_.date());
    EXPECT_EQ(quando.rows[0].value(1).toTime(), quando_.time());
    EXPECT_TRUE(logText().contains(QString::fromUtf8("DESPESA - DINHEIRO R$ 12,50 CAFÉ D'ÁGUA DOC NF 77 GRUPO COPA:")))
        << logText().toStdString();
    EXPECT_TRUE(terminal().operacao_realizada);
    // After saving, the shared dataset stands on the new row.
    EXPECT_EQ(tbldespesas().FieldByName("descricao").AsString(), "CAFE D AGUA");
    QStringList vistos;
    for (const auto& s : dialogs.seen())
        vistos << (s.name == "Tfrmdespesa" ? s.name : s.texts.value(0));
    // The order counts: the receipt is offered only once the expense dialog has done its work.
    EXPECT_EQ(vistos, (QStringList{"Tfrmdespesa", "Imprimir comprovante de despesa ?!"}));
}

TEST_P(Expenses, AFailedCashLineLeavesNeitherRow)
{
    // The movement counter is read first because a failed save has to give back the number it
    // took.
    const QVariant movimento = banco().SelectValue("select movimento from sistema");
    // Without pdv1 the second of the two writes fails, after the expense row may already have gone
    // in. Only a shared transaction can then leave both tables empty.
    banco().Exec("alter table pdv1 rename to pdv1_fora");
    banco().SchemaChanged();
    bool aberto = false;
    DialogResponderScope dialogs([&aberto](DialogRequest& r) {
        if (auto* f = qobject_cast<Tfrmdespesa*>(r.dialog.data())) {
            f->edtdescricao->setText("GAS");
            f->btsalva->click();
            // Read right after the click, while the responder is still running: the dialog must
            // stay open after the failure, so the typed texts are not lost.
            aberto = f->isVisible();
        }
    });
    EXPECT_FALSE(LancarDespesaDoCaixa(30, "DINHEIRO"));
    // Renamed back before the checks, since linhasCaixa() reads this very table.
    banco().Exec("alter table pdv1_fora rename to pdv1");
    banco().SchemaChanged();
    EXPECT_TRUE(aberto);
    EXPECT_EQ(dialogs.seen().size(), 2u); // the dialog and the engine's message
    EXPECT_TRUE(despesas().isEmpty());
    EXPECT_TRUE(linhasCaixa().isEmpty());
    // An unchanged counter shows that the number is taken inside the same transaction as the rows.
    EXPECT_EQ(banco().SelectValue("select movimento from sistema"), movimento);
    EXPECT_FALSE(terminal().operacao_realizada);
}

TEST_P(Expenses, SavingDoesNothingWithoutAmountOrFormOrWhileASaveRuns)
{
    // A missing amount or form is passed over without a word, whereas a second save during a
    // running one gets a notice.
    const struct Case {
        const char* name;
        const char* valor;
        const char* forma;
        bool ocupado; // a save is running
        QStringList avisos;
    } cases[] = {
        {"no amount", "0,00", "DINHEIRO", false, {}},
        {"no form", "10,00", "", false, {}},
        {"a save running", "10,00", "DINHEIRO", true, {"Tenha paciência, o sistema está processando sua requisição !"}},
    };
    for (const Case& c : cases) {
        DialogResponderScope dialogs;
        Tfrmdespesa form;
        form.novo_lancamento = true;
        form.edtvalor->setText(c.valor);
        form.edtforma->setText(c.forma);
        form.edtdata->setText("02/06/2026");
        form.edthora->setText("09:30:00");
        // The disabled button is itself the mark of a save in progress, so the case is set up by
        // disabling it.
        form.btsalva->setEnabled(!c.ocupado);
        // The handler is called directly, because click() on a disabled button does nothing and
        // would never reach the check.
        EXPECT_FALSE(form.btsalvaClick()) << c.name;
        EXPECT_EQ(texts(dialogs), c.avisos) << c.name;
        // A refused save must leave the button as it found it: enabling it in the busy case would
        // let another save in while the first still runs.
        EXPECT_EQ(form.btsalva->isEnabled(), !c.ocupado) << c.name;
    }
    EXPECT_TRUE(despesas().isEmpty());
    EXPECT_TRUE(linhasCaixa().isEmpty());
}

TEST_P(Expenses, AnEditChangesTheThreeTextsOnly)
{
    // Shift 6 and operator 2 differ from the 7 and 4 of the running session, so an edit that
    // rewrote those columns would show up in the rows compared below.
    banco().Exec("insert into despesas (data,hora,documento,descricao,valor,turno_numero,grupo,movimento,"
                 "forma_pagamento,codigo_operador) values ('2026-06-01','10:00:00','1','AGUA',5,6,'COPA',41,"
                 "'PIX',2)");
    banco().Exec("insert into despesas (data,hora,documento,descricao,valor,turno_numero,grupo,movimento,"
                 "forma_pagamento,codigo_operador) values ('2026-06-01','11:00:00','2','LUZ',80,6,'CONTAS',42,null,2)");
    DataSet& t = tbldespesas();
    t.Open();
    // The edit takes the current row of the shared dataset, so the row has to be located first.
    ASSERT_TRUE(t.Locate("movimento", 41));
    {
        DialogResponderScope dialogs(preenche("água mineral", "NF 9", "cozinha"));
        EXPECT_TRUE(EditarDespesa());
    }
    // A row without a form is never saved.
    ASSERT_TRUE(t.Locate("movimento", 42));
    {
        DialogResponderScope dialogs(preenche("OUTRA", "3", "X"));
        EXPECT_FALSE(EditarDespesa());
    }
    // The group was given as "cozinha" and is stored in capitals. The amount, form, shift and
    // operator of the first row are unchanged, and the second row keeps all its old texts.
    EXPECT_EQ(despesas(), (QStringList{"AGUA MINERAL|NF 9|COZINHA|5|PIX|6|2", "LUZ|2|CONTAS|80||6|2"}));
    EXPECT_EQ(t.FieldByName("movimento").AsInteger(), 42);
    // An edit moves no money, so it must not add a cash line.
    EXPECT_TRUE(linhasCaixa().isEmpty());
}

TEST_P(Expenses, TheGroupPickerListsTheGroupsInUse)
{
    // The empty group here and the null one below must both be missing from the list. COPA appears
    // three times and has to come out as one row with a count of 3.
    for (const char* g : {"COPA", "LIMPEZA", "COPA", "", "COPA"})
        banco().Exec("insert into despesas (descricao,valor,grupo) values ('X',1,?)", {QString::fromLatin1(g)});
    banco().Exec("insert into despesas (descricao,valor) values ('SEM GRUPO',1)");
    banco().Exec("insert into perdas (codigo,grupo) values (1,'QUEBRA')");
    const auto lista = [](int tipo, QString& titulo) {
        Tfrmgruposdesp form;
        // Set before FormActivate, which picks the source from it: 0 lists the groups of despesas,
        // 1 those of perdas, each under its own title.
        form.tipo = tipo;
        form.FormActivate();
        titulo = form.lbtitulo->text();
        QStringList linhas;
        // The list is a shared dataset, not one owned by the form, and it is read while the form
        // that filled it still exists.
        DataSet& q = qrgruposdesp();
        for (int r = 0; r < q.RecordCount(); ++r)
            linhas << q.DisplayTextAt(r, 0) + u' ' + q.DisplayTextAt(r, 1);
        return linhas;
    };
    QString titulo;
    EXPECT_EQ(lista(0, titulo), (QStringList{"COPA 3,00", "LIMPEZA 1,00"}));
    EXPECT_EQ(titulo, "Grupo de Despesas");
    EXPECT_EQ(lista(1, titulo), QStringList{"QUEBRA 1,00"});
    EXPECT_EQ(titulo, "Tipo de Saída de Estoque");

    // F2 in the dialog: a chosen group replaces the typed one; a cancel
    // keeps it.
    for (const bool escolhe : {true, false}) {
        DialogResponderScope dialogs([escolhe](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmgruposdesp*>(r.dialog.data())) {
                f->dbgrid->setFocus();
                // One step down goes from COPA to LIMPEZA, so the accepted case proves that the
                // current row is returned and not simply the first.
                QTest::keyClick(f->dbgrid, Qt::Key_Down);
                QTest::keyClick(f->dbgrid, escolhe ? Qt::Key_Return : Qt::Key_Escape);
            }
        });
        Tfrmdespesa form;
        form.edtgrupo->setText("TYPED");
        QTest::keyClick(form.edtgrupo, Qt::Key_F2);
        EXPECT_EQ(form.edtgrupo->text(), escolhe ? "LIMPEZA" : "TYPED");
    }
}

TEST_P(Expenses, RollReceipt)
{
    ClockOverride clock(quando_);
    std::vector<QStringList> impressos;
    std::vector<int> modelos;
    // These printing hooks capture locals by reference, so they are reset as soon as the call
    // returns, before those locals go out of scope.
    servicosImpressao().ImprimirTextoComCabecalho = [&](const QStringList& l, bool cabecalho) {
        EXPECT_TRUE(cabecalho);
        impressos.push_back(l);
    };
    servicosImpressao().ConfigurarImpressoraTexto = [&](int modelo) { modelos.push_back(modelo); };
    // The width is fixed at 40 columns, so the golden text does not depend on a configured
    // printer.
    servicosImpressao().LarguraImpressora = [](const QString&, const QString&) { return 40; };
    DialogResponderScope dialogs([](DialogRequest& r) {
        if (auto* f = qobject_cast<Tfrmdespesa*>(r.dialog.data())) {
            f->edtdescricao->setText("CAFE");
            f->edtdocumento->setText("NF 77"); // not on the roll
            f->edtgrupo->setText("COPA");
            f->btsalva->click();
        } else if (r.dialog) {
            // Any other dialog, here the receipt question, gets a yes, which is what leads to
            // printing.
            answering(true)(r);
        }
    });
    EXPECT_TRUE(LancarDespesaDoCaixa(12.5, "DINHEIRO"));
    servicosImpressao().ImprimirTextoComCabecalho = nullptr;
    servicosImpressao().ConfigurarImpressoraTexto = nullptr;
    servicosImpressao().LarguraImpressora = nullptr;
    // Stops the test if nothing was printed, since impressos[0] is read below.
    ASSERT_EQ(impressos.size(), 1u);
    EXPECT_EQ(modelos, std::vector<int>{99});
    qvtest::ExpectGolden("tests/cash/golden/despesa_bobina.txt", impressos[0].join("\n").toStdString() + "\n");
    // Empty description and group leave their lines out.
    EXPECT_EQ(Tfrmdespesa::LinhasComprovante("02/06/2026", "09:30:00", "PIX", "1,00", "", "", 40).size(), 9);
}

TEST_P(Expenses, PageReceiptDatedWhenPrinted)
{
    QV_REQUIRE_PDF_TOOLS();
    setPath("NFCE_danfce_modelo", 1);
    // With the preview on, the page goes to the installed callback, which writes it to a PDF in
    // the test's own folder, where its text can be read.
    setPath("nfce_preview", true);
    const QString pdf = QString::fromStdString(databases().folder().str()) + "/despesa.pdf";
    qvreport::installPreview(
        [&pdf](const qvreport::PageDocument& doc, const qvreport::PrintOptions&) { qvreport::writePdf(doc, pdf); });
    // A day later than the date typed into the dialog, so the two moments cannot be confused in
    // the printed text.
    ClockOverride clock(QDateTime(QDate(2026, 6, 3), QTime(18, 45, 10)));
    DialogResponderScope dialogs([](DialogRequest& r) {
        if (auto* f = qobject_cast<Tfrmdespesa*>(r.dialog.data())) {
            f->edtdata->setText("02/06/2026"); // the expense's moment
            f->edthora->setText("09:30:00");
            f->edtdescricao->setText("CAFE");
            f->edtdocumento->setText("NF 77");
            f->edtgrupo->setText("COPA");
            f->btsalva->click();
        } else if (r.dialog) {
            answering(true)(r);
        }
    });
    EXPECT_TRUE(LancarDespesaDoCaixa(12.5, "PIX"));
    // The callback refers to the local path, so it is withdrawn before the test ends.
    qvreport::installPreview(nullptr);
    const QString texto = qvtest::pdfText(pdf);
    for (const char* esperado : {"Descrição do lançamento :", "CAFE", "Documento Nr.:", "NF 77", "Grupo de Despesas :",
                                 "COPA", "Data.:", "03/06/2026 18:45:10", "Forma / Moeda :", "PIX", "Valor R$", "12,50",
                                 "Emitido em : 03/06/2026", "Página.: 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // The typed 09:30:00 must not appear anywhere on the page: its date and time are those of the
    // printing, 03/06/2026 18:45:10.
    EXPECT_FALSE(texto.contains("09:30:00"));
}

QV_INSTANTIATE_BOTH_ENGINES(Expenses);

} // namespace
