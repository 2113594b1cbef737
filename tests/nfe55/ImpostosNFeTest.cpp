// The taxes of whole notes worked out by hand from the public rules (the
// authority's manual and technical notes, as an accountant applies them):
// each case a document typed as the editor leaves it (the typed rates only;
// the freight and expense shares and every computed value are the
// program's), computed and totalled by the program, built, signed, its
// signature checked by libxmlsec against the test authority and the XML
// checked against the schemas; its items and ICMSTot read back from the XML
// as written, the header's totals compared with them, and the program's own
// rule set run on that XML.
#include "core/Clock.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "nfe55/DocumentoNFe.h"
#include "nfe55/MontagemNFe.h"
#include "nfe55/NFeDaVenda.h"
#include "tests/nfe55/NFeShopFixture.h"
#include "tests/support/XmlSignatureCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

using namespace qvfiscal;
using qvtest::DocumentoTeste;
using qvtest::Item;
using qvtest::Pago;
using qvtest::SaleCatalogue;
using qvtest::Venda;

namespace {

class ImpostosNFe : public qvtest::NFeShop {
public:
    using NFeShop::documentoSimples;
    using NFeShop::item;
    using NFeShop::setConfignf;

protected:
    // The note as written: the XML, the schema's verdict, the rule set's
    // verdict on the XML read back.
    struct Emitida {
        std::string xml;
        std::string esquema;
        std::string assinatura; // why libxmlsec refused the signature; empty when it holds
        std::string regras;
        std::string item; // the first <det> element
        std::string totais; // the <ICMSTot> element
    };
    Emitida emitir(int numero)
    {
        dm().dbdados.Exec("update nfe set nNF=42 where numero=?", {numero});
        RecalcularTotaisNFe(numero);
        // Paid in cash, as much as the note: a note of normal purpose names its payment.
        if (coluna("nfe2", "count(*)", numero).toInt() == 0)
            dm().dbdados.Exec("insert into nfe2 (numero,forma,valor,venc) values (?,'DINHEIRO',?,?)",
                              {numero, coluna("nfe", "Total_ICMSTot_vNF", numero), Clock::today()});
        MontarNFe(numero);
        Emitida e;
        e.esquema = validar();
        e.xml = notaFiscalNFe().XMLOriginal();
        const qvtest::XmlSignatureVerdict assinatura =
            qvtest::checkXmlSignature(e.xml, qvtest::ac().certificate().certificatePem());
        if (!assinatura.present || !assinatura.valid)
            e.assinatura = assinatura.present ? assinatura.message : "sem assinatura";
        TNotasFiscais& notas = dmfiscal().nfe().NotasFiscais();
        notas.Clear();
        notas.LoadFromString(e.xml);
        if (!notas.Items(0).ValidarRegrasdeNegocios())
            e.regras = notas.Items(0).ErroRegrasdeNegocios();
        e.item = trecho(e.xml, "<det ", "</det>");
        e.totais = trecho(e.xml, "<ICMSTot>", "</ICMSTot>");
        return e;
    }
    static std::string trecho(const std::string& xml, const std::string& inicio, const std::string& fim)
    {
        const auto a = xml.find(inicio);
        const auto b = a == std::string::npos ? a : xml.find(fim, a);
        return b == std::string::npos ? std::string() : xml.substr(a, b + fim.size() - a);
    }
    // A value of each item's element of that name as written (0 where the
    // item writes none), in the items' order.
    static std::vector<double> porItem(const std::string& xml, const std::string& campo)
    {
        std::vector<double> r;
        for (auto a = xml.find("<det "); a != std::string::npos; a = xml.find("<det ", a + 1)) {
            const std::string det = trecho(xml.substr(a), "<det ", "</det>");
            const std::string t = trecho(det, "<" + campo + ">", "</" + campo + ">");
            r.push_back(t.empty() ? 0 : std::stod(t.substr(campo.size() + 2)));
        }
        return r;
    }
    // A value of the ICMSTot element as written.
    static double total(const std::string& totais, const std::string& campo)
    {
        const std::string t = trecho(totais, "<" + campo + ">", "</" + campo + ">");
        return t.empty() ? 0 : std::stod(t.substr(campo.size() + 2));
    }
    // The header's totals are the XML's (the products' column holds the
    // items' totals and is not compared).
    static void totaisDoCabecalho(int numero, const std::string& totais)
    {
        for (const char* c : {"vBC", "vICMS", "vBCST", "vST", "vIPI", "vPIS", "vCOFINS", "vDesc", "vFCPUFDest",
                              "vICMSUFDest", "vICMSUFRemet", "vNF"})
            EXPECT_NEAR(coluna("nfe", (std::string("Total_ICMSTot_") + c).c_str(), numero).toDouble(), total(totais, c),
                        0.0001)
                << c << "\n"
                << totais;
    }
};

// A note to a consumer of another state (no state registration).
void ConsumidorNoRio(DocumentoTeste& d)
{
    d.nfe["uf"] = "RJ";
    d.nfe["cidade"] = "RIO DE JANEIRO";
    d.nfe["ie"] = "";
}

// A note to a reseller of the shop's state: a company with its state
// registration, not a final consumer.
void Revendedor(DocumentoTeste& d)
{
    d.nfe["cnpj"] = "11.222.333/0001-81";
    d.nfe["ie"] = "110.042.490.114";
    d.nfe["nome"] = "REVENDA LTDA";
    d.nfe["NFe_Consumidor_Final"] = false;
}

// ICMS 18 % own and ST, MVA 40 %, 2 % fund: the ST rates of the cases below.
void SubstituicaoComFundo(QVariantMap& i)
{
    i["ICMS_ALIQ"] = 18;
    i["ICMS_Destinatario_aliq"] = 18;
    i["pMVAST"] = 40;
    i["modalidade_ST"] = 4;
    i["FCP_Aliq"] = 2;
}

struct CasoImposto {
    const char* nome;
    bool regimeNormal;
    std::function<void(DocumentoTeste&, QVariantMap&)> preparar; // the document and its one item
    std::vector<std::string> noItem; // texts of the <det> element
    std::vector<std::string> foraDoItem;
    std::vector<std::string> nosTotais; // texts of <ICMSTot>
};

// 10 x 24,90 = 249,00 with 5 % off: 12,45 of discount, 236,55 net.
void ArrozComDesconto(QVariantMap& i)
{
    i["qtde"] = 10;
    i["valor"] = 24.90;
    i["desconto"] = 5;
}

const CasoImposto kCasosImposto[] = {
    {"IcmsOnTheNetValueWithTheFreightShare",
     true,
     [](DocumentoTeste& d, QVariantMap& i) {
         ArrozComDesconto(i);
         d.nfe["Total_ICMSTot_vFrete"] = 10;
         d.nfe["incluir_frete_na_bcicms"] = true;
         i["csosn"] = "00";
         i["ICMS_ALIQ"] = 18;
         i["cst_pis_cofins"] = "01";
         i["PIS_Aliquota"] = 1.65;
         i["COFINS_Aliquota"] = 7.6;
     },
     // 236,55 + 10,00 = 246,55 at 18 % = 44,379; PIS 4,068, COFINS 18,738.
     {"<vProd>249.00</vProd>", "<vFrete>10.00</vFrete>", "<vDesc>12.45</vDesc>",
      "<vBC>246.55</vBC><pICMS>18.0000</pICMS><vICMS>44.38</vICMS>",
      "<PISAliq><CST>01</CST><vBC>246.55</vBC><pPIS>1.6500</pPIS><vPIS>4.07</vPIS>",
      "<vBC>246.55</vBC><pCOFINS>7.6000</pCOFINS><vCOFINS>18.74</vCOFINS>"},
     {},
     {"<vBC>246.55</vBC><vICMS>44.38</vICMS>", "<vPIS>4.07</vPIS><vCOFINS>18.74</vCOFINS>", "<vNF>246.55</vNF>"}},
    {"SubstitutionLessTheOwnIcms",
     true,
     [](DocumentoTeste&, QVariantMap& i) {
         i["qtde"] = 24;
         i["valor"] = 8.99;
         i["csosn"] = "10";
         i["cstipi"] = "50";
         i["IPI_Aliquota"] = 10;
         i["ICMS_Incluir_IPI_na_BC_ICMS"] = true;
         i["ICMS_ALIQ"] = 18;
         i["ICMS_Destinatario_aliq"] = 18;
         i["pMVAST"] = 40;
         i["modalidade_ST"] = 4;
     },
     // 215,76 + 21,58 = 237,34; 42,72 own; 332,28 x 18 % = 59,81 - 42,72.
     {"<vBC>237.34</vBC><pICMS>18.0000</pICMS><vICMS>42.72</vICMS><modBCST>4</modBCST><pMVAST>40.0000</pMVAST>"
      "<vBCST>332.28</vBCST><pICMSST>18.0000</pICMSST><vICMSST>17.09</vICMSST>",
      "<vBC>215.76</vBC><pIPI>10.0000</pIPI><vIPI>21.58</vIPI>"},
     {},
     {"<vBCST>332.28</vBCST><vST>17.09</vST>", "<vIPI>21.58</vIPI>", "<vNF>254.43</vNF>"}},
    {"DestinationShareWithItsFund",
     true,
     [](DocumentoTeste& d, QVariantMap& i) {
         ConsumidorNoRio(d);
         i["qtde"] = 1;
         i["valor"] = 1000;
         i["csosn"] = "00";
         i["ICMS_ALIQ"] = 12;
         i["ICMS_Destinatario_aliq"] = 18;
         i["FCP_Aliq"] = 2;
     },
     // 1.000,00 x (18 % - 12 %) = 60,00 all to the destination; fund 20,00.
     {"<vBC>1000.00</vBC><pICMS>12.0000</pICMS><vICMS>120.00</vICMS>",
      "<ICMSUFDest><vBCUFDest>1000.00</vBCUFDest><vBCFCPUFDest>1000.00</vBCFCPUFDest><pFCPUFDest>2.0000</pFCPUFDest>"
      "<pICMSUFDest>18.0000</pICMSUFDest><pICMSInter>12.00</pICMSInter><pICMSInterPart>100.0000</pICMSInterPart>"
      "<vFCPUFDest>20.00</vFCPUFDest><vICMSUFDest>60.00</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet>"},
     {"<vFCPST>"},
     {"<vFCPUFDest>20.00</vFCPUFDest><vICMSUFDest>60.00</vICMSUFDest><vFCP>", "<vNF>1000.00</vNF>"}},
    {"SubstitutedItemTakesItsFundOnTheSTBaseOnly",
     true,
     [](DocumentoTeste& d, QVariantMap& i) {
         ConsumidorNoRio(d);
         i["csosn"] = "30";
         i["ICMS_Destinatario_aliq"] = 18;
         i["pMVAST"] = 40;
         i["modalidade_ST"] = 4;
         i["FCP_Aliq"] = 2;
     },
     // 100,00 x 1,4 = 140,00: ST 25,20, fund 2,80, both in the total.
     {"<vBCST>140.00</vBCST><pICMSST>18.0000</pICMSST><vICMSST>25.20</vICMSST>"
      "<vBCFCPST>140.00</vBCFCPST><pFCPST>2.0000</pFCPST><vFCPST>2.80</vFCPST>"},
     {"<ICMSUFDest>"},
     {"<vICMSDeson>0.00</vICMSDeson><vFCP>", "<vST>25.20</vST><vFCPST>2.80</vFCPST>", "<vNF>128.00</vNF>"}},
    // Charged before: the groups of 60 and 500 carry no fund of their own,
    // so a fund rate typed on the item adds nothing to vFCPST or vNF.
    {"ChargedBeforeToAConsumerOfAnotherState",
     true,
     [](DocumentoTeste& d, QVariantMap& i) {
         ConsumidorNoRio(d);
         i["csosn"] = "60";
         i["ICMS_Destinatario_aliq"] = 18;
         i["FCP_Aliq"] = 2;
         i["vBCSTRet"] = 80;
         i["pST"] = 18;
         i["vICMSSTRet"] = 14.4;
     },
     {"<orig>0</orig><CST>60</CST><vBCSTRet>80.00</vBCSTRet>"},
     {"<vFCPST>", "<ICMSUFDest>"},
     {"<vFCPST>0.00</vFCPST>", "<vNF>100.00</vNF>"}},
    {"SimplesChargedBeforeToAConsumerOfAnotherState",
     false,
     [](DocumentoTeste& d, QVariantMap& i) {
         ConsumidorNoRio(d);
         i["csosn"] = "500";
         i["ICMS_Destinatario_aliq"] = 18;
         i["FCP_Aliq"] = 2;
     },
     {"<ICMSSN500><orig>0</orig><CSOSN>500</CSOSN>"},
     {"<vFCPST>", "<ICMSUFDest>"},
     {"<vFCPST>0.00</vFCPST>", "<vNF>100.00</vNF>"}},
    {"SimplesCreditOf101",
     false,
     [](DocumentoTeste&, QVariantMap& i) {
         ArrozComDesconto(i);
         i["csosn"] = "101";
         i["ICMS_ALIQ"] = 2.56;
     },
     // 236,55 x 2,56 % = 6,0557.
     {"<ICMSSN101><orig>0</orig><CSOSN>101</CSOSN><pCredSN>2.5600</pCredSN><vCredICMSSN>6.06</vCredICMSSN>"},
     {},
     {"<vBC>0.00</vBC><vICMS>0.00</vICMS>", "<vNF>236.55</vNF>"}},
    {"Simples102WritesNoIcms",
     false,
     [](DocumentoTeste&, QVariantMap& i) {
         i["csosn"] = "102";
         i["ICMS_ALIQ"] = 18;
     },
     {"<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>"},
     {},
     {"<vBC>0.00</vBC><vICMS>0.00</vICMS>", "<vNF>100.00</vNF>"}},
    {"Simples201SubstitutionOnly",
     false,
     [](DocumentoTeste&, QVariantMap& i) {
         i["csosn"] = "201";
         i["ICMS_ALIQ"] = 12;
         i["ICMS_Destinatario_aliq"] = 18;
         i["pMVAST"] = 40;
         i["modalidade_ST"] = 4;
     },
     // 140,00 x 18 % = 25,20 less 12,00 at the rate of the operation.
     {"<CSOSN>201</CSOSN><modBCST>4</modBCST><pMVAST>40.0000</pMVAST><vBCST>140.00</vBCST>"
      "<pICMSST>18.0000</pICMSST><vICMSST>13.20</vICMSST>"},
     {},
     {"<vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson>", "<vBCST>140.00</vBCST><vST>13.20</vST>",
      "<vNF>113.20</vNF>"}},
    {"Simples500ChargedBefore",
     false,
     [](DocumentoTeste&, QVariantMap& i) {
         i["csosn"] = "500";
         i["vBCSTRet"] = 80;
         i["pST"] = 18;
         i["vICMSSTRet"] = 14.4;
     },
     {"<CSOSN>500</CSOSN><vBCSTRet>80.00</vBCSTRet>", "<vICMSSTRet>14.40</vICMSSTRet>"},
     {},
     {"<vBC>0.00</vBC>", "<vST>0.00</vST>", "<vNF>100.00</vNF>"}},
    {"Simples900WithItsOwnIcms",
     false,
     [](DocumentoTeste&, QVariantMap& i) {
         i["csosn"] = "900";
         i["ICMS_ALIQ"] = 18;
     },
     {"<CSOSN>900</CSOSN><modBC>3</modBC><vBC>100.00</vBC>", "<pICMS>18.0000</pICMS><vICMS>18.00</vICMS>"},
     {},
     {"<vBC>100.00</vBC><vICMS>18.00</vICMS>", "<vNF>100.00</vNF>"}},
    {"Simples202ToAConsumerOfAnotherState",
     false,
     [](DocumentoTeste& d, QVariantMap& i) {
         ConsumidorNoRio(d);
         i["csosn"] = "202";
         i["ICMS_ALIQ"] = 12;
         i["ICMS_Destinatario_aliq"] = 18;
         i["pMVAST"] = 40;
         i["modalidade_ST"] = 4;
         i["FCP_Aliq"] = 2;
     },
     // ST 25,20 - 12,00 = 13,20 and the fund 2,80 on the ST base.
     {"<vBCST>140.00</vBCST><pICMSST>18.0000</pICMSST><vICMSST>13.20</vICMSST><vBCFCPST>140.00</vBCFCPST>"
      "<pFCPST>2.0000</pFCPST><vFCPST>2.80</vFCPST>"},
     {"<ICMSUFDest>"},
     {"<vICMSDeson>0.00</vICMSDeson><vFCP>", "<vFCPST>2.80</vFCPST>", "<vNF>116.00</vNF>"}},
    {"SimplesIssuerSharesNoDifference",
     false,
     [](DocumentoTeste& d, QVariantMap& i) {
         ConsumidorNoRio(d);
         i["csosn"] = "102";
         i["ICMS_Destinatario_aliq"] = 18;
         i["FCP_Aliq"] = 2;
     },
     {"<CSOSN>102</CSOSN>"},
     {"<ICMSUFDest>", "<vFCPST>"},
     {"<vICMSDeson>0.00</vICMSDeson><vFCP>", "<vNF>100.00</vNF>"}},
    // ADCT art. 82, NT 2016.002: the fund goes with the ST to a reseller.
    {"FundWithTheSubstitutionToAReseller",
     true,
     [](DocumentoTeste& d, QVariantMap& i) {
         Revendedor(d);
         i["csosn"] = "10";
         SubstituicaoComFundo(i);
     },
     // Own 100,00 x 18 % = 18,00; ST 140,00 x 18 % = 25,20 - 18,00 = 7,20;
     // fund 140,00 x 2 % = 2,80; 100,00 + 7,20 + 2,80 = 110,00.
     {"<vBC>100.00</vBC><pICMS>18.0000</pICMS><vICMS>18.00</vICMS><modBCST>4</modBCST><pMVAST>40.0000</pMVAST>"
      "<vBCST>140.00</vBCST><pICMSST>18.0000</pICMSST><vICMSST>7.20</vICMSST>"
      "<vBCFCPST>140.00</vBCFCPST><pFCPST>2.0000</pFCPST><vFCPST>2.80</vFCPST>"},
     {"<ICMSUFDest>", "<pRedBCST>"},
     {"<vBCST>140.00</vBCST><vST>7.20</vST><vFCPST>2.80</vFCPST>", "<vNF>110.00</vNF>"}},
    // MOC pRedBCST: each base reduced by its own rate, both stated.
    {"Cst70StatesBothReductionsAndItsFund",
     true,
     [](DocumentoTeste& d, QVariantMap& i) {
         Revendedor(d);
         i["qtde"] = 2;
         i["valor"] = 50;
         i["csosn"] = "70";
         i["pRedBC"] = 10;
         i["pRedBCST"] = 20;
         SubstituicaoComFundo(i);
     },
     // Own 100,00 less 10 % = 90,00 x 18 % = 16,20; ST 140,00 less 20 % =
     // 112,00 x 18 % = 20,16 - 16,20 = 3,96; fund 112,00 x 2 % = 2,24.
     {"<ICMS70><orig>0</orig><CST>70</CST><modBC>3</modBC><pRedBC>10.0000</pRedBC><vBC>90.00</vBC>"
      "<pICMS>18.0000</pICMS><vICMS>16.20</vICMS><modBCST>4</modBCST><pMVAST>40.0000</pMVAST>"
      "<pRedBCST>20.0000</pRedBCST><vBCST>112.00</vBCST><pICMSST>18.0000</pICMSST><vICMSST>3.96</vICMSST>"
      "<vBCFCPST>112.00</vBCFCPST><pFCPST>2.0000</pFCPST><vFCPST>2.24</vFCPST></ICMS70>"},
     {},
     {"<vBC>90.00</vBC><vICMS>16.20</vICMS>", "<vBCST>112.00</vBCST><vST>3.96</vST><vFCPST>2.24</vFCPST>",
      "<vNF>106.20</vNF>"}},
    // LC 87/96 art. 8 §5: no own tax is due on an exempt or untaxed own
    // operation, so none is taken off the ST.
    {"Cst30TakesNoOwnIcmsOff",
     true,
     [](DocumentoTeste& d, QVariantMap& i) {
         Revendedor(d);
         i["csosn"] = "30";
         i["ICMS_ALIQ"] = 12;
         i["ICMS_Destinatario_aliq"] = 18;
         i["pMVAST"] = 40;
         i["modalidade_ST"] = 4;
     },
     // 140,00 x 18 % = 25,20 whole.
     {"<ICMS30><orig>0</orig><CST>30</CST><modBCST>4</modBCST><pMVAST>40.0000</pMVAST><vBCST>140.00</vBCST>"
      "<pICMSST>18.0000</pICMSST><vICMSST>25.20</vICMSST></ICMS30>"},
     {},
     {"<vBC>0.00</vBC><vICMS>0.00</vICMS>", "<vBCST>140.00</vBCST><vST>25.20</vST>", "<vNF>125.20</vNF>"}},
    // LC 123/2006 art. 23: the 201 credit beside its ST and fund.
    {"Simples201StatesItsCreditBesideItsSubstitution",
     false,
     [](DocumentoTeste& d, QVariantMap& i) {
         Revendedor(d);
         ArrozComDesconto(i);
         i["csosn"] = "201";
         i["ICMS_ALIQ"] = 12;
         i["pCredSN"] = 2.56;
         i["ICMS_Destinatario_aliq"] = 18;
         i["pMVAST"] = 40;
         i["modalidade_ST"] = 4;
         i["FCP_Aliq"] = 2;
     },
     // Credit 236,55 x 2,56 % = 6,06; own at 12 % = 28,39; ST 236,55 x 1,4 =
     // 331,17 x 18 % = 59,61 - 28,39 = 31,22; fund 331,17 x 2 % = 6,62;
     // 249,00 - 12,45 + 31,22 + 6,62 = 274,39.
     {"<ICMSSN201><orig>0</orig><CSOSN>201</CSOSN><modBCST>4</modBCST><pMVAST>40.0000</pMVAST>"
      "<vBCST>331.17</vBCST><pICMSST>18.0000</pICMSST><vICMSST>31.22</vICMSST><vBCFCPST>331.17</vBCFCPST>"
      "<pFCPST>2.0000</pFCPST><vFCPST>6.62</vFCPST><pCredSN>2.5600</pCredSN><vCredICMSSN>6.06</vCredICMSSN>"
      "</ICMSSN201>"},
     {},
     {"<vBC>0.00</vBC><vICMS>0.00</vICMS>", "<vBCST>331.17</vBCST><vST>31.22</vST><vFCPST>6.62</vFCPST>",
      "<vDesc>12.45</vDesc>", "<vNF>274.39</vNF>"}},
    {"Simples202ToAResellerWithItsFund",
     false,
     [](DocumentoTeste& d, QVariantMap& i) {
         Revendedor(d);
         i["csosn"] = "202";
         i["ICMS_ALIQ"] = 12;
         i["ICMS_Destinatario_aliq"] = 18;
         i["pMVAST"] = 40;
         i["modalidade_ST"] = 4;
         i["FCP_Aliq"] = 2;
     },
     // ST 25,20 - 12,00 = 13,20; fund 2,80; 116,00.
     {"<vBCST>140.00</vBCST><pICMSST>18.0000</pICMSST><vICMSST>13.20</vICMSST><vBCFCPST>140.00</vBCFCPST>"
      "<pFCPST>2.0000</pFCPST><vFCPST>2.80</vFCPST></ICMSSN202>"},
     {},
     {"<vST>13.20</vST><vFCPST>2.80</vFCPST>", "<vNF>116.00</vNF>"}},
    // RIPI art. 190 I "b" and §1, STF RE 567.935: the IPI on the net value
    // with the freight; LC 87/96 art. 13 §1 II "b" and §2: the freight (the
    // document's boxes never set stand ticked) and, to a final consumer,
    // the IPI in the ICMS base.
    {"IpiAndFreightInTheBasesOfAFinalConsumersSale",
     true,
     [](DocumentoTeste& d, QVariantMap& i) {
         ArrozComDesconto(i);
         d.nfe["Total_ICMSTot_vFrete"] = 10;
         i["csosn"] = "00";
         i["ICMS_ALIQ"] = 18;
         i["cstipi"] = "50";
         i["IPI_Aliquota"] = 5;
     },
     // IPI (236,55 + 10,00) x 5 % = 12,33; ICMS base 236,55 + 10,00 + 12,33 =
     // 258,88 x 18 % = 46,60; 249,00 - 12,45 + 10,00 + 12,33 = 258,88.
     {"<vFrete>10.00</vFrete>", "<vBC>258.88</vBC><pICMS>18.0000</pICMS><vICMS>46.60</vICMS>",
      "<IPITrib><CST>50</CST><vBC>246.55</vBC><pIPI>5.0000</pIPI><vIPI>12.33</vIPI></IPITrib>"},
     {},
     {"<vBC>258.88</vBC><vICMS>46.60</vICMS>", "<vFrete>10.00</vFrete>", "<vIPI>12.33</vIPI>", "<vNF>258.88</vNF>"}},
    // Between contributors reselling the IPI stays out of the own base but
    // enters the ST base (LC 87/96 art. 8 II "b"), with the freight.
    {"StBaseTakesTheFreightAndTheIpiToAReseller",
     true,
     [](DocumentoTeste& d, QVariantMap& i) {
         Revendedor(d);
         d.nfe["Total_ICMSTot_vFrete"] = 4.24;
         i["qtde"] = 24;
         i["valor"] = 8.99;
         i["csosn"] = "10";
         i["cstipi"] = "50";
         i["IPI_Aliquota"] = 10;
         i["ICMS_ALIQ"] = 18;
         i["ICMS_Destinatario_aliq"] = 18;
         i["pMVAST"] = 40;
         i["modalidade_ST"] = 4;
     },
     // 215,76 + 4,24 = 220,00: IPI 22,00, own 39,60; ST (220,00 + 22,00) x
     // 1,4 = 338,80 x 18 % = 60,98 - 39,60 = 21,38; 215,76 + 4,24 + 22,00 +
     // 21,38 = 263,38.
     {"<vBC>220.00</vBC><pICMS>18.0000</pICMS><vICMS>39.60</vICMS><modBCST>4</modBCST><pMVAST>40.0000</pMVAST>"
      "<vBCST>338.80</vBCST><pICMSST>18.0000</pICMSST><vICMSST>21.38</vICMSST>",
      "<vBC>220.00</vBC><pIPI>10.0000</pIPI><vIPI>22.00</vIPI>"},
     {"<vFCPST>"},
     {"<vBC>220.00</vBC><vICMS>39.60</vICMS>", "<vBCST>338.80</vBCST><vST>21.38</vST>", "<vIPI>22.00</vIPI>",
      "<vNF>263.38</vNF>"}},
    // EC 87/2015, LC 190/2022: the difference on the single base (base
    // única) that holds the freight and the IPI of a final consumer's sale.
    {"DifferenceOnTheBaseWithFreightAndIpi",
     true,
     [](DocumentoTeste& d, QVariantMap& i) {
         ConsumidorNoRio(d);
         d.nfe["Total_ICMSTot_vFrete"] = 50;
         i["valor"] = 1000;
         i["csosn"] = "00";
         i["ICMS_ALIQ"] = 12;
         i["cstipi"] = "50";
         i["IPI_Aliquota"] = 10;
         i["ICMS_Destinatario_aliq"] = 18;
         i["FCP_Aliq"] = 2;
     },
     // IPI 1.050,00 x 10 % = 105,00; base 1.155,00: 12 % = 138,60, 18 % =
     // 207,90, difference 69,30 all to the destination, fund 23,10.
     {"<CFOP>6102</CFOP>", "<vBC>1155.00</vBC><pICMS>12.0000</pICMS><vICMS>138.60</vICMS>",
      "<vBC>1050.00</vBC><pIPI>10.0000</pIPI><vIPI>105.00</vIPI>",
      "<ICMSUFDest><vBCUFDest>1155.00</vBCUFDest><vBCFCPUFDest>1155.00</vBCFCPUFDest><pFCPUFDest>2.0000</pFCPUFDest>"
      "<pICMSUFDest>18.0000</pICMSUFDest><pICMSInter>12.00</pICMSInter><pICMSInterPart>100.0000</pICMSInterPart>"
      "<vFCPUFDest>23.10</vFCPUFDest><vICMSUFDest>69.30</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet>"},
     {"<vFCPST>"},
     {"<vFCPUFDest>23.10</vFCPUFDest><vICMSUFDest>69.30</vICMSUFDest><vFCP>", "<vIPI>105.00</vIPI>",
      "<vNF>1155.00</vNF>"}},
};

} // namespace

