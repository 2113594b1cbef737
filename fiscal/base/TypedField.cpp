/*
 * Turns a typed value into the text of a document field and words the alerts about it.
 * FormataCampo yields the text and an emptiness flag, and MensagemTamanho then measures that
 * result against the size limits. The order matters, because formatting a decimal may raise the
 * caller's limits, and the raised ones are those to measure with. FormataAlerta places a message
 * in a template, while DecideCNPJouCPF separately sorts a taxpayer number by its digit count. No
 * state is kept between calls.
 */
#include "fiscal/base/TypedField.h"

#include "fiscal/base/TextUtils.h"

#include <cmath>
#include <cstdio>

namespace qvfiscal {

namespace {

std::string two(int v)
{
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

std::string four(int v)
{
    char b[16];
    std::snprintf(b, sizeof b, "%04d", v);
    return b;
}

// Only the day part counts, so a bare time of day with day zero is still an empty date.
bool dataZero(TDateTime v) { return DateOf(v) == 0; }

// Filled with leading zeros up to `min` characters; most texts are long
// enough already and are left as they are, without a copy.
void ZerosAEsquerda(std::string& texto, int min)
{
    // The sign test comes before the cast, since a negative min would turn into a huge unsigned
    // length.
    if (min > 0 && Utf8Length(texto) < static_cast<std::size_t>(min))
        texto = PadLeft(texto, static_cast<std::size_t>(min));
}

} // namespace

int CasasDecimais(TQvTipoCampo tipo)
{
    switch (tipo) {
    case tcDe1: return 1;
    case tcDe2: return 2;
    case tcDe3: return 3;
    case tcDe4: return 4;
    case tcDe5: return 5;
    case tcDe6: return 6;
    case tcDe7: return 7;
    case tcDe8: return 8;
    case tcDe10: return 10;
    // Zero covers the types that are not decimals.
    default: return 0;
    }
}

// The limits are references: for decimals they may grow by one, so use fresh copies for each
// field, or a second call would raise them again. The alerta callback must be callable, as it is
// invoked directly for content problems; size problems are left to MensagemTamanho.
CampoFormatado FormataCampo(TQvTipoCampo tipo, const TQvVariant& valor, int ocorrencias, int& min, int& max,
                            char decimalChar, bool suprimirDecimais,
                            const std::function<void(const std::string&)>& alerta)
{
    CampoFormatado r;
    // Builds the text from a shape in which letter case matters: M is the month and m the minute.
    // Characters without a meaning, such as T or a dash, are copied. The date is returned too, so
    // that the caller can test it for emptiness.
    auto datePart = [&](const char* shape) {
        const TDateTime v = valor.AsDateTime();
        const DateTimeParts p = DecodeDateTime(v);
        std::string out;
        for (const char* c = shape; *c; ++c) {
            switch (*c) {
            case 'Y': out += four(p.year); break;
            case 'M': out += two(p.month); break;
            case 'D': out += two(p.day); break;
            case 'h': out += two(p.hour); break;
            case 'm': out += two(p.minute); break;
            case 's': out += two(p.second); break;
            default: out += *c;
            }
        }
        return std::make_pair(out, v);
    };

    switch (tipo) {
    case tcStr:
    case tcNumStr:
        r.texto = Trim(valor.AsString());
        // Emptiness is decided before the zeros are added; a blank tcNumStr padded to "000" still
        // counts as empty.
        r.vazio = r.texto.empty();
        if (tipo == tcNumStr)
            ZerosAEsquerda(r.texto, min);
        break;
    case tcStrOrig:
        r.texto = valor.AsString();
        r.vazio = r.texto.empty();
        break;
    case tcEsp:
        r.texto = Trim(valor.AsString());
        r.vazio = r.texto.empty();
        // An empty text also raises this alert, because SoDigitos is false for it.
        if (!SoDigitos(r.texto))
            alerta(MsgConteudoInvalido);
        break;
    case tcInt:
    case tcInt64: {
        const std::string text = valor.AsString();
        std::int64_t v = 0;
        bool ok = tipo == tcInt ? [&] {
            int i = 0;
            bool good = TryStrToInt(text, i);
            v = i;
            return good;
        }()
                                : TryStrToInt64(text, v);
        // Writing the parsed number back drops blanks, a plus sign and leading zeros; text that
        // does not parse becomes "0". With min 3, " +07" turns into "7" and then "007".
        r.texto = ok ? std::to_string(v) : "0";
        // Must precede the padding, which would hide the "0". A zero is empty only for an optional
        // field, one with ocorrencias 0.
        r.vazio = r.texto == "0" && ocorrencias == 0;
        ZerosAEsquerda(r.texto, min);
        break;
    }
    case tcDat:
    case tcDatCFe:
    case tcDatVcto:
    case tcDatUSA:
    case tcDatBol: {
        const char* shape = tipo == tcDat       ? "Y-M-D"
                            : tipo == tcDatCFe  ? "YMD"
                            : tipo == tcDatVcto ? "D/M/Y"
                            : tipo == tcDatUSA  ? "M/D/Y"
                                                : "DMY";
        auto [text, v] = datePart(shape);
        r.texto = text;
        r.vazio = dataZero(v);
        break;
    }
    case tcDatHor:
    case tcDatHorCFe: {
        auto [text, v] = datePart(tipo == tcDatHor ? "Y-M-DTh:m:s" : "YMDhms");
        r.texto = text;
        r.vazio = dataZero(v);
        break;
    }
    case tcHor:
    case tcHorCFe: {
        auto [text, v] = datePart(tipo == tcHor ? "h:m:s" : "hms");
        const DateTimeParts p = DecodeDateTime(v);
        r.texto = text;
        // Midnight counts as empty whatever the day; milliseconds are ignored.
        r.vazio = p.hour == 0 && p.minute == 0 && p.second == 0;
        break;
    }
    case tcBool:
    case tcBoolStr:
        r.texto = valor.AsBoolean() ? "true" : "false";
        r.vazio = false;
        break;
    case tcDe1:
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe5:
    case tcDe6:
    case tcDe7:
    case tcDe8:
    case tcDe10: {
        const int casas = CasasDecimais(tipo);
        double v = 0;
        bool inteiro = false;
        try {
            if (valor.kind() == TQvVariant::Kind::Currency) {
                const Currency c = valor.AsCurrency();
                v = c.toDouble();
                // Currency is formatted from its scaled integer, so no binary rounding enters: raw
                // 125000 at scale 4 is exactly 12.5, written "12.50" with two places.
                r.texto = FormatDecimalScaled(c.raw(), 4, casas, decimalChar);
                inteiro = c.raw() % Currency::Scale == 0;
            } else {
                v = valor.AsDouble();
                r.texto = FormatDecimal(v, casas, decimalChar);
                inteiro = std::trunc(v) == v;
            }
        } catch (const std::exception&) {
            // A value that cannot be read as a number goes on as a whole zero instead of stopping
            // the document.
            v = 0;
            r.texto = "0.00";
            inteiro = true;
        }
        r.vazio = v == 0 && ocorrencias == 0;
        // (a) more places than allowed after the separator.
        if (auto sep = r.texto.find(decimalChar); sep != std::string::npos) {
            // The start is clamped to the text's length because substr throws beyond it. For one
            // place, "0.00" leaves "0", which is not above zero and raises no alert.
            const std::string extra =
                r.texto.substr(std::min(r.texto.size(), sep + 1 + static_cast<std::size_t>(casas)), 10);
            std::int64_t n = 0;
            if (TryStrToInt64(extra, n) && n > 0)
                alerta(std::string(MsgCasasDecimais) + " " + std::to_string(casas));
        }
        // Suppression shortens whole values only: 12.00 becomes "12", while 12.50 stays. Without
        // it, both limits grow by one to make room for the separator. With min 4 and two places,
        // 1.5 gives "1.50", and the raised min of 5 pads it to "01.50".
        if (suprimirDecimais) {
            if (inteiro)
                r.texto = FormatDecimal(v, 0, decimalChar);
        } else {
            ++min;
            ++max;
        }
        ZerosAEsquerda(r.texto, min);
        break;
    }
    }
    return r;
}

// Returns an empty string when the size is acceptable. At most one message survives, and a text
// that is too long replaces an earlier one.
std::string MensagemTamanho(const CampoFormatado& campo, const TQvVariant& valor, int ocorrencias, int min, int max,
                            bool minimoDoisCaracteres)
{
    std::string m;
    const auto len = static_cast<long>(Utf8Length(campo.texto));
    if (ocorrencias == 1 && campo.vazio && min > 0)
        m = MsgNenhumValor;
    // Texts below the starting length are not called too short: an empty one never is, nor a
    // single character when minimoDoisCaracteres is set.
    if (len < min && m.empty() && len >= (minimoDoisCaracteres ? 2 : 1))
        m = MsgTamanhoMenor;
    if (len > max)
        m = MsgTamanhoMaior;
    // Quotes the value as it was supplied, not the formatted text, and leaves it out where there
    // is nothing to show.
    if (!m.empty() && m.find(MsgNenhumValor) == std::string::npos && !campo.vazio)
        m += " [" + valor.AsString() + "]";
    return m;
}

// The replacements run in sequence over the same string, so a later placeholder contained in an
// inserted text is expanded as well. The description goes in last and escapes this. A null
// tagNivel leaves %TAGNIVEL% in the text.
std::string FormataAlerta(const std::string& formato, const std::string& id, const std::string& tag,
                          const std::string& descricao, const std::string& alerta, const std::string* tagNivel)
{
    std::string s = formato;
    if (tagNivel)
        s = ReplaceAll(s, "%TAGNIVEL%", *tagNivel);
    s = ReplaceAll(s, "%TAG%", tag);
    s = ReplaceAll(s, "%ID%", id);
    s = ReplaceAll(s, "%MSG%", alerta);
    s = ReplaceAll(s, "%DESCRICAO%", Trim(descricao));
    return s;
}

// Punctuation is dropped first, then the digit count decides: 1 to 11 digits make a CPF, more
// digits or none a CNPJ. With preencheZeros, 9 digits are padded to 11 and 12 digits to 14.
DecisaoCNPJouCPF DecideCNPJouCPF(const std::string& cnpjcpf, bool obrigatorio, bool preencheZeros)
{
    DecisaoCNPJouCPF d;
    d.numero = OnlyNumber(Trim(cnpjcpf));
    std::size_t l = d.numero.size();
    if (l > 11 || l == 0) {
        // An empty number is filled with fourteen zeros only when the field is mandatory; it is
        // then marked for validation, since l is no longer zero. An optional empty number stays
        // empty and is not validated.
        if (preencheZeros && l != 14 && (obrigatorio || l > 0)) {
            d.numero = PadLeft(d.numero, 14);
            l = 14;
        }
        d.cnpj = true;
        d.validar = l > 0;
    } else {
        if (preencheZeros && l != 11) {
            d.numero = PadLeft(d.numero, 11);
            l = 11;
        }
        d.cnpj = false;
        d.validar = true;
    }
    // No digits at all is not a size error. Without padding, 12 digits are.
    d.tamanhoInvalido = l != 0 && l != 11 && l != 14;
    return d;
}

} // namespace qvfiscal
