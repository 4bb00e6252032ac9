// CTextHeap: size classes, chunks and their free slots.
#include "library/CTextHeap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

namespace {

// Four-byte steps: a block wastes two bytes on average. Slots need no alignment; a freed
// one holds its successor's address copied in and out with memcpy.
constexpr std::size_t kGrain = 4;
// Larger blocks (long descriptions) are rare and come from new.
constexpr std::size_t kMaxSlot = 512;
constexpr std::size_t kClasses = kMaxSlot / kGrain;
// A chunk is aligned to its size, so a block's chunk is its address rounded down. The
// general allocator touches a page before an aligned block of this size for its own
// header: a large chunk makes that page a small share.
constexpr std::size_t kChunkBytes = 256 * 1024;

// A slot is never smaller than the address a freed one holds.
std::size_t ClassOf(std::size_t size) { return (std::max(size, sizeof(char*)) - 1) / kGrain; }

struct SChunk {
    // Its class's chunks that have room, in a list.
    SChunk* prev = nullptr;
    SChunk* next = nullptr;
    bool listed = false;
    // Freed slots, each holding the address of the next.
    char* freed = nullptr;
    std::uint32_t live = 0;
    // Slots handed out from the untouched end so far: a chunk's pages are touched only as
    // it fills.
    std::uint32_t used = 0;
    std::uint32_t capacity = 0;
    std::uint32_t slotBytes = 0;
};

constexpr std::size_t kSlotsAt = (sizeof(SChunk) + 15) / 16 * 16;

struct SState {
    std::mutex mutex;
    SChunk* room[kClasses] = {};
    std::size_t chunks = 0;
};

// Never destroyed: records in static lists may be freed after every other static.
SState& State()
{
    static SState* state = new SState;
    return *state;
}

char* SlotsOf(SChunk* chunk) { return reinterpret_cast<char*>(chunk) + kSlotsAt; }

SChunk* ChunkOf(char* block)
{
    return reinterpret_cast<SChunk*>(reinterpret_cast<std::uintptr_t>(block) &
                                     ~static_cast<std::uintptr_t>(kChunkBytes - 1));
}

void Link(SState& state, std::size_t cls, SChunk* chunk)
{
    chunk->prev = nullptr;
    chunk->next = state.room[cls];
    if (chunk->next != nullptr) chunk->next->prev = chunk;
    state.room[cls] = chunk;
    chunk->listed = true;
}

void Unlink(SState& state, std::size_t cls, SChunk* chunk)
{
    if (chunk->prev != nullptr) chunk->prev->next = chunk->next;
    else state.room[cls] = chunk->next;
    if (chunk->next != nullptr) chunk->next->prev = chunk->prev;
    chunk->prev = chunk->next = nullptr;
    chunk->listed = false;
}

}  // namespace

char* CTextHeap::Allocate(std::size_t size)
{
    if (size > kMaxSlot) return new char[size];
    const std::size_t cls = ClassOf(size);
    SState& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    SChunk* chunk = state.room[cls];
    if (chunk == nullptr) {
        void* memory = ::operator new (kChunkBytes, std::align_val_t{kChunkBytes});
        chunk = new (memory) SChunk;
        chunk->slotBytes = static_cast<std::uint32_t>((cls + 1) * kGrain);
        chunk->capacity = static_cast<std::uint32_t>((kChunkBytes - kSlotsAt) / chunk->slotBytes);
        ++state.chunks;
        Link(state, cls, chunk);
    }
    char* block = nullptr;
    if (chunk->freed != nullptr) {
        block = chunk->freed;
        std::memcpy(&chunk->freed, block, sizeof chunk->freed);
    } else {
        block = SlotsOf(chunk) + std::size_t{chunk->used} * chunk->slotBytes;
        ++chunk->used;
    }
    ++chunk->live;
    if (chunk->freed == nullptr && chunk->used == chunk->capacity) Unlink(state, cls, chunk);
    return block;
}

void CTextHeap::Free(char* block, std::size_t size) noexcept
{
    if (block == nullptr) return;
    if (size > kMaxSlot) {
        delete[] block;
        return;
    }
    const std::size_t cls = ClassOf(size);
    SState& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    SChunk* chunk = ChunkOf(block);
    std::memcpy(block, &chunk->freed, sizeof chunk->freed);
    chunk->freed = block;
    --chunk->live;
    if (chunk->live == 0) {
        if (chunk->listed) Unlink(state, cls, chunk);
        chunk->~SChunk();
        ::operator delete (static_cast<void*>(chunk), std::align_val_t{kChunkBytes});
        --state.chunks;
        return;
    }
    if (!chunk->listed) Link(state, cls, chunk);
}

std::size_t CTextHeap::ChunkCount()
{
    SState& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    return state.chunks;
}
