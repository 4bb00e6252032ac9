// Sorted insertion into an array of texts, shared by the Directory List and the ignore list.
//
// Both lists stay sorted and free of equal entries under their own comparison; an add that
// finds an equal entry changes nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// `compare(a, b)` answers negative, zero or positive. Returns false when an entry compares
// equal to `item`, else inserts it at its sorted place.
template <typename Compare>
bool SortedInsert(std::vector<std::string>& list, std::string item, Compare compare)
{
    if (list.empty()) {
        list.push_back(std::move(item));
        return true;
    }
    std::size_t probe = 0;
    if (compare(item, list.front()) <= 0) {
        probe = 0;
    } else if (compare(item, list.back()) >= 0) {
        probe = list.size() - 1;
    } else {
        // The first and last entries bracket the item, so the range only narrows.
        std::size_t low = 0;
        std::size_t high = list.size();
        probe = (low + high) / 2;
        for (;;) {
            const int c = compare(item, list[probe]);
            if (c == 0) break;
            if (c < 0) {
                high = probe;
            } else {
                low = probe;
            }
            const std::size_t next = (low + high) / 2;
            if (next == probe) break;
            probe = next;
        }
    }
    const int c = compare(item, list[probe]);
    if (c == 0) return false;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(c > 0 ? probe + 1 : probe),
                std::move(item));
    return true;
}

// The same result as calling SortedInsert for each item in turn (entries already present
// and earlier items win over later equal ones), in n log n rather than n squared, so a
// file of many thousands of lines loads at once.
template <typename Compare>
void SortedInsertAll(std::vector<std::string>& list, std::vector<std::string> items,
                     Compare compare)
{
    std::vector<std::string> all;
    all.reserve(list.size() + items.size());
    for (std::string& entry : list) all.push_back(std::move(entry));
    for (std::string& entry : items) all.push_back(std::move(entry));
    const auto less = [&compare](const std::string& a, const std::string& b) {
        return compare(a, b) < 0;
    };
    std::stable_sort(all.begin(), all.end(), less);
    const auto equal = [&compare](const std::string& a, const std::string& b) {
        return compare(a, b) == 0;
    };
    all.erase(std::unique(all.begin(), all.end(), equal), all.end());
    list = std::move(all);
}
