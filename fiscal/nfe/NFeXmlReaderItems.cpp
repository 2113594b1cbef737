// The items of the NF-e reader: det with its product group prod and the
// product sub-groups (NVE, gCred, DI with adi, detExport, rastro, veicProd,
// med, arma, comb).
#include "fiscal/nfe/NFeXmlReader.h"

#include "fiscal/base/LegConversao.h"

namespace qvfiscal {

void TNFeXmlReader::LerDet(const TQvXmlNode* no)
{
    if (!no)
        return;
    TDetCollectionItem& item = NFe->Det.New();
    // Items are numbered by their place in the document; the nItem attribute
    // is not trusted (suppliers' notes skip and repeat numbers).
    item.Prod.nItem = NFe->Det.Count();
    item.infAdProd = Texto(no, "infAdProd");
    LerProd(item, FilhoNFe(no, "prod"));
    LerImposto(item, FilhoNFe(no, "imposto"));
    if (const TQvXmlNode* devol = FilhoNFe(no, "impostoDevol")) {
        item.pDevol = Moeda(devol, "pDevol");
        if (const TQvXmlNode* ipi = FilhoNFe(devol, "IPI"))
            item.vIPIDevol = Moeda(ipi, "vIPIDevol");
    }
    LerObsItem(item, FilhoNFe(no, "obsItem"));
    item.vItem = Moeda(no, "vItem");
    LerDFeReferenciado(item, FilhoNFe(no, "DFeReferenciado"));
}

void TNFeXmlReader::LerProd(TDetCollectionItem& item, const TQvXmlNode* no)
{
    if (!no)
        return;
    TProd& p = item.Prod;
    p.cProd = Texto(no, "cProd");
    p.cEAN = Texto(no, "cEAN");
    p.cBarra = Texto(no, "cBarra");
    p.xProd = Texto(no, "xProd");
    p.NCM = Texto(no, "NCM");
    p.CEST = Texto(no, "CEST");
    if (Desde400()) {
        p.indEscala = Codigo(no, "indEscala", TextoParaIndEscala);
        p.CNPJFab = Texto(no, "CNPJFab");
        p.cBenef = Texto(no, "cBenef");
        for (const TQvXmlNode* g : FilhosNFe(no, "gCred")) {
            TCredPresumidoCollectionItem& c = p.CredPresumido.New();
            c.cCredPresumido = ObterConteudo(g->Childrens().FindAnyNs("cCredPresumido"), tcStr).AsString();
            c.pCredPresumido = ObterConteudo(g->Childrens().FindAnyNs("pCredPresumido"), tcDe4).AsDouble();
            c.vCredPresumido = ObterConteudo(g->Childrens().FindAnyNs("vCredPresumido"), tcDe2).AsDouble();
        }
    }
    p.tpCredPresIBSZFM = CodigoExato(no, "tpCredPresIBSZFM", TextoParaTpCredPresIBSZFM);
    p.EXTIPI = Texto(no, "EXTIPI");
    p.CFOP = ObterConteudo(FilhoNFe(no, "CFOP"), tcEsp).AsString();
    p.uCom = Texto(no, "uCom");
    p.qCom = Moeda(no, "qCom", tcDe4);
    p.vUnCom = Real(no, "vUnCom", tcDe10);
    p.vProd = Moeda(no, "vProd");
    p.cEANTrib = Texto(no, "cEANTrib");
    p.cBarraTrib = Texto(no, "cBarraTrib");
    p.uTrib = Texto(no, "uTrib");
    p.qTrib = Moeda(no, "qTrib", tcDe4);
    p.vUnTrib = Real(no, "vUnTrib", tcDe10);
    p.vFrete = Moeda(no, "vFrete");
    p.vSeg = Moeda(no, "vSeg");
    p.vDesc = Moeda(no, "vDesc");
    p.vOutro = Moeda(no, "vOutro");
    p.IndTot = Codigo(no, "indTot", TextoParaIndicadorTotal);
    p.xPed = Texto(no, "xPed");
    p.nItemPed = Texto(no, "nItemPed");
    p.nRECOPI = Texto(no, "nRECOPI");
    p.nFCI = Texto(no, "nFCI");
    p.indBemMovelUsado = Codigo(no, "indBemMovelUsado", legTextoParaIndicadorEx);

    for (const TQvXmlNode* nve : FilhosNFe(no, "NVE"))
        p.NVE.New().NVE = ObterConteudo(nve, tcStr).AsString();
    p.DI.Clear();
    for (const TQvXmlNode* di : FilhosNFe(no, "DI"))
        LerDI(item, di);
    p.detExport.Clear();
    for (const TQvXmlNode* e : FilhosNFe(no, "detExport"))
        LerDetExport(item, e);
    p.rastro.Clear();
    for (const TQvXmlNode* r : FilhosNFe(no, "rastro"))
        LerRastro(item, r);
    LerVeicProd(item, FilhoNFe(no, "veicProd"));
    p.med.Clear();
    for (const TQvXmlNode* m : FilhosNFe(no, "med"))
        LerMed(item, m);
    p.arma.Clear();
    for (const TQvXmlNode* a : FilhosNFe(no, "arma"))
        LerArma(item, a);
    LerComb(item, FilhoNFe(no, "comb"));
}

void TNFeXmlReader::LerDI(TDetCollectionItem& item, const TQvXmlNode* no)
{
    if (!no)
        return;
    TDICollectionItem& di = item.Prod.DI.New();
    di.nDi = Texto(no, "nDI");
    di.dDi = Data(no, "dDI");
    di.xLocDesemb = Texto(no, "xLocDesemb");
    di.UFDesemb = Texto(no, "UFDesemb");
    di.dDesemb = Data(no, "dDesemb");
    // Read as a number first, so that 07 converts like 7.
    bool ok = true;
    const std::string via = std::to_string(Inteiro(no, "tpViaTransp"));
    di.tpViaTransp = TextoParaTipoViaTransp(ok, via);
    if (!ok && FilhoNFe(no, "tpViaTransp"))
        Aviso("tpViaTransp", Texto(no, "tpViaTransp"), NomeMembro(di.tpViaTransp));
    di.vAFRMM = Moeda(no, "vAFRMM");
    const std::string intermedio = std::to_string(Inteiro(no, "tpIntermedio"));
    di.tpIntermedio = TextoParaTipoIntermedio(ok, intermedio);
    if (!ok && FilhoNFe(no, "tpIntermedio"))
        Aviso("tpIntermedio", Texto(no, "tpIntermedio"), NomeMembro(di.tpIntermedio));
    di.CNPJ = ObterCNPJCPF(no);
    di.UFTerceiro = Texto(no, "UFTerceiro");
    di.cExportador = Texto(no, "cExportador");
    di.adi.Clear();
    for (const TQvXmlNode* a : FilhosNFe(no, "adi")) {
        TAdiCollectionItem& adi = di.adi.New();
        adi.nAdicao = Inteiro(a, "nAdicao");
        adi.nSeqAdi = Inteiro(a, "nSeqAdic");
        adi.cFabricante = Texto(a, "cFabricante");
        adi.vDescDI = Moeda(a, "vDescDI");
        adi.nDraw = Texto(a, "nDraw");
    }
}

void TNFeXmlReader::LerDetExport(TDetCollectionItem& item, const TQvXmlNode* no)
{
    if (!no)
        return;
    TdetExportCollectionItem& e = item.Prod.detExport.New();
    e.nDraw = Texto(no, "nDraw");
    if (const TQvXmlNode* ind = FilhoNFe(no, "exportInd")) {
        e.nRE = Texto(ind, "nRE");
        e.chNFe = Texto(ind, "chNFe");
        e.qExport = Moeda(ind, "qExport", tcDe4);
    }
}

void TNFeXmlReader::LerRastro(TDetCollectionItem& item, const TQvXmlNode* no)
{
    if (!no)
        return;
    TRastroCollectionItem& r = item.Prod.rastro.New();
    r.nLote = Texto(no, "nLote");
    r.qLote = Moeda(no, "qLote", tcDe3);
    r.dFab = Data(no, "dFab");
    r.dVal = Data(no, "dVal");
    r.cAgreg = Texto(no, "cAgreg");
}

void TNFeXmlReader::LerVeicProd(TDetCollectionItem& item, const TQvXmlNode* no)
{
    if (!no)
        return;
    TveicProd& v = item.Prod.veicProd;
    v.tpOP = Codigo(no, "tpOp", TextoParaTipoOperacaoVeiculo);
    v.chassi = Texto(no, "chassi");
    v.cCor = Texto(no, "cCor");
    v.xCor = Texto(no, "xCor");
    v.pot = Texto(no, "pot");
    v.Cilin = Texto(no, "cilin");
    v.pesoL = Texto(no, "pesoL");
    v.pesoB = Texto(no, "pesoB");
    v.nSerie = Texto(no, "nSerie");
    v.tpComb = Texto(no, "tpComb");
    v.nMotor = Texto(no, "nMotor");
    v.CMT = Texto(no, "CMT");
    v.dist = Texto(no, "dist");
    v.anoMod = Inteiro(no, "anoMod");
    v.anoFab = Inteiro(no, "anoFab");
    v.tpPint = Texto(no, "tpPint");
    v.tpVeic = Inteiro(no, "tpVeic");
    v.espVeic = Inteiro(no, "espVeic");
    v.VIN = Texto(no, "VIN");
    v.condVeic = Codigo(no, "condVeic", TextoParaCondicaoVeiculo);
    v.cMod = Texto(no, "cMod");
    v.cCorDENATRAN = Texto(no, "cCorDENATRAN");
    v.lota = Inteiro(no, "lota");
    v.tpRest = Inteiro(no, "tpRest");
}

void TNFeXmlReader::LerMed(TDetCollectionItem& item, const TQvXmlNode* no)
{
    if (!no)
        return;
    TMedCollectionItem& m = item.Prod.med.New();
    m.cProdANVISA = Texto(no, "cProdANVISA");
    m.xMotivoIsencao = Texto(no, "xMotivoIsencao");
    m.nLote = Texto(no, "nLote");
    m.qLote = Moeda(no, "qLote", tcDe3);
    m.dFab = Data(no, "dFab");
    m.dVal = Data(no, "dVal");
    m.vPMC = Moeda(no, "vPMC");
}

void TNFeXmlReader::LerArma(TDetCollectionItem& item, const TQvXmlNode* no)
{
    if (!no)
        return;
    TArmaCollectionItem& a = item.Prod.arma.New();
    a.tpArma = Codigo(no, "tpArma", TextoParaTipoArma);
    a.nSerie = Texto(no, "nSerie");
    a.nCano = Texto(no, "nCano");
    a.descr = Texto(no, "descr");
}

void TNFeXmlReader::LerComb(TDetCollectionItem& item, const TQvXmlNode* no)
{
    if (!no)
        return;
    TComb& c = item.Prod.comb;
    c.cProdANP = Inteiro(no, "cProdANP");
    c.pMixGN = Moeda(no, "pMixGN", tcDe4);
    c.descANP = Texto(no, "descANP");
    c.pGLP = Moeda(no, "pGLP", tcDe4);
    c.pGNn = Moeda(no, "pGNn", tcDe4);
    c.pGNi = Moeda(no, "pGNi", tcDe4);
    c.vPart = Moeda(no, "vPart");
    c.CODIF = ObterConteudo(FilhoNFe(no, "CODIF"), tcEsp).AsString();
    c.qTemp = Moeda(no, "qTemp", tcDe4);
    c.UFcons = Texto(no, "UFCons");
    // An element spelled UFcons (never written so) goes to the consumption
    // group's state; a present ICMSCons group overrides it below.
    c.ICMSCons.UFcons = Texto(no, "UFcons");
    if (const TQvXmlNode* cide = FilhoNFe(no, "CIDE")) {
        c.CIDE.qBCProd = Moeda(cide, "qBCProd", tcDe4);
        c.CIDE.vAliqProd = Moeda(cide, "vAliqProd", tcDe4);
        c.CIDE.vCIDE = Moeda(cide, "vCIDE");
    }
    if (const TQvXmlNode* enc = FilhoNFe(no, "encerrante")) {
        c.encerrante.nBico = Inteiro(enc, "nBico");
        c.encerrante.nBomba = Inteiro(enc, "nBomba");
        c.encerrante.nTanque = Inteiro(enc, "nTanque");
        c.encerrante.vEncIni = Moeda(enc, "vEncIni", tcDe3);
        c.encerrante.vEncFin = Moeda(enc, "vEncFin", tcDe3);
    }
    c.pBio = Moeda(no, "pBio", tcDe4);
    for (const TQvXmlNode* o : FilhosNFe(no, "origComb")) {
        TorigCombCollectionItem& orig = c.origComb.New();
        orig.indImport = Codigo(o, "indImport", TextoParaIndImport);
        orig.cUFOrig = Inteiro(o, "cUFOrig");
        orig.pOrig = Moeda(o, "pOrig", tcDe4);
    }
    if (const TQvXmlNode* icms = FilhoNFe(no, "ICMSComb")) {
        c.ICMS.vBCICMS = Moeda(icms, "vBCICMS");
        c.ICMS.vICMS = Moeda(icms, "vICMS");
        c.ICMS.vBCICMSST = Moeda(icms, "vBCICMSST");
        c.ICMS.vICMSST = Moeda(icms, "vICMSST");
    }
    if (const TQvXmlNode* inter = FilhoNFe(no, "ICMSInter")) {
        c.ICMSInter.vBCICMSSTDest = Moeda(inter, "vBCICMSSTDest");
        c.ICMSInter.vICMSSTDest = Moeda(inter, "vICMSSTDest");
    }
    if (const TQvXmlNode* cons = FilhoNFe(no, "ICMSCons")) {
        c.ICMSCons.vBCICMSSTCons = Moeda(cons, "vBCICMSSTCons");
        c.ICMSCons.vICMSSTCons = Moeda(cons, "vICMSSTCons");
        c.ICMSCons.UFcons = Texto(cons, "UFCons");
    }
}

} // namespace qvfiscal
