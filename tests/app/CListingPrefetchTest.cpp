// Folders listed ahead on a worker thread: each handed over once, as the worker listed it and
// once it is done with it; everything else, and a second look, goes to the file system; and
// going away never hangs.
#include "app/CListingPrefetch.h"

#include "fakes/CMemoryFileSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using CNames = std::vector<std::string>;

// A disk whose listings the test can hold back, counting them. Only ListDirectory runs on
// the worker, and the test writes to the disk only while no listing can run.
class CHeldListings final : public IFileSystem {
public:
    CMemoryFileSystem disk;
    mutable std::atomic<int> listings{0};
    mutable std::atomic<int> resolves{0};

    // Listings wait until Release, once Hold was called.
    void Hold()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        held_ = true;
    }
    void Release()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        held_ = false;
        released_.notify_all();
    }
    // Returns once a listing is waiting to be released.
    void WaitForAWaitingListing()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        released_.wait(lock, [this] { return waiting_ > 0; });
    }

    CNames ListDirectory(const std::string& folder) const override
    {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ++waiting_;
            released_.notify_all();
            released_.wait(lock, [this] { return !held_; });
            --waiting_;
        }
        ++listings;
        return disk.ListDirectory(folder);
    }
    std::string Resolve(const std::string& path) const override
    {
        ++resolves;
        return disk.Resolve(path);
    }
    bool FileExists(const std::string& path) const override { return disk.FileExists(path); }
    bool DirectoryExists(const std::string& path) const override
    {
        return disk.DirectoryExists(path);
    }
    std::int64_t FileSize(const std::string& path) const override { return disk.FileSize(path); }
    bool ReadFile(const std::string& path, std::string& bytes) const override
    {
        return disk.ReadFile(path, bytes);
    }
    bool WriteFileAtomic(const std::string& path, const std::string& bytes) override
    {
        return disk.WriteFileAtomic(path, bytes);
    }
    // The saves that choose their sync reach the disk as asked.
    bool ReplaceFileAtomic(const std::string& path, const std::string& bytes,
                           ESaveSync sync) override
    {
        replacedWith.push_back(sync);
        return disk.ReplaceFileAtomic(path, bytes, sync);
    }
    bool AppendFileDurably(const std::string& path, const std::string& bytes) override
    {
        ++durableAppends;
        return disk.AppendFileDurably(path, bytes);
    }
    std::vector<ESaveSync> replacedWith;
    int durableAppends = 0;
    bool WriteFileInPlace(const std::string& path, const std::string& bytes, bool append) override
    {
        return disk.WriteFileInPlace(path, bytes, append);
    }
    bool Rename(const std::string& from, const std::string& to) override
    {
        return disk.Rename(from, to);
    }
    bool Remove(const std::string& path) override { return disk.Remove(path); }
    bool CreateDirectory(const std::string& path) override { return disk.CreateDirectory(path); }
    bool ListsOnAnyThread() const override { return true; }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable released_;
    bool held_ = false;
    mutable int waiting_ = 0;
};

class ListingPrefetchTest : public ::testing::Test {
protected:
    ListingPrefetchTest()
    {
        fs_.disk.AddFile("/a/x.mid");
        fs_.disk.AddFile("/a/y.mid");
        fs_.disk.AddFile("/b/z.mid");
        fs_.disk.AddFile("/c/w.mid");
    }

    CHeldListings fs_;
};

TEST_F(ListingPrefetchTest, EachFolderIsListedOnceAndHandedOverOnceInAnyOrder)
{
    CListingPrefetch prefetch(fs_, {"/a/", "/b/"});
    EXPECT_EQ(prefetch.ListDirectory("/b/"), (CNames{"z.mid"}));
    EXPECT_EQ(prefetch.ListDirectory("/a/"), (CNames{"x.mid", "y.mid"}));
    EXPECT_EQ(fs_.listings, 2);

    // Both are handed over, so the worker is done: a second look goes to the disk as it is
    // now, and so does a folder that was not given.
    fs_.disk.AddFile("/a/v.mid");
    EXPECT_EQ(prefetch.ListDirectory("/a/"), (CNames{"v.mid", "x.mid", "y.mid"}));
    EXPECT_EQ(prefetch.ListDirectory("/c/"), (CNames{"w.mid"}));
    EXPECT_EQ(prefetch.ListDirectory("/none/"), CNames{});
    EXPECT_EQ(fs_.listings, 5);
}

TEST_F(ListingPrefetchTest, AFolderAskedForBeforeItsListingIsDoneWaitsForIt)
{
    fs_.Hold();
    CListingPrefetch prefetch(fs_, {"/a/"});
    fs_.WaitForAWaitingListing();
    auto asked = std::async(std::launch::async, [&] { return prefetch.ListDirectory("/a/"); });
    fs_.Release();
    EXPECT_EQ(asked.get(), (CNames{"x.mid", "y.mid"}));
    // The worker's listing, not a second one.
    EXPECT_EQ(fs_.listings, 1);
}

