#pragma once
// The vocabulary the NF-e model classes are declared with. Each class lists
// its properties once, in layout order, as X(kind, name[, type[, default]]):
//
//   I integer   S text   D double   C currency   DT date-time
//   E enumeration (type, optional default member)
//   O part object (type)   L owning list (collection type)
//
// QV_MODELO turns the list into a plain value type: members with their
// defaults, copy = deep copy, == = deep comparison, Assign, and a static
// Campos(v) that hands every property to a visitor as (name, member pointer)
// through v.Valor, v.Data, v.Objeto or v.Lista. The text form of a model
// (ModelText.h) and the tests walk the model through Campos.
#include "fiscal/base/Currency.h"
#include "fiscal/base/DateTime.h"
#include "fiscal/nfe/OwningList.h"

#include <string>

#define QV_CAMPO_MEMBRO(k, n, ...) QV_CAMPO_MEMBRO_##k(n, __VA_ARGS__)
#define QV_CAMPO_MEMBRO_I(n, ...) int n{__VA_ARGS__};
#define QV_CAMPO_MEMBRO_S(n, ...) std::string n{__VA_ARGS__};
#define QV_CAMPO_MEMBRO_D(n, ...) double n{__VA_ARGS__};
#define QV_CAMPO_MEMBRO_C(n, ...) ::qvfiscal::Currency n{__VA_ARGS__};
#define QV_CAMPO_MEMBRO_DT(n, ...) ::qvfiscal::TDateTime n{__VA_ARGS__};
#define QV_CAMPO_MEMBRO_E(n, T, ...) T n{__VA_ARGS__};
#define QV_CAMPO_MEMBRO_O(n, T) T n;
#define QV_CAMPO_MEMBRO_L(n, T) T n;

#define QV_CAMPO_VISITA(k, n, ...) v.QV_CAMPO_METODO_##k(#n, &Self::n);
#define QV_CAMPO_METODO_I Valor
#define QV_CAMPO_METODO_S Valor
#define QV_CAMPO_METODO_D Valor
#define QV_CAMPO_METODO_C Valor
#define QV_CAMPO_METODO_E Valor
#define QV_CAMPO_METODO_DT Data
#define QV_CAMPO_METODO_O Objeto
#define QV_CAMPO_METODO_L Lista

// QV_MODELO(Class, QV_CAMPOS_Class[, extra declarations])
#define QV_MODELO(Classe, CAMPOS, ...) \
    struct Classe { \
        using Self = Classe; \
        CAMPOS(QV_CAMPO_MEMBRO) \
        __VA_ARGS__ \
        void Assign(const Classe& origem) { *this = origem; } \
        bool operator==(const Classe&) const = default; \
        template <class V> static void Campos(V& v) { CAMPOS(QV_CAMPO_VISITA) } \
    };

namespace qvfiscal {

// How a visitor reaches the properties of a model class; classes declared
// elsewhere (the signature record) get a specialisation.
template <class T> struct CamposDoModelo {
    template <class V> static void Campos(V& v) { T::Campos(v); }
};

// A collection with properties of its own besides its items (the payment
// list's vTroco) declares TemCampos and a Campos of its own.
template <class L>
concept ListaComCampos = requires
{
    L::TemCampos;
};

} // namespace qvfiscal
