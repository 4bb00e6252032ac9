// The large-block setting: a big array freed below memory that stays in use gives its
// pages back to the system, even after an earlier big block was freed (which, left alone,
// makes glibc serve the next big blocks from the heap, where they stay resident).
#include "platform/posix/AllocatorPolicy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include <unistd.h>

namespace {

// Resident bytes of this process.
long long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Keeps the compiler from leaving out an allocation whose bytes nothing reads.
void Touch(void* block, std::size_t size)
{
    std::memset(block, 1, size);
    asm volatile("" : : "g"(block) : "memory");
}

TEST(AllocatorPolicy, ABigArrayFreedBelowLiveMemoryLeavesTheResidentSet)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the setting is glibc's";
#else
    KeepLargeBlocksReturnable();
    constexpr std::size_t kFirst = 24u << 20;
    constexpr std::size_t kArray = 16u << 20;
    void* first = std::malloc(kFirst);
    ASSERT_NE(first, nullptr);
    Touch(first, kFirst);
    std::free(first);

    char* array = static_cast<char*>(std::malloc(kArray));
    ASSERT_NE(array, nullptr);
    Touch(array, kArray);
    // Small records made while the array lives, as a playlist's are during its load.
    void* records[64];
    for (void*& r : records) {
        r = std::malloc(512);
        Touch(r, 512);
    }
    const long long held = ResidentBytes();
    std::free(array);
    const long long after = ResidentBytes();
    for (void* r : records) std::free(r);
    EXPECT_LE(after, held - static_cast<long long>(kArray) / 2)
        << "held " << held << " B, after the free " << after << " B";
#endif
}

}  // namespace
