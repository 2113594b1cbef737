/*
 * Prepares the texts of printed documents in Brazilian form: numbers and dates by mask, columns of
 * fixed width, wrapped lines, masked registrations and telephones, and output file names. The
 * functions keep no state; each returns a new string. Widths are counted in characters, not bytes:
 * the column and wrapping functions split the text with Caracteres and rebuild it with Junta. The
 * masked numbers first reduce their input to digits (or letters and digits) and then insert the
 * punctuation.
 */
#include "fiscal/services/TextoImpressao.h"

#include "fiscal/base/ApplicationFolder.h"
#include "fiscal/base/TextUtils.h"
#include "platform/validator/StateRegistration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qvfiscal {

namespace {

// Characters of a UTF-8 text, each as its own byte sequence.
std::vector<std::string> Caracteres(std::string_view s)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the length: 110 starts two bytes, 1110 three, 11110
        // four. For example "é" is C3 A9, and C3 >> 5 is 6, so both bytes stay together. A stray
        // byte counts as one character, so the loop still advances.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence cut off at the end of the text takes only the bytes that are left.
        n = std::min(n, s.size() - i);
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

std::string Junta(const std::vector<std::string>& cs, std::size_t de = 0, std::size_t ate = std::string::npos)
{
    std::string out;
    // The default npos is clamped here, so it means "to the end".
    ate = std::min(ate, cs.size());
    for (std::size_t i = de; i < ate; ++i)
        out += cs[i];
    return out;
}

std::string Repete(char c, int n) { return n > 0 ? std::string(static_cast<std::size_t>(n), c) : std::string(); }

std::string LetrasENumerais(std::string_view s)
{
    std::string out;
    // Plain ASCII ranges, so the bytes of accented letters are dropped and the locale plays no
    // part.
    for (char c : s)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            out += c;
    return out;
}

// Fills the '*' of a mask with the numerals from the right; '0' where none remain.
std::string PreencheDaDireita(std::string_view mascara, std::string_view numerais)
{
    std::string out(mascara);
    std::ptrdiff_t k = static_cast<std::ptrdiff_t>(numerais.size()) - 1;
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(out.size()) - 1; i >= 0; --i) {
        if (out[static_cast<std::size_t>(i)] != '*')
            continue;
        // With mask "****-****" and "1234567" the last star takes 7, the next 6 and so on; the
        // first star finds nothing left, which gives "0123-4567". Numerals beyond the number of
        // stars are lost from the left.
        out[static_cast<std::size_t>(i)] = k >= 0 ? numerais[static_cast<std::size_t>(k--)] : '0';
    }
    return out;
}

std::string AgrupaMilhar(const std::string& digitos)
{
    std::string out;
    const int n = static_cast<int>(digitos.size());
    for (int i = 0; i < n; ++i) {
        // A dot goes before a digit when the count of digits from it to the end is a multiple of
        // three: "1234567" has 6 left at index 1 and 3 at index 4, giving "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            out += '.';
        out += digitos[static_cast<std::size_t>(i)];
    }
    return out;
}

bool EhMarcador(char c) { return c == '0' || c == '#'; }

} // namespace

std::string MascaraComDecimais(int casas, bool comMilhar)
{
    if (casas < 1)
        return "0";
    // Builds a mask for TextoValorBr: three places with grouping give ",0.000".
    return std::string(comMilhar ? "," : "") + "0." + std::string(static_cast<std::size_t>(casas), '0');
}

