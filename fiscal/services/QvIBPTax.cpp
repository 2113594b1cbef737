/*
 * Loads a semicolon-separated table of tax rates, searches and exports it, and separately asks a
 * web API for the rates of one product or service. Each way of loading fills FArquivo with lines
 * and then runs PopularItens, which rebuilds FItens and the data about the file as a whole.
 * Searches and exports work on FItens and raise an error while it is empty. The API queries need
 * no table, but they share the HTTP answer fields with the download, so each answer is consumed
 * right after its request.
 */
#include "fiscal/services/QvIBPTax.h"

#include "fiscal/base/CodeTable.h"
#include "fiscal/base/DateTimeText.h"
#include "fiscal/base/DFeValidators.h"
#include "fiscal/base/MascaraToken.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/TextoAnsi.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qvfiscal {

namespace {

// Columns 0 to 7 belong to the record; 8 to 12 hold the validity dates, key, version and source,
// which are read from the first data row alone.
constexpr int kColunas = 13;
constexpr const char* kTabelaNaoAberta = "Tabela de itens ainda não foi aberta!";

// The template must contain exactly one %d; a result longer than 255 bytes is cut, not overrun.
std::string Formata(const char* modelo, int a)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, modelo, a);
    return buf;
}

// Lines as a string list splits them: at CR LF, LF or CR; a final line break
// does not make an empty last line.
std::vector<std::string> DividirEmLinhas(const std::string& texto)
{
    std::vector<std::string> linhas;
    std::size_t i = 0;
    while (i < texto.size()) {
        std::size_t e = texto.find_first_of("\r\n", i);
        if (e == std::string::npos) {
            linhas.push_back(texto.substr(i));
            break;
        }
        linhas.push_back(texto.substr(i, e - i));
        // A CR LF pair counts as one break: in "a\r\nb" the break is at 1 and reading resumes at
        // 3. Two breaks in a row do give an empty line, which keeps the line positions right for
        // error messages.
        i = e + ((texto[e] == '\r' && e + 1 < texto.size() && texto[e + 1] == '\n') ? 2 : 1);
    }
    return linhas;
}

// An unreadable rate counts as 0 and the row is still loaded, whereas a bad table number rejects
// the row.
double LerTaxa(const std::string& campo)
{
    double v = 0;
    return TryStrToFloat(Trim(campo), v) ? v : 0;
}

// 0 stands for a missing or unreadable date.
TDateTime LerData(const std::string& campo)
{
    TDateTime d = 0;
    return TryStrToDateTimeFmt(Trim(campo), "DD/MM/YYYY", d) ? d : 0;
}

TQvIBPTaxTabela LerTabela(const std::string& campo)
{
    const int v = StrToInt(campo); // raises for a text that is not a number
    // The range is checked before the cast, so no value outside the enumeration can reach a
    // record.
    if (v < tabNCM || v > tabLST)
        throw EQvConvertError("'" + campo + "' não é um tipo de tabela válido (0, 1 ou 2)");
    return static_cast<TQvIBPTaxTabela>(v);
}

// Removes the quotes of the first "Ex" written between double quotes.
std::string SemAspasNoEx(const std::string& linha)
{
    const std::string baixa = LowerAscii(linha);
    const std::size_t p = baixa.find("\"ex\"");
    if (p == std::string::npos)
        return linha;
    // Four characters are matched and only the middle two kept: 'abc "Ex" 01' becomes 'abc Ex 01'.
    // The position found in the lower-case copy also fits the original, since lowering ASCII
    // letters keeps the length.
    return linha.substr(0, p) + linha.substr(p + 1, 2) + linha.substr(p + 4);
}

bool ContemSemCaixa(const std::string& texto, const std::string& parte)
{
    return LowerAscii(texto).find(LowerAscii(parte)) != std::string::npos;
}

// Pads or cuts to n characters, not bytes, by reading each UTF-8 lead byte. "ção" is five bytes
// but three characters, so a width of 4 adds one blank. The fixed columns of the TXT export depend
// on this, because the file is later written with one byte per character.
std::string PadDireita(const std::string& s, std::size_t n)
{
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size() && chars < n;) {
        std::size_t len = 1;
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        out.append(s, i, len);
        i += len;
        ++chars;
    }
    // The loop stops once chars reaches n, so this difference cannot go below zero.
    out.append(n - chars, ' ');
    return out;
}

