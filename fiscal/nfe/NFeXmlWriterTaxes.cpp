// The item taxes other than ICMS and the reform groups (IPI, II, PIS,
// COFINS and their ST groups, ISSQN, the interstate share ICMSUFDest), the
// returned-tax group, the item observations and the presumed-credit groups
// of the product.
#include "fiscal/nfe/NFeXmlWriter.h"

#include "fiscal/base/DFeValidators.h"
#include "fiscal/base/TextUtils.h"

namespace qvfiscal {

namespace L = layoutnfe;

namespace {

// These four CSTs lead GerarIPI to the IPITrib group with its amounts. Every other CST gives
// IPINT, which holds the CST alone, so a CST added here changes both the group and the amounts
// written.
bool IPITributado(TCstIpi cst) { return cst == ipi00 || cst == ipi49 || cst == ipi50 || cst == ipi99; }

} // namespace

// Builds the IPI group of item i, or returns null when the item has none to show. The item is
// taken by non-const reference because a missing cEnq is filled in on the note itself.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarIPI(std::size_t i)
{
    namespace F = L::IPI;
    TIPI& ipi = nfe_.Det[i].Imposto.IPI;
    const bool tributado = IPITributado(ipi.CST);
    if (nfe_.Ide.modelo != 55)
        return nullptr;
    // With the option off, an untaxed CST gives no group at all, so the IPINT branch below is
    // reached only with GerarTagIPIparaNaoTributado on.
    if (!Opcoes().GerarTagIPIparaNaoTributado && !tributado)
        return nullptr;
    // CST 00 with no cEnq and no amounts counts as IPI that was not filled in. The test is tied to
    // that CST: ipi50 with every amount zero still gets its group.
    if (ipi.cEnq.empty() && ipi.CST == ipi00 && ipi.vBC.isZero() && ipi.qUnid.isZero() && ipi.vUnid.isZero()
        && ipi.pIPI.isZero() && ipi.vIPI.isZero())
        return nullptr;

    auto e = Elemento("IPI");
    if (!Desde(4.00))
        e->AppendChild(Campo(F::clEnq, ipi.clEnq));
    e->AppendChild(Campo(F::CNPJProd, ipi.CNPJProd));
    e->AppendChild(Campo(F::cSelo, ipi.cSelo));
    e->AppendChild(Campo(F::qSelo, ipi.qSelo));
    // The default goes into the note and not just into the XML, so code that reads the item
    // afterwards sees the same cEnq that was written.
    if (ipi.cEnq.empty())
        ipi.cEnq = F::cEnqPadrao;
    e->AppendChild(Campo(F::cEnq, ipi.cEnq));

    if (!tributado) {
        e->AddChild("IPINT")->AppendChild(Campo(F::CST, CstIpiParaTexto(ipi.CST)));
        return e;
    }
    // Each pair is tested by its sum, so one filled value is enough: vBC 100.00 with pIPI 0 still
    // selects the rate form.
    const bool porAliquota = Positivo(ipi.vBC + ipi.pIPI);
    const bool porQuantidade = Positivo(ipi.qUnid + ipi.vUnid);
    // Filling both pairs raises an alert, but the group is still built, with the quantity pair.
    // With vBC 100, pIPI 5, qUnid 10 and vUnid 2, only qUnid and vUnid are written ahead of vIPI.
    if (porAliquota && porQuantidade)
        RegistraAlerta(F::idConflito, F::tagConflito, F::descConflito, F::msgConflito);
    TElementoEscrito trib = e->AddChild("IPITrib");
    trib->AppendChild(Campo(F::CST, CstIpiParaTexto(ipi.CST)));
    if (porQuantidade) {
        trib->AppendChild(Campo(F::qUnid, ipi.qUnid));
        trib->AppendChild(Campo(F::vUnid, ipi.vUnid));
    } else {
        // This branch also takes a taxed CST with neither pair filled, so the rate form is the
        // fallback.
        trib->AppendChild(Campo(F::vBC, ipi.vBC));
        trib->AppendChild(Campo(F::pIPI, ipi.pIPI));
    }
    trib->AppendChild(Campo(F::vIPI, ipi.vIPI));
    return e;
}

// Builds the import tax group when one of its four values is positive or the CFOP starts with 3.
// An item with CFOP 3102 therefore gets the group even if its values are all zero.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarII(std::size_t i)
{
    namespace F = L::II;
    const TDetCollectionItem& det = nfe_.Det[i];
    const TII& ii = det.Imposto.II;
    // The empty test must come first, since front() on an empty string is undefined.
    const bool importacao = !det.Prod.CFOP.empty() && det.Prod.CFOP.front() == '3';
    if (!(Positivo(ii.vBc) || Positivo(ii.vDespAdu) || Positivo(ii.vII) || Positivo(ii.vIOF) || importacao))
        return nullptr;
    auto e = Elemento("II");
    e->AppendChild(Campo(F::vBC, ii.vBc));
    e->AppendChild(Campo(F::vDespAdu, ii.vDespAdu));
    e->AppendChild(Campo(F::vII, ii.vII));
    e->AppendChild(Campo(F::vIOF, ii.vIOF));
    return e;
}

// PIS and COFINS: the group under the tax is chosen by the CST's code.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarPISouCOFINS(const L::TGrupoPISCOFINS& l, int cst, Currency vBC, Currency p,
                                                   Currency v, Currency qBCProd, Currency vAliqProd,
                                                   const std::string& codigoCST)
{
    // Model 55 gets the tax element whatever the values. Other models drop it when all five values
    // are zero, unless the CST is 04 to 09, 49 or 99: with zeros, CST 01 returns null while CST 06
    // is written.
    const bool zerado = vBC.isZero() && p.isZero() && v.isZero() && qBCProd.isZero() && vAliqProd.isZero();
    const bool semValorPorCST = (cst >= 4 && cst <= 9) || cst == 49 || cst == 99;
    if (nfe_.Ide.modelo != 55 && zerado && !semValorPorCST)
        return nullptr;

    auto e = Elemento(l.tag);
    // Both lambdas append to a group that already holds its CST, which keeps the CST as the first
    // child. They share the value l.v and differ only in the pair before it.
    auto porAliquota = [&](TElementoEscrito& g) {
        g.AppendChild(Campo(l.vBC, vBC));
        g.AppendChild(Campo(l.p, p));
        g.AppendChild(Campo(l.v, v));
    };
    auto porQuantidade = [&](TElementoEscrito& g) {
        g.AppendChild(Campo(l.qBCProd, qBCProd));
        g.AppendChild(Campo(l.vAliqProd, vAliqProd));
        g.AppendChild(Campo(l.v, v));
    };
    // The number picks the group and codigoCST, the text form, is what gets written. CST 01 and 02
    // use the rate group, 03 the quantity group, 04 to 09 a group with the CST alone, and 49
    // upward the group that accepts either form.
    if (cst == 1 || cst == 2) {
        TElementoEscrito g = e->AddChild(l.tagAliq);
        g->AppendChild(Campo(l.CST, codigoCST));
        porAliquota(*g);
    } else if (cst == 3) {
        TElementoEscrito g = e->AddChild(l.tagQtde);
        g->AppendChild(Campo(l.CST, codigoCST));
        porQuantidade(*g);
    } else if (cst >= 4 && cst <= 9) {
        e->AddChild(l.tagNT)->AppendChild(Campo(l.CST, codigoCST));
    } else if (cst >= 49) {
        // Only this group lets the values choose the form. If both pairs are filled the alert is
        // raised and the quantity form wins; if neither is, the rate form is written.
        const bool temAliquota = Positivo(vBC + p);
        const bool temQuantidade = Positivo(qBCProd + vAliqProd);
        if (temAliquota && temQuantidade)
            RegistraAlerta(l.idConflito, l.tagOutr, l.descConflito, l.msgConflito);
        TElementoEscrito g = e->AddChild(l.tagOutr);
        g->AppendChild(Campo(l.CST, codigoCST));
        if (temQuantidade)
            porQuantidade(*g);
        else
            porAliquota(*g);
    }
    return e;
}