// Formats a value by a mask whose '0' places are mandatory and whose '#' places are optional. In
// the mask ',' asks for grouping and '.' marks the decimals, but the output uses the Brazilian
// signs: 1234.5 with ",0.00" gives "1.234,50". Text around the number part is copied as it stands.
std::string TextoValorBr(double valor, std::string_view mascara)
{
    const std::string m = mascara.empty() ? std::string(",0.00") : std::string(mascara);
    // The number part runs from the first to the last digit placeholder.
    std::size_t primeiro = std::string::npos, ultimo = std::string::npos;
    for (std::size_t i = 0; i < m.size(); ++i)
        if (EhMarcador(m[i])) {
            if (primeiro == std::string::npos)
                primeiro = i;
            ultimo = i;
        }
    // A mask without any placeholder is plain text and comes back unchanged, without the value.
    if (primeiro == std::string::npos)
        return m;
    // A grouping comma or a decimal point just before the first digit belongs to the number.
    while (primeiro > 0 && (m[primeiro - 1] == ',' || m[primeiro - 1] == '.'))
        --primeiro;
    const std::string prefixo = m.substr(0, primeiro);
    const std::string sufixo = m.substr(ultimo + 1);
    const std::string numero = m.substr(primeiro, ultimo - primeiro + 1);
    const bool milhar = numero.find(',') != std::string::npos;
    const std::size_t ponto = numero.find('.');
    const std::string inteira = numero.substr(0, ponto);
    const std::string decimal = ponto == std::string::npos ? std::string() : numero.substr(ponto + 1);
    // Only the '0' places of the integer part count; a '#' there has no effect, since the integer
    // digits are never cut.
    const int minInteiros = static_cast<int>(std::count(inteira.begin(), inteira.end(), '0'));
    const int minDecimais = static_cast<int>(std::count(decimal.begin(), decimal.end(), '0'));
    const int maxDecimais = minDecimais + static_cast<int>(std::count(decimal.begin(), decimal.end(), '#'));

    std::string texto = FormatDecimal(std::fabs(valor), maxDecimais, '.');
    const std::size_t p = texto.find('.');
    std::string digInt = texto.substr(0, p);
    std::string digDec = p == std::string::npos ? std::string() : texto.substr(p + 1);
    // Drops the zeros that only '#' places would hold. With "0.0###" the value 2.5 is first
    // written with four decimals, 2.5000, and is cut back to "2,5".
    while (static_cast<int>(digDec.size()) > minDecimais && !digDec.empty() && digDec.back() == '0')
        digDec.pop_back();
    const bool zero =
        digInt.find_first_not_of('0') == std::string::npos && digDec.find_first_not_of('0') == std::string::npos;
    // Removes the leading zero as well, so the mask alone decides whether it shows: 0.5 gives
    // ",50" with "#.00" and "0,50" with "0.00".
    digInt.erase(0, std::min(digInt.find_first_not_of('0'), digInt.size()));
    if (static_cast<int>(digInt.size()) < minInteiros)
        digInt.insert(0, static_cast<std::size_t>(minInteiros) - digInt.size(), '0');
    std::string corpo = milhar ? AgrupaMilhar(digInt) : digInt;
    if (!digDec.empty())
        corpo += "," + digDec;
    // The sign depends on the rounded digits: -0.001 with two decimals prints "0,00", not "-0,00".
    // A minus that does show goes before the prefix.
    const bool negativo = valor < 0 && !zero;
    return (negativo ? "-" : "") + prefixo + corpo + sufixo;
}

std::string TextoDataHoraBr(TDateTime momento, std::string_view mascara)
{
    const DateTimeParts d = DecodeDateTime(momento);
    auto num = [](int v, int w) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%0*d", w, v);
        return std::string(buf);
    };
    // The first match wins, so the four-letter year marks must stay ahead of the two-letter ones;
    // otherwise "yyyy" would print the short year twice.
    const struct {
        std::string_view marca;
        std::string valor;
    } marcas[] = {
        {"YYYY", num(d.year, 4)}, {"yyyy", num(d.year, 4)}, {"YY", num(d.year % 100, 2)}, {"yy", num(d.year % 100, 2)},
        {"DD", num(d.day, 2)},    {"dd", num(d.day, 2)},    {"MM", num(d.month, 2)},      {"mm", num(d.month, 2)},
        {"hh", num(d.hour, 2)},   {"HH", num(d.hour, 2)},   {"nn", num(d.minute, 2)},     {"ss", num(d.second, 2)},
        {"zzz", num(d.msec, 3)},
    };
    std::string out;
    for (std::size_t i = 0; i < mascara.size();) {
        bool achou = false;
        for (const auto& mk : marcas) {
            if (mascara.substr(i, mk.marca.size()) == mk.marca) {
                // "mm" after an hour is the minute.
                if (mk.marca == "mm" && !out.empty() && out.back() == ':') {
                    // Decided by the last character written, so "hh:mm" gives minutes while
                    // "dd/mm" gives the month. "nn" is the minute in any place.
                    out += num(d.minute, 2);
                } else {
                    out += mk.valor;
                }
                i += mk.marca.size();
                achou = true;
                break;
            }
        }
        // Characters that start no mark, such as '/' or ':', are copied as they are.
        if (!achou)
            out += mascara[i++];
    }
    return out;
}

