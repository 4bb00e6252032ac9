// CJinglorDlgCore: start-up, exit, the timers and the commands of the File and Functions
// menus. The panel commands are in CJinglorDlgCorePanels.cpp.
#include "app/CJinglorDlgCore.h"

#include "app/CListingPrefetch.h"
#include "app/PlayListSaveDialog.h"

#include "library/CPlayListTree.h"
#include "library/MediaKinds.h"
#include "mirc/CCommandBatch.h"
#include "mirc/CMircChannel.h"
#include "mirc/OptionSync.h"
#include "platform/IClock.h"
#include "platform/IDde.h"
#include "platform/IFileSystem.h"
#include "platform/IListSink.h"
#include "platform/IMediaControls.h"
#include "platform/IProcessControl.h"
#include "platform/IPrompter.h"
#include "player/CConfigFile.h"

#include <optional>

namespace {

const std::pair<std::string, std::string> kAllFiles{"All files (*.*)", "*.*"};

}  // namespace

CJinglorDlgCore::CJinglorDlgCore(SJinglorDlgServices services, IJinglorDlgView& view)
    : services_(std::move(services)), view_(view),
      settings_(SPlatform{&services_.fs, &services_.prompter}),
      playlist_(SPlatform{&services_.fs, &services_.prompter}),
      queue_(SPlatform{&services_.fs, &services_.prompter}),
      ignore_(SPlatform{&services_.fs, &services_.prompter}),
      engine_(services_.mci, services_.processes, services_.playerQuery, services_.prompter,
              tracked_),
      scheduler_(SSchedulerContext{engine_, *this, services_.clock, services_.timers,
                                   services_.prompter, services_.fs, playlist_, queue_, settings_}),
      bridge_(SBridgeContext{settings_, playlist_, queue_, ignore_, scheduler_, engine_,
                             services_.mirc, services_.prompter, services_.fs, services_.timers,
                             *this}),
      ddeTopics_(bridge_)
{
    services_.mci.SetNotifyHandler([this](EMciNotify code) { OnSequencerCompletion(code); });
    services_.timers.SetHandler([this](int id) { OnTimer(id); });
}

CJinglorDlgCore::~CJinglorDlgCore()
{
    services_.timers.SetHandler({});
    services_.mci.SetNotifyHandler({});
}

void CJinglorDlgCore::Startup()
{
    viewTitles_ = 0;
    scheduler_.GetRandomLists().SetLastKind(-1);
    scheduler_.SetLastAnnounced(scheduler_.GetLastAnnouncedName(), 0);
    initialising_ = true;
    optionsPage_ = 0;
    SeedRandom(static_cast<unsigned>(services_.clock.NowMs()));
    engine_.SetNotifyWindow(true);

    const CConfigFile config(services_.programDir);
    ReportSpecialProgramFiles();
    if (config.ReadSplashSwitch(&services_.fs)) view_.ShowSplash();
    // The folders of the Directory List are listed while the configuration and the playlist
    // are read: for a big collection that listing is the longest step to the first answer.
    std::optional<CListingPrefetch> listing;
    if (startupListing_ == nullptr && services_.fs.ListsOnAnyThread())
        listing.emplace(services_.fs, config.ReadDirectoryList(&services_.fs));

    // The load checks the spelling of every Directory List folder, which the listing
    // workers have looked up already.
    IFileSystem* early = listing ? &*listing : startupListing_;
    const SPlatform platform = settings_.GetPlatform();
    if (early != nullptr) settings_.SetPlatform(SPlatform{early, platform.prompter});
    const bool loaded = config.Load(settings_, *this);
    settings_.SetPlatform(platform);
    if (!loaded) {
        // No "Jinglor.ini": a first run. The wizard works on the live objects, so a cancel
        // keeps what its pages wrote; either way the configuration saved below keeps it from
        // coming back at the next start.
        if (view_.RunFirstTimeWizard(settings_, playlist_)) {
            Save();
            PushControls();
        }
    }

    // Against a Master Playlist that failed to load every name of the snapshot would be
    // dropped: it is left as it is, for the next start that reads the list.
    const std::string snapshot = config.GetQueueSnapshotPath();
    if (unloadedPlayListFile_.empty() && services_.fs.FileExists(snapshot)) LoadQueueFile(snapshot);

    ignore_.SetPath(services_.programDir + CIgnoreList::kFileName);
    ignore_.Load();
    RemoveStaleTemporaries();

    SaveConfiguration();
    initialising_ = false;
    loaded_ = true;
    PushControls();

    scheduler_.UpdateDisplay();
    RefreshQueuePanel();

    LocateAll(listing ? &*listing : startupListing_);
    listing.reset();
    // Listings nobody asked for (a folder whose name the load corrected) are not kept.
    if (startupListing_ != nullptr) startupListing_->Finish();
    startupListing_ = nullptr;
    RebuildTree();
    scheduler_.RebuildRandomLists();

    SendStartupHandshake(services_.mirc, settings_);

    services_.timers.SetTimer(CPlayScheduler::kTickTimer, CPlayScheduler::kTickMs);
    services_.timers.SetTimer(kAutosaveTimer, kAutosaveMs);
}

