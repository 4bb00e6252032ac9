// Tests of Edit Information's rules: the time field, OK, and Rename with its failures.
#include "app/CEditInfoCore.h"

#include "fakes/CFakePrompter.h"
#include "fakes/CMemoryFileSystem.h"
#include "library/CPlayList.h"
#include "player/CJinglorSettings.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh in-memory disk, a fake prompter, settings with one search directory and a
// two-song playlist. It builds the core from a list entry, drives one action, then checks the
// core's entry and, for Rename, also the list, the disk or the last prompt. Nothing touches real
// files.
class CEditInfoCoreTest : public ::testing::Test {
protected:
    CEditInfoCoreTest()
    {
        fs_.AddFile("/music/a.mid", "1");
        settings_.AddDirectory("/music/");
        list_.Add(CSongFile("a.mid", "Tune", "Me", 90));
        // Has no matching AddFile, so locating it fails; the length -1 stands for an unknown time.
        list_.Add(CSongFile("b.mid", "", "", -1));
    }

    // Declaration order matters: platform_ takes the addresses of the two fakes, and settings_ and
    // list_ are constructed from platform_.
    CMemoryFileSystem fs_;
    CFakePrompter prompter_;
    SPlatform platform_{&fs_, &prompter_};
    CJinglorSettings settings_{platform_};
    CPlayList list_{platform_};
};

TEST_F(CEditInfoCoreTest, LeavingTheTimeFieldSetsTheLengthAndTheChangedFlag)
{
    CEditInfoCore info(list_.GetSong("a.mid"), list_, settings_);
    EXPECT_FALSE(info.IsChanged());
    EXPECT_EQ(info.TimeLeft("2:30"), "02:30");
    EXPECT_TRUE(info.IsChanged());
    EXPECT_EQ(info.TimeLeft(""), "???");
    EXPECT_EQ(info.Entry().length, -1);
}

TEST_F(CEditInfoCoreTest, OkTakesTheThreeFields)
{
    CEditInfoCore info(list_.GetSong("a.mid"), list_, settings_);
    info.Take("New", "Other", "1:01");
    EXPECT_EQ(info.Entry().Title(), "New");
    EXPECT_EQ(info.Entry().Description(), "Other");
    // 1:01 is 1 * 60 + 1 = 61 seconds.
    EXPECT_EQ(info.Entry().length, 61);
    // Unlike TimeLeft, Take leaves the flag unset even though all three values differ from the old
    // ones.
    EXPECT_FALSE(info.IsChanged());
}

TEST_F(CEditInfoCoreTest, RenameRenamesFileAndEntryAndStaysDoneWhateverFollows)
{
    CEditInfoCore info(list_.GetSong("a.mid"), list_, settings_);
    const bool renamed = info.Rename(
        [](const std::string& current, const CPlayList&, std::string& newName) {
            EXPECT_EQ(current, "a.mid");
            newName = "z.mid";
            return true;
        },
        &prompter_);
    EXPECT_TRUE(renamed);
    EXPECT_TRUE(info.IsChanged());
    EXPECT_EQ(info.Entry().Filename(), "z.mid");
    EXPECT_EQ(info.Entry().GetCachedPath(), "/music/z.mid");
    EXPECT_TRUE(fs_.FileExists("/music/z.mid"));
    EXPECT_EQ(list_.GetSong("z.mid").Title(), "Tune");
    // Looking up an absent name yields a song with an empty filename, which proves the entry was
    // renamed and not duplicated.
    EXPECT_TRUE(list_.GetSong("a.mid").Filename().empty());
}

TEST_F(CEditInfoCoreTest, RenameOfAFileNotFoundOrDeletedMeanwhileChangesNothing)
{
    // b.mid is in no folder: the dialog never opens.
    CEditInfoCore missing(list_.GetSong("b.mid"), list_, settings_);
    int dialogs = 0;
    auto dialog = [&dialogs](const std::string&, const CPlayList&, std::string& n) {
        ++dialogs;
        n = "c.mid";
        return true;
    };
    EXPECT_FALSE(missing.Rename(dialog, &prompter_));
    EXPECT_EQ(prompter_.LastText(), "ERROR: Unable to locate b.mid in your Playlist!");
    EXPECT_EQ(dialogs, 0);

    // a.mid goes from the disk while the dialog is open: RenameFile's own message.
    CEditInfoCore gone(list_.GetSong("a.mid"), list_, settings_);
    // Deleting inside the callback lets the first lookup succeed, so the failure comes from the
    // later rename step and its message carries the full path.
    auto deleting = [this](const std::string&, const CPlayList&, std::string& n) {
        fs_.Remove("/music/a.mid");
        n = "c.mid";
        return true;
    };
    EXPECT_FALSE(gone.Rename(deleting, &prompter_));
    EXPECT_EQ(prompter_.LastText(),
              "ERROR: Unable to locate /music/a.mid - Please verify that this file exists.");
    // The entry is still found under its old name, so the list was not renamed ahead of the file.
    EXPECT_EQ(list_.GetSong("a.mid").Title(), "Tune");
    EXPECT_FALSE(gone.IsChanged());
}

}  // namespace
