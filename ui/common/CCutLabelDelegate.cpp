// CCutLabelDelegate: tooltips for labels that the column or the window cuts off.
#include "ui/common/CCutLabelDelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>

bool CCutLabelDelegate::IsCut(const QAbstractItemView* view, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    const int wanted = sizeHint(option, index).width();
    // What is seen of the item: its own rectangle, up to the viewport's right edge when the
    // column runs on past it.
    const int shownRight = std::min(option.rect.right(), view->viewport()->rect().right());
    return option.rect.left() + wanted - 1 > shownRight;
}

bool CCutLabelDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event != nullptr && event->type() == QEvent::ToolTip && view != nullptr &&
        index.isValid() && !IsCut(view, option, index)) {
        // The whole label is on screen already.
        QToolTip::hideText();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
