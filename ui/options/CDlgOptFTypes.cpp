// CDlgOptFTypes: the three rows of kind switches, the player fields and their delays.
#include "ui/options/CDlgOptFTypes.h"

#include "app/OptionRules.h"
#include "player/CJinglorSettings.h"
#include "ui/common/MakeButton.h"
#include "ui/common/PlayerPrograms.h"
#include "ui/common/TextCodec.h"
#include "ui/editor/CDlgIgnoreList.h"
#include "ui/options/CDelayField.h"
#include "ui/options/CPlaceholderField.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// These tables share one index, the kind from 0 to 3, which also indexes the arrays in the
// settings. Entry 0 is empty in the three player tables because the first kind gets no player
// group, so loops over players run from 1 to 3.
const char* const kKindNames[4] = {"MIDI", "MOD", "MP3", "RA"};
const char* const kKindKeys[4] = {"Midi", "Mod", "Mp3", "Ra"};
const char* const kPlayerLabels[4] = {"", "MOD Player:", "MP3 Player:", "RealAudio Player:"};
const char* const kPlayerNames[4] = {"", "modPlayer", "mp3Player", "raPlayer"};
const char* const kBrowseCaptions[4] = {"", "Locate your MOD Player", "Locate your MP3 Player",
                                        "Locate your RealAudio Player"};

QCheckBox* MakeCheck(const QString& text, const QString& name, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

}  // namespace

// Builds a grid of three rows by four kinds, then one group for each of the three players. The
// check boxes are loaded later by OnSetActive and reach the settings in OnKillActive, whereas the
// player fields and delays store through their own commits.
CDlgOptFTypes::CDlgOptFTypes(CJinglorSettings& settings, int& pageIndex, CIgnoreList& ignore,
                             IFileSystem& fs, IPrompter& prompter, QWidget* parent)
    : COptionsPage(settings, pageIndex, parent), ignore_(ignore), fs_(fs), prompter_(prompter)
{
    setObjectName(QStringLiteral("fileTypesPage"));
    auto* grid = new QGridLayout;
    const char* rows[3] = {"Allow Playback:", "Auto-Request:", "Show to Public:"};
    const char* rowKeys[3] = {"play", "autoRequest", "broadcast"};
    // Pointers to the member arrays let one loop fill all three. Row 1 with kind 2, for example,
    // fills autoRequest_[2], names it autoRequestMp3Check and puts it in grid column 3, since
    // column 0 holds the row's label.
    std::array<QCheckBox*, 4>* boxes[3] = {&play_, &autoRequest_, &broadcast_};
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(new QLabel(QString::fromLatin1(rows[row]), this), row, 0);
        for (int kind = 0; kind < 4; ++kind) {
            (*boxes[row])[kind] =
                MakeCheck(QString::fromLatin1(kKindNames[kind]),
                          QString::fromLatin1(rowKeys[row]) + QString::fromLatin1(kKindKeys[kind]) +
                              QStringLiteral("Check"),
                          this);
            grid->addWidget((*boxes[row])[kind], row, kind + 1);
        }
    }
    QPushButton* except = MakeButton(QStringLiteral("Except..."), "exceptButton", this);
    // The kinds take columns 1 to 4, so column 5 is the first free one; row 1 puts the button
    // beside the Auto-Request boxes.
    grid->addWidget(except, 1, 5);
    color_ = MakeCheck(QStringLiteral("In Color"), QStringLiteral("colorBroadcastCheck"), this);
    grid->addWidget(color_, 2, 5);
    // Column 6 is empty and takes the spare width, which keeps the boxes together at the left.
    grid->setColumnStretch(6, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    for (int kind = 1; kind <= 3; ++kind) {
        auto* group = new QGroupBox(QString::fromLatin1(kPlayerLabels[kind]), this);
        const QString base = QString::fromLatin1(kPlayerNames[kind]);
        group->setObjectName(base + QStringLiteral("Group"));
        // Both lambdas capture kind by value, so each field stays tied to its own player after the
        // loop ends. The first supplies the stored path, the second receives the text to commit.
        players_[kind] = new CPlaceholderField(
            (std::string(kPlayerNames[kind]) + "Edit").c_str(), kNoPlayerPlaceholder,
            [this, kind] { return settings_.Players[kind]; },
            [this, kind](const std::string& text) { CommitPlayer(kind, text); }, group);
        browse_[kind] = MakeButton(QStringLiteral("?"), "", group);
        browse_[kind]->setObjectName(base + QStringLiteral("BrowseButton"));
        browse_[kind]->setMaximumWidth(32);
        problems_[kind] = new QLabel(group);
        problems_[kind]->setObjectName(base + QStringLiteral("ProblemLabel"));
        problems_[kind]->setWordWrap(true);
        problems_[kind]->setStyleSheet(QStringLiteral("color: #b00000;"));
        // The delay field is bound to this element of the settings and writes there without help
        // from the page. Its name may come from a temporary string because CDelayField copies it
        // into a QString at once.
        delays_[kind] = new CDelayField((std::string(kPlayerNames[kind]) + "Delay").c_str(),
                                        settings_.Delays[kind], group);

        auto* pathRow = new QHBoxLayout;
        pathRow->addWidget(players_[kind], 1);
        pathRow->addWidget(browse_[kind]);
        auto* delayRow = new QHBoxLayout;
        delayRow->addWidget(new QLabel(QStringLiteral("Allow:"), group));
        delayRow->addWidget(delays_[kind]);
        delayRow->addWidget(
            new QLabel(QStringLiteral("second(s) for this program to load."), group));
        delayRow->addStretch(1);
        auto* box = new QVBoxLayout(group);
        box->addLayout(pathRow);
        box->addWidget(problems_[kind]);
        box->addLayout(delayRow);
        layout->addWidget(group);

        connect(browse_[kind], &QPushButton::clicked, this, [this, kind] { Browse(kind); });
    }
    layout->addStretch(1);

    // The clicked signal comes from the user's action and not from setChecked, so loading the
    // boxes or unchecking them in ApplyPlayBoxes does not mark the page as changed.
    for (QCheckBox* box : play_)
        connect(box, &QCheckBox::clicked, this, [this] { changed_ = true; });
    connect(except, &QPushButton::clicked, this, [this] {
        CDlgIgnoreList dlg(ignore_, &prompter_, this);
        dlg.exec();
    });
}

