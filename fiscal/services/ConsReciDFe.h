#pragma once
// Request of the receipt query of an authorization batch (consReciNFe),
// written by the legacy text writer, which checks the receipt's size.
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/Gerador.h"

#include <string>

namespace qvfiscal {

class TConsReciDFe {
public:
    // AVersao "4.00"; ANameSpace the namespace declaration; AtagGrupoMsg
    // "NFe" for notes.
    TConsReciDFe(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg);

    TQvTipoAmbiente tpAmb = taHomologacao;
    std::string nRec;
    TGerador Gerador; // the text is in Gerador.ArquivoFormatoXML

    // True when the writer recorded no alert (a receipt that is not 15
    // digits is still written, with an alert).
    bool GerarXML();
    // The receipt's digits + "-ped-rec.xml".
    std::string ObterNomeArquivo() const;

private:
    std::string FVersao, FNameSpace, FtagGrupoMsg;
};

} // namespace qvfiscal
