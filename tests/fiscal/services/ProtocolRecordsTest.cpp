// Receipt and situation requests and answers, and the protocol record that
// joins a document and its protocol.
#include "fiscal/base/QvException.h"
#include "fiscal/services/ConsReciDFe.h"
#include "fiscal/services/ConsSitNFe.h"
#include "fiscal/services/NFeNamespace.h"
#include "fiscal/services/ProcDFe.h"
#include "fiscal/services/RetConsReciDFe.h"
#include "fiscal/services/RetConsSitNFe.h"
#include "fiscal/services/RetEnvDFe.h"
#include "tests/fiscal/services/NotaTeste.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

using namespace qvfiscal;

namespace {

// An access key is 44 digits in the public NF-e layout: state 35, year and month 2603, the
// issuer's CNPJ, model 65, series, number, emission type, code and check digit. One key runs
// through notes, protocols and events, so an expectation on the key holds whichever element it was
// read from.
const std::string kChave = "35260312345678000195650010000000421123456785";
const std::string kNs = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

// Builds a complete event record: the request half and the authority's answer half. nProt is
// written only in the answer, so finding it proves that retEvento was read and not evento. The Id
// joins "ID", the type, the key and the two-digit sequence 01, which agrees with nSeqEvento 1.
std::string evento(const std::string& tipo, const std::string& nProt)
{
    return "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID" + tipo + kChave
           + "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>12345678000195</CNPJ><chNFe>" + kChave
           + "</chNFe><dhEvento>2026-03-10T15:00:00-03:00</dhEvento><tpEvento>" + tipo
           + "</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento></infEvento></evento>"
             "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><cStat>135</cStat><xMotivo>ok</xMotivo><chNFe>"
           + kChave + "</chNFe><tpEvento>" + tipo
           + "</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>"
             "2026-03-10T15:00:05-03:00</dhRegEvento><nProt>"
           + nProt + "</nProt></infEvento></retEvento></procEventoNFe>";
}

} // namespace

// One reader object takes two answers in a row, because what survives from the first into the
// second is part of what is checked. Malformed texts then follow on the same object.
TEST(ProtocolRecords, SituationAnswersOfEachKind)
{
    TRetConsSitNFe ret("4.00");
    // The parts carry deliberately different values: status 101 at the root against 100 in the
    // protocol, and protocol numbers ending in 001 and 009 for authorisation and cancellation. A
    // reader that took a tag from the wrong element would therefore show up.
    ret.XmlRetorno = "<retConsSitNFe versao=\"4.00\" " + kNs
                     + "><tpAmb>2</tpAmb><verAplic>SP_4</verAplic>"
                       "<cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo><cUF>35</cUF>"
                       "<dhRecbto>2026-03-10T15:00:05-03:00</dhRecbto><chNFe>"
                     + kChave + "</chNFe>" + qvtest::ProtNFeDeTeste(kChave, 100, "135260000000001", "abc=")
                     + "<retCancNFe versao=\"2.00\"><infCanc><tpAmb>2</tpAmb><cStat>101</cStat><chNFe>" + kChave
                     + "</chNFe><nProt>135260000000009</nProt></infCanc></retCancNFe>" + evento("110111", "1")
                     + evento("110110", "2") + "</retConsSitNFe>";
    ASSERT_TRUE(ret.LerXml());
    EXPECT_EQ(ret.versao, "4.00");
    EXPECT_EQ(ret.cStat, 101);
    EXPECT_EQ(ret.chNfe, kChave);
    EXPECT_EQ(ret.protNFe.nProt, "135260000000001");
    EXPECT_EQ(ret.protNFe.digVal, "abc=");
    EXPECT_EQ(ret.protNFe.cStat, 100);
    // Calling rfind with position 0 can match only at the very start, so this is a prefix test: 0
    // means the kept fragment begins with the protNFe tag, and a mismatch gives npos.
    EXPECT_EQ(ret.XMLprotNFe.rfind("<protNFe versao=\"4.00\"><infProt", 0), 0u) << ret.XMLprotNFe;
    EXPECT_EQ(ret.retCancNFe.cStat, 101);
    EXPECT_EQ(ret.retCancNFe.nProt, "135260000000009");
    // The count must hold before index 1 is used, hence ASSERT. Events keep document order: the
    // 110110 event, written second with protocol "2", is found at index 1.
    ASSERT_EQ(ret.procEventoNFe.Count(), 2);
    EXPECT_EQ(ret.procEventoNFe[1].RetEventoNFe.retEvento[0].RetInfEvento.nProt, "2");

    // A note the authority does not have: no protocol, the old one stays;
    // the events of the previous answer go.
    ret.XmlRetorno = "<retConsSitNFe versao=\"4.00\" " + kNs
                     + "><cStat>217</cStat><xMotivo>nao consta</xMotivo>"
                       "</retConsSitNFe>";
    // The return value tells whether the text could be read, not whether the authority found the
    // note: status 217 still gives true. Callers have to look at cStat for the outcome.
    ASSERT_TRUE(ret.LerXml());
    EXPECT_EQ(ret.cStat, 217);
    EXPECT_EQ(ret.protNFe.nProt, "135260000000001");
    // The cancellation is reset, from 101 back to 0, while the protocol number above is kept.
    // After a second read, a filled protNFe therefore does not prove that the latest answer
    // contained one.
    EXPECT_EQ(ret.retCancNFe.cStat, 0);
    EXPECT_EQ(ret.procEventoNFe.Count(), 0);

    // Three ways to fail: no text at all, well-formed XML whose date cannot be converted, and a
    // root that is never closed. Each must come back as false; an escaping exception would fail
    // the test.
    for (const std::string ruim :
         {"", "<retConsSitNFe><dhRecbto>ontem</dhRecbto></retConsSitNFe>", "<retConsSitNFe>"}) {
        ret.XmlRetorno = ruim;
        EXPECT_FALSE(ret.LerXml()) << ruim;
    }
}

