// The items of the NF-e reader: det with its product group prod and the
// product sub-groups (NVE, gCred, DI with adi, detExport, rastro, veicProd,
// med, arma, comb).
#include "fiscal/nfe/NFeXmlReader.h"

#include "fiscal/base/LegConversao.h"

namespace qvfiscal {

namespace L = layoutnfe;

// Adds one item to NFe->Det and hands it to LerProd, LerImposto, LerObsItem and
// LerDFeReferenciado, which fill their own parts of it. A null node returns before New, so it
// leaves no blank item behind. New has to come before the count: with two items already read, the
// third det gets nItem 3 even if its attribute says 7. NFe->Ide must be filled before this runs,
// because LerImposto derives a default IPI CST from tpNF.
void TNFeXmlReader::LerDet(const TQvXmlNode* no)
{
    if (!no)
        return;
    TDetCollectionItem& item = NFe->Det.New();
    // Items are numbered by their place in the document; the nItem attribute
    // is not trusted (suppliers' notes skip and repeat numbers).
    item.Prod.nItem = NFe->Det.Count();
    item.infAdProd = Texto(no, L::det::infAdProd);
    LerProd(item, FilhoNFe(no, "prod"));
    LerImposto(item, FilhoNFe(no, "imposto"));
    // The percentage sits directly in impostoDevol and the amount one level deeper, in its IPI
    // child, hence the nested tests. Without the group both fields stay as New left them.
    if (const TQvXmlNode* devol = FilhoNFe(no, "impostoDevol")) {
        item.pDevol = Moeda(devol, L::impostoDevol::pDevol);
        if (const TQvXmlNode* ipi = FilhoNFe(devol, "IPI"))
            item.vIPIDevol = Moeda(ipi, L::impostoDevol::vIPIDevol);
    }
    LerObsItem(item, FilhoNFe(no, "obsItem"));
    item.vItem = Moeda(no, L::det::vItem);
    LerDFeReferenciado(item, FilhoNFe(no, "DFeReferenciado"));
}

// Fills item.Prod in place, the plain fields first and the sub-groups after them. A repeated
// sub-group gets one entry per node in document order, while veicProd and comb are written into a
// single member. The sub-readers receive the whole item and reach item.Prod themselves, so p and
// their target are the same object.
void TNFeXmlReader::LerProd(TDetCollectionItem& item, const TQvXmlNode* no)
{
    if (!no)
        return;
    TProd& p = item.Prod;
    p.cProd = Texto(no, L::prod::cProd);
    p.cEAN = Texto(no, L::prod::cEAN);
    p.cBarra = Texto(no, L::prod::cBarra);
    p.xProd = Texto(no, L::prod::xProd);
    p.NCM = Texto(no, L::prod::NCM);
    p.CEST = Texto(no, L::prod::CEST);
    // For notes below 4.00 these fields are not looked up even if the elements are present, and
    // they keep the values of the new item.
    if (Desde400()) {
        p.indEscala = Codigo(no, L::prod::indEscala, TextoParaIndEscala);
        p.CNPJFab = Texto(no, L::prod::CNPJFab);
        p.cBenef = Texto(no, L::prod::cBenef);
        for (const TQvXmlNode* g : FilhosNFe(no, "gCred")) {
            TCredPresumidoCollectionItem& c = p.CredPresumido.New();
            // Inside the lambda c is the layout field and hides the entry c declared just above.
            // The lambda yields the child node of this gCred, and the conversion type is given at
            // the call, so the percentage gets four decimals and the amount two.
            const auto campo = [g](const TCampoLayout& c) { return g->Childrens().FindAnyNs(c.tag); };
            c.cCredPresumido = ObterConteudo(campo(L::gCred::cCredPresumido), tcStr).AsString();
            c.pCredPresumido = ObterConteudo(campo(L::gCred::pCredPresumido), tcDe4).AsDouble();
            c.vCredPresumido = ObterConteudo(campo(L::gCred::vCredPresumido), tcDe2).AsDouble();
        }
    }
    p.tpCredPresIBSZFM = CodigoExato(no, L::prod::tpCredPresIBSZFM, TextoParaTpCredPresIBSZFM);
    p.EXTIPI = Texto(no, L::prod::EXTIPI);
    // CFOP is read by its literal name and as tcEsp, without going through Texto; CODIF in LerComb
    // and the CFOP of retTransp are read the same way. A change made in Texto does not reach these
    // three.
    p.CFOP = ObterConteudo(FilhoNFe(no, "CFOP"), tcEsp).AsString();
    p.uCom = Texto(no, L::prod::uCom);
    p.qCom = Moeda(no, L::prod::qCom, tcDe4);
    // Unit prices are read as doubles with ten decimals, unlike the quantities, which go through
    // Moeda with four. Keep the pair vUnCom and vUnTrib alike.
    p.vUnCom = Real(no, L::prod::vUnCom, tcDe10);
    p.vProd = Moeda(no, L::prod::vProd);
    p.cEANTrib = Texto(no, L::prod::cEANTrib);
    p.cBarraTrib = Texto(no, L::prod::cBarraTrib);
    p.uTrib = Texto(no, L::prod::uTrib);
    p.qTrib = Moeda(no, L::prod::qTrib, tcDe4);
    p.vUnTrib = Real(no, L::prod::vUnTrib, tcDe10);
    p.vFrete = Moeda(no, L::prod::vFrete);
    p.vSeg = Moeda(no, L::prod::vSeg);
    p.vDesc = Moeda(no, L::prod::vDesc);
    p.vOutro = Moeda(no, L::prod::vOutro);
    p.IndTot = Codigo(no, L::prod::indTot, TextoParaIndicadorTotal);
    p.xPed = Texto(no, L::prod::xPed);
    p.nItemPed = Texto(no, L::prod::nItemPed);
    p.nRECOPI = Texto(no, L::prod::nRECOPI);
    p.nFCI = Texto(no, L::prod::nFCI);
    p.indBemMovelUsado = Codigo(no, L::prod::indBemMovelUsado, legTextoParaIndicadorEx);

    // NVE entries are appended with no Clear before them, as with gCred above, which relies on
    // LerDet passing a newly created item.
    for (const TQvXmlNode* nve : FilhosNFe(no, "NVE"))
        p.NVE.New().NVE = ObterConteudo(nve, tcStr).AsString();
    // LerDI appends, so emptying the list is the caller's part. Without the Clear, reading a node
    // with two DI groups twice into one item would leave four entries. The same holds for
    // detExport, rastro, med and arma below.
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

// Appends one import declaration to item.Prod.DI and then its adi children to that entry, not to
// the item. A null node appends nothing.
void TNFeXmlReader::LerDI(TDetCollectionItem& item, const TQvXmlNode* no)
{
    if (!no)
        return;
    TDICollectionItem& di = item.Prod.DI.New();
    di.nDi = Texto(no, L::DI::nDI);
    di.dDi = Data(no, L::DI::dDI);
    di.xLocDesemb = Texto(no, L::DI::xLocDesemb);
    di.UFDesemb = Texto(no, L::DI::UFDesemb);
    di.dDesemb = Data(no, L::DI::dDesemb);
    di.tpViaTransp = CodigoNumerico(no, L::DI::tpViaTransp, TextoParaTipoViaTransp);
    di.vAFRMM = Moeda(no, L::DI::vAFRMM);
    di.tpIntermedio = CodigoNumerico(no, L::DI::tpIntermedio, TextoParaTipoIntermedio);
    // ObterCNPJCPF is given the whole DI group instead of a layout field, so the choice of element
    // is made there.
    di.CNPJ = ObterCNPJCPF(no);
    di.UFTerceiro = Texto(no, L::DI::UFTerceiro);
    di.cExportador = Texto(no, L::DI::cExportador);
    di.adi.Clear();
    // Fields in this loop are read from a, the adi node. Reading them from no would search the DI
    // group and miss the values of the addition.
    for (const TQvXmlNode* a : FilhosNFe(no, "adi")) {
        TAdiCollectionItem& adi = di.adi.New();
        adi.nAdicao = Inteiro(a, L::adi::nAdicao);
        adi.nSeqAdi = Inteiro(a, L::adi::nSeqAdic);
        adi.cFabricante = Texto(a, L::adi::cFabricante);
        adi.vDescDI = Moeda(a, L::adi::vDescDI);
        adi.nDraw = Texto(a, L::adi::nDraw);
    }
}

void TNFeXmlReader::LerDetExport(TDetCollectionItem& item, const TQvXmlNode* no)
{
    if (!no)
        return;
    TdetExportCollectionItem& e = item.Prod.detExport.New();
    e.nDraw = Texto(no, L::detExport::nDraw);
    // The entry already exists at this point, so a detExport with no exportInd still counts as
    // one, holding nDraw and the initial values of the other three fields.
    if (const TQvXmlNode* ind = FilhoNFe(no, "exportInd")) {
        e.nRE = Texto(ind, L::detExport::nRE);
        e.chNFe = Texto(ind, L::detExport::chNFe);
        e.qExport = Moeda(ind, L::detExport::qExport, tcDe4);
    }
}

// Appends one batch to item.Prod.rastro. The batch quantity is read with three decimals, the same
// as qLote in LerMed, and not with the four used for qCom.
void TNFeXmlReader::LerRastro(TDetCollectionItem& item, const TQvXmlNode* no)
{
    if (!no)
        return;
    TRastroCollectionItem& r = item.Prod.rastro.New();
    r.nLote = Texto(no, L::rastro::nLote);
    r.qLote = Moeda(no, L::rastro::qLote, tcDe3);
    r.dFab = Data(no, L::rastro::dFab);
    r.dVal = Data(no, L::rastro::dVal);
    r.cAgreg = Texto(no, L::rastro::cAgreg);
}

// There is one veicProd per item, so the fields are written straight into the member and nothing
// is appended. A null node leaves the member untouched.
void TNFeXmlReader::LerVeicProd(TDetCollectionItem& item, const TQvXmlNode* no)
{
    if (!no)
        return;
    TveicProd& v = item.Prod.veicProd;
    v.tpOP = Codigo(no, L::veicProd::tpOp, TextoParaTipoOperacaoVeiculo);
    v.chassi = Texto(no, L::veicProd::chassi);
    v.cCor = Texto(no, L::veicProd::cCor);
    v.xCor = Texto(no, L::veicProd::xCor);
    // Power, displacement and weights stay text: 1500.0000 is kept with its four zeros. Code that
    // calculates with them has to convert them first.
    v.pot = Texto(no, L::veicProd::pot);
    v.Cilin = Texto(no, L::veicProd::cilin);
    v.pesoL = Texto(no, L::veicProd::pesoL);
    v.pesoB = Texto(no, L::veicProd::pesoB);
    v.nSerie = Texto(no, L::veicProd::nSerie);
    v.tpComb = Texto(no, L::veicProd::tpComb);
    v.nMotor = Texto(no, L::veicProd::nMotor);
    v.CMT = Texto(no, L::veicProd::CMT);
    v.dist = Texto(no, L::veicProd::dist);
    v.anoMod = Inteiro(no, L::veicProd::anoMod);
    v.anoFab = Inteiro(no, L::veicProd::anoFab);
    v.tpPint = Texto(no, L::veicProd::tpPint);
    v.tpVeic = Inteiro(no, L::veicProd::tpVeic);
    v.espVeic = Inteiro(no, L::veicProd::espVeic);
    v.VIN = Texto(no, L::veicProd::VIN);
    v.condVeic = Codigo(no, L::veicProd::condVeic, TextoParaCondicaoVeiculo);
    v.cMod = Texto(no, L::veicProd::cMod);
    v.cCorDENATRAN = Texto(no, L::veicProd::cCorDENATRAN);
    v.lota = Inteiro(no, L::veicProd::lota);
    v.tpRest = Inteiro(no, L::veicProd::tpRest);
}

// Appends one entry to item.Prod.med; LerProd has emptied the list beforehand. Both cProdANVISA
// and xMotivoIsencao are read, with no check that one excludes the other.
void TNFeXmlReader::LerMed(TDetCollectionItem& item, const TQvXmlNode* no)
{
    if (!no)
        return;
    TMedCollectionItem& m = item.Prod.med.New();
    m.cProdANVISA = Texto(no, L::med::cProdANVISA);
    m.xMotivoIsencao = Texto(no, L::med::xMotivoIsencao);
    m.nLote = Texto(no, L::med::nLote);
    m.qLote = Moeda(no, L::med::qLote, tcDe3);
    m.dFab = Data(no, L::med::dFab);
    m.dVal = Data(no, L::med::dVal);
    m.vPMC = Moeda(no, L::med::vPMC);
}

void TNFeXmlReader::LerArma(TDetCollectionItem& item, const TQvXmlNode* no)
{
    if (!no)
        return;
    TArmaCollectionItem& a = item.Prod.arma.New();
    a.tpArma = Codigo(no, L::arma::tpArma, TextoParaTipoArma);
    a.nSerie = Texto(no, L::arma::nSerie);
    a.nCano = Texto(no, L::arma::nCano);
    a.descr = Texto(no, L::arma::descr);
}

// Writes the fuel data into the single item.Prod.comb. Its optional sub-groups are tested one by
// one, and an absent one leaves its part of the model unchanged. The order matters in one place:
// ICMSCons.UFcons is set early and may be replaced by the ICMSCons group at the end.
void TNFeXmlReader::LerComb(TDetCollectionItem& item, const TQvXmlNode* no)
{
    if (!no)
        return;
    TComb& c = item.Prod.comb;
    c.cProdANP = Inteiro(no, L::comb::cProdANP);
    c.pMixGN = Moeda(no, L::comb::pMixGN, tcDe4);
    c.descANP = Texto(no, L::comb::descANP);
    c.pGLP = Moeda(no, L::comb::pGLP, tcDe4);
    c.pGNn = Moeda(no, L::comb::pGNn, tcDe4);
    c.pGNi = Moeda(no, L::comb::pGNi, tcDe4);
    c.vPart = Moeda(no, L::comb::vPart);
    c.CODIF = ObterConteudo(FilhoNFe(no, "CODIF"), tcEsp).AsString();
    c.qTemp = Moeda(no, L::comb::qTemp, tcDe4);
    // The model's UFcons takes the element the layout spells UFCons. It is a separate field from
    // ICMSCons.UFcons, which is set on the next assignment.
    c.UFcons = Texto(no, L::comb::UFCons);
    // An element spelled UFcons (never written so) goes to the consumption
    // group's state; a present ICMSCons group overrides it below.
    c.ICMSCons.UFcons = Texto(no, "UFcons");
    if (const TQvXmlNode* cide = FilhoNFe(no, "CIDE")) {
        c.CIDE.qBCProd = Moeda(cide, L::CIDE::qBCProd, tcDe4);
        c.CIDE.vAliqProd = Moeda(cide, L::CIDE::vAliqProd, tcDe4);
        c.CIDE.vCIDE = Moeda(cide, L::CIDE::vCIDE);
    }
    if (const TQvXmlNode* enc = FilhoNFe(no, "encerrante")) {
        c.encerrante.nBico = Inteiro(enc, L::encerrante::nBico);
        c.encerrante.nBomba = Inteiro(enc, L::encerrante::nBomba);
        c.encerrante.nTanque = Inteiro(enc, L::encerrante::nTanque);
        c.encerrante.vEncIni = Moeda(enc, L::encerrante::vEncIni, tcDe3);
        c.encerrante.vEncFin = Moeda(enc, L::encerrante::vEncFin, tcDe3);
    }
    c.pBio = Moeda(no, L::comb::pBio, tcDe4);
    // Origins are appended without a Clear, so this too counts on comb belonging to a new item.
    for (const TQvXmlNode* o : FilhosNFe(no, "origComb")) {
        TorigCombCollectionItem& orig = c.origComb.New();
        orig.indImport = Codigo(o, L::origComb::indImport, TextoParaIndImport);
        orig.cUFOrig = Inteiro(o, L::origComb::cUFOrig);
        orig.pOrig = Moeda(o, L::origComb::pOrig, tcDe4);
    }
    if (const TQvXmlNode* icms = FilhoNFe(no, "ICMSComb")) {
        c.ICMS.vBCICMS = Moeda(icms, L::ICMSComb::vBCICMS);
        c.ICMS.vICMS = Moeda(icms, L::ICMSComb::vICMS);
        c.ICMS.vBCICMSST = Moeda(icms, L::ICMSComb::vBCICMSST);
        c.ICMS.vICMSST = Moeda(icms, L::ICMSComb::vICMSST);
    }
    if (const TQvXmlNode* inter = FilhoNFe(no, "ICMSInter")) {
        c.ICMSInter.vBCICMSSTDest = Moeda(inter, L::ICMSInter::vBCICMSSTDest);
        c.ICMSInter.vICMSSTDest = Moeda(inter, L::ICMSInter::vICMSSTDest);
    }
    // This block must stay after the early assignment of ICMSCons.UFcons. The state is assigned
    // whenever the group is present, so the group's own value is the one that remains.
    if (const TQvXmlNode* cons = FilhoNFe(no, "ICMSCons")) {
        c.ICMSCons.vBCICMSSTCons = Moeda(cons, L::ICMSCons::vBCICMSSTCons);
        c.ICMSCons.vICMSSTCons = Moeda(cons, L::ICMSCons::vICMSSTCons);
        c.ICMSCons.UFcons = Texto(cons, L::ICMSCons::UFCons);
    }
}

} // namespace qvfiscal
