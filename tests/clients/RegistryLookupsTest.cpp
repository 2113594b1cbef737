// The registry lookups, the consumer identification and the agreement card
// on both engines: the municipality picker over a small `cidades` table and
// the client record's city lookup through it; the state registry dialog
// against the fake tax authority over TLS with a generated client
// certificate; the federal registry dialog on the fake registry; the
// identification of the NFC-e's consumer; the cards' page model and PDF.
#include "clients/ui/ClientScreens.h"
#include "clients/ui/ubuscacidades.h"
#include "clients/ui/ubuscacli.h"
#include "clients/ui/ubuscacnpjsefaz.h"
#include "clients/ui/ucadcli.h"
#include "clients/ui/uconsultacnpjcaptcha.h"
#include "clients/ui/ucpfcupom.h"
#include "clients/ui/uqrcartaoconvenio.h"
#include "core/ClientLookups.h"
#include "core/DataSet.h"
#include "core/DocumentChecks.h"
#include "core/LookupTables.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/ReportDialogs.h"
#include "core/ui/TecladoNumerico.h"
#include "platform/report/ReportLayout.h"
#include "pos/ClienteVenda.h"
#include "pos/NeighbourServices.h"
#include "pos/TerminalState.h"
#include "tests/clients/ClientsFixture.h"
#include "tests/fiscal/services/NFeTestSupport.h"
#include "tests/support/FakeConsultaCNPJ.h"
#include "tests/support/FakeSefaz.h"
#include "tests/support/FakeSefazCadastroCscDistribuicao.h"
#include "tests/support/Fotografia.h"
#include "tests/support/PdfTools.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test starts from a fresh terminal state and the same seven municipalities, and ends with
// every screen hook that these tests install taken out again. The derived fixtures add one service
// each: a fake tax authority, a fake federal registry, or shop and client rows. Tests drive the
// forms directly, or let a DialogResponderScope act inside the modal dialogs that a call opens,
// and then read back the fields, the recorded requests and the notices.
class RegistryLookups : public qvtest::ClientsEngines {
protected:
    void SetUp() override
    {
        ClientsEngines::SetUp();
        // dbs_ is null when the base set-up has no databases to offer. This return leaves only
        // this function, so a derived SetUp that touches the databases or its services tests dbs_
        // again.
        if (!dbs_)
            return;
        // The terminal state is registered by address, and estado_ is a member of the fixture.
        // TearDown therefore replaces it with null while the member is still alive.
        SetTerminalState(&estado_);
        InstalarClientes();
        // BOM JESUS is there twice, in PB and RS, for the ambiguous lookup, and PORTO begins two
        // names. PORTO AMAZONAS is inserted before PORTO ALEGRE, so table order and name order
        // differ. The doubled apostrophe is SQL quoting and stores a single one.
        exec("insert into cidades (id,uf,cidade) values ('4106902','PR','CURITIBA'),"
             "('4119905','PR','PORTO AMAZONAS'),('4314902','RS','PORTO ALEGRE'),('2502706','PB','BOM JESUS'),"
             "('4302709','RS','BOM JESUS'),('3545803','SP','SANTA BARBARA D''OESTE'),('5300108','DF','BRASILIA')");
    }
    void TearDown() override
    {
        // These hooks outlive a single test, and some hold a lambda over the fixture or a pointer
        // to one of its members. They are emptied here, before the members are destroyed, so that
        // the next test can't call into a fixture that is gone.
        Tfrmbuscacnpjsefaz::InstalarComponenteNFe({});
        qvcnpj::instalarConsultaCNPJ(nullptr);
        LookupScreens::InstalarTelaSefaz({});
        LookupScreens::InstalarTelaReceita({});
        TListaClientes::InstalarCartoesConvenio({});
        Tfrmcadcli::InstalarBuscaMunicipio({});
        InstalarServicosDeClientes(nullptr);
        SetTerminalState(nullptr);
        ClientsEngines::TearDown();
    }
    // The listed municipalities as "CITY/UF", in the grid's order.
    static QStringList lista()
    {
        // The walk moves the cursor of the dataset the picker itself works on. The record number
        // is saved first and put back afterwards, since tests go on to press keys or ask for the
        // current row. An empty list has no row to return to, hence the test for a number above
        // zero.
        DataSet& t = tblcidades();
        QStringList out;
        const int atual = t.RecNo();
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName("cidade").AsString() + "/" + t.FieldByName("uf").AsString();
        if (atual > 0)
            t.SetRecNo(atual);
        return out;
    }
    static void digita(Tfrmbuscacidades& f, const QString& texto)
    {
        // Letters are turned into key codes by their distance from A: 'p' becomes 'P', 15 places
        // on, which gives Qt::Key_P. Only letters and spaces may be passed. The text argument
        // keeps the case as written, so the capitals the tests expect come from the picker.
        for (QChar c : texto)
            f.Digita(c == u' ' ? Qt::Key_Space : Qt::Key_A + (c.toUpper().unicode() - u'A'), QString(c));
    }
    static QString atual() { return tblcidades().FieldByName("cidade").AsString(); }
    // The first lines of the notices shown.
    static QStringList avisos(const DialogResponderScope& s)
    {
        QStringList out;
        // Dialogs other than Tfrmalerta are passed over, so a test can compare the notices exactly
        // even when the form under test was itself opened as a dialog.
        for (const auto& v : s.seen())
            if (v.name == "Tfrmalerta" && !v.texts.isEmpty())
                out << v.texts.front();
        return out;
    }

