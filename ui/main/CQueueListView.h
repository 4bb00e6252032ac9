// CQueueListView: the Queue list box, a view that paints only the lines in sight.
//
// Every line is one file name in one font, so every line has the same height, and line i
// sits at i times that height: nothing is laid out, whatever the length. Qt's list view
// laid out every line whenever the count changed (a song start at a million lines cost
// 27 ms of it) and kept its selection as separate ranges (half a million of them for every
// other line selected, which UP took most of a second to shift). This view keeps no state
// per line: the selection is the model's bit per line, and a change repaints what shows.
//
// It behaves as an extended-selection list box: click, Ctrl+click, Shift+click, a drag
// (scrolling when it leaves the list), the arrow keys, Page Up/Down, Home and End (with
// Shift to extend, with Ctrl to move the caret alone), Space, Ctrl+Space, Ctrl+A, and
// typing the start of a name to find it. A name too long for its line is cut with "..."
// and shown whole in its tooltip. Screen readers see a list of its lines
// (CQueueListViewAccessible).
#pragma once

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

class CQueueListModel;
class QStyledItemDelegate;
class QStyleOptionViewItem;

class CQueueListView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CQueueListView(QWidget* parent = nullptr);

    void SetModel(CQueueListModel* model);
    CQueueListModel* Model() const { return model_; }

    // The line at `pos` in the viewport, -1 below the last line.
    int LineAt(const QPoint& pos) const;
    // Where line `line` is painted in the viewport (an empty rectangle when out of sight
    // or outside the list).
    QRect LineRect(int line) const;
    int LineHeight() const { return lineHeight_; }
    int FirstShownLine() const;
    // Lines that fit in the viewport, at least one.
    int PageLines() const;
    // Scrolls as little as it takes to show `line`.
    void ScrollToLine(int line);

Q_SIGNALS:
    void LineDoubleClicked(int line);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The scroll bar's range and page; repaints nothing.
    void UpdateGeometry();
    void RepaintLines(int first, int last);
    // Lines `first` to `last` were inserted (direction +1) or removed (-1).
    void LinesMoved(int first, int last, int direction);
    // Only while a screen reader or the like listens.
    void TellAssistiveTechnology(bool linesChanged);
    void UpdateLineHeight();
    QStyleOptionViewItem LineOption() const;
    // The caret moves to `line` by a key, with its modifiers.
    void MoveCaret(int line, Qt::KeyboardModifiers modifiers);
    bool KeyboardSearch(const QString& text);
    void AutoScroll();
    void DragToY(int y);

    CQueueListModel* model_ = nullptr;
    QStyledItemDelegate* delegate_;
    int lineHeight_ = 1;
    // The line the last press hit, -1 for none.
    int pressedLine_ = -1;
    // A press without modifiers on a selected line selects it alone on release, so a drag
    // from it does not first drop the rest.
    bool selectOnRelease_ = false;
    bool dragging_ = false;
    QTimer autoScroll_;
    int autoScrollY_ = 0;
    QString search_;
    QElapsedTimer searchTime_;
};
