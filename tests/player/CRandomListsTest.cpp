// Tests of CRandomLists: every draw takes a name that is still in its pool, a pool yields
// every name once before it is refilled, alternating mode changes kind, and a pool keeps
// its names (not places) while the playlist changes under it.
#include "player/CRandomLists.h"

#include "fakes/CFakePrompter.h"
#include "library/CPlayList.h"
#include "library/MediaKinds.h"
#include "player/CJinglorSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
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

    static CSongFile Located(const std::string& name)
    {
        CSongFile song(name, "", "", 60);
        song.SetCachedPath("/music/" + name);
        return song;
    }

    // The pool's names in `list` as a multiset, a name that left the list as "".
    std::multiset<std::string> Pool(const CPlayList* list = nullptr)
    {
        const std::vector<std::string> names =
            lists_.GetList(0, list != nullptr ? *list : playlist_);
        return std::multiset<std::string>(names.begin(), names.end());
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
                    const std::vector<std::string> names = lists_.GetList(0, playlist_);
                    std::multiset<std::string> pool(names.begin(), names.end());
                    ASSERT_EQ(pool, left) << size << " draw " << draw;
                }
                EXPECT_TRUE(lists_.GetList(0, playlist_).empty());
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

TEST_F(RandomListsTest, APoolKeepsItsNamesWhileThePlaylistChanges)
{
    // What a pool of names would hold: each name drawn once; a name that left the list is
    // drawn as gone and refills every pool; names that came stay out until a refill.
    enum class EStep { Draw, AddFirst, AddLast, RemoveUndrawn, RemoveDrawn, ReAdd, Assign, Copy };
    const EStep kSteps[] = {
        EStep::Draw,          EStep::AddFirst,      EStep::Draw,  EStep::AddLast,
        EStep::RemoveUndrawn, EStep::Draw,          EStep::ReAdd, EStep::Draw,
        EStep::RemoveDrawn,   EStep::Assign,        EStep::Draw,  EStep::Copy,
        EStep::Draw,          EStep::RemoveUndrawn, EStep::Draw,  EStep::Draw};
    for (unsigned seed : {1u, 7u, 42u, 1234u}) {
        SCOPED_TRACE(seed);
        playlist_.Clear();
        for (int i = 0; i < 40; ++i) playlist_.Add(Located("m" + std::to_string(100 + i) + ".mid"));
        SeedRandom(seed);
        lists_.Rebuild(CRandomLists::kAllKinds, playlist_, settings_);
        std::multiset<std::string> model = Pool();
        std::vector<std::string> drawn;
        std::string removed;
        CPlayList copy;  // the list handed in after a Copy step
        const CPlayList* list = &playlist_;
        int added = 0;
        const auto present = [&](const std::string& name) { return list->IndexOf(name) >= 0; };
        const auto expected = [&] {
            std::multiset<std::string> out;
            for (const std::string& name : model) out.insert(present(name) ? name : "");
            return out;
        };
        for (EStep step : kSteps) {
            CPlayList& target = list == &playlist_ ? playlist_ : copy;
            switch (step) {
            case EStep::Draw: {
                const std::string name =
                    lists_.NextRandomSong(*list, settings_, prompter_).GetFilename();
                ASSERT_TRUE(present(name)) << name;
                drawn.push_back(name);
                // Either the name left the pool, or a name that had left the list was drawn
                // first and every pool was refilled before this one came.
                std::multiset<std::string> taken = model;
                if (taken.count(name) > 0) taken.erase(taken.find(name));
                std::multiset<std::string> refilled;
                for (const CSongFile& song : list->GetEntries())
                    refilled.insert(song.GetFilename());
                refilled.erase(refilled.find(name));
                model = taken;
                if (Pool(list) != expected()) model = refilled;
                break;
            }
            case EStep::AddFirst:
                target.Add(Located("a" + std::to_string(added++) + ".mid"));
                break;
            case EStep::AddLast: target.Add(Located("z" + std::to_string(added++) + ".mid")); break;
            case EStep::RemoveUndrawn:
                for (const std::string& name : model)
                    if (present(name)) {
                        removed = name;
                        break;
                    }
                ASSERT_TRUE(target.RemoveByName(removed));
                break;
            case EStep::RemoveDrawn: ASSERT_TRUE(target.RemoveByName(drawn.front())); break;
            case EStep::ReAdd: ASSERT_TRUE(target.Add(Located(removed))); break;
            case EStep::Assign: {
                CPlayList edited(target);
                edited.Add(Located("b" + std::to_string(added++) + ".mid"));
                target.Assign(edited);
                break;
            }
            case EStep::Copy:
                copy.Assign(playlist_);
                list = &copy;
                break;
            }
            ASSERT_EQ(Pool(list), expected()) << static_cast<int>(step);
        }
    }
    EXPECT_TRUE(prompter_.prompts.empty());
}

