// Tests of CRandomLists: every draw takes a name that is still in its pool, a pool yields
// every name once before it is refilled, and alternating mode changes kind.
#include "player/CRandomLists.h"

#include "fakes/CFakePrompter.h"
#include "library/CPlayList.h"
#include "library/MediaKinds.h"
#include "player/CJinglorSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

class RandomListsTest : public ::testing::Test {
protected:
    RandomListsTest()
    {
        for (int& play : settings_.Play) play = 1;
    }

    void AddFiles(int count, const char* extension)
    {
        for (int i = 0; i < count; ++i) {
            CSongFile song("f" + std::to_string(i) + extension, "", "", 60);
            song.SetCachedPath("/music/" + song.GetFilename());
            playlist_.Add(song);
        }
    }

    CFakePrompter prompter_;
    CJinglorSettings settings_;
    CPlayList playlist_;
    CRandomLists lists_;
};

TEST_F(RandomListsTest, EveryDrawTakesANameStillInThePoolUntilEachNameCameOnce)
{
    // Pool sizes where the drawn name is the last one, the first one, or the only one.
    for (int size : {1, 2, 3, 1000}) {
        for (unsigned seed : {1u, 99u}) {
            playlist_.Clear();
            AddFiles(size, ".mid");
            SeedRandom(seed);
            lists_.Rebuild(CRandomLists::kAllKinds, playlist_, settings_);
            for (int round = 0; round < 2; ++round) {
                // A pool that ran dry is refilled by the next draw.
                std::multiset<std::string> left;
                for (const CSongFile& song : playlist_.GetEntries())
                    left.insert(song.GetFilename());
                for (int draw = 0; draw < size; ++draw) {
                    const CSongFile song = lists_.NextRandomSong(playlist_, settings_, prompter_);
                    auto at = left.find(song.GetFilename());
                    ASSERT_NE(at, left.end()) << size << " draw " << draw << " " << song.Filename();
                    left.erase(at);
                    // The pool is exactly what has not come yet.
                    const std::vector<std::string> names = lists_.GetList(0);
                    std::multiset<std::string> pool(names.begin(), names.end());
                    ASSERT_EQ(pool, left) << size << " draw " << draw;
                }
                EXPECT_TRUE(lists_.GetList(0).empty());
            }
        }
    }
    EXPECT_TRUE(prompter_.prompts.empty());
}

TEST_F(RandomListsTest, DrawsReachEveryNameFirst)
{
    // Taking the last name into the gap must not bias which name comes first.
    AddFiles(4, ".mid");
    SeedRandom(5);
    std::set<std::string> firsts;
    std::set<std::string> lasts;
    for (int round = 0; round < 200; ++round) {
        lists_.Rebuild(CRandomLists::kAllKinds, playlist_, settings_);
        firsts.insert(lists_.NextRandomSong(playlist_, settings_, prompter_).GetFilename());
        lists_.NextRandomSong(playlist_, settings_, prompter_);
        lists_.NextRandomSong(playlist_, settings_, prompter_);
        lasts.insert(lists_.NextRandomSong(playlist_, settings_, prompter_).GetFilename());
    }
    EXPECT_EQ(firsts.size(), 4u);
    EXPECT_EQ(lasts.size(), 4u);
}

TEST_F(RandomListsTest, AlternatingPoolsDrawEachKindOnceAndChangeKind)
{
    settings_.AltRandom = 1;
    AddFiles(50, ".mid");
    AddFiles(50, ".mp3");
    SeedRandom(17);
    lists_.Rebuild(CRandomLists::kAllKinds, playlist_, settings_);
    std::set<std::string> seen;
    int lastKind = -1;
    for (int draw = 0; draw < 100; ++draw) {
        const CSongFile song = lists_.NextRandomSong(playlist_, settings_, prompter_);
        ASSERT_FALSE(song.Filename().empty());
        const int kind = GetMediaKind(song.Filename());
        EXPECT_NE(kind, lastKind) << draw;
        lastKind = kind;
        EXPECT_TRUE(seen.insert(song.GetFilename()).second) << song.GetFilename();
    }
    EXPECT_EQ(seen.size(), 100u);
}

}  // namespace
