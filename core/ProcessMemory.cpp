#include "core/ProcessMemory.h"

#include <QCoreApplication>

#include <malloc.h>

void LiberaMemoria()
{
    ::malloc_trim(0);
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}
