// Totals, transport, billing, payment, intermediary, additional information,
// export, purchase, sugar cane and the responsible technician.
#include "tests/fiscal/nfe/NFeWriterTestSupport.h"

#include "fiscal/base/DFeXmlUtil.h"
#include "fiscal/base/DateTime.h"
#include "fiscal/base/TextUtils.h"

using namespace qvfiscal;
using namespace qvtest;

// The layout version decides which totals exist. vICMSDeson and vICMSUFDest start at 3.10, and the
// FCP, monophasic and returned IPI rows appear in 4.00. The products total and the note total of
// 51.80 come from the base note.
TEST_F(NFeWriterTest, IcmsTotalRowsByVersion)
{
    struct Caso {
        double versao;
        std::string esperado;
    };
    // The 4.00 row is listed without vICMSUFDest. The loop inserts it after vICMSDeson before
    // comparing, so an edit of this row must keep that tag as it is.
    const Caso casos[] = {
        {4.00,
         "<ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP><vBCST>0.00</vBCST>"
         "<vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><qBCMono>12.35</qBCMono><vProd>51.80</vProd>"
         "<vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI>"
         "<vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>51.80</vNF>"
         "<vTotTrib>5.00</vTotTrib></ICMSTot>"},
        {3.10, "<ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vICMSUFDest>1.00</vICMSUFDest>"
               "<vBCST>0.00</vBCST><vST>0.00</vST><vProd>51.80</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg>"
               "<vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS>"
               "<vOutro>0.00</vOutro><vNF>51.80</vNF><vTotTrib>5.00</vTotTrib></ICMSTot>"},
        {2.00,
         "<ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vBCST>0.00</vBCST><vST>0.00</vST><vProd>51.80</vProd>"
         "<vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI><vPIS>0.00</vPIS>"
         "<vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>51.80</vNF><vTotTrib>5.00</vTotTrib></ICMSTot>"},
    };
    for (const Caso& c : casos) {
        TNFe nfe = NotaBase(c.versao, 55);
        // The three values are set for every version, so a row missing from the result is due to
        // the layout and not to an empty field. The quantity 12.3456 is rounded to 12.35.
        nfe.Total.ICMSTot.vTotTrib = V(5);
        nfe.Total.ICMSTot.qBCMono = V(12.3456);
        nfe.Total.ICMSTot.vICMSUFDest = V(1);
        Escreve(nfe);
        // The monophasic quantity has two places here, as the money values.
        const std::string esperado = c.versao >= 4.00
                                         ? ReplaceAll(c.esperado, "<vICMSDeson>0.00</vICMSDeson>",
                                                      "<vICMSDeson>0.00</vICMSDeson><vICMSUFDest>1.00</vICMSUFDest>")
                                         : c.esperado;
        EXPECT_EQ(esperado, Grupo(*writer, "infNFe/total/ICMSTot")) << c.versao;
    }
}

// The first run shows that some fields do not open their group by themselves, and the second fills
// in what does.
TEST_F(NFeWriterTest, ServiceAndRetentionTotalsOnlyWithTheirLeadingValues)
{
    TNFe nfe = NotaBase(4.00, 55);
    // A date and a retained amount without any service value leave ISSQNtot out.
    nfe.Total.ISSQNtot.dCompet = EncodeDate(2025, 3, 4);
    nfe.Total.ISSQNtot.vISSRet = V(1);
    Escreve(nfe);
    EXPECT_EQ("", Grupo(*writer, "infNFe/total/ISSQNtot"));
    EXPECT_EQ("", Grupo(*writer, "infNFe/total/retTrib"));

    nfe.Total.ISSQNtot.vServ = V(100);
    nfe.Total.ISSQNtot.cRegTrib = RTISSMEEPP;
    nfe.Total.retTrib.vIRRF = V(1.5);
    // The date and the retention given before the first run now appear as well, since they stayed
    // in the note and the group is open.
    writer->GerarXml();
    EXPECT_EQ(
        "<ISSQNtot><vServ>100.00</vServ><dCompet>2025-03-04</dCompet><vISSRet>1.00</vISSRet><cRegTrib>6</cRegTrib>"
        "</ISSQNtot>",
        Grupo(*writer, "infNFe/total/ISSQNtot"));
    // One retention is enough for retTrib, and those left at zero have no element in it.
    EXPECT_EQ("<retTrib><vIRRF>1.50</vIRRF></retTrib>", Grupo(*writer, "infNFe/total/retTrib"));
}

