// The imposto container and the ICMS groups: the group each CST and CSOSN
// writes, and the rows of the groups by values, version and options.
#include "tests/fiscal/nfe/NFeWriterTestSupport.h"

#include <map>

using namespace qvfiscal;
using namespace qvtest;

namespace {

// A note whose one item has the given ICMS, written by a regime-normal
// issuer unless said otherwise.
TNFe NotaIcms(const TICMS& icms, double versao = 4.00, TCRT crt = crtRegimeNormal)
{
    TNFe nfe = NotaBase(versao, 55);
    nfe.Emit.CRT = crt;
    // Replaces the ICMS of the first item, so the base note must have one.
    nfe.Det[0].Imposto.ICMS = icms;
    return nfe;
}

// Sets the origin and the CST and leaves the rest at the TICMS defaults. The expected texts below
// rely on those defaults: amounts are written as zero or left out, and modBC comes out as 0.
TICMS Cst(TCSTIcms cst)
{
    TICMS i;
    i.orig = oeNacional;
    i.CST = cst;
    return i;
}

// The counterpart for Simples Nacional, with CST left at its default. The note has to be given a
// Simples Nacional or MEI issuer for the CSOSN to be used.
TICMS Csosn(TCSOSNIcms csosn)
{
    TICMS i;
    i.orig = oeNacional;
    i.CSOSN = csosn;
    return i;
}

} // namespace

// Walks through the whole enumeration rather than the map, so a CST added later is tested too and
// cannot slip by unnoticed.
TEST_F(NFeWriterTest, EveryCstWritesTheGroupItNames)
{
    // Several codes share a group, such as 40, 41 and 50 in ICMS40. The Part and Rep members print
    // the same code as a plain one but go to another group: cst10 and cstPart10 both write 10,
    // under ICMS10 and ICMSPart.
    const std::map<TCSTIcms, std::string> grupos = {
        {cst00, "ICMS00"},    {cst10, "ICMS10"},    {cst20, "ICMS20"}, {cst30, "ICMS30"},       {cst40, "ICMS40"},
        {cst41, "ICMS40"},    {cst50, "ICMS40"},    {cst51, "ICMS51"}, {cst60, "ICMS60"},       {cst70, "ICMS70"},
        {cst80, "ICMS80"},    {cst81, "ICMS81"},    {cst90, "ICMS90"}, {cstPart10, "ICMSPart"}, {cstPart90, "ICMSPart"},
        {cstRep41, "ICMSST"}, {cstRep60, "ICMSST"}, {cst02, "ICMS02"}, {cst15, "ICMS15"},       {cst53, "ICMS53"},
        {cst61, "ICMS61"},
    };
    // The cast needs members numbered from zero without gaps.
    for (std::size_t m = 0; m < QtdMembros<TCSTIcms>(); ++m) {
        const auto cst = static_cast<TCSTIcms>(m);
        const auto it = grupos.find(cst);
        // A member that is not in the map is expected under an element named just ICMS, without a
        // number, inside the outer ICMS.
        const std::string grupo = it == grupos.end() ? "ICMS" : it->second;
        TNFe nfe = NotaIcms(Cst(cst));
        Escreve(nfe);
        const std::string icms = Grupo(*writer, "infNFe/det/imposto/ICMS");
        // Position zero fixes the start of the group: its name, the origin and the CST. What
        // follows is left to the tests with values.
        EXPECT_EQ(0u, icms.find("<ICMS><" + grupo + "><orig>0</orig><CST>" + CSTIcmsParaTexto(cst) + "</CST>"))
            << NomeMembro(cst) << ": " << icms;
    }
    // Before 4.00 the repassed ST of CST 60 is written under ICMS60.
    TNFe nfe = NotaIcms(Cst(cstRep60), 3.10);
    Escreve(nfe);
    // The map above has this same member under ICMSST at 4.00. Under ICMS60 it still writes the
    // Dest pair, which the plain CST 60 does not have.
    EXPECT_EQ("<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet><vICMSSTRet>0.00</vICMSSTRet>"
              "<vBCSTDest>0.00</vBCSTDest><vICMSSTDest>0.00</vICMSSTDest></ICMS60></ICMS>",
              Grupo(*writer, "infNFe/det/imposto/ICMS"));
}

