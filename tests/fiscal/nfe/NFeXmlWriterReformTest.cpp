// The consumption-tax reform groups: IBSCBS of the items, DFeReferenciado,
// the IBSCBSTot total and the ide groups gCompraGov and gPagAntecipado.
#include "tests/fiscal/nfe/NFeWriterTestSupport.h"

#include "fiscal/base/DateTime.h"

using namespace qvfiscal;
using namespace qvtest;

namespace {

// Gives a reference into the first item, so assignments through it change the note itself. The
// note needs at least one item and must outlive the reference.
TIBSCBS& Reforma(TNFe& nfe) { return nfe.Det[0].Imposto.IBSCBS; }

// Adds the situation code and the classification to a 4.00 base note, enough for the first item to
// get its IBSCBS group. Tests then fill in just the parts they are about.
TNFe NotaReforma(int modelo = 55, TCSTIBSCBS cst = cst000)
{
    TNFe nfe = NotaBase(4.00, modelo);
    TIBSCBS& r = Reforma(nfe);
    r.CST = cst;
    r.cClassTrib = "000001";
    return nfe;
}

} // namespace

// Optional groups appear independently: the state tax has a deferral and no reduction, while CBS
// has a reduction and returned tax but no deferral. The municipal tax is written in full with
// zeros, because its group does not depend on a non-zero value.
TEST_F(NFeWriterTest, ItemGroupWithRatesDeferralAndReturnedTax)
{
    TNFe nfe = NotaReforma();
    TIBSCBS& r = Reforma(nfe);
    r.indDoacao = tieSim;
    TgIBSCBS& g = r.gIBSCBS;
    g.vBC = 51.8;
    g.gIBSUF.pIBSUF = 0.1;
    g.gIBSUF.vIBSUF = 0.05;
    g.gIBSUF.gDif.pDif = 10;
    g.gIBSUF.gDif.vDif = 0.01;
    g.gIBSMun.pIBSMun = 0;
    g.gCBS.pCBS = 0.9;
    g.gCBS.vCBS = 0.47;
    g.gCBS.gDevTrib.vDevTrib = 0.02;
    g.gCBS.gRed.pRedAliq = 60;
    g.gCBS.gRed.pAliqEfet = 0.36;
    g.vIBS = 0.05;
    // The code and classification alone are enough for the regular-taxation group. Its rates and
    // amounts are not set here and are expected as zeros.
    g.gTribRegular.CSTReg = cst000;
    g.gTribRegular.cClassTribReg = "000001";
    Escreve(nfe);
    EXPECT_EQ(
        "<IBSCBS><CST>000</CST><cClassTrib>000001</cClassTrib><indDoacao>1</indDoacao><gIBSCBS><vBC>51.80</vBC>"
        "<gIBSUF><pIBSUF>0.1000</pIBSUF><gDif><pDif>10.0000</pDif><vDif>0.01</vDif></gDif><vIBSUF>0.05</vIBSUF></"
        "gIBSUF>"
        "<gIBSMun><pIBSMun>0.0000</pIBSMun><vIBSMun>0.00</vIBSMun></gIBSMun><vIBS>0.05</vIBS>"
        "<gCBS><pCBS>0.9000</pCBS><gDevTrib><vDevTrib>0.02</vDevTrib></gDevTrib><gRed><pRedAliq>60.0000</pRedAliq>"
        "<pAliqEfet>0.3600</pAliqEfet></gRed><vCBS>0.47</vCBS></gCBS><gTribRegular><CSTReg>000</CSTReg>"
        "<cClassTribReg>000001</cClassTribReg><pAliqEfetRegIBSUF>0.0000</pAliqEfetRegIBSUF>"
        "<vTribRegIBSUF>0.00</vTribRegIBSUF><pAliqEfetRegIBSMun>0.0000</pAliqEfetRegIBSMun>"
        "<vTribRegIBSMun>0.00</vTribRegIBSMun><pAliqEfetRegCBS>0.0000</pAliqEfetRegCBS>"
        "<vTribRegCBS>0.00</vTribRegCBS></gTribRegular></gIBSCBS></IBSCBS>",
        Grupo(*writer, "infNFe/det/imposto/IBSCBS"));
    EXPECT_EQ(std::vector<std::string>{}, writer->ListaDeAlertas());
}

