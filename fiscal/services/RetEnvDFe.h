#pragma once
// Answer of an asynchronous authorization batch (retEnviNFe): the batch
// status and the receipt to poll.
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/DateTime.h"

#include <string>

namespace qvfiscal {

struct TInfRec {
    std::string nRec;
    TDateTime dhRecbto = 0;
    int tMed = 0;
};

class TretEnvDFe {
public:
    std::string versao;
    TQvTipoAmbiente tpAmb = taHomologacao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    TInfRec infRec;
    std::string XmlRetorno; // input

    // False when XmlRetorno is empty, malformed or holds a value that does
    // not convert.
    bool LerXml();
};

} // namespace qvfiscal
