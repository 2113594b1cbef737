// Reading event answers and stored event documents back.
#include "fiscal/base/DateTime.h"
#include "fiscal/services/EventoNFe.h"
#include "fiscal/services/RetEventoNFe.h"
#include "tests/fiscal/services/EventoTestSupport.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

using namespace qvfiscal;
using qvtest::ChaveTeste;

namespace {

const std::string kNS = "http://www.portalfiscal.inf.br/nfe";

// The protocol number goes into both the Id attribute and nProt, so an empty one gives Id="ID" and
// an empty nProt. The extra text lands between nSeqEvento and dhRegEvento. The xMotivo and xEvento
// texts are fixed whatever cStat and tpEvento say, so a rejected answer still reads as registered
// here.
std::string respostaInf(const std::string& chave, const std::string& tpEvento, int seq, int cStat,
                        const std::string& nProt, const std::string& extra = "")
{
    return "<infEvento Id=\"ID" + nProt
           + "\"><tpAmb>2</tpAmb><verAplic>SP_EVENTOS</verAplic><cOrgao>35</cOrgao>"
             "<cStat>"
           + std::to_string(cStat)
           + "</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo>"
             "<chNFe>"
           + chave + "</chNFe><tpEvento>" + tpEvento
           + "</tpEvento><xEvento>Cancelamento</xEvento>"
             "<nSeqEvento>"
           + std::to_string(seq) + "</nSeqEvento>" + extra
           + "<dhRegEvento>2024-05-10T10:21:00-03:00</dhRegEvento><nProt>" + nProt + "</nProt></infEvento>";
}

// A fixed text, not computed over the event: its Reference points at #IDX, which is not the Id
// that eventoCancelamento writes. It serves reading tests only, which look for the URI and the
// certificate text exactly as they stand here.
const std::string kAssinatura =
    "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference URI=\"#IDX\">"
    "<DigestValue>ZGln</DigestValue></Reference></SignedInfo><SignatureValue>c2ln</SignatureValue>"
    "<KeyInfo><X509Data><X509Certificate>Y2VydA==</X509Certificate></X509Data></KeyInfo></Signature>";

// The Id joins the event type 110111, the key and the sequence as two digits (01), and has to
// agree with the tpEvento, chNFe and nSeqEvento written further on.
// DocumentoGuardadoLidoParaReimpressao compares these literals field by field, and dhEvento must
// stay the instant qvtest::MomentoTeste() returns.
std::string eventoCancelamento(const std::string& chave)
{
    return "<evento versao=\"1.00\" xmlns=\"" + kNS + "\"><infEvento Id=\"ID110111" + chave
           + "01\">"
             "<cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>"
           + chave
           + "</chNFe>"
             "<dhEvento>2024-05-10T10:20:30-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
             "<verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento>"
             "<nProt>135240000012345</nProt><xJust>Pedido cancelado pelo cliente</xJust></detEvento></infEvento>"
           + kAssinatura + "</evento>";
}

TEST(RetEvento, RespostaDoLote)
{
    const std::string k1 = ChaveTeste(35, 55, 1), k2 = ChaveTeste(35, 55, 2);
    TRetEventoNFe r;
    // Three retEvento elements with different content: a full answer, one with an empty protocol
    // and repeated pending keys, and one with nothing inside.
    r.XmlRetorno = "<retEnvEvento versao=\"1.00\" xmlns=\"" + kNS
                   + "\"><idLote>42</idLote><tpAmb>2</tpAmb>"
                     "<verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>128</cStat><xMotivo>Lote processado</xMotivo>"
                     "<retEvento versao=\"1.00\">"
                   + respostaInf(k1, "110111", 1, 135, "135240000000001",
                                 "<CPFDest>11144477735</CPFDest><emailDest>a@b.com</emailDest>")
                   + "</retEvento><retEvento versao=\"1.00\">"
                   + respostaInf(k2, "110110", 2, 573, "",
                                 "<chNFePend>" + k1 + "</chNFePend><chNFePend>" + k2 + "</chNFePend><chNFePend>" + k1
                                     + "</chNFePend>")
                   + "</retEvento><retEvento versao=\"1.00\"/></retEnvEvento>";
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.idLote, 42);
    EXPECT_EQ(r.cStat, 128);
    EXPECT_EQ(r.tpAmb, taHomologacao);
    // The empty third retEvento adds no item. This is an ASSERT because the references below index
    // the collection.
    ASSERT_EQ(r.retEvento.Count(), 2);
    const TRetInfEvento& a = r.retEvento[0].RetInfEvento;
    const TRetInfEvento& b = r.retEvento[1].RetInfEvento;
    EXPECT_EQ(a.chNFe, k1);
    EXPECT_EQ(a.tpEvento, teCancelamento);
    EXPECT_EQ(a.cStat, 135);
    // The answer carried CPFDest, not a CNPJ: both kinds of recipient document end up in this one
    // field.
    EXPECT_EQ(a.CNPJDest, "11144477735");
    EXPECT_EQ(a.dhRegEvento, EncodeDateTime({2024, 5, 10, 10, 21, 0, 0}));
    // rfind with position 0 can match only at the start, so this is a "begins with" check. The
    // kept text is the infEvento element alone, without its retEvento wrapper.
    EXPECT_EQ(a.XML.rfind("<infEvento Id=\"ID135240000000001\">", 0), 0u);
    EXPECT_EQ(a.XML.find("<retEvento"), std::string::npos);
    EXPECT_EQ(a.chNFePend.Count(), 0);
    EXPECT_EQ(b.tpEvento, teCCe);
    EXPECT_EQ(b.nSeqEvento, 2);
    // The first key is listed twice and both entries stay: pending keys are kept in document
    // order, with no merging of duplicates.
    ASSERT_EQ(b.chNFePend.Count(), 3);
    EXPECT_EQ(b.chNFePend[1].ChavePend, k2);
    EXPECT_NE(b.XML.find(k2), std::string::npos);
}

