#include "platform/runtime/HeapSettings.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace platform {

void keepFreedHeap() {
#if defined(M_TRIM_THRESHOLD) && defined(M_MMAP_THRESHOLD)
    // Blocks up to 32 MB (the C library's largest) come from the heap, given back above 256 MB free.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

}  // namespace platform
