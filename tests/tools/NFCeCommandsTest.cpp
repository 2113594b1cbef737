// qvtool MontarNFCe and ImportarXMLNFCe on the databases of a program folder.
#include "core/ProgramFolder.h"
#include "core/SchemaManager.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "fiscal/services/SchemasOficiais.h"
#include "tests/nfce/NotaXmlNFCe.h"
#include "tests/support/FakeAutorizacao.h"
#include "tests/support/FakeSefaz.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/NFCeCommands.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sstream>

using namespace qvtool;

namespace {

// The shop's city and sale 1 as recorded: two coffees at 9,50 paid with 20,00.
void vendaDeCafe(Database& b)
{
    b.Exec("insert into cidades (id,uf,cidade) values ('3550308','SP','SAO PAULO')");
    b.Exec("insert into produtos (codigo,ref,descricao,un,ncm,apagado) values (5,'R5','CAFE','UN','09012100',"
           "false)");
    b.Exec("insert into cupom (numero,codigo,movimento) values (1,0,31)");
    b.Exec("insert into cupom1 (item,numero,codigo,qtde,valor_bruto_unitario) values (1001,1,5,2,9.5)");
    b.Exec("insert into cupom2 (numero,forma,liquido) values (1,'DINHEIRO',20)");
}

} // namespace

TEST(NFCeCommands, MontarNFCePrintsTheModelOrTheXmlOfARecordedSale)
{
    qvtest::TestProgramFolder folder;
    const QString program = QString::fromStdString(folder.str());
    const QString dados = QDir(program).filePath(QStringLiteral("dados"));
    QDir().mkpath(dados);
    const qvtest::TestCertificateAuthority ac;
    qvtest::writeFile(folder.path() / "loja.pfx",
                      ac.issue(qvtest::icpBrasilCompany("MERCEARIA MODELO LTDA", "11222333000181")).pkcs12(""));
    {
        Tdm dm;
        dm.OpenLocal(program);
        SchemaManager::createOrUpgrade(dm.dblocal, SchemaDatabase::Local);
        PathSettings(dm.dblocal).set(PathField::dados, dados);
        dm.OpenSharedLocalMode(dados);
        Database& b = dm.dbdados;
        SchemaManager::createOrUpgrade(b, SchemaDatabase::Banco);
        b.Exec("update sistema set cnpj='11222333000181',razao='MERCEARIA MODELO LTDA',cidade='SAO PAULO',uf='SP',"
               "numero_nfce=7");
        ConfignfSettings(b).setValues({{"serie", QDir(program).filePath("loja.pfx")}, {"operacao", 0}});
        vendaDeCafe(b);
    }
    CommandRegistry registry;
    registerNFCeCommands(registry);
    std::ostringstream modelo, err;
    ASSERT_EQ(registry.dispatch({"MontarNFCe", folder.str(), "1"}, modelo, err), 0) << err.str();
    for (const char* linha : {"Ide.nNF=8\n", "Ide.cNF=31\n", "Det[0].Prod.xProd=CAFE\n", "Det[0].Prod.vProd=19\n",
                              "Total.ICMSTot.vNF=19\n", "pag.vTroco=1\n"})
        EXPECT_NE(modelo.str().find(linha), std::string::npos) << linha << modelo.str();

    std::ostringstream xml;
    ASSERT_EQ(registry.dispatch({"MontarNFCe", folder.str(), "1", "xml"}, xml, err), 0) << err.str();
    EXPECT_NE(xml.str().find("<vNF>19.00</vNF>"), std::string::npos) << xml.str();
    EXPECT_EQ(xml.str().rfind("<?xml", 0), 0u);
    EXPECT_NE(xml.str().find("</NFe>\n"), std::string::npos);

    std::ostringstream nada;
    EXPECT_EQ(registry.dispatch({"MontarNFCe", folder.str(), "2"}, nada, err), 1);
    EXPECT_NE(err.str().find("Venda 2 não encontrada"), std::string::npos) << err.str();
    EXPECT_EQ(registry.dispatch({"MontarNFCe", folder.str(), "x"}, nada, err), 2);
    EXPECT_EQ(nada.str(), "");
}

