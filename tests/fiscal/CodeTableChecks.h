#pragma once
// Checks shared by the code-table tests: a listing of every member with its
// code through the routine under test, and round trips member -> code ->
// member through each family of searches.
#include "fiscal/base/CodeTable.h"
#include "fiscal/base/QvException.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qvtest {

using namespace qvfiscal;

template <class E> std::string Nomes()
{
    std::string r;
    for (std::size_t i = 0; i < QtdMembros<E>(); ++i)
        r += (i ? " " : "") + NomeMembro(static_cast<E>(i));
    return r;
}

// "member=code ..." for every member, through the routine under test.
template <class E> std::string Listagem(const std::function<std::string(E)>& paraTexto)
{
    std::string r;
    for (std::size_t i = 0; i < QtdMembros<E>(); ++i)
        r += (i ? " " : "") + NomeMembro(static_cast<E>(i)) + "=" + paraTexto(static_cast<E>(i));
    return r;
}

template <class E> std::string Listagem(std::string (*paraTexto)(E))
{
    return Listagem<E>(std::function<std::string(E)>(paraTexto));
}

template <class E> std::string Listagem(CodeTable<E> tabela)
{
    return Listagem<E>([&](E m) { return tabela.EnumeradoParaTexto(m); });
}

struct Caso {
    const char* nome;
    std::string obtido;
    std::string esperado;
};

// The message of the EQvException a call raises; "(no exception)" when none.
inline std::string MensagemDe(const std::function<void()>& chamada)
{
    try {
        chamada();
    } catch (const EQvException& e) {
        return e.Message();
    }
    return "(no exception)";
}

inline std::string Minusculas(std::string s)
{
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// Members that do not come back through their own code, other than the
// listed one-way members.
template <class E>
inline std::string IdaEVolta(std::string (*paraTexto)(E), E (*textoPara)(std::string_view), std::vector<E> umaVia = {})
{
    std::string falhas;
    for (std::size_t i = 0; i < QtdMembros<E>(); ++i) {
        const E m = static_cast<E>(i);
        if (std::find(umaVia.begin(), umaVia.end(), m) != umaVia.end())
            continue;
        if (textoPara(paraTexto(m)) != m)
            falhas += NomeMembro(m) + " ";
    }
    return falhas;
}

template <class E>
inline std::string IdaEVolta(std::string (*paraTexto)(E), bool (*tentar)(std::string_view, E&),
                             std::vector<E> umaVia = {})
{
    std::string falhas;
    for (std::size_t i = 0; i < QtdMembros<E>(); ++i) {
        const E m = static_cast<E>(i);
        if (std::find(umaVia.begin(), umaVia.end(), m) != umaVia.end())
            continue;
        E lido{};
        if (!tentar(paraTexto(m), lido) || lido != m)
            falhas += NomeMembro(m) + " ";
    }
    return falhas;
}

// The old lookups ignore case: each code is read back in lower case too.
template <class E>
inline std::string IdaEVolta(std::string (*paraTexto)(E), E (*textoPara)(bool&, std::string_view),
                             std::size_t ate = 255, std::vector<E> umaVia = {})
{
    std::string falhas;
    for (std::size_t i = 0; i < std::min(ate, QtdMembros<E>()); ++i) {
        const E m = static_cast<E>(i);
        if (std::find(umaVia.begin(), umaVia.end(), m) != umaVia.end())
            continue;
        bool ok = false, okMin = false;
        if (textoPara(ok, paraTexto(m)) != m || !ok || textoPara(okMin, Minusculas(paraTexto(m))) != m || !okMin)
            falhas += NomeMembro(m) + " ";
    }
    return falhas;
}

template <class E> std::string IdaEVolta(CodeTable<E> tabela, E (*textoPara)(bool&, std::string_view))
{
    std::string falhas;
    for (std::size_t i = 0; i < QtdMembros<E>(); ++i) {
        const E m = static_cast<E>(i);
        bool ok = false;
        if (textoPara(ok, tabela.EnumeradoParaTexto(m)) != m || !ok)
            falhas += NomeMembro(m) + " ";
    }
    return falhas;
}

} // namespace qvtest
