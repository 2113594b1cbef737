// The product editor on the shop fixture, both engines.
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/DatabaseError.h"
#include "core/LookupTables.h"
#include "core/ProductLookups.h"
#include "core/ProgramFolder.h"
#include "core/Windows1252.h"
#include "products/ubuscaprod.h"
#include "products/ucadprod.h"
#include "products/udadosprod.h"
#include "tests/products/ProductFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

// Shown when a barcode or a reference belongs to another product, and again after the operator
// declines to restore a deleted one.
const QString kJaCadastrado = QString::fromUtf8("Produto já cadastrado !!");

// Tests drive the form through its own fields and handlers, then read the result straight from the
// database. Most forms are activated without being shown; a test that needs focus or key presses
// shows its form itself.
class ProductEditor : public qvtest::ProductEngines {
protected:
    // The base has to come first, because HasDm() and tblprod() depend on what it sets up. Without
    // a data module there is no table to open, so the rest is passed over.
    void SetUp() override
    {
        ProductEngines::SetUp();
        if (!HasDm())
            return;
        // Rows marked deleted stay out of this table, so a test that needs one inserts it by SQL
        // and reads it back with coluna().
        AbreTabela(tblprod(), QStringLiteral("apagado<>true"), QString());
    }
    void TearDown() override
    {
        // A time fixed with Clock::set would otherwise carry over into the next test.
        Clock::reset();
        ProductEngines::TearDown();
    }
    // A form for a new product, activated (not shown).
    std::unique_ptr<Tfrmcadprod> novoProduto()
    {
        // novo is set before FormActivate because activation is where the form chooses between a
        // new item and a change to an existing one.
        auto f = std::make_unique<Tfrmcadprod>();
        f->novo = true;
        f->FormActivate();
        return f;
    }
    // A form editing the product `codigo`.
    std::unique_ptr<Tfrmcadprod> edita(int codigo)
    {
        tblprod().Refresh(); // the rows as the test's statements left them
        // EXPECT and not ASSERT: the gtest ASSERT macros return without a value, which a function
        // returning a pointer does not allow. A code that is not found is reported, and the form
        // is still opened.
        EXPECT_TRUE(LocalizaProdutoPorCodigo(QString::number(codigo)));
        auto f = std::make_unique<Tfrmcadprod>();
        f->FormActivate();
        return f;
    }
    // Reads one column from the database, past the form and tblprod(), so it also sees deleted
    // rows. The column name is put into the SQL text, since a parameter cannot stand for a name;
    // pass literals there. The code itself is bound.
    QVariant coluna(int codigo, const char* c)
    {
        return valor(QStringLiteral("select %1 from produtos where codigo=?").arg(QLatin1String(c)), {codigo});
    }
    // The text of the day's log, or an empty string if it cannot be opened, which makes a
    // contains() check fail in the ordinary way. The day comes from Clock: with the clock at 5
    // March 2026 the file is log_20260305.txt.
    QString diario()
    {
        QFile f(ProgramFolder::file(
            QStringLiteral("qvd_log/log_%1.txt").arg(Clock::today().toString(QStringLiteral("yyyyMMdd")))));
        return f.open(QIODevice::ReadOnly) ? decodeWindows1252(f.readAll()) : QString(); // the log's code page
    }
};