TEST_F(NFeWriterTest, EveryCsosnWritesTheSimplesNacionalGroupItNames)
{
    // The codes 103, 300 and 400 are written in the group of 102, and 203 in that of 202, each
    // with its own CSOSN inside.
    const std::map<TCSOSNIcms, std::string> grupos = {
        {csosnVazio, "ICMSSN"},  {csosn101, "ICMSSN101"}, {csosn102, "ICMSSN102"}, {csosn103, "ICMSSN102"},
        {csosn201, "ICMSSN201"}, {csosn202, "ICMSSN202"}, {csosn203, "ICMSSN202"}, {csosn300, "ICMSSN102"},
        {csosn400, "ICMSSN102"}, {csosn500, "ICMSSN500"}, {csosn900, "ICMSSN900"},
    };
    // Both regimes must choose the group by CSOSN, so the whole map is run for each.
    for (TCRT crt : {crtSimplesNacional, crtMEI}) {
        for (const auto& [csosn, grupo] : grupos) {
            TICMS icms = Csosn(csosn);
            icms.CST = cst00; // not looked at for a Simples Nacional issuer
            TNFe nfe = NotaIcms(icms, 4.00, crt);
            Escreve(nfe);
            const std::string texto = Grupo(*writer, "infNFe/det/imposto/ICMS");
            EXPECT_EQ(0u,
                      texto.find("<ICMS><" + grupo + "><orig>0</orig><CSOSN>" + CSOSNIcmsParaTexto(csosn) + "</CSOSN>"))
                << NomeMembro(csosn) << ": " << texto;
        }
    }
    // The single-phase fuel CSTs keep their group whatever the regime.
    TNFe nfe = NotaIcms(Cst(cst61), 4.00, crtSimplesNacional);
    // The issuer is Simples Nacional, yet CST 61 decides and no ICMSSN group appears.
    Escreve(nfe);
    EXPECT_EQ(0u, Grupo(*writer, "infNFe/det/imposto/ICMS").find("<ICMS><ICMS61>"));
}

