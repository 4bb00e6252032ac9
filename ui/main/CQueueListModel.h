// CQueueListModel: the Queue list box as a list model over the Queue itself.
//
// Line i shows Queue entry i, read from the CQueueList when the view paints it, so a Queue
// of a million names costs no item per line. The model is the Queue's listener: the Queue
// tells it each change, and it tells the view just those rows: taking the head of the Queue
// removes one row, a move repaints the moved lines, a clear resets the model.
//
// Other users may queue hundreds of songs a second, and each row the view learns of costs
// it a repaint of what it shows, during which the next request waits. So lines added one at
// a time are told in one rowsInserted at most every kAddedLinesMs; every other change, and
// FlushAddedLines, tells them first, so a line index always means the same line to the core
// and the view.
//
// Beside the lines it keeps the list box's selection, which moves with the lines as the
// Queue tells of each change, before the view hears of it. The view paints from it and
// changes it through ChangeSelection, which says what changed.
#pragma once

#include "library/CQueueListSelection.h"
#include "library/IQueueListener.h"

#include <QAbstractListModel>
#include <QTimer>

#include <cstdint>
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

    // The selection over the lines the view knows.
    const CQueueListSelection& Selection() const { return selection_; }
    // Runs `change` on the selection, then tells what it changed.
    template <class F> void ChangeSelection(F&& change)
    {
        const SSelectionState before = State();
        change(selection_);
        TellSelection(before);
    }
    // The line `line` or the next after it (wrapping) whose name starts with `text`, without
    // regard to case; -1 for none.
    int FindLineStartingWith(const QString& text, int line) const;

Q_SIGNALS:
    // The selected lines changed (IsFollowingQueue says whether the Queue did it).
    void SelectionChanged();
    // The caret or the anchor moved, and no line's selection changed.
    void CaretMoved();

private:
    struct SSelectionState {
        std::uint64_t revision;
        int caret;
    };
    SSelectionState State() const { return {selection_.GetRevision(), selection_.GetCaret()}; }
    void TellSelection(const SSelectionState& before);
    void Reset();

    CQueueList* queue_ = nullptr;
    int rows_ = 0;  // the lines the view knows
    int pending_ = 0;
    int following_ = 0;
    QTimer flush_;
    CQueueListSelection selection_;
};
