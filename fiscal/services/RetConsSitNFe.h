#pragma once
// Answer of the protocol (situation) query (retConsSitNFe), also the reader
// of a synchronous authorization answer (retEnviNFe with its protNFe): the
// record's fields, the protocol, an old-layout cancellation and the events
// registered for the note.
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/DateTime.h"
#include "fiscal/nfe/OwningList.h"
#include "fiscal/services/ProcDFe.h"
#include "fiscal/services/RetEventoNFe.h"

#include <string>

namespace qvfiscal {

// Cancellation answer of the older layout inside a situation answer.
class TRetCancNFe {
public:
    std::string versao;
    TQvTipoAmbiente tpAmb = taHomologacao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    std::string chNFE;
    TDateTime dhRecbto = 0;
    std::string nProt;
};

struct TRetEventoNFeCollectionItem {
    TRetEventoNFe RetEventoNFe;
};
using TRetEventoNFeCollection = OwningList<TRetEventoNFeCollectionItem>;

class TRetConsSitNFe {
public:
    explicit TRetConsSitNFe(const std::string& AVersao);

    std::string versao;
    TQvTipoAmbiente tpAmb = taHomologacao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    TDateTime dhRecbto = 0;
    std::string chNfe;
    std::string nRec;
    TProcDFe protNFe;
    TRetCancNFe retCancNFe;
    std::string XMLprotNFe; // the protNFe element
    TRetEventoNFeCollection procEventoNFe; // rebuilt by every read
    std::string XmlRetorno; // input

    // Reads XmlRetorno with the XML parser (entities are decoded field by
    // field, never over the whole text): false when it is empty, malformed
    // or holds a value that does not convert.
    bool LerXml();
};

} // namespace qvfiscal
