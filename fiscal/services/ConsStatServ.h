#pragma once
// Request of the service-status query (consStatServ).
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/DateTime.h"

#include <string>

namespace qvfiscal {

class TConsStatServ {
public:
    // AVersao: layout version text ("4.00"); ANameSpace: the namespace
    // declaration text (xmlns="..."); AtagGrupoMsg: suffix of the element
    // name (empty for NF-e); AGerarcUF: write the cUF element.
    TConsStatServ(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg, bool AGerarcUF);

    TQvTipoAmbiente tpAmb = taHomologacao;
    int cUF = 0;

    const std::string& Versao() const { return FVersao; }
    // The request text: no declaration, no whitespace between elements.
    std::string GerarXML() const;
    // "yyyymmddhhnnss-ped-sta.xml" of the given moment.
    std::string ObterNomeArquivo(TDateTime agora) const;

private:
    std::string FVersao, FNameSpace, FtagGrupoMsg;
    bool FGerarcUF;
};

// "yyyymmddhhnnss" of a local date-time (the prefix of the saved files).
std::string CarimboDeTempo(TDateTime momento);

} // namespace qvfiscal
