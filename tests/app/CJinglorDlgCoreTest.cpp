// Tests of the main window's core: start-up from a prepared program directory, the Queue
// panel's moves and selections, the filter commands, Remove, the exit saves.
#include "app/CJinglorDlgCore.h"
#include "app/CDlgPlayListEditorCore.h"
#include "app/CMediaControls.h"
#include "fakes/CFakeClock.h"
#include "fakes/CFakeDdeClient.h"
#include "fakes/CFakeMci.h"
#include "fakes/CFakeProcessControl.h"
#include "fakes/CFakePrompter.h"
#include "fakes/CFakeTreeSink.h"
#include "fakes/TempFolder.h"
#include "library/IQueueListener.h"
#include "library/MediaKinds.h"
#include "mirc/CMircChannel.h"
#include "platform/posix/CPosixFileSystem.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The widgets, as plain values. The Queue list box keeps its lines only by what the Queue
// tells it, as the window's list model does, and its selection follows removed lines as a
// list box's does.
class CFakeDlgView final : public IJinglorDlgView, public IQueueListener {
public:
    void Follow(CQueueList& queue)
    {
        // Set before the listener is registered, because the callbacks read their entries through
        // it. The queue is borrowed, so a new core needs a new call to Follow.
        queue_ = &queue;
        queue.SetListener(this);
        lines = queue.GetNames();
    }
    // The queue must already hold the new entries when it calls, since they are read back from it
    // by position. Selected lines at or after the insertion point move down: with {1, 3} selected,
    // inserting two lines at 2 leaves {1, 5}.
    void OnQueueInserted(int first, int count) override
    {
        for (int i = first; i < first + count; ++i)
            lines.insert(lines.begin() + i, queue_->GetAt(i));
        for (int& s : selection)
            if (s >= first) s += count;
        ++queueChanges;
    }
    void OnQueueRemoved(const std::vector<int>& positions) override
    {
        for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
            lines.erase(lines.begin() + *it);
            std::vector<int> kept;
            for (int s : selection)
                if (s != *it) kept.push_back(s > *it ? s - 1 : s);
            selection = kept;
        }
        ++queueChanges;
    }
    // The range includes `last`. The number of lines stays the same, so selection and caret are
    // left alone, and at() throws if the range reaches beyond the lines shown.
    void OnQueueChanged(int first, int last) override
    {
        for (int i = first; i <= last; ++i)
            lines.at(static_cast<std::size_t>(i)) = queue_->GetAt(i);
        repainted.emplace_back(first, last);
        ++queueChanges;
    }
    void OnQueueReset() override
    {
        lines = queue_->GetNames();
        // After a reset the old positions may stand for other entries, so neither selection nor
        // caret is carried over.
        selection.clear();
        caret = -1;
        ++queueChanges;
    }

    bool IsMinimized() const override { return minimized; }
    void SetCaption(const std::string& text) override { caption = text; }
    void SetWindowIcon(int iconId) override { icon = iconId; }
    void SetDdeStatus(const std::string& text) override { ddeStatus = text; }
    void SetSongFields(const std::string& f, const std::string& t, const std::string& d) override
    {
        file = f;
        songTitle = t;
        desc = d;
    }
    void SetTimeLabel(const std::string& text) override { timeLabel = text; }
    void SetLengthLabel(const std::string& text) override { lengthLabel = text; }
    // The lower bound is ignored; tests can see the upper one alone.
    void SetProgressRange(int, int upper) override { progressMax = upper; }
    void SetProgressPos(int pos) override { progress = pos; }
    void SetPlayerButtons(const SPlayerButtons& b) override { buttons = b; }
    std::vector<int> QueueSelection() const override { return selection; }
    // Serves both sides: the core sets the selection through it, and tests use it to play the
    // user's click. It does not report back, so a test calls QueueSelectionChanged itself when the
    // buttons have to follow.
    void SelectQueueLines(const std::vector<int>& l, int c) override
    {
        selection = l;
        caret = c;
    }
    int QueueCaret() const override { return caret; }
    void SetQueuePanel(const SQueuePanel& p) override { panel = p; }
    ITreeSink& Tree() override { return tree; }
    void SetTreeGroupText(const std::string& text) override { treeGroup = text; }
    void PushControls(const SMainControls& c) override
    {
        controls = c;
        ++pushes;
    }
    std::string TitleText() const override { return titleText; }
    bool TitleHasFocus() const override { return titleFocus; }
    void FocusTitle() override { titleFocus = true; }
    std::string AskFileName(const SFileDialog& dialog) override
    {
        // Recorded before an answer is looked for, so a dialog that gets no answer is still
        // counted.
        fileDialogs.push_back(dialog);
        // With no answer waiting the name comes back empty, which stands for a user who chose no
        // file.
        if (fileAnswers.empty()) return std::string();
        std::string answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
    // Counts the call and hands the live argument to the test's callback, whose result says
    // whether the dialog was accepted. Without a callback the dialog counts as cancelled. The
    // editor, Edit Information and wizard fakes work the same way.
    bool RunFilterDialog(CPlayListFilter& filter) override
    {
        ++filterDialogs;
        return filterDialog ? filterDialog(filter) : false;
    }
    // There is no cancel result here. Without a callback the sheet reports a default
    // SOptionsChanges and leaves the settings, the ignore list and the page as they were.
    SOptionsChanges RunOptionsSheet(CJinglorSettings& settings, CIgnoreList& ignore,
                                    int& pageIndex) override
    {
        ++optionsSheets;
        return optionsSheet ? optionsSheet(settings, ignore, pageIndex) : SOptionsChanges{};
    }
    bool RunPlayListEditor(CDlgPlayListEditorCore& e) override
    {
        ++editors;
        return editor ? editor(e) : false;
    }
    bool RunEditInfo(CSongFile& entry, CPlayList& list, const CJinglorSettings&,
                     bool& changed) override
    {
        ++editInfos;
        return editInfo ? editInfo(entry, list, changed) : false;
    }
    void ShowSplash() override { ++splashes; }
    bool RunFirstTimeWizard(CJinglorSettings& settings, CPlayList& playlist) override
    {
        ++wizards;
        return wizard ? wizard(settings, playlist) : false;
    }
    void ShowAbout() override {}
    // Only counted. The core stays alive after Exit, so tests can go on to inspect its state and
    // its files.
    void EndDialog() override { ++ends; }
    void HideWindow() override { ++hides; }
    void BringToForeground() override { ++raises; }

    bool minimized = false;
    std::string caption, ddeStatus, file, songTitle, desc, timeLabel, lengthLabel;
    int icon = 0, progressMax = 0, progress = 0;
    SPlayerButtons buttons;
    std::vector<std::string> lines;
    int queueChanges = 0;  // how often the list box changed
    // The line ranges repainted because they show other entries, in order.
    std::vector<std::pair<int, int>> repainted;
    std::vector<int> selection;
    // -1 means that no line has the caret.
    int caret = -1;
    SQueuePanel panel;
    CFakeTreeSink tree;
    std::string treeGroup;
    SMainControls controls;
    int pushes = 0;
    int optionsSheets = 0;
    // What the user does in the Options sheet.
    std::function<SOptionsChanges(CJinglorSettings&, CIgnoreList&, int&)> optionsSheet;
    std::string titleText;
    bool titleFocus = false;
    // Used up from the front, one per dialog. An answer that is not consumed stays for the next
    // dialog of the same view, so a test queues exactly as many as it expects.
    std::deque<std::string> fileAnswers;
    std::vector<SFileDialog> fileDialogs;
    std::function<bool(CPlayListFilter&)> filterDialog;
    std::function<bool(CJinglorSettings&, CPlayList&)> wizard;
    int wizards = 0;
    int filterDialogs = 0, splashes = 0, ends = 0, hides = 0, raises = 0;
    std::function<bool(CDlgPlayListEditorCore&)> editor;
    std::function<bool(CSongFile&, CPlayList&, bool&)> editInfo;
    int editors = 0, editInfos = 0;

private:
    // Null until Follow runs, and the callbacks use it without a check.
    const CQueueList* queue_ = nullptr;
};

