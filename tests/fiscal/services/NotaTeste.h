#pragma once
// Notes for the tests of the note collection and of the authorization and
// query services: a small NF-e or NFC-e of the shop of the test client
// certificate (CNPJ 12345678000195, Sao Paulo), a schema of the note reduced
// to what the tests check, and the nfeProc of a note with its protocol.
#include "fiscal/nfe/NFe.h"

#include <filesystem>
#include <string>

namespace qvtest {

inline constexpr const char* kCnpjDoCertificado = "12345678000195";

// Fills the note with the sample sale of one item that breaks no business
// rule (tests/support/SampleNoteModel.h), issued on 10 March 2026 at 14:29 (a minute before the
// test components' clock)
// by the certificate's company; model, layout, environment and emission
// type stay as the collection gave them. An NF-e also gets a consumer with a
// CPF and an address.
void PreencheNota(qvfiscal::TNFe& n, int numero = 42);

// The authority's schemas (the ones the program carries) in the folder.
void InstalaSchemaNFe(const std::filesystem::path& pastaSchemas);

// The protNFe of a key as the authority writes it.
std::string ProtNFeDeTeste(const std::string& chave, int cStat, const std::string& nProt,
                           const std::string& digVal = "", const std::string& xMotivo = "Autorizado o uso da NF-e");
// nfeProc of a note text (declaration dropped) and a protNFe.
std::string NfeProcDeTeste(const std::string& nfeXml, const std::string& protNFe);

} // namespace qvtest