TEST_P(ImpostosNFe, WorkedCasesAsWritten)
{
    for (const CasoImposto& c : kCasosImposto) {
        SCOPED_TRACE(c.nome);
        setConfignf("modalidade", c.regimeNormal ? 1 : 0);
        DocumentoTeste d = documentoSimples();
        d.nfe["nNF"] = 0;
        c.preparar(d, d.itens[0]);
        const int numero = documento(d);
        const Emitida e = emitir(numero);
        EXPECT_EQ(e.esquema, "");
        EXPECT_EQ(e.assinatura, "");
        EXPECT_EQ(e.regras, "");
        for (const std::string& t : c.noItem)
            EXPECT_NE(e.item.find(t), std::string::npos) << t << "\n" << e.item;
        for (const std::string& t : c.foraDoItem)
            EXPECT_EQ(e.item.find(t), std::string::npos) << t << "\n" << e.item;
        for (const std::string& t : c.nosTotais)
            EXPECT_NE(e.totais.find(t), std::string::npos) << t << "\n" << e.totais;
        totaisDoCabecalho(numero, e.totais);
    }
}

// The freight and other expenses shared over the items by their values, to
// the cent: whole cents by weight, the cents left over one by one to the
// largest remainders (the first of equal ones first), so no item gets less
// than 0 and the items add up to the header's figures, as the schema and the
// authority's rules require.
struct CasoRateio {
    const char* nome;
    std::vector<double> valores; // one item of quantity 1 each
    double frete, outras;
    std::vector<double> fretes, outrasPorItem; // worked out by hand
    double vNF;
};

