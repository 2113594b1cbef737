#pragma once
// The set of tax-authority services of one NF-e component. Each service
// object lives as long as the component and serves one call at a time; they
// are created in this order and freed in the same order.
#include <cstdint>
#include <memory>
#include <string>

namespace qvfiscal {

class TQvNFe;
class TNFeStatusServico;
class TNFeRecepcao;
class TNFeRetRecepcao;
class TNFeRecibo;
class TNFeConsulta;
class TNFeInutilizacao;
class TNFeConsultaCadastro;
class TNFeEnvEvento;
class TAdministrarCSCNFCe;
class TDistribuicaoDFe;
class TNFeEnvioWebService;

class TWebServices {
public:
    explicit TWebServices(TQvNFe* AOwner);
    ~TWebServices();
    TWebServices(const TWebServices&) = delete;
    TWebServices& operator=(const TWebServices&) = delete;

    TQvNFe* QvNFe() const { return FQvNFe; }
    TNFeStatusServico& StatusServico() { return *FStatusServico; }
    // Authorization of the loaded notes, the polling of its receipt and a
    // single receipt query.
    TNFeRecepcao& Enviar() { return *FEnviar; }
    TNFeRetRecepcao& Retorno() { return *FRetorno; }
    TNFeRecibo& Recibo() { return *FRecibo; }
    // Protocol query (of a key, updating the loaded note of that key).
    TNFeConsulta& Consulta() { return *FConsulta; }
    TNFeInutilizacao& Inutilizacao() { return *FInutilizacao; }
    TNFeConsultaCadastro& ConsultaCadastro() { return *FConsultaCadastro; }
    // Sends the component's EventoNFe.
    TNFeEnvEvento& EnvEvento() { return *FEnvEvento; }
    TAdministrarCSCNFCe& AdministrarCSCNFCe() { return *FAdministrarCSCNFCe; }
    TDistribuicaoDFe& DistribuicaoDFe() { return *FDistribuicaoDFe; }
    TNFeEnvioWebService& EnvioWebService() { return *FEnvioWebService; }

    // Sends the loaded notes as one batch and, when the authority answered
    // with a receipt (103), polls it. A batch that was not accepted or not
    // processed is reported with its reason (raised unless the log handler
    // takes it over). True whenever it returns.
    bool Envia(std::int64_t ALote, bool ASincrono = false, bool AZipado = false);
    bool Envia(const std::string& ALote, bool ASincrono = false, bool AZipado = false);

    // Voids a range of numbers of one series. The issuer document (any
    // punctuation) must be a valid CNPJ or CPF; a voiding the authority
    // does not accept is reported with its reason.
    void Inutiliza(const std::string& ACNPJ, const std::string& AJustificativa, int Ano, int Modelo, int Serie,
                   int NumeroInicial, int NumeroFinal);

private:
    TQvNFe* FQvNFe;
    std::unique_ptr<TNFeStatusServico> FStatusServico;
    std::unique_ptr<TNFeRecepcao> FEnviar;
    std::unique_ptr<TNFeRetRecepcao> FRetorno;
    std::unique_ptr<TNFeRecibo> FRecibo;
    std::unique_ptr<TNFeConsulta> FConsulta;
    std::unique_ptr<TNFeInutilizacao> FInutilizacao;
    std::unique_ptr<TNFeConsultaCadastro> FConsultaCadastro;
    std::unique_ptr<TNFeEnvEvento> FEnvEvento;
    std::unique_ptr<TAdministrarCSCNFCe> FAdministrarCSCNFCe;
    std::unique_ptr<TDistribuicaoDFe> FDistribuicaoDFe;
    std::unique_ptr<TNFeEnvioWebService> FEnvioWebService;
};

} // namespace qvfiscal
