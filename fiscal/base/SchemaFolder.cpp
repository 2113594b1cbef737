#include "fiscal/base/SchemaFolder.h"

#include "fiscal/base/CodeTable.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

#include <sys/stat.h>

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
    // A plain path ("folder/name", no empty, "." or ".." part) is its own
    // folder joined to its name: an existing file is found with one stat and
    // no path taken apart (every validated note asks).
    const std::size_t barra = caminho.rfind('/');
    const std::string_view nome = std::string_view(caminho).substr(barra == std::string::npos ? 0 : barra + 1);
    const bool simples = barra != std::string::npos && barra > 0 && !nome.empty() && nome != "." && nome != ".."
                         && caminho.find("//") == std::string::npos && caminho.find("/./") == std::string::npos
                         && caminho.find("/../") == std::string::npos;
    struct stat info {};
    if (simples && ::stat(caminho.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return caminho;
    const fs::path p(caminho);
    return ArquivoNaPasta(p.parent_path().string(), p.filename().string());
}

} // namespace qvfiscal
