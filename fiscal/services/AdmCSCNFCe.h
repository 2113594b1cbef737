#pragma once
// Request of the NFC-e CSC administration (admCscNFCe): query the active
// CSC, ask for a new one or revoke one.
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/DateTime.h"
#include "fiscal/nfe/ConversaoNFe.h"

#include <string>

namespace qvfiscal {

class TAdmCSCNFCe {
public:
    std::string Versao;
    TQvTipoAmbiente tpAmb = taHomologacao;
    TIndOperacao indOP = ioConsultaCSC;
    std::string raizCNPJ;
    int idCsc = 0;
    std::string codigoCsc;

    // One line, no declaration; the dadosCsc group only for a revocation.
    std::string GerarXML() const;
    // agora as "yyyymmddhhnnss" + "-ped-csc.xml".
    std::string ObterNomeArquivo(TDateTime agora) const;
};

} // namespace qvfiscal
