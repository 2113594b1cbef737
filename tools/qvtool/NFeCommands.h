#pragma once
#include <string>

namespace qvtool {

class CommandRegistry;

// The NF-e model routines (text form of a note, list of its properties,
// XML of a note given in the text form).
void registerNFeCommands(CommandRegistry& registry);

// The text of a file, or of the standard input for "-"; raises when the file
// cannot be read.
std::string LeArquivo(const std::string& nome);

} // namespace qvtool
