// ITreeSink: the tree control that the playlist tree is built into.
//
// The core builds the whole tree between BeginRebuild and EndRebuild, parents before their
// children and every item appended at the end of its parent, so a widget behind this can
// collect the items off screen and hand them over in one go. Outside a rebuild the core
// only looks items up, relabels and selects them.
//
// Item handles are opaque and valid until the next BeginRebuild. Every item carries an
// image index (the row of the tree's image list) and an integer data value: the entry's
// index in the playlist, or kTreeFolderData for a folder.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct STreeItem;
using HTreeItem = STreeItem*;

inline constexpr HTreeItem kTreeRoot = nullptr;
inline constexpr int kTreeFolderData = -1;

class ITreeSink {
public:
    virtual ~ITreeSink() = default;

    // Collapses and deletes every item, and holds back painting until EndRebuild.
    virtual void BeginRebuild() = 0;
    // Says, during a rebuild and before its first insertion, how many items it will insert
    // and how many label bytes they carry in all, so their storage is made once.
    virtual void ReserveItems(std::size_t items, std::size_t labelBytes)
    {
        (void)items;
        (void)labelBytes;
    }
    // Appends an item under `parent` (kTreeRoot for a root item) and returns its handle.
    virtual HTreeItem InsertItem(HTreeItem parent, const std::string& label, int image,
                                 int data) = 0;
    // Shows what was inserted since BeginRebuild.
    virtual void EndRebuild() = 0;

    // The item without children whose data equals `data`; nullptr when there is none, and
    // always nullptr for data < 0, so a folder is never found.
    virtual HTreeItem FindItemByData(int data) const = 0;
    virtual void SetItemLabel(HTreeItem item, const std::string& label) = 0;
    // Selects the item, makes it the caret and scrolls it into view (expanding its parents).
    virtual void SelectItem(HTreeItem item) = 0;

    // The selected item, nullptr when none is.
    virtual HTreeItem GetSelectedItem() const = 0;
    virtual int GetItemData(HTreeItem item) const = 0;
    virtual bool ItemHasChildren(HTreeItem item) const = 0;
    // The data of every item without children in the subtree of `item`, depth-first in
    // tree order; the item's own data when it has no children.
    virtual std::vector<int> CollectEntries(HTreeItem item) const = 0;
};
