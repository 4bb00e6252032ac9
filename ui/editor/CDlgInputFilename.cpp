// CDlgInputFilename: the prompt text, the edit, OK and Cancel.
#include "ui/editor/CDlgInputFilename.h"

#include "ui/common/MakeButton.h"
#include "ui/common/TextCodec.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Asks for one file name, normally through Ask, which runs the dialog and returns the text. The
// initial text starts out selected and focused, so typing replaces it. The button box only
// arranges the buttons; their clicks are connected straight to accept and reject. The text is not
// checked here, so the caller has to judge it.
CDlgInputFilename::CDlgInputFilename(const std::string& initial, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("inputFilenameDialog"));
    setWindowTitle(QStringLiteral("Input Filename"));
    edit_ = new QLineEdit(ToQString(initial), this);
    edit_->setObjectName(QStringLiteral("filenameEdit"));
    edit_->selectAll();
    QPushButton* ok = MakeButton(QStringLiteral("OK"), "okButton", this);
    QPushButton* cancel = MakeButton(QStringLiteral("Cancel"), "cancelButton", this);
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter the filename to add to the list:"), this));
    layout->addWidget(edit_);
    layout->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    edit_->setFocus();
}

std::string CDlgInputFilename::Text() const { return FromQString(edit_->text()); }

// Blocks until the dialog closes. No value means it was cancelled, while OK on an empty field
// returns an empty string, so callers can tell the two apart.
std::optional<std::string> CDlgInputFilename::Ask(const std::string& initial, QWidget* parent)
{
    CDlgInputFilename dlg(initial, parent);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.Text();
}
