// CRandomLists: the pools the random pick draws from, one per media kind.
//
// Every accepted name leaves its pool, so a pool yields each of its names once, in random
// order, before it is refilled from the Master Playlist. With AltRandom clear only pool 0 is
// used and holds every playable kind; with AltRandom set each kind has its own pool and the
// pick changes kind from one song to the next whenever it can. A pool starts in playlist
// order; each draw moves its last name into the place of the one drawn.
//
// A pool holds entry numbers of the list it was filled from. Once that list has changed
// its layout (or another list is handed in) the numbers are looked up again by name before
// anything else, so a name that is still there is still found, and one that left is drawn
// as gone. Members whose key another entry shares keep their names, so that after a change
// neither can take the other's entry.
#pragma once

#include "library/CSongFile.h"
#include "player/CEntryPool.h"

#include <cstdint>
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

    // Copies of the names left in the pool of `kind`, in pool order, as `playlist` names
    // them; a name that left the list is empty.
    std::vector<std::string> GetList(int kind, const CPlayList& playlist);
    std::size_t GetCount(int kind) const { return lists_[kind].Size(); }
    bool HasFiles(int kind) const { return hasFiles_[kind]; }
    // Media kind of the last song the pick accepted; -1 before the first.
    int GetLastKind() const { return lastKind_; }
    void SetLastKind(int kind) { lastKind_ = kind; }

private:
    // The pool to draw from, or -1 when there is none.
    int ChooseList(const CPlayList& playlist, const CJinglorSettings& settings,
                   IPrompter& prompter);
    // Brings every pool's numbers to the layout of `playlist`.
    void Follow(const CPlayList& playlist);
    // Finds the entries whose key another entry shares, from every entry's key in the
    // layout the pools are at.
    void FindSharedKeys(const std::vector<std::uint32_t>& keys);
    // Gives every member whose entry is one of those its name.
    void NameSharedMembers(const CPlayList& playlist);

    CEntryPool lists_[4];
    // The layout the pools' numbers are for; 0 before the first fill.
    std::uint64_t layout_ = 0;
    // The places of the entries whose key another entry shares, and the layout they are of.
    std::vector<std::uint32_t> sharedPlaces_;
    std::uint64_t sharedLayout_ = 0;
    bool hasFiles_[4] = {false, false, false, false};
    int lastKind_ = -1;
};
