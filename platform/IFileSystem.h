// IFileSystem: the one view of the disk that the core goes through.
//
// The program stores file names in lower case and joins them to folder names, as it
// could on a file system that ignored case. Every path given here is resolved component
// by component: exactly when that name exists, else by the one entry of its folder that
// equals it without regard to ASCII case. Both "/" and "\" count as separators.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How a listing is ordered: by the rank its caller gives each name (lower first), then by
// the name with ASCII A-Z folded, then by its bytes, so a listing never depends on the order
// the directory returned it in. The program ranks by file type, which makes this the
// playlist order: a scan that inserts a listing in order then appends.
using FListingRank = int (*)(std::string_view name);

// How much of an atomic save is on the disk when it returns. The new bytes always are before
// the rename, so a crash never leaves a half-written file under the name.
enum class ESaveSync {
    // The rename too: after a crash the file is the new one.
    FileAndFolder,
    // Not the rename: a crash soon after may bring back the old file, whole. Only for a
    // rewrite that says nothing the old file does not.
    FileOnly,
};

class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    // The path as it names an existing entry on disk, or an empty text when nothing matches.
    virtual std::string Resolve(const std::string& path) const = 0;

    virtual bool FileExists(const std::string& path) const = 0;
    virtual bool DirectoryExists(const std::string& path) const = 0;

    // Size in bytes of a regular file, or -1 when there is none.
    virtual std::int64_t FileSize(const std::string& path) const = 0;

    // Names (not paths) of every entry of a folder, sub-folders included, in the listing
    // order (FListingRank) the file system was made with. Empty when the folder does not
    // exist.
    virtual std::vector<std::string> ListDirectory(const std::string& folder) const = 0;

    // ListDirectory's names in its order, each followed by a NUL (no name holds one), in one
    // block: a pass over tens of thousands of folders makes one allocation per folder
    // instead of one per name. Read it with ForEachPackedName.
    virtual std::string ListDirectoryPacked(const std::string& folder) const
    {
        std::string packed;
        for (const std::string& name : ListDirectory(folder)) {
            packed += name;
            packed += '\0';
        }
        return packed;
    }

    // Names of the sub-folders of `folder` that a walk of the folder tree enters, in
    // ListDirectory's order: plain folders only, not hidden (a name starting with "."), not
    // reached through a symbolic link (a link back up would never end) and readable. This
    // default knows only names and folders; the real file system checks the rest.
    virtual std::vector<std::string> ListPlainSubfolders(const std::string& folder) const
    {
        std::vector<std::string> subs;
        std::string base = folder;
        if (!base.empty() && base.back() != '/' && base.back() != '\\') base += '/';
        for (std::string& name : ListDirectory(folder)) {
            if (name.empty() || name[0] == '.') continue;
            if (DirectoryExists(base + name)) subs.push_back(std::move(name));
        }
        return subs;
    }

    // Reads a whole file. False (and `bytes` untouched) when it cannot be opened or read.
    virtual bool ReadFile(const std::string& path, std::string& bytes) const = 0;

    // Saves user data: writes a temporary file beside `path` and renames it over the old
    // one, so a failure never leaves a half-written file behind.
    virtual bool WriteFileAtomic(const std::string& path, const std::string& bytes) = 0;

    // WriteFileAtomic with a choice of what is synced. A file system that cannot leave the
    // folder unsynced saves as WriteFileAtomic does, which loses nothing.
    virtual bool ReplaceFileAtomic(const std::string& path, const std::string& bytes,
                                   ESaveSync /*sync*/)
    {
        return WriteFileAtomic(path, bytes);
    }

    // Writes in place, truncating or appending. For files a peer reads at once.
    virtual bool WriteFileInPlace(const std::string& path, const std::string& bytes,
                                  bool append) = 0;

    // Appends and returns once the bytes and the file's name are on the disk: for a line the
    // user typed. This default saves the old bytes and the new ones whole, as durably.
    virtual bool AppendFileDurably(const std::string& path, const std::string& bytes)
    {
        std::string old;
        if (FileExists(path) && !ReadFile(path, old)) return false;
        return WriteFileAtomic(path, old + bytes);
    }

    // Renames or moves a file; false when the source is missing or the target exists.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    // Removes a file or an empty folder.
    virtual bool Remove(const std::string& path) = 0;
    // True when the folder exists afterwards (already there counts); its parent must exist.
    virtual bool CreateDirectory(const std::string& path) = 0;

    // True when `path` names something that is neither a regular file nor a folder (a FIFO,
    // a device, a socket). Such a thing is never read or written: opening a FIFO would wait
    // for a writer for ever.
    virtual bool IsSpecialFile(const std::string& /*path*/) const { return false; }

    // True when a ListDirectory may run on another thread while this one goes on using the
    // file system; the real one locks what it keeps between calls, a fake need not.
    virtual bool ListsOnAnyThread() const { return false; }

    // Removes the temporary files that saves of a process that no longer runs left behind
    // in `folder` (a crash between writing and renaming); the number removed.
    virtual int RemoveStaleTemporaries(const std::string& /*folder*/) { return 0; }
};

// Calls `visit` with each name of a ListDirectoryPacked block, in order.
template <typename FVisit> void ForEachPackedName(std::string_view packed, FVisit&& visit)
{
    while (!packed.empty()) {
        const std::size_t end = packed.find('\0');
        visit(packed.substr(0, end));
        if (end == std::string_view::npos) break;
        packed.remove_prefix(end + 1);
    }
}

// The names of a ListDirectoryPacked block, as ListDirectory gives them.
inline std::vector<std::string> UnpackNames(std::string_view packed)
{
    std::vector<std::string> names;
    ForEachPackedName(packed, [&](std::string_view name) { names.emplace_back(name); });
    return names;
}
