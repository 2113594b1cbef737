// The NF-e editor driven without showing it, on both engines: the header
// page read from and saved to its columns, the typing rules and keys, the
// field exits and freight notices, the recipient, carrier, city and model
// lookups, the items page with the item form's hook, the installments typed
// and made from a plan, the referenced documents, the delivery and
// observation pages, verification, the DANFE preview (the archive through
// the fake file server in client/server mode), the transmission to the fake
// tax authority with the stamp of the sale the document came from, the
// items grid's layout, and the operation-model picker.
#include "core/DataSet.h"
#include "core/FileRoutines.h"
#include "core/LookupScreens.h"
#include "core/LookupTables.h"
#include "core/ProgramFolder.h"
#include "core/ui/GridLayoutFile.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/RadioGroup.h"
#include "clients/ui/ubuscacidades.h"
#include "nfe55/NFeDaVenda.h"
#include "nfe55/TabelasNFe.h"
#include "nfe55/ui/ubuscaoperacao.h"
#include "nfe55/ui/uedtnfe.h"
#include "payments/FormasPagamento.h"
#include "payments/ubuscaforma.h"
#include "pos/TerminalState.h"
#include "tests/nfe55/DANFeGravador.h"
#include "tests/nfe55/NFeShopFixture.h"
#include "tests/support/Fotografia.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using qvtest::DocumentoTeste;
using qvtest::SaleCatalogue;

namespace {

// Drives the NF-e editor through its widgets and handlers, then checks both what the form shows
// and what the database rows hold. A test builds a document, opens Tfrmedtnfe on its number and
// sends keys or calls handlers. Dialogs are answered by a DialogResponderScope, which has to exist
// before the action that opens them and keeps their texts for avisos and textos. The item form and
// the DANFE printer are replaced by recorders (itensAbertos and danfe_) that the tests read back.
// Tests whose results depend on the date hold a ClockOverride on kHoje, created before the
// document because documentoNovo dates its installment by Clock::today().
const QDate kHoje(2026, 3, 16);

// Extends the shop fixture with what the editor needs from outside itself: a recorder in place of
// the DANFE printer, a hook in place of the item form, and observation lines on the operation
// model. The printer and the hooks are installed in objects that outlive a test, so whatever SetUp
// or a test body installs has to be taken out again in TearDown. GoogleTest makes a new fixture
// object for each test, so the recorded lists start empty.
class EdicaoNFe : public qvtest::NFeShop {
protected:
    // Prepares the database through the base class first, since the rest writes to it and reaches
    // the fiscal module.
    void SetUp() override
    {
        NFeShop::SetUp();
        // Without databases from the base set-up there is nothing to prepare; TearDown repeats
        // this test before it touches the fiscal module.
        if (!dbs_)
            return;
        danfe_ = std::make_unique<qvtest::DANFeGravador>();
        // The fiscal component gets a raw pointer, while danfe_ keeps the ownership. The recorder
        // must therefore stay alive until TearDown puts the module's own DANFE back.
        dmfiscal().nfe().SetDANFE(danfe_.get());
        // The editor calls this hook where it would open the item form. The call is noted first
        // and only then passed to aoAbrirItem, so a test can count the openings even when it
        // installs no action. The hook captures this and must not outlive the fixture.
        InstalarEditorItemNFe([this](int numero, bool novo) {
            itensAbertos.emplace_back(numero, novo);
            if (aoAbrirItem)
                aoAbrirItem(numero, novo);
        });
        // Six different texts, so the F2 test can tell that each line of the model lands in its
        // own field and in the right order.
        dm().dbdados.Exec("update operacao set obs_linha1='L1',obs_linha2='L2',obs_linha3='L3',obs_linha4='L4',"
                          "obs_linha5='L5',obs_linha6='L6' where codigo=?",
                          {kModelo});
    }
    // Undoes the installations before the base class tears down its part, while dmfiscal() can
    // still be used. The members are destroyed only after this method returns, so the DANFE
    // pointer is replaced before danfe_ frees its object.
    void TearDown() override
    {
        if (dbs_)
            dmfiscal().nfe().SetDANFE(dmfiscal().danfe());
        // An empty function uninstalls a hook. The two lookup screens are cleared here as well
        // because a test may install lambdas that capture its own local variables, which are gone
        // by now.
        InstalarEditorItemNFe({});
        LookupScreens::InstalarBuscaCliente({});
        LookupScreens::InstalarTelaSefaz({});
        NFeShop::TearDown();
    }

    // The simple document, not numbered yet, paid in cash: what a document
    // made from a model and typed in looks like.
    int documentoNovo(int cNF = 31415926)
    {
        // Starts from the complete simple document and changes only what differs, so the result
        // still has an item, a recipient and whatever else a valid note needs. An nNF of 0 marks
        // it as not numbered yet, and the single cash installment of 100 falls due today by the
        // test clock.
        DocumentoTeste d = documentoSimples();
        d.nfe["nNF"] = 0;
        d.nfe["cNF"] = cNF;
        d.parcelas = {parcela("DINHEIRO", 100, Clock::today())};
        return documento(d);
    }
    // Writes each dialog seen as its name, a colon and its texts joined by bars, one dialog to a
    // line. It is used only as the failure message of an expectation, to tell which window came up
    // unexpectedly.
    static QString textos(const DialogResponderScope& d)
    {
        QStringList t;
        for (const auto& s : d.seen())
            t << s.name + u':' + s.texts.join(u'|');
        return t.join(u'\n');
    }
    // The lines of each notice seen, in order.
    static QStringList avisos(const DialogResponderScope& d)
    {
        QStringList t;
        for (const auto& s : d.seen())
            if (s.name.startsWith(QStringLiteral("Tfrmalerta")))
                t << s.texts.join(u'|').remove(QStringLiteral("|* * *"));
        return t;
    }
    // Answers every question with ENTER (yes) or ESC (no).
    static DialogResponder responde(bool sim)
    {
        return [sim](DialogRequest& r) {
            // ENTER also closes a notice that asks nothing, so the same responder serves tests
            // that mix plain notices with confirmations.
            if (r.name.startsWith(QStringLiteral("Tfrmalerta")))
                QTest::keyClick(r.dialog, sim ? Qt::Key_Return : Qt::Key_Escape);
        };
    }

    // One entry for each opening of the item form: the document number and whether a new item was
    // asked for (true) or the current one is to be edited (false).
    std::vector<std::pair<int, bool>> itensAbertos;
    // What the item form would have done to the database. A test sets it before the key that opens
    // the form and replaces it before the next one, otherwise the earlier action would run again.
    std::function<void(int, bool)> aoAbrirItem;
    std::unique_ptr<qvtest::DANFeGravador> danfe_;
};

// One header field: the column it shows, the stored value and its text, what
// the operator types and what the save stores.
struct CampoCabecalho {
    const char* campo;
    const char* coluna;
    // Written to the row before the form opens, so the reading is tested apart from the saving.
    QVariant guardado;
    // The text expected on opening, after formatting: a stored 12.5 shows as "12,50" and a date as
    // dd/MM/yyyy.
    const char* mostrado;
    const char* digitado;
    // A null value here means the column must end up NULL, which is not the same as an empty
    // string: a cleared edtobs6 is stored as "", a cleared edtromaneio as NULL.
    QVariant gravado;
};

// Makes a null that still carries its type, so isNull() is true and the comparison takes the NULL
// branch.
QVariant nulo(QMetaType::Type t) { return QVariant(QMetaType(t)); }

} // namespace

