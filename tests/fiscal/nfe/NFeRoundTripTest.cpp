// Write -> read -> write: for a generated set of notes (every ICMS group,
// payments, referenced documents, the special product groups, the other
// item taxes, the tax-reform groups, the closing groups, the protocol and
// the signature) at layouts 4.00 and 3.10, the XML written from the note read
// back is byte for byte the XML it was read from.
//
// The few places where that cannot hold are the reader's documented
// differences, listed in one table at the end (Diferencas): each shows what
// changes on the second write.
#include "fiscal/nfe/NFeXmlReader.h"
#include "tests/fiscal/nfe/NFeWriterTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qvfiscal;
using qvtest::NotaBase;

namespace {

// Writes the note with a fresh writer and returns the text by value, so the result outlives the
// writer. The note goes in by plain reference because the writer is built on it, so callers keep
// the note in a variable of their own and cannot pass the result of Leitura directly.
std::string Escrita(TNFe& nfe)
{
    TNFeXmlWriter writer(nfe);
    writer.GerarXml();
    return writer.Document().Xml();
}

// Reads the XML text itself, handed over in Arquivo, into a new note. A warning from the reader
// counts as a failure, since a text our own writer made should raise none. The check is an EXPECT
// because a gtest ASSERT cannot be used in a function that returns a value; after a failed check
// the note is still returned and the caller goes on to its own comparison.
TNFe Leitura(const std::string& xml)
{
    TNFe nfe;
    TNFeXmlReader leitor(&nfe);
    leitor.Arquivo = xml;
    leitor.LerXml();
    EXPECT_EQ(leitor.Avisos, std::vector<std::string>{});
    return nfe;
}

// Every money, rate and quantity of the ICMS group gets a value of its own,
// so that every run of every group is written.
struct PreencheICMS {
    // A reference into the note, so each value set by the visitor lands directly in the item's
    // ICMS group and nothing has to be copied back.
    TICMS& icms;
    int n = 0;
    // Gives each Currency member the next step of a counter: the first one visited gets raw 11300,
    // the second 12600, the third 13900. As no two are equal and none is zero, a reader that swaps
    // two fields or drops one changes the second text. Members of another type are passed over
    // without using up a step.
    template <class M> void Valor(const char*, M TICMS::*campo)
    {
        if constexpr (std::is_same_v<M, Currency>)
            icms.*campo = Currency::fromRaw(10000 + 1300 * ++n);
    }
    // Date, object and list members are accepted and left as the note has them. These three empty
    // functions complete the set of calls the visitor answers next to Valor.
    void Data(const char*, TDateTime TICMS::*) {}
    template <class M> void Objeto(const char*, M TICMS::*) {}
    template <class L> void Lista(const char*, L TICMS::*) {}
};

// Fills the first item's ICMS with everything at once, whatever the group: choosing which of these
// values belong to the CST or CSOSN is left to the writer. A new money field listed in
// TICMS::Campos gets a value here with no change to this function; a new enumeration or text has
// to be set by hand below.
void IcmsCheio(TNFe& nfe, TCSTIcms cst, TCSOSNIcms csosn)
{
    TICMS& i = nfe.Det[0].Imposto.ICMS;
    PreencheICMS v{i};
    TICMS::Campos(v);
    // Written as <orig>1</orig>, while an item whose ICMS was not read back gives <orig>0</orig>.
    // The "ICMSSN sem CSOSN" row of the differences table relies on those two values.
    i.orig = oeEstrangeiraImportacaoDireta;
    i.CST = cst;
    i.CSOSN = csosn;
    i.modBC = dbiValorOperacao;
    i.modBCST = dbisMargemValorAgregado;
    i.motDesICMS = mdiOutros;
    i.motDesICMSST = mdiSolicitadoFisco;
    i.indDeduzDeson = tieSim;
    // Written as 9. The motRedAdRem row of the differences table looks for that number on the
    // first write and for 1 on the second, so another choice here breaks that row.
    i.motRedAdRem = motOutros;
    i.UFST = "RS";
    i.cBenefRBC = "SP123456";
    // Keeps the issuer's tax regime in step with the situation asked for. IcmsCheio(n, cst20,
    // csosnVazio) gives a normal-regime issuer, and IcmsCheio(n, cst00, csosn101) a Simples
    // Nacional one, although a CST is set in both.
    nfe.Emit.CRT = csosn == csosnVazio ? crtRegimeNormal : crtSimplesNacional;
}

// Appends an item that copies the product and taxes of the first item as they stand at the moment
// of the call, so the first item has to be filled before this is called. Fields kept on the item
// itself, such as infAdProd, vItem or obsCont, are not copied. The caller then changes what sets
// the new item apart through the returned reference.
TDetCollectionItem& NovoItem(TNFe& nfe, const std::string& codigo)
{
    TDetCollectionItem& det = nfe.Det.New();
    det.Prod = nfe.Det[0].Prod;
    // Count already includes the new item, so the second item gets 2. The number has to match the
    // position, because the reader numbers items by position and any other value would come back
    // changed.
    det.Prod.nItem = nfe.Det.Count();
    det.Prod.cProd = codigo;
    det.Imposto = nfe.Det[0].Imposto;
    return det;
}

// One case of the round trip: muda is applied to a fresh base note of the given model. The marks
// matter as much as the comparison, because a group that the writer leaves out would be missing
// from both texts and they would still be equal; a mark proves that the group was there to be
// read.
struct Variante {
    std::string nome;
    int modelo;
    std::function<void(TNFe&)> muda;
    // Texts the first write must hold ("4.00:" in front: from layout 4.00).
    std::vector<std::string> marcas;
    // Skips the whole case below layout 4.00, while the "4.00:" prefix drops just the one mark it
    // stands on and still runs the case at 3.10.
    bool so400 = false;
};

// Builds the whole list of cases. The amounts need not make a valid note, since texts are compared
// and nothing is summed or checked against a schema. To add a case, push an entry whose marks are
// found at both layouts, or use the prefix or so400.
std::vector<Variante> Variantes()
{
    std::vector<Variante> v;
    // Several situations share a tag: 40, 41 and 50 are written as <ICMS40>, and both cstPart
    // values as <ICMSPart>. The mark therefore proves only the group; that the right situation
    // came back is shown by comparing the two texts.
    const std::vector<std::pair<TCSTIcms, std::string>> csts = {
        {cst00, "<ICMS00>"},       {cst10, "<ICMS10>"},    {cst20, "<ICMS20>"}, {cst30, "<ICMS30>"},
        {cst40, "<ICMS40>"},       {cst41, "<ICMS40>"},    {cst50, "<ICMS40>"}, {cst51, "<ICMS51>"},
        {cst60, "<ICMS60>"},       {cst70, "<ICMS70>"},    {cst90, "<ICMS90>"}, {cstPart10, "<ICMSPart>"},
        {cstPart90, "<ICMSPart>"}, {cstRep41, "<ICMSST>"}, {cst02, "<ICMS02>"}, {cst15, "<ICMS15>"},
        {cst53, "<ICMS53>"},       {cst61, "<ICMS61>"},
    };
    for (const auto& [situacao, grupo] : csts) {
        const TCSTIcms cst = situacao; // clang 14 cannot capture a structured binding
        // The lambda captures the situation by value because it runs long after the loop variable
        // is gone. The last member is left out, so so400 stays false and these cases run at both
        // layouts.
        v.push_back({"ICMS " + NomeMembro(cst), 55, [cst](TNFe& n) { IcmsCheio(n, cst, csosnVazio); }, {grupo}});
    }
    // Kept out of the list above because it does not go round at 3.10, where it reads back as CST
    // 60. That behaviour has its own row in the differences table, so here the case is limited to
    // 4.00.
    v.push_back({"ICMS cstRep60", 55, [](TNFe& n) { IcmsCheio(n, cstRep60, csosnVazio); }, {"<ICMSST>"}, true});
    // Ten situations fall into five tags: 102, 103, 300 and 400 share <ICMSSN102>, and 202 and 203
    // share <ICMSSN202>.
    const std::vector<std::pair<TCSOSNIcms, std::string>> csosns = {
        {csosn101, "<ICMSSN101>"}, {csosn102, "<ICMSSN102>"}, {csosn103, "<ICMSSN102>"}, {csosn201, "<ICMSSN201>"},
        {csosn202, "<ICMSSN202>"}, {csosn203, "<ICMSSN202>"}, {csosn300, "<ICMSSN102>"}, {csosn400, "<ICMSSN102>"},
        {csosn500, "<ICMSSN500>"}, {csosn900, "<ICMSSN900>"},
    };
    for (const auto& [situacao, grupo] : csosns) {
        const TCSOSNIcms csosn = situacao;
        // These run on model 65, so the item groups are covered on both models. The CST passed is
        // a filler: with a CSOSN present, IcmsCheio makes the issuer Simples Nacional and the
        // expected tag is an ICMSSN one.
        v.push_back({"ICMS " + NomeMembro(csosn), 65, [csosn](TNFe& n) { IcmsCheio(n, cst00, csosn); }, {grupo}});
    }

    v.push_back({"pagamentos",
                 65,
                 [](TNFe& n) {
                     // The base note already has a payment, which is extended here and not
                     // replaced. It keeps its own means and amount, and the two payments added
                     // below follow it in the list.
                     TpagCollectionItem& a = n.pag[0];
                     a.indPag = ipVista;
                     a.xPag = "DINHEIRO VIVO";
                     a.dPag = EncodeDate(2025, 3, 4);
                     TpagCollectionItem& b = n.pag.New();
                     b.indPag = ipPrazo;
                     b.tPag = fpCartaoCredito;
                     b.vPag = Currency::fromInt(3);
                     b.CNPJPag = "11222333000181";
                     b.UFPag = "SP";
                     b.tpIntegra = tiPagIntegrado;
                     b.CNPJ = "33444555000166";
                     b.tBand = bcElo;
                     b.cAut = "AUT123";
                     b.CNPJReceb = "11222333000181";
                     b.idTermPag = "TERM01";
                     // This payment says it is not integrated but has no CNPJ, card brand or
                     // authorization code, so those have to come back empty. Next to the fully
                     // filled payment above, it covers both the longest and the shortest form.
                     TpagCollectionItem& c = n.pag.New();
                     c.tPag = fpPagamentoInstantaneo;
                     c.vPag = Currency::fromInt(1);
                     c.tpIntegra = tiPagNaoIntegrado;
                     n.pag.vTroco = Currency::fromDouble(0.5);
                 },
                 {"<tPag>03</tPag>"}});

    v.push_back({"documentos referenciados",
                 55,
                 [](TNFe& n) {
                     // Each New() entry holds a single kind of reference. The order of the entries
                     // counts too, since the texts are compared byte for byte.
                     n.Ide.NFref.New().refNFe = "35250111222333000181550010000001231000001230";
                     n.Ide.NFref.New().refNFeSig = "35250111222333000181550010000001241000001240";
                     TRefNF& nf = n.Ide.NFref.New().RefNF;
                     nf = {35, "2501", "11222333000181", 1, 2, 3};
                     TRefNFP& nfp = n.Ide.NFref.New().RefNFP;
                     // Identified by an 11-digit document where the entry above has 14 digits, so
                     // both lengths of taxpayer number are read back from a referenced document.
                     nfp = {35, "2412", "12345678909", "110042490114", "04", 0, 77};
                     n.Ide.NFref.New().refCTe = "35250111222333000181570010000000011000000010";
                     TRefECF& ecf = n.Ide.NFref.New().RefECF;
                     ecf = {ECFModRef2D, "1", "4567"};
                 },
                 {"<refNFP>", "<refECF>", "<refCTe>"}});

    v.push_back({"produto importado e exportado",
                 55,
                 [](TNFe& n) {
                     TProd& p = n.Det[0].Prod;
                     p.cEAN = "7891000315507";
                     p.cEANTrib = "7891000315507";
                     p.cBarra = "ABC123";
                     p.cBarraTrib = "ABC124";
                     p.NVE.New().NVE = "AA0001";
                     p.NVE.New().NVE = "BB0002";
                     // Given with its dots. Whatever form the first write puts in the XML, the
                     // second has to repeat it; the note read back is never compared field by
                     // field with this one.
                     p.CEST = "28.038.00";
                     p.indEscala = ieNaoRelevante;
                     p.CNPJFab = "11222333000181";
                     p.cBenef = "SP123456";
                     // The <gCred> mark of this case is required only at 4.00. At 3.10 the values
                     // are set all the same, and what is written there must still read back to the
                     // same text.
                     p.CredPresumido.New() = {"RJ000001", 1.5, 2.25};
                     p.CredPresumido.New() = {"RJ000002", 3, 4.5};
                     p.tpCredPresIBSZFM = tcpBensCapital;
                     p.EXTIPI = "01";
                     p.vFrete = Currency::fromInt(1);
                     p.vSeg = Currency::fromInt(2);
                     p.vDesc = Currency::fromInt(3);
                     p.vOutro = Currency::fromInt(4);
                     p.indBemMovelUsado = tieSim;
                     p.xPed = "PED-1";
                     p.nItemPed = "12";
                     p.nFCI = "12345678-1234-1234-1234-123456789012";
                     p.nRECOPI = "20250304123456789012";
                     TDICollectionItem& di = p.DI.New();
                     di.nDi = "DI123";
                     di.dDi = EncodeDate(2025, 2, 1);
                     di.xLocDesemb = "SANTOS";
                     di.UFDesemb = "SP";
                     di.dDesemb = EncodeDate(2025, 2, 3);
                     di.tpViaTransp = tvMaritima;
                     di.vAFRMM = Currency::fromDouble(12.5);
                     di.tpIntermedio = tiContaOrdem;
                     di.CNPJ = "11222333000181";
                     di.UFTerceiro = "RJ";
                     di.cExportador = "EXP1";
                     di.adi.New() = {1, 1, "FAB1", Currency::fromInt(1), "123456789"};
                     // The second addition has no amount and no final text, while the first has
                     // both, so the optional parts are covered filled and empty.
                     di.adi.New() = {2, 2, "FAB2", Currency(), ""};
                     TdetExportCollectionItem& e = p.detExport.New();
                     e.nDraw = "20250001234";
                     e.nRE = "123456789012";
                     e.chNFe = "35250111222333000181550010000001231000001230";
                     e.qExport = Currency::fromDouble(1.5);
                     // An export entry with nothing but nDraw, after one that also has the values
                     // behind <exportInd>. The reader must not carry anything over from the entry
                     // before it.
                     p.detExport.New().nDraw = "20250001235";
                 },
                 {"<DI>", "<adi>", "<exportInd>", "4.00:<gCred>", "<NVE>"}});

    v.push_back(
        {"rastro, medicamento, arma e veiculo",
         55,
         [](TNFe& n) {
             // The medicine, weapon and vehicle groups are set on the same product, and the marks
             // ask for the three of them in one text, so a writer that stopped after the first
             // special group would fail here.
             TProd& p = n.Det[0].Prod;
             p.rastro.New() = {"L1", Currency::fromDouble(1.5), EncodeDate(2025, 1, 1), EncodeDate(2026, 1, 1), "AG"};
             p.med.New() = {"1234567890123",
                            "ISENTO",
                            "L2",
                            Currency::fromInt(3),
                            EncodeDate(2025, 1, 2),
                            EncodeDate(2027, 1, 2),
                            Currency::fromDouble(9.99)};
             p.arma.New() = {taUsoRestrito, "S1", "C1", "PISTOLA"};
             TveicProd& v = p.veicProd;
             v.tpOP = toVendaDireta;
             v.chassi = "9BWZZZ377VT004251";
             v.cCor = "1";
             v.xCor = "BRANCO";
             v.pot = "100";
             v.Cilin = "1000";
             v.pesoL = "1000";
             v.pesoB = "1200";
             v.nSerie = "123";
             v.tpComb = "16";
             v.nMotor = "MOTOR1";
             v.CMT = "123456789";
             v.dist = "2500";
             v.anoMod = 2025;
             v.anoFab = 2024;
             v.tpPint = "S";
             v.tpVeic = 6;
             v.espVeic = 1;
             v.VIN = "R";
             v.condVeic = cvAcabado;
             v.cMod = "123456";
             v.cCorDENATRAN = "01";
             v.lota = 5;
             v.tpRest = 0;
         },
         {"<med>", "<arma>", "<veicProd>"}});

    v.push_back({"combustivel",
                 55,
                 [](TNFe& n) {
                     TComb& c = n.Det[0].Prod.comb;
                     c.cProdANP = 210203001;
                     c.pMixGN = Currency::fromDouble(0.5);
                     c.descANP = "GLP";
                     c.pGLP = Currency::fromDouble(60.5);
                     c.pGNn = Currency::fromInt(100);
                     c.pGNi = Currency::fromDouble(1.25);
                     c.vPart = Currency::fromDouble(3.2);
                     c.CODIF = "123";
                     c.qTemp = Currency::fromDouble(10.1234);
                     c.UFcons = "SP";
                     // The figures agree with each other: a quantity of 1 at 0.10 gives 0.10.
                     c.CIDE = {Currency::fromInt(1), Currency::fromDouble(0.1), Currency::fromDouble(0.1)};
                     c.encerrante = {1, 0, 3, Currency::fromDouble(100.123), Currency::fromDouble(110.5)};
                     c.pBio = Currency::fromInt(12);
                     // Two origins that share 100 percent as 60 and 40. Having two different
                     // entries shows that the list comes back complete and in order.
                     c.origComb.New() = {iiImportado, 35, Currency::fromInt(60)};
                     c.origComb.New() = {iiNacional, 33, Currency::fromInt(40)};
                 },
                 {"<comb>", "<encerrante>", "<CIDE>"}});

    v.push_back(
        {"outros impostos do item",
         55,
         [](TNFe& n) {
             // Comes first so that the ICMS is already full when NovoItem copies the first item
             // further down.
             IcmsCheio(n, cst00, csosnVazio);
             TDetCollectionItem& d = n.Det[0];
             // A CFOP starting with 3 is an entry from abroad, which fits the import tax filled in
             // below.
             d.Prod.CFOP = "3102";
             d.infAdProd = "INFORMACAO DO ITEM";
             d.vItem = Currency::fromDouble(52.8);
             d.pDevol = Currency::fromInt(50);
             d.vIPIDevol = Currency::fromInt(1);
             d.obsCont = {"CAMPO1", "TEXTO1"};
             // The blanks round the name are part of the case: whatever the first write makes of
             // them, the text read back has to give the same result.
             d.obsFisco = {" CAMPO2 ", "TEXTO2"};
             d.DFeReferenciado = {"35250111222333000181550010000001231000001230", 2};
             TImposto& t = d.Imposto;
             t.vTotTrib = Currency::fromDouble(8.12);
             // Taxed by rate: a base of 10 at 5 percent gives 0.50. The two empty amounts in
             // between are the ones for taxation by unit.
             t.IPI = {"",
                      "11222333000181",
                      "SELO1",
                      5,
                      "",
                      ipi50,
                      Currency::fromInt(10),
                      Currency(),
                      Currency(),
                      Currency::fromInt(5),
                      Currency::fromDouble(0.5)};
             t.II = {Currency::fromInt(10), Currency::fromInt(1), Currency::fromInt(2), Currency::fromInt(3)};
             // By rate: 10 at 1.65 percent is 0.165, rounded to 0.17. Across PIS, COFINS and their
             // substitution groups, the case mixes rate and quantity so that both forms are read.
             t.PIS = {pis01, Currency::fromInt(10), Currency::fromDouble(1.65), Currency::fromDouble(0.17)};
             t.PISST = {
                 Currency(),    Currency(), Currency::fromInt(2), Currency::fromDouble(0.3), Currency::fromDouble(0.6),
                 ispPISSTCompoe};
             // By quantity: 2 units at 0.45 give 0.90, with the base and the percentage left at
             // zero. The expected tag is <COFINSQtde>.
             t.COFINS = {cof03,
                         Currency(),
                         Currency(),
                         Currency::fromDouble(0.9),
                         Currency(),
                         Currency::fromDouble(0.45),
                         Currency::fromInt(2)};
             t.COFINSST = {Currency::fromInt(10),     Currency::fromInt(3), Currency(), Currency(),
                           Currency::fromDouble(0.3), iscCOFINSSTNaoCompoe};
             // With a base of 10, the 2 percent fund gives 0.20. The difference between 18 and 12
             // percent gives 0.60, and as the destination share is 100 percent, the last amount,
             // for the origin state, is zero.
             t.ICMSUFDest = {Currency::fromInt(10),     Currency::fromInt(10),     Currency::fromInt(2),
                             Currency::fromInt(18),     Currency::fromInt(12),     Currency::fromInt(100),
                             Currency::fromDouble(0.2), Currency::fromDouble(0.6), Currency()};
             TDetCollectionItem& nt = NovoItem(n, "NT");
             // The copied IPI is emptied before its situation is set, otherwise the base and rate
             // of the first item would stay behind in an item that is not taxed. PISST and
             // COFINSST are emptied below for the same reason, while the copied ICMS stays.
             nt.Imposto.IPI = {};
             nt.Imposto.IPI.CST = ipi53;
             nt.Imposto.IPI.cEnq = "301";
             nt.Imposto.PIS = {pis06};
             nt.Imposto.COFINS = {cof99, Currency::fromInt(5), Currency::fromInt(3), Currency::fromDouble(0.15)};
             nt.Imposto.PISST = {};
             nt.Imposto.COFINSST = {};
         },
         {"<IPITrib>", "<IPINT>", "<PISAliq>", "<PISNT>", "<COFINSQtde>", "<COFINSOutr>", "<PISST>", "<COFINSST>",
          "<ICMSUFDest>", "<impostoDevol>", "<obsItem>", "<II>"}});

    v.push_back({"servico",
                 55,
                 [](TNFe& n) {
                     // The service is told here without setting cSitTrib. A service known by that
                     // field alone does not survive the round trip, as the ISSQN row of the
                     // differences table shows. The tax itself is 100 at 5 percent, which gives 5.
                     TISSQN& s = n.Det[0].Imposto.ISSQN;
                     s.vBC = Currency::fromInt(100);
                     s.vAliq = Currency::fromInt(5);
                     s.vISSQN = Currency::fromInt(5);
                     s.cMunFG = 3550308;
                     s.cListServ = "14.01";
                     s.vDeducao = Currency::fromInt(1);
                     s.vOutro = Currency::fromInt(2);
                     s.vDescIncond = Currency::fromInt(3);
                     s.vDescCond = Currency::fromInt(4);
                     s.vISSRet = Currency::fromInt(5);
                     s.indISS = iiExportacao;
                     s.cServico = "SERV1";
                     s.cMun = 3550308;
                     s.cPais = 1058;
                     s.nProcesso = "PROC1";
                     s.indIncentivo = iiSim;
                     TISSQNtot& tot = n.Total.ISSQNtot;
                     tot.vServ = Currency::fromInt(100);
                     tot.vBC = Currency::fromInt(100);
                     tot.vISS = Currency::fromInt(5);
                     tot.dCompet = EncodeDate(2025, 3, 4);
                     tot.cRegTrib = RTISSMEEPP;
                     tot.vISSRet = Currency::fromInt(5);
                 },
                 {"<ISSQN>", "<ISSQNtot>", "<cRegTrib>"}});

    v.push_back(
        {"reforma tributaria",
         55,
         [](TNFe& n) {
             n.Ide.cMunFGIBS = 3550308;
             n.Ide.gCompraGov = {tcgMunicipios, 10.5, togFornecimento};
             n.Ide.gPagAntecipado.New().refNFe = "35250111222333000181550010000001231000001230";
             n.Ide.gPagAntecipado.New().refNFe = "35250111222333000181550010000001241000001240";
             TIBSCBS& g = n.Det[0].Imposto.IBSCBS;
             g.CST = cst000;
             g.cClassTrib = "000001";
             g.indDoacao = tieSim;
             g.gIBSCBS.vBC = 100;
             g.gIBSCBS.vIBS = 0.2;
             // The state part fills each of its sub-groups, while the municipal and CBS parts
             // below leave some empty, so both forms are written. In the reduction, 10 percent off
             // a rate of 0.1 leaves 0.09.
             g.gIBSCBS.gIBSUF = {0.1, {1, 0.01}, {0.02}, {10, 0.09}, 0.1};
             g.gIBSCBS.gIBSMun = {0.05, {}, {}, {}, 0.05};
             g.gIBSCBS.gCBS = {0.9, {2, 0.02}, {}, {}, 0.9};
             g.gIBSCBS.gTribRegular = {cst200, "200001", 0.1, 0.1, 0.05, 0.05, 0.9, 0.9};
             g.gIBSCBS.gTribCompraGov = {0.1, 0.1, 0.05, 0.05, 0.9, 0.9};
             g.gEstornoCred = {0.5, 0.6};
             g.gCredPresOper.vBCCredPres = 100;
             g.gCredPresOper.cCredPres = cp03;
             // The credit is placed in one of the last two positions and the other stays zero:
             // here 1 percent of 100 goes in the second, and in the CBS line below 2 percent of
             // 100 goes in the third. Together they cover both places.
             g.gCredPresOper.gIBSCredPres = {1, 1, 0};
             g.gCredPresOper.gCBSCredPres = {2, 0, 2};
             // The groups from here on belong to other tax situations, so each gets an item of its
             // own. The copied IBSCBS is emptied first to keep the ordinary tax of the first item
             // out, and the classification code starts with the digits of the CST, as 620001 does
             // for 620.
             TDetCollectionItem& mono = NovoItem(n, "MONO");
             mono.Imposto.IBSCBS = {};
             mono.Imposto.IBSCBS.CST = cst620;
             mono.Imposto.IBSCBS.cClassTrib = "620001";
             // In the first set, a quantity of 10 at 1.5 and 0.5 gives 15 and 5; in the third, 2
             // at 0.3 and 0.4 gives 0.6 and 0.8.
             mono.Imposto.IBSCBS.gIBSCBSMono = {
                 {10, 1.5, 0.5, 15, 5}, {1, 0.1, 0.1, 0.2, 0.2}, {2, 0.3, 0.6, 0.4, 0.8}, {5, 0.1, 6, 0.2}, 20, 6};
             mono.Imposto.IBSCBS.gCredPresIBSZFM = {EncodeDate(2026, 3, 17), tcpBensIntermediarios, 7.5};
             TDetCollectionItem& transf = NovoItem(n, "TRANSF");
             transf.Imposto.IBSCBS = {};
             transf.Imposto.IBSCBS.CST = cst800;
             transf.Imposto.IBSCBS.cClassTrib = "800001";
             transf.Imposto.IBSCBS.gTransfCred = {1.1, 2.2};
             TDetCollectionItem& ajuste = NovoItem(n, "AJUSTE");
             ajuste.Imposto.IBSCBS = {};
             ajuste.Imposto.IBSCBS.CST = cst811;
             ajuste.Imposto.IBSCBS.cClassTrib = "811001";
             ajuste.Imposto.IBSCBS.gAjusteCompet = {EncodeDate(2026, 3, 9), 3.3, 4.4};
             TIBSCBSTot& t = n.Total.IBSCBSTot;
             t.vBCIBSCBS = 100;
             // The state's 0.10 and the municipalities' 0.05 add up to the 0.15 that follows them.
             t.gIBS = {{0.01, 0.02, 0.1}, {0.03, 0.04, 0.05}, 0.15, 1, 0.5};
             t.gCBS = {0.02, 0.01, 0.9, 2, 1};
             t.gMono = {15, 5, 0.2, 0.2, 0.4, 0.8};
             t.gEstornoCred = {0.5, 0.6};
             n.Total.vNFTot = 52.95;
         },
         {"<gCompraGov>", "<gPagAntecipado>", "<gTribCompraGov>", "<gIBSCBSMono>", "<gTransfCred>", "<gAjusteCompet>",
          "<gCredPresOper>", "<gCredPresIBSZFM>", "<IBSCBSTot>", "<gMono>"}});

    v.push_back({"transporte, cobranca e grupos finais",
                 55,
                 [](TNFe& n) {
                     TTotal& tot = n.Total;
                     TICMSTot& i = tot.ICMSTot;
                     // The totals get a different number each, as do the withheld taxes below, so
                     // two fields exchanged by the reader would show in the second text.
                     i.vBC = Currency::fromInt(1);
                     i.vICMS = Currency::fromInt(2);
                     i.vICMSDeson = Currency::fromInt(3);
                     i.vFCPUFDest = Currency::fromInt(4);
                     i.vFCP = Currency::fromInt(5);
                     i.vTotTrib = Currency::fromInt(6);
                     i.qBCMono = Currency::fromInt(7);
                     i.vICMSMonoRet = Currency::fromInt(8);
                     tot.retTrib = {Currency::fromInt(1), Currency::fromInt(2), Currency::fromInt(3),
                                    Currency::fromInt(4), Currency::fromInt(5), Currency::fromInt(6),
                                    Currency::fromInt(7)};
                     TTransp& t = n.Transp;
                     t.modFrete = mfContaTerceiros;
                     t.Transporta = {"12345678909", "TRANSPORTADORA X", "110.042.490.114", "RUA Y", "SAO PAULO", "SP"};
                     t.retTransp = {Currency::fromInt(100),
                                    Currency::fromInt(100),
                                    Currency::fromInt(12),
                                    Currency::fromInt(12),
                                    "5353",
                                    3550308};
                     t.veicTransp = {"ABC1234", "SP", "RNTC1"};
                     t.Reboque.New() = {"DEF5678", "RJ", "RNTC2"};
                     // A trailer with a plate and nothing else, after a complete one; the second
                     // volume below does the same with just a quantity.
                     t.Reboque.New() = {"GHI9012", "", ""};
                     TVolCollectionItem& vol = t.Vol.New();
                     vol.qVol = 2;
                     vol.esp = "CAIXA";
                     vol.marca = "M";
                     vol.nVol = "1-2";
                     vol.pesoL = Currency::fromDouble(10.5);
                     vol.pesoB = Currency::fromDouble(11.25);
                     vol.Lacres.New().nLacre = "L1";
                     vol.Lacres.New().nLacre = "L2";
                     t.Vol.New().qVol = 1;
                     t.vagao = "VAGAO1";
                     t.balsa = "BALSA1";
                     // 60 less a discount of 8 leaves 52, which the two instalments of 26 below
                     // share.
                     n.Cobr.Fat = {"FAT1", Currency::fromInt(60), Currency::fromInt(8), Currency::fromInt(52)};
                     n.Cobr.Dup.New() = {"001", EncodeDate(2025, 4, 4), Currency::fromInt(26)};
                     n.Cobr.Dup.New() = {"002", EncodeDate(2025, 5, 4), Currency::fromInt(26)};
                     n.infIntermed = {"11222333000181", "LOJA-XPTO"};
                     TInfAdic& a = n.InfAdic;
                     a.infAdFisco = "FISCO";
                     a.infCpl = "COMPLEMENTO";
                     a.obsCont.New() = {"CONT", "OBS CONT"};
                     a.obsFisco.New() = {"FISC", "OBS FISCO"};
                     a.procRef.New() = {"PROC1", ipJusticaFederal, taTermoAcordo};
                     a.procRef.New() = {"PROC2", ipOutros, taNenhum};
                     n.exporta = {"SP", "SANTOS", "RJ", "PORTO RJ", "DESPACHO"};
                     n.compra = {"EMPENHO", "PEDIDO", "CONTRATO"};
                     Tcana& c = n.cana;
                     c.safra = "2024/2025";
                     c.ref = "03/2025";
                     c.fordia.New() = {1, Currency::fromDouble(10.5)};
                     c.fordia.New() = {2, Currency::fromInt(11)};
                     // The month's total is the two days above, 10.5 and 11, and with the earlier
                     // 100.25 it makes 121.75.
                     c.qTotMes = 21.5;
                     c.qTotAnt = 100.25;
                     c.qTotGer = 121.75;
                     c.deduc.New() = {"TAXA", Currency::fromInt(1)};
                     c.vFor = Currency::fromInt(100);
                     c.vTotDed = Currency::fromInt(1);
                     c.vLiqFor = Currency::fromInt(99);
                     // The last two members stay zero and empty, so the technical contact is
                     // written without them and must be read without them.
                     n.infRespTec = {"11222333000181", "FULANO", "a@b.com.br", "11999998888", 0, ""};
                     n.agropecuario.defensivo.New() = {"REC1", "12345678909"};
                     n.agropecuario.defensivo.New() = {"REC2", "98765432100"};
                 },
                 {"<retTrib>", "<reboque>", "<lacres>", "<dup>", "<procRef>", "<exporta>", "<compra>",
                  "<forDia dia=\"2\">", "<defensivo>"}});

    v.push_back({"guia de transito e locais",
                 55,
                 [](TNFe& n) {
                     // The transit guide is used here and the pesticide prescriptions in the case
                     // before, so the two kinds of agricultural data are never on the same note.
                     n.agropecuario.guiaTransito = {"MT", tpgPTV, "A1", "123"};
                     n.Avulsa = {"33444555000166",
                                 "SEFAZ",
                                 "M1",
                                 "AGENTE",
                                 "1133334444",
                                 "SP",
                                 "DAR1",
                                 EncodeDate(2025, 3, 1),
                                 Currency::fromInt(10),
                                 "REP1",
                                 EncodeDate(2025, 3, 2)};
                     n.Retirada = {"11222333000181", "RETIRA",    "RUA R",       "1",     "SALA 2", "BAIRRO",
                                   3550308,          "SAO PAULO", "SP",          1001000, 1058,     "BRASIL",
                                   "1133334444",     "r@x.com",   "110042490114"};
                     // The short form of the address, after the full one in Retirada: no
                     // complement, country, phone or e-mail. The second write must not add a
                     // country to it.
                     n.Entrega = {"12345678909", "ENTREGA", "RUA E", "2", "", "BAIRRO E", 3304557, "RIO DE JANEIRO",
                                  "RJ",          20000000,  0,       "",  "", "",         ""};
                     n.autXML.New().CNPJCPF = "11222333000181";
                     n.autXML.New().CNPJCPF = "12345678909";
                     // Makes the recipient a foreigner. The CNPJ/CPF of the base note is cleared
                     // so that the foreign identity is the only one left, and the address moves to
                     // another country to match.
                     n.Dest.idEstrangeiro = "PASS123";
                     n.Dest.CNPJCPF.clear();
                     n.Dest.EnderDest.cPais = 1600;
                     n.Dest.EnderDest.xPais = "CHINA";
                     n.Dest.indIEDest = inNaoContribuinte;
                     n.Dest.IM = "IM1";
                     n.Dest.Email = "d@x.com";
                 },
                 {"<guiaTransito>", "<avulsa>", "<retirada>", "<entrega>", "<autXML>", "<idEstrangeiro>"}});

    v.push_back({"protocolo, assinatura e QR code",
                 65,
                 [](TNFe& n) {
                     n.procNFe.nProt = "135250000000001";
                     n.procNFe.tpAmb = taHomologacao;
                     n.procNFe.verAplic = "SP_NFE_PL_009_V4";
                     n.procNFe.chNFe = "35250311222333000181650010000000421123456780";
                     // A date is a count of days and a time is a fraction of a day, so the sum is
                     // 4 March 2025 at 10:21:00.
                     n.procNFe.dhRecbto = EncodeDate(2025, 3, 4) + EncodeTime(10, 21, 0);
                     n.procNFe.digVal = "abc=";
                     n.procNFe.cStat = 100;
                     n.procNFe.xMotivo = "Autorizado o uso da NF-e";
                     n.signature.DigestValue = "ZGlnZXN0";
                     n.signature.SignatureValue = "c2lnbmF0dXJl";
                     n.signature.X509Certificate = "Y2VydA==";
                     // An address with its parameters after "?p=" is expected as plain text right
                     // after the tag, as the mark <qrCode>https shows. The next case covers the
                     // form wrapped in CDATA.
                     n.infNFeSupl.qrCode = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=3525|2|2|1|ABC";
                     n.infNFeSupl.urlChave = "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta";
                     n.Ide.tpAmb = taHomologacao;
                 },
                 {"<nfeProc", "<protNFe", "<Signature", "<qrCode>https"}});

    v.push_back({"QR code sem parametros em CDATA e contingencia",
                 65,
                 [](TNFe& n) {
                     // Holds an ampersand and no "?p=", and is expected inside CDATA. The reader
                     // has to give back the bare address, without the wrapping, for the second
                     // write to wrap it in the same way.
                     n.infNFeSupl.qrCode = "https://x.fazenda.sp.gov.br/qrcode/3525&x=1";
                     // Contingency goes with the time it began and the reason for it, set in the
                     // next two lines; the <xJust> mark confirms that they were written.
                     n.Ide.tpEmis = teOffLine;
                     n.Ide.dhCont = EncodeDate(2025, 3, 4) + EncodeTime(10, 0, 0);
                     n.Ide.xJust = "SEM CONEXAO COM A SEFAZ";
                     n.Ide.dPrevEntrega = EncodeDate(2025, 3, 10);
                 },
                 {"<![CDATA[", "<xJust>"}});

    v.push_back({"nota de saida com datas, devolucao e homologacao",
                 55,
                 [](TNFe& n) {
                     n.Ide.dSaiEnt = EncodeDate(2025, 3, 5) + EncodeTime(8, 0, 0);
                     n.Ide.tpAmb = taHomologacao;
                     n.Ide.finNFe = fnDevolucao;
                     n.Ide.idDest = doInterestadual;
                     n.Ide.indPres = pcInternet;
                     n.Ide.indIntermed = iiOperacaoComIntermediador;
                     n.Emit.IEST = "123456789";
                     n.Emit.IM = "IM123";
                     n.Emit.CNAE = "4711302";
                     n.Dest.IE = "110042490114";
                     n.Dest.indIEDest = inContribuinte;
                     n.Dest.ISUF = "123456789";
                     NovoItem(n, "SEGUNDO");
                 },
                 {"<dhSaiEnt>", "<CNAE>", "<ISUF>"}});

    // The selective tax and its total are written and read back.
    v.push_back({"imposto seletivo",
                 55,
                 [](TNFe& n) {
                     // The amount can be traced: 1.2345 percent of 100 is 1.2345, and 12.5 KG at
                     // 0.50 is 6.25, together 7.4845, rounded to 7.48. The marks also fix the
                     // decimals, two for money and four for rates and quantity, and the place of
                     // <IS> as the last group before </imposto>.
                     n.Det[0].Imposto.ISel = {cstis000, "000001", 100, 1.2345, 0.5, "KG", 12.5, 7.48};
                     n.Total.ISTot.vIS = 7.48;
                 },
                 {"<IS><CSTIS>000</CSTIS><cClassTribIS>000001</cClassTribIS><vBCIS>100.00</vBCIS><pIS>1.2345</pIS>",
                  "<pISEspec>0.5000</pISEspec><uTrib>KG</uTrib><qTrib>12.5000</qTrib><vIS>7.48</vIS></IS></imposto>",
                  "<ISTot><vIS>7.48</vIS></ISTot>"},
                 true});

    v.push_back({"nota de credito",
                 55,
                 [](TNFe& n) {
                     n.Ide.finNFe = fnCredito;
                     n.Ide.tpNFCredito = tcApropriacaoCreditoPresumido;
                     n.Det[0].Imposto.vTotTrib = Currency::fromInt(1);
                     // Only the situation and the classification are set, with no base or amounts,
                     // and the <IBSCBS> mark still expects the group.
                     n.Det[0].Imposto.IBSCBS.CST = cst010;
                     n.Det[0].Imposto.IBSCBS.cClassTrib = "010001";
                 },
                 {"<tpNFCredito>", "<IBSCBS>"},
                 true});
    return v;
}

// The first fixture takes the layout as its parameter, so its test runs the full list once for
// each. The second has none, because its tests name the layout of each note themselves.
class NFeRoundTrip : public qvtest::NFeWriterTest, public ::testing::WithParamInterface<double> {};
class NFeRoundTripDiferencas : public qvtest::NFeWriterTest {};

} // namespace

