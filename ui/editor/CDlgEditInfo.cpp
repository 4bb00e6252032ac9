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

CDlgEditInfo::CDlgEditInfo(const CSongFile& entry, CPlayList& list,
                           const CJinglorSettings& settings, IPrompter* prompter, QWidget* parent)
    : QDialog(parent), core_(entry, list, settings), prompter_(prompter)
{
    setObjectName(QStringLiteral("editInfoDialog"));
    setWindowTitle(QStringLiteral("Edit Information"));
    filename_ = new QLineEdit(this);
    filename_->setObjectName(QStringLiteral("filename"));
    filename_->setReadOnly(true);
    rename_ = MakeButton(QStringLiteral("Rename"), "renameButton", this);
    rename_->setAutoDefault(false);
    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("title"));
    desc_ = new QLineEdit(this);
    desc_->setObjectName(QStringLiteral("description"));
    time_ = new QLineEdit(this);
    time_->setObjectName(QStringLiteral("time"));
    QPushButton* ok = MakeButton(QStringLiteral("OK"), "okButton", this);
    ok->setDefault(true);
    QPushButton* cancel = MakeButton(QStringLiteral("Cancel"), "cancelButton", this);
    cancel->setAutoDefault(false);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(filename_, 1);
    fileRow->addWidget(rename_);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Filename: "), fileRow);
    form->addRow(QStringLiteral("Title: "), title_);
    form->addRow(QStringLiteral("Artist/Desc: "), desc_);
    form->addRow(QStringLiteral("Time: "), time_);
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
    connect(rename_, &QPushButton::clicked, this, &CDlgEditInfo::Rename);
    time_->installEventFilter(this);
    Refresh();
    title_->setFocus();
}

void CDlgEditInfo::Refresh()
{
    const CSongFile& e = core_.Entry();
    filename_->setText(ToQString(e.GetFilename()));
    title_->setText(ToQString(e.GetTitle()));
    desc_->setText(ToQString(e.GetDescription()));
    time_->setText(ToQString(e.GetLengthText()));
}

bool CDlgEditInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == time_ && event->type() == QEvent::FocusOut)
        time_->setText(ToQString(core_.TimeLeft(FromQString(time_->text()))));
    return QDialog::eventFilter(watched, event);
}

void CDlgEditInfo::accept()
{
    core_.Take(FromQString(title_->text()), FromQString(desc_->text()), FromQString(time_->text()));
    QWidget* focus = focusWidget();
    if (focus == title_) {
        desc_->setFocus();
        return;
    }
    if (focus == desc_) {
        time_->setFocus();
        return;
    }
    QDialog::accept();
}

void CDlgEditInfo::Rename()
{
    // What was typed so far is kept through the rename.
    core_.Take(FromQString(title_->text()), FromQString(desc_->text()), FromQString(time_->text()));
    auto dialog = [this](const std::string& current, const CPlayList& list, std::string& newName) {
        CDlgRenameFile rename(current, list, prompter_, this);
        if (rename.exec() != QDialog::Accepted) return false;
        newName = rename.NewName();
        return true;
    };
    if (core_.Rename(dialog, prompter_)) Refresh();
}