void CDlgOptFTypes::OnSetActive()
{
    pageIndex_ = kPageIndex;
    for (int kind = 0; kind < 4; ++kind) {
        play_[kind]->setChecked(settings_.Play[kind] != 0);
        autoRequest_[kind]->setChecked(settings_.AutoRequest[kind] != 0);
        broadcast_[kind]->setChecked(settings_.Broadcast[kind] != 0);
    }
    color_->setChecked(settings_.ColorBroadcast != 0);
    for (int kind = 1; kind <= 3; ++kind) {
        delays_[kind]->Load();
        ShowProblem(kind);
    }
    // Must follow the loading loop: a kind that the rule disables ends up unchecked even if its
    // stored flag was just loaded as on.
    ApplyPlayBoxes();
    RefreshFields();
}

void CDlgOptFTypes::OnKillActive()
{
    // Pending paths go first. Such a commit can reach CommitPlayer, whose ApplyPlayBoxes may
    // uncheck a play box, and the loop below has to store the box as it stands after that.
    for (int kind = 1; kind <= 3; ++kind) players_[kind]->CommitIfEditing();
    for (int kind = 0; kind < 4; ++kind) {
        // Flags are stored as 1 or 0, while loading takes any nonzero value as checked.
        settings_.Play[kind] = play_[kind]->isChecked() ? 1 : 0;
        settings_.AutoRequest[kind] = autoRequest_[kind]->isChecked() ? 1 : 0;
        settings_.Broadcast[kind] = broadcast_[kind]->isChecked() ? 1 : 0;
    }
    settings_.ColorBroadcast = color_->isChecked() ? 1 : 0;
    // The delays too: one typed and left by closing the sheet with Enter is clamped here.
    for (int kind = 1; kind <= 3; ++kind) delays_[kind]->Commit();
}

void CDlgOptFTypes::CommitPlayer(int kind, const std::string& text)
{
    // The setting is updated before anything is redrawn, because the label, the boxes and the
    // fields below all take their state from the settings and not from the typed text.
    AcceptPlayerPath(text, fs_, settings_.Players[kind]);
    ShowProblem(kind);
    ApplyPlayBoxes();
    RefreshFields();
}

void CDlgOptFTypes::Browse(int kind)
{
    const QString chosen = BrowseForPlayer(this, QString::fromLatin1(kBrowseCaptions[kind]), kind,
                                           ToQString(settings_.Players[kind]));
    // An empty result leaves the stored player and the page as they were.
    if (chosen.isEmpty()) return;
    // A chosen path is stored directly, without the AcceptPlayerPath step that typed text goes
    // through; ShowProblem then reports on it.
    settings_.Players[kind] = FromQString(chosen);
    ShowProblem(kind);
    RefreshFields();
    ApplyPlayBoxes();
}

void CDlgOptFTypes::ApplyPlayBoxes()
{
    const std::array<bool, 4> enabled = ApplyPlayBoxRule(settings_);
    for (int kind = 0; kind < 4; ++kind) {
        // Unchecking as well as disabling makes OnKillActive store 0 for this kind. When the kind
        // is enabled again the box is not checked again by itself.
        if (!enabled[kind]) play_[kind]->setChecked(false);
        play_[kind]->setEnabled(enabled[kind]);
    }
}

void CDlgOptFTypes::RefreshFields()
{
    for (int kind = 1; kind <= 3; ++kind) {
        // A commit in one field refreshes all three, so a field that is still being edited is
        // skipped to keep its text.
        if (!players_[kind]->IsEditing()) players_[kind]->Refresh();
    }
}

void CDlgOptFTypes::ShowProblem(int kind)
{
    // The stored path is examined, so callers must write the setting before they call this. An
    // empty answer hides the label, which also frees its space in the layout.
    const QString problem = PlayerPathProblem(ToQString(settings_.Players[kind]));
    problems_[kind]->setText(problem);
    problems_[kind]->setVisible(!problem.isEmpty());
}
