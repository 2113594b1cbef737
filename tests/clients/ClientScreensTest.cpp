// The registry's forms, offscreen, on both engines: the keyboard flows
// through DialogResponderScope, the pickers' answers, the editors, the
// filter form, the map, the export and the CEP lookup against the maker's
// fake on 127.0.0.1.
#include "clients/ClientRecord.h"
#include "clients/ClientTables.h"
#include "clients/ui/ClientScreens.h"
#include "clients/ui/ubuscacli.h"
#include "clients/ui/ucadcli.h"
#include "clients/ui/ucontato.h"
#include "clients/ui/uendereco.h"
#include "clients/ui/ufiltro.h"
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/MakerSettings.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/Windows1252.h"
#include "core/ui/ModalDialogs.h"
#include "platform/desktop/Desktop.h"
#include "pos/Acesso.h"
#include "pos/NeighbourServices.h"
#include "pos/TerminalState.h"
#include "tests/clients/ClientsFixture.h"
#include "tests/support/FakeMakerServices.h"
#include "tests/support/Fotografia.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

using qvtest::FakeMakerServices;

// Drives the registry's forms the way a user would and checks what they show, store and log. Each
// form is built and shown in the test, then worked by keys, clicks or direct calls. Modal windows
// block their caller, so a `DialogResponderScope` has to be in place before the action that opens
// one. The forms share `tblcli`: the list moves it, the editors work on the client it is on, and
// many tests therefore call `Locate` first. `SetUp` installs process-wide services that `TearDown`
// removes again.
class ClientScreens : public qvtest::ClientsEngines {
protected:
    void SetUp() override
    {
        ClientsEngines::SetUp();
        // The base set-up can end without databases; there is then nothing to seed or install.
        // `TearDown` still runs, so its calls must also work when nothing was installed.
        if (!dbs_)
            return;
        // Only the address is handed over, so `TearDown` has to take it back before the fixture is
        // destroyed; the same holds for the desktop below.
        SetTerminalState(&estado_);
        installDesktop(&desktop_);
        InstalarClientes();
        // The rows cover the combinations the filters need: two customers only, one both, one
        // supplier only. Client 3 has JOAO SILVA in its search text but not in its name, and
        // client 2 alone has a delivery fee of its own.
        exec("insert into cliente (codigo,nome,cliente,fornecedor,dados,vl_frete) values "
             "(1,'CONSUMIDOR',true,false,'CONSUMIDOR',0),"
             "(2,'JOAO DA SILVA',true,false,'JOAO DA SILVA',3.5),"
             "(3,'MARIA',true,true,'MARIA CLIENTE DE JOAO SILVA',0),"
             "(4,'PEDRO',false,true,'PEDRO',0)");
        // Client 2 is the only one with an address and a phone; the map tests use client 4 as the
        // one without.
        exec("update cliente set endereco='RUA XV',numero='10',bairro='CENTRO',cidade='CURITIBA',uf='PR',"
             "fone='(41) 5555' where codigo=2");
        exec("insert into cli1 (codigo,nome,fone,email) values (2,'ANA','(41) 111','ana@x.com')");
        exec("insert into cli1 (codigo,nome,fone,email) values (2,'BIA','(41) 222','')");
        // The fee of 8.25 differs from the client's own 3.5, so a test can tell which of the two
        // was taken.
        exec("insert into cli2 (codigo,endereco,numero,bairro,cidade,uf,taxa) values "
             "(2,'AV SETE','7','BATEL','CURITIBA','PR',8.25)");
    }
    void TearDown() override
    {
        // These hooks outlive a single test, so they are emptied before the next one starts.
        LookupScreens::InstalarBuscaCliente({});
        LookupScreens::InstalarConsultaCliente({});
        InstalarServicosDeClientes(nullptr);
        SetServiceAuthorisation({});
        installDesktop(nullptr);
        SetTerminalState(nullptr);
        DefineHost_qvd_ws(QString());
        ClientsEngines::TearDown();
    }
    // Lists the codes the table shows under its present filter. The walk leaves the table at its
    // end, so a caller that needs a current client must locate it again. Sorting makes the result
    // independent of the list's order.
    QList<int> codigosDaLista()
    {
        DataSet& t = tblcli();
        QList<int> out;
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName("codigo").AsInteger();
        std::sort(out.begin(), out.end());
        return out;
    }
    static QStringList avisos(const DialogResponderScope& s)
    {
        QStringList out;
        // Keeps the first text of each alert, questions included, and ignores other forms. An
        // exact match against this list therefore also proves that no further alert appeared.
        for (const auto& v : s.seen())
            if (v.name == "Tfrmalerta" && !v.texts.isEmpty())
                out << v.texts.front();
        return out;
    }
    // Notices answered with ENTER (questions confirmed), nothing else.
    static DialogResponder confirma()
    {
        return [](DialogRequest& r) {
            // A request may come without a widget, as the file chooser does, and there is then
            // nothing to press.
            if (r.dialog)
                QTest::keyClick(r.dialog, Qt::Key_Return);
        };
    }