// Compares the complete group for each row. A field that is set but absent from the expected text
// shows what the writer drops for that CST or version.
TEST_F(NFeWriterTest, RegimeNormalGroupsWithValues)
{
    struct Caso {
        const char* nome;
        double versao;
        // A function lets each row start from Cst and set only the fields it is about.
        std::function<TICMS()> icms;
        std::string esperado; // inside <ICMS>
    };
    const Caso casos[] = {
        {"00 with FCP", 4.00,
         [] {
             TICMS i = Cst(cst00);
             i.modBC = dbiValorOperacao;
             i.vBC = V(100);
             i.pICMS = V(18);
             i.vICMS = V(18);
             i.pFCP = V(2);
             i.vFCP = V(2);
             return i;
         },
         "<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>18.0000</pICMS>"
         "<vICMS>18.00</vICMS><pFCP>2.0000</pFCP><vFCP>2.00</vFCP></ICMS00>"},
        {"00 at 2.00 has rates with two places", 2.00,
         [] {
             TICMS i = Cst(cst00);
             i.modBC = dbiValorOperacao;
             i.vBC = V(100);
             i.pICMS = V(18);
             i.vICMS = V(18);
             // Set here and absent below: at 2.00 the poverty fund is not written. The rate 18 is
             // 18.00 instead of the 18.0000 of the later layout.
             i.pFCP = V(2);
             return i;
         },
         "<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>18.00</pICMS>"
         "<vICMS>18.00</vICMS></ICMS00>"},
        {"10 with ST and FCPST", 4.00,
         [] {
             TICMS i = Cst(cst10);
             i.modBC = dbiValorOperacao;
             i.vBC = V(100);
             i.pRedBC = V(10);
             i.pICMS = V(18);
             i.vICMS = V(18);
             i.modBCST = dbisMargemValorAgregado;
             // The figures follow from each other: 100 plus 40% gives the ST base of 140, 18% of
             // it is 25.20, and less the own 18.00 that leaves 7.20. The fund is 2% of 140, or
             // 2.80.
             i.pMVAST = V(40);
             i.vBCST = V(140);
             i.pICMSST = V(18);
             i.vICMSST = V(7.2);
             i.vBCFCPST = V(140);
             i.pFCPST = V(2);
             i.vFCPST = V(2.8);
             return i;
         },
         "<ICMS10><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>18.0000</pICMS>"
         "<vICMS>18.00</vICMS><modBCST>4</modBCST><pMVAST>40.0000</pMVAST><vBCST>140.00</vBCST>"
         "<pICMSST>18.0000</pICMSST><vICMSST>7.20</vICMSST><vBCFCPST>140.00</vBCFCPST><pFCPST>2.0000</pFCPST>"
         "<vFCPST>2.80</vFCPST></ICMS10>"},
        {"Part 10 writes pRedBC with two places and the share", 4.00,
         [] {
             TICMS i = Cst(cstPart10);
             // Comes out as 10.00, where ICMS20 writes the same field with four places, 33.3300.
             // The own and ST fields left at zero are written here, unlike in the Part 90 row.
             i.pRedBC = V(10);
             i.pBCOp = V(100);
             i.UFST = "RJ";
             return i;
         },
         "<ICMSPart><orig>0</orig><CST>10</CST><modBC>0</modBC><vBC>0.00</vBC><pRedBC>10.00</pRedBC>"
         "<pICMS>0.0000</pICMS><vICMS>0.00</vICMS><modBCST>0</modBCST><vBCST>0.00</vBCST><pICMSST>0.0000</pICMSST>"
         "<vICMSST>0.00</vICMSST><pBCOp>100.0000</pBCOp><UFST>RJ</UFST></ICMSPart>"},
        {"20 with exemption", 4.00,
         [] {
             TICMS i = Cst(cst20);
             i.modBC = dbiValorOperacao;
             // A reduction of 33.33% leaves 66.67 of 100 as base; 18% of that is 12.00, and the
             // 6.00 missing from the full 18.00 is the exempted amount.
             i.pRedBC = V(33.33);
             i.vBC = V(66.67);
             i.pICMS = V(18);
             i.vICMS = V(12);
             i.vICMSDeson = V(6);
             i.motDesICMS = mdiOutros;
             i.indDeduzDeson = tieSim;
             return i;
         },
         "<ICMS20><orig>0</orig><CST>20</CST><modBC>3</modBC><pRedBC>33.3300</pRedBC><vBC>66.67</vBC>"
         "<pICMS>18.0000</pICMS><vICMS>12.00</vICMS><vICMSDeson>6.00</vICMSDeson><motDesICMS>9</motDesICMS>"
         "<indDeduzDeson>1</indDeduzDeson></ICMS20>"},
        {"40 at 3.10 without exemption", 3.10, [] { return Cst(cst40); },
         "<ICMS40><orig>0</orig><CST>40</CST></ICMS40>"},
        {"41 at 4.00 with exemption under the N13 ids", 4.00,
         [] {
             // The code 41 is kept in CST while the element is ICMS40, which 40, 41 and 50 share.
             TICMS i = Cst(cst41);
             i.vICMSDeson = V(5);
             i.motDesICMS = mdiSuframa;
             return i;
         },
         "<ICMS40><orig>0</orig><CST>41</CST><vICMSDeson>5.00</vICMSDeson><motDesICMS>7</motDesICMS></ICMS40>"},
        {"40 at 2.00 with value", 2.00,
         [] {
             TICMS i = Cst(cst40);
             // At 2.00 the amount goes out as vICMS beside the reason; the 4.00 row above uses
             // vICMSDeson for it.
             i.vICMS = V(5);
             i.motDesICMS = mdiTaxi;
             return i;
         },
         "<ICMS40><orig>0</orig><CST>40</CST><vICMS>5.00</vICMS><motDesICMS>1</motDesICMS></ICMS40>"},
        {"40 at 2.00 without value", 2.00, [] { return Cst(cst40); }, "<ICMS40><orig>0</orig><CST>40</CST></ICMS40>"},
        {"51 outside the states that require it", 4.00, [] { return Cst(cst51); },
         "<ICMS51><orig>0</orig><CST>51</CST><modBC>0</modBC></ICMS51>"},
        {"51 without modBC", 4.00,
         [] {
             TICMS i = Cst(cst51);
             // Drops the element. With the default, as in the row before, modBC is written as 0.
             i.modBC = dbiNenhum;
             return i;
         },
         "<ICMS51><orig>0</orig><CST>51</CST></ICMS51>"},
        {"60 with retained values", 4.00,
         [] {
             TICMS i = Cst(cst60);
             // 18% of 50 is 9 and 2% of 50 is 1. vICMSSubstituto stays at zero and is left out
             // here, though the forced run in a later test writes it.
             i.vBCSTRet = V(50);
             i.pST = V(18);
             i.vICMSSTRet = V(9);
             i.vBCFCPSTRet = V(50);
             i.pFCPSTRet = V(2);
             i.vFCPSTRet = V(1);
             return i;
         },
         "<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>50.00</vBCSTRet><pST>18.0000</pST><vICMSSTRet>9.00</vICMSSTRet>"
         "<vBCFCPSTRet>50.00</vBCFCPSTRet><pFCPSTRet>2.0000</pFCPSTRet><vFCPSTRet>1.00</vFCPSTRet></ICMS60>"},
        {"60 before 2.00", 1.10,
         [] {
             TICMS i = Cst(cst60);
             // This version names the retained pair vBCST and vICMSST. Filling one of them is
             // enough, and the other follows as 0.00.
             i.vBCST = V(50);
             return i;
         },
         "<ICMS60><orig>0</orig><CST>60</CST><vBCST>50.00</vBCST><vICMSST>0.00</vICMSST></ICMS60>"},
        {"70 with FCP", 4.00,
         [] {
             TICMS i = Cst(cst70);
             // One value brings the whole FCP run, with rate and amount as zeros. The FCP run of
             // the ST part stays out, since nothing in it is set.
             i.vBCFCP = V(10);
             i.modBCST = dbisPauta;
             return i;
         },
         "<ICMS70><orig>0</orig><CST>70</CST><modBC>0</modBC><pRedBC>0.0000</pRedBC><vBC>0.00</vBC>"
         "<pICMS>0.0000</pICMS><vICMS>0.00</vICMS><vBCFCP>10.00</vBCFCP><pFCP>0.0000</pFCP><vFCP>0.00</vFCP>"
         "<modBCST>5</modBCST><vBCST>0.00</vBCST><pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST></ICMS70>"},
        {"90 with zeros", 4.00, [] { return Cst(cst90); }, "<ICMS90><orig>0</orig><CST>90</CST></ICMS90>"},
        {"90 with own and ST values", 4.00,
         [] {
             TICMS i = Cst(cst90);
             // With all amounts at zero the group holds just origin and CST, as the row above
             // shows. A value in the own part or in the ST part brings that part in, with its
             // remaining fields as zeros.
             i.vBC = V(100);
             i.pICMS = V(12);
             i.vICMS = V(12);
             i.vBCST = V(150);
             // Written with two places in ICMS90, 50.00, against four in ICMS10.
             i.pMVAST = V(50);
             // Unlike in ICMS70, the amount stands alone here: no zero base or rate is added
             // before it.
             i.vFCP = V(1);
             return i;
         },
         "<ICMS90><orig>0</orig><CST>90</CST><modBC>0</modBC><vBC>100.00</vBC><pICMS>12.0000</pICMS>"
         "<vICMS>12.00</vICMS><vFCP>1.00</vFCP><modBCST>0</modBCST><pMVAST>50.00</pMVAST><vBCST>150.00</vBCST>"
         "<pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST></ICMS90>"},
        {"Part 90 with zeros", 4.00, [] { return Cst(cstPart90); },
         "<ICMSPart><orig>0</orig><CST>90</CST><pBCOp>0.0000</pBCOp><UFST></UFST></ICMSPart>"},
        {"ST of CST 41 with poverty fund", 4.00,
         [] {
             TICMS i = Cst(cstRep41);
             i.vBCSTRet = V(10);
             i.vICMSSTRet = V(1);
             // In ICMSST too the fund amount is written without its base and rate.
             i.vFCPSTRet = V(0.2);
             i.vBCSTDest = V(10);
             i.vICMSSTDest = V(1.2);
             return i;
         },
         "<ICMSST><orig>0</orig><CST>41</CST><vBCSTRet>10.00</vBCSTRet><vICMSSTRet>1.00</vICMSSTRet>"
         "<vFCPSTRet>0.20</vFCPSTRet><vBCSTDest>10.00</vBCSTDest><vICMSSTDest>1.20</vICMSSTDest></ICMSST>"},
    };
    for (const Caso& c : casos) {
        TNFe nfe = NotaIcms(c.icms(), c.versao);
        Escreve(nfe);
        EXPECT_EQ("<ICMS>" + c.esperado + "</ICMS>", Grupo(*writer, "infNFe/det/imposto/ICMS")) << c.nome;
    }
}

