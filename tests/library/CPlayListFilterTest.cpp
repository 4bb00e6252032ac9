// Tests of the playlist filter's matching rule.
#include "library/CPlayListFilter.h"

#include "library/CSongFile.h"

#include <gtest/gtest.h>

namespace {

// Runs four fixed songs through filters and compares which of them pass. The words are spread over
// filename, title and description so that a search in one field gives another answer than a search
// in all. Two songs have the length -1 and two a known one, which the no-length option tells
// apart. Match and Passes apply the same rule, but Match also changes the filter's texts.
const CSongFile kSummerRain("summer.mid", "Summer rain", "Band", -1);
const CSongFile kRainFile("rain.mid", "Dry", "", 30);
const CSongFile kDescOnly("x.mid", "X", "Wet weather", -1);
const CSongFile kNothing("y.mid", "Y", "", 20);

CPlayListFilter Make(const char* text1, int field1, int logic, const char* text2, int field2,
                     int noLength = 0)
{
    CPlayListFilter f;
    f.FilterStr1 = text1;
    f.FilterField1 = field1;
    f.FilterLogic = logic;
    f.FilterStr2 = text2;
    f.FilterField2 = field2;
    f.FilterNoLength = noLength;
    return f;
}

TEST(CPlayListFilter, DefaultsPassEverything)
{
    CPlayListFilter f;
    EXPECT_EQ(f.FilterNoLength, 0);
    EXPECT_EQ(f.FilterField1, 0);
    EXPECT_EQ(f.FilterField2, 0);
    EXPECT_EQ(f.FilterLogic, 0);
    for (const CSongFile& s : {kSummerRain, kRainFile, kDescOnly, kNothing})
        EXPECT_TRUE(f.Match(s));
}

TEST(CPlayListFilter, Rules)
{
    using F = CPlayListFilter;
    struct SCase {
        const char* name;
        CPlayListFilter filter;
        bool summerRain, rainFile, descOnly, nothing;
    };
    // An empty text matches every song, which decides the rows with an empty text 2: joined by or
    // it lets all pass, by but-not none, and by and it leaves criterion 1 to decide. The no-length
    // option applies on top of the logic: or with two empty texts would pass everything, yet the
    // songs of 30 and 20 seconds are dropped.
    const SCase cases[] = {
        {"title field", Make("Rain", F::kTitles, F::kAlone, "", 0), true, false, false, false},
        {"filename field", Make("RAIN", F::kFilenames, F::kAlone, "", 0), false, true, false,
         false},
        {"description field", Make("wet", F::kDescriptions, F::kAlone, "", 0), false, false, true,
         false},
        {"any field", Make("r", F::kAnyField, F::kAlone, "", 0), true, true, true, false},
        {"out-of-range field is any", Make("wet", 9, F::kAlone, "", 0), false, false, true, false},
        {"or with empty text 2", Make("zzz", 0, F::kOr, "", 0), true, true, true, true},
        {"but not with empty text 2", Make("", 0, F::kButNot, "", 0), false, false, false, false},
        {"and with empty text 2", Make("rain", 0, F::kAnd, "", 0), true, true, false, false},
        {"and", Make("rain", 0, F::kAnd, "band", 0), true, false, false, false},
        {"or", Make("dry", 0, F::kOr, "weather", 0), false, true, true, false},
        {"but not", Make("rain", 0, F::kButNot, "dry", 0), true, false, false, false},
        {"text 2 any field, description only", Make("", 0, F::kAnd, "weather", 0), false, false,
         true, false},
        {"unused criterion 2 with logic alone", Make("", 0, F::kAlone, "nowhere", 1), true, true,
         true, true},
        {"out-of-range logic is criterion 1", Make("y", 0, 7, "zzz", 0), false, true, false, true},
        {"no length only", Make("", 0, F::kAlone, "", 0, 1), true, false, true, false},
        {"no length beats or", Make("", 0, F::kOr, "", 0, 1), true, false, true, false},
    };
    for (const SCase& c : cases) {
        // Match rewrites the filter, so it works on a copy. The table's own filter keeps its
        // capitals for the Passes check below, which shows that Passes ignores case without that
        // rewriting.
        CPlayListFilter f = c.filter;
        EXPECT_EQ(f.Match(kSummerRain), c.summerRain) << c.name;
        EXPECT_EQ(f.Match(kRainFile), c.rainFile) << c.name;
        EXPECT_EQ(f.Match(kDescOnly), c.descOnly) << c.name;
        EXPECT_EQ(f.Match(kNothing), c.nothing) << c.name;
        EXPECT_EQ(c.filter.Passes(kSummerRain), c.summerRain) << c.name;
    }
}

TEST(CPlayListFilter, MatchLeavesTheTextsInLowerCase)
{
    CPlayListFilter f = Make("MIDI", 0, CPlayListFilter::kOr, "Rock", 0);
    const CPlayListFilter before = f;
    EXPECT_FALSE(before.Passes(kNothing));
    EXPECT_EQ(before.FilterStr1, "MIDI");
    // The result does not matter here; the call is made for its side effect on both texts.
    f.Match(kNothing);
    EXPECT_EQ(f.FilterStr1, "midi");
    EXPECT_EQ(f.FilterStr2, "rock");
}

}  // namespace
