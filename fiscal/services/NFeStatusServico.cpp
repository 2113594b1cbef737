/*
 * Asks the authority whether its service is running and keeps the answer, with a correction of the
 * reception time for one host. The request is built from the configuration, and TratarResposta
 * then overwrites the environment and state fields with what was answered. The average response
 * time can be fed back into the configuration, where the receipt polling uses it as its first
 * wait.
 */
#include "fiscal/services/NFeStatusServico.h"

#include "fiscal/base/DateTimeText.h"
#include "fiscal/base/HorarioDeVerao.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/services/ConfiguracoesNFe.h"
#include "fiscal/services/ConsStatServ.h"
#include "fiscal/services/NFeNamespace.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/RetConsStatServ.h"
#include "fiscal/services/TextoDeLogServicos.h"

#include <cmath>

namespace qvfiscal {

// Takes an hour off the time when the address is the SVRS host, the clock differs by more than 50
// whole minutes and the state isn't in daylight saving time. With the clock at 14:00, an answer of
// 15:00 is 60 minutes off and becomes 14:00. A gap of 50 min 59 s counts as 50 and changes
// nothing.
TDateTime CorrigirHorarioSVRS(const std::string& URL, TDateTime dhRecbto, TDateTime agora, int cUF)
{
    // Zero stands for no time at all and must stay zero.
    if (dhRecbto == 0 || LowerAscii(URL).find(kHostSVRS) == std::string::npos)
        return dhRecbto;
    // Dates are fractions of a day, so rounding to whole seconds keeps a floating-point remainder
    // from tipping the minute count.
    const long long segundos = std::llround(std::fabs(dhRecbto - agora) * 86400.0);
    if (segundos / 60 > 50 && !EstadoEmHorarioDeVerao(CodigoParaUF(cUF), dhRecbto))
        return dhRecbto - 1.0 / 24.0;
    return dhRecbto;
}

TNFeStatusServico::TNFeStatusServico(TQvNFe* AOwner) : TNFeWebService(AOwner) { TNFeStatusServico::Clear(); }

void TNFeStatusServico::Clear()
{
    TNFeWebService::Clear();
    Status = stNFeStatusServico;
    Layout = LayNfeStatusServico;
    ArqEnv = "ped-sta";
    ArqResp = "sta";
    versao.clear();
    verAplic.clear();
    xMotivo.clear();
    xObs.clear();
    cStat = 0;
    dhRecbto = 0;
    TMed = 0;
    dhRetorno = 0;
    if (FPConfiguracoes) {
        tpAmb = FPConfiguracoes->WebServices().Ambiente;
        cUF = FPConfiguracoes->WebServices().UFCodigo();
    }
}

void TNFeStatusServico::DefinirServicoEAction()
{
    const TGeralConfNFe& geral = FPConfiguracoesNFe->Geral();
    // The special case for state code 29 has to precede the general branch, which would otherwise
    // give it NfeStatusServico2. It needs all four conditions: that state, NF-e, layout 3.10 and
    // normal emission.
    if (geral.VersaoDF == ve400) {
        if (Servico.empty())
            Servico = RaizWsdl() + "NFeStatusServico4";
        if (SoapAction.empty())
            SoapAction = Servico + "/nfeStatusServicoNF";
    } else if (FPConfiguracoes->WebServices().UFCodigo() == 29 && geral.ModeloDF() == moNFe && geral.VersaoDF == ve310
               && geral.FormaEmissao == teNormal) {
        Servico = RaizWsdl() + "NfeStatusServico";
        SoapAction = Servico + "/NfeStatusServicoNF";
    } else {
        Servico = RaizWsdl() + "NfeStatusServico2";
        SoapAction = Servico;
    }
}

void TNFeStatusServico::DefinirDadosMsg()
{
    TConsStatServ pedido(VersaoServico, NAME_SPACE_NFE, "", true);
    // Taken from the configuration because tpAmb and cUF may still hold the values of an earlier
    // answer.
    pedido.tpAmb = FPConfiguracoes->WebServices().Ambiente;
    pedido.cUF = FPConfiguracoes->WebServices().UFCodigo();
    DadosMsg = pedido.GerarXML();
}

bool TNFeStatusServico::TratarResposta()
{
    ExtrairRetorno({"nfeStatusServicoNF2Result", "NfeStatusServicoNFResult", "nfeResultMsg"});

    TRetConsStatServ retorno("");
    retorno.XmlRetorno = RetWS;
    retorno.LerXml();
    versao = retorno.versao;
    tpAmb = retorno.tpAmb;
    verAplic = retorno.verAplic;
    cStat = retorno.cStat;
    xMotivo = retorno.xMotivo;
    cUF = retorno.cUF;
    // Needs cUF from the answer, so it comes after that assignment.
    dhRecbto = CorrigirHorarioSVRS(URL, retorno.dhRecbto, Relogio().Agora(), cUF);
    TMed = retorno.tMed;
    dhRetorno = retorno.dhRetorno;
    xObs = retorno.xObs;
    Msg = xMotivo + "\r\n" + xObs;

    // TMed is in seconds and the wait in milliseconds: 2 becomes 2000. A TMed of 0 makes the
    // polling start without the initial wait.
    if (FPConfiguracoes->WebServices().AjustaAguardaConsultaRet)
        FPConfiguracoes->WebServices().AguardarConsultaRet = static_cast<unsigned>(TMed * 1000);
    // 107 means the service is in operation; other statuses return false with their reason in Msg.
    return cStat == 107;
}

std::string TNFeStatusServico::TextoDeLog()
{
    return "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteParaTexto(tpAmb) + "\r\nVersão Aplicativo: "
           + verAplic + " \r\nStatus Código: " + std::to_string(cStat) + "\r\nStatus Descrição: " + xMotivo
           + "\r\nUF: " + CodigoParaUF(cUF) + "\r\nRecebimento: " + DataHoraOuVazio(dhRecbto) + "\r\nTempo Médio: "
           + std::to_string(TMed) + "\r\nRetorno: " + DataHoraOuVazio(dhRetorno) + "\r\nObservação: " + xObs + "\r\n";
}

// The exception is ignored on purpose of a fixed text: whatever failed, the user reads that the
// service is down and to try again.
std::string TNFeStatusServico::TextoDeFalha(const std::exception&)
{
    return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
}

} // namespace qvfiscal
