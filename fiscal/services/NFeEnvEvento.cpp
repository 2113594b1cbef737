/*
 * Sends a batch of fiscal events and ties each answer back to its event. DefinirURL picks the
 * authority from the first event, and DefinirDadosMsg copies the batch, signs the events one at a
 * time, joins them again as text and validates the result before it is sent. TratarResposta pairs
 * answers with events, and AplicarResposta builds the record of each registered one. Events are
 * cut out of the XML as text by ElementosDoTexto, so the parts that were signed go into the record
 * unchanged. DadosMsg must still hold the signed batch when the answer is treated.
 */
#include "fiscal/services/NFeEnvEvento.h"

#include "fiscal/base/AccessKey.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/XmlDeclaracao.h"
#include "fiscal/services/ConfiguracoesNFe.h"
#include "fiscal/services/NFeNamespace.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/TextoDeLogServicos.h"

#include <cstdio>
#include <filesystem>

namespace qvfiscal {

namespace {

// One event type and the schema that checks its details.
struct SchemaDoTipo {
    TQvTipoEvento tipo;
    TSchemaNFe schema;
};

// A type needs a row here to be sent: without one SchemaDoEvento gives schErro and DefinirDadosMsg
// refuses the whole batch.
const SchemaDoTipo kSchemas[] = {
    {teCCe, schEnvCCe},
    {teCancelamento, schcancNFe},
    {teCancSubst, schCancSubst},
    {teManifDestConfirmacao, schManifDestConfirmacao},
    {teManifDestCiencia, schManifDestCiencia},
    {teManifDestDesconhecimento, schManifDestDesconhecimento},
    {teManifDestOperNaoRealizada, schManifDestOperNaoRealizada},
    {teEPECNFe, schEnvEPEC},
    {tePedProrrog1, schPedProrrog1},
    {tePedProrrog2, schPedProrrog2},
    {teCanPedProrrog1, schCanPedProrrog1},
    {teCanPedProrrog2, schCanPedProrrog2},
    {teComprEntregaNFe, schCompEntrega},
    {teCancComprEntregaNFe, schCancCompEntrega},
    {teAtorInteressadoNFe, schAtorInteressadoNFe},
    {teInsucessoEntregaNFe, schInsucessoEntregaNFe},
    {teCancInsucessoEntregaNFe, schCancInsucessoEntregaNFe},
    {teConcFinanceira, schConcFinanceira},
    {teCancConcFinanceira, schCancConcFinanceira},
    {teCancGenerico, schCancGenerico},
    {tePagIntegLibCredPresAdq, schPagIntegLibCredPresAdq},
    {teImporALCZFM, schImporALCZFM},
    {tePerecPerdaRouboFurtoTranspContratFornec, schPerecPerdaRouboFurtoTranspContratFornec},
    {teFornecNaoRealizPagAntec, schFornecNaoRealizPagAntec},
    {teSolicApropCredPres, schSolicApropCredPres},
    {teDestItemConsPessoal, schDestItemConsPessoal},
    {tePerecPerdaRouboFurtoTranspContratAqu, schPerecPerdaRouboFurtoTranspContratAqu},
    {teAceiteDebitoApuracaoNotaCredito, schAceiteDebitoApuracaoNotaCredito},
    {teImobilizacaoItem, schImobilizacaoItem},
    {teSolicApropCredCombustivel, schSolicApropCredCombustivel},
    {teSolicApropCredBensServicos, schSolicApropCredBensServicos},
    {teManifPedTransfCredIBSSucessao, schManifPedTransfCredIBSSucessao},
    {teManifPedTransfCredCBSSucessao, schManifPedTransfCredCBSSucessao},
    {teAtualizacaoDataPrevisaoEntrega, schAtualizacaoDataPrevisaoEntrega},
};

// Where an element's tag ends its name ("<evento " or "<evento>", not
// "<eventos").
bool fimDoNome(char c) { return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Position of the next start tag "<[prefix:]nome" from `de`, npos when none;
// `qualificado` gets the name as written (with its prefix).
std::size_t proximaAbertura(const std::string& xml, const std::string& nome, std::size_t de, std::string& qualificado)
{
    for (std::size_t p = xml.find('<', de); p != std::string::npos; p = xml.find('<', p + 1)) {
        std::size_t fim = p + 1;
        while (fim < xml.size() && !fimDoNome(xml[fim]))
            ++fim;
        // In "</evento>" the name ends at once on the slash, so q is empty and end tags are passed
        // over by the test below.
        const std::string q = xml.substr(p + 1, fim - p - 1);
        const std::size_t dois = q.find(':');
        // Only the part after the colon is compared: "<ns:evento Id=..." gives q "ns:evento",
        // which matches the name "evento" and is returned with its prefix.
        if ((dois == std::string::npos ? q : q.substr(dois + 1)) == nome && !q.empty() && q[0] != '/') {
            qualificado = q;
            return p;
        }
    }
    return std::string::npos;
}

// The detEvento content of an event element's text.
std::string conteudoDoDetalhe(const std::string& evento)
{
    const std::vector<std::string> det = ElementosDoTexto(evento, "detEvento");
    if (det.empty())
        return {};
    const std::string& d = det.front();
    // Keeps what lies between the first ">" and the last "</": "<detEvento
    // versao="1.00"><a>1</a></detEvento>" gives "<a>1</a>".
    const std::size_t inicio = d.find('>');
    const std::size_t fim = d.rfind("</");
    // A self-closed detEvento has no "</", so its content is empty.
    if (inicio == std::string::npos || fim == std::string::npos || fim <= inicio)
        return {};
    return d.substr(inicio + 1, fim - inicio - 1);
}

} // namespace

std::vector<std::string> ElementosDoTexto(const std::string& xml, const std::string& nomeLocal)
{
    std::vector<std::string> r;
    std::string qualificado;
    std::size_t p = proximaAbertura(xml, nomeLocal, 0, qualificado);
    while (p != std::string::npos) {
        const std::size_t fimTag = xml.find('>', p);
        if (fimTag == std::string::npos)
            break;
        std::size_t fim;
        // A slash just before the ">" marks an element closed in its own tag, which has no end tag
        // to look for.
        if (xml[fimTag - 1] == '/') {
            fim = fimTag + 1;
        } else {
            // The end tag is looked for with the prefix of the start tag, so "<ns:evento>" is
            // closed by "</ns:evento>" and not by "</evento>".
            const std::string fecha = "</" + qualificado + ">";
            const std::size_t f = xml.find(fecha, fimTag);
            // An element that is never closed ends the search; those already collected are still
            // returned.
            if (f == std::string::npos)
                break;
            fim = f + fecha.size();
        }
        r.push_back(xml.substr(p, fim - p));
        // The search goes on after the end of this element, which is why nothing inside it is
        // found a second time.
        p = proximaAbertura(xml, nomeLocal, fim, qualificado);
    }
    return r;
}

TSchemaNFe SchemaDoEvento(TQvTipoEvento tipo)
{
    for (const SchemaDoTipo& s : kSchemas)
        if (s.tipo == tipo)
            return s.schema;
    return schErro;
}

std::vector<int> CasarRespostasComEventos(const TInfEventoCollection& eventos, const TRetInfEventoCollection& respostas)
{
    // Events choose in batch order. With two events of one key and sequences 1 and 2, answered in
    // the order 2, 1, the first event skips answer 0 and takes answer 1, the second takes answer
    // 0, and the result is {1, 0}.
    std::vector<int> casamento(static_cast<std::size_t>(eventos.Count()), -1);
    std::vector<bool> usada(static_cast<std::size_t>(respostas.Count()), false);
    for (int e = 0; e < eventos.Count(); ++e) {
        const TInfEvento& ev = eventos[e].InfEvento;
        for (int r = 0; r < respostas.Count(); ++r) {
            const TRetInfEvento& resp = respostas[r].RetInfEvento;
            // An answer serves one event only; otherwise two events with equal key, type and
            // sequence would both take the first answer. Keys are compared by their digits alone.
            if (usada[static_cast<std::size_t>(r)] || OnlyNumber(resp.chNFe) != OnlyNumber(ev.chNFe))
                continue;
            // What the answer leaves out does not decide: an answer with the
            // type but no sequence still belongs to an event of that type.
            const bool tipo = resp.tpEvento == teNaoMapeado || resp.tpEvento == ev.tpEvento;
            const bool sequencia = resp.nSeqEvento == 0 || resp.nSeqEvento == ev.nSeqEvento;
            if (tipo && sequencia) {
                casamento[static_cast<std::size_t>(e)] = r;
                usada[static_cast<std::size_t>(r)] = true;
                break;
            }
        }
    }
    return casamento;
}

TNFeEnvEvento::TNFeEnvEvento(TQvNFe* AOwner, TEventoNFe& AEvento) : TNFeWebService(AOwner), FPEvento(AEvento)
{
    TNFeEnvEvento::Clear();
}

TNFeEnvEvento::~TNFeEnvEvento() = default;

void TNFeEnvEvento::Clear()
{
    // idLote is not reset here, so the batch number given by the caller survives a Clear.
    TNFeWebService::Clear();
    Status = stNFeEvento;
    Layout = LayNFeEvento;
    ArqEnv = "ped-eve";
    ArqResp = "eve";
    cStat = 0;
    xMotivo.clear();
    FCNPJ.clear();
    FIE.clear();
    if (FPConfiguracoes)
        TpAmb = FPConfiguracoes->WebServices().Ambiente;
    FEventoRetorno = std::make_unique<TRetEventoNFe>();
}

void TNFeEnvEvento::DefinirURL()
{
    // Emptied before the early return, so that an empty batch does not keep the address of an
    // earlier call.
    VersaoServico.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    Layout = LayNFeEvento;
    if (!FPOwnerNFe || FPEvento.Evento.Count() == 0)
        return;

    const TGeralConfNFe& geral = FPConfiguracoesNFe->Geral();
    // The first event speaks for the whole batch: its author, environment, key and type decide
    // where all the events go, so events for different authorities must not share a batch.
    const TInfEvento& ev = FPEvento.Evento[0].InfEvento;
    double versao = VersaoDFParaNumero(geral.VersaoDF);
    FCNPJ = ev.CNPJ;
    TpAmb = ev.tpAmb;
    const TModeloDF modelo = ModeloDaChaveOuPadrao(ev.chNFe, geral.ModeloDF());
    FIE = ev.detEvento.IE;

    // In SVC contingency the place is the virtual authority; otherwise it is the state in the key,
    // so a key beginning with 35 gives SP. The branches below may replace this choice according to
    // the event type.
    std::string local = geral.FormaEmissao == teSVCAN   ? "SVC-AN"
                        : geral.FormaEmissao == teSVCRS ? "SVC-RS"
                                                        : CodigoParaUF(CodigoUFDaChave(ev.chNFe));
    const TQvTipoEvento tipo = ev.tpEvento;
    // Only this combination uses the NFC-e layout of EPEC; any other EPEC falls to the last branch
    // and goes to "AN".
    if (tipo == teEPECNFe && FPConfiguracoes->WebServices().UFCodigo() == 35 && geral.ModeloDF() == moNFCe) {
        Layout = LayNFCeEPEC;
    } else if (tipo == teCCe || tipo == teCancelamento || tipo == tePedProrrog1 || tipo == tePedProrrog2
               || tipo == teCanPedProrrog1 || tipo == teCanPedProrrog2 || tipo == teCancSubst) {
        Layout = LayNFeEvento;
    } else if (tipo == teInsucessoEntregaNFe || tipo == teCancInsucessoEntregaNFe
               || (tipo >= teCancGenerico && tipo <= teAtualizacaoDataPrevisaoEntrega)) {
        local = "SVRS";
    } else if (tipo == teConcFinanceira || tipo == teCancConcFinanceira) {
        // For the other model the state is read from the key again, so an SVC place chosen above
        // does not apply to these events.
        if (modelo == moNFe)
            local = "SVRS";
        else
            local = CodigoParaUF(CodigoUFDaChave(ev.chNFe));
    } else {
        // The recipient's manifestations and the national events.
        Layout = LayNFeEventoAN;
        local = "AN";
    }

    // versao goes in as the number of the configured layout, and VersaoServico is written from
    // what it holds after the lookup. That text then becomes the version of the batch and of the
    // schemas.
    FPOwnerNFe->LerServicoDeParams(ModeloDFParaNome(modelo), local, TpAmb, LayOutParaServico(Layout), versao, URL,
                                   Servico, SoapAction);
    VersaoServico = VersaoServicoParaTexto(versao);
}

void TNFeEnvEvento::DefinirServicoEAction()
{
    // DefinirURL empties both names before its lookup, and in 4.00 the defaults fill only what is
    // still empty. The older layouts ignore the names found and set their own.
    if (FPConfiguracoesNFe->Geral().VersaoDF == ve400) {
        if (Servico.empty())
            Servico = RaizWsdl() + "NFeRecepcaoEvento4";
        if (SoapAction.empty())
            SoapAction = Servico + "/nfeRecepcaoEvento";
    } else {
        Servico = RaizWsdl() + "RecepcaoEvento";
        SoapAction = Servico;
    }
}

void TNFeEnvEvento::DefinirDadosMsg()
{
    // A fresh batch with a copy of each event, written and signed event by
    // event; each event is checked against the schema of its own type.
    TEventoNFe lote;
    lote.idLote = idLote;
    std::vector<TSchemaNFe> schemas;
    for (const TInfEventoCollectionItem& origem : FPEvento.Evento) {
        TInfEvento copia = origem.InfEvento;
        // Every copy gets the environment of the batch, which DefinirURL took from the first
        // event, whatever the event itself says.
        copia.tpAmb = TpAmb;
        copia.SetcOrgao(origem.InfEvento.cOrgao());
        copia.detEvento.SetxCondUso(origem.InfEvento.detEvento.xCondUso);
        lote.Evento.New().InfEvento = copia;
        // One entry for each event, in the same order, so that schemas[i] belongs to enviados[i]
        // in the check below.
        schemas.push_back(SchemaDoEvento(copia.tpEvento));
    }
    lote.Versao = VersaoServico;
    AplicarOpcoesEscritor(lote.Opcoes());
    lote.GerarXml();

    const std::string& gerado = lote.XmlEnvio;
    // The space after the name keeps this to the tag of a single event. The text before it, with
    // the opening of the batch, is kept as the header.
    const std::size_t primeiro = gerado.find("<evento ");
    const std::string cabecalho = gerado.substr(0, primeiro);
    const std::string eventos = primeiro == std::string::npos ? std::string() : gerado.substr(primeiro);
    const std::vector<std::string> enviados = ElementosDoTexto(eventos, "evento");

    std::string assinados, declaracao;
    for (const std::string& evento : enviados) {
        // AssinarDados leaves its result in DadosMsg, which the next event overwrites, so the
        // signed text has to be taken at once.
        AssinarDados(evento, "evento", "infEvento", "Falha ao assinar o Envio de Evento ");
        std::string assinado = DadosMsg;
        const std::string d = PrimeiraDeclaracaoXml(Trim(assinado));
        if (!d.empty()) {
            // XML allows one declaration, at the very start. The first one found is kept for the
            // whole batch and each signed event is stripped of its own, since a declaration
            // between events would make the batch malformed.
            if (declaracao.empty())
                declaracao = d;
            assinado = RemoverDeclaracaoXml(Trim(assinado));
        }
        assinados += assinado;
    }
    // The closing tag was lost when the batch was split into events, so it is written here by
    // hand.
    DadosMsg = declaracao + cabecalho + assinados + "</envEvento>";

    // The batch against the schema of the service.
    Msg.clear();
    const double versao = FPOwnerNFe->TextoParaVersao(VersaoServico);
    // An empty batch counts as lacking a schema and is refused below, even if its XML were valid.
    bool semSchema = schemas.empty();
    for (TSchemaNFe s : schemas)
        semSchema = semSchema || s == schErro;
    const bool valido = FPOwnerNFe->SSL().Validar(DadosMsg, FPOwnerNFe->GerarNomeArqSchema(Layout, versao), Msg);
    if (!valido || semSchema) {
        // The text about the missing schema is used only when the validation itself left no
        // message, so a validator's error is not hidden.
        if (semSchema && Msg.empty())
            Msg = "Schema do Evento não foi definido";
        throw EQvNFeException("Falha na validação da Mensagem do Evento: " + Msg);
    }

    // Each event's details against the schema of its type; a type whose
    // details the package checks only inside the batch has the signed batch
    // checked against that schema.
    for (std::size_t i = 0; i < enviados.size() && i < schemas.size(); ++i) {
        // A name here means that the details cannot be checked alone; the full signed batch is
        // validated instead and the check of the cut-out details is skipped.
        const std::string schemaDoLote = FPOwnerNFe->GerarNomeArqSchemaLoteDoEvento(schemas[i], versao);
        if (!schemaDoLote.empty()) {
            if (!FPOwnerNFe->SSL().Validar(DadosMsg, schemaDoLote, Msg))
                throw EQvNFeException("Falha na validação dos dados do Evento: " + Msg);
            continue;
        }
        // Once cut out, the details lose a namespace declared on an outer element, so they are
        // wrapped in a new detEvento that declares it. Otherwise the schema would not recognise
        // the elements.
        const std::string detalhe = "<detEvento versao=\"" + VersaoServico + "\" xmlns=\"" + NAME_SPACE_NFE_URI + "\">"
                                    + conteudoDoDetalhe(enviados[i]) + "</detEvento>";
        if (!FPOwnerNFe->SSL().Validar(detalhe, FPOwnerNFe->GerarNomeArqSchemaEvento(schemas[i], versao), Msg))
            throw EQvNFeException("Falha na validação dos dados do Evento: " + Msg);
    }

    // The ids belong to the copies in the batch, so they are brought back to the component's
    // events; AplicarResposta later names the file after them. This happens only when every check
    // has passed.
    for (int i = 0; i < FPEvento.Evento.Count() && i < lote.Evento.Count(); ++i)
        FPEvento.Evento[i].InfEvento.id = lote.Evento[i].InfEvento.id;
}

bool TNFeEnvEvento::TratarResposta()
{
    FPEvento.idLote = idLote;
    ExtrairRetorno({"nfeRecepcaoEventoResult", "nfeRecepcaoEventoNFResult", "nfeResultMsg"});
    FEventoRetorno->XmlRetorno = RetWS;
    FEventoRetorno->LerXml();

    cStat = FEventoRetorno->cStat;
    xMotivo = FEventoRetorno->xMotivo;
    Msg = xMotivo;
    TpAmb = FEventoRetorno->tpAmb;

    // The answers to single events are read only under this batch status; with another one the
    // events stay as they were.
    if (cStat == 128) {
        // The answers' infEvento texts as received, in the reader's order
        // (a retEvento without infEvento is not read).
        std::vector<std::string> respostas;
        for (const std::string& ret : ElementosDoTexto(RetWS, "retEvento")) {
            const std::vector<std::string> inf = ElementosDoTexto(ret, "infEvento");
            if (!inf.empty())
                respostas.push_back(inf.front());
        }
        // DadosMsg is still the signed batch, with its events in the order of FPEvento, so index e
        // picks the signed text of event e.
        const std::vector<std::string> enviados = ElementosDoTexto(DadosMsg, "evento");
        const std::vector<int> casamento = CasarRespostasComEventos(FPEvento.Evento, FEventoRetorno->retEvento);
        for (int e = 0; e < FPEvento.Evento.Count(); ++e) {
            const int r = casamento[static_cast<std::size_t>(e)];
            // An event without an answer is skipped and keeps its answer part unchanged.
            if (r < 0)
                continue;
            const auto ue = static_cast<std::size_t>(e), ur = static_cast<std::size_t>(r);
            AplicarResposta(FPEvento.Evento[e], FEventoRetorno->retEvento[r].RetInfEvento,
                            ue < enviados.size() ? enviados[ue] : std::string(),
                            ur < respostas.size() ? respostas[ur] : std::string());
        }
    }
    return cStat == 128;
}

void TNFeEnvEvento::AplicarResposta(TInfEventoCollectionItem& evento, TRetInfEvento& resposta,
                                    const std::string& eventoEnviado, const std::string& respostaRecebida)
{
    // The answer keeps its record too; the event gets a copy of what the
    // answer says about it.
    TRetInfEvento& retEvento = resposta;
    TRetInfEvento& parte = evento.RetInfEvento;
    parte.tpAmb = resposta.tpAmb;
    parte.nProt = resposta.nProt;
    parte.dhRegEvento = resposta.dhRegEvento;
    parte.cStat = resposta.cStat;
    parte.xMotivo = resposta.xMotivo;
    // Any other status leaves just the fields copied above: no record is built and no file is
    // written.
    if (resposta.cStat != 135 && resposta.cStat != 136 && resposta.cStat != 155)
        return;

    const std::string versao = FPOwnerNFe->LerVersaoDeParams(LayNFeEvento);
    const std::vector<std::string> inf = ElementosDoTexto(eventoEnviado, "infEvento");
    const std::vector<std::string> assinatura = ElementosDoTexto(eventoEnviado, "Signature");
    // infEvento and Signature are pasted as they were sent, not generated again, because the
    // signature holds a digest of infEvento and a changed content would no longer match it.
    std::string registro = "<procEventoNFe versao=\"" + versao + "\" xmlns=\"" + NAME_SPACE_NFE_URI + "\">"
                           + "<evento versao=\"" + versao + "\">" + (inf.empty() ? std::string() : inf.front())
                           + (assinatura.empty() ? std::string() : assinatura.front()) + "</evento>"
                           + "<retEvento versao=\"" + versao + "\">" + respostaRecebida + "</retEvento>"
                           + "</procEventoNFe>";

    if (FPConfiguracoesNFe->Arquivos().SalvarEvento) {
        const std::string pasta = PastaDoEvento(evento.InfEvento.CNPJ, evento.InfEvento.detEvento.IE);
        // The digits of the id name the file: "ID110111..." becomes "110111...-procEventoNFe.xml".
        const std::string nome = OnlyNumber(evento.InfEvento.id) + "-procEventoNFe.xml";
        // The path is noted in both the answer and the event only when the file was written.
        if (FPOwnerNFe->Gravar(nome, registro, pasta)) {
            const std::string caminho = (std::filesystem::path(pasta) / nome).string();
            retEvento.NomeArquivo = caminho;
            parte.NomeArquivo = caminho;
        }
    }
    // The declaration is added after saving: Gravar receives the record without it, while the XML
    // attached to the answer and to the event has it.
    registro = ComDeclaracaoUTF8(registro);
    retEvento.XML = registro;
    parte.XML = registro;
}

std::string TNFeEnvEvento::PastaDoEvento(const std::string& ACNPJ, const std::string& AIE)
{
    // The type of the first event picks the folder for the whole batch; an empty batch asks for
    // the folder of teNaoMapeado.
    const TQvTipoEvento tipo = FPEvento.Evento.Count() > 0 ? FPEvento.Evento[0].InfEvento.tpEvento : teNaoMapeado;
    return FPConfiguracoesNFe->Arquivos().GetPathEvento(tipo, ACNPJ, AIE);
}

std::string TNFeEnvEvento::TextoDeLog()
{
    const TRetEventoNFe& r = *FEventoRetorno;
    std::string texto = "Versão Layout: " + r.versao + " \r\nAmbiente: " + TipoAmbienteParaTexto(r.tpAmb)
                        + " \r\nVersão Aplicativo: " + r.verAplic + " \r\nStatus Código: " + std::to_string(r.cStat)
                        + " \r\nStatus Descrição: " + r.xMotivo + " \r\n";
    // The log shows the registration time of the first answer only, even when the batch has
    // several.
    if (r.retEvento.Count() > 0)
        texto += "Recebimento: " + DataHoraOuVazio(r.retEvento[0].RetInfEvento.dhRegEvento) + " \r\n";
    return texto;
}

std::string TNFeEnvEvento::PrefixoDosArquivos() { return std::to_string(idLote); }

} // namespace qvfiscal