    TerminalState estado_;
    // Keeps the addresses it is asked to open, so no browser starts and the tests can read them.
    RecordingDesktop desktop_;
};

// The editor's save reads the saved client alone by its key; the list it
// was opened from then shows its own rows again, in its order, on that client.
TEST_P(ClientScreens, TheListKeepsItsRowsAfterTheEditorSaves)
{
    Tfrmbuscacli f;
    // Set before `FormShow`, so the first list already holds suppliers only.
    f.cbfornece->setChecked(true);
    f.FormShow();
    f.DefineOrdem(1);
    ASSERT_EQ(codigosDaLista(), (QList<int>{3, 4}));
    // `codigosDaLista` has just left the table at its end.
    ASSERT_TRUE(tblcli().Locate("codigo", 3));
    const QString indice = tblcli().IndexName();
    // Runs while `btalteraClick` is still waiting for the editor, and saves from inside it.
    DialogResponderScope dialogs([](DialogRequest& r) {
        if (r.name != "Tfrmcadcli")
            return;
        r.dialog->findChild<QLineEdit*>("edtnome")->setText("MARIA DO CARMO");
        QTest::mouseClick(r.dialog->findChild<QPushButton*>("btsalva"), Qt::LeftButton);
    });
    f.btalteraClick();
    // The editor alone was opened, so the save raised no notice.
    EXPECT_EQ(dialogs.names(), QStringList{"Tfrmcadcli"});
    // Read before the codes are listed again, since that walk would move the table.
    EXPECT_EQ(tblcli().FieldByName("codigo").AsInteger(), 3);
    EXPECT_EQ(tblcli().FieldByName("nome").AsString(), "MARIA DO CARMO");
    EXPECT_EQ(tblcli().IndexName(), indice);
    EXPECT_EQ(codigosDaLista(), (QList<int>{3, 4}));
}

TEST_P(ClientScreens, KeyboardNewClientSearchAndPick)
{
    ClienteEscolhido escolhido;
    // One responder serves both forms, and its calls nest: Insert in the list opens the editor,
    // which is filled and saved in the second branch before the list gets "zeca" and the ENTER
    // that picks the client.
    DialogResponderScope dialogs([&](DialogRequest& r) {
        if (r.name == "Tfrmbuscacli") {
            QWidget* grade = r.dialog->findChild<QTableView*>("dbgrid");
            QTest::keyClick(grade, Qt::Key_Insert);
            QTest::keyClicks(grade, "zeca");
            QTest::keyClick(grade, Qt::Key_Return);
        } else if (r.name == "Tfrmcadcli") {
            auto* nome = r.dialog->findChild<QLineEdit*>("edtnome");
            nome->setFocus();
            // Typed in lower case; the name comes back as ZECA TATU.
            QTest::keyClicks(nome, "zeca tatu");
            QTest::keyClick(nome, Qt::Key_Return); // moves on
            QTest::mouseClick(r.dialog->findChild<QPushButton*>("btsalva"), Qt::LeftButton);
        }
    });
    PedidoCliente p;
    p.consulta = true;
    p.ordenacao = 1;
    escolhido = LookupScreens::searchClient(p);
    EXPECT_EQ(dialogs.names(), (QStringList{"Tfrmbuscacli", "Tfrmcadcli"}));
    ASSERT_TRUE(escolhido.codigo);
    // The first code after the seeded counter, so the client picked is the one just created.
    EXPECT_EQ(*escolhido.codigo, 25);
    ASSERT_TRUE(escolhido.cliente);
    EXPECT_EQ(escolhido.cliente->value("nome").toString(), "ZECA TATU");
    EXPECT_EQ(tblcli().FieldByName("codigo").AsInteger(), 25);
}