TEST(NFCeCommands, ImportarXMLNFCePrintsEachFilesOutcome)
{
    qvtest::TestProgramFolder folder;
    const QString program = QString::fromStdString(folder.str());
    const QString dados = QDir(program).filePath(QStringLiteral("dados"));
    const QString notas = QDir(program).filePath(QStringLiteral("notas"));
    QDir().mkpath(dados);
    QDir().mkpath(notas);
    {
        Tdm dm;
        dm.OpenLocal(program);
        SchemaManager::createOrUpgrade(dm.dblocal, SchemaDatabase::Local);
        PathSettings(dm.dblocal).set(PathField::dados, dados);
        dm.OpenSharedLocalMode(dados);
        SchemaManager::createOrUpgrade(dm.dbdados, SchemaDatabase::Banco);
        dm.dbdados.Exec("update sistema set cnpj='11222333000181'");
    }
    qvtest::NotaXml nota;
    nota.nNF = 7;
    qvtest::writeFile(folder.path() / "notas" / "a.xml", qvtest::XmlNFCe(nota));
    nota.cStat = 302;
    qvtest::writeFile(folder.path() / "notas" / "b.xml", qvtest::XmlNFCe(nota));

    CommandRegistry registry;
    registerNFCeCommands(registry);
    std::ostringstream out, err, denovo;
    ASSERT_EQ(registry.dispatch({"ImportarXMLNFCe", folder.str(), notas.toStdString()}, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "a.xml: importada\nb.xml: nota não autorizada (situação 302)\n");
    ASSERT_EQ(registry.dispatch({"ImportarXMLNFCe", folder.str(), notas.toStdString()}, denovo, err), 0);
    EXPECT_EQ(denovo.str(), "a.xml: nota já cadastrada\nb.xml: nota não autorizada (situação 302)\n");
    EXPECT_TRUE(QFile::exists(QDir(dados).filePath(QStringLiteral("xml/nfce/nfce_7.xml"))));
}

// qvtool EmitirNFCe against the fake authority with the files fake-sefaz
// hands out (its services list, its CA as the servers', its client PFX as
// the shop's certificate), on a program folder the program has started in
// (the schemas installed): the result record, the stored row and file; an
// unknown sale sends nothing.
TEST(NFCeCommands, EmitirNFCeIssuesARecordedSaleAgainstTheAuthority)
{
    const qvtest::TlsTestCertificates& certs = qvtest::TlsTestCertificates::shared();
    qvtest::FakeSefaz sefaz;
    qvtest::addAuthorizationServices(sefaz, certs.caPem);
    qvtest::TestProgramFolder folder;
    const QString program = QString::fromStdString(folder.str());
    const QString dados = QDir(program).filePath(QStringLiteral("dados"));
    for (const char* pasta : {"dados/xml/nfce", "temp", "qvd_log"})
        QDir().mkpath(QDir(program).filePath(QLatin1String(pasta)));
    qvtest::writeFile(folder / "QvNFeServicos.ini", sefaz.servicesIni());
    qvtest::writeFile(folder / "CA_Servidores.pem", certs.caPem);
    qvtest::writeFile(folder / "cliente.pfx", certs.clientPfx);
    qvfiscal::InstalarSchemasOficiais((folder / "schemas").string());
    {
        Tdm dm;
        dm.OpenLocal(program);
        SchemaManager::createOrUpgrade(dm.dblocal, SchemaDatabase::Local);
        PathSettings path(dm.dblocal);
        path.set(PathField::dados, dados);
        path.set(PathField::INTERNET_Teste_Host, QStringLiteral("127.0.0.1"));
        path.set(PathField::INTERNET_Teste_Porta, sefaz.port());
        dm.OpenSharedLocalMode(dados);
        Database& b = dm.dbdados;
        SchemaManager::createOrUpgrade(b, SchemaDatabase::Banco);
        b.Exec("update sistema set cnpj='12.345.678/0001-95',ie='110.042.490.114',razao='MERCEARIA MODELO LTDA',"
               "endereco='RUA UM',nro='100',bairro='CENTRO',cidade='SAO PAULO',uf='SP',cep='01001-000',"
               "numero_nfce=7");
        ConfignfSettings(b).setValues({{"serie", QDir(program).filePath("cliente.pfx")},
                                       {"senha", QString::fromStdString(certs.clientPfxPassword)},
                                       {"operacao", 0},
                                       {"NFCE_Serie", 1},
                                       {"NFCe_CSOSN_Sem_ST", "102"},
                                       {"NFCe_CFOP_Sem_ST", "102"},
                                       {"nfce_id_token", "000001"},
                                       {"nfce_token", "0123456789ABCDEF0123456789ABCDEF"}});
        vendaDeCafe(b);
    }
    CommandRegistry registry;
    registerNFCeCommands(registry);
    std::ostringstream out, err;
    // The print follows the workstation's layout; a print error leaves the result.
    ASSERT_EQ(registry.dispatch({"EmitirNFCe", folder.str(), "1"}, out, err), 0) << out.str() << err.str();
    ASSERT_EQ(sefaz.requests().size(), 1u);
    EXPECT_EQ(sefaz.requests()[0].requestRoot, "enviNFe");
    QString chave, protocolo;
    {
        Tdm dm;
        dm.OpenSharedLocalMode(dados);
        const RowSet nota =
            dm.dbdados.Select("select NFCe_Transmitida,NFCE_chave,NFCE_protocolo,nfce_numero from nfce");
        ASSERT_EQ(nota.rows.size(), 1u);
        EXPECT_TRUE(nota.rows[0][0].toBool());
        chave = nota.rows[0][1].toString();
        protocolo = nota.rows[0][2].toString();
        EXPECT_EQ(nota.rows[0][3].toInt(), 8);
        EXPECT_TRUE(dm.dbdados.SelectValue("select tem_nfce from cupom where numero=1").toBool());
    }
    ASSERT_EQ(chave.size(), 44);
    EXPECT_EQ(out.str(), "retorno=0\ncStat=100\nxMotivo=Autorizado o uso da NF-e\nnProt=" + protocolo.toStdString()
                             + "\nmensagem=Autorizado o uso da NF-e\narquivo=" + dados.toStdString() + "\\xml\\nfce\\"
                             + chave.toStdString() + ".xml\n");
    QFile arquivo(QDir(dados).filePath("xml/nfce/" + chave + ".xml"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray xml = arquivo.readAll();
    EXPECT_TRUE(xml.contains("<nfeProc") && xml.contains("<nProt>" + protocolo.toUtf8() + "</nProt>"));

    // An unknown sale: told, nothing sent, the note row alone.
    std::ostringstream nada, motivo;
    EXPECT_EQ(registry.dispatch({"EmitirNFCe", folder.str(), "2"}, nada, motivo), 1);
    EXPECT_NE(motivo.str().find("Venda 2 não encontrada"), std::string::npos) << motivo.str();
    EXPECT_EQ(nada.str(), "");
    EXPECT_EQ(sefaz.requests().size(), 1u);
}