TEST_F(RandomListsTest, NamesThatShareAKeyEachFindTheirOwnEntryAfterAChange)
{
    // Two names whose keys are equal, found among enough names that a pair must exist.
    std::map<std::uint32_t, std::string> seen;
    std::string first, second;
    for (int i = 0; first.empty(); ++i) {
        ASSERT_LT(i, 2000000);
        char name[32];
        std::snprintf(name, sizeof name, "k%07d.mid", i);
        const auto [at, fresh] = seen.emplace(CEntryPool::KeyOf(name), name);
        if (!fresh) {
            first = std::min(at->second, std::string(name));
            second = std::max(at->second, std::string(name));
        }
    }
    seen.clear();
    // Entries between the two, so that neither is the other's neighbour.
    playlist_.Add(Located(first));
    playlist_.Add(Located(second));
    for (int i = 0; i < 20; ++i) {
        // "k0000123_05.mid" sorts after "k0000123.mid" and before any larger number.
        const std::string between =
            first.substr(0, first.size() - 4) + "_" + std::to_string(10 + i);
        playlist_.Add(Located(between + ".mid"));
    }
    for (const std::string& drawnFirst : {first, second}) {
        SCOPED_TRACE(drawnFirst);
        lists_.Rebuild(CRandomLists::kAllKinds, playlist_, settings_);
        // Draw until one of the two has come.
        for (std::multiset<std::string> pool = Pool(); pool.count(drawnFirst) == 1; pool = Pool())
            lists_.NextRandomSong(playlist_, settings_, prompter_);
        if (Pool().count(first) + Pool().count(second) == 0) continue;  // both came together
        const std::string kept = Pool().count(first) ? first : second;
        const std::multiset<std::string> before = Pool();
        // Entries come before both; each member must still name its own entry.
        playlist_.Add(Located("a0.mid"));
        playlist_.Add(Located("a1.mid"));
        EXPECT_EQ(Pool(), before);
        EXPECT_EQ(Pool().count(kept), 1u);
        playlist_.RemoveByName("a0.mid");
        playlist_.RemoveByName("a1.mid");
    }
}

// Two names "tune_NNNNNNN.mid" whose keys are equal, the smaller first: a birthday search
// meets one within about a hundred thousand names.
std::pair<std::string, std::string> NamesSharingAKey()
{
    static const std::pair<std::string, std::string> pair = [] {
        std::unordered_map<std::uint32_t, int> seen;
        seen.reserve(1 << 18);
        for (int i = 0; i < 4000000; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "tune_%07d.mid", i);
            const auto [at, fresh] = seen.emplace(CEntryPool::KeyOf(name), i);
            if (fresh) continue;
            char other[32];
            std::snprintf(other, sizeof other, "tune_%07d.mid", at->second);
            return std::make_pair(std::string(other), std::string(name));
        }
        return std::make_pair(std::string(), std::string());
    }();
    return pair;
}

