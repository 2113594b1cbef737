#include "fiscal/services/HoraDaNota.h"

#include "fiscal/base/FusoHorario.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"

#include <array>
#include <cmath>
#include <string>

namespace qvfiscal {

namespace {

// The text of the first element `tag` (any namespace prefix).
std::string_view TextoDoElemento(std::string_view xml, std::string_view tag)
{
    for (std::size_t p = xml.find(tag); p != std::string_view::npos; p = xml.find(tag, p + 1)) {
        const std::size_t depois = p + tag.size();
        if (depois >= xml.size() || xml[depois] != '>' || p == 0)
            continue;
        const char antes = xml[p - 1];
        if (antes != '<' && antes != ':')
            continue;
        const std::size_t fim = xml.find('<', depois + 1);
        if (fim == std::string_view::npos)
            return {};
        return xml.substr(depois + 1, fim - depois - 1);
    }
    return {};
}

// "yyyy-mm-ddThh:nn:ss" at the start of the text, each field all digits (a
// sign or a short field is no moment of a note).
bool LeDataHora(std::string_view texto, std::array<int, 6>& campos)
{
    constexpr std::array<std::size_t, 6> Inicio{0, 5, 8, 11, 14, 17};
    constexpr std::array<std::size_t, 6> Largura{4, 2, 2, 2, 2, 2};
    if (texto.size() < 19 || texto[4] != '-' || texto[7] != '-' || texto[10] != 'T' || texto[13] != ':'
        || texto[16] != ':')
        return false;
    for (std::size_t i = 0; i < campos.size(); ++i) {
        campos[i] = 0;
        for (const char c : texto.substr(Inicio[i], Largura[i])) {
            if (c < '0' || c > '9')
                return false;
            campos[i] = campos[i] * 10 + (c - '0');
        }
    }
    return true;
}

} // namespace

TDateTime HoraComoNaNota(TQvNFe* componente, const TNFe& nfe, TDateTime hora, std::string_view tag)
{
    if (!componente || hora == 0)
        return hora;
    TNotasFiscais& notas = componente->NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i) {
        if (&notas.Items(i).NFe() != &nfe)
            continue;
        const std::string_view texto = TextoDoElemento(notas.Items(i).XMLOriginal(), tag);
        std::array<int, 6> campos{};
        if (!LeDataHora(texto, campos))
            return hora;
        const auto [a, m, d, h, n, s] = campos;
        if (m < 1 || m > 12 || d < 1 || d > 31 || h > 23 || n > 59 || s > 59)
            return hora;
        const TDateTime naNota = EncodeDate(a, m, d) + EncodeTime(h, n, s);
        // The instant the reader kept: the same time when the text still
        // names it.
        const TDateTime lida = DataHoraLidaNoFuso(naNota, texto, std::to_string(nfe.Ide.cUF));
        return std::abs(lida - hora) * 86400.0 < 1.0 ? naNota : hora;
    }
    return hora;
}

} // namespace qvfiscal
