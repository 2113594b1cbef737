// The frame of the note: access key, root, infNFeSupl, signature, protocol,
// the header group ide with the referenced documents, and the file name.
#include "tests/fiscal/nfe/NFeWriterTestSupport.h"

#include "fiscal/base/AccessKey.h"
#include "fiscal/base/DateTime.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"
#include "tests/support/TestProgramFolder.h"

#include <functional>

using namespace qvfiscal;
using namespace qvtest;

// Runs TNFeXmlWriter over small sample notes and checks the frame of the XML, the alert list and
// the fields the writer stores back into the note. A test takes a TNFe from NotaBase, changes a
// few fields and hands it to Escreve, which leaves a writer in the fixture's writer member; Grupo
// then gives one group as text. The writer goes on working with that same TNFe, so a test can
// change the note or the options afterwards and call GerarXml again. Where an option must hold
// from the first run, the test builds the writer itself.
TEST_F(NFeWriterTest, DrawnNumericCodeIsWrittenBackAndKeptOnTheNextRun)
{
    TNFe nfe = NotaBase();
    // Zero asks for a drawn code. The run stores it in this same note, which is why nfe.Ide.cNF
    // can be read back below.
    nfe.Ide.cNF = 0;
    Escreve(nfe);
    // OnlyNumber drops the "NFe" prefix of the ID and leaves the digits of the key.
    const std::string chave = OnlyNumber(nfe.infNFe.ID);
    // The test stops here on a wrong length, because substr(35, 8) below throws on a string
    // shorter than 35 characters.
    ASSERT_EQ(44u, chave.size());
    EXPECT_EQ("NFe" + chave, nfe.infNFe.ID);
    EXPECT_NE(0, nfe.Ide.cNF);
    EXPECT_NE(nfe.Ide.nNF, nfe.Ide.cNF);
    // The numeric code takes the eight digits from index 35, padded with zeros. stoi removes the
    // padding, so a drawn 1234567, held in the key as 01234567, still compares equal.
    EXPECT_EQ(std::to_string(nfe.Ide.cNF), std::to_string(std::stoi(chave.substr(35, 8))));
    // The last character of the key is its check digit; subtracting '0' turns the character '7'
    // into the number 7, the form cDV has.
    EXPECT_EQ(chave.back() - '0', nfe.Ide.cDV);
    EXPECT_TRUE(ChaveAcessoValida(chave));

    // The code is no longer zero, so the second run must keep it. Drawing again would give the
    // same note another key and another file name.
    writer->GerarXml();
    EXPECT_EQ("NFe" + chave, nfe.infNFe.ID);
    EXPECT_EQ(chave + "-nfe.xml", writer->ObterNomeArquivo());
}

// When the avulsa group has a CNPJ, the key is built with that CNPJ in the place of the issuer's,
// and the group itself is written too.
TEST_F(NFeWriterTest, KeyCarriesTheAuthorityCnpjOfAnAuthorityNote)
{
    TNFe nfe = NotaBase(4.00, 55);
    nfe.Avulsa.CNPJ = "00394460005887";
    Escreve(nfe);
    // Two digits of state and four of year and month come first, so the CNPJ takes the 14 digits
    // from index 6.
    EXPECT_EQ("00394460005887", OnlyNumber(nfe.infNFe.ID).substr(6, 14));
    EXPECT_NE("", Grupo(*writer, "infNFe/avulsa"));
}

