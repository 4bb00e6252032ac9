// Tests of the Options sheet's field rules: channels, delays, player paths, the Play-box
// rule, the placeholders and the Incoming Directory with its Directory List conflict.
#include "app/OptionRules.h"

#include "fakes/CFakePrompter.h"
#include "fakes/CMemoryFileSystem.h"
#include "player/CJinglorSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A comma decides how the text is treated. With one, the pieces are trimmed, empty ones dropped
// and the rest joined by single blanks, so "#a, #b,,#c " becomes "#a #b #c". Without one, only the
// ends are trimmed.
TEST(OptionRulesTest, NormalizeChannelList)
{
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"", ""},
        {"#a, #b,,#c ", "#a #b #c"},
        {"#a, #b,,#c", "#a #b #c"},
        {"  #solo  ", "#solo"},
        {"#a #b", "#a #b"},  // no commas: only trimmed
        {",,, ,", ""},       // nothing but separators
        {",#x,", "#x"},
        {"\t#tab ,\t#b", "#tab #b"},  // tabs are blanks too
        {"#a,#b,#c,#d", "#a #b #c #d"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalizeChannelList(c.typed), c.stored) << c.typed;
}

TEST(OptionRulesTest, DelayTextIsClampedToTheRange)
{
    // The previous value counts only when the text does not begin with a number: "abc" keeps 4,
    // while "8s" gives 8. Numbers are forced into 0 to 30, and those too long for any integer type
    // must land on the limit of their sign instead of wrapping around.
    const struct {
        const char* typed;
        int previous;
        int stored;
    } cases[] = {
        {"45", 3, 30},
        {"-3", 3, 0},
        {"30", 3, 30},
        {"0", 3, 0},
        {"7", 3, 7},
        {" 12 ", 3, 12},
        {"+5", 3, 5},
        {"31", 3, 30},
        {"99999999999999999999", 3, 30},
        {"-99999999999999999999", 3, 0},
        {"", 4, 4},
        {"abc", 4, 4},
        {"-", 4, 4},
        {"8s", 4, 8},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDelayText(c.typed, c.previous), c.stored) << c.typed;
    // The arrows share the limits of the typed text, so a step past either end stays there.
    EXPECT_EQ(ClampDelay(31), 30);  // the up arrow at 30
    EXPECT_EQ(ClampDelay(-1), 0);   // the down arrow at 0
}

TEST(OptionRulesTest, PlayerPathRule)
{
    CMemoryFileSystem fs;
    // The name on the disk differs in case from the typed "real.exe", so the lookup must ignore
    // case. What gets stored is the typed form, not the one on the disk.
    fs.AddFile("/opt/players/Real.EXE");
    // Only a path ending in ".exe", in any case, is checked against the disk. Everything else is
    // taken as typed, and an empty text is accepted and clears the player.
    const struct {
        const char* typed;
        bool accepted;
        const char* stored;
    } cases[] = {
        {"", true, ""},
        {"c:\\tools\\nothere.exe", false, "/usr/bin/old"},
        {"/opt/players/missing.Exe", false, "/usr/bin/old"},
        {"/opt/players/real.exe", true, "/opt/players/real.exe"},  // found without regard to case
        {"c:\\tools\\player", true, "c:\\tools\\player"},          // no ".exe": taken as typed
        {"/usr/bin/MyPlayer", true, "/usr/bin/MyPlayer"},          // case kept
        {"mpv", true, "mpv"},
    };
    for (const auto& c : cases) {
        // Each row starts from a known player, so a refused path can be seen to leave the old
        // value alone.
        std::string player = "/usr/bin/old";
        EXPECT_EQ(AcceptPlayerPath(c.typed, fs, player), c.accepted) << c.typed;
        EXPECT_EQ(player, c.stored) << c.typed;
    }
}

TEST(OptionRulesTest, PlayBoxRuleClearsPlayOfKindsWithoutPlayer)
{
    CJinglorSettings s;
    // All the boxes start ticked, so each 0 found later was written by the rule.
    for (int& p : s.Play) p = 1;
    s.Players[1] = "";
    s.Players[2] = "/usr/bin/mpg123";
    s.Players[3] = "";
    // The call does two things: it clears Play for the kinds without a player, and it returns
    // which boxes may be ticked. With only Players[2] set, boxes 0 and 2 stay enabled.
    const std::array<bool, 4> enabled = ApplyPlayBoxRule(s);
    EXPECT_EQ(enabled, (std::array<bool, 4>{true, false, true, false}));
    EXPECT_EQ(s.Play[0], 1);  // MIDI needs no player
    EXPECT_EQ(s.Play[1], 0);
    EXPECT_EQ(s.Play[2], 1);
    EXPECT_EQ(s.Play[3], 0);

    // A player given again enables the box but does not tick it.
    s.Players[1] = "/usr/bin/xmp";
    EXPECT_TRUE(ApplyPlayBoxRule(s)[1]);
    EXPECT_EQ(s.Play[1], 0);
}

