// CQueueListModel: the Queue list box as a list model over the Queue itself.
//
// Line i shows Queue entry i, read from the CQueueList when the view paints it, so a Queue
// of a million names costs no item per line. The model is the Queue's listener: the Queue
// tells it each change, and it tells the view just those rows: taking the head of the Queue
// removes one row, a move repaints the moved lines, a clear resets the model.
//
// Other users may queue hundreds of songs a second, and each row the view learns of costs
// it a layout and a paint of the whole list (milliseconds), during which the next request
// waits. So lines added one at a time are told in one rowsInserted at most every
// kAddedLinesMs; every other change, and FlushAddedLines, tells them first, so a line index always
// means the same line to the core and the view.
#pragma once

#include "library/IQueueListener.h"

#include <QAbstractListModel>
#include <QTimer>

#include <vector>

class CQueueList;

class CQueueListModel final : public QAbstractListModel, public IQueueListener {
    Q_OBJECT
public:
    static constexpr int kAddedLinesMs = 50;

    explicit CQueueListModel(QObject* parent = nullptr);
    ~CQueueListModel() override;

    // Listens to `queue` (and no longer to the one before) and shows its lines; null for none.
    void SetQueue(CQueueList* queue);

    // The list view asks for the index of every line each time it lays the list out: this
    // one answers without the two virtual calls of the general check.
    QModelIndex index(int row, int column = 0,
                      const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // IQueueListener.
    void OnQueueInserted(int first, int count) override;
    // A run of neighbours is one row removal, and many scattered lines are one reset.
    void OnQueueRemoved(const std::vector<int>& positions) override;
    void OnQueueChanged(int first, int last) override;
    void OnQueueReset() override;

    // Tells the view the added lines it has not been told of yet.
    void FlushAddedLines();
    // Lines added and not yet told to the view.
    int PendingLines() const { return pending_; }
    // True while the view is being told of a change of the Queue: the selection changes this
    // makes are the Queue's doing, not the user's.
    bool IsFollowingQueue() const { return following_ > 0; }

private:
    void Reset();

    CQueueList* queue_ = nullptr;
    int rows_ = 0;  // the lines the view knows
    int pending_ = 0;
    int following_ = 0;
    QTimer flush_;
};