// The situation code selects the sub-group, and the document model can suppress it: 550 and 800
// have one in an NF-e and none in an NFC-e. Codes 010 and 410 write the code and classification
// alone, without raising the question of amounts.
TEST_F(NFeWriterTest, CstSubGroupByCodeAndModel)
{
    struct Caso {
        TCSTIBSCBS cst;
        int modelo;
        std::string subgrupo; // "" none
    };
    const Caso casos[] = {
        {cst010, 55, ""},
        {cst200, 65, "gIBSCBS"},
        {cst550, 65, ""},
        {cst550, 55, "gIBSCBS"},
        {cst620, 65, "gIBSCBSMono"},
        {cst800, 65, ""},
        {cst800, 55, "gTransfCred"},
        {cst811, 55, "gAjusteCompet"},
        {cst830, 55, "gIBSCBS"},
        {cst410, 55, ""},
    };
    for (const Caso& c : casos) {
        TNFe nfe = NotaReforma(c.modelo, c.cst);
        Escreve(nfe);
        const std::string ibs = Grupo(*writer, "infNFe/det/imposto/IBSCBS");
        const std::string cabeca =
            "<IBSCBS><CST>" + CSTIBSCBSParaTexto(c.cst) + "</CST><cClassTrib>000001</cClassTrib>";
        // Without a sub-group the whole element must match, so nothing may follow the
        // classification. Otherwise the check covers the start alone, up to the opening of the
        // sub-group, because its content is tested elsewhere.
        if (c.subgrupo.empty())
            EXPECT_EQ(cabeca + "</IBSCBS>", ibs) << NomeMembro(c.cst) << " " << c.modelo;
        else
            EXPECT_EQ(0u, ibs.find(cabeca + "<" + c.subgrupo + ">"))
                << NomeMembro(c.cst) << " " << c.modelo << ": " << ibs;
    }
}

// A filled total is not enough. The first run has a base amount in the total and a classification
// on the item, but no situation code, so both groups stay out. Setting the code brings in the item
// group and with it the total.
TEST_F(NFeWriterTest, TotalGroupOnlyWhenAnItemWroteItsGroup)
{
    TNFe nfe = NotaBase(4.00, 55);
    nfe.Total.IBSCBSTot.vBCIBSCBS = 51.8;
    Reforma(nfe).cClassTrib = "000001"; // CST not set: no item group
    Escreve(nfe);
    EXPECT_EQ("", Grupo(*writer, "infNFe/total/IBSCBSTot"));
    EXPECT_EQ("", Grupo(*writer, "infNFe/det/imposto/IBSCBS"));

    Reforma(nfe).CST = cst000;
    TIBSCBSTot& t = nfe.Total.IBSCBSTot;
    // Totals are written as the model holds them, not added up: vIBS is expected as 0.00 although
    // the state part is 0.05. Whoever fills the model must supply the sums.
    t.gIBS.gIBSUFTot.vIBSUF = 0.05;
    t.gIBS.gIBSMunTot.vDevTrib = 0.01;
    t.gCBS.vCBS = 0.47;
    // One amount is enough to bring in the single-phase totals, and its five sibling fields are
    // then written as 0.00. The reversal group below behaves the same way.
    t.gMono.vCBSMonoRet = 0.1;
    t.gEstornoCred.vCBSEstCred = 0.2;
    nfe.Total.vNFTot = 52.32;
    writer->GerarXml();
    EXPECT_EQ("<total>", Grupo(*writer, "infNFe/total").substr(0, 7));
    EXPECT_TRUE(
        Contem(Grupo(*writer, "infNFe/total"),
               "</ICMSTot><IBSCBSTot><vBCIBSCBS>51.80</vBCIBSCBS><gIBS><gIBSUF><vDif>0.00</vDif>"
               "<vDevTrib>0.00</vDevTrib><vIBSUF>0.05</vIBSUF></gIBSUF><gIBSMun><vDif>0.00</vDif>"
               "<vDevTrib>0.01</vDevTrib><vIBSMun>0.00</vIBSMun></gIBSMun><vIBS>0.00</vIBS>"
               "<vCredPres>0.00</vCredPres><vCredPresCondSus>0.00</vCredPresCondSus></gIBS><gCBS><vDif>0.00</vDif>"
               "<vDevTrib>0.00</vDevTrib><vCBS>0.47</vCBS><vCredPres>0.00</vCredPres>"
               "<vCredPresCondSus>0.00</vCredPresCondSus></gCBS><gMono><vIBSMono>0.00</vIBSMono>"
               "<vCBSMono>0.00</vCBSMono><vIBSMonoReten>0.00</vIBSMonoReten><vCBSMonoReten>0.00</vCBSMonoReten>"
               "<vIBSMonoRet>0.00</vIBSMonoRet><vCBSMonoRet>0.10</vCBSMonoRet></gMono><gEstornoCred>"
               "<vIBSEstCred>0.00</vIBSEstCred><vCBSEstCred>0.20</vCBSEstCred></gEstornoCred></IBSCBSTot>"
               "<vNFTot>52.32</vNFTot></total>"))
        << Grupo(*writer, "infNFe/total");
}

