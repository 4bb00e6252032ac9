// CDlgPlayListEditor: the "Playlist Editor" window.
//
// Its state and commands live in CDlgPlayListEditorCore, which the main window prepares
// (working copies, references) and reads back after Done; this dialog lays out the list,
// the File Information fields and the Auditioner, shows what the core tells it
// (IPlayListEditorView) and hands every user action to the core. Its three panels are
// classes of their own (CEditorListPanel, CEditorInfoPanel, CAuditionerPanel); the menu
// is built in CDlgPlayListEditorMenu.cpp.
#pragma once

#include "app/IPlayListEditorView.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class CAuditionerPanel;
class CDlgPlayListEditorCore;
class CEditorDialogs;
class CEditorInfoPanel;
class CEditorListPanel;
class IEditorDialogs;
class IPrompter;
class ITrash;
class QAction;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QListView;
class QMenuBar;
class QPushButton;
class QRadioButton;

class CDlgPlayListEditor final : public QDialog, public IPlayListEditorView {
    Q_OBJECT
public:
    // `dialogs` may be null: the window then opens the real dialogs itself. `trash` is where
    // Delete puts files: the program's start hands down the desktop's.
    CDlgPlayListEditor(CDlgPlayListEditorCore& core, IPrompter* prompter, ITrash& trash,
                       QWidget* parent = nullptr, IEditorDialogs* dialogs = nullptr);
    ~CDlgPlayListEditor() override;

    CDlgPlayListEditorCore& Core() { return core_; }

    // The controls, by what they are.
    QListView* List() const;
    QLabel* ListLabel() const;
    QComboBox* Combo() const;
    QLineEdit* FilenameEdit() const;
    QLineEdit* TitleEdit() const;
    QLineEdit* DescEdit() const;
    QLineEdit* TimeEdit() const;
    QLabel* StatusLabel() const;
    QRadioButton* MasterRadio() const;
    QRadioButton* AuditionRadio() const;
    QPushButton* Button(const char* name) const;
    QAction* Action(const char* name) const;

    // IPlayListEditorView.
    void SetListRows(const std::vector<std::string>& rows) override;
    void DeleteListRow(int row) override;
    int ListRowCount() const override;
    std::string ListRowText(int row) const override;
    std::vector<int> ListSelection() const override;
    int ListCaret() const override;
    void SelectListRow(int row) override;
    void SetComboRows(const std::vector<std::string>& rows) override;
    int ComboRowCount() const override;
    std::string ComboRowText(int row) const override;
    int ComboSelection() const override;
    void SelectComboRow(int row) override;
    SEditorFields ReadFields() const override;
    void ShowFields(const SEditorFields& fields) override;
    void SetStatusText(const std::string& text) override;
    void ShowView(int view) override;
    void SetEnables(const SEditorEnables& enables) override;
    EEditorControl FocusedControl() const override;
    void FocusControl(EEditorControl control) override;

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The command buttons between the list and the panels.
    QLayout* BuildCommands();
    // In CDlgPlayListEditorMenu.cpp.
    void BuildMenu(QMenuBar* bar);
    void Connect();
    // Runs a command of the core; the widgets' own signals are not fed back meanwhile.
    template <typename F> void Run(F command);
    // The same for a command named by its member, called here rather than from a lambda:
    // GCC 12 miscompiles a lambda that captures a member-function pointer and calls it
    // (it warns the capture may be unset; the sanitizers see a null `this` and a read below
    // the stack frame).
    void RunCommand(void (CDlgPlayListEditorCore::*command)());

    CDlgPlayListEditorCore& core_;
    std::unique_ptr<CEditorDialogs> ownDialogs_;
    CEditorListPanel* listPanel_;
    CEditorInfoPanel* infoPanel_;
    CAuditionerPanel* auditioner_;
    // Set while the core runs: selection and focus changes it causes are not user actions.
    int busy_ = 0;
};

template <typename F> void CDlgPlayListEditor::Run(F command)
{
    ++busy_;
    command();
    --busy_;
}