TEST(OptionRulesTest, Placeholders)
{
    EXPECT_EQ(PlaceholderText("", kNoIncomingPlaceholder), "<None set>");
    EXPECT_EQ(PlaceholderText("/in/", kNoIncomingPlaceholder), "/in/");
    EXPECT_EQ(TextWithoutPlaceholder("<None selected>", kNoPlayerPlaceholder), "");
    // Only the exact placeholder counts as empty. One blank more makes it ordinary text, which is
    // returned unchanged.
    EXPECT_EQ(TextWithoutPlaceholder("<None selected> ", kNoPlayerPlaceholder), "<None selected> ");
    EXPECT_EQ(std::string(kAnyChannelPlaceholder), "<Any/all channels you are on>");
    EXPECT_EQ(std::string(kCurrentWindowPlaceholder), "<Current Window or Status Window>");
}

class IncomingDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The disk spells this folder "Incoming" while the Directory List below has "incoming", so
        // the tests can tell which spelling a rule stores and whether it compares without regard
        // to case.
        fs_.AddFolder("/home/u/Incoming/");
        fs_.AddFolder("/home/u/music/");
        settings_.AddDirectory("/home/u/music/");
        settings_.AddDirectory("/home/u/incoming/");
        settings_.DirIncoming = "/old/";
    }
    std::vector<std::string> Dirs() const { return settings_.GetDirList(); }

    CMemoryFileSystem fs_;
    CFakePrompter prompter_;
    CJinglorSettings settings_;
};

TEST_F(IncomingDirectoryTest, FieldTextIsCheckedSeparatedAndLowerCased)
{
    // A folder must exist to be accepted, but the empty text needs none and clears the setting.
    // "/home/u/MUSIC/" turns into "/home/u/music/" because the disk spells it so.
    const struct {
        const char* typed;
        bool accepted;
        const char* stored;
    } cases[] = {
        {"/home/u/music", true, "/home/u/music/"},
        {"/home/u/MUSIC/", true, "/home/u/music/"},
        {"/nowhere/at/all", false, "/old/"},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        // Only the Incoming Directory is put back. The first row has already taken
        // "/home/u/music/" out of the Directory List, so the list is not checked in this loop.
        settings_.DirIncoming = "/old/";
        const SIncomingResult r = ApplyIncomingDirectoryText(settings_, c.typed, fs_, prompter_);
        EXPECT_EQ(r.accepted, c.accepted) << c.typed;
        EXPECT_EQ(settings_.DirIncoming, c.stored) << c.typed;
    }
}

TEST_F(IncomingDirectoryTest, FieldFolderInTheDirectoryListLeavesIt)
{
    // Three spellings meet here: "INCOMING" as typed, "Incoming" on the disk and "incoming" in the
    // list. The list entry must still be recognised and removed.
    const SIncomingResult r =
        ApplyIncomingDirectoryText(settings_, "/home/u/INCOMING", fs_, prompter_);
    EXPECT_TRUE(r.accepted);
    EXPECT_TRUE(r.removedFromDirList);
    // Stored as the disk spells it, whatever case was typed.
    EXPECT_EQ(settings_.DirIncoming, "/home/u/Incoming/");
    EXPECT_EQ(Dirs(), std::vector<std::string>{"/home/u/music/"});
    ASSERT_EQ(prompter_.Texts().size(), 1u);
    EXPECT_EQ(prompter_.LastText(),
              "The directory you entered was already in your directory list.\nIt has been "
              "removed from the list so that it won't interfere with your Incoming Directory.");

    // A refused text says nothing and changes nothing.
    ApplyIncomingDirectoryText(settings_, "/home/u/gone", fs_, prompter_);
    EXPECT_EQ(prompter_.Texts().size(), 1u);
    EXPECT_EQ(settings_.DirIncoming, "/home/u/Incoming/");
}

TEST_F(IncomingDirectoryTest, ChosenFolderGetsASeparatorAndItsOwnMessage)
{
    // This rule is given no file system, so the folder is neither looked up nor respelled: the
    // chosen "incoming" is kept although the disk has "Incoming".
    SIncomingResult r = ApplyChosenIncomingDirectory(settings_, "/home/u/incoming", prompter_);
    EXPECT_TRUE(r.removedFromDirList);
    EXPECT_EQ(settings_.DirIncoming, "/home/u/incoming/");
    EXPECT_EQ(Dirs(), std::vector<std::string>{"/home/u/music/"});
    EXPECT_EQ(prompter_.LastText(),
              "The directory you selected was already in your directory list.\nIt has been "
              "removed from the list so that it won't interfere with your Incoming Directory.");

    // The root already ends in a separator and must not get a second one. It is not in the
    // Directory List, so the prompt count stays at one.
    r = ApplyChosenIncomingDirectory(settings_, "/", prompter_);
    EXPECT_FALSE(r.removedFromDirList);
    EXPECT_EQ(settings_.DirIncoming, "/");
    EXPECT_EQ(prompter_.Texts().size(), 1u);
}

}  // namespace