// Generates one note three times: without a protocol, with one at 4.00, and with the same one at
// 2.00. The root element and the date format have to follow the state of the note at each call.
TEST_F(NFeWriterTest, RootIsNfeProcWithTheProtocolWhenTheNoteIsAuthorised)
{
    TNFe nfe = NotaBase();
    Escreve(nfe);
    EXPECT_EQ("NFe", writer->Document().Root()->Name());

    nfe.procNFe.nProt = "135250000000001";
    nfe.procNFe.tpAmb = taHomologacao;
    nfe.procNFe.verAplic = "SP_NFCE_PL_009_V400";
    // The key comes from the ID that the first run stored in the note, so Escreve has to run
    // before this line.
    nfe.procNFe.chNFe = OnlyNumber(nfe.infNFe.ID);
    nfe.procNFe.dhRecbto = EncodeDate(2025, 3, 4) + EncodeTime(10, 20, 35);
    nfe.procNFe.digVal = "abc=";
    nfe.procNFe.cStat = 100;
    nfe.procNFe.xMotivo = "Autorizado o uso da NF-e";
    writer->GerarXml();
    TQvXmlNode* raiz = writer->Document().Root();
    // Both checks stop the test on failure, since the children are reached by index right after:
    // the note first, its protocol second.
    ASSERT_EQ("nfeProc", raiz->Name());
    ASSERT_EQ(2u, raiz->Childrens().Count());
    EXPECT_EQ("NFe", raiz->Childrens()[0]->Name());
    // OuterXml is compared whole, so a missing, extra or misplaced element in the protocol fails
    // the test. The homologation environment comes out as 2.
    EXPECT_EQ("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFCE_PL_009_V400</verAplic><chNFe>"
                  + nfe.procNFe.chNFe
                  + "</chNFe><dhRecbto>2025-03-04T10:20:35-03:00</dhRecbto><nProt>135250000000001</nProt>"
                    "<digVal>abc=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt>"
                    "</protNFe>",
              raiz->Childrens()[1]->OuterXml());
    EXPECT_NE(std::string::npos,
              writer->Document().Xml().find("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"));

    // At 2.00 the receipt time loses its UTC offset: 10:20:35-03:00 becomes 10:20:35.
    nfe.infNFe.Versao = 2.00;
    writer->GerarXml();
    EXPECT_NE(std::string::npos, writer->Document().Xml().find("<dhRecbto>2025-03-04T10:20:35</dhRecbto>"));
}

// The address with chNFe= holds ampersands, which may stand unescaped inside CDATA. The one with
// p= separates its parts with bars and is written as plain text.
TEST_F(NFeWriterTest, QrCodeIsCDataUnlessItCarriesParameters)
{
    struct Caso {
        double versao;
        std::string qr;
        std::string esperado;
    };
    const std::string url = "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta";
    const std::string semP = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe=1&nVersao=100&tpAmb=2";
    const std::string comP = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=3525|2|2|1|ABCDEF0123456789";
    // urlChave is filled for every row but shows up at 4.00 and not at 3.10. In the last row there
    // is no QR text, and then urlChave alone does not open the group.
    const Caso casos[] = {
        {4.00, semP,
         "<infNFeSupl><qrCode><![CDATA[" + semP + "]]></qrCode><urlChave>" + url + "</urlChave></infNFeSupl>"},
        {4.00, comP, "<infNFeSupl><qrCode>" + comP + "</qrCode><urlChave>" + url + "</urlChave></infNFeSupl>"},
        {3.10, comP, "<infNFeSupl><qrCode>" + comP + "</qrCode></infNFeSupl>"},
        {4.00, "", ""},
    };
    for (const Caso& c : casos) {
        TNFe nfe = NotaBase(c.versao);
        nfe.infNFeSupl.qrCode = c.qr;
        nfe.infNFeSupl.urlChave = url;
        Escreve(nfe);
        EXPECT_EQ(c.esperado, Grupo(*writer, "infNFeSupl")) << c.qr;
    }
}

// Crosses the signature option with a note that has signature values or lacks them. Escreve would
// generate before the option could be set, so the writer is built here.
TEST_F(NFeWriterTest, SignatureIsWrittenByTheSignatureOption)
{
    struct Caso {
        TQvTagAssinatura opcao;
        bool assinada;
        bool escrita;
    };
    // taSempre writes the group even without signature values, taNunca drops one that has them,
    // and taSomenteParaNaoAssinada is the exact reverse of taSomenteSeAssinada.
    const Caso casos[] = {
        {taSomenteSeAssinada, false, false},
        {taSomenteSeAssinada, true, true},
        {taSempre, false, true},
        {taNunca, true, false},
        {taSomenteParaNaoAssinada, false, true},
        {taSomenteParaNaoAssinada, true, false},
    };
    for (const Caso& c : casos) {
        TNFe nfe = NotaBase();
        if (c.assinada) {
            nfe.signature.DigestValue = "ZGln";
            nfe.signature.SignatureValue = "c2ln";
            nfe.signature.X509Certificate = "Y2VydA==";
        }
        writer = std::make_unique<TNFeXmlWriter>(nfe);
        writer->Opcoes().GerarTagAssinatura = c.opcao;
        writer->GerarXml();
        const std::string sig = Grupo(*writer, "Signature");
        EXPECT_EQ(c.escrita, !sig.empty()) << NomeMembro(c.opcao) << " " << c.assinada;
        if (c.escrita) {
            // The reference must point at the ID of infNFe with a leading "#", the way XML
            // signatures name an element of the same document. The writer also stores this URI in
            // the note, even when the note had no signature values.
            EXPECT_NE(std::string::npos, sig.find("URI=\"#" + nfe.infNFe.ID + "\"")) << sig;
            EXPECT_EQ("#" + nfe.infNFe.ID, nfe.signature.URI);
        }
    }
}

