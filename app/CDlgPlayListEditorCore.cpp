// CDlgPlayListEditorCore: opening, the File Information fields and their two views, the
// editing commands (Apply, Remove, Delete, Rename), Options and the File menu.
#include "app/CDlgPlayListEditorCore.h"

#include "app/CRenameFileCheck.h"
#include "app/PlayListSaveDialog.h"
#include "app/SafeFiles.h"
#include "library/MediaKinds.h"
#include "platform/IFileSystem.h"
#include "platform/IPrompter.h"
#include "platform/ITrash.h"
#include "player/CIgnoreList.h"
#include "player/IPlayEngine.h"

#include <algorithm>
#include <cstdio>

namespace {

// Edits playlist entries one at a time through a view that shows their fields. view_ names the
// list on show, index_ the current row (-1 for none) and record_ a copy of the entry behind the
// fields. The usual cycle is StoreFields, which writes the fields into record_ and its list, then
// a new index_, then LoadEntry, which refills record_ and the fields. A command that moves or
// renames rows must bring index_ and record_ into line before the next store, or the texts go
// under the wrong name.
const std::pair<std::string, std::string> kAllFiles{"All files (*.*)", "*.*"};

// Keeps the list's own order, so a row number equals the index of its entry; Rename relies on this
// when it selects the row that IndexOf returns.
std::vector<std::string> Names(const CPlayList& list)
{
    std::vector<std::string> names;
    names.reserve(list.GetEntries().size());
    for (const CSongFile& song : list.GetEntries()) names.push_back(song.GetFilename());
    return names;
}

}  // namespace

CDlgPlayListEditorCore::CDlgPlayListEditorCore(SPlatform platform)
    : platform_(platform), playlist_(platform), audition_(platform), settings_(platform)
{
}

void CDlgPlayListEditorCore::SetPlayList(const CPlayList& playlist)
{
    playlist_.Assign(playlist);
    // The working copy starts unedited: IsEdited then tells what the editor changed.
    playlist_.SetModified(false);
}

void CDlgPlayListEditorCore::SetSettings(const CJinglorSettings& settings)
{
    settings_ = settings;
    // The copy works through the editor's own services, whoever made the original.
    if (platform_.fs != nullptr) settings_.SetPlatform(platform_);
}

void CDlgPlayListEditorCore::SetView(IPlayListEditorView* view)
{
    // Null brings back the built-in memory view, so shown_ can be used everywhere without a check.
    // SetDialogs does the same for dialogs_.
    shown_ = view != nullptr ? view : &memoryView_;
}

void CDlgPlayListEditorCore::SetDialogs(IEditorDialogs* dialogs)
{
    dialogs_ = dialogs != nullptr ? dialogs : &nullDialogs_;
}

void CDlgPlayListEditorCore::Report(const std::string& text)
{
    if (platform_.prompter != nullptr) platform_.prompter->Error(text);
}

void CDlgPlayListEditorCore::Inform(const std::string& text)
{
    if (platform_.prompter != nullptr) platform_.prompter->Info(text);
}

bool CDlgPlayListEditorCore::AskYesNo(const std::string& text, bool noIsDefault)
{
    // With nobody to ask, the answer is No whatever the default button, so nothing is deleted or
    // replaced without consent.
    if (platform_.prompter == nullptr) return false;
    SPrompt prompt{text, EPromptButtons::YesNo, EPromptIcon::Question,
                   noIsDefault ? EPromptAnswer::No : EPromptAnswer::Yes};
    return platform_.prompter->Ask(prompt) == EPromptAnswer::Yes;
}

std::string CDlgPlayListEditorCore::OnDisk(const std::string& path) const
{
    // An empty path stays empty, which DeleteQuestion and DeleteFromDisk both treat as no file
    // found.
    if (platform_.fs == nullptr || path.empty()) return path;
    const std::string real = platform_.fs->Resolve(path);
    return real.empty() ? path : real;
}

std::string CDlgPlayListEditorCore::DeleteQuestion(const std::string& name,
                                                   const std::string& path) const
{
    std::string question = "Are you sure you want to delete " + name + " from your hard drive?";
    // This is the same Trash test that DeleteFromDisk makes, so the warning matches what will
    // happen; change the two together.
    if (!path.empty() && (trash_ == nullptr || !trash_->CanTrash(path)))
        question += "\n\nThis folder has no Trash: the file will be deleted for good.";
    return question;
}

