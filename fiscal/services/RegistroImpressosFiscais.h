#pragma once
// The print-outs of the fiscal data module by name ("danfe", and later
// "danfece", "danfeceqr", "danfece_ESC_POS"). The print-out library creates
// them and registers them at start-up; the fiscal data module, which comes
// before that library, reaches them only through these base pointers.
#include <string>

namespace qvfiscal {

class TQvDFeDANFeReport;

class RegistroImpressosFiscais {
public:
    // Not owned; null removes the name.
    static void Registrar(const std::string& nome, TQvDFeDANFeReport* impresso);
    // Null when nothing was registered under the name.
    static TQvDFeDANFeReport* Impresso(const std::string& nome);
};

} // namespace qvfiscal
