/*
 * Queries a state's taxpayer registry and keeps the answer. The setters leave one search key, and
 * DefinirURL settles the state, which then decides the address, the cUF header and the message.
 * TratarResposta lets FRetConsCad parse the returned text and copies its fields to the public
 * members, while TextoDeLog reads that record directly. BodyElement is borrowed from the base for
 * one call: PrepararServico changes it and EncerrarServico puts it back.
 */
#include "fiscal/services/NFeConsultaCadastro.h"

#include "fiscal/base/LegConversao.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/services/ConfiguracoesNFe.h"
#include "fiscal/services/ConsCad.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/TextoDeLogServicos.h"

namespace qvfiscal {

TNFeConsultaCadastro::TNFeConsultaCadastro(TQvNFe* AOwner) : TNFeWebService(AOwner) { TNFeConsultaCadastro::Clear(); }

void TNFeConsultaCadastro::Clear()
{
    // UF and the three search keys are not reset here, so a cleared object still asks about the
    // same taxpayer.
    TNFeWebService::Clear();
    Status = stNFeCadastro;
    Layout = LayNfeCadastro;
    ArqEnv = "ped-cad";
    ArqResp = "cad";
    verAplic.clear();
    xMotivo.clear();
    versao.clear();
    cStat = 0;
    DhCons = 0;
    if (FPConfiguracoes)
        cUF = FPConfiguracoes->WebServices().UFCodigo();
    // The old record is destroyed here, so a reference obtained earlier from RetConsCad() must not
    // be used after Clear.
    FRetConsCad = std::make_unique<TRetConsCad>();
}

void TNFeConsultaCadastro::SetCNPJ(const std::string& v)
{
    // An empty value empties only its own key: SetCNPJ("") leaves a CPF set before it in place.
    if (!v.empty()) {
        FIE.clear();
        FCPF.clear();
    }
    FCNPJ = v;
}

void TNFeConsultaCadastro::SetCPF(const std::string& v)
{
    if (!v.empty()) {
        FIE.clear();
        FCNPJ.clear();
    }
    FCPF = v;
}

void TNFeConsultaCadastro::SetIE(const std::string& v)
{
    if (!v.empty()) {
        FCNPJ.clear();
        FCPF.clear();
    }
    FIE = v;
}

// Layout 4.00 outside Mato Grosso sends consultaCadastro holding nfeDadosMsg.
bool TNFeConsultaCadastro::CorpoConsultaCadastro() const
{
    return FPConfiguracoesNFe->Geral().VersaoDF == ve400 && UpperAscii(UF) != "MT";
}

void TNFeConsultaCadastro::PrepararServico()
{
    TNFeWebService::PrepararServico();
    // The name is saved before the change because EncerrarServico restores from this copy; without
    // it the next call would start with the changed name.
    FOldBodyElement = BodyElement;
    if (CorpoConsultaCadastro())
        BodyElement = "consultaCadastro";
}

void TNFeConsultaCadastro::EncerrarServico()
{
    TNFeWebService::EncerrarServico();
    BodyElement = FOldBodyElement;
}

void TNFeConsultaCadastro::DefinirURL()
{
    // The configured state is written into UF itself, so GerarCodigoUFSoap and DefinirDadosMsg use
    // the same state as the address.
    if (UF.empty())
        UF = FPConfiguracoes->WebServices().UF();
    DefinirURLPara(FPOwnerNFe->GetNomeModeloDFe(), UF);
}

void TNFeConsultaCadastro::DefinirServicoEAction()
{
    if (FPConfiguracoesNFe->Geral().VersaoDF == ve400) {
        // Layout 4.00 keeps names that are already filled in; the older layouts overwrite both.
        if (Servico.empty())
            Servico = RaizWsdl() + "CadConsultaCadastro4";
        if (SoapAction.empty())
            SoapAction = Servico + "/consultaCadastro";
    } else {
        Servico = RaizWsdl() + "CadConsultaCadastro2";
        SoapAction = Servico;
    }
}

std::string TNFeConsultaCadastro::GerarCodigoUFSoap()
{
    // The queried state, not the shop's.
    return "<cUF>" + std::to_string(UFParaCodigo(UF)) + "</cUF>";
}

void TNFeConsultaCadastro::DefinirDadosMsg()
{
    TConsCad pedido;
    pedido.UF = UF;
    pedido.IE = FIE;
    pedido.CNPJ = FCNPJ;
    pedido.CPF = FCPF;
    pedido.Versao = VersaoServico;
    DadosMsg = pedido.GerarXML();
    if (CorpoConsultaCadastro())
        DadosMsg = "<nfeDadosMsg>" + DadosMsg + "</nfeDadosMsg>";
}

bool TNFeConsultaCadastro::TratarResposta()
{
    ExtrairRetorno({"consultaCadastroResult", "consultaCadastro2Result", "nfeResultMsg", "consultaCadastro4Result"});
    FRetConsCad->XmlRetorno = RetWS;
    FRetConsCad->LerXML();
    versao = FRetConsCad->versao;
    verAplic = FRetConsCad->verAplic;
    cStat = FRetConsCad->cStat;
    xMotivo = FRetConsCad->xMotivo;
    DhCons = FRetConsCad->dhCons;
    cUF = FRetConsCad->cUF;
    Msg = xMotivo;
    return cStat == 111 || cStat == 112;
}

std::string TNFeConsultaCadastro::TextoDeLog()
{
    const TRetConsCad& r = *FRetConsCad;
    return "Versão Layout: " + r.versao + " \r\nVersão Aplicativo: " + r.verAplic
           + " \r\nStatus Código: " + std::to_string(r.cStat) + " \r\nStatus Descrição: " + r.xMotivo
           + " \r\nUF: " + CodigoParaUF(r.cUF) + " \r\nConsulta: " + DataHoraOuVazio(r.dhCons) + " \r\n";
}

} // namespace qvfiscal
