// The item taxes other than ICMS and the reform groups, the returned-tax
// group, the item observations and the presumed-credit groups.
#include "tests/fiscal/nfe/NFeWriterTestSupport.h"

using namespace qvfiscal;
using namespace qvtest;

namespace {

// Gives a reference into the first item of the note, so what a test assigns through it is what the
// writer later reads. The note must already hold one item, as the notes from NotaBase do here.
TImposto& Imposto(TNFe& nfe) { return nfe.Det[0].Imposto; }

} // namespace

// Each row pairs one CST with a model and a base. In model 65 a zero base drops the group for CST
// 01 and 50 but not for 07 and 49, and a base of 100 brings 01 back. Model 55 writes the group
// with zeros, even for 01 with no base.
TEST_F(NFeWriterTest, PisAndCofinsGroupByCstAndModel)
{
    struct Caso {
        int modelo;
        TCSTPis pis;
        TCSTCofins cofins;
        double vBC;
        // An empty text means the group has to be absent. The COFINS check uses the same
        // emptiness, so a row states one outcome for both taxes.
        std::string pisEsperado;
    };
    const Caso casos[] = {
        {65, pis01, cof01, 0, ""},
        {65, pis07, cof07, 0, "<PIS><PISNT><CST>07</CST></PISNT></PIS>"},
        {65, pis49, cof49, 0,
         "<PIS><PISOutr><CST>49</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISOutr></PIS>"},
        {65, pis50, cof50, 0, ""},
        {65, pis01, cof01, 100,
         "<PIS><PISAliq><CST>01</CST><vBC>100.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISAliq></PIS>"},
        {55, pis99, cof99, 0,
         "<PIS><PISOutr><CST>99</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISOutr></PIS>"},
        {55, pis01, cof01, 0,
         "<PIS><PISAliq><CST>01</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISAliq></PIS>"},
        {55, pis03, cof03, 0,
         "<PIS><PISQtde><CST>03</CST><qBCProd>0.0000</qBCProd><vAliqProd>0.0000</vAliqProd><vPIS>0.00</vPIS></"
         "PISQtde></PIS>"},
    };
    for (const Caso& c : casos) {
        // A new note for each row keeps the CST and the base of one case from leaking into the
        // next.
        TNFe nfe = NotaBase(4.00, c.modelo);
        Imposto(nfe).PIS.CST = c.pis;
        Imposto(nfe).PIS.vBC = V(c.vBC);
        Imposto(nfe).COFINS.CST = c.cofins;
        // COFINS gets the same base as PIS, because the loop expects both groups to be present or
        // absent together.
        Imposto(nfe).COFINS.vBC = V(c.vBC);
        Escreve(nfe);
        EXPECT_EQ(c.pisEsperado, Grupo(*writer, "infNFe/det/imposto/PIS")) << NomeMembro(c.pis) << " " << c.modelo;
        // COFINS follows the same rule with its own tags.
        EXPECT_EQ(c.pisEsperado.empty(), Grupo(*writer, "infNFe/det/imposto/COFINS").empty()) << NomeMembro(c.cofins);
    }
}

TEST_F(NFeWriterTest, OtherOperationsWithRateAndQuantityTogether)
{
    TNFe nfe = NotaBase(4.00, 55);
    TCOFINS& c = Imposto(nfe).COFINS;
    c.CST = cof99;
    c.vBC = V(100);
    c.pCOFINS = V(7.6);
    c.qBCProd = V(10);
    c.vAliqProd = V(0.5);
    c.vCOFINS = V(5);
    Escreve(nfe);
    EXPECT_EQ("<COFINS><COFINSOutr><CST>99</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.5000</vAliqProd>"
              "<vCOFINS>5.00</vCOFINS></COFINSOutr></COFINS>",
              Grupo(*writer, "infNFe/det/imposto/COFINS"));
    // The whole list is compared, so a second alert of any kind would also make the test fail.
    EXPECT_EQ(std::vector<std::string>({LinhaAlerta(
                  "S05", "COFINSOutr", "Grupo PIS outras operações",
                  "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>")}),
              writer->ListaDeAlertas());
}