    TerminalState estado_;
};

TEST_P(RegistryLookups, PickerFiltersLocatesAndSearchesAsTyped)
{
    Tfrmbuscacidades f;
    // The filter is set before FormActivate, which is what applies it to the dataset.
    f.filtro = "cidade='BOM JESUS'";
    f.FormActivate();
    EXPECT_EQ(lista(), (QStringList{"BOM JESUS/PB", "BOM JESUS/RS"}));

    // A letter that starts neither: the text search over every municipality.
    digita(f, "z");
    EXPECT_EQ(f.edtbusca->text(), "Z");
    EXPECT_TRUE(tblcidades().Filtered());
    EXPECT_EQ(tblcidades().Filter(), "textsearch('Z' in cidade)");
    EXPECT_TRUE(lista().isEmpty());
    // With no row listed there is no choice, and the result tests as false. With a row it compares
    // equal to a pair of city and UF, as further down.
    EXPECT_FALSE(f.Escolha());

    // Backspace to empty: everything, the caller's filter gone.
    f.Digita(Qt::Key_Backspace, QString());
    EXPECT_EQ(f.edtbusca->text(), "");
    EXPECT_FALSE(tblcidades().Filtered());
    // Seven is the number of rows the fixture inserts, so a change to that insert must be carried
    // over here.
    EXPECT_EQ(lista().size(), 7);

    // A prefix is located, the filter unchanged.
    digita(f, "porto");
    EXPECT_EQ(f.edtbusca->text(), "PORTO");
    EXPECT_FALSE(tblcidades().Filtered());
    // Both PORTO names match the prefix. The cursor lands on ALEGRE, which comes first by name
    // although AMAZONAS was inserted first.
    EXPECT_EQ(atual(), "PORTO ALEGRE");
    EXPECT_EQ(f.Escolha(), std::make_pair(QString("PORTO ALEGRE"), QString("RS")));

    // Other characters are not typed; a word inside a name is found by the
    // text search.
    EXPECT_FALSE(f.Digita(Qt::Key_1, "1"));
    EXPECT_FALSE(f.Digita(Qt::Key_Apostrophe, "'"));
    // Without clearing the box, the next letters would be added to PORTO. No municipality begins
    // with A, so "alegre" can't be located as a prefix and goes to the text search, which leaves
    // one row.
    f.edtbusca->clear();
    digita(f, "alegre");
    EXPECT_EQ(lista(), QStringList{"PORTO ALEGRE/RS"});
}

TEST_P(RegistryLookups, PickerWithAnApostropheInTheCallersFilter)
{
    Tfrmbuscacidades f;
    // The caller doubles the apostrophe because the name stands inside a quoted filter literal.
    // The row and the choice carry it once.
    f.filtro = "cidade='SANTA BARBARA D''OESTE'";
    f.FormActivate();
    EXPECT_EQ(lista(), QStringList{"SANTA BARBARA D'OESTE/SP"});
    EXPECT_EQ(f.Escolha(), std::make_pair(QString("SANTA BARBARA D'OESTE"), QString("SP")));
}

TEST_P(RegistryLookups, EscOrEnterOnAnEmptyListChoosesNothing)
{
    // The two passes reach an empty list by different ways. ESC replaces the full list with a
    // filter on an id that no row has, while Enter is pressed after a search for XYZ that matches
    // nothing. Either way the caller must see no choice.
    for (const bool esc : {true, false}) {
        Tfrmbuscacidades f;
        f.FormActivate();
        if (esc) {
            f.btvoltaClick();
            EXPECT_EQ(tblcidades().Filter(), "id='xxxxxx'");
        } else {
            digita(f, "xyz");
            f.btokClick();
        }
        EXPECT_TRUE(tblcidades().IsEmpty());
        EXPECT_FALSE(f.Escolha());
    }
}

TEST_P(RegistryLookups, ClientRecordCityThroughThePicker)
{
    // A name of two municipalities opens the picker on both; ESC keeps the
    // fields, a row chosen fills city and UF.
    bool escolhe = false;
    QStringList listados;
    // The responder runs while the picker is open and takes the list there, before closing the
    // picker can change the filter. It reads escolhe by reference, so the same responder answers
    // ESC the first time and Down with Return the second.
    DialogResponderScope dialogs([&](DialogRequest& r) {
        listados = lista();
        auto* grade = r.dialog->findChild<QTableView*>("dbgrid");
        if (escolhe)
            QTest::keyClick(grade, Qt::Key_Down);
        QTest::keyClick(grade, escolhe ? Qt::Key_Return : Qt::Key_Escape);
    });
    Tfrmcadcli f;
    f.FormShow();
    f.edtcidade->setText("BOM JESUS");
    // XX is no real UF. Finding it unchanged after ESC shows that the lookup wrote nothing, which
    // an empty field would not prove.
    f.edtuf->setText("XX");
    f.LocalizaCidade();
    EXPECT_EQ(dialogs.names(), QStringList{"Tfrmbuscacidades"});
    EXPECT_EQ(listados, (QStringList{"BOM JESUS/PB", "BOM JESUS/RS"}));
    EXPECT_EQ(f.edtcidade->text(), "BOM JESUS");
    EXPECT_EQ(f.edtuf->text(), "XX");
    escolhe = true;
    f.LocalizaCidade();
    // The picker opens on the PB row, and one Down moves to RS.
    EXPECT_EQ(f.edtuf->text(), "RS");

    // A name held once is taken at once, apostrophe and all.
    f.edtcidade->setText("SANTA BARBARA D'OESTE");
    f.LocalizaCidade();
    EXPECT_EQ(f.edtuf->text(), "SP");
    // The count is still two, one for each BOM JESUS lookup, so the name held once was resolved
    // without opening the picker.
    EXPECT_EQ(dialogs.names().size(), 2);
}

