// CDlgSearchDirSetup: "Jinglor Search-Directory Setup", where the Directory List is built
// from the folder tree.
//
// The dialog works on its own copy of the settings. The caller takes the copy back when
// the dialog ends with Done (Accepted); the close box and Escape end it Rejected, and a
// caller that wants to discard the changes then does nothing.
#pragma once

#include "player/CJinglorSettings.h"

#include <QDialog>

#include <memory>

class CFolderTree;
class IPrompter;
class QListWidget;
class QPushButton;

class CDlgSearchDirSetup final : public QDialog {
    Q_OBJECT
public:
    // `prompter` shows the dialog's messages, and the settings' file system lists the
    // folders; both are required.
    CDlgSearchDirSetup(const CJinglorSettings& settings, IPrompter* prompter,
                       QWidget* parent = nullptr);
    ~CDlgSearchDirSetup() override;

    // The dialog's copy: the edited Directory List, and DirIncoming if an add cleared it.
    CJinglorSettings& Settings() { return settings_; }
    const CJinglorSettings& Settings() const { return settings_; }

    CFolderTree* Tree() const { return tree_; }
    QListWidget* List() const { return list_; }
    // The path of the selected tree folder, as the file system spells it.
    const std::string& CurrentPath() const { return currentPath_; }

private:
    void Refill();
    void SetButtons();
    void Add();
    void AddSubdirs();
    void Remove();

    CJinglorSettings settings_;
    IPrompter* prompter_;
    IFileSystem* fs_;
    CFolderTree* tree_;
    QListWidget* list_;
    QPushButton* add_;
    QPushButton* addSubdirs_;
    QPushButton* remove_;
    std::string currentPath_;
};
