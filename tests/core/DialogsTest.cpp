/*
 * Exercises the small modal forms, the system file dialogs, the waiting notice and the program's
 * exit request. Modal forms are worked from a DialogResponderScope callback while the call that
 * opened them is still running; simpler ones are shown directly and sent keys or clicks. Forms
 * pass results out through public members or callbacks such as gravar, which the tests read after
 * closing. The exit request is shared by the whole process, so tests that may raise it clear it
 * before or after themselves. Tests that touch files point ProgramFolder at a temporary folder
 * first.
 */
#include "core/ui/FileDialogs.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/OkCancelButtons.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "core/RtfText.h"
#include "core/ui/uajuda.h"
#include "core/ui/uaviso.h"
#include "core/ui/ubd.h"
#include "core/ui/ubuscapasta.h"
#include "core/ui/uselecionabd.h"
#include "tests/support/TestProgramFolder.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Values in field order: data path, local flag, server, database, user, password. The flag starts
// as true so that a later toggle shows up as false.
LocalizacaoBanco sample() { return {"C:\\Quorvel\\Dados", true, "servidor.loja.local", "nfce", "caixa", "s3nh@"}; }

} // namespace

// Follows one full edit: load through carregar, change the path, database name and local flag,
// then save through gravar. Saving also requests the program's exit, just as leaving without
// saving does.
TEST(Tfrmbd, ShowsThePathRowMaskedAndSavesTheAnswer)
{
    // A request left over from an earlier test would make the final check pass without proof.
    clearProgramExitRequest();
    std::optional<LocalizacaoBanco> saved;
    DialogResponderScope scope([&](DialogRequest& r) {
        // The folder picker is opened by the click on btbuscabanco further down, so this branch
        // runs nested inside the form's own callback.
        if (r.name == "SelecionaPasta") {
            r.answer = QStringLiteral("/srv/loja/dados");
            return;
        }
        auto* form = qobject_cast<Tfrmbd*>(r.dialog);
        EXPECT_EQ(form->edtdados->text(), "C:\\Quorvel\\Dados");
        EXPECT_TRUE(form->cblocal->isChecked());
        EXPECT_EQ(form->edtipserver->text(), "servidor.loja.local");
        EXPECT_EQ(form->edtpwserver->echoMode(), QLineEdit::Password);
        // These limits cut off longer input in the edits: 10 characters for the password, 15 for
        // the user.
        EXPECT_EQ(form->edtpwserver->maxLength(), 10);
        EXPECT_EQ(form->edtusuarioserver->maxLength(), 15);

        QTest::mouseClick(form->btbuscabanco, Qt::LeftButton);
        EXPECT_EQ(form->edtdados->text(), "/srv/loja/dados");
        form->edtbancoserver->setFocus();
        // The keys are added to the loaded "nfce". With the quote dropped, x and y give "nfcexy".
        QTest::keyClicks(form->edtbancoserver, "x\"y");
        // F3 flips the local box, which was checked on loading, so the saved flag must be false.
        QTest::keyClick(form, Qt::Key_F3);
        QTest::mouseClick(form->btsalvabd, Qt::LeftButton);
    });
    Tfrmbd form;
    form.carregar = sample;
    form.gravar = [&](const LocalizacaoBanco& l) { saved = l; };
    ModalDialogs::exec(form, {});
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->dados, "/srv/loja/dados");
    EXPECT_EQ(saved->banco, "nfcexy"); // the double quote is never typed
    EXPECT_FALSE(saved->local);
    EXPECT_EQ(saved->pw, "s3nh@");
    EXPECT_TRUE(programExitRequested());
}

