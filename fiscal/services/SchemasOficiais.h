#pragma once
// The tax authority's NF-e schemas (schemas/nfe of the sources) travel inside
// the program, so a fresh program folder validates documents before they are
// sent. They are written into the program folder's `schemas` folder when it
// lacks them; files already there (a newer package the shop installed) are
// never replaced.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qvfiscal {

struct ArquivoEmbutido {
    std::string_view nome;
    std::string_view bytes;
};

// Every schema file of the package carried by the program, in name order.
const std::vector<ArquivoEmbutido>& SchemasOficiais();

// The program folder's schema folder ("<program folder>/schemas/").
std::string PastaSchemasDoPrograma();

// A folder holding every carried schema, made once per process under the
// system's temporary folder and removed when the process ends: what a check
// that must not depend on a shop's folder falls back to. Raises EQvException
// when it cannot be made.
const std::string& PastaSchemasEmbutidos();

// Writes into `pasta` (created when missing) every carried schema that it
// does not hold yet (names compared ignoring letter case) and returns how
// many were written. Raises EQvException naming the file it cannot write.
std::size_t InstalarSchemasOficiais(const std::string& pasta);

} // namespace qvfiscal
