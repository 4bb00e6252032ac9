// CNamePool: a bag of file names in one shared byte store, for the random pools.
//
// A pool of a million names held as a million strings costs a string object each, and a
// heap block for every name longer than a string keeps inline; here a name costs its bytes
// and eight more. Names leave in any order: the last one takes the place of the one taken
// out, and the bytes stay until the pool is emptied, so a pool never holds more than it did
// when it was filled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CNamePool {
public:
    // Room for `count` names of `bytes` bytes in all, so filling does not grow the store.
    void Reserve(std::size_t count, std::size_t bytes);
    // False, and nothing added, when the store cannot address more bytes.
    bool Add(std::string_view name);
    std::size_t Size() const { return names_.size(); }
    bool Empty() const { return names_.empty(); }
    // Name i, 0 <= i < Size(); valid until the pool changes.
    std::string_view At(std::size_t i) const
    {
        return std::string_view(bytes_).substr(names_[i].at, names_[i].size);
    }
    // Takes name i out; the last name moves into its place.
    void RemoveAt(std::size_t i);
    // Empties the pool and gives its memory back.
    void Clear();
    // Copies of the names, in pool order.
    std::vector<std::string> Names() const;

private:
    struct SName {
        std::uint32_t at;
        std::uint32_t size;
    };
    std::string bytes_;
    std::vector<SName> names_;
};
