// Tests of the Playlist Editor's core without a window: the fields and their two views, the
// Enter walk, Remove and Delete, Rename, the File menu, scanning, Clean Up List, the
// Incoming Directory with its Auditioner, and Import Info. The disk is an in-memory view.
#include "app/CDlgPlayListEditorCore.h"

#include "fakes/CFakeEditorDialogs.h"
#include "fakes/CFakePrompter.h"
#include "fakes/CFakeTrash.h"
#include "fakes/CMemoryFileSystem.h"
#include "player/CIgnoreList.h"
#include "player/IPlayEngine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Stands in for the main window's player. Tests set `state` and count `stops`; a stop also puts
// `state` to Inactive, so code that asks again after stopping sees an idle player.
class CFakeHost final : public IEditorHost {
public:
    EPlayerState state = EPlayerState::Inactive;
    int stops = 0;
    EPlayerState GetPlayerState() const override { return state; }
    void StopPlayback() override
    {
        ++stops;
        state = EPlayerState::Inactive;
    }
};

// The auditioner's engine, with its outcome scripted by `starts`. IsActive answers false
// throughout, so the Playing state that tests expect of the auditioner cannot be read from there.
// HasPlayerEnded keeps the interface's default of false.
class CFakeEngine final : public IPlayEngine {
public:
    bool starts = true;
    std::vector<std::string> played;  // cached paths handed over
    int stops = 0;
    bool Play(const CSongFile& song, const CJinglorSettings&) override
    {
        // Recorded before the result is given, so a start scripted to fail is in the list as well.
        played.push_back(song.GetCachedPath());
        return starts;
    }
    void Stop() override { ++stops; }
    SPlayerReport QueryWinamp() override { return {}; }
    bool IsMidi() const override { return false; }
    bool IsActive() const override { return false; }
    const CSongFile& GetCurrentSong() const override { return none_; }

private:
    // GetCurrentSong returns a reference, so the empty song has to live as long as the engine
    // does.
    CSongFile none_;
};

// Runs the editor core against a disk in memory and scripted answers. A test may call Open several
// times: the editor is replaced, but the disk, the prompter, the dialogs and the ignore list carry
// on, so loops clear whatever would disturb the next case, and a reopened editor finds what the
// earlier one wrote.
class CEditorCoreTest : public ::testing::Test {
protected:
    static constexpr const char* kMusic = "/music/";
    static constexpr const char* kMore = "/more/";
    static constexpr const char* kIncoming = "/incoming/";

    CEditorCoreTest()
    {
        fs_.AddFolder(kMusic);
        fs_.AddFolder(kMore);
        fs_.AddFolder(kIncoming);
        ignore_.SetPath("/prog/jgreqign.lst");
    }

    // The editor as the main window hands it over: copies of a playlist of the given files
    // (each also on disk in /music/) and of settings with /music/ in the Directory List.
    CDlgPlayListEditorCore& Open(const std::vector<std::string>& listed,
                                 const std::string& incoming = kIncoming)
    {
        // The playlist and the settings are locals that end with Open. Tests therefore read and
        // change the editor's own copies through PlayList() and Settings().
        CPlayList master(platform_);
        for (const std::string& name : listed) {
            master.Add(CSongFile(name, "Title " + name, "Desc", 60));
            // Four bytes of content give the "(4 bytes)" that the field tests expect, and the text
            // "1234" lets later tests tell an untouched listed file from one that was replaced.
            fs_.AddFile(std::string(kMusic) + name, "1234");
        }
        CJinglorSettings settings(platform_);
        settings.AddDirectory(kMusic);
        settings.DirIncoming = incoming;
        // With this one flag set a scan starts out looking for the first kind of file, the .mid
        // files. Tests that want other kinds script the dialog's flags.
        settings.Play[0] = 1;
        // The assignment destroys the editor of an earlier Open, so a reference which that call
        // returned must not be used after this.
        editor_ = std::make_unique<CDlgPlayListEditorCore>(platform_);
        editor_->SetPlayList(master);
        editor_->SetSettings(settings);
        editor_->SetDialogs(&dialogs_);
        editor_->SetHost(&host_);
        editor_->SetIgnoreList(&ignore_);
        editor_->SetPlayer(&engine_);
        editor_->SetTrash(&trash_);
        // Comes last because it fills the list box and the combo box from what the setters above
        // handed over. The waiting files are already listed when Open returns.
        editor_->OnInitDialog();
        return *editor_;
    }

    // Open gives the core no view, so the core is using its in-memory one. The cast is unchecked
    // and holds only as long as that is so.
    CEditorMemoryView& View() { return static_cast<CEditorMemoryView&>(editor_->View()); }

    // A user's click on a row of the list box (the list takes the focus first).
    void ClickRow(int row)
    {
        // The order follows a real click: focus, view, row, and then the notification. The handler
        // thus runs with the view and the selection already in place.
        View().FocusControl(EEditorControl::List);
        editor_->SwitchToView(CDlgPlayListEditorCore::kMasterView);
        View().SelectListRow(row);
        editor_->OnListSelectionChange();
    }
    void ClickCombo(int row)
    {
        // The counterpart of ClickRow for the waiting files. It switches to the Audition view
        // first, so the row is taken as one of the incoming files and not of the playlist.
        View().FocusControl(EEditorControl::Combo);
        editor_->SwitchToView(CDlgPlayListEditorCore::kAuditionView);
        View().SelectComboRow(row);
        editor_->OnComboSelectionChange();
    }

    // Keeps the order of the entries, so comparing the result checks the sorting as well as the
    // content.
    std::vector<std::string> Names(const CPlayList& list) const
    {
        std::vector<std::string> names;
        for (const CSongFile& s : list.GetEntries()) names.push_back(s.GetFilename());
        return names;
    }

    CMemoryFileSystem fs_;
    CFakePrompter prompter_;
    // Holds the addresses of the two members above, and the ignore list below is built from it, so
    // the order of declaration matters. The editor is declared last and is therefore destroyed
    // first, while everything it was given still exists.
    SPlatform platform_{&fs_, &prompter_};
    CFakeEditorDialogs dialogs_;
    CFakeHost host_;
    CFakeEngine engine_;
    CIgnoreList ignore_{platform_};
    CFakeTrash trash_{fs_};
    std::unique_ptr<CDlgPlayListEditorCore> editor_;
};

// ---- opening, the fields, the Enter walk ----------------------------------------------

TEST_F(CEditorCoreTest, OpensOnMasterViewWithNothingSelectedEvenWithFilesWaiting)
{
    // A waiting file is put there before opening, to show that it fills the combo box and the
    // status text but does not pull the editor into the Audition view. A change made in the
    // Options dialog does that, as a later test shows.
    fs_.AddFile("/incoming/new.mid", "x");
    CDlgPlayListEditorCore& e = Open({"a.mid", "b.mid"});
    EXPECT_EQ(e.GetCurrentView(), 0);
    EXPECT_EQ(e.GetCurrentIndex(), -1);
    EXPECT_EQ(View().fields.filename, "<No Selection>");
    EXPECT_EQ(View().shownView, 0);
    EXPECT_EQ(View().Rows(), (std::vector<std::string>{"a.mid", "b.mid"}));
    EXPECT_EQ(View().ComboRows(), (std::vector<std::string>{"new.mid"}));
    EXPECT_EQ(
        View().status,
        "There is 1 file waiting to be auditioned.\nUse the combo box above to select a file.");
    EXPECT_EQ(View().enables.listLabel, "Master Playlist (2 files)");
    EXPECT_TRUE(View().enables.scan);
    EXPECT_FALSE(e.IsListChanged());
}

