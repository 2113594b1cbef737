// The consumption-tax reform groups: gCompraGov and gPagAntecipado of ide,
// the item groups IS, IBSCBS and DFeReferenciado and the totals ISTot and
// IBSCBSTot.
#include "fiscal/nfe/NFeXmlWriter.h"

#include "fiscal/base/AccessKey.h"
#include "fiscal/base/TextUtils.h"

#include <cstdio>

namespace qvfiscal {

namespace L = layoutnfe;

namespace {

// "yyyy-mm" of a model date.
std::string AnoMes(TDateTime data)
{
    // The padding keeps the width fixed, so March 2026 gives 2026-03 and not 2026-3. The result is
    // copied into a string before the local buffer goes away.
    const DateTimeParts p = DecodeDateTime(data);
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d", p.year, p.month);
    return b;
}

} // namespace

// Tells whether the note is a government purchase, which takes both an entity type and an
// operation type. It is a switch for the whole note: besides gCompraGov it adds gTribCompraGov and
// gRed to the items' tax groups.
bool TNFeXmlWriter::TemCompraGov() const
{
    const TgCompraGov& g = nfe_.Ide.gCompraGov;
    return g.tpEnteGov != tcgNenhum && g.tpOperGov != togNenhum;
}

// Written under the same test that the item groups use, so header and items agree.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarGCompraGov()
{
    namespace F = L::gCompraGov;
    if (!TemCompraGov())
        return nullptr;
    const TgCompraGov& g = nfe_.Ide.gCompraGov;
    auto e = Elemento("gCompraGov");
    e->AppendChild(Campo(F::tpEnteGov, TpEnteGovParaTexto(g.tpEnteGov)));
    e->AppendChild(Campo(F::pRedutor, g.pRedutor));
    e->AppendChild(Campo(F::tpOperGov, TpOperGovParaTexto(g.tpOperGov)));
    return e;
}

// Gathers the keys of the prepayment notes into one element with a refNFe for each. An empty list
// gives null instead of an empty group.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarGPagAntecipado()
{
    namespace F = L::gPagAntecipado;
    const TgPagAntecipadoCollection& lista = nfe_.Ide.gPagAntecipado;
    if (lista.Count() == 0)
        return nullptr;
    // Checked before building, since the count of the model's list is already the count of the
    // elements to come.
    VerificaLimite(F::limite, lista.Count());
    auto e = Elemento("gPagAntecipado");
    for (const TgPagAntecipadoCollectionItem& item : lista)
        e->AppendChild(Campo(F::refNFe, item.refNFe));
    return e;
}

// Writes the reference to an item of another document. The access key decides: an nItem without a
// key gives no group.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarDFeReferenciado(const TDFeReferenciado& ref)
{
    namespace F = L::DFeReferenciado;
    if (Trim(ref.chaveAcesso).empty())
        return nullptr;
    auto e = Elemento("DFeReferenciado");
    e->AppendChild(Campo(F::chaveAcesso, ref.chaveAcesso));
    // A bad key gets an alert but stays in the XML.
    if (!ChaveAcessoValida(ref.chaveAcesso))
        Alerta(F::chaveAcesso, MsgConteudoInvalido);
    e->AppendChild(Campo(F::nItem, ref.nItem));
    return e;
}

// The selective tax of an item, when the model holds one (a situation and a
// classification); its amounts follow when any of them is set.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarIS(const TgIS& g)
{
    namespace F = L::IS;
    // Situation and classification are needed together; with either missing the item has no
    // selective tax.
    if (g.CSTIS == cstisNenhum || g.cClassTribIS.empty())
        return nullptr;
    // Read later by GerarISTot, so the items must be written before the totals. Set after the
    // early return, it stays untouched by items without the tax.
    FpGerarGrupoISTot = true;
    auto e = Elemento("IS");
    e->AppendChild(Campo(F::CSTIS, CSTISParaTexto(g.CSTIS)));
    e->AppendChild(Campo(F::cClassTribIS, g.cClassTribIS));
    // Either the unit or the quantity brings in the pair, and both are then appended.
    const bool temQuantidade = !Trim(g.uTrib).empty() || Positivo(g.qTrib);
    // With no positive amount the group ends here, holding just the situation and the
    // classification.
    if (!(Positivo(g.vBCIS) || Positivo(g.pIS) || Positivo(g.pISEspec) || temQuantidade || Positivo(g.vIS)))
        return e;
    // Once one value is positive, base, rate and amount are passed on even if zero. With vIS 5.00
    // and nothing else set, vBCIS and pIS are still handed to Campo, while the specific rate and
    // the quantity are skipped.
    e->AppendChild(Campo(F::vBCIS, g.vBCIS));
    e->AppendChild(Campo(F::pIS, g.pIS));
    if (Positivo(g.pISEspec))
        e->AppendChild(Campo(F::pISEspec, g.pISEspec));
    if (temQuantidade) {
        e->AppendChild(Campo(F::uTrib, g.uTrib));
        e->AppendChild(Campo(F::qTrib, g.qTrib));
    }
    e->AppendChild(Campo(F::vIS, g.vIS));
    return e;
}

// Writes the IBS and CBS of an item. The situation code picks at most one main group, and credit
// reversal and presumed credit follow independently of that code.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarIBSCBS(const TIBSCBS& ibscbs)
{
    namespace F = L::IBSCBS;
    if (ibscbs.CST == cstNenhum || ibscbs.cClassTrib.empty())
        return nullptr;
    // Opens the totals group: GerarIBSCBSTot returns null unless some item has passed this point
    // first.
    FpGerarGrupoIBSCBSTot = true;
    const bool nfe55 = nfe_.Ide.modelo == 55;
    auto e = Elemento("IBSCBS");
    e->AppendChild(Campo(F::CST, CSTIBSCBSParaTexto(ibscbs.CST)));
    e->AppendChild(Campo(F::cClassTrib, ibscbs.cClassTrib));
    // Only a yes is written; there is no element for a no.
    if (ibscbs.indDoacao == tieSim)
        e->AppendChild(Campo(F::indDoacao, "1"));

    // The code decides which group follows, and some groups are limited to model 55. CST 000 on a
    // model 65 note writes gIBSCBS, CST 550 on the same note writes none. Codes not listed end
    // with the classification.
    switch (ibscbs.CST) {
    case cst000:
    case cst200:
    case cst220:
    case cst510: e->AppendChild(GerarGIBSCBS(ibscbs.gIBSCBS)); break;
    case cst515:
    case cst550:
    case cst830:
        if (nfe55)
            e->AppendChild(GerarGIBSCBS(ibscbs.gIBSCBS));
        break;
    // Single-phase taxation has its own group in place of gIBSCBS and is not tied to a model.
    case cst620: e->AppendChild(GerarGIBSCBSMono(ibscbs.gIBSCBSMono)); break;
    case cst800:
        if (nfe55)
            e->AppendChild(GerarGTransfCred(ibscbs.gTransfCred));
        break;
    case cst811:
        if (nfe55)
            e->AppendChild(GerarGAjusteCompet(ibscbs.gAjusteCompet));
        break;
    default: break;
    }

    // One positive amount is enough, and the reversal can accompany any situation code, including
    // those with no main group.
    if (Positivo(ibscbs.gEstornoCred.vIBSEstCred) || Positivo(ibscbs.gEstornoCred.vCBSEstCred))
        e->AppendChild(GerarGEstornoCred(ibscbs.gEstornoCred));
    // The two presumed credits exclude each other. When both are filled the one for the operation
    // wins and the ZFM one is not written.
    if (ibscbs.gCredPresOper.cCredPres != cpNenhum)
        e->AppendChild(GerarGCredPresOper(ibscbs.gCredPresOper));
    else if (ibscbs.gCredPresIBSZFM.tpCredPresIBSZFM != tcpNenhum)
        e->AppendChild(GerarGCredPresIBSZFM(ibscbs.gCredPresIBSZFM));
    return e;
}

// Writes the regular taxation of an item: the base, the IBS of state and municipality, their sum
// and the CBS. The sum comes from the model and is not worked out or compared here.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarGIBSCBS(const TgIBSCBS& g)
{
    namespace F = L::gIBSCBS;
    auto e = Elemento("gIBSCBS");
    e->AppendChild(Campo(F::vBC, g.vBC));
    e->AppendChild(GerarGIBSUF(g.gIBSUF));
    e->AppendChild(GerarGIBSMun(g.gIBSMun));
    e->AppendChild(Campo(F::vIBS, g.vIBS));
    e->AppendChild(GerarGCBS(g.gCBS));
    // Present only when the model names a situation for regular taxation.
    if (g.gTribRegular.CSTReg != cstNenhum)
        e->AppendChild(GerarGTribRegular(g.gTribRegular));
    // Depends on the header and not on the item, so in a government purchase it appears even if
    // the item's own amounts are zero.
    if (TemCompraGov())
        e->AppendChild(GerarGTribCompraGov(g.gTribCompraGov));
    return e;
}

// Common body for gIBSUF, gIBSMun and gCBS, which have the same structure. The layout entry l
// supplies the element name and the rows for rate and amount, while the caller supplies the
// values.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarGIBSCBSItem(const L::TGrupoIBSCBSItem& l, double p, const TgDif& dif,
                                                   const TgDevTrib& dev, const TgRed& red, double v)
{
    auto e = Elemento(l.tag);
    e->AppendChild(Campo(l.p, p));
    // Deferral is judged by its percentage and the refund by its amount: vDif 10.00 with pDif at 0
    // writes no gDif.
    if (Positivo(dif.pDif))
        e->AppendChild(GerarGDif(dif));
    if (Positivo(dev.vDevTrib))
        e->AppendChild(GerarGDevTrib(dev));
    // A government purchase forces the reduction group. With both percentages at 0 it is written
    // in such a note and left out of an ordinary one.
    if (Positivo(red.pRedAliq) || Positivo(red.pAliqEfet) || TemCompraGov())
        e->AppendChild(GerarGRed(red));
    e->AppendChild(Campo(l.v, v));
    return e;
}

