#pragma once
#include "tools/qvtool/CommandRegistry.h"

namespace qvtool {

// AssinarXml, VerificarAssinaturaXml, ValidarXmlSchema, DadosCertificado.
void registerSslCommands(CommandRegistry& registry);

} // namespace qvtool
