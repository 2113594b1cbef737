// The NF-e built from a document of the NF-e tables: one table of documents
// with what their model and XML must carry, every note signed and checked
// against the authority's schemas; the code-table error that stops a build.
#include "core/Clock.h"
#include "core/SecretStore.h"
#include "nfe55/MontagemNFe.h"
#include "tests/nfe55/NFeShopFixture.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qvfiscal;
using qvtest::DocumentoTeste;
using qvtest::SaleCatalogue;

namespace {

// The helpers are re-exported as public because the lambdas in the case table are not members of
// the fixture. They reach setConfignf through the reference they are given, and item and parcela
// through the class name.
class MontagemNFe : public qvtest::NFeShop {
public:
    using NFeShop::documentoSimples;
    using NFeShop::item;
    using NFeShop::parcela;
    using NFeShop::setConfignf;
};

// One row of the table. Rows are filled by position, so a field added in the middle shifts the
// values of the rows below; a new field belongs at the end, with a default.
struct CasoMontagem {
    const char* nome;
    // Changes the simple document (and the shop) for the case.
    std::function<void(MontagemNFe&, DocumentoTeste&)> preparar;
    // Plain substrings, searched anywhere in the XML. A text that spans several tags also fixes
    // their order and that nothing stands between them; a single tag does not tell which item or
    // total it came from.
    std::vector<std::string> noXml; // texts the XML holds
    std::vector<std::string> foraDoXml; // texts it must not hold
    // For what the texts cannot show: counts, values in the component's note and the amount not
    // charged. Left empty, it is skipped.
    std::function<void(const TNFe&, double naoCobrado)> verificar = {};
    // False skips only the schema check; the texts and verificar still apply.
    bool valida = true; // against the authority's schemas
};

// A fixed date, because the expected XML spells it out: 2027-01-10, and 2027-02-10 one month
// later.
const QDate kVencimento(2027, 1, 10);

// A delivery (1) or other (0: withdrawal) place of the document.
void OutroLugar(DocumentoTeste& d, int tipo)
{
    d.nfe["tipoentrega"] = tipo;
    d.nfe["cnpj_entrega"] = "33444555000181";
    d.nfe["enderecoentrega"] = "RUA TRES";
    d.nfe["nro_entrega"] = "30";
    d.nfe["bairroentrega"] = "CENTRO";
    d.nfe["cidadeentrega"] = "SAO PAULO";
    d.nfe["ufentrega"] = "SP";
}

// The rows run in this order against one shop. The document is new for each row, but settings and
// tables a row changes stay changed until the loop puts them back.
const CasoMontagem kCasos[] = {
    {"CfopPrefixByEffectAndState",
     [](MontagemNFe&, DocumentoTeste& d) { d.nfe["tpNF"] = -1; },
     {"<CFOP>5102</CFOP>", "<tpNF>1</tpNF>", "<idDest>1</idDest>", "<verProc>Molvik-8</verProc>", "<serie>1</serie>",
      "<nNF>42</nNF>", "<cNF>31415926</cNF>", "<mod>55</mod>"},
     {}},
    {"CodeEqualToTheNumberGetsALeadingFigure",
     [](MontagemNFe&, DocumentoTeste& d) { d.nfe["cNF"] = 42; },
     {"<cNF>10000042</cNF>", "<nNF>42</nNF>"},
     {}},
    {"InterstateExit",
     [](MontagemNFe&, DocumentoTeste& d) {
         // The state alone turns 5102 into 6102 and idDest 1 into 2. The city changes with it
         // because its code, 3304557, is looked up for the XML.
         d.nfe["uf"] = "RJ";
         d.nfe["cidade"] = "RIO DE JANEIRO";
     },
     {"<CFOP>6102</CFOP>", "<idDest>2</idDest>", "<cMun>3304557</cMun>"},
     {}},
    {"EntryInState",
     [](MontagemNFe&, DocumentoTeste& d) { d.nfe["tpNF"] = 1; },
     {"<CFOP>1102</CFOP>", "<tpNF>0</tpNF>"},
     {}},
    {"InterstateEntry",
     [](MontagemNFe&, DocumentoTeste& d) {
         // The column and the XML use opposite figures: 1 here is an entry, written as tpNF 0, and
         // -1 is an exit, written as 1. With another state the CFOP then starts with 2, where an
         // entry in the state starts with 1.
         d.nfe["tpNF"] = 1;
         d.nfe["uf"] = "RJ";
         d.nfe["cidade"] = "RIO DE JANEIRO";
     },
     {"<CFOP>2102</CFOP>"},
     {}},
    {"AdditionalInformationJoined",
     [](MontagemNFe&, DocumentoTeste& d) {
         d.nfe["obs1"] = "A";
         d.nfe["obs3"] = "B";
         d.nfe["obs6"] = "C";
         // The numbered texts are joined with " ;" and the gaps between them leave no empty
         // separator. The extended text follows the last one directly, hence "CD".
         d.nfe["obs_estendida"] = "D";
     },
     {"<infCpl>A ;B ;CD</infCpl>"},
     {}},
    {"NoInstallmentsOnePaymentWithoutPayment",
     [](MontagemNFe&, DocumentoTeste&) {},
     {"<detPag><tPag>90</tPag><vPag>0.00</vPag></detPag>"},
     {"<cobr>", "<dup>"}},
    {"InstallmentsPaymentsAndDuplicates",
     [](MontagemNFe&, DocumentoTeste& d) {
         d.itens = {MontagemNFe::item(SaleCatalogue::kArroz, 1, 80)};
         // The installment of zero in the middle gives a payment but no duplicate, and uses up no
         // number: the one of 30 is 002, not 003. So three payments stand beside two duplicates,
         // whose 50 and 30 make up the invoice's 80.
         d.parcelas = {MontagemNFe::parcela("CREDIARIO", 50, kVencimento), MontagemNFe::parcela("DINHEIRO", 0, {}),
                       MontagemNFe::parcela("CREDIARIO", 30, kVencimento.addMonths(1))};
     },
     {"<nFat>1</nFat><vOrig>80.00</vOrig><vDesc>0.00</vDesc><vLiq>80.00</vLiq>",
      "<dup><nDup>001</nDup><dVenc>2027-01-10</dVenc><vDup>50.00</vDup></dup>",
      "<dup><nDup>002</nDup><dVenc>2027-02-10</dVenc><vDup>30.00</vDup></dup>",
      "<detPag><indPag>1</indPag><tPag>10</tPag><vPag>50.00</vPag></detPag>",
      "<detPag><indPag>0</indPag><tPag>01</tPag><vPag>0.00</vPag></detPag>"},
     {"<nDup>003</nDup>"},
     [](const TNFe& n, double) {
         EXPECT_EQ(n.pag.Count(), 3);
         EXPECT_EQ(n.Cobr.Dup.Count(), 2);
     }},
    {"ItemNotChargedLeavesTheInvoice",
     [](MontagemNFe&, DocumentoTeste& d) {
         d.itens = {MontagemNFe::item(SaleCatalogue::kArroz, 1, 90), MontagemNFe::item(SaleCatalogue::kArroz, 1, 10)};
         // The note is still worth 90 + 10 = 100. The invoice falls to 90, and the 10 comes back
         // as the amount not charged.
         d.itens[1]["naocobrar"] = true;
         d.parcelas = {MontagemNFe::parcela("DINHEIRO", 90, kVencimento)};
     },
     {"<vNF>100.00</vNF>", "<vOrig>90.00</vOrig><vDesc>0.00</vDesc><vLiq>90.00</vLiq>"},
     {},
     [](const TNFe&, double naoCobrado) { EXPECT_DOUBLE_EQ(naoCobrado, 10); }},
    {"NoFreightAndCarrier",
     [](MontagemNFe&, DocumentoTeste& d) {
         // The column's 3 is written as 9 in modFrete; the two codes do not match figure for
         // figure.
         d.nfe["freteporcontade"] = 3;
         d.nfe["cnpjtransp"] = "33.444.555/0001-81";
         d.nfe["nometransp"] = "TRANSPORTES LTDA";
         d.nfe["Vol_qVol"] = "2";
         // The volume columns are text, with a decimal comma as typed; the XML needs the point.
         d.nfe["Vol_pesoL"] = "1,500";
     },
     {"<modFrete>9</modFrete>", "<CNPJ>33444555000181</CNPJ><xNome>TRANSPORTES LTDA</xNome>", "<qVol>2</qVol>",
      "<pesoL>1.500</pesoL>"},
     {}},
    {"ExemptRecipientIsANonContributorFinalConsumer",
     [](MontagemNFe&, DocumentoTeste& d) {
         d.nfe["ie"] = "ISENTO";
         // The flag says the recipient is not a final consumer, yet indFinal 1 is expected: being
         // exempt overrides it. In the next case the same false flag, with a real registration,
         // gives 0.
         d.nfe["NFe_Consumidor_Final"] = false;
         d.nfe["cnpj"] = "33.444.555/0001-81";
     },
     {"<indIEDest>9</indIEDest>", "<indFinal>1</indFinal>", "<CNPJ>33444555000181</CNPJ>"},
     {"<IE>ISENTO"},
     [](const TNFe& n, double) { EXPECT_EQ(n.Dest.IE, ""); }},
    {"ContributorRecipient",
     [](MontagemNFe&, DocumentoTeste& d) {
         d.nfe["ie"] = "110.042.490.114";
         d.nfe["NFe_Consumidor_Final"] = false;
         d.nfe["cnpj"] = "33.444.555/0001-81";
     },
     {"<indIEDest>1</indIEDest><IE>110042490114</IE>", "<indFinal>0</indFinal>"},
     {}},
    {"OtherPlaceWithoutDeliveryIsAWithdrawal",
     [](MontagemNFe&, DocumentoTeste& d) { OutroLugar(d, 0); },
     {"<retirada><CNPJ>33444555000181</CNPJ><xLgr>RUA TRES</xLgr><nro>30</nro>"},
     {"<entrega>"}},
    {"DeliveryPlace",
     [](MontagemNFe&, DocumentoTeste& d) { OutroLugar(d, 1); },
     {"<entrega><CNPJ>33444555000181</CNPJ>"},
     {"<retirada>"}},
    {"ReferencedDocuments",
     [](MontagemNFe&, DocumentoTeste& d) {
         // Three rows, two references: type 0 fills the producer's note, type 3 the NF-e key, and
         // type 9 is dropped without an error. The punctuation of the month, CNPJ and registration
         // is removed, and the state code -1 becomes 0.
         d.referencias = {QVariantMap{{"tipo", 0},
                                      {"cUF", -1},
                                      {"AAMM", "25-03"},
                                      {"CNPJCPF", "33.444.555/0001-81"},
                                      {"IE", "110.042.490.114"},
                                      {"modelo", "04"},
                                      {"serie", 1},
                                      {"nNF", 7}},
                          QVariantMap{{"tipo", 3}, {"chave_nfe", "35250311222333000181550010000000071123456780"}},
                          QVariantMap{{"tipo", 9}}};
     },
     {"<AAMM>2503</AAMM>", "<refNFe>35250311222333000181550010000000071123456780</refNFe>"},
     {},
     [](const TNFe& n, double) {
         // An ASSERT, since the next lines index the list. It leaves only this lambda, so the
         // table goes on with the next case.
         ASSERT_EQ(n.Ide.NFref.Count(), 2);
         EXPECT_EQ(n.Ide.NFref[0].RefNFP.cUF, 0);
         EXPECT_EQ(n.Ide.NFref[0].RefNFP.CNPJCPF, "33444555000181");
     },
     false}, // the producer's note carries the state code 0 as the document holds it
    {"UnknownCityIsMinusOne",
     [](MontagemNFe&, DocumentoTeste& d) { d.nfe["cidade"] = "CIDADE QUE NAO HA"; },
     {"<cMun>-1</cMun>"},
     {},
     [](const TNFe& n, double) { EXPECT_EQ(n.Dest.EnderDest.cMun, -1); },
     false},
    {"EmptyStreetNumbersReadZero",
     [](MontagemNFe& f, DocumentoTeste& d) {
         d.nfe["nro"] = "";
         f.setConfignf("modalidade", 0);
         // The issuer's number is in the shop's own row, which every later case would read; the
         // loop sets it back to 100.
         dm().dbdados.Exec("update sistema set nro=''");
     },
     {"<nro>0</nro>"},
     {"<nro></nro>", "<nro/>"},
     [](const TNFe& n, double) {
         EXPECT_EQ(n.Emit.EnderEmit.nro, "0");
         EXPECT_EQ(n.Dest.EnderDest.nro, "0");
     }},
    {"UnitValueAtFiveDecimalsProductAtTwo",
     [](MontagemNFe&, DocumentoTeste& d) { d.itens = {MontagemNFe::item(SaleCatalogue::kArroz, 3, 3.333333)}; },
     {"<vUnCom>3.3333300000</vUnCom>", "<vProd>10.00</vProd>", "<vNF>10.00</vNF>"},
     {},
     [](const TNFe& n, double) { EXPECT_DOUBLE_EQ(n.Det[0].Prod.vUnCom, 3.33333); }},
    {"DiscountAtTwoDecimalsTotalsAddUp",
     [](MontagemNFe&, DocumentoTeste& d) {
         d.itens = {MontagemNFe::item(SaleCatalogue::kArroz, 3, 3.333333),
                    MontagemNFe::item(SaleCatalogue::kArroz, 1, 100)};
         // The discount is a percentage. The first item is 3 x 3.33333 = 10.00, and 7% of it is
         // 0.70; 5% of 100 is 5.00. The total is the sum of the rounded discounts, 5.70, and the
         // note is 110.00 - 5.70 = 104.30.
         d.itens[0]["desconto"] = 7;
         d.itens[1]["desconto"] = 5;
     },
     {"<vDesc>0.70</vDesc>", "<vDesc>5.00</vDesc>", "<vDesc>5.70</vDesc>", "<vNF>104.30</vNF>"},
     {}},
    {"DeferredIcms",
     [](MontagemNFe& f, DocumentoTeste& d) {
         f.setConfignf("modalidade", 1);
         // With modalidade 1 the csosn column holds a CST, and the issuer's CRT is written as 3.
         d.itens[0]["csosn"] = "51";
         d.itens[0]["ICMS_VBC"] = 100;
         d.itens[0]["ICMS_ALIQ"] = 18;
         // 18% of 100 is 18.00. The deferred part is 33.33% of that, 5.9994, rounded to 6.00,
         // which leaves 12.00 to pay.
         d.itens[0]["pdif"] = 33.33;
     },
     {"<CST>51</CST>", "<vICMSOp>18.00</vICMSOp>", "<pDif>33.3300</pDif>", "<vICMSDif>6.00</vICMSDif>",
      "<vICMS>12.00</vICMS>", "<CRT>3</CRT>"},
     {}},
    {"NormalRegimeSixtyIsThePassThroughGroup",
     [](MontagemNFe& f, DocumentoTeste& d) {
         f.setConfignf("modalidade", 1);
         d.itens[0]["csosn"] = "60";
         d.itens[0]["vBCSTRet"] = 80;
         d.itens[0]["vICMSSTRet"] = 14.4;
         d.itens[0]["pST"] = 18;
         // The effective values come from this row, not from the item: 100 less 10% gives a base
         // of 90, and 18% of it is 16.2. The loop deletes the row, which would otherwise reach
         // later cases selling the same product.
         dm().dbdados.Exec("insert into prod6 (codigo,red_bc,icms) values (?,10,18)", {SaleCatalogue::kArroz});
     },
     {"<ICMSST><orig>0</orig><CST>60</CST><vBCSTRet>80.00</vBCSTRet>", "<vICMSSTRet>14.40</vICMSSTRet>"},
     {},
     [](const TNFe& n, double) {
         const TICMS& i = n.Det[0].Imposto.ICMS;
         EXPECT_EQ(i.CST, cstRep60);
         EXPECT_DOUBLE_EQ(i.vBCEfet.toDouble(), 90);
         EXPECT_DOUBLE_EQ(i.vICMSEfet.toDouble(), 16.2);
     }},
    {"SubstitutionWithTheItemsColumns",
     [](MontagemNFe&, DocumentoTeste& d) {
         d.itens[0]["csosn"] = "201";
         d.itens[0]["modalidade_ST"] = 4;
         d.itens[0]["ICMS_VBC"] = 100;
         d.itens[0]["ICMS_ALIQ"] = 18;
         d.itens[0]["ICMS_VL"] = 18;
         d.itens[0]["pMVAST"] = 40;
         d.itens[0]["VL_BC_ICMS_ST"] = 140;
         d.itens[0]["pICMSST"] = 18;
         d.itens[0]["VL_ICMS_ST"] = 7.2;
         // The columns agree with one another: 100 plus the 40% margin is 140, 18% of it is 25.20,
         // and less the item's own 18 leaves 7.20. The substitution tax is added to the note,
         // 107.20.
         d.itens[0]["TOTAL_Vl_Prod"] = 107.2;
     },
     {"<CSOSN>201</CSOSN>", "<modBCST>4</modBCST>", "<vBCST>140.00</vBCST>", "<vICMSST>7.20</vICMSST>",
      "<vST>7.20</vST>", "<vNF>107.20</vNF>"},
     {}},
    {"InterstateConsumerDestinationShare",
     [](MontagemNFe& f, DocumentoTeste& d) {
         f.setConfignf("modalidade", 1);
         d.nfe["uf"] = "RJ";
         d.nfe["cidade"] = "RIO DE JANEIRO";
         d.itens[0]["csosn"] = "00";
         d.itens[0]["ICMS_VBC"] = 100;
         d.itens[0]["ICMS_ALIQ"] = 12;
         d.itens[0]["ICMS_VL"] = 12;
         d.itens[0]["ICMS_Destinatario_aliq"] = 20;
         d.itens[0]["PARTILHA_Perc_Destino"] = 100;
         d.itens[0]["FCP_Aliq"] = 2;
         d.itens[0]["FCP_Vl"] = 2;
         // The difference between the rates, 20 - 12 = 8% of 100, all of it for the destination
         // state.
         d.itens[0]["vICMSUFDest"] = 8;
     },
     {"<ICMSUFDest><vBCUFDest>100.00</vBCUFDest>", "<vICMSUFDest>8.00</vICMSUFDest>"},
     {}},
    {"TaxedIpiAndPisCofins",
     [](MontagemNFe& f, DocumentoTeste& d) {
         f.setConfignf("modalidade", 1);
         d.itens[0]["csosn"] = "00";
         d.itens[0]["cstipi"] = "50";
         d.itens[0]["IPI_Aliquota"] = 10;
         // IPI is charged on top of the goods, so the note is 110.00; PIS and COFINS are reported
         // but do not raise the total.
         d.itens[0]["VL_IPI"] = 10;
         d.itens[0]["cst_pis_cofins"] = "01";
         d.itens[0]["ICMS_VBC"] = 100;
         d.itens[0]["PIS_Aliquota"] = 1.65;
         d.itens[0]["VL_PIS"] = 1.65;
         d.itens[0]["COFINS_Aliquota"] = 7.6;
         d.itens[0]["VL_COFINS"] = 7.6;
     },
     {"<IPITrib><CST>50</CST><vBC>100.00</vBC><pIPI>10.0000</pIPI><vIPI>10.00</vIPI></IPITrib>",
      "<PISAliq><CST>01</CST><vBC>100.00</vBC><pPIS>1.6500</pPIS><vPIS>1.65</vPIS></PISAliq>", "<vNF>110.00</vNF>"},
     {}},
};

// Builds the document and returns the XML of the note the component holds.
std::string Montar(int numero, double& naoCobrado)
{
    // The build leaves the note in the component, where the XML is then read; the next build's
    // note is what later reads see. If the build throws, naoCobrado keeps its value.
    const NFeMontada m = MontarNFe(numero);
    naoCobrado = m.NFE_vl_nao_cobrado.toDouble();
    return qvtest::NFeShop::notaFiscalNFe().XMLOriginal();
}

} // namespace

