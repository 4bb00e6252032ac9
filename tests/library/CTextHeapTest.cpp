// Tests of the text heap: blocks of every size keep their bytes while others come and go,
// freed slots are used again, and a chunk whose blocks are all freed is given back.
#include "library/CTextHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct SBlock {
    char* bytes = nullptr;
    std::size_t size = 0;
    char fill = 0;
};

void Fill(SBlock& block) { std::memset(block.bytes, block.fill, block.size); }

bool Intact(const SBlock& block)
{
    for (std::size_t i = 0; i < block.size; ++i)
        if (block.bytes[i] != block.fill) return false;
    return true;
}

TEST(CTextHeap, BlocksOfEverySizeKeepTheirBytesWhileOthersComeAndGo)
{
    const std::size_t chunksBefore = CTextHeap::ChunkCount();
    std::mt19937 random(7);
    // Sizes across the classes, past the largest one, and the smallest.
    std::uniform_int_distribution<std::size_t> sizes(1, 700);
    std::vector<SBlock> live;
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 5000; ++i) {
            SBlock block;
            block.size = i % 97 == 0 ? 1 : sizes(random);
            block.fill = static_cast<char>(random());
            block.bytes = CTextHeap::Allocate(block.size);
            Fill(block);
            live.push_back(block);
        }
        // Half of them go, from anywhere.
        std::shuffle(live.begin(), live.end(), random);
        for (std::size_t i = live.size() / 2; i < live.size(); ++i)
            CTextHeap::Free(live[i].bytes, live[i].size);
        live.resize(live.size() / 2);
        for (const SBlock& block : live) ASSERT_TRUE(Intact(block)) << block.size;
    }
    for (const SBlock& block : live) CTextHeap::Free(block.bytes, block.size);
    EXPECT_EQ(CTextHeap::ChunkCount(), chunksBefore);
}

TEST(CTextHeap, FreedSlotsAreUsedAgainAndEmptyChunksGoBack)
{
    const std::size_t chunksBefore = CTextHeap::ChunkCount();
    constexpr std::size_t kSize = 40;
    std::vector<char*> blocks;
    for (int i = 0; i < 20000; ++i) blocks.push_back(CTextHeap::Allocate(kSize));
    const std::size_t chunksFull = CTextHeap::ChunkCount();
    EXPECT_GT(chunksFull, chunksBefore);
    // Every other block freed and as many taken again: the holes take them.
    for (std::size_t i = 0; i < blocks.size(); i += 2) CTextHeap::Free(blocks[i], kSize);
    for (std::size_t i = 0; i < blocks.size(); i += 2) blocks[i] = CTextHeap::Allocate(kSize);
    EXPECT_EQ(CTextHeap::ChunkCount(), chunksFull);
    // A block of another size class never shares a slot with these.
    char* other = CTextHeap::Allocate(kSize + 8);
    for (char* block : blocks) EXPECT_NE(block, other);
    CTextHeap::Free(other, kSize + 8);
    for (char* block : blocks) CTextHeap::Free(block, kSize);
    EXPECT_EQ(CTextHeap::ChunkCount(), chunksBefore);
}

}  // namespace
