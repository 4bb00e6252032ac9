// CDlgNewFilesFound: the found list's rows, Edit through Edit Information, and Remove.
#include "ui/editor/CDlgNewFilesFound.h"

#include "library/CPlayList.h"
#include "ui/common/MakeButton.h"
#include "ui/common/TextCodec.h"
#include "ui/editor/CDlgEditInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

// Shows the songs a scan found, one file name per row, and lets the user edit or drop them before
// OK. Row n of list_ stands for entry n of found_, and Edit and Remove use the row number as the
// index, so the two must change together. Fill rebuilds the rows from found_, and UpdateButtons
// follows the selection. found_ belongs to the caller and is changed at once, so Cancel does not
// bring back removed entries.
CDlgNewFilesFound::CDlgNewFilesFound(CPlayList& found, const CJinglorSettings& settings,
                                     IPrompter* prompter, QWidget* parent)
    : QDialog(parent), found_(found), settings_(settings), prompter_(prompter)
{
    setObjectName(QStringLiteral("newFilesFoundDialog"));
    setWindowTitle(QStringLiteral("New files found!"));
    auto* text = new QLabel(QStringLiteral("After scanning your Directory List, Jinglor found the "
                                           "following new files.  You can edit this list and its "
                                           "information now, or hit OK to add these files to your "
                                           "Playlist."),
                            this);
    text->setWordWrap(true);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("foundList"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setUniformItemSizes(true);
    edit_ = MakeButton(QStringLiteral("&Edit"), "editButton", this);
    // Enter presses Edit; the other buttons give up autoDefault so that holding the focus does not
    // make them the default instead.
    edit_->setDefault(true);
    remove_ = MakeButton(QStringLiteral("&Remove"), "removeButton", this);
    remove_->setAutoDefault(false);
    QPushButton* ok = MakeButton(QStringLiteral("&OK"), "okButton", this);
    ok->setAutoDefault(false);
    QPushButton* cancel = MakeButton(QStringLiteral("Cancel"), "cancelButton", this);
    cancel->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(edit_);
    buttons->addWidget(remove_);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* row = new QHBoxLayout;
    row->addWidget(list_, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(row, 1);
    resize(440, 360);

    connect(edit_, &QPushButton::clicked, this, &CDlgNewFilesFound::Edit);
    connect(remove_, &QPushButton::clicked, this, &CDlgNewFilesFound::Remove);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QListWidget::itemSelectionChanged, this, &CDlgNewFilesFound::UpdateButtons);
    // A double-click with Ctrl held can leave no row or several rows selected, so Edit runs only
    // for exactly one.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        if (list_->selectedItems().size() == 1) Edit();
    });
    Fill();
    edit_->setEnabled(true);
    remove_->setEnabled(true);
}

void CDlgNewFilesFound::Fill()
{
    QStringList rows;
    rows.reserve(found_.GetCount());
    for (const CSongFile& song : found_.GetEntries()) rows << ToQString(song.GetFilename());
    list_->clear();
    list_->addItems(rows);
}

void CDlgNewFilesFound::UpdateButtons()
{
    const int selected = static_cast<int>(list_->selectionModel()->selectedRows().size());
    edit_->setEnabled(selected == 1);
    remove_->setEnabled(selected >= 1);
}

void CDlgNewFilesFound::Edit()
{
    const int row = list_->currentRow();
    // A copy, so the entry being edited does not depend on what happens to found_ while the dialog
    // is open.
    const CSongFile entry = found_.GetItem(row);
    if (entry.Filename().empty()) return;
    CDlgEditInfo info(entry, found_, settings_, prompter_, this);
    if (info.exec() != QDialog::Accepted) {
        // A rename done before Cancel stays done: the row must show the new name.
        if (info.IsChanged()) Fill();
        return;
    }
    found_.UpdateOrAdd(info.Entry(), false);
    if (info.IsChanged()) {
        Fill();
        // Fill has thrown away the old items and the current row with them, so the edited row is
        // made current again.
        list_->setCurrentRow(row);
    }
}

void CDlgNewFilesFound::Remove()
{
    std::vector<int> rows;
    for (const QModelIndex& index : list_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty()) return;
    std::sort(rows.begin(), rows.end());
    // Highest row first, so that a removal does not shift the rows still to go: 1, 3 and 4 go as
    // 4, 3, 1. takeItem gives up ownership, hence the delete.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        delete list_->takeItem(*it);
        found_.RemoveAt(*it);
    }
    // The topmost removed row now holds the entry that followed it, if there is one. Removing rows
    // 3 and 4 of 5 leaves rows 0 to 2, so 3 becomes 2; an emptied list gives -1 and nothing is
    // selected.
    int next = rows.front();
    if (next >= list_->count()) next = list_->count() - 1;
    list_->clearSelection();
    if (next >= 0) list_->setCurrentRow(next);
    UpdateButtons();
}
