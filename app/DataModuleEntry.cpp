#include "app/DataModuleEntry.h"

#include "app/PendingForm.h"

std::unique_ptr<QObject> createDataModule()
{
    return std::make_unique<PendingDataModule>(QStringLiteral("Tdm"));
}
