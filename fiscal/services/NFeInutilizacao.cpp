/*
 * Asks the state's authority to void a range of unused note numbers and keeps the proof. The
 * caller sets the range and the reason, DefinirDadosMsg builds and signs the request, and
 * TratarResposta copies the answer and joins both texts into ProcInutNFe. The ID made with the
 * request names the files, so it must be set before the answer is treated. The model number
 * decides the service address and the folder, through NomeModelo.
 */
#include "fiscal/services/NFeInutilizacao.h"

#include "fiscal/base/DateTimeText.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/XmlDeclaracao.h"
#include "fiscal/services/ConfiguracoesNFe.h"
#include "fiscal/services/InutNFe.h"
#include "fiscal/services/NFeNamespace.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/RetInutNFe.h"
#include "fiscal/services/TextoDeLogServicos.h"

namespace qvfiscal {

TNFeInutilizacao::TNFeInutilizacao(TQvNFe* AOwner) : TNFeWebService(AOwner) { TNFeInutilizacao::Clear(); }

void TNFeInutilizacao::Clear()
{
    // The number range, the CNPJ and the reason are not reset here, so they stay for the next
    // request.
    TNFeWebService::Clear();
    Status = stNFeInutilizacao;
    Layout = LayNfeInutilizacao;
    ArqEnv = "ped-inu";
    ArqResp = "inu";
    verAplic.clear();
    xMotivo.clear();
    versao.clear();
    Protocolo.clear();
    XML_ProcInutNFe.clear();
    cStat = 0;
    dhRecbto = 0;
    if (FPConfiguracoes) {
        TpAmb = FPConfiguracoes->WebServices().Ambiente;
        cUF = FPConfiguracoes->WebServices().UFCodigo();
    }
}

void TNFeInutilizacao::SetJustificativa(const std::string& AValue)
{
    const std::string texto = Trim(AValue);
    if (texto.empty())
        RelatarErro("Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica");
    else if (Utf8Length(texto) < 15)
        RelatarErro("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 "
                    "caracteres");
    FJustificativa = texto;
}

std::string TNFeInutilizacao::NomeModelo() const
{
    bool ok = false;
    const TModeloDF modelo = TextoParaModeloDF(ok, std::to_string(Modelo));
    // DefinirURL goes through here, so an unknown model stops the call while its address is being
    // settled.
    if (!ok)
        throw EQvNFeException("Modelo Inválido: " + std::to_string(Modelo));
    return ModeloDFParaNome(modelo);
}

void TNFeInutilizacao::DefinirURL()
{
    // The configured state always: no contingency place for voiding.
    DefinirURLPara(NomeModelo(), FPConfiguracoes->WebServices().UF());
}

void TNFeInutilizacao::DefinirServicoEAction()
{
    const TGeralConfNFe& geral = FPConfiguracoesNFe->Geral();
    if (geral.VersaoDF == ve400) {
        if (Servico.empty())
            Servico = RaizWsdl() + "NFeInutilizacao4";
        if (SoapAction.empty())
            SoapAction = Servico + "/nfeInutilizacaoNF";
    } else if (FPConfiguracoes->WebServices().UFCodigo() == 29 && Modelo == 55 && geral.VersaoDF == ve310
               && geral.FormaEmissao == teNormal) {
        if (Servico.empty())
            Servico = RaizWsdl() + "NfeInutilizacao";
        SoapAction = Servico + "/NfeInutilizacao";
    } else {
        Servico = RaizWsdl() + "NfeInutilizacao2";
        SoapAction = Servico;
    }
}

void TNFeInutilizacao::DefinirDadosMsg()
{
    TinutNFe inut;
    inut.tpAmb = FPConfiguracoes->WebServices().Ambiente;
    inut.cUF = FPConfiguracoes->WebServices().UFCodigo();
    inut.ano = Ano;
    inut.CNPJ = CNPJ;
    inut.modelo = Modelo;
    inut.serie = Serie;
    inut.nNFIni = NumeroInicial;
    inut.nNFFin = NumeroFinal;
    inut.xJust = FJustificativa;
    inut.Versao = VersaoServico;
    const std::string xml = inut.GerarXML();
    // The signed request ends up in DadosMsg, from which TratarResposta later copies it into the
    // proof.
    AssinarDados(xml, "inutNFe", "infInut", "Falha ao assinar Inutilização Nota Fiscal Eletrônica ");
    ID = inut.ID;
}

std::string TNFeInutilizacao::PastaDaInutilizacao()
{
    auto& arquivos = FPConfiguracoesNFe->Arquivos();
    // The CNPJ is passed only when the settings separate folders by it; otherwise the folder is
    // common to all.
    std::string pasta = arquivos.GetPathInu(arquivos.SepararPorCNPJ ? CNPJ : "", "", NomeModelo());
    // TratarResposta joins folder and name by plain concatenation, so the final slash is required.
    if (pasta.empty() || pasta.back() != '/')
        pasta += '/';
    return pasta;
}

std::string TNFeInutilizacao::PrefixoDosArquivos() { return Trim(OnlyNumber(ID)); }

bool TNFeInutilizacao::TratarResposta()
{
    ExtrairRetorno({"nfeInutilizacaoNF2Result", "nfeInutilizacaoNFResult", "nfeResultMsg"});
    TRetInutNFe ret;
    ret.XmlRetorno = RetWS;
    ret.LerXml();
    versao = ret.versao;
    TpAmb = ret.tpAmb;
    verAplic = ret.verAplic;
    cStat = ret.cStat;
    xMotivo = ret.xMotivo;
    cUF = ret.cUF;
    dhRecbto = ret.dhRecbto;
    Protocolo = ret.nProt;
    Msg = xMotivo;

    // Both statuses produce the proof document, but only 102 makes the method return true.
    if (cStat == 102 || cStat == 563) {
        XML_ProcInutNFe = kDeclaracaoXmlUTF8 + "<ProcInutNFe versao=\"" + VersaoServico + "\" xmlns=\""
                          + NAME_SPACE_NFE_URI + "\">" + DadosMsg + RetWS + "</ProcInutNFe>";
        const std::string pasta = PastaDaInutilizacao();
        const std::string nome = PrefixoDosArquivos() + "-procInutNFe.xml";
        // The path is set even when saving is turned off, so NomeArquivo does not prove that the
        // file exists.
        NomeArquivo = pasta + nome;
        if (FPConfiguracoesNFe->Arquivos().Salvar)
            FPDFeOwner->Gravar(nome, XML_ProcInutNFe, pasta);
    }
    return cStat == 102;
}

std::string TNFeInutilizacao::TextoDeLog()
{
    return "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteParaTexto(TpAmb) + " \r\nVersão Aplicativo: "
           + verAplic + " \r\nStatus Código: " + std::to_string(cStat) + " \r\nStatus Descrição: " + xMotivo
           + " \r\nUF: " + CodigoParaUF(cUF) + " \r\nRecebimento: " + DataHoraOuVazio(dhRecbto) + " \r\n";
}

} // namespace qvfiscal