TEST_P(ClientScreens, SearchTypedOnTheListFiltersByWordsAndText)
{
    Tfrmbuscacli f;
    f.consulta = true;
    f.FormShow();
    for (QChar c : QStringLiteral("joao silva"))
        f.Digita(c);
    EXPECT_EQ(f.edtbusca->text(), "JOAO SILVA");
    // The words need not stand together: client 2 has DA between them, and client 3 matches by its
    // search text, not its name.
    EXPECT_EQ(codigosDaLista(), (QList<int>{2, 3}));
    // Back to empty: the list filter alone.
    f.DefineBusca("");
    EXPECT_EQ(codigosDaLista(), (QList<int>{1, 2, 3, 4}));
    // By code: figures only, the client located whose code begins so.
    f.DefineOrdem(0);
    f.Digita(u'x');
    f.Digita(u'3');
    // The x was dropped, leaving only the figure.
    EXPECT_EQ(f.Busca(), "3");
    EXPECT_EQ(tblcli().FieldByName("codigo").AsInteger(), 3);
    // The boxes.
    f.DefineBusca("");
    // Unlike `setChecked`, `click` also emits the clicked signal, as a user's click does.
    f.cbfornece->click();
    EXPECT_EQ(codigosDaLista(), (QList<int>{3, 4}));
}

TEST_P(ClientScreens, PickEscAndTheDeliveryFee)
{
    // An ordinary pick brings the client's own fee and address 0; picking the delivery address
    // brings that row's fee; leaving brings no client and no fee. The -1 stands for an index known
    // only to the database, which is read when comparing.
    const struct {
        bool endereco;
        bool esc;
        std::optional<int> codigo;
        int indice;
        double taxa;
    } casos[] = {
        {false, false, 2, 0, 3.5},
        {true, false, 2, -1, 8.25},
        {false, true, std::nullopt, 0, 0},
    };
    for (const auto& c : casos) {
        Tfrmbuscacli f;
        f.consulta = true;
        // Opens the list already on client 2, so each case starts from the same record.
        f.codigo = 2;
        f.FormShow();
        ASSERT_EQ(tblcli().FieldByName("codigo").AsInteger(), 2);
        if (c.esc)
            f.btvoltaClick();
        else if (c.endereco)
            f.SelecionaEndereco();
        else
            f.btokClick();
        const ClienteEscolhido r = f.Resultado();
        EXPECT_EQ(r.codigo, c.codigo);
        if (c.indice >= 0)
            EXPECT_EQ(r.Venda_Endereco_entrega, c.indice);
        else
            EXPECT_EQ(r.Venda_Endereco_entrega, value("select indice from cli2").toInt());
        EXPECT_DOUBLE_EQ(r.Venda_Taxa_entrega, c.taxa);
        if (c.esc) {
            // No client has a negative code, so after leaving, whoever reads the shared table
            // finds it empty.
            EXPECT_EQ(tblcli().Filter(), "codigo<0");
            EXPECT_TRUE(tblcli().IsEmpty());
        }
    }
}