void CJinglorDlgCore::ReportSpecialProgramFiles()
{
    // The file system refuses them (a FIFO would hang the read); the user is told why the
    // file is passed over, once, instead of finding defaults without a word.
    for (const char* name : {CConfigFile::kFileName, CConfigFile::kQueueSnapshot,
                             CIgnoreList::kFileName, kCommandBatchName}) {
        const std::string path = services_.programDir + name;
        if (services_.fs.IsSpecialFile(path))
            services_.prompter.Error("ERROR: " + path +
                                     " is not a regular file.  Jinglor does not read or write it.");
    }
}

void CJinglorDlgCore::RemoveStaleTemporaries()
{
    // A save that crashed between writing its temporary file and renaming it left the file
    // behind; the folders the program saves into are swept once per start.
    std::vector<std::string> folders{services_.programDir};
    const std::string& list =
        settings_.PlayListFile.empty() ? unloadedPlayListFile_ : settings_.PlayListFile;
    if (!list.empty()) folders.push_back(PathDirectory(list));
    if (!settings_.DirIncoming.empty()) folders.push_back(settings_.DirIncoming);
    for (const std::string& folder : folders) services_.fs.RemoveStaleTemporaries(folder);
}

void CJinglorDlgCore::Exit()
{
    // The empty list that stands in for one that failed to load holds nothing to save.
    if (unloadedPlayListFile_.empty() || !settings_.PlayListFile.empty() || playlist_.IsModified())
        Save();
    if (automationHeld_) {
        view_.HideWindow();
        return;
    }
    scheduler_.StopAndAdvance(false);
    SaveConfiguration();
    ignore_.Save();
    services_.timers.KillTimer(CPlayScheduler::kTickTimer);
    services_.timers.KillTimer(kAutosaveTimer);
    view_.EndDialog();
}

void CJinglorDlgCore::ExitOnSignal()
{
    // Before start-up has read the settings there is nothing of the user's to keep, and
    // saving would write defaults over the files it has not read yet.
    if (loaded_) {
        if (!settings_.PlayListFile.empty() && playlist_.IsModified()) Save();
        scheduler_.StopAndAdvance(false);
        SaveConfiguration();
        ignore_.Save();
    } else {
        scheduler_.StopAndAdvance(false);
    }
    services_.timers.KillTimer(CPlayScheduler::kTickTimer);
    services_.timers.KillTimer(kAutosaveTimer);
    services_.processes.EndAll();
}

void CJinglorDlgCore::OnTimer(int id)
{
    switch (id) {
    case CPlayScheduler::kTickTimer: scheduler_.OnTick(); return;
    case kAutosaveTimer:
        if (playlist_.IsModified() && !settings_.PlayListFile.empty()) {
            Save();
            playlist_.SetModified(false);
        }
        return;
    case kTreeEditTimer:
        services_.timers.KillTimer(id);
        TreeEdit();
        return;
    case CMircBridge::kSoundTimer: bridge_.OnSoundTimer(); return;
    case CPlayScheduler::kQueueRefreshTimer:
        services_.timers.KillTimer(id);
        RefreshQueuePanel();
        return;
    default: scheduler_.OnTimer(id); return;
    }
}

