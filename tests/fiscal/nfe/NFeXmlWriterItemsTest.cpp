// Items and the product group with its import, export, traceability,
// vehicle, medicine, weapon and fuel groups.
#include "tests/fiscal/nfe/NFeWriterTestSupport.h"

#include "fiscal/base/DateTime.h"

using namespace qvfiscal;
using namespace qvtest;

// Pins the exact order and number formats of the product fields, with the item's own tail after
// the taxes checked apart, so a reordered or reformatted element fails even when its value is
// right.
TEST_F(NFeWriterTest, ProductOfTheBaseItem)
{
    TNFe nfe = NotaBase();
    Produto(nfe).cEAN = "7891000100103";
    Produto(nfe).cEANTrib = "7891000100103";
    // Raw Currency values count ten-thousandths: 5000 is 0.50 here, and 513000 below is 51.30.
    Produto(nfe).vDesc = Currency::fromRaw(5000);
    Produto(nfe).xPed = "PED-1";
    // The hyphen must not reach the XML: "0-1" is written as 01, keeping the leading zero.
    Produto(nfe).nItemPed = "0-1";
    nfe.Det[0].infAdProd = "LOTE 7";
    nfe.Det[0].vItem = Currency::fromRaw(513000);
    Escreve(nfe);
    // Cutting the group at <imposto> keeps this comparison independent of the tax groups.
    // Quantities carry four places, unit prices ten and totals two, so 2.0000 x 25.9000000000
    // appears as 51.80.
    EXPECT_EQ("<det nItem=\"1\"><prod><cProd>7891</cProd><cEAN>7891000100103</cEAN><xProd>ARROZ TIPO 1 5KG</xProd>"
              "<NCM>10063021</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>2.0000</qCom>"
              "<vUnCom>25.9000000000</vUnCom><vProd>51.80</vProd><cEANTrib>7891000100103</cEANTrib><uTrib>UN</uTrib>"
              "<qTrib>2.0000</qTrib><vUnTrib>25.9000000000</vUnTrib><vDesc>0.50</vDesc><indTot>1</indTot>"
              "<xPed>PED-1</xPed><nItemPed>01</nItemPed></prod>",
              Grupo(*writer, "infNFe/det").substr(0, Grupo(*writer, "infNFe/det").find("<imposto>")));
    // vItem and infAdProd hang from det, not prod, and must follow the closing imposto tag in this
    // order.
    EXPECT_TRUE(
        Contem(Grupo(*writer, "infNFe/det"), "</imposto><infAdProd>LOTE 7</infAdProd><vItem>51.30</vItem></det>"));
    EXPECT_EQ(std::vector<std::string>{}, writer->ListaDeAlertas());
}

// Exceeding the item limit neither truncates the note nor stops the writing: every item is output
// and a single alert is raised for the whole list, not one per surplus item.
TEST_F(NFeWriterTest, ItemsInListOrderAboveTheLimitWithOneAlert)
{
    TNFe nfe = NotaBase(4.00, 55);
    // The base note already holds one item, so 990 copies bring the list to 991, one above the
    // limit of 990.
    for (int i = 1; i < 991; ++i) {
        TDetCollectionItem& d = nfe.Det.New();
        d.Assign(nfe.Det[0]);
        // Assign also copies the number of the first item, so it has to be overwritten after the
        // copy; otherwise the items would all be number 1.
        d.Prod.nItem = i + 1;
    }
    // The second item now carries 7, a number the seventh item also has. The duplicate raises no
    // alert, as the full alert list below shows.
    nfe.Det[1].Prod.nItem = 7;
    Escreve(nfe);
    EXPECT_EQ(991, Conta(*writer, "infNFe", "det"));
    EXPECT_EQ(0u, writer->Document().Xml().find("<NFe", 0));
    EXPECT_TRUE(Contem(writer->Document().Xml(), "<det nItem=\"1\"><prod>"));
    // find returns the first match, which is the renumbered second item. It comes before number 3
    // only if the writer keeps list order and neither sorts by nItem nor numbers items by
    // position.
    EXPECT_LT(writer->Document().Xml().find("<det nItem=\"7\">"), writer->Document().Xml().find("<det nItem=\"3\">"));
    EXPECT_EQ(std::vector<std::string>({LinhaAlerta("H02", "nItem", "Numero do item", Ocorrencias + "990")}),
              writer->ListaDeAlertas());
}

