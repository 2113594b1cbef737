// Parties and places: issuer, tax authority, recipient, pick-up and delivery
// places, download permissions and the agricultural group, with the
// municipality normalisation and the address-number rule.
#include "tests/fiscal/nfe/NFeWriterTestSupport.h"

#include "fiscal/base/DateTime.h"
#include "tests/support/TestProgramFolder.h"

using namespace qvfiscal;
using namespace qvtest;

// Compares the whole group as one string, so the order of the elements is pinned along with their
// content. The state registration loses its dots, and the empty IEST leaves neither an element nor
// an alert.
TEST_F(NFeWriterTest, IssuerIsWrittenWithItsAddress)
{
    TNFe nfe = NotaBase();
    nfe.Emit.IE = "110.042.490.114";
    nfe.Emit.IM = "12345";
    nfe.Emit.CNAE = "4712100";
    nfe.Emit.IEST = "";
    // This code must not reach the document: the expected address carries 1058 and BRASIL for the
    // issuer although the model says 1600.
    nfe.Emit.EnderEmit.cPais = 1600;
    nfe.Emit.EnderEmit.xCpl = "LOJA 2";
    Escreve(nfe);
    EXPECT_EQ("<emit><CNPJ>11222333000181</CNPJ><xNome>MERCADINHO BOM PRECO LTDA</xNome><xFant>BOM PRECO</xFant>"
              "<enderEmit><xLgr>RUA DAS FLORES</xLgr><nro>100</nro><xCpl>LOJA 2</xCpl><xBairro>CENTRO</xBairro>"
              "<cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP><cPais>1058</cPais>"
              "<xPais>BRASIL</xPais><fone>1133334444</fone></enderEmit><IE>110042490114</IE><IM>12345</IM>"
              "<CNAE>4712100</CNAE><CRT>1</CRT></emit>",
              Grupo(*writer, "infNFe/emit"));
    EXPECT_EQ(std::vector<std::string>{}, writer->ListaDeAlertas());
}

// The option changes the alerts, not the output: the registration is written in every case, valid
// or not. 110042490115 differs from the valid number in its last digit alone, and is reported with
// the option on and accepted silently with it off.
TEST_F(NFeWriterTest, IssuerRegistrationIsCheckedOnlyWhenAsked)
{
    struct Caso {
        std::string ie;
        bool validar;
        std::string escrito;
        std::string alerta; // "" none
    };
    const Caso casos[] = {
        {"ISENTO", true, "<IE>ISENTO</IE>", ""},
        {"110.042.490.114", true, "<IE>110042490114</IE>", ""},
        {"110042490115", true, "<IE>110042490115</IE>", "Conteúdo inválido"},
        {"", true, "<IE></IE>", "Nenhum valor informado"},
        {"110042490115", false, "<IE>110042490115</IE>", ""},
    };
    for (const Caso& c : casos) {
        TNFe nfe = NotaBase();
        nfe.Emit.IE = c.ie;
        // The writer is built here rather than through Escreve because the option has to be set
        // after construction and before GerarXml.
        writer = std::make_unique<TNFeXmlWriter>(nfe);
        writer->Opcoes().ValidarInscricoes = c.validar;
        writer->GerarXml();
        EXPECT_TRUE(Contem(Grupo(*writer, "infNFe/emit"), c.escrito)) << c.ie;
        // Filtering by the field's id keeps alerts of other fields out of the comparison, while a
        // second alert for C17 would still fail it.
        const auto alertas = AlertasCom(*writer, "ID:C17/");
        if (c.alerta.empty())
            EXPECT_EQ(std::vector<std::string>{}, alertas) << c.ie;
        else
            EXPECT_EQ(std::vector<std::string>{LinhaAlerta("C17", "IE", "Inscrição Estadual", c.alerta)}, alertas)
                << c.ie;
    }
}

