// qvtool routines of the NF-e model: the text form of a note, the list of
// its properties and the XML of a note given in that text form.
#include "tools/qvtool/NFeCommands.h"

#include "fiscal/nfe/ModelText.h"
#include "fiscal/base/FusoHorario.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/nfe/NFeXmlWriter.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/StandardStreams.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace qvtool {

// The text is returned byte for byte, with no change of encoding or of line endings.
std::string LeArquivo(const std::string& nome)
{
    std::ostringstream texto;
    // A file that is really named "-" has to be given with a folder, as "./-".
    if (nome == "-") {
        texto << standardInput().rdbuf();
        return texto.str();
    }
    // Binary mode keeps CR LF pairs as they are on platforms that would otherwise translate them.
    std::ifstream arquivo(nome, std::ios::binary);
    if (!arquivo)
        throw std::runtime_error("Arquivo não encontrado: " + nome);
    // An empty file is not an error: the insertion then only marks texto as failed, and str()
    // still returns an empty text.
    texto << arquivo.rdbuf();
    return texto.str();
}

namespace {

using namespace qvfiscal;

// Every property path of the model with its kind; lists show as name[i].
template <class C> void ListaCampos(const std::string& prefixo, std::ostream& out);

// Receives one call for each property that CamposDoModelo announces and prints it. Only the types
// of the member pointers are used, so no note has to exist. An object or a list goes back into
// ListaCampos with a longer prefix, so an object A holding a text b gives the line "A.b text".
template <class C> struct Listagem {
    // A reference is enough because this object lives only inside ListaCampos, whose caller keeps
    // the prefix alive until the call returns.
    const std::string& prefixo;
    std::ostream& out;

    // The unnamed member pointer is there so that the compiler can deduce M, which Tipo then
    // names.
    template <class M> void Valor(const char* nome, M C::*) { out << prefixo << nome << ' ' << Tipo<M>() << '\n'; }
    void Data(const char* nome, TDateTime C::*) { out << prefixo << nome << " date-time\n"; }
    template <class M> void Objeto(const char* nome, M C::*) { ListaCampos<M>(prefixo + nome + ".", out); }
    // A list prints its Count, then its own properties if it has some, then those of one element.
    // The "[i]" is literal text, so a list L of elements with a text x gives "L.Count integer" and
    // "L[i].x text".
    template <class L> void Lista(const char* nome, L C::*)
    {
        out << prefixo << nome << ".Count integer\n";
        if constexpr (ListaComCampos<L>)
            ListaCampos<L>(prefixo + nome + ".", out);
        ListaCampos<typename L::value_type>(prefixo + nome + "[i].", out);
    }
    // The comparisons want the exact type. A type that matches none of them is named by its InfoDe
    // entry.
    template <class M> static std::string Tipo()
    {
        if constexpr (std::is_same_v<M, std::string>)
            return "text";
        else if constexpr (std::is_same_v<M, int>)
            return "integer";
        else if constexpr (std::is_same_v<M, double>)
            return "double";
        else if constexpr (std::is_same_v<M, Currency>)
            return "currency";
        else
            return std::string(InfoDe<M>().nomeTipo);
    }
};

// This and Listagem call each other, which is why the template is declared ahead of the struct.
template <class C> void ListaCampos(const std::string& prefixo, std::ostream& out)
{
    Listagem<C> v{prefixo, out};
    CamposDoModelo<C>::Campos(v);
}

// On is 1, TRUE or S in any letter case. Everything else is off, including an empty value and
// "sim", which the item computation does accept.
bool Ligado(const std::string& valor)
{
    return valor == "1" || UpperAscii(valor) == "TRUE" || UpperAscii(valor) == "S";
}

// Writer settings given as Name=value arguments. The technician's security
// code is a secret and never an argument: it is read from QV_CSRT.
void AplicaOpcao(TNFeXmlWriter& w, const std::string& argumento)
{
    // Splitting at the first equals sign lets a folder path contain another one.
    const auto igual = argumento.find('=');
    if (igual == std::string::npos)
        throw UsageError{"option without a value: " + argumento};
    const std::string nome = argumento.substr(0, igual), valor = argumento.substr(igual + 1);
    // Taken by reference, so the assignments below reach the writer itself.
    TNFeXmlWriterOptions& o = w.Opcoes();
    if (nome == "Fuso") {
        // The time zone is set in the global configuration and not in the writer, so it stays in
        // force after this writer is gone.
        TimeZoneConfGlobal().SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
        TimeZoneConfGlobal().SetTimeZone(valor);
    } else if (nome == "IdCSRT") {
        w.IdCSRT = StrToInt(valor);
    } else if (nome == "AjustarTagNro") {
        o.AjustarTagNro = Ligado(valor);
    } else if (nome == "ValidarInscricoes") {
        o.ValidarInscricoes = Ligado(valor);
    } else if (nome == "ValidarListaServicos") {
        o.ValidarListaServicos = Ligado(valor);
    } else if (nome == "NormatizarMunicipios") {
        o.NormatizarMunicipios = Ligado(valor);
    } else if (nome == "PathArquivoMunicipios") {
        o.PathArquivoMunicipios = valor;
    } else if (nome == "CamposFatObrigatorios") {
        o.CamposFatObrigatorios = Ligado(valor);
    } else if (nome == "GerarTagIPIparaNaoTributado") {
        o.GerarTagIPIparaNaoTributado = Ligado(valor);
    } else {
        // Names are compared with their exact letter case, so "fuso" ends here.
        throw UsageError{"unknown option: " + nome};
    }
}

} // namespace

