/*
 * Keeps a name-to-pointer map behind one mutex; registering a name again replaces its pointer.
 */
#include "fiscal/services/RegistroImpressosFiscais.h"

#include <map>
#include <mutex>

namespace qvfiscal {

namespace {
std::mutex trava;
std::map<std::string, TQvDFeDANFeReport*>& impressos()
{
    // Built on first use, so a registration made during another file's static initialization still
    // finds a constructed map.
    static std::map<std::string, TQvDFeDANFeReport*> m;
    return m;
}
} // namespace

void RegistroImpressosFiscais::Registrar(const std::string& nome, TQvDFeDANFeReport* impresso)
{
    std::lock_guard<std::mutex> l(trava);
    if (impresso)
        impressos()[nome] = impresso;
    else
        impressos().erase(nome);
}

TQvDFeDANFeReport* RegistroImpressosFiscais::Impresso(const std::string& nome)
{
    std::lock_guard<std::mutex> l(trava);
    const auto it = impressos().find(nome);
    return it == impressos().end() ? nullptr : it->second;
}

} // namespace qvfiscal
