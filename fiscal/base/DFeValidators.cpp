/*
 * Checks codes and identifiers that appear in fiscal documents, keeping no state between calls.
 * Some answers come from the constant tables below, others from ranges or check digits worked out
 * here, while CNPJ, CPF, state registration and GTIN are handed to qvvalidator. Modulo11 serves
 * the drawback and RECOPI checks. Where a year window applies, a year of zero means the current
 * local year.
 */
#include "fiscal/base/DFeValidators.h"

#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/TimeZoneConf.h"
#include "platform/validator/DocumentValidator.h"

#include <algorithm>
#include <utility>
#include <string_view>

namespace qvfiscal {

namespace {

// Closed by a separator so that the last entry (91) matches too.
constexpr std::string_view kCodigosUF =
    ".12.27.16.13.29.23.53.32.52.21.51.50.31.15.25.41.26.22.33.24.43.11.14.42.35.28.17.90.91.";
constexpr std::string_view kSiglasUF =
    ".AC.AL.AP.AM.BA.CE.DF.ES.GO.MA.MT.MS.MG.PA.PB.PR.PE.PI.RJ.RN.RS.RO.RR.SC.SP.SE.TO.EX.";
// Municipality codes whose check digit does not follow the rule.
constexpr std::string_view kMunicipiosExcecao =
    "|2201919|2202251|2201988|2611533|3117836|3152131|4305871|5203939|5203962|";

// Held as integers, so leading zeros are gone (0132 is 132), and not sorted, so the lookup has to
// be linear.
constexpr int kPaises[] = {
    9946, 132,  7560, 175,  230,  370,  400,  418,  434,  477,  531,  590,  639,  647,  655,  698,  728,  736,  779,
    809,  9950, 817,  833,  850,  876,  884,  2291, 906,  973,  990,  981,  1015, 1058, 1082, 1112, 310,  1155, 1198,
    1279, 1457, 1414, 1490, 1511, 1546, 1376, 1538, 7889, 1589, 1600, 1635, 5118, 7412, 1651, 1694, 1732, 1775, 8885,
    1830, 1872, 1902, 1937, 1961, 1988, 1953, 1996, 2003, 2321, 7838, 2356, 2402, 6874, 2445, 2399, 2437, 2470, 2461,
    2453, 2496, 2518, 7544, 2534, 2550, 2593, 8702, 2674, 2712, 1619, 2755, 2810, 2852, 2895, 2917, 2933, 2976, 3018,
    3050, 3093, 3131, 3174, 1504, 3379, 3255, 3298, 3344, 3310, 3417, 3450, 3514, 3557, 3573, 3611, 3654, 3727, 3697,
    3751, 3794, 3832, 3867, 3913, 3999, 1508, 3964, 4030, 4111, 4200, 4235, 4260, 4278, 4316, 4340, 4383, 4405, 4421,
    4456, 4472, 4499, 4502, 4525, 4553, 4588, 4618, 4642, 4677, 3595, 4723, 4740, 4766, 4774, 4855, 4880, 4885, 4936,
    930,  4995, 4901, 5053, 4944, 4952, 4979, 4985, 5010, 5070, 5088, 5177, 5215, 5258, 5282, 5312, 5355, 5380, 5428,
    5487, 5568, 9970, 5665, 5738, 5754, 5780, 5800, 5452, 5762, 5860, 5894, 5932, 5991, 6033, 6114, 6076, 9903, 6238,
    6254, 6289, 6408, 6475, 6602, 6700, 6750, 6769, 6858, 6781, 6777, 6904, 6912, 6971, 7102, 7153, 6955, 6980, 6998,
    699,  7005, 7200, 7056, 7285, 7358, 7370, 7315, 7447, 7480, 7501, 7595, 7600, 7641, 7676, 7706, 7722, 7765, 7803,
    7919, 7820, 7951, 8001, 8109, 8052, 8150, 8206, 8230, 8249, 8273, 8281, 8311, 8338, 8451, 8478, 5517, 8486, 8508,
    8583, 8630, 8664, 8737, 8907, 6653, 8958,
};

// Items of the service list (item number without its point), as ranges.
constexpr std::pair<int, int> kItensServico[] = {
    {101, 108},   {201, 201},   {302, 305},   {401, 423},   {501, 509},   {601, 605},   {701, 713},
    {716, 722},   {801, 802},   {901, 903},   {1001, 1010}, {1101, 1104}, {1201, 1217}, {1302, 1305},
    {1401, 1413}, {1501, 1518}, {1601, 1601}, {1701, 1706}, {1708, 1724}, {1801, 1801}, {1901, 1901},
    {2001, 2003}, {2101, 2101}, {2201, 2201}, {2301, 2301}, {2401, 2401}, {2501, 2504}, {2601, 2601},
    {2701, 2701}, {2801, 2801}, {2901, 2901}, {3001, 3001}, {3101, 3101}, {3201, 3201}, {3301, 3301},
    {3401, 3401}, {3501, 3501}, {3601, 3601}, {3701, 3701}, {3801, 3801}, {3901, 3901}, {4001, 4001},
};

// GS1 prefixes (three digits) of member organisations, as ranges.
constexpr std::pair<int, int> kPrefixosGS1[] = {
    {0, 19},    {30, 39},   {60, 139},  {300, 380}, {383, 383}, {385, 385}, {387, 387}, {389, 390}, {400, 440},
    {450, 459}, {460, 469}, {470, 471}, {474, 489}, {490, 499}, {500, 509}, {520, 521}, {528, 531}, {535, 535},
    {539, 549}, {560, 560}, {569, 579}, {590, 590}, {594, 594}, {599, 601}, {603, 604}, {608, 609}, {611, 611},
    {613, 613}, {615, 616}, {618, 630}, {640, 649}, {680, 681}, {690, 709}, {729, 746}, {750, 750}, {754, 755},
    {759, 771}, {773, 773}, {775, 775}, {777, 780}, {784, 784}, {786, 786}, {789, 790}, {800, 850}, {858, 860},
    {865, 865}, {867, 880}, {883, 885}, {888, 888}, {890, 890}, {893, 893}, {896, 896}, {899, 919}, {930, 951},
    {955, 955}, {958, 958}, {960, 969}, {977, 979},
};

// Both ends belong to the range, and the ranges may stand in any order.
template <class Ranges> bool inRanges(const Ranges& ranges, int v)
{
    for (const auto& [lo, hi] : ranges)
        if (v >= lo && v <= hi)
            return true;
    return false;
}

// Throws on anything but 0 to 9, so Modulo11 raises an error rather than returning a digit for
// unfiltered text.
int digito(char c)
{
    if (c < '0' || c > '9')
        throw EQvConvertError("'" + std::string(1, c) + "' não é um valor inteiro válido");
    return c - '0';
}

} // namespace

// Weights grow from the rightmost digit and start again after pesoFinal. "123" with weights 2 to 9
// gives 3*2 + 2*3 + 1*4 = 16, remainder 5, digit 6. Remainders 0 and 1 would give 11 and 10, which
// do not fit one digit, so they yield 0.
int Modulo11(const std::string& digitos, int pesoInicial, int pesoFinal)
{
    int soma = 0, peso = pesoInicial;
    for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
        soma += digito(*it) * peso;
        peso = peso >= pesoFinal ? pesoInicial : peso + 1;
    }
    const int r = soma % 11;
    return (r == 0 || r == 1) ? 0 : 11 - r;
}

