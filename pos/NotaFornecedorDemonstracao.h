#pragma once
// A supplier's NF-e for the demonstration shop, so a newcomer can import a
// purchase from its XML on the first day: an authorized note (nfeProc,
// homologation) of "DISTRIBUIDORA DEMONSTRACAO DE ALIMENTOS LTDA" addressed
// to the demo shop, three items the catalogue knows by barcode and two
// installments, signed with a certificate made at seeding time by a
// certification authority made with it. Both keys live only while the note
// is signed: nothing can sign another note in their name.
//
// The purchase import judges the signer as it judges any supplier's: by the
// ICP-Brasil chain and the shop's own CA file (CA_Servidores.pem of the
// program folder). The demo's authority goes into that file, as the demo's
// stand-in tax authority's does; a real shop's check is not changed.
#include <QString>

struct NotaFornecedorDemonstracao {
    // The supplier (its CNPJ as the note writes it).
    static constexpr const char* kCnpj = "45678901000175";
    static constexpr const char* kRazao = "DISTRIBUIDORA DEMONSTRACAO DE ALIMENTOS LTDA";
    // The files, relative to the program folder.
    static constexpr const char* kArquivo = "exemplos/nfe-fornecedor-demonstracao.xml";
    static constexpr const char* kAutoridade = "exemplos/ac-fornecedor-demonstracao.pem";
    static constexpr const char* kArquivoCA = "CA_Servidores.pem";
};

// Writes the supplier's note into the program folder (kArquivo) and adds
// its certification authority to the shop's CA file (kArquivoCA; a copy in
// kAutoridade for a start script that writes the CA file anew). Raises
// std::runtime_error when a file cannot be written or the note not signed.
void SemearNotaFornecedorDemonstracao();