TEST_F(NFeWriterTest, DeferralGroupRowsAreRequiredInTheStatesThatAskForThem)
{
    TNFe nfe = NotaIcms(Cst(cst51));
    // The base note is from state 35, where the same CST writes modBC and nothing more. With 33
    // the whole run becomes required and is written with zeros.
    nfe.Ide.cUF = 33;
    Escreve(nfe);
    EXPECT_EQ("<ICMS><ICMS51><orig>0</orig><CST>51</CST><modBC>0</modBC><pRedBC>0.0000</pRedBC><vBC>0.00</vBC>"
              "<pICMS>0.0000</pICMS><vICMSOp>0.00</vICMSOp><pDif>0.0000</pDif><vICMSDif>0.00</vICMSDif>"
              "<vICMS>0.00</vICMS></ICMS51></ICMS>",
              Grupo(*writer, "infNFe/det/imposto/ICMS"));
}

// With all amounts at zero CST 60 writes just origin and CST, so what appears after them comes
// from the options. The option for 938 rules the retained run and the one for 906 the effective
// run.
TEST_F(NFeWriterTest, RejectionOptionsForceTheRetainedAndEffectiveRuns)
{
    struct Caso {
        const char* nome;
        TForcarGeracaoTag r938, r906;
        TQvTipoAmbiente ambiente;
        TConsumidorFinal final;
        std::string esperado;
    };
    const std::string retido = "<vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST><vICMSSubstituto>0.00</vICMSSubstituto>"
                               "<vICMSSTRet>0.00</vICMSSTRet>";
    const std::string efetivo = "<pRedBCEfet>0.0000</pRedBCEfet><vBCEfet>0.00</vBCEfet><pICMSEfet>0.0000</pICMSEfet>"
                                "<vICMSEfet>0.00</vICMSEfet>";
    // The options that name one environment are compared with tpAmb of the note. The last row
    // shows that even fgtSempre writes no effective run when the buyer is not a final consumer.
    const Caso casos[] = {
        {"never", fgtNunca, fgtNunca, taProducao, cfConsumidorFinal, ""},
        {"938 always", fgtSempre, fgtNunca, taProducao, cfConsumidorFinal, retido},
        {"938 in production only, homologation", fgtSomenteProducao, fgtNunca, taHomologacao, cfConsumidorFinal, ""},
        {"906 in homologation", fgtNunca, fgtSomenteHomologacao, taHomologacao, cfConsumidorFinal, efetivo},
        {"906 not for a final consumer", fgtNunca, fgtSempre, taProducao, cfNao, ""},
    };
    for (const Caso& c : casos) {
        TNFe nfe = NotaIcms(Cst(cst60));
        nfe.Ide.tpAmb = c.ambiente;
        nfe.Ide.indFinal = c.final;
        // The options have to be in place before GerarXml, so the writer is built here instead of
        // through Escreve.
        writer = std::make_unique<TNFeXmlWriter>(nfe);
        writer->Opcoes().ForcarGerarTagRejeicao938 = c.r938;
        writer->Opcoes().ForcarGerarTagRejeicao906 = c.r906;
        writer->GerarXml();
        EXPECT_EQ("<ICMS><ICMS60><orig>0</orig><CST>60</CST>" + c.esperado + "</ICMS60></ICMS>",
                  Grupo(*writer, "infNFe/det/imposto/ICMS"))
            << c.nome;
    }
}

