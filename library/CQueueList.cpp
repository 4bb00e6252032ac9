// CQueueList: the Queue's editing operations and its ".cue" text file.
#include "library/CQueueList.h"

#include "library/CPlayList.h"
#include "library/CSongFile.h"
#include "library/IQueueListener.h"
#include "library/MediaKinds.h"
#include "library/TextScan.h"
#include "platform/IFileSystem.h"
#include "platform/IListSink.h"
#include "platform/IPrompter.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>

namespace {

bool HoldsLineBreak(const std::string& text)
{
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

}  // namespace

CQueueList::CQueueList(SPlatform platform) : platform_(platform) {}

bool CQueueList::Append(const std::string& name)
{
    if (GetFileType(name) == NO_KIND || HoldsLineBreak(name)) return false;
    entries_.push_back({name, kUnsynced, -1});
    // An addition after a reorder lands behind entries that were scattered already.
    ++unsynced_;
    return true;
}

void CQueueList::TellInserted(int first, int count) const
{
    if (listener_ != nullptr && count > 0) listener_->OnQueueInserted(first, count);
}

void CQueueList::TellChanged(int first, int last) const
{
    if (listener_ != nullptr && first <= last) listener_->OnQueueChanged(first, last);
}

bool CQueueList::Add(const std::string& name)
{
    if (!Append(name)) return false;
    TellInserted(GetCount() - 1, 1);
    return true;
}

int CQueueList::AddNames(const std::vector<std::string>& names)
{
    const int first = GetCount();
    for (const std::string& name : names) Append(name);
    TellInserted(first, GetCount() - first);
    return GetCount() - first;
}

std::string CQueueList::GetAt(int i) const
{
    if (i < 0 || i >= GetCount()) return {};
    return entries_[static_cast<std::size_t>(i)].name;
}

void CQueueList::Forget(const SEntry& entry)
{
    if (entry.length == kUnsynced) --unsynced_;
    else if (entry.length < 0) --unknown_;
    else knownTotal_ -= entry.length;
}

bool CQueueList::RemoveAt(int i)
{
    if (i < 0 || i >= GetCount()) return false;
    Forget(entries_[static_cast<std::size_t>(i)]);
    entries_.erase(entries_.begin() + i);
    if (unsynced_ == 0) scattered_ = false;
    if (listener_ != nullptr) listener_->OnQueueRemoved({i});
    return true;
}

void CQueueList::Clear()
{
    entries_.clear();
    knownTotal_ = 0;
    unknown_ = 0;
    unsynced_ = 0;
    scattered_ = false;
    if (listener_ != nullptr) listener_->OnQueueReset();
}

std::vector<std::string> CQueueList::GetNames() const
{
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const SEntry& entry : entries_) names.push_back(entry.name);
    return names;
}

void CQueueList::FillListBox(IListBoxSink& sink) const
{
    sink.BeginFill();
    for (const SEntry& entry : entries_) sink.AddString(entry.name);
    sink.EndFill();
}

std::vector<int> CQueueList::CleanSelection(const std::vector<int>& positions) const
{
    std::vector<int> clean;
    for (int p : positions) {
        if (p >= 0 && p < GetCount()) clean.push_back(p);
    }
    std::sort(clean.begin(), clean.end());
    clean.erase(std::unique(clean.begin(), clean.end()), clean.end());
    return clean;
}

bool CQueueList::IsValidSelection(const std::vector<int>& positions) const
{
    for (std::size_t k = 0; k < positions.size(); ++k) {
        if (positions[k] < 0 || positions[k] >= GetCount()) return false;
        if (k > 0 && positions[k] <= positions[k - 1]) return false;
    }
    return true;
}

int CQueueList::RemoveSelected(const std::vector<int>& positions)
{
    const std::vector<int> selection = CleanSelection(positions);
    if (selection.empty()) return GetCount();
    // Every position names its entry before the first removal, so none shifts another.
    // One pass from the first selected entry closes the gaps.
    std::size_t write = static_cast<std::size_t>(selection.front());
    std::size_t next = 0;
    for (std::size_t read = write; read < entries_.size(); ++read) {
        if (next < selection.size() && static_cast<std::size_t>(selection[next]) == read) {
            Forget(entries_[read]);
            ++next;
            continue;
        }
        if (write != read) entries_[write] = std::move(entries_[read]);
        ++write;
    }
    entries_.resize(write);
    if (unsynced_ == 0) scattered_ = false;
    if (listener_ != nullptr) listener_->OnQueueRemoved(selection);
    return GetCount();
}

