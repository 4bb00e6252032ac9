// CListingPrefetch: the Directory List folders listed on a worker thread while start-up reads
// the configuration and the Master Playlist, for the locate pass that follows.
//
// Listing a big folder is the longest step of a big start-up, and nothing in it waits for the
// playlist: the folders are known from an early look at the configuration. This stands in for
// the file system during the locate pass. A folder it was given is handed over once, as the
// worker listed it (waiting for the worker when it is not done yet); every other call goes to
// the real file system.
#pragma once

#include "platform/IFileSystem.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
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

    // A folder given at the start, the first time it is asked for: the worker's listing.
    // Anything else: the real file system's.
    std::vector<std::string> ListDirectory(const std::string& folder) const override;

    std::string Resolve(const std::string& path) const override { return fs_.Resolve(path); }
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

    IFileSystem& fs_;
    std::vector<std::string> folders_;  // set before the worker starts
    mutable std::mutex mutex_;
    mutable std::condition_variable listed_;
    // Guarded by mutex_: the listings made so far, in the order of folders_, and which of
    // them were handed over.
    mutable std::vector<std::vector<std::string>> listings_;
    mutable std::vector<bool> taken_;
    std::size_t done_ = 0;
    bool finished_ = false;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};
