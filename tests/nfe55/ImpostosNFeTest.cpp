// The taxes of whole notes worked out by hand from the public rules (the
// authority's manual and technical notes, as an accountant applies them):
// each case a document typed as the editor leaves it (the typed rates and
// shares only), computed and totalled by the program, built, signed and
// checked against the schemas; its item and ICMSTot read back from the XML
// as written, the header's totals compared with them, and the program's own
// rule set run on that XML.
#include "core/Clock.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "nfe55/DocumentoNFe.h"
#include "nfe55/MontagemNFe.h"
#include "nfe55/NFeDaVenda.h"
#include "tests/nfe55/NFeShopFixture.h"

#include <gtest/gtest.h>

#include <functional>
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
