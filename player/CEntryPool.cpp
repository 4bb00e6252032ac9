// CEntryPool: name keys, the places whose keys are shared, kept names, taking entries out
// and emptying.
#include "player/CEntryPool.h"

#include <algorithm>

std::uint32_t CEntryPool::KeyOf(std::string_view name)
{
    // FNV-1a over the folded bytes, its 64 bits folded to 32. A list of a million names has
    // a hundred or so pairs that share a key; PlacesOfSharedKeys finds them, so that their
    // members keep their names.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        hash ^= (byte >= 'A' && byte <= 'Z') ? byte + ('a' - 'A') : byte;
        hash *= 1099511628211ull;
    }
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

std::vector<std::uint32_t> CEntryPool::PlacesOfSharedKeys(const std::vector<std::uint32_t>& keys)
{
    // Sorting a million keys to find a hundred pairs would cost more than making the keys.
    // A filter of sixteen slots a key, indexed by the key's low bits, each slot two bits
    // (seen, seen again) in one word, lets through only the keys whose slot another key
    // also took (about one in sixteen); only those are sorted.
    std::uint64_t slots = 32;
    while (slots < std::uint64_t{keys.size()} * 16 && slots < (std::uint64_t{1} << 32)) slots *= 2;
    const std::uint64_t mask = slots - 1;
    std::vector<std::uint64_t> filter(static_cast<std::size_t>(slots / 32));
    for (const std::uint32_t key : keys) {
        const std::uint64_t slot = key & mask;
        std::uint64_t& word = filter[static_cast<std::size_t>(slot >> 5)];
        const unsigned shift = static_cast<unsigned>(slot & 31) * 2;
        word |= (1u | (((word >> shift) & 1) << 1)) << shift;
    }
    std::vector<std::uint64_t> suspects;  // key above place
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::uint64_t slot = keys[i] & mask;
        const unsigned shift = static_cast<unsigned>(slot & 31) * 2 + 1;
        if (((filter[static_cast<std::size_t>(slot >> 5)] >> shift) & 1) != 0)
            suspects.push_back(std::uint64_t{keys[i]} << 32 | i);
    }
    std::sort(suspects.begin(), suspects.end());
    std::vector<std::uint32_t> places;
    for (std::size_t i = 0; i < suspects.size();) {
        std::size_t end = i + 1;
        while (end < suspects.size() && (suspects[end] >> 32) == (suspects[i] >> 32)) ++end;
        if (end - i > 1)
            for (; i < end; ++i) places.push_back(static_cast<std::uint32_t>(suspects[i]));
        i = end;
    }
    std::sort(places.begin(), places.end());
    return places;
}

void CEntryPool::SetName(std::size_t i, std::string_view name)
{
    if (HasName(i)) {
        names_[members_[i].key].name.assign(name);
        return;
    }
    names_.push_back(SName{members_[i].key, static_cast<std::uint32_t>(i), std::string(name)});
    members_[i].key = static_cast<std::uint32_t>(names_.size() - 1);
    members_[i].entry |= kNamedBit;
}

void CEntryPool::RemoveAt(std::size_t i)
{
    if (HasName(i)) {
        const std::uint32_t slot = members_[i].key;
        if (slot + 1 != names_.size()) {
            names_[slot] = std::move(names_.back());
            members_[names_[slot].member].key = slot;
        }
        names_.pop_back();
    }
    if (i + 1 != members_.size()) {
        members_[i] = members_.back();
        if (HasName(i)) names_[members_[i].key].member = static_cast<std::uint32_t>(i);
    }
    members_.pop_back();
}

void CEntryPool::Clear()
{
    std::vector<SMember>().swap(members_);
    std::vector<SName>().swap(names_);
}
