// CRandomLists: rebuilding the random pools and drawing from them.
#include "player/CRandomLists.h"

#include "library/CPlayList.h"
#include "library/MediaKinds.h"
#include "platform/IPrompter.h"
#include "player/CJinglorSettings.h"

#include <algorithm>

namespace {

bool IsPlayableKind(int kind) { return kind >= KIND_MIDI && kind <= KIND_RA; }

// A draw that fails after a full rebuild cannot happen with a consistent playlist; the bound
// only makes sure that the UI thread never spins on one that is not.
constexpr int kMaxFullRebuilds = 2;

}  // namespace

void CRandomLists::Follow(const CPlayList& playlist)
{
    if (layout_ == playlist.GetLayout()) return;
    layout_ = playlist.GetLayout();
    std::size_t members = 0;
    for (const CEntryPool& pool : lists_) members += pool.Size();
    if (members == 0) return;
    // Every entry's key by its place: a change of the list moves an entry by the entries
    // that came or went before it, mostly none or one, so most members are found by
    // looking near their old place; the rest by a sorted copy, made once if needed.
    const std::vector<CSongFile>& entries = playlist.GetEntries();
    const std::size_t count =
        std::min<std::size_t>(entries.size(), std::size_t{CEntryPool::kMaxEntry} + 1);
    std::vector<std::uint32_t> keys(count);
    for (std::size_t i = 0; i < count; ++i) keys[i] = CEntryPool::KeyOf(entries[i].Filename());
    std::vector<std::uint64_t> byKey;  // key above number, sorted
    std::int64_t lastShift = 0;
    // A member that keeps its name takes only the entry of that name: the key is all that
    // another member has, and it may be another name's as well.
    bool named = false;
    std::string_view name;
    const auto fits = [&](std::int64_t place, std::uint32_t key) {
        if (place < 0 || place >= static_cast<std::int64_t>(count)) return false;
        const auto at = static_cast<std::size_t>(place);
        return keys[at] == key && (!named || EqualsNoCase(entries[at].Filename(), name));
    };
    const auto find = [&](std::uint32_t old, std::uint32_t key) {
        const std::int64_t at = old;
        for (const std::int64_t shift : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}})
            if (fits(at + shift, key)) return static_cast<std::uint32_t>(at + shift);
        if (fits(at + lastShift, key)) return static_cast<std::uint32_t>(at + lastShift);
        if (byKey.empty()) {
            byKey.reserve(count);
            for (std::size_t i = 0; i < count; ++i)
                byKey.push_back(std::uint64_t{keys[i]} << 32 | i);
            std::sort(byKey.begin(), byKey.end());
        }
        // Of the entries with this key (and name), the one nearest the old place.
        std::uint32_t best = CEntryPool::kGone;
        std::uint32_t bestDistance = 0;
        for (auto it = std::lower_bound(byKey.begin(), byKey.end(), std::uint64_t{key} << 32);
             it != byKey.end() && (*it >> 32) == key; ++it) {
            const auto entry = static_cast<std::uint32_t>(*it);
            if (named && !EqualsNoCase(entries[entry].Filename(), name)) continue;
            const std::uint32_t distance = entry > old ? entry - old : old - entry;
            if (best == CEntryPool::kGone || distance < bestDistance) {
                best = entry;
                bestDistance = distance;
            }
        }
        if (best != CEntryPool::kGone) lastShift = std::int64_t{best} - at;
        return best;
    };
    for (CEntryPool& pool : lists_) {
        // A name that left may have come back since: it is looked for as well.
        for (std::size_t m = 0; m < pool.Size(); ++m) {
            named = pool.HasName(m);
            name = pool.NameAt(m);
            pool.Repoint(m, find(pool.LastPlace(m), pool.KeyAt(m)));
        }
    }
    // Names that came may share a key with a member's name: those members keep their
    // names from now on, for the next change.
    FindSharedKeys(keys);
    NameSharedMembers(playlist);
}

void CRandomLists::FindSharedKeys(const std::vector<std::uint32_t>& keys)
{
    sharedPlaces_ = CEntryPool::PlacesOfSharedKeys(keys);
    sharedLayout_ = layout_;
}

void CRandomLists::NameSharedMembers(const CPlayList& playlist)
{
    if (sharedPlaces_.empty()) return;
    const std::vector<CSongFile>& entries = playlist.GetEntries();
    std::vector<std::uint64_t> shared(entries.size() / 64 + 1);
    for (const std::uint32_t place : sharedPlaces_)
        shared[place / 64] |= std::uint64_t{1} << (place % 64);
    for (CEntryPool& pool : lists_)
        for (std::size_t m = 0; m < pool.Size(); ++m) {
            const std::uint32_t entry = pool.At(m);
            if (entry == CEntryPool::kGone || pool.HasName(m) || entry >= entries.size()) continue;
            if (((shared[entry / 64] >> (entry % 64)) & 1) != 0)
                pool.SetName(m, entries[entry].Filename());
        }
}

