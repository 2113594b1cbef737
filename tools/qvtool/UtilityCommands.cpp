// The core utility routines from the shell: number and money texts, SQL
// literals, text layout, dates, files, document checks, installments and the
// display names. Numbers given as arguments take "." or "," as decimal point.
#include "tools/qvtool/UtilityCommands.h"

#include "core/AbntRounding.h"
#include "core/AccountDueDate.h"
#include "core/ArquivoPesagem.h"
#include "core/Clock.h"
#include "core/DateRoutines.h"
#include "core/DisplayNames.h"
#include "core/EtiquetaBalanca.h"
#include "core/DocumentChecks.h"
#include "core/FileRoutines.h"
#include "core/InstallmentPlan.h"
#include "core/NumberText.h"
#include "core/PlanoParcelas.h"
#include "core/QtModelDate.h"
#include "core/TextRoutines.h"
#include "platform/validator/DocumentValidator.h"
#include "tools/qvtool/CommandRegistry.h"

#include <QFile>

#include <charconv>
#include <functional>
#include <memory>
#include <ostream>

namespace qvtool {

namespace {

double number(const std::string& text)
{
    std::string t = text;
    for (char& c : t)
        if (c == ',')
            c = '.';
    double v = 0;
    const char* begin = t.data();
    if (!t.empty() && t[0] == '+')
        ++begin;
    auto res = std::from_chars(begin, t.data() + t.size(), v);
    if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size())
        throw UsageError{"not a number: \"" + text + "\""};
    return v;
}

int integer(const std::string& text)
{
    int v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size())
        throw UsageError{"not a whole number: \"" + text + "\""};
    return v;
}

QString q(const std::string& text) { return QString::fromStdString(text); }

std::string yesNo(bool v) { return v ? "True" : "False"; }