// Escape, the cancel button and the close box must behave alike: the form closes, gravar isn't
// called, and the exit is requested.
TEST(Tfrmbd, EveryWayOutEndsTheProgramWithoutSaving)
{
    struct Case {
        const char* name;
        std::function<void(Tfrmbd*)> leave;
    };
    const Case cases[] = {
        {"ESC in an edit", [](Tfrmbd* f) { QTest::keyClick(f->edtipserver, Qt::Key_Escape); }},
        {"ESC - Cancelar", [](Tfrmbd* f) { QTest::mouseClick(f->btvolta, Qt::LeftButton); }},
        {"the window's close box", [](Tfrmbd* f) { f->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearProgramExitRequest();
        bool saved = false;
        bool closed = false;
        DialogResponderScope scope([&](DialogRequest& r) {
            c.leave(qobject_cast<Tfrmbd*>(r.dialog));
            // Read right after the action, while the modal call is still open, so it shows that
            // the action itself closed the form.
            closed = !r.dialog->isVisible();
        });
        Tfrmbd form;
        form.carregar = sample;
        form.gravar = [&](const LocalizacaoBanco&) { saved = true; };
        ModalDialogs::exec(form, {});
        EXPECT_TRUE(closed);
        EXPECT_FALSE(saved);
        EXPECT_TRUE(programExitRequested());
    }
    clearProgramExitRequest();
}

// Return and Down go to the next field, Up goes back. The closing Escape requests the program's
// exit as a side effect, which is why the request is cleared at the end.
TEST(Tfrmbd, EnterAndArrowsMoveBetweenFields)
{
    DialogResponderScope scope([&](DialogRequest& r) {
        auto* f = qobject_cast<Tfrmbd*>(r.dialog);
        // Without an active window, hasFocus would be false for the edits whatever the keys did.
        QApplication::setActiveWindow(f);
        EXPECT_TRUE(f->edtdados->hasFocus());
        f->edtipserver->setFocus();
        QTest::keyClick(f->edtipserver, Qt::Key_Return);
        EXPECT_TRUE(f->edtbancoserver->hasFocus());
        QTest::keyClick(f->edtbancoserver, Qt::Key_Down);
        EXPECT_TRUE(f->edtusuarioserver->hasFocus());
        QTest::keyClick(f->edtusuarioserver, Qt::Key_Up);
        EXPECT_TRUE(f->edtbancoserver->hasFocus());
        QTest::keyClick(f->edtbancoserver, Qt::Key_Escape);
    });
    Tfrmbd form;
    form.carregar = sample;
    ModalDialogs::exec(form, {});
    clearProgramExitRequest();
}

TEST(SmallDialogs, KeyButtonRowNamesItsButtonsAndPlacesTheStretch)
{
    struct Case {
        KeyRowStyle style;
        QStringList order; // a button's objectName, or "|" for the stretch
    };
    // Without stretchAt the stretch comes first and pushes the buttons to the right. Otherwise it
    // is the position in the row: 1 puts it between the two buttons, 2 after them.
    const Case cases[] = {
        {{}, {"|", "btok", "btcancela"}},
        {{.inFocusChain = false, .minimumHeight = 40}, {"|", "btok", "btcancela"}},
        {{.stretchAt = 1}, {"btok", "|", "btcancela"}},
        {{.stretchAt = 2}, {"btok", "btcancela", "|"}},
    };
    for (const Case& c : cases) {
        QDialog form;
        QPushButton* ok = nullptr;
        QPushButton* cancel = nullptr;
        // keyButtonRow fills ok and cancel through the list it receives. The row isn't installed
        // on the form here, so the test owns and frees it, while the buttons belong to the form.
        std::unique_ptr<QHBoxLayout> row(keyButtonRow(
            form, {{ok, "btok", QStringLiteral("ENTER - Ok")}, {cancel, "btcancela", QStringLiteral("ESC - Cancelar")}},
            c.style));
        ASSERT_TRUE(ok && cancel);
        EXPECT_EQ(ok->text(), "ENTER - Ok");
        EXPECT_EQ(cancel->text(), "ESC - Cancelar");
        QStringList order;
        // A stretch is a layout item without a widget, which is how it is told from a button.
        for (int i = 0; i < row->count(); ++i)
            order << (row->itemAt(i)->widget() ? row->itemAt(i)->widget()->objectName() : QStringLiteral("|"));
        EXPECT_EQ(order, c.order);
        for (QPushButton* b : {ok, cancel}) {
            EXPECT_EQ(b->parent(), &form);
            EXPECT_FALSE(b->autoDefault()) << "ENTER belongs to the dialog's keys";
            // A button takes focus exactly when the style keeps it in the focus chain.
            EXPECT_EQ(b->focusPolicy() == Qt::NoFocus, !c.style.inFocusChain);
            EXPECT_EQ(b->minimumHeight(), c.style.minimumHeight);
        }
    }
}

// The form stays open until a line is chosen. It is then shown again after a successful choice, to
// prove that cancelling wipes the earlier "SERVIDOR" instead of returning it.
TEST(SmallDialogs, ServerPickerNeedsAChosenLine)
{
    Tfrmselecionabd form;
    form.lista->addItems({"CAIXA01", "SERVIDOR"});
    form.show();
    form.btokClick(); // nothing chosen: stays open, no answer
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.servidor, "");
    form.lista->setCurrentRow(1);
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.servidor, "SERVIDOR");

    form.show();
    QTest::mouseClick(form.btcancelar, Qt::LeftButton);
    EXPECT_EQ(form.servidor, "");
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

// Three forms in turn share one ajuda.rtf in the temporary folder. The first starts empty as no
// file exists, and each later one must load what the one before saved on closing, whether by
// Escape or by the close box.
TEST(SmallDialogs, HelpTextIsKeptByItsReaders)
{
    qvtest::TestProgramFolder folder;
    ProgramFolder::set(QString::fromStdString(folder.str()));
    {
        Tfrmajuda form;
        form.show();
        EXPECT_EQ(form.obs->toPlainText(), "");
        // The braces and the accented letter have a special form in rich text, so they test the
        // escaping on the way out and back.
        form.obs->setPlainText("F1 - Ajuda\nF5 - Finaliza a venda {rápido}");
        QTest::keyClick(form.obs, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    }
    ASSERT_TRUE(fs::exists(folder / "ajuda.rtf"));
    // The file has to be real rich text, not the plain text under that name; these five characters
    // open such a file.
    EXPECT_EQ(qvtest::readFile(folder / "ajuda.rtf").substr(0, 5), "{\\rtf");
    {
        Tfrmajuda form;
        form.show();
        EXPECT_EQ(form.obs->toPlainText(), "F1 - Ajuda\nF5 - Finaliza a venda {rápido}");
        form.obs->appendPlainText("F3 - Pesquisa");
        form.close(); // the close box keeps the text too
    }
    Tfrmajuda again;
    again.show();
    EXPECT_TRUE(again.obs->toPlainText().endsWith("F3 - Pesquisa"));
}

TEST(SmallDialogs, RichTextOfTheOldProgramReadsAsItsWords)
{
    struct Case {
        const char* name;
        QByteArray rtf;
        QString text;
    };
    const Case cases[] = {
        {"editor file with tables and escapes",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
         "{\\*\\generator Riched20 10.0;}\\viewkind4\\uc1 \\pard\\f0\\fs20 Pre\\'e7o \\b F5\\b0\\par\r\n"
         "Fim\\tab x\\par\r\n}\r\n",
         "Preço F5\nFim\tx"},
        {"unicode escape with its stand-in", "{\\rtf1\\uc1 Euro \\u8364? ok}", "Euro € ok"},
        {"escaped braces", "{\\rtf1 a\\{b\\}c\\\\d}", "a{b}c\\d"},
        {"not rich text: plain Windows-1252", "linha \xe7", "linha ç"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RtfText::toPlain(c.rtf), c.text);
    }
    // Holds accents, the euro sign, braces, a backslash, a line break and a tab, so both
    // directions must agree on how each is escaped.
    const QString round = "Açúcar € {x}\\y\n\tz";
    EXPECT_EQ(RtfText::toPlain(RtfText::fromPlain(round)), round);
}

// pasta_selecionada carries the starting folder in and the answer out. Escape must empty it, or
// the caller would take the starting folder for a choice.
TEST(SmallDialogs, FolderPickerGivesTheFolderOrNothing)
{
    qvtest::TestProgramFolder folder;
    fs::create_directories(folder / "xml/nfce");
    const QString target = QString::fromStdString((folder / "xml/nfce").string());
    Tfrmbuscapasta form;
    form.pasta_selecionada = target;
    form.show();
    form.btokClick();
    EXPECT_EQ(form.pasta_selecionada, target);
    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.pasta_selecionada, "");
}

TEST(SmallDialogs, SystemFileDialogsAreScriptedAndCancelAsEmpty)
{
    DialogResponderScope scope([](DialogRequest& r) {
        if (r.name == "AbreArquivos")
            r.answer = QStringList{"/a/1.xml", "/a/2.xml"};
        else if (r.name == "SalvaArquivo" && r.texts.value(0) == "produtos.csv")
            r.answer = QString(); // cancelled
        else if (r.name == "AbreImagem")
            r.answer = r.texts.value(1);
        // everything else: cancelled
    });
    QStringList files{"stays"};
    EXPECT_EQ(AbreArquivo(), "");
    EXPECT_EQ(SalvaArquivo("produtos.csv", "CSV|*.csv"), "");
    // Left unanswered, the folder picker returns the folder it was given, where the file dialogs
    // return an empty text.
    EXPECT_EQ(SelecionaPasta("/srv/dados"), "/srv/dados");
    // The return value is the first file; the whole choice goes into the list, replacing what it
    // held.
    EXPECT_EQ(AbreArquivos(files), "/a/1.xml");
    EXPECT_EQ(files, (QStringList{"/a/1.xml", "/a/2.xml"}));
    EXPECT_EQ(AbreImagem("", ""), "Bitmaps (*.bmp)|*.bmp|JPEG(*.jpg)|*.jpg");
    EXPECT_EQ(scope.names(),
              (QStringList{"AbreArquivo", "SalvaArquivo", "SelecionaPasta", "AbreArquivos", "AbreImagem"}));

    // Label and pattern pairs separated by bars become Qt entries joined by ";;". A pattern
    // already in the label isn't repeated, and several patterns are separated by blanks instead of
    // semicolons.
    EXPECT_EQ(FileDialogs::qtFilter("Bitmaps (*.bmp)|*.bmp|JPEG(*.jpg)|*.jpg"), "Bitmaps (*.bmp);;JPEG (*.jpg)");
    EXPECT_EQ(FileDialogs::qtFilter("Planilhas|*.xls;*.xlsx"), "Planilhas (*.xls *.xlsx)");
}

TEST(WaitNotice, PlainNoticeShowsAndReleasesItself)
{
    // The notice deletes itself after closing, so it is created on the heap, and the QPointer
    // turns null once it is gone.
    QPointer<Tfrmaviso> aviso = new Tfrmaviso;
    aviso->Aviso->setText("Ajustando tabelas locais !");
    aviso->avisar->setText("Aguarde");
    EXPECT_EQ(aviso->avisar1->text(), "* * *");
    EXPECT_EQ(aviso->windowTitle(), "A  T  E  N  Ç  Ã  O");
    aviso->mostrar();
    EXPECT_TRUE(aviso->isVisible());
    EXPECT_EQ(Tfrmaviso::instancia(), aviso.data());
    // A plain notice has no work to start, so its timer stays off.
    EXPECT_FALSE(aviso->Timer->isActive());
    aviso->close();
    // The deletion is deferred to an event loop, and none runs here, so the pending event is
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(aviso.isNull());
    EXPECT_EQ(Tfrmaviso::instancia(), nullptr);
}

// With tipo_execucao 2 the notice calls executarScriptBD while exec is running, provided
// script_bd.txt exists. Without the file the callback isn't called, and exec must still return by
// itself.
TEST(WaitNotice, ScriptRunKindRunsTheScriptFromItsTimer)
{
    qvtest::TestProgramFolder folder;
    ProgramFolder::set(QString::fromStdString(folder.str()));
    for (bool present : {true, false}) {
        SCOPED_TRACE(present ? "script present" : "no script");
        if (present)
            qvtest::writeFile(folder / "script_bd.txt", "select 1;");
        else
            fs::remove(folder / "script_bd.txt");
        QStringList seen;
        auto* aviso = new Tfrmaviso;
        aviso->tipo_execucao = 2;
        aviso->executarScriptBD = [&] {
            // Reads the labels from inside the callback, since they matter while the script is
            // running; the notice may be gone after exec.
            seen << Tfrmaviso::instancia()->Aviso->text() << Tfrmaviso::instancia()->avisar1->text();
        };
        // Tied to the notice, so the timer is dropped if the notice is destroyed first.
        QTimer::singleShot(5000, aviso, &QDialog::reject); // never hang the run
        aviso->exec();
        if (present)
            EXPECT_EQ(seen, (QStringList{"Executando o SCRIPT do BD...", "AGUARDE..."}));
        else
            EXPECT_TRUE(seen.isEmpty());
    }
}

// An exit asked for before the program's loop runs ends no loop: the next
// one (a dialog shown afterwards) runs until it is ended itself. Once the
// program's loop runs, the request ends it.
TEST(ProgramExit, EndsOnlyTheProgramLoop)
{
    clearProgramExitRequest();
    requestProgramExit();
    EXPECT_TRUE(programExitRequested());
    {
        QEventLoop later;
        QTimer::singleShot(20, &later, [&] { later.exit(7); });
        // The 7 comes from the loop's own timer, so the earlier request neither ended this loop
        // nor set its result.
        EXPECT_EQ(later.exec(), 7);
    }

    clearProgramExitRequest();
    {
        QObject timers; // its timers go with it
        // A zero delay fires once the program's loop is running, which is the moment a request is
        // able to end it.
        QTimer::singleShot(0, &timers, [] { requestProgramExit(); });
        QTimer::singleShot(5000, &timers, [] { QCoreApplication::exit(7); }); // never hang the run
        // An exit by request returns 0. The fallback timer exits with 7, so a request that fails
        // to end the loop shows as a failed test and not as a hang.
        EXPECT_EQ(runProgramLoop(), 0);
    }
    EXPECT_TRUE(programExitRequested());
    clearProgramExitRequest();

    // Ending the program's loop must not affect loops started later: this one again runs until its
    // own timer gives 7.
    QEventLoop after;
    QTimer::singleShot(20, &after, [&] { after.exit(7); });
    EXPECT_EQ(after.exec(), 7);
}
