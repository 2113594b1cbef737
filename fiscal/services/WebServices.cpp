#include "fiscal/services/WebServices.h"

#include "fiscal/base/DFeValidators.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/services/AdministrarCSCNFCe.h"
#include "fiscal/services/DistribuicaoDFe.h"
#include "fiscal/services/NFeConsulta.h"
#include "fiscal/services/NFeConsultaCadastro.h"
#include "fiscal/services/NFeEnvEvento.h"
#include "fiscal/services/NFeEnvioWebService.h"
#include "fiscal/services/NFeInutilizacao.h"
#include "fiscal/services/NFeStatusServico.h"
#include "fiscal/services/QvNFe.h"

namespace qvfiscal {

TWebServices::TWebServices(TQvNFe* AOwner) : FQvNFe(AOwner), FStatusServico(std::make_unique<TNFeStatusServico>(AOwner))
{
    FConsulta = std::make_unique<TNFeConsulta>(AOwner);
    FInutilizacao = std::make_unique<TNFeInutilizacao>(AOwner);
    FConsultaCadastro = std::make_unique<TNFeConsultaCadastro>(AOwner);
    FEnvEvento = std::make_unique<TNFeEnvEvento>(AOwner, AOwner->EventoNFe());
    FAdministrarCSCNFCe = std::make_unique<TAdministrarCSCNFCe>(AOwner);
    FDistribuicaoDFe = std::make_unique<TDistribuicaoDFe>(AOwner);
    FEnvioWebService = std::make_unique<TNFeEnvioWebService>(AOwner);
}

TWebServices::~TWebServices()
{
    // Freed in the order they were created.
    FStatusServico.reset();
    FConsulta.reset();
    FInutilizacao.reset();
    FConsultaCadastro.reset();
    FEnvEvento.reset();
    FAdministrarCSCNFCe.reset();
    FDistribuicaoDFe.reset();
    FEnvioWebService.reset();
}

void TWebServices::Inutiliza(const std::string& ACNPJ, const std::string& AJustificativa, int Ano, int Modelo,
                             int Serie, int NumeroInicial, int NumeroFinal)
{
    const std::string documento = OnlyNumber(ACNPJ);
    if (!CNPJouCPFValido(documento))
        throw EQvNFeException("CNPJ: " + documento + ", inválido.");
    TNFeInutilizacao& inut = *FInutilizacao;
    inut.CNPJ = documento;
    inut.Modelo = Modelo;
    inut.Serie = Serie;
    inut.Ano = Ano;
    inut.NumeroInicial = NumeroInicial;
    inut.NumeroFinal = NumeroFinal;
    inut.SetJustificativa(AJustificativa);
    if (!inut.Executar())
        inut.RelatarErro(inut.Msg);
}

} // namespace qvfiscal