class CJinglorDlgCoreTest : public ::testing::Test {
protected:
    // A program directory with a playlist of four songs in music/, an ini file naming it
    // and, when asked, a Queue snapshot.
    void Prepare(const std::string& snapshot = std::string(), bool withPlaylistFile = true)
    {
        // An existing folder is not an error for create_directory, so tests that loop may call
        // Prepare again and have the playlist and the ini file rewritten.
        std::filesystem::create_directory(dir_.Dir() + "music");
        CPlayList list(SPlatform{&fs_, &prompter_});
        list.SetTitle("My Songs");
        // The lengths are the source of the queue times expected below: 60, 90 and 30 seconds add
        // up to 3 minutes. The -1 of d.mod is an unknown length, which makes the time of a queue
        // holding it unknown too.
        for (auto [name, length] :
             {std::pair{"a.mid", 60}, {"b.mid", 90}, {"c.mid", 30}, {"d.mod", -1}}) {
            list.Add(CSongFile(name, std::string("Title ") + name, "", length));
            WriteText(dir_.Dir() + "music/" + name, "MThd");
        }
        // A failing ASSERT leaves only this helper and the test body still runs on, so later
        // failures in the same test may just be its consequence.
        ASSERT_TRUE(list.Save(dir_.Dir() + "songs.jgm"));
        std::string ini = "; Jinglor\r\n";
        // Without a playlist file the key is written with an empty value and not left out.
        // songs.jgm is on disk in both cases.
        ini += "PlayListFile=" + (withPlaylistFile ? dir_.Dir() + "songs.jgm" : std::string()) +
               "\r\n";
        // The first delay is 0, so after a .mid song the next one starts at once, which the Remove
        // test relies on. The media controls test raises that entry to 3 to get a pause between
        // songs.
        ini += "Play=1,1,1,1,0\r\nDelays=0,3,3,3,0\r\nShowSplash=0\r\nDirListItem=" + dir_.Dir() +
               "music/\r\n";
        WriteText(dir_.Dir() + "Jinglor.ini", ini);
        // An empty argument means no snapshot file at all, not an empty one. A snapshot left by an
        // earlier Prepare is not deleted.
        if (!snapshot.empty()) WriteText(dir_.Dir() + "jg_temp.cue", snapshot);
    }

    // Builds the core, connects the view and runs the start-up in one go. The new core is
    // constructed before the assignment destroys the old one, so loops that need the old one gone
    // first call core_.reset().
    CJinglorDlgCore& Start()
    {
        SJinglorDlgServices services{fs_,        prompter_,    clock_, timers_,   mci_,
                                     processes_, playerQuery_, mirc_,  dir_.Dir()};
        // Start-up gives the channel the same program folder, where the batch lives.
        mirc_.SetProgramDirectory(dir_.Dir());
        core_ = std::make_unique<CJinglorDlgCore>(services, view_);
        // Has to come before Startup: the names from the snapshot enter the Queue during start-up,
        // and the view learns of them only as its listener.
        view_.Follow(core_->Queue());
        core_->Startup();
        return *core_;
    }

    // Queues the names as the Cue button would, and selects the given lines.
    void FillQueue(const std::vector<std::string>& names, const std::vector<int>& selected)
    {
        // Goes straight to the Queue, so the names need not be in the playlist. A test that checks
        // the panel afterwards first runs a core command that refreshes it.
        for (const auto& n : names) core_->Queue().Add(n);
        view_.SelectQueueLines(selected, selected.empty() ? -1 : selected.back());
    }

    CTempFolder dir_;
    CPosixFileSystem fs_{GetFileType};
    CFakePrompter prompter_;
    CFakeClock clock_;
    CFakeTimers timers_;
    CFakeMci mci_;
    CFakeProcessControl processes_;
    CFakePlayerQuery playerQuery_;
    // Not connected to mirc_ here. A test that wants to see what is sent to mIRC passes it to
    // SetClient first.
    CFakeDdeClient dde_;
    CMircChannel mirc_{SPlatform{&fs_, &prompter_}};
    CFakeDlgView view_;
    // Declared last, so it is destroyed first, while the services and the view it refers to still
    // exist.
    std::unique_ptr<CJinglorDlgCore> core_;
};

TEST_F(CJinglorDlgCoreTest, StartupFillsTreeAndQueueFromProgramDirectory)
{
    // The middle name is in no playlist entry, so it has to be dropped from the Queue and from the
    // rewritten snapshot.
    Prepare("b.mid\r\nnot-there.mid\r\na.mid\r\n");
    CJinglorDlgCore& core = Start();

    EXPECT_EQ(core.PlayList().GetCount(), 4);
    EXPECT_EQ(core.Settings().PlayListFile, dir_.Dir() + "songs.jgm");
    EXPECT_EQ(view_.lines, (std::vector<std::string>{"b.mid", "a.mid"}));
    // b.mid with 90 and a.mid with 60 seconds make 150 seconds, hence 2 min 30 sec.
    EXPECT_EQ(view_.panel.line, "Queue: 2 files (2 min 30 sec)");
    EXPECT_EQ(view_.treeGroup, "Master Playlist (4/4 files)");
    EXPECT_NE(view_.tree.FindItemByData(0), nullptr);
    EXPECT_EQ(view_.controls.title, "My Songs");
    EXPECT_EQ(view_.splashes, 0);
    EXPECT_FALSE(core.IsInitialising());
    EXPECT_EQ(core.Scheduler().GetState(), EPlayerState::Inactive);
    EXPECT_TRUE(timers_.IsRunning(1351));
    // 1357 is the timer whose firing saves a modified playlist, as the autosave test shows.
    EXPECT_EQ(timers_.running[1357], 300000);
    // The configuration save at start-up rewrote the snapshot without the dropped name.
    EXPECT_EQ(ReadText(dir_.Dir() + "jg_temp.cue"), "b.mid\r\na.mid\r\n");
    EXPECT_NE(ReadText(dir_.Dir() + "Jinglor.ini").find("ShowSplash=0\r\n"), std::string::npos);
    EXPECT_TRUE(prompter_.prompts.empty());
}

TEST_F(CJinglorDlgCoreTest, StartupLocatesEveryEntryInTheFoldersTheConfigurationNames)
{
    // The folder is listed while the configuration is read, and the entries found in it.
    Prepare();
    CJinglorDlgCore& core = Start();
    ASSERT_EQ(core.PlayList().GetCount(), 4);
    for (const CSongFile& song : core.PlayList().GetEntries()) {
        // The path is read from the entry itself, so it must have been stored during start-up and
        // not looked up on demand.
        EXPECT_EQ(song.GetCachedPath(), dir_.Dir() + "music/" + song.GetFilename());
    }
    EXPECT_EQ(view_.tree.Dump().find("<4>"), std::string::npos) << view_.tree.Dump();
}

TEST_F(CJinglorDlgCoreTest, StartupWithoutIniShowsSplashAndWritesConfiguration)
{
    // Prepare is not called, so the folder starts without an ini file, playlist or snapshot. The
    // wizard has no callback here and counts as cancelled, and both files must be written all the
    // same.
    CJinglorDlgCore& core = Start();
    EXPECT_EQ(view_.splashes, 1);
    EXPECT_EQ(core.PlayList().GetCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir_.Dir() + "Jinglor.ini"));
    EXPECT_TRUE(std::filesystem::exists(dir_.Dir() + "jg_temp.cue"));
    EXPECT_EQ(view_.panel.line, "Queue: 0 files (0 sec)");
    EXPECT_EQ(view_.treeGroup, "Master Playlist (0/0 files)");
    EXPECT_FALSE(view_.buttons.stopAndPlay);
}