// Padding goes up to three digits and does not cut: "5" becomes "005" and "1234" stays.
// Surrounding blanks are dropped before the digits are judged, so " 7 " gives "007", while the
// letter in "12A" leaves it as it is.
TEST_F(NFeWriterTest, AddressNumberIsPaddedOnlyWhenAskedAndAllDigits)
{
    const std::pair<std::string, std::string> casos[] = {{"5", "005"},     {"12", "012"},  {"123", "123"},
                                                         {"1234", "1234"}, {"12A", "12A"}, {" 7 ", "007"}};
    for (const auto& [nro, esperado] : casos) {
        TNFe nfe = NotaBase(4.00, 55);
        // The issuer and the recipient get the same number, so both addresses are held to one
        // rule.
        nfe.Emit.EnderEmit.nro = nro;
        nfe.Dest.EnderDest.nro = nro;
        writer = std::make_unique<TNFeXmlWriter>(nfe);
        writer->Opcoes().AjustarTagNro = true;
        writer->GerarXml();
        EXPECT_TRUE(Contem(Grupo(*writer, "infNFe/emit/enderEmit"), "<nro>" + esperado + "</nro>")) << nro;
        EXPECT_TRUE(Contem(Grupo(*writer, "infNFe/dest/enderDest"), "<nro>" + esperado + "</nro>")) << nro;
    }
    // Without the option the number is written as the model has it, which pins the default as off.
    TNFe nfe = NotaBase();
    nfe.Emit.EnderEmit.nro = "5";
    Escreve(nfe);
    EXPECT_TRUE(Contem(Grupo(*writer, "infNFe/emit/enderEmit"), "<nro>5</nro>"));
}

// The phone is reduced to its digits, so "(11) 98888-7777" becomes 11988887777. With indicator 9
// and no registration there is no IE element, and the missing value raises no alert.
TEST_F(NFeWriterTest, RecipientOfAnNFeWithItsAddress)
{
    TNFe nfe = NotaBase(4.00, 55);
    nfe.Dest.Email = "jose@example.com";
    nfe.Dest.EnderDest.fone = "(11) 98888-7777";
    Escreve(nfe);
    EXPECT_EQ("<dest><CPF>12345678909</CPF><xNome>JOSE DA SILVA</xNome><enderDest><xLgr>AVENIDA BRASIL</xLgr>"
              "<nro>2000</nro><xBairro>JARDIM AMERICA</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun>"
              "<UF>SP</UF><CEP>01454000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais><fone>11988887777</fone>"
              "</enderDest><indIEDest>9</indIEDest><email>jose@example.com</email></dest>",
              Grupo(*writer, "infNFe/dest"));
    EXPECT_EQ(std::vector<std::string>{}, writer->ListaDeAlertas());
}

TEST_F(NFeWriterTest, RecipientNameIsReplacedInHomologationAndStaysReplaced)
{
    TNFe nfe = NotaBase(4.00, 55);
    nfe.Ide.tpAmb = taHomologacao;
    Escreve(nfe);
    const std::string texto = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
    EXPECT_TRUE(Contem(Grupo(*writer, "infNFe/dest"), "<xNome>" + texto + "</xNome>"));
    // Generation writes into the caller's note: after the first run the original recipient name is
    // gone from the model, so a caller who still needs it must keep a copy.
    EXPECT_EQ(texto, nfe.Dest.xNome);
    const std::string primeira = writer->Document().Xml();
    // The second run starts from the name already replaced and must give the same text. It also
    // shows that GerarXml builds the document anew instead of appending to the previous one.
    writer->GerarXml();
    EXPECT_EQ(primeira, writer->Document().Xml());
}

// Without a document the state decides: SP leaves the whole group out, while EX still writes it
// with the indicator alone. The empty street keeps the address out of the group in both cases
// where dest is written.
TEST_F(NFeWriterTest, NfceRecipientIsWrittenOnlyWithADocumentOrAbroad)
{
    struct Caso {
        const char* nome;
        std::string doc, uf, xLgr;
        std::string esperado;
    };
    const Caso casos[] = {
        {"no document", "", "SP", "", ""},
        {"document without street", "12345678909", "SP", "",
         "<dest><CPF>12345678909</CPF><indIEDest>9</indIEDest></dest>"},
        {"abroad without document", "", "EX", "", "<dest><indIEDest>9</indIEDest></dest>"},
    };
    for (const Caso& c : casos) {
        TNFe nfe = NotaBase();
        nfe.Dest.CNPJCPF = c.doc;
        nfe.Dest.EnderDest.UF = c.uf;
        nfe.Dest.EnderDest.xLgr = c.xLgr;
        nfe.Dest.indIEDest = inNaoContribuinte;
        Escreve(nfe);
        EXPECT_EQ(c.esperado, Grupo(*writer, "infNFe/dest")) << c.nome;
    }

    // The same recipient in an NF-e gets an address, empty and reported.
    TNFe nfe = NotaBase(4.00, 55);
    nfe.Dest.EnderDest = TEnderDest();
    // The reset cleared the country too. With 1058 the blank state stays blank and is reported
    // under E12, whereas a foreign country code would have EX written in its place.
    nfe.Dest.EnderDest.cPais = 1058;
    Escreve(nfe);
    EXPECT_TRUE(Contem(Grupo(*writer, "infNFe/dest"), "<enderDest><xLgr></xLgr><nro></nro><xBairro></xBairro>"));
    EXPECT_EQ(1u, AlertasCom(*writer, LinhaAlerta("E06", "xLgr", "Logradouro", "Nenhum valor informado")).size());
    EXPECT_EQ(1u, AlertasCom(*writer, LinhaAlerta("E12", "UF", "Sigla da UF", "Conteúdo inválido")).size());
}

