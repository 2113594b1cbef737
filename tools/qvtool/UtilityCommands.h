#pragma once

namespace qvtool {

class CommandRegistry;

// The core utility routines (numbers, texts, dates, files, documents,
// installments, display names).
void registerUtilityCommands(CommandRegistry& registry);

} // namespace qvtool