void CRandomLists::Rebuild(int kind, const CPlayList& playlist, const CJinglorSettings& settings)
{
    // The pools that stay must speak of the same layout as the ones filled now.
    Follow(playlist);
    const bool all = !IsPlayableKind(kind);
    const bool alternating = settings.AltRandom != 0;
    for (int k = 0; k < 4; ++k)
        if (all || k == kind) lists_[k].Clear();

    // Without alternation every kind shares pool 0, so it is refilled only when it was
    // emptied above; filling it on top of what it still held would repeat names.
    const bool fillShared = !alternating && (all || kind == 0);
    // The pool an entry goes to, or -1.
    const auto poolOf = [&](const CSongFile& entry) {
        const int entryKind = GetMediaKind(entry.Filename());
        // An entry that the locate pass found no file for cannot be played.
        if (!IsPlayableKind(entryKind) || !entry.HasCachedPath()) return -1;
        if (alternating) return (all || entryKind == kind) ? entryKind : -1;
        return (fillShared && settings.Play[entryKind]) ? 0 : -1;
    };
    // Counted first, so each pool is filled into exactly the room it needs; each entry's
    // pool is worked out once, in the counting pass.
    const std::vector<CSongFile>& entries = playlist.GetEntries();
    const std::size_t count =
        std::min<std::size_t>(entries.size(), std::size_t{CEntryPool::kMaxEntry} + 1);
    // The keys of the entries that do not join a pool count too: a member must not take
    // the place of a name that shares its key, whether that name is in a pool or not.
    std::vector<std::uint32_t> keys;
    if (sharedLayout_ != layout_) {
        keys.resize(count);
        for (std::size_t i = 0; i < count; ++i) keys[i] = CEntryPool::KeyOf(entries[i].Filename());
        FindSharedKeys(keys);
    }
    std::vector<signed char> pools(count);
    std::size_t counts[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < count; ++i) {
        const int pool = poolOf(entries[i]);
        pools[i] = static_cast<signed char>(pool);
        if (pool >= 0) ++counts[pool];
    }
    for (int k = 0; k < 4; ++k)
        if (counts[k] > 0) lists_[k].Reserve(counts[k]);
    for (std::size_t i = 0; i < count; ++i)
        if (pools[i] >= 0)
            lists_[pools[i]].Add(static_cast<std::uint32_t>(i),
                                 keys.empty() ? CEntryPool::KeyOf(entries[i].Filename()) : keys[i]);
    NameSharedMembers(playlist);

    if (alternating)
        for (int k = 0; k < 4; ++k)
            if (all || k == kind) hasFiles_[k] = !lists_[k].Empty();
}

int CRandomLists::ChooseList(const CPlayList& playlist, const CJinglorSettings& settings,
                             IPrompter& prompter)
{
    if (!settings.AltRandom) {
        if (lists_[0].Empty()) Rebuild(kAllKinds, playlist, settings);
        return lists_[0].Empty() ? -1 : 0;
    }
    for (;;) {
        int candidates[4];
        int n = 0;
        for (int k = 0; k < 4; ++k)
            if (settings.Play[k] && hasFiles_[k]) candidates[n++] = k;
        if (n == 0) {
            prompter.Error("ERROR: Jinglor is unable to find any files to play!");
            return -1;
        }
        int chosen = candidates[0];
        if (n > 1) {
            int* end = std::remove(candidates, candidates + n, lastKind_);
            const int rest = static_cast<int>(end - candidates);
            chosen = candidates[RandomIndex(rest)];
        }
        if (!lists_[chosen].Empty()) return chosen;
        // Its pool ran dry: refill that kind alone; if nothing is left of it, its
        // has-files flag drops and the next round chooses among the others.
        Rebuild(chosen, playlist, settings);
    }
}

CSongFile CRandomLists::NextRandomSong(const CPlayList& playlist, const CJinglorSettings& settings,
                                       IPrompter& prompter)
{
    Follow(playlist);
    for (int rebuilds = 0; rebuilds <= kMaxFullRebuilds; ++rebuilds) {
        const int list = ChooseList(playlist, settings, prompter);
        if (list < 0) return CSongFile();
        CEntryPool& pool = lists_[list];
        const auto index = static_cast<std::size_t>(RandomIndex(static_cast<int>(pool.Size())));
        const std::uint32_t number = pool.At(index);
        const CSongFile entry =
            number == CEntryPool::kGone ? CSongFile() : playlist.GetItem(static_cast<int>(number));
        const int kind = GetMediaKind(entry.Filename());
        if (IsPlayableKind(kind) && settings.Play[kind]) {
            // The pool is drawn from at random, so its order does not matter: the last entry
            // fills the gap, where closing it moved every entry behind it.
            pool.RemoveAt(index);
            lastKind_ = kind;
            return entry;
        }
        // The entry left the playlist (or may no longer play) since the pool was built.
        Rebuild(kAllKinds, playlist, settings);
    }
    return CSongFile();
}

std::vector<std::string> CRandomLists::GetList(int kind, const CPlayList& playlist)
{
    Follow(playlist);
    const CEntryPool& pool = lists_[kind];
    std::vector<std::string> names;
    names.reserve(pool.Size());
    for (std::size_t i = 0; i < pool.Size(); ++i)
        names.push_back(pool.At(i) == CEntryPool::kGone
                            ? std::string()
                            : playlist.GetFilenameAt(static_cast<int>(pool.At(i))));
    return names;
}