// Each case breaks one rule, or two at once to show which is checked first. Since the whole list
// of alerts is compared with a single message, a second check that also spoke would fail the case.
TEST_P(ProductEditor, TheChecksRefuseInOrderAndSaveNothing)
{
    // This product holds scale code 77, which the last case types as "0077": the two must be
    // matched without the leading zeros.
    exec(
        "insert into produtos (codigo,descricao,barra,codigo_balanca,apagado) values (20,'BALANCA','2000','77',false)");
    // nome goes into the failure output, digita spoils a form that is otherwise fit to save, and
    // mensagem is the one alert expected.
    struct Caso {
        const char* nome;
        std::function<void(Tfrmcadprod&)> digita;
        QString mensagem;
    };
    // The barcode 7891234567890 has the right length but a wrong check digit: weighting its first
    // twelve digits 1 and 3 in turn gives 135, so the last digit would have to be 5, not 0.
    const Caso casos[] = {
        {"an NCM of 7 figures is refused before a CEST of 6",
         [](Tfrmcadprod& f) {
             f.edtncm->setText("1234567");
             f.edtcest->setText("123456");
         },
         QString::fromUtf8("O NCM digitado é inválido !!")},
        {"a CEST of 6 figures", [](Tfrmcadprod& f) { f.edtcest->setText("123456"); },
         QString::fromUtf8("O código CEST está em formato inválido (7 dígitos numéricos) !!")},
        {"weighed without a scale code",
         [](Tfrmcadprod& f) {
             // Marked for weighing, a scale code of "0" counts as no code.
             f.cbbalanca->setChecked(true);
             f.edtcodigo_balanca->setText("0");
         },
         QString::fromUtf8("Falta o código da balança do produto marcado para pesagem !!")},
        {"the description check wins over a bad barcode",
         [](Tfrmcadprod& f) {
             // Both fields are wrong here, and the expected message is the one about the
             // description.
             f.edtdescricao->clear();
             f.edtbarra->setText("1234");
         },
         QString::fromUtf8("Está faltando a descrição do produto !")},
        {"a bad barcode", [](Tfrmcadprod& f) { f.edtbarra->setText("7891234567890"); },
         QString::fromUtf8("O código de barras digitado é inválido !!")},
        {"another product's barcode, on a new product",
         [](Tfrmcadprod& f) { f.edtbarra->setText(SaleCatalogue::barra(SaleCatalogue::kArroz)); }, kJaCadastrado},
        {"a reference that is another product's barcode, on a new product",
         [](Tfrmcadprod& f) { f.edtref->setText(SaleCatalogue::barra(SaleCatalogue::kQueijo)); }, kJaCadastrado},
        {"a scale code in use, typed with leading zeros", [](Tfrmcadprod& f) { f.edtcodigo_balanca->setText("0077"); },
         QString::fromUtf8("O código definido para balança já existe no cadastro !!")},
    };
    // Counted after the insert above, so the number includes product 20 and must stay the same
    // through the whole loop.
    const int antes = contaProdutos();
    for (const Caso& c : casos) {
        auto f = novoProduto();
        // The description is filled in before digita runs, so that a case can clear it and the
        // other cases get past that check.
        f->edtdescricao->setText("PRODUTO NOVO");
        c.digita(*f);
        // A new scope for each case keeps its alerts apart from those of the case before.
        DialogResponderScope dialogs(respostas());
        EXPECT_FALSE(f->Salvar()) << c.nome;
        EXPECT_EQ(alertas(dialogs), QStringList{c.mensagem}) << c.nome;
        EXPECT_EQ(contaProdutos(), antes) << c.nome;
        EXPECT_TRUE(f->edtcodigo->text().isEmpty()) << c.nome << ": the typed data stays, unsaved";
    }
    // On an existing product too.
    auto f = edita(SaleCatalogue::kQueijo);
    // The duplicate check must also work when the form holds a saved product, and the row must
    // keep its own barcode after the refusal.
    f->edtbarra->setText(SaleCatalogue::barra(SaleCatalogue::kArroz));
    DialogResponderScope dialogs(respostas());
    EXPECT_FALSE(f->Salvar());
    EXPECT_EQ(alertas(dialogs), QStringList{kJaCadastrado});
    EXPECT_EQ(coluna(SaleCatalogue::kQueijo, "barra").toString(), SaleCatalogue::barra(SaleCatalogue::kQueijo));
}