TEST_F(NFeWriterTest, SubstitutionOfPisAndCofins)
{
    TNFe nfe = NotaBase(4.00, 55);
    TPISST& p = Imposto(nfe).PISST;
    // The tax value alone does not open the group: it needs a base, a rate or a quantity beside
    // it.
    p.vPIS = V(1);
    Escreve(nfe);
    EXPECT_EQ("", Grupo(*writer, "infNFe/det/imposto/PISST"));

    p.vBc = V(100);
    p.pPis = V(1.65);
    // The unit value stays at zero. A quantity of 10 is enough to choose the quantity form, which
    // then writes vAliqProd as 0.0000 and drops the base and the rate.
    p.qBCProd = V(10);
    p.indSomaPISST = ispPISSTCompoe;
    // The writer is not built again. It reads the note it was given, so the changes made through p
    // show up in this second run.
    writer->GerarXml();
    EXPECT_EQ("<PISST><qBCProd>10.0000</qBCProd><vAliqProd>0.0000</vAliqProd><vPIS>1.00</vPIS>"
              "<indSomaPISST>1</indSomaPISST></PISST>",
              Grupo(*writer, "infNFe/det/imposto/PISST"));
    // The search text is only the start of the alert, which goes on to name the quantity tags.
    EXPECT_EQ(1u, AlertasCom(*writer, "ID:R01/PISST(Grupo PIS outras operações) - As TAG <vBC> e <pPIS>").size());

    TCOFINSST& c = Imposto(nfe).COFINSST;
    c.vBC = V(100);
    c.pCOFINS = V(7.6);
    c.vCOFINS = V(7.6);
    // The version is lowered on the same note. The indicator set below is then left out of
    // COFINSST, while the 4.00 run above wrote the matching one for PISST.
    nfe.infNFe.Versao = 3.10;
    c.indSomaCOFINSST = iscCOFINSSTCompoe;
    writer->GerarXml();
    EXPECT_EQ("<COFINSST><vBC>100.00</vBC><pCOFINS>7.6000</pCOFINS><vCOFINS>7.60</vCOFINS></COFINSST>",
              Grupo(*writer, "infNFe/det/imposto/COFINSST"));
}

// Non-taxed CST 53 depends on the writer option. CST 00 needs a framing code or a value to appear,
// while 50 is written with zeros even when nothing else is filled in.
TEST_F(NFeWriterTest, IpiByCstOptionAndValues)
{
    struct Caso {
        const char* nome;
        TCstIpi cst;
        bool naoTributado;
        std::string cEnq;
        std::string esperado;
    };
    const Caso casos[] = {
        {"non-taxed, option off", ipi53, false, "", ""},
        {"non-taxed, option on", ipi53, true, "", "<IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>"},
        {"00 without framing and values", ipi00, true, "", ""},
        {"50 without framing", ipi50, true, "",
         "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>0.00</vBC><pIPI>0.0000</pIPI><vIPI>0.00</vIPI></IPITrib></"
         "IPI>"},
        {"00 with framing", ipi00, true, "101",
         "<IPI><cEnq>101</cEnq><IPITrib><CST>00</CST><vBC>0.00</vBC><pIPI>0.0000</pIPI><vIPI>0.00</vIPI></IPITrib></"
         "IPI>"},
    };
    for (const Caso& c : casos) {
        TNFe nfe = NotaBase(4.00, 55);
        Imposto(nfe).IPI.CST = c.cst;
        Imposto(nfe).IPI.cEnq = c.cEnq;
        // The writer is built by hand here because its option has to be set before GerarXml runs.
        writer = std::make_unique<TNFeXmlWriter>(nfe);
        writer->Opcoes().GerarTagIPIparaNaoTributado = c.naoTributado;
        writer->GerarXml();
        EXPECT_EQ(c.esperado, Grupo(*writer, "infNFe/det/imposto/IPI")) << c.nome;
        // When the group is written without a framing code, the writer also stores the default 999
        // in the caller's note. Two rows reach this check: 53 with the option on, and 50 without
        // framing.
        if (!c.esperado.empty() && c.cEnq.empty()) {
            EXPECT_EQ("999", nfe.Det[0].Imposto.IPI.cEnq) << c.nome;
        }
    }
    // An NFC-e never carries IPI.
    TNFe nfce = NotaBase(4.00, 65);
    // CST 50 was written in model 55 even without values, so its absence here comes from the model
    // and not from empty fields.
    Imposto(nfce).IPI.CST = ipi50;
    Imposto(nfce).IPI.vIPI = V(1);
    Escreve(nfce);
    EXPECT_EQ("", Grupo(*writer, "infNFe/det/imposto/IPI"));
}

