#pragma once
// The program's whole schema on the test databases, as start-up makes it:
//   qvtest::TestDatabases dbs(engine, server);
//   qvtest::CreateProgramSchema(dbs.dm());
#include "core/udm.h"

namespace qvtest {

// Creates every table of the manifest on dm's `dbdados` and `dblocal`.
void CreateProgramSchema(Tdm& dm);

} // namespace qvtest
