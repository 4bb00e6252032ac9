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

void CRandomLists::Rebuild(int kind, const CPlayList& playlist, const CJinglorSettings& settings)
{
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
    std::vector<signed char> pools(entries.size());
    std::size_t counts[4] = {0, 0, 0, 0};
    std::size_t bytes[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int pool = poolOf(entries[i]);
        pools[i] = static_cast<signed char>(pool);
        if (pool < 0) continue;
        ++counts[pool];
        bytes[pool] += entries[i].Filename().size();
    }
    for (int k = 0; k < 4; ++k)
        if (counts[k] > 0) lists_[k].Reserve(counts[k], bytes[k]);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (pools[i] >= 0) lists_[pools[i]].Add(entries[i].Filename());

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
    for (int rebuilds = 0; rebuilds <= kMaxFullRebuilds; ++rebuilds) {
        const int list = ChooseList(playlist, settings, prompter);
        if (list < 0) return CSongFile();
        CNamePool& names = lists_[list];
        const int index = RandomIndex(static_cast<int>(names.Size()));
        const CSongFile entry =
            playlist.GetSong(std::string(names.At(static_cast<std::size_t>(index))));
        const int kind = GetMediaKind(entry.Filename());
        if (IsPlayableKind(kind) && settings.Play[kind]) {
            // The pool is drawn from at random, so its order does not matter: the last name
            // fills the gap, where closing it moved every name behind it.
            names.RemoveAt(static_cast<std::size_t>(index));
            lastKind_ = kind;
            return entry;
        }
        // The entry left the playlist (or may no longer play) since the pool was built.
        Rebuild(kAllKinds, playlist, settings);
    }
    return CSongFile();
}
