/*
 * Builds the text in three steps: XmlNFCe assembles the bare NFe from a NotaXml, passes it to one
 * of the two NFeAssinada overloads, then wraps the result in an nfeProc with its protocol. Signing
 * has to come before wrapping, because DigestDoProtocolo reads the protocol's digest out of the
 * finished signature. ChaveDe goes the other way and takes the key back out of a finished text.
 * The state kept between calls is the signer held by the one-argument NFeAssinada.
 */
#pragma once
// An authorized NFC-e (nfeProc) made to measure for the import and repair
// tests: number, series, issuer, protocol status and number, recipient and
// items, signed with the test company's certificate (one per test program,
// so the same note gives the same bytes), valid against the authorized
// note's schema, its protocol naming the note's digest.
#include "tests/fiscal/base/SslTestSupport.h"

#include <cstdio>
#include <string>
#include <vector>

namespace qvtest {

// One item of a made-up note.
struct ItemNota {
    // cEAN fills both cEAN and cEANTrib, so the commercial and the taxed code are the same.
    std::string cProd, cEAN, xProd;
    double qCom = 1, vUnCom = 10;
};

// What a made-up note carries.
struct NotaXml {
    // Takes at most nine digits: the key has nine places for it, and XmlNFCe's buffer holds no
    // more.
    int nNF = 1;
    int serie = 1;
    // Goes into the emit group alone; the key keeps its own fixed issuer, and the same holds for
    // serie.
    std::string emitente = "11222333000181";
    int cStat = 100;
    std::string nProt = "135260000000001";
    std::string dest; // CPF (11) or CNPJ (14); empty: no recipient
    std::vector<ItemNota> itens{{"10", "SEM GTIN", "ARROZ"}};
    bool assinada = true;
    std::string chaveDoProtocolo; // empty: the note's own key
    // Not owned: the certificate must live until XmlNFCe returns. Ignored when `assinada` is
    // false.
    const TestCertificate* assinante = nullptr; // null: the test company's certificate
};

// The NFe element signed with the test company's certificate.
inline std::string NFeAssinada(const std::string& nfe)
{
    static qvfiscal::TDFeSSL ssl;
    // The comma expression runs configurarFacade during the static's initialization, so the signer
    // is set up once and reused by later calls.
    static const bool carregada = (configurarFacade(ssl), true);
    (void)carregada;
    std::string assinada = ssl.Assinar(nfe, "NFe", "infNFe");
    // rfind with position 0 is a "starts with" test. The declaration has to go because the NFe is
    // embedded in an nfeProc, and XML allows a declaration only at the very start of a document.
    if (assinada.rfind("<?xml", 0) == 0)
        assinada.erase(0, assinada.find("?>") + 2);
    return assinada;
}

// The same signed with another certificate.
inline std::string NFeAssinada(const std::string& nfe, const TestCertificate& certificado)
{
    // A signer of its own for each call, so that another certificate does not disturb the one kept
    // by the overload above.
    qvfiscal::TDFeSSL ssl;
    ssl.SetSSLCryptLib(qvfiscal::TSSLCryptLib::cryOpenSSL);
    ssl.SetSSLXmlSignLib(qvfiscal::TSSLXmlSignLib::xsLibXml2);
    ssl.SetDadosPFX(certificado.pkcs12(""));
    ssl.SetSenha("");
    std::string assinada = ssl.Assinar(nfe, "NFe", "infNFe");
    if (assinada.rfind("<?xml", 0) == 0)
        assinada.erase(0, assinada.find("?>") + 2);
    return assinada;
}

// The DigestValue of a signed text; "AAAA" for an unsigned one.
inline std::string DigestDoProtocolo(const std::string& assinado)
{
    const std::size_t d = assinado.find("<DigestValue>");
    if (d == std::string::npos)
        return "AAAA";
    // 13 is the length of "<DigestValue>": the text starts that far past `d` and runs up to the
    // closing tag.
    return assinado.substr(d + 13, assinado.find("</DigestValue>", d) - d - 13);
}

// Two decimals for quantities as well as money. An item of 1.234 at 10 shows qCom 1.23, but vProd
// 12.34, since the product is taken before rounding.
inline std::string Dinheiro(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

// The nfeProc text of the note.
inline std::string XmlNFCe(const NotaXml& n)
{
    char numero[10];
    std::snprintf(numero, sizeof numero, "%09d", n.nNF);
    // 44 digits: 25 fixed ones (state 35, month 2603, the issuer, model 65, series 001), nine of
    // the number, emission type 1 with code 12345678, and a fixed last 0. Number 42 gives
    // "000000042" in the middle; two notes with the same number share a key whatever their other
    // fields.
    const std::string chave = "3526031122233300018165001" + std::string(numero) + "112345678" + "0";
    std::string x = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe" + chave
                    + "\"><ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA</natOp><mod>65</mod><serie>"
                    + std::to_string(n.serie) + "</serie><nNF>" + std::to_string(n.nNF)
                    + "</nNF><dhEmi>2026-03-10T14:25:30-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest>"
                      "<cMunFG>3550308</cMunFG><tpImp>4</tpImp><tpEmis>1</tpEmis><cDV>0</cDV><tpAmb>2</tpAmb>"
                      "<finNFe>1</finNFe><indFinal>1</indFinal><indPres>1</indPres><procEmi>0</procEmi>"
                      "<verProc>1</verProc></ide><emit><CNPJ>"
                    + n.emitente
                    + "</CNPJ><xNome>LOJA TESTE LTDA</xNome><enderEmit><xLgr>RUA A</xLgr><nro>1</nro>"
                      "<xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF>"
                      "<CEP>01001000</CEP></enderEmit><IE>111111111111</IE><CRT>1</CRT></emit>";
    // Eleven characters make a CPF; any other length is written as a CNPJ.
    if (!n.dest.empty())
        x += "<dest><" + std::string(n.dest.size() == 11 ? "CPF" : "CNPJ") + ">" + n.dest + "</"
             + (n.dest.size() == 11 ? "CPF" : "CNPJ")
             + "><xNome>MARIA DA SILVA</xNome><enderDest><xLgr>RUA DOIS</xLgr><nro>200</nro><xBairro>CENTRO"
               "</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01002000</CEP></enderDest>"
               "<indIEDest>9</indIEDest><email>maria@exemplo.com.br</email></dest>";
    double total = 0;
    int i = 0;
    for (const ItemNota& it : n.itens) {
        const double v = it.qCom * it.vUnCom;
        total += v;
        x += "<det nItem=\"" + std::to_string(++i) + "\"><prod><cProd>" + it.cProd + "</cProd><cEAN>" + it.cEAN
             + "</cEAN><xProd>" + it.xProd + "</xProd><NCM>10063021</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>"
             + Dinheiro(it.qCom) + "</qCom><vUnCom>" + Dinheiro(it.vUnCom) + "</vUnCom><vProd>" + Dinheiro(v)
             + "</vProd><cEANTrib>" + it.cEAN + "</cEANTrib><uTrib>UN</uTrib><qTrib>" + Dinheiro(it.qCom)
             + "</qTrib><vUnTrib>" + Dinheiro(it.vUnCom)
             + "</vUnTrib><vDesc>0.50</vDesc><indTot>1</indTot></prod><imposto><ICMS><ICMSSN102><orig>0</orig>"
               "<CSOSN>102</CSOSN></ICMSSN102></ICMS><PIS><PISOutr><CST>49</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS>"
               "<vPIS>0.00</vPIS></PISOutr></PIS><COFINS><COFINSOutr><CST>49</CST><vBC>0.00</vBC>"
               "<pCOFINS>0.0000</pCOFINS><vCOFINS>0.00</vCOFINS></COFINSOutr></COFINS></imposto></det>";
    }
    // The default item, 1 at 10, gives vProd 10.00 and, less the 0.50 discount, 9.50 in both vNF
    // and vPag.
    x += "<total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP>"
         "<vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><vProd>"
         + Dinheiro(total)
         + "</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.50</vDesc><vII>0.00</vII><vIPI>0.00</vIPI>"
           "<vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>"
         + Dinheiro(total - 0.5)
         + "</vNF></ICMSTot></total><transp><modFrete>9</modFrete></transp><pag><detPag><tPag>01</tPag><vPag>"
         + Dinheiro(total - 0.5) + "</vPag></detPag></pag></infNFe></NFe>";
    if (n.assinada)
        x = n.assinante ? NFeAssinada(x, *n.assinante) : NFeAssinada(x);
    // The right side is built whole before the assignment, so both uses of `x` in it still mean
    // the bare NFe. The reason text stays the same whatever cStat says.
    x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
        "versao=\"4.00\">"
        + x + "<protNFe versao=\"4.00\"><infProt>" + "<tpAmb>2</tpAmb><verAplic>SP_NFCE</verAplic><chNFe>"
        + (n.chaveDoProtocolo.empty() ? chave : n.chaveDoProtocolo)
        + "</chNFe><dhRecbto>2026-03-10T14:25:31-03:00</dhRecbto><nProt>" + n.nProt + "</nProt><digVal>"
        + DigestDoProtocolo(x) + "</digVal>" + "<cStat>" + std::to_string(n.cStat)
        + "</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt>" + "</protNFe></nfeProc>";
    return x;
}

// Gives the protocol's key, which differs from the note's own when chaveDoProtocolo is set. The
// text must have a chNFe; 7 is the length of that tag and 44 that of a key.
inline std::string ChaveDe(const std::string& xml)
{
    const size_t i = xml.find("<chNFe>") + 7;
    return xml.substr(i, 44);
}

} // namespace qvtest
