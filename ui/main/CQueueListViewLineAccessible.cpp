// CQueueListViewLineAccessible: a line's name, place and state, read from the view.
#include "ui/main/CQueueListViewLineAccessible.h"

#include "library/CQueueListSelection.h"
#include "ui/main/CQueueListModel.h"
#include "ui/main/CQueueListView.h"

#include <QWidget>

// Answers for one line by its number, reading name, place and state from the view and its model at
// each call instead of keeping copies. Each answer about the line first checks isValid, because
// the interface can outlive the view or the line.
CQueueListViewLineAccessible::CQueueListViewLineAccessible(CQueueListView* view, int line)
    : view_(view), line_(line)
{
}

bool CQueueListViewLineAccessible::isValid() const
{
    return view_ && view_->Model() != nullptr && line_ < view_->Model()->rowCount();
}

QWindow* CQueueListViewLineAccessible::window() const
{
    return view_ ? view_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CQueueListViewLineAccessible::parent() const
{
    return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
}

QString CQueueListViewLineAccessible::text(QAccessible::Text t) const
{
    // Name and description both give the file name; other kinds of text are empty.
    if (!isValid() || (t != QAccessible::Name && t != QAccessible::Description)) return {};
    return view_->Model()->index(line_, 0).data().toString();
}

QRect CQueueListViewLineAccessible::rect() const
{
    if (!isValid()) return {};
    const QRect line = view_->LineRect(line_);
    // A line out of sight has no place on the screen, and mapping its empty rectangle would give a
    // false one.
    if (line.isEmpty()) return {};
    return QRect(view_->viewport()->mapToGlobal(line.topLeft()), line.size());
}

QAccessible::State CQueueListViewLineAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        // Returned alone, as the selection must not be asked about a line that is gone.
        state.invalid = true;
        return state;
    }
    const CQueueListSelection& selection = view_->Model()->Selection();
    state.selectable = true;
    state.multiSelectable = true;
    state.extSelectable = true;
    state.focusable = true;
    state.selected = selection.IsSelected(line_);
    // The caret stays on its line when the view loses focus, so both are needed.
    state.focused = view_->hasFocus() && selection.GetCaret() == line_;
    state.invisible = view_->LineRect(line_).isEmpty();
    state.offscreen = state.invisible;
    return state;
}