// ------------------------------------------------------------ state registry

// The dialog's NF-e component configured as the fiscal data module would:
// the fake authority's services, a generated client certificate, SP in
// homologation.
class SefazLookup : public RegistryLookups {
protected:
    void SetUp() override
    {
        RegistryLookups::SetUp();
        if (!dbs_)
            return;
        // The registry services are added to the fake before servicesIni() is taken for the
        // component, which gets its service addresses from that text.
        servicos_ = qvtest::addVoidingRegistryServices(fake_);
        nfe_ = std::make_unique<qvtest::NFeTestComponent>(pastaNFe_, fake_.servicesIni());
        nfe_->usarCertificadoDeTeste();
        // The dialog gets the component by reference through this lambda, which captures the
        // fixture. It must not be called after nfe_ is gone, and the base TearDown removes it in
        // time.
        Tfrmbuscacnpjsefaz::InstalarComponenteNFe([this]() -> qvfiscal::TQvNFe& { return nfe_->nfe; });
        // The CEP has seven digits here, without a leading zero, and the dialog is expected to
        // show it exactly so. The CNPJ has correct check digits, so the dialog's own validation
        // lets it through to the query.
        servicos_.cadastro->entradas = {
            "<infCad><IE>110042490114</IE><CNPJ>12345678000195</CNPJ><UF>SP</UF><cSit>1</cSit>"
            "<xNome>MERCADO BOM PRECO LTDA</xNome><xFant>BOM PRECO</xFant><ender><xLgr>AVENIDA PAULISTA</xLgr>"
            "<nro>1500</nro><xCpl>LOJA 3</xCpl><xBairro>BELA VISTA</xBairro><cMun>3550308</cMun>"
            "<xMun>SAO PAULO</xMun><CEP>1310200</CEP></ender></infCad>"};
    }
    // The nine result fields, in the order of the registration item.
    static QStringList resultados(const Tfrmbuscacnpjsefaz& f)
    {
        // The order must match kEncontrado entry for entry, since the tests compare whole lists.
        // The CNPJ and UF edits are left out because they are the query's input, with rules of
        // their own on failure and ESC.
        return {f.edtie->text(),          f.edtnome->text(),     f.edtfantasia->text(),
                f.edtcep->text(),         f.edtendereco->text(), f.edtnumero->text(),
                f.edtcomplemento->text(), f.edtbairro->text(),   f.edtcidade->text()};
    }
    static inline const QStringList kEncontrado = {"110042490114",     "MERCADO BOM PRECO LTDA",
                                                   "BOM PRECO",        "1310200",
                                                   "AVENIDA PAULISTA", "1500",
                                                   "LOJA 3",           "BELA VISTA",
                                                   "SAO PAULO"};
    // The failed query writes this file in the program folder. Its absence after a good query is
    // checked as well.
    QString arquivoDeErro() const { return ProgramFolder::file("erronabuscapelocnpj.txt"); }

    // Members are destroyed in reverse order, so the component goes first, then its folder, and
    // the fake server last. Keep nfe_ below the others, as it is built from them.
    qvtest::FakeSefaz fake_;
    qvtest::FakeVoidingRegistryServices servicos_{};
    qvtest::TestProgramFolder pastaNFe_;
    std::unique_ptr<qvtest::NFeTestComponent> nfe_;
};