TEST(ProtocolRecords, ReceiptAnswersCarryProtocolsOnlyOnceProcessed)
{
    // lido is the expected return value of LerXML and protocolos the expected number of entries in
    // ProtDFe, which are separate results: a batch answer can be read correctly and still yield no
    // protocols.
    struct Caso {
        std::string cStat;
        std::string raiz;
        bool lido;
        int protocolos;
    };
    // All three rows send the same two protNFe elements. Status 104 yields both, 105 yields none
    // although they are present in the text, and a root other than retConsReciNFe is refused with
    // nothing stored.
    for (const Caso& c : std::vector<Caso>{
             {"104", "retConsReciNFe", true, 2}, {"105", "retConsReciNFe", true, 0}, {"104", "retEnviNFe", false, 0}}) {
        TRetConsReciDFe ret("NFe");
        ret.XmlRetorno = "<" + c.raiz + " versao=\"4.00\" " + kNs
                         + "><tpAmb>2</tpAmb><nRec>351000000000001</nRec>"
                           "<cStat>"
                         + c.cStat + "</cStat><xMotivo>Lote &amp; cia</xMotivo><cMsg>7</cMsg><xMsg>m</xMsg>"
                         + qvtest::ProtNFeDeTeste(kChave, 100, "135260000000001")
                         + qvtest::ProtNFeDeTeste(kChave, 539, "", "", "Rejeicao: &lt;duplicidade&gt;") + "</" + c.raiz
                         + ">";
        EXPECT_EQ(ret.LerXML(), c.lido) << c.cStat << c.raiz;
        EXPECT_EQ(ret.ProtDFe.Count(), c.protocolos);
        // Only the 104 row has entries to index, so the field checks are kept behind the count.
        if (c.protocolos == 2) {
            EXPECT_EQ(ret.xMotivo, "Lote & cia");
            EXPECT_EQ(ret.cMsg, 7);
            EXPECT_EQ(ret.ProtDFe[0].chDFe, kChave);
            EXPECT_EQ(ret.ProtDFe[0].Id, "ID135260000000001");
            EXPECT_EQ(ret.ProtDFe[1].cStat, 539);
            EXPECT_EQ(ret.ProtDFe[1].xMotivo, "Rejeicao: <duplicidade>");
            // The parsed xMotivo is unescaped, but the raw fragment keeps its &lt; and &gt;
            // entities. That matters to anyone embedding XMLprotDFe in another document: with
            // plain angle brackets it would no longer be well-formed.
            EXPECT_NE(ret.ProtDFe[1].XMLprotDFe.find("&lt;duplicidade&gt;"), std::string::npos);
        }
    }

    // The answer to a sent batch keeps the receipt number and tMed inside infRec, one level below
    // the status, so both are reached through the nested object.
    TretEnvDFe env;
    env.XmlRetorno = "<retEnviNFe versao=\"4.00\" " + kNs
                     + "><tpAmb>2</tpAmb><cStat>103</cStat><cUF>35</cUF>"
                       "<infRec><nRec>351000000000001</nRec><tMed>3</tMed></infRec></retEnviNFe>";
    ASSERT_TRUE(env.LerXml());
    EXPECT_EQ(env.cStat, 103);
    EXPECT_EQ(env.infRec.nRec, "351000000000001");
    EXPECT_EQ(env.infRec.tMed, 3);
}

