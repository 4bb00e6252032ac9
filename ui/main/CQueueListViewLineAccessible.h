// CQueueListViewLineAccessible: one line of the Queue list box for a screen reader.
#pragma once

#include <QAccessibleInterface>
#include <QPointer>

// Presents one line of the queue list to assistive tools as a leaf list item, known by its view
// and its line index. It has no children and no QObject of its own, and setText does nothing, so
// the line is read-only through this interface.
class CQueueListView;

class CQueueListViewLineAccessible final : public QAccessibleInterface {
public:
    CQueueListViewLineAccessible(CQueueListView* view, int line);

    int Line() const { return line_; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    // QPointer turns null when the view is destroyed, so an object that outlives the view holds no
    // dangling pointer.
    QPointer<CQueueListView> view_;
    int line_;
};
