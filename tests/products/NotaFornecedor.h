#pragma once
// A supplier's NF-e for the purchase tests: built with the program's writer,
// signed at test time with the certificate of another company and wrapped
// with its authorization protocol. Recipient the shop (CNPJ
// 11222333000181), three items (the GTIN of the shop's rice with freight,
// IPI, discount and retained ST; "SEM GTIN"; a GTIN the maker's service
// knows) and two installments.
#include "fiscal/base/DFeSSL.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "tests/support/SaleFixture.h"
#include "tests/support/TestCertificates.h"

#include <functional>
#include <string>

namespace qvtest {

inline constexpr const char* kCnpjFornecedor = "11444777000161";
inline constexpr const char* kBarraFabricante = "7891000100103";
inline constexpr int kFornecedorHistorico = 40;

// The supplier's note as path=value lines (the model's text form).
inline std::string modeloNotaFornecedor()
{
    return "infNFe.Versao=4\n"
           "Ide.cUF=35\nIde.cNF=24681357\nIde.natOp=VENDA DE MERCADORIA\nIde.modelo=55\nIde.serie=1\n"
           "Ide.nNF=4567\nIde.dEmi=2025-03-10T09:59:00\nIde.tpNF=tnSaida\nIde.idDest=doInterna\n"
           "Ide.cMunFG=3550308\nIde.tpImp=tiRetrato\nIde.tpEmis=teNormal\nIde.tpAmb=taHomologacao\n"
           "Ide.finNFe=fnNormal\nIde.indFinal=cfNao\nIde.indPres=pcNao\n"
           "Emit.CNPJCPF="
           + std::string(kCnpjFornecedor)
           + "\nEmit.xNome=Distribuidora Sul Ação Ltda\nEmit.xFant=Sul Distribuição\n"
             "Emit.EnderEmit.xLgr=Avenida das Nações\nEmit.EnderEmit.nro=1500\nEmit.EnderEmit.xCpl=Galpão 2\n"
             "Emit.EnderEmit.xBairro=Vila Industrial\nEmit.EnderEmit.cMun=3550308\nEmit.EnderEmit.xMun=São Paulo\n"
             "Emit.EnderEmit.UF=SP\nEmit.EnderEmit.CEP=3101000\nEmit.EnderEmit.fone=1133334444\n"
             "Emit.IE=110042490114\nEmit.CRT=crtRegimeNormal\n"
             "Dest.CNPJCPF=11222333000181\nDest.xNome=Mercearia Modelo Ltda\nDest.EnderDest.xLgr=Rua Um\n"
             "Dest.EnderDest.nro=100\nDest.EnderDest.xBairro=Centro\nDest.EnderDest.cMun=3550308\n"
             "Dest.EnderDest.xMun=Sao Paulo\nDest.EnderDest.UF=SP\nDest.indIEDest=inContribuinte\n"
             "Dest.IE=110042490114\n"
             // The shop's rice: 3 for 100,00 with freight 10, IPI 5, discount 15 and retained ST.
             "Det[0].Prod.nItem=1\nDet[0].Prod.cProd=ARZ-5\nDet[0].Prod.cEAN="
           + SaleCatalogue::barra(SaleCatalogue::kArroz).toStdString()
           + "\nDet[0].Prod.xProd=Arroz Tipo 1 5kg\nDet[0].Prod.NCM=10063021\nDet[0].Prod.CEST=1703700\n"
             "Det[0].Prod.CFOP=5405\nDet[0].Prod.uCom=FD\nDet[0].Prod.qCom=3\nDet[0].Prod.vUnCom=33.3333333333\n"
             "Det[0].Prod.vProd=100\nDet[0].Prod.cEANTrib="
           + SaleCatalogue::barra(SaleCatalogue::kArroz).toStdString()
           + "\nDet[0].Prod.uTrib=UN\nDet[0].Prod.qTrib=3\nDet[0].Prod.vUnTrib=33.3333333333\n"
             "Det[0].Prod.vFrete=10\nDet[0].Prod.vDesc=15\nDet[0].Prod.IndTot=itSomaTotalNFe\n"
             "Det[0].Imposto.ICMS.orig=oeNacional\nDet[0].Imposto.ICMS.CST=cst60\nDet[0].Imposto.ICMS.vBCSTRet=80\n"
             "Det[0].Imposto.ICMS.pST=18\nDet[0].Imposto.ICMS.vICMSSTRet=14.4\n"
             "Det[0].Imposto.IPI.cEnq=999\nDet[0].Imposto.IPI.CST=ipi50\nDet[0].Imposto.IPI.vBC=100\n"
             "Det[0].Imposto.IPI.pIPI=5\nDet[0].Imposto.IPI.vIPI=5\n"
             // A screw without GTIN.
             "Det[1].Prod.nItem=2\nDet[1].Prod.cProd=PAR-10\nDet[1].Prod.cEAN=SEM GTIN\n"
             "Det[1].Prod.xProd=Parafuso Sextavado 10mm\nDet[1].Prod.NCM=73181500\nDet[1].Prod.CFOP=5102\n"
             "Det[1].Prod.uCom=UN\nDet[1].Prod.qCom=10\nDet[1].Prod.vUnCom=2\nDet[1].Prod.vProd=20\n"
             "Det[1].Prod.cEANTrib=SEM GTIN\nDet[1].Prod.uTrib=UN\nDet[1].Prod.qTrib=10\nDet[1].Prod.vUnTrib=2\n"
             "Det[1].Prod.IndTot=itSomaTotalNFe\n"
             "Det[1].Imposto.ICMS.orig=oeNacional\nDet[1].Imposto.ICMS.CST=cst41\n"
             // Coffee the maker's service knows.
             "Det[2].Prod.nItem=3\nDet[2].Prod.cProd=CF-500\nDet[2].Prod.cEAN="
           + std::string(kBarraFabricante)
           + "\nDet[2].Prod.xProd=Cafe Torrado 500g\nDet[2].Prod.NCM=09012100\nDet[2].Prod.CFOP=5102\n"
             "Det[2].Prod.uCom=UN\nDet[2].Prod.qCom=2\nDet[2].Prod.vUnCom=15\nDet[2].Prod.vProd=30\n"
             "Det[2].Prod.cEANTrib="
           + std::string(kBarraFabricante)
           + "\nDet[2].Prod.uTrib=UN\nDet[2].Prod.qTrib=2\nDet[2].Prod.vUnTrib=15\n"
             "Det[2].Prod.IndTot=itSomaTotalNFe\n"
             "Det[2].Imposto.ICMS.orig=oeNacional\nDet[2].Imposto.ICMS.CST=cst41\n"
             "Total.ICMSTot.vProd=150\nTotal.ICMSTot.vFrete=10\nTotal.ICMSTot.vDesc=15\nTotal.ICMSTot.vIPI=5\n"
             "Total.ICMSTot.vNF=150\n"
             "Transp.modFrete=mfContaEmitente\n"
             "Cobr.Fat.nFat=4567\nCobr.Fat.vOrig=150\nCobr.Fat.vLiq=150\n"
             "Cobr.Dup[0].nDup=001\nCobr.Dup[0].dVenc=2025-04-10\nCobr.Dup[0].vDup=75\n"
             "Cobr.Dup[1].nDup=002\nCobr.Dup[1].dVenc=2025-05-10\nCobr.Dup[1].vDup=75\n"
             "pag[0].tPag=fpBoletoBancario\npag[0].vPag=150\n";
}

// The authorization protocol group of a key and of the digest the authority
// received.
inline std::string protocoloDe(const std::string& chave, int cStat, const std::string& digVal)
{
    return "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" + chave
           + "</chNFe><dhRecbto>2025-03-10T10:01:00-03:00</dhRecbto><nProt>135250000004567</nProt><digVal>" + digVal
           + "</digVal><cStat>" + std::to_string(cStat)
           + "</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>";
}

// The DigestValue of a signed text (of its first signature).
inline std::string digestDaAssinatura(const std::string& assinado)
{
    const std::size_t d = assinado.find("<DigestValue>");
    if (d == std::string::npos)
        return {};
    return assinado.substr(d + 13, assinado.find("</DigestValue>", d) - d - 13);
}

// The signed note of the supplier in an nfeProc with the protocol given
// (the note's own key by default); `muda` edits the model before signing.
struct NotaDoFornecedor {
    std::string chave;
    std::string nota; // the signed NFe element
    // The protocol names the note's own digest unless told another.
    std::string proc(int cStat = 100, const std::string& chaveDoProtocolo = {}, const std::string& digVal = {}) const
    {
        return procDe(nota, chaveDoProtocolo.empty() ? chave : chaveDoProtocolo, cStat,
                      digVal.empty() ? digestDaAssinatura(nota) : digVal);
    }
    // Another NFe element under this note's protocol.
    static std::string procDe(const std::string& nfe, const std::string& chave, int cStat, const std::string& digVal)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
               "versao=\"4.00\">"
               + nfe + protocoloDe(chave, cStat, digVal) + "</nfeProc>";
    }
};

