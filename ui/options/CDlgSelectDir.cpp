// CDlgSelectDir: the Directory List, "Add New...", OK and Cancel.
#include "ui/options/CDlgSelectDir.h"

#include "app/DirectoryListRules.h"
#include "player/CJinglorSettings.h"
#include "ui/common/MakeButton.h"
#include "ui/common/RequireService.h"
#include "ui/common/TextCodec.h"
#include "ui/options/CDlgSelectDirTree.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

// Lets the user pick one entry of the Directory List, with OK enabled only while a row is
// selected. The choice is copied into `directory_` at the moment of acceptance, so the getter has
// a value only after that. Add New runs the folder tree as a nested dialog, adds its result to the
// caller's settings and selects the new row. Because `settings_` is a reference, a folder added
// this way stays even if this dialog is then cancelled.
CDlgSelectDir::CDlgSelectDir(CJinglorSettings& settings, IPrompter* prompter, QWidget* parent)
    : QDialog(parent), settings_(settings)
{
    setObjectName(QStringLiteral("selectDirDialog"));
    setWindowTitle(QStringLiteral("Select Directory..."));
    prompter_ = &RequireService(prompter, "The Select Directory dialog's prompter");

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("directoryList"));
    QPushButton* addNew = MakeButton(QStringLiteral("Add New..."), "addNewButton", this);
    ok_ = MakeButton(QStringLiteral("OK"), "okButton", this);
    QPushButton* cancel = MakeButton(QStringLiteral("Cancel"), "cancelButton", this);
    addNew->setAutoDefault(false);
    cancel->setAutoDefault(false);
    ok_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addNew);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(400, 300);

    connect(addNew, &QPushButton::clicked, this, &CDlgSelectDir::AddNew);
    // Connected to this class's accept, which records the choice before closing; QDialog's own
    // would leave `directory_` empty.
    connect(ok_, &QPushButton::clicked, this, &CDlgSelectDir::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QListWidget::itemSelectionChanged, this, &CDlgSelectDir::UpdateOk);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });

    Refill();
}

CDlgSelectDir::~CDlgSelectDir() = default;

void CDlgSelectDir::Refill()
{
    list_->clear();
    for (const std::string& dir : settings_.GetDirList()) list_->addItem(ToQString(dir));
    UpdateOk();
}

void CDlgSelectDir::UpdateOk() { ok_->setEnabled(!list_->selectedItems().isEmpty()); }

// Reached from OK and from a double-click. Without a selection the dialog stays open, so an
// Accepted result comes with a directory.
void CDlgSelectDir::accept()
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return;
    directory_ = CJinglorSettings::WithSeparator(FromQString(selected.front()->text()));
    QDialog::accept();
}

void CDlgSelectDir::AddNew()
{
    // Opens where the last Directory List folder is: new ones are most often beside it.
    const std::vector<std::string>& before = settings_.GetDirList();
    CDlgSelectDirTree tree(this, before.empty() ? std::string() : before.back());
    if (tree.exec() != QDialog::Accepted) return;
    // The tree returns its path without a trailing separator. Adding one here gives the same
    // spelling for the add and for the comparison with the stored entries below.
    const std::string dir = CJinglorSettings::WithSeparator(tree.GetPath());
    // A refused folder leaves the list and its selection as they were.
    if (!AddNewDirectory(settings_, dir, *prompter_)) return;
    Refill();
    const std::vector<std::string>& dirs = settings_.GetDirList();
    // Looks the entry up by its text instead of assuming it was placed last. If no entry is
    // spelled exactly like `dir`, no row is selected here.
    for (int row = 0; row < static_cast<int>(dirs.size()); ++row) {
        if (dirs[row] == dir) {
            list_->setCurrentRow(row);
            break;
        }
    }
    // Sets OK from the final selection, whether or not a row was found.
    UpdateOk();
}