// Three saves in one test: the counter supplies the code, then it is too low to do so, then the
// first product is edited. The later parts rely on product 42 from the first.
TEST_P(ProductEditor, ANewProductGetsTheInternalBarcodeReferenceAndCode)
{
    // Fixing the clock makes the generated barcode, the change date and the name of the log file
    // predictable.
    Clock::set(QDateTime(QDate(2026, 3, 5), QTime(9, 0, 0, 7)));
    // The next value is 42, and it serves three times: as the code, as the reference M_000042
    // padded to six figures, and as the 00042 inside the barcode.
    setSistema("PRODUTOS_Seq_Codigo_Barras", 41);
    auto f = novoProduto();
    f->edtdescricao->setText(QString::fromUtf8("Água de côco"));
    f->edtvenda->setText("10,00");
    f->edtvlminimo->setText("12,00");
    f->edtref->clear();
    DialogResponderScope dialogs(respostas());
    // On failure the alerts are printed, as they say which check refused the save.
    ASSERT_TRUE(f->Salvar()) << alertas(dialogs).join('|').toStdString();
    EXPECT_EQ(f->edtcodigo->text(), "42"); // the counter is above the largest code
    // The last digit is the EAN check digit: the first twelve, weighted 1 and 3 in turn, add up to
    // 57, and 3 brings that to 60.
    EXPECT_EQ(coluna(42, "barra").toString(), "5026057000423");
    EXPECT_EQ(coluna(42, "ref").toString(), "M_000042");
    // Stored in capitals and without accents, while the log line checked below keeps the text as
    // it was typed.
    EXPECT_EQ(coluna(42, "descricao").toString(), "AGUA DE COCO");
    EXPECT_DOUBLE_EQ(coluna(42, "valor_minimo_de_venda").toDouble(), 0); // above the price
    EXPECT_FALSE(coluna(42, "apagado").toBool());
    EXPECT_EQ(coluna(42, "data_hora_ultima_alteracao").toDateTime().date(), QDate(2026, 3, 5));
    EXPECT_EQ(tblprod().FieldByName("codigo").AsInteger(), 42); // left on the saved product
    EXPECT_TRUE(diario().contains(QString::fromUtf8("INCLUSÃO - SALVAR PRODUTO - Água de côco 5026057000423 R$ ")));

    // A counter not above the largest code: the engine gives the code.
    setSistema("PRODUTOS_Seq_Codigo_Barras", 2);
    auto g = novoProduto();
    g->edtdescricao->setText("OUTRO");
    ASSERT_TRUE(g->Salvar());
    // The reference still follows the counter (M_000003) although the code does not, so code and
    // reference number may differ.
    EXPECT_NE(g->edtcodigo->text(), "3");
    EXPECT_EQ(coluna(g->edtcodigo->text().toInt(), "ref").toString(), "M_000003");

    // An edit logs its own line and keeps what it does not show.
    auto h = edita(42);
    // The form reloads the description from the row, which is why this log line has AGUA DE COCO
    // and not the accented text.
    h->edtvenda->setText("11,00");
    ASSERT_TRUE(h->Salvar());
    EXPECT_TRUE(
        diario().contains(QString::fromUtf8("ALTERAÇÃO - SALVAR PRODUTO - AGUA DE COCO 5026057000423 R$ 11,00")));
    EXPECT_DOUBLE_EQ(coluna(42, "venda").toDouble(), 11);
}

// A new product typed field by field with Enter: each Enter moves on in
// the screen's order and nothing typed is replaced on the way, the barcode
// least of all.
TEST_P(ProductEditor, EnterWalksTheFieldsAndKeepsWhatIsTyped)
{
    // Built by hand instead of with novoProduto(), because moving the focus with Enter needs a
    // window that is shown and active.
    auto f = std::make_unique<Tfrmcadprod>();
    f->novo = true;
    f->show();
    f->activateWindow();
    // Without an active window focusWidget() may be null and the keys would go nowhere, so the
    // test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    DialogResponderScope dialogs(respostas());
    // The fields in the order expected, each with its text. The loop types into whichever widget
    // has the focus, not into the field named here, so a wrong step shows both in caminho and in
    // the texts compared at the end.
    const std::vector<std::pair<QLineEdit*, const char*>> digitado = {
        {f->edtdescricao, "SUCO DE UVA"}, {f->edtun, "UN"},    {f->edtbarra, "7894900011517"},
        {f->edtmarca, "VINICOLA"},        {f->edtref, "SU-1"}, {f->edtordem, "3"},
        {f->edtlinha, "BEBIDAS"},         {f->edtcusto, "4"},  {f->edtmargem, "50"},
    };
    QStringList caminho;
    // The walk starts in the search field; its Enter has to lead to edtdescricao, the first name
    // in the path.
    f->edtbusca->setFocus();
    QTest::keyClick(f->edtbusca, Qt::Key_Return);
    for (const auto& [campo, texto] : digitado) {
        QWidget* atual = QApplication::focusWidget();
        ASSERT_TRUE(atual);
        caminho << atual->objectName();
        QTest::keyClicks(atual, QString::fromUtf8(texto));
        QTest::keyClick(atual, Qt::Key_Return);
    }
    // Where the last Enter landed. Nothing is typed there, so the path has ten names for nine
    // texts.
    caminho << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    EXPECT_EQ(caminho, (QStringList{"edtdescricao", "edtun", "edtbarra", "edtmarca", "edtref", "edtordem", "edtlinha",
                                    "edtcusto", "edtmargem", "edtvenda"}));
    for (const auto& [campo, texto] : digitado) {
        // Cost and margin are numbers that the form may reformat when they are left, so their text
        // is not compared.
        if (campo != f->edtcusto && campo != f->edtmargem) {
            EXPECT_EQ(campo->text(), QString::fromUtf8(texto)) << campo->objectName().toStdString();
        }
    }
    EXPECT_EQ(alertas(dialogs), QStringList());
}

