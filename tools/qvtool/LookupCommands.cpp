// The shared lookups from the shell: the databases of a program folder are
// opened as the program opens them (the workstation's `path` row says where
// the shop's database is), but nothing is created, upgraded or run.
#include "tools/qvtool/LookupCommands.h"

#include "core/ClientLookups.h"
#include "core/DatabaseLocation.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/OpenOrderCounts.h"
#include "core/ProductLookups.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/SharedLookups.h"
#include "core/udm.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/ProgramDatabases.h"

#include <QFileInfo>
#include <functional>
#include <map>
#include <ostream>

namespace qvtool {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }
std::string s(const QString& text) { return text.toStdString(); }
// Lower case here, for found flags and yes-or-no lookups alike.
std::string yes(bool b) { return b ? "true" : "false"; }

// The row a lookup left current: "<found> <field>=<text> ...".
std::string row(bool found, DataSet& t, std::initializer_list<const char*> fields)
{
    // The fields are read only after a hit, because without one the table's current row has
    // nothing to do with the question. A miss prints just "false"; a hit prints for instance "true
    // codigo=15 nome=ANA", in the order of the list.
    std::string out = yes(found);
    if (found)
        for (const char* f : fields)
            out += std::string(" ") + f + "=" + s(t.FieldByName(QLatin1String(f)).AsString());
    return out;
}

// The lookup runs as the argument of this call, so it has already moved tblprod() to its row when
// the fields are read. Pass the result of a lookup that works on this table, or the row shown will
// be an unrelated one.
std::string product(bool found) { return row(found, tblprod(), {"codigo", "barra", "ref", "descricao", "venda"}); }
// The same arrangement over tblcli(): the lookup that gave found must have positioned that table.
std::string client(bool found) { return row(found, tblcli(), {"codigo", "cnpj", "nome"}); }

// Used for codes that a lookup takes as int. Text after the digits, an empty text or a value
// beyond int is a usage error, thrown while the operation is already running.
int whole(const std::string& text)
{
    bool ok = false;
    const int n = q(text).toInt(&ok);
    if (!ok)
        throw UsageError{"not a whole number: \"" + text + "\""};
    return n;
}

// One entry of the lookup table: how many arguments the operation takes and the code that turns
// its result into one line of text.
struct Operation {
    // Does not count the program folder and the operation name. The command compares it with what
    // was typed before calling run, which is why the entries index their arguments without
    // checking.
    std::size_t args;
    std::function<std::string(const Args&)> run; // the operation's own arguments
};

