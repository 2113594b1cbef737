/*
 * Reads values out of an XML text by plain substring search, with 1-based positions where 0 means
 * not found. Loading fills Arquivo; rExtrai cuts a piece out of it, or out of the group kept for
 * the level above, and leaves that piece in Grupo, the only text rCampo and rAtributo look at. The
 * order of calls therefore decides the result: cut the outer level first, then the inner one, then
 * read its fields. GroupRestore brings back a Grupo that was set aside while others were cut.
 */
#include "fiscal/base/Leitor.h"

#include "fiscal/base/QvException.h"
#include "fiscal/base/QvXmlReader.h"
#include "fiscal/base/TypedValueReader.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/XmlLimites.h"

#include <istream>

namespace qvfiscal {

namespace {

constexpr std::size_t npos = std::string::npos;

// 1-based position as the old string routines count (0 = not found).
std::size_t pos1(const std::string& sub, const std::string& s, std::size_t from1 = 1)
{
    const std::size_t p = s.find(sub, from1 - 1);
    return p == npos ? 0 : p + 1;
}

// Copy(s, index1, count) of the old run-time: out-of-range parts are empty.
std::string copy1(const std::string& s, std::size_t index1, std::size_t count = npos)
{
    // An index of 0, which is what a failed search gives, counts as 1 and copies from the start.
    if (index1 < 1)
        index1 = 1;
    if (index1 > s.size())
        return {};
    return s.substr(index1 - 1, count);
}

std::string decodificaAtributo(const std::string& v)
{
    static const std::string open = "<![CDATA[", close = "]]>";
    // Text inside CDATA is literal, so its entities are left as they stand; only a value without
    // the marker is decoded.
    if (v.find(open) != npos) {
        std::string r = v;
        r.erase(r.find(open), open.size());
        if (const std::size_t c = r.find(close); c != npos)
            r.erase(c, close.size());
        return Trim(r);
    }
    return Trim(DecodeXmlEntidades(v));
}

} // namespace

// The text is searched, never parsed: the input limits are its only guard
// against a hostile file.
bool TLeitor::CarregarArquivo(const std::string& caminhoArquivo)
{
    std::string texto = CarregaArquivoXml(caminhoArquivo);
    // The check runs on a local text, so an exception here leaves the earlier Arquivo in place.
    VerificaLimitesXml(texto);
    Arquivo = std::move(texto);
    return true;
}

bool TLeitor::CarregarArquivo(std::istream& stream)
{
    std::string texto = CarregaXml(stream);
    VerificaLimitesXml(texto);
    Arquivo = std::move(texto);
    return true;
}

std::string TLeitor::rExtrai(int nivel, const std::string& tagInicioIn, const std::string& tagFimIn, int item)
{
    if (nivel < 1 || nivel > 10)
        throw EQvException("Índice da lista fora dos limites (" + std::to_string(nivel) + ")");
    const std::string tagInicio = Trim(tagInicioIn);
    const std::string tagFim = Trim(tagFimIn).empty() ? tagInicio : Trim(tagFimIn);
    // Level 0 is refreshed on each call, so a newly loaded Arquivo is used at once; deeper levels
    // hold their last successful cut.
    nivel_[0] = Arquivo;
    std::string s = nivel_[static_cast<std::size_t>(nivel - 1)];
    Grupo.clear();
    const std::string fecha = "</" + tagFim + ">", fechaPrefixo = "</" + tagFim + ":";

    // Each pass drops the text through one closing tag: with "det", a tag at p ends at p + 5, so
    // the rest starts at p + 3 + 3. Item 3 makes two passes.
    for (int k = 1; k < item; ++k)
        s = copy1(s, pos1(fecha, s) + tagFim.size() + 3);

    std::size_t a = pos1(fecha, s);
    if (a == 0)
        a = pos1(fechaPrefixo, s);
    s = copy1(s, 1, a + tagFim.size() + 3);

    // The name must be followed by ">", a space or ":", so "det" does not match "<detPag>".
    std::size_t i = pos1("<" + tagInicio + ">", s);
    if (i == 0)
        i = pos1("<" + tagInicio + " ", s);
    if (i == 0)
        i = pos1("<" + tagInicio + ":", s);
    if (i == 0)
        return {};
    s = copy1(s, i);
    std::size_t c = pos1(fecha, s);
    if (c == 0)
        c = pos1(fechaPrefixo, s);
    // The count ends exactly on the closing ">": in "<a>1</a>" c is 5, and 5 + 1 + 2 = 8
    // characters.
    Grupo = TrimRight(copy1(s, 1, c + tagFim.size() + 2));
    nivel_[static_cast<std::size_t>(nivel)] = Grupo;
    return Grupo;
}

TQvVariant TLeitor::rCampo(TQvTipoCampo tipo, const std::string& tagIn, const std::string& tagParada)
{
    const std::string t = UpperAscii(Trim(tagIn));
    // Positions found in the upper-case copy are used on Grupo itself, so both must keep the same
    // length.
    const std::string g = UpperAscii(Grupo);
    const std::string abre = "<" + t + ">", fecha = "</" + t + ">";
    const std::size_t f = pos1(abre, g);
    std::size_t gp;
    if (!Trim(tagParada).empty()) {
        gp = pos1("<" + UpperAscii(Trim(tagParada)) + ">", g);
        if (gp == 0)
            gp = f;
    } else {
        gp = pos1(fecha, g);
    }
    std::string s;
    // An f of 0 passes too: the opening tag may carry attributes, and the value then starts after
    // the last ">" before gp. A field found after the stop tag fails the test and reads as empty.
    if (f <= gp) {
        std::size_t inicio; // 1-based start of the value
        if (f != 0) {
            inicio = f + abre.size();
        } else {
            const std::size_t ultimo = PosLast(">", Grupo.substr(0, gp));
            inicio = ultimo + 1;
        }
        const std::size_t fim = pos1(fecha, g); // 1-based start of the closing tag
        if (fim > inicio)
            s = Trim(copy1(Grupo, inicio, fim - inicio));
    }

    if (std::optional<TQvVariant> valor = LeValorTipado(s, tipo, OrigemDoTexto::TextoDaTag, FloatIsIntString))
        return *valor;
    throw EQvException("Tag <" + t + "> com conteúdo inválido. " + s);
}

std::string TLeitor::rCampoCNPJCPF(const std::string& tagParada)
{
    std::string r = rCampo(tcStr, "CNPJ", tagParada).AsString();
    // CPF is read only when CNPJ is absent or blank.
    if (Trim(r).empty())
        r = rCampo(tcStr, "CPF", tagParada).AsString();
    return r;
}

TQvVariant TLeitor::rAtributo(const std::string& atributo, const std::string& tag)
{
    const std::string a = Trim(atributo);
    if (a.empty())
        return std::string();
    const std::size_t t = Trim(tag).empty() ? 0 : pos1(Trim(tag), Grupo);
    auto busca = [&](std::size_t from1) {
        if (a.back() == '=')
            return pos1(a, Grupo, from1);
        std::size_t c = pos1(a + "=", Grupo, from1);
        return c ? c : pos1(a + " ", Grupo, from1);
    };
    std::size_t c = busca(1);
    // A first hit before the tag belongs to an earlier element, so the search starts again at the
    // tag.
    if (t > 0 && c < t)
        c = busca(t);
    if (c == 0)
        return std::string();
    std::string r = Trim(copy1(Grupo, c + a.size()));
    const std::size_t dq = r.find('"'), ap = r.find('\'');
    // Whichever quote comes first must also close the value, so the other kind may stand inside
    // it.
    const char aspas = (ap != npos && (dq == npos || ap < dq)) ? '\'' : '"';
    const std::size_t q = r.find(aspas);
    if (q == npos)
        return std::string();
    r = Trim(r.substr(q + 1));
    const std::size_t fim = r.find(aspas);
    const std::string valor = r.substr(0, fim);
    return valor.empty() ? std::string() : decodificaAtributo(valor);
}

std::size_t TLeitor::PosLast(const std::string& subStr, const std::string& s)
{
    // rfind would report the end of s for an empty text; here it counts as not found.
    if (subStr.empty())
        return 0;
    const std::size_t p = s.rfind(subStr);
    return p == npos ? 0 : p + 1;
}

void TLeitor::GroupRestore(bool removeLast)
{
    // With nothing stored, Grupo becomes the whole text.
    if (group_.empty()) {
        Grupo = Arquivo;
        return;
    }
    Grupo = group_.back();
    if (removeLast)
        group_.pop_back();
}

} // namespace qvfiscal
