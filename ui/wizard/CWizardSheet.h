// CWizardSheet: a sheet of pages in wizard mode: one page at a time under the page's caption,
// with Back, Next (or Finish), Cancel and Help below.
//
// The pages set the buttons themselves (SetWizardButtons); a page that sets none keeps what
// the page before it left. Next and Back follow the page order unless a page names another
// page by its dialog id. The sheet ends with Finish (accepted) or by Cancel, Escape or the
// close box (rejected). It is the pages' IWizardHost: the dialogs their steps open come from
// SWizardServices, so tests can script them.
#pragma once

#include "app/IWizardHost.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class CWizardPage;
class IPrompter;
class QLabel;
class QPushButton;
class QStackedWidget;

// The dialogs behind the pages' steps, each opened over `parent` (the sheet).
struct SWizardServices {
    std::function<std::string(QWidget* parent, const SWizardFileDialog&)> askOpenFileName;
    std::function<std::string(QWidget* parent, const std::string& caption, int kind,
                              const std::string& current)>
        locatePlayer;
    std::function<void(QWidget* parent, CJinglorSettings&)> searchDirSetup;
    std::function<std::string(QWidget* parent, const std::string& start)> selectDirectory;
    std::function<void(QWidget* parent, const CJinglorSettings&, CPlayList&)>
        scanForNewFilesAndImport;
    std::function<void(QWidget* parent)> help;
};

class CWizardSheet final : public QDialog, public IWizardHost {
    Q_OBJECT
public:
    CWizardSheet(SWizardServices services, QWidget* parent = nullptr);
    ~CWizardSheet() override;

    // Pages in order; the sheet takes ownership.
    void AddPage(CWizardPage* page);
    // Shows the first page and runs the sheet; true when it ended with Finish.
    bool RunModal();

    int ActiveIndex() const;
    CWizardPage* ActivePage() const;
    EWizardButtons Buttons() const { return buttons_; }
    bool Finished() const { return finished_; }

    // The sheet's buttons, named backButton, nextButton, finishButton, cancelButton, helpButton.
    QPushButton* BackButton() const { return back_; }
    QPushButton* NextButton() const { return next_; }
    QPushButton* FinishButton() const { return finish_; }
    QPushButton* CancelButton() const { return cancel_; }

    // IWizardHost.
    void SetWizardButtons(EWizardButtons buttons) override;
    std::string AskOpenFileName(const SWizardFileDialog& dialog) override;
    std::string LocatePlayer(const std::string& caption, int kind,
                             const std::string& current) override;
    void RunSearchDirSetup(CJinglorSettings& settings) override;
    std::string SelectDirectory(const std::string& start) override;
    void ScanForNewFilesAndImport(const CJinglorSettings& settings, CPlayList& playlist) override;

private:
    void Next();
    void Back();
    void Finish();
    // Leaves the active page (unless it refuses) and shows page `index`.
    bool SetActivePage(int index);
    // The index of the page with a dialog id, or -1.
    int IndexOfDialog(int dialogId) const;

    SWizardServices services_;
    std::vector<CWizardPage*> pages_;
    QStackedWidget* stack_;
    // Drops a sheet button's Alt letter while the page shown has a control with the same.
    void ShareLetters();

    QPushButton* back_;
    QPushButton* next_;
    QPushButton* finish_;
    QPushButton* cancel_;
    QPushButton* help_;
    EWizardButtons buttons_ = EWizardButtons::NextOnly;
    bool finished_ = false;
};
