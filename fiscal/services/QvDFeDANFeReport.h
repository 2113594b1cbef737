#pragma once
// The print-out link of the NF-e component: the entry points through which
// the component and its note collection print notes, events and voidings,
// the options that decide how item and additional texts read, and the item
// text rules (Manter…) every layout composes its texts with. Every DANFE and
// DANFCe layout derives from this class and overrides the entry points it
// supports; the ones it leaves raise "<name> não implementado em: <class>".
// A null note means every note of the linked component.
#include "fiscal/base/Currency.h"
#include "fiscal/base/DFeConversao.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/services/QvDFeReport.h"

#include <ostream>
#include <string>

namespace qvfiscal {

class TQvNFe;
struct TNFe;

enum TTributos { trbNenhum, trbNormal, trbSeparadamente };
enum TinfAdcProd { infNenhum, infDescricao, infSeparadamente };
enum TValorLiquido { TVLFrete, TVLDesconto, TVLOutros, TVLSeguros };
// A set of TValorLiquido (bit 1 << member).
using TValorLiquidoFlag = unsigned;
inline constexpr TValorLiquidoFlag ValorLiquido(TValorLiquido v) { return 1u << v; }
inline constexpr TValorLiquidoFlag kValorLiquidoTodos =
    ValorLiquido(TVLFrete) | ValorLiquido(TVLDesconto) | ValorLiquido(TVLOutros) | ValorLiquido(TVLSeguros);

class TQvDFeDANFeReport : public TQvDFeReport {
public:
    ~TQvDFeDANFeReport() override;

    // The component whose notes, events and voidings are printed; the
    // component's SetDANFE keeps both links pointing at each other.
    TQvNFe* QvNFe() const { return FQvNFe; }
    void SetQvNFe(TQvNFe* AQvNFe);

    TQvTipoImpressao TipoDANFE() const { return FTipoDANFE; }
    virtual void SetTipoDANFE(TQvTipoImpressao Value) { FTipoDANFE = Value; }
    bool QuebraLinhaEmDetalhamentos = true;
    bool ImprimeTotalLiquido = false;
    TTributos ImprimeTributos = trbNormal;
    bool ExibeICMSDesoneradoComoDesconto = false;
    bool ExibeTotalTributosItem = false;
    TinfAdcProd ExibeInforAdicProduto = infDescricao;
    bool ImprimeCodigoEan = false;
    bool ImprimeInfContr = true;
    bool ImprimeNomeFantasia = false;
    bool ImprimeXPedNItemPed = false;

    // An authorization protocol text given by the caller.
    std::string Protocolo;
    // Set while ImprimirDANFECancelado runs.
    bool Cancelada() const { return FCancelada; }
    void SetCancelada(bool v) { FCancelada = v; }
    Currency vTribFed, vTribEst, vTribMun;
    std::string FonteTributos;
    std::string ChaveTributos;

    std::string ClassName() const override { return "TQvDFeDANFeReport"; }

    // The folder of the note being written (IndexImpressaoIndividual) by the
    // component's folder settings; aInitialPath without a linked note.
    std::string CalcularPathPDF(const std::string& aInitialPath) override;

    virtual void ImprimirDANFE(const TNFe* ANFe = nullptr);
    // ImprimirDANFE with Cancelada set; cleared again even when it fails.
    virtual void ImprimirDANFECancelado(const TNFe* ANFe = nullptr);
    virtual void ImprimirDANFEResumido(const TNFe* ANFe = nullptr);
    virtual void ImprimirDANFEPDF(const TNFe* ANFe = nullptr);
    virtual void ImprimirDANFEPDF(std::ostream& AStream, const TNFe* ANFe = nullptr);
    virtual void ImprimirDANFEResumidoPDF(const TNFe* ANFe = nullptr);
    virtual void ImprimirDANFEResumidoPDF(std::ostream& AStream, const TNFe* ANFe = nullptr);
    virtual void ImprimirEVENTO(const TNFe* ANFe = nullptr);
    virtual void ImprimirEVENTOPDF(const TNFe* ANFe = nullptr);
    virtual void ImprimirEVENTOPDF(std::ostream& AStream, const TNFe* ANFe = nullptr);
    virtual void ImprimirINUTILIZACAO(const TNFe* ANFe = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(const TNFe* ANFe = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(std::ostream& AStream, const TNFe* ANFe = nullptr);
    virtual void ImprimirCupomVerde(const std::string& QRCode, const std::string& MsgRodape,
                                    const TNFe* ANFe = nullptr);

    // Item text rules.
    virtual std::string SeparadorDetalhamentos();
    virtual std::string ManterCodigo(const std::string& scEAN, const std::string& scProd);
    virtual std::string ManterNomeImpresso(const std::string& sXNome, const std::string& sXFant);
    virtual std::string ManterUnidades(const std::string& sUCom, const std::string& sUTrib);
    virtual std::string ManterQuantidades(double dQCom, double dQTrib = 0);
    virtual std::string ManterValoresUnitarios(double dVCom, double dVTrib = 0);
    virtual std::string ManterInfAdFisco(const TNFe& ANFe);
    virtual std::string TrataDocumento(const std::string& sCNPJCPF);
    virtual std::string ManterinfAdProd(const TNFe& aNFE, int inItem);
    virtual std::string ManterXPedNItemPed(const TNFe& aNFE, int inItem);
    virtual std::string ManterInfCompl(const TNFe& ANFe);
    virtual std::string ManterInfContr(const TNFe& ANFe);
    virtual std::string ManterObsFisco(const TNFe& ANFe);
    virtual std::string ManterProcreferenciado(const TNFe& ANFe);
    virtual std::string ManterVprod(double dVProd, double dvDesc);
    virtual std::string ManterCst(TCRT dCRT, TCSOSNIcms dCSOSN, TCSTIcms dCST);
    virtual std::string ManterdvTotTrib(double dvTotTrib);

    // The printed description of an item; empty for an index out of range.
    std::string ManterXProd(const TNFe& aNFE, int inItem);
    double CalcularValorLiquidoItem(const TNFe& ANFE, int ANItem, TValorLiquidoFlag ATipoCalculo = kValorLiquidoTodos);
    double CalcularValorDescontoItem(const TNFe& ANFE, int ANItem);
    double CalcularValorDescontoTotal(const TNFe& ANFE);
    // The line-break mark of the fiscal texts: the linked component's
    // QuebradeLinha setting, "|" without a component.
    std::string CaractereQuebraDeLinha() const;

protected:
    // Whether `i` is an item index of the note.
    static bool ItemValido(const TNFe& nfe, int i);
    [[noreturn]] void NaoImplementado(const std::string& operacao) const;
    using TQvDFeReport::SetArquivoPDF;
    // "<texto>: <valor>" of each entry joined by the line-break mark and
    // closed with the mark and a blank; empty without entries.
    template <class Lista, class Texto> std::string ListaComQuebra(const Lista& lista, Texto texto) const
    {
        if (lista.Count() == 0)
            return {};
        const std::string q = CaractereQuebraDeLinha();
        std::string out;
        for (int i = 0; i < lista.Count(); ++i)
            out += (i ? q : std::string()) + texto(lista[i]);
        return out + q + " ";
    }

private:
    TQvNFe* FQvNFe = nullptr;
    TQvTipoImpressao FTipoDANFE = tiRetrato;
    bool FCancelada = false;
};

} // namespace qvfiscal
