#pragma once
// Answer of the taxpayer-registry query (retConsCad) with its registry
// entries.
#include "fiscal/base/DateTime.h"
#include "fiscal/nfe/OwningList.h"

#include <string>

namespace qvfiscal {

class TInfCadCollectionItem {
public:
    std::string IE, CNPJ, CPF, UF;
    int cSit = 0;
    int indCredNFe = 0;
    int indCredCTe = 0;
    std::string xNome, xFant, xRegApur;
    int CNAE = 0;
    TDateTime dIniAtiv = 0, dUltSit = 0, dBaixa = 0;
    std::string IEUnica, IEAtual;
    std::string xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    std::string xMun;
    std::string CEP;
};

using TInfCadCollection = OwningList<TInfCadCollectionItem>;

class TRetConsCad {
public:
    std::string versao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    std::string UF, IE, CNPJ, CPF;
    TDateTime dhCons = 0;
    int cUF = 0;
    TInfCadCollection InfCad;
    std::string XmlRetorno;

    // Reads XmlRetorno; false when it is empty, not XML or holds a value
    // that does not convert. CNPJ are padded to 14 digits, CPF to 11.
    bool LerXML();
};

} // namespace qvfiscal