TEST_F(CEditorCoreTest, WithoutIncomingDirectoryTheStatusSaysSoAndTheComboIsEmpty)
{
    Open({"a.mid"}, "");
    EXPECT_EQ(View().status, "No Incoming Directory is set.\nUse the Options dialog to set it.");
    EXPECT_TRUE(View().ComboRows().empty());
    EXPECT_FALSE(View().enables.play);
}

TEST_F(CEditorCoreTest, SelectingARowShowsItsFileWithSizeAndInformation)
{
    Open({"a.mid", "b.mid"});
    ClickRow(1);
    EXPECT_EQ(View().fields.filename, "b.mid (4 bytes)");
    EXPECT_EQ(View().fields.title, "Title b.mid");
    // Open gives its entries a length of 60 seconds, shown here as minutes and seconds.
    EXPECT_EQ(View().fields.time, "01:00");
    EXPECT_TRUE(View().enables.fields);
    EXPECT_TRUE(View().enables.deleteFile);
}

TEST_F(CEditorCoreTest, EnterWalksTitleDescriptionTimeAndBackToTheList)
{
    CDlgPlayListEditorCore& e = Open({"a.mid"});
    ClickRow(0);
    e.Apply();  // from the list
    EXPECT_EQ(View().focus, EEditorControl::Title);
    View().fields.title = "New Title";
    e.Apply();
    EXPECT_EQ(View().focus, EEditorControl::Description);
    EXPECT_EQ(e.PlayList().GetSong("a.mid").Title(), "New Title");
    // Typed while Description still has the focus, so two more Applys follow: one moves on to
    // Time, the next goes back to the list. By then 3:5 has been stored as 3 * 60 + 5 = 185 and is
    // shown with two digits on each side.
    View().fields.time = "3:5";
    e.Apply();
    EXPECT_EQ(View().focus, EEditorControl::Time);
    e.Apply();
    EXPECT_EQ(View().focus, EEditorControl::List);
    EXPECT_EQ(e.PlayList().GetSong("a.mid").length, 185);
    EXPECT_EQ(View().fields.time, "03:05");
}

TEST_F(CEditorCoreTest, LeavingTheTimeFieldStoresAndShowsItNormalised)
{
    struct SCase {
        const char* typed;
        int length;
        const char* shown;
    };
    const SCase cases[] = {{"3:5", 185, "03:05"}, {"abc", -1, "???"},  {"2:30", 150, "02:30"},
                           {"", -1, "???"},       {"95", 95, "01:35"}, {":45", 45, "00:45"}};
    for (const SCase& c : cases) {
        // Opened anew for each case, so the entry starts with a length of 60 and a result of -1
        // must come from what was typed.
        CDlgPlayListEditorCore& e = Open({"a.mid"});
        ClickRow(0);
        View().fields.time = c.typed;
        e.OnFieldLeft();
        EXPECT_EQ(e.PlayList().GetSong("a.mid").length, c.length) << c.typed;
        EXPECT_EQ(View().fields.time, c.shown) << c.typed;
    }
}

TEST_F(CEditorCoreTest, LeavingAFieldWithNothingSelectedChangesNoEntry)
{
    CDlgPlayListEditorCore& e = Open({"a.mid"});
    ClickRow(0);
    e.Remove();  // clears the fields; the record last shown stays a.mid's
    // Puts an entry back under the name the fields showed last, with no row selected. If leaving a
    // field went by that remembered name, the blank title below would overwrite "Kept".
    e.PlayList().Add(CSongFile("a.mid", "Kept", "", 10));
    View().fields.title = "";
    e.OnFieldLeft();
    EXPECT_EQ(e.PlayList().GetSong("a.mid").Title(), "Kept");
}

// ---- Remove and Delete ----------------------------------------------------------------

TEST_F(CEditorCoreTest, RemoveOfSeveralRowsTouchesNothingOnDisk)
{
    CDlgPlayListEditorCore& e = Open({"a.mid", "b.mid", "c.mid", "d.mid"});
    // The rows have a gap on purpose. Removing them one by one from the top by their old numbers
    // would go wrong: once a.mid has gone, row 2 holds d.mid and no longer c.mid.
    View().SelectListRows({0, 2, 3});
    e.OnListSelectionChange();
    EXPECT_TRUE(View().enables.remove);
    EXPECT_FALSE(View().enables.deleteFile);  // three rows: Delete is off
    e.Remove();
    EXPECT_EQ(Names(e.PlayList()), (std::vector<std::string>{"b.mid"}));
    EXPECT_EQ(View().Rows(), (std::vector<std::string>{"b.mid"}));
    EXPECT_TRUE(e.IsListChanged());
    EXPECT_EQ(View().fields.filename, "<No Selection>");
    for (const char* n : {"a.mid", "b.mid", "c.mid", "d.mid"})
        EXPECT_TRUE(fs_.FileExists(std::string(kMusic) + n)) << n;
    EXPECT_EQ(View().enables.listLabel, "Master Playlist (1 file)");
}

TEST_F(CEditorCoreTest, DeleteAsksWithNoAsDefaultAndDeletesOnlyOnYes)
{
    CDlgPlayListEditorCore& e = Open({"a.mid", "b.mid"});
    ClickRow(1);
    prompter_.answers = {EPromptAnswer::No};
    e.Delete();
    ASSERT_EQ(prompter_.prompts.size(), 1u);
    EXPECT_EQ(prompter_.prompts[0].text,
              "Are you sure you want to delete b.mid from your hard drive?");
    EXPECT_EQ(prompter_.prompts[0].defaultAnswer, EPromptAnswer::No);
    EXPECT_TRUE(fs_.FileExists("/music/b.mid"));

    // No second click is needed: after the No, b.mid is still the selected row.
    prompter_.answers = {EPromptAnswer::Yes};
    e.Delete();
    EXPECT_FALSE(fs_.FileExists("/music/b.mid"));
    EXPECT_EQ(trash_.trashed, std::vector<std::string>{"/music/b.mid"});
    EXPECT_TRUE(fs_.FileExists("/music/a.mid"));
    EXPECT_EQ(Names(e.PlayList()), (std::vector<std::string>{"a.mid"}));
    EXPECT_TRUE(e.IsListChanged());
}

