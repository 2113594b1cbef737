#pragma once
// The NF-e and NFC-e layer between the SOAP base and the concrete services:
// the component's status while a service runs, which layout version sends a
// SOAP header, and how a service finds its address, namespace, action and
// version in the NF-e services list.
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/services/DFeWebService.h"

namespace qvfiscal {

class TQvNFe;
class TConfiguracoesNFe;

class TNFeWebService : public TDFeWebService {
public:
    explicit TNFeWebService(TQvNFe* AOwner);

    std::string ClassName() const override { return "TNFeWebService"; }
    void Clear() override;

    TStatusQvNFe Status = stIdle;
    TLayOut Layout = LayNfeStatusServico;

protected:
    void PrepararServico() override;
    void DefinirURL() override;
    std::string GerarVersaoDadosSoap() override;
    void EncerrarServico() override;
    // Address, namespace, action and version of this service's Layout for a
    // model name and a place of the services list (a state, "AN"), in the
    // configured environment and up to the configured layout version.
    void DefinirURLPara(const std::string& ModeloDFe, const std::string& Lugar);
    // The place of the services list for a state: "SVC-AN" or "SVC-RS" when
    // emitting in that contingency, else the state itself.
    std::string LugarDoServico(const std::string& UF) const;
    // The same in a given environment and up to a given layout version.
    void DefinirURLPara(const std::string& ModeloDFe, const std::string& Lugar, TQvTipoAmbiente Ambiente,
                        double Versao);
    ServiceClock& Relogio() override;

    // Off for a service that calls itself in a loop and sets the
    // component's status around the whole loop (the receipt polling).
    bool DevolverStatusAoEncerrar = true;

    TQvNFe* FPOwnerNFe;
    TConfiguracoesNFe* FPConfiguracoesNFe;

private:
    TSSLType FOldSSLType = TSSLType::LT_TLSv1_2;
    std::string FOldHeaderElement;
};

// The model of an access key (characters 21-22, trimmed key) when it is 55
// or 65; otherwise the configured one.
TModeloDF ModeloDaChaveOuPadrao(const std::string& AChave, TModeloDF APadrao);

// "4.00": a service version with two decimals and a point.
std::string VersaoServicoParaTexto(double versao);

} // namespace qvfiscal