TEST_F(NFeWriterTest, SinglePhaseFuelGroups)
{
    struct Caso {
        const char* nome;
        std::function<TICMS()> icms;
        std::string esperado;
        // Empty means that the row must produce no alert at all.
        std::string alerta;
    };
    const Caso casos[] = {
        {"15 with a quantity writes the reduction",
         [] {
             TICMS i = Cst(cst15);
             i.qBCMono = V(10);
             // The reduction pair is written although pRedAdRem is zero: 0.00 followed by reason
             // 9.
             i.motRedAdRem = motOutros;
             return i;
         },
         "<ICMS15><orig>0</orig><CST>15</CST><qBCMono>10.0000</qBCMono><adRemICMS>0.0000</adRemICMS>"
         "<vICMSMono>0.00</vICMSMono><qBCMonoReten>0.0000</qBCMonoReten><adRemICMSReten>0.0000</adRemICMSReten>"
         "<vICMSMonoReten>0.00</vICMSMonoReten><pRedAdRem>0.00</pRedAdRem><motRedAdRem>9</motRedAdRem></ICMS15>",
         ""},
        {"53 full deferral",
         [] {
             TICMS i = Cst(cst53);
             // Exactly 100 is written with two places, 100.00, and raises no alert.
             i.pDif = V(100);
             return i;
         },
         "<ICMS53><orig>0</orig><CST>53</CST><qBCMono>0.0000</qBCMono><pDif>100.00</pDif></ICMS53>", ""},
        {"53 partial deferral",
         [] {
             TICMS i = Cst(cst53);
             // Below 100 there are four places; 8.5000 has six characters, as many as 100.00, and
             // passes.
             i.pDif = V(8.5);
             return i;
         },
         "<ICMS53><orig>0</orig><CST>53</CST><qBCMono>0.0000</qBCMono><pDif>8.5000</pDif></ICMS53>", ""},
        {"53 deferral beyond the size",
         [] {
             TICMS i = Cst(cst53);
             // 12.5000 has seven characters. The value is still written in full, and the alert
             // quotes it as 12.5, without the padding.
             i.pDif = V(12.5);
             return i;
         },
         "<ICMS53><orig>0</orig><CST>53</CST><qBCMono>0.0000</qBCMono><pDif>12.5000</pDif></ICMS53>",
         LinhaAlerta("N15", "pDif", "Percentual do diferimento", "Tamanho maior que o máximo permitido [12.5]")},
    };
    for (const Caso& c : casos) {
        TNFe nfe = NotaIcms(c.icms());
        Escreve(nfe);
        EXPECT_EQ("<ICMS>" + c.esperado + "</ICMS>", Grupo(*writer, "infNFe/det/imposto/ICMS")) << c.nome;
        // The complete alert list is compared, so an alert beside the expected one also fails the
        // row.
        EXPECT_EQ(c.alerta.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.alerta},
                  writer->ListaDeAlertas())
            << c.nome;
    }
}

