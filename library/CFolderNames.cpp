// CFolderNames: the process-wide set of folder texts.
#include "library/CFolderNames.h"

#include <functional>
#include <mutex>
#include <unordered_set>

namespace {

struct SHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const
    {
        return std::hash<std::string_view>{}(text);
    }
};

struct SStore {
    std::mutex lock;
    // Node-based, so an element's address survives every later insertion.
    std::unordered_set<std::string, SHash, std::equal_to<>> folders;
};

SStore& Store()
{
    // Never destroyed: records held by other statics may still name their folders while
    // the program exits.
    static SStore* store = new SStore;
    return *store;
}

}  // namespace

CFolderName CFolderNames::Intern(std::string_view folder)
{
    SStore& store = Store();
    const std::lock_guard<std::mutex> guard(store.lock);
    const auto found = store.folders.find(folder);
    if (found != store.folders.end()) return CFolderName(&*found);
    return CFolderName(&*store.folders.emplace(folder).first);
}

std::size_t CFolderNames::Count()
{
    SStore& store = Store();
    const std::lock_guard<std::mutex> guard(store.lock);
    return store.folders.size();
}
