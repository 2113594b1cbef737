// The component's event calls: sending a batch of events (filled in from the
// loaded notes), correction letters, the cancellation of the loaded notes,
// and the event's print-outs, text and mail.
#include "fiscal/base/FusoHorario.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/services/NFeConsulta.h"
#include "fiscal/services/EventoNFe.h"
#include "fiscal/services/NFeEnvEvento.h"
#include "fiscal/services/QvDFeDANFeReport.h"
#include "fiscal/services/QvNFe.h"

#include <sstream>

namespace qvfiscal {

namespace {

// EnviarEvento's error text repeats this limit as a literal 20, so the two have to change
// together.
constexpr int kMaximoEventosPorLote = 20;

} // namespace

// Fills the gaps of each event in EventoNFe, then transmits them as one batch. A sequence number
// or date the caller already gave is kept. The first event that cannot be completed stops the
// batch before anything is transmitted.
bool TQvNFe::EnviarEvento(std::int64_t idLote)
{
    TInfEventoCollection& eventos = EventoNFe().Evento;
    if (eventos.Count() == 0) {
        GerarException("ERRO: Nenhum Evento adicionado ao Lote");
        return false;
    }
    if (eventos.Count() > kMaximoEventosPorLote) {
        GerarException("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: "
                       + std::to_string(eventos.Count()));
        return false;
    }

    TNFeEnvEvento& servico = WebServices().EnvEvento();
    servico.idLote = idLote;
    for (TInfEventoCollectionItem& item : eventos) {
        TInfEvento& ev = item.InfEvento;
        if (ev.nSeqEvento == 0)
            ev.nSeqEvento = 1;
        // The configured environment replaces whatever the event carried, including the tpAmb that
        // EnviarCartaCorrecao copies.
        ev.tpAmb = Configuracoes().WebServices().Ambiente;
        // With no notes loaded the events go as the caller filled them. The count test also
        // protects CompletarComANota, which takes note 0 when an event has no key.
        if (NotasFiscais().Count() > 0 && !CompletarComANota(ev))
            return false;
        if (ev.dhEvento == 0)
            ev.dhEvento = AgoraNoFusoDoEvento(ev);
    }

    const bool resultado = servico.Executar();
    if (!resultado)
        GerarException(servico.Msg);
    return resultado;
}

// The zone follows the state of the event's cOrgao, so cOrgao has to be set before this is called;
// Cancelamento keeps that order.
TDateTime TQvNFe::AgoraNoFusoDoEvento(const TInfEvento& ev)
{
    const TWebServicesConf& ws = Configuracoes().WebServices();
    return DataHoraNoFuso(ws.TimeZoneConf, UFDoOrgao(ev.cOrgao()), Relogio().Agora());
}

// Needs at least one loaded note. Only blank fields are filled, and a cancellation without a
// protocol may cost a call to the query service.
bool TQvNFe::CompletarComANota(TInfEvento& ev)
{
    // The event's note among the loaded ones (the first when the event names
    // none): it gives the author and a cancellation's protocol.
    const std::string chave = OnlyNumber(ev.chNFe);
    NotaFiscal* nota = nullptr;
    if (chave.empty()) {
        nota = &NotasFiscais()[0];
        ev.chNFe = nota->NumID();
    } else {
        // The search ends at the first match, and compares digits only on the event's side, so a
        // key typed with punctuation still finds its note.
        for (int i = 0; i < NotasFiscais().Count() && !nota; ++i)
            if (NotasFiscais()[i].NumID() == chave)
                nota = &NotasFiscais()[i];
        if (!nota) {
            GerarException("Não existe NFe com a chave [" + chave + "] carregada");
            return false;
        }
    }
    if (Trim(ev.CNPJ).empty())
        ev.CNPJ = nota->NFe().Emit.CNPJCPF;
    // The protocol is taken from the event itself, then from the loaded note, and only when both
    // are blank from the service.
    if (ev.tpEvento == teCancelamento && Trim(ev.detEvento.nProt).empty()) {
        ev.detEvento.nProt = nota->NFe().procNFe.nProt;
        if (Trim(ev.detEvento.nProt).empty()) {
            std::string protocolo, motivo;
            if (!ConsultarProtocolo(ev.chNFe, protocolo, motivo)) {
                GerarException(motivo);
                return false;
            }
            ev.detEvento.nProt = protocolo;
        }
    }
    return true;
}

// Turns the letters held in CartaCorrecao into ordinary events, so they pass through the same
// limit, defaults and transmission as the others. With no letters, EnviarEvento reports the empty
// batch.
bool TQvNFe::EnviarCartaCorrecao(std::int64_t idLote)
{
    TInfEventoCollection& eventos = EventoNFe().Evento;
    // Events already waiting in EventoNFe are dropped; otherwise they would travel in the same
    // batch as the letters.
    eventos.Clear();
    for (const TInfEventoCollectionItem& carta : CartaCorrecao().CCe.Evento) {
        const TInfEvento& de = carta.InfEvento;
        TInfEvento& para = eventos.New().InfEvento;
        para.id = de.id;
        para.SetcOrgao(de.cOrgao());
        para.tpAmb = de.tpAmb;
        para.CNPJ = de.CNPJ;
        para.chNFe = de.chNFe;
        para.dhEvento = de.dhEvento;
        // The type is fixed here, whatever the letter's own tpEvento says.
        para.tpEvento = teCCe;
        para.nSeqEvento = de.nSeqEvento;
        para.versaoEvento = de.versaoEvento;
        para.detEvento.versao = de.detEvento.versao;
        para.detEvento.descEvento = de.detEvento.descEvento;
        para.detEvento.SetxCondUso(de.detEvento.xCondUso);
        para.detEvento.xCorrecao = de.detEvento.xCorrecao;
    }
    return EnviarEvento(idLote);
}

// Cancels the notes one by one, each in its own batch under the same ALote. The first failure ends
// the loop: if the second of three notes fails, the first has already been sent and the third is
// not tried.
bool TQvNFe::Cancelamento(const std::string& AJustificativa, std::int64_t ALote)
{
    if (NotasFiscais().Count() == 0) {
        GerarException("ERRO: Nenhuma Nota Fiscal Eletrônica Informada!");
        return false;
    }
    for (int i = 0; i < NotasFiscais().Count(); ++i) {
        NotaFiscal& nota = NotasFiscais()[i];
        const std::string chave = nota.NumID();
        std::string protocolo, motivo;
        if (!ConsultarProtocolo(chave, protocolo, motivo)) {
            GerarException(motivo);
            return false;
        }

        // Leaves only this note's event in the batch; without it the second pass would send the
        // first note's cancellation again.
        EventoNFe().Evento.Clear();
        TInfEvento& ev = EventoNFe().Evento.New().InfEvento;
        ev.CNPJ = nota.NFe().Emit.CNPJCPF;
        int orgao = 0;
        // The key begins with the state code, so one starting with 35 gives 35; a start that is
        // not a number gives 0.
        ev.SetcOrgao(TryStrToInt(chave.substr(0, 2), orgao) ? orgao : 0);
        ev.tpEvento = teCancelamento;
        ev.chNFe = chave;
        ev.dhEvento = AgoraNoFusoDoEvento(ev);
        ev.detEvento.nProt = protocolo;
        ev.detEvento.xJust = AJustificativa;

        // A batch the authority answered fails with its reason; a failure
        // before any answer (no connection, a time-out, a refused schema)
        // keeps its own text and kind.
        TNFeEnvEvento& servico = WebServices().EnvEvento();
        // The catch below reads this object's xMotivo, so it is cleared first to keep an earlier
        // note's reason from being reported for this one.
        servico.Clear();
        try {
            EnviarEvento(ALote);
        } catch (const std::exception&) {
            const std::string resposta = servico.EventoRetorno().xMotivo;
            if (resposta.empty())
                throw;
            GerarException(resposta);
            return false;
        }
    }
    return true;
}

// A request text already in XmlEnvio is written as it stands; it is generated only when empty.
bool TQvNFe::GravarStream(std::ostream& AStream)
{
    TEventoNFe& lote = EventoNFe();
    if (lote.XmlEnvio.empty())
        lote.GerarXml();
    AStream << lote.XmlEnvio;
    return true;
}

void TQvNFe::ImprimirEvento()
{
    if (!DANFE()) {
        GerarException("Componente DANFE não associado.");
        return;
    }
    DANFE()->ImprimirEVENTO(nullptr);
}

void TQvNFe::ImprimirEventoPDF()
{
    if (!DANFE()) {
        GerarException("Componente DANFE não associado.");
        return;
    }
    DANFE()->ImprimirEVENTOPDF(nullptr);
}

void TQvNFe::EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                               const std::vector<std::string>* sMensagem, const std::vector<std::string>* sCC,
                               const std::vector<std::string>* Anexos, const std::vector<std::string>* sReplyTo)
{
    // A copy, because the PDF is appended below and the caller's list is const.
    std::vector<std::string> anexos;
    if (Anexos)
        anexos = *Anexos;
    // The file is named as the event's legal record, so a registered event
    // goes with its record; one not registered goes as its request.
    std::stringstream xml;
    const TInfEventoCollection& eventos = EventoNFe().Evento;
    if (eventos.Count() > 0 && !eventos[0].RetInfEvento.XML.empty())
        xml << eventos[0].RetInfEvento.XML;
    else
        GravarStream(xml);
    // Has to run before ArquivoPDF is read, so that the path belongs to this event's print-out.
    ImprimirEventoPDF();
    if (DANFE())
        anexos.push_back(DANFE()->ArquivoPDF());
    // Only the digits of the first event's id go into the file name; with no events it is just
    // "-procEventoNFe.xml".
    const std::string id = eventos.Count() > 0 ? eventos[0].InfEvento.id : std::string();
    EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, OnlyNumber(id) + "-procEventoNFe.xml", sReplyTo,
                nullptr);
}

// Both output texts are set even when the query fails, since the callers use AMsg as their error
// text.
bool TQvNFe::ConsultarProtocolo(const std::string& AChave, std::string& AProtocolo, std::string& AMsg)
{
    TNFeConsulta& consulta = WebServices().Consulta();
    consulta.SetNFeChave(AChave);
    const bool ok = consulta.Executar();
    AProtocolo = consulta.Protocolo;
    AMsg = consulta.Msg;
    return ok;
}

} // namespace qvfiscal