TEST_P(MontagemNFe, DocumentsTable)
{
    for (const CasoMontagem& c : kCasos) {
        SCOPED_TRACE(c.nome);
        DocumentoTeste d = documentoSimples();
        // Must run before documento() stores the document, or the changes would not reach the
        // tables.
        c.preparar(*this, d);
        double naoCobrado = -1;
        std::string xml;
        // Storing the document is inside the check too. A throw ends the whole test, so the
        // remaining cases do not run.
        ASSERT_NO_THROW(xml = Montar(documento(d), naoCobrado));
        for (const std::string& texto : c.noXml)
            EXPECT_NE(xml.find(texto), std::string::npos) << texto << "\n" << xml;
        for (const std::string& texto : c.foraDoXml)
            EXPECT_EQ(xml.find(texto), std::string::npos) << texto;
        if (c.verificar)
            c.verificar(notaNFe(), naoCobrado);
        if (c.valida) {
            EXPECT_EQ(validar(), "");
        }
        // The next case starts from the shop as the fixture made it.
        dm().dbdados.Exec("delete from prod6");
        // Put back after every case, whether it changed them or not. A case that alters any other
        // setting or table needs its own line here.
        dm().dbdados.Exec("update sistema set nro='100'");
        setConfignf("modalidade", 0);
    }
}