// An existing product shows its prices in two decimals (three for a
// price by the litre), and its barcode, reached by ENTER, is not selected:
// a key pressed next does not wipe it.
TEST_P(ProductEditor, ExistingPricesInTwoDecimalsAndTheBarcodeKeptOnEnter)
{
    // 5.899 needs its third decimal and must show as "5,899", while 0 and 10 show as "0,00" and
    // "10,00". The update goes past the form; edita() refreshes the table before opening it.
    exec("update produtos set custo=0,venda=10,valor_minimo_de_venda=5.899,barra='7891000100103' where codigo=?",
         {SaleCatalogue::kArroz});
    auto f = edita(SaleCatalogue::kArroz);
    EXPECT_EQ(f->edtcusto->text(), "0,00");
    EXPECT_EQ(f->edtvenda->text(), "10,00");
    EXPECT_EQ(f->edtvlminimo->text(), "5,899");
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->edtun->setFocus();
    QTest::keyClick(f->edtun, Qt::Key_Return);
    // Lets events queued by the focus change run first, so that a selection made late would still
    // be caught.
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f->edtbarra);
    EXPECT_TRUE(f->edtbarra->selectedText().isEmpty());
    // Leaving the field with Enter must not change the barcode either.
    QTest::keyClick(f->edtbarra, Qt::Key_Return);
    EXPECT_EQ(f->edtbarra->text(), "7891000100103");
}

// Product 30 is marked deleted but still holds a barcode and a scale code. Its three parts run in
// order on that row: the scale code is released, the barcode restores the product, and a declined
// question refuses the save.
TEST_P(ProductEditor, ADeletedProductsCodesCanBeTakenBack)
{
    exec("insert into produtos (codigo,descricao,barra,codigo_balanca,apagado) values "
         "(30,'APAGADO','7891000100103','55',true)");
    const QString restaurar = QString::fromUtf8("Produto cadastrado e apagado, Deseja restaurar atualizando os dados?");
    const QString reutilizar =
        QString::fromUtf8("Código de balança usado em produto que foi apagado, Deseja reutilizar o código?");

    // The scale code is freed at once, even when a later check refuses.
    auto f = novoProduto();
    f->edtdescricao->setText("NOVO");
    f->edtcodigo_balanca->setText("55");
    // Three figures are not a valid NCM, so the save fails after the question about the scale code
    // has been confirmed.
    f->edtncm->setText("123");
    {
        // respostas() confirms the questions it is given; one that is not in the list gets ESC.
        // alertas() returns questions and messages alike, in the order shown.
        DialogResponderScope dialogs(respostas({reutilizar}));
        EXPECT_FALSE(f->Salvar());
        EXPECT_EQ(alertas(dialogs), (QStringList{reutilizar, QString::fromUtf8("O NCM digitado é inválido !!")}));
    }
    EXPECT_TRUE(coluna(30, "codigo_balanca").isNull());

    // Editing a product and typing a deleted product's barcode: confirmed,
    // the edited data go into the deleted row, which comes back.
    auto g = edita(SaleCatalogue::kQueijo);
    // The form was opened on the cheese, but the barcode now typed belongs to deleted product 30.
    g->edtbarra->setText("7891000100103");
    g->edtdescricao->setText("QUEIJO PRATO");
    {
        DialogResponderScope dialogs(respostas({restaurar}));
        ASSERT_TRUE(g->Salvar());
    }
    EXPECT_EQ(coluna(30, "descricao").toString(), "QUEIJO PRATO");
    EXPECT_FALSE(coluna(30, "apagado").toBool());
    // The product the form was opened on keeps its old description: the typed data went to row 30
    // alone, and the form now shows code 30.
    EXPECT_EQ(coluna(SaleCatalogue::kQueijo, "descricao").toString(), QString::fromUtf8("QUEIJO MUÇARELA"));
    EXPECT_EQ(g->edtcodigo->text(), "30");

    // Answered with ESC: refused.
    exec("update produtos set apagado=true where codigo=30");
    auto h = edita(SaleCatalogue::kPizza);
    h->edtbarra->setText("7891000100103");
    DialogResponderScope dialogs(respostas());
    EXPECT_FALSE(h->Salvar());
    EXPECT_EQ(alertas(dialogs), (QStringList{restaurar, kJaCadastrado}));
}