bool CodigoUFValido(int codigo)
{
    // The points on both sides force a whole entry to match: 1 is not found, although ".12."
    // begins with it.
    return kCodigosUF.find("." + std::to_string(codigo) + ".") != std::string_view::npos;
}

bool SiglaUFValida(const std::string& sigla)
{
    // A candidate holding the separator would match across two entries.
    if (sigla.empty() || sigla.find('.') != std::string::npos)
        return false;
    // The match is case-sensitive: "SP" passes, "sp" does not.
    return kSiglasUF.find("." + sigla + ".") != std::string_view::npos;
}

bool AnoMesAAMMValido(const std::string& texto)
{
    // Tested first so that the conversion below gets two digits; the year part may be any value,
    // so "0213" fails only on its month.
    if (texto.size() != 4 || !SoDigitos(texto))
        return false;
    const int mes = std::stoi(texto.substr(2, 2));
    return mes >= 1 && mes <= 12;
}

bool CodigoMunicipioValido(int codigo)
{
    // Has to come before the other tests, because 99 is not in the state table.
    if (codigo == 9999999)
        return true;
    const std::string s = std::to_string(codigo);
    // Looks for the first six digits alone, so a listed municipality with another last digit is
    // refused here and never reaches the ordinary rule: 2201918 finds "|220191" but not the full
    // entry.
    if (kMunicipiosExcecao.find("|" + s.substr(0, 6)) != std::string_view::npos)
        return kMunicipiosExcecao.find("|" + s + "|") != std::string_view::npos;
    // The length is checked first, which keeps the substrings and s[6] within bounds.
    if (s.size() != 7 || !CodigoUFValido(std::stoi(s.substr(0, 2))) || s.substr(2, 4) == "0000")
        return false;
    // The last weight is 0 so that the check digit stays out of the sum. Products of 10 or more
    // add their two digits. For 3550308 the terms are 3, 1 (from 10), 5, 0, 3 and 0, total 12, so
    // the digit is 10 - 2 = 8.
    static const int pesos[7] = {1, 2, 1, 2, 1, 2, 0};
    int soma = 0;
    for (int i = 0; i < 7; ++i) {
        const int p = (s[static_cast<std::size_t>(i)] - '0') * pesos[i];
        soma += p >= 10 ? p / 10 + p % 10 : p;
    }
    const int dv = soma % 10 == 0 ? 0 : 10 - soma % 10;
    return dv == s[6] - '0';
}

