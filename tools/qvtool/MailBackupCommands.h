#pragma once

namespace qvtool {
class CommandRegistry;
// EnviaEmail, CopiaSeguranca (on a program folder's databases) and CompactaEmVolumes.
void registerMailBackupCommands(CommandRegistry& registry);
} // namespace qvtool
