#include "core/NumberText.h"

#include "core/AbntRounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Windows' general float text: 15 significant figures.
std::string generalText(double valor)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::general, 15);
    return std::string(buf, res.ptr);
}

double parseDot(const std::string& text, bool& ok)
{
    double v = 0;
    const char* end = text.data() + text.size();
    auto res = std::from_chars(text.data(), end, v);
    ok = res.ec == std::errc() && res.ptr == end;
    return ok ? v : 0.0;
}

} // namespace

namespace {

// Writes the grouped number into buf (large enough for any double) and
// returns its length; the callers build the result text once from it.
int writeNumber(char* buf, double valor, int casas)
{
    const NumeroArredondado n = ArredondaABNTDigitos(valor, casas);
    int len = 0;
    if (n.negativo)
        buf[len++] = '-';
    const int digits = static_cast<int>(n.inteiros.size());
    for (int i = 0; i < digits; ++i) {
        if (i > 0 && (digits - i) % 3 == 0)
            buf[len++] = '.';
        buf[len++] = n.inteiros[static_cast<std::size_t>(i)];
    }
    if (casas > 0) {
        buf[len++] = ',';
        for (char c : n.decimais)
            buf[len++] = c;
    }
    return len;
}

constexpr int NumberBuffer = 512;

// The number right-aligned: `pad` spaces in front, the last `width` kept.
QString padded(double valor, int casas, int pad, int width)
{
    char buf[NumberBuffer + 16];
    std::fill(buf, buf + pad, ' ');
    const int len = pad + writeNumber(buf + pad, valor, casas);
    const int from = len > width ? len - width : 0;
    return QString::fromLatin1(buf + from, len - from);
}

} // namespace

QString FormataNumero(double valor, int casas)
{
    char buf[NumberBuffer];
    return QString::fromLatin1(buf, writeNumber(buf, valor, casas));
}

QString FormataValor(double valor) { return padded(valor, 2, 10, 14); }

QString FormataPreco(double valor)
{
    // Whole cents to within a thousandth of a cent read in two decimals.
    const bool centavos = std::abs(valor * 100 - std::round(valor * 100)) < 1e-3;
    return FormataNumero(valor, centavos ? 2 : 3);
}

QString FormataQtde(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return QStringLiteral("         0.000");
    double v = 0;
    if (valor.typeId() == QMetaType::QString) {
        // A text is read as the regional float text it is.
        std::string t = valor.toString().trimmed().toStdString();
        for (char& c : t)
            if (c == ',')
                c = '.';
        bool ok = false;
        v = parseDot(t, ok);
    } else {
        // Through the 15-figure float text and back, which drops binary noise.
        bool ok = false;
        v = parseDot(generalText(valor.toDouble()), ok);
    }
    return padded(v, 3, 10, 14);
}

QString FormataValor5(double valor) { return padded(valor, 5, 0, 14); }

QString FormataValor4(double valor) { return padded(valor, 4, 0, 14); }

QString FormataTextoValor(const QString& texto) { return FormataValor(TextoParaValor(texto)); }

QString FormataTextoQtde(const QString& texto) { return FormataQtde(TextoParaValor(texto)); }

QString FormataTextoValor5(const QString& texto) { return FormataValor5(TextoParaValor(texto)); }

double TextoParaValor(const QString& texto)
{
    // Kept: digits, the decimal comma and the minus sign.
    std::string t;
    t.reserve(static_cast<std::size_t>(texto.size()));
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            t += static_cast<char>(u);
        else if (u == ',')
            t += '.';
        else if (u == '-')
            t += '-';
    }
    if (texto.isEmpty())
        return 0.0;
    // Accepted shape: optional leading minus, figures, one optional decimal
    // comma, figures; at least one figure.
    std::size_t i = t.empty() || t[0] != '-' ? 0 : 1;
    bool digit = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9')
            digit = true;
        else if (t[i] == '.' && !point)
            point = true;
        else
            return 0.0;
    }
    if (!digit)
        return 0.0;
    // from_chars takes no "+", no leading "." and no trailing "."; normalise.
    std::string s = t;
    const bool negative = !s.empty() && s[0] == '-';
    if (negative)
        s.erase(0, 1);
    if (s[0] == '.')
        s.insert(0, 1, '0');
    if (s.back() == '.')
        s.pop_back();
    bool ok = false;
    const double v = parseDot(s, ok);
    return negative ? -v : v;
}

