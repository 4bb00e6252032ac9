// CDlgOptDirList: the "Directory List" page: the folders searched for files, changed with
// Search-Directory Setup, and the Incoming Directory.
#pragma once

#include "ui/options/COptionsPage.h"

// Declares a settings page that is driven by being entered and left: OnSetActive fills the list
// and the field, and OnKillActive stores the field. The private methods serve the buttons and the
// field's commits in between.
class CPlaceholderField;
class IFileSystem;
class IPrompter;
class QListWidget;
class QPushButton;

class CDlgOptDirList final : public COptionsPage {
public:
    static constexpr int kPageIndex = 2;

    CDlgOptDirList(CJinglorSettings& settings, int& pageIndex, IFileSystem& fs, IPrompter& prompter,
                   QWidget* parent);

    QString Caption() const override { return QStringLiteral("Directory List"); }
    QString HelpTopic() const override { return QStringLiteral("options-dirlist"); }
    void OnSetActive() override;
    void OnKillActive() override;

    QListWidget* List() const { return list_; }
    CPlaceholderField* IncomingField() const { return incoming_; }

private:
    void Refill();
    void Modify();
    void ChooseIncoming();
    void CommitIncoming(const std::string& text);

    // Both are held by reference, so the file system and the prompter must outlive the page.
    IFileSystem& fs_;
    IPrompter& prompter_;
    QListWidget* list_;
    CPlaceholderField* incoming_;
};
