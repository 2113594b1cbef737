#pragma once
// The authorisation protocol of a note as the tax authority answered it, and
// where the nfeProc builder finds the note and the answers. Every TNFe holds
// one as procNFe.
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/Gerador.h"
#include "fiscal/nfe/ModelFields.h"

namespace qvfiscal {

// The text writer a record owns: a copy gets a fresh writer of its own, and
// the writer takes no part in comparing two records.
class TGeradorProprio : public TGerador {
public:
    TGeradorProprio() = default;
    // A fresh writer, not a copy of the other's: deliberate.
    TGeradorProprio(const TGeradorProprio&) : TGerador() {} // NOLINT(bugprone-copy-constructor-init)
    TGeradorProprio& operator=(const TGeradorProprio&) { return *this; }
    bool operator==(const TGeradorProprio&) const { return true; }
};

// clang-format off
#define QV_CAMPOS_TProcNFe(X) \
    X(S, PathNFe) \
    X(S, PathRetConsReciNFe) \
    X(S, PathRetConsSitNFe) \
    X(E, tpAmb, TQvTipoAmbiente) \
    X(S, verAplic) \
    X(S, chNFe) \
    X(DT, dhRecbto) \
    X(S, nProt) \
    X(S, digVal) \
    X(I, cStat) \
    X(S, xMotivo) \
    X(S, Versao) \
    X(I, cMsg) \
    X(S, xMsg) \
    X(S, XML_NFe) \
    X(S, XML_prot)
// clang-format on
QV_MODELO(TProcNFe, QV_CAMPOS_TProcNFe,
          // The nfeProc text goes to Gerador.ArquivoFormatoXML and the findings to
          // Gerador.ListaDeAlertas (see ProcNFe.cpp).
          TGeradorProprio Gerador;
          // Joins the signed note and its protocol into the nfeProc text; true
          // when it was written.
          bool GerarXML();)

} // namespace qvfiscal