// The first-time wizard runs on the live objects when there is no ini file, before the Queue
// snapshot is read, and never once the file exists. Finish saves the playlist (Save As while
// no file is named) and shows its title; a cancel keeps what the pages wrote but saves no
// playlist. Either way the configuration is written at once.
TEST_F(CJinglorDlgCoreTest, FirstStartRunsSetupWizardOnLiveObjects)
{
    struct SCase {
        const char* name;
        bool finish;
        bool namesFile;  // the wizard loaded an existing list (PlayListFile set)
    };
    for (const SCase& c :
         {SCase{"finish, new list", true, false}, SCase{"finish, existing list", true, true},
          SCase{"cancel", false, false}}) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder instead of dir_, because the wizard depends on there being
        // no ini file. The second start of the same case then finds what the first one wrote.
        CTempFolder dir;
        std::filesystem::create_directory(dir.Dir() + "music");
        WriteText(dir.Dir() + "music/tune.mid", "MThd");
        // A snapshot from nowhere must not be in the Queue while the wizard runs.
        WriteText(dir.Dir() + "jg_temp.cue", "tune.mid\r\n");
        const std::string existing = dir.Dir() + "old.jgm";
        CFakeDlgView view;
        CFakeDlgView* viewPtr = &view;
        // The view needs its callback before the core exists, so the core's address is filled in
        // after construction. The callback runs during Startup, when the pointer is set.
        CJinglorDlgCore* corePtr = nullptr;
        view.wizard = [&](CJinglorSettings& settings, CPlayList& playlist) {
            // Comparing addresses shows that the wizard is given the core's own objects. That is
            // why a cancelled wizard still leaves its directory and its entry behind.
            EXPECT_EQ(&settings, &corePtr->Settings());
            EXPECT_EQ(&playlist, &corePtr->PlayList());
            EXPECT_EQ(corePtr->Queue().GetCount(), 0);
            settings.AddDirectory(dir.Dir() + "music");
            settings.Play[0] = 1;
            playlist.SetTitle("First List");
            std::string name = "tune.mid";
            playlist.AddNewFile(name);
            if (c.namesFile) settings.PlayListFile = existing;
            return c.finish;
        };
        // The answer carries no extension; the saved file is expected as mine.jgm. A list that
        // already has a file name must not ask, so no answer is queued for it.
        if (!c.namesFile) view.fileAnswers.push_back(dir.Dir() + "mine");
        SJinglorDlgServices services{fs_,        prompter_,    clock_, timers_,  mci_,
                                     processes_, playerQuery_, mirc_,  dir.Dir()};
        mirc_.SetProgramDirectory(dir.Dir());
        // This view is not connected with Follow, so its `lines` stay empty and the Queue is
        // checked through the core.
        auto core = std::make_unique<CJinglorDlgCore>(services, *viewPtr);
        corePtr = core.get();
        core->Startup();

        EXPECT_EQ(view.wizards, 1);
        const std::string ini = ReadText(dir.Dir() + "Jinglor.ini");
        EXPECT_NE(ini.find("Play=1,0,0,0,0\r\n"), std::string::npos);
        EXPECT_NE(ini.find("DirListItem=" + dir.Dir() + "music/\r\n"), std::string::npos);
        const std::string saved = c.namesFile ? existing : dir.Dir() + "mine.jgm";
        if (c.finish) {
            EXPECT_EQ(view.fileDialogs.size(), c.namesFile ? 0u : 1u);
            EXPECT_EQ(core->Settings().PlayListFile, saved);
            EXPECT_NE(ini.find("PlayListFile=" + saved + "\r\n"), std::string::npos);
            // Loaded into a separate list, so the checks see what reached the disk and not the
            // core's memory.
            CPlayList back(SPlatform{&fs_, &prompter_});
            std::string path = saved;
            ASSERT_TRUE(back.Load(path, false));
            EXPECT_EQ(back.GetTitle(), "First List");
            EXPECT_EQ(back.GetCount(), 1);
            EXPECT_EQ(view.controls.title, "First List");
        } else {
            EXPECT_TRUE(view.fileDialogs.empty());
            EXPECT_FALSE(std::filesystem::exists(saved));
            // The cancelled wizard's entry stays in the running list although no playlist file was
            // written.
            EXPECT_EQ(core->PlayList().GetCount(), 1);
        }
        // The entry found by the wizard is on the tree after the locate pass.
        EXPECT_EQ(view.treeGroup, "Master Playlist (1/1 file)");
        // The snapshot names tune.mid, which became a known entry only through the wizard. The
        // count going from 0 inside the callback to 1 here shows that the snapshot is read
        // afterwards.
        EXPECT_EQ(core->Queue().GetCount(), 1);

        // The next start finds the file and does not ask again.
        core.reset();
        // A fresh view starts its counters at zero, so wizards tells about the second start alone.
        CFakeDlgView second;
        auto again = std::make_unique<CJinglorDlgCore>(services, second);
        again->Startup();
        EXPECT_EQ(second.wizards, 0);
        EXPECT_EQ(again->Settings().Play[0], 1);
    }
}

TEST_F(CJinglorDlgCoreTest, EmptyPlayListFileKeyOpensLoadDialog)
{
    // songs.jgm exists but the ini file does not name it, so the four entries expected below can
    // come only through the dialog.
    Prepare(std::string(), false);
    view_.fileAnswers.push_back(dir_.Dir() + "songs.jgm");
    CJinglorDlgCore& core = Start();
    ASSERT_EQ(view_.fileDialogs.size(), 1u);
    EXPECT_EQ(view_.fileDialogs[0].filters[0].first, "Jinglor Playlist Files (*.jgm)");
    EXPECT_EQ(core.PlayList().GetCount(), 4);
    EXPECT_EQ(core.Settings().PlayListFile, dir_.Dir() + "songs.jgm");
}

TEST_F(CJinglorDlgCoreTest, RemoveLinesSelectsLineAtLowestRemovedIndex)
{
    Prepare();
    CJinglorDlgCore& core = Start();
    FillQueue({"a.mid", "b.mid", "c.mid", "d.mod", "a.mid"}, {1, 3});
    const int changes = view_.queueChanges;
    core.RemoveQueueLines();
    // Both lines go in one deletion, so the list box changes once.
    EXPECT_EQ(view_.queueChanges, changes + 1);
    EXPECT_EQ(core.Queue().GetNames(), (std::vector<std::string>{"a.mid", "c.mid", "a.mid"}));
    EXPECT_EQ(view_.lines, core.Queue().GetNames());
    EXPECT_EQ(view_.selection, std::vector<int>{1});

    view_.SelectQueueLines({2}, 2);
    core.RemoveQueueLines();
    EXPECT_EQ(view_.lines, (std::vector<std::string>{"a.mid", "c.mid"}));
    EXPECT_EQ(view_.selection, std::vector<int>{1});
    EXPECT_EQ(view_.panel.line, "Queue: 2 files (1 min 30 sec)");
}

TEST_F(CJinglorDlgCoreTest, MovesReorderQueueAndSelectMovedLines)
{
    // One row drives one move: `selected` is the selection before it, `selection` and `caret` are
    // what the move must leave behind.
    struct SCase {
        const char* what;
        void (CJinglorDlgCore::*move)();
        std::vector<int> selected;
        std::vector<std::string> order;
        std::vector<int> selection;
        int caret;
        // The lines repainted as one change: from the first to the last line that shows
        // another entry, and nothing when nothing moved.
        std::vector<std::pair<int, int>> repainted;
    };
    const SCase cases[] = {
        {"top",
         &CJinglorDlgCore::MoveQueueTop,
         {2, 4},
         {"c", "e", "a", "b", "d"},
         {0, 1},
         0,
         {{0, 4}}},
        {"bottom",
         &CJinglorDlgCore::MoveQueueBottom,
         {2, 4},
         {"a", "b", "d", "c", "e"},
         {3, 4},
         4,
         {{2, 4}}},
        {"up",
         &CJinglorDlgCore::MoveQueueUp,
         {2, 3},
         {"a", "c", "d", "b", "e"},
         {1, 2},
         2,
         {{1, 3}}},
        {"up at head",
         &CJinglorDlgCore::MoveQueueUp,
         {0, 1, 3},
         {"a", "b", "d", "c", "e"},
         {0, 1, 2},
         2,
         {{2, 3}}},
        {"down",
         &CJinglorDlgCore::MoveQueueDown,
         {1, 2},
         {"a", "d", "b", "c", "e"},
         {2, 3},
         2,
         {{1, 3}}},
        {"down at end",
         &CJinglorDlgCore::MoveQueueDown,
         {4},
         {"a", "b", "c", "d", "e"},
         {4},
         4,
         {}},
    };
    Prepare();
    CJinglorDlgCore& core = Start();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Passing false clears without the question. Each case then starts from the same five
        // lines, so the positions in the table hold.
        core.ClearQueue(false);
        FillQueue({"a.mid", "b.mid", "c.mid", "d.mid", "e.mid"}, c.selected);
        // Cleared after filling, so the ranges compared below come from the move alone.
        view_.repainted.clear();
        (core.*c.move)();
        EXPECT_EQ(view_.repainted, c.repainted);
        std::vector<std::string> expected;
        for (const auto& n : c.order) expected.push_back(n + ".mid");
        EXPECT_EQ(core.Queue().GetNames(), expected);
        EXPECT_EQ(view_.lines, expected);
        EXPECT_EQ(view_.selection, c.selection);
        EXPECT_EQ(view_.caret, c.caret);
    }
}

TEST_F(CJinglorDlgCoreTest, AMoveOfManyLinesIsOneChangeOfTheList)
{
    Prepare();
    CJinglorDlgCore& core = Start();
    std::vector<std::string> names;
    std::vector<int> selected;
    // The names alternate and the odd lines are selected, so the move swaps each pair (0 and 1, 2
    // and 3, up to 598 and 599) and no line keeps its entry.
    for (int i = 0; i < 600; ++i) {
        names.push_back(i % 2 ? "b.mid" : "a.mid");
        if (i % 2) selected.push_back(i);
    }
    FillQueue(names, selected);
    view_.repainted.clear();
    core.MoveQueueUp();
    // Every b.mid moved up one place: 600 lines changed, told as one range.
    EXPECT_EQ(view_.repainted, (std::vector<std::pair<int, int>>{{0, 599}}));
    EXPECT_EQ(view_.lines, core.Queue().GetNames());
    EXPECT_EQ(view_.lines.front(), "b.mid");
    std::vector<int> moved;
    for (int p : selected) moved.push_back(p - 1);
    EXPECT_EQ(view_.selection, moved);
    // The last selected line was 599, so the caret ends on 598.
    EXPECT_EQ(view_.caret, moved.back());
}

TEST_F(CJinglorDlgCoreTest, QueueLineAndEnablingFollowTheQueue)
{
    Prepare();
    CJinglorDlgCore& core = Start();
    FillQueue({"a.mid", "b.mid", "c.mid"}, {});
    core.RefreshQueuePanel();
    // 60 + 90 + 30 seconds. The panel is refreshed by hand because FillQueue bypasses the core's
    // commands.
    EXPECT_EQ(view_.panel.line, "Queue: 3 files (3 min)");
    EXPECT_TRUE(view_.panel.shuffleAndClear);
    EXPECT_FALSE(view_.panel.selectionButtons);
    EXPECT_FALSE(view_.buttons.queuePlayNow);
    EXPECT_EQ(view_.buttons.playIcon, 164);

    FillQueue({"d.mod"}, {3});
    core.QueueSelectionChanged();
    EXPECT_EQ(view_.panel.line, "Queue: 4 files (Time unknown)");
    EXPECT_TRUE(view_.panel.selectionButtons);
    EXPECT_TRUE(view_.buttons.queuePlayNow);
}