// Compares the whole ide group, so order and absence count as much as values. The adjustments show
// which optional elements each version takes and where they stand.
TEST_F(NFeWriterTest, HeaderFollowsTheLayoutVersion)
{
    struct Caso {
        const char* nome;
        double versao;
        int modelo;
        std::function<void(TNFe&)> ajuste;
        std::string esperado; // %DV% is the key's check digit
    };
    // At 2.00 the issue date is dEmi without a time, and idDest, indFinal and indPres are missing.
    // From the 3.10 row on it is dhEmi with an offset. indPag appears at 2.00 and 3.10,
    // indIntermed at 4.00. tpImp is 4 for model 65 and 1 for model 55.
    const Caso casos[] = {
        {"4.00 NFC-e", 4.00, 65, [](TNFe&) {},
         "<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA</natOp><mod>65</mod><serie>1</serie><nNF>42</nNF>"
         "<dhEmi>2025-03-04T10:20:30-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG>"
         "<tpImp>4</tpImp><tpEmis>1</tpEmis><cDV>%DV%</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><indFinal>1</indFinal>"
         "<indPres>1</indPres><indIntermed>0</indIntermed><procEmi>0</procEmi><verProc>Quorvel 1.0</verProc></ide>"},
        {"4.00 NF-e, exit date, contingency, credit note", 4.00, 55,
         [](TNFe& n) {
             // Date and time go into one value here and come out as dhSaiEnt; the 2.00 row fills
             // dSaiEnt and hSaiEnt separately and gets two elements.
             n.Ide.dSaiEnt = EncodeDate(2025, 3, 5) + EncodeTime(8, 0, 0);
             n.Ide.tpEmis = teContingencia;
             n.Ide.dhCont = EncodeDate(2025, 3, 4) + EncodeTime(9, 0, 0);
             n.Ide.xJust = "FALHA NA COMUNICACAO COM A SEFAZ";
             n.Ide.finNFe = fnCredito;
             // Written as 01, directly after finNFe.
             n.Ide.tpNFCredito = tcMultaJuros;
             n.Ide.cMunFGIBS = 3550308;
             n.Ide.dPrevEntrega = EncodeDate(2025, 3, 10);
         },
         "<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA</natOp><mod>55</mod><serie>1</serie><nNF>42</nNF>"
         "<dhEmi>2025-03-04T10:20:30-03:00</dhEmi><dhSaiEnt>2025-03-05T08:00:00-03:00</dhSaiEnt>"
         "<dPrevEntrega>2025-03-10</dPrevEntrega><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG>"
         "<cMunFGIBS>3550308</cMunFGIBS><tpImp>1</tpImp><tpEmis>2</tpEmis><cDV>%DV%</cDV><tpAmb>1</tpAmb>"
         "<finNFe>5</finNFe><tpNFCredito>01</tpNFCredito><indFinal>1</indFinal><indPres>1</indPres>"
         "<indIntermed>0</indIntermed><procEmi>0</procEmi><verProc>Quorvel 1.0</verProc>"
         "<dhCont>2025-03-04T09:00:00-03:00</dhCont><xJust>FALHA NA COMUNICACAO COM A SEFAZ</xJust></ide>"},
        {"3.10", 3.10, 55, [](TNFe& n) { n.Ide.indPag = ipPrazo; },
         "<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA</natOp><indPag>1</indPag><mod>55</mod><serie>1</serie>"
         "<nNF>42</nNF><dhEmi>2025-03-04T10:20:30-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest>"
         "<cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>%DV%</cDV><tpAmb>1</tpAmb>"
         "<finNFe>1</finNFe><indFinal>1</indFinal><indPres>1</indPres><procEmi>0</procEmi>"
         "<verProc>Quorvel 1.0</verProc></ide>"},
        {"2.00 with exit date and contingency", 2.00, 55,
         [](TNFe& n) {
             n.Ide.dSaiEnt = EncodeDate(2025, 3, 5);
             n.Ide.hSaiEnt = EncodeTime(8, 0, 0);
             // tpEmis stays 1 in this row and dhCont and xJust are written all the same, so at
             // this version they do not depend on the emission type.
             n.Ide.dhCont = EncodeDate(2025, 3, 4) + EncodeTime(9, 0, 0);
             n.Ide.xJust = "FALHA NA COMUNICACAO COM A SEFAZ";
         },
         "<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA</natOp><indPag>0</indPag><mod>55</mod><serie>1</serie>"
         "<nNF>42</nNF><dEmi>2025-03-04</dEmi><dSaiEnt>2025-03-05</dSaiEnt><hSaiEnt>08:00:00</hSaiEnt><tpNF>1</tpNF>"
         "<cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>%DV%</cDV><tpAmb>1</tpAmb>"
         "<finNFe>1</finNFe><procEmi>0</procEmi><verProc>Quorvel 1.0</verProc><dhCont>2025-03-04T09:00:00</dhCont>"
         "<xJust>FALHA NA COMUNICACAO COM A SEFAZ</xJust></ide>"},
    };
    for (const Caso& c : casos) {
        TNFe nfe = NotaBase(c.versao, c.modelo);
        c.ajuste(nfe);
        Escreve(nfe);
        // The check digit depends on the key of each row, so it is taken from the note, where
        // Escreve has just stored it. The replacement must therefore come after the run.
        EXPECT_EQ(ReplaceAll(c.esperado, "%DV%", std::to_string(nfe.Ide.cDV)), Grupo(*writer, "infNFe/ide")) << c.nome;
        EXPECT_EQ(std::vector<std::string>{}, writer->ListaDeAlertas()) << c.nome;
    }
}