bool CDlgPlayListEditorCore::DeleteFromDisk(const std::string& path)
{
    if (path.empty() || platform_.fs == nullptr) return false;
    // A failed move to the Trash is returned as a failure and does not fall through to Remove: the
    // user was not warned of a permanent deletion.
    if (trash_ != nullptr && trash_->CanTrash(path)) return trash_->MoveToTrash(path);
    return platform_.fs->Remove(path);
}

// ---- opening and closing --------------------------------------------------------------

void CDlgPlayListEditorCore::OnInitDialog()
{
    FillList();
    RescanIncoming();
    // Whatever the rescan chose, the window opens on the Master Playlist with nothing shown.
    index_ = -1;
    view_ = kMasterView;
    shown_->ShowView(view_);
    ClearFields();
    listChanged_ = false;
    EnableRules();
}

void CDlgPlayListEditorCore::Done()
{
    // Only the editor's own player: the main window's song plays on.
    if (player_ != nullptr) player_->Stop();
}

void CDlgPlayListEditorCore::FillList() { shown_->SetListRows(Names(playlist_)); }

void CDlgPlayListEditorCore::FillCombo() { shown_->SetComboRows(Names(audition_)); }

std::string CDlgPlayListEditorCore::AuditionInfoPath() const
{
    // DirIncoming must already end in a separator, since names are joined to it as it stands, here
    // and in the other methods.
    return settings_.DirIncoming + kAuditionInfoFile;
}

std::string CDlgPlayListEditorCore::IncomingPath(const std::string& name) const
{
    const std::string path = settings_.DirIncoming + name;
    if (platform_.fs == nullptr) return path;
    // Names equal without regard to case are neighbours in the listing, the first of them
    // the first in byte order: the one the file system's own lookup takes when no name is
    // spelled exactly so.
    const int type = GetFileType(name);
    // Has to mirror the order of the listing, file type first and then name without regard to
    // case, because the binary search below would miss names in a list ordered otherwise.
    const auto before = [type](const std::string& listed, const std::string& key) {
        const int listedType = GetFileType(listed);
        return listedType != type ? listedType < type : CompareNoCase(listed, key) < 0;
    };
    auto at = std::lower_bound(incomingListing_.begin(), incomingListing_.end(), name, before);
    const std::string* onDisk = nullptr;
    // Walks the names that differ only in case. With SONG.mid and song.mid listed and song.mid
    // wanted, the first pass keeps SONG.mid and the second replaces it with the exact spelling and
    // stops. Without an exact spelling the first one found stays.
    for (; at != incomingListing_.end() && EqualsNoCase(*at, name); ++at) {
        if (onDisk == nullptr || *at == name) onDisk = &*at;
        if (*at == name) break;
    }
    // A file renamed or removed since the rescan is looked up afresh.
    if (onDisk == nullptr || platform_.fs->Resolve(settings_.DirIncoming + *onDisk).empty())
        return path;
    return settings_.DirIncoming + *onDisk;
}

// ---- the File Information fields ------------------------------------------------------

void CDlgPlayListEditorCore::LoadEntry(int view)
{
    SEditorFields fields;
    // With no row, record_ is emptied too, so that StoreFields and EnableRules see no entry; the
    // fields below are then filled from the blank record.
    if (index_ == -1) {
        fields.filename.clear();
        record_ = CSongFile();
    } else {
        const std::string n =
            view == kAuditionView ? shown_->ComboRowText(index_) : shown_->ListRowText(index_);
        std::string path;
        if (view == kAuditionView) {
            // A name that is not a bare file name is not joined to the folder; its path stays
            // empty.
            if (!settings_.DirIncoming.empty() && IsBareFileName(n)) path = IncomingPath(n);
        } else {
            path = settings_.FindFile(n);
        }
        fields.filename = n + " (" + GetFileSizeText(platform_.fs, path) + ")";
        // record_ is a copy, so changes to it reach the list only when StoreFields writes it back.
        record_ = ListOf(view).GetSong(n);
    }
    fields.title = record_.Title();
    fields.description = record_.Description();
    fields.time = record_.GetLengthText();
    shown_->ShowFields(fields);
    EnableRules();
}

