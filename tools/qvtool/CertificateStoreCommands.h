#pragma once

namespace qvtool {
class CommandRegistry;
// ValidadeCertificado: the certificate store's expiry of a certificate.
void registerCertificateStoreCommands(CommandRegistry& registry);
} // namespace qvtool
