/*
 * Checks the records that build requests and read answers for the taxpayer registry, the CSC
 * administration and the document distribution, together with the gzip routines beneath them.
 * Requests are compared as whole XML texts, so the order and the presence of elements count.
 * Answers are placed in XmlRetorno and parsed, and the filled fields are compared. The
 * distribution tests follow packed documents through unpacking, schema recognition and field
 * reading to a file name, under limits on size and number. They share a temporary folder and a
 * TQvDFe whose paths must point into it before an answer is read.
 */
#include "fiscal/base/DateTime.h"
#include "fiscal/base/QvDFe.h"
#include "fiscal/services/AdmCSCNFCe.h"
#include "fiscal/services/ConsCad.h"
#include "fiscal/services/DistDFeInt.h"
#include "fiscal/services/GZip.h"
#include "fiscal/services/RetAdmCSCNFCe.h"
#include "fiscal/services/RetConsCad.h"
#include "fiscal/services/RetDistDFeInt.h"
#include "tests/support/DistributedDocuments.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <filesystem>

using namespace qvfiscal;
namespace fs = std::filesystem;

namespace {

// Used in the expected texts and also handed to TDistDFeInt as its namespace, so both sides of
// those comparisons carry the same attribute.
const std::string NS = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

TEST(ConsCadRecord, WritesOneKeyAndEscapesIt)
{
    // One key is written even when several are filled: IE comes before CNPJ, and CNPJ before CPF.
    // With none filled an empty CPF element remains. The last row shows that markup characters and
    // quotes in a key are escaped.
    struct Caso {
        std::string ie, cnpj, cpf, chave;
    } casos[] = {
        {"110042490114", "11222333000181", "", "<IE>110042490114</IE>"},
        {"", "11222333000181", "12345678909", "<CNPJ>11222333000181</CNPJ>"},
        {"", "", "12345678909", "<CPF>12345678909</CPF>"},
        {"", "", "", "<CPF></CPF>"},
        {"1<2>&\"", "", "", "<IE>1&lt;2&gt;&amp;&quot;</IE>"},
    };
    for (const auto& c : casos) {
        TConsCad r;
        r.UF = "SP";
        r.IE = c.ie;
        r.CNPJ = c.cnpj;
        r.CPF = c.cpf;
        r.Versao = "2.00";
        EXPECT_EQ("<ConsCad " + NS + " versao=\"2.00\"><infCons><xServ>CONS-CAD</xServ><UF>SP</UF>" + c.chave
                      + "</infCons></ConsCad>",
                  r.GerarXML());
    }
}

TEST(ConsCadRecord, ReadsTheAnswerWithItsEntries)
{
    TRetConsCad r;
    // The CNPJ and CPF values are deliberately short of leading zeros, to show that reading pads
    // them back to 14 and 11 digits.
    r.XmlRetorno = "<retConsCad " + NS
                   + " versao=\"2.00\"><infCons><verAplic>SP-CAD</verAplic><cStat>111</cStat>"
                     "<xMotivo>Consulta cadastro com uma ocorrencia</xMotivo><UF>SP</UF><CNPJ>1222333000181</CNPJ>"
                     "<dhCons>2024-05-06T10:00:00-03:00</dhCons><cUF>35</cUF>"
                     "<infCad><IE>110042490114</IE><CNPJ>1222333000181</CNPJ><UF>SP</UF><cSit>1</cSit>"
                     "<indCredNFe>1</indCredNFe><indCredCTe>4</indCredCTe><xNome>Loja &amp; Cia</xNome>"
                     "<xRegApur>NORMAL</xRegApur><CNAE>4711302</CNAE><dIniAtiv>2001-02-03</dIniAtiv>"
                     "<ender><xLgr>Rua A</xLgr><nro>10</nro><xBairro>Centro</xBairro><cMun>3550308</cMun>"
                     "<xMun>Sao Paulo</xMun><CEP>1001000</CEP></ender></infCad>"
                     "<infCad><CPF>345678909</CPF><UF>SP</UF><cSit>0</cSit></infCad></infCons></retConsCad>";
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ("2.00", r.versao);
    EXPECT_EQ(111, r.cStat);
    EXPECT_EQ("01222333000181", r.CNPJ); // 13 digits: one leading zero
    EXPECT_EQ(35, r.cUF);
    // The time is kept as written, 10:00, and the offset of -03:00 does not shift it.
    EXPECT_EQ(EncodeDate(2024, 5, 6) + EncodeTime(10, 0, 0), r.dhCons);
    ASSERT_EQ(2, r.InfCad.Count());
    const auto& a = r.InfCad[0];
    EXPECT_EQ("01222333000181", a.CNPJ);
    EXPECT_EQ("Loja & Cia", a.xNome);
    EXPECT_EQ(4711302, a.CNAE);
    EXPECT_EQ(4, a.indCredCTe);
    EXPECT_EQ(EncodeDate(2001, 2, 3), a.dIniAtiv);
    EXPECT_EQ("Rua A", a.xLgr);
    EXPECT_EQ(3550308, a.cMun);
    // Unlike CNPJ and CPF, the postal code is not padded: seven digits stay seven digits.
    EXPECT_EQ("1001000", a.CEP);
    EXPECT_EQ("00345678909", r.InfCad[1].CPF); // 9 digits: two leading zeros

    TRetConsCad semInf;
    // A root element without infCons is still a successful reading, with the version taken from
    // its attribute. A record that was given no answer at all reports false.
    semInf.XmlRetorno = "<retConsCad versao=\"2.00\"/>";
    EXPECT_TRUE(semInf.LerXML());
    EXPECT_EQ("2.00", semInf.versao);
    TRetConsCad vazio;
    EXPECT_FALSE(vazio.LerXML());
}

TEST(AdmCscRecord, RevocationAloneCarriesTheCscData)
{
    // The CSC fields are filled for all three operations below, but only the revocation writes
    // them. The id 2 is padded to six digits, and the ampersand in the code is escaped.
    const std::pair<TIndOperacao, std::string> casos[] = {
        {ioConsultaCSC, "<indOp>1</indOp><raizCNPJ>11222333</raizCNPJ>"},
        {ioNovoCSC, "<indOp>2</indOp><raizCNPJ>11222333</raizCNPJ>"},
        {ioRevogaCSC, "<indOp>3</indOp><raizCNPJ>11222333</raizCNPJ><dadosCsc><idCsc>000002</idCsc>"
                      "<codigoCsc>A&amp;B</codigoCsc></dadosCsc>"},
    };
    for (const auto& [op, meio] : casos) {
        TAdmCSCNFCe r;
        r.Versao = "1.00";
        r.tpAmb = taHomologacao;
        r.indOP = op;
        r.raizCNPJ = "11222333";
        r.idCsc = 2;
        r.codigoCsc = "A&B";
        EXPECT_EQ("<admCscNFCe " + NS + " versao=\"1.00\"><tpAmb>2</tpAmb>" + meio + "</admCscNFCe>", r.GerarXML());
    }
    TAdmCSCNFCe r;
    // The name starts with the moment passed in, as year to second without separators, so requests
    // made in different seconds get different names.
    EXPECT_EQ("20240506101112-ped-csc.xml", r.ObterNomeArquivo(EncodeDate(2024, 5, 6) + EncodeTime(10, 11, 12)));

    TRetAdmCSCNFCe ret;
    // One id comes as 1 and the other as 000002; both are read as numbers, so the leading zeros
    // make no difference to a comparison.
    ret.XmlRetorno =
        "<retAdmCscNFCe " + NS
        + " versao=\"1.00\"><tpAmb>2</tpAmb><indOp>1</indOp><cStat>150</cStat>"
          "<xMotivo>Consulta CSC realizada</xMotivo><dadosCsc><idCsc>1</idCsc><codigoCsc>AAA</codigoCsc>"
          "</dadosCsc><dadosCsc><idCsc>000002</idCsc><codigoCsc>BBB</codigoCsc></dadosCsc></retAdmCscNFCe>";
    ASSERT_TRUE(ret.LerXml());
    EXPECT_EQ(150, ret.cStat);
    EXPECT_EQ(ioConsultaCSC, ret.indOP);
    EXPECT_EQ(taHomologacao, ret.tpAmb);
    ASSERT_EQ(2, ret.dadosCsc.Count());
    EXPECT_EQ(2, ret.dadosCsc[1].idCsc);
    EXPECT_EQ("BBB", ret.dadosCsc[1].codigoCsc);
}

TEST(DistDFeIntRecord, PicksOneQuery)
{
    // Shows which query wins: a single NSU comes before a key, and a key before the last NSU,
    // which is used when neither is given. NSU values are padded to 15 digits, and a text that is
    // no number, such as abc, becomes all zeros. The author's document loses its punctuation but
    // keeps letters, so an alphanumeric CNPJ of 14 characters is still written as CNPJ.
    struct Caso {
        std::string doc, ultNSU, nsu, chave, esperado;
    } casos[] = {
        {"11.222.333/0001-81", "", "123", "35240511222333000181550010000001231000001230",
         "<CNPJ>11222333000181</CNPJ><consNSU><NSU>000000000000123</NSU></consNSU>"},
        {"11222333000181", "5", "", "35240511222333000181550010000001231000001230",
         "<CNPJ>11222333000181</CNPJ><consChNFe><chNFe>35240511222333000181550010000001231000001230</chNFe></"
         "consChNFe>"},
        {"123.456.789-09", "", "", "", "<CPF>12345678909</CPF><distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
        {"11222333000181", "999999999999999", "", "",
         "<CNPJ>11222333000181</CNPJ><distNSU><ultNSU>999999999999999</ultNSU></distNSU>"},
        {"11222333000181", "abc", "", "",
         "<CNPJ>11222333000181</CNPJ><distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
        {"AB.CDE.FGH/0001-12", "7", "", "",
         "<CNPJ>ABCDEFGH000112</CNPJ><distNSU><ultNSU>000000000000007</ultNSU></distNSU>"},
    };
    for (const auto& c : casos) {
        // The third argument names the element wrapped around the query, the next two name the
        // elements of the query by key, and the flag decides whether cUFAutor is written.
        TDistDFeInt r("1.01", NS, "nfeDadosMsg", "consChNFe", "chNFe", true);
        r.tpAmb = taHomologacao;
        r.cUFAutor = 35;
        r.CNPJCPF = c.doc;
        r.ultNSU = c.ultNSU;
        r.NSU = c.nsu;
        r.Chave = c.chave;
        EXPECT_EQ("<nfeDadosMsg><distDFeInt " + NS + " versao=\"1.01\"><tpAmb>2</tpAmb><cUFAutor>35</cUFAutor>"
                      + c.esperado + "</distDFeInt></nfeDadosMsg>",
                  r.GerarXML());
    }
    // Built this way, the record writes neither the outer element nor cUFAutor, although the field
    // is set. The environment is not assigned either, so tpAmb 2 is its default.
    TDistDFeInt semAutor("1.01", NS, "", "consChNFe", "chNFe", false);
    semAutor.cUFAutor = 35;
    semAutor.CNPJCPF = "11222333000181";
    EXPECT_EQ("<distDFeInt " + NS
                  + " versao=\"1.01\"><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><distNSU><ultNSU>"
                    "000000000000000</ultNSU></distNSU></distDFeInt>",
              semAutor.GerarXML());
    EXPECT_EQ("20240506101112-con-dist-dfe.xml",
              semAutor.ObterNomeArquivo(EncodeDate(2024, 5, 6) + EncodeTime(10, 11, 12)));
}

// Places the saving and download folders inside a temporary folder, so that names built while
// reading can be checked against it and written files stay out of the real program folders.
class RetDistDFeIntRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        dfe.Configuracoes().Arquivos().SetPathSalvar(dir.str());
        dfe.Configuracoes().Arquivos().DownloadDFe.PathDownload = (dir / "down").string();
    }
    qvtest::TestProgramFolder dir;
    TQvDFe dfe;
};

TEST_F(RetDistDFeIntRecord, UnpacksAndNamesEveryNFeDocument)
{
    TRetDistDFeInt r(&dfe, "NFe");
    r.XmlRetorno = qvtest::retDistDFeInt(
        138, "Documento localizado",
        {{"000000000000001", "resNFe_v1.01", qvtest::sampleResNFe(), ""},
         {"000000000000002", "resEvento_v1.01", qvtest::sampleResEvento(qvtest::kDistKey, "110111", 1), ""},
         {"000000000000003", "procNFe_v4.00", qvtest::sampleNfeProc(qvtest::kDistKey2, 110), ""},
         {"000000000000004", "procEventoNFe_v1.00", qvtest::sampleProcEventoNFe(), ""},
         {"000000000000005", "resCTe_v1.00", "<resCTe/>", ""}});
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(138, r.cStat);
    EXPECT_EQ("000000000000010", r.ultNSU);
    EXPECT_EQ("000000000000020", r.maxNSU);
    ASSERT_EQ(5, r.docZip.Count());

    const std::string k = qvtest::kDistKey, k2 = qvtest::kDistKey2;
    // Notes are named by their key. Events put the event type before the key and the sequence
    // after it in two digits, so several events of one note do not collide.
    const std::string nomes[] = {k + "-resNFe.xml", "110111" + k + "01-resEventoNFe.xml", k2 + "-nfe.xml",
                                 "110110" + k + "01-procEventoNFe.xml", ""};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(nomes[i], TRetDistDFeInt::NomeArquivoDoItem(r.docZip[i])) << i;
    EXPECT_EQ("/", r.docZip[4].NomeArq); // a schema that is not saved: no folder, no name

    const auto& res = r.docZip[0];
    EXPECT_EQ(schresNFe, res.schema);
    EXPECT_EQ("000000000000001", res.NSU);
    EXPECT_EQ(fs::path(res.NomeArq).filename(), nomes[0]);
    // rfind with position 0 is a prefix test: the name must lie under the configured download
    // folder.
    EXPECT_EQ(0u, res.NomeArq.rfind((dir / "down").string(), 0));
    EXPECT_EQ(0u, res.XML.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><resNFe", 0));
    EXPECT_EQ("11222333000181", res.resDFe.CNPJCPF);
    EXPECT_EQ(Currency::fromRaw(12345600), res.resDFe.vNF);
    EXPECT_EQ(snAutorizado, res.resDFe.cSitDFe);

    EXPECT_EQ(teCancelamento, r.docZip[1].resEvento.tpEvento);
    EXPECT_EQ(1, r.docZip[1].resEvento.nSeqEvento);

    // A full note fills the same summary fields as resNFe does, so a caller can read key, value
    // and status from resDFe for both kinds.
    const auto& proc = r.docZip[2];
    EXPECT_EQ(k2, proc.resDFe.chDFe);
    EXPECT_EQ(snDenegado, proc.resDFe.cSitDFe); // cStat 110
    EXPECT_EQ(Currency::fromRaw(999000), proc.resDFe.vNF);
    EXPECT_EQ("135240000000124", proc.resDFe.nProt);

    const auto& ev = r.docZip[3];
    // The Id keeps its ID prefix here, while the file name of the same event goes without it.
    EXPECT_EQ("ID110110" + k + "01", ev.procEvento.Id);
    EXPECT_EQ(teCCe, ev.procEvento.tpEvento);
    EXPECT_EQ("Peso bruto correto: 10 kg", ev.procEvento.detEvento.xCorrecao);
    EXPECT_EQ(135, ev.procEvento.RetinfEvento.cStat);
    EXPECT_EQ("135240000000300", ev.procEvento.RetinfEvento.nProt);
    // The saved event keeps the authority's registration.
    EXPECT_NE(std::string::npos, ev.XML.find("<retEvento"));
}

// Answers are outside input: a key that would climb out of the folder, a
// document that inflates beyond the limit or broken packing give no name
// and no XML, and the other documents are still read.
TEST_F(RetDistDFeIntRecord, HostileDocumentsGetNoFile)
{
    // Exactly one byte more than the limit for a single document. Repeated blanks pack very small,
    // so the size of the packed text gives no warning of it.
    const std::string bomba = qvtest::base64(qvtest::gzipBytes(std::string(kLimiteDocumentoDistribuido + 1, ' ')));
    TRetDistDFeInt r(&dfe, "NFe");
    r.XmlRetorno =
        qvtest::retDistDFeInt(138, "Documento localizado",
                              {{"000000000000001", "resNFe_v1.01", qvtest::sampleResNFe("../../../../tmp/evil"), ""},
                               {"000000000000002", "resNFe_v1.01", "", bomba},
                               {"000000000000003", "resNFe_v1.01", "", "bm90IGd6aXA="},
                               {"000000000000004", "procEventoNFe_v1.00", qvtest::sampleProcEventoNFe("3524/../x"), ""},
                               {"000000000000005", "resNFe_v1.01", qvtest::sampleResNFe(), ""}});
    // The result is false for the answer as a whole, yet all five entries are in the list and the
    // last one has its file name. A caller therefore has to look at each item and cannot drop the
    // answer on false.
    EXPECT_FALSE(r.LerXml());
    ASSERT_EQ(5, r.docZip.Count());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ("", TRetDistDFeInt::NomeArquivoDoItem(r.docZip[i])) << i;
    EXPECT_NE(std::string::npos, r.docZip[1].MsgErro.find("excede o limite"));
    EXPECT_EQ("", r.docZip[1].XML);
    EXPECT_NE("", r.docZip[2].MsgErro);
    EXPECT_EQ(std::string(qvtest::kDistKey) + "-resNFe.xml", fs::path(r.docZip[4].NomeArq).filename());
}

// A small answer of documents that each inflate near the limit never
// unpacks more than the whole answer may, and an answer with more documents
// than the service ever sends is read only up to that count.
TEST_F(RetDistDFeIntRecord, OneAnswerUnpacksABoundedWhole)
{
    // Each document unpacks to slightly more than 9 MiB. Seven of them come to about 63 MiB and
    // still fit into the allowance for the whole answer, while the eighth would bring it to about
    // 72 MiB.
    const std::string quaseNoLimite =
        qvtest::base64(qvtest::gzipBytes("<resNFe>" + std::string(9u << 20, ' ') + "</resNFe>"));
    std::vector<qvtest::DocZip> docs;
    // Fourteen zeros plus one digit make the 15 digits of an NSU, which works only for the numbers
    // below ten used here.
    for (int i = 1; i <= 8; ++i)
        docs.push_back({"00000000000000" + std::to_string(i), "resNFe_v1.01", "", quaseNoLimite});
    docs.push_back({"000000000000009", "resNFe_v1.01", qvtest::sampleResNFe(), ""});
    TRetDistDFeInt r(&dfe, "NFe");
    r.XmlRetorno = qvtest::retDistDFeInt(138, "Documento localizado", docs);
    EXPECT_FALSE(r.LerXml());
    ASSERT_EQ(9, r.docZip.Count());
    // Seven unpacked (and refused as XML), the eighth past what was left.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(std::string::npos, r.docZip[i].MsgErro.find("Documento compactado excede")) << r.docZip[i].MsgErro;
    EXPECT_NE(std::string::npos, r.docZip[7].MsgErro.find("Documento compactado excede")) << r.docZip[7].MsgErro;
    // The refused eighth document does not use up what was left, so the small ninth one is still
    // unpacked and read.
    EXPECT_EQ("", r.docZip[8].MsgErro);
    EXPECT_EQ(std::string(qvtest::kDistKey), r.docZip[8].resDFe.chDFe);

    std::vector<qvtest::DocZip> muitos;
    for (int i = 1; i <= kDocumentosPorResposta + 5; ++i) {
        // Room for the 15 padded digits and the terminating zero.
        char nsu[16];
        std::snprintf(nsu, sizeof nsu, "%015d", i);
        muitos.push_back({nsu, "resNFe_v1.01", qvtest::sampleResNFe(), ""});
    }
    // The record is used a second time. The count below equals the limit exactly, so the nine
    // entries of the earlier reading are not added on top.
    r.XmlRetorno = qvtest::retDistDFeInt(138, "Documento localizado", muitos);
    // The entries all carry the same valid sample, so it is the five beyond the limit that make
    // the result false.
    EXPECT_FALSE(r.LerXml());
    EXPECT_EQ(kDocumentosPorResposta, r.docZip.Count());
    EXPECT_EQ("", r.docZip[0].InfZip) << "the packed text is not kept once unpacked";
}

TEST_F(RetDistDFeIntRecord, UnknownSchemaEndsTheReading)
{
    TRetDistDFeInt r(&dfe, "NFe");
    r.XmlRetorno = qvtest::retDistDFeInt(138, "ok",
                                         {{"000000000000001", "resNFe_v1.01", qvtest::sampleResNFe(), ""},
                                          {"000000000000002", "outraCoisa_v1.00", qvtest::sampleResNFe(), ""}});
    EXPECT_FALSE(r.LerXml());
    EXPECT_EQ(2, r.docZip.Count());
    EXPECT_NE("", r.docZip[0].XML);
}

TEST_F(RetDistDFeIntRecord, SavedAnswerIsReadAndItsDocumentsWritten)
{
    // Reading from a file takes the service name as an argument instead of through the
    // constructor. The line break added after the XML shows that trailing white space does not
    // disturb the reading.
    const auto arquivo = dir / "resposta.xml";
    qvtest::writeFile(arquivo,
                      qvtest::retDistDFeInt(138, "ok",
                                            {{"000000000000001", "resNFe_v1.01", qvtest::sampleResNFe(), ""},
                                             {"000000000000002", "resNFe_v1.01", qvtest::sampleResNFe("x/../y"), ""}})
                          + "\r\n");
    TRetDistDFeInt r(&dfe);
    // True although the key of the second document is refused: such a key costs that document its
    // name and its file, not the success of the reading.
    ASSERT_TRUE(r.LerXMLFromFile(arquivo.string(), "NFe"));
    EXPECT_TRUE(fs::exists(r.docZip[0].NomeArq));
    EXPECT_EQ("", TRetDistDFeInt::NomeArquivoDoItem(r.docZip[1]));
    // Counts every regular file at any depth. A file written for the refused key would land under
    // this folder too and would raise the count to 3.
    int arquivos = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
        arquivos += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(2, arquivos); // the answer and the one valid document

    try {
        // A missing file raises an exception that names the path, where a bad document is only
        // reported through the result and its own item.
        r.CarregarArquivo((dir / "falta.xml").string());
        ADD_FAILURE();
    } catch (const EQvDFeException& e) {
        EXPECT_EQ("Arquivo: " + (dir / "falta.xml").string() + " não encontrado.", std::string(e.what()));
    }
}

TEST(GZipLimit, RoundTripAndRefusals)
{
    const std::string texto(100000, 'a');
    // The limit is inclusive: 100000 bytes pass with a limit of 100000 and are refused with 99999.
    EXPECT_EQ(texto, DescompactarGZip(CompactarGZip(texto), texto.size()));
    EXPECT_THROW(DescompactarGZip(CompactarGZip(texto), texto.size() - 1), EQvException);
    const std::string z = CompactarGZip(texto);
    // Half of the packed data must be refused even though the limit would be sufficient, so a
    // cut-off document never passes for a complete one. Text that is not gzip at all ends in the
    // same exception type.
    EXPECT_THROW(DescompactarGZip(z.substr(0, z.size() / 2), texto.size()), EQvException);
    EXPECT_THROW(DescompactarGZip("lixo", 100), EQvException);
}

} // namespace
