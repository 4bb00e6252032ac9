// CQueuePanel: the right half of the main window, the Queue list box and its buttons.
#pragma once

#include <QGroupBox>

#include <cstdint>
#include <vector>

class CQueueListModel;
class CQueueListView;
class QPushButton;

class CQueuePanel final : public QGroupBox {
    Q_OBJECT
public:
    explicit CQueuePanel(QWidget* parent = nullptr);

    CQueueListView* List() const { return list_; }
    CQueueListModel* Model() const { return model_; }
    QPushButton* UpButton() const { return up_; }
    QPushButton* DownButton() const { return down_; }
    QPushButton* TopButton() const { return top_; }
    QPushButton* BottomButton() const { return bottom_; }
    QPushButton* PlayNowButton() const { return playNow_; }
    QPushButton* CycleButton() const { return cycle_; }
    QPushButton* ShuffleButton() const { return shuffle_; }
    QPushButton* ClearButton() const { return clear_; }

    // Selected line indexes in ascending order, as an extended-selection list box reports them.
    // A click reads the selection several times: it is read once and kept until it or the
    // lines change.
    std::vector<int> SelectedLines() const;
    bool HasSelectedLines() const;
    // Selects exactly `lines` (others cleared), puts the caret on `caret` and scrolls to it.
    void SelectLines(const std::vector<int>& lines, int caret);
    int CaretLine() const;
    bool IsLineSelected(int line) const;

private:
    CQueueListView* list_;
    CQueueListModel* model_;
    QPushButton* up_;
    QPushButton* down_;
    QPushButton* top_;
    QPushButton* bottom_;
    QPushButton* playNow_;
    QPushButton* cycle_;
    QPushButton* shuffle_;
    QPushButton* clear_;
    // The last read, and the selection's revision it was read at.
    mutable std::vector<int> selected_;
    mutable std::uint64_t selectedRevision_ = 0;
    mutable bool selectedRead_ = false;
};