TEST_F(RandomListsTest, NamesThatShareAKeyAndSortSideBySideKeepTheirOwnSongs)
{
    // "A" and "B" share a key and are neighbours in the list; "a0" sorts before both and
    // "z0" after. A member that took the entry of its key nearest its old place would take
    // the other name of the pair after most of these changes.
    const auto [first, second] = NamesSharingAKey();
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(CEntryPool::KeyOf(first), CEntryPool::KeyOf(second));
    ASSERT_LT(CompareFileNames(first, second), 0);
    const auto name = [&, first = first, second = second](const std::string& symbol) {
        return symbol == "A" ? first : symbol == "B" ? second : symbol + ".mid";
    };
    struct SCase {
        const char* what;
        std::vector<std::string> list;
        std::string drawnFirst;  // taken out of the pool before the changes, or ""
        // "+x" adds x, "-x" removes it, "=" lets the pools see the list as it is then.
        std::vector<std::string> changes;
        // The pool after the changes; "" for a member whose name left the list.
        std::vector<std::string> pool;
    };
    const SCase kCases[] = {
        {"an entry comes before the pair", {"A", "B", "z0"}, "", {"+a0"}, {"A", "B", "z0"}},
        {"an entry before the pair leaves", {"a0", "A", "B"}, "", {"-a0"}, {"", "A", "B"}},
        {"the first of the pair leaves", {"A", "B", "z0"}, "", {"-A"}, {"", "B", "z0"}},
        {"the second of the pair leaves", {"a0", "A", "B"}, "", {"-B"}, {"a0", "A", ""}},
        {"the first was drawn, an entry comes", {"A", "B", "z0"}, "A", {"+a0"}, {"B", "z0"}},
        {"the second was drawn, one leaves", {"a0", "A", "B"}, "B", {"-a0"}, {"", "A"}},
        {"the first leaves and comes back", {"A", "B"}, "", {"-A", "=", "+A"}, {"A", "B"}},
        {"the second comes after the fill",
         {"a0", "A", "z0"},
         "",
         {"+B", "=", "-a0"},
         {"", "A", "z0"}},
    };
    for (const SCase& c : kCases) {
        SCOPED_TRACE(c.what);
        playlist_.Clear();
        for (const std::string& symbol : c.list) playlist_.Add(Located(name(symbol)));
        std::multiset<std::string> expected;
        for (const std::string& symbol : c.pool)
            expected.insert(symbol.empty() ? std::string() : name(symbol));
        SeedRandom(3);
        lists_.Rebuild(CRandomLists::kAllKinds, playlist_, settings_);
        if (!c.drawnFirst.empty()) {
            // Refilled until the wanted name is the first drawn.
            for (int tries = 0;; ++tries) {
                ASSERT_LT(tries, 200);
                const CSongFile song = lists_.NextRandomSong(playlist_, settings_, prompter_);
                if (song.GetFilename() == name(c.drawnFirst)) break;
                lists_.Rebuild(CRandomLists::kAllKinds, playlist_, settings_);
            }
        }
        for (const std::string& change : c.changes) {
            if (change == "=") {
                Pool();
            } else if (change[0] == '+') {
                ASSERT_TRUE(playlist_.Add(Located(name(change.substr(1))))) << change;
            } else {
                ASSERT_TRUE(playlist_.RemoveByName(name(change.substr(1)))) << change;
            }
        }
        EXPECT_EQ(Pool(), expected);
        if (expected.count("") > 0) continue;
        // The rest of the cycle plays each of the pool's songs once.
        std::multiset<std::string> played;
        for (std::size_t i = 0; i < expected.size(); ++i)
            played.insert(lists_.NextRandomSong(playlist_, settings_, prompter_).GetFilename());
        EXPECT_EQ(played, expected);
    }
    EXPECT_TRUE(prompter_.prompts.empty());
}

}  // namespace
