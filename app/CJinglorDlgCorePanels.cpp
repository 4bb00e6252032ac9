// CJinglorDlgCore: the commands of the Master Playlist tree panel, the Queue panel and the
// player panel, and the refreshes that keep their enabling and texts in step.
#include "app/CJinglorDlgCore.h"

#include "library/CPlayListTree.h"
#include "library/MediaKinds.h"
#include "platform/IClock.h"
#include "platform/IFileSystem.h"
#include "platform/IListSink.h"
#include "platform/IMediaControls.h"
#include "platform/IPrompter.h"
#include "platform/ITreeSink.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* FilesWord(int n) { return n == 1 ? "file" : "files"; }

}  // namespace

// ---- Master Playlist tree -------------------------------------------------------------

void CJinglorDlgCore::RebuildTree()
{
    // The tree is built from the playlist, the settings, the view type and the title choice, so a
    // change to one of these shows only after another call here. The old selection is not put
    // back: a caller that wants to keep it takes SelectionName() first and calls SelectFile()
    // afterwards.
    CPlayListTree(playlist_, settings_).BuildTree(view_.Tree(), viewType_, viewTitles_ != 0);
    const int count = playlist_.GetCount();
    // With the filter on, 30 matches out of 120 entries read "(30/120 files)"; with it off both
    // numbers are the total. The word follows the total, not the shown count.
    const int shown = settings_.ShowFiltered ? playlist_.CountFiltered() : count;
    char line[96];
    std::snprintf(line, sizeof line, "Master Playlist (%d/%d %s)", shown, count, FilesWord(count));
    view_.SetTreeGroupText(line);
    PushControls();
}

// Looks for the song in the tree as it stands. Only if that fails, the filter is on and the caller
// allows it, is the filter turned off, the tree rebuilt and the search repeated. The filter then
// stays off, even when the second search finds nothing either.
bool CJinglorDlgCore::SelectFile(const std::string& name, bool mayUnfilter)
{
    if (CPlayListTree(playlist_, settings_).SelectInTree(view_.Tree(), name)) return true;
    if (!settings_.ShowFiltered || !mayUnfilter) return false;
    SetShowFiltered(false);
    RebuildTree();
    return CPlayListTree(playlist_, settings_).SelectInTree(view_.Tree(), name);
}

// Gives an empty name both for no selection and for an item with children, so callers need one
// test to know that a single song is selected. The item data is the entry's index in the playlist.
std::string CJinglorDlgCore::SelectionName() const
{
    ITreeSink& tree = view_.Tree();
    HTreeItem item = tree.GetSelectedItem();
    if (!item || tree.ItemHasChildren(item)) return std::string();
    return playlist_.GetFilenameAt(tree.GetItemData(item));
}

void CJinglorDlgCore::SetShowFiltered(bool on) { settings_.ShowFiltered = on ? 1 : 0; }

void CJinglorDlgCore::CommitTitle(const std::string& title)
{
    playlist_.SetTitle(title);
    playlist_.SetModified(true);
}

void CJinglorDlgCore::ChangeView(int viewType)
{
    // Taken before the rebuild, which replaces the items the selection refers to.
    const std::string name = SelectionName();
    viewType_ = viewType;
    RebuildTree();
    if (!name.empty()) SelectFile(name, true);
}

void CJinglorDlgCore::SetShowTitles(int viewTitles)
{
    if (viewTitles_ == viewTitles) return;
    const std::string name = SelectionName();
    viewTitles_ = viewTitles;
    RebuildTree();
    if (!name.empty()) SelectFile(name, true);
}

void CJinglorDlgCore::ShowFilteredChecked(bool checked)
{
    const std::string name = SelectionName();
    SetShowFiltered(checked);
    RebuildTree();
    // The filter may not be lifted here: with true, a selected song that the new filter hides
    // would switch it straight off again and undo the user's check.
    if (!name.empty()) SelectFile(name, false);
}

void CJinglorDlgCore::ToggleShowFiltered()
{
    SetShowFiltered(settings_.ShowFiltered == 0);
    RebuildTree();
}

void CJinglorDlgCore::ModifyFilter()
{
    // The dialog works on a copy, so leaving it without accepting keeps the present filter and
    // tree.
    CPlayListFilter copy = playlist_.filter;
    if (!view_.RunFilterDialog(copy)) return;
    playlist_.filter = copy;
    SetShowFiltered(true);
    RebuildTree();
}

void CJinglorDlgCore::TreeDoubleClicked()
{
    // Only a 10 ms timer is started, so the double click's handler returns before the edit begins.
    // On an item with children the name is empty and no timer starts.
    if (!SelectionName().empty()) services_.timers.SetTimer(kTreeEditTimer, kTreeEditMs);
}

void CJinglorDlgCore::CueSelection()
{
    ITreeSink& tree = view_.Tree();
    HTreeItem item = tree.GetSelectedItem();
    if (!item) return;
    std::vector<std::string> names;
    // Unlike SelectionName(), this takes an item with children too, and cues the entries collected
    // from it in one step.
    for (int index : tree.CollectEntries(item)) {
        std::string name = playlist_.GetFilenameAt(index);
        if (!name.empty()) names.push_back(std::move(name));
    }
    queue_.AddNames(names);
    RefreshQueuePanel();
}

