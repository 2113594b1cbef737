#pragma once
// The program folder as the fiscal engine sees it, with a final separator:
// the current directory when first asked, unless the program (or a test)
// set it. Default folders of documents, schemas and the services file
// resolve against it.
#include <string>

namespace qvfiscal {

std::string PastaAplicacao();
void DefinirPastaAplicacao(const std::string& pasta);

} // namespace qvfiscal
