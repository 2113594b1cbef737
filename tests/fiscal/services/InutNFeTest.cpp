/*
 * Checks that a TinutNFe writes its request to void a range of note numbers and reads it back,
 * alone or together with the authority's answer. Pedido fills a request, and GerarXML turns it
 * into text while setting the ID and shortening the year in the same object. The reading tests go
 * the other way, from kProc through a file or from generated text through a string, and look for
 * the answer in RetInutNFe. Signature values are set by hand, so no certificate takes part.
 */
#include "fiscal/services/InutNFe.h"

#include "fiscal/base/DateTime.h"
#include "tests/fiscal/services/GoldenFile.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

using namespace qvfiscal;

namespace {

// The document goes in as the test gives it, with or without punctuation, so GerarXML has to
// reduce it to digits. The reason holds & and < on purpose, to force escaping on writing and
// unescaping on reading.
TinutNFe Pedido(int cUF, const std::string& doc)
{
    TinutNFe inut;
    inut.tpAmb = taHomologacao;
    inut.cUF = cUF;
    inut.ano = 2024;
    inut.CNPJ = doc;
    inut.modelo = 65;
    inut.serie = 1;
    inut.nNFIni = 10;
    inut.nNFFin = 12;
    inut.xJust = "Numeracao pulada por falha & <reinicio>";
    inut.Versao = "4.00";
    return inut;
}

TEST(InutNFe, WritesTheRequestWithItsIdAndTwoDigitYear)
{
    TinutNFe inut = Pedido(35, "11.222.333/0001-81");
    const std::string xml = inut.GerarXML();
    // The ID joins fixed widths: state 35, year 24, 14 digits of document, model 65, series 1 as
    // 001, then numbers 10 and 12 padded to nine digits each.
    EXPECT_EQ("ID"
              "35"
              "24"
              "11222333000181"
              "65"
              "001"
              "000000010"
              "000000012",
              inut.ID);
    // GerarXML changes the object: the 2024 set by Pedido is 24 afterwards.
    EXPECT_EQ(24, inut.ano);
    qvtest::ExpectGolden("inutNFe.xml", xml);
    // The file name is the ID without its "ID" prefix, followed by the suffix.
    EXPECT_EQ("3524112223330001816500100000001000000001"
              "2-ped-inu.xml",
              inut.ObterNomeArquivo());

    // Again on the same object: "24" is padded to "0024" and cut back to "24".
    const std::string id = inut.ID;
    EXPECT_EQ(xml, inut.GerarXML());
    EXPECT_EQ(id, inut.ID);
}

TEST(InutNFe, PersonIssuerOfMatoGrossoWritesCPF)
{
    // A CPF has 11 digits. For state 51 it is padded with three zeros to the ID's 14 places and
    // written unpadded in a CPF element; for state 35 the same digits stay in a CNPJ element and
    // the ID comes out three characters shorter.
    const std::string cpf = "123.456.789-09";
    struct Caso {
        int cUF;
        std::string idDoc, elemento;
    } casos[] = {
        {51, "00012345678909", "<CPF>12345678909</CPF>"},
        {35, "12345678909", "<CNPJ>12345678909</CNPJ>"},
    };
    for (const auto& c : casos) {
        TinutNFe inut = Pedido(c.cUF, cpf);
        const std::string xml = inut.GerarXML();
        EXPECT_EQ("ID" + std::to_string(c.cUF) + "24" + c.idDoc + "65001000000010000000012", inut.ID);
        EXPECT_NE(std::string::npos, xml.find(c.elemento)) << xml;
    }
}

TEST(InutNFe, SignatureIsTheLastChildWhenPresent)
{
    TinutNFe inut = Pedido(35, "11222333000181");
    inut.signature.URI = "#ID35241122233300018165001000000010000000012";
    inut.signature.DigestValue = "ZGln";
    inut.signature.SignatureValue = "c2ln";
    inut.signature.X509Certificate = "Y2VydA==";
    const std::string xml = inut.GerarXML();
    // If the closing tag were missing, find would give npos, the largest value, and the comparison
    // below would fail. A missing signature would pass that comparison, which is why sig has its
    // own assertion.
    const auto fimInf = xml.find("</infInut>");
    const auto sig = xml.find("<Signature");
    ASSERT_NE(std::string::npos, sig);
    EXPECT_LT(fimInf, sig);
    EXPECT_EQ(xml.size() - std::string("</inutNFe>").size(), xml.rfind("</inutNFe>"));
}

// The answer inside has no xJust, and the signature's URI does not match the request's Id, so the
// document loads only as long as reading does not verify the signature.
const std::string kProc =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<ProcInutNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
    "<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut "
    "Id=\"ID35241122233300018165001000000010000000012\">"
    "<tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ><cUF>35</cUF><ano>24</ano><CNPJ>11222333000181</CNPJ><mod>65</mod>"
    "<serie>1</serie><nNFIni>10</nNFIni><nNFFin>12</nNFFin><xJust>Numeracao pulada por falha</xJust></infInut>"
    "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference "
    "URI=\"#ID35\"><DigestValue>ZGln</DigestValue>"
    "</Reference></SignedInfo><SignatureValue>c2ln</SignatureValue><KeyInfo><X509Data><X509Certificate>Y2VydA==</"
    "X509Certificate>"
    "</X509Data></KeyInfo></Signature></inutNFe>"
    "<retInutNFe versao=\"4.00\"><infInut Id=\"ID135240000012345\"><tpAmb>2</tpAmb><verAplic>SP_NFCE_1.0</verAplic>"
    "<cStat>102</cStat><xMotivo>Inutilizacao de numero homologado</xMotivo><cUF>35</cUF><ano>24</ano>"
    "<CNPJ>11222333000181</CNPJ><mod>65</mod><serie>1</serie><nNFIni>10</nNFIni><nNFFin>12</nNFFin>"
    "<dhRecbto>2024-05-06T10:11:12-03:00</dhRecbto><nProt>135240000012345</nProt></infInut></retInutNFe></ProcInutNFe>";

TEST(InutNFe, ReadsTheLegalFileBack)
{
    qvtest::TestProgramFolder dir;
    qvtest::writeFile(dir / "x-procInutNFe.xml", kProc);
    TinutNFe inut;
    ASSERT_TRUE(inut.LerXML((dir / "x-procInutNFe.xml").string()));
    EXPECT_EQ("4.00", inut.Versao);
    EXPECT_EQ("ID35241122233300018165001000000010000000012", inut.ID);
    EXPECT_EQ(taHomologacao, inut.tpAmb);
    EXPECT_EQ(35, inut.cUF);
    EXPECT_EQ(24, inut.ano);
    EXPECT_EQ("11222333000181", inut.CNPJ);
    EXPECT_EQ(65, inut.modelo);
    EXPECT_EQ(12, inut.nNFFin);
    EXPECT_EQ("c2ln", inut.signature.SignatureValue);
    EXPECT_EQ(102, inut.RetInutNFe.cStat);
    EXPECT_EQ("135240000012345", inut.RetInutNFe.nProt);
    EXPECT_EQ("ID135240000012345", inut.RetInutNFe.Id);
    // The -03:00 offset is not applied: the time stays 10:11:12 as written.
    EXPECT_EQ(EncodeDate(2024, 5, 6) + EncodeTime(10, 11, 12), inut.RetInutNFe.dhRecbto);
    // The answer has no reason of its own: it takes the request's.
    EXPECT_EQ("Numeracao pulada por falha", inut.RetInutNFe.xJust);
    EXPECT_EQ(kProc + "\r\n", inut.XML); // the file's lines joined with line breaks
}

TEST(InutNFe, ReadersOfRequestsAndAnswers)
{
    TinutNFe gerado = Pedido(35, "11222333000181");
    const std::string pedido = gerado.GerarXML();

    TinutNFe bare;
    ASSERT_TRUE(bare.LerXMLFromString(pedido));
    EXPECT_EQ(gerado.ID, bare.ID);
    EXPECT_EQ("Numeracao pulada por falha & <reinicio>", bare.xJust);
    // The version set by Pedido does not come back from a bare request, unlike the 4.00 read from
    // a ProcInutNFe.
    EXPECT_EQ("", bare.Versao);
    // A bare request is read as its own answer: numbers, no status.
    EXPECT_EQ(gerado.ID, bare.RetInutNFe.Id);
    EXPECT_EQ(0, bare.RetInutNFe.cStat);
    EXPECT_EQ(10, bare.RetInutNFe.nNFIni);

    TRetInutNFe ret;
    // Cuts the retInutNFe element out of kProc; the length is the distance from its start to the
    // closing tag of the wrapper.
    ret.XmlRetorno = kProc.substr(kProc.find("<retInutNFe"), kProc.find("</ProcInutNFe>") - kProc.find("<retInutNFe"));
    ASSERT_TRUE(ret.LerXml());
    EXPECT_EQ("4.00", ret.versao);
    EXPECT_EQ(102, ret.cStat);
    EXPECT_EQ("SP_NFCE_1.0", ret.verAplic);

    // An empty text, a text without markup and a well-formed answer with an unreadable date must
    // each give false rather than an exception.
    const std::string ruins[] = {"", "nada", "<retInutNFe><infInut><dhRecbto>ontem</dhRecbto></infInut></retInutNFe>"};
    for (const auto& ruim : ruins) {
        TRetInutNFe r;
        r.XmlRetorno = ruim;
        EXPECT_FALSE(r.LerXml()) << ruim;
    }
    TinutNFe lixo;
    EXPECT_FALSE(lixo.LerXMLFromString("isto não é XML"));
}

} // namespace
