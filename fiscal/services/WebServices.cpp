/*
 * Holds one object for each tax-authority service of an NF-e component and drives two operations
 * through them: sending a batch with the polling of its receipt, and voiding a range of numbers.
 * Both fill the inputs of a service, call Executar and, when it returns false, hand its Msg to
 * RelatarErro. The objects are reused from call to call, so inputs are set anew each time.
 */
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
#include "fiscal/services/NFeRecepcao.h"
#include "fiscal/services/NFeRetRecepcao.h"
#include "fiscal/services/NFeStatusServico.h"
#include "fiscal/services/QvNFe.h"

namespace qvfiscal {

TWebServices::TWebServices(TQvNFe* AOwner) : FQvNFe(AOwner), FStatusServico(std::make_unique<TNFeStatusServico>(AOwner))
{
    FEnviar = std::make_unique<TNFeRecepcao>(AOwner);
    FRetorno = std::make_unique<TNFeRetRecepcao>(AOwner);
    FRecibo = std::make_unique<TNFeRecibo>(AOwner);
    FConsulta = std::make_unique<TNFeConsulta>(AOwner);
    FInutilizacao = std::make_unique<TNFeInutilizacao>(AOwner);
    FConsultaCadastro = std::make_unique<TNFeConsultaCadastro>(AOwner);
    // AOwner is dereferenced here, so it must not be null and must be able to give its EventoNFe
    // while this constructor runs.
    FEnvEvento = std::make_unique<TNFeEnvEvento>(AOwner, AOwner->EventoNFe());
    FAdministrarCSCNFCe = std::make_unique<TAdministrarCSCNFCe>(AOwner);
    FDistribuicaoDFe = std::make_unique<TDistribuicaoDFe>(AOwner);
    FEnvioWebService = std::make_unique<TNFeEnvioWebService>(AOwner);
}

// Left alone, the members would be destroyed in reverse order of declaration; the explicit resets
// turn that round. A new service needs its line here as well as in the constructor.
TWebServices::~TWebServices()
{
    // Freed in the order they were created.
    FStatusServico.reset();
    FEnviar.reset();
    FRetorno.reset();
    FRecibo.reset();
    FConsulta.reset();
    FInutilizacao.reset();
    FConsultaCadastro.reset();
    FEnvEvento.reset();
    FAdministrarCSCNFCe.reset();
    FDistribuicaoDFe.reset();
    FEnvioWebService.reset();
}

bool TWebServices::Envia(std::int64_t ALote, bool ASincrono, bool AZipado)
{
    return Envia(std::to_string(ALote), ASincrono, AZipado);
}

bool TWebServices::Envia(const std::string& ALote, bool ASincrono, bool AZipado)
{
    TNFeRecepcao& envio = *FEnviar;
    TNFeRetRecepcao& retorno = *FRetorno;
    // Cleared before the inputs are set, so that no receipt or status of an earlier batch decides
    // the polling below.
    envio.Clear();
    retorno.Clear();
    envio.SetLote(ALote);
    envio.Sincrono = ASincrono;
    envio.Zipado = AZipado;
    if (!envio.Executar())
        envio.RelatarErro(envio.Msg);
    // Only a batch received for processing (103, with its receipt) is
    // polled; an NFC-e answered at once has nothing to poll.
    if (envio.Recibo().empty() || envio.cStat != 103)
        return true;
    retorno.SetRecibo(envio.Recibo());
    // When RelatarErro returns instead of raising, the method still ends with true, so callers
    // learn the outcome from the service objects.
    if (!retorno.Executar())
        retorno.RelatarErro(retorno.Msg);
    return true;
}

void TWebServices::Inutiliza(const std::string& ACNPJ, const std::string& AJustificativa, int Ano, int Modelo,
                             int Serie, int NumeroInicial, int NumeroFinal)
{
    // Checked before the service is touched: an invalid document raises and leaves the previous
    // inputs as they were.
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
