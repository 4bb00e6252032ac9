// CFileInfoFields: the fields' widgets, their names and their rows.
#include "ui/editor/CFileInfoFields.h"

#include "ui/common/MakeButton.h"
#include "ui/common/TextCodec.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

namespace {

// Builds the line edits and the Rename button for the caller's parent widget and adds them as rows
// to the caller's form. Qt owns the widgets and this object holds plain pointers, so it must not
// be used once they are deleted. Show fills the fields, and the getters convert back whatever text
// they hold at that moment.
QLineEdit* Field(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

}  // namespace

CFileInfoFields::CFileInfoFields(QWidget* parent, QFormLayout& form, const SLabels& labels)
    : filename_(Field("filename", parent)),
      rename_(MakeButton(QStringLiteral("Rename"), "renameButton", parent)),
      title_(Field("title", parent)), desc_(Field("description", parent)),
      time_(Field("time", parent))
{
    filename_->setReadOnly(true);
    // In a dialog, an auto-default button can be pressed by Enter in a text field; this keeps
    // Enter from starting a rename.
    rename_->setAutoDefault(false);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(filename_, 1);
    fileRow->addWidget(rename_);
    form.addRow(QStringLiteral("Filename: "), fileRow);
    form.addRow(QStringLiteral("Title: "), title_);
    form.addRow(labels.description, desc_);
    form.addRow(labels.time, time_);
}

void CFileInfoFields::Show(const std::string& filename, const std::string& title,
                           const std::string& description, const std::string& time)
{
    // setText also clears the field's undo history, so Undo cannot bring back the text of the
    // entry shown before.
    filename_->setText(ToQString(filename));
    title_->setText(ToQString(title));
    desc_->setText(ToQString(description));
    time_->setText(ToQString(time));
}

std::string CFileInfoFields::Title() const { return FromQString(title_->text()); }

std::string CFileInfoFields::Description() const { return FromQString(desc_->text()); }

std::string CFileInfoFields::Time() const { return FromQString(time_->text()); }

void CFileInfoFields::SetEnabled(bool enabled)
{
    // The casts give the list one element type; QLineEdit and QPushButton pointers cannot be mixed
    // in it otherwise.
    for (QWidget* w : {static_cast<QWidget*>(filename_), static_cast<QWidget*>(title_),
                       static_cast<QWidget*>(desc_), static_cast<QWidget*>(time_),
                       static_cast<QWidget*>(rename_)})
        w->setEnabled(enabled);
}
