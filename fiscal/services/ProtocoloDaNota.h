#pragma once
// What the authorization and query services do to a note once the
// authority answered for it: check that the protocol is for the document
// that was signed, join the note and its protocol into the nfeProc, and
// save the processed note.
#include <string>

namespace qvfiscal {

class NotaFiscal;
class TDFeWebService;
class TQvDFe;

// With ValidarDigest on, a protocol digest that differs from the note's
// signature digest raises EQvNFeException "DigestValue do documento <key>
// não confere.". Base64 is case-sensitive: the texts are compared exactly.
void ConferirDigestDoProtocolo(const NotaFiscal& nota, const std::string& digVal, bool validarDigest);

// The note's XMLOriginal becomes the nfeProc of the NFe in textoDaNota
// (the signed note, or a stored nfeProc) and the protNFe text (version `versao`, writer options of the service). False,
// with the note unchanged, when the two do not join.
bool AnexarProtocolo(NotaFiscal& nota, const std::string& textoDaNota, const std::string& protNFe,
                     const std::string& versao, TDFeWebService& servico);

// Saves a processed note: over its own file when it has one that exists,
// and under its standard name (<key>-nfe.xml in the NF-e folder) when that
// is another file.
void GravarNotaProcessada(NotaFiscal& nota, TQvDFe& componente);

} // namespace qvfiscal
