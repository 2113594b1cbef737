/*
 * Sends the signed notes as one enviNFe request and reads the answer in one of two ways. The
 * inherited preparation and address steps leave FVersaoDF and Layout behind, which the service
 * name and the message body then depend on. RespostaAssincrona decides which answer record is
 * filled, and the file prefix and the log text ask it again so that they read the same one. An
 * asynchronous answer yields a receipt, while a synchronous one writes the protocol into the
 * matching note and closes it.
 */
#include "fiscal/services/NFeRecepcao.h"

#include "fiscal/base/LegConversao.h"
#include "fiscal/base/SslEncoding.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/XmlDeclaracao.h"
#include "fiscal/services/ConfiguracoesNFe.h"
#include "fiscal/services/GZip.h"
#include "fiscal/services/NFeNamespace.h"
#include "fiscal/services/ProtocoloDaNota.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/SafeText.h"
#include "fiscal/services/TextoDeLogServicos.h"

namespace qvfiscal {

namespace {

constexpr int kMaximoNFCe = 1;
constexpr int kMaximoNFe = 50;
// 500 * 1024 characters, measured on the final message, after any compression and Base64.
constexpr std::size_t kMaximoDadosMsg = 512000;

} // namespace

TNFeRecepcao::TNFeRecepcao(TQvNFe* AOwner) : TNFeLoteWebService(AOwner, LayNfeAutorizacao, LayNfeRecepcao)
{
    // Creates both answer records, which the accessors dereference without a null test.
    TNFeRecepcao::Clear();
}

void TNFeRecepcao::Clear()
{
    // The lot text, Sincrono and Zipado are the caller's settings and are not reset here.
    TNFeWebService::Clear();
    Status = stNFeRecepcao;
    Layout = LayNfeRecepcao;
    ArqEnv = "env-lot";
    ArqResp = "rec";
    versao.clear();
    verAplic.clear();
    xMotivo.clear();
    FRecibo.clear();
    Protocolo.clear();
    TMed = 0;
    cStat = 0;
    dhRecbto = 0;
    if (FPConfiguracoes) {
        TpAmb = FPConfiguracoes->WebServices().Ambiente;
        cUF = FPConfiguracoes->WebServices().UFCodigo();
    }
    // The records are replaced, not emptied, so a reference taken earlier from RetornoSincrono or
    // RetornoAssincrono is no longer valid after Clear.
    FRetornoSincrono = std::make_unique<TRetConsSitNFe>(VersaoServico);
    FRetorno = std::make_unique<TretEnvDFe>();
}

std::string TNFeRecepcao::Lote() const { return Trim(FLote); }

std::string TNFeRecepcao::Recibo() const { return Trim(FRecibo); }

void TNFeRecepcao::PrepararServico()
{
    const int quantidade = Notas().Count();
    // The configured model sets the limit here, whereas the address follows the first note's
    // model. For NFC-e the synchronous mode must be on before the message is built, because
    // indSinc is written from it.
    if (FPConfiguracoesNFe->Geral().ModeloDF() == moNFCe) {
        Sincrono = true;
        if (quantidade > kMaximoNFCe)
            RelatarErro("ERRO: Conjunto de NFC-e transmitidas (máximo de 1 NFC-e) excedido. Quantidade atual: "
                        + std::to_string(quantidade));
    } else if (quantidade > kMaximoNFe) {
        RelatarErro("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: "
                    + std::to_string(quantidade));
    }
    TNFeLoteWebService::PrepararServico();
}

void TNFeRecepcao::DefinirServicoEAction()
{
    // The layout is tested before the version because the reception layout has its own service
    // name, whatever the version. In the 4.00 branch a name or action that is already filled in is
    // respected.
    if (Layout == LayNfeRecepcao) {
        Servico = RaizWsdl() + "NfeRecepcao2";
        SoapAction = Servico;
    } else if (FVersaoDF < ve400) {
        Servico = RaizWsdl() + "NfeAutorizacao";
        SoapAction = Servico;
    } else {
        if (Servico.empty())
            Servico = RaizWsdl() + "NFeAutorizacao4";
        if (SoapAction.empty())
            SoapAction = Servico + "/nfeAutorizacaoLote";
    }
    if (Zipado) {
        // The suffix depends on the version: a 3.10 action ends in NfeAutorizacaoLoteZip, the
        // default 4.00 one in nfeAutorizacaoLoteZIP.
        SoapAction += FVersaoDF < ve400 ? "LoteZip" : "ZIP";
        BodyElement = "nfeDadosMsgZip";
    } else {
        BodyElement = "nfeDadosMsg";
    }
}

void TNFeRecepcao::DefinirDadosMsg()
{
    std::string indSinc;
    // The element is left out only for a batch in the reception layout, below 3.10, with a
    // configured model other than NFC-e.
    if (Layout == LayNfeAutorizacao || FPConfiguracoesNFe->Geral().ModeloDF() == moNFCe || FVersaoDF >= ve310)
        indSinc = std::string("<indSinc>") + (Sincrono ? "1" : "0") + "</indSinc>";

    // Each signed note as its NFe element alone (no declaration, nothing
    // around it).
    std::string notas;
    TNotasFiscais& colecao = Notas();
    for (int i = 0; i < colecao.Count(); ++i) {
        const std::string& xml = colecao[i].XMLAssinado();
        // The search is case-sensitive, so for a note already wrapped in nfeProc it skips the
        // wrapper and finds the inner NFe. A text lacking either tag adds nothing to the batch.
        const std::size_t inicio = xml.find("<NFe");
        const std::size_t fim = inicio == std::string::npos ? inicio : xml.find("</NFe>", inicio);
        if (fim != std::string::npos)
            notas += xml.substr(inicio, fim - inicio) + "</NFe>";
    }
    DadosMsg = "<enviNFe " + NAME_SPACE_NFE + " versao=\"" + EscapeXmlEstrito(VersaoServico, "versao") + "\"><idLote>"
               + EscapeXmlEstrito(Lote(), "idLote") + "</idLote>" + indSinc + notas + "</enviNFe>";
    // The XML declaration goes in only with the compressed form. The order matters: the text is
    // compressed first, and Base64 then makes the bytes fit in an XML element.
    if (Zipado)
        DadosMsg = Base64Encode(CompactarGZip(kDeclaracaoXmlUTF8 + DadosMsg));
    // Base64 turns 3 bytes into 4 characters, so 384000 compressed bytes give exactly 512000
    // characters and still pass.
    if (DadosMsg.size() > kMaximoDadosMsg)
        RelatarErro("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: "
                    + std::to_string(DadosMsg.size() / 1024) + " Kbytes");
    // A receipt from an earlier batch must not be taken for this one's if the call brings no
    // answer.
    FRecibo.clear();
}

bool TNFeRecepcao::RespostaAssincrona() const
{
    // Sincrono alone is not enough: an NF-e batch below 3.10 is read as asynchronous even with it
    // on.
    return !Sincrono || (FPConfiguracoesNFe->Geral().ModeloDF() == moNFe && FVersaoDF < ve310);
}

bool TNFeRecepcao::TratarResposta()
{
    ExtrairRetorno({"nfeAutorizacaoLoteResult", "nfeAutorizacaoResult", "nfeAutorizacaoLoteZipResult", "nfeResultMsg",
                    "nfeResultMsgZip", "nfeRecepcaoLote2Result"});
    // Both readers start from RetWS, so the result has to be extracted before this choice.
    if (!RespostaAssincrona())
        return TratarRespostaSincrona();

    TretEnvDFe& ret = *FRetorno;
    ret.XmlRetorno = RetWS;
    ret.LerXml();
    versao = ret.versao;
    TpAmb = ret.tpAmb;
    verAplic = ret.verAplic;
    cStat = ret.cStat;
    xMotivo = ret.xMotivo;
    cUF = ret.cUF;
    dhRecbto = ret.infRec.dhRecbto;
    TMed = ret.infRec.tMed;
    Msg = xMotivo;
    FRecibo = ret.infRec.nRec;
    // 103 means the batch was received, not that a note was authorized; the receipt still has to
    // be polled.
    return cStat == 103;
}

bool TNFeRecepcao::TratarRespostaSincrona()
{
    // The answer is read as a situation answer: its root name does not
    // matter to the parser.
    TRetConsSitNFe& ret = *FRetornoSincrono;
    ret.XmlRetorno = RetWS;
    ret.LerXml();
    const TProcDFe& prot = ret.protNFe;
    versao = ret.versao;
    TpAmb = ret.tpAmb;
    verAplic = ret.verAplic;
    dhRecbto = ret.dhRecbto;
    cUF = ret.cUF;
    FRecibo = ret.nRec;
    // The protocol's status goes before the batch's: a batch answered 104 whose note got 100
    // leaves cStat at 100. Without a protocol status, the batch's own status and reason remain to
    // explain the refusal.
    cStat = prot.cStat > 0 ? prot.cStat : ret.cStat;
    xMotivo = !prot.xMotivo.empty() ? prot.xMotivo : ret.xMotivo;
    Msg = xMotivo;
    // This tests the batch status in the record, since the member cStat may now hold the note's.
    // Both must pass: the batch processed, and the note's status one that counts as processed.
    if (ret.cStat != 104 || !TQvNFe::CstatProcessado(prot.cStat))
        return false;

    TNotasFiscais& notas = Notas();
    NotaFiscal* nota = nullptr;
    // Keys are compared by their digits, and the search stops at the first match.
    for (int i = 0; i < notas.Count() && !nota; ++i)
        if (notas[i].NumID() == OnlyNumber(prot.chDFe))
            nota = &notas[i];
    // A protocol of a note that was not sent is not this batch's answer.
    if (!nota) {
        Msg = "Protocolo " + prot.nProt + " recebido para a chave " + prot.chDFe
              + ", que não pertence ao lote enviado: nenhuma nota foi atualizada.";
        return false;
    }
    Protocolo = prot.nProt;
    // The digest is checked before the answer is written into the note's procNFe.
    ConferirDigestDoProtocolo(*nota, prot.digVal, FPConfiguracoesNFe->Geral().ValidarDigest);
    TProcNFe& p = nota->NFe().procNFe;
    p.cStat = prot.cStat;
    p.tpAmb = ret.tpAmb;
    p.verAplic = ret.verAplic;
    p.chNFe = prot.chDFe;
    p.dhRecbto = prot.dhRecbto;
    p.nProt = prot.nProt;
    p.digVal = prot.digVal;
    p.xMotivo = prot.xMotivo;
    p.cMsg = prot.cMsg;
    p.xMsg = prot.xMsg;
    p.XML_prot = ret.XMLprotNFe;
    // Comes after procNFe is filled, because this call may save the note.
    ConcluirNotaAutorizada(*nota, ret.XMLprotNFe);
    return true;
}

std::string TNFeRecepcao::PrefixoDosArquivos()
{
    // An asynchronous answer keeps the prefix set by Clear; the synchronous paths below also
    // change ArqResp, so this method does more than return a name.
    if (RespostaAssincrona())
        return Lote();
    // The receipt comes from the answer: it names files only when it is a
    // receipt (15 digits), else the batch names them.
    if (NomeNumericoValido(Recibo(), kTamanhoRecibo)) {
        ArqResp = "pro-rec";
        return Recibo();
    }
    ArqResp = "pro-lot";
    return Lote();
}

std::string TNFeRecepcao::TextoDeLog()
{
    // The status and reason logged are the protocol's own, not the merged cStat and xMotivo. The
    // key falls back to the protocol's when the answer has none of its own.
    if (!RespostaAssincrona()) {
        const TRetConsSitNFe& r = *FRetornoSincrono;
        return "Versão Layout: " + r.versao + " \r\nAmbiente: " + TipoAmbienteParaTexto(r.tpAmb)
               + " \r\nVersão Aplicativo: " + r.verAplic + " \r\nStatus Código: " + std::to_string(r.protNFe.cStat)
               + " \r\nStatus Descrição: " + r.protNFe.xMotivo + " \r\nUF: " + CodigoParaUF(r.cUF) + " \r\ndhRecbto: "
               + DataHoraOuVazio(r.dhRecbto) + " \r\nchNFe: " + (r.chNfe.empty() ? r.protNFe.chDFe : r.chNfe) + " \r\n";
    }
    const TretEnvDFe& r = *FRetorno;
    return "Versão Layout: " + r.versao + " \r\nAmbiente: " + TipoAmbienteParaTexto(r.tpAmb)
           + " \r\nVersão Aplicativo: " + r.verAplic + " \r\nStatus Código: " + std::to_string(r.cStat)
           + " \r\nStatus Descrição: " + r.xMotivo + " \r\nUF: " + CodigoParaUF(r.cUF) + " \r\nRecibo: " + r.infRec.nRec
           + " \r\nRecebimento: " + DataHoraOuVazio(r.infRec.dhRecbto)
           + " \r\nTempo Médio: " + std::to_string(r.infRec.tMed) + " \r\n";
}

} // namespace qvfiscal
