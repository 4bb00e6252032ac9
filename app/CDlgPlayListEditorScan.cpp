// CDlgPlayListEditorCore: bringing files into the working Master Playlist (Scan For New
// Files, Add Specific Files, Import Info), keeping it true to the disk (Clean Up List), and
// the Incoming Directory with its Auditioner.
//
// Long work runs on the user-interface thread and hands control to the progress dialog
// between folders, which keeps the window painted and the DDE server answering.
#include "app/CDlgPlayListEditorCore.h"

#include "app/SafeFiles.h"
#include "app/ScanReport.h"
#include "library/MediaKinds.h"
#include "platform/IFileSystem.h"
#include "platform/IPrompter.h"
#include "player/CIgnoreList.h"
#include "player/IPlayEngine.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* FilesWord(int n) { return n == 1 ? "file" : "files"; }

std::string Counted(const char* format, int n)
{
    char text[256];
    std::snprintf(text, sizeof text, format, n, FilesWord(n));
    return text;
}

}  // namespace

// ---- Scan For New Files ---------------------------------------------------------------

void CDlgPlayListEditorCore::ScanForNewFiles()
{
    int flags[4];
    for (int k = 0; k < 4; ++k) flags[k] = settings_.Play[k] != 0 ? 1 : 0;
    if (!dialogs_->RunScanNewFiles(flags)) return;

    // Each folder's listing comes sorted, so scanning it into a list of its own only ever
    // appends. The folders' finds are then merged in pairs, each entry moved rather than
    // copied; a name met in several folders is one entry, as the one found list would have
    // held it.
    const std::vector<std::string>& folders = settings_.GetDirList();
    std::vector<CPlayList> perFolder;
    perFolder.reserve(folders.size());
    dialogs_->BeginProgress("Scanning your Directory List for new files...",
                            static_cast<int>(folders.size()));
    bool stopped = false;
    for (std::size_t i = 0; i < folders.size() && !stopped; ++i) {
        perFolder.emplace_back(platform_);
        playlist_.ScanDirectory(folders[i], flags, perFolder.back());
        stopped = !dialogs_->StepProgress(static_cast<int>(i + 1));
    }
    dialogs_->EndProgress();
    if (stopped) return;
    for (std::size_t step = 1; step < perFolder.size(); step *= 2)
        for (std::size_t i = 0; i + step < perFolder.size(); i += 2 * step)
            perFolder[i].AddAll(std::move(perFolder[i + step]));
    CPlayList found(platform_);
    found.Clear();
    if (!perFolder.empty()) found.AddAll(std::move(perFolder.front()));

    const int count = found.GetCount();
    if (count == 0) {
        Inform(NothingFoundMessage(folders, flags));
        return;
    }
    if (quietScan_) {
        Inform(Counted("Added %d %s to your list.", count));
    } else if (!dialogs_->RunNewFilesFound(found, settings_)) {
        return;
    }
    playlist_.AddAll(std::move(found));
    if (!quietScan_) {
        FillList();
        OnListSelectionChange();
    }
    listChanged_ = true;
    quietScan_ = false;
    EnableRules();
}

// ---- Add Specific Files ---------------------------------------------------------------

void CDlgPlayListEditorCore::AddSpecificFiles()
{
    SFileDialog dialog;
    dialog.filters = {{"All multimedia files", "*.MID;*.MOD;*.S3M;*.XM;*.IT;*.MP3"},
                      {"MIDI Files (*.mid)", "*.MID"},
                      {"MOD Files (*.mod, *.s3m, *.xm, *.it)", "*.MOD;*.S3M;*.XM;*.IT"},
                      {"MP3 Files (*.mp3)", "*.MP3"},
                      {"All Files", "*.*"}};
    const std::vector<std::string> chosen = dialogs_->AskFileNames(dialog);
    if (chosen.empty()) return;

    int added = 0;
    std::string addedFolder;
    for (const std::string& path : chosen) {
        std::string name = PathFileName(path);
        if (!playlist_.AddNewFile(name)) continue;
        if (++added == 1 && settings_.FindFile(name).empty()) {
            const std::string folder = CJinglorSettings::WithSeparator(PathDirectory(path));
            if (settings_.AddDirectory(folder)) addedFolder = folder;
        }
    }
    if (!addedFolder.empty()) Inform("Added " + addedFolder + " to your Directory List.");
    if (added == 0) {
        Inform("No new files were found.");
        return;
    }
    listChanged_ = true;
    Inform(Counted("Added %d new %s to your Playlist.", added));
    FillList();
    OnListSelectionChange();
}

