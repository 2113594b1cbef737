/*
 * Builds XML by appending to one string and, when a layout is loaded, fills a parallel TXT text
 * from the same calls. A group call copies the layout lines of its ID into that text, and the
 * field calls after it replace the placeholders there, so a group must be written before its
 * fields. The open groups and the indentation depth are kept between calls. The adjustment of the
 * records belongs after the last field, because it removes the markers by which fields find their
 * lines.
 */
#include "fiscal/base/Gerador.h"

#include "fiscal/base/DFeValidators.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"

#include <fstream>

namespace qvfiscal {

namespace {

const std::string kTrema = "\xC2\xA8"; // closes a field placeholder of the TXT layout

// "|a|b|" holds an item with which text begins.
bool comecaComItem(const std::string& texto, const std::string& lista)
{
    std::size_t start = 0;
    while (start < lista.size()) {
        std::size_t bar = lista.find('|', start);
        if (bar == std::string::npos)
            bar = lista.size();
        const std::string item = lista.substr(start, bar - start);
        // The leading "|" yields an empty item, and any text starts with an empty string, so
        // without this test every tag would match. The match is by prefix: an item "det" also
        // takes "detPag".
        if (!item.empty() && texto.starts_with(item))
            return true;
        start = bar + 1;
    }
    return false;
}

std::vector<std::string> splitLines(const std::string& s, char sep)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t e = s.find(sep, start);
        if (e == std::string::npos)
            e = s.size();
        std::string line = s.substr(start, e - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // When the text is split at CR, the LF of a CR LF pair is left at the head of the next
        // piece.
        if (!line.empty() && line.front() == '\n')
            line.erase(0, 1);
        out.push_back(line);
        start = e + 1;
    }
    return out;
}

std::string limpaTextoLegado(const TGeradorOpcoes& op, const std::string& texto)
{
    std::string s = op.RetirarAcentos ? RemoveAcentos(texto) : texto;
    s = EscapeXmlTexto(s);
    // Repeats until no pair of blanks is left, so a run of any length ends as a single blank.
    if (op.RetirarEspacos)
        while (s.find("  ") != std::string::npos)
            s = ReplaceAll(s, "  ", " ");
    // The pair goes first, or one CR LF would become two QuebraLinha. These steps come after the
    // escaping, so QuebraLinha enters the text exactly as it was set.
    s = ReplaceAll(s, "\r\n", op.QuebraLinha);
    s = ReplaceAll(s, "\r", op.QuebraLinha);
    s = ReplaceAll(s, "\n", op.QuebraLinha);
    return Trim(s);
}

} // namespace

std::string TGerador::indentacao() const
{
    const int n = Opcoes.TamanhoIdentacao * Opcoes.NivelIdentacao;
    // A level below zero counts as none; cast to an unsigned size it would ask for a huge string.
    return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' ');
}

