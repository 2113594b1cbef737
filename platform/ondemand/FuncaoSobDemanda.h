#pragma once
// A shared library opened the first time one of its functions is wanted, so
// that a program starts without it and without the libraries it brings.

namespace qvplatform {

// The address of `funcao` in the library file `arquivo` (opened on the first
// call, kept open for the process's life, its symbols kept to itself), or
// null when the library or the function is missing. A library the process
// has already loaded is the same copy.
void* FuncaoSobDemanda(const char* arquivo, const char* funcao);

// The same, as a pointer of the function's type.
template <typename F> F FuncaoSobDemanda(const char* arquivo, const char* funcao)
{
    return reinterpret_cast<F>(FuncaoSobDemanda(arquivo, funcao));
}

// The same for a library that binds nothing but functions of the C and
// maths libraries (SQLite): the library's own bindings are looked for in it
// first. Not for one that reads the C library's variables or brings other
// libraries: those may meet copies the program keeps of them (the C library's
// single-thread flag among them) and must see the program's.
void* FuncaoSobDemandaIsolada(const char* arquivo, const char* funcao);

template <typename F> F FuncaoSobDemandaIsolada(const char* arquivo, const char* funcao)
{
    return reinterpret_cast<F>(FuncaoSobDemandaIsolada(arquivo, funcao));
}

} // namespace qvplatform

// Inside a definition of the library's function `nome`: `real`, the function
// of the same name in the library file `arquivo`, looked up once (null
// without it).
#define QV_FUNCAO_SOB_DEMANDA(arquivo, nome) \
    static const auto real = qvplatform::FuncaoSobDemanda<decltype(&::nome)>(arquivo, #nome)

// The same through FuncaoSobDemandaIsolada.
#define QV_FUNCAO_SOB_DEMANDA_ISOLADA(arquivo, nome) \
    static const auto real = qvplatform::FuncaoSobDemandaIsolada<decltype(&::nome)>(arquivo, #nome)