// Every row has the same single duplicate, so the rows differ only in the invoice. Without an
// invoice, cobr holds the duplicate alone.
TEST_F(NFeWriterTest, BillingWithInvoiceAndDuplicates)
{
    struct Caso {
        const char* nome;
        double versao;
        // Decides whether a zero discount is written: vDesc appears as 0.00 when this is true in
        // 4.00, and is left out when false. In 3.10 the option has no effect on it.
        bool fatObrigatorio;
        // Null and empty are different cases. Null leaves the invoice untouched, while an empty
        // text still fills in its amounts, so that the group is written without a number.
        const char* nFat; // null: no invoice
        std::string esperado;
        int alertasNFat;
    };
    const Caso casos[] = {
        {"duplicates only", 4.00, true, nullptr,
         "<cobr><dup><nDup>001</nDup><dVenc>2025-04-04</dVenc><vDup>51.80</vDup></dup></cobr>", 0},
        {"invoice with required fields", 4.00, true, "123",
         "<cobr><fat><nFat>123</nFat><vOrig>51.80</vOrig><vDesc>0.00</vDesc><vLiq>51.80</vLiq></fat>"
         "<dup><nDup>001</nDup><dVenc>2025-04-04</dVenc><vDup>51.80</vDup></dup></cobr>",
         0},
        // The layout refuses an empty nFat: the element is left out, the
        // alert stays.
        {"invoice without a number", 4.00, true, "",
         "<cobr><fat><vOrig>51.80</vOrig><vDesc>0.00</vDesc><vLiq>51.80</vLiq></fat>"
         "<dup><nDup>001</nDup><dVenc>2025-04-04</dVenc><vDup>51.80</vDup></dup></cobr>",
         1},
        {"invoice with optional fields", 4.00, false, "123",
         "<cobr><fat><nFat>123</nFat><vOrig>51.80</vOrig><vLiq>51.80</vLiq></fat>"
         "<dup><nDup>001</nDup><dVenc>2025-04-04</dVenc><vDup>51.80</vDup></dup></cobr>",
         0},
        {"3.10 keeps the invoice optional", 3.10, true, "123",
         "<cobr><fat><nFat>123</nFat><vOrig>51.80</vOrig><vLiq>51.80</vLiq></fat>"
         "<dup><nDup>001</nDup><dVenc>2025-04-04</dVenc><vDup>51.80</vDup></dup></cobr>",
         0},
    };
    for (const Caso& c : casos) {
        TNFe nfe = NotaBase(c.versao, 55);
        if (c.nFat) {
            nfe.Cobr.Fat.nFat = c.nFat;
            nfe.Cobr.Fat.vOrig = V(51.8);
            // vDesc is left at zero so that the option and the version alone decide whether it is
            // written.
            nfe.Cobr.Fat.vLiq = V(51.8);
        }
        TDupCollectionItem& d = nfe.Cobr.Dup.New();
        d.nDup = "001";
        d.dVenc = EncodeDate(2025, 4, 4);
        d.vDup = V(51.8);
        writer = std::make_unique<TNFeXmlWriter>(nfe);
        // Set between building the writer and running it, since GerarXml reads the option while it
        // writes.
        writer->Opcoes().CamposFatObrigatorios = c.fatObrigatorio;
        writer->GerarXml();
        EXPECT_EQ(c.esperado, Grupo(*writer, "infNFe/cobr")) << c.nome;
        // The count is 0 or 1. The filter looks for the alert on the invoice number, so alerts
        // about other fields do not matter here.
        EXPECT_EQ(static_cast<std::size_t>(c.alertasNFat),
                  AlertasCom(*writer, LinhaAlerta("Y03", "nFat", "Número da fatura", MsgNenhumValor)).size())
            << c.nome;
    }
    TNFe nfe = NotaBase(4.00, 55);
    // One more than the limit of 120. All 121 are written and the excess gives a single alert, not
    // one for each extra duplicate.
    for (int i = 0; i < 121; ++i)
        nfe.Cobr.Dup.New().vDup = V(1);
    Escreve(nfe);
    EXPECT_EQ(121, Conta(*writer, "infNFe/cobr", "dup"));
    EXPECT_EQ(1u, AlertasCom(*writer, LinhaAlerta("Y07", "dup", "Grupo Duplicata", Ocorrencias + "120")).size());
}

