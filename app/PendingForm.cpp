#include "app/PendingForm.h"

PendingForm::PendingForm(const QString& className, const QString& caption) : className_(className)
{
    setObjectName(className.mid(1)); // Tfrmtef -> frmtef
    setWindowTitle(caption);
}

PendingDataModule::PendingDataModule(const QString& className) { setObjectName(className.mid(1)); }