// Both Delete buttons put the file in the Trash under the name it has on disk; where the
// folder has no Trash the question says the file goes for good, still with No as default,
// and only Yes deletes it.
TEST_F(CEditorCoreTest, DeleteGoesToTheTrashOrSaysThereIsNone)
{
    // `audition` chooses between the two Delete buttons, `trash` says whether the folder has a
    // Trash, and `gone` is whether the file should have left the disk.
    struct SCase {
        const char* name;
        bool trash;
        bool audition;
        EPromptAnswer answer;
        bool gone;
    };
    const SCase cases[] = {
        {"trash, listed, yes", true, false, EPromptAnswer::Yes, true},
        {"trash, waiting, yes", true, true, EPromptAnswer::Yes, true},
        {"no trash, listed, no", false, false, EPromptAnswer::No, false},
        {"no trash, listed, yes", false, false, EPromptAnswer::Yes, true},
        {"no trash, waiting, no", false, true, EPromptAnswer::No, false},
        {"no trash, waiting, yes", false, true, EPromptAnswer::Yes, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigned into the same object, so the addresses held by platform_ and trash_ stay valid.
        // Unlike clearing `files`, this drops the folders too, so the two that are needed are
        // added again.
        fs_ = CMemoryFileSystem();
        fs_.AddFolder(kMusic);
        fs_.AddFolder(kIncoming);
        trash_.available = c.trash;
        trash_.trashed.clear();
        prompter_.prompts.clear();
        CDlgPlayListEditorCore& e = Open({});
        const std::string disk = c.audition ? "/incoming/Gift Song.mid" : "/music/Gift Song.mid";
        fs_.AddFile(disk, "x");
        if (c.audition) {
            // The file was put on disk after Open had looked at the Incoming Directory, so the
            // combo box has no row for it until this rescan.
            e.RescanIncoming();
            ClickCombo(0);
        } else {
            std::string name = "Gift Song.mid";
            e.PlayList().AddNewFile(name);
            // The entry was added straight to the list, past the view. Initialising again gives
            // the list box a row that can be clicked.
            e.OnInitDialog();
            ClickRow(0);
        }
        prompter_.answers = {c.answer};
        if (c.audition) e.AuditionDelete();
        else e.Delete();
        ASSERT_FALSE(prompter_.prompts.empty());
        // The question uses the list's lower-case name, while the checks on the disk and on the
        // Trash below use the spelling "Gift Song.mid".
        std::string question =
            "Are you sure you want to delete gift song.mid from your hard drive?";
        if (!c.trash)
            question += "\n\nThis folder has no Trash: the file will be deleted for good.";
        EXPECT_EQ(prompter_.prompts[0].text, question);
        EXPECT_EQ(prompter_.prompts[0].defaultAnswer, EPromptAnswer::No);
        EXPECT_EQ(fs_.FileExists(disk), !c.gone);
        // The Trash receives the file only when there is one and the answer was Yes. A deletion
        // for good leaves this record empty, although the file has gone as well.
        EXPECT_EQ(trash_.trashed,
                  c.trash && c.gone ? std::vector<std::string>{disk} : std::vector<std::string>{});
        // Exactly one prompt means that no error message followed the question. If one did, its
        // text is printed.
        EXPECT_EQ(prompter_.prompts.size(), 1u) << prompter_.LastText();
    }
}

TEST_F(CEditorCoreTest, DeleteOfAFileThatIsGoneReportsAndKeepsTheEntry)
{
    CDlgPlayListEditorCore& e = Open({"a.mid"});
    fs_.Remove("/music/a.mid");
    ClickRow(0);
    prompter_.answers = {EPromptAnswer::Yes};
    e.Delete();
    EXPECT_EQ(prompter_.LastText(), "ERROR: Unable to delete !");
    EXPECT_EQ(e.PlayList().GetCount(), 1);
}

// ---- Rename ---------------------------------------------------------------------------

TEST_F(CEditorCoreTest, RenameInMasterViewRenamesFileAndEntryAndSelectsIt)
{
    CDlgPlayListEditorCore& e = Open({"a.mid", "b.mid"});
    ClickRow(0);
    dialogs_.renames = {"z.mid"};
    e.Rename();
    EXPECT_FALSE(fs_.FileExists("/music/a.mid"));
    EXPECT_TRUE(fs_.FileExists("/music/z.mid"));
    const CSongFile z = e.PlayList().GetSong("z.mid");
    EXPECT_EQ(z.Title(), "Title a.mid");
    // The remembered path has to move along with the name, or it would go on pointing at a file
    // that has gone.
    EXPECT_EQ(z.GetCachedPath(), "/music/z.mid");
    EXPECT_EQ(View().Rows(), (std::vector<std::string>{"b.mid", "z.mid"}));
    // The new name sorts behind b.mid, so the entry moves from row 0 to row 1. The selection has
    // to follow the entry and not stay on its old row.
    EXPECT_EQ(e.GetCurrentIndex(), 1);
    EXPECT_EQ(View().ListSelection(), (std::vector<int>{1}));
    EXPECT_EQ(View().fields.filename, "z.mid (4 bytes)");
    EXPECT_FALSE(e.IsListChanged());  // a rename does not call for the locate pass
}

TEST_F(CEditorCoreTest, RenameOfAFileNoFolderHoldsSaysSo)
{
    CDlgPlayListEditorCore& e = Open({"a.mid"});
    fs_.Remove("/music/a.mid");
    ClickRow(0);
    dialogs_.renames = {"z.mid"};
    e.Rename();
    EXPECT_EQ(prompter_.LastText(), "ERROR: Unable to locate a.mid in your Playlist!");
    // A new name is scripted but not used, because the file must be located first and that fails.
    EXPECT_TRUE(dialogs_.renamed.empty());
}

TEST_F(CEditorCoreTest, RenameInAuditionViewWithoutIncomingDirectoryIsRefused)
{
    CDlgPlayListEditorCore& e = Open({"a.mid"}, "");
    e.SwitchToView(1);
    e.Rename();
    EXPECT_EQ(prompter_.LastText(), "ERROR: You have no Incoming Directory set!");
}

TEST_F(CEditorCoreTest, RenameInAuditionViewKeepsTheTitleTypedForTheFile)
{
    fs_.AddFile("/incoming/new.mid", "abc");
    CDlgPlayListEditorCore& e = Open({});
    ClickCombo(0);
    // OnFieldLeft is not called here, so Rename itself must store the typed title before it
    // changes the name.
    View().fields.title = "Fresh";
    dialogs_.renames = {"fresh.mid"};
    e.Rename();
    EXPECT_TRUE(fs_.FileExists("/incoming/fresh.mid"));
    EXPECT_EQ(e.AuditionList().GetSong("fresh.mid").Title(), "Fresh");
    EXPECT_EQ(View().ComboRows(), (std::vector<std::string>{"fresh.mid"}));
}

// ---- File menu ------------------------------------------------------------------------

TEST_F(CEditorCoreTest, SaveWithoutPlayListFileOpensSaveAsAndWritesExactlyThatName)
{
    CDlgPlayListEditorCore& e = Open({"a.mid"});
    dialogs_.fileNames = {"/lists/mine"};
    fs_.AddFolder("/lists/");
    e.Save();
    ASSERT_EQ(dialogs_.fileDialogs.size(), 1u);
    EXPECT_TRUE(dialogs_.fileDialogs[0].save);
    EXPECT_EQ(e.Settings().PlayListFile, "/lists/mine");
    EXPECT_TRUE(fs_.FileExists("/lists/mine"));
    // No extension is added to a name typed without one; the file is written under the name the
    // dialog returned.
    EXPECT_FALSE(fs_.FileExists("/lists/mine.jgm"));
}

// Save As says it saves a playlist and opens where the playlist lives, else in the
// program's data folder, not in whatever folder the program was started from.
TEST_F(CEditorCoreTest, SaveAsIsTitledForAPlaylistAndOpensWhereItLives)
{
    struct SCase {
        std::string playListFile;
        std::string opensIn;
    };
    // With a playlist file set, the dialog is given its full name and not just the folder. Without
    // one it gets the data folder set below.
    const SCase cases[] = {
        {"", "/prog/"},
        {"/lists/old.jgm", "/lists/old.jgm"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.playListFile);
        CDlgPlayListEditorCore& e = Open({"a.mid"});
        e.SetDataFolder("/prog/");
        e.Settings().PlayListFile = c.playListFile;
        dialogs_.fileDialogs.clear();
        e.SaveAs();  // cancelled
        ASSERT_EQ(dialogs_.fileDialogs.size(), 1u);
        EXPECT_EQ(dialogs_.fileDialogs[0].caption, "Save Playlist As");
        EXPECT_EQ(dialogs_.fileDialogs[0].directory, c.opensIn);
        EXPECT_TRUE(dialogs_.fileDialogs[0].save);
        EXPECT_EQ(e.Settings().PlayListFile, c.playListFile);
    }
}

TEST_F(CEditorCoreTest, NewWithoutWizardOrCancelledChangesNothing)
{
    struct SCase {
        EWizardResult result;
        const char* text;
    };
    const SCase cases[] = {
        {EWizardResult::Cancelled, "No changes have been made to your options or your Playlist."},
        {EWizardResult::Unavailable,
         "NOTE: The new-playlist wizard is not part of this build yet.  No changes have been made "
         "to your options or your Playlist."}};
    for (const SCase& c : cases) {
        CDlgPlayListEditorCore& e = Open({"a.mid"});
        dialogs_.wizard = c.result;
        // The script names a playlist file in the settings it is given. The empty PlayListFile
        // checked below shows that nothing of this reaches the editor unless the wizard finished.
        dialogs_.wizardFills = [](CJinglorSettings& s, CPlayList&) { s.PlayListFile = "/x.jgm"; };
        e.NewPlayList();
        EXPECT_EQ(prompter_.LastText(), c.text);
        EXPECT_EQ(e.PlayList().GetCount(), 1);
        EXPECT_TRUE(e.Settings().PlayListFile.empty());
    }
}

TEST_F(CEditorCoreTest, NewFinishedTakesTheWizardsListAndSettingsAndSavesAs)
{
    CDlgPlayListEditorCore& e = Open({"a.mid"});
    dialogs_.wizard = EWizardResult::Finished;
    dialogs_.wizardFills = [](CJinglorSettings& s, CPlayList& list) {
        s.CycleQueue = 1;
        list.Add(CSongFile("n.mid", "", "", -1));
    };
    fs_.AddFolder("/lists/");
    dialogs_.fileNames = {"/lists/new.jgm"};
    e.NewPlayList();
    // a.mid has gone: the wizard's list takes the place of the old one and is not merged into it.
    EXPECT_EQ(Names(e.PlayList()), (std::vector<std::string>{"n.mid"}));
    EXPECT_EQ(e.Settings().CycleQueue, 1);
    EXPECT_EQ(e.Settings().PlayListFile, "/lists/new.jgm");
    EXPECT_TRUE(fs_.FileExists("/lists/new.jgm"));
    EXPECT_EQ(View().Rows(), (std::vector<std::string>{"n.mid"}));
}

TEST_F(CEditorCoreTest, LoadReplacesTheWorkingCopyAndNamesTheFile)
{
    // Written by the playlist's own Save, so the test loads the real format without spelling it
    // out.
    CPlayList other(platform_);
    other.Add(CSongFile("x.mid", "X", "", 5));
    fs_.AddFolder("/lists/");
    ASSERT_TRUE(other.Save("/lists/other.jgm"));
    CDlgPlayListEditorCore& e = Open({"a.mid"});
    dialogs_.fileNames = {"/lists/other.jgm"};
    e.LoadPlayList();
    EXPECT_EQ(Names(e.PlayList()), (std::vector<std::string>{"x.mid"}));
    EXPECT_EQ(e.Settings().PlayListFile, "/lists/other.jgm");
    EXPECT_TRUE(e.IsListChanged());
    EXPECT_EQ(View().Rows(), (std::vector<std::string>{"x.mid"}));
}

// ---- Scan For New Files, Add Specific Files, Clean Up List ----------------------------

TEST_F(CEditorCoreTest, ScanOverTwoFoldersHoldingTheSameNewFileCountsItOnce)
{
    CDlgPlayListEditorCore& e = Open({"a.mid"});
    e.Settings().AddDirectory(kMore);
    fs_.AddFile("/music/Song.MID", "1");
    fs_.AddFile("/more/song.mid", "1");
    // This new name is not added. Open sets Play[0] alone and no scan flags are scripted, so
    // modules are not among the kinds looked for. Song.MID and song.mid count as one name, which
    // leaves one file.
    fs_.AddFile("/more/other.mod", "1");
    e.SetQuietScan(true);
    e.ScanForNewFiles();
    EXPECT_EQ(prompter_.LastText(), "Added 1 file to your list.");
    EXPECT_EQ(Names(e.PlayList()), (std::vector<std::string>{"a.mid", "song.mid"}));
    EXPECT_TRUE(e.IsListChanged());
    // Quiet lasts for a single scan; the next one would show the list dialog again unless it is
    // set anew.
    EXPECT_FALSE(e.IsQuietScan());
    EXPECT_EQ(dialogs_.newFilesShown, 0);
    EXPECT_EQ(dialogs_.progressBegun, 1);
    EXPECT_EQ(dialogs_.progressEnded, 1);
}

TEST_F(CEditorCoreTest, ScanOverManyFoldersFindsEachNewNameOnceInListOrder)
{
    CDlgPlayListEditorCore& e = Open({"a.mid"});
    // Names of every folder fall between those of the others, and some are in several.
    const std::vector<std::pair<std::string, std::vector<std::string>>> folders = {
        {"/music/", {"B.mid", "d.MP3", "z.xm"}}, {"/more/", {"a2.mid", "b.mid", "c.mod", "A.MID"}},
        {"/f3/", {"A1.MID", "e.mp3", "c.mod"}},  {"/f4/", {"zz.it"}},
        {"/f5/", {"d.mp3", "readme.txt"}},
    };
    for (const auto& [folder, names] : folders) {
        fs_.AddFolder(folder);
        // For /music/ this changes nothing, as Open has already put it in the Directory List,
        // which keeps no equal entries.
        e.Settings().AddDirectory(folder);
        for (const std::string& name : names) fs_.AddFile(folder + name, "1");
    }
    // Play[0] alone is set in the settings, yet modules and MP3s are found below. Quiet therefore
    // leaves out the dialog with the found files, not the choice of kinds.
    dialogs_.scanFlags = {1, 1, 1, 1};
    e.SetQuietScan(true);
    e.ScanForNewFiles();
    // The folders hold 13 files. Readme.txt is no music, A.MID is already listed, and b.mid, c.mod
    // and d.mp3 each turn up a second time, which leaves 8.
    EXPECT_EQ(prompter_.LastText(), "Added 8 files to your list.");
    // The order is by kind first and by name within a kind: the .mid files, then the modules, then
    // the MP3s. That is why z.xm stands before d.mp3.
    EXPECT_EQ(Names(e.PlayList()),
              (std::vector<std::string>{"a.mid", "a1.mid", "a2.mid", "b.mid", "c.mod", "z.xm",
                                        "zz.it", "d.mp3", "e.mp3"}));
    // Finding A.MID in /more/ leaves the listed entry and its title alone. A newly found file has
    // its own name as title.
    EXPECT_EQ(e.PlayList().GetSong("a.mid").Title(), "Title a.mid");
    EXPECT_EQ(e.PlayList().GetSong("zz.it").Title(), "zz.it");
}

TEST_F(CEditorCoreTest, ScanTakesOnlyTheTickedKinds)
{
    struct SCase {
        std::vector<int> flags;
        std::vector<std::string> added;
        const char* message;  // empty: the list dialog was shown
    };
    // The flags stand for .mid, modules such as .xm, MP3s, and .ra with .rm, in this order. The
    // middle case finds nothing, so a message names the folders and kinds searched and the list
    // dialog stays away.
    const SCase cases[] = {
        {{0, 0, 0, 1}, {"a.mid", "r.ra", "r.rm"}, ""},
        {{0, 0, 1, 0},
         {"a.mid"},
         "No new files were found.\n\nFolders searched:\n/music/\n\nKinds of files looked "
         "for: MP3s"},
        {{1, 1, 0, 0}, {"a.mid", "m.mid", "t.xm"}, ""},
    };
    for (const SCase& c : cases) {
        CDlgPlayListEditorCore& e = Open({"a.mid"});
        for (const char* n : {"m.mid", "t.xm", "r.ra", "r.rm", "notes.txt"})
            fs_.AddFile(std::string(kMusic) + n, "1");
        dialogs_.scanFlags = c.flags;
        prompter_.prompts.clear();
        // The counter runs on through the cases, so the check below looks at its growth. The files
        // stay on disk as well, but each Open starts again with a.mid alone in the list.
        const int shownBefore = dialogs_.newFilesShown;
        e.ScanForNewFiles();
        EXPECT_EQ(Names(e.PlayList()), c.added);
        EXPECT_EQ(prompter_.LastText(), c.message);
        EXPECT_EQ(dialogs_.newFilesShown, shownBefore + (c.message[0] == 0 ? 1 : 0));
    }
}

TEST_F(CEditorCoreTest, ScanDialogStartsFromThePlayFlagsAndCancelAddsNothing)
{
    CDlgPlayListEditorCore& e = Open({"a.mid"});
    fs_.AddFile("/music/n.mid", "1");
    dialogs_.scanOk = false;
    e.ScanForNewFiles();
    // The dialog is offered the settings' Play flags as its starting choice, here the one set by
    // Open. They are recorded even though the dialog is then cancelled.
    EXPECT_EQ(std::vector<int>(dialogs_.lastScanFlags, dialogs_.lastScanFlags + 4),
              (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(e.PlayList().GetCount(), 1);

    // The list dialog closed without OK adds nothing either, edits or not.
    dialogs_.scanOk = true;
    // Returning false closes the dialog without OK. The found list is emptied first, to show that
    // neither the files found nor the edit made to them has an effect on the playlist.
    dialogs_.newFilesFound = [](CPlayList& found) {
        found.Clear();
        return false;
    };
    e.ScanForNewFiles();
    EXPECT_EQ(e.PlayList().GetCount(), 1);
    EXPECT_FALSE(e.IsListChanged());
}

TEST_F(CEditorCoreTest, ScanAddsTheFoundListAsEditedInTheDialog)
{
    CDlgPlayListEditorCore& e = Open({"a.mid"});
    fs_.AddFile("/music/n.mid", "1");
    fs_.AddFile("/music/o.mid", "1");
    // The dialog works on the found list itself, before anything joins the playlist. A retitled
    // file is therefore added with its new title, and one that was taken out, o.mid, is not added
    // at all.
    dialogs_.newFilesFound = [](CPlayList& found) {
        CSongFile n = found.GetSong("n.mid");
        n.SetTitle("Named");
        found.UpdateOrAdd(n, false);
        found.RemoveByName("o.mid");
        return true;
    };
    e.ScanForNewFiles();
    EXPECT_EQ(Names(e.PlayList()), (std::vector<std::string>{"a.mid", "n.mid"}));
    EXPECT_EQ(e.PlayList().GetSong("n.mid").Title(), "Named");
    EXPECT_EQ(View().Rows(), (std::vector<std::string>{"a.mid", "n.mid"}));
}

TEST_F(CEditorCoreTest, ScanStoppedFromTheProgressDialogAddsNothing)
{
    CDlgPlayListEditorCore& e = Open({});
    e.Settings().AddDirectory(kMore);
    fs_.AddFile("/music/n.mid", "1");
    // Ends the scan early, with two folders in the Directory List. A stopped scan drops what it
    // has: the playlist stays empty, and neither the list dialog nor a message appears.
    dialogs_.stopAfter = 1;
    e.ScanForNewFiles();
    EXPECT_EQ(e.PlayList().GetCount(), 0);
    EXPECT_EQ(dialogs_.newFilesShown, 0);
    EXPECT_TRUE(prompter_.prompts.empty());
}

TEST_F(CEditorCoreTest, AddSpecificFilesStoresLowerCaseAndAddsItsFolder)
{
    CDlgPlayListEditorCore& e = Open({"a.mid"});
    fs_.AddFile("/elsewhere/Song.MID", "1");
    // Two files are picked, but notes.txt is no music, so the message speaks of one new file.
    dialogs_.fileLists = {{"/elsewhere/Song.MID", "/elsewhere/notes.txt"}};
    e.AddSpecificFiles();
    EXPECT_EQ(Names(e.PlayList()), (std::vector<std::string>{"a.mid", "song.mid"}));
    EXPECT_EQ(prompter_.Texts(),
              (std::vector<std::string>{"Added /elsewhere/ to your Directory List.",
                                        "Added 1 new file to your Playlist."}));
    // The Directory List is kept sorted, so the folder added last comes first.
    EXPECT_EQ(e.Settings().GetDirList(), (std::vector<std::string>{"/elsewhere/", "/music/"}));
    EXPECT_TRUE(e.IsListChanged());
}

TEST_F(CEditorCoreTest, AddSpecificFilesOfListedFilesAddsNoFolder)
{
    CDlgPlayListEditorCore& e = Open({"a.mid"});
    fs_.AddFile("/elsewhere/A.mid", "1");
    // The file lies in a folder that is not listed, but its name equals a.mid apart from case.
    // With nothing new to add there is no reason to add the folder, and the editor's list counts
    // as unchanged.
    dialogs_.fileLists = {{"/elsewhere/A.mid"}};
    e.AddSpecificFiles();
    EXPECT_EQ(prompter_.Texts(), (std::vector<std::string>{"No new files were found."}));
    EXPECT_EQ(e.Settings().GetDirList().size(), 1u);
    EXPECT_FALSE(e.IsListChanged());
}

TEST_F(CEditorCoreTest, CleanUpRemovesOnlyWhatNoFolderHolds)
{
    CDlgPlayListEditorCore& e = Open({"a.mid", "b.mid", "c.mid"});
    fs_.Remove("/music/a.mid");
    fs_.Remove("/music/c.mid");
    e.CleanUpList();
    EXPECT_EQ(Names(e.PlayList()), (std::vector<std::string>{"b.mid"}));
    EXPECT_EQ(View().Rows(), (std::vector<std::string>{"b.mid"}));
    EXPECT_EQ(prompter_.LastText(), "Removed 2 files from your playlist.\nThese files could not be "
                                    "located in your Directory List.");
    EXPECT_TRUE(e.IsListChanged());

    prompter_.prompts.clear();
    CDlgPlayListEditorCore& again = Open({"b.mid"});
    fs_.AddFile("/music/B.MID", "1");  // found whatever the case on disk
    again.CleanUpList();
    EXPECT_EQ(prompter_.LastText(),
              "No files were removed - all files in your playlist were located.");
    EXPECT_FALSE(again.IsListChanged());
}

// ---- the Incoming Directory and its Auditioner ----------------------------------------

TEST_F(CEditorCoreTest, PlayStopsTheMainWindowAndPlaysFromTheIncomingDirectory)
{
    fs_.AddFile("/incoming/new.mid", "x");
    CDlgPlayListEditorCore& e = Open({});
    // The main window is playing, so the editor has to stop it before its own engine starts.
    host_.state = EPlayerState::Playing;
    ClickCombo(0);
    e.Play();
    EXPECT_EQ(host_.stops, 1);
    EXPECT_EQ(engine_.played, (std::vector<std::string>{"/incoming/new.mid"}));
    EXPECT_EQ(e.GetAuditionerState(), EPlayerState::Playing);

    // A failed start must not leave the auditioner in the Playing state it had from the song
    // before.
    engine_.starts = false;
    e.Play();
    EXPECT_EQ(e.GetAuditionerState(), EPlayerState::Inactive);
    e.Done();
    // At least one and not exactly one, because the Play calls above may have stopped the engine
    // too.
    EXPECT_GE(engine_.stops, 1);
}

// "Gift Song.mid" sent by another user: the list knows it as "gift song.mid", but the
// player is handed the file's own name, and a save into a folder keeps that name on disk
// (also with the "!" a clash adds, and when it replaces a listed file).
TEST_F(CEditorCoreTest, TheAuditionerPlaysAndMovesTheFileUnderItsNameOnDisk)
{
    struct SCase {
        const char* name;
        std::vector<std::string> listed;  // in the playlist (and in /music/)
        EPromptAnswer answer;             // to "already exists", when asked
        std::string moved;                // where the file is afterwards
        std::string entry;                // the playlist's name for it
    };
    // Answering No puts "!" before the name and moves the file to the chosen folder. Answering Yes
    // takes the place of the listed file, so the result is in /music/ although /more/ is scripted
    // as the folder. In both cases the capitals of the sent file are kept on disk, while the entry
    // is in lower case.
    const SCase cases[] = {
        {"new", {}, EPromptAnswer::No, "/more/Gift Song.mid", "gift song.mid"},
        {"clash kept apart",
         {"gift song.mid"},
         EPromptAnswer::No,
         "/more/!Gift Song.mid",
         "!gift song.mid"},
        {"clash replaced",
         {"gift song.mid"},
         EPromptAnswer::Yes,
         "/music/Gift Song.mid",
         "gift song.mid"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the files and keeps the folders the fixture made, so these need not be added
        // again.
        fs_.files.clear();
        fs_.AddFile("/incoming/Gift Song.mid", "sent");
        CDlgPlayListEditorCore& e = Open(c.listed);
        EXPECT_EQ(View().ComboRows(), std::vector<std::string>{"gift song.mid"});
        ClickCombo(0);
        engine_.played.clear();
        e.Play();
        EXPECT_EQ(engine_.played, std::vector<std::string>{"/incoming/Gift Song.mid"});
        prompter_.answers = {c.answer};
        dialogs_.folders = {"/more/"};
        e.SaveFile();
        EXPECT_EQ(fs_.files[c.moved], "sent");
        EXPECT_FALSE(fs_.FileExists("/incoming/gift song.mid"));
        // This looks up the exact spelling, so it proves that no lower-case copy was written.
        // FileExists is asked about the source just above.
        EXPECT_FALSE(fs_.files.count("/more/gift song.mid"));
        // After Yes the old lower-case file must have gone. Otherwise two files that differ in
        // case alone would stand for one entry.
        if (c.answer == EPromptAnswer::Yes) {
            EXPECT_FALSE(fs_.files.count("/music/gift song.mid"));
        }
        EXPECT_FALSE(e.PlayList().GetSong(c.entry).Filename().empty());
        EXPECT_EQ(e.PlayList().GetSong(c.entry).Filename(), c.entry);
    }
}

TEST_F(CEditorCoreTest, PlayWithNothingWaitingSaysNoFileIsSelected)
{
    CDlgPlayListEditorCore& e = Open({});
    e.Play();
    EXPECT_EQ(prompter_.LastText(), "ERROR: No file is selected!");
    EXPECT_TRUE(engine_.played.empty());
}

TEST_F(CEditorCoreTest, SaveFileOfANewNameMovesItWithItsTitleAndNoMessage)
{
    fs_.AddFile("/incoming/new.mid", "abc");
    CDlgPlayListEditorCore& e = Open({"a.mid"});
    ClickCombo(0);
    View().fields.title = "Typed Title";
    e.OnFieldLeft();  // the click on Save File takes the focus from the field
    dialogs_.folders = {"/music/"};
    e.SaveFile();
    EXPECT_FALSE(fs_.FileExists("/incoming/new.mid"));
    EXPECT_EQ(fs_.files["/music/new.mid"], "abc");
    EXPECT_EQ(e.PlayList().GetSong("new.mid").Title(), "Typed Title");
    EXPECT_EQ(View().Rows(), (std::vector<std::string>{"a.mid", "new.mid"}));
    EXPECT_TRUE(prompter_.prompts.empty());
    // A saved name goes on the ignore list, as a deleted one does in the AuditionDelete test.
    // After a failed move it stays off, because the file is still waiting.
    EXPECT_TRUE(ignore_.Contains("new.mid"));
    EXPECT_EQ(View().status, "There are no files waiting to be auditioned.");
    EXPECT_EQ(e.GetCurrentIndex(), -1);
}

TEST_F(CEditorCoreTest, SaveFileAnsweredNoRenamesWithExclamationMarks)
{
    struct SCase {
        bool bangOnDisk;
        const char* stored;
    };
    // A "!" is put in front until the name is free in the chosen folder. With /more/!a.mid already
    // there, the first try clashes and the file becomes "!!a.mid".
    for (const SCase c : {SCase{false, "!a.mid"}, SCase{true, "!!a.mid"}}) {
        fs_.files.clear();
        fs_.AddFile("/incoming/a.mid", "new bytes");
        if (c.bangOnDisk) fs_.AddFile("/more/!a.mid", "other");
        CDlgPlayListEditorCore& e = Open({"a.mid"});
        prompter_.prompts.clear();
        ClickCombo(0);
        prompter_.answers = {EPromptAnswer::No};
        dialogs_.folders = {"/more/"};
        e.SaveFile();
        ASSERT_GE(prompter_.prompts.size(), 2u);
        // The question offers "!a.mid" in both cases, even where the file ends up as "!!a.mid".
        // The closing message is the one that gives the name really used.
        EXPECT_EQ(
            prompter_.prompts[0].text,
            "WARNING: \"a.mid\" already exists in your playlist.\nDo you want to replace this "
            "file?  If you choose No, your new file will be renamed to \"!a.mid\".");
        EXPECT_EQ(prompter_.LastText(), std::string("Your new file has been renamed to '") +
                                            c.stored + "' to avoid making a duplicate entry.");
        EXPECT_EQ(fs_.files["/more/" + std::string(c.stored)], "new bytes");
        EXPECT_EQ(fs_.files["/music/a.mid"], "1234");  // the listed file is untouched
        EXPECT_FALSE(e.PlayList().GetSong(c.stored).Filename().empty());
        EXPECT_TRUE(ignore_.Contains("a.mid"));
    }
}

TEST_F(CEditorCoreTest, SaveFileAnsweredYesReplacesTheListedFileKeepingItsEntry)
{
    fs_.AddFile("/incoming/a.mid", "new bytes");
    CDlgPlayListEditorCore& e = Open({"a.mid"});
    ClickCombo(0);
    // Typed but not taken over: a replacement changes the bytes of the listed file, while its
    // entry keeps the title it had.
    View().fields.title = "Ignored";
    prompter_.answers = {EPromptAnswer::Yes};
    e.SaveFile();
    EXPECT_EQ(fs_.files["/music/a.mid"], "new bytes");
    EXPECT_FALSE(fs_.FileExists("/incoming/a.mid"));
    // The listed file is put aside under this name while the new one moves in. Once that has
    // worked, the spare must not stay behind.
    EXPECT_FALSE(fs_.FileExists("/music/a.mid.jinglor-old"));
    EXPECT_EQ(e.PlayList().GetSong("a.mid").Title(), "Title a.mid");
    EXPECT_EQ(prompter_.prompts.size(), 1u);
}

TEST_F(CEditorCoreTest, SaveFileWhoseMoveFailsKeepsBothFilesAndSaysSo)
{
    fs_.AddFile("/incoming/a.mid", "new bytes");
    CDlgPlayListEditorCore& e = Open({"a.mid"});
    ClickCombo(0);
    // Both are made to fail, because a move that cannot rename may still copy. With writes failing
    // too, neither way succeeds.
    fs_.failRenames = true;
    fs_.failWrites = true;
    prompter_.answers = {EPromptAnswer::Yes};
    e.SaveFile();
    // The first prompt is the question whether to replace, so the error is the second.
    EXPECT_EQ(prompter_.prompts[1].text,
              "ERROR: Unable to delete /music/a.mid prior to moving /incoming/a.mid");
    EXPECT_EQ(fs_.files["/music/a.mid"], "1234");
    EXPECT_EQ(fs_.files["/incoming/a.mid"], "new bytes");

    // Into a chosen folder: the copy cannot be written, the source stays where it was.
    prompter_.prompts.clear();
    dialogs_.folders = {"/more/"};
    e.SaveFile();  // Yes by default; the old file cannot be put aside, so on to the folder
    EXPECT_EQ(prompter_.LastText(), "ERROR: Failed to move /incoming/a.mid -> /more/!a.mid");
    EXPECT_EQ(fs_.files["/incoming/a.mid"], "new bytes");
    EXPECT_FALSE(fs_.FileExists("/more/!a.mid"));
    // The name is not ignored, since the file is still in the Incoming Directory and can be tried
    // again.
    EXPECT_FALSE(ignore_.Contains("a.mid"));
}

TEST_F(CEditorCoreTest, AuditionDeleteRemovesTheFileAndIgnoresItsName)
{
    for (const char* n : {"x.mid", "y.mid", "z.mid"}) fs_.AddFile(std::string(kIncoming) + n, "1");
    CDlgPlayListEditorCore& e = Open({});
    ClickCombo(2);
    prompter_.answers = {EPromptAnswer::Yes};
    e.AuditionDelete();
    EXPECT_EQ(prompter_.prompts[0].text,
              "Are you sure you want to delete z.mid from your hard drive?");
    EXPECT_FALSE(fs_.FileExists("/incoming/z.mid"));
    EXPECT_TRUE(ignore_.Contains("z.mid"));
    // The last row went: the new last row is selected.
    EXPECT_EQ(View().ComboSelection(), 1);
    EXPECT_EQ(e.GetCurrentIndex(), 1);
    EXPECT_EQ(View().fields.filename, "y.mid (1 bytes)");

    prompter_.answers = {EPromptAnswer::No};
    e.AuditionDelete();
    EXPECT_TRUE(fs_.FileExists("/incoming/y.mid"));
}

TEST_F(CEditorCoreTest, DeletingTheLastWaitingFileLeavesNothingSelected)
{
    fs_.AddFile("/incoming/x.mid", "1");
    CDlgPlayListEditorCore& e = Open({});
    ClickCombo(0);
    prompter_.answers = {EPromptAnswer::Yes};
    e.AuditionDelete();
    // No neighbouring row is left to take over the selection, so the index goes to -1 and Play is
    // switched off.
    EXPECT_EQ(View().ComboSelection(), -1);
    EXPECT_EQ(e.GetCurrentIndex(), -1);
    EXPECT_EQ(View().status, "There are no files waiting to be auditioned.");
    EXPECT_FALSE(View().enables.play);
}

TEST_F(CEditorCoreTest, AnEntryEditedInAuditionViewKeepsItsTitleAfterReopening)
{
    fs_.AddFile("/incoming/new.mid", "1");
    fs_.AddFile("/incoming/two.mid", "1");
    CDlgPlayListEditorCore& e = Open({});
    ClickCombo(0);
    View().fields.title = "Heard It";
    View().fields.description = "Someone";
    View().fields.time = "1:10";
    e.OnFieldLeft();

    // A new editor and a new list: the typed information can have survived only in the information
    // file in the Incoming Directory.
    CDlgPlayListEditorCore& reopened = Open({});
    const CSongFile kept = reopened.AuditionList().GetSong("new.mid");
    EXPECT_EQ(kept.Title(), "Heard It");
    EXPECT_EQ(kept.Description(), "Someone");
    EXPECT_EQ(kept.length, 70);
    // Nothing was typed for this file, so it has its own name as title and, in the file below, the
    // unknown length -1.
    EXPECT_EQ(reopened.AuditionList().GetSong("two.mid").Title(), "two.mid");
    // The rescan wrote the file anew: one line per waiting file.
    EXPECT_EQ(fs_.files["/incoming/jg_new.jgi"],
              "JGL#54_FORMAT\r\n\r\nnew.mid \\ Heard It \\ Someone \\ 70\r\ntwo.mid \\ two.mid \\  "
              "\\ -1\r\n");
    EXPECT_TRUE(prompter_.prompts.empty());
}

// The rescan writes the information file anew. If a crash undid that rename, the old file would be
// back, which does no harm as long as the old file says the same. The folder is therefore synced
// too whenever the old file is absent or holds something the new one leaves out.
TEST_F(CEditorCoreTest, TheRescanLeavesItsRenameUnsyncedOnlyWhenItsRewriteDropsNothing)
{
    const std::string header = "JGL#54_FORMAT\r\n\r\n";
    struct SCase {
        const char* name;
        const char* info;  // nullptr: no information file yet
        ESaveSync sync;
    };
    // In the second case new.mid has two lines, and the later one holds the edit. Folding them
    // into one loses nothing, so syncing the file is enough. In the last two cases the rewrite
    // drops a line, and that line must not come back with the old file.
    const SCase cases[] = {
        {"first rescan", nullptr, ESaveSync::FileAndFolder},
        {"every line names a waiting file, one edited since",
         "new.mid \\ new.mid \\  \\ -1\r\nnew.mid \\ Heard \\  \\ 5\r\n", ESaveSync::FileOnly},
        {"a line of a file that is gone",
         "gone.mid \\ Gone \\  \\ -1\r\nnew.mid \\ Heard \\  \\ 5\r\n", ESaveSync::FileAndFolder},
        {"a line of a file that is no music", "notes.txt \\ Notes \\  \\ -1\r\n",
         ESaveSync::FileAndFolder},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs_.files.clear();
        fs_.saves.clear();
        fs_.AddFile("/incoming/new.mid", "1");
        fs_.AddFile("/incoming/two.mid", "1");
        // On disk, yet not a waiting file, because it is no music. A line about it is therefore
        // dropped like that of a missing file.
        fs_.AddFile("/incoming/notes.txt", "1");
        if (c.info != nullptr) fs_.AddFile("/incoming/jg_new.jgi", header + c.info);
        Open({});
        ASSERT_EQ(fs_.saves.size(), 1u);
        EXPECT_EQ(fs_.saves[0].first, "/incoming/jg_new.jgi");
        EXPECT_EQ(fs_.saves[0].second, c.sync);
    }
    // A file the load refuses is written anew whole.
    fs_.files.clear();
    fs_.saves.clear();
    fs_.AddFile("/incoming/new.mid", "1");
    // There is no header line, so the load refuses the file and the old content is no fallback for
    // the new.
    fs_.AddFile("/incoming/jg_new.jgi", "new.mid \\ Heard \\  \\ 5\r\n");
    Open({});
    ASSERT_EQ(fs_.saves.size(), 1u);
    EXPECT_EQ(fs_.saves[0].second, ESaveSync::FileAndFolder);
}

TEST_F(CEditorCoreTest, WhatTheUserTypedInTheAuditionerSurvivesACrashAfterTheRescan)
{
    fs_.AddFile("/incoming/new.mid", "1");
    fs_.AddFile("/incoming/two.mid", "1");
    CDlgPlayListEditorCore& e = Open({});
    ClickCombo(0);
    View().fields.title = "Heard It";
    View().fields.time = "1:10";
    e.OnFieldLeft();
    // Title and time were both typed before the field was left, and one line holds the whole
    // entry, so there is a single synced append.
    EXPECT_EQ(fs_.durableAppends, 1);
    // Moving on without typing repeats what the file says and is not waited for.
    ClickCombo(1);
    ClickCombo(0);
    EXPECT_EQ(fs_.durableAppends, 1);
    e.RescanIncoming();
    // Makes sure the crash below tests what it should: the rename of this rescan is not covered by
    // a sync.
    ASSERT_EQ(fs_.saves.back().second, ESaveSync::FileOnly);

    // The machine goes down: what no sync covered is gone, the rescan's rename with it.
    fs_.files = fs_.durable;
    CDlgPlayListEditorCore& reopened = Open({});
    const CSongFile kept = reopened.AuditionList().GetSong("new.mid");
    // The rewritten file is lost, so this title comes from the line appended to the earlier file,
    // which overrides the line written for new.mid at the start.
    EXPECT_EQ(kept.Title(), "Heard It");
    EXPECT_EQ(kept.length, 70);
    EXPECT_EQ(reopened.AuditionList().GetSong("two.mid").Title(), "two.mid");
}

TEST_F(CEditorCoreTest, AWaitingFileShowsTheSizeOfItsFileOnDisk)
{
    struct SCase {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // in /incoming/
        // What happens on disk between the rescan and the click.
        std::pair<std::string, std::string> renamed;
        std::string shown;
    };
    // Files that differ in case alone share one row, and the size shows which of them was taken.
    // In the second case "song.mid" matches exactly and has 2 bytes. In the third no spelling
    // matches, and "SONG.mid" comes before "Song.mid" because capitals have the lower byte values,
    // hence 3 bytes.
    const SCase cases[] = {
        {"another case", {{"Song.MID", "12345"}}, {}, "song.mid (5 bytes)"},
        {"exact spelling first", {{"SONG.mid", "1"}, {"song.mid", "22"}}, {}, "song.mid (2 bytes)"},
        {"else the first in byte order",
         {{"Song.mid", "1"}, {"SONG.mid", "333"}},
         {},
         "song.mid (3 bytes)"},
        {"renamed since the rescan",
         {{"Song.MID", "1"}},
         {"/incoming/Song.MID", "/incoming/SONG.mid"},
         "song.mid (1 bytes)"},
        {"gone since the rescan",
         {{"Song.MID", "1"}},
         {"/incoming/Song.MID", ""},
         "song.mid ((size unknown))"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs_.files.clear();
        for (const auto& [name, bytes] : c.files) fs_.AddFile(kIncoming + name, bytes);
        CDlgPlayListEditorCore& e = Open({});
        ASSERT_EQ(View().ComboRows(), std::vector<std::string>{"song.mid"});
        // Changes the disk without telling the editor. The size must therefore be found at the
        // click and not remembered from the rescan. An empty second name means the file is
        // deleted.
        if (!c.renamed.first.empty()) {
            const std::string bytes = fs_.files[c.renamed.first];
            fs_.files.erase(c.renamed.first);
            if (!c.renamed.second.empty()) fs_.AddFile(c.renamed.second, bytes);
        }
        ClickCombo(0);
        EXPECT_EQ(e.GetCurrentRecord().Filename(), "song.mid");
        EXPECT_EQ(View().fields.filename, c.shown);
    }
}

TEST_F(CEditorCoreTest, AnInformationFileWithoutHeaderIsReportedAndWrittenAnew)
{
    fs_.AddFile("/incoming/new.mid", "1");
    fs_.AddFile("/incoming/jg_new.jgi", "new.mid \\ Lost \\ x \\ 5\r\n");
    Open({});
    // Two messages, because the rescan reads the information file as an import: first the load
    // reports the file, then the import reports that it got no source.
    EXPECT_EQ(
        prompter_.Texts(),
        (std::vector<std::string>{
            "ERROR: Jinglor does not recognize the file /incoming/jg_new.jgi as a valid PlayList.",
            "ERROR: Import unsuccessful - Unable to load source list."}));
    // A position of 0 means that the file now begins with the header, so the next rescan can read
    // it.
    EXPECT_EQ(fs_.files["/incoming/jg_new.jgi"].rfind("JGL#54_FORMAT\r\n", 0), 0u);
}

TEST_F(CEditorCoreTest, OptionsRescansTheIncomingDirectoryItMayHaveChanged)
{
    fs_.AddFile("/other/in.mid", "1");
    CDlgPlayListEditorCore& e = Open({}, "");
    dialogs_.options = [](CJinglorSettings& s) { s.DirIncoming = "/other/"; };
    e.Options();
    EXPECT_EQ(View().ComboRows(), (std::vector<std::string>{"in.mid"}));
    // The editor opened without an Incoming Directory. The rescan after the dialog finds a waiting
    // file, and the editor moves to the Audition view.
    EXPECT_EQ(e.GetCurrentView(), 1);
    EXPECT_EQ(e.GetOptionsPage(), 2);
}

// ---- Import Info ----------------------------------------------------------------------

TEST_F(CEditorCoreTest, ImportInfoWithAllReplacesEveryDifferingEntry)
{
    CPlayList source(platform_);
    source.Add(CSongFile("a.mid", "New A", "", 10));
    source.Add(CSongFile("b.mid", "New B", "", 20));
    source.Add(CSongFile("q.mid", "Not Listed", "", 30));
    fs_.AddFolder("/lists/");
    ASSERT_TRUE(source.Save("/lists/src.jgm"));
    CDlgPlayListEditorCore& e = Open({"a.mid", "b.mid"});
    // A single query is recorded below: All, given for a.mid, covers b.mid as well.
    prompter_.importAnswers = {EImportAnswer::All};
    dialogs_.fileNames = {"/lists/src.jgm"};
    e.ImportInfo();
    EXPECT_EQ(prompter_.importQueries, (std::vector<std::string>{"a.mid"}));
    EXPECT_EQ(e.PlayList().GetSong("a.mid").Title(), "New A");
    EXPECT_EQ(e.PlayList().GetSong("b.mid").Title(), "New B");
    // An import fills in a length only where none is known. The title is replaced, but the
    // source's 10 seconds do not displace the 60.
    EXPECT_EQ(e.PlayList().GetSong("a.mid").length, 60);  // a length it had stays
    // GetSong gives a record with an empty file name for a name that is not listed. The source's
    // extra entry was thus not added.
    EXPECT_TRUE(e.PlayList().GetSong("q.mid").Filename().empty());
    EXPECT_FALSE(e.IsListChanged());
}

TEST_F(CEditorCoreTest, ImportInfoFromAnUnreadableFileSaysItFailed)
{
    CDlgPlayListEditorCore& e = Open({"a.mid"});
    dialogs_.fileNames = {"/lists/none.jgm"};
    e.ImportInfo();
    EXPECT_EQ(prompter_.Texts(),
              (std::vector<std::string>{
                  "ERROR: Unable to open playlist file /lists/none.jgm for reading!",
                  "ERROR: Import unsuccessful - Unable to load source list."}));
}

TEST_F(CEditorCoreTest, ImportQuestionRunsImportInfoOnlyOnYes)
{
    CDlgPlayListEditorCore& e = Open({"a.mid"});
    prompter_.answers = {EPromptAnswer::No};
    e.AskImportQuestion();
    EXPECT_TRUE(dialogs_.fileDialogs.empty());
    EXPECT_EQ(prompter_.prompts[0].icon, EPromptIcon::Question);
    prompter_.answers = {EPromptAnswer::Yes};
    e.AskImportQuestion();
    // No file name is scripted, so the import gets no further than its file dialog. That dialog
    // having opened is the proof that Yes started it.
    EXPECT_EQ(dialogs_.fileDialogs.size(), 1u);
}

// ---- an editor nobody shows ------------------------------------------------------------

TEST_F(CEditorCoreTest, WithoutWindowTheQuietScanAndImportWork)
{
    fs_.AddFile("/music/one.mid", "1");
    fs_.AddFile("/music/two.mod", "1");
    CPlayList empty(platform_);
    CJinglorSettings settings(platform_);
    settings.AddDirectory(kMusic);
    settings.Play[0] = settings.Play[1] = 1;
    // No host, ignore list, player or trash is set, and OnInitDialog is not called. The scan has
    // to manage with settings, a playlist and the dialogs.
    CDlgPlayListEditorCore wizardEditor(platform_);
    wizardEditor.SetSettings(settings);
    wizardEditor.SetPlayList(empty);
    wizardEditor.SetQuietScan(true);
    wizardEditor.SetDialogs(&dialogs_);
    wizardEditor.ScanForNewFiles();
    EXPECT_EQ(Names(wizardEditor.PlayList()), (std::vector<std::string>{"one.mid", "two.mod"}));
    EXPECT_EQ(prompter_.LastText(), "Added 2 files to your list.");
}

}  // namespace
