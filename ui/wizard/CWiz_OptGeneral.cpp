// CWiz_OptGeneral: the general page's widgets. The two text fields show a placeholder while
// their setting is empty and the stored text while they have the focus.
#include "ui/wizard/CWiz_OptGeneral.h"

#include "ui/common/MakeButton.h"
#include "ui/common/TextCodec.h"
#include "ui/wizard/WizardLabel.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Puts the general options on a page and moves them to and from core_ by two routes. The check
// boxes are copied together by ReadFields and Refresh; the target window and channels fields pass
// through the core one at a time, when they gain or lose the focus, by way of eventFilter. A click
// handler runs ReadFields before it calls the core and ends with Refresh, since Refresh overwrites
// the boxes with the core's values. OnWizardFinish gathers both routes before it asks the core to
// finish.
QCheckBox* Box(const QString& text, const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The text is set as plain text, so nothing in it is taken for markup, and the label is tied to
// its field as buddy. The buddy must exist first, which is why the constructor creates each field
// before its label.
QLabel* FieldLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

CWiz_OptGeneral::CWiz_OptGeneral(CJinglorSettings& settings, IWizardHost& host, IPrompter& prompter,
                                 QWidget* parent)
    : CWizardPage(kDialogId, QStringLiteral("General Options"), parent),
      core_(settings, host, prompter)
{
    setObjectName(QStringLiteral("wizOptGeneral"));
    QLabel* intro = WizardLabel(
        QStringLiteral("The following options further define Jinglor's behavior.  Please setup "
                       "these options to your liking."),
        "generalText", this);
    randomPick_ = Box(QStringLiteral("Play files randomly if nothing is in the queue."),
                      "randomPickBox", this);
    remoteControl_ = Box(QStringLiteral("Allow Jinglor to be controlled remotely by other users."),
                         "remoteControlBox", this);
    acceptRequests_ = Box(QStringLiteral("Queue files when users type \"!request <filename>\""),
                          "acceptRequestsBox", this);
    localDisplay_ = Box(QStringLiteral("When mIRC is running, echo song information locally."),
                        "localDisplayBox", this);
    targetWindow_ = new QLineEdit(this);
    targetWindow_->setObjectName(QStringLiteral("targetWindowEdit"));
    targetLabel_ = FieldLabel(QStringLiteral("To Window:"), targetWindow_, this);
    targetLabel_->setObjectName(QStringLiteral("targetWindowLabel"));
    QLabel* channelsText = WizardLabel(
        QStringLiteral("If you have \"Public Broadcasting\" turned on for any of your filetypes, "
                       "you can specify which channel(s) you want to show your files to.  "),
        "channelsText", this);
    channels_ = new QLineEdit(this);
    channels_->setObjectName(QStringLiteral("channelsEdit"));
    QLabel* incomingText = WizardLabel(
        QStringLiteral("When you receive files from other users over the IRC, you can specify "
                       "which directory they should go in."),
        "incomingText", this);
    incoming_ = new QLineEdit(this);
    incoming_->setObjectName(QStringLiteral("incomingEdit"));
    // The folder is changed through the button beside it; Refresh fills the field from
    // core_.IncomingText and nothing here reads it back.
    incoming_->setReadOnly(true);
    chooseIncoming_ = MakeButton(QStringLiteral("?"), "incomingButton", this);
    chooseIncoming_->setAutoDefault(false);
    chooseIncoming_->setFixedWidth(
        chooseIncoming_->fontMetrics().horizontalAdvance(QStringLiteral("?")) + 24);

    auto* targetRow = new QHBoxLayout;
    targetRow->addSpacing(24);
    targetRow->addWidget(targetLabel_);
    targetRow->addWidget(targetWindow_, 1);
    auto* channelsRow = new QHBoxLayout;
    channelsRow->addWidget(FieldLabel(QStringLiteral("Broadcast to:"), channels_, this));
    channelsRow->addWidget(channels_, 1);
    auto* incomingRow = new QHBoxLayout;
    incomingRow->addWidget(FieldLabel(QStringLiteral("Incoming Dir:"), incoming_, this));
    incomingRow->addWidget(incoming_, 1);
    incomingRow->addWidget(chooseIncoming_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(randomPick_);
    layout->addWidget(remoteControl_);
    layout->addWidget(acceptRequests_);
    layout->addWidget(localDisplay_);
    layout->addLayout(targetRow);
    layout->addSpacing(6);
    layout->addWidget(channelsText);
    layout->addLayout(channelsRow);
    layout->addSpacing(6);
    layout->addWidget(incomingText);
    layout->addLayout(incomingRow);
    layout->addStretch(1);

    // Both fields are plain line edits, so the page watches their focus events from outside; a
    // filter on the field sees an event before the field does.
    targetWindow_->installEventFilter(this);
    channels_->installEventFilter(this);
    // The box has its new state by the time clicked is emitted, so the core learns it from
    // ReadFields before ClickLocalDisplay runs; Refresh then applies TargetWindowEnabled to the
    // label and field.
    connect(localDisplay_, &QCheckBox::clicked, this, [this] {
        ReadFields();
        core_.ClickLocalDisplay();
        Refresh();
    });
    connect(chooseIncoming_, &QPushButton::clicked, this, [this] {
        ReadFields();
        core_.ChooseIncoming();
        Refresh();
    });
}

// Covers the check boxes alone. The text of the two editable fields is not read here, because out
// of focus they may show a placeholder instead of the setting.
void CWiz_OptGeneral::ReadFields()
{
    core_.RandomPick = randomPick_->isChecked() ? 1 : 0;
    core_.RemoteControl = remoteControl_->isChecked() ? 1 : 0;
    core_.AcceptRequests = acceptRequests_->isChecked() ? 1 : 0;
    core_.LocalDisplay = localDisplay_->isChecked() ? 1 : 0;
}

void CWiz_OptGeneral::Refresh()
{
    randomPick_->setChecked(core_.RandomPick != 0);
    remoteControl_->setChecked(core_.RemoteControl != 0);
    acceptRequests_->setChecked(core_.AcceptRequests != 0);
    localDisplay_->setChecked(core_.LocalDisplay != 0);
    targetLabel_->setEnabled(core_.TargetWindowEnabled);
    targetWindow_->setEnabled(core_.TargetWindowEnabled);
    // A field being edited keeps the user's text; it is refreshed when it is left.
    if (!targetWindow_->hasFocus()) targetWindow_->setText(ToQString(core_.TargetWindowText));
    if (!channels_->hasFocus()) channels_->setText(ToQString(core_.ChannelsText));
    incoming_->setText(ToQString(core_.IncomingText));
}

// On focus in, the core supplies the text to edit; on focus out it takes the typed text first, and
// the field then shows what the core made of it, which need not be the same.
bool CWiz_OptGeneral::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == targetWindow_)
            targetWindow_->setText(ToQString(core_.TargetWindowFocusIn()));
        if (watched == channels_) channels_->setText(ToQString(core_.ChannelsFocusIn()));
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == targetWindow_) {
            core_.TargetWindowFocusOut(FromQString(targetWindow_->text()));
            targetWindow_->setText(ToQString(core_.TargetWindowText));
        }
        if (watched == channels_) {
            core_.ChannelsFocusOut(FromQString(channels_->text()));
            channels_->setText(ToQString(core_.ChannelsText));
        }
    }
    // Focus events are passed on and not consumed here, since the field still needs them for its
    // cursor and selection.
    return CWizardPage::eventFilter(watched, event);
}

void CWiz_OptGeneral::OnSetActive()
{
    core_.OnSetActive();
    Refresh();
}

bool CWiz_OptGeneral::OnWizardFinish()
{
    // Finish pressed with Enter leaves the field being typed in without a focus change: its
    // text is taken as if it had been left.
    if (targetWindow_->hasFocus()) core_.TargetWindowFocusOut(FromQString(targetWindow_->text()));
    // At most one field has the focus, so at most one of these two calls is made.
    if (channels_->hasFocus()) core_.ChannelsFocusOut(FromQString(channels_->text()));
    // Last step before the core finishes: three of the boxes have no handler, so their clicks may
    // not have reached the core yet.
    ReadFields();
    return core_.OnWizardFinish();
}
