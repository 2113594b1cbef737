// qvtool MontarNFe on the databases of a program folder, and CalcularItemNFe.
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "tests/support/PastaFiscal.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/NFe55Commands.h"

#include <QDate>
#include <gtest/gtest.h>
#include <sstream>

using namespace qvtool;

// Document 3 is seeded with one item of 2 x 9.5, which is where the expected total of 19.00 comes
// from. The company row, the city row and the note row all say SAO PAULO/SP.
TEST(NFe55Commands, MontarNFePrintsTheUnsignedXmlOfADocument)
{
    qvtest::TestProgramFolder folder;
    qvtest::PastaFiscalComBancos(folder, [](Tdm& dm) {
        Database& b = dm.dbdados;
        b.Exec("update sistema set cnpj='11222333000181',razao='MERCEARIA MODELO LTDA',cidade='SAO PAULO',uf='SP'");
        b.Exec("insert into cidades (id,uf,cidade) values ('3550308','SP','SAO PAULO')");
        // The first two numbers differ on purpose: numero 3 is the key the command is given, while
        // nNF 7 is what the XML must show as the note's number.
        b.Exec("insert into nfe (numero,cNF,nNF,natOp,dEmi,tpNF,cnpj,nome,cidade,uf,obs1) values "
               "(3,31,7,'VENDA',?,0,'12345678909','CLIENTE','SAO PAULO','SP','OBRIGADO')",
               {QDate(2026, 3, 10)});
        // The item stores the short code 102 and the XML is expected to carry 5102, so the leading
        // digit is added while the note is built.
        b.Exec("insert into nfe1 (numero,codigo,cfop,ref,descricao,un,qtde,valor,csosn,ncm,cstipi,cst_pis_cofins) "
               "values (3,5,'102','R5','CAFE','UN',2,9.5,'102','09012100','53','07')");
    });
    CommandRegistry registry;
    registerNFe55Commands(registry);
    std::ostringstream xml, err;
    ASSERT_EQ(registry.dispatch({"MontarNFe", folder.str(), "3"}, xml, err), 0) << err.str();
    // rfind with position 0 can match at the very start and nowhere else, so this is a "begins
    // with" check.
    EXPECT_EQ(xml.str().rfind("<?xml", 0), 0u);
    for (const char* texto : {"<mod>55</mod>", "<nNF>7</nNF>", "<CFOP>5102</CFOP>", "<vNF>19.00</vNF>",
                              "<infCpl>OBRIGADO ;</infCpl>", "</NFe>\n"})
        EXPECT_NE(xml.str().find(texto), std::string::npos) << texto << "\n" << xml.str();
    EXPECT_EQ(xml.str().find("<Signature"), std::string::npos);

    // The refused calls share this stream, and it must still be empty after both of them: a
    // failure writes to the error stream alone.
    std::ostringstream nada;
    EXPECT_EQ(registry.dispatch({"MontarNFe", folder.str(), "4"}, nada, err), 1);
    EXPECT_NE(err.str().find("NF-e de número interno 4 não encontrada."), std::string::npos) << err.str();
    // A number that matches no document exits with 1, while an argument that is not a number exits
    // with 2.
    EXPECT_EQ(registry.dispatch({"MontarNFe", folder.str(), "x"}, nada, err), 2);
    EXPECT_EQ(nada.str(), "");
}

// The accountant's substitution case from the shell (24 x 8,99 with IPI
// 10 % in both bases, own ICMS 18 %, MVA 40 %: base ST 237,34 x 1,4 =
// 332,28, ST 59,81 - 42,72 = 17,09), and the arguments refused.
TEST(NFe55Commands, CalcularItemNFePrintsEveryComputedValue)
{
    CommandRegistry registry;
    registerNFe55Commands(registry);
    std::ostringstream out, err;
    // Both decimal marks are used on purpose: valor and pis come with a comma, cofins with a
    // point.
    ASSERT_EQ(registry.dispatch({"CalcularItemNFe", "qtde=24", "valor=8,99", "ipi=10", "cst_ipi=50", "incluir_ipi=s",
                                 "icms=18", "destino=18", "cst=10", "mva=40", "cst_pis_cofins=01", "pis=1,65",
                                 "cofins=7.6", "tributos=10"},
                                out, err),
              0)
        << err.str();
    // The values not traced above: 24 x 8,99 = 215,76; IPI 21,576 rounds to 21,58; the item total
    // is 215,76 + 21,58 + 17,09 = 254,43; PIS is 1,65 % and COFINS 7,6 % of 215,76, without the
    // IPI.
    for (const char* linha : {"substituicao=sim\n", "bruto=215,76\n", "ipi=21,58\n", "base_icms=237,34\n",
                              "icms=42,72\n", "base_st=332,28\n", "icms_st=17,09\n", "total_item=254,43\n",
                              "base_pis_cofins=215,76\n", "pis=3,56\n", "cofins=16,40\n", "tributos=21,58\n"})
        EXPECT_NE(out.str().find(linha), std::string::npos) << linha << out.str();
    // In order: no arguments, a value that is not a number, an unknown name, and a name without
    // "=".
    for (const Args& ruim : {Args{"CalcularItemNFe"}, Args{"CalcularItemNFe", "qtde=dois"},
                             Args{"CalcularItemNFe", "preco=5"}, Args{"CalcularItemNFe", "qtde"}})
        EXPECT_EQ(registry.dispatch(ruim, out, err), 2) << ruim.back();
}