// In the test environment the writer replaces the description in the caller's note itself, not
// just in the XML, which is why the assertions read the model after writing. Model 55 keeps its
// description, and so does the second item of a model 65 note.
TEST_F(NFeWriterTest, HomologationDescriptionOnlyForTheFirstNfceItem)
{
    const std::string texto = "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
    for (int modelo : {65, 55}) {
        TNFe nfe = NotaBase(4.00, modelo);
        nfe.Ide.tpAmb = taHomologacao;
        nfe.Det.New().Assign(nfe.Det[0]);
        nfe.Det[1].Prod.nItem = 2;
        Escreve(nfe);
        EXPECT_EQ(modelo == 65 ? texto : "ARROZ TIPO 1 5KG", nfe.Det[0].Prod.xProd) << modelo;
        EXPECT_EQ("ARROZ TIPO 1 5KG", nfe.Det[1].Prod.xProd) << modelo;
    }
}

// Two conditions must both hold for the replacement: layout 4.00 and an issue date from 2 December
// 2018 on. The cases stand on each side of the date and then fail the layout alone.
TEST_F(NFeWriterTest, BlankBarcodesBecomeSemGtinFromLayout4AfterDecember2018)
{
    struct Caso {
        double versao;
        TDateTime emissao;
        std::string esperado;
    };
    const Caso casos[] = {
        {4.00, EncodeDate(2018, 12, 2), "SEM GTIN"},
        {4.00, EncodeDate(2018, 12, 1) + EncodeTime(23, 59, 59), ""},
        {3.10, EncodeDate(2025, 3, 4), ""},
    };
    for (const Caso& c : casos) {
        TNFe nfe = NotaBase(c.versao);
        nfe.Ide.dEmi = c.emissao;
        Escreve(nfe);
        const std::string prod = Grupo(*writer, "infNFe/det/prod");
        // With an empty expected text this looks for <cEAN></cEAN>: a blank barcode still writes
        // its element instead of being left out.
        EXPECT_TRUE(Contem(prod, "<cEAN>" + c.esperado + "</cEAN>")) << prod;
        EXPECT_TRUE(Contem(prod, "<cEANTrib>" + c.esperado + "</cEANTrib>")) << prod;
        // The text is stored back into the note, so a caller reading cEAN after writing sees SEM
        // GTIN rather than the blank it supplied.
        EXPECT_EQ(c.esperado, nfe.Det[0].Prod.cEAN);
        EXPECT_EQ(std::vector<std::string>{}, writer->ListaDeAlertas());
    }
}

TEST_F(NFeWriterTest, WrongBarcodeIsWrittenWithTheValidatorMessage)
{
    TNFe nfe = NotaBase();
    // The first twelve digits, weighted 1 and 3 in turn, sum to 47, so the check digit must be 3
    // to reach 50; the final 4 makes the code wrong.
    Produto(nfe).cEAN = "7891000100104";
    Escreve(nfe);
    // Validation only reports: the faulty code goes into the XML unchanged, and the alert carries
    // the barcode validator's own message.
    EXPECT_TRUE(Contem(Grupo(*writer, "infNFe/det/prod"), "<cEAN>7891000100104</cEAN>"));
    EXPECT_EQ(std::vector<std::string>(
                  {LinhaAlerta("I03", "cEAN", "Código de Barra do Item", "Dígito verificador do GTIN não confere")}),
              writer->ListaDeAlertas());
}