std::string TaxaTXT(double v)
{
    // Rates are written in hundredths without a decimal mark: 4.2 becomes 420 and then "0420".
    // Rounding is needed because the product can land just below the whole number.
    const long long n = std::llround(v * 100.0);
    return PadLeft(std::to_string(n), 4, '0');
}

// Inner quotes are doubled, the same form that DividirLinhaIBPT turns back into one quote.
std::string Aspas(const std::string& s) { return "\"" + ReplaceAll(s, "\"", "\"\"") + "\""; }

// Brazilian number form of the HTML page ("13,45").
std::string TaxaHTML(double v) { return ReplaceAll(FloatToStr(v), ".", ","); }

std::string TextoJson(const nlohmann::json& v)
{
    // Strings are taken out directly because dump() would keep their JSON quotes; a number such as
    // 5 comes out as "5".
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_null())
        return {};
    return v.dump();
}

// Accepts a number written as a JSON string too; anything else, including a missing field, gives
// 0.
double NumeroJson(const nlohmann::json& v)
{
    if (v.is_number())
        return v.get<double>();
    double d = 0;
    return v.is_string() && TryStrToFloat(Trim(v.get<std::string>()), d) ? d : 0;
}

// The flat JSON object of an API answer; fields looked up ignoring case.
class RespostaAPI {
public:
    explicit RespostaAPI(const std::string& json)
    {
        nlohmann::json doc;
        try {
            doc = nlohmann::json::parse(json);
        } catch (const std::exception&) {
            // At most 200 bytes of the answer go into the message, so a whole error page does not
            // end up in it.
            throw EQvIBPTax("Resposta inválida da API do IBPT: " + json.substr(0, 200));
        }
        if (!doc.is_object())
            throw EQvIBPTax("Resposta inválida da API do IBPT: " + json.substr(0, 200));
        // Keys are lowered once here, so that each lookup only has to lower the name it asks for.
        for (auto it = doc.begin(); it != doc.end(); ++it)
            campos_.emplace_back(LowerAscii(it.key()), it.value());
    }
    const nlohmann::json& operator[](const std::string& nome) const
    {
        // The null value is static because a reference to it is returned; an absent field
        // therefore reads as an empty text, 0 or no date instead of failing.
        static const nlohmann::json nada;
        const std::string baixa = LowerAscii(nome);
        for (const auto& [chave, valor] : campos_)
            if (chave == baixa)
                return valor;
        return nada;
    }
    std::string Texto(const std::string& nome) const { return TextoJson((*this)[nome]); }
    double Numero(const std::string& nome) const { return NumeroJson((*this)[nome]); }
    Currency Valor(const std::string& nome) const { return Currency::fromDouble(Numero(nome)); }
    TDateTime Data(const std::string& nome) const { return LerData(Texto(nome)); }

private:
    std::vector<std::pair<std::string, nlohmann::json>> campos_;
};

// Fills what product and service answers have in common; each query adds its own extra field
// afterwards.
void PreencherDTO(const RespostaAPI& r, TQvIBPTaxDTO& dto)
{
    dto.Codigo = r.Texto("Codigo");
    dto.UF = r.Texto("UF");
    dto.Descricao = r.Texto("Descricao");
    dto.Nacional = r.Numero("Nacional");
    dto.Estadual = r.Numero("Estadual");
    dto.Municipal = r.Numero("Municipal");
    dto.Importado = r.Numero("Importado");
    dto.VigenciaInicio = r.Data("VigenciaInicio");
    dto.VigenciaFim = r.Data("VigenciaFim");
    dto.Chave = r.Texto("Chave");
    dto.Versao = r.Texto("Versao");
    dto.Fonte = r.Texto("Fonte");
    dto.Valor = r.Numero("Valor");
    dto.ValorTributoNacional = r.Valor("ValorTributoNacional");
    dto.ValorTributoEstadual = r.Valor("ValorTributoEstadual");
    dto.ValorTributoMunicipal = r.Valor("ValorTributoMunicipal");
    dto.ValorTributoImportado = r.Valor("ValorTributoImportado");
}

} // namespace