TEST_F(CJinglorDlgCoreTest, ClearAsksFirst)
{
    Prepare();
    CJinglorDlgCore& core = Start();
    FillQueue({"a.mid", "b.mid"}, {});
    prompter_.answers = {EPromptAnswer::No};
    core.ClearQueue(true);
    EXPECT_EQ(core.Queue().GetCount(), 2);
    // The question is the same for both answers, and No must leave the two lines in place.
    EXPECT_EQ(prompter_.LastText(), "Are you sure you want to clear your entire queue?");
    EXPECT_EQ(prompter_.prompts.back().buttons, EPromptButtons::YesNo);
    prompter_.answers = {EPromptAnswer::Yes};
    core.ClearQueue(true);
    EXPECT_EQ(core.Queue().GetCount(), 0);
    EXPECT_TRUE(view_.lines.empty());
    EXPECT_EQ(view_.panel.line, "Queue: 0 files (0 sec)");
    // Differs from the 164 that the previous test sees with songs in the Queue, so the play
    // button's icon follows an emptied Queue.
    EXPECT_EQ(view_.buttons.playIcon, 166);
}

TEST_F(CJinglorDlgCoreTest, QueuePlayNowPlaysCaretLineAndRemovesSelection)
{
    Prepare();
    CJinglorDlgCore& core = Start();
    // FillQueue puts the caret on the last selected line, here b.mid. That song plays and its line
    // leaves the Queue.
    FillQueue({"a.mid", "b.mid", "c.mid"}, {1});
    core.QueuePlayNow();
    EXPECT_EQ(core.Scheduler().GetCurrentSong().Filename(), "b.mid");
    EXPECT_EQ(core.Scheduler().GetState(), EPlayerState::Playing);
    EXPECT_EQ(view_.lines, (std::vector<std::string>{"a.mid", "c.mid"}));
}

TEST_F(CJinglorDlgCoreTest, RemoveAsksThreeWaysAndDeletesOnlyOnYes)
{
    Prepare();
    CJinglorDlgCore& core = Start();
    core.PlayByName("b.mid");
    ASSERT_EQ(core.Scheduler().GetCurrentSong().Filename(), "b.mid");

    prompter_.answers = {EPromptAnswer::Cancel};
    core.RemoveCurrentSong();
    EXPECT_EQ(prompter_.LastText(),
              "You are about to remove b.mid from your Playlist.\nDo you also wish to delete it "
              "from your hard drive?\n(Hit CANCEL if you do NOT wish to remove this file from "
              "your playlist.");
    // The default is the answer that changes nothing, and the count below confirms that Cancel
    // keeps the entry.
    EXPECT_EQ(prompter_.prompts.back().defaultAnswer, EPromptAnswer::Cancel);
    EXPECT_EQ(core.PlayList().GetCount(), 4);

    // No: the entry goes, the file stays; with no delay the next song starts at once.
    prompter_.answers = {EPromptAnswer::No};
    core.RemoveCurrentSong();
    EXPECT_EQ(core.PlayList().IndexOf("b.mid"), -1);
    EXPECT_TRUE(std::filesystem::exists(dir_.Dir() + "music/b.mid"));
    EXPECT_EQ(view_.treeGroup, "Master Playlist (3/3 files)");
    // Which song follows is left open: the test asks only that some song is current and that it is
    // not the removed one.
    EXPECT_FALSE(core.Scheduler().GetCurrentSong().Filename().empty());
    EXPECT_NE(core.Scheduler().GetCurrentSong().Filename(), "b.mid");

    // Yes: the file named in the question is deleted even though another song now plays.
    const std::string playing = core.Scheduler().GetCurrentSong().GetFilename();
    prompter_.answers = {EPromptAnswer::Yes};
    core.RemoveCurrentSong();
    // The name was copied before the removal, because the current song has already moved on by
    // this point.
    EXPECT_EQ(core.PlayList().IndexOf(playing), -1);
    EXPECT_FALSE(std::filesystem::exists(dir_.Dir() + "music/" + playing));
}

TEST_F(CJinglorDlgCoreTest, RemoveYesKeepsEntryWhenFileCannotBeDeleted)
{
    Prepare();
    CJinglorDlgCore& core = Start();
    core.PlayByName("a.mid");
    // Deleted behind the program's back after the song has started, so the deletion asked for by
    // Yes has to fail. The entry must survive, since removing it would hide the error from the
    // list.
    std::filesystem::remove(dir_.Dir() + "music/a.mid");
    prompter_.answers = {EPromptAnswer::Yes};
    core.RemoveCurrentSong();
    EXPECT_EQ(prompter_.LastText(), "ERROR: Unable to delete a.mid!");
    EXPECT_GE(core.PlayList().IndexOf("a.mid"), 0);
}

TEST_F(CJinglorDlgCoreTest, FilterDialogTurnsShowFilteredOnAndMenuFollows)
{
    Prepare();
    CJinglorDlgCore& core = Start();
    // The criterion is typed in capitals and still finds b.mid, so matching ignores case.
    // Accepting the dialog is enough to switch the filtered view on.
    view_.filterDialog = [](CPlayListFilter& f) {
        f.FilterStr1 = "B.MID";
        f.FilterField1 = CPlayListFilter::kFilenames;
        return true;
    };
    core.ModifyFilter();
    EXPECT_TRUE(core.Settings().ShowFiltered);
    EXPECT_TRUE(view_.controls.showFiltered);
    EXPECT_EQ(view_.treeGroup, "Master Playlist (1/4 files)");

    core.ToggleShowFiltered();
    EXPECT_FALSE(view_.controls.showFiltered);
    EXPECT_EQ(view_.treeGroup, "Master Playlist (4/4 files)");
    core.ShowFilteredChecked(true);
    EXPECT_TRUE(view_.controls.showFiltered);

    // Loading a playlist turns the filtering off, check box and menu alike.
    view_.fileAnswers.push_back(dir_.Dir() + "songs.jgm");
    core.LoadPlayListCommand();
    EXPECT_FALSE(core.Settings().ShowFiltered);
    EXPECT_FALSE(view_.controls.showFiltered);

    // The criteria are saved folded to lower case.
    core.SaveConfiguration();
    EXPECT_NE(ReadText(dir_.Dir() + "Jinglor.ini").find("FilterStr1=b.mid\r\n"), std::string::npos);

    // A cancelled dialog changes nothing.
    view_.filterDialog = [](CPlayListFilter& f) {
        // Writes into the filter it was given and then cancels. The playlist's own filter keeps
        // "b.mid", so the edit must not reach it before the dialog is accepted.
        f.FilterStr1 = "zzz";
        return false;
    };
    core.ModifyFilter();
    EXPECT_EQ(core.PlayList().filter.FilterStr1, "b.mid");
    EXPECT_FALSE(core.Settings().ShowFiltered);
}

TEST_F(CJinglorDlgCoreTest, SaveFilteredAndQueueAllFiltered)
{
    Prepare();
    CJinglorDlgCore& core = Start();
    // Matches no entry, so the command must stop with its error before it asks for a file name.
    core.PlayList().filter.FilterStr1 = "zzz";
    core.SaveFilteredAsNewPlayList();
    EXPECT_EQ(prompter_.LastText(), "ERROR: The filtered playlist doesn't contain any files!");
    EXPECT_TRUE(view_.fileDialogs.empty());

    // Matches three of the four songs and leaves out d.mod, which gives the count of 3 and the
    // three queued names.
    core.PlayList().filter.FilterStr1 = ".mid";
    view_.fileAnswers.push_back(dir_.Dir() + "filtered");
    core.SaveFilteredAsNewPlayList();
    CPlayList saved(SPlatform{&fs_, &prompter_});
    std::string path = dir_.Dir() + "filtered";
    ASSERT_TRUE(saved.Load(path, false));
    EXPECT_EQ(saved.GetTitle(), "My Songs (Filtered)");
    EXPECT_EQ(saved.GetCount(), 3);
    // Saving the filtered copy must not make it the current playlist, or later saves would go to
    // the smaller file.
    EXPECT_EQ(core.Settings().PlayListFile, dir_.Dir() + "songs.jgm");

    core.QueueAllFiltered();
    EXPECT_EQ(view_.lines, (std::vector<std::string>{"a.mid", "b.mid", "c.mid"}));
    EXPECT_TRUE(timers_.IsRunning(1359));
    // One firing has to be enough: the timer stops itself, and the panel then shows 60 + 90 + 30
    // seconds.
    timers_.Fire(1359);
    EXPECT_FALSE(timers_.IsRunning(1359));
    EXPECT_EQ(view_.panel.line, "Queue: 3 files (3 min)");
}