// Each case lists fragments spanning neighbouring tags, so they prove both what is written and
// what is absent between NCM and CFOP. CEST appears in all three layouts, while the scale
// indicator, maker's CNPJ and benefit code need 4.00.
TEST_F(NFeWriterTest, UnitValuesAndCestFollowTheLayoutVersion)
{
    struct Caso {
        double versao;
        std::string trechos[2];
    };
    const Caso casos[] = {
        {4.00,
         {"<NCM>10063021</NCM><CEST>2803800</CEST><indEscala>S</indEscala><CNPJFab>11222333000181</CNPJFab>"
          "<cBenef>SP000001</cBenef><CFOP>",
          "<vUnCom>1.2345678900</vUnCom>"}},
        {3.10, {"<NCM>10063021</NCM><CEST>2803800</CEST><CFOP>", "<vUnCom>1.2345678900</vUnCom>"}},
        {1.10, {"<NCM>10063021</NCM><CEST>2803800</CEST><CFOP>", "<vUnCom>1.2346</vUnCom>"}},
    };
    for (const Caso& c : casos) {
        TNFe nfe = NotaBase(c.versao, 55);
        // The dots are stripped on writing, giving 2803800.
        Produto(nfe).CEST = "28.038.00";
        Produto(nfe).indEscala = ieRelevante;
        Produto(nfe).CNPJFab = "11222333000181";
        Produto(nfe).cBenef = "SP000001";
        // Eight decimals tell the two precisions apart: ten places pad the value to 1.2345678900,
        // while layout 1.10 rounds it at four places to 1.2346.
        Produto(nfe).vUnCom = 1.23456789;
        Escreve(nfe);
        const std::string prod = Grupo(*writer, "infNFe/det/prod");
        for (const std::string& t : c.trechos)
            EXPECT_TRUE(Contem(prod, t)) << c.versao << ": " << prod;
        EXPECT_EQ(c.versao >= 4.00, Contem(prod, "<indEscala>")) << c.versao;
    }
}

TEST_F(NFeWriterTest, NveCodesAreCheckedAndLimited)
{
    TNFe nfe = NotaBase(4.00, 55);
    // Produces AB1230 to AB1237, eight codes of two letters and four digits, which fill the limit
    // exactly without an alert of their own.
    for (int i = 0; i < 8; ++i)
        Produto(nfe).NVE.New().NVE = "AB123" + std::to_string(i);
    // This ninth entry breaks two rules at once: it has one letter where two are needed, and it
    // takes the list past eight.
    Produto(nfe).NVE.New().NVE = "A12345";
    Escreve(nfe);
    EXPECT_EQ(9, Conta(*writer, "infNFe/det/prod", "NVE"));
    const std::string desc = "Nomenclatura de Valor Aduaneiro e Estatística";
    // Order matters in this comparison: the content alert arises while the codes are written, and
    // the count alert follows it.
    EXPECT_EQ(std::vector<std::string>({LinhaAlerta("I05a", "NVE", desc, "Conteúdo inválido"),
                                        LinhaAlerta("I05a", "NVE", "Numero do item", Ocorrencias + "8")}),
              writer->ListaDeAlertas());
}

TEST_F(NFeWriterTest, ImportDeclarationWithAdditions)
{
    struct Caso {
        TTipoViaTransp via;
        std::string afrmm;
    };
    // vAFRMM is never set below. Sea transport must still write it as 0.00, whereas air transport
    // must omit the element.
    const Caso casos[] = {{tvMaritima, "<vAFRMM>0.00</vAFRMM>"}, {tvAerea, ""}};
    for (const Caso& c : casos) {
        TNFe nfe = NotaBase(4.00, 55);
        TDICollectionItem& di = Produto(nfe).DI.New();
        di.nDi = "2501234567";
        di.dDi = EncodeDate(2025, 2, 10);
        di.xLocDesemb = "SANTOS";
        di.UFDesemb = "SP";
        di.dDesemb = EncodeDate(2025, 2, 12);
        di.tpViaTransp = c.via;
        di.tpIntermedio = tiContaPropria;
        di.cExportador = "EXP01";
        TAdiCollectionItem& adi = di.adi.New();
        adi.nAdicao = 1;
        adi.nSeqAdi = 1;
        adi.cFabricante = "FAB";
        Escreve(nfe);
        const std::string via = c.via == tvMaritima ? "1" : "4";
        EXPECT_EQ("<DI><nDI>2501234567</nDI><dDI>2025-02-10</dDI><xLocDesemb>SANTOS</xLocDesemb><UFDesemb>SP</UFDesemb>"
                  "<dDesemb>2025-02-12</dDesemb><tpViaTransp>"
                      + via + "</tpViaTransp>" + c.afrmm
                      + "<tpIntermedio>1</tpIntermedio><cExportador>EXP01</cExportador><adi><nAdicao>1</nAdicao>"
                        "<nSeqAdic>1</nSeqAdic><cFabricante>FAB</cFabricante></adi></DI>",
                  Grupo(*writer, "infNFe/det/prod/DI"));
    }
}

