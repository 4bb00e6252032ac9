// CQtTreeSink: a QTreeWidget behind the tree sink.
//
// A rebuild collects the new items off screen and hands the top-level ones to the widget
// in one call, with painting held back, so 100,000 entries go in about as fast as plain
// items do. Items keep their label, image and data in members rather than in per-role
// QVariants, and draw their icon from one table of the seven tree images.
#pragma once

#include "platform/ITreeSink.h"

#include <QList>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

class CQtTreeSink final : public ITreeSink {
public:
    // Sets the tree up as the playlist tree: one column, no header, no sorting, lines and
    // buttons at the root, 16 x 16 icons.
    explicit CQtTreeSink(QTreeWidget* tree);

    void BeginRebuild() override;
    HTreeItem InsertItem(HTreeItem parent, const std::string& label, int image, int data) override;
    void EndRebuild() override;
    HTreeItem FindItemByData(int data) const override;
    void SetItemLabel(HTreeItem item, const std::string& label) override;
    void SelectItem(HTreeItem item) override;
    HTreeItem GetSelectedItem() const override;
    int GetItemData(HTreeItem item) const override;
    bool ItemHasChildren(HTreeItem item) const override;
    std::vector<int> CollectEntries(HTreeItem item) const override;

    QTreeWidget* Tree() const { return tree_; }
    static QTreeWidgetItem* ToQt(HTreeItem item) { return reinterpret_cast<QTreeWidgetItem*>(item); }
    static HTreeItem FromQt(QTreeWidgetItem* item) { return reinterpret_cast<HTreeItem>(item); }
    // The data of a tree item: its entry index, or kTreeFolderData.
    static int DataOf(const QTreeWidgetItem* item);
    // The image of a tree item, or -1 for an item this sink did not make.
    static int ImageOf(const QTreeWidgetItem* item);

private:
    QTreeWidget* tree_;
    bool rebuilding_ = false;
    QList<QTreeWidgetItem*> pendingRoots_;
    // Entry items by their data; entries arrive in playlist order, so this grows at the end.
    std::vector<QTreeWidgetItem*> byData_;
};