TEST_P(ClientScreens, ClientOneIsNeitherChangedNorDeleted)
{
    Tfrmbuscacli f;
    f.FormShow();
    ASSERT_TRUE(tblcli().Locate("codigo", 1));
    // ENTER would also confirm a deletion, so client 1 survives only because the refusal comes
    // before any question.
    DialogResponderScope dialogs(confirma());
    f.btalteraClick();
    f.btapagaClick();
    EXPECT_EQ(avisos(dialogs), (QStringList{QString::fromUtf8("O cadastro selecionado não pode ser alterado !"),
                                            QString::fromUtf8("O cadastro selecionado não pode ser excluído !")}));
    EXPECT_EQ(count("select count(*) from cliente where codigo=1"), 1);
}

TEST_P(ClientScreens, DeleteAsksAndNeedsTheRight)
{
    Tfrmbuscacli f;
    f.FormShow();
    ASSERT_TRUE(tblcli().Locate("codigo", 4));
    {
        // Refused question: nothing deleted.
        DialogResponderScope dialogs([](DialogRequest& r) { QTest::keyClick(r.dialog, Qt::Key_Escape); });
        // The key goes through the grid, so the shortcut is tested along with the deletion itself.
        QTest::keyClick(f.dbgrid, Qt::Key_Delete);
        EXPECT_EQ(avisos(dialogs), QStringList{QString::fromUtf8("O cadastro selecionado será excluído ?!")});
        EXPECT_EQ(count("select count(*) from cliente where codigo=4"), 1);
    }
    {
        DialogResponderScope dialogs(confirma());
        QTest::keyClick(f.dbgrid, Qt::Key_Delete);
        EXPECT_EQ(count("select count(*) from cliente where codigo=4"), 0);
    }
    // Without right 200 (passwords asked, the login refused).
    SistemaSettings(banco()).setValue("PEDIR_SENHA", true);
    // Client 4 is gone, so the table needs a new current client.
    ASSERT_TRUE(tblcli().Locate("codigo", 3));
    DialogResponderScope dialogs; // every form rejected
    f.btapagaClick();
    // The refusal is the only alert, so the right is checked before the user is asked to confirm.
    // The login form is not an alert and is not listed.
    EXPECT_EQ(avisos(dialogs), QStringList{QString::fromUtf8("Usuário não autorizado a executar a operação !")});
    EXPECT_EQ(count("select count(*) from cliente where codigo=3"), 1);
}

TEST_P(ClientScreens, InquiryDropsTheCallersFilterOnceTheUserTypes)
{
    Tfrmconscli f;
    // Only client 2 has this phone, which shows that the caller's filter is on at the start.
    f.filtro = "fone like '%5555%'";
    f.ordenacao = 1;
    f.FormShow();
    EXPECT_EQ(codigosDaLista(), QList<int>{2});
    f.Digita(u'M');
    // The typed search replaces the caller's condition but keeps customers only, so client 4 can
    // never be found here.
    EXPECT_TRUE(tblcli().Filter().startsWith("cliente=true and ((textsearch('M*'")) << tblcli().Filter().toStdString();
    EXPECT_FALSE(tblcli().Filter().contains("5555"));
    EXPECT_EQ(codigosDaLista(), (QList<int>{1, 3})); // "M" is in CONSUMIDOR's text
    f.DefineOrdem(0);
    // Set directly, so the text skips the figures-only check made while typing. What is not a
    // plain number becomes code 0, which matches no client, and never enters the filter.
    f.DefineBusca("2 or 1=1");
    EXPECT_EQ(tblcli().Filter(), "codigo=0");
}

