#pragma once
// Answer of the receipt query of an authorization batch (retConsReciNFe):
// the batch status and, once the batch is processed (104), one protocol
// per note.
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/DateTime.h"
#include "fiscal/nfe/OwningList.h"

#include <string>

namespace qvfiscal {

// One protNFe of a receipt answer.
struct TProtDFeCollectionItem {
    std::string Id;
    TQvTipoAmbiente tpAmb = taHomologacao;
    std::string verAplic;
    std::string chDFe;
    TDateTime dhRecbto = 0;
    std::string nProt;
    std::string digVal;
    int cStat = 0;
    std::string xMotivo;
    std::string XMLprotDFe; // the protNFe element
    int cMSg = 0;
    std::string xMsg;
};
using TProtDFeCollection = OwningList<TProtDFeCollectionItem>;

class TRetConsReciDFe {
public:
    explicit TRetConsReciDFe(std::string AtagGrupoMsg) : FtagGrupoMsg(std::move(AtagGrupoMsg)) {}

    std::string versao;
    TQvTipoAmbiente tpAmb = taHomologacao;
    std::string verAplic;
    std::string nRec;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    int cMsg = 0;
    std::string xMsg;
    TProtDFeCollection ProtDFe;
    std::string XmlRetorno; // input

    // Reads XmlRetorno with the XML parser: false when it is empty,
    // malformed, not a retConsReci answer or holds a value that does not
    // convert. Protocols are read only from a processed batch (104).
    bool LerXML();

private:
    std::string FtagGrupoMsg;
};

} // namespace qvfiscal