// In 4.00 one pag holds a detPag for each payment and then the change. In 3.10 each payment is a
// pag of its own, with neither indPag nor the change. Without payments, 4.00 still writes the pag
// element.
TEST_F(NFeWriterTest, PaymentsByVersion)
{
    struct Caso {
        const char* nome;
        double versao;
        int pagamentos;
        // Two payments of 30.00 make 60.00 against a note of 51.80, which leaves 8.20.
        double troco;
        std::string esperado; // every pag element, joined
    };
    const Caso casos[] = {
        {"4.00 with change", 4.00, 2, 8.2,
         "<pag><detPag><indPag>0</indPag><tPag>01</tPag><vPag>30.00</vPag></detPag><detPag><indPag>0</indPag>"
         "<tPag>01</tPag><vPag>30.00</vPag></detPag><vTroco>8.20</vTroco></pag>"},
        {"4.00 without payments", 4.00, 0, 0, "<pag></pag>"},
        {"4.00 with only the change", 4.00, 0, 1, "<pag><vTroco>1.00</vTroco></pag>"},
        {"3.10 NFC-e", 3.10, 2, 8.2,
         "<pag><tPag>01</tPag><vPag>30.00</vPag></pag><pag><tPag>01</tPag><vPag>30.00</vPag></pag>"},
    };
    for (const Caso& c : casos) {
        TNFe nfe = NotaBase(c.versao, 65);
        // The base note brings a payment of its own. Clearing the list makes pagamentos the exact
        // number written.
        nfe.pag.Clear();
        for (int i = 0; i < c.pagamentos; ++i) {
            TpagCollectionItem& p = nfe.pag.New();
            // The payment type is not set, so the 01 expected in tPag is the default of a new
            // payment.
            p.indPag = ipVista;
            p.vPag = V(30);
        }
        nfe.pag.vTroco = V(c.troco);
        Escreve(nfe);
        std::string pags;
        // Grupo would give just the first pag, and 3.10 has several, so they are gathered from the
        // first child of the root. An empty node prints in its short form, which is turned into
        // the long one used in the table.
        for (TQvXmlNode* no : writer->Document().Root()->Childrens()[0]->Childrens().FindAll("pag"))
            pags += no->OuterXml() == "<pag/>" ? "<pag></pag>" : no->OuterXml();
        EXPECT_EQ(c.esperado, pags) << c.nome;
    }
}

// Reuses the payment of the base note, which is where the amount of 51.80 comes from.
TEST_F(NFeWriterTest, PaymentWithProcessorAndCard)
{
    TNFe nfe = NotaBase();
    TpagCollectionItem& p = nfe.pag[0];
    p.tPag = fpCartaoCredito;
    p.xPag = "CARTAO";
    // The state of the payment is given without CNPJPag. That tag is then written empty and
    // reported, while the CNPJ set below belongs to the card group.
    p.UFPag = "SP";
    p.tpIntegra = tiPagIntegrado;
    p.CNPJ = "11222333000181";
    p.tBand = bcMasterCard;
    p.cAut = "123456";
    Escreve(nfe);
    EXPECT_EQ("<detPag><tPag>03</tPag><xPag>CARTAO</xPag><vPag>51.80</vPag><CNPJPag></CNPJPag><UFPag>SP</UFPag>"
              "<card><tpIntegra>1</tpIntegra><CNPJ>11222333000181</CNPJ><tBand>02</tBand><cAut>123456</cAut></card>"
              "</detPag>",
              Grupo(*writer, "infNFe/pag/detPag"));
    EXPECT_EQ(std::vector<std::string>(
                  {LinhaAlerta("YA03c", "CNPJPag", "CNPJ Transacional do Pagamento", "Nenhum valor informado")}),
              writer->ListaDeAlertas());
}