TEST_F(CJinglorDlgCoreTest, ViewChangeKeepsSelectionAndTitlesViewUnfilters)
{
    Prepare();
    CJinglorDlgCore& core = Start();
    ASSERT_TRUE(core.SelectFile("c.mid", false));
    core.ChangeView(3);
    // The selection is compared by file name and not by tree item, so it holds across a change of
    // view.
    EXPECT_EQ(core.SelectionName(), "c.mid");
    EXPECT_EQ(view_.controls.viewType, 3);

    core.PlayList().filter.FilterStr1 = "a.mid";
    core.ShowFilteredChecked(true);
    EXPECT_EQ(core.SelectionName(), "");  // hidden by the filter, not unfiltered
    ASSERT_TRUE(core.SelectFile("a.mid", false));
    // The text matches the entry's title "Title b.mid" and again ignores case.
    core.PlayList().filter.FilterStr1 = "title b";
    core.ShowFilteredChecked(true);
    ASSERT_TRUE(core.SelectFile("b.mid", false));
    // The criteria are written straight into the filter and still match b.mid, now by its file
    // name, so the selection is expected to survive the switch to titles.
    core.PlayList().filter.FilterStr1 = "b.mid";
    core.PlayList().filter.FilterField1 = CPlayListFilter::kFilenames;
    core.SetShowTitles(1);
    EXPECT_EQ(core.SelectionName(), "b.mid");
    EXPECT_EQ(view_.controls.viewTitles, 1);
}

TEST_F(CJinglorDlgCoreTest, CueQueuesSubtreeInTreeOrder)
{
    Prepare();
    CJinglorDlgCore& core = Start();
    core.ChangeView(0);
    // In view 0 the first root is a folder over the three .mid songs. Selecting it allows Cue but
    // not Play Now, which needs a single song.
    HTreeItem midiFolder = view_.tree.Roots().front();
    view_.tree.SelectItem(midiFolder);
    // The test reports the new selection to the core itself, in the place of the window.
    core.TreeSelectionChanged();
    EXPECT_TRUE(view_.panel.cue);
    EXPECT_FALSE(view_.buttons.treePlayNow);
    core.CueSelection();
    EXPECT_EQ(view_.lines, (std::vector<std::string>{"a.mid", "b.mid", "c.mid"}));
    EXPECT_EQ(core.Queue().GetCount(), 3);
}

TEST_F(CJinglorDlgCoreTest, ExitSavesPlaylistConfigurationAndSnapshot)
{
    Prepare();
    CJinglorDlgCore& core = Start();
    FillQueue({"c.mid"}, {});
    // Title and cycling are changed in memory; the checks after Exit read them back from the
    // files.
    core.CommitTitle("Renamed");
    core.SetCycleQueue(true);
    core.Exit();
    EXPECT_EQ(view_.ends, 1);
    CPlayList saved(SPlatform{&fs_, &prompter_});
    std::string path = dir_.Dir() + "songs.jgm";
    ASSERT_TRUE(saved.Load(path, false));
    EXPECT_EQ(saved.GetTitle(), "Renamed");
    EXPECT_EQ(ReadText(dir_.Dir() + "jg_temp.cue"), "c.mid\r\n");
    EXPECT_NE(ReadText(dir_.Dir() + "Jinglor.ini").find("CycleQueue=1\r\n"), std::string::npos);
    // The ticking timer has to be stopped, so that no tick runs on a window that is ending.
    EXPECT_FALSE(timers_.IsRunning(1351));
}

TEST_F(CJinglorDlgCoreTest, ExitWithoutPlaylistFileAsksSaveAsAndAddsExtension)
{
    CJinglorDlgCore& core = Start();
    // Blanks around the name are trimmed and the extension is added, so this answer ends up as
    // songs.jgm in the same folder.
    view_.fileAnswers.push_back("  " + dir_.Dir() + "songs  ");
    core.Exit();
    ASSERT_EQ(view_.fileDialogs.size(), 1u);
    EXPECT_TRUE(view_.fileDialogs[0].save);
    EXPECT_EQ(view_.fileDialogs[0].filters[0],
              (std::pair<std::string, std::string>{"Jinglor PlayList Files (*.jgm)", "*.JGM"}));
    EXPECT_TRUE(std::filesystem::exists(dir_.Dir() + "songs.jgm"));
    EXPECT_EQ(core.Settings().PlayListFile, dir_.Dir() + "songs.jgm");
    EXPECT_EQ(view_.ends, 1);
}

TEST_F(CJinglorDlgCoreTest, ExitWhileAutomationHoldsOnlyHides)
{
    Prepare();
    CJinglorDlgCore& core = Start();
    // While automation holds the program, Exit hides the window and does not end the dialog, so
    // the client keeps a running core.
    core.SetAutomationHeld(true);
    core.Exit();
    EXPECT_EQ(view_.hides, 1);
    EXPECT_EQ(view_.ends, 0);
}

// A signal ends the program as Exit does, with no dialog and whatever holds the window: a
// changed playlist is saved only where it has a file, the song stops, the Queue snapshot and
// the settings are written, and the players are ended for good.
TEST_F(CJinglorDlgCoreTest, ExitOnSignalSavesWithoutAnyDialog)
{
    struct SCase {
        bool playlistFile;
        bool automationHeld;
    };
    for (const SCase c : {SCase{true, false}, SCase{true, true}, SCase{false, false}}) {
        SCOPED_TRACE(testing::Message() << c.playlistFile << c.automationHeld);
        // Prepare writes no snapshot when given none, so the one saved by the previous case would
        // otherwise fill the Queue at this start.
        std::filesystem::remove(dir_.Dir() + "jg_temp.cue");
        Prepare(std::string(), c.playlistFile);
        view_.fileDialogs.clear();
        view_.ends = view_.hides = 0;
        processes_.endAlls = 0;
        CJinglorDlgCore& core = Start();
        // Without a playlist file start-up asked for one, and none was given: nothing plays.
        view_.fileDialogs.clear();
        if (c.playlistFile) core.PlayByName("a.mid");
        // Remembered here, so prompts raised during start-up are not blamed on the signal.
        const std::size_t boxes = prompter_.prompts.size();
        FillQueue({"c.mid", "b.mid"}, {});
        core.CommitTitle("Renamed");
        core.SetAutomationHeld(c.automationHeld);
        // Emptied just before the signal, so the first recorded command must be the one that stops
        // the song.
        mci_.commands.clear();

        core.ExitOnSignal();
        EXPECT_TRUE(view_.fileDialogs.empty());
        EXPECT_EQ(prompter_.prompts.size(), boxes);
        EXPECT_EQ(view_.hides, 0);
        EXPECT_EQ(core.Scheduler().GetState(), EPlayerState::Inactive);
        if (c.playlistFile) {
            ASSERT_FALSE(mci_.commands.empty());
            EXPECT_EQ(mci_.commands[0].text, "stop sequencer");
        }
        EXPECT_EQ(processes_.endAlls, 1);
        EXPECT_EQ(ReadText(dir_.Dir() + "jg_temp.cue"), "c.mid\r\nb.mid\r\n");
        CPlayList saved(SPlatform{&fs_, &prompter_});
        std::string path = dir_.Dir() + "songs.jgm";
        ASSERT_TRUE(saved.Load(path, false));
        // With no file to save to, the new title is given up, and songs.jgm still has the title
        // that Prepare wrote.
        EXPECT_EQ(saved.GetTitle(), c.playlistFile ? "Renamed" : "My Songs");
        EXPECT_FALSE(timers_.IsRunning(1351));
        core_.reset();
    }
}

