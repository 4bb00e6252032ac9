// CQueuePanel: the right half of the main window, the Queue list box and its buttons.
#pragma once

#include <QGroupBox>

#include <optional>
#include <vector>

class CQueueListModel;
class QListView;
class QPushButton;

class CQueuePanel final : public QGroupBox {
    Q_OBJECT
public:
    explicit CQueuePanel(QWidget* parent = nullptr);

    QListView* List() const { return list_; }
    CQueueListModel* Model() const { return model_; }
    QPushButton* UpButton() const { return up_; }
    QPushButton* DownButton() const { return down_; }
    QPushButton* TopButton() const { return top_; }
    QPushButton* BottomButton() const { return bottom_; }
    QPushButton* PlayNowButton() const { return playNow_; }
    QPushButton* CycleButton() const { return cycle_; }
    QPushButton* ShuffleButton() const { return shuffle_; }
    QPushButton* ClearButton() const { return clear_; }

    // Selected line indexes in ascending order, as an extended-selection list box reports them;
    // read from the selection's ranges, so the cost follows the selection, not the list. A
    // click reads the selection several times: it is read once and kept until it or the lines
    // change.
    std::vector<int> SelectedLines() const;
    bool HasSelectedLines() const;
    // Selects exactly `lines` (ascending; others cleared) and puts the caret on `caret`.
    void SelectLines(const std::vector<int>& lines, int caret);
    int CaretLine() const;
    bool IsLineSelected(int line) const;

private:
    void ForgetSelection() { selected_.reset(); }

    QListView* list_;
    CQueueListModel* model_;
    QPushButton* up_;
    QPushButton* down_;
    QPushButton* top_;
    QPushButton* bottom_;
    QPushButton* playNow_;
    QPushButton* cycle_;
    QPushButton* shuffle_;
    QPushButton* clear_;
    mutable std::optional<std::vector<int>> selected_;
};
