#pragma once
// The crypt back-end that stored settings name cryWinCrypt: the folder
// certificate store, with the texts operators know from that setting (its
// class name in messages and the PFX import messages).
#include "fiscal/base/DFeCertStore.h"

namespace qvfiscal {

class TDFeWinCrypt : public TDFeCertStore {
public:
    explicit TDFeWinCrypt(TDFeSSL& ADFeSSL) : TDFeCertStore(ADFeSSL) {}

    std::string ClassName() const override { return "TDFeWinCrypt"; }
    // Tells apart bytes that are no PFX, a wrong password and a PFX without
    // a private key before anything is loaded.
    void CarregarCertificadoDeDadosPFX() override;
};

} // namespace qvfiscal
