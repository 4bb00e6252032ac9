// Tests of the packed name pool: names come back byte for byte, taking one out moves the
// last into its place (as a vector of strings would with swap-with-last), and emptying
// starts afresh.
#include "player/CNamePool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

TEST(CNamePool, TakingNamesOutMatchesSwapWithLast)
{
    // The fourth name holds a zero byte, so its length of 14 is given; built from the bare literal
    // it would end at "nul". With the empty name, it shows that neither zero bytes nor zero length
    // may mark where a name ends.
    const Names names = {"a.mid", "", "Long name with blanks and more than fifteen bytes.mp3",
                         std::string("nul\0inside.mod", 14), "z.ra"};
    struct SCase {
        std::vector<std::size_t> removals;
    };
    // Places refer to the pool as it stands at each step. For {1, 0, 2}, names 0 1 2 3 4 become 0
    // 4 2 3, then 3 4 2, then 3 4.
    const SCase kCases[] = {
        {{}}, {{0}}, {{4}}, {{2, 2, 2}}, {{0, 0, 0, 0, 0}}, {{4, 3, 2, 1, 0}}, {{1, 0, 2}},
    };
    for (const SCase& c : kCases) {
        CNamePool pool;
        pool.Reserve(names.size(), 100);
        for (const std::string& n : names) ASSERT_TRUE(pool.Add(n));
        Names model = names;
        for (std::size_t at : c.removals) {
            pool.RemoveAt(at);
            // When the last name itself is taken out, nothing moves into its place.
            if (at + 1 != model.size()) model[at] = model.back();
            model.pop_back();
            ASSERT_EQ(pool.Size(), model.size());
            for (std::size_t i = 0; i < model.size(); ++i) EXPECT_EQ(pool.At(i), model[i]) << i;
        }
        EXPECT_EQ(pool.Names(), model);
        EXPECT_EQ(pool.Empty(), model.empty());
    }
}

TEST(CNamePool, ClearEmptiesAndTheStoreStartsAgain)
{
    CNamePool pool;
    EXPECT_TRUE(pool.Empty());
    EXPECT_TRUE(pool.Names().empty());
    // Repeated rounds on one pool would show anything that Clear left behind from the round
    // before.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 1000; ++i) ASSERT_TRUE(pool.Add("song" + std::to_string(i) + ".mid"));
        while (pool.Size() > 10) pool.RemoveAt(0);
        EXPECT_EQ(pool.Size(), 10u);
        pool.Clear();
        EXPECT_TRUE(pool.Empty());
        ASSERT_TRUE(pool.Add("again.mid"));
        EXPECT_EQ(pool.Names(), Names{"again.mid"});
        pool.Clear();
    }
}

}  // namespace
