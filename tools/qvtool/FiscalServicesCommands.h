#pragma once
namespace qvtool {
class CommandRegistry;
// Queries of the tax-authority web services (fiscal/services).
void registerFiscalServicesCommands(CommandRegistry& registry);
} // namespace qvtool