// ---- Clean Up List --------------------------------------------------------------------

void CDlgPlayListEditorCore::CleanUpList()
{
    // Every folder is listed once and its sorted names walked along the sorted list, instead
    // of asking the disk about each entry in each folder. A name holding a separator names
    // no plain file of a folder; it is located the slow way.
    const std::vector<std::string>& folders = settings_.GetDirList();
    std::vector<char> located(playlist_.GetEntries().size(), 0);
    dialogs_->BeginProgress("Locating the files of your playlist...",
                            static_cast<int>(folders.size()));
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (platform_.fs != nullptr)
            playlist_.MarkListed(platform_.fs->ListDirectory(folders[i]), located);
        if (!dialogs_->StepProgress(static_cast<int>(i + 1))) {
            // Stopped before anything was removed: the list stays as it was.
            dialogs_->EndProgress();
            return;
        }
    }
    dialogs_->EndProgress();

    std::vector<int> missing;
    const std::vector<CSongFile>& entries = playlist_.GetEntries();
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        if (located[i] != 0) continue;
        const std::string& name = entries[i].GetFilename();
        const bool plain =
            name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
        if (plain || settings_.FindFile(name).empty()) missing.push_back(i);
    }
    const int removed = static_cast<int>(missing.size());
    if (removed > 0) {
        playlist_.RemoveAtMany(missing);
        FillList();
        listChanged_ = true;
        OnListSelectionChange();
        EnableRules();
        Inform(Counted("Removed %d %s from your playlist.\nThese files could not be located in "
                       "your Directory List.",
                       removed));
    } else {
        Inform("No files were removed - all files in your playlist were located.");
    }
}

// ---- the Incoming Directory -----------------------------------------------------------

int CDlgPlayListEditorCore::RescanIncoming()
{
    shown_->SetComboRows({});
    int result = -1;
    if (!settings_.DirIncoming.empty()) {
        audition_.Clear();
        static constexpr int kAllKinds[4] = {1, 1, 1, 1};
        CPlayList found(platform_);
        found.Clear();
        incomingListing_.clear();
        if (platform_.fs != nullptr)
            incomingListing_ = platform_.fs->ListDirectory(settings_.DirIncoming);
        result = audition_.ScanListing(incomingListing_, kAllKinds, found);
        audition_.AddAll(std::move(found));

        // A first rescan finds no information file yet: nothing to report, it is written below.
        const std::string infoPath = AuditionInfoPath();
        ESaveSync sync = ESaveSync::FileAndFolder;
        if (platform_.fs != nullptr && platform_.fs->FileExists(infoPath)) {
            CPlayList info(platform_);
            std::string path = infoPath;
            if (info.Load(path, false)) {
                // When every file the old file speaks of still waits, the new one says the
                // same of every name: it drops no line and adds only what a line-less file
                // gets anyway (its name as title, no length). Should a crash undo the rename,
                // the old file, whose every line the Auditioner synced as it was typed, gives
                // the next rescan all of it again; so the folder is not synced for it. A
                // rewrite that drops a line is synced whole: a file of that name arriving
                // later must not take the old line back.
                const int lines = info.GetCount();
                if (audition_.ImportInfo(std::move(info), settings_) == lines)
                    sync = ESaveSync::FileOnly;
            } else {
                Report("ERROR: Import unsuccessful - Unable to load source list.");
            }
        }
        audition_.ExportLegacy(infoPath, sync);
    }
    FillCombo();

    if (result == -1) {
        shown_->SetStatusText("No Incoming Directory is set.\nUse the Options dialog to set it.");
    } else if (result == 0) {
        shown_->SetStatusText("There are no files waiting to be auditioned.");
    } else {
        char text[200];
        std::snprintf(
            text, sizeof text,
            "There %s %d %s waiting to be auditioned.\nUse the combo box above to select a file.",
            result == 1 ? "is" : "are", result, FilesWord(result));
        shown_->SetStatusText(text);
        // Pending edits of the Master Playlist view are kept before the view changes.
        if (view_ == kMasterView && index_ != -1) StoreFields(kMasterView);
        view_ = kAuditionView;
        shown_->ShowView(view_);
        const int rows = shown_->ComboRowCount();
        if (index_ == -1 || index_ >= rows) index_ = 0;
        shown_->SelectComboRow(index_);
        // The fields show the file the combo now selects, not the entry shown before.
        LoadEntry(view_);
    }
    EnableRules();
    return result;
}

