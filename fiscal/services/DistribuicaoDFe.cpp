/*
 * Asks the national environment for documents of interest and files what comes back. The caller
 * sets the query fields and runs Executar, whose steps reach the overrides here: address and
 * action, request text, then the answer. TratarResposta reads the answer into the object held by
 * FRetDistDFeInt, gives each readable document a folder and a name, and saves it if the settings
 * allow. The log text is built from that same object.
 */
#include "fiscal/services/DistribuicaoDFe.h"

#include "fiscal/base/QvDFe.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/services/ConfiguracoesNFe.h"
#include "fiscal/services/DistDFeInt.h"
#include "fiscal/services/NFeNamespace.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/TextoDeLogServicos.h"

namespace qvfiscal {

// The qualified call names the version that runs during construction. It must run here because the
// accessor and the log text dereference FRetDistDFeInt, which Clear creates.
TDistribuicaoDFe::TDistribuicaoDFe(TQvNFe* AOwner) : TNFeWebService(AOwner) { TDistribuicaoDFe::Clear(); }

void TDistribuicaoDFe::Clear()
{
    // The base goes first so that the values below replace its defaults. The query fields declared
    // in this class are left as they are.
    TNFeWebService::Clear();
    Status = stDistDFeInt;
    Layout = LayDistDFeInt;
    ArqEnv = "con-dist-dfe";
    ArqResp = "dist-dfe";
    BodyElement = "nfeDistDFeInteresse";
    HeaderElement.clear();
    // A new reader drops the previous answer whole, so references obtained from retDistDFeInt()
    // are dead after Clear.
    FRetDistDFeInt = std::make_unique<TRetDistDFeInt>(FPDFeOwner, "NFe");
    FListaArqs.clear();
}

void TDistribuicaoDFe::DefinirURL()
{
    DefinirURLPara(ModeloDFParaNome(ModeloDaChaveOuPadrao(chNFe, FPConfiguracoesNFe->Geral().ModeloDF())), "AN");
}

void TDistribuicaoDFe::DefinirServicoEAction()
{
    Servico = RaizWsdl() + "NFeDistribuicaoDFe";
    SoapAction = Servico + "/nfeDistDFeInteresse";
}

void TDistribuicaoDFe::DefinirDadosMsg()
{
    TDistDFeInt pedido(VersaoServico, NAME_SPACE_NFE, "nfeDadosMsg", "consChNFe", "chNFe", true);
    pedido.tpAmb = FPConfiguracoes->WebServices().Ambiente;
    pedido.cUFAutor = cUFAutor;
    pedido.CNPJCPF = CNPJCPF;
    // GerarXML picks the kind of query by which text is non-empty; trimming keeps an NSU of blanks
    // from hiding the key.
    pedido.ultNSU = Trim(ultNSU);
    pedido.NSU = Trim(NSU);
    pedido.Chave = Trim(chNFe);
    DadosMsg = pedido.GerarXML();
}

std::string TDistribuicaoDFe::PastaDoDocumentoDistribuido(const TdocZipCollectionItem& AItem)
{
    auto& arquivos = FPConfiguracoesNFe->Arquivos();
    TDateTime data = Relogio().Agora();
    if (arquivos.EmissaoPathNFe) {
        // The first date that is not zero wins: the note's issue, then the event summary's, then
        // the full event's. With the option off, the folder follows the current time.
        data = AItem.resDFe.dhEmi;
        if (data == 0)
            data = AItem.resEvento.dhEvento;
        if (data == 0)
            data = AItem.procEvento.dhEvento;
    }
    const TresDFe& r = AItem.resDFe;
    switch (AItem.schema) {
    case schresNFe:
    case schprocNFe: return arquivos.GetPathDownload(r.xNome, r.CNPJCPF, r.IE, data);
    case schresEvento:
        return arquivos.GetPathDownloadEvento(AItem.resEvento.tpEvento, r.xNome, AItem.resEvento.CNPJCPF, r.IE, data);
    case schprocEventoNFe:
        return arquivos.GetPathDownloadEvento(AItem.procEvento.tpEvento, r.xNome, AItem.procEvento.CNPJ, r.IE, data);
    default: return {};
    }
}

bool TDistribuicaoDFe::TratarResposta()
{
    ExtrairRetorno({"nfeDistDFeInteresseResult", "nfeResultMsg"});
    TRetDistDFeInt& ret = *FRetDistDFeInt;
    ret.XmlRetorno = RetWS;
    ret.LerXml();

    auto& arquivos = FPConfiguracoesNFe->Arquivos();
    for (TdocZipCollectionItem& item : ret.docZip) {
        // Cleared per item, so a skipped document does not keep the name of the one before.
        NomeArq.clear();
        if (!item.MsgErro.empty()) {
            // A document that could not be unpacked is reported, never saved.
            RegistrarLog("ERRO: Documento distribuído não lido: " + item.MsgErro);
            continue;
        }
        if (item.XML.empty())
            continue;
        const bool evento = item.schema == schresEvento || item.schema == schprocEventoNFe;
        const bool nota = item.schema == schresNFe || item.schema == schprocNFe;
        // Names come only from keys and Ids that are all digits of their
        // length: nothing from the answer may point outside the folder.
        if (evento || nota)
            NomeArq = TRetDistDFeInt::NomeArquivoDoItem(item);
        std::string pasta = PastaDoDocumentoDistribuido(item);
        // Trailing slashes go because one is added below: "docs/NFe//" becomes "docs/NFe".
        while (!pasta.empty() && pasta.back() == '/')
            pasta.pop_back();
        if (!NomeArq.empty())
            FListaArqs.push_back(pasta + "/" + NomeArq);
        item.NomeArq = pasta + "/" + NomeArq;
        // Salvar governs both kinds, and events also need SalvarEvento. The path was listed above
        // either way, so ListaArqs can name files that were not written.
        if (arquivos.Salvar && !NomeArq.empty() && (nota || arquivos.SalvarEvento))
            FPDFeOwner->Gravar(NomeArq, item.XML, pasta);
    }
    Msg = ret.xMotivo;
    return ret.cStat == 137 || ret.cStat == 138;
}

std::string TDistribuicaoDFe::TextoDeLog()
{
    const TRetDistDFeInt& r = *FRetDistDFeInt;
    return "Versão Layout: " + r.versao + " \r\nAmbiente: " + TipoAmbienteParaTexto(r.tpAmb)
           + " \r\nVersão Aplicativo: " + r.verAplic + " \r\nStatus Código: " + std::to_string(r.cStat)
           + " \r\nStatus Descrição: " + r.xMotivo + " \r\nResposta: " + DataHoraOuVazio(r.dhResp)
           + " \r\nÚltimo NSU: " + r.ultNSU + " \r\nMáximo NSU: " + r.maxNSU + " \r\n";
}

std::string TDistribuicaoDFe::TextoDeFalha(const std::exception&)
{
    // The exception is not consulted; the base puts this fixed text in front of the transport
    // failure.
    return "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";
}

} // namespace qvfiscal