namespace {
// Turns a code such as "04" into 4, so that GerarPISouCOFINS can compare ranges of CSTs instead of
// listing each enumerator.
int NumeroDoCST(const std::string& codigo)
{
    int n = 0;
    TryStrToInt(codigo, n);
    return n;
}
} // namespace

// Passes the PIS values and layout to the routine shared with COFINS. The Currency arguments are
// positional and of one type, so the compiler would not notice two of them swapped.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarPIS(std::size_t i)
{
    const TPIS& pis = nfe_.Det[i].Imposto.PIS;
    const std::string cst = CSTPisParaTexto(pis.CST);
    return GerarPISouCOFINS(L::PIS, NumeroDoCST(cst), pis.vBC, pis.pPIS, pis.vPIS, pis.qBCProd, pis.vAliqProd, cst);
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarCOFINS(std::size_t i)
{
    const TCOFINS& cof = nfe_.Det[i].Imposto.COFINS;
    const std::string cst = CSTCofinsParaTexto(cof.CST);
    return GerarPISouCOFINS(L::COFINS, NumeroDoCST(cst), cof.vBC, cof.pCOFINS, cof.vCOFINS, cof.qBCProd, cof.vAliqProd,
                            cst);
}

// Shared body of GerarPISST and GerarCOFINSST. There is no CST here, so the form is chosen by
// which pair of values is filled. The argument order differs from GerarPISouCOFINS: the value v
// comes after the quantity pair.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarSTdePISouCOFINS(const L::TGrupoPISCOFINSST& l, Currency vBC, Currency p,
                                                       Currency qBCProd, Currency vAliqProd, Currency v,
                                                       const std::string& indSoma)
{
    if (!(Positivo(vBC) || Positivo(p) || Positivo(qBCProd) || Positivo(vAliqProd) || Positivo(v)))
        return nullptr;
    const bool temAliquota = Positivo(vBC + p);
    const bool temQuantidade = Positivo(qBCProd + vAliqProd);
    if (temAliquota && temQuantidade)
        RegistraAlerta(l.idConflito, l.tag, l.descConflito, l.msgConflito);
    // The quantity form takes precedence; a group with only the value is not written.
    if (!temAliquota && !temQuantidade)
        return nullptr;
    auto e = Elemento(l.tag);
    if (temQuantidade) {
        e->AppendChild(Campo(l.qBCProd, qBCProd));
        e->AppendChild(Campo(l.vAliqProd, vAliqProd));
    } else {
        e->AppendChild(Campo(l.vBC, vBC));
        e->AppendChild(Campo(l.p, p));
    }
    e->AppendChild(Campo(l.v, v));
    // An empty indSoma means the indicator was not given; both callers pass it that way for their
    // "Nenhum" enumerator. Layouts before 4.00 leave the field out even when it is given.
    if (Desde(4.00) && !indSoma.empty())
        e->AppendChild(Campo(l.indSoma, indSoma));
    return e;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarPISST(std::size_t i)
{
    const TPISST& st = nfe_.Det[i].Imposto.PISST;
    // ispNenhum is turned into an empty string here and never reaches the text conversion, and
    // GerarSTdePISouCOFINS then leaves the field out.
    const std::string ind = st.indSomaPISST == ispNenhum ? std::string() : IndSomaPISSTParaTexto(st.indSomaPISST);
    return GerarSTdePISouCOFINS(L::PISST, st.vBc, st.pPis, st.qBCProd, st.vAliqProd, st.vPIS, ind);
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarCOFINSST(std::size_t i)
{
    const TCOFINSST& st = nfe_.Det[i].Imposto.COFINSST;
    const std::string ind =
        st.indSomaCOFINSST == iscNenhum ? std::string() : IndSomaCOFINSSTParaTexto(st.indSomaCOFINSST);
    return GerarSTdePISouCOFINS(L::COFINSST, st.vBC, st.pCOFINS, st.qBCProd, st.vAliqProd, st.vCOFINS, ind);
}

// Builds the service tax group if any of vBC, vAliq, vISSQN, cMunFG or cListServ is filled.
// Deductions, discounts or withheld tax alone do not bring it into the document.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarISSQN(std::size_t i)
{
    namespace F = L::ISSQN;
    const TISSQN& iss = nfe_.Det[i].Imposto.ISSQN;
    if (!(Positivo(iss.vBC) || Positivo(iss.vAliq) || Positivo(iss.vISSQN) || iss.cMunFG >= 1
          || !iss.cListServ.empty()))
        return nullptr;
    auto e = Elemento("ISSQN");
    e->AppendChild(Campo(F::vBC, iss.vBC));
    e->AppendChild(Campo(F::vAliq, iss.vAliq));
    e->AppendChild(Campo(F::vISSQN, iss.vISSQN));
    e->AppendChild(Campo(F::cMunFG, iss.cMunFG));
    // The code is checked even when another field opened the group, so a cMunFG left at 0 goes
    // through this test too.
    if (!CodigoMunicipioValido(iss.cMunFG))
        Alerta(F::cMunFG, MsgConteudoInvalido);

    // From 3.10 the item is written as "14.01" and checked as 1401.
    std::string codigo = iss.cListServ;
    if (Desde(3.10)) {
        const std::string& s = iss.cListServ;
        // Drops the separator at position 2: "14.01" gives "14" and "01", hence "1401". The size
        // test is needed because substr(3, 2) throws on a string shorter than three characters.
        codigo = s.substr(0, 2) + (s.size() > 3 ? s.substr(3, 2) : std::string());
        e->AppendChild(Campo(F::cListServ, iss.cListServ));
    } else {
        e->AppendChild(Campo(F::cListServAntigo, iss.cListServ));
    }
    if (Opcoes().ValidarListaServicos && !iss.cListServ.empty()) {
        int item = 0;
        // Text that is not a number is checked as item 0. The check works on the separator-free
        // copy, while the field above keeps the text as the note has it.
        if (!TryStrToInt(codigo, item))
            item = 0;
        if (!ItemListaServicoValido(item))
            Alerta(F::cListServ, MsgConteudoInvalido);
    }
    // cSitTrib belongs only to layouts from 2.00 up to, but not including, 3.00.
    if (Desde(2.00) && !Desde(3.00))
        e->AppendChild(Campo(F::cSitTrib, ISSQNcSitTribParaTexto(iss.cSitTrib)));
    if (!Desde(3.10))
        return e;

    e->AppendChild(Campo(F::vDeducao, iss.vDeducao));
    e->AppendChild(Campo(F::vOutro, iss.vOutro));
    e->AppendChild(Campo(F::vDescIncond, iss.vDescIncond));
    e->AppendChild(Campo(F::vDescCond, iss.vDescCond));
    e->AppendChild(Campo(F::vISSRet, iss.vISSRet));
    e->AppendChild(Campo(F::indISS, IndISSParaTexto(iss.indISS)));
    e->AppendChild(Campo(F::cServico, iss.cServico));
    e->AppendChild(Campo(F::cMun, iss.cMun));
    e->AppendChild(Campo(F::cPais, iss.cPais));
    e->AppendChild(Campo(F::nProcesso, iss.nProcesso));
    e->AppendChild(Campo(F::indIncentivo, IndIncentivoParaTexto(iss.indIncentivo)));
    return e;
}

// Has no test of its own and returns an element for whatever item it is given, so the choice of
// which items carry the group rests with the caller.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarICMSUFDest(std::size_t i)
{
    namespace F = L::ICMSUFDest;
    const TICMSUFDest& uf = nfe_.Det[i].Imposto.ICMSUFDest;
    auto e = Elemento("ICMSUFDest");
    e->AppendChild(Campo(F::vBCUFDest, uf.vBCUFDest));
    if (Desde(4.00))
        e->AppendChild(Campo(F::vBCFCPUFDest, uf.vBCFCPUFDest));
    e->AppendChild(Campo(F::pFCPUFDest, uf.pFCPUFDest));
    e->AppendChild(Campo(F::pICMSUFDest, uf.pICMSUFDest));
    e->AppendChild(Campo(F::pICMSInter, uf.pICMSInter));
    e->AppendChild(Campo(F::pICMSInterPart, uf.pICMSInterPart));
    e->AppendChild(Campo(F::vFCPUFDest, uf.vFCPUFDest));
    e->AppendChild(Campo(F::vICMSUFDest, uf.vICMSUFDest));
    e->AppendChild(Campo(F::vICMSUFRemet, uf.vICMSUFRemet));
    return e;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarImpostoDevol(std::size_t i)
{
    namespace F = L::impostoDevol;
    const TDetCollectionItem& det = nfe_.Det[i];
    auto e = Elemento("impostoDevol");
    e->AppendChild(Campo(F::pDevol, det.pDevol));
    // AddChild returns the new IPI element, so vIPIDevol lands inside it while pDevol stays
    // directly under impostoDevol.
    e->AddChild("IPI")->AppendChild(Campo(F::vIPIDevol, det.vIPIDevol));
    return e;
}

// Common to the item observations and to those of the additional information; the layout argument
// supplies the tag and the ids used in alerts.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarObs(const L::TGrupoObs& l, const std::string& xCampo, const std::string& xTexto)
{
    auto e = Elemento(l.tag);
    e->SetAttribute("xCampo", xCampo);
    // xCampo is an attribute and does not pass through Campo, so its length and presence are
    // checked by hand. The trimmed text is measured, while the attribute keeps the original.
    // Utf8Length is used because size() counts bytes, and an accented letter takes two.
    const std::string campo = Trim(xCampo);
    if (Utf8Length(campo) > static_cast<std::size_t>(L::maxXCampo))
        RegistraAlerta(l.idXCampo, "xCampo", L::descXCampo, MsgTamanhoMaior);
    else if (campo.empty())
        RegistraAlerta(l.idXCampo, "xCampo", L::descXCampo, MsgNenhumValor);
    e->AppendChild(Campo(l.xTexto, xTexto));
    return e;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarObsContItem(std::size_t i)
{
    const TobsItem& o = nfe_.Det[i].obsCont;
    return GerarObs(L::obsItem::obsCont, o.xCampo, o.xTexto);
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarObsFiscoItem(std::size_t i)
{
    const TobsItem& o = nfe_.Det[i].obsFisco;
    return GerarObs(L::obsItem::obsFisco, o.xCampo, o.xTexto);
}

// An observation counts only if it has xTexto: one with just xCampo is left out. With both texts
// empty there is no obsItem element either.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarObsItem(std::size_t i)
{
    const TDetCollectionItem& det = nfe_.Det[i];
    if (det.obsCont.xTexto.empty() && det.obsFisco.xTexto.empty())
        return nullptr;
    auto e = Elemento("obsItem");
    if (!det.obsCont.xTexto.empty())
        e->AppendChild(GerarObsContItem(i));
    if (!det.obsFisco.xTexto.empty())
        e->AppendChild(GerarObsFiscoItem(i));
    return e;
}

// Fills lista with one gCred per presumed credit of the product. Whatever the list held before is
// discarded, and an item without credits leaves it empty.
void TNFeXmlWriter::GerarGCred(std::size_t i, TNos& lista)
{
    namespace F = L::gCred;
    lista.clear();
    for (const TCredPresumidoCollectionItem& c : nfe_.Det[i].Prod.CredPresumido) {
        auto e = Elemento("gCred");
        e->AppendChild(Campo(F::cCredPresumido, c.cCredPresumido));
        e->AppendChild(Campo(F::pCredPresumido, c.pCredPresumido));
        e->AppendChild(Campo(F::vCredPresumido, c.vCredPresumido));
        lista.push_back(std::move(e));
    }
    VerificaLimite(F::limite, lista.size());
}

} // namespace qvfiscal
