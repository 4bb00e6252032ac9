// The allocator setting for large blocks, and giving freed pages back.
//
// A big playlist passes through several large, short-lived arrays at start-up (the file's
// bytes, a folder's listing, the tree's layout). glibc serves large blocks with their own
// mappings at first, but raises that threshold to the size of each such block freed (up to
// 32 MiB), so the later arrays come from the heap and their pages stay resident after they
// are freed, below the records that outlive them: several megabytes per 100,000 entries.
// Fixed thresholds turn that adaptation off.
#include "platform/posix/AllocatorPolicy.h"

// Any C library header says which C library this is.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int kLargeBlockBytes = 128 * 1024;

}  // namespace

void KeepLargeBlocksReturnable()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    // The heap's free top goes back too: glibc raises this one with the other, so it may
    // already stand high when something large was freed before this call.
    mallopt(M_TRIM_THRESHOLD, kLargeBlockBytes);
    // One arena for every thread: a folder listed on a worker thread otherwise leaves its
    // freed names in an arena of that thread's own, whose pages no trim gave back (54 MB
    // of a million-song start-up).
    mallopt(M_ARENA_MAX, 1);
#endif
}

void ReturnFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
