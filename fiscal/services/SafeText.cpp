/*
 * Checks outside text before it enters XML or a file name. EscapeXmlEstrito rejects control
 * characters and then escapes the rest, while CaminhoComNomeNumerico builds a path only for names
 * that NomeNumericoValido accepts.
 */
#include "fiscal/services/SafeText.h"

#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"

namespace qvfiscal {

std::string EscapeXmlEstrito(std::string_view texto, std::string_view campo)
{
    for (char c : texto) {
        // Compared as unsigned, because with a signed char the bytes of accented UTF-8 letters
        // would be negative and fall below 0x20.
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7F)
            throw EQvDFeException("Caractere de controle não permitido"
                                  + (campo.empty() ? std::string() : " em " + std::string(campo)) + ": código "
                                  + std::to_string(u));
    }
    return EscapeXmlTexto(texto);
}

bool NomeNumericoValido(std::string_view nome, std::size_t tamanho)
{
    return nome.size() == tamanho && SoDigitos(nome);
}

std::filesystem::path CaminhoComNomeNumerico(const std::filesystem::path& pasta, std::string_view nome,
                                             std::size_t tamanho, std::string_view sufixo)
{
    // Checked before joining: a name made of digits alone cannot bring a separator or ".." into
    // the path.
    if (!NomeNumericoValido(nome, tamanho))
        throw EQvDFeException("Nome de arquivo inválido: \"" + std::string(nome) + "\" (esperados "
                              + std::to_string(tamanho) + " dígitos)");
    return pasta / (std::string(nome) + std::string(sufixo));
}

} // namespace qvfiscal