// Splits a row at semicolons outside quotes: '1;"a;b";' gives "1", "a;b" and an empty third field.
// Quotes matter only at the start of a field; further in, they are ordinary text. An empty row
// gives no fields at all, which PopularItens uses to recognise a blank line.
std::vector<std::string> DividirLinhaIBPT(const std::string& linha)
{
    std::vector<std::string> campos;
    std::size_t p = 0;
    const std::size_t n = linha.size();
    while (p < n) {
        std::string campo;
        if (linha[p] == '"') {
            ++p;
            while (p < n) {
                if (linha[p] == '"') {
                    // Two quotes in a row inside a quoted field stand for one literal quote and do
                    // not close it.
                    if (p + 1 < n && linha[p + 1] == '"') {
                        campo += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                campo += linha[p++];
            }
        } else {
            const std::size_t fim = linha.find(';', p);
            const std::size_t e = fim == std::string::npos ? n : fim;
            campo = linha.substr(p, e - p);
            p = e;
        }
        campos.push_back(campo);
        // Text that follows a closing quote without a semicolon is not skipped; the next turn
        // reads it as another field, which raises the column count.
        if (p < n && linha[p] == ';') {
            ++p;
            // A separator at the very end announces one more field, so "a;" gives two fields, the
            // second empty.
            if (p == n)
                campos.emplace_back();
        }
    }
    return campos;
}

std::string ValorParaTextoIBPT(double valor)
{
    std::string s = FormatDecimal(valor, 2, '.');
    // Zeros are stripped only when there is a decimal mark, otherwise 100 would shrink to 1. With
    // it, "10.50" becomes "10.5" and "3.00" becomes "3".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    // A tiny negative value rounds to "-0.00" and is stripped to "-0", which is sent as plain
    // zero.
    return s == "-0" ? "0" : s;
}

void TQvIBPTax::ReportarErro(const std::string& ALinha, const std::string& AErro) const
{
    // The handler is optional; a rejected row is left out whether or not anyone listens.
    if (OnErroImportacao)
        OnErroImportacao(ALinha, AErro);
}

bool TQvIBPTax::AbrirTabela(const std::string& AFileName)
{
    if (!Trim(AFileName).empty()) {
        // Checked before FArquivo is touched, so a wrong name leaves the loaded table as it was.
        if (!std::filesystem::exists(AFileName))
            throw EQvIBPTax("Arquivo informado \"" + AFileName + "\" não encontrando!");
        FArquivo = DividirEmLinhas(CarregaArquivoTexto(AFileName));
        // With a blank name this reload does not happen: lines already in FArquivo keep their
        // items, and only an empty FArquivo leads to a download.
        PopularItens();
    } else if (FArquivo.empty()) {
        if (Trim(URLDownload).empty())
            throw EQvIBPTax("URL para download da tabela IBPT não foi informada!");
        DownloadTabela();
    }
    // False means that the lines were read but none became a record.
    return FItens.Count() > 0;
}

bool TQvIBPTax::AbrirTabela(std::istream& AConteudoArquivo)
{
    std::ostringstream bytes;
    // The whole stream is read first, since the decoding to UTF-8 looks at all the bytes together.
    bytes << AConteudoArquivo.rdbuf();
    FArquivo = DividirEmLinhas(TextoUtf8DeBytes(bytes.str()));
    PopularItens();
    return FItens.Count() > 0;
}

bool TQvIBPTax::AbrirTabela(const std::vector<std::string>* ALinhas)
{
    if (!ALinhas)
        throw EQvIBPTax("TStringList não pode ser vazio!");
    // The lines are copied, so the caller's list may change or go away afterwards.
    FArquivo = *ALinhas;
    PopularItens();
    return FItens.Count() > 0;
}

bool TQvIBPTax::DownloadTabela()
{
    if (Trim(URLDownload).empty())
        throw EQvIBPTax("URL do arquivo .csv não foi informado em \"URLDownload!\"");
    try {
        HTTPGet(URLDownload);
    } catch (const EQvHTTPClient& e) {
        // Raised again as EQvIBPTax, so callers handle a failed exchange and a bad status with the
        // same type.
        throw EQvIBPTax("Falha ao baixar a tabela IBPT: " + std::string(e.what()));
    }
    // HTTPGet does not fail on an error status; without this test an error page would replace
    // FArquivo and be parsed as a table.
    if (ResultCode < 200 || ResultCode > 299)
        throw EQvIBPTax("Falha ao baixar a tabela IBPT: erro HTTP " + std::to_string(ResultCode));
    FArquivo = DividirEmLinhas(RespostaComoTexto());
    PopularItens();
    // Reports that the download was parsed, not that it held valid rows; FItens tells that.
    return true;
}

int TQvIBPTax::PopularItens()
{
    // Raised before the clearing below, so an empty input leaves the earlier items in place.
    if (FArquivo.empty())
        throw EQvIBPTax("Arquivo de itens não foi baixado!");

    FVersaoArquivo.clear();
    FFonte.clear();
    FChaveArquivo.clear();
    FVigenciaInicio = 0;
    FVigenciaFim = 0;
    FItens.Clear();

    if (FArquivo.size() > 1) {
        const auto campos = DividirLinhaIBPT(Trim(FArquivo[1]));
        if (static_cast<int>(campos.size()) == kColunas) {
            FVigenciaInicio = LerData(campos[8]);
            FVigenciaFim = LerData(campos[9]);
            FChaveArquivo = Trim(campos[10]);
            FVersaoArquivo = Trim(campos[11]);
            FFonte = Trim(campos[12]);
        }
    }

    // Blank lines at the end of the file carry nothing; one in the middle is
    // reported and skipped so that the rows after it are not lost.
    std::size_t ultima = FArquivo.size();
    // Stops at 1, so the heading is never counted as a trailing blank line.
    while (ultima > 1 && Trim(FArquivo[ultima - 1]).empty())
        --ultima;

    for (std::size_t i = 1; i < ultima; ++i) {
        const std::string& linha = FArquivo[i];
        const int indice = static_cast<int>(i);
        auto campos = DividirLinhaIBPT(Trim(linha));
        // A description that begins '"Ex" 01' closes its quoted field after Ex and the rest
        // becomes another field, giving 14 columns instead of 13. The second attempt splits the
        // row without those quotes; whatever count it gives is then judged below.
        if (static_cast<int>(campos.size()) != kColunas && !campos.empty())
            campos = DividirLinhaIBPT(SemAspasNoEx(linha));
        if (campos.empty()) {
            ReportarErro(linha, Formata("Linha %d: Registro inválido, linha em branco!", indice));
            continue;
        }
        // Tested before the column count, so a row of bare separators is reported as a blank
        // record and not as a wrong number of columns.
        if (campos.size() >= 3 && Trim(campos[2]).empty()) {
            ReportarErro(linha, Formata("Linha %d: Registro inválido, registro em branco!", indice));
        } else if (static_cast<int>(campos.size()) == kColunas) {
            TQvIBPTaxRegistro registro;
            try {
                registro.NCM = Trim(campos[0]);
                registro.Excecao = Trim(campos[1]);
                registro.Tabela = LerTabela(Trim(campos[2]));
                registro.Descricao = Trim(campos[3]);
                registro.FederalNacional = LerTaxa(campos[4]);
                registro.FederalImportado = LerTaxa(campos[5]);
                registro.Estadual = LerTaxa(campos[6]);
                registro.Municipal = LerTaxa(campos[7]);
                // The record joins the list only once complete; when LerTabela raises, nothing
                // half-filled is left behind.
                FItens.New() = registro;
            } catch (const std::exception& e) {
                // The error stays with its row and the loop goes on, so one bad table number does
                // not stop the import.
                ReportarErro(linha, Formata("Linha %d: ", indice + 1) + e.what());
            }
        } else {
            char buf[256];
            // Formatted here because Formata takes a single number and this message needs three.
            std::snprintf(buf, sizeof buf,
                          "Linha %d: Registro inválido, quantidade de colunas \"%d\" diferente do esperado \"%d\"!",
                          indice, static_cast<int>(campos.size()), kColunas);
            ReportarErro(linha, buf);
        }
    }
    return FItens.Count();
}

void TQvIBPTax::VerificarTabelaAberta() const
{
    // Also true for a table that was opened but had all its rows rejected.
    if (FItens.Count() == 0)
        throw EQvIBPTax(kTabelaNaoAberta);
}

// Code, exception and table must all match, and the first such record in file order is returned.
// The pointer leads to the stored record itself: changes through it alter the table, and it must
// not be kept past the next load, which clears FItens.
TQvIBPTaxRegistro* TQvIBPTax::Procurar(const std::string& ACodigo, const std::string& AExcecao, TQvIBPTaxTabela ATabela,
                                       bool BuscaParcial)
{
    VerificarTabelaAberta();
    const std::string codigo = Trim(ACodigo);
    const std::string excecao = LowerAscii(Trim(AExcecao));
    for (TQvIBPTaxRegistro& r : FItens) {
        const std::string ncm = Trim(r.NCM);
        // A partial search finds the code anywhere in the NCM, so "2100" matches "01012100"; a
        // blank code then matches every record.
        const bool codigoConfere = BuscaParcial ? ContemSemCaixa(ncm, codigo) : IgualSemCaixa(ncm, codigo);
        if (codigoConfere && LowerAscii(Trim(r.Excecao)) == excecao && r.Tabela == ATabela)
            return &r;
    }
    return nullptr;
}

// Here ex and tabela are results, not filters: the first record whose code matches supplies them,
// even if others share that code. When nothing matches, none of the output arguments is changed.
bool TQvIBPTax::Procurar(const std::string& ACodigo, std::string& ex, std::string& descricao, TQvIBPTaxTabela& tabela,
                         double& aliqFedNac, double& aliqFedImp, double& aliqEstadual, double& aliqMunicipal,
                         bool BuscaParcial)
{
    VerificarTabelaAberta();
    const std::string codigo = Trim(ACodigo);
    for (const TQvIBPTaxRegistro& r : FItens) {
        const std::string ncm = Trim(r.NCM);
        if (BuscaParcial ? ContemSemCaixa(ncm, codigo) : IgualSemCaixa(ncm, codigo)) {
            ex = r.Excecao;
            descricao = r.Descricao;
            tabela = r.Tabela;
            aliqFedNac = r.FederalNacional;
            aliqFedImp = r.FederalImportado;
            aliqEstadual = r.Estadual;
            aliqMunicipal = r.Municipal;
            return true;
        }
    }
    return false;
}

// The text is built in UTF-8 whatever charset its heading declares; Exportar does the conversion.
std::string TQvIBPTax::TextoExportado(TQvIBPTaxExporta ATipo) const
{
    VerificarTabelaAberta();
    std::string t;
    switch (ATipo) {
    // Fixed columns with no separators: 10 + 2 + 1 + 4 x 4 + 400 = 429 characters before the line
    // break, for rates from 0 to 99.99.
    case exTXT:
        for (const auto& r : FItens)
            t += PadDireita(r.NCM, 10) + PadDireita(r.Excecao, 2) + std::to_string(r.Tabela)
                 + TaxaTXT(r.FederalNacional) + TaxaTXT(r.FederalImportado) + TaxaTXT(r.Estadual) + TaxaTXT(r.Municipal)
                 + PadDireita(r.Descricao, 400) + "\r\n";
        break;
    case exCSV:
    case exDSV: {
        // The two forms differ only in their separators: CSV puts ";" after each field, the last
        // included, while DSV puts "," between fields and none at the end. Neither writes a
        // heading line.
        const bool csv = ATipo == exCSV;
        for (const auto& r : FItens) {
            const std::string campos[] = {r.NCM,
                                          r.Excecao,
                                          std::to_string(r.Tabela),
                                          FloatToStr(r.FederalNacional),
                                          FloatToStr(r.FederalImportado),
                                          FloatToStr(r.Estadual),
                                          FloatToStr(r.Municipal),
                                          r.Descricao};
            std::string linha;
            for (std::size_t k = 0; k < std::size(campos); ++k) {
                linha += Aspas(campos[k]);
                if (csv)
                    linha += ";";
                else if (k + 1 < std::size(campos))
                    linha += ",";
            }
            t += linha + "\r\n";
        }
        break;
    }
    case exXML:
        t = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><IBPTax>";
        for (const auto& r : FItens)
            t += "<imposto><ncm>" + EscapeXmlTexto(r.NCM) + "</ncm><ex>" + EscapeXmlTexto(r.Excecao) + "</ex><tabela>"
                 + std::to_string(r.Tabela) + "</tabela><aliqFedNac>" + FloatToStr(r.FederalNacional)
                 + "</aliqFedNac><aliqFedImp>" + FloatToStr(r.FederalImportado) + "</aliqFedImp><aliqEst>"
                 + FloatToStr(r.Estadual) + "</aliqEst><aliqMun>" + FloatToStr(r.Municipal) + "</aliqMun><descricao>"
                 + EscapeXmlTexto(r.Descricao) + "</descricao></imposto>";
        t += "</IBPTax>";
        break;
    case exHTML: {
        t = "<html>\r\n<head>\r\n"
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\r\n"
            "<title>Tabela Imposto no Cupom</title>\r\n"
            "<style>body, table { font-family: Arial; font-size: 8pt; }</style>\r\n"
            "</head>\r\n<body>\r\n"
            "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\r\n"
            "<tr><th>NCM</th><th>Exceção</th><th>Tabela</th><th>Aliq. Federal Nacional</th>"
            "<th>Aliq. Federal Importado</th><th>Aliq. Estadual</th><th>Aliq. Municipal</th>"
            "<th>Descrição</th></tr>\r\n";
        int n = 0;
        for (const auto& r : FItens) {
            // The counter starts at 0, so the second, fourth and later even rows are shaded.
            t += (n++ % 2 == 1) ? "<tr bgcolor=\"#DCDCDC\">" : "<tr>";
            t += "<td>" + EscapeXmlTexto(r.NCM) + "</td><td>" + EscapeXmlTexto(r.Excecao) + "</td><td>"
                 + std::to_string(r.Tabela) + "</td><td>" + TaxaHTML(r.FederalNacional) + "</td><td>"
                 + TaxaHTML(r.FederalImportado) + "</td><td>" + TaxaHTML(r.Estadual) + "</td><td>"
                 + TaxaHTML(r.Municipal) + "</td><td>" + EscapeXmlTexto(r.Descricao) + "</td></tr>\r\n";
        }
        t += "</table>\r\n</body>\r\n</html>\r\n";
        break;
    }
    }
    return t;
}

void TQvIBPTax::Exportar(const std::string& AArquivo, TQvIBPTaxExporta ATipo)
{
    // Composed before the file is opened, so an unopened table raises its error without emptying
    // an existing file.
    const std::string texto = TextoExportado(ATipo);
    if (Trim(texto).empty())
        return;
    // The bytes must match the charset named in the text: ISO-8859-1 in the XML declaration,
    // windows-1252 in the HTML page.
    const std::string bytes = ATipo == exXML ? Utf8ParaLatin1(texto, true) : Utf8ParaCp1252(texto);
    // Binary mode keeps the "\r\n" of the text from being expanded again on Windows.
    std::ofstream f(AArquivo, std::ios::binary | std::ios::trunc);
    if (!f)
        throw EQvIBPTax("Não foi possível gravar o arquivo \"" + AArquivo + "\"");
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f)
        throw EQvIBPTax("Não foi possível gravar o arquivo \"" + AArquivo + "\"");
}

// Both API queries call this first, so a missing setting is reported before any request is sent.
void TQvIBPTax::VerificarAPI(const std::string& AUF) const
{
    if (Trim(Token).empty())
        throw EQvIBPTax("Token não foi configurado no componente QvIBPTax.");
    if (Trim(CNPJEmpresa).empty())
        throw EQvIBPTax("CNPJ não foi configurado no componente QvIBPTax.");
    // Punctuation is removed before the check, so a CNPJ may be configured with dots and slashes;
    // ConsultarAPI sends it in the same digits-only form.
    if (!CNPJValido(OnlyNumber(CNPJEmpresa)))
        throw EQvIBPTax("CNPJ configurado é inválido.");
    if (Trim(AUF).empty())
        throw EQvIBPTax("UF não foi informado.");
}

std::string TQvIBPTax::ConsultarAPI(const std::string& caminho, const std::string& parametros)
{
    std::string base = Trim(URLAPI);
    // The paths passed in begin with "/", so slashes at the end of the base would be doubled.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    // The extra parameters are appended as they are: the caller must have encoded each value and
    // started the text with "&".
    const std::string url = base + caminho + "?token=" + CodificarURL(Trim(Token))
                            + "&cnpj=" + CodificarURL(OnlyNumber(CNPJEmpresa)) + parametros;
    try {
        HTTPGet(url);
    } catch (const EQvHTTPClient& e) {
        throw EQvIBPTax("Falha na consulta à API do IBPT: " + std::string(e.what()));
    }
    const std::string resposta = RespostaComoTexto();
    // Only 200 is accepted here, unlike the download, which takes any 2xx status. The quoted part
    // of the answer is masked because a service may echo the request and its token.
    if (ResultCode != 200)
        throw EQvIBPTax("Falha na consulta à API do IBPT: erro HTTP " + std::to_string(ResultCode) + " "
                        + MascaraToken(Trim(resposta.substr(0, 200))));
    return resposta;
}

TQvIBPTaxProdutoDTO TQvIBPTax::API_ConsultarProduto(const std::string& ACodigo, const std::string& AUF, int AExcecao,
                                                    const std::string& ADescricao, const std::string& AUnidadeMedida,
                                                    double AValorUnitario, const std::string& AGtin,
                                                    const std::string& ACodigoInterno)
{
    VerificarAPI(AUF);
    if (Trim(ACodigo).empty())
        throw EQvIBPTax("NCM não foi informado.");
    // 0 is sent as "ex=0" when there is no exception, so only negative codes are refused.
    if (AExcecao < 0)
        throw EQvIBPTax("Informe 0 quando não houver exceção ou o código da exceção.");
    std::string p = "&codigo=" + CodificarURL(Trim(ACodigo)) + "&uf=" + CodificarURL(Trim(AUF))
                    + "&ex=" + std::to_string(AExcecao) + "&descricao=" + CodificarURL(ADescricao)
                    + "&unidadeMedida=" + CodificarURL(AUnidadeMedida)
                    + "&valor=" + CodificarURL(ValorParaTextoIBPT(AValorUnitario)) + "&gtin=" + CodificarURL(AGtin);
    // The internal code is optional and its parameter is left out entirely when blank, while
    // description, unit and GTIN are sent even when empty.
    if (!Trim(ACodigoInterno).empty())
        p += "&codigoInterno=" + CodificarURL(ACodigoInterno);
    TQvIBPTaxProdutoDTO dto;
    // The raw answer is kept in the result, so a caller can still read fields that are not mapped.
    dto.JSON = ConsultarAPI("/api/v1/produtos", p);
    const RespostaAPI r(dto.JSON);
    PreencherDTO(r, dto);
    // An answer without this field gives 0, the same value that stands for no exception in the
    // request.
    dto.EX = static_cast<int>(r.Numero("EX"));
    return dto;
}

// Follows the same steps as the product query, but takes a service code and has no exception, GTIN
// or internal code to send.
TQvIBPTaxServicoDTO TQvIBPTax::API_ConsultarServico(const std::string& ACodigo, const std::string& AUF,
                                                    const std::string& ADescricao, const std::string& AUnidadeMedida,
                                                    double AValorUnitario)
{
    VerificarAPI(AUF);
    if (Trim(ACodigo).empty())
        throw EQvIBPTax("Código NBS/LC-116 não foi informado.");
    // The unit value goes out in its shortest form with a decimal point, so 12.50 is sent as
    // "12.5".
    const std::string p = "&codigo=" + CodificarURL(Trim(ACodigo)) + "&uf=" + CodificarURL(Trim(AUF))
                          + "&descricao=" + CodificarURL(ADescricao) + "&unidadeMedida=" + CodificarURL(AUnidadeMedida)
                          + "&valor=" + CodificarURL(ValorParaTextoIBPT(AValorUnitario));
    TQvIBPTaxServicoDTO dto;
    dto.JSON = ConsultarAPI("/api/v1/servicos", p);
    const RespostaAPI r(dto.JSON);
    PreencherDTO(r, dto);
    dto.Tipo = r.Texto("Tipo");
    return dto;
}

} // namespace qvfiscal
