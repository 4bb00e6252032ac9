// CIgnoreList: sorted insertion in the playlist order and the "jgreqign.lst" text file.
#include "player/CIgnoreList.h"

#include "library/MediaKinds.h"
#include "library/TextScan.h"
#include "platform/IFileSystem.h"
#include "platform/IListSink.h"
#include "platform/IPrompter.h"
#include "player/SortedStrings.h"

#include <algorithm>
#include <cstddef>

// Names enter through Add or Load, and both lower-case a name and test it with IsAcceptable before
// it is inserted in CompareFileNames order. Contains depends on that order for its binary search.
// Changes stay in memory until Save writes them to the path given to SetPath.
CIgnoreList::CIgnoreList(SPlatform platform) : platform_(platform) {}

bool CIgnoreList::IsAcceptable(const std::string& lowered)
{
    // The length 3 is passed because a plain literal would end at its NUL and leave that byte out
    // of the set.
    return GetFileType(lowered) != NO_KIND &&
           lowered.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

bool CIgnoreList::Add(const std::string& name)
{
    std::string lowered = ToLowerAscii(name);
    if (!IsAcceptable(lowered)) return false;
    return SortedInsert(names_, std::move(lowered), CompareFileNames);
}

bool CIgnoreList::RemoveAt(int index)
{
    if (index < 0 || index >= GetCount()) return false;
    names_.erase(names_.begin() + index);
    return true;
}

bool CIgnoreList::Contains(const std::string& name) const
{
    const auto it = std::lower_bound(names_.begin(), names_.end(), name,
                                     [](const std::string& entry, const std::string& wanted) {
                                         return CompareFileNames(entry, wanted) < 0;
                                     });
    // lower_bound stops at the first entry not ordered before `name`, which may be a later name or
    // the end, so equality is still checked.
    return it != names_.end() && CompareFileNames(*it, name) == 0;
}

std::string CIgnoreList::GetAt(int index) const
{
    if (index < 0 || index >= GetCount()) return {};
    return names_[static_cast<std::size_t>(index)];
}

void CIgnoreList::FillListBox(IListBoxSink& sink) const
{
    sink.ResetContent();
    for (const std::string& name : names_) sink.AddString(name);
}

void CIgnoreList::Load()
{
    std::string bytes;
    // Every early return comes before names_ is touched, which keeps the old list when reading
    // fails.
    if (platform_.fs == nullptr || path_.empty() || !platform_.fs->ReadFile(path_, bytes)) return;
    std::vector<std::string> lines;
    ForEachLine(bytes, [&lines](std::string_view text) {
        std::string line = ToLowerAscii(std::string(text));
        if (IsAcceptable(line)) lines.push_back(std::move(line));
    });
    // Built apart and then moved in, so names held before the load are replaced, not merged.
    std::vector<std::string> loaded;
    SortedInsertAll(loaded, std::move(lines), CompareFileNames);
    names_ = std::move(loaded);
}

bool CIgnoreList::Save() const
{
    std::string text;
    for (const std::string& name : names_) {
        text += name;
        text += "\r\n";
    }
    // A null file system or an empty path is reported just like a failed write.
    if (platform_.fs == nullptr || path_.empty() || !platform_.fs->WriteFileAtomic(path_, text)) {
        if (platform_.prompter != nullptr) {
            platform_.prompter->Error("ERROR: Unable to open " + path_ + " for writing!");
        }
        return false;
    }
    return true;
}
