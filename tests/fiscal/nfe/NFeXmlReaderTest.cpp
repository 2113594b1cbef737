/*
 * Feeds small hand-built XML notes to the reader and checks the model it fills, the warnings it
 * gathers and the text of the exceptions it throws. Nota and Det wrap fragments into a complete
 * note, so a test spells out only the elements it is about. Le and LeEm are for readings that must
 * succeed, ErroAoLer for those that must stop. Many tests read one fragment under several layout
 * versions, or into a note with values already set, to show which fields the reader leaves alone.
 * Whole notes are compared through DumpModel text. The time-zone mode is set once, before any test
 * runs.
 */
#include "fiscal/base/FusoHorario.h"
#include "fiscal/base/QvException.h"
#include "fiscal/nfe/ModelText.h"
#include "fiscal/nfe/NFeXmlReader.h"
#include "tests/support/SampleNoteXml.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qvfiscal;

namespace {

// The notes here are of Sao Paulo, written at -03:00. Times read with an
// offset are moved into the zone the writers name for the state; with the
// states' legal zones that is -03:00, so they read as written whatever the
// machine's zone.
const bool kFusoDosEstados = [] {
    TimeZoneConfGlobal().SetModoDeteccao(TTimeZoneModoDeteccao::tzLeg);
    return true;
}();

const std::string kNs = "http://www.portalfiscal.inf.br/nfe";
// The digits after "NFe" are the same key that kProt carries in chNFe, so a note and its protocol
// agree.
const std::string kId = "NFe35250111222333000181550010000001231000001230";

// corpo goes inside infNFe, while depois lands after it but still inside NFe, where the supplement
// and the signature stand. The default version is 4.00, so tests of older layouts must name
// theirs.
std::string Nota(const std::string& corpo, const std::string& versao = "4.00", const std::string& depois = "")
{
    return "<NFe xmlns=\"" + kNs + "\"><infNFe Id=\"" + kId + "\" versao=\"" + versao + "\">" + corpo + "</infNFe>"
           + depois + "</NFe>";
}

// The imposto element is written even when its content is empty, and resto follows it as a direct
// child of det. The fragment therefore suits groups such as impostoDevol that sit beside the
// taxes, not within them.
std::string Det(const std::string& prod, const std::string& imposto = "", const std::string& resto = "")
{
    return "<det nItem=\"1\"><prod>" + prod + "</prod><imposto>" + imposto + "</imposto>" + resto + "</det>";
}

// Reads xml into nfe (a fresh note unless given) and returns the reader's
// warnings.
std::vector<std::string> LeEm(TNFe& nfe, const std::string& xml)
{
    // The reader fills the caller's note in place and does not start from a blank one. Tests rely
    // on this: they set a field first, read, and see whether it survived.
    TNFeXmlReader leitor(&nfe);
    leitor.Arquivo = xml;
    EXPECT_TRUE(leitor.LerXml());
    return leitor.Avisos;
}

// For tests that do not look at the warnings, which are dropped here. A reading that fails by
// exception ends the test, since nothing catches it.
TNFe Le(const std::string& xml)
{
    TNFe nfe;
    LeEm(nfe, xml);
    return nfe;
}

// Turns the exception into its text so that cases can be compared as plain strings. Passing a note
// lets the caller see what had been filled in before the reading stopped; without one a throwaway
// note is used.
std::string ErroAoLer(const std::string& xml, TNFe* nfe = nullptr)
{
    TNFe local;
    TNFeXmlReader leitor(nfe ? nfe : &local);
    leitor.Arquivo = xml;
    try {
        leitor.LerXml();
    } catch (const std::exception& e) {
        return e.what();
    }
    // A marker that is no real message, so a reading that wrongly succeeds shows up as a mismatch.
    return "(no error)";
}

// Declares no namespace of its own and takes the default one of the wrapper around it, if there is
// one. Its ampersand is escaped, so xMsg must come out as "Aviso & nota".
const std::string kProt = "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL_009_V4</verAplic>"
                          "<chNFe>35250111222333000181550010000001231000001230</chNFe>"
                          "<dhRecbto>2025-01-15T10:31:02-03:00</dhRecbto><nProt>135250000000001</nProt>"
                          "<digVal>abc=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
                          "<cMsg>7</cMsg><xMsg>Aviso &amp; nota</xMsg></infProt></protNFe>";

} // namespace

// The broad check on a realistic note with two items. It touches one or more fields of most
// groups, including accented text and an escaped ampersand, and leaves the finer rules to the
// tests below.
TEST(NFeXmlReader, ReadsAStoredNote)
{
    const TNFe nfe = Le(qvtest::sampleNoteXml(2));
    EXPECT_EQ(nfe.infNFe.ID, kId);
    EXPECT_DOUBLE_EQ(nfe.infNFe.Versao, 4.0);
    EXPECT_EQ(nfe.Ide.cNF, 123);
    EXPECT_EQ(nfe.Ide.modelo, 55);
    // The expected moment is a date plus a time of day, compared exactly. It holds because the
    // zone mode set at the top keeps the -03:00 clock time as written.
    EXPECT_EQ(nfe.Ide.dEmi, EncodeDate(2025, 1, 15) + EncodeTime(10, 30, 0));
    EXPECT_EQ(nfe.Ide.tpNF, tnSaida);
    EXPECT_EQ(nfe.Ide.tpAmb, taHomologacao);
    EXPECT_EQ(nfe.Ide.indPag, ipNenhum);
    EXPECT_EQ(nfe.Emit.CNPJCPF, "11222333000181");
    EXPECT_EQ(nfe.Emit.EnderEmit.xLgr, "RUA DAS AÇÕES");
    EXPECT_EQ(nfe.Emit.CRT, crtSimplesNacional);
    ASSERT_EQ(nfe.Det.Count(), 2);
    EXPECT_EQ(nfe.Det[1].Prod.xProd, "PRODUTO DE TESTE Nº 2 & ACESSÓRIOS");
    EXPECT_EQ(nfe.Det[1].Prod.vUnCom, 10.0);
    EXPECT_EQ(nfe.Det[1].Imposto.ICMS.CSOSN, csosn102);
    EXPECT_EQ(nfe.Det[1].Imposto.PIS.CST, pis99);
    EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency::fromInt(20));
    EXPECT_EQ(nfe.Transp.modFrete, mfSemFrete);
    ASSERT_EQ(nfe.pag.Count(), 1);
    EXPECT_EQ(nfe.pag[0].tPag, fpDinheiro);
    EXPECT_EQ(nfe.InfAdic.infCpl, "Documento de teste");
    // A note without a wrapper brings no protocol, so the group must equal a freshly built one.
    EXPECT_EQ(nfe.procNFe, TProcNFe{});
}

