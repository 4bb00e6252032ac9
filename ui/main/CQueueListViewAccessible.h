// CQueueListViewAccessible: what a screen reader learns of the Queue list box.
//
// A list whose children are its lines, each with its name and whether it is selected and
// has the caret, as Qt's own list views report theirs. A line's interface is made only
// when asked for, so a million lines cost nothing until they are read, and those made are
// let go whenever the lines change.
#pragma once

#include <QAccessibleWidget>
#include <QHash>

class CQueueListView;

class CQueueListViewAccessible final : public QAccessibleWidget {
public:
    explicit CQueueListViewAccessible(CQueueListView* view);
    ~CQueueListViewAccessible() override;

    // The factory Qt asks for every widget; installed once.
    static void Install();

    QAccessible::Role role() const override { return QAccessible::List; }
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    CQueueListView* View() const;
    // Lets go of every line's interface: their lines may be others now.
    void ForgetLines();

private:
    mutable QHash<int, QAccessible::Id> lines_;
};
