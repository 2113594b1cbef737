/*
 * Creates or upgrades the program's tables through SchemaManager, with the Local schema on
 * `dblocal` and the Banco schema on `dbdados`.
 */
#include "tests/support/ProgramSchema.h"

#include "core/SchemaManager.h"

namespace qvtest {

void CreateProgramSchema(Tdm& dm)
{
    CreateLocalProgramSchema(dm);
    SchemaManager::createOrUpgrade(dm.dbdados, SchemaDatabase::Banco);
}

void CreateLocalProgramSchema(Tdm& dm) { SchemaManager::createOrUpgrade(dm.dblocal, SchemaDatabase::Local); }

} // namespace qvtest