TEST_F(NFeWriterTest, TransportWithCarrierVehiclesAndVolumes)
{
    TNFe nfe = NotaBase(4.00, 55);
    TTransp& t = nfe.Transp;
    t.modFrete = mfContaEmitente;
    // The punctuation is removed on output, here and in the IE and the CFOP. The 14 digits that
    // remain select the CNPJ tag.
    t.Transporta.CNPJCPF = "11.222.333/0001-81";
    t.Transporta.xNome = "TRANSPORTES RAPIDOS";
    t.Transporta.IE = "110.042.490-114";
    t.Transporta.xEnder = "RUA C, 1";
    t.Transporta.xMun = "SAO PAULO";
    t.Transporta.UF = "SP";
    t.retTransp.vServ = V(100);
    t.retTransp.CFOP = "5.352";
    t.retTransp.cMunFG = 3550308;
    t.veicTransp.placa = "ABC1D23";
    t.veicTransp.UF = "SP";
    // Six trailers against a limit of five. The plates end in 0 to 5, so finding REB0005 in the
    // XML proves that the one above the limit was kept.
    for (int i = 0; i < 6; ++i)
        t.Reboque.New().placa = "REB000" + std::to_string(i);
    t.vagao = "V1";
    TVolCollectionItem& v = t.Vol.New();
    v.qVol = 2;
    v.esp = "CAIXA";
    v.pesoL = V(10.5);
    v.pesoB = V(11);
    v.Lacres.New().nLacre = "L1";
    v.Lacres.New().nLacre = "L2";
    Escreve(nfe);
    const std::string transp = Grupo(*writer, "infNFe/transp");
    // Compares the part before the first trailer. The text from the last trailer to the end of the
    // group is checked further down, so the trailers between them are covered by the count alone.
    EXPECT_EQ("<transp><modFrete>0</modFrete><transporta><CNPJ>11222333000181</CNPJ><xNome>TRANSPORTES RAPIDOS</xNome>"
              "<IE>110042490114</IE><xEnder>RUA C, 1</xEnder><xMun>SAO PAULO</xMun><UF>SP</UF></transporta>"
              "<retTransp><vServ>100.00</vServ><vBCRet>0.00</vBCRet><pICMSRet>0.00</pICMSRet><vICMSRet>0.00</vICMSRet>"
              "<CFOP>5352</CFOP><cMunFG>3550308</cMunFG></retTransp><veicTransp><placa>ABC1D23</placa><UF>SP</UF>"
              "</veicTransp>",
              transp.substr(0, transp.find("<reboque>")));
    EXPECT_EQ(6, Conta(*writer, "infNFe/transp", "reboque"));
    // Weights have three decimals, and each seal gets a lacres element of its own.
    EXPECT_TRUE(Contem(transp, "<reboque><placa>REB0005</placa></reboque><vagao>V1</vagao><vol><qVol>2</qVol>"
                               "<esp>CAIXA</esp><pesoL>10.500</pesoL><pesoB>11.000</pesoB><lacres><nLacre>L1</nLacre>"
                               "</lacres><lacres><nLacre>L2</nLacre></lacres></vol></transp>"))
        << transp;
    EXPECT_EQ(std::vector<std::string>({LinhaAlerta("X22", "reboque", "Reboque", Ocorrencias + "5")}),
              writer->ListaDeAlertas());

    // A fresh carrier clears the fields of the first run. The word ISENTO is kept as it is,
    // although the numeric IE above lost its punctuation, and the empty fields leave no tags.
    t.Transporta = TTransporta();
    t.Transporta.IE = "ISENTO";
    writer->GerarXml();
    EXPECT_EQ("<transporta><IE>ISENTO</IE></transporta>", Grupo(*writer, "infNFe/transp/transporta"));
}