TEST_F(NFeWriterTest, IpiWithRateAndQuantityTogetherIsWrittenByQuantity)
{
    TNFe nfe = NotaBase(3.10, 55);
    TIPI& ipi = Imposto(nfe).IPI;
    ipi.CST = ipi50;
    ipi.clEnq = "A";
    ipi.cEnq = "999";
    ipi.vBC = V(100);
    ipi.pIPI = V(10);
    // vUnid is left at zero on purpose. The quantity alone selects the quantity form, so vUnid
    // comes out as 0.0000 while the base of 100 and the rate of 10 are not written.
    ipi.qUnid = V(5);
    ipi.vIPI = V(10);
    Escreve(nfe);
    EXPECT_EQ("<IPI><clEnq>A</clEnq><cEnq>999</cEnq><IPITrib><CST>50</CST><qUnid>5.0000</qUnid><vUnid>0.0000</vUnid>"
              "<vIPI>10.00</vIPI></IPITrib></IPI>",
              Grupo(*writer, "infNFe/det/imposto/IPI"));
    EXPECT_EQ(std::vector<std::string>({LinhaAlerta(
                  "O07", "IPITrib", "IPI Tributável",
                  "As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>")}),
              writer->ListaDeAlertas());
}

// No import value is filled in, so the CFOP alone decides: 3102 gives the group with four zeros
// and 5102 gives none.
TEST_F(NFeWriterTest, ImportTaxIsWrittenForImportsEvenWithZeros)
{
    for (const std::string cfop : {"3102", "5102"}) {
        TNFe nfe = NotaBase(4.00, 55);
        nfe.Det[0].Prod.CFOP = cfop;
        Escreve(nfe);
        EXPECT_EQ(cfop == "3102" ? "<II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII><vIOF>0.00</vIOF></II>"
                                 : "",
                  Grupo(*writer, "infNFe/det/imposto/II"))
            << cfop;
    }
}

// Both rows fill the same fields, and the version chooses among them. Layout 4.00 writes the rate
// with four decimals and has indISS, cPais and indIncentivo; 2.00 writes two decimals and has
// cSitTrib in their place.
TEST_F(NFeWriterTest, ServiceTaxByVersion)
{
    struct Caso {
        double versao;
        std::string lista;
        std::string esperado;
    };
    const Caso casos[] = {
        {4.00, "14.01",
         "<ISSQN><vBC>100.00</vBC><vAliq>5.0000</vAliq><vISSQN>5.00</vISSQN><cMunFG>3550308</cMunFG>"
         "<cListServ>14.01</cListServ><indISS>1</indISS><cPais>1058</cPais><indIncentivo>2</indIncentivo></ISSQN>"},
        {2.00, "1401",
         "<ISSQN><vBC>100.00</vBC><vAliq>5.00</vAliq><vISSQN>5.00</vISSQN><cMunFG>3550308</cMunFG>"
         "<cListServ>1401</cListServ><cSitTrib>N</cSitTrib></ISSQN>"},
    };
    for (const Caso& c : casos) {
        TNFe nfe = NotaBase(c.versao, 55);
        TISSQN& iss = Imposto(nfe).ISSQN;
        iss.vBC = V(100);
        iss.vAliq = V(5);
        iss.vISSQN = V(5);
        iss.cMunFG = 3550308;
        iss.cListServ = c.lista;
        iss.cSitTrib = ISSQNcSitTribNORMAL;
        iss.indISS = iiExigivel;
        iss.cPais = 1058;
        iss.indIncentivo = iiNao;
        writer = std::make_unique<TNFeXmlWriter>(nfe);
        // With the check of the service list switched on, both spellings of the code, 14.01 and
        // 1401, have to pass without a U06 alert.
        writer->Opcoes().ValidarListaServicos = true;
        writer->GerarXml();
        EXPECT_EQ(c.esperado, Grupo(*writer, "infNFe/det/imposto/ISSQN")) << c.versao;
        EXPECT_EQ(std::vector<std::string>{}, AlertasCom(*writer, "ID:U06")) << c.versao;
    }
    TNFe nfe = NotaBase(4.00, 55);
    // A code outside the list gives one alert. Filtering by U06 keeps the other fields of this
    // nearly empty group out of the comparison.
    Imposto(nfe).ISSQN.cListServ = "99.99";
    writer = std::make_unique<TNFeXmlWriter>(nfe);
    writer->Opcoes().ValidarListaServicos = true;
    writer->GerarXml();
    EXPECT_EQ(
        std::vector<std::string>({LinhaAlerta("U06", "cListServ", "Lista Prestação de Serviços", "Conteúdo inválido")}),
        AlertasCom(*writer, "ID:U06"));
}

