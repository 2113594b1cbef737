#include "fiscal/base/XmlLimites.h"

#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"

#include <cstdint>
#include <filesystem>
#include <istream>

namespace qvfiscal {

namespace {

std::string Excede(const std::string& limite) { return "Documento XML excede o limite de " + limite + "."; }

std::string Megabytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

// The text as a sequence of code units: bytes for UTF-8 and the 8-bit code
// pages (whose markup characters are always single ASCII bytes), 16-bit
// units for UTF-16.
struct Bytes {
    std::string_view s;
    std::size_t size() const { return s.size(); }
    std::uint16_t operator[](std::size_t i) const { return static_cast<unsigned char>(s[i]); }
};

struct Utf16 {
    std::string_view s;
    bool bigEndian;
    std::size_t size() const { return s.size() / 2; }
    std::uint16_t operator[](std::size_t i) const
    {
        const auto a = static_cast<unsigned char>(s[2 * i]);
        const auto b = static_cast<unsigned char>(s[2 * i + 1]);
        return static_cast<std::uint16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
};

// Position just after the first occurrence of the ASCII text `fim` at or
// after `i`; the end of the text when there is none.
template <class Units> std::size_t Apos(const Units& u, std::size_t i, std::string_view fim)
{
    const std::size_t n = u.size();
    for (; i + fim.size() <= n; ++i) {
        std::size_t k = 0;
        while (k < fim.size() && u[i + k] == static_cast<unsigned char>(fim[k]))
            ++k;
        if (k == fim.size())
            return i + k;
    }
    return n;
}

template <class Units> bool Comeca(const Units& u, std::size_t i, std::string_view texto)
{
    if (i + texto.size() > u.size())
        return false;
    for (std::size_t k = 0; k < texto.size(); ++k)
        if (u[i + k] != static_cast<unsigned char>(texto[k]))
            return false;
    return true;
}

// One pass: text runs between tags, CDATA sections, the attributes of each
// start tag (every '=' outside quoted values) and the open elements. Text
// that is not well-formed is left for the parser to refuse.
template <class Units> std::string Examina(const Units& u, std::size_t largura, const TLimitesXml& limites)
{
    const std::size_t n = u.size();
    const std::size_t maxTexto = limites.TamanhoTexto / largura;
    std::size_t profundidade = 0;
    std::size_t texto = 0;
    std::size_t i = 0;
    while (i < n) {
        if (u[i] != '<') {
            if (++texto > maxTexto)
                return Excede(Megabytes(limites.TamanhoTexto) + " de texto em um nó");
            ++i;
            continue;
        }
        if (Comeca(u, i, "<!--")) {
            i = Apos(u, i + 4, "-->");
            continue;
        }
        if (Comeca(u, i, "<![CDATA[")) {
            const std::size_t fim = Apos(u, i + 9, "]]>");
            texto += fim - (i + 9);
            if (texto > maxTexto)
                return Excede(Megabytes(limites.TamanhoTexto) + " de texto em um nó");
            i = fim;
            continue;
        }
        texto = 0;
        if (Comeca(u, i, "<?") || Comeca(u, i, "<!")) {
            i = Apos(u, i + 2, ">");
            continue;
        }
        if (Comeca(u, i, "</")) {
            if (profundidade > 0)
                --profundidade;
            i = Apos(u, i + 2, ">");
            continue;
        }
        // A start tag: attributes up to the '>' that stands outside quotes.
        std::size_t atributos = 0;
        std::uint16_t aspas = 0;
        std::uint16_t anterior = 0;
        ++i;
        while (i < n) {
            const std::uint16_t c = u[i];
            if (aspas) {
                if (c == aspas)
                    aspas = 0;
            } else if (c == '"' || c == '\'') {
                aspas = c;
            } else if (c == '=') {
                if (++atributos > limites.AtributosPorElemento)
                    return Excede(std::to_string(limites.AtributosPorElemento) + " atributos por elemento");
            } else if (c == '>') {
                break;
            }
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                anterior = c;
            ++i;
        }
        // An empty element stands one level down without staying open.
        const bool vazio = anterior == '/';
        ++i;
        if (profundidade + 1 > limites.Profundidade)
            return Excede(std::to_string(limites.Profundidade) + " níveis de elementos");
        if (!vazio)
            ++profundidade;
    }
    return {};
}

} // namespace

std::string LimiteTamanhoXmlExcedido(std::size_t bytes, const TLimitesXml& limites)
{
    return bytes > limites.TamanhoMaximo ? Excede(Megabytes(limites.TamanhoMaximo)) : std::string();
}

std::string LimiteXmlExcedido(std::string_view xml, const TLimitesXml& limites)
{
    if (std::string erro = LimiteTamanhoXmlExcedido(xml.size(), limites); !erro.empty())
        return erro;
    const auto b = [&](std::size_t i) { return i < xml.size() ? static_cast<unsigned char>(xml[i]) : 0x100; };
    // A byte-order mark, or "<" as a 16-bit unit, tells UTF-16.
    const bool le = (b(0) == 0xFF && b(1) == 0xFE) || (b(0) == '<' && b(1) == 0);
    const bool be = (b(0) == 0xFE && b(1) == 0xFF) || (b(0) == 0 && b(1) == '<');
    if (le || be)
        return Examina(Utf16{xml, be}, 2, limites);
    return Examina(Bytes{xml}, 1, limites);
}

void VerificaLimitesXml(std::string_view xml, const TLimitesXml& limites)
{
    if (std::string erro = LimiteXmlExcedido(xml, limites); !erro.empty())
        throw EQvXmlException(erro);
}

void VerificaTamanhoArquivoXml(const std::string& caminho)
{
    std::error_code erro;
    if (const std::uintmax_t tamanho = std::filesystem::file_size(caminho, erro); !erro)
        if (std::string limite = LimiteTamanhoXmlExcedido(tamanho); !limite.empty())
            throw EQvXmlException(limite);
}

std::string CarregaArquivoXml(const std::string& caminho)
{
    VerificaTamanhoArquivoXml(caminho);
    return CarregaArquivoTexto(caminho);
}

std::string CarregaXml(std::istream& stream)
{
    std::string bytes;
    char buf[65536];
    while (stream.read(buf, sizeof buf) || stream.gcount() > 0) {
        bytes.append(buf, static_cast<std::size_t>(stream.gcount()));
        if (std::string limite = LimiteTamanhoXmlExcedido(bytes.size()); !limite.empty())
            throw EQvXmlException(limite);
    }
    return TextoUtf8DeBytes(bytes);
}

} // namespace qvfiscal
