#pragma once
// The authorisation protocol of a note as the tax authority answered it, and
// where the nfeProc builder finds the note and the answers. Every TNFe holds
// one as procNFe.
#include "fiscal/base/DFeConversao.h"
#include "fiscal/nfe/ModelFields.h"

namespace qvfiscal {

#define QV_CAMPOS_TProcNFe(X)                                                                                \
    X(S, PathNFe) X(S, PathRetConsReciNFe) X(S, PathRetConsSitNFe) X(E, tpAmb, TQvTipoAmbiente)              \
    X(S, verAplic) X(S, chNFe) X(DT, dhRecbto) X(S, nProt) X(S, digVal) X(I, cStat) X(S, xMotivo)            \
    X(S, Versao) X(I, cMsg) X(S, xMsg) X(S, XML_NFe) X(S, XML_prot)
QV_MODELO(TProcNFe, QV_CAMPOS_TProcNFe)

} // namespace qvfiscal
