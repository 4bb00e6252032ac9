// CQueuePanel: the Queue group: list box, reorder buttons, Play Now, Cycle Queue, Shuffle, CLEAR.
#include "ui/main/CQueuePanel.h"

#include "ui/common/MakeButton.h"
#include "ui/main/CQueueListModel.h"
#include "ui/main/CQueueListView.h"

#include <QGridLayout>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CQueuePanel::CQueuePanel(QWidget* parent) : QGroupBox(QStringLiteral("Queue"), parent)
{
    setObjectName(QStringLiteral("queueGroup"));
    list_ = new CQueueListView(this);
    list_->setObjectName(QStringLiteral("queueList"));
    model_ = new CQueueListModel(list_);
    list_->setModel(model_);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setMinimumSize(200, 240);
    // Every line is one file name in one font: measuring each line again on every insert
    // makes a burst of remote requests cost quadratic time.
    list_->setUniformItemSizes(true);
    // What the kept selection depends on: the selection, and the lines it counts.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CQueuePanel::ForgetSelection);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &CQueuePanel::ForgetSelection);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &CQueuePanel::ForgetSelection);
    connect(model_, &QAbstractItemModel::rowsMoved, this, &CQueuePanel::ForgetSelection);
    connect(model_, &QAbstractItemModel::modelReset, this, &CQueuePanel::ForgetSelection);
    connect(model_, &QAbstractItemModel::layoutChanged, this, &CQueuePanel::ForgetSelection);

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
    if (selected_) return *selected_;
    std::vector<int> lines;
    const QItemSelection selection = list_->selectionModel()->selection();
    bool ascending = true;
    for (const QItemSelectionRange& range : selection) {
        const int top = range.top();
        const int bottom = range.bottom();
        if (!lines.empty() && top <= lines.back()) ascending = false;
        for (int row = top; row <= bottom; ++row) lines.push_back(row);
    }
    // Ranges come in the order they were selected in, and a click-and-extend can overlap
    // them; a selection made in one go is in order already.
    if (!ascending) {
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    }
    selected_ = lines;
    return lines;
}

bool CQueuePanel::HasSelectedLines() const { return list_->selectionModel()->hasSelection(); }

void CQueuePanel::SelectLines(const std::vector<int>& lines, int caret)
{
    // The lines may have been added a moment ago.
    model_->FlushAddedLines();
    QItemSelectionModel* selectionModel = list_->selectionModel();
    const int count = model_->rowCount();
    // Neighbouring lines go in as one range each.
    QItemSelection selection;
    std::vector<int> selected;
    selected.reserve(lines.size());
    bool ascending = true;
    std::size_t i = 0;
    while (i < lines.size()) {
        const int first = lines[i];
        int last = first;
        while (i + 1 < lines.size() && lines[i + 1] == last + 1) last = lines[++i];
        ++i;
        if (first < 0 || last >= count) continue;
        if (!selected.empty() && first <= selected.back()) ascending = false;
        for (int line = first; line <= last; ++line) selected.push_back(line);
        selection.append(QItemSelectionRange(model_->index(first, 0), model_->index(last, 0)));
    }
    if (caret >= 0 && caret < count)
        selectionModel->setCurrentIndex(model_->index(caret, 0), QItemSelectionModel::NoUpdate);
    // Cleared first, then selected: replacing one selection of many ranges by another in a
    // single step makes the selection model compare every old range with every new one.
    if (selectionModel->hasSelection()) selectionModel->clearSelection();
    selectionModel->select(selection, QItemSelectionModel::Select);
    // Just selected: what a read would find, unless the lines came out of order.
    if (ascending) selected_ = std::move(selected);
}

int CQueuePanel::CaretLine() const
{
    const QModelIndex current = list_->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

bool CQueuePanel::IsLineSelected(int line) const
{
    return line >= 0 && line < model_->rowCount() &&
           list_->selectionModel()->isSelected(model_->index(line, 0));
}
