#include "fiscal/base/SchemaFolder.h"

#include "fiscal/base/CodeTable.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace qvfiscal {

namespace fs = std::filesystem;

std::string ArquivoNaPasta(const std::string& pasta, const std::string& nome)
{
    if (nome.empty())
        return {};
    std::error_code ec;
    const fs::path exato = fs::path(pasta) / nome;
    if (fs::is_regular_file(exato, ec))
        return exato.string();
    std::vector<fs::path> candidatos;
    for (const auto& de : fs::directory_iterator(pasta.empty() ? fs::path(".") : fs::path(pasta), ec))
        if (IgualSemCaixa(de.path().filename().string(), nome) && de.is_regular_file(ec))
            candidatos.push_back(de.path());
    if (candidatos.empty())
        return {};
    std::sort(candidatos.begin(), candidatos.end());
    return (fs::path(pasta) / candidatos.front().filename()).string();
}

std::string LocalizarArquivoSchema(const std::string& caminho)
{
    const fs::path p(caminho);
    return ArquivoNaPasta(p.parent_path().string(), p.filename().string());
}

} // namespace qvfiscal