// The returned tax is a sibling of imposto under det, not a child of it, which is why the two
// groups are looked up by different paths.
TEST_F(NFeWriterTest, InterstateShareAndReturnedTax)
{
    TNFe nfe = NotaBase(3.10, 55);
    TICMSUFDest& uf = Imposto(nfe).ICMSUFDest;
    uf.vBCUFDest = V(100);
    // The 3.10 layout has no place for this base, so the first run leaves it out although it is
    // filled in. The 4.00 run at the end writes it.
    uf.vBCFCPUFDest = V(100);
    uf.pFCPUFDest = V(2);
    uf.pICMSUFDest = V(18);
    uf.pICMSInter = V(12);
    uf.pICMSInterPart = V(100);
    // The amount agrees with the rates: 100 x (18% - 12%) = 6.00, all of it due to the destination
    // at a share of 100.
    uf.vICMSUFDest = V(6);
    nfe.Det[0].pDevol = V(50);
    nfe.Det[0].vIPIDevol = V(3);
    Escreve(nfe);
    // The interstate rate is written with two decimals, 12.00, while the other percentages of this
    // group have four.
    EXPECT_EQ(
        "<ICMSUFDest><vBCUFDest>100.00</vBCUFDest><pFCPUFDest>2.0000</pFCPUFDest><pICMSUFDest>18.0000</pICMSUFDest>"
        "<pICMSInter>12.00</pICMSInter><pICMSInterPart>100.0000</pICMSInterPart><vFCPUFDest>0.00</vFCPUFDest>"
        "<vICMSUFDest>6.00</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet></ICMSUFDest>",
        Grupo(*writer, "infNFe/det/imposto/ICMSUFDest"));
    EXPECT_EQ("<impostoDevol><pDevol>50.00</pDevol><IPI><vIPIDevol>3.00</vIPIDevol></IPI></impostoDevol>",
              Grupo(*writer, "infNFe/det/impostoDevol"));
    nfe.infNFe.Versao = 4.00;
    writer->GerarXml();
    EXPECT_TRUE(Contem(Grupo(*writer, "infNFe/det/imposto/ICMSUFDest"), "<vBCFCPUFDest>100.00</vBCFCPUFDest>"));
}

TEST_F(NFeWriterTest, ItemObservationsKeepTheirFieldNameAndReportItsSize)
{
    TNFe nfe = NotaBase();
    // This name has 25 characters. It is reported as too long, yet it goes out whole: the writer
    // alerts and does not cut it.
    nfe.Det[0].obsCont.xCampo = "CAMPO DE VINTE E CINCO XX";
    nfe.Det[0].obsCont.xTexto = "TEXTO";
    // A single space counts as no value for the alert, but the attribute still carries it
    // unchanged.
    nfe.Det[0].obsFisco.xCampo = " ";
    nfe.Det[0].obsFisco.xTexto = "FISCO";
    Escreve(nfe);
    EXPECT_EQ("<obsItem><obsCont xCampo=\"CAMPO DE VINTE E CINCO XX\"><xTexto>TEXTO</xTexto></obsCont>"
              "<obsFisco xCampo=\" \"><xTexto>FISCO</xTexto></obsFisco></obsItem>",
              Grupo(*writer, "infNFe/det/obsItem"));
    EXPECT_EQ(std::vector<std::string>(
                  {LinhaAlerta("VA03", "xCampo", "Identificação do Campo", "Tamanho maior que o máximo permitido"),
                   LinhaAlerta("VA06", "xCampo", "Identificação do Campo", "Nenhum valor informado")}),
              writer->ListaDeAlertas());
}

// Five entries against a limit of four. The limit gives an alert and does not drop anything, so
// the count in the XML stays five.
TEST_F(NFeWriterTest, PresumedCreditsAboveTheLimitAreWrittenWithOneAlert)
{
    TNFe nfe = NotaBase();
    for (int i = 0; i < 5; ++i) {
        TCredPresumidoCollectionItem& c = nfe.Det[0].Prod.CredPresumido.New();
        c.cCredPresumido = "SP00000" + std::to_string(i);
        c.pCredPresumido = 1.5;
        c.vCredPresumido = 0.78;
    }
    Escreve(nfe);
    EXPECT_EQ(5, Conta(*writer, "infNFe/det/prod", "gCred"));
    // Grupo gives the first of the repeated groups, here the one made with i = 0, hence the code
    // ending in 0.
    EXPECT_EQ("<gCred><cCredPresumido>SP000000</cCredPresumido><pCredPresumido>1.5000</pCredPresumido>"
              "<vCredPresumido>0.78</vCredPresumido></gCred>",
              Grupo(*writer, "infNFe/det/prod/gCred"));
    EXPECT_EQ(std::vector<std::string>({LinhaAlerta("I05g", "gCred", "Quantidade de Documento Fiscal",
                                                    "Número de ocorrências maior que o máximo permitido - Máximo 4")}),
              writer->ListaDeAlertas());
}