// This and the next two functions only choose the layout entry and the model fields for
// GerarGIBSCBSItem; a change to the shared structure belongs there.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarGIBSUF(const TgIBSUF& g)
{
    return GerarGIBSCBSItem(L::gIBSUF, g.pIBSUF, g.gDif, g.gDevTrib, g.gRed, g.vIBSUF);
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarGIBSMun(const TgIBSMun& g)
{
    return GerarGIBSCBSItem(L::gIBSMun, g.pIBSMun, g.gDif, g.gDevTrib, g.gRed, g.vIBSMun);
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarGCBS(const TgCBS& g)
{
    return GerarGIBSCBSItem(L::gCBS, g.pCBS, g.gDif, g.gDevTrib, g.gRed, g.vCBS);
}

// Like gDevTrib and gRed below, it builds the element without looking at the values;
// GerarGIBSCBSItem has decided by then that it is needed.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarGDif(const TgDif& g)
{
    auto e = Elemento("gDif");
    e->AppendChild(Campo(L::gDif::pDif, g.pDif));
    e->AppendChild(Campo(L::gDif::vDif, g.vDif));
    return e;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarGDevTrib(const TgDevTrib& g)
{
    auto e = Elemento("gDevTrib");
    e->AppendChild(Campo(L::gDevTrib::vDevTrib, g.vDevTrib));
    return e;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarGRed(const TgRed& g)
{
    auto e = Elemento("gRed");
    e->AppendChild(Campo(L::gRed::pRedAliq, g.pRedAliq));
    e->AppendChild(Campo(L::gRed::pAliqEfet, g.pAliqEfet));
    return e;
}

// Writes the taxation that would apply under the regular regime, as rate and amount pairs for
// state, municipality and CBS in that order.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarGTribRegular(const TgTribRegular& g)
{
    namespace F = L::gTribRegular;
    auto e = Elemento("gTribRegular");
    e->AppendChild(Campo(F::CSTReg, CSTIBSCBSParaTexto(g.CSTReg)));
    e->AppendChild(Campo(F::cClassTribReg, g.cClassTribReg));
    e->AppendChild(Campo(F::pAliqEfetRegIBSUF, g.pAliqEfetRegIBSUF));
    e->AppendChild(Campo(F::vTribRegIBSUF, g.vTribRegIBSUF));
    e->AppendChild(Campo(F::pAliqEfetRegIBSMun, g.pAliqEfetRegIBSMun));
    e->AppendChild(Campo(F::vTribRegIBSMun, g.vTribRegIBSMun));
    e->AppendChild(Campo(F::pAliqEfetRegCBS, g.pAliqEfetRegCBS));
    e->AppendChild(Campo(F::vTribRegCBS, g.vTribRegCBS));
    return e;
}

// Holds the same three pairs for a government purchase. There is no test here, as GerarGIBSCBS has
// already asked TemCompraGov.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarGTribCompraGov(const TgTribCompraGov& g)
{
    namespace F = L::gTribCompraGov;
    auto e = Elemento("gTribCompraGov");
    e->AppendChild(Campo(F::pAliqIBSUF, g.pAliqIBSUF));
    e->AppendChild(Campo(F::vTribIBSUF, g.vTribIBSUF));
    e->AppendChild(Campo(F::pAliqIBSMun, g.pAliqIBSMun));
    e->AppendChild(Campo(F::vTribIBSMun, g.vTribIBSMun));
    e->AppendChild(Campo(F::pAliqCBS, g.pAliqCBS));
    e->AppendChild(Campo(F::vTribCBS, g.vTribCBS));
    return e;
}

// Combines the four single-phase groups, each of which may be null, with the item's two totals.
// The totals are taken from the model as they stand, not added up from the groups.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarGIBSCBSMono(const TgIBSCBSMono& g)
{
    namespace F = L::gIBSCBSMono;
    auto e = Elemento("gIBSCBSMono");
    e->AppendChild(GerarGMonoPadrao(g.gMonoPadrao));
    e->AppendChild(GerarGMonoReten(g.gMonoReten));
    e->AppendChild(GerarGMonoRet(g.gMonoRet));
    e->AppendChild(GerarGMonoDif(g.gMonoDif));
    e->AppendChild(Campo(F::vTotIBSMonoItem, g.vTotIBSMonoItem));
    e->AppendChild(Campo(F::vTotCBSMonoItem, g.vTotCBSMonoItem));
    return e;
}

// The quantity alone does not call for a monophasic group.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarGMonoPadrao(const TgMonoPadrao& g)
{
    namespace F = L::gMonoPadrao;
    // One positive rate or amount opens the group. With qBCMono 100 and the other four at zero the
    // result is null.
    if (!(Positivo(g.adRemIBS) || Positivo(g.adRemCBS) || Positivo(g.vIBSMono) || Positivo(g.vCBSMono)))
        return nullptr;
    auto e = Elemento("gMonoPadrao");
    e->AppendChild(Campo(F::qBCMono, g.qBCMono));
    e->AppendChild(Campo(F::adRemIBS, g.adRemIBS));
    e->AppendChild(Campo(F::adRemCBS, g.adRemCBS));
    e->AppendChild(Campo(F::vIBSMono, g.vIBSMono));
    e->AppendChild(Campo(F::vCBSMono, g.vCBSMono));
    return e;
}

// Follows the rule of gMonoPadrao, with the quantity kept out of the test. The element order
// differs: here each rate is followed at once by its amount, there both rates come first.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarGMonoReten(const TgMonoReten& g)
{
    namespace F = L::gMonoReten;
    if (!(Positivo(g.adRemIBSReten) || Positivo(g.vIBSMonoReten) || Positivo(g.adRemCBSReten)
          || Positivo(g.vCBSMonoReten)))
        return nullptr;
    auto e = Elemento("gMonoReten");
    e->AppendChild(Campo(F::qBCMonoReten, g.qBCMonoReten));
    e->AppendChild(Campo(F::adRemIBSReten, g.adRemIBSReten));
    e->AppendChild(Campo(F::vIBSMonoReten, g.vIBSMonoReten));
    e->AppendChild(Campo(F::adRemCBSReten, g.adRemCBSReten));
    e->AppendChild(Campo(F::vCBSMonoReten, g.vCBSMonoReten));
    return e;
}

// Has the same test and order as gMonoReten, on a separate set of fields. Reten and Ret are two
// groups and can both appear in one item.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarGMonoRet(const TgMonoRet& g)
{
    namespace F = L::gMonoRet;
    if (!(Positivo(g.adRemIBSRet) || Positivo(g.vIBSMonoRet) || Positivo(g.adRemCBSRet) || Positivo(g.vCBSMonoRet)))
        return nullptr;
    auto e = Elemento("gMonoRet");
    e->AppendChild(Campo(F::qBCMonoRet, g.qBCMonoRet));
    e->AppendChild(Campo(F::adRemIBSRet, g.adRemIBSRet));
    e->AppendChild(Campo(F::vIBSMonoRet, g.vIBSMonoRet));
    e->AppendChild(Campo(F::adRemCBSRet, g.adRemCBSRet));
    e->AppendChild(Campo(F::vCBSMonoRet, g.vCBSMonoRet));
    return e;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarGMonoDif(const TgMonoDif& g)
{
    namespace F = L::gMonoDif;
    // Deferral has no quantity, so all four of its fields take part in the test.
    if (!(Positivo(g.pDifIBS) || Positivo(g.vIBSMonoDif) || Positivo(g.pDifCBS) || Positivo(g.vCBSMonoDif)))
        return nullptr;
    auto e = Elemento("gMonoDif");
    e->AppendChild(Campo(F::pDifIBS, g.pDifIBS));
    e->AppendChild(Campo(F::vIBSMonoDif, g.vIBSMonoDif));
    e->AppendChild(Campo(F::pDifCBS, g.pDifCBS));
    e->AppendChild(Campo(F::vCBSMonoDif, g.vCBSMonoDif));
    return e;
}

// Used for CST 800 on model 55 notes. It has no test for zero amounts, so the situation code alone
// brings the group in.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarGTransfCred(const TgTransfCred& g)
{
    auto e = Elemento("gTransfCred");
    e->AppendChild(Campo(L::gTransfCred::vIBS, g.vIBS));
    e->AppendChild(Campo(L::gTransfCred::vCBS, g.vCBS));
    return e;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarGAjusteCompet(const TgAjusteCompet& g)
{
    namespace F = L::gAjusteCompet;
    auto e = Elemento("gAjusteCompet");
    // The period is a year and a month, so the day and time of the model's date are dropped.
    e->AppendChild(Campo(F::competApur, AnoMes(g.competApur)));
    e->AppendChild(Campo(F::vIBS, g.vIBS));
    e->AppendChild(Campo(F::vCBS, g.vCBS));
    return e;
}

// Also serves the totals through GerarGEstornoCredTot. A change to these rows therefore affects
// the items and the total together.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarGEstornoCred(const TgEstornoCred& g)
{
    auto e = Elemento("gEstornoCred");
    e->AppendChild(Campo(L::gEstornoCred::vIBSEstCred, g.vIBSEstCred));
    e->AppendChild(Campo(L::gEstornoCred::vCBSEstCred, g.vCBSEstCred));
    return e;
}

// Writes the base and the credit code, then one part for IBS and one for CBS. The rate decides
// about each part, so a credit amount without a rate is not written.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarGCredPresOper(const TgCredPresOper& g)
{
    namespace F = L::gCredPresOper;
    auto e = Elemento("gCredPresOper");
    e->AppendChild(Campo(F::vBCCredPres, g.vBCCredPres));
    e->AppendChild(Campo(F::cCredPres, cCredPresParaTexto(g.cCredPres)));
    if (Positivo(g.gIBSCredPres.pCredPres))
        e->AppendChild(GerarGIBSCBSCredPres(g.gIBSCredPres, "gIBSCredPres"));
    if (Positivo(g.gCBSCredPres.pCredPres))
        e->AppendChild(GerarGIBSCBSCredPres(g.gCBSCredPres, "gCBSCredPres"));
    return e;
}

// The IBS and CBS parts have the same rows and differ just in the element name, which the caller
// passes as tag.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarGIBSCBSCredPres(const TgIBSCBSCredPres& g, const std::string& tag)
{
    namespace F = L::gCredPres;
    auto e = Elemento(tag);
    e->AppendChild(Campo(F::pCredPres, g.pCredPres));
    // Exactly one amount: the suspended one when there is one.
    if (Positivo(g.vCredPresCondSus))
        e->AppendChild(Campo(F::vCredPresCondSus, g.vCredPresCondSus));
    else
        e->AppendChild(Campo(F::vCredPres, g.vCredPres));
    return e;
}

// Writes the period, the type and the amount of the ZFM credit, with the period in the same year
// and month form as gAjusteCompet.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarGCredPresIBSZFM(const TCredPresIBSZFM& g)
{
    namespace F = L::gCredPresIBSZFM;
    auto e = Elemento("gCredPresIBSZFM");
    e->AppendChild(Campo(F::competApur, AnoMes(g.competApur)));
    e->AppendChild(Campo(F::tpCredPresIBSZFM, TpCredPresIBSZFMParaTexto(g.tpCredPresIBSZFM)));
    e->AppendChild(Campo(F::vCredPresIBSZFM, g.vCredPresIBSZFM));
    return e;
}

// --- totals ----------------------------------------------------------------

// The selective tax total: written when an item wrote its IS group or the
// model holds a total.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarISTot(const TISTot& g)
{
    // The flag lets a total of zero through when some item wrote IS, and a positive total is
    // enough without the flag.
    if (!FpGerarGrupoISTot && !Positivo(g.vIS))
        return nullptr;
    auto e = Elemento("ISTot");
    e->AppendChild(Campo(L::ISTot::vIS, g.vIS));
    return e;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarIBSCBSTot(const TIBSCBSTot& g)
{
    // Stricter than GerarISTot: amounts in the model do not count by themselves, an item must have
    // written its IBSCBS group earlier.
    if (!FpGerarGrupoIBSCBSTot)
        return nullptr;
    auto e = Elemento("IBSCBSTot");
    e->AppendChild(Campo(L::IBSCBSTot::vBCIBSCBS, g.vBCIBSCBS));
    const TgIBSTot& ibs = g.gIBS;
    // Tax due, deferral or refund opens the IBS totals, so a fully deferred note with vIBS 0 and
    // vDif 10.00 still has them. Presumed credits take no part in the test.
    if (Positivo(ibs.vIBS) || Positivo(ibs.gIBSUFTot.vDif) || Positivo(ibs.gIBSMunTot.vDif)
        || Positivo(ibs.gIBSUFTot.vDevTrib) || Positivo(ibs.gIBSMunTot.vDevTrib))
        e->AppendChild(GerarGIBSTot(ibs));
    // The same three kinds of value decide for CBS, which has no split between state and
    // municipality.
    if (Positivo(g.gCBS.vCBS) || Positivo(g.gCBS.vDif) || Positivo(g.gCBS.vDevTrib))
        e->AppendChild(GerarGCBSTot(g.gCBS));
    const TgMono& m = g.gMono;
    // Any of the six single-phase totals is enough, and GerarGMono then appends all six.
    if (Positivo(m.vIBSMono) || Positivo(m.vCBSMono) || Positivo(m.vIBSMonoReten) || Positivo(m.vCBSMonoReten)
        || Positivo(m.vIBSMonoRet) || Positivo(m.vCBSMonoRet))
        e->AppendChild(GerarGMono(m));
    if (Positivo(g.gEstornoCred.vIBSEstCred) || Positivo(g.gEstornoCred.vCBSEstCred))
        e->AppendChild(GerarGEstornoCredTot(g.gEstornoCred));
    return e;
}

// State and municipality are appended together, even when just one of them led to the group being
// written.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarGIBSTot(const TgIBSTot& g)
{
    namespace F = L::IBSCBSTot;
    auto e = Elemento("gIBS");
    e->AppendChild(GerarGIBSUFTot(g.gIBSUFTot));
    e->AppendChild(GerarGIBSMunTot(g.gIBSMunTot));
    e->AppendChild(Campo(F::vIBS, g.vIBS));
    e->AppendChild(Campo(F::vCredPresIBS, g.vCredPres));
    e->AppendChild(Campo(F::vCredPresCondSusIBS, g.vCredPresCondSus));
    return e;
}

// The model calls the field vDif in each part, but the layout has one row per part. Using vDifMun
// here would apply the municipal row to the state's amount.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarGIBSUFTot(const TgIBSUFTot& g)
{
    namespace F = L::IBSCBSTot;
    auto e = Elemento("gIBSUF");
    e->AppendChild(Campo(F::vDifUF, g.vDif));
    e->AppendChild(Campo(F::vDevTribUF, g.vDevTrib));
    e->AppendChild(Campo(F::vIBSUF, g.vIBSUF));
    return e;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarGIBSMunTot(const TgIBSMunTot& g)
{
    namespace F = L::IBSCBSTot;
    auto e = Elemento("gIBSMun");
    e->AppendChild(Campo(F::vDifMun, g.vDif));
    e->AppendChild(Campo(F::vDevTribMun, g.vDevTrib));
    e->AppendChild(Campo(F::vIBSMun, g.vIBSMun));
    return e;
}

// Unlike gIBS, deferral and refund stand directly in the group, ahead of the tax and the presumed
// credits.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarGCBSTot(const TgCBSTot& g)
{
    namespace F = L::IBSCBSTot;
    auto e = Elemento("gCBS");
    e->AppendChild(Campo(F::vDifCBS, g.vDif));
    e->AppendChild(Campo(F::vDevTribCBS, g.vDevTrib));
    e->AppendChild(Campo(F::vCBS, g.vCBS));
    e->AppendChild(Campo(F::vCredPresCBS, g.vCredPres));
    e->AppendChild(Campo(F::vCredPresCondSusCBS, g.vCredPresCondSus));
    return e;
}

// Totals in pairs of IBS and CBS: the tax itself, then the Reten pair, then the Ret pair. Deferred
// amounts have no element here.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarGMono(const TgMono& g)
{
    namespace F = L::IBSCBSTot;
    auto e = Elemento("gMono");
    e->AppendChild(Campo(F::vIBSMono, g.vIBSMono));
    e->AppendChild(Campo(F::vCBSMono, g.vCBSMono));
    e->AppendChild(Campo(F::vIBSMonoReten, g.vIBSMonoReten));
    e->AppendChild(Campo(F::vCBSMonoReten, g.vCBSMonoReten));
    e->AppendChild(Campo(F::vIBSMonoRet, g.vIBSMonoRet));
    e->AppendChild(Campo(F::vCBSMonoRet, g.vCBSMonoRet));
    return e;
}

// The total group has the item's rows.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarGEstornoCredTot(const TgEstornoCred& g) { return GerarGEstornoCred(g); }

} // namespace qvfiscal