// The exit handlers are called directly, as the form is not shown and no focus moves. Each step
// starts from the fields the one before left behind.
TEST_P(ProductEditor, MarginsPricesAndTheTypedTexts)
{
    auto f = novoProduto();
    f->edtcusto->setText("10");
    f->edtmargem->setText("25");
    f->SaiCustoOuMargem();
    EXPECT_EQ(f->edtvenda->text(), "12,50"); // money in two decimals: 10,00 + 25%
    // With a cost of zero there is no base for a margin: the typed 30 is reset to zero and the
    // typed price stays, formatted as "7,50".
    f->edtcusto->setText("0");
    f->edtmargem->setText("30");
    f->edtvenda->setText("7,5");
    f->SaiCustoOuMargem();
    EXPECT_EQ(f->edtmargem->text(), "0,000");
    EXPECT_EQ(f->edtvenda->text(), "7,50");
    // SaiCampo works the other way, from price to margin. The price is still 7,50, so (7,50 - 8) /
    // 8 gives -6,25%.
    f->edtcusto->setText("8");
    f->SaiCampo();
    EXPECT_EQ(f->edtmargem->text(), "-6,25");

    // A reference with a quote and a description with accents save intact
    // and cleaned up.
    f->edtdescricao->setText(QString::fromUtf8("PÃO D'ÁGUA"));
    f->edtref->setText("O'REF");
    DialogResponderScope dialogs(respostas());
    ASSERT_TRUE(f->Salvar());
    const int codigo = f->edtcodigo->text().toInt();
    EXPECT_EQ(coluna(codigo, "ref").toString(), "O'REF");
    EXPECT_EQ(coluna(codigo, "descricao").toString(), "PAO D AGUA");
    EXPECT_DOUBLE_EQ(coluna(codigo, "venda").toDouble(), 7.5);

    // The remote description search needs 15 characters.
    f->edtdescricao->setText("  CATORZE LETRA ");
    // A second scope, so that the alerts of the search are not mixed with those of the save.
    DialogResponderScope curto(respostas());
    f->btbuscadescricaoClick();
    EXPECT_EQ(alertas(curto),
              QStringList{QString::fromUtf8("Pesquisa não realizada. É necessário minimo de 15 caracteres !")});
}

// The form loads the stock when it opens, and by the time of saving that figure may be old.
// Writing it back unasked would undo sales made in the meantime.
TEST_P(ProductEditor, TheStockIsWrittenOnlyWhenTheOperatorChangedIt)
{
    exec("update produtos set qtde=10 where codigo=?", {SaleCatalogue::kArroz});
    auto f = edita(SaleCatalogue::kArroz);
    EXPECT_TRUE(f->edtqtde->isReadOnly());
    EXPECT_FALSE(f->edtqtde->isEnabled()); // greyed, and ENTER passes over it
    // A sale at another workstation while the editor is open.
    Database outra(QStringLiteral("outra_estacao"));
    outra.Open(dm().dbdados.params());
    outra.Exec("update produtos set qtde=qtde-3 where codigo=?", {SaleCatalogue::kArroz});
    outra.Close();
    // Another field is changed, so the save has something to write while the stock is left alone.
    f->edtvenda->setText("11");
    DialogResponderScope dialogs(respostas());
    ASSERT_TRUE(f->Salvar());
    // 10 less the 3 sold. A save that wrote the loaded stock would give 10.
    EXPECT_DOUBLE_EQ(coluna(SaleCatalogue::kArroz, "qtde").toDouble(), 7);

    // Allowed and changed: the typed stock is written.
    setSistema("PRODUTOS_Alterar_Qtde_Manual", true);
    auto g = edita(SaleCatalogue::kArroz);
    EXPECT_FALSE(g->edtqtde->isReadOnly());
    EXPECT_TRUE(g->edtqtde->isEnabled());
    g->edtqtde->setText("25");
    ASSERT_TRUE(g->Salvar());
    EXPECT_DOUBLE_EQ(coluna(SaleCatalogue::kArroz, "qtde").toDouble(), 25);
}

