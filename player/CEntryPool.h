// CEntryPool: a bag of playlist entries for the random pools, each held as its number in
// the list and a key of its name, and the few names that a key alone cannot tell apart.
//
// A pool of a million names held as text costs every name's bytes again; here an entry
// costs eight bytes. The number finds the entry at once while the list keeps its layout;
// the key (the name folded to lower case, hashed) finds it again after entries came or
// went, since a pool holds names, not places. A key is 32 bits, so a big list has names
// that share one (about a hundred pairs in a million): a member whose key another entry
// of the list shares keeps its name as well, and is found again by that name, never by
// the key alone. A member whose name had its key to itself when the pool last looked is
// still found by key and place: a name of that key that comes with the next change can
// be taken for it only where it lands nearer the member's old place, or where the
// member's own name has left the list. Entries leave in any order: the last one takes
// the place of the one taken out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CEntryPool {
public:
    // The number of an entry whose name the list no longer holds.
    static constexpr std::uint32_t kGone = 0xFFFFFFFFu;

    // The key of a file name: equal for names that the list takes for the same file (equal
    // without regard to ASCII case).
    static std::uint32_t KeyOf(std::string_view name);

    // The places i (ascending) whose keys[i] equals another element's key.
    static std::vector<std::uint32_t> PlacesOfSharedKeys(const std::vector<std::uint32_t>& keys);

    // The largest entry number. The two top bits of a member's number say whether its
    // name left the list and whether the pool keeps its name; a list of more entries than
    // this would not fit in memory anyway.
    static constexpr std::uint32_t kMaxEntry = 0x3FFFFFFFu;

    // Room for `count` entries, so filling does not grow the store.
    void Reserve(std::size_t count) { members_.reserve(count); }
    // `entry` <= kMaxEntry.
    void Add(std::uint32_t entry, std::uint32_t key) { members_.push_back(SMember{entry, key}); }
    std::size_t Size() const { return members_.size(); }
    bool Empty() const { return members_.empty(); }
    // Entry number i, 0 <= i < Size(), or kGone.
    std::uint32_t At(std::size_t i) const
    {
        const std::uint32_t entry = members_[i].entry;
        return (entry & kGoneBit) != 0 ? kGone : entry & kMaxEntry;
    }
    // Where member i was last found, gone or not: a name that comes back lands near it.
    std::uint32_t LastPlace(std::size_t i) const { return members_[i].entry & kMaxEntry; }
    std::uint32_t KeyAt(std::size_t i) const
    {
        return HasName(i) ? names_[members_[i].key].key : members_[i].key;
    }
    // Whether the pool keeps member i's name, and that name ("" when it does not).
    bool HasName(std::size_t i) const { return (members_[i].entry & kNamedBit) != 0; }
    std::string_view NameAt(std::size_t i) const
    {
        return HasName(i) ? std::string_view(names_[members_[i].key].name) : std::string_view();
    }
    // Keeps `name` (whose key is member i's) as member i's name.
    void SetName(std::size_t i, std::string_view name);
    // Points member i at another entry number; kGone marks its name as left the list and
    // keeps where it was.
    void Repoint(std::size_t i, std::uint32_t entry)
    {
        const std::uint32_t old = members_[i].entry;
        members_[i].entry = entry == kGone ? old | kGoneBit : entry | (old & kNamedBit);
    }
    // Takes member i out; the last one moves into its place.
    void RemoveAt(std::size_t i);
    // Empties the pool and gives its memory back.
    void Clear();

private:
    static constexpr std::uint32_t kGoneBit = 0x80000000u;
    static constexpr std::uint32_t kNamedBit = 0x40000000u;

    // A member with kNamedBit holds the index of its SName in place of its key.
    struct SMember {
        std::uint32_t entry;
        std::uint32_t key;
    };
    struct SName {
        std::uint32_t key;
        std::uint32_t member;  // the member that holds it
        std::string name;
    };
    std::vector<SMember> members_;
    std::vector<SName> names_;
};