TEST_P(NFeRoundTrip, WrittenNoteReadsBackToTheSameXml)
{
    const double versao = GetParam();
    for (const Variante& v : Variantes()) {
        if (v.so400 && versao < 4.0)
            continue;
        // Each case starts from its own base note, so nothing set by one case can leak into the
        // next.
        TNFe nota = NotaBase(versao, v.modelo);
        v.muda(nota);
        const std::string primeira = Escrita(nota);
        // Taken by copy because the prefix is cut off below. "4.00:<gCred>" is skipped at 3.10 and
        // searched for as "<gCred>" at 4.00; the 5 in the erase is the length of the prefix.
        for (std::string marca : v.marcas) {
            if (marca.starts_with("4.00:")) {
                if (versao < 4.0)
                    continue;
                marca.erase(0, 5);
            }
            EXPECT_NE(primeira.find(marca), std::string::npos) << v.nome << " " << versao << ": " << marca;
        }
        TNFe lida = Leitura(primeira);
        // The failure message carries the case and the layout, and being an EXPECT it lets the
        // remaining cases run, so one run shows every case that fails.
        EXPECT_EQ(Escrita(lida), primeira) << v.nome << " " << versao;
    }
}

// Read with an offset, a time keeps its instant: a note written at -04:00 is
// written again at -04:00 where the writer names the state's own zone
// (Amazonas), and one hour later at -03:00 where it names -03:00; never the
// same wall time with another offset.
TEST_F(NFeRoundTripDiferencas, TimesReadWithAnOffsetKeepTheirInstant)
{
    TNFe nota = NotaBase(4.00, 55);
    nota.Ide.cUF = 13;
    nota.Ide.dEmi = EncodeDateTime({2025, 3, 4, 10, 20, 30});
    // Half an hour before midnight on purpose: moved one hour on, it becomes 00:30 of the next
    // day, which shows that the date is shifted along with the time.
    nota.Ide.dSaiEnt = EncodeDateTime({2025, 3, 4, 23, 30, 0});
    nota.Ide.tpEmis = teSVCAN;
    nota.Ide.dhCont = EncodeDateTime({2025, 3, 4, 9, 0, 0});
    nota.Ide.xJust = "Servico da autorizadora fora do ar desde as nove";
    // Gives the note a protocol, whose dhRecbto is the last of the four times followed through the
    // test.
    nota.procNFe.nProt = "113250000000001";
    nota.procNFe.cStat = 100;
    nota.procNFe.dhRecbto = EncodeDateTime({2025, 3, 4, 10, 21, 0});
    // The setting is global, so it applies to the writer and the reader alike until the next
    // change. That is why each change below stands right before the read it is meant for.
    TimeZoneConfGlobal().SetTimeZone("-04:00");
    const std::string emManaus = Escrita(nota);
    for (const char* t :
         {"<dhEmi>2025-03-04T10:20:30-04:00</dhEmi>", "<dhSaiEnt>2025-03-04T23:30:00-04:00</dhSaiEnt>",
          "<dhCont>2025-03-04T09:00:00-04:00</dhCont>", "<dhRecbto>2025-03-04T10:21:00-04:00</dhRecbto>"})
        ASSERT_NE(emManaus.find(t), std::string::npos) << t;

    // The offset now follows from the state and no longer from the value set above. For state 13
    // that is again -04:00, so the text has to come back unchanged.
    TimeZoneConfGlobal().SetModoDeteccao(TTimeZoneModoDeteccao::tzLeg);
    TNFe lida = Leitura(emManaus);
    EXPECT_EQ(Escrita(lida), emManaus);

    TimeZoneConfGlobal().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    TimeZoneConfGlobal().SetTimeZone("-03:00");
    // Read again from the original text after the zone has changed, so that reading and writing
    // both take place under -03:00. For example, 10:20:30 at -04:00 is 14:20:30 UTC, which is
    // 11:20:30 at -03:00.
    lida = Leitura(emManaus);
    const std::string emBrasilia = Escrita(lida);
    for (const char* t :
         {"<dhEmi>2025-03-04T11:20:30-03:00</dhEmi>", "<dhSaiEnt>2025-03-05T00:30:00-03:00</dhSaiEnt>",
          "<dhCont>2025-03-04T10:00:00-03:00</dhCont>", "<dhRecbto>2025-03-04T11:21:00-03:00</dhRecbto>"})
        EXPECT_NE(emBrasilia.find(t), std::string::npos) << t;
    // Read again where -03:00 is named, the same text comes back.
    lida = Leitura(emBrasilia);
    EXPECT_EQ(Escrita(lida), emBrasilia);
}

