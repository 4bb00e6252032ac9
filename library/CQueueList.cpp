// CQueueList: the Queue's editing operations and its ".cue" text file.
#include "library/CQueueList.h"

#include "library/CPlayList.h"
#include "library/CSongFile.h"
#include "library/MediaKinds.h"
#include "platform/IFileSystem.h"
#include "platform/IListSink.h"
#include "platform/IPrompter.h"

#include <algorithm>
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

bool CQueueList::Add(const std::string& name)
{
    if (GetFileType(name) == NO_KIND || HoldsLineBreak(name)) return false;
    names_.push_back(name);
    return true;
}

std::string CQueueList::GetAt(int i) const
{
    if (i < 0 || i >= GetCount()) return {};
    return names_[static_cast<std::size_t>(i)];
}

bool CQueueList::RemoveAt(int i)
{
    if (i < 0 || i >= GetCount()) return false;
    names_.erase(names_.begin() + i);
    return true;
}

void CQueueList::FillListBox(IListBoxSink& sink) const
{
    sink.ResetContent();
    for (const std::string& name : names_) sink.AddString(name);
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
    // Every position names its entry before the first removal, so none shifts another.
    std::vector<bool> selected(names_.size(), false);
    for (int p : selection) selected[static_cast<std::size_t>(p)] = true;
    std::vector<std::string> kept;
    kept.reserve(names_.size() - selection.size());
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (!selected[i]) kept.push_back(std::move(names_[i]));
    }
    names_ = std::move(kept);
    return GetCount();
}

void CQueueList::MoveToTop(const std::vector<int>& positions)
{
    const std::vector<int> selection = CleanSelection(positions);
    std::vector<bool> selected(names_.size(), false);
    for (int p : selection) selected[static_cast<std::size_t>(p)] = true;
    std::vector<std::string> order;
    order.reserve(names_.size());
    for (int p : selection) order.push_back(names_[static_cast<std::size_t>(p)]);
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (!selected[i]) order.push_back(std::move(names_[i]));
    }
    names_ = std::move(order);
}

void CQueueList::MoveToBottom(const std::vector<int>& positions)
{
    const std::vector<int> selection = CleanSelection(positions);
    std::vector<bool> selected(names_.size(), false);
    for (int p : selection) selected[static_cast<std::size_t>(p)] = true;
    std::vector<std::string> order;
    order.reserve(names_.size());
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (!selected[i]) order.push_back(names_[i]);
    }
    for (int p : selection) order.push_back(std::move(names_[static_cast<std::size_t>(p)]));
    names_ = std::move(order);
}

bool CQueueList::MoveUp(std::vector<int>& positions)
{
    if (!IsValidSelection(positions)) return false;
    const int n = static_cast<int>(positions.size());
    if (n == 0) return true;
    // A selected run that starts at the head cannot rise; the limit keeps it in place.
    const int limit = std::max(positions[0] - 1, 0);
    for (int k = 0; k < n; ++k) {
        int& p = positions[static_cast<std::size_t>(k)];
        if (p - 1 >= limit + k) {
            std::swap(names_[static_cast<std::size_t>(p)], names_[static_cast<std::size_t>(p - 1)]);
            --p;
        }
    }
    return true;
}

bool CQueueList::MoveDown(std::vector<int>& positions)
{
    if (!IsValidSelection(positions)) return false;
    const int n = static_cast<int>(positions.size());
    if (n == 0) return true;
    const int limit = std::min(GetCount() - 1, positions[static_cast<std::size_t>(n - 1)] + 1);
    for (int k = n - 1; k >= 0; --k) {
        const int j = n - 1 - k;
        int& p = positions[static_cast<std::size_t>(k)];
        if (limit - j >= p + 1) {
            std::swap(names_[static_cast<std::size_t>(p)], names_[static_cast<std::size_t>(p + 1)]);
            ++p;
        }
    }
    return true;
}

void CQueueList::Shuffle()
{
    std::vector<std::string> order;
    order.reserve(names_.size());
    while (!names_.empty()) {
        const int r = RandomIndex(GetCount());
        const std::size_t index = std::min(static_cast<std::size_t>(std::max(r, 0)), names_.size() - 1);
        order.push_back(std::move(names_[index]));
        names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    names_ = std::move(order);
}

int CQueueList::TotalLength(const CPlayList& playlist) const
{
    std::int64_t total = 0;
    for (const std::string& name : names_) {
        const CSongFile song = playlist.GetSong(name);
        if (song.filename.empty() || song.length < 0) return -1;
        total += song.length;
    }
    return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

bool CQueueList::SaveCue(const std::string& path) const
{
    std::string text;
    for (const std::string& name : names_) {
        text += name;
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
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (playlist.IndexOf(line) >= 0) Add(line);
        start = end + 1;
    }
    return true;
}