// Compares whole dumps to show that the wrapper affects procNFe and nothing else: the bare note
// with the protocol copied in must equal the wrapped note field for field.
TEST(NFeXmlReader, ProtocolWrapperAndRootNames)
{
    const std::string nota = qvtest::sampleNoteXml(1);
    const TNFe proc = Le("<nfeProc versao=\"4.00\" xmlns=\"" + kNs + "\">" + nota + kProt + "</nfeProc>");
    EXPECT_EQ(proc.procNFe.tpAmb, taHomologacao);
    EXPECT_EQ(proc.procNFe.verAplic, "SP_NFE_PL_009_V4");
    EXPECT_EQ(proc.procNFe.chNFe, "35250111222333000181550010000001231000001230");
    EXPECT_EQ(proc.procNFe.dhRecbto, EncodeDate(2025, 1, 15) + EncodeTime(10, 31, 2));
    EXPECT_EQ(proc.procNFe.nProt, "135250000000001");
    EXPECT_EQ(proc.procNFe.digVal, "abc=");
    EXPECT_EQ(proc.procNFe.cStat, 100);
    EXPECT_EQ(proc.procNFe.cMsg, 7);
    EXPECT_EQ(proc.procNFe.xMsg, "Aviso & nota");
    EXPECT_EQ(proc.procNFe.Versao, ""); // the wrapper's versao is not read

    // The same note alone leaves the protocol as it was.
    TNFe semProtocolo = Le(nota);
    EXPECT_EQ(semProtocolo.procNFe, TProcNFe{});
    semProtocolo.procNFe = proc.procNFe;
    EXPECT_EQ(DumpModel(semProtocolo), DumpModel(proc));

    // Only the protocol: true, and nothing but procNFe changes.
    TNFe soProtocolo;
    // LeEm already checks that LerXml returns true although there is no NFe at all; here the
    // warnings must be empty as well.
    EXPECT_EQ(LeEm(soProtocolo, "<nfeProc xmlns=\"" + kNs + "\">" + kProt + "</nfeProc>").size(), 0u);
    TNFe esperado;
    esperado.procNFe = proc.procNFe;
    EXPECT_EQ(DumpModel(soProtocolo), DumpModel(esperado));

    // Any other root holding infNFe reads like NFe.
    std::string outraRaiz = nota;
    // Replaces the four characters "<NFe" at the very start and, below, the last closing tag. This
    // needs the sample to begin with its root element, with no XML declaration before it.
    outraRaiz.replace(0, 4, "<NotaQualquer");
    outraRaiz.replace(outraRaiz.rfind("</NFe>"), 6, "</NotaQualquer>");
    EXPECT_EQ(DumpModel(Le(outraRaiz)), DumpModel(Le(nota)));
}

// Writes the same note twice, with and without a prefix, and expects equal dumps. Equality alone
// would also hold if both readings found nothing, so two known values are looked for first.
TEST(NFeXmlReader, NamespacePrefixesDoNotMatter)
{
    const std::string nota = qvtest::sampleNoteXml(2);
    // Every element of the note with the prefix "n:".
    std::string prefixado;
    for (std::size_t i = 0; i < nota.size(); ++i) {
        prefixado += nota[i];
        // Adds the prefix after each "<" that does not open a processing instruction. For a
        // closing tag the slash is consumed with ++i and written again before the prefix: "</ide>"
        // becomes "</n:ide>". Text is untouched because a literal "<" is escaped there.
        if (nota[i] == '<' && i + 1 < nota.size() && nota[i + 1] != '?')
            prefixado += nota[i + 1] == '/' ? (++i, "/n:") : "n:";
    }
    // The wrapper only binds the prefix and sets no default namespace, so it and the protocol
    // stand in none while the note's elements carry one. Reading both in one document shows that
    // local names decide.
    prefixado = "<nfeProc xmlns:n=\"" + kNs + "\">" + prefixado + kProt + "</nfeProc>";
    const std::string semPrefixo = "<nfeProc xmlns=\"" + kNs + "\">" + nota + kProt + "</nfeProc>";
    // Guards the test itself: without it, a rewriting loop that changed nothing would still give
    // equal dumps.
    ASSERT_NE(prefixado.find("<n:ICMSSN102>"), std::string::npos);
    const std::string lido = DumpModel(Le(prefixado));
    EXPECT_NE(lido.find("Det[1].Imposto.ICMS.CSOSN=csosn102"), std::string::npos);
    EXPECT_NE(lido.find("procNFe.nProt=135250000000001"), std::string::npos);
    EXPECT_EQ(lido, DumpModel(Le(semPrefixo)));
}

// The version may be written with a comma or with blanks around it: "4,00" gives 4.0 and " 3.10 "
// gives 3.1. The numeric code loses its leading zeros, so 04512345 is 4512345.
TEST(NFeXmlReader, IdVersionAndNumericCode)
{
    const TNFe virgula = Le(Nota("<ide><cNF>00000000</cNF></ide>", "4,00"));
    EXPECT_EQ(virgula.infNFe.ID, kId);
    EXPECT_DOUBLE_EQ(virgula.infNFe.Versao, 4.0);
    // A code of all zeros and a missing code both read as -2, so the two cannot be told apart
    // afterwards and neither shows up as 0.
    EXPECT_EQ(virgula.Ide.cNF, -2);
    EXPECT_EQ(Le(Nota("<ide><natOp>X</natOp></ide>")).Ide.cNF, -2);
    EXPECT_EQ(Le(Nota("<ide><cNF>04512345</cNF></ide>")).Ide.cNF, 4512345);
    EXPECT_DOUBLE_EQ(Le(Nota("", " 3.10 ")).infNFe.Versao, 3.1);
}

