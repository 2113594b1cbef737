/*
 * Builds a note's XML by joining fixed text with the few parts that vary: the issuer's CNPJ, the
 * item list and the totals. Equal arguments therefore give identical bytes, which signing and
 * benchmarks can rely on. The second function puts such a note, signed or not, beside a fixed
 * protocol in one nfeProc. Both functions write out the same access key, so a change to it has to
 * be made in both.
 */
#pragma once
// A fiscal note for signing and schema tests and benchmarks: NFe / infNFe in
// the NF-e namespace with the given number of items, valid against the
// authority's schema once signed.
#include <string>

namespace qvtest {

inline std::string sampleNoteXml(int items = 3, const std::string& cnpj = "11222333000181")
{
    // The key repeats fields written further down: state 35, 2025-01 as 2501, the CNPJ, model 55,
    // series 001, number 000000123, emission type 1, code 00000123 and check digit 0. Changing one
    // of them in the text means changing it here as well. The key is a constant and does not
    // follow `cnpj`.
    const std::string id = "NFe35250111222333000181550010000001231000001230";
    std::string x = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"" + id + "\">";
    x += "<ide><cUF>35</cUF><cNF>00000123</cNF><natOp>VENDA</natOp><mod>55</mod><serie>1</serie><nNF>123</nNF>"
         "<dhEmi>2025-01-15T10:30:00-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG>"
         "<tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>0</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>1</indFinal>"
         "<indPres>1</indPres><procEmi>0</procEmi><verProc>Quorvel 1.0</verProc></ide>";
    x += "<emit><CNPJ>" + cnpj
         + "</CNPJ><xNome>EMPRESA TESTE LTDA</xNome><enderEmit><xLgr>RUA DAS AÇÕES</xLgr>"
           "<nro>100</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>SÃO PAULO</xMun><UF>SP</UF>"
           "<CEP>01001000</CEP></enderEmit><IE>111111111111</IE><CRT>1</CRT></emit>"
           "<dest><CPF>12345678909</CPF><xNome>CONSUMIDOR DE TESTE</xNome><enderDest><xLgr>RUA DOIS</xLgr>"
           "<nro>200</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF>"
           "</enderDest><indIEDest>9</indIEDest></dest>";
    for (int i = 1; i <= items; ++i) {
        const std::string n = std::to_string(i);
        // The number serves as nItem, product code and part of the description, so items differ
        // only there. Accented letters and the escaped ampersand make the text exercise UTF-8 and
        // entities.
        x += "<det nItem=\"" + n + "\"><prod><cProd>" + n + "</cProd><cEAN>SEM GTIN</cEAN><xProd>PRODUTO DE TESTE Nº "
             + n
             + " &amp; ACESSÓRIOS</xProd><NCM>61091000</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom>"
               "<vUnCom>10.0000000000</vUnCom><vProd>10.00</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib>"
               "<qTrib>1.0000</qTrib><vUnTrib>10.0000000000</vUnTrib><indTot>1</indTot></prod><imposto><ICMS>"
               "<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS><PIS><PISOutr><CST>99</CST>"
               "<vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISOutr></PIS></imposto></det>";
    }
    // Each item is worth 10.00, so three items give "30.00". The same text fills vProd, vNF and
    // vPag, which keeps products, note total and payment equal.
    const std::string total = std::to_string(items * 10) + ".00";
    x += "<total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP>"
         "<vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><vProd>"
         + total
         + "</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI>"
           "<vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>"
         + total
         + "</vNF></ICMSTot></total><transp><modFrete>9</modFrete></transp>"
           "<pag><detPag><tPag>01</tPag><vPag>"
         + total
         + "</vPag></detPag></pag>"
           "<infAdic><infCpl>Documento de teste</infCpl></infAdic></infNFe></NFe>";
    return x;
}

// A sample note of one item (by default unsigned; give the signed text for a
// record the authority's schema accepts) as an authorized nfeProc, protocol
// 135250000000123 of homologation.
inline std::string sampleAuthorizedNoteXml(const std::string& nota = sampleNoteXml(1))
{
    std::string semDeclaracao = nota;
    // An XML declaration may stand only at the very start of a document, so one at the head of the
    // note is cut, up to and including its "?>", before the note goes inside nfeProc.
    if (semDeclaracao.rfind("<?xml", 0) == 0)
        semDeclaracao.erase(0, semDeclaracao.find("?>") + 2);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
           "versao=\"4.00\">"
           + semDeclaracao
           + "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
             "<chNFe>35250111222333000181550010000001231000001230</chNFe><dhRecbto>2025-01-15T10:31:00-03:00"
             "</dhRecbto><nProt>135250000000123</nProt><digVal>ZGlnZXN0</digVal><cStat>100</cStat>"
             "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>";
}

} // namespace qvtest
