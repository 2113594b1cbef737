/*
 * Looks up Brazilian municipalities in a semicolon-separated text file kept in memory. Both
 * searches first call carrega, which reads the file when the path has changed or no rows are held,
 * then scan the rows in file order. The free functions share one component and set its folder
 * before each search, so switching folders makes the table load again.
 */
#include "fiscal/base/QvIBGE.h"

#include "fiscal/base/ApplicationFolder.h"
#include "fiscal/base/DFeValidators.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"

#include <filesystem>
#include <memory>

namespace qvfiscal {

namespace {

std::string normaliza(const std::string& s) { return UpperAscii(Trim(RemoveAcentos(s))); }

} // namespace

void TQvIBGE::SetCacheArquivo(const std::string& arquivo) { arquivo_ = arquivo; }

void TQvIBGE::carrega()
{
    // A file that gave no rows never counts as loaded and is read again at the next lookup.
    if (carregado_ == arquivo_ && !municipios_.empty())
        return;
    if (!std::filesystem::exists(arquivo_))
        throw EQvException("Arquivo de municípios não encontrado: " + arquivo_);
    const std::string texto = CarregaArquivoTexto(arquivo_);
    municipios_.clear();
    std::size_t i = 0;
    while (i < texto.size()) {
        std::size_t e = texto.find("\r\n", i);
        if (e == std::string::npos)
            e = texto.size();
        const std::string linha = texto.substr(i, e - i);
        i = e + 2;
        // b is npos when either semicolon is missing; such a row, or one whose code is not a
        // number, is skipped.
        const std::size_t a = linha.find(';'), b = a == std::string::npos ? a : linha.find(';', a + 1);
        int codigo = 0;
        if (b == std::string::npos || !TryStrToInt(linha.substr(0, a), codigo))
            continue;
        municipios_.push_back({codigo, Trim(linha.substr(a + 1, b - a - 1)), Trim(linha.substr(b + 1))});
    }
    carregado_ = arquivo_;
}

std::vector<TQvMunicipio> TQvIBGE::BuscarPorCodigo(int codigo)
{
    carrega();
    std::vector<TQvMunicipio> out;
    for (const auto& m : municipios_)
        if (m.Codigo == codigo)
            out.push_back(m);
    return out;
}

std::vector<TQvMunicipio> TQvIBGE::BuscarPorNome(const std::string& nome, const std::string& uf, bool exata)
{
    carrega();
    const std::string alvo = normaliza(nome), estado = UpperAscii(Trim(uf));
    std::vector<TQvMunicipio> out;
    // Every name starts with an empty text, so a blank search would otherwise return the whole
    // state.
    if (alvo.empty())
        return out;
    for (const auto& m : municipios_) {
        if (!estado.empty() && UpperAscii(m.UF) != estado)
            continue;
        const std::string n = normaliza(m.Nome);
        if (exata ? n == alvo : n.starts_with(alvo))
            out.push_back(m);
    }
    return out;
}

TQvIBGE& ComponenteIBGE(const std::string& pasta)
{
    static std::unique_ptr<TQvIBGE> componente = std::make_unique<TQvIBGE>();
    std::filesystem::path dir(Trim(pasta).empty() ? PastaAplicacao() : pasta);
    // Keeps a file name set earlier; just the folder changes.
    std::string nome = std::filesystem::path(componente->CacheArquivo()).filename().string();
    if (nome.empty())
        nome = "QvIBGE.txt";
    componente->SetCacheArquivo((dir / nome).string());
    return *componente;
}

void MunicipioDoCodigoIBGE(int codigo, std::string& uf, const std::string& pasta, bool levantaErros,
                           std::string& municipio)
{
    uf.clear();
    municipio.clear();
    // The first two digits are the state: 3550308 gives 35. An unknown state returns empty texts
    // before the file is touched, so nothing is raised even with levantaErros.
    const std::string s = std::to_string(codigo);
    if (s.size() < 2 || !CodigoUFValido(std::stoi(s.substr(0, 2))))
        return;
    try {
        const auto encontrados = ComponenteIBGE(pasta).BuscarPorCodigo(codigo);
        if (!encontrados.empty()) {
            uf = encontrados.front().UF;
            municipio = encontrados.front().Nome;
        }
    } catch (const std::exception& e) {
        if (levantaErros)
            throw EQvDFeException(e.what());
    }
}

// Matches by prefix: the first name in file order that begins with the text wins, even if a later
// one is equal to it.
int CodigoIBGEDoMunicipio(const std::string& municipio, const std::string& uf, const std::string& pasta)
{
    const auto encontrados = ComponenteIBGE(pasta).BuscarPorNome(municipio, uf, false);
    return encontrados.empty() ? 0 : encontrados.front().Codigo;
}

} // namespace qvfiscal
