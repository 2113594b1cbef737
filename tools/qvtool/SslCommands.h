#pragma once
#include "fiscal/base/SecureString.h"
#include "tools/qvtool/CommandRegistry.h"

#include <string>

namespace qvtool {

// A password argument: "-" reads the first line of standard input, "env:NAME"
// an environment variable (both keep it out of the process list); any other
// text is the password itself.
qvfiscal::SecureString passwordArgument(const std::string& arg);

// AssinarXml, VerificarAssinaturaXml, ValidarXmlSchema, DadosCertificado.
void registerSslCommands(CommandRegistry& registry);

} // namespace qvtool
