// CQtTreeSink: a QTreeView over the playlist tree model behind the tree sink.
//
// The core builds the tree into the model's arrays; the view shows it without an item
// object per entry. A rebuild resets the model once, an item handle is the model's item
// number, and a label the column cuts short shows in full as the item's tooltip.
#pragma once

#include "platform/ITreeSink.h"

#include <vector>

class CPlayListTreeModel;
class QModelIndex;
class QTreeView;

class CQtTreeSink final : public ITreeSink {
public:
    // Sets the view up as the playlist tree: one column, no header, no sorting, lines and
    // buttons at the root, 16 x 16 icons, single selection; gives it the model.
    explicit CQtTreeSink(QTreeView* tree);

    void BeginRebuild() override;
    void ReserveItems(std::size_t items, std::size_t labelBytes) override;
    HTreeItem InsertItem(HTreeItem parent, const std::string& label, int image, int data) override;
    void EndRebuild() override;
    HTreeItem FindItemByData(int data) const override;
    void SetItemLabel(HTreeItem item, const std::string& label) override;
    void SelectItem(HTreeItem item) override;
    HTreeItem GetSelectedItem() const override;
    int GetItemData(HTreeItem item) const override;
    bool ItemHasChildren(HTreeItem item) const override;
    std::vector<int> CollectEntries(HTreeItem item) const override;

    QTreeView* Tree() const { return tree_; }
    CPlayListTreeModel* Model() const { return model_; }
    // Between handles and the model's items and indexes.
    static int ItemOf(HTreeItem item);
    static HTreeItem HandleOf(int item);
    QModelIndex IndexOf(HTreeItem item) const;
    HTreeItem HandleOf(const QModelIndex& index) const;

private:
    // The first rebuild of this many items and more gives freed memory back afterwards.
    static constexpr int kTrimAfterItems = 50000;
    static constexpr int kTrimDelayMs = 1000;

    QTreeView* tree_;
    CPlayListTreeModel* model_;
};
