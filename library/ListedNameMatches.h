// ListedNameMatches: the names listed in each of many folders, matched to a list's entries on
// several threads.
//
// A Directory List of nested folders is tens of thousands of folders, and matching each one's
// names to the entries is a bisection of the list per folder, most of it waiting on memory.
// The folders do not depend on each other: they are matched in parallel, and the caller
// applies what was found in folder order, so the result is the one a walk of the folders in
// order gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class IFileSystem;

struct SFolderMatches {
    std::string listing;  // the folder's ListDirectoryPacked block
    // Each listed name that matched: the entry's index and where the name starts in
    // `listing` (it runs to the next NUL).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> hits;
};

// The entry index a listed name matches, or FindEntry's `kNoEntry`. `hint` is where the
// folder's previous name was found (0 for its first name), and is set to where this one
// should be looked for next. Called on several threads at once: it may only read the list.
using FFindEntry = std::function<std::size_t(std::string_view name, std::size_t& hint)>;
inline constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);

// The matches of every folder of `folders`, in their order. Runs on up to `threads` threads
// when the file system lists on any thread (ListsOnAnyThread), on this one otherwise.
std::vector<SFolderMatches> MatchListedNames(const IFileSystem& fs,
                                             std::span<const std::string> folders,
                                             const FFindEntry& find, std::size_t threads);
