// CQueueListView: the Queue list box's view.
//
// Every line has the same height and the list does not wrap, so a line that shows another
// name keeps its place and size. Qt's list view lays every line out again on any change of
// data, which made UP of one line in a Queue of a million cost a second; this view repaints
// the changed lines and keeps the layout.
//
// Qt also works out the exact area of every changed line and of every selected range before
// it repaints, one line at a time: for a move of half a million lines, or a selection of
// every other line, that took longer than the change itself. Past a screenful of lines or
// ranges this view repaints what it shows instead, which is all that can have changed.
#pragma once

#include <QListView>

class CQueueListView final : public QListView {
    Q_OBJECT
public:
    // More changed lines, or selection ranges, than this repaint the whole visible list.
    static constexpr int kMaxLinesRepaintedOneByOne = 256;

    explicit CQueueListView(QWidget* parent = nullptr);

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
};
