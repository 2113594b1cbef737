// The item taxes of the NF-e reader (imposto with ICMS, ICMSUFDest, IPI, II,
// PIS, PISST, COFINS, COFINSST, ISSQN) and obsItem, the note's totals and the
// closing groups of infNFe (transp, cobr, the payments, infIntermed, infAdic,
// exporta, compra, cana, infRespTec).
#include "fiscal/nfe/NFeXmlReader.h"

#include "fiscal/base/LegConversao.h"
#include "fiscal/base/TextUtils.h"

namespace qvfiscal {

namespace L = layoutnfe;

namespace {

// The ICMS groups read, in the order in which a later one overwrites an
// earlier one. ICMS80, ICMS81 and the unnamed inner ICMS are not read.
constexpr const char* GruposICMS[] = {
    "ICMS00",    "ICMS02",    "ICMS10",    "ICMS15",    "ICMS20",    "ICMS30",   "ICMS40",
    "ICMS51",    "ICMS53",    "ICMS60",    "ICMS61",    "ICMS70",    "ICMS90",   "ICMSSN101",
    "ICMSSN102", "ICMSSN201", "ICMSSN202", "ICMSSN500", "ICMSSN900", "ICMSPart", "ICMSST",
};

} // namespace

// Reads the taxes of one item into item.Imposto. Every tax group is optional, and an absent one
// leaves its member unchanged. Two steps depend on order: the ICMS groups are all read before the
// CST is refined, and the IPI default is set before its sub-groups are looked at.
void TNFeXmlReader::LerImposto(TDetCollectionItem& item, const TQvXmlNode* no)
{
    if (!no)
        return;
    TImposto& imp = item.Imposto;
    imp.vTotTrib = Moeda(no, L::imposto::vTotTrib);

    if (const TQvXmlNode* icms = FilhoNFe(no, "ICMS")) {
        // Every name in the list is tried and LerICMS returns at once for those not present, so
        // the usual item with one group gets one read. There is no early exit, which is what makes
        // the last group present win.
        for (const char* grupo : GruposICMS)
            LerICMS(item, icms, grupo);
        // The groups carry the plain CST; the member tells the partition and
        // the retained-ST cases apart.
        TCSTIcms& cst = imp.ICMS.CST;
        // This must follow the loop, because LerICMS assigns the plain CST. What decides is the
        // group's presence and not the code alone: CST 10 inside ICMSPart becomes cstPart10, while
        // the same code inside ICMS10 stays cst10. The variable cst is a reference, so the
        // assignments change the model. Codes not named here are left as read.
        if (icms->Childrens().FindAnyNs("ICMSPart")) {
            if (cst == cst10)
                cst = cstPart10;
            else if (cst == cst90)
                cst = cstPart90;
        } else if (icms->Childrens().FindAnyNs("ICMSST")) {
            // Likewise, CST 60 inside ICMSST becomes cstRep60 and so stays distinct from the cst60
            // of the ICMS60 group.
            if (cst == cst41)
                cst = cstRep41;
            else if (cst == cst60)
                cst = cstRep60;
        }
    }

    if (const TQvXmlNode* g = FilhoNFe(no, "ICMSUFDest")) {
        TICMSUFDest& u = imp.ICMSUFDest;
        u.vBCUFDest = Moeda(g, L::ICMSUFDest::vBCUFDest);
        u.vBCFCPUFDest = Moeda(g, L::ICMSUFDest::vBCFCPUFDest);
        u.pFCPUFDest = Moeda(g, L::ICMSUFDest::pFCPUFDest);
        u.pICMSUFDest = Moeda(g, L::ICMSUFDest::pICMSUFDest);
        u.pICMSInter = Moeda(g, L::ICMSUFDest::pICMSInter);
        u.pICMSInterPart = Moeda(g, L::ICMSUFDest::pICMSInterPart);
        u.vFCPUFDest = Moeda(g, L::ICMSUFDest::vFCPUFDest);
        u.vICMSUFDest = Moeda(g, L::ICMSUFDest::vICMSUFDest);
        u.vICMSUFRemet = Moeda(g, L::ICMSUFDest::vICMSUFRemet);
    }

    // Uses NFe->Ide.tpNF for the default CST, so the identification of the note has to be read
    // before its items.
    if (const TQvXmlNode* g = FilhoNFe(no, "IPI")) {
        TIPI& ipi = imp.IPI;
        ipi.clEnq = Texto(g, L::IPI::clEnq);
        ipi.CNPJProd = Texto(g, L::IPI::CNPJProd);
        ipi.cSelo = Texto(g, L::IPI::cSelo);
        ipi.qSelo = Inteiro(g, L::IPI::qSelo);
        ipi.cEnq = Texto(g, L::IPI::cEnq);
        // A group without IPITrib or IPINT: the usual non-taxed CST of the
        // direction of the note.
        ipi.CST = NFe->Ide.tpNF == tnEntrada ? ipi03 : ipi53;
        // By now the CST is ipi03 for an incoming note and ipi53 for any other tpNF. IPITrib
        // replaces it and adds the amounts; IPINT replaces the CST alone. If both are present, the
        // CST of IPINT stands next to the amounts of IPITrib.
        if (const TQvXmlNode* trib = FilhoNFe(g, "IPITrib")) {
            ipi.CST = Codigo(trib, L::IPI::CST, TextoParaCstIpi);
            ipi.vBC = Moeda(trib, L::IPI::vBC);
            // The quantity and the amount per unit are read beside the base and the rate, both
            // forms whenever IPITrib is present. These two need four decimals.
            ipi.qUnid = Moeda(trib, L::IPI::qUnid, tcDe4);
            ipi.vUnid = Moeda(trib, L::IPI::vUnid, tcDe4);
            ipi.pIPI = Moeda(trib, L::IPI::pIPI);
            ipi.vIPI = Moeda(trib, L::IPI::vIPI);
        }
        if (const TQvXmlNode* nt = FilhoNFe(g, "IPINT"))
            ipi.CST = Codigo(nt, L::IPI::CST, TextoParaCstIpi);
    }

    if (const TQvXmlNode* g = FilhoNFe(no, "II")) {
        imp.II.vBc = Moeda(g, L::II::vBC);
        imp.II.vDespAdu = Moeda(g, L::II::vDespAdu);
        imp.II.vII = Moeda(g, L::II::vII);
        imp.II.vIOF = Moeda(g, L::II::vIOF);
    }

    // PIS and COFINS have the same structure, so one template reads both. What differs is passed
    // in: the layout record, the CST conversion and the members for rate and value.
    LerPISCOFINS(imp.PIS, FilhoNFe(no, L::PIS.tag), L::PIS, legTextoParaCSTPis, &TPIS::pPIS, &TPIS::vPIS);
    // The ST templates also get the base as a member pointer, because the model spells it vBc in
    // PISST and vBC in COFINSST. The same goes for the rate, pPis against pCOFINS.
    LerPISCOFINSST(imp.PISST, FilhoNFe(no, L::PISST.tag), L::PISST, &TPISST::vBc, &TPISST::pPis, &TPISST::vPIS,
                   &TPISST::indSomaPISST, TextoParaIndSomaPISST);
    LerPISCOFINS(imp.COFINS, FilhoNFe(no, L::COFINS.tag), L::COFINS, legTextoParaCSTCofins, &TCOFINS::pCOFINS,
                 &TCOFINS::vCOFINS);
    LerPISCOFINSST(imp.COFINSST, FilhoNFe(no, L::COFINSST.tag), L::COFINSST, &TCOFINSST::vBC, &TCOFINSST::pCOFINS,
                   &TCOFINSST::vCOFINS, &TCOFINSST::indSomaCOFINSST, TextoParaIndSomaCOFINSST);

    // The group is read flat, with no sub-groups. Municipality and country codes are stored as
    // integers, while the service codes cListServ and cServico stay text.
    if (const TQvXmlNode* g = FilhoNFe(no, "ISSQN")) {
        TISSQN& iss = imp.ISSQN;
        iss.vBC = Moeda(g, L::ISSQN::vBC);
        iss.vAliq = Moeda(g, L::ISSQN::vAliq);
        iss.vISSQN = Moeda(g, L::ISSQN::vISSQN);
        iss.cMunFG = Inteiro(g, L::ISSQN::cMunFG);
        iss.cListServ = Texto(g, L::ISSQN::cListServ);
        iss.cSitTrib = Codigo(g, L::ISSQN::cSitTrib, TextoParaISSQNcSitTrib);
        iss.vDeducao = Moeda(g, L::ISSQN::vDeducao);
        iss.vOutro = Moeda(g, L::ISSQN::vOutro);
        iss.vDescIncond = Moeda(g, L::ISSQN::vDescIncond);
        iss.vDescCond = Moeda(g, L::ISSQN::vDescCond);
        iss.vISSRet = Moeda(g, L::ISSQN::vISSRet);
        iss.indISS = Codigo(g, L::ISSQN::indISS, TextoParaIndISS);
        iss.cServico = Texto(g, L::ISSQN::cServico);
        iss.cMun = Inteiro(g, L::ISSQN::cMun);
        iss.cPais = Inteiro(g, L::ISSQN::cPais);
        iss.nProcesso = Texto(g, L::ISSQN::nProcesso);
        iss.indIncentivo = Codigo(g, L::ISSQN::indIncentivo, legTextoParaIndIncentivo);
    }

    // The group IS is stored in the member called ISel. LerIS and LerIBSCBS do their own null
    // test, so the nodes are passed on as found.
    LerIS(imp.ISel, FilhoNFe(no, "IS"));
    LerIBSCBS(imp.IBSCBS, FilhoNFe(no, "IBSCBS"));
}

// T is the target type and E its CST enumeration, taken from the conversion routine. The base,
// quantity and amount per unit are reached by name, so T must have vBC, qBCProd and vAliqProd. If
// the group holds none of the four sub-groups, alvo is not changed at all.
template <class T, class E>
void TNFeXmlReader::LerPISCOFINS(T& alvo, const TQvXmlNode* no, const TGrupoPISCOFINS& c,
                                 E (*cst)(bool&, std::string_view), Currency T::*aliquota, Currency T::*valor)
{
    if (!no)
        return;
    // The four sub-groups in order, a later one overwriting what an earlier
    // one set.
    if (const TQvXmlNode* s = FilhoNFe(no, c.tagAliq)) {
        // The form by rate fills base, rate and value and leaves the quantity fields alone.
        alvo.CST = Codigo(s, c.CST, cst);
        alvo.vBC = Moeda(s, c.vBC);
        alvo.*aliquota = Moeda(s, c.p);
        alvo.*valor = Moeda(s, c.v);
    }
    // The form by quantity does the reverse: it sets quantity and amount per unit and does not
    // reset vBC or the rate. Should both sub-groups be present, the base of the first would remain
    // beside the CST and value of this one.
    if (const TQvXmlNode* s = FilhoNFe(no, c.tagQtde)) {
        alvo.CST = Codigo(s, c.CST, cst);
        alvo.qBCProd = Moeda(s, c.qBCProd, tcDe4);
        alvo.vAliqProd = Moeda(s, c.vAliqProd, tcDe4);
        alvo.*valor = Moeda(s, c.v);
    }
    // The non-taxed form carries a CST and nothing else, so any amounts already in alvo stay.
    if (const TQvXmlNode* s = FilhoNFe(no, c.tagNT))
        alvo.CST = Codigo(s, c.CST, cst);
    // This form may be stated by rate or by quantity, so both sets of fields are read and the CST
    // does not decide between them.
    if (const TQvXmlNode* s = FilhoNFe(no, c.tagOutr)) {
        alvo.CST = Codigo(s, c.CST, cst);
        alvo.vBC = Moeda(s, c.vBC);
        alvo.*aliquota = Moeda(s, c.p);
        alvo.qBCProd = Moeda(s, c.qBCProd, tcDe4);
        alvo.vAliqProd = Moeda(s, c.vAliqProd, tcDe4);
        alvo.*valor = Moeda(s, c.v);
    }
}

// Unlike LerPISCOFINS, the fields lie directly in the group and there is no CST to convert. E is
// the enumeration of the indSoma flag, which PISST and COFINSST each define for themselves.
template <class T, class E>
void TNFeXmlReader::LerPISCOFINSST(T& alvo, const TQvXmlNode* no, const TGrupoPISCOFINSST& c, Currency T::*base,
                                   Currency T::*aliquota, Currency T::*valor, E T::*indSoma,
                                   E (*conversao)(bool&, std::string_view))
{
    if (!no)
        return;
    alvo.*base = Moeda(no, c.vBC);
    alvo.*aliquota = Moeda(no, c.p);
    alvo.qBCProd = Moeda(no, c.qBCProd, tcDe4);
    alvo.vAliqProd = Moeda(no, c.vAliqProd, tcDe4);
    alvo.*valor = Moeda(no, c.v);
    alvo.*indSoma = Codigo(no, c.indSoma, conversao);
}

// Reads one named ICMS group into item.Imposto.ICMS and is called by LerImposto once per name in
// GruposICMS. An absent group returns without touching the model, which is why the values of an
// earlier group survive until a later one is found.
void TNFeXmlReader::LerICMS(TDetCollectionItem& item, const TQvXmlNode* icms, const char* grupo)
{
    const TQvXmlNode* g = FilhoNFe(icms, grupo);
    if (!g)
        return;
    // A present group assigns every field, the ones it lacks included: the
    // groups of a document are never merged field by field.
    TICMS& i = item.Imposto.ICMS;
    i.orig = Codigo(g, L::ICMS::orig, legTextoParaOrigem);
    // CST and CSOSN are both read from whichever group is present, although a group normally
    // carries one of them. The CST stored here is still the plain one; LerImposto changes it
    // afterwards for ICMSPart and ICMSST.
    i.CST = Codigo(g, L::ICMS::CST, legTextoParaCSTIcms);
    i.CSOSN = Codigo(g, L::ICMSSN::CSOSN, legTextoParaCSOSNIcms);
    i.modBC = Codigo(g, L::ICMS::modBC, TextoParaDeterminacaoBaseIcms);
    i.pRedBC = Moeda(g, L::ICMS::pRedBC);
    i.vBC = Moeda(g, L::ICMS::vBC);
    i.pICMS = Moeda(g, L::ICMS::pICMS);
    // Names such as L::ICMS51, L::ICMSST or L::ICMSMono only say where the layout field is
    // declared. The lookup is made in g whatever the group, so a vICMSOp found in another group
    // would be read too.
    i.vICMSOp = Moeda(g, L::ICMS51::vICMSOp);
    // The deferral percentage asks for four decimals explicitly, as do pFCPDif, pST and the adRem
    // amounts below. Other rates use Moeda's default.
    i.pDif = Moeda(g, L::ICMS51::pDif, tcDe4);
    i.vICMSDif = Moeda(g, L::ICMS51::vICMSDif);
    i.vICMS = Moeda(g, L::ICMS::vICMS);
    i.vBCFCP = Moeda(g, L::ICMS::vBCFCP);
    i.pFCP = Moeda(g, L::ICMS::pFCP);
    i.vFCP = Moeda(g, L::ICMS::vFCP);
    i.modBCST = Codigo(g, L::ICMS::modBCST, TextoParaDeterminacaoBaseIcmsST);
    i.pMVAST = Moeda(g, L::ICMS::pMVAST);
    i.pRedBCST = Moeda(g, L::ICMS::pRedBCST);
    i.vBCST = Moeda(g, L::ICMS::vBCST);
    i.pICMSST = Moeda(g, L::ICMS::pICMSST);
    i.vICMSST = Moeda(g, L::ICMS::vICMSST);
    i.vBCFCPST = Moeda(g, L::ICMS::vBCFCPST);
    i.pFCPST = Moeda(g, L::ICMS::pFCPST);
    i.vFCPST = Moeda(g, L::ICMS::vFCPST);
    i.UFST = Texto(g, L::ICMS::UFST);
    i.pBCOp = Moeda(g, L::ICMS::pBCOp);
    i.vBCSTRet = Moeda(g, L::ICMS::vBCSTRet);
    i.vICMSSTRet = Moeda(g, L::ICMS::vICMSSTRet);
    i.vICMSDeson = Moeda(g, L::ICMS::vICMSDeson);
    i.vBCFCPSTRet = Moeda(g, L::ICMS::vBCFCPSTRet);
    i.pFCPSTRet = Moeda(g, L::ICMS::pFCPSTRet);
    i.vFCPSTRet = Moeda(g, L::ICMS::vFCPSTRet);
    i.pST = Moeda(g, L::ICMS::pST, tcDe4);
    i.motDesICMS = Codigo(g, L::ICMS::motDesICMS, TextoParaMotivoDesoneracaoICMS);
    i.pCredSN = Moeda(g, L::ICMSSN::pCredSN);
    i.vCredICMSSN = Moeda(g, L::ICMSSN::vCredICMSSN);
    i.vBCSTDest = Moeda(g, L::ICMSST::vBCSTDest);
    i.vICMSSTDest = Moeda(g, L::ICMSST::vICMSSTDest);
    i.pRedBCEfet = Moeda(g, L::ICMS::pRedBCEfet);
    i.vBCEfet = Moeda(g, L::ICMS::vBCEfet);
    i.pICMSEfet = Moeda(g, L::ICMS::pICMSEfet);
    i.vICMSEfet = Moeda(g, L::ICMS::vICMSEfet);
    i.vICMSSubstituto = Moeda(g, L::ICMS::vICMSSubstituto);
    i.vICMSSTDeson = Moeda(g, L::ICMS::vICMSSTDeson);
    i.motDesICMSST = Codigo(g, L::ICMS::motDesICMSST, TextoParaMotivoDesoneracaoICMS);
    i.pFCPDif = Moeda(g, L::ICMS51::pFCPDif, tcDe4);
    i.vFCPDif = Moeda(g, L::ICMS51::vFCPDif);
    i.vFCPEfet = Moeda(g, L::ICMS51::vFCPEfet);
    i.adRemICMS = Moeda(g, L::ICMSMono::adRemICMS, tcDe4);
    i.vICMSMono = Moeda(g, L::ICMSMono::vICMSMono);
    i.adRemICMSReten = Moeda(g, L::ICMSMono::adRemICMSReten, tcDe4);
    i.vICMSMonoReten = Moeda(g, L::ICMSMono::vICMSMonoReten);
    i.vICMSMonoDif = Moeda(g, L::ICMSMono::vICMSMonoDif);
    i.adRemICMSRet = Moeda(g, L::ICMSMono::adRemICMSRet, tcDe4);
    i.vICMSMonoRet = Moeda(g, L::ICMSMono::vICMSMonoRet);
    i.qBCMono = Moeda(g, L::ICMSMono::qBCMono);
    i.qBCMonoReten = Moeda(g, L::ICMSMono::qBCMonoReten);
    i.pRedAdRem = Moeda(g, L::ICMSMono::pRedAdRem);
    // This is the one field a present group may leave as it was. When the reduction is zero its
    // reason is not looked up, so motRedAdRem keeps its previous value and no missing code is
    // converted.
    if (!i.pRedAdRem.isZero())
        i.motRedAdRem = Codigo(g, L::ICMSMono::motRedAdRem, TextoParaMotRedAdRem);
    i.qBCMonoRet = Moeda(g, L::ICMSMono::qBCMonoRet);
    i.vICMSMonoOp = Moeda(g, L::ICMSMono::vICMSMonoOp);
    // The flag is compared as text: 1 gives tieSim, 0 gives tieNao, and anything else, an absent
    // element included, gives tieNenhum.
    const std::string deduz = Texto(g, L::ICMS::indDeduzDeson);
    i.indDeduzDeson = deduz == "1" ? tieSim : deduz == "0" ? tieNao : tieNenhum;
    // An absent flag passes silently. A text such as 2 also ends as tieNenhum, but is reported
    // with the tag, the text found and the name of the member used instead.
    if (!deduz.empty() && i.indDeduzDeson == tieNenhum)
        Aviso(L::ICMS::indDeduzDeson.tag, deduz, NomeMembro(tieNenhum));
    i.cBenefRBC = Texto(g, L::ICMS51::cBenefRBC);
}

// Reads at most one taxpayer note and one tax office note per item, unlike infAdic, where both are
// lists.
void TNFeXmlReader::LerObsItem(TDetCollectionItem& item, const TQvXmlNode* no)
{
    if (!no)
        return;
    // One lambda serves both groups, as they differ just in tag and target. It returns early when
    // the group is absent, so obs is not blanked.
    const auto le = [this, no](const L::TGrupoObs& grupo, TobsItem& obs) {
        const TQvXmlNode* g = FilhoNFe(no, grupo.tag);
        if (!g)
            return;
        // xCampo is an attribute and is taken exactly as written, while xTexto is a child element
        // read through Texto. Without the attribute obs.xCampo keeps its value.
        if (const TQvXmlAttribute* campo = g->Attributes().ItemPorNome("xCampo"))
            obs.xCampo = campo->Content();
        obs.xTexto = Texto(g, grupo.xTexto);
    };
    le(L::obsItem::obsCont, item.obsCont);
    le(L::obsItem::obsFisco, item.obsFisco);
}

// Copies the totals stated in the document into NFe->Total. Nothing is summed from the items or
// checked against them, so a wrong total in the note reaches the model as it is.
void TNFeXmlReader::LerTotal(const TQvXmlNode* no)
{
    if (!no)
        return;
    TTotal& t = NFe->Total;
    if (const TQvXmlNode* g = FilhoNFe(no, "ICMSTot")) {
        TICMSTot& i = t.ICMSTot;
        i.vBC = Moeda(g, L::ICMSTot::vBC);
        i.vICMS = Moeda(g, L::ICMSTot::vICMS);
        i.vICMSDeson = Moeda(g, L::ICMSTot::vICMSDeson);
        i.vFCPUFDest = Moeda(g, L::ICMSTot::vFCPUFDest);
        i.vICMSUFDest = Moeda(g, L::ICMSTot::vICMSUFDest);
        i.vICMSUFRemet = Moeda(g, L::ICMSTot::vICMSUFRemet);
        i.vFCP = Moeda(g, L::ICMSTot::vFCP);
        i.vBCST = Moeda(g, L::ICMSTot::vBCST);
        i.vST = Moeda(g, L::ICMSTot::vST);
        i.vFCPST = Moeda(g, L::ICMSTot::vFCPST);
        i.vFCPSTRet = Moeda(g, L::ICMSTot::vFCPSTRet);
        i.qBCMono = Moeda(g, L::ICMSTot::qBCMono);
        i.vICMSMono = Moeda(g, L::ICMSTot::vICMSMono);
        i.qBCMonoReten = Moeda(g, L::ICMSTot::qBCMonoReten);
        i.vICMSMonoReten = Moeda(g, L::ICMSTot::vICMSMonoReten);
        i.qBCMonoRet = Moeda(g, L::ICMSTot::qBCMonoRet);
        i.vICMSMonoRet = Moeda(g, L::ICMSTot::vICMSMonoRet);
        i.vProd = Moeda(g, L::ICMSTot::vProd);
        i.vFrete = Moeda(g, L::ICMSTot::vFrete);
        i.vSeg = Moeda(g, L::ICMSTot::vSeg);
        i.vDesc = Moeda(g, L::ICMSTot::vDesc);
        i.vII = Moeda(g, L::ICMSTot::vII);
        i.vIPI = Moeda(g, L::ICMSTot::vIPI);
        i.vIPIDevol = Moeda(g, L::ICMSTot::vIPIDevol);
        i.vPIS = Moeda(g, L::ICMSTot::vPIS);
        i.vCOFINS = Moeda(g, L::ICMSTot::vCOFINS);
        i.vOutro = Moeda(g, L::ICMSTot::vOutro);
        i.vNF = Moeda(g, L::ICMSTot::vNF);
        i.vTotTrib = Moeda(g, L::ICMSTot::vTotTrib);
    }
    if (const TQvXmlNode* g = FilhoNFe(no, "ISSQNtot")) {
        TISSQNtot& i = t.ISSQNtot;
        i.vServ = Moeda(g, L::ISSQNtot::vServ);
        i.vBC = Moeda(g, L::ISSQNtot::vBC);
        i.vISS = Moeda(g, L::ISSQNtot::vISS);
        i.vPIS = Moeda(g, L::ISSQNtot::vPIS);
        i.vCOFINS = Moeda(g, L::ISSQNtot::vCOFINS);
        // These fields are looked up from 3.00 on. In an older note they keep the values they had,
        // cRegTrib included.
        if (Desde300()) {
            i.dCompet = Data(g, L::ISSQNtot::dCompet);
            i.vDeducao = Moeda(g, L::ISSQNtot::vDeducao);
            i.vOutro = Moeda(g, L::ISSQNtot::vOutro);
            i.vDescIncond = Moeda(g, L::ISSQNtot::vDescIncond);
            i.vDescCond = Moeda(g, L::ISSQNtot::vDescCond);
            i.vISSRet = Moeda(g, L::ISSQNtot::vISSRet);
            // No cRegTrib is the code 0: no special regime.
            const std::string escrito = Texto(g, L::ISSQNtot::cRegTrib);
            const std::string codigo = escrito.empty() ? std::string("0") : escrito;
            bool ok = true;
            // The conversion is called directly instead of through Codigo, so that a missing
            // element can be turned into the text 0 first. The routine clears ok for a text it
            // does not know, and the warning then names the member it returned in its place.
            i.cRegTrib = legTextoParaRegTribISSQN(ok, codigo);
            if (!ok)
                Aviso(L::ISSQNtot::cRegTrib.tag, codigo, NomeMembro(i.cRegTrib));
        }
    }
    if (const TQvXmlNode* g = FilhoNFe(no, "retTrib")) {
        TretTrib& r = t.retTrib;
        r.vRetPIS = Moeda(g, L::retTrib::vRetPIS);
        r.vRetCOFINS = Moeda(g, L::retTrib::vRetCOFINS);
        r.vRetCSLL = Moeda(g, L::retTrib::vRetCSLL);
        r.vBCIRRF = Moeda(g, L::retTrib::vBCIRRF);
        r.vIRRF = Moeda(g, L::retTrib::vIRRF);
        r.vBCRetPrev = Moeda(g, L::retTrib::vBCRetPrev);
        r.vRetPrev = Moeda(g, L::retTrib::vRetPrev);
    }
    LerISTot(t.ISTot, FilhoNFe(no, "ISTot"));
    LerIBSCBSTot(t.IBSCBSTot, FilhoNFe(no, "IBSCBSTot"));
    // vNFTot lies directly under total and is read as a double, whereas vNF inside ICMSTot goes
    // through Moeda.
    t.vNFTot = Real(no, L::total::vNFTot);
}

// Fills NFe->Transp. The single groups transporta, retTransp and veicTransp are written in place
// if present, and the lists Reboque and Vol are emptied and rebuilt.
void TNFeXmlReader::LerTransp(const TQvXmlNode* no)
{
    if (!no)
        return;
    TTransp& t = NFe->Transp;
    t.modFrete = Codigo(no, L::transp::modFrete, TextoParaModalidadeFrete);
    t.vagao = Texto(no, L::transp::vagao);
    t.balsa = Texto(no, L::transp::balsa);
    if (const TQvXmlNode* g = FilhoNFe(no, "transporta")) {
        t.Transporta.CNPJCPF = ObterCNPJCPF(g);
        t.Transporta.xNome = Texto(g, L::transporta::xNome);
        t.Transporta.IE = Texto(g, L::transporta::IE);
        t.Transporta.xEnder = Texto(g, L::transporta::xEnder);
        t.Transporta.xMun = Texto(g, L::transporta::xMun);
        t.Transporta.UF = Texto(g, L::transporta::UF);
    }
    if (const TQvXmlNode* g = FilhoNFe(no, "retTransp")) {
        t.retTransp.vServ = Moeda(g, L::retTransp::vServ);
        t.retTransp.vBCRet = Moeda(g, L::retTransp::vBCRet);
        t.retTransp.pICMSRet = Moeda(g, L::retTransp::pICMSRet);
        t.retTransp.vICMSRet = Moeda(g, L::retTransp::vICMSRet);
        t.retTransp.CFOP = ObterConteudo(FilhoNFe(g, "CFOP"), tcEsp).AsString();
        t.retTransp.cMunFG = Inteiro(g, L::retTransp::cMunFG);
    }
    if (const TQvXmlNode* g = FilhoNFe(no, "veicTransp")) {
        t.veicTransp.placa = Texto(g, L::veicTransp::placa);
        t.veicTransp.UF = Texto(g, L::veicTransp::UF);
        t.veicTransp.RNTC = Texto(g, L::veicTransp::RNTC);
    }
    // The Clear stands outside the loop, so a transp without trailers ends with an empty list and
    // not with entries from an earlier read.
    t.Reboque.Clear();
    for (const TQvXmlNode* g : FilhosNFe(no, "reboque")) {
        TReboqueCollectionItem& r = t.Reboque.New();
        r.placa = Texto(g, L::reboque::placa);
        r.UF = Texto(g, L::reboque::UF);
        r.RNTC = Texto(g, L::reboque::RNTC);
    }
    // LerVol appends to NFe->Transp.Vol itself and does not empty it, so the list has to be
    // cleared here, once, before the first volume.
    t.Vol.Clear();
    for (const TQvXmlNode* g : FilhosNFe(no, "vol"))
        LerVol(g);
}

// Appends one volume to the note, not to an object passed in, and reads its seals into that entry.
// Weights have three decimals.
void TNFeXmlReader::LerVol(const TQvXmlNode* no)
{
    if (!no)
        return;
    TVolCollectionItem& v = NFe->Transp.Vol.New();
    v.qVol = Inteiro(no, L::vol::qVol);
    v.esp = Texto(no, L::vol::esp);
    v.marca = Texto(no, L::vol::marca);
    v.nVol = Texto(no, L::vol::nVol);
    v.pesoL = Moeda(no, L::vol::pesoL, tcDe3);
    v.pesoB = Moeda(no, L::vol::pesoB, tcDe3);
    v.Lacres.Clear();
    // There is one lacres element per seal, each with its own nLacre child, so two of them give
    // two entries in v.Lacres.
    for (const TQvXmlNode* l : FilhosNFe(no, "lacres"))
        v.Lacres.New().nLacre = Texto(l, L::vol::nLacre);
}

// Takes infNFe itself, because cobr and pag are siblings below it. Billing is read for any
// version; payments depend on the version and end in one common loop.
void TNFeXmlReader::LerCobrPag(const TQvXmlNode* infNFe)
{
    if (!infNFe)
        return;
    if (const TQvXmlNode* cobr = infNFe->Childrens().FindAnyNs("cobr")) {
        if (const TQvXmlNode* fat = cobr->Childrens().FindAnyNs("fat")) {
            TFat& f = NFe->Cobr.Fat;
            f.nFat = Texto(fat, L::fat::nFat);
            f.vOrig = Moeda(fat, L::fat::vOrig);
            f.vDesc = Moeda(fat, L::fat::vDesc);
            f.vLiq = Moeda(fat, L::fat::vLiq);
        }
        // The instalments are cleared when cobr is present, even if it has no dup. Without cobr,
        // both the invoice and the instalments stay as they were.
        NFe->Cobr.Dup.Clear();
        for (const TQvXmlNode* g : FilhosNFe(cobr, "dup")) {
            TDupCollectionItem& d = NFe->Cobr.Dup.New();
            d.nDup = Texto(g, L::dup::nDup);
            d.dVenc = Data(g, L::dup::dVenc);
            d.vDup = Moeda(g, L::dup::vDup);
        }
    }

    // Payments: none before 3.00 (left as they were), one pag per payment up
    // to 4.00, detPag entries of a single pag from 4.00.
    if (!Desde300())
        return;
    TpagCollection& pag = NFe->pag;
    // From 3.00 on the list is emptied before the search, so a note without any pag ends with no
    // payments.
    pag.Clear();
    TQvXmlNodeArray pagamentos;
    // Both layouts are reduced to one array of nodes with the same fields. A 3.10 note with two
    // pag elements gives those two nodes; a 4.00 note with one pag holding two detPag gives the
    // two detPag. In the second case just the first pag found is used.
    if (!Desde400()) {
        pagamentos = infNFe->Childrens().FindAllAnyNs("pag");
    } else if (const TQvXmlNode* g = infNFe->Childrens().FindAnyNs("pag")) {
        // The change is read from pag, the parent of the detPag entries, although its layout field
        // is declared in L::detPag. It belongs to the collection and not to a single payment.
        pag.vTroco = Moeda(g, L::detPag::vTroco);
        pagamentos = g->Childrens().FindAllAnyNs("detPag");
    }
    for (const TQvXmlNode* g : pagamentos) {
        TpagCollectionItem& p = pag.New();
        p.indPag = CodigoExato(g, L::detPag::indPag, TextoParaIndicadorPagamento);
        p.tPag = Codigo(g, L::detPag::tPag, TextoParaFormaPagamento);
        p.xPag = Texto(g, L::detPag::xPag);
        p.vPag = Moeda(g, L::detPag::vPag);
        p.dPag = Data(g, L::detPag::dPag);
        p.CNPJPag = Texto(g, L::detPag::CNPJPag);
        p.UFPag = Texto(g, L::detPag::UFPag);
        // Card data is optional. Its CNPJ goes to p.CNPJ, which is a different field from the
        // CNPJPag read from the payment itself.
        if (const TQvXmlNode* card = FilhoNFe(g, "card")) {
            p.tpIntegra = Codigo(card, L::card::tpIntegra, legTextoParaTpIntegra);
            p.CNPJ = Texto(card, L::card::CNPJ);
            p.tBand = Codigo(card, L::card::tBand, TextoParaBandeiraCartao);
            p.cAut = Texto(card, L::card::cAut);
            p.CNPJReceb = Texto(card, L::card::CNPJReceb);
            p.idTermPag = Texto(card, L::card::idTermPag);
        }
    }
}

void TNFeXmlReader::LerInfIntermed(const TQvXmlNode* no)
{
    if (!no)
        return;
    NFe->infIntermed.CNPJ = Texto(no, L::infIntermed::CNPJ);
    NFe->infIntermed.idCadIntTran = Texto(no, L::infIntermed::idCadIntTran);
}

namespace {

// obsCont and obsFisco of infAdic: the attribute as written, the text trimmed.
template <class Lista, class Leitor>
void LeObservacoes(Lista& lista, const TQvXmlNode* infAdic, const L::TGrupoObs& grupo, const Leitor& texto)
{
    // Emptying the list here lets both callers rebuild it from scratch. This is a free function
    // with no reader at hand, so Texto is lent to it through the parameter texto.
    lista.Clear();
    for (const TQvXmlNode* g : FilhosNFe(infAdic, grupo.tag)) {
        // The reference matters: with a plain auto the two assignments would go to a copy and the
        // entry in the list would stay blank.
        auto& obs = lista.New();
        if (const TQvXmlAttribute* campo = g->Attributes().ItemPorNome("xCampo"))
            obs.xCampo = campo->Content();
        obs.xTexto = texto(g, grupo.xTexto);
    }
}

} // namespace

// Fills NFe->InfAdic: the two free texts, both observation lists through LeObservacoes, and the
// referenced processes. The three lists are cleared when infAdic is present and left alone when it
// is not.
void TNFeXmlReader::LerInfAdic(const TQvXmlNode* no)
{
    if (!no)
        return;
    TInfAdic& a = NFe->InfAdic;
    a.infAdFisco = Texto(no, L::infAdic::infAdFisco);
    a.infCpl = Texto(no, L::infAdic::infCpl);
    // Wraps the member function Texto so that LeObservacoes can call it. It captures this and is
    // used within this call, so it does not outlive the reader.
    const auto texto = [this](const TQvXmlNode* g, const TCampoLayout& campo) { return Texto(g, campo); };
    LeObservacoes(a.obsCont, no, L::infAdic::obsCont, texto);
    LeObservacoes(a.obsFisco, no, L::infAdic::obsFisco, texto);
    a.procRef.Clear();
    for (const TQvXmlNode* g : FilhosNFe(no, "procRef")) {
        TprocRefCollectionItem& p = a.procRef.New();
        p.nProc = Texto(g, L::procRef::nProc);
        p.indProc = Codigo(g, L::procRef::indProc, TextoParaIndicadorProcesso);
        p.tpAto = Codigo(g, L::procRef::tpAto, TextoParaTpAto);
    }
}

// Reads both the UFEmbarq and the UFSaidaPais sets of fields without asking for the layout
// version. The model spells the first one UFembarq.
void TNFeXmlReader::LerExporta(const TQvXmlNode* no)
{
    if (!no)
        return;
    TExporta& e = NFe->exporta;
    e.UFembarq = Texto(no, L::exporta::UFEmbarq);
    e.xLocEmbarq = Texto(no, L::exporta::xLocEmbarq);
    e.UFSaidaPais = Texto(no, L::exporta::UFSaidaPais);
    e.xLocExporta = Texto(no, L::exporta::xLocExporta);
    e.xLocDespacho = Texto(no, L::exporta::xLocDespacho);
}

void TNFeXmlReader::LerCompra(const TQvXmlNode* no)
{
    if (!no)
        return;
    NFe->compra.xNEmp = Texto(no, L::compra::xNEmp);
    NFe->compra.xPed = Texto(no, L::compra::xPed);
    NFe->compra.xCont = Texto(no, L::compra::xCont);
}

// Fills NFe->cana, with one entry per forDia and per deduc. The totals are taken as written and
// are not compared with the sum of the daily quantities or of the deductions.
void TNFeXmlReader::LerCana(const TQvXmlNode* no)
{
    if (!no)
        return;
    Tcana& c = NFe->cana;
    c.safra = Texto(no, L::cana::safra);
    c.ref = Texto(no, L::cana::ref);
    c.qTotMes = Real(no, L::cana::qTotMes, tcDe10);
    c.qTotAnt = Real(no, L::cana::qTotAnt, tcDe10);
    c.qTotGer = Real(no, L::cana::qTotGer, tcDe10);
    c.vFor = Moeda(no, L::cana::vFor);
    c.vTotDed = Moeda(no, L::cana::vTotDed);
    c.vLiqFor = Moeda(no, L::cana::vLiqFor);
    c.fordia.Clear();
    // The element is forDia and the model's list fordia. The day is an attribute of the element,
    // trimmed before conversion, and the quantity is a child.
    for (const TQvXmlNode* g : FilhosNFe(no, "forDia")) {
        TForDiaCollectionItem& d = c.fordia.New();
        // The layout requires the day; a group without it keeps day 0.
        if (const TQvXmlAttribute* dia = g->Attributes().ItemPorNome("dia"))
            d.dia = StrToInt(Trim(dia->Content()));
        d.qtde = Moeda(g, L::cana::qtde, tcDe10);
    }
    c.deduc.Clear();
    for (const TQvXmlNode* g : FilhosNFe(no, "deduc")) {
        TDeducCollectionItem& d = c.deduc.New();
        d.xDed = Texto(g, L::cana::xDed);
        d.vDed = Moeda(g, L::cana::vDed);
    }
}

// Fills the data of the technical contact in place. hashCSRT is stored as text and is not verified
// here.
void TNFeXmlReader::LerInfRespTec(const TQvXmlNode* no)
{
    if (!no)
        return;
    TinfRespTec& r = NFe->infRespTec;
    r.CNPJ = Texto(no, "CNPJ"); // written through the CNPJ routine, without a layout field
    r.xContato = Texto(no, L::infRespTec::xContato);
    r.email = Texto(no, L::infRespTec::email);
    r.fone = Texto(no, L::infRespTec::fone);
    // The identifier becomes a number, so a leading zero is not kept: 01 is stored as 1.
    r.idCSRT = Inteiro(no, L::infRespTec::idCSRT);
    r.hashCSRT = Texto(no, L::infRespTec::hashCSRT);
}

} // namespace qvfiscal