void TGerador::wGrupo(const std::string& tag, const std::string& id, bool identar)
{
    // The prefix goes after the slash: with "ns:", "/det" becomes "/ns:det".
    const std::string t = tag.starts_with("/") ? "/" + Prefixo + tag.substr(1) : Prefixo + tag;
    // Must come before the attribute is passed on, since gtCampo looks for lines marked with the
    // ID set here.
    gtNivel(id);
    // The first attribute also feeds the TXT layout as a field: from det nItem="1" the name nItem
    // lies between the blank and "=", and the value 1 between the quotes.
    if (t.find("=\"") != std::string::npos || t.find("= \"") != std::string::npos) {
        const std::size_t blank = t.find(' ');
        const std::size_t eq = t.find('=', blank == std::string::npos ? 0 : blank);
        const std::size_t q1 = t.find('"');
        const std::size_t q2 = t.find('"', q1 + 1);
        if (blank != std::string::npos && eq != std::string::npos && q2 != std::string::npos)
            gtCampo(t.substr(blank + 1, eq - blank - 1), t.substr(q1 + 1, q2 - q1 - 1));
    }
    if (!comecaComItem(t, IgnorarTagNivel)) {
        if (!t.starts_with("/"))
            TagNivel += "<" + t + ">";
        // An opening tag is tracked with its attributes, so an exact search for "<det>" would miss
        // one that has nItem. The chain is cut at the first "<det" instead, which also drops
        // whatever was opened inside it.
        if (t.starts_with("/det")) {
            const std::size_t p = TagNivel.find("<det");
            TagNivel = p == std::string::npos ? std::string() : TagNivel.substr(0, p);
        } else {
            const std::string entry = "<" + t.substr(1) + ">";
            if (const std::size_t p = TagNivel.find(entry); p != std::string::npos)
                TagNivel.erase(p, entry.size());
        }
    }
    // A closing tag lowers the level before it is written and an opening tag raises it afterwards,
    // so both stand in the same column with the content one step deeper. A self-closing tag leaves
    // the level alone only when identar is false.
    if (identar && t.starts_with("/"))
        --Opcoes.NivelIdentacao;
    if (comecaComItem(t, IgnorarTagIdentacao))
        --Opcoes.NivelIdentacao;
    if (Opcoes.IdentarXML)
        ArquivoFormatoXML += indentacao() + "<" + t + ">\r\n";
    else
        ArquivoFormatoXML += "<" + t + ">";
    if (identar && !t.starts_with("/"))
        ++Opcoes.NivelIdentacao;
}

void TGerador::wCampo(TQvTipoCampo tipo, const std::string& idIn, const std::string& tagIn, std::int16_t minIn,
                      std::int16_t maxIn, std::int16_t ocorrencias, const TQvVariant& valor,
                      const std::string& descricao, bool parseTextoXML, const std::string& atributoIn)
{
    // A negative count skips the field altogether, without even an alert.
    if (ocorrencias < 0)
        return;
    const std::string id = Trim(idIn), atributo = Trim(atributoIn);
    const std::string tag = Prefixo + Trim(tagIn);
    int min = minIn, max = maxIn;
    // One pointer captured: the callback is held without an allocation of
    // its own (four references would not fit in it).
    const struct {
        TGerador* gerador;
        const std::string &id, &tag, &descricao;
    } alerta{this, id, tag, descricao};
    const CampoFormatado campo =
        FormataCampo(tipo, valor, ocorrencias, min, max, Opcoes.DecimalChar, Opcoes.SuprimirDecimais,
                     [a = &alerta](const std::string& m) { a->gerador->wAlerta(a->id, a->tag, a->descricao, m); });
    wAlerta(id, tag, descricao, MensagemTamanho(campo, valor, ocorrencias, min, max, false));
    // The alerts are already collected, so a validating run reports the same problems but leaves
    // both texts unchanged.
    if (Opcoes.SomenteValidar)
        return;
    // Runs even for an empty optional field that the XML omits, so its TXT placeholder is still
    // replaced. The TXT gets the text before the XML escaping.
    gtCampo(tag, campo.vazio ? std::string() : campo.texto);

    const std::string attr = atributo.empty() ? std::string() : " " + atributo;
    std::string text;
    // An empty field is written only when ocorrencias is 1; with 0 it leaves no element. A filled
    // field is written in both cases.
    if (ocorrencias == 1 && campo.vazio) {
        text = Opcoes.TagVaziaNoFormatoResumido ? "<" + tag + attr + "/>" : "<" + tag + attr + "></" + tag + ">";
    } else if (ocorrencias == 1 || !campo.vazio) {
        // With parseTextoXML false the text goes in unescaped, so the caller must pass content
        // that is already valid XML.
        const std::string v = parseTextoXML ? limpaTextoLegado(Opcoes, campo.texto) : campo.texto;
        text = "<" + tag + attr + ">" + v + "</" + tag + ">";
    } else {
        return;
    }
    ArquivoFormatoXML += Opcoes.IdentarXML ? indentacao() + text + "\r\n" : text;
}

