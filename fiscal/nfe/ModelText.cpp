/*
 * Turns single property values into text and back, and splits the lines and paths that carry them.
 * The templates in ModelText.h pick the converter by member type. On loading, PercorreLinhas hands
 * each path and value to a callback, which calls Segmento once per path level until a leaf is
 * reached and a Le function reads the value. Readers and Segmento report bad input by returning
 * false; the templates turn that into an exception, to which PercorreLinhas adds the line number.
 */
#include "fiscal/nfe/ModelText.h"

#include "fiscal/base/DateTimeText.h"
#include "fiscal/base/TextUtils.h"

#include <cmath>
#include <cstdio>

namespace qvfiscal::modeltext {

std::string Escapa(std::string_view texto)
{
    std::string r;
    r.reserve(texto.size());
    for (char c : texto) {
        switch (c) {
        case '\\': r += "\\\\"; break;
        case '\n': r += "\\n"; break;
        case '\r': r += "\\r"; break;
        case '\t': r += "\\t"; break;
        default: r += c;
        }
    }
    return r;
}

// Writes saida only on success: a lone backslash at the end or an unknown escape returns false and
// leaves it unchanged.
bool Desescapa(std::string_view texto, std::string& saida)
{
    std::string r;
    r.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] != '\\') {
            r += texto[i];
            continue;
        }
        if (++i == texto.size())
            return false;
        switch (texto[i]) {
        case '\\': r += '\\'; break;
        case 'n': r += '\n'; break;
        case 'r': r += '\r'; break;
        case 't': r += '\t'; break;
        default: return false;
        }
    }
    saida = std::move(r);
    return true;
}

std::string TextoDoInteiro(int v) { return std::to_string(v); }
std::string TextoDoReal(double v) { return FloatToStr(v); }

std::string TextoDaMoeda(Currency v)
{
    std::string r = FormatDecimalScaled(v.raw(), 4, 4);
    // The decimal point stops this loop, so zeros of the integer part survive: "100.0000" becomes
    // "100." and then "100".
    while (r.back() == '0')
        r.pop_back();
    if (r.back() == '.')
        r.pop_back();
    return r;
}

std::string TextoDaData(TDateTime v)
{
    const DateTimeParts p = DecodeDateTime(v);
    char texto[40];
    if (p.hour == 0 && p.minute == 0 && p.second == 0 && p.msec == 0)
        std::snprintf(texto, sizeof texto, "%04d-%02d-%02d", p.year, p.month, p.day);
    else if (p.msec == 0)
        std::snprintf(texto, sizeof texto, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                      p.second);
    else
        std::snprintf(texto, sizeof texto, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", p.year, p.month, p.day, p.hour,
                      p.minute, p.second, p.msec);
    // The calendar form only when it reads back as the very same value.
    TDateTime lido = 0;
    // A value with a fraction finer than a millisecond fails this comparison and is written as a
    // day count instead.
    if (p.year >= 1 && p.year <= 9999 && LeData(texto, lido) && lido == v)
        return texto;
    return FloatToStr(v);
}

bool LeInteiro(std::string_view texto, int& v) { return TryStrToInt(texto, v); }

bool LeReal(std::string_view texto, double& v)
{
    return texto.find(',') == std::string_view::npos && TryStrToFloat(texto, v);
}

bool LeMoeda(std::string_view texto, Currency& v)
{
    double d = 0;
    // The negated comparison also rejects NaN. Scaled by 10000, the bound gives 9.0e18, still
    // below the signed 64-bit limit of about 9.22e18.
    if (!LeReal(texto, d) || !(std::fabs(d) < 9.0e14))
        return false;
    const auto ponto = texto.find('.');
    // Counts characters, not significant digits: "1.2345" passes, while "1.50000" is refused.
    if (ponto != std::string_view::npos && texto.size() - ponto - 1 > 4)
        return false; // more than four decimals would be rounded away
    v = Currency::fromDouble(d);
    return true;
}

bool LeData(std::string_view texto, TDateTime& v)
{
    if (texto.size() >= 10 && texto[4] == '-')
        return TryStrToDateTimeFmt(texto, "YYYY-MM-DD", v);
    return LeReal(texto, v);
}

void ValorInvalido(std::string_view caminho, std::string_view valor)
{
    throw EQvException("Valor inválido para " + std::string(caminho) + ": " + std::string(valor));
}

void CaminhoDesconhecido(std::string_view caminho)
{
    throw EQvException("Propriedade desconhecida: " + std::string(caminho));
}

// "Det[0].Prod.vProd" gives nome "Det", indice 0 and resto "Prod.vProd"; without brackets indice
// is -1.
bool Segmento(std::string_view caminho, std::string_view& nome, int& indice, std::string_view& resto)
{
    const auto ponto = caminho.find('.');
    std::string_view seg = caminho.substr(0, ponto);
    resto = ponto == std::string_view::npos ? std::string_view() : caminho.substr(ponto + 1);
    // Without this, "Ide." would be indistinguishable from "Ide".
    if (ponto != std::string_view::npos && resto.empty())
        return false;
    indice = -1;
    const auto abre = seg.find('[');
    if (abre != std::string_view::npos) {
        // Refuses empty brackets: for "Det[]" abre is 3 and the size 5, so 5 > 4.
        if (seg.back() != ']' || abre + 2 > seg.size() - 1)
            return false;
        const std::string_view numero = seg.substr(abre + 1, seg.size() - abre - 2);
        for (char c : numero)
            if (c < '0' || c > '9')
                return false;
        // At most six digits, so the index always fits an int.
        if (numero.size() > 6 || !TryStrToInt(numero, indice))
            return false;
        seg = seg.substr(0, abre);
    }
    nome = seg;
    return !nome.empty();
}

void PercorreLinhas(std::string_view texto, void (*linha)(void*, std::string_view, std::string_view), void* contexto)
{
    int numero = 0;
    while (!texto.empty()) {
        // Blank and comment lines count too, so the number matches the text.
        ++numero;
        const auto fim = texto.find('\n');
        std::string_view l = texto.substr(0, fim);
        texto = fim == std::string_view::npos ? std::string_view() : texto.substr(fim + 1);
        if (!l.empty() && l.back() == '\r')
            l.remove_suffix(1);
        if (l.empty() || l.front() == '#')
            continue;
        // Splits at the first "=", so a value may itself contain "=".
        const auto igual = l.find('=');
        try {
            if (igual == std::string_view::npos)
                throw EQvException("Linha sem \"=\": " + std::string(l));
            linha(contexto, l.substr(0, igual), l.substr(igual + 1));
        } catch (const EQvException& e) {
            // Lines applied before the failing one stay applied.
            throw EQvException("Linha " + std::to_string(numero) + ": " + e.Message());
        }
    }
}

} // namespace qvfiscal::modeltext