void registerNFeCommands(CommandRegistry& registry)
{
    registry.add({"ModeloNFe", "<file|->",
                  "reads a note in its path=value text form and prints it back, one property per line",
                  [](const Args& a, std::ostream& out, std::ostream&) {
                      requireArgs(a, 1, 1);
                      TNFe nfe;
                      LoadModel(LeArquivo(a[0]), nfe);
                      // The output comes from the model and not from the input text, so comparing
                      // the two shows what the model kept.
                      out << DumpModel(nfe);
                      return 0;
                  }});
    registry.add({"CamposNFe", "", "lists every property path of the NF-e model with its type, one per line",
                  [](const Args& a, std::ostream& out, std::ostream&) {
                      requireArgs(a, 0, 0);
                      // The empty prefix makes the paths start at the note itself.
                      ListaCampos<TNFe>("", out);
                      return 0;
                  }});
    registry.add({"GerarXmlNFe",
                  "<file|-> [Fuso=-03:00] [IdCSRT=n] [AjustarTagNro=1] [ValidarInscricoes=1] [ValidarListaServicos=1] "
                  "[NormatizarMunicipios=1] [PathArquivoMunicipios=<folder>] [CamposFatObrigatorios=0] "
                  "[GerarTagIPIparaNaoTributado=0]",
                  "writes the XML of a note given in its path=value text form: the document on the first line, "
                  "then one line per alert (the technician's code, if any, comes from QV_CSRT)",
                  [](const Args& a, std::ostream& out, std::ostream&) {
                      // The number of options is open, so only the file is required here and
                      // AplicaOpcao judges the rest.
                      if (a.empty())
                          throw UsageError{"wrong number of arguments"};
                      TNFe nfe;
                      LoadModel(LeArquivo(a[0]), nfe);
                      // The writer works on nfe, which is declared first and therefore outlives
                      // it.
                      TNFeXmlWriter writer(nfe);
                      // Options have to be in place before GerarXml. When one is repeated, the
                      // last value holds.
                      for (std::size_t i = 1; i < a.size(); ++i)
                          AplicaOpcao(writer, a[i]);
                      // A variable that is set but empty counts as not set.
                      if (const char* csrt = std::getenv("QV_CSRT"); csrt && *csrt)
                          writer.CSRT = csrt;
                      writer.GerarXml();
                      std::string xml = writer.Document().Xml();
                      // Trailing line breaks are removed so that exactly one follows the document
                      // and the alerts start right after it. An ending of CR LF takes two rounds.
                      while (!xml.empty() && (xml.back() == '\n' || xml.back() == '\r'))
                          xml.pop_back();
                      out << xml << '\n';
                      // Alerts share the standard output with the XML and do not change the exit
                      // code, so a script has to look at the lines after the document.
                      for (const std::string& alerta : writer.ListaDeAlertas())
                          out << alerta << '\n';
                      return 0;
                  }});
}

} // namespace qvtool