// The table that drives the command: a new lookup needs just an entry here, and its name then also
// shows up in the list of the error text. Keep the count in step with the highest index the entry
// reads, so an entry that uses a[1] must say 2.
const std::map<std::string, Operation>& operations()
{
    // Built once, at the first call, and shared after that, so references and iterators into it
    // stay valid for the rest of the run.
    static const std::map<std::string, Operation> all = {
        {"LocalizaProduto", {1, [](const Args& a) { return product(LocalizaProduto(q(a[0]))); }}},
        {"LocalizaProdutoPelaBarra", {1, [](const Args& a) { return product(LocalizaProdutoPelaBarra(q(a[0]))); }}},
        {"LocalizaProdutoPelaBalanca", {1, [](const Args& a) { return product(LocalizaProdutoPelaBalanca(q(a[0]))); }}},
        {"LocalizaProdutoPorCodigo", {1, [](const Args& a) { return product(LocalizaProdutoPorCodigo(q(a[0]))); }}},
        {"CodigoPelaReferencia", {1, [](const Args& a) { return std::to_string(CodigoPelaReferencia(q(a[0]))); }}},
        {"EstoqueDoProduto", {1, [](const Args& a) { return s(ValorParaSQL(EstoqueDoProduto(q(a[0])))); }}},
        {"MarcaDoProduto", {1, [](const Args& a) { return s(MarcaDoProduto(q(a[0]))); }}},
        {"LinhaDoProduto", {1, [](const Args& a) { return s(LinhaDoProduto(q(a[0]))); }}},
        {"NCMCadastrado", {1, [](const Args& a) { return yes(NCMCadastrado(q(a[0]))); }}},
        {"DescricaoANP", {1, [](const Args& a) { return s(DescricaoANP(q(a[0]))); }}},
        {"BuscaCESTPorNCM", {1, [](const Args& a) { return s(BuscaCESTPorNCM(q(a[0]))); }}},
        {"TemComposicoes", {1, [](const Args& a) { return yes(TemComposicoes(q(a[0]))); }}},
        {"LocalizaCliente", {1, [](const Args& a) { return client(LocalizaCliente(whole(a[0]))); }}},
        {"LocalizaClientePorCNPJ", {1, [](const Args& a) { return client(LocalizaClientePorCNPJ(q(a[0]))); }}},
        {"CodigoDaCidade", {2, [](const Args& a) { return std::to_string(CodigoDaCidade(q(a[0]), q(a[1]))); }}},
        {"CidadeRepetida", {1, [](const Args& a) { return yes(CidadeRepetida(q(a[0]))); }}},
        {"QtdeComandasAbertas", {0, [](const Args&) { return std::to_string(QtdeComandasAbertas()); }}},
        {"QtdePreVendasAbertas", {0, [](const Args&) { return std::to_string(QtdePreVendasAbertas()); }}},
        {"QtdePedidosAbertos", {0, [](const Args&) { return std::to_string(QtdePedidosAbertos()); }}},
        {"QtdeMesasOcupadas", {0, [](const Args&) { return std::to_string(QtdeMesasOcupadas()); }}},
        {"TotalComandasAbertas",
         {1, [](const Args& a) { return s(ValorParaSQL(TotalComandasAbertas(whole(a[0])).toDouble())); }}},
        {"TotalPreVendasAbertas",
         {1, [](const Args& a) { return s(ValorParaSQL(TotalPreVendasAbertas(whole(a[0])).toDouble())); }}},
        {"TotalPedidosAbertos",
         {1, [](const Args& a) { return s(ValorParaSQL(TotalPedidosAbertos(whole(a[0])).toDouble())); }}},
        {"EventoDaForma", {1, [](const Args& a) { return std::to_string(EventoDaForma(q(a[0]))); }}},
        {"SelecionaRomaneio", {0, [](const Args&) { return s(SelecionaRomaneio(true)); }}},
        {"LocalizaImpressao", {1, [](const Args& a) { return yes(LocalizaImpressao(q(a[0]))); }}},
    };
    return all;
}

// The names come out in the map's key order, sorted by text and not in the order they are written
// above, with a comma before each one but the first.
std::string operationNames()
{
    std::string out;
    for (const auto& [name, op] : operations())
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

} // namespace

void registerLookupCommands(CommandRegistry& r)
{
    r.add({"Lookup", "<program folder> <operation> <args...>",
           "runs one shared lookup on a program folder's databases and prints what it found",
           [](const Args& args, std::ostream& out, std::ostream& err) {
               // Four is the folder, the operation and at most two arguments of its own, as
               // CodigoDaCidade needs. An operation with three would need a higher limit here.
               requireArgs(args, 2, 4);
               // The name and the count are checked before a database is opened, so a typing
               // mistake is answered without touching the program folder.
               const auto it = operations().find(args[1]);
               if (it == operations().end())
                   throw UsageError{"unknown lookup \"" + args[1] + "\"; one of: " + operationNames()};
               // The exact count is required: CodigoDaCidade with one argument leaves 3 - 2 = 1,
               // which is not 2, and is refused.
               if (args.size() - 2 != it->second.args)
                   throw UsageError{args[1] + " takes " + std::to_string(it->second.args) + " argument(s)"};
               try {
                   // Must live until run has returned, because the lookups work on the databases
                   // it opens. It is closed before either handler below runs.
                   ProgramDatabases databases(q(args[0]));
                   // The first two words are cut off, so a[0] inside an entry is the operation's
                   // first own argument. A lookup that finds nothing still ends with exit code 0;
                   // the printed text tells the outcome.
                   out << it->second.run(Args(args.begin() + 2, args.end())) << '\n';
                   return 0;
               } catch (const UsageError&) {
                   // A usage error, such as the one from whole(), goes on to the caller like those
                   // thrown above, instead of being printed here as a failed lookup.
                   throw;
               } catch (const std::exception& e) {
                   err << e.what() << '\n';
                   return 1;
               }
           }});
}

} // namespace qvtool