TEST_F(ListingPrefetchTest, GoingAwayDuringAListingWaitsForItAndEnds)
{
    fs_.Hold();
    auto prefetch = std::make_unique<CListingPrefetch>(fs_, CNames{"/a/", "/b/", "/c/"});
    fs_.WaitForAWaitingListing();
    auto gone = std::async(std::launch::async, [&] { prefetch.reset(); });
    fs_.Release();
    gone.get();
    // Nothing of it runs on: the disk may change at once.
    const int listed = fs_.listings;
    EXPECT_GE(listed, 1);
    fs_.disk.AddFile("/a/later.mid");
    EXPECT_EQ(fs_.listings, listed);
}

// Nested folders: thousands, listed by several workers in any order, each handed over once,
// as the caller asks for them, whichever worker listed it; a folder named twice in the list
// is handed over twice.
TEST_F(ListingPrefetchTest, ManyFoldersAreEachHandedOverOnceWhicheverWorkerListedThem)
{
    CNames folders;
    for (int i = 0; i < 2000; ++i) {
        folders.push_back("/n/" + std::to_string(i) + "/");
        fs_.disk.AddFile(folders.back() + "song" + std::to_string(i) + ".mid");
    }
    folders.push_back("/a/");
    folders.push_back("/a/");
    CListingPrefetch prefetch(fs_, folders);
    // Asked for from the end, so the caller waits for listings that come last.
    for (int i = 1999; i >= 0; --i) {
        const std::string folder = "/n/" + std::to_string(i) + "/";
        const std::string packed = prefetch.ListDirectoryPacked(folder);
        ASSERT_EQ(packed, "song" + std::to_string(i) + ".mid" + '\0') << folder;
    }
    EXPECT_EQ(prefetch.ListDirectory("/a/"), (CNames{"x.mid", "y.mid"}));
    EXPECT_EQ(prefetch.ListDirectoryPacked("/a/"), std::string("x.mid\0y.mid\0", 12));
    EXPECT_EQ(fs_.listings, 2002);
    // Both copies were taken: the disk answers from now on.
    fs_.disk.AddFile("/a/z.mid");
    EXPECT_EQ(prefetch.ListDirectory("/a/"), (CNames{"x.mid", "y.mid", "z.mid"}));
    EXPECT_EQ(prefetch.ListDirectoryPacked("/n/7/"), std::string("song7.mid\0", 10));
    EXPECT_EQ(fs_.listings, 2004);
}

// The load checks each Directory List folder's spelling: a folder a worker is done with is
// answered with the path the worker found, the disk's spelling or none, without the disk.
TEST_F(ListingPrefetchTest, AListedFolderIsResolvedAsTheWorkerFoundIt)
{
    fs_.disk.AddFile("/B/z.mid");
    CListingPrefetch prefetch(fs_, {"/a/", "/b/", "/none/"});
    // Handed over, so listed; what the worker found stays known.
    EXPECT_EQ(prefetch.ListDirectory("/b/"), (CNames{"z.mid"}));
    EXPECT_EQ(prefetch.ListDirectory("/none/"), CNames{});
    EXPECT_EQ(prefetch.ListDirectory("/a/"), (CNames{"x.mid", "y.mid"}));
    const int before = fs_.resolves;
    EXPECT_EQ(prefetch.Resolve("/a/"), "/a/");
    EXPECT_EQ(prefetch.Resolve("/b/"), "/B/");
    EXPECT_EQ(prefetch.Resolve("/none/"), "");
    EXPECT_EQ(fs_.resolves, before);
    // Anything else is the disk's to answer, and so is everything once it is finished.
    EXPECT_EQ(prefetch.Resolve("/A/X.MID"), "/a/x.mid");
    EXPECT_EQ(fs_.resolves, before + 1);
    prefetch.Finish();
    EXPECT_EQ(prefetch.Resolve("/b/"), "/B/");
    EXPECT_EQ(fs_.resolves, before + 2);
}

TEST_F(ListingPrefetchTest, NoFoldersMeansNoWorkerAndEverythingElseGoesToTheDisk)
{
    {
        CListingPrefetch prefetch(fs_, {});
        EXPECT_EQ(prefetch.ListDirectory("/a/"), (CNames{"x.mid", "y.mid"}));
        EXPECT_TRUE(prefetch.WriteFileAtomic("/a/n.txt", "note"));
        EXPECT_TRUE(prefetch.AppendFileDurably("/a/n.txt", " more"));
        EXPECT_TRUE(prefetch.ReplaceFileAtomic("/a/m.txt", "kept", ESaveSync::FileOnly));
        std::string kept;
        EXPECT_TRUE(prefetch.ReadFile("/a/m.txt", kept));
        EXPECT_EQ(kept, "kept");
        EXPECT_EQ(fs_.replacedWith, std::vector<ESaveSync>{ESaveSync::FileOnly});
        EXPECT_EQ(fs_.durableAppends, 1);
        std::string bytes;
        EXPECT_TRUE(prefetch.ReadFile("/A/N.TXT", bytes));
        EXPECT_EQ(bytes, "note more");
        EXPECT_TRUE(prefetch.FileExists("/a/x.mid"));
        EXPECT_EQ(prefetch.Resolve("/B/Z.MID"), "/b/z.mid");
        EXPECT_TRUE(prefetch.ListsOnAnyThread());
    }
    EXPECT_EQ(fs_.listings, 1);
}

}  // namespace
