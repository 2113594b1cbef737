// The text forms of a note besides its XML: the model's "path=value" lines
// (the INI form), the same pairs as one flat JSON object, and the TXT file
// of the collection (there is no TXT layout, so its lines are empty).
#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/nfe/ModelText.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace qvfiscal {

namespace {

using Pares = std::vector<std::pair<std::string, std::string>>;

// The "path=value" lines as pairs, values without the text form's escapes.
Pares ParesDoTexto(const std::string& texto)
{
    Pares pares;
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        std::size_t fim = texto.find('\n', inicio);
        if (fim == std::string::npos)
            fim = texto.size();
        std::string linha = texto.substr(inicio, fim - inicio);
        inicio = fim + 1;
        if (!linha.empty() && linha.back() == '\r')
            linha.pop_back();
        const std::size_t igual = linha.find('=');
        if (linha.empty() || igual == std::string::npos)
            continue;
        std::string valor;
        if (!modeltext::Desescapa(std::string_view(linha).substr(igual + 1), valor))
            valor = linha.substr(igual + 1);
        pares.emplace_back(linha.substr(0, igual), valor);
    }
    return pares;
}

std::string JsonTexto(const std::string& s)
{
    std::string r = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"': r += "\\\""; break;
        case '\\': r += "\\\\"; break;
        case '\n': r += "\\n"; break;
        case '\r': r += "\\r"; break;
        case '\t': r += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                r += buf;
            } else {
                r += static_cast<char>(c);
            }
        }
    }
    return r + "\"";
}

// Reader of one flat JSON object whose values are texts, numbers, true,
// false or null (taken as their text).
class LeitorJson {
public:
    explicit LeitorJson(const std::string& t) : t_(t) {}

    Pares Objeto()
    {
        Pares pares;
        Espera('{');
        Espacos();
        if (Proximo() == '}') {
            ++p_;
            return pares;
        }
        for (;;) {
            Espacos();
            std::string chave = Texto();
            Espera(':');
            Espacos();
            std::string valor = Proximo() == '"' ? Texto() : Literal();
            pares.emplace_back(std::move(chave), std::move(valor));
            Espacos();
            const char c = Proximo();
            ++p_;
            if (c == '}')
                break;
            if (c != ',')
                Falha();
        }
        return pares;
    }

private:
    [[noreturn]] void Falha() const
    {
        throw EQvException("JSON da nota inválido na posição " + std::to_string(p_ + 1));
    }
    char Proximo() const
    {
        if (p_ >= t_.size())
            Falha();
        return t_[p_];
    }
    void Espacos()
    {
        while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\t' || t_[p_] == '\r' || t_[p_] == '\n'))
            ++p_;
    }
    void Espera(char c)
    {
        Espacos();
        if (Proximo() != c)
            Falha();
        ++p_;
    }
    unsigned Hexa4()
    {
        if (p_ + 4 > t_.size())
            Falha();
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = t_[p_++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<unsigned>(c - 'A' + 10);
            else
                Falha();
        }
        return v;
    }
    std::string Texto()
    {
        if (Proximo() != '"')
            Falha();
        ++p_;
        std::string r;
        for (;;) {
            const char c = Proximo();
            ++p_;
            if (c == '"')
                return r;
            if (c != '\\') {
                r += c;
                continue;
            }
            const char e = Proximo();
            ++p_;
            switch (e) {
            case '"': r += '"'; break;
            case '\\': r += '\\'; break;
            case '/': r += '/'; break;
            case 'b': r += '\b'; break;
            case 'f': r += '\f'; break;
            case 'n': r += '\n'; break;
            case 'r': r += '\r'; break;
            case 't': r += '\t'; break;
            case 'u': {
                unsigned cp = Hexa4();
                if (cp >= 0xD800 && cp <= 0xDBFF && p_ + 1 < t_.size() && t_[p_] == '\\' && t_[p_ + 1] == 'u') {
                    p_ += 2;
                    const unsigned baixo = Hexa4();
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (baixo - 0xDC00);
                }
                r += CodePointToUtf8(cp);
                break;
            }
            default: Falha();
            }
        }
    }
    std::string Literal()
    {
        const std::size_t inicio = p_;
        while (p_ < t_.size() && t_[p_] != ',' && t_[p_] != '}' && t_[p_] != ' ' && t_[p_] != '\r' && t_[p_] != '\n'
               && t_[p_] != '\t')
            ++p_;
        std::string v = t_.substr(inicio, p_ - inicio);
        if (v.empty())
            Falha();
        return v == "null" ? std::string() : v;
    }

