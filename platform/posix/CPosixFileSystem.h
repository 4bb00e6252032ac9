// CPosixFileSystem: the Linux file-system view (case-insensitive, case-preserving lookup,
// listings in the order it is made with, atomic saves).
#pragma once

#include "platform/IFileSystem.h"

#include <ctime>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <unordered_map>

class CPosixFileSystem final : public IFileSystem {
public:
    // `rank` orders the listings (see FListingRank); null ranks every name alike.
    explicit CPosixFileSystem(FListingRank rank) : rank_(rank) {}

    std::string Resolve(const std::string& path) const override;
    bool FileExists(const std::string& path) const override;
    bool DirectoryExists(const std::string& path) const override;
    std::int64_t FileSize(const std::string& path) const override;
    std::vector<std::string> ListDirectory(const std::string& folder) const override;
    std::string ListDirectoryPacked(const std::string& folder) const override;
    // In CPosixFileSystemFolders.cpp.
    std::vector<std::string> ListPlainSubfolders(const std::string& folder) const override;
    bool ReadFile(const std::string& path, std::string& bytes) const override;
    bool WriteFileAtomic(const std::string& path, const std::string& bytes) override;
    bool ReplaceFileAtomic(const std::string& path, const std::string& bytes,
                           ESaveSync sync) override;
    bool WriteFileInPlace(const std::string& path, const std::string& bytes, bool append) override;
    bool AppendFileDurably(const std::string& path, const std::string& bytes) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Remove(const std::string& path) override;
    bool CreateDirectory(const std::string& path) override;
    bool IsSpecialFile(const std::string& path) const override;
    int RemoveStaleTemporaries(const std::string& folder) override;
    bool ListsOnAnyThread() const override { return true; }

    // The name of the temporary file a save of `name` writes first, for process `pid`.
    static std::string TemporaryName(const std::string& name, long pid, unsigned counter);

private:
    // A folder's entries by their ASCII-folded name, so a lookup that misses the exact
    // spelling does not read the whole folder each time. Valid while the folder's identity
    // and modification time stay the same.
    struct SFolderIndex {
        dev_t device = 0;
        ino_t inode = 0;
        timespec modified{};
        std::unordered_map<std::string, std::string> byFoldedName;
    };

    // The entry of `folder` equal to `name` without regard to case (exact first); "" if none.
    std::string MatchEntry(const std::string& folder, const std::string& name) const;
    std::string ResolvePath(const std::string& path, bool keepMissingLast) const;
    // `durable`: synced, file and folder, before it returns.
    bool WriteInPlace(const std::string& path, const std::string& bytes, bool append, bool durable);

    FListingRank rank_;
    // Lookups may come from more than one thread (the sequencer reads its files itself).
    mutable std::mutex foldersMutex_;
    mutable std::unordered_map<std::string, SFolderIndex> folders_;
};
