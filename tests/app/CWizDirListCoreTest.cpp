// The wizards' Directory List page: the buttons follow the list (never a Back), Modify List
// takes the dialog's copy back however it closed, Next scans only an empty playlist, and the
// desktop's music folder is offered, not added, until the user takes it.
#include "app/CWizDirListCore.h"

#include "CFakeWizardHost.h"
#include "fakes/CFakeListSink.h"
#include "fakes/CFakePrompter.h"
#include "fakes/TempFolder.h"
#include "library/CPlayList.h"
#include "library/MediaKinds.h"
#include "platform/posix/CPosixFileSystem.h"
#include "player/CJinglorSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Drives the Directory List page against a fake wizard host, list and prompter. OnSetActive fills
// the list and sets the buttons, ModifyList and AddSuggested change the settings' folders and
// bring both up to date, and OnWizardNext runs a scan when the playlist is empty. The modify
// dialog and the scan are callbacks on the fake host, so a test can look at the page's data while
// they run. The page works directly on the settings and playlist it is given, and the tests check
// those objects afterwards.
class CWizDirListCoreTest : public ::testing::Test {
protected:
    CTempFolder dir_;
    CPosixFileSystem fs_{GetFileType};
    CFakePrompter prompter_;
    CJinglorSettings settings_{SPlatform{&fs_, &prompter_}};
    CPlayList playlist_{SPlatform{&fs_, &prompter_}};
    CFakeWizardHost host_;
    CFakeListSink list_;
    // Must stay last: it is given the settings, playlist and host declared above, and members are
    // built in that order.
    CWizDirListCore page_{settings_, playlist_, host_};
};

TEST_F(CWizDirListCoreTest, ButtonsFollowTheDirectoryList)
{
    page_.OnSetActive(list_);
    EXPECT_EQ(host_.Last(), EWizardButtons::None);
    EXPECT_TRUE(list_.items.empty());

    settings_.AddDirectory("/music/b");
    settings_.AddDirectory("/music/A");
    page_.OnSetActive(list_);
    EXPECT_EQ(host_.Last(), EWizardButtons::NextOnly);
    // The folders come back sorted, not in the order added, and each has gained a closing slash:
    // /music/b went in first and is listed second.
    EXPECT_EQ(list_.items, (std::vector<std::string>{"/music/A/", "/music/b/"}));
    // Looks at the whole history, not just the last state, so a Back button shown for a moment
    // would fail too.
    for (EWizardButtons b : host_.buttons) {
        EXPECT_NE(b, EWizardButtons::BackNext);
        EXPECT_NE(b, EWizardButtons::BackFinish);
    }
}

// The dialog works on a copy: whatever it did when it closed is taken whole, the Incoming
// Directory it cleared included, and the buttons follow.
TEST_F(CWizDirListCoreTest, ModifyListTakesTheCopyBack)
{
    struct SCase {
        const char* name;
        // Stands in for the user's work in the dialog; it gets the copy the page hands to the
        // host.
        std::function<void(CJinglorSettings&)> dialog;
        std::vector<std::string> list;
        std::string incoming;
        EWizardButtons buttons;
    };
    const SCase cases[] = {
        {"adds a folder",
         [](CJinglorSettings& s) { s.AddDirectory("/m/x"); },
         {"/m/x/"},
         "/in/",
         EWizardButtons::NextOnly},
        {"adds the Incoming Directory, which is cleared",
         [](CJinglorSettings& s) {
             // The row does both steps itself, adding the folder and clearing the Incoming
             // Directory. What is tested is that the page carries both over, an emptied string
             // included.
             s.AddDirectory("/in/");
             s.DirIncoming.clear();
         },
         {"/in/"},
         "",
         EWizardButtons::NextOnly},
        {"closed without a change", [](CJinglorSettings&) {}, {}, "/in/", EWizardButtons::None},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CJinglorSettings settings(SPlatform{&fs_, &prompter_});
        settings.DirIncoming = "/in/";
        CPlayList playlist(SPlatform{&fs_, &prompter_});
        CFakeWizardHost host;
        // Keeps only the address of the copy for the comparison below; the copy may be gone once
        // the dialog returns, so it must not be read through this pointer.
        const CJinglorSettings* seen = nullptr;
        host.searchDirSetup = [&](CJinglorSettings& copy) {
            seen = &copy;
            c.dialog(copy);
            // The page's own settings do not change while the dialog is open.
            EXPECT_TRUE(settings.GetDirList().empty());
        };
        CFakeListSink list;
        CWizDirListCore page(settings, playlist, host);
        // With no folders yet this leaves the buttons at None, so NextOnly in the first two rows
        // can only come from ModifyList.
        page.OnSetActive(list);
        page.ModifyList(list);
        EXPECT_EQ(host.searchDirSetups, 1);
        EXPECT_NE(seen, &settings);
        EXPECT_EQ(settings.GetDirList(), c.list);
        EXPECT_EQ(settings.DirIncoming, c.incoming);
        EXPECT_EQ(list.items, c.list);
        EXPECT_EQ(host.Last(), c.buttons);
    }
}

