// The tax-reform groups of the NF-e reader: gCompraGov and gPagAntecipado of
// ide; the item groups IS, IBSCBS (with every sub-group) and
// DFeReferenciado; the totals ISTot and IBSCBSTot. Every number here is a
// Double of the model; rates and ad rem amounts (names beginning with p or
// adRem) are read as tcDe4, the others as tcDe2.
#include "fiscal/nfe/NFeXmlReader.h"

#include "fiscal/base/LegConversao.h"

namespace qvfiscal {

namespace L = layoutnfe;

// Fills a group owned by the caller. Both codes go through CodigoExato with their own conversion
// routine, and the reduction is a rate, hence the four decimals.
void TNFeXmlReader::LerGCompraGov(TgCompraGov& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.tpEnteGov = CodigoExato(no, L::gCompraGov::tpEnteGov, TextoParaTpEnteGov);
    g.pRedutor = Real(no, L::gCompraGov::pRedutor, tcDe4);
    g.tpOperGov = CodigoExato(no, L::gCompraGov::tpOperGov, TextoParaTpOperGov);
}

// Takes the refNFe element itself, not the gPagAntecipado group around it, and appends one entry
// per call. Nothing is cleared here, so a caller that reads a note again must empty the list
// first.
void TNFeXmlReader::LerGPagAntecipado(const TQvXmlNode* refNFe)
{
    if (!refNFe)
        return;
    // The key as written, blanks included.
    NFe->Ide.gPagAntecipado.New().refNFe = refNFe->Content();
}

// The nItem of this group is taken from its element as written. It has nothing to do with
// item.Prod.nItem, which LerDet counts from the position in the document.
void TNFeXmlReader::LerDFeReferenciado(TDetCollectionItem& item, const TQvXmlNode* no)
{
    if (!no)
        return;
    item.DFeReferenciado.chaveAcesso = Texto(no, L::DFeReferenciado::chaveAcesso);
    item.DFeReferenciado.nItem = Inteiro(no, L::DFeReferenciado::nItem);
}

// Writes the selective group into g and leaves g unchanged when the node is null. Fixed amounts
// and percentages are both read, with no decision about which of them applies to the CST.
void TNFeXmlReader::LerIS(TgIS& g, const TQvXmlNode* no)
{
    namespace F = L::IS;
    if (!no)
        return;
    g.CSTIS = CodigoExato(no, F::CSTIS, TextoParaCSTIS);
    g.cClassTribIS = Texto(no, F::cClassTribIS);
    // Real without a conversion type reads two decimals, so a field that needs more has to say so.
    g.vBCIS = Real(no, F::vBCIS);
    // Rates keep the four places the layout allows.
    g.pIS = Real(no, F::pIS, tcDe4);
    g.pISEspec = Real(no, F::pISEspec, tcDe4);
    g.uTrib = Texto(no, F::uTrib);
    // The quantity is read with four places although its name begins with neither p nor adRem;
    // with the default two, 1.2345 would lose its last digits.
    g.qTrib = Real(no, F::qTrib, tcDe4);
    g.vIS = Real(no, F::vIS);
}

// Reads the codes of the group and then offers each sub-group node to its reader. The readers
// return at once on null, so no test is needed here and the calls do not depend on one another.
// The CST does not steer anything: whatever sub-groups are present get read, even ones that do not
// belong to that CST.
void TNFeXmlReader::LerIBSCBS(TIBSCBS& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.CST = CodigoExato(no, L::IBSCBS::CST, TextoParaCSTIBSCBS);
    g.cClassTrib = Texto(no, L::IBSCBS::cClassTrib);
    g.indDoacao = Codigo(no, L::IBSCBS::indDoacao, legTextoParaIndicadorEx);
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
    // The item's base is read with four decimals, while vBCIBSCBS in the totals uses two.
    // Comparing a sum of item bases with the total therefore needs a tolerance or rounding.
    g.vBC = Real(no, L::gIBSCBS::vBC, tcDe4);
    LerGIBSUF(g.gIBSUF, FilhoNFe(no, L::gIBSUF.tag));
    LerGIBSMun(g.gIBSMun, FilhoNFe(no, L::gIBSMun.tag));
    // vIBS is taken as written and is not checked against the sum of vIBSUF and vIBSMun read
    // above.
    g.vIBS = Real(no, L::gIBSCBS::vIBS);
    LerGCBS(g.gCBS, FilhoNFe(no, L::gCBS.tag));
    LerGTribRegular(g.gTribRegular, FilhoNFe(no, "gTribRegular"));
    LerGTribCompraGov(g.gTribCompraGov, FilhoNFe(no, "gTribCompraGov"));
}

// gIBSUF, gIBSMun and gCBS of the item: a rate, the optional deferral,
// returned-tax and reduction groups, then the value.
template <class T>
void TNFeXmlReader::LerGrupoIBSCBSItem(T& g, const TQvXmlNode* no, const TGrupoIBSCBSItem& campos, double T::*aliquota,
                                       double T::*valor)
{
    // This one null test also serves LerGIBSUF, LerGIBSMun and LerGCBS, which pass their node on
    // untested.
    if (!no)
        return;
    // The pointer to member decides the destination: called from LerGCBS, this writes the rate to
    // g.pCBS and the last line writes the value to g.vCBS. The type T must have members gDif,
    // gDevTrib and gRed, since those are reached by name.
    g.*aliquota = Real(no, campos.p, tcDe4);
    LerGDif(g.gDif, FilhoNFe(no, "gDif"));
    LerGDevTrib(g.gDevTrib, FilhoNFe(no, "gDevTrib"));
    LerGRed(g.gRed, FilhoNFe(no, "gRed"));
    g.*valor = Real(no, campos.v);
}

// The layout record and the two member pointers must describe the same group. The compiler rejects
// members of another type, but it would accept L::gIBSMun here, and the state group would then be
// searched for the municipal fields.
void TNFeXmlReader::LerGIBSUF(TgIBSUF& g, const TQvXmlNode* no)
{
    LerGrupoIBSCBSItem(g, no, L::gIBSUF, &TgIBSUF::pIBSUF, &TgIBSUF::vIBSUF);
}

void TNFeXmlReader::LerGIBSMun(TgIBSMun& g, const TQvXmlNode* no)
{
    LerGrupoIBSCBSItem(g, no, L::gIBSMun, &TgIBSMun::pIBSMun, &TgIBSMun::vIBSMun);
}

void TNFeXmlReader::LerGCBS(TgCBS& g, const TQvXmlNode* no)
{
    LerGrupoIBSCBSItem(g, no, L::gCBS, &TgCBS::pCBS, &TgCBS::vCBS);
}

// Serves the state, municipal and CBS groups of an item alike, so a change here affects all three.
void TNFeXmlReader::LerGDif(TgDif& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.pDif = Real(no, L::gDif::pDif, tcDe4);
    g.vDif = Real(no, L::gDif::vDif);
}

void TNFeXmlReader::LerGDevTrib(TgDevTrib& g, const TQvXmlNode* no)
{
    if (no)
        g.vDevTrib = Real(no, L::gDevTrib::vDevTrib);
}

// Reads the reduction and the effective rate as written. The effective rate is not derived from
// the reduction, so the two may disagree if the document does.
void TNFeXmlReader::LerGRed(TgRed& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.pRedAliq = Real(no, L::gRed::pRedAliq, tcDe4);
    g.pAliqEfet = Real(no, L::gRed::pAliqEfet, tcDe4);
}

// Holds three pairs of effective rate and value, for state, municipality and CBS, rates with four
// decimals and values with two. CSTReg is converted by the same routine as the CST of IBSCBS, so
// both accept the same codes.
void TNFeXmlReader::LerGTribRegular(TgTribRegular& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.CSTReg = CodigoExato(no, L::gTribRegular::CSTReg, TextoParaCSTIBSCBS);
    g.cClassTribReg = Texto(no, L::gTribRegular::cClassTribReg);
    g.pAliqEfetRegIBSUF = Real(no, L::gTribRegular::pAliqEfetRegIBSUF, tcDe4);
    g.vTribRegIBSUF = Real(no, L::gTribRegular::vTribRegIBSUF);
    g.pAliqEfetRegIBSMun = Real(no, L::gTribRegular::pAliqEfetRegIBSMun, tcDe4);
    g.vTribRegIBSMun = Real(no, L::gTribRegular::vTribRegIBSMun);
    g.pAliqEfetRegCBS = Real(no, L::gTribRegular::pAliqEfetRegCBS, tcDe4);
    g.vTribRegCBS = Real(no, L::gTribRegular::vTribRegCBS);
}

// Follows the same three pairs as gTribRegular, but carries no CST or classification of its own.
void TNFeXmlReader::LerGTribCompraGov(TgTribCompraGov& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.pAliqIBSUF = Real(no, L::gTribCompraGov::pAliqIBSUF, tcDe4);
    g.vTribIBSUF = Real(no, L::gTribCompraGov::vTribIBSUF);
    g.pAliqIBSMun = Real(no, L::gTribCompraGov::pAliqIBSMun, tcDe4);
    g.vTribIBSMun = Real(no, L::gTribCompraGov::vTribIBSMun);
    g.pAliqCBS = Real(no, L::gTribCompraGov::pAliqCBS, tcDe4);
    g.vTribCBS = Real(no, L::gTribCompraGov::vTribCBS);
}

// Passes the four monophase sub-groups to their readers and then takes the item's two totals from
// the document. The totals are not computed from the sub-groups, so an item can hold a total with
// no sub-group behind it.
void TNFeXmlReader::LerGIBSCBSMono(TgIBSCBSMono& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    LerGMonoPadrao(g.gMonoPadrao, FilhoNFe(no, "gMonoPadrao"));
    LerGMonoReten(g.gMonoReten, FilhoNFe(no, "gMonoReten"));
    LerGMonoRet(g.gMonoRet, FilhoNFe(no, "gMonoRet"));
    LerGMonoDif(g.gMonoDif, FilhoNFe(no, "gMonoDif"));
    g.vTotIBSMonoItem = Real(no, L::gIBSCBSMono::vTotIBSMonoItem);
    g.vTotCBSMonoItem = Real(no, L::gIBSCBSMono::vTotCBSMonoItem);
}

void TNFeXmlReader::LerGMonoPadrao(TgMonoPadrao& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    // The base here is a quantity multiplied by an amount per unit, so it is read with four
    // decimals like the adRem fields. Only the resulting values use two.
    g.qBCMono = Real(no, L::gMonoPadrao::qBCMono, tcDe4);
    g.adRemIBS = Real(no, L::gMonoPadrao::adRemIBS, tcDe4);
    g.adRemCBS = Real(no, L::gMonoPadrao::adRemCBS, tcDe4);
    g.vIBSMono = Real(no, L::gMonoPadrao::vIBSMono);
    g.vCBSMono = Real(no, L::gMonoPadrao::vCBSMono);
}

// gMonoReten and gMonoRet have the same shape and differ in their suffix, Reten against Ret. They
// are separate groups with separate model types, so a field added to one is not picked up by the
// other.
void TNFeXmlReader::LerGMonoReten(TgMonoReten& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.qBCMonoReten = Real(no, L::gMonoReten::qBCMonoReten, tcDe4);
    g.adRemIBSReten = Real(no, L::gMonoReten::adRemIBSReten, tcDe4);
    g.vIBSMonoReten = Real(no, L::gMonoReten::vIBSMonoReten);
    g.adRemCBSReten = Real(no, L::gMonoReten::adRemCBSReten, tcDe4);
    g.vCBSMonoReten = Real(no, L::gMonoReten::vCBSMonoReten);
}

void TNFeXmlReader::LerGMonoRet(TgMonoRet& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.qBCMonoRet = Real(no, L::gMonoRet::qBCMonoRet, tcDe4);
    g.adRemIBSRet = Real(no, L::gMonoRet::adRemIBSRet, tcDe4);
    g.vIBSMonoRet = Real(no, L::gMonoRet::vIBSMonoRet);
    g.adRemCBSRet = Real(no, L::gMonoRet::adRemCBSRet, tcDe4);
    g.vCBSMonoRet = Real(no, L::gMonoRet::vCBSMonoRet);
}

// This group states the deferral as percentages, one for IBS and one for CBS, and has no quantity
// of its own.
void TNFeXmlReader::LerGMonoDif(TgMonoDif& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.pDifIBS = Real(no, L::gMonoDif::pDifIBS, tcDe4);
    g.vIBSMonoDif = Real(no, L::gMonoDif::vIBSMonoDif);
    g.pDifCBS = Real(no, L::gMonoDif::pDifCBS, tcDe4);
    g.vCBSMonoDif = Real(no, L::gMonoDif::vCBSMonoDif);
}

void TNFeXmlReader::LerGTransfCred(TgTransfCred& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.vIBS = Real(no, L::gTransfCred::vIBS);
    g.vCBS = Real(no, L::gTransfCred::vCBS);
}

void TNFeXmlReader::LerGAjusteCompet(TgAjusteCompet& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    // The period is read as text and converted by LeCompetencia, as in LerGCredPresIBSZFM, so both
    // groups accept the same form.
    g.competApur = LeCompetencia(Texto(no, L::gAjusteCompet::competApur));
    g.vIBS = Real(no, L::gAjusteCompet::vIBS);
    g.vCBS = Real(no, L::gAjusteCompet::vCBS);
}

// Also called by LerGEstornoCredTot for the totals, so a field added here would be looked for in
// the item's group and in the total's group.
void TNFeXmlReader::LerGEstornoCred(TgEstornoCred& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.vIBSEstCred = Real(no, L::gEstornoCred::vIBSEstCred);
    g.vCBSEstCred = Real(no, L::gEstornoCred::vCBSEstCred);
}

// Reads the common base and code, then the IBS and CBS halves through one reader, because both
// halves share the type TgIBSCBSCredPres. Either half may be absent, in which case it is left as
// it was.
void TNFeXmlReader::LerGCredPresOper(TgCredPresOper& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.vBCCredPres = Real(no, L::gCredPresOper::vBCCredPres);
    g.cCredPres = CodigoExato(no, L::gCredPresOper::cCredPres, TextoParaCCredPres);
    LerGIBSCBSCredPres(g.gIBSCredPres, FilhoNFe(no, "gIBSCredPres"));
    LerGIBSCBSCredPres(g.gCBSCredPres, FilhoNFe(no, "gCBSCredPres"));
}

void TNFeXmlReader::LerGIBSCBSCredPres(TgIBSCBSCredPres& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.pCredPres = Real(no, L::gCredPres::pCredPres, tcDe4);
    // Both credit fields are read independently, with no check that just one of them is filled.
    g.vCredPres = Real(no, L::gCredPres::vCredPres);
    g.vCredPresCondSus = Real(no, L::gCredPres::vCredPresCondSus);
}

// The type code uses the same conversion as prod's tpCredPresIBSZFM in LerProd, but the two are
// stored separately and are not compared.
void TNFeXmlReader::LerGCredPresIBSZFM(TCredPresIBSZFM& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.competApur = LeCompetencia(Texto(no, L::gCredPresIBSZFM::competApur));
    g.tpCredPresIBSZFM = CodigoExato(no, L::gCredPresIBSZFM::tpCredPresIBSZFM, TextoParaTpCredPresIBSZFM);
    g.vCredPresIBSZFM = Real(no, L::gCredPresIBSZFM::vCredPresIBSZFM);
}

void TNFeXmlReader::LerISTot(TISTot& g, const TQvXmlNode* no)
{
    if (no)
        g.vIS = Real(no, L::ISTot::vIS);
}

// Reads the note's totals as the document states them; nothing is added up from the items. Each
// sub-reader ignores a null node, so a total without gMono, for example, leaves g.gMono unchanged.
void TNFeXmlReader::LerIBSCBSTot(TIBSCBSTot& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.vBCIBSCBS = Real(no, L::IBSCBSTot::vBCIBSCBS);
    LerGIBSTot(g.gIBS, FilhoNFe(no, "gIBS"));
    LerGCBSTot(g.gCBS, FilhoNFe(no, L::gCBS.tag));
    LerGMonoTot(g.gMono, FilhoNFe(no, "gMono"));
    LerGEstornoCredTot(g.gEstornoCred, FilhoNFe(no, "gEstornoCred"));
}

// The layout keeps the fields of all these totals in the single record IBSCBSTot and tells them
// apart by a suffix, while each model type uses the plain name. So vCredPresIBS goes to vCredPres
// here, and vCredPresCBS goes to the vCredPres of gCBS in LerGCBSTot.
void TNFeXmlReader::LerGIBSTot(TgIBSTot& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    LerGIBSUFTot(g.gIBSUFTot, FilhoNFe(no, L::gIBSUF.tag));
    LerGIBSMunTot(g.gIBSMunTot, FilhoNFe(no, L::gIBSMun.tag));
    g.vIBS = Real(no, L::IBSCBSTot::vIBS);
    g.vCredPres = Real(no, L::IBSCBSTot::vCredPresIBS);
    g.vCredPresCondSus = Real(no, L::IBSCBSTot::vCredPresCondSusIBS);
}

void TNFeXmlReader::LerGIBSUFTot(TgIBSUFTot& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.vDif = Real(no, L::IBSCBSTot::vDifUF);
    g.vDevTrib = Real(no, L::IBSCBSTot::vDevTribUF);
    g.vIBSUF = Real(no, L::IBSCBSTot::vIBSUF);
}

void TNFeXmlReader::LerGIBSMunTot(TgIBSMunTot& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.vDif = Real(no, L::IBSCBSTot::vDifMun);
    g.vDevTrib = Real(no, L::IBSCBSTot::vDevTribMun);
    g.vIBSMun = Real(no, L::IBSCBSTot::vIBSMun);
}

void TNFeXmlReader::LerGCBSTot(TgCBSTot& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.vDif = Real(no, L::IBSCBSTot::vDifCBS);
    g.vDevTrib = Real(no, L::IBSCBSTot::vDevTribCBS);
    g.vCBS = Real(no, L::IBSCBSTot::vCBS);
    g.vCredPres = Real(no, L::IBSCBSTot::vCredPresCBS);
    g.vCredPresCondSus = Real(no, L::IBSCBSTot::vCredPresCondSusCBS);
}

// Six separate totals, in pairs of IBS and CBS for the plain, Reten and Ret cases. There is no
// total here for gMonoDif.
void TNFeXmlReader::LerGMonoTot(TgMono& g, const TQvXmlNode* no)
{
    if (!no)
        return;
    g.vIBSMono = Real(no, L::IBSCBSTot::vIBSMono);
    g.vCBSMono = Real(no, L::IBSCBSTot::vCBSMono);
    g.vIBSMonoReten = Real(no, L::IBSCBSTot::vIBSMonoReten);
    g.vCBSMonoReten = Real(no, L::IBSCBSTot::vCBSMonoReten);
    g.vIBSMonoRet = Real(no, L::IBSCBSTot::vIBSMonoRet);
    g.vCBSMonoRet = Real(no, L::IBSCBSTot::vCBSMonoRet);
}

void TNFeXmlReader::LerGEstornoCredTot(TgEstornoCred& g, const TQvXmlNode* no)
{
    // The item's and the total's groups hold the same two values.
    LerGEstornoCred(g, no);
}

} // namespace qvfiscal