TEST_F(NFeWriterTest, SimplesNacionalGroupsWithValues)
{
    struct Caso {
        const char* nome;
        double versao;
        std::function<TICMS()> icms;
        std::string esperado;
    };
    const Caso casos[] = {
        {"102 without origin", 4.00,
         [] {
             TICMS i = Csosn(csosn102);
             // Here a missing origin is simply left out; the end of this test shows ICMSSN101,
             // where it is required.
             i.orig = oeVazio;
             return i;
         },
         "<ICMSSN102><CSOSN>102</CSOSN></ICMSSN102>"},
        {"101 with credit", 4.00,
         [] {
             TICMS i = Csosn(csosn101);
             i.pCredSN = V(1.25);
             i.vCredICMSSN = V(0.65);
             return i;
         },
         "<ICMSSN101><orig>0</orig><CSOSN>101</CSOSN><pCredSN>1.2500</pCredSN><vCredICMSSN>0.65</vCredICMSSN></"
         "ICMSSN101>"},
        {"201 without poverty fund", 4.00,
         [] {
             TICMS i = Csosn(csosn201);
             // One ST value is enough for the base, rate and amount. The FCP run is left out while
             // it is zero, but the credit pair is written even as zeros.
             i.vBCST = V(10);
             return i;
         },
         "<ICMSSN201><orig>0</orig><CSOSN>201</CSOSN><modBCST>0</modBCST><vBCST>10.00</vBCST><pICMSST>0.0000</pICMSST>"
         "<vICMSST>0.00</vICMSST><pCredSN>0.0000</pCredSN><vCredICMSSN>0.00</vCredICMSSN></ICMSSN201>"},
        {"500 at 3.10", 3.10,
         [] {
             TICMS i = Csosn(csosn500);
             i.vBCSTRet = V(10);
             i.pST = V(18);
             i.vICMSSTRet = V(1.8);
             return i;
         },
         "<ICMSSN500><orig>0</orig><CSOSN>500</CSOSN><vBCSTRet>10.00</vBCSTRet><vICMSSTRet>1.80</vICMSSTRet></"
         "ICMSSN500>"},
        {"500 at 4.00", 4.00,
         [] {
             TICMS i = Csosn(csosn500);
             i.vBCSTRet = V(10);
             i.pST = V(18);
             i.vICMSSubstituto = V(1);
             i.vICMSSTRet = V(1.8);
             // In this group the fund amount brings its base and rate along as zeros, in contrast
             // to ICMSST.
             i.vFCPSTRet = V(0.2);
             // A single effective value brings the four effective fields in.
             i.vBCEfet = V(10);
             return i;
         },
         "<ICMSSN500><orig>0</orig><CSOSN>500</CSOSN><vBCSTRet>10.00</vBCSTRet><pST>18.0000</pST>"
         "<vICMSSubstituto>1.00</vICMSSubstituto><vICMSSTRet>1.80</vICMSSTRet><vBCFCPSTRet>0.00</"
         "vBCFCPSTRet><pFCPSTRet>0.0000</pFCPSTRet>"
         "<vFCPSTRet>0.20</vFCPSTRet><pRedBCEfet>0.0000</pRedBCEfet><vBCEfet>10.00</vBCEfet><pICMSEfet>0.0000</"
         "pICMSEfet>"
         "<vICMSEfet>0.00</vICMSEfet></ICMSSN500>"},
        {"900 with zeros", 4.00, [] { return Csosn(csosn900); },
         "<ICMSSN900><orig>0</orig><CSOSN>900</CSOSN></ICMSSN900>"},
        {"900 with values", 4.00,
         [] {
             TICMS i = Csosn(csosn900);
             // The own part and the credit pair appear. The ST part has no values and stays out,
             // so the parts of ICMSSN900 are decided separately.
             i.vBC = V(100);
             i.pICMS = V(7);
             i.vICMS = V(7);
             i.pCredSN = V(1);
             i.vCredICMSSN = V(1);
             return i;
         },
         "<ICMSSN900><orig>0</orig><CSOSN>900</CSOSN><modBC>0</modBC><vBC>100.00</vBC><pICMS>7.0000</pICMS>"
         "<vICMS>7.00</vICMS><pCredSN>1.0000</pCredSN><vCredICMSSN>1.00</vCredICMSSN></ICMSSN900>"},
    };
    for (const Caso& c : casos) {
        TNFe nfe = NotaIcms(c.icms(), c.versao, crtSimplesNacional);
        Escreve(nfe);
        EXPECT_EQ("<ICMS>" + c.esperado + "</ICMS>", Grupo(*writer, "infNFe/det/imposto/ICMS")) << c.nome;
    }

    // An origin the group requires is written empty and reported.
    TICMS i = Csosn(csosn101);
    i.orig = oeVazio;
    TNFe nfe = NotaIcms(i, 4.00, crtSimplesNacional);
    Escreve(nfe);
    EXPECT_TRUE(Contem(Grupo(*writer, "infNFe/det/imposto/ICMS"), "<orig></orig>"));
    EXPECT_EQ(1u,
              AlertasCom(*writer, LinhaAlerta("N11", "orig", "Origem da mercadoria", "Nenhum valor informado")).size());
}

