// Access keys and typed XML fields from the shell: compose a key from its
// parts, validate a key, print it in blocks, write one typed field as XML
// with the alerts it records.
#include "tools/qvtool/FiscalXmlCommands.h"

#include "fiscal/base/AccessKey.h"
#include "fiscal/base/DateTimeText.h"
#include "fiscal/base/QvXmlWriter.h"
#include "fiscal/base/TextUtils.h"
#include "tools/qvtool/CommandRegistry.h"

#include <ostream>

namespace qvtool {

namespace {

using namespace qvfiscal;

// Turns text that isn't a whole number into a usage error quoting it, so the commands below can
// pass their arguments straight through.
int inteiro(const std::string& text)
{
    int v = 0;
    if (!TryStrToInt(text, v))
        throw UsageError{"not a whole number: \"" + text + "\""};
    return v;
}

// Tries the ISO form first and then day/month/year, so "2024-03-05" and "05/03/2024" give the same
// day.
TDateTime data(const std::string& text)
{
    TDateTime v = 0;
    if (TryStrToDateTimeFmt(text, "YYYY-MM-DD", v) || TryStrToDateTimeFmt(text, "DD/MM/YYYY", v))
        return v;
    throw UsageError{"not a date (yyyy-mm-dd): \"" + text + "\""};
}

// The position of the name in the table is cast to the enumerator, so the names have to stand in
// the order of the enum, counted from 0. The comparison is exact: "tcstr" doesn't find tcStr.
TQvTipoCampo tipoCampo(const std::string& nome)
{
    const auto info = InfoDe<TQvTipoCampo>();
    for (std::size_t i = 0; i < info.nomes.size(); ++i)
        if (info.nomes[i] == nome)
            return static_cast<TQvTipoCampo>(i);
    throw UsageError{"unknown field kind \"" + nome + "\" (tcStr, tcInt, tcDe2, tcDat, ...)"};
}

// Decides whether CriaNoTipado reads its value as a date or hands it on as text. A new date or
// time kind has to be added here, or its value reaches the writer as plain text.
bool tipoData(TQvTipoCampo t)
{
    switch (t) {
    case tcDat:
    case tcDatHor:
    case tcHor:
    case tcDatCFe:
    case tcHorCFe:
    case tcDatVcto:
    case tcDatHorCFe:
    case tcDatUSA:
    case tcDatBol: return true;
    default: return false;
    }
}

// The smallest concrete writer: it supplies the two overrides so that an object can be made and
// CriaNoTipado called on it directly.
class ShellWriter : public TQvXmlWriter {
public:
    // Generates no document; the command below writes its single field without calling this.
    bool GerarXml() override { return true; }

protected:
    std::unique_ptr<TQvXmlWriterOptions> CriaOpcoes() override { return std::make_unique<TQvXmlWriterOptions>(); }
};

} // namespace

void registerFiscalXmlCommands(CommandRegistry& r)
{
    addOneLineCommand(
        r, "CompoeChaveAcesso",
        "<cUF> <emission date> <CNPJ/CPF> <series> <number> <emission type> <numeric code> <model> [<extra digit>]",
        "the 44-digit access key (numeric code 0: drawn)", 8, 9, [](const Args& a) {
            // A missing extra digit is passed as -1, which keeps it apart from a digit 0 that was
            // really given.
            return CompoeChaveAcesso(inteiro(a[0]), data(a[1]), a[2], inteiro(a[3]), inteiro(a[4]), inteiro(a[5]),
                                     inteiro(a[6]), inteiro(a[7]), a.size() > 8 ? inteiro(a[8]) : -1);
        });
    addOneLineCommand(r, "ChaveAcessoValida", "<key>",
                      "True when the access key is valid (digits, check digit, state, month, issuer)", 1, 1,
                      [](const Args& a) { return std::string(ChaveAcessoValida(a[0]) ? "True" : "False"); });
    addOneLineCommand(r, "ChaveEmBlocos", "<key>", "the key's digits in groups of four", 1, 1,
                      [](const Args& a) { return ChaveEmBlocos(a[0]); });
    r.add({"CriaNoTipado", "<kind> <tag> <min> <max> <occurrences> [<value>]",
           "one typed field as XML (empty line when none is written), then one line per alert",
           [](const Args& a, std::ostream& out, std::ostream&) {
               requireArgs(a, 5, 6);
               const TQvTipoCampo tipo = tipoCampo(a[0]);
               const std::string texto = a.size() > 5 ? a[5] : std::string();
               // For date kinds an empty or missing value becomes 0, and other text is read as
               // YYYY-MM-DD only; the day/month/year form that data accepts isn't tried here.
               // Kinds with a time get the same treatment, so a time of day can't be given.
               const TQvVariant valor =
                   tipoData(tipo) ? TQvVariant::FromDateTime(texto.empty() ? 0 : StrToDateTimeFmt(texto, "YYYY-MM-DD"))
                                  : TQvVariant(texto);
               ShellWriter w;
               // The sizes and the occurrences are narrowed to 16 bits, so they have to lie
               // between -32768 and 32767 to arrive unchanged.
               auto node = w.CriaNoTipado(tipo, "", a[1], static_cast<std::int16_t>(inteiro(a[2])),
                                          static_cast<std::int16_t>(inteiro(a[3])),
                                          static_cast<std::int16_t>(inteiro(a[4])), valor);
               // A null node still prints its line end, so the first line is the field, or empty,
               // and alerts start on the second.
               out << (node ? node->OuterXml() : std::string()) << '\n';
               for (const auto& alerta : w.ListaDeAlertas())
                   out << alerta << '\n';
               return 0;
           }});
}

} // namespace qvtool