void CJinglorDlgCore::Options()
{
    AfterOptions(view_.RunOptionsSheet(settings_, ignore_, optionsPage_));
}

void CJinglorDlgCore::AfterOptions(const SOptionsChanges& changes)
{
    // The sheet has already stored every edit in the live settings, however it was closed.
    if (changes.dirList) LocateAll();
    if (changes.Any()) {
        scheduler_.RebuildRandomLists();
        RebuildTree();
    }
    cycleQueueCheck_ = settings_.CycleQueue != 0;
    PushControls();
    SaveConfiguration();
    UpdateOptions(services_.mirc.GetServiceName());
}

void CJinglorDlgCore::SaveConfiguration()
{
    const CConfigFile config(services_.programDir);
    if (settings_.PlayListFile.empty() && !unloadedPlayListFile_.empty()) {
        // The configured Master Playlist failed to load at start-up and nothing has taken
        // its place: its name stays in the file, and the snapshot of a Queue that could
        // not be read against it stays untouched.
        CJinglorSettings kept = settings_;
        kept.PlayListFile = unloadedPlayListFile_;
        config.Save(kept, *this, nullptr);
        return;
    }
    config.Save(settings_, *this, &queue_);
}

void CJinglorDlgCore::Save()
{
    if (settings_.PlayListFile.empty()) {
        SaveAs();
        return;
    }
    if (playlist_.Save(settings_.PlayListFile)) playlist_.SetModified(false);
}

void CJinglorDlgCore::SaveAs()
{
    const SFileDialog dialog =
        PlayListSaveDialog({{"Jinglor PlayList Files (*.jgm)", "*.JGM"}, {"All files", "*.*"}},
                           settings_.PlayListFile, ProgramDir());
    std::string path = TrimSpaces(view_.AskFileName(dialog));
    if (path.empty()) return;
    if (PathExtension(path).empty()) path += ".jgm";
    settings_.PlayListFile = path;
    PushControls();
    Save();
}

void CJinglorDlgCore::LoadPlayListCommand()
{
    SFileDialog dialog;
    dialog.filters = {{"Jinglor Playlist Files (*.jgm)", "*.JGM"}, kAllFiles};
    std::string path = view_.AskFileName(dialog);
    if (!path.empty()) LoadPlayList(path);
}

bool CJinglorDlgCore::LoadPlayList(std::string& path)
{
    const std::string requested = path;
    if (!playlist_.Load(path, true)) {
        if (initialising_) unloadedPlayListFile_ = requested;
        return false;
    }
    unloadedPlayListFile_.clear();
    // A 6.x list whose conversion could not be saved: its file is never written over in
    // the new format, so no name is kept for Save (Save As asks for one).
    if (!playlist_.IsLoaded() && path == requested) path.clear();
    settings_.PlayListFile = path;
    // While the configuration is being read the Directory List is not complete yet (its
    // lines follow this key) and the window is not shown: start-up runs the locate pass,
    // the tree and the random lists itself once the whole file is read.
    if (initialising_) {
        PushControls();
        return true;
    }
    scheduler_.RebuildRandomLists();
    LocateAll();
    SetShowFiltered(false);
    PushControls();
    RebuildTree();
    scheduler_.RebuildRandomLists();
    return true;
}

void CJinglorDlgCore::RunLoadPlayListCommand() { LoadPlayListCommand(); }

void CJinglorDlgCore::ExportLegacy()
{
    SFileDialog dialog;
    dialog.filters = {{"Jinglor 6.x PlayLists (*.jgl)", "*.JGL;*.JGB"}, kAllFiles};
    dialog.save = true;
    const std::string path = view_.AskFileName(dialog);
    if (!path.empty()) playlist_.ExportLegacy(path);
}