TEST_P(ClientScreens, InquirySalesTabRedoesARecordedSale)
{
    exec("insert into produtos (codigo,descricao) values (9,'CAFE')");
    exec("insert into cupom (numero,data,hora,codigo,total) values (70,'2024-07-01','10:00:00',2,20)");
    // The item works out at 2 times 12.50 less 20 percent, which is 20, the same as the total of
    // the sale.
    exec("insert into cupom1 (item,numero,codigo,qtde,valor_bruto_unitario,desconto_percentual,"
         "valor_arredondamento_unitario) values (701,70,9,2,12.5,20,0)");
    Tfrmconscli f;
    // Client 3 has no sales, so the first attempt finds nothing selected.
    f.codigo = 3;
    f.FormShow();
    f.AbreVendas();
    DialogResponderScope dialogs(confirma());
    f.btrefazerClick();
    ASSERT_TRUE(tblcli().Locate("codigo", 2));
    // The sales are read for the client the table is on, so they are opened again after moving to
    // client 2.
    f.AbreVendas();
    ASSERT_EQ(f.qrvendas().RecordCount(), 1);
    ASSERT_EQ(f.qritens().RecordCount(), 1);
    EXPECT_EQ(f.qritens().FieldByName("descricao").AsString(), "CAFE");
    EXPECT_DOUBLE_EQ(f.qritens().FieldByName("total").AsFloat(), 20);
    Tfrmconscli::InstalarRefazerVenda({});
    f.btrefazerClick(); // nothing installed redoes it
    QList<int> refeitas;
    // Receives the number of the selected sale; returning true reports it as redone.
    Tfrmconscli::InstalarRefazerVenda([&](int numero) {
        refeitas << numero;
        return true;
    });
    f.btrefazerClick();
    // The handler is shared by all inquiry forms and refers to a local list, so it must not
    // outlive this test.
    Tfrmconscli::InstalarRefazerVenda({});
    EXPECT_EQ(refeitas, QList<int>{70});
    // Two notices for three presses: the one that succeeded showed none.
    EXPECT_EQ(avisos(dialogs), (QStringList{QStringLiteral("Sem venda selecionada para refazer !"),
                                            QString::fromUtf8("Não é possível refazer esta venda !")}));
    EXPECT_EQ(f.Resultado().codigo, 2);
}

TEST_P(ClientScreens, FilterFormLeavesItsFilterOn)
{
    Tfrmfiltro f;
    f.cbcliente->setChecked(true);
    f.btaplicarClick();
    // The condition on the code is present whatever is chosen, and each choice is added to it.
    EXPECT_EQ(tblcli().Filter(), "codigo>0  and cliente=true");
    EXPECT_EQ(codigosDaLista(), (QList<int>{1, 2, 3}));
    Tfrmfiltro limpa;
    limpa.btlimparClick();
    // Clearing switches the filter off altogether, rather than leaving the condition on the code.
    EXPECT_FALSE(tblcli().Filtered());
}

TEST_P(ClientScreens, RecordFormFieldRulesAndDocumentSearch)
{
    exec("update cliente set cnpj='11.222.333/0001-81' where codigo=4");
    // An impossible date is replaced by today's, so today has to be fixed.
    ClockOverride hoje(QDate(2024, 7, 15));
    Tfrmcadcli f;
    f.novo = true;
    f.FormShow();
    EXPECT_TRUE(f.cbcliente->isChecked());
    EXPECT_TRUE(f.cbfornece->isChecked());
    DialogResponderScope dialogs(confirma());
    f.edtdtcad->setText("31/02/2024");
    f.edtcnpj->setText("123");
    // Leaving this field also corrects the date, although the date field itself was never left;
    // the document, being invalid, is emptied.
    f.SaiDoCampo(f.edtcnpj);
    EXPECT_EQ(f.edtdtcad->text(), "15/07/2024");
    EXPECT_EQ(f.edtcnpj->text(), "");
    f.edtcnpj->setText("11144477735");
    f.SaiDoCampo(f.edtcnpj);
    // Eleven figures with valid check digits are kept and given the punctuation of a CPF.
    EXPECT_EQ(f.edtcnpj->text(), "111.444.777-35");
    f.edtemail->setText("a@b.com");
    f.SaiDoCampo(f.edtemail);
    // The e-mail typed is copied to the one for invoices, which was still blank on this new form.
    EXPECT_EQ(f.edtemailnfe->text(), "a@b.com");
    // The search box: a stored document loads that client.
    f.edtbuscacnpj->setText("11222333000181");
    // The figures are typed bare but stored with punctuation, so they must be put in the stored
    // form to find client 4.
    f.BuscaDocumento();
    EXPECT_EQ(f.edtcodigo->text(), "4");
    EXPECT_EQ(f.edtnome->text(), "PEDRO");
    // From here on a save would change client 4 and not insert another.
    EXPECT_FALSE(f.novo);
    EXPECT_EQ(f.edtbuscacnpj->text(), "11.222.333/0001-81");
    f.edtbuscacnpj->setText("12345");
    f.BuscaDocumento();
    EXPECT_EQ(f.edtbuscacnpj->text(), "");
    EXPECT_EQ(avisos(dialogs), (QStringList{QString::fromUtf8("CNPJ / CPF inválido !!"),
                                            QString::fromUtf8("O conteúdo digitado não é um CNPJ ou CPF válido !")}));
}