// An invalid or empty header value adds an alert and does not stop the generation, nor is the
// value corrected or left out.
TEST_F(NFeWriterTest, InvalidHeaderCodesAreReportedAndStillWritten)
{
    TNFe nfe = NotaBase();
    nfe.Ide.cUF = 99;
    // Differs from the valid 3550308 used elsewhere in the last digit alone.
    nfe.Ide.cMunFG = 3550309;
    nfe.Ide.natOp = "";
    Escreve(nfe);
    const std::string ide = Grupo(*writer, "infNFe/ide");
    EXPECT_NE(std::string::npos, ide.find("<cUF>99</cUF>"));
    // A required text that is empty still gets its pair of tags.
    EXPECT_NE(std::string::npos, ide.find("<natOp></natOp>"));
    // The count of one also catches an alert reported twice for the same field.
    EXPECT_EQ(1u, AlertasCom(*writer, LinhaAlerta("B02", "cUF", "Código IBGE da UF", "Conteúdo inválido")).size());
    EXPECT_EQ(1u,
              AlertasCom(*writer, LinhaAlerta("B12", "cMunFG", "Código do Município FG", "Conteúdo inválido")).size());
    EXPECT_EQ(1u, AlertasCom(*writer,
                             LinhaAlerta("B04", "natOp", "Descrição da Natureza da Operação", "Nenhum valor informado"))
                      .size());
}