// A header setting changes the items. With gCompraGov active each of the three taxes gets a
// reduction group, even with zero rates, and gTribCompraGov follows gCBS. No item field is set
// here to ask for them.
TEST_F(NFeWriterTest, GovernmentPurchaseAddsReductionsAndItsGroups)
{
    TNFe nfe = NotaReforma();
    nfe.Ide.gCompraGov.tpEnteGov = tcgMunicipios;
    nfe.Ide.gCompraGov.pRedutor = 5;
    nfe.Ide.gCompraGov.tpOperGov = togFornecimento;
    Escreve(nfe);
    EXPECT_TRUE(Contem(Grupo(*writer, "infNFe/ide"),
                       "<gCompraGov><tpEnteGov>4</tpEnteGov><pRedutor>5.0000</pRedutor><tpOperGov>1</tpOperGov>"
                       "</gCompraGov></ide>"));
    const std::string g = Grupo(*writer, "infNFe/det/imposto/IBSCBS/gIBSCBS");
    const std::string red = "<gRed><pRedAliq>0.0000</pRedAliq><pAliqEfet>0.0000</pAliqEfet></gRed>";
    EXPECT_TRUE(Contem(g, "<gIBSUF><pIBSUF>0.0000</pIBSUF>" + red + "<vIBSUF>")) << g;
    EXPECT_TRUE(Contem(g, "<gIBSMun><pIBSMun>0.0000</pIBSMun>" + red + "<vIBSMun>")) << g;
    EXPECT_TRUE(Contem(g, "<gCBS><pCBS>0.0000</pCBS>" + red + "<vCBS>")) << g;
    EXPECT_TRUE(Contem(g, "</gCBS><gTribCompraGov><pAliqIBSUF>0.0000</pAliqIBSUF><vTribIBSUF>0.00</vTribIBSUF>"
                          "<pAliqIBSMun>0.0000</pAliqIBSMun><vTribIBSMun>0.00</vTribIBSMun><pAliqCBS>0.0000</pAliqCBS>"
                          "<vTribCBS>0.00</vTribCBS></gTribCompraGov></gIBSCBS>"))
        << g;

    // The operation type switches the feature off although the entity type and the reduction stay
    // filled. The item reductions must go too, since they were there just because of the purchase.
    nfe.Ide.gCompraGov.tpOperGov = togNenhum;
    writer->GerarXml();
    EXPECT_FALSE(Contem(writer->Document().Xml(), "gCompraGov"));
    EXPECT_FALSE(Contem(writer->Document().Xml(), "<gRed>"));
}

// A quantity without a rate or amount does not bring in gMonoPadrao, while a deferral percentage
// is enough for gMonoDif. The two item totals close the group even at zero.
TEST_F(NFeWriterTest, MonophasicGroupsNeedMoreThanAQuantity)
{
    TNFe nfe = NotaReforma(55, cst620);
    TgIBSCBSMono& m = Reforma(nfe).gIBSCBSMono;
    m.gMonoPadrao.qBCMono = 100;
    m.gMonoDif.pDifCBS = 10;
    Escreve(nfe);
    EXPECT_EQ(
        "<gIBSCBSMono><gMonoDif><pDifIBS>0.0000</pDifIBS><vIBSMonoDif>0.00</vIBSMonoDif><pDifCBS>10.0000</pDifCBS>"
        "<vCBSMonoDif>0.00</vCBSMonoDif></gMonoDif><vTotIBSMonoItem>0.00</vTotIBSMonoItem>"
        "<vTotCBSMonoItem>0.00</vTotCBSMonoItem></gIBSCBSMono>",
        Grupo(*writer, "infNFe/det/imposto/IBSCBS/gIBSCBSMono"));
    // Adding a rate to the same quantity of 100 makes the group appear, with the fields still
    // unset written as zeros.
    m.gMonoPadrao.adRemIBS = 1.2;
    writer->GerarXml();
    EXPECT_TRUE(Contem(Grupo(*writer, "infNFe/det/imposto/IBSCBS/gIBSCBSMono"),
                       "<gMonoPadrao><qBCMono>100.0000</qBCMono><adRemIBS>1.2000</adRemIBS><adRemCBS>0.0000</adRemCBS>"
                       "<vIBSMono>0.00</vIBSMono><vCBSMono>0.00</vCBSMono></gMonoPadrao>"));
}

