// qvtool MontarNFCe and ImportarXMLNFCe on the databases of a program folder;
// EmitirNFCe, PendenciasNFCe and InutilizarNFCe against the fake tax authority.
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/SchemasOficiais.h"
#include "tests/fiscal/services/NotaTeste.h"
#include "tests/nfce/NotaXmlNFCe.h"
#include "tests/support/FakeAutorizacao.h"
#include "tests/support/FakeSefaz.h"
#include "tests/support/FakeSefazCadastroCscDistribuicao.h"
#include "tests/support/PastaComBancos.h"
#include "tests/support/PastaFiscal.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/NFCeCommands.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sstream>

using namespace qvtool;

namespace {

// The shop's city and sale 1 as recorded: two coffees at 9,50 paid with 20,00.
void vendaDeCafe(Database& b)
{
    // The sale is spread over three tables: cupom is the header, cupom1 the items and cupom2 the
    // payments, tied together by numero 1. Item codigo 5 leads to the product row.
    b.Exec("insert into cidades (id,uf,cidade) values ('3550308','SP','SAO PAULO')");
    b.Exec("insert into produtos (codigo,ref,descricao,un,ncm,apagado) values (5,'R5','CAFE','UN','09012100',"
           "false)");
    // The movimento value 31 reappears as cNF in the note.
    b.Exec("insert into cupom (numero,codigo,movimento) values (1,0,31)");
    b.Exec("insert into cupom1 (item,numero,codigo,qtde,valor_bruto_unitario) values (1001,1,5,2,9.5)");
    b.Exec("insert into cupom2 (numero,forma,liquido) values (1,'DINHEIRO',20)");
}

} // namespace

// The same recorded sale is printed twice, first as model fields and then as XML, before the
// failing calls.
TEST(NFCeCommands, MontarNFCePrintsTheModelOrTheXmlOfARecordedSale)
{
    qvtest::TestProgramFolder folder;
    qvtest::PastaFiscalComBancos(folder, [](Tdm& dm) {
        Database& b = dm.dbdados;
        // numero_nfce holds the last number used, so with 7 here the note is built as number 8.
        b.Exec("update sistema set cnpj='11222333000181',razao='MERCEARIA MODELO LTDA',cidade='SAO PAULO',uf='SP',"
               "numero_nfce=7");
        vendaDeCafe(b);
    });
    CommandRegistry registry;
    registerNFCeCommands(registry);
    std::ostringstream modelo, err;
    ASSERT_EQ(registry.dispatch({"MontarNFCe", folder.str(), "1"}, modelo, err), 0) << err.str();
    // Two coffees at 9.5 make 19, and the 20 paid leaves 1 of change. Searching for single lines
    // keeps the test independent of the model's other fields.
    for (const char* linha : {"Ide.nNF=8\n", "Ide.cNF=31\n", "Det[0].Prod.xProd=CAFE\n", "Det[0].Prod.vProd=19\n",
                              "Total.ICMSTot.vNF=19\n", "pag.vTroco=1\n"})
        EXPECT_NE(modelo.str().find(linha), std::string::npos) << linha << modelo.str();

    std::ostringstream xml;
    ASSERT_EQ(registry.dispatch({"MontarNFCe", folder.str(), "1", "xml"}, xml, err), 0) << err.str();
    EXPECT_NE(xml.str().find("<vNF>19.00</vNF>"), std::string::npos) << xml.str();
    // rfind with position 0 can match only at the start, so this checks that the output begins
    // with the XML declaration.
    EXPECT_EQ(xml.str().rfind("<?xml", 0), 0u);
    EXPECT_NE(xml.str().find("</NFe>\n"), std::string::npos);

    // Both failing calls write to this stream, which must still be empty at the end. A sale that
    // does not exist gives 1; a sale number that is not numeric gives 2.
    std::ostringstream nada;
    EXPECT_EQ(registry.dispatch({"MontarNFCe", folder.str(), "2"}, nada, err), 1);
    EXPECT_NE(err.str().find("Venda 2 não encontrada"), std::string::npos) << err.str();
    EXPECT_EQ(registry.dispatch({"MontarNFCe", folder.str(), "x"}, nada, err), 2);
    EXPECT_EQ(nada.str(), "");
}

