#include "tests/fiscal/services/NotaTeste.h"

#include "fiscal/base/DateTime.h"
#include "tests/support/TestProgramFolder.h"

using namespace qvfiscal;

namespace qvtest {

void PreencheNota(TNFe& n, int numero)
{
    const bool nfce = n.Ide.modelo == 65;
    TIde& ide = n.Ide;
    ide.cUF = 35;
    ide.cNF = 12345678;
    ide.natOp = "VENDA";
    ide.serie = 1;
    ide.nNF = numero;
    ide.dEmi = EncodeDateTime({2026, 3, 10, 14, 0, 0});
    ide.idDest = doInterna;
    ide.cMunFG = 3550308;
    ide.tpImp = nfce ? tiNFCe : tiRetrato;
    ide.finNFe = fnNormal;
    ide.indFinal = cfConsumidorFinal;
    ide.indPres = pcPresencial;
    ide.indIntermed = iiOperacaoSemIntermediador;
    ide.procEmi = peAplicativoContribuinte;
    ide.verProc = "Quorvel 1.0";

    TEmit& emit = n.Emit;
    emit.CNPJCPF = kCnpjDoCertificado;
    emit.xNome = "EMPRESA TESTE LTDA";
    emit.EnderEmit.xLgr = "RUA DAS FLORES";
    emit.EnderEmit.nro = "100";
    emit.EnderEmit.xBairro = "CENTRO";
    emit.EnderEmit.cMun = 3550308;
    emit.EnderEmit.xMun = "SAO PAULO";
    emit.EnderEmit.UF = "SP";
    emit.EnderEmit.CEP = 1001000;
    emit.IE = "110042490114";
    emit.CRT = crtSimplesNacional;

    if (!nfce) {
        TDest& d = n.Dest;
        d.CNPJCPF = "12345678909";
        d.xNome = "JOSE DA SILVA";
        d.EnderDest.xLgr = "AVENIDA BRASIL";
        d.EnderDest.nro = "2000";
        d.EnderDest.xBairro = "JARDIM AMERICA";
        d.EnderDest.cMun = 3550308;
        d.EnderDest.xMun = "SAO PAULO";
        d.EnderDest.UF = "SP";
        d.EnderDest.CEP = 1454000;
        d.indIEDest = inNaoContribuinte;
    }

    TDetCollectionItem& det = n.Det.New();
    TProd& p = det.Prod;
    p.nItem = 1;
    p.cProd = "7891";
    p.xProd = "ARROZ TIPO 1 5KG";
    p.NCM = "10063021";
    p.CFOP = "5102";
    p.uCom = "UN";
    p.qCom = Currency::fromInt(2);
    p.vUnCom = 25.9;
    p.vProd = Currency::fromRaw(518000);
    p.uTrib = "UN";
    p.qTrib = Currency::fromInt(2);
    p.vUnTrib = 25.9;
    p.IndTot = itSomaTotalNFe;
    det.Imposto.ICMS.orig = oeNacional;
    det.Imposto.ICMS.CSOSN = csosn102;
    det.Imposto.PIS.CST = pis07;
    det.Imposto.COFINS.CST = cof07;

    n.Total.ICMSTot.vProd = p.vProd;
    n.Total.ICMSTot.vNF = p.vProd;
    n.Transp.modFrete = mfSemFrete;
    TpagCollectionItem& pg = n.pag.New();
    pg.tPag = fpDinheiro;
    pg.vPag = p.vProd;
}

void InstalaSchemaNFe(const std::filesystem::path& pastaSchemas)
{
    writeFile(pastaSchemas / "nfe_v4.00.xsd", readFile(sourceDir() / "tests/fiscal/services/schemas/nfe_v4.00.xsd"));
}

std::string ProtNFeDeTeste(const std::string& chave, int cStat, const std::string& nProt, const std::string& digVal,
                           const std::string& xMotivo)
{
    return "<protNFe versao=\"4.00\"><infProt Id=\"ID" + nProt + "\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
           "<chNFe>" + chave + "</chNFe><dhRecbto>2026-03-10T14:00:05-03:00</dhRecbto><nProt>" + nProt
           + "</nProt>" + (digVal.empty() ? std::string() : "<digVal>" + digVal + "</digVal>") + "<cStat>"
           + std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo></infProt></protNFe>";
}

std::string NfeProcDeTeste(const std::string& nfeXml, const std::string& protNFe)
{
    std::string nfe = nfeXml;
    if (nfe.rfind("<?xml", 0) == 0)
        nfe = nfe.substr(nfe.find("?>") + 2);
    while (!nfe.empty() && (nfe.back() == '\n' || nfe.back() == '\r'))
        nfe.pop_back();
    return "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + nfe + protNFe + "</nfeProc>";
}

} // namespace qvtest
