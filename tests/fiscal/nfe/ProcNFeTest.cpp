/*
 * Checks how a signed note and its authorization protocol are joined into one nfeProc document.
 * The note comes from a text or a file; the protocol comes from a text, from single fields, or
 * from the saved answer to a receipt or status query. GerarXML leaves the pieces in XML_NFe and
 * XML_prot and the result in Gerador.ArquivoFormatoXML. On a refusal it returns false, lists
 * alerts and keeps the previous result. Pieces already present are used again, so a test that
 * reuses the builder with other input has to clear them first.
 */
#include "fiscal/base/FusoHorario.h"
#include "fiscal/nfe/NFeXmlReader.h"
#include "tests/support/SampleNoteXml.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qvfiscal;

namespace {

// This has to be the key of the note from sampleNoteXml(1), as the builder matches protocols by
// it. It starts with the state code 35, which one test swaps for another state.
const std::string kChave = "35250111222333000181550010000001231000001230";
const std::string kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const std::string kRaiz = "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">";

// Builds a protocol for a given key and number. By default infProt has no Id, which lets a test
// see whether the builder adds one. The last parameter replaces that opening tag with one that has
// it.
std::string Protocolo(const std::string& chave, const std::string& nProt, const std::string& infProt = "<infProt>")
{
    return "<protNFe versao=\"4.00\">" + infProt + "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL_009_V4</verAplic><chNFe>"
           + chave + "</chNFe><dhRecbto>2025-01-15T10:31:02-03:00</dhRecbto><nProt>" + nProt
           + "</nProt><digVal>abc=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt>"
             "</protNFe>";
}

// Adds the final period itself, so callers pass the message without it.
std::string Alerta(const std::string& id, const std::string& tag, const std::string& descricao, const std::string& msg)
{
    return "TAG: ID:" + id + "/" + tag + "(" + descricao + ") - " + msg + ".";
}

// A program folder with the signed note as the builder finds it on disk, and
// the time zones of the states in force.
class ProcNFeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The time zone settings are global to the program. They are saved before the change so
        // that TearDown can put them back for the tests that follow.
        fusoAntes_.Assign(TimeZoneConfGlobal());
        TimeZoneConfGlobal().SetModoDeteccao(TTimeZoneModoDeteccao::tzLeg);
        // The file has a declaration and line breaks around the note. NfeProc expects neither
        // inside the root, so the builder has to take out just the NFe element.
        qvtest::writeFile(pasta_ / "nfe.xml", kDeclaracao + "\r\n" + qvtest::sampleNoteXml(1) + "\r\n");
        proc_.PathNFe = (pasta_ / "nfe.xml").string();
        proc_.Versao = "4.00";
    }
    void TearDown() override { TimeZoneConfGlobal().Assign(fusoAntes_); }

    // Writes the text to the test's folder and returns the full path, ready for one of the path
    // fields of the builder.
    std::string Arquivo(const std::string& nome, const std::string& texto)
    {
        qvtest::writeFile(pasta_ / nome, texto);
        return (pasta_ / nome).string();
    }
    // The nfeProc expected around the stored note and the protocol.
    static std::string NfeProc(const std::string& protocolo)
    {
        return kDeclaracao + kRaiz + qvtest::sampleNoteXml(1) + protocolo + "</nfeProc>";
    }
    // The builder refused: alerts given, nothing written. The texts it
    // assembled are dropped, so that the next call assembles again.
    void EsperaRecusa(const std::vector<std::string>& alertas)
    {
        // A marker in the output: if it is still there after the call, the refusal did not touch
        // the earlier result.
        proc_.Gerador.ArquivoFormatoXML = "antes";
        EXPECT_FALSE(proc_.GerarXML());
        // The whole list is compared, so both the number and the order of the alerts count.
        EXPECT_EQ(proc_.Gerador.ListaDeAlertas, alertas);
        EXPECT_EQ(proc_.Gerador.ArquivoFormatoXML, "antes");
        proc_.XML_NFe.clear();
        proc_.XML_prot.clear();
    }

    qvtest::TestProgramFolder pasta_;
    TQvTimeZoneConf fusoAntes_;
    TProcNFe proc_;
};

} // namespace

