#pragma once

#include "core/udm.h"

// The shop's shared database. Sources bring it in with a using-declaration,
// so the files of one batch share one definition.
namespace bancoloja {

inline Database& banco() { return dm().dbdados; }

} // namespace bancoloja
