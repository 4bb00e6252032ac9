// CWiz_OptFileTypes: the file-types page's widgets.
#include "ui/wizard/CWiz_OptFileTypes.h"

#include "ui/common/TextCodec.h"
#include "ui/wizard/WizardLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Lays out the play, auto-request and broadcast boxes for four media kinds and passes their states
// to and from core_. The widgets sit in arrays with the kind as index, and the core's Play,
// AutoRequest, Broadcast and Players arrays use the same index. ReadFields copies the boxes into
// the core and Refresh copies the core back, so a click handler reads first, lets the core act,
// then refreshes. Leaving the page reads the boxes once more before the core's OnKillActive runs.
QCheckBox* Box(const QString& text, const QString& name, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

// Indexed by kind, and used to build object names: kind 1 gives playModBox, autoRequestModBox and
// broadcastModBox, and in lower case modPlayerEdit and modBrowseButton. The order has to match the
// caption arrays in the constructor.
const char* const kKindNames[4] = {"Midi", "Mod", "Mp3", "Ra"};

}  // namespace

CWiz_OptFileTypes::CWiz_OptFileTypes(CJinglorSettings& settings, IWizardHost& host, QWidget* parent)
    : CWizardPage(kDialogId, QStringLiteral("Filetype-Specific Options"), parent),
      core_(settings, host)
{
    setObjectName(QStringLiteral("wizOptFileTypes"));
    QLabel* intro = WizardLabel(
        QStringLiteral("Jinglor needs to know what types of files it should work with.\nPlease "
                       "set up the following options below:"),
        "fileTypesText", this);
    QLabel* playText =
        WizardLabel(QStringLiteral("Which types of files should Jinglor play?"), "playText", this);
    const QString playTexts[4] = {QStringLiteral("MIDIs"), QStringLiteral("MODs with:"),
                                  QStringLiteral("MP3s with:"), QStringLiteral("RealAudio:")};
    auto* playGrid = new QGridLayout;
    for (int kind = 0; kind < 4; ++kind) {
        const QString name = QString::fromLatin1(kKindNames[kind]);
        play_[kind] =
            Box(playTexts[kind], QStringLiteral("play") + name + QStringLiteral("Box"), this);
        playGrid->addWidget(play_[kind], kind, 0);
        // The MIDI row ends with its box; players_[0] and browse_[0] stay null, which Refresh and
        // the connecting loop allow for.
        if (kind == 0) continue;
        players_[kind] = new QLineEdit(this);
        players_[kind]->setObjectName(name.toLower() + QStringLiteral("PlayerEdit"));
        players_[kind]->setReadOnly(true);
        browse_[kind] = new QPushButton(QStringLiteral("!"), this);
        browse_[kind]->setObjectName(name.toLower() + QStringLiteral("BrowseButton"));
        browse_[kind]->setAutoDefault(false);
        // The glyph's width plus 24 pixels: a glyph 4 pixels wide gives a button of 28.
        browse_[kind]->setFixedWidth(
            browse_[kind]->fontMetrics().horizontalAdvance(QStringLiteral("!")) + 24);
        playGrid->addWidget(players_[kind], kind, 1);
        playGrid->addWidget(browse_[kind], kind, 2);
    }
    playGrid->setColumnStretch(1, 1);

    QLabel* requestText = WizardLabel(
        QStringLiteral("If you use mIRC, you can have Jinglor automatically request files that "
                       "you don't have from other users as they play them.\nWhich types of files "
                       "do you want to Auto-Request?"),
        "autoRequestText", this);
    const QString kindTexts[4] = {QStringLiteral("MIDIs"), QStringLiteral("MODs"),
                                  QStringLiteral("MP3s"), QStringLiteral("RealAudio")};
    auto* requestRow = new QHBoxLayout;
    QLabel* broadcastText = WizardLabel(
        QStringLiteral("While you're on the IRC, you can also broadcast the files you're "
                       "playing.  Other users will be able to see and request what you're "
                       "playing, make suggestions, etc.  Which types of files do you want to "
                       "Broadcast?"),
        "broadcastText", this);
    auto* broadcastRow = new QHBoxLayout;
    for (int kind = 0; kind < 4; ++kind) {
        const QString name = QString::fromLatin1(kKindNames[kind]);
        autoRequest_[kind] = Box(
            kindTexts[kind], QStringLiteral("autoRequest") + name + QStringLiteral("Box"), this);
        broadcast_[kind] =
            Box(kindTexts[kind], QStringLiteral("broadcast") + name + QStringLiteral("Box"), this);
        requestRow->addWidget(autoRequest_[kind]);
        broadcastRow->addWidget(broadcast_[kind]);
    }
    requestRow->addStretch(1);
    broadcastRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addSpacing(6);
    layout->addWidget(playText);
    layout->addLayout(playGrid);
    layout->addSpacing(6);
    layout->addWidget(requestText);
    layout->addLayout(requestRow);
    layout->addSpacing(6);
    layout->addWidget(broadcastText);
    layout->addLayout(broadcastRow);
    layout->addStretch(1);

    // Starts at 1 because there is no browse button 0 to connect. The MIDI box and the
    // auto-request and broadcast boxes have no handler; ReadFields picks them up.
    for (int kind = 1; kind < 4; ++kind) {
        connect(browse_[kind], &QPushButton::clicked, this, [this, kind] {
            // Without this the Refresh below would put back the core's older values and undo boxes
            // ticked since the last read.
            ReadFields();
            core_.Browse(kind);
            Refresh();
        });
        // A check box changes its state before it emits clicked, so ReadFields already stores the
        // new value in Play[kind] when ClickPlay runs.
        connect(play_[kind], &QCheckBox::clicked, this, [this, kind] {
            ReadFields();
            core_.ClickPlay(kind);
            Refresh();
        });
    }
}

// The player paths are left out: their fields are read-only and the core holds the text.
void CWiz_OptFileTypes::ReadFields()
{
    for (int kind = 0; kind < 4; ++kind) {
        core_.Play[kind] = play_[kind]->isChecked() ? 1 : 0;
        core_.AutoRequest[kind] = autoRequest_[kind]->isChecked() ? 1 : 0;
        core_.Broadcast[kind] = broadcast_[kind]->isChecked() ? 1 : 0;
    }
}

// setChecked does not emit clicked, so this does not set off the handlers above.
void CWiz_OptFileTypes::Refresh()
{
    for (int kind = 0; kind < 4; ++kind) {
        play_[kind]->setChecked(core_.Play[kind] != 0);
        autoRequest_[kind]->setChecked(core_.AutoRequest[kind] != 0);
        broadcast_[kind]->setChecked(core_.Broadcast[kind] != 0);
        if (players_[kind]) players_[kind]->setText(ToQString(core_.Players[kind]));
    }
}

void CWiz_OptFileTypes::OnSetActive()
{
    core_.OnSetActive();
    Refresh();
}

bool CWiz_OptFileTypes::OnKillActive()
{
    // The core sees the boxes only through its own arrays, so they must be filled before it acts.
    ReadFields();
    return core_.OnKillActive();
}