bool CDlgPlayListEditorCore::CheckIncomingName(const std::string& name)
{
    if (IsBareFileName(name)) return true;
    Report(NotBareNameMessage(name));
    return false;
}

void CDlgPlayListEditorCore::StopAuditioner()
{
    if (host_ != nullptr) host_->StopPlayback();
    if (player_ != nullptr) player_->Stop();
}

void CDlgPlayListEditorCore::Play()
{
    SwitchToView(kAuditionView);
    const int row = shown_->ComboSelection();
    if (row < 0) {
        Report("ERROR: No file is selected!");
        return;
    }
    const std::string name = shown_->ComboRowText(row);
    if (host_ != nullptr && host_->GetPlayerState() != EPlayerState::Inactive) StopAuditioner();
    CSongFile song = audition_.GetSong(name);
    if (song.Filename().empty()) {
        Report("ERROR: " + name + " is not in your Incoming Directory!");
        return;
    }
    if (!CheckIncomingName(song.GetFilename())) return;
    // The player is handed the name the file has on disk, not the list's lower-case one.
    song.SetCachedPath(OnDisk(settings_.DirIncoming + song.GetFilename()));
    const bool started = player_ != nullptr && player_->Play(song, settings_);
    auditioner_ = started ? EPlayerState::Playing : EPlayerState::Inactive;
}

void CDlgPlayListEditorCore::SaveFile()
{
    SwitchToView(kAuditionView);
    const int row = shown_->ComboSelection();
    if (row < 0 || platform_.fs == nullptr) return;
    const std::string n = shown_->ComboRowText(row);
    if (!CheckIncomingName(n)) return;
    const std::string src = settings_.DirIncoming + n;
    IFileSystem& fs = *platform_.fs;

    if (!playlist_.GetSong(n).Filename().empty()) {
        const std::string question = "WARNING: \"" + n +
                                     "\" already exists in your playlist.\nDo you want to replace "
                                     "this file?  If you choose No, your new file will be renamed "
                                     "to \"!" +
                                     n + "\".";
        if (AskYesNo(question, false)) {
            if (auditioner_ == EPlayerState::Playing) StopAuditioner();
            const std::string dst = OnDisk(settings_.FindFile(n));
            // The new file takes the old one's place under the name it has on disk.
            const std::string target =
                dst.empty() ? dst : PathDirectory(dst) + PathFileName(OnDisk(src));
            // The old file is put aside, not deleted, until the new one is in its place: a
            // move that fails half-way then loses neither.
            const std::string aside = dst + ".jinglor-old";
            if (dst.empty() || fs.FileExists(aside) || !fs.Rename(dst, aside)) {
                Report("ERROR: Unable to delete " + dst + " prior to moving " + src);
            } else {
                const EMoveResult moved = MoveFileSafely(fs, src, target);
                if (moved == EMoveResult::Failed) {
                    fs.Rename(aside, dst);
                    Report("ERROR: Failed to move file " + src);
                } else {
                    fs.Remove(aside);
                    // The entry of that name stays as it was: its own title, description, length.
                    playlist_.Add(record_);
                    FillList();
                    FinishAudition(false);
                    if (moved == EMoveResult::CopiedNotRemoved)
                        Report("ERROR: " + n + " was copied to " + dst +
                               " but could not be removed from the Incoming Directory.");
                    return;
                }
            }
        }
    }

    std::string folder;
    if (!dialogs_->SelectDirectory(settings_, folder) || folder.empty()) return;
    MoveIntoFolder(n, src, CJinglorSettings::WithSeparator(folder));
}

