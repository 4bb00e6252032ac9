// CQueueListModel: the Queue list box as a list model over the Queue itself.
//
// Line i shows Queue entry i, read from the CQueueList when the view paints it, so a Queue
// of a million names costs no item per line. The core tells the model what changed through
// the list box sink (a refill, one added line) and the line operations below, and the model
// tells the view just those rows: taking the head of the Queue removes one row, a move
// repaints the moved lines, a refill resets the model.
//
// Other users may queue hundreds of songs a second, and each row the view learns of costs
// it a layout and a paint of the whole list (milliseconds), during which the next request
// waits. So added lines are told in one rowsInserted at most every kAddedLinesMs; every other
// change, and FlushAddedLines, tells them first, so a line index always means the same line
// to the core and the view.
#pragma once

#include "platform/IListSink.h"

#include <QAbstractListModel>
#include <QTimer>

#include <vector>

class CQueueList;

class CQueueListModel final : public QAbstractListModel, public IListBoxSink {
    Q_OBJECT
public:
    static constexpr int kAddedLinesMs = 50;

    explicit CQueueListModel(QObject* parent = nullptr);

    // The Queue the lines show; the model starts with no lines.
    void SetQueue(const CQueueList* queue);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // IListBoxSink. Between BeginFill and EndFill the lines are counted only, and the view
    // learns of them in one reset.
    void ResetContent() override;
    void AddString(const std::string& text) override;
    void BeginFill() override;
    void EndFill() override;

    // Line operations that follow a change the Queue has already made.
    void RemoveLine(int line);
    // Removes the lines (ascending, inside the list) as one change: a run of neighbours is one
    // row removal, and many scattered lines are one reset.
    void RemoveLines(const std::vector<int>& lines);
    // Line `line` now shows another entry.
    void LineChanged(int line);

    // Tells the view the added lines it has not been told of yet.
    void FlushAddedLines();
    // Lines added and not yet told to the view.
    int PendingLines() const { return pending_; }

private:
    void ForgetLines();

    const CQueueList* queue_ = nullptr;
    int rows_ = 0;  // the lines the view knows
    int pending_ = 0;
    bool filling_ = false;
    QTimer flush_;
};
