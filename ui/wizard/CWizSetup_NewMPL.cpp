// CWizSetup_NewMPL: the title page's widgets.
#include "ui/wizard/CWizSetup_NewMPL.h"

#include "library/CPlayList.h"
#include "ui/common/TextCodec.h"
#include "ui/wizard/WizardLabel.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Builds a page of fixed texts with one input, the playlist's title, which makes a round trip
// through playlist_. OnSetActive loads the title into the field and OnKillActive writes the field
// back, so between the two the typed text lives in the field alone. The playlist is held by
// reference and must outlive the page.
CWizSetup_NewMPL::CWizSetup_NewMPL(CPlayList& playlist, QWidget* parent)
    : CWizardPage(kDialogId, QStringLiteral("Creating a New Playlist"), parent), playlist_(playlist)
{
    setObjectName(QStringLiteral("wizSetupNewMPL"));
    QLabel* welcome = WizardLabel(
        QStringLiteral("Welcome to the Jinglor Playlist Creation Wizard!\nThis Wizard will help "
                       "you create a new Playlist.\n\nThis process is divided into the following "
                       "steps:"),
        "welcomeText", this);
    QLabel* steps1 = WizardLabel(
        QStringLiteral("1) Giving your new list a title.\n2) Setting up your Directory List.\n3) "
                       "Scanning for files and adding them to your Playlist.\n4) Optionally "
                       "importing information from another Playlist."),
        "stepsText1", this);
    QLabel* steps2 = WizardLabel(
        QStringLiteral("5) Setting up your filetype-specific options.\n6) Setting up your more "
                       "general options.\n7) Saving your new Playlist."),
        "stepsText2", this);
    QLabel* ask = WizardLabel(QStringLiteral("Please give your new Playlist a title:"),
                              "titleQuestion", this);
    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("playlistTitleEdit"));

    auto* form = new QFormLayout;
    auto* titleLabel = new QLabel(QStringLiteral("Playlist Title:"), this);
    titleLabel->setTextFormat(Qt::PlainText);
    // Set by hand because addRow makes the field a buddy only when it creates the label itself
    // from a string.
    titleLabel->setBuddy(title_);
    form->addRow(titleLabel, title_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(welcome);
    layout->addWidget(steps1);
    layout->addWidget(steps2);
    layout->addSpacing(12);
    layout->addWidget(ask);
    layout->addLayout(form);
    layout->addStretch(1);
}

void CWizSetup_NewMPL::OnSetActive()
{
    // Reloaded at each activation, so a title changed elsewhere in the meantime shows up here.
    title_->setText(ToQString(playlist_.GetTitle()));
    title_->setFocus();
}

bool CWizSetup_NewMPL::OnKillActive()
{
    // The text is passed on as it stands, an empty one included, and the playlist is marked
    // modified even if the title is the same as before.
    playlist_.SetTitle(FromQString(title_->text()));
    playlist_.SetModified(true);
    return true;
}