// One header holds the fields of old and new layouts together, with different dates in each, so
// the value that comes out tells which element was read. A field that the version does not have
// must keep its default even though the XML carries it.
TEST(NFeXmlReader, HeaderFollowsTheLayoutVersion)
{
    const std::string ide = "<ide><indPag>1</indPag><dEmi>2010-05-06</dEmi><dSaiEnt>2010-05-07</dSaiEnt>"
                            "<hSaiEnt>08:09:10</hSaiEnt><dhEmi>2024-01-02T03:04:05-03:00</dhEmi>"
                            "<idDest>2</idDest><tpNFDebito>01</tpNFDebito><tpNFCredito>03</tpNFCredito>"
                            "<indFinal>1</indFinal><indPres>2</indPres><indIntermed>1</indIntermed>"
                            "<dPrevEntrega>2024-02-03</dPrevEntrega></ide>";
    const TNFe v200 = Le(Nota(ide, "2.00"));
    EXPECT_EQ(v200.Ide.dEmi, EncodeDate(2010, 5, 6));
    EXPECT_EQ(v200.Ide.dSaiEnt, EncodeDate(2010, 5, 7));
    EXPECT_EQ(v200.Ide.hSaiEnt, EncodeTime(8, 9, 10));
    // The XML says 2 for idDest and 1 for indFinal, yet 2.00 ignores both and the defaults remain.
    EXPECT_EQ(v200.Ide.idDest, doInterna);
    EXPECT_EQ(v200.Ide.indFinal, cfNao);
    EXPECT_EQ(v200.Ide.indPag, ipPrazo);
    // Unlike its neighbours, the delivery forecast is read in 2.00 too.
    EXPECT_EQ(v200.Ide.dPrevEntrega, EncodeDate(2024, 2, 3));

    const TNFe v310 = Le(Nota(ide, "3.10"));
    // From 3.10 the emission comes from dhEmi, date and time together; the 2010 value of dEmi must
    // not show.
    EXPECT_EQ(v310.Ide.dEmi, EncodeDate(2024, 1, 2) + EncodeTime(3, 4, 5));
    EXPECT_EQ(v310.Ide.hSaiEnt, 0);
    // Zero stands for no date: the separate exit date and time of the old layout are passed over.
    EXPECT_EQ(v310.Ide.dSaiEnt, 0);
    EXPECT_EQ(v310.Ide.idDest, doInterestadual);
    EXPECT_EQ(v310.Ide.indFinal, cfConsumidorFinal);
    EXPECT_EQ(v310.Ide.indPres, pcInternet);
    // The intermediary indicator and the debit and credit types wait for 4.00, although this
    // layout already reads indFinal and indPres.
    EXPECT_EQ(v310.Ide.indIntermed, iiSemOperacao);
    EXPECT_EQ(v310.Ide.tpNFDebito, tdNenhum);
    EXPECT_EQ(v310.Ide.tpNFCredito, tcNenhum);

    const TNFe v400 = Le(Nota(ide, "4.00"));
    EXPECT_EQ(v400.Ide.indIntermed, iiOperacaoComIntermediador);
    EXPECT_EQ(v400.Ide.tpNFDebito, tdTransferenciaCreditoCooperativa);
    EXPECT_EQ(v400.Ide.tpNFCredito, tcRetorno);
    // A 4.00 note carrying dEmi instead of dhEmi has no emission date.
    EXPECT_EQ(Le(Nota("<ide><dEmi>2010-05-06</dEmi></ide>")).Ide.dEmi, 0);
}

// CNPJ and CPF share one field in the model, so each party is given one or the other here. The
// same address text is reused for issuer, recipient and delivery place to show that the missing
// country is treated differently in each.
TEST(NFeXmlReader, PartiesAndPlaces)
{
    const std::string endereco = "<xLgr>RUA A</xLgr><nro>1</nro><cMun>3550308</cMun><xMun>SAO PAULO</xMun>"
                                 "<UF>SP</UF><CEP>01001000</CEP>";
    const TNFe nfe =
        Le(Nota("<emit><CPF>12345678909</CPF><xNome>E</xNome><enderEmit>" + endereco
                + "</enderEmit><CRT>4</CRT></emit>"
                  "<dest><CNPJ></CNPJ><CPF>98765432100</CPF><indIEDest>2</indIEDest><email>a@b.c</email>"
                  "<enderDest>"
                + endereco
                + "<cPais>1600</cPais><xPais>CHINA</xPais></enderDest></dest>"
                  "<entrega><CNPJ>11222333000181</CNPJ>"
                + endereco
                + "</entrega>"
                  "<autXML><CNPJ>11111111000191</CNPJ></autXML><autXML><CNPJ>22222222000191</CNPJ></autXML>"
                  "<autXML><CPF>12345678909</CPF></autXML>"));
    EXPECT_EQ(nfe.Emit.CNPJCPF, "12345678909");
    EXPECT_EQ(nfe.Emit.CRT, crtMEI);
    EXPECT_EQ(nfe.Emit.EnderEmit.cMun, 3550308);
    // CEP is kept as a number: 01001000 becomes 1001000, and the leading zero is gone.
    EXPECT_EQ(nfe.Emit.EnderEmit.CEP, 1001000);
    // An issuer's address without a country gets 1058 and BRASIL filled in.
    EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(nfe.Emit.EnderEmit.xPais, "BRASIL");
    // The recipient has an empty CNPJ element ahead of its CPF; the empty one must not win.
    EXPECT_EQ(nfe.Dest.CNPJCPF, "98765432100");
    EXPECT_EQ(nfe.Dest.indIEDest, inIsento);
    EXPECT_EQ(nfe.Dest.Email, "a@b.c");
    EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1600);
    EXPECT_EQ(nfe.Dest.EnderDest.xPais, "CHINA");
    EXPECT_EQ(nfe.Entrega.CNPJCPF, "11222333000181");
    // The delivery place gets no country filled in, unlike the issuer: a missing one stays 0 and
    // empty.
    EXPECT_EQ(nfe.Entrega.cPais, 0);
    EXPECT_EQ(nfe.Entrega.xPais, "");
    EXPECT_EQ(nfe.Retirada, TRetirada{});
    ASSERT_EQ(nfe.autXML.Count(), 3);
    EXPECT_EQ(nfe.autXML[2].CNPJCPF, "12345678909");

    // No recipient: a final consumer who pays no ICMS.
    EXPECT_EQ(Le(Nota("<ide/>")).Dest.indIEDest, inNaoContribuinte);
    // A 2.00 recipient has no indIEDest: the value stays.
    TNFe antiga;
    // Set before reading to a value other than the fallback just checked, so the test would notice
    // if either that fallback or the 9 in the XML were stored.
    antiga.Dest.indIEDest = inIsento;
    LeEm(antiga, Nota("<dest><indIEDest>9</indIEDest><xNome>D</xNome></dest>", "2.00"));
    EXPECT_EQ(antiga.Dest.indIEDest, inIsento);
    EXPECT_EQ(antiga.Dest.xNome, "D");
}

// The second NFref holds two kinds of reference at once, and both must land in the same item of
// the collection. The supplement and the signature follow infNFe, so they go in through Nota's
// last argument.
TEST(NFeXmlReader, ReferencedDocumentsSupplementAndSignature)
{
    const TNFe nfe = Le(
        Nota("<ide><NFref><refNFe>35250111222333000181550010000001231000001230</refNFe></NFref>"
             "<NFref><refNFP><cUF>35</cUF><AAMM>2501</AAMM><CPF>12345678909</CPF><IE>ISENTO</IE><mod>04</mod>"
             "<serie>0</serie><nNF>12</nNF></refNFP><refECF><mod>2D</mod><nECF>001</nECF><nCOO>000123</nCOO></refECF>"
             "</NFref></ide>",
             "4.00",
             "<infNFeSupl><qrCode>a<![CDATA[b]]>c</qrCode><urlChave>www.x</urlChave></infNFeSupl>"
             "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference URI=\"#NFe1\">"
             "<DigestValue>d=</DigestValue></Reference></SignedInfo><SignatureValue>s=</SignatureValue>"
             "<KeyInfo><X509Data><X509Certificate>c=</X509Certificate></X509Data></KeyInfo></Signature>"));
    ASSERT_EQ(nfe.Ide.NFref.Count(), 2);
    EXPECT_EQ(nfe.Ide.NFref[0].refNFe, "35250111222333000181550010000001231000001230");
    const TNFrefCollectionItem& ref = nfe.Ide.NFref[1];
    EXPECT_EQ(ref.refNFe, "");
    EXPECT_EQ(ref.RefNFP.CNPJCPF, "12345678909");
    // The model of a producer's note loses its leading zero although the field is text: "04"
    // becomes "4". The nCOO below keeps its zeros.
    EXPECT_EQ(ref.RefNFP.modelo, "4");
    EXPECT_EQ(ref.RefNFP.nNF, 12);
    EXPECT_EQ(ref.RefECF.modelo, ECFModRef2D);
    EXPECT_EQ(ref.RefECF.nCOO, "000123");
    EXPECT_EQ(ref.RefNF, TRefNF{});
    // The parser has unwrapped the CDATA section: "abc" has no markers left.
    EXPECT_EQ(nfe.infNFeSupl.qrCode, "abc");
    EXPECT_EQ(nfe.signature.URI, "#NFe1");
    EXPECT_EQ(nfe.signature.X509Certificate, "c=");

    // Markers standing in the text itself: the first of each goes.
    const TNFe marcas =
        Le(Nota("", "4.00", "<infNFeSupl><qrCode>&lt;![CDATA[x?p=1]]&gt;y&lt;![CDATA[]]&gt;</qrCode></infNFeSupl>"));
    // The text as parsed is "<![CDATA[x?p=1]]>y<![CDATA[]]>". Dropping the first opening and the
    // first closing marker leaves "x?p=1y<![CDATA[]]>": the second pair stays, which tells this
    // apart from removing them all.
    EXPECT_EQ(marcas.infNFeSupl.qrCode, "x?p=1y<![CDATA[]]>");
}

