// CDlgSearchDirSetup: the folder tree, the Directory List and the buttons between them.
#include "ui/options/CDlgSearchDirSetup.h"

#include "app/DirectoryListRules.h"
#include "library/MediaKinds.h"
#include "ui/common/MakeButton.h"
#include "ui/common/RequireService.h"
#include "ui/common/TextCodec.h"
#include "ui/options/CFolderTree.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

// Builds the Directory List from two sides: the tree supplies a folder through `currentPath_`, and
// the list supplies the entry to remove. Each command changes the dialog's copy of the settings
// through the directory rules or RemoveDirectory, then brings the list widget into line with it.
// SetButtons derives the state of the three buttons from `currentPath_` and the list selection, so
// it runs after either of them changes. Done merely accepts; the owner fetches the edited copy.
CDlgSearchDirSetup::CDlgSearchDirSetup(const CJinglorSettings& settings, IPrompter* prompter,
                                       QWidget* parent)
    : QDialog(parent), settings_(settings)
{
    setObjectName(QStringLiteral("searchDirSetupDialog"));
    setWindowTitle(QStringLiteral("Jinglor Search-Directory Setup"));
    prompter_ = &RequireService(prompter, "The Search-Directory Setup's prompter");
    // Taken from the dialog's own copy, so `settings_` must be initialised before this.
    fs_ = &RequireService(settings_.GetPlatform().fs, "The settings' file system");

    tree_ = new CFolderTree(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("directoryList"));
    add_ = MakeButton(QStringLiteral("&Add ->"), "addButton", this);
    addSubdirs_ = MakeButton(QStringLiteral("Add Subdirs ->"), "addSubdirsButton", this);
    remove_ = MakeButton(QStringLiteral("<- &Remove"), "removeButton", this);
    QPushButton* done = MakeButton(QStringLiteral("&Done"), "doneButton", this);
    for (QPushButton* b : {add_, addSubdirs_, remove_}) b->setAutoDefault(false);
    done->setDefault(true);

    auto* treeLabel = new QLabel(QStringLiteral("Select a directory from this list:"), this);
    auto* listLabel = new QLabel(
        QStringLiteral(
            "Jinglor will search the directories in this list for files when it attempts to play "
            "them or scan for new files."),
        this);
    listLabel->setWordWrap(true);
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(add_);
    middle->addWidget(addSubdirs_);
    middle->addWidget(remove_);
    middle->addStretch(1);
    auto* grid = new QGridLayout(this);
    grid->addWidget(treeLabel, 0, 0);
    grid->addWidget(listLabel, 0, 2);
    grid->addWidget(tree_, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(list_, 1, 2);
    grid->addWidget(done, 2, 2, Qt::AlignRight);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
    resize(640, 400);

    connect(add_, &QPushButton::clicked, this, &CDlgSearchDirSetup::Add);
    connect(addSubdirs_, &QPushButton::clicked, this, &CDlgSearchDirSetup::AddSubdirs);
    connect(remove_, &QPushButton::clicked, this, &CDlgSearchDirSetup::Remove);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    connect(list_, &QListWidget::itemSelectionChanged, this, &CDlgSearchDirSetup::SetButtons);
    // Keeps `currentPath_` in step with the tree; it becomes empty when no folder is selected,
    // which disables both add buttons.
    connect(tree_, &CFolderTree::PathChanged, this, [this](const QString& path) {
        currentPath_ = FromQString(path);
        SetButtons();
    });
    connect(tree_, &CFolderTree::PathActivated, this, [this](const QString& path) {
        // Set first because Add reads the member, not the signal's argument. The test that follows
        // stands in for the disabled button, which a double-click goes around.
        currentPath_ = FromQString(path);
        if (!currentPath_.empty()) Add();
        SetButtons();
    });

    // The tree opens where the user's music is (the last folder of the list, else home),
    // selected and in view; the add buttons take that folder, so what they do matches
    // what the tree shows.
    const std::vector<std::string>& dirs = settings_.GetDirList();
    tree_->OpenAt(dirs.empty() ? QString() : ToQString(dirs.back()));
    // Read back explicitly: OpenAt emits no PathChanged if the folder it chooses was already the
    // selected one, as with the root.
    currentPath_ = FromQString(tree_->SelectedPath());
    Refill();
}

CDlgSearchDirSetup::~CDlgSearchDirSetup() = default;

// Shows the entries in the order of the settings' list. The old selection is dropped, so Remove is
// disabled until a row is picked again.
void CDlgSearchDirSetup::Refill()
{
    list_->clear();
    for (const std::string& dir : settings_.GetDirList()) list_->addItem(ToQString(dir));
    SetButtons();
}

void CDlgSearchDirSetup::SetButtons()
{
    add_->setEnabled(!currentPath_.empty());
    addSubdirs_->setEnabled(!currentPath_.empty());
    remove_->setEnabled(!list_->selectedItems().isEmpty());
}

// Expects a non-empty `currentPath_`, which its callers ensure. The list is rebuilt only if the
// rules accepted the folder.
void CDlgSearchDirSetup::Add()
{
    if (AddSearchDirectory(settings_, currentPath_, *prompter_)) Refill();
    SetButtons();
}

void CDlgSearchDirSetup::AddSubdirs()
{
    if (currentPath_.empty()) return;
    // A walk of a large tree takes a while; the pointer says so.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AddSearchDirectoryTree(settings_, currentPath_, *fs_, *prompter_);
    QApplication::restoreOverrideCursor();
    // Refilled whatever the outcome, since the walk's result is not examined here.
    Refill();
}

void CDlgSearchDirSetup::Remove()
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return;
    QListWidgetItem* item = selected.front();
    // The row is taken while the item is still in the list; once it is removed there is no
    // position left to ask for.
    const int row = list_->row(item);
    if (settings_.RemoveDirectory(FromQString(item->text()))) {
        // takeItem hands ownership to the caller, hence the delete.
        delete list_->takeItem(row);
        // Selects the entry that moved into the gap, so Remove can be pressed repeatedly. Of three
        // rows, removing row 0 selects the new row 0, while removing row 2 leaves two rows and
        // min(2, 1) selects row 1.
        if (list_->count() > 0) list_->setCurrentRow(std::min(row, list_->count() - 1));
    }
    SetButtons();
}
