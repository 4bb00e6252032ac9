// Tests of CJinglorSettings: defaults, the Directory List operations and finding a file.
#include "player/CJinglorSettings.h"

#include "fakes/CFakeListSink.h"
#include "library/MediaKinds.h"
#include "platform/posix/CPosixFileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Dirs = std::vector<std::string>;

TEST(JinglorSettingsTest, StartsWithTheDocumentedDefaults)
{
    // Built without a platform, which is why the file system pointer checked at the end is null.
    const CJinglorSettings s;
    EXPECT_EQ(s.LetterGrouping,
              "## AA BB CC DD EE FF GG HH II JJ KK LL MM NN OO PP QQ RR SS TT UU VV WW XX YY ZZ");
    EXPECT_EQ(s.PlayListFile, "");
    EXPECT_TRUE(s.GetDirList().empty());
    const int delays[4] = {6, 3, 3, 3};
    for (int kind = 0; kind < 4; ++kind) {
        EXPECT_EQ(s.Delays[kind], delays[kind]) << kind;
        EXPECT_EQ(s.Play[kind], 0) << kind;
        EXPECT_EQ(s.AutoRequest[kind], 0) << kind;
        EXPECT_EQ(s.Broadcast[kind], 0) << kind;
        EXPECT_EQ(s.Players[kind], "") << kind;
    }
    EXPECT_EQ(s.ShowFiltered, 0);
    EXPECT_EQ(s.LocalDisplay, 0);
    EXPECT_EQ(s.RandomPick, 1);
    EXPECT_EQ(s.AltRandom, 0);
    EXPECT_EQ(s.RemoteControl, 0);
    EXPECT_EQ(s.AcceptRequests, 0);
    EXPECT_EQ(s.ColorBroadcast, 1);
    EXPECT_EQ(s.ShowSplash, 1);
    EXPECT_EQ(s.CycleQueue, 0);
    EXPECT_EQ(s.Channels, "");
    EXPECT_EQ(s.TargetWindow, "");
    EXPECT_EQ(s.DirIncoming, "");
    EXPECT_EQ(s.GetPlatform().fs, nullptr);
}

TEST(JinglorSettingsTest, AddDirectoryAppendsASeparatorKeepsOrderAndRefusesTwins)
{
    struct Step {
        std::string path;
        bool added;
    };
    // The steps build up one list, so a refusal depends on the paths before it. "C:\Music" is
    // stored as "C:\Music/", and "c:\music\" then counts as its twin, as neither case nor the kind
    // of separator matters.
    const Step steps[] = {
        {"/music/mods", true},     // gets "/"
        {"/Music/MODS/", false},   // the same folder in another case
        {"/music/mods\\", false},  // "\" and "/" are one separator
        {"/music/Beta/", true},
        {"/music/alpha", true},
        {"C:\\Music", true},  // a path that already ends in "\" keeps it; this one does not
        {"c:\\music\\", false},
        {"/z/", true},
        {"/music/_under", true},  // "_" sorts before letters
        {"", false},
    };
    CJinglorSettings s;
    for (const Step& step : steps) EXPECT_EQ(s.AddDirectory(step.path), step.added) << step.path;
    // Entries keep the spelling they were first added with, but sort as if in lower case: "alpha"
    // comes before "Beta", and "_" (0x5F) before "a" (0x61), though it would follow a capital "A"
    // (0x41).
    EXPECT_EQ(s.GetDirList(), (Dirs{"/music/_under/", "/music/alpha/", "/music/Beta/",
                                    "/music/mods/", "/z/", "C:\\Music/"}));
}

TEST(JinglorSettingsTest, RemoveDirectoryMatchesWithoutRegardToCaseAndAppendsNothing)
{
    CJinglorSettings s;
    // Stored as "D:\Mods/". Removing "D:\Mods" fails because no separator is added to the
    // argument, while "d:\mods\" matches. The later "D:\Mods/" fails only because the entry has
    // gone by then.
    ASSERT_TRUE(s.AddDirectory("D:\\Mods"));
    ASSERT_TRUE(s.AddDirectory("/home/u/midi/"));
    EXPECT_FALSE(s.RemoveDirectory("D:\\Mods"));
    EXPECT_FALSE(s.RemoveDirectory("/home/u/midi"));
    EXPECT_TRUE(s.RemoveDirectory("d:\\mods\\"));
    EXPECT_FALSE(s.RemoveDirectory("D:\\Mods/"));
    EXPECT_TRUE(s.RemoveDirectory("/HOME/U/MIDI/"));
    EXPECT_TRUE(s.GetDirList().empty());
}

