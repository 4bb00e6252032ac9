// CQtTreeSink: a QTreeWidget behind the tree sink.
#include "ui/common/CQtTreeSink.h"

#include "ui/common/Icons.h"
#include "ui/common/TextCodec.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <array>

namespace {

constexpr int kItemType = QTreeWidgetItem::UserType + 1;

// The seven tree images, looked up once for every item of every tree.
const std::array<QIcon, kTreeImageCount>& TreeIcons()
{
    static const std::array<QIcon, kTreeImageCount> icons = [] {
        std::array<QIcon, kTreeImageCount> table;
        for (int i = 0; i < kTreeImageCount; ++i) table[static_cast<std::size_t>(i)] = GetTreeImageIcon(i);
        return table;
    }();
    return icons;
}

class CTreeItem final : public QTreeWidgetItem {
public:
    CTreeItem(QString label, int image, int data)
        : QTreeWidgetItem(kItemType), label_(std::move(label)), image_(image), data_(data)
    {
    }

    QVariant data(int column, int role) const override
    {
        if (column != 0) return QTreeWidgetItem::data(column, role);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return label_;
        case Qt::DecorationRole:
            return image_ >= 0 && image_ < kTreeImageCount ? TreeIcons()[static_cast<std::size_t>(image_)]
                                                           : QIcon();
        case Qt::UserRole:
            return data_;
        default:
            return QTreeWidgetItem::data(column, role);
        }
    }

    void SetLabel(QString label)
    {
        label_ = std::move(label);
        emitDataChanged();
    }

    int Image() const { return image_; }
    int Data() const { return data_; }

private:
    QString label_;
    int image_;
    int data_;
};

void CollectInto(const QTreeWidgetItem* item, std::vector<int>& out)
{
    const int n = item->childCount();
    if (n == 0) {
        out.push_back(CQtTreeSink::DataOf(item));
        return;
    }
    for (int i = 0; i < n; ++i) CollectInto(item->child(i), out);
}

}  // namespace

CQtTreeSink::CQtTreeSink(QTreeWidget* tree) : tree_(tree)
{
    tree_->setColumnCount(1);
    tree_->setHeaderHidden(true);
    tree_->setSortingEnabled(false);
    tree_->setRootIsDecorated(true);
    tree_->setUniformRowHeights(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setIconSize(QSize(16, 16));
    tree_->header()->setStretchLastSection(true);
    TreeIcons();
}

int CQtTreeSink::DataOf(const QTreeWidgetItem* item)
{
    if (item == nullptr) return kTreeFolderData;
    if (item->type() == kItemType) return static_cast<const CTreeItem*>(item)->Data();
    const QVariant value = item->data(0, Qt::UserRole);
    return value.isValid() ? value.toInt() : kTreeFolderData;
}

int CQtTreeSink::ImageOf(const QTreeWidgetItem* item)
{
    if (item == nullptr || item->type() != kItemType) return -1;
    return static_cast<const CTreeItem*>(item)->Image();
}

void CQtTreeSink::BeginRebuild()
{
    rebuilding_ = true;
    tree_->setUpdatesEnabled(false);
    tree_->collapseAll();
    tree_->clear();
    pendingRoots_.clear();
    byData_.clear();
}

HTreeItem CQtTreeSink::InsertItem(HTreeItem parent, const std::string& label, int image, int data)
{
    auto* item = new CTreeItem(ToQString(label), image, data);
    if (parent != kTreeRoot) ToQt(parent)->addChild(item);
    else if (rebuilding_) pendingRoots_.append(item);
    else tree_->addTopLevelItem(item);
    if (data >= 0) {
        const auto slot = static_cast<std::size_t>(data);
        if (slot >= byData_.size()) byData_.resize(slot + 1, nullptr);
        if (byData_[slot] == nullptr) byData_[slot] = item;
    }
    return FromQt(item);
}

void CQtTreeSink::EndRebuild()
{
    if (!pendingRoots_.isEmpty()) tree_->addTopLevelItems(pendingRoots_);
    pendingRoots_.clear();
    rebuilding_ = false;
    tree_->setUpdatesEnabled(true);
}

HTreeItem CQtTreeSink::FindItemByData(int data) const
{
    if (data < 0 || static_cast<std::size_t>(data) >= byData_.size()) return nullptr;
    QTreeWidgetItem* item = byData_[static_cast<std::size_t>(data)];
    return item != nullptr && item->childCount() == 0 ? FromQt(item) : nullptr;
}

void CQtTreeSink::SetItemLabel(HTreeItem item, const std::string& label)
{
    QTreeWidgetItem* qt = ToQt(item);
    if (qt == nullptr) return;
    if (qt->type() == kItemType) static_cast<CTreeItem*>(qt)->SetLabel(ToQString(label));
    else qt->setText(0, ToQString(label));
}

void CQtTreeSink::SelectItem(HTreeItem item)
{
    QTreeWidgetItem* qt = ToQt(item);
    if (qt == nullptr) return;
    for (QTreeWidgetItem* up = qt->parent(); up != nullptr; up = up->parent()) up->setExpanded(true);
    tree_->setCurrentItem(qt);
    qt->setSelected(true);
    tree_->scrollToItem(qt);
}

HTreeItem CQtTreeSink::GetSelectedItem() const
{
    QTreeWidgetItem* current = tree_->currentItem();
    if (current != nullptr && current->isSelected()) return FromQt(current);
    const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
    return selected.isEmpty() ? nullptr : FromQt(selected.front());
}

int CQtTreeSink::GetItemData(HTreeItem item) const
{
    return DataOf(ToQt(item));
}

bool CQtTreeSink::ItemHasChildren(HTreeItem item) const
{
    const QTreeWidgetItem* qt = ToQt(item);
    return qt != nullptr && qt->childCount() > 0;
}

std::vector<int> CQtTreeSink::CollectEntries(HTreeItem item) const
{
    std::vector<int> out;
    if (const QTreeWidgetItem* qt = ToQt(item)) CollectInto(qt, out);
    return out;
}
