#include "fiscal/base/QvXmlReader.h"

#include "fiscal/base/DateTimeText.h"
#include "fiscal/base/Signature.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/TypedField.h"

#include <cmath>
#include <istream>
#include <iterator>

namespace qvfiscal {

namespace {

// A part of a fixed-position text as an integer, raising on anything else.
int parte(const std::string& s, std::size_t pos1, std::size_t len)
{
    return StrToInt(pos1 - 1 < s.size() ? s.substr(pos1 - 1, len) : std::string());
}

int parteOuZero(const std::string& s, std::size_t pos1, std::size_t len)
{
    int v = 0;
    return TryStrToInt(pos1 - 1 < s.size() ? s.substr(pos1 - 1, len) : std::string(), v) ? v : 0;
}

std::int64_t digitosComoInteiro(const std::string& s, bool int64)
{
    std::int64_t v = 0;
    if (!TryStrToInt64(OnlyNumber(s), v))
        return 0;
    if (!int64 && v > INT32_MAX)
        return 0;
    return v;
}

} // namespace

double LeDecimal(const std::string& texto, int casas, bool floatIsInt)
{
    if (floatIsInt) {
        std::int64_t v = 0;
        if (!TryStrToInt64(texto, v))
            return 0;
        return static_cast<double>(v) / std::pow(10.0, casas);
    }
    double d = 0;
    return TryStrToFloat(texto, d) ? d : 0;
}

TQvVariant ConteudoTipado(const TQvXmlNode* node, TQvTipoCampo tipo)
{
    const std::string s = node ? Trim(node->Content()) : std::string();
    const bool f = node ? node->FloatIsIntString() : false;
    switch (tipo) {
    case tcStr:
    case tcEsp:
    case tcStrOrig:
    case tcNumStr: return s;
    case tcInt: return static_cast<std::int32_t>(digitosComoInteiro(s, false));
    case tcInt64: return digitosComoInteiro(s, true);
    case tcDat:
    case tcDatHor:
    case tcDatCFe:
    case tcDatHorCFe:
        if (s.empty())
            return 0;
        return TQvVariant::FromDateTime(StrToDateTimeFmt(s, "YYYY/MM/DD"));
    case tcDatVcto:
        if (s.empty())
            return 0;
        return TQvVariant::FromDateTime(StrToDateTimeFmt(s, "DD/MM/YYYY"));
    case tcDatUSA:
        if (s.empty())
            return 0;
        return TQvVariant::FromDateTime(StrToDateTimeFmt(s, "MM/DD/YYYY"));
    case tcDatBol:
        if (s.empty())
            return 0;
        return TQvVariant::FromDateTime(EncodeDate(parte(s, 5, 4), parte(s, 3, 2), parte(s, 1, 2)));
    case tcHor:
        if (s.empty())
            return 0;
        return TQvVariant::FromDateTime(EncodeTime(parte(s, 1, 2), parte(s, 4, 2), parteOuZero(s, 7, 2)));
    case tcHorCFe:
        if (s.empty())
            return 0;
        return TQvVariant::FromDateTime(EncodeTime(parte(s, 1, 2), parte(s, 3, 2), parteOuZero(s, 5, 2)));
    case tcDe1:
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe5:
    case tcDe6:
    case tcDe7:
    case tcDe8:
    case tcDe10: return LeDecimal(s, CasasDecimais(tipo), f);
    case tcBool:
    case tcBoolStr: return LowerAscii(s) == "true";
    }
    return s;
}

std::string NormalizaTextoBooleano(const std::string& texto) { return LowerAscii(texto) == "true" ? "True" : "False"; }

std::string ConteudoDoAtributo(const TQvXmlAttribute* attribute)
{
    return attribute ? Trim(attribute->Content()) : std::string();
}

const TQvXmlNode* FilhoEmQualquerNs(const TQvXmlNode* grupo, const std::string& nome)
{
    return grupo ? grupo->Childrens().FindAnyNs(nome) : nullptr;
}

TQvVariant ConteudoDoFilho(const TQvXmlNode* grupo, const std::string& nome, TQvTipoCampo tipo)
{
    return ConteudoTipado(FilhoEmQualquerNs(grupo, nome), tipo);
}

std::string TextoDoFilho(const TQvXmlNode* grupo, const std::string& nome)
{
    return ConteudoDoFilho(grupo, nome, tcStr).AsString();
}

std::string CNPJouCPFDoGrupo(const TQvXmlNode* node)
{
    if (!node)
        return {};
    std::string r = ConteudoTipado(node->Childrens().Find("CNPJ"), tcStr).AsString();
    if (Trim(r).empty())
        r = ConteudoTipado(node->Childrens().Find("CPF"), tcStr).AsString();
    return r;
}

void PreencheAssinaturaDoNo(const TQvXmlNode* node, TSignature& signature)
{
    if (!node)
        return;
    const TQvXmlNode* reference = FilhoEmQualquerNs(FilhoEmQualquerNs(node, "SignedInfo"), "Reference");
    const TQvXmlNode* x509 = FilhoEmQualquerNs(FilhoEmQualquerNs(node, "KeyInfo"), "X509Data");
    signature.URI = reference ? ConteudoDoAtributo(reference->Attributes().ItemPorNome("URI")) : std::string();
    signature.DigestValue = TextoDoFilho(reference, "DigestValue");
    signature.SignatureValue = TextoDoFilho(node, "SignatureValue");
    signature.X509Certificate = TextoDoFilho(x509, "X509Certificate");
}

TQvXmlReader::TQvXmlReader() = default;
TQvXmlReader::~TQvXmlReader() = default;

bool TQvXmlReader::CarregarArquivo(const std::string& caminhoArquivo)
{
    Arquivo = CarregaArquivoTexto(caminhoArquivo);
    return true;
}

bool TQvXmlReader::CarregarArquivo(std::istream& stream)
{
    const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    Arquivo = TextoUtf8DeBytes(bytes);
    return true;
}

std::string TQvXmlReader::ObterCNPJCPF(const TQvXmlNode* node) const { return CNPJouCPFDoGrupo(node); }

} // namespace qvfiscal