TEST_P(ClientScreens, FailedSaveShowsTheMessageAndKeepsTheFormNew)
{
    failClientWrites();
    Tfrmcadcli f;
    f.novo = true;
    f.FormShow();
    f.edtnome->setText("FALHA");
    DialogResponderScope dialogs(confirma());
    // A failed save returns false instead of letting the exception out of the form, and its
    // message reaches the user.
    EXPECT_FALSE(f.btsalvaClick());
    ASSERT_EQ(avisos(dialogs).size(), 1);
    EXPECT_TRUE(avisos(dialogs).front().contains("falha injetada"));
    // The code must stay blank, so that saving again is still an insert.
    EXPECT_EQ(f.edtcodigo->text(), "");
    EXPECT_EQ(count("select count(*) from cliente where nome='FALHA'"), 0);
}

// The maker's host never answers the partner post: the call returns at once
// (the window is free meanwhile) and the time-out reaches the daily log later.
TEST_P(ClientScreens, PartnerRegistryPostWaitsOffTheWindowsThread)
{
    FakeMakerServices fake;
    // Queued before the post, so the very first request meets a host that accepts it and never
    // replies.
    fake.enqueue(FakeMakerServices::Service::Xml, FakeMakerServices::silence());
    DefineHost_qvd_ws(QString::fromStdString(fake.host()));
    PathSettings(dblocal()).setValue("SERVICOS_Porta_XML", fake.xmlPort());
    const QString linha = QString::fromUtf8("CADASTRO DE PARCEIRO NÃO ENVIADO - CLIENTE 2");
    // Opens the log afresh at each call, since the line is added later by another thread; a log
    // not there yet reads as empty.
    const auto registro = [] {
        QFile f(DailyLog::fileFor(Clock::today()));
        return f.open(QIODevice::ReadOnly) ? decodeTextFile(f.readAll()) : QString();
    };
    EnviaParceiro(2);
    EXPECT_FALSE(registro().contains(linha)) << "the caller does not wait for the maker";
    // Keeps the event loop running while it waits, up to 30 seconds, because the time-out has to
    // pass first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return registro().contains(linha); }, 30000));
    // The worker must have finished before the fake host and the databases it may use are
    // destroyed.
    QThreadPool::globalInstance()->waitForDone();
    // A single request: the time-out is not followed by another attempt.
    ASSERT_EQ(fake.requests(FakeMakerServices::Service::Xml).size(), 1u);
    EXPECT_EQ(fake.requests(FakeMakerServices::Service::Xml)[0].tag("xNome"), "JOAO DA SILVA");
}