TEST(ProtocolRecords, Requests)
{
    TConsReciDFe rec("4.00", NAME_SPACE_NFE, "NFe");
    rec.nRec = "351000000000001";
    EXPECT_TRUE(rec.GerarXML());
    // The comparison is exact, so the namespace must come before versao and the elements must keep
    // this order. tpAmb is never assigned in this test; the 2 is what a newly built request
    // already holds.
    EXPECT_EQ(rec.Gerador.ArquivoFormatoXML, "<consReciNFe " + kNs
                                                 + " versao=\"4.00\"><tpAmb>2</tpAmb>"
                                                   "<nRec>351000000000001</nRec></consReciNFe>");
    EXPECT_EQ(rec.ObterNomeArquivo(), "351000000000001-ped-rec.xml");
    // One digit short, 14 instead of 15. GerarXML then returns false but still writes the element
    // with the short number, so the text alone does not show that the request is invalid; the
    // return value or the alert list has to be consulted.
    rec.nRec = "35100000000001";
    EXPECT_FALSE(rec.GerarXML());
    EXPECT_NE(rec.Gerador.ArquivoFormatoXML.find("<nRec>35100000000001</nRec>"), std::string::npos);
    ASSERT_EQ(rec.Gerador.ListaDeAlertas.size(), 1u);
    EXPECT_NE(rec.Gerador.ListaDeAlertas[0].find("Numero do recibo"), std::string::npos);

    TConsSitNFe sit;
    sit.chNFe = kChave;
    sit.Versao = "4.00";
    // Unlike the receipt request, this GerarXML returns the text itself, and the version comes
    // from a field instead of the constructor.
    EXPECT_EQ(sit.GerarXML(), "<consSitNFe " + kNs + " versao=\"4.00\"><tpAmb>2</tpAmb><xServ>CONSULTAR</xServ><chNFe>"
                                  + kChave + "</chNFe></consSitNFe>");
    EXPECT_EQ(sit.ObterNomeArquivo(), kChave + "-ped-sit.xml");
}

