#pragma once
// Rounding by ABNT NBR 5891 (core/AbntRounding.h) inside a statement, so that
// sums of rounded line values are made where the lines are, not after every
// line has been read.
#include "core/SqlDialect.h"

#include <QString>

// The SQLite function the data layer registers on its connections:
// qv_abnt(value, places) is ArredondaABNT, a null value read as 0.
inline constexpr const char* kFuncaoArredondaABNT = "qv_abnt";

// `expressao` (a number) rounded to `casas` decimals (0 to 8) the ABNT way, a
// null read as 0, in the engine's SQL. PostgreSQL takes the program's steps in
// doubles where the program takes them in extended precision: they can part
// only for a value within a billionth of a unit of the figure kept from a tie.
QString ArredondaABNTEmSql(const SqlDialect& dialeto, const QString& expressao, int casas);