TEST_P(SefazLookup, OneRegistrationFillsTheNineFields)
{
    Tfrmbuscacnpjsefaz f;
    // The CNPJ is typed with its punctuation, and the request must carry the fourteen digits
    // alone.
    f.edtcnpj->setText("12.345.678/0001-95");
    f.edtuf->setText("SP");
    f.btconsultarClick();
    EXPECT_EQ(resultados(f), kEncontrado);
    const qvtest::FakeSefazRequest r = fake_.lastRequest();
    EXPECT_EQ(r.requestField("CNPJ"), "12345678000195");
    EXPECT_EQ(r.requestField("UF"), "SP");
    EXPECT_FALSE(QFile::exists(arquivoDeErro()));
    // Confirm accepts here because a registration has been found. Without a query it is refused
    // with a notice, as the test of the refusals shows.
    f.btconfirmarClick();
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_P(SefazLookup, AnAnswerWithoutItemsChangesNothing)
{
    Tfrmbuscacnpjsefaz f;
    f.edtcnpj->setText("12345678000195");
    f.edtuf->setText("SP");
    f.btconsultarClick();
    // The first query has filled the fields, and this step scripts the authority's next answer: a
    // rejection without any infCad item. The fields must then still show the first result.
    fake_.script("NfeConsultaCadastro", [] {
        qvtest::FakeSefazStep s;
        s.cStat = 259;
        s.xMotivo = "Rejeicao: CNPJ da consulta nao cadastrado como contribuinte na UF";
        return s;
    }());
    DialogResponderScope dialogs;
    f.btconsultarClick();
    // Two requests prove that the second query really went out, so the unchanged fields are not
    // just the effect of a click that did nothing.
    EXPECT_EQ(fake_.requests().size(), 2u);
    EXPECT_EQ(resultados(f), kEncontrado);
    EXPECT_TRUE(dialogs.names().isEmpty());
}

TEST_P(SefazLookup, FailuresEmptyTheFieldsWriteTheFileAndKeepTheDialog)
{
    // One failure is an HTTP error answer and the other a connection dropped without an answer.
    // Both must end in the same way for the user.
    for (const auto falha : {qvtest::FakeSefazStep::Fault::Http500, qvtest::FakeSefazStep::Fault::CloseConnection}) {
        // The file of the previous pass is removed, so that finding one at the end proves that
        // this failure wrote it.
        QFile::remove(arquivoDeErro());
        fake_.script("NfeConsultaCadastro", qvtest::FakeSefazStep{});
        DialogResponderScope dialogs([&](DialogRequest& r) {
            // The responder is also called for the notice that the failed query opens, and that
            // one needs no action here.
            if (r.name != "Tfrmbuscacnpjsefaz")
                return;
            auto* f = qobject_cast<Tfrmbuscacnpjsefaz*>(r.dialog.data());
            f->btconsultarClick();
            // A good query comes first so that there is something to empty. Inside the lambda the
            // ASSERT leaves only the lambda, and the test goes on after the dialog.
            ASSERT_EQ(resultados(*f), kEncontrado);
            qvtest::FakeSefazStep passo;
            passo.fault = falha;
            fake_.script("NfeConsultaCadastro", passo);
            f->btconsultarClick();
            // Nine null strings stand for nine empty edits, since Qt compares a null string equal
            // to an empty one.
            EXPECT_EQ(resultados(*f), QStringList(9, QString()));
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->edtcnpj->text(), "12345678000195");
        });
        // The call opens the dialog modally, and the responder acts within it. The dialog is never
        // confirmed, so the result comes back with consultou false.
        const TCadastro_cliente c = ConsultaCNPJSefaz("12345678000195", "SP");
        EXPECT_FALSE(c.consultou);
        EXPECT_EQ(avisos(dialogs), QStringList{QString::fromUtf8("Consulta não realizada !")});
        QFile arquivo(arquivoDeErro());
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << static_cast<int>(falha);
        EXPECT_FALSE(arquivo.readAll().trimmed().isEmpty());
    }
}

