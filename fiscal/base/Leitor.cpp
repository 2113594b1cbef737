#include "fiscal/base/Leitor.h"

#include "fiscal/base/QvException.h"
#include "fiscal/base/QvXmlReader.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/TypedField.h"

#include <istream>
#include <iterator>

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
    if (index1 < 1)
        index1 = 1;
    if (index1 > s.size())
        return {};
    return s.substr(index1 - 1, count);
}

int parte(const std::string& s, std::size_t index1, std::size_t len) { return StrToInt(copy1(s, index1, len)); }

int parteOuZero(const std::string& s, std::size_t index1, std::size_t len)
{
    int v = 0;
    return TryStrToInt(copy1(s, index1, len), v) ? v : 0;
}

TDateTime dataHora(int y, int m, int d, int h, int n, int s)
{
    const TDateTime date = EncodeDate(y, m, d);
    const TDateTime time = EncodeTime(h, n, s);
    return date >= 0 ? date + time : date - time;
}

std::string decodificaAtributo(const std::string& v)
{
    static const std::string open = "<![CDATA[", close = "]]>";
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

bool TLeitor::CarregarArquivo(const std::string& caminhoArquivo)
{
    Arquivo = CarregaArquivoTexto(caminhoArquivo);
    return true;
}

bool TLeitor::CarregarArquivo(std::istream& stream)
{
    const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    Arquivo = TextoUtf8DeBytes(bytes);
    return true;
}

std::string TLeitor::rExtrai(int nivel, const std::string& tagInicioIn, const std::string& tagFimIn, int item)
{
    if (nivel < 1 || nivel > 10)
        throw EQvException("Índice da lista fora dos limites (" + std::to_string(nivel) + ")");
    const std::string tagInicio = Trim(tagInicioIn);
    const std::string tagFim = Trim(tagFimIn).empty() ? tagInicio : Trim(tagFimIn);
    nivel_[0] = Arquivo;
    std::string s = nivel_[static_cast<std::size_t>(nivel - 1)];
    Grupo.clear();
    const std::string fecha = "</" + tagFim + ">", fechaPrefixo = "</" + tagFim + ":";

    for (int k = 1; k < item; ++k)
        s = copy1(s, pos1(fecha, s) + tagFim.size() + 3);

    std::size_t a = pos1(fecha, s);
    if (a == 0)
        a = pos1(fechaPrefixo, s);
    s = copy1(s, 1, a + tagFim.size() + 3);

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
    Grupo = TrimRight(copy1(s, 1, c + tagFim.size() + 2));
    nivel_[static_cast<std::size_t>(nivel)] = Grupo;
    return Grupo;
}

TQvVariant TLeitor::rCampo(TQvTipoCampo tipo, const std::string& tagIn, const std::string& tagParada)
{
    const std::string t = UpperAscii(Trim(tagIn));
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

    switch (tipo) {
    case tcStr: return s.empty() ? std::string() : DecodeXmlEntidades(s);
    case tcEsp: return s;
    case tcInt:
    case tcInt64: {
        std::int64_t v = 0;
        if (s.empty() || !TryStrToInt64(OnlyNumber(s), v) || (tipo == tcInt && v > INT32_MAX))
            v = 0;
        if (tipo == tcInt)
            return static_cast<std::int32_t>(v);
        return v;
    }
    case tcDat:
        if (s.empty())
            return 0;
        return TQvVariant::FromDateTime(EncodeDate(parte(s, 1, 4), parte(s, 6, 2), parte(s, 9, 2)));
    case tcDatCFe:
        if (s.empty())
            return 0;
        return TQvVariant::FromDateTime(EncodeDate(parte(s, 1, 4), parte(s, 5, 2), parte(s, 7, 2)));
    case tcDatVcto:
        if (s.empty())
            return 0;
        return TQvVariant::FromDateTime(EncodeDate(parte(s, 7, 4), parte(s, 4, 2), parte(s, 1, 2)));
    case tcDatBol:
        if (s.empty())
            return 0;
        return TQvVariant::FromDateTime(EncodeDate(parte(s, 5, 4), parte(s, 3, 2), parte(s, 1, 2)));
    case tcDatHor:
        if (s.empty())
            return 0;
        if (s.find('/') != npos) {
            const bool sep = s.size() > 10 && (s[10] == 'T' || s[10] == ' ');
            const std::size_t h = sep ? 12 : 11;
            return TQvVariant::FromDateTime(dataHora(parte(s, 7, 4), parte(s, 4, 2), parte(s, 1, 2), parte(s, h, 2),
                                                     parte(s, h + 3, 2), parteOuZero(s, h + 6, 2)));
        }
        return TQvVariant::FromDateTime(dataHora(parte(s, 1, 4), parte(s, 6, 2), parte(s, 9, 2), parte(s, 12, 2),
                                                 parte(s, 15, 2), parteOuZero(s, 18, 2)));
    case tcDatHorCFe:
        if (s.empty())
            return 0;
        return TQvVariant::FromDateTime(
            dataHora(parte(s, 1, 4), parte(s, 5, 2), parte(s, 7, 2), parte(s, 9, 2), parte(s, 11, 2), parte(s, 13, 2)));
    case tcHor:
        if (s.empty())
            return 0;
        return TQvVariant::FromDateTime(EncodeTime(parte(s, 1, 2), parte(s, 4, 2), parte(s, 7, 2)));
    case tcHorCFe:
        if (s.empty())
            return 0;
        return TQvVariant::FromDateTime(EncodeTime(parte(s, 1, 2), parte(s, 3, 2), parte(s, 5, 2)));
    case tcDe1:
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe5:
    case tcDe6:
    case tcDe7:
    case tcDe8:
    case tcDe10: return LeDecimal(s, CasasDecimais(tipo), FloatIsIntString);
    case tcBool:
    case tcStrOrig:
    case tcNumStr:
    case tcDatUSA:
    case tcBoolStr: break;
    }
    throw EQvException("Tag <" + t + "> com conteúdo inválido. " + s);
}

std::string TLeitor::rCampoCNPJCPF(const std::string& tagParada)
{
    std::string r = rCampo(tcStr, "CNPJ", tagParada).AsString();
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
    if (t > 0 && c < t)
        c = busca(t);
    if (c == 0)
        return std::string();
    std::string r = Trim(copy1(Grupo, c + a.size()));
    const std::size_t dq = r.find('"'), ap = r.find('\'');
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
    if (subStr.empty())
        return 0;
    const std::size_t p = s.rfind(subStr);
    return p == npos ? 0 : p + 1;
}

void TLeitor::GroupRestore(bool removeLast)
{
    if (group_.empty()) {
        Grupo = Arquivo;
        return;
    }
    Grupo = group_.back();
    if (removeLast)
        group_.pop_back();
}

} // namespace qvfiscal