std::vector<double> Repetido(std::initializer_list<std::pair<int, double>> blocos)
{
    std::vector<double> r;
    for (const auto& [vezes, valor] : blocos)
        r.insert(r.end(), static_cast<size_t>(vezes), valor);
    return r;
}

TEST_P(ImpostosNFe, FreightAndExpensesSharedToTheCent)
{
    const CasoRateio casos[] = {
        // 0,02 over 30,10: exact shares 0,66 / 0,66 / 0,66 / 0,007 cent; the
        // two largest remainders take a cent each. 0,03: the three 10,00.
        {"a cheap item gets no negative share",
         {10, 10, 10, 0.10},
         0.02,
         0.03,
         {0.01, 0.01, 0, 0},
         {0.01, 0.01, 0.01, 0},
         30.15},
        // 1,00 over 1,00 / 2,00 / 3,00: 16,67 / 33,33 / 50 cents.
        {"by weight", {1, 2, 3}, 1, 0, {0.17, 0.33, 0.50}, {0, 0, 0}, 7},
        // 10,00 over three equal items: 333,33 cents each, the first takes
        // the cent left over.
        {"equal items", {10, 10, 10}, 10, 0, {3.34, 3.33, 3.33}, {0, 0, 0}, 40},
        // 1,50 over 299 items of 1,00 and one of 0,01: 0,50 cent each for
        // the 299, so the first 150 take a cent and the rest none.
        {"a 300-item note", Repetido({{299, 1.0}, {1, 0.01}}), 1.5, 0, Repetido({{150, 0.01}, {150, 0}}),
         std::vector<double>(300, 0), 300.51},
    };
    setConfignf("modalidade", 1);
    for (const CasoRateio& c : casos) {
        SCOPED_TRACE(c.nome);
        DocumentoTeste d = documentoSimples();
        d.nfe["nNF"] = 0;
        d.nfe["Total_ICMSTot_vFrete"] = c.frete;
        d.nfe["Total_ICMSTot_vOutro"] = c.outras;
        d.itens.clear();
        for (const double v : c.valores) {
            QVariantMap i = item(SaleCatalogue::kArroz, 1, v);
            i["csosn"] = "00";
            i["ICMS_ALIQ"] = 18;
            d.itens.push_back(i);
        }
        const int numero = documento(d);
        const Emitida e = emitir(numero);
        EXPECT_EQ(e.esquema, "");
        EXPECT_EQ(e.assinatura, "");
        EXPECT_EQ(e.regras, "");
        EXPECT_EQ(porItem(e.xml, "vFrete"), c.fretes);
        EXPECT_EQ(porItem(e.xml, "vOutro"), c.outrasPorItem);
        // The share is in each item's ICMS base (the boxes stand ticked).
        const std::vector<double> bases = porItem(e.xml, "vBC");
        for (size_t k = 0; k < c.valores.size() && k < bases.size(); ++k)
            EXPECT_NEAR(bases[k], c.valores[k] + c.fretes[k] + c.outrasPorItem[k], 0.001) << k;
        EXPECT_NEAR(total(e.totais, "vFrete"), c.frete, 0.001);
        EXPECT_NEAR(total(e.totais, "vOutro"), c.outras, 0.001);
        EXPECT_NEAR(total(e.totais, "vNF"), c.vNF, 0.001) << e.totais;
        totaisDoCabecalho(numero, e.totais);
    }
}

