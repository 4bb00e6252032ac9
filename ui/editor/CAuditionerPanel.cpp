// CAuditionerPanel: the combo's rows kept as the core wrote them, and the box's layout.
#include "ui/editor/CAuditionerPanel.h"

#include "ui/common/Icons.h"
#include "ui/common/MakeButton.h"
#include "ui/common/TextCodec.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Lays out the box and keeps the waiting files twice: as the original bytes in rows_ and as
// converted text in the combo. SetRows fills both in the same order, so a combo index is also an
// index into rows_, and Selection and RowText together give the chosen file's exact bytes. Play,
// Save File and Delete are kept as members because SetFileCommandsEnabled switches them together,
// while Rescan and Stop are left alone. The buttons get object names here, but no click handlers.
CAuditionerPanel::CAuditionerPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Auditioner"), parent)
{
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("auditionCombo"));
    QPushButton* rescan = MakeButton(QStringLiteral("Rescan"), "rescanButton", this);
    QPushButton* stop = MakeButton(QString(), "stopButton", this);
    stop->setIcon(GetIconByResource(168));
    stop->setToolTip(QStringLiteral("Stop"));
    play_ = MakeButton(QString(), "playButton", this);
    play_->setIcon(GetIconByResource(163));
    play_->setToolTip(QStringLiteral("Play"));
    saveFile_ = MakeButton(QStringLiteral("Save File"), "saveFileButton", this);
    delete_ = MakeButton(QStringLiteral("Delete"), "auditionDeleteButton", this);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("auditionStatus"));
    status_->setAlignment(Qt::AlignCenter);
    status_->setWordWrap(true);
    // Room for two lines is reserved, so a status that wraps once does not push the layout about.
    status_->setMinimumHeight(status_->fontMetrics().lineSpacing() * 2);

    auto* comboRow = new QHBoxLayout;
    comboRow->addWidget(new QLabel(QStringLiteral("File:"), this));
    comboRow->addWidget(combo_, 1);
    comboRow->addWidget(rescan);
    auto* playRow = new QHBoxLayout;
    playRow->addWidget(stop);
    playRow->addWidget(play_);
    playRow->addWidget(saveFile_);
    playRow->addWidget(delete_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(comboRow);
    layout->addLayout(playRow);
    layout->addWidget(status_);
}

void CAuditionerPanel::SetRows(const std::vector<std::string>& rows)
{
    // Stored before the combo changes, because clear() and addItems() can signal a new index, and
    // a slot that then calls RowText must find the new rows.
    rows_ = rows;
    combo_->clear();
    QStringList items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const std::string& row : rows) items << ToQString(row);
    combo_->addItems(items);
    // Filling an empty combo makes its first item current, so the selection is taken back here;
    // nothing is chosen until the user or SelectRow picks a row.
    combo_->setCurrentIndex(-1);
}

// Reads rows_, not the combo, since the shown text cannot always be turned back: a lone byte 0xE9
// is shown as é, which FromQString would write as the two bytes 0xC3 0xA9. Row -1, meaning no
// selection, gives an empty string.
std::string CAuditionerPanel::RowText(int row) const
{
    return row >= 0 && row < RowCount() ? rows_[row] : std::string();
}

int CAuditionerPanel::Selection() const { return combo_->currentIndex(); }

void CAuditionerPanel::SelectRow(int row)
{
    combo_->setCurrentIndex(row >= 0 && row < RowCount() ? row : -1);
}

void CAuditionerPanel::SetStatus(const std::string& text) { status_->setText(ToQString(text)); }

void CAuditionerPanel::SetFileCommandsEnabled(bool enabled)
{
    for (QPushButton* b : {play_, saveFile_, delete_}) b->setEnabled(enabled);
}
