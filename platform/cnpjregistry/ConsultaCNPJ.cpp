/*
 * Keeps one process-wide pointer to the registry backend, null until one is installed.
 */
#include "platform/cnpjregistry/ConsultaCNPJ.h"

namespace qvcnpj {

namespace {
TQvConsultaCNPJ* instalado = nullptr;
}

TQvConsultaCNPJ* consultaCNPJ() { return instalado; }
void instalarConsultaCNPJ(TQvConsultaCNPJ* backend) { instalado = backend; }

} // namespace qvcnpj
