#pragma once
// The event reception service (envEvento): sends a batch of up to 20 events
// (cancellations, correction letters, manifestations, EPEC...) to the
// authority that registers them, each event signed on its own and checked
// against the schema of its type, and applies the answer to each event. For
// every registered event (135, 136, 155) the legal record procEventoNFe is
// built, saved when the settings ask for it, and attached to the event.
#include "fiscal/services/EventoNFe.h"
#include "fiscal/services/NFeWebService.h"
#include "fiscal/services/RetEventoNFe.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qvfiscal {

class TNFeEnvEvento : public TNFeWebService {
public:
    // AEvento is the component's event batch (not owned).
    TNFeEnvEvento(TQvNFe* AOwner, TEventoNFe& AEvento);
    ~TNFeEnvEvento() override;

    std::string ClassName() const override { return "TNFeEnvEvento"; }
    void Clear() override;

    std::int64_t idLote = 0;
    int cStat = 0;
    std::string xMotivo;
    TQvTipoAmbiente TpAmb = taHomologacao;
    // The batch's CNPJ and IE, taken from its first event.
    const std::string& CNPJ() const { return FCNPJ; }
    const std::string& IE() const { return FIE; }
    // The last answer as read; recreated by Clear.
    TRetEventoNFe& EventoRetorno() { return *FEventoRetorno; }

    // The folder of the batch's event records for an author.
    std::string PastaDoEvento(const std::string& ACNPJ, const std::string& AIE);

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string TextoDeLog() override;
    std::string PrefixoDosArquivos() override;

private:
    // Fills the event's answer part from the answer and builds its record.
    void AplicarResposta(TInfEventoCollectionItem& evento, TRetInfEvento& resposta, const std::string& eventoEnviado,
                         const std::string& respostaRecebida);

    TEventoNFe& FPEvento;
    std::unique_ptr<TRetEventoNFe> FEventoRetorno;
    std::string FCNPJ;
    std::string FIE;
};

// The schema of the details of an event type; schErro for a type the
// service does not send.
TSchemaNFe SchemaDoEvento(TQvTipoEvento tipo);

// The answer meant for each sent event: the first answer not yet taken with
// the event's key, type and sequence; an answer that lacks the type or the
// sequence (or both) matches on what it gives. -1 for an event without an
// answer.
std::vector<int> CasarRespostasComEventos(const TInfEventoCollection& eventos,
                                          const TRetInfEventoCollection& respostas);

// The whole text of every element with this local name (any prefix), in
// document order; nested elements of the same name are not searched.
std::vector<std::string> ElementosDoTexto(const std::string& xml, const std::string& nomeLocal);

} // namespace qvfiscal
