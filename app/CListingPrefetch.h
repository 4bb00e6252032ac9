// CListingPrefetch: the Directory List folders listed on worker threads while start-up reads
// the configuration and the Master Playlist, for the locate pass that follows.
//
// Listing the folders is the longest step of a big start-up (a big folder, or tens of
// thousands of nested ones), and nothing in it waits for the playlist: the folders are known
// from an early look at the configuration. This stands in for the file system during the
// locate pass. A folder it was given is handed over once, as a worker listed it (waiting for
// it when it is not done yet); every other call goes to the real file system.
#pragma once

#include "platform/IFileSystem.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

class CListingPrefetch final : public IFileSystem {
public:
    // Starts listing `folders`, in order, through `fs`, which must list on any thread
    // (ListsOnAnyThread).
    CListingPrefetch(IFileSystem& fs, std::vector<std::string> folders);
    // Finish, then gone.
    ~CListingPrefetch() override;
    // Lists no further folder, waits for the one being listed and frees the listings nobody
    // took; from then on every call goes to the real file system.
    void Finish();
    CListingPrefetch(const CListingPrefetch&) = delete;
    CListingPrefetch& operator=(const CListingPrefetch&) = delete;

    // A folder given at the start, the first time it is asked for: a worker's listing.
    // Anything else: the real file system's.
    std::vector<std::string> ListDirectory(const std::string& folder) const override;
    std::string ListDirectoryPacked(const std::string& folder) const override;

    // A folder given at the start that a worker is done with: the path the worker found for
    // it (the configuration's load checks the spelling of every Directory List folder, which
    // costs a look-up each). Anything else: the real file system's.
    std::string Resolve(const std::string& path) const override;
    bool FileExists(const std::string& path) const override { return fs_.FileExists(path); }
    bool DirectoryExists(const std::string& path) const override
    {
        return fs_.DirectoryExists(path);
    }
    std::int64_t FileSize(const std::string& path) const override { return fs_.FileSize(path); }
    std::vector<std::string> ListPlainSubfolders(const std::string& folder) const override
    {
        return fs_.ListPlainSubfolders(folder);
    }
    bool ReadFile(const std::string& path, std::string& bytes) const override
    {
        return fs_.ReadFile(path, bytes);
    }
    bool WriteFileAtomic(const std::string& path, const std::string& bytes) override
    {
        return fs_.WriteFileAtomic(path, bytes);
    }
    bool ReplaceFileAtomic(const std::string& path, const std::string& bytes,
                           ESaveSync sync) override
    {
        return fs_.ReplaceFileAtomic(path, bytes, sync);
    }
    bool AppendFileDurably(const std::string& path, const std::string& bytes) override
    {
        return fs_.AppendFileDurably(path, bytes);
    }
    bool WriteFileInPlace(const std::string& path, const std::string& bytes, bool append) override
    {
        return fs_.WriteFileInPlace(path, bytes, append);
    }
    bool Rename(const std::string& from, const std::string& to) override
    {
        return fs_.Rename(from, to);
    }
    bool Remove(const std::string& path) override { return fs_.Remove(path); }
    bool CreateDirectory(const std::string& path) override { return fs_.CreateDirectory(path); }
    bool IsSpecialFile(const std::string& path) const override { return fs_.IsSpecialFile(path); }
    bool ListsOnAnyThread() const override { return fs_.ListsOnAnyThread(); }
    int RemoveStaleTemporaries(const std::string& folder) override
    {
        return fs_.RemoveStaleTemporaries(folder);
    }

private:
    void Run();
    // The listing of `folder` when it is one given at the start and not yet handed over,
    // once a worker is done with it.
    bool Take(const std::string& folder, std::string& packed) const;
    // The index of a listed folder named `folder`, or kNone; mutex_ held.
    std::size_t FindListed(const std::string& folder) const;
    // The indexes of the folders given at the start named `folder`, in list order; none
    // once finished. mutex_ held.
    std::span<const std::size_t> Named(const std::string& folder) const;
    const std::string& NameOf(std::size_t i) const { return folders_[i]; }
    static const std::string& NameOf(const std::string& name) { return name; }

    IFileSystem& fs_;
    std::vector<std::string> folders_;  // set before the workers start
    std::vector<std::size_t> order_;    // indexes of folders_ by name, then by index
    // Three threads list tens of thousands of folders in well under half the time one takes;
    // more gain little and slow the window being made beside them.
    static constexpr std::size_t kMostWorkers = 3;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    mutable std::mutex mutex_;
    mutable std::condition_variable ready_;
    // Guarded by mutex_: the listings made so far and the paths found, in the order of
    // folders_, which of them are done and which were handed over, and how many callers wait.
    mutable std::vector<std::string> listings_;  // ListDirectoryPacked blocks
    std::vector<std::string> resolved_;          // the folders' Resolve, where it differs
    std::vector<bool> asNamed_;                  // Resolve gave the folder's own name
    mutable std::vector<bool> listed_;
    mutable std::vector<bool> taken_;
    mutable std::size_t waiting_ = 0;  // callers waiting for a listing (the locate pass
                                       // asks on several threads)
    bool finished_ = false;
    std::atomic<std::size_t> next_{0};  // the next folder a worker takes
    std::atomic<bool> stop_{false};
    std::vector<std::thread> workers_;
};
