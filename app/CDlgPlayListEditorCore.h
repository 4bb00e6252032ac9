// CDlgPlayListEditorCore: the Playlist Editor's state and commands, apart from its widgets.
//
// The editor works on a working copy of the Master Playlist and of the settings, which the
// main window takes back only after Done; files on disk are renamed, moved and deleted at
// once. It also keeps the audition list of the files waiting in the Incoming Directory.
//
// It runs with or without a window: without one (the setup wizards) it keeps its rows in a
// CEditorMemoryView and opens only the dialogs it is given. The editing commands are in
// this class's .cpp; scanning, the Incoming Directory and its Auditioner in
// CDlgPlayListEditorScan.cpp.
#pragma once

#include "app/CEditorMemoryView.h"
#include "app/IEditorDialogs.h"
#include "app/IEditorHost.h"
#include "app/IPlayListEditorView.h"
#include "library/CPlayList.h"
#include "library/CSongFile.h"
#include "player/CJinglorSettings.h"
#include "player/CPlayScheduler.h"

#include <string>
#include <vector>

class CIgnoreList;
class IPlayEngine;
class ITrash;

class CDlgPlayListEditorCore {
public:
    static constexpr const char* kAuditionInfoFile = "jg_new.jgi";
    static constexpr const char* kNoSelection = "<No Selection>";
    static constexpr int kMasterView = 0;
    static constexpr int kAuditionView = 1;

    explicit CDlgPlayListEditorCore(SPlatform platform);

    // What the caller hands over before running the editor. The view and the dialogs may
    // be left unset: the editor then keeps its rows in memory and every dialog is cancelled.
    void SetPlayList(const CPlayList& playlist);
    void SetSettings(const CJinglorSettings& settings);
    void SetView(IPlayListEditorView* view);
    void SetDialogs(IEditorDialogs* dialogs);
    void SetHost(IEditorHost* host) { host_ = host; }
    void SetIgnoreList(CIgnoreList* ignore) { ignore_ = ignore; }
    void SetPlayer(IPlayEngine* player) { player_ = player; }
    void SetOptionsPage(int page) { optionsPage_ = page; }
    // Where Delete puts files; without one (or where it has no room) Delete says the file
    // goes for good.
    void SetTrash(ITrash* trash) { trash_ = trash; }
    // The program's data folder, where Save As opens when no playlist file names one.
    void SetDataFolder(const std::string& folder) { dataFolder_ = folder; }
    // Set only by the setup wizards: a scan adds what it finds without the list dialog.
    void SetQuietScan(bool quiet) { quietScan_ = quiet; }

    // What the caller reads back.
    CPlayList& PlayList() { return playlist_; }
    CJinglorSettings& Settings() { return settings_; }
    CPlayList& AuditionList() { return audition_; }
    bool IsListChanged() const { return listChanged_; }
    // Entries added, removed, renamed or edited since SetPlayList.
    bool IsEdited() const { return listChanged_ || playlist_.IsModified(); }
    bool IsQuietScan() const { return quietScan_; }
    int GetOptionsPage() const { return optionsPage_; }
    int GetCurrentView() const { return view_; }
    int GetCurrentIndex() const { return index_; }
    const CSongFile& GetCurrentRecord() const { return record_; }
    EPlayerState GetAuditionerState() const { return auditioner_; }
    IPlayListEditorView& View() { return *shown_; }

    // The window's opening steps and Done (which stops the editor's own player).
    void OnInitDialog();
    void Done();

    // Showing and storing an entry.
    void LoadEntry(int view);
    void StoreFields(int view);
    void ClearFields();
    void EnableRules();
    void SwitchToView(int view);

    // What the user does in the window.
    void OnListSelectionChange();
    void OnComboSelectionChange();
    void OnListDoubleClick() { Apply(); }
    void OnFieldLeft();
    void Apply();
    void Remove();
    void Delete();
    void Rename();
    void Options();
    void EditIgnoreList();
    void Help(const std::string& topic);

    // The File menu.
    void NewPlayList();
    void LoadPlayList();
    void Save();
    void SaveAs();
    void ExportLegacy();
    void ExportText();

    // Scanning and the Incoming Directory (CDlgPlayListEditorScan.cpp).
    void ScanForNewFiles();
    void AddSpecificFiles();
    void CleanUpList();
    // The number of files waiting, or -1 when no Incoming Directory is set.
    int RescanIncoming();
    void StopAuditioner();
    void Play();
    void SaveFile();
    void AuditionDelete();
    void ImportInfo();
    // The wizards' question after their scan; Yes runs Import Info.
    void AskImportQuestion();

private:
    CPlayList& ListOf(int view) { return view == kAuditionView ? audition_ : playlist_; }
    void FillList();
    void FillCombo();
    std::string AuditionInfoPath() const;
    // The path of the waiting file `name` as the last rescan listed it on disk, else
    // DirIncoming + name for the file system to resolve.
    std::string IncomingPath(const std::string& name) const;
    // Shared by Save File and the Auditioner's Delete.
    void FinishAudition(bool asDelete);
    // Step 5 and 6 of Save File: into `folder` under a name that clashes with nothing.
    void MoveIntoFolder(const std::string& name, const std::string& src, const std::string& folder);
    // A name from the Incoming Directory that may be joined to a folder; else says why not.
    bool CheckIncomingName(const std::string& name);
    void Report(const std::string& text);
    void Inform(const std::string& text);
    bool AskYesNo(const std::string& text, bool noIsDefault);
    // The path as it is spelled on disk, or `path` itself when nothing is there.
    std::string OnDisk(const std::string& path) const;
    // Delete's question for the file `name` at `path`; it says so when no Trash can take it.
    std::string DeleteQuestion(const std::string& name, const std::string& path) const;
    // Into the Trash when there is one for it, else removed for good.
    bool DeleteFromDisk(const std::string& path);

    SPlatform platform_;
    CPlayList playlist_;
    CPlayList audition_;
    // The Incoming Directory's names as the last rescan listed them, in the listing order:
    // the folder changes with every rescan (it rewrites the information file), so finding
    // a name's spelling on disk again would read the whole folder once more.
    std::vector<std::string> incomingListing_;
    CJinglorSettings settings_;
    CEditorMemoryView memoryView_;
    IPlayListEditorView* shown_ = &memoryView_;
    CNullEditorDialogs nullDialogs_;
    IEditorDialogs* dialogs_ = &nullDialogs_;
    IEditorHost* host_ = nullptr;
    CIgnoreList* ignore_ = nullptr;
    IPlayEngine* player_ = nullptr;
    ITrash* trash_ = nullptr;
    std::string dataFolder_;

    int view_ = -1;
    int index_ = -1;
    CSongFile record_;
    bool listChanged_ = false;
    bool quietScan_ = false;
    EPlayerState auditioner_ = EPlayerState::Inactive;
    int optionsPage_ = 0;
};
