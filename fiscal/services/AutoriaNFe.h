#pragma once
// Whether a note read from outside (a supplier's file, the distribution
// service, an NFC-e file, an NF-e of the shop's own) is the authorized
// document of its issuer. A signature that holds is not enough: anyone can
// sign a note with a certificate made in a second. Every road that takes
// such a note into the books asks this one routine.
#include "fiscal/base/SignatarioDocumento.h"

#include <string>

namespace qvfiscal {

class NotaFiscal;
class TQvNFe;

enum class TSituacaoAutoria {
    Autentica, // authorized, signed by its issuer with an ICP-Brasil certificate
    Recusada, // refused: `motivo` says why
    NaoVerificada, // nothing against it, but the signer could not be judged
                   // here: only a query of its key may take it
};

struct TAutoriaNFe {
    TSituacaoAutoria situacao = TSituacaoAutoria::Recusada;
    std::string motivo;
    bool autentica() const { return situacao == TSituacaoAutoria::Autentica; }
};

// The note `nota` loaded into `componente` is the document its protocol
// authorized: a protocol of its own key (44 figures), status 100 or 150
// with a protocol number; the text follows the schema of the authorized
// note (procNFe of the note's version in the component's schema folder: one
// infNFe, one Signature, nothing around them), so the element the signature
// check digests is the one the reader read; the signature of infNFe holds;
// the protocol's digVal is that signature's digest (a note changed and
// signed again after its authorization has another). Autentica or Recusada
// at the first that fails; says nothing of who signed. The check needs no
// certificate of the shop's: a component without libraries set gets
// OpenSSL and libxml2.
TAutoriaNFe VerificarIntegridadeNFe(TQvNFe& componente, NotaFiscal& nota);

// VerificarIntegridadeNFe, then the certificate the signature was checked
// with is an ICP-Brasil one (RaizesICPBrasil, at the note's issue) naming
// the emitter's CNPJ root (VerificarSignatario).
TAutoriaNFe VerificarAutoriaNFe(TQvNFe& componente, NotaFiscal& nota);

// The certification authorities a component's notes are judged by: the
// chain the program carries and the component's CA file, or only a file
// named for the whole program (tests name theirs; an empty name restores
// the program's).
TRaizesICPBrasil RaizesICPBrasil(TQvNFe& componente);
// The same for a CA file named apart (empty: the program's chain alone).
TRaizesICPBrasil RaizesICPBrasil(const std::string& arquivoCA);
void DefinirArquivoRaizesICPBrasil(const std::string& arquivo);

// A note VerificarAutoriaNFe left NaoVerificada taken only when the
// authority, asked for its key through the set-up component, answers it
// authorized with the same protocol number and the digest the note was
// signed with. The note stays loaded; query failures raise.
TAutoriaNFe ConfirmarAutoriaNaAutoridade(TQvNFe& componente, NotaFiscal& nota);

} // namespace qvfiscal
