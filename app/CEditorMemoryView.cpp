// CEditorMemoryView: rows, selections and texts of the editor's controls, kept in memory.
#include "app/CEditorMemoryView.h"

#include <algorithm>

// Holds list and combo state as plain vectors and indexes, where -1 means no row. Selected list
// rows stay ascending, unique and in range, because each change to the rows clears or renumbers
// them.
void CEditorMemoryView::SetListRows(const std::vector<std::string>& rows)
{
    rows_ = rows;
    selection_.clear();
    caret_ = rows_.empty() ? -1 : 0;
}

void CEditorMemoryView::DeleteListRow(int row)
{
    if (row < 0 || row >= ListRowCount()) return;
    rows_.erase(rows_.begin() + row);
    // Later rows move up by one: with 1 and 3 selected, deleting row 1 leaves 2.
    std::vector<int> kept;
    for (int s : selection_) {
        if (s < row) kept.push_back(s);
        else if (s > row) kept.push_back(s - 1);
    }
    selection_ = kept;
    // The caret stays with its row, or steps back when the last row goes; deleting the only row
    // gives -1.
    if (caret_ > row || caret_ >= ListRowCount()) --caret_;
    if (caret_ < 0 && !rows_.empty()) caret_ = 0;
}

std::string CEditorMemoryView::ListRowText(int row) const
{
    return row >= 0 && row < ListRowCount() ? rows_[row] : std::string();
}

void CEditorMemoryView::SelectListRow(int row)
{
    // An invalid row still clears the selection, but the caret stays put.
    selection_.clear();
    if (row >= 0 && row < ListRowCount()) {
        selection_.push_back(row);
        caret_ = row;
    }
}

void CEditorMemoryView::SelectListRows(const std::vector<int>& rows)
{
    selection_.clear();
    for (int r : rows)
        if (r >= 0 && r < ListRowCount()) selection_.push_back(r);
    std::sort(selection_.begin(), selection_.end());
    // unique drops only adjacent duplicates, hence the sort: 4, 2, 4 becomes 2, 4.
    selection_.erase(std::unique(selection_.begin(), selection_.end()), selection_.end());
    if (!selection_.empty()) caret_ = selection_.back();
}

void CEditorMemoryView::SetComboRows(const std::vector<std::string>& rows)
{
    comboRows_ = rows;
    comboSelection_ = -1;
}

std::string CEditorMemoryView::ComboRowText(int row) const
{
    return row >= 0 && row < ComboRowCount() ? comboRows_[row] : std::string();
}

void CEditorMemoryView::SelectComboRow(int row)
{
    comboSelection_ = row >= 0 && row < ComboRowCount() ? row : -1;
}