TEST_F(NFeWriterTest, PresumedCreditAndAdjustmentGroups)
{
    TNFe nfe = NotaReforma(55, cst811);
    TIBSCBS& r = Reforma(nfe);
    // The assessment period is written as year and month, so the day is dropped and 17 March 2026
    // becomes 2026-03.
    r.gAjusteCompet.competApur = EncodeDate(2026, 3, 17);
    r.gAjusteCompet.vIBS = 1;
    r.gCredPresOper.vBCCredPres = 100;
    r.gCredPresOper.cCredPres = cp03;
    r.gCredPresOper.gIBSCredPres.pCredPres = 1;
    r.gCredPresOper.gIBSCredPres.vCredPres = 1;
    // The two credit amounts exclude each other in the document. With the suspended one set, IBS
    // writes 2.00 there and leaves out the plain credit of 1, while CBS, which has no suspended
    // amount, writes its plain credit.
    r.gCredPresOper.gIBSCredPres.vCredPresCondSus = 2;
    r.gCredPresOper.gCBSCredPres.pCredPres = 2;
    r.gCredPresOper.gCBSCredPres.vCredPres = 2;
    // In the first run this group is not expected, because the type is its only filled field and
    // the presumed credit of the operation is present. The second run clears that credit's code
    // and fills in the period and the amount.
    r.gCredPresIBSZFM.tpCredPresIBSZFM = tcpBensCapital;
    // With two decimals this takes eight digits, one above the maximum. The alert quotes the value
    // without decimals, as [100000].
    r.gEstornoCred.vIBSEstCred = 100000;
    Escreve(nfe);
    EXPECT_EQ("<IBSCBS><CST>811</CST><cClassTrib>000001</cClassTrib><gAjusteCompet><competApur>2026-03</competApur>"
              "<vIBS>1.00</vIBS><vCBS>0.00</vCBS></gAjusteCompet><gEstornoCred><vIBSEstCred>100000.00</vIBSEstCred>"
              "<vCBSEstCred>0.00</vCBSEstCred></gEstornoCred><gCredPresOper><vBCCredPres>100.00</vBCCredPres>"
              "<cCredPres>03</cCredPres><gIBSCredPres><pCredPres>1.0000</pCredPres>"
              "<vCredPresCondSus>2.00</vCredPresCondSus></gIBSCredPres><gCBSCredPres><pCredPres>2.0000</pCredPres>"
              "<vCredPres>2.00</vCredPres></gCBSCredPres></gCredPresOper></IBSCBS>",
              Grupo(*writer, "infNFe/det/imposto/IBSCBS"));
    // The reversal's maximum is 7 digits: a larger amount is written and reported.
    EXPECT_EQ(std::vector<std::string>({LinhaAlerta("#1", "vIBSEstCred", "Valor do IBS a ser estornado",
                                                    "Tamanho maior que o máximo permitido [100000]")}),
              writer->ListaDeAlertas());

    r.gCredPresOper.cCredPres = cpNenhum;
    r.gCredPresIBSZFM.competApur = EncodeDate(2026, 1, 31);
    r.gCredPresIBSZFM.vCredPresIBSZFM = 3;
    writer->GerarXml();
    EXPECT_EQ("<gCredPresIBSZFM><competApur>2026-01</competApur><tpCredPresIBSZFM>2</tpCredPresIBSZFM>"
              "<vCredPresIBSZFM>3.00</vCredPresIBSZFM></gCredPresIBSZFM>",
              Grupo(*writer, "infNFe/det/imposto/IBSCBS/gCredPresIBSZFM"));
}

TEST_F(NFeWriterTest, ReferencedDocumentOfAnItem)
{
    TNFe nfe = NotaBase(4.00, 55);
    // The key has 43 digits, one short of the 44 of an access key. It is still written and gives
    // two alerts for the same field, first for the length and then for the content.
    nfe.Det[0].DFeReferenciado.chaveAcesso = "3525031122233300018155001000000042112345678";
    nfe.Det[0].DFeReferenciado.nItem = 2;
    Escreve(nfe);
    EXPECT_TRUE(Contem(Grupo(*writer, "infNFe/det"),
                       "<DFeReferenciado><chaveAcesso>3525031122233300018155001000000042112345678</chaveAcesso>"
                       "<nItem>2</nItem></DFeReferenciado></det>"));
    const std::string desc = "Chave de acesso do DF-e referenciado";
    EXPECT_EQ(std::vector<std::string>(
                  {LinhaAlerta("VB02", "chaveAcesso", desc,
                               "Tamanho menor que o mínimo permitido [3525031122233300018155001000000042112345678]"),
                   LinhaAlerta("VB02", "chaveAcesso", desc, "Conteúdo inválido")}),
              writer->ListaDeAlertas());

    // A key of blanks counts as absent and removes the whole group, although the item number is
    // still set.
    nfe.Det[0].DFeReferenciado.chaveAcesso = "   ";
    writer->GerarXml();
    EXPECT_FALSE(Contem(Grupo(*writer, "infNFe/det"), "DFeReferenciado"));
}

