// CEditorMemoryView: the Playlist Editor's controls kept in memory, for an editor that runs
// without a window (the setup wizards) and for the core's tests. It behaves as the real
// list box and combo do: selections follow deleted rows, a refill clears the selection.
#pragma once

#include "app/IPlayListEditorView.h"

#include <string>
#include <vector>

class CEditorMemoryView final : public IPlayListEditorView {
public:
    void SetListRows(const std::vector<std::string>& rows) override;
    void DeleteListRow(int row) override;
    int ListRowCount() const override { return static_cast<int>(rows_.size()); }
    std::string ListRowText(int row) const override;
    std::vector<int> ListSelection() const override { return selection_; }
    int ListCaret() const override { return caret_; }
    void SelectListRow(int row) override;
    // Selects several rows (ascending), the caret on the last, as a user's Ctrl-clicks do.
    void SelectListRows(const std::vector<int>& rows);

    void SetComboRows(const std::vector<std::string>& rows) override;
    int ComboRowCount() const override { return static_cast<int>(comboRows_.size()); }
    std::string ComboRowText(int row) const override;
    int ComboSelection() const override { return comboSelection_; }
    void SelectComboRow(int row) override;

    SEditorFields ReadFields() const override { return fields; }
    void ShowFields(const SEditorFields& shown) override { fields = shown; }
    void SetStatusText(const std::string& text) override { status = text; }
    void ShowView(int view) override { shownView = view; }
    void SetEnables(const SEditorEnables& e) override { enables = e; }
    EEditorControl FocusedControl() const override { return focus; }
    void FocusControl(EEditorControl control) override { focus = control; }

    // What the controls show, for whoever looks (tests).
    SEditorFields fields;
    std::string status;
    int shownView = 0;
    SEditorEnables enables;
    EEditorControl focus = EEditorControl::None;
    const std::vector<std::string>& Rows() const { return rows_; }
    const std::vector<std::string>& ComboRows() const { return comboRows_; }

private:
    std::vector<std::string> rows_;
    std::vector<int> selection_;
    int caret_ = -1;
    std::vector<std::string> comboRows_;
    int comboSelection_ = -1;
};
