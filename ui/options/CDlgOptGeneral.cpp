// CDlgOptGeneral: seven switches, the delay between songs, the window and the channels.
#include "ui/options/CDlgOptGeneral.h"

#include "app/OptionRules.h"
#include "player/CJinglorSettings.h"
#include "ui/options/CDelayField.h"
#include "ui/options/CPlaceholderField.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Ties seven check boxes, a delay and two text fields to the settings. Each box is paired with a
// pointer to its integer setting, so loading and storing are one loop each. The boxes are written
// back when the page is left, while the delay and the text fields store whenever they commit, with
// OnKillActive committing what is still open.
CDlgOptGeneral::CDlgOptGeneral(CJinglorSettings& settings, int& pageIndex, QWidget* parent)
    : COptionsPage(settings, pageIndex, parent)
{
    setObjectName(QStringLiteral("generalPage"));
    struct SSpec {
        const char* text;
        const char* name;
        int* setting;
    };
    // The order matters below: entry 2 becomes altRandom_, and the layout puts entries 0 to 3
    // above the delay row, 4 above the window row and 5 and 6 under it. Adding or moving an entry
    // means changing those indexes and the loop counts.
    const SSpec specs[7] = {
        {"Show splash screen on startup", "showSplashCheck", &settings_.ShowSplash},
        {"Play files at random when the Queue is empty.  (Random Play)", "randomPickCheck",
         &settings_.RandomPick},
        {"Force Jinglor to random-pick a different type of file each time (Alt. Random)",
         "altRandomCheck", &settings_.AltRandom},
        {"Move file from top to bottom of Queue when it is played.  (Cycle Queue)",
         "cycleQueueCheck", &settings_.CycleQueue},
        {"Display information locally in mIRC as files are played. (Local Display)",
         "localDisplayCheck", &settings_.LocalDisplay},
        {"Allow Jinglor to play what other users are playing. (Remote-Control Mode)",
         "remoteControlCheck", &settings_.RemoteControl},
        {"Queue files when users type \"!request <filename>\". (mIRC Jukebox)",
         "acceptRequestsCheck", &settings_.AcceptRequests},
    };
    for (int i = 0; i < 7; ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(specs[i].text), this);
        box->setObjectName(QString::fromLatin1(specs[i].name));
        // The box keeps a pointer into the settings object, so that object must outlive the page
        // and stay at the same address.
        boxes_[i] = {box, specs[i].setting};
    }
    altRandom_ = boxes_[2].box;
    // Element 0 is the delay between songs; elements 1 to 3 are the players' load delays on the
    // file type page.
    delay_ = new CDelayField("songDelay", settings_.Delays[0], this);
    window_ = new CPlaceholderField(
        "targetWindowEdit", kCurrentWindowPlaceholder, [this] { return settings_.TargetWindow; },
        [this](const std::string& text) {
            settings_.TargetWindow = text;
            RefreshFields();
        },
        this);
    channels_ = new CPlaceholderField(
        "channelsEdit", kAnyChannelPlaceholder, [this] { return settings_.Channels; },
        [this](const std::string& text) {
            // The normalized list is what gets stored, so the field is refreshed from the setting
            // rather than left with the typed text.
            settings_.Channels = NormalizeChannelList(text);
            RefreshFields();
        },
        this);

    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 4; ++i) layout->addWidget(boxes_[i].box);
    auto* delayRow = new QHBoxLayout;
    delayRow->addWidget(new QLabel(QStringLiteral("Delay between songs: "), this));
    delayRow->addWidget(delay_);
    delayRow->addWidget(new QLabel(QStringLiteral("second(s)."), this));
    delayRow->addStretch(1);
    layout->addLayout(delayRow);
    layout->addWidget(boxes_[4].box);
    auto* windowRow = new QHBoxLayout;
    windowRow->addSpacing(20);
    windowRow->addWidget(new QLabel(QStringLiteral("To which window?"), this));
    windowRow->addWidget(window_, 1);
    layout->addLayout(windowRow);
    layout->addWidget(boxes_[5].box);
    layout->addWidget(boxes_[6].box);
    auto* channelRow = new QHBoxLayout;
    channelRow->addWidget(new QLabel(QStringLiteral("Public Broadcasts go to chan(s):"), this));
    channelRow->addWidget(channels_, 1);
    layout->addLayout(channelRow);
    layout->addStretch(1);

    // Of the seven boxes only this one sets changed_. Loading the page does not, because
    // setChecked sends no clicked signal.
    connect(altRandom_, &QCheckBox::clicked, this, [this] { changed_ = true; });
}

void CDlgOptGeneral::OnSetActive()
{
    pageIndex_ = kPageIndex;
    // Any nonzero setting shows as checked and is written back as 1, so a stored 5 becomes 1 once
    // the page is left.
    for (const SBox& b : boxes_) b.box->setChecked(*b.setting != 0);
    delay_->Load();
    RefreshFields();
}

void CDlgOptGeneral::OnKillActive()
{
    // Text still being edited is committed here, since leaving the page would otherwise lose it.
    window_->CommitIfEditing();
    channels_->CommitIfEditing();
    for (const SBox& b : boxes_) *b.setting = b.box->isChecked() ? 1 : 0;
    delay_->Commit();
}

void CDlgOptGeneral::RefreshFields()
{
    // A commit in either field refreshes both, and this check keeps half-typed text in the other
    // one.
    for (CPlaceholderField* f : {window_, channels_})
        if (!f->IsEditing()) f->Refresh();
}
