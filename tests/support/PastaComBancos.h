#pragma once
// A program folder as a command run on it finds it: its local database and
// the shop's database in "dados" (the local settings pointing there), both
// with the program's schema, closed again once `preencher` wrote their rows.
#include "core/udm.h"

#include <QString>
#include <functional>

namespace qvtest {

void PastaComBancos(const QString& program, const std::function<void(Tdm&)>& preencher = {});

} // namespace qvtest
