#pragma once
// Enumerations of the fiscal engine and the code tables that turn their
// members into the short code texts of the layouts ("1", "SN", "110110") and
// back. Every coded field of a document goes through one CodeTable.
//
// QV_ENUM(Type, a, b, c) declares a byte-sized enumeration and keeps the
// member names beside it, so tools, tests and the model dump can name members
// (and routines such as the schema-name parser can look members up by name).
#include "fiscal/base/QvException.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qvfiscal {

// Name and member names of an enumeration declared with QV_ENUM.
template <class E> struct EnumInfo {
    std::string_view nomeTipo;
    std::span<const std::string_view> nomes; // by ordinal
};

namespace detail {

constexpr std::size_t ContaNomes(std::string_view lista)
{
    std::size_t n = 1;
    for (char c : lista)
        if (c == ',')
            ++n;
    return n;
}

constexpr bool EhBranco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

template <std::size_t N> constexpr std::array<std::string_view, N> SeparaNomes(std::string_view lista)
{
    std::array<std::string_view, N> nomes{};
    std::size_t i = 0;
    for (std::size_t k = 0; k < N; ++k) {
        while (i < lista.size() && EhBranco(lista[i]))
            ++i;
        std::size_t fim = i;
        while (fim < lista.size() && lista[fim] != ',' && !EhBranco(lista[fim]))
            ++fim;
        nomes[k] = lista.substr(i, fim - i);
        i = fim;
        while (i < lista.size() && lista[i] != ',')
            ++i;
        ++i;
    }
    return nomes;
}

constexpr char MinusculaAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

} // namespace detail

// Compares two texts treating ASCII letters alike regardless of case (every
// code of the layouts is plain ASCII).
constexpr bool IgualSemCaixa(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (detail::MinusculaAscii(a[i]) != detail::MinusculaAscii(b[i]))
            return false;
    return true;
}

#define QV_ENUM(Tipo, ...) \
    enum Tipo : std::uint8_t { __VA_ARGS__ }; \
    inline constexpr auto Tipo##_nomes = \
        ::qvfiscal::detail::SeparaNomes<::qvfiscal::detail::ContaNomes(#__VA_ARGS__)>(#__VA_ARGS__); \
    static_assert(Tipo##_nomes.size() <= 255, "a byte-sized enumeration"); \
    constexpr ::qvfiscal::EnumInfo<Tipo> InfoEnum(Tipo) { return {#Tipo, Tipo##_nomes}; }

template <class E> constexpr EnumInfo<E> InfoDe() { return InfoEnum(E{}); }

template <class E> constexpr std::size_t QtdMembros() { return InfoDe<E>().nomes.size(); }

template <class E> constexpr std::size_t Ordinal(E m) { return static_cast<std::size_t>(m); }

// The member's declared name; a value outside the declared members (such as
// the "not informed" 255 of some NF-e fields) gives its number.
template <class E> std::string NomeMembro(E m)
{
    const auto nomes = InfoDe<E>().nomes;
    if (Ordinal(m) < nomes.size())
        return std::string(nomes[Ordinal(m)]);
    return std::to_string(Ordinal(m));
}

// Member by declared name (exact, or ignoring ASCII case); a decimal number
// is taken as the ordinal (a declared one, or 255) so that every value
// NomeMembro gives reads back.
template <class E> bool TentarNomeParaMembro(std::string_view nome, E& m, bool ignorarCaixa = false)
{
    const auto nomes = InfoDe<E>().nomes;
    for (std::size_t i = 0; i < nomes.size(); ++i)
        if (ignorarCaixa ? IgualSemCaixa(nomes[i], nome) : nomes[i] == nome) {
            m = static_cast<E>(i);
            return true;
        }
    if (!nome.empty() && nome.size() <= 3) {
        unsigned v = 0;
        for (char c : nome) {
            if (c < '0' || c > '9')
                return false;
            v = v * 10 + unsigned(c - '0');
        }
        if (v < nomes.size() || v == 255) {
            m = static_cast<E>(v);
            return true;
        }
    }
    return false;
}

// One row of a code table: a member and its code text (or its description).
template <class E> struct CodeRow {
    E membro;
    std::string_view codigo;
};

// A list of rows with the searches the fiscal engine uses over it.
//
// - IndiceParaTexto / TentarTextoPara / TextoPara: tables with one row per
//   declared member in ordinal order; the search compares the whole text with
//   case and takes the first equal row; TextoPara raises EQvException
//   "Valor string inválido para <type>: <code>".
// - EnumeradoParaTexto / TextoParaEnumerado: the generic parallel-list
//   lookups. Every equal row is taken, so the last one wins; reading ignores
//   letter case and gives ok false and the first row's member for an
//   unlisted code; an unlisted member gives the empty text.
template <class E> class CodeTable {
public:
    constexpr CodeTable(std::string_view nomeTipoMensagem, std::span<const CodeRow<E>> linhas)
        : nomeTipo_(nomeTipoMensagem), linhas_(linhas)
    {}

    constexpr std::span<const CodeRow<E>> Linhas() const { return linhas_; }
    constexpr std::string_view NomeTipo() const { return nomeTipo_; }

    std::string IndiceParaTexto(E m) const
    {
        // A value outside the declared members never indexes the table.
        return Ordinal(m) < linhas_.size() ? std::string(linhas_[Ordinal(m)].codigo) : std::string();
    }

    bool TentarTextoPara(std::string_view s, E& m) const
    {
        for (const auto& l : linhas_)
            if (l.codigo == s) {
                m = l.membro;
                return true;
            }
        return false;
    }

    E TextoPara(std::string_view s) const
    {
        E m{};
        if (!TentarTextoPara(s, m))
            throw EQvException("Valor string inválido para " + std::string(nomeTipo_) + ": " + std::string(s));
        return m;
    }

    std::string EnumeradoParaTexto(E m) const
    {
        std::string_view r;
        for (const auto& l : linhas_)
            if (l.membro == m)
                r = l.codigo;
        return std::string(r);
    }

    E TextoParaEnumerado(bool& ok, std::string_view s) const
    {
        int r = -1;
        for (const auto& l : linhas_)
            if (IgualSemCaixa(s, l.codigo))
                r = static_cast<int>(l.membro);
        ok = r != -1;
        if (!ok)
            return linhas_.empty() ? E{} : linhas_.front().membro;
        return static_cast<E>(r);
    }

    // True when the table has exactly one row per declared member, in
    // ordinal order (checked at compile time for every direct-index table).
    constexpr bool EhIndexada() const
    {
        if (linhas_.size() != QtdMembros<E>())
            return false;
        for (std::size_t i = 0; i < linhas_.size(); ++i)
            if (Ordinal(linhas_[i].membro) != i)
                return false;
        return true;
    }

private:
    std::string_view nomeTipo_;
    std::span<const CodeRow<E>> linhas_;
};

// The generic lookups over an arbitrary list, for callers with lists of
// their own.
template <class E> E TextoParaEnumerado(bool& ok, std::string_view s, std::span<const CodeRow<E>> linhas)
{
    return CodeTable<E>("", linhas).TextoParaEnumerado(ok, s);
}

template <class E> std::string EnumeradoParaTexto(E m, std::span<const CodeRow<E>> linhas)
{
    return CodeTable<E>("", linhas).EnumeradoParaTexto(m);
}

template <class E> std::string EnumeradoParaTextoIndexado(E m, std::span<const CodeRow<E>> linhas)
{
    return CodeTable<E>("", linhas).IndiceParaTexto(m);
}

} // namespace qvfiscal