// A trigger makes the engine itself reject the update, after the form's own checks have passed. It
// fires for one product only, so that the other can still be updated at the end.
TEST_P(ProductEditor, ARefusedStatementRollsBackAndKeepsTheTypedData)
{
    if (GetParam() == SqlEngine::PostgreSQL) {
        // The code goes into the text of the trigger because neither engine takes bound parameters
        // in a trigger definition. PostgreSQL also needs the body as a separate function.
        exec("create function falha_prod() returns trigger as $$ begin raise exception 'falha injetada'; end $$ "
             "language plpgsql");
        exec(QStringLiteral("create trigger falha_prod before update on produtos for each row when (new.codigo=%1) "
                            "execute function falha_prod()")
                 .arg(SaleCatalogue::kArroz));
    } else {
        // In SQLite raise(abort) undoes the failing statement but leaves the transaction open, so
        // ending it is up to the program.
        exec(QStringLiteral("create trigger falha_prod before update on produtos when new.codigo=%1 "
                            "begin select raise(abort, 'falha injetada'); end")
                 .arg(SaleCatalogue::kArroz));
    }
    auto f = edita(SaleCatalogue::kArroz);
    f->edtdescricao->setText("ARROZ NOVO");
    f->edtbarra->clear(); // an internal barcode would be made
    DialogResponderScope dialogs(respostas());
    EXPECT_FALSE(f->Salvar());
    // Checked with ASSERT because front() below needs an alert to be there.
    ASSERT_EQ(alertas(dialogs).size(), 1);
    EXPECT_TRUE(alertas(dialogs).front().contains("falha injetada"));
    EXPECT_EQ(f->edtdescricao->text(), "ARROZ NOVO");
    EXPECT_EQ(coluna(SaleCatalogue::kArroz, "descricao").toString(), "ARROZ D'AGUA 5KG");
    // A transaction left open after the error would make PostgreSQL refuse the statements that
    // follow, including the update below.
    EXPECT_FALSE(dm().dbdados.InTransaction());
    // The next statement runs on its own.
    exec("update produtos set venda=3 where codigo=?", {SaleCatalogue::kQueijo});
    EXPECT_DOUBLE_EQ(coluna(SaleCatalogue::kQueijo, "venda").toDouble(), 3);
}

// The tax data are in a separate table, prod6, so the copy has to be written under the code the
// new product receives.
TEST_P(ProductEditor, AClonedProductCopiesItsTaxRow)
{
    // cst_icms and cfop are not set here; the 500 and 405 expected below come from the row as it
    // already was.
    exec("update prod6 set icms=18,cst_pis_cofins='01',informacao_complementar='LINHA' where codigo=?",
         {SaleCatalogue::kCesta});
    auto f = edita(SaleCatalogue::kCesta);
    // The clone takes the tax data into the form and empties code and barcode, which turns the
    // next save into a new product.
    f->btclonarClick();
    EXPECT_TRUE(f->temDadosTributarios());
    EXPECT_TRUE(f->edtbarra->text().isEmpty());
    EXPECT_TRUE(f->edtcodigo->text().isEmpty());
    f->edtdescricao->setText("CESTA GRANDE");
    DialogResponderScope dialogs(respostas());
    ASSERT_TRUE(f->Salvar());
    const int novo = f->edtcodigo->text().toInt();
    // If the save had gone to the original, the checks below would read the source row and pass
    // for the wrong reason.
    ASSERT_NE(novo, SaleCatalogue::kCesta);
    const RowSet r = dm().dbdados.Select(
        "select cst_icms,cfop,icms,cst_pis_cofins,informacao_complementar from prod6 where codigo=?", {novo});
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].value(0).toString(), "500");
    EXPECT_EQ(r.rows[0].value(1).toString(), "405");
    EXPECT_DOUBLE_EQ(r.rows[0].value(2).toDouble(), 18);
    EXPECT_EQ(r.rows[0].value(3).toString(), "01");
    EXPECT_EQ(r.rows[0].value(4).toString(), "LINHA");
    // The source keeps exactly one tax row: it was copied, neither moved nor doubled.
    EXPECT_EQ(valor("select count(*) from prod6 where codigo=?", {SaleCatalogue::kCesta}).toInt(), 1);
}

