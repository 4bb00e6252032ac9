// Tests of the directory dialogs' rules: Add New... of Select Directory, Add and Add Subdirs
// of Search-Directory Setup, and their Incoming Directory conflicts.
#include "app/DirectoryListRules.h"

#include "fakes/CFakePrompter.h"
#include "fakes/CMemoryFileSystem.h"
#include "player/CJinglorSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Dirs = std::vector<std::string>;

// The rules under test keep one folder from being both in the Directory List and the Incoming
// Directory. They take the prompter as an argument, so settings_ needs no platform here.
class DirectoryListRulesTest : public ::testing::Test {
protected:
    CMemoryFileSystem fs_;
    CFakePrompter prompter_;
    CJinglorSettings settings_;
};

TEST_F(DirectoryListRulesTest, AddNewRefusesTheIncomingDirectoryWhateverItsCase)
{
    settings_.DirIncoming = "/home/u/incoming/";
    // The three spellings cover a missing separator, another case and the stored form; all of them
    // must count as the same folder.
    for (const char* chosen : {"/home/u/incoming", "/HOME/U/Incoming", "/home/u/incoming/"}) {
        EXPECT_FALSE(AddNewDirectory(settings_, chosen, prompter_)) << chosen;
        EXPECT_EQ(prompter_.LastText(),
                  "The directory you selected is the same as your Incoming Directory!  Please "
                  "choose another one or hit CANCEL.");
    }
    EXPECT_TRUE(settings_.GetDirList().empty());
    EXPECT_EQ(settings_.DirIncoming, "/home/u/incoming/");
}

TEST_F(DirectoryListRulesTest, AddNewAddsOnceThenReports)
{
    EXPECT_TRUE(AddNewDirectory(settings_, "/music", prompter_));
    EXPECT_TRUE(prompter_.prompts.empty());
    // "/Music/" is the same folder as the stored "/music/", so it is refused and the first
    // spelling stays in the list.
    EXPECT_FALSE(AddNewDirectory(settings_, "/Music/", prompter_));
    EXPECT_EQ(prompter_.LastText(),
              "The directory you selected is already in your Directory List!");
    EXPECT_EQ(settings_.GetDirList(), Dirs{"/music/"});
}

// Here the new entry wins over the Incoming Directory, where AddNewDirectory would refuse it. The
// folder is added, the setting is emptied and the user is told to set it again.
TEST_F(DirectoryListRulesTest, AddClearsTheIncomingDirectoryItAdds)
{
    settings_.DirIncoming = "/home/u/incoming/";
    EXPECT_TRUE(AddSearchDirectory(settings_, "/home/u/Incoming", prompter_));
    EXPECT_EQ(settings_.DirIncoming, "");
    EXPECT_EQ(settings_.GetDirList(), Dirs{"/home/u/Incoming/"});  // as the tree gave it
    EXPECT_EQ(prompter_.LastText(),
              "The directory you added (/home/u/Incoming/) was set as your Incoming Directory.  "
              "As a result, your Incoming Directory has been cleared and must be reset to ensure "
              "proper operation.");

    // The Incoming Directory is empty by now, so only the rule against duplicates can refuse this
    // folder.
    EXPECT_FALSE(AddSearchDirectory(settings_, "/home/u/incoming/", prompter_));
    EXPECT_EQ(prompter_.LastText(), "Unable to add directory: Already in your directory list.");
    EXPECT_EQ(prompter_.prompts.size(), 2u);
    // An empty choice is refused without a message; the number of prompts stays at two.
    EXPECT_FALSE(AddSearchDirectory(settings_, "", prompter_));
    EXPECT_EQ(prompter_.prompts.size(), 2u);
}

class AddSubdirsTest : public DirectoryListRulesTest {
protected:
    void SetUp() override
    {
        // Naming a deep folder is enough to make its parents known, so "/m/a/a2/" is found
        // although only "/m/a/a2/deep/" is added. The hidden and the locked folder each have a
        // child, which would appear in the list if the walk went into them.
        for (const char* f : {"/m/a/a1/", "/m/a/a2/deep/", "/m/b/", "/m/.hidden/below/",
                              "/m/locked/inner/", "/m/link/"})
            fs_.AddFolder(f);
        fs_.AddFile("/m/a/song.mid");
        fs_.AddFile("/m/notes.txt");
        fs_.unwalkable = {"/m/locked/", "/m/link/"};
    }
};

TEST_F(AddSubdirsTest, WalksDepthFirstSkippingHiddenUnreadableAndLinkedFolders)
{
    // The result counts the folders added: the start, the four in the branch of "/m/a/", then
    // "/m/b/". The files are passed over.
    EXPECT_EQ(AddSearchDirectoryTree(settings_, "/m", fs_, prompter_), 6);
    EXPECT_EQ(settings_.GetDirList(),
              (Dirs{"/m/", "/m/a/", "/m/a/a1/", "/m/a/a2/", "/m/a/a2/deep/", "/m/b/"}));
    EXPECT_TRUE(prompter_.prompts.empty());
}

TEST_F(AddSubdirsTest, FolderAlreadyListedGainsItsMissingSubfoldersSilently)
{
    settings_.AddDirectory("/m/");
    settings_.AddDirectory("/m/a/a1/");
    // Six folders can be reached and two are already listed, so four are added. A listed folder
    // must not end the walk, or nothing below "/m/" would be found.
    EXPECT_EQ(AddSearchDirectoryTree(settings_, "/m/", fs_, prompter_), 4);
    EXPECT_EQ(settings_.GetDirList().size(), 6u);
    EXPECT_TRUE(prompter_.prompts.empty());
}

TEST_F(AddSubdirsTest, IncomingDirectoryBelowIsClearedWithTheMessage)
{
    // The walk starts one level above the Incoming Directory, so the conflict comes up during the
    // descent and brings the message for a subfolder.
    settings_.DirIncoming = "/m/a/a2/";
    AddSearchDirectoryTree(settings_, "/m/a", fs_, prompter_);
    EXPECT_EQ(settings_.DirIncoming, "");
    ASSERT_EQ(prompter_.prompts.size(), 1u);
    EXPECT_EQ(prompter_.LastText(),
              "One of the directories added to your directory list (/m/a/a2/) was set as your "
              "Incoming Directory.  As a result, your Incoming Directory has been cleared and "
              "must be reset to ensure proper operation.");
}

TEST_F(AddSubdirsTest, MissingFolderIsAddedAlone)
{
    // The start folder is added without a check that it exists; only the walk below it finds
    // nothing.
    EXPECT_EQ(AddSearchDirectoryTree(settings_, "/gone", fs_, prompter_), 1);
    EXPECT_EQ(settings_.GetDirList(), Dirs{"/gone/"});
}

}  // namespace
