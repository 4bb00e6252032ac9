// CWiz_OptDirList: the Directory List page's widgets.
#include "ui/wizard/CWiz_OptDirList.h"

#include "ui/common/MakeButton.h"
#include "ui/common/TextCodec.h"
#include "ui/wizard/WizardLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Shows the folder list and lets the core change it: the core fills list_ through sink_, and this
// page holds no copy of the folders. Each route that can change the list, which is activation, the
// Modify button, a double click or the offer button, ends in RefreshSuggestion, so the offer
// follows the list's present state. sink_ keeps the pointer list_, which is declared before it and
// so is already set when sink_ is built.
CWiz_OptDirList::CWiz_OptDirList(CJinglorSettings& settings, CPlayList& playlist, IWizardHost& host,
                                 IPrompter& prompter, const QString& musicFolder, QWidget* parent)
    : CWizardPage(kDialogId, QStringLiteral("Directory List"), parent),
      core_(settings, playlist, host), prompter_(prompter), musicFolder_(musicFolder),
      list_(new QListWidget(this)), sink_(list_)
{
    setObjectName(QStringLiteral("wizOptDirList"));
    QLabel* text = WizardLabel(
        QStringLiteral("Jinglor uses a list of directories to locate and work with files.  The "
                       "list below indicates which directories Jinglor willl look in to find "
                       "MIDIs, MODs and MP3s.\n\n  Double-click on the list or hit the \"Modify "
                       "List\" button to make changes."),
        "dirListText", this);
    list_->setObjectName(QStringLiteral("dirList"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    modify_ = MakeButton(QStringLiteral("Modify\nList"), "modifyListButton", this);
    modify_->setAutoDefault(false);
    modify_->setMinimumHeight(modify_->sizeHint().height());
    suggest_ = MakeButton(QString(), "addMusicFolderButton", this);
    suggest_->setAutoDefault(false);
    // Hidden until RefreshSuggestion has asked the core, which first happens in OnSetActive.
    suggest_->setVisible(false);

    auto* side = new QVBoxLayout;
    side->addWidget(modify_);
    side->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(list_, 1);
    row->addLayout(side);
    auto* suggestRow = new QHBoxLayout;
    suggestRow->addWidget(suggest_);
    suggestRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(row, 1);
    layout->addLayout(suggestRow);

    connect(modify_, &QPushButton::clicked, this, &CWiz_OptDirList::ModifyList);
    // A double click anywhere in the list, on an item or not, opens the dialog.
    list_->viewport()->installEventFilter(this);
    connect(suggest_, &QPushButton::clicked, this, [this] {
        // suggestion_ is the folder the button's caption names, so the user gets what was offered.
        // Asking the core again afterwards hides the button once there is nothing left to offer.
        if (!suggestion_.empty()) core_.AddSuggested(suggestion_, sink_, prompter_);
        RefreshSuggestion();
    });
}

void CWiz_OptDirList::OnSetActive()
{
    core_.OnSetActive(sink_);
    RefreshSuggestion();
}

int CWiz_OptDirList::OnWizardNext() { return core_.OnWizardNext(); }

void CWiz_OptDirList::ModifyList()
{
    core_.ModifyList(sink_);
    RefreshSuggestion();
}

void CWiz_OptDirList::RefreshSuggestion()
{
    suggestion_ = core_.Suggestion(FromQString(musicFolder_));
    suggest_->setVisible(!suggestion_.empty());
    // With a suggestion of /home/music the button reads "Add /home/music and its sub-folders";
    // with an empty one it is hidden.
    suggest_->setText(QStringLiteral("Add ") + ToQString(suggestion_) +
                      QStringLiteral(" and its sub-folders"));
}

bool CWiz_OptDirList::eventFilter(QObject* watched, QEvent* event)
{
    // A list view receives its mouse events on its viewport, so the filter watches that and not
    // list_ itself.
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        ModifyList();
        return true;
    }
    return CWizardPage::eventFilter(watched, event);
}
