// CDlgOptLetterGroups: the list of groups and Group, Ungroup, Ungroup All.
#include "ui/options/CDlgOptLetterGroups.h"

#include "player/CJinglorSettings.h"
#include "ui/common/MakeButton.h"
#include "ui/common/TextCodec.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

// Edits the letter grouping on a private table, `groups_`, which is read from the settings when
// the page is shown and written back after each command that takes effect. The selected rows go to
// the table as positions. When it reports a change, Done stores the result, rebuilds the list and
// marks the page changed. The two selection-dependent buttons are re-evaluated whenever the
// selection or the list changes.
CDlgOptLetterGroups::CDlgOptLetterGroups(CJinglorSettings& settings, int& pageIndex,
                                         QWidget* parent)
    : COptionsPage(settings, pageIndex, parent)
{
    setObjectName(QStringLiteral("letterGroupsPage"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("letterGroupList"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    group_ = MakeButton(QStringLiteral("&Group"), "groupButton", this);
    ungroup_ = MakeButton(QStringLiteral("&Ungroup"), "ungroupButton", this);
    QPushButton* all = MakeButton(QStringLiteral("Ungroup &All"), "ungroupAllButton", this);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(group_);
    buttons->addWidget(ungroup_);
    buttons->addWidget(all);
    buttons->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(list_, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Letter Groups"), this));
    layout->addLayout(row, 1);

    connect(list_, &QListWidget::itemSelectionChanged, this, &CDlgOptLetterGroups::SetButtons);
    connect(group_, &QPushButton::clicked, this, [this] {
        if (groups_.Group(Selected())) Done();
    });
    // Shared by the button and the double-click, so both act on the whole selection, not on the
    // item that was clicked.
    auto ungroup = [this] {
        if (groups_.Ungroup(Selected())) Done();
    };
    connect(ungroup_, &QPushButton::clicked, this, ungroup);
    connect(list_, &QListWidget::itemDoubleClicked, this, ungroup);
    connect(all, &QPushButton::clicked, this, [this] {
        groups_.UngroupAll();
        Done();
    });
}

// Must run before OnKillActive: until the first Read, `groups_` does not hold the stored grouping,
// and writing it back would replace the setting.
void CDlgOptLetterGroups::OnSetActive()
{
    pageIndex_ = kPageIndex;
    groups_.Read(settings_.LetterGrouping);
    Show();
}

void CDlgOptLetterGroups::OnKillActive() { settings_.LetterGrouping = groups_.Write(); }

std::vector<int> CDlgOptLetterGroups::Selected() const
{
    std::vector<int> rows;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->isSelected()) rows.push_back(i);
    return rows;
}

// The selection does not survive the rebuild, so the buttons are set explicitly at the end.
void CDlgOptLetterGroups::Show()
{
    // The list keeps the table's order, which is the alphabet's; its rows are the table's
    // positions.
    list_->clear();
    for (const std::string& text : groups_.ShowTexts()) list_->addItem(ToQString(text));
    SetButtons();
}

void CDlgOptLetterGroups::SetButtons()
{
    const std::vector<int> selected = Selected();
    ungroup_->setEnabled(groups_.CanUngroup(selected));
    group_->setEnabled(groups_.CanGroup(selected));
}

// Group and Ungroup come here only when the table reports a change; Ungroup All comes every time,
// so it sets the flag even if nothing was grouped.
void CDlgOptLetterGroups::Done()
{
    settings_.LetterGrouping = groups_.Write();
    Show();
    changed_ = true;
}
