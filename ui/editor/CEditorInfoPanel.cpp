// CEditorInfoPanel: the fields' form with the view row below it.
#include "ui/editor/CEditorInfoPanel.h"

#include "ui/common/TextCodec.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

// Puts the entry fields and the two view buttons into one form and carries entry data between the
// widgets and SEditorFields. CFileInfoFields adds its rows first, so the View row comes last.
// ReadFields takes what the widgets hold at that moment, including edits made since ShowFields.
CEditorInfoPanel::CEditorInfoPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("File Information"), parent)
{
    auto* form = new QFormLayout(this);
    fields_ = std::make_unique<CFileInfoFields>(
        this, *form,
        CFileInfoFields::SLabels{QStringLiteral("Description: "), QStringLiteral("Time:")});
    masterRadio_ = new QRadioButton(QStringLiteral("Master Playlist"), this);
    masterRadio_->setObjectName(QStringLiteral("masterViewRadio"));
    auditionRadio_ = new QRadioButton(QStringLiteral("Files to be Auditioned"), this);
    auditionRadio_->setObjectName(QStringLiteral("auditionViewRadio"));
    auto* viewRow = new QHBoxLayout;
    viewRow->addWidget(masterRadio_);
    viewRow->addWidget(auditionRadio_);
    viewRow->addStretch(1);
    form->addRow(QStringLiteral("View:"), viewRow);
}

CEditorInfoPanel::~CEditorInfoPanel() = default;

void CEditorInfoPanel::ShowFields(const SEditorFields& f)
{
    fields_->Show(f.filename, f.title, f.description, f.time);
}

SEditorFields CEditorInfoPanel::ReadFields() const
{
    SEditorFields f;
    f.filename = FromQString(fields_->Filename()->text());
    f.title = fields_->Title();
    f.description = fields_->Description();
    f.time = fields_->Time();
    return f;
}

void CEditorInfoPanel::ShowView(int view)
{
    // The two buttons share a parent, so Qt keeps them exclusive and checking one unchecks the
    // other. A value other than 0 or 1 leaves the current choice standing.
    masterRadio_->setChecked(view == 0);
    auditionRadio_->setChecked(view == 1);
}