bool InscricaoSUFRAMAValida(const std::string& texto)
{
    if (OnlyNumber(texto).size() < 9)
        return false;
    int soma = 0;
    for (int i = 0; i < 9; ++i)
        soma += digito(texto[static_cast<std::size_t>(i)]) * (9 - i);
    int dv = 11 - soma % 11;
    if (dv > 9)
        dv = 0;
    return dv == digito(texto[8]);
}

bool NumeroDrawbackValido(const std::string& texto, int anoAtual)
{
    std::string d = OnlyNumber(texto);
    const int y = (anoAtual ? anoAtual : DecodeDateTime(DataHoraLocal()).year) % 100;
    // Dropping the first two of eleven digits leaves the nine-digit form, with a two-digit year in
    // front: 20231234562 becomes 231234562.
    if (d.size() == 11)
        d = d.substr(2);
    if (d.size() != 9)
        return false;
    const int ano = std::stoi(d.substr(0, 2));
    if (ano < y - 2 || ano > y + 2)
        return false;
    // Eight digits meet eight weights, so none repeats. For 23123456 the sum is 119, remainder 9,
    // digit 2.
    return Modulo11(d.substr(0, 8), 2, 9) == d[8] - '0';
}

bool NumeroRECOPIValido(const std::string& texto)
{
    const std::string d = OnlyNumber(texto);
    if (d.size() != 20)
        return false;
    // The second digit also covers the first one. Each final weight equals the number of digits,
    // so the weights never start again.
    return Modulo11(d.substr(0, 18), 1, 18) == d[18] - '0' && Modulo11(d.substr(0, 19), 1, 19) == d[19] - '0';
}

bool RegistroExportacaoValido(const std::string& texto, int anoAtual)
{
    // Both count as valid without a number; the zeros would otherwise fail on their sequence, 000.
    if (texto.empty() || texto == "000000000000")
        return true;
    if (texto.size() != 12 || !SoDigitos(texto))
        return false;
    const int y = (anoAtual ? anoAtual : DecodeDateTime(DataHoraLocal()).year) % 100;
    const int ano = std::stoi(texto.substr(0, 2));
    const int seq = std::stoi(texto.substr(9, 3));
    // The year may differ by one either way and the last three digits must not be 000; the seven
    // digits between them are only required to be digits.
    return ano >= y - 1 && ano <= y + 1 && seq >= 1 && seq <= 999;
}