// Three independent product groups share one note. The alert checks filter for the expected lines
// instead of comparing the whole list, so other alerts would not fail this test.
TEST_F(NFeWriterTest, ExportTraceabilityAndWeapon)
{
    TNFe nfe = NotaBase(4.00, 55);
    TProd& p = Produto(nfe);
    TdetExportCollectionItem& ex = p.detExport.New();
    // This number and the key on the next line are too short to be valid; both are still written
    // as given, each with one alert.
    ex.nRE = "123";
    ex.chNFe = "1234";
    ex.qExport = Currency::fromInt(3);
    TRastroCollectionItem& r = p.rastro.New();
    r.nLote = "L1";
    // Raw 15000 is 1.5 and comes out as 1.500, since lot quantities take three places while the
    // export quantity above takes four.
    r.qLote = Currency::fromRaw(15000);
    r.dFab = EncodeDate(2025, 1, 1);
    r.dVal = EncodeDate(2026, 1, 1);
    TArmaCollectionItem& a = p.arma.New();
    a.tpArma = taUsoRestrito;
    a.nSerie = "S1";
    a.nCano = "C1";
    a.descr = "PISTOLA";
    Escreve(nfe);
    EXPECT_EQ(
        "<detExport><exportInd><nRE>123</nRE><chNFe>1234</chNFe><qExport>3.0000</qExport></exportInd></detExport>",
        Grupo(*writer, "infNFe/det/prod/detExport"));
    EXPECT_EQ("<rastro><nLote>L1</nLote><qLote>1.500</qLote><dFab>2025-01-01</dFab><dVal>2026-01-01</dVal></rastro>",
              Grupo(*writer, "infNFe/det/prod/rastro"));
    EXPECT_EQ("<arma><tpArma>1</tpArma><nSerie>S1</nSerie><nCano>C1</nCano><descr>PISTOLA</descr></arma>",
              Grupo(*writer, "infNFe/det/prod/arma"));
    EXPECT_EQ(
        1u,
        AlertasCom(*writer, LinhaAlerta("I53", "nRE", "Número do Registro de Exportação", "Conteúdo inválido")).size());
    EXPECT_EQ(1u,
              AlertasCom(*writer, "ID:I54/chNFe(Chave de acesso das NF-e referenciadas) - Conteúdo inválido").size());
}

// Layout 4.00 accepts one med group per product. The second is written anyway and raises the count
// alert; as both entries are identical, it makes no difference which one Grupo returns.
TEST_F(NFeWriterTest, MedicinesAboveTheLimitOfTheVersion)
{
    TNFe nfe = NotaBase(4.00, 55);
    for (int i = 0; i < 2; ++i) {
        TMedCollectionItem& m = Produto(nfe).med.New();
        m.cProdANVISA = "1234567890123";
        m.vPMC = Currency::fromInt(10);
    }
    Escreve(nfe);
    EXPECT_EQ(2, Conta(*writer, "infNFe/det/prod", "med"));
    EXPECT_EQ("<med><cProdANVISA>1234567890123</cProdANVISA><vPMC>10.00</vPMC></med>",
              Grupo(*writer, "infNFe/det/prod/med"));
    EXPECT_EQ(std::vector<std::string>({LinhaAlerta("K01", "med", "Numero do item", Ocorrencias + "1")}),
              writer->ListaDeAlertas());
}

