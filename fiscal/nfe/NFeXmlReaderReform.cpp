// The tax-reform groups of the NF-e reader: gCompraGov and gPagAntecipado of
// ide; the item groups IS, IBSCBS (with every sub-group) and
// DFeReferenciado; the totals ISTot and IBSCBSTot. Every number here is a
// Double of the model; rates and ad rem amounts (names beginning with p or
// adRem) are read as tcDe4, the others as tcDe2.
#include "fiscal/nfe/NFeXmlReader.h"

#include "fiscal/base/LegConversao.h"

namespace qvfiscal {

void TNFeXmlReader::LerGCompraGov(TgCompraGov& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.tpEnteGov = CodigoExato(no, "tpEnteGov", TextoParaTpEnteGov);
    g.pRedutor = Real(no, "pRedutor", tcDe4);
    g.tpOperGov = CodigoExato(no, "tpOperGov", TextoParaTpOperGov);
}

void TNFeXmlReader::LerGPagAntecipado(const TQvXmlNode* refNFe)
{
    if (!refNFe)
        return;
    // The key as written, blanks included.
    NFe->Ide.gPagAntecipado.New().refNFe = refNFe->Content();
}

void TNFeXmlReader::LerDFeReferenciado(TDetCollectionItem& item, const TQvXmlNode* no)
{
    if (!no)
        return;
    item.DFeReferenciado.chaveAcesso = Texto(no, "chaveAcesso");
    item.DFeReferenciado.nItem = Inteiro(no, "nItem");
}

void TNFeXmlReader::LerIS(TgIS& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.CSTIS = CodigoExato(no, "CSTIS", TextoParaCSTIS);
    g.cClassTribIS = Texto(no, "cClassTribIS");
    g.vBCIS = Real(no, "vBCIS");
    g.pIS = Real(no, "pIS");
    g.pISEspec = Real(no, "pISEspec");
    g.uTrib = Texto(no, "uTrib");
    g.qTrib = Real(no, "qTrib", tcDe4);
    g.vIS = Real(no, "vIS");
}

void TNFeXmlReader::LerIBSCBS(TIBSCBS& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.CST = CodigoExato(no, "CST", TextoParaCSTIBSCBS);
    g.cClassTrib = Texto(no, "cClassTrib");
    g.indDoacao = Codigo(no, "indDoacao", legTextoParaIndicadorEx);
    LerGIBSCBS(g.gIBSCBS, FilhoNFe(no, "gIBSCBS"));
    LerGIBSCBSMono(g.gIBSCBSMono, FilhoNFe(no, "gIBSCBSMono"));
    LerGTransfCred(g.gTransfCred, FilhoNFe(no, "gTransfCred"));
    LerGAjusteCompet(g.gAjusteCompet, FilhoNFe(no, "gAjusteCompet"));
    LerGEstornoCred(g.gEstornoCred, FilhoNFe(no, "gEstornoCred"));
    LerGCredPresOper(g.gCredPresOper, FilhoNFe(no, "gCredPresOper"));
    LerGCredPresIBSZFM(g.gCredPresIBSZFM, FilhoNFe(no, "gCredPresIBSZFM"));
}

void TNFeXmlReader::LerGIBSCBS(TgIBSCBS& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.vBC = Real(no, "vBC", tcDe4);
    LerGIBSUF(g.gIBSUF, FilhoNFe(no, "gIBSUF"));
    LerGIBSMun(g.gIBSMun, FilhoNFe(no, "gIBSMun"));
    g.vIBS = Real(no, "vIBS");
    LerGCBS(g.gCBS, FilhoNFe(no, "gCBS"));
    LerGTribRegular(g.gTribRegular, FilhoNFe(no, "gTribRegular"));
    LerGTribCompraGov(g.gTribCompraGov, FilhoNFe(no, "gTribCompraGov"));
}

void TNFeXmlReader::LerGIBSUF(TgIBSUF& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.pIBSUF = Real(no, "pIBSUF", tcDe4);
    LerGDif(g.gDif, FilhoNFe(no, "gDif"));
    LerGDevTrib(g.gDevTrib, FilhoNFe(no, "gDevTrib"));
    LerGRed(g.gRed, FilhoNFe(no, "gRed"));
    g.vIBSUF = Real(no, "vIBSUF");
}

void TNFeXmlReader::LerGIBSMun(TgIBSMun& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.pIBSMun = Real(no, "pIBSMun", tcDe4);
    LerGDif(g.gDif, FilhoNFe(no, "gDif"));
    LerGDevTrib(g.gDevTrib, FilhoNFe(no, "gDevTrib"));
    LerGRed(g.gRed, FilhoNFe(no, "gRed"));
    g.vIBSMun = Real(no, "vIBSMun");
}

void TNFeXmlReader::LerGCBS(TgCBS& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.pCBS = Real(no, "pCBS", tcDe4);
    LerGDif(g.gDif, FilhoNFe(no, "gDif"));
    LerGDevTrib(g.gDevTrib, FilhoNFe(no, "gDevTrib"));
    LerGRed(g.gRed, FilhoNFe(no, "gRed"));
    g.vCBS = Real(no, "vCBS");
}

void TNFeXmlReader::LerGDif(TgDif& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.pDif = Real(no, "pDif", tcDe4);
    g.vDif = Real(no, "vDif");
}

void TNFeXmlReader::LerGDevTrib(TgDevTrib& g, const TQvXmlNode* no)
{
    if (no)
        g.vDevTrib = Real(no, "vDevTrib");
}

void TNFeXmlReader::LerGRed(TgRed& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.pRedAliq = Real(no, "pRedAliq", tcDe4);
    g.pAliqEfet = Real(no, "pAliqEfet", tcDe4);
}

void TNFeXmlReader::LerGTribRegular(TgTribRegular& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.CSTReg = CodigoExato(no, "CSTReg", TextoParaCSTIBSCBS);
    g.cClassTribReg = Texto(no, "cClassTribReg");
    g.pAliqEfetRegIBSUF = Real(no, "pAliqEfetRegIBSUF", tcDe4);
    g.vTribRegIBSUF = Real(no, "vTribRegIBSUF");
    g.pAliqEfetRegIBSMun = Real(no, "pAliqEfetRegIBSMun", tcDe4);
    g.vTribRegIBSMun = Real(no, "vTribRegIBSMun");
    g.pAliqEfetRegCBS = Real(no, "pAliqEfetRegCBS", tcDe4);
    g.vTribRegCBS = Real(no, "vTribRegCBS");
}

void TNFeXmlReader::LerGTribCompraGov(TgTribCompraGov& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.pAliqIBSUF = Real(no, "pAliqIBSUF", tcDe4);
    g.vTribIBSUF = Real(no, "vTribIBSUF");
    g.pAliqIBSMun = Real(no, "pAliqIBSMun", tcDe4);
    g.vTribIBSMun = Real(no, "vTribIBSMun");
    g.pAliqCBS = Real(no, "pAliqCBS", tcDe4);
    g.vTribCBS = Real(no, "vTribCBS");
}

void TNFeXmlReader::LerGIBSCBSMono(TgIBSCBSMono& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    LerGMonoPadrao(g.gMonoPadrao, FilhoNFe(no, "gMonoPadrao"));
    LerGMonoReten(g.gMonoReten, FilhoNFe(no, "gMonoReten"));
    LerGMonoRet(g.gMonoRet, FilhoNFe(no, "gMonoRet"));
    LerGMonoDif(g.gMonoDif, FilhoNFe(no, "gMonoDif"));
    g.vTotIBSMonoItem = Real(no, "vTotIBSMonoItem");
    g.vTotCBSMonoItem = Real(no, "vTotCBSMonoItem");
}

void TNFeXmlReader::LerGMonoPadrao(TgMonoPadrao& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.qBCMono = Real(no, "qBCMono", tcDe4);
    g.adRemIBS = Real(no, "adRemIBS", tcDe4);
    g.adRemCBS = Real(no, "adRemCBS", tcDe4);
    g.vIBSMono = Real(no, "vIBSMono");
    g.vCBSMono = Real(no, "vCBSMono");
}

void TNFeXmlReader::LerGMonoReten(TgMonoReten& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.qBCMonoReten = Real(no, "qBCMonoReten", tcDe4);
    g.adRemIBSReten = Real(no, "adRemIBSReten", tcDe4);
    g.vIBSMonoReten = Real(no, "vIBSMonoReten");
    g.adRemCBSReten = Real(no, "adRemCBSReten", tcDe4);
    g.vCBSMonoReten = Real(no, "vCBSMonoReten");
}

void TNFeXmlReader::LerGMonoRet(TgMonoRet& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.qBCMonoRet = Real(no, "qBCMonoRet", tcDe4);
    g.adRemIBSRet = Real(no, "adRemIBSRet", tcDe4);
    g.vIBSMonoRet = Real(no, "vIBSMonoRet");
    g.adRemCBSRet = Real(no, "adRemCBSRet", tcDe4);
    g.vCBSMonoRet = Real(no, "vCBSMonoRet");
}

void TNFeXmlReader::LerGMonoDif(TgMonoDif& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.pDifIBS = Real(no, "pDifIBS", tcDe4);
    g.vIBSMonoDif = Real(no, "vIBSMonoDif");
    g.pDifCBS = Real(no, "pDifCBS", tcDe4);
    g.vCBSMonoDif = Real(no, "vCBSMonoDif");
}

void TNFeXmlReader::LerGTransfCred(TgTransfCred& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.vIBS = Real(no, "vIBS");
    g.vCBS = Real(no, "vCBS");
}

void TNFeXmlReader::LerGAjusteCompet(TgAjusteCompet& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.competApur = LeCompetencia(Texto(no, "competApur"));
    g.vIBS = Real(no, "vIBS");
    g.vCBS = Real(no, "vCBS");
}

void TNFeXmlReader::LerGEstornoCred(TgEstornoCred& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.vIBSEstCred = Real(no, "vIBSEstCred");
    g.vCBSEstCred = Real(no, "vCBSEstCred");
}

void TNFeXmlReader::LerGCredPresOper(TgCredPresOper& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.vBCCredPres = Real(no, "vBCCredPres");
    g.cCredPres = CodigoExato(no, "cCredPres", TextoParaCCredPres);
    LerGIBSCBSCredPres(g.gIBSCredPres, FilhoNFe(no, "gIBSCredPres"));
    LerGIBSCBSCredPres(g.gCBSCredPres, FilhoNFe(no, "gCBSCredPres"));
}

void TNFeXmlReader::LerGIBSCBSCredPres(TgIBSCBSCredPres& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.pCredPres = Real(no, "pCredPres", tcDe4);
    g.vCredPres = Real(no, "vCredPres");
    g.vCredPresCondSus = Real(no, "vCredPresCondSus");
}

void TNFeXmlReader::LerGCredPresIBSZFM(TCredPresIBSZFM& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.competApur = LeCompetencia(Texto(no, "competApur"));
    g.tpCredPresIBSZFM = CodigoExato(no, "tpCredPresIBSZFM", TextoParaTpCredPresIBSZFM);
    g.vCredPresIBSZFM = Real(no, "vCredPresIBSZFM");
}

void TNFeXmlReader::LerISTot(TISTot& g, const TQvXmlNode* no)
{
    if (no)
        g.vIS = Real(no, "vIS");
}

void TNFeXmlReader::LerIBSCBSTot(TIBSCBSTot& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.vBCIBSCBS = Real(no, "vBCIBSCBS");
    LerGIBSTot(g.gIBS, FilhoNFe(no, "gIBS"));
    LerGCBSTot(g.gCBS, FilhoNFe(no, "gCBS"));
    LerGMonoTot(g.gMono, FilhoNFe(no, "gMono"));
    LerGEstornoCredTot(g.gEstornoCred, FilhoNFe(no, "gEstornoCred"));
}

void TNFeXmlReader::LerGIBSTot(TgIBSTot& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    LerGIBSUFTot(g.gIBSUFTot, FilhoNFe(no, "gIBSUF"));
    LerGIBSMunTot(g.gIBSMunTot, FilhoNFe(no, "gIBSMun"));
    g.vIBS = Real(no, "vIBS");
    g.vCredPres = Real(no, "vCredPres");
    g.vCredPresCondSus = Real(no, "vCredPresCondSus");
}

void TNFeXmlReader::LerGIBSUFTot(TgIBSUFTot& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.vDif = Real(no, "vDif");
    g.vDevTrib = Real(no, "vDevTrib");
    g.vIBSUF = Real(no, "vIBSUF");
}

void TNFeXmlReader::LerGIBSMunTot(TgIBSMunTot& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.vDif = Real(no, "vDif");
    g.vDevTrib = Real(no, "vDevTrib");
    g.vIBSMun = Real(no, "vIBSMun");
}

void TNFeXmlReader::LerGCBSTot(TgCBSTot& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.vDif = Real(no, "vDif");
    g.vDevTrib = Real(no, "vDevTrib");
    g.vCBS = Real(no, "vCBS");
    g.vCredPres = Real(no, "vCredPres");
    g.vCredPresCondSus = Real(no, "vCredPresCondSus");
}

void TNFeXmlReader::LerGMonoTot(TgMono& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.vIBSMono = Real(no, "vIBSMono");
    g.vCBSMono = Real(no, "vCBSMono");
    g.vIBSMonoReten = Real(no, "vIBSMonoReten");
    g.vCBSMonoReten = Real(no, "vCBSMonoReten");
    g.vIBSMonoRet = Real(no, "vIBSMonoRet");
    g.vCBSMonoRet = Real(no, "vCBSMonoRet");
}

void TNFeXmlReader::LerGEstornoCredTot(TgEstornoCred& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.vIBSEstCred = Real(no, "vIBSEstCred");
    g.vCBSEstCred = Real(no, "vCBSEstCred");
}

} // namespace qvfiscal
