// CNamePool: adding, taking out and listing names.
#include "player/CNamePool.h"

#include <algorithm>
#include <limits>

// Each name is an offset and length into one byte string, so Add appends to both stores while
// RemoveAt changes only the records. Offsets are 32-bit, which caps the bytes reserved here.
void CNamePool::Reserve(std::size_t count, std::size_t bytes)
{
    names_.reserve(count);
    bytes_.reserve(std::min<std::size_t>(bytes, std::numeric_limits<std::uint32_t>::max()));
}

bool CNamePool::Add(std::string_view name)
{
    constexpr std::size_t kMaxBytes = std::numeric_limits<std::uint32_t>::max();
    // Written as a subtraction because adding the sizes could wrap where size_t has 32 bits.
    if (name.size() > kMaxBytes - bytes_.size()) return false;
    names_.push_back(
        SName{static_cast<std::uint32_t>(bytes_.size()), static_cast<std::uint32_t>(name.size())});
    bytes_.append(name);
    return true;
}

void CNamePool::RemoveAt(std::size_t i)
{
    if (i + 1 != names_.size()) names_[i] = names_.back();
    names_.pop_back();
}

void CNamePool::Clear()
{
    // Swapping with a temporary releases the buffer; clear() would normally keep its capacity.
    std::string().swap(bytes_);
    std::vector<SName>().swap(names_);
}

std::vector<std::string> CNamePool::Names() const
{
    std::vector<std::string> names;
    names.reserve(names_.size());
    for (std::size_t i = 0; i < names_.size(); ++i) names.emplace_back(At(i));
    return names;
}
