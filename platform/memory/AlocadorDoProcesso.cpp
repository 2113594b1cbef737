#include "platform/memory/AlocadorDoProcesso.h"

#include <malloc.h>

namespace qvplatform {

// A note of a thousand items is a tree of about 150,000 small blocks
// (libxml2's nodes and texts and their wrappers, some 20 MB) and a text of
// over a megabyte, all freed before the next note is built. With glibc's defaults the cost per item grew with the note
// (at 990 items 1.5 to 2 times that of a 10-item note): the freed blocks waited in the fast bins until the next large
// request gathered them all, block by block through memory long out of the cache, and the freed top of the heap went
// back to the system, to be faulted in again page by page. No setting of one document can change that: libxml2 takes
// its nodes from the process's allocator. So freed small blocks are joined to their neighbours at once (no fast bins;
// the per-thread cache still serves the small sizes used over and over), up to 64 MB freed at the top of the heap stays
// with the process, and blocks up to 32 MB come from the heap instead of a mapping of their own.
void AjustaAlocadorDoProcesso()
{
    mallopt(M_MXFAST, 0);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

} // namespace qvplatform
