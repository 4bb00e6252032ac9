// CListingPrefetch: folders listed ahead on worker threads, handed over once each.
#include "app/CListingPrefetch.h"

#include <algorithm>
#include <system_error>
#include <utility>

CListingPrefetch::CListingPrefetch(IFileSystem& fs, std::vector<std::string> folders)
    : fs_(fs), folders_(std::move(folders)), listings_(folders_.size()), resolved_(folders_.size()),
      asNamed_(folders_.size(), false), listed_(folders_.size(), false),
      taken_(folders_.size(), false)
{
    if (folders_.empty()) return;
    // A Directory List of nested folders has tens of thousands of them, each asked for
    // once: a look-up through this order costs a bisection where a walk of the list made
    // the locate pass quadratic.
    order_.resize(folders_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
        const int c = folders_[a].compare(folders_[b]);
        return c != 0 ? c < 0 : a < b;
    });
    // Listing is mostly the kernel's work on one folder after another, and the folders do
    // not wait on each other: a few threads list them in a fraction of the time.
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t threads = std::min({cores, kMostWorkers, folders_.size()});
    for (std::size_t t = 0; t < threads; ++t) {
        try {
            workers_.emplace_back([this] { Run(); });
        } catch (const std::system_error&) {
            break;
        }
    }
    if (workers_.empty()) {
        // No thread to be had: every folder is listed when it is asked for, as without this.
        folders_.clear();
        order_.clear();
    }
}

CListingPrefetch::~CListingPrefetch() { Finish(); }

void CListingPrefetch::Finish()
{
    stop_ = true;
    for (std::thread& worker : workers_) {
        if (worker.joinable()) worker.join();
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    std::vector<std::string>().swap(listings_);
    std::vector<std::string>().swap(resolved_);
}

void CListingPrefetch::Run()
{
    // The folders are taken in list order, which is the order the locate pass asks for them.
    for (std::size_t i = next_++; i < folders_.size() && !stop_; i = next_++) {
        // Resolved here, on the worker, so the load's check of the folder's spelling does
        // not wait on the disk; the listing then opens the folder by the path found.
        const std::string& folder = folders_[i];
        std::string real = folder.empty() ? std::string() : fs_.Resolve(folder);
        std::string names = folder.empty() ? fs_.ListDirectoryPacked(folder)
                            : real.empty() ? std::string()
                                           : fs_.ListDirectoryPacked(real);
        const std::lock_guard<std::mutex> lock(mutex_);
        listings_[i] = std::move(names);
        if (real == folder) asNamed_[i] = true;
        else resolved_[i] = std::move(real);
        listed_[i] = true;
        if (waiting_ > 0) ready_.notify_all();
    }
}

std::vector<std::string> CListingPrefetch::ListDirectory(const std::string& folder) const
{
    std::string packed;
    if (Take(folder, packed)) return UnpackNames(packed);
    return fs_.ListDirectory(folder);
}

std::string CListingPrefetch::ListDirectoryPacked(const std::string& folder) const
{
    std::string packed;
    if (Take(folder, packed)) return packed;
    return fs_.ListDirectoryPacked(folder);
}

bool CListingPrefetch::Take(const std::string& folder, std::string& packed) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (std::size_t i : Named(folder)) {
        if (taken_[i]) continue;
        // Every folder is taken by a worker, and workers stop only when this object goes, so
        // it is listed in the end.
        ++waiting_;
        ready_.wait(lock, [&] { return bool(listed_[i]); });
        --waiting_;
        taken_[i] = true;
        packed = std::exchange(listings_[i], {});
        return true;
    }
    return false;
}

std::string CListingPrefetch::Resolve(const std::string& path) const
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const std::size_t i = FindListed(path);
        if (i != kNone) return asNamed_[i] ? folders_[i] : resolved_[i];
    }
    return fs_.Resolve(path);
}

std::size_t CListingPrefetch::FindListed(const std::string& folder) const
{
    for (std::size_t i : Named(folder)) {
        if (listed_[i]) return i;
    }
    return kNone;
}

std::span<const std::size_t> CListingPrefetch::Named(const std::string& folder) const
{
    if (finished_) return {};
    const auto [first, last] =
        std::equal_range(order_.begin(), order_.end(), folder,
                         [this](const auto& a, const auto& b) { return NameOf(a) < NameOf(b); });
    return {first, last};
}
