#include "tests/support/ProgramSchema.h"

#include "core/SchemaManager.h"

namespace qvtest {

void CreateProgramSchema(Tdm& dm)
{
    SchemaManager::createOrUpgrade(dm.dblocal, SchemaDatabase::Local);
    SchemaManager::createOrUpgrade(dm.dbdados, SchemaDatabase::Banco);
}

} // namespace qvtest
