// CDlgOptDirList: the Directory List, Modify, the Incoming Directory field and its "?".
#include "ui/options/CDlgOptDirList.h"

#include "app/OptionRules.h"
#include "player/CJinglorSettings.h"
#include "ui/common/MakeButton.h"
#include "ui/common/TextCodec.h"
#include "ui/options/CDlgSearchDirSetup.h"
#include "ui/options/CDlgSelectDirTree.h"
#include "ui/options/CPlaceholderField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

// Edits the searched folders and the incoming folder in the shared settings. The list box is just
// a copy of the folder list, rebuilt by Refill after a change that may have touched it. The
// incoming field draws its text from the settings and hands committed text to CommitIncoming,
// while the browse button goes through a folder dialog instead. Entering the page loads both
// parts, and leaving it stores the incoming text.
CDlgOptDirList::CDlgOptDirList(CJinglorSettings& settings, int& pageIndex, IFileSystem& fs,
                               IPrompter& prompter, QWidget* parent)
    : COptionsPage(settings, pageIndex, parent), fs_(fs), prompter_(prompter)
{
    setObjectName(QStringLiteral("dirListPage"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("directoryList"));
    QPushButton* modify = MakeButton(QStringLiteral("&Modify"), "modifyButton", this);
    incoming_ = new CPlaceholderField(
        "incomingEdit", kNoIncomingPlaceholder, [this] { return settings_.DirIncoming; },
        [this](const std::string& text) { CommitIncoming(text); }, this);
    QPushButton* choose = MakeButton(QStringLiteral("?"), "incomingBrowseButton", this);
    choose->setMaximumWidth(32);

    auto* modifyRow = new QHBoxLayout;
    modifyRow->addStretch(1);
    modifyRow->addWidget(modify);
    auto* incomingRow = new QHBoxLayout;
    incomingRow->addWidget(new QLabel(QStringLiteral("Incoming Directory:"), this));
    incomingRow->addWidget(incoming_, 1);
    incomingRow->addWidget(choose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(modifyRow);
    layout->addLayout(incomingRow);

    connect(modify, &QPushButton::clicked, this, &CDlgOptDirList::Modify);
    // A double click on an entry opens the same setup dialog as the button; which entry was
    // clicked is not passed on.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Modify(); });
    connect(choose, &QPushButton::clicked, this, &CDlgOptDirList::ChooseIncoming);
}

void CDlgOptDirList::OnSetActive()
{
    pageIndex_ = kPageIndex;
    Refill();
    // A field in the middle of an edit is left alone, or the refresh would overwrite half-typed
    // text.
    if (!incoming_->IsEditing()) incoming_->Refresh();
}

void CDlgOptDirList::OnKillActive()
{
    // The field's text is stored as it stands; an edit still under way goes through the
    // field's own check first, so a folder that does not exist, or one without its
    // separator, never becomes the Incoming Directory by closing the sheet.
    incoming_->CommitIfEditing();
    // The field can show placeholder words instead of a folder, and those must not be stored as a
    // path.
    settings_.DirIncoming =
        TextWithoutPlaceholder(FromQString(incoming_->text()), kNoIncomingPlaceholder);
}

void CDlgOptDirList::Refill()
{
    list_->clear();
    for (const std::string& dir : settings_.GetDirList()) list_->addItem(ToQString(dir));
}

void CDlgOptDirList::Modify()
{
    CDlgSearchDirSetup dlg(settings_, &prompter_, this);
    if (dlg.exec() == QDialog::Accepted) {
        // The whole settings object is replaced, not just the folder list, so the incoming field
        // may be out of date too. After a cancel nothing is copied back.
        settings_ = dlg.Settings();
        if (!incoming_->IsEditing()) incoming_->Refresh();
        changed_ = true;
    }
    Refill();
}

void CDlgOptDirList::ChooseIncoming()
{
    CDlgSelectDirTree dlg(this, settings_.DirIncoming);
    if (dlg.exec() != QDialog::Accepted) return;
    // Choosing a folder can take an entry out of the folder list, and only then is the list box
    // rebuilt.
    if (ApplyChosenIncomingDirectory(settings_, dlg.GetPath(), prompter_).removedFromDirList)
        Refill();
    incoming_->Refresh();
}

void CDlgOptDirList::CommitIncoming(const std::string& text)
{
    if (ApplyIncomingDirectoryText(settings_, text, fs_, prompter_).removedFromDirList) Refill();
    // Shows what the settings hold after the check, which need not be the text as typed.
    incoming_->Refresh();
}
