// CJinglorDlgCore: the main window's state and commands, apart from its widgets.
//
// It owns what the main window owns: the settings, the Master Playlist, the Queue, the
// Auto-Request ignore list, the playback engine and the play scheduler. It is the
// scheduler's view (forwarding what is shown to the widgets through IJinglorDlgView) and the
// owner the configuration reader calls back. The operations that the DDE server and the
// mIRC bridge need (play by name, stop and advance, the Queue operations) are public here,
// so those topics can be added as operations of this object.
#pragma once

#include "app/CDdeTopics.h"
#include "app/IEditorHost.h"
#include "app/IJinglorDlgView.h"
#include "library/CPlayList.h"
#include "library/CQueueList.h"
#include "mirc/CMircBridge.h"
#include "mirc/IBridgeHost.h"
#include "platform/IDde.h"
#include "player/CIgnoreList.h"
#include "player/CJinglorSettings.h"
#include "player/CPlayEngine.h"
#include "player/CPlayScheduler.h"
#include "player/CTrackedPlayer.h"
#include "player/IConfigOwner.h"
#include "player/IPlayerView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDlgPlayListEditorCore;
class CListingPrefetch;
class CMircChannel;
class IClock;
class IFileSystem;
class IMci;
class IMediaPublisher;
class IPlayerQuery;
class IProcessControl;
class IPrompter;
class ITimerService;

// The platform services the main window works through; all outlive it.
struct SJinglorDlgServices {
    IFileSystem& fs;
    IPrompter& prompter;
    IClock& clock;
    ITimerService& timers;
    IMci& mci;
    IProcessControl& processes;
    IPlayerQuery& playerQuery;
    CMircChannel& mirc;
    // The program directory, ending in "/" (or empty: the current directory).
    std::string programDir;
};