// The technical responsible (the program's maker) from the settings; the
// CSRT the shop's state gave written as its id and the Base64 of the SHA-1
// of the code followed by the note's key; empty settings, no group.
TEST_P(MontagemNFe, TechnicalResponsibleFromTheSettings)
{
    double naoCobrado = 0;
    std::string xml = Montar(documento(documentoSimples()), naoCobrado);
    EXPECT_EQ(xml.find("<infRespTec>"), std::string::npos);

    setConfignf("RespTec_CNPJ", "99.888.777/0001-00");
    setConfignf("RespTec_Contato", "SUPORTE QUORVEL");
    setConfignf("RespTec_Email", "fiscal@example.com");
    setConfignf("RespTec_Fone", "(11) 3333-4444");
    // The settings stay in the shop, so a new document is enough to pick them up. The CNPJ and
    // telephone lose their punctuation.
    xml = Montar(documento(documentoSimples()), naoCobrado);
    EXPECT_NE(xml.find("<infRespTec><CNPJ>99888777000100</CNPJ><xContato>SUPORTE QUORVEL</xContato>"
                       "<email>fiscal@example.com</email><fone>1133334444</fone></infRespTec>"),
              std::string::npos)
        << xml;
    EXPECT_EQ(validar(), "");

    const QString csrt = QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
    setConfignf("RespTec_idCSRT", 1);
    // The setting holds the protected form, while the hash below is taken from the plain code, so
    // the build has to recover it first.
    setConfignf("RespTec_CSRT", SecretStore::protect(csrt, SecretKey::Shop));
    xml = Montar(documento(documentoSimples()), naoCobrado);
    const std::string chave = notaFiscalNFe().NumID();
    // The key differs for each note, so the hash can only be worked out after the build. The
    // Base64 is of the 20 raw bytes of the digest, not of its hexadecimal text.
    const QByteArray hash =
        QCryptographicHash::hash((csrt + QString::fromStdString(chave)).toLatin1(), QCryptographicHash::Sha1)
            .toBase64();
    EXPECT_NE(xml.find("<fone>1133334444</fone><idCSRT>01</idCSRT><hashCSRT>" + hash.toStdString()
                       + "</hashCSRT></infRespTec>"),
              std::string::npos)
        << xml;
    // Only the hash may leave the shop; the code itself must not appear in the XML.
    EXPECT_EQ(xml.find(csrt.toStdString()), std::string::npos);
    EXPECT_EQ(validar(), "");
}

