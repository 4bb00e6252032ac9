// CDlgLocatePlayer: the list of installed players, "Other Program...", OK and Cancel.
#include "ui/common/CDlgLocatePlayer.h"

#include "ui/common/FileDialogs.h"
#include "ui/common/MakeButton.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

// Lets the user pick a program from a given list or browse for another file, and keeps the chosen
// path for the caller. List rows are added in the order of programs_, so a row number is also an
// index into it, and sorting or filtering the list alone would break that. Both ways of choosing
// set path_ before closing the dialog as accepted; on Cancel it stays empty.
CDlgLocatePlayer::CDlgLocatePlayer(const QString& caption, const QList<SPlayerProgram>& programs,
                                   const QString& current, QWidget* parent)
    : QDialog(parent), programs_(programs)
{
    setObjectName(QStringLiteral("locatePlayerDialog"));
    setWindowTitle(caption);

    auto* label =
        new QLabel(programs.isEmpty() ? QStringLiteral("No known player program was found on this "
                                                       "computer. Choose one with Other Program...")
                                      : QStringLiteral("Player programs found on this computer:"),
                   this);
    label->setWordWrap(true);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("playerProgramList"));
    for (const SPlayerProgram& p : programs) {
        list_->addItem(QStringLiteral("%1    (%2)").arg(p.name, p.path));
        // A later entry with the same path takes the selection from an earlier one.
        if (p.path == current) list_->setCurrentRow(list_->count() - 1);
    }
    // The row that looks chosen is chosen: OK takes it without a click first.
    if (list_->count() > 0 && list_->currentRow() < 0) list_->setCurrentRow(0);
    QPushButton* other = MakeButton(QStringLiteral("Other Program..."), "otherProgramButton", this);
    ok_ = MakeButton(QStringLiteral("OK"), "okButton", this);
    QPushButton* cancel = MakeButton(QStringLiteral("Cancel"), "cancelButton", this);
    // Qt makes a dialog's push buttons auto-default, so with focus this one would take Enter from
    // OK.
    other->setAutoDefault(false);
    cancel->setAutoDefault(false);
    ok_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(other);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(420, 260);

    auto updateOk = [this] { ok_->setEnabled(!list_->selectedItems().isEmpty()); };
    connect(list_, &QListWidget::itemSelectionChanged, this, updateOk);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(other, &QPushButton::clicked, this, &CDlgLocatePlayer::BrowseOther);
    connect(ok_, &QPushButton::clicked, this, &CDlgLocatePlayer::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The first selection was made before the signal was connected, so OK's state is set here; an
    // empty list leaves it disabled.
    updateOk();
}

void CDlgLocatePlayer::accept()
{
    const int row = list_->currentRow();
    // A row can stay current after Ctrl+click deselects it, so both are checked; a double click
    // also arrives here without passing OK's enabled state.
    if (row < 0 || row >= programs_.size() || list_->selectedItems().isEmpty()) return;
    path_ = programs_[row].path;
    QDialog::accept();
}

void CDlgLocatePlayer::BrowseOther()
{
    QFileDialog box(this, windowTitle());
    box.setObjectName(QStringLiteral("fileDialog"));
    box.setAcceptMode(QFileDialog::AcceptOpen);
    box.setFileMode(QFileDialog::ExistingFile);
    // Programs are the files that may be run; Linux gives them no extension to filter on,
    // so the one filter takes every name and the dialog shows only executable files.
    SetFileDialogFilters(box, {{"Programs", "*.*"}});
    // Added to the existing flags, because Executable only narrows what the file and folder flags
    // let through.
    box.setFilter(box.filter() | QDir::Executable);
    if (!programs_.isEmpty()) box.setDirectory(QFileInfo(programs_.front().path).absolutePath());
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return;
    path_ = box.selectedFiles().front();
    // Calls the base class, since this class's accept() would replace path_ with the selected
    // row's path, or refuse when the list is empty.
    QDialog::accept();
}
