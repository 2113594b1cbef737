#include "fiscal/services/HoraDaNota.h"

#include "fiscal/base/FusoHorario.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/services/EventoClass.h"
#include "fiscal/services/EventoNFe.h"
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

// `hora` as the first element `tag` of `xml` names it, when that text names
// the same instant once read as the readers read it for the state `uf`.
TDateTime HoraComoNoTexto(std::string_view xml, TDateTime hora, std::string_view tag, const std::string& uf)
{
    const std::string_view texto = TextoDoElemento(xml, tag);
    std::array<int, 6> campos{};
    if (!LeDataHora(texto, campos))
        return hora;
    const auto [a, m, d, h, n, s] = campos;
    if (m < 1 || m > 12 || d < 1 || d > 31 || h > 23 || n > 59 || s > 59)
        return hora;
    const TDateTime noTexto = EncodeDate(a, m, d) + EncodeTime(h, n, s);
    // The instant the reader kept (or the text's own time, for a reader that
    // keeps it as written): the same time when the text still names it.
    const TDateTime lida = DataHoraLidaNoFuso(noTexto, texto, uf);
    const bool mesmo = std::abs(lida - hora) * 86400.0 < 1.0 || std::abs(noTexto - hora) * 86400.0 < 1.0;
    return mesmo ? noTexto : hora;
}

} // namespace

TDateTime HoraComoNaNota(TQvNFe* componente, const TNFe& nfe, TDateTime hora, std::string_view tag)
{
    if (!componente || hora == 0)
        return hora;
    TNotasFiscais& notas = componente->NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i)
        if (&notas.Items(i).NFe() == &nfe)
            return HoraComoNoTexto(notas.Items(i).XMLOriginal(), hora, tag, std::to_string(nfe.Ide.cUF));
    return hora;
}

TDateTime HoraComoNoEvento(const TInfEventoCollectionItem& evento, TDateTime hora, std::string_view tag)
{
    if (hora == 0)
        return hora;
    const std::string& xml = evento.XML.empty() ? evento.RetInfEvento.XML : evento.XML;
    return HoraComoNoTexto(xml, hora, tag, UFDoOrgao(evento.InfEvento.cOrgao()));
}

} // namespace qvfiscal
