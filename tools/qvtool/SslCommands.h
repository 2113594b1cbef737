#pragma once
#include "fiscal/base/SecureString.h"
#include "tools/qvtool/CommandRegistry.h"

#include <string>

namespace qvtool {

// A secret argument (certificate password, CSC): "-" reads the next line of
// standard input (two "-" read two lines, in argument order), "env:NAME" an
// environment variable; both keep it out of the process list and the shell
// history. Any other text is the secret itself.
qvfiscal::SecureString passwordArgument(const std::string& arg);

// AssinarXml, VerificarAssinaturaXml, ValidarXmlSchema, DadosCertificado.
void registerSslCommands(CommandRegistry& registry);

} // namespace qvtool
