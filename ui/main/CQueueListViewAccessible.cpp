// CQueueListViewAccessible: the Queue list box and its lines for assistive technology.
#include "ui/main/CQueueListViewAccessible.h"

#include "library/CQueueListSelection.h"
#include "ui/main/CQueueListModel.h"
#include "ui/main/CQueueListView.h"
#include "ui/main/CQueueListViewLineAccessible.h"

namespace {

// Gives Qt's accessibility layer a list interface for the Queue view, with one child for each
// line. The factory set by Install makes the list interface, and child makes a line's interface on
// first request, keeping its id in lines_ under the line number. Those ids hold only while the
// lines keep their numbers, so the view calls ForgetLines when they change, before it announces
// the new order.
QAccessibleInterface* MakeQueueListAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("CQueueListView") && object != nullptr && object->isWidgetType())
        return new CQueueListViewAccessible(static_cast<CQueueListView*>(object));
    return nullptr;
}

}  // namespace

CQueueListViewAccessible::CQueueListViewAccessible(CQueueListView* view)
    : QAccessibleWidget(view, QAccessible::List)
{
}

CQueueListViewAccessible::~CQueueListViewAccessible() { ForgetLines(); }

// The static initializer runs once, so making more views does not register the factory again.
void CQueueListViewAccessible::Install()
{
    static const bool installed = [] {
        QAccessible::installFactory(MakeQueueListAccessible);
        return true;
    }();
    (void)installed;
}

CQueueListView* CQueueListViewAccessible::View() const
{
    return static_cast<CQueueListView*>(widget());
}

void CQueueListViewAccessible::ForgetLines()
{
    // The table is emptied before the interfaces are deleted, so lines_ does not hold an id whose
    // interface is gone.
    const QHash<int, QAccessible::Id> lines = std::move(lines_);
    lines_.clear();
    for (QAccessible::Id id : lines) QAccessible::deleteAccessibleInterface(id);
}

QAccessible::State CQueueListViewAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.multiSelectable = true;
    state.extSelectable = true;
    return state;
}

int CQueueListViewAccessible::childCount() const
{
    return View()->Model() != nullptr ? View()->Model()->rowCount() : 0;
}

QAccessibleInterface* CQueueListViewAccessible::child(int index) const
{
    // Also takes the -1 that LineAt and GetCaret give for no line, so focusChild and childAt pass
    // it on unchecked.
    if (index < 0 || index >= childCount()) return nullptr;
    const auto known = lines_.constFind(index);
    if (known != lines_.constEnd()) return QAccessible::accessibleInterface(*known);
    auto* line = new CQueueListViewLineAccessible(View(), index);
    lines_.insert(index, QAccessible::registerAccessibleInterface(line));
    return line;
}

int CQueueListViewAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* line = dynamic_cast<const CQueueListViewLineAccessible*>(child);
    // A line number past the end of a shortened list gives -1 as well.
    return line != nullptr && line->isValid() ? line->Line() : -1;
}

QAccessibleInterface* CQueueListViewAccessible::focusChild() const
{
    if (!View()->hasFocus() || View()->Model() == nullptr) return nullptr;
    return child(View()->Model()->Selection().GetCaret());
}

QAccessibleInterface* CQueueListViewAccessible::childAt(int x, int y) const
{
    // Assistive technology asks in screen coordinates, while LineAt takes them within the
    // viewport.
    const QPoint at = View()->viewport()->mapFromGlobal(QPoint(x, y));
    return child(View()->LineAt(at));
}
