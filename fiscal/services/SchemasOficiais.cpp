/*
 * Writes the carried schema files to disk. InstalarSchemasOficiais adds the missing files to a
 * given folder, and PastaSchemasEmbutidos uses it to fill a temporary folder that lives as long as
 * the process. That folder belongs to a single static PastaTemporariaDeSchemas, built on the first
 * request and removed by its destructor.
 */
#include "fiscal/services/SchemasOficiais.h"

#include "fiscal/base/ApplicationFolder.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/SchemaFolder.h"

#include <filesystem>
#include <fstream>

#include <stdlib.h>

namespace qvfiscal {

namespace fs = std::filesystem;

std::string PastaSchemasDoPrograma() { return PastaAplicacao() + "schemas/"; }

namespace {

// The carried package in a folder of the process's own under the system's
// temporary folder, removed when the process ends.
class PastaTemporariaDeSchemas {
public:
    PastaTemporariaDeSchemas()
    {
        std::string modelo = (fs::temp_directory_path() / "quorvel-schemas-XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so modelo holds the real folder name
        // afterwards.
        if (mkdtemp(modelo.data()) == nullptr)
            throw EQvException("Não foi possível criar a pasta de schemas: " + modelo);
        pasta_ = modelo + "/";
        InstalarSchemasOficiais(pasta_);
    }
    ~PastaTemporariaDeSchemas()
    {
        // With an error code remove_all reports a failed removal without throwing, which a
        // destructor must not do.
        std::error_code erro;
        fs::remove_all(pasta_, erro);
    }
    // Each object removes its folder when destroyed, so a copy would delete the folder under the
    // other one.
    PastaTemporariaDeSchemas(const PastaTemporariaDeSchemas&) = delete;
    PastaTemporariaDeSchemas& operator=(const PastaTemporariaDeSchemas&) = delete;
    const std::string& pasta() const { return pasta_; }

private:
    std::string pasta_;
};

} // namespace

const std::string& PastaSchemasEmbutidos()
{
    // Built on the first call only. If the constructor throws, the static stays unset and the next
    // call tries again.
    static const PastaTemporariaDeSchemas pasta;
    return pasta.pasta();
}

std::size_t InstalarSchemasOficiais(const std::string& pasta)
{
    std::error_code erro;
    fs::create_directories(pasta, erro);
    // The result is judged by whether the folder exists, not by erro.
    if (!fs::is_directory(pasta))
        throw EQvException("Não foi possível criar a pasta de schemas: " + pasta);
    std::size_t gravados = 0;
    for (const ArquivoEmbutido& a : SchemasOficiais()) {
        const std::string nome(a.nome);
        if (!ArquivoNaPasta(pasta, nome).empty())
            continue;
        // Written under a temporary name first, so an interrupted start never
        // leaves a truncated schema that later starts would keep.
        const fs::path destino = fs::path(pasta) / nome;
        const fs::path temporario = fs::path(pasta) / (nome + ".tmp");
        {
            // This inner block closes the file before the rename. A .tmp left by an interrupted
            // run is truncated and written anew.
            std::ofstream f(temporario, std::ios::binary | std::ios::trunc);
            f.write(a.bytes.data(), static_cast<std::streamsize>(a.bytes.size()));
            // The stream remembers an earlier failed write, so this one test covers opening,
            // writing and flushing.
            if (!f.flush())
                throw EQvException("Não foi possível gravar o schema: " + destino.string());
        }
        fs::rename(temporario, destino, erro);
        if (erro)
            throw EQvException("Não foi possível gravar o schema: " + destino.string());
        ++gravados;
    }
    return gravados;
}

} // namespace qvfiscal
