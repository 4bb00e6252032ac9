// IPlayListEditorView: what the Playlist Editor's core needs of its window's controls.
//
// The editor's state and commands live in CDlgPlayListEditorCore; the Qt window behind this
// interface only shows rows and texts and reports what the user did. An editor that runs
// without a window (the setup wizards) uses CEditorMemoryView, which keeps the same rows in
// memory, so every command behaves the same with or without widgets.
#pragma once

#include <string>
#include <vector>

// The controls whose focus decides where Enter moves next.
enum class EEditorControl { None, List, Combo, Title, Description, Time, Other };

// The four File Information texts.
struct SEditorFields {
    std::string filename;
    std::string title;
    std::string description;
    std::string time;
};

// Enabling of the editor's buttons and the text of the label above the list.
struct SEditorEnables {
    bool remove = false;
    bool deleteFile = false;
    bool play = false;    // Play, Save File and the Auditioner's Delete
    bool fields = false;  // the four fields and Rename
    bool scan = false;
    std::string listLabel;
};

class IPlayListEditorView {
public:
    virtual ~IPlayListEditorView() = default;

    // The Master Playlist list box: row i shows entry i.
    virtual void SetListRows(const std::vector<std::string>& rows) = 0;
    virtual void DeleteListRow(int row) = 0;
    virtual int ListRowCount() const = 0;
    virtual std::string ListRowText(int row) const = 0;
    // Selected rows in ascending order.
    virtual std::vector<int> ListSelection() const = 0;
    // The caret row, -1 when there is none.
    virtual int ListCaret() const = 0;
    // Selects only `row` and gives it the caret; -1 clears the selection.
    virtual void SelectListRow(int row) = 0;

    // The audition combo box.
    virtual void SetComboRows(const std::vector<std::string>& rows) = 0;
    virtual int ComboRowCount() const = 0;
    virtual std::string ComboRowText(int row) const = 0;
    virtual int ComboSelection() const = 0;
    virtual void SelectComboRow(int row) = 0;

    virtual SEditorFields ReadFields() const = 0;
    virtual void ShowFields(const SEditorFields& fields) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    // Checks the radio button of view 0 or 1.
    virtual void ShowView(int view) = 0;
    virtual void SetEnables(const SEditorEnables& enables) = 0;

    virtual EEditorControl FocusedControl() const = 0;
    virtual void FocusControl(EEditorControl control) = 0;
};