// The folder is imported twice, so the second run shows how files that were already handled are
// treated.
TEST(NFCeCommands, ImportarXMLNFCePrintsEachFilesOutcome)
{
    qvtest::TestProgramFolder folder;
    const QString program = QString::fromStdString(folder.str());
    const QString dados = QDir(program).filePath(QStringLiteral("dados"));
    const QString notas = QDir(program).filePath(QStringLiteral("notas"));
    QDir().mkpath(notas);
    qvtest::PastaComBancos(program, [](Tdm& dm) { dm.dbdados.Exec("update sistema set cnpj='11222333000181'"); });
    // The ICP-Brasil roots of the folder: the test company's authority.
    qvtest::writeFile(folder.path() / "CA_Servidores.pem", qvtest::testCa().certificate().certificatePem());
    qvtest::NotaXml nota;
    // Both files are written from the same object and differ only in cStat, so the status alone
    // explains why b.xml is not imported.
    nota.nNF = 7;
    qvtest::writeFile(folder.path() / "notas" / "a.xml", qvtest::XmlNFCe(nota));
    nota.cStat = 302;
    qvtest::writeFile(folder.path() / "notas" / "b.xml", qvtest::XmlNFCe(nota));

    CommandRegistry registry;
    registerNFCeCommands(registry);
    std::ostringstream out, err, denovo;
    // A file that is turned down doesn't fail the command: its reason goes on its own line and the
    // exit code stays 0.
    ASSERT_EQ(registry.dispatch({"ImportarXMLNFCe", folder.str(), notas.toStdString()}, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "a.xml: importada\nb.xml: nota não autorizada (situação 302)\n");
    // The second run recognizes note 7 as registered instead of inserting it again, while b.xml
    // gets the same answer as before.
    ASSERT_EQ(registry.dispatch({"ImportarXMLNFCe", folder.str(), notas.toStdString()}, denovo, err), 0);
    EXPECT_EQ(denovo.str(), "a.xml: nota já cadastrada\nb.xml: nota não autorizada (situação 302)\n");
    // An imported note is archived under its number, not under the name of the source file.
    EXPECT_TRUE(QFile::exists(QDir(dados).filePath(QStringLiteral("xml/nfce/nfce_7.xml"))));
}

namespace {

// A program folder the program has started in, set up with the files
// fake-sefaz hands out: its services list, its CA as the servers', its client
// PFX as the shop's certificate; the schemas installed; the shop's NFC-e
// settings. The fake authority on 127.0.0.1 has the query, authorization,
// event and voiding services.
class NFCeCommandsNaAutorizadora : public ::testing::Test {
protected:
    // Prepares both sides before each test: first the fake's services, then the folder's files,
    // and last the databases that point the program to them.
    void SetUp() override
    {
        const auto& certs = qvtest::TlsTestCertificates::shared();
        // The returned authority is shared with the event service, so a cancellation acts on the
        // same notes that notaAutorizada registers.
        autorizadora_ = qvtest::addAuthorizationServices(fake_, certs.caPem);
        fake_.addService(std::make_unique<qvtest::EventosQueCancelam>(certs.caPem, autorizadora_));
        fake_.addService(std::make_unique<qvtest::FakeInutilizacaoService>());
        for (const char* p : {"dados/xml/nfce", "temp", "qvd_log"})
            QDir().mkpath(pasta(p));
        qvtest::writeFile(folder_ / "QvNFeServicos.ini", fake_.servicesIni());
        qvtest::writeFile(folder_ / "CA_Servidores.pem", certs.caPem);
        qvtest::writeFile(folder_ / "cliente.pfx", certs.clientPfx);
        qvfiscal::InstalarSchemasOficiais((folder_ / "schemas").string());
        // An empty relative path names the program folder itself.
        qvtest::PastaComBancos(pasta(""), [&](Tdm& dm) {
            // The test host and port in the local database direct the connection check to the fake
            // as well, so no outside host is needed.
            PathSettings path(dm.dblocal);
            path.set(PathField::INTERNET_Teste_Host, QStringLiteral("127.0.0.1"));
            path.set(PathField::INTERNET_Teste_Porta, fake_.port());
            Database& b = dm.dbdados;
            // New rows take their keys from the movement counter, above the tests' rows.
            b.Exec("update sistema set cnpj='12.345.678/0001-95',ie='110.042.490.114',razao='MERCEARIA MODELO LTDA',"
                   "endereco='RUA UM',nro='100',bairro='CENTRO',cidade='SAO PAULO',uf='SP',cep='01001-000',"
                   "numero_nfce=7,movimento=1000");
            // The certificate setting takes the path of the PFX written above, so the two file
            // names must stay equal. The password belongs to that same PFX.
            ConfignfSettings(b).setValues({{"serie", pasta("cliente.pfx")},
                                           {"senha", QString::fromStdString(certs.clientPfxPassword)},
                                           {"operacao", 0},
                                           {"NFCE_Serie", 1},
                                           {"NFCe_CSOSN_Sem_ST", "102"},
                                           {"NFCe_CFOP_Sem_ST", "102"},
                                           {"nfce_id_token", "000001"},
                                           {"nfce_token", "0123456789ABCDEF0123456789ABCDEF"},
                                           {"NFCE_Motivo_Cancelamento", "NOTA EMITIDA SEM VENDA CORRESPONDENTE"}});
        });
    }

    // Turns a path relative to the program folder into a full one.
    QString pasta(const char* relativa) const
    {
        return QDir(QString::fromStdString(folder_.str())).filePath(QString::fromLatin1(relativa));
    }
    // A signed note of that number archived as "nfce_<n>.xml", held by the
    // authority as authorized; its key.
    std::string notaAutorizada(int numero)
    {
        // Builds the note with its own component, separate from the command under test, using the
        // same client certificate as the shop.
        const auto& certs = qvtest::TlsTestCertificates::shared();
        qvfiscal::TQvNFe componente;
        auto& c = componente.Configuracoes();
        c.Geral().SetSSLLib(qvfiscal::TSSLLib::libOpenSSL);
        c.Geral().SetModeloDF(qvfiscal::moNFCe);
        c.Geral().SetCSC("A1B2C3D4E5F6");
        c.Geral().SetIdCSC("1");
        c.WebServices().SetUF("SP");
        // The certificate is handed over as bytes with its password, and both must be set before
        // Assinar can sign.
        c.Certificados().SetDadosPFX(certs.clientPfx);
        c.Certificados().SetSenha(certs.clientPfxPassword);
        qvfiscal::NotaFiscal& n = componente.NotasFiscais().Add();
        qvtest::PreencheNota(n.NFe(), numero);
        // Signing produces the digest, so it has to come before the registration reads it and
        // before the XML is saved.
        n.Assinar();
        // The authority receives the key and digest of the very note that is archived, so a later
        // query about the file finds a matching record.
        qvtest::FakeNotaRegistrada r;
        r.chave = n.NumID();
        r.digVal = n.NFe().signature.DigestValue;
        r.cnpj = qvtest::kCnpjDoCertificado;
        autorizadora_->registrar(r);
        qvtest::writeFile(folder_ / "dados" / "xml" / "nfce" / ("nfce_" + std::to_string(numero) + ".xml"),
                          n.XMLOriginal());
        return r.chave;
    }
    // Counts the requests received so far for one service. The total covers the whole test, so a
    // caller interested in one step must compare before and after.
    int pedidos(const std::string& servico) const
    {
        int n = 0;
        for (const auto& r : fake_.requests())
            n += r.service == servico ? 1 : 0;
        return n;
    }

    // The folder, the fake and the registry are created anew for each test, so requests and rows
    // do not carry over from one test to another.
    qvtest::TestProgramFolder folder_;
    qvtest::FakeSefaz fake_;
    std::shared_ptr<qvtest::FakeAutorizadora> autorizadora_;
    // The lambda fills a registry while the member is being initialized, so the commands are
    // registered before SetUp runs.
    CommandRegistry registry_ = [] {
        CommandRegistry r;
        registerNFCeCommands(r);
        return r;
    }();
};

// qvtool EmitirNFCe: the result record, the stored row and file; an unknown sale sends nothing.
TEST_F(NFCeCommandsNaAutorizadora, EmitirNFCeIssuesARecordedSaleAgainstTheAuthority)
{
    const QString dados = pasta("dados");
    {
        // The inner block closes this data module before the command opens the same databases.
        Tdm dm;
        dm.OpenSharedLocalMode(dados);
        vendaDeCafe(dm.dbdados);
    }
    std::ostringstream out, err;
    // The print follows the workstation's layout; a print error leaves the result.
    ASSERT_EQ(registry_.dispatch({"EmitirNFCe", folder_.str(), "1"}, out, err), 0) << out.str() << err.str();
    // One request in total: the sale goes out as an authorization, with no separate query before
    // or after it.
    ASSERT_EQ(fake_.requests().size(), 1u);
    EXPECT_EQ(fake_.requests()[0].requestRoot, "enviNFe");
    QString chave, protocolo;
    {
        // A newly opened data module reads back what the command stored, not values kept in
        // memory.
        Tdm dm;
        dm.OpenSharedLocalMode(dados);
        const RowSet nota =
            dm.dbdados.Select("select NFCe_Transmitida,NFCE_chave,NFCE_protocolo,nfce_numero from nfce");
        // Asserted, not merely expected, because the following lines index the first row.
        ASSERT_EQ(nota.rows.size(), 1u);
        EXPECT_TRUE(nota.rows[0][0].toBool());
        chave = nota.rows[0][1].toString();
        protocolo = nota.rows[0][2].toString();
        // The counter was set to 7, so the issued note takes 8.
        EXPECT_EQ(nota.rows[0][3].toInt(), 8);
        EXPECT_TRUE(dm.dbdados.SelectValue("select tem_nfce from cupom where numero=1").toBool());
    }
    // An access key has 44 digits; the file name checked below depends on it.
    ASSERT_EQ(chave.size(), 44);
    // The protocol and the key come from the stored row, so this also proves that the printout and
    // the database agree. The printed path uses backslashes after the data folder, while the file
    // itself is opened with forward slashes.
    EXPECT_EQ(out.str(), "retorno=0\ncStat=100\nxMotivo=Autorizado o uso da NF-e\nnProt=" + protocolo.toStdString()
                             + "\nmensagem=Autorizado o uso da NF-e\narquivo=" + dados.toStdString() + "\\xml\\nfce\\"
                             + chave.toStdString() + ".xml\n");
    QFile arquivo(QDir(dados).filePath("xml/nfce/" + chave + ".xml"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray xml = arquivo.readAll();
    // The archived file must be the processed form, with the note and its protocol together, and
    // not just the note that was sent.
    EXPECT_TRUE(xml.contains("<nfeProc") && xml.contains("<nProt>" + protocolo.toUtf8() + "</nProt>"));

    // An unknown sale: told, nothing sent, the note row alone.
    std::ostringstream nada, motivo;
    // Sale 2 was never recorded, so the command stops before contacting the authority: the request
    // count stays at 1.
    EXPECT_EQ(registry_.dispatch({"EmitirNFCe", folder_.str(), "2"}, nada, motivo), 1);
    EXPECT_NE(motivo.str().find("Venda 2 não encontrada"), std::string::npos) << motivo.str();
    EXPECT_EQ(nada.str(), "");
    EXPECT_EQ(fake_.requests().size(), 1u);
}

// Seeds one note for each situation that can be pending, runs the command once, and compares the
// printed outcome with the requests and files it caused.
TEST_F(NFCeCommandsNaAutorizadora, PendenciasNFCeSettlesTheWindowsNotesAndPrintsThem)
{
    // Note 30 must be known to the authority and archived before the command runs, since its row
    // below names that file.
    const std::string chave = notaAutorizada(30);
    {
        Tdm dm;
        dm.OpenSharedLocalMode(pasta("dados"));
        // Dates are relative to today, so the notes stay inside the window of recent days whenever
        // the test runs.
        const QDate ontem = QDate::currentDate().addDays(-1);
        // The placeholders are, in order, the row number, note number, issue date, transmitted
        // flag, XML file and sale number. An empty QVariant is stored as null.
        const QString insere = QStringLiteral("insert into nfce (numero,nfce_numero,serie,nfce_data_emissao,"
                                              "nfce_hora_emissao,NFCe_Transmitida,arquivo_XML_Antes_de_Enviar,"
                                              "NFCE_Numero_da_Venda) values (?,?,1,?,'08:00:00',?,?,?)");
        // Settled, then authorized with its sale undone, then never signed;
        // 32 and 33 were skipped; 9, never signed either, is eleven days
        // old: settled too, but the gaps below the last days' notes are not
        // looked for.
        dm.dbdados.Exec(insere, {1, 29, ontem, true, QVariant(), QVariant()});
        // Sale 500 has no cupom row in this test, which is why the authorized note ends up
        // cancelled and not merely marked as transmitted.
        dm.dbdados.Exec(insere, {2, 30, ontem, false, QStringLiteral("nfce_30.xml"), 500});
        dm.dbdados.Exec(insere, {3, 31, ontem, false, QVariant(), QVariant()});
        dm.dbdados.Exec(insere, {4, 34, ontem, true, QVariant(), QVariant()});
        dm.dbdados.Exec(insere, {5, 9, ontem.addDays(-10), false, QVariant(), QVariant()});
    }
    std::ostringstream out, err;
    ASSERT_EQ(registry_.dispatch({"PendenciasNFCe", folder_.str()}, out, err), 0) << err.str();
    // Lines come out in order of note number, not of row number: 9 is printed first although its
    // row is the fifth. Numbers 32 and 33 have no row at all and are found as the gap between 31
    // and 34, whereas 10 to 28 are not listed.
    EXPECT_EQ(out.str(), "9 1 Número inutilizado\n29 1 Transmitida\n30 1 Cancelada\n31 1 Número inutilizado\n"
                         "32 1 Número inutilizado\n33 1 Número inutilizado\n34 1 Transmitida\n");
    EXPECT_EQ(err.str(), "");
    // Only note 30 needs a cancellation event.
    EXPECT_EQ(pedidos("RecepcaoEvento"), 1);
    // The four voidings are 9, 31, 32 and 33, each sent as a request of its own.
    EXPECT_EQ(pedidos("NfeInutilizacao"), 4);
    // The cancellation file is named by access key, the voiding file by note number.
    EXPECT_TRUE(QFile::exists(pasta("dados/xml/nfce/canc-") + QString::fromStdString(chave) + ".xml"));
    EXPECT_TRUE(QFile::exists(pasta("dados/xml/nfce/inut-nfce-32.xml")));
}

// The rows share one folder and one fake, so their effects add up; the checks after the loop look
// at the sum of all of them.
TEST_F(NFCeCommandsNaAutorizadora, InutilizarNFCeVoidsANumberOrSaysWhyNot)
{
    const std::string justificativa = "Numero pulado por falha do sistema";
    // Exit code 1 means that the authority refused, and 2 that the arguments were turned down
    // beforehand. "pulado", with 6 characters, is too short for a justification.
    const struct {
        const char* nome;
        qvtool::Args args;
        int recusa; // the authority's status, 0: voided
        int saida;
        const char* impresso;
        const char* alerta;
    } casos[] = {
        {"voided", {"1", "40", justificativa}, 0, 0, "40 1 Número inutilizado\n", ""},
        {"refused", {"1", "41", justificativa}, 241, 1, "", "Problemas na execução da inutilizacao !"},
        {"short justification", {"1", "42", "pulado"}, 0, 2, "", "justification"},
        {"series not a number", {"x", "42", justificativa}, 0, 2, "", "\"x\""},
        {"series above 999", {"1000", "42", justificativa}, 0, 2, "", "\"1000\""},
        {"number 0", {"1", "0", justificativa}, 0, 2, "", "\"0\""},
        {"no justification", {"1", "42"}, 0, 2, "", "usage"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The refusal has to be scripted before the dispatch, so that the voiding request meets
        // status 241.
        if (c.recusa) {
            qvtest::FakeSefazStep recusa;
            recusa.cStat = c.recusa;
            recusa.xMotivo = "Rejeicao: Um numero da faixa ja foi utilizado";
            fake_.script("NfeInutilizacao", recusa);
        }
        // Earlier rows have already sent requests, so only the difference counts.
        const int antes = pedidos("NfeInutilizacao");
        qvtool::Args args{"InutilizarNFCe", folder_.str()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::ostringstream out, err;
        EXPECT_EQ(registry_.dispatch(args, out, err), c.saida) << err.str();
        EXPECT_EQ(out.str(), c.impresso);
        // An empty alerta is found in any text, so the voided row makes no demand on the error
        // output.
        EXPECT_NE(err.str().find(c.alerta), std::string::npos) << err.str();
        // Invalid arguments must send nothing, while success and refusal cost exactly one request
        // each.
        EXPECT_EQ(pedidos("NfeInutilizacao") - antes, c.saida == 2 ? 0 : 1);
        if (c.recusa) {
            // The authority's own reason has to reach the user along with the general message.
            EXPECT_NE(err.str().find("Um numero da faixa ja foi utilizado"), std::string::npos) << err.str();
        }
    }
    Tdm dm;
    dm.OpenSharedLocalMode(pasta("dados"));
    // Seven runs leave a single row: neither the refusal nor the invalid arguments add one to
    // nfce.
    EXPECT_EQ(dm.dbdados.SelectValue(QStringLiteral("select count(*) from nfce")).toInt(), 1);
    EXPECT_TRUE(QFile::exists(pasta("dados/xml/nfce/inut-nfce-40.xml")));
}

} // namespace