TEST(JinglorSettingsTest, BulkAddGivesWhatAddingOneByOneGives)
{
    // Starting from "/c/", the list takes "/b/", "/A/" and "/aa/". "/a" is a twin of "/A/", whose
    // earlier spelling stays; "/c\" and "/C/" are twins of "/c/", and the empty path is refused.
    const std::vector<std::string> paths = {"/b", "/A/", "/a", "/c\\", "/C/", "", "/b/", "/aa"};
    CJinglorSettings one;
    ASSERT_TRUE(one.AddDirectory("/c"));
    // Copied once "/c" is in, so both start from the same list and the bulk way must also check
    // against entries already there.
    CJinglorSettings bulk = one;
    for (const std::string& p : paths) one.AddDirectory(p);
    bulk.AddDirectories(paths);
    EXPECT_EQ(bulk.GetDirList(), one.GetDirList());
    EXPECT_EQ(bulk.GetDirList(), (Dirs{"/A/", "/aa/", "/b/", "/c/"}));
}

TEST(JinglorSettingsTest, CopyCarriesTheDirectoryListAndFillsAListBox)
{
    CJinglorSettings s;
    s.AddDirectory("/b");
    s.AddDirectory("/a");
    s.Channels = "#jinglor";
    const CJinglorSettings copy = s;
    // Added after the copy was made, so the copy must hold a list of its own to stay at two
    // folders.
    s.AddDirectory("/c");
    EXPECT_EQ(copy.GetDirList(), (Dirs{"/a/", "/b/"}));
    EXPECT_EQ(copy.Channels, "#jinglor");

    CFakeListSink sink;
    // Filling has to clear this old item first, and do so with a single reset.
    sink.items = {"stale"};
    copy.FillListBox(sink);
    EXPECT_EQ(sink.items, (Dirs{"/a/", "/b/"}));
    EXPECT_EQ(sink.resets, 1);
}

// Folders and files are made on disk with capitals, while the test asks in lower case, so a find
// depends on the file system object matching names without regard to case. both.mod is in both
// folders and Tune.MID only in Two, which separates search order from plain finding.
class SettingsFindFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/jinglor-set-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = std::string(pattern) + "/";
        ::mkdir((root_ + "One").c_str(), 0777);
        ::mkdir((root_ + "Two").c_str(), 0777);
        std::ofstream(root_ + "Two/Tune.MID") << "x";
        std::ofstream(root_ + "One/both.mod") << "x";
        std::ofstream(root_ + "Two/both.mod") << "x";
    }
    void TearDown() override { EXPECT_EQ(std::system(("rm -rf '" + root_ + "'").c_str()), 0); }
    std::string root_;
    CPosixFileSystem fs_{GetFileType};
};

TEST_F(SettingsFindFileTest, TriesEachFolderInListOrder)
{
    CJinglorSettings s({&fs_, nullptr});
    // Added second-to-first on purpose of order: the list sorts "one/" before "two/", so both.mod
    // is found in "one" although "two" was added earlier.
    s.AddDirectory(root_ + "two");
    s.AddDirectory(root_ + "one");
    // The answer is the stored folder plus the name as asked for, not the spelling on disk,
    // "Two/Tune.MID". The next check shows that such a path still opens the way to the file
    // through fs_.
    EXPECT_EQ(s.FindFile("tune.mid"), root_ + "two/tune.mid");
    EXPECT_TRUE(fs_.FileExists(s.FindFile("tune.mid")));
    EXPECT_EQ(s.FindFile("both.mod"), root_ + "one/both.mod");
    EXPECT_EQ(s.FindFile("none.mid"), "");
    EXPECT_EQ(s.FindFile(""), "");

    // Without a file system the answer is "", even for a name that was found above.
    CJinglorSettings noDisk;
    noDisk.AddDirectory(root_ + "two");
    EXPECT_EQ(noDisk.FindFile("tune.mid"), "");
}

}  // namespace
