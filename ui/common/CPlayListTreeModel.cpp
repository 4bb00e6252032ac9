// CPlayListTreeModel: the playlist tree's items in arrays, shown through Qt's item model.
#include "ui/common/CPlayListTreeModel.h"

#include "ui/common/Icons.h"
#include "ui/common/TextCodec.h"

#include <QIcon>

#include <algorithm>
#include <array>

namespace {

// The seven tree images, looked up once for every item of every tree.
const std::array<QIcon, kTreeImageCount>& TreeIcons()
{
    static const std::array<QIcon, kTreeImageCount> icons = [] {
        std::array<QIcon, kTreeImageCount> table;
        for (int i = 0; i < kTreeImageCount; ++i)
            table[static_cast<std::size_t>(i)] = GetTreeImageIcon(i);
        return table;
    }();
    return icons;
}

// Gives back spare room above an eighth: a copy of a big array for a few spare slots
// would cost more, at its peak, than the slots themselves.
template <typename Container> void DropSlack(Container& array)
{
    if (array.capacity() - array.size() > array.size() / 8) array.shrink_to_fit();
}

// Room for `size` elements; room kept from an earlier, much bigger tree is given up first,
// so the arrays never hold more than an eighth above what the hint names.
template <typename Container> void Reserve(Container& array, std::size_t size)
{
    if (array.capacity() > size + size / 8) {
        Container fresh;
        fresh.reserve(size);
        fresh.swap(array);
        array.insert(array.end(), fresh.begin(), fresh.end());
        return;
    }
    array.reserve(size);
}

}  // namespace

CPlayListTreeModel::CPlayListTreeModel(QObject* parent) : QAbstractItemModel(parent)
{
    children_.emplace_back();
    TreeIcons();
}

void CPlayListTreeModel::BeginRebuild()
{
    if (rebuilding_) return;
    beginResetModel();
    rebuilding_ = true;
    // The arrays keep their room: a rebuild of the same list fills the pages the last one
    // wrote instead of having fresh ones mapped and zeroed. ReserveItems gives up room a much
    // smaller tree would leave unused, and EndRebuild what no hint foresaw.
    nodes_.clear();
    labels_.clear();
    byData_.clear();
    std::vector<std::vector<std::int32_t>>(1).swap(children_);
}

std::vector<std::int32_t>& CPlayListTreeModel::ChildrenForInsert(int parent)
{
    if (parent == kNone) return children_[0];
    SNode& node = nodes_[static_cast<std::size_t>(parent)];
    if (node.children < 0) {
        node.children = static_cast<std::int32_t>(children_.size());
        children_.emplace_back();
    }
    return children_[static_cast<std::size_t>(node.children)];
}

void CPlayListTreeModel::ReserveItems(std::size_t items, std::size_t labelBytes)
{
    if (!rebuilding_) return;
    Reserve(nodes_, nodes_.size() + items);
    Reserve(labels_, labels_.size() + labelBytes + items);  // and an image byte each
    Reserve(byData_, byData_.size() + items);
}

int CPlayListTreeModel::AppendItem(int parent, const std::string& label, int image, int data)
{
    if (parent < kNone || parent >= ItemCount()) parent = kNone;
    const int id = ItemCount();
    SNode node{};
    node.parent = parent;
    node.data = data;
    node.children = -1;
    node.labelAt = static_cast<std::uint32_t>(labels_.size());
    node.labelSize = static_cast<std::uint32_t>(label.size());
    if (data >= 0) {
        const auto slot = static_cast<std::size_t>(data);
        if (slot >= byData_.size()) byData_.resize(slot + 1, kNone);
        if (byData_[slot] == kNone) byData_[slot] = id;
    }
    if (rebuilding_) {
        // The children lists are made whole when the rebuild ends, each at its final size.
        labels_ += static_cast<char>(image >= -128 && image <= 127 ? image : -1);
        labels_ += label;
        nodes_.push_back(node);
        return id;
    }
    const int row = static_cast<int>(ChildrenForInsert(parent).size());
    beginInsertRows(IndexOf(parent), row, row);
    labels_ += static_cast<char>(image >= -128 && image <= 127 ? image : -1);
    labels_ += label;
    nodes_.push_back(node);
    ChildrenForInsert(parent).push_back(id);
    endInsertRows();
    return id;
}

