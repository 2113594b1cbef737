/*
 * Hides token values in a text bound for the log, searching a lower-case copy and editing the
 * original at the same offsets.
 */
#include "fiscal/base/MascaraToken.h"

#include "fiscal/base/TextUtils.h"

namespace qvfiscal {

std::string MascaraToken(std::string_view texto)
{
    static constexpr std::string_view marca = "token=";
    std::string out(texto);
    std::string lower = LowerAscii(texto);
    size_t pos = 0;
    while ((pos = lower.find(marca, pos)) != std::string::npos) {
        const size_t ini = pos + marca.size();
        size_t fim = ini;
        while (fim < out.size() && out[fim] != '&' && out[fim] != '|' && out[fim] != ' ' && out[fim] != '"'
               && out[fim] != '\r' && out[fim] != '\n' && out[fim] != '<')
            ++fim;
        if (fim > ini) {
            out.replace(ini, fim - ini, "****");
            // Both texts get the same replacement, or their offsets would drift apart for the next
            // match.
            lower.replace(ini, fim - ini, "****");
        }
        pos = ini;
    }
    return out;
}

} // namespace qvfiscal