// Fills several kinds of reference in the same NFref item, since one item writes every part that
// has values rather than choosing one of them. It also covers the cleaning and padding of the
// parts.
TEST_F(NFeWriterTest, ReferencedDocumentsWriteEveryPartThatApplies)
{
    TNFe nfe = NotaBase(4.00, 55);
    TNFrefCollectionItem& a = nfe.Ide.NFref.New();
    const std::string chave = CompoeChaveAcesso(35, EncodeDate(2025, 3, 1), "11222333000181", 1, 41, 1, 87654321, 55);
    // Puts a dot after the fourth digit. The expected text has the plain key, so punctuation must
    // be removed on writing.
    a.refNFe = chave.substr(0, 4) + "." + chave.substr(4);
    a.RefNF.cUF = 35;
    // Month 13 is invalid: the text goes out unchanged and the B16 alert below reports it.
    a.RefNF.AAMM = "2513";
    a.RefNF.CNPJ = "11.222.333/0001-81";
    // The number 1 is written with two digits, as 01.
    a.RefNF.modelo = 1;
    a.RefNF.serie = 2;
    a.RefNF.nNF = 123;
    TNFrefCollectionItem& b = nfe.Ide.NFref.New();
    b.refNFeSig = "35250311222333000181550010000000411000000011";
    b.RefNFP.cUF = 35;
    b.RefNFP.AAMM = "2501";
    // One field serves both documents; after the punctuation is removed, 11 digits make it a CPF
    // element.
    b.RefNFP.CNPJCPF = "123.456.789-09";
    b.RefNFP.IE = "ISENTO";
    b.RefNFP.modelo = "04";
    b.RefNFP.serie = 1;
    b.RefNFP.nNF = 7;
    b.refCTe = "35250311222333000181570010000000011000000017";
    b.RefECF.modelo = ECFModRef2D;
    // The ECF numbers are padded with zeros: "1" becomes 001 and "345" becomes 000345.
    b.RefECF.nECF = "1";
    b.RefECF.nCOO = "345";
    Escreve(nfe);

    const std::string ide = Grupo(*writer, "infNFe/ide");
    // The searched text ends with the closing ide tag, which fixes the references as the last part
    // of the header.
    EXPECT_NE(std::string::npos,
              ide.find("<NFref><refNFe>" + chave
                       + "</refNFe><refNF><cUF>35</cUF>"
                         "<AAMM>2513</AAMM><CNPJ>11222333000181</CNPJ><mod>01</mod><serie>2</serie><nNF>123</nNF>"
                         "</refNF></NFref><NFref><refNFeSig>35250311222333000181550010000000411000000011</"
                         "refNFeSig><refNFP><cUF>35</cUF><AAMM>2501</AAMM>"
                         "<CPF>12345678909</CPF><IE>ISENTO</IE><mod>04</mod><serie>1</serie><nNF>7</nNF></refNFP>"
                         "<refCTe>35250311222333000181570010000000011000000017</refCTe><refECF><mod>2D</mod>"
                         "<nECF>001</nECF><nCOO>000345</nCOO></refECF></NFref></ide>"))
        << ide;
    // Two alerts and no more are expected, in the order of the items, so the references that are
    // not named here must pass without a report.
    EXPECT_EQ(std::vector<std::string>(
                  {LinhaAlerta("B16", "AAMM", "Ano e Mês", "Periodo inválido"),
                   LinhaAlerta("B20i", "refCTe", "Chave de acesso do CT-e referenciado", "Conteúdo inválido")}),
              AlertasCom(*writer, "ID:B"));
}

TEST_F(NFeWriterTest, ReferencedDocumentsAboveTheLimitAreAllWrittenWithOneAlert)
{
    TNFe nfe = NotaBase(4.00, 55);
    // One item above the limit of 999. The writer must neither cut the list nor repeat the alert
    // for further items.
    for (int i = 0; i < 1000; ++i)
        nfe.Ide.NFref.New().refNFeSig = "35250311222333000181550010000000421123456782";
    Escreve(nfe);
    EXPECT_EQ(1000, Conta(*writer, "infNFe/ide", "NFref"));
    EXPECT_EQ(
        std::vector<std::string>({LinhaAlerta("B12a", "NFref", "Quantidade de Documento Fiscal",
                                              "Número de ocorrências maior que o máximo permitido - Máximo 999")}),
        writer->ListaDeAlertas());
}