// A new item gets its share of the freight and the recomputation computes
// its bases again, not only its shares.
TEST_P(ImpostosNFe, RecomputationMovesTheBasesWithTheShares)
{
    setConfignf("modalidade", 1);
    DocumentoTeste d = documentoSimples();
    d.nfe["incluir_frete_na_bcicms"] = true;
    d.nfe["Total_ICMSTot_vFrete"] = 20;
    d.itens[0]["csosn"] = "00";
    d.itens[0]["ICMS_ALIQ"] = 18;
    const int numero = documento(d);
    RecalcularTotaisNFe(numero);
    // One item: 100,00 + 20,00 = 120,00, 21,60.
    EXPECT_DOUBLE_EQ(coluna("nfe1", "ICMS_VBC", numero).toDouble(), 120);
    EXPECT_DOUBLE_EQ(coluna("nfe1", "ICMS_VL", numero).toDouble(), 21.6);

    // A second item of 300,00: the freight goes 5,00 and 15,00.
    QVariantMap outro = item(SaleCatalogue::kQueijo, 3, 100);
    outro["csosn"] = "00";
    outro["ICMS_ALIQ"] = 18;
    outro["numero"] = numero;
    inserir("nfe1", outro);
    RecalcularTotaisNFe(numero);
    const auto numeros = [](const QVariantList& l) {
        std::vector<double> r;
        for (const QVariant& v : l)
            r.push_back(v.toDouble());
        return r;
    };
    EXPECT_EQ(numeros(itens("VL_Frete_Distribuido", numero)), (std::vector<double>{5, 15}));
    EXPECT_EQ(numeros(itens("ICMS_VBC", numero)), (std::vector<double>{105, 315}));
    EXPECT_EQ(numeros(itens("ICMS_VL", numero)), (std::vector<double>{18.9, 56.7}));
    EXPECT_DOUBLE_EQ(coluna("nfe", "Total_ICMSTot_vBC", numero).toDouble(), 420);
    EXPECT_DOUBLE_EQ(coluna("nfe", "Total_ICMSTot_vNF", numero).toDouble(), 420);

    // A sent document keeps what the authority holds.
    dm().dbdados.Exec("update nfe set enviada=true,Total_ICMSTot_vFrete=0 where numero=?", {numero});
    RecalcularTotaisNFe(numero);
    EXPECT_EQ(numeros(itens("ICMS_VBC", numero)), (std::vector<double>{105, 315}));
}

