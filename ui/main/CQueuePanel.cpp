// CQueuePanel: the Queue group: list box, reorder buttons, Play Now, Cycle Queue, Shuffle, CLEAR.
#include "ui/main/CQueuePanel.h"

#include "ui/common/MakeButton.h"

#include <QGridLayout>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CQueuePanel::CQueuePanel(QWidget* parent) : QGroupBox(QStringLiteral("Queue"), parent)
{
    setObjectName(QStringLiteral("queueGroup"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("queueList"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setMinimumSize(200, 240);
    // Every line is one file name in one font: measuring each line again on every insert
    // makes a burst of remote requests cost quadratic time.
    list_->setUniformItemSizes(true);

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
    layout->addWidget(list_, 1);
    layout->addLayout(grid);
}

std::vector<int> CQueuePanel::SelectedLines() const
{
    std::vector<int> lines;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->isSelected()) lines.push_back(i);
    return lines;
}

void CQueuePanel::SelectLines(const std::vector<int>& lines, int caret)
{
    QItemSelectionModel* model = list_->selectionModel();
    QItemSelection selection;
    for (int line : lines) {
        if (line < 0 || line >= list_->count()) continue;
        QModelIndex index = list_->model()->index(line, 0);
        selection.select(index, index);
    }
    if (caret >= 0 && caret < list_->count())
        model->setCurrentIndex(list_->model()->index(caret, 0), QItemSelectionModel::NoUpdate);
    model->select(selection, QItemSelectionModel::ClearAndSelect);
}

int CQueuePanel::CaretLine() const
{
    return list_->currentRow();
}

bool CQueuePanel::IsLineSelected(int line) const
{
    return line >= 0 && line < list_->count() && list_->item(line)->isSelected();
}