// The references share a single gPagAntecipado group, and the hundredth is written like the
// others. All carry the same valid key, so the exact alert list also shows that repeated
// references are not reported.
TEST_F(NFeWriterTest, AdvancePaymentNotesAboveTheLimit)
{
    TNFe nfe = NotaBase(4.00, 55);
    for (int i = 0; i < 100; ++i)
        nfe.Ide.gPagAntecipado.New().refNFe = "35250311222333000181550010000000421123456782";
    Escreve(nfe);
    EXPECT_EQ(100, Conta(*writer, "infNFe/ide/gPagAntecipado", "refNFe"));
    EXPECT_EQ(std::vector<std::string>({LinhaAlerta("BB02", "refNFe", "Chave de acesso das NF-e referenciadas",
                                                    "Número de ocorrências maior que o máximo permitido - Máximo 99")}),
              writer->ListaDeAlertas());
}

// The selective tax is written when the model holds it: after the item's
// other taxes and before IBSCBS, its total after ICMSTot.
TEST_F(NFeWriterTest, SelectiveTaxInTheSchemasPlace)
{
    struct Caso {
        const char* nome;
        // The rows fill this by position: situation, classification, base, rate, specific rate,
        // unit, quantity and amount. Reordering the fields of TgIS would shift the values without
        // a compile error wherever the types still fit.
        TgIS is;
        double total;
        std::string grupo, totalEsperado;
    };
    // The classification decides whether the group exists: the first row has amounts and no
    // classification, and writes nothing. The last row's amount combines both rates: 1% of 100
    // plus 0.75 times 10 gives 8.50.
    const Caso casos[] = {
        {"no classification: nothing", {cstis000, "", 100, 1, 0, "", 0, 1}, 0, "", ""},
        {"situation and classification only",
         {cstis000, "000001", 0, 0, 0, "", 0, 0},
         0,
         "<IS><CSTIS>000</CSTIS><cClassTribIS>000001</cClassTribIS></IS>",
         "<ISTot><vIS>0.00</vIS></ISTot>"},
        {"rate on the base",
         {cstis000, "000001", 100, 2.5, 0, "", 0, 2.5},
         2.5,
         "<IS><CSTIS>000</CSTIS><cClassTribIS>000001</cClassTribIS><vBCIS>100.00</vBCIS><pIS>2.5000</pIS>"
         "<vIS>2.50</vIS></IS>",
         "<ISTot><vIS>2.50</vIS></ISTot>"},
        {"specific rate by quantity",
         {cstis000, "000001", 100, 1, 0.75, "LT", 10, 8.5},
         8.5,
         "<IS><CSTIS>000</CSTIS><cClassTribIS>000001</cClassTribIS><vBCIS>100.00</vBCIS><pIS>1.0000</pIS>"
         "<pISEspec>0.7500</pISEspec><uTrib>LT</uTrib><qTrib>10.0000</qTrib><vIS>8.50</vIS></IS>",
         "<ISTot><vIS>8.50</vIS></ISTot>"},
    };
    for (const Caso& c : casos) {
        TNFe nfe = NotaReforma();
        nfe.Det[0].Imposto.ISel = c.is;
        // The total comes from the model and is not derived from the item. A zero total is still
        // written as 0.00 when the item has its group, as the second row expects.
        nfe.Total.ISTot.vIS = c.total;
        Escreve(nfe);
        const std::string xml = writer->Document().Xml();
        EXPECT_EQ(Grupo(*writer, "infNFe/det/imposto/IS"), c.grupo) << c.nome;
        EXPECT_EQ(Grupo(*writer, "infNFe/total/ISTot"), c.totalEsperado) << c.nome;
        if (!c.grupo.empty()) {
            // Joining the neighbouring texts into one search string proves that nothing stands
            // between the groups. This needs a note with IBSCBS data, which is why the test starts
            // from NotaReforma.
            EXPECT_TRUE(Contem(xml, c.grupo + "<IBSCBS>")) << c.nome;
            EXPECT_TRUE(Contem(xml, "</ICMSTot>" + c.totalEsperado + "<IBSCBSTot>")) << c.nome;
        }
    }
}
