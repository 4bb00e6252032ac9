// CDlgOptLetterGroups: the "Letter Grouping" page: which letters share a folder in the
// "& Letter" tree views.
#pragma once

#include "app/CLetterGroups.h"
#include "ui/options/COptionsPage.h"

#include <vector>

class QListWidget;
class QPushButton;

class CDlgOptLetterGroups final : public COptionsPage {
public:
    static constexpr int kPageIndex = 3;

    CDlgOptLetterGroups(CJinglorSettings& settings, int& pageIndex, QWidget* parent);

    QString Caption() const override { return QStringLiteral("Letter Grouping"); }
    QString HelpTopic() const override { return QStringLiteral("options-lettergroups"); }
    // Nothing here is kept back: every command writes the groups at once, so the sheet
    // keeps its buttons as they are.
    bool CancelToClose() const override { return false; }
    void OnSetActive() override;
    void OnKillActive() override;

    QListWidget* List() const { return list_; }

private:
    std::vector<int> Selected() const;
    void Show();
    void SetButtons();
    void Done();

    CLetterGroups groups_;
    QListWidget* list_;
    QPushButton* group_;
    QPushButton* ungroup_;
};