// One note is written under two layouts. Under 1.10 the engine capacity and traction fields change
// tag, and the group ends at cMod.
TEST_F(NFeWriterTest, VehicleByVersion)
{
    TNFe nfe = NotaBase(4.00, 55);
    TveicProd& v = Produto(nfe).veicProd;
    v.tpOP = toVendaConcessionaria;
    v.chassi = "9BWZZZ377VT004251";
    v.cCor = "1";
    v.xCor = "BRANCO";
    v.pot = "100";
    v.Cilin = "1600";
    v.pesoL = "1000";
    v.pesoB = "1100";
    v.nSerie = "123";
    v.tpComb = "16";
    v.nMotor = "M1";
    v.CMT = "000001500";
    v.dist = "2500";
    v.anoMod = 2025;
    v.anoFab = 2024;
    v.tpPint = "M";
    v.tpVeic = 6;
    v.espVeic = 1;
    v.VIN = "R";
    v.condVeic = cvAcabado;
    v.cMod = "123456";
    v.cCorDENATRAN = "02";
    v.lota = 5;
    // Zero is a real value for this field, so it must appear as <tpRest>0</tpRest> and not be
    // dropped as empty.
    v.tpRest = 0;
    Escreve(nfe);
    EXPECT_EQ(
        "<veicProd><tpOp>1</tpOp><chassi>9BWZZZ377VT004251</chassi><cCor>1</cCor><xCor>BRANCO</xCor><pot>100</pot>"
        "<cilin>1600</cilin><pesoL>1000</pesoL><pesoB>1100</pesoB><nSerie>123</nSerie><tpComb>16</tpComb>"
        "<nMotor>M1</nMotor><CMT>000001500</CMT><dist>2500</dist><anoMod>2025</anoMod><anoFab>2024</anoFab>"
        "<tpPint>M</tpPint><tpVeic>6</tpVeic><espVeic>1</espVeic><VIN>R</VIN><condVeic>1</condVeic>"
        "<cMod>123456</cMod><cCorDENATRAN>02</cCorDENATRAN><lota>5</lota><tpRest>0</tpRest></veicProd>",
        Grupo(*writer, "infNFe/det/prod/veicProd"));
    // The writer works on the caller's note rather than a copy, so changing the version here and
    // calling GerarXml again is enough. The note must therefore outlive such calls.
    nfe.infNFe.Versao = 1.10;
    writer->GerarXml();
    const std::string antigo = Grupo(*writer, "infNFe/det/prod/veicProd");
    EXPECT_TRUE(Contem(antigo, "<CM3>1600</CM3>")) << antigo;
    EXPECT_TRUE(Contem(antigo, "<CMKG>000001500</CMKG>")) << antigo;
    // The closing tag right after cMod proves that cCorDENATRAN, lota and tpRest are left out,
    // although the model still holds them.
    EXPECT_TRUE(Contem(antigo, "<cMod>123456</cMod></veicProd>")) << antigo;
}

// The shares depend on the product code: 210203001 writes all three, even those at zero, while
// 320102001 drops them although pGLP is 100. A share of exactly 100 takes two places, 100.00;
// others take four, as in 60.5000.
TEST_F(NFeWriterTest, LpgSharesOfExactlyOneHundredHaveTwoPlaces)
{
    struct Caso {
        int anp;
        Currency glp;
        std::string esperado;
    };
    const Caso casos[] = {
        {210203001, Currency::fromInt(100),
         "<comb><cProdANP>210203001</cProdANP><descANP>GLP</descANP><pGLP>100.00</pGLP><pGNn>0.0000</pGNn>"
         "<pGNi>0.0000</pGNi><UFCons>SP</UFCons></comb>"},
        {210203001, Currency::fromRaw(605000),
         "<comb><cProdANP>210203001</cProdANP><descANP>GLP</descANP><pGLP>60.5000</pGLP><pGNn>0.0000</pGNn>"
         "<pGNi>0.0000</pGNi><UFCons>SP</UFCons></comb>"},
        {320102001, Currency::fromInt(100),
         "<comb><cProdANP>320102001</cProdANP><descANP>GLP</descANP><UFCons>SP</UFCons></comb>"},
    };
    for (const Caso& c : casos) {
        TNFe nfe = NotaBase(4.00, 55);
        TComb& comb = Produto(nfe).comb;
        comb.cProdANP = c.anp;
        comb.descANP = "GLP";
        comb.pGLP = c.glp;
        comb.UFcons = "SP";
        Escreve(nfe);
        EXPECT_EQ(c.esperado, Grupo(*writer, "infNFe/det/prod/comb"));
    }
}

