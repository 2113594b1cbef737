#pragma once
// The tax authority's schemas carried by the program: installing them and the
// schema-folder argument of the commands that validate before sending.
#include "tools/qvtool/CommandRegistry.h"

namespace qvtool {

void registerSchemaCommands(CommandRegistry& r);

// The optional schema folder at a[i]: taken (and i moved past it) when it
// names a folder; when a[i] is a file (what follows the folder) or absent,
// the program folder's `schemas` folder, where the carried schemas are
// installed first when it lacks them. A name that is neither is refused.
std::string schemaFolderArgument(const Args& a, std::size_t& i);

} // namespace qvtool
