// CDlgEditInfo: the fields, the time normalised when it is left, the Enter walk and Rename.
#include "ui/editor/CDlgEditInfo.h"

#include "ui/common/MakeButton.h"
#include "ui/common/TextCodec.h"
#include "ui/editor/CDlgRenameFile.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

// Edits one entry through core_, which holds the entry while the widgets hold what is being typed.
// Refresh copies core to widgets and TakeFields copies widgets to core, so TakeFields has to run
// before anything that ends in Refresh, or typed text is lost. Leaving the time field passes its
// text through the core and shows the result. Enter presses the default OK button and so reaches
// accept(), which either moves the focus on or closes the dialog.
CDlgEditInfo::CDlgEditInfo(const CSongFile& entry, CPlayList& list,
                           const CJinglorSettings& settings, IPrompter* prompter, QWidget* parent)
    : QDialog(parent), core_(entry, list, settings), prompter_(prompter)
{
    setObjectName(QStringLiteral("editInfoDialog"));
    setWindowTitle(QStringLiteral("Edit Information"));
    auto* form = new QFormLayout;
    // Made before the connections below, because RenameButton(), TimeEdit() and the other
    // accessors all go through fields_.
    fields_ = std::make_unique<CFileInfoFields>(
        this, *form,
        CFileInfoFields::SLabels{QStringLiteral("Artist/Desc: "), QStringLiteral("Time: ")});
    QPushButton* ok = MakeButton(QStringLiteral("OK"), "okButton", this);
    ok->setDefault(true);
    QPushButton* cancel = MakeButton(QStringLiteral("Cancel"), "cancelButton", this);
    cancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(420, sizeHint().height());

    connect(ok, &QPushButton::clicked, this, &CDlgEditInfo::accept);
    connect(cancel, &QPushButton::clicked, this, &CDlgEditInfo::reject);
    connect(RenameButton(), &QPushButton::clicked, this, &CDlgEditInfo::Rename);
    TimeEdit()->installEventFilter(this);
    Refresh();
    TitleEdit()->setFocus();
}

void CDlgEditInfo::Refresh()
{
    const CSongFile& e = core_.Entry();
    fields_->Show(e.GetFilename(), e.GetTitle(), e.GetDescription(), e.GetLengthText());
}

void CDlgEditInfo::TakeFields()
{
    core_.Take(fields_->Title(), fields_->Description(), fields_->Time());
}

// Replaces the time text with the core's version when the field loses focus. The event is still
// handed on, so the line edit does its own focus-out work as well.
bool CDlgEditInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TimeEdit() && event->type() == QEvent::FocusOut)
        TimeEdit()->setText(ToQString(core_.TimeLeft(fields_->Time())));
    return QDialog::eventFilter(watched, event);
}

// Enter in the title moves to the description, Enter there moves to the time, and a third Enter
// closes. With the focus on any other widget, such as OK itself, the dialog closes at once. The
// fields are taken into the core at every step, not just the last.
void CDlgEditInfo::accept()
{
    TakeFields();
    QWidget* focus = focusWidget();
    if (focus == TitleEdit()) {
        DescEdit()->setFocus();
        return;
    }
    if (focus == DescEdit()) {
        TimeEdit()->setFocus();
        return;
    }
    QDialog::accept();
}

void CDlgEditInfo::Rename()
{
    // What was typed so far is kept through the rename.
    TakeFields();
    // Handed to the core, which thereby asks for a name without knowing the dialog class. newName
    // is written only after OK; false means the user cancelled.
    auto dialog = [this](const std::string& current, const CPlayList& list, std::string& newName) {
        CDlgRenameFile rename(current, list, prompter_, this);
        if (rename.exec() != QDialog::Accepted) return false;
        newName = rename.NewName();
        return true;
    };
    // The fields are reloaded only after a successful rename; otherwise they still show what was
    // typed.
    if (core_.Rename(dialog, prompter_)) Refresh();
}
