// Tests of the entry pool: taking an entry out moves the last into its place (as a vector
// would with swap-with-last), emptying starts afresh, and names that the list takes for
// the same file share a key.
#include "player/CEntryPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Numbers = std::vector<std::uint32_t>;

Numbers NumbersOf(const CEntryPool& pool)
{
    Numbers numbers;
    for (std::size_t i = 0; i < pool.Size(); ++i) numbers.push_back(pool.At(i));
    return numbers;
}

TEST(CEntryPool, TakingEntriesOutMatchesSwapWithLast)
{
    struct SCase {
        std::vector<std::size_t> removals;
    };
    const SCase kCases[] = {
        {{}}, {{0}}, {{4}}, {{2, 2, 2}}, {{0, 0, 0, 0, 0}}, {{4, 3, 2, 1, 0}}, {{1, 0, 2}},
    };
    for (const SCase& c : kCases) {
        CEntryPool pool;
        pool.Reserve(5);
        Numbers model;
        for (std::uint32_t n = 0; n < 5; ++n) {
            pool.Add(n * 10, n + 100);
            model.push_back(n * 10);
        }
        for (std::size_t at : c.removals) {
            pool.RemoveAt(at);
            if (at + 1 != model.size()) model[at] = model.back();
            model.pop_back();
            ASSERT_EQ(NumbersOf(pool), model);
            // Each number keeps the key it came with.
            for (std::size_t i = 0; i < pool.Size(); ++i)
                EXPECT_EQ(pool.KeyAt(i), pool.At(i) / 10 + 100) << i;
        }
        EXPECT_EQ(pool.Empty(), model.empty());
    }
}

TEST(CEntryPool, ClearEmptiesAndAGoneMemberKeepsItsKeyAndPlace)
{
    CEntryPool pool;
    EXPECT_TRUE(pool.Empty());
    for (int round = 0; round < 3; ++round) {
        for (std::uint32_t i = 0; i < 1000; ++i) pool.Add(i, i);
        pool.Repoint(7, CEntryPool::kGone);
        EXPECT_EQ(pool.At(7), CEntryPool::kGone);
        EXPECT_EQ(pool.LastPlace(7), 7u);
        EXPECT_EQ(pool.KeyAt(7), 7u);
        pool.Repoint(7, 9);
        EXPECT_EQ(pool.At(7), 9u);
        EXPECT_EQ(pool.LastPlace(7), 9u);
        pool.Clear();
        EXPECT_TRUE(pool.Empty());
        pool.Add(3, 4);
        EXPECT_EQ(NumbersOf(pool), Numbers{3});
        pool.Clear();
    }
}

TEST(CEntryPool, NamesEqualWithoutRegardToCaseShareAKey)
{
    EXPECT_EQ(CEntryPool::KeyOf("Daft Punk - One More Time.MP3"),
              CEntryPool::KeyOf("daft punk - one more time.mp3"));
    // Only ASCII letters fold, as the list compares names.
    EXPECT_NE(CEntryPool::KeyOf("\xC3\x89t\xC3\xA9.mid"),
              CEntryPool::KeyOf("\xC3\xA9t\xC3\xA9.mid"));
    EXPECT_NE(CEntryPool::KeyOf("a.mid"), CEntryPool::KeyOf("b.mid"));
    EXPECT_NE(CEntryPool::KeyOf(""), CEntryPool::KeyOf(std::string("\0", 1)));
}

}  // namespace
