// CQtTreeSink: the tree sink over the playlist tree model and its view.
#include "ui/common/CQtTreeSink.h"

#include "platform/posix/AllocatorPolicy.h"
#include "ui/common/CCutLabelDelegate.h"
#include "ui/common/CPlayListTreeModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTimer>
#include <QTreeView>

#include <cstdint>

CQtTreeSink::CQtTreeSink(QTreeView* tree) : tree_(tree), model_(new CPlayListTreeModel(tree))
{
    tree_->setModel(model_);
    tree_->setItemDelegate(new CCutLabelDelegate(tree_));
    tree_->setHeaderHidden(true);
    tree_->setSortingEnabled(false);
    tree_->setRootIsDecorated(true);
    tree_->setUniformRowHeights(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setIconSize(QSize(16, 16));
    tree_->header()->setStretchLastSection(true);
}

int CQtTreeSink::ItemOf(HTreeItem item)
{
    // Handles are item numbers plus one, so that no item is the null handle.
    return item == nullptr ? CPlayListTreeModel::kNone
                           : static_cast<int>(reinterpret_cast<std::uintptr_t>(item) - 1);
}

HTreeItem CQtTreeSink::HandleOf(int item)
{
    return item < 0 ? nullptr : reinterpret_cast<HTreeItem>(static_cast<std::uintptr_t>(item) + 1);
}

QModelIndex CQtTreeSink::IndexOf(HTreeItem item) const { return model_->IndexOf(ItemOf(item)); }

HTreeItem CQtTreeSink::HandleOf(const QModelIndex& index) const
{
    return HandleOf(model_->ItemOf(index));
}

void CQtTreeSink::BeginRebuild() { model_->BeginRebuild(); }

void CQtTreeSink::ReserveItems(std::size_t items, std::size_t labelBytes)
{
    model_->ReserveItems(items, labelBytes);
}

HTreeItem CQtTreeSink::InsertItem(HTreeItem parent, const std::string& label, int image, int data)
{
    return HandleOf(model_->AppendItem(ItemOf(parent), label, image, data));
}

void CQtTreeSink::EndRebuild()
{
    model_->EndRebuild();
    // The first big rebuild ends the start-up, whose transient arrays (the file's bytes, a
    // folder's listing of every name, the layout) were freed below the records that stay:
    // their pages go back a moment later, behind the first requests that the start-up
    // answers. Only once: the walk of a big heap costs tens of milliseconds, and later
    // rebuilds free their large arrays whole.
    static bool trimmed = false;
    if (model_->ItemCount() >= kTrimAfterItems && !trimmed) {
        trimmed = true;
        QTimer::singleShot(kTrimDelayMs, tree_, [] { ReturnFreeMemory(); });
    }
}

HTreeItem CQtTreeSink::FindItemByData(int data) const
{
    const int item = model_->FindByData(data);
    return item == CPlayListTreeModel::kNone || model_->HasChildren(item) ? nullptr
                                                                          : HandleOf(item);
}

void CQtTreeSink::SetItemLabel(HTreeItem item, const std::string& label)
{
    const int at = ItemOf(item);
    if (at >= 0 && at < model_->ItemCount()) model_->SetLabel(at, label);
}

void CQtTreeSink::SelectItem(HTreeItem item)
{
    const QModelIndex index = IndexOf(item);
    if (!index.isValid()) return;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) tree_->expand(up);
    tree_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    tree_->scrollTo(index);
}

HTreeItem CQtTreeSink::GetSelectedItem() const
{
    const QItemSelectionModel* selection = tree_->selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isSelected(current)) return HandleOf(current);
    const QModelIndexList selected = selection->selectedIndexes();
    return selected.isEmpty() ? nullptr : HandleOf(selected.front());
}

int CQtTreeSink::GetItemData(HTreeItem item) const
{
    const int at = ItemOf(item);
    return at >= 0 && at < model_->ItemCount() ? model_->Data(at) : kTreeFolderData;
}

bool CQtTreeSink::ItemHasChildren(HTreeItem item) const
{
    const int at = ItemOf(item);
    return at >= 0 && at < model_->ItemCount() && model_->HasChildren(at);
}

std::vector<int> CQtTreeSink::CollectEntries(HTreeItem item) const
{
    std::vector<int> out;
    const int start = ItemOf(item);
    if (start < 0 || start >= model_->ItemCount()) return out;
    // Depth-first in tree order, without recursion: folders are few but entries many.
    std::vector<std::pair<int, std::size_t>> stack{{start, 0}};
    if (!model_->HasChildren(start)) {
        out.push_back(model_->Data(start));
        return out;
    }
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        const std::vector<std::int32_t>& children = model_->Children(node);
        if (next == children.size()) {
            stack.pop_back();
            continue;
        }
        const int child = children[next++];
        if (model_->HasChildren(child)) stack.emplace_back(child, 0);
        else out.push_back(model_->Data(child));
    }
    return out;
}
