// CRandomLists: rebuilding the random pools and drawing from them.
#include "player/CRandomLists.h"

#include "library/CPlayList.h"
#include "library/MediaKinds.h"
#include "platform/IPrompter.h"
#include "player/CJinglorSettings.h"

#include <algorithm>

namespace {

bool IsPlayableKind(int kind)
{
    return kind >= KIND_MIDI && kind <= KIND_RA;
}

// A draw that fails after a full rebuild cannot happen with a consistent playlist; the bound
// only makes sure that the UI thread never spins on one that is not.
constexpr int kMaxFullRebuilds = 2;

} // namespace

void CRandomLists::Rebuild(int kind, const CPlayList& playlist, const CJinglorSettings& settings)
{
    const bool all = !IsPlayableKind(kind);
    const bool alternating = settings.AltRandom != 0;
    for (int k = 0; k < 4; ++k)
        if (all || k == kind) lists_[k].clear();

    // Without alternation every kind shares pool 0, so it is refilled only when it was
    // emptied above; filling it on top of what it still held would repeat names.
    const bool fillShared = !alternating && (all || kind == 0);
    for (const CSongFile& entry : playlist.GetEntries()) {
        const int entryKind = GetMediaKind(entry.filename);
        // An entry that the locate pass found no file for cannot be played.
        if (!IsPlayableKind(entryKind) || !entry.HasCachedPath()) continue;
        if (alternating) {
            if (all || entryKind == kind) lists_[entryKind].push_back(entry.filename);
        } else if (fillShared && settings.Play[entryKind]) {
            lists_[0].push_back(entry.filename);
        }
    }

    if (alternating)
        for (int k = 0; k < 4; ++k)
            if (all || k == kind) hasFiles_[k] = !lists_[k].empty();
}

int CRandomLists::ChooseList(const CPlayList& playlist, const CJinglorSettings& settings,
                             IPrompter& prompter)
{
    if (!settings.AltRandom) {
        if (lists_[0].empty()) Rebuild(kAllKinds, playlist, settings);
        return lists_[0].empty() ? -1 : 0;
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
        if (!lists_[chosen].empty()) return chosen;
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
        std::vector<std::string>& names = lists_[list];
        const int index = RandomIndex(static_cast<int>(names.size()));
        const CSongFile entry = playlist.GetSong(names[static_cast<std::size_t>(index)]);
        const int kind = GetMediaKind(entry.filename);
        if (IsPlayableKind(kind) && settings.Play[kind]) {
            // The pool is drawn from at random, so its order does not matter: the last name
            // fills the gap, where closing it moved every name behind it.
            const std::size_t at = static_cast<std::size_t>(index);
            if (at + 1 != names.size()) names[at] = std::move(names.back());
            names.pop_back();
            lastKind_ = kind;
            return entry;
        }
        // The entry left the playlist (or may no longer play) since the pool was built.
        Rebuild(kAllKinds, playlist, settings);
    }
    return CSongFile();
}