int ValorParaSQL(double valor, char* out)
{
    if (!std::isfinite(valor)) {
        *out = '0';
        return 1;
    }
    // A whole number below 10^15 has all its figures among the 15: the text
    // below is its integer text (and -0 is 0).
    if (std::fabs(valor) < 1e15 && valor == std::trunc(valor))
        return static_cast<int>(std::to_chars(out, out + kValorParaSQLMaximo, static_cast<long long>(valor)).ptr - out);
    // The shortest text that reads back as the value, when it has at most
    // 15 significant figures and 10 decimals, is what the rounding below
    // gives: it lies within half a binary unit of the value, and decimals of
    // 15 figures lie several such units apart, so it is the nearest of them
    // (a price, a quantity, a rate).
    char buf[64];
    if (std::fabs(valor) < 1e15) {
        const auto shortest = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::fixed);
        const char* const begin = buf;
        const char* const end = shortest.ptr;
        const char* const point = std::find(begin, end, '.');
        const char* const first = std::find_if(begin, end, [](char c) { return c >= '1' && c <= '9'; });
        const auto figures = std::count_if(first, end, [](char c) { return c != '.'; });
        if (shortest.ec == std::errc() && end - point <= 11 && figures <= 15)
            return static_cast<int>(std::copy(begin, end, out) - out);
    }
    // Otherwise the 15 significant figures of the general float text, written
    // out in fixed notation and rounded to at most 10 decimals.
    auto res = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::scientific, 14);
    const std::string sci(buf, res.ptr);
    const bool negative = sci[0] == '-';
    const std::size_t start = negative ? 1 : 0;
    const std::size_t e = sci.find('e');
    std::string digits = sci.substr(start, 1) + sci.substr(start + 2, e - start - 2); // 15 figures
    const int exponent = std::stoi(sci.substr(e + 1));
    // value = 0.digits x 10^(exponent + 1): place the point.
    const int pointAt = exponent + 1; // figures before the point
    std::string intPart, fracPart;
    if (pointAt <= 0) {
        intPart = "0";
        fracPart = std::string(static_cast<std::size_t>(-pointAt), '0') + digits;
    } else if (pointAt >= static_cast<int>(digits.size())) {
        intPart = digits + std::string(static_cast<std::size_t>(pointAt) - digits.size(), '0');
    } else {
        intPart = digits.substr(0, static_cast<std::size_t>(pointAt));
        fracPart = digits.substr(static_cast<std::size_t>(pointAt));
    }
    // At most 10 decimals, the 11th rounding half away from zero.
    if (fracPart.size() > 10) {
        const bool up = fracPart[10] >= '5';
        fracPart.resize(10);
        if (up) {
            std::string all = intPart + fracPart;
            int i = static_cast<int>(all.size()) - 1;
            while (i >= 0 && all[static_cast<std::size_t>(i)] == '9')
                all[static_cast<std::size_t>(i--)] = '0';
            if (i < 0)
                all.insert(0, 1, '1');
            else
                ++all[static_cast<std::size_t>(i)];
            intPart = all.substr(0, all.size() - 10);
            fracPart = all.substr(all.size() - 10);
        }
    }
    while (!fracPart.empty() && fracPart.back() == '0')
        fracPart.pop_back();
    std::size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    const bool zero = intPart == "0" && fracPart.empty();
    std::string text = (negative && !zero ? "-" : "") + intPart;
    if (!fracPart.empty())
        text += "." + fracPart;
    return static_cast<int>(std::copy(text.begin(), text.end(), out) - out);
}

QString ValorParaSQL(double valor)
{
    char figuras[kValorParaSQLMaximo];
    return QString::fromLatin1(figuras, ValorParaSQL(valor, figuras));
}
