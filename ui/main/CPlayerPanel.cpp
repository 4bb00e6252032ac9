// CPlayerPanel: the "Player" group.
#include "ui/main/CPlayerPanel.h"

#include "ui/common/MakeButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds the group's widgets first and then arranges them in nested layouts, with no signal
// connected and no song text filled in. Fields made by this helper refuse typing but still take
// setText from code, and their text can be selected and copied. The widgets are children of the
// group box, which deletes them.
QLineEdit* MakeField(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

}  // namespace

// Qt's default Tab order follows creation, so the order of these statements, not the layouts
// below, decides how focus moves: the three fields, Repeat to Remove, then Options, Mixer and
// Help.
CPlayerPanel::CPlayerPanel(QWidget* parent) : QGroupBox(QStringLiteral("Player"), parent)
{
    setObjectName(QStringLiteral("playerGroup"));
    file_ = MakeField("songFileEdit", this);
    title_ = MakeField("songTitleEdit", this);
    desc_ = MakeField("songDescEdit", this);
    time_ = new QLabel(this);
    time_->setObjectName(QStringLiteral("timeLabel"));
    time_->setAlignment(Qt::AlignCenter);
    length_ = new QLabel(this);
    length_->setObjectName(QStringLiteral("lengthLabel"));
    length_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("songProgress"));
    progress_->setTextVisible(false);
    // The range comes before the value because setValue ignores numbers outside it. With 0 to 100,
    // a value of 25 fills a quarter of the bar.
    progress_->setRange(0, 100);
    progress_->setValue(0);
    repeat_ = MakeButton(QStringLiteral("Repeat"), "repeatButton", this);
    stop_ = MakeButton(QStringLiteral("Stop"), "stopButton", this);
    play_ = MakeButton(QStringLiteral("PLAY"), "playButton", this);
    edit_ = MakeButton(QStringLiteral("Edit"), "songEditButton", this);
    remove_ = MakeButton(QStringLiteral("Remove"), "songRemoveButton", this);
    ddeStatus_ = new QLabel(this);
    ddeStatus_->setObjectName(QStringLiteral("ddeStatusLabel"));
    options_ = MakeButton(QStringLiteral("&Options"), "optionsButton", this);
    mixer_ = MakeButton(QStringLiteral("&Mixer"), "mixerButton", this);
    help_ = MakeButton(QStringLiteral("&Help"), "helpButton", this);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("File: "), this), 0, 0);
    fields->addWidget(file_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Title: "), this), 1, 0);
    fields->addWidget(title_, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Desc: "), this), 2, 0);
    fields->addWidget(desc_, 2, 1);

    auto* timeRow = new QHBoxLayout;
    // Stretch 1 gives the time label all the spare width, so its text is centred in what the
    // length label leaves over, not in the whole row.
    timeRow->addWidget(time_, 1);
    timeRow->addWidget(length_);
    auto* playerButtons = new QHBoxLayout;
    playerButtons->addWidget(repeat_);
    playerButtons->addWidget(stop_);
    playerButtons->addWidget(play_);
    // The stretch takes the spare width, which keeps Edit and Remove at the right edge.
    playerButtons->addStretch(1);
    playerButtons->addWidget(edit_);
    playerButtons->addWidget(remove_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ddeStatus_, 1);
    bottom->addWidget(options_);
    bottom->addWidget(mixer_);
    bottom->addWidget(help_);

    // Passing this installs the layout on the group box; the rows built above have no parent until
    // addLayout hands them over.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(timeRow);
    layout->addWidget(progress_);
    layout->addLayout(playerButtons);
    layout->addLayout(bottom);
}
