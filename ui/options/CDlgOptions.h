// CDlgOptions: the sheet "Jinglor Options" with its four pages, on the live settings.
//
// Every page stores what it edits as it goes (fields on losing the focus, switches when the
// page is left, dialogs when they close), so however the sheet is closed its edits stand.
// The owner reads the pages' changed flags afterwards and keeps the page index, at which the
// sheet opens next time.
#pragma once

#include "app/OptionRules.h"

#include <QDialog>

#include <memory>
#include <vector>

class CIgnoreList;
class CJinglorSettings;
class COptionsPage;
class CDlgOptDirList;
class CDlgOptFTypes;
class CDlgOptGeneral;
class CDlgOptLetterGroups;
class IFileSystem;
class IPrompter;
class QPushButton;
class QTabWidget;

class CDlgOptions final : public QDialog {
    Q_OBJECT
public:
    // `pageIndex` is the owner's remembered page. `prompter` shows the pages' messages and
    // the pages work on the settings' file system; both are required.
    CDlgOptions(CJinglorSettings& settings, CIgnoreList& ignore, int& pageIndex, QWidget* parent,
                IPrompter* prompter);
    ~CDlgOptions() override;

    SOptionsChanges Changes() const;

    QTabWidget* Tabs() const { return tabs_; }
    CDlgOptFTypes* FileTypesPage() const { return fileTypes_; }
    CDlgOptGeneral* GeneralPage() const { return general_; }
    CDlgOptDirList* DirListPage() const { return dirList_; }
    CDlgOptLetterGroups* LetterGroupsPage() const { return letterGroups_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

    void done(int result) override;

private:
    void OnPageChanged(int index);
    void CancelToClose();

    QTabWidget* tabs_;
    CDlgOptFTypes* fileTypes_;
    CDlgOptGeneral* general_;
    CDlgOptDirList* dirList_;
    CDlgOptLetterGroups* letterGroups_;
    std::vector<COptionsPage*> pages_;
    QPushButton* ok_;
    QPushButton* cancel_;
    int active_ = -1;
};
