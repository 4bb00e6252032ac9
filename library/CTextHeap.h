// CTextHeap: the store that playlist records' text blocks come from.
//
// A list of a million records is a million small blocks. The general allocator puts a
// header before each and rounds it up to sixteen bytes, and where blocks are built again
// (a locate pass adds the disk's case to every name) the new ones fall between the freed
// pieces of whatever came and went meanwhile, so whole pages stay resident for a few
// records each. Here blocks of one size class share chunks of their own, with no header
// and four-byte steps; a chunk whose blocks are all freed is given back at once.
#pragma once

#include <cstddef>

class CTextHeap {
public:
    // A block of `size` bytes (above 0); throws std::bad_alloc as new does.
    static char* Allocate(std::size_t size);
    // Gives back a block that Allocate returned for the same `size`.
    static void Free(char* block, std::size_t size) noexcept;
    // How many chunks are held now, for the tests.
    static std::size_t ChunkCount();
};
