// CQueueList: the Queue, the ordered file names that play next, and its ".cue" file.
//
// Entries are bare file names, stored as given; position 0 plays next and a name may stand
// in the Queue any number of times. Selections are list-box positions in ascending order.
//
// Playing a song takes the head, so the names sit in a deque: taking the head costs the
// same at a million entries as at ten. The total time is kept as entries come and go and
// worked out again in full only when the Master Playlist changed.
//
// Every change member ends in one call of the listener (when one is set), which is how the
// Queue list box follows the Queue.
#pragma once

#include "platform/SPlatform.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class CPlayList;
class IListBoxSink;
class IQueueListener;

class CQueueList {
public:
    explicit CQueueList(SPlatform platform = {});

    const SPlatform& GetPlatform() const { return platform_; }
    void SetPlatform(SPlatform platform) { platform_ = platform; }
    // Who is told of each change; null for nobody. A copy of the Queue starts with nobody:
    // the listener shows this one. Assigning a Queue is not possible, as nobody would be told.
    void SetListener(IQueueListener* listener) { listener_.to = listener; }
    IQueueListener* GetListener() const { return listener_.to; }

    // Appends `name`; false when it has no recognised extension (or holds a line break,
    // which no file name on a cue line can). The Master Playlist is the caller's check.
    bool Add(const std::string& name);
    // Add of each name in turn, told as one insertion; returns how many were added.
    int AddNames(const std::vector<std::string>& names);
    // The name at position `i`, or "" outside the Queue.
    std::string GetAt(int i) const;
    bool RemoveAt(int i);
    int GetCount() const { return static_cast<int>(entries_.size()); }
    void Clear();
    // A copy of every name in Queue order.
    std::vector<std::string> GetNames() const;
    // Empties the list box and adds every name, so list index = Queue position, as one fill.
    void FillListBox(IListBoxSink& sink) const;

    // Removes the selected entries (positions outside the Queue are ignored); returns the
    // number of entries left.
    int RemoveSelected(const std::vector<int>& positions);
    // Selected entries to the head / the end, keeping their relative order.
    void MoveToTop(const std::vector<int>& positions);
    void MoveToBottom(const std::vector<int>& positions);
    // Every selected entry one place up / down, except a selected run already at the head /
    // the end. `positions` (strictly ascending, inside the Queue) become the new positions;
    // false and nothing moves when they are not.
    bool MoveUp(std::vector<int>& positions);
    bool MoveDown(std::vector<int>& positions);
    // A random order, through RandomIndex.
    void Shuffle();

    // Sum of the Master Playlist lengths in seconds; -1 as soon as one entry has no length
    // or is not in the playlist. Looks up only the entries added since the last call, unless
    // `playlist` is another list or has changed since.
    int TotalLength(const CPlayList& playlist) const;

    // Writes one name a line (CR LF); replaces the file. Reports its own failure.
    bool SaveCue(const std::string& path) const;
    // Appends every line that names a Master Playlist entry (without regard to case) as it
    // is written; other lines are skipped. Reports a file that cannot be read.
    bool LoadCue(const std::string& path, const CPlayList& playlist);

private:
    // Sorted, unique, inside the Queue.
    std::vector<int> CleanSelection(const std::vector<int>& positions) const;
    bool IsValidSelection(const std::vector<int>& positions) const;

    // A length not looked up yet.
    static constexpr int kUnsynced = -2;

    struct SEntry {
        std::string name;
        // The Master Playlist's length when last looked up: seconds, -1 for none or not in
        // the playlist, kUnsynced before the first look-up.
        mutable int length = kUnsynced;
        // Where the last look-up found the name in the playlist, -1 for nowhere. A change
        // of one song's length moves no entry, so the next look-up checks there first.
        mutable int at = -1;
    };

    // Takes an entry out of the running total before it leaves the Queue.
    void Forget(const SEntry& entry);
    // Appends without telling the listener.
    bool Append(const std::string& name);
    void TellInserted(int first, int count) const;
    void TellChanged(int first, int last) const;
    // After a reorder: the entries not looked up yet may no longer be the last ones.
    void Scatter() { scattered_ = unsynced_ > 0; }

    struct SListener {
        IQueueListener* to = nullptr;
        SListener() = default;
        SListener(const SListener&) {}
        SListener& operator=(const SListener&) = delete;
        IQueueListener* operator->() const { return to; }
        bool operator!=(std::nullptr_t) const { return to != nullptr; }
    };

    SPlatform platform_;
    SListener listener_;
    std::deque<SEntry> entries_;

    // The running total over the entries looked up: the sum of the known lengths and how
    // many have none. Entries not looked up yet are the last `unsynced_` ones, unless a
    // reorder has scattered them.
    mutable std::int64_t knownTotal_ = 0;
    mutable int unknown_ = 0;
    mutable int unsynced_ = 0;
    mutable bool scattered_ = false;
    // The revision of the playlist the lengths were looked up in (revisions are never
    // shared between lists); 0 before the first look-up.
    mutable std::uint64_t syncedRevision_ = 0;
};