TEST_F(NFeWriterTest, PovertyFundOfCst70IsReportedUnderItsOwnIds)
{
    TICMS i = Cst(cst70);
    // One digit more than the field takes. The note is otherwise sound, so the full list below
    // must hold this alert alone, under the id of the field within ICMS70.
    i.vBCFCP = Currency::fromInt(100000000000000); // 15 integer digits
    TNFe nfe = NotaIcms(i);
    Escreve(nfe);
    EXPECT_EQ(std::vector<std::string>({LinhaAlerta("N23a", "vBCFCP", "Valor da Base de Cálculo do FCP",
                                                    "Tamanho maior que o máximo permitido [100000000000000]")}),
              writer->ListaDeAlertas());
}

// Checks which taxes stand under imposto, not their contents. The rows vary what decides it: goods
// or service, the layout version and the kind of credit note.
TEST_F(NFeWriterTest, ImpostoHoldsTheTaxesByKindOfItemAndNote)
{
    struct Caso {
        const char* nome;
        double versao;
        std::function<void(TNFe&)> ajuste;
        // Must follow the order of the tag list in the loop below.
        std::vector<std::string> filhos;
    };
    const Caso casos[] = {
        {"goods", 4.00, [](TNFe&) {}, {"ICMS", "PIS", "COFINS"}},
        {"goods with approximate taxes",
         4.00,
         [](TNFe& n) { n.Det[0].Imposto.vTotTrib = V(12.34); },
         {"vTotTrib", "ICMS", "PIS", "COFINS"}},
        {"service at 2.00",
         2.00,
         [](TNFe& n) {
             // A filled cSitTrib makes the item a service, so ISSQN takes the place of ICMS.
             n.Det[0].Imposto.ISSQN.cSitTrib = ISSQNcSitTribNORMAL;
             n.Det[0].Imposto.ISSQN.cMunFG = 3550308;
             // Absent from the expected list: at 2.00 a service item has no IPI, while the next
             // row keeps it at 3.10.
             n.Det[0].Imposto.IPI.CST = ipi53;
         },
         {"ISSQN", "PIS", "COFINS"}},
        {"service at 3.10",
         3.10,
         [](TNFe& n) {
             n.Det[0].Imposto.ISSQN.cSitTrib = ISSQNcSitTribNORMAL;
             n.Det[0].Imposto.ISSQN.cMunFG = 3550308;
             n.Det[0].Imposto.IPI.CST = ipi53;
         },
         {"IPI", "ISSQN", "PIS", "COFINS"}},
        {"service list only at 3.00 is goods",
         3.00,
         [](TNFe& n) { n.Det[0].Imposto.ISSQN.cListServ = "14.01"; },
         {"ICMS", "PIS", "COFINS"}},
        {"service list only at 3.10 is a service",
         3.10,
         [](TNFe& n) { n.Det[0].Imposto.ISSQN.cListServ = "14.01"; },
         {"ISSQN", "PIS", "COFINS"}},
        {"credit note of interest",
         4.00,
         [](TNFe& n) {
             n.Ide.finNFe = fnCredito;
             // For this kind of credit note ICMS, PIS and COFINS disappear, and the total of
             // approximate taxes and IBSCBS remain.
             n.Ide.tpNFCredito = tcMultaJuros;
             n.Det[0].Imposto.vTotTrib = V(1);
             n.Det[0].Imposto.IBSCBS.CST = cst000;
             n.Det[0].Imposto.IBSCBS.cClassTrib = "000001";
         },
         {"vTotTrib", "IBSCBS"}},
        {"credit note of a return",
         4.00,
         [](TNFe& n) {
             // The same purpose with another type keeps the usual taxes, so finNFe alone does not
             // decide.
             n.Ide.finNFe = fnCredito;
             n.Ide.tpNFCredito = tcRetorno;
         },
         {"ICMS", "PIS", "COFINS"}},
        {"interstate share",
         4.00,
         [](TNFe& n) { n.Det[0].Imposto.ICMSUFDest.pICMSInterPart = V(100); },
         {"ICMS", "PIS", "COFINS", "ICMSUFDest"}},
    };
    for (const Caso& c : casos) {
        TNFe nfe = NotaBase(c.versao, 55);
        c.ajuste(nfe);
        Escreve(nfe);
        std::vector<std::string> filhos;
        const std::string imposto = Grupo(*writer, "infNFe/det/imposto");
        // Names are collected in the order of this list, so the test proves presence and not
        // sequence. The closing bracket matters: <ICMS> does not match <ICMS00> or <ICMSUFDest>,
        // nor does <PIS> match <PISST>.
        for (const char* tag :
             {"vTotTrib", "ICMS", "IPI", "II", "ISSQN", "PIS", "PISST", "COFINS", "COFINSST", "ICMSUFDest", "IBSCBS"})
            if (Contem(imposto, std::string("<") + tag + ">"))
                filhos.push_back(tag);
        EXPECT_EQ(c.filhos, filhos) << c.nome << ": " << imposto;
    }
}