TEST_P(SefazLookup, RefusalsInTheirOrderAndEscKeepsTheCnpj)
{
    // The first row has both an empty UF and wrong check digits, 00 in place of 95, and expects
    // the notice for missing data. This fixes the order: completeness is tested before validity.
    const struct {
        const char* cnpj;
        const char* uf;
        const char* aviso;
    } casos[] = {
        {"12345678000100", "", "Falta dados para efetuar a consulta !"},
        {"", "SP", "Falta dados para efetuar a consulta !"},
        {"12345678000100", "SP", "O CNPJ digitado é inválido !"},
    };
    for (const auto& c : casos) {
        DialogResponderScope dialogs;
        Tfrmbuscacnpjsefaz f;
        f.edtcnpj->setText(c.cnpj);
        f.edtuf->setText(c.uf);
        f.btconsultarClick();
        EXPECT_EQ(avisos(dialogs), QStringList{QString::fromUtf8(c.aviso)}) << c.cnpj << "/" << c.uf;
    }
    // All three refusals happen in the dialog, before anything is sent to the authority.
    EXPECT_TRUE(fake_.requests().empty());

    DialogResponderScope dialogs;
    Tfrmbuscacnpjsefaz f;
    f.btconfirmarClick();
    EXPECT_EQ(avisos(dialogs), QStringList{QString::fromUtf8("Não foi realizada nenhuma consulta !")});
    f.edtcnpj->setText("12345678000195");
    f.edtuf->setText("SP");
    f.btconsultarClick();
    // ESC after a good query empties the nine results and the UF but leaves the CNPJ, and the
    // dialog ends as rejected.
    QTest::keyClick(f.edtuf, Qt::Key_Escape);
    EXPECT_EQ(resultados(f), QStringList(9, QString()));
    EXPECT_EQ(f.edtuf->text(), "");
    EXPECT_EQ(f.edtcnpj->text(), "12345678000195");
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

TEST_P(SefazLookup, ClientRecordTakesTheRegistrationWithTheIeFormatted)
{
    DialogResponderScope dialogs([](DialogRequest& r) {
        if (r.name != "Tfrmbuscacnpjsefaz")
            return;
        // The responder types neither CNPJ nor UF. Return on the UF edit can query at once because
        // the client record has already handed both over.
        auto* uf = r.dialog->findChild<QLineEdit*>("edtuf");
        QTest::keyClick(uf, Qt::Key_Return); // Consultar
        r.dialog->findChild<QPushButton*>("btconfirmar")->click();
    });
    Tfrmcadcli f;
    f.FormShow();
    f.edtcnpj->setText("12.345.678/0001-95");
    f.edtuf->setText("SP");
    f.btbuscacnpjClick();
    // The dialog shows the state registration as plain digits, and the record groups them by
    // threes for SP: 110042490114 becomes 110.042.490.114.
    EXPECT_EQ(f.edtie->text(), "110.042.490.114");
    EXPECT_EQ(f.edtnome->text(), "MERCADO BOM PRECO LTDA");
    EXPECT_EQ(f.edtfantasia->text(), "BOM PRECO");
    EXPECT_EQ(f.edtendereco->text(), "AVENIDA PAULISTA");
    EXPECT_EQ(f.edtcidade->text(), "SAO PAULO");
    EXPECT_EQ(f.edtuf->text(), "SP");
}

// ---------------------------------------------------------- federal registry

class ReceitaLookup : public RegistryLookups {
protected:
    void SetUp() override
    {
        RegistryLookups::SetUp();
        qvcnpj::instalarConsultaCNPJ(&registro_);
    }
    qvtest::FakeConsultaCNPJ registro_;
};

TEST_P(ReceitaLookup, CaptchaPerActivationAndQueryOnlyWithEverythingFilled)
{
    Tfrmconsultacnpjcaptcha f;
    f.edtcnpj->setText("12.345.678/0001-95");
    // Showing the form activates it, and that fetches the first captcha. The button then fetches
    // the second.
    f.show();
    EXPECT_EQ(registro_.captchas, 1);
    ASSERT_TRUE(f.Imagem->pixmap().toImage().size() == QSize(180, 50));
    f.btnovacaptcha->click();
    EXPECT_EQ(registro_.captchas, 2);

    // No captcha, no query; nor with an invalid or empty CNPJ.
    f.ButBuscarClick();
    f.edtcaptcha->setText(registro_.texto);
    f.edtcnpj->setText("12.345.678/0001-00");
    f.ButBuscarClick();
    f.edtcnpj->clear();
    f.ButBuscarClick();
    EXPECT_TRUE(registro_.consultas.isEmpty());

    // A wrong text: nothing changes.
    f.edtcnpj->setText("12.345.678/0001-95");
    f.edtcaptcha->setText("XXXXX");
    f.ButBuscarClick();
    EXPECT_EQ(f.EditRazaoSocial->text(), "");

    // The right one fills every edit and the secondary activities in order.
    f.edtcaptcha->setText(registro_.texto);
    QTest::keyClick(f.edtcaptcha, Qt::Key_Return);
    // The query with the wrong text did go out, so it counts as the first of the two. The CNPJ is
    // passed on with its mask, together with the text typed.
    ASSERT_EQ(registro_.consultas.size(), 2);
    EXPECT_EQ(registro_.consultas.back(), qMakePair(QString("12.345.678/0001-95"), registro_.texto));
    EXPECT_EQ(f.EditTipo->text(), "MATRIZ");
    EXPECT_EQ(f.EditRazaoSocial->text(), "COMERCIO DE TESTE LTDA");
    EXPECT_EQ(f.EditAbertura->text(), "07/03/2011");
    EXPECT_EQ(f.EditCNAE1->text(), registro_.empresa.CNAE1);
    EXPECT_EQ(f.EditEmail->text(), "contato@lojateste.com.br");
    EXPECT_EQ(f.EditTelefone->text(), "(41) 3333-4444");
    QStringList cnae2;
    for (int i = 0; i < f.ListCNAE2->count(); ++i)
        cnae2 << f.ListCNAE2->item(i)->text();
    EXPECT_EQ(cnae2, registro_.empresa.CNAE2);
}

TEST_P(ReceitaLookup, ConfirmNeedsACompanyAndTheRecordTakesIt)
{
    bool consulta = false;
    // The flag is read on each opening. While it is false the responder only presses Confirm,
    // which is refused because no company has been found. When it is true, the query follows and a
    // second Confirm hands the company over.
    DialogResponderScope dialogs([&](DialogRequest& r) {
        if (r.name != "Tfrmconsultacnpjcaptcha")
            return;
        auto* f = qobject_cast<Tfrmconsultacnpjcaptcha*>(r.dialog.data());
        f->btconfirmarClick();
        if (consulta) {
            f->edtcaptcha->setText(registro_.texto);
            f->ButBuscarClick();
            f->btconfirmarClick();
        }
    });
    Tfrmcadcli cadastro;
    cadastro.FormShow();
    cadastro.edtcnpj->setText("12345678000195");
    cadastro.btbuscacnpjrfbClick();
    EXPECT_EQ(avisos(dialogs), QStringList{QString::fromUtf8("Não foi realizada nenhuma consulta !")});
    EXPECT_EQ(cadastro.edtnome->text(), "");
    // A single captcha shows that opening the dialog once fetched one, and that the refused
    // Confirm asked for no other.
    EXPECT_EQ(registro_.captchas, 1);

    consulta = true;
    cadastro.btbuscacnpjrfbClick();
    // The record held bare digits, yet the registry receives the masked form, so the formatting
    // happens on the way between the two.
    EXPECT_EQ(registro_.consultas.back().first, "12.345.678/0001-95");
    EXPECT_EQ(cadastro.edtnome->text(), "COMERCIO DE TESTE LTDA");
    EXPECT_EQ(cadastro.edtfantasia->text(), "LOJA TESTE");
    EXPECT_EQ(cadastro.edtcep->text(), "80010-000");
    EXPECT_EQ(cadastro.edtcidade->text(), "CURITIBA");
    EXPECT_EQ(cadastro.edtfone->text(), "(41) 3333-4444");
    EXPECT_EQ(cadastro.edtemail->text(), "contato@lojateste.com.br");
}

TEST_P(ReceitaLookup, WithoutABackendConsultarSaysSo)
{
    // This takes out the fake that SetUp installed. The captcha text must be filled in all the
    // same, or the form would stop at the empty field before it noticed that there is no backend.
    // Exactly one notice is expected from the whole sequence.
    qvcnpj::instalarConsultaCNPJ(nullptr);
    DialogResponderScope dialogs;
    Tfrmconsultacnpjcaptcha f;
    f.edtcnpj->setText("12.345.678/0001-95");
    f.NovaCaptcha();
    f.edtcaptcha->setText("ABC");
    f.ButBuscarClick();
    EXPECT_EQ(avisos(dialogs), QStringList{QString::fromUtf8(
                                   "A consulta de CNPJ na Receita Federal não está disponível nesta instalação !")});
    EXPECT_EQ(f.EditRazaoSocial->text(), "");
}

// -------------------------------------------------- consumer identification

TEST_P(RegistryLookups, IdentificationAcceptsEmptyCpfOrCnpjAsTyped)
{
    // An empty text is accepted, as the consumer need not be identified. Twelve and thirteen
    // digits fit neither the eleven of a CPF nor the fourteen of a CNPJ. For 123.456.789 the
    // weighted sums are 210 and 255, which give the check digits 0 and 9, so 09 passes and 00 is
    // refused.
    const struct {
        const char* digitado;
        bool aceito;
    } casos[] = {
        {"", true},
        {"123.456.789-09", true},
        {"12.345.678/0001-95", true},
        {"123456789012", false},
        {"1234567890123", false},
        {"123.456.789-00", false},
    };
    for (const auto& c : casos) {
        // The preset value shows that a refused text leaves the sale's consumer untouched. An
        // accepted one is stored with its punctuation, and the empty one replaces the preset.
        terminal().Venda_cliente.cnpj = "PRESET";
        DialogResponderScope dialogs;
        Tfrmcpfcupom f;
        f.FormActivate();
        f.edtcpf->setText(c.digitado);
        QTest::keyClick(f.edtcpf, Qt::Key_Return);
        EXPECT_EQ(f.result() == QDialog::Accepted, c.aceito) << c.digitado;
        EXPECT_EQ(terminal().Venda_cliente.cnpj, c.aceito ? QString(c.digitado) : QString("PRESET")) << c.digitado;
        EXPECT_EQ(avisos(dialogs),
                  c.aceito ? QStringList() : QStringList{QString::fromUtf8("CPF ou CNPJ inválido !!!")});
    }
}

TEST_P(RegistryLookups, IdentificationEscEmptiesAndTheCloseBoxChangesNothing)
{
    // The two ways out differ on purpose: ESC means no identification and empties the stored
    // value, while closing the window keeps what was there. The dialog opens with that value
    // already in the edit.
    for (const bool esc : {true, false}) {
        terminal().Venda_cliente.cnpj = "123.456.789-09";
        DialogResponderScope dialogs([&](DialogRequest& r) {
            auto* edit = r.dialog->findChild<QLineEdit*>("edtcpf");
            EXPECT_EQ(edit->text(), "123.456.789-09");
            // Without touch mode the form is 600 wide and hides its keypad. In touch mode it
            // widens to 945.
            EXPECT_EQ(r.dialog->width(), 600);
            EXPECT_FALSE(r.dialog->findChild<TecladoNumerico*>()->isVisible());
            if (esc)
                QTest::keyClick(edit, Qt::Key_Escape);
            else
                r.dialog->close();
        });
        IdentificarConsumidor(terminal().Venda_cliente.cnpj);
        EXPECT_EQ(dialogs.names(), QStringList{"Tfrmcpfcupom"});
        EXPECT_EQ(terminal().Venda_cliente.cnpj, esc ? QString() : QString("123.456.789-09"));
    }
}

// The state's programme is named only to the shops of that state.
TEST_P(RegistryLookups, IdentificationNamesNotaGauchaOnlyInRioGrandeDoSul)
{
    for (const char* uf : {"SP", "RS"}) {
        // The UF is stored before the form is built, because the title is checked straight after
        // construction, without activating the form.
        SistemaSettings(dm().dbdados).setValue(QStringLiteral("uf"), QString::fromLatin1(uf));
        Tfrmcpfcupom f;
        EXPECT_EQ(f.windowTitle().contains(QString::fromUtf8("Nota Gaúcha")), QLatin1String(uf) == "RS") << uf;
        EXPECT_TRUE(f.windowTitle().startsWith(QString::fromUtf8("Identificação do consumidor")));
    }
}

TEST_P(RegistryLookups, TouchTerminalTypesOnTheKeypad)
{
    // The value 1 puts the terminal in touch mode, which the form reads when it opens.
    PathSettings(dblocal()).setValue("NFCE_Modo_operacao", 1);
    terminal().Venda_cliente.cnpj.clear();
    DialogResponderScope dialogs([](DialogRequest& r) {
        auto* teclado = r.dialog->findChild<TecladoNumerico*>();
        EXPECT_EQ(r.dialog->width(), 945);
        EXPECT_TRUE(teclado->isVisible());
        // The keys first spell 123.456.789-00. Back then removes the last zero and 9 takes its
        // place, which covers correcting an entry as well as the separators.
        for (const char* t : {"1", "2", "3", ".", "4", "5", "6", ".", "7", "8", "9", "-", "0", "0", "Back", "9"})
            teclado->tecla(t)->click();
        EXPECT_EQ(r.dialog->findChild<QLineEdit*>("edtcpf")->text(), "123.456.789-09");
        teclado->tecla("Enter")->click();
    });
    IdentificarConsumidor(QString());
    EXPECT_EQ(terminal().Venda_cliente.cnpj, "123.456.789-09");
}

// ------------------------------------------------------------ agreement card

class AgreementCards : public RegistryLookups {
protected:
    void SetUp() override
    {
        RegistryLookups::SetUp();
        if (!dbs_)
            return;
        SistemaSettings sistema(banco());
        sistema.setValue("fantasia", "MERCADINHO DA VILA");
        sistema.setValue("razao", "MERCADINHO DA VILA COMERCIO LTDA");
        // Three of the names contain CONVENIAD and DIEGO's does not, so a search for that text has
        // a row to leave out.
        exec("insert into cliente (codigo,nome,cliente,fornecedor,dados,id) values "
             "(1,'CONSUMIDOR',true,false,'CONSUMIDOR',''),"
             "(7,'ANA CONVENIADA',true,false,'ANA CONVENIADA','"
             + id("541203400007") + "'),(8,'BETO CONVENIADO',true,false,'BETO CONVENIADO','" + id("541203400008")
             + "'),(9,'CAIO CONVENIADO',true,false,'CAIO CONVENIADO','" + id("541203400009")
             + "'),(10,'DIEGO AVULSO',true,false,'DIEGO AVULSO','" + id("541203400010") + "')");
    }
    // Completes twelve digits to an EAN-13 number. For 541203400007 the digits weighted 1 and 3 in
    // turn add up to 58, so the check digit is 2 and the id is 5412034000072.
    static QString id(const QString& doze) { return doze + DigitoEAN13(doze); }
    // The PDF the preview saves when "Cartão Convênio" is clicked on the
    // search filtered by the text.
    QString cartoesDaBusca(const QString& busca)
    {
        // The report dialogs are installed before the click, so that printing opens the preview,
        // where the responder can save the PDF.
        InstalarDialogosDeRelatorio();
        const QString pdf = ProgramFolder::file("cartoes.pdf");
        DialogResponderScope dialogs([&](DialogRequest& r) {
            if (r.name == "ReportPreviewDialog")
                static_cast<ReportPreviewDialog*>(r.dialog.data())->salvarPdf(pdf);
        });
        Tfrmbuscacli f;
        f.consulta = true;
        f.FormShow();
        // The search text is set once the form is shown and before the card button is clicked,
        // since the cards are made for the rows the search leaves.
        f.DefineBusca(busca);
        f.btcartao->click();
        // The preview must be the only dialog. A notice in between would show up in this list.
        EXPECT_EQ(dialogs.names(), QStringList{"ReportPreviewDialog"});
        return pdf;
    }
};

TEST_P(AgreementCards, BoxesOfEachBandInMillimetres)
{
    QImage logo(200, 120, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    Tqrcartaoconvenio r("LOJA", "LOJA LTDA", {{"ANA", id("541203400007")}, {"BETO", id("541203400008")}}, logo);
    const qvreport::PageDocument doc = qvreport::ReportLayout::run(r);
    ASSERT_EQ(doc.pages.size(), 1u);
    const qvreport::Page& p = doc.pages.front();
    // Positions are relative to the top left corner of a card's band, so the same numbers serve
    // both cards.
    const struct {
        const char* nome;
        QRectF mm;
    } caixas[] = {
        {"barras", {114.8, 14.6, 53.7, 18.5}}, {"numero_barras", {114.8, 33.9, 53.4, 6.6}},
        {"logo", {21.4, 15.3, 54.0, 36.0}},    {"frente", {1.1, 0, 94.7, 52.4}},
        {"verso", {95.5, 0, 94.2, 52.4}},
    };
    for (const auto& c : caixas) {
        const auto itens = p.find(c.nome);
        ASSERT_EQ(itens.size(), 2u) << c.nome;
        for (int banda = 0; banda < 2; ++banda) {
            const QRectF& px = itens[banda]->rect;
            // Each band starts 10 mm from the left edge and is 55 mm high, the first one at 12.9
            // mm and the second at 67.9 mm. The bars of the second card therefore begin at 124.8
            // mm across and 82.5 mm down.
            const QPointF origem(10, 10 + 2.9 + 55.0 * banda);
            EXPECT_NEAR(qvreport::pxToMm(px.left()) - origem.x(), c.mm.left(), 0.1) << c.nome << banda;
            EXPECT_NEAR(qvreport::pxToMm(px.top()) - origem.y(), c.mm.top(), 0.1) << c.nome << banda;
            EXPECT_NEAR(qvreport::pxToMm(px.width()), c.mm.width(), 0.1) << c.nome;
            EXPECT_NEAR(qvreport::pxToMm(px.height()), c.mm.height(), 0.1) << c.nome;
        }
    }
    EXPECT_EQ(p.find("numero_barras")[1]->text(), id("541203400008"));
    EXPECT_EQ(p.find("nome")[0]->text(), "ANA");
    // At 96 dots per inch, 15 points are 15 * 96 / 72 = 20 pixels.
    EXPECT_EQ(p.find("fantasia_verso")[0]->font.pixelSize(), 20); // 15 points
}

TEST_P(AgreementCards, NoLogoAndAnEmptyId)
{
    // A null image must leave out the logo item altogether. An empty id leaves out the bars, but
    // its number line stays as an item with empty text.
    Tqrcartaoconvenio r("LOJA", "LOJA LTDA", {{"SEM ID", ""}}, QImage());
    const qvreport::Page p = qvreport::ReportLayout::run(r).pages.front();
    EXPECT_TRUE(p.find("logo").empty());
    EXPECT_TRUE(p.find("barras").empty());
    EXPECT_EQ(p.find("numero_barras").front()->text(), "");
    // The front: its frame and the two names.
    QStringList frente;
    // The back begins 95.5 mm into the band, which is 105.5 mm from the page edge, so an item
    // centred left of that belongs to the front. Frames are skipped because they carry no text to
    // compare.
    for (const qvreport::PageItem& i : p.items)
        if (i.kind != qvreport::PageItemKind::Frame && i.rect.center().x() < qvreport::mmToPx(10 + 95.5))
            frente << i.text();
    EXPECT_EQ(frente, (QStringList{"LOJA", "LOJA LTDA"}));
}

TEST_P(AgreementCards, SearchFilteredToThreePrintsThreeCardsThatScan)
{
    QV_REQUIRE_PDF_TOOLS();
    QImage logo(100, 60, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(ProgramFolder::file("logo.bmp"), "BMP"));
    const QString pdf = cartoesDaBusca("CONVENIAD");
    EXPECT_EQ(qvtest::pdfInfo(pdf, "Pages"), "1");
    const QString texto = qvtest::pdfText(pdf);
    EXPECT_EQ(texto.count(QString::fromUtf8("Cartão CONVÊNIO")), 3) << texto.toStdString();
    for (const char* nome : {"ANA CONVENIADA", "BETO CONVENIADO", "CAIO CONVENIADO"})
        EXPECT_TRUE(texto.contains(nome)) << nome;
    // The cards follow the filtered search and not the whole client table.
    EXPECT_FALSE(texto.contains("DIEGO"));
    QStringList esperados;
    for (const char* doze : {"541203400007", "541203400008", "541203400009"}) {
        EXPECT_TRUE(texto.contains(id(doze))) << doze;
        esperados << "EAN-13:" + id(doze);
    }
    // The codes are read back from the rendered page, which proves that the bars scan and not just
    // that the digits are printed. They are sorted because the order in which a reader reports
    // them isn't fixed. The expected list is already ascending.
    QStringList lidos = qvtest::pdfBarcodes(pdf, 1, 300);
    lidos.sort();
    EXPECT_EQ(lidos, esperados);
}

TEST_P(AgreementCards, Screenshots)
{
    // The pictures are made only on request, and on one engine, since a second run would write the
    // same file names.
    if (qgetenv("QV_SCREENSHOTS").isEmpty() || isPostgres())
        GTEST_SKIP() << "QV_SCREENSHOTS=<folder> writes the pictures";
    QV_REQUIRE_PDF_TOOLS();
    const QString pdf = cartoesDaBusca("CONVENIAD");
    const QString saida = QDir(QString::fromLocal8Bit(qgetenv("QV_SCREENSHOTS"))).filePath("cartao_convenio");
    // With -singlefile, pdftoppm adds no page number to the name, so the result is
    // cartao_convenio.png.
    qvtest::runTool("pdftoppm", {"-r", "80", "-png", "-singlefile", pdf, saida});

    Tfrmbuscacidades cidades;
    cidades.filtro = "cidade='BOM JESUS'";
    cidades.FormActivate();
    qvtest::Fotografar(cidades, "pesquisa_municipios.png");

    // Touch mode is switched on here so that the picture shows the form with its keypad.
    PathSettings(dblocal()).setValue("NFCE_Modo_operacao", 1);
    Tfrmcpfcupom cpf;
    cpf.CNPJ_CPF = "123.456.789-09";
    cpf.FormActivate();
    qvtest::Fotografar(cpf, "identificacao_consumidor.png");

    // The fake is declared before the dialog that uses it, so it is destroyed after it.
    qvtest::FakeConsultaCNPJ registro;
    qvcnpj::instalarConsultaCNPJ(&registro);
    Tfrmconsultacnpjcaptcha receita;
    receita.edtcnpj->setText("12.345.678/0001-95");
    receita.show();
    receita.edtcaptcha->setText(registro.texto);
    receita.ButBuscarClick();
    qvtest::Fotografar(receita, "consulta_cnpj_receita.png");
}

TEST_P(SefazLookup, Screenshot)
{
    if (qgetenv("QV_SCREENSHOTS").isEmpty() || isPostgres())
        GTEST_SKIP() << "QV_SCREENSHOTS=<folder> writes the pictures";
    Tfrmbuscacnpjsefaz f;
    f.edtcnpj->setText("12345678000195");
    f.edtuf->setText("SP");
    f.btconsultarClick();
    qvtest::Fotografar(f, "consulta_cnpj_sefaz.png");
}

} // namespace

// googletest registers the tests of each fixture under that fixture's own name, and the derived
// ones don't inherit this line. A new fixture needs its own entry here, or its tests won't run on
// either engine.
QV_INSTANTIATE_BOTH_ENGINES(RegistryLookups);
QV_INSTANTIATE_BOTH_ENGINES(SefazLookup);
QV_INSTANTIATE_BOTH_ENGINES(ReceitaLookup);
QV_INSTANTIATE_BOTH_ENGINES(AgreementCards);
