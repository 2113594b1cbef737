/*
 * Reads a whole file into self-wiping memory, allocating once from the file's size.
 */
#include "fiscal/base/SecureString.h"

#include "fiscal/base/QvException.h"

#include <fstream>

namespace qvfiscal {

SecureString LerArquivoSecreto(const std::string& caminho)
{
    std::ifstream in(caminho, std::ios::binary);
    if (!in)
        throw EQvDFeException("Arquivo: " + caminho + " não encontrado");
    in.seekg(0, std::ios::end);
    const auto tamanho = in.tellg();
    in.seekg(0);
    SecureString out;
    out.resize(tamanho > 0 ? static_cast<std::size_t>(tamanho) : 0);
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    // Cut to the bytes actually read, in case the file shrank after it was measured.
    out.resize(static_cast<std::size_t>(in.gcount()));
    return out;
}

} // namespace qvfiscal
