/*
 * Queries the receipt of a batch and, when polling, carries the result over to the notes. The
 * shared base builds the consReciNFe request from the receipt and reads each answer into
 * FNFeRetorno and the public fields. The polling class repeats the query while the status is 105,
 * then matches the protocols of a processed batch to the loaded notes by access key. The single
 * query stops after reading. The receipt has to be set before either one runs, and it survives
 * Clear.
 */
#include "fiscal/services/NFeRetRecepcao.h"

#include "fiscal/base/LegConversao.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/services/ConfiguracoesNFe.h"
#include "fiscal/services/ConsReciDFe.h"
#include "fiscal/services/NFeNamespace.h"
#include "fiscal/services/ProtocoloDaNota.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/SafeText.h"
#include "fiscal/services/TextoDeLogServicos.h"

#include <algorithm>

namespace qvfiscal {

namespace {

// In milliseconds; a shorter configured interval is raised to this.
constexpr unsigned kIntervaloMinimo = 1000;

} // namespace

// ------------------------------------------------------------------ shared

TNFeReciboBase::TNFeReciboBase(TQvNFe* AOwner)
    : TNFeLoteWebService(AOwner, LayNfeRetAutorizacao, LayNfeRetRecepcao),
      FNFeRetorno(std::make_unique<TRetConsReciDFe>("NFe"))
{}

std::string TNFeReciboBase::Recibo() const { return Trim(FRecibo); }

// FRecibo is left alone, so a caller may set the receipt and then call Clear. The old answer
// record is dropped at the end, so whoever still needs its protocols must read them before this
// call.
void TNFeReciboBase::LimparResposta()
{
    ArqEnv = "ped-rec";
    ArqResp = "pro-rec";
    verAplic.clear();
    xMotivo.clear();
    versao.clear();
    xMsg.clear();
    cStat = 0;
    cMsg = 0;
    if (FPConfiguracoes) {
        TpAmb = FPConfiguracoes->WebServices().Ambiente;
        cUF = FPConfiguracoes->WebServices().UFCodigo();
    }
    FNFeRetorno = std::make_unique<TRetConsReciDFe>("NFe");
}

void TNFeReciboBase::DefinirServicoEAction()
{
    // Layout and FVersaoDF come from the inherited address and preparation steps. Only the last
    // branch respects a service name or action that is already present; the older layouts set
    // theirs anew.
    if (Layout == LayNfeRetRecepcao) {
        Servico = RaizWsdl() + "NfeRetRecepcao2";
        SoapAction = Servico;
    } else if (FVersaoDF < ve400) {
        Servico = RaizWsdl() + "NfeRetAutorizacao";
        SoapAction = Servico;
    } else {
        if (Servico.empty())
            Servico = RaizWsdl() + "NFeRetAutorizacao4";
        if (SoapAction.empty())
            SoapAction = Servico + "/nfeRetAutorizacaoLote";
    }
}

void TNFeReciboBase::DefinirDadosMsg()
{
    TConsReciDFe pedido(VersaoServico, NAME_SPACE_NFE, "NFe");
    pedido.tpAmb = TpAmb;
    pedido.nRec = Recibo();
    // The generator options are applied before GerarXML, as they can't affect text that is already
    // built.
    AplicarOpcoesGerador(pedido.Gerador.Opcoes);
    pedido.GerarXML();
    DadosMsg = pedido.Gerador.ArquivoFormatoXML;
}

// Fills the record and copies it to the fields without judging the status. Each derived
// TratarResposta gives its own meaning to the result.
void TNFeReciboBase::LerResposta()
{
    ExtrairRetorno({"nfeRetAutorizacaoResult", "nfeRetAutorizacaoLoteResult", "nfeResultMsg", "nfeRetRecepcao2Result"});
    // The parser decodes the entities of each field; the whole text is never
    // decoded first (an "&lt;" in a reason would otherwise break it).
    TRetConsReciDFe& ret = *FNFeRetorno;
    ret.XmlRetorno = RetWS;
    ret.LerXML();
    versao = ret.versao;
    TpAmb = ret.tpAmb;
    verAplic = ret.verAplic;
    cStat = ret.cStat;
    cUF = ret.cUF;
    xMotivo = ret.xMotivo;
    cMsg = ret.cMsg;
    xMsg = ret.xMsg;
    Msg = xMotivo;
}

// ----------------------------------------------------------------- polling

TNFeRetRecepcao::TNFeRetRecepcao(TQvNFe* AOwner) : TNFeReciboBase(AOwner)
{
    // One status covers the whole polling, so Executar sets and resets it itself instead of having
    // it change after each query.
    DevolverStatusAoEncerrar = false;
    TNFeRetRecepcao::Clear();
}

void TNFeRetRecepcao::Clear()
{
    TNFeWebService::Clear();
    Status = stNFeRetRecepcao;
    Layout = LayNfeRetRecepcao;
    // The notes answered by the previous record lose that answer.
    if (FNFeRetorno && FPOwnerNFe) {
        TNotasFiscais& notas = Notas();
        for (const TProtDFeCollectionItem& prot : FNFeRetorno->ProtDFe)
            for (int i = 0; i < notas.Count(); ++i)
                if (notas[i].NumID() == OnlyNumber(prot.chDFe)) {
                    TProcNFe& p = notas[i].NFe().procNFe;
                    p.verAplic.clear();
                    p.chNFe.clear();
                    p.dhRecbto = 0;
                    p.nProt.clear();
                    p.digVal.clear();
                    p.cStat = 0;
                    p.xMotivo.clear();
                    p.cMsg = 0;
                    p.xMsg.clear();
                }
    }
    LimparResposta();
}

bool TNFeRetRecepcao::Executar()
{
    FPOwnerNFe->SetStatus(stNFeRetRecepcao);
    // The destructor returns the component to idle on each way out, including an exception thrown
    // by a query or while protocols are applied.
    struct Ocioso {
        TQvNFe* nfe;
        ~Ocioso() { nfe->SetStatus(stIdle); }
    } ocioso{FPOwnerNFe};

    const TWebServicesConf& ws = FPConfiguracoes->WebServices();
    // This wait comes once, before the first query, to give the authority time to process;
    // TNFeStatusServico can adjust it from the reported average time.
    if (ws.AguardarConsultaRet > 0)
        Relogio().Aguardar(ws.AguardarConsultaRet);
    const unsigned intervalo = std::max(ws.IntervaloTentativas(), kIntervaloMinimo);
    // Zero or a negative setting means 5. This counts the repeats after the first query: with 3,
    // there are at most 4 queries and 3 waits between them.
    const int tentativas = ws.Tentativas() > 0 ? ws.Tentativas() : 5;

    // True while the batch is in processing (105).
    bool emProcessamento = TNFeWebService::Executar();
    for (int esperas = 0; emProcessamento && esperas < tentativas; ++esperas) {
        Relogio().Aguardar(intervalo);
        emProcessamento = TNFeWebService::Executar();
    }
    // A batch still at 105 when the attempts run out, or refused as a whole, returns false and
    // leaves the notes as they are. The status is read from the record, because AplicarProtocolos
    // overwrites the member cStat.
    return FNFeRetorno->cStat == 104 ? AplicarProtocolos() : false;
}

bool TNFeRetRecepcao::TratarResposta()
{
    LerResposta();
    // True here asks for another query; it doesn't mean success.
    return cStat == 105;
}

// Works in two passes: the first hands each protocol to its note, the second looks at all loaded
// notes to build the result and the message. Expects FNFeRetorno to hold a processed batch.
bool TNFeRetRecepcao::AplicarProtocolos()
{
    const TProtDFeCollection& protocolos = FNFeRetorno->ProtDFe;
    if (protocolos.Count() > 0) {
        Msg = protocolos[0].xMotivo;
        xMotivo = protocolos[0].xMotivo;
    }
    TNotasFiscais& notas = Notas();
    const bool validarDigest = FPConfiguracoesNFe->Geral().ValidarDigest;
    for (const TProtDFeCollectionItem& prot : protocolos) {
        for (int i = 0; i < notas.Count(); ++i) {
            NotaFiscal& nota = notas[i];
            // A protocol whose key matches no loaded note runs through this loop without effect.
            if (nota.NumID() != OnlyNumber(prot.chDFe))
                continue;
            ConferirDigestDoProtocolo(nota, prot.digVal, validarDigest);
            TProcNFe& p = nota.NFe().procNFe;
            p.tpAmb = prot.tpAmb;
            p.verAplic = prot.verAplic;
            p.chNFe = prot.chDFe;
            p.dhRecbto = prot.dhRecbto;
            p.nProt = prot.nProt;
            p.digVal = prot.digVal;
            p.cStat = prot.cStat;
            p.xMotivo = prot.xMotivo;
            p.cMsg = prot.cMSg;
            p.xMsg = prot.xMsg;
            p.XML_prot = prot.XMLprotDFe;
            // A refused note keeps the status and reason just copied, but gets no nfeProc and
            // isn't saved here.
            if (TQvNFe::CstatProcessado(prot.cStat))
                ConcluirNotaAutorizada(nota, prot.XMLprotDFe);
            break;
        }
    }

    bool algumaConfirmada = false;
    std::string naoConfirmadas;
    // Notes without a protocol in this answer are judged too, by the state they already have.
    for (int i = 0; i < notas.Count(); ++i) {
        const NotaFiscal& nota = notas[i];
        if (nota.Confirmada()) {
            algumaConfirmada = true;
            continue;
        }
        // Note 15 with status 204 gives a line starting with 15->204- and followed by the note's
        // message.
        naoConfirmadas +=
            std::to_string(nota.NFe().Ide.nNF) + "->" + std::to_string(nota.cStat()) + "-" + nota.Msg() + "\r\n";
    }
    // Replaces the first protocol's reason in Msg, which therefore stays only when no note is left
    // unconfirmed.
    if (!naoConfirmadas.empty())
        Msg = "Nota(s) não confirmadas:\r\n" + naoConfirmadas;
    // The fields now describe the first protocol instead of the batch: cStat goes from 104 to,
    // say, 100. The batch status remains in FNFeRetorno.
    if (protocolos.Count() > 0) {
        ChaveNFe = protocolos[0].chDFe;
        Protocolo = protocolos[0].nProt;
        cStat = protocolos[0].cStat;
    }
    // One confirmed note is enough for true, so a caller must look at Msg or at each note to find
    // the others.
    return algumaConfirmada;
}

std::string TNFeRetRecepcao::PrefixoDosArquivos()
{
    // The receipt came in an answer: it names files only when it is a
    // receipt (15 digits), else the time does.
    return NomeNumericoValido(Recibo(), kTamanhoRecibo) ? Recibo() : TNFeReciboBase::PrefixoDosArquivos();
}

std::string TNFeRetRecepcao::TextoDeLog()
{
    // Read from the record, so the text shows the batch's status even after cStat has taken the
    // first note's.
    const TRetConsReciDFe& r = *FNFeRetorno;
    return "Versão Layout: " + r.versao + " \r\nAmbiente: " + TipoAmbienteParaTexto(r.tpAmb)
           + " \r\nVersão Aplicativo: " + r.verAplic + " \r\nRecibo: " + r.nRec + " \r\nStatus Código: "
           + std::to_string(r.cStat) + " \r\nStatus Descrição: " + r.xMotivo + " \r\nUF: " + CodigoParaUF(r.cUF)
           + " \r\ncMsg: " + std::to_string(r.cMsg) + " \r\nxMsg: " + r.xMsg + " \r\n";
}

// ----------------------------------------------------------- single query

TNFeRecibo::TNFeRecibo(TQvNFe* AOwner) : TNFeReciboBase(AOwner) { TNFeRecibo::Clear(); }

// Unlike the polling's Clear, this leaves the notes' procNFe as it is.
void TNFeRecibo::Clear()
{
    TNFeWebService::Clear();
    Status = stNFeRecibo;
    Layout = LayNfeRetRecepcao;
    LimparResposta();
}

bool TNFeRecibo::TratarResposta()
{
    LerResposta();
    // Here true means finished, whereas the polling's TratarResposta returns true for 105, still
    // in processing.
    return cStat == 104;
}

std::string TNFeRecibo::TextoDeLog()
{
    const TRetConsReciDFe& r = *FNFeRetorno;
    return "Versão Layout: " + r.versao + " \r\nAmbiente: " + TipoAmbienteParaTexto(r.tpAmb)
           + " \r\nVersão Aplicativo: " + r.verAplic + " \r\nRecibo: " + r.nRec
           + " \r\nStatus Código: " + std::to_string(r.cStat) + " \r\nStatus Descrição: " + r.xMotivo
           + " \r\nUF: " + CodigoParaUF(r.cUF) + " \r\n";
}

} // namespace qvfiscal