// Shortest text that reads back as the same double, with ".".
std::string plain(double v)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// Line breaks and backslashes written as escapes, so a text stays on one line.
std::string oneLine(const QString& text)
{
    std::string out;
    for (char c : text.toStdString()) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

// An optional last argument "dd/mm/yyyy" fixes today's date for the call.
std::unique_ptr<ClockOverride> todayFrom(const Args& a, std::size_t index)
{
    if (a.size() <= index)
        return nullptr;
    const QDate day = TextoParaData(q(a[index]));
    if (!day.isValid())
        throw UsageError{"not a date (dd/mm/yyyy): \"" + a[index] + "\""};
    return std::make_unique<ClockOverride>(day);
}

std::string textoParcelas(const QList<ParcelaPlano>& parcelas)
{
    QStringList partes;
    for (const ParcelaPlano& p : parcelas)
        partes << QStringList{FormataDataCurta(p.venc), FormataNumero(p.valor.toDouble(), 2),
                              FormataNumero(p.liquido.toDouble(), 2)}
                      .join(QLatin1Char(';'));
    return partes.join(QStringLiteral(" | ")).toStdString();
}

qvvalidator::DocumentKind documentKind(const std::string& name)
{
    if (name == "CPF")
        return qvvalidator::DocumentKind::Cpf;
    if (name == "CNPJ")
        return qvvalidator::DocumentKind::Cnpj;
    if (name == "IE")
        return qvvalidator::DocumentKind::StateRegistration;
    if (name == "GTIN")
        return qvvalidator::DocumentKind::Gtin;
    throw UsageError{"document kind must be CPF, CNPJ, IE or GTIN"};
}

void addNumberTexts(CommandRegistry& r)
{
    addOneLineCommand(r, "ArredondaABNT", "<value> <decimals>", "ABNT NBR 5891 rounding, printed with \".\"", 2, 2,
                      [](const Args& a) {
                          const NumeroArredondado n = ArredondaABNTDigitos(number(a[0]), integer(a[1]));
                          return (n.negativo ? "-" : "") + n.inteiros + (n.decimais.empty() ? "" : "." + n.decimais);
                      });
    addOneLineCommand(r, "FormataValor", "<value>", "money text, 2 decimals right-aligned in 14", 1, 1,
                      [](const Args& a) { return FormataValor(number(a[0])).toStdString(); });
    addOneLineCommand(
        r, "FormataQtde", "[<value>]", "quantity text, 3 decimals in 14 (no value: the null text)", 0, 1,
        [](const Args& a) { return FormataQtde(a.empty() ? QVariant() : QVariant(number(a[0]))).toStdString(); });
    addOneLineCommand(r, "FormataValor5", "<value>", "5 decimals, last 14 characters", 1, 1,
                      [](const Args& a) { return FormataValor5(number(a[0])).toStdString(); });
    addOneLineCommand(r, "FormataValor4", "<value>", "4 decimals, last 14 characters", 1, 1,
                      [](const Args& a) { return FormataValor4(number(a[0])).toStdString(); });
    addOneLineCommand(r, "FormataTextoValor", "<typed text>", "money text of a typed amount", 1, 1,
                      [](const Args& a) { return FormataTextoValor(q(a[0])).toStdString(); });
    addOneLineCommand(r, "FormataTextoQtde", "<typed text>", "quantity text of a typed amount", 1, 1,
                      [](const Args& a) { return FormataTextoQtde(q(a[0])).toStdString(); });
    addOneLineCommand(r, "FormataTextoValor5", "<typed text>", "5-decimal text of a typed amount", 1, 1,
                      [](const Args& a) { return FormataTextoValor5(q(a[0])).toStdString(); });
    addOneLineCommand(r, "TextoParaValor", "<typed text>", "the number of a typed amount (\"1.234,56\" -> 1234.56)", 1,
                      1, [](const Args& a) { return plain(TextoParaValor(q(a[0]))); });
    addOneLineCommand(r, "ValorParaSQL", "<value>", "SQL number literal (\".\", never an exponent)", 1, 1,
                      [](const Args& a) { return ValorParaSQL(number(a[0])).toStdString(); });
}

void addTextRoutines(CommandRegistry& r)
{
    addOneLineCommand(r, "TextoParaBooleano", "<text>", "True only for \"TRUE\" in any case", 1, 1,
                      [](const Args& a) { return yesNo(TextoParaBooleano(q(a[0]))); });
    addOneLineCommand(
        r, "SeVariant", "<flag> <a> <b>", "a when the flag reads true (TextoParaBooleano), else b", 3, 3,
        [](const Args& a) { return SeVariant(TextoParaBooleano(q(a[0])), q(a[1]), q(a[2])).toString().toStdString(); });
    addOneLineCommand(r, "SoDigitos", "<text>", "every character is 0-9", 1, 1,
                      [](const Args& a) { return yesNo(SoDigitos(q(a[0]))); });
    addOneLineCommand(r, "SoNumerico", "<text>", "every character is a digit, space, \",\" or \".\"", 1, 1,
                      [](const Args& a) { return yesNo(SoNumerico(q(a[0]))); });
    addOneLineCommand(r, "EhPar", "<integer>", "even number", 1, 1,
                      [](const Args& a) { return yesNo(EhPar(integer(a[0]))); });
    addOneLineCommand(r, "HexParaTexto", "<hex>", "hexadecimal pairs to characters", 1, 1,
                      [](const Args& a) { return oneLine(HexParaTexto(q(a[0]))); });
    addOneLineCommand(r, "RepeteCaractere", "<character> <n>", "n copies of the character", 2, 2, [](const Args& a) {
        const QString c = q(a[0]);
        if (c.size() != 1)
            throw UsageError{"one character expected"};
        return RepeteCaractere(c[0], integer(a[1])).toStdString();
    });
    addOneLineCommand(r, "Espacos", "<n>", "n spaces", 1, 1,
                      [](const Args& a) { return Espacos(integer(a[0])).toStdString(); });
    addOneLineCommand(r, "UltimosCaracteres", "<text> <n>", "the last n characters", 2, 2,
                      [](const Args& a) { return UltimosCaracteres(q(a[0]), integer(a[1])).toStdString(); });
    addOneLineCommand(r, "AlinhaEsquerda", "<text> <n>", "left-aligned column of n", 2, 2,
                      [](const Args& a) { return AlinhaEsquerda(q(a[0]), integer(a[1])).toStdString(); });
    addOneLineCommand(r, "AlinhaDireita", "<text> <n>", "right-aligned column of n", 2, 2,
                      [](const Args& a) { return AlinhaDireita(q(a[0]), integer(a[1])).toStdString(); });
    addOneLineCommand(r, "Centraliza", "<text> <n>", "centred in n", 2, 2,
                      [](const Args& a) { return Centraliza(q(a[0]), integer(a[1])).toStdString(); });
    addOneLineCommand(r, "ZerosAEsquerda", "<integer> <n>", "leading zeros, last n kept", 2, 2,
                      [](const Args& a) { return ZerosAEsquerda(integer(a[0]), integer(a[1])).toStdString(); });
    addOneLineCommand(r, "RemoveAcentos", "<text>", "accents, quotes and % removed, a-z upper-cased", 1, 1,
                      [](const Args& a) { return RemoveAcentos(q(a[0])).toStdString(); });
}

void addDates(CommandRegistry& r)
{
    addOneLineCommand(r, "EhAnoBissexto", "<year>", "leap year", 1, 1,
                      [](const Args& a) { return yesNo(EhAnoBissexto(integer(a[0]))); });
    addOneLineCommand(r, "DiasDoMes", "<year> <month>", "days of the month", 2, 2,
                      [](const Args& a) { return std::to_string(DiasDoMes(integer(a[0]), integer(a[1]))); });
    addOneLineCommand(r, "PrimeiroDiaDoMes", "[<today dd/mm/yyyy>]", "first day of the current month", 0, 1,
                      [](const Args& a) {
                          auto clock = todayFrom(a, 0);
                          return PrimeiroDiaDoMes().toStdString();
                      });
    addOneLineCommand(r, "UltimoDiaDoMes", "[<today dd/mm/yyyy>]", "last day of the current month", 0, 1,
                      [](const Args& a) {
                          auto clock = todayFrom(a, 0);
                          return UltimoDiaDoMes().toStdString();
                      });
    addOneLineCommand(r, "DataValida", "<text>", "the text is a short date", 1, 1,
                      [](const Args& a) { return yesNo(DataValida(q(a[0]))); });
    addOneLineCommand(r, "HoraValida", "<text>", "the text is a time", 1, 1,
                      [](const Args& a) { return yesNo(HoraValida(q(a[0]))); });
    addOneLineCommand(r, "TextoParaDataHora", "<dd/mm/yyyy> <hh:mm>", "date and time from their texts", 2, 2,
                      [](const Args& a) {
                          const QDateTime dt = FromModelDate(TextoParaDataHora(q(a[0]), q(a[1])));
                          return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toStdString();
                      });
    addOneLineCommand(r, "DiaDaSemana", "<dd/mm/yyyy>", "weekday name", 1, 1,
                      [](const Args& a) { return DiaDaSemana(q(a[0])).toStdString(); });
}

void addFiles(CommandRegistry& r)
{
    addOneLineCommand(r, "ListaArquivos", "<mask>", "matching file names, separated by \" | \"", 1, 1,
                      [](const Args& a) { return ListaArquivos(q(a[0])).join(QStringLiteral(" | ")).toStdString(); });
    addOneLineCommand(r, "GravaArquivoTexto", "<text> <file>", "replaces the file with the text (Windows-1252)", 2, 2,
                      [](const Args& a) { return yesNo(GravaArquivoTexto(q(a[0]), q(a[1]))); });
    addOneLineCommand(r, "LeArquivoTexto", "<file>", "the file's text (line ends shown as \\r\\n)", 1, 1,
                      [](const Args& a) { return oneLine(LeArquivoTexto(q(a[0]))); });
    addOneLineCommand(r, "VersaoDoPrograma", "", "the program's version", 0, 0,
                      [](const Args&) { return VersaoDoPrograma().toStdString(); });
}

void addDocuments(CommandRegistry& r)
{
    addOneLineCommand(r, "DocumentoValido", "<CPF or CNPJ>", "empty, a valid CPF or a valid CNPJ", 1, 1,
                      [](const Args& a) { return yesNo(DocumentoValido(q(a[0]))); });
    addOneLineCommand(r, "FormataCNPJ", "<CNPJ>", "CNPJ as 99.999.999/9999-99", 1, 1,
                      [](const Args& a) { return FormataCNPJ(q(a[0])).toStdString(); });
    addOneLineCommand(r, "FormataCPF", "<CPF>", "CPF as 999.999.999-99", 1, 1,
                      [](const Args& a) { return FormataCPF(q(a[0])).toStdString(); });
    addOneLineCommand(r, "FormataIE", "<IE> <UF>", "state registration with its state's mask", 2, 2,
                      [](const Args& a) { return FormataIE(q(a[0]), q(a[1])).toStdString(); });
    addOneLineCommand(r, "CodigoBarrasValido", "<barcode>", "a valid GTIN-8/12/13/14", 1, 1,
                      [](const Args& a) { return yesNo(CodigoBarrasValido(q(a[0]))); });
    addOneLineCommand(r, "SoNumericoSemEspaco", "<text>", "every character is 0-9, \",\" or \".\"", 1, 1,
                      [](const Args& a) { return yesNo(SoNumericoSemEspaco(q(a[0]))); });
    addOneLineCommand(r, "SomenteNumeros", "<text>", "only the figures of the text", 1, 1,
                      [](const Args& a) { return SomenteNumeros(q(a[0])).toStdString(); });
    addOneLineCommand(r, "DigitoEAN13", "<12 figures>", "EAN-13 check figure", 1, 1,
                      [](const Args& a) { return DigitoEAN13(q(a[0])).toStdString(); });
    addOneLineCommand(r, "ValidaDocumento", "<CPF|CNPJ|IE|GTIN> <number> [<UF>]",
                      "\"OK\" or why the number is not valid", 2, 3, [](const Args& a) {
                          const qvvalidator::Verdict v =
                              qvvalidator::validate(documentKind(a[0]), a[1], a.size() > 2 ? a[2] : "");
                          return v.valid ? std::string("OK") : v.message;
                      });
}

void addInstallmentsAndNames(CommandRegistry& r)
{
    addOneLineCommand(
        r, "GeraParcelas", "<count> <first days> <interval> <document> <form> <monthly %> <total> [<today>]",
        "NF-e installments: dup;dup_banco;due;value;form, separated by \" | \"", 7, 8, [](const Args& a) {
            auto clock = todayFrom(a, 7);
            QList<TLinhaParcela> rows;
            GeraParcelas(integer(a[0]), integer(a[1]), integer(a[2]), integer(a[3]), q(a[4]), number(a[5]),
                         number(a[6]), &rows);
            QStringList parts;
            for (const TLinhaParcela& row : rows)
                parts << QStringList{row.dup, row.dup_banco, FormataDataCurta(FromModelDate(row.venc).date()),
                                     FormataNumero(row.valor, 2), row.forma}
                             .join(QLatin1Char(';'));
            return parts.join(QStringLiteral(" | ")).toStdString();
        });
    addOneLineCommand(r, "VencimentoCompraCliente", "<closing day> <due day> [<today>]",
                      "due date of a purchase on account: 'yyyy-mm-dd' in quotes, or null", 2, 3, [](const Args& a) {
                          auto clock = todayFrom(a, 2);
                          return VencimentoPelosDias(integer(a[0]), integer(a[1]), Clock::today()).toStdString();
                      });
    addOneLineCommand(r, "Parcelamento", "<value> <installments> <first days> <interval days> <monthly %> [<today>]",
                      "day plan: due;valor;liquido per installment, separated by \" | \"", 5, 6, [](const Args& a) {
                          auto clock = todayFrom(a, 5);
                          QList<ParcelaPlano> p = ParcelasPorDias(Moeda(number(a[0])), integer(a[1]), integer(a[2]),
                                                                  integer(a[3]), Clock::today());
                          AplicarJuros(p, number(a[4]), Clock::today());
                          return textoParcelas(p);
                      });
    addOneLineCommand(r, "ParcelamentoMensal", "<value> <installments> <day 1-31> <monthly %> [<today>]",
                      "monthly plan: due;valor;liquido per installment, separated by \" | \"", 4, 5, [](const Args& a) {
                          auto clock = todayFrom(a, 4);
                          const int dia = integer(a[2]);
                          if (dia < 1 || dia > 31)
                              throw UsageError{"the due day is 1 to 31"};
                          QList<ParcelaPlano> p = ParcelasMensais(Moeda(number(a[0])), integer(a[1]), dia,
                                                                  PrimeiroVencimentoMensal(dia, Clock::today()));
                          AplicarJuros(p, number(a[3]), Clock::today());
                          return textoParcelas(p);
                      });
    addOneLineCommand(r, "NomeTipoMovimento", "<type> [<freight>]", "name of a movement type", 1, 2, [](const Args& a) {
        return NomeTipoMovimento(integer(a[0]), a.size() > 1 ? number(a[1]) : 0).toStdString();
    });
    addOneLineCommand(r, "NomeModeloBalanca", "<model>", "name of a checkout scale model", 1, 1,
                      [](const Args& a) { return NomeModeloBalanca(integer(a[0])).toStdString(); });
    addOneLineCommand(r, "DescricaoTipoPagamentoNFe", "<kind 0-21>", "short description of an NF-e payment kind", 1, 1,
                      [](const Args& a) { return DescricaoTipoPagamentoNFe(integer(a[0])).toStdString(); });
    addOneLineCommand(
        r, "AplicaDuasCasasDecimais", "<typed text> [<setting TRUE|FALSE>]",
        "implied decimals of a typed amount (setting on by default)", 1, 2, [](const Args& a) {
            return AplicaDuasCasasDecimais(q(a[0]), a.size() < 2 || TextoParaBooleano(q(a[1]))).toStdString();
        });
    addOneLineCommand(r, "EtiquetaBalanca", "<mask> <label>",
                      "scale label read by the mask: 'codigo=<code> peso=<kg> total=<R$>'", 2, 2, [](const Args& a) {
                          const EtiquetaBalanca e = LerEtiquetaBalanca(q(a[0]), q(a[1]));
                          return (QStringLiteral("codigo=") + e.codigo + QStringLiteral(" peso=")
                                  + FormataNumero(e.peso, 3) + QStringLiteral(" total=") + FormataNumero(e.total, 2))
                              .toStdString();
                      });
    addOneLineCommand(
        r, "ArquivoPesagem", "<file>", "a weighing file's 'qtde=<kg> codigo=<code>'", 1, 1, [](const Args& a) {
            QFile f(q(a[0]));
            if (!f.open(QIODevice::ReadOnly))
                throw UsageError{"cannot read \"" + a[0] + "\""};
            // The weighing application writes in the Windows code page.
            const LeituraPesagem l = LerTextoPesagem(QString::fromLatin1(f.readAll()));
            return (QStringLiteral("qtde=") + FormataNumero(l.qtde, 3) + QStringLiteral(" codigo=") + l.codigo)
                .toStdString();
        });
}

} // namespace

void registerUtilityCommands(CommandRegistry& registry)
{
    addNumberTexts(registry);
    addTextRoutines(registry);
    addDates(registry);
    addFiles(registry);
    addDocuments(registry);
    addInstallmentsAndNames(registry);
}

} // namespace qvtool
