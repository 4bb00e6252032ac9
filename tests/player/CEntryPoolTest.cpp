// Tests of the entry pool: taking an entry out moves the last into its place (as a vector
// would with swap-with-last), kept names stay with their members, emptying starts afresh,
// names that the list takes for the same file share a key, and the places of shared keys
// are exactly those.
#include "player/CEntryPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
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

TEST(CEntryPool, KeysFoldExactlyTheAsciiLettersAtEveryPlace)
{
    // Names of every length around the eight-byte steps, with each byte value at each
    // place: the byte and the same byte with its 0x20 bit flipped give one key exactly
    // when they are one ASCII letter in two cases, and any byte but 'q' or 'Q' changes
    // the key of a name of 'q's.
    for (std::size_t length = 1; length <= 19; ++length) {
        const std::uint32_t plain = CEntryPool::KeyOf(std::string(length, 'q'));
        for (std::size_t at = 0; at < length; ++at) {
            for (int value = 0; value < 256; ++value) {
                std::string name(length, 'q');
                name[at] = static_cast<char>(value);
                std::string flipped = name;
                flipped[at] = static_cast<char>(value ^ 0x20);
                const bool letter = (value | 0x20) >= 'a' && (value | 0x20) <= 'z';
                ASSERT_EQ(CEntryPool::KeyOf(name) == CEntryPool::KeyOf(flipped), letter)
                    << length << " " << at << " " << value;
                if ((value | 0x20) != 'q') {
                    ASSERT_NE(CEntryPool::KeyOf(name), plain)
                        << length << " " << at << " " << value;
                }
            }
        }
    }
    // The length counts: trailing zero bytes are not padding.
    for (std::size_t length = 0; length < 17; ++length)
        EXPECT_NE(CEntryPool::KeyOf(std::string(length, '\0')),
                  CEntryPool::KeyOf(std::string(length + 1, '\0')))
            << length;
}

TEST(CEntryPool, KeptNamesStayWithTheirMembersAsMembersMoveAndGo)
{
    // Members 0..7, every third keeping its name "nN"; then taken out in these orders,
    // against a model of (number, name) pairs under swap-with-last.
    const std::vector<std::size_t> kRemovals[] = {
        {}, {0}, {7}, {6, 0, 0}, {3, 3, 3, 3}, {7, 6, 5, 4, 3, 2, 1, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const std::vector<std::size_t>& removals : kRemovals) {
        CEntryPool pool;
        std::vector<std::pair<std::uint32_t, std::string>> model;
        for (std::uint32_t n = 0; n < 8; ++n) {
            pool.Add(n, n + 100);
            const std::string name = n % 3 == 0 ? "n" + std::to_string(n) : "";
            if (!name.empty()) pool.SetName(n, name);
            model.emplace_back(n, name);
        }
        // A member keeps its name when it is pointed elsewhere, or at nothing.
        pool.Repoint(3, CEntryPool::kGone);
        pool.Repoint(3, 3);
        pool.SetName(6, "n6");
        const auto check = [&] {
            ASSERT_EQ(pool.Size(), model.size());
            for (std::size_t i = 0; i < pool.Size(); ++i) {
                EXPECT_EQ(pool.At(i), model[i].first) << i;
                EXPECT_EQ(pool.HasName(i), !model[i].second.empty()) << i;
                EXPECT_EQ(pool.NameAt(i), model[i].second) << i;
                EXPECT_EQ(pool.KeyAt(i), model[i].first + 100) << i;
            }
        };
        check();
        for (std::size_t at : removals) {
            pool.RemoveAt(at);
            if (at + 1 != model.size()) model[at] = model.back();
            model.pop_back();
            check();
        }
        pool.Clear();
        pool.Add(1, 2);
        EXPECT_FALSE(pool.HasName(0));
        EXPECT_EQ(pool.KeyAt(0), 2u);
    }
}

TEST(CEntryPool, TheBiggestNumberStaysApartFromTheMarks)
{
    CEntryPool pool;
    pool.Add(CEntryPool::kMaxEntry, 5);
    pool.SetName(0, "x.mid");
    EXPECT_EQ(pool.At(0), CEntryPool::kMaxEntry);
    pool.Repoint(0, CEntryPool::kGone);
    EXPECT_EQ(pool.At(0), CEntryPool::kGone);
    EXPECT_EQ(pool.LastPlace(0), CEntryPool::kMaxEntry);
    pool.Repoint(0, 0);
    EXPECT_EQ(pool.At(0), 0u);
    EXPECT_EQ(pool.NameAt(0), "x.mid");
    EXPECT_EQ(pool.KeyAt(0), 5u);
}

TEST(CEntryPool, PlacesOfSharedKeysAreThoseOfKeysThatComeTwice)
{
    using Keys = std::vector<std::uint32_t>;
    struct SCase {
        Keys keys;
        Numbers places;
    };
    const SCase kCases[] = {
        {{}, {}},
        {{7}, {}},
        {{1, 2, 3, 4}, {}},
        {{9, 9}, {0, 1}},
        {{5, 1, 5, 2, 5}, {0, 2, 4}},
        {{3, 8, 8, 3}, {0, 1, 2, 3}},
        // Equal low bits are not equal keys, and equal keys differ in no bit.
        {{0x00000001u, 0x10000001u, 0x80000001u, 0xFFFFFFFFu, 0x7FFFFFFFu}, {}},
        {{0xFFFFFFFFu, 0, 0xFFFFFFFFu}, {0, 2}},
    };
    for (const SCase& c : kCases) EXPECT_EQ(CEntryPool::PlacesOfSharedKeys(c.keys), c.places);

    // Against counting, with keys from a range small enough to repeat and from all 32 bits.
    std::mt19937 random(11);
    for (const std::uint32_t range : {50u, 5000u, 0xFFFFFFFFu}) {
        for (const std::size_t size : {std::size_t{100}, std::size_t{20000}}) {
            Keys keys(size);
            std::map<std::uint32_t, int> counts;
            std::uniform_int_distribution<std::uint32_t> draw(0, range);
            for (std::uint32_t& key : keys) ++counts[key = draw(random)];
            Numbers expected;
            for (std::size_t i = 0; i < size; ++i)
                if (counts[keys[i]] > 1) expected.push_back(static_cast<std::uint32_t>(i));
            EXPECT_EQ(CEntryPool::PlacesOfSharedKeys(keys), expected) << range << " " << size;
        }
    }
}

}  // namespace
