#pragma once

namespace qvtool {

class CommandRegistry;

// Reading NF-e XML: a note (or nfeProc) printed in the model's text form.
void registerNFeReaderCommands(CommandRegistry& registry);

} // namespace qvtool