    const std::string& t_;
    std::size_t p_ = 0;
};

} // namespace

std::string NotaFiscal::GerarNFeIni() const
{
    return DumpModel(NFe());
}

bool NotaFiscal::LerArqIni(const std::string& AIniString)
{
    // The configured layout, environment and emission type are already the
    // note's; the text overrides what it names.
    LoadModel(AIniString, NFe());
    GerarXML();
    return true;
}

std::string NotaFiscal::GerarJSON() const
{
    std::string json = "{";
    bool primeiro = true;
    for (const auto& [caminho, valor] : ParesDoTexto(GerarNFeIni())) {
        json += primeiro ? "\n  " : ",\n  ";
        json += JsonTexto(caminho) + ": " + JsonTexto(valor);
        primeiro = false;
    }
    return json + (primeiro ? "}" : "\n}");
}

bool NotaFiscal::LerJSON(const std::string& AJSONString)
{
    const Pares pares = LeitorJson(AJSONString).Objeto();
    for (const auto& [caminho, valor] : pares)
        SetModelValue(NFe(), caminho, modeltext::Escapa(valor));
    GerarXML();
    return true;
}

bool NotaFiscal::GravarTXT(const std::string& NomeArquivo, const std::string& PathArquivo)
{
    FNomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    const std::filesystem::path txt = std::filesystem::path(FNomeArq).replace_extension(".txt");
    std::ofstream out(txt, std::ios::binary | std::ios::trunc);
    out << GerarTXT();
    return static_cast<bool>(out);
}

bool TNotasFiscais::LoadFromIni(const std::string& AIniString)
{
    NotaFiscal& n = Add();
    try {
        n.LerArqIni(AIniString);
    } catch (...) {
        FItens.pop_back();
        throw;
    }
    return Count() > 0;
}

bool TNotasFiscais::LoadFromJSON(const std::string& AJSONString)
{
    NotaFiscal& n = Add();
    try {
        n.LerJSON(AJSONString);
    } catch (...) {
        FItens.pop_back();
        throw;
    }
    return Count() > 0;
}

std::string TNotasFiscais::GerarIni() const
{
    return FItens.empty() ? std::string() : FItens.front()->GerarNFeIni();
}

std::string TNotasFiscais::GerarJSON() const
{
    return FItens.empty() ? std::string() : FItens.front()->GerarJSON();
}

bool TNotasFiscais::GravarTXT(const std::string& APathNomeArquivo)
{
    if (FItens.empty())
        return false;
    std::vector<std::string> linhas{"NOTA FISCAL|" + std::to_string(Count())};
    for (const auto& n : FItens) {
        const std::string t = n->GerarTXT();
        if (!t.empty())
            linhas.push_back(t);
    }
    const std::string destino =
        APathNomeArquivo.empty() ? Configuracoes().Arquivos().PathSalvar() + "NFe.TXT" : APathNomeArquivo;
    std::ofstream out(destino, std::ios::binary | std::ios::trunc);
    for (const auto& l : linhas)
        out << l << "\r\n";
    if (!out)
        throw EQvNFeException("Erro ao gravar o arquivo: " + destino);
    return true;
}

} // namespace qvfiscal