TEST_F(NFeWriterTest, AdditionalInformationWithObservationsAndProcesses)
{
    TNFe nfe = NotaBase(4.00, 55);
    TInfAdic& a = nfe.InfAdic;
    a.infAdFisco = "DOCUMENTO EMITIDO POR ME";
    // Cleaning joins the two spaces into one, turns the line break into a semicolon and takes off
    // the accent, as the expected text shows.
    a.infCpl = "Obrigado  pela\npreferência";
    TobsContCollectionItem& o = a.obsCont.New();
    // The name is over the size limit and ends in a space. It is written as given, trailing space
    // included, and reported.
    o.xCampo = "CAMPO COM VINTE E UMA ";
    o.xTexto = "TEXTO";
    // With the one above, these ten make eleven observations, one over the limit of 10.
    for (int i = 0; i < 10; ++i) {
        TobsContCollectionItem& x = a.obsCont.New();
        x.xCampo = "C";
        x.xTexto = "T";
    }
    TobsFiscoCollectionItem& f = a.obsFisco.New();
    // An empty name does not drop the observation: the attribute goes out empty and an alert is
    // given.
    f.xCampo = "";
    f.xTexto = "FISCO";
    TprocRefCollectionItem& p = a.procRef.New();
    p.nProc = "123";
    p.indProc = ipSEFAZ;
    p.tpAto = taTermoAcordo;
    Escreve(nfe);
    const std::string inf = Grupo(*writer, "infNFe/infAdic");
    // Zero means that the group starts with this text. The ten short observations that follow are
    // left out of the comparison.
    EXPECT_EQ(0u, inf.find("<infAdic><infAdFisco>DOCUMENTO EMITIDO POR ME</infAdFisco><infCpl>Obrigado pela;preferencia"
                           "</infCpl><obsCont xCampo=\"CAMPO COM VINTE E UMA \"><xTexto>TEXTO</xTexto></obsCont>"))
        << inf;
    EXPECT_TRUE(Contem(inf, "<obsFisco xCampo=\"\"><xTexto>FISCO</xTexto></obsFisco><procRef><nProc>123</nProc>"
                            "<indProc>0</indProc><tpAto>08</tpAto></procRef></infAdic>"))
        << inf;
    // The alerts come in the order in which the groups are written: the count of obsCont, its long
    // name, then the empty name in obsFisco.
    EXPECT_EQ(std::vector<std::string>(
                  {LinhaAlerta("Z04", "obsCont", "Observações de interesse do Contribuite", Ocorrencias + "10"),
                   LinhaAlerta("ZO5", "xCampo", "Identificação do Campo", "Tamanho maior que o máximo permitido"),
                   LinhaAlerta("ZO8", "xCampo", "Identificação do Campo", "Nenhum valor informado")}),
              writer->ListaDeAlertas());
}

