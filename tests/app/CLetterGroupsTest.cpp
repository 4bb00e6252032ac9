// Tests of the letter groups: reading, the list texts, Group, Ungroup, Ungroup All, the
// button states and what hand-edited texts become.
#include "app/CLetterGroups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

int IndexOf(const CLetterGroups& g, const std::string& text)
{
    const Texts t = g.ShowTexts();
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i] == text) return static_cast<int>(i);
    return -1;
}

TEST(LetterGroupsTest, DefaultShowsEveryCharacterAndWritesBackExactly)
{
    CLetterGroups g;
    g.Read(CLetterGroups::kUngrouped);
    const Texts texts = g.ShowTexts();
    ASSERT_EQ(texts.size(), 27u);
    EXPECT_EQ(texts.front(), "#");
    EXPECT_EQ(texts[1], "A");
    EXPECT_EQ(texts.back(), "Z");
    EXPECT_EQ(g.Write(), CLetterGroups::kUngrouped);
}

TEST(LetterGroupsTest, GroupBAndEAbsorbsWhatLiesBetween)
{
    CLetterGroups g;
    g.Read(CLetterGroups::kUngrouped);
    const int b = IndexOf(g, "B");
    const int e = IndexOf(g, "E");
    EXPECT_TRUE(g.CanGroup({b, e}));
    EXPECT_FALSE(g.CanUngroup({b, e}));
    ASSERT_TRUE(g.Group({e, b}));  // order of selection does not matter
    const Texts texts = g.ShowTexts();
    EXPECT_EQ(texts.size(), 24u);
    EXPECT_EQ(texts[b], "B-E");
    EXPECT_EQ(texts[b + 1], "F");
    EXPECT_EQ(IndexOf(g, "C"), -1);
    EXPECT_EQ(IndexOf(g, "D"), -1);
    EXPECT_EQ(g.Write(), "## AA BE FF GG HH II JJ KK LL MM NN OO PP QQ RR SS TT UU VV WW XX YY ZZ");

    // Ungroup restores B, C, D and E.
    EXPECT_TRUE(g.CanUngroup({b}));
    ASSERT_TRUE(g.Ungroup({b}));
    EXPECT_EQ(g.Write(), CLetterGroups::kUngrouped);
}

TEST(LetterGroupsTest, GroupingRunsAndUngroupingSome)
{
    const struct {
        const char* before;
        std::vector<int> selected;
        bool group;  // else ungroup
        const char* after;
    } cases[] = {
        {"## AC DD EF GZ", {1, 3}, true, "## AF GZ"},  // DD between is absorbed
        {"## AC DD EF GZ", {0, 1}, true, "#C DD EF GZ"},
        {"## AC DD EF GZ", {1, 3}, false, "## AA BB CC DD EE FF GZ"},
        {"## AC DD EF GZ", {0, 2}, false, "## AC DD EF GZ"},  // single characters stay
        {"## AC DD EF GZ", {}, false, "## AC DD EF GZ"},
        {"## AC DD EF GZ", {2}, true, "## AC DD EF GZ"},  // one item: nothing
        {"#Z", {0}, false, CLetterGroups::kUngrouped},
        {"## AC", {0, 1, 7, -4}, true, "#C"},  // positions past the table ignored
    };
    for (const auto& c : cases) {
        CLetterGroups g;
        g.Read(c.before);
        if (c.group) g.Group(c.selected);
        else g.Ungroup(c.selected);
        EXPECT_EQ(g.Write(), c.after) << c.before;
    }
}

TEST(LetterGroupsTest, ButtonStates)
{
    CLetterGroups g;
    g.Read("## AC DD");
    EXPECT_FALSE(g.CanGroup({1}));
    EXPECT_FALSE(g.CanGroup({}));
    EXPECT_TRUE(g.CanGroup({0, 2}));
    EXPECT_FALSE(g.CanUngroup({0, 2}));
    EXPECT_TRUE(g.CanUngroup({0, 1}));
    EXPECT_FALSE(g.CanUngroup({}));
}

TEST(LetterGroupsTest, UngroupAllAfterAnyGroupingRestoresTheDefault)
{
    for (const char* start : {"#Z", "## AM NZ", "", "AA BB"}) {
        CLetterGroups g;
        g.Read(start);
        g.UngroupAll();
        EXPECT_EQ(g.Write(), CLetterGroups::kUngrouped) << start;
    }
}

TEST(LetterGroupsTest, HandEditedTextsKeepOnlyRealGroups)
{
    const struct {
        const char* ini;
        const char* read;
    } cases[] = {
        {"## AC  DD", "## AC"},       // reading stops at the first empty word
        {"## ABC DD", "## DD"},       // a word of three characters is no group
        {"## CA DD", "## DD"},        // out of order
        {"## a1 DD", "## DD"},        // outside the alphabet
        {"## AD BB EE", "## AD EE"},  // BB lies inside AD
        {"DD AA", "DD"},              // not in alphabet order
        {"", ""},
    };
    for (const auto& c : cases) {
        CLetterGroups g;
        g.Read(c.ini);
        EXPECT_EQ(g.Write(), c.read) << c.ini;
    }
    // Repeated words overlap the first: a long text still gives each character once.
    std::string many;
    for (int i = 0; i < 40; ++i) many += "## ";
    CLetterGroups g;
    g.Read(many + CLetterGroups::kUngrouped);
    EXPECT_EQ(g.Write(), CLetterGroups::kUngrouped);
}

}  // namespace
