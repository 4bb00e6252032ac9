// CPlayListTree: builds the Master Playlist tree in one of its four views (by file type or
// by Directory List folder, each optionally split into letter groups), finds an entry's
// item and selects it.
//
// The tree is rebuilt from scratch on every change. Every entry item carries its index in
// the playlist and every folder kTreeFolderData, which is how a clicked item maps back to a
// record.
#pragma once

#include "library/SLibrarySettings.h"
#include "platform/ITreeSink.h"

#include <string>
#include <vector>

class CPlayList;
class CSongFile;

// The "View: " choices, in the order of the combo box and of the ini key ViewType.
enum ETreeView {
    kViewByFileType = 0,
    kViewByFileTypeLetter = 1,
    kViewByDirectory = 2,
    kViewByDirectoryLetter = 3,
};

// Rows of the tree's image list.
enum ETreeImage {
    kImageNote = 0,            // an entry that can be played
    kImageFolder = 1,          // type, directory and letter-group folders
    kImageFolderWarning = 2,   // "<<Couldn't locate>>", and folders above entries of 3 or 4
    kImageNoLength = 3,        // a MOD, MP3 or RealAudio entry whose length is not set
    kImageMissing = 4,         // an entry found in no Directory List folder
    kImageFolderDisabled = 5,  // a type folder whose media kind may not play
    kImageNoteDisabled = 6,    // an entry whose media kind may not play
};

inline constexpr const char* kCouldntLocateLabel = "<<Couldn't locate>>";

// One letter group: positions in "#ABCDEFGHIJKLMNOPQRSTUVWXYZ" (0 for "#", 1..26 for A..Z).
struct SLetterGroup {
    int first = 0;
    int last = 0;
    std::string label;  // "A", or "X-Z"
};

class CPlayListTree {
public:
    CPlayListTree(const CPlayList& playlist, const SLibrarySettings& settings)
        : playlist_(playlist), settings_(settings)
    {
    }

    // Empties the tree and fills it in the given view (any value but 0, 2 and 3 is "by File
    // Type & Letter"). Entries rejected by the playlist's filter while ShowFiltered is set,
    // and entries of no kind, are left out. Looks an entry's path up on disk only when its
    // cached path is empty, and caches what it finds.
    void BuildTree(ITreeSink& tree, int viewType, bool showTitles) const;
    // The entry item of `name`; nullptr when the name is not in the playlist or not shown.
    HTreeItem FindTreeItem(const ITreeSink& tree, const std::string& name) const;
    // Selects the entry item of `name` and scrolls it into view; false when there is none.
    bool SelectInTree(ITreeSink& tree, const std::string& name) const;

    // The item label: the file name, or "Title (Desc) [mm:ss]" when showing titles.
    static std::string EntryLabel(const CSongFile& song, bool showTitles);
    // The image of an entry item (4, 3, then 0 or 6), looking the path up when not cached.
    int EntryImage(const CSongFile& song) const;
    // The groups of a LetterGrouping text: blank-separated tokens up to the first empty
    // one, at most 27.
    static std::vector<SLetterGroup> ParseLetterGrouping(const std::string& grouping);
    // Letter position of a file name's first character: 1..26 for A..Z (either case), else 0.
    static int LetterPosition(std::string_view filename);

private:
    const CPlayList& playlist_;
    SLibrarySettings settings_;
};