TEST_P(ClientScreens, CepLookupOverwritesTheAddressOnlyForAValidCep)
{
    FakeMakerServices fake;
    fake.enderecos["01001000"] = {{"xLgr", "PRACA DA SE"}, {"xCpl", "LADO IMPAR"}, {"xBairro", "SE"},
                                  {"xMun", "SAO PAULO"},   {"UF", "SP"},           {"CEP", "01001-000"}};
    DefineHost_qvd_ws(QString::fromStdString(fake.host()));
    PathSettings(dblocal()).setValue("SERVICOS_Porta_JSON", fake.jsonPort());
    // The public service is pointed at the fake as well, so no lookup leaves this machine.
    PathSettings(dblocal()).setValue("SERVICOS_CEP_Publico", QString::fromStdString(fake.publicBase()));
    Tfrmcadcli f;
    f.FormShow();
    // Seven figures, one short of a CEP: no request is sent and the address, number included, is
    // left alone.
    f.edtcep->setText("0100100");
    f.edtnumero->setText("99");
    f.ConsultaCEPClick();
    EXPECT_TRUE(fake.requests(FakeMakerServices::Service::Json).empty());
    EXPECT_EQ(f.edtnumero->text(), "99");
    f.edtcep->setText("01001000");
    f.ConsultaCEPClick();
    EXPECT_EQ(f.edtendereco->text(), "PRACA DA SE");
    EXPECT_EQ(f.edtcomplemento->text(), "LADO IMPAR");
    EXPECT_EQ(f.edtbairro->text(), "SE");
    EXPECT_EQ(f.edtcidade->text(), "SAO PAULO");
    EXPECT_EQ(f.edtuf->text(), "SP");
    EXPECT_EQ(f.edtcep->text(), "01001-000");
    // The old number belonged to the previous street, so a successful lookup clears it.
    EXPECT_EQ(f.edtnumero->text(), "");
}

TEST_P(ClientScreens, AddressEditorCommaFeeAndMap)
{
    AbreTabela(tblcli(), {}, {});
    // The new address is stored under the client the table is on, checked below as code 2.
    ASSERT_TRUE(tblcli().Locate("codigo", 2));
    Tfrmendereco f;
    f.novo = true;
    f.FormShow();
    EXPECT_EQ(f.edttaxa->text(), "0,00");
    DialogResponderScope dialogs(confirma());
    f.btmapsClick();
    EXPECT_EQ(avisos(dialogs), QStringList{QString::fromUtf8("O endereço não foi especificado !!")});
    f.edtendereco->setText("RUA NOVA");
    f.edtcidade->setText("CURITIBA");
    f.edtuf->setText("PR");
    f.edttaxa->clear();
    f.edttaxa->setFocus();
    // A typed dot becomes the decimal comma, so "5.5" shows as 5,5 and is stored as 5.5.
    QTest::keyClicks(f.edttaxa, "5.5");
    EXPECT_EQ(f.edttaxa->text(), "5,5");
    f.btmapsClick();
    // One address in all, so the attempt with the empty form opened nothing.
    ASSERT_EQ(desktop_.urls.size(), 1);
    EXPECT_EQ(desktop_.urls[0].toEncoded(), "https://www.google.com/maps?q=RUA%20NOVA%2CCURITIBA%2CPR");
    ASSERT_TRUE(f.btsalvaClick());
    EXPECT_DOUBLE_EQ(value("select taxa from cli2 where endereco='RUA NOVA'").toDouble(), 5.5);
    EXPECT_EQ(value("select codigo from cli2 where endereco='RUA NOVA'").toInt(), 2);
    // The company's document of 18 characters and the moment of 17.
    EXPECT_EQ(value("select id from cli2 where endereco='RUA NOVA'").toString().size(), 18 + 17);
}