TEST_F(ProcNFeTest, GivenTextsAreJoined)
{
    // Without a path, the note can only come from the text given below.
    proc_.PathNFe.clear();
    // The note is wrapped in another element and preceded by a declaration, to show that the NFe
    // element is cut out of its surroundings.
    proc_.XML_NFe = kDeclaracao + "<envio>" + qvtest::sampleNoteXml(1) + "</envio>";
    proc_.XML_prot = Protocolo(kChave, "135250000000001");
    ASSERT_TRUE(proc_.GerarXML());
    EXPECT_EQ(proc_.Gerador.ArquivoFormatoXML, NfeProc(proc_.XML_prot));

    // Indented: the declaration, the root and its end tag on lines of their own.
    TProcNFe identado;
    identado.Versao = "4.00";
    identado.XML_NFe = proc_.XML_NFe;
    identado.XML_prot = proc_.XML_prot;
    identado.Gerador.Opcoes.IdentarXML = true;
    ASSERT_TRUE(identado.GerarXML());
    // Indenting puts no break between the note and the protocol or inside them. The note is
    // signed, and added white space could make its signature invalid.
    EXPECT_EQ(identado.Gerador.ArquivoFormatoXML,
              kDeclaracao + "\r\n" + kRaiz + "\r\n" + qvtest::sampleNoteXml(1) + proc_.XML_prot + "</nfeProc>\r\n");

    // The stored text reads back as the note with its protocol.
    TNFe nfe;
    TNFeXmlReader leitor(&nfe);
    leitor.Arquivo = proc_.Gerador.ArquivoFormatoXML;
    ASSERT_TRUE(leitor.LerXml());
    EXPECT_EQ(nfe.procNFe.nProt, "135250000000001");
    EXPECT_EQ(nfe.infNFe.ID, "NFe" + kChave);

    // A copy has a writer of its own; the writer is not compared.
    const TProcNFe copia = proc_;
    // The copy starts with an empty result although the original has one, and the two still
    // compare as equal.
    EXPECT_EQ(copia.Gerador.ArquivoFormatoXML, "");
    EXPECT_EQ(copia, proc_);
}

TEST_F(ProcNFeTest, BrokenOrMissingPartsAreRefused)
{
    proc_.PathNFe.clear();
    proc_.XML_prot = Protocolo(kChave, "1");
    // Two kinds of broken note give the same alert: a text without the NFe element here, and an
    // element that is opened but not closed in the next case.
    proc_.XML_NFe = "<nota>sem o elemento</nota>";
    EsperaRecusa({Alerta("XR04", "NFE", "NFE", "Conteúdo inválido")});
    // Set again because EsperaRecusa cleared it. Without a protocol, an alert about it could mix
    // with the one about the note.
    proc_.XML_prot = Protocolo(kChave, "1");
    proc_.XML_NFe = "<NFe xmlns=\"x\"><infNFe/>";
    EsperaRecusa({Alerta("XR04", "NFE", "NFE", "Conteúdo inválido")});
    proc_.XML_NFe = qvtest::sampleNoteXml(1);
    // Now the note is good, but there is no protocol text and no answer file, so the protocol is
    // what gets reported.
    proc_.XML_prot.clear();
    EsperaRecusa({Alerta("XR06", "PROTOCOLO", "PROTOCOLO", "Protocolo não encontrado")});
}

