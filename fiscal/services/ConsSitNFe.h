#pragma once
// Request of the protocol (situation) query of one note (consSitNFe).
#include "fiscal/base/DFeConversao.h"

#include <string>

namespace qvfiscal {

class TConsSitNFe {
public:
    TQvTipoAmbiente tpAmb = taHomologacao;
    std::string chNFe;
    std::string Versao;

    // One line, no declaration.
    std::string GerarXML() const;
    // The key's digits + "-ped-sit.xml".
    std::string ObterNomeArquivo() const;
};

} // namespace qvfiscal
