// qvtool routines of the NF-e model: the text form of a note and the list of
// its properties.
#include "tools/qvtool/NFeCommands.h"

#include "fiscal/nfe/ModelText.h"
#include "fiscal/nfe/NFe.h"
#include "tools/qvtool/CommandRegistry.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace qvtool {

std::string LeArquivo(const std::string& nome)
{
    std::ostringstream texto;
    if (nome == "-") {
        texto << std::cin.rdbuf();
        return texto.str();
    }
    std::ifstream arquivo(nome, std::ios::binary);
    if (!arquivo)
        throw std::runtime_error("Arquivo não encontrado: " + nome);
    texto << arquivo.rdbuf();
    return texto.str();
}

namespace {

using namespace qvfiscal;

// Every property path of the model with its kind; lists show as name[i].
template <class C>
void ListaCampos(const std::string& prefixo, std::ostream& out);

template <class C>
struct Listagem {
    const std::string& prefixo;
    std::ostream& out;

    template <class M>
    void Valor(const char* nome, M C::*)
    {
        out << prefixo << nome << ' ' << Tipo<M>() << '\n';
    }
    void Data(const char* nome, TDateTime C::*) { out << prefixo << nome << " date-time\n"; }
    template <class M>
    void Objeto(const char* nome, M C::*)
    {
        ListaCampos<M>(prefixo + nome + ".", out);
    }
    template <class L>
    void Lista(const char* nome, L C::*)
    {
        out << prefixo << nome << ".Count integer\n";
        if constexpr (ListaComCampos<L>)
            ListaCampos<L>(prefixo + nome + ".", out);
        ListaCampos<typename L::value_type>(prefixo + nome + "[i].", out);
    }
    template <class M>
    static std::string Tipo()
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

template <class C>
void ListaCampos(const std::string& prefixo, std::ostream& out)
{
    Listagem<C> v{prefixo, out};
    CamposDoModelo<C>::Campos(v);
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
                      out << DumpModel(nfe);
                      return 0;
                  }});
    registry.add({"CamposNFe", "", "lists every property path of the NF-e model with its type, one per line",
                  [](const Args& a, std::ostream& out, std::ostream&) {
                      requireArgs(a, 0, 0);
                      ListaCampos<TNFe>("", out);
                      return 0;
                  }});
}

} // namespace qvtool