// A recorded sale of 10 x 24,90 with 12,45 off in the normal regime: the
// document's item carries the base net of the discount.
TEST_P(ImpostosNFe, DocumentFromARecordedSaleTakesTheDiscountOutOfTheBase)
{
    setConfignf("modalidade", 1);
    dm().dbdados.Exec("insert into prod6 (codigo,icms,cst_icms,cst_pis_cofins,pis,cofins) values "
                      "(?,18,'00','01',1.65,7.6)",
                      {SaleCatalogue::kArroz});
    qvtest::RecordedSale v =
        Venda({Item(SaleCatalogue::kArroz, 10, 24.90)}, {Pago(QStringLiteral("DINHEIRO"), 236.55)});
    v.cliente = kCliente;
    const int venda = record(v);
    dm().dbdados.Exec("update cupom set produtos=249,desconto=12.45,arredondamento=0 where numero=?", {venda});
    GerarNFeDasVendas(venda);
    ASSERT_EQ(editados.size(), 1u);
    const int numero = editados.front().first;
    EXPECT_DOUBLE_EQ(coluna("nfe1", "VL_DESCONTO", numero).toDouble(), 12.45);
    EXPECT_DOUBLE_EQ(coluna("nfe1", "ICMS_VBC", numero).toDouble(), 236.55);
    EXPECT_DOUBLE_EQ(coluna("nfe1", "ICMS_VL", numero).toDouble(), 42.58);
    EXPECT_DOUBLE_EQ(coluna("nfe1", "VL_PIS", numero).toDouble(), 3.90);
    // The sale's payment is the note's: nothing to type.
    const Emitida e = emitir(numero);
    EXPECT_EQ(e.esquema, "");
    EXPECT_EQ(e.regras, "");
    EXPECT_NE(e.totais.find("<vBC>236.55</vBC><vICMS>42.58</vICMS>"), std::string::npos) << e.totais;
    EXPECT_NE(e.totais.find("<vNF>236.55</vNF>"), std::string::npos) << e.totais;
    totaisDoCabecalho(numero, e.totais);
}

QV_INSTANTIATE_BOTH_ENGINES(ImpostosNFe);