void CDlgPlayListEditorCore::StoreFields(int view)
{
    // With nothing selected the fields belong to no entry: storing them would write their
    // texts over the entry that was shown last.
    if (index_ == -1 || record_.Filename().empty()) return;
    const SEditorFields fields = shown_->ReadFields();
    record_.SetDescription(fields.description);
    record_.SetLengthText(fields.time);
    record_.SetTitle(fields.title);
    CPlayList& list = ListOf(view);
    // Copied before UpdateOrAdd changes the entry; afterwards there would be no old text to
    // compare with.
    const CSongFile before = list.GetSong(record_.GetFilename());
    list.UpdateOrAdd(record_, false);
    // Only the Incoming list has an information file. Edits to the Master Playlist stay in memory
    // until it is saved.
    if (view != kAuditionView || settings_.DirIncoming.empty()) return;
    const std::string path = AuditionInfoPath();
    // Each store adds a line, so a name can stand in the file several times until RescanIncoming
    // writes it anew from the list.
    const std::string line = record_.FormatLegacyLine() + "\r\n";
    // What the user typed is on the disk before the fields move on: the rescan's rewrite
    // leaves its rename unsynced, counting on this file to hold every line already. A store
    // that changes nothing repeats what the file says, and is not waited for.
    const bool typed = before.Title() != record_.Title() ||
                       before.Description() != record_.Description() ||
                       before.length != record_.length;
    IFileSystem* fs = platform_.fs;
    const bool written = fs != nullptr && (typed ? fs->AppendFileDurably(path, line)
                                                 : fs->WriteFileInPlace(path, line, true));
    // The list in memory already holds the edit at this point; only the line on disk is lacking.
    if (!written) Report("ERROR: Unable to open " + path + " for writing.");
}

void CDlgPlayListEditorCore::ClearFields()
{
    index_ = -1;
    // The record shown last is no longer shown: the fields belong to nothing until a row is.
    record_ = CSongFile();
    SEditorFields fields;
    fields.filename = kNoSelection;
    shown_->ShowFields(fields);
    EnableRules();
}

void CDlgPlayListEditorCore::EnableRules()
{
    SEditorEnables e;
    const std::size_t selected = shown_->ListSelection().size();
    e.remove = selected >= 1;
    // Delete asks about a single file, so it needs exactly one selected row, whereas Remove takes
    // any number from one up.
    e.deleteFile = selected == 1;
    e.play = shown_->ComboSelection() >= 0;
    // Asks the record, not the row: a row without an entry behind it leaves the fields disabled,
    // just as StoreFields refuses to store it.
    e.fields = !record_.Filename().empty();
    e.scan = !settings_.GetDirList().empty();
    const int count = playlist_.GetCount();
    // The longest label, with an 11-character count and "files", takes 35 characters and fits with
    // room to spare.
    char label[64];
    std::snprintf(label, sizeof label, "Master Playlist (%d %s)", count,
                  count == 1 ? "file" : "files");
    e.listLabel = label;
    shown_->SetEnables(e);
}

void CDlgPlayListEditorCore::SwitchToView(int view)
{
    if (view == view_) return;
    const int other = view == kAuditionView ? kMasterView : kAuditionView;
    // Must come before view_ and index_ change, while the fields still show the entry of the list
    // being left.
    if (index_ != -1) StoreFields(other);
    view_ = view;
    shown_->ShowView(view_);
    if (view == kAuditionView) {
        index_ = shown_->ComboSelection();
        if (index_ == -1) ClearFields();
        else LoadEntry(view_);
    } else {
        // The caret picks the entry to show because several rows may be selected at once. In an
        // empty list a caret at row 0 stands for no entry and is treated like -1.
        index_ = shown_->ListCaret();
        if (index_ == -1 || (index_ == 0 && playlist_.GetCount() == 0)) ClearFields();
        else LoadEntry(view_);
    }
}

void CDlgPlayListEditorCore::OnListSelectionChange()
{
    // While the Incoming list is on show, index_ and record_ belong to it, and a selection change
    // in the other list must not disturb them.
    if (view_ != kMasterView) return;
    if (index_ != -1) StoreFields(view_);
    index_ = shown_->ListCaret();
    LoadEntry(view_);
}

void CDlgPlayListEditorCore::OnComboSelectionChange()
{
    if (view_ != kAuditionView) return;
    if (index_ != -1) StoreFields(view_);
    index_ = shown_->ComboSelection();
    LoadEntry(view_);
}

