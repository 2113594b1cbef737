#pragma once
// The number-voiding request (inutNFe): a range of note numbers of one
// series that will never be used. Writes the request, names its file and
// reads back a stored request or the legal voiding file (ProcInutNFe).
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/Signature.h"
#include "fiscal/services/RetInutNFe.h"

#include <string>

namespace qvfiscal {

class TinutNFe {
public:
    TQvTipoAmbiente tpAmb = taHomologacao;
    int cUF = 0;
    int ano = 0; // four digits or two; GerarXML leaves two
    std::string CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    std::string xJust;
    std::string ID;
    std::string Versao;
    TRetInutNFe RetInutNFe;
    TSignature signature;
    std::string XML;

    // Builds ID and the request text (no declaration, one line); a year
    // above 2000 is kept from now on as its last two digits.
    std::string GerarXML();
    // The digits of ID + "-ped-inu.xml".
    std::string ObterNomeArquivo() const;
    // Reads a file (raises when it cannot be read) and then its text.
    bool LerXML(const std::string& CaminhoArquivo);
    // Reads a request or a legal voiding file: request fields here, answer
    // fields into RetInutNFe. False for a text that is not XML.
    bool LerXMLFromString(const std::string& AXML);
};

} // namespace qvfiscal
