#pragma once
// Request of the distribution of documents of interest (distDFeInt): the
// documents after the last NSU received, one NSU, or one access key.
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/DateTime.h"

#include <string>

namespace qvfiscal {

class TDistDFeInt {
public:
    // AtagGrupoMsg wraps the request ("nfeDadosMsg" for NF-e); the key query
    // is written as <AtagconsChDFe><AtagchDFe>key</...></...>.
    TDistDFeInt(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg, std::string AtagconsChDFe,
                std::string AtagchDFe, bool AGerarcUFAutor);

    TQvTipoAmbiente tpAmb = taHomologacao;
    int cUFAutor = 0;
    std::string CNPJCPF;
    std::string ultNSU;
    std::string NSU;
    std::string Chave;

    // One line, no declaration: by NSU when one is set, else by key, else
    // from the last NSU.
    std::string GerarXML() const;
    // agora as "yyyymmddhhnnss" + "-con-dist-dfe.xml".
    std::string ObterNomeArquivo(TDateTime agora) const;

private:
    std::string FVersao, FNameSpace, FtagGrupoMsg, FtagconsChDFe, FtagchDFe;
    bool FGerarcUFAutor;
};

// An NSU as the request writes it: fifteen digits, zero-padded; a text that
// is not a number counts as 0.
std::string NSUParaTexto(const std::string& nsu);

} // namespace qvfiscal
