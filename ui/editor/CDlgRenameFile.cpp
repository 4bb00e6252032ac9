// CDlgRenameFile: the two names, the validation line and its OK button.
#include "ui/editor/CDlgRenameFile.h"

#include "app/CRenameFileCheck.h"
#include "platform/IPrompter.h"
#include "ui/common/MakeButton.h"
#include "ui/common/TextCodec.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Asks for a new file name and hands it back through NewName. CheckNewFilename judges the text
// twice: Validate shows its verdict on each change, and accept asks again and closes the dialog
// only if the name is valid. newName_ stays empty until then. The playlist is held by reference
// and must outlive the dialog.
CDlgRenameFile::CDlgRenameFile(const std::string& current, const CPlayList& list,
                               IPrompter* prompter, QWidget* parent)
    : QDialog(parent), current_(current), list_(list), prompter_(prompter)
{
    setObjectName(QStringLiteral("renameFileDialog"));
    setWindowTitle(QStringLiteral("Rename File..."));
    auto* currentEdit = new QLineEdit(ToQString(current), this);
    currentEdit->setObjectName(QStringLiteral("currentName"));
    currentEdit->setReadOnly(true);
    newEdit_ = new QLineEdit(ToQString(current), this);
    newEdit_->setObjectName(QStringLiteral("newName"));
    validation_ = new QLabel(this);
    validation_->setObjectName(QStringLiteral("validation"));
    validation_->setAlignment(Qt::AlignCenter);
    validation_->setWordWrap(true);
    // Room for two lines from the start, so a message that wraps does not push the buttons about:
    // with a line spacing of 16 the label is at least 32 high.
    validation_->setMinimumHeight(validation_->fontMetrics().lineSpacing() * 2);
    ok_ = MakeButton(QStringLiteral("OK"), "okButton", this);
    ok_->setDefault(true);
    QPushButton* cancel = MakeButton(QStringLiteral("Cancel"), "cancelButton", this);
    cancel->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Current Filename:"), this));
    layout->addWidget(currentEdit);
    layout->addWidget(new QLabel(QStringLiteral("New Filename:"), this));
    layout->addWidget(newEdit_);
    layout->addWidget(validation_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(380, sizeHint().height());

    connect(newEdit_, &QLineEdit::textChanged, this, &CDlgRenameFile::Validate);
    connect(ok_, &QPushButton::clicked, this, &CDlgRenameFile::accept);
    connect(cancel, &QPushButton::clicked, this, &CDlgRenameFile::reject);
    // The field got its text before textChanged was connected, so the first verdict has to be
    // asked for here.
    Validate();
    newEdit_->setFocus();
}

void CDlgRenameFile::Validate()
{
    const SRenameCheck check = CheckNewFilename(current_, FromQString(newEdit_->text()), list_);
    // OK stays enabled: pressed on a name that fails, it says why in a message box.
    validation_->setText(ToQString(check.text));
}

void CDlgRenameFile::accept()
{
    const std::string name = FromQString(newEdit_->text());
    const SRenameCheck check = CheckNewFilename(current_, name, list_);
    // A failed name keeps the dialog open with the text untouched, ready to correct. Without a
    // prompter there is no message box, but the name is still refused.
    if (!check.valid) {
        if (prompter_ != nullptr) prompter_->Error("ERROR: " + check.text);
        newEdit_->setFocus();
        return;
    }
    // Stored before closing, so NewName is ready when exec returns.
    newName_ = name;
    QDialog::accept();
}
