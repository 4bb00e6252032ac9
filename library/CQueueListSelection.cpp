// CQueueListSelection: the list box's selection rules, and the selection following the lines.
#include "library/CQueueListSelection.h"

#include <algorithm>

void CQueueListSelection::Reset(int count)
{
    shown_.Reset(count);
    base_.Reset(0);
    hasBase_ = false;
    caret_ = -1;
    anchor_ = -1;
    Changed();
}

void CQueueListSelection::InsertLines(int first, int count)
{
    if (count <= 0) return;
    first = std::clamp(first, 0, GetCount());
    shown_.Insert(first, count);
    // The base must keep the same line count as shown_, because ExtendFrom copies it back over
    // shown_.
    if (hasBase_) base_.Insert(first, count);
    // A caret on `first` moves too, as its entry does. No caret (-1) stays as it is, since `first`
    // is at least 0 here.
    if (caret_ >= first) caret_ += count;
    if (anchor_ >= first) anchor_ += count;
    // With nothing selected GetLines answers the same as before, so the revision stays.
    if (shown_.GetOnes() > 0) Changed();
}

int CQueueListSelection::Moved(int line, const std::vector<int>& removed)
{
    if (line < 0) return -1;
    const auto at = std::lower_bound(removed.begin(), removed.end(), line);
    if (at != removed.end() && *at == line) return -1;
    return line - static_cast<int>(at - removed.begin());
}

void CQueueListSelection::RemoveLines(const std::vector<int>& lines)
{
    if (lines.empty()) return;
    // Asked before the removal, which may take the last selected line away.
    const bool hadSelection = shown_.GetOnes() > 0;
    const int left = GetCount() - static_cast<int>(lines.size());
    int caret = Moved(caret_, lines);
    if (caret_ >= 0 && caret < 0 && left > 0) {
        // The lines kept above the caret; it goes to the last of them, else to the top.
        const int above =
            caret_ -
            static_cast<int>(std::lower_bound(lines.begin(), lines.end(), caret_) - lines.begin());
        caret = std::max(above - 1, 0);
    }
    caret_ = caret;
    anchor_ = Moved(anchor_, lines);
    shown_.Remove(lines);
    if (hasBase_) base_.Remove(lines);
    if (hadSelection) Changed();
}

std::vector<int> CQueueListSelection::GetLines() const
{
    std::vector<int> lines;
    shown_.AppendOnes(lines);
    return lines;
}

void CQueueListSelection::SetCaret(int line)
{
    caret_ = line >= 0 && line < GetCount() ? line : -1;
}

void CQueueListSelection::SelectOnly(const std::vector<int>& lines, int caret)
{
    shown_.ClearAll();
    // Neighbouring lines are one range each.
    std::size_t i = 0;
    while (i < lines.size()) {
        const int first = lines[i];
        int last = first;
        while (i + 1 < lines.size() && lines[i + 1] == last + 1) last = lines[++i];
        ++i;
        shown_.SetRange(first, last, true);
    }
    // Dropping the base makes the next extension take these lines as its base, through Anchor in
    // ExtendFrom.
    hasBase_ = false;
    SetCaret(caret);
    anchor_ = caret_;
    Changed();
}

void CQueueListSelection::Anchor(int line)
{
    base_ = shown_;
    hasBase_ = true;
    anchor_ = line;
}

void CQueueListSelection::ExtendFrom(int anchor, int line, bool on)
{
    if (!hasBase_) Anchor(anchor);
    // Starting again from the base undoes the previous reach. With the anchor on 3, extending to 8
    // and then to 5 leaves 3 to 5 selected and returns 6 to 8 to their base state.
    shown_ = base_;
    shown_.SetRange(std::min(anchor, line), std::max(anchor, line), on);
    Changed();
}

void CQueueListSelection::Click(int line, EClick how)
{
    if (line < 0 || line >= GetCount()) return;
    switch (how) {
    case EClick::Only:
        shown_.ClearAll();
        shown_.SetRange(line, line, true);
        Anchor(line);
        extendOn_ = true;
        Changed();
        break;
    case EClick::Toggle: {
        const bool on = !shown_.Get(line);
        shown_.SetRange(line, line, on);
        Anchor(line);
        // Ctrl+click on a selected line turns it off, and a drag from there then clears lines
        // instead of selecting them.
        extendOn_ = on;
        Changed();
        break;
    }
    case EClick::Extend: {
        const int from = anchor_ >= 0 ? anchor_ : caret_ >= 0 ? caret_ : line;
        // The anchor's line may have been removed while the old base was kept; anchoring anew
        // takes the selection as it is now as the base.
        if (anchor_ < 0) Anchor(from);
        ExtendFrom(from, line, true);
        extendOn_ = true;
        break;
    }
    case EClick::Caret: break;
    }
    caret_ = line;
}

void CQueueListSelection::DragTo(int line)
{
    if (line < 0 || line >= GetCount()) return;
    // The anchor can vanish during a drag when its line leaves the Queue; the drag then starts
    // over as a plain click.
    if (anchor_ < 0) {
        Click(line, EClick::Only);
        return;
    }
    ExtendFrom(anchor_, line, extendOn_);
    caret_ = line;
}

void CQueueListSelection::SelectAll()
{
    if (GetCount() == 0) return;
    shown_.SetRange(0, GetCount() - 1, true);
    // The anchor stays, but a later extension is laid over the full selection.
    hasBase_ = false;
    Changed();
}

void CQueueListSelection::ClearSelection()
{
    if (shown_.GetOnes() == 0) return;
    shown_.ClearAll();
    hasBase_ = false;
    Changed();
}

void CQueueListSelection::ToggleCaret()
{
    if (caret_ >= 0) Click(caret_, EClick::Toggle);
}
