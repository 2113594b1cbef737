/*
 * Runs one text rule of the fiscal print-outs, chosen by name from a table. Each entry holds the
 * allowed number of arguments and a function that converts the text arguments and calls the rule.
 * The command takes off the name, checks the count of the rest and only then runs the function, so
 * required arguments can be indexed without a test. The usage text is built from the same table,
 * so a new rule needs only its entry.
 */
#include "tools/qvtool/PrintoutCommands.h"

#include "fiscal/base/TextUtils.h"
#include "fiscal/services/QvDFeReport.h"
#include "fiscal/services/TextoImpressao.h"
#include "tools/qvtool/CommandRegistry.h"

#include <functional>
#include <ostream>
#include <map>

namespace qvtool {

namespace {

using namespace qvfiscal;

// Both limits are inclusive. The function has to test the size itself for an argument beyond min.
struct Regra {
    std::size_t min, max; // arguments after the rule's name
    std::function<std::string(const Args&)> run;
};

// Turns a failed conversion into a usage error, so that a mistyped number is not taken as 0.
int Inteiro(const std::string& s)
{
    int v = 0;
    if (!TryStrToInt(s, v))
        throw UsageError{"número inteiro inválido: " + s};
    return v;
}

double Decimal(const std::string& s)
{
    double v = 0;
    if (!TryStrToFloat(s, v))
        throw UsageError{"número inválido: " + s};
    return v;
}

// Absent or empty gives a blank. Only the first byte counts, so "*-" fills with "*".
char Caractere(const Args& a, std::size_t i) { return a.size() > i && !a[i].empty() ? a[i][0] : ' '; }

// Built on the first call and kept until the program ends, so references and iterators into it
// stay valid. The map also sorts the names.
const std::map<std::string, Regra>& Regras()
{
    static const std::map<std::string, Regra> regras{
        {"TextoValorBr", {1, 2, [](const Args& a) { return TextoValorBr(Decimal(a[0]), a.size() > 1 ? a[1] : ""); }}},
        {"MascaraComDecimais",
         {1, 2, [](const Args& a) { return MascaraComDecimais(Inteiro(a[0]), a.size() < 2 || a[1] != "0"); }}},
        {"FormatarQuantidade",
         {1, 3,
          [](const Args& a) {
              // A new report object for each run, so decimals set by one call do not carry over.
              // They are set only when the third argument is given, and the second is on unless it
              // is "0".
              TQvDFeReport r;
              if (a.size() > 2)
                  r.CasasDecimais().SetqCom(Inteiro(a[2]));
              return r.FormatarQuantidade(Decimal(a[0]), a.size() < 2 || a[1] != "0");
          }}},
        {"EspalharColunas",
         {2, 3, [](const Args& a) { return EspalharColunas(a[0], Inteiro(a[1]), a.size() > 2 ? a[2] : "|"); }}},
        {"DividirEmLinhas", {2, 2, [](const Args& a) { return DividirEmLinhas(a[0], Inteiro(a[1])); }}},
        {"AjustarDireita", {2, 3, [](const Args& a) { return AjustarDireita(a[0], Inteiro(a[1]), Caractere(a, 2)); }}},
        {"AjustarEsquerda",
         {2, 3, [](const Args& a) { return AjustarEsquerda(a[0], Inteiro(a[1]), Caractere(a, 2)); }}},
        {"AjustarCentro", {2, 3, [](const Args& a) { return AjustarCentro(a[0], Inteiro(a[1]), Caractere(a, 2)); }}},
        {"SoNumerais", {1, 1, [](const Args& a) { return SoNumerais(a[0]); }}},
        {"TextoCNPJ", {1, 1, [](const Args& a) { return TextoCNPJ(a[0]); }}},
        {"TextoCPF", {1, 1, [](const Args& a) { return TextoCPF(a[0]); }}},
        {"TextoCNPJouCPF", {1, 1, [](const Args& a) { return TextoCNPJouCPF(a[0]); }}},
        {"TextoIE", {2, 2, [](const Args& a) { return TextoIE(a[0], a[1]); }}},
        {"TextoCEP", {1, 1, [](const Args& a) { return TextoCEP(a[0]); }}},
        {"TextoTelefone", {1, 1, [](const Args& a) { return TextoTelefone(a[0]); }}},
        {"NomeArquivoSaida", {4, 4, [](const Args& a) { return NomeArquivoSaida(a[0], a[1], a[2], a[3]); }}},
        {"PastaComBarra", {1, 1, [](const Args& a) { return PastaComBarra(a[0]); }}},
    };
    return regras;
}

// Joins the names with bars: rules A and B would give "<A|B> <args...>".
std::string Uso()
{
    std::string nomes;
    for (const auto& [nome, regra] : Regras())
        nomes += (nomes.empty() ? "" : "|") + nome;
    return "<" + nomes + "> <args...>";
}

} // namespace

void registerPrintoutCommands(CommandRegistry& registry)
{
    // Static, so the text stays alive after registration.
    static const std::string uso = Uso();
    registry.add({"TextoImpressao", uso, "runs one text rule of the fiscal print-outs",
                  [](const Args& args, std::ostream& out, std::ostream&) {
                      if (args.empty())
                          throw UsageError{"informe a regra"};
                      const auto it = Regras().find(args[0]);
                      if (it == Regras().end())
                          throw UsageError{"regra desconhecida: " + args[0]};
                      // The limits do not count the rule's name: "AjustarDireita abc 5" leaves two
                      // arguments, within its 2 to 3.
                      const Args resto(args.begin() + 1, args.end());
                      requireArgs(resto, it->second.min, it->second.max);
                      out << it->second.run(resto) << '\n';
                      return 0;
                  }});
}

} // namespace qvtool