void CJinglorDlgCore::ExportText()
{
    SFileDialog dialog;
    dialog.filters = {{"Text Files (*.txt)", "*.TXT"}, kAllFiles};
    dialog.save = true;
    const std::string path = view_.AskFileName(dialog);
    if (!path.empty()) playlist_.ExportText(path, settings_);
}

void CJinglorDlgCore::SaveFilteredAsNewPlayList()
{
    if (playlist_.CountFiltered() == 0) {
        services_.prompter.Error("ERROR: The filtered playlist doesn't contain any files!");
        return;
    }
    SFileDialog dialog;
    dialog.filters = {{"Jinglor PlayList Files (*.jgm)", "*.JGM"}, {"All files", "*.*"}};
    dialog.save = true;
    const std::string path = view_.AskFileName(dialog);
    if (path.empty()) return;
    CPlayList filtered(playlist_.GetPlatform());
    filtered.Clear();
    filtered.SetTitle(playlist_.GetTitle() + " (Filtered)");
    for (const CSongFile& song : playlist_.GetEntries())
        if (playlist_.filter.Match(song)) filtered.Add(song);
    filtered.SetModified(true);
    if (filtered.GetCount() > 0) filtered.Save(path);
}

void CJinglorDlgCore::QueueAllFiltered()
{
    std::vector<std::string> names;
    for (const CSongFile& song : playlist_.GetEntries())
        if (playlist_.filter.Match(song)) names.push_back(song.GetFilename());
    queue_.AddNames(names);
    services_.timers.SetTimer(CPlayScheduler::kQueueRefreshTimer, CPlayScheduler::kQueueRefreshMs);
}

void CJinglorDlgCore::ReRandomize() { scheduler_.RebuildRandomLists(); }

void CJinglorDlgCore::Mixer()
{
    // The outcome is ignored: a desktop without the volume control simply gets none.
    services_.processes.StartDetached(kMixerProgram);
}

void CJinglorDlgCore::ClearDdeConnection()
{
    services_.mirc.ClearServiceName();
    RefreshIconAndStatus();
}

void CJinglorDlgCore::RefreshIconAndStatus()
{
    if (std::optional<std::string> text = services_.mirc.RefreshStatusText())
        view_.SetDdeStatus(*text);
    // Every state change of the scheduler passes here (its tick and its icon choice).
    if (mediaPublisher_) mediaPublisher_->NowPlayingChanged();
}

void CJinglorDlgCore::AnnounceSong(const CSongFile& song, std::int64_t startTime)
{
    ++songStarts_;
    bridge_.AnnounceSong(song, startTime);
}

void CJinglorDlgCore::WarnNoLength(const CSongFile& song) { bridge_.WarnNoLength(song, nullptr); }

void CJinglorDlgCore::UpdateOptions(const std::string& service) { bridge_.UpdateOptions(service); }

void CJinglorDlgCore::RebuildTreeAndSelect(const std::string& name)
{
    RebuildTree();
    SelectFile(name, true);
}

void CJinglorDlgCore::LocateAll(const IFileSystem* fs)
{
    SLibrarySettings library = settings_;
    if (fs != nullptr) library.fs = fs;
    playlist_.RelocateAll(library);
}

SMainControls CJinglorDlgCore::Controls() const
{
    SMainControls c;
    c.title = playlist_.GetTitle();
    c.viewType = viewType_;
    c.viewTitles = viewTitles_;
    c.showFiltered = settings_.ShowFiltered != 0;
    c.cycleQueue = cycleQueueCheck_;
    return c;
}

void CJinglorDlgCore::PushControls() { view_.PushControls(Controls()); }

std::optional<std::string> CJinglorDlgCore::OnRequest(const std::string& topic,
                                                      const std::string& item)
{
    return ddeTopics_.OnRequest(topic, item);
}

bool CJinglorDlgCore::OnPoke(const std::string& topic, const std::string& item,
                             const std::string& data)
{
    return ddeTopics_.OnPoke(topic, item, data);
}
