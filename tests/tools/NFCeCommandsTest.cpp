// qvtool MontarNFCe and ImportarXMLNFCe on the databases of a program folder.
#include "core/ProgramFolder.h"
#include "core/SchemaManager.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "tests/nfce/NotaXmlNFCe.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestProgramFolder.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/NFCeCommands.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sstream>

using namespace qvtool;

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
        b.Exec("insert into cidades (id,uf,cidade) values ('3550308','SP','SAO PAULO')");
        b.Exec("insert into produtos (codigo,ref,descricao,un,ncm,apagado) values (5,'R5','CAFE','UN','09012100',"
               "false)");
        b.Exec("insert into cupom (numero,codigo,movimento) values (1,0,31)");
        b.Exec("insert into cupom1 (item,numero,codigo,qtde,valor_bruto_unitario) values (1001,1,5,2,9.5)");
        b.Exec("insert into cupom2 (numero,forma,liquido) values (1,'DINHEIRO',20)");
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