class CJinglorDlgCore final : public IPlayerView,
                              public IConfigOwner,
                              public IDdeHandler,
                              public IBridgeHost,
                              public IEditorHost {
public:
    static constexpr int kAutosaveTimer = 1357;
    static constexpr int kAutosaveMs = 300000;
    static constexpr int kTreeEditTimer = 1358;
    static constexpr int kTreeEditMs = 10;
    // The volume control the Mixer button starts.
    static constexpr const char* kMixerProgram = "pavucontrol";

    CJinglorDlgCore(SJinglorDlgServices services, IJinglorDlgView& view);
    ~CJinglorDlgCore() override;

    // The window's initialisation and its end.
    void Startup();
    void Exit();
    // Exit for a signal (a logout, a service stop, Ctrl+C): the same saves and stops, with
    // no dialog (a changed Master Playlist with no file yet stays unsaved), whatever holds
    // the program open, and the players ended for good. The caller then ends the process.
    void ExitOnSignal();
    // Every timer of the window arrives here.
    void OnTimer(int id);
    // The automation layer holds the window: Exit then only hides it.
    void SetAutomationHeld(bool held) { automationHeld_ = held; }
    // Told whenever the state or the song may have changed (the desktop's media controls).
    void SetMediaPublisher(IMediaPublisher* publisher) { mediaPublisher_ = publisher; }
    // Songs started so far; a new count is a new song even when the same file plays again.
    std::uint64_t SongStarts() const { return songStarts_; }

    // File menu.
    void Save();
    void SaveAs();
    void LoadPlayListCommand();
    void ExportLegacy();
    void ExportText();
    void SaveFilteredAsNewPlayList();
    void QueueAllFiltered();
    void ReRandomize();
    void Mixer();
    void ClearDdeConnection();
    // Options (the button and the menu item): the sheet, then what its changes require.
    void Options();
    void AfterOptions(const SOptionsChanges& changes);
    int OptionsPage() const { return optionsPage_; }
    // The Playlist Editor on copies of the Master Playlist and the settings; after Done the
    // copies replace them.
    void PlayListEditor();

    // The Master Playlist panel.
    void CommitTitle(const std::string& title);
    void ChangeView(int viewType);
    void SetShowTitles(int viewTitles);
    void ShowFilteredChecked(bool checked);
    void ToggleShowFiltered();
    void ModifyFilter();
    void TreeSelectionChanged() { RefreshQueuePanel(); }
    void TreeDoubleClicked();
    void CueSelection();
    void TreePlayNow();
    // Edit (1029): commits the title while the title field has the focus.
    void TreeEdit();
    void RebuildTree();
    bool SelectFile(const std::string& name, bool mayUnfilter);
    std::string SelectionName() const;

    // The Queue panel.
    void RemoveQueueLines();
    void MoveQueueTop();
    void MoveQueueBottom();
    void MoveQueueUp();
    void MoveQueueDown();
    void ShuffleQueue();
    void ClearQueue(bool ask);
    void QueuePlayNow();
    void QueueDoubleClicked();
    void SetCycleQueue(bool on);
    void LoadQueueCommand();
    bool LoadQueueFile(const std::string& path);
    void SaveQueueCommand();
    void QueueSelectionChanged() { RefreshQueuePanel(); }

    // The player panel.
    void Play() { scheduler_.PlayByName(std::string()); }
    void Stop() { scheduler_.StopAndAdvance(false); }
    void Repeat() { scheduler_.PlayByName(scheduler_.GetCurrentSong().GetFilename()); }
    void RemoveCurrentSong();
    // Edit of the player panel: selects the current song in the tree.
    void SongEdit();
    void OnSequencerCompletion(EMciNotify code) { scheduler_.OnSequencerCompletion(code); }

    // Operations other parts call.
    void PlayByName(const std::string& name) { scheduler_.PlayByName(name); }
    void StopAndAdvance(bool advance) { scheduler_.StopAndAdvance(advance); }
    void SaveConfiguration();
    void RefreshQueuePanel() override;
    void RefreshPlayerButtons() override;

    // State, for the DDE topics, the window and tests.
    CJinglorSettings& Settings() { return settings_; }
    CPlayList& PlayList() { return playlist_; }
    CQueueList& Queue() { return queue_; }
    CIgnoreList& IgnoreList() { return ignore_; }
    CPlayScheduler& Scheduler() { return scheduler_; }
    const std::string& ProgramDir() const { return services_.programDir; }
    // Set by start-up before Startup runs.
    void SetProgramDirectory(const std::string& dir) { services_.programDir = dir; }
    // What Startup's locate pass lists the Directory List through, when the application
    // began listing it early; otherwise Startup lists it while it reads the configuration.
    void SetStartupListing(CListingPrefetch* listing) { startupListing_ = listing; }
    bool IsInitialising() const { return initialising_; }
    SMainControls Controls() const;

    // IPlayerView.
    bool IsMinimized() const override { return view_.IsMinimized(); }
    void SetCaption(const std::string& text) override { view_.SetCaption(text); }
    void SetSongFields(const std::string& file, const std::string& title,
                       const std::string& desc) override
    {
        view_.SetSongFields(file, title, desc);
    }
    void SetTimeLabel(const std::string& text) override { view_.SetTimeLabel(text); }
    void SetLengthLabel(const std::string& text) override { view_.SetLengthLabel(text); }
    void SetProgressRange(int lower, int upper) override { view_.SetProgressRange(lower, upper); }
    void SetProgressPos(int pos) override { view_.SetProgressPos(pos); }
    void SetIcon(int iconId) override { view_.SetWindowIcon(iconId); }
    void RefreshIconAndStatus() override;
    bool ShowsTitles() const override { return viewTitles_ != 0; }
    void RelabelTreeItem(const std::string& filename, const std::string& label) override;
    // The announcements to mIRC arrive with the IRC bridge; until then a start only keeps the
    // last announced name and start, as the announcer would.
    void AnnounceSong(const CSongFile& song, std::int64_t startTime) override;
    void WarnNoLength(const CSongFile& song) override;
    // The option sync: the mIRC-related options as script variables, sent to `service`.
    void UpdateOptions(const std::string& service);

    // IConfigOwner.
    bool LoadPlayList(std::string& path) override;
    void RunLoadPlayListCommand() override;
    int GetViewTitles() const override { return viewTitles_; }
    void SetViewTitles(int viewTitles) override { viewTitles_ = viewTitles; }
    int GetViewType() const override { return viewType_; }
    void SetViewType(int viewType) override { viewType_ = viewType; }
    void SetCycleQueueButton(int checked) override { cycleQueueCheck_ = checked != 0; }
    CPlayListFilter& GetFilter() override { return playlist_.filter; }

    // IBridgeHost (ShowsTitles is the view's, above).
    void RebuildTreeAndSelect(const std::string& name) override;
    void BringToForeground() override { view_.BringToForeground(); }
    void ClearQueueAsking() override { ClearQueue(true); }
    CMircBridge& Bridge() { return bridge_; }

    // IEditorHost.
    EPlayerState GetPlayerState() const override { return scheduler_.GetState(); }
    void StopPlayback() override { scheduler_.StopAndAdvance(false); }

    // IDdeHandler: every request and poke of the service "Jinglor".
    std::optional<std::string> OnRequest(const std::string& topic,
                                         const std::string& item) override;
    bool OnPoke(const std::string& topic, const std::string& item,
                const std::string& data) override;

private:
    void PushControls();
    bool CaretLineSelected(int& caret) const;
    void SetShowFiltered(bool on);
    // The locate pass over the Master Playlist with the settings, listing through `fs`
    // (null: the settings' own file system).
    void LocateAll(const IFileSystem* fs = nullptr);
    // What the main window takes back after the editor's Done.
    void TakeEditorResult(CDlgPlayListEditorCore& editor);

    SJinglorDlgServices services_;
    IJinglorDlgView& view_;
    CListingPrefetch* startupListing_ = nullptr;
    IMediaPublisher* mediaPublisher_ = nullptr;
    std::uint64_t songStarts_ = 0;
    CJinglorSettings settings_;
    CPlayList playlist_;
    CQueueList queue_;
    CIgnoreList ignore_;
    CTrackedPlayer tracked_;
    CPlayEngine engine_;
    CPlayScheduler scheduler_;
    CMircBridge bridge_;
    CDdeTopics ddeTopics_;

    int viewType_ = 1;
    int viewTitles_ = 0;
    bool cycleQueueCheck_ = false;
    // Start-up: tells of program files that are FIFOs or devices, and removes the
    // temporaries that crashed saves left.
    void ReportSpecialProgramFiles();
    void RemoveStaleTemporaries();

    bool initialising_ = false;
    bool loaded_ = false;  // start-up has read the settings, the playlist and the Queue
    // The Master Playlist the configuration named but that failed to load at start-up; kept
    // for the configuration file until another list takes its place.
    std::string unloadedPlayListFile_;
    bool automationHeld_ = false;
    int optionsPage_ = 0;
};