TEST(RetEvento, EntradasQueNaoSaoLidas)
{
    // In turn: no text, text cut off inside an element, a stored record whose retEvento is empty
    // and which has no evento, and dates that are not dates. The last one has the bad date at both
    // the batch and the event level, so it does not tell which of the two stops the reading. Each
    // must come back as false, not as an exception.
    for (const std::string& xml :
         {std::string(), std::string("<retEnvEvento><cStat>12"),
          std::string("<procEventoNFe xmlns=\"" + kNS + "\"><retEvento/></procEventoNFe>"),
          std::string("<retEnvEvento><dhRegEvento>ontem</dhRegEvento><retEvento><infEvento>"
                      "<dhRegEvento>ontem</dhRegEvento></infEvento></retEvento></retEnvEvento>")}) {
        TRetEventoNFe r;
        r.XmlRetorno = xml;
        EXPECT_FALSE(r.LerXml()) << xml;
    }
}

TEST(RetEvento, DocumentoGuardadoLidoParaReimpressao)
{
    // Read in the zone the writers name for the state (-03:00 in SP).
    qvtest::FusoDosEstados fuso;
    const std::string chave = ChaveTeste();
    const std::string proc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe versao=\"1.00\" xmlns=\"" + kNS
                             + "\">" + eventoCancelamento(chave) + "<retEvento versao=\"1.00\">"
                             + respostaInf(chave, "110111", 1, 135, "135240000099999") + "</retEvento></procEventoNFe>";
    // The NFeDFe row cuts the XML declaration off the record by skipping two characters past the
    // position of "?>", since a declaration may stand only at the very start of a document. In
    // that wrapper the event is still read but its answer is not, hence cStat 0 where the bare
    // record gives 135.
    struct Caso {
        const char* nome;
        std::string xml;
        bool lido;
        int cStat; // of the event's answer, 0 when none
    } casos[] = {
        {"procEventoNFe", proc, true, 135},
        {"evento", eventoCancelamento(chave), true, 0},
        {"NFeDFe", "<NFeDFe><procEventoNFe>" + proc.substr(proc.find("?>") + 2) + "</procEventoNFe></NFeDFe>", true, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TEventoNFe lote;
        // An empty event is put in first so that the count of 2 and the index 1 below prove that
        // reading appends to the list and does not replace it.
        lote.Evento.New();
        EXPECT_EQ(lote.LerXMLFromString(c.xml), c.lido);
        ASSERT_EQ(lote.Evento.Count(), 2);
        const TInfEventoCollectionItem& e = lote.Evento[1];
        // The item keeps the whole input, declaration and wrapper included, not just the evento
        // element.
        EXPECT_EQ(e.XML, c.xml);
        EXPECT_EQ(e.InfEvento.tpEvento, teCancelamento);
        EXPECT_EQ(e.InfEvento.chNFe, chave);
        EXPECT_EQ(e.InfEvento.CNPJ, "11222333000181");
        EXPECT_EQ(e.InfEvento.dhEvento, qvtest::MomentoTeste());
        EXPECT_EQ(e.InfEvento.detEvento.nProt, "135240000012345");
        EXPECT_EQ(e.InfEvento.detEvento.xJust, "Pedido cancelado pelo cliente");
        // The cancellation text has no xCondUso, yet the field holds the correction letter's text:
        // it is filled whatever the event type, so its presence says nothing about the type.
        EXPECT_EQ(e.InfEvento.detEvento.xCondUso, CondicaoDeUsoCCe);
        EXPECT_EQ(e.signature.URI, "#IDX");
        EXPECT_EQ(e.signature.X509Certificate, "Y2VydA==");
        EXPECT_EQ(e.RetInfEvento.cStat, c.cStat);
        if (c.cStat) {
            EXPECT_EQ(e.RetInfEvento.nProt, "135240000099999");
            EXPECT_EQ(e.RetInfEvento.dhRegEvento, EncodeDateTime({2024, 5, 10, 10, 21, 0, 0}));
        }
    }

    TRetEventoNFe dfe;
    // Taken by position, so the NFeDFe row must stay third in the table.
    dfe.XmlRetorno = casos[2].xml;
    ASSERT_TRUE(dfe.LerXml());
    // The record inside the wrapper has versao 1.00 and an answer, but neither is picked up: a
    // true result from LerXml does not mean that there is an answer to look at.
    EXPECT_EQ(dfe.versao, "");
    EXPECT_EQ(dfe.retEvento.Count(), 0);
}

TEST(RetEvento, OutrosDocumentos)
{
    TEventoNFe lote;
    // Well-formed XML of another kind counts as read and adds an item with its text and an
    // unmapped event type. Callers have to check tpEvento, not just the result.
    EXPECT_TRUE(lote.LerXMLFromString("<inutNFe versao=\"4.00\"><infInut/></inutNFe>"));
    ASSERT_EQ(lote.Evento.Count(), 1);
    EXPECT_EQ(lote.Evento[0].XML, "<inutNFe versao=\"4.00\"><infInut/></inutNFe>");
    EXPECT_EQ(lote.Evento[0].InfEvento.detEvento.xCondUso, CondicaoDeUsoCCe);
    EXPECT_EQ(lote.Evento[0].InfEvento.tpEvento, teNaoMapeado);

    EXPECT_FALSE(lote.LerXMLFromString("não é XML"));
    // The unreadable text returned false but was still added, with its XML kept, so the count
    // cannot be used to tell whether a reading succeeded.
    EXPECT_EQ(lote.Evento.Count(), 2);
    EXPECT_EQ(lote.Evento[1].XML, "não é XML");

    // A file that cannot be opened raises and adds nothing.
    qvtest::TestProgramFolder pasta;
    EXPECT_THROW(lote.LerXML((pasta / "sem-arquivo-procEventoNFe.xml").string()), EQvException);
    EXPECT_EQ(lote.Evento.Count(), 2);
}

// A batch written by the writer reads back as its first event, with the
// details of the type (the EPEC of an NFC-e keeps its totals beside dest,
// prorogation items keep their numbers).
TEST(RetEvento, LoteEscritoLidoDeVolta)
{
    qvtest::FusoDosEstados fuso;
    for (TQvTipoEvento tipo : {teEPECNFe, tePedProrrog1, teConcFinanceira, teComprEntregaNFe}) {
        TEventoNFe escrito;
        escrito.idLote = 31;
        escrito.Versao = "1.00";
        // The three notes differ only in the number given to ChaveTeste, so a reader that took
        // another event of the batch would show a different key.
        for (int i = 1; i <= 3; ++i)
            escrito.Evento.New().InfEvento = qvtest::EventoPreenchido(tipo, ChaveTeste(35, 65, i));
        escrito.GerarXml();

        TRetEventoNFe r;
        r.XmlRetorno = escrito.XmlEnvio;
        ASSERT_TRUE(r.LerXml());
        EXPECT_EQ(r.idLote, 31);
        EXPECT_EQ(r.versao, "1.00");

        // The expected event starts as a copy of the one handed to the writer, then gets the
        // values that writing and reading back give it: the description from the type, the layout
        // version, the state and the issuer's CNPJ.
        TInfEvento esperado = escrito.Evento[0].InfEvento;
        TDetEvento& d = esperado.detEvento;
        d.versao.clear();
        d.descEvento = esperado.DescEvento();
        d.SetxCondUso(d.xCondUso);
        if (tipo == teEPECNFe)
            d.dest.IE.clear(); // not written for an NFC-e
        esperado.versaoEvento = "1.00";
        // The same state code, 35, that the keys above were built with.
        esperado.SetcOrgao(35);
        esperado.CNPJ = qvtest::kCNPJEmitente;
        if (tipo == teComprEntregaNFe)
            d.xNome = "Jose da Silva"; // accents are not written
        EXPECT_EQ(qvtest::TextoDoEvento(r.InfEvento), qvtest::TextoDoEvento(esperado));
    }
}

TEST(RetEvento, NumeroDoItemDoPedidoEmAtributoOuElemento)
{
    const std::string base = "<evento><infEvento><tpEvento>111500</tpEvento><detEvento>";
    TRetEventoNFe r;
    // The first item has number 4 as attribute and 9 as element, and the attribute wins. The
    // second has no attribute, so the element's 7 is used.
    r.XmlRetorno = base
                   + "<itemPedido numItem=\"4\"><numItem>9</numItem><qtdeItem>2.50</qtdeItem></itemPedido>"
                     "<itemPedido><numItem>7</numItem><qtdeItem>1</qtdeItem></itemPedido>"
                     "</detEvento></infEvento></evento>";
    ASSERT_TRUE(r.LerXml());
    const TitemPedidoCollection& itens = r.InfEvento.detEvento.itemPedido;
    ASSERT_EQ(itens.Count(), 2);
    EXPECT_EQ(itens[0].numItem, 4);
    EXPECT_EQ(itens[0].qtdeItem, Currency::fromDouble(2.5));
    EXPECT_EQ(itens[1].numItem, 7);
}

} // namespace
