// CRandomLists: the pools the random pick draws from, one per media kind.
//
// Every accepted name leaves its pool, so a pool yields each of its names once, in random
// order, before it is refilled from the Master Playlist. With AltRandom clear only pool 0 is
// used and holds every playable kind; with AltRandom set each kind has its own pool and the
// pick changes kind from one song to the next whenever it can. A pool starts in playlist
// order; each draw moves its last name into the place of the one drawn.
#pragma once

#include "library/CSongFile.h"
#include "player/CNamePool.h"

#include <string>
#include <vector>

class CJinglorSettings;
class CPlayList;
class IPrompter;

class CRandomLists {
public:
    static constexpr int kAllKinds = -1;

    // Refills the pool of `kind`, or all pools when `kind` is outside 0..3, from the entries
    // of `playlist` that have a remembered path.
    void Rebuild(int kind, const CPlayList& playlist, const CJinglorSettings& settings);

    // Draws the next random song and takes it out of its pool; an empty song when there is
    // nothing to draw from (alternating mode says so in a box first).
    CSongFile NextRandomSong(const CPlayList& playlist, const CJinglorSettings& settings,
                             IPrompter& prompter);

    // Copies of the names left in the pool of `kind`, in pool order.
    std::vector<std::string> GetList(int kind) const { return lists_[kind].Names(); }
    std::size_t GetCount(int kind) const { return lists_[kind].Size(); }
    bool HasFiles(int kind) const { return hasFiles_[kind]; }
    // Media kind of the last song the pick accepted; -1 before the first.
    int GetLastKind() const { return lastKind_; }
    void SetLastKind(int kind) { lastKind_ = kind; }

private:
    // The pool to draw from, or -1 when there is none.
    int ChooseList(const CPlayList& playlist, const CJinglorSettings& settings,
                   IPrompter& prompter);

    CNamePool lists_[4];
    bool hasFiles_[4] = {false, false, false, false};
    int lastKind_ = -1;
};
