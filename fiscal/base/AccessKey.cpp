/*
 * Builds, checks and takes apart the 44-digit access key. CompoeChaveAcesso joins fixed-width
 * fields and appends the check digit; the readers cut the same positions out again, with the model
 * at 21-22 deciding where some fields lie. Drawn numeric codes come from sorteia and are repeated
 * until CodigoNumericoAceito agrees. The random source is shared by all threads behind one mutex.
 */
#include "fiscal/base/AccessKey.h"

#include "fiscal/base/DFeValidators.h"
#include "fiscal/base/TextUtils.h"

#include <mutex>
#include <random>

namespace qvfiscal {

namespace {

std::mutex& geradorMutex()
{
    static std::mutex m;
    return m;
}

GeradorAleatorio& geradorAtual()
{
    static GeradorAleatorio g;
    return g;
}

// The lock covers both the replaceable generator and the static device. A generator that calls
// DefineGeradorAleatorio would deadlock, since the mutex is not recursive.
std::uint32_t sorteia(std::uint32_t limite)
{
    std::lock_guard<std::mutex> lock(geradorMutex());
    if (geradorAtual())
        return geradorAtual()(limite);
    // The operating system's random source, not a time-seeded generator: the
    // code is what keeps keys from being guessed.
    static std::random_device rd;
    // The distribution includes its upper bound, hence limite - 1; limite must be at least 1.
    std::uniform_int_distribution<std::uint32_t> dist(0, limite - 1);
    return dist(rd);
}

// Like substr but counting from 1. A start outside the text gives an empty string instead of an
// exception, and a count past the end is shortened.
std::string copy1(const std::string& s, std::size_t index1, std::size_t count)
{
    if (index1 < 1 || index1 > s.size())
        return {};
    return s.substr(index1 - 1, count);
}

int inteiroOuZero(const std::string& s)
{
    int v = 0;
    return TryStrToInt(s, v) ? v : 0;
}

std::string pedaco(long long valor, std::size_t largura) { return PadLeftCut(std::to_string(valor), largura); }

} // namespace

void DefineGeradorAleatorio(GeradorAleatorio gerador)
{
    std::lock_guard<std::mutex> lock(geradorMutex());
    geradorAtual() = std::move(gerador);
}

bool CodigoNumericoAceito(int codigo, int numero, int digitos)
{
    if (codigo == numero)
        return false;
    if (digitos != 7 && digitos != 8)
        return true;
    // Padding comes first so that leading zeros take part in the patterns. With 8 digits and d = 7
    // the refused values are 77777777 and 78901234.
    const std::string c = PadLeft(std::to_string(codigo), static_cast<std::size_t>(digitos));
    // A code wider than the field can match no pattern.
    if (c.size() != static_cast<std::size_t>(digitos))
        return true;
    // Ten repeated-digit values and ten ascending runs of 0-9 taken cyclically.
    for (int d = 0; d < 10; ++d) {
        std::string repetido(static_cast<std::size_t>(digitos), static_cast<char>('0' + d));
        std::string sequencia;
        for (int k = 0; k < digitos; ++k)
            sequencia += static_cast<char>('0' + (d + k) % 10);
        if (c == repetido || c == sequencia)
            return false;
    }
    return true;
}

int CodigoNumericoAceitavel(int codigo, int numero, int digitos)
{
    // A negative code is returned as it came, because the digit arithmetic below needs a value of
    // zero or more.
    if (CodigoNumericoAceito(codigo, numero, digitos) || codigo < 0)
        return codigo;
    int casa = 1;
    for (int i = 1; i < digitos; ++i)
        casa *= 10;
    for (int primeiro = 1; primeiro <= 9; ++primeiro) {
        // Replaces the leading figure and keeps the rest. For 12345678 with 8 digits casa is
        // 10000000: figure 1 gives the same refused run, then 2 gives 22345678, which is accepted
        // unless it equals numero.
        const int outro = primeiro * casa + codigo % casa;
        if (CodigoNumericoAceito(outro, numero, digitos))
            return outro;
    }
    return codigo;
}

int SorteiaCodigoNumerico(int numero, int digitos)
{
    const std::string noves(static_cast<std::size_t>(digitos), '9');
    // Eight digits give a limit of 99999999, so draws run from 0 to 99999998.
    const auto limite = static_cast<std::uint32_t>(std::stoul(noves));
    int codigo;
    do {
        codigo = static_cast<int>(sorteia(limite));
    } while (!CodigoNumericoAceito(codigo, numero, digitos));
    return codigo;
}

std::string CompoeChaveAcesso(int cUF, TDateTime dataEmissao, const std::string& cnpjCpfEmitente, int serie, int numero,
                              int tipoEmissao, int codigoNumerico, int modelo, int digitoExtra)
{
    // The order of these three tests matters: -1 becomes 0 and is then drawn, while values below
    // -1 become 0 only after the draw and stay zero in the key.
    if (codigoNumerico == -1)
        codigoNumerico = 0;
    if (codigoNumerico == 0)
        codigoNumerico = SorteiaCodigoNumerico(numero, 8);
    if (codigoNumerico < -1)
        codigoNumerico = 0;

    const DateTimeParts p = DecodeDateTime(dataEmissao);
    // The widths 2+2+2+14+2+3+9+1 make 35 digits. The numeric code, alone or after the extra
    // digit, adds 8, and the check digit brings the key to 44.
    std::string chave = pedaco(cUF, 2) + PadLeftCut(std::to_string(p.year % 100), 2)
                        + PadLeftCut(std::to_string(p.month), 2) + PadLeftCut(OnlyNumber(cnpjCpfEmitente), 14)
                        + pedaco(modelo, 2) + pedaco(serie, 3) + pedaco(numero, 9) + pedaco(tipoEmissao, 1);
    if (digitoExtra == -1)
        chave += pedaco(codigoNumerico, 8);
    else
        chave += pedaco(digitoExtra, 1) + pedaco(codigoNumerico, 7);
    return chave + std::to_string(Modulo11(chave, 2, 9));
}

bool CalculaDigitoChave(int& digito, const std::string& chave43)
{
    const std::string d = OnlyNumber(chave43);
    digito = 0;
    if (d.size() < 43)
        return false;
    // With more than 43 digits, digito still receives the value for the first 43 although the
    // result is false.
    digito = Modulo11(d.substr(0, 43));
    return d.size() == 43;
}

bool ChaveAcessoValida(const std::string& chave)
{
    // A conversion that throws on odd text counts as an invalid key, so the caller gets false and
    // no exception.
    try {
        const std::string d = OnlyNumber(chave);
        if (d.size() != 44)
            return false;
        int dv = 0;
        if (!CalculaDigitoChave(dv, d.substr(0, 43)) || dv != d[43] - '0')
            return false;
        if (!CodigoUFValido(std::stoi(d.substr(0, 2))))
            return false;
        if (!AnoMesAAMMValido(d.substr(2, 4)))
            return false;
        const std::string doc = DocumentoEmitenteDaChave(d);
        return doc.size() == 11 ? CPFValido(doc) : CNPJValido(doc);
    } catch (...) {
        return false;
    }
}

// Positions are counted in the text as given, so punctuation must be removed beforehand.
std::string ModeloDaChave(const std::string& chave) { return copy1(chave, 21, 2); }

int CodigoUFDaChave(const std::string& chave) { return inteiroOuZero(copy1(OnlyNumber(chave), 1, 2)); }

int SerieDaChave(const std::string& chave)
{
    const std::string d = OnlyNumber(chave);
    // In model 59 the series fills nine positions, 23-31, instead of three.
    if (ModeloDaChave(d) == "59")
        return inteiroOuZero(copy1(d, 23, 9));
    return inteiroOuZero(copy1(d, 23, 3));
}

int CodigoNumericoDaChave(const std::string& chave)
{
    const std::string d = OnlyNumber(chave);
    const int modelo = StrToInt(ModeloDaChave(d));
    // All three layouts end at position 43, just before the check digit; only the start moves with
    // the model.
    if (modelo == 59)
        return inteiroOuZero(copy1(d, 38, 6));
    if (modelo == 62 || modelo == 66 || modelo == 99)
        return inteiroOuZero(copy1(d, 37, 7));
    return inteiroOuZero(copy1(d, 36, 8));
}

int TipoEmissaoDaChave(const std::string& chave)
{
    const std::string d = OnlyNumber(chave);
    if (ModeloDaChave(d) == "59")
        return 0;
    return inteiroOuZero(copy1(d, 35, 1));
}

int DigitoDaChave(const std::string& chave)
{
    const std::string d = OnlyNumber(chave);
    return d.empty() ? 0 : d.back() - '0';
}

std::string DocumentoEmitenteDaChave(const std::string& chave)
{
    const std::string modelo = ModeloDaChave(chave);
    // A CPF fills the last 11 of the 14 issuer positions, so it starts at 10 rather than 7.
    const std::string cpf = copy1(chave, 10, 11), cnpj = copy1(chave, 7, 14);
    if (modelo == "55" || modelo == "65") {
        // For emission type 3 the figure at position 30 tells CPF from CNPJ; otherwise the series
        // range does.
        if (TipoEmissaoDaChave(chave) == 3)
            return copy1(chave, 30, 1) == "2" ? cpf : cnpj;
        const int serie = SerieDaChave(chave);
        return serie >= 910 && serie <= 969 ? cpf : cnpj;
    }
    if (modelo == "57")
        return TipoEmissaoDaChave(chave) == 3 ? cpf : cnpj;
    if (modelo == "58") {
        const int serie = SerieDaChave(chave);
        return serie >= 920 && serie <= 969 ? cpf : cnpj;
    }
    return copy1(OnlyNumber(chave), 7, 14);
}

std::string FormataNumeroNota(const std::string& numero)
{
    // The width of nine lets the three cuts below stay inside the text.
    const std::string n = PadLeftCut(Trim(numero), 9);
    return n.substr(0, 3) + "." + n.substr(3, 3) + "." + n.substr(6, 3);
}

std::string ChaveEmBlocos(const std::string& chave)
{
    const std::string d = OnlyNumber(chave);
    std::string out;
    // start counts from 1; a 44-digit key gives starts 1, 5 and so on to 41, eleven groups.
    for (std::size_t start = 1; start < d.size(); start += 4)
        out += d.substr(start - 1, 4) + " ";
    return Trim(out);
}

std::string AjustaNumeroEndereco(bool ajusta, const std::string& numero)
{
    const std::string n = Trim(numero);
    if (ajusta && SoDigitos(n)) {
        if (n.size() == 1)
            return "00" + n;
        if (n.size() == 2)
            return "0" + n;
    }
    return n;
}

} // namespace qvfiscal
