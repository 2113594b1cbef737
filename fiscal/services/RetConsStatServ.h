#pragma once
// Answer of the service-status query (retConsStatServ).
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/DateTime.h"

#include <string>

namespace qvfiscal {

class TRetConsStatServ {
public:
    explicit TRetConsStatServ(std::string AtagGrupoMsg = {}) : FtagGrupoMsg(std::move(AtagGrupoMsg)) {}

    std::string versao;
    TQvTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    int cUF = 0;
    TDateTime dhRecbto = 0;
    int tMed = 0;
    TDateTime dhRetorno = 0;
    std::string xObs;
    std::string XmlRetorno;

    // Reads XmlRetorno: false when it is empty, malformed or holds a value
    // that does not convert (the fields read so far keep their values).
    bool LerXml();

private:
    std::string FtagGrupoMsg;
};

} // namespace qvfiscal
