/*
 * Composes the texts and figures that NF-e and NFC-e print-outs show beyond the plain fields:
 * details under an item, the additional-data block, tax and discount figures, payment
 * descriptions. The composers read the note together with the option members of the object and
 * hand back a string or a number. ManterinfAdProd gathers the pieces of one item,
 * ManterInformacoesDadosAdicionais those of the whole note. A piece that does not apply comes back
 * empty, so both gatherers concatenate without checks. Pieces carry their own separators or line
 * breaks, and the order of concatenation is the printed order.
 */
#include "fiscal/services/QvNFeDANFEClass.h"

#include "fiscal/base/AccessKey.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/nfe/DescricaoNFe.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/services/TextoImpressao.h"

#include <cmath>

namespace qvfiscal {

namespace {

// The joining rule of the referenced documents and payments: the label once,
// then each value in parentheses, labels repeated only when they change.
void JuntaSePresente(std::string& atual, bool presente, const std::string& rotulo, const std::string& valor,
                     bool comParenteses = true)
{
    // An absent value leaves the text untouched, so callers can offer one candidate after another
    // without testing first.
    if (!presente)
        return;
    // With the label "NFe Ref.:" and the values A and B, the text grows from empty to "NFe
    // Ref.:(A)" and then to "NFe Ref.:(A), (B)". A label not yet in the text is added after a
    // comma.
    if (atual.empty())
        atual = rotulo;
    else if (atual.find(rotulo) != std::string::npos)
        atual += ", ";
    else
        atual += ", " + rotulo;
    atual += comParenteses ? "(" + valor + ")" : valor;
}

} // namespace

// Leaving ptPersonalizado loses the custom percentage for good: coming back to it later starts
// from 0, and the value must be set again.
void TQvNFeDANFEClass::SetTributosPercentual(TPercentualTributos v)
{
    FTributosPercentual = v;
    if (v != ptPersonalizado)
        FTributosPercentualPersonalizado = 0;
}

// Needs SetTributosPercentual(ptPersonalizado) beforehand. Given 12.5 while the basis is
// ptValorNF, it stores 0, and a later change of basis does not bring the 12.5 back.
void TQvNFeDANFEClass::SetTributosPercentualPersonalizado(double v)
{
    FTributosPercentualPersonalizado = FTributosPercentual == ptPersonalizado ? v : 0;
}

// Appends to the base class text the approximate taxes and then the product-specific details.
// ImprimeDetalhamentoEspecifico switches off only the latter; the tax text obeys
// ExibeTotalTributosItem. An item with no vehicle, medicine, batch, arm or fuel data gains nothing
// from the five detail calls, so no product type has to be tested here.
std::string TQvNFeDANFEClass::ManterinfAdProd(const TNFe& aNFE, int inItem)
{
    std::string t = TQvDFeDANFeReport::ManterinfAdProd(aNFE, inItem) + ManterValAprox(aNFE, inItem);
    if (ImprimeDetalhamentoEspecifico)
        t += ManterVeiculos(aNFE, inItem) + ManterMedicamentos(aNFE, inItem) + ManterRastro(aNFE, inItem)
             + ManterArma(aNFE, inItem) + ManterCombustivel(aNFE, inItem);
    return t;
}

std::string TQvNFeDANFEClass::ManterValAprox(const TNFe& aNFE, int inItem)
{
    // ItemValido has to pass before Det is indexed; the other item composers keep the same order.
    if (!ItemValido(aNFE, inItem) || !ExibeTotalTributosItem)
        return {};
    const auto& det = aNFE.Det[inItem];
    if (det.Imposto.vTotTrib.raw() == 0)
        return {};
    std::string t = SeparadorDetalhamentos() + "Val Aprox Tributos: " + TextoValorBr(det.Imposto.vTotTrib.toDouble());
    // The product value is the base unless the basis is ptValorNF, which adds the item's freight,
    // other expenses, insurance, IPI and ICMS-ST. The item's discount does not enter either base.
    Currency base = det.Prod.vProd;
    if (FTributosPercentual == ptValorNF)
        base = det.Prod.vProd + det.Prod.vFrete + det.Prod.vOutro + det.Prod.vSeg + det.Imposto.IPI.vIPI
               + det.Imposto.ICMS.vICMSST;
    // A zero base would divide by zero, so the value is then printed without a percentage. With
    // vTotTrib 18 and vProd 100 the text shows 18%; under ptValorNF with 20 of freight it is 18 *
    // 100 / 120, that is 15%.
    if (base.raw() != 0)
        t += " (" + TextoValorBr(det.Imposto.vTotTrib.toDouble() * 100 / base.toDouble()) + "%)";
    return t;
}

// The chassis number decides whether the item is a vehicle: when it is empty, nothing is printed
// even if other vehicle fields are filled.
std::string TQvNFeDANFEClass::ManterVeiculos(const TNFe& aNFE, int inItem)
{
    if (!ItemValido(aNFE, inItem))
        return {};
    const TveicProd& v = aNFE.Det[inItem].Prod.veicProd;
    if (v.chassi.empty())
        return {};
    const std::string s = SeparadorDetalhamentos();
    std::string t = s;
    // DetVeiculos is an ordered set, so the fields come out in the order of the TDetVeiculo
    // enumerators, not in the order they were inserted. Reordering the enum changes the print-out,
    // and a new enumerator needs its own case here or it prints just a separator.
    for (TDetVeiculo d : DetVeiculos) {
        switch (d) {
        case dv_tpOp: t += "TIPO DA OPERAÇÃO: " + TipoOperacaoVeiculoParaDescricao(v.tpOP); break;
        case dv_chassi: t += "CHASSI: " + v.chassi; break;
        case dv_cCor: t += "CÓDIGO DA COR: " + v.cCor; break;
        case dv_xCor: t += "NOME DA COR: " + v.xCor; break;
        case dv_pot: t += "POTÊNCIA DO MOTOR: " + v.pot; break;
        case dv_cilin: t += "CILINDRADAS: " + v.Cilin; break;
        case dv_pesoL: t += "PESO LÍQUIDO: " + v.pesoL; break;
        case dv_pesoB: t += "PESO BRUTO: " + v.pesoB; break;
        case dv_nSerie: t += "NÚMERO DE SÉRIE: " + v.nSerie; break;
        case dv_tpComb: t += "COMBUSTÍVEL: " + TipoCombustivelParaDescricao(v.tpComb); break;
        case dv_nMotor: t += "NÚMERO DO MOTOR: " + v.nMotor; break;
        case dv_CMT: t += "CAP. MÁX. TRAÇÃO: " + v.CMT; break;
        case dv_dist: t += "DISTÂNCIA ENTRE EIXOS: " + v.dist; break;
        case dv_anoMod: t += "ANO DO MODELO: " + std::to_string(v.anoMod); break;
        case dv_anoFab: t += "ANO DE FABRICAÇÃO: " + std::to_string(v.anoFab); break;
        case dv_tpPint: t += "TIPO DE PINTURA: " + v.tpPint; break;
        case dv_tpVeic: t += "TIPO DE VEÍCULO: " + TipoVeiculoParaDescricao(v.tpVeic); break;
        case dv_espVeic: t += "ESPÉCIE DO VEÍCULO: " + EspecieVeiculoParaDescricao(v.espVeic); break;
        case dv_VIN: t += "VIN (CHASSI): " + VINParaDescricao(v.VIN); break;
        case dv_condVeic: t += "CONDIÇÃO DO VEÍCULO: " + CondicaoVeiculoParaDescricao(v.condVeic); break;
        case dv_cMod: t += "CÓDIGO MARCA MODELO: " + v.cMod; break;
        case dv_cCorDENATRAN: t += "CÓDIGO COR DENATRAN: " + CorDENATRANParaDescricao(v.cCorDENATRAN); break;
        case dv_lota: t += "CAPACIDADE MÁXIMA DE LOTAÇÃO: " + std::to_string(v.lota); break;
        case dv_tpRest: t += "RESTRIÇÃO: " + RestricaoVeiculoParaDescricao(v.tpRest); break;
        }
        t += s;
    }
    return t;
}

// Prints each medicine entry of the item in turn, the separator standing before the first text and
// after each one.
std::string TQvNFeDANFEClass::ManterMedicamentos(const TNFe& aNFE, int inItem)
{
    if (!ItemValido(aNFE, inItem))
        return {};
    const TMedCollection& meds = aNFE.Det[inItem].Prod.med;
    if (meds.Count() == 0)
        return {};
    const std::string s = SeparadorDetalhamentos();
    std::string t = s;
    for (const TMedCollectionItem& m : meds) {
        // The version is a floating-point number, so the small tolerance keeps a 4.0 stored
        // slightly low on the right side. From 4.0 on, the ANVISA registration replaces the batch
        // fields and is printed whatever DetMedicamentos holds; batches of such notes come from
        // ManterRastro.
        if (aNFE.infNFe.Versao >= 4.0 - 1e-9) {
            t += "Registro ANVISA " + m.cProdANVISA + s;
        } else {
            if (DetMedicamentos.count(dm_nLote))
                t += "LOTE: " + m.nLote + s;
            if (DetMedicamentos.count(dm_qLote))
                t += "QTD: " + TextoValorBr(m.qLote.toDouble(), ",0.000") + s;
            if (DetMedicamentos.count(dm_dFab))
                t += "FAB: " + TextoDataBr(m.dFab) + s;
            if (DetMedicamentos.count(dm_dVal))
                t += "VAL: " + TextoDataBr(m.dVal) + s;
        }
        // The maximum price stands outside the version test, so it is printed for either layout,
        // but only when positive.
        if (DetMedicamentos.count(dm_vPMC) && m.vPMC.raw() > 0)
            t += "PMC: R$" + TextoValorBr(m.vPMC.toDouble()) + s;
    }
    return t;
}

// One item may hold several arms; their fields follow one another in a single run of text,
// filtered by DetArmamentos.
std::string TQvNFeDANFEClass::ManterArma(const TNFe& aNFE, int inItem)
{
    if (!ItemValido(aNFE, inItem))
        return {};
    const auto& armas = aNFE.Det[inItem].Prod.arma;
    if (armas.Count() == 0)
        return {};
    const std::string s = SeparadorDetalhamentos();
    std::string t = s;
    for (const TArmaCollectionItem& a : armas) {
        if (DetArmamentos.count(da_tpArma))
            t += "TIPO DE ARMA: " + TipoArmaParaDescricao(a.tpArma) + s;
        if (DetArmamentos.count(da_nSerie))
            t += "No. SÉRIE ARMA: " + a.nSerie + s;
        if (DetArmamentos.count(da_nCano))
            t += "No. SÉRIE CANO: " + a.nCano + s;
        if (DetArmamentos.count(da_descr))
            t += "DESCRIÇÃO ARMA: " + a.descr + s;
    }
    return t;
}

// A positive ANP product code marks the item as fuel, and without it the CIDE and pump data are
// not looked at either.
std::string TQvNFeDANFEClass::ManterCombustivel(const TNFe& aNFE, int inItem)
{
    if (!ItemValido(aNFE, inItem))
        return {};
    const TComb& c = aNFE.Det[inItem].Prod.comb;
    if (c.cProdANP <= 0)
        return {};
    const std::string s = SeparadorDetalhamentos();
    std::string t = s;
    auto tem = [&](TDetCombustivel d) { return DetCombustiveis.count(d) > 0; };
    if (tem(dc_cProdANP))
        t += "CÓD. PRODUTO ANP: " + std::to_string(c.cProdANP) + s;
    if (tem(dc_CODIF) && !c.CODIF.empty())
        t += "AUTORIZAÇÃO/CODIF: " + c.CODIF + s;
    if (tem(dc_qTemp) && c.qTemp.raw() > 0)
        t += "QTD. FATURADA TEMP. AMBIENTE: " + TextoValorBr(c.qTemp.toDouble(), ",0.0000") + s;
    if (tem(dc_UFCons))
        t += "UF DE CONSUMO: " + c.UFcons + s;
    // The CIDE lines appear only with a positive calculation base; after that each of the three
    // has its own option.
    if (c.CIDE.qBCProd.raw() > 0) {
        if (tem(dc_qBCProd))
            t += "BASE DE CÁLCULO CIDE: " + TextoValorBr(c.CIDE.qBCProd.toDouble(), ",0.0000") + s;
        if (tem(dc_vAliqProd))
            t += "ALÍQUOTA CIDE: " + TextoValorBr(c.CIDE.vAliqProd.toDouble(), ",0.0000") + s;
        if (tem(dc_vCIDE))
            t += "VALOR CIDE: " + TextoValorBr(c.CIDE.vCIDE.toDouble()) + s;
    }
    // Pump readings depend on a positive nozzle number and not on DetCombustiveis, so emptying
    // that set does not hide them. The pump number may be missing and is then left out, while tank
    // and both readings are printed even when zero.
    if (c.encerrante.nBico > 0) {
        t += "ENCERRANTE" + s;
        t += "BICO: " + std::to_string(c.encerrante.nBico) + s;
        if (c.encerrante.nBomba > 0)
            t += "BOMBA: " + std::to_string(c.encerrante.nBomba) + s;
        t += "TANQUE: " + std::to_string(c.encerrante.nTanque) + s;
        t += "NO INÍCIO: " + TextoValorBr(c.encerrante.vEncIni.toDouble(), ",0.000") + s;
        t += "NO FINAL: " + TextoValorBr(c.encerrante.vEncFin.toDouble(), ",0.000") + s;
    }
    return t;
}

// Works for any item with batch data, medicine or not. An empty DetRastros returns early, which
// avoids leaving a lone separator in the item text.
std::string TQvNFeDANFEClass::ManterRastro(const TNFe& aNFE, int inItem)
{
    if (!ItemValido(aNFE, inItem) || DetRastros.empty())
        return {};
    const auto& rastros = aNFE.Det[inItem].Prod.rastro;
    if (rastros.Count() == 0)
        return {};
    const std::string s = SeparadorDetalhamentos();
    std::string t = s;
    for (const TRastroCollectionItem& r : rastros) {
        if (DetRastros.count(dr_nLote))
            t += "LOTE: " + r.nLote + s;
        if (DetRastros.count(dr_qLote))
            t += "QTD: " + TextoValorBr(r.qLote.toDouble(), ",0.000") + s;
        if (DetRastros.count(dr_dFab))
            t += "FAB: " + TextoDataBr(r.dFab) + s;
        if (DetRastros.count(dr_dVal))
            t += "VAL: " + TextoDataBr(r.dVal) + s;
        if (DetRastros.count(dr_cAgreg) && !r.cAgreg.empty())
            t += "C.AGREGAÇÃO: " + r.cAgreg + s;
    }
    return t;
}

// Gives the discount either as money or as a percentage of unit price times quantity: 5 off 2
// units at 10 is 5 * 100 / 20 = 25. In percentage mode a price, quantity or discount that is not
// positive gives 0, which also keeps the division away from zero.
double TQvNFeDANFEClass::ManterVDesc(Currency dvDesc, double dVUnCom, double dQCom)
{
    if (!ImprimeDescPorPercentual)
        return dvDesc.toDouble();
    if (dvDesc.raw() > 0 && dVUnCom > 0 && dQCom > 0)
        return dvDesc.toDouble() * 100 / (dVUnCom * dQCom);
    return 0;
}

// Value matters only under idaiComValor, where zero or negative hides the column.
bool TQvNFeDANFEClass::ManterColunaDesconto(double Value) const
{
    switch (ImprimeDescAcrescItem) {
    case idaiSempre: return true;
    case idaiNunca: return false;
    case idaiComValor: return Value > 0;
    }
    return true;
}

// Percentage over totals supplied by the caller, unlike ManterValAprox, which builds its base from
// the item. A base that is not positive gives 0, and ptPersonalizado returns the stored percentage
// without looking at the amounts.
double TQvNFeDANFEClass::ManterVTribPerc(double dVTotTrib, double dVProd, double dVNF)
{
    switch (FTributosPercentual) {
    case ptValorProdutos: return dVProd > 0 ? dVTotTrib * 100 / dVProd : 0;
    case ptValorNF: return dVNF > 0 ? dVTotTrib * 100 / dVNF : 0;
    case ptPersonalizado: return FTributosPercentualPersonalizado;
    }
    return 0;
}

// Walks the references in the note's order and offers each kind to JuntaSePresente, which keeps
// those that are filled.
std::string TQvNFeDANFEClass::ManterDocreferenciados(const TNFe& aNFE)
{
    if (!ExibeDadosDocReferenciados || aNFE.Ide.NFref.Count() == 0)
        return {};
    std::string t;
    for (const TNFrefCollectionItem& r : aNFE.Ide.NFref) {
        // An access key starts with state (2 digits), year and month (4) and CNPJ (14), so the
        // document model sits at offset 20. The length test keeps substr within range; a shorter
        // key gets the "NFe Ref.:" label.
        const std::string modelo = r.refNFe.size() >= 22 ? r.refNFe.substr(20, 2) : std::string();
        const std::string rotulo = modelo == "59" ? "CFe-SAT Ref.:" : modelo == "65" ? "NFCe Ref.:" : "NFe Ref.:";
        // The value argument is built before the presence test runs, so the formatting helpers are
        // also called with the empty or default fields of kinds this reference does not use.
        JuntaSePresente(t, !r.refNFe.empty(), rotulo, ChaveEmBlocos(r.refNFe));
        JuntaSePresente(t, !r.refCTe.empty(), "CTe Ref.:", ChaveEmBlocos(r.refCTe));
        JuntaSePresente(t, static_cast<int>(r.RefECF.modelo) != 0, "ECF Ref.:",
                        "modelo: " + ModeloECFParaTexto(r.RefECF.modelo) + " ECF: " + r.RefECF.nECF
                            + " COO: " + r.RefECF.nCOO);
        JuntaSePresente(t, !r.RefNF.CNPJ.empty(), "NF Ref.:",
                        "série: " + std::to_string(r.RefNF.serie) + " número: " + std::to_string(r.RefNF.nNF)
                            + " emit: " + TextoCNPJouCPF(r.RefNF.CNPJ) + " modelo: " + std::to_string(r.RefNF.modelo));
        JuntaSePresente(t, r.RefNFP.nNF > 0, "NFP Ref.:",
                        "série: " + std::to_string(r.RefNFP.serie) + " número: " + std::to_string(r.RefNFP.nNF)
                            + " modelo: " + r.RefNFP.modelo + " emit: " + TextoCNPJouCPF(r.RefNFP.CNPJCPF)
                            + " IE: " + r.RefNFP.IE + " UF: " + CodigoParaUF(r.RefNFP.cUF));
    }
    return t.empty() ? t : t + SeparadorDetalhamentos();
}

// Chooses the contingency notice by emission type; types not listed, normal emission among them,
// give no text. The DPEC notice adds start time and reason, with a blank in place of a missing one
// so that its labels still appear.
std::string TQvNFeDANFEClass::ManterContingencia(const TNFe& aNFE)
{
    const std::string q = CaractereQuebraDeLinha();
    switch (aNFE.Ide.tpEmis) {
    case teContingencia:
    case teSCAN:
    case teFSDA:
    case teSVCAN:
    case teSVCRS:
    case teSVCSP:
    case teOffLine: return "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS" + q;
    case teDPEC:
        return "DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL" + q
               + "DATA/HORA INÍCIO: " + (aNFE.Ide.dhCont == 0 ? std::string(" ") : TextoDataHoraBr(aNFE.Ide.dhCont)) + q
               + "MOTIVO CONTINGÊNCIA: " + (aNFE.Ide.xJust.empty() ? std::string(" ") : aNFE.Ide.xJust) + q;
    default: return {};
    }
}

// Prints the protocol only for teContingencia and teFSDA with status exactly 100; other
// contingency types get the notice of ManterContingencia but no protocol line here.
std::string TQvNFeDANFEClass::ManterProtocolo(const TNFe& aNFE)
{
    const bool contingencia = aNFE.Ide.tpEmis == teContingencia || aNFE.Ide.tpEmis == teFSDA;
    if (!contingencia || aNFE.procNFe.cStat != 100)
        return {};
    return "PROTOCOLO DE AUTORIZAÇÃO DE USO: " + aNFE.procNFe.nProt + " " + TextoDataHoraBr(aNFE.procNFe.dhRecbto)
           + CaractereQuebraDeLinha();
}

std::string TQvNFeDANFEClass::ManterSuframa(const TNFe& aNFE)
{
    if (aNFE.Dest.ISUF.empty() || !ExibeDadosInscricaoSuframa)
        return {};
    return "INSCRIÇÃO SUFRAMA: " + aNFE.Dest.ISUF + CaractereQuebraDeLinha();
}

// Contributes only when payments are directed to the additional data (eipAdicionais).
std::string TQvNFeDANFEClass::ManterPagamentos(const TNFe& aNFE)
{
    if (ExibeCampoDePagamento != eipAdicionais || aNFE.pag.Count() == 0)
        return {};
    std::string t;
    // The opening parenthesis belongs to the label and the closing one is added after the loop, so
    // payments A and B give "Pagamento(s): (A, B)". The early return for an empty list is what
    // keeps a stray ")" from being printed.
    for (const TpagCollectionItem& p : aNFE.pag)
        JuntaSePresente(t, true, "Pagamento(s): (",
                        FormaPagamentoParaDescricao(p.tPag, p.xPag) + " R$" + TextoValorBr(p.vPag.toDouble()), false);
    return t + ")" + SeparadorDetalhamentos();
}

std::string TQvNFeDANFEClass::ManterInformacoesDadosAdicionais(const TNFe& aNFE)
{
    const std::string t = ManterProtocolo(aNFE) + ManterSuframa(aNFE) + ManterPagamentos(aNFE)
                          + ManterDocreferenciados(aNFE) + ManterInfAdFisco(aNFE) + ManterObsFisco(aNFE)
                          + ManterProcreferenciado(aNFE) + ManterInfContr(aNFE) + ManterInfCompl(aNFE)
                          + ManterContingencia(aNFE);
    // Conversion to CRLF waits until the pieces are joined, so they can all use the report's own
    // line-break character and none needs to know the final form.
    return ReplaceAll(t, CaractereQuebraDeLinha(), "\r\n");
}

// Passing false leaves the two-line option as it was, so both may be off but never both on.
void TQvNFeDANFCEClass::SetImprimeEmUmaLinha(bool v)
{
    FImprimeEmUmaLinha = v;
    if (v)
        FImprimeEmDuasLinhas = false;
}

void TQvNFeDANFCEClass::SetImprimeEmDuasLinhas(bool v)
{
    FImprimeEmDuasLinhas = v;
    if (v)
        FImprimeEmUmaLinha = false;
}

// The payment form is resolved outside the try block because the fallback needs it; a failure
// there reaches the caller.
std::string TQvNFeDANFCEClass::ManterDescricaoPagamentos(const TpagCollectionItem& aPagto)
{
    const std::string forma = FormaPagamentoParaDescricao(aPagto.tPag, aPagto.xPag);
    try {
        // The card brand is looked up even when icaBandeira is not selected, so a failing lookup
        // leads to the fallback in either case.
        const std::string bandeira = BandeiraCartaoParaDescricao(aPagto.tBand);
        const std::string autorizacao = aPagto.cAut.empty() ? std::string() : "- Aut: " + aPagto.cAut;
        std::string t;
        if (DescricaoPagamentos.count(icaTipo))
            t += forma + " ";
        if (DescricaoPagamentos.count(icaBandeira))
            t += bandeira + " ";
        // Comes last and has no trailing blank, while type and brand each end in one; the default
        // options therefore give a text ending in a blank.
        if (DescricaoPagamentos.count(icaAutorizacao))
            t += autorizacao;
        return t;
    } catch (const std::exception&) {
        return forma + " ";
    }
}

} // namespace qvfiscal