void CQueueList::MoveToTop(const std::vector<int>& positions)
{
    const std::vector<int> selection = CleanSelection(positions);
    std::vector<bool> selected(entries_.size(), false);
    for (int p : selection) selected[static_cast<std::size_t>(p)] = true;
    std::deque<SEntry> order;
    for (int p : selection) order.push_back(std::move(entries_[static_cast<std::size_t>(p)]));
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!selected[i]) order.push_back(std::move(entries_[i]));
    }
    entries_ = std::move(order);
    Scatter();
    if (!selection.empty()) TellChanged(0, selection.back());
}

void CQueueList::MoveToBottom(const std::vector<int>& positions)
{
    const std::vector<int> selection = CleanSelection(positions);
    std::vector<bool> selected(entries_.size(), false);
    for (int p : selection) selected[static_cast<std::size_t>(p)] = true;
    std::deque<SEntry> order;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!selected[i]) order.push_back(std::move(entries_[i]));
    }
    for (int p : selection) order.push_back(std::move(entries_[static_cast<std::size_t>(p)]));
    entries_ = std::move(order);
    Scatter();
    if (!selection.empty()) TellChanged(selection.front(), GetCount() - 1);
}

bool CQueueList::MoveUp(std::vector<int>& positions)
{
    if (!IsValidSelection(positions)) return false;
    const int n = static_cast<int>(positions.size());
    if (n == 0) return true;
    // A selected run that starts at the head cannot rise; the limit keeps it in place.
    const int limit = std::max(positions[0] - 1, 0);
    int first = INT_MAX;
    int last = -1;
    for (int k = 0; k < n; ++k) {
        int& p = positions[static_cast<std::size_t>(k)];
        if (p - 1 >= limit + k) {
            std::swap(entries_[static_cast<std::size_t>(p)],
                      entries_[static_cast<std::size_t>(p - 1)]);
            // Only a swap across the edge of the entries not looked up yet scatters them.
            if (p == GetCount() - unsynced_) Scatter();
            first = std::min(first, p - 1);
            last = p;
            --p;
        }
    }
    TellChanged(first, last);
    return true;
}

bool CQueueList::MoveDown(std::vector<int>& positions)
{
    if (!IsValidSelection(positions)) return false;
    const int n = static_cast<int>(positions.size());
    if (n == 0) return true;
    const int limit = std::min(GetCount() - 1, positions[static_cast<std::size_t>(n - 1)] + 1);
    int first = INT_MAX;
    int last = -1;
    for (int k = n - 1; k >= 0; --k) {
        const int j = n - 1 - k;
        int& p = positions[static_cast<std::size_t>(k)];
        if (limit - j >= p + 1) {
            std::swap(entries_[static_cast<std::size_t>(p)],
                      entries_[static_cast<std::size_t>(p + 1)]);
            if (p + 1 == GetCount() - unsynced_) Scatter();
            first = p;
            last = std::max(last, p + 1);
            ++p;
        }
    }
    TellChanged(first, last);
    return true;
}

