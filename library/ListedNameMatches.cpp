// ListedNameMatches: folders matched on several threads, each into its own slot.
#include "library/ListedNameMatches.h"

#include "platform/IFileSystem.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

void MatchFolder(const IFileSystem& fs, const std::string& folder, const FFindEntry& find,
                 SFolderMatches& out)
{
    // Stored in its final place before matching, since the hits are offsets into this very string.
    out.listing = fs.ListDirectoryPacked(folder);
    const std::string_view listing = out.listing;
    std::size_t hint = 0;
    ForEachPackedName(listing, [&](std::string_view name) {
        const std::size_t entry = find(name, hint);
        if (entry == kNoEntry) return;
        // An offset stays valid when the result is moved; a view into a short string would not.
        out.hits.emplace_back(static_cast<std::uint32_t>(entry),
                              static_cast<std::uint32_t>(name.data() - listing.data()));
    });
}

}  // namespace

std::vector<SFolderMatches> MatchListedNames(const IFileSystem& fs,
                                             std::span<const std::string> folders,
                                             const FFindEntry& find, std::size_t threads)
{
    // Sized up front, so each thread writes to its own element without a lock.
    std::vector<SFolderMatches> matches(folders.size());
    if (!fs.ListsOnAnyThread() || threads < 2 || folders.size() < 2) {
        for (std::size_t i = 0; i < folders.size(); ++i)
            MatchFolder(fs, folders[i], find, matches[i]);
        return matches;
    }
    std::atomic<std::size_t> next{0};
    std::mutex failMutex;
    std::exception_ptr failure;
    const auto work = [&] {
        try {
            // Each index goes to exactly one thread, and a thread done early takes the next
            // folder.
            for (std::size_t i = next++; i < folders.size(); i = next++)
                MatchFolder(fs, folders[i], find, matches[i]);
        } catch (...) {
            // An exception leaving a thread's function would end the program. The first is kept;
            // its thread stops while the others carry on.
            const std::lock_guard<std::mutex> lock(failMutex);
            if (!failure) failure = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    // Counts from 1 because the calling thread works too: 8 threads for 3 folders start 2 helpers.
    for (std::size_t t = 1; t < threads && t < folders.size(); ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // this thread does the rest
        }
    }
    work();
    // The helpers use this function's locals, so all must finish before it returns or rethrows.
    for (std::thread& helper : helpers) helper.join();
    if (failure) std::rethrow_exception(failure);
    return matches;
}