void TGerador::wAlerta(const std::string& id, const std::string& tag, const std::string& descricao,
                       const std::string& alerta)
{
    // A blank message means no problem, which lets wCampo pass on the result of its size check
    // without testing it.
    if (Trim(alerta).empty())
        return;
    ListaDeAlertas.push_back(FormataAlerta(Opcoes.FormatoAlerta, id, tag, descricao, alerta, &TagNivel));
}

void TGerador::wCampoCNPJCPF(const std::string& id1, const std::string& id2, const std::string& cnpjcpf,
                             bool obrigatorio, bool preencheZeros)
{
    const DecisaoCNPJouCPF d = DecideCNPJouCPF(cnpjcpf, obrigatorio, preencheZeros);
    const std::int16_t ocorrencias = obrigatorio ? 1 : 0;
    if (d.cnpj) {
        wCampo(tcStr, id1, "CNPJ", 0, 14, ocorrencias, d.numero, "");
        if (d.validar && !CNPJValido(d.numero))
            wAlerta(id1, "CNPJ", "CNPJ", MsgConteudoInvalido);
    } else {
        wCampo(tcStr, id2, "CPF", 0, 11, ocorrencias, d.numero, "");
        if (d.validar && !CPFValido(d.numero))
            wAlerta(id2, "CPF", "CPF", MsgConteudoInvalido);
    }
    // At this point the number fits neither kind, so the alert names both fields: IDs "E02" and
    // "E03" give "E02-E03".
    if (d.tamanhoInvalido)
        wAlerta(id1 + "-" + id2, "CNPJ-CPF", "CNPJ/CPF", MsgConteudoInvalido);
}

void TGerador::wCampoCNPJ(const std::string& id, const std::string& cnpj, int cPais, bool obrigatorio)
{
    // For any other cPais the number is ignored and an empty element is written, even when
    // obrigatorio is false, because the count is fixed at 1.
    if (cPais != 1058) {
        wCampo(tcStr, id, "CNPJ", 0, 0, 1, "");
        return;
    }
    const std::string numero = OnlyNumber(Trim(cnpj));
    wCampo(tcEsp, id, "CNPJ", 14, 14, obrigatorio ? 1 : 0, numero, "CNPJ(MF)");
    if (!CNPJValido(numero))
        wAlerta(id, "CNPJ", "CNPJ(MF)", MsgConteudoInvalido);
}

void TGerador::wCampoCPF(const std::string& id, const std::string& cpf, int cPais, bool obrigatorio)
{
    // Same rule as for the CNPJ: the element is present but empty, and the digits are not checked.
    if (cPais != 1058) {
        wCampo(tcStr, id, "CPF", 0, 0, 1, "");
        return;
    }
    const std::string numero = OnlyNumber(Trim(cpf));
    wCampo(tcEsp, id, "CPF", 11, 11, obrigatorio ? 1 : 0, numero, "CPF");
    if (!CPFValido(numero))
        wAlerta(id, "CPF", "CPF", MsgConteudoInvalido);
}

bool TGerador::SalvarArquivo(const std::string& caminhoArquivo, TFormatoGravacao formato)
{
    // Binary mode keeps the CR LF as written on every platform; an existing file is replaced.
    // Failures are told by exceptions, so the result is true whenever the method returns.
    std::ofstream out(caminhoArquivo, std::ios::binary | std::ios::trunc);
    if (!out)
        throw EQvException("Não foi possível criar o arquivo " + caminhoArquivo);
    const std::string& texto = formato == fgTXT ? ArquivoFormatoTXT : ArquivoFormatoXML;
    out << texto << "\r\n";
    if (!out)
        throw EQvException("Erro ao gravar o arquivo " + caminhoArquivo);
    return true;
}

