// CQueueList: the Queue, the ordered file names that play next, and its ".cue" file.
//
// Entries are bare file names, stored as given; position 0 plays next and a name may stand
// in the Queue any number of times. Selections are list-box positions in ascending order.
#pragma once

#include "platform/SPlatform.h"

#include <string>
#include <vector>

class CPlayList;
class IListBoxSink;

class CQueueList {
public:
    explicit CQueueList(SPlatform platform = {});

    const SPlatform& GetPlatform() const { return platform_; }
    void SetPlatform(SPlatform platform) { platform_ = platform; }

    // Appends `name`; false when it has no recognised extension (or holds a line break,
    // which no file name on a cue line can). The Master Playlist is the caller's check.
    bool Add(const std::string& name);
    // The name at position `i`, or "" outside the Queue.
    std::string GetAt(int i) const;
    bool RemoveAt(int i);
    int GetCount() const { return static_cast<int>(names_.size()); }
    void Clear() { names_.clear(); }
    const std::vector<std::string>& GetNames() const { return names_; }
    // Empties the list box and adds every name, so list index = Queue position.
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
    // or is not in the playlist.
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

    SPlatform platform_;
    std::vector<std::string> names_;
};