void CPlayListTreeModel::LinkChildren()
{
    // Folders are few and entries many: the items with children are found by counting, and
    // each list is made once at its size.
    std::vector<std::int32_t> counts(nodes_.size() + 1, 0);
    for (const SNode& node : nodes_) ++counts[static_cast<std::size_t>(node.parent + 1)];
    children_[0].reserve(static_cast<std::size_t>(counts[0]));
    for (std::size_t item = 0; item < nodes_.size(); ++item) {
        const std::int32_t count = counts[item + 1];
        if (count == 0) continue;
        nodes_[item].children = static_cast<std::int32_t>(children_.size());
        children_.emplace_back().reserve(static_cast<std::size_t>(count));
    }
    for (std::size_t item = 0; item < nodes_.size(); ++item) {
        const std::int32_t parent = nodes_[item].parent;
        const std::size_t slot =
            parent == kNone
                ? 0
                : static_cast<std::size_t>(nodes_[static_cast<std::size_t>(parent)].children);
        children_[slot].push_back(static_cast<std::int32_t>(item));
    }
}

void CPlayListTreeModel::EndRebuild()
{
    if (!rebuilding_) return;
    rebuilding_ = false;
    DropSlack(nodes_);
    DropSlack(labels_);
    DropSlack(byData_);
    LinkChildren();
    endResetModel();
}

void CPlayListTreeModel::SetLabel(int item, const std::string& label)
{
    if (item < 0 || item >= ItemCount()) return;
    SNode& node = nodes_[static_cast<std::size_t>(item)];
    // A label that grows goes to the end of the store, its image byte with it; relabels
    // are one song at a time.
    if (label.size() <= node.labelSize) {
        labels_.replace(node.labelAt + 1, label.size(), label);
    } else {
        const char image = labels_[node.labelAt];
        node.labelAt = static_cast<std::uint32_t>(labels_.size());
        labels_ += image;
        labels_ += label;
    }
    node.labelSize = static_cast<std::uint32_t>(label.size());
    if (rebuilding_) return;
    const QModelIndex at = IndexOf(item);
    Q_EMIT dataChanged(at, at, {Qt::DisplayRole, Qt::ToolTipRole});
}

std::string CPlayListTreeModel::Label(int item) const
{
    const SNode& node = nodes_[static_cast<std::size_t>(item)];
    return labels_.substr(node.labelAt + 1, node.labelSize);
}

int CPlayListTreeModel::RowOf(int item) const
{
    const std::vector<std::int32_t>& siblings =
        Children(nodes_[static_cast<std::size_t>(item)].parent);
    const auto at = std::lower_bound(siblings.begin(), siblings.end(), item);
    return static_cast<int>(at - siblings.begin());
}

const std::vector<std::int32_t>& CPlayListTreeModel::Children(int item) const
{
    static const std::vector<std::int32_t> kNoChildren;
    if (item == kNone) return children_[0];
    if (item < 0 || item >= ItemCount()) return kNoChildren;
    const int slot = nodes_[static_cast<std::size_t>(item)].children;
    return slot < 0 ? kNoChildren : children_[static_cast<std::size_t>(slot)];
}

int CPlayListTreeModel::FindByData(int data) const
{
    if (data < 0 || static_cast<std::size_t>(data) >= byData_.size()) return kNone;
    return byData_[static_cast<std::size_t>(data)];
}

QModelIndex CPlayListTreeModel::IndexOf(int item) const
{
    if (item < 0 || item >= ItemCount() || rebuilding_) return QModelIndex();
    return createIndex(RowOf(item), 0, static_cast<quintptr>(item));
}

int CPlayListTreeModel::ItemOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this) return kNone;
    const auto item = static_cast<int>(index.internalId());
    return item < ItemCount() ? item : kNone;
}

QModelIndex CPlayListTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0) return QModelIndex();
    const std::vector<std::int32_t>& children = Children(ItemOf(parent));
    if (row >= static_cast<int>(children.size())) return QModelIndex();
    return createIndex(row, 0, static_cast<quintptr>(children[static_cast<std::size_t>(row)]));
}

QModelIndex CPlayListTreeModel::parent(const QModelIndex& child) const
{
    const int item = ItemOf(child);
    if (item == kNone) return QModelIndex();
    return IndexOf(nodes_[static_cast<std::size_t>(item)].parent);
}

int CPlayListTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0) return 0;
    if (parent.isValid() && ItemOf(parent) == kNone) return 0;
    return static_cast<int>(Children(ItemOf(parent)).size());
}

int CPlayListTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool CPlayListTreeModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant CPlayListTreeModel::data(const QModelIndex& index, int role) const
{
    const int item = ItemOf(index);
    if (item == kNone) return QVariant();
    const SNode& node = nodes_[static_cast<std::size_t>(item)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole: return ToQString(labels_.substr(node.labelAt + 1, node.labelSize));
    case Qt::DecorationRole: {
        const int image = Image(item);
        return image >= 0 && image < kTreeImageCount ? TreeIcons()[static_cast<std::size_t>(image)]
                                                     : QIcon();
    }
    case Qt::UserRole: return node.data;
    default: return QVariant();
    }
}
