#pragma once
namespace qvtool {
class CommandRegistry;
// DecodificarComando, ImprimirTexto: the receipt printer's commands and a
// text printed straight through the driver and the raw spooler.
void registerPrintingCommands(CommandRegistry& registry);
} // namespace qvtool
