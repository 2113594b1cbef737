#pragma once
// Schema files are named in tables written for a file system that ignores
// letter case ("Nfe" for "nfe_v4.00.xsd"); on Linux the name opened must be
// the one actually in the folder.
#include <string>

namespace qvfiscal {

// The path of the file named `nome` in `pasta`: the exact name when it
// exists, else the first entry (in name order) equal to it ignoring letter
// case; empty when there is none.
std::string ArquivoNaPasta(const std::string& pasta, const std::string& nome);
// The same for a full path: its folder is searched for its file name.
std::string LocalizarArquivoSchema(const std::string& caminho);

} // namespace qvfiscal
