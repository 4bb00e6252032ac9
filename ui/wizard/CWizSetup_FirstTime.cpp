// CWizSetup_FirstTime: the welcome page's widgets.
#include "ui/wizard/CWizSetup_FirstTime.h"

#include "ui/common/MakeButton.h"
#include "ui/common/TextCodec.h"
#include "ui/wizard/WizardLabel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds the welcome page and keeps its widgets in step with core_, which holds the answer, the
// path and whether the path row is enabled. A click, a page activation or Next goes first to the
// core, and Refresh then copies the core's state back into the widgets. The page itself decides
// nothing: even the radio button the user has just clicked is set again from the core's answer.
// The constructor ends with a Refresh, so the widgets match the core before the page is first
// activated.
CWizSetup_FirstTime::CWizSetup_FirstTime(CJinglorSettings& settings, CPlayList& playlist,
                                         IWizardHost& host, int dirListPageId, QWidget* parent)
    : CWizardPage(kDialogId, QStringLiteral("Jinglor Setup"), parent),
      core_(settings, playlist, host, dirListPageId)
{
    setObjectName(QStringLiteral("wizSetupFirstTime"));
    QLabel* welcome = WizardLabel(
        QStringLiteral("Welcome to the Jinglor Setup Wizard!  This Wizard will help you set up "
                       "Jinglor for the first time."),
        "welcomeText", this);
    QLabel* question = WizardLabel(
        QStringLiteral("Is this your first time using Jinglor?\n(Hit No if you have used "
                       "Jinglor 6.22 or below and have a playlist.)"),
        "firstTimeQuestion", this);
    no_ = new QRadioButton(QStringLiteral("&No"), this);
    no_->setObjectName(QStringLiteral("noRadio"));
    yes_ = new QRadioButton(QStringLiteral("&Yes"), this);
    yes_->setObjectName(QStringLiteral("yesRadio"));
    auto* group = new QButtonGroup(this);
    group->addButton(no_);
    group->addButton(yes_);
    pathLabel_ =
        WizardLabel(QStringLiteral("Please provide the location of your existing Playlist File:"),
                    "existingPlaylistLabel", this);
    path_ = new QLineEdit(this);
    path_->setObjectName(QStringLiteral("playlistPathEdit"));
    // The path comes from the core and is not typed: Refresh overwrites this field, and no code
    // here reads it back.
    path_->setReadOnly(true);
    locate_ = MakeButton(QStringLiteral("Locate..."), "locateButton", this);
    locate_->setAutoDefault(false);

    auto* radios = new QHBoxLayout;
    radios->addSpacing(24);
    radios->addWidget(no_);
    radios->addSpacing(24);
    radios->addWidget(yes_);
    radios->addStretch(1);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(path_, 1);
    pathRow->addWidget(locate_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(welcome);
    layout->addSpacing(12);
    layout->addWidget(question);
    layout->addLayout(radios);
    layout->addSpacing(12);
    layout->addWidget(pathLabel_);
    layout->addLayout(pathRow);
    layout->addStretch(1);

    // clicked, unlike toggled, is not emitted by setChecked, so the Refresh below cannot call the
    // core again.
    connect(yes_, &QRadioButton::clicked, this, [this] {
        core_.ClickYes();
        Refresh();
    });
    connect(no_, &QRadioButton::clicked, this, [this] {
        core_.ClickNo();
        Refresh();
    });
    connect(locate_, &QPushButton::clicked, this, [this] {
        core_.Locate();
        Refresh();
    });
    Refresh();
}

// An answer other than kAnswerYes selects No; the two buttons exclude each other, so checking one
// clears the other.
void CWizSetup_FirstTime::Refresh()
{
    (core_.Answer() == CWizFirstTimeCore::kAnswerYes ? yes_ : no_)->setChecked(true);
    path_->setText(ToQString(core_.Path()));
    for (QWidget* w : std::initializer_list<QWidget*>{pathLabel_, path_, locate_})
        w->setEnabled(core_.PathEnabled());
}

void CWizSetup_FirstTime::OnSetActive()
{
    core_.OnSetActive();
    Refresh();
}

int CWizSetup_FirstTime::OnWizardNext()
{
    const int result = core_.OnWizardNext();
    // Done whatever the result is, since the core may have changed its state on the way.
    Refresh();
    return result;
}