TEST_P(EdicaoNFe, HeaderShowsAndSavesEachFieldInItsColumn)
{
    // The typed value differs from the stored one in each row, so a field that is not saved, or is
    // saved to a neighbouring column, fails the test. For amounts the point separates thousands
    // and the comma decimals: "1.234,50" must come back as 1234.5. Weights and volume counts are
    // text columns and keep the characters as typed.
    const std::vector<CampoCabecalho> casos{
        {"edtcodigo_operacao", "codigo_operacao", 1, "1", "2", 2},
        {"edtnatureza", "natOp", "VENDA DE MERCADORIA", "VENDA DE MERCADORIA", "REMESSA", "REMESSA"},
        {"edtdtemissao", "dEmi", QDate(2026, 3, 10), "10/03/2026", "11/03/2026", QDate(2026, 3, 11)},
        {"edtdtsaida", "dSaiEnt", QDate(2026, 3, 12), "12/03/2026", "13/03/2026", QDate(2026, 3, 13)},
        {"edthora", "hSaiEnt", QTime(14, 30), "14:30", "15:45", QTime(15, 45)},
        {"edtvlfrete", "Total_ICMSTot_vFrete", 12.5, "12,50", "7,25", 7.25},
        {"edtvldespesas", "Total_ICMSTot_vOutro", 3.0, "3,00", "1.234,50", 1234.5},
        {"edtobs1", "obs1", "PRIMEIRA", "PRIMEIRA", "OUTRA", "OUTRA"},
        {"edtobs6", "obs6", "SEXTA", "SEXTA", "", ""},
        {"edtromaneio", "numero_romaneio", 5, "5", "", nulo(QMetaType::Int)},
        {"edtcodigo", "codigo", kCliente, "10", "", nulo(QMetaType::Int)},
        {"edtcnpj", "cnpj", kCpf, kCpf, "11.222.333/0001-81", "11.222.333/0001-81"},
        {"edtie", "ie", "", "", "110-042", "110-042"},
        {"edtnome", "nome", "CLIENTE COM LIMITE", "CLIENTE COM LIMITE", "JOSE", "JOSE"},
        {"edtfone", "telefone", "1122223333", "1122223333", "119", "119"},
        {"edtcep", "cep", "01002-000", "01002-000", "20000-000", "20000-000"},
        {"edtendereco", "endereco", "RUA DOIS", "RUA DOIS", "RUA TRES", "RUA TRES"},
        {"edtnro", "nro", "20", "20", "30", "30"},
        {"edtcomplemento", "complemento", "", "", "FUNDOS", "FUNDOS"},
        {"edtbairro", "bairro", "CENTRO", "CENTRO", "LAPA", "LAPA"},
        {"edtcidadecliente", "cidade", "SAO PAULO", "SAO PAULO", "RIO DE JANEIRO", "RIO DE JANEIRO"},
        {"edtufcliente", "uf", "SP", "SP", "RJ", "RJ"},
        {"edtemail", "email", "nfe@example.com", "nfe@example.com", "outro@example.com", "outro@example.com"},
        {"edtcnpjtransp", "cnpjtransp", "", "", "22.333.444/0001-81", "22.333.444/0001-81"},
        {"edtnometransp", "nometransp", "TRANSP", "TRANSP", "RAPIDO", "RAPIDO"},
        {"edtietransp", "ietransp", "", "", "123", "123"},
        {"edtenderecotransp", "enderecotransp", "", "", "RUA QUATRO", "RUA QUATRO"},
        {"edtcidadetransp", "cidadetransp", "", "", "SANTOS", "SANTOS"},
        {"edtuftransp", "uftransp", "", "", "SP", "SP"},
        {"edtemailtransp", "transp_email", "", "", "t@example.com", "t@example.com"},
        {"edtplaca", "placa", "", "", "ABC1D23", "ABC1D23"},
        {"edtufplaca", "ufplaca", "", "", "MG", "MG"},
        {"edtrntc", "rntc", "", "", "RNTC9", "RNTC9"},
        {"edtqtde", "Vol_qVol", "3", "3", "4", "4"},
        {"edtespecie", "Vol_esp", "CAIXA", "CAIXA", "FARDO", "FARDO"},
        {"edtmarca", "Vol_marca", "", "", "MARCA", "MARCA"},
        {"edtnumeracao", "Vol_nVol", "", "", "1/4", "1/4"},
        {"edtpesol", "Vol_pesoL", "", "", "10,500", "10,500"},
        {"edtpesob", "Vol_pesoB", "", "", "11,000", "11,000"},
    };
    DocumentoTeste d = documentoSimples();
    // All the stored values go into one document, so a single opening and a single save cover the
    // whole table and two fields sharing a column by mistake would show up.
    for (const CampoCabecalho& c : casos)
        d.nfe[c.coluna] = c.guardado;
    // Gives the file column a value of its own, so the comparison at the end would notice if the
    // save emptied it.
    d.nfe["Arquivo_XML_Antes_de_Enviar"] = "nfe-42.xml";
    const int numero = documento(d);
    // Taken before the form exists, so that opening the document is covered by the comparison as
    // well as saving it.
    const QVariantList antes =
        dm().dbdados
            .Select("select numero,cNF,nNF,serie,enviada,Arquivo_XML_Antes_de_Enviar,Arquivo_XML_Enviado "
                    "from nfe where numero=?",
                    {numero})
            .rows[0];

    Tfrmedtnfe form(numero, 0);
    EXPECT_EQ(form.pgnf->currentWidget(), form.tbsdadosnf);
    EXPECT_EQ(form.edtnumero->text(), "42");
    for (const CampoCabecalho& c : casos) {
        // The field is found by its object name, which ties the names in the table to those set in
        // the form. ASSERT stops here, because a missing field would otherwise be used through a
        // null pointer.
        auto* e = form.findChild<QLineEdit*>(c.campo);
        ASSERT_NE(e, nullptr) << c.campo;
        EXPECT_EQ(e->text(), QString::fromUtf8(c.mostrado)) << c.campo;
        // setText passes by the key handling, so the value arrives exactly as written in the
        // table; the typing rules have a test of their own.
        e->setText(QString::fromUtf8(c.digitado));
    }
    ASSERT_TRUE(form.btsalvanfClick());
    for (const CampoCabecalho& c : casos) {
        const QVariant v = coluna("nfe", c.coluna, numero);
        // The null case comes first, since a null QVariant would convert to 0 or to an empty text
        // and pass for a stored zero or blank. The other branches convert the database value to
        // the expected type, because the two engines may return the same column in different
        // types.
        if (c.gravado.isNull())
            EXPECT_TRUE(v.isNull()) << c.coluna << " " << v.toString().toStdString();
        else if (c.gravado.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(v.toDouble(), c.gravado.toDouble()) << c.coluna;
        else if (c.gravado.typeId() == QMetaType::QDate)
            EXPECT_EQ(v.toDate(), c.gravado.toDate()) << c.coluna;
        else if (c.gravado.typeId() == QMetaType::QTime)
            EXPECT_EQ(v.toTime().toString("HH:mm"), c.gravado.toTime().toString("HH:mm")) << c.coluna;
        else
            EXPECT_EQ(v.toString(), c.gravado.toString()) << c.coluna;
    }
    EXPECT_EQ(coluna("nfe", "tpImp", numero).toInt(), 0);
    // What the save never writes: the keys, the number, the series, the status and the files.
    const QVariantList depois =
        dm().dbdados
            .Select("select numero,cNF,nNF,serie,enviada,Arquivo_XML_Antes_de_Enviar,Arquivo_XML_Enviado "
                    "from nfe where numero=?",
                    {numero})
            .rows[0];
    EXPECT_EQ(depois, antes);
}

// Works in two halves: the radio groups one by one, each case with a document of its own, then the
// five check boxes together on one document.
TEST_P(EdicaoNFe, ChoicesAndBoxesReadAndSaveTheirCodes)
{
    // -1 and Null show the first choice; the save stores the index.
    struct Escolha {
        const char* radio;
        const char* coluna;
        QVariant guardado;
        int mostrado;
        int escolhido;
    };
    // The chosen index differs from the one shown on opening in each case, so the final check
    // cannot pass on a save that did nothing.
    const std::vector<Escolha> casos{
        {"rgfinalidade", "finNFe", -1, 0, 3},
        {"rgfinalidade", "finNFe", QVariant(), 0, 1},
        {"rgfinalidade", "finNFe", 2, 2, 0},
        {"rgefeito", "tpNF", -1, 0, 1},
        {"rgefeito", "tpNF", 1, 1, 0},
        {"rgfrete", "freteporcontade", -1, 0, 3},
        {"rgfrete", "freteporcontade", 2, 2, 1},
        {"rgentrega", "tipoentrega", -1, 0, 2},
        {"rgentrega", "tipoentrega", QVariant(), 0, 1},
    };
    for (const Escolha& c : casos) {
        DocumentoTeste d = documentoSimples();
        d.nfe[c.coluna] = c.guardado;
        const int numero = documento(d);
        Tfrmedtnfe form(numero, 0);
        // The delivery choice belongs to another page of the form; filling that page here lets
        // rgentrega be read in the same way as the header's groups.
        form.MostrarEntrega();
        auto* r = form.findChild<RadioGroup*>(c.radio);
        ASSERT_NE(r, nullptr) << c.radio;
        EXPECT_EQ(r->itemIndex(), c.mostrado) << c.radio << " " << c.guardado.toString().toStdString();
        r->setItemIndex(c.escolhido);
        DialogResponderScope dialogos;
        // The delivery group is written by its page's own save and the others by the header's
        // save, so the button must match the group under test.
        if (r == form.rgentrega)
            form.btsalvaentregaClick();
        else
            ASSERT_TRUE(form.btsalvanfClick());
        EXPECT_EQ(coluna("nfe", c.coluna, numero).toInt(), c.escolhido) << c.radio;
    }

    const int numero = documentoNovo();
    Tfrmedtnfe form(numero, 0);
    const std::pair<QCheckBox*, const char*> caixas[] = {
        {form.cbcredito_icms, "aproveitamento_de_credito_ICMS"},
        {form.cbtributos, "tributos_transparencia_fiscal"},
        {form.cbconsumidor, "NFe_Consumidor_Final"},
        {form.cb_incluir_frete_na_bcicms, "incluir_frete_na_bcicms"},
        {form.cb_incluir_frete_na_bcicmsst, "incluir_frete_na_bcicmsst"}};
    // The boxes are flipped rather than set, so the test holds whatever state a new document gives
    // them and each one is sure to change.
    for (const auto& [caixa, c] : caixas)
        caixa->setChecked(!caixa->isChecked());
    ASSERT_TRUE(form.btsalvanfClick());
    // A second form reads the row afresh. The boxes are compared between the two forms and then
    // with the column, which catches a reading and a saving that are wrong in the same way.
    Tfrmedtnfe relido(numero, 0);
    for (const auto& [caixa, c] : caixas) {
        auto* outra = relido.findChild<QCheckBox*>(caixa->objectName());
        EXPECT_EQ(outra->isChecked(), caixa->isChecked()) << c;
        EXPECT_EQ(coluna("nfe", c, numero).toBool(), caixa->isChecked()) << c;
    }
}

// Steps through one form in sequence; each part sets the fields it depends on, because the texts
// of the previous part are still there.
TEST_P(EdicaoNFe, ExitDateAndTimeFollowEachOther)
{
    const ClockOverride relogio(kHoje);
    const int numero = documentoNovo();
    Tfrmedtnfe form(numero, 0);
    // An exit date with an empty time: the time is saved Null.
    form.edtdtsaida->setText("17/03/2026");
    // The time is emptied after the date is set and its exit handler is then called, to show that
    // leaving an empty time does not fill one in or take the date away.
    form.edthora->clear();
    form.edthoraExit();
    ASSERT_TRUE(form.btsalvanfClick());
    EXPECT_EQ(coluna("nfe", "dSaiEnt", numero).toDate(), QDate(2026, 3, 17));
    EXPECT_TRUE(coluna("nfe", "hSaiEnt", numero).isNull());

    // A valid time with no exit date: today's date when the time is left.
    form.edtdtsaida->clear();
    // The date is empty at this point, so leaving a valid 09:15 must supply kHoje, shown as
    // 16/03/2026.
    form.edthora->setText("09:15");
    form.edthoraExit();
    EXPECT_EQ(form.edtdtsaida->text(), "16/03/2026");
    ASSERT_TRUE(form.btsalvanfClick());
    EXPECT_EQ(coluna("nfe", "dSaiEnt", numero).toDate(), kHoje);
    EXPECT_EQ(coluna("nfe", "hSaiEnt", numero).toTime().toString("HH:mm"), "09:15");

    // An invalid exit date empties date and time; an invalid issue date is today.
    form.edtdtsaida->setText("31/02/2026");
    form.edtdtemissao->setText("99/99/2026");
    form.edtvlfrete->setText("1234,5");
    form.edtdtsaidaExit();
    // An emptied field still returns the separators of its mask, so "//" and ":" are what empty
    // looks like here. Code that tests these fields with isEmpty() would not see them as empty.
    EXPECT_EQ(form.edtdtsaida->text(), "//");
    EXPECT_EQ(form.edthora->text(), ":");
    EXPECT_EQ(form.edtdtemissao->text(), "16/03/2026");
    EXPECT_EQ(form.edtvlfrete->text(), "1.234,50");
    form.edtpesol->setText("2,5");
    // The handler is given the nature field, yet the net weight is reformatted to three decimals:
    // leaving one field tidies others too.
    form.edtnumeroExit(form.edtnatureza);
    EXPECT_EQ(form.edtpesol->text(), "2,500");
}

// Real key presses are sent because the rules act on keys; a text put in with setText would not go
// through them. The cases cover digits only, digits and dash, the point turned into a comma in
// amounts and weights, capitals without quotes, and small letters for e-mails.
TEST_P(EdicaoNFe, FieldsTakeOnlyWhatTheirRuleAllows)
{
    const int numero = documentoNovo();
    Tfrmedtnfe form(numero, 0);
    const std::vector<std::tuple<QLineEdit*, const char*, const char*>> casos{
        {form.edtnro, "1a2-", "12"},
        {form.edtcodigo_operacao, "7x", "7"},
        {form.edtie, "12-3x.", "12-3"},
        {form.edtcep, "01002-00a0", "01002-000"},
        {form.edtvlfrete, "12.5", "12,5"},
        {form.edtpesob, "3.25", "3,25"},
        {form.edtnatureza, "venda d'agua", "VENDA DAGUA"},
        {form.edtnome, "jose's", "JOSES"},
        {form.edtcidadecliente, "sao \"paulo", "SAO PAULO"},
        {form.edtemail, "Nfe@Example.COM", "nfe@example.com"},
        {form.edtemailtransp, "T@X.COM", "t@x.com"},
        {form.edtcnpjentrega, "12a3", "123"},
        {form.edtenderecoentrega, "rua d'ouro", "RUA DOURO"},
    };
    for (const auto& [campo, digitado, esperado] : casos) {
        // The document fills several of these fields on opening, so each one is emptied before
        // typing; otherwise the old text would be part of the result.
        campo->clear();
        QTest::keyClicks(campo, QString::fromUtf8(digitado));
        EXPECT_EQ(campo->text(), QString::fromUtf8(esperado)) << campo->objectName().toStdString();
    }
}

// No dialog may appear in this whole test: the scope opened at the top is checked at the very end,
// after the save as well.
TEST_P(EdicaoNFe, HeaderKeys)
{
    const int numero = documentoNovo();
    Tfrmedtnfe form(numero, 0);
    DialogResponderScope dialogos;

    // F2 loads the current model's six lines; F6 and F7 set the effect.
    QTest::keyClick(form.edtnatureza, Qt::Key_F2);
    QStringList linhas;
    for (QLineEdit* e : {form.edtobs1, form.edtobs2, form.edtobs3, form.edtobs4, form.edtobs5, form.edtobs6})
        linhas << e->text();
    EXPECT_EQ(linhas, (QStringList{"L1", "L2", "L3", "L4", "L5", "L6"}));
    // F7 comes before F6 because the effect may already be on the first choice; going to 1 and
    // back to 0 shows that both keys act.
    QTest::keyClick(form.edtnome, Qt::Key_F7);
    EXPECT_EQ(form.rgefeito->itemIndex(), 1);
    QTest::keyClick(form.edtnome, Qt::Key_F6);
    EXPECT_EQ(form.rgefeito->itemIndex(), 0);
    // In the carrier's fields F2 and F3 choose who pays the freight.
    QTest::keyClick(form.edtplaca, Qt::Key_F3);
    EXPECT_EQ(form.rgfrete->itemIndex(), 1);
    QTest::keyClick(form.edtplaca, Qt::Key_F2);
    EXPECT_EQ(form.rgfrete->itemIndex(), 0);

    // Ctrl combinations act in their fields only.
    struct Combinacao {
        QLineEdit* campo;
        Qt::Key tecla;
        RadioGroup* radio; // null: nothing changes
        int item;
    };
    // A, B and N pick delivery 1, 2 and 0, while D, E and T pick freight 1, 0 and 2. The rows with
    // a null group are fields where that combination must do nothing: the city takes Ctrl+D but
    // not Ctrl+A, and the recipient's name takes Ctrl+B but not Ctrl+T.
    const std::vector<Combinacao> casos{
        {form.edtnumero, Qt::Key_A, form.rgentrega, 1},
        {form.edtnome, Qt::Key_B, form.rgentrega, 2},
        {form.edtvlfrete, Qt::Key_A, form.rgentrega, 1},
        {form.edtpesob, Qt::Key_N, form.rgentrega, 0},
        {form.edtcidadecliente, Qt::Key_A, nullptr, 0},
        {form.edtobs1, Qt::Key_B, nullptr, 0},
        {form.edtnumero, Qt::Key_D, form.rgfrete, 1},
        {form.edtcnpj, Qt::Key_E, form.rgfrete, 0},
        {form.edtcidadecliente, Qt::Key_D, form.rgfrete, 1},
        {form.edtcnpjtransp, Qt::Key_E, form.rgfrete, 0},
        {form.edtvldespesas, Qt::Key_D, nullptr, 0},
        {form.edtnumero, Qt::Key_T, form.rgfrete, 2},
        {form.edtnome, Qt::Key_T, nullptr, 0},
        {form.edtdtemissao, Qt::Key_E, nullptr, 0},
    };
    for (const Combinacao& c : casos) {
        // Both groups start with no choice, so a change to either is visible, even to index 0, and
        // the group that is not concerned must still read -1 afterwards.
        form.rgentrega->setItemIndex(-1);
        form.rgfrete->setItemIndex(-1);
        QTest::keyClick(c.campo, c.tecla, Qt::ControlModifier);
        for (RadioGroup* r : {form.rgentrega, form.rgfrete})
            EXPECT_EQ(r->itemIndex(), r == c.radio ? c.item : -1)
                << c.campo->objectName().toStdString() << " Ctrl+" << QKeySequence(c.tecla).toString().toStdString()
                << " " << r->objectName().toStdString();
    }

    // ESC closes without writing; ENTER in "Peso Bruto" saves.
    form.edtnome->setText("NAO GRAVADO");
    // Closing does not destroy the form, which lives until the end of the test. The refused name
    // therefore stays in its field, and the save a few lines below is expected to store it.
    QTest::keyClick(form.edtnome, Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(coluna("nfe", "nome", numero).toString(), "CLIENTE COM LIMITE");
    form.edtpesob->setText("12");
    QTest::keyClick(form.edtpesob, Qt::Key_Return);
    EXPECT_EQ(coluna("nfe", "nome", numero).toString(), "NAO GRAVADO");
    // Typed as "12" and stored as "12,000": the save writes the weight in its three-decimal
    // format.
    EXPECT_EQ(coluna("nfe", "Vol_pesoB", numero).toString(), "12,000");
    // After a successful save by ENTER the editor moves on to the items page.
    EXPECT_EQ(form.pgnf->currentWidget(), form.tbsprod);
    EXPECT_TRUE(dialogos.seen().empty()) << textos(dialogos).toStdString();
}

// The form has to be shown and active here, since focus moves between widgets only in an active
// window. The loop records each focused field and presses its key until the gross weight is
// reached.
TEST_P(EdicaoNFe, EnterWalksTheHeaderInTheOrderItIsFilled)
{
    const int numero = documentoNovo();
    Tfrmedtnfe form(numero, 0);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.edtnumero->setFocus();
    QStringList caminho;
    DialogResponderScope dialogos;
    // Stops at the gross weight because ENTER there saves instead of moving on. The limit of 60
    // lies above the 41 fields of the path, so a focus caught in a circle ends the loop and fails
    // the comparison instead of hanging the run.
    for (int i = 0; i < 60 && QApplication::focusWidget() && QApplication::focusWidget() != form.edtpesob; ++i) {
        QWidget* campo = QApplication::focusWidget();
        caminho << campo->objectName();
        // ENTER on a document looks the client up: the walk goes on with Down there.
        QTest::keyClick(campo, campo == form.edtcnpj || campo == form.edtcnpjtransp ? Qt::Key_Down : Qt::Key_Return);
    }
    EXPECT_EQ(caminho, (QStringList{"edtnumero",       "edtcodigo_operacao",
                                    "edtnatureza",     "edtdtemissao",
                                    "edtdtsaida",      "edthora",
                                    "edtvlfrete",      "edtvldespesas",
                                    "edtobs1",         "edtobs2",
                                    "edtobs3",         "edtobs4",
                                    "edtobs5",         "edtobs6",
                                    "edtcnpj",         "edtie",
                                    "edtnome",         "edtfone",
                                    "edtcep",          "edtendereco",
                                    "edtnro",          "edtcomplemento",
                                    "edtbairro",       "edtcidadecliente",
                                    "edtufcliente",    "edtemail",
                                    "edtcnpjtransp",   "edtnometransp",
                                    "edtietransp",     "edtenderecotransp",
                                    "edtcidadetransp", "edtuftransp",
                                    "edtemailtransp",  "edtplaca",
                                    "edtufplaca",      "edtrntc",
                                    "edtqtde",         "edtespecie",
                                    "edtmarca",        "edtnumeracao",
                                    "edtpesol"}));
    EXPECT_EQ(QApplication::focusWidget(), form.edtpesob);
    // A notice during the walk would mean that the exit check of some field objected to the values
    // the document already had.
    EXPECT_TRUE(dialogos.seen().empty()) << textos(dialogos).toStdString();
    form.hide();
}

TEST_P(EdicaoNFe, EnterWalksTheReferenceEditor)
{
    const int numero = documentoNovo();
    Tfrmedtnfe form(numero, 0);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.pgnf->setCurrentWidget(form.TabSheet1);
    form.btnovarefClick();
    // A valid CNPJ is put in beforehand, because leaving this field checks it and an empty one
    // would raise a notice in the middle of the walk.
    form.edtcnpjref->setText("11222333000181");
    QStringList caminho;
    DialogResponderScope dialogos;
    // Nine fields come before the key, so 20 steps are more than enough. The walk ends on edtchave
    // without pressing ENTER there.
    for (int i = 0; i < 20 && QApplication::focusWidget() && QApplication::focusWidget() != form.edtchave; ++i) {
        caminho << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    EXPECT_EQ(caminho, (QStringList{"edtufref", "edtaammref", "edtcnpjref", "edtieref", "edtmodeloref", "edtserieref",
                                    "edtnumeronfref", "edtnumeroecfref", "edtcooref"}));
    EXPECT_EQ(QApplication::focusWidget(), form.edtchave);
    form.hide();
}

// Expects five notices in all: four from the clicks on the two boxes and one from the last of the
// three exits from the freight field.
TEST_P(EdicaoNFe, FreightNoticesWordForWord)
{
    const int numero = documentoNovo();
    Tfrmedtnfe form(numero, 0);
    DialogResponderScope dialogos;
    const QString l1 = "Necessário carregar novamente os produtos para que o Frete|";
    // Boxes never set stand ticked: the freight and expenses are in both bases.
    form.MostrarDados();
    EXPECT_TRUE(form.cb_incluir_frete_na_bcicms->isChecked());
    EXPECT_TRUE(form.cb_incluir_frete_na_bcicmsst->isChecked());
    // Two clicks on a ticked box give both texts: the first click unticks it ("retiradas"), the
    // second ticks it again ("adicionadas"). The ST box is then clicked in the same way.
    form.cb_incluir_frete_na_bcicms->click();
    form.cb_incluir_frete_na_bcicms->click();
    form.cb_incluir_frete_na_bcicmsst->click();
    form.cb_incluir_frete_na_bcicmsst->click();
    // Leaving the freight with a box ticked and a value other than the stored one.
    form.cb_incluir_frete_na_bcicms->setChecked(false);
    form.cb_incluir_frete_na_bcicmsst->setChecked(false);
    form.edtvlfreteExit(); // both boxes clear: nothing
    form.cb_incluir_frete_na_bcicmsst->setChecked(true);
    form.edtvlfreteExit(); // the stored values: nothing
    // Both conditions now hold: a box is ticked and 5 is not the stored freight. The exit also
    // formats the text to "5,00".
    form.edtvlfrete->setText("5");
    form.edtvlfreteExit();
    EXPECT_EQ(avisos(dialogos), (QStringList{l1 + "e as Despesas sejam retiradas da Base de Cálculo!",
                                             l1 + "e as Despesas sejam adicionadas à Base de Cálculo!",
                                             l1 + "e as Despesas sejam retiradas da Base de Cálculo ST!",
                                             l1 + "e as Despesas sejam adicionadas à Base de Cálculo ST!",
                                             l1 + "e as Despesas sejam adicionadas à Base de Cálculo!"}));
    EXPECT_EQ(form.edtvlfrete->text(), "5,00");
    // No item changes until the items are saved again.
    EXPECT_DOUBLE_EQ(coluna("nfe1", "VL_Frete_Distribuido", numero).toDouble(), 0);
}

// Follows one form through the lookups one after another and compares the notices only at the end,
// so the expected list also fixes their order.
TEST_P(EdicaoNFe, RecipientCarrierCityAndModelLookups)
{
    const int numero = documentoNovo();
    // Empties the recipient, so whatever appears in it later must have come from a lookup. The
    // nature gets a text of its own to tell "kept" from "brought by the model".
    dm().dbdados.Exec("update nfe set cnpj='',nome='',codigo=null,natOp='MINHA NATUREZA' where numero=?", {numero});
    // Without an NF-e e-mail the two ways of searching part: ENTER leaves the e-mail empty,
    // whereas the search buttons fall back on the general address.
    dm().dbdados.Exec("update cliente set email_nfe='' where codigo=?", {kCliente});
    Tfrmedtnfe form(numero, 0);
    DialogResponderScope dialogos;

    // ENTER on a CPF: the client of that document fills the recipient (the
    // NF-e e-mail only).
    form.edtemail->setText("antes@example.com");
    form.edtcnpj->setText(kCpf);
    QTest::keyClick(form.edtcnpj, Qt::Key_Return);
    EXPECT_EQ(form.edtcodigo->text(), QString::number(kCliente));
    EXPECT_EQ(form.edtnome->text(), "CLIENTE COM LIMITE");
    EXPECT_EQ(form.edtnro->text(), "20");
    EXPECT_EQ(form.edtcep->text(), "01002-000");
    EXPECT_TRUE(form.edtemail->text().isEmpty());
    // Empty: the client picker; on the carrier's ENTER it fills the carrier.
    int pedidos = 0;
    // Answers for the client picker and counts its openings. The count rises to 3: one from ENTER
    // on the empty carrier document and one from each of the two search buttons. The lambda holds
    // a reference to the local counter, which is why TearDown clears the hook.
    LookupScreens::InstalarBuscaCliente([&pedidos](const PedidoCliente& p) {
        ++pedidos;
        EXPECT_TRUE(p.consulta);
        return ClienteEscolhido{kCliente, 0, 0, {}};
    });
    form.edtcnpjtransp->clear();
    // The same client is used for the carrier, so the carrier's document becomes that client's
    // CPF.
    QTest::keyClick(form.edtcnpjtransp, Qt::Key_Return);
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(form.edtcnpjtransp->text(), kCpf);
    EXPECT_EQ(form.edtcidadetransp->text(), "SAO PAULO");
    EXPECT_TRUE(form.edtemailtransp->text().isEmpty());
    // "..." takes the general e-mail when there is no NF-e one.
    form.btbuscatranspClick();
    EXPECT_EQ(form.edtemailtransp->text(), "cliente@example.com");
    form.buscacliClick();
    EXPECT_EQ(form.edtemail->text(), "cliente@example.com");
    EXPECT_EQ(pedidos, 3);

    // The registry lookup at the state authority.
    LookupScreens::InstalarTelaSefaz([](const QString& cnpj, const QString& uf) {
        // The state passed on to the query has to be the one in the form's data, here SP.
        EXPECT_EQ(uf, "SP");
        TCadastro_cliente c;
        c.consultou = !cnpj.isEmpty();
        // Document and registration come back as bare digits, and the form is expected to add the
        // punctuation: "11222333000181" becomes "11.222.333/0001-81". No telephone is returned, so
        // the one already typed must survive.
        c.cnpj = "11222333000181";
        c.ie = "110042490114";
        c.uf = "SP";
        c.nome = "EMPRESA CONSULTADA";
        c.cidade = "SAO PAULO";
        return c;
    });
    form.edtfone->setText("1199");
    form.btconsultaClick();
    EXPECT_EQ(form.edtnome->text(), "EMPRESA CONSULTADA");
    EXPECT_EQ(form.edtcnpj->text(), "11.222.333/0001-81");
    EXPECT_EQ(form.edtie->text(), "110.042.490.114");
    EXPECT_EQ(form.edtfone->text(), "1199");

    // Cities: one not in the table is refused.
    form.edtcidadecliente->setText("CIDADE NENHUMA");
    // The handler returns whether the city was found, so both the value and the notice checked at
    // the end tell of the refusal.
    EXPECT_FALSE(form.edtcidadeEnter(form.edtcidadecliente));
    form.edtcidadecliente->setText("RIO DE JANEIRO");
    EXPECT_TRUE(form.edtcidadeEnter(form.edtcidadecliente));
    {
        // A responder just for the city picker, in an inner block so that it is gone before the
        // next lookups. It places the picker's table on a row and presses OK, as an operator would
        // after finding the city.
        DialogResponderScope cidades([](DialogRequest& r) {
            if (auto* c = qobject_cast<Tfrmbuscacidades*>(r.dialog.data())) {
                ASSERT_TRUE(tblcidades().Locate("id", "3304557"));
                c->btokClick();
            }
        });
        form.edtcidadeentrega->clear();
        // The city and state fields to fill are passed in, so one search routine can serve more
        // than one pair of fields.
        form.btbuscacidadeClick(form.edtcidadeentrega, form.edtufentrega);
    }
    EXPECT_EQ(form.edtcidadeentrega->text(), "RIO DE JANEIRO");
    EXPECT_EQ(form.edtufentrega->text(), "RJ");

    // The model: ENTER keeps the nature, the picker brings it.
    form.edtcodigo_operacao->setText("1");
    QTest::keyClick(form.edtcodigo_operacao, Qt::Key_Return);
    EXPECT_EQ(form.edtcodigo_operacao->text(), "1");
    EXPECT_EQ(form.edtnatureza->text(), "MINHA NATUREZA");
    form.edtcodigo_operacao->setText("99");
    QTest::keyClick(form.edtcodigo_operacao, Qt::Key_Return);
    // With no operation chosen, the picker opened by ENTER on the empty code comes back without a
    // result. The choice is set to kModelo afterwards for the search by button.
    operacaoEscolhida.reset();
    form.edtcodigo_operacao->clear();
    QTest::keyClick(form.edtcodigo_operacao, Qt::Key_Return);
    operacaoEscolhida = kModelo;
    form.edtcodigo_operacao->setText("99");
    form.btbuscaoperacaoClick();
    EXPECT_EQ(form.edtcodigo_operacao->text(), "1");
    // The picked model replaces "MINHA NATUREZA" with its own text, whereas ENTER on the known
    // code 1 had left that text alone.
    EXPECT_EQ(form.edtnatureza->text(), "VENDA DE MERCADORIA");
    EXPECT_EQ(avisos(dialogos),
              (QStringList{"O código da cidade não está correto !!", "O ítem solicitado não foi encontrado !!!",
                           "O ítem solicitado não foi encontrado !!!"}));
}

// Covers both outcomes of the register button: a client with the recipient's document is updated,
// and a document not found leads to a new row.
TEST_P(EdicaoNFe, RecipientIsSavedInTheClientRegistry)
{
    const ClockOverride relogio(kHoje);
    const int numero = documentoNovo();
    Tfrmedtnfe form(numero, 0);
    // The client of that CPF is brought up to date.
    form.edtcnpj->setText(kCpf);
    // The apostrophe and the ampersand must reach the table unchanged. An apostrophe ends a text
    // in SQL, so a statement built by joining strings would break on this name.
    form.edtnome->setText("D'AVILA & FILHOS");
    form.edtemail->setText("novo@example.com");
    form.btcadastracliClick();
    // Exactly one row with the new name: the existing client was changed and no copy was added
    // beside it.
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from cliente where nome=?", {"D'AVILA & FILHOS"}).toInt(), 1);
    EXPECT_EQ(dm().dbdados.SelectValue("select nome from cliente where codigo=?", {kCliente}).toString(),
              "D'AVILA & FILHOS");
    EXPECT_EQ(dm().dbdados.SelectValue("select email_nfe from cliente where codigo=?", {kCliente}).toString(),
              "novo@example.com");
    // A document nobody has: a new client registered today (the figures of
    // a formatted CPF are another document).
    const int antes = dm().dbdados.SelectValue("select count(*) from cliente").toInt();
    form.edtcnpj->setText("11.222.333/0001-81");
    form.edtnome->setText("EMPRESA NOVA");
    form.btcadastracliClick();
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from cliente").toInt(), antes + 1);
    // The new row is looked up by the punctuated CNPJ, the form in which it was typed, and the
    // registration date must be the one of the overridden clock.
    EXPECT_EQ(dm().dbdados.SelectValue("select datacadastro from cliente where cnpj='11.222.333/0001-81'").toDate(),
              kHoje);
    EXPECT_TRUE(dm().dbdados.SelectValue("select dados from cliente where cnpj='11.222.333/0001-81'")
                    .toString()
                    .contains("EMPRESA NOVA"));
}

// Begins with an empty items page and goes through insert, edit and delete, checking the totals
// after each step. The dialog scope covers all of it, so the notices are compared once at the end.
TEST_P(EdicaoNFe, ItemsPageOpensTheItemFormAndShowsTheTotals)
{
    DocumentoTeste d = documentoSimples();
    d.itens.clear();
    // The credit flag makes the simplified-regime panel appear on the items page, and the rate of
    // 2.5 is used for the credit shown there.
    d.nfe["aproveitamento_de_credito_ICMS"] = true;
    d.nfe["aliquota_aproveitammento_icms"] = 2.5;
    d.nfe["Total_ICMSTot_vFrete"] = 10.0;
    const int numero = documento(d);
    Tfrmedtnfe form(numero, 0);
    DialogResponderScope dialogos(responde(true));
    form.pgnf->setCurrentWidget(form.tbsprod);
    EXPECT_FALSE(form.pnsimples->isHidden());
    // With no item to work on, both buttons must stop at a notice; the empty list below shows that
    // the item form was not opened.
    form.btalterarprodClick();
    form.btapagarprodClick();
    EXPECT_TRUE(itensAbertos.empty());

    // INS: the item form adds a row; the totals follow.
    aoAbrirItem = [this](int n, bool) {
        inserir("nfe1", [&] {
            auto i = item(SaleCatalogue::kArroz, 2, 50);
            i["numero"] = n;
            return i;
        }());
    };
    QTest::keyClick(form.dbgridprod, Qt::Key_Insert);
    ASSERT_EQ(itensAbertos.size(), 1u);
    EXPECT_EQ(itensAbertos[0], std::make_pair(numero, true));
    EXPECT_EQ(form.edttotalvlprod->text(), "100,00");
    EXPECT_EQ(form.edtfrete->text(), "10,00");
    // Goods of 100 (2 x 50) plus freight of 10 give 110. The credit is 2.5 percent of the goods
    // alone, 2.50; on 110 it would have been 2.75.
    EXPECT_EQ(form.edttotalnf->text(), "110,00");
    EXPECT_EQ(form.lbvaloricmscredito->text(), "2,50");
    // With a single item the whole freight of 10 falls on its row, written there when the items
    // page recomputes the document.
    EXPECT_DOUBLE_EQ(coluna("nfe1", "VL_Frete_Distribuido", numero).toDouble(), 10);
    // ENTER: the form on the current item.
    aoAbrirItem = [](int n, bool) {
        ::dm().dbdados.Exec("update nfe1 set qtde=3,VL_PROD=150,TOTAL_Vl_Prod=150 where numero=?", {n});
    };
    QTest::keyClick(form.dbgridprod, Qt::Key_Return);
    ASSERT_EQ(itensAbertos.size(), 2u);
    EXPECT_FALSE(itensAbertos[1].second);
    EXPECT_EQ(form.edttotalvlprod->text(), "150,00");
    // DEL, confirmed.
    QTest::keyClick(form.dbgridprod, Qt::Key_Delete);
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from nfe1 where numero=?", {numero}).toInt(), 0);
    EXPECT_EQ(form.edttotalvlprod->text(), "0,00");
    EXPECT_EQ(avisos(dialogos), (QStringList{"Não existe produto para alterar !", "Não existe produto para apagar !",
                                             "O ítem selecionado será excluído ?!"}));
}

// Covers making installments from a plan, making them again with the overwrite refused, with an
// empty plan and with a confirmed one, and finally typing one by hand.
TEST_P(EdicaoNFe, InstallmentsFromAPlan)
{
    const ClockOverride relogio(kHoje);
    // Plan 91 has three installments, the first after 30 days and the others 30 days apart. Plan
    // 92 has none and is there to show what an empty plan does to existing installments.
    dm().dbdados.Exec("insert into desdobra (codigo,descricao,parcelas,partida,periodo,tipo) values "
                      "(91,'3 X 30/30',3,30,30,0),(92,'NADA',0,0,0,0)");
    DocumentoTeste d = documentoSimples();
    // The last five digits of this number reappear in the bank number of each installment: 1234567
    // gives 34567, and adding the installment's 01 gives 3456701.
    d.nfe["cNF"] = 1234567;
    const int numero = documento(d);
    // A second document with one installment of its own, counted at the end to show that deleting
    // and rebuilding stays within the document being edited.
    const int outro = documentoNovo();
    int plano = 91;
    // Answers the dialogs of a division: the payment form is always DINHEIRO, the plan is
    // whichever code plano holds at that moment, and the overwrite question gets sim. The plan is
    // captured by reference so that the test can change it between scopes.
    const auto escolhas = [&plano](bool sim) {
        return [&plano, sim](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmbuscaforma*>(r.dialog.data())) {
                ASSERT_TRUE(TabelaFormas().Locate("descricao", "DINHEIRO"));
                f->btokClick();
            } else if (auto* p = qobject_cast<Tfrmbuscapgto*>(r.dialog.data())) {
                ASSERT_TRUE(TabelaParcelamentos().Locate("codigo", plano));
                p->btokClick();
            } else if (r.name.startsWith("Tfrmalerta")) {
                QTest::keyClick(r.dialog, sim ? Qt::Key_Return : Qt::Key_Escape);
            }
        };
    };
    Tfrmedtnfe form(numero, 0);
    form.FormActivate(); // the totals recomputed, as every showing does
    form.pgnf->setCurrentWidget(form.tbspgto);
    // Reads the rows from the table rather than the grid, one text for each, ordered by
    // installment number so that the comparison does not depend on the engine's row order.
    const auto parcelas = [numero] {
        QStringList r;
        for (const Row& l :
             ::dm()
                 .dbdados
                 .Select("select dup,dup_banco,venc,valor,forma from nfe2 where numero=? order by dup", {numero})
                 .rows)
            r << QStringList{l.value(0).toString(), l.value(1).toString(), l.value(2).toDate().toString("dd/MM/yyyy"),
                             QString::number(l.value(3).toDouble(), 'f', 2), l.value(4).toString()}
                     .join(u' ');
        return r;
    };
    // 100 divided by three is 33.33, and the cent left over goes to the first installment: 33.34 +
    // 33.33 + 33.33 = 100. The dates are 16 March plus 30, 60 and 90 days, counted in days and not
    // in months, which is why the last one falls on the 14th.
    const QStringList esperadas{"001 3456701 15/04/2026 33.34 DINHEIRO", "002 3456702 15/05/2026 33.33 DINHEIRO",
                                "003 3456703 14/06/2026 33.33 DINHEIRO"};
    {
        DialogResponderScope dialogos(escolhas(true));
        QTest::keyClick(form.dbgriddup, Qt::Key_F2);
        // With no installments of its own to replace, the first division must not ask about
        // overwriting.
        EXPECT_TRUE(avisos(dialogos).isEmpty()) << textos(dialogos).toStdString();
    }
    EXPECT_EQ(parcelas(), esperadas);
    EXPECT_EQ(form.edtfaturado->text(), "100,00");
    EXPECT_EQ(form.edtsaldofat->text(), "0,00");
    {
        // Again: the overwrite is asked; refused, nothing changes.
        DialogResponderScope dialogos(escolhas(false));
        form.btparcelarClick();
        EXPECT_EQ(avisos(dialogos), QStringList{"O parcelamento realizado será sobreposto ?!"});
    }
    {
        // Confirmed with a plan of no installments: the old ones stay.
        plano = 92;
        DialogResponderScope dialogos(escolhas(true));
        form.btparcelarClick();
    }
    EXPECT_EQ(parcelas(), esperadas);
    {
        plano = 91;
        DialogResponderScope dialogos(escolhas(true));
        // The same plan confirmed again gives the same three rows, so the old ones were replaced
        // and not added to.
        form.btparcelarClick();
        EXPECT_EQ(avisos(dialogos), QStringList{"O parcelamento realizado será sobreposto ?!"});
    }
    EXPECT_EQ(parcelas(), esperadas);
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from nfe2 where numero=?", {outro}).toInt(), 1);

    // Typed: a new installment proposes the balance.
    DialogResponderScope dialogos(responde(true));
    // Removes the first installment, the one of 33.34, and the balance grows by that amount.
    QTest::keyClick(form.dbgriddup, Qt::Key_Delete);
    EXPECT_EQ(form.edtsaldofat->text(), "33,34");
    QTest::keyClick(form.dbgriddup, Qt::Key_Insert);
    EXPECT_EQ(form.pgparcelas->currentWidget(), form.tsedicaodup);
    EXPECT_EQ(form.edtvalordup->text(), "33,34");
    EXPECT_EQ(form.edtvencdup->text(), "16/03/2026");
    // The first save is refused because the new installment still lacks data, and the editor stays
    // open with its proposals. Once the number and the payment form are typed, the same button
    // stores it.
    form.btsalvadupClick();
    form.edtdup->setText("004");
    form.edtforma->setText("PIX");
    form.btsalvadupClick();
    EXPECT_EQ(form.pgparcelas->currentWidget(), form.tsparcelas);
    EXPECT_EQ(form.edtsaldofat->text(), "0,00");
    // Two spaces follow 004 because a typed installment has no bank number, unlike those made from
    // a plan.
    EXPECT_EQ(parcelas().last(), "004  16/03/2026 33.34 PIX");
    EXPECT_EQ(avisos(dialogos),
              (QStringList{"A duplicata selecionada será excluída ?!", "Falta dados para salvar o pagamento !"}));
}

// Takes a reference through its whole life: presets, field checks, a refused save, a stored row,
// reopening and deletion. The eight notices are compared in order at the end.
TEST_P(EdicaoNFe, ReferencedDocuments)
{
    const ClockOverride relogio(kHoje);
    // The shop's own state is the source of the state proposed for a new reference.
    dm().dbdados.Exec("update sistema set uf='SP'");
    const int numero = documentoNovo();
    Tfrmedtnfe form(numero, 0);
    form.pgnf->setCurrentWidget(form.TabSheet1);
    DialogResponderScope dialogos(responde(true));
    QTest::keyClick(form.dbgridnfref, Qt::Key_Insert);
    ASSERT_EQ(form.pgreferencias->currentWidget(), form.tsedicaoref);
    // The presets of a new reference.
    EXPECT_EQ(form.rgtipo->itemIndex(), 0);
    EXPECT_EQ(form.edtufref->text(), "SP");
    // Year and month of the overridden date, 16 March 2026, as two digits each.
    EXPECT_EQ(form.edtaammref->text(), "26-03");
    EXPECT_EQ(form.edtmodeloref->text(), "04");
    EXPECT_EQ(form.edtserieref->text(), "1");
    EXPECT_EQ(form.rgmodeloecf->itemIndex(), 2);
    EXPECT_EQ(form.edtnumeroecfref->text(), "0001");

    // Leaving the field checks it; the window going behind a notice does not.
    QFocusEvent paraOutro(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(form.edtcnpjref, &paraOutro);
    QFocusEvent atras(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(form.edtcnpjref, &atras);
    // The document and registration checks.
    for (const char* texto : {"12345678900", "11222333000180", "", "123"}) {
        form.edtcnpjref->setText(texto);
        form.edtcnpjrefExit();
    }
    form.edtcnpjref->setText("11222333000181");
    form.edtcnpjrefExit();
    EXPECT_EQ(form.edtcnpjref->text(), "11.222.333/0001-81");
    form.edtieref->setText("110042490114");
    form.edtierefExit();
    EXPECT_EQ(form.edtieref->text(), "110.042.490.114");
    // The same registration number that passed for SP is tried under RJ. Its check depends on the
    // state, so it is refused and the field is emptied.
    form.edtufref->setText("RJ");
    form.edtieref->setText("110042490114");
    form.edtierefExit();
    EXPECT_TRUE(form.edtieref->text().isEmpty());

    // A state that does not exist does not stop the save: it is stored as code -1, as the row read
    // below shows.
    form.edtufref->setText("XX");
    form.edtnumeronfref->setText("123");
    // With no type selected the save is refused and the editor stays open; choosing a type and
    // saving again closes it and returns to the list.
    form.rgtipo->setItemIndex(-1);
    form.btsalvarefClick();
    form.rgtipo->setItemIndex(2);
    form.btsalvarefClick();
    EXPECT_EQ(form.pgreferencias->currentWidget(), form.tsdocumentos);
    const Row r =
        dm().dbdados
            .Select("select tipo,cUF,AAMM,CNPJCPF,modelo,serie,nNF,ECF_modelo,ECF_nECF from nfe4 where numero=?",
                    {numero})
            .rows.at(0);
    // The number and series typed as text come back as integers, while the ECF number keeps its
    // leading zeros as text.
    EXPECT_EQ(QVariantList(r), (QVariantList{2, -1, "26-03", "11.222.333/0001-81", "04", 1, 123, 2, "0001"}));
    // Changed: the state shown from its code.
    dm().dbdados.Exec("update nfe4 set cUF=33 where numero=?", {numero});
    form.MostrarReferencias();
    QTest::keyClick(form.dbgridnfref, Qt::Key_Return);
    EXPECT_EQ(form.edtufref->text(), "RJ");
    EXPECT_EQ(form.rgtipo->itemIndex(), 2);
    // Leaves the editor without saving, so that the DEL below acts on the list.
    form.btcancelarefClick();
    QTest::keyClick(form.dbgridnfref, Qt::Key_Delete);
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from nfe4 where numero=?", {numero}).toInt(), 0);
    EXPECT_EQ(
        avisos(dialogos),
        (QStringList{"CNPJ ou CPF deve ser informado corretamente !!", "O CPF digitado não é válido !!",
                     "O CNPJ digitado não é válido !!", "CNPJ ou CPF deve ser informado corretamente !!",
                     "CNPJ ou CPF deve ser informado corretamente !!", "Inscrição estadual inválida para a UF !",
                     "Selecione o tipo de documento referenciado !", "O documento selecionado será excluído ?!"}));
}

// A referenced NF-e or NFC-e is named by its whole key in the grid.
TEST_P(EdicaoNFe, TheReferencesGridShowsTheKeyWhole)
{
    const QString chave = QStringLiteral("35260311222333000181550010000000411314159260");
    DocumentoTeste d = documentoSimples();
    d.nfe["nNF"] = 0;
    d.referencias = {QVariantMap{{"tipo", 3}, {"cUF", 35}, {"chave_nfe", chave}}};
    const int numero = documento(d);
    Tfrmedtnfe form(numero, 0);
    form.pgnf->setCurrentWidget(form.TabSheet1);
    const QAbstractItemModel* m = form.dbgridnfref->model();
    // The column is found by its title, so the test keeps working if the order of the columns
    // changes. The local name hides the fixture's coluna() for the rest of this test.
    int coluna = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Chave NF-e / NFC-e"))
            coluna = c;
    ASSERT_GE(coluna, 0);
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->index(0, coluna).data().toString(), chave);
    // Compares the column's width with the width of the key in the grid's own font, because a key
    // cut off on the screen would still be complete in the model.
    EXPECT_GE(form.dbgridnfref->columnWidth(coluna), form.dbgridnfref->fontMetrics().horizontalAdvance(chave));
}

// Each save closes its window, so the steps run in separate blocks, each with a new form that
// reads what the previous one stored.
TEST_P(EdicaoNFe, DeliveryAndObservationSavesCloseTheWindow)
{
    const int numero = documentoNovo();
    {
        Tfrmedtnfe form(numero, 0);
        form.pgnf->setCurrentWidget(form.TabSheet4);
        form.edtcnpjentrega->setText("12345678909");
        form.edtenderecoentrega->setText("RUA DA ENTREGA");
        form.edtufentrega->setText("SP");
        // The combination is sent to a header field while the delivery page is open; the choice it
        // makes must be part of what the delivery save writes.
        QTest::keyClick(form.edtnumero, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(form.rgentrega->itemIndex(), 1);
        // ENTER in the state field saves the page and accepts the dialog, without a button being
        // pressed.
        QTest::keyClick(form.edtufentrega, Qt::Key_Return);
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(coluna("nfe", "tipoentrega", numero).toInt(), 1);
    EXPECT_EQ(coluna("nfe", "enderecoentrega", numero).toString(), "RUA DA ENTREGA");
    EXPECT_EQ(coluna("nfe", "cnpj_entrega", numero).toString(), "12345678909");
    {
        Tfrmedtnfe form(numero, 0);
        form.pgnf->setCurrentWidget(form.TabSheet5);
        form.edtobs->setPlainText("LINHA UM\nLINHA DOIS");
        form.btsalvaobsClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(coluna("nfe", "obs_estendida", numero).toString(), "LINHA UM\nLINHA DOIS");
    Tfrmedtnfe form(numero, 0);
    form.pgnf->setCurrentWidget(form.TabSheet5);
    // Changing to the page loads the stored text, and the line break must come back as it was
    // written.
    EXPECT_EQ(form.edtobs->toPlainText(), "LINHA UM\nLINHA DOIS");
    QTest::keyClick(form.edtobs, Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

// Verifies twice on the same form: first a note that passes, then one made invalid behind it,
// which must be refused.
TEST_P(EdicaoNFe, VerificationNeverChangesTheNumbers)
{
    const int numero = documentoNovo();
    Tfrmedtnfe form(numero, 0);
    {
        DialogResponderScope dialogos;
        form.btverificarClick();
        EXPECT_EQ(avisos(dialogos), QStringList{"Nota validada com sucesso !"}) << textos(dialogos).toStdString();
    }
    ASSERT_EQ(danfe_->impressoes.size(), 1u);
    EXPECT_TRUE(danfe_->impressoes[0].preview);
    EXPECT_TRUE(danfe_->impressoes[0].assinada);
    // The verified note carries 99999999 in both numbers, while the row keeps its 0 and 31415926.
    // A document can thus be checked before it has a number, and without using one up.
    EXPECT_EQ(danfe_->impressoes[0].nNF, 99999999);
    EXPECT_EQ(danfe_->impressoes[0].cNF, 99999999);
    EXPECT_EQ(coluna("nfe", "nNF", numero).toInt(), 0);
    EXPECT_EQ(coluna("nfe", "cNF", numero).toInt(), 31415926);
    // The note is signed and checked here without anything being sent.
    EXPECT_TRUE(envios().empty());

    // A note the schema refuses: the two lines and the reasons.
    dm().dbdados.Exec("update nfe set cidade='CIDADE QUE NAO HA' where numero=?", {numero});
    DialogResponderScope dialogos;
    form.btverificarClick();
    ASSERT_EQ(dialogos.seen().size(), 1u);
    EXPECT_EQ(dialogos.seen()[0].texts.mid(0, 2), (QStringList{"Erro nos dados da NFe.", "Erro de validação !"}));
    EXPECT_GT(dialogos.seen()[0].texts.size(), 2);
    // A refused verification must also end its transaction; one left open would hold up whatever
    // writes next.
    EXPECT_FALSE(dm().dbdados.InTransaction());
}

TEST_P(EdicaoNFe, TransmissionStampsTheSaleTheDocumentCameFrom)
{
    // Sale 57 made the document; sale 60 is the one on the sales screen now.
    vendas_ = 56;
    // The counter is set one below the wanted number, so this sale is recorded as 57 and the next
    // one as 60.
    const int venda =
        record(qvtest::Venda({qvtest::Item(SaleCatalogue::kArroz, 1, 100)}, {qvtest::Pago("DINHEIRO", 100)}));
    vendas_ = 59;
    const int atual = record(qvtest::RecordedSale{});
    ASSERT_EQ(venda, 57);
    // The terminal points to sale 60 while the form below is given 57. If the transmission looked
    // at the terminal instead of its own argument, the stamp would land on the wrong sale.
    terminal().numero_da_ultima_venda = atual;
    const int numero = documentoNovo();

    Tfrmedtnfe form(numero, venda);
    // Changed on the screen and not saved, to find out whether the transmission stores the header
    // before it builds the note.
    form.edtnome->setText("NOME DO ENVIO");
    {
        DialogResponderScope dialogos;
        form.bttransmitirClick();
        EXPECT_EQ(form.result(), QDialog::Accepted) << textos(dialogos).toStdString();
    }
    ASSERT_EQ(envios().size(), 1u);
    EXPECT_TRUE(coluna("nfe", "enviada", numero).toBool());
    EXPECT_EQ(coluna("nfe", "nome", numero).toString(), "NOME DO ENVIO") << "the header is saved first";
    // Reads the stamp from the sale and from one of its item rows in a single query, since both
    // tables carry the number.
    const auto carimbo = [](int v) {
        return ::dm()
            .dbdados
            .Select("select c.NFe_numero,i.NFe_numero from cupom c join cupom1 i on i.numero=c.numero "
                    "where c.numero=?",
                    {v})
            .rows.at(0);
    };
    // The document had no number when the window opened; 42 was assigned during the transmission
    // and appears in both tables.
    EXPECT_EQ(carimbo(venda), (QVariantList{42, 42}));
    EXPECT_TRUE(carimbo(atual).at(0).isNull());
    EXPECT_TRUE(carimbo(atual).at(1).isNull());
    // The sales screen's button now finds the sent document.
    terminal().numero_da_ultima_venda = venda;
    {
        DialogResponderScope dialogos;
        EmitirNFeDaUltimaVenda();
        EXPECT_EQ(avisos(dialogos), QStringList{"Esta nota já foi emitida ou inutilizada !"});
    }
    // Sent documents are refused.
    Tfrmedtnfe outra(numero, venda);
    {
        DialogResponderScope dialogos;
        outra.bttransmitirClick();
        EXPECT_EQ(avisos(dialogos), QStringList{"A NFe já foi transmitida ou inutilizada !"});
    }
    // Still one sending in total: neither the sales screen nor the second window got as far as the
    // authority.
    EXPECT_EQ(envios().size(), 1u);
}

// Separates two kinds of failure on one form. An error while building leaves the window open and
// the sale untouched; a refusal after sending closes the window and stamps the sale.
TEST_P(EdicaoNFe, FailedSendStampsTooButABuildErrorDoesNot)
{
    vendas_ = 56;
    const int venda =
        record(qvtest::Venda({qvtest::Item(SaleCatalogue::kArroz, 1, 100)}, {qvtest::Pago("DINHEIRO", 100)}));
    const auto carimbo = [venda] {
        return ::dm().dbdados.SelectValue("select NFe_numero from cupom where numero=?", {venda});
    };
    // A code outside its table: nothing built, nothing stamped, the window stays.
    setConfignf("modalidade", 1);
    const int numero = documentoNovo();
    dm().dbdados.Exec("update nfe1 set csosn='7' where numero=?", {numero});
    Tfrmedtnfe form(numero, venda);
    {
        DialogResponderScope dialogos;
        form.bttransmitirClick();
        EXPECT_EQ(dialogos.seen().size(), 1u);
    }
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(carimbo().isNull());
    EXPECT_TRUE(envios().empty());

    // Refused by the authority: the sale carries the number all the same.
    setConfignf("modalidade", 0);
    // Corrects the code in the row and uses the same form again, which shows that the failed
    // attempt left it usable.
    dm().dbdados.Exec("update nfe1 set csosn='102' where numero=?", {numero});
    qvtest::FakeSefazStep recusa;
    recusa.cStat = 539;
    recusa.xMotivo = "Rejeicao: Duplicidade de NF-e";
    // Queues the refusal for the authorization service, so the next sending reaches the authority
    // and is turned down.
    sefaz_->script("NfeAutorizacao", recusa);
    {
        DialogResponderScope dialogos;
        form.bttransmitirClick();
    }
    EXPECT_EQ(envios().size(), 1u);
    EXPECT_FALSE(coluna("nfe", "enviada", numero).toBool());
    // The window closes although the note was refused, so Accepted here means that a sending took
    // place, not that it succeeded.
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The number is compared with the one stored in the document, which had none before: a refused
    // note keeps its number, and the stamp leads back to it.
    EXPECT_EQ(carimbo().toInt(), coluna("nfe", "nNF", numero).toInt());
    // The sales screen's button opens the same document again.
    terminal().numero_da_ultima_venda = venda;
    EmitirNFeDaUltimaVenda();
    ASSERT_EQ(editados.size(), 1u);
    // The document is not marked as sent, so the button opens the editor again, with the same pair
    // of document and sale.
    EXPECT_EQ(editados[0], std::make_pair(numero, venda));
}

TEST_P(EdicaoNFe, PreviewOfUnsentAndSentNotes)
{
    const int numero = documentoNovo();
    {
        // No document has this number, so the form opens on nothing and the preview must stop at a
        // notice.
        Tfrmedtnfe nenhuma(999999, 0);
        DialogResponderScope dialogos;
        nenhuma.btvisualizarClick();
        EXPECT_EQ(avisos(dialogos), QStringList{"Não foi selecionada nenhuma NFe !"});
    }
    Tfrmedtnfe form(numero, 0);
    {
        // Not sent: built and previewed unsigned behind the notice.
        DialogResponderScope dialogos;
        form.btvisualizarClick();
        EXPECT_TRUE(avisos(dialogos).isEmpty()) << textos(dialogos).toStdString();
    }
    ASSERT_EQ(danfe_->impressoes.size(), 1u);
    EXPECT_TRUE(danfe_->impressoes[0].preview);
    EXPECT_FALSE(danfe_->impressoes[0].assinada);
    {
        // Transmits the same document, so the second half can work with a note that really has an
        // archived file.
        DialogResponderScope dialogos;
        form.bttransmitirClick();
    }
    ASSERT_TRUE(coluna("nfe", "enviada", numero).toBool());
    // Drops whatever was printed so far, so that index 0 below refers to the printing of the sent
    // note.
    danfe_->impressoes.clear();

    // Sent: printed from the archived XML of the data folder (in client/server
    // mode through the file server).
    setPath("NFe_DANFE_Mostrar_preview", false);
    Tfrmedtnfe enviada(numero, 0);
    {
        DialogResponderScope dialogos;
        enviada.btvisualizarClick();
        EXPECT_TRUE(avisos(dialogos).isEmpty()) << textos(dialogos).toStdString();
    }
    ASSERT_EQ(danfe_->impressoes.size(), 1u);
    EXPECT_TRUE(danfe_->impressoes[0].assinada);
    EXPECT_EQ(danfe_->impressoes[0].nNF, 42);
    EXPECT_FALSE(danfe_->impressoes[0].preview);
    // Without its file: refused.
    dm().dbdados.Exec("update nfe set Arquivo_XML_Enviado='nao-ha.xml' where numero=?", {numero});
    DialogResponderScope dialogos;
    enviada.btvisualizarClick();
    EXPECT_EQ(avisos(dialogos), QStringList{"Não é possível imprimir a DANFE !!!"});
}

// The first form lives in its own block, so its layout is on disk and the form is gone before the
// second one reads the file.
TEST_P(EdicaoNFe, ItemsGridLayoutIsKept)
{
    const int numero = documentoNovo();
    {
        Tfrmedtnfe form(numero, 0);
        form.MostrarProdutos();
        QHeaderView* h = form.dbgridprod->horizontalHeader();
        // Moves the column with logical index 3 to the front. moveSection counts visible
        // positions, so the logical index is converted first.
        h->moveSection(h->visualIndex(3), 0);
        // The width of 211 goes to the column that is now first, so its place and its width are
        // both tied to the same column.
        form.dbgridprod->setColumnWidth(h->logicalIndex(0), 211);
        // Closing is what writes the layout file; destroying the form is not relied on for it.
        form.FormClose();
    }
    ASSERT_TRUE(QFile::exists(ProgramFolder::file("nfegridprod.cnf")));
    Tfrmedtnfe form(numero, 0);
    form.MostrarProdutos();
    const int primeira = form.dbgridprod->horizontalHeader()->logicalIndex(0);
    // Checks the column by its title, since a width found at the right position could still belong
    // to another column.
    EXPECT_EQ(form.dbgridprod->model()->headerData(primeira, Qt::Horizontal).toString(), "Referência");
    EXPECT_EQ(form.dbgridprod->columnWidth(primeira), 211);
}

TEST_P(EdicaoNFe, OperationPicker)
{
    // Adds a second model with effect 1, which the picker must show as ENTRADA.
    dm().dbdados.Exec("insert into operacao (codigo,descricao,natureza_da_operacao,efeito_entrada_saida) values "
                      "(2,'DEVOLUCAO','DEVOLUCAO DE COMPRA',1)");
    // Builds the answer for the picker: a negative code leaves with ESC, another one is located in
    // the table and taken with ENTER. The assertion on the cast makes sure that no other window
    // opened instead.
    const auto escolhe = [](int codigo) {
        return [codigo](DialogRequest& r) {
            auto* f = qobject_cast<Tfrmbuscaoperacao*>(r.dialog.data());
            ASSERT_NE(f, nullptr) << r.name.toStdString();
            EXPECT_EQ(r.texts.value(0), "Seleção de operações");
            if (codigo < 0) {
                QTest::keyClick(f->dbgridoperacao, Qt::Key_Escape);
                return;
            }
            EXPECT_EQ(TabelaOperacoesNFe().RecordCount(), 2);
            ASSERT_TRUE(TabelaOperacoesNFe().Locate("codigo", codigo));
            EXPECT_EQ(TabelaOperacoesNFe().FieldByName("desc_efeito").AsString(), codigo == 2 ? "ENTRADA" : "SAÍDA");
            QTest::keyClick(f->dbgridoperacao, Qt::Key_Return);
        };
    };
    {
        DialogResponderScope d(escolhe(-1));
        EXPECT_FALSE(BuscarOperacaoNFe().has_value());
        EXPECT_TRUE(TabelaOperacoesNFe().IsEmpty()) << "a cancel leaves no row current";
    }
    {
        DialogResponderScope d(escolhe(2));
        EXPECT_EQ(BuscarOperacaoNFe(), 2);
    }
    // With the table empty there is no current row, and pressing OK must give no result instead of
    // a made-up code.
    dm().dbdados.Exec("delete from operacao");
    DialogResponderScope d([](DialogRequest& r) {
        if (auto* f = qobject_cast<Tfrmbuscaoperacao*>(r.dialog.data()))
            f->btokClick();
    });
    EXPECT_FALSE(BuscarOperacaoNFe().has_value());
}

// GoogleTest matches instantiations with tests when the run starts, so the test defined below this
// line also runs with both parameters.
QV_INSTANTIATE_BOTH_ENGINES(EdicaoNFe);

// Not a check: with QV_SCREENSHOTS naming a folder (and a real display, as
// under xvfb-run), saves every page of a filled document and the
// operation-model picker.
TEST_P(EdicaoNFe, Screenshots)
{
    const QString pasta = qEnvironmentVariable("QV_SCREENSHOTS");
    // Limited to one engine because both runs would write the same file names into the folder.
    if (pasta.isEmpty() || GetParam() != SqlEngine::SQLite)
        GTEST_SKIP() << "QV_SCREENSHOTS not set";
    const ClockOverride relogio(kHoje);
    DocumentoTeste d = documentoSimples();
    d.nfe["dSaiEnt"] = kHoje;
    d.nfe["hSaiEnt"] = QTime(15, 30);
    d.nfe["Total_ICMSTot_vFrete"] = 25.0;
    d.nfe["obs1"] = "DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL";
    d.nfe["obs2"] = "NAO GERA DIREITO A CREDITO FISCAL DE IPI";
    d.nfe["nometransp"] = "TRANSPORTES RAPIDO LTDA";
    d.nfe["cnpjtransp"] = "22.333.444/0001-81";
    d.nfe["cidadetransp"] = "CAMPINAS";
    d.nfe["uftransp"] = "SP";
    d.nfe["freteporcontade"] = 0;
    d.nfe["Vol_qVol"] = "3";
    d.nfe["Vol_esp"] = "CAIXA";
    d.nfe["Vol_pesoL"] = "31,500";
    d.nfe["Vol_pesoB"] = "33,000";
    d.nfe["tipoentrega"] = 1;
    d.nfe["enderecoentrega"] = "AV. DAS INDUSTRIAS";
    d.nfe["nro_entrega"] = "1500";
    d.nfe["bairroentrega"] = "DISTRITO INDUSTRIAL";
    d.nfe["cidadeentrega"] = "SAO PAULO";
    d.nfe["ufentrega"] = "SP";
    // Accents, an ordinal sign and a second line, to see how the observation page shows them.
    d.nfe["obs_estendida"] = "Pedido do cliente nº 4512.\nEntregar no período da manhã, das 8h às 11h.";
    QVariantMap feijao = item(SaleCatalogue::kArroz, 10, 8.9);
    feijao["descricao"] = "FEIJAO CARIOCA 1KG";
    d.itens = {item(SaleCatalogue::kArroz, 6, 25.9), feijao};
    d.parcelas = {parcela("BOLETO", 100, kHoje.addDays(30)), parcela("BOLETO", 99.4, kHoje.addDays(60))};
    d.referencias = {
        QVariantMap{{"tipo", 3}, {"cUF", 35}, {"chave_nfe", "35260311222333000181550010000000411314159260"}}};
    const int numero = documento(d);
    Tfrmedtnfe form(numero, 0);
    form.resize(1340, 720);
    // The window is never activated by a user here, so the steps that a showing would trigger are
    // called by hand: first the totals, then the header fields.
    form.FormActivate();
    form.MostrarDados();
    qvtest::Fotografar(form, "nfe_editor_dados.png");
    for (const auto& [pagina, nome] :
         {std::pair{form.tbsprod, "nfe_editor_produtos.png"}, std::pair{form.tbspgto, "nfe_editor_faturamento.png"},
          std::pair{form.TabSheet1, "nfe_editor_referencias.png"}, std::pair{form.TabSheet4, "nfe_editor_entrega.png"},
          std::pair{form.TabSheet5, "nfe_editor_observacao.png"}}) {
        // Changing the page also loads its data, so no further call is needed before the picture.
        form.pgnf->setCurrentWidget(pagina);
        qvtest::Fotografar(form, nome);
    }
    form.pgnf->setCurrentWidget(form.tbspgto);
    // Opens the installment editor on the current row. The reference editor is photographed in the
    // same way further down, each after returning to its own page.
    form.btalterardupClick();
    qvtest::Fotografar(form, "nfe_editor_parcela.png");
    form.pgnf->setCurrentWidget(form.TabSheet1);
    form.btnovarefClick();
    qvtest::Fotografar(form, "nfe_editor_referencia.png");
    // Two more models, one for each effect, so that the picker's list shows both.
    dm().dbdados.Exec("insert into operacao (codigo,descricao,natureza_da_operacao,efeito_entrada_saida) values "
                      "(2,'DEVOLUCAO','DEVOLUCAO DE COMPRA',1),(3,'REMESSA','REMESSA PARA CONSERTO',0)");
    // The picture is taken inside the responder, the only moment at which the modal picker is
    // open. Nothing is chosen, so the result of the call below is not used.
    DialogResponderScope dialogos([](DialogRequest& r) {
        if (auto* f = qobject_cast<Tfrmbuscaoperacao*>(r.dialog.data()))
            qvtest::Fotografar(*f, "nfe_operacoes.png");
    });
    BuscarOperacaoNFe();
}
