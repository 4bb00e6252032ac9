// CCutLabelDelegate: draws items as usual and shows an item's tooltip (its whole label)
// only while the view cuts that label short.
#pragma once

#include <QStyledItemDelegate>

class CCutLabelDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // Whether the item's label does not fit in what the view shows of it.
    bool IsCut(const QAbstractItemView* view, const QStyleOptionViewItem& option,
               const QModelIndex& index) const;
};