TEST_P(ProductEditor, TheTaxForecastOnScreen)
{
    setConfignf("modalidade", 1);
    exec("update prod6 set cst_icms='00',icms=18,cst_pis_cofins='01',pis=1.65,cofins=7.6 where codigo=?",
         {SaleCatalogue::kCesta});
    auto f = edita(SaleCatalogue::kCesta);
    // The form is not shown, so isVisible() would be false in either state. isVisibleTo() tells
    // whether the panel would appear along with the form.
    EXPECT_FALSE(f->pnprevisao->isVisibleTo(f.get()));
    f->edtvenda->setText("100,00");
    f->edtcusto->setText("50");
    DialogResponderScope dialogs(respostas());
    f->btprevisaoClick();
    // seen() must be empty, so the forecast runs without opening a dialog.
    EXPECT_TRUE(dialogs.seen().empty());
    EXPECT_TRUE(f->pnprevisao->isVisibleTo(f.get()));
    // 18% + 1,65% + 7,6% of 100,00, in reais.
    EXPECT_EQ(f->edticms->text(), "18,00");
    EXPECT_EQ(f->edt_pis->text(), "1,65");
    EXPECT_EQ(f->edt_cofins->text(), "7,60");
    EXPECT_EQ(f->edttotal->text(), "27,25");
    // What is left of the price: 100,00 less the cost of 50 and the taxes of 27,25.
    EXPECT_EQ(f->edtmargemadd->text(), "22,75");

    // A price of zero is refused with a message. The scope was empty until now, so the list holds
    // this one alert.
    f->edtvenda->setText("0");
    f->btprevisaoClick();
    EXPECT_EQ(alertas(dialogs), QStringList{QString::fromUtf8("Valor de venda zerado, impossível calcular!")});
}

// What the form shows on opening depends on novo, clone and produto_codigo, all set before
// FormActivate.
TEST_P(ProductEditor, ActivationModes)
{
    // A weighed product without a scale code but with a short barcode: the form proposes 123,
    // which is 00123 without its zeros.
    exec("update produtos set balanca=true,barra='00123',codigo_balanca=null where codigo=?", {SaleCatalogue::kPizza});
    auto f = edita(SaleCatalogue::kPizza);
    EXPECT_EQ(f->lbtitulo->text(), QString::fromUtf8("Alteração de ítem - Produto"));
    EXPECT_EQ(f->edtcodigo_balanca->text(), "123"); // from the barcode, as a whole number
    EXPECT_EQ(f->edtmargem->text(), "100,00");

    // The clone below copies the row the table is on, so the table is placed first.
    LocalizaProdutoPorCodigo(QString::number(SaleCatalogue::kArroz));
    Tfrmcadprod clone;
    clone.novo = true;
    // clone goes together with novo: the title is that of a new item and the descriptive data are
    // carried over, while code, barcode and reference come up empty.
    clone.clone = true;
    clone.FormActivate();
    EXPECT_EQ(clone.lbtitulo->text(), QString::fromUtf8("Inclusão de ítem - Produto"));
    EXPECT_EQ(clone.edtdescricao->text(), "ARROZ D'AGUA 5KG");
    EXPECT_EQ(clone.edtncm->text(), "10063021");
    EXPECT_TRUE(clone.edtbarra->text().isEmpty());
    EXPECT_TRUE(clone.edtref->text().isEmpty());
    EXPECT_TRUE(clone.edtcodigo->text().isEmpty());
    EXPECT_TRUE(clone.edtlinha->text().isEmpty());

    // produto_codigo positions the table first.
    Tfrmcadprod porCodigo;
    // This test last placed the table on kArroz, so showing kQueijo proves that the code was
    // looked up.
    porCodigo.produto_codigo = QString::number(SaleCatalogue::kQueijo);
    porCodigo.FormActivate();
    EXPECT_EQ(porCodigo.edtcodigo->text(), QString::number(SaleCatalogue::kQueijo));

    // "Dados Trib." needs a saved product.
    auto n = novoProduto();
    DialogResponderScope dialogs(respostas());
    n->btdadostribClick();
    EXPECT_EQ(alertas(dialogs), QStringList{QString::fromUtf8("O cadastro do produto ainda não está salvo !")});
}

