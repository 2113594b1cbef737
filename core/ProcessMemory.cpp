#include "core/ProcessMemory.h"

#include <QCoreApplication>

#include <malloc.h>

namespace {

// Giving memory back walks the whole heap and asks the kernel to drop each
// free range (each request flushes every core's page tables); done after
// every item and sale, it cost more than the item itself. It runs only when
// at least this much more is free than after the last time.
constexpr size_t kLiberarAPartirDe = size_t{4} << 20;

} // namespace

void LiberaMemoria()
{
    static size_t livreNaUltima = 0;
    const size_t livre = ::mallinfo2().fordblks;
    if (livre >= livreNaUltima + kLiberarAPartirDe) {
        ::malloc_trim(0);
        livreNaUltima = ::mallinfo2().fordblks;
    } else if (livre < livreNaUltima) {
        livreNaUltima = livre;
    }
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}
