#pragma once
// Request of the taxpayer-registry query (ConsCad): one key (IE, CNPJ or
// CPF) in one state.
#include <string>

namespace qvfiscal {

class TConsCad {
public:
    std::string UF;
    std::string IE;
    std::string CNPJ;
    std::string CPF;
    std::string Versao;

    // One line, no declaration; IE wins over CNPJ, CNPJ over CPF (CPF is
    // written even when empty).
    std::string GerarXML() const;
};

} // namespace qvfiscal