// The whole part of a TDateTime is the day, so rounding down clears the time of day.
std::string TextoDataBr(TDateTime data, std::string_view mascara) { return TextoDataHoraBr(std::floor(data), mascara); }

// Returns exactly n characters: a shorter text is filled on the right, a longer one loses its end.
// An n of zero or less gives an empty text.
std::string AjustarDireita(std::string_view texto, int n, char c)
{
    const auto cs = Caracteres(texto);
    if (static_cast<int>(cs.size()) >= n)
        return Junta(cs, 0, static_cast<std::size_t>(std::max(n, 0)));
    return std::string(texto) + Repete(c, n - static_cast<int>(cs.size()));
}

// The filling goes on the left, but a text that is too long still keeps its first n characters.
std::string AjustarEsquerda(std::string_view texto, int n, char c)
{
    const auto cs = Caracteres(texto);
    if (static_cast<int>(cs.size()) >= n)
        return Junta(cs, 0, static_cast<std::size_t>(std::max(n, 0)));
    return Repete(c, n - static_cast<int>(cs.size())) + std::string(texto);
}

std::string AjustarCentro(std::string_view texto, int n, char c)
{
    const int len = static_cast<int>(Caracteres(texto).size());
    if (len >= n)
        return AjustarDireita(texto, n, c);
    // The left side gets half of the filling rounded down and AjustarDireita completes the rest,
    // so an odd blank falls on the right: three characters in eight columns get two before and
    // three after.
    return AjustarDireita(Repete(c, (n - len) / 2) + std::string(texto), n, c);
}

std::string ZerosAEsquerda(long long numero, int n) { return AjustarEsquerda(std::to_string(numero), n, '0'); }

// Spreads the parts between separators over n columns by turning each separator into a run of
// blanks. The text is cut to n characters before it is split, so a long text may lose its last
// parts.
std::string EspalharColunas(std::string_view texto, int n, std::string_view separador)
{
    const std::string cortado = Trim(Junta(Caracteres(texto), 0, static_cast<std::size_t>(std::max(n, 0))));
    if (separador.empty() || cortado.find(separador) == std::string::npos)
        return AjustarDireita(cortado, n);
    std::vector<std::string> partes;
    std::size_t de = 0;
    for (;;) {
        const std::size_t s = cortado.find(separador, de);
        partes.push_back(cortado.substr(de, s == std::string::npos ? std::string::npos : s - de));
        if (s == std::string::npos)
            break;
        de = s + separador.size();
    }
    int semSeparadores = 0;
    for (const std::string& p : partes)
        semSeparadores += static_cast<int>(Caracteres(p).size());
    const int brancos = std::max(0, n - semSeparadores);
    // At least 1, because a text without the separator returned above; the division below relies
    // on it.
    const int vaos = static_cast<int>(partes.size()) - 1;
    const int cada = brancos / vaos;
    // The blanks that do not divide evenly go one each to the last gaps. "A|B|C" in 10 columns has
    // 7 blanks for 2 gaps: 3 each and 1 left over, so the gaps are 3 and 4.
    const int sobra = brancos - cada * vaos;
    std::string out = partes[0];
    for (int g = 0; g < vaos; ++g)
        out += Repete(' ', cada + (g >= vaos - sobra ? 1 : 0)) + partes[static_cast<std::size_t>(g) + 1];
    return out;
}