void CDlgPlayListEditorCore::OnFieldLeft()
{
    StoreFields(view_);
    // Loaded again so the time shows normalised.
    if (index_ != -1) LoadEntry(view_);
}

void CDlgPlayListEditorCore::Apply()
{
    if (index_ != -1) {
        StoreFields(view_);
        LoadEntry(view_);
    }
    // The focus goes round: list or combo, Title, Description, Time, and from there, or from any
    // other control, back to the list of the current view. Repeated Apply steps through an entry's
    // fields.
    switch (shown_->FocusedControl()) {
    case EEditorControl::List:
    case EEditorControl::Combo: shown_->FocusControl(EEditorControl::Title); break;
    case EEditorControl::Title: shown_->FocusControl(EEditorControl::Description); break;
    case EEditorControl::Description: shown_->FocusControl(EEditorControl::Time); break;
    default:
        shown_->FocusControl(view_ == kAuditionView ? EEditorControl::Combo : EEditorControl::List);
        break;
    }
}

// ---- Remove, Delete, Rename -----------------------------------------------------------

void CDlgPlayListEditorCore::Remove()
{
    const std::vector<int> selected = shown_->ListSelection();
    // Runs from the last row to the first so that the row numbers still to come stay valid: with
    // rows 2 and 5, deleting 2 first would turn 5 into 4. This needs ListSelection to be in
    // ascending order.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        // The row goes only if the entry did, which keeps rows and entries matched.
        if (playlist_.RemoveByName(shown_->ListRowText(*it))) {
            shown_->DeleteListRow(*it);
            listChanged_ = true;
        }
    }
    // The entry shown may be among those removed. It is cleared without a store, which would put
    // its record back into the list. In the Incoming view the fields belong to the other list and
    // stay.
    if (view_ == kMasterView) ClearFields();
    EnableRules();
}

void CDlgPlayListEditorCore::Delete()
{
    // Stores any pending Incoming fields and makes the caret's row of the Master Playlist the
    // current one.
    SwitchToView(kMasterView);
    if (index_ == -1) return;
    const std::string n = shown_->ListRowText(index_);
    const std::string path = OnDisk(settings_.FindFile(n));
    if (!AskYesNo(DeleteQuestion(n, path), true)) return;
    if (!DeleteFromDisk(path)) {
        Report("ERROR: Unable to delete " + path + "!");
        return;
    }
    // Reached only once the file is gone, so a No or a failed deletion leaves the list as it was.
    Remove();
}

void CDlgPlayListEditorCore::Rename()
{
    if (view_ == kAuditionView) {
        if (settings_.DirIncoming.empty()) {
            Report("ERROR: You have no Incoming Directory set!");
            return;
        }
        const std::string n = shown_->ComboRowText(shown_->ComboSelection());
        std::string newName;
        // Each condition guards the next: the name is checked before it is joined to the folder,
        // and the dialog fills newName before the rename uses it. An empty row text, a cancel or a
        // failure skips to the rescan.
        if (!n.empty() && CheckIncomingName(n) && dialogs_->RunRenameFile(n, audition_, newName) &&
            audition_.RenameFile(settings_.DirIncoming + n, newName)) {
            FillCombo();
            int row = -1;
            for (int i = 0; i < shown_->ComboRowCount(); ++i)
                if (EqualsNoCase(shown_->ComboRowText(i), newName)) row = i;
            shown_->SelectComboRow(row);
            index_ = row;
            // Set before the call below, which begins with StoreFields: the texts in the fields
            // must go under the new name, not the old one.
            record_ = audition_.GetSong(newName);
            OnComboSelectionChange();
        }
        RescanIncoming();
        return;
    }
    if (index_ == -1) return;
    const std::string n = shown_->ListRowText(index_);
    const std::string located = settings_.FindFile(n);
    if (located.empty()) {
        Report("ERROR: Unable to locate " + n + " in your Playlist!");
        return;
    }
    std::string newName;
    if (dialogs_->RunRenameFile(n, playlist_, newName) && playlist_.RenameFile(located, newName)) {
        CSongFile renamed = playlist_.GetSong(newName);
        // GetSong gave a copy, so the new path, the same folder with the new name, has to be
        // written back with UpdateOrAdd.
        renamed.SetCachedPath(PathDirectory(located) + newName);
        playlist_.UpdateOrAdd(renamed, false);
        FillList();
        // A new name can take a different place in the list, so the row is looked up again.
        const int row = playlist_.IndexOf(newName);
        index_ = row;
        shown_->SelectListRow(row);
        // The fields were stored before the rename; the step must not store them again
        // under the old record's name.
        record_ = renamed;
        OnListSelectionChange();
    }
    RescanIncoming();
}

