#include "platform/ondemand/FuncaoSobDemanda.h"

#include <dlfcn.h>

namespace qvplatform {

void* FuncaoSobDemanda(const char* arquivo, const char* funcao)
{
    // dlopen of a library already open only counts one more user of it.
    void* biblioteca = dlopen(arquivo, RTLD_NOW | RTLD_LOCAL);
    return biblioteca ? dlsym(biblioteca, funcao) : nullptr;
}

void* FuncaoSobDemandaIsolada(const char* arquivo, const char* funcao)
{
    // Each of the library's bindings is looked for in it and its own
    // dependencies first, not in every library the program loaded before
    // (SQLite's thousand-odd cost the start some four million instructions).
    // The sanitizers' runtime must see every binding, so their builds keep
    // the usual order.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr int ordem = 0;
#else
    constexpr int ordem = RTLD_DEEPBIND;
#endif
    void* biblioteca = dlopen(arquivo, RTLD_NOW | RTLD_LOCAL | ordem);
    return biblioteca ? dlsym(biblioteca, funcao) : nullptr;
}

} // namespace qvplatform