// Layout 4.00 identifies the foreigner by idEstrangeiro. Layout 2.00 opens with a CNPJ of fourteen
// zeros instead, and the passport number does not appear in its place.
TEST_F(NFeWriterTest, ForeignRecipientByVersion)
{
    struct Caso {
        double versao;
        std::string inicio; // dest up to xNome
    };
    const Caso casos[] = {
        {4.00, "<dest><idEstrangeiro>P1234567</idEstrangeiro><xNome>JOHN SMITH</xNome>"},
        {2.00, "<dest><CNPJ>00000000000000</CNPJ><xNome>JOHN SMITH</xNome>"},
    };
    for (const Caso& c : casos) {
        TNFe nfe = NotaBase(c.versao, 55);
        nfe.Dest.CNPJCPF = "";
        nfe.Dest.idEstrangeiro = "P1234567";
        nfe.Dest.xNome = "JOHN SMITH";
        // The city and state of the base note are left unchanged on purpose: a country other than
        // 1058 must override them in the document.
        nfe.Dest.EnderDest.cPais = 1600;
        nfe.Dest.EnderDest.xPais = "CHINA";
        Escreve(nfe);
        const std::string dest = Grupo(*writer, "infNFe/dest");
        // A position of zero means the group starts with this text, so an extra element before the
        // name would fail as well.
        EXPECT_EQ(0u, dest.find(c.inicio)) << dest;
        // Abroad the address is always the "exterior" municipality.
        EXPECT_TRUE(Contem(dest, "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>")) << dest;
    }
}

// The indicator and the registration interact: "exempt" drops a number the model holds, while
// indicator 9 still lets the text ISENTO through. Layout 2.00 has no indicator and writes IE even
// when empty, and a registration of blanks in an NFC-e counts as none.
TEST_F(NFeWriterTest, RecipientRegistrationRowsByIndicatorAndVersion)
{
    struct Caso {
        const char* nome;
        double versao;
        int modelo;
        TindIEDest ind;
        std::string ie;
        std::string trecho; // after enderDest
    };
    const Caso casos[] = {
        {"contributor", 4.00, 55, inContribuinte, "110.042.490.114",
         "</enderDest><indIEDest>1</indIEDest><IE>110042490114</IE></dest>"},
        {"exempt", 4.00, 55, inIsento, "110042490114", "</enderDest><indIEDest>2</indIEDest></dest>"},
        {"ISENTO text", 4.00, 55, inNaoContribuinte, "ISENTO",
         "</enderDest><indIEDest>9</indIEDest><IE>ISENTO</IE></dest>"},
        {"no IE", 4.00, 55, inNaoContribuinte, "", "</enderDest><indIEDest>9</indIEDest></dest>"},
        {"2.00 always an IE", 2.00, 55, inIsento, "", "</enderDest><IE></IE></dest>"},
        {"NFC-e blank IE", 4.00, 65, inContribuinte, "  ", "</enderDest><indIEDest>1</indIEDest></dest>"},
    };
    for (const Caso& c : casos) {
        TNFe nfe = NotaBase(c.versao, 55);
        // The note is built as an NF-e and the model changed afterwards, so the NFC-e case keeps a
        // recipient with an address, which the expected text needs.
        nfe.Ide.modelo = c.modelo;
        nfe.Dest.indIEDest = c.ind;
        nfe.Dest.IE = c.ie;
        Escreve(nfe);
        EXPECT_TRUE(Contem(Grupo(*writer, "infNFe/dest"), c.trecho)) << c.nome << ": " << Grupo(*writer, "infNFe/dest");
    }
    // Before 3.10 the indicator is not written and the model is left with "contributor".
    TNFe nfe = NotaBase(3.00, 55);
    nfe.Dest.indIEDest = inNaoContribuinte;
    Escreve(nfe);
    EXPECT_EQ(inContribuinte, nfe.Dest.indIEDest);
}

