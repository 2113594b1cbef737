#pragma once

namespace qvtool {

class CommandRegistry;

// Formats of the start-up and the data-module services: the data folder of a
// `dados` setting, the server setting, daily-log lines and journal names.
void registerStartupCommands(CommandRegistry& registry);

} // namespace qvtool