void CJinglorDlgCore::TreePlayNow()
{
    const std::string name = SelectionName();
    if (!name.empty()) scheduler_.PlayByName(name);
}

void CJinglorDlgCore::RelabelTreeItem(const std::string& filename, const std::string& label)
{
    ITreeSink& tree = view_.Tree();
    // Items are found by playlist index, and only the label changes, with no rebuild. An entry
    // that has no item in the tree is left alone.
    HTreeItem item = tree.FindItemByData(playlist_.IndexOf(filename));
    if (item) tree.SetItemLabel(item, label);
}

// ---- Queue panel ----------------------------------------------------------------------

void CJinglorDlgCore::RefreshQueuePanel()
{
    SQueuePanel panel;
    const int count = queue_.GetCount();
    panel.shuffleAndClear = count > 0;
    panel.selectionButtons = !view_.QueueSelection().empty();
    panel.cue = view_.Tree().GetSelectedItem() != nullptr;
    const int total = queue_.TotalLength(playlist_);
    // A negative total stands for a length that cannot be given; the line then reads, for one
    // entry, "Queue: 1 file (Time unknown)".
    const std::string time = total < 0 ? std::string("Time unknown") : FormatTime(total, true);
    char line[160];
    std::snprintf(line, sizeof line, "Queue: %d %s (%s)", count, FilesWord(count), time.c_str());
    panel.line = line;
    view_.SetQueuePanel(panel);
    // The player buttons depend on the Queue's selection and on whether it is empty, so they are
    // refreshed along with the panel.
    RefreshPlayerButtons();
}

void CJinglorDlgCore::RefreshPlayerButtons()
{
    SPlayerButtons b;
    b.queuePlayNow = view_.QueueSelection().size() == 1;
    b.stopAndPlay = playlist_.GetCount() > 0;
    const bool hasSong = !scheduler_.GetCurrentSong().Filename().empty();
    b.repeat = hasSong;
    b.songEdit = hasSong;
    b.playIcon = queue_.GetCount() == 0 ? 166 : 164;
    const bool fileSelected = !SelectionName().empty();
    b.treePlayNow = fileSelected;
    b.treeEdit = fileSelected;
    view_.SetPlayerButtons(b);
    // After every play and stop, and whenever the playlist or the Queue changes.
    if (mediaPublisher_) mediaPublisher_->NowPlayingChanged();
}

void CJinglorDlgCore::RemoveQueueLines()
{
    const std::vector<int> selected = view_.QueueSelection();
    if (selected.empty()) return;
    queue_.RemoveSelected(selected);
    const int count = queue_.GetCount();
    if (count > 0) {
        const int line = std::min(selected.front(), count - 1);
        view_.SelectQueueLines({line}, line);
    }
    RefreshQueuePanel();
}

void CJinglorDlgCore::MoveQueueTop()
{
    const std::vector<int> selected = view_.QueueSelection();
    if (selected.empty()) return;
    queue_.MoveToTop(selected);
    std::vector<int> lines;
    // The moved lines now fill the top, so three selected lines become 0, 1 and 2, wherever they
    // were before.
    for (int i = 0; i < static_cast<int>(selected.size()); ++i) lines.push_back(i);
    view_.SelectQueueLines(lines, 0);
    RefreshQueuePanel();
}

void CJinglorDlgCore::MoveQueueBottom()
{
    const std::vector<int> selected = view_.QueueSelection();
    if (selected.empty()) return;
    queue_.MoveToBottom(selected);
    const int count = queue_.GetCount();
    std::vector<int> lines;
    // The moved lines now fill the end: with six lines and two selected, 4 and 5 are selected,
    // with the caret on 5.
    for (int i = count - static_cast<int>(selected.size()); i < count; ++i) lines.push_back(i);
    view_.SelectQueueLines(lines, count - 1);
    RefreshQueuePanel();
}

void CJinglorDlgCore::MoveQueueUp()
{
    std::vector<int> selected = view_.QueueSelection();
    if (selected.empty()) return;
    queue_.MoveUp(selected);
    // The vector handed to the move is also the one selected again.
    view_.SelectQueueLines(selected, selected.back());
    RefreshQueuePanel();
}

void CJinglorDlgCore::MoveQueueDown()
{
    std::vector<int> selected = view_.QueueSelection();
    if (selected.empty()) return;
    queue_.MoveDown(selected);
    view_.SelectQueueLines(selected, selected.front());
    RefreshQueuePanel();
}

void CJinglorDlgCore::ShuffleQueue()
{
    queue_.Shuffle();
    RefreshQueuePanel();
}

