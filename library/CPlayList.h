// CPlayList: a list of song records kept sorted by file name (CompareFileNames), with a
// title, a modified flag and the playlist filter; its ".jgm" file, the 6.x text playlist
// and the text listing.
//
// The Master Playlist, the Playlist Editor's copy and the audition list are instances. A
// list reaches the disk and the user only through the SPlatform it carries; with no file
// system the disk operations fail quietly.
#pragma once

#include "library/CPlayListFilter.h"
#include "library/CSongFile.h"
#include "platform/IFileSystem.h"
#include "platform/SPlatform.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CArchive;
struct SLibrarySettings;
class IComboBoxSink;
class IListBoxSink;

class CPlayList {
public:
    explicit CPlayList(SPlatform platform = {});
    // Copies the entries, the title and the platform; not the filter, `loaded` or
    // `modified` (which starts false).
    CPlayList(const CPlayList& other);
    // Replacing a list's contents is Assign, which also marks it modified.
    CPlayList& operator=(const CPlayList&) = delete;

    const SPlatform& GetPlatform() const { return platform_; }
    void SetPlatform(SPlatform platform) { platform_ = platform; }

    // Lookup; none of these changes the list.
    // A probe index for `name`: the equal entry, or one next to where `name` belongs; -1
    // for an empty list.
    int Locate(std::string_view name) const;
    // The entry whose file name equals `name` without regard to case, or -1.
    int IndexOf(std::string_view name) const;
    // A copy of the entry equal to `name`, or an empty record (empty file name).
    CSongFile GetSong(const std::string& name) const;
    // A copy of entry i, or an empty record when i is out of range.
    CSongFile GetItem(int i) const;
    std::string GetFilenameAt(int i) const;
    std::string GetTitle() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }
    int GetCount() const { return static_cast<int>(entries_.size()); }
    const std::vector<CSongFile>& GetEntries() const { return entries_; }
    // How many entries pass `filter`.
    int CountFiltered();

    // Changes.
    // Inserts a copy at its sorted place; false when an equal entry is present.
    bool Add(const CSongFile& record);
    // Lower-cases `name` (the caller's text too) and adds it as a new file with its name as
    // title; false for a name of no media kind or one already present.
    bool AddNewFile(std::string& name);
    // Replaces the equal entry with `record` (all fields), else adds it when asked.
    void UpdateOrAdd(const CSongFile& record, bool addIfMissing);
    bool RemoveByName(const std::string& name);
    void RemoveAt(int i);
    // RemoveAt of every index in `sorted` (ascending), in one pass over the list.
    void RemoveAtMany(const std::vector<int>& sorted);
    void Clear();
    // Takes the other list's entries and title; keeps this list's filter and platform.
    void Assign(const CPlayList& other);
    void AddAll(const CPlayList& other);
    // The same, moving the entries over; `other` is left empty. A scan's found list is not
    // needed afterwards, and an empty list takes its entries without a copy.
    void AddAll(CPlayList&& other);
    // Takes titles, descriptions and lengths for files this list holds, asking the user
    // through the prompter when both have differing information. The number of the source's
    // records whose file this list holds (taken or not), until a Cancel.
    int ImportInfo(const CPlayList& source, const SLibrarySettings& settings);
    // The same from a list not needed afterwards: each record taken is moved, not copied.
    // `source` is left with its entries emptied.
    int ImportInfo(CPlayList&& source, const SLibrarySettings& settings);
    // Renames the file on disk and its entry.
    bool RenameFile(const std::string& oldPath, const std::string& newName);

    // Disk.
    // Passes every name of `folder` of an allowed kind that this list lacks to
    // `newFiles.AddNewFile`; returns how many such names there were.
    int ScanDirectory(const std::string& folder, const int kindAllowed[4],
                      CPlayList& newFiles) const;
    // The same over a listing the caller made (ListDirectory's names, in its order), for a
    // caller that needs the names as they are on disk afterwards.
    int ScanListing(const std::vector<std::string>& names, const int kindAllowed[4],
                    CPlayList& newFiles) const;
    // Sets marks[i] for every entry i whose name `listing` (a folder's names, as the file
    // system lists them) holds; `marks` has one element per entry.
    void MarkListed(const std::vector<std::string>& listing, std::vector<char>& marks) const;
    // Refreshes every entry's cached path from the Directory List folders.
    void RelocateAll(const SLibrarySettings& settings);

    // Files.
    // Reads a ".jgm" file or a 6.x text playlist (converted to ".jgm" when asked, `path`
    // then naming the new file). On any failure the list is left as it was.
    bool Load(std::string& path, bool convertLegacy);
    bool Save(const std::string& path) const;
    // Writes or reads the ".jgm" layout. A read that finds no signature sets `loaded` false
    // and succeeds; one that ends early fails and leaves the list as it was.
    bool Serialize(CArchive& archive);
    // The lines of a 6.x playlist after its first: each replaces or adds an entry.
    void ReadLegacy(const std::string& text);
    // `sync`: FileOnly only for a rewrite that says nothing the old file does not.
    bool ExportLegacy(const std::string& path, ESaveSync sync = ESaveSync::FileAndFolder) const;
    bool ExportText(const std::string& path, const SLibrarySettings& settings) const;

    // User interface fill, in list order.
    void FillListBox(IListBoxSink& listBox) const;
    void FillComboBox(IComboBoxSink& comboBox) const;

    bool IsModified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    bool IsLoaded() const { return loaded_; }
    // Changes whenever an entry is added or removed or its length changes, and differs
    // between any two lists, so a value worked out from the names and lengths (the Queue's
    // total time) knows when it has to be worked out again. A record stored again with its
    // length (a song start keeps the path it was found at) leaves it as it is.
    std::uint64_t GetRevision() const { return revision_; }
    // Changes whenever an entry is added, removed or renamed (not when only its texts or
    // length change), and differs between any two lists: while it stays, entry i is the
    // same file, so a number kept for it (a random pool's) still finds it.
    std::uint64_t GetLayout() const { return layout_; }

    // The playlist filter's criteria; only the Master Playlist's are used.
    CPlayListFilter filter;

private:
    // Index of the entry equal to `name` under CompareFileNames, or -1.
    int Find(std::string_view name) const;
    // The first index at or after `from` whose entry does not sort before `name` (of file
    // type `type`): a gallop from `from`, so walking a sorted run of names costs little.
    std::size_t LowerBoundFrom(std::size_t from, int type, std::string_view name) const;
    // Sorted insertion of a record of file type `type`; false when an equal entry is present.
    bool Insert(CSongFile record, int type);
    void ReportError(const std::string& text) const;
    // ImportInfo with `take(i)` giving the source's record i, or one without a name past
    // its end.
    template <class FTake> int ImportInfoFrom(FTake take, const SLibrarySettings& settings);
    void Write(CArchive& archive) const;
    // A fresh revision and layout, after entries came, went or were replaced.
    void Touch();
    // A fresh revision alone, after an entry's length changed in its place.
    void TouchLength();
    // Gives back a vector's spare room when it is more than an eighth of what it holds:
    // a list of a million records keeps no room for thousands it no longer has.
    static void DropSlack(std::vector<CSongFile>& entries);

    SPlatform platform_;
    bool modified_ = false;
    bool loaded_ = false;
    std::vector<CSongFile> entries_;
    std::string title_ = "Untitled";
    std::uint64_t revision_ = 0;
    std::uint64_t layout_ = 0;
};
