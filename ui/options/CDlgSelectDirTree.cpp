// CDlgSelectDirTree: the folder tree, the "Currently Selected:" line, OK and Cancel.
#include "ui/options/CDlgSelectDirTree.h"

#include "ui/common/MakeButton.h"
#include "ui/common/TextCodec.h"
#include "ui/options/CFolderTree.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

namespace {

std::string ChosenPath(const QString& path)
{
    if (path.isEmpty()) return std::string();
    // Spelled as the file system gives it: on Linux a folder in another case is another one.
    std::string chosen = FromQString(QDir::cleanPath(path));
    while (chosen.size() > 1 && chosen.back() == '/') chosen.pop_back();
    return chosen;
}

}  // namespace

CDlgSelectDirTree::CDlgSelectDirTree(QWidget* parent, const std::string& start) : QDialog(parent)
{
    setObjectName(QStringLiteral("selectDirTreeDialog"));
    setWindowTitle(QStringLiteral("Select a Directory..."));

    tree_ = new CFolderTree(this);
    // A label, not a field: the choice is made in the tree, and a field that took the focus
    // and ignored what was typed would only mislead.
    current_ = new QLabel(this);
    current_->setObjectName(QStringLiteral("currentlySelectedLabel"));
    current_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    current_->setFocusPolicy(Qt::NoFocus);
    current_->setWordWrap(true);
    ok_ = MakeButton(QStringLiteral("OK"), "okButton", this);
    ok_->setDefault(true);
    QPushButton* cancel = MakeButton(QStringLiteral("Cancel"), "cancelButton", this);
    cancel->setAutoDefault(false);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ok_, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_, 1);
    layout->addWidget(new QLabel(QStringLiteral("Currently Selected:"), this));
    layout->addWidget(current_);
    layout->addWidget(buttons);
    resize(360, 420);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(tree_, &CFolderTree::PathChanged, this, &CDlgSelectDirTree::OnPathChanged);
    tree_->OpenAt(ToQString(start));
    OnPathChanged(tree_->SelectedPath());
    tree_->setFocus();
}

void CDlgSelectDirTree::OnPathChanged(const QString& path)
{
    path_ = ChosenPath(path);
    ok_->setEnabled(!path_.empty());
    current_->setText(path_.empty() ? QStringLiteral("<no valid directory selected>")
                                    : ToQString(path_));
}
