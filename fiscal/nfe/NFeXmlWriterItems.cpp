// The note items: det with its product group prod and the product's import
// (DI, adi), NVE, export, traceability, vehicle, medicine, weapon and fuel
// groups. The taxes inside det are written by NFeXmlWriterIcms.cpp,
// NFeXmlWriterTaxes.cpp and NFeXmlWriterReform.cpp.
#include "fiscal/nfe/NFeXmlWriter.h"

#include "fiscal/base/AccessKey.h"
#include "fiscal/base/DFeValidators.h"
#include "fiscal/base/TextUtils.h"
#include "platform/validator/DocumentValidator.h"

namespace qvfiscal {

namespace L = layoutnfe;

namespace {

// Builds the det elements of the note, one for each entry of nfe_.Det. GerarDet drives the work
// and GerarProd fills the product group, calling further builders for its parts in the order in
// which the elements must appear. The builders take the item's index and read the shared model
// nfe_ again; they hand back a list of nodes, or a single node that some of them leave null when
// the group does not apply. A value that fails a check is still written, and the failure is
// recorded as an alert. GerarProd also changes the model, filling blank barcodes and the test
// description.
constexpr const char* SemGTIN = "SEM GTIN";
// Put by GerarProd in place of the description of item 1 on model 65 notes issued in the test
// environment.
constexpr const char* DescricaoHomologacao = "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

} // namespace

// Walks the items by index, because the group builders take a position in nfe_.Det and not a
// reference. The order of the appends is the order of the elements in the XML.
TNFeXmlWriter::TNos TNFeXmlWriter::GerarDet()
{
    TNos lista;
    lista.reserve(static_cast<std::size_t>(nfe_.Det.Count()));
    for (std::size_t i = 0; i < static_cast<std::size_t>(nfe_.Det.Count()); ++i) {
        TDetCollectionItem& det = nfe_.Det[i];
        auto e = Elemento("det");
        // The number comes from the model and not from the loop counter: an entry at index 0 whose
        // nItem is 3 is written as item 3.
        e->SetAttribute("nItem", std::to_string(det.Prod.nItem));
        e->AppendChild(GerarProd(i));
        e->AppendChild(GerarImposto(i));
        // A pDevol of zero or less leaves this group out.
        if (det.pDevol > Currency())
            e->AppendChild(GerarImpostoDevol(i));
        e->AppendChild(Campo(L::det::infAdProd, det.infAdProd));
        e->AppendChild(GerarObsItem(i));
        e->AppendChild(Campo(L::det::vItem, det.vItem));
        e->AppendChild(GerarDFeReferenciado(det.DFeReferenciado));
        lista.push_back(std::move(e));
    }
    // Checked once with the final count, after the nodes have been built, and not item by item.
    VerificaLimite(L::det::limite, lista.size());
    return lista;
}

// Records an alert when a barcode fails the GTIN check and leaves the value alone. The validator's
// own message is preferred; the general one stands in when the verdict carries no text.
void TNFeXmlWriter::AlertaGTIN(const L::TCampoLayout& c, const std::string& gtin)
{
    // The comparison is exact and does not trim, so a value made of spaces goes on to the
    // validator, while an empty one or the SEM GTIN text has no digits to check.
    if (gtin.empty() || gtin == SemGTIN)
        return;
    const qvvalidator::Verdict v = qvvalidator::validate(qvvalidator::DocumentKind::Gtin, gtin);
    if (!v.valid)
        Alerta(c, v.message.empty() ? std::string(MsgConteudoInvalido) : v.message);
}

// Assembles prod from top to bottom, with tests on the layout version deciding which elements
// exist. It needs write access to the item: the barcodes and the description it replaces stay
// replaced in nfe_ after the call, so whoever reads the model later sees the values that were
// written.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarProd(std::size_t i)
{
    namespace F = L::prod;
    TProd& prod = nfe_.Det[i].Prod;
    const TIde& ide = nfe_.Ide;
    // Blank barcodes are written as "SEM GTIN" from layout 4.00 for notes
    // issued after 1 December 2018.
    const bool semGTIN = Desde(4.00) && DateOf(ide.dEmi) > EncodeDate(2018, 12, 1);
    // The date test above is strict and ignores the time: a note of 1 December 2018 at 18:00 is
    // cut to its date, compares equal and keeps its blank barcode, while one of 2 December gets
    // the text. Trim makes a barcode of spaces count as blank.
    if (semGTIN && Trim(prod.cEAN).empty())
        prod.cEAN = SemGTIN;
    // The item is picked by its nItem, not by its position in the list. The replacement has to
    // happen before xProd is appended below.
    if (prod.nItem == 1 && ide.tpAmb == taHomologacao && ide.modelo == 65)
        prod.xProd = DescricaoHomologacao;

    auto e = Elemento("prod");
    e->AppendChild(Campo(F::cProd, prod.cProd));
    e->AppendChild(Campo(F::cEAN, prod.cEAN));
    // Runs after the blank barcode has been filled, so an item without a code reaches it as SEM
    // GTIN and raises no alert.
    AlertaGTIN(F::cEAN, prod.cEAN);
    e->AppendChild(Campo(F::cBarra, prod.cBarra));
    e->AppendChild(Campo(F::xProd, prod.xProd));
    // The last argument is the number of required occurrences: 1 makes NCM mandatory from layout
    // 2.00, 0 leaves it optional in older ones.
    e->AppendChild(Campo(F::NCM, prod.NCM, Desde(2.00) ? 1 : 0));
    // The NVE nodes go straight into prod, with no element around them.
    Anexa(*e, GerarNVE(i));
    // From layout 4.00 the scale indicator and the manufacturer's CNPJ depend on CEST: they are
    // written only when it holds at least one digit. Older layouts use a different layout row for
    // CEST and have none of the other elements of this branch.
    if (Desde(4.00)) {
        // Punctuation is dropped before the test, so 12.345.67 becomes 1234567 and a value with no
        // digits counts as absent.
        const std::string cest = OnlyNumber(prod.CEST);
        if (!cest.empty()) {
            e->AppendChild(Campo(F::CEST, cest));
            e->AppendChild(Campo(F::indEscala, IndEscalaParaTexto(prod.indEscala)));
            e->AppendChild(Campo(F::CNPJFab, prod.CNPJFab));
        }
        e->AppendChild(Campo(F::cBenef, prod.cBenef));
        TNos creditos;
        // Unlike the other list builders called here, this one fills a list passed to it, which is
        // then moved into prod.
        GerarGCred(i, creditos);
        Anexa(*e, std::move(creditos));
    } else {
        e->AppendChild(Campo(F::CESTAntigo, OnlyNumber(prod.CEST)));
    }
    e->AppendChild(Campo(F::tpCredPresIBSZFM, TpCredPresIBSZFMParaTexto(prod.tpCredPresIBSZFM)));
    e->AppendChild(Campo(F::EXTIPI, prod.EXTIPI));
    e->AppendChild(Campo(F::CFOP, OnlyNumber(prod.CFOP)));
    e->AppendChild(Campo(F::uCom, prod.uCom));
    e->AppendChild(Campo(F::qCom, prod.qCom));
    e->AppendChild(Campo(F::vUnCom, prod.vUnCom));
    e->AppendChild(Campo(F::vProd, prod.vProd));
    // The taxable unit's barcode is judged on its own. An item with a real code in cEAN and a
    // blank cEANTrib keeps the first and gets SEM GTIN in the second.
    if (semGTIN && Trim(prod.cEANTrib).empty())
        prod.cEANTrib = SemGTIN;
    e->AppendChild(Campo(F::cEANTrib, prod.cEANTrib));
    AlertaGTIN(F::cEANTrib, prod.cEANTrib);
    e->AppendChild(Campo(F::cBarraTrib, prod.cBarraTrib));
    e->AppendChild(Campo(F::uTrib, prod.uTrib));
    e->AppendChild(Campo(F::qTrib, prod.qTrib));
    e->AppendChild(Campo(F::vUnTrib, prod.vUnTrib));
    e->AppendChild(Campo(F::vFrete, prod.vFrete));
    e->AppendChild(Campo(F::vSeg, prod.vSeg));
    e->AppendChild(Campo(F::vDesc, prod.vDesc));
    e->AppendChild(Campo(F::vOutro, prod.vOutro));
    if (Desde(2.00))
        e->AppendChild(Campo(F::indTot, IndicadorTotalParaTexto(prod.IndTot)));
    // Written just for a yes; with any other value the element is left out instead of being
    // written as a no.
    if (Desde(4.00) && prod.indBemMovelUsado == tieSim)
        e->AppendChild(Campo(F::indBemMovelUsado, IndicadorExParaTexto(prod.indBemMovelUsado)));
    Anexa(*e, GerarDI(i));
    Anexa(*e, GerarDetExport(i));
    e->AppendChild(Campo(F::xPed, prod.xPed));
    e->AppendChild(Campo(F::nItemPed, OnlyNumber(prod.nItemPed)));
    e->AppendChild(Campo(F::nFCI, prod.nFCI));
    // Batch data has its own group from layout 4.00. In older layouts GerarMed writes batch,
    // quantity and dates inside med.
    if (Desde(4.00))
        Anexa(*e, GerarRastro(i));
    // The vehicle, medicine, weapon and fuel groups are decided independently, each by its builder
    // from its own part of the model.
    e->AppendChild(GerarVeicProd(i));
    Anexa(*e, GerarMed(i));
    Anexa(*e, GerarArma(i));
    e->AppendChild(GerarComb(i));
    e->AppendChild(Campo(F::nRECOPI, prod.nRECOPI));
    // The number is optional, so the check is skipped for a blank one. The element has been
    // appended by now and stays, whatever the result.
    if (!Trim(prod.nRECOPI).empty() && !NumeroRECOPIValido(prod.nRECOPI))
        Alerta(F::nRECOPI, MsgConteudoInvalido);
    return e;
}

// Returns bare NVE nodes, one per code. A code in the wrong format gets an alert but keeps its
// place in the list.
TNFeXmlWriter::TNos TNFeXmlWriter::GerarNVE(std::size_t i)
{
    namespace F = L::NVE;
    TNos lista;
    for (const TNVECollectionItem& nve : nfe_.Det[i].Prod.NVE) {
        lista.push_back(Campo(F::NVE, nve.NVE));
        if (!CodigoNVEValido(nve.NVE))
            Alerta(F::NVE, MsgConteudoInvalido);
    }
    VerificaLimite(F::limite, lista.size());
    return lista;
}

// Builds one DI per import declaration of the item. The loop counts positions because GerarAdi
// needs the declaration's index to find its additions again in the model.
TNFeXmlWriter::TNos TNFeXmlWriter::GerarDI(std::size_t i)
{
    namespace F = L::DI;
    TNos lista;
    const TDICollection& declaracoes = nfe_.Det[i].Prod.DI;
    for (std::size_t d = 0; d < static_cast<std::size_t>(declaracoes.Count()); ++d) {
        const TDICollectionItem& di = declaracoes[d];
        auto e = Elemento("DI");
        e->AppendChild(Campo(F::nDI, di.nDi));
        e->AppendChild(Campo(F::dDI, Data(di.dDi)));
        e->AppendChild(Campo(F::xLocDesemb, di.xLocDesemb));
        e->AppendChild(Campo(F::UFDesemb, di.UFDesemb));
        // The state of clearance is checked even when empty, whereas the third party's state
        // further down is optional and is checked only when filled.
        if (!SiglaUFValida(di.UFDesemb))
            Alerta(F::UFDesemb, MsgConteudoInvalido);
        e->AppendChild(Campo(F::dDesemb, Data(di.dDesemb)));
        // Transport route, AFRMM, form of intermediation and third party exist from layout 3.00.
        // They sit between the clearance date and the exporter, so the block cannot move to the
        // end.
        if (Desde(3.00)) {
            e->AppendChild(Campo(F::tpViaTransp, TipoViaTranspParaTexto(di.tpViaTransp)));
            // The AFRMM amount is mandatory for sea transport and optional for other routes.
            e->AppendChild(Campo(F::vAFRMM, di.vAFRMM, di.tpViaTransp == tvMaritima ? 1 : 0));
            e->AppendChild(Campo(F::tpIntermedio, TipoIntermedioParaTexto(di.tpIntermedio)));
            e->AppendChild(CriaNoCNPJouCPF(F::CNPJCPF.idCNPJ, F::CNPJCPF.idCPF, di.CNPJ, false, true));
            e->AppendChild(Campo(F::UFTerceiro, di.UFTerceiro));
            if (!di.UFTerceiro.empty() && !SiglaUFValida(di.UFTerceiro))
                Alerta(F::UFTerceiro, MsgConteudoInvalido);
        }
        e->AppendChild(Campo(F::cExportador, di.cExportador));
        Anexa(*e, GerarAdi(i, d));
        lista.push_back(std::move(e));
    }
    VerificaLimite(F::limite, lista.size());
    return lista;
}

// Writes the additions of one declaration. Both indexes are used without a range check, so they
// must come from loops such as those in GerarDet and GerarDI.
TNFeXmlWriter::TNos TNFeXmlWriter::GerarAdi(std::size_t i, std::size_t di)
{
    namespace F = L::adi;
    TNos lista;
    for (const TAdiCollectionItem& adi : nfe_.Det[i].Prod.DI[di].adi) {
        auto e = Elemento("adi");
        e->AppendChild(Campo(F::nAdicao, adi.nAdicao));
        // The element is nSeqAdic although the model's member is nSeqAdi.
        e->AppendChild(Campo(F::nSeqAdic, adi.nSeqAdi));
        e->AppendChild(Campo(F::cFabricante, adi.cFabricante));
        e->AppendChild(Campo(F::vDescDI, adi.vDescDI));
        e->AppendChild(Campo(F::nDraw, adi.nDraw));
        if (!Trim(adi.nDraw).empty() && !NumeroDrawbackValido(adi.nDraw))
            Alerta(F::nDraw, MsgConteudoInvalido);
        lista.push_back(std::move(e));
    }
    // The limit applies to each declaration separately, since the list starts empty on every call.
    VerificaLimite(F::limite, lista.size());
    return lista;
}

// Builds one detExport per export entry, with the drawback number and, for an indirect export, the
// nested exportInd.
TNFeXmlWriter::TNos TNFeXmlWriter::GerarDetExport(std::size_t i)
{
    namespace F = L::detExport;
    TNos lista;
    for (const TdetExportCollectionItem& ex : nfe_.Det[i].Prod.detExport) {
        auto e = Elemento("detExport");
        e->AppendChild(Campo(F::nDraw, ex.nDraw));
        if (!Trim(ex.nDraw).empty() && !NumeroDrawbackValido(ex.nDraw))
            Alerta(F::nDraw, MsgConteudoInvalido);
        // Either the export registration or the note key opens the group. The quantity alone does
        // not: qExport 10 with both of them empty writes no exportInd.
        if (!ex.nRE.empty() || !ex.chNFe.empty()) {
            // AddChild creates the element inside e, so ind is just a handle for filling it and
            // must not be appended again.
            TElementoEscrito ind = e->AddChild("exportInd");
            ind->AppendChild(Campo(F::nRE, ex.nRE));
            if (!RegistroExportacaoValido(ex.nRE))
                Alerta(F::nRE, MsgConteudoInvalido);
            ind->AppendChild(Campo(F::chNFe, OnlyNumber(ex.chNFe)));
            if (!ChaveAcessoValida(ex.chNFe))
                Alerta(F::chNFe, MsgConteudoInvalido);
            ind->AppendChild(Campo(F::qExport, ex.qExport));
        }
        lista.push_back(std::move(e));
    }
    VerificaLimite(F::limite, lista.size());
    return lista;
}

// Builds one rastro per batch. It has no version test of its own and relies on GerarProd to call
// it from layout 4.00 on.
TNFeXmlWriter::TNos TNFeXmlWriter::GerarRastro(std::size_t i)
{
    namespace F = L::rastro;
    TNos lista;
    for (const TRastroCollectionItem& r : nfe_.Det[i].Prod.rastro) {
        auto e = Elemento("rastro");
        e->AppendChild(Campo(F::nLote, r.nLote));
        e->AppendChild(Campo(F::qLote, r.qLote));
        e->AppendChild(Campo(F::dFab, Data(r.dFab)));
        e->AppendChild(Campo(F::dVal, Data(r.dVal)));
        e->AppendChild(Campo(F::cAgreg, r.cAgreg));
        lista.push_back(std::move(e));
    }
    VerificaLimite(F::limite, lista.size());
    return lista;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarVeicProd(std::size_t i)
{
    namespace F = L::veicProd;
    const TveicProd& v = nfe_.Det[i].Prod.veicProd;
    // The chassis decides whether the item is a vehicle. Without one the group is dropped, even if
    // other vehicle fields are filled.
    if (Trim(v.chassi).empty())
        return nullptr;
    const bool v2 = Desde(2.00);
    auto e = Elemento("veicProd");
    e->AppendChild(Campo(F::tpOp, TipoOperacaoVeiculoParaTexto(v.tpOP)));
    e->AppendChild(Campo(F::chassi, v.chassi));
    e->AppendChild(Campo(F::cCor, v.cCor));
    e->AppendChild(Campo(F::xCor, v.xCor));
    e->AppendChild(Campo(F::pot, v.pot));
    // The same model value goes under cilin from layout 2.00 and under CM3 before it; CMT and CMKG
    // further down are switched in the same way.
    e->AppendChild(Campo(v2 ? F::cilin : F::CM3, v.Cilin));
    e->AppendChild(Campo(F::pesoL, v.pesoL));
    e->AppendChild(Campo(F::pesoB, v.pesoB));
    e->AppendChild(Campo(F::nSerie, v.nSerie));
    e->AppendChild(Campo(F::tpComb, v.tpComb));
    e->AppendChild(Campo(F::nMotor, v.nMotor));
    e->AppendChild(Campo(v2 ? F::CMT : F::CMKG, v.CMT));
    e->AppendChild(Campo(F::dist, v.dist));
    e->AppendChild(Campo(F::anoMod, v.anoMod));
    e->AppendChild(Campo(F::anoFab, v.anoFab));
    e->AppendChild(Campo(F::tpPint, v.tpPint));
    e->AppendChild(Campo(F::tpVeic, v.tpVeic));
    e->AppendChild(Campo(F::espVeic, v.espVeic));
    e->AppendChild(Campo(F::VIN, v.VIN));
    e->AppendChild(Campo(F::condVeic, CondicaoVeiculoParaTexto(v.condVeic)));
    e->AppendChild(Campo(F::cMod, v.cMod));
    if (v2) {
        e->AppendChild(Campo(F::cCorDENATRAN, v.cCorDENATRAN));
        e->AppendChild(Campo(F::lota, v.lota));
        e->AppendChild(Campo(F::tpRest, v.tpRest));
    }
    return e;
}

// Builds the medicine groups in one of two shapes. From layout 4.00 a med holds the ANVISA code
// and the exemption reason, since batches moved to GerarRastro; before that it holds the batch
// itself. The maximum price closes both shapes.
TNFeXmlWriter::TNos TNFeXmlWriter::GerarMed(std::size_t i)
{
    namespace F = L::med;
    TNos lista;
    const bool v4 = Desde(4.00);
    for (const TMedCollectionItem& m : nfe_.Det[i].Prod.med) {
        auto e = Elemento("med");
        if (v4) {
            e->AppendChild(Campo(F::cProdANVISA, m.cProdANVISA));
            e->AppendChild(Campo(F::xMotivoIsencao, m.xMotivoIsencao));
        } else {
            e->AppendChild(Campo(F::nLote, m.nLote));
            e->AppendChild(Campo(F::qLote, m.qLote));
            e->AppendChild(Campo(F::dFab, Data(m.dFab)));
            e->AppendChild(Campo(F::dVal, Data(m.dVal)));
        }
        e->AppendChild(Campo(F::vPMC, m.vPMC));
        lista.push_back(std::move(e));
    }
    // The permitted number of groups differs between the two shapes, so the limit is chosen by the
    // same flag.
    VerificaLimite(v4 ? F::limite : F::limiteAntigo, lista.size());
    return lista;
}

// Builds one arma per weapon listed for the item; an empty list gives no nodes.
TNFeXmlWriter::TNos TNFeXmlWriter::GerarArma(std::size_t i)
{
    namespace F = L::arma;
    TNos lista;
    for (const TArmaCollectionItem& a : nfe_.Det[i].Prod.arma) {
        auto e = Elemento("arma");
        e->AppendChild(Campo(F::tpArma, TipoArmaParaTexto(a.tpArma)));
        e->AppendChild(Campo(F::nSerie, a.nSerie));
        e->AppendChild(Campo(F::nCano, a.nCano));
        e->AppendChild(Campo(F::descr, a.descr));
        lista.push_back(std::move(e));
    }
    VerificaLimite(F::limite, lista.size());
    return lista;
}

// Builds the fuel group. An ANP product code below 1 means that the item is not a fuel, whatever
// else comb holds.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarComb(std::size_t i)
{
    namespace F = L::comb;
    const TComb& comb = nfe_.Det[i].Prod.comb;
    if (comb.cProdANP < 1)
        return nullptr;
    auto e = Elemento("comb");
    e->AppendChild(Campo(F::cProdANP, comb.cProdANP));
    if (Desde(4.00)) {
        e->AppendChild(Campo(F::descANP, comb.descANP));
        // The gas shares and the starting value belong to a single product code; for other fuels
        // they are not written even when the model holds them.
        if (comb.cProdANP == F::cProdANPGLP) {
            // A share of exactly 100 is written with two places and is optional.
            auto parcela = [&](const L::TCampoLayout& c, Currency v) {
                // The comparison is exact: 100 takes this path, while 99.99 follows the format and
                // the occurrence rule of the layout row.
                if (v == Currency::fromInt(100))
                    return NoTipado(tcDe2, c.id, c.tag, c.min, c.max, 0, v, c.descricao);
                return Campo(c, v);
            };
            e->AppendChild(parcela(F::pGLP, comb.pGLP));
            e->AppendChild(parcela(F::pGNn, comb.pGNn));
            e->AppendChild(parcela(F::pGNi, comb.pGNi));
            e->AppendChild(Campo(F::vPart, comb.vPart));
        }
    } else {
        e->AppendChild(Campo(F::pMixGN, comb.pMixGN));
    }
    if (!Trim(comb.CODIF).empty())
        e->AppendChild(Campo(F::CODIF, comb.CODIF));
    // Tested against zero and not for being positive, so a negative quantity is written too.
    if (comb.qTemp != Currency())
        e->AppendChild(Campo(F::qTemp, comb.qTemp));

    const Currency zero;
    // True when none of the eight ICMS amounts is above zero. It matters just for layouts before
    // 2.00, where it chooses between the two endings of the group.
    const bool semICMS = comb.ICMS.vBCICMS <= zero && comb.ICMS.vICMS <= zero && comb.ICMS.vBCICMSST <= zero
                         && comb.ICMS.vICMSST <= zero && comb.ICMSInter.vBCICMSSTDest <= zero
                         && comb.ICMSInter.vICMSSTDest <= zero && comb.ICMSCons.vBCICMSSTCons <= zero
                         && comb.ICMSCons.vICMSSTCons <= zero;
    // A layout 1.10 note with vICMS 12.00 takes the second branch and writes the ICMS groups; with
    // no amounts it takes the first and writes the state of consumption. From 2.00 the first
    // branch applies even when ICMS amounts are present, and these are then not written.
    if (Desde(2.00) || semICMS) {
        e->AppendChild(Campo(F::UFCons, comb.UFcons));
        // The alert names the model's property (UFcons), not the element.
        if (!SiglaUFValida(comb.UFcons))
            RegistraAlerta(F::UFCons.id, "UFcons", F::UFCons.descricao, MsgConteudoInvalido);
        e->AppendChild(GerarCIDE(i));
        // A nozzle number above zero marks the pump readings as present. GerarEncerrante has no
        // test of its own.
        if (comb.encerrante.nBico > 0)
            e->AppendChild(GerarEncerrante(i));
        e->AppendChild(Campo(F::pBio, comb.pBio));
        Anexa(*e, GerarOrigComb(i));
    } else {
        e->AppendChild(GerarCIDE(i));
        // This one is written unconditionally in this branch, while the two after it can be
        // absent.
        e->AppendChild(GerarICMSComb(i));
        e->AppendChild(GerarICMSInter(i));
        e->AppendChild(GerarICMSCons(i));
    }
    return e;
}

// Returns null when quantity, rate and amount are all zero or less; one positive value is enough
// to write the three elements.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarCIDE(std::size_t i)
{
    namespace F = L::CIDE;
    const TCIDE& c = nfe_.Det[i].Prod.comb.CIDE;
    const Currency zero;
    if (c.qBCProd <= zero && c.vAliqProd <= zero && c.vCIDE <= zero)
        return nullptr;
    auto e = Elemento("CIDE");
    e->AppendChild(Campo(F::qBCProd, c.qBCProd));
    e->AppendChild(Campo(F::vAliqProd, c.vAliqProd));
    e->AppendChild(Campo(F::vCIDE, c.vCIDE));
    return e;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarEncerrante(std::size_t i)
{
    namespace F = L::encerrante;
    const Tencerrante& enc = nfe_.Det[i].Prod.comb.encerrante;
    auto e = Elemento("encerrante");
    e->AppendChild(Campo(F::nBico, enc.nBico));
    e->AppendChild(Campo(F::nBomba, enc.nBomba));
    e->AppendChild(Campo(F::nTanque, enc.nTanque));
    e->AppendChild(Campo(F::vEncIni, enc.vEncIni));
    e->AppendChild(Campo(F::vEncFin, enc.vEncFin));
    return e;
}

// Lists the origins of the fuel. GerarComb calls it just in the branch used from layout 2.00 or
// without ICMS amounts.
TNFeXmlWriter::TNos TNFeXmlWriter::GerarOrigComb(std::size_t i)
{
    namespace F = L::origComb;
    TNos lista;
    for (const TorigCombCollectionItem& o : nfe_.Det[i].Prod.comb.origComb) {
        auto e = Elemento("origComb");
        e->AppendChild(Campo(F::indImport, IndImportParaTexto(o.indImport)));
        e->AppendChild(Campo(F::cUFOrig, o.cUFOrig));
        e->AppendChild(Campo(F::pOrig, o.pOrig));
        lista.push_back(std::move(e));
    }
    VerificaLimite(F::limite, lista.size());
    return lista;
}

// Has no test for empty amounts, so a call yields an element even when the four values are zero.
TNFeXmlWriter::TNo TNFeXmlWriter::GerarICMSComb(std::size_t i)
{
    namespace F = L::ICMSComb;
    const TICMSComb& c = nfe_.Det[i].Prod.comb.ICMS;
    auto e = Elemento("ICMSComb");
    e->AppendChild(Campo(F::vBCICMS, c.vBCICMS));
    e->AppendChild(Campo(F::vICMS, c.vICMS));
    e->AppendChild(Campo(F::vBCICMSST, c.vBCICMSST));
    e->AppendChild(Campo(F::vICMSST, c.vICMSST));
    return e;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarICMSInter(std::size_t i)
{
    namespace F = L::ICMSInter;
    const TICMSInter& c = nfe_.Det[i].Prod.comb.ICMSInter;
    if (c.vBCICMSSTDest <= Currency() && c.vICMSSTDest <= Currency())
        return nullptr;
    auto e = Elemento("ICMSInter");
    e->AppendChild(Campo(F::vBCICMSSTDest, c.vBCICMSSTDest));
    e->AppendChild(Campo(F::vICMSSTDest, c.vICMSSTDest));
    return e;
}

TNFeXmlWriter::TNo TNFeXmlWriter::GerarICMSCons(std::size_t i)
{
    namespace F = L::ICMSCons;
    const TICMSCons& c = nfe_.Det[i].Prod.comb.ICMSCons;
    // The state alone is enough here: UFcons SP with both amounts at zero still writes the group,
    // unlike GerarICMSInter, which looks at amounts only.
    if (c.vBCICMSSTCons <= Currency() && c.vICMSSTCons <= Currency() && c.UFcons.empty())
        return nullptr;
    auto e = Elemento("ICMSCons");
    e->AppendChild(Campo(F::vBCICMSSTCons, c.vBCICMSSTCons));
    e->AppendChild(Campo(F::vICMSSTCons, c.vICMSSTCons));
    e->AppendChild(Campo(F::UFCons, c.UFcons));
    if (!SiglaUFValida(c.UFcons))
        RegistraAlerta(F::UFCons.id, "UFcons", F::UFCons.descricao, MsgConteudoInvalido);
    return e;
}

} // namespace qvfiscal
