// CQueueListView: a list view that repaints changed lines without laying the list out again.
#include "ui/main/CQueueListView.h"

CQueueListView::CQueueListView(QWidget* parent) : QListView(parent)
{
    setUniformItemSizes(true);
    setWrapping(false);
}

void CQueueListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                 const QList<int>& roles)
{
    // The item view's own handling: repaint (and update an open editor); QListView's adds
    // only the relayout, which uniform, unwrapped lines never need for new text.
    if (bottomRight.row() - topLeft.row() < kMaxLinesRepaintedOneByOne) {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // The lines have no editors, and whichever of them are in sight are in the viewport.
    viewport()->update();
}

QRegion CQueueListView::visualRegionForSelection(const QItemSelection& selection) const
{
    if (selection.size() <= kMaxLinesRepaintedOneByOne)
        return QListView::visualRegionForSelection(selection);
    return QRegion(viewport()->rect());
}