TEST_F(NFeWriterTest, ExportPurchaseIntermediaryAndSugarCane)
{
    TNFe nfe = NotaBase(4.00, 55);
    // The exit fields and UFembarq are filled together, so the version decides which pair is
    // written: UFSaidaPais and xLocExporta in 4.00, UFEmbarq and xLocEmbarq in 2.00.
    nfe.exporta.UFSaidaPais = "SP";
    nfe.exporta.xLocExporta = "PORTO DE SANTOS";
    nfe.exporta.UFembarq = "RJ";
    // The euro sign does not survive the cleaning of the text, which makes this an order that is
    // filled in but comes out blank.
    nfe.compra.xPed = "€";
    nfe.infIntermed.CNPJ = "11222333000181";
    nfe.infIntermed.idCadIntTran = "LOJA123";
    Tcana& c = nfe.cana;
    c.safra = "2024/2025";
    c.ref = "03/2025";
    TForDiaCollectionItem& d = c.fordia.New();
    // The day becomes an attribute without a leading zero, while the quantity below is an element
    // with ten decimals.
    d.dia = 1;
    d.qtde = V(10);
    c.qTotMes = 10;
    TDeducCollectionItem& x = c.deduc.New();
    x.xDed = "TAXA";
    x.vDed = V(1);
    c.vFor = V(100);
    Escreve(nfe);
    EXPECT_EQ("<exporta><UFSaidaPais>SP</UFSaidaPais><xLocExporta>PORTO DE SANTOS</xLocExporta></exporta>",
              Grupo(*writer, "infNFe/exporta"));
    // A text that comes out blank after cleaning still gives the group.
    EXPECT_EQ("<compra><xPed></xPed></compra>", Grupo(*writer, "infNFe/compra"));
    EXPECT_EQ("<infIntermed><CNPJ>11222333000181</CNPJ><idCadIntTran>LOJA123</idCadIntTran></infIntermed>",
              Grupo(*writer, "infNFe/infIntermed"));
    // The totals that were not filled in, qTotAnt, qTotGer, vTotDed and vLiqFor, are still written
    // as zeros.
    EXPECT_EQ("<cana><safra>2024/2025</safra><ref>03/2025</ref><forDia dia=\"1\"><qtde>10.0000000000</qtde></forDia>"
              "<qTotMes>10.0000000000</qTotMes><qTotAnt>0.0000000000</qTotAnt><qTotGer>0.0000000000</qTotGer>"
              "<deduc><xDed>TAXA</xDed><vDed>1.00</vDed></deduc><vFor>100.00</vFor><vTotDed>0.00</vTotDed>"
              "<vLiqFor>0.00</vLiqFor></cana>",
              Grupo(*writer, "infNFe/cana"));

    nfe.infNFe.Versao = 2.00;
    writer->GerarXml();
    // The place of embarkation was not given, yet its tag is written empty beside the state. The
    // intermediary group has no place in 2.00 and disappears, although its data is still in the
    // note.
    EXPECT_EQ("<exporta><UFEmbarq>RJ</UFEmbarq><xLocEmbarq></xLocEmbarq></exporta>", Grupo(*writer, "infNFe/exporta"));
    EXPECT_EQ("", Grupo(*writer, "infNFe/infIntermed"));
}

TEST_F(NFeWriterTest, TechnicianCodeGoesOnlyAsItsHash)
{
    const std::string csrt = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
    TNFe nfe = NotaBase();
    nfe.infRespTec.CNPJ = "11222333000181";
    nfe.infRespTec.xContato = "SUPORTE";
    nfe.infRespTec.email = "suporte@example.com";
    nfe.infRespTec.fone = "1133335555";
    // The number and the hash stored in the note are ignored: the first run writes neither. They
    // come from the writer's own IdCSRT and CSRT, set further down.
    nfe.infRespTec.idCSRT = 9;
    nfe.infRespTec.hashCSRT = "do modelo";
    Escreve(nfe);
    // The closing tag is left out, so the same text can start both expected groups, with and
    // without the hash.
    const std::string sem = "<infRespTec><CNPJ>11222333000181</CNPJ><xContato>SUPORTE</xContato>"
                            "<email>suporte@example.com</email><fone>1133335555</fone>";
    EXPECT_EQ(sem + "</infRespTec>", Grupo(*writer, "infNFe/infRespTec"));

    writer->IdCSRT = 1;
    writer->CSRT = csrt;
    // The new format spells out every part of an alert, which gives the search at the end more
    // text in which the code could show up.
    writer->Opcoes().FormatoAlerta = "%ID%|%TAG%|%DESCRICAO%|%MSG%";
    writer->GerarXml();
    // The hash covers the code and the digits of the note's ID, so it differs from note to note.
    // OnlyNumber removes the letters in front of the key.
    const std::string hash = HashCSRT(csrt, OnlyNumber(nfe.infNFe.ID));
    // Stops the test if the length is wrong. An empty hash would otherwise match an empty hashCSRT
    // element in the comparison below.
    ASSERT_EQ(28u, hash.size());
    EXPECT_EQ(sem + "<idCSRT>01</idCSRT><hashCSRT>" + hash + "</hashCSRT></infRespTec>",
              Grupo(*writer, "infNFe/infRespTec"));
    // The plain code must not appear in the whole document nor, in the loop below, in any alert.
    EXPECT_FALSE(Contem(writer->Document().Xml(), csrt));
    for (const std::string& a : writer->ListaDeAlertas())
        EXPECT_FALSE(Contem(a, csrt)) << a;
}
