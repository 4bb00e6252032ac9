// CEntryPool: name keys, taking entries out and emptying.
#include "player/CEntryPool.h"

std::uint32_t CEntryPool::KeyOf(std::string_view name)
{
    // FNV-1a over the folded bytes, its 64 bits folded to 32. A list of a million names has
    // a hundred or so pairs that share a key; a key is only asked after the list changed,
    // and then the entry nearest the member's old place is taken, which is its own entry
    // unless the two names also sort next to each other.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        hash ^= (byte >= 'A' && byte <= 'Z') ? byte + ('a' - 'A') : byte;
        hash *= 1099511628211ull;
    }
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

void CEntryPool::RemoveAt(std::size_t i)
{
    if (i + 1 != members_.size()) members_[i] = members_.back();
    members_.pop_back();
}

void CEntryPool::Clear() { std::vector<SMember>().swap(members_); }