// Filling one field is enough to have an optional group written, so each line below opens one
// group. The groups not filled here, such as emit, det and total, come from NotaBase.
TEST_F(NFeWriterTest, InfNFeGroupsFollowTheLayoutOrder)
{
    TNFe nfe = NotaBase(4.00, 55);
    nfe.Dest.CNPJCPF = "12345678909";
    nfe.Retirada.xLgr = "RUA A";
    nfe.Entrega.xLgr = "RUA B";
    nfe.autXML.New().CNPJCPF = "11222333000181";
    nfe.Cobr.Dup.New().vDup = Currency::fromInt(10);
    nfe.infIntermed.CNPJ = "11222333000181";
    nfe.InfAdic.infCpl = "OBRIGADO";
    nfe.exporta.UFSaidaPais = "SP";
    nfe.compra.xPed = "P1";
    nfe.cana.safra = "2024/2025";
    nfe.infRespTec.CNPJ = "11222333000181";
    nfe.agropecuario.guiaTransito.tpGuia = tpgGTA;
    Escreve(nfe);
    std::vector<std::string> nomes;
    // Without a protocol the root is NFe, its first child is infNFe, and the children of that are
    // read in document order.
    for (TQvXmlNode* no : writer->Document().Root()->Childrens()[0]->Childrens())
        nomes.push_back(no->Name());
    EXPECT_EQ(std::vector<std::string>({"ide", "emit", "dest", "retirada", "entrega", "autXML", "det", "total",
                                        "transp", "cobr", "pag", "infIntermed", "infAdic", "exporta", "compra", "cana",
                                        "infRespTec", "agropecuario"}),
              nomes);
}

TEST_F(NFeWriterTest, PaymentGroupsFollowTheVersionAndModel)
{
    struct Caso {
        double versao;
        int modelo;
        int pagamentos;
        int pags; // pag elements under infNFe
    };
    // At 3.10 a model 65 note has one pag per payment and a model 55 note none. At 4.00 there is a
    // single pag, whether it holds two payments or no payment at all.
    const Caso casos[] = {{3.10, 65, 2, 2}, {3.10, 55, 2, 0}, {4.00, 55, 2, 1}, {4.00, 65, 0, 1}};
    for (const Caso& c : casos) {
        TNFe nfe = NotaBase(c.versao, c.modelo);
        // Removes whatever payments NotaBase brought, so the number in the row is exact.
        nfe.pag.Clear();
        for (int i = 0; i < c.pagamentos; ++i)
            nfe.pag.New().vPag = Currency::fromInt(1);
        Escreve(nfe);
        EXPECT_EQ(c.pags, Conta(*writer, "infNFe", "pag")) << c.versao << " " << c.modelo;
    }
}

// A municipality table that cannot be read ends the generation; what was
// built so far must not be left behind as if it were the note.
TEST_F(NFeWriterTest, FailedMunicipalityLookupLeavesNoTruncatedNote)
{
    TestProgramFolder pasta;
    TNFe nfe = NotaBase();
    // A complete run first, so that there is a document which the failing run could wrongly leave
    // behind.
    Escreve(nfe);
    ASSERT_FALSE(writer->Document().Xml().empty());

    // With the name empty and normalising on, the writer has to consult the municipality table,
    // and the path given leads to an entry this test does not create.
    nfe.Emit.EnderEmit.xMun = "";
    writer->Opcoes().NormatizarMunicipios = true;
    writer->Opcoes().PathArquivoMunicipios = (pasta / "sem-tabela").string();
    EXPECT_THROW(writer->GerarXml(), EQvDFeException);
    // A null root means that neither the earlier document nor the part built before the exception
    // remains.
    EXPECT_EQ(nullptr, writer->Document().Root());
}

TEST_F(NFeWriterTest, ValidationOnlyKeepsTheGroupsAndTheAlerts)
{
    TNFe nfe = NotaBase();
    // The missing name guarantees at least one alert, so the comparison below is not between two
    // empty lists.
    nfe.Emit.xNome = "";
    Escreve(nfe);
    const std::vector<std::string> alertas = writer->ListaDeAlertas();
    ASSERT_FALSE(alertas.empty());

    writer->Opcoes().SomenteValidar = true;
    writer->GerarXml();
    // Equality also requires the second run to start a new list; adding to the old one would give
    // each alert twice.
    EXPECT_EQ(alertas, writer->ListaDeAlertas());
    // In this mode the groups stay as empty shells, nested ones included, while their fields are
    // checked but not written.
    EXPECT_EQ("<ide></ide>", Grupo(*writer, "infNFe/ide"));
    EXPECT_EQ("<emit><enderEmit></enderEmit></emit>", Grupo(*writer, "infNFe/emit"));
}