// The nItem attributes say 5, 7 and 9, but the items come out as 1, 2 and 3. The product code
// repeats the attribute's number, which proves that the third item really is the one marked 9.
TEST(NFeXmlReader, ItemsAreNumberedByPosition)
{
    std::string dets;
    for (int n : {5, 7, 9})
        dets += "<det nItem=\"" + std::to_string(n) + "\"><prod><cProd>" + std::to_string(n) + "</cProd></prod></det>";
    const TNFe nfe = Le(Nota(dets));
    ASSERT_EQ(nfe.Det.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(nfe.Det[i].Prod.nItem, i + 1);
    EXPECT_EQ(nfe.Det[2].Prod.cProd, "9");
}

// One product carries nearly all optional groups at once and is read as 4.00 and then as 3.10. The
// second reading shows which groups depend on the version and which do not.
TEST(NFeXmlReader, ProductGroups)
{
    const std::string prod =
        "<cProd>1</cProd><CEST>2803800</CEST><indEscala>N</indEscala><CNPJFab>11222333000181</CNPJFab>"
        "<cBenef>SP123456</cBenef><gCred><cCredPresumido>RJ000001</cCredPresumido><pCredPresumido>1.5000"
        "</pCredPresumido><vCredPresumido>2.25</vCredPresumido></gCred><CFOP>5.102</CFOP><qCom>2.5000</qCom>"
        "<vUnCom>1.2345678901</vUnCom>"
        "<DI><nDI>1</nDI><dDI>2024-01-02</dDI><tpViaTransp>07</tpViaTransp><tpIntermedio>2</tpIntermedio>"
        "<CPF>12345678909</CPF><adi><nAdicao>1</nAdicao><nSeqAdic>1</nSeqAdic></adi><adi><nAdicao>2</nAdicao>"
        "</adi></DI><DI><nDI>2</nDI><adi/><adi/></DI>"
        "<detExport><nDraw>123</nDraw><exportInd><nRE>9</nRE><qExport>3.5</qExport></exportInd></detExport>"
        "<veicProd><tpOp>0</tpOp><chassi>9BW</chassi><cilin>1000</cilin><anoMod>2024</anoMod>"
        "<condVeic>3</condVeic></veicProd>"
        "<comb><cProdANP>210203001</cProdANP><pMixGN>0.5</pMixGN><UFCons>SP</UFCons>"
        "<origComb><indImport>1</indImport><cUFOrig>35</cUFOrig><pOrig>100.0000</pOrig></origComb></comb>";
    const TNFe v400 = Le(Nota(Det(prod)));
    // A reference into the note, so the note needs a name of its own; taken straight from Le's
    // temporary it would not outlive the statement.
    const TProd& p = v400.Det[0].Prod;
    EXPECT_EQ(p.CEST, "2803800");
    EXPECT_EQ(p.indEscala, ieNaoRelevante);
    EXPECT_EQ(p.CNPJFab, "11222333000181");
    ASSERT_EQ(p.CredPresumido.Count(), 1);
    EXPECT_DOUBLE_EQ(p.CredPresumido[0].pCredPresumido, 1.5);
    // Kept as text exactly as written, dot included, not reduced to digits.
    EXPECT_EQ(p.CFOP, "5.102");
    EXPECT_EQ(p.qCom, Currency::fromDouble(2.5));
    // The unit price keeps all ten decimals because it is a double; the quantities beside it are
    // Currency.
    EXPECT_DOUBLE_EQ(p.vUnCom, 1.2345678901);
    ASSERT_EQ(p.DI.Count(), 2);
    EXPECT_EQ(p.DI[0].adi.Count(), 2);
    // Both additions of the second import declaration are empty elements, and they still count as
    // entries.
    EXPECT_EQ(p.DI[1].adi.Count(), 2);
    EXPECT_EQ(p.DI[0].tpViaTransp, tvRodoviaria);
    EXPECT_EQ(p.DI[0].tpIntermedio, tiContaOrdem);
    // The declaration has a CPF and no CNPJ; the model keeps either one in this field.
    EXPECT_EQ(p.DI[0].CNPJ, "12345678909");
    EXPECT_EQ(p.DI[0].adi[1].nAdicao, 2);
    EXPECT_EQ(p.detExport[0].qExport, Currency::fromDouble(3.5));
    EXPECT_EQ(p.veicProd.tpOP, toOutros);
    EXPECT_EQ(p.veicProd.Cilin, "1000");
    EXPECT_EQ(p.veicProd.condVeic, cvSemiAcabado);
    EXPECT_EQ(p.comb.pMixGN, Currency::fromDouble(0.5));
    EXPECT_EQ(p.comb.UFcons, "SP");
    // The UFCons of the fuel group must not leak into the subgroup that has a field of the same
    // name.
    EXPECT_EQ(p.comb.ICMSCons.UFcons, "");
    EXPECT_EQ(p.comb.origComb[0].indImport, iiImportado);
    EXPECT_EQ(p.tpCredPresIBSZFM, tcpNenhum);

    // Before 4.00 the scale, maker, benefit and credit groups are not read;
    // CEST is.
    const TNFe notaAntiga = Le(Nota(Det(prod), "3.10"));
    const TProd& antigo = notaAntiga.Det[0].Prod;
    EXPECT_EQ(antigo.CEST, "2803800");
    EXPECT_EQ(antigo.indEscala, ieNenhum);
    EXPECT_EQ(antigo.CNPJFab, "");
    EXPECT_EQ(antigo.cBenef, "");
    EXPECT_EQ(antigo.CredPresumido.Count(), 0);

    EXPECT_EQ(Le(Nota(Det("<tpCredPresIBSZFM>2</tpCredPresIBSZFM>"))).Det[0].Prod.tpCredPresIBSZFM, tcpBensCapital);
    // An unlisted code here stops the reading with an exception, unlike the payment codes that
    // fall back with a warning.
    EXPECT_EQ(ErroAoLer(Nota(Det("<tpCredPresIBSZFM>9</tpCredPresIBSZFM>"))),
              "Valor string inválido para TTpCredPresIBSZFM: 9");
}

// The CST alone does not settle the enum value; the element holding it counts as well. CST 90 is
// cst90 inside ICMS90 but cstPart90 inside ICMSPart, and 41 inside ICMSST gives cstRep41. The
// table pairs each group with both results, since a Simples Nacional group sets CSOSN and leaves
// CST empty.
TEST(NFeXmlReader, IcmsGroupsAndCstFixUps)
{
    struct Caso {
        const char* grupo;
        TCSTIcms cst;
        TCSOSNIcms csosn;
    };
    const std::vector<Caso> casos = {
        {"<ICMS00><orig>0</orig><CST>00</CST><vBC>10.00</vBC></ICMS00>", cst00, csosnVazio},
        {"<ICMSPart><orig>0</orig><CST>10</CST></ICMSPart>", cstPart10, csosnVazio},
        {"<ICMSPart><orig>0</orig><CST>90</CST></ICMSPart>", cstPart90, csosnVazio},
        {"<ICMSST><orig>0</orig><CST>41</CST></ICMSST>", cstRep41, csosnVazio},
        {"<ICMSST><orig>0</orig><CST>60</CST></ICMSST>", cstRep60, csosnVazio},
        {"<ICMS90><orig>0</orig><CST>90</CST></ICMS90>", cst90, csosnVazio},
        {"<ICMS40><orig>0</orig><CST>50</CST></ICMS40>", cst50, csosnVazio},
        {"<ICMS61><orig>0</orig><CST>61</CST></ICMS61>", cst61, csosnVazio},
        {"<ICMSSN102><orig>0</orig><CSOSN>400</CSOSN></ICMSSN102>", cstVazio, csosn400},
        // Groups the reader does not know leave the fresh item's ICMS alone.
        {"<ICMS80><orig>0</orig><CST>80</CST></ICMS80>", cstVazio, csosnVazio},
        {"<ICMS><orig>0</orig><CST>45</CST></ICMS>", cstVazio, csosnVazio},
    };
    for (const Caso& c : casos) {
        // Copied by value because the note returned by Le ends with this statement.
        const TICMS icms =
            Le(Nota(Det("<cProd>1</cProd>", std::string("<ICMS>") + c.grupo + "</ICMS>"))).Det[0].Imposto.ICMS;
        EXPECT_EQ(icms.CST, c.cst) << c.grupo;
        EXPECT_EQ(icms.CSOSN, c.csosn) << c.grupo;
    }

    // Reads a group with only its own fields and then looks at the substitution fields it lacks:
    // those must come out as not informed or zero, not as leftovers of the group's own base and
    // amount.
    const TICMS i00 = Le(Nota(Det("", "<ICMS><ICMS00><orig>2</orig><CST>00</CST><modBC>3</modBC><vBC>10.00</vBC>"
                                      "<pICMS>18.0000</pICMS><vICMS>1.80</vICMS></ICMS00></ICMS>")))
                          .Det[0]
                          .Imposto.ICMS;
    EXPECT_EQ(i00.orig, oeEstrangeiraAdquiridaBrasil);
    EXPECT_EQ(i00.modBC, dbiValorOperacao);
    EXPECT_EQ(i00.vICMS, Currency::fromDouble(1.8));
    EXPECT_EQ(i00.modBCST, dbisNaoInformado);
    EXPECT_EQ(i00.vBCST, Currency());
    EXPECT_EQ(i00.vICMSST, Currency());
    EXPECT_EQ(i00.indDeduzDeson, tieNenhum);

    // motRedAdRem only with a reduction; indDeduzDeson by its two codes.
    struct Mono {
        const char* campos;
        TmotRedAdRem motivo;
        TIndicadorEx deduz;
    };
    // Both rows send reason 9. Without pRedAdRem the 9 is ignored and the result is
    // motTranspColetivo; with a reduction of 10.00 it reads as motOutros. The deduction codes 1
    // and 0 give yes and no, while the group without the element above gave tieNenhum.
    for (const Mono& m : std::vector<Mono>{
             {"<motRedAdRem>9</motRedAdRem><indDeduzDeson>1</indDeduzDeson>", motTranspColetivo, tieSim},
             {"<pRedAdRem>10.00</pRedAdRem><motRedAdRem>9</motRedAdRem><indDeduzDeson>0</indDeduzDeson>", motOutros,
              tieNao},
         }) {
        const TICMS icms = Le(Nota(Det("", std::string("<ICMS><ICMS61><CST>61</CST>") + m.campos + "</ICMS61></ICMS>")))
                               .Det[0]
                               .Imposto.ICMS;
        EXPECT_EQ(icms.motRedAdRem, m.motivo) << m.campos;
        EXPECT_EQ(icms.indDeduzDeson, m.deduz) << m.campos;
    }
}

// Covers the taxes beside ICMS, then the groups that follow imposto inside det. The main rules are
// where the IPI code comes from when its subgroup is missing and what happens when PIS appears in
// two forms.
TEST(NFeXmlReader, OtherItemTaxes)
{
    const std::string semSubgrupo = "<IPI><cEnq>999</cEnq></IPI>";
    // With no IPITrib or other subgroup the CST is derived from the direction of the note: tpNF 1
    // gives 53 and tpNF 0 gives 03. The header therefore has to be read before the items.
    EXPECT_EQ(Le(Nota("<ide><tpNF>1</tpNF></ide>" + Det("", semSubgrupo))).Det[0].Imposto.IPI.CST, ipi53);
    EXPECT_EQ(Le(Nota("<ide><tpNF>0</tpNF></ide>" + Det("", semSubgrupo))).Det[0].Imposto.IPI.CST, ipi03);
    const TIPI ipi = Le(Nota(Det("", "<IPI><qSelo>3</qSelo><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>10.00</vBC>"
                                     "<pIPI>5.00</pIPI><vIPI>0.50</vIPI></IPITrib></IPI>")))
                         .Det[0]
                         .Imposto.IPI;
    // With a subgroup present its own CST counts and the direction plays no part.
    EXPECT_EQ(ipi.CST, ipi50);
    EXPECT_EQ(ipi.qSelo, 3);
    EXPECT_EQ(ipi.vIPI, Currency::fromDouble(0.5));

    const TImposto imp =
        Le(Nota(Det("", "<PIS><PISAliq><CST>01</CST><vBC>100.00</vBC><pPIS>1.65</pPIS><vPIS>1.65</vPIS></PISAliq>"
                        "<PISOutr><CST>99</CST><vBC>50.00</vBC><pPIS>2.00</pPIS><vPIS>1.00</vPIS></PISOutr></PIS>"
                        "<PISST><vBC>1.00</vBC><pPIS>2.00</pPIS><indSomaPISST>1</indSomaPISST></PISST>"
                        "<COFINS><COFINSNT><CST>06</CST></COFINSNT></COFINS>"
                        "<ISSQN><vBC>10.00</vBC><cMunFG>3550308</cMunFG><cListServ>14.01</cListServ>"
                        "<cSitTrib>N</cSitTrib><indISS>1</indISS><indIncentivo>2</indIncentivo></ISSQN>"
                        "<II><vBC>1.00</vBC><vIOF>2.00</vIOF></II>")))
            .Det[0]
            .Imposto;
    // PISAliq with 01 and PISOutr with 99 are both present, and the values of the second remain:
    // base 50 and amount 1, not 100 and 1.65.
    EXPECT_EQ(imp.PIS.CST, pis99);
    EXPECT_EQ(imp.PIS.vBC, Currency::fromInt(50));
    EXPECT_EQ(imp.PIS.vPIS, Currency::fromInt(1));
    EXPECT_EQ(imp.PISST.vBc, Currency::fromInt(1));
    EXPECT_EQ(imp.PISST.indSomaPISST, ispPISSTCompoe);
    EXPECT_EQ(imp.COFINS.CST, cof06);
    EXPECT_EQ(imp.ISSQN.cSitTrib, ISSQNcSitTribNORMAL);
    EXPECT_EQ(imp.ISSQN.indIncentivo, iiNao);
    EXPECT_EQ(imp.II.vBc, Currency::fromInt(1));
    EXPECT_EQ(imp.II.vIOF, Currency::fromInt(2));

    const TDetCollectionItem item =
        Le(Nota(Det(
               "", "",
               "<impostoDevol><pDevol>50.00</pDevol><IPI><vIPIDevol>3.00</vIPIDevol></IPI></impostoDevol>"
               "<obsItem><obsCont xCampo=\" c \"><xTexto>t</xTexto></obsCont><obsFisco><xTexto>f</xTexto></obsFisco>"
               "</obsItem><vItem>9.99</vItem><DFeReferenciado><chaveAcesso>123</chaveAcesso><nItem>4</nItem>"
               "</DFeReferenciado>")))
            .Det[0];
    EXPECT_EQ(item.pDevol, Currency::fromInt(50));
    EXPECT_EQ(item.vIPIDevol, Currency::fromInt(3));
    // The attribute keeps its surrounding blanks, and a missing one gives an empty string without
    // an error.
    EXPECT_EQ(item.obsCont.xCampo, " c ");
    EXPECT_EQ(item.obsFisco.xCampo, "");
    EXPECT_EQ(item.obsFisco.xTexto, "f");
    EXPECT_EQ(item.vItem, Currency::fromDouble(9.99));
    EXPECT_EQ(item.DFeReferenciado.nItem, 4);
}

// The pag element changes its role between versions. In 4.00 a single pag holds one detPag per
// payment and the change; in 3.10 each pag is itself a payment; in 2.00 it is not read.
TEST(NFeXmlReader, PaymentsPerLayoutVersion)
{
    const std::string detPag = "<detPag><indPag>0</indPag><tPag>01</tPag><vPag>10.00</vPag></detPag>"
                               "<detPag><tPag>03</tPag><vPag>5.00</vPag><card><tpIntegra>2</tpIntegra>"
                               "<tBand>02</tBand><cAut>A1</cAut></card></detPag>";
    const TNFe v400 = Le(Nota("<pag>" + detPag + "<vTroco>5.00</vTroco></pag>"));
    ASSERT_EQ(v400.pag.Count(), 2);
    EXPECT_EQ(v400.pag.vTroco, Currency::fromInt(5));
    EXPECT_EQ(v400.pag[0].indPag, ipVista);
    EXPECT_EQ(v400.pag[1].indPag, ipNenhum);
    EXPECT_EQ(v400.pag[1].tpIntegra, tiPagNaoIntegrado);
    EXPECT_EQ(v400.pag[1].tBand, bcMasterCard);
    // The first payment has no card, so its brand must say not informed and not take over the
    // brand of the second.
    EXPECT_EQ(v400.pag[0].tBand, bcNaoInformado);

    const TNFe v310 =
        Le(Nota("<pag><tPag>01</tPag><vPag>1.00</vPag></pag><pag><tPag>04</tPag><vPag>2.00</vPag></pag>", "3.10"));
    ASSERT_EQ(v310.pag.Count(), 2);
    EXPECT_EQ(v310.pag[1].tPag, fpCartaoDebito);

    TNFe v200;
    // Put in before reading, so the count of 1 with the value 7 shows that the old layout neither
    // adds the XML's payment nor clears the list.
    v200.pag.New().vPag = Currency::fromInt(7);
    LeEm(v200, Nota("<pag><tPag>01</tPag><vPag>1.00</vPag></pag>", "2.00"));
    ASSERT_EQ(v200.pag.Count(), 1);
    EXPECT_EQ(v200.pag[0].vPag, Currency::fromInt(7));

    // A payment indicator outside its table stops the reading; what was read
    // before it stays.
    TNFe parcial;
    EXPECT_EQ(
        ErroAoLer(Nota("<pag><detPag><tPag>01</tPag></detPag><detPag><indPag>7</indPag></detPag></pag>"), &parcial),
        "Valor string inválido para TIndicadorPagamento: 7");
    // Two payments, since the item is added to the list before its indicator is read and the
    // exception leaves it there.
    EXPECT_EQ(parcial.pag.Count(), 2);
    EXPECT_EQ(parcial.pag[0].tPag, fpDinheiro);
}

// Payment type and card brand tolerate codes outside their tables: each is replaced by a fixed
// value and reported in Avisos. The list is compared whole, so the wording, the order and the
// absence of further warnings all count; the valid tpIntegra adds none.
TEST(NFeXmlReader, UnknownCodesFallBackWithAWarning)
{
    TNFe nfe;
    const auto avisos =
        LeEm(nfe, Nota("<pag><detPag><tPag>77</tPag><vPag>1.00</vPag><card><tpIntegra>1</tpIntegra>"
                       "<tBand>88</tBand></card></detPag></pag><transp><modFrete>9</modFrete></transp>"));
    EXPECT_EQ(nfe.pag[0].tPag, fpDinheiro);
    EXPECT_EQ(nfe.pag[0].tBand, bcVisa);
    EXPECT_EQ(avisos, (std::vector<std::string>{"tPag: código \"77\" desconhecido, lido como fpDinheiro",
                                                "tBand: código \"88\" desconhecido, lido como bcVisa"}));
}

// Starts with the version rules for the service totals, then reads one note that holds every
// closing group at once to check repeated elements and number conversions.
TEST(NFeXmlReader, TotalsAndClosingGroups)
{
    const std::string issqn = "<total><ISSQNtot><vServ>10.00</vServ><dCompet>2024-03-04</dCompet></ISSQNtot>"
                              "<vNFTot>12.34</vNFTot></total>";
    const TNFe v400 = Le(Nota(issqn));
    // The XML has no cRegTrib. In 4.00 that gives RTISSNenhum, while the 2.00 reading below leaves
    // the value set beforehand.
    EXPECT_EQ(v400.Total.ISSQNtot.cRegTrib, RTISSNenhum);
    EXPECT_EQ(v400.Total.ISSQNtot.dCompet, EncodeDate(2024, 3, 4));
    EXPECT_DOUBLE_EQ(v400.Total.vNFTot, 12.34);
    TNFe v200;
    v200.Total.ISSQNtot.cRegTrib = RTISSMEI;
    LeEm(v200, Nota(issqn, "2.00"));
    EXPECT_EQ(v200.Total.ISSQNtot.cRegTrib, RTISSMEI);
    // The service date is not read in 2.00, but the amount in the same group is.
    EXPECT_EQ(v200.Total.ISSQNtot.dCompet, 0);
    EXPECT_EQ(v200.Total.ISSQNtot.vServ, Currency::fromInt(10));

    const TNFe nfe = Le(Nota(
        "<transp><modFrete>0</modFrete><transporta><CPF>12345678909</CPF><IE>ISENTO</IE></transporta>"
        "<retTransp><CFOP>5353</CFOP><cMunFG>3550308</cMunFG></retTransp><reboque><placa>AAA1111</placa></reboque>"
        "<vol><qVol>2</qVol><pesoL>1.500</pesoL><lacres><nLacre>L1</nLacre></lacres><lacres><nLacre>L2</nLacre>"
        "</lacres></vol></transp>"
        "<cobr><fat><nFat>F1</nFat><vLiq>9.00</vLiq></fat><dup><nDup>001</nDup><dVenc>2024-05-06</dVenc>"
        "<vDup>9.00</vDup></dup></cobr>"
        "<infAdic><obsCont><xTexto>sem campo</xTexto></obsCont><obsFisco xCampo=\"C\"><xTexto>x</xTexto></obsFisco>"
        "<procRef><nProc>P</nProc><indProc>9</indProc><tpAto>08</tpAto></procRef></infAdic>"
        "<exporta><UFEmbarq>SP</UFEmbarq><UFSaidaPais>RJ</UFSaidaPais></exporta>"
        "<cana><safra>2024</safra><forDia dia=\"5\"><qtde>1.5000000000</qtde></forDia><qTotMes>1.25</qTotMes>"
        "<deduc><xDed>D</xDed><vDed>1.00</vDed></deduc></cana>"
        "<infRespTec><CNPJ>11222333000181</CNPJ><idCSRT>01</idCSRT></infRespTec>"
        "<agropecuario><guiaTransito><UFGuia>MT</UFGuia><tpGuia>1</tpGuia><nGuia>0012</nGuia></guiaTransito>"
        "</agropecuario>"));
    EXPECT_EQ(nfe.Transp.Transporta.CNPJCPF, "12345678909");
    EXPECT_EQ(nfe.Transp.retTransp.cMunFG, 3550308);
    EXPECT_EQ(nfe.Transp.Reboque.Count(), 1);
    ASSERT_EQ(nfe.Transp.Vol.Count(), 1);
    EXPECT_EQ(nfe.Transp.Vol[0].Lacres.Count(), 2);
    EXPECT_EQ(nfe.Transp.Vol[0].pesoL, Currency::fromDouble(1.5));
    EXPECT_EQ(nfe.Cobr.Fat.vLiq, Currency::fromInt(9));
    EXPECT_EQ(nfe.Cobr.Dup[0].dVenc, EncodeDate(2024, 5, 6));
    // An obsCont without its xCampo attribute is still added, with an empty name.
    EXPECT_EQ(nfe.InfAdic.obsCont[0].xCampo, "");
    EXPECT_EQ(nfe.InfAdic.obsFisco[0].xCampo, "C");
    EXPECT_EQ(nfe.InfAdic.procRef[0].tpAto, taTermoAcordo);
    EXPECT_EQ(nfe.exporta.UFembarq, "SP");
    EXPECT_EQ(nfe.exporta.UFSaidaPais, "RJ");
    EXPECT_EQ(nfe.cana.fordia[0].dia, 5);
    EXPECT_EQ(nfe.cana.fordia[0].qtde, Currency::fromDouble(1.5));
    EXPECT_DOUBLE_EQ(nfe.cana.qTotMes, 1.25);
    EXPECT_EQ(nfe.infRespTec.idCSRT, 1);
    EXPECT_EQ(nfe.agropecuario.guiaTransito.tpGuia, tpgGTA);
    // The permit number is text, yet it loses its leading zeros: "0012" gives "12".
    EXPECT_EQ(nfe.agropecuario.guiaTransito.nGuia, "12");

    // The day attribute must be an integer: "x" stops the reading, whereas the missing xCampo
    // above was accepted.
    EXPECT_EQ(ErroAoLer(Nota("<cana><forDia dia=\"x\"><qtde>1</qtde></forDia></cana>")),
              "'x' não é um valor inteiro válido");
}

// Deeply nested groups with the same field names at several levels, such as vIBS and gIBSUF, each
// of which must reach its own place in the model. The closing checks separate a missing code,
// which is allowed, from an unknown one, which is not.
TEST(NFeXmlReader, TaxReformGroups)
{
    const TNFe nfe = Le(Nota(
        "<ide><gCompraGov><tpEnteGov>2</tpEnteGov><pRedutor>10.0000</pRedutor><tpOperGov>1</tpOperGov></gCompraGov>"
        "<gPagAntecipado><refNFe> 1 </refNFe><refNFe>2</refNFe><refNFe>3</refNFe></gPagAntecipado></ide>"
        + Det("", "<IS><CSTIS>000</CSTIS><vIS>1.00</vIS></IS><IBSCBS><CST>000</CST><cClassTrib>000001</cClassTrib>"
                  "<gIBSCBS><vBC>100.00</vBC><gIBSUF><pIBSUF>0.1000</pIBSUF><vIBSUF>0.10</vIBSUF></gIBSUF>"
                  "<gCBS><pCBS>0.9000</pCBS><gDif><pDif>1.0000</pDif><vDif>0.01</vDif></gDif><vCBS>0.90</vCBS></gCBS>"
                  "</gIBSCBS><gAjusteCompet><competApur>2026-03</competApur><vIBS>1.00</vIBS></gAjusteCompet>"
                  "<gCredPresOper><vBCCredPres>1.00</vBCCredPres><cCredPres>01</cCredPres><gCBSCredPres>"
                  "<pCredPres>1.0000</pCredPres><vCredPresCondSus>0.50</vCredPresCondSus></gCBSCredPres>"
                  "</gCredPresOper></IBSCBS>")
        + "<total><ISTot><vIS>1.00</vIS></ISTot><IBSCBSTot><vBCIBSCBS>100.00</vBCIBSCBS><gIBS><gIBSUF><vIBSUF>0.10"
          "</vIBSUF></gIBSUF><vIBS>0.10</vIBS></gIBS></IBSCBSTot></total>"));
    EXPECT_EQ(nfe.Ide.gCompraGov.tpEnteGov, tcgEstados);
    EXPECT_DOUBLE_EQ(nfe.Ide.gCompraGov.pRedutor, 10);
    ASSERT_EQ(nfe.Ide.gPagAntecipado.Count(), 3);
    // The blanks around the key are kept; the text is not trimmed.
    EXPECT_EQ(nfe.Ide.gPagAntecipado[0].refNFe, " 1 ");
    const TImposto& imp = nfe.Det[0].Imposto;
    EXPECT_EQ(imp.ISel.CSTIS, cstis000);
    EXPECT_DOUBLE_EQ(imp.ISel.vIS, 1);
    EXPECT_EQ(imp.IBSCBS.CST, cst000);
    EXPECT_DOUBLE_EQ(imp.IBSCBS.gIBSCBS.gIBSUF.vIBSUF, 0.1);
    // There is no reduction group in the XML, so it must equal a freshly built one.
    EXPECT_EQ(imp.IBSCBS.gIBSCBS.gIBSUF.gRed, TgRed{});
    EXPECT_DOUBLE_EQ(imp.IBSCBS.gIBSCBS.gCBS.gDif.vDif, 0.01);
    // The month "2026-03" has "-01" added to make a full date, hence 1 March 2026.
    EXPECT_EQ(imp.IBSCBS.gAjusteCompet.competApur, EncodeDate(2026, 3, 1));
    EXPECT_EQ(imp.IBSCBS.gCredPresOper.cCredPres, cp01);
    EXPECT_DOUBLE_EQ(imp.IBSCBS.gCredPresOper.gCBSCredPres.vCredPresCondSus, 0.5);
    EXPECT_DOUBLE_EQ(nfe.Total.ISTot.vIS, 1);
    EXPECT_DOUBLE_EQ(nfe.Total.IBSCBSTot.gIBS.gIBSUFTot.vIBSUF, 0.1);

    // Without a CST the rest of the group is accepted and the code reads as none; the 999 below
    // throws.
    EXPECT_EQ(Le(Nota(Det("", "<IBSCBS><cClassTrib>1</cClassTrib></IBSCBS>"))).Det[0].Imposto.IBSCBS.CST, cstNenhum);
    EXPECT_EQ(ErroAoLer(Nota(Det("", "<IBSCBS><CST>999</CST></IBSCBS>"))),
              "Valor string inválido para TCSTIBSCBS: 999");
    // With no competApur only the added "-01" is left, and that is the text the date error quotes.
    EXPECT_EQ(ErroAoLer(Nota(Det("", "<IBSCBS><CST>000</CST><gAjusteCompet><vIBS>1</vIBS></gAjusteCompet></IBSCBS>"))),
              "'-01' não é uma data e hora válida");
}

// Pins the exact text of the errors, from a missing destination through broken XML to bad values
// inside a well-formed note.
TEST(NFeXmlReader, Failures)
{
    TNFeXmlReader semDestino(nullptr);
    semDestino.Arquivo = Nota("");
    // The inner catch checks the message and throws again, so EXPECT_THROW still sees the
    // exception and confirms its type.
    EXPECT_THROW(
        {
            try {
                semDestino.LerXml();
            } catch (const EQvException& e) {
                EXPECT_STREQ(e.what(), "Destino não informado, informe a classe [TNFe] de destino.");
                throw;
            }
        },
        EQvException);

    struct Caso {
        std::string xml;
        std::string erro;
    };
    // Ordered from the outside in: no text, bad syntax, no infNFe, missing attributes, bad values.
    // Attribute names are matched with their case, so "id" counts as a missing Id.
    const std::vector<Caso> casos = {
        {"", "Arquivo xml da Nfe não carregado."},
        {"<NFe><ide></NFe>", "(parser)"},
        {"<NFe><outro/></NFe>", "Arquivo xml incorreto."},
        {"<NFe><infNFe versao=\"4.00\"/></NFe>", "Não encontrei o atributo: Id"},
        {"<NFe><infNFe id=\"NFe1\" versao=\"4.00\"/></NFe>", "Não encontrei o atributo: Id"},
        {"<NFe><infNFe Id=\"NFe1\"/></NFe>", "Não encontrei o atributo: versao"},
        {"<NFe><infNFe Id=\"NFe1\" versao=\"quatro\"/></NFe>", "'quatro' não é um valor de ponto flutuante válido"},
        {Nota("<ide><indPag>5</indPag></ide>"), "Valor string inválido para TIndicadorPagamento: 5"},
        {Nota("<ide><tpNFDebito>99</tpNFDebito></ide>"), "Valor string inválido para TtpNFDebito: 99"},
        {Nota("<agropecuario><guiaTransito><tpGuia>9</tpGuia></guiaTransito></agropecuario>"),
         "Valor string inválido para TtpGuia: 9"},
        {Nota("<ide><dhEmi>2024-13-01T00:00:00</dhEmi></ide>"), "'2024-13-01T00:00:00' não é uma data e hora válida"},
    };
    for (const Caso& c : casos) {
        const std::string erro = ErroAoLer(c.xml);
        // The syntax error's text comes from the XML parser and can change with it, so for that
        // row any exception is enough.
        if (c.erro == "(parser)")
            EXPECT_NE(erro, "(no error)") << c.xml;
        else
            EXPECT_EQ(erro, c.erro) << c.xml;
    }
}

// Tries an entity naming a local file, an external DTD and an entity naming a network address.
// Each must be refused with EQvXmlException and leave nothing in the note.
TEST(NFeXmlReader, ExternalEntitiesAreNeverRead)
{
    qvtest::TestProgramFolder pasta;
    const auto segredo = pasta / "segredo.txt";
    // The file really exists and has known content, so a refusal cannot be put down to a missing
    // target, and any reading of it would be visible in the dump.
    qvtest::writeFile(segredo, "SEGREDO-DO-SERVIDOR");
    const std::string uri = "file://" + segredo.string();
    for (const std::string& doctype : std::vector<std::string>{
             "<!DOCTYPE NFe [<!ENTITY x SYSTEM \"" + uri + "\">]>", "<!DOCTYPE NFe SYSTEM \"" + uri + "\">",
             "<!DOCTYPE NFe [<!ENTITY x SYSTEM \"http://127.0.0.1:1/x\">]>"}) {
        TNFe nfe;
        TNFeXmlReader leitor(&nfe);
        leitor.Arquivo = "<?xml version=\"1.0\"?>" + doctype + Nota("<ide><natOp>&x;</natOp></ide>");
        EXPECT_THROW(leitor.LerXml(), EQvXmlException) << doctype;
        EXPECT_EQ(DumpModel(nfe).find("SEGREDO"), std::string::npos);
        EXPECT_EQ(nfe.Ide.natOp, "");
    }
    // An entity used without a declaration is a plain parse error.
    EXPECT_NE(ErroAoLer(Nota("<ide><natOp>&x;</natOp></ide>")), "(no error)");
}