// Wraps each CRLF-separated line to n columns, breaking at blanks where it can, and joins the
// result with CRLF. Empty source lines are kept; an n below 1 returns the text unchanged.
std::string DividirEmLinhas(std::string_view texto, int n)
{
    if (n < 1)
        return std::string(texto);
    std::vector<std::string> linhas;
    std::size_t de = 0;
    for (;;) {
        const std::size_t q = texto.find("\r\n", de);
        linhas.emplace_back(texto.substr(de, q == std::string_view::npos ? std::string_view::npos : q - de));
        if (q == std::string_view::npos)
            break;
        de = q + 2;
    }
    std::string out;
    bool primeira = true;
    auto emite = [&](const std::string& l) {
        if (!primeira)
            out += "\r\n";
        out += l;
        primeira = false;
    };
    const std::size_t largura = static_cast<std::size_t>(n);
    for (const std::string& linha : linhas) {
        auto cs = Caracteres(linha);
        bool continuacao = false;
        while (true) {
            // Only lines that continue a cut one lose their leading blanks; the indentation of a
            // source line stays. If nothing but blanks remains, no extra line is written.
            if (continuacao) {
                std::size_t b = 0;
                while (b < cs.size() && cs[b] == " ")
                    ++b;
                cs.erase(cs.begin(), cs.begin() + static_cast<std::ptrdiff_t>(b));
                if (cs.empty())
                    break;
            }
            if (cs.size() <= largura) {
                emite(Junta(cs));
                break;
            }
            // The last blank at or before column n + 1.
            std::size_t corte = largura;
            // The search starts one place past the width, because a blank there means the word
            // before it fits exactly. "um dois tres" with n = 7 has a blank at index 7 and gives
            // "um dois" and "tres".
            for (std::size_t i = std::min(largura, cs.size() - 1) + 1; i-- > 0;)
                if (cs[i] == " ") {
                    corte = i;
                    break;
                }
            // A blank at index 0 would cut off nothing and the loop would never end, so the line
            // is cut at the full width, as for a word longer than the line.
            if (corte == 0)
                corte = largura;
            emite(Junta(cs, 0, corte));
            cs.erase(cs.begin(), cs.begin() + static_cast<std::ptrdiff_t>(corte));
            continuacao = true;
        }
    }
    return out;
}

std::string SoNumerais(std::string_view texto) { return OnlyNumber(texto); }

std::string TextoCNPJ(std::string_view texto)
{
    // Letters are kept, because a CNPJ may contain them; a short one is filled with zeros on the
    // left.
    const std::string d = PadLeft(LetrasENumerais(texto), 14, '0');
    if (d.size() != 14)
        return d;
    return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" + d.substr(12, 2);
}

std::string TextoCPF(std::string_view texto)
{
    const std::string d = PadLeft(OnlyNumber(texto), 11, '0');
    if (d.size() != 11)
        return d;
    return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9, 2);
}

std::string TextoCNPJouCPF(std::string_view texto)
{
    const std::string d = LetrasENumerais(texto);
    // The length after removing punctuation picks the mask. Any other length returns the text
    // exactly as it came.
    if (d.size() == 11)
        return TextoCPF(d);
    if (d.size() == 14)
        return TextoCNPJ(d);
    return std::string(texto);
}

std::string TextoIE(std::string_view ie, std::string_view uf)
{
    // A taxpayer exempt from registration has this word in place of a number, so it is returned as
    // written; reducing it to digits would leave nothing.
    if (UpperAscii(Trim(ie)) == qvvalidator::Isento)
        return std::string(ie);
    const std::string d = OnlyNumber(ie);
    const std::string m = qvvalidator::maskStateRegistration(d, uf);
    // An empty result from the mask function means that the plain digits are printed.
    return m.empty() ? d : m;
}

std::string TextoCEP(std::string_view cep)
{
    std::string d = OnlyNumber(cep);
    if (d.size() < 5)
        d = PadLeft(d, 5, '0');
    // Five digits are the prefix alone and get the suffix 000, including those just filled up to
    // five: "1310" becomes "01310" and then "01310-000". Six or seven digits are taken as a full
    // code that lost its leading zeros, so "1310100" gives "01310-100".
    if (d.size() == 5)
        d += "000";
    else
        d = PadLeft(d, 8, '0');
    return d.substr(0, 5) + "-" + d.substr(5);
}