// The certification authority of the suppliers' certificates: one of the
// roots the shop trusts.
inline const TestCertificateAuthority& autoridadeDosFornecedores()
{
    static const TestCertificateAuthority autoridade("AC FORNECEDORES TESTE RFB", -10L * 365 * 86400);
    return autoridade;
}

// The supplier's own certificate, from the suppliers' authority, in force
// when the note was issued (2025) and now.
inline const TestCertificate& certificadoDoFornecedor()
{
    static const TestCertificate c = autoridadeDosFornecedores().issue([] {
        CertificateOptions o = icpBrasilCompany("DISTRIBUIDORA SUL ACAO LTDA", kCnpjFornecedor);
        o.notBeforeSeconds = -5L * 365 * 86400;
        return o;
    }());
    return c;
}

// The supplier's note signed by the component with the supplier's own
// certificate, or, given `certificado`, its text signed with that one.
inline NotaDoFornecedor assinaNotaDoFornecedor(const std::function<void(qvfiscal::TNFe&)>& muda = {},
                                               const TestCertificate* certificado = nullptr)
{
    qvfiscal::TQvNFe signer;
    signer.Configuracoes().Geral().SetSSLLib(qvfiscal::TSSLLib::libOpenSSL);
    signer.Configuracoes().Certificados().SetDadosPFX(certificadoDoFornecedor().pkcs12(""));
    signer.Configuracoes().Certificados().SetSenha("");
    qvfiscal::NotaFiscal& n = signer.NotasFiscais().Add();
    n.LerArqIni(modeloNotaFornecedor());
    if (muda)
        muda(n.NFe());
    n.GerarXML();
    std::string xml;
    if (certificado) {
        // Signed as a forger would: the text alone, whatever company the
        // certificate names.
        qvfiscal::TDFeSSL ssl;
        ssl.SetSSLCryptLib(qvfiscal::TSSLCryptLib::cryOpenSSL);
        ssl.SetSSLXmlSignLib(qvfiscal::TSSLXmlSignLib::xsLibXml2);
        ssl.SetDadosPFX(certificado->pkcs12(""));
        ssl.SetSenha("");
        xml = ssl.Assinar(n.XMLOriginal(), "NFe", "infNFe");
    } else {
        n.Assinar();
        xml = n.XMLAssinado();
    }
    if (xml.rfind("<?xml", 0) == 0)
        xml.erase(0, xml.find("?>") + 2);
    return {n.NumID(), xml};
}

} // namespace qvtest
