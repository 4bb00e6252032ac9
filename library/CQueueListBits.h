// CQueueListBits: one bit per Queue line, for the list box's selection.
//
// The lines come and go as the Queue does: a song start takes the head, a request adds at
// the end, "<- Rem" takes out any lines at all. So the bits sit in words with a movable
// start: taking lines off the head moves the start instead of every bit behind it, and
// any other removal moves the shorter side. A million lines are 125 KB, and every edit
// costs a word per 64 lines it moves or touches, never a step per line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CQueueListBits {
public:
    int GetCount() const { return static_cast<int>(count_); }
    // How many bits are set.
    int GetOnes() const { return static_cast<int>(ones_); }

    // `count` bits, all clear.
    void Reset(int count);
    bool Get(int line) const;
    // Lines `first` to `last` (inside the list) set or cleared.
    void SetRange(int first, int last, bool on);
    void ClearAll();

    // `count` clear bits at `first`; those from `first` on move back by `count`.
    void Insert(int first, int count);
    // Takes out the bits at `lines` (strictly ascending, inside the list); the others close up.
    void Remove(const std::vector<int>& lines);

    // The set lines in ascending order, appended to `out`.
    void AppendOnes(std::vector<int>& out) const;

    bool operator==(const CQueueListBits& other) const;

private:
    using Word = std::uint64_t;
    static constexpr std::size_t kBits = 64;

    // Up to 64 bits from absolute bit position `at`, the first in the lowest bit.
    Word Read(std::size_t at, std::size_t n) const;
    void Write(std::size_t at, Word bits, std::size_t n);
    // Copies `n` bits from `from` to `to` (absolute positions); the ranges may overlap.
    void Move(std::size_t to, std::size_t from, std::size_t n);
    void Zero(std::size_t at, std::size_t n);
    std::size_t CountOnes(std::size_t at, std::size_t n) const;
    // Room for `bits` absolute positions.
    void Reserve(std::size_t bits);
    // Gives back the words before the start once they are many.
    void Compact();

    // Line i is bit start_ + i. Bits outside [start_, start_ + count_) are always clear.
    std::vector<Word> words_;
    std::size_t start_ = 0;
    std::size_t count_ = 0;
    std::size_t ones_ = 0;
};