void TGerador::gtNivel(const std::string& id)
{
    IDNivel = UpperAscii(id);
    if (LayoutArquivoTXT.empty() || id.empty())
        return;
    // Each call appends a fresh copy of the lines, so a repeated group gets a record of its own.
    // The CR is the separator at which gtCampo splits the text again.
    for (const auto& line : LayoutArquivoTXT)
        if (UpperAscii(line).find("<" + IDNivel + ">") != std::string::npos)
            ArquivoFormatoTXT += line + "\r";
}

void TGerador::gtCampo(const std::string& tag, const std::string& conteudoProcessado)
{
    if (LayoutArquivoTXT.empty() || ArquivoFormatoTXT.empty())
        return;
    const std::string marker = "<" + IDNivel + ">";
    const std::string placeholder = "|" + UpperAscii(Trim(tag)) + kTrema;
    std::vector<std::string> lines = splitLines(ArquivoFormatoTXT, '\r');
    std::string out;
    for (auto& line : lines) {
        // A filled line has lost its placeholder, so when a group repeats, the earlier records
        // keep their values and only the new copy is filled.
        if (line.find(marker) != std::string::npos && UpperAscii(line).find(placeholder) != std::string::npos) {
            const std::size_t p = UpperAscii(line).find(placeholder);
            // The bar stays and the closing mark goes, so a value of 15 leaves "|15". The position
            // comes from the capitalised copy, which relies on UpperAscii keeping the byte length.
            line.replace(p, placeholder.size(), "|" + conteudoProcessado);
        }
        out += line + "\r";
    }
    ArquivoFormatoTXT = out;
}

void TGerador::gtAjustarRegistros(const std::string& id)
{
    std::vector<std::string> lines = splitLines(ArquivoFormatoTXT, '\r');
    // Placeholders of the layout, each from a "|" to the next trema.
    std::vector<std::string> placeholders;
    for (const auto& layout : LayoutArquivoTXT) {
        std::size_t p = 0;
        while ((p = layout.find('|', p)) != std::string::npos) {
            const std::size_t e = layout.find(kTrema, p);
            if (e == std::string::npos)
                break;
            const std::string ph = layout.substr(p, e + kTrema.size() - p);
            if (ph.find('|', 1) == std::string::npos)
                placeholders.push_back(ph);
            p = e;
        }
    }
    std::vector<std::string> kept;
    for (auto line : lines) {
        bool untouched = false;
        // A line still equal to its layout, placeholders included, had no field written to it and
        // is left out. A layout line without placeholders stays.
        for (const auto& layout : LayoutArquivoTXT)
            if (line == layout && line.find(kTrema) != std::string::npos)
                untouched = true;
        if (untouched)
            continue;
        if (const std::size_t p = line.find("^ID^"); p != std::string::npos && p > 0)
            line.replace(p, 4, id);
        // Fields never written shrink to a bare "|", so the ones after them keep their column.
        for (const auto& ph : placeholders)
            line = ReplaceAll(line, ph, "|");
        // Cuts the ID marker off. A record name of three or more characters that does not end in a
        // digit then gets its last letter in lower case: "B12A" becomes "B12a", while "B12" stays.
        if (const std::size_t gt = line.find('>'); gt != std::string::npos) {
            line = Trim(line.substr(gt + 1));
            const std::string registro = line.substr(0, line.find('|'));
            if (Utf8Length(registro) >= 3 && registro != "NOTA FISCAL"
                && !(registro.back() >= '0' && registro.back() <= '9')) {
                const std::size_t last = registro.size() - 1;
                line[last] = LowerAscii(std::string(1, line[last]))[0];
            }
        }
        kept.push_back(line);
    }
    std::string out;
    // CR LF goes between records only; SalvarArquivo adds the last one.
    for (std::size_t i = 0; i < kept.size(); ++i)
        out += (i ? "\r\n" : "") + kept[i];
    ArquivoFormatoTXT = out;
}

} // namespace qvfiscal