// Covers both directions of the lookup. The issuer has a name and no code and gets 3550308; the
// recipient has a code and no name or state and gets Rio de Janeiro and RJ.
TEST_F(NFeWriterTest, MunicipalityNormalisationFillsCodeOrNameFromTheTable)
{
    TestProgramFolder pasta;
    // Each line holds code, state and name. The option receives the folder alone, so the file name
    // is fixed, and the table has to be on disk before GerarXml runs.
    writeFile(pasta / "QvIBGE.txt", "3550308;SP;São Paulo\n3304557;RJ;Rio de Janeiro\n");
    TNFe nfe = NotaBase(4.00, 55);
    nfe.Emit.EnderEmit.cMun = 0;
    // Matches "São Paulo" in the table despite the case and the missing accent. The document keeps
    // the model's spelling, because just the code was missing.
    nfe.Emit.EnderEmit.xMun = "SAO PAULO";
    nfe.Dest.EnderDest.cMun = 3304557;
    nfe.Dest.EnderDest.xMun = "";
    nfe.Dest.EnderDest.UF = "";
    writer = std::make_unique<TNFeXmlWriter>(nfe);
    writer->Opcoes().NormatizarMunicipios = true;
    writer->Opcoes().PathArquivoMunicipios = pasta.str();
    writer->GerarXml();
    EXPECT_TRUE(
        Contem(Grupo(*writer, "infNFe/emit/enderEmit"), "<cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF>"));
    EXPECT_TRUE(
        Contem(Grupo(*writer, "infNFe/dest/enderDest"), "<cMun>3304557</cMun><xMun>Rio de Janeiro</xMun><UF>RJ</UF>"));
    // The model keeps its own values; only the document is normalised.
    EXPECT_EQ(0, nfe.Emit.EnderEmit.cMun);
}

// A foreign country in a place does not turn its municipality into EXTERIOR, as it does for the
// recipient. The pick-up place keeps 3550308 and SP while its own country, 1600 CHINA, is still
// written.
TEST_F(NFeWriterTest, PlacesAreNormalisedWithTheIssuerCountry)
{
    TNFe nfe = NotaBase(4.00, 55);
    TRetirada& r = nfe.Retirada;
    r.CNPJCPF = "123.456.789-09";
    r.xNome = "DEPOSITO";
    r.xLgr = "ZHONGSHAN ROAD";
    r.nro = "8";
    r.xBairro = "HUANGPU";
    r.cMun = 3550308;
    r.xMun = "SAO PAULO";
    r.UF = "SP";
    r.cPais = 1600;
    r.xPais = "CHINA";
    r.IE = "110.042.490.114";
    // The delivery place gets just a street and a document, so its municipality code stays unset
    // and must be reported under G07.
    nfe.Entrega.xLgr = "RUA B";
    nfe.Entrega.CNPJCPF = "1234567890";
    Escreve(nfe);
    EXPECT_EQ("<retirada><CPF>12345678909</CPF><xNome>DEPOSITO</xNome><xLgr>ZHONGSHAN ROAD</xLgr><nro>8</nro>"
              "<xBairro>HUANGPU</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><cPais>1600</cPais>"
              "<xPais>CHINA</xPais><IE>110042490114</IE></retirada>",
              Grupo(*writer, "infNFe/retirada"));
    // Not padded: a ten-digit document is a CPF field of ten digits, reported.
    EXPECT_TRUE(Contem(Grupo(*writer, "infNFe/entrega"), "<CPF>1234567890</CPF>"));
    EXPECT_EQ(1u, AlertasCom(*writer, "ID:G02-G02a/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido").size());
    EXPECT_EQ(1u,
              AlertasCom(*writer, LinhaAlerta("G07", "cMun", "Código IBGE do município", "Conteúdo inválido")).size());
}

