#include "platform/ondemand/FuncaoSobDemanda.h"

#include <dlfcn.h>

namespace qvplatform {

void* FuncaoSobDemanda(const char* arquivo, const char* funcao)
{
    // dlopen of a library already open only counts one more user of it.
    void* biblioteca = dlopen(arquivo, RTLD_NOW | RTLD_LOCAL);
    return biblioteca ? dlsym(biblioteca, funcao) : nullptr;
}

} // namespace qvplatform
