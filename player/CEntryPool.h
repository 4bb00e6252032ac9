// CEntryPool: a bag of playlist entries for the random pools, each held as its number in
// the list and a key of its name.
//
// A pool of a million names held as text costs every name's bytes again; here an entry
// costs eight bytes. The number finds the entry at once while the list keeps its layout;
// the key (the name folded to lower case, hashed) finds it again after entries came or
// went, since a pool holds names, not places. Entries leave in any order: the last one
// takes the place of the one taken out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class CEntryPool {
public:
    // The number of an entry whose name the list no longer holds.
    static constexpr std::uint32_t kGone = 0xFFFFFFFFu;

    // The key of a file name: equal for names that the list takes for the same file (equal
    // without regard to ASCII case).
    static std::uint32_t KeyOf(std::string_view name);

    // The largest entry number: a list's count is an int.
    static constexpr std::uint32_t kMaxEntry = 0x7FFFFFFFu;

    // Room for `count` entries, so filling does not grow the store.
    void Reserve(std::size_t count) { members_.reserve(count); }
    // `entry` <= kMaxEntry.
    void Add(std::uint32_t entry, std::uint32_t key) { members_.push_back(SMember{entry, key}); }
    std::size_t Size() const { return members_.size(); }
    bool Empty() const { return members_.empty(); }
    // Entry number i, 0 <= i < Size(), or kGone.
    std::uint32_t At(std::size_t i) const
    {
        return (members_[i].entry & kGoneBit) != 0 ? kGone : members_[i].entry;
    }
    // Where member i was last found, gone or not: a name that comes back lands near it.
    std::uint32_t LastPlace(std::size_t i) const { return members_[i].entry & ~kGoneBit; }
    std::uint32_t KeyAt(std::size_t i) const { return members_[i].key; }
    // Points member i at another entry number; kGone marks its name as left the list and
    // keeps where it was.
    void Repoint(std::size_t i, std::uint32_t entry)
    {
        members_[i].entry = entry == kGone ? members_[i].entry | kGoneBit : entry;
    }
    // Takes member i out; the last one moves into its place.
    void RemoveAt(std::size_t i);
    // Empties the pool and gives its memory back.
    void Clear();

private:
    static constexpr std::uint32_t kGoneBit = 0x80000000u;

    struct SMember {
        std::uint32_t entry;
        std::uint32_t key;
    };
    std::vector<SMember> members_;
};
