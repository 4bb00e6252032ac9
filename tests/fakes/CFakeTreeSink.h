// CFakeTreeSink: a tree control that keeps its items in memory and prints itself as text,
// one line an item, indented two blanks a level: "label <image>" for folders and
// "label <image> #data" for entries.
#pragma once

#include "platform/ITreeSink.h"

#include <deque>
#include <string>
#include <vector>

// Keeps a tree as linked items whose addresses serve as the handles given to callers. BeginRebuild
// empties the tree, InsertItem appends each item under its parent or to the roots, and EndRebuild
// closes the phase. Searches, collection and the text dump then recurse through the child lists in
// insertion order. Counters and storage hints gathered on the way let a test check how the tree
// was built as well as what it holds.
struct STreeItem {
    std::string label;
    int image = 0;
    int data = kTreeFolderData;
    STreeItem* parent = nullptr;
    std::vector<STreeItem*> children;
};

class CFakeTreeSink final : public ITreeSink {
public:
    void BeginRebuild() override
    {
        ++rebuilds;
        rebuilding = true;
        // This destroys the items, so handles from before the rebuild no longer point to anything;
        // the roots and the selection must be dropped with them.
        items_.clear();
        roots_.clear();
        selected = nullptr;
        reserves.clear();
        insertedLabelBytes = 0;
    }
    void ReserveItems(std::size_t items, std::size_t labelBytes) override
    {
        // The third value is 0 when the hint came before the first insert of this rebuild.
        reserves.push_back({items, labelBytes, items_.size()});
    }
    HTreeItem InsertItem(HTreeItem parent, const std::string& label, int image, int data) override
    {
        // An insert outside a rebuild still goes through and is only counted; the count runs on
        // across rebuilds.
        if (!rebuilding) ++insertsOutsideRebuild;
        insertedLabelBytes += label.size();
        // A deque leaves existing elements in place when it grows at the end, so handles and the
        // parent and child pointers stay valid. A vector could move them.
        STreeItem& item = items_.emplace_back();
        item.label = label;
        item.image = image;
        item.data = data;
        item.parent = parent;
        (parent == kTreeRoot ? roots_ : parent->children).push_back(&item);
        return &item;
    }
    void EndRebuild() override { rebuilding = false; }

    // Walks the way the control is walked: roots, children, grandchildren, in order.
    HTreeItem FindItemByData(int data) const override
    {
        if (data < 0) return nullptr;
        for (STreeItem* root : roots_) {
            if (HTreeItem found = FindIn(root, data)) return found;
        }
        return nullptr;
    }
    void SetItemLabel(HTreeItem item, const std::string& label) override { item->label = label; }
    void SelectItem(HTreeItem item) override { selected = item; }
    HTreeItem GetSelectedItem() const override { return selected; }
    int GetItemData(HTreeItem item) const override { return item->data; }
    bool ItemHasChildren(HTreeItem item) const override { return !item->children.empty(); }
    std::vector<int> CollectEntries(HTreeItem item) const override
    {
        std::vector<int> out;
        Collect(item, out);
        return out;
    }

    std::string Dump() const
    {
        std::string out;
        for (const STreeItem* root : roots_) DumpItem(root, 0, out);
        return out;
    }
    const std::vector<STreeItem*>& Roots() const { return roots_; }
    std::size_t ItemCount() const { return items_.size(); }

    int rebuilds = 0;
    int insertsOutsideRebuild = 0;
    // Each storage hint of the rebuild: items and label bytes announced, and how many items
    // had been inserted when it came.
    struct SReserve {
        std::size_t items;
        std::size_t labelBytes;
        std::size_t insertedBefore;
    };
    std::vector<SReserve> reserves;
    std::size_t insertedLabelBytes = 0;
    bool rebuilding = false;
    HTreeItem selected = nullptr;

private:
    static HTreeItem FindIn(STreeItem* item, int data)
    {
        // Only items without children are compared, so a folder with entries is passed over
        // whatever its data. With duplicate data, the first in tree order wins.
        if (item->children.empty()) return item->data == data ? item : nullptr;
        for (STreeItem* child : item->children) {
            if (HTreeItem found = FindIn(child, data)) return found;
        }
        return nullptr;
    }
    static void Collect(const STreeItem* item, std::vector<int>& out)
    {
        // Having no children is what makes an item an entry here: a leaf yields its own data, and
        // an empty folder adds its folder value.
        if (item->children.empty()) {
            out.push_back(item->data);
            return;
        }
        for (const STreeItem* child : item->children) Collect(child, out);
    }
    static void DumpItem(const STreeItem* item, int depth, std::string& out)
    {
        // At depth 1, label "a" with image 3 and data 7 prints as two blanks, then "a <3> #7".
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
        out += item->label + " <" + std::to_string(item->image) + ">";
        if (item->data != kTreeFolderData) out += " #" + std::to_string(item->data);
        out += '\n';
        for (const STreeItem* child : item->children) DumpItem(child, depth + 1, out);
    }

    std::deque<STreeItem> items_;
    std::vector<STreeItem*> roots_;
};
