// CFolderNames: the process-wide set of folder texts and their numbers.
#include "library/CFolderNames.h"

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace {

struct SHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const
    {
        return std::hash<std::string_view>{}(text);
    }
};

// Texts by number in chunks that never move, so a record's folder is read without the lock
// while another thread names a new one: a number is only known after its text is in place.
constexpr std::uint32_t kChunkBits = 12;
constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
constexpr std::uint32_t kChunks = 1u << 12;

struct SStore {
    std::mutex lock;
    // Node-based, so an element's address survives every later insertion.
    std::unordered_map<std::string, std::uint32_t, SHash, std::equal_to<>> numbers;
    std::atomic<const std::string**> chunks[kChunks] = {};
    std::uint32_t count = 0;
};

SStore& Store()
{
    // Never destroyed: records held by other statics may still name their folders while
    // the program exits.
    static SStore* store = new SStore;
    return *store;
}

}  // namespace

const std::string& CFolderName::Text() const
{
    const std::uint32_t index = number_ - 1;
    const std::string** chunk = Store().chunks[index >> kChunkBits].load(std::memory_order_acquire);
    return *chunk[index & (kChunkSize - 1)];
}

CFolderName CFolderNames::Intern(std::string_view folder)
{
    SStore& store = Store();
    const std::lock_guard<std::mutex> guard(store.lock);
    const auto found = store.numbers.find(folder);
    if (found != store.numbers.end()) return CFolderName(found->second);
    const std::uint32_t index = store.count;
    // Four thousand chunks of four thousand folders: far beyond any collection.
    if ((index >> kChunkBits) >= kChunks) std::abort();
    const auto placed = store.numbers.emplace(folder, index + 1).first;
    std::atomic<const std::string**>& slot = store.chunks[index >> kChunkBits];
    const std::string** chunk = slot.load(std::memory_order_relaxed);
    if (chunk == nullptr) {
        chunk = new const std::string*[kChunkSize];
        slot.store(chunk, std::memory_order_release);
    }
    chunk[index & (kChunkSize - 1)] = &placed->first;
    ++store.count;
    return CFolderName(index + 1);
}

std::size_t CFolderNames::Count()
{
    SStore& store = Store();
    const std::lock_guard<std::mutex> guard(store.lock);
    return store.count;
}
