// Tests of the sorted insertion shared by the Directory List and the ignore list.
#include "player/SortedStrings.h"

#include "library/MediaKinds.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// Plain byte order, so the expected lists in the table below can be read off directly.
int Compare(const std::string& a, const std::string& b)
{
    // std::string::compare promises only a sign, so the result is folded to exactly -1, 0 or 1.
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

TEST(SortedStringsTest, InsertsEachItemAtItsPlace)
{
    struct Case {
        Texts start;
        std::string item;
        bool added;
        Texts result;
    };
    // The five-item lists make the search take several steps: "c" must land at index 1, "i" at
    // index 4, just before the last item.
    const Case cases[] = {
        {{}, "m", true, {"m"}},
        {{"m"}, "a", true, {"a", "m"}},
        {{"m"}, "z", true, {"m", "z"}},
        {{"m"}, "m", false, {"m"}},
        {{"b", "d"}, "b", false, {"b", "d"}},
        {{"b", "d"}, "d", false, {"b", "d"}},
        {{"b", "d"}, "c", true, {"b", "c", "d"}},
        {{"b", "d", "f", "h", "j"}, "e", true, {"b", "d", "e", "f", "h", "j"}},
        {{"b", "d", "f", "h", "j"}, "i", true, {"b", "d", "f", "h", "i", "j"}},
        {{"b", "d", "f", "h", "j"}, "c", true, {"b", "c", "d", "f", "h", "j"}},
        {{"b", "d", "f", "h", "j"}, "f", false, {"b", "d", "f", "h", "j"}},
        {{"b", "d", "f", "h", "j"}, "h", false, {"b", "d", "f", "h", "j"}},
    };
    for (const Case& c : cases) {
        Texts list = c.start;
        // A duplicate must return false and leave the list as it was.
        EXPECT_EQ(SortedInsert(list, c.item, Compare), c.added) << c.item;
        EXPECT_EQ(list, c.result) << c.item;
    }
}

TEST(SortedStringsTest, BulkInsertMatchesOneByOne)
{
    // The fixed seed repeats the same draws on each run, so a failing round number can be
    // reproduced.
    std::mt19937 random(17);
    const char* names[] = {"a.mid", "B.MID",   "b.mid",   "a.mod",   "x.mp3", "_.mid", "Z.it",
                           "z.IT",  "song.ra", "song.rm", "Song.RA", "c.xm",  "c.s3m", "A.MID"};
    for (int round = 0; round < 200; ++round) {
        Texts start;
        Texts items;
        // Built through SortedInsert so that the start list is sorted; repeated draws can leave it
        // shorter than six.
        for (int i = 0; i < 6; ++i) SortedInsert(start, names[random() % 14], CompareFileNames);
        // The items stay unsorted and may repeat each other or names already in the start list.
        for (int i = 0; i < 12; ++i) items.push_back(names[random() % 14]);
        Texts one = start;
        for (const std::string& item : items) SortedInsert(one, item, CompareFileNames);
        Texts bulk = start;
        SortedInsertAll(bulk, items, CompareFileNames);
        // Compares exact spellings, so where the comparator calls two names equal, both ways must
        // keep the same one.
        ASSERT_EQ(bulk, one) << "round " << round;
    }
}

}  // namespace
