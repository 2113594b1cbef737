#pragma once
// Answer of the NFC-e CSC administration (retAdmCscNFCe) with the CSC data
// returned.
#include "fiscal/base/DFeConversao.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/nfe/OwningList.h"

#include <string>

namespace qvfiscal {

class TRetdadosCscCollectionItem {
public:
    int idCsc = 0;
    std::string codigoCsc;
};

class TRetAdmCSCNFCe {
public:
    std::string versao;
    TQvTipoAmbiente tpAmb = taProducao;
    TIndOperacao indOP = ioConsultaCSC;
    int cStat = 0;
    std::string xMotivo;
    OwningList<TRetdadosCscCollectionItem> dadosCsc;
    std::string XmlRetorno;

    // Reads XmlRetorno; false when it is empty, not XML or holds a value
    // that does not convert.
    bool LerXml();
};

} // namespace qvfiscal