void CDlgPlayListEditorCore::MoveIntoFolder(const std::string& n, const std::string& src,
                                            const std::string& folder)
{
    IFileSystem& fs = *platform_.fs;
    if (auditioner_ == EPlayerState::Playing) StopAuditioner();
    // The list keeps its lower-case name; the file keeps the name it has on disk.
    std::string m = n;
    std::string onDisk = PathFileName(OnDisk(src));
    while (!playlist_.GetSong(m).Filename().empty()) {
        m = "!" + m;
        onDisk = "!" + onDisk;
    }
    while (fs.FileExists(folder + m)) {
        m = "!" + m;
        onDisk = "!" + onDisk;
    }
    record_.SetFilename(m);
    const std::string destination = folder + onDisk;
    const EMoveResult moved = MoveFileSafely(fs, src, destination);
    if (moved == EMoveResult::Failed) {
        Report("ERROR: Failed to move " + src + " -> " + destination);
        return;
    }
    record_.SetCachedPath(destination);
    playlist_.Add(record_);
    FillList();
    FinishAudition(false);
    if (moved == EMoveResult::CopiedNotRemoved)
        Report("ERROR: " + n + " was copied to " + destination +
               " but could not be removed from the Incoming Directory.");
    if (m != n)
        Inform("Your new file has been renamed to '" + onDisk +
               "' to avoid making a duplicate entry.");
}

void CDlgPlayListEditorCore::AuditionDelete() { FinishAudition(true); }

void CDlgPlayListEditorCore::FinishAudition(bool asDelete)
{
    SwitchToView(kAuditionView);
    const int selected = shown_->ComboSelection();
    if (selected < 0) return;
    const std::string n = shown_->ComboRowText(selected);
    int r = index_;
    const std::string path = IsBareFileName(n) ? OnDisk(settings_.DirIncoming + n) : std::string();
    if (asDelete) {
        if (!AskYesNo(DeleteQuestion(n, path), true)) return;
        if (!CheckIncomingName(n)) return;
    }
    if (auditioner_ == EPlayerState::Playing) StopAuditioner();
    if (ignore_ != nullptr) ignore_->Add(n);
    // After a move the file is gone already and the removal is expected to fail.
    const bool removed =
        !path.empty() &&
        (asDelete ? DeleteFromDisk(path) : platform_.fs != nullptr && platform_.fs->Remove(path));
    if (!removed && asDelete) {
        Report("ERROR: Unable to delete " + n + " from Incoming Directory.");
        return;
    }
    audition_.RemoveByName(n);
    RescanIncoming();
    const int rows = shown_->ComboRowCount();
    if (r >= rows) r = r - 1;
    if (r < 0) {
        shown_->SelectComboRow(-1);
        index_ = -1;
    } else {
        shown_->SelectComboRow(r);
        index_ = r;
    }
    LoadEntry(kAuditionView);
    EnableRules();
}

// ---- Import Info ----------------------------------------------------------------------

void CDlgPlayListEditorCore::ImportInfo()
{
    SFileDialog dialog;
    dialog.filters = {{"Jinglor 98 Playlists (*.jgm)", "*.JGM"},
                      {"Jinglor 6.x PlayLists (*.jgl)", "*.JGL;*.JGB"},
                      {"All files (*.*)", "*.*"}};
    std::string path = dialogs_->AskFileName(dialog);
    if (path.empty()) return;
    CPlayList source(platform_);
    if (!source.Load(path, false)) {
        Report("ERROR: Import unsuccessful - Unable to load source list.");
        return;
    }
    playlist_.ImportInfo(std::move(source), settings_);
    // The entry shown may just have taken new information.
    if (view_ == kMasterView && index_ != -1) LoadEntry(view_);
}

void CDlgPlayListEditorCore::AskImportQuestion()
{
    if (platform_.prompter == nullptr) return;
    const SPrompt prompt{"Jinglor currently has little or no information on the files in your new "
                         "Playlist.  Would you like to import information from another list? "
                         "(Select No if this is your first time using Jinglor.)",
                         EPromptButtons::YesNo, EPromptIcon::Question, EPromptAnswer::Yes};
    if (platform_.prompter->Ask(prompt) == EPromptAnswer::Yes) ImportInfo();
}
