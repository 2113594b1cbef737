// The groups after the items: totals, transport, billing, payment,
// intermediary, additional information, export, purchase, sugar cane and the
// responsible technician.
#include "fiscal/nfe/NFeXmlWriter.h"

#include "fiscal/base/DFeValidators.h"
#include "fiscal/base/DFeXmlUtil.h"
#include "fiscal/base/TextUtils.h"

#include <initializer_list>

namespace qvfiscal {

namespace L = layoutnfe;

namespace {

// True as soon as one text has something besides blanks. The list holds pointers so that the
// strings are not copied, and each one is dereferenced, so none may be null.
bool AlgumPreenchido(std::initializer_list<const std::string*> textos)
{
    for (const std::string* t : textos)
        if (!Trim(*t).empty())
            return true;
    return false;
}

} // namespace

// The order of the calls is the order of the children in the XML. GerarISSQNtot and GerarRetTrib
// return null when they have nothing to write, and that result goes to AppendChild without a test
// here.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarTotal()
{
    auto e = Elemento("total");
    e->AppendChild(GerarICMSTot());
    e->AppendChild(GerarISSQNtot());
    e->AppendChild(GerarRetTrib());
    e->AppendChild(GerarISTot(nfe_.Total.ISTot));
    e->AppendChild(GerarIBSCBSTot(nfe_.Total.IBSCBSTot));
    e->AppendChild(Campo(L::total::vNFTot, nfe_.Total.vNFTot));
    return e;
}

// Writes the totals in layout order. Fields that came with 3.10 and 4.00 sit between older ones,
// which is why the version tests are repeated instead of gathered in one block. A 3.10 note gets
// vICMSDeson and the UFDest fields but none of the vFCP, vFCPST or Mono ones.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarICMSTot()
{
    namespace F = L::ICMSTot;
    const TICMSTot& t = nfe_.Total.ICMSTot;
    const bool v310 = Desde(3.10), v4 = Desde(4.00);
    auto e = Elemento("ICMSTot");
    e->AppendChild(Campo(F::vBC, t.vBC));
    e->AppendChild(Campo(F::vICMS, t.vICMS));
    if (v310) {
        e->AppendChild(Campo(F::vICMSDeson, t.vICMSDeson));
        e->AppendChild(Campo(F::vFCPUFDest, t.vFCPUFDest));
        e->AppendChild(Campo(F::vICMSUFDest, t.vICMSUFDest));
        e->AppendChild(Campo(F::vICMSUFRemet, t.vICMSUFRemet));
    }
    if (v4)
        e->AppendChild(Campo(F::vFCP, t.vFCP));
    e->AppendChild(Campo(F::vBCST, t.vBCST));
    e->AppendChild(Campo(F::vST, t.vST));
    if (v4) {
        e->AppendChild(Campo(F::vFCPST, t.vFCPST));
        e->AppendChild(Campo(F::vFCPSTRet, t.vFCPSTRet));
        e->AppendChild(Campo(F::qBCMono, t.qBCMono));
        e->AppendChild(Campo(F::vICMSMono, t.vICMSMono));
        e->AppendChild(Campo(F::qBCMonoReten, t.qBCMonoReten));
        e->AppendChild(Campo(F::vICMSMonoReten, t.vICMSMonoReten));
        e->AppendChild(Campo(F::qBCMonoRet, t.qBCMonoRet));
        e->AppendChild(Campo(F::vICMSMonoRet, t.vICMSMonoRet));
    }
    e->AppendChild(Campo(F::vProd, t.vProd));
    e->AppendChild(Campo(F::vFrete, t.vFrete));
    e->AppendChild(Campo(F::vSeg, t.vSeg));
    e->AppendChild(Campo(F::vDesc, t.vDesc));
    e->AppendChild(Campo(F::vII, t.vII));
    e->AppendChild(Campo(F::vIPI, t.vIPI));
    if (v4)
        e->AppendChild(Campo(F::vIPIDevol, t.vIPIDevol));
    e->AppendChild(Campo(F::vPIS, t.vPIS));
    e->AppendChild(Campo(F::vCOFINS, t.vCOFINS));
    e->AppendChild(Campo(F::vOutro, t.vOutro));
    e->AppendChild(Campo(F::vNF, t.vNF));
    e->AppendChild(Campo(F::vTotTrib, t.vTotTrib));
    return e;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarISSQNtot()
{
    namespace F = L::ISSQNtot;
    const TISSQNtot& t = nfe_.Total.ISSQNtot;
    // Only these five totals decide whether the group exists. A deduction, discount or vISSRet
    // standing alone does not create it.
    if (!(Positivo(t.vServ) || Positivo(t.vBC) || Positivo(t.vISS) || Positivo(t.vPIS) || Positivo(t.vCOFINS)))
        return nullptr;
    auto e = Elemento("ISSQNtot");
    e->AppendChild(Campo(F::vServ, t.vServ));
    e->AppendChild(Campo(F::vBC, t.vBC));
    e->AppendChild(Campo(F::vISS, t.vISS));
    e->AppendChild(Campo(F::vPIS, t.vPIS));
    e->AppendChild(Campo(F::vCOFINS, t.vCOFINS));
    if (Desde(3.10)) {
        e->AppendChild(Campo(F::dCompet, Data(t.dCompet)));
        e->AppendChild(Campo(F::vDeducao, t.vDeducao));
        e->AppendChild(Campo(F::vOutro, t.vOutro));
        e->AppendChild(Campo(F::vDescIncond, t.vDescIncond));
        e->AppendChild(Campo(F::vDescCond, t.vDescCond));
        e->AppendChild(Campo(F::vISSRet, t.vISSRet));
        // RTISSNenhum means no regime was given, so it is kept away from the text conversion and
        // the field is left out.
        if (t.cRegTrib != RTISSNenhum)
            e->AppendChild(Campo(F::cRegTrib, RegTribISSQNParaTexto(t.cRegTrib)));
    }
    return e;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarRetTrib()
{
    namespace F = L::retTrib;
    const TretTrib& t = nfe_.Total.retTrib;
    // The seven fields tested are the same seven written below, so a field added to the group also
    // needs a place in this condition, or it would be lost when it is the only one filled.
    if (!(Positivo(t.vRetPIS) || Positivo(t.vRetCOFINS) || Positivo(t.vRetCSLL) || Positivo(t.vBCIRRF)
          || Positivo(t.vIRRF) || Positivo(t.vBCRetPrev) || Positivo(t.vRetPrev)))
        return nullptr;
    auto e = Elemento("retTrib");
    e->AppendChild(Campo(F::vRetPIS, t.vRetPIS));
    e->AppendChild(Campo(F::vRetCOFINS, t.vRetCOFINS));
    e->AppendChild(Campo(F::vRetCSLL, t.vRetCSLL));
    e->AppendChild(Campo(F::vBCIRRF, t.vBCIRRF));
    e->AppendChild(Campo(F::vIRRF, t.vIRRF));
    e->AppendChild(Campo(F::vBCRetPrev, t.vBCRetPrev));
    e->AppendChild(Campo(F::vRetPrev, t.vRetPrev));
    return e;
}

namespace {
// Shared by GerarCobr and GerarFat so that both agree on whether there is an invoice. A number
// that is not blank or any value above zero is enough: vLiq of 150.00 without a number still
// counts.
bool TemFatura(const TFat& f)
{
    return !Trim(f.nFat).empty() || f.vOrig > Currency() || f.vDesc > Currency() || f.vLiq > Currency();
}
} // namespace

// Billing appears if there is an invoice or at least one instalment.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarCobr()
{
    const TCobr& cobr = nfe_.Cobr;
    if (!TemFatura(cobr.Fat) && cobr.Dup.Count() == 0)
        return nullptr;
    auto e = Elemento("cobr");
    // With instalments alone GerarFat returns null, so cobr then has only dup children.
    e->AppendChild(GerarFat());
    TNos duplicatas;
    GerarDup(duplicatas);
    Anexa(*e, std::move(duplicatas));
    return e;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarFat()
{
    namespace F = L::fat;
    const TFat& f = nfe_.Cobr.Fat;
    // GerarCobr also calls this method for notes that have only instalments, so the test has to be
    // made again here.
    if (!TemFatura(f))
        return nullptr;
    // oc is 1 only when the option is on and the layout is 4.00 or later; otherwise it is 0. All
    // four invoice fields share it, so they become stricter together.
    const std::int16_t oc = Opcoes().CamposFatObrigatorios && Desde(4.00) ? 1 : 0;
    auto e = Elemento("fat");
    // The layout wants at least one character: an empty number gives its
    // alert but no empty element.
    TNo nFat = Campo(F::nFat, f.nFat, oc);
    if (!Trim(f.nFat).empty())
        e->AppendChild(std::move(nFat));
    e->AppendChild(Campo(F::vOrig, f.vOrig, oc));
    e->AppendChild(Campo(F::vDesc, f.vDesc, oc));
    e->AppendChild(Campo(F::vLiq, f.vLiq, oc));
    return e;
}

// Rebuilds lista with one dup per instalment, in the order of the note.
void TNFeXmlWriter::GerarDup(TNos& lista)
{
    namespace F = L::dup;
    lista.clear();
    // From 4.00 on the stricter setting covers the number and the due date. vDup is written
    // without it in every layout.
    const std::int16_t oc = Desde(4.00) ? 1 : 0;
    for (const TDupCollectionItem& d : nfe_.Cobr.Dup) {
        auto e = Elemento("dup");
        e->AppendChild(Campo(F::nDup, d.nDup, oc));
        e->AppendChild(Campo(F::dVenc, Data(d.dVenc), oc));
        e->AppendChild(Campo(F::vDup, d.vDup));
        lista.push_back(std::move(e));
    }
    VerificaLimite(F::limite, lista.size());
}

// Builds one payment for either layout. GerarPag chooses the tag, and comIndPag is false before
// 4.00, where indPag has no place inside the payment.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarPagamento(const TpagCollectionItem& p, const std::string& tag, bool comIndPag)
{
    namespace F = L::detPag;
    auto e = Elemento(tag);
    if (comIndPag)
        e->AppendChild(Campo(F::indPag, IndicadorPagamentoParaTextoIndexado(p.indPag)));
    e->AppendChild(Campo(F::tPag, FormaPagamentoParaTexto(p.tPag)));
    e->AppendChild(Campo(F::xPag, p.xPag));
    e->AppendChild(Campo(F::vPag, p.vPag));
    e->AppendChild(Campo(F::dPag, Data(p.dPag)));
    // Either field being filled sends both through Campo, so a half-filled pair is not silently
    // dropped.
    if (!p.CNPJPag.empty() || !p.UFPag.empty()) {
        e->AppendChild(Campo(F::CNPJPag, p.CNPJPag));
        e->AppendChild(Campo(F::UFPag, p.UFPag));
    }
    // tpIntegra alone opens the card group. With tiNaoInformado, a filled cAut or tBand is not
    // written.
    if (p.tpIntegra != tiNaoInformado) {
        namespace C = L::card;
        TElementoEscrito card = e->AddChild("card");
        card->AppendChild(Campo(C::tpIntegra, TpIntegraParaTexto(p.tpIntegra)));
        card->AppendChild(Campo(C::CNPJ, p.CNPJ));
        card->AppendChild(Campo(C::tBand, BandeiraCartaoParaTexto(p.tBand)));
        card->AppendChild(Campo(C::cAut, p.cAut));
        card->AppendChild(Campo(C::CNPJReceb, p.CNPJReceb));
        card->AppendChild(Campo(C::idTermPag, p.idTermPag));
    }
    return e;
}

// The two layouts nest payments differently. For two payments, 4.00 gives one pag holding two
// detPag and vTroco, while earlier layouts give two pag elements and no vTroco. Without payments,
// 4.00 still gives one pag, and the earlier form leaves lista empty.
void TNFeXmlWriter::GerarPag(TNos& lista)
{
    lista.clear();
    const TpagCollection& pagamentos = nfe_.pag;
    if (Desde(4.00)) {
        auto e = Elemento("pag");
        for (const TpagCollectionItem& p : pagamentos)
            e->AppendChild(GerarPagamento(p, "detPag", true));
        e->AppendChild(Campo(L::detPag::vTroco, pagamentos.vTroco));
        lista.push_back(std::move(e));
    } else {
        for (const TpagCollectionItem& p : pagamentos)
            lista.push_back(GerarPagamento(p, "pag", false));
    }
    // The limit is on payments, so their own count is used: from 4.00 on lista has a single
    // element however many payments there are.
    VerificaLimite(L::detPag::limite, pagamentos.Count());
}

// The transport element is built for every note it is called for, since modFrete is written even
// when there is no carrier, vehicle or volume. The calls follow the order of the children in the
// XML.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarTransp()
{
    const TTransp& t = nfe_.Transp;
    auto e = Elemento("transp");
    e->AppendChild(Campo(L::transp::modFrete, ModalidadeFreteParaTexto(t.modFrete)));
    e->AppendChild(GerarTransporta());
    e->AppendChild(GerarRetTransp());
    e->AppendChild(GerarVeicTransp());
    TNos reboques;
    GerarReboque(reboques);
    Anexa(*e, std::move(reboques));
    e->AppendChild(Campo(L::transp::vagao, t.vagao));
    e->AppendChild(Campo(L::transp::balsa, t.balsa));
    TNos volumes;
    GerarVol(volumes);
    Anexa(*e, std::move(volumes));
    return e;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarTransporta()
{
    namespace F = L::transporta;
    const TTransporta& t = nfe_.Transp.Transporta;
    // One filled text among the six is enough, so the fields below must cope with the others being
    // blank.
    if (!AlgumPreenchido({&t.CNPJCPF, &t.xNome, &t.IE, &t.xEnder, &t.xMun, &t.UF}))
        return nullptr;
    auto e = Elemento("transporta");
    // A carrier may be known by name only; without this test a blank document would reach
    // CriaNoCNPJouCPF.
    if (!Trim(t.CNPJCPF).empty())
        e->AppendChild(CriaNoCNPJouCPF(F::CNPJCPF.idCNPJ, F::CNPJCPF.idCPF, t.CNPJCPF, true, true));
    e->AppendChild(Campo(F::xNome, t.xNome));
    // "ISENTO" has to be handled apart because OnlyNumber would strip it to nothing. Any other
    // registration is written as digits only, and is then checked against the carrier's UF if the
    // option is on.
    if (Trim(t.IE) == "ISENTO") {
        e->AppendChild(Campo(F::IE, t.IE));
    } else {
        e->AppendChild(Campo(F::IE, OnlyNumber(t.IE)));
        if (Opcoes().ValidarInscricoes && !t.IE.empty() && !InscricaoEstadualValida(t.IE, t.UF))
            Alerta(F::IE, MsgConteudoInvalido);
    }
    e->AppendChild(Campo(F::xEnder, t.xEnder));
    e->AppendChild(Campo(F::xMun, t.xMun));
    // A blank UF is neither written nor checked, so a carrier without a state raises no alert from
    // here.
    if (!Trim(t.UF).empty()) {
        e->AppendChild(Campo(F::UF, t.UF));
        if (!SiglaUFValida(t.UF))
            Alerta(F::UF, MsgConteudoInvalido);
    }
    return e;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarRetTransp()
{
    namespace F = L::retTransp;
    const TretTransp& r = nfe_.Transp.retTransp;
    if (!(Positivo(r.vServ) || Positivo(r.vBCRet) || Positivo(r.pICMSRet) || Positivo(r.vICMSRet)
          || !Trim(r.CFOP).empty() || r.cMunFG >= 1))
        return nullptr;
    auto e = Elemento("retTransp");
    e->AppendChild(Campo(F::vServ, r.vServ));
    e->AppendChild(Campo(F::vBCRet, r.vBCRet));
    e->AppendChild(Campo(F::pICMSRet, r.pICMSRet));
    e->AppendChild(Campo(F::vICMSRet, r.vICMSRet));
    e->AppendChild(Campo(F::CFOP, OnlyNumber(r.CFOP)));
    // The code is handed over as text, so a group opened by a value alone passes "0" to Campo when
    // cMunFG is not set, and the check below then sees that same 0.
    e->AppendChild(Campo(F::cMunFG, std::to_string(r.cMunFG)));
    if (!CodigoMunicipioValido(r.cMunFG))
        Alerta(F::cMunFG, MsgConteudoInvalido);
    return e;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarVeicTransp()
{
    namespace F = L::veicTransp;
    const TveicTransp& v = nfe_.Transp.veicTransp;
    if (!AlgumPreenchido({&v.placa, &v.UF, &v.RNTC}))
        return nullptr;
    auto e = Elemento("veicTransp");
    e->AppendChild(Campo(F::placa, v.placa));
    e->AppendChild(Campo(F::UF, v.UF));
    // The UF is checked only when present, as a vehicle may be given by its plate or RNTC alone.
    if (!v.UF.empty() && !SiglaUFValida(v.UF))
        Alerta(F::UF, MsgConteudoInvalido);
    e->AppendChild(Campo(F::RNTC, v.RNTC));
    return e;
}

void TNFeXmlWriter::GerarReboque(TNos& lista)
{
    namespace F = L::reboque;
    lista.clear();
    // The limit is checked on the whole collection before any element is built. The loop has no
    // cap of its own and takes each trailer in turn.
    VerificaLimite(F::limite, nfe_.Transp.Reboque.Count());
    for (const TReboqueCollectionItem& r : nfe_.Transp.Reboque) {
        auto e = Elemento("reboque");
        e->AppendChild(Campo(F::placa, r.placa));
        e->AppendChild(Campo(F::UF, r.UF));
        if (!r.UF.empty() && !SiglaUFValida(r.UF))
            Alerta(F::UF, MsgConteudoInvalido);
        e->AppendChild(Campo(F::RNTC, r.RNTC));
        lista.push_back(std::move(e));
    }
}

void TNFeXmlWriter::GerarVol(TNos& lista)
{
    namespace F = L::vol;
    lista.clear();
    const TVolCollection& volumes = nfe_.Transp.Vol;
    // Walks by index and not by range because GerarLacres needs the position of the volume to find
    // its seals.
    for (std::size_t i = 0; i < static_cast<std::size_t>(volumes.Count()); ++i) {
        const TVolCollectionItem& v = volumes[i];
        auto e = Elemento("vol");
        e->AppendChild(Campo(F::qVol, v.qVol));
        e->AppendChild(Campo(F::esp, v.esp));
        e->AppendChild(Campo(F::marca, v.marca));
        e->AppendChild(Campo(F::nVol, v.nVol));
        e->AppendChild(Campo(F::pesoL, v.pesoL));
        e->AppendChild(Campo(F::pesoB, v.pesoB));
        TNos lacres;
        // lacres is declared inside the loop, so each volume starts with its own list and the
        // seals of one cannot end up under the next.
        GerarLacres(i, lacres);
        Anexa(*e, std::move(lacres));
        lista.push_back(std::move(e));
    }
}

// volume is the position in Transp.Vol and must be below its Count(); the loop in GerarVol
// guarantees that.
void TNFeXmlWriter::GerarLacres(std::size_t volume, TNos& lista)
{
    lista.clear();
    for (const TLacresCollectionItem& l : nfe_.Transp.Vol[volume].Lacres) {
        auto e = Elemento("lacres");
        e->AppendChild(Campo(L::vol::nLacre, l.nLacre));
        lista.push_back(std::move(e));
    }
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarInfIntermed()
{
    namespace F = L::infIntermed;
    const TinfIntermed& i = nfe_.infIntermed;
    // The group exists only from 4.00 on. Joining the trimmed texts gives an empty string only if
    // both are blank, so either field is enough to write it.
    if (!Desde(4.00) || (Trim(i.CNPJ) + Trim(i.idCadIntTran)).empty())
        return nullptr;
    auto e = Elemento("infIntermed");
    e->AppendChild(Campo(F::CNPJ, i.CNPJ));
    e->AppendChild(Campo(F::idCadIntTran, i.idCadIntTran));
    return e;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarInfAdic()
{
    namespace F = L::infAdic;
    const TInfAdic& a = nfe_.InfAdic;
    // Texts made only of blanks count as absent, but one entry in any of the three collections is
    // enough to create the group.
    if (Trim(a.infAdFisco).empty() && Trim(a.infCpl).empty() && a.obsCont.Count() == 0 && a.obsFisco.Count() == 0
        && a.procRef.Count() == 0)
        return nullptr;
    auto e = Elemento("infAdic");
    e->AppendChild(Campo(F::infAdFisco, a.infAdFisco));
    e->AppendChild(Campo(F::infCpl, a.infCpl));
    TNos lista;
    // The same list serves three times. After std::move its contents are unspecified, which is
    // harmless only because each of the three methods begins by clearing it; a new one used here
    // must do the same.
    GerarObsCont(lista);
    Anexa(*e, std::move(lista));
    GerarObsFisco(lista);
    Anexa(*e, std::move(lista));
    GerarProcRef(lista);
    Anexa(*e, std::move(lista));
    return e;
}

// Uses GerarObs, as the item observations do, with the layout entry for the whole note. Each entry
// gives an element, even one without text, unlike GerarObsItem, which skips those.
void TNFeXmlWriter::GerarObsCont(TNos& lista)
{
    lista.clear();
    VerificaLimite(L::infAdic::limiteObsCont, nfe_.InfAdic.obsCont.Count());
    for (const TobsContCollectionItem& o : nfe_.InfAdic.obsCont)
        lista.push_back(GerarObs(L::infAdic::obsCont, o.xCampo, o.xTexto));
}

void TNFeXmlWriter::GerarObsFisco(TNos& lista)
{
    lista.clear();
    VerificaLimite(L::infAdic::limiteObsFisco, nfe_.InfAdic.obsFisco.Count());
    for (const TobsFiscoCollectionItem& o : nfe_.InfAdic.obsFisco)
        lista.push_back(GerarObs(L::infAdic::obsFisco, o.xCampo, o.xTexto));
}

void TNFeXmlWriter::GerarProcRef(TNos& lista)
{
    namespace F = L::procRef;
    lista.clear();
    for (const TprocRefCollectionItem& p : nfe_.InfAdic.procRef) {
        auto e = Elemento("procRef");
        e->AppendChild(Campo(F::nProc, p.nProc));
        e->AppendChild(Campo(F::indProc, IndicadorProcessoParaTexto(p.indProc)));
        // taNenhum stands for an act type that was not given, so the field is omitted instead of
        // being converted to text.
        if (p.tpAto != taNenhum)
            e->AppendChild(Campo(F::tpAto, TpAtoParaTexto(p.tpAto)));
        lista.push_back(std::move(e));
    }
    VerificaLimite(F::limite, lista.size());
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarExporta()
{
    namespace F = L::exporta;
    const TExporta& x = nfe_.exporta;
    // Layouts before 3.10 and those from 3.10 on read different fields of the same record. A note
    // filled with only UFembarq and xLocEmbarq therefore has no exporta group in 3.10.
    if (!Desde(3.10)) {
        if ((Trim(x.UFembarq) + Trim(x.xLocEmbarq)).empty())
            return nullptr;
        auto e = Elemento("exporta");
        e->AppendChild(Campo(F::UFEmbarq, x.UFembarq));
        if (!SiglaUFValida(x.UFembarq))
            Alerta(F::UFEmbarq, MsgConteudoInvalido);
        e->AppendChild(Campo(F::xLocEmbarq, x.xLocEmbarq));
        return e;
    }
    // xLocDespacho is not part of this test: alone it does not create the group, and it is written
    // only along with an exit state or place.
    if ((Trim(x.UFSaidaPais) + Trim(x.xLocExporta)).empty())
        return nullptr;
    auto e = Elemento("exporta");
    e->AppendChild(Campo(F::UFSaidaPais, x.UFSaidaPais));
    // The state is checked without a test for blank, so a group opened by xLocExporta alone also
    // has its empty UF examined.
    if (!SiglaUFValida(x.UFSaidaPais))
        Alerta(F::UFSaidaPais, MsgConteudoInvalido);
    e->AppendChild(Campo(F::xLocExporta, x.xLocExporta));
    e->AppendChild(Campo(F::xLocDespacho, x.xLocDespacho));
    return e;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarCompra()
{
    namespace F = L::compra;
    const TCompra& c = nfe_.compra;
    // Any one of the three references creates the group, since the joined text is empty only when
    // all of them are blank.
    if ((Trim(c.xNEmp) + Trim(c.xPed) + Trim(c.xCont)).empty())
        return nullptr;
    auto e = Elemento("compra");
    e->AppendChild(Campo(F::xNEmp, c.xNEmp));
    e->AppendChild(Campo(F::xPed, c.xPed));
    e->AppendChild(Campo(F::xCont, c.xCont));
    return e;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarCana()
{
    namespace F = L::cana;
    const Tcana& c = nfe_.cana;
    // The quantities and values are not looked at here: without a harvest, a reference, a daily
    // supply or a deduction, filled totals do not create the group.
    if (Trim(c.safra).empty() && Trim(c.ref).empty() && c.fordia.Count() == 0 && c.deduc.Count() == 0)
        return nullptr;
    auto e = Elemento("cana");
    e->AppendChild(Campo(F::safra, c.safra));
    e->AppendChild(Campo(F::ref, c.ref));
    TNos lista;
    // Daily supplies have to sit between ref and the quantity totals, and deductions between those
    // totals and the values, so the two lists are attached at separate points. Each method clears
    // the shared list, which makes its reuse after the move valid.
    GerarForDia(lista);
    Anexa(*e, std::move(lista));
    e->AppendChild(Campo(F::qTotMes, c.qTotMes));
    e->AppendChild(Campo(F::qTotAnt, c.qTotAnt));
    e->AppendChild(Campo(F::qTotGer, c.qTotGer));
    GerarDeduc(lista);
    Anexa(*e, std::move(lista));
    e->AppendChild(Campo(F::vFor, c.vFor));
    e->AppendChild(Campo(F::vTotDed, c.vTotDed));
    e->AppendChild(Campo(F::vLiqFor, c.vLiqFor));
    return e;
}

void TNFeXmlWriter::GerarForDia(TNos& lista)
{
    namespace F = L::cana;
    lista.clear();
    VerificaLimite(F::limiteForDia, nfe_.cana.fordia.Count());
    for (const TForDiaCollectionItem& d : nfe_.cana.fordia) {
        auto e = Elemento("forDia");
        // The day is an attribute of forDia, set directly, so it gets none of the checks a field
        // built by Campo goes through.
        e->SetAttribute("dia", std::to_string(d.dia));
        e->AppendChild(Campo(F::qtde, d.qtde));
        lista.push_back(std::move(e));
    }
}

void TNFeXmlWriter::GerarDeduc(TNos& lista)
{
    namespace F = L::cana;
    lista.clear();
    // Counted before the loop, so an excess is reported ahead of the alerts from the individual
    // deductions.
    VerificaLimite(F::limiteDeduc, nfe_.cana.deduc.Count());
    for (const TDeducCollectionItem& d : nfe_.cana.deduc) {
        auto e = Elemento("deduc");
        e->AppendChild(Campo(F::xDed, d.xDed));
        e->AppendChild(Campo(F::vDed, d.vDed));
        lista.push_back(std::move(e));
    }
}

// The CNPJ alone decides whether the group exists; a contact, e-mail or phone without it is
// ignored.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarInfRespTec()
{
    namespace F = L::infRespTec;
    const TinfRespTec& r = nfe_.infRespTec;
    if (r.CNPJ.empty())
        return nullptr;
    auto e = Elemento("infRespTec");
    e->AppendChild(CriaNoCNPJ(F::idCNPJ, r.CNPJ, 1058, true));
    e->AppendChild(Campo(F::xContato, r.xContato));
    e->AppendChild(Campo(F::email, r.email));
    e->AppendChild(Campo(F::fone, r.fone));
    // The code itself stays out of the document and of the alerts: only its
    // digest with this note's key is written.
    if (IdCSRT != 0 && !CSRT.empty()) {
        // IdCSRT and CSRT come from the writer and not from the note, and both must be set, so the
        // id and the digest appear together or not at all.
        e->AppendChild(Campo(F::idCSRT, IdCSRT));
        // The digest depends on FpChaveNFe, so the access key must already be in place when this
        // method runs; a digest made earlier would not match the key of the note.
        e->AppendChild(Campo(F::hashCSRT, HashCSRT(CSRT, FpChaveNFe)));
    }
    return e;
}

} // namespace qvfiscal