// Two groups exceed their limits in one note, with 11 entries against 10 and 21 against 20. The
// full list is compared, so each may be reported once, in this order, and nothing else may be
// reported.
TEST_F(NFeWriterTest, RepeatedPartiesAboveTheirLimitsAreWrittenWithOneAlert)
{
    TNFe nfe = NotaBase(4.00, 55);
    for (int i = 0; i < 11; ++i)
        nfe.autXML.New().CNPJCPF = "11222333000181";
    for (int i = 0; i < 21; ++i) {
        TdefensivoCollectionItem& d = nfe.agropecuario.defensivo.New();
        d.nReceituario = "R" + std::to_string(i);
        d.CPFRespTec = "12345678909";
    }
    // The guide is filled in to show that the pesticide entries take precedence: with both present
    // the guide is left out.
    nfe.agropecuario.guiaTransito.tpGuia = tpgGTA;
    Escreve(nfe);
    EXPECT_EQ(11, Conta(*writer, "infNFe", "autXML"));
    EXPECT_EQ(21, Conta(*writer, "infNFe/agropecuario", "defensivo"));
    EXPECT_EQ(0, Conta(*writer, "infNFe/agropecuario", "guiaTransito"));
    EXPECT_EQ(std::vector<std::string>({LinhaAlerta("G50", "autXML", "", Ocorrencias + "10"),
                                        LinhaAlerta("ZF02", "defensivo", "", Ocorrencias + "20")}),
              writer->ListaDeAlertas());
    // Grupo returns the first match alone, so one element is expected here although eleven were
    // written.
    EXPECT_EQ("<autXML><CNPJ>11222333000181</CNPJ></autXML>", Grupo(*writer, "infNFe/autXML"));
}

// With no pesticide entries the guide is written. Its number is treated as numeric, so "00123"
// loses its leading zeros and comes out as 123.
TEST_F(NFeWriterTest, AgriculturalTransitGuide)
{
    TNFe nfe = NotaBase(4.00, 55);
    nfe.agropecuario.guiaTransito.tpGuia = tpgPTV;
    nfe.agropecuario.guiaTransito.UFGuia = "MT";
    nfe.agropecuario.guiaTransito.serieGuia = "A";
    nfe.agropecuario.guiaTransito.nGuia = "00123";
    Escreve(nfe);
    EXPECT_EQ("<agropecuario><guiaTransito><tpGuia>5</tpGuia><UFGuia>MT</UFGuia><serieGuia>A</serieGuia>"
              "<nGuia>123</nGuia></guiaTransito></agropecuario>",
              Grupo(*writer, "infNFe/agropecuario"));
    // The type acts as the switch: the other guide fields stay filled, yet the whole agropecuario
    // group disappears. The same writer sees the change because it reads the caller's note again
    // on each run.
    nfe.agropecuario.guiaTransito.tpGuia = tpgNenhum;
    writer->GerarXml();
    EXPECT_EQ("", Grupo(*writer, "infNFe/agropecuario"));
}

// The expected text fixes an order that differs from the assignments: repEmi comes last, after the
// date and the amount. The unknown state XX is written as given and reported once.
TEST_F(NFeWriterTest, AuthorityNote)
{
    TNFe nfe = NotaBase(4.00, 55);
    TAvulsa& a = nfe.Avulsa;
    a.CNPJ = "00394460005887";
    a.xOrgao = "SEFAZ SP";
    a.matr = "123";
    a.xAgente = "FULANO";
    a.fone = "11 3333-0000";
    a.UF = "XX";
    a.repEmi = "POSTO FISCAL";
    a.dEmi = EncodeDate(2025, 3, 4);
    // Raw units are ten-thousandths, so this is 12.3450. The expected 12.35 pins rounding of the
    // half upwards; rounding half to even would give 12.34.
    a.vDAR = Currency::fromRaw(123450);
    Escreve(nfe);
    EXPECT_EQ("<avulsa><CNPJ>00394460005887</CNPJ><xOrgao>SEFAZ SP</xOrgao><matr>123</matr><xAgente>FULANO</xAgente>"
              "<fone>1133330000</fone><UF>XX</UF><dEmi>2025-03-04</dEmi><vDAR>12.35</vDAR>"
              "<repEmi>POSTO FISCAL</repEmi></avulsa>",
              Grupo(*writer, "infNFe/avulsa"));
    EXPECT_EQ(1u, AlertasCom(*writer, LinhaAlerta("D07", "UF", "Sigla da UF", "Conteúdo inválido")).size());
}