// The suffixes are spelled out because gtest accepts only letters, digits and underscores in a
// test name, which rules out "3.10".
INSTANTIATE_TEST_SUITE_P(Layouts, NFeRoundTrip, ::testing::Values(4.00, 3.10),
                         [](const auto& info) { return info.param < 4.0 ? "v310" : "v400"; });

// The reader's documented differences: notes whose second write differs from
// the first, and how. Each row says what only the first write holds and what
// only the second one does.
TEST_F(NFeRoundTripDiferencas, ListedInOnePlace)
{
    // One known difference. soNaPrimeira is a text that the second write loses, and soNaSegunda
    // one that it gains; an empty string means there is nothing to look for on that side.
    struct Diferenca {
        std::string nome;
        double versao;
        int modelo;
        std::function<void(TNFe&)> muda;
        std::string soNaPrimeira, soNaSegunda;
    };
    const std::vector<Diferenca> diferencas = {
        // Items are numbered by their position, whatever nItem they had.
        {"itens numerados pela posicao", 4.00, 55,
         [](TNFe& n) {
             n.Det[0].Prod.nItem = 5;
             // Overwrites the 2 that NovoItem gave the item, so that neither item's number matches
             // its position.
             NovoItem(n, "B").Prod.nItem = 7;
         },
         "nItem=\"5\"", "nItem=\"1\""},
        // Before 4.00 the retained-ST repetition is written as ICMS60 with the
        // ICMSST content; it reads back as CST 60, written without the
        // destination ST values.
        {"cstRep60 antes de 4.00", 3.10, 55, [](TNFe& n) { IcmsCheio(n, cstRep60, csosnVazio); }, "<vBCSTDest>", ""},
        // ICMS80, ICMS81 and the groups without a name of their own are not
        // read: the item's ICMS comes back empty.
        {"ICMS80", 4.00, 55, [](TNFe& n) { IcmsCheio(n, cst80, csosnVazio); }, "<ICMS80>", ""},
        {"ICMS81", 4.00, 55, [](TNFe& n) { IcmsCheio(n, cst81, csosnVazio); }, "<ICMS81>", ""},
        {"ICMS sem grupo proprio", 4.00, 55, [](TNFe& n) { IcmsCheio(n, cst45, csosnVazio); }, "<CST>45</CST>", ""},
        {"ICMSSN sem CSOSN", 4.00, 65,
         [](TNFe& n) {
             IcmsCheio(n, cst00, csosn101);
             // Cleared after IcmsCheio and not passed to it as empty, because then the issuer
             // would become normal regime. This way it stays Simples Nacional with no CSOSN.
             n.Det[0].Imposto.ICMS.CSOSN = csosnVazio;
         },
         "<orig>1</orig>", "<orig>0</orig>"},
        // motRedAdRem is read only with a reduction to go with it.
        {"motRedAdRem sem pRedAdRem", 4.00, 55,
         [](TNFe& n) {
             IcmsCheio(n, cst15, csosnVazio);
             // Has to come after IcmsCheio, which gives this field a value along with the other
             // amounts.
             n.Det[0].Imposto.ICMS.pRedAdRem = Currency();
         },
         "<motRedAdRem>9</motRedAdRem>", "<motRedAdRem>1</motRedAdRem>"},
        // An address without country reads as Brazil.
        {"endereco sem pais", 3.10, 55,
         [](TNFe& n) {
             n.Emit.EnderEmit.xPais.clear();
             n.Dest.EnderDest.xPais.clear();
         },
         "", "<xPais>BRASIL</xPais>"},
        // A service told by its ISSQN situation alone: the situation is not
        // written from 3.10, so the item reads back as goods.
        {"servico so pela situacao do ISSQN", 4.00, 55,
         [](TNFe& n) {
             n.Det[0].Imposto.ISSQN.cSitTrib = ISSQNcSitTribNORMAL;
             n.Det[0].Imposto.ISSQN.vBC = Currency::fromInt(10);
         },
         "<ISSQN>", "<ICMSSN>"},
    };
    for (const Diferenca& d : diferencas) {
        TNFe nota = NotaBase(d.versao, d.modelo);
        d.muda(nota);
        const std::string primeira = Escrita(nota);
        TNFe lida = Leitura(primeira);
        const std::string segunda = Escrita(lida);
        // A row has to stay true: if the reader comes to keep the value, this fails, and the case
        // then belongs in the list of Variantes.
        EXPECT_NE(segunda, primeira) << d.nome;
        // The guard is needed because find with an empty string returns 0 and never npos, so the
        // second check would fail for a row that has nothing to look for. The same holds for
        // soNaSegunda below.
        if (!d.soNaPrimeira.empty()) {
            EXPECT_NE(primeira.find(d.soNaPrimeira), std::string::npos) << d.nome;
            EXPECT_EQ(segunda.find(d.soNaPrimeira), std::string::npos) << d.nome;
        }
        if (!d.soNaSegunda.empty()) {
            EXPECT_EQ(primeira.find(d.soNaSegunda), std::string::npos) << d.nome;
            EXPECT_NE(segunda.find(d.soNaSegunda), std::string::npos) << d.nome;
        }
        // The second write is where it settles.
        TNFe outra = Leitura(segunda);
        // Reading and writing once more must change nothing, so a difference happens a single time
        // and does not build up with each pass.
        EXPECT_EQ(Escrita(outra), segunda) << d.nome;
    }
}
