/*
 * Queries the situation of one note by its access key and carries the answer into the component.
 * The key set by SetNFeChave decides model, state and address; the Definir methods shape the
 * request and TratarResposta reads the reply from RetWS. It fills this object's fields, chooses
 * the protocol that counts and, for a processed or cancelled status, has AtualizarNota update the
 * loaded note with that key and save files. Call Clear between queries: retCancNFe, procEventoNFe
 * and RetNFeDFe are overwritten only when an answer brings such data.
 */
#include "fiscal/services/NFeConsulta.h"

#include "fiscal/base/AccessKey.h"
#include "fiscal/base/DateTimeText.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/QvXmlDocument.h"
#include "fiscal/base/QvXmlReader.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/XmlDeclaracao.h"
#include "fiscal/services/ConfiguracoesNFe.h"
#include "fiscal/services/ConsSitNFe.h"
#include "fiscal/services/ConsStatServ.h"
#include "fiscal/services/NFeNamespace.h"
#include "fiscal/services/ProtocoloDaNota.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/SafeText.h"
#include "fiscal/services/TextoDeLogServicos.h"

namespace qvfiscal {

namespace {

// The text after the first `marca` up to the next double quote.
std::string AtributoDepoisDe(const std::string& texto, const std::string& marca)
{
    // `marca` includes the opening quote, as in versao=", so the value starts right after it. A
    // missing mark or closing quote gives an empty text.
    const std::size_t p = texto.find(marca);
    if (p == std::string::npos)
        return {};
    const std::size_t inicio = p + marca.size();
    const std::size_t fim = texto.find('"', inicio);
    return fim == std::string::npos ? std::string() : texto.substr(inicio, fim - inicio);
}

// The content of the nfeProc element of a note text; empty without one.
std::string ConteudoDoNFeProc(const std::string& xml)
{
    // A failed search passes npos on through each step to the single test below. The closing tag
    // is searched from the end, so <nfeProc versao="4.00">X</nfeProc> yields X.
    const std::size_t abre = xml.find("<nfeProc");
    const std::size_t inicio = abre == std::string::npos ? abre : xml.find('>', abre);
    const std::size_t fim = inicio == std::string::npos ? inicio : xml.rfind("</nfeProc>");
    if (fim == std::string::npos || fim < inicio)
        return {};
    return xml.substr(inicio + 1, fim - inicio - 1);
}

} // namespace

// While the base class is being built, a virtual call cannot reach this class's Clear, so it is
// called here by its qualified name.
TNFeConsulta::TNFeConsulta(TQvNFe* AOwner) : TNFeWebService(AOwner) { TNFeConsulta::Clear(); }

void TNFeConsulta::Clear()
{
    TNFeWebService::Clear();
    Status = stNFeConsulta;
    Layout = LayNfeConsulta;
    ArqEnv = "ped-sit";
    ArqResp = "sit";
    verAplic.clear();
    XMotivo.clear();
    Protocolo.clear();
    versao.clear();
    RetNFeDFe.clear();
    cStat = 0;
    DhRecbto = 0;
    // Without a configuration, TpAmb and cUF keep the values they had.
    if (FPConfiguracoes) {
        TpAmb = FPConfiguracoes->WebServices().Ambiente;
        cUF = FPConfiguracoes->WebServices().UFCodigo();
    }
    protNFe = TProcNFe();
    retCancNFe = TRetCancNFe();
    procEventoNFe.Clear();
}

// Keeps only the digits of the key, so one typed with spaces or dots is accepted. An invalid key
// raises and leaves the previous one in place.
void TNFeConsulta::SetNFeChave(const std::string& AValue)
{
    if (AValue == FNFeChave)
        return;
    const std::string chave = OnlyNumber(AValue);
    if (!ChaveAcessoValida(chave))
        throw EQvNFeException("Chave \"" + AValue + "\" inválida.");
    FNFeChave = chave;
}

// The state comes from the key, not from the configuration, because the note may belong to another
// state: a key starting with 35 goes to the service of SP. The environment is that of the first
// loaded note, or the configured one when none is loaded.
void TNFeConsulta::DefinirURL()
{
    const TConfiguracoesNFe& c = *FPConfiguracoesNFe;
    const TModeloDF modelo = ModeloDaChaveOuPadrao(FNFeChave, c.Geral().ModeloDF());
    cUF = CodigoUFDaChave(FNFeChave);
    TNotasFiscais& notas = FPOwnerNFe->NotasFiscais();
    TpAmb = notas.Count() > 0 ? notas[0].NFe().Ide.tpAmb : c.WebServices().Ambiente;
    DefinirURLPara(ModeloDFParaNome(modelo), LugarDoServico(CodigoParaUF(cUF)), TpAmb,
                   VersaoDFParaNumero(c.Geral().VersaoDF));
}

// For layout 4.00, names already filled in are kept and only empty ones are derived. For older
// layouts both are set anew on each call, and the action equals the service name.
void TNFeConsulta::DefinirServicoEAction()
{
    const TGeralConfNFe& geral = FPConfiguracoesNFe->Geral();
    if (geral.VersaoDF == ve400) {
        if (Servico.empty())
            Servico = RaizWsdl() + "NFeConsultaProtocolo4";
        if (SoapAction.empty())
            SoapAction = Servico + "/nfeConsultaNF";
        return;
    }
    // State 29 uses the service name without the "2" only for model NF-e, layout 3.10 and normal
    // emission; one differing condition selects NfeConsulta2.
    if (FPConfiguracoes->WebServices().UFCodigo() == 29 && geral.ModeloDF() == moNFe && geral.VersaoDF == ve310
        && geral.FormaEmissao == teNormal)
        Servico = RaizWsdl() + "NfeConsulta";
    else
        Servico = RaizWsdl() + "NfeConsulta2";
    SoapAction = Servico;
}

void TNFeConsulta::DefinirDadosMsg()
{
    // TpAmb must already hold the environment that DefinirURL picks, otherwise the request could
    // name a different one than its address serves.
    TConsSitNFe pedido;
    pedido.tpAmb = TpAmb;
    pedido.chNFe = FNFeChave;
    pedido.Versao = VersaoServico;
    DadosMsg = pedido.GerarXML();
}

std::string TNFeConsulta::GerarCodigoUFSoap()
{
    return "<cUF>" + std::to_string(CodigoUFDaChave(FNFeChave)) + "</cUF>";
}

std::string TNFeConsulta::PrefixoDosArquivos() { return Trim(FNFeChave); }

bool TNFeConsulta::TratarResposta()
{
    ExtrairRetorno({"NfeConsultaNF2Result", "NfeConsultaNFResult", "nfeResultMsg"});
    TRetConsSitNFe ret(VersaoServico);
    ret.XmlRetorno = RetWS;
    ret.LerXml();

    // From here on TpAmb and cUF hold what the answer says, not what the request was sent with.
    versao = ret.versao;
    TpAmb = ret.tpAmb;
    verAplic = ret.verAplic;
    cStat = ret.cStat;
    XMotivo = ret.xMotivo;
    cUF = ret.cUF;
    Msg = XMotivo;

    bool cancelamento = false;
    // Protocolo, DhRecbto and Msg are settled in three steps: a cancellation answer first, then
    // cancellation events, which overwrite it, and the authorization's protocol only when neither
    // was found. With several cancellation events the last one wins.
    if (ret.retCancNFe.cStat > 0) {
        retCancNFe = ret.retCancNFe;
        cancelamento = true;
        Protocolo = retCancNFe.nProt;
        DhRecbto = retCancNFe.dhRecbto;
        Msg = ret.xMotivo;
    }

    // Copied field by field because the two records name their members differently; the version is
    // that of the answer itself, not of its protocol.
    protNFe.PathNFe = ret.protNFe.PathDFe;
    protNFe.PathRetConsReciNFe = ret.protNFe.PathRetConsReciDFe;
    protNFe.PathRetConsSitNFe = ret.protNFe.PathRetConsSitDFe;
    protNFe.tpAmb = ret.protNFe.tpAmb;
    protNFe.verAplic = ret.protNFe.verAplic;
    protNFe.chNFe = ret.protNFe.chDFe;
    protNFe.dhRecbto = ret.protNFe.dhRecbto;
    protNFe.nProt = ret.protNFe.nProt;
    protNFe.digVal = ret.protNFe.digVal;
    protNFe.cStat = ret.protNFe.cStat;
    protNFe.xMotivo = ret.protNFe.xMotivo;
    protNFe.cMsg = ret.protNFe.cMsg;
    protNFe.xMsg = ret.protNFe.xMsg;
    protNFe.Versao = versao;

    if (ret.procEventoNFe.Count() > 0) {
        procEventoNFe.Clear();
        for (const TRetEventoNFeCollectionItem& item : ret.procEventoNFe) {
            procEventoNFe.New().RetEventoNFe = item.RetEventoNFe;
            // A cancellation registered as an event gives the protocol.
            for (const TRetInfEventoCollectionItem& r : item.RetEventoNFe.retEvento) {
                const TRetInfEvento& inf = r.RetInfEvento;
                if (inf.tpEvento == teCancelamento || inf.tpEvento == teCancSubst) {
                    cancelamento = true;
                    Protocolo = inf.nProt;
                    DhRecbto = inf.dhRegEvento;
                    Msg = inf.xMotivo;
                }
            }
        }
    }
    if (!cancelamento && !ret.protNFe.nProt.empty()) {
        Protocolo = ret.protNFe.nProt;
        DhRecbto = ret.protNFe.dhRecbto;
        Msg = ret.protNFe.xMotivo;
    }

    // Any other status stops here: the fields above are filled, but no note is changed and no file
    // is written.
    if (!TQvNFe::CstatProcessado(ret.cStat) && !TQvNFe::CstatCancelada(ret.cStat))
        return false;

    // The events as the answer carries them, and their version.
    std::string eventos;
    // Cut out as raw text, from the first event to the end of the answer, so that the events go
    // into RetNFeDFe exactly as received.
    const std::size_t inicioEventos = RetWS.find("<procEventoNFe");
    if (inicioEventos != std::string::npos) {
        const std::size_t fim = RetWS.find("</retConsSitNFe", inicioEventos);
        eventos = RetWS.substr(inicioEventos, fim == std::string::npos ? std::string::npos : fim - inicioEventos);
    }
    // The first versao in that text belongs to the first procEventoNFe; it is used for all the
    // events.
    const std::string versaoEventos = AtributoDepoisDe(eventos, "versao=\"");

    TNotasFiscais& notas = FPOwnerNFe->NotasFiscais();
    // With no note loaded there is nothing to update, and the query can still store the events.
    // The text is parsed again because the event writer needs nodes.
    if (notas.Count() == 0) {
        if (ExtrairEventos && FPConfiguracoesNFe->Arquivos().SalvarEvento && !eventos.empty()) {
            TQvXmlDocument doc;
            doc.LoadFromXml(RetWS);
            GravarEventosDaConsulta(*doc.Root(), versaoEventos);
        }
        return true;
    }
    // Only the first note with this key is updated. Finding none is still a success.
    for (int i = 0; i < notas.Count(); ++i)
        if (notas[i].NumID() == OnlyNumber(FNFeChave)) {
            AtualizarNota(notas[i], ret, eventos, versaoEventos);
            break;
        }
    return true;
}

void TNFeConsulta::AtualizarNota(NotaFiscal& nota, const TRetConsSitNFe& ret, const std::string& eventos,
                                 const std::string& versaoEventos)
{
    TConfiguracoesNFe& c = *FPConfiguracoesNFe;
    const bool cancelada = TQvNFe::CstatCancelada(ret.cStat);
    // Decides whether the note is rewritten. A protocol in the answer asks for it, and a cancelled
    // note vetoes it unless AtualizarXMLCancelado is on. A processed protocol status then
    // overrides the veto, so a cancelled note can still be joined with its authorization protocol
    // in the second branch below.
    bool atualizar = !ret.XMLprotNFe.empty();
    if (cancelada && !c.Geral().AtualizarXMLCancelado)
        atualizar = false;
    if (TQvNFe::CstatProcessado(ret.protNFe.cStat))
        atualizar = true;

    ConferirDigestDoProtocolo(nota, ret.protNFe.digVal, c.Geral().ValidarDigest);
    TProcNFe& p = nota.NFe().procNFe;
    // Set even when `atualizar` is false, so the note in memory shows the queried status although
    // its text stays as it was.
    p.cStat = ret.cStat;

    if (atualizar) {
        // Here the note takes the data of the answer itself, with the DhRecbto and Protocolo that
        // TratarResposta chose, normally the cancellation's, and its XML is generated again.
        if (cancelada && c.Geral().AtualizarXMLCancelado) {
            p.tpAmb = ret.tpAmb;
            p.verAplic = ret.verAplic;
            p.chNFe = ret.chNfe;
            p.dhRecbto = DhRecbto;
            p.nProt = Protocolo;
            p.digVal = ret.protNFe.digVal;
            p.cStat = ret.cStat;
            p.xMotivo = ret.xMotivo;
            p.Versao = versao;
            nota.GerarXML();
        } else {
            p.tpAmb = ret.protNFe.tpAmb;
            p.verAplic = ret.protNFe.verAplic;
            p.chNFe = ret.protNFe.chDFe;
            p.dhRecbto = ret.protNFe.dhRecbto;
            p.nProt = ret.protNFe.nProt;
            p.digVal = ret.protNFe.digVal;
            // A cancelled note stays cancelled although its nfeProc is
            // joined with the authorization's protocol.
            p.cStat = cancelada ? ret.cStat : ret.protNFe.cStat;
            p.xMotivo = ret.protNFe.xMotivo;
            p.cMsg = ret.protNFe.cMsg;
            p.xMsg = ret.protNFe.xMsg;
            p.Versao = versao;
            // Single quotes in the protocol text become double ones before it is joined. An answer
            // without a version falls back to VersaoServico.
            AnexarProtocolo(nota, nota.XMLOriginal(), ReplaceAll(ret.XMLprotNFe, "'", "\""),
                            versao.empty() ? VersaoServico : versao, *this);
        }
    }

    // Comes after the update because it reads XMLOriginal as it stands now. A note text without
    // nfeProc leaves procNFe empty.
    if (!eventos.empty())
        RetNFeDFe = kDeclaracaoXmlUTF8 + "<NFeDFe><procNFe versao=\"" + EscapeXmlTexto(versao) + "\">"
                    + ConteudoDoNFeProc(nota.XMLOriginal()) + "</procNFe><procEventoNFe versao=\""
                    + EscapeXmlTexto(versaoEventos) + "\">" + eventos + "</procEventoNFe></NFeDFe>";

    // The events are behind this test too: on this path they are stored only when saving is on and
    // the note was updated.
    if (!c.Arquivos().Salvar || !atualizar)
        return;
    const TNFe& n = nota.NFe();
    // The date chooses the folder: the note's emission date when EmissaoPathNFe is set, otherwise
    // the current time.
    const TDateTime data = c.Arquivos().EmissaoPathNFe ? n.Ide.dEmi : Relogio().Agora();
    const std::string pasta = c.Arquivos().GetPathNFe(data, n.Emit.CNPJCPF, n.Emit.IE, n.Ide.modelo);
    if (!RetNFeDFe.empty())
        FPDFeOwner->Gravar(FNFeChave + "-NFeDFe.xml", RetNFeDFe, pasta);
    GravarNotaProcessada(nota, *FPDFeOwner);
    if (ExtrairEventos && !eventos.empty()) {
        TQvXmlDocument doc;
        doc.LoadFromXml(RetWS);
        GravarEventosDaConsulta(*doc.Root(), versaoEventos);
    }
}

// Writes each event of the answer to its own file, wrapped again in a procEventoNFe with version
// and namespace, since InnerXml leaves the outer tag out.
void TNFeConsulta::GravarEventosDaConsulta(const TQvXmlNode& resposta, const std::string& versaoEventos)
{
    TArquivosConfNFe& arquivos = FPConfiguracoesNFe->Arquivos();
    for (const TQvXmlNode* proc : resposta.Childrens().FindAllAnyNs("procEventoNFe")) {
        const std::string xml = "<procEventoNFe versao=\"" + EscapeXmlTexto(versaoEventos) + "\" xmlns=\""
                                + NAME_SPACE_NFE_URI + "\">" + proc->InnerXml() + "</procEventoNFe>";
        // Named by the event's Id (type, key, sequence); only digits make a
        // file name, anything else gets the time instead.
        std::string id;
        // Six characters are skipped, Id=" and the ID prefix, to reach the 52 digits: type 6, key
        // 44, sequence 2.
        const std::size_t p = xml.find("Id=");
        if (p != std::string::npos && p + 6 < xml.size())
            id = xml.substr(p + 6, 52);
        if (!NomeNumericoValido(id, 52))
            id = CarimboDeTempo(Relogio().Agora());

        const TQvXmlNode* inf = FilhoEmQualquerNs(FilhoEmQualquerNs(proc, "evento"), "infEvento");
        bool ok = false;
        const TQvTipoEvento tipo = TextoParaTipoEvento(ok, TextoDoFilho(inf, "tpEvento"));
        TDateTime data = 0;
        // Only the date part counts: "2024-05-10" of "2024-05-10T14:30:00-03:00".
        TryStrToDateTimeFmt(TextoDoFilho(inf, "dhEvento").substr(0, 10), "YYYY-MM-DD", data);
        std::string documento = TextoDoFilho(inf, "CNPJ");
        if (documento.empty())
            documento = TextoDoFilho(inf, "CPF");
        const std::string pasta = arquivos.GetPathEvento(tipo, documento, "", data);
        // This check is needed here because AtualizarNota calls without looking at SalvarEvento.
        if (arquivos.SalvarEvento)
            FPDFeOwner->Gravar(id + "-procEventoNFe.xml", xml, pasta);
    }
}

// Recebimento and Protocolo show the cancellation's data when there is one, while Digest Value
// comes from the authorization protocol.
std::string TNFeConsulta::TextoDeLog()
{
    return "Versão Layout: " + versao + " \r\nIdentificador: " + FNFeChave
           + " \r\nAmbiente: " + TipoAmbienteParaTexto(TpAmb) + " \r\nVersão Aplicativo: " + verAplic
           + " \r\nStatus Código: " + std::to_string(cStat) + " \r\nStatus Descrição: " + XMotivo + " \r\nUF: "
           + CodigoParaUF(cUF) + " \r\nChave Acesso: " + FNFeChave + " \r\nRecebimento: " + DataHoraOuVazio(DhRecbto)
           + " \r\nProtocolo: " + Protocolo + " \r\nDigest Value: " + protNFe.digVal + " \r\n";
}

} // namespace qvfiscal