TEST_P(MontagemNFe, ReformGroupsFromTheFirstDayOf2026)
{
    // On for both days, so that only the date separates the two runs.
    setConfignf("aliqfixasreformatrib2026", true);
    for (const auto& [dia, reforma] : {std::pair{QDate(2025, 12, 31), false}, std::pair{QDate(2026, 1, 1), true}}) {
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        const ClockOverride relogio(dia);
        DocumentoTeste d = documentoSimples();
        // The issue date and the overridden clock move together; this test does not tell which of
        // them the build goes by.
        d.nfe["dEmi"] = dia;
        double naoCobrado = 0;
        const std::string xml = Montar(documento(d), naoCobrado);
        const TNFe& n = notaNFe();
        EXPECT_EQ(xml.find("<IBSCBS>") != std::string::npos, reforma);
        EXPECT_EQ(xml.find("<IBSCBSTot>") != std::string::npos, reforma);
        if (!reforma)
            continue;
        EXPECT_EQ(n.Det[0].Imposto.IBSCBS.CST, cst000);
        EXPECT_EQ(n.Det[0].Imposto.IBSCBS.cClassTrib, "000001");
        EXPECT_DOUBLE_EQ(n.Det[0].Imposto.IBSCBS.gIBSCBS.gIBSUF.vIBSUF, 0.10);
        EXPECT_DOUBLE_EQ(n.Det[0].Imposto.IBSCBS.gIBSCBS.gCBS.vCBS, 0.90);
        EXPECT_DOUBLE_EQ(n.Total.IBSCBSTot.gCBS.vCBS, 0.90);
        // 100.00 of goods plus 0.10 of IBS and 0.90 of CBS.
        EXPECT_DOUBLE_EQ(n.Total.vNFTot, 101.0);
        EXPECT_NE(xml.find("<vIBSUF>0.10</vIBSUF>"), std::string::npos) << xml;
        EXPECT_EQ(validar(), "");
    }
}

TEST_P(MontagemNFe, CodeNotInItsTableStopsTheBuild)
{
    setConfignf("modalidade", 1);
    DocumentoTeste d = documentoSimples();
    d.itens[0]["csosn"] = "7";
    // Stored outside the try, so that an error in storing the document is not taken for the
    // build's.
    const int numero = documento(d);
    double naoCobrado = 0;
    try {
        Montar(numero, naoCobrado);
        FAIL() << "built with the code 7";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Valor string inválido para TCSTIcms: 7");
    }
    // Nothing was written to the document.
    EXPECT_EQ(coluna("nfe", "nNF", numero).toInt(), 42);
    // Null, not merely empty: the failed build left no key behind.
    EXPECT_TRUE(coluna("nfe", "chave", numero).isNull());
}

// The TEST_P bodies above run only through this, once for each database engine.
QV_INSTANTIATE_BOTH_ENGINES(MontagemNFe);