std::string TextoCEP(long long cep) { return TextoCEP(std::to_string(cep)); }

// Chooses the mask by the number of digits left after the leading zeros are removed. A text
// without any digit other than zero gives an empty result.
std::string TextoTelefone(std::string_view fone)
{
    const std::string todos = OnlyNumber(fone);
    const bool zeroNaFrente = !todos.empty() && todos[0] == '0';
    std::string d = todos.substr(std::min(todos.find_first_not_of('0'), todos.size()));
    if (d.empty())
        return {};
    switch (d.size()) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: return PreencheDaDireita("****-****", d);
    case 9: return PreencheDaDireita("*****-****", d);
    case 10:
        // Numbers such as "08001234567" have ten digits once the zero is removed. The mask has
        // eleven stars, so the filling puts the zero back: "0800-123-4567". Several zeros in front
        // do not count as such a prefix.
        if (zeroNaFrente && todos.substr(1, 2) != "00")
            return PreencheDaDireita("****-***-****", d);
        return PreencheDaDireita("(**)****-****", d);
    case 11: return PreencheDaDireita("(**)*****-****", d);
    case 12: return PreencheDaDireita("+**(**)****-****", d);
    default: {
        const std::string resto = d.substr(2);
        d = d.substr(0, 2) + resto.substr(std::min(resto.find_first_not_of('0'), resto.size()));
        return PreencheDaDireita("+**(**)*****-****", d);
    }
    }
}

std::string PastaDoArquivo(std::string_view nome)
{
    // The slash is kept, so the folder and the file name can simply be joined again. A name
    // without a slash has an empty folder.
    const std::size_t b = nome.find_last_of('/');
    return b == std::string_view::npos ? std::string() : std::string(nome.substr(0, b + 1));
}

std::string NomeDoArquivo(std::string_view nome)
{
    const std::size_t b = nome.find_last_of('/');
    return std::string(b == std::string_view::npos ? nome : nome.substr(b + 1));
}

std::string ExtensaoDoArquivo(std::string_view nome)
{
    // Searched in the file name only, so a dot in a folder name is not taken for an extension. The
    // returned text includes the dot.
    const std::string arquivo = NomeDoArquivo(nome);
    const std::size_t p = arquivo.find_last_of('.');
    return p == std::string::npos ? std::string() : arquivo.substr(p);
}

// Builds the output path from the user's name or, when that is blank, the default one. A folder
// written in the name wins over pasta, and an extension written in it wins over extensao: "nota"
// with folder "/tmp/saida" and "pdf" gives "/tmp/saida/nota.pdf".
std::string NomeArquivoSaida(std::string_view pasta, std::string_view nomePadrao, std::string_view nomeUsuario,
                             std::string_view extensao)
{
    std::string nome = Trim(nomeUsuario);
    if (nome.empty())
        nome = Trim(nomePadrao);
    std::string pastaFinal = PastaDoArquivo(nome);
    if (pastaFinal.empty())
        pastaFinal = PastaComBarra(pasta);
    std::string arquivo = NomeDoArquivo(nome);
    std::string ext = ExtensaoDoArquivo(arquivo);
    // The name is cut to its base here, so that the last line can add either its own extension or
    // the given one.
    arquivo.resize(arquivo.size() - ext.size());
    if (ext.empty()) {
        ext = std::string(extensao);
        if (!ext.empty() && ext[0] != '.')
            ext.insert(0, ".");
    }
    return pastaFinal + arquivo + ext;
}

std::string PastaComBarra(std::string_view texto)
{
    std::string t = Trim(texto);
    // An empty folder stays empty; adding the slash would turn it into the root folder.
    if (!t.empty() && t.back() != '/')
        t += '/';
    return t;
}

std::string PastaDoExecutavel() { return PastaComBarra(PastaAplicacao()); }

} // namespace qvfiscal