// A signal before start-up has read the settings writes nothing over the user's files.
TEST_F(CJinglorDlgCoreTest, ExitOnSignalBeforeStartupSavesNothing)
{
    Prepare("c.mid\r\n");
    const std::string ini = ReadText(dir_.Dir() + "Jinglor.ini");
    SJinglorDlgServices services{fs_,        prompter_,    clock_, timers_,   mci_,
                                 processes_, playerQuery_, mirc_,  dir_.Dir()};
    // Built by hand because Start would run Startup. No settings, Queue or ignore list have been
    // read, so saving now would replace the user's files with defaults.
    CJinglorDlgCore core(services, view_);
    core.ExitOnSignal();
    EXPECT_EQ(ReadText(dir_.Dir() + "Jinglor.ini"), ini);
    EXPECT_EQ(ReadText(dir_.Dir() + "jg_temp.cue"), "c.mid\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.Dir() + "jgreqign.lst"));
    EXPECT_TRUE(prompter_.prompts.empty());
    // The players are ended even though nothing is saved.
    EXPECT_EQ(processes_.endAlls, 1);
}

TEST_F(CJinglorDlgCoreTest, AutosaveSavesOnlyModifiedPlaylist)
{
    Prepare();
    CJinglorDlgCore& core = Start();
    // With the file gone, its presence after a firing tells whether the autosave wrote it.
    std::filesystem::remove(dir_.Dir() + "songs.jgm");
    // Cleared by hand, so whatever start-up may have changed does not count as something to save.
    core.PlayList().SetModified(false);
    timers_.Fire(1357);
    EXPECT_FALSE(std::filesystem::exists(dir_.Dir() + "songs.jgm"));
    core.CommitTitle("Changed");
    timers_.Fire(1357);
    EXPECT_TRUE(std::filesystem::exists(dir_.Dir() + "songs.jgm"));
    // A save has to clear the mark, or the next firing would write the same list again.
    EXPECT_FALSE(core.PlayList().IsModified());
}

TEST_F(CJinglorDlgCoreTest, CaptionUsesRu98WhileMinimized)
{
    Prepare();
    CJinglorDlgCore& core = Start();
    core.PlayByName("a.mid");
    view_.minimized = true;
    // The caption is checked after four firings of the tick, so the test does not depend on the
    // tick that rewrites it.
    for (int i = 0; i < 4; ++i) timers_.Fire(1351);
    // rfind with position 0 can match only at the very start, so this is a prefix test. The rest
    // of the caption is left open.
    EXPECT_EQ(view_.caption.rfind("RU98: (", 0), 0u) << view_.caption;
    view_.minimized = false;
    for (int i = 0; i < 4; ++i) timers_.Fire(1351);
    EXPECT_EQ(view_.caption.rfind("Jinglor 98: (", 0), 0u) << view_.caption;
    EXPECT_EQ(view_.file.rfind("a.mid (", 0), 0u);
}

TEST_F(CJinglorDlgCoreTest, MixerAndClearDdeConnection)
{
    Prepare();
    CJinglorDlgCore& core = Start();
    core.Mixer();
    EXPECT_EQ(processes_.detached, std::vector<std::string>{"pavucontrol"});

    mirc_.SetServiceName("mIRC");
    // The service name was set directly on the channel, so the label needs this call to follow.
    // ClearDdeConnection below updates it without one.
    core.RefreshIconAndStatus();
    EXPECT_EQ(view_.ddeStatus, "DDE Connection: \"mIRC\"");
    core.ClearDdeConnection();
    EXPECT_EQ(mirc_.GetServiceName(), "");
    EXPECT_EQ(view_.ddeStatus, "");
}

TEST_F(CJinglorDlgCoreTest, QueueDoubleClickOnUnknownNameReports)
{
    Prepare();
    CJinglorDlgCore& core = Start();
    // Put straight into the Queue without a playlist entry, so the double-click finds nothing to
    // play and must say so.
    core.Queue().Add("gone.mid");
    view_.SelectQueueLines({0}, 0);
    core.QueueDoubleClicked();
    EXPECT_EQ(prompter_.LastText(), "ERROR: Unable to locate gone.mid in Master Playlist.");
}

// Counts notices so that a test can look for an increase. How many notices one command sends is
// left open.
class CCountingPublisher final : public IMediaPublisher {
public:
    void NowPlayingChanged() override { ++notices; }
    int notices = 0;
};

TEST_F(CJinglorDlgCoreTest, MediaControlsShowAndDriveThePlayer)
{
    Prepare("b.mid\r\nc.mid\r\n");
    CJinglorDlgCore& core = Start();
    CMediaControls media(core, clock_);
    CCountingPublisher publisher;
    // The core keeps a pointer to a local object, which is why the test sets it back to null at
    // its end.
    core.SetMediaPublisher(&publisher);

    SNowPlaying now = media.NowPlaying();
    EXPECT_EQ(now.status, EMediaStatus::Stopped);
    EXPECT_TRUE(now.filename.empty());
    // Nothing has been played yet, but the Queue and the playlist hold songs, so playing and going
    // on are both possible.
    EXPECT_TRUE(now.canPlay);
    EXPECT_TRUE(now.canGoNext);

    // Play: the Queue's head, as the PLAY button. The sequencer tells the length it finds.
    mci_.lengthAnswer = "42000";
    media.MediaPlay();
    now = media.NowPlaying();
    EXPECT_GT(publisher.notices, 0);
    EXPECT_EQ(now.status, EMediaStatus::Playing);
    EXPECT_EQ(now.filename, "b.mid");
    EXPECT_EQ(now.title, "Title b.mid");
    EXPECT_EQ(now.path, dir_.Dir() + "music/b.mid");
    // Comes from the sequencer's answer of 42000 milliseconds and not from the 90 seconds that the
    // playlist has for b.mid.
    EXPECT_EQ(now.lengthSeconds, 42);
    EXPECT_EQ(now.positionMs, 0);
    const std::uint64_t first = now.songNumber;
    EXPECT_GT(first, 0u);

    // The position counts whole seconds and stops at the length.
    clock_.Advance(5000);
    EXPECT_EQ(media.NowPlaying().positionMs, 5000);
    clock_.Advance(200000);
    // 205 seconds have passed by now, far beyond the length, so the position stays at 42 seconds.
    EXPECT_EQ(media.NowPlaying().positionMs, 42000);

    // The same file again is another song.
    core.Repeat();
    now = media.NowPlaying();
    EXPECT_EQ(now.filename, "b.mid");
    // The number has to grow with each start, because the file name alone cannot tell a repeat
    // from the song before it.
    EXPECT_GT(now.songNumber, first);
    EXPECT_EQ(now.positionMs, 0);

    // Next with a pause between songs: nothing sounds while it counts down.
    core.Settings().Delays[0] = 3;
    media.MediaNext();
    now = media.NowPlaying();
    // The scheduler's own state for the pause is Standby. The media controls show it as paused,
    // with no file.
    EXPECT_EQ(core.Scheduler().GetState(), EPlayerState::Standby);
    EXPECT_EQ(now.status, EMediaStatus::Paused);
    EXPECT_TRUE(now.filename.empty());

    // Stop: nothing follows.
    const int before = publisher.notices;
    media.MediaStop();
    EXPECT_GT(publisher.notices, before);
    EXPECT_EQ(media.NowPlaying().status, EMediaStatus::Stopped);
    EXPECT_EQ(core.Scheduler().GetState(), EPlayerState::Inactive);

    media.MediaRaise();
    EXPECT_EQ(view_.raises, 1);
    // The publisher is destroyed when this body ends, while core_ belongs to the fixture and lives
    // longer. Without this line the core could notify an object that is gone.
    core.SetMediaPublisher(nullptr);
}

TEST_F(CJinglorDlgCoreTest, MediaControlsCannotPlayAnEmptyPlaylist)
{
    // Prepare is not called, so both playlist and Queue are empty and neither Play nor Next is
    // offered.
    CJinglorDlgCore& core = Start();
    CMediaControls media(core, clock_);
    const SNowPlaying now = media.NowPlaying();
    EXPECT_FALSE(now.canPlay);
    EXPECT_FALSE(now.canGoNext);
    EXPECT_EQ(now.status, EMediaStatus::Stopped);
}

// ---- the Playlist Editor and Edit Information ------------------------------------------

TEST_F(CJinglorDlgCoreTest, EditorDoneHandsBackTheWorkingCopies)
{
    Prepare();
    CJinglorDlgCore& core = Start();
    view_.editor = [](CDlgPlayListEditorCore& e) {
        // The fake opens no real dialog, so the callback has to initialise the editor itself
        // before using its rows.
        e.OnInitDialog();
        EXPECT_EQ(e.PlayList().GetCount(), 4);
        // The cast is unchecked and holds only as long as the editor runs on a CEditorMemoryView
        // here.
        auto& rows = static_cast<CEditorMemoryView&>(e.View());
        // Two of the four songs are selected for removal, which gives the count of 2 and the "2/2
        // files" checked below.
        rows.SelectListRows({0, 2});
        e.Remove();
        e.Settings().CycleQueue = 1;
        e.PlayList().SetTitle("Edited");
        e.Done();
        return true;
    };
    core.PlayListEditor();
    EXPECT_EQ(view_.editors, 1);
    EXPECT_EQ(core.PlayList().GetCount(), 2);
    // For a name that is not in the list GetSong gives an entry without a file name, which is how
    // the absence is tested.
    EXPECT_TRUE(core.PlayList().GetSong("a.mid").Filename().empty());
    EXPECT_EQ(core.Settings().CycleQueue, 1);
    EXPECT_TRUE(view_.controls.cycleQueue);
    EXPECT_EQ(view_.controls.title, "Edited");
    EXPECT_EQ(view_.treeGroup, "Master Playlist (2/2 files)");
    // The list changed, so the locate pass ran on the new list.
    EXPECT_EQ(core.PlayList().GetSong("b.mid").GetCachedPath(), dir_.Dir() + "music/b.mid");
    // The settings copy still reaches the disk through the window's services.
    EXPECT_FALSE(core.Settings().FindFile("b.mid").empty());
}

// Done hands back a list whose files were renamed or deleted on disk already: the .jgm is
// written at once, not at the next autosave, so a crash cannot leave it naming files that
// are gone. A Done that changed nothing writes nothing.
TEST_F(CJinglorDlgCoreTest, EditorDoneWritesTheChangedListToItsFile)
{
    struct SCase {
        const char* name;
        std::function<void(CDlgPlayListEditorCore&)> edit;
        std::vector<std::string> onDisk;  // empty: the file was not written
    };
    const SCase cases[] = {
        {"removed",
         [](CDlgPlayListEditorCore& e) {
             static_cast<CEditorMemoryView&>(e.View()).SelectListRows({0});
             e.Remove();
         },
         {"b.mid", "c.mid", "d.mod"}},
        {"title edited",
         [](CDlgPlayListEditorCore& e) {
             CSongFile song = e.PlayList().GetSong("b.mid");
             song.SetTitle("New Title");
             e.PlayList().UpdateOrAdd(song, false);
         },
         {"a.mid", "b.mid", "c.mid", "d.mod"}},
        {"nothing", [](CDlgPlayListEditorCore&) {}, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes the playlist and the ini file anew, so the edits of one case do not reach the
        // next.
        Prepare();
        CJinglorDlgCore& core = Start();
        const std::string path = dir_.Dir() + "songs.jgm";
        // Removed after it was loaded, so any file found later was written by the editor's Done.
        std::filesystem::remove(path);
        view_.editor = [&c](CDlgPlayListEditorCore& e) {
            e.OnInitDialog();
            // The edit works on the editor's own list; the main list and the disk see it only
            // after Done.
            c.edit(e);
            e.Done();
            return true;
        };
        core.PlayListEditor();
        // An empty list doubles as the mark for "not written", so this case checks that there is
        // no file and loads nothing.
        if (c.onDisk.empty()) {
            EXPECT_FALSE(std::filesystem::exists(path));
            continue;
        }
        CPlayList onDisk(SPlatform{&fs_, &prompter_});
        std::string loaded = path;
        ASSERT_TRUE(onDisk.Load(loaded, false));
        std::vector<std::string> names;
        for (const CSongFile& song : onDisk.GetEntries()) names.push_back(song.GetFilename());
        EXPECT_EQ(names, c.onDisk);
        if (std::string(c.name) == "title edited") {
            EXPECT_EQ(onDisk.GetSong("b.mid").Title(), "New Title");
        }
    }
}

TEST_F(CJinglorDlgCoreTest, EscapeAfterSaveLeavesTheMainListAsItWas)
{
    Prepare();
    CJinglorDlgCore& core = Start();
    view_.editor = [](CDlgPlayListEditorCore& e) {
        e.OnInitDialog();
        e.PlayList().RemoveByName("a.mid");
        // Writes the working copy to the disk without handing it back, so the file ends with three
        // songs while the running list keeps four.
        e.Save();
        return false;  // closed by Escape
    };
    core.PlayListEditor();
    EXPECT_EQ(core.PlayList().GetCount(), 4);
    CPlayList onDisk(SPlatform{&fs_, &prompter_});
    std::string path = dir_.Dir() + "songs.jgm";
    ASSERT_TRUE(onDisk.Load(path, false));
    EXPECT_EQ(onDisk.GetCount(), 3);
    EXPECT_EQ(view_.treeGroup, "Master Playlist (4/4 files)");
}

TEST_F(CJinglorDlgCoreTest, EditorDoneWithThePlayingSongGoneStopsPlayback)
{
    struct SCase {
        bool removeIt;
        EPlayerState after;
    };
    for (const SCase c :
         {SCase{true, EPlayerState::Inactive}, SCase{false, EPlayerState::Playing}}) {
        Prepare();
        CJinglorDlgCore& core = Start();
        core.PlayByName("a.mid");
        ASSERT_EQ(core.Scheduler().GetState(), EPlayerState::Playing);
        view_.editor = [&c](CDlgPlayListEditorCore& e) {
            // In one case the playing song vanishes from the list, so playback has to stop. In the
            // other it stays and just gets a new title, so it must go on playing.
            if (c.removeIt) e.PlayList().RemoveByName("a.mid");
            CSongFile a = e.PlayList().GetSong("a.mid");
            a.SetTitle("Renamed Title");
            e.PlayList().UpdateOrAdd(a, false);
            return true;
        };
        core.PlayListEditor();
        EXPECT_EQ(core.Scheduler().GetState(), c.after);
        if (!c.removeIt) {
            // The scheduler holds its own copy of the song, so the new title has to be passed on
            // to it and to the window's song fields.
            EXPECT_EQ(core.Scheduler().GetCurrentSong().Title(), "Renamed Title");
            EXPECT_EQ(view_.songTitle, "Renamed Title");
        }
        // No next song is scheduled after the stop.
        EXPECT_NE(core.Scheduler().GetState(), EPlayerState::Standby);
        core.Exit();
        core_.reset();
    }
}

TEST_F(CJinglorDlgCoreTest, TreeEditStoresTheEditedEntryAndUpdatesThePlayingSong)
{
    Prepare();
    CJinglorDlgCore& core = Start();
    core.PlayByName("b.mid");
    ASSERT_TRUE(core.SelectFile("b.mid", false));
    core.RefreshPlayerButtons();
    EXPECT_TRUE(view_.buttons.treeEdit);
    EXPECT_TRUE(view_.buttons.songEdit);
    // The flag is set by the dialog and is separate from the result: the result says the dialog
    // was accepted, `changed` that the entry differs.
    view_.editInfo = [](CSongFile& entry, CPlayList&, bool& changed) {
        entry.SetTitle("Edited");
        entry.length = 125;
        changed = true;
        return true;
    };
    core.TreeEdit();
    EXPECT_EQ(view_.editInfos, 1);
    // The title lives in the playlist, in the scheduler's current song and on the window. One edit
    // has to reach all three.
    EXPECT_EQ(core.PlayList().GetSong("b.mid").Title(), "Edited");
    EXPECT_EQ(core.Scheduler().GetCurrentSong().Title(), "Edited");
    EXPECT_EQ(view_.songTitle, "Edited");
    // Saved at once to the playlist file.
    CPlayList onDisk(SPlatform{&fs_, &prompter_});
    std::string path = dir_.Dir() + "songs.jgm";
    ASSERT_TRUE(onDisk.Load(path, false));
    EXPECT_EQ(onDisk.GetSong("b.mid").Title(), "Edited");
}

TEST_F(CJinglorDlgCoreTest, TreeEditCancelledChangesNothingAndDoubleClickOpensIt)
{
    Prepare();
    CJinglorDlgCore& core = Start();
    ASSERT_TRUE(core.SelectFile("c.mid", false));
    // Edits the entry it was given and then cancels. The list keeps the old title, so the dialog
    // must have worked on a copy.
    view_.editInfo = [](CSongFile& entry, CPlayList&, bool&) {
        entry.SetTitle("Not Kept");
        return false;
    };
    core.TreeDoubleClicked();
    // The dialog is expected once timer 1358 has fired. The test fires it by hand, since its
    // timers do not run by themselves.
    timers_.Fire(1358);
    EXPECT_EQ(view_.editInfos, 1);
    EXPECT_EQ(core.PlayList().GetSong("c.mid").Title(), "Title c.mid");
}

}  // namespace

namespace {

// After the Options sheet: the locate pass only for a Directory List change, the random
// lists for any change, then the controls, the configuration and the option sync.
TEST_F(CJinglorDlgCoreTest, OptionsFollowUpActsOnTheChangedFlags)
{
    Prepare();
    CJinglorDlgCore& core = Start();
    // Connects the fake client, so the empty list of pokes below is due to the unset service name
    // and not to an absent client.
    mirc_.SetClient(&dde_);
    std::filesystem::create_directory(dir_.Dir() + "moved");
    // Moved after start-up, so the stored path of a.mid is out of date until a locate pass runs.
    std::filesystem::rename(dir_.Dir() + "music/a.mid", dir_.Dir() + "moved/a.mid");

    // The order matters because both cases work on the same core: once a.mid has been located, the
    // case without a locate pass could no longer be told apart.
    const struct {
        SOptionsChanges changes;
        bool located;  // a.mid found in its new folder
    } cases[] = {
        {{true, true, false, true}, false},  // no Directory List change: no locate pass
        {{false, false, true, false}, true},
    };
    int sheets = 0;
    for (const auto& c : cases) {
        view_.optionsSheet = [&](CJinglorSettings& s, CIgnoreList&, int& page) {
            EXPECT_EQ(&s, &core.Settings());  // the live settings, not a copy
            // Done in both cases, so the folder list is the same and just the reported flag
            // decides whether the songs are located again.
            s.AddDirectory(dir_.Dir() + "moved/");
            s.CycleQueue = 1;
            page = 2;
            return c.changes;
        };
        // Removed first, so the file read below must have been written by this call.
        std::filesystem::remove(dir_.Dir() + "Jinglor.ini");
        core.Options();
        EXPECT_EQ(view_.optionsSheets, ++sheets);
        EXPECT_EQ(core.OptionsPage(), 2);
        EXPECT_EQ(core.PlayList().GetSong("a.mid").GetCachedPath() == dir_.Dir() + "moved/a.mid",
                  c.located);
        EXPECT_TRUE(view_.controls.cycleQueue);
        EXPECT_NE(ReadText(dir_.Dir() + "Jinglor.ini").find("CycleQueue=1"), std::string::npos);
    }
    // Without an mIRC service name the option sync sends nothing.
    EXPECT_TRUE(dde_.pokes.empty());
    mirc_.SetServiceName("mIRC");
    // An empty callback makes the sheet report no changes, and the option sync is still expected,
    // exactly once.
    view_.optionsSheet = nullptr;
    core.Options();
    ASSERT_EQ(dde_.pokes.size(), 1u);
    EXPECT_EQ(dde_.pokes[0].data, "/jg_DDEevent " + dir_.Dir() + "jgt_out.tmp");
}

// A 6.x playlist named in the configuration (by its own name, or by a .jgm name) is read,
// converted into "!_" + its name, and the configuration records the new file: the 6.x file
// is never written, at start-up or at exit.
TEST_F(CJinglorDlgCoreTest, LegacyPlayListNamedInTheIniIsNeverWritten)
{
    // The fields of a line are separated by backslashes: file name, title, description and length.
    // b.mid has an empty description.
    const std::string legacy =
        "JGL#54_FORMAT\r\n\r\na.mid\\Title a\\Desc\\60\r\nb.mid\\Title b\\\\90\r\n";
    // The second file has the new extension over the old content, so the extension is not enough
    // to tell the format.
    for (const char* name : {"old.jgl", "legacy.jgm"}) {
        SCOPED_TRACE(name);
        Prepare("b.mid\r\n");
        const std::string path = dir_.Dir() + name;
        WriteText(path, legacy);
        std::string ini = ReadText(dir_.Dir() + "Jinglor.ini");
        const std::string songs = "PlayListFile=" + dir_.Dir() + "songs.jgm";
        // replace throws if the line is not found, so a change to the ini text in Prepare shows up
        // here instead of testing the wrong playlist.
        ini.replace(ini.find(songs), songs.size(), "PlayListFile=" + path);
        WriteText(dir_.Dir() + "Jinglor.ini", ini);

        CJinglorDlgCore& core = Start();
        // The prefix goes before the whole name and the extension is kept: old.jgl becomes
        // !_old.jgl.
        const std::string converted = dir_.Dir() + "!_" + name;
        EXPECT_EQ(core.Settings().PlayListFile, converted);
        EXPECT_NE(ReadText(dir_.Dir() + "Jinglor.ini").find("PlayListFile=" + converted + "\r\n"),
                  std::string::npos);
        core.CommitTitle("Changed");
        core.Exit();
        // Compared byte for byte after a title change and Exit, the two moments at which a save
        // could have gone to the old name.
        EXPECT_EQ(ReadText(path), legacy);
        CPlayList back(SPlatform{&fs_, &prompter_});
        std::string convertedPath = converted;
        ASSERT_TRUE(back.Load(convertedPath, false));
        EXPECT_EQ(back.GetCount(), 2);
        EXPECT_EQ(back.GetTitle(), "Changed");
        core_.reset();
        std::filesystem::remove(converted);
    }
}

// When the converted copy cannot be saved (here a folder holds its name) the list is still
// shown, but no name is kept for it: Exit asks where to save instead of writing the 6.x file.
TEST_F(CJinglorDlgCoreTest, LegacyPlayListThatCannotBeConvertedIsNotSavedOver)
{
    Prepare();
    const std::string legacy = "JGL#54_FORMAT\r\n\r\na.mid\\Title a\\Desc\\60\r\n";
    const std::string path = dir_.Dir() + "old.jgl";
    WriteText(path, legacy);
    // A folder under the converted name makes saving the copy fail while the old file itself stays
    // readable.
    std::filesystem::create_directory(dir_.Dir() + "!_old.jgl");
    view_.fileAnswers.push_back(path);
    CJinglorDlgCore& core = Start();
    core.LoadPlayListCommand();
    EXPECT_EQ(core.PlayList().GetCount(), 1);
    EXPECT_EQ(core.Settings().PlayListFile, "");
    core.Exit();
    EXPECT_EQ(ReadText(path), legacy);
    // The first dialog is the Load command's, the second comes from Exit because the list has no
    // file name.
    ASSERT_EQ(view_.fileDialogs.size(), 2u);
    EXPECT_TRUE(view_.fileDialogs[1].save);  // Save As, answered with nothing
}

// A damaged Master Playlist at start-up: after its error box the configuration keeps its
// name, the Queue snapshot keeps its names, and the damaged file stays as it was, at
// start-up and at exit.
TEST_F(CJinglorDlgCoreTest, DamagedPlayListAtStartupKeepsTheIniAndTheSnapshot)
{
    // The first sample needs its explicit length of 11, since a string built from the literal
    // alone would end at the first zero byte.
    const std::string damaged[] = {
        std::string("\x46\x00\x00\x00\x5d\x00\x00\x00\x08My", 11),  // cut short
        "garbage that is no playlist at all\r\n",
    };
    for (const std::string& bytes : damaged) {
        Prepare("b.mid\r\na.mid\r\n");
        // Replaces the valid playlist that Prepare saved, after the ini file has been made to name
        // it.
        WriteText(dir_.Dir() + "songs.jgm", bytes);
        const std::string ini = ReadText(dir_.Dir() + "Jinglor.ini");
        prompter_.prompts.clear();
        CJinglorDlgCore& core = Start();
        EXPECT_EQ(prompter_.prompts.size(), 1u);
        EXPECT_EQ(core.PlayList().GetCount(), 0);
        EXPECT_NE(ReadText(dir_.Dir() + "Jinglor.ini")
                      .find("PlayListFile=" + dir_.Dir() + "songs.jgm\r\n"),
                  std::string::npos);
        // Names without a playlist entry are normally dropped from the snapshot. With the playlist
        // unreadable that would empty it, so here it must stay complete.
        EXPECT_EQ(ReadText(dir_.Dir() + "jg_temp.cue"), "b.mid\r\na.mid\r\n");
        core.Exit();
        EXPECT_EQ(ReadText(dir_.Dir() + "songs.jgm"), bytes);
        EXPECT_EQ(ReadText(dir_.Dir() + "jg_temp.cue"), "b.mid\r\na.mid\r\n");
        EXPECT_NE(ReadText(dir_.Dir() + "Jinglor.ini")
                      .find("PlayListFile=" + dir_.Dir() + "songs.jgm\r\n"),
                  std::string::npos);
        EXPECT_TRUE(view_.fileDialogs.empty());  // nothing to save, so no Save As
        core_.reset();
    }
}

}  // namespace

namespace {

// FIFOs where the program keeps its files: start-up does not wait on them, says once for
// each that it is not a regular file, and goes on.
TEST_F(CJinglorDlgCoreTest, FifosAmongTheProgramFilesDoNotHangStartup)
{
    Prepare();
    // mkfifo fails if the name is taken, so the ini file written by Prepare has to go first.
    std::filesystem::remove(dir_.Dir() + "Jinglor.ini");
    const std::vector<std::string> names = {"Jinglor.ini", "jg_temp.cue", "jgreqign.lst",
                                            "jgt_out.tmp"};
    for (const std::string& name : names)
        ASSERT_EQ(::mkfifo((dir_.Dir() + name).c_str(), 0600), 0) << name;
    // Opening a FIFO for reading blocks until a writer appears, so start-up runs on another thread
    // and the test can give up waiting.
    auto started = std::async(std::launch::async, [this] { Start(); });
    if (started.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Free the blocked open() so the test can end, and fail.
        std::vector<int> ends;
        for (const std::string& name : names)
            ends.push_back(::open((dir_.Dir() + name).c_str(), O_RDWR | O_NONBLOCK));
        // Waited for while the descriptors are still open, because closing them first could leave
        // a later open() in start-up blocked again.
        started.wait();
        for (int fd : ends)
            if (fd >= 0) ::close(fd);
        FAIL() << "start-up waited on a FIFO";
    }
    std::vector<std::string> expected;
    for (const std::string& name : names)
        expected.push_back("ERROR: " + dir_.Dir() + name +
                           " is not a regular file.  Jinglor does not read or write it.");
    std::vector<std::string> shown;
    for (const auto& p : prompter_.prompts)
        if (p.text.find("is not a regular file") != std::string::npos) shown.push_back(p.text);
    // The other prompts were filtered out. Order and number count here: one message for each name,
    // in the order of the list.
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(core_->Queue().GetCount() == 0);
}

// Temporaries that crashed saves left in the program folder and beside the playlist are
// removed at start-up.
TEST_F(CJinglorDlgCoreTest, StartupRemovesStaleTemporaries)
{
    Prepare();
    const pid_t child = ::fork();
    // The child leaves with _exit, so it does not run the exit handlers or flush the buffers it
    // shares with the test program.
    if (child == 0) ::_exit(0);
    // Once it has been waited for, the child's process id belongs to no running process, which
    // makes a temporary named after it a leftover.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string stale = dir_.Dir() + CPosixFileSystem::TemporaryName("Jinglor.ini", child, 4);
    WriteText(stale, std::string(100000, 'x'));
    Start();
    EXPECT_FALSE(std::filesystem::exists(stale));
    // The clean-up must not take the real file along with the temporary made from its name.
    EXPECT_TRUE(std::filesystem::exists(dir_.Dir() + "Jinglor.ini"));
}

}  // namespace
