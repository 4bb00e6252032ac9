// IJinglorDlgView: what the main window's core needs of its widgets.
//
// The core (CJinglorDlgCore) keeps the state and runs every command; the Qt dialog behind
// this interface only shows what it is told and reports what the user did. Tests drive the
// core through a fake of this interface.
#pragma once

#include "app/OptionRules.h"

#include <string>
#include <utility>
#include <vector>

class CIgnoreList;
class CJinglorSettings;
class CDlgPlayListEditorCore;
class CPlayList;
class CPlayListFilter;
class CSongFile;
class ITreeSink;

// Enabling of the player buttons and the two Play Now buttons.
struct SPlayerButtons {
    bool queuePlayNow = false;
    bool stopAndPlay = false;
    bool repeat = false;
    bool songEdit = false;
    bool treePlayNow = false;
    bool treeEdit = false;
    int playIcon = 166;  // 166 while the Queue is empty, else 164
};

// Enabling of the Queue panel and its group box line.
struct SQueuePanel {
    bool shuffleAndClear = false;
    bool selectionButtons = false;  // UP, down, TOP, BOT, "<- &Rem"
    bool cue = false;
    std::string line;
};

// The member values the window's controls show.
struct SMainControls {
    std::string title;
    int viewType = 1;
    int viewTitles = 0;
    bool showFiltered = false;  // check box and menu check mark alike
    bool cycleQueue = false;
};

// (description, pattern) pairs, e.g. ("Jinglor Cue Files (*.cue)", "*.CUE").
using FileDialogFilterList = std::vector<std::pair<std::string, std::string>>;

struct SFileDialog {
    FileDialogFilterList filters;
    bool save = false;      // save dialogs ask before overwriting
    std::string caption;    // the title; empty: the dialog's own ("Open", "Save As")
    std::string directory;  // the folder it opens in (or a file there); empty: the current one
};

class IJinglorDlgView {
public:
    virtual ~IJinglorDlgView() = default;

    // The window.
    virtual bool IsMinimized() const = 0;
    virtual void SetCaption(const std::string& text) = 0;
    virtual void SetWindowIcon(int iconId) = 0;
    virtual void SetDdeStatus(const std::string& text) = 0;

    // The player panel.
    virtual void SetSongFields(const std::string& file, const std::string& title,
                               const std::string& desc) = 0;
    virtual void SetTimeLabel(const std::string& text) = 0;
    virtual void SetLengthLabel(const std::string& text) = 0;
    virtual void SetProgressRange(int lower, int upper) = 0;
    virtual void SetProgressPos(int pos) = 0;
    virtual void SetPlayerButtons(const SPlayerButtons& buttons) = 0;

    // The Queue list box: line i is Queue entry i. Its lines follow the Queue by themselves
    // (the Queue's listener); the core only reads and sets the selection.
    // Selected lines in ascending order.
    virtual std::vector<int> QueueSelection() const = 0;
    virtual void SelectQueueLines(const std::vector<int>& lines, int caret) = 0;
    // The caret line, -1 when there is none.
    virtual int QueueCaret() const = 0;
    virtual void SetQueuePanel(const SQueuePanel& panel) = 0;

    // The tree and its group box line.
    virtual ITreeSink& Tree() = 0;
    virtual void SetTreeGroupText(const std::string& text) = 0;

    virtual void PushControls(const SMainControls& controls) = 0;
    virtual std::string TitleText() const = 0;
    virtual bool TitleHasFocus() const = 0;
    virtual void FocusTitle() = 0;

    // Dialogs. The file dialogs answer an empty text when cancelled.
    virtual std::string AskFileName(const SFileDialog& dialog) = 0;
    // Opens the filter dialog on `filter`; true (and `filter` changed) on OK.
    virtual bool RunFilterDialog(CPlayListFilter& filter) = 0;
    // Runs the Options sheet on the live settings, opening at `pageIndex` and leaving there
    // the page it closed on; returns what its pages report changed. A view without the
    // sheet (a benchmark's) changes nothing.
    virtual SOptionsChanges RunOptionsSheet(CJinglorSettings&, CIgnoreList&, int&) { return {}; }
    // Runs the Playlist Editor modally on the prepared editor object; true after Done.
    // A view without that window closes it at once.
    virtual bool RunPlayListEditor(CDlgPlayListEditorCore& /*editor*/) { return false; }
    // Edit Information on a copy of one entry of `list`; true on OK, `changed` when the file
    // was renamed or the time field was left.
    virtual bool RunEditInfo(CSongFile& /*entry*/, CPlayList& /*list*/,
                             const CJinglorSettings& /*settings*/, bool& /*changed*/)
    {
        return false;
    }
    virtual void ShowSplash() = 0;
    // The first-time setup wizard, on the live settings and Master Playlist; true when it
    // ended with Finish. A view without one lets start-up go on with the defaults.
    virtual bool RunFirstTimeWizard(CJinglorSettings&, CPlayList&) { return false; }
    virtual void ShowAbout() = 0;

    // Ends the modal run of the window, or only hides it (an automation client holds it).
    virtual void EndDialog() = 0;
    virtual void HideWindow() = 0;
    // Raises the window above the others (a question from another user is about to open).
    virtual void BringToForeground() = 0;
};