TEST_P(ClientScreens, ListMapAndContactEditor)
{
    Tfrmbuscacli f;
    f.consulta = true;
    f.codigo = 2;
    f.FormShow();
    f.btmapsClick();
    ASSERT_EQ(desktop_.urls.size(), 1);
    EXPECT_EQ(desktop_.urls[0].toEncoded(), "https://www.google.com/maps?q=RUA%20XV%2C10%2CCENTRO%2CCURITIBA%2CPR");
    // Serves twice: client 4 has no address for the map, and the contact added below becomes its
    // contact.
    ASSERT_TRUE(tblcli().Locate("codigo", 4));
    DialogResponderScope dialogs(confirma());
    f.btmapsClick();
    EXPECT_EQ(avisos(dialogs),
              QStringList{QString::fromUtf8("O endereço está vazio e não pode ser visualizado no MAPS !")});
    // A new contact's phone finds its client at once.
    Tfrmcontato c;
    c.novo = true;
    c.FormShow();
    c.edtnome->setText("CARLOS");
    c.edtfone->setText("(41) 99887");
    ASSERT_TRUE(c.btsalvaClick());
    f.DefineOrdem(1);
    // The figures are in neither the name nor the client's own phone; they are found through the
    // contact's phone in the search text.
    f.DefineBusca("99887");
    EXPECT_EQ(codigosDaLista(), QList<int>{4});
    Tfrmcontato vazio;
    vazio.FormShow();
    EXPECT_FALSE(vazio.btsalvaClick());
    EXPECT_EQ(avisos(dialogs).last(), "Falta dados para cadastrar o contato !");
}

TEST_P(ClientScreens, ExportNeedsTheSupervisor)
{
    Tfrmbuscacli f;
    f.FormShow();
    {
        DialogResponderScope dialogs(confirma());
        // No authorisation is installed yet, so the export is refused before a file name is asked
        // for.
        f.btexportarClick();
        EXPECT_EQ(avisos(dialogs), QStringList{QString::fromUtf8(
                                       "Função bloqueada, contate o suporte, para utilização do Superusuário !")});
    }
    // Grants this one right for this one operation, so the export passes only if it asks for
    // exactly these.
    SetServiceAuthorisation([](int acesso, const QString& operacao, TLogin&) {
        return acesso == 2100 && operacao == QString::fromUtf8("Exportação de Clientes para CSV");
    });
    // Given without an extension; the export adds .xls itself, as the reading below shows.
    const QString arquivo = QDir(QString::fromStdString(databases().folder().path().string())).filePath("clientes");
    DialogResponderScope dialogs([&](DialogRequest& r) {
        // The file chooser is answered through `answer`, while the forms get ENTER.
        if (r.name == "SalvaArquivo")
            r.answer = arquivo;
        else if (r.dialog)
            QTest::keyClick(r.dialog, Qt::Key_Return);
    });
    f.btexportarClick();
    EXPECT_TRUE(dailyLog().contains(QString::fromUtf8("EXPORTAÇÃO DO CADASTRO DE CLIENTES PARA CSV")));
    const QString planilha = readFile(arquivo + ".xls");
    EXPECT_TRUE(planilha.contains(QString::fromUtf8("Nome / Razão Social"))) << planilha.left(200).toStdString();
    EXPECT_TRUE(planilha.contains("JOAO DA SILVA"));
}

TEST_P(ClientScreens, Screenshots)
{
    // Runs only on request and on one engine, so the second run does not write the same pictures
    // again.
    if (qgetenv("QV_SCREENSHOTS").isEmpty() || isPostgres())
        GTEST_SKIP() << "QV_SCREENSHOTS=<folder> writes the pictures";
    Tfrmbuscacli lista;
    // Opened first, because it puts the shared table on client 2, which the two editors below then
    // show.
    lista.consulta = true;
    lista.codigo = 2;
    lista.FormShow();
    qvtest::Fotografar(lista, "clientes.png");
    Tfrmcadcli cadastro;
    cadastro.novo = false;
    cadastro.FormShow();
    qvtest::Fotografar(cadastro, "cadastro_cliente.png");
    Tfrmendereco endereco;
    endereco.novo = false;
    endereco.FormShow();
    qvtest::Fotografar(endereco, "endereco_cliente.png");
    Tfrmfiltro filtro;
    filtro.edtcidade->setText("CURITIBA");
    filtro.cbcliente->setChecked(true);
    qvtest::Fotografar(filtro, "filtro_clientes.png");
}

} // namespace

// Runs all the form tests on both engines, each with its own fixture.
QV_INSTANTIATE_BOTH_ENGINES(ClientScreens);
