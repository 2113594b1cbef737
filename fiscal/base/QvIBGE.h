#pragma once
// The municipality table of the IBGE read from a cache file of the program
// folder, one municipality per line: "code;UF;name" (UTF-8). Looks up by code
// and by name within a state.
#include <string>
#include <vector>

namespace qvfiscal {

struct TQvMunicipio {
    int Codigo = 0;
    std::string UF;
    std::string Nome;
};

class TQvIBGE {
public:
    // The cache file; a change makes the next lookup read it again.
    const std::string& CacheArquivo() const { return arquivo_; }
    void SetCacheArquivo(const std::string& arquivo);

    // The matches; raise EQvException when the file cannot be read.
    std::vector<TQvMunicipio> BuscarPorCodigo(int codigo);
    // Exact: the whole name, letter case and accents ignored; otherwise the
    // names that begin with the given text.
    std::vector<TQvMunicipio> BuscarPorNome(const std::string& nome, const std::string& uf, bool exata = false);

private:
    void carrega();
    std::string arquivo_;
    std::string carregado_;
    std::vector<TQvMunicipio> municipios_;
};

// The module's one lookup component with its cache file set to folder + file
// name (the program folder when folder is empty; "QvIBGE.txt" by default).
TQvIBGE& ComponenteIBGE(const std::string& pasta);
// UF and name of the municipality; both empty when not found. Lookup errors
// are swallowed unless levantaErros, then raised as EQvDFeException.
void MunicipioDoCodigoIBGE(int codigo, std::string& uf, const std::string& pasta, bool levantaErros,
                           std::string& municipio);
// The code of the first municipality of that name in the state, 0 when none.
int CodigoIBGEDoMunicipio(const std::string& municipio, const std::string& uf, const std::string& pasta);

} // namespace qvfiscal
