// qvtool ExportarContabilidade on the databases of a program folder.
#include "tests/support/PastaComBancos.h"
#include "tests/support/TestProgramFolder.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/ContabilidadeCommands.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sstream>

using namespace qvtool;

TEST(ContabilidadeCommands, ExportarContabilidadePrintsTheAttachmentsAndTheFolder)
{
    qvtest::TestProgramFolder folder;
    const QString program = QString::fromStdString(folder.str());
    // Only note 7 gets a file. Note 8 has a row in the database but no XML, so it must be reported
    // as ignored while the export still ends with exit 0.
    qvtest::writeFile(folder.path() / "dados" / "xml" / "nfce" / "nfce7.xml", "<nfeProc/>");
    qvtest::PastaComBancos(program, [](Tdm& dm) {
        Database& b = dm.dbdados;
        // The CNPJ is stored with punctuation, but the names of the exported files carry its 14
        // digits only.
        b.Exec("update sistema set cnpj='12.345.678/0001-95',razao='MERCEARIA MODELO LTDA'");
        b.Exec("insert into nfce (numero,nfce_numero,nfce_data_emissao,NFCe_Transmitida,arquivo_XML_Enviado) values "
               "(1,7,'2024-03-09',true,'nfce7.xml'),(2,8,'2024-03-10',true,'nfce8.xml')");
    });
    CommandRegistry registry;
    registerContabilidadeCommands(registry);
    std::ostringstream out, err;
    EXPECT_EQ(registry.dispatch({"ExportarContabilidade", folder.str(), "2024-03", "salvar"}, out, err), 0)
        << err.str();
    // The command prints absolute paths, so the expected lines are built from the absolute form of
    // the folder.
    const std::string p = QDir(program).absolutePath().toStdString();
    EXPECT_EQ(out.str(), "anexo=" + p + "/xml_temp/vendas/XML_NFCe_2024-03_12345678000195_001.zip\n" + "anexo=" + p
                             + "/xml_temp/REL_NFCe_2024-03_12345678000195.pdf\n" + "ignorado=nfce8.xml\n" + "pasta=" + p
                             + "/arquivos_contab/contab_2024-03\n" + "email=nao pedido\n");

    std::ostringstream semEndereco;
    // A blank address satisfies the argument count, so the command runs and fails with exit 1 and
    // a message. Leaving the address out, as in the last case below, is a usage error with exit 2.
    EXPECT_EQ(registry.dispatch({"ExportarContabilidade", folder.str(), "2024-03", "enviar", " "}, semEndereco, err),
              1);
    EXPECT_NE(semEndereco.str().find("email=Falta email do destinatário !\n"), std::string::npos);
    std::ostringstream nada;
    // Month 13, month before year, and sending without an address. The three share one stream, so
    // the check after the loop covers the output of each.
    for (const Args& errados : {Args{"ExportarContabilidade", folder.str(), "2024-13"},
                                Args{"ExportarContabilidade", folder.str(), "03/2024"},
                                Args{"ExportarContabilidade", folder.str(), "2024-03", "enviar"}})
        EXPECT_EQ(registry.dispatch(errados, nada, err), 2) << errados[2];
    EXPECT_EQ(nada.str(), "");
}
