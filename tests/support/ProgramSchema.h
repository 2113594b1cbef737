#pragma once
// The program's whole schema on the test databases, as start-up makes it:
//   qvtest::TestDatabases dbs(engine, server);
//   qvtest::CreateProgramSchema(dbs.dm());
// or, for a suite on both engines, the fixture ProgramSchemaEngines.
#include "core/udm.h"
#include "tests/support/TestDatabases.h"

namespace qvtest {

// Creates every table of the manifest on dm's `dbdados` and `dblocal`.
void CreateProgramSchema(Tdm& dm);
// Only on `dblocal`.
void CreateLocalProgramSchema(Tdm& dm);

// BothEngines with the program's schema already made.
class ProgramSchemaEngines : public BothEngines {
protected:
    void SetUp() override
    {
        start_ = SharedStart::ProgramSchemaCopy;
        BothEngines::SetUp();
        if (!dbs_)
            return;
        if (isPostgres())
            CreateLocalProgramSchema(dm()); // the shared database is a copy of one that has it
        else
            CreateProgramSchema(dm());
    }
};

} // namespace qvtest
