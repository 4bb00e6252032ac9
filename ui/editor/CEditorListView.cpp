// CEditorListView: Qt gives an item view with no current item its first row as current
// whenever the view takes the focus other than by a click. With nothing selected that row
// then wears a focus frame although nothing is chosen, and the first Down key moves past it
// to the second row. Left without a current item, the view draws no frame, and Qt's own
// cursor moves start from the first row: the first arrow key chooses it.
#include "ui/editor/CEditorListView.h"

#include <QItemSelectionModel>
#include <QSignalBlocker>

CEditorListView::CEditorListView(QWidget* parent) : QListView(parent) {}

void CEditorListView::focusInEvent(QFocusEvent* event)
{
    QItemSelectionModel* selection = selectionModel();
    if (selection == nullptr || selection->currentIndex().isValid() || selection->hasSelection()) {
        QListView::focusInEvent(event);
        return;
    }
    // The row Qt makes current here is taken back at once, so no one is told of it.
    const QSignalBlocker quiet(selection);
    QListView::focusInEvent(event);
    selection->clearCurrentIndex();
}
