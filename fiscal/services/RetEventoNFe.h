#pragma once
// Reader of event answers and stored event documents: a retEnvEvento batch
// answer (one retEvento per event), a procEventoNFe record (the signed event
// and its answer), an envEvento request, a bare signed evento, and the
// note-and-events file NFeDFe. Never raises: LerXml returns false for an
// empty, malformed or unconvertible input and keeps what it read before.
#include "fiscal/services/EventoClass.h"

#include <cstdint>
#include <string>

namespace qvfiscal {

class TQvXmlNode;

struct TRetInfEventoCollectionItem {
    TRetInfEvento RetInfEvento;
};
using TRetInfEventoCollection = OwningList<TRetInfEventoCollectionItem>;

class TRetEventoNFe {
public:
    std::int64_t idLote = 0;
    std::string versao;
    TQvTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int cStat = 0;
    int cOrgao = 0;
    std::string xMotivo;
    TRetInfEventoCollection retEvento; // one per answered event, in document order
    TInfEvento InfEvento; // the event read from the document
    TSignature signature; // the Signature directly under the root
    std::string XML; // not filled by the reader
    std::string XmlRetorno; // input

    // Reading twice adds to retEvento and overwrites the rest.
    bool LerXml();

private:
    void LerLote(const TQvXmlNode& no);
    void LerResposta(const TQvXmlNode& no);
    void LerEvento(const TQvXmlNode* no);
};

} // namespace qvfiscal