// The Id is ID plus the number, and a number that already starts with ID is not prefixed twice.
// Version 2.00 writes the time without an offset. In 4.00 the offset follows the authority in
// verAplic: AM gives -04:00 even for a note of state 35, while SVRS follows the note, -04:00 for
// 13 and -03:00 for 35.
TEST_F(ProcNFeTest, ProtocolFromTheFields)
{
    struct Caso {
        std::string versao, verAplic, nProt, uf, id, dhRecbto;
    };
    const std::vector<Caso> casos = {
        {"4.00", "SP_NFE_PL_009_V4", "135250000000001", "35", "ID135250000000001", "2025-01-15T10:31:02-03:00"},
        {"2.00", "SP_NFE_PL_006", "135250000000001", "35", "ID135250000000001", "2025-01-15T10:31:02"},
        {"4.00", "AM4.00", "ID99", "35", "ID99", "2025-01-15T10:31:02-04:00"},
        // The virtual authorities answer in the issuer's state.
        {"4.00", "SVRS202501", "1", "13", "ID1", "2025-01-15T10:31:02-04:00"},
        {"4.00", "SVRS202501", "1", "35", "ID1", "2025-01-15T10:31:02-03:00"},
    };
    for (const Caso& c : casos) {
        TProcNFe proc;
        std::string nota = qvtest::sampleNoteXml(1);
        // The search text is Id="NFe35, and its first seven characters come before the state code,
        // so the two digits replaced are the 35 of the key.
        nota.replace(nota.find("Id=\"NFe35") + 7, 2, c.uf);
        proc.PathNFe = Arquivo("nota" + c.uf + ".xml", nota);
        proc.Versao = c.versao;
        proc.tpAmb = taHomologacao;
        proc.verAplic = c.verAplic;
        // The time is given without a zone. The offset in the expected text is added by the
        // builder.
        proc.dhRecbto = EncodeDate(2025, 1, 15) + EncodeTime(10, 31, 2);
        proc.nProt = c.nProt;
        proc.digVal = "abc=";
        proc.cStat = 100;
        // The characters & and < have to be escaped in the protocol, and the reader at the end of
        // the loop gets the original text back.
        proc.xMotivo = "Autorizado o uso & <cia>";
        ASSERT_TRUE(proc.GerarXML()) << c.verAplic;
        const std::string chave = c.uf + kChave.substr(2);
        // The test does not set chNFe: the builder takes it from the note file, with the swapped
        // state code in it.
        EXPECT_EQ(proc.chNFe, chave);
        EXPECT_EQ(proc.XML_prot,
                  "<protNFe versao=\"" + c.versao + "\"><infProt Id=\"" + c.id + "\"><tpAmb>2</tpAmb><verAplic>"
                      + c.verAplic + "</verAplic><chNFe>" + chave + "</chNFe><dhRecbto>" + c.dhRecbto
                      + "</dhRecbto><nProt>" + c.nProt
                      + "</nProt><digVal>abc=</digVal><cStat>100</cStat>"
                        "<xMotivo>Autorizado o uso &amp; &lt;cia&gt;</xMotivo><cMsg>0</cMsg><xMsg></xMsg>"
                        "</infProt></protNFe>")
            << c.verAplic;
        // The authority's text does not break the stored note.
        TNFe nfe;
        TNFeXmlReader leitor(&nfe);
        leitor.Arquivo = proc.Gerador.ArquivoFormatoXML;
        ASSERT_TRUE(leitor.LerXml());
        EXPECT_EQ(nfe.procNFe.xMotivo, "Autorizado o uso & <cia>");
    }

    // With the file missing there is no note, so there is no key either, and no source is left for
    // the protocol. Each of the three gives its own alert, in this order.
    proc_.PathNFe = (pasta_ / "falta.xml").string();
    EsperaRecusa({Alerta("XR04", "NFE", "NFE", "Arquivo não encontrado"),
                  Alerta("XR01", "ID/NFE", "Numero da chave da NFe", "Nenhum valor informado"),
                  Alerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO", "Arquivo não encontrado")});
}

TEST_F(ProcNFeTest, ProtocolFromAReceiptAnswer)
{
    // Our protocol stands between those of two other notes, so taking the first or the last one of
    // the answer would fail.
    const std::string nosso = Protocolo(kChave, "135250000000002");
    proc_.PathRetConsReciNFe =
        Arquivo("recibo.xml", "<retConsReciNFe versao=\"4.00\"><tpAmb>2</tpAmb><cStat>104</cStat>"
                                  + Protocolo("35250111222333000181550010000001241000001240", "135250000000001") + nosso
                                  + Protocolo("35250111222333000181550010000001251000001250", "135250000000003")
                                  + "</retConsReciNFe>");
    ASSERT_TRUE(proc_.GerarXML());
    // The protocol keeps its text from the answer, except that infProt gains the Id built from its
    // number.
    const std::string comId = Protocolo(kChave, "135250000000002", "<infProt Id=\"ID135250000000002\">");
    EXPECT_EQ(proc_.XML_prot, comId);
    // The number found in the answer is also copied to the field of the builder.
    EXPECT_EQ(proc_.nProt, "135250000000002");
    EXPECT_EQ(proc_.Gerador.ArquivoFormatoXML, NfeProc(comId));

    // A number given beforehand does not make another note's protocol ours.
    TProcNFe outro;
    outro.PathNFe = proc_.PathNFe;
    // This number belongs to the first protocol in the file, which is for another key. The search
    // goes by the key of the note, so nothing is found and the number stays unfilled.
    outro.nProt = "135250000000001";
    outro.PathRetConsReciNFe = Arquivo(
        "outros.xml", "<retConsReciNFe>" + Protocolo("35250111222333000181550010000001241000001240", "135250000000001")
                          + Protocolo("35250111222333000181550010000001251000001250", "135250000000003")
                          + "</retConsReciNFe>");
    outro.Gerador.ArquivoFormatoXML = "antes";
    EXPECT_FALSE(outro.GerarXML());
    const std::string semNumero = Alerta("XR01", "PROTOCOLO/NFe", "Numero do protocolo", "Nenhum valor informado");
    // The same alert is expected twice, so joining equal alerts into one would break this check.
    EXPECT_EQ(outro.Gerador.ListaDeAlertas, (std::vector<std::string>{semNumero, semNumero}));
    EXPECT_EQ(outro.Gerador.ArquivoFormatoXML, "antes");

    // The successful call above left both texts filled in. If they stayed, the next call would use
    // them and not look at the new answer file.
    proc_.XML_NFe.clear();
    proc_.XML_prot.clear();
    proc_.PathRetConsReciNFe = Arquivo("vazio.xml", "<retConsReciNFe><cStat>105</cStat></retConsReciNFe>");
    EsperaRecusa({Alerta("XR06", "PROTOCOLO", "PROTOCOLO", "Protocolo não encontrado")});
    // An answer without a protocol and an answer file that does not exist share the alert id and
    // differ in the message.
    proc_.PathRetConsReciNFe = (pasta_ / "falta.xml").string();
    EsperaRecusa({Alerta("XR06", "PROTOCOLO", "PROTOCOLO", "Arquivo não encontrado")});
}

TEST_F(ProcNFeTest, ProtocolFromAStatusAnswer)
{
    // The start shared by the answers of this test. It is left open, and each answer adds its own
    // status and closes the root.
    const std::string inicio = "<retConsSitNFe versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL_009_V4</verAplic>";
    const std::string autorizada = inicio
                                   + "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
                                     "<cUF>35</cUF><chNFe>"
                                   + kChave + "</chNFe>" + Protocolo(kChave, "135250000000001") + "</retConsSitNFe>";
    proc_.PathRetConsSitNFe = Arquivo("sit.xml", autorizada);
    ASSERT_TRUE(proc_.GerarXML());
    // Unlike the receipt case, the protocol is put together again field by field: it gains the Id
    // and the empty cMsg and xMsg, which the answer did not have.
    const std::string esperado =
        "<protNFe versao=\"4.00\"><infProt Id=\"ID135250000000001\"><tpAmb>2</tpAmb>"
        "<verAplic>SP_NFE_PL_009_V4</verAplic><chNFe>"
        + kChave
        + "</chNFe><dhRecbto>2025-01-15T10:31:02-03:00</dhRecbto><nProt>135250000000001</nProt><digVal>abc=</digVal>"
          "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo><cMsg></cMsg><xMsg></xMsg></infProt>"
          "</protNFe>";
    EXPECT_EQ(proc_.XML_prot, esperado);
    EXPECT_EQ(proc_.Gerador.ArquivoFormatoXML, NfeProc(esperado));

    // A cancelled note: time and number of the cancellation.
    TProcNFe cancelada;
    cancelada.PathNFe = proc_.PathNFe;
    cancelada.Versao = "4.00";
    // This answer has no protNFe at all. The time and the number are taken from retCancNFe, so the
    // Id is made from the number of the cancellation.
    cancelada.PathRetConsSitNFe = Arquivo(
        "canc.xml",
        inicio + "<cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo><chNFe>" + kChave
            + "</chNFe><retCancNFe><infCanc><dhRecbto>2025-01-20T09:00:00-03:00</dhRecbto><nProt>135250000000099"
              "</nProt></infCanc></retCancNFe></retConsSitNFe>");
    ASSERT_TRUE(cancelada.GerarXML());
    EXPECT_NE(cancelada.XML_prot.find("<infProt Id=\"ID135250000000099\">"), std::string::npos);
    EXPECT_NE(cancelada.XML_prot.find("<dhRecbto>2025-01-20T09:00:00-03:00</dhRecbto>"), std::string::npos);

    // The answer about another note is not joined to this one.
    proc_.XML_NFe.clear();
    proc_.XML_prot.clear();
    std::string outraNota = autorizada;
    // Only the first occurrence is replaced, which is the key of the answer itself. The protocol
    // inside still has our key, so it is the outer key that causes the refusal.
    outraNota.replace(outraNota.find(kChave), kChave.size(), "35250111222333000181550010000001241000001240");
    proc_.PathRetConsSitNFe = Arquivo("outra.xml", outraNota);
    EsperaRecusa({Alerta("XR01", "SITUAÇÃO/chNFe", "Chave de acesso da NFe", "Chave diferente da chave da NFe")});
    // Here the key is ours, but the answer carries neither a protocol nor a cancellation.
    proc_.PathRetConsSitNFe =
        Arquivo("semprot.xml", inicio + "<cStat>217</cStat><chNFe>" + kChave + "</chNFe></retConsSitNFe>");
    EsperaRecusa({Alerta("XR06", "SITUAÇÃO", "SITUAÇÃO", "Protocolo não encontrado")});
    proc_.PathRetConsSitNFe = (pasta_ / "falta.xml").string();
    EsperaRecusa({Alerta("XR06", "SITUAÇÃO", "SITUAÇÃO", "Arquivo não encontrado")});
}

// The receipt alone would do, since it holds a protocol with the right key. Giving both files is
// refused even so, and neither one takes precedence.
TEST_F(ProcNFeTest, BothAnswerFilesAreRefused)
{
    proc_.PathRetConsReciNFe = Arquivo("recibo.xml", "<retConsReciNFe>" + Protocolo(kChave, "1") + "</retConsReciNFe>");
    proc_.PathRetConsSitNFe = Arquivo("sit.xml", "<retConsSitNFe><chNFe>" + kChave + "</chNFe></retConsSitNFe>");
    EsperaRecusa({Alerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO", "Informe só um arquivo de retorno")});
}
