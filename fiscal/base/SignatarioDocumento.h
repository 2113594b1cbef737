#pragma once
// Whose signature a fiscal document carries. A signature that holds only
// says that the document was not changed since someone signed it; the
// document is its issuer's only when that someone is the issuer: the
// certificate must chain to an ICP-Brasil root and name the issuer's CNPJ
// root (a branch signs with its head office's certificate). Judged without
// any network, from the certificate and the roots the program ships.
#include <openssl/types.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace qvfiscal {

enum class TSituacaoSignatario {
    Confirmado, // an ICP-Brasil certificate of the issuer
    Recusado, // another company's certificate, a self-signed or expired one
    NaoVerificado, // no roots to judge by, or an issuer the roots do not hold
                   // (an authority newer than the program's chain): only the
                   // authority can tell
};

struct TSignatario {
    TSituacaoSignatario situacao = TSituacaoSignatario::NaoVerificado;
    std::string motivo; // why it is not confirmed, for the operator
    std::string documento; // the CNPJ (or CPF) the certificate names, figures only
    bool confirmado() const { return situacao == TSituacaoSignatario::Confirmado; }
};

// Where the ICP-Brasil certification authorities (roots and intermediates)
// are read from: the chain the program carries (CadeiaICPBrasil.h) and a
// PEM file (the component's CA file; tests name one of their own and leave
// the program's chain out). Only those are trusted, never the system's list.
struct TRaizesICPBrasil {
    std::string arquivo; // empty or unreadable: none from a file
    bool cadeiaDoPrograma = true;
};

// Whether a certificate chains to the certification authorities of
// `raizes` at `momento` (Unix seconds; 0: validity not looked at): the
// situation and OpenSSL's verification error (X509_V_ERR_..., 0 when
// confirmed). NaoVerificado when there are no authorities at all
// (`semAutoridades`) or the certificate's issuer is none they hold.
struct TCadeiaICPBrasil {
    TSituacaoSignatario situacao = TSituacaoSignatario::NaoVerificado;
    bool semAutoridades = false;
    int erro = 0;
};
TCadeiaICPBrasil VerificarCadeiaICPBrasil(X509* certificado, std::int64_t momento, const TRaizesICPBrasil& raizes);

// `certificadoDer`: the certificate the signature was checked with (DER).
// `emitente`: the issuer's CNPJ (14 figures) or CPF (11) as the document
// writes it. `momento`: when it was signed (Unix seconds; 0: validity not
// looked at).
TSignatario VerificarSignatario(std::string_view certificadoDer, std::string_view emitente, std::int64_t momento,
                                const TRaizesICPBrasil& raizes);

} // namespace qvfiscal