TEST_F(CWizDirListCoreTest, NextScansAnEmptyPlaylistThroughTheEditor)
{
    settings_.AddDirectory("/m/");
    // A setting other than the folder list, to show that the scan's copy carries more than the
    // folders.
    settings_.Play[0] = 1;
    playlist_.SetTitle("Mine");
    // Clears the flag that setting the title may have left, so that the final IsModified check
    // tells of the scan's result alone.
    playlist_.SetModified(false);
    // Runs inside OnWizardNext. The scan gets copies of both objects, with the folders, switches
    // and title already in them; what it adds to the playlist copy must then show up in the page's
    // own playlist.
    host_.scan = [&](const CJinglorSettings& settings, CPlayList& copy) {
        EXPECT_NE(&settings, &settings_);
        EXPECT_NE(&copy, &playlist_);
        EXPECT_EQ(settings.GetDirList(), settings_.GetDirList());
        EXPECT_EQ(settings.Play[0], 1);
        EXPECT_EQ(copy.GetTitle(), "Mine");
        for (std::string name : {"b.mid", "a.mid", "c.xm"}) copy.AddNewFile(name);
        // a.mid is already in the copy, so this updates that entry instead of adding a fourth: the
        // count ends at 3 and the title becomes Imported.
        copy.UpdateOrAdd(CSongFile("a.mid", "Imported", "info", 30), false);
    };
    page_.OnSetActive(list_);
    EXPECT_EQ(page_.OnWizardNext(), kWizardNextPage);
    EXPECT_EQ(host_.scans, 1);
    EXPECT_EQ(playlist_.GetCount(), 3);
    EXPECT_EQ(playlist_.GetTitle(), "Mine");
    EXPECT_EQ(playlist_.GetSong("a.mid").Title(), "Imported");
    EXPECT_TRUE(playlist_.IsModified());
}

TEST_F(CWizDirListCoreTest, NextLeavesAPlaylistWithEntriesAlone)
{
    settings_.AddDirectory("/m/");
    // One entry is enough to stop the scan, even though a folder is listed and Next is allowed.
    playlist_.Add(CSongFile("loaded.mid", "From the old list", "", 10));
    page_.OnSetActive(list_);
    EXPECT_EQ(page_.OnWizardNext(), kWizardNextPage);
    EXPECT_EQ(host_.scans, 0);
    EXPECT_EQ(playlist_.GetCount(), 1);
}

TEST_F(CWizDirListCoreTest, ScanThatFindsNothingLeavesTheListEmpty)
{
    settings_.AddDirectory("/m/");
    page_.OnSetActive(list_);
    // No scan callback is set, so the scan adds nothing; Next still goes on to the next page.
    EXPECT_EQ(page_.OnWizardNext(), kWizardNextPage);
    EXPECT_EQ(page_.OnWizardNext(), kWizardNextPage);
    // A second pass over the page still finds an empty list and scans again.
    EXPECT_EQ(host_.scans, 2);
    EXPECT_EQ(playlist_.GetCount(), 0);
}

