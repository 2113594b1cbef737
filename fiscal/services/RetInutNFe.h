#pragma once
// Answer of a number voiding (retInutNFe), read alone or from the legal
// voiding file (ProcInutNFe, which holds the request and the answer).
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/DateTime.h"

#include <string>

namespace qvfiscal {

class TRetInutNFe {
public:
    std::string versao;
    std::string Id;
    TQvTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    std::string xJust;
    int cUF = 0;
    int ano = 0;
    std::string CNPJ;
    int Modelo = 0;
    int Serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    TDateTime dhRecbto = 0;
    std::string nProt;
    std::string XmlRetorno;

    // Reads XmlRetorno; false when it is empty, not XML or holds a value
    // that does not convert (fields read so far keep their values). True
    // also when the document has no answer group.
    bool LerXml();
};

} // namespace qvfiscal