void CQueueList::Shuffle()
{
    // Each next entry is the r-th of those still left, r = RandomIndex(how many are left).
    // Finding the r-th left is an order-statistic search: one bit per entry still left, and
    // a Fenwick tree over the counts of each 64-entry word, small enough to stay in the
    // cache. A pick costs O(log n) where taking it out of the middle of a list cost O(n);
    // the picks, and so the orders, are the same.
    const std::size_t n = entries_.size();
    if (n < 2) {
        if (n == 1) RandomIndex(1);
        return;
    }
    // Set bits per byte value. The portable build has no popcount instruction, and the
    // library call it falls back on cost more than the rest of a pick.
    static const std::array<std::uint8_t, 256> kBits = [] {
        std::array<std::uint8_t, 256> bits{};
        for (std::size_t v = 1; v < 256; ++v)
            bits[v] = static_cast<std::uint8_t>(bits[v / 2] + (v & 1));
        return bits;
    }();
    const std::size_t words = (n + 63) / 64;
    std::vector<std::uint64_t> left(words, ~std::uint64_t{0});
    if (n % 64 != 0) left.back() = (std::uint64_t{1} << (n % 64)) - 1;
    std::size_t top = 1;
    while (top * 2 <= words) top *= 2;
    // Padded to 2 * top with counts no rank reaches, so the search needs no bounds test.
    std::vector<std::uint32_t> tree(2 * top, UINT32_MAX);
    for (std::size_t i = 1; i <= words; ++i) tree[i] = 0;
    for (std::size_t i = 1; i <= words; ++i) {
        tree[i] += i < words || n % 64 == 0 ? 64u : static_cast<std::uint32_t>(n % 64);
        const std::size_t up = i + (i & (~i + 1));
        if (up <= words) tree[up] += tree[i];
    }
    // The picks first: line k of the new order is entry picks[k] of the old one.
    std::vector<std::uint32_t> picks(n);
    for (std::size_t remaining = n, k = 0; remaining > 0; --remaining, ++k) {
        const int r = RandomIndex(static_cast<int>(remaining));
        std::uint32_t rank = static_cast<std::uint32_t>(
            std::min(static_cast<std::size_t>(std::max(r, 0)), remaining - 1));
        // The word that holds the rank-th entry left, and the rank within it.
        std::size_t word = 0;
        for (std::size_t step = top; step > 0; step /= 2) {
            const std::uint32_t count = tree[word + step];
            const std::uint32_t take = count <= rank ? 1u : 0u;
            word += step * take;
            rank -= count * take;
        }
        // The rank-th set bit of that word: a byte at a time, then bit by bit.
        std::uint64_t bits = left[word];
        unsigned base = 0;
        for (;;) {
            const std::uint32_t inByte = kBits[bits & 0xFF];
            if (rank < inByte) break;
            rank -= inByte;
            bits >>= 8;
            base += 8;
        }
        for (; rank > 0; --rank) bits &= bits - 1;
        const unsigned bit = base + static_cast<unsigned>(__builtin_ctzll(bits));
        left[word] &= ~(std::uint64_t{1} << bit);
        for (std::size_t i = word + 1; i <= words; i += i & (~i + 1)) --tree[i];
        picks[k] = static_cast<std::uint32_t>(word * 64 + bit);
    }
    // Then the entries: gathered in the new order, each read independent of the one before
    // and fetched ahead, so the memory fetches overlap (following the permutation's cycles
    // in place made every read wait for the last), and moved back in one sequential pass.
    std::vector<SEntry> order;
    order.reserve(n);
    constexpr std::size_t kAhead = 16;
    for (std::size_t k = 0; k < n; ++k) {
        if (k + kAhead < n) __builtin_prefetch(&entries_[picks[k + kAhead]]);
        order.push_back(std::move(entries_[picks[k]]));
    }
    std::move(order.begin(), order.end(), entries_.begin());
    Scatter();
    TellChanged(0, GetCount() - 1);
}

int CQueueList::TotalLength(const CPlayList& playlist) const
{
    const std::vector<CSongFile>& songs = playlist.GetEntries();
    const int count = static_cast<int>(songs.size());
    const auto lookUp = [&](const SEntry& entry) {
        // GetSong's match: equal in the list order, which for names is equal without case,
        // and only one entry of a playlist is.
        int p = entry.at;
        if (p < 0 || p >= count ||
            !EqualsNoCase(songs[static_cast<std::size_t>(p)].Filename(), entry.name))
            p = playlist.IndexOf(entry.name);
        entry.at = p;
        entry.length = p >= 0 ? std::max(songs[static_cast<std::size_t>(p)].length, -1) : -1;
        if (entry.length < 0) ++unknown_;
        else knownTotal_ += entry.length;
    };
    if (syncedRevision_ != playlist.GetRevision()) {
        // Another list, or this one changed: every length again.
        knownTotal_ = 0;
        unknown_ = 0;
        for (const SEntry& entry : entries_) lookUp(entry);
        syncedRevision_ = playlist.GetRevision();
    } else if (scattered_) {
        for (const SEntry& entry : entries_)
            if (entry.length == kUnsynced) lookUp(entry);
    } else {
        for (std::size_t i = entries_.size() - static_cast<std::size_t>(unsynced_);
             i < entries_.size(); ++i)
            lookUp(entries_[i]);
    }
    unsynced_ = 0;
    scattered_ = false;
    if (unknown_ > 0) return -1;
    return knownTotal_ > INT_MAX ? INT_MAX : static_cast<int>(knownTotal_);
}

bool CQueueList::SaveCue(const std::string& path) const
{
    std::string text;
    for (const SEntry& entry : entries_) {
        text += entry.name;
        text += "\r\n";
    }
    if (platform_.fs == nullptr || !platform_.fs->WriteFileAtomic(path, text)) {
        if (platform_.prompter != nullptr) {
            platform_.prompter->Error("ERROR: Unable to open " + path + " for writing!");
        }
        return false;
    }
    return true;
}

bool CQueueList::LoadCue(const std::string& path, const CPlayList& playlist)
{
    std::string bytes;
    if (platform_.fs == nullptr || !platform_.fs->ReadFile(path, bytes)) {
        if (platform_.prompter != nullptr) {
            platform_.prompter->Error("ERROR: Unable to open " + path + " for reading!");
        }
        return false;
    }
    const int first = GetCount();
    ForEachLine(bytes, [&](std::string_view text) {
        const std::string line(text);
        if (playlist.IndexOf(line) >= 0) Append(line);
    });
    TellInserted(first, GetCount() - first);
    return true;
}
