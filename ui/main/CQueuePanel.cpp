// CQueuePanel: the Queue group: list box, reorder buttons, Play Now, Cycle Queue, Shuffle, CLEAR.
#include "ui/main/CQueuePanel.h"

#include "library/CQueueListSelection.h"
#include "ui/common/MakeButton.h"
#include "ui/main/CQueueListModel.h"
#include "ui/main/CQueueListView.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the queue group and answers questions about the selection from the list model; the panel
// itself keeps just a cached copy of the selected indexes. The constructor makes the list, the
// model and the buttons and lays them out, but connects no clicks, so reacting to a button is left
// to the code that fetches it through an accessor. SelectLines changes the model first and scrolls
// the view afterwards.
CQueuePanel::CQueuePanel(QWidget* parent) : QGroupBox(QStringLiteral("Queue"), parent)
{
    setObjectName(QStringLiteral("queueGroup"));
    list_ = new CQueueListView(this);
    list_->setObjectName(QStringLiteral("queueList"));
    model_ = new CQueueListModel(list_);
    list_->SetModel(model_);
    list_->setMinimumSize(200, 240);

    up_ = MakeButton(QStringLiteral("UP"), "queueUpButton", this);
    down_ = MakeButton(QString(), "queueDownButton", this);
    down_->setToolTip(QStringLiteral("Down"));
    top_ = MakeButton(QStringLiteral("TOP"), "queueTopButton", this);
    bottom_ = MakeButton(QStringLiteral("BOT"), "queueBottomButton", this);
    playNow_ = MakeButton(QStringLiteral("Play Now"), "queuePlayNowButton", this);
    cycle_ = MakeButton(QString(), "cycleQueueButton", this);
    cycle_->setCheckable(true);
    cycle_->setToolTip(QStringLiteral("Cycle Queue"));
    shuffle_ = MakeButton(QStringLiteral("Shuffle"), "shuffleButton", this);
    clear_ = MakeButton(QStringLiteral("CLEAR"), "clearQueueButton", this);

    auto* grid = new QGridLayout;
    grid->addWidget(top_, 0, 0);
    grid->addWidget(up_, 0, 1);
    grid->addWidget(down_, 0, 2);
    grid->addWidget(bottom_, 0, 3);
    grid->addWidget(playNow_, 1, 0, 1, 2);
    grid->addWidget(cycle_, 1, 2);
    grid->addWidget(shuffle_, 2, 0, 1, 2);
    grid->addWidget(clear_, 2, 2, 1, 2);

    auto* layout = new QVBoxLayout(this);
    // Stretch 1 gives spare height to the list and none to the button grid.
    layout->addWidget(list_, 1);
    layout->addLayout(grid);
}

std::vector<int> CQueuePanel::SelectedLines() const
{
    const CQueueListSelection& selection = model_->Selection();
    // The flag is needed beside the revision: selectedRevision_ starts at 0, so a selection still
    // at revision 0 would otherwise look as if it had been read already.
    if (!selectedRead_ || selectedRevision_ != selection.GetRevision()) {
        selected_ = selection.GetLines();
        selectedRevision_ = selection.GetRevision();
        selectedRead_ = true;
    }
    return selected_;
}

bool CQueuePanel::HasSelectedLines() const { return model_->Selection().GetSelectedCount() > 0; }

void CQueuePanel::SelectLines(const std::vector<int>& lines, int caret)
{
    // The lines may have been added a moment ago.
    model_->FlushAddedLines();
    model_->ChangeSelection([&](CQueueListSelection& s) { s.SelectOnly(lines, caret); });
    // The caret is read back from the model rather than taken from the argument, so the scroll
    // follows whatever the selection settled on.
    list_->ScrollToLine(model_->Selection().GetCaret());
}

int CQueuePanel::CaretLine() const { return model_->Selection().GetCaret(); }

bool CQueuePanel::IsLineSelected(int line) const { return model_->Selection().IsSelected(line); }
