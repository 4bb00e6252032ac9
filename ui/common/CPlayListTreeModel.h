// CPlayListTreeModel: the Master Playlist tree as an item model over compact arrays.
//
// The tree sink fills it: one small record per item (parent, data, children, and where its
// image byte and label's bytes sit in one shared store), so a tree of a million entries
// costs a few dozen bytes an entry and no widget item. An item's row is found in its
// parent's children, which are in item order, when a model index is made. A rebuild is one model
// reset; an item added, or relabelled, outside a rebuild is one row signal. Labels are decoded when
// the view paints them; the tooltip carries the whole label, for labels the column cuts short.
#pragma once

#include <QAbstractItemModel>

#include <cstdint>
#include <string>
#include <vector>

class CPlayListTreeModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    // An item: a node number, 0 .. ItemCount() - 1, or kNone.
    static constexpr int kNone = -1;
    // The item data of a folder.
    static constexpr int kFolderData = -1;

    explicit CPlayListTreeModel(QObject* parent = nullptr);

    // Filling, for the tree sink. Between BeginRebuild and EndRebuild the view is told
    // nothing; EndRebuild is one reset.
    void BeginRebuild();
    // Room for `items` more items with `labelBytes` of labels, during a rebuild.
    void ReserveItems(std::size_t items, std::size_t labelBytes);
    int AppendItem(int parent, const std::string& label, int image, int data);
    void EndRebuild();
    void SetLabel(int item, const std::string& label);

    // The arrays, for the sink.
    int ItemCount() const { return static_cast<int>(nodes_.size()); }
    int Parent(int item) const { return nodes_[static_cast<std::size_t>(item)].parent; }
    int Data(int item) const { return nodes_[static_cast<std::size_t>(item)].data; }
    // An image outside -128..127 is kept as -1 (none).
    int Image(int item) const
    {
        return static_cast<signed char>(labels_[nodes_[static_cast<std::size_t>(item)].labelAt]);
    }
    std::string Label(int item) const;
    // Children of `item`, or of the root for kNone.
    const std::vector<std::int32_t>& Children(int item) const;
    bool HasChildren(int item) const { return !Children(item).empty(); }
    // The first item whose data is `data` (>= 0), kNone when there is none.
    int FindByData(int data) const;

    QModelIndex IndexOf(int item) const;
    // The item of a model index, kNone for the root or an index of another model.
    int ItemOf(const QModelIndex& index) const;

    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct SNode {
        std::int32_t parent;
        std::int32_t data;      // playlist index, or kFolderData
        std::int32_t children;  // slot in children_, -1 while it has none
        std::uint32_t labelAt;  // the image byte in labels_, the label's bytes after it
        std::uint32_t labelSize;
    };

    // The place of `item` under its parent.
    int RowOf(int item) const;

    // Makes every children list from the items' parents, at the end of a rebuild.
    void LinkChildren();
    // The children list of `parent` (kNone for the root), made when first needed.
    std::vector<std::int32_t>& ChildrenForInsert(int parent);

    std::vector<SNode> nodes_;
    // Slot 0 is the root's; folders get theirs when their first child comes.
    std::vector<std::vector<std::int32_t>> children_;
    std::string labels_;
    // Item by data, for the items that carry an entry's index.
    std::vector<std::int32_t> byData_;
    bool rebuilding_ = false;
};
