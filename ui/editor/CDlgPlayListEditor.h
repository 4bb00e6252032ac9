// CDlgPlayListEditor: the "Playlist Editor" window.
//
// Its state and commands live in CDlgPlayListEditorCore, which the main window prepares
// (working copies, references) and reads back after Done; this dialog lays out the list,
// the File Information fields and the Auditioner, shows what the core tells it
// (IPlayListEditorView) and hands every user action to the core.
#pragma once

#include "app/IPlayListEditorView.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class CDlgPlayListEditorCore;
class CEditorDialogs;
class IEditorDialogs;
class IPrompter;
class ITrash;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QStringListModel;

class CDlgPlayListEditor final : public QDialog, public IPlayListEditorView {
    Q_OBJECT
public:
    // `dialogs` may be null: the window then opens the real dialogs itself; `trash` may be
    // null: Delete then uses the desktop's Trash.
    CDlgPlayListEditor(CDlgPlayListEditorCore& core, IPrompter* prompter, QWidget* parent = nullptr,
                       IEditorDialogs* dialogs = nullptr, ITrash* trash = nullptr);
    ~CDlgPlayListEditor() override;

    CDlgPlayListEditorCore& Core() { return core_; }

    // The controls, by what they are.
    QListView* List() const { return list_; }
    QLabel* ListLabel() const { return listLabel_; }
    QComboBox* Combo() const { return combo_; }
    QLineEdit* FilenameEdit() const { return filename_; }
    QLineEdit* TitleEdit() const { return title_; }
    QLineEdit* DescEdit() const { return desc_; }
    QLineEdit* TimeEdit() const { return time_; }
    QLabel* StatusLabel() const { return status_; }
    QRadioButton* MasterRadio() const { return masterRadio_; }
    QRadioButton* AuditionRadio() const { return auditionRadio_; }
    QPushButton* Button(const char* name) const;
    QAction* Action(const char* name) const;

    // IPlayListEditorView.
    void SetListRows(const std::vector<std::string>& rows) override;
    void DeleteListRow(int row) override;
    int ListRowCount() const override { return static_cast<int>(rows_.size()); }
    std::string ListRowText(int row) const override;
    std::vector<int> ListSelection() const override;
    int ListCaret() const override;
    void SelectListRow(int row) override;
    void SetComboRows(const std::vector<std::string>& rows) override;
    int ComboRowCount() const override { return static_cast<int>(comboRows_.size()); }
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
    std::unique_ptr<ITrash> ownTrash_;
    QListView* list_;
    QStringListModel* model_;
    QLabel* listLabel_;
    QComboBox* combo_;
    QLineEdit* filename_;
    QLineEdit* title_;
    QLineEdit* desc_;
    QLineEdit* time_;
    QLabel* status_;
    QRadioButton* masterRadio_;
    QRadioButton* auditionRadio_;
    std::vector<std::string> rows_;
    std::vector<std::string> comboRows_;
    // Set while the core runs: selection and focus changes it causes are not user actions.
    int busy_ = 0;
};
