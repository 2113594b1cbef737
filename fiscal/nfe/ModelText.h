#pragma once
// The text form of a model: one "path=value" line per property that differs
// from a freshly constructed object, in layout order. Tools print notes with
// it, tests compare notes with it, and a note can be given as such a text
// (for instance to write its XML).
//
//   Ide.natOp=VENDA
//   Ide.dEmi=2025-03-04T10:20:30
//   Emit.CRT=crtSimplesNacional
//   Det.Count=2
//   Det[0].Prod.vProd=12.5
//   Det[0].Imposto.ICMS.CST=cst00
//   pag.vTroco=0.5
//
// Paths are the property names joined with "."; list items are name[i]
// (from 0) and name.Count sets the number of items. Values: integers and
// doubles as decimal numbers ("." separator), currency with up to four
// decimals, enumerations by member name (or the number 255 for a "not
// informed" value), date-times as yyyy-mm-dd[Thh:nn:ss[.zzz]] (or the raw day
// count when that form would not read back exactly), texts as they are with
// "\" "\n" "\r" "\t" escaped. Loading ignores blank lines and lines starting
// with "#"; an item index may be at most the current count (the item is then
// added). Errors raise EQvException naming the line.
#include "fiscal/base/CodeTable.h"
#include "fiscal/base/QvException.h"
#include "fiscal/nfe/ModelFields.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace qvfiscal {

