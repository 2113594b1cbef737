#pragma once
// The options between the print-out base and the layouts: the A4 DANFE of an
// NF-e (stub, invoice, duplicates, payments, details of vehicles, medicines,
// arms, fuel and batches, tax percentage) with the composers of its item and
// additional texts, and the DANFCe of an NFC-e (roll width, items, QR code
// and logo beside the texts, payment descriptions). Neither prints: that is
// the layouts' work.
#include "fiscal/services/QvDFeDANFeReport.h"

#include <set>

namespace qvfiscal {

struct TpagCollectionItem;

// TImprimirUnidQtdeValor, TImprimeDescAcrescItem, TPercentualTributos and
// TInformacoesDePagamento are code tables of ConversaoNFe.h; TPosRecibo and
// TPosReciboLayout of DFeConversao.h.
enum TDetVeiculo {
    dv_tpOp,
    dv_chassi,
    dv_cCor,
    dv_xCor,
    dv_pot,
    dv_cilin,
    dv_pesoL,
    dv_pesoB,
    dv_nSerie,
    dv_tpComb,
    dv_nMotor,
    dv_CMT,
    dv_dist,
    dv_anoMod,
    dv_anoFab,
    dv_tpPint,
    dv_tpVeic,
    dv_espVeic,
    dv_VIN,
    dv_condVeic,
    dv_cMod,
    dv_cCorDENATRAN,
    dv_lota,
    dv_tpRest
};
enum TDetMedicamento { dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC };
enum TDetArmamento { da_tpArma, da_nSerie, da_nCano, da_descr };
enum TDetCombustivel { dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd, dc_vAliqProd, dc_vCIDE };
enum TDetRastro { dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg };
enum TDescricaoPagamento { icaTipo, icaBandeira, icaAutorizacao };

class TQvNFeDANFEClass : public TQvDFeDANFeReport {
public:
    TImprimirUnidQtdeValor ImprimeValor = iuComercial;
    bool ImprimeDescPorPercentual = false;
    bool ImprimeDetalhamentoEspecifico = true;
    TImprimeDescAcrescItem ImprimeDescAcrescItem = idaiSempre;
    TPosRecibo PosCanhoto = prCabecalho;
    TPosReciboLayout PosCanhotoLayout = prlPadrao;
    bool ExibeResumoCanhoto = true;
    std::string TextoResumoCanhoto;
    bool ExibeCampoFatura = true;
    bool ExibeDadosISSQN = false;
    bool ExibeDadosDocReferenciados = true;
    bool ExibeDadosInscricaoSuframa = true;
    std::set<TDetVeiculo> DetVeiculos{dv_chassi, dv_xCor, dv_nSerie, dv_tpComb, dv_nMotor, dv_anoMod, dv_anoFab};
    std::set<TDetMedicamento> DetMedicamentos{dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC};
    std::set<TDetArmamento> DetArmamentos{da_tpArma, da_nSerie, da_nCano, da_descr};
    std::set<TDetCombustivel> DetCombustiveis{dc_cProdANP, dc_CODIF,   dc_qTemp,     dc_UFCons,
                                              dc_CIDE,     dc_qBCProd, dc_vAliqProd, dc_vCIDE};
    std::set<TDetRastro> DetRastros{dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg};
    TPercentualTributos TributosPercentual() const { return FTributosPercentual; }
    // Anything but ptPersonalizado resets the custom percentage to 0.
    void SetTributosPercentual(TPercentualTributos v);
    double TributosPercentualPersonalizado() const { return FTributosPercentualPersonalizado; }
    // Kept only while TributosPercentual is ptPersonalizado (0 otherwise).
    void SetTributosPercentualPersonalizado(double v);
    bool ExpandirDadosAdicionaisAuto = false;
    TInformacoesDePagamento ExibeCampoDePagamento = eipNunca;
    bool FormularioContinuo() const { return FFormularioContinuo; }
    void SetFormularioContinuo(bool v) { FFormularioContinuo = v; }
    bool Etiqueta = false;
    bool FormatarNumeroDocumento = true;
    bool ExibeCampoDuplicata = true;

    std::string ClassName() const override { return "TQvNFeDANFEClass"; }

    std::string ManterinfAdProd(const TNFe& aNFE, int inItem) override;
    virtual std::string ManterVeiculos(const TNFe& aNFE, int inItem);
    virtual std::string ManterMedicamentos(const TNFe& aNFE, int inItem);
    virtual std::string ManterArma(const TNFe& aNFE, int inItem);
    virtual std::string ManterCombustivel(const TNFe& aNFE, int inItem);
    virtual std::string ManterRastro(const TNFe& aNFE, int inItem);
    virtual double ManterVDesc(Currency dvDesc, double dVUnCom, double dQCom);
    virtual std::string ManterDocreferenciados(const TNFe& aNFE);
    virtual std::string ManterContingencia(const TNFe& aNFE);
    virtual double ManterVTribPerc(double dVTotTrib, double dVProd, double dVNF);
    virtual std::string ManterValAprox(const TNFe& aNFE, int inItem);

    bool ManterColunaDesconto(double Value) const;
    std::string ManterProtocolo(const TNFe& aNFE);
    std::string ManterSuframa(const TNFe& aNFE);
    std::string ManterPagamentos(const TNFe& aNFE);
    std::string ManterInformacoesDadosAdicionais(const TNFe& aNFE);

private:
    TPercentualTributos FTributosPercentual = ptValorProdutos;
    double FTributosPercentualPersonalizado = 0;
};

class TQvNFeDANFCEClass : public TQvDFeDANFeReport {
public:
    int LarguraBobina = 302;
    bool ImprimeDescAcrescItem = true;
    bool ImprimeItens = true;
    bool ImprimeQRCodeLateral = false;
    bool ImprimeLogoLateral = false;
    int EspacoFinal = 38;
    std::set<TDescricaoPagamento> DescricaoPagamentos{icaTipo, icaBandeira};
    bool ImprimeEmUmaLinha() const { return FImprimeEmUmaLinha; }
    // Setting either to true clears the other.
    void SetImprimeEmUmaLinha(bool v);
    bool ImprimeEmDuasLinhas() const { return FImprimeEmDuasLinhas; }
    void SetImprimeEmDuasLinhas(bool v);
    bool FormularioContinuo() const { return FFormularioContinuo; }
    void SetFormularioContinuo(bool v) { FFormularioContinuo = v; }
    bool FormatarNumeroDocumento = true;
    Currency vTroco; // change printed when the note carries none
    bool ViaConsumidor = false;

    std::string ClassName() const override { return "TQvNFeDANFCEClass"; }

    virtual std::string ManterDescricaoPagamentos(const TpagCollectionItem& aPagto);

private:
    bool FImprimeEmUmaLinha = false;
    bool FImprimeEmDuasLinhas = false;
};

} // namespace qvfiscal