TEST_F(CWizDirListCoreTest, MusicFolderIsOfferedOnlyWhenItExistsAndIsNotListed)
{
    const std::string music = dir_.Dir() + "Music";
    std::filesystem::create_directory(music);
    struct SCase {
        const char* name;
        std::string folder;
        std::vector<std::string> listed;
        std::string offered;
    };
    // An offered folder ends in one slash whether or not it was given with one. The third row
    // lists music/ while the folder is Music, which counts as already listed; a missing folder or
    // an empty name gives an empty offer.
    const SCase cases[] = {
        {"exists", music, {}, music + "/"},
        {"exists, with its separator", music + "/", {"/other/"}, music + "/"},
        {"already listed in another case", music, {dir_.Dir() + "music/"}, ""},
        {"missing", dir_.Dir() + "Nothing", {}, ""},
        {"none known", "", {}, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CJinglorSettings settings(SPlatform{&fs_, &prompter_});
        for (const auto& d : c.listed) settings.AddDirectory(d);
        CWizDirListCore page(settings, playlist_, host_);
        EXPECT_EQ(page.Suggestion(c.folder), c.offered);
        // Asking for the suggestion must not add it: the list is as long as before.
        EXPECT_EQ(settings.GetDirList().size(), c.listed.size());
    }
}

// Music is kept a folder per artist or album: the one click takes the folder with every
// sub-folder a walk enters, as "Add Subdirs ->" does.
TEST_F(CWizDirListCoreTest, TakingTheMusicFolderAddsItWithItsSubfoldersAndFreesTheIncoming)
{
    namespace fs = std::filesystem;
    const std::string music = dir_.Dir() + "Music/";
    // The hidden folder and the link made below are both left out of the expected list, so the
    // walk enters neither, nor the folder beneath .hidden.
    for (const char* d : {"Artist/Album", "Other Artist", ".hidden/deep"})
        fs::create_directories(music + d);
    fs::create_directory_symlink(music + "Artist", music + "Linked");
    // The Incoming Directory is a subfolder, not the music folder itself, so the clearing has to
    // look at every folder the walk adds.
    settings_.DirIncoming = music + "Artist/";
    page_.OnSetActive(list_);
    EXPECT_EQ(host_.Last(), EWizardButtons::None);

    EXPECT_TRUE(page_.AddSuggested(music, list_, prompter_));
    // The parent comes first, then its subfolders in sorted order, each with a closing slash.
    const std::vector<std::string> expected = {music, music + "Artist/", music + "Artist/Album/",
                                               music + "Other Artist/"};
    EXPECT_EQ(settings_.GetDirList(), expected);
    EXPECT_EQ(list_.items, expected);
    EXPECT_EQ(settings_.DirIncoming, "");
    EXPECT_EQ(host_.Last(), EWizardButtons::NextOnly);
    // One message for the whole walk, although four folders were added; it names the one that was
    // the Incoming Directory.
    ASSERT_EQ(prompter_.prompts.size(), 1u);
    EXPECT_EQ(prompter_.prompts[0].text,
              "One of the directories added to your directory list (" + music +
                  "Artist/) was set as your Incoming Directory.  As a result, your Incoming "
                  "Directory has been cleared and must be reset to ensure proper operation.");

    // Taken a second time nothing is added and nothing said; the offer is gone.
    EXPECT_FALSE(page_.AddSuggested(music, list_, prompter_));
    EXPECT_EQ(settings_.GetDirList(), expected);
    EXPECT_EQ(prompter_.prompts.size(), 1u);
    EXPECT_EQ(page_.Suggestion(music), "");
}

}  // namespace