namespace modeltext {

std::string Escapa(std::string_view texto);
bool Desescapa(std::string_view texto, std::string& saida);
std::string TextoDoInteiro(int v);
std::string TextoDoReal(double v);
std::string TextoDaMoeda(Currency v);
std::string TextoDaData(TDateTime v);
bool LeInteiro(std::string_view texto, int& v);
bool LeReal(std::string_view texto, double& v);
bool LeMoeda(std::string_view texto, Currency& v);
bool LeData(std::string_view texto, TDateTime& v);
[[noreturn]] void ValorInvalido(std::string_view caminho, std::string_view valor);
[[noreturn]] void CaminhoDesconhecido(std::string_view caminho);

template <class M> std::string TextoDe(const M& v)
{
    if constexpr (std::is_same_v<M, std::string>)
        return Escapa(v);
    else if constexpr (std::is_same_v<M, int>)
        return TextoDoInteiro(v);
    else if constexpr (std::is_same_v<M, double>)
        return TextoDoReal(v);
    else if constexpr (std::is_same_v<M, Currency>)
        return TextoDaMoeda(v);
    else {
        static_assert(std::is_enum_v<M>, "a property kind without a text form");
        return NomeMembro(v);
    }
}

template <class M> bool Le(std::string_view texto, M& v)
{
    if constexpr (std::is_same_v<M, std::string>)
        return Desescapa(texto, v);
    else if constexpr (std::is_same_v<M, int>)
        return LeInteiro(texto, v);
    else if constexpr (std::is_same_v<M, double>)
        return LeReal(texto, v);
    else if constexpr (std::is_same_v<M, Currency>)
        return LeMoeda(texto, v);
    else
        return TentarNomeParaMembro(texto, v);
}

template <class C> void Despeja(const C& obj, const C& ref, const std::string& prefixo, std::string& saida);

template <class C> struct Despejo {
    const C& obj;
    const C& ref;
    const std::string& prefixo;
    std::string& saida;

    template <class M> void Valor(const char* nome, M C::*campo)
    {
        if (!(obj.*campo == ref.*campo))
            saida += prefixo + nome + "=" + TextoDe(obj.*campo) + "\n";
    }
    void Data(const char* nome, TDateTime C::*campo)
    {
        if (obj.*campo != ref.*campo)
            saida += prefixo + nome + "=" + TextoDaData(obj.*campo) + "\n";
    }
    template <class M> void Objeto(const char* nome, M C::*campo)
    {
        Despeja(obj.*campo, ref.*campo, prefixo + nome + ".", saida);
    }
    template <class L> void Lista(const char* nome, L C::*campo)
    {
        const L& lista = obj.*campo;
        if constexpr (ListaComCampos<L>)
            Despeja(lista, ref.*campo, prefixo + nome + ".", saida);
        if (lista.Vazia()) // a fresh object's lists are empty
            return;
        saida += prefixo + nome + ".Count=" + std::to_string(lista.Count()) + "\n";
        const typename L::value_type novo{};
        for (int i = 0; i < lista.Count(); ++i)
            Despeja(lista[i], novo, prefixo + nome + "[" + std::to_string(i) + "].", saida);
    }
};

template <class C> void Despeja(const C& obj, const C& ref, const std::string& prefixo, std::string& saida)
{
    Despejo<C> v{obj, ref, prefixo, saida};
    CamposDoModelo<C>::Campos(v);
}

template <class C> void Atribui(C& obj, std::string_view caminho, std::string_view resto, std::string_view valor);

template <class C> struct Atribuicao {
    C& obj;
    std::string_view caminho; // the whole path, for messages
    std::string_view nome;
    int indice; // -1 without [i]
    std::string_view resto;
    std::string_view valor;
    bool achou = false;

    bool Eh(const char* n) const { return !achou && nome == n; }
    void Folha()
    {
        if (indice >= 0 || !resto.empty())
            CaminhoDesconhecido(caminho);
    }

    template <class M> void Valor(const char* n, M C::*campo)
    {
        if (!Eh(n))
            return;
        achou = true;
        Folha();
        if (!Le(valor, obj.*campo))
            ValorInvalido(caminho, valor);
    }
    void Data(const char* n, TDateTime C::*campo)
    {
        if (!Eh(n))
            return;
        achou = true;
        Folha();
        if (!LeData(valor, obj.*campo))
            ValorInvalido(caminho, valor);
    }
    template <class M> void Objeto(const char* n, M C::*campo)
    {
        if (!Eh(n))
            return;
        achou = true;
        if (indice >= 0 || resto.empty())
            CaminhoDesconhecido(caminho);
        Atribui(obj.*campo, caminho, resto, valor);
    }
    template <class L> void Lista(const char* n, L C::*campo)
    {
        if (!Eh(n))
            return;
        achou = true;
        L& lista = obj.*campo;
        if (indice >= 0) {
            if (indice > lista.Count() || resto.empty())
                CaminhoDesconhecido(caminho);
            if (indice == lista.Count())
                lista.New();
            Atribui(lista[indice], caminho, resto, valor);
        } else if (resto == "Count") {
            int n = 0;
            if (!LeInteiro(valor, n) || n < 0 || n > 100000)
                ValorInvalido(caminho, valor);
            while (lista.Count() < n)
                lista.New();
            while (lista.Count() > n)
                lista.Delete(lista.Count() - 1);
        } else if constexpr (ListaComCampos<L>) {
            Atribui(lista, caminho, resto, valor);
        } else {
            CaminhoDesconhecido(caminho);
        }
    }
};

// Splits "name[i].rest" into its parts; false when the segment is malformed.
bool Segmento(std::string_view caminho, std::string_view& nome, int& indice, std::string_view& resto);

template <class C> void Atribui(C& obj, std::string_view caminho, std::string_view resto, std::string_view valor)
{
    Atribuicao<C> v{obj, caminho, {}, -1, {}, valor};
    if (!Segmento(resto, v.nome, v.indice, v.resto))
        CaminhoDesconhecido(caminho);
    CamposDoModelo<C>::Campos(v);
    if (!v.achou)
        CaminhoDesconhecido(caminho);
}

// Calls linha(numero, caminho, valor) for each "path=value" line.
void PercorreLinhas(std::string_view texto, void (*linha)(void*, std::string_view, std::string_view), void* contexto);

} // namespace modeltext

// The properties of modelo that differ from a fresh object, one line each.
template <class C> std::string DumpModel(const C& modelo)
{
    std::string saida;
    const C novo{};
    modeltext::Despeja(modelo, novo, "", saida);
    return saida;
}

// Sets one property by its path ("Det[0].Prod.cProd") from its text form.
template <class C> void SetModelValue(C& modelo, std::string_view caminho, std::string_view valor)
{
    modeltext::Atribui(modelo, caminho, caminho, valor);
}

// Applies every line of texto to modelo (normally a fresh one).
template <class C> void LoadModel(std::string_view texto, C& modelo)
{
    modeltext::PercorreLinhas(
        texto,
        [](void* m, std::string_view caminho, std::string_view valor) {
            SetModelValue(*static_cast<C*>(m), caminho, valor);
        },
        &modelo);
}

} // namespace qvfiscal