QV_INSTANTIATE_BOTH_ENGINES(ProductEditor);

} // namespace

namespace {

// Not a check: with QV_SCREENSHOTS naming a folder (and a real display, as
// under xvfb-run), saves the editor with its tax forecast, the tax data and
// the product picker as an operator sees them.
class ProductScreens : public qvtest::ProductEngines {};

TEST_P(ProductScreens, Screenshots)
{
    const QString pasta = qEnvironmentVariable("QV_SCREENSHOTS");
    // One engine is enough, since both would write the same file names.
    if (pasta.isEmpty() || GetParam() != SqlEngine::SQLite)
        GTEST_SKIP() << "QV_SCREENSHOTS not set";
    setConfignf("modalidade", 1);
    exec("insert into impressoras (codigo,descricao) values (1,'COZINHA')");
    exec("update produtos set custo=6.2,qtde=48,CEST='0300100',impressora=1,linha='MERCEARIA',marca='TIO JOAO',"
         "touch_ordem='A01' where codigo=?",
         {SaleCatalogue::kArroz});
    exec("insert into prod6 (codigo,cst_icms,icms,cst_pis_cofins,pis,cofins) values (?,'00',18,'01',1.65,7.6)",
         {SaleCatalogue::kArroz});
    // This fixture does not open the product table as ProductEditor does. It is opened after the
    // updates, so the rows already carry them.
    AbreTabela(tblprod(), QStringLiteral("apagado<>true"), QString());
    ASSERT_TRUE(LocalizaProdutoPorCodigo(QString::number(SaleCatalogue::kArroz)));
    {
        Tfrmcadprod f;
        // The handler receives the form while ModalDialogs::exec has it open, fills it in and
        // takes the picture from inside.
        DialogResponderScope dialogs([&](DialogRequest& r) {
            auto* form = qobject_cast<Tfrmcadprod*>(r.dialog.data());
            form->edtcustoadd->setText("0,35");
            form->btprevisaoClick();
            form->edtdescricao->setFocus();
            // Runs the event loop for a moment, so that pending layout and painting are done
            // before the picture is taken.
            QTest::qWait(200);
            form->grab().save(pasta + "/cadastro_produto.png");
        });
        ModalDialogs::exec(f, {f.windowTitle()});
    }
    {
        Tfrmdadosprod f;
        DialogResponderScope dialogs([&](DialogRequest& r) {
            auto* form = qobject_cast<Tfrmdadosprod*>(r.dialog.data());
            form->edtcfop->setText("5102");
            form->reforma.at("cstcbs")->setText("000");
            form->reforma.at("aliqcbs")->setText("0,90");
            form->reforma.at("aliqibsuf")->setText("0,10");
            QTest::qWait(200);
            form->grab().save(pasta + "/dados_tributarios.png");
        });
        ModalDialogs::exec(f, {f.windowTitle()});
    }
    // BuscarProduto creates its own form, so the handler has to be in place before the call and
    // gets the picker from the request.
    DialogResponderScope dialogs([&](DialogRequest& r) {
        auto* form = qobject_cast<Tfrmbuscaprod*>(r.dialog.data());
        QTest::keyClicks(form->dbgrid, "ARROZ");
        QTest::qWait(200);
        form->grab().save(pasta + "/pesquisa_produtos.png");
    });
    BuscarProduto();
}

QV_INSTANTIATE_BOTH_ENGINES(ProductScreens);

} // namespace
