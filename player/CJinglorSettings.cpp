// CJinglorSettings: the Directory List operations; the options themselves are plain fields.
#include "player/CJinglorSettings.h"

#include "library/MediaKinds.h"
#include "platform/IFileSystem.h"
#include "platform/IListSink.h"
#include "player/SortedStrings.h"

namespace {

bool EndsWithSeparator(const std::string& path)
{
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

}  // namespace

CJinglorSettings::CJinglorSettings(SPlatform platform) : platform_(platform) {}

std::string CJinglorSettings::FindFile(const std::string& filename) const
{
    if (platform_.fs == nullptr || filename.empty()) return {};
    for (const std::string& dir : dirList_) {
        std::string candidate = dir + filename;
        if (platform_.fs->FileExists(candidate)) return candidate;
    }
    return {};
}

std::string CJinglorSettings::WithSeparator(std::string path)
{
    if (!EndsWithSeparator(path)) path += '/';
    return path;
}

bool CJinglorSettings::AddDirectory(std::string path)
{
    // An empty entry would turn every lookup into one in the root folder.
    if (path.empty()) return false;
    return SortedInsert(dirList_, WithSeparator(std::move(path)), CompareNoCase);
}

void CJinglorSettings::AddDirectories(const std::vector<std::string>& paths)
{
    std::vector<std::string> items;
    items.reserve(paths.size());
    for (const std::string& path : paths) {
        if (!path.empty()) items.push_back(WithSeparator(path));
    }
    SortedInsertAll(dirList_, std::move(items), CompareNoCase);
}

bool CJinglorSettings::RemoveDirectory(const std::string& path)
{
    for (auto it = dirList_.begin(); it != dirList_.end(); ++it) {
        if (EqualsNoCase(*it, path)) {
            dirList_.erase(it);
            return true;
        }
    }
    return false;
}

void CJinglorSettings::FillListBox(IListBoxSink& sink) const
{
    sink.ResetContent();
    for (const std::string& dir : dirList_) sink.AddString(dir);
}