// Covers the optional fuel groups in their fixed order. The two-place form for 100 does not extend
// to pOrig, which stays 100.0000.
TEST_F(NFeWriterTest, FuelWithPumpCideOriginAndConsumptionState)
{
    TNFe nfe = NotaBase(4.00, 55);
    TComb& comb = Produto(nfe).comb;
    comb.cProdANP = 320102001;
    comb.descANP = "GASOLINA C COMUM";
    comb.CODIF = "123";
    comb.qTemp = Currency::fromInt(40);
    // XX is no Brazilian state, so it is written as given and yields the single alert expected
    // below.
    comb.UFcons = "XX";
    comb.CIDE.qBCProd = Currency::fromInt(40);
    // Raw 1000 is a rate of 0.1000, consistent with the amounts around it: 40 x 0.1000 = 4.00.
    comb.CIDE.vAliqProd = Currency::fromRaw(1000);
    comb.CIDE.vCIDE = Currency::fromInt(4);
    comb.encerrante.nBico = 1;
    comb.encerrante.nTanque = 2;
    comb.encerrante.vEncIni = Currency::fromInt(1000);
    comb.encerrante.vEncFin = Currency::fromInt(1040);
    comb.pBio = Currency::fromInt(14);
    TorigCombCollectionItem& o = comb.origComb.New();
    o.indImport = iiNacional;
    o.cUFOrig = 35;
    o.pOrig = Currency::fromInt(100);
    Escreve(nfe);
    EXPECT_EQ("<comb><cProdANP>320102001</cProdANP><descANP>GASOLINA C COMUM</descANP><CODIF>123</CODIF>"
              "<qTemp>40.0000</qTemp><UFCons>XX</UFCons><CIDE><qBCProd>40.0000</qBCProd><vAliqProd>0.1000</vAliqProd>"
              "<vCIDE>4.00</vCIDE></CIDE><encerrante><nBico>1</nBico><nTanque>2</nTanque><vEncIni>1000.000</vEncIni>"
              "<vEncFin>1040.000</vEncFin></encerrante><pBio>14.0000</pBio><origComb><indImport>0</indImport>"
              "<cUFOrig>35</cUFOrig><pOrig>100.0000</pOrig></origComb></comb>",
              Grupo(*writer, "infNFe/det/prod/comb"));
    // The alert names the model's property, one letter apart from the element.
    EXPECT_EQ(std::vector<std::string>({LinhaAlerta("L120", "UFcons", "Sigla da UF de consumo", "Conteúdo inválido")}),
              writer->ListaDeAlertas());

    // The nozzle number decides whether the pump group exists: at zero the whole group disappears,
    // even though the tank and both readings are still filled in.
    comb.encerrante.nBico = 0;
    writer->GerarXml();
    EXPECT_FALSE(Contem(Grupo(*writer, "infNFe/det/prod/comb"), "<encerrante>"));
}

// The old tax groups write their unset amounts as 0.00 instead of omitting them: ICMSComb shows
// zero ST values beside 100.00 and 18.00, and ICMSCons appears with nothing but its state filled
// in.
TEST_F(NFeWriterTest, FuelBeforeLayout2WithIcmsValuesWritesTheOldGroups)
{
    TNFe nfe = NotaBase(1.10, 55);
    TComb& comb = Produto(nfe).comb;
    comb.cProdANP = 320102001;
    comb.pMixGN = Currency::fromInt(5);
    comb.ICMS.vBCICMS = Currency::fromInt(100);
    comb.ICMS.vICMS = Currency::fromInt(18);
    comb.ICMSCons.UFcons = "RJ";
    Escreve(nfe);
    EXPECT_EQ("<comb><cProdANP>320102001</cProdANP><pMixGN>5.0000</pMixGN><ICMSComb><vBCICMS>100.00</vBCICMS>"
              "<vICMS>18.00</vICMS><vBCICMSST>0.00</vBCICMSST><vICMSST>0.00</vICMSST></ICMSComb><ICMSCons>"
              "<vBCICMSSTCons>0.00</vBCICMSSTCons><vICMSSTCons>0.00</vICMSSTCons><UFCons>RJ</UFCons></ICMSCons></comb>",
              Grupo(*writer, "infNFe/det/prod/comb"));
}
