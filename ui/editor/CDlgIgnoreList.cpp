// CDlgIgnoreList: the list, Remove, Add... and Done.
#include "ui/editor/CDlgIgnoreList.h"

#include "platform/IPrompter.h"
#include "player/CIgnoreList.h"
#include "ui/common/MakeButton.h"
#include "ui/common/RequireService.h"
#include "ui/common/TextCodec.h"
#include "ui/editor/CDlgInputFilename.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

// Shows the names of an ignore list it does not own, so that list must outlive the dialog. The
// rows stand in the same order as GetNames(), and Remove depends on this when it uses a row number
// as a position in the list. Add rebuilds every row through Refill, while Remove takes out single
// rows in step with the list. Both end by updating the Remove button, which is enabled only while
// something is selected.
CDlgIgnoreList::CDlgIgnoreList(CIgnoreList& list, IPrompter* prompter, QWidget* parent)
    : QDialog(parent), ignore_(list)
{
    setObjectName(QStringLiteral("ignoreListDialog"));
    setWindowTitle(QStringLiteral("Auto-Request Ignore List"));
    // Checked at the start, so a missing prompter stops the program when the dialog is made and
    // not later, when Add first has a message to show.
    prompter_ = &RequireService(prompter, "The ignore list's prompter");

    auto* text = new QLabel(QStringLiteral("When you have \"Auto-Request\" enabled, Jinglor will "
                                           "ignore the files in this list."),
                            this);
    text->setWordWrap(true);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ignoreList"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    remove_ = MakeButton(QStringLiteral("&Remove"), "removeButton", this);
    QPushButton* add = MakeButton(QStringLiteral("Add..."), "addButton", this);
    QPushButton* done = MakeButton(QStringLiteral("Done"), "doneButton", this);
    // Without this, a focused Remove or Add would take over as the default button, and Enter would
    // press it instead of Done.
    remove_->setAutoDefault(false);
    add->setAutoDefault(false);
    done->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove_);
    buttons->addWidget(add);
    buttons->addStretch(1);
    buttons->addWidget(done);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(360, 300);

    connect(remove_, &QPushButton::clicked, this, &CDlgIgnoreList::Remove);
    connect(add, &QPushButton::clicked, this, &CDlgIgnoreList::Add);
    connect(done, &QPushButton::clicked, this, &CDlgIgnoreList::accept);
    connect(list_, &QListWidget::itemSelectionChanged, this, &CDlgIgnoreList::UpdateRemove);
    Refill();
}

CDlgIgnoreList::~CDlgIgnoreList() = default;

void CDlgIgnoreList::Refill()
{
    list_->clear();
    for (const std::string& name : ignore_.GetNames()) list_->addItem(ToQString(name));
    // Called directly, so the button is right even if refilling signals no selection change, as
    // when the dialog first opens with nothing selected.
    UpdateRemove();
}

void CDlgIgnoreList::UpdateRemove() { remove_->setEnabled(!list_->selectedItems().isEmpty()); }

// Removes the selected names from the list and the widget together. With rows 1 and 3 selected, 3
// goes first and 1 still names the same entry; the other way round, the old row 3 would have
// become row 2.
void CDlgIgnoreList::Remove()
{
    std::vector<int> rows;
    // The positions are collected before anything is removed, and sorted below because
    // selectedItems() promises no row order.
    for (QListWidgetItem* item : list_->selectedItems()) rows.push_back(list_->row(item));
    // From the last to the first, so each position still names its row.
    std::sort(rows.rbegin(), rows.rend());
    for (int row : rows) {
        // A row disappears only if the list gave up its name, which keeps the two in step.
        // takeItem() hands ownership to the caller, hence the delete.
        if (ignore_.RemoveAt(row)) delete list_->takeItem(row);
    }
    UpdateRemove();
}

void CDlgIgnoreList::Add()
{
    const std::optional<std::string> name = CDlgInputFilename::Ask("New Filename", this);
    // Cancel leaves without a message. OK on an empty field still goes on to Add, which decides
    // whether the name is accepted.
    if (!name) return;
    if (ignore_.Add(*name)) {
        // Rebuilding from the list keeps rows and positions matched wherever the new name was
        // placed.
        Refill();
    } else {
        prompter_->Info("The filename you entered is already in your Ignore List or wasn't valid.");
    }
}

void CDlgIgnoreList::accept()
{
    // A list that cannot be written says so itself; the dialog closes either way, the
    // names staying in memory for the save at exit.
    ignore_.Save();
    QDialog::accept();
}
