// CQueueListSelection: the Queue list box's selected lines, its caret and its anchor.
//
// An extended-selection list box: a click selects one line, Ctrl+click turns one line on or
// off, Shift+click (and a drag) reaches from the anchor to the line under the mouse. What a
// Shift+click reaches is laid over the selection as it stood when the anchor was set, so a
// second Shift+click replaces the first one's lines instead of adding to them.
//
// The lines follow the Queue: lines inserted or removed move the selected ones, the caret
// and the anchor with their entries, so a song start (the head leaving) keeps every other
// line's selection. A reorder keeps the selection on the line numbers, as a list box whose
// texts change does; the program selects the moved lines itself.
#pragma once

#include "library/CQueueListBits.h"

#include <cstdint>
#include <vector>

class CQueueListSelection {
public:
    // How a click (or a key that moves the caret) changes the selection.
    enum class EClick {
        Only,    // this line alone, and the anchor on it
        Toggle,  // this line on or off, the others kept, and the anchor on it (Ctrl)
        Extend,  // from the anchor to this line (Shift)
        Caret,   // the caret alone moves (Ctrl with a key)
    };

    // ---- following the Queue's lines ----
    // `count` lines, none selected, no caret.
    void Reset(int count);
    void InsertLines(int first, int count);
    // `lines` strictly ascending, inside the list. A removed caret goes to the nearest line
    // left above it (else the new first line); a removed anchor is gone.
    void RemoveLines(const std::vector<int>& lines);

    // ---- reading ----
    int GetCount() const { return shown_.GetCount(); }
    int GetSelectedCount() const { return shown_.GetOnes(); }
    bool IsSelected(int line) const { return shown_.Get(line); }
    // Ascending.
    std::vector<int> GetLines() const;
    int GetCaret() const { return caret_; }
    int GetAnchor() const { return anchor_; }
    // Moves on every change that may change what GetLines answers.
    std::uint64_t GetRevision() const { return revision_; }

    // ---- the program ----
    // Exactly `lines` (in any order; those outside the list are passed over) and the caret
    // on `caret` (-1 or outside: none). The anchor goes to the caret.
    void SelectOnly(const std::vector<int>& lines, int caret);
    void SetCaret(int line);

    // ---- the user ----
    void Click(int line, EClick how);
    // The mouse held down since a click moved to `line`: the lines from the anchor to it take
    // the state the click gave its line.
    void DragTo(int line);
    // Ctrl+A: every line, committed as one selection.
    void SelectAll();
    // A click below the last line.
    void ClearSelection();
    // Ctrl+Space: the caret's line on or off.
    void ToggleCaret();

private:
    void Changed() { ++revision_; }
    // The base of the next Shift+click is the selection as it is now, the anchor on `line`.
    void Anchor(int line);
    void ExtendFrom(int anchor, int line, bool on);
    static int Moved(int line, const std::vector<int>& removed);

    CQueueListBits shown_;
    // What an extension is laid over; valid while hasBase_.
    CQueueListBits base_;
    bool hasBase_ = false;
    // The state the last click gave its line, which a drag spreads.
    bool extendOn_ = true;
    int caret_ = -1;
    int anchor_ = -1;
    std::uint64_t revision_ = 0;
};
