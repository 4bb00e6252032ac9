// CEntryPool: name keys, the places whose keys are shared, kept names, taking entries out
// and emptying.
#include "player/CEntryPool.h"

#include <algorithm>

namespace {

// Eight bytes of a name as one number, the first byte lowest.
std::uint64_t LoadWord(const char* p)
{
    std::uint64_t word = 0;
    for (int i = 0; i < 8; ++i) word |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    return word;
}

// The word with each byte 'A'..'Z' made lower case and every other byte as it is. Adding
// to each byte's low seven bits sets its high bit once they reach 'A', or pass 'Z', with
// no carry into the next byte; a byte whose own high bit is set is no ASCII letter.
std::uint64_t FoldWord(std::uint64_t word)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = kOnes * 0x80;
    const std::uint64_t low = word & ~kHigh;
    const std::uint64_t fromA = low + kOnes * (0x80 - 'A');
    const std::uint64_t pastZ = low + kOnes * (0x80 - 'Z' - 1);
    return word | ((fromA & ~pastZ & ~word & kHigh) >> 2);
}

// Appends to `out` each of the n items (item(i): a key above a place) whose slot, in a
// filter of sixteen slots an item, another item took as well. The slot is the key's low
// bits, or its high bits when `high`. Each slot is two bits of one word: seen, seen again.
template <class Item>
void Sift(std::size_t n, const Item& item, bool high, std::vector<std::uint64_t>& out)
{
    unsigned bits = 5;
    while (bits < 32 && (std::uint64_t{1} << bits) < std::uint64_t{n} * 16) ++bits;
    const auto slotOf = [&](std::uint64_t it) {
        const auto key = static_cast<std::uint32_t>(it >> 32);
        return high ? std::uint64_t{key} >> (32 - bits) : key & ((std::uint64_t{1} << bits) - 1);
    };
    std::vector<std::uint64_t> filter(std::size_t{1} << (bits - 5));
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t slot = slotOf(item(i));
        std::uint64_t& word = filter[static_cast<std::size_t>(slot >> 5)];
        const unsigned shift = static_cast<unsigned>(slot & 31) * 2;
        word |= (1u | (((word >> shift) & 1) << 1)) << shift;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t it = item(i);
        const std::uint64_t slot = slotOf(it);
        const unsigned shift = static_cast<unsigned>(slot & 31) * 2 + 1;
        if (((filter[static_cast<std::size_t>(slot >> 5)] >> shift) & 1) != 0) out.push_back(it);
    }
}

}  // namespace

std::uint32_t CEntryPool::KeyOf(std::string_view name)
{
    // Eight folded bytes at a time, each word multiplied in and its high half folded down
    // (a multiplication alone carries no difference in the high bits down to the low
    // ones), then Murmur3's finaliser, its 64 bits folded to 32. The length goes in first,
    // so the last word may overlap the one before it. A list of a million names has a
    // hundred or so pairs that share a key; PlacesOfSharedKeys finds them, so that their
    // members keep their names.
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    const char* p = name.data();
    std::size_t n = name.size();
    std::uint64_t hash = (std::uint64_t{n} + 1) * 0xC2B2AE3D27D4EB4Full;
    const auto mix = [&hash](std::uint64_t word) {
        hash = (hash ^ FoldWord(word)) * kMultiplier;
        hash ^= hash >> 32;
    };
    if (n >= 8) {
        for (; n > 8; p += 8, n -= 8) mix(LoadWord(p));
        mix(LoadWord(p + n - 8));
    } else {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < n; ++i)
            word |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
        mix(word);
    }
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    hash ^= hash >> 33;
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

std::vector<std::uint32_t> CEntryPool::PlacesOfSharedKeys(const std::vector<std::uint32_t>& keys)
{
    // Sorting a million keys to find a hundred pairs would cost more than making the keys.
    // A filter of sixteen slots a key, indexed by the key's low bits, lets through only
    // the keys whose slot another key also took (about one in sixteen); a second one over
    // those, indexed by their high bits, leaves few enough to sort.
    std::vector<std::uint64_t> suspects;  // key above place
    Sift(
        keys.size(), [&](std::size_t i) { return std::uint64_t{keys[i]} << 32 | i; }, false,
        suspects);
    std::vector<std::uint64_t> sorted;
    Sift(
        suspects.size(), [&](std::size_t i) { return suspects[i]; }, true, sorted);
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::uint32_t> places;
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t end = i + 1;
        while (end < sorted.size() && (sorted[end] >> 32) == (sorted[i] >> 32)) ++end;
        if (end - i > 1)
            for (; i < end; ++i) places.push_back(static_cast<std::uint32_t>(sorted[i]));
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