// ---- Options, ignore list, help -------------------------------------------------------

void CDlgPlayListEditorCore::Options()
{
    if (ignore_ != nullptr) {
        dialogs_->RunOptions(settings_, *ignore_, optionsPage_);
    } else {
        // RunOptions takes an ignore list by reference. Without one from the caller a temporary
        // list stands in, and what the dialog does to it is discarded.
        CIgnoreList scratch(platform_);
        dialogs_->RunOptions(settings_, scratch, optionsPage_);
    }
    // The dialog may have changed the Incoming Directory. If files are waiting there, the rescan
    // also switches the window to their view.
    RescanIncoming();
    EnableRules();
}

void CDlgPlayListEditorCore::EditIgnoreList()
{
    if (ignore_ != nullptr) dialogs_->RunIgnoreList(*ignore_);
}

void CDlgPlayListEditorCore::Help(const std::string& topic) { dialogs_->ShowHelp(topic); }

// ---- File menu ------------------------------------------------------------------------

void CDlgPlayListEditorCore::NewPlayList()
{
    // The wizard works on copies, so a cancel needs no undoing: settings_ and playlist_ are
    // replaced only after Finished.
    CJinglorSettings settings = settings_;
    CPlayList list(platform_);
    const EWizardResult result = dialogs_->RunNewPlayListWizard(settings, list);
    if (result == EWizardResult::Unavailable) {
        Inform("NOTE: The new-playlist wizard is not part of this build yet.  No changes have "
               "been made to your options or your Playlist.");
        return;
    }
    if (result != EWizardResult::Finished) {
        Inform("No changes have been made to your options or your Playlist.");
        return;
    }
    settings_ = settings;
    playlist_.Assign(list);
    // Comes after settings_ is replaced, because SaveAs proposes the file named there and records
    // the chosen one in it. If it is cancelled, the new list stays in memory.
    SaveAs();
    FillList();
    RescanIncoming();
    index_ = -1;
    EnableRules();
}

void CDlgPlayListEditorCore::LoadPlayList()
{
    SFileDialog dialog;
    dialog.filters = {{"Jinglor Playlist Files (*.jgm)", "*.JGM"}, kAllFiles};
    std::string path = dialogs_->AskFileName(dialog);
    if (path.empty() || !playlist_.Load(path, true)) return;
    // Set only after Load succeeded, so a later Save is not aimed at a file that could not be
    // read.
    settings_.PlayListFile = path;
    listChanged_ = true;
    FillList();
    OnListSelectionChange();
}

void CDlgPlayListEditorCore::Save()
{
    // Save and SaveAs call each other, but SaveAs comes back here only with a file name that is
    // not empty, so the exchange ends after one round.
    if (settings_.PlayListFile.empty()) {
        SaveAs();
        return;
    }
    playlist_.Save(settings_.PlayListFile);
}

void CDlgPlayListEditorCore::SaveAs()
{
    const SFileDialog dialog =
        PlayListSaveDialog({{"Jinglor Playlist Files", "*.JGM"}, {"All files", "*.*"}},
                           settings_.PlayListFile, dataFolder_);
    const std::string path = dialogs_->AskFileName(dialog);
    if (path.empty()) return;
    settings_.PlayListFile = path;
    Save();
}

void CDlgPlayListEditorCore::ExportLegacy()
{
    SFileDialog dialog;
    dialog.filters = {{"Jinglor 6.x PlayLists (*.jgl)", "*.JGL"}, kAllFiles};
    dialog.save = true;
    const std::string path = dialogs_->AskFileName(dialog);
    // PlayListFile is left alone, so Save still writes to the playlist's own file after an export.
    if (!path.empty()) playlist_.ExportLegacy(path);
}

void CDlgPlayListEditorCore::ExportText()
{
    SFileDialog dialog;
    dialog.filters = {{"Text Files (*.txt)", "*.TXT"}, kAllFiles};
    dialog.save = true;
    const std::string path = dialogs_->AskFileName(dialog);
    if (!path.empty()) playlist_.ExportText(path, settings_);
}