void CJinglorDlgCore::ClearQueue(bool ask)
{
    if (ask) {
        SPrompt prompt;
        prompt.text = "Are you sure you want to clear your entire queue?";
        prompt.buttons = EPromptButtons::YesNo;
        prompt.icon = EPromptIcon::Question;
        prompt.defaultAnswer = EPromptAnswer::Yes;
        // Any answer but Yes leaves the Queue as it is.
        if (services_.prompter.Ask(prompt) != EPromptAnswer::Yes) return;
    }
    queue_.Clear();
    RefreshQueuePanel();
}

// The caret is written even when the result is false, and may then be negative; callers use it
// only after true.
bool CJinglorDlgCore::CaretLineSelected(int& caret) const
{
    caret = view_.QueueCaret();
    const std::vector<int> selected = view_.QueueSelection();
    return caret >= 0 && std::find(selected.begin(), selected.end(), caret) != selected.end();
}

void CJinglorDlgCore::QueuePlayNow()
{
    int caret = -1;
    if (!CaretLineSelected(caret)) return;
    // The name is read while the caret's index still fits the Queue; the removal afterwards shifts
    // the lines.
    scheduler_.PlayByName(queue_.GetAt(caret));
    RemoveQueueLines();
}

void CJinglorDlgCore::QueueDoubleClicked()
{
    int caret = -1;
    if (!CaretLineSelected(caret)) return;
    const std::string name = queue_.GetAt(caret);
    // The Queue holds names, which may have no entry in the Master Playlist; GetSong() then gives
    // a song with an empty filename.
    if (playlist_.GetSong(name).Filename().empty()) {
        services_.prompter.Error("ERROR: Unable to locate " + name + " in Master Playlist.");
        return;
    }
    // TreeEdit() works on the tree's selection, so the song is selected first, lifting the filter
    // if it hides it.
    SelectFile(name, true);
    RefreshQueuePanel();
    TreeEdit();
}

void CJinglorDlgCore::SetCycleQueue(bool on)
{
    // The button's state and the saved setting are separate values and are changed together here.
    cycleQueueCheck_ = on;
    settings_.CycleQueue = on ? 1 : 0;
}

void CJinglorDlgCore::LoadQueueCommand()
{
    SFileDialog dialog;
    dialog.filters = {{"Jinglor Cue Files (*.cue)", "*.CUE"}, {"All files (*.*)", "*.*"}};
    const std::string path = view_.AskFileName(dialog);
    if (!path.empty()) LoadQueueFile(path);
}

bool CJinglorDlgCore::LoadQueueFile(const std::string& path)
{
    const bool ok = queue_.LoadCue(path, playlist_);
    // Refreshed whether or not the load succeeded, so that the panel shows what the Queue holds
    // now.
    RefreshQueuePanel();
    return ok;
}

void CJinglorDlgCore::SaveQueueCommand()
{
    SFileDialog dialog;
    dialog.filters = {{"Jinglor Cue Files (*.cue)", "*.CUE"}, {"All files (*.*)", "*.*"}};
    dialog.save = true;
    const std::string path = view_.AskFileName(dialog);
    if (!path.empty()) queue_.SaveCue(path);
}

// ---- Player panel ---------------------------------------------------------------------

void CJinglorDlgCore::RemoveCurrentSong()
{
    // The name is taken first: stop and advance may start the next song before the entry
    // goes, and the command must act on the song named in the question.
    const std::string name = scheduler_.GetCurrentSong().GetFilename();
    if (name.empty()) return;
    SPrompt prompt;
    prompt.text = "You are about to remove " + name + " from your Playlist.\n" +
                  "Do you also wish to delete it from your hard drive?\n" +
                  "(Hit CANCEL if you do NOT wish to remove this file from your playlist.";
    prompt.buttons = EPromptButtons::YesNoCancel;
    prompt.icon = EPromptIcon::Question;
    prompt.defaultAnswer = EPromptAnswer::Cancel;
    const EPromptAnswer answer = services_.prompter.Ask(prompt);
    // No goes on as well: it removes the entry but keeps the file on disk. Only Yes deletes both.
    if (answer != EPromptAnswer::Yes && answer != EPromptAnswer::No) return;

    // Playback leaves the song before its file is deleted and its entry removed.
    scheduler_.StopAndAdvance(true);
    if (answer == EPromptAnswer::Yes) {
        const std::string path = settings_.FindFile(name);
        // If the file cannot be found or deleted, the return below keeps the entry in the
        // playlist, though playback has already moved on.
        if (path.empty() || !services_.fs.Remove(path)) {
            services_.prompter.Error("ERROR: Unable to delete " + name + "!");
            return;
        }
    }
    playlist_.RemoveByName(name);
    // The tree's items carry playlist indexes, which no longer fit once an entry is gone.
    RebuildTree();
}

void CJinglorDlgCore::SongEdit()
{
    const std::string name = scheduler_.GetCurrentSong().GetFilename();
    // The edit acts on the tree's selection, so without this success it would open for whatever
    // song was selected before.
    if (!SelectFile(name, true)) {
        services_.prompter.Error("ERROR: Unable to locate '" + name + "' in Playlist!");
        return;
    }
    TreeEdit();
}
