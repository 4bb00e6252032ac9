// CListingPrefetch: folders listed ahead on a worker thread, handed over once each.
#include "app/CListingPrefetch.h"

#include <system_error>
#include <utility>

CListingPrefetch::CListingPrefetch(IFileSystem& fs, std::vector<std::string> folders)
    : fs_(fs), folders_(std::move(folders)), listings_(folders_.size()),
      taken_(folders_.size(), false)
{
    if (folders_.empty()) return;
    try {
        worker_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread to be had: every folder is listed when it is asked for, as without this.
        folders_.clear();
    }
}

CListingPrefetch::~CListingPrefetch() { Finish(); }

void CListingPrefetch::Finish()
{
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    const std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    std::vector<std::vector<std::string>>().swap(listings_);
}

void CListingPrefetch::Run()
{
    for (std::size_t i = 0; i < folders_.size() && !stop_; ++i) {
        std::vector<std::string> names = fs_.ListDirectory(folders_[i]);
        const std::lock_guard<std::mutex> lock(mutex_);
        listings_[i] = std::move(names);
        done_ = i + 1;
        listed_.notify_all();
    }
}

std::vector<std::string> CListingPrefetch::ListDirectory(const std::string& folder) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (std::size_t i = 0; i < folders_.size() && !finished_; ++i) {
        if (taken_[i] || folders_[i] != folder) continue;
        // The worker lists in order and stops only when this object goes, so it gets here.
        listed_.wait(lock, [&] { return done_ > i; });
        taken_[i] = true;
        return std::exchange(listings_[i], {});
    }
    lock.unlock();
    return fs_.ListDirectory(folder);
}