// Returns 1 for a code in the table, 0 for one outside it whose check digit fits, and -1 when
// neither holds.
int VerificaCodigoPais(int codigo)
{
    const std::string s = std::to_string(codigo);
    // Pads short codes to four digits, as the weights below go by position: 132 becomes "0132".
    const std::string c = ("0000" + s).substr(s.size(), 4);
    const int valor = std::stoi(c);
    for (int p : kPaises)
        if (p == valor)
            return 1;
    // For 1007 the sum is 4*1 = 4 and 11 - 4 = 7 matches the last digit, so the result is 0.
    const int soma = 4 * (c[0] - '0') + 3 * (c[1] - '0') + 2 * (c[2] - '0');
    const int r = soma % 11;
    if ((r == 0 || r == 1) && c[3] == '0')
        return 0;
    // Compared as text: for remainders 0 and 1 the left side is "11" or "10", which can't equal
    // one character, so they end in -1 unless the last digit was 0.
    return std::to_string(11 - r) == std::string(1, c[3]) ? 0 : -1;
}

bool CodigoNVEValido(const std::string& texto)
{
    if (texto.size() != 6)
        return false;
    for (int i = 0; i < 2; ++i) {
        const char ch = texto[static_cast<std::size_t>(i)];
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')))
            return false;
    }
    // The length test above leaves exactly four characters here, after two letters of either case.
    return SoDigitos(texto.substr(2));
}

// Gaps between the ranges are refused: 715 lies between 713 and 716.
bool ItemListaServicoValido(int codigo) { return inRanges(kItensServico, codigo); }

bool ModeloNFRefValido(int modelo, double versao)
{
    // From version 4.0 on, model 2 is accepted beside model 1.
    if (versao >= 4.0)
        return modelo == 1 || modelo == 2;
    return modelo == 1;
}

bool TextoNumerico(const std::string& texto) { return SoDigitos(texto); }

bool XmlTemAssinatura(const std::string& xml)
{
    // "<signature" in any case, found without a lowered copy of the note.
    static constexpr std::string_view marca = "<signature";
    // The size test keeps std::equal from reading past the end. Only the document's side is
    // lowered, so marca must stay in lower case.
    for (std::size_t p = xml.find('<'); p != std::string::npos; p = xml.find('<', p + 1))
        if (xml.size() - p >= marca.size()
            && std::equal(marca.begin(), marca.end(), xml.begin() + static_cast<std::ptrdiff_t>(p), [](char a, char b) {
                   return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
               }))
            return true;
    return false;
}

bool CNPJValido(const std::string& texto) { return qvvalidator::isValid(qvvalidator::DocumentKind::Cnpj, texto); }

bool CPFValido(const std::string& texto) { return qvvalidator::isValid(qvvalidator::DocumentKind::Cpf, texto); }

bool CNPJouCPFValido(const std::string& texto)
{
    // Digits are counted without punctuation, but the text is passed on as received. Eleven or
    // fewer, even none, go to the CPF check.
    return OnlyNumber(texto).size() > 11 ? CNPJValido(texto) : CPFValido(texto);
}

bool InscricaoEstadualValida(const std::string& inscricao, const std::string& uf)
{
    return qvvalidator::isValid(qvvalidator::DocumentKind::StateRegistration, inscricao, uf);
}

bool GTINValido(const std::string& texto) { return qvvalidator::isValid(qvvalidator::DocumentKind::Gtin, texto); }

// Looks only at the prefix, not at the check digit. Its place depends on the length: twelve digits
// get a zero in front (789... gives 078), and fourteen skip the first digit (1789... gives 789).
// Other lengths fail.
bool PrefixoGTINValido(const std::string& texto)
{
    const std::string d = OnlyNumber(texto);
    std::string prefixo;
    switch (d.size()) {
    case 8: {
        // GTIN-8: 000-099 (velocity codes) and 200-299 circulate only inside a company.
        const int p = std::stoi(d.substr(0, 3));
        // Needed because the table has ranges below 100, such as 0 to 19, so an eight-digit number
        // starting with 012 would pass without it.
        if (p < 100 || (p >= 200 && p <= 299))
            return false;
        prefixo = d.substr(0, 3);
        break;
    }
    case 12: prefixo = "0" + d.substr(0, 2); break;
    case 13: prefixo = d.substr(0, 3); break;
    case 14: prefixo = d.substr(1, 3); break;
    default: return false;
    }
    return inRanges(kPrefixosGS1, std::stoi(prefixo));
}

} // namespace qvfiscal
