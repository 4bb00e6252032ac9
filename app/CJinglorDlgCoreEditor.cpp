// CJinglorDlgCore: the Playlist Editor's opening and hand-back, and the Edit Information
// command of the tree and the player panel.
#include "app/CDlgPlayListEditorCore.h"
#include "app/CJinglorDlgCore.h"

#include "library/MediaKinds.h"
#include "mirc/CMircChannel.h"

void CJinglorDlgCore::PlayListEditor()
{
    CPlayEngine auditioner(services_.mci, services_.processes, services_.playerQuery,
                           services_.prompter, tracked_);
    // The end of an auditioned song is not watched: its completion notice would only reach
    // the main window's scheduler.
    auditioner.SetNotifyWindow(false);

    CDlgPlayListEditorCore editor(SPlatform{&services_.fs, &services_.prompter});
    editor.SetPlayList(playlist_);
    editor.SetSettings(settings_);
    editor.SetHost(this);
    editor.SetIgnoreList(&ignore_);
    editor.SetPlayer(&auditioner);
    editor.SetOptionsPage(optionsPage_);
    editor.SetDataFolder(ProgramDir());

    if (view_.RunPlayListEditor(editor)) TakeEditorResult(editor);
    RebuildTree();
    PushControls();
}

void CJinglorDlgCore::TakeEditorResult(CDlgPlayListEditorCore& editor)
{
    playlist_.Assign(editor.PlayList());
    const SPlatform platform = settings_.GetPlatform();
    settings_ = editor.Settings();
    settings_.SetPlatform(platform);
    cycleQueueCheck_ = settings_.CycleQueue != 0;
    PushControls();
    const std::string& service = services_.mirc.GetServiceName();
    if (!service.empty()) bridge_.UpdateOptions(service);
    if (editor.IsListChanged()) {
        scheduler_.RebuildRandomLists();
        LocateAll();
    }
    // Files were renamed, moved or deleted on disk already: a list on disk that still names
    // them would outlive a crash before the next autosave.
    if (editor.IsEdited() && !settings_.PlayListFile.empty()) Save();
    RefreshQueuePanel();
    RefreshPlayerButtons();
    if (scheduler_.GetState() != EPlayerState::Playing) return;
    const CSongFile song = playlist_.GetSong(scheduler_.GetCurrentSong().GetFilename());
    if (song.Filename().empty()) {
        scheduler_.StopAndAdvance(false);
        return;
    }
    scheduler_.ReplaceCurrentSong(song);
    scheduler_.UpdateDisplay();
}

void CJinglorDlgCore::TreeEdit()
{
    if (view_.TitleHasFocus()) {
        CommitTitle(view_.TitleText());
        view_.FocusTitle();
        return;
    }
    const std::string name = SelectionName();
    if (name.empty()) return;
    const bool current = EqualsNoCase(name, scheduler_.GetCurrentSong().Filename());
    CSongFile entry = playlist_.GetSong(name);
    bool changed = false;
    if (!view_.RunEditInfo(entry, playlist_, settings_, changed)) {
        // A rename done before Cancel stays done; the tree must show the new name.
        if (changed) {
            RebuildTree();
            SelectFile(entry.GetFilename(), false);
        }
        return;
    }
    playlist_.UpdateOrAdd(entry, false);
    if (changed || viewTitles_ != 0) {
        RebuildTree();
        SelectFile(entry.GetFilename(), false);
    }
    if (current) {
        scheduler_.ReplaceCurrentSong(entry);
        scheduler_.UpdateDisplay();
    }
    if (!settings_.PlayListFile.empty()) Save();
}
