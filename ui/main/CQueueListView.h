// CQueueListView: the Queue list box's view.
//
// Every line has the same height and the list does not wrap, so a line that shows another
// name keeps its place and size. Qt's list view lays every line out again on any change of
// data, which made UP of one line in a Queue of a million cost a second; this view repaints
// the changed lines and keeps the layout.
#pragma once

#include <QListView>

class CQueueListView final : public QListView {
    Q_OBJECT
public:
    explicit CQueueListView(QWidget* parent = nullptr);

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
};
