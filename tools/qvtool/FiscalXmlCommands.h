#pragma once

namespace qvtool {

class CommandRegistry;

// Access keys and typed XML fields of the fiscal engine.
void registerFiscalXmlCommands(CommandRegistry& registry);

} // namespace qvtool