TEST(ProtocolRecords, TheProtocolRecordJoinsADocumentWithItsProtocolFromEachSource)
{
    qvtest::TestProgramFolder folder;
    // The note starts with an XML declaration, which may stand only at the beginning of a
    // document. The joined record must drop it, since the note ends up inside nfeProc.
    const std::string nota = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe " + kNs + "><infNFe Id=\"NFe" + kChave
                             + "\" versao=\"4.00\"><ide/></infNFe></NFe>";
    qvtest::writeFile(folder / "nota.xml", nota);
    qvtest::writeFile(folder / "recibo.xml", "<retConsReciNFe " + kNs + "><cStat>104</cStat>"
                                                 + qvtest::ProtNFeDeTeste(kChave, 100, "135260000000001")
                                                 + "</retConsReciNFe>");
    // This answer holds two candidates: the authorisation protocol ending in 001 and the
    // cancellation ending in 777, under root status 101. The expected record uses the
    // cancellation's number and date.
    qvtest::writeFile(folder / "situacao.xml",
                      "<retConsSitNFe " + kNs
                          + "><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>101</cStat>"
                            "<xMotivo>Cancelada</xMotivo><chNFe>"
                          + kChave + "</chNFe>" + qvtest::ProtNFeDeTeste(kChave, 100, "135260000000001")
                          + "<retCancNFe><infCanc><dhRecbto>2026-03-11T08:00:00-03:00</dhRecbto><nProt>135260000000777"
                            "</nProt></infCanc></retCancNFe></retConsSitNFe>");
    // The common prefix stops in the middle of the Id attribute, so each check can append the
    // protocol number it expects followed by the closing quote.
    const std::string inicio = "<nfeProc " + kNs + " versao=\"4.00\"><NFe " + kNs + "><infNFe Id=\"NFe" + kChave
                               + "\" versao=\"4.00\"><ide/></infNFe></NFe><protNFe versao=\"4.00\"><infProt Id=\"ID";

    TProcDFe recibo("4.00", NAME_SPACE_NFE, "nfeProc", "NFe");
    recibo.PathDFe = (folder / "nota.xml").string();
    recibo.PathRetConsReciDFe = (folder / "recibo.xml").string();
    EXPECT_EQ(recibo.GerarXML().rfind(inicio + "135260000000001\">", 0), 0u);
    // chDFe was not assigned beforehand; it is filled while the record is generated.
    EXPECT_EQ(recibo.chDFe, kChave);

    TProcDFe situacao("4.00", NAME_SPACE_NFE, "nfeProc", "NFe");
    situacao.PathDFe = recibo.PathDFe;
    situacao.PathRetConsSitDFe = (folder / "situacao.xml").string();
    const std::string s = situacao.GerarXML();
    // The protocol is composed from two levels of the answer: tpAmb, verAplic and chNFe come from
    // the root, while dhRecbto and nProt come from infCanc.
    EXPECT_EQ(s.rfind(inicio + "135260000000777\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><chNFe>" + kChave
                          + "</chNFe><dhRecbto>2026-03-11T08:00:00-03:00</dhRecbto><nProt>135260000000777</nProt>",
                      0),
              0u)
        << s;

    TProcDFe campos("4.00", NAME_SPACE_NFE, "nfeProc", "NFe");
    // Assign brings over the settings of the first record. Its protocol text and receipt path are
    // then cleared so that the protocol has to be built from the plain fields.
    campos.Assign(recibo);
    campos.XML_prot.clear();
    campos.PathRetConsReciDFe.clear();
    // Punctuation is removed for the Id: "1352600000-00042" becomes 135260000000042.
    campos.nProt = "1352600000-00042";
    campos.cStat = 100;
    EXPECT_NE(campos.GerarXML().find("<infProt Id=\"ID135260000000042\"><tpAmb>2</tpAmb>"), std::string::npos);

    TProcDFe semArquivo("4.00", NAME_SPACE_NFE, "nfeProc", "NFe");
    semArquivo.PathDFe = (folder / "nao-existe.xml").string();
    EXPECT_THROW(semArquivo.GerarXML(), EQvDFeException);
    // An NFe without infNFe has no Id from which a key could be taken. The file exists this time,
    // so the failure comes from the missing key and not from reading.
    qvtest::writeFile(folder / "sem-chave.xml", "<NFe " + kNs + "/>");
    semArquivo.PathDFe = (folder / "sem-chave.xml").string();
    // EXPECT_THROW checks only the type, so the exact message needs a catch block. FAIL covers the
    // case where nothing is thrown.
    try {
        semArquivo.GerarXML();
        FAIL();
    } catch (const EQvDFeException& e) {
        EXPECT_STREQ(e.what(), "Numero da chave da DFe:Nenhum valor informado");
    }
}
